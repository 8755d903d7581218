// The encodings a description may be saved in: what the tool reads, what it says, and what it
// refuses, in check, compile and the language server alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "io/codifica_testo.h"
#include "io/cp1252.h"
#include "tests/aiuti.h"
#include "tests/aiuti_strumento.h"
#include "tool/check/verifica.h"
#include "tool/compile/compilazione.h"
#include "tool/lsp/server.h"
#include "tool/lsp/trasporto.h"

namespace brunavia {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Tipo = ErroreCodifica::Tipo;

// ---- the decoder ----

struct CasoCodifica {
    const char* nome;
    // Raw bytes of the description as they would be read from disk, BOM included.
    std::string byte;
    // The encoding the decoder must report for these bytes.
    CodificaTesto codifica;
    std::string atteso;  // the Windows-1252 text, when it converts
};

// Builds the string from the literal's full length `n`, so embedded NUL bytes such as those in
// "C\0\xC0\0" are kept; a conversion from a plain `const char*` would stop at the first NUL.
std::string operator""_b(const char* s, std::size_t n) {
    return std::string(s, n);
}

// Every case converts without error. Bytes that are not valid UTF-8 (overlong form, encoded
// surrogate, truncated sequence, code point past U+10FFFF) are kept byte for byte as Windows-1252.
// Valid UTF-8 is converted: U+00C0 becomes 0xC0 and the euro sign U+20AC becomes 0x80. In the
// UTF-16 cases the unit 0x20AC, written "\xAC\x20" in LE and "\x20\xAC" in BE, likewise becomes
// 0x80, and every BOM is dropped.
TEST(Codifiche, OgniCodificaDiventaWindows1252) {
    const CasoCodifica casi[] = {
        {"solo ASCII", "[generale]\r\n", CodificaTesto::windows1252, "[generale]\r\n"},
        // Not UTF-8: taken as Windows-1252, byte by byte.
        {"Windows-1252", "C\xC0 \x80", CodificaTesto::windows1252, "C\xC0 \x80"},
        {"forma lunga", "\xC0\x80", CodificaTesto::windows1252, "\xC0\x80"},
        {"surrogato in UTF-8", "\xED\xA0\x80", CodificaTesto::windows1252, "\xED\xA0\x80"},
        {"UTF-8 troncato", "C\xC3", CodificaTesto::windows1252, "C\xC3"},
        {"oltre U+10FFFF", "\xF4\x90\x80\x80", CodificaTesto::windows1252, "\xF4\x90\x80\x80"},
        {"UTF-8", "C\xC3\x80 \xE2\x82\xAC", CodificaTesto::utf8, "C\xC0 \x80"},
        {"UTF-8 con BOM",
         "\xEF\xBB\xBF"
         "ab",
         CodificaTesto::utf8_bom, "ab"},
        {"UTF-16 LE",
         "\xFF\xFE"
         "C\0\xC0\0\xAC\x20"_b,
         CodificaTesto::utf16le, "C\xC0\x80"},
        {"UTF-16 BE",
         "\xFE\xFF"
         "\0C\0\xC0\x20\xAC"_b,
         CodificaTesto::utf16be, "C\xC0\x80"},
    };
    for (const CasoCodifica& c : casi) {
        // Returns the Windows-1252 bytes, the encoding detected and, when conversion fails, an
        // error.
        const TestoWindows1252 t = in_windows1252_da_file(c.byte);
        EXPECT_FALSE(t.errore) << c.nome;
        EXPECT_EQ(t.codifica, c.codifica) << c.nome;
        EXPECT_EQ(t.byte, c.atteso) << c.nome;
    }
}

struct CasoErrore {
    const char* nome;
    std::string byte;
    // Which of the decoder's failures is expected: no Windows-1252 byte, NUL, invalid UTF-8 or
    // invalid UTF-16.
    Tipo tipo;
    int riga, colonna;
    // The offending code point, or 0 where there is none, as for a NUL or an odd trailing byte.
    char32_t carattere;
};

TEST(Codifiche, LErroreHaIlSuoPosto) {
    const CasoErrore casi[] = {
        // Lines end at CR LF, a lone CR or a lone LF; columns count characters.
        {"senza byte in UTF-8", "a\r\nb\rc\n\xC3\xA0\xE2\x86\x92", Tipo::senza_byte, 4, 2, 0x2192},
        {"coppia di surrogati",
         "\xFF\xFE"
         "a\0\n\0\x3D\xD8\x00\xDE"_b,
         Tipo::senza_byte, 2, 1, 0x1F600},
        {"NUL senza BOM", "ab\r\n\r\n\0"_b, Tipo::nul, 3, 1, 0},
        {"UTF-16 senza BOM", "[\0g\0"_b, Tipo::nul, 1, 2, 0},
        {"NUL in UTF-16",
         "\xFE\xFF"
         "\0a\0\0"_b,
         Tipo::nul, 1, 2, 0},
        {"dopo il BOM di UTF-8",
         "\xEF\xBB\xBF"
         "a\xC0",
         Tipo::utf8_non_valido, 1, 2, 0xC0},
        {"byte dispari",
         "\xFF\xFE"
         "a\0b"_b,
         Tipo::utf16_non_valido, 1, 2, 0},
        {"surrogato basso da solo",
         "\xFF\xFE"
         "\x00\xDC"_b,
         Tipo::utf16_non_valido, 1, 1, 0xDC00},
        {"surrogato alto alla fine",
         "\xFE\xFF"
         "\0a\xD8\x00"_b,
         Tipo::utf16_non_valido, 1, 2, 0xD800},
    };
    for (const CasoErrore& c : casi) {
        const TestoWindows1252 t = in_windows1252_da_file(c.byte);
        // ASSERT rather than EXPECT, because the lines below dereference `t.errore`.
        ASSERT_TRUE(t.errore) << c.nome;
        EXPECT_EQ(t.errore->tipo, c.tipo) << c.nome;
        EXPECT_EQ(t.errore->riga, c.riga) << c.nome;
        EXPECT_EQ(t.errore->colonna, c.colonna) << c.nome;
        EXPECT_EQ(t.errore->carattere, c.carattere) << c.nome;
    }
}

// ---- the same description in every encoding ----

// UTF-8 text as UTF-16, with its BOM.
std::string utf16(std::string_view utf8, bool le) {
    // The BOM picks the byte order for every unit that follows.
    std::string r = le ? "\xFF\xFE" : "\xFE\xFF";
    // Appends one 16-bit unit: low byte first for LE, high byte first for BE.
    const auto unita = [&](char32_t u) {
        const char alto = static_cast<char>(u >> 8), basso = static_cast<char>(u & 0xFF);
        r += le ? std::string{basso, alto} : std::string{alto, basso};
    };
    for (std::size_t i = 0; i < utf8.size();) {
        // Decodes one UTF-8 character at `i`, giving its code point and its length in bytes.
        const Carattere c = carattere_utf8(utf8, i);
        // Code points above the BMP become a surrogate pair. For U+1F600 the offset 0xF600 gives
        // 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (c.codice >= 0x10000) {
            unita(0xD800 + ((c.codice - 0x10000) >> 10));
            unita(0xDC00 + ((c.codice - 0x10000) & 0x3FF));
        } else {
            unita(c.codice);
        }
        // Advances by the character's byte length, so multi-byte characters are consumed whole.
        i += c.lunghezza;
    }
    return r;
}

