/*
 * Compiles a pair of recovered description texts in memory and checks the compiled bytes against a
 * scenario's files, turning each mismatch into readable lines. compilati_da_byte decodes the files
 * once and keeps both bytes and records. prova_descrizioni compiles, compares the serialized
 * cells, table and plan byte for byte, and only for a file that differs walks the decoded records
 * member by member through membri_di and confronta, or the plan point by point. Elenco caps each
 * listing so a large mismatch stays short.
 */
#include "tool/decompile/decompila_prova.h"

#include <bit>
#include <exception>
#include <type_traits>
#include <utility>

#include "compiler/descrizioni_in_memoria.h"
#include "compiler/disposizione.h"
#include "compiler/errori.h"
#include "compiler/file_compilati.h"
#include "compiler/memorizza.h"
#include "formato/posa.h"
#include "io/cp1252.h"

namespace brunavia::strumento {
namespace {

// Differences listed one by one before the rest are only counted.
constexpr std::size_t kDifferenzeElencate = 12;

using Membri = std::vector<std::pair<const char*, std::string>>;

// Turns a record into (name, text) pairs through the given listing function: strings are quoted
// after conversion from Windows-1252, numbers go through to_string, so two records compare as
// text.
template <typename Record, typename Elenca>
Membri membri_di(const Record& r, Elenca elenca) {
    Membri m;
    elenca(r, [&](const auto& membro, const char* nome) {
        if constexpr (std::is_same_v<std::decay_t<decltype(membro)>, std::string>) {
            m.emplace_back(nome, "\"" + da_cp1252(membro) + "\"");
        } else {
            m.emplace_back(nome, std::to_string(membro));
        }
    });
    return m;
}

// "member X instead of Y" for every member that differs; empty when none does.
std::string confronta(const Membri& atteso, const Membri& ottenuto) {
    std::string r;
    for (std::size_t i = 0; i < atteso.size(); ++i) {
        // Both lists come from the same listing function, so index i names the same member in
        // each. Example: expected 45 and obtained 40 in member "v" gives "v 40 invece di 45".
        if (atteso[i].second == ottenuto[i].second) continue;
        if (!r.empty()) r += ", ";
        r += std::string(atteso[i].first) + " " + ottenuto[i].second + " invece di " +
             atteso[i].second;
    }
    return r;
}

// Keeps the first differences and counts the rest.
class Elenco {
public:
    explicit Elenco(std::vector<std::string>& righe) : righe_(righe) {}
    void aggiungi(std::string riga) {
        // Counts every difference but stores only the first 12. With 15 differences, 12 lines are
        // kept and chiudi adds "... e altre 3 …".
        if (elencate_ < kDifferenzeElencate) righe_.push_back(std::move(riga));
        ++elencate_;
    }
    // Must be called after the last aggiungi; it adds nothing when there were 12 differences or
    // fewer.
    void chiudi(const std::string& cosa) {
        if (elencate_ > kDifferenzeElencate) {
            righe_.push_back("... e altre " + std::to_string(elencate_ - kDifferenzeElencate) +
                             " " + cosa);
        }
    }

private:
    std::vector<std::string>& righe_;
    std::size_t elencate_ = 0;
};

void differenze_celle(const std::vector<cella>& attese, const std::vector<cella>& ottenute,
                      std::vector<std::string>& righe) {
    // With different counts, pairing cell k with cell k would be meaningless, so only the two
    // counts are reported.
    if (attese.size() != ottenute.size()) {
        righe.push_back("celle: " + std::to_string(ottenute.size()) + " invece di " +
                        std::to_string(attese.size()));
        return;
    }
    Elenco e(righe);
    const auto elenca = [](const cella& c, auto&& v) { membri_cella(c, v); };
    for (std::size_t k = 0; k < attese.size(); ++k) {
        const std::string d =
            confronta(membri_di(attese[k], elenca), membri_di(ottenute[k], elenca));
        if (!d.empty())
            e.aggiungi("cella " + std::to_string(k) + " (" +
                       std::to_string(k * static_cast<std::size_t>(kMetriCella)) + " m): " + d);
    }
    e.chiudi("celle diverse");
}

void differenze_tabella(const Tabella& attesa, const Tabella& ottenuta,
                        std::vector<std::string>& righe) {
    Elenco e(righe);
    const auto elenca = [](const voce& v, auto&& f) { membri_voce(v, f); };
    // Each row r of the expected table is paired with row r of the obtained one, and every
    // differing member is named.
    for (std::size_t r = 0; r < attesa.size(); ++r) {
        const std::string d =
            confronta(membri_di(attesa[r], elenca), membri_di(ottenuta[r], elenca));
        if (!d.empty()) e.aggiungi("tabella, riga " + std::to_string(r) + ": " + d);
    }
    e.chiudi("righe della tabella diverse");
}

bool punto_uguale(const Tracciato& a, const Tracciato& b, std::size_t i) {
    // Coordinates are compared bit for bit, which matches the byte comparison of the files: 0.0
    // and -0.0 count as different.
    return a.tipo[i] == b.tipo[i] &&
           std::bit_cast<std::uint64_t>(a.x[i]) == std::bit_cast<std::uint64_t>(b.x[i]) &&
           std::bit_cast<std::uint64_t>(a.y[i]) == std::bit_cast<std::uint64_t>(b.y[i]);
}

void differenze_tracciato(const Tracciato& atteso, const Tracciato& ottenuto,
                          std::vector<std::string>& righe) {
    if (atteso.tipo.size() != ottenuto.tipo.size()) {
        righe.push_back("piano: " + std::to_string(ottenuto.tipo.size()) + " punti invece di " +
                        std::to_string(atteso.tipo.size()));
        return;
    }
    // Only the number of differing points and the first and last index are reported, not each
    // point.
    std::size_t diversi = 0, primo = 0, ultimo = 0;
    for (std::size_t i = 0; i < atteso.tipo.size(); ++i) {
        if (punto_uguale(atteso, ottenuto, i)) continue;
        if (diversi++ == 0) primo = i;
        ultimo = i;
    }
    if (diversi > 0) {
        righe.push_back("piano: " + std::to_string(diversi) + " punti diversi, dal punto " +
                        std::to_string(primo) + " al punto " + std::to_string(ultimo));
    }
}

}  // namespace

Compilati compilati_da_byte(std::string celle, std::string tabella,
                            std::optional<std::string> tracciato) {
    Compilati c;
    // The byte strings are decoded before they are moved into the result, because after the move
    // they would be read empty.
    c.celle = decodifica_celle(celle);
    c.tabella = decodifica_tabella(tabella);
    if (tracciato) c.tracciato = decodifica_tracciato(*tracciato);
    c.byte_celle = std::move(celle);
    c.byte_tabella = std::move(tabella);
    c.byte_tracciato = std::move(tracciato);
    return c;
}

EsitoProva prova_descrizioni(const std::string& linea, const std::string& treno,
                             const NomiScenario& nomi, const Compilati& attesi) {
    EsitoProva esito;
    Form1 f;
    f.nome_scenario = nomi.scenario;
    f.numero_treno = nomi.treno;
    DescrizioniInMemoria d(linea, treno);
    try {
        // The compile is asked for the plan only when the expected files include one.
        if (!compila(f, attesi.byte_tracciato ? 1 : 0, d)) {
            esito.differenze.push_back("la compilazione non arriva a dimensionare le celle");
            return esito;
        }
    } catch (const Terminazione& t) {
        esito.differenze.push_back(std::string("la compilazione si ferma:") + t.what());
        return esito;
    } catch (const std::exception& e) {
        // A recovered value that the compile cannot hold (a text too long for its length).
        esito.differenze.push_back(std::string("la compilazione non riesce: ") + e.what());
        return esito;
    }
    // Descriptions that give the bytes back only with an error recorded would make the author's
    // compile fail: they do not count as reproducing the files.
    if (f.codice_errore != Errore::nessuno) {
        const ErroreRegistrato* e =
            f.errori_registrati.empty() ? nullptr : &f.errori_registrati.back();
        esito.differenze.push_back(
            "la compilazione delle descrizioni ricavate registra l'errore n. " +
            std::to_string(numero(f.codice_errore)) +
            (e && e->posizione ? ", posizione " + std::to_string(*e->posizione) : std::string()));
    }
    // Without an expected plan, the plan counts as equal.
    const bool piano_uguale =
        !attesi.byte_tracciato || serializza_tracciato(f.tracciato) == *attesi.byte_tracciato;
    const bool tabella_uguale = serializza_tabella(f) == attesi.byte_tabella;
    const bool celle_uguali = serializza_celle(f) == attesi.byte_celle;
    esito.riprodotto =
        f.codice_errore == Errore::nessuno && piano_uguale && tabella_uguale && celle_uguali;
    // Member-by-member listings run only for files whose bytes differ. The plan listing also needs
    // the decoded expected plan.
    if (!celle_uguali) differenze_celle(attesi.celle, f.celle, esito.differenze);
    if (!tabella_uguale) differenze_tabella(attesi.tabella, f.tabella, esito.differenze);
    if (!piano_uguale && attesi.tracciato) {
        differenze_tracciato(*attesi.tracciato, f.tracciato, esito.differenze);
    }
    // The compiled cells are handed to the caller even when the files are not reproduced.
    esito.celle = std::move(f.celle);
    return esito;
}

}  // namespace brunavia::strumento
