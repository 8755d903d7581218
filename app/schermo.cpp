/*
 * Console screen that writes the waiting notice to `uscita` and errors and kept-copy notices to
 * `errori`. It also builds the copy and file-error texts that other screens share.
 */
#include "app/schermo.h"

#include <ostream>

#include "io/sistema.h"

namespace brunavia {

void SchermoConsole::mostra_attesa() {
    // std::endl flushes, so "Attendere" appears before the long work starts.
    uscita_ << "Attendere" << std::endl;
}

void SchermoConsole::mostra_errore(const std::string& testo) {
    errori_ << testo << std::endl;
}

void SchermoConsole::mostra_errore_file(const ErroreFile& e) {
    errori_ << e.riga() << std::endl;
}

void SchermoConsole::mostra_testo(const std::string& testo, bool errore) {
    (errore ? errori_ : uscita_) << testo;
}

void SchermoConsole::mostra_copia(const std::filesystem::path& file,
                                  const std::filesystem::path& copia) {
    errori_ << testo_copia(file, copia) << std::endl;
}

std::string testo_copia(const std::filesystem::path& file, const std::filesystem::path& copia) {
    return utf8_di(file.filename()) +
           " era diverso da quello che brunavia scrive: il tuo file è conservato in " +
           utf8_di(copia);
}

std::string testo_errore_file(const ErroreFile& e) {
    // For a file /a/b/x.dat the text is "Errore sul file x.dat", then "nella cartella /a/b", a
    // blank line and the reason.
    return "Errore sul file " + utf8_di(e.file().filename()) + "\nnella cartella " +
           utf8_di(e.file().parent_path()) + "\n\n" + e.motivo();
}

}  // namespace brunavia
