/*
 * Runs the Brunavia build behind a Schermo. programma answers the arguments first; otherwise it
 * makes a Form1 set to the program's folder and calls Form_Load. Form_Load wraps esegui in
 * con_rapporto_errori and then calls fine_corsa. esegui keeps edited descriptions aside, runs the
 * data steps in a fixed order and stores the path. A thrown failure is shown and becomes
 * kUscitaFermata, and a recorded error code becomes kUscitaErroreRegistrato.
 */
#include "app/form_load.h"

#include <exception>
#include <ostream>
#include <sstream>
#include <utility>

#include "app/argomenti.h"
#include "compiler/errori.h"
#include "compiler/memorizza.h"
#include "io/copia_riserva.h"
#include "io/file_atomico.h"
#include "io/nomi_file.h"
#include "io/sistema.h"
#include "writers/scrittore_testo.h"
#include "writers/scrittori.h"

namespace brunavia {
namespace {

// An author who edited a description in the program's folder keeps the edit: a description
// that differs from the one about to be written is copied aside first, and the copy is named.
void conserva_descrizioni(const LuogoFile& f, Schermo& schermo) {
    const std::pair<std::string, std::vector<std::string>> descrizioni[] = {
        {nomi_file::descrizione_linea(f), righe_linea()},
        {nomi_file::descrizione_treno(f), righe_treno()},
    };
    for (const auto& [nome, righe] : descrizioni) {
        // n receives the line count from codifica_righe and is not used here.
        std::size_t n = 0;
        const auto file = percorso_di(f, nome);
        // The file is compared with the exact encoded text the run will write, and a copy path
        // comes back only when a copy was made.
        if (const auto copia = conserva_se_diverso(file, codifica_righe(righe, n))) {
            schermo.mostra_copia(file, *copia);
        }
    }
}

int esegui(Form1& f, Schermo& schermo) {
    // These are set before conserva_descrizioni, because the file names are taken from f.
    f.nome_scenario = "Brunavia";
    f.numero_treno = "706";
    schermo.mostra_attesa();
    conserva_descrizioni(f, schermo);
    // The steps run in this order, and each result overwrites f.indice.
    f.indice = dati_linea(f);
    f.indice = dati_treno(f);
    f.indice = dati_note(f);
    f.indice = dati_rallentamenti(f);
    f.indice = dati_scheda(f);
    std::int32_t j = 1;
    memorizza_percorso(f, j);
    schermo.chiudi_attesa();
    // An error that does not throw is only recorded in codice_errore, so the files are already
    // written when it is reported.
    if (f.codice_errore != Errore::nessuno) {
        schermo.mostra_testo(riga_errore_registrato(f) + "\n", true);
        return kUscitaErroreRegistrato;
    }
    return kUscitaRegolare;
}

}  // namespace

// Catch clauses are tried in order, so Terminazione and ErroreFile get their own reports ahead of
// the general std::exception one.
int con_rapporto_errori(Schermo& schermo, const std::function<int()>& lavoro) {
    try {
        return lavoro();
    } catch (const Terminazione& t) {
        schermo.mostra_errore(t.what());
    } catch (const ErroreFile& e) {
        schermo.mostra_errore_file(e);
    } catch (const std::exception& e) {
        schermo.mostra_errore(std::string("Errore interno: ") + e.what());
    }
    // The wait is closed only after the report, so the report appears while the waiting window is
    // still there.
    schermo.chiudi_attesa();
    return kUscitaFermata;
}

int Form_Load(Form1& f, Schermo& schermo) {
    // fine_corsa runs after both success and a caught failure.
    const int stato = con_rapporto_errori(schermo, [&] { return esegui(f, schermo); });
    schermo.fine_corsa();
    return stato;
}

int Form_Load(Form1& f, std::ostream& uscita, std::ostream& errori) {
    SchermoConsole console(uscita, errori);
    return Form_Load(f, console);
}

int programma(const std::vector<std::string>& argomenti, Schermo& schermo) {
    // Answers are buffered so each stream reaches the screen as one text.
    std::ostringstream uscita;
    std::ostringstream errori;
    if (const auto stato = rispondi_agli_argomenti(argomenti, uscita, errori)) {
        if (!uscita.str().empty()) schermo.mostra_testo(uscita.str(), false);
        if (!errori.str().empty()) schermo.mostra_testo(errori.str(), true);
        return *stato;
    }
    // This outer wrapper also catches failures in cartella_programma, which sit outside
    // Form_Load's own wrapper.
    return con_rapporto_errori(schermo, [&] {
        Form1 f;
        f.cartella = cartella_programma();
        return Form_Load(f, schermo);
    });
}

}  // namespace brunavia
