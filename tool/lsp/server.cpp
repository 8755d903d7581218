/*
 * Runs a Language Server Protocol session over framed messages: each message's envelope is parsed,
 * then dispatched by method through two tables, one of requests that get an answer and one of
 * notifications that get none. Opening, changing, saving or closing a description marks every open
 * description of its folder as pending. After each message the pending ones are checked as
 * line/train pairs and their diagnostics published. A check is dropped as stale when a document
 * change is already queued. Input is read either inline between messages or by a detached reader
 * thread that feeds a shared queue. The server keeps the open documents, their analyses cached by
 * version, the last published diagnostics and the last good drawing of each pair.
 */
#include "tool/lsp/server.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>
#include <variant>

#include "io/codifica_testo.h"
#include "io/sistema.h"
#include "tool/lsp/analisi.h"
#include "tool/lsp/azioni.h"
#include "tool/lsp/colori.h"
#include "tool/lsp/completamento.h"
#include "tool/lsp/coppia.h"
#include "tool/lsp/diagnostica.h"
#include "tool/lsp/firma.h"
#include "tool/lsp/hover.h"
#include "tool/lsp/protocollo.h"
#include "tool/lsp/simboli.h"
#include "tool/lsp/suggerimenti.h"
#include "tool/lsp/trasporto.h"

namespace brunavia::strumento::lsp {
namespace {

// A message as read, its envelope parsed on the reading thread.
struct Ricevuto {
    // Defaults to the end of input; `busta` holds a parsed envelope only when a whole message was
    // read.
    Lettura esito = Lettura::fine;
    std::variant<Messaggio, ErroreMessaggio> busta;
};

// Reads one framed body and parses its envelope only for a complete message. For any other outcome
// the envelope stays a default `Messaggio`, which `ricevuto` never looks at.
Ricevuto ricevi(std::istream& in) {
    std::string corpo;
    Ricevuto r;
    r.esito = leggi_messaggio(in, corpo);
    if (r.esito == Lettura::messaggio) r.busta = leggi_busta(corpo);
    return r;
}

// The messages read ahead of the server. The reading thread owns a share of it, so it
// outlives the server when the thread is still blocked on its input.
class Coda {
public:
    // Notifies after the lock is released, so the woken reader of the queue does not block at once
    // on the mutex.
    void metti(Ricevuto r) {
        {
            std::lock_guard l(m_);
            coda_.push_back(std::move(r));
        }
        cv_.notify_one();
    }
    // Blocks until a message is queued; the predicate guards against spurious wakeups. Messages
    // leave in the order they were put.
    Ricevuto prendi() {
        std::unique_lock l(m_);
        cv_.wait(l, [&] { return !coda_.empty(); });
        Ricevuto r = std::move(coda_.front());
        coda_.pop_front();
        return r;
    }
    // Checked between pending checks, so a queued message is handled before any further check.
    bool vuota() {
        std::lock_guard l(m_);
        return coda_.empty();
    }
    // Whether a change of a document waits to be handled: it makes a check of an older text
    // stale.
    bool modifica_in_attesa() {
        // Scans every queued message, and only parsed messages count; envelopes that earned an
        // error are skipped.
        std::lock_guard l(m_);
        for (const Ricevuto& r : coda_)
            if (const auto* m = std::get_if<Messaggio>(&r.busta); m && cambia_documenti(m->metodo))
                return true;
        return false;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Ricevuto> coda_;
};

// Reads in binary so the bytes reach the encoding conversion unchanged. It returns nullopt only
// when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> leggi_file(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class Server {
public:
    // A null queue disables the staleness checks: nothing is read ahead, so no newer change can be
    // waiting.
    Server(std::ostream& uscita, Coda* coda, Disegnatore disegna, bool con_lettori = true)
        : out_(uscita), coda_(coda), disegna_(std::move(disegna)), con_lettori_(con_lettori) {}

