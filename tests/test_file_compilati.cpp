/*
 * Tests the byte layouts of the three compiled files, the stamps written into a model, and the
 * writing of those files to disk. serializza_celle, serializza_tabella and serializza_tracciato
 * are checked byte by byte on hand-filled models. timbra_modello is checked for its fixed values
 * and for refusing slots that already hold something. scrivi_file_compilati and memorizza_percorso
 * are checked for whole replacement, for keeping old files when something fails, and for leaving
 * no temporary file. The little-endian readers pick single fields out of the produced bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "compiler/errori.h"
#include "compiler/file_compilati.h"
#include "compiler/lettore_linea.h"
#include "compiler/memorizza.h"
#include "io/file_atomico.h"
#include "tests/aiuti.h"

namespace brunavia {
namespace {

// Each int becomes one char, so values above 127, such as 0xF1, end up as that raw byte.
std::string byte(std::initializer_list<int> valori) {
    std::string s;
    for (const int v : valori) s.push_back(static_cast<char>(v));
    return s;
}

// Little-endian readers over a compiled file.
std::uint16_t u16_a(const std::string& b, std::size_t i) {
    // Low byte first, so the bytes 34 12 give 0x1234; there is no bounds check, so i + 1 must lie
    // inside the string.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[i]) |
                                      static_cast<unsigned char>(b[i + 1]) << 8);
}
// Four bytes are combined low first and then read as signed, so FF FF FF FF gives -1.
std::int32_t i32_a(const std::string& b, std::size_t i) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[i + k])) << (8 * k);
    return static_cast<std::int32_t>(v);
}

// ---- layouts ----

TEST(FileCompilati, CellaDi15Byte) {
    Form1 f;
    // Cells 0 and 1 stay default and must serialize to 30 zero bytes, so a default cell is all
    // zero.
    f.celle.resize(3);
    cella& c = f.celle[2];
    c.tipo_cella = 14;
    c.dato0 = 0x1234;
    c.dato1 = -2;
    c.dato2 = 0x0102;
    c.dato3 = 32767;
    c.attributo1 = 0xA1;
    c.attributo2 = 0xA2;
    c.attributo3 = 0xA3;
    c.attributo4 = 0xA4;
    c.attributo5 = 0xA5;
    c.attributo6 = 0xA6;
    const std::string b = serializza_celle(f);
    // 3 cells of 15 bytes each.
    ASSERT_EQ(b.size(), 45u);
    EXPECT_EQ(b.substr(0, 30), std::string(30, '\0'));
    // Layout: the type byte, four 16-bit little-endian fields (dato1 = -2 gives FE FF, dato3 =
    // 32767 gives FF 7F), then the six attribute bytes: 1 + 8 + 6 = 15.
    EXPECT_EQ(b.substr(30), byte({0x0E, 0x34, 0x12, 0xFE, 0xFF, 0x02, 0x01, 0xFF, 0x7F, 0xA1, 0xA2,
                                  0xA3, 0xA4, 0xA5, 0xA6}));
}

TEST(FileCompilati, TabellaDi87Righe) {
    Form1 f;
    // Row 0 has every field set, so its bytes show the whole row layout.
    voce& v = f.tabella[0];
    v.segno = 0xF1;
    v.valore1 = 0x01020304;
    v.valore2 = -1;
    v.valore3 = 240800;
    v.segno2 = 0xF2;
    v.testo = "(F\xe0)";
    v.numero1 = 0x0A0B;
    v.numero2 = -32768;
    v.numero3 = 1;
    v.numero4 = 2;
    v.numero5 = 3;
    v.opzione1 = 4;
    v.opzione2 = 5;
    v.opzione3 = 6;
    v.opzione4 = 7;
    v.codice = 35439;
    f.tabella[85].testo = "Brunavia";
    f.tabella[86].testo = "706";
    const std::string b = serializza_tabella(f);
    // 87 rows of 34 fixed bytes, plus the bytes of each text: 4 for row 0, 8 for "Brunavia", 3 for
    // "706".
    ASSERT_EQ(b.size(), 87u * 34 + 4 + 8 + 3);
    // segno, then valore1 to valore3 as 32-bit LE (240800 = 0x0003ACA0 gives A0 AC 03 00), segno2,
    // a 16-bit text length, the text, numero1 to numero5 as 16-bit (-32768 gives 00 80), opzione1
    // to opzione4 as bytes, and codice as 32-bit (35439 = 0x8A6F); that is 34 + 4 = 38 bytes.
    EXPECT_EQ(b.substr(0, 38),
              byte({0xF1, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xA0, 0xAC, 0x03, 0x00,
                    0xF2, 0x04, 0x00, '(',  'F',  0xE0, ')',  0x0B, 0x0A, 0x00, 0x80, 0x01, 0x00,
                    0x02, 0x00, 0x03, 0x00, 0x04, 0x05, 0x06, 0x07, 0x6F, 0x8A, 0x00, 0x00}));
    // Row 1 has no text: its length is written as 00 00.
    EXPECT_EQ(b.substr(38, 34), std::string(34, '\0'));
    // Row 85 starts after rows 0 .. 84.
    const std::size_t r85 = 38 + 84 * 34;
    // A row's text length sits at offset 14 and its text at offset 16; row 86 starts 34 + 8 bytes
    // after row 85 because of row 85's text.
    EXPECT_EQ(u16_a(b, r85 + 14), 8);
    EXPECT_EQ(b.substr(r85 + 16, 8), "Brunavia");
    EXPECT_EQ(u16_a(b, r85 + 34 + 8 + 14), 3);
    EXPECT_EQ(b.substr(r85 + 34 + 8 + 16, 3), "706");
}

TEST(FileCompilati, TracciatoPerColonne) {
    Tracciato t;
    t.dimensiona(4);
    // Each column lists the points in order as a 16-bit tag followed by a value: tag 2 with a
    // 16-bit integer, tag 5 with an 8-byte binary64 (1.5 is 3FF8000000000000), tag 0 with no
    // value; so 4 + 4 + 10 + 2 + 2 = 22 bytes.
    t.x = {0, 0, 1.5, 0, 0};
    t.y = {0, 1, -2.25, 0, 0};
    t.tipo = {Tracciato::intero16, Tracciato::intero16, Tracciato::reale64,
              Tracciato::non_impostato, Tracciato::non_impostato};
    const std::string colonna0 =
        byte({2, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0});
    const std::string colonna1 =
        byte({2, 0, 0, 0, 2, 0, 1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0x02, 0xC0, 0, 0, 0, 0});
    // The x column comes first, then the y column.
    EXPECT_EQ(serializza_tracciato(t), colonna0 + colonna1);
}

// ---- stamps and codes ----

Form1 modello_da_timbrare() {
    // 141 cells, so that cell 1 exists; rows 85 and 86 take the model's scenario name and train
    // number.
    Form1 f;
    f.celle.resize(141);
    f.tabella[85].testo = f.nome_scenario;
    f.tabella[86].testo = f.numero_treno;
    return f;
}

// On this model the stamp writes 610 and 5121, and the computed codes come out as 35439 and 2559.
TEST(Timbri, TimbriECodiciDiGara) {
    Form1 f = modello_da_timbrare();
    timbra_modello(f);
    EXPECT_EQ(f.tabella[85].numero1, 610);
    EXPECT_EQ(f.tabella[85].codice, 35439);
    EXPECT_EQ(f.celle[1].dato0, 5121);
    EXPECT_EQ(f.celle[1].dato1, 2559);
}

// Each case puts a nonzero value in one slot the stamp writes; a stamp or code slot that is
// already taken must stop the run with Terminazione, with 1250 for the stamps and 1251 for the
// codes.
TEST(Timbri, ValoriRiservatiGiaOccupati) {
    struct Caso {
        void (*occupa)(Form1&);
        const char* prompt;
        Errore numero;
    };
    const Caso casi[] = {
        {[](Form1& f) { f.tabella[85].numero1 = 1; }, " Errore n. 1250", Errore::timbro_occupato},
        {[](Form1& f) { f.celle[1].dato0 = -1; }, " Errore n. 1250", Errore::timbro_occupato},
        {[](Form1& f) { f.tabella[85].codice = 7; }, " Errore n. 1251",
         Errore::codici_gara_occupati},
        {[](Form1& f) { f.celle[1].dato1 = 7; }, " Errore n. 1251", Errore::codici_gara_occupati},
    };
    for (const auto& c : casi) {
        // A fresh model for each case, so that only one slot is occupied at a time.
        Form1 f = modello_da_timbrare();
        c.occupa(f);
        try {
            timbra_modello(f);
            // Reached only when timbra_modello returned without throwing.
            ADD_FAILURE() << "nessun errore per " << c.prompt;
        } catch (const Terminazione& t) {
            // The prompt and the number the report carries agree.
            EXPECT_STREQ(t.what(), c.prompt);
            EXPECT_EQ(t.numero(), c.numero) << c.prompt;
        }
    }
}

// ---- writing ----

class ScritturaFile : public testing::Test {
protected:
    prova::CartellaTemporanea cartella;
    // flag_linea is set so the line plan is written too; the plan has 7000 points, and one cell is
    // given type 6.
    Form1 f = [] {
        Form1 m = modello_da_timbrare();
        m.flag_linea = 1;
        m.tracciato.dimensiona(7000);
        m.celle[5].tipo_cella = 6;
        return m;
    }();
    std::filesystem::path piano() const { return cartella / "Brunavia_linea.dat"; }
    std::filesystem::path sim() const { return cartella / "Brunavia_706.sim"; }
    std::filesystem::path dat() const { return cartella / "Brunavia_706.dat"; }
};

TEST_F(ScritturaFile, TreFileSostituitiPerIntero) {
    // The old files are far larger than the new contents, so a write that did not replace each
    // file whole would leave an old tail.
    const std::string vecchio(5'000'000, 'v');
    for (const auto& p : {piano(), sim(), dat()}) prova::scrivi_byte(p, vecchio);
    scrivi_file_compilati(f, cartella.percorso());
    EXPECT_EQ(prova::leggi_byte(piano()), serializza_tracciato(f.tracciato));
    EXPECT_EQ(prova::leggi_byte(sim()), serializza_tabella(f));
    EXPECT_EQ(prova::leggi_byte(dat()), serializza_celle(f));
    // Exactly the three files: no temporary file remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cartella.percorso()),
                            std::filesystem::directory_iterator()),
              3);
}

TEST_F(ScritturaFile, SenzaFlagIlPianoVecchioResta) {
    // With flag_linea at 0 the plan is left alone, while the .dat is still written: 141 cells of
    // 15 bytes.
    f.flag_linea = 0;
    prova::scrivi_byte(piano(), "vecchio");
    scrivi_file_compilati(f, cartella.percorso());
    EXPECT_EQ(prova::leggi_byte(piano()), "vecchio");
    EXPECT_EQ(prova::leggi_byte(dat()).size(), 141u * 15);
}

// A write that fails leaves no partial or temporary file behind.
TEST_F(ScritturaFile, ScritturaFallitaSenzaFileParziali) {
    // A folder standing where the .dat goes makes its replacement fail; the folder survives, and
    // no entry other than the three names appears.
    std::filesystem::create_directory(dat());
    EXPECT_THROW(scrivi_file_compilati(f, cartella.percorso()), ErroreFile);
    EXPECT_TRUE(std::filesystem::is_directory(dat()));
    for (const auto& voce : std::filesystem::directory_iterator(cartella.percorso())) {
        const auto nome = voce.path().filename().string();
        EXPECT_TRUE(nome == "Brunavia_linea.dat" || nome == "Brunavia_706.sim" ||
                    nome == "Brunavia_706.dat")
            << nome;
    }
}

// A content that fails while it streams (a text too long for its 16-bit length, met after
// the plan was written) leaves the old files and no temporary file.
TEST_F(ScritturaFile, ContenutoCheFallisceAMetaSenzaFileParziali) {
    for (const auto& p : {piano(), sim(), dat()}) prova::scrivi_byte(p, "vecchio");
    // 70000 bytes do not fit the 16-bit text length, which tops out at 65535, so serialization
    // throws part way through, and all three files keep their old content.
    f.tabella[40].testo.assign(70'000, 'x');
    EXPECT_THROW(scrivi_file_compilati(f, cartella.percorso()), std::length_error);
    for (const auto& p : {piano(), sim(), dat()}) EXPECT_EQ(prova::leggi_byte(p), "vecchio");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cartella.percorso()),
                            std::filesystem::directory_iterator()),
              3);
}

// When the cells were never sized nothing is written and old copies stay.
TEST(MemorizzaPercorso, SenzaCelleNessunFileCompilato) {
    // Each case pairs a line description (or none) with the error number the read must end on.
    struct Caso {
        const char* linea;  // nullptr: no line file
        std::int32_t errore;
    };
    const Caso casi[] = {
        {nullptr, 101},
        {"[curve]\r\n", 102},
        {"[generale]\r\nlunghezza percorso, 1000001\r\n[fine]\r\n", 1},
        {"[generale]\r\nripetizione segnali 4 codici, 10, 0\r\nlunghezza percorso, "
         "1000\r\n[fine]\r\n",
         3},
        {"[generale]\r\nsfondo uno, x\r\nlunghezza percorso, 1000\r\n[fine]\r\n", 25},
    };
    for (const auto& c : casi) {
        prova::CartellaTemporanea cartella;
        Form1 f;
        f.cartella = cartella.percorso();
        for (const char* nome : {"Brunavia_linea.dat", "Brunavia_706.sim", "Brunavia_706.dat"}) {
            prova::scrivi_byte(cartella / nome, "vecchio");
        }
        prova::scrivi_byte(cartella / "Brunavia_706-.txt", "[generale]\r\n");
        if (c.linea != nullptr) prova::scrivi_byte(cartella / "Brunavia_linea.txt", c.linea);
        std::int32_t j = 1;
        // j starts at 1 and is passed by reference.
        memorizza_percorso(f, j);
        SCOPED_TRACE(c.errore);
        EXPECT_EQ(numero(f.codice_errore), c.errore);
        for (const char* nome : {"Brunavia_linea.dat", "Brunavia_706.sim", "Brunavia_706.dat"}) {
            EXPECT_EQ(prova::leggi_byte(cartella / nome), "vecchio") << nome;
        }
        // In every case the line description is gone afterwards.
        EXPECT_FALSE(std::filesystem::exists(cartella / "Brunavia_linea.txt"));
        // Only a read failure removes the train description too.
        EXPECT_EQ(std::filesystem::exists(cartella / "Brunavia_706-.txt"), c.errore != 25);
    }
}

// The line half end to end on a 120 km line: read, stamp and write; the sizes follow the layouts.
TEST(MemorizzaPercorso, LineaDa120KmSuDisco) {
    const std::string linea =
        "[generale]\r\nlunghezza percorso,    120000\r\n"
        "progressiva chilometrica uno,    0,    240700,    1\r\n"
        "progressiva chilometrica due,    115050,    10700,    0\r\n"
        "progressiva chilometrica tre,    0,    0,    0\r\n"
        "sfondo uno,    1\r\nsfondo due,    119250\r\nsfondo tre,    54650\r\n"
        "ripetizione segnali 4 codici,    0    ,0\r\n[curve]\r\n"
        "curvad5,  0,  150\r\ncurvas5,  500,  150\r\ncurvad1,  15650,  1000\r\n"
        "curvad4,  121000,  800\r\n[pendenze]\r\npendenza,   0,    0\r\n"
        "pendenza,  500,   -5\r\npendenza,  121900,   0\r\n[montagne]\r\n"
        "montagna,   1650,  2300,  12\r\n[cartelli]\r\n"
        "indicatori_vmax,  750,  85,  90,  90,  0,  ,  ,  ,  0\r\n[indicazioni]\r\n"
        "cartello_indicatore,  10350,   (F)\r\n[fine]\r\n";
    prova::CartellaTemporanea cartella;
    Form1 f;
    f.flag_linea = 1;
    f.tabella[85].testo = f.nome_scenario;
    f.tabella[86].testo = f.numero_treno;
    StatoLinea stato;
    ASSERT_EQ(leggi_descrizione_linea(f, linea, stato), EsitoLinea::prosegui);
    ASSERT_EQ(numero(f.codice_errore), 0);
    timbra_modello(f);
    scrivi_file_compilati(f, cartella.percorso());

    const std::string dat = prova::leggi_byte(cartella / "Brunavia_706.dat");
    // 2541 cells of 15 bytes each.
    ASSERT_EQ(dat.size(), 2541u * 15);
    // Cell 1 starts at byte 15; dato0 is at +1 and dato1 at +3, carrying the two stamp values.
    EXPECT_EQ(u16_a(dat, 15 + 1), 5121);
    EXPECT_EQ(u16_a(dat, 15 + 3), 2559);
    // Byte 0 of cell 16 is its type; offset 13 of cell 100 is attributo5.
    EXPECT_EQ(static_cast<unsigned char>(dat[16 * 15]), 6);
    EXPECT_EQ(static_cast<unsigned char>(dat[100 * 15 + 13]), 95);

    // Each column: points 0 and 1 as 16-bit integers, 2 .. 126998 as binary64, two unset.
    const std::string piano = prova::leggi_byte(cartella / "Brunavia_linea.dat");
    // Two intero16 points at 4 bytes, 126997 binary64 points at 10 bytes and two unset points at 2
    // bytes: 1269982 bytes per column.
    const std::size_t colonna = 2 * 4 + 126997 * 10 + 2 * 2;
    ASSERT_EQ(piano.size(), 2 * colonna);
    for (const std::size_t inizio : {std::size_t{0}, colonna}) {
        EXPECT_EQ(u16_a(piano, inizio), 2);
        EXPECT_EQ(u16_a(piano, inizio + 4), 2);
        EXPECT_EQ(u16_a(piano, inizio + 8), 5);
        // The last two points of each column carry only the tag 0.
        EXPECT_EQ(u16_a(piano, inizio + colonna - 4), 0);
        EXPECT_EQ(u16_a(piano, inizio + colonna - 2), 0);
    }
    // In the y column, point 1's value follows its tag at +4, that is at +6.
    EXPECT_EQ(u16_a(piano, colonna + 6), 1);  // y of point 1

    const std::string sim = prova::leggi_byte(cartella / "Brunavia_706.sim");
    // The three extra text bytes belong to "(F)" in row 80, then come the 8 of "Brunavia" and the
    // 3 of "706".
    ASSERT_EQ(sim.size(), 87u * 34 + 3 + 8 + 3);
    // Row 85 starts after 85 fixed rows plus row 80's three text bytes.
    const std::size_t r85 = 85 * 34 + 3;  // row 80 holds "(F)"
    // valore1 is at +1, the text at +16, numero1 right after the 8-byte text at +24, and codice at
    // +38.
    EXPECT_EQ(i32_a(sim, r85 + 1), 1);
    EXPECT_EQ(sim.substr(r85 + 16, 8), "Brunavia");
    EXPECT_EQ(u16_a(sim, r85 + 24), 610);
    EXPECT_EQ(i32_a(sim, r85 + 38), 35439);
}

}  // namespace
}  // namespace brunavia
