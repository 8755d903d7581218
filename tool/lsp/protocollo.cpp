/*
 * Translates between LSP's JSON-RPC messages and the server's types using nlohmann::json.
 * leggi_busta sorts an incoming body into a request or notification, a response to pass over, or a
 * JSON-RPC error. The from_json overloads read parameters and throw when a required member is
 * missing, of the wrong type, or a negative position. The to_json overloads build results, writing
 * documentation as markdown or as stripped plain text depending on each type's `semplice` flag.
 * The corpo_* functions wrap results, errors and notifications in JSON-RPC 2.0 bodies written as
 * compact JSON.
 */
#include "tool/lsp/protocollo.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace brunavia::strumento::lsp {
namespace {

// LSP severity tag for text shown faded, as unused.
constexpr int kTagNonNecessario = 1;
// These are LSP's InsertTextFormat values: 1 for plain text and 2 for snippets.
constexpr int kFormatoSnippet = 2;
constexpr int kFormatoTesto = 1;

// A member that must be there (nlohmann's `at` throws a Json::exception naming it).
const Json& membro(const Json& j, const char* nome) {
    return j.at(nome);
}

// A member that may be missing: null then.
const Json* facoltativo(const Json& j, const char* nome) {
    if (!j.is_object()) return nullptr;
    const auto it = j.find(nome);
    // A value that is not an object yields nullptr, so a path through a scalar ends there. An
    // explicit null counts as missing.
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

// A path of members that may each be missing.
const Json* percorso(const Json& j, std::initializer_list<const char*> nomi) {
    const Json* p = &j;
    for (const char* n : nomi)
        if (p = facoltativo(*p, n); p == nullptr) return nullptr;
    return p;
}

std::string uri_di(const Json& j) {
    return membro(membro(j, "textDocument"), "uri").get<std::string>();
}

}  // namespace

void to_json(Json& j, const Posizione& p) {
    j = {{"line", p.line}, {"character", p.character}};
}
// Lines and characters are unsigned in LSP: a negative one is malformed.
void from_json(const Json& j, Posizione& p) {
    p.line = membro(j, "line").get<int>();
    p.character = membro(j, "character").get<int>();
    if (p.line < 0 || p.character < 0) throw std::invalid_argument("posizione negativa");
}
void to_json(Json& j, const Intervallo& r) {
    j = {{"start", r.start}, {"end", r.end}};
}
void from_json(const Json& j, Intervallo& r) {
    r.start = membro(j, "start").get<Posizione>();
    r.end = membro(j, "end").get<Posizione>();
}
void to_json(Json& j, const Luogo& l) {
    j = {{"uri", l.uri}, {"range", l.range}};
}

std::variant<Messaggio, ErroreMessaggio> leggi_busta(std::string_view corpo) {
    // Parsing without exceptions returns a discarded value on bad JSON instead of throwing.
    Json j = Json::parse(corpo, nullptr, false);
    if (j.is_discarded()) return ErroreMessaggio{nullptr, kErroreSintassi, "JSON non valido"};
    if (!j.is_object())
        return ErroreMessaggio{nullptr, kRichiestaNonValida, "il messaggio non è un oggetto JSON"};
    Messaggio m;
    // Only a string or integer id is accepted: a null or fractional id is answered with an error
    // whose id is null.
    if (const auto id = j.find("id"); id != j.end()) {
        if (!id->is_string() && !id->is_number_integer())
            return ErroreMessaggio{nullptr, kRichiestaNonValida, "id non valido"};
        m.id = *id;
    }
    const auto metodo = j.find("method");
    if (metodo == j.end() || !metodo->is_string()) {
        // A response to a request of ours (the server sends none) is passed over.
        if (m.id && (j.contains("result") || j.contains("error"))) {
            m.risposta = true;
            return m;
        }
        // The error carries the request's id when it has one, and null otherwise.
        return ErroreMessaggio{m.id.value_or(Json()), kRichiestaNonValida, "manca il metodo"};
    }
    m.metodo = metodo->get<std::string>();
    if (const auto p = j.find("params"); p != j.end()) m.parametri = std::move(*p);
    return m;
}

// Matches the four notifications that change the document set.
bool cambia_documenti(std::string_view metodo) {
    constexpr std::array<std::string_view, 4> kCambi = {
        "textDocument/didOpen", "textDocument/didChange", "textDocument/didClose",
        "textDocument/didSave"};
    for (const std::string_view c : kCambi)
        if (metodo == c) return true;
    return false;
}

namespace {

// Whether the array at `via` lists "markdown".
bool offre_markdown(const Json& j, std::initializer_list<const char*> via) {
    const Json* formati = percorso(j, via);
    if (formati == nullptr || !formati->is_array()) return false;
    // Each element is compared with the string "markdown", so a non-string element never matches.
    return std::find(formati->begin(), formati->end(), "markdown") != formati->end();
}

// The documentation as a client without markdown shows it: no asterisks, no backticks.
Json documentazione(const std::string& markdown, bool semplice) {
    // The plain form drops every backtick and each "**", and keeps a single asterisk: "**nome**:
    // `x`" becomes "nome: x".
    if (!semplice) return {{"kind", "markdown"}, {"value", markdown}};
    std::string testo;
    testo.reserve(markdown.size());
    for (std::size_t i = 0; i < markdown.size(); ++i) {
        if (markdown[i] == '`') continue;
        if (markdown.compare(i, 2, "**") == 0) {
            ++i;
            continue;
        }
        testo += markdown[i];
    }
    return {{"kind", "plaintext"}, {"value", std::move(testo)}};
}

}  // namespace

void from_json(const Json& j, ParametriInizializza& p) {
    // Any "utf-8" entry in positionEncodings sets utf8. Otherwise the field keeps its initial
    // value.
    if (const Json* c = percorso(j, {"capabilities", "general", "positionEncodings"});
        c != nullptr && c->is_array())
        for (const Json& x : *c)
            if (x == "utf-8") p.utf8 = true;
    const Json* s = percorso(
        j, {"capabilities", "textDocument", "completion", "completionItem", "snippetSupport"});
    // Snippets are on only when the member is the boolean true.
    p.snippet = s != nullptr && s->is_boolean() && s->get<bool>();
    p.markdown_completamento = offre_markdown(
        j, {"capabilities", "textDocument", "completion", "completionItem", "documentationFormat"});
    p.markdown_hover =
        offre_markdown(j, {"capabilities", "textDocument", "hover", "contentFormat"});
    p.markdown_firma = offre_markdown(j, {"capabilities", "textDocument", "signatureHelp",
                                          "signatureInformation", "documentationFormat"});
}

void from_json(const Json& j, DocumentoAperto& d) {
    const Json& td = membro(j, "textDocument");
    d.uri = membro(td, "uri").get<std::string>();
    const Json* v = facoltativo(td, "version");
    // A missing or null version reads as 0.
    d.version = v != nullptr ? v->get<int>() : 0;
    d.text = membro(td, "text").get<std::string>();
}

void from_json(const Json& j, Cambio& c) {
    // Without a range, the change leaves range unset, and the text is the whole new document.
    if (const Json* r = facoltativo(j, "range")) c.range = r->get<Intervallo>();
    c.text = membro(j, "text").get<std::string>();
}

void from_json(const Json& j, ParametriCambio& p) {
    p.uri = uri_di(j);
    // A missing version leaves p.version as it was.
    if (const Json* v = facoltativo(membro(j, "textDocument"), "version"))
        p.version = v->get<int>();
    const Json& cambi = membro(j, "contentChanges");
    // Checked first so that a non-array gets a named error.
    if (!cambi.is_array()) throw std::invalid_argument("contentChanges non è una lista");
    p.cambi = cambi.get<std::vector<Cambio>>();
}

void from_json(const Json& j, ParametriDocumento& p) {
    p.uri = uri_di(j);
}

void from_json(const Json& j, ParametriPosizione& p) {
    p.uri = uri_di(j);
    p.position = membro(j, "position").get<Posizione>();
}

void from_json(const Json& j, ParametriIntervallo& p) {
    p.uri = uri_di(j);
    p.range = membro(j, "range").get<Intervallo>();
}

void to_json(Json& j, const Diagnostica& d) {
    j = {{"range", d.range},
         {"severity", d.severity},
         {"source", "brunavia"},
         {"message", d.message}};
    // When code holds neither an int nor a string, no code member is written.
    if (const int* n = std::get_if<int>(&d.code)) j["code"] = *n;
    if (const std::string* s = std::get_if<std::string>(&d.code)) j["code"] = *s;
    if (d.non_necessaria) j["tags"] = Json::array({kTagNonNecessario});
    if (!d.related.empty()) {
        Json r = Json::array();
        for (const InformazioneCollegata& i : d.related)
            r.push_back({{"location", i.location}, {"message", i.message}});
        j["relatedInformation"] = std::move(r);
    }
}

void to_json(Json& j, const Pubblicazione& p) {
    j = {{"uri", p.uri}, {"version", p.versione}, {"diagnostics", p.diagnostiche}};
}

void to_json(Json& j, const VoceCompletamento& v) {
    // Each item replaces its range through textEdit, as a snippet or as plain text according to
    // v.snippet.
    j = {{"label", v.label},
         {"kind", v.kind},
         {"insertTextFormat", v.snippet ? kFormatoSnippet : kFormatoTesto},
         {"textEdit", {{"range", v.range}, {"newText", v.newText}}}};
    if (!v.detail.empty()) j["detail"] = v.detail;
    if (!v.documentazione.empty())
        j["documentation"] = documentazione(v.documentazione, v.semplice);
    if (!v.sortText.empty()) j["sortText"] = v.sortText;
    if (!v.filterText.empty()) j["filterText"] = v.filterText;
    if (v.preselect) j["preselect"] = true;
}

void to_json(Json& j, const Completamento& c) {
    // isIncomplete is false, so the client may filter the list as typing goes on without asking
    // again.
    j = {{"isIncomplete", false}, {"items", c.items}};
}

void to_json(Json& j, const AzioneCodice& a) {
    // Each action is a single preferred quickfix tied to its diagnostic, with one edit in one
    // document.
    j = {{"title", a.titolo},
         {"kind", "quickfix"},
         {"diagnostics", Json::array({a.diagnostica})},
         {"isPreferred", true},
         {"edit",
          {{"changes", {{a.uri, Json::array({{{"range", a.range}, {"newText", a.newText}}})}}}}}};
}

void to_json(Json& j, const Hover& h) {
    j = {{"contents", documentazione(h.markdown, h.semplice)}, {"range", h.range}};
}

void to_json(Json& j, const AiutoFirma& a) {
    Json parametri = Json::array();
    for (const AiutoFirma::Parametro& p : a.parametri)
        parametri.push_back({{"label", Json::array({p.da, p.a})},
                             {"documentation", documentazione(p.documentazione, a.semplice)}});
    j = {{"signatures",
          Json::array({{{"label", a.etichetta},
                        {"documentation", documentazione(a.documentazione, a.semplice)},
                        {"parameters", std::move(parametri)},
                        {"activeParameter", a.attivo}}})},
         {"activeSignature", 0},
         {"activeParameter", a.attivo}};
}

void to_json(Json& j, const TokenSemantici& t) {
    j = {{"data", t.dati}};
}

void to_json(Json& j, const RisultatoDisegno& r) {
    Json elementi = Json::array();
    for (const ElementoDisegno& e : r.elementi)
        elementi.push_back({{"id", e.id},
                            {"tipo", e.tipo},
                            {"uri", e.uri},
                            {"riga", e.riga},
                            {"cella", e.cella},
                            {"descrizione", e.descrizione}});
    // svg is null when nothing was drawn, and errore is null when there is no error.
    j = {{"svg", r.svg ? Json(*r.svg) : Json()}, {"elementi", std::move(elementi)}};
    j["errore"] = r.errore ? Json{{"uri", r.errore->uri},
                                  {"riga", r.errore->riga},
                                  {"messaggio", r.errore->messaggio}}
                           : Json();
}

namespace {
std::string scritto(const Json& j) {
    // Invalid UTF-8 in strings is replaced rather than thrown on, and non-ASCII characters are
    // written as they are, not escaped.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace

std::string corpo_risposta(const Json& id, const Json& risultato) {
    return scritto({{"jsonrpc", "2.0"}, {"id", id}, {"result", risultato}});
}
std::string corpo_errore(const Json& id, int codice, std::string_view messaggio) {
    return scritto({{"jsonrpc", "2.0"},
                    {"id", id},
                    {"error", {{"code", codice}, {"message", std::string(messaggio)}}}});
}
std::string corpo_notifica(std::string_view metodo, const Json& parametri) {
    return scritto({{"jsonrpc", "2.0"}, {"method", std::string(metodo)}, {"params", parametri}});
}

}  // namespace brunavia::strumento::lsp
