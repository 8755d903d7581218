/*
 * Turns each train-description record into one text row: a keyword, then every value after a comma
 * and passed through a_destra with a fixed width. Adhesion and speed rows use two widths, for
 * position and value. Station and signal rows use their tables of widths, in the order of their
 * value arrays. Each of those two then appends one last field after ", " with no padding: the
 * station's name, or the signal's time.
 */
#include "writers/formato_treno.h"

#include <array>
#include <cstddef>

#include "formato/righe.h"
#include "writers/formato_campi.h"

namespace brunavia::treno {
namespace {

// Field widths after each comma; numbers are right-aligned in them.
constexpr std::size_t kLargPosizione = 8;
constexpr std::size_t kLargValore = 6;  // adhesion percent, speed
// One width per station value, in the same order as the array built in riga_stazione: position,
// type, length and so on, down to seconds.
constexpr std::array<std::size_t, 16> kLargStazione = {8, 3, 5, 3, 2, 2, 3, 1,
                                                       1, 3, 1, 1, 5, 4, 2, 2};
// One width per signal value, in the same order as the array built in riga_segnale, from position
// to d3.
constexpr std::array<std::size_t, 10> kLargSegnale = {8, 4, 2, 2, 3, 2, 5, 3, 1, 1};

// Keyword, then each value right-aligned in its width after a comma.
template <std::size_t N>
std::string campi(std::string_view chiave, const std::array<int, N>& valori,
                  const std::array<std::size_t, N>& larghezze) {
    std::string riga(chiave);
    // Every value is preceded by a bare comma, so the padding from a_destra supplies all the space
    // between fields.
    for (std::size_t i = 0; i < N; ++i) riga += "," + a_destra(valori[i], larghezze[i]);
    return riga;
}

}  // namespace

std::string riga_aderenza(const Aderenza& a, bool prima) {
    // The first adhesion row skips the fixed widths and uses literal spacing, as riga_pendenza
    // does for its first slope row; every later row goes through campi.
    if (prima) {
        return std::string(parola_di(TipoRiga::aderenza)) + ",   " + std::to_string(a.posizione) +
               ",    " + std::to_string(a.percentuale);
    }
    return campi<2>(parola_di(TipoRiga::aderenza), {a.posizione, a.percentuale},
                    {kLargPosizione, kLargValore});
}

std::string riga_velocita(const Velocita& v) {
    return campi<2>(parola_di(TipoRiga::velocita), {v.posizione, v.velocita},
                    {kLargPosizione, kLargValore});
}

std::string riga_stazione(const Stazione& s) {
    const std::array<int, 16> valori = {s.posizione, s.tipo,       s.lunghezza, s.flag1,
                                        s.flag2,     s.estensione, s.numero1,   s.numero2,
                                        s.flag3,     s.numero3,    s.numero4,   s.numero5,
                                        s.sosta,     s.ore,        s.minuti,    s.secondi};
    // The name is added after the sixteen padded fields, with a plain ", " in front and no width.
    return campi(parola_di(TipoRiga::stazione), valori, kLargStazione) + ", " + std::string(s.nome);
}

std::string riga_segnale(const Segnale& s) {
    const std::array<int, 10> valori = {s.posizione, s.sx, s.s1, s.s2, s.s3,
                                        s.rapp,      s.dx, s.d1, s.d2, s.d3};
    // The time follows the ten padded fields, with no width of its own.
    return campi(parola_di(TipoRiga::segnale), valori, kLargSegnale) + ", " +
           std::to_string(s.tempo);
}

}  // namespace brunavia::treno
