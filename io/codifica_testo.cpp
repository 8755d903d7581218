/*
 * Turns the bytes of a description file, or an editor's UTF-8 text, into Windows-1252 with one
 * byte per character, and records where the conversion stopped and why. in_windows1252_da_file
 * picks a decoder by BOM, then by a strict UTF-8 check, and otherwise keeps the bytes as
 * Windows-1252. Each decoder feeds characters or bytes into a Conversione, which maps them through
 * byte_cp1252, refuses NUL and tracks line and column so that an error carries its place.
 * motivo_codifica turns a recorded error into an Italian message.
 */
#include "io/codifica_testo.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "io/cp1252.h"

namespace brunavia {
namespace {

using Tipo = ErroreCodifica::Tipo;

// These are tested in this order and stripped before decoding, so an error's line and column count
// from the first character after the BOM.
constexpr std::string_view kBomUtf8 = "\xEF\xBB\xBF";
constexpr std::string_view kBomUtf16le = "\xFF\xFE";
constexpr std::string_view kBomUtf16be = "\xFE\xFF";

struct NomeCodifica {
    CodificaTesto codifica;
    std::string_view nome;
};
// nome_codifica searches this table; a value not listed here gives "?".
constexpr std::array<NomeCodifica, 5> kNomi = {{
    {CodificaTesto::windows1252, "Windows-1252"},
    {CodificaTesto::utf8, "UTF-8 senza BOM"},
    {CodificaTesto::utf8_bom, "UTF-8 con BOM"},
    {CodificaTesto::utf16le, "UTF-16 LE con BOM"},
    {CodificaTesto::utf16be, "UTF-16 BE con BOM"},
}};

// Invisible characters, and those that change how a terminal shows the rest of a line: named
// by their code alone.
struct Intervallo {
    char32_t da, a;
};
// The ranges are inclusive: the C1 controls first, and the last runs from U+E0000 to the top of
// Unicode.
constexpr std::array<Intervallo, 7> kInvisibili = {{{0x0080, 0x009F},
                                                    {0x200B, 0x200F},
                                                    {0x2028, 0x202E},
                                                    {0x2060, 0x206F},
                                                    {0xFEFF, 0xFEFF},
                                                    {0xFFF9, 0xFFFB},
                                                    {0xE0000, 0x10FFFF}}};

// One character of strict UTF-8 at byte i (no overlong form, no surrogate, nothing above
// U+10FFFF): its code and length, or nothing.
struct CarattereUtf8 {
    char32_t codice = 0;
    std::size_t lunghezza = 0;
};
// Requires i < t.size(). Lead bytes C0, C1 and F5 to FF are refused at once. Example: E2 82 AC
// gives cp 0x2, then 0x82, then 0x20AC, with length 3.
std::optional<CarattereUtf8> utf8_stretto(std::string_view t, std::size_t i) {
    const auto b = static_cast<unsigned char>(t[i]);
    if (b < 0x80) return CarattereUtf8{b, 1};
    std::size_t n = 0;
    char32_t cp = 0, minimo = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2, cp = b & 0x1Fu, minimo = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, cp = b & 0x0Fu, minimo = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, cp = b & 0x07u, minimo = 0x10000;
    } else {
        return std::nullopt;
    }
    // Cannot underflow because i is inside t; a sequence cut off by the end of the text is
    // refused.
    if (t.size() - i < n) return std::nullopt;
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(t[i + k]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (c & 0x3Fu);
    }
    // The minimum refuses overlong forms such as E0 80 80, and F4 90 80 80 lands above U+10FFFF.
    if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return CarattereUtf8{cp, n};
}

// Valid UTF-8 with at least one multi-byte character.
bool e_utf8(std::string_view t) {
    // Empty or pure ASCII input returns false and falls to the Windows-1252 path, which keeps
    // those bytes unchanged anyway.
    bool multibyte = false;
    for (std::size_t i = 0; i < t.size();) {
        const auto c = utf8_stretto(t, i);
        if (!c) return false;
        multibyte = multibyte || c->lunghezza > 1;
        i += c->lunghezza;
    }
    return multibyte;
}

// Builds the Windows-1252 text one character at a time and keeps the place of the next one.
class Conversione {
public:
    explicit Conversione(CodificaTesto c, std::size_t dimensione) {
        r_.codifica = c;
        // The output never has more bytes than the input, since each converted character becomes
        // one byte.
        r_.byte.reserve(dimensione);
    }
    bool fallita() const { return r_.errore.has_value(); }
    // Appends the character; false, with the error recorded, when it cannot be.
    bool carattere(char32_t cp) {
        const std::optional<char> b = byte_cp1252(cp);
        // The error takes the current line and column, which are those of this character because
        // the counters only advance after a byte is accepted.
        if (!b) return errore(Tipo::senza_byte, cp);
        return byte(*b);
    }
    bool byte(char b) {
        // A NUL is refused before it is appended, so the text holds only what came before it.
        if (b == '\0') return errore(Tipo::nul, 0);
        r_.byte.push_back(b);
        if (b == '\n' && dopo_cr_) {
            dopo_cr_ = false;  // the LF of a CR LF: the line has already ended
        } else if (b == '\r' || b == '\n') {
            ++riga_;
            colonna_ = 1;
            dopo_cr_ = b == '\r';
        } else {
            ++colonna_;
            dopo_cr_ = false;
        }
        return true;
    }
    bool errore(Tipo t, char32_t carattere) {
        // This overwrites any earlier error; every caller stops at the first one.
        r_.errore = ErroreCodifica{t, riga_, colonna_, carattere};
        return false;
    }
    // Rvalue-qualified: called once at the end, it moves the result out.
    TestoWindows1252 fine() && { return std::move(r_); }

private:
    TestoWindows1252 r_;
    int riga_ = 1;
    int colonna_ = 1;
    bool dopo_cr_ = false;
};

// Kept as it is; the place of a NUL is counted only when there is one.
TestoWindows1252 da_windows1252(std::string_view t) {
    // Fast path: without a NUL the whole input is copied, and only input holding a NUL is walked
    // byte by byte to find its place.
    if (t.find('\0') == std::string_view::npos)
        return {std::string(t), CodificaTesto::windows1252, std::nullopt};
    Conversione c(CodificaTesto::windows1252, t.size());
    // The loop stops at the first NUL, because byte() then returns false.
    for (std::size_t i = 0; i < t.size() && c.byte(t[i]); ++i) {
    }
    return std::move(c).fine();
}

TestoWindows1252 da_utf8(std::string_view t, CodificaTesto codifica) {
    Conversione c(codifica, t.size());
    for (std::size_t i = 0; i < t.size();) {
        const auto ch = utf8_stretto(t, i);
        if (!ch) {
            // The error records the first byte of the sequence that failed.
            c.errore(Tipo::utf8_non_valido, static_cast<unsigned char>(t[i]));
            break;
        }
        if (!c.carattere(ch->codice)) break;
        i += ch->lunghezza;
    }
    return std::move(c).fine();
}

TestoWindows1252 da_utf16(std::string_view t, CodificaTesto codifica) {
    const bool le = codifica == CodificaTesto::utf16le;
    const auto unita = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(t[i]);
        const auto b = static_cast<unsigned char>(t[i + 1]);
        // Example: bytes 41 00 give 0x0041 in little endian and 0x4100 in big endian.
        return static_cast<char32_t>(le ? a | b << 8 : b | a << 8);
    };
    // Two input bytes give at most one character.
    Conversione c(codifica, t.size() / 2);
    std::size_t i = 0;
    for (; i + 1 < t.size(); i += 2) {
        char32_t cp = unita(i);
        // A high surrogate followed by a low one makes a pair. Example: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600, and i then moves a total of four bytes.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < t.size() && unita(i + 2) >= 0xDC00 &&
            unita(i + 2) <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unita(i + 2) - 0xDC00);
            i += 2;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            c.errore(Tipo::utf16_non_valido, cp);
            break;
        }
        if (!c.carattere(cp)) break;
    }
    // The loop leaves i below the size only when the byte count is odd; the error's place then
    // follows the last converted character.
    if (!c.fallita() && i < t.size()) c.errore(Tipo::utf16_non_valido, 0);
    return std::move(c).fine();
}

