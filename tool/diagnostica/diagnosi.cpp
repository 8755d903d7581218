/*
 * Turns the errors a compile recorded into messages for description authors, and prints them the
 * way compilers print theirs. diagnosi_della_compilazione walks the recorded list, skips an entry
 * equal to the one just before it, and calls diagnosi_errore for each. That picks the text through
 * spiegazione. For the few codes puo_spostarsi accepts, it then moves the place to the responsible
 * row, using the RegistroRighe. testo_diagnosi prints the place, the severity, the number, the
 * message through testo_visibile, and the source line with a caret; it fills the line-start cache
 * in Sorgenti the first time a line is shown.
 */
#include "tool/diagnostica/diagnosi.h"

#include <algorithm>

#include "compiler/errori.h"
#include "formato/posa.h"
#include "formato/righe.h"
#include "io/cp1252.h"
#include "io/file_atomico.h"
#include "tool/compilati/decodifica.h"

namespace brunavia::strumento {
namespace {

// The cell whose `dato0` and `dato1` the stamp and the competition codes take (errors 1250,
// 1251).
constexpr std::int64_t kCellaTimbro = 1;

// The codes whose text says what holds the taken cell; spiegazione sends them to occupante, but
// only when a registro is present.
bool cella_occupata(Errore codice) {
    switch (codice) {
        case Errore::cartello_occupato:
        case Errore::abbattimento_occupato:
        case Errore::segnale_occupato:
        case Errore::avviso_occupato:
        case Errore::inizio_occupato:
        case Errore::fine_occupata:
        case Errore::prima_dell_avviso_occupata:
        case Errore::indicatore_occupato:
            return true;
        default:
            return false;
    }
}

// "della riga N", naming the other file when the row lies there.
std::string della_riga(const ParolaLetta& p, FileDescrizione file_errore) {
    // The row's file follows its treno flag. The suffix is added only when that file differs from
    // the error's, e.g. a train row cited in a line-file error reads "della riga 12 della
    // descrizione del treno".
    const FileDescrizione file = p.treno ? FileDescrizione::treno : FileDescrizione::linea;
    std::string r = "della riga " + std::to_string(p.dove.riga);
    if (file != file_errore) {
        r += p.treno ? " della descrizione del treno" : " della descrizione della linea";
    }
    return r;
}

// The place is the row's own position, with the field left as p.dove gives it;
// luogo_della_posizione narrows it to a field.
LuogoErrore luogo_della_riga(const ParolaLetta& p) {
    return {p.treno ? FileDescrizione::treno : FileDescrizione::linea, p.dove};
}

// The row's position field (its first number), else its keyword.
LuogoErrore luogo_della_posizione(const ParolaLetta& p) {
    LuogoErrore l = luogo_della_riga(p);
    // The first field marked as a number; with none, the place stays where luogo_della_riga put
    // it.
    const auto numero =
        std::find_if(p.campi.begin(), p.campi.end(), [](const CampoLetto& c) { return c.numero; });
    if (numero != p.campi.end()) l.campo = numero->dove;
    return l;
}

std::string a_metri(const ParolaLetta& p) {
    // Empty when the row has no number, so the caller's message reads "è, cella N" with no
    // distance.
    const auto posizione = p.primo_numero();
    return posizione ? " a " + std::to_string(*posizione) + " m" : "";
}

// What holds a taken cell and, where known, the row that put it there.
std::string occupante(const ErroreRegistrato& e, std::size_t indice, const RegistroRighe& r) {
    // rifiuto_di looks up the refusal recorded for error number `indice`; without one only the
    // generic text can be given.
    const CellaRifiutata* rifiuto = r.rifiuto_di(indice);
    if (!rifiuto) {
        // With no refusal recorded, a taken sign means the shared table had no free row, not that
        // a cell was held.
        return e.codice == Errore::cartello_occupato
                   ? "cartello indicatore senza riga libera in tabella per il suo "
                     "testo (righe 1-80, condivise con le stazioni)"
                   : std::string(spiegazione_errore(e.codice));
    }
    std::string testo = std::string(spiegazione_errore(e.codice)) + ": cella " +
                        std::to_string(rifiuto->k) + " occupata " +
                        std::string(nome_occupante(rifiuto->tipo_occupante));
    // parola_occupante indexes r.parole(); when it is absent the occupant's row is unknown and the
    // text ends at its name.
    if (rifiuto->parola_occupante) {
        testo += " " + della_riga(r.parole()[*rifiuto->parola_occupante], e.luogo.file);
    }
    return testo;
}

// The row that wrote the signal or the slowdown start a finishing rule's marker serves, with
// what it is.
std::pair<const ParolaLetta*, std::string_view> riga_servita(const MarcatoreFinitura& m,
                                                             const RegistroRighe& r) {
    // Only davanti_al_segnale looks up the marker's signal cell; every other rule is taken as
    // serving a slowdown start. A null row means no row wrote that cell.
    if (m.regola == RegolaFinitura::davanti_al_segnale) {
        return {r.riga_con_cella(m.segnale, tipo::segnale), "il segnale"};
    }
    return {r.riga_con_cella(m.rallentamento, tipo::inizio_rallentamento), "il rallentamento"};
}

// The errors of the finishing rules point at the row of the signal or slowdown concerned.
void riga_della_finitura(const ErroreRegistrato& e, std::size_t indice, const RegistroRighe& r,
                         Diagnosi& d) {
    const MarcatoreFinitura* m = r.marcatore_rifiutato(indice);
    // Without a position the cell cannot be named, and without a marker there is no row to point
    // at; the error then keeps its own place.
    if (!e.posizione || !m) return;
    const auto [p, oggetto] = riga_servita(*m, r);
    if (!p) return;
    d.luogo = luogo_della_riga(*p);
    // The cell is the error's position divided by kMetriCella, as an integer division of the
    // recorded int32 position.
    d.messaggio += " (" + std::string(oggetto) + " della riga " + std::to_string(p->dove.riga) +
                   " è" + a_metri(*p) + ", cella " + std::to_string(*e.posizione / kMetriCella) +
                   ")";
}

// Errors 1250 and 1251: cell 1 holds a feature. They point at the row that put it there, or
// at the signal or slowdown for which the finishing rules put a marker there.
void riga_del_timbro(const RegistroRighe& r, Diagnosi& d) {
    // A free cell means nothing is to blame, so the error keeps its own place.
    const std::uint8_t t = r.tipo_della_cella(kCellaTimbro);
    if (t == tipo::libera) return;
    const ParolaLetta* p = r.riga_con_cella(kCellaTimbro, t);
    // An "abbattimento" with a value above 0 leaves a marker.
    const bool abbattimento =
        p && std::find(p->tipi.begin(), p->tipi.end(), TipoRiga::abbattimento) != p->tipi.end();
    // An abbattimento row is named with tipo::abbattimento_nullo, whatever type the cell records.
    std::string chi = std::string(nome_occupante(abbattimento ? tipo::abbattimento_nullo : t)) +
                      " di questa riga";
    // A MarcatoreFinitura is looked up only when the cell holds a marker.
    const MarcatoreFinitura* m = t == tipo::marcatore ? r.marcatore_in(kCellaTimbro) : nullptr;
    // No row wrote cell 1 directly, but a marker sits there: blame the row the marker serves. A
    // negative segnale means the marker serves a slowdown instead.
    if (!p && m) {
        const bool segnale = m->segnale >= 0;
        p = segnale ? r.riga_con_cella(m->segnale, tipo::segnale)
                    : r.riga_con_cella(m->rallentamento, tipo::inizio_rallentamento);
        chi = std::string("da un marcatore che le regole di finitura mettono ") +
              (segnale ? "davanti al segnale" : "prima del rallentamento") + " di questa riga";
    }
    if (!p) return;
    // Points at the row's position field, the value the author has to change to free cell 1.
    d.luogo = luogo_della_posizione(*p);
    // The caller runs this only for timbro_occupato or codici_gara_occupati, so anything other
    // than the first is the competition codes.
    const bool timbro = d.numero == Errore::timbro_occupato;
    d.messaggio += std::string(": la cella 1 (da 50 a 99 m), dove ") +
                   (timbro ? "va il timbro" : "vanno i codici di gara") + ", è occupata " + chi +
                   "; lasciarla libera";
}

// Error 102 when the only "[generale]" is the file's last field, which is never examined: it
// points there.
void generale_all_ultima_riga(const RegistroRighe& r, Diagnosi& d) {
    // file(false) is the line file; non_esaminato holds its last field, which the reading never
    // examines.
    const auto& ultimo = r.file(false).non_esaminato;
    // The header is matched without regard to case; with no such last field, error 102 keeps its
    // own place.
    if (!ultimo || !contiene_senza_maiuscole(ultimo->testo, kIntestazioneGenerale)) return;
    d.luogo = {FileDescrizione::linea, ultimo->dove};
    d.messaggio +=
        ": l'unico [generale] è sull'ultima riga, che non è mai esaminata (la "
        "lettura finisce con l'ultimo campo); aggiungere una riga dopo, per esempio "
        "[fine]";
}

// What pushed the cursor of the gradients (line) or of the adhesion (train) past the last
// cell. It is the same text for every row of a run read on past the cells, so the last one
// made is kept and given again.
std::string testo_cursore_oltre(bool treno, const SpintaCursore& s, std::int64_t ultima) {
    struct Fatto {
        bool treno;
        SpintaCursore s;
        std::int64_t ultima;
        std::string testo;
    };
    // One cache per thread, so concurrent reports never share it. Its key is every SpintaCursore
    // field plus treno and ultima, so a hit always returns the same text that would be rebuilt.
    thread_local std::optional<Fatto> ultimo;
    if (ultimo && ultimo->treno == treno && ultimo->ultima == ultima &&
        ultimo->s.righe == s.righe && ultimo->s.prima_riga == s.prima_riga &&
        ultimo->s.ultima_riga == s.ultima_riga && ultimo->s.cella_minima == s.cella_minima &&
        ultimo->s.cella_massima == s.cella_massima && ultimo->s.cursore == s.cursore) {
        return ultimo->testo;
    }
    const TipoRiga riga = treno ? TipoRiga::aderenza : TipoRiga::pendenza;
    const std::string nome(nome_riga(riga));
    // E.g. cella_minima 40 and cella_massima 42 give "alle celle 40-42"; equal values give "alla
    // cella 40".
    const std::string celle = s.cella_minima == s.cella_massima
                                  ? "alla cella " + std::to_string(s.cella_minima)
                                  : "alle celle " + std::to_string(s.cella_minima) + "-" +
                                        std::to_string(s.cella_massima);
    // One row gives "la riga N"; more give the row range with their count and a plural verb.
    const std::string righe =
        s.righe == 1
            ? "la riga " + std::to_string(s.prima_riga) + " (" + celle + ") lo ha portato"
            : "le righe " + std::to_string(s.prima_riga) + "-" + std::to_string(s.ultima_riga) +
                  " (" + std::to_string(s.righe) + " righe, " + celle + ") lo hanno portato";
    ultimo = Fatto{treno, s, ultima,
                   std::string("il cursore ") + (treno ? "dell'aderenza" : "delle pendenze") +
                       " è oltre l'ultima cella (" + std::to_string(ultima) + "): ogni riga '" +
                       nome + "' alla cella del cursore o prima lo sposta avanti di una cella, e " +
                       righe + " alla cella " + std::to_string(s.cursore) +
                       "; scrivere una sola riga per cella, in ordine di posizione"};
    return ultimo->testo;
}

// The cursor of the gradients (line) or of the adhesion (train) ran past the last cell: error
// 15 of a row `p` that lies inside the cells. Says which rows pushed it there.
std::optional<std::string> cursore_oltre(const ErroreRegistrato& e, const ParolaLetta* p,
                                         const RegistroRighe& r) {
    const bool treno = e.luogo.file == FileDescrizione::treno;
    const TipoRiga riga = treno ? TipoRiga::aderenza : TipoRiga::pendenza;
    // Only a row with a known position and the single type that moves this cursor (aderenza for
    // the train, pendenza for the line) qualifies.
    if (!e.posizione || !p || p->tipi.size() != 1 || p->tipi.front() != riga) return std::nullopt;
    const std::int64_t ultima = r.ultima_cella();
    // When the position plus 100 m lies past the last cell, the row itself is outside the cells
    // and was not pushed, so the generic text is left to explain it.
    if ((*e.posizione + 100.0) / kMetriCella > static_cast<double>(ultima)) return std::nullopt;
    const SpintaCursore& s = r.file(treno).spinta;
    // Nothing pushed the cursor, or it is still at or before the last cell: this error has another
    // cause.
    if (s.righe == 0 || s.cursore <= ultima) return std::nullopt;
    return testo_cursore_oltre(treno, s, ultima);
}

// The zone a station row computed, if it got so far.
std::optional<ValoreLetto> zona_di(const ParolaLetta& p) {
    // The first value of type zona; a row that stopped before computing one has none.
    for (const ValoreLetto& v : p.valori) {
        if (v.tipo == TipoValore::zona) return v;
    }
    return std::nullopt;
}

// Error 22, with the previous station's row: stations out of order, or too close.
std::optional<std::string> stazione_vicina(const ErroreRegistrato& e, const RegistroRighe& r) {
    const ParolaLetta* p = r.riga_del_campo(true, e.luogo.campo);
    const auto zona = p ? zona_di(*p) : std::nullopt;
    // zona->altro is used as the station's row in the table, so one less is the previous station's
    // row.
    const ParolaLetta* prima =
        zona ? r.stazione_in_tabella(static_cast<std::int32_t>(zona->altro) - 1) : nullptr;
    const auto zona_prima = prima ? zona_di(*prima) : std::nullopt;
    // Without both zones there is nothing to compare, and the generic text is used.
    if (!zona_prima) return std::nullopt;
    const std::string inizio =
        "la zona di questa stazione inizia a " + std::to_string(zona->scritto) + " m";
    const std::string riga =
        "della stazione precedente, alla riga " + std::to_string(prima->dove.riga);
    // scritto serves as a zone's start and memorizzato as its end. A start before the previous
    // station's start is an order problem; otherwise the zones are too close.
    if (zona->scritto < zona_prima->scritto) {
        return "stazioni fuori ordine: " + inizio + ", prima dell'inizio della zona " + riga +
               " (da " + std::to_string(zona_prima->scritto) + " a " +
               std::to_string(zona_prima->memorizzato) +
               " m); scrivere le stazioni in ordine di posizione";
    }
    return std::string(spiegazione_errore(e.codice)) + ": " + inizio + ", la zona " + riga +
           ", finisce a " + std::to_string(zona_prima->memorizzato) +
           " m (servono almeno 350 m tra le due)";
}

// Error 15 at a row's second field: the curve or the climbing stretch ends past the plan or
// the cells, though it starts inside them.
std::optional<std::string> fine_oltre(const ErroreRegistrato& e, const ParolaLetta* p) {
    // This applies only to a row with fields and a single type.
    if (!p || p->campi.empty() || p->tipi.size() != 1) return std::nullopt;
    // The error's field is compared by row and column with the row's first field. At the first
    // field the start itself is outside, which is not this case.
    const bool primo = p->campi.front().dove.riga == e.luogo.campo.riga &&
                       p->campi.front().dove.colonna == e.luogo.campo.colonna;
    if (primo) return std::nullopt;
    if (p->tipi.front() == TipoRiga::curva) {
        return "la curva finisce oltre l'ultimo punto del tracciato (lunghezza + 7000 m)";
    }
    if (p->tipi.front() == TipoRiga::montagna) {
        return "il tratto di montagna finisce oltre le celle del percorso (lunghezza + 7000 m)";
    }
    return std::nullopt;
}

std::string spiegazione(const ErroreRegistrato& e, std::size_t indice, const RegistroRighe* r) {
    // An error with no row in a line file whose last line is 0: the file held nothing.
    const bool linea_vuota = r && e.luogo.file == FileDescrizione::linea &&
                             e.luogo.campo.riga == 0 && r->file(false).ultima_riga == 0;
    if (e.codice == Errore::lettura && linea_vuota) return "file vuoto";
    // A read error carries its own reason in Windows-1252, converted here.
    if (e.codice == Errore::lettura && !e.motivo.empty()) return da_cp1252(e.motivo);
    // A negative position is before the line, whatever the row type.
    if (e.codice == Errore::fuori_celle && e.posizione && *e.posizione < 0) {
        return "posizione prima dell'inizio della linea";
    }
    // The end-of-curve case is tried before the cursor case; if neither matches, later checks and
    // the generic text follow.
    if (e.codice == Errore::fuori_celle && r) {
        const ParolaLetta* p =
            r->riga_del_campo(e.luogo.file == FileDescrizione::treno, e.luogo.campo);
        if (const auto fine = fine_oltre(e, p)) return *fine;
        if (const auto cursore = cursore_oltre(e, p, *r)) return *cursore;
    }
    if (e.codice == Errore::stazioni_vicine && r) {
        if (const auto vicina = stazione_vicina(e, *r)) return *vicina;
    }
    // The occupant is explained only when a registro is present; without one, a taken cell gets
    // spiegazione_errore's text.
    if (r && cella_occupata(e.codice)) return occupante(e, indice, *r);
    if (e.codice == Errore::troppe_stazioni) {
        return "troppe stazioni: nessuna riga libera in tabella (stazioni e cartelli indicatori "
               "condividono le righe 1-80)";
    }
    return std::string(spiegazione_errore(e.codice));
}

// A byte that a terminal would take as a command, not a character: the control characters
// and the five bytes Windows-1252 leaves unused (their code points are C1 controls).
bool byte_di_controllo(unsigned char b) {
    // These are the C0 controls, DEL and the five bytes Windows-1252 leaves unused.
    return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

std::string esadecimale(unsigned char b) {
    constexpr char kCifre[] = "0123456789ABCDEF";
    // E.g. 0x1B gives the four characters "\x1B".
    return {'\\', 'x', kCifre[b >> 4], kCifre[b & 0xF]};
}

// The offending line and a caret under the field's first character. Tabs stay tabs, so that
// the caret lines up however the terminal shows them; other control bytes are shown as \xNN.
std::string riga_con_segno(const std::string& riga, int colonna) {
    std::string mostrata;
    std::string segno;
    for (std::size_t i = 0; i < riga.size(); ++i) {
        const auto b = static_cast<unsigned char>(riga[i]);
        // colonna counts from 1, so the bytes at indexes 0 to colonna-2 lie before the caret.
        const bool prima = i + 1 < static_cast<std::size_t>(colonna);
        if (b == '\t') {
            mostrata.push_back('\t');
            if (prima) segno.push_back('\t');
        } else if (byte_di_controllo(b)) {
            mostrata += esadecimale(b);
            // Four spaces match the four characters of the \xNN escape shown above.
            if (prima) segno += "    ";
        } else {
            mostrata.push_back(riga[i]);
            if (prima) segno.push_back(' ');
        }
    }
    // A column past the end of the line is padded with spaces, so the caret still sits at that
    // column.
    for (std::size_t i = riga.size(); i + 1 < static_cast<std::size_t>(colonna); ++i) {
        segno.push_back(' ');
    }
    // Escaping is done on the raw bytes, so only printable bytes and tabs reach the conversion.
    // The caret line has one space per byte, which lines up with the converted line.
    return "    " + da_cp1252(mostrata) + "\n    " + segno + "^";
}

}  // namespace

Diagnosi diagnosi_errore(const ErroreRegistrato& e, std::size_t indice,
                         const RegistroRighe* registro) {
    // The diagnostic starts at the error's own place; only the steps below can move it.
    Diagnosi d;
    d.luogo = e.luogo;
    d.numero = e.codice;
    d.posizione = e.posizione;
    d.messaggio = spiegazione(e, indice, registro);
    // Without a registro, or for a code that cannot move, the place stays the error's own.
    if (!registro || !puo_spostarsi(e)) return d;
    // Only finishing errors with no file are moved to the signal or slowdown row.
    if (e.luogo.file == FileDescrizione::nessuno && errore_di_finitura(e.codice)) {
        riga_della_finitura(e, indice, *registro, d);
    }
    if (e.codice == Errore::timbro_occupato || e.codice == Errore::codici_gara_occupati) {
        riga_del_timbro(*registro, d);
    }
    if (e.codice == Errore::senza_generale) generale_all_ultima_riga(*registro, d);
    return d;
}

bool puo_spostarsi(const ErroreRegistrato& e) {
    const bool finitura = e.luogo.file == FileDescrizione::nessuno && errore_di_finitura(e.codice);
    return finitura || e.codice == Errore::timbro_occupato ||
           e.codice == Errore::codici_gara_occupati || e.codice == Errore::senza_generale;
}

std::vector<Diagnosi> diagnosi_della_compilazione(const Form1& f, const RegistroRighe& registro,
                                                  std::optional<Errore> fermata) {
    std::vector<Diagnosi> r;
    for (std::size_t i = 0; i < f.errori_registrati.size(); ++i) {
        const ErroreRegistrato& e = f.errori_registrati[i];
        // Compared only with the entry just before, e.g. A, A, B, A gives A, B, A.
        if (i > 0 && stesso_errore(f.errori_registrati[i - 1], e)) continue;
        r.push_back(diagnosi_errore(e, i, &registro));
    }
    if (fermata) {
        // The stopping error is built from its code alone, with the index one past every recorded
        // error.
        r.push_back(diagnosi_errore({*fermata, std::nullopt, {}, {}}, f.errori_registrati.size(),
                                    &registro));
    }
    return r;
}

bool stesso_errore(const ErroreRegistrato& a, const ErroreRegistrato& b) {
    // The reason text is not compared: same code, position and place are enough.
    return a.codice == b.codice && a.posizione == b.posizione && a.luogo.file == b.luogo.file &&
           a.luogo.campo.riga == b.luogo.campo.riga &&
           a.luogo.campo.colonna == b.luogo.campo.colonna;
}

std::string testo_diagnosi(const Diagnosi& d, const Sorgenti& s, bool gravita) {
    std::string r;
    // Both stay null for an error with no file, so no source line is printed for it.
    const std::optional<std::string>* testo = nullptr;
    std::vector<std::size_t>* inizi = nullptr;
    if (d.luogo.file == FileDescrizione::nessuno) {
        r = s.scenario;
    } else {
        const bool treno = d.luogo.file == FileDescrizione::treno;
        r = treno ? s.treno : s.linea;
        // The text pointer itself may be null; the check before the source line covers that.
        testo = treno ? s.testo_treno : s.testo_linea;
        // inizi points at a mutable member of the const Sorgenti, so the cache can be filled
        // through it.
        inizi = treno ? &s.inizi_treno : &s.inizi_linea;
        // Row 0 means the whole file: the name alone, with no line and column.
        if (d.luogo.campo.riga > 0) {
            r += ":" + std::to_string(d.luogo.campo.riga) + ":" +
                 std::to_string(d.luogo.campo.colonna);
        }
    }
    r += ": ";
    if (gravita) r += d.errore ? "error: " : "warning: ";
    if (d.numero) {
        r += "Errore n. " + std::to_string(numero(*d.numero));
        if (d.posizione) r += ", posizione " + std::to_string(*d.posizione);
        r += ": ";
    }
    // The message may quote bytes from the files, so its control characters are escaped before
    // printing.
    r += testo_visibile(d.messaggio);
    if (d.dopo_ripresa) r += kDopoRipresa;
    if (!d.codice.empty()) r += " [" + d.codice + "]";
    if (testo && *testo && d.luogo.campo.riga > 0) {
        // Built on the first line shown from this text; the table always holds at least {0}, so it
        // is never rebuilt.
        if (inizi->empty()) *inizi = inizi_delle_righe(**testo);
        if (const auto riga = riga_di_testo(**testo, *inizi, d.luogo.campo.riga)) {
            r += "\n" + riga_con_segno(*riga, d.luogo.campo.colonna);
        }
    }
    for (const RigheNonLette& n : d.non_lette) {
        // Each note of unread rows names its own file, which may differ from the diagnostic's.
        r += "\nnota: " +
             testo_righe_non_lette(n, n.file == FileDescrizione::treno ? s.treno : s.linea);
    }
    return r;
}

std::string testo_visibile(std::string_view utf8) {
    std::string r;
    r.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const unsigned char dopo =
            i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : std::uint8_t{0};
        // A tab is escaped here too, unlike in riga_con_segno.
        if (b < 0x20 || b == 0x7F) {
            r += esadecimale(b);
        } else if (b == 0xC2 && dopo >= 0x80 && dopo <= 0x9F) {
            r += esadecimale(dopo);  // a C1 control, U+0080 ... U+009F
            ++i;
        } else {
            r.push_back(utf8[i]);
        }
    }
    return r;
}

DescrizioneLetta leggi_testo_descrizione(const std::filesystem::path& file) {
    TestoWindows1252 t = in_windows1252_da_file(leggi_tutto(file));
    // Any encoding problem becomes an ErroreFile naming the file and the reason.
    if (t.errore) throw ErroreFile(file, motivo_codifica(*t.errore));
    return {std::move(t.byte), t.codifica};
}

std::optional<std::string> nota_codifica(std::string_view file, CodificaTesto codifica) {
    // A file already saved in Windows-1252 needs no note.
    if (codifica == CodificaTesto::windows1252) return std::nullopt;
    return "nota: " + std::string(file) + " letto come " + std::string(nome_codifica(codifica)) +
           " e convertito in Windows-1252";
}

std::optional<std::string> riga_di_testo(std::string_view testo, int riga) {
    std::size_t inizio = 0;
    // Skips riga-1 line ends; CR LF counts as a single end.
    for (int n = 1; n < riga; ++n) {
        const std::size_t fine = testo.find_first_of("\r\n", inizio);
        if (fine == std::string_view::npos) return std::nullopt;
        // Text ending right after the last line end leaves inizio equal to the size, an empty last
        // line.
        inizio = fine + (testo.compare(fine, 2, "\r\n") == 0 ? 2 : 1);
    }
    // Row 0 or a negative row gives nothing; the loop above does not run for them.
    if (riga < 1 || inizio > testo.size()) return std::nullopt;
    const std::size_t fine = testo.find_first_of("\r\n", inizio);
    // With no line end ahead, npos as length takes the rest of the text.
    return std::string(testo.substr(inizio, fine == std::string_view::npos ? fine : fine - inizio));
}

std::vector<std::size_t> inizi_delle_righe(std::string_view testo) {
    // The first line always starts at 0. Each line end adds the start after it, so text ending in
    // a newline gets a final empty line.
    std::vector<std::size_t> r{0};
    for (std::size_t i = testo.find_first_of("\r\n"); i != std::string_view::npos;
         i = testo.find_first_of("\r\n", r.back())) {
        // E.g. "a\r\nb\nc" gives {0, 3, 5}.
        r.push_back(i + (testo.compare(i, 2, "\r\n") == 0 ? 2 : 1));
    }
    return r;
}

std::optional<std::string> riga_di_testo(std::string_view testo,
                                         const std::vector<std::size_t>& inizi, int riga) {
    // A row past the table means the text has fewer lines.
    if (riga < 1 || static_cast<std::size_t>(riga) > inizi.size()) return std::nullopt;
    const std::size_t inizio = inizi[static_cast<std::size_t>(riga - 1)];
    if (inizio > testo.size()) return std::nullopt;
    const std::size_t fine = testo.find_first_of("\r\n", inizio);
    return std::string(testo.substr(inizio, fine == std::string_view::npos ? fine : fine - inizio));
}

}  // namespace brunavia::strumento
