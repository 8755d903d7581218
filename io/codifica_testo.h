#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brunavia {

// The encodings Windows editors save text in, all of which a description may come in.
enum class CodificaTesto { windows1252, utf8, utf8_bom, utf16le, utf16be };

// Its name in a message: "UTF-8 con BOM".
std::string_view nome_codifica(CodificaTesto c);

// Why a text cannot become Windows-1252, and where: line and column from 1, the column counted
// in characters, lines ending at CR LF, a lone CR or a lone LF (as the field readers take them).
struct ErroreCodifica {
    enum class Tipo {
        nul,               // a NUL: not a text file
        senza_byte,        // a character Windows-1252 lacks
        utf8_non_valido,   // after a UTF-8 BOM
        utf16_non_valido,  // an unpaired surrogate, or an odd byte at the end
    };
    Tipo tipo = Tipo::nul;
    int riga = 1;
    int colonna = 1;
    char32_t carattere = 0;  // senza_byte: the character; utf8_non_valido: the byte
};

// A text in Windows-1252, one byte per character, and the encoding it came in; or why it
// cannot be (then `byte` holds what was converted before the error).
struct TestoWindows1252 {
    std::string byte;
    CodificaTesto codifica = CodificaTesto::windows1252;
    std::optional<ErroreCodifica> errore;
};

// The bytes of a text file. A BOM names UTF-8 or UTF-16 (little or big endian); without one,
// bytes that are valid UTF-8 holding at least one multi-byte character are UTF-8 (Windows-1252
// text whose accented letters happen to form UTF-8 does not occur in practice), and anything
// else is Windows-1252, kept as it is. Line ends are kept as they are.
TestoWindows1252 in_windows1252_da_file(std::string_view byte);

// Unicode text as an editor holds it (UTF-8), under the same rules as a file's.
TestoWindows1252 in_windows1252_da_utf8(std::string_view utf8);

// The reason in Italian, with its place, for "Errore sul file PATH: ..." and for an editor.
std::string motivo_codifica(const ErroreCodifica& e);

}  // namespace brunavia
