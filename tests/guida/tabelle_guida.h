#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brunavia::guida {

// A table of the authors' guide (docs/guida.md) written from the code's own tables. In the
// guide it stands between the lines `<!-- NAME: inizio -->` and `<!-- NAME: fine -->`.
struct Blocco {
    std::string_view nome;
    std::string testo;
};

// Every generated table: the fields of each row kind, the error numbers, the warning codes.
std::vector<Blocco> blocchi_generati();

// The guide with each generated table written between its markers. Throws std::runtime_error
// naming a marker that is missing or out of order.
std::string con_blocchi_generati(std::string guida);

// The names of the tables whose text in the guide differs from what the code gives.
std::vector<std::string> blocchi_diversi(const std::string& guida);

// The command that writes the tables into the guide anew.
inline constexpr std::string_view kComandoRigenera = "build/tests/brunavia_guida docs/guida.md";

}  // namespace brunavia::guida
