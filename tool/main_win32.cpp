#include <iostream>
#include <string>
#include <vector>

#include "io/console.h"
#include "io/sistema.h"
#include "tool/comandi.h"
#include "tool/doppio_clic.h"

// The command line as Windows gives it, UTF-16, turned into UTF-8 for the commands.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> argomenti;
    for (int i = 1; i < argc; ++i) argomenti.push_back(brunavia::utf8_di(argv[i]));
    brunavia::prepara_processo();
    // Started with a double click: the console would close before anyone read the usage.
    if (argomenti.empty() && brunavia::console_propria()) {
        std::cout << brunavia::strumento::testo_doppio_clic(
                         brunavia::utf8_di(brunavia::cartella_programma()))
                  << std::flush;
        brunavia::attendi_tasto();
        return 0;
    }
    return brunavia::strumento::esegui_strumento(argomenti, std::cout, std::cerr);
}
