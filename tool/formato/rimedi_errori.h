#pragma once

#include <span>
#include <string_view>

#include "compiler/numeri_errore.h"

namespace brunavia::strumento {

// What an author reads about an error number beyond the compile's own short explanation: when
// the compile records it, and how to correct the descriptions. Italian, as every text an author
// reads.
struct RimedioErrore {
    Errore codice;
    std::string_view quando;   // the cases that give it
    std::string_view rimedio;  // what to write instead
};

// One entry per error number of the compile's explanations table, in the same order.
std::span<const RimedioErrore> rimedi_errori();

// The entry of an error number; nullptr for a number with none.
const RimedioErrore* rimedio_di(Errore codice);

}  // namespace brunavia::strumento
