#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "compiler/modello.h"
#include "compiler/numeri_errore.h"

namespace brunavia {

// The run was stopped by the error report: carries the error's number and the prompt shown to
// the user (" Errore n. " and the number).
class Terminazione : public std::runtime_error {
public:
    explicit Terminazione(Errore numero);
    Errore numero() const { return numero_; }

private:
    Errore numero_;
};

// The error report: shows " Errore n. " and the number and ends the program. Here it stores
// the OK answer in `risposta` and throws Terminazione, which the run sequence turns into the
// console line and the end of the program.
[[noreturn]] void errore(Form1& f, Errore e);

// An error number and its short explanation, in Italian.
struct VoceErrore {
    Errore codice;
    std::string_view spiegazione;
};

// The one table of explanations: every error number the compile can record or report, in
// ascending order.
std::span<const VoceErrore> tabella_errori();

// The explanation of an error number ("errore sconosciuto" for a number not in the table).
std::string_view spiegazione_errore(Errore codice);

// The line that reports a recorded compile error: "Errore n. N, posizione P - explanation".
std::string riga_errore_registrato(const Form1& f);

}  // namespace brunavia
