#pragma once

#include <string_view>

namespace brunavia::strumento {

// What `brunavia-tool dump --help` prints.
inline constexpr std::string_view kAiutoDump =
    "uso: brunavia-tool dump FILE [--json] [--from M] [--to M] [--every M]\n"
    "                             [--kind cells|table|plan]\n"
    "\n"
    "Decodifica un file compilato secondo il suo formato; il tipo viene dal nome (.sim la\n"
    "tabella, _linea.dat il piano, ogni altro .dat le celle) o da --kind.\n"
    "  celle:   indice, metri, tipo per nome, dato0-dato3, attributo1-attributo6\n"
    "  tabella: le 87 righe con il loro ruolo (stazioni con orario hh:mm:ss, testi dei\n"
    "           cartelli, punti chilometrici, sfondi, codici) e ogni membro impostato\n"
    "  piano:   numero di punti, riquadro, un punto ogni --every metri (predefinito 1000)\n"
    "--from e --to limitano celle e punti del piano ai metri indicati; --json scrive JSON.\n"
    "\n"
    "Stato di uscita: 0 decodificato; 1 file mancante, troncato o danneggiato; 64 riga di\n"
    "comando errata.\n";

}  // namespace brunavia::strumento
