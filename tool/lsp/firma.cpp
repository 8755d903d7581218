/*
 * Builds signature help for a row from its shape. The label is the keyword followed by ", name"
 * for each field, and each parameter records its byte range within that label along with markdown
 * giving its title and unit. The active parameter comes from counting the commas before the cursor
 * on the row's Windows-1252 line.
 */
#include "tool/lsp/firma.h"

#include <algorithm>

namespace brunavia::strumento::lsp {

std::optional<AiutoFirma> firma(const Documento& d, const Analisi& a, std::size_t r,
                                std::size_t c) {
    if (r >= a.righe.size() || !a.righe[r].tipo) return std::nullopt;
    const FormaRiga& f = forma_di(*a.righe[r].tipo);
    const std::string_view riga = d.riga_cp1252(r);
    const std::string_view prima = riga.substr(0, std::min(c, riga.size()));
    // Commas are counted in the Windows-1252 line, where a character index is a byte index, so c
    // cuts it correctly.
    const auto virgole = static_cast<std::size_t>(std::count(prima.begin(), prima.end(), ','));
    if (virgole == 0 || f.campi.empty()) return std::nullopt;
    AiutoFirma s;
    s.etichetta = std::string(f.parola);
    for (const CampoRiga& campo : f.campi) {
        s.etichetta += ", ";
        const std::size_t da = s.etichetta.size();
        s.etichetta += std::string(campo.nome);
        s.parametri.push_back({da, s.etichetta.size(),
                               "**" + std::string(campo.nome) + "**: " + std::string(campo.titolo) +
                                   "\n\n- " + std::string(campo.unita)});
    }
    s.documentazione = std::string(f.descrizione);
    // A text field takes the rest of the row, commas included.
    s.attivo = std::min(virgole - 1, f.campi.size() - 1);
    return s;
}

}  // namespace brunavia::strumento::lsp
