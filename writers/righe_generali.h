#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formato/righe.h"

namespace brunavia {

// A general row of a shipped description: its keyword, taken from the format's table (the
// entry of the point it names, if any), and the exact text after it.
struct RigaGenerale {
    TipoRiga tipo;
    std::uint8_t punto = 0;  // 1, 2, 3 for "uno", "due", "tre"; 0 elsewhere
    std::string_view dopo;
};

inline std::vector<std::string> testi_generali(std::span<const RigaGenerale> righe) {
    std::vector<std::string> r;
    r.reserve(righe.size());
    for (const RigaGenerale& g : righe)
        r.push_back(std::string(riga_formato(g.tipo, g.punto).parola) + std::string(g.dopo));
    return r;
}

}  // namespace brunavia
