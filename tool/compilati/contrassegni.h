// The ids a drawing of compiled files gives the elements it draws, for a caller that maps
// them back to the rows that placed them (an editor's drawing beside the text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace brunavia::strumento {

struct Contrassegni {
    std::map<std::pair<std::size_t, std::uint8_t>, std::string> celle;  // (cell, type) -> id
    std::map<std::size_t, std::string> stazioni;                        // table row -> id

    // The SVG attribute ` data-elemento="ID"` of an element, or nothing when it has no id.
    std::string di_cella(std::size_t k, std::uint8_t tipo) const {
        return attributo(celle.find({k, tipo}), celle.end());
    }
    std::string di_stazione(std::size_t riga) const {
        return attributo(stazioni.find(riga), stazioni.end());
    }

private:
    template <typename Iteratore>
    static std::string attributo(Iteratore i, Iteratore fine) {
        return i == fine ? std::string() : " data-elemento=\"" + i->second + "\"";
    }
};

}  // namespace brunavia::strumento
