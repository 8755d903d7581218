/*
 * Builds the completion list for a cursor in a description. After a `[` it offers section headers.
 * Otherwise it offers the description kind's keywords, filtered to those the cursor's section
 * takes and ranked by whether that section names their row kind, plus the nearest keyword when the
 * typed word looks misspelt. parole_chiave expands each row form of the field tables into one or
 * more keywords, each held both as a snippet with numbered placeholders and as plain comma text,
 * and voce turns one into an item. Once a comma stands before the cursor, the cursor is among a
 * row's fields and nothing is offered.
 */
#include "tool/lsp/completamento.h"

#include <algorithm>
#include <cctype>

#include "formato/maiuscole.h"
#include "formato/righe.h"
#include "io/cp1252.h"
#include "tool/diagnostica/trappole.h"
#include "tool/lsp/hover.h"
#include "writers/scrittori.h"

namespace brunavia::strumento::lsp {
namespace {

// LSP CompletionItemKind values: 14 is Keyword, used for row keywords, and 9 is Module, used for
// section headers.
constexpr int kParolaChiave = 14;
constexpr int kModulo = 9;

// Placeholders are numbered from `primo`, one per field, each after a comma and defaulting to the
// field's name. Fields "pos" and "tipo" with primo 1 give ", ${1:pos}, ${2:tipo}". Curves start at
// 3 because their side and class choices take 1 and 2.
std::string campi_snippet(const FormaRiga& f, int primo) {
    std::string s;
    for (std::size_t i = 0; i < f.campi.size(); ++i)
        s += ", ${" + std::to_string(primo + static_cast<int>(i)) + ":" +
             std::string(f.campi[i].nome) + "}";
    return s;
}

// The plain-text row: a comma for each field, left empty ("velocita, ,").
std::string campi_vuoti(const FormaRiga& f) {
    std::string s;
    // Three fields give ", , , " and dropping the last space leaves ", , ,". With no fields the
    // string stays empty, and the check keeps pop_back off it.
    for (std::size_t i = 0; i < f.campi.size(); ++i) s += ", ";
    if (!s.empty()) s.pop_back();
    return s;
}

// The keywords the section of line r takes, and whether the section names one kind.
bool valida_nella_sezione(const ParolaChiave& p, const Analisi& a, std::size_t r) {
    // A train description takes every keyword wherever it is. In a line description, a line before
    // any section, or in a section whose lowercased name contains the general header, takes only
    // general row forms; every other section takes only the non-general ones.
    if (a.treno) return true;
    const Sezione* s = a.sezione_di(r);
    const bool generale =
        s == nullptr || minuscolo(s->nome).find(kIntestazioneGenerale) != std::string::npos;
    return forma_di(p.tipo).generale == generale;
}

bool della_sezione(const ParolaChiave& p, const Analisi& a, std::size_t r) {
    // Exact match of the lowercased section name with the row form's section. completamento uses
    // it to rank that keyword "1", ahead of the others' "2".
    const Sezione* s = a.sezione_di(r);
    return s != nullptr && minuscolo(s->nome) == forma_di(p.tipo).sezione;
}

VoceCompletamento voce(const ParolaChiave& p, const Intervallo& dove, std::string ordine,
                       bool snippet) {
    VoceCompletamento v;
    v.label = p.parola;
    v.kind = kParolaChiave;
    v.detail = std::string(forma_di(p.tipo).descrizione);
    v.documentazione = testo_parola(p.tipo);
    v.snippet = snippet;
    v.range = dove;
    v.newText = snippet ? p.snippet : p.testo;
    v.sortText = std::move(ordine);
    return v;
}

// Headers are gathered without duplicates. The general header comes first, then the bracketed
// template lines in their order with the end header held back, then the row forms' sections of
// this kind, then "[codici]" for a train if still absent. The end header goes last.
std::vector<VoceCompletamento> sezioni(const Analisi& a, const Intervallo& dove) {
    std::vector<VoceCompletamento> r;
    // [generale] first, then the headers in the order the shipped files write them.
    std::vector<std::string> nomi{std::string(kIntestazioneGenerale)};
    for (const std::string& scritta : a.treno ? righe_treno() : righe_linea())
        if (scritta.starts_with('[') &&
            std::find(nomi.begin(), nomi.end(), scritta) == nomi.end() &&
            scritta != kIntestazioneFine)
            nomi.push_back(scritta);
    for (const FormaRiga& f : forme_righe())
        if (f.treno == a.treno && std::find(nomi.begin(), nomi.end(), f.sezione) == nomi.end())
            nomi.emplace_back(f.sezione);
    if (a.treno && std::find(nomi.begin(), nomi.end(), "[codici]") == nomi.end())
        nomi.emplace_back("[codici]");
    nomi.emplace_back(kIntestazioneFine);
    for (std::size_t i = 0; i < nomi.size(); ++i) {
        const std::string& n = nomi[i];
        VoceCompletamento v;
        v.label = n;
        // Starting at 10 keeps every key two digits long while there are fewer than 90 headers, so
        // "10", "11", … "19" sort as strings in list order. Starting at 0 would put "10" before
        // "2".
        v.sortText = std::to_string(10 + i);  // the files' order, not the alphabet's
        v.kind = kModulo;
        v.range = dove;
        v.newText = n;
        r.push_back(std::move(v));
    }
    return r;
}

// Where a header being written ends: past the `]` just after the cursor (an editor closes the
// bracket as `[` is typed), so that the chosen header replaces it rather than leaving `]]`.
std::size_t fine_intestazione(std::string_view riga, std::size_t c) {
    // A cursor at or past the end of the line ends the range there. In "[gen]" with c at 4, the
    // text between is empty, so the range ends at 5, past the bracket. In "[a, b]" with c at 2,
    // the text between holds a comma, so that `]` belongs to something else and the range stops at
    // the cursor.
    if (c >= riga.size()) return riga.size();
    const std::size_t chiusa = riga.find(']', c);
    if (chiusa == std::string_view::npos) return c;
    const std::string_view tra = riga.substr(c, chiusa - c);
    return tra.find_first_of(" \t,[") == std::string_view::npos ? chiusa + 1 : c;
}

}  // namespace

std::vector<ParolaChiave> parole_chiave(bool treno) {
    std::vector<ParolaChiave> r;
    for (const FormaRiga& f : forme_righe()) {
        if (f.treno != treno) continue;
        const std::string parola(f.parola);
        switch (f.tipo) {
            case TipoRiga::progressiva:
            case TipoRiga::sfondo:
                // Progressive and background rows give three keywords each, one for each number 1
                // to 3 as riga_formato words them. All three share the same field placeholders.
                for (std::uint8_t n = 1; n <= 3; ++n) {
                    const std::string p(riga_formato(f.tipo, n).parola);
                    r.push_back({p, p + campi_snippet(f, 1), p + campi_vuoti(f), f.tipo});
                }
                break;
            case TipoRiga::ripetizione:
                // One keyword for each repetition code, each with the repetition row's fields.
                for (const CodiceRipetizione& c : kCodiciRipetizione) {
                    const std::string p = parola_ripetizione(c.codici);
                    r.push_back({p, p + campi_snippet(f, 1), p + campi_vuoti(f), f.tipo});
                }
                break;
            case TipoRiga::curva:
                // The keyword names class 4: the class's choice offers 4 first.
                for (const char lato : {kLatoDestro, kLatoSinistro[0]}) {
                    // One keyword per side. Its snippet opens with the curve root, then a side
                    // choice listing this keyword's side first, then the class choice, then the
                    // fields from placeholder 3. The plain text keeps the keyword itself.
                    const char altro = lato == kLatoDestro ? kLatoSinistro[0] : kLatoDestro;
                    const std::string p = parola_curva(lato, 4);
                    r.push_back({p,
                                 std::string(riga_formato(TipoRiga::curva).radici[0]) + "${1|" +
                                     lato + "," + altro + "|}${2|4,1,2,3,5,6|}" +
                                     campi_snippet(f, 3),
                                 p + campi_vuoti(f), f.tipo});
                }
                break;
            default:
                r.push_back(
                    {parola, parola + campi_snippet(f, 1), parola + campi_vuoti(f), f.tipo});
        }
    }
    return r;
}

std::optional<ParolaChiave> parola_vicina(std::string_view parola, bool treno) {
    const std::string scritta = minuscolo(parola);
    // Words under three letters get no suggestion.
    if (scritta.size() < 3) return std::nullopt;
    std::optional<ParolaChiave> migliore;
    // The bound starts at max(2, length/4)+1 and shrinks to each closer distance found. A keyword
    // must therefore be within max(2, length/4) edits, and among equally near ones the first wins,
    // since the test is strict. An 8-letter word starts with bound 3 and accepts distance 2 or
    // less.
    std::size_t minima = std::max<std::size_t>(2, scritta.size() / 4) + 1;
    for (const ParolaChiave& p : parole_chiave(treno)) {
        // A keyword that starts with the typed text means the word is still being typed, not
        // misspelt, so there is no suggestion at all.
        if (p.parola.starts_with(scritta)) return std::nullopt;
        const std::size_t d = distanza(scritta, p.parola);
        if (d < minima) {
            minima = d;
            migliore = p;
        }
    }
    return migliore;
}

Completamento completamento(const Documento& d, const Analisi& a, std::size_t r, std::size_t c,
                            Codifica cod, bool snippet) {
    Completamento lista;
    // A line beyond the analysed ones gets an empty list.
    if (r >= a.righe.size()) return lista;
    const std::string_view riga = d.riga_cp1252(r);
    // The cursor is clamped to the line's length, and only the text before it is examined.
    const std::string_view prima = riga.substr(0, std::min(c, riga.size()));
    if (prima.find(',') != std::string_view::npos) return lista;
    std::size_t inizio = 0;
    while (inizio < prima.size() && (prima[inizio] == ' ' || prima[inizio] == '\t')) ++inizio;
    const std::string scritta(prima.substr(inizio));
    if (scritta.starts_with('[')) {
        lista.items = sezioni(a, intervallo(d, r, inizio, fine_intestazione(riga, c), cod));
        return lista;
    }
    // Every keyword replaces the text from the word's start up to the cursor.
    const Intervallo dove = intervallo(d, r, inizio, prima.size(), cod);
    for (const ParolaChiave& p : parole_chiave(a.treno)) {
        if (!valida_nella_sezione(p, a, r)) continue;
        lista.items.push_back(voce(p, dove, della_sezione(p, a, r) ? "1" : "2", snippet));
    }
    if (const auto vicina = parola_vicina(scritta, a.treno)) {
        // Ranked "0", so the suggestion comes before the section's keywords and is preselected. It
        // is added besides that keyword's ordinary entry.
        VoceCompletamento v = voce(*vicina, dove, "0", snippet);
        const std::string scritta_mostrata = d.mostrato(r, inizio, prima.size());
        v.label = vicina->parola + " (invece di '" + scritta_mostrata + "')";
        // The filter text is the word as typed. A client that filters items by the typed text
        // would otherwise hide a keyword spelt differently.
        v.filterText = scritta_mostrata;
        v.preselect = true;
        lista.items.push_back(std::move(v));
    }
    return lista;
}

}  // namespace brunavia::strumento::lsp