std::string senza_cr(std::string t) {
    // Removing every CR turns CR LF line ends into lone LF.
    std::erase(t, '\r');
    return t;
}

// Replaces the first occurrence only. A missing `vecchio` is recorded with EXPECT, since an ASSERT
// cannot return a value, and the text comes back unchanged.
std::string con(std::string testo, const std::string& vecchio, const std::string& nuovo) {
    const auto i = testo.find(vecchio);
    EXPECT_NE(i, std::string::npos) << vecchio;
    return i == std::string::npos ? testo : testo.replace(i, vecchio.size(), nuovo);
}

// The shipped train with an accented station name, Windows-1252 CR LF.
std::string treno_accentato() {
    // ROSTENA becomes "C" plus byte 0xC0, so the train has a non-ASCII byte that each encoding has
    // to carry.
    return con(prova::treno_spedito(), "ROSTENA", "C\xC0");
}

struct Salvataggio {
    const char* nome;
    // Turns the Windows-1252 text into the bytes of one way of saving it. The UTF-16 savings go
    // through UTF-8 first, because `utf16` reads UTF-8.
    std::string (*salva)(const std::string& cp1252);
    std::string nota;  // the encoding the note names, empty for none
};

const Salvataggio kSalvataggi[] = {
    {"Windows-1252", [](const std::string& t) { return t; }, ""},
    {"Windows-1252 LF", [](const std::string& t) { return senza_cr(t); }, ""},
    {"UTF-8", [](const std::string& t) { return da_cp1252(t); }, "UTF-8 senza BOM"},
    {"UTF-8 LF", [](const std::string& t) { return senza_cr(da_cp1252(t)); }, "UTF-8 senza BOM"},
    {"UTF-8 con BOM", [](const std::string& t) { return "\xEF\xBB\xBF" + da_cp1252(t); },
     "UTF-8 con BOM"},
    {"UTF-16 LE", [](const std::string& t) { return utf16(da_cp1252(t), true); },
     "UTF-16 LE con BOM"},
    {"UTF-16 BE", [](const std::string& t) { return utf16(da_cp1252(t), false); },
     "UTF-16 BE con BOM"},
};

