#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "io/sistema.h"
#include "tests/aiuti.h"
#include "tool/comandi.h"
#include "tool/compilati/decodifica.h"

namespace brunavia::strumento {
namespace {

namespace fs = std::filesystem;

struct Esito {
    int stato = -1;
    std::string uscita;
    std::string errori;
};

Esito esegui(const std::vector<std::string>& argomenti) {
    std::ostringstream u, e;
    const int stato = esegui_strumento(argomenti, u, e);
    return {stato, u.str(), e.str()};
}

// A path from UTF-8 text, as the tool reads its arguments (a narrow literal would be read in
// the ANSI code page on Windows).
fs::path u8(std::string_view testo_utf8) {
    return percorso_utf8(testo_utf8);
}

// A path's text as an author types it: UTF-8 on every system.
std::string testo(const fs::path& p) {
    return utf8_di(p);
}

// Accented folder and scenario names all the way: compile -> dump -> plot -> decompile ->
// compile gives the first compile's bytes, each command reads the names the one before wrote,
// and the messages print the paths as they were typed.
TEST(StrumentoPercorsi, NomiAccentatiInCartelleAccentateTornanoAgliStessiByte) {
    prova::CartellaTemporanea radice;
    const fs::path testi = radice / u8("Progetto V\u00E0lle/testi Citt\u00E0");
    const fs::path compilati = radice / u8("Nicol\u00F2/\u65E5\u672C");
    const fs::path ridati = radice / u8("Progetto V\u00E0lle/ridati \u65E5\u672C");
    const fs::path ricompilati = radice / u8("Nicol\u00F2/ancora");
    fs::create_directories(testi);
    prova::scrivi_descrizioni(testi, "V\u00E0lle", "12");
    const fs::path linea = testi / u8("V\u00E0lle_linea.txt");
    const fs::path treno = testi / u8("V\u00E0lle_12-.txt");

    Esito e = esegui({"compile", testo(linea), testo(treno), "-o", testo(compilati), "--scenario",
                      "V\u00E0lle", "--train", "12"});
    ASSERT_EQ(e.stato, 0) << e.errori;
    const std::vector<std::string> file = {"V\u00E0lle_linea.dat", "V\u00E0lle_12.sim",
                                           "V\u00E0lle_12.dat"};
    for (const auto& f : file) ASSERT_TRUE(fs::exists(compilati / u8(f))) << f;
    EXPECT_EQ(decodifica_tabella(prova::leggi_byte(compilati / u8(file[1])))[85].testo,
              "V\xE0lle");  // Windows-1252 in the table

    e = esegui({"dump", testo(compilati / u8(file[1]))});
    ASSERT_EQ(e.stato, 0) << e.errori;
    EXPECT_NE(e.uscita.find("\"V\u00E0lle\""), std::string::npos) << e.uscita;

    // The names come from the folder's one .sim file, then from the options.
    const fs::path svg = radice / u8("disegni Citt\u00E0/v\u00E0lle.svg");
    e = esegui({"plot", testo(compilati), "-o", testo(svg)});
    ASSERT_EQ(e.stato, 0) << e.errori;
    EXPECT_TRUE(fs::exists(svg));
    e = esegui(
        {"plot", testo(compilati), "-o", testo(svg), "--scenario", "V\u00E0lle", "--train", "12"});
    ASSERT_EQ(e.stato, 0) << e.errori;

    e = esegui({"decompile", testo(compilati), "-o", testo(ridati), "--scenario", "V\u00E0lle",
                "--train", "12"});
    ASSERT_EQ(e.stato, 0) << e.errori;
    const fs::path linea_ridata = ridati / u8("V\u00E0lle_linea.txt");
    const fs::path treno_ridato = ridati / u8("V\u00E0lle_12-.txt");
    EXPECT_EQ(e.uscita, testo(linea_ridata) + "\n" + testo(treno_ridato) + "\n");

    // The names come from the descriptions' file names this time.
    e = esegui({"compile", testo(linea_ridata), testo(treno_ridato), "-o", testo(ricompilati)});
    ASSERT_EQ(e.stato, 0) << e.errori;
    for (const auto& f : file) {
        EXPECT_EQ(prova::leggi_byte(ricompilati / u8(f)), prova::leggi_byte(compilati / u8(f)))
            << f;
    }

    // A file that is missing is named by its whole path, as typed.
    const fs::path assente = radice / u8("Nicol\u00F2/assente/V\u00E0lle_12.sim");
    e = esegui({"dump", testo(assente)});
    EXPECT_EQ(e.stato, 1);
    EXPECT_NE(e.errori.find(testo(assente)), std::string::npos) << e.errori;
}

// A scenario name must be able to name files on Windows too, so that a scenario made on Linux
// can be copied there: any other is refused before anything is read or written.
TEST(StrumentoPercorsi, NomiCheWindowsNonAccettaRifiutati) {
    prova::CartellaTemporanea descrizioni, lavoro;
    prova::scrivi_descrizioni(descrizioni.percorso());
    const std::string linea = testo(descrizioni / "Brunavia_linea.txt");
    const std::string treno = testo(descrizioni / "Brunavia_706-.txt");
    struct Caso {
        std::string nome;
        std::string motivo;  // a part of the message
    };
    // ("/", "\\", ".." and an empty name are among the compile's own tests.)
    const Caso rifiutati[] = {
        {"a?b", "\"?\""},
        {"a*b", "\"*\""},
        {"a\"b", "\"\"\""},
        {"a|b", "\"|\""},
        {"a:b", "\":\""},
        {"a<b", "\"<\""},
        {"a>b", "\">\""},
        {"a\tb", "controllo"},
        {"a\x1f", "controllo"},
        {"Valle.", "punto"},
        {".", "punto"},
        {"Valle ", "spazio"},
        {"PRN ", "spazio"},
        {"CON", "dispositiv"},
        {"nul", "dispositiv"},
        {"Com1", "dispositiv"},
        {"lpt9.txt", "dispositiv"},
        {"Aux.x.y", "dispositiv"},
    };
    for (const auto& c : rifiutati) {
        for (const std::string comando : {"compile", "decompile"}) {
            const fs::path uscita = lavoro / ("uscita_" + comando);
            const std::vector<std::string> riga =
                comando == "compile"
                    ? std::vector<std::string>{"compile",     linea,        treno, "-o",
                                               testo(uscita), "--scenario", c.nome}
                    : std::vector<std::string>{"decompile",  testo(lavoro.percorso()),
                                               "-o",         testo(uscita),
                                               "--scenario", c.nome};
            const Esito e = esegui(riga);
            EXPECT_EQ(e.stato, 64) << comando << " [" << c.nome << "]";
            EXPECT_NE(e.errori.find(c.motivo), std::string::npos)
                << comando << " [" << c.nome << "]: " << e.errori;
            EXPECT_FALSE(fs::exists(uscita)) << comando << " [" << c.nome << "]";
        }
    }
    // Names that only look like those above are fine.
    for (const std::string nome : {"CONSOLE", "Nul_valle", "C\u00E0 d'Oro", "a.b"}) {
        const Esito e =
            esegui({"compile", linea, treno, "-o", testo(lavoro / "buoni"), "--scenario", nome});
        EXPECT_EQ(e.stato, 0) << nome << ": " << e.errori;
    }
}

// "/?" asks for help, as on Windows, for the tool and for each command.
TEST(StrumentoPercorsi, BarraPuntoInterrogativoComeHelp) {
    for (const std::vector<std::string>& chiesta :
         {std::vector<std::string>{"/?"}, std::vector<std::string>{"plot", "/?"},
          std::vector<std::string>{"compile", "a", "/?"}}) {
        std::vector<std::string> help = chiesta;
        help.back() = "--help";
        const Esito e = esegui(chiesta);
        EXPECT_EQ(e.stato, 0) << chiesta.front() << e.errori;
        EXPECT_EQ(e.uscita, esegui(help).uscita) << chiesta.front();
        EXPECT_NE(e.uscita.find("uso: brunavia-tool"), std::string::npos);
    }
}

// A quoted path that ends in a backslash, "..\nuovo 3\", comes from Windows' C run-time with a
// quote at the end, and whatever followed it on the line glued on: the message says so and
// shows the line to type instead, and nothing is written.
TEST(StrumentoPercorsi, VirgolettaFinaleSpiegataConLaCorrezione) {
    prova::CartellaTemporanea lavoro;
    struct Caso {
        std::vector<std::string> argomenti;
        std::string correzione;
    };
    const std::string dentro = testo(lavoro / "nuovo 3");
    const Caso casi[] = {
        {{"decompile", testo(lavoro.percorso()), "-o", dentro + "\\\""}, "\"" + dentro + "\""},
        {{"plot", "..\\nuovo scenario\" -o x.svg"}, "\"..\\nuovo scenario\""},
        {{"compile", "a.txt\"", "b.txt"}, "\"a.txt\""},
        {{"dump", "C:\\Scenari\\V\u00E0lle\\\""}, "\"C:\\Scenari\\V\u00E0lle\""},
    };
    for (const auto& c : casi) {
        const Esito e = esegui(c.argomenti);
        const std::string& comando = c.argomenti.front();
        EXPECT_EQ(e.stato, 64) << comando;
        EXPECT_NE(e.errori.find("virgolett"), std::string::npos) << comando << ": " << e.errori;
        EXPECT_NE(e.errori.find(c.correzione), std::string::npos) << comando << ": " << e.errori;
        EXPECT_EQ(e.errori.find("manca"), std::string::npos) << comando << ": " << e.errori;
    }
    EXPECT_FALSE(fs::exists(lavoro / "nuovo 3"));
}

}  // namespace
}  // namespace brunavia::strumento
