/*
 * Turns a failed file operation into the tool's error line, and creates or checks the folder of
 * compiled files, throwing ErroreFile with the folder's path when that fails.
 */
#include "tool/comune/messaggi_file.h"

#include <system_error>

namespace brunavia::strumento {

std::string riga_errore_file(const ErroreFile& e) {
    return e.riga();
}

void crea_cartella(const std::filesystem::path& cartella) {
    if (cartella.empty()) return;  // the current folder
    std::error_code ec;
    std::filesystem::create_directories(cartella, ec);
    if (ec) throw ErroreFile(cartella, ec);
}

void controlla_cartella(const std::filesystem::path& cartella) {
    std::error_code ec;
    // With an error code, exists returns false on failure, so a path that cannot be examined is
    // reported as missing.
    if (!std::filesystem::exists(cartella, ec)) throw ErroreFile(cartella, "cartella inesistente");
    if (!std::filesystem::is_directory(cartella, ec)) {
        throw ErroreFile(cartella, "non è una cartella");
    }
}

}  // namespace brunavia::strumento