    // Handles one message read, lets it go (a document's text may be most of it), then checks
    // what it changed; an exit status when the input ended or the client sent `exit`.
    std::optional<int> ricevuto(Ricevuto r);

private:
    // Exit status 0 only after a `shutdown`, 1 otherwise, as LSP asks of `exit`.
    int uscita_finale() const { return chiuso_ ? 0 : 1; }
    // Checks and publishes every document whose pair changed, unless a newer change waits.
    void verifica_in_sospeso();
    std::optional<int> gestisci(const std::variant<Messaggio, ErroreMessaggio>& busta);
    using Richiesta = Json (Server::*)(const Json&);
    using Notifica = void (Server::*)(const Json&);
    // The transparent comparator lets `find` and `contains` take the message's `std::string`
    // method without building a key.
    static const std::map<std::string_view, Richiesta, std::less<>>& richieste();
    static const std::map<std::string_view, Notifica, std::less<>>& notifiche();

    void invia(const std::string& corpo) { scrivi_messaggio(out_, corpo); }
    void rispondi(const Json& id, const Json& risultato) { invia(corpo_risposta(id, risultato)); }
    void errore(const Json& id, int codice, std::string_view messaggio) {
        invia(corpo_errore(id, codice, messaggio));
    }
    // The diagnostics are kept as sent, so `azioni_per` offers quick fixes only for what the
    // client was shown.
    void pubblica(Pubblicazione p) {
        invia(corpo_notifica("textDocument/publishDiagnostics", p));
        pubblicate_.insert_or_assign(p.uri, std::move(p.diagnostiche));
    }
    // A notification gets no answer: its problems go to the client's log.
    void registra(int tipo, std::string_view messaggio) {
        invia(corpo_notifica("window/logMessage",
                             {{"type", tipo}, {"message", std::string(messaggio)}}));
    }
    std::optional<int> metodo(const Messaggio& m);
    void esegui_richiesta(const Messaggio& m);
    void esegui_notifica(const Messaggio& m);

    Json inizializza(const Json& p);
    Json spegni(const Json& p);
    Json hover_in(const Json& p);
    Json completa(const Json& p);
    Json suggerisci(const Json& p);
    Json simboli_di(const Json& p);
    Json azioni_per(const Json& p);
    Json colori_di(const Json& p);
    Json firma_in(const Json& p);
    Json disegno(const Json& p);

    void apri(const Json& p);
    void cambia(const Json& p);
    void salva(const Json& p);
    void chiudi(const Json& p);
    void da_verificare(const std::string& uri);

    const Documento* documento(const std::string& uri) const;
    const Analisi& analisi_di(const Documento& d);
    bool e_treno(const Documento& d) const;
    std::size_t carattere(const Documento& d, const Posizione& p) const;
    std::optional<Descrizione> partner(const Documento& d, bool treno, std::string& nome);
    void verifica(const std::string& uri);