struct Esito {
    int stato = -1;
    std::string uscita;
    std::string errori;
};

// Calls the compile command's function directly, with its output streams captured, instead of
// going through the command line.
Esito compila(const fs::path& linea, const fs::path& treno, const fs::path& cartella) {
    strumento::OpzioniCompila o;
    o.linea = linea;
    o.treno = treno;
    o.cartella = cartella;
    std::ostringstream uscita, errori;
    const int stato = strumento::compila_descrizioni(o, uscita, errori);
    return {stato, uscita.str(), errori.str()};
}

// Runs check the same way. Check writes diagnostics on the first stream and file errors on the
// second.
Esito check(const fs::path& linea, const fs::path& treno) {
    strumento::OpzioniVerifica o;
    o.linea = linea;
    o.treno = treno;
    std::ostringstream uscita, errori;
    const int stato = strumento::comando_check(o, uscita, errori);
    return {stato, uscita.str(), errori.str()};
}

// The three files a successful compile writes, compared byte for byte with the reference ones.
const std::vector<std::string> kCompilati = {"Brunavia_linea.dat", "Brunavia_706.sim",
                                             "Brunavia_706.dat"};

// Every encoding compiles to the bytes of the Windows-1252 file and is named in one note.
TEST(Codifiche, OgniSalvataggioCompilaGliStessiByte) {
    prova::CartellaTemporanea c;
    const fs::path riferimento = c / "riferimento";
    fs::create_directory(riferimento);
    prova::scrivi_byte(riferimento / "L.txt", prova::linea_spedita());
    prova::scrivi_byte(riferimento / "T.txt", treno_accentato());
    // The reference is the Windows-1252 CR LF pair, compiled into its own folder. Every other
    // saving must reproduce these bytes.
    const Esito atteso = compila(riferimento / "L.txt", riferimento / "T.txt", riferimento);
    ASSERT_EQ(atteso.stato, 0) << atteso.errori;

    for (const Salvataggio& s : kSalvataggi) {
        const fs::path cartella = c / s.nome;
        fs::create_directory(cartella);
        const fs::path linea = cartella / "L.txt", treno = cartella / "T.txt";
        prova::scrivi_byte(linea, s.salva(prova::linea_spedita()));
        prova::scrivi_byte(treno, s.salva(treno_accentato()));
        std::string note;
        for (const fs::path& p : {linea, treno}) {
            // The shipped line is ASCII: the same in UTF-8 without a BOM as in Windows-1252.
            const bool ascii = p == linea && s.nota == "UTF-8 senza BOM";
            // Windows-1252 savings have an empty `nota` and get no note. Each other file gets one
            // line, line file first, as in the order of the `for`.
            if (!s.nota.empty() && !ascii)
                note += "nota: " + p.string() + " letto come " + s.nota +
                        " e convertito in Windows-1252\n";
        }
        const Esito e = compila(linea, treno, cartella);
        EXPECT_EQ(e.stato, 0) << s.nome;
        EXPECT_EQ(e.errori, note) << s.nome;  // the note, and no warning of UTF-8 text
        for (const std::string& nome : kCompilati) {
            // Identical bytes show that the line ends and the encoding are fully normalised before
            // compiling.
            EXPECT_TRUE(prova::leggi_byte(cartella / nome) == prova::leggi_byte(riferimento / nome))
                << s.nome << ": " << nome;
        }
        const Esito v = check(linea, treno);
        EXPECT_EQ(v.stato, 0) << s.nome;
        // A clean check writes nothing on standard output, but it repeats compile's encoding notes
        // on standard error.
        EXPECT_EQ(v.uscita, "") << s.nome;
        EXPECT_EQ(v.errori, note) << s.nome;
    }
}

