/*
 * Builds and compares golden fingerprints of compiles. impronta compiles one generated case in
 * memory and fingerprints each file it writes with a SHA-256 of its bytes, plus 12-bit digests per
 * member and per record taken from a Vista of decoded values. scrivi_impronte and leggi_impronte
 * turn a list of case fingerprints into corpus text and back, using one line format in which a
 * file already seen is written as a reference to an earlier case. differenza compares an expected
 * case with an obtained one and, for the first file whose hash differs, decodes it again to name
 * the first differing record and the members that changed.
 */
#include "tests/golden/impronte.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include "compiler/descrizioni_in_memoria.h"
#include "compiler/disposizione.h"
#include "compiler/errori.h"
#include "compiler/file_compilati.h"
#include "compiler/memorizza.h"
#include "io/cp1252.h"
#include "tests/golden/impronte_sha.h"
#include "tool/compilati/decodifica.h"
#include "tool/diagnostica/diagnosi.h"
#include "tool/diagnostica/registro_righe.h"

namespace brunavia::golden {

// A file's records as member values: names, then per record one value (and, when asked
// for, its text) per member.
struct Vista {
    // Member names, filled from the first record only; every record must list its members in the
    // same order.
    std::vector<const char*> membri;
    // One row per record (or per plan block), one value per entry of membri.
    std::vector<std::vector<std::uint64_t>> valori;
    // Empty for cells and table unless built with texts; always filled for the plan.
    std::vector<std::vector<std::string>> testi;  // what each value reads as
    // Plan blocks: how many points (or bytes) a block holds, of how many in all.
    std::size_t passo = 1;
    // Plan only: the total point count, used for the record count and the last point of a block.
    std::size_t totale = 0;
};

// Two lowercase hex digits per byte; h holds two digits plus the terminator.
std::string esadecimale(const unsigned char* digest, std::size_t quanti) {
    std::string r;
    char h[3];
    for (std::size_t i = 0; i < quanti; ++i) {
        std::snprintf(h, sizeof h, "%02x", digest[i]);
        r += h;
    }
    return r;
}

namespace {

// The plan is fingerprinted in this many blocks of points.
constexpr std::size_t kBlocchiPiano = 8;

// A 64-bit digest for the short digests of records and members: FNV-1a over bytes, one
// multiply and shift per whole value.
class Fnv {
public:
    // A whole value is mixed in one xor and multiply by the FNV prime rather than byte by byte,
    // then the high bits are folded down by a shift of 29.
    void aggiungi(std::uint64_t v) {
        h_ = (h_ ^ v) * 0x100000001b3ULL;
        h_ ^= h_ >> 29;
    }
    // Byte-wise FNV-1a, then the length is mixed in, so "ab" then "c" hashed into one Fnv differs
    // from "a" then "bc".
    void aggiungi(const std::string& s) {
        for (const char c : s) {
            const auto ch = static_cast<unsigned char>(c);
            h_ ^= ch;
            h_ *= 0x100000001b3ULL;
        }
        aggiungi(s.size());
    }
    std::uint64_t valore() const { return h_; }
    // 12 bits, three hex digits: enough to find the first record that changed.
    std::uint16_t breve() const {
        // XOR of the four 16-bit quarters, masked to 12 bits, so the result lies in 0 to 0xfff.
        return static_cast<std::uint16_t>((h_ ^ (h_ >> 16) ^ (h_ >> 32) ^ (h_ >> 48)) & 0xfff);
    }

private:
    // The standard 64-bit FNV offset basis.
    std::uint64_t h_ = 0xcbf29ce484222325ULL;
};

// elenca calls back once per member with its value and name. String members are stored as their
// Fnv digest, with their text quoted and converted from cp1252. Numbers are sign-extended through
// int64, so -1 is stored as 0xffffffffffffffff.
template <typename Record, typename Elenca>
void aggiungi_record(Vista& v, const Record& r, bool con_testi, Elenca elenca) {
    std::vector<std::uint64_t> valori;
    std::vector<std::string> testi;
    const bool primo = v.valori.empty();
    elenca(r, [&](const auto& membro, const char* nome) {
        if (primo) v.membri.push_back(nome);
        if constexpr (std::is_same_v<std::decay_t<decltype(membro)>, std::string>) {
            Fnv h;
            h.aggiungi(membro);
            valori.push_back(h.valore());
            if (con_testi) testi.push_back("\"" + da_cp1252(membro) + "\"");
        } else {
            valori.push_back(static_cast<std::uint64_t>(static_cast<std::int64_t>(membro)));
            if (con_testi) testi.push_back(std::to_string(membro));
        }
    });
    v.valori.push_back(std::move(valori));
    if (con_testi) v.testi.push_back(std::move(testi));
}

// Decodes the cell bytes and adds one row per cell.
Vista vista_celle(const std::string& byte, bool con_testi) {
    Vista v;
    for (const cella& c : strumento::decodifica_celle(byte))
        aggiungi_record(v, c, con_testi, [](const cella& x, auto&& f) { membri_cella(x, f); });
    return v;
}

// Decodes the table bytes and adds one row per entry.
Vista vista_tabella(const std::string& byte, bool con_testi) {
    Vista v;
    for (const voce& r : strumento::decodifica_tabella(byte))
        aggiungi_record(v, r, con_testi, [](const voce& x, auto&& f) { membri_voce(x, f); });
    return v;
}

// %.17g prints enough digits for the double to read back to the same value.
std::string numero_reale(double d) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", d);
    return b;
}

// The plan, as the model holds it when it is written, in kBlocchiPiano blocks of points; each
// block's members are digests of its points' type codes, x and y, and read as its first point.
// (Decoding the file back would cost more than the rest of the check; the SHA-256 covers the
// bytes.)
Vista vista_piano(const Tracciato& t) {
    // The block size is the point count divided by eight, rounded up, and at least 1. For example,
    // 1000 points give 125 per block and 8 blocks, 10 points give 2 per block and only 5 blocks,
    // and 0 points give no blocks.
    const std::size_t passo =
        std::max<std::size_t>(1, (t.tipo.size() + kBlocchiPiano - 1) / kBlocchiPiano);
    Vista v{{"tipo", "x", "y"}, {}, {}, passo, t.tipo.size()};
    for (std::size_t a = 0; a < t.tipo.size(); a += passo) {
        Fnv tipo, x, y;
        for (std::size_t i = a; i < std::min(a + passo, t.tipo.size()); ++i) {
            tipo.aggiungi(t.tipo[i]);
            // bit_cast hashes the double's exact bits, so 0.0 and -0.0 give different digests.
            x.aggiungi(std::bit_cast<std::uint64_t>(t.x[i]));
            y.aggiungi(std::bit_cast<std::uint64_t>(t.y[i]));
        }
        v.valori.push_back({tipo.valore(), x.valore(), y.valore()});
        v.testi.push_back({std::to_string(t.tipo[a]), numero_reale(t.x[a]), numero_reale(t.y[a])});
    }
    return v;
}

// Column digests run one Fnv per member down all records; row digests run one Fnv per record
// across its members; both are shortened to 12 bits. For the plan, the record count is the point
// count, not the block count. The Vista is kept so record_diverso can reuse the plan's texts.
ImprontaFile impronta_file(const std::string& nome, std::string byte, Vista v) {
    // The plan counts its points; its records are blocks of them.
    const std::size_t record = nome == "linea" ? v.totale : v.valori.size();
    ImprontaFile r{nome, sha256(byte), record, {}, {}, std::move(byte), {}};
    for (std::size_t m = 0; m < v.membri.size(); ++m) {
        Fnv h;
        for (const auto& rec : v.valori) h.aggiungi(rec[m]);
        r.colonne.push_back(h.breve());
    }
    for (const auto& rec : v.valori) {
        Fnv h;
        for (const auto x : rec) h.aggiungi(x);
        r.righe.push_back(h.breve());
    }
    r.vista = std::make_shared<const Vista>(std::move(v));
    return r;
}

// A presence flag precedes each text, so a missing description and an empty one give different
// digests. The 64 bits are folded to 32 by XOR of their halves.
std::uint32_t digest_ingressi(const Caso& c) {
    Fnv h;
    for (const auto* t : {&c.linea, &c.treno}) {
        h.aggiungi(static_cast<std::uint64_t>(t->has_value()));
        if (*t) h.aggiungi(**t);
    }
    h.aggiungi(static_cast<std::uint64_t>(c.flag));
    return static_cast<std::uint32_t>(h.valore() ^ (h.valore() >> 32));
}

// Each error is written as "code@position", with "-" for an absent position, and the errors are
// joined by commas; for example "7@12,3@-". A case with no errors gives "-".
std::string testo_errori(const Form1& f) {
    std::string r;
    for (const ErroreRegistrato& e : f.errori_registrati) {
        if (!r.empty()) r += ",";
        r += std::to_string(numero(e.codice)) + "@" +
             (e.posizione ? std::to_string(*e.posizione) : std::string("-"));
    }
    return r.empty() ? "-" : r;
}

std::string esadecimale(std::uint64_t v, int cifre) {
    char b[20];
    // Zero-pads to cifre digits; a longer value is printed in full.
    std::snprintf(b, sizeof b, "%0*llx", cifre, static_cast<unsigned long long>(v));
    return b;
}

// Runs of equal digests: "3x1a2b" for three records, "1a2b" for one.
std::string serie(const std::vector<std::uint16_t>& d) {
    std::string r;
    for (std::size_t i = 0; i < d.size();) {
        std::size_t j = i;
        while (j < d.size() && d[j] == d[i]) ++j;
        if (!r.empty()) r += ",";
        if (j - i > 1) r += std::to_string(j - i) + "x";
        r += esadecimale(d[i], 3);
        i = j;
    }
    return r;
}

std::uint16_t da_esadecimale(const std::string& s) {
    // stoul throws on text that is not hex; leggi_impronte turns that into its line error.
    return static_cast<std::uint16_t>(std::stoul(s, nullptr, 16));
}

// The inverse of serie: "3x1a2,0b3" gives three 0x1a2 and one 0x0b3. Only the first character of
// separatore is used, which lets the dot-separated column list, with no repeat counts, pass
// through too.
std::vector<std::uint16_t> leggi_serie(const std::string& s, const char* separatore) {
    std::vector<std::uint16_t> r;
    std::stringstream in(s);
    for (std::string pezzo; std::getline(in, pezzo, *separatore);) {
        const auto x = pezzo.find('x');
        const std::size_t quanti = x == std::string::npos ? 1 : std::stoul(pezzo.substr(0, x));
        r.insert(r.end(), quanti,
                 da_esadecimale(x == std::string::npos ? pezzo : pezzo.substr(x + 1)));
    }
    return r;
}

std::string nomi_file(const ImprontaCaso& c) {
    std::string r;
    for (const auto& f : c.file) r += (r.empty() ? "" : ",") + f.nome;
    return r.empty() ? "-" : r;
}

// "cella 40 (2000 m)", "tabella, riga 86", "piano, punti 0 ... 511": the record as decompile
// names it.
std::string nome_record(const std::string& file, std::size_t r, const Vista& v) {
    // A cell covers 50 m, so cell 40 is at 2000 m. Plan block r covers points r*passo up to
    // min((r+1)*passo, totale)-1; with 125 per block and 1000 points, block 7 covers 875 to 999.
    if (file == "dat") return "cella " + std::to_string(r) + " (" + std::to_string(r * 50) + " m)";
    if (file == "sim") return "tabella, riga " + std::to_string(r);
    return "piano, punti " + std::to_string(r * v.passo) + " ... " +
           std::to_string(std::min((r + 1) * v.passo, v.totale) - 1);
}

const char* nome_compilato(const std::string& file) {
    if (file == "dat") return "Brunavia_706.dat";
    if (file == "sim") return "Brunavia_706.sim";
    return "Brunavia_linea.dat";
}

// The first differing record: its name, the members whose digest over the file changed with
// the values they hold there now (every member when none did), and how many records differ.
std::string record_diverso(const ImprontaFile& fa, const ImprontaFile& fo, std::size_t rec) {
    // fo must carry its bytes and, for the plan, its Vista, as impronta leaves them; a fingerprint
    // read by leggi_impronte has neither. Cells and table were fingerprinted without texts, so
    // they are decoded again here with texts.
    const Vista v = fo.nome == "dat"   ? vista_celle(fo.byte, true)
                    : fo.nome == "sim" ? vista_tabella(fo.byte, true)
                                       : *fo.vista;
    std::vector<std::size_t> cambiati;
    // The bound on fa.colonne keeps the loop in range if the two member lists differ in length.
    for (std::size_t m = 0; m < v.membri.size() && m < fa.colonne.size(); ++m) {
        if (fa.colonne[m] != fo.colonne[m]) cambiati.push_back(m);
    }
    // When no member's file-wide digest changed, every member is listed.
    if (cambiati.empty()) {
        for (std::size_t m = 0; m < v.membri.size(); ++m) cambiati.push_back(m);
    }
    std::string r = nome_record(fo.nome, rec, v) + ":";
    if (fo.nome == "linea") {
        // A block holds many points: name the members that differ, then its first point.
        r += " diversi in";
        for (std::size_t i = 0; i < cambiati.size(); ++i)
            r += std::string(i == 0 ? " " : ", ") + v.membri[cambiati[i]];
        r += "; ora il punto " + std::to_string(rec * v.passo) + ":";
    }
    for (std::size_t i = 0; i < cambiati.size(); ++i) {
        const std::size_t m = cambiati[i];
        r += std::string(i == 0 ? " " : ", ") + v.membri[m] + (fo.nome == "linea" ? " " : " ora ") +
             v.testi[rec][m];
    }
    std::size_t diversi = 0;
    // The two row lists have the same length here: primo_file_diverso returns earlier when record
    // counts differ, and for the plan an equal point count gives an equal block size.
    for (std::size_t i = 0; i < fa.righe.size(); ++i) diversi += fa.righe[i] != fo.righe[i];
    r += "\n  membri cambiati nel file:";
    for (const std::size_t m : cambiati) r += std::string(" ") + v.membri[m];
    r += "; " + std::to_string(diversi) + (fo.nome == "linea" ? " blocchi" : " record") +
         " diversi su " + std::to_string(fa.righe.size());
    return r;
}

// The first file whose bytes differ, decoded to its first differing record.
std::optional<std::string> primo_file_diverso(const ImprontaCaso& a, const ImprontaCaso& o) {
    for (std::size_t k = 0; k < a.file.size(); ++k) {
        const ImprontaFile& fa = a.file[k];
        const ImprontaFile& fo = o.file[k];
        // Files are paired by position; differenza calls this only after checking that both cases
        // wrote the same file names.
        if (fa.sha256 == fo.sha256) continue;
        const std::string r = std::string(nome_compilato(fa.nome)) + ": SHA-256 " + fo.sha256 +
                              " invece di " + fa.sha256 + "\n  ";
        // A different count is reported without looking at any record.
        if (fa.record != fo.record) {
            return r +
                   (fa.nome == "dat"   ? "celle: "
                    : fa.nome == "sim" ? "righe: "
                                       : "piano: ") +
                   std::to_string(fo.record) + (fa.nome == "linea" ? " punti" : "") +
                   " invece di " + std::to_string(fa.record);
        }
        // mismatch reads fo.righe as far as fa.righe; the equal record count checked above makes
        // them the same length.
        const auto primo = std::mismatch(fa.righe.begin(), fa.righe.end(), fo.righe.begin());
        // Every row digest matches yet the hash differs: either the bytes hold something that is
        // not among the member values, or 12-bit digests collided.
        if (primo.first == fa.righe.end()) {
            return r +
                   "i valori di ogni record sono quelli attesi: cambia come il file e' "
                   "scritto (o le impronte brevi collidono)";
        }
        return r + record_diverso(fa, fo, static_cast<std::size_t>(primo.first - fa.righe.begin()));
    }
    return std::nullopt;
}

}  // namespace

