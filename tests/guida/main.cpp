// Writes the generated tables of the authors' guide between their markers:
//   brunavia_guida docs/guida.md
// and says which tables changed. The test StrumentoGuida.LeTabelleDellaGuidaSonoQuelleDelCodice
// fails while the guide's tables differ from these.
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/guida/tabelle_guida.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uso: brunavia_guida docs/guida.md\n";
        return 64;
    }
    try {
        std::ifstream dentro(argv[1], std::ios::binary);
        if (!dentro) throw std::runtime_error(std::string("non si legge ") + argv[1]);
        const std::string guida{std::istreambuf_iterator<char>(dentro), {}};
        const auto diversi = brunavia::guida::blocchi_diversi(guida);
        if (diversi.empty()) {
            std::cout << "tabelle già aggiornate\n";
            return 0;
        }
        const std::string nuova = brunavia::guida::con_blocchi_generati(guida);
        std::ofstream fuori(argv[1], std::ios::binary | std::ios::trunc);
        fuori << nuova;
        if (!fuori.flush()) throw std::runtime_error(std::string("non si scrive ") + argv[1]);
        for (const auto& nome : diversi) std::cout << "riscritta la tabella " << nome << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "brunavia_guida: " << e.what() << "\n";
        return 1;
    }
}
