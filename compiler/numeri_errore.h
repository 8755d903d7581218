#pragma once

#include <cstdint>

namespace brunavia {

// Every error number the compile records or reports, by what went wrong. The numbers are the
// ones an author reads after " Errore n. "; `nessuno` is the value of a compile without error.
enum class Errore : std::int32_t {
    nessuno = 0,
    lunghezza_percorso = 1,
    progressiva_non_multipla_50 = 2,
    ripetizione_prima_posizione = 3,
    ripetizione_seconda_posizione = 4,
    ripetizione_codici = 5,
    cartello_occupato = 6,
    abbattimento_occupato = 7,
    stazione_non_multipla_50 = 8,
    lunghezza_non_multipla_100 = 9,
    troppe_stazioni = 10,
    marcatore_segnale = 11,
    marcatore_avvicinamento = 12,
    marcatore_interno = 13,
    fuori_celle = 15,
    segnale_occupato = 16,
    avviso_occupato = 17,
    inizio_occupato = 18,
    fine_occupata = 19,
    prima_dell_avviso_occupata = 20,
    indicatore_occupato = 21,
    stazioni_vicine = 22,
    fine_zona_troppo_vicina = 24,
    lettura = 25,
    linea_mancante = 101,
    senza_generale = 102,
    curva_o_geometria = 103,
    timbro_occupato = 1250,
    codici_gara_occupati = 1251,
};

// The number as an author reads it.
constexpr std::int32_t numero(Errore e) {
    return static_cast<std::int32_t>(e);
}

// The errors of the finishing rules, which place the markers after every row is read.
constexpr bool errore_di_finitura(Errore e) {
    return e == Errore::marcatore_segnale || e == Errore::marcatore_avvicinamento ||
           e == Errore::marcatore_interno;
}

}  // namespace brunavia