// Each case compiles with scenario "Brunavia" and train "706", with the watcher attached. Files
// are fingerprinted only when compila succeeds, in the order linea (when flag is nonzero), sim,
// dat. A Terminazione stores its number in fermata, and any other std::exception stores
// "eccezione". The recorded errors are read in every case.
ImprontaCaso impronta(const Caso& c) {
    ImprontaCaso r{c.famiglia, c.seme, c.descrizione, digest_ingressi(c), c.flag, "-", "-", {}};
    Form1 f;
    f.nome_scenario = "Brunavia";
    f.numero_treno = "706";
    DescrizioniInMemoria d(c.linea, c.treno);
    strumento::RegistroRighe registro(f, false);
    f.osservatore = &registro;
    try {
        if (compila(f, c.flag, d)) {
            if (c.flag != 0) {
                r.file.push_back(impronta_file("linea", serializza_tracciato(f.tracciato),
                                               vista_piano(f.tracciato)));
            }
            std::string tabella = serializza_tabella(f), celle = serializza_celle(f);
            // Built without texts; record_diverso decodes them again with texts only when a
            // difference needs naming.
            Vista righe = vista_tabella(tabella, false), vista = vista_celle(celle, false);
            r.file.push_back(impronta_file("sim", std::move(tabella), std::move(righe)));
            r.file.push_back(impronta_file("dat", std::move(celle), std::move(vista)));
        }
    } catch (const Terminazione& t) {
        r.fermata = std::to_string(numero(t.numero()));
    } catch (const std::exception& e) {
        r.fermata = "eccezione";
    }
    r.errori = testo_errori(f);
    return r;
}

