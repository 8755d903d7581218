/*
 * Builds the markdown tables of the authors' guide from the code's own tables of fields, errors
 * and warnings, and places each between its named HTML comment markers. Both public functions find
 * each table's span with posto and frame the text with tra_i_segni, so blocchi_diversi reports a
 * table as differing exactly when con_blocchi_generati would change it.
 */
#include "tests/guida/tabelle_guida.h"

#include <stdexcept>
#include <utility>

#include "compiler/errori.h"
#include "tool/diagnostica/trappole.h"
#include "tool/formato/campi.h"
#include "tool/formato/rimedi_errori.h"

namespace brunavia::guida {
namespace {

std::string cella(std::string_view s) {
    std::string r;
    // Escapes each pipe so the text stays in one cell: "a|b" becomes "a\|b".
    for (char c : s) r += c == '|' ? std::string("\\|") : std::string(1, c);
    return r;
}

std::string tabella_errori_md() {
    std::string r =
        "| errore | messaggio | quando succede | come correggerlo |\n"
        "|---|---|---|---|\n";
    for (const VoceErrore& v : tabella_errori()) {
        const strumento::RimedioErrore* rimedio = strumento::rimedio_di(v.codice);
        // An error without a remedy stops generation rather than leaving an empty cell.
        if (rimedio == nullptr)
            throw std::runtime_error("errore " + std::to_string(numero(v.codice)) +
                                     " senza rimedio in tool/formato/rimedi_errori.cpp");
        r += "| " + std::to_string(numero(v.codice)) + " | " + cella(v.spiegazione) + " | " +
             cella(rimedio->quando) + " | " + cella(rimedio->rimedio) + " |\n";
    }
    return r;
}

std::string tabella_avvisi_md() {
    std::string r =
        "| codice | avviso |\n"
        "|---|---|\n";
    for (const strumento::TipoAvviso& t : strumento::tipi_di_avviso())
        r += "| `" + std::string(t.codice) + "` | " + cella(t.descrizione) + " |\n";
    return r;
}

std::string inizio(std::string_view nome) {
    return "<!-- " + std::string(nome) + ": inizio -->\n";
}

std::string fine(std::string_view nome) {
    return "<!-- " + std::string(nome) + ": fine -->\n";
}

// Where a table's text lies in the guide: from after its opening marker to its closing one.
std::pair<std::size_t, std::size_t> posto(const std::string& guida, std::string_view nome) {
    const auto a = guida.find(inizio(nome));
    const auto b = guida.find(fine(nome));
    // find takes the first occurrence of each marker; a closing marker before the opening one is
    // refused too.
    if (a == std::string::npos || b == std::string::npos || b < a)
        throw std::runtime_error("la guida non ha i segni <!-- " + std::string(nome) +
                                 ": inizio --> e <!-- " + std::string(nome) + ": fine -->");
    // The span starts after the opening marker's newline and ends just before the closing marker:
    // a=10 with a 25-char marker and b=50 gives {35, 15}.
    const std::size_t da = a + inizio(nome).size();
    return {da, b - da};
}

// A blank line on each side keeps the markdown table apart from the comments.
std::string tra_i_segni(const std::string& tabella) {
    // A table ending in "\n" gains one more, giving the blank line below it; one already ending in
    // "\n\n" gains none.
    return "\n" + tabella + (tabella.ends_with("\n\n") ? "" : "\n");
}

}  // namespace

std::vector<Blocco> blocchi_generati() {
    return {{"campi", strumento::tabelle_campi_markdown()},
            {"errori", tabella_errori_md()},
            {"avvisi", tabella_avvisi_md()}};
}

std::string con_blocchi_generati(std::string guida) {
    for (const Blocco& b : blocchi_generati()) {
        // Positions are found again for each table, after earlier replacements have changed the
        // guide's length.
        const auto [da, lunghezza] = posto(guida, b.nome);
        guida.replace(da, lunghezza, tra_i_segni(b.testo));
    }
    return guida;
}

std::vector<std::string> blocchi_diversi(const std::string& guida) {
    std::vector<std::string> diversi;
    for (const Blocco& b : blocchi_generati()) {
        const auto [da, lunghezza] = posto(guida, b.nome);
        if (guida.substr(da, lunghezza) != tra_i_segni(b.testo)) diversi.emplace_back(b.nome);
    }
    return diversi;
}

}  // namespace brunavia::guida
