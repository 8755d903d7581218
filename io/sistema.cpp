/*
 * Converts between UTF-8 text and filesystem paths by copying bytes through a u8string, and turns
 * a failed file operation's error code into an Italian reason. motivo_generico matches the code
 * against the portable conditions in kMotivi and falls back to the bare number. Both platform
 * versions of motivo_italiano end here; the Windows one first maps system codes to portable ones.
 */
#include "io/sistema.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

namespace brunavia {
namespace {

// The reasons a file operation meets, in Italian, by the portable condition they map to.
constexpr std::pair<std::errc, std::string_view> kMotivi[] = {
    {std::errc::no_such_file_or_directory, "file o cartella inesistente"},
    {std::errc::permission_denied, "permesso negato"},
    {std::errc::operation_not_permitted, "operazione non permessa"},
    {std::errc::is_a_directory, "al suo posto c'è una cartella"},
    {std::errc::not_a_directory, "una parte del percorso non è una cartella"},
    {std::errc::file_exists, "esiste già"},
    {std::errc::no_space_on_device, "spazio esaurito sul disco"},
    {std::errc::file_too_large, "file troppo grande"},
    {std::errc::read_only_file_system, "file system in sola lettura"},
    {std::errc::filename_too_long, "nome troppo lungo"},
    {std::errc::io_error, "errore di ingresso/uscita"},
    {std::errc::device_or_resource_busy,
     "il file è in uso da un altro programma; chiudere il programma che lo tiene aperto (per "
     "esempio il simulatore) e riprovare"},
    {std::errc::too_many_symbolic_link_levels, "il percorso passa per un collegamento"},
    {std::errc::invalid_argument, "nome di file o cartella non valido per il sistema"},
    {std::errc::directory_not_empty, "la cartella non è vuota"},
    {std::errc::too_many_files_open, "troppi file aperti"},
    {std::errc::not_enough_memory, "memoria insufficiente"},
    {std::errc::cross_device_link, "il file andrebbe spostato su un altro disco"},
};

}  // namespace

// Copying the bytes into a u8string makes the path read them as UTF-8 rather than in the narrow
// native encoding.
std::filesystem::path percorso_utf8(std::string_view testo) {
    return std::filesystem::path(std::u8string(testo.begin(), testo.end()));
}

// The inverse of percorso_utf8: the path's UTF-8 form is copied byte for byte into an ordinary
// string.
std::string utf8_di(const std::filesystem::path& percorso) {
    const std::u8string testo = percorso.u8string();
    return std::string(testo.begin(), testo.end());
}

// Both systems report a taken name as the portable "file exists" condition.
bool sistema::nome_occupato(const std::error_code& codice) {
    return codice == std::errc::file_exists;
}

std::string sistema::motivo_generico(const std::error_code& codice) {
    // Comparing an error_code with an errc asks the code's category for equivalence, and the first
    // matching entry wins. For example, a generic code for ENOENT gives "file o cartella
    // inesistente", while a value of 999 that matches nothing falls through to "errore del sistema
    // n. 999".
    for (const auto& [condizione, italiano] : kMotivi) {
        if (codice == condizione) return std::string(italiano);
    }
    // The system's own text is often English: the number alone, with an Italian frame.
    return "errore del sistema n. " + std::to_string(codice.value());
}

}  // namespace brunavia