// ---- what cannot become Windows-1252 ----

struct CasoRifiutato {
    const char* nome;
    std::string byte;  // the train description
    std::string motivo;
};

// Line and column (from 1) of `pezzo` in an ASCII text with CR LF line ends.
std::pair<int, int> luogo_di(const std::string& testo, const std::string& pezzo) {
    const auto i = testo.find(pezzo);
    // When no newline comes before `i`, `rfind` returns npos and the +1 wraps it to 0: the first
    // line starts at the text's start.
    const auto inizio = testo.rfind('\n', i) + 1;
    // Line is the count of '\n' before the match, plus 1. Column is the byte offset from the line
    // start, plus 1. This is valid only for ASCII text, where bytes and characters coincide.
    return {
        static_cast<int>(std::count(testo.begin(), testo.begin() + static_cast<long>(i), '\n')) + 1,
        static_cast<int>(i - inizio) + 1};
}

// The message expected for U+2192 at the given place. The column counts characters, not bytes.
std::string motivo_freccia(int riga, int colonna) {
    return "il carattere U+2192 (\u2192) alla riga " + std::to_string(riga) + ", colonna " +
           std::to_string(colonna) +
           " non c'\u00E8 in Windows-1252, la codifica dei file compilati: sostituirlo con un "
           "carattere che ci sia";
}

std::vector<CasoRifiutato> casi_rifiutati() {
    // The arrow is put just before ROSTENA, so it takes the line and column ROSTENA has in the
    // Windows-1252 original, computed on the next line.
    const std::string freccia = con(da_cp1252(prova::treno_spedito()), "ROSTENA", "\u2192ROSTENA");
    const auto [riga, colonna] = luogo_di(prova::treno_spedito(), "ROSTENA");
    const std::string kFreccia = motivo_freccia(riga, colonna);
    return {
        {"UTF-8", freccia, kFreccia},
        {"UTF-16 LE", utf16(freccia, true), kFreccia},
        {"UTF-16 senza BOM", utf16(freccia, true).substr(2),
         "non \u00E8 un file di testo (byte 0x00 alla riga 1): una descrizione va salvata in "
         "Windows-1252 o in UTF-8"},
        {"UTF-8 con BOM non valido", "\xEF\xBB\xBF[generale]\r\n\xC0",
         "byte 0xC0 alla riga 2, colonna 1: il file comincia con il segno di UTF-8 (BOM) ma "
         "non \u00E8 UTF-8 valido; salvarlo di nuovo in UTF-8 o in Windows-1252"},
        {"UTF-16 troncato", utf16("[generale]\r\n", false) + "x",
         "testo UTF-16 non valido alla riga 2, colonna 1 (met\u00E0 di una coppia di surrogati, "
         "o un byte dispari alla fine del file); salvarlo di nuovo in UTF-16 o in UTF-8"},
    };
}

