#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tool/diagnostica/diagnosi.h"
#include "tool/diagnostica/ordine_diagnosi.h"
#include "tool/diagnostica/registro_righe.h"

namespace brunavia::strumento {

// Every problem of a pair of description texts, in file order: each error the compile records
// (number and position as it records them), the errors found by reading on past those that
// stop it (marked), and a warning for each silent trap of the format. Each is handed to
// `destino` as soon as nothing can come before it, so that a report of any length is never
// held whole.
void verifica_descrizioni(const std::string& linea, const std::string& treno,
                          const DestinoDiagnosi& destino);
// The reading of the pair told to read on past every error that stops it (`f.osservatore`
// watches it and says it reads on): the errors it finds beyond those of the compile, and what
// it saw of every row.
void leggi_oltre(const std::string& linea, const std::string& treno, Form1& f);

// The same, collected.
std::vector<Diagnosi> verifica_descrizioni(const std::string& linea, const std::string& treno);

// The warnings about the rows a reading saw (`registro` kept what the traps need), in file
// order: what `compile` prints after its errors. `linea` and `treno` are the texts read.
void avvisi_della_lettura(const RegistroRighe& registro, std::string_view linea,
                          std::string_view treno, const DestinoDiagnosi& destino);

// How many warnings of a run on consecutive lines are printed before the rest is folded.
inline constexpr int kRipetizioniMostrate = 3;

// A run of the same message (a warning, or an error of the same number and position) on
// consecutive lines of a file, folded: its first kRipetizioniMostrate are shown, the rest
// summed up in one line.
struct SerieRipiegata {
    Diagnosi ultima;  // the run's last diagnostic
    int prima_nascosta = 0;
    int nascoste = 0;
};
// "... e altre N righe uguali, righe A-B (Errore n. X) [codice]".
std::string testo_serie(const SerieRipiegata& s);

// Folds a report given one diagnostic at a time: `mostra` receives each diagnostic shown,
// `riassumi` each folded run when it ends. Without `ripiega` every diagnostic is shown.
class RipiegaDiagnosi {
public:
    using Mostra = std::function<void(const Diagnosi&)>;
    using Riassumi = std::function<void(const SerieRipiegata&)>;
    RipiegaDiagnosi(Mostra mostra, Riassumi riassumi, bool ripiega)
        : mostra_(std::move(mostra)), riassumi_(std::move(riassumi)), ripiega_(ripiega) {}
    void aggiungi(const Diagnosi& d);
    void chiudi();  // ends the runs in progress

private:
    struct Serie {
        Diagnosi ultima;  // the run's last diagnostic
        int prima_riga = 0;
        int quante = 0;
    };
    void chiudi_serie_prima_di(FileDescrizione file, int riga);
    void chiudi_serie(const Serie& x);
    static bool uguali(const Diagnosi& a, const Diagnosi& b);

    Mostra mostra_;
    Riassumi riassumi_;
    bool ripiega_;
    std::vector<Serie> serie_;  // the runs still open, one per message
};

// The printed report, one diagnostic at a time, folded as above.
class StampaDiagnosi {
public:
    StampaDiagnosi(const Sorgenti& s, std::ostream& uscita, bool ripiega);
    void aggiungi(const Diagnosi& d) { ripiega_.aggiungi(d); }
    void chiudi() { ripiega_.chiudi(); }

private:
    RipiegaDiagnosi ripiega_;
};

}  // namespace brunavia::strumento
