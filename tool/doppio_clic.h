#pragma once

#include <string>

namespace brunavia::strumento {

// What brunavia-tool shows when it is started with a double click, in a console of its own
// that closes when it ends: what it is, that it is used from a command prompt, one example
// with the tool's path in `cartella` (its folder), and the key that closes the window.
std::string testo_doppio_clic(const std::string& cartella);

}  // namespace brunavia::strumento
