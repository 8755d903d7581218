/*
 * Tests with GoogleTest how leggi_descrizione_treno reads a train description into a Form1, and
 * how memorizza_treno wraps that read and deletes the description files. Helpers build CRLF texts
 * from rows and a zeroed 2541-cell line. Each test reads them and then checks three things: rows
 * of tabella, per-cell attributes of celle, and the recorded error code and position. Cases cover
 * general rows and keyword matching, speed and adhesion fills, rows beyond the cells, refusals
 * that stop before the end step, station zones and the board limit, and the clean-up of both files
 * on failure.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "compiler/descrizioni_in_memoria.h"
#include "compiler/lettore_campi.h"
#include "compiler/lettore_treno.h"
#include "compiler/memorizza.h"

namespace brunavia {
namespace {

// In the tests below, rows are accepted up to 126,900 m (126900 / 50 = 2538) and refused from
// 126,901 m with error 15.
constexpr std::size_t kUltima = 2540;           // a 120 km line: cells 0 ... 2540
// Written into posizione_errore before reading, so a test can tell that an error recorded no
// position and left this value in place.
constexpr std::int32_t kSenzaPosizione = 4242;  // left in place by errors without a position

Form1 linea_120_km() {
    Form1 f;
    // Value-initialised cells, so any non-zero attribute seen later was written by the reader.
    f.celle.assign(kUltima + 1, {});
    return f;
}

// A description: "[generale]", the rows, then "[fine]" (the last line is never examined).
std::string descrizione(const std::vector<std::string>& righe) {
    // Rows before this header are not read, and every line ends in CRLF as the reader expects.
    std::string t = "[generale]\r\n";
    for (const auto& r : righe) t += r + "\r\n";
    return t + "[fine]\r\n";
}

// limite is passed through unchanged; only the board-limit tests lower it from 25.
void leggi(Form1& f, const std::vector<std::string>& righe, std::int32_t limite = 25) {
    leggi_descrizione_treno(f, descrizione(righe), limite);
}

// The fixed fields give each station speed field 60 and time 9,50,30, stored as 9*3600+50*60+30 =
// 35430 seconds, with name MIRESCA.
std::string stazione(std::int32_t posizione, int codice, int lunghezza, int estensione) {
    return "stazione, " + std::to_string(posizione) + ", " + std::to_string(codice) + ", " +
           std::to_string(lunghezza) + ",  1, 1, " + std::to_string(estensione) +
           ",  4,1,0,  2,1,1,   60,   9,50,30, MIRESCA";
}

// An 800 m station at 0 m with code 11 and time 8,25,0, read into tabella row 1.
const std::string kPrimaStazione =
    "stazione,       0, 11,  800,  0, 1, 1,  1,1,0,  3,1,1,    1,   8,25, 0, ORVADA CENTRALE";
const std::string kSegnale1400 = "segnale,    1400,   1, 2, 3,  1, 0,    0,  0,0,0, 0";

// Same fields as kSegnale1400 at any position; a signal at 1400 m lands in cell 29, one past 1400
// / 50.
std::string segnale(std::int32_t posizione) {
    return "segnale, " + std::to_string(posizione) + ", 1, 2, 3, 1, 0, 0, 0, 0, 0, 0";
}

// --- general rows and the reading loop ---

TEST(LettoreTreno, RigheGenerali) {
    Form1 f = linea_120_km();
    leggi(f, {"numero vetture,    8", "percentuale massa frenata,    105", "sabbia,    300",
              "orologio,    8               24            35 "});
    // Cars and braked-mass percentage go to row 84, and sand and clock to row 86.
    EXPECT_EQ(f.tabella[84].valore3, 8);
    EXPECT_EQ(f.tabella[84].valore1, 105);
    EXPECT_EQ(f.tabella[86].numero1, 300);
    // The three clock numbers fill numero3 to numero5 in order.
    EXPECT_EQ(f.tabella[86].numero3, 8);
    EXPECT_EQ(f.tabella[86].numero4, 24);
    EXPECT_EQ(f.tabella[86].numero5, 35);
    EXPECT_EQ(numero(f.codice_errore), 0);
}

// Which fields are taken as keywords: sand and cars show what was read.
TEST(LettoreTreno, ParoleChiaveIntestazioniETrattini) {
    struct Caso {
        const char* testo;
        std::int16_t sabbia;
        std::int32_t vetture;
    };
    const Caso casi[] = {
        {"[generale]\r\nSABBIA, 7\r\n[fine]\r\n", 7, 0},
        {"[generale]\r\nNumero VETTURE, 3\r\n[fine]\r\n", 0, 3},
        // several keywords in one field: each handler runs, in table order (cars first)
        {"[generale]\r\nsabbia vetture, 3, 4\r\n[fine]\r\n", 4, 3},
        // section headers are no rows
        {"[generale]\r\n[aderenze]\r\n[vel_limite]\r\n[stazioni]\r\n[rallentamenti]\r\n"
         "[segnali]\r\nsabbia, 9\r\n[codici]\r\n[fine]\r\n",
         9, 0},
        // a header that contains a keyword is that row, and takes its number from the next line
        {"[generale]\r\n[vetture]\r\n3\r\n[fine]\r\n", 0, 3},
        // rows before the header are not read; the header is found in capitals too
        {"sabbia, 1\r\n[GENERALE]\r\nvetture, 2\r\n[fine]\r\n", 0, 2},
        {"sabbia, 1\r\nvetture, 2\r\n[fine]\r\n", 0, 0},
        // a dash field is replaced by the next field, at most twice in a row
        {"[generale]\r\n----------\r\nsabbia, 5\r\n[fine]\r\n", 5, 0},
        {"[generale]\r\n-, sabbia, 5\r\n[fine]\r\n", 5, 0},
        {"[generale]\r\n-\r\nsabbia-x, 5\r\n[fine]\r\n", 0, 0},
        {"[generale]\r\n-\r\n-\r\n-sabbia, 5\r\n[fine]\r\n", 5, 0},
        // the last field is never examined; a last line with its number is read
        {"[generale]\r\nvetture, 2\r\nsabbia\r\n", 0, 2},
        {"[generale]\r\nsabbia, 5\r\n", 5, 0},
        {"[generale]", 0, 0},
        {"", 0, 0},
    };
    // A fresh line per case keeps sand or cars from one case out of the next.
    for (const Caso& c : casi) {
        Form1 f = linea_120_km();
        // Raw text instead of descrizione, because the cases vary the header and the end of the
        // text.
        leggi_descrizione_treno(f, c.testo, 25);
        EXPECT_EQ(f.tabella[86].numero1, c.sabbia) << c.testo;
        EXPECT_EQ(f.tabella[84].valore3, c.vetture) << c.testo;
        EXPECT_EQ(numero(f.codice_errore), 0) << c.testo;
    }
}

TEST(LettoreTreno, SenzaGeneraleSoloIlPassoFinale) {
    Form1 f = linea_120_km();
    // A value in row 81 that is not a multiple of 50 makes the end step record error 2; cell 0
    // staying 0 shows the speed row itself was never read.
    f.tabella[81].valore1 = 25;
    leggi_descrizione_treno(f, "velocita, 0, 60\r\nsabbia, 1\r\n", 25);
    EXPECT_EQ(numero(f.codice_errore), 2);
    EXPECT_EQ(f.tabella[86].numero1, 0);
    EXPECT_EQ(f.celle[0].attributo4, 0);
}

// --- speed limit and adhesion fills ---

struct Tratto {
    // Both bounds are inclusive cell indices.
    std::size_t da, a;
    std::uint8_t valore;
};

void verifica_tratti(const Form1& f, std::uint8_t cella::*membro, const std::vector<Tratto>& tratti,
                     const std::string& caso) {
    // Cells outside every span are expected to be 0, and a later span overrides an earlier one on
    // shared cells.
    std::vector<std::uint8_t> attese(f.celle.size(), 0);
    for (const Tratto& t : tratti) {
        for (std::size_t k = t.da; k <= t.a; ++k) attese[k] = t.valore;
    }
    for (std::size_t k = 0; k < f.celle.size(); ++k) {
        // ASSERT_EQ returns from this helper at the first mismatch, so a case reports only its
        // first wrong cell.
        ASSERT_EQ(f.celle[k].*membro, attese[k]) << caso << ": cella " << k;
    }
}

TEST(LettoreTreno, RiempimentiDiVelocitaEAderenza) {
    struct Caso {
        const char* nome;
        std::vector<std::string> righe;
        std::uint8_t cella::*membro;
        std::vector<Tratto> tratti;
    };
    // Speeds are stored divided by 5 (60→12, 90→18, 30→6, 80→16, 100→20) and positions map to cell
    // = metres / 50 (750→15, 1400→28, 2000→40). Fills stop at kUltima - 3 = 2537. A second row at
    // 500 m moves the fill one cell on, so cell 10 keeps 12. Adhesion keeps the low byte: 300 →
    // 44.
    const std::vector<Caso> casi = {
        {"velocita come nel file fornito",
         {"velocita,       0,    60", "velocita,     750,    90", "velocita,    1400,    30",
          "VELOCITA,    2000,    60"},
         &cella::attributo4,
         {{0, 14, 12}, {15, 27, 18}, {28, 39, 6}, {40, kUltima - 3, 12}}},
        {"prima velocita oltre la cella 0",
         {"velocita, 500, 60"},
         &cella::attributo4,
         {{10, kUltima - 3, 12}}},
        {"la prima scrittura avviene sempre",
         {"velocita, 500, 60", "velocita, 500, 80", "velocita, 1000, 100"},
         &cella::attributo4,
         {{10, 10, 12}, {11, 19, 16}, {20, kUltima - 3, 20}}},
        {"aderenza, byte basso",
         {"aderenza,   0,    100", "Aderenza,     500,    90", "aderenza,    1000,   300"},
         &cella::attributo6,
         {{0, 9, 100}, {10, 19, 90}, {20, kUltima - 3, 44}}},
    };
    for (const Caso& c : casi) {
        Form1 f = linea_120_km();
        leggi(f, c.righe);
        EXPECT_EQ(numero(f.codice_errore), 0) << c.nome;
        verifica_tratti(f, c.membro, c.tratti, c.nome);
    }
}

TEST(LettoreTreno, VelocitaInUnByteArrotondata) {
    struct Caso {
        std::int32_t velocita;
        std::optional<std::uint8_t> valore;  // nothing: the store fails
    };
    // Speed / 5 rounded to nearest: 62→12.4→12, 63→12.6→13, 1277→255.4→255; 1278 gives 256 and -3
    // gives -1, neither fits a byte, while -2 rounds to 0.
    const Caso casi[] = {{62, 12},   {63, 13}, {1275, 255}, {1277, 255},
                         {1278, {}}, {-2, 0},  {-3, {}}};
    for (const Caso& c : casi) {
        Form1 f = linea_120_km();
        const auto testo = descrizione({"velocita, 0, " + std::to_string(c.velocita)});
        if (!c.valore) {
            EXPECT_THROW(leggi_descrizione_treno(f, testo, 25), ErroreLettura) << c.velocita;
            continue;
        }
        leggi_descrizione_treno(f, testo, 25);
        EXPECT_EQ(f.celle[0].attributo4, *c.valore) << c.velocita;
        // Both the first and the last filled cell hold the rounded value.
        EXPECT_EQ(f.celle[kUltima - 3].attributo4, *c.valore) << c.velocita;
    }
}

TEST(LettoreTreno, VelocitaFuoriByteFallisceAlMomentoDellaScrittura) {
    Form1 f = linea_120_km();
    // 1280/5 = 256 only fails when the next speed row at 500 m writes cells 0 to 9, so sand is
    // already read but cars is not.
    EXPECT_THROW(leggi(f, {"velocita, 0, 1280", "sabbia, 7", "velocita, 500, 60", "vetture, 3"}),
                 ErroreLettura);
    EXPECT_EQ(f.tabella[86].numero1, 7);
    EXPECT_EQ(f.tabella[84].valore3, 0);
}

// 20 cells (N = 19): rows that do not advance still write one cell each, up to the cell before
// N; the end step's completion then writes cell N once.
TEST(LettoreTreno, RiempimentiNonOltreLUltimaCella) {
    Form1 f;
    f.celle.assign(20, {});
    // 50 m is cell 1 and 10 km/h is stored as 2; all 25 rows sit at the same position.
    std::vector<std::string> velocita(25, "velocita, 50, 10");
    leggi(f, velocita);
    EXPECT_EQ(numero(f.codice_errore), 0);
    // Cell 0 lies before the first row's cell and stays empty.
    EXPECT_EQ(f.celle[0].attributo4, 0);
    for (std::size_t k = 1; k <= 18; ++k) EXPECT_EQ(f.celle[k].attributo4, 2) << k;
    EXPECT_EQ(f.celle[19].attributo4, 2) << "the end step writes the cell the rows left it on";

    Form1 g;
    g.celle.assign(20, {});
    // Twenty adhesion rows at 50 m fit in 20 cells, but a twenty-first is refused with error 15 at
    // position 50.
    std::vector<std::string> aderenza(20, "aderenza, 50, 80");
    leggi(g, aderenza);
    EXPECT_EQ(numero(g.codice_errore), 0);
    EXPECT_EQ(g.celle[19].attributo6, 80);
    aderenza.push_back("aderenza, 50, 80");
    Form1 h;
    h.celle.assign(20, {});
    leggi(h, aderenza);
    EXPECT_EQ(numero(h.codice_errore), 15) << "a fill that would start past cell N";
    EXPECT_EQ(h.posizione_errore, 50);
}

// A 29,825 m line has cells 0 ... 736. Rows at 36,700 m (cell 734) push the speed cursor one
// cell per row until it stands on cell 736, where the rows' fills stop; the end step still
// writes the last speed read into cell 736.
TEST(LettoreTreno, PassoFinaleScriveLaVelocitaNellUltimaCella) {
    Form1 f;
    // Line text first, then train text; compila reads both, and the line sets ultima_cella to 736.
    DescrizioniInMemoria d(
        "[generale]\r\nlunghezza percorso, 29825\r\n[fine]\r\n",
        descrizione({"velocita, 0, 60", "velocita,36700,100", "velocita,36700,110",
                     "velocita,36700,120", "velocita,36700,130", "velocita,36700,140"}));
    ASSERT_TRUE(compila(f, 0, d));
    ASSERT_EQ(f.ultima_cella(), 736);
    EXPECT_EQ(numero(f.codice_errore), 0);
    // Rows at 36700 m start at cell 734 (100→20) and 735 (110→22); the 120 and 130 rows write
    // nothing at 736, and the end step writes the last speed, 140→28, there.
    verifica_tratti(f, &cella::attributo4,
                    {{0, 733, 12}, {734, 734, 20}, {735, 735, 22}, {736, 736, 28}},
                    "cursore spinto fino alla cella N");
}

TEST(LettoreTreno, CelleMaiDimensionate) {
    Form1 f;
    // With no cells sized, even a row at 0 m is beyond them: error 15 at position 0, and the
    // station row is never reached.
    leggi(f, {"aderenza, 0, 90", kPrimaStazione});
    EXPECT_EQ(numero(f.codice_errore), 15);
    EXPECT_EQ(f.posizione_errore, 0);
}

// --- rows beyond the cells (error 15): the end step still runs ---

TEST(LettoreTreno, RigaOltreLeCelleChiudeConIlPassoFinale) {
    // Each position is one metre past the 126,900 m limit; the station at 126,250 m is refused
    // where 126,200 m is accepted.
    const std::pair<std::string, std::int32_t> casi[] = {
        {"velocita, 126901, 60", 126901},    {"aderenza, 126901, 90", 126901},
        {segnale(126901), 126901},           {"rallentamento, 126901, 30, 500, 0, 0, 0", 126901},
        {"abbattimento, 126901, 5", 126901}, {stazione(126250, 25, 400, 0), 126250},
    };
    for (const auto& [riga, posizione] : casi) {
        Form1 f = linea_120_km();
        leggi(f, {"velocita, 0, 60", riga, "sabbia, 7"});
        EXPECT_EQ(numero(f.codice_errore), 15) << riga;
        EXPECT_EQ(f.posizione_errore, posizione) << riga;
        // The end step still fills the 60 km/h speed (12) from cell 0 through 2537 and leaves cell
        // 2538 empty.
        EXPECT_EQ(f.celle[0].attributo4, 12) << riga;
        EXPECT_EQ(f.celle[kUltima - 3].attributo4, 12) << riga;
        EXPECT_EQ(f.celle[kUltima - 2].attributo4, 0) << riga;
        EXPECT_EQ(f.tabella[86].numero1, 0) << riga << ": rows after it are not read";
    }
}

TEST(LettoreTreno, RigheAlLimiteDelleCelleAccettate) {
    Form1 f = linea_120_km();
    leggi(f, {"velocita, 126900, 60", "aderenza, 126900, 90", segnale(126900),
              "rallentamento, 126850, 30, 0, 0, 0, 0", "abbattimento, 126800, 5",
              stazione(126200, 25, 400, 0)});
    EXPECT_EQ(numero(f.codice_errore), 0);
    // Signal 126900/50+1 = 2539, slowdown start 126850/50+1 = 2538, and the abbattimento at
    // 126800/50 = 2536 gives the marcatore.
    EXPECT_EQ(f.celle[2539].tipo_cella, tipo::segnale);
    EXPECT_EQ(f.celle[2538].tipo_cella, tipo::inizio_rallentamento);
    EXPECT_EQ(f.celle[2536].tipo_cella, tipo::marcatore);
}

TEST(LettoreTreno, ProgressiveNonMultipleDi50) {
    Form1 f = linea_120_km();
    // Every value here is a multiple of 50 and none of them raises error 2.
    f.tabella[81].valore1 = 115050;
    f.tabella[82].valore2 = 240800;
    f.tabella[82].valore3 = 1;
    leggi(f, {"velocita, 0, 60"});
    EXPECT_EQ(numero(f.codice_errore), 0);

    // Each tuple puts a value that is not a multiple of 50 (25, 240810, -30) into one of rows 81
    // to 83, with the row past the cells also giving error 15.
    for (const auto& [riga, valore1, valore2] :
         {std::tuple{81, 25, 0}, std::tuple{82, 0, 240810}, std::tuple{83, 0, -30}}) {
        Form1 g = linea_120_km();
        g.tabella[static_cast<std::size_t>(riga)].valore1 = valore1;
        g.tabella[static_cast<std::size_t>(riga)].valore2 = valore2;
        leggi(g, {"velocita, 126901, 60"});
        EXPECT_EQ(numero(g.codice_errore), 2) << "row " << riga << ": error 2 replaces 15";
        // The position stays the one error 15 recorded, because error 2 brings no position of its
        // own.
        EXPECT_EQ(g.posizione_errore, 126901) << "error 2 records no position";
    }
}

// --- refusals: the reading stops at once, without the end step ---

TEST(LettoreTreno, RifiutiFermanoLaLettura) {
    struct Caso {
        std::vector<std::string> righe;
        std::int32_t codice;
        std::int32_t posizione;
        std::int32_t limite = 25;
    };
    // Station 5000 m with length 400 spans 4800 to 5200; one at 5700 starts at 5500, and 5500 -
    // 350 = 5150 < 5200, giving error 22. Limite 3 or 0 leaves no board row for a station, giving
    // error 10 with no position.
    const std::vector<Caso> casi = {
        {{segnale(950), "abbattimento, 1000, 5"}, 7, 1000},
        {{stazione(125, 11, 400, 0)}, 8, 125},
        {{stazione(5000, 11, 450, 0)}, 9, 5000},
        {{kPrimaStazione, stazione(44700, 11, 400, 0)}, 10, kSenzaPosizione, 3},
        {{kPrimaStazione}, 10, kSenzaPosizione, 0},
        {{segnale(-500)}, 15, -500},
        {{"rallentamento, 120000, 30, 10000, 0, 0, 0"}, 15, 120000},
        {{"abbattimento, -100, 5"}, 15, -100},
        {{stazione(126200, 7, 1000, 0)}, 15, 126200},  // type-10 cell past the last cell
        {{kSegnale1400, segnale(1410)}, 16, 1410},
        {{segnale(1800), "rallentamento, 3000, 50, 1000, 7, 0, 0"}, 17, 3000},
        {{segnale(3000), "rallentamento, 3000, 50, 1000, 7, 0, 0"}, 18, 3000},
        {{segnale(4000), "rallentamento, 3000, 50, 1000, 7, 0, 0"}, 19, 3000},
        {{segnale(1650), "rallentamento, 3000, 50, 1000, 7, 1, 0"}, 20, 3000},
        {{stazione(5000, 11, 400, 0), stazione(5700, 11, 400, 0)}, 22, 5700},
        {{stazione(0, 11, 200, 0)}, 24, kSenzaPosizione},
    };
    for (const Caso& c : casi) {
        Form1 f = linea_120_km();
        f.posizione_errore = kSenzaPosizione;
        // The speed row first makes cell 0 show whether the end step ran, and the sand row last
        // shows whether reading went on.
        std::vector<std::string> righe = {"velocita, 0, 60"};
        righe.insert(righe.end(), c.righe.begin(), c.righe.end());
        righe.push_back("sabbia, 7");
        leggi(f, righe, c.limite);
        const std::string caso = c.righe.back();
        EXPECT_EQ(numero(f.codice_errore), c.codice) << caso;
        EXPECT_EQ(f.posizione_errore, c.posizione) << caso;
        EXPECT_EQ(f.celle[0].attributo4, 0) << caso << ": the end step does not run";
        EXPECT_EQ(f.tabella[86].numero1, 0) << caso << ": rows after it are not read";
    }
}

TEST(LettoreTreno, ErroreRegistratoPrimaNonFermaIlLettore) {
    Form1 f = linea_120_km();
    // An error already recorded before the read does not stop it; the signal and sand are still
    // read and the error is kept.
    f.registra_errore(Errore::fuori_celle, 126901);  // left by the line reader
    leggi(f, {kSegnale1400, "sabbia, 7"});
    EXPECT_EQ(f.celle[29].tipo_cella, tipo::segnale);
    EXPECT_EQ(f.tabella[86].numero1, 7);
    EXPECT_EQ(numero(f.codice_errore), 15);
    EXPECT_EQ(f.posizione_errore, 126901);
}

TEST(LettoreTreno, PosaDaiRighe) {
    Form1 f = linea_120_km();
    // The abbattimento with value 0 at 5000 m types cell 5000/50 = 100; the slowdown at 1550 m
    // puts its 7 into cell 1550/50+1 = 32.
    leggi(f, {kSegnale1400, "rallentamento, 1550, 60, 1000, 7, 1, 0", "abbattimento, 5000, 0"});
    EXPECT_EQ(numero(f.codice_errore), 0);
    EXPECT_EQ(f.celle[29].dato3, 3);
    EXPECT_EQ(f.celle[21].attributo2, 34);
    EXPECT_EQ(f.celle[8].tipo_cella, tipo::avviso_rallentamento);
    EXPECT_EQ(f.celle[32].dato2, 7);
    EXPECT_EQ(f.celle[4].tipo_cella, tipo::prima_dell_avviso);
    EXPECT_EQ(f.celle[100].tipo_cella, tipo::abbattimento_nullo);
}

// --- stations ---

TEST(LettoreTreno, PrimaStazione) {
    Form1 f = linea_120_km();
    leggi(f, {kPrimaStazione});
    ASSERT_EQ(numero(f.codice_errore), 0);
    // The first station goes to tabella row 1.
    const voce& v = f.tabella[1];
    EXPECT_EQ(v.valore3, 0);
    EXPECT_EQ(v.segno, 11);
    // Start is 0 - 800/2 = -400; end is 0 + 400 + 50.
    EXPECT_EQ(v.valore1, -400);
    EXPECT_EQ(v.valore2, 450) << "the first station keeps its 50 m extension";
    EXPECT_EQ(v.segno2, 0);
    EXPECT_EQ(v.opzione4, 0);
    EXPECT_EQ(v.opzione3, 0);
    EXPECT_EQ(v.numero1, 1);
    EXPECT_EQ(v.numero2, 1);
    EXPECT_EQ(v.opzione1, 0);
    EXPECT_EQ(v.numero3, 3);
    EXPECT_EQ(v.numero4, 1);
    EXPECT_EQ(v.numero5, 1);
    EXPECT_EQ(v.opzione2, 1);
    // Time 8,25,0 stored as 30300 seconds.
    EXPECT_EQ(v.codice, 8 * 3600 + 25 * 60);
    EXPECT_EQ(v.testo, "ORVADA CENTRALE");
    // The end cell is the end position / 50 - 1 = 450/50 - 1 = 8, and dato0 holds the table row,
    // 1.
    EXPECT_EQ(f.celle[8].tipo_cella, tipo::fine_stazione);
    EXPECT_EQ(f.celle[8].dato0, 1);
    // Cells 4 to 7, before the end cell, get 84, 83, 82 and 81.
    for (std::size_t k = 4; k <= 7; ++k) EXPECT_EQ(f.celle[k].attributo2, 88 - k) << k;
}

TEST(LettoreTreno, ZonaDiStazionePerCodice) {
    struct Caso {
        int codice, lunghezza, estensione;
        std::int32_t inizio, fine;
        std::uint8_t opzione3, opzione4;
        // Expected end-station cell, equal to valore2 / 50 - 1 in each case with cells.
        std::int64_t cella10;  // -1: cells untouched
        bool segni;
    };
    // For code 11, length 400 at 44700: zone 44500 to 44900, end cell 897, and extension 1 adds 50
    // m (44950, cell 898). Codes 25 and 28 write table values but type no cells.
    const Caso casi[] = {
        {11, 400, 0, 44500, 44900, 0, 0, 897, true}, {11, 400, 1, 44500, 44950, 1, 0, 898, true},
        {12, 600, 0, 44400, 45000, 0, 1, 899, true}, {5, 400, 1, 44300, 44850, 0, 0, 896, false},
        {6, 600, 1, 44100, 44850, 0, 1, 896, false}, {7, 400, 1, 44300, 45100, 0, 0, 901, true},
        {8, 600, 0, 44100, 45300, 0, 1, 905, true},  {25, 400, 0, 44500, 44900, 0, 0, -1, false},
        {28, 800, 1, 44300, 45150, 1, 1, -1, false},
    };
    for (const Caso& c : casi) {
        Form1 f = linea_120_km();
        leggi(f, {kPrimaStazione, stazione(44700, c.codice, c.lunghezza, c.estensione)});
        const std::string caso = "codice " + std::to_string(c.codice);
        ASSERT_EQ(numero(f.codice_errore), 0) << caso;
        const voce& v = f.tabella[2];
        EXPECT_EQ(v.valore3, 44700) << caso;
        EXPECT_EQ(v.valore1, c.inizio) << caso;
        EXPECT_EQ(v.valore2, c.fine) << caso;
        EXPECT_EQ(v.opzione3, c.opzione3) << caso;
        EXPECT_EQ(v.opzione4, c.opzione4) << caso;
        EXPECT_EQ(v.codice, 9 * 3600 + 50 * 60 + 30) << caso;
        EXPECT_EQ(v.opzione2, 60) << caso;
        EXPECT_EQ(v.testo, "MIRESCA") << caso;
        std::size_t tipizzate = 0;
        // Counting from cell 9 skips the first station's cells 4 to 8.
        for (std::size_t k = 9; k < f.celle.size(); ++k) {
            if (f.celle[k].tipo_cella != 0 || f.celle[k].attributo2 != 0) ++tipizzate;
        }
        if (c.cella10 < 0) {
            EXPECT_EQ(tipizzate, 0u) << caso;
            continue;
        }
        const auto k10 = static_cast<std::size_t>(c.cella10);
        EXPECT_EQ(f.celle[k10].tipo_cella, tipo::fine_stazione) << caso;
        EXPECT_EQ(f.celle[k10].dato0, 2) << caso;
        // With segni, the end cell plus the four before it; codes 5 and 6 type only the end cell.
        EXPECT_EQ(tipizzate, c.segni ? 5u : 1u) << caso;
        if (c.segni) {
            EXPECT_EQ(f.celle[k10 - 4].attributo2, 84) << caso;
        }
    }
}

TEST(LettoreTreno, DistanzaMinimaELimiteDelleStazioni) {
    Form1 f = linea_120_km();
    // Second start 5750 - 200 = 5550, and 5550 - 350 = 5200 equals the first end.
    leggi(f, {stazione(5000, 11, 400, 0), stazione(5750, 11, 400, 0)});
    EXPECT_EQ(numero(f.codice_errore), 0) << "start - 350 equal to the previous end is accepted";

    std::vector<std::string> righe;
    // Stations from 1000 m every 5000 m fill rows 1 to 23, the last at 111,000 m.
    for (std::int32_t i = 0; i < 23; ++i) righe.push_back(stazione(1000 + 5000 * i, 11, 400, 0));
    Form1 g = linea_120_km();
    leggi(g, righe);
    EXPECT_EQ(numero(g.codice_errore), 0) << "23 stations below board row 25";
    EXPECT_EQ(g.tabella[23].valore3, 111000);

    // The 24th station is still written into row 24 before error 10, and the board text in row 26
    // is left alone.
    righe.push_back(stazione(116000, 11, 400, 0));
    Form1 h = linea_120_km();
    h.tabella[26].testo = "(F)";
    leggi(h, righe);
    EXPECT_EQ(numero(h.codice_errore), 10);
    EXPECT_EQ(h.tabella[24].valore3, 116000);
    EXPECT_EQ(h.tabella[26].testo, "(F)");

    Form1 k = linea_120_km();
    // With limite 0 and row 1 taken, the station is refused and its end cell 8 stays libera.
    k.tabella[1].testo = "(F)";  // a board already in row 1: no row left for a station
    leggi(k, {kPrimaStazione}, 0);
    EXPECT_EQ(numero(k.codice_errore), 10);
    EXPECT_EQ(k.tabella[1].testo, "(F)");
    EXPECT_EQ(k.celle[8].tipo_cella, tipo::libera);
}

// --- the train half of the compile and its clean-up ---

struct DescrizioniInMemoria : Descrizioni {
    // An empty optional stands for a missing file.
    std::optional<std::string> testo_linea;
    std::optional<std::string> testo_treno;
    const std::optional<std::string>& linea() override { return testo_linea; }
    const std::optional<std::string>& treno() override { return testo_treno; }
    // Deletion resets the optional, so tests check has_value to see which files were deleted.
    void elimina_linea() override { testo_linea.reset(); }
    void elimina_treno() override { testo_treno.reset(); }
};

TEST(MemorizzaTreno, IlFileDelTrenoNonSopravvive) {
    // Success, error 15 and refusal 16 all leave the train text deleted.
    const std::pair<std::vector<std::string>, std::int32_t> casi[] = {
        {{kSegnale1400}, 0},
        {{"velocita, 126901, 60"}, 15},
        {{kSegnale1400, kSegnale1400}, 16},
    };
    for (const auto& [righe, codice] : casi) {
        Form1 f = linea_120_km();
        DescrizioniInMemoria d;
        d.testo_treno = descrizione(righe);
        memorizza_treno(f, d, 25);
        EXPECT_EQ(numero(f.codice_errore), codice) << righe.back();
        EXPECT_FALSE(d.testo_treno.has_value()) << righe.back();
    }
}

TEST(MemorizzaTreno, ErroriDiLetturaCancellanoEntrambiIFile) {
    // Each text makes the read fail and yields code 25. In the sixth, 600000 hours is
    // 2,160,000,000 seconds, above 2^31-1; in the seventh, the start -2147483600 - 400 falls below
    // -2^31.
    const std::optional<std::string> casi[] = {
        std::nullopt,                                // train file missing
        descrizione({"sabbia, abc"}),                // not a number
        descrizione({"sabbia, 40000"}),              // beyond 16 bits
        "[generale]\r\nsegnale, 1400, 1, 2\r\n",     // reading past the end
        descrizione({stazione(5000, 300, 400, 0)}),  // type code beyond 8 bits
        descrizione({"stazione, 5000, 11, 400, 0,0,0, 0,0,0, 0,0,0, 0, 600000,0,0, X"}),
        descrizione({"stazione, -2147483600, 11, 800, 0,0,0, 0,0,0, 0,0,0, 0, 0,0,0, X"}),
        descrizione({"velocita, 0, 1280"}),  // fails in the end step
        descrizione({"segnale, 1400, 1, 2, 3, 1, 300000000, 0, 0, 0, 0, 0"}),
    };
    for (const auto& testo : casi) {
        Form1 f = linea_120_km();
        // The sentinel must survive, since code 25 records no position.
        f.posizione_errore = kSenzaPosizione;
        DescrizioniInMemoria d;
        // A line text present beforehand shows that a failed train read deletes the line file too.
        d.testo_linea = "ancora qui";
        d.testo_treno = testo;
        memorizza_treno(f, d, 25);
        const std::string caso = testo.value_or("(mancante)");
        EXPECT_EQ(numero(f.codice_errore), 25) << caso;
        EXPECT_EQ(f.posizione_errore, kSenzaPosizione) << caso;
        EXPECT_FALSE(d.testo_linea.has_value()) << caso;
        EXPECT_FALSE(d.testo_treno.has_value()) << caso;
    }
}

}  // namespace
}  // namespace brunavia
