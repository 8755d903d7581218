#include <unistd.h>

#include <iostream>

#include "io/console.h"

namespace brunavia {

void prepara_console() {}  // a terminal shows the UTF-8 bytes as they are

bool a_schermo(const std::ostream& flusso) {
    if (&flusso == &std::cout) return ::isatty(STDOUT_FILENO) == 1;
    if (&flusso == &std::cerr) return ::isatty(STDERR_FILENO) == 1;
    return false;
}

bool console_propria() {
    return false;
}

void attendi_tasto() {}

}  // namespace brunavia
