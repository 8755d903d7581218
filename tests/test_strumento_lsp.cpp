/*
 * Exercises the language server through its own message framing. Most tests build JSON-RPC
 * messages with small helpers, frame each with a Content-Length header, feed the whole session as
 * one input string to esegui_server in this process, and parse every framed message it writes into
 * an Esito, which finds answers by id and diagnostics by URI. The LspConCartella fixture gives
 * each test a temporary folder, so that file URIs let the server find a partner file written there
 * in Windows-1252. Later tests run the built executable as a child over pipes and, when installed,
 * Neovim headless; the last test checks the field tables against the shipped rows. Sessions begin
 * with initialize, because the server refuses requests before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "io/cp1252.h"
#include "tests/aiuti.h"
#include "tool/formato/campi.h"
#include "tool/lsp/server.h"
#include "tool/lsp/trasporto.h"
#include "tool/plot/disegno.h"
#include "writers/scrittori.h"

namespace brunavia {
namespace {

using Json = nlohmann::json;
using strumento::lsp::esegui_server;

// The page of plot, as the command line hands it to the server.
std::string disegna_pagina(const strumento::lsp::PaginaDaDisegnare& p) {
    // Only the page's fields are passed to disegna_scenario, and only the SVG text goes back to
    // the server.
    const strumento::ScenarioCompilato s{p.celle, p.tabella, p.tracciato, p.contrassegni};
    return strumento::disegna_scenario(s, p.titolo).svg;
}

// The header gives the byte length of the serialized body, then a blank CR LF line, then the body:
// Json{} frames as "Content-Length: 2\r\n\r\n{}". dump() writes UTF-8, so accented text counts in
// bytes, not in characters.
std::string incornicia(const Json& j) {
    const std::string corpo = j.dump();
    return "Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n" + corpo;
}

// A request carries an id and expects one answer. A notification (below) has none, and the server
// sends nothing back for it.
Json richiesta(int id, const std::string& metodo, Json parametri = Json::object()) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"method", metodo}, {"params", std::move(parametri)}};
}
Json notifica(const std::string& metodo, Json parametri = Json::object()) {
    return {{"jsonrpc", "2.0"}, {"method", metodo}, {"params", std::move(parametri)}};
}
// A client that shows markdown where VS Code and Neovim show it, unless `markdown` is false.
Json inizializza(int id = 1, bool utf8 = false, bool snippet = false, bool markdown = true) {
    // With no flags the capabilities stay empty, and the server then answers with the "utf-16"
    // position encoding (see the lifecycle test). utf8 offers "utf-8" ahead of "utf-16"; snippet
    // sets snippetSupport.
    Json cap = Json::object();
    if (utf8) cap["general"]["positionEncodings"] = Json::array({"utf-8", "utf-16"});
    if (snippet) cap["textDocument"]["completion"]["completionItem"]["snippetSupport"] = true;
    if (markdown) {
        const Json formati = Json::array({"markdown", "plaintext"});
        cap["textDocument"]["completion"]["completionItem"]["documentationFormat"] = formati;
        cap["textDocument"]["hover"]["contentFormat"] = formati;
        cap["textDocument"]["signatureHelp"]["signatureInformation"]["documentationFormat"] =
            formati;
    }
    return richiesta(id, "initialize", {{"capabilities", cap}});
}
// didOpen carries the whole text. The version defaults to 1, and later didChange messages in these
// tests use 2 and up.
Json apri(const std::string& uri, const std::string& testo, int versione = 1) {
    return notifica(
        "textDocument/didOpen",
        {{"textDocument",
          {{"uri", uri}, {"languageId", "text"}, {"version", versione}, {"text", testo}}}});
}
// LSP positions are zero-based, so riga 69 is the file's seventieth line, and character counts in
// the encoding agreed at initialize.
Json in_punto(int id, const std::string& metodo, const std::string& uri, int riga, int col) {
    return richiesta(
        id, metodo,
        {{"textDocument", {{"uri", uri}}}, {"position", {{"line", riga}, {"character", col}}}});
}

// The shipped descriptions as an editor holds them (UTF-8, CR LF).
std::string testo_di(const std::vector<std::string>& righe) {
    std::string t;
    // Every element except the last is written, each followed by CR LF: {"a","b","c"} gives
    // "a\r\nb\r\n". The i + 1 < size form also returns an empty string for an empty vector without
    // unsigned wrap-around.
    for (std::size_t i = 0; i + 1 < righe.size(); ++i) t += righe[i] + "\r\n";
    return t;
}

// A whole session in the server's own process: the messages in, every message out.
struct Esito {
    // stato stays -1 until esegui_server returns. The messages are kept in the order the server
    // wrote them.
    int stato = -1;
    std::vector<Json> messaggi;
    // Returns the first message whose id equals the given one, or null. Notifications have no id
    // and are never returned. The pointer stays valid as long as the Esito is alive and unchanged.
    const Json* risposta(int id) const {
        for (const Json& m : messaggi)
            if (m.contains("id") && m["id"] == id) return &m;
        return nullptr;
    }
    // Each publishDiagnostics for the URI is collected in order, so front() is the first
    // publication and back() the latest.
    std::vector<Json> diagnostiche(const std::string& uri) const {
        std::vector<Json> r;
        for (const Json& m : messaggi)
            if (m.value("method", "") == "textDocument/publishDiagnostics" &&
                m["params"]["uri"] == uri)
                r.push_back(m["params"]["diagnostics"]);
        return r;
    }
};

Esito sessione(const std::string& ingresso) {
    // The whole input is given at once: the server reads until exit or the end of input, and only
    // then is its output parsed.
    std::istringstream in(ingresso);
    std::ostringstream out;
    Esito e;
    e.stato = esegui_server(in, out, false);
    std::istringstream letti(out.str());
    std::string corpo;
    // The output is read back with the transport's own reader, and the loop stops at the first
    // result that is not a complete message. Json::parse throws on a malformed body, which fails
    // the test.
    while (strumento::lsp::leggi_messaggio(letti, corpo) == strumento::lsp::Lettura::messaggio)
        e.messaggi.push_back(Json::parse(corpo));
    return e;
}
Esito sessione(const std::vector<Json>& messaggi, std::string coda = {}) {
    // coda is appended unframed after the messages, so a test can end the input with raw bytes.
    std::string in;
    for (const Json& m : messaggi) in += incornicia(m);
    return sessione(in + coda);
}

const Json* con_codice(const Json& diagnostiche, const Json& codice) {
    // JSON equality tells 8 from "8", so callers pass a number for numbered errors and a string
    // for named warnings.
    for (const Json& d : diagnostiche)
        if (d.contains("code") && d["code"] == codice) return &d;
    return nullptr;
}

// ---- lifecycle and robustness ----

TEST(StrumentoLsp, CicloDiVitaEErroriDelProtocollo) {
    // Request 1 comes before initialize (-32002, server not initialized). Request 3 names an
    // unknown method (-32601). The unknown "$/" notification is ignored. Request 5 comes after
    // shutdown (-32600). Exit after shutdown gives status 0.
    const Esito e =
        sessione({richiesta(1, "textDocument/hover"), inizializza(2), notifica("initialized"),
                  richiesta(3, "workspace/nonEsiste"), notifica("$/nonEsiste"),
                  richiesta(4, "shutdown"), richiesta(5, "textDocument/hover"), notifica("exit")},
                 "");
    EXPECT_EQ(e.stato, 0);
    ASSERT_NE(e.risposta(1), nullptr);
    EXPECT_EQ((*e.risposta(1))["error"]["code"], -32002);
    EXPECT_EQ((*e.risposta(2))["result"]["capabilities"]["positionEncoding"], "utf-16");
    EXPECT_EQ((*e.risposta(3))["error"]["code"], -32601);
    EXPECT_TRUE((*e.risposta(4))["result"].is_null());
    EXPECT_EQ((*e.risposta(5))["error"]["code"], -32600);
    EXPECT_EQ(e.messaggi.size(), 5u);  // the notifications get no answer
}

TEST(StrumentoLsp, MessaggiMalformatiNonFermanoIlServer) {
    // The body's length is declared correctly but the JSON is cut short, so the server answers
    // with a parse error (-32700). No id can be read from it, so the answer's id is null.
    const std::string rotto = "{\"jsonrpc\": \"2.0\", \"id\": ";
    const std::string ingresso =
        "Content-Length: " + std::to_string(rotto.size()) + "\r\n\r\n" + rotto +
        "Content-Type: x\r\n\r\n"        // no length: skipped
        "Content-Length: 2\r\n\r\n[]" +  // not an object
        "Content-Length: abc\r\n\r\n" +  // a bad length: skipped
        incornicia(richiesta(7, "initialize", {{"capabilities", "nessuna"}})) +
        incornicia(inizializza(8)) + incornicia(richiesta(9, "textDocument/hover", {{"x", 1}})) +
        "Content-Length: 100\r\n\r\n{\"troncato\"";  // the client vanishes mid-message
    const Esito e = sessione(ingresso);
    // The input ends after a half-read message with no shutdown or exit, and the server returns 1
    // instead of failing on the cut message.
    EXPECT_EQ(e.stato, 1);  // no shutdown before the end of input
    ASSERT_GE(e.messaggi.size(), 4u);
    EXPECT_EQ(e.messaggi[0]["error"]["code"], -32700);
    EXPECT_TRUE(e.messaggi[0]["id"].is_null());
    // "[]" is valid JSON but not an object, so it is an invalid request (-32600). The two bad
    // headers before it produce no message.
    EXPECT_EQ(e.messaggi[1]["error"]["code"], -32600);
    EXPECT_TRUE(e.risposta(7)->contains("result"));        // a wrong capability is not fatal
    EXPECT_EQ((*e.risposta(8))["error"]["code"], -32600);  // initialize twice
    // A hover without textDocument and position gets invalid params (-32602). The session still
    // answers after all the bad frames above.
    EXPECT_EQ((*e.risposta(9))["error"]["code"], -32602);
}

// ---- diagnostics and pairing ----

class LspConCartella : public ::testing::Test {
protected:
    prova::CartellaTemporanea cartella;
    std::string uri(const std::string& nome) { return "file://" + (cartella / nome).string(); }
    void su_disco(const std::string& nome, const std::string& utf8) {
        // Files on disk are written in Windows-1252 through in_cp1252, while opened documents
        // reach the server as UTF-8 text.
        prova::scrivi_byte(cartella / nome, in_cp1252(utf8));
    }
};

TEST_F(LspConCartella, IlPartnerSulDiscoEQuelloApertoEIlFileDaSolo) {
    // Only the line file is on disk. The train is opened in the editor, and its partner has to be
    // read from the folder.
    su_disco("Prova_linea.txt", testo_di(righe_linea()));
    std::string treno = testo_di(righe_treno());
    // 17 is the length of "stazione,    1500". The replacement has the same length, so every other
    // column stays where it was.
    treno.replace(treno.find("stazione,    1500"), 17, "stazione,    1525");  // error 8
    const std::string ut = uri("Prova_706-.txt");
    const std::string ul = uri("Prova_linea.txt");
    // No train for "Sola" exists in the folder, so this line has no partner, and its one note
    // names the train file it looks for.
    const std::string lone = uri("Sola_linea.txt");
    const Esito e = sessione({inizializza(), apri(ut, treno), apri(lone, testo_di(righe_linea())),
                              richiesta(2, "shutdown"), notifica("exit")});
    const auto dt = e.diagnostiche(ut);
    ASSERT_FALSE(dt.empty());
    const Json* otto = con_codice(dt.back(), 8);
    ASSERT_NE(otto, nullptr) << dt.back().dump(1);
    EXPECT_EQ((*otto)["severity"], 1);
    EXPECT_EQ((*otto)["range"]["start"]["line"], 70);
    EXPECT_EQ((*otto)["range"]["start"]["character"], 13);
    EXPECT_EQ((*otto)["range"]["end"]["character"], 17);
    // The partner came from disk: no "alone" note; the lone line gets one, and no errors.
    for (const Json& d : dt.back())
        if (!d.contains("tags")) {
            // Untagged diagnostics must not be information notes, which would mean the train was
            // checked alone.
            EXPECT_NE(d["severity"], 3);
        }
    const auto ds = e.diagnostiche(lone);
    ASSERT_FALSE(ds.empty());
    ASSERT_EQ(ds.back().size(), 1u) << ds.back().dump(1);
    EXPECT_EQ(ds.back()[0]["severity"], 3);
    EXPECT_NE(ds.back()[0]["message"].get<std::string>().find("Sola_N-.txt"), std::string::npos);
    // The line file was never opened, so nothing is published for its URI even though it was read
    // from disk.
    EXPECT_TRUE(e.diagnostiche(ul).empty());  // not open: nothing published for it
}

TEST_F(LspConCartella, UnaModificaDelPartnerRiverificaIlFile) {
    const std::string ut = uri("Prova_706-.txt");
    const std::string ul = uri("Prova_linea.txt");
    std::string linea = testo_di(righe_linea());
    // A board on the signal's cell of 1400 m (cell 29): the signal row now finds it taken.
    const std::string cartello = "cartello_indicatore,  1400,   (X)\r\n";
    const Json cambio =
        notifica("textDocument/didChange",
                 {{"textDocument", {{"uri", ul}, {"version", 2}}},
                  {"contentChanges", Json::array({{{"range",
                                                    {{"start", {{"line", 363}, {"character", 0}}},
                                                     {"end", {{"line", 363}, {"character", 0}}}}},
                                                   {"text", cartello}}})}});
    const Esito e = sessione({inizializza(), apri(ul, linea), apri(ut, testo_di(righe_treno())),
                              cambio, richiesta(2, "shutdown"), notifica("exit")});
    const auto dt = e.diagnostiche(ut);
    // One publication follows the opening; at least one more must follow the change to the other
    // file, so editing a partner re-checks the train.
    ASSERT_GE(dt.size(), 2u);
    // The first publication, before the board was added, must not have error 16, so the later one
    // comes from the change.
    EXPECT_EQ(con_codice(dt.front(), 16), nullptr);
    const Json* sedici = con_codice(dt.back(), 16);
    ASSERT_NE(sedici, nullptr) << dt.back().dump(1);
    EXPECT_EQ((*sedici)["range"]["start"]["line"], 94);
    // The related information points at the board that holds the cell.
    ASSERT_TRUE(sedici->contains("relatedInformation")) << sedici->dump(1);
    ASSERT_EQ((*sedici)["relatedInformation"].size(), 1u);
    const Json& dove = (*sedici)["relatedInformation"][0]["location"];
    EXPECT_EQ(dove["uri"], ul);
    EXPECT_EQ(dove["range"]["start"]["line"], 363);
    // End character 19 is the length of "cartello_indicatore", so the related range covers the
    // board's keyword.
    EXPECT_EQ(dove["range"]["end"]["character"], 19);
    // The board's table row leaves a station without one (error 10), which stops the train's
    // reader: the lines after it are marked as not read.
    const Json* non_lette = nullptr;
    for (const Json& d : dt.back())
        if (d["message"].get<std::string>().find("non lette") != std::string::npos) non_lette = &d;
    ASSERT_NE(non_lette, nullptr) << dt.back().dump(1);
    // Severity 3 is Information, and tag 1 is Unnecessary, which editors show as faded text.
    EXPECT_EQ((*non_lette)["severity"], 3);
    EXPECT_EQ((*non_lette)["tags"], Json::array({1}));
    EXPECT_EQ((*non_lette)["range"]["start"]["line"], 92);
    EXPECT_NE(con_codice(dt.back(), 10), nullptr);
    EXPECT_EQ((*non_lette)["range"]["start"]["character"], 0);
    EXPECT_NE((*non_lette)["message"].get<std::string>().find("righe 93-140 "), std::string::npos);
    EXPECT_NE((*non_lette)["message"].get<std::string>().find(
                  "all'errore n. 10 (riga 92 di Prova_706-.txt)"),
              std::string::npos)
        << non_lette->dump(1);
    const auto dl = e.diagnostiche(ul);
    ASSERT_FALSE(dl.empty());
    // The partner's own diagnostics carry no note of unread lines, since only the train's reader
    // stopped.
    for (const Json& d : dl.back())
        EXPECT_EQ(d["message"].get<std::string>().find("non lett"), std::string::npos);
}

// An accented keyword before a field moves nothing: columns count UTF-16 units, or bytes of
// UTF-8 when the client offers it.
TEST_F(LspConCartella, UnAccentoNonSpostaDiagnosiHoverESuggerimenti) {
    std::string treno = testo_di(righe_treno());
    const std::string vecchia = "velocita,       0,    60";
    // The accented row is shorter, and its speed 83 lands at character 15 in UTF-16 units and at
    // byte 16 in UTF-8.
    treno.replace(treno.find(vecchia), vecchia.size(), "velocità,  0,  83");
    // The same text is checked under both encodings, so one loop shows that the columns follow the
    // encoding agreed at initialize.
    for (const bool utf8 : {false, true}) {
        const std::string ut = uri("Prova_706-.txt");
        const int col = utf8 ? 16 : 15;  // "velocità,  0,  " is 15 characters, 16 bytes
        const Esito e = sessione({inizializza(1, utf8), apri(ut, treno),
                                  in_punto(2, "textDocument/hover", ut, 44, col),
                                  richiesta(3, "shutdown"), notifica("exit")});
        const std::vector<Json> pubblicate = e.diagnostiche(ut);
        ASSERT_FALSE(pubblicate.empty());
        // The warning's range is two wide, exactly the two digits of "83", in either encoding.
        const Json* avviso = con_codice(pubblicate.back(), "velocita-non-multipla-di-5");
        ASSERT_NE(avviso, nullptr) << pubblicate.back().dump(1);
        EXPECT_EQ((*avviso)["range"]["start"]["character"], col) << utf8;
        EXPECT_EQ((*avviso)["range"]["end"]["character"], col + 2) << utf8;
        const Json& h = (*e.risposta(2))["result"];
        ASSERT_TRUE(h.is_object()) << utf8;
        // The hover on the same column reports the value the speed is held as, and its range
        // starts where the diagnostic's does.
        EXPECT_NE(h["contents"]["value"].get<std::string>().find("tenuta come 85 km/h"),
                  std::string::npos);
        EXPECT_EQ(h["range"]["start"]["character"], col);
    }
}

// ---- hover, hints, completion, symbols, actions ----

TEST_F(LspConCartella, HoverSpiegaIlCampoEIlValoreMemorizzato) {
    const std::string ul = uri("Prova_linea.txt");
    const std::string ut = uri("Prova_706-.txt");
    std::string linea = testo_di(righe_linea());
    linea += "pendenza,  130000,   -120\r\n";
    const int ultima = 419;
    struct Caso {
        std::string uri;
        int riga, col;
        std::string atteso;
    };
    // Each case checks only that the expected phrase occurs in the hover text, so the rest of the
    // wording can change.
    const std::vector<Caso> casi = {
        {ul, ultima, 22, "riletta come 136 ‰"},  // -120 wraps in its byte
        {ul, ultima, 12, "cella 2600 (metri 130000 … 130049)"},
        {ul, 331, 24,
         "`dato0` = 1700: si legge 85 km/h sul cartello di sinistra, 0 km/h su quello di destra"},
        {ul, 331, 18, "posto sulla cella 16 (metri 800 … 849)"},
        {ut, 94, 23, "`dato0` = 20"},     // s1 of the signal at 1400
        {ut, 69, 2, "17. `nome`: nome"},  // the keyword: the whole field list
        {ut, 69, 63, "`codice` = 30300 (08:25:00)"},
        {ut, 69, 24, "zona -400 … 450 m"},  // the first station's end extension counts
        {ul, 5, 15, "Il significato per il simulatore non si ricava dalla compilazione"},  // sfondo
    };
    // Hover ids start at 10, which keeps them apart from initialize's id 1.
    std::vector<Json> m = {inizializza(), apri(ul, linea), apri(ut, testo_di(righe_treno()))};
    for (std::size_t i = 0; i < casi.size(); ++i)
        m.push_back(in_punto(10 + static_cast<int>(i), "textDocument/hover", casi[i].uri,
                             casi[i].riga, casi[i].col));
    // The session ends with exit and no shutdown. The exit status is not checked here, only the
    // answers.
    m.push_back(notifica("exit"));
    const Esito e = sessione(m);
    for (std::size_t i = 0; i < casi.size(); ++i) {
        const Json* r = e.risposta(10 + static_cast<int>(i));
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE((*r)["result"].is_object()) << casi[i].atteso;
        EXPECT_NE((*r)["result"]["contents"]["value"].get<std::string>().find(casi[i].atteso),
                  std::string::npos)
            << (*r)["result"]["contents"]["value"].get<std::string>();
    }
}

TEST_F(LspConCartella, SuggerimentiCompletamentoSimboliEAzioni) {
    const std::string ut = uri("Prova_706-.txt");
    std::string treno = testo_di(righe_treno());
    // 10 is the length of "[aderenze]". The misspelt header and the "stazoine" row appended below
    // give the warnings whose code actions are checked later.
    treno.replace(treno.find("[aderenze]"), 10, "[aderenza]");
    treno += "stazoine\r\n[fine]\r\n";
    const Json suggerimenti = richiesta(2, "textDocument/inlayHint",
                                        {{"textDocument", {{"uri", ut}}},
                                         {"range",
                                          {{"start", {{"line", 69}, {"character", 0}}},
                                           {"end", {{"line", 69}, {"character", 0}}}}}});
    const Esito prima =
        sessione({inizializza(), apri(ut, treno), suggerimenti,
                  in_punto(3, "textDocument/completion", ut, 140, 8),
                  in_punto(4, "textDocument/completion", ut, 69, 4),
                  richiesta(5, "textDocument/documentSymbol", {{"textDocument", {{"uri", ut}}}}),
                  notifica("exit")});
    const Json& h = (*prima.risposta(2))["result"];
    // One hint per field: 17 labels from "pos:" to "nome:". The first sits at character 16, at the
    // start of the first field's value.
    ASSERT_EQ(h.size(), 17u);
    EXPECT_EQ(h[0]["label"], "pos:");
    EXPECT_EQ(h[0]["position"]["character"], 16);
    EXPECT_EQ(h[1]["label"], "tipo:");
    EXPECT_EQ(h[2]["label"], "zona:");
    EXPECT_EQ(h[16]["label"], "nome:");

    const Json& vicina = (*prima.risposta(3))["result"]["items"];
    const auto preselezionata = std::find_if(
        vicina.begin(), vicina.end(), [](const Json& i) { return i.value("preselect", false); });
    ASSERT_NE(preselezionata, vicina.end());
    // The preselected item is the close match for "stazoine". Its text starts with the keyword
    // followed by its empty fields.
    EXPECT_EQ((*preselezionata)["textEdit"]["newText"].get<std::string>().substr(0, 14),
              "stazione, , , ");
    const Json& nella_sezione = (*prima.risposta(4))["result"]["items"];
    bool stazione_prima = false;
    for (const Json& i : nella_sezione)
        if (i["label"] == "stazione") stazione_prima = i["sortText"] == "1";
    EXPECT_TRUE(stazione_prima);

    const Json& simboli = (*prima.risposta(5))["result"];
    const auto stazioni = std::find_if(simboli.begin(), simboli.end(),
                                       [](const Json& s) { return s["name"] == "[stazioni]"; });
    ASSERT_NE(stazioni, simboli.end());
    // Each station row becomes a child named by its name and time, or by "transito" for a station
    // passed without a stop.
    ASSERT_EQ((*stazioni)["children"].size(), 23u);
    EXPECT_EQ((*stazioni)["children"][0]["name"], "ORVADA CENTRALE 08:25:00");
    EXPECT_EQ((*stazioni)["children"][1]["name"], "VALDORNO transito");

    // The quick fixes of the warnings the server published, over the whole document, whatever
    // the client sends back: nothing (Kate's Alt+Return), or codes turned into empty strings.
    const Json diag = prima.diagnostiche(ut).back();
    // Each diagnostic is copied by value, so clearing its code leaves diag untouched for the
    // failure messages.
    Json stringhe_vuote = Json::array();
    for (Json d : diag) {
        d["code"] = "";
        stringhe_vuote.push_back(d);
    }
    // Code actions must not depend on what the client sends back: an empty list and a list with
    // blanked codes must give the same titles.
    for (const Json& rimandate : {Json::array(), stringhe_vuote}) {
        const Esito dopo = sessione({inizializza(), apri(ut, treno),
                                     richiesta(6, "textDocument/codeAction",
                                               {{"textDocument", {{"uri", ut}}},
                                                {"range",
                                                 {{"start", {{"line", 0}, {"character", 0}}},
                                                  {"end", {{"line", 200}, {"character", 0}}}}},
                                                {"context", {{"diagnostics", rimandate}}}}),
                                     notifica("exit")});
        std::set<std::string> titoli;
        for (const Json& a : (*dopo.risposta(6))["result"]) titoli.insert(a["title"]);
        EXPECT_TRUE(titoli.contains("Rinomina l'intestazione in [aderenze]")) << diag.dump(1);
        EXPECT_TRUE(titoli.contains("Sostituisci con 'stazione'")) << diag.dump(1);
    }
}

// Fixes come from the server's own diagnostics on the lines asked about: a client's mangled
// diagnostics neither add nor remove one.
TEST_F(LspConCartella, AzioniArrotondanoEAggiungonoGenerale) {
    const std::string ut = uri("Prova_706-.txt");
    const std::string uv = uri("Vuota_706-.txt");
    const std::string testo =
        "[generale]\r\n[vel_limite]\r\nvelocita,  0,  83\r\n[stazioni]\r\n"
        "stazione, 1425, 11, 450\r\n[segnali] segnale, 1000\r\n";
    // Five mangled entries: a bare number, one with no range, a range that is a number, a negative
    // line, and a character that is text, with an empty code.
    const Json mangiate = Json::array(
        {7, Json{{"code", 8}}, Json{{"range", 5}, {"code", 8}},
         Json{{"range", {{"start", {{"line", -1}, {"character", 0}}}}}, {"code", 8}},
         Json{{"range", {{"start", {{"line", 1}, {"character", "x"}}}}}, {"code", ""}}});
    // azioni asks for actions over rows da to a, always passing the mangled diagnostics, so any
    // action must come from the server's own checks.
    const auto azioni = [&](int id, const std::string& u, int da, int a) {
        return richiesta(id, "textDocument/codeAction",
                         {{"textDocument", {{"uri", u}}},
                          {"range",
                           {{"start", {{"line", da}, {"character", 0}}},
                            {"end", {{"line", a}, {"character", 0}}}}},
                          {"context", {{"diagnostics", mangiate}}}});
    };
    // Rows of testo: 0 [generale], 1 [vel_limite], 2 the speed 83, 3 [stazioni], 4 the station at
    // 1425, 5 the [segnali] header with a row on the same line. uv has no [generale].
    const Esito e =
        sessione({inizializza(), apri(ut, testo), apri(uv, "velocita, 0, 80\r\n"),
                  azioni(2, ut, 2, 2), azioni(3, ut, 4, 4), azioni(4, ut, 0, 5),
                  azioni(5, ut, 0, 1), azioni(6, uv, 0, 0), azioni(7, ut, 5, 5), notifica("exit")});
    const auto nuovi = [&](int id, const std::string& u) {
        std::vector<std::string> r;
        for (const Json& x : (*e.risposta(id))["result"])
            r.push_back(x["edit"]["changes"][u][0]["newText"]);
        std::sort(r.begin(), r.end());
        return r;
    };
    using Testi = std::vector<std::string>;
    // Only row 2 is asked about, so only the speed's rounding is offered.
    EXPECT_EQ(nuovi(2, ut), Testi{"85"}) << e.risposta(2)->dump(1);
    EXPECT_EQ(nuovi(3, ut), Testi{"1400"}) << e.risposta(3)->dump(1);
    // Rows 0 to 5 take in all three. After sorting, "\r\n" comes first because CR sorts before the
    // digits.
    EXPECT_EQ(nuovi(4, ut), (Testi{"\r\n", "1400", "85"}));
    // Rows 0 and 1 hold no problem, so the list is empty however many mangled diagnostics the
    // client sends.
    EXPECT_EQ(nuovi(5, ut), Testi{});
    // A document without [generale] is offered the header as an insertion.
    EXPECT_EQ(nuovi(6, uv), Testi{"[generale]\r\n"}) << e.risposta(6)->dump(1);
    // The line break goes in place of the blanks between the header and the row.
    EXPECT_EQ(nuovi(7, ut), Testi{"\r\n"}) << e.risposta(7)->dump(1);
    const Json a_capo = (*e.risposta(7))["result"][0]["edit"]["changes"][ut][0]["range"];
    // Character 9 is the single space after "[segnali]", which is 9 characters long, so the edit
    // puts the line break in place of that blank.
    EXPECT_EQ(a_capo["start"], (Json{{"line", 5}, {"character", 9}}));
    EXPECT_EQ(a_capo["end"], (Json{{"line", 5}, {"character", 10}}));
}

// A document of 50 MB is taken, checked and answered: one indication board whose text fills
// it, after the shipped rows.
TEST_F(LspConCartella, UnDocumentoDi50MB) {
    const std::string ul = uri("Grande_linea.txt");
    std::string testo = testo_di(righe_linea());
    const std::size_t fine = testo.rfind("[fine]");
    // 50 << 20 is 52,428,800 'X' characters, put in the board's text field before "[fine]" so the
    // rows ahead keep their line numbers.
    testo.insert(fine, "cartello_indicatore,  120500,   (" +
                           std::string(std::size_t{50} << 20, 'X') + ")\r\n");
    const Esito e =
        sessione({inizializza(), apri(ul, testo), in_punto(2, "textDocument/hover", ul, 418, 40),
                  richiesta(3, "shutdown"), notifica("exit")});
    EXPECT_EQ(e.stato, 0);
    ASSERT_FALSE(e.diagnostiche(ul).empty());
    ASSERT_TRUE((*e.risposta(2))["result"].is_object());
    EXPECT_NE((*e.risposta(2))["result"]["contents"]["value"].get<std::string>().find("`testo`"),
              std::string::npos);
}

// ---- what each client takes ----

// Snippets only to a client that declares them; plain text otherwise (the keyword and its
// empty fields' commas). A keyword that names class 4 offers class 4 first.
TEST_F(LspConCartella, SnippetSoloAChiLiDichiara) {
    const std::string ul = uri("Prova_linea.txt");
    const std::string linea = "[generale]\r\nlunghezza percorso, 1000\r\n[curve]\r\ncur\r\n";
    for (const bool snippet : {false, true}) {
        const Esito e =
            sessione({inizializza(1, false, snippet), apri(ul, linea),
                      in_punto(2, "textDocument/completion", ul, 3, 3), notifica("exit")});
        std::map<std::string, Json> voci;
        for (const Json& v : (*e.risposta(2))["result"]["items"]) voci[v["label"]] = v;
        ASSERT_TRUE(voci.contains("curvad4") && voci.contains("pendenza")) << snippet;
        for (const auto& [etichetta, v] : voci) {
            const std::string testo = v["textEdit"]["newText"];
            // insertTextFormat 1 is plain text and 2 is snippet, and "${" must appear only in
            // snippets.
            EXPECT_EQ(v["insertTextFormat"], snippet ? 2 : 1) << etichetta;
            EXPECT_EQ(testo.find("${") != std::string::npos, snippet) << testo;
        }
        const std::string curva = voci["curvad4"]["textEdit"]["newText"];
        const std::string pendenza = voci["pendenza"]["textEdit"]["newText"];
        if (snippet) {
            // The snippet opens with a choice of side, listing the side the label names first: d
            // for curvad4 and s for curvas4.
            EXPECT_TRUE(curva.starts_with("curva${1|d,s|}${2|4,")) << curva;
            EXPECT_TRUE(voci["curvas4"]["textEdit"]["newText"].get<std::string>().starts_with(
                "curva${1|s,d|}${2|4,"));
        } else {
            EXPECT_EQ(curva.substr(0, 9), "curvad4, ") << curva;
            // Without snippets a keyword with two empty fields becomes its name followed by a
            // comma for each empty field.
            EXPECT_EQ(pendenza, "pendenza, ,");
        }
    }
}

// Documentation in markdown only to a client that shows it; plain text, with no asterisks or
// backticks, to one that does not say so (Kate's completion list, Emacs without markdown-mode).
TEST_F(LspConCartella, MarkdownSoloAChiLoMostra) {
    const std::string ul = uri("Prova_linea.txt");
    const std::string linea =
        "[generale]\r\nlunghezza percorso, 1000\r\n[pendenze]\r\npendenza, 0, 5\r\n";
    for (const bool markdown : {false, true}) {
        const Esito e =
            sessione({inizializza(1, false, false, markdown), apri(ul, linea),
                      in_punto(2, "textDocument/hover", ul, 3, 1),
                      in_punto(3, "textDocument/completion", ul, 3, 0),
                      in_punto(4, "textDocument/signatureHelp", ul, 3, 11), notifica("exit")});
        // One documentation per feature: hover, the first completion item, the first signature.
        // Each must use the format the client declared.
        std::vector<Json> documenti = {
            (*e.risposta(2))["result"]["contents"],
            (*e.risposta(3))["result"]["items"][0]["documentation"],
            (*e.risposta(4))["result"]["signatures"][0]["documentation"]};
        for (const Json& d : documenti) {
            ASSERT_TRUE(d.is_object()) << markdown << " " << e.risposta(3)->dump(1);
            EXPECT_EQ(d["kind"], markdown ? "markdown" : "plaintext");
            const std::string testo = d["value"];
            EXPECT_FALSE(testo.empty());
            if (!markdown) {
                EXPECT_EQ(testo.find_first_of("`*"), std::string::npos) << testo;
            }
        }
        const std::string hover = documenti[0]["value"];
        // The markdown hover opens with a bold title. The plain one must not start with asterisks.
        EXPECT_EQ(hover.starts_with("**"), markdown) << hover;
    }
}

// Section headers: [generale] first, then the order the files write them.
TEST_F(LspConCartella, IntestazioniNellOrdineDeiFile) {
    const std::string ut = uri("Prova_706-.txt");
    // The document is a lone "[", and completion at character 1 asks for section headers.
    const Esito e = sessione({inizializza(), apri(ut, "[\r\n"),
                              in_punto(2, "textDocument/completion", ut, 0, 1), notifica("exit")});
    std::vector<std::pair<std::string, std::string>> ordinate;
    for (const Json& v : (*e.risposta(2))["result"]["items"])
        ordinate.emplace_back(v.value("sortText", v["label"].get<std::string>()), v["label"]);
    std::sort(ordinate.begin(), ordinate.end());
    ASSERT_GE(ordinate.size(), 4u);
    EXPECT_EQ(ordinate[0].second, "[generale]");
    std::vector<std::string> nomi;
    for (const auto& [ordine, nome] : ordinate) nomi.push_back(nome);
    // The expected order is that of the header lines in the shipped train description, kept only
    // when the server offers them.
    std::vector<std::string> nei_file;  // as the shipped train description writes them
    for (const std::string& r : righe_treno())
        if (r.starts_with('[') && std::find(nomi.begin(), nomi.end(), r) != nomi.end())
            nei_file.push_back(r);
    // Offered headers that the train file does not write are dropped, so the comparison checks
    // only the relative order of the shared ones.
    nomi.erase(std::remove_if(nomi.begin(), nomi.end(),
                              [&](const std::string& n) {
                                  return std::find(nei_file.begin(), nei_file.end(), n) ==
                                         nei_file.end();
                              }),
               nomi.end());
    EXPECT_EQ(nomi, nei_file);
}

// A header chosen where the editor has already closed the bracket replaces the `]` too: the
// line reads `[generale]`, never `[generale]]`.
TEST_F(LspConCartella, IntestazioneSceltaDentroLeParentesiChiuse) {
    const std::string ut = uri("Prova_706-.txt");
    struct Caso {
        std::string riga;
        int colonna;
        std::string attesa;
    };
    const std::vector<Caso> casi = {
        {"[]", 1, "[generale]"},           {"[ge]", 3, "[generale]"},
        {"[generale]", 10, "[generale]"},  {"[ge", 3, "[generale]"},
        {"[ge] [x]", 3, "[generale] [x]"},
    };
    for (const Caso& k : casi) {
        const Esito e =
            sessione({inizializza(), apri(ut, k.riga + "\r\n"),
                      in_punto(2, "textDocument/completion", ut, 0, k.colonna), notifica("exit")});
        std::string riga = k.riga;
        // Every "[generale]" item's edit is applied to the line as a client would. "[ge]" at
        // column 3 must become "[generale]", so the edit has to cover the `]` already there.
        for (const Json& v : (*e.risposta(2))["result"]["items"]) {
            if (v["label"] != "[generale]") continue;
            const Json& r = v["textEdit"]["range"];
            // The character offsets are used as string indices, which holds here because every
            // case is ASCII, where UTF-16 units and bytes agree.
            const auto da = r["start"]["character"].get<std::size_t>();
            const auto a = r["end"]["character"].get<std::size_t>();
            riga.replace(da, a - da, v["textEdit"]["newText"].get<std::string>());
        }
        EXPECT_EQ(riga, k.attesa) << k.riga << " colonna " << k.colonna;
    }
}

// A character the format cannot hold reads the same in every title: \u{…}.
TEST_F(LspConCartella, CaratteriFuoriDalFormatoNeiTitoli) {
    const std::string ut = uri("Prova_706-.txt");
    const std::string testo = "[generale]\r\n[stazioni]\r\n🚆stazione, 1500, 11\r\nstazion🚆\r\n";
    const Esito e =
        sessione({inizializza(), apri(ut, testo), in_punto(2, "textDocument/hover", ut, 2, 12),
                  in_punto(3, "textDocument/completion", ut, 3, 9), notifica("exit")});
    const Json& h = (*e.risposta(2))["result"];
    ASSERT_TRUE(h.is_object()) << e.risposta(2)->dump();
    EXPECT_TRUE(h["contents"]["value"].get<std::string>().starts_with("**\\u{1F686}stazione**"))
        << h.dump();
    bool vicina = false;
    for (const Json& v : (*e.risposta(3))["result"]["items"])
        if (v.value("preselect", false))
            vicina = v["label"] == "stazione (invece di 'stazion\\u{1F686}')";
    EXPECT_TRUE(vicina) << e.risposta(3)->dump(1);
}

// A malformed change rejects the whole notification: the text stays the last good one, and
// the client's log says why (a notification gets no answer).
TEST_F(LspConCartella, UnaModificaMalformataNonTocca) {
    const std::string ut = uri("Prova_706-.txt");
    const std::string testo = "[generale]\r\nvelocita,  0,  80\r\n";
    const auto punto = [](int r, int c) { return Json{{"line", r}, {"character", c}}; };
    // The good change alone would turn "80" (characters 15 to 17) into "83" and raise the warning
    // for speeds not a multiple of 5.
    const Json buona = {{"range", {{"start", punto(1, 15)}, {"end", punto(1, 17)}}},
                        {"text", "83"}};
    // The second change's range has no end, which rejects the whole notification, the good first
    // change included.
    const Json cambio =
        notifica("textDocument/didChange",
                 {{"textDocument", {{"uri", ut}, {"version", 2}}},
                  {"contentChanges",
                   Json::array({buona, {{"range", {{"start", punto(1, 0)}}}, {"text", "x"}}})}});
    const Esito e = sessione({inizializza(), apri(ut, testo), cambio,
                              in_punto(2, "textDocument/hover", ut, 1, 15), notifica("exit")});
    const Json& h = (*e.risposta(2))["result"];
    ASSERT_TRUE(h.is_object());
    EXPECT_NE(h["contents"]["value"].get<std::string>().find("tenuta come 80 km/h"),
              std::string::npos)
        << h.dump();
    const auto log = std::find_if(e.messaggi.begin(), e.messaggi.end(), [](const Json& m) {
        return m.value("method", "") == "window/logMessage";
    });
    ASSERT_NE(log, e.messaggi.end());
    // Type 1 is Error in the LSP message types. The log names didChange so the client's log shows
    // which notification was dropped.
    EXPECT_EQ((*log)["params"]["type"], 1);
    EXPECT_NE((*log)["params"]["message"].get<std::string>().find("didChange"), std::string::npos);
    // No publication carries the warning, which shows that the first, valid change was not applied
    // either.
    for (const Json& d : e.diagnostiche(ut))
        EXPECT_EQ(con_codice(d, "velocita-non-multipla-di-5"), nullptr) << d.dump(1);
}

// A long run of one bad row is folded as check folds it, and a document of many different
// problems publishes a bounded number, the last one counting the rest.
TEST_F(LspConCartella, DiagnosticheLimitate) {
    const std::string ut = uri("Prova_706-.txt");
    std::string uguali = "[generale]\r\n[vel_limite]\r\n";
    std::string diverse = uguali;
    // uguali repeats one row 2000 times. diverse puts each row at a new position with speeds 81 to
    // 84 in turn, none a multiple of 5, so every row gets its own warning.
    for (int i = 0; i < 2000; ++i) {
        uguali += "velocita,  0,  83\r\n";
        diverse +=
            "velocita,  " + std::to_string(i * 100) + ",  " + std::to_string(i % 4 + 81) + "\r\n";
    }
    const Esito e = sessione(std::vector<Json>{inizializza(), apri(ut, uguali), notifica("exit")});
    const auto d = e.diagnostiche(ut);
    ASSERT_FALSE(d.empty());
    ASSERT_LE(d.back().size(), 10u) << d.back().dump(1);
    bool ripiegate = false;
    // The 2000 rows are rows 3 to 2002 (one-based). "altre 1997 righe uguali, righe 6-2002" means
    // rows 3 to 5 are shown one by one and rows 6 to 2002 are folded into one entry.
    for (const Json& x : d.back())
        ripiegate = ripiegate || x["message"].get<std::string>().starts_with(
                                     "... e altre 1997 righe uguali, righe 6-2002");
    EXPECT_TRUE(ripiegate) << d.back().dump(1);

    const Esito molte =
        sessione(std::vector<Json>{inizializza(), apri(ut, diverse), notifica("exit")});
    const auto m = molte.diagnostiche(ut);
    ASSERT_FALSE(m.empty());
    // 301 entries: 300 diagnostics and a last one that counts the ones left out.
    ASSERT_EQ(m.back().size(), 301u);
    const std::string ultima = m.back().back()["message"];
    EXPECT_TRUE(ultima.starts_with("… altri ")) << ultima;
}

// ---- colours, signatures and the drawing ----

// The five numbers of each semantic token, decoded to (line, start, length, type, modifiers).
std::vector<std::array<std::uint32_t, 5>> token(const Json& dati) {
    // LSP semantic tokens come in groups of five: a line delta; a start relative to the previous
    // token's start on the same line, or absolute on a new line; then length, type and modifier
    // bits. [2,0,5,1,0, 0,7,3,2,0] decodes to (2,0,...) and (2,7,...). A trailing group of fewer
    // than five is ignored.
    std::vector<std::array<std::uint32_t, 5>> r;
    std::uint32_t riga = 0, inizio = 0;
    for (std::size_t i = 0; i + 4 < dati.size(); i += 5) {
        const auto dr = dati[i].get<std::uint32_t>();
        riga += dr;
        inizio =
            dr == 0 ? inizio + dati[i + 1].get<std::uint32_t>() : dati[i + 1].get<std::uint32_t>();
        r.push_back({riga, inizio, dati[i + 2], dati[i + 3], dati[i + 4]});
    }
    return r;
}

TEST_F(LspConCartella, ColoriComeLiLeggonoILettori) {
    const std::string ul = uri("Prova_linea.txt");
    const std::string linea =
        "note libere\r\n[generale]\r\nlunghezza percorso, 5000\r\n---\r\n[pendenze]\r\n"
        "pendenza, 100, -5\r\nparola, 3\r\n";
    const Esito e = sessione(
        {inizializza(), apri(ul, linea),
         richiesta(2, "textDocument/semanticTokens/full", {{"textDocument", {{"uri", ul}}}}),
         notifica("exit")});
    const Json& legenda =
        (*e.risposta(1))["result"]["capabilities"]["semanticTokensProvider"]["legend"];
    // tipo returns the type's index in the server's legend. An unknown name yields the legend's
    // size, which matches no token.
    const auto tipo = [&](const std::string& n) {
        const auto& t = legenda["tokenTypes"];
        return static_cast<std::uint32_t>(std::find(t.begin(), t.end(), n) - t.begin());
    };
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> colore;  // (line, start)
    std::uint32_t modificatori_pendenza = 0;
    for (const auto& t : token((*e.risposta(2))["result"]["data"])) {
        colore[{t[0], t[1]}] = t[3];
        if (t[0] == 5 && t[1] == 0) modificatori_pendenza = t[4];
    }
    EXPECT_EQ(colore[std::pair(0u, 0u)], tipo("comment"));  // before [generale]: never read
    EXPECT_EQ(colore[std::pair(1u, 0u)], tipo("namespace"));
    EXPECT_EQ(colore[std::pair(2u, 0u)], tipo("keyword"));
    // Column 20 follows "lunghezza percorso, " (18 characters and ", "), where the number starts.
    EXPECT_EQ(colore[std::pair(2u, 20u)], tipo("number"));
    EXPECT_EQ(colore[std::pair(3u, 0u)], tipo("operator"));
    EXPECT_EQ(colore[std::pair(5u, 0u)], tipo("keyword"));
    // Column 15 follows "pendenza, 100, ", where -5 starts.
    EXPECT_EQ(colore[std::pair(5u, 15u)], tipo("number"));
    EXPECT_EQ(colore[std::pair(6u, 0u)], tipo("comment"));  // runs no row
    const Json& nomi = legenda["tokenModifiers"];
    ASSERT_NE(modificatori_pendenza, 0u);
    // countr_zero gives the index of the lowest set modifier bit, which must name "pendenza" in
    // the legend's modifier list.
    EXPECT_EQ(nomi[static_cast<std::size_t>(std::countr_zero(modificatori_pendenza))], "pendenza");
}

TEST_F(LspConCartella, FirmaDelCampoDopoLaVirgola) {
    const std::string ut = uri("Prova_706-.txt");
    const std::string testo = "[generale]\r\n[stazioni]\r\nstazione, 1500, 1\r\n";
    // Character 16 follows "stazione, 1500, ", so the active parameter is the second field, index
    // 1 (tipo). Character 4 is inside the keyword, where no signature is given.
    const Esito e = sessione(
        {inizializza(), apri(ut, testo), in_punto(2, "textDocument/signatureHelp", ut, 2, 16),
         in_punto(3, "textDocument/signatureHelp", ut, 2, 4), notifica("exit")});
    const Json& f = (*e.risposta(2))["result"];
    ASSERT_TRUE(f.is_object()) << e.risposta(2)->dump();
    EXPECT_EQ(f["activeParameter"], 1);
    const Json& firma = f["signatures"][0];
    EXPECT_TRUE(firma["label"].get<std::string>().starts_with("stazione, pos, tipo, "));
    const Json& tipo = firma["parameters"][1];
    // The parameter label is an offset pair into the signature's label, and the four characters
    // from its start must read "tipo".
    EXPECT_EQ(firma["label"].get<std::string>().substr(tipo["label"][0], 4), "tipo");
    // The parameter's documentation contains a list item after a blank line, such as a list of
    // accepted values.
    EXPECT_NE(tipo["documentation"]["value"].get<std::string>().find("\n\n- "), std::string::npos);
    EXPECT_TRUE((*e.risposta(3))["result"].is_null());  // on the keyword
}

// The drawing of the pair the editor holds, each station, signal and board tied to its row;
// an error keeps the last good page and names the error.
TEST_F(LspConCartella, IlDisegnoDellaCoppia) {
    const std::string ul = uri("Prova_linea.txt");
    const std::string ut = uri("Prova_706-.txt");
    const auto disegno = [&](int id) {
        // brunavia/disegno is a request outside standard LSP, answered with the SVG, the drawn
        // elements and any error.
        return richiesta(id, "brunavia/disegno", {{"textDocument", {{"uri", ut}}}});
    };
    std::string treno = testo_di(righe_treno());
    const Json errore =
        notifica("textDocument/didChange",
                 {{"textDocument", {{"uri", ut}, {"version", 2}}},
                  {"contentChanges", Json::array({{{"range",
                                                    {{"start", {{"line", 70}, {"character", 13}}},
                                                     {"end", {{"line", 70}, {"character", 17}}}}},
                                                   {"text", "1525"}}})}});
    // The server runs directly here because the drawing callback has to be passed to
    // esegui_server, and the sessione helper passes none.
    std::istringstream in;
    std::ostringstream out;
    std::string ingresso;
    // A character Windows-1252 lacks stops the drawing as it stops the check.
    const Json freccia =
        notifica("textDocument/didChange",
                 {{"textDocument", {{"uri", ut}, {"version", 3}}},
                  {"contentChanges", Json::array({{{"range",
                                                    {{"start", {{"line", 3}, {"character", 0}}},
                                                     {"end", {{"line", 3}, {"character", 0}}}}},
                                                   {"text", "\u2192"}}})}});
    for (const Json& m : {inizializza(), apri(ul, testo_di(righe_linea())), apri(ut, treno),
                          disegno(2), errore, disegno(3), freccia, disegno(4), notifica("exit")})
        ingresso += incornicia(m);
    in.str(ingresso);
    strumento::lsp::esegui_server(in, out, false, disegna_pagina);
    std::istringstream letti(out.str());
    std::map<int, Json> risposte;
    for (std::string corpo;
         strumento::lsp::leggi_messaggio(letti, corpo) == strumento::lsp::Lettura::messaggio;) {
        const Json m = Json::parse(corpo);
        // Only answers are kept, keyed by id. Notifications such as diagnostics are dropped.
        if (m.contains("id")) risposte[m["id"]] = m;
    }
    const Json& buono = risposte[2]["result"];
    ASSERT_TRUE(buono["svg"].is_string()) << risposte[2].dump().substr(0, 2000);
    EXPECT_TRUE(buono["errore"].is_null());
    const std::string svg = buono["svg"];
    std::set<std::string> tipi;
    for (const Json& el : buono["elementi"]) {
        tipi.insert(el["tipo"]);
        // Each element's id must appear in a data-elemento attribute of the SVG, which ties the
        // shape to its row.
        EXPECT_NE(svg.find("data-elemento=\"" + el["id"].get<std::string>() + "\""),
                  std::string::npos)
            << el.dump();
    }
    EXPECT_TRUE(tipi.contains("stazione") && tipi.contains("segnale") && tipi.contains("cartello"));
    const auto prima = std::find_if(buono["elementi"].begin(), buono["elementi"].end(),
                                    [](const Json& el) { return el["tipo"] == "stazione"; });
    ASSERT_NE(prima, buono["elementi"].end());
    EXPECT_EQ((*prima)["uri"], ut);
    // The element's row is zero-based (69), while its description names the one-based row 70.
    EXPECT_EQ((*prima)["riga"], 69) << prima->dump();  // ORVADA CENTRALE's row
    EXPECT_NE((*prima)["descrizione"].get<std::string>().find("riga 70 di Prova_706-.txt"),
              std::string::npos);

    const Json& guasto = risposte[3]["result"];
    EXPECT_EQ(guasto["svg"], buono["svg"]);
    ASSERT_TRUE(guasto["errore"].is_object()) << risposte[3].dump().substr(0, 2000);
    EXPECT_EQ(guasto["errore"]["uri"], ut);
    EXPECT_EQ(guasto["errore"]["riga"], 70);
    EXPECT_NE(guasto["errore"]["messaggio"].get<std::string>().find("Errore n. 8"),
              std::string::npos);

    const Json& non_convertito = risposte[4]["result"];
    EXPECT_EQ(non_convertito["svg"], buono["svg"]);
    ASSERT_TRUE(non_convertito["errore"].is_object()) << risposte[4].dump().substr(0, 2000);
    EXPECT_EQ(non_convertito["errore"]["riga"], 3);
    EXPECT_NE(non_convertito["errore"]["messaggio"].get<std::string>().find("U+2192"),
              std::string::npos)
        << non_convertito["errore"].dump();
}

// ---- the executable over pipes ----

// The server as a child process, its standard input and output on pipes.
class ServerFiglio {
public:
    // The child is the built tool run with the single argument "lsp".
    ServerFiglio() : figlio_(BRUNAVIA_TOOL_EXE, {"lsp"}) {}
    void invia(const Json& j) { figlio_.scrivi(incornicia(j)); }
    // The next message, or null after ten seconds of silence or at the end of output.
    Json ricevi() {
        // Whole messages are cut from the buffered bytes first. More is read only when no complete
        // message is held.
        for (;;) {
            const auto fine_intestazione = letti_.find("\r\n\r\n");
            if (fine_intestazione != std::string::npos) {
                // The length is read from the text after the first ':', which assumes
                // Content-Length is the only header. stoul skips the leading space.
                const std::size_t n = std::stoul(letti_.substr(letti_.find(':') + 1));
                // The body is taken only once all n bytes after the blank line have arrived.
                // Otherwise the loop reads more and tries again.
                if (letti_.size() >= fine_intestazione + 4 + n) {
                    Json j = Json::parse(letti_.substr(fine_intestazione + 4, n));
                    letti_.erase(0, fine_intestazione + 4 + n);
                    return j;
                }
            }
            const std::string letti = figlio_.leggi(std::chrono::seconds(10));
            // An empty read means ten seconds passed with nothing, or the child's output ended.
            // Either way the caller gets null.
            if (letti.empty()) return nullptr;
            letti_ += letti;
        }
    }
    // The next message that is an answer to `id` or a notification `metodo`.
    Json attendi_messaggio(const Json& id, const std::string& metodo = "") {
        // Every message that does not match is thrown away, so a test must wait for messages in
        // the order the server sends them.
        for (Json j = ricevi(); !j.is_null(); j = ricevi()) {
            if (j.contains("id") && j["id"] == id) return j;
            if (!metodo.empty() && j.value("method", "") == metodo) return j;
        }
        return nullptr;
    }
    void chiudi_ingresso() { figlio_.chiudi_ingresso(); }
    int attendi() { return figlio_.attendi(); }

private:
    prova::ProcessoFiglio figlio_;
    std::string letti_;
};

TEST_F(LspConCartella, SessioneConLEseguibileSuPipe) {
    const std::string ut = uri("Prova_706-.txt");
    su_disco("Prova_linea.txt", testo_di(righe_linea()));
    ServerFiglio s;
    s.invia(inizializza());
    ASSERT_TRUE(s.attendi_messaggio(1).contains("result"));
    s.invia(notifica("initialized"));
    std::string treno = testo_di(righe_treno());
    s.invia(apri(ut, treno));
    // Passing null as id lets only the method match, since the server's answers in this session
    // all carry numeric ids.
    const Json pulite = s.attendi_messaggio(nullptr, "textDocument/publishDiagnostics");
    ASSERT_TRUE(pulite.is_object());
    // The shipped pair is free of problems, so the first publication is empty.
    EXPECT_EQ(pulite["params"]["diagnostics"].size(), 0u) << pulite.dump(1);
    // A change for the worse, then the hover on it.
    s.invia(
        notifica("textDocument/didChange",
                 {{"textDocument", {{"uri", ut}, {"version", 2}}},
                  {"contentChanges", Json::array({{{"range",
                                                    {{"start", {{"line", 44}, {"character", 22}}},
                                                     {"end", {{"line", 44}, {"character", 24}}}}},
                                                   {"text", "83"}}})}}));
    const Json dopo = s.attendi_messaggio(nullptr, "textDocument/publishDiagnostics");
    ASSERT_TRUE(dopo.is_object());
    EXPECT_EQ(dopo["params"]["version"], 2);
    ASSERT_NE(con_codice(dopo["params"]["diagnostics"], "velocita-non-multipla-di-5"), nullptr)
        << dopo.dump(1);
    s.invia(in_punto(2, "textDocument/hover", ut, 44, 22));
    const Json h = s.attendi_messaggio(2);
    EXPECT_NE(h["result"]["contents"]["value"].get<std::string>().find("tenuta come 85"),
              std::string::npos);
    // Changes in a burst: the diagnostics published never go back to an older text, and the
    // last ones are those of the last change.
    for (int v = 3; v <= 22; ++v) {
        // Versions 3 to 22 alternate the speed: even versions write 85, odd ones 83. The last, 22,
        // is even, so it must leave no diagnostics.
        const Json da = {{"line", 44}, {"character", 22}};
        const Json a = {{"line", 44}, {"character", 24}};
        s.invia(
            notifica("textDocument/didChange",
                     {{"textDocument", {{"uri", ut}, {"version", v}}},
                      {"contentChanges", Json::array({{{"range", {{"start", da}, {"end", a}}},
                                                       {"text", v % 2 == 0 ? "85" : "83"}}})}}));
    }
    int ultima = 0;
    // Intermediate versions may be skipped, so the loop only requires the versions it sees never
    // to go down, and it waits until version 22 arrives.
    while (ultima < 22) {
        const Json p = s.attendi_messaggio(nullptr, "textDocument/publishDiagnostics");
        ASSERT_TRUE(p.is_object()) << "after version " << ultima;
        const int v = p["params"]["version"].get<int>();
        EXPECT_GE(v, ultima);
        ultima = v;
        if (v == 22) {
            EXPECT_TRUE(p["params"]["diagnostics"].empty()) << p.dump(1);
        }
    }
    s.invia(richiesta(3, "shutdown"));
    EXPECT_TRUE(s.attendi_messaggio(3)["result"].is_null());
    s.invia(notifica("exit"));
    // exit after shutdown makes the child end with status 0.
    EXPECT_EQ(s.attendi(), 0);
}

TEST(StrumentoLsp, UnClienteCheSparisceChiudeIlServer) {
    ServerFiglio s;
    s.invia(inizializza());
    ASSERT_TRUE(s.attendi_messaggio(1).contains("result"));
    // Closing the child's standard input with no shutdown ends the server with status 1.
    s.chiudi_ingresso();
    EXPECT_EQ(s.attendi(), 1);
}

// ---- a real client ----

std::optional<std::filesystem::path> nel_path(const std::string& programma) {
    const char* path = std::getenv("PATH");
    // PATH is split on ':', the POSIX separator. An unset PATH gives no folders, so the lookup
    // returns nullopt.
    std::istringstream cartelle(path != nullptr ? path : "");
    for (std::string c; std::getline(cartelle, c, ':');)
        if (std::filesystem::exists(std::filesystem::path(c) / programma))
            return std::filesystem::path(c) / programma;
    return std::nullopt;
}

// Neovim's own client, headless (tests/nvim/sessione.lua), on a train description in
// Windows-1252 whose accented keyword stands before a speed that is no multiple of 5.
TEST_F(LspConCartella, NeovimRiceveDiagnosiHoverECompletamento) {
    const auto nvim = nel_path("nvim");
    if (!nvim) GTEST_SKIP() << "nvim non installato (scripts/deps.sh)";
    su_disco("Prova_linea.txt", testo_di(righe_linea()));
    std::string treno = testo_di(righe_treno());
    const std::string vecchia = "velocita,       0,    60";
    // The accented keyword keeps the original spacing, so the speed sits one byte later than the
    // character count.
    treno.replace(treno.find(vecchia), vecchia.size(), "velocità,       0,    83");
    su_disco("Prova_706-.txt", treno);
    const std::filesystem::path radice = std::filesystem::path(BRUNAVIA_README).parent_path();
    const std::filesystem::path lua = radice / "tests" / "nvim" / "sessione.lua";
    const std::filesystem::path uscita = cartella / "nvim.json";
    // The Lua session script reads these variables: the tool to start, the plugin, where to write
    // its JSON results, and the "line,column" positions for hover and completion.
    prova::imposta_variabile("BRUNAVIA_TOOL", BRUNAVIA_TOOL_EXE);
    prova::imposta_variabile("BRUNAVIA_NVIM_PLUGIN",
                             (radice / "editors" / "nvim" / "brunavia.lua").string());
    prova::imposta_variabile("BRUNAVIA_NVIM_USCITA", uscita.string());
    prova::imposta_variabile("BRUNAVIA_HOVER", "44,23");
    prova::imposta_variabile("BRUNAVIA_COMPLETAMENTO", "69,3");
    // nvim runs with the temporary folder as working directory, so the relative file name opens
    // the train written there.
    const auto esito = prova::esegui(*nvim, {"--headless", "-u", lua.string(), "Prova_706-.txt"},
                                     cartella.percorso());
    ASSERT_EQ(esito.stato, 0) << esito.errori;
    const Json r = Json::parse(prova::leggi_byte(uscita));
    // Only the one warning is expected, so the on-disk line file gives the train its partner with
    // no other problems.
    ASSERT_EQ(r["diagnostiche"].size(), 1u) << r.dump(1);
    EXPECT_EQ(r["diagnostiche"][0]["codice"], "velocita-non-multipla-di-5");
    EXPECT_EQ(r["diagnostiche"][0]["riga"], 44);
    EXPECT_EQ(r["diagnostiche"][0]["colonna"], 23);  // a byte column: "à" is two bytes
    EXPECT_NE(r["hover"].get<std::string>().find("tenuta come 85 km/h"), std::string::npos);
    const Json& voci = r["completamento"];
    EXPECT_NE(std::find(voci.begin(), voci.end(), "stazione"), voci.end()) << voci.dump();
    // CTRL-X CTRL-O on `stazoine` keeps the correction, which Neovim 0.7's own drops.
    ASSERT_FALSE(r["omni"].empty()) << r.dump(1);
    EXPECT_TRUE(r["omni"][0].get<std::string>().starts_with("stazione")) << r["omni"].dump();
    // Saved as the readers take it: Windows-1252 with CR LF.
    const std::string salvato = prova::leggi_byte(cartella / "Prova_706-.txt");
    EXPECT_NE(salvato.find("stazione, 100, CITT\xC0\r\n"), std::string::npos);
    // No 0xC3 byte may remain. That is the first byte UTF-8 uses for Latin letters such as à, so
    // its absence shows the save did not write UTF-8.
    EXPECT_EQ(salvato.find("\xC3"), std::string::npos);
}

// ---- the field tables ----

// Every row the shipped scenario writes splits into exactly the fields of its table.
TEST(CampiRighe, OgniRigaSpeditaHaICampiDellaSuaTabella) {
    // Both shipped descriptions are split with the train flag matching them. Rows without a type,
    // such as headers, are skipped.
    for (const bool treno : {false, true}) {
        int viste = 0;
        for (const std::string& riga : treno ? righe_treno() : righe_linea()) {
            const strumento::RigaScritta r = strumento::dividi_riga(riga, treno);
            if (!r.tipo) continue;
            ++viste;
            EXPECT_EQ(r.campi.size(), strumento::forma_di(*r.tipo).campi.size()) << riga;
        }
        // More than 100 typed rows must be checked, so an empty split cannot pass.
        EXPECT_GT(viste, 100);
    }
}

}  // namespace
}  // namespace brunavia