    std::ostream& out_;
    Coda* coda_;
    Disegnatore disegna_;
    // Runs the description readers: checks the documents, publishes their diagnostics and
    // colours them. Without them, the protocol alone: colours are an empty list.
    bool con_lettori_;
    // Keyed by the line description's URI, so the train and line documents of one pair share one
    // entry.
    std::map<std::string, RisultatoDisegno> ultimi_disegni_;  // the last good, per pair
    bool inizializzato_ = false;
    bool chiuso_ = false;
    // UTF-16 columns unless `initialize` finds that the client offers UTF-8.
    Codifica cod_ = Codifica::utf16;
    ParametriInizializza cliente_;  // what the client takes
    std::map<std::string, Documento> documenti_;
    std::map<std::string, std::vector<Diagnostica>> pubblicate_;  // as last published
    // Each analysis is stored with the document version it was made from.
    std::map<std::string, std::pair<int, Analisi>> analisi_;
    // Ordered, so pending documents are checked in URI order.
    std::set<std::string> sospesi_;
};

// The requests the server answers, by method.
const std::map<std::string_view, Server::Richiesta, std::less<>>& Server::richieste() {
    // Built once, on the first call, and shared by every message after.
    static const std::map<std::string_view, Richiesta, std::less<>> t = {
        {"shutdown", &Server::spegni},
        {"textDocument/hover", &Server::hover_in},
        {"textDocument/completion", &Server::completa},
        {"textDocument/inlayHint", &Server::suggerisci},
        {"textDocument/documentSymbol", &Server::simboli_di},
        {"textDocument/codeAction", &Server::azioni_per},
        {"textDocument/semanticTokens/full", &Server::colori_di},
        {"textDocument/signatureHelp", &Server::firma_in},
        {"brunavia/disegno", &Server::disegno},
    };
    return t;
}

// The notifications it acts on; any other is passed over.
const std::map<std::string_view, Server::Notifica, std::less<>>& Server::notifiche() {
    static const std::map<std::string_view, Notifica, std::less<>> t = {
        {"textDocument/didOpen", &Server::apri},
        {"textDocument/didChange", &Server::cambia},
        {"textDocument/didSave", &Server::salva},
        {"textDocument/didClose", &Server::chiudi},
    };
    return t;
}

// An outcome that is neither a message nor the end skips handling but still runs the pending
// checks. Clearing `r` frees the message, which may carry a whole document's text, before those
// checks run. An exit status returns without checking.
std::optional<int> Server::ricevuto(Ricevuto r) {
    if (r.esito == Lettura::fine) return uscita_finale();
    if (r.esito == Lettura::messaggio) {
        const std::optional<int> fine = gestisci(r.busta);
        r = {};
        if (fine) return fine;
    }
    verifica_in_sospeso();
    return std::nullopt;
}

// Envelope errors are answered with their own code and id. Responses to the server's own requests
// are passed over.
std::optional<int> Server::gestisci(const std::variant<Messaggio, ErroreMessaggio>& busta) {
    if (const auto* e = std::get_if<ErroreMessaggio>(&busta)) {
        errore(e->id, e->codice, e->messaggio);
        return std::nullopt;
    }
    const Messaggio& m = std::get<Messaggio>(busta);
    if (m.risposta) return std::nullopt;
    return metodo(m);
}

// `exit` is tested first, so it is honoured even before `initialize` or after `shutdown`. Before
// initialization, requests get -32002 and notifications are dropped; after shutdown, requests get
// -32600. A known notification name, or any message without an id, goes to the notification path.
// There an unknown method is dropped silently, and no answer is sent even when an id came with it.
std::optional<int> Server::metodo(const Messaggio& m) {
    if (m.metodo == "exit") return chiuso_ ? 0 : 1;
    if (!inizializzato_ && m.metodo != "initialize") {
        if (m.id) errore(*m.id, kNonInizializzato, "server non ancora inizializzato");
        return std::nullopt;
    }
    if (chiuso_) {
        if (m.id) errore(*m.id, kRichiestaNonValida, "server già chiuso (shutdown)");
        return std::nullopt;
    }
    if (notifiche().contains(m.metodo) || !m.id)
        esegui_notifica(m);
    else
        esegui_richiesta(m);
    return std::nullopt;
}

// `initialize` is handled outside the table, so a second one gets -32600 instead of
// reinitializing.
void Server::esegui_richiesta(const Messaggio& m) {
    const Json& id = *m.id;
    if (m.metodo == "initialize") {
        if (inizializzato_)
            errore(id, kRichiestaNonValida, "initialize già ricevuto");
        else
            rispondi(id, inizializza(m.parametri));
        return;
    }
    const auto it = richieste().find(m.metodo);
    if (it == richieste().end()) {
        errore(id, kMetodoSconosciuto, "metodo sconosciuto: " + m.metodo);
        return;
    }
    // Any exception from a handler becomes a -32602 answer. Examples are a JSON type error while
    // reading the parameters, or the `invalid_argument` thrown by `disegno`.
    try {
        rispondi(id, (this->*(it->second))(m.parametri));
    } catch (const Json::exception& e) {
        errore(id, kParametriNonValidi, std::string("parametri non validi: ") + e.what());
    } catch (const std::exception& e) {
        errore(id, kParametriNonValidi, e.what());
    }
}

// Notifications cannot be answered, so a handler's exception is only logged through `registra`.
void Server::esegui_notifica(const Messaggio& m) {
    const auto it = notifiche().find(m.metodo);
    if (it == notifiche().end()) return;  // other notifications are passed over
    try {
        (this->*(it->second))(m.parametri);
    } catch (const std::exception& e) {
        registra(kLogErrore, m.metodo + " ignorato, parametri non validi: " + e.what());
    }
}

// Sets the initialized flag before building the reply. `change: 2` asks for incremental changes,
// which `cambia` applies one range at a time. The trigger characters are `[` for completion and
// `,` for signature help.
Json Server::inizializza(const Json& p) {
    const auto parametri = p.get<ParametriInizializza>();
    inizializzato_ = true;
    if (parametri.utf8) cod_ = Codifica::utf8;
    cliente_ = parametri;
    return {
        {"capabilities",
         {{"positionEncoding", cod_ == Codifica::utf8 ? "utf-8" : "utf-16"},
          {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", true}}},
          {"hoverProvider", true},
          {"inlayHintProvider", true},
          {"completionProvider", {{"triggerCharacters", Json::array({"["})}}},
          {"documentSymbolProvider", true},
          {"codeActionProvider", {{"codeActionKinds", Json::array({"quickfix"})}}},
          {"semanticTokensProvider",
           {{"legend", {{"tokenTypes", tipi_token()}, {"tokenModifiers", modificatori_token()}}},
            {"full", true}}},
          {"signatureHelpProvider", {{"triggerCharacters", Json::array({","})}}},
          {"experimental", {{"brunavia/disegno", true}}}}},
        {"serverInfo", {{"name", "brunavia-tool lsp"}}}};
}

// An unopened document gets null. Without the readers the token list is empty, but still well
// formed.
Json Server::colori_di(const Json& p) {
    const Documento* d = documento(p.get<ParametriDocumento>().uri);
    if (d == nullptr) return nullptr;
    if (!con_lettori_) return Json{{"data", Json::array()}};
    return colori(*d, e_treno(*d), cod_);
}

// The LSP column is turned into a character index in the negotiated encoding before `firma` looks
// it up.
Json Server::firma_in(const Json& p) {
    const auto q = p.get<ParametriPosizione>();
    const Documento* d = documento(q.uri);
    if (d == nullptr) return nullptr;
    auto f = firma(*d, analisi_di(*d), static_cast<std::size_t>(q.position.line),
                   carattere(*d, q.position));
    if (!f) return nullptr;
    f->semplice = !cliente_.markdown_firma;
    return *f;
}

namespace {

// A text of the pair that does not convert to Windows-1252 stops the drawing, as it stops the
// check: the compile would read other bytes than the author's.
std::optional<ErroreDisegno> errore_di_codifica(const Descrizione& linea,
                                                const Descrizione& treno) {
    // The line description is tested before the train's, and the first error found is returned.
    // Its row, counted from 1, becomes an LSP line counted from 0; a row of 0 stays 0.
    for (const Descrizione* d : {&linea, &treno}) {
        if (const ErroreCodifica* e = errore_codifica_di(*d))
            return ErroreDisegno{d->uri, std::max(e->riga - 1, 0), motivo_codifica(*e)};
    }
    return std::nullopt;
}

}  // namespace

// The page of the pair the document belongs to, from the editor's texts (the partner from
// disk when it is not open). A pair with an error gives its last good page, and the error.
Json Server::disegno(const Json& p) {
    // Each throw below reaches the client as a -32602 error through `esegui_richiesta`.
    const std::string uri = p.get<ParametriDocumento>().uri;
    const Documento* d = documento(uri);
    if (d == nullptr) throw std::invalid_argument("documento non aperto: " + uri);
    const std::optional<NomeDescrizione> n = riconosci(percorso_da_uri(uri));
    if (!n) throw std::invalid_argument("non è una descrizione NOME_linea.txt o NOME_N-.txt");
    if (!disegna_) throw std::invalid_argument("disegno non disponibile");
    const bool treno = n->treno;
    // The requesting document is drawn from the editor's text in its Windows-1252 form, not from
    // the file on disk.
    const Descrizione questa{d->cp1252(), utf8_di(percorso_da_uri(uri).filename()), uri, d, treno,
                             {}};
    std::string nome;
    const std::optional<Descrizione> altra = partner(*d, treno, nome);
    if (!altra) {
        RisultatoDisegno r;
        r.errore =
            ErroreDisegno{uri, 0,
                          "manca la descrizione " +
                              std::string(treno ? "della linea" : "del treno") + " (" + nome + ")"};
        return r;
    }
    const Descrizione& linea = treno ? *altra : questa;
    const Descrizione& del_treno = treno ? questa : *altra;
    // The train's number comes from its file name; it is an empty string when that name is not
    // recognized.
    const std::optional<NomeDescrizione> nt = riconosci(percorso_da_uri(del_treno.uri));
    RisultatoDisegno r;
    if (auto e = errore_di_codifica(linea, del_treno))
        r.errore = std::move(e);
    else
        r = disegna_coppia(linea, del_treno, n->scenario, nt ? nt->numero : std::string(),
                           disegna_);
    // A good drawing replaces the cached one. A failed one keeps the new error but carries the
    // last good SVG and elements, so the page stays shown; with none cached, `svg` stays empty.
    const std::string chiave = linea.uri;
    if (!r.errore) {
        ultimi_disegni_.insert_or_assign(chiave, r);
        return r;
    }
    if (const auto ultimo = ultimi_disegni_.find(chiave); ultimo != ultimi_disegni_.end()) {
        r.svg = ultimo->second.svg;
        r.elementi = ultimo->second.elementi;
    }
    return r;
}

// Later requests are refused in `metodo`, and a following `exit` returns 0.
Json Server::spegni(const Json&) {
    chiuso_ = true;
    return nullptr;
}

Json Server::hover_in(const Json& p) {
    const auto q = p.get<ParametriPosizione>();
    const Documento* d = documento(q.uri);
    if (d == nullptr) return nullptr;
    std::optional<Hover> h = hover(*d, analisi_di(*d), static_cast<std::size_t>(q.position.line),
                                   carattere(*d, q.position), cod_);
    if (!h) return nullptr;
    h->semplice = !cliente_.markdown_hover;
    return *h;
}

// Snippets are sent only when the client said it takes them, and markdown documentation is flagged
// plain for clients without markdown.
Json Server::completa(const Json& p) {
    const auto q = p.get<ParametriPosizione>();
    const Documento* d = documento(q.uri);
    if (d == nullptr) return nullptr;
    Completamento c = completamento(*d, analisi_di(*d), static_cast<std::size_t>(q.position.line),
                                    carattere(*d, q.position), cod_, cliente_.snippet);
    for (VoceCompletamento& v : c.items) v.semplice = !cliente_.markdown_completamento;
    return c;
}

Json Server::suggerisci(const Json& p) {
    const auto q = p.get<ParametriIntervallo>();
    const Documento* d = documento(q.uri);
    if (d == nullptr) return Json::array();
    return suggerimenti(*d, analisi_di(*d), static_cast<std::size_t>(q.range.start.line),
                        static_cast<std::size_t>(q.range.end.line) + 1, cod_);
}

Json Server::simboli_di(const Json& p) {
    const Documento* d = documento(p.get<ParametriDocumento>().uri);
    return d == nullptr ? Json::array() : simboli(*d, analisi_di(*d), cod_);
}

// Without diagnostics published for the document there is nothing to fix, so the list is empty.
Json Server::azioni_per(const Json& p) {
    const auto q = p.get<ParametriIntervallo>();
    const Documento* d = documento(q.uri);
    const auto proprie = pubblicate_.find(q.uri);
    if (d == nullptr || proprie == pubblicate_.end()) return Json::array();
    return azioni(*d, analisi_di(*d), proprie->second, q.range, cod_);
}

// Reopening a URI replaces its text and version. The document itself is queued too, since it lies
// in its own folder.
void Server::apri(const Json& p) {
    auto d = p.get<DocumentoAperto>();
    const std::string uri = d.uri;
    documenti_.insert_or_assign(uri, Documento(uri, d.version, std::move(d.text)));
    da_verificare(uri);
}

// Every change is read before the first is applied: a malformed one rejects the whole
// notification and leaves the last good text.
void Server::cambia(const Json& p) {
    // A document that was never opened is only warned about in the log.
    auto q = p.get<ParametriCambio>();
    const auto it = documenti_.find(q.uri);
    if (it == documenti_.end()) {
        registra(kLogAvviso, "didChange di un documento non aperto: " + q.uri);
        return;
    }
    Documento& d = it->second;
    // A change without a version keeps the current one. Each change applies to the text left by
    // the ones before it, in order; a change without a range replaces the whole text.
    const int versione = q.version.value_or(d.versione());
    for (Cambio& c : q.cambi) {
        if (!c.range) {
            d.sostituisci(versione, std::move(c.text));
            continue;
        }
        d.modifica({c.range->start.line, c.range->start.character},
                   {c.range->end.line, c.range->end.character}, c.text, cod_);
    }
    d.imposta_versione(versione);
    da_verificare(q.uri);
}

// Saving re-checks from the editor's text; the saved file is not read.
void Server::salva(const Json& p) {
    da_verificare(p.get<ParametriDocumento>().uri);
}

// Closing a document that was never opened does nothing. Otherwise its cached state goes, and
// empty diagnostics are sent so the editor clears what it showed.
void Server::chiudi(const Json& p) {
    const std::string uri = p.get<ParametriDocumento>().uri;
    if (documenti_.erase(uri) == 0) return;
    analisi_.erase(uri);
    pubblicate_.erase(uri);
    sospesi_.erase(uri);
    invia(corpo_notifica("textDocument/publishDiagnostics",
                         {{"uri", uri}, {"diagnostics", Json::array()}}));
    // Its partner is checked again, against the file on disk or alone.
    for (const auto& [altro, d] : documenti_) da_verificare(altro);
}

// A change to one description reaches every open description of its folder: its partner
// among them.
void Server::da_verificare(const std::string& uri) {
    // Only open documents are queued, the given one included when it is open. Folders are compared
    // by parent path, so subfolders do not count.
    const std::filesystem::path cartella = percorso_da_uri(uri).parent_path();
    for (const auto& [altro, d] : documenti_)
        if (percorso_da_uri(altro).parent_path() == cartella) sospesi_.insert(altro);
}

// The pointer stays valid until that entry is erased; `std::map` does not move other entries on
// insertion.
const Documento* Server::documento(const std::string& uri) const {
    const auto it = documenti_.find(uri);
    return it == documenti_.end() ? nullptr : &it->second;
}

// The file name decides first. Otherwise every row is scanned, and a station, signal or speed row
// makes it a train description.
bool Server::e_treno(const Documento& d) const {
    if (const auto n = riconosci(percorso_da_uri(d.uri()))) return n->treno;
    // A name of neither pattern: a train description when it holds a station or a signal.
    for (std::size_t r = 0; r < d.righe(); ++r) {
        const auto t = tipo_della_parola(dividi_riga(d.riga_cp1252(r), true).parola.testo, true);
        if (t == TipoRiga::stazione || t == TipoRiga::segnale || t == TipoRiga::velocita)
            return true;
    }
    return false;
}

// The analysis is redone when the version or the row count differs from the cached one. The
// returned reference lives until that entry is replaced or erased.
const Analisi& Server::analisi_di(const Documento& d) {
    auto it = analisi_.find(d.uri());
    if (it == analisi_.end() || it->second.first != d.versione() ||
        it->second.second.righe.size() != d.righe()) {
        it = analisi_.insert_or_assign(d.uri(), std::pair(d.versione(), analizza(d, e_treno(d))))
                 .first;
    }
    return it->second.second;
}

std::size_t Server::carattere(const Documento& d, const Posizione& p) const {
    return d.da_colonna_lsp(static_cast<std::size_t>(p.line), p.character, cod_);
}

// The partner of an open description: open in the editor first, else on disk.
std::optional<Descrizione> Server::partner(const Documento& d, bool treno, std::string& nome) {
    const std::filesystem::path percorso = percorso_da_uri(d.uri());
    const std::optional<NomeDescrizione> n = riconosci(percorso);
    if (!n) return std::nullopt;  // only descriptions named as such are checked
    for (auto& [uri, altro] : documenti_) {
        const std::filesystem::path p = percorso_da_uri(uri);
        const std::optional<NomeDescrizione> m = riconosci(p);
        if (m && m->treno != treno && m->scenario == n->scenario &&
            p.parent_path() == percorso.parent_path())
            return Descrizione{{}, utf8_di(p.filename()), uri, &altro, !treno, {}};
    }
    const std::optional<std::filesystem::path> sul_disco = nome_partner(percorso, *n);
    nome = sul_disco ? utf8_di(sul_disco->filename())
           : treno   ? n->scenario + "_linea.txt"
                     : n->scenario + "_N-.txt";
    if (!sul_disco) return std::nullopt;
    const std::optional<std::string> byte = leggi_file(*sul_disco);
    if (!byte) return std::nullopt;
    TestoWindows1252 testo = in_windows1252_da_file(*byte);
    // The disk text is converted to Windows-1252, and its conversion error travels with it for the
    // check to report.
    return Descrizione{std::move(testo.byte), nome, uri_da_percorso(*sul_disco), nullptr, !treno,
                       testo.errore};
}

// A URI no longer open returns without touching the pending set.
void Server::verifica(const std::string& uri) {
    const auto it = documenti_.find(uri);
    if (it == documenti_.end()) return;
    // An editor may start the server for every text file: only descriptions are checked.
    if (!riconosci(percorso_da_uri(uri))) {
        sospesi_.erase(uri);
        return;
    }
    const Documento& d = it->second;
    const bool treno = e_treno(d);
    const Descrizione questa{{}, utf8_di(percorso_da_uri(uri).filename()), uri, &d, treno, {}};
    std::string nome;
    const std::optional<Descrizione> altra = partner(d, treno, nome);
    // `diagnostica` always takes the line description first and the train's second, whichever of
    // the two was asked for.
    std::vector<Pubblicazione> p =
        treno ? diagnostica(altra, questa, nome, cod_) : diagnostica(questa, altra, nome, cod_);
    // A stale result is not published, and the URI stays pending, so it is checked again after the
    // change is handled.
    if (coda_ != nullptr && coda_->modifica_in_attesa()) return;  // stale: a newer text waits
    // Each published URI leaves the pending set, so the partner of a pair is not checked a second
    // time for the same change.
    for (Pubblicazione& x : p) {
        sospesi_.erase(x.uri);
        pubblica(std::move(x));
    }
    sospesi_.erase(uri);
}

// Without the readers nothing is ever checked. The loop ends because each `verifica` removes its
// URI, or leaves it only when a change is queued, which stops the loop at the next test. URIs
// still pending wait for the next `ricevuto`.
void Server::verifica_in_sospeso() {
    if (!con_lettori_) sospesi_.clear();
    while (!sospesi_.empty()) {
        if (coda_ != nullptr && !coda_->vuota()) return;  // messages first: they may be newer
        const std::string uri = *sospesi_.begin();        // a copy: the check erases it
        verifica(uri);
    }
}

}  // namespace

// The protocol alone: no queue, no drawer and no readers, with messages read inline.
int esegui_protocollo(std::istream& in, std::ostream& out) {
    Server s(out, nullptr, {}, false);
    for (;;)
        if (const auto fine = s.ricevuto(ricevi(in))) return *fine;
}

// Inline reading has no queue, so checks are never dropped as stale.
int esegui_server(std::istream& in, std::ostream& out, bool lettore_separato, Disegnatore disegna) {
    if (!lettore_separato) {
        Server s(out, nullptr, std::move(disegna));
        for (;;)
            if (const auto fine = s.ricevuto(ricevi(in))) return *fine;
    }
    auto coda = std::make_shared<Coda>();
    // The thread holds its own share of the queue and pushes the end of input as a last entry
    // before it stops.
    std::thread([coda, &in] {
        for (;;) {
            Ricevuto r = ricevi(in);
            const bool fine = r.esito == Lettura::fine;
            coda->metti(std::move(r));
            if (fine) return;
        }
    }).detach();
    // The server borrows the queue; `coda` keeps it alive for the server's whole run.
    Server s(out, coda.get(), std::move(disegna));
    for (;;)
        if (const auto fine = s.ricevuto(coda->prendi())) return *fine;
}

}  // namespace brunavia::strumento::lsp
