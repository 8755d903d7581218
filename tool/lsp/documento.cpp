/*
 * Keeps an editor document's UTF-8 text together with its line starts and its Windows-1252 form,
 * and rebuilds all of them through indicizza after construction, after a whole-text replacement
 * and after a range edit. Client positions become byte offsets by walking the UTF-8 characters of
 * a line and counting either bytes or UTF-16 code units per character. Column conversions go
 * between the readers' character indexes and those units. When the Windows-1252 form equals the
 * text, only one copy is held, and Windows-1252 lines reuse the UTF-8 line starts.
 */
#include "tool/lsp/documento.h"

#include <algorithm>
#include <cstdio>

#include "io/cp1252.h"

namespace brunavia::strumento::lsp {
namespace {

// Starts of the lines of a text; lines end in CR LF, a lone CR or a lone LF.
std::vector<std::size_t> inizi_righe(std::string_view t) {
    // The first line always starts at 0, so an empty text still has one line, and a text ending in
    // a line break gets a last empty line starting at its size.
    std::vector<std::size_t> r{0};
    for (std::size_t i = 0; i < t.size(); ++i) {
        // For CR LF the index moves onto the LF, so only one start is recorded: in "a\r\nb", i
        // goes from 1 to 2 and the start pushed is 3.
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        if (t[i] == '\r' || t[i] == '\n') r.push_back(i + 1);
    }
    return r;
}

std::string_view riga_in(std::string_view t, const std::vector<std::size_t>& inizi, std::size_t r) {
    if (r >= inizi.size()) return {};
    // A line runs to the next start, or to the text's end for the last line; its trailing CR and
    // LF bytes are then stripped.
    std::size_t fine = r + 1 < inizi.size() ? inizi[r + 1] : t.size();
    while (fine > inizi[r] && (t[fine - 1] == '\n' || t[fine - 1] == '\r')) --fine;
    return t.substr(inizi[r], fine - inizi[r]);
}

// In UTF-8 a character counts its byte length. In UTF-16 a code point at or above 0x10000 counts
// 2, as a surrogate pair, and anything else counts 1, including a malformed byte.
int unita(const Carattere& c, Codifica cod) {
    if (cod == Codifica::utf8) return static_cast<int>(c.lunghezza);
    return c.valido && c.codice >= 0x10000 ? 2 : 1;
}

}  // namespace

Documento::Documento(std::string uri, int versione, std::string testo)
    : uri_(std::move(uri)), versione_(versione), testo_(std::move(testo)) {
    indicizza();
}

void Documento::indicizza() {
    inizi_ = inizi_righe(testo_);
    TestoWindows1252 t = in_windows1252_da_utf8(testo_);
    errore_codifica_ = t.errore;
    // A text of ASCII alone is the same in both: it is held once.
    stesso_testo_ = !t.errore && t.byte == testo_;
    if (stesso_testo_) {
        cp1252_ = std::string();
        inizi_cp1252_ = std::vector<std::size_t>();
        return;
    }
    // On an encoding error the substitute conversion still gives one byte per character, so
    // columns stay character indexes while errore_codifica_ keeps the error.
    cp1252_ = t.errore ? in_cp1252_o_sostituto(testo_) : std::move(t.byte);
    inizi_cp1252_ = inizi_righe(cp1252_);
}

void Documento::sostituisci(int versione, std::string testo) {
    versione_ = versione;
    testo_ = std::move(testo);
    indicizza();
}

// A negative line maps to 0 and a line past the last maps to the text's end. A column past the
// line's end stops before the line break. A column falling inside a character lands after it: in
// UTF-16, column 1 on a line starting with a 2-unit character gives byte offset 4.
std::size_t Documento::scostamento(Punto p, Codifica c) const {
    if (p.riga < 0) return 0;
    const auto r = static_cast<std::size_t>(p.riga);
    if (r >= inizi_.size()) return testo_.size();
    const std::string_view l = riga(r);
    std::size_t i = 0;
    int contate = 0;
    while (i < l.size() && contate < p.colonna) {
        const Carattere ch = carattere_utf8(l, i);
        contate += unita(ch, c);
        i += ch.lunghezza;
    }
    return inizi_[r] + i;
}

void Documento::modifica(Punto da, Punto a, std::string_view nuovo, Codifica c) {
    std::size_t inizio = scostamento(da, c);
    std::size_t fine = scostamento(a, c);
    // The ends are swapped so that a range given end-first still replaces the right bytes.
    if (fine < inizio) std::swap(inizio, fine);
    testo_.replace(inizio, fine - inizio, nuovo);
    indicizza();
}

std::string_view Documento::riga(std::size_t r) const {
    return riga_in(testo_, inizi_, r);
}

std::string_view Documento::riga_cp1252(std::size_t r) const {
    // When the text is ASCII alone, cp1252() returns testo_, so the UTF-8 line starts are the
    // right ones.
    return riga_in(cp1252(), stesso_testo_ ? inizi_ : inizi_cp1252_, r);
}

// Sums the units of the first `carattere` characters and stops at the line's end, so a larger
// index clamps. For the line "é😀x", character 2 gives 3 in UTF-16 (1+2) and 6 in UTF-8 (2+4).
int Documento::in_colonna_lsp(std::size_t r, std::size_t carattere, Codifica c) const {
    const std::string_view l = riga(r);
    std::size_t i = 0;
    int colonna = 0;
    for (std::size_t n = 0; n < carattere && i < l.size(); ++n) {
        const Carattere ch = carattere_utf8(l, i);
        colonna += unita(ch, c);
        i += ch.lunghezza;
    }
    return colonna;
}

// Counts whole characters until their units reach the column, so a column inside a character
// rounds up to the index after it.
std::size_t Documento::da_colonna_lsp(std::size_t r, int colonna, Codifica c) const {
    const std::string_view l = riga(r);
    std::size_t i = 0, carattere = 0;
    int contate = 0;
    while (i < l.size() && contate < colonna) {
        const Carattere ch = carattere_utf8(l, i);
        contate += unita(ch, c);
        i += ch.lunghezza;
        ++carattere;
    }
    return carattere;
}

std::string Documento::mostrato(std::size_t r, std::size_t da, std::size_t a) const {
    const std::string_view l = riga(r);
    std::string t;
    std::size_t i = 0;
    // n counts characters from the line's start. Those before `da` are walked but not written, so
    // a multi-byte character keeps its place.
    for (std::size_t n = 0; n < a && i < l.size(); ++n) {
        const Carattere ch = carattere_utf8(l, i);
        if (n >= da) {
            if (ch.valido && byte_cp1252(ch.codice)) {
                t.append(l.substr(i, ch.lunghezza));
            } else {
                // The buffer holds the escape of any code point up to 0x10FFFF with its
                // terminating NUL.
                char esadecimale[16];
                std::snprintf(esadecimale, sizeof esadecimale, "\\u{%X}",
                              static_cast<unsigned>(ch.valido ? ch.codice : 0xFFFD));
                t += esadecimale;
            }
        }
        i += ch.lunghezza;
    }
    return t;
}

std::string utf8_da_cp1252(std::string_view byte) {
    return da_cp1252(byte);
}
std::string cp1252_da_utf8(std::string_view utf8) {
    return in_cp1252_o_sostituto(utf8);
}

}  // namespace brunavia::strumento::lsp
