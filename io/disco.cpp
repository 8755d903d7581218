/*
 * Each DiscoDelSistema operation forwards its arguments and `errore` unchanged, either to the
 * sistema function of the same task or to the FileNuovo's own method. It adds no retries, checks
 * or state of its own, so a result or error seen by the group replacement is exactly the system's.
 */
#include "io/disco.h"

namespace brunavia {

sistema::FileNuovo DiscoDelSistema::crea(const std::filesystem::path& percorso,
                                         std::error_code& errore) {
    return sistema::FileNuovo(percorso, errore);
}

bool DiscoDelSistema::scrivi(sistema::FileNuovo& file, const char* dati, std::size_t quanti,
                             std::error_code& errore) {
    return file.scrivi(dati, quanti, errore);
}

bool DiscoDelSistema::sincronizza(sistema::FileNuovo& file, std::error_code& errore) {
    return file.sincronizza(errore);
}

bool DiscoDelSistema::chiudi(sistema::FileNuovo& file, std::error_code& errore) {
    return file.chiudi(errore);
}

bool DiscoDelSistema::attendi_libero(const std::filesystem::path& percorso,
                                     std::error_code& errore) {
    return sistema::attendi_libero(percorso, errore);
}

bool DiscoDelSistema::sposta(const std::filesystem::path& da, const std::filesystem::path& a,
                             std::error_code& errore) {
    // The rename is sistema::metti_al_posto, which replaces any file already under `a`.
    return sistema::metti_al_posto(da, a, errore);
}

bool DiscoDelSistema::rimuovi(const std::filesystem::path& percorso, std::error_code& errore) {
    return sistema::rimuovi(percorso, errore);
}

bool DiscoDelSistema::sincronizza_cartella(const std::filesystem::path& cartella,
                                           std::error_code& errore) {
    return sistema::sincronizza_cartella(cartella, errore);
}

Disco& disco_del_sistema() {
    // One shared instance, built on first use, with no state to keep.
    static DiscoDelSistema disco;
    return disco;
}

}  // namespace brunavia
