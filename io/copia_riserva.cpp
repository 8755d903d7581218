#include "io/copia_riserva.h"

#include <cerrno>
#include <fstream>
#include <functional>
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

// Hands `blocco` the open file's bytes from its current place on, a block at a time, until
// the end or until `blocco` answers false; false in that case.
bool per_blocchi(std::ifstream& in, const std::filesystem::path& file,
                 const std::function<bool(std::string_view)>& blocco) {
    std::string dati(kBlocco, '\0');
    for (;;) {
        in.read(dati.data(), static_cast<std::streamsize>(dati.size()));
        const auto n = static_cast<std::size_t>(in.gcount());
        if (in.bad()) throw ErroreFile(file, errore_di_lettura());
        if (n == 0) return true;
        if (!blocco(std::string_view(dati.data(), n))) return false;
    }
}

// True when the open file holds exactly `atteso`, read from its start.
bool uguale(std::ifstream& in, std::string_view atteso, const std::filesystem::path& file) {
    std::size_t letti = 0;
    const bool fino_in_fondo = per_blocchi(in, file, [&](std::string_view b) {
        if (atteso.substr(letti, b.size()) != b) return false;
        letti += b.size();
        return true;
    });
    return fino_in_fondo && letti == atteso.size();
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
    std::error_code errore;
    per_blocchi(in, file, [&](std::string_view b) {
        if (!copia.file.scrivi(b.data(), b.size(), errore))
            throw ErroreFile(copia.percorso, errore);
        return true;
    });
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
