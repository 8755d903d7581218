/*
 * Builds the outline that the LSP document-symbol request answers with. A row whose word starts
 * with '[' opens a namespace symbol whose range runs to the end of its section's last line. Rows
 * of the kinds handled in nome_simbolo become children of the section most recently opened, or
 * top-level symbols when no section has been opened yet. Each symbol's range is its whole line,
 * converted to the client's encoding through the Documento.
 */
#include "tool/lsp/simboli.h"

#include "io/cp1252.h"
#include "tool/comune/testo.h"

namespace brunavia::strumento::lsp {
namespace {

// LSP symbol kinds.
constexpr int kNamespace = 3;
// Stations become events and the other named rows constants, so clients can tell them apart by
// icon.
constexpr int kCostante = 14;
constexpr int kEvento = 24;

// A missing field reads as "0", so a short row still gives a time and a label instead of failing.
std::string campo(const RigaScritta& r, std::size_t i) {
    return i < r.campi.size() ? r.campi[i].testo : std::string("0");
}

// The symbol's name for a row of the outline; empty for a row that is not in it.
std::string nome_simbolo(const RigaScritta& r) {
    // The caller checks that tipo is set before calling, so the dereference assumes a row of known
    // kind.
    switch (*r.tipo) {
        case TipoRiga::stazione: {
            // Fields 13, 14 and 15 are taken as hours, minutes and seconds, and an unparsable
            // field counts as 0. For example, 8, 5 and 30 give (8*60+5)*60+30 = 29130 s.
            const long long s = (numero_del_campo(campo(r, 13)).value_or(0) * 60 +
                                 numero_del_campo(campo(r, 14)).value_or(0)) *
                                    60 +
                                numero_del_campo(campo(r, 15)).value_or(0);
            const std::string nome = r.campi.size() > 16 ? da_cp1252(r.campi[16].testo) : "?";
            // A zero time labels the station "transito". The name is field 16, converted from
            // CP-1252, or "?" when the row is too short to have it.
            return nome + " " + (s == 0 ? "transito" : orario(static_cast<std::int32_t>(s)));
        }
        case TipoRiga::segnale:
        case TipoRiga::indicatori_v_max:
        case TipoRiga::cartello_indicatore:
        case TipoRiga::rallentamento:
        case TipoRiga::abbattimento:
            return std::string(forma_di(*r.tipo).parola) + " " + campo(r, 0);
        default:
            return {};
    }
}

// Range and selection range are the same line, and the children array starts empty so that a
// section can take rows.
Json simbolo(std::string nome, int tipo, const Json& dove) {
    return {{"name", std::move(nome)},
            {"kind", tipo},
            {"range", dove},
            {"selectionRange", dove},
            {"children", Json::array()}};
}

}  // namespace

Json simboli(const Documento& d, const Analisi& a, Codifica c) {
    Json r = Json::array();
    // This points at the last section pushed into r. While it is set, rows go into that section's
    // children and never into r, so r does not grow under the pointer.
    Json* sezione = nullptr;
    for (std::size_t n = 0; n < a.righe.size(); ++n) {
        const RigaScritta& riga = a.righe[n];
        // The line's length in CP-1252 bytes; intervallo turns it into the client's columns.
        const std::size_t fine = d.riga_cp1252(n).size();
        if (riga.parola.testo.starts_with('[')) {
            Json s =
                simbolo(da_cp1252(riga.parola.testo), kNamespace, intervallo(d, n, 0, fine, c));
            const Sezione* sez = a.sezione_di(n);
            // A section that extends past its header ends on line fine-1, and otherwise on the
            // header itself.
            const std::size_t ultima = sez != nullptr && sez->fine > n ? sez->fine - 1 : n;
            s["range"]["end"] = {
                {"line", static_cast<int>(ultima)},
                {"character", d.in_colonna_lsp(ultima, d.riga_cp1252(ultima).size(), c)}};
            r.push_back(std::move(s));
            sezione = &r.back();
            continue;
        }
        // Rows without a recognised kind add no symbol.
        if (!riga.tipo) continue;
        std::string nome = nome_simbolo(riga);
        if (nome.empty()) continue;
        Json s = simbolo(std::move(nome), *riga.tipo == TipoRiga::stazione ? kEvento : kCostante,
                         intervallo(d, n, 0, fine, c));
        // Rows before the first section stay at the top level.
        if (sezione != nullptr)
            (*sezione)["children"].push_back(std::move(s));
        else
            r.push_back(std::move(s));
    }
    return r;
}

}  // namespace brunavia::strumento::lsp
