/*
 * Compiles a line/train pair in memory and, when the compile is clean, returns an SVG drawing.
 * Each clickable element in it is tied to the row that wrote it. A RegistroRighe observes the
 * compile, recording the words read, the cells written and which word wrote each station in the
 * table. From these, cells of a drawn type and the table's stations each get an id "e1", "e2", …
 * through Elementi, which also keeps each element's file, 0-based line, cell and description for
 * the result. Any error instead yields only the compile's first diagnosis.
 */
#include "tool/lsp/disegno_coppia.h"

#include <array>
#include <map>

#include "compiler/descrizioni_in_memoria.h"
#include "compiler/errori.h"
#include "compiler/file_compilati.h"
#include "compiler/memorizza.h"
#include "tool/compilati/scenario.h"
#include "tool/diagnostica/diagnosi.h"
#include "tool/diagnostica/registro_righe.h"
#include "tool/lsp/hover.h"

namespace brunavia::strumento::lsp {
namespace {

constexpr std::int32_t kFlagLinea = 1;

// The cell types drawn as elements an author may click, with the kind the result names.
struct TipoElemento {
    std::uint8_t tipo;
    const char* nome;
};
// Several cell types share one kind name. Cell types not listed here are drawn but never
// clickable.
constexpr std::array<TipoElemento, 7> kElementi = {{
    {tipo::segnale, "segnale"},
    {tipo::indicatore_v_max, "cartello"},
    {tipo::cartello_indicatore, "cartello"},
    {tipo::inizio_rallentamento, "rallentamento"},
    {tipo::avviso_rallentamento, "rallentamento"},
    {tipo::marcatore, "marcatore"},
    {tipo::abbattimento_nullo, "marcatore"},
}};

// nullptr for a cell type that is not drawn as an element.
const char* nome_elemento(std::uint8_t t) {
    for (const TipoElemento& e : kElementi)
        if (e.tipo == t) return e.nome;
    return nullptr;
}

// "riga 42 di X_linea.txt, segnale: cella 24 (metri 1200 … 1249)".
std::string descrivi(const ParolaLetta& p, const Descrizione& desc, std::string_view cosa,
                     std::int64_t k) {
    return "riga " + std::to_string(p.dove.riga) + " di " + desc.nome + ", " + std::string(cosa) +
           ": " + metri_cella(k);
}

class Elementi {
public:
    Elementi(const Descrizione& linea, const Descrizione& treno) : linea_(linea), treno_(treno) {}
    std::string aggiungi(const ParolaLetta& p, std::string tipo, std::int64_t k,
                         std::string descrizione) {
        const Descrizione& desc = p.treno ? treno_ : linea_;
        // Ids count from 1 in insertion order, so the first element is "e1". The row is stored
        // 0-based and clamped at 0, with the URI of the file the word was read from.
        std::string id = "e" + std::to_string(r_.size() + 1);
        r_.push_back({id, std::move(tipo), desc.uri, std::max(p.dove.riga - 1, 0), k,
                      std::move(descrizione)});
        return id;
    }
    const Descrizione& di(const ParolaLetta& p) const { return p.treno ? treno_ : linea_; }
    std::vector<ElementoDisegno> prendi() && { return std::move(r_); }

private:
    const Descrizione& linea_;
    const Descrizione& treno_;
    std::vector<ElementoDisegno> r_;
};

// The first error of the compile, where it lies and what it says.
ErroreDisegno primo_errore(const Form1& f, const RegistroRighe& registro,
                           std::optional<Errore> fermata, const Descrizione& linea,
                           const Descrizione& treno) {
    const std::vector<Diagnosi> tutte = diagnosi_della_compilazione(f, registro, fermata);
    // With no diagnosis, the error sits at the line file's first line with a general message.
    ErroreDisegno e{linea.uri, 0, "la compilazione si ferma"};
    if (tutte.empty()) return e;
    const Diagnosi& d = tutte.front();
    e.uri = d.luogo.file == FileDescrizione::treno ? treno.uri : linea.uri;
    e.riga = std::max(d.luogo.campo.riga - 1, 0);
    e.messaggio = d.messaggio;
    // A numbered error gets "Errore n. N: " before its message.
    if (d.numero)
        e.messaggio =
            "Errore n. " + std::to_string(brunavia::numero(*d.numero)) + ": " + e.messaggio;
    return e;
}

}  // namespace

RisultatoDisegno disegna_coppia(const Descrizione& linea, const Descrizione& treno,
                                const std::string& scenario, const std::string& numero,
                                const Disegnatore& disegna) {
    Form1 f;
    f.nome_scenario = scenario;
    f.numero_treno = numero;
    RegistroRighe registro(f, false, false);
    f.osservatore = &registro;
    DescrizioniInMemoria d(linea.testo(), treno.testo());
    RisultatoDisegno r;
    std::optional<Errore> fermata;
    bool pronte = false;
    try {
        // The compile's stop number comes from the exception. A false return or any recorded error
        // also fails the drawing, so only a clean compile is drawn.
        pronte = compila(f, kFlagLinea, d);
    } catch (const Terminazione& t) {
        fermata = t.numero();
    }
    if (fermata || !pronte || !f.errori_registrati.empty()) {
        r.errore = primo_errore(f, registro, fermata, linea, treno);
        return r;
    }

    // Cells, table and track are serialized and decoded again, so the drawing reads the compiled
    // form.
    PaginaDaDisegnare p{decodifica_celle(serializza_celle(f)),
                        decodifica_tabella(serializza_tabella(f)),
                        decodifica_tracciato(serializza_tracciato(f.tracciato)),
                        {},
                        scenario + ", treno " + numero};
    // The last row that wrote each drawn cell.
    std::map<std::pair<std::size_t, std::uint8_t>, std::size_t> scrittori;
    // Later writes overwrite earlier ones under the same (cell, type) key, so the map keeps the
    // last writer. Negative cells are skipped.
    for (const CellaScritta& c : registro.celle_scritte())
        if (c.k >= 0) scrittori[{static_cast<std::size_t>(c.k), c.tipo}] = c.parola;
    Elementi elementi(linea, treno);
    for (std::size_t k = 0; k < p.celle.size(); ++k) {
        const std::uint8_t t = p.celle[k].tipo_cella;
        const char* nome = nome_elemento(t);
        const auto s = scrittori.find({k, t});
        // A cell gets an element only when its type is drawn and a row wrote that very type there.
        if (nome == nullptr || s == scrittori.end()) continue;
        const ParolaLetta& parola = registro.parole()[s->second];
        const auto k64 = static_cast<std::int64_t>(k);
        p.contrassegni.celle[{k, t}] = elementi.aggiungi(
            parola, nome, k64, descrivi(parola, elementi.di(parola), nome_occupante(t), k64));
    }
    for (const Stazione& s : stazioni(p.tabella)) {
        const ParolaLetta* parola = registro.stazione_in_tabella(static_cast<std::int32_t>(s.riga));
        // A station with no recorded word is drawn unmarked.
        if (parola == nullptr) continue;
        const std::int64_t k = s.posizione / 50;
        p.contrassegni.stazioni[s.riga] =
            elementi.aggiungi(*parola, "stazione", k,
                              descrivi(*parola, elementi.di(*parola), "stazione " + s.nome, k));
    }
    // The page carries the marks, so drawing comes after every id is assigned.
    r.svg = disegna(p);
    r.elementi = std::move(elementi).prendi();
    return r;
}

}  // namespace brunavia::strumento::lsp
