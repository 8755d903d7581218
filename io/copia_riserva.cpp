#include "io/copia_riserva.h"

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#include "io/file_atomico.h"
#include "io/sistema.h"

namespace brunavia {
namespace {

// How many copies of one file may pile up before keeping another one fails.
constexpr unsigned kCopieMassime = 10000;
constexpr std::size_t kBlocco = 1 << 16;

std::error_code errore_di_lettura() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

// True when the open file holds exactly `atteso`, read from its start.
bool uguale(std::ifstream& in, std::string_view atteso, const std::filesystem::path& file) {
    std::string blocco(kBlocco, '\0');
    std::size_t letti = 0;
    for (;;) {
        in.read(blocco.data(), static_cast<std::streamsize>(blocco.size()));
        const auto n = static_cast<std::size_t>(in.gcount());
        if (in.bad()) throw ErroreFile(file, errore_di_lettura());
        if (n == 0) return letti == atteso.size();
        if (atteso.substr(letti, n) != std::string_view(blocco.data(), n)) return false;
        letti += n;
    }
}

// A new file with the first free copy name, open for writing.
FileTemporaneo crea_copia(const std::filesystem::path& file) {
    std::error_code errore;
    for (unsigned n = 1; n <= kCopieMassime; ++n) {
        auto percorso = nome_copia(file, n);
        errore.clear();
        sistema::FileNuovo copia(percorso, errore);
        if (copia.aperto()) return {std::move(copia), std::move(percorso)};
        if (!sistema::nome_occupato(errore)) throw ErroreFile(percorso, errore);
    }
    throw ErroreFile(nome_copia(file, kCopieMassime), errore);
}

// Copies the whole of `in` into `copia`, then closes it.
void copia_tutto(std::ifstream& in, FileTemporaneo& copia, const std::filesystem::path& file) {
    std::string blocco(kBlocco, '\0');
    std::error_code errore;
    for (;;) {
        in.read(blocco.data(), static_cast<std::streamsize>(blocco.size()));
        const auto n = static_cast<std::size_t>(in.gcount());
        if (in.bad()) throw ErroreFile(file, errore_di_lettura());
        if (n == 0) break;
        if (!copia.file.scrivi(blocco.data(), n, errore)) throw ErroreFile(copia.percorso, errore);
    }
    if (!copia.file.chiudi(errore)) throw ErroreFile(copia.percorso, errore);
}

}  // namespace

std::filesystem::path nome_copia(const std::filesystem::path& file, unsigned n) {
    const std::string nome =
        utf8_di(file.stem()) + " (copia " + std::to_string(n) + ")" + utf8_di(file.extension());
    return file.parent_path() / percorso_utf8(nome);
}

std::optional<std::filesystem::path> conserva_se_diverso(const std::filesystem::path& file,
                                                         std::string_view nuovo) {
    std::error_code ignora;
    if (!std::filesystem::is_regular_file(file, ignora)) return std::nullopt;
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ErroreFile(file, errore_di_lettura());
    if (uguale(in, nuovo, file)) return std::nullopt;
    in.clear();
    in.seekg(0);
    FileTemporaneo copia = crea_copia(file);
    try {
        copia_tutto(in, copia, file);
    } catch (...) {
        copia.file = {};
        std::filesystem::remove(copia.percorso, ignora);
        throw;
    }
    return copia.percorso;
}

}  // namespace brunavia
