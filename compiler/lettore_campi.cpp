/*
 * Reads the fields of a description file held in memory, keeping the line and column of each field
 * for error positions. Number fields skip blanks and line ends before the token, while text fields
 * skip only blanks. Each read consumes the comma or line end that ends its field. The constructor
 * trims trailing blanks and line ends so that fine_file is true once only those remain, and every
 * read checks this first. Numbers go through converti, which saturates large values and checks the
 * range; failures are thrown as ErroreLettura.
 */
#include "compiler/lettore_campi.h"

#include <algorithm>

#include "compiler/osservatore.h"

namespace brunavia {
namespace {

bool spazio(char c) {
    return c == ' ' || c == '\t';
}
bool fine_riga(char c) {
    return c == '\r' || c == '\n';
}

// Parses an optional sign and decimal digits; false when the token is not such a number or
// its value leaves [minimo, massimo].
bool converti(std::string_view token, std::int64_t minimo, std::int64_t massimo,
              std::int64_t& valore, bool& fuori) {
    std::size_t i = 0;
    const bool negativo = !token.empty() && token[0] == '-';
    if (!token.empty() && (token[0] == '-' || token[0] == '+')) i = 1;
    // A token that is only a sign, "-" or "+", is not a number.
    if (i == token.size()) return false;
    std::int64_t assoluto = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return false;
        assoluto = assoluto * 10 + (token[i] - '0');
        if (assoluto > (std::int64_t{1} << 40)) fuori = true;  // far beyond any target
        // Once the value passes 2^40 it is held there, so a later multiply by 10 cannot overflow
        // int64. For example, a 20-digit token still returns true, with `fuori` set.
        if (fuori) assoluto = std::int64_t{1} << 40;
    }
    valore = negativo ? -assoluto : assoluto;
    // The range is checked after the sign is applied, so "-5" against a minimum of 0 is out of
    // range.
    if (valore < minimo || valore > massimo) fuori = true;
    return true;
}

}  // namespace

LettoreCampi::LettoreCampi(std::string_view dati, OsservatoreLettura* osservatore)
    : dati_(dati), osservatore_(osservatore) {
    fine_significativa_ = dati_.size();
    // Cutting off trailing blanks and line ends means a file ending in empty lines does not look
    // as if it has another field to read.
    while (fine_significativa_ > 0 &&
           (spazio(dati_[fine_significativa_ - 1]) || fine_riga(dati_[fine_significativa_ - 1]))) {
        --fine_significativa_;
    }
}

bool LettoreCampi::a_fine_riga() const {
    return pos_ < dati_.size() && fine_riga(dati_[pos_]);
}
bool LettoreCampi::a_spazio() const {
    return pos_ < dati_.size() && spazio(dati_[pos_]);
}

void LettoreCampi::salta_fine_riga() {
    // CR LF counts as a single line end, and a lone CR or a lone LF counts as one too.
    if (dati_[pos_] == '\r' && pos_ + 1 < dati_.size() && dati_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++riga_;
    inizio_riga_ = pos_;
}

void LettoreCampi::salta_spazi() {
    while (a_spazio()) ++pos_;
}

PosizioneCampo LettoreCampi::posizione_attuale() const {
    // Columns are counted in bytes from the start of the line, beginning at 1.
    return {riga_, static_cast<int>(pos_ - inizio_riga_) + 1};
}

void LettoreCampi::verifica_non_finito() {
    if (fine_file()) {
        // No field of its own: the error keeps the row being read.
        throw ErroreLettura("il file finisce dentro questa riga: mancano i suoi ultimi campi", {});
    }
}

std::string LettoreCampi::leggi_testo() {
    verifica_non_finito();
    salta_spazi();
    ultimo_ = posizione_attuale();
    const std::size_t inizio = pos_;
    while (pos_ < dati_.size() && dati_[pos_] != ',' && !fine_riga(dati_[pos_])) ++pos_;
    std::string campo(dati_.substr(inizio, pos_ - inizio));
    if (osservatore_) osservatore_->campo(false, ultimo_, campo);
    // At the true end of the data there is no separator left to consume.
    if (pos_ < dati_.size()) {
        if (dati_[pos_] == ',') {
            ++pos_;
        } else {
            salta_fine_riga();
        }
    }
    return campo;
}

std::int64_t LettoreCampi::leggi_intero(std::int64_t minimo, std::int64_t massimo) {
    verifica_non_finito();
    // A number may start on a later line, because line ends before it are skipped too.
    while (a_spazio() || a_fine_riga()) {
        if (a_spazio()) {
            ++pos_;
        } else {
            salta_fine_riga();
        }
    }
    ultimo_ = posizione_attuale();
    const std::size_t inizio = pos_;
    while (pos_ < dati_.size() && dati_[pos_] != ',' && !spazio(dati_[pos_]) &&
           !fine_riga(dati_[pos_])) {
        ++pos_;
    }
    const std::string_view token = dati_.substr(inizio, pos_ - inizio);
    if (osservatore_) osservatore_->campo(true, ultimo_, token);
    salta_spazi();
    // Only one comma or one line end is consumed after the token. A token that follows after
    // blanks alone stays for the next read.
    if (pos_ < dati_.size() && dati_[pos_] == ',') {
        ++pos_;
    } else if (a_fine_riga()) {
        salta_fine_riga();
    }
    // An empty token, as in ",,", returns 0 without any range check, after the observer has
    // already heard of it.
    if (token.empty()) return 0;
    std::int64_t valore = 0;
    bool fuori = false;
    if (!converti(token, minimo, massimo, valore, fuori)) {
        throw ErroreLettura("\"" + std::string(token) + "\" non e' un numero intero", ultimo_);
    }
    if (fuori) throw ErroreLettura(fuori_intervallo(token, minimo, massimo), ultimo_);
    return valore;
}

void LettoreCampi::salta_resto_della_riga() {
    // If the position is at the start of a line, the last field already consumed its line end, so
    // there is nothing left to skip.
    if (pos_ == inizio_riga_) return;
    while (pos_ < dati_.size() && !a_fine_riga()) ++pos_;
    if (pos_ < dati_.size()) salta_fine_riga();
}

std::string fuori_intervallo(std::string_view valore, std::int64_t minimo, std::int64_t massimo) {
    return "il valore " + std::string(valore) + " esce dall'intervallo " + std::to_string(minimo) +
           " ... " + std::to_string(massimo) + " del suo campo";
}

}  // namespace brunavia
