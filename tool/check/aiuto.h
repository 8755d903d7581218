#pragma once

#include <string_view>

namespace brunavia::strumento {

// What `brunavia-tool check --help` prints.
inline constexpr std::string_view kAiutoCheck =
    "uso: brunavia-tool check LINEA TRENO [--json] [--all]\n"
    "\n"
    "Legge le due descrizioni (senza scrivere, spostare o cancellare nulla) e riporta, in ordine\n"
    "di file, ogni errore che la compilazione registrerebbe, anche quelli che si trovano solo\n"
    "proseguendo la lettura dopo un errore che la ferma (segnati come tali), e un avviso per\n"
    "ogni trappola silenziosa del formato:\n"
    "  FILE:RIGA:COLONNA: error: Errore n. N, posizione P: spiegazione\n"
    "  FILE:RIGA:COLONNA: warning: che cosa succede e che cosa scrivere [codice]\n"
    "ognuno seguito dalla riga del file e da un segno ^ sotto il campo; l'errore che ferma la\n"
    "lettura della compilazione, da \"nota: righe A-B di FILE non lette (N righe)\". Lo stesso\n"
    "avviso su più di tre righe consecutive mostra le prime tre, poi una riga \"... e altre N\n"
    "righe uguali, righe A-B\"; --all li scrive tutti. Con --json scrive un solo array di\n"
    "oggetti {file, line, column, severity, code, error, position, message,\n"
    "found_by_reading_on, notes}.\n"
    "\n"
    "Stato di uscita: 0 nulla da segnalare; 1 un file non leggibile; 2 almeno un errore;\n"
    "3 solo avvisi; 64 riga di comando errata.\n";

}  // namespace brunavia::strumento
