#pragma once

#include <string_view>

namespace brunavia::strumento {

// What `brunavia-tool decompile --help` prints.
inline constexpr std::string_view kAiutoDecompile =
    "uso: brunavia-tool decompile CARTELLA -o USCITA [--scenario NOME] [--train NUMERO]\n"
    "                             [--force]\n"
    "\n"
    "Ricava dai file compilati di CARTELLA (NOME_NUMERO.dat, NOME_NUMERO.sim e, se c'è,\n"
    "NOME_linea.dat) le due descrizioni NOME_linea.txt e NOME_NUMERO-.txt e le scrive in USCITA\n"
    "(creata se manca), con le sezioni e le colonne che scrive il programma. Prima di scrivere\n"
    "le compila in memoria come compile e confronta i tre file byte per byte: se non li\n"
    "riproduce non scrive nulla e dice quali celle, righe della tabella o punti del piano non\n"
    "ha saputo spiegare. Senza piano (compilazione con flag 0) non ci sono curve. I nomi vengono\n"
    "da --scenario e --train o, senza, dall'unico file .sim della cartella (con più file\n"
    ".sim e nessuna delle due opzioni il comando li elenca e si ferma). Descrizioni già\n"
    "presenti in USCITA non sono sostituite senza --force.\n"
    "\n"
    "Stato di uscita: 0 scritte e provate; 1 rifiutato, o file mancante, troncato o danneggiato;\n"
    "64 riga di comando errata, nome non valido o scenario da scegliere.\n";

}  // namespace brunavia::strumento
