/*
 * Records what the compile's readers report, keyword by keyword, so the tool can later tie errors
 * and warnings to the rows that caused them. The reader calls `inizio_file`, then, for each
 * keyword, `parola` followed by the `campo`, `riga` and `valore` calls of the row it runs. A call
 * to `separatore`, `generale`, `non_esaminato` or `parola` means the field last passed to `campo`
 * was not the running row's, so `togli_ultimo_campo` takes it back. Each row's kinds, fields and
 * values are packed into shared deques, and their texts into block stores that can be rewound to a
 * mark. A keyword that ran no row is dropped again when the next one arrives, unless a trap may
 * look at it. Refusals and markers carry the number of errors recorded before them, so an error
 * number can later be matched to them by binary search.
 */
#include "tool/diagnostica/registro_righe.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "formato/righe.h"
#include "tool/formato/campi.h"

namespace brunavia::strumento {

// Only number fields are counted, so text fields between them are skipped: with fields "12",
// "nome", "7", numero(2) passes over "nome" and returns 7. The chosen field is parsed with
// std::stoll, and an empty text counts as "0". If stoll throws (no leading digits, or out of
// range), the result is nothing. A field like "12x" still parses as 12. When there are fewer than
// `n` number fields, the loop ends and nothing is returned.
std::optional<std::int64_t> ParolaLetta::numero(int n) const {
    int visti = 0;
    for (const CampoLetto& c : campi) {
        if (!c.numero || ++visti < n) continue;
        try {
            return std::stoll(c.testo.empty() ? std::string("0") : std::string(c.testo));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// An empty text is given an empty view and takes no space. A text goes into the last block while
// it fits. Otherwise a new block is begun, of kBlocco bytes or of the text's size if that is
// larger, and the rest of the old block is left unused. Blocks are never reallocated, so each view
// returned stays valid until `torna_a` drops its block. The bytes come from
// make_unique_for_overwrite and are left uninitialised, but only copied ranges are ever viewed.
std::string_view DepositoTesti::aggiungi(std::string_view testo) {
    if (testo.empty()) return {};
    if (blocchi_.empty() || blocchi_.back().spazio - usati_ < testo.size()) {
        const std::size_t spazio = std::max(kBlocco, testo.size());
        blocchi_.push_back({std::make_unique_for_overwrite<char[]>(spazio), spazio});
        usati_ = 0;
    }
    char* dove = blocchi_.back().dati.get() + usati_;
    std::memcpy(dove, testo.data(), testo.size());
    usati_ += testo.size();
    return {dove, testo.size()};
}

// The blocks begun since the mark go; the one it was in is used up to where it was.
void DepositoTesti::torna_a(Segno s) {
    // A mark with more blocks than the store now holds is ignored. Otherwise, shrinking the vector
    // frees every block begun after the mark, and resetting `usati_` lets the next text overwrite
    // the old bytes from the mark on.
    if (s.blocchi > blocchi_.size()) return;
    blocchi_.resize(s.blocchi);
    usati_ = s.usati;
}

// `righe` is filled in reading order, so it is sorted by line number and can be searched by
// halves. A line with no entry gives a RigaVista of zeros: no first column and no fields.
RigaVista FileLetto::riga(int r) const {
    const auto i = std::lower_bound(righe.begin(), righe.end(), r,
                                    [](const auto& x, int n) { return x.first < n; });
    return i != righe.end() && i->first == r ? i->second : RigaVista{};
}

namespace {

// Each char is cast to unsigned char, so the test against 0x7F also holds where char is signed.
bool non_ascii(std::string_view testo) {
    return std::any_of(testo.begin(), testo.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
}

// The header that ends the line's general section: one without a dash.
bool intestazione_di_sezione(std::string_view testo) {
    return intestazione(testo) && testo.find('-') == std::string_view::npos;
}

}  // namespace

// A row's run must be contiguous in its deque. This holds because only the current keyword's run
// grows, always at the tail. The first append records the start index, and each later one only
// counts. Indices are kept as uint32, so length_error is thrown before the deque outgrows them.
template <typename T>
void RegistroRighe::aggiungi(TrattoDeposito<T>& tratto, std::deque<T>& deposito, T valore) {
    if (deposito.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("troppe righe da ricordare");
    if (tratto.quanti_ == 0) tratto.primo_ = static_cast<std::uint32_t>(deposito.size());
    tratto.deposito_ = &deposito;
    deposito.push_back(std::move(valore));
    ++tratto.quanti_;
}

// The field joins the current row's run. Its text is stored after a mark (`segno_campo_`), so
// `togli_ultimo_campo` can rewind it if the field turns out not to be the row's. `ultima_riga` is
// updated even without traps, because the unread-lines note relies on it.
void RegistroRighe::campo(bool numero, PosizioneCampo dove, std::string_view testo) {
    if (parola_corrente_) {
        segno_campo_ = testi_.segno();
        aggiungi(parole_[*parola_corrente_].campi, campi_, {numero, dove, testi_.aggiungi(testo)});
    }
    FileLetto& file = corrente();
    file.ultima_riga = std::max(file.ultima_riga, dove.riga);
    if (!per_le_trappole_ || dove.riga < 1) return;
    // A field on a new line restarts the view of that line, and this field's column becomes the
    // line's first column.
    if (dove.riga != riga_in_corso_) {
        riga_in_corso_ = dove.riga;
        vista_in_corso_ = {dove.colonna, 0};
    }
    // A text field of only spaces and tabs is not counted: on a line "a,  ,3", `campi` reaches 2.
    if (numero || testo.find_first_not_of(" \t") != std::string_view::npos) ++vista_in_corso_.campi;
    // A line that holds a keyword follows every field read on it.
    if (!file.righe.empty() && file.righe.back().first == riga_in_corso_)
        file.righe.back().second = vista_in_corso_;
    // Non-ASCII texts go to the separate store because `testi_` is rewound when rows are
    // forgotten, and these must outlive that.
    if (!numero && non_ascii(testo))
        file.campi_non_ascii.push_back({numero, dove, testi_a_parte_.aggiungi(testo)});
}

// The traps pass over a keyword that does not begin its line (a field too many of the row
// before, warned of there), a blank one, a line of dashes and every section header after the
// first (the first ends the line's general section) that holds nothing after it: a file of
// many such lines keeps none.
bool RegistroRighe::senza_interesse(std::string_view testo, bool prima) {
    // A blank keyword or a line of dashes is always skipped. A keyword that is not a header is
    // skipped only when it does not begin its line. The first header met in a file is always kept.
    // If it has no dash, it marks the file's section header as held, and each later header is then
    // kept only when text follows it. The flag is kept per file, chosen by `treno_corrente_`.
    if (testo.find_first_not_of("- \t") == std::string_view::npos) return true;
    if (!intestazione(testo)) return !prima;
    bool& tenuta = intestazione_tenuta_[treno_corrente_ ? 1 : 0];
    if (!tenuta) {
        tenuta = intestazione_di_sezione(testo);
        return false;
    }
    return dopo_l_intestazione(testo).empty();
}

// This acts only when the file's last keyword is also the last entry of `parole_`. A keyword that
// ran rows is kept, and a section header among them sets the file's held-header flag. When a trap
// may look at the keyword, it is kept too. Otherwise its field and value runs are cut off, which
// is possible because they are the deques' tails, and its texts are rewound to `segno_parola_`.
// Its line entry goes too, unless the next keyword or the previous kept one lies on the same line.
void RegistroRighe::dimentica_parola_senza_riga(int riga_seguente) {
    FileLetto& file = corrente();
    auto& indici = file.parole;
    if (parole_.empty() || indici.empty() || indici.back() + 1 != parole_.size()) return;
    const ParolaLetta& ultima = parole_.back();
    if (!ultima.tipi.empty()) {
        if (intestazione_di_sezione(ultima.testo))
            intestazione_tenuta_[ultima.treno ? 1 : 0] = true;
        return;
    }
    if (per_le_trappole_ && !senza_interesse(ultima.testo, ultima_prima_della_riga_)) return;
    const int riga = ultima.dove.riga;
    if (!ultima.campi.empty()) campi_.resize(ultima.campi.primo_);
    if (!ultima.valori.empty()) valori_.resize(ultima.valori.primo_);
    parole_.pop_back();
    indici.pop_back();
    testi_.torna_a(segno_parola_);
    const bool altra_sulla_riga =
        riga_seguente == riga || (!indici.empty() && parole_[indici.back()].dove.riga == riga);
    if (!altra_sulla_riga && !file.righe.empty() && file.righe.back().first == riga)
        file.righe.pop_back();
}

// The field removed is the deque's last one, and it belongs to the current row, because the
// current row's run is always the tail. After this call no row is current, so fields that follow
// are not attached to any row until the next `parola`.
void RegistroRighe::togli_ultimo_campo() {
    if (!parola_corrente_) return;
    auto& campi = parole_[*parola_corrente_].campi;
    if (!campi.empty()) {
        campi_.pop_back();
        --campi.quanti_;
        testi_.torna_a(segno_campo_);
    }
    parola_corrente_.reset();
}

// `letto` marks the file as read for the unread-lines note. `riga_in_corso_` is set to 0 so that
// the file's first field starts a fresh line view even if it lies on the line where the other file
// stopped.
void RegistroRighe::inizio_file(bool treno) {
    treno_corrente_ = treno;
    corrente().letto = true;
    parola_corrente_.reset();
    riga_in_corso_ = 0;
}

void RegistroRighe::generale(PosizioneCampo dove, std::string_view testo) {
    togli_ultimo_campo();
    corrente().generale = dove;
    corrente().testo_generale = testi_a_parte_.aggiungi(testo);
}

void RegistroRighe::separatore(PosizioneCampo dove, std::string_view testo) {
    togli_ultimo_campo();
    corrente().separatori.push_back({false, dove, testi_a_parte_.aggiungi(testo)});
}

// The order matters. The keyword's own field is first taken back from the previous row. The
// previous keyword may then be forgotten, using this line as `riga_seguente`. Only after that is
// the text mark set, so that forgetting this keyword later also rewinds its own text.
void RegistroRighe::parola(PosizioneCampo dove, std::string_view testo) {
    togli_ultimo_campo();
    dimentica_parola_senza_riga(dove.riga);
    segno_parola_ = testi_.segno();
    parole_.push_back({treno_corrente_, dove, testi_.aggiungi(testo), {}, {}, {}});
    parola_corrente_ = parole_.size() - 1;
    FileLetto& file = corrente();
    file.parole.push_back(*parola_corrente_);
    // The keyword begins its line when no field was yet seen on that line, or when its column is
    // the line's first column.
    ultima_prima_della_riga_ =
        riga_in_corso_ != dove.riga || vista_in_corso_.prima_colonna == dove.colonna;
    if (!per_le_trappole_ || dove.riga < 1) return;
    // The line entry starts from the view read so far if the fields already counted lie on this
    // line, and from an empty view otherwise.
    if (file.righe.empty() || file.righe.back().first != dove.riga) {
        file.righe.emplace_back(dove.riga,
                                dove.riga == riga_in_corso_ ? vista_in_corso_ : RigaVista{});
    }
}

void RegistroRighe::non_esaminato(PosizioneCampo dove, std::string_view testo) {
    togli_ultimo_campo();
    corrente().non_esaminato = CampoLetto{false, dove, testi_a_parte_.aggiungi(testo)};
}

// A row kind reported with no current keyword is dropped.
void RegistroRighe::riga(TipoRiga tipo) {
    if (parola_corrente_) aggiungi(parole_[*parola_corrente_].tipi, tipi_, tipo);
}

// A fill that wrote only the cell at the cursor, its row lying at or before it, pushed the
// cursor one cell on: it joins the run; any other fill ends it.
void RegistroRighe::spinta_del_cursore(const ValoreLetto& v) {
    // Each such row extends the current run: the count goes up, the last line and the min and max
    // of the rows' own cells are updated, and the cursor is taken from the value's `memorizzato`.
    // When `righe` is 0, a new run starts from this row's line and cell. For example, rows at
    // cells 10, 8 and 12 leave a run of 3 with cells from 8 to 12.
    SpintaCursore& s = corrente().spinta;
    if (v.scritto > v.altro || !parola_corrente_) {
        s = {};
        return;
    }
    const int riga = parole_[*parola_corrente_].dove.riga;
    if (s.righe == 0) s = {0, riga, riga, v.scritto, v.scritto, 0};
    ++s.righe;
    s.ultima_riga = riga;
    s.cella_minima = std::min(s.cella_minima, v.scritto);
    s.cella_massima = std::max(s.cella_massima, v.scritto);
    s.cursore = v.memorizzato;
}

// Cursor values only feed the run and are not stored with the row.
void RegistroRighe::valore(const ValoreLetto& v) {
    if (v.tipo == TipoValore::cursore) {
        spinta_del_cursore(v);
        return;
    }
    // A zone value with a table row of 0 or more records the current keyword's index plus 1 at
    // that table row, so that 0 can mean none. The vector grows as needed, and a later zone for
    // the same table row replaces the earlier one.
    if (v.tipo == TipoValore::zona && parola_corrente_ && v.altro >= 0) {
        const auto riga = static_cast<std::size_t>(v.altro);
        if (stazioni_.size() <= riga) stazioni_.resize(riga + 1);
        stazioni_[riga] = *parola_corrente_ + 1;
    }
    if (parola_corrente_) {
        aggiungi(parole_[*parola_corrente_].valori, valori_, v);
    }
}

// A cell written while no keyword is current is not recorded.
void RegistroRighe::cella_scritta(std::int64_t k, std::uint8_t tipo) {
    if (parola_corrente_) celle_.push_back({k, tipo, *parola_corrente_});
}

// `errore` is the number of errors recorded so far, which is the index the next error will take.
// The occupant's type is read from the model only for k inside its cells, and stays 0 otherwise.
// The backwards search finds the latest row that wrote k, whatever the cell type.
void RegistroRighe::cella_occupata(std::int64_t k) {
    CellaRifiutata r;
    r.errore = f_.errori_registrati.size();
    r.k = k;
    if (dentro_le_celle(f_, k)) r.tipo_occupante = cella_a(f_, k).tipo_cella;
    for (auto i = celle_.rbegin(); i != celle_.rend(); ++i) {
        if (i->k != k) continue;
        r.parola_occupante = i->parola;
        break;
    }
    rifiuti_.push_back(r);
}

// Markers are appended as they come, so their error counts never decrease, which lets
// `marcatore_rifiutato` search them by halves.
void RegistroRighe::marcatore(const MarcatoreFinitura& m) {
    marcatori_.push_back({f_.errori_registrati.size(), m});
}

// Several markers may share one error count. Among them, the first refused one is returned.
const MarcatoreFinitura* RegistroRighe::marcatore_rifiutato(std::size_t indice) const {
    const auto i =
        std::lower_bound(marcatori_.begin(), marcatori_.end(), indice,
                         [](const MarcatoreVisto& v, std::size_t n) { return v.errore < n; });
    for (auto j = i; j != marcatori_.end() && j->errore == indice; ++j) {
        if (j->marcatore.esito == EsitoMarcatore::rifiutato) return &j->marcatore;
    }
    return nullptr;
}

// The search runs backwards and skips refused markers, so the latest marker at k that was not
// refused wins.
const MarcatoreFinitura* RegistroRighe::marcatore_in(std::int64_t k) const {
    for (auto i = marcatori_.rbegin(); i != marcatori_.rend(); ++i) {
        if (i->marcatore.cella == k && i->marcatore.esito != EsitoMarcatore::rifiutato)
            return &i->marcatore;
    }
    return nullptr;
}

// Refusals are recorded in the order of the errors, rows in reading order (the line description,
// then the train's): both are searched by halves, so that a report stays linear in its errors.
const CellaRifiutata* RegistroRighe::rifiuto_di(std::size_t indice) const {
    // Only an exact match counts. If two refusals precede the same error, lower_bound returns the
    // first.
    const auto i =
        std::lower_bound(rifiuti_.begin(), rifiuti_.end(), indice,
                         [](const CellaRifiutata& r, std::size_t n) { return r.errore < n; });
    return i != rifiuti_.end() && i->errore == indice ? &*i : nullptr;
}

const ParolaLetta* RegistroRighe::riga_con_cella(std::int64_t k, std::uint8_t tipo) const {
    // The search runs backwards, so it returns the most recent row that wrote that type at k.
    for (auto i = celle_.rbegin(); i != celle_.rend(); ++i) {
        if (i->k == k && i->tipo == tipo) return &parole_[i->parola];
    }
    return nullptr;
}

const ParolaLetta* RegistroRighe::riga_del_campo(bool treno, PosizioneCampo dove) const {
    // The first row whose keyword comes after the field's line (keywords are kept in reading
    // order, also those that ran no row); the field lies in one of those before.
    auto i = std::partition_point(parole_.begin(), parole_.end(), [&](const ParolaLetta& p) {
        // Line-description keywords all precede the train's in `parole_`, so the other file's
        // keywords fall on the right side of the partition: every line keyword counts as true when
        // a train field is sought, and every train keyword counts as false when a line field is
        // sought. Within the sought file, the predicate is true for keywords on lines up to the
        // field's line.
        return p.treno != treno ? !p.treno : p.dove.riga <= dove.riga;
    });
    while (i != parole_.begin()) {
        --i;
        if (i->treno != treno) break;
        for (const CampoLetto& c : i->campi) {
            if (c.dove.riga == dove.riga && c.dove.colonna == dove.colonna) return &*i;
        }
        if (!i->campi.empty() && i->campi.back().dove.riga < dove.riga) break;
    }
    return nullptr;
}

const ParolaLetta* RegistroRighe::stazione_in_tabella(std::int32_t riga) const {
    // A negative table row, or one past the vector's end, has no station. A stored 0 also means
    // none, since indices are kept plus 1.
    if (riga < 0 || static_cast<std::size_t>(riga) >= stazioni_.size()) return nullptr;
    const std::size_t i = stazioni_[static_cast<std::size_t>(riga)];
    return i == 0 ? nullptr : &parole_[i - 1];
}

std::uint8_t RegistroRighe::tipo_della_cella(std::int64_t k) const {
    // A cell outside the model reads as type 0, the same as an empty type.
    return dentro_le_celle(f_, k) ? cella_a(f_, k).tipo_cella : std::uint8_t{0};
}

std::string_view nome_riga(TipoRiga tipo) {
    return riga_formato(tipo).nome;
}

std::string_view nome_occupante(std::uint8_t tipo_cella) {
    // Each cell type maps to the phrase the messages put after "occupata". A type not listed here
    // gets a generic phrase.
    switch (tipo_cella) {
        case tipo::segnale:
            return "dal segnale";
        case tipo::fine_rallentamento:
            return "dalla fine di un rallentamento";
        case tipo::inizio_rallentamento:
            return "dall'inizio di un rallentamento";
        case tipo::avviso_rallentamento:
            return "dall'avviso di un rallentamento";
        case tipo::prima_dell_avviso:
            return "da una delle quattro celle prima di un avviso";
        case tipo::indicatore_v_max:
            return "dall'indicatore di velocità massima";
        case tipo::fine_stazione:
            return "dalla fine di una stazione";
        case tipo::marcatore:
            return "da un marcatore";
        case tipo::abbattimento_nullo:
            return "dall'abbattimento";
        case tipo::cartello_indicatore:
            return "dal cartello indicatore";
        default:
            return "da un altro oggetto";
    }
}

}  // namespace brunavia::strumento