// Each case gives one "caso" line (index, family, seed, i=, f=, e=, s=, w=, then " | " and the
// description), followed by one space-led line per file.
std::string scrivi_impronte(const std::vector<ImprontaCaso>& casi) {
    std::string t =
        "# Golden corpus of the compile: per case (generated from its family and seed by\n"
        "# tests/golden/generatore.cpp) the digest of its descriptions, the errors recorded,\n"
        "# then per compiled file its SHA-256, record count, member digests and record digests.\n"
        "# Written by scripts/golden.sh --update; never edited by hand.\n";
    // A file fingerprinted exactly as in an earlier case is written as "=N", case N's.
    std::map<std::string, std::size_t> visti;
    for (std::size_t n = 0; n < casi.size(); ++n) {
        const ImprontaCaso& c = casi[n];
        t += "caso " + std::to_string(n) + " " + c.famiglia + " " + std::to_string(c.seme) +
             " i=" + esadecimale(c.ingressi, 8) + " f=" + std::to_string(c.flag) +
             " e=" + c.errori + " s=" + c.fermata + " w=" + nomi_file(c) + " | " + c.descrizione +
             "\n";
        for (const ImprontaFile& f : c.file) {
            std::string colonne;
            for (const auto x : f.colonne)
                colonne += (colonne.empty() ? "" : ".") + esadecimale(x, 3);
            const std::string resto = f.sha256 + " n=" + std::to_string(f.record) +
                                      " c=" + colonne + " r=" + serie(f.righe);
            // The key is the file's name plus its whole fingerprint. try_emplace keeps the first
            // entry, so a repeat always names the earliest case; for example, a dat fingerprint
            // equal to case 3's is written " dat =3".
            const auto [visto, nuovo] = visti.try_emplace(f.nome + " " + resto, n);
            t += " " + f.nome + " " + (nuovo ? resto : "=" + std::to_string(visto->second)) + "\n";
        }
    }
    return t;
}

