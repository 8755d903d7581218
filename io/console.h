#pragma once

#include <iosfwd>

namespace brunavia {

// The console the programs print on. On Windows a standard stream that is a console gets its
// text as UTF-16 (WriteConsoleW), so that accented letters show whatever the console's code
// page, which is never changed; a stream sent to a file or a pipe gets the UTF-8 bytes as they
// are. Called once, first thing, by prepara_processo.
void prepara_console();

// True when `flusso` is std::cout or std::cerr and that stream is shown on a console (a
// terminal on POSIX), not sent to a file or a pipe.
bool a_schermo(const std::ostream& flusso);

// True when the process is alone on a console that it opened itself, as a console program
// started from Explorer with a double click is: the window closes as soon as it ends. Never
// on POSIX, where a terminal outlives the programs it starts.
bool console_propria();

// Waits until a key is pressed on the console.
void attendi_tasto();

}  // namespace brunavia
