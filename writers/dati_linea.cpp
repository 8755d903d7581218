// The line list of the line description: sections in file order, each row formatted from its
// table.
#include <string>
#include <utility>
#include <vector>

#include "formato/righe.h"
#include "writers/formato_linea.h"
#include "writers/scrittore_testo.h"
#include "writers/scrittori.h"

namespace brunavia {
namespace {

// Pushes the section header, then one line per table row made by calling formato on that row; an
// empty table still leaves the header alone in the list.
template <typename Riga, typename Formato>
void aggiungi_sezione(std::vector<std::string>& righe, const char* intestazione,
                      std::span<const Riga> tabella, Formato formato) {
    righe.emplace_back(intestazione);
    for (const auto& r : tabella) righe.push_back(formato(r));
}

}  // namespace

// The whole list is rebuilt on each call, and the order of the pushes is the order of the lines in
// the result.
std::vector<std::string> righe_linea() {
    std::vector<std::string> righe;
    righe.emplace_back(kIntestazioneGenerale);
    // The general rows are moved in, not copied, and sit between the general header and the first
    // section.
    for (std::string& r : linea::righe_generali()) righe.push_back(std::move(r));
    aggiungi_sezione(righe, "[curve]", linea::curve(), linea::riga_curva);
    righe.emplace_back("[pendenze]");
    // Only the first slope row gets prima set to true, so riga_pendenza can give that one row its
    // own spacing.
    bool prima = true;
    for (const auto& p : linea::pendenze()) {
        righe.push_back(linea::riga_pendenza(p, prima));
        prima = false;
    }
    aggiungi_sezione(righe, "[montagne]", linea::montagne(), linea::riga_montagna);
    aggiungi_sezione(righe, "[cartelli]", linea::indicatori_vmax(), linea::riga_indicatore_vmax);
    aggiungi_sezione(righe, "[indicazioni]", linea::cartelli_indicatori(), linea::riga_cartello);
    // The end header comes before the end marker, and both come last.
    righe.emplace_back(kIntestazioneFine);
    righe.emplace_back(kMarcatoreFine);
    return righe;
}

}  // namespace brunavia
