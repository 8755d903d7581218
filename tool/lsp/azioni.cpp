/*
 * Turns the server's own published diagnostics into quick fixes. azioni keeps those whose lines
 * meet the requested range, and correzione picks at most one text edit per diagnostic from its
 * code and the field under its start. arrotonda and fine_riga build the replacement text. Edits
 * are computed against the same Documento and Analisi that the diagnostics came from.
 */
#include "tool/lsp/azioni.h"

#include <algorithm>
#include <cstdint>

#include "compiler/numeri.h"
#include "formato/righe.h"
#include "tool/lsp/completamento.h"

namespace brunavia::strumento::lsp {
namespace {

struct Correzione {
    std::string titolo;
    Intervallo range;
    std::string newText;
};

// Gives no fix when the field is empty, is not a number, or is already a multiple of passo, so a
// fix is offered only for a value that fails the test. The new text is the quotient's
// arrotonda_pari times passo, written over the field's whole span.
std::optional<Correzione> arrotonda(const Documento& d, std::size_t r, const CampoScritto& f,
                                    long long passo, std::string_view unita, Codifica c) {
    const auto n = f.testo.empty() ? std::nullopt : numero_del_campo(f.testo);
    if (!n || *n % passo == 0) return std::nullopt;
    const long long v =
        arrotonda_pari(static_cast<double>(*n) / static_cast<double>(passo)) * passo;
    return Correzione{"Arrotonda a " + std::to_string(v) + " " + std::string(unita),
                      intervallo(d, r, f.inizio, f.fine, c), std::to_string(v)};
}

// The document's line end, as its first line ends (CR LF when it has one line).
std::string fine_riga(const Documento& d) {
    // With no line break, or with CR LF first, the result is CR LF; otherwise it is the single
    // character found, so text "a", LF, "b" gives LF.
    const std::string& t = d.testo();
    const std::size_t a_capo = t.find_first_of("\r\n");
    if (a_capo == std::string::npos || t.compare(a_capo, 2, "\r\n") == 0) return "\r\n";
    return t.substr(a_capo, 1);
}

std::optional<Correzione> correzione(const Documento& d, const Analisi& a, const Diagnostica& diag,
                                     Codifica c) {
    // A diagnostic must start on a line the analysis has; its start character, mapped back to a
    // byte column, picks the field.
    if (diag.range.start.line < 0) return std::nullopt;
    const auto r = static_cast<std::size_t>(diag.range.start.line);
    if (r >= a.righe.size()) return std::nullopt;
    const std::size_t col = d.da_colonna_lsp(r, diag.range.start.character, c);
    const RigaScritta& riga = a.righe[r];
    const auto campo = campo_a(riga, col);
    // Numeric codes are fixed only when a field lies under the diagnostic's start: 8, 3 and 4
    // round to 50 m, 9 rounds to 100 m, and any other code gets no fix.
    if (const int* numero = std::get_if<int>(&diag.code)) {
        const int n = *numero;
        if (!campo) return std::nullopt;
        if (n == 8 || n == 3 || n == 4) return arrotonda(d, r, riga.campi[*campo], 50, "m", c);
        if (n == 9) return arrotonda(d, r, riga.campi[*campo], 100, "m", c);
        return std::nullopt;
    }
    const std::string* codice = std::get_if<std::string>(&diag.code);
    if (codice == nullptr) return std::nullopt;
    const std::string& k = *codice;
    if (k == "velocita-non-multipla-di-5" && campo)
        return arrotonda(d, r, riga.campi[*campo], 5, "km/h", c);
    if (k == "intestazione-letta-come-riga") {
        const auto tipo = tipo_della_parola(riga.parola.testo, a.treno);
        if (!tipo) return std::nullopt;
        const std::string nuova(forma_di(*tipo).sezione);
        return Correzione{"Rinomina l'intestazione in " + nuova,
                          intervallo(d, r, riga.parola.inizio, riga.parola.fine, c), nuova};
    }
    if (k == "parola-sconosciuta") {
        const auto vicina = parola_vicina(riga.parola.testo, a.treno);
        if (!vicina) return std::nullopt;
        return Correzione{"Sostituisci con '" + vicina->parola + "'",
                          intervallo(d, r, riga.parola.inizio, riga.parola.fine, c),
                          vicina->parola};
    }
    if (k == "testo-dopo-intestazione") {
        const std::string& parola = riga.parola.testo;
        // dopo is a view into parola, so its offset comes from pointer difference. For "[curve]
        // curvad3", dopo starts at 9 and the last ']' before it is at 6, so the range 7…9 (the
        // blanks) is replaced by a line end, moving curvad3 onto its own line.
        const std::string_view dopo = dopo_l_intestazione(parola);
        if (dopo.empty()) return std::nullopt;
        const std::size_t inizio_dopo = static_cast<std::size_t>(dopo.data() - parola.data());
        const std::size_t fine_testa = parola.rfind(']', inizio_dopo) + 1;
        return Correzione{
            "Vai a capo dopo l'intestazione",
            intervallo(d, r, riga.parola.inizio + fine_testa, riga.parola.inizio + inizio_dopo, c),
            fine_riga(d)};
    }
    if (k == "senza-generale") {
        return Correzione{"Aggiungi [generale] in cima", intervallo(d, 0, 0, 0, c),
                          std::string(kIntestazioneGenerale) + fine_riga(d)};
    }
    return std::nullopt;
}

// Whether a diagnostic's lines meet the lines asked about.
bool sovrapposti(const Intervallo& a, const Intervallo& b) {
    return a.start.line <= b.end.line && b.start.line <= a.end.line;
}

}  // namespace

// Each action carries its diagnostic and the document's URI; a diagnostic with no fix is dropped.
std::vector<AzioneCodice> azioni(const Documento& d, const Analisi& a,
                                 const std::vector<Diagnostica>& proprie,
                                 const Intervallo& richiesto, Codifica c) {
    std::vector<AzioneCodice> r;
    for (const Diagnostica& diag : proprie) {
        if (!sovrapposti(diag.range, richiesto)) continue;
        std::optional<Correzione> k = correzione(d, a, diag, c);
        if (!k) continue;
        r.push_back({std::move(k->titolo), diag, d.uri(), k->range, std::move(k->newText)});
    }
    return r;
}

}  // namespace brunavia::strumento::lsp
