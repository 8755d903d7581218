#include "tool/doppio_clic.h"

namespace brunavia::strumento {

std::string testo_doppio_clic(const std::string& cartella) {
    return "brunavia-tool è lo strumento degli autori di scenari: compila e verifica le\n"
           "descrizioni, decodifica e disegna i file compilati, ricava le descrizioni da uno\n"
           "scenario compilato.\n"
           "\n"
           "Si usa dal Prompt dei comandi (cmd), non con un doppio clic. Per esempio, in cmd:\n"
           "\n"
           "  cd /d \"" +
           cartella +
           "\"\n"
           "  brunavia-tool.exe check \"C:\\Scenari\\Vàlle\\Brunavia_linea.txt\" "
           "\"C:\\Scenari\\Vàlle\\Brunavia_706-.txt\"\n"
           "\n"
           "\"brunavia-tool.exe --help\" elenca i comandi; la guida è in LEGGIMI.txt e in "
           "README.md.\n"
           "\n"
           "Premere un tasto per chiudere questa finestra.\n";
}

}  // namespace brunavia::strumento
