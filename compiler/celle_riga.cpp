/*
 * Turns the numeric fields of a description row into the cells they name. celle_della_riga
 * switches on the row kind and passes field 0, and for some kinds field 1 or 2, to helpers that
 * convert metres to cells through cella_di, cella_dopo and arrotonda_pari. A slowdown's end is its
 * start plus its length field, and a climbing stretch's end is field 1. zona_stazione works apart
 * from the rest and returns a station's zone bounds in metres rather than cells.
 */
#include "compiler/celle_riga.h"

#include "compiler/numeri.h"
#include "compiler/posa_treno.h"
#include "formato/posa.h"

namespace brunavia {
namespace {

// The warning board stands this far before a slowdown's start, in metres.
constexpr std::int64_t kDistanzaAvviso = 1200;

// Field `i` of a row: 0 when missing, none when it is not a number.
std::optional<std::int64_t> campo(const std::vector<std::optional<std::int64_t>>& v,
                                  std::size_t i) {
    // A field beyond the end of the row reads as 0, which matches the reader returning 0 for an
    // empty token. A field that is present but not a number stays none.
    return i < v.size() ? v[i] : std::optional<std::int64_t>(0);
}

}  // namespace

CelleRallentamento celle_rallentamento(std::int64_t inizio, std::int64_t fine) {
    // This can be negative for a start below 1200 m; for example, a start of 3000 puts the board
    // at 1800. It is kept as a double because cella_di and cella_dopo take a double.
    const auto avviso = static_cast<double>(inizio - kDistanzaAvviso);
    CelleRallentamento c;
    // The board cells are computed even when this is false, so callers must check con_avviso
    // before using avviso or prima_dell_avviso.
    c.con_avviso = inizio > kInizioConAvviso;
    c.avviso = cella_dopo(avviso);
    c.prima_dell_avviso = cella_di(avviso);
    c.inizio = cella_dopo(static_cast<double>(inizio));
    c.fine = cella_dopo(static_cast<double>(fine));
    return c;
}

CelleMontagna celle_montagna(std::int64_t inizio, std::int64_t fine) {
    // The last cell is one below the end's cell count, then rounded, so for a short stretch it can
    // fall before `prima`.
    return {cella_di(static_cast<double>(inizio)),
            arrotonda_pari(static_cast<double>(fine) / kMetriCellaReali - 1.0)};
}

ZonaStazione zona_stazione(std::int64_t centro, std::int64_t codice, std::int64_t lunghezza,
                           bool estesa) {
    switch (codice) {
        case 5:
        case 6:
            // For these codes the far end is always 150 m past the centre, whatever `lunghezza`
            // is.
            return {centro - lunghezza, centro + 150};
        case 7:
        case 8:
            return {centro - lunghezza, centro + lunghezza};
        default: {
            const auto c = static_cast<double>(centro);
            const auto l = static_cast<double>(lunghezza);
            // Each end is rounded on its own, and the 50 m extension is added after rounding. For
            // example, centre 1000 and length 400 give 800 and 1200 before rounding.
            return {arrotonda_pari(c - l / 2.0), arrotonda_pari(c + l / 2.0) + (estesa ? 50 : 0)};
        }
    }
}

std::int64_t cella_posata(std::int64_t posizione) {
    return cella_dopo(static_cast<double>(posizione));
}

std::int64_t cella_della_posizione(std::int64_t posizione) {
    return cella_di(static_cast<double>(posizione));
}

std::vector<CellaDelCampo> celle_della_riga(TipoRiga tipo,
                                            const std::vector<std::optional<std::int64_t>>& v) {
    const auto p = campo(v, 0);
    // Only a non-numeric first field gives no cells. A missing one reads as 0 and names the cell
    // of position 0.
    if (!p) return {};
    switch (tipo) {
        case TipoRiga::pendenza:
        case TipoRiga::aderenza:
        case TipoRiga::velocita:
        case TipoRiga::abbattimento:
        case TipoRiga::progressiva:
        case TipoRiga::stazione:
            return {{0, RuoloCella::posizione, cella_della_posizione(*p)}};
        case TipoRiga::ripetizione: {
            std::vector<CellaDelCampo> r{{0, RuoloCella::posizione, cella_della_posizione(*p)}};
            // This is true for a missing field as well, read as 0, so the second cell is left out
            // only when field 1 is not a number.
            if (const auto q = campo(v, 1)) {
                r.push_back({1, RuoloCella::posizione, cella_della_posizione(*q)});
            }
            return r;
        }
        case TipoRiga::montagna: {
            const auto fine = campo(v, 1);
            // A non-numeric end is computed as 0, but only `prima` is returned.
            const CelleMontagna c = celle_montagna(*p, fine.value_or(0));
            std::vector<CellaDelCampo> r{{0, RuoloCella::prima, c.prima}};
            if (fine) r.push_back({1, RuoloCella::ultima, c.ultima});
            return r;
        }
        case TipoRiga::segnale:
        case TipoRiga::indicatori_v_max:
        case TipoRiga::cartello_indicatore:
            return {{0, RuoloCella::posata, cella_posata(*p)}};
        case TipoRiga::rallentamento: {
            const auto lunghezza = campo(v, 2);
            // The warning board is credited to field 0 because its position comes from the start.
            // A non-numeric length still computes an end, but that cell is not returned.
            const CelleRallentamento c = celle_rallentamento(*p, *p + lunghezza.value_or(0));
            std::vector<CellaDelCampo> r{{0, RuoloCella::inizio, c.inizio}};
            if (c.con_avviso) r.push_back({0, RuoloCella::avviso, c.avviso});
            if (lunghezza) r.push_back({2, RuoloCella::fine, c.fine});
            return r;
        }
        default:
            return {};
    }
}

}  // namespace brunavia
