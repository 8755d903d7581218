/*
 * Builds the fixed help text for a double-click start. `cartella` is put between quotes in the
 * example command, so a folder with spaces still stays one path.
 */
#include "tool/doppio_clic.h"

namespace brunavia::strumento {

// `cd /d` also changes drive, and the full path to the tool lets the example work from any folder.
std::string testo_doppio_clic(const std::string& cartella) {
    // Lines shorter than the console's 80 columns.
    return "brunavia-tool è lo strumento degli autori di scenari: compila e verifica le\n"
           "descrizioni, decodifica e disegna i file compilati, ricava le descrizioni da\n"
           "uno scenario compilato.\n"
           "\n"
           "Si usa dal Prompt dei comandi (cmd), non con un doppio clic. Per esempio,\n"
           "in cmd:\n"
           "\n"
           "  cd /d C:\\Scenari\\Vàlle\n"
           "  \"" +
           cartella +
           "\\brunavia-tool.exe\" check Brunavia_linea.txt Brunavia_706-.txt\n"
           "\n"
           "\"brunavia-tool.exe --help\" elenca i comandi; la guida è in LEGGIMI.txt\n"
           "e in docs\\guida.md.\n"
           "\n"
           "Premere un tasto per chiudere questa finestra.\n";
}

}  // namespace brunavia::strumento
