/*
 * Checks a pair of description texts in two readings and merges what both find into one report in
 * file order. The first reading is the compile as the program runs it; a `Terminazione` it throws
 * is caught and its number kept. The second reading, `leggi_oltre`, records each failure and goes
 * on, so every row is seen. `ErroriDellaRipresa` drops from the second reading's errors those the
 * compile already gave. `OrdineDiagnosi` then takes the compile's errors, the remaining ones and
 * the traps, and hands each to the destination. `RipiegaDiagnosi` folds runs of one message on
 * consecutive rows for the printed report.
 */
#include "tool/diagnostica/verifica_descrizioni.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <tuple>

#include "compiler/descrizioni_in_memoria.h"
#include "compiler/errori.h"
#include "compiler/file_compilati.h"
#include "compiler/finitura.h"
#include "compiler/lettore_linea.h"
#include "compiler/lettore_treno.h"
#include "compiler/memorizza.h"
#include "compiler/numeri.h"
#include "formato/posa.h"
#include "tool/compilati/decodifica.h"
#include "tool/diagnostica/righe_non_lette.h"
#include "tool/diagnostica/trappole.h"

namespace brunavia::strumento {
namespace {

// `check` reads with the plan built, as the program's compile does.
constexpr std::int32_t kFlagLinea = 1;
// A line that gave no usable length is read on as the longest line the format takes.

// The compile as the program runs it: its errors, exactly as it records them.
std::vector<Diagnosi> errori_della_compilazione(const std::string& linea, const std::string& treno,
                                                std::vector<ErroreRegistrato>& registrati) {
    Form1 f;
    RegistroRighe registro(f, false, false);
    // The observer is set before compiling, so the registry sees the rows this reading goes
    // through.
    f.osservatore = &registro;
    DescrizioniInMemoria d(linea, treno);
    std::optional<Errore> fermata;
    // Catching the stop keeps the errors recorded before it, and passes the stop's number on as
    // `fermata`.
    try {
        compila(f, kFlagLinea, d);
    } catch (const Terminazione& t) {
        fermata = t.numero();
    }
    std::vector<Diagnosi> r = diagnosi_della_compilazione(f, registro, fermata);
    segna_righe_non_lette(r, registro, linea, treno);
    // The compile's recorded errors are moved out so that the second reading can leave out those
    // already reported; `f` is not used after this.
    registrati = std::move(f.errori_registrati);
    return r;
}

void dimensiona_al_massimo(Form1& f) {
    // Cell count: `kUltimoPuntoMassimo / kMetriCellaReali` rounded by `arrotonda_pari`, plus one.
    // Any cells already there are replaced by default ones.
    f.celle.assign(
        static_cast<std::size_t>(arrotonda_pari(kUltimoPuntoMassimo / kMetriCellaReali)) + 1,
        cella{});
}

// The errors found by reading on that the compile did not record (one recorded twice in a row
// counts once), in file order, each explained only when the report reaches it.
class ErroriDellaRipresa : public FonteDiagnosi {
public:
    ErroriDellaRipresa(const Form1& f, const RegistroRighe& registro,
                       const std::vector<ErroreRegistrato>& compilati)
        : f_(f), registro_(registro) {
        std::set<ChiaveErrore> della_compilazione;
        for (const ErroreRegistrato& e : compilati) della_compilazione.insert(chiave_errore(e));
        const auto& errori = f.errori_registrati;
        // Each error of the second reading is kept only if its key (code, position, place) is not
        // among the compile's.
        for (std::size_t i = 0; i < errori.size(); ++i) {
            const ErroreRegistrato& e = errori[i];
            if (della_compilazione.contains(chiave_errore(e))) continue;
            // The comparison is with the entry recorded just before, whichever of the two earlier
            // tests dropped it.
            if (i > 0 && stesso_errore(errori[i - 1], e)) continue;
            // The place used for ordering is the one `prendi` will report, since `diagnosi_errore`
            // may move it. `prossima` can then give the key without building a diagnostic.
            const LuogoErrore luogo =
                puo_spostarsi(e) ? diagnosi_errore(e, i, &registro).luogo : e.luogo;
            scelti_.push_back({chiave_di(luogo), i});
        }
        // The sort is stable, so errors with the same key keep the order in which they were
        // recorded.
        std::stable_sort(scelti_.begin(), scelti_.end(),
                         [](const Scelto& a, const Scelto& b) { return a.chiave < b.chiave; });
    }
    // Only peeks: `i_` advances in `prendi`, which must follow a `prossima` that returned a key.
    std::optional<ChiaveDiagnosi> prossima() override {
        if (i_ == scelti_.size()) return std::nullopt;
        return scelti_[i_].chiave;
    }
    Diagnosi prendi() override {
        const std::size_t indice = scelti_[i_++].indice;
        // The diagnostic is built only when taken, so at most one is held at a time.
        Diagnosi d = diagnosi_errore(f_.errori_registrati[indice], indice, &registro_);
        // The mark also keeps it apart in folding, because `uguali` compares `dopo_ripresa`.
        d.dopo_ripresa = true;
        return d;
    }

private:
    using ChiaveErrore = std::tuple<Errore, std::optional<std::int32_t>, ChiaveDiagnosi>;
    static ChiaveErrore chiave_errore(const ErroreRegistrato& e) {
        return {e.codice, e.posizione, chiave_di(e.luogo)};
    }
    struct Scelto {
        ChiaveDiagnosi chiave;
        std::size_t indice;
    };
    // These are references: `f` and the registry must outlive this object, as the locals in
    // `verifica_descrizioni` do.
    const Form1& f_;
    const RegistroRighe& registro_;
    std::vector<Scelto> scelti_;
    std::size_t i_ = 0;
};

}  // namespace

void leggi_oltre(const std::string& linea, const std::string& treno, Form1& f) {
    f.flag_linea = kFlagLinea;
    f.tabella[riga_tabella::scenario].testo = f.nome_scenario;
    f.tabella[riga_tabella::treno].testo = f.numero_treno;
    StatoLinea stato;
    try {
        leggi_descrizione_linea(f, linea, stato);
    } catch (const ErroreLettura& e) {
        // A failure of the line reading is recorded rather than thrown, so the train file is still
        // read.
        registra_fallimento(f, FileDescrizione::linea, e);
    }
    if (!f.celle_dimensionate()) dimensiona_al_massimo(f);
    try {
        // `stato.slot_cartello` carries what the line reading left to the train reading, so the
        // line must be read first.
        leggi_descrizione_treno(f, treno, stato.slot_cartello);
    } catch (const ErroreLettura& e) {
        registra_fallimento(f, FileDescrizione::treno, e);
    }
    // The place is cleared so that the last row read does not carry into the finishing step.
    f.luogo = {};
    applica_finitura(f);
}

std::string testo_serie(const SerieRipiegata& s) {
    // For example, 4 hidden rows from 13 whose last is row 16 give "... e altre 4 righe uguali,
    // righe 13-16".
    std::string t = "... e altre " + std::to_string(s.nascoste) + " righe uguali, righe " +
                    std::to_string(s.prima_nascosta) + "-" +
                    std::to_string(s.ultima.luogo.campo.riga);
    if (s.ultima.numero) t += " (Errore n. " + std::to_string(numero(*s.ultima.numero)) + ")";
    if (!s.ultima.codice.empty()) t += " [" + s.ultima.codice + "]";
    return t;
}

// The lambdas keep `s` and `uscita` by reference, so both must outlive this object.
StampaDiagnosi::StampaDiagnosi(const Sorgenti& s, std::ostream& uscita, bool ripiega)
    : ripiega_([&s, &uscita](const Diagnosi& d) { uscita << testo_diagnosi(d, s, true) << "\n"; },
               [&uscita](const SerieRipiegata& x) { uscita << testo_serie(x) << "\n"; }, ripiega) {}

void RipiegaDiagnosi::aggiungi(const Diagnosi& d) {
    const int riga = d.luogo.campo.riga;
    // Runs that this row breaks are closed first, so their summaries come before this diagnostic.
    chiudi_serie_prima_di(d.luogo.file, riga);
    for (Serie& x : serie_) {
        // An identical message on the very next row extends its run. For example, one warning on
        // rows 10 to 14 shows rows 10, 11 and 12 and counts 13 and 14; when the run ends, it is
        // summed up as 2 rows, 13-14.
        if (!uguali(x.ultima, d) || x.ultima.luogo.campo.riga + 1 != riga) continue;
        ++x.quante;
        x.ultima = d;
        if (x.quante <= kRipetizioniMostrate) mostra_(d);
        return;
    }
    // A message of the same kind but other words ends that kind's run before it is shown.
    std::erase_if(serie_, [&](const Serie& x) {
        const bool finita = x.ultima.codice == d.codice && x.ultima.numero == d.numero;
        if (finita) chiudi_serie(x);
        return finita;
    });
    mostra_(d);
    // Without folding, or without a file or a positive row, no run is opened, so later copies are
    // all shown.
    if (!ripiega_ || d.luogo.file == FileDescrizione::nessuno || riga <= 0) return;
    // At most one run is kept open per message; the new one starts at this row with a count of
    // one.
    std::erase_if(serie_, [&](const Serie& x) { return uguali(x.ultima, d); });
    serie_.push_back({d, riga, 1});
}

// Must be called after the last diagnostic, or the runs still open are never summed up.
void RipiegaDiagnosi::chiudi() {
    for (const Serie& x : serie_) chiudi_serie(x);
    serie_.clear();
}

// A run ends at a line of another file or when a line passes without its diagnostic.
void RipiegaDiagnosi::chiudi_serie_prima_di(FileDescrizione file, int riga) {
    std::erase_if(serie_, [&](const Serie& x) {
        // For example, a run whose last row is 12 survives a diagnostic on row 12 or 13 but ends
        // at row 14.
        const bool finita = x.ultima.luogo.file != file || x.ultima.luogo.campo.riga + 1 < riga;
        if (finita) chiudi_serie(x);
        return finita;
    });
}

void RipiegaDiagnosi::chiudi_serie(const Serie& x) {
    // A run of at most `kRipetizioniMostrate` rows was shown whole. Otherwise the first hidden row
    // is `prima_riga + kRipetizioniMostrate`.
    if (x.quante <= kRipetizioniMostrate) return;
    riassumi_({x.ultima, x.prima_riga + kRipetizioniMostrate, x.quante - kRipetizioniMostrate});
}

// The same message, word for word, of the same kind, in the same file.
bool RipiegaDiagnosi::uguali(const Diagnosi& a, const Diagnosi& b) {
    // Rows are not compared here: whether rows follow on is checked by the callers.
    return a.luogo.file == b.luogo.file && a.errore == b.errore && a.numero == b.numero &&
           a.posizione == b.posizione && a.codice == b.codice && a.messaggio == b.messaggio &&
           a.dopo_ripresa == b.dopo_ripresa && a.luogo.campo.colonna == b.luogo.campo.colonna;
}

void avvisi_della_lettura(const RegistroRighe& registro, std::string_view linea,
                          std::string_view treno, const DestinoDiagnosi& destino) {
    OrdineDiagnosi ordine(destino);
    trova_trappole(registro, linea, treno, ordine);
    // Called once every source has given its all.
    ordine.fine();
}

void verifica_descrizioni(const std::string& linea, const std::string& treno,
                          const DestinoDiagnosi& destino) {
    // The compile runs first, on a `Form1` of its own, and its errors are collected whole.
    std::vector<ErroreRegistrato> compilati;
    FonteElenco della_compilazione(errori_della_compilazione(linea, treno, compilati));

    Form1 f;
    RegistroRighe registro(f, true);
    f.osservatore = &registro;
    leggi_oltre(linea, treno, f);
    // Needs the compile's errors, so that those already reported are left out.
    ErroriDellaRipresa della_ripresa(f, registro, compilati);
    OrdineDiagnosi ordine(destino);
    // Each source is tagged with its pass. The traps are handed to `ordine` directly by
    // `trova_trappole`.
    ordine.aggiungi_fonte(della_compilazione, passo::compilazione);
    ordine.aggiungi_fonte(della_ripresa, passo::ripresa);
    trova_trappole(registro, linea, treno, ordine);
    ordine.fine();
}

std::vector<Diagnosi> verifica_descrizioni(const std::string& linea, const std::string& treno) {
    std::vector<Diagnosi> r;
    // Unlike the overload above, this one holds the whole report in memory.
    verifica_descrizioni(linea, treno, [&](Diagnosi&& d) { r.push_back(std::move(d)); });
    return r;
}

}  // namespace brunavia::strumento
