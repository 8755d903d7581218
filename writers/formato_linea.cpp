/*
 * Turns each line-description record into one text row: a keyword, then its values after commas,
 * with fixed runs of spaces between them. A curve row starts with a word built from its side and
 * class. A slope row spaces itself differently when it is the first of its section. A sign row
 * ends with its text groups, each one padded to the width of the longest.
 */
#include "writers/formato_linea.h"

#include <algorithm>

#include "formato/righe.h"

namespace brunavia::linea {

std::string riga_curva(const Curva& c) {
    return parola_curva(c.lato, c.classe) + ",  " + std::to_string(c.inizio) + ",  " +
           std::to_string(c.lunghezza);
}

std::string riga_pendenza(const Pendenza& p, bool prima) {
    // The first row has one more space after the comma, both after the keyword and after the
    // position: ",   " and ",    " in place of ",  " and ",   ".
    const char* dopo_chiave = prima ? ",   " : ",  ";
    const char* dopo_posizione = prima ? ",    " : ",   ";
    return std::string(parola_di(TipoRiga::pendenza)) + dopo_chiave + std::to_string(p.posizione) +
           dopo_posizione + std::to_string(p.valore);
}

std::string riga_montagna(const Montagna& m) {
    return std::string(parola_di(TipoRiga::montagna)) + ",   " + std::to_string(m.inizio) + ",  " +
           std::to_string(m.fine) + ",  " + std::to_string(m.tipo);
}

std::string riga_indicatore_vmax(const IndicatoreVmax& b) {
    // The right-hand board is absent: its three speeds stay empty and its stripes are 0.
    return std::string(parola_di(TipoRiga::indicatori_v_max)) + ",  " +
           std::to_string(b.posizione) + ",  " + std::to_string(b.velocita_a) + ",  " +
           std::to_string(b.velocita_b) + ",  " + std::to_string(b.velocita_c) + ",  " +
           std::to_string(b.strisce) + ",  ,  ,  ,  0";
}

// Only non-empty groups appear, each in parentheses and padded on the right with spaces to the
// longest group's length; for {"AB", "C", ""} the width is 2 and the result is "(AB)(C )".
std::string testo_cartello(const std::array<std::string_view, 3>& gruppi) {
    std::size_t larghezza = 0;
    for (const auto g : gruppi) larghezza = std::max(larghezza, g.size());
    std::string testo;
    for (const auto g : gruppi) {
        // An empty group leaves nothing behind, not even "()", and its size of 0 never widens the
        // others.
        if (g.empty()) continue;
        testo += '(';
        testo += g;
        testo.append(larghezza - g.size(), ' ');
        testo += ')';
    }
    return testo;
}

std::string riga_cartello(const CartelloIndicatore& c) {
    return std::string(parola_di(TipoRiga::cartello_indicatore)) + ",  " +
           std::to_string(c.posizione) + ",   " + testo_cartello(c.gruppi);
}

}  // namespace brunavia::linea
