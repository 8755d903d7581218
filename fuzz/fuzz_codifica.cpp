// The decoding of a description file on any bytes: the BOMs, the guess of UTF-8 without one,
// UTF-16's surrogate pairs. A converted text holds no NUL, a Windows-1252 file is kept byte for
// byte, an error lies inside the text and has its message, and a converted text goes back to
// UTF-8 and converts again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "io/codifica_testo.h"
#include "io/cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    const std::string_view byte(reinterpret_cast<const char*>(dati), dimensione);
    const brunavia::TestoWindows1252 t = brunavia::in_windows1252_da_file(byte);
    if (t.errore) {
        if (t.errore->riga < 1 || t.errore->colonna < 1 ||
            static_cast<std::size_t>(t.errore->riga) > dimensione + 1 ||
            brunavia::motivo_codifica(*t.errore).empty())
            __builtin_trap();
        return 0;
    }
    if (t.byte.find('\0') != std::string_view::npos) __builtin_trap();
    if (t.codifica == brunavia::CodificaTesto::windows1252 && t.byte != byte) __builtin_trap();
    // The five bytes the code page leaves unused have no character to go back through.
    if (t.byte.find_first_of("\x81\x8D\x8F\x90\x9D") == std::string_view::npos) {
        const brunavia::TestoWindows1252 di_nuovo =
            brunavia::in_windows1252_da_utf8(brunavia::da_cp1252(t.byte));
        if (di_nuovo.errore || di_nuovo.byte != t.byte) __builtin_trap();
    }
    return 0;
}
