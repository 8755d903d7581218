#pragma once

#include <string_view>

namespace brunavia::strumento {

// What `brunavia-tool compile --help` prints.
inline constexpr std::string_view kAiutoCompile =
    "uso: brunavia-tool compile LINEA TRENO [-o CARTELLA] [--scenario NOME] [--train NUMERO]\n"
    "                               [--no-warnings]\n"
    "\n"
    "Compila la descrizione della linea LINEA e quella del treno TRENO come il programma (stesse\n"
    "regole, stessi byte), senza cancellarle, e scrive in CARTELLA (predefinita: la cartella\n"
    "corrente, creata se manca) NOME_linea.dat, NOME_NUMERO.sim e NOME_NUMERO.dat. Un nome non\n"
    "dato con --scenario o --train viene dai nomi dei file quando entrambi seguono lo schema\n"
    "del programma con lo stesso NOME, NOME_linea.txt e NOME_NUMERO-.txt; altrimenti è\n"
    "Brunavia o 706 (lo dice una riga \"nota:\"). NOME deve poter nominare file anche su\n"
    "Windows: niente \\ / : * ? \" < > | né caratteri di controllo, niente punto o spazio alla\n"
    "fine, non CON, PRN, AUX, NUL, COM1-9 o LPT1-9; NUMERO ha solo cifre. I nomi entrano anche\n"
    "nella tabella e nei codici di gara.\n"
    "Ogni errore registrato è riportato come\n"
    "  FILE:RIGA:COLONNA: Errore n. N, posizione P: spiegazione\n"
    "seguito dalla riga del file e da un segno ^ sotto il campo che lo ha causato (gli errori\n"
    "11-13 sotto la riga del segnale o del rallentamento); 1250 e 1251 nominano lo scenario.\n"
    "Dopo un errore che ferma la lettura, \"nota: righe A-B di FILE non lette (N righe)\".\n"
    "Seguono gli avvisi di check sulle righe lette (FILE:RIGA:COLONNA: warning: ... [codice]),\n"
    "che non cambiano lo stato di uscita; --no-warnings li toglie.\n"
    "\n"
    "Stato di uscita: 0 nessun errore; 1 compilazione fermata (un file non leggibile o non\n"
    "scrivibile, errore 1250 o 1251); 2 errore registrato (i file compilati sono scritti se la\n"
    "lunghezza del percorso è stata letta); 64 riga di comando errata.\n";

}  // namespace brunavia::strumento
