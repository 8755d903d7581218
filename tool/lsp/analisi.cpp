/*
 * Builds the per-line parse that the editor features share, and answers which section holds a line
 * and which field holds a character.
 */
#include "tool/lsp/analisi.h"

namespace brunavia::strumento::lsp {

// Sections never overlap, because each ends where the next header starts, so the first hit is the
// only one; lines above the first header give nullptr.
const Sezione* Analisi::sezione_di(std::size_t r) const {
    for (const Sezione& s : sezioni)
        if (s.riga <= r && r < s.fine) return &s;
    return nullptr;
}

Analisi analizza(const Documento& d, bool treno) {
    Analisi a;
    a.treno = treno;
    a.righe.reserve(d.righe());
    for (std::size_t r = 0; r < d.righe(); ++r) {
        a.righe.push_back(dividi_riga(d.riga_cp1252(r), treno));
        const std::string& parola = a.righe.back().parola.testo;
        // A header is any line whose keyword field starts with '['. It closes the previous
        // section, and the last section stays open to the document's end.
        if (parola.starts_with('[')) {
            if (!a.sezioni.empty()) a.sezioni.back().fine = r;
            a.sezioni.push_back({parola, r, d.righe()});
        }
    }
    return a;
}

// The end column is inclusive, so a cursor just past a field's last character still counts as on
// it.
std::optional<std::size_t> campo_a(const RigaScritta& riga, std::size_t c) {
    for (std::size_t i = 0; i < riga.campi.size(); ++i)
        if (riga.campi[i].inizio <= c && c <= riga.campi[i].fine) return i;
    return std::nullopt;
}

Intervallo intervallo(const Documento& d, std::size_t r, std::size_t da, std::size_t a,
                      Codifica c) {
    const int riga = static_cast<int>(r);
    return {{riga, d.in_colonna_lsp(r, da, c)}, {riga, d.in_colonna_lsp(r, a, c)}};
}

}  // namespace brunavia::strumento::lsp
