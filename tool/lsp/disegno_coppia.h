// The drawing of a pair as the editor holds it: compiled in memory, drawn as `plot` draws the
// compiled files, each station, signal, board, slowdown and marker tied to the row that placed
// it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tool/compilati/contrassegni.h"
#include "tool/compilati/decodifica.h"
#include "tool/lsp/diagnostica.h"

namespace brunavia::strumento::lsp {

// A compiled pair in memory, as the page drawing takes it.
struct PaginaDaDisegnare {
    std::vector<cella> celle;
    Tabella tabella;
    std::optional<Tracciato> tracciato;
    Contrassegni contrassegni;
    std::string titolo;
};
// The page drawing, handed in by the command line (a command never includes another's): the
// SVG of `plot`.
using Disegnatore = std::function<std::string(const PaginaDaDisegnare&)>;

// Compiles the pair of `linea` and `treno` (scenario `scenario`, train `numero`) and draws
// it. A pair whose compile records an error is not drawn: the result has no SVG and names the
// first error (the caller keeps the last good drawing).
RisultatoDisegno disegna_coppia(const Descrizione& linea, const Descrizione& treno,
                                const std::string& scenario, const std::string& numero,
                                const Disegnatore& disegna);

}  // namespace brunavia::strumento::lsp
