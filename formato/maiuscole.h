#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// Letter case of the keywords: the readers fold the letters A to Z only, so every other byte of
// a Windows-1252 text must match as it is. The compile and the tool fold with these and no
// other.
namespace brunavia {

// One byte with A to Z folded to a to z.
constexpr char minuscola(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A text with A to Z folded to a to z.
inline std::string minuscolo(std::string_view testo) {
    std::string r(testo);
    for (char& c : r) c = minuscola(c);
    return r;
}

// Keyword tests on a field read from a description file: `chiave` occurs anywhere in `campo`.
// The first test is exact; the second folds A to Z.
constexpr bool contiene(std::string_view campo, std::string_view chiave) {
    return campo.find(chiave) != std::string_view::npos;
}
inline bool contiene_senza_maiuscole(std::string_view campo, std::string_view chiave) {
    const auto uguali = [](char a, char b) { return minuscola(a) == minuscola(b); };
    return std::search(campo.begin(), campo.end(), chiave.begin(), chiave.end(), uguali) !=
           campo.end();
}

}  // namespace brunavia
