#pragma once

#include <vector>

#include "tool/lsp/analisi.h"

namespace brunavia::strumento::lsp {

// Quick fixes for the server's own diagnostics of the document (`proprie`, as last published)
// that overlap the lines of `richiesto`, for those with one right fix: a header read as a row
// renamed to its section's name, a speed rounded to a multiple of 5 and a position to 50 m (a
// zone length to 100 m), a misspelt keyword replaced, `[generale]` added. What the client
// sends back of the diagnostics plays no part: clients drop or rewrite their codes.
std::vector<AzioneCodice> azioni(const Documento& d, const Analisi& a,
                                 const std::vector<Diagnostica>& proprie,
                                 const Intervallo& richiesto, Codifica c);

}  // namespace brunavia::strumento::lsp
