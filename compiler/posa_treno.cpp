/*
 * Lays train-description rows into the cells of the line model: signals with their approach codes,
 * slowdowns with start, end, warning board and the cells before it, "abbattimento" rows, and
 * station end marks. Signals, slowdowns and "abbattimento" rows test that their cells are inside
 * and free before writing, and tell the watcher of any taken cell they find. Values are formed in
 * 32-bit arithmetic, then cut to the member's width by in_bit, which tells the optional watcher
 * (f.osservatore) of any cut. Every cell written with a new type is reported too.
 */
#include "compiler/posa_treno.h"

#include "compiler/celle_riga.h"
#include "compiler/osservatore.h"
#include "formato/posa.h"

namespace brunavia {
namespace {

// Station marks are this plus 1 to 4, so the four cells before a station's type-10 cell hold 81
// ... 84.
constexpr std::uint8_t kPrimoSegnoStazione = 80;

// The low bits of a value that a member keeps; the watcher, if any, hears of a value cut.
template <typename T>
T in_bit(const Form1& f, std::string_view nome, std::int64_t valore) {
    // The comparison widens the kept value, so a value outside T's range counts as cut, including
    // a negative value kept in an unsigned type (-1 kept as 255).
    const T tenuto = bit_bassi<T>(valore);
    if (f.osservatore && tenuto != valore) {
        f.osservatore->valore({TipoValore::troncato, valore, tenuto, 0, nome, {}});
    }
    return tenuto;
}

void osserva_cella(const Form1& f, std::int64_t k, std::uint8_t tipo_cella) {
    if (f.osservatore) f.osservatore->cella_scritta(k, tipo_cella);
}
void osserva_rifiuto(const Form1& f, std::int64_t k) {
    if (f.osservatore) f.osservatore->cella_occupata(k);
}

// Left value in the tens, right value in the units, kept in 16 bits.
std::int16_t coppia(const Form1& f, std::string_view nome, std::int32_t sinistra,
                    std::int32_t destra) {
    // Example: s1 = 3, d1 = 2 gives 32. A product or sum outside 32 bits fails in prodotto32 or
    // somma32 before any cut to 16 bits.
    return in_bit<std::int16_t>(f, nome, somma32(prodotto32(sinistra, 10), destra));
}

// Writes the approach code (sx x 3 + dx) x 10 + k, in 8 bits, 2k cells before the signal.
void segna_avvicinamento(Form1& f, std::int64_t cella_segnale, const RigaSegnale& s) {
    // Unsigned arithmetic, so the & 0xFF below cuts the code without signed overflow. Example: sx
    // = 2, dx = 1 gives base 7 and codes 71, 72, 73, 74 in cells i - 2, i - 4, i - 6, i - 8.
    const auto base = static_cast<std::uint32_t>(s.sx) * 3u + static_cast<std::uint32_t>(s.dx);
    // The code for k = 4 goes through in_bit only so that the watcher hears of a cut; the result
    // is not used.
    if (f.osservatore)
        in_bit<std::uint8_t>(f, "codice di avvicinamento (sx x 3 + dx) x 10 + 4",
                             (std::int64_t{s.sx} * 3 + s.dx) * 10 + 4);
    for (std::uint32_t k = 1; k <= 4; ++k) {
        const std::int64_t indice = cella_segnale - 2 * static_cast<std::int64_t>(k);
        // Approach cells are written whether they are free or not, and only attributo2 changes;
        // indices outside the cells are skipped.
        if (!dentro_le_celle(f, indice)) continue;
        cella_a(f, indice).attributo2 = static_cast<std::uint8_t>((base * 10u + k) & 0xFFu);
    }
}

bool libera_a(const Form1& f, std::int64_t k) {
    return cella_libera(cella_a(f, k));
}

// The four cells just before the warning board, type 5 with 1 ... 4 counted backwards.
Errore segna_prima_dell_avviso(Form1& f, const CelleRallentamento& celle, std::int32_t d_v) {
    const std::int64_t j = celle.prima_dell_avviso;
    // All four cells are tested before any is written, so a refusal leaves them unchanged; the
    // watcher hears only of the first taken cell found inside.
    for (std::int64_t n = 0; n < 4; ++n) {
        if (!dentro_le_celle(f, j - n) || !libera_a(f, j - n)) {
            if (dentro_le_celle(f, j - n)) osserva_rifiuto(f, j - n);
            return Errore::prima_dell_avviso_occupata;
        }
    }
    for (std::int64_t n = 0; n < 4; ++n) {
        cella& c = cella_a(f, j - n);
        c.tipo_cella = tipo::prima_dell_avviso;
        // Cell j gets 1 and cell j - 3 gets 4.
        c.dato0 = static_cast<std::int16_t>(n + 1);
        if (d_v != 0) c.dato1 = static_cast<std::int16_t>(n + 1);
        osserva_cella(f, j - n, tipo::prima_dell_avviso);
    }
    return kPosato;
}

Errore verifica_rallentamento(const Form1& f, const CelleRallentamento& c) {
    if ((c.con_avviso && !dentro_le_celle(f, c.avviso)) || !dentro_le_celle(f, c.inizio) ||
        !dentro_le_celle(f, c.fine)) {
        return Errore::fuori_celle;
    }
    // -1 stands for an absent warning board, which the loop skips. The tests run warning, start,
    // end, and the first taken cell decides the error.
    const std::pair<std::int64_t, Errore> controlli[] = {
        {c.con_avviso ? c.avviso : -1, Errore::avviso_occupato},
        {c.inizio, Errore::inizio_occupato},
        {c.fine, Errore::fine_occupata},
    };
    for (const auto& [k, errore] : controlli) {
        if (k < 0 || libera_a(f, k)) continue;
        osserva_rifiuto(f, k);
        return errore;
    }
    return kPosato;
}

// Writes end, start and warning cells in this order, so that a start and an end sharing one
// cell leave it a start.
void scrivi_rallentamento(Form1& f, const CelleRallentamento& c, const RigaRallentamento& r) {
    // Every cut is reported before any cell is written. dato1 is set only when the row's uncut d_v
    // is not 0.
    const std::int16_t v = in_bit<std::int16_t>(f, "velocita' del rallentamento", r.v);
    const std::int16_t f_tt =
        in_bit<std::int16_t>(f, "valore dei cartelli di inizio e fine", r.f_tt);
    const std::int16_t d_v = in_bit<std::int16_t>(f, "secondo valore", r.d_v);
    cella_a(f, c.fine).tipo_cella = tipo::fine_rallentamento;
    if (r.d_v != 0) cella_a(f, c.fine).dato1 = d_v;
    cella_a(f, c.inizio).tipo_cella = tipo::inizio_rallentamento;
    if (r.d_v != 0) cella_a(f, c.inizio).dato1 = d_v;
    if (c.con_avviso) {
        cella& avviso = cella_a(f, c.avviso);
        avviso.tipo_cella = tipo::avviso_rallentamento;
        if (r.d_v != 0) avviso.dato1 = d_v;
        avviso.dato0 = v;
    }
    cella_a(f, c.inizio).dato0 = v;
    cella_a(f, c.fine).dato0 = v;
    cella_a(f, c.inizio).dato2 = f_tt;
    cella_a(f, c.fine).dato2 = f_tt;
    // The watcher hears the cells in the order they were typed: end, start, warning.
    osserva_cella(f, c.fine, tipo::fine_rallentamento);
    osserva_cella(f, c.inizio, tipo::inizio_rallentamento);
    if (c.con_avviso) osserva_cella(f, c.avviso, tipo::avviso_rallentamento);
}

}  // namespace

Errore memo_segnale(Form1& f, std::int32_t posizione, RigaSegnale& s) {
    const std::int64_t i = cella_posata(posizione);
    if (!dentro_le_celle(f, i)) return Errore::fuori_celle;
    if (!libera_a(f, i)) {
        osserva_rifiuto(f, i);
        return Errore::segnale_occupato;
    }
    // Example: rapp = 1, sx = 2, dx = 1 gives 17.
    const std::int16_t dato3 =
        in_bit<std::int16_t>(f, "rapp x 10 + sx x 3 + dx",
                             somma32(somma32(prodotto32(s.rapp, 10), prodotto32(s.sx, 3)), s.dx));
    const std::int16_t dato0 = coppia(f, "s1 x 10 + d1", s.s1, s.d1);
    const std::int16_t dato1 = coppia(f, "s2 x 10 + d2", s.s2, s.d2);
    const std::int16_t dato2 = coppia(f, "s3 x 10 + d3", s.s3, s.d3);
    // This changes the caller's row and happens whatever sx is: tempo 50 becomes 101, while 0 and
    // values above 100 stay as they are.
    if (s.tempo >= 1 && s.tempo <= 100) s.tempo = 101;
    cella& c = cella_a(f, i);
    c.tipo_cella = tipo::segnale;
    c.dato3 = dato3;
    c.dato0 = dato0;
    c.dato1 = dato1;
    c.dato2 = dato2;
    // Only a signal with sx = 2 keeps tempo, cut to 8 bits (300 would keep 44); every other signal
    // gets 0.
    c.attributo1 = s.sx == 2 ? in_bit<std::uint8_t>(f, "tempo", s.tempo) : std::uint8_t{0};
    segna_avvicinamento(f, i, s);
    osserva_cella(f, i, tipo::segnale);
    return kPosato;
}

Errore memo_rallentamento(Form1& f, std::int32_t x, const RigaRallentamento& r) {
    // celle_rallentamento gives the cells of start x and end x + l and decides whether a warning
    // board exists.
    const CelleRallentamento c = celle_rallentamento(x, somma32(x, r.l));
    if (const Errore esito = verifica_rallentamento(f, c); esito != kPosato) return esito;
    scrivi_rallentamento(f, c, r);
    // Reached only after start, end and board are written, so error 20 leaves them in place.
    if (c.con_avviso && r.f_ta != 0) return segna_prima_dell_avviso(f, c, r.d_v);
    return kPosato;
}

Errore memo_abbattimento(Form1& f, std::int32_t posizione, std::int32_t valore) {
    const std::int64_t k = cella_della_posizione(posizione);
    if (!dentro_le_celle(f, k)) return Errore::fuori_celle;
    if (!libera_a(f, k)) {
        osserva_rifiuto(f, k);
        return Errore::abbattimento_occupato;
    }
    cella& c = cella_a(f, k);
    // Zero and negative values both give a type-13 cell with no value.
    if (valore > 0) {
        c.tipo_cella = tipo::marcatore;
        c.dato0 = in_bit<std::int16_t>(f, "valore dell'abbattimento", valore);
    } else {
        c.tipo_cella = tipo::abbattimento_nullo;
    }
    osserva_cella(f, k, c.tipo_cella);
    return kPosato;
}

Errore segna_stazione(Form1& f, std::int32_t numero, const voce& stazione) {
    // Codes 25 and up succeed with nothing written.
    if (stazione.segno >= kPrimoCodiceSenzaSegni) return kPosato;
    const double fine = stazione.valore2 / kMetriCellaReali;
    // Example: valore2 = 100 gives fine 2, so fine - 1 = 1 and error 24; valore2 = 1000 gives fine
    // 20 and ultima 19.
    if (fine - 1.0 <= 1.0) return Errore::fine_zona_troppo_vicina;
    const std::int64_t ultima = arrotonda_pari(fine - 1.0);
    if (!dentro_le_celle(f, ultima)) return Errore::fuori_celle;
    if (stazione.segno != 5 && stazione.segno != 6) {
        // With fine 20, marks 81 ... 84 go to cells 18, 17, 16, 15. A mark whose fine - n - 1 is 1
        // or less is skipped. The marks are written before the type-10 cell and without testing
        // whether their cells are free.
        for (int n = 1; n <= 4; ++n) {
            if (fine - n - 1.0 <= 1.0) continue;
            cella_a(f, arrotonda_pari(fine - n - 1.0)).attributo2 =
                static_cast<std::uint8_t>(kPrimoSegnoStazione + n);
        }
    }
    cella_a(f, ultima).tipo_cella = tipo::fine_stazione;
    // numero is cut to 16 bits without telling the watcher.
    cella_a(f, ultima).dato0 = bit_bassi<std::int16_t>(numero);
    osserva_cella(f, ultima, tipo::fine_stazione);
    return kPosato;
}

}  // namespace brunavia