bool visibile(char32_t cp) {
    for (const Intervallo& i : kInvisibili)
        if (cp >= i.da && cp <= i.a) return false;
    return true;
}

std::string codice_unicode(char32_t cp) {
    char testo[16];
    // At least four hex digits: 0x9D gives "U+009D" and 0x1F600 gives "U+1F600".
    std::snprintf(testo, sizeof testo, "U+%04X", static_cast<unsigned>(cp));
    return testo;
}

// A code point as UTF-8.
std::string in_utf8(char32_t cp) {
    // Only reached for visible characters in a senza_byte message, whose codes come from valid
    // UTF-8 or UTF-16.
    std::string r;
    if (cp < 0x80) {
        r.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        r.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        r.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        r.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        r.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        r.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        r.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return r;
}

}  // namespace

std::string_view nome_codifica(CodificaTesto c) {
    for (const NomeCodifica& n : kNomi)
        if (n.codifica == c) return n.nome;
    return "?";
}

TestoWindows1252 in_windows1252_da_file(std::string_view byte) {
    // The BOMs are checked before the UTF-8 guess, so a text with a BOM is always decoded by its
    // BOM.
    if (byte.starts_with(kBomUtf8)) return da_utf8(byte.substr(3), CodificaTesto::utf8_bom);
    if (byte.starts_with(kBomUtf16le)) return da_utf16(byte.substr(2), CodificaTesto::utf16le);
    if (byte.starts_with(kBomUtf16be)) return da_utf16(byte.substr(2), CodificaTesto::utf16be);
    if (e_utf8(byte)) return da_utf8(byte, CodificaTesto::utf8);
    return da_windows1252(byte);
}

