#pragma once

#include <utility>

#include "compiler/lettore_campi.h"
#include "compiler/modello.h"
#include "compiler/osservatore.h"
#include "formato/righe.h"

namespace brunavia {

// The keyword fields of one description, as both readers take them: the next keyword of a
// section in place of its separator fields, the end of the file, the watcher's view of each,
// and the read-on recovery a watcher may ask for. What a row does is the reader's.
class LetturaRighe {
public:
    LetturaRighe(Form1& f, LettoreCampi& campi, FileDescrizione file)
        : f_(f), campi_(campi), file_(file) {}

    // Moves the error location to a field of this description.
    void segna(PosizioneCampo campo) { f_.segna_luogo(file_, campo); }

    // Reads a field into `riga` as a keyword; the error location moves to it.
    void leggi_parola() {
        f_.riga = campi_.leggi_testo();
        segna(campi_.ultimo_campo());
    }

    // True at the end of the file, after telling the watcher that the field just read, the
    // last one, is not examined.
    bool finito() const {
        if (!campi_.fine_file()) return false;
        if (f_.osservatore) f_.osservatore->non_esaminato(campi_.ultimo_campo(), f_.riga);
        return true;
    }

    // Takes the next keyword of `sezione` into `riga`, in place of up to its count of fields
    // holding a separator (lines of dashes). False at the end of the file: the last field is
    // never examined, unless the section reads on through its separators without the test.
    bool prossima_parola(const SezioneFormato& sezione) {
        if (campi_.fine_file()) return false;
        leggi_parola();
        if (finito()) return false;
        for (int i = 0; i < sezione.separatori && contiene(f_.riga, kSeparatore); ++i) {
            if (f_.osservatore) f_.osservatore->separatore(campi_.ultimo_campo(), f_.riga);
            leggi_parola();
            if (sezione.fine_tra_separatori && finito()) return false;
        }
        if (f_.osservatore) f_.osservatore->parola(campi_.ultimo_campo(), f_.riga);
        return true;
    }

    // Whether the watcher asks the reader to read on after an error that stops it.
    bool legge_oltre() const { return f_.osservatore && f_.osservatore->legge_oltre(); }

    // Runs a keyword's rows for a watcher that reads on: a row that stops the reading (`applica`
    // gives false) has the rest of its line skipped; a read failure is recorded as the compile
    // records it and its line skipped. False when the failure reached the end of the file.
    template <typename Applica>
    bool applica_o_riprendi(Applica&& applica) {
        try {
            if (!std::forward<Applica>(applica)()) campi_.salta_resto_della_riga();
        } catch (const ErroreLettura& e) {
            registra_fallimento(f_, file_, e);
            if (campi_.fine_file()) return false;
            campi_.salta_resto_della_riga();
        }
        return true;
    }

private:
    Form1& f_;
    LettoreCampi& campi_;
    FileDescrizione file_;
};

}  // namespace brunavia
