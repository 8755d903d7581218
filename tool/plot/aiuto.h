#pragma once

#include <string_view>

namespace brunavia::strumento {

// What `brunavia-tool plot --help` prints.
inline constexpr std::string_view kAiutoPlot =
    "uso: brunavia-tool plot CARTELLA -o FILE.svg [--scenario NOME] [--train NUMERO]\n"
    "                             [--from KM] [--to KM]\n"
    "\n"
    "Disegna in una pagina SVG lo scenario compilato in CARTELLA (NOME_NUMERO.dat,\n"
    "NOME_NUMERO.sim e, se c'è, NOME_linea.dat): la planimetria e, su un asse in chilometri,\n"
    "il profilo altimetrico con i tratti di montagna, la pendenza, la velocità massima del\n"
    "treno e l'aderenza, con stazioni, segnali, cartelli, rallentamenti e marcatori nelle loro\n"
    "celle. Un nome non dato con --scenario o --train viene dall'unico file NOME_NUMERO.sim\n"
    "della cartella, se ce n'è uno solo; se ce ne sono più d'uno, senza --scenario né\n"
    "--train il comando li elenca e si ferma; altrimenti è Brunavia o 706. La cartella di\n"
    "FILE.svg è creata se manca. File che non vengono da una stessa compilazione (nomi della\n"
    "tabella, numero di celle e di punti del piano contro la lunghezza della riga 84) non\n"
    "sono disegnati.\n"
    "--from e --to (chilometri lungo la linea, anche con decimali: 12.5) disegnano solo quel\n"
    "tratto, sulla larghezza della pagina: la sua planimetria, i pannelli sullo stesso\n"
    "intervallo e ogni cartello e segnale con la sua etichetta (i segnali con i metri della\n"
    "loro riga). Senza --from il tratto parte dall'origine, senza --to arriva alla fine della\n"
    "linea; un tratto vuoto, rovesciato o oltre la fine della linea è rifiutato.\n"
    "\n"
    "Stato di uscita: 0 disegnato; 1 file mancante, danneggiato, non scrivibile o di\n"
    "compilazioni diverse; 64 riga di comando errata o scenario da scegliere.\n";

}  // namespace brunavia::strumento