// Any parse failure on a line is rethrown as one error naming the line number and its first 80
// characters.
std::vector<ImprontaCaso> leggi_impronte(const std::string& testo) {
    std::vector<ImprontaCaso> casi;
    std::stringstream in(testo);
    int numero_riga = 0;
    for (std::string riga; std::getline(in, riga);) {
        ++numero_riga;
        if (riga.empty() || riga[0] == '#') continue;
        try {
            std::stringstream campi(riga);
            std::string parola;
            // Extraction skips the leading space of a file line, so parola is the file's name.
            campi >> parola;
            if (parola == "caso") {
                ImprontaCaso c;
                std::string indice, i, f, e, s, w;
                campi >> indice >> c.famiglia >> c.seme >> i >> f >> e >> s >> w;
                // Each field drops its two-character prefix such as "i=". The description is taken
                // from the raw line after " | ", so it may contain spaces.
                c.ingressi = static_cast<std::uint32_t>(std::stoul(i.substr(2), nullptr, 16));
                c.flag = std::stoi(f.substr(2));
                c.errori = e.substr(2);
                c.fermata = s.substr(2);
                const auto barra = riga.find(" | ");
                c.descrizione = barra == std::string::npos ? "" : riga.substr(barra + 3);
                casi.push_back(std::move(c));
            } else if (!casi.empty()) {
                ImprontaFile file;
                file.nome = parola;
                campi >> file.sha256;
                if (file.sha256.starts_with("=")) {
                    // casi.at throws for a case not yet read, so a reference can only point back;
                    // the file with the same name is copied from that case.
                    const auto& altro = casi.at(std::stoul(file.sha256.substr(1))).file;
                    const auto stesso =
                        std::find_if(altro.begin(), altro.end(),
                                     [&](const ImprontaFile& x) { return x.nome == parola; });
                    if (stesso == altro.end()) throw std::runtime_error("riferimento");
                    file = *stesso;
                } else {
                    std::string n, c, r;
                    campi >> n >> c >> r;
                    file.record = std::stoul(n.substr(2));
                    file.colonne = leggi_serie(c.substr(2), ".");
                    file.righe = leggi_serie(r.substr(2), ",");
                    // For sim and dat each record has its own row digest; the plan's rows are
                    // blocks, so it is not checked.
                    if (file.nome != "linea" && file.righe.size() != file.record)
                        throw std::runtime_error("record");
                }
                casi.back().file.push_back(std::move(file));
            } else {
                // A file line before any caso line is an error.
                throw std::runtime_error("riga");
            }
        } catch (const std::exception&) {
            throw std::runtime_error("riga " + std::to_string(numero_riga) +
                                     " del corpus illeggibile: " + riga.substr(0, 80));
        }
    }
    return casi;
}

