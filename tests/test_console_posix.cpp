#include <gtest/gtest.h>

#include <string>

#include "tests/aiuti.h"
#include "tool/check/verifica.h"

namespace brunavia {
namespace {

// `check` that finds nothing says so in one line to someone at a terminal; sent to a pipe its
// output stays empty, as scripts expect. script(1) gives the tool a pseudo-terminal and copies
// what it shows there (with the terminal's CR LF).
TEST(Console, CheckSenzaNullaLoDiceSoloAUnTerminale) {
    prova::CartellaTemporanea cartella;
    prova::scrivi_descrizioni(cartella.percorso());
    const std::vector<std::string> check = {"check", "Brunavia_linea.txt", "Brunavia_706-.txt"};
    const auto tubo = prova::esegui(BRUNAVIA_TOOL_EXE, check, cartella.percorso());
    EXPECT_EQ(tubo.stato, 0);
    EXPECT_EQ(tubo.uscita, "");

    std::string riga = "'" BRUNAVIA_TOOL_EXE "'";
    for (const auto& a : check) riga += " " + a;
    const auto terminale =
        prova::esegui("/usr/bin/script", {"-qec", riga, "/dev/null"}, cartella.percorso());
    EXPECT_EQ(terminale.stato, 0);
    EXPECT_EQ(terminale.uscita, std::string(strumento::kNullaDaSegnalare) + "\r\n");

    // Warnings are the answer themselves: no such line after them.
    prova::scrivi_byte(cartella / "Brunavia_706-.txt",
                       prova::leggi_byte(cartella / "Brunavia_706-.txt") + "sabia, 3\r\n");
    const auto avvisi =
        prova::esegui("/usr/bin/script", {"-qec", riga, "/dev/null"}, cartella.percorso());
    EXPECT_NE(avvisi.stato, 0);
    EXPECT_EQ(avvisi.uscita.find(strumento::kNullaDaSegnalare), std::string::npos);
}

}  // namespace
}  // namespace brunavia
