// The language server on any message stream: framing, JSON, the lifecycle and every request
// on whatever documents the stream opens, the drawing of the pair included. It must answer or pass
// over, never crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "tool/lsp/server.h"
#include "tool/plot/disegno.h"

namespace {
// The drawing of brunavia/disegno, as the command line hands it in.
std::string disegna(const brunavia::strumento::lsp::PaginaDaDisegnare& p) {
    const brunavia::strumento::ScenarioCompilato s{p.celle, p.tabella, p.tracciato, p.contrassegni};
    return brunavia::strumento::disegna_scenario(s, p.titolo).svg;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    std::istringstream ingresso(std::string(reinterpret_cast<const char*>(dati), dimensione));
    std::ostringstream uscita;
    brunavia::strumento::lsp::esegui_server(ingresso, uscita, false, disegna);
    return 0;
}
