// Semantic tokens: the colours of a description as the readers read it.
#pragma once

#include <string>
#include <vector>

#include "tool/lsp/diagnostica.h"

namespace brunavia::strumento::lsp {

// The legend declared at initialize: token types, then modifiers (one per row kind, so that
// a client may colour each kind's keyword its own way).
std::vector<std::string> tipi_token();
std::vector<std::string> modificatori_token();

// The tokens of an open description, from one reading of it (with a stand-in partner): a
// section header, a keyword that runs a row (with its row kind), the row's numbers and texts,
// the dash lines the readers skip as separators; everything else the readers pass over (a
// word that runs no row, the text after the last row, a field read as nothing) is commentary,
// so that no unread line is coloured as a row.
TokenSemantici colori(const Documento& d, bool treno, Codifica c);

}  // namespace brunavia::strumento::lsp
