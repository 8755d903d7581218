// Writes the shipped pair of descriptions, Brunavia_linea.txt and Brunavia_706-.txt, into
// CARTELLA, as the program writes them before compiling them (the editor test opens them).
#include <exception>
#include <filesystem>
#include <iostream>

#include "io/nomi_file.h"
#include "writers/scrittori.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uso: scrivi_descrizioni CARTELLA\n";
        return 64;
    }
    brunavia::LuogoFile f;
    f.cartella = argv[1];
    try {
        std::filesystem::create_directories(f.cartella);
        brunavia::dati_linea(f);
        brunavia::dati_treno(f);
    } catch (const std::exception& e) {
        std::cerr << "scrivi_descrizioni: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
