/*
 * Finds the format's silent traps, where input is accepted but read other than it looks, using
 * what a RegistroRighe recorded during the compile. The traps are handed to an OrdineDiagnosi as
 * warnings. `trova_trappole` first checks whether the two files look swapped. Then, per file, it
 * registers a CampiDelFile source for single-field traps, adds the two warnings about
 * "[generale]", and walks the kept keywords in file order with `righe_del_file`. Each row is
 * checked for unknown or misplaced keywords, headers read as rows, wrong field counts, numbers
 * split by blanks, values out of range, positions out of order and times that go back. Keyword
 * suggestions rely on `distanza`, an edit distance that also counts adjacent swaps.
 */
#include "tool/diagnostica/trappole.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "formato/maiuscole.h"
#include "formato/posa.h"
#include "formato/righe.h"
#include "io/cp1252.h"
#include "tool/formato/campi.h"

namespace brunavia::strumento {
namespace {

namespace codice {
// These codes become each warning's `codice` and are listed with a description in
// `tipi_di_avviso`.
constexpr std::string_view sconosciuta = "parola-sconosciuta";
constexpr std::string_view intestazione = "intestazione-letta-come-riga";
constexpr std::string_view dopo_intestazione = "testo-dopo-intestazione";
constexpr std::string_view mancanti = "campi-mancanti";
constexpr std::string_view in_piu = "campi-in-piu";
constexpr std::string_view multiple = "parole-multiple";
constexpr std::string_view ordine = "fuori-ordine";
constexpr std::string_view pendenza = "pendenza-fuori-intervallo";
constexpr std::string_view aderenza = "aderenza-fuori-intervallo";
constexpr std::string_view velocita = "velocita-non-multipla-di-5";
constexpr std::string_view cartello = "cartello-velocita-ambigua";
constexpr std::string_view troncato = "valore-troncato";
constexpr std::string_view maiuscole = "maiuscole";
constexpr std::string_view generale = "senza-generale";
constexpr std::string_view trattino = "trattino-nella-parola";
constexpr std::string_view classe = "classe-curva-multipla";
constexpr std::string_view virgola = "virgola-nel-nome";
constexpr std::string_view utf8 = "testo-utf8";
constexpr std::string_view orario = "orario-fuori-giornata";
constexpr std::string_view indietro = "orario-all-indietro";
constexpr std::string_view lato = "curva-senza-lato";
constexpr std::string_view scambiate = "descrizioni-scambiate";
constexpr std::string_view spazio = "spazio-nel-numero";
constexpr std::string_view tabulatore = "tabulatore-nella-parola";
}  // namespace codice

// The keywords an author writes in a section, for the nearest-keyword suggestion: each row's
// keyword and its other writings, the rows of a kind in the order of the point they name.
std::vector<std::string_view> parole_della_sezione(Sezione sezione) {
    // The rows of one kind are grouped at the table position of that kind's first row and, within
    // the group, ordered by `numero`. The sort is stable, so equal entries keep table order. Each
    // row's other spellings follow right after its main keyword, and empty ones are skipped. This
    // order decides ties in `parola_vicina`.
    const std::span<const RigaFormato> tabella = righe_di(sezione);
    const auto primo_del_tipo = [&](TipoRiga tipo) {
        return std::find_if(tabella.begin(), tabella.end(),
                            [&](const RigaFormato& r) { return r.tipo == tipo; }) -
               tabella.begin();
    };
    std::vector<const RigaFormato*> righe;
    for (const RigaFormato& r : tabella) righe.push_back(&r);
    std::stable_sort(righe.begin(), righe.end(), [&](const RigaFormato* a, const RigaFormato* b) {
        const auto pa = primo_del_tipo(a->tipo);
        const auto pb = primo_del_tipo(b->tipo);
        return pa != pb ? pa < pb : a->numero < b->numero;
    });
    std::vector<std::string_view> parole;
    for (const RigaFormato* r : righe) {
        parole.push_back(r->parola);
        for (const std::string_view altra : r->altre_parole) {
            if (!altra.empty()) parole.push_back(altra);
        }
    }
    return parole;
}

// The roots that name a row of a section on their own (any letter case).
std::vector<std::string_view> radici_della_sezione(Sezione sezione) {
    // Only each row's first `radici_proprie` roots count, and a root shared by several rows is
    // kept once.
    std::vector<std::string_view> radici;
    for (const RigaFormato& r : righe_di(sezione)) {
        for (std::size_t i = 0; i < r.radici_proprie; ++i) {
            if (std::find(radici.begin(), radici.end(), r.radici[i]) == radici.end())
                radici.push_back(r.radici[i]);
        }
    }
    return radici;
}

const std::vector<std::string_view>& radici_di(Sezione sezione) {
    // Built once, on the first call. The array follows the order generale, caratteristiche, treno
    // and is indexed by the enum's value.
    static const std::array<std::vector<std::string_view>, 3> kRadici = {
        radici_della_sezione(Sezione::generale), radici_della_sezione(Sezione::caratteristiche),
        radici_della_sezione(Sezione::treno)};
    return kRadici[static_cast<std::size_t>(sezione)];
}

std::string senza_spazi_ai_lati(std::string_view testo) {
    // Only spaces and tabs are trimmed. A text made only of them gives an empty string.
    const auto inizio = testo.find_first_not_of(" \t");
    if (inizio == std::string_view::npos) return {};
    const auto fine = testo.find_last_not_of(" \t");
    return std::string(testo.substr(inizio, fine - inizio + 1));
}

bool solo_trattini(std::string_view testo) {
    return testo.find_first_not_of("- \t") == std::string_view::npos;
}

// "'testo'" for a message, the bytes of the file shown as the Windows-1252 text they are.
std::string citato(std::string_view testo) {
    return "'" + da_cp1252(senza_spazi_ai_lati(testo)) + "'";
}

LuogoErrore luogo(bool treno, PosizioneCampo dove) {
    return {treno ? FileDescrizione::treno : FileDescrizione::linea, dove};
}

// Every trap is a warning, never an error, so `errore` is always false here.
Diagnosi avviso(bool treno, PosizioneCampo dove, std::string_view cod, std::string messaggio) {
    Diagnosi d;
    d.luogo = luogo(treno, dove);
    d.errore = false;
    d.codice = std::string(cod);
    d.messaggio = std::move(messaggio);
    return d;
}

// ---- keywords ----

// A general-section keyword whose roots are there in another letter case.
bool maiuscole_sbagliate(std::string_view testo) {
    // Each case-sensitive general row is tried again through a copy that ignores case. A match
    // means the roots are there but in another case.
    return std::any_of(kRigheGenerale.begin(), kRigheGenerale.end(), [&](const RigaFormato& r) {
        if (r.maiuscole != Maiuscole::contano) return false;
        RigaFormato senza = r;
        senza.maiuscole = Maiuscole::ignorate;
        return riconosce(senza, testo);
    });
}

// The nearest keyword within a small edit distance, word by word or whole.
std::optional<std::string_view> parola_vicina(std::string_view testo, bool treno, bool generale) {
    // The candidates come from the train section for a train keyword, and otherwise from the
    // general or the characteristics section, depending on where the line's keyword stands.
    const std::vector<std::string_view> candidate =
        parole_della_sezione(treno      ? Sezione::treno
                             : generale ? Sezione::generale
                                        : Sezione::caratteristiche);
    // The lowered, trimmed text is compared whole first, then word by word. Splitting at single
    // spaces skips the empty pieces that repeated spaces would leave.
    const std::string basso = minuscolo(senza_spazi_ai_lati(testo));
    std::vector<std::string> parole{basso};
    for (std::size_t i = 0; i < basso.size();) {
        const auto fine = std::min(basso.find(' ', i), basso.size());
        if (fine > i) parole.push_back(basso.substr(i, fine - i));
        i = fine + 1;
    }
    std::optional<std::string_view> migliore;
    std::size_t minima = 0;
    for (const auto c : candidate) {
        for (const auto& p : parole) {
            // Compare a word with the candidate's words, the whole text with the candidate.
            for (std::size_t i = 0; i <= c.size();) {
                // The whole text is compared once with the whole candidate. Each word is compared
                // with each space-separated part of the candidate.
                const auto fine = p == basso ? c.size() : std::min(c.find(' ', i), c.size());
                const std::string_view parte = c.substr(i, fine - i);
                const std::size_t d = distanza(p, parte);
                // The threshold is a third of the part's length, clamped to 1 to 3: "pendenza" (8)
                // allows 2, and "fine" (4) allows 1. A distance of 0 is never a suggestion. Only a
                // strictly smaller distance replaces the best so far, so the earlier candidate
                // wins a tie.
                const std::size_t soglia = std::clamp<std::size_t>(parte.size() / 3, 1, 3);
                if (d > 0 && d <= soglia && (!migliore || d < minima)) {
                    migliore = c;
                    minima = d;
                }
                if (p == basso) break;
                i = fine + 1;
            }
        }
    }
    return migliore;
}

// The same, remembered for the keyword asked last: a misspelling repeated on many rows costs
// one search.
std::optional<std::string_view> parola_vicina_ricordata(const std::string& testo, bool treno,
                                                        bool generale) {
    struct Ricordo {
        std::string testo;
        bool treno = false;
        bool generale = false;
        std::optional<std::string_view> vicina;
    };
    // There is one entry per thread, replaced whenever the text, the file or the section differs.
    // Alternating misspellings therefore search each time.
    thread_local std::optional<Ricordo> ultimo;
    if (!ultimo || ultimo->testo != testo || ultimo->treno != treno ||
        ultimo->generale != generale) {
        ultimo = Ricordo{testo, treno, generale, parola_vicina(testo, treno, generale)};
    }
    return ultimo->vicina;
}

bool ha_radice(std::string_view basso, Sezione sezione) {
    const std::vector<std::string_view>& radici = radici_di(sezione);
    // A root matches anywhere in the lowered text, not only as a whole word.
    return std::any_of(radici.begin(), radici.end(),
                       [&](std::string_view r) { return contiene(basso, r); });
}

// A keyword that runs a row of the other description (`treno`: the one read is the train's).
bool dell_altra_descrizione(std::string_view testo, bool treno) {
    const std::string basso = minuscolo(testo);
    // A train keyword is checked against both parts of the line description, and a line keyword
    // against the train's roots.
    return treno ? ha_radice(basso, Sezione::caratteristiche) || ha_radice(basso, Sezione::generale)
                 : ha_radice(basso, Sezione::treno);
}

// Where the keyword would run a row: in the other description, or in the other part of the
// line description.
std::string altrove(std::string_view testo, bool treno, bool generale) {
    const std::string basso = minuscolo(testo);
    // The other description is checked first. After that, within the line description, a general
    // keyword outside its section is reported, then a characteristics keyword inside the general
    // section. An empty result means no other place was found.
    if (dell_altra_descrizione(testo, treno)) {
        return treno ? ": è una riga della descrizione della linea"
                     : ": è una riga della descrizione del treno";
    }
    if (!treno && !generale && ha_radice(basso, Sezione::generale)) {
        return ": vale solo nella sezione [generale], prima della prima intestazione";
    }
    if (!treno && generale && ha_radice(basso, Sezione::caratteristiche)) {
        return ": vale solo dopo l'intestazione che chiude la sezione [generale]";
    }
    return "";
}

// A separator field that holds a keyword once its dashes are taken out.
bool parola_con_trattino(std::string_view testo) {
    // Every dash is removed before the roots are sought, so "pen-denza" is checked as "pendenza",
    // in all three sections.
    std::string basso = minuscolo(testo);
    std::erase(basso, '-');
    return ha_radice(basso, Sezione::generale) || ha_radice(basso, Sezione::caratteristiche) ||
           ha_radice(basso, Sezione::treno);
}

// Text written after a header in its field (`testo`), as when a line break is missing: it
// belongs to the header. `letta`: the rows the field runs all the same ("[vel_limite]velocita").
std::optional<Diagnosi> testo_dopo_intestazione(bool treno, PosizioneCampo dove,
                                                std::string_view testo, std::string_view dopo,
                                                const std::string& letta) {
    // `testa` is measured by pointer difference, so `dopo` must lie inside `testo`.
    if (dopo.empty()) return std::nullopt;
    const std::string_view testa =
        testo.substr(0, static_cast<std::size_t>(dopo.data() - testo.data()));
    std::string messaggio = citato(dopo) + " è nello stesso campo dell'intestazione " +
                            citato(testa) + ", senza un a capo tra i due: ";
    messaggio += letta.empty() ? "fa parte dell'intestazione e non è letto come riga"
                               : "il campo intero è letto come riga " + letta;
    return avviso(treno, dove, codice::dopo_intestazione, messaggio + "; andare a capo dopo ']'");
}

void testo_dopo_intestazione(const ParolaLetta& p, const std::string& letta,
                             std::vector<Diagnosi>& r) {
    if (auto d =
            testo_dopo_intestazione(p.treno, p.dove, p.testo, dopo_l_intestazione(p.testo), letta))
        r.push_back(std::move(*d));
}

// The field that holds "[generale]" reads no row, whatever it holds after the header.
std::optional<Diagnosi> testo_dopo_generale(bool treno, const FileLetto& file) {
    if (!file.generale) return std::nullopt;
    const std::string_view t = file.testo_generale;
    // The header is looked for in a lowered copy of the text. Without it, no warning is given.
    const std::size_t inizio = minuscolo(t).find(kIntestazioneGenerale);
    if (inizio == std::string::npos) return std::nullopt;
    return testo_dopo_intestazione(treno, *file.generale, t, dopo_l_intestazione(t.substr(inizio)),
                                   {});
}

// `scambiate`: the two files were given in each other's place, and one warning says so.
void parola_senza_riga(const ParolaLetta& p, bool generale, bool scambiate,
                       std::vector<Diagnosi>& r) {
    // The checks run in order. A header only gets the text-after-header warning, and a blank
    // keyword or dashes get nothing. With swapped files, keywords of the other description are
    // covered by the one swap warning. In the general section, a wrong letter case is reported
    // next. Anything else is unknown, and a place where it would run a row is named in preference
    // to a nearest spelling.
    const std::string testo = senza_spazi_ai_lati(p.testo);
    if (intestazione(testo)) {
        testo_dopo_intestazione(p, {}, r);
        return;
    }
    if (testo.empty() || solo_trattini(testo)) return;
    if (scambiate && dell_altra_descrizione(testo, p.treno)) return;
    if (!p.treno && generale && maiuscole_sbagliate(testo)) {
        r.push_back(avviso(p.treno, p.dove, codice::maiuscole,
                           "la riga " + citato(testo) +
                               " è ignorata: 'progressiva', 'sfondo', 'ripetizione', "
                               "'segnali', 'uno', 'due' e 'tre' vanno scritte in minuscolo"));
        return;
    }
    std::string messaggio =
        "nessuna riga ha la parola chiave " + citato(testo) + ": la riga è ignorata";
    const std::string dove = altrove(testo, p.treno, generale);
    if (!dove.empty()) {
        messaggio += dove;
    } else if (const auto vicina = parola_vicina_ricordata(testo, p.treno, generale)) {
        messaggio += " (forse '" + std::string(*vicina) + "'?)";
    }
    r.push_back(avviso(p.treno, p.dove, codice::sconosciuta, std::move(messaggio)));
}

std::string nomi_righe(const ParolaLetta& p) {
    std::string r;
    // The kinds are listed in the order the keyword ran them, as in "'pendenza', 'velocita'".
    for (const TipoRiga t : p.tipi)
        r += (r.empty() ? "'" : ", '") + std::string(nome_riga(t)) + "'";
    return r;
}

void parola_con_righe(const ParolaLetta& p, std::vector<Diagnosi>& r) {
    // A header with text after it gets only the text-after-header warning, which names the rows it
    // ran. A plain header that ran rows gets the header-read-as-row warning.
    if (intestazione(p.testo) && !dopo_l_intestazione(p.testo).empty()) {
        testo_dopo_intestazione(p, nomi_righe(p), r);
    } else if (intestazione(p.testo)) {
        r.push_back(avviso(p.treno, p.dove, codice::intestazione,
                           "l'intestazione " + citato(p.testo) + " contiene la parola chiave " +
                               nomi_righe(p) +
                               " ed è letta come riga: i suoi campi sono presi dalle righe "
                               "seguenti; cambiare il nome dell'intestazione"));
    }
    if (p.tipi.size() > 1) {
        r.push_back(avviso(p.treno, p.dove, codice::multiple,
                           "la parola " + citato(p.testo) + " contiene le parole chiave di " +
                               std::to_string(p.tipi.size()) + " righe (" + nomi_righe(p) +
                               "): ognuna legge i suoi campi, una dopo l'altra"));
    }
    // Any 's' or 'd' anywhere in the lowered keyword counts as a side. Digits 1 to 6 are collected
    // in a set, so its first element is the lowest: "curvad35" reports 3.
    const bool curva = std::find(p.tipi.begin(), p.tipi.end(), TipoRiga::curva) != p.tipi.end();
    if (curva) {
        std::set<char> cifre;
        for (const char c : p.testo) {
            if (c >= '1' && c <= '6') cifre.insert(c);
        }
        if (!contiene(minuscolo(p.testo), "s") && !contiene(minuscolo(p.testo), "d")) {
            r.push_back(avviso(p.treno, p.dove, codice::lato,
                               "la parola " + citato(p.testo) +
                                   " non dice il lato della curva ed è una curva a destra: "
                                   "scrivere 'curvad' (destra) o 'curvas' (sinistra)"));
        }
        if (cifre.size() > 1) {
            r.push_back(avviso(p.treno, p.dove, codice::classe,
                               "la parola " + citato(p.testo) +
                                   " contiene più cifre di classe: vale la più bassa, " +
                                   std::string(1, *cifre.begin()) +
                                   "; scrivere una sola cifra da 1 a 6"));
        }
    }
}

// ---- fields of a row ----

std::string campi(std::int64_t n) {
    // This gives "1 campo" for one and "n campi" otherwise.
    return std::to_string(n) + (n == 1 ? " campo" : " campi");
}

// A keyword field with a tab followed by more text: the tab does not end it, a comma does.
std::optional<std::string> prima_del_tabulatore(std::string_view testo) {
    // For "pendenza\t12" this gives "pendenza". Nothing is returned when the trimmed text holds no
    // tab.
    const std::string t = senza_spazi_ai_lati(testo);
    const auto tab = t.find('\t');
    if (tab == std::string::npos) return std::nullopt;
    return senza_spazi_ai_lati(std::string_view(t).substr(0, tab));
}

void campi_della_riga(const ParolaLetta& p, const FileLetto& file, std::vector<Diagnosi>& r) {
    if (intestazione(p.testo)) return;  // its own warning says it
    const int riga = p.dove.riga;
    // `letti` counts the keyword field plus the fields the row read. `trovati` counts the
    // non-blank fields the reading saw on the keyword's line, the keyword's own included.
    const auto letti = static_cast<int>(p.campi.size()) + 1;
    const auto trovati = file.riga(riga).campi;
    const auto chiave = [&p] { return citato(p.testo); };  // only for a warning
    const bool fuori_riga = std::any_of(p.campi.begin(), p.campi.end(),
                                        [&](const CampoLetto& c) { return c.dove.riga != riga; });
    // A row that read a field from a later line either had a tab where a comma was needed, or had
    // too few fields on its own line.
    if (fuori_riga) {
        if (const auto parola = prima_del_tabulatore(p.testo)) {
            r.push_back(avviso(p.treno, p.dove, codice::tabulatore,
                               "dopo " + citato(*parola) +
                                   " c'è un tabulatore, che non separa i campi: la parola "
                                   "chiave arriva fino alla virgola (" +
                                   chiave() +
                                   ") e i numeri della riga sono presi dai campi seguenti e "
                                   "dalla riga dopo; scrivere una virgola al posto del "
                                   "tabulatore"));
            return;
        }
        const auto sulla_riga =
            1 + std::count_if(p.campi.begin(), p.campi.end(),
                              [&](const auto& c) { return c.dove.riga == riga; });
        r.push_back(avviso(p.treno, p.dove, codice::mancanti,
                           "la riga ha " + campi(sulla_riga) + ", " + chiave() + " ne legge " +
                               std::to_string(letti) +
                               ": quelli che mancano sono presi dalla riga seguente, e le righe "
                               "dopo sono lette fuori passo"));
        return;
    }
    // Extra fields are only warned of when the line holds more than the row read. For example, a
    // line of four non-blank fields whose row read the keyword and two fields gives `trovati` 4
    // and `letti` 3.
    if (trovati <= letti) return;
    const bool stazione =
        std::find(p.tipi.begin(), p.tipi.end(), TipoRiga::stazione) != p.tipi.end();
    // A station whose last field was text is taken as a name cut at a comma, and that warning is
    // placed at the name field.
    if (stazione && !p.campi.empty() && !p.campi.back().numero) {
        const CampoLetto& nome = p.campi.back();
        r.push_back(avviso(p.treno, nome.dove, codice::virgola,
                           "il nome della stazione contiene una virgola: è tagliato a " +
                               citato(nome.testo) +
                               " e il resto è letto come parola chiave; togliere la virgola"));
        return;
    }
    r.push_back(avviso(p.treno, p.dove, codice::in_piu,
                       "la riga ha " + campi(trovati) + ", " + chiave() + " ne legge " +
                           std::to_string(letti) +
                           ": i campi in più sono letti come parole chiave di altre righe"));
}

// ---- numbers split by a blank ----

// A description's text, to look between two fields. The rows are examined in file order, so
// the start of a field's line is found walking on from the last one asked for.
class TestoFile {
public:
    explicit TestoFile(std::string_view testo) : testo_(testo) {}
    std::string_view testo() const { return testo_; }
    // Where a field starts in the text (past its end for a place the text does not hold).
    std::size_t inizio_campo(PosizioneCampo dove) const {
        // A line or column below 1 gives npos. The cache moves forward, so asking for a line
        // before the cached one restarts from the top. Otherwise the walk goes on from the cached
        // line, with CR LF counted as one break, as the line counting elsewhere does. The column
        // is a 1-based byte offset from the line's start, so the result may lie past the text's
        // end, and callers check for that.
        if (dove.riga < 1 || dove.colonna < 1) return std::string_view::npos;
        if (dove.riga < riga_) {
            riga_ = 1;
            inizio_ = 0;
        }
        while (riga_ < dove.riga) {
            const std::size_t fine = testo_.find_first_of("\r\n", inizio_);
            // The text ends before the line asked for.
            if (fine == std::string_view::npos) return std::string_view::npos;
            inizio_ = fine + (testo_.compare(fine, 2, "\r\n") == 0 ? 2 : 1);
            ++riga_;
        }
        return inizio_ + static_cast<std::size_t>(dove.colonna - 1);
    }

private:
    std::string_view testo_;
    mutable int riga_ = 1;  // the last line found, and where it starts
    mutable std::size_t inizio_ = 0;
};

bool solo_cifre(std::string_view testo, std::size_t minimo, std::size_t massimo) {
    // Only ASCII digits count, with a length from `minimo` to `massimo` inclusive.
    return testo.size() >= minimo && testo.size() <= massimo &&
           std::all_of(testo.begin(), testo.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A group of three digits after blanks, as a thousands separator leaves it.
bool gruppo_di_migliaia(const TestoFile& t, const CampoLetto& a, const CampoLetto& b) {
    // Both fields must be numbers on one line, the second exactly three digits. `b` must start
    // after `a` ends, with only spaces and tabs between them. For example, in "11 500", `a` spans
    // two bytes, `b` starts one byte later, and the gap is " ".
    if (!a.numero || !b.numero || a.dove.riga != b.dove.riga || !solo_cifre(b.testo, 3, 3)) {
        return false;
    }
    const std::size_t inizio_a = t.inizio_campo(a.dove);
    const std::size_t inizio_b = t.inizio_campo(b.dove);
    if (inizio_a == std::string_view::npos || inizio_b == std::string_view::npos) return false;
    const std::size_t fine_a = inizio_a + a.testo.size();
    if (inizio_b <= fine_a || inizio_b > t.testo().size()) return false;
    const std::string_view tra = t.testo().substr(fine_a, inizio_b - fine_a);
    return tra.find_first_not_of(" \t") == std::string_view::npos;
}

// "due", "tre", ... for a count of numbers.
std::string quanti(std::size_t n) {
    constexpr std::array<std::string_view, 3> kParole = {"due", "tre", "quattro"};
    // 2 gives "due", 3 gives "tre", 4 gives "quattro", and any other count is written in digits.
    return n >= 2 && n - 2 < kParole.size() ? std::string(kParole[n - 2]) : std::to_string(n);
}

// A number written with a blank between its thousands ("11 500"): the blank ends the field,
// and the groups are read as numbers of their own.
void numeri_con_spazio(const ParolaLetta& p, const TestoFile& t, std::vector<Diagnosi>& r) {
    // The first field may carry a sign and must have 1 to 3 digits. The run then extends while
    // each next field is a thousands group. For "1 234 567", three fields are read, the message
    // lists "1, 234 e 567", and it suggests "1234567". Only the first such number of a row is
    // warned of.
    for (std::size_t i = 0; i + 1 < p.campi.size(); ++i) {
        const CampoLetto& a = p.campi[i];
        std::string_view cifre = a.testo;
        if (!cifre.empty() && (cifre.front() == '-' || cifre.front() == '+'))
            cifre.remove_prefix(1);
        if (!a.numero || !solo_cifre(cifre, 1, 3) || !gruppo_di_migliaia(t, a, p.campi[i + 1])) {
            continue;
        }
        std::size_t n = i + 1;
        while (n < p.campi.size() && gruppo_di_migliaia(t, p.campi[n - 1], p.campi[n])) ++n;
        std::string scritto(a.testo);
        std::string unito(a.testo);
        std::string letti(a.testo);
        for (std::size_t j = i + 1; j < n; ++j) {
            const std::string_view b = p.campi[j].testo;
            scritto.append(" ").append(b);
            unito.append(b);
            letti.append(j + 1 == n ? " e " : ", ").append(b);
        }
        r.push_back(avviso(p.treno, a.dove, codice::spazio,
                           "il numero '" + scritto +
                               "' ha uno spazio tra le cifre: lo spazio chiude il campo come una "
                               "virgola, e la riga legge " +
                               letti + " come " + quanti(n - i) +
                               " numeri, fuori passo; scrivere " + unito + " senza spazi"));
        return;
    }
}

// ---- values ----

std::string numero(std::int64_t v) {
    return std::to_string(v);
}

void valore_della_riga(const ParolaLetta& p, const ValoreLetto& v, std::vector<Diagnosi>& r) {
    // The warning goes to the value's own field when its line is known, and to the keyword
    // otherwise.
    const PosizioneCampo dove = v.campo.riga > 0 ? v.campo : p.dove;
    switch (v.tipo) {
        case TipoValore::pendenza:
            if (v.scritto != v.memorizzato) {
                r.push_back(avviso(p.treno, dove, codice::pendenza,
                                   "pendenza " + numero(v.scritto) +
                                       " per mille: le celle terranno " + numero(v.memorizzato) +
                                       " per mille (la pendenza va da -100 a 155)"));
            }
            break;
        case TipoValore::aderenza:
            if (v.scritto < 0 || v.scritto > 100) {
                r.push_back(avviso(p.treno, dove, codice::aderenza,
                                   "aderenza " + numero(v.scritto) + "%: le celle terranno " +
                                       numero(v.memorizzato) + "; l'aderenza va da 0 a 100"));
            }
            break;
        case TipoValore::velocita:
            // Only written speeds from 0 to 1275 whose stored value differs are warned of here.
            if (v.scritto != v.memorizzato && v.scritto >= 0 && v.scritto <= 1275) {
                r.push_back(avviso(p.treno, dove, codice::velocita,
                                   "velocità " + numero(v.scritto) +
                                       " km/h: le celle la tengono in passi di 5 km/h, cioè " +
                                       numero(v.memorizzato) + " km/h; scrivere un multiplo di 5"));
            }
            break;
        case TipoValore::velocita_destra: {
            // The stored number `m` is read back as m / 20 on the left and (m % 20) * 5 on the
            // right: 125 reads as 6 and 25.
            const std::int64_t sinistra = v.memorizzato / 20;
            const std::int64_t destra = (v.memorizzato % 20) * 5;
            // A right speed of 100 or more gets the sign warning. Otherwise, one that is not a
            // multiple of 5 is told what the sign keeps instead.
            if (v.scritto >= 100 && v.scritto > 0) {
                r.push_back(avviso(p.treno, dove, codice::cartello,
                                   "velocità destra " + numero(v.scritto) + " km/h con " +
                                       numero(v.altro) + " a sinistra: il cartello tiene " +
                                       numero(v.memorizzato) + ", che si rilegge come " +
                                       numero(sinistra) + " a sinistra e " + numero(destra) +
                                       " a destra; la velocità destra deve stare sotto 100"));
            } else if (v.scritto % 5 != 0) {
                r.push_back(avviso(p.treno, dove, codice::velocita,
                                   "velocità destra " + numero(v.scritto) +
                                       " km/h: il cartello la tiene in passi di 5 km/h, cioè " +
                                       numero(destra) + " km/h; scrivere un multiplo di 5"));
            }
            break;
        }
        case TipoValore::ore:
        case TipoValore::minuti:
        case TipoValore::secondi: {
            const bool ore = v.tipo == TipoValore::ore;
            const std::int64_t massimo = ore ? 23 : 59;
            // Hours run from 0 to 23, and minutes and seconds from 0 to 59.
            if (v.scritto < 0 || v.scritto > massimo) {
                const std::string parte = ore                            ? "ora"
                                          : v.tipo == TipoValore::minuti ? "minuti"
                                                                         : "secondi";
                r.push_back(avviso(p.treno, dove, codice::orario,
                                   parte + " " + numero(v.scritto) +
                                       " fuori dal giorno: un orario va da 0 0 0 a 23 59 59"));
            }
            break;
        }
        // A truncated value is always warned of, `nome` naming which value it was.
        case TipoValore::troncato:
            r.push_back(avviso(p.treno, dove, codice::troncato,
                               std::string(v.nome) + ": il valore " + numero(v.scritto) +
                                   " non entra nei suoi bit ed è tenuto come " +
                                   numero(v.memorizzato)));
            break;
        case TipoValore::cursore:
        case TipoValore::zona:
            break;  // what the errors 15 and 22 explain
    }
}

// ---- order of the rows ----

struct Ordine {
    std::optional<std::int64_t> ultima_cella;  // gradients, speed, adhesion
    std::optional<std::int64_t> fine_curva;
};

PosizioneCampo campo_posizione(const ParolaLetta& p) {
    // The warning goes to the first number field, taken as the position, and to the keyword when
    // the row has none.
    for (const CampoLetto& c : p.campi) {
        if (c.numero) return c.dove;
    }
    return p.dove;
}

void ordine_della_riga(const ParolaLetta& p, std::map<TipoRiga, Ordine>& ordini,
                       std::vector<Diagnosi>& r) {
    // Rows with no readable first number, or that ran more than one kind, are skipped. Each kind
    // keeps its own `Ordine` in the map.
    const auto posizione = p.primo_numero();
    if (!posizione || p.tipi.size() != 1) return;
    const TipoRiga t = p.tipi.front();
    Ordine& o = ordini[t];
    const std::string nome(nome_riga(t));
    if (t == TipoRiga::curva) {
        const auto lunghezza = p.numero(2);
        // A curve starting before the furthest end of the curves before it is warned of. Its end
        // is its start plus its length, taken as 0 when unreadable, and the furthest end is kept.
        // For example, a curve at 100 m of length 50 ends at 150, so a next curve at 120 m is
        // warned.
        if (o.fine_curva && *posizione < *o.fine_curva) {
            r.push_back(avviso(p.treno, campo_posizione(p), codice::ordine,
                               "la curva inizia a " + numero(*posizione) +
                                   " m, prima della fine della curva precedente (" +
                                   numero(*o.fine_curva) +
                                   " m): il tracciato vi è già calcolato e la curva è "
                                   "accorciata; scrivere le curve in ordine di posizione"));
        }
        o.fine_curva = std::max(o.fine_curva.value_or(0), *posizione + lunghezza.value_or(0));
        return;
    }
    if (t != TipoRiga::pendenza && t != TipoRiga::velocita && t != TipoRiga::aderenza) return;
    // The position becomes a cell by rounding the position divided by kMetriCellaReali to the
    // nearest integer. A row on the same cell as the previous one of its kind is warned too. The
    // largest cell so far is kept, so a single row out of place does not hide the next one.
    const auto cella = static_cast<std::int64_t>(
        std::nearbyint(static_cast<double>(*posizione) / kMetriCellaReali));
    if (o.ultima_cella && cella <= *o.ultima_cella) {
        r.push_back(avviso(p.treno, campo_posizione(p), codice::ordine,
                           "la riga '" + nome + "' a " + numero(*posizione) + " m (cella " +
                               numero(cella) + ") non viene dopo la precedente (cella " +
                               numero(*o.ultima_cella) +
                               "): le celle si riempiono solo in avanti, e la riga precedente o "
                               "questa perde le sue celle; scrivere le righe in ordine di "
                               "posizione"));
    }
    o.ultima_cella = std::max(o.ultima_cella.value_or(cella), cella);
}

// ---- the timetable ----

// A station's time as written, in seconds of the day; nothing for a station passed without
// stopping (0 0 0) or a row whose time was not read.
std::optional<std::int64_t> orario_della_stazione(const ParolaLetta& p) {
    std::array<std::optional<std::int64_t>, 3> parti;
    // If a part appears more than once, its last value counts.
    for (const ValoreLetto& v : p.valori) {
        if (v.tipo == TipoValore::ore) parti[0] = v.scritto;
        if (v.tipo == TipoValore::minuti) parti[1] = v.scritto;
        if (v.tipo == TipoValore::secondi) parti[2] = v.scritto;
    }
    if (!parti[0] || !parti[1] || !parti[2]) return std::nullopt;
    // For example, 8 30 15 gives 30615 seconds. A total of 0, as 0 0 0 gives, means no time.
    const std::int64_t secondi = *parti[0] * 3600 + *parti[1] * 60 + *parti[2];
    if (secondi == 0) return std::nullopt;
    return secondi;
}

std::string ora(std::int64_t secondi) {
    // For example, 30615 gives "08:30:15". A value past a day shows hours above 23.
    const auto due_cifre = [](std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return due_cifre(secondi / 3600) + ":" + due_cifre(secondi / 60 % 60) + ":" +
           due_cifre(secondi % 60);
}

// The last station time seen, and the row that gave it.
struct UltimoOrario {
    std::int64_t secondi = 0;
    int riga = 0;
};

void orario_della_riga(const ParolaLetta& p, std::optional<UltimoOrario>& ultimo,
                       std::vector<Diagnosi>& r) {
    // Only rows that ran a station and nothing else have their time checked.
    if (p.tipi.size() != 1 || p.tipi.front() != TipoRiga::stazione) return;
    const auto secondi = orario_della_stazione(p);
    if (!secondi) return;
    // Going back by half a day or more is taken as passing midnight.
    constexpr std::int64_t kMezzaGiornata = 12 * 3600;
    // A time earlier by less than half a day is warned of, while a bigger drop is taken as passing
    // midnight. For example, 10:00 then 09:30 is warned, but 23:50 then 00:10 is not. Each timed
    // station becomes the new reference, even after a warning.
    if (ultimo && *secondi < ultimo->secondi && ultimo->secondi - *secondi < kMezzaGiornata) {
        PosizioneCampo dove = p.dove;
        for (const ValoreLetto& v : p.valori) {
            // The warning goes to the hours field when its line is known, the last one if there
            // are several.
            if (v.tipo == TipoValore::ore && v.campo.riga > 0) dove = v.campo;
        }
        r.push_back(avviso(p.treno, dove, codice::indietro,
                           "orario " + ora(*secondi) +
                               " prima di quello della stazione alla riga " +
                               std::to_string(ultimo->riga) + " (" + ora(ultimo->secondi) +
                               "): l'orario torna indietro; scrivere gli orari in "
                               "ordine di percorso"));
    }
    ultimo = UltimoOrario{*secondi, p.dove.riga};
}

// ---- whole fields ----

// Bytes that look like UTF-8 (a lead byte C2 ... F4 followed by a continuation byte). A file
// that is UTF-8 as a whole is read as UTF-8, so these are left in a file that mixes both
// encodings, or in text once opened in the wrong one and saved.
bool sembra_utf8(std::string_view testo) {
    // Every pair of adjacent bytes is checked, and one lead byte followed by a continuation byte
    // is enough.
    for (std::size_t i = 0; i + 1 < testo.size(); ++i) {
        const auto a = static_cast<unsigned char>(testo[i]);
        const auto b = static_cast<unsigned char>(testo[i + 1]);
        if (a >= 0xC2 && a <= 0xF4 && b >= 0x80 && b <= 0xBF) return true;
    }
    return false;
}

// The traps of single fields, in reading order: text that looks like UTF-8, a keyword with a
// hyphen skipped as a separator.
class CampiDelFile : public FonteDiagnosi {
public:
    CampiDelFile(bool treno, const FileLetto& file) : treno_(treno), file_(file) {}
    // Each list is in reading order. Entries that are not traps are skipped, and the smaller of
    // the two heads' keys is returned. `prendi` relies on this skipping, so it must come after a
    // call here that returned a key.
    std::optional<ChiaveDiagnosi> prossima() override {
        while (u_ < file_.campi_non_ascii.size() && !sembra_utf8(file_.campi_non_ascii[u_].testo)) {
            ++u_;
        }
        while (s_ < file_.separatori.size() && !parola_con_trattino(file_.separatori[s_].testo)) {
            ++s_;
        }
        const auto u = chiave(file_.campi_non_ascii, u_);
        const auto s = chiave(file_.separatori, s_);
        if (u && s) return std::min(*u, *s);
        return u ? u : s;
    }
    Diagnosi prendi() override {
        const auto u = chiave(file_.campi_non_ascii, u_);
        const auto s = chiave(file_.separatori, s_);
        // On equal places the UTF-8 warning goes first, matching the `<=` used in `prossima`.
        if (u && (!s || *u <= *s)) {
            const CampoLetto& c = file_.campi_non_ascii[u_++];
            return avviso(treno_, c.dove, codice::utf8,
                          "il campo " + citato(c.testo) +
                              " sembra testo UTF-8 letto come Windows-1252, due caratteri per "
                              "ogni lettera accentata: il file mescola le due codifiche, o è "
                              "stato aperto in quella sbagliata; salvarlo tutto in UTF-8 o "
                              "tutto in Windows-1252");
        }
        const CampoLetto& c = file_.separatori[s_++];
        return avviso(treno_, c.dove, codice::trattino,
                      "il campo " + citato(c.testo) +
                          " contiene '-' ed è saltato come separatore: togliere il "
                          "trattino dalle parole chiave");
    }

private:
    std::optional<ChiaveDiagnosi> chiave(const std::vector<CampoLetto>& c, std::size_t i) const {
        // A list that is used up has no key.
        if (i == c.size()) return std::nullopt;
        return chiave_di(luogo(treno_, c[i].dove));
    }
    bool treno_;
    const FileLetto& file_;
    std::size_t u_ = 0;
    std::size_t s_ = 0;
};

std::optional<Diagnosi> senza_generale(bool treno, const FileLetto& file) {
    if (!treno || !file.letto || file.generale) return std::nullopt;
    return avviso(treno, {1, 1}, codice::generale,
                  "manca l'intestazione [generale]: la descrizione del treno non è "
                  "letta affatto e nessun errore è registrato; scriverla in cima");
}

// Whether a keyword is its line's first field (the fields after it on the line are read as
// keywords too, and their warnings come from the row before).
bool prima_della_riga(const ParolaLetta& p, const FileLetto& file) {
    // A line with no field seen (first column 0) counts the keyword as its first field.
    const int prima = file.riga(p.dove.riga).prima_colonna;
    return prima == 0 || prima == p.dove.colonna;
}

// The traps of each row, handed to `ordine` row by row: a row's diagnostics lie at its keyword
// or at its fields, never before its keyword.
void righe_del_file(bool treno, const FileLetto& file, const RegistroRighe& registro,
                    bool scambiate, const TestoFile& testo, OrdineDiagnosi& ordine) {
    // The line file starts in its general section, and the train file has none.
    bool generale = !treno;
    std::map<TipoRiga, Ordine> ordini;
    std::optional<UltimoOrario> orario;
    std::vector<Diagnosi> r;
    for (const std::size_t i : file.parole) {
        const ParolaLetta& p = registro.parole()[i];
        // Each row's warnings lie at or after its keyword, so everything held before this keyword
        // can now go out.
        ordine.fino_a(chiave_di(luogo(treno, p.dove)));
        const bool prima = prima_della_riga(p, file);
        if (p.tipi.empty()) {
            // A keyword that does not begin its line gets no unknown-keyword or field-count
            // warning, since the row before already warns of its extra fields.
            if (prima) parola_senza_riga(p, generale, scambiate, r);
        } else {
            parola_con_righe(p, r);
            if (prima) campi_della_riga(p, file, r);
            numeri_con_spazio(p, testo, r);
            for (const ValoreLetto& v : p.valori) valore_della_riga(p, v, r);
            ordine_della_riga(p, ordini, r);
            orario_della_riga(p, orario, r);
        }
        // The warnings of one row are handed over together under the rows pass, so the order keeps
        // them in the order they were found at the same place.
        for (Diagnosi& d : r) ordine.aggiungi(std::move(d), passo::righe);
        r.clear();
        // The line's general section ends at its first section header.
        if (generale && intestazione(p.testo) && !contiene(p.testo, "-")) generale = false;
    }
}

// ---- the two files swapped ----

// The rows of one file as read, by the description they belong to: those its reader ran, and
// keywords of the other description's rows, each the first field of its line.
struct RigheDelFile {
    // The counts cover only keywords that begin their line. Rows the reader ran count as the
    // file's own, and keywords with the other description's roots count as the other's.
    int proprie = 0;
    int altrui = 0;
    bool sembra_dell_altra() const { return altrui > 0 && proprie == 0; }
    bool sembra_propria() const { return proprie > 0 && altrui == 0; }
};

RigheDelFile righe_per_descrizione(bool treno, const RegistroRighe& registro) {
    const FileLetto& file = registro.file(treno);
    RigheDelFile r;
    for (const std::size_t i : file.parole) {
        const ParolaLetta& p = registro.parole()[i];
        if (!prima_della_riga(p, file)) continue;
        if (!p.tipi.empty()) {
            ++r.proprie;
        } else if (dell_altra_descrizione(p.testo, treno)) {
            ++r.altrui;
        }
    }
    return r;
}

// The line description holds train rows and none of its own, or the reverse, and the other
// file does not look right where it stands (a file given twice is not a swap): one warning,
// on the file that looks misplaced, instead of one per row.
std::optional<Diagnosi> descrizioni_scambiate(const RegistroRighe& registro) {
    const RigheDelFile linea = righe_per_descrizione(false, registro);
    const RigheDelFile treno = righe_per_descrizione(true, registro);
    // A swap needs one file to look like the other and the other not to look right where it
    // stands. The same train file given twice makes the train file look right, so no swap is
    // reported.
    const bool linea_del_treno = linea.sembra_dell_altra() && !treno.sembra_propria();
    const bool treno_della_linea = treno.sembra_dell_altra() && !linea.sembra_propria();
    if (!linea_del_treno && !treno_della_linea) return std::nullopt;
    const std::string motivo =
        linea_del_treno ? "il file dato come linea ha righe del treno e nessuna della linea"
                        : "il file dato come treno ha righe della linea e nessuna del treno";
    // The warning is placed on the line file when it holds train rows, and on the train file
    // otherwise, at a default position.
    return avviso(!linea_del_treno, {}, codice::scambiate,
                  "le descrizioni sembrano scambiate: prima LINEA, poi TRENO (" + motivo + ")");
}

}  // namespace

const std::vector<TipoAvviso>& tipi_di_avviso() {
    // Built once. Each code is listed with a short description of its trap.
    static const std::vector<TipoAvviso> kTipi = {
        {codice::sconosciuta, "parola chiave di nessuna riga"},
        {codice::intestazione, "intestazione che contiene una parola chiave"},
        {codice::dopo_intestazione, "testo dopo un'intestazione, nello stesso campo"},
        {codice::mancanti, "riga con meno campi di quanti ne legge"},
        {codice::in_piu, "riga con più campi di quanti ne legge"},
        {codice::multiple, "parola con le parole chiave di più righe"},
        {codice::ordine, "righe fuori ordine di posizione"},
        {codice::pendenza, "pendenza fuori da -100 ... 155"},
        {codice::aderenza, "aderenza fuori da 0 ... 100"},
        {codice::velocita, "velocità non multipla di 5"},
        {codice::cartello, "velocità destra di un cartello da 100 km/h in su"},
        {codice::troncato, "valore tagliato a 8 o 16 bit"},
        {codice::maiuscole, "parola sensibile alle maiuscole scritta con maiuscole"},
        {codice::generale, "descrizione del treno senza [generale]"},
        {codice::trattino, "trattino dentro una parola chiave"},
        {codice::classe, "curva con più cifre di classe"},
        {codice::virgola, "virgola nel nome di una stazione"},
        {codice::utf8, "testo UTF-8 letto come Windows-1252"},
        {codice::orario, "orario fuori dal giorno"},
        {codice::indietro, "orario di stazione prima di quello della stazione precedente"},
        {codice::lato, "curva senza la lettera del lato"},
        {codice::scambiate, "descrizione della linea e del treno date l'una al posto dell'altra"},
        {codice::spazio, "numero con uno spazio tra le cifre"},
        {codice::tabulatore, "tabulatore al posto della virgola dopo la parola chiave"},
    };
    return kTipi;
}

void trova_trappole(const RegistroRighe& registro, std::string_view linea, std::string_view treno,
                    OrdineDiagnosi& ordine) {
    // The swap is found first, so that `righe_del_file` can leave out the per-row unknown-keyword
    // warnings it already explains.
    const auto scambiate = descrizioni_scambiate(registro);
    if (scambiate) ordine.aggiungi(*scambiate, passo::scambiate);
    for (const bool di_treno : {false, true}) {
        const std::string_view testo = di_treno ? treno : linea;
        const FileLetto& file = registro.file(di_treno);
        // The closing `fino_a` passes the start of the next file, so all of this file's
        // diagnostics, the field source's included, go out before `campi` is destroyed at the end
        // of the iteration.
        CampiDelFile campi(di_treno, file);
        ordine.aggiungi_fonte(campi, passo::campi);
        if (auto d = senza_generale(di_treno, file))
            ordine.aggiungi(std::move(*d), passo::generale);
        if (auto d = testo_dopo_generale(di_treno, file))
            ordine.aggiungi(std::move(*d), passo::generale);
        // The text is wrapped in a TestoFile for this file only, so its line cache starts at the
        // top.
        righe_del_file(di_treno, file, registro, scambiate.has_value(), TestoFile(testo), ordine);
        ordine.fino_a(inizio_dopo(di_treno ? FileDescrizione::treno : FileDescrizione::linea));
    }
}

std::size_t distanza(std::string_view a, std::string_view b) {
    // This is the optimal string alignment distance. Insertion, deletion, substitution and the
    // swap of two adjacent characters each cost 1: "pnedenza" is 1 from "pendenza". It keeps the
    // full table, of size (|a|+1) by (|b|+1).
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t costo = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + costo});
            // An adjacent swap is allowed only between the two characters just compared, and no
            // character is edited twice.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace brunavia::strumento
