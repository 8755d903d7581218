// The messages the server reads and writes, as typed structs. Only this layer knows JSON: the
// features take and return these structs, and `to_json` / `from_json` turn them into the
// members LSP 3.17 names.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brunavia::strumento::lsp {

using Json = nlohmann::json;

// JSON-RPC and LSP error codes.
inline constexpr int kErroreSintassi = -32700;
inline constexpr int kRichiestaNonValida = -32600;
inline constexpr int kMetodoSconosciuto = -32601;
inline constexpr int kParametriNonValidi = -32602;
inline constexpr int kNonInizializzato = -32002;

// ---- shared shapes ----

struct Posizione {
    int line = 0;
    int character = 0;
};
struct Intervallo {
    Posizione start;
    Posizione end;
};
struct Luogo {
    std::string uri;
    Intervallo range;
};
void to_json(Json& j, const Posizione& p);
void from_json(const Json& j, Posizione& p);
void to_json(Json& j, const Intervallo& r);
void from_json(const Json& j, Intervallo& r);
void to_json(Json& j, const Luogo& l);

// ---- what the client sends ----

// One framed message, its envelope read: a request (with an id), a notification, or a
// response to a request of ours (passed over).
struct Messaggio {
    std::optional<Json> id;  // a string or an integer
    std::string metodo;      // empty for a response
    Json parametri = Json::object();
    bool risposta = false;
};
// The error a message's envelope earns, with the id to answer (null when unknown).
struct ErroreMessaggio {
    Json id;
    int codice = 0;
    std::string messaggio;
};
std::variant<Messaggio, ErroreMessaggio> leggi_busta(std::string_view corpo);

// Whether a method changes the documents: a check of an older text is stale once one waits.
bool cambia_documenti(std::string_view metodo);

struct ParametriInizializza {
    bool utf8 = false;     // the client offers UTF-8 columns
    bool snippet = false;  // the client takes snippets in completion items
    // Where the client shows markdown; elsewhere it is sent plain text (a client that does not
    // say, like Kate for completion items, would show the asterisks and backticks).
    bool markdown_completamento = false;
    bool markdown_hover = false;
    bool markdown_firma = false;
};
void from_json(const Json& j, ParametriInizializza& p);

struct DocumentoAperto {
    std::string uri;
    int version = 0;
    std::string text;
};
void from_json(const Json& j, DocumentoAperto& d);

struct Cambio {
    std::optional<Intervallo> range;  // none: the whole text
    std::string text;
};
struct ParametriCambio {
    std::string uri;
    std::optional<int> version;
    std::vector<Cambio> cambi;
};
void from_json(const Json& j, Cambio& c);
void from_json(const Json& j, ParametriCambio& p);

// The document a request or notification names.
struct ParametriDocumento {
    std::string uri;
};
void from_json(const Json& j, ParametriDocumento& p);

struct ParametriPosizione {
    std::string uri;
    Posizione position;
};
void from_json(const Json& j, ParametriPosizione& p);

struct ParametriIntervallo {
    std::string uri;
    Intervallo range;
};
void from_json(const Json& j, ParametriIntervallo& p);

// ---- what the server sends ----

struct InformazioneCollegata {
    Luogo location;
    std::string message;
};
struct Diagnostica {
    Intervallo range;
    int severity = 1;
    std::variant<std::monostate, int, std::string> code;
    std::string message;
    bool non_necessaria = false;  // shown faded, as unused text
    std::vector<InformazioneCollegata> related;
};
void to_json(Json& j, const Diagnostica& d);

struct Pubblicazione {
    std::string uri;
    int versione = 0;
    std::vector<Diagnostica> diagnostiche;
};
void to_json(Json& j, const Pubblicazione& p);

struct VoceCompletamento {
    std::string label;
    int kind = 0;
    std::string detail;
    std::string documentazione;  // markdown; none when empty
    bool snippet = false;        // newText is a snippet
    bool semplice = false;       // documentation sent as plain text
    Intervallo range;
    std::string newText;
    std::string sortText;
    std::string filterText;
    bool preselect = false;
};
void to_json(Json& j, const VoceCompletamento& v);
struct Completamento {
    std::vector<VoceCompletamento> items;
};
void to_json(Json& j, const Completamento& c);

// A quick fix: one edit of the document, resolving one diagnostic.
struct AzioneCodice {
    std::string titolo;
    Diagnostica diagnostica;
    std::string uri;
    Intervallo range;
    std::string newText;
};
void to_json(Json& j, const AzioneCodice& a);

struct Hover {
    std::string markdown;
    Intervallo range;
    bool semplice = false;  // sent as plain text
};
void to_json(Json& j, const Hover& h);

struct AiutoFirma {
    std::string etichetta;  // the keyword and its fields' names
    std::string documentazione;
    // Each field's label as [start, end) offsets in `etichetta` (UTF-16 units: ASCII only),
    // with its markdown.
    struct Parametro {
        std::size_t da = 0;
        std::size_t a = 0;
        std::string documentazione;
    };
    std::vector<Parametro> parametri;
    std::size_t attivo = 0;
    bool semplice = false;  // documentation sent as plain text
};
void to_json(Json& j, const AiutoFirma& a);

struct TokenSemantici {
    std::vector<std::uint32_t> dati;  // five numbers per token, relative, as LSP packs them
};
void to_json(Json& j, const TokenSemantici& t);

// An element of the drawing placed by a row.
struct ElementoDisegno {
    std::string id;    // "e12", the SVG's data-elemento
    std::string tipo;  // "stazione", "segnale", "cartello", "rallentamento", ...
    std::string uri;
    int riga = 0;  // LSP line
    std::int64_t cella = 0;
    std::string descrizione;
};
struct ErroreDisegno {
    std::string uri;
    int riga = 0;
    std::string messaggio;
};
struct RisultatoDisegno {
    std::optional<std::string> svg;
    std::vector<ElementoDisegno> elementi;
    std::optional<ErroreDisegno> errore;
};
void to_json(Json& j, const RisultatoDisegno& r);

// LSP message types of window/logMessage.
inline constexpr int kLogErrore = 1;
inline constexpr int kLogAvviso = 2;

// The framed bodies the server writes.
std::string corpo_risposta(const Json& id, const Json& risultato);
std::string corpo_errore(const Json& id, int codice, std::string_view messaggio);
std::string corpo_notifica(std::string_view metodo, const Json& parametri);

}  // namespace brunavia::strumento::lsp
