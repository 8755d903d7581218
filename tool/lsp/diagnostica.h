#pragma once

#include <optional>
#include <string>
#include <vector>

#include "io/codifica_testo.h"
#include "tool/lsp/analisi.h"

namespace brunavia::strumento::lsp {

// One description of the pair: its Windows-1252 text and, when the editor holds it open, the
// document (diagnostics are published for open documents only). A line of the document is
// split only when a diagnostic points at it, so that a long document costs no parse.
struct Descrizione {
    std::string letto;  // the text of a partner read from disk; an open document has its own
    std::string nome;   // file name, for the messages
    std::string uri;    // where related information points
    const Documento* documento = nullptr;
    bool treno = false;
    std::optional<ErroreCodifica> errore;  // a file on disk that is not text for the readers

    // Its Windows-1252 text, never copied: a long document is held once.
    const std::string& testo() const { return documento ? documento->cp1252() : letto; }
};

// The description's text that does not convert to Windows-1252, if any: the open document's
// or, for a partner read from disk, the file's.
const ErroreCodifica* errore_codifica_di(const Descrizione& d);

// Partners that place nothing, for a description checked alone: a line as long as the
// format takes, and a train with no rows.
inline constexpr std::string_view kLineaVuota =
    "[generale]\r\nlunghezza percorso, 1000000\r\n[fine]\r\n";
inline constexpr std::string_view kTrenoVuoto = "[generale]\r\n[fine]\r\n";

// The most diagnostics published for one document: the rest is counted in one last
// diagnostic ("… altri N"); `check` lists them all.
inline constexpr std::size_t kDiagnosticheMassime = 300;

// Every diagnostic of `check` for the pair, for each open document of it, folded as `check`
// folds a run of the same message on consecutive lines, and at most kDiagnosticheMassime. A lone
// description (its partner nowhere) is checked with a stand-in partner that places nothing, and
// gets one information diagnostic saying which checks need the partner. A description that does
// not convert to Windows-1252 stops the check, as in `check`: it gets that one error, at its
// character, and its open partner one information naming it.
std::vector<Pubblicazione> diagnostica(const std::optional<Descrizione>& linea,
                                       const std::optional<Descrizione>& treno,
                                       const std::string& nome_partner_mancante, Codifica c);

// LSP severities.
inline constexpr int kErrore = 1;
inline constexpr int kAvviso = 2;
inline constexpr int kInformazione = 3;

}  // namespace brunavia::strumento::lsp
