/*
 * Checks that the guide, the README and the build scripts agree with the code, and that the
 * command-line tool's help and usage errors follow one pattern. The documentation tests read each
 * file as raw text with prova::leggi_byte, pull out a list with plain string searches and compare
 * sets, so the order and repeats in either source do not matter. The last test drives
 * strumento::esegui_strumento with in-memory streams and checks each case's exit status, what each
 * stream starts with, and the shape of every usage error. No test writes a file.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/versione.h"
#include "compiler/errori.h"
#include "tests/aiuti.h"
#include "tests/guida/tabelle_guida.h"
#include "tool/comandi.h"

namespace brunavia {
namespace {

// The guide's tables are those the generator writes from the code's own tables.
TEST(StrumentoGuida, LeTabelleDellaGuidaSonoQuelleDelCodice) {
    const std::string testo = prova::leggi_byte(BRUNAVIA_GUIDA);
    std::vector<std::string> diversi;
    // ASSERT_NO_THROW turns an exception from blocchi_diversi into a failure that stops the test,
    // so diversi is only inspected after it returns normally.
    ASSERT_NO_THROW(diversi = guida::blocchi_diversi(testo));
    // The failure message lists the blocks that differ and prints the regeneration command, so the
    // failure itself says how to bring the guide back in line.
    EXPECT_TRUE(diversi.empty()) << "docs/guida.md: tables differ from the code: "
                                 << testing::PrintToString(diversi) << "; regenerate them with "
                                 << guida::kComandoRigenera;
}

// The guide explains every error number of the explanations table, and no other.
TEST(StrumentoGuida, LaTabellaDegliErroriDellaGuidaEQuellaDelCompilatore) {
    const std::string testo = prova::leggi_byte(BRUNAVIA_GUIDA);
    // The leading newline makes the heading match only at the start of a line, so the same words
    // inside a paragraph are not taken for the section.
    const auto inizio = testo.find("\n## Numeri di errore");
    ASSERT_NE(inizio, std::string::npos);
    std::set<std::int32_t> nella_guida;
    // substr(inizio + 1) drops that newline, so the first getline below returns the heading line
    // and the loop starts on the rows after it.
    std::istringstream righe(testo.substr(inizio + 1));
    std::string riga;
    std::getline(righe, riga);  // the heading itself
    // The table ends with the section: the next heading of any level.
    while (std::getline(righe, riga) && !riga.starts_with("#")) {
        // Only rows whose first cell starts with a digit right after "| " are kept, so the header
        // row and the "|---|" separator are skipped; the size check keeps riga[2] in range.
        if (riga.size() < 3 || riga[0] != '|' || riga[2] < '0' || riga[2] > '9') continue;
        // stoi reads the leading digits and stops at the first non-digit: "| 8 | ..." becomes
        // substr "8 | ...", which gives 8.
        nella_guida.insert(std::stoi(riga.substr(2)));
    }
    std::set<std::int32_t> nella_tabella;
    // Equality of the two sets fails whether the guide lacks a number from tabella_errori or
    // explains one that the table does not hold.
    for (const auto& voce : tabella_errori()) nella_tabella.insert(numero(voce.codice));
    EXPECT_EQ(nella_guida, nella_tabella);
}

// Every executable the README or the guide runs from build/ is built by scripts/run.sh, the
// README's way to build and run.
TEST(StrumentoGuida, LoScriptDiAvvioCostruisceOgniProgrammaDelLeggimi) {
    // The repository root is taken to be the folder that holds the README, and scripts/ is found
    // under it.
    const std::filesystem::path radice = std::filesystem::path(BRUNAVIA_README).parent_path();
    const std::string leggimi =
        prova::leggi_byte(BRUNAVIA_README) + prova::leggi_byte(BRUNAVIA_GUIDA);
    const std::string avvio = prova::leggi_byte(radice / "scripts" / "run.sh");
    // Only the first "--target " in run.sh is used. Its targets are the whitespace-separated words
    // from there to the end of that line.
    const auto bersagli = avvio.find("--target ");
    ASSERT_NE(bersagli, std::string::npos);
    // 9 is the length of "--target ". For a line "cmake --build build --target brunavia-tool
    // other", the stream holds "brunavia-tool other". If no newline follows, find returns npos and
    // substr clamps the length to the rest of the file.
    std::istringstream riga(avvio.substr(bersagli + 9, avvio.find('\n', bersagli) - bersagli - 9));
    const std::set<std::string> costruiti{std::istream_iterator<std::string>(riga), {}};
    std::set<std::string> usati;
    // Every occurrence of "build/" is visited. The next search starts one character later, so
    // overlapping matches are found too.
    for (auto i = leggimi.find("build/"); i != std::string::npos;
         i = leggimi.find("build/", i + 1)) {
        // 6 is the length of "build/". The name runs over letters, digits, '-' and '_': in
        // "./build/brunavia-tool compile" it stops at the space and gives "brunavia-tool".
        auto fine = i + 6;
        while (fine < leggimi.size() && (std::isalnum(static_cast<unsigned char>(leggimi[fine])) ||
                                         leggimi[fine] == '-' || leggimi[fine] == '_')) {
            ++fine;
        }
        // A file inside a folder, or a file with an extension (a compiled file, not a program).
        if (fine < leggimi.size() && (leggimi[fine] == '/' || leggimi[fine] == '.')) continue;
        // The name is only recorded when the scan stopped at a space, at punctuation other than
        // '/' and '.', or at the end of the text.
        usati.insert(leggimi.substr(i + 6, fine - i - 6));
    }
    // "build/" followed directly by a space or by the end of the text yields an empty name, which
    // is no program.
    usati.erase("");
    // Requiring the main tool keeps the test from passing with nothing compared if the scan stops
    // finding names.
    EXPECT_TRUE(usati.contains("brunavia-tool"));
    for (const auto& programma : usati) EXPECT_TRUE(costruiti.contains(programma)) << programma;
}

// The README's table of the Debian packages needed to build without installing lists exactly
// those that scripts/deps.sh installs.
TEST(StrumentoGuida, IPacchettiDelLeggimiSonoQuelliDiDeps) {
    const std::filesystem::path radice = std::filesystem::path(BRUNAVIA_README).parent_path();
    const std::string deps = prova::leggi_byte(radice / "scripts" / "deps.sh");
    // The packages are the words of the needed=( ... ) array up to its first ')'. The
    // istream_iterator splits on any whitespace, so an array spread over several lines reads the
    // same way. 8 is the length of "needed=(".
    const auto inizio = deps.find("needed=(");
    ASSERT_NE(inizio, std::string::npos);
    std::istringstream lista(deps.substr(inizio + 8, deps.find(')', inizio) - inizio - 8));
    const std::set<std::string> installati{std::istream_iterator<std::string>(lista), {}};

    const std::string leggimi = prova::leggi_byte(BRUNAVIA_README);
    // The table is found by its exact header row, so a change to that header makes the ASSERT fail
    // instead of reading another table.
    const auto tabella = leggimi.find("| package | needed for |");
    ASSERT_NE(tabella, std::string::npos);
    std::set<std::string> elencati;
    std::istringstream righe(leggimi.substr(tabella));
    std::string riga;
    // This getline consumes the header row. The separator row that follows starts with '|' but has
    // no backticks, so it adds nothing, and the loop ends at the first line not starting with '|'.
    std::getline(righe, riga);
    while (std::getline(righe, riga) && riga.starts_with("|")) {
        // The first column is the text before the row's second '|', so backticked words in the
        // "needed for" column are not counted as packages.
        const std::string prima_colonna = riga.substr(0, riga.find('|', 1));
        // Each step jumps past the closing backtick of the current pair to the next opening one.
        // "| `g++` `cmake` | build |" yields g++ and cmake.
        for (auto i = prima_colonna.find('`'); i != std::string::npos;
             i = prima_colonna.find('`', prima_colonna.find('`', i + 1) + 1)) {
            const auto fine = prima_colonna.find('`', i + 1);
            elencati.insert(prima_colonna.substr(i + 1, fine - i - 1));
        }
    }
    EXPECT_EQ(elencati, installati);
}

// Every command explains itself; a command line that does not fit is refused with its usage.
TEST(StrumentoGuida, AiutoEUsoErratoDiOgniComando) {
    // Each case gives the expected exit status and the text that stdout and stderr must start
    // with. An empty prefix accepts any text.
    struct Caso {
        std::vector<std::string> argomenti;
        int stato;
        std::string inizio_uscita;
        std::string inizio_errori;
    };
    const Caso casi[] = {
        {{"--help"}, 0, "uso: brunavia-tool COMANDO", ""},
        {{"compile", "--help"}, 0, "uso: brunavia-tool compile LINEA TRENO", ""},
        {{"dump", "-h"}, 0, "uso: brunavia-tool dump FILE", ""},
        {{"plot", "--help"}, 0, "uso: brunavia-tool plot CARTELLA -o FILE.svg", ""},
        {{}, strumento::kUscitaUso, "", "uso: brunavia-tool COMANDO"},
        {{"compila"}, strumento::kUscitaUso, "", "brunavia-tool: comando sconosciuto \"compila\""},
        {{"compile", "linea.txt"},
         strumento::kUscitaUso,
         "",
         "brunavia-tool compile: servono 2 argomenti, dato 1"},
        {{"dump"},
         strumento::kUscitaUso,
         "",
         "brunavia-tool dump: serve 1 argomento, nessuno dato"},
        {{"dump", "a.dat", "b.dat"},
         strumento::kUscitaUso,
         "",
         "brunavia-tool dump: serve 1 argomento, dati 2"},
        {{"dump", "x.dat", "--from", "9000", "--to", "2000"},
         strumento::kUscitaUso,
         "",
         "brunavia-tool dump: --from 9000 viene dopo --to 2000"},
        {{"--version"}, 0, "brunavia-tool " + std::string(kNumeroVersione) + "\n", ""},
        {{"compile", "a", "b", "-o"},
         strumento::kUscitaUso,
         "",
         "brunavia-tool compile: manca il valore di -o"},
        {{"dump", "x.dat", "--colore"},
         strumento::kUscitaUso,
         "",
         "brunavia-tool dump: opzione sconosciuta: --colore"},
        {{"dump", "x.dat", "--every", "0"},
         strumento::kUscitaUso,
         "",
         "brunavia-tool dump: --every: vuole un numero intero di metri maggiore di 0"},
        {{"dump", "x.dat", "--every=0"},
         strumento::kUscitaUso,
         "",
         "brunavia-tool dump: --every: vuole un numero intero di metri maggiore di 0, non \"0\""},
        {{"dump", "x.dat", "--from", "12m"},
         strumento::kUscitaUso,
         "",
         "brunavia-tool dump: --from: vuole un numero intero di metri, non \"12m\""},
        {{"compile", "a", "b", "c"},
         strumento::kUscitaUso,
         "",
         "brunavia-tool compile: servono 2 argomenti, dati 3"},
        {{"plot", "."}, strumento::kUscitaUso, "", "brunavia-tool plot: manca -o FILE.svg"},
    };
    for (const auto& c : casi) {
        std::ostringstream out, err;
        // The streams are fresh for every case, so each check sees only that case's output.
        const int stato = strumento::esegui_strumento(c.argomenti, out, err);
        const std::string riga = c.argomenti.empty() ? "(nessun argomento)" : c.argomenti[0];
        EXPECT_EQ(stato, c.stato) << riga;
        // rfind(prefix, 0) can only match at position 0, so comparing the result with 0 tests that
        // the text starts with the prefix.
        EXPECT_EQ(out.str().rfind(c.inizio_uscita, 0), 0u) << out.str();
        EXPECT_EQ(err.str().rfind(c.inizio_errori, 0), 0u) << err.str();
        // When no output is expected, stdout must be wholly empty, which keeps usage errors and
        // their text on stderr only.
        if (c.inizio_uscita.empty()) {
            EXPECT_EQ(out.str(), "");
        }
        // A command line that does not fit gets its reason and where the help is, not the
        // whole help.
        if (stato == strumento::kUscitaUso && !c.argomenti.empty()) {
            // Only the unknown command "compila" points at the top-level help. Every other refusal
            // points at its own command's help: {"dump"} must end with "\nvedi brunavia-tool dump
            // --help\n". The empty command line is left out because it prints the whole usage.
            const std::string comando = c.argomenti[0] == "compila" ? "" : c.argomenti[0] + " ";
            // The first newline must be the one just before "vedi ". In "brunavia-tool dump: serve
            // 1 argomento, nessuno dato\nvedi brunavia-tool dump --help\n" both positions are the
            // same, so the message is exactly one reason line and then the pointer line.
            EXPECT_EQ(err.str().find('\n') + 1, err.str().rfind("\nvedi ") + 1) << err.str();
            EXPECT_TRUE(err.str().ends_with("\nvedi brunavia-tool " + comando + "--help\n"))
                << err.str();
        }
    }
}

}  // namespace
}  // namespace brunavia