// The file is refused in one line, with its place, by check and by compile; nothing is written.
TEST(Codifiche, CheckECompileRifiutanoIlTestoNonConvertibile) {
    for (const CasoRifiutato& caso : casi_rifiutati()) {
        prova::CartellaTemporanea c;
        const fs::path linea = c / "L.txt", treno = c / "T.txt";
        prova::scrivi_byte(linea, prova::linea_spedita());
        prova::scrivi_byte(treno, caso.byte);
        // Both commands must print exactly this single line on standard error.
        const std::string riga = "Errore sul file " + treno.string() + ": " + caso.motivo + "\n";
        const Esito v = check(linea, treno);
        EXPECT_EQ(v.stato, 1) << caso.nome;
        EXPECT_EQ(v.uscita, "") << caso.nome;
        EXPECT_EQ(v.errori, riga) << caso.nome;
        const Esito e = compila(linea, treno, c / "compilati");
        EXPECT_EQ(e.stato, 1) << caso.nome;
        EXPECT_EQ(e.errori, riga) << caso.nome;
        // The refusal comes before anything is written: not even the output folder is created.
        EXPECT_FALSE(fs::exists(c / "compilati")) << caso.nome;
    }
}

// ---- the language server ----

std::string incornicia(const Json& j) {
    // LSP base framing: a Content-Length header counting the body's bytes, a blank line, then the
    // JSON body.
    const std::string corpo = j.dump();
    return "Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n" + corpo;
}

// A session that initialises (UTF-8 columns when asked), opens the documents and ends: the
// diagnostics last published for each.
std::map<std::string, Json> diagnostiche(
    const std::vector<std::pair<std::string, std::string>>& doc, bool utf8 = false) {
    Json cap = Json::object();
    // Asks the server for UTF-8 positions. Without it, columns are reported in UTF-16 units.
    if (utf8) cap["general"]["positionEncodings"] = Json::array({"utf-8"});
    std::string in = incornicia({{"jsonrpc", "2.0"},
                                 {"id", 1},
                                 {"method", "initialize"},
                                 {"params", {{"capabilities", cap}}}});
    // Each document is sent in full, as opened text, so the server reads it from the message
    // rather than from disk.
    for (const auto& [uri, testo] : doc) {
        in += incornicia(
            {{"jsonrpc", "2.0"},
             {"method", "textDocument/didOpen"},
             {"params",
              {{"textDocument",
                {{"uri", uri}, {"languageId", "text"}, {"version", 1}, {"text", testo}}}}}});
    }
    in += incornicia({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}});
    in += incornicia({{"jsonrpc", "2.0"}, {"method", "exit"}});
    std::istringstream ingresso(in);
    std::ostringstream uscita;
    strumento::lsp::esegui_server(ingresso, uscita, false);
    std::istringstream letti(uscita.str());
    std::string corpo;
    std::map<std::string, Json> r;
    // Reads back every framed reply until no whole message is left.
    while (strumento::lsp::leggi_messaggio(letti, corpo) == strumento::lsp::Lettura::messaggio) {
        const Json m = Json::parse(corpo);
        // Replies to requests are skipped. A later publish for the same URI overwrites an earlier
        // one, so the map keeps the last diagnostics.
        if (m.value("method", "") == "textDocument/publishDiagnostics")
            r[m["params"]["uri"]] = m["params"]["diagnostics"];
    }
    return r;
}

class CodificheLsp : public ::testing::Test {
protected:
    prova::CartellaTemporanea cartella;
    // A URI inside the fixture's temporary folder, which is removed with the fixture.
    std::string uri(const std::string& nome) { return "file://" + (cartella / nome).string(); }
};

