// Writes the seed corpus of the fuzz targets: the shipped descriptions, alone and joined, and
// the compiled files they make, with the plan and without.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "bench/descrizioni_generate.h"
#include "compiler/descrizioni_in_memoria.h"
#include "compiler/file_compilati.h"
#include "compiler/memorizza.h"
#include "fuzz/compilati.h"
#include "writers/scrittore_testo.h"
#include "writers/scrittori.h"

namespace {
// The parent directories are created first so that each target's folder exists. The binary stream
// writes CR LF and NUL bytes unchanged.
void scrivi(const std::filesystem::path& file, const std::string& contenuto) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contenuto;
}

// One size is handed to both generators, for the short compiled seed and for the language-server
// session alike.
constexpr int kMetriCorti = 3000;

// The compiled files of the two descriptions, named as decompile's fuzz target names them.
brunavia::fuzz::FileCompilati compilati(const std::string& linea, const std::string& treno) {
    // The scenario name and train number are set before compiling; fuzz_compilati later draws
    // under the title "Brunavia, treno 706".
    brunavia::Form1 f;
    f.nome_scenario = "Brunavia";
    f.numero_treno = "706";
    brunavia::DescrizioniInMemoria descrizioni(linea, treno);
    // A failed compile throws here, so no seed is written with one of its files missing.
    if (!brunavia::compila(f, 1, descrizioni)) throw std::runtime_error("compile fallita");
    // The plan serialized here is the one the compile left in f.tracciato.
    return {brunavia::serializza_celle(f), brunavia::serializza_tabella(f),
            brunavia::serializza_tracciato(f.tracciato)};
}
// A session of the language server on a short generated pair: open both, then every request
// the server answers, the drawing of the pair among them, and a change.
std::string sessione_lsp(const std::string& linea, const std::string& treno) {
    using Json = nlohmann::json;
    // Two different URIs make the server hold two separate documents; the second one is the
    // document later changed and queried.
    const std::string ul = "file:///x/P_linea.txt", ut = "file:///x/P_1-.txt";
    const auto doc = [](const std::string& uri) { return Json{{"uri", uri}}; };
    const auto punto = [](int r, int c) { return Json{{"line", r}, {"character", c}}; };
    // Builds a request at a position, with line and character counted from zero as the protocol
    // counts them.
    const auto in_punto = [&](int id, const char* metodo, const std::string& uri, int r, int c) {
        return Json{{"jsonrpc", "2.0"},
                    {"id", id},
                    {"method", metodo},
                    {"params", {{"textDocument", doc(uri)}, {"position", punto(r, c)}}}};
    };
    const auto su_documento = [&](int id, const char* metodo, const std::string& uri) {
        return Json{{"jsonrpc", "2.0"},
                    {"id", id},
                    {"method", metodo},
                    {"params", {{"textDocument", doc(uri)}}}};
    };
    // didOpen is a notification: it has no id and gets no answer. Its version 1 comes before the
    // change's version 2.
    const auto apri = [](const std::string& uri, const std::string& testo) {
        return Json{
            {"jsonrpc", "2.0"},
            {"method", "textDocument/didOpen"},
            {"params", {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", testo}}}}}};
    };
    const Json messaggi[] = {
        {{"jsonrpc", "2.0"},
         {"id", 1},
         {"method", "initialize"},
         {"params",
          {{"capabilities",
            {{"textDocument",
              {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}}}}}},
        apri(ul, linea),
        apri(ut, treno),
        su_documento(2, "textDocument/semanticTokens/full", ut),
        in_punto(3, "textDocument/signatureHelp", ut, 5, 12),
        su_documento(4, "brunavia/disegno", ul),
        {{"jsonrpc", "2.0"},
         {"method", "textDocument/didChange"},
         {"params",
          {{"textDocument", {{"uri", ut}, {"version", 2}}},
           {"contentChanges",
            Json::array(
                {{{"range", {{"start", punto(5, 0)}, {"end", punto(5, 3)}}}, {"text", "x"}}})}}}},
        in_punto(5, "textDocument/completion", ut, 5, 1),
        in_punto(6, "textDocument/hover", ut, 5, 12),
        su_documento(7, "brunavia/disegno", ut),
        {{"jsonrpc", "2.0"}, {"id", 8}, {"method", "shutdown"}},
        {{"jsonrpc", "2.0"}, {"method", "exit"}},
    };
    std::string r;
    for (const Json& m : messaggi) {
        // Compact output; the replace handler puts U+FFFD in place of invalid UTF-8 instead of
        // throwing.
        const std::string corpo = m.dump(-1, ' ', false, Json::error_handler_t::replace);
        // Content-Length is the body's size in bytes, and each header ends with CR LF CR LF before
        // the body, with nothing between messages.
        r += "Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n" + corpo;
    }
    return r;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "uso: fuzz_semi CARTELLA\n";
        // Exit code 2 means wrong usage.
        return 2;
    }
    const std::filesystem::path cartella = argv[1];
    std::size_t righe = 0;
    const auto linea = brunavia::codifica_righe(brunavia::righe_linea(), righe);
    const auto treno = brunavia::codifica_righe(brunavia::righe_treno(), righe);
    scrivi(cartella / "fuzz_linea" / "linea_spedita", linea);
    scrivi(cartella / "fuzz_treno" / "treno_spedito", treno);
    // The pair as one input: the line first, one NUL byte, then the train.
    scrivi(cartella / "fuzz_compila" / "scenario_spedito", linea + '\0' + treno);
    auto file = compilati(linea, treno);
    // The plan is joined in before it is reset; the same cells and table are then joined again
    // without it.
    const auto con_piano = brunavia::fuzz::unisci_compilati(file);
    file.tracciato.reset();
    const auto senza_piano = brunavia::fuzz::unisci_compilati(file);
    // A short line of every row kind as well: the shipped files are too long for the fuzzer's
    // input size, and a short seed keeps its rate up.
    auto corti = compilati(brunavia::banco::linea_generata(kMetriCorti),
                           brunavia::banco::treno_generato(kMetriCorti));
    // Only the version of the short pair without the plan is written.
    corti.tracciato.reset();
    const auto corti_senza_piano = brunavia::fuzz::unisci_compilati(corti);
    // Both compiled-file targets split their input through fuzz/compilati.h, so they get the same
    // three seeds.
    for (const char* bersaglio : {"fuzz_compilati", "fuzz_decompila"}) {
        scrivi(cartella / bersaglio / "compilati_spediti", con_piano);
        scrivi(cartella / bersaglio / "compilati_spediti_senza_piano", senza_piano);
        scrivi(cartella / bersaglio / "compilati_corti", corti_senza_piano);
    }
    // The session uses the short generated pair and not the shipped files, which keeps the seed
    // small.
    const std::string sessione = sessione_lsp(brunavia::banco::linea_generata(kMetriCorti),
                                              brunavia::banco::treno_generato(kMetriCorti));
    for (const char* bersaglio : {"fuzz_lsp", "fuzz_protocollo"})
        scrivi(cartella / bersaglio / "sessione_generata", sessione);
    return 0;
}