TestoWindows1252 in_windows1252_da_utf8(std::string_view utf8) {
    // No BOM check and no guess: the input is always read as strict UTF-8, ASCII included.
    return da_utf8(utf8, CodificaTesto::utf8);
}

std::string motivo_codifica(const ErroreCodifica& e) {
    // A NUL message gives only the line; every other message uses the line and the column.
    const std::string riga = "alla riga " + std::to_string(e.riga);
    const std::string luogo = riga + ", colonna " + std::to_string(e.colonna);
    switch (e.tipo) {
        case Tipo::nul:
            return "non è un file di testo (byte 0x00 " + riga +
                   "): una descrizione va salvata in Windows-1252 o in UTF-8";
        case Tipo::senza_byte: {
            std::string c = codice_unicode(e.carattere);
            // An invisible character is named by its code alone, so the message does not carry it.
            if (visibile(e.carattere)) c += " (" + in_utf8(e.carattere) + ")";
            return "il carattere " + c + " " + luogo +
                   " non c'è in Windows-1252, la codifica dei file compilati: sostituirlo con "
                   "un carattere che ci sia";
        }
        case Tipo::utf8_non_valido: {
            char b[8];
            std::snprintf(b, sizeof b, "0x%02X", static_cast<unsigned>(e.carattere));
            return std::string("byte ") + b + " " + luogo +
                   ": il file comincia con il segno di UTF-8 (BOM) ma non è UTF-8 valido; "
                   "salvarlo di nuovo in UTF-8 o in Windows-1252";
        }
        case Tipo::utf16_non_valido:
            return "testo UTF-16 non valido " + luogo +
                   " (metà di una coppia di surrogati, o un byte dispari alla fine del file); "
                   "salvarlo di nuovo in UTF-16 o in UTF-8";
    }
    // Not reached for the four listed Tipo values; the codifica fuzzer traps on an empty reason.
    return {};
}

}  // namespace brunavia
