/*
 * Builds the names and paths of a run's files from the scenario name, train number and folder in
 * LuogoFile. It also checks whether a name could be used on Windows, returning the reason in
 * Italian or an empty string when the name passes.
 */
#include "io/nomi_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "io/sistema.h"

namespace brunavia {
namespace nomi_file {
namespace {
// With nome_scenario "Brunavia", numero_treno "706" and coda "-.txt", the result is
// "Brunavia_706-.txt".
std::string del_treno(const LuogoFile& f, const std::string& coda) {
    return f.nome_scenario + "_" + f.numero_treno + coda;
}
}  // namespace

std::string descrizione_linea(const LuogoFile& f) {
    return f.nome_scenario + "_linea.txt";
}
std::string descrizione_treno(const LuogoFile& f) {
    return del_treno(f, "-.txt");
}
std::string scheda_treno(const LuogoFile& f) {
    return del_treno(f, "_scheda_treno.txt");
}
std::string rallentamenti(const LuogoFile& f) {
    return del_treno(f, "_rallentamenti.txt");
}
std::string note(const LuogoFile& f) {
    return del_treno(f, "_note.txt");
}
std::string piano_linea(const LuogoFile& f) {
    return f.nome_scenario + "_linea.dat";
}
std::string tabella_scenario(const LuogoFile& f) {
    return del_treno(f, ".sim");
}
std::string celle_treno(const LuogoFile& f) {
    return del_treno(f, ".dat");
}
}  // namespace nomi_file

namespace {

constexpr std::string_view kVietatiDaWindows = "\\/:*?\"<>|";
constexpr std::string_view kDispositivi[] = {"CON", "PRN", "AUX", "NUL"};
constexpr std::string_view kDispositiviNumerati[] = {"COM", "LPT"};

bool uguali_senza_maiuscole(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Only `a` is raised to upper case, so `b` must already be upper case, as every entry of
        // both tables is.
        return std::toupper(static_cast<unsigned char>(x)) == static_cast<unsigned char>(y);
    });
}

// CON, com7, Lpt1: the name before its first dot, trailing spaces left out, as Windows reads it.
bool nome_di_dispositivo(std::string_view nome) {
    // When there is no dot, find gives npos and the whole name is kept. For example, "con .txt"
    // becomes "con " and then "con", which matches CON.
    std::string_view radice = nome.substr(0, nome.find('.'));
    while (radice.ends_with(' ')) radice.remove_suffix(1);
    for (const auto d : kDispositivi) {
        if (uguali_senza_maiuscole(radice, d)) return true;
    }
    // A numbered device takes exactly one digit from 1 to 9: "COM0" fails here, and so does
    // "COM10", whose five characters fail the size check.
    if (radice.size() != 4 || radice[3] < '1' || radice[3] > '9') return false;
    for (const auto d : kDispositiviNumerati) {
        if (uguali_senza_maiuscole(radice.substr(0, 3), d)) return true;
    }
    return false;
}

std::string carattere_vietato(std::string_view nome) {
    for (const char c : nome) {
        if (kVietatiDaWindows.find(c) != std::string_view::npos) {
            return "ha \"" + std::string(1, c) + "\", che Windows non accetta nei nomi dei file";
        }
        // The cast keeps UTF-8 bytes of 0x80 and above from reading as negative and being refused.
        // A tab is reported as "0x09".
        if (static_cast<unsigned char>(c) < 0x20) {
            char codice[8];
            std::snprintf(codice, sizeof codice, "0x%02X", static_cast<unsigned>(c));
            return "ha un carattere di controllo (" + std::string(codice) +
                   "), che Windows non accetta nei nomi dei file";
        }
    }
    return "";
}

}  // namespace

std::string motivo_nome_non_portabile(std::string_view nome) {
    if (nome.empty()) return "è vuoto";
    // Characters are checked before the trailing dot or space, so "a:." reports the colon.
    if (auto motivo = carattere_vietato(nome); !motivo.empty()) return motivo;
    if (nome.ends_with('.')) return "finisce con un punto, che Windows toglie dai nomi dei file";
    if (nome.ends_with(' ')) return "finisce con uno spazio, che Windows toglie dai nomi dei file";
    if (nome_di_dispositivo(nome)) {
        return "è un nome che Windows riserva a un dispositivo (CON, PRN, AUX, NUL, COM1-9, "
               "LPT1-9), anche prima di un punto";
    }
    return "";
}

// The name is read as UTF-8 and joined under the run's folder.
std::filesystem::path percorso_di(const LuogoFile& f, const std::string& nome) {
    return f.cartella / percorso_utf8(nome);
}

}  // namespace brunavia