// A character with no Windows-1252 byte gets check's message at its place, in UTF-16 units or
// UTF-8 bytes; an accented letter before it counts as one character.
TEST_F(CodificheLsp, IlCarattereSenzaByteComeInCheck) {
    const std::string treno =
        con(da_cp1252(prova::treno_spedito()), "ROSTENA", "C\u00C0 \u2192ROSTENA");
    prova::scrivi_byte(cartella / "Prova_linea.txt", prova::linea_spedita());
    prova::scrivi_byte(cartella / "T.txt", treno);
    const Esito v = check(cartella / "Prova_linea.txt", cartella / "T.txt");
    ASSERT_EQ(v.stato, 1);
    const std::string prefisso = "Errore sul file " + (cartella / "T.txt").string() + ": ";
    ASSERT_EQ(v.errori.rfind(prefisso, 0), 0u) << v.errori;
    // Keeps only the reason: the prefix and the trailing newline are removed.
    const std::string motivo =
        v.errori.substr(prefisso.size(), v.errori.size() - prefisso.size() - 1);
    const auto [riga, colonna] = luogo_di(prova::treno_spedito(), "ROSTENA");
    EXPECT_EQ(motivo, motivo_freccia(riga, colonna + 3));

    // The train is opened as Prova_706-.txt, though on disk it is T.txt, so that it pairs by name
    // with Prova_linea.txt.
    const std::string ut = uri("Prova_706-.txt"), ul = uri("Prova_linea.txt");
    for (const bool utf8 : {false, true}) {
        auto d = diagnostiche({{ut, treno}, {ul, da_cp1252(prova::linea_spedita())}}, utf8);
        ASSERT_EQ(d[ut].size(), 1u) << d[ut].dump(1);
        const Json& errore = d[ut][0];
        EXPECT_EQ(errore["severity"], 1);
        EXPECT_EQ(errore["message"], motivo);
        // From 0, after "C\u00C0 ": its accented letter is one more byte in UTF-8.
        const int da = colonna - 1 + (utf8 ? 4 : 3);
        EXPECT_EQ(errore["range"]["start"]["line"], riga - 1);
        EXPECT_EQ(errore["range"]["start"]["character"], da) << utf8;
        // U+2192 is one UTF-16 unit but three UTF-8 bytes.
        EXPECT_EQ(errore["range"]["end"]["character"], da + (utf8 ? 3 : 1)) << utf8;
        // The partner is not checked either: it says why.
        ASSERT_EQ(d[ul].size(), 1u) << d[ul].dump(1);
        // Severity 3 is an informational diagnostic, not an error.
        EXPECT_EQ(d[ul][0]["severity"], 3);
        EXPECT_EQ(d[ul][0]["message"],
                  "non controllata: Errore sul file Prova_706-.txt: " + motivo);
    }
}

// A partner on disk is read in any encoding: saved as UTF-16 it gives the diagnostics of the
// Windows-1252 file; one that does not convert is named.
TEST_F(CodificheLsp, IlPartnerSulDiscoInOgniCodifica) {
    const std::string ul = uri("Prova_linea.txt");
    const std::string linea = da_cp1252(prova::linea_spedita());
    const fs::path treno = cartella / "Prova_706-.txt";
    // A speed of 83 km/h gives a warning in the train, and the line is checked with it.
    const std::string con_avviso =
        con(treno_accentato(), "velocita,       0,    60", "velocita,       0,    83");
    prova::scrivi_byte(treno, con_avviso);
    // Only the line is opened. Its partner train is read from disk, here in Windows-1252.
    const Json atteso = diagnostiche({{ul, linea}})[ul];
    prova::scrivi_byte(treno, utf16(da_cp1252(con_avviso), true));
    // The same train saved as UTF-16 LE must give exactly the same diagnostics for the line.
    EXPECT_EQ(diagnostiche({{ul, linea}})[ul], atteso);

    prova::scrivi_byte(treno, "\xFF\xFE[\0"_b + std::string("\x92\x21", 2));
    const Json d = diagnostiche({{ul, linea}})[ul];
    ASSERT_EQ(d.size(), 1u) << d.dump(1);
    EXPECT_EQ(d[0]["message"],
              "non controllata: Errore sul file Prova_706-.txt: il carattere U+2192 (\u2192) alla "
              "riga 1, colonna 2 non c'\u00E8 in Windows-1252, la codifica dei file compilati: "
              "sostituirlo con un carattere che ci sia");
}

}  // namespace
}  // namespace brunavia
