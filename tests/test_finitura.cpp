/*
 * Exercises applica_finitura, the pass that places marker cells around signals, warning boards and
 * slowdowns, on small hand-built cell arrays. Each case lays typed cells, runs the pass, and
 * compares the markers found from a given cell upward with expected (cell, dato0) pairs, along
 * with the error code and position the model ends with. verifica runs each case twice, once plain
 * and once with an Ascolto watcher attached. The watched run must give the same markers and the
 * same number of recorded errors, and each event it hears must match the cells and recorded
 * errors. Rule A covers signals before a warning board; rule B covers a slowdown's approach
 * windows, inner markers and exit marker.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "compiler/finitura.h"
#include "compiler/lettore_treno.h"
#include "compiler/osservatore.h"

namespace brunavia {
namespace {

// One cell to lay down; dato0 holds a slowdown start's speed (for example 120) or a marker's
// value.
struct Posa {
    std::size_t cella;
    std::uint8_t tipo_cella;
    std::int16_t dato0 = 0;
};

using Marcatori = std::vector<std::pair<std::size_t, std::int16_t>>;  // cell, dato0

// All cells start zeroed and the poses then set type and dato0; a pose beyond the size would index
// out of range.
Form1 modello(const std::vector<Posa>& pose, std::size_t celle = 200) {
    Form1 f;
    f.celle.assign(celle, {});
    for (const Posa& p : pose) {
        f.celle[p.cella].tipo_cella = p.tipo_cella;
        f.celle[p.cella].dato0 = p.dato0;
    }
    return f;
}

// Markers from `da` upward.
Marcatori marcatori(const Form1& f, std::size_t da = 0) {
    Marcatori m;
    for (std::size_t k = da; k < f.celle.size(); ++k) {
        if (f.celle[k].tipo_cella == tipo::marcatore) m.emplace_back(k, f.celle[k].dato0);
    }
    return m;
}

// New markers are expected to carry 180.
Marcatori a_180(const std::vector<std::size_t>& celle) {
    Marcatori m;
    for (std::size_t k : celle) m.emplace_back(k, 180);
    return m;
}

// codice and posizione describe the error the model ends with; 0 means none.
struct Caso {
    const char* nome;
    std::vector<Posa> pose;
    Marcatori attesi;
    std::int32_t codice = 0;
    std::int32_t posizione = 0;
    std::size_t da = 0;  // markers compared from this cell upward
};

// Hears only the markers of the finishing rules.
class Ascolto : public OsservatoreLettura {
public:
    std::vector<MarcatoreFinitura> marcatori;

    void campo(bool, PosizioneCampo, std::string_view) override {}
    void inizio_file(bool) override {}
    void generale(PosizioneCampo, std::string_view) override {}
    void separatore(PosizioneCampo, std::string_view) override {}
    void parola(PosizioneCampo, std::string_view) override {}
    void non_esaminato(PosizioneCampo, std::string_view) override {}
    void riga(TipoRiga) override {}
    void valore(const ValoreLetto&) override {}
    void cella_scritta(std::int64_t, std::uint8_t) override {}
    void cella_occupata(std::int64_t) override {}
    void marcatore(const MarcatoreFinitura& m) override { marcatori.push_back(m); }
    bool legge_oltre() const override { return false; }
};

// Rule A refusals record marcatore_segnale (code 11 in the cases below), approach refusals
// marcatore_avvicinamento (12), and inner and exit refusals marcatore_interno (13).
Errore errore_della_regola(RegolaFinitura r) {
    switch (r) {
        case RegolaFinitura::davanti_al_segnale:
            return Errore::marcatore_segnale;
        case RegolaFinitura::avvicinamento:
            return Errore::marcatore_avvicinamento;
        default:
            return Errore::marcatore_interno;
    }
}

// What the rules tell the watcher agrees with what they did: every marker written or lowered
// is in the cells, every marker cell they created was told, and every error recorded was told
// as a refusal, at its position and in its order.
void verifica_ascolto(const Form1& prima, const Form1& dopo, const Ascolto& a, const char* nome) {
    // A refusal is expected in the model's error list at its cell times 50, so a refusal at cell
    // 45 gives position 2250.
    std::vector<ErroreRegistrato> rifiuti;
    for (const MarcatoreFinitura& m : a.marcatori) {
        const auto k = static_cast<std::size_t>(m.cella);
        if (m.esito == EsitoMarcatore::rifiutato) {
            rifiuti.push_back(
                {errore_della_regola(m.regola), static_cast<std::int32_t>(k * 50), {}, {}});
        } else {
            EXPECT_EQ(dopo.celle[k].tipo_cella, tipo::marcatore) << nome << " cell " << k;
        }
    }
    // A cell that is a marker afterwards but was not one before must have been told as placed;
    // markers that already stood there, and were only lowered, are skipped.
    for (std::size_t k = 0; k < dopo.celle.size(); ++k) {
        if (dopo.celle[k].tipo_cella != tipo::marcatore ||
            prima.celle[k].tipo_cella == tipo::marcatore)
            continue;
        const bool detto = std::any_of(a.marcatori.begin(), a.marcatori.end(), [&](const auto& m) {
            return m.esito == EsitoMarcatore::posto && m.cella == static_cast<std::int64_t>(k);
        });
        EXPECT_TRUE(detto) << nome << " cell " << k;
    }
    // Same count first, then code and position in the same order.
    ASSERT_EQ(rifiuti.size(), dopo.errori_registrati.size()) << nome;
    for (std::size_t i = 0; i < rifiuti.size(); ++i) {
        EXPECT_EQ(rifiuti[i].codice, dopo.errori_registrati[i].codice) << nome;
        EXPECT_EQ(rifiuti[i].posizione, dopo.errori_registrati[i].posizione) << nome;
    }
}

void verifica(const std::vector<Caso>& casi, std::size_t celle = 200) {
    for (const Caso& c : casi) {
        Form1 f = modello(c.pose, celle);
        applica_finitura(f);
        EXPECT_EQ(marcatori(f, c.da), c.attesi) << c.nome;
        EXPECT_EQ(numero(f.codice_errore), c.codice) << c.nome;
        EXPECT_EQ(f.posizione_errore, c.posizione) << c.nome;
        // Watched, the walk gives the same cells and errors, and tells what it did.
        const Form1 prima = modello(c.pose, celle);
        Form1 g = prima;
        Ascolto a;
        g.osservatore = &a;
        applica_finitura(g);
        // The watched run is compared from cell 0, not from c.da.
        EXPECT_EQ(marcatori(g), marcatori(f)) << c.nome;
        EXPECT_EQ(g.errori_registrati.size(), f.errori_registrati.size()) << c.nome;
        verifica_ascolto(prima, g, a, c.nome);
    }
}

// One-letter shorthands for the case tables; X stands for any feature that takes a cell.
constexpr std::uint8_t S = tipo::segnale;
constexpr std::uint8_t A = tipo::avviso_rallentamento;
constexpr std::uint8_t I = tipo::inizio_rallentamento;
constexpr std::uint8_t F = tipo::fine_rallentamento;
constexpr std::uint8_t M = tipo::marcatore;
constexpr std::uint8_t X = tipo::indicatore_v_max;  // any occupied cell

TEST(Finitura, RegolaASegnaliPrimaDellAvviso) {
    // With the warning board at 50, the signals at 45 and 35 (up to 20 cells back) get a marker on
    // the cell before them; the one at 29 does not. A taken cell moves the marker one cell further
    // back; an existing marker is lowered only to 180. Two taken cells record error 11 at 45 × 50,
    // and cell 3 is the lowest signal looked at.
    verifica({
        {"two signals within 20 cells, not the one 21 back",
         {{50, A}, {45, S}, {35, S}, {29, S}},
         a_180({34, 44})},
        {"cell before taken: the one before that", {{50, A}, {45, S}, {44, X}}, a_180({43})},
        {"two markers: the first lowered to 180",
         {{50, A}, {45, S}, {44, M, 200}, {43, M, 150}},
         {{43, 150}, {44, 180}}},
        {"a lower marker keeps its value", {{50, A}, {45, S}, {44, M, 150}, {43, X}}, {{44, 150}}},
        {"marker in the second cell", {{50, A}, {45, S}, {44, X}, {43, M, 200}}, {{43, 180}}},
        {"both taken by other features", {{50, A}, {45, S}, {44, X}, {43, X}}, {}, 11, 2250},
        {"signal at cell 3 is looked at", {{10, A}, {3, S}}, a_180({2})},
        {"signal at cell 2 is not", {{10, A}, {2, S}}, {}},
        {"cell free inside a climbing stretch counts as free",
         {{50, A}, {45, S}, {44, tipo::libera_montagna}},
         a_180({44})},
    });
}

// Slowdowns at 120 km/h (no inner markers) ending two cells after their start.
TEST(Finitura, RegolaBFinestreDiAvvicinamento) {
    // The windows lie 5, 11 and 18 cells before the start, each searched downward for up to three
    // cells: a start at 21 gives 16, 10 and 3, while a start at 7 reaches only cell 2, which is
    // too low. A full window records 12 at start × 50, that is 1500.
    verifica({
        {"start at 7: no window", {{7, I, 120}, {9, F}}, {}},
        {"start at 8: near window only", {{8, I, 120}, {10, F}}, a_180({3})},
        {"start at 14: near and middle", {{14, I, 120}, {16, F}}, a_180({3, 9})},
        {"start at 21: all three", {{21, I, 120}, {23, F}}, a_180({3, 10, 16})},
        {"first free cell of a window", {{30, I, 120}, {32, F}, {25, X}}, a_180({12, 19, 24})},
        {"a full window records 12 and the next is still tried",
         {{30, I, 120}, {32, F}, {25, X}, {24, X}, {23, X}},
         a_180({12, 19}),
         12,
         1500},
        {"all windows full",
         {{30, I, 120},
          {32, F},
          {25, X},
          {24, X},
          {23, X},
          {19, X},
          {18, X},
          {17, X},
          {12, X},
          {11, X},
          {10, X}},
         {},
         12,
         1500},
    });
}

// A slowdown from cell 30 to cell 60; markers compared from cell 31.
TEST(Finitura, RegolaBMarcatoriInterni) {
    // Inner markers fall every 8 cells after the start (38, 46, 54) at 100 and 105 km/h, and there
    // are none at 110. When the due cell is taken, the cell before is used and the count restarts
    // from it; failing that, the cell after. Three taken cells give error 13 at 38 × 50.
    verifica({
        {"100 km/h: every 8 cells", {{30, I, 100}, {60, F}}, a_180({38, 46, 54}), 0, 0, 31},
        {"105 km/h: every 8 cells", {{30, I, 105}, {60, F}}, a_180({38, 46, 54}), 0, 0, 31},
        {"110 km/h: none", {{30, I, 110}, {60, F}}, {}, 0, 0, 31},
        {"due cell taken: the one before, count from it",
         {{30, I, 100}, {60, F}, {38, X}},
         a_180({37, 45, 53}),
         0,
         0,
         31},
        {"due and previous taken: the one after",
         {{30, I, 100}, {60, F}, {38, X}, {37, X}},
         a_180({39, 47, 55}),
         0,
         0,
         31},
        {"all three taken: error 13 and no further inner marker",
         {{30, I, 100}, {60, F}, {37, X}, {38, X}, {39, X}},
         {},
         13,
         1900,
         31},
        {"end on the due cell: marked before the end test",
         {{30, I, 100}, {38, F}},
         a_180({37}),
         0,
         0,
         31},
    });
}

// A slowdown from cell 30 to cell 60; markers compared from cell 60.
TEST(Finitura, RegolaBMarcatoreDiUscita) {
    // The first signal at most 12 cells after the end gets a marker on the cell before it; when
    // both cells are taken, error 13 is recorded at the end cell times 50, that is 3000.
    verifica({
        {"signal after the end", {{30, I, 100}, {60, F}, {65, S}}, a_180({64}), 0, 0, 60},
        {"only the first signal", {{30, I, 100}, {60, F}, {65, S}, {70, S}}, a_180({64}), 0, 0, 60},
        {"cell before taken", {{30, I, 100}, {60, F}, {65, S}, {64, X}}, a_180({63}), 0, 0, 60},
        {"both taken", {{30, I, 100}, {60, F}, {65, S}, {64, X}, {63, X}}, {}, 13, 3000, 60},
        {"signal 12 cells after the end", {{30, I, 100}, {60, F}, {72, S}}, a_180({71}), 0, 0, 60},
        {"signal 13 cells after the end", {{30, I, 100}, {60, F}, {73, S}}, {}, 0, 0, 60},
        {"110 km/h: searched from the slowdown's end",
         {{30, I, 110}, {60, F}, {65, S}},
         a_180({64}),
         0,
         0,
         60},
        {"110 km/h: a signal inside the slowdown gets none",
         {{30, I, 110}, {60, F}, {45, S}, {80, S}},
         {},
         0,
         0,
         31},
    });
}

// 40 cells: the last is 39; the walk visits 1 ... 37.
TEST(Finitura, LeScansioniSiFermanoAllUltimaCella) {
    // Without an end, the start at 30 gets approach markers at 25, 19 and 12 and an inner marker
    // at 38, but the signal at 36 gets no exit marker; an inner marker due at 39 is not placed,
    // and a start at 38 gets nothing.
    verifica(
        {
            {"no end: inner markers up to the last cell, no exit marker",
             {{30, I, 50}, {36, S}},
             a_180({12, 19, 25, 38})},
            {"inner marker due at the last cell: not placed", {{31, I, 50}}, a_180({13, 20, 26})},
            {"110 km/h without end: no exit marker", {{30, I, 120}, {35, S}}, a_180({12, 19, 25})},
            {"start at the last visited cell", {{37, I, 120}}, a_180({19, 26, 32})},
            {"start at the cell after it", {{38, I, 120}}, {}},
        },
        40);
}

// The watcher hears, for each marker, the feature it serves: the signal and its warning board,
// or the slowdown's start.
TEST(Finitura, LOsservatoreSaPerQualeOggettoEIlMarcatore) {
    using R = RegolaFinitura;
    using E = EsitoMarcatore;
    // -1 stands for a feature the marker does not serve.
    struct Atteso {
        R regola;
        E esito;
        std::int64_t cella, segnale, rallentamento, avviso;
    };
    struct CasoAscolto {
        const char* nome;
        std::vector<Posa> pose;
        std::vector<Atteso> attesi;
    };
    // The approach markers are told from the window nearest the slowdown outward, then the inner
    // markers, then the exit marker; a refused signal marker is told at the signal's own cell, and
    // a refused exit marker at the slowdown's end.
    const CasoAscolto casi[] = {
        {"signal before a warning board, its cell before taken",
         {{50, A}, {45, S}, {44, X}},
         {{R::davanti_al_segnale, E::posto, 43, 45, -1, 50}}},
        {"a marker lowered, then a refusal",
         {{50, A}, {45, S}, {44, M, 200}, {43, X}, {30, S}, {29, X}, {28, X}},
         {{R::davanti_al_segnale, E::abbassato, 44, 45, -1, 50},
          {R::davanti_al_segnale, E::rifiutato, 30, 30, -1, 50}}},
        {"approach, inner and exit markers of one slowdown",
         {{30, I, 100}, {60, F}, {65, S}, {25, X}},
         {{R::avvicinamento, E::posto, 24, -1, 30, -1},
          {R::avvicinamento, E::posto, 19, -1, 30, -1},
          {R::avvicinamento, E::posto, 12, -1, 30, -1},
          {R::interno, E::posto, 38, -1, 30, -1},
          {R::interno, E::posto, 46, -1, 30, -1},
          {R::interno, E::posto, 54, -1, 30, -1},
          {R::uscita, E::posto, 64, 65, 30, -1}}},
        {"exit refused: the error's cell is the slowdown's end",
         {{30, I, 120}, {40, F}, {45, S}, {44, X}, {43, X}},
         {{R::avvicinamento, E::posto, 25, -1, 30, -1},
          {R::avvicinamento, E::posto, 19, -1, 30, -1},
          {R::avvicinamento, E::posto, 12, -1, 30, -1},
          {R::uscita, E::rifiutato, 40, 45, 30, -1}}},
    };
    for (const CasoAscolto& c : casi) {
        Form1 f = modello(c.pose);
        Ascolto a;
        f.osservatore = &a;
        applica_finitura(f);
        ASSERT_EQ(a.marcatori.size(), c.attesi.size()) << c.nome;
        for (std::size_t i = 0; i < c.attesi.size(); ++i) {
            const MarcatoreFinitura& m = a.marcatori[i];
            const Atteso& e = c.attesi[i];
            EXPECT_EQ(m.regola, e.regola) << c.nome << " " << i;
            EXPECT_EQ(m.esito, e.esito) << c.nome << " " << i;
            EXPECT_EQ(m.cella, e.cella) << c.nome << " " << i;
            EXPECT_EQ(m.segnale, e.segnale) << c.nome << " " << i;
            EXPECT_EQ(m.rallentamento, e.rallentamento) << c.nome << " " << i;
            EXPECT_EQ(m.avviso, e.avviso) << c.nome << " " << i;
        }
    }
}

// On equal arguments either one is the answer.
TEST(Finitura, MinimoRestituisceIlMinore) {
    EXPECT_EQ(minimo(180, 200), 180);
    EXPECT_EQ(minimo(200, 180), 180);
    EXPECT_EQ(minimo(-5, -5), -5);
}

// From the train description to the markers: warning board, slowdown and two signals.
TEST(Finitura, DallaDescrizioneAiMarcatori) {
    Form1 f;
    f.celle.assign(2541, {});
    // The description is read into 2541 empty cells; the expected markers are what both rules give
    // for the features it lays down.
    leggi_descrizione_treno(f,
                            "[generale]\r\n"
                            "segnale, 1500, 1, 2, 3, 1, 0, 0, 0, 0, 0, 0\r\n"
                            "rallentamento, 3000, 60, 1000, 7, 0, 0\r\n"
                            "segnale, 4200, 1, 2, 3, 1, 0, 0, 0, 0, 0, 0\r\n"
                            "[fine]\r\n",
                            25);
    ASSERT_EQ(numero(f.codice_errore), 0);
    applica_finitura(f);
    EXPECT_EQ(marcatori(f), a_180({30, 43, 50, 56, 69, 77, 84}));
    EXPECT_EQ(numero(f.codice_errore), 0);
}

}  // namespace
}  // namespace brunavia