// Messages read "obtained instead of expected", o being the obtained side. Different inputs,
// family or seed give one message and stop the comparison. Otherwise errors, stop and the written
// file names are compared, and the first differing file is examined only when the name lists
// match. The result is empty when nothing differs, and its lines are joined by a newline and two
// spaces.
std::string differenza(const ImprontaCaso& a, const ImprontaCaso& o) {
    if (a.ingressi != o.ingressi || a.famiglia != o.famiglia || a.seme != o.seme) {
        return "il generatore ora fa altre descrizioni per questo caso (" + o.famiglia + " " +
               std::to_string(o.seme) + ": " + o.descrizione + ")";
    }
    std::vector<std::string> righe;
    if (a.errori != o.errori)
        righe.push_back("errori registrati: " + o.errori + " invece di " + a.errori);
    if (a.fermata != o.fermata)
        righe.push_back("fermata: " + o.fermata + " invece di " + a.fermata);
    if (nomi_file(a) != nomi_file(o)) {
        righe.push_back("file scritti: " + nomi_file(o) + " invece di " + nomi_file(a));
    } else if (const auto f = primo_file_diverso(a, o)) {
        righe.push_back(*f);
    }
    std::string r;
    for (const std::string& x : righe) r += (r.empty() ? "" : "\n  ") + x;
    return r;
}

}  // namespace brunavia::golden
