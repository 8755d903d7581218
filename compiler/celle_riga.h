#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "compiler/osservatore.h"

namespace brunavia {

// Where the compile puts what a row describes: the cells its positions name. The placements
// and the readers take their cells from here, and so does the authors' tool when it shows a
// row's cells, so that the two cannot disagree.

// A slowdown's cells: start and end in the cell after their positions, the warning board
// 1200 m before the start (only for a start beyond 1500 m) and the four cells before the board
// counted back from `prima_dell_avviso`.
struct CelleRallentamento {
    bool con_avviso = false;
    std::int64_t avviso = 0;
    std::int64_t prima_dell_avviso = 0;
    std::int64_t inizio = 0;
    std::int64_t fine = 0;
};
CelleRallentamento celle_rallentamento(std::int64_t inizio, std::int64_t fine);

// A climbing stretch's first and last cells (none when the last comes before the first).
struct CelleMontagna {
    std::int64_t prima = 0;
    std::int64_t ultima = 0;
};
CelleMontagna celle_montagna(std::int64_t inizio, std::int64_t fine);

// A station's zone in metres, from its centre, type code, zone length and end-extension flag,
// before it is stored in 32 bits: codes 5 and 6 run from `lunghezza` before the centre to
// 150 m after it, 7 and 8 `lunghezza` either side, the others half of it either side (50 m
// more at the end when extended).
struct ZonaStazione {
    std::int64_t inizio = 0;
    std::int64_t fine = 0;
};
ZonaStazione zona_stazione(std::int64_t centro, std::int64_t codice, std::int64_t lunghezza,
                           bool estesa);

// The cell a signal or a board at this position is placed on.
std::int64_t cella_posata(std::int64_t posizione);
// The cell a fill row (gradient, adhesion, speed) fills up to, the cell of an "abbattimento"
// and of a station's centre.
std::int64_t cella_della_posizione(std::int64_t posizione);

// What a cell named by a row's field is to the compile.
enum class RuoloCella : std::uint8_t {
    posizione,  // round(p / 50): fills reach it, an "abbattimento" is written there
    posata,     // a signal or a board
    prima,      // a climbing stretch's first and last cells
    ultima,
    inizio,  // a slowdown's start, end and warning board
    fine,
    avviso,
};

struct CellaDelCampo {
    std::size_t campo = 0;  // the field, from 0 after the keyword
    RuoloCella ruolo = RuoloCella::posizione;
    std::int64_t k = 0;
};

// The cells named by a row of kind `tipo` whose fields read `valori` (in field order; none
// where a field is not a number). A field that is missing counts as 0, as the reader reads it.
std::vector<CellaDelCampo> celle_della_riga(TipoRiga tipo,
                                            const std::vector<std::optional<std::int64_t>>& valori);

}  // namespace brunavia
