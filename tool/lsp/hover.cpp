/*
 * Builds hover markdown for a row. On its keyword the hover shows the whole field list from the
 * row's shape. On a field, or on the blanks before it, it shows the field's title, unit and
 * effect, and, for a non-text field, the value as the compile stores it and the cells the field
 * places. Field values are parsed once into Valori. memorizzato reproduces the compile's packing
 * for each row kind, reading sibling fields through a(k), where a missing or unparsable field
 * counts as 0.
 */
#include "tool/lsp/hover.h"

#include "compiler/celle_riga.h"
#include "compiler/numeri.h"
#include "formato/posa.h"
#include "io/cp1252.h"
#include "tool/comune/testo.h"

namespace brunavia::strumento::lsp {
namespace {

using Valori = std::vector<std::optional<long long>>;

Valori valori_di(const RigaScritta& riga) {
    Valori v;
    for (const CampoScritto& c : riga.campi) v.push_back(numero_del_campo(c.testo));
    return v;
}

std::optional<long long> val(const Valori& v, std::size_t i) {
    // An index past the written fields reads as 0, while a written field that is not a number
    // stays empty.
    return i < v.size() ? v[i] : std::optional<long long>(0);
}

// What a cell a field names is to the compile.
std::string testo_cella(const CellaDelCampo& c) {
    switch (c.ruolo) {
        case RuoloCella::posizione:
            return "posizione nella " + metri_cella(c.k);
        case RuoloCella::posata:
            return "posto sulla " + metri_cella(c.k);
        case RuoloCella::prima:
            return "prima cella: " + metri_cella(c.k);
        case RuoloCella::ultima:
            return "ultima cella: " + metri_cella(c.k);
        case RuoloCella::inizio:
            return "inizio sulla " + metri_cella(c.k);
        case RuoloCella::fine:
            return "fine sulla " + metri_cella(c.k);
        case RuoloCella::avviso:
            return "cartello di avviso sulla " + metri_cella(c.k);
    }
    return {};
}

// The cells of a position field, as the compile places the row.
std::string cella_del_campo(TipoRiga t, std::size_t i, const Valori& v) {
    // Converted to the element type celle_della_riga takes. Each cell it reports for field i
    // becomes one list item.
    const std::vector<std::optional<std::int64_t>> numeri(v.begin(), v.end());
    std::string r;
    for (const CellaDelCampo& c : celle_della_riga(t, numeri)) {
        if (c.campo != i) continue;
        if (!r.empty()) r += "\n- ";
        r += testo_cella(c);
    }
    return r;
}

// The code packs two speeds in 5 km/h steps, the hundreds for the left board and the rest for the
// right: 1624 gives 80 km/h and 120 km/h.
std::string velocita_cartello(std::int64_t codice) {
    return "si legge " + std::to_string(codice / 100 * 5) + " km/h sul cartello di sinistra, " +
           std::to_string(codice % 100 * 5) + " km/h su quello di destra";
}

// A station's zone as the reader computes it from its position, type code, length and
// end-extension flag.
std::string testo_zona(long long pos, long long codice, long long lunghezza, long long est) {
    const ZonaStazione z = zona_stazione(pos, codice, lunghezza, est != 0);
    return "zona " + std::to_string(z.inizio) + " … " + std::to_string(z.fine) + " m";
}

// The value as the compile stores it, where it differs from the number written or needs
// decoding.
std::string memorizzato(TipoRiga t, std::size_t i, const Valori& v) {
    const auto x = val(v, i);
    if (!x) return "non è un numero: errore 25";
    const long long n = *x;
    const auto a = [&](std::size_t k) { return val(v, k).value_or(0); };
    switch (t) {
        case TipoRiga::velocita:
            if (i != 1) return "";
            // Example: 87 km/h gives 87/5 = 17.4, which rounds to 17 and is kept as 85 km/h.
            if (n < 0 || n > 1275) return "fuori da 0 … 1275: errore 25";
            return "`attributo4` = " +
                   std::to_string(arrotonda_pari(static_cast<double>(n) / 5.0)) + ": tenuta come " +
                   std::to_string(arrotonda_pari(static_cast<double>(n) / 5.0) * 5) + " km/h";
        case TipoRiga::pendenza: {
            if (i != 1) return "";
            // The gradient is offset by 100 and cut to a byte: -5 gives 95, read back as -5, while
            // 200 gives 300 & 0xFF = 44, read back as -56.
            const long long b = (n + 100) & 0xFF;
            return "`attributo5` = " + std::to_string(b) + ": riletta come " +
                   std::to_string(b - 100) + " ‰";
        }
        case TipoRiga::aderenza:
            return i == 1 ? "`attributo6` = " + std::to_string(n & 0xFF) : "";
        case TipoRiga::indicatori_v_max: {
            // Fields 4 and 8 combine into dato3 as tens and units.
            if (i == 4 || i == 8) return "`dato3` = " + std::to_string(a(4) * 10 + a(8));
            if (i == 0) return "";
            // Fields 1-3 and 5-7 both map to boards k = 0-2, pairing field 1+k (left speed, times
            // 20) with field 5+k (right speed, divided by 5): 80 and 120 give 1600 + 24 = 1624.
            const std::size_t k = i < 4 ? i - 1 : i - 5;
            const std::int64_t codice = arrotonda_pari(static_cast<double>(a(5 + k)) / 5.0 +
                                                       static_cast<double>(a(1 + k)) * 20.0);
            return "`dato" + std::to_string(k) + "` = " + std::to_string(codice) + ": " +
                   velocita_cartello(codice);
        }
        case TipoRiga::segnale: {
            if (i == 1 || i == 5 || i == 6) {
                // aspetto combines fields 1 and 6, and the approach codes are aspetto*10 + 1 to +
                // 4, masked to a byte: fields 1 = 2 and 6 = 1 give aspetto 7 and codes 71 … 74.
                const long long aspetto = a(1) * 3 + a(6);
                return "`dato3` = " + std::to_string(a(5) * 10 + aspetto) +
                       "; codici di avvicinamento " + std::to_string((aspetto * 10 + 1) & 0xFF) +
                       " … " + std::to_string((aspetto * 10 + 4) & 0xFF);
            }
            if ((i >= 2 && i <= 4) || (i >= 7 && i <= 9)) {
                // Fields 2-4 pair with fields 7-9 as tens and units, giving dato0 … dato2.
                const std::size_t k = i <= 4 ? i - 2 : i - 7;
                return "`dato" + std::to_string(k) +
                       "` = " + std::to_string(a(2 + k) * 10 + a(7 + k));
            }
            if (i == 10) {
                // A time from 1 to 100 is held as 101, while 0 and values above 100 stay as
                // written. It is stored only when field 1 is 2.
                const long long tempo = n >= 1 && n <= 100 ? 101 : n;
                return "tenuto come " + std::to_string(tempo) +
                       (a(1) == 2 ? "; `attributo1` = " + std::to_string(tempo & 0xFF)
                                  : "; non usato (sx non è 2)");
            }
            return "";
        }
        case TipoRiga::stazione:
            if (i == 2) return testo_zona(a(0), a(1), n, a(5));
            if (i >= 13 && i <= 15) {
                // Hours, minutes and seconds become seconds: 1, 30, 15 give 5415.
                const long long s = (a(13) * 60 + a(14)) * 60 + a(15);
                return "`codice` = " + std::to_string(s) + " (" +
                       orario(static_cast<std::int32_t>(s)) + ")";
            }
            return "";
        default:
            return "";
    }
}

// The field at character c, or the one whose leading blanks c is on.
std::optional<std::size_t> campo_vicino(const RigaScritta& riga, std::string_view testo,
                                        std::size_t c) {
    // When c is not inside a field, only the first field in order that starts after c is tried,
    // and it is taken only if nothing but spaces and tabs lies between c and its start.
    if (const auto i = campo_a(riga, c)) return i;
    for (std::size_t i = 0; i < riga.campi.size(); ++i) {
        const std::size_t inizio = riga.campi[i].inizio;
        if (inizio <= c) continue;
        const std::string_view tra = testo.substr(c, inizio - c);
        if (tra.find_first_not_of(" \t") == std::string_view::npos) return i;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::string metri_cella(std::int64_t k) {
    // The span runs from k*kMetriCella to the metre before the next cell starts, both ends
    // included.
    return "cella " + std::to_string(k) + " (metri " + std::to_string(k * kMetriCella) + " … " +
           std::to_string(k * kMetriCella + kMetriCella - 1) + ")";
}

std::string testo_parola(TipoRiga tipo) {
    const FormaRiga& f = forma_di(tipo);
    std::string t = "**" + std::string(f.parola) + "**: " + std::string(f.descrizione) + " (" +
                    (f.treno ? "descrizione del treno" : "descrizione della linea") +
                    ", la parola chiave contiene " + std::string(f.riconoscimento) + ")\n\n";
    for (std::size_t i = 0; i < f.campi.size(); ++i)
        t += std::to_string(i + 1) + ". `" + std::string(f.campi[i].nome) +
             "`: " + std::string(f.campi[i].titolo) + " (" + std::string(f.campi[i].unita) + ")\n";
    return t;
}

std::string testo_campo(const RigaScritta& riga, std::size_t i, std::string_view parola) {
    const FormaRiga& f = forma_di(*riga.tipo);
    // A field beyond the row's shape gets a note instead of a description, since the reader takes
    // it as the next row's keyword.
    if (i >= f.campi.size())
        return "**" + std::string(f.parola) + "**: il campo " + std::to_string(i + 1) +
               " è di troppo: la riga legge " + std::to_string(f.campi.size()) +
               " campi, e questo è preso come parola chiave della riga seguente";
    const CampoRiga& c = f.campi[i];
    const Valori v = valori_di(riga);
    std::string t = "**" + std::string(parola) + "**, campo " + std::to_string(i + 1) + " `" +
                    std::string(c.nome) + "`: " + std::string(c.titolo) + "\n\n- " +
                    std::string(c.unita) + "\n- " + std::string(c.effetto);
    // A text field gets no stored-value or cell lines.
    if (!c.testo) {
        const std::string m = memorizzato(f.tipo, i, v);
        if (!m.empty()) t += "\n- memorizzato: " + m;
        const std::string cella = cella_del_campo(f.tipo, i, v);
        if (!cella.empty()) t += "\n- " + cella;
    }
    return t;
}

std::optional<Hover> hover(const Documento& d, const Analisi& a, std::size_t r, std::size_t c,
                           Codifica cod) {
    if (r >= a.righe.size()) return std::nullopt;
    const RigaScritta& riga = a.righe[r];
    if (!riga.tipo) return std::nullopt;
    // The keyword's end is inclusive, so a cursor right after the keyword still shows the
    // keyword's hover.
    if (riga.parola.inizio <= c && c <= riga.parola.fine)
        return Hover{testo_parola(*riga.tipo),
                     intervallo(d, r, riga.parola.inizio, riga.parola.fine, cod)};
    const std::optional<std::size_t> i = campo_vicino(riga, d.riga_cp1252(r), c);
    if (!i) return std::nullopt;
    const CampoScritto& campo = riga.campi[*i];
    // The keyword is shown as written, with characters outside Windows-1252 escaped through
    // mostrato.
    const std::string parola = d.mostrato(r, riga.parola.inizio, riga.parola.fine);
    return Hover{testo_campo(riga, *i, parola), intervallo(d, r, campo.inizio, campo.fine, cod)};
}

}  // namespace brunavia::strumento::lsp
