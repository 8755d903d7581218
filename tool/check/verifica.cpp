/*
 * Runs `check`: both descriptions are read first, with missing or unreadable files reported on
 * `errori`, then `verifica_descrizioni` passes each diagnosis to a callback. The callback records
 * whether any diagnosis or any error was seen, and hands the diagnosis either to a JSON array
 * streamed one element at a time or to `StampaDiagnosi`. Those two flags then pick the exit
 * status.
 */
#include "tool/check/verifica.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <system_error>

#include "io/console.h"
#include "io/file_atomico.h"
#include "io/sistema.h"
#include "tool/diagnostica/verifica_descrizioni.h"

namespace brunavia::strumento {
namespace {

// Returns nullopt after one line on `errori`, either for a missing path (a failing existence check
// also counts as missing) or for an `ErroreFile`. An encoding note is printed but still yields the
// text.
std::optional<std::string> leggi_descrizione(const std::filesystem::path& p, std::ostream& errori) {
    std::error_code ec;
    if (!std::filesystem::exists(p, ec)) {
        errori << utf8_di(p) << ": file mancante\n";
        return std::nullopt;
    }
    try {
        DescrizioneLetta d = leggi_testo_descrizione(p);
        if (const auto nota = nota_codifica(utf8_di(p), d.codifica)) errori << *nota << "\n";
        return std::move(d.testo);
    } catch (const ErroreFile& e) {
        errori << e.riga() << "\n";
    }
    return std::nullopt;
}

using Json = nlohmann::ordered_json;

// A value, or null when there is none.
template <typename T>
Json o_null(const std::optional<T>& v) {
    return v ? Json(*v) : Json(nullptr);
}

Json come_json(const Diagnosi& d, const Sorgenti& s) {
    // Line and column are emitted only when the diagnosis names a file and a row above zero;
    // otherwise both are null.
    const bool con_file = d.luogo.file != FileDescrizione::nessuno;
    const bool con_riga = con_file && d.luogo.campo.riga > 0;
    const auto se = [](bool c, auto v) { return c ? std::optional(v) : std::nullopt; };
    Json j;
    j["file"] = o_null(se(con_file, d.luogo.file == FileDescrizione::linea ? s.linea : s.treno));
    j["line"] = o_null(se(con_riga, d.luogo.campo.riga));
    j["column"] = o_null(se(con_riga, d.luogo.campo.colonna));
    j["severity"] = d.errore ? "error" : "warning";
    j["code"] = o_null(se(!d.codice.empty(), d.codice));
    j["error"] = o_null(d.numero ? std::optional(numero(*d.numero)) : std::nullopt);
    j["position"] = o_null(d.posizione);
    // A diagnosis found only by reading on past a stopping error gets the `kDopoRipresa` suffix in
    // its message as well as the boolean flag.
    j["message"] = d.dopo_ripresa ? d.messaggio + std::string(kDopoRipresa) : d.messaggio;
    j["found_by_reading_on"] = d.dopo_ripresa;
    j["notes"] = Json::array();
    for (const RigheNonLette& n : d.non_lette) {
        j["notes"].push_back(
            testo_righe_non_lette(n, n.file == FileDescrizione::treno ? s.treno : s.linea));
    }
    return j;
}

// A JSON array written one element at a time, laid out as a whole array dumped with an indent
// of 2.
class ElencoJson {
public:
    explicit ElencoJson(std::ostream& uscita) : uscita_(uscita) {}
    void aggiungi(const Json& elemento) {
        // The first element opens the array, and every later one is preceded by a comma, so output
        // stays valid JSON without buffering all elements.
        uscita_ << (vuoto_ ? "[\n  " : ",\n  ");
        vuoto_ = false;
        // Invalid UTF-8 in any string is replaced rather than throwing mid-output.
        const std::string testo = elemento.dump(2, ' ', false, Json::error_handler_t::replace);
        std::string rientrato;
        rientrato.reserve(testo.size() + testo.size() / 8);
        // Each line after the first is shifted two spaces, so a nested element lines up as it
        // would inside an array dumped with indent 2.
        for (const char c : testo) {
            rientrato += c;
            if (c == '\n') rientrato += "  ";
        }
        uscita_ << rientrato;
    }
    // With no elements added, the output is exactly "[]".
    void chiudi() { uscita_ << (vuoto_ ? "[]\n" : "\n]\n"); }

private:
    std::ostream& uscita_;
    bool vuoto_ = true;
};

}  // namespace

int comando_check(const OpzioniVerifica& o, std::ostream& uscita, std::ostream& errori) {
    const std::optional<std::string> linea = leggi_descrizione(o.linea, errori);
    const std::optional<std::string> treno = leggi_descrizione(o.treno, errori);
    // Both files are read before returning, so a problem with each is reported.
    if (!linea || !treno) return 1;
    const Sorgenti s{utf8_di(o.linea),
                     utf8_di(o.treno),
                     "scenario " + o.nome_scenario + ", treno " + o.numero_treno,
                     &linea,
                     &treno,
                     {},
                     {}};
    bool errori_trovati = false;
    bool trovate = false;
    const auto conta = [&](const Diagnosi& d) {
        trovate = true;
        errori_trovati = errori_trovati || d.errore;
    };
    if (o.json) {
        ElencoJson elenco(uscita);
        verifica_descrizioni(*linea, *treno, [&](Diagnosi&& d) {
            conta(d);
            elenco.aggiungi(come_json(d, s));
        });
        elenco.chiudi();
    } else {
        StampaDiagnosi stampa(s, uscita, !o.tutte);
        verifica_descrizioni(*linea, *treno, [&](Diagnosi&& d) {
            conta(d);
            stampa.aggiungi(d);
        });
        stampa.chiudi();
    }
    // Errors outrank warnings: any error gives 2 even when warnings were also found.
    if (errori_trovati) return kUscitaVerificaErrori;
    if (trovate) return kUscitaVerificaAvvisi;
    // Someone reading a console sees that the check ran; a script reads the empty output.
    if (!o.json && a_schermo(uscita)) uscita << kNullaDaSegnalare << "\n";
    return 0;
}

}  // namespace brunavia::strumento
