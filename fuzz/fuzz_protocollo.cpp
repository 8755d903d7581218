// The language server's protocol alone: framing, the envelope and parameters read into their
// structs, the method table and the edits of the documents, with no description reader run, so that
// the fuzzer reaches the protocol's corners at thousands of messages a second.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "tool/lsp/server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    std::istringstream ingresso(std::string(reinterpret_cast<const char*>(dati), dimensione));
    std::ostringstream uscita;
    brunavia::strumento::lsp::esegui_protocollo(ingresso, uscita);
    return 0;
}
