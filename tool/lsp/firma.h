#pragma once

#include <optional>

#include "tool/lsp/analisi.h"

namespace brunavia::strumento::lsp {

// Signature help at line r, character c, after a comma of a row: the row's keyword and field
// names, each field's meaning, unit and range, and the field being written. Nothing on a line
// that runs no row or before its first comma.
std::optional<AiutoFirma> firma(const Documento& d, const Analisi& a, std::size_t r, std::size_t c);

}  // namespace brunavia::strumento::lsp
