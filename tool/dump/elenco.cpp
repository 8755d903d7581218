/*
 * Lists decoded compiled files (cells, table rows, plan points) as aligned text or as a one-line
 * JSON document. Cells and plan points are limited to the `--from`/`--to` range. Text goes through
 * `snprintf` helpers that use a heap string only when a line needs 256 bytes or more. JSON goes
 * through one `ScrittoreJson` per document, made by `scrivi_json`. Each table row is described by
 * the role `ruolo_riga` gives it.
 */
#include "tool/dump/elenco.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>

#include "formato/righe.h"
#include "tool/compilati/scenario.h"
#include "tool/comune/testo.h"
#include "tool/diagnostica/diagnosi.h"
#include "tool/dump/scrittore_json.h"

namespace brunavia::strumento {
namespace {

// printf's text, whatever its length: a plan coordinate near the limit of a binary64 takes
// over 300 digits.
std::string formatta(const char* formato, auto... valori) {
    char testo[256];
    // `snprintf` returns the length the whole text needs, even when the buffer cuts it short. A
    // negative value means it failed, and gives an empty string.
    const int n = std::snprintf(testo, sizeof testo, formato, valori...);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof testo) return testo;
    // One more byte than the text, for the terminating NUL that `snprintf` writes, which is then
    // dropped.
    std::string lungo(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(lungo.data(), lungo.size(), formato, valori...);
    lungo.pop_back();
    return lungo;
}

// The same text straight onto the output, with no string in between for the usual short
// line: one per cell.
void scrivi_formattato(std::ostream& out, const char* formato, auto... valori) {
    char testo[256];
    const int n = std::snprintf(testo, sizeof testo, formato, valori...);
    if (n < 0) return;
    if (static_cast<std::size_t>(n) < sizeof testo) {
        // Writes exactly `n` bytes, without the NUL. Only a longer line is formatted a second
        // time, through `formatta`.
        out.write(testo, n);
    } else {
        out << formatta(formato, valori...);
    }
}

// Whether the stretch from `inizio` to `fine` metres meets the range asked for.
bool nel_tratto(const OpzioniElenco& o, std::int64_t inizio, std::int64_t fine) {
    // An overlap test; a bound not given does not limit. For example, with `--from 120 --to 130`
    // the stretch 100 to 149 meets the range, since 149 >= 120 and 100 <= 130.
    return (!o.da_metri || fine >= *o.da_metri) && (!o.a_metri || inizio <= *o.a_metri);
}

// ---- cells ----

void riga_cella_testo(std::ostream& out, std::size_t k, const cella& c) {
    scrivi_formattato(out, "%6zu %8lld  %-21s %6d %6d %6d %6d %5u %5u %5u %5u %5u %5u", k,
                      static_cast<long long>(metri_cella(k)), nome_tipo_cella(c.tipo_cella).c_str(),
                      c.dato0, c.dato1, c.dato2, c.dato3, c.attributo1, c.attributo2, c.attributo3,
                      c.attributo4, c.attributo5, c.attributo6);
    // A speed board's codes read back, after the cell's own values.
    if (c.tipo_cella == tipo::indicatore_v_max) {
        const IndicatoreVMax i = indicatore_v_max(c);
        out << "  V max km/h sinistra|destra: " << testo_indicatore_v_max(i) << "; strisce "
            << i.strisce_sinistra << "|" << i.strisce_destra;
    }
    out << "\n";
}

// A speed code read back: the raw number, and the speeds when it has one reading, else every
// reading with "ambiguo": true.
void codice_velocita_json(ScrittoreJson& j, const CodiceVelocita& c) {
    // With a single reading, `sinistra` and `destra` sit in the code's own object. Otherwise they
    // go in a list under `letture`.
    j.oggetto().membro("grezzo", c.grezzo);
    const auto coppia = [&j](const VelocitaCartello& v) {
        j.membro("sinistra", v.sinistra).membro("destra", v.destra);
    };
    if (c.unica()) {
        coppia(c.letture.front());
        j.fine_oggetto();
        return;
    }
    j.membro("ambiguo", true).chiave("letture").lista();
    for (const VelocitaCartello& v : c.letture) {
        j.oggetto();
        coppia(v);
        j.fine_oggetto();
    }
    j.fine_lista().fine_oggetto();
}

void indicatore_v_max_json(ScrittoreJson& j, const cella& c) {
    const IndicatoreVMax i = indicatore_v_max(c);
    j.oggetto();
    for (std::size_t k = 0; k < 3; ++k) {
        // The three categories get the keys "a", "b" and "c", cut one letter at a time from "abc".
        codice_velocita_json(j.chiave(std::string_view("abc").substr(k, 1)), i.categorie[k]);
    }
    j.membro("strisce_sinistra", i.strisce_sinistra)
        .membro("strisce_destra", i.strisce_destra)
        .fine_oggetto();
}

void cella_json(ScrittoreJson& j, std::size_t k, const cella& c) {
    j.oggetto()
        .membro("indice", k)
        .membro("metri", metri_cella(k))
        .membro("tipo_cella", unsigned{c.tipo_cella})
        .membro("nome_tipo", nome_tipo_cella(c.tipo_cella))
        .membro("dato0", c.dato0)
        .membro("dato1", c.dato1)
        .membro("dato2", c.dato2)
        .membro("dato3", c.dato3)
        .membro("attributo1", unsigned{c.attributo1})
        .membro("attributo2", unsigned{c.attributo2})
        .membro("attributo3", unsigned{c.attributo3})
        .membro("attributo4", unsigned{c.attributo4})
        .membro("attributo5", unsigned{c.attributo5})
        .membro("attributo6", unsigned{c.attributo6});
    if (c.tipo_cella == tipo::indicatore_v_max)
        indicatore_v_max_json(j.chiave("indicatore_v_max"), c);
    j.fine_oggetto();
}

// ---- table ----

// Every member of a row that is set, as "name=value".
std::string membri_impostati(const voce& v) {
    std::string s;
    const auto aggiungi = [&s](const char* nome, std::int64_t valore) {
        // Zero members are left out. For example, `valore1` 250 and `codice` 3 with all else zero
        // give "valore1=250 codice=3".
        if (valore != 0)
            s += std::string(s.empty() ? "" : " ") + nome + "=" + std::to_string(valore);
    };
    aggiungi("segno", v.segno);
    aggiungi("valore1", v.valore1);
    aggiungi("valore2", v.valore2);
    aggiungi("valore3", v.valore3);
    aggiungi("segno2", v.segno2);
    aggiungi("numero1", v.numero1);
    aggiungi("numero2", v.numero2);
    aggiungi("numero3", v.numero3);
    aggiungi("numero4", v.numero4);
    aggiungi("numero5", v.numero5);
    aggiungi("opzione1", v.opzione1);
    aggiungi("opzione2", v.opzione2);
    aggiungi("opzione3", v.opzione3);
    aggiungi("opzione4", v.opzione4);
    aggiungi("codice", v.codice);
    if (!v.testo.empty()) {
        s += std::string(s.empty() ? "" : " ") + "testo=\"" + testo_visibile(da_cp1252(v.testo)) +
             "\"";
    }
    return s;
}

std::int32_t secondi_orologio(const voce& treno) {
    // Hours, minutes and seconds: for example, 7, 5 and 30 give (7*60+5)*60+30 = 25530 seconds.
    return (treno.numero3 * 60 + treno.numero4) * 60 + treno.numero5;
}

// A reference point as stored. With direction 1 the compile adds 100 to the chainage of the
// description's row: both are shown, so that an author finds the value they wrote.
std::string descrivi_punto_chilometrico(const voce& v) {
    std::string testo =
        formatta("posizione %d m, progressiva %d m, verso %d (%s)", v.valore1, v.valore2, v.valore3,
                 v.valore3 == 1 ? "decrescente" : "crescente");
    // Any direction other than 1 is shown as increasing. For example, a stored chainage of 1300
    // with direction 1 adds "nella descrizione progressiva 1200". The subtraction is done in 64
    // bits so it cannot overflow.
    if (v.valore3 == 1) {
        testo += formatta("; nella descrizione progressiva %lld: la compilazione aggiunge 100",
                          static_cast<long long>(std::int64_t{v.valore2} - 100));
    }
    return testo;
}

// What a row means, by its role.
std::string descrivi_riga(const voce& v, Ruolo ruolo) {
    // A text holds whatever the file holds: control bytes are shown as \xNN.
    const std::string testo = "\"" + testo_visibile(da_cp1252(v.testo)) + "\"";
    switch (ruolo) {
        case Ruolo::stazione:
            return testo +
                   formatta(": posizione %d m, zona %d ... %d m, tipo %u, orario ", v.valore3,
                            v.valore1, v.valore2, unsigned{v.segno}) +
                   orario_stazione(v);
        case Ruolo::cartello_indicatore:
            return testo;
        case Ruolo::punto_chilometrico:
            return descrivi_punto_chilometrico(v);
        case Ruolo::percorso:
            return formatta("lunghezza %d m, massa frenata %d %%, vetture %d", v.valore2, v.valore1,
                            v.valore3);
        case Ruolo::scenario:
            return testo + formatta(
                               ": sfondo uno %d, sfondo tre %d, sfondo due %d, timbro %d, "
                               "codice di gara %d",
                               v.valore1, v.valore2, v.valore3, v.numero1, v.codice);
        case Ruolo::treno:
            return testo +
                   formatta(
                       ": ripetizione segnali %d ... %d m, codici %d; sabbia %d; "
                       "orologio ",
                       v.valore1, v.valore2, v.valore3, v.numero1) +
                   orario(secondi_orologio(v));
        // These roles give an empty text, and the caller then prints just the role's name.
        case Ruolo::riservata:
        case Ruolo::vuota:
            break;
    }
    return "";
}

void riga_tabella_json(ScrittoreJson& j, std::size_t r, const voce& v, Ruolo ruolo) {
    j.oggetto()
        .membro("riga", r)
        .membro("ruolo", nome_ruolo(ruolo))
        .membro("segno", unsigned{v.segno})
        .membro("valore1", v.valore1)
        .membro("valore2", v.valore2)
        .membro("valore3", v.valore3)
        .membro("segno2", unsigned{v.segno2})
        .membro("testo", da_cp1252(v.testo))
        .membro("numero1", v.numero1)
        .membro("numero2", v.numero2)
        .membro("numero3", v.numero3)
        .membro("numero4", v.numero4)
        .membro("numero5", v.numero5)
        .membro("opzione1", unsigned{v.opzione1})
        .membro("opzione2", unsigned{v.opzione2})
        .membro("opzione3", unsigned{v.opzione3})
        .membro("opzione4", unsigned{v.opzione4})
        .membro("codice", v.codice);
    // The derived times are added only for the roles they belong to, after the raw members.
    if (ruolo == Ruolo::stazione) j.membro("orario", orario_stazione(v));
    if (ruolo == Ruolo::treno) j.membro(parola_di(TipoRiga::orologio), orario(secondi_orologio(v)));
    j.fine_oggetto();
}

// A document on the output: one line, written by `scrivi` through one writer. Texts are
// UTF-8 already; a byte that is not is replaced rather than stopping the dump.
void scrivi_json(std::ostream& out, auto scrivi) {
    {
        // The writer's scope ends before the newline is written, so whatever it does on leaving
        // comes first.
        ScrittoreJson j(out);
        scrivi(j);
    }
    out << '\n';
}

// ---- plan ----

struct Riquadro {
    // The minima start at +infinity and the maxima at -infinity, so the first finite point sets
    // all four.
    double x_min = std::numeric_limits<double>::infinity();
    double x_max = -std::numeric_limits<double>::infinity();
    double y_min = std::numeric_limits<double>::infinity();
    double y_max = -std::numeric_limits<double>::infinity();
    std::size_t impostati = 0;
};

Riquadro riquadro(const Tracciato& t) {
    Riquadro r;
    for (std::size_t i = 0; i < t.tipo.size(); ++i) {
        if (t.tipo[i] == Tracciato::non_impostato) continue;
        ++r.impostati;
        // A set point with a coordinate that is not finite is counted, but does not widen the box.
        if (!std::isfinite(t.x[i]) || !std::isfinite(t.y[i])) continue;
        r.x_min = std::min(r.x_min, t.x[i]);
        r.x_max = std::max(r.x_max, t.x[i]);
        r.y_min = std::min(r.y_min, t.y[i]);
        r.y_max = std::max(r.y_max, t.y[i]);
    }
    return r;
}

bool riquadro_valido(const Riquadro& r) {
    // Stays false when no set point has finite coordinates, since the starting infinities are then
    // never replaced.
    return r.x_min <= r.x_max;
}

// The metres shown: every `ogni_metri` from the start of the range, and the range's last point.
std::vector<std::size_t> campioni(const Tracciato& t, const OpzioniElenco& o) {
    const auto ultimo = static_cast<std::int64_t>(t.ultimo());
    // The range is clamped to the plan, from 0 to its last point.
    const std::int64_t da = std::max<std::int64_t>(o.da_metri.value_or(0), 0);
    const std::int64_t a = std::min(o.a_metri.value_or(ultimo), ultimo);
    std::vector<std::size_t> metri;
    // The step may be as large as the caller likes: it never runs past `a`.
    for (std::int64_t m = da; m <= a; m = a - m < o.ogni_metri ? a + 1 : m + o.ogni_metri) {
        metri.push_back(static_cast<std::size_t>(m));
    }
    // When `da > a` the list stays empty, and `back()` is not reached.
    if (da <= a && metri.back() != static_cast<std::size_t>(a))
        metri.push_back(static_cast<std::size_t>(a));
    return metri;
}

}  // namespace

void elenca_celle(const std::vector<cella>& celle, const OpzioniElenco& o, std::ostream& out) {
    if (o.json) {
        scrivi_json(out, [&](ScrittoreJson& j) {
            // `numero_celle` is the full count even when the range lists fewer cells.
            j.oggetto().membro("file", "celle").membro("numero_celle", celle.size());
            j.chiave("celle").lista();
            for (std::size_t k = 0; k < celle.size(); ++k) {
                // A cell is listed when any metre from its first to 49 past it falls in the range.
                if (nel_tratto(o, metri_cella(k), metri_cella(k) + 49)) cella_json(j, k, celle[k]);
            }
            j.fine_lista().fine_oggetto();
        });
        return;
    }
    // The last metre shown is the one just before the start of a cell past the last.
    out << "celle: " << celle.size() << " (0 ... " << celle.size() - 1 << "), metri 0 ... "
        << metri_cella(celle.size()) - 1 << "\n";
    out << " cella    metri  tipo                   dato0  dato1  dato2  dato3 attr1 attr2 attr3 "
           "attr4 attr5 attr6\n";
    for (std::size_t k = 0; k < celle.size(); ++k) {
        if (nel_tratto(o, metri_cella(k), metri_cella(k) + 49)) riga_cella_testo(out, k, celle[k]);
    }
}

void elenca_tabella(const Tabella& t, const OpzioniElenco& o, std::ostream& out) {
    if (o.json) {
        scrivi_json(out, [&](ScrittoreJson& j) {
            j.oggetto().membro("file", "tabella").chiave("righe").lista();
            for (std::size_t r = 0; r < t.size(); ++r)
                riga_tabella_json(j, r, t[r], ruolo_riga(t, r));
            j.fine_lista().fine_oggetto();
        });
        return;
    }
    out << "tabella: " << t.size() << " righe\n";
    for (std::size_t r = 0; r < t.size(); ++r) {
        const Ruolo ruolo = ruolo_riga(t, r);
        const std::string descrizione = descrivi_riga(t[r], ruolo);
        // A role with a description is padded to 19 columns so the descriptions line up; otherwise
        // the name alone is printed.
        out << formatta("riga %2zu  ", r)
            << (descrizione.empty()
                    ? std::string(nome_ruolo(ruolo))
                    : formatta("%-19s  ", std::string(nome_ruolo(ruolo)).c_str()) + descrizione)
            << "\n";
        const std::string membri = membri_impostati(t[r]);
        if (!membri.empty()) out << "          membri: " << membri << "\n";
    }
}

void elenca_tracciato(const Tracciato& t, const OpzioniElenco& o, std::ostream& out) {
    // The box is worked out once and used by both the JSON and the text output.
    const Riquadro r = riquadro(t);
    if (o.json) {
        scrivi_json(out, [&](ScrittoreJson& j) {
            j.oggetto()
                .membro("file", "tracciato")
                .membro("punti", t.tipo.size())
                .membro("impostati", r.impostati)
                .chiave("riquadro");
            if (riquadro_valido(r)) {
                j.oggetto()
                    .membro("x_min", r.x_min)
                    .membro("x_max", r.x_max)
                    .membro("y_min", r.y_min)
                    .membro("y_max", r.y_max)
                    .fine_oggetto();
            } else {
                j.valore(nullptr);
            }
            j.chiave("campioni").lista();
            for (const std::size_t m : campioni(t, o)) {
                // A point not set, or a coordinate that is not finite, is null.
                const bool impostato = t.tipo[m] != Tracciato::non_impostato;
                j.oggetto().membro("metro", m).membro("tipo", unsigned{t.tipo[m]});
                if (impostato) {
                    j.membro("x", t.x[m]).membro("y", t.y[m]);
                } else {
                    j.membro("x", nullptr).membro("y", nullptr);
                }
                j.fine_oggetto();
            }
            j.fine_lista().fine_oggetto();
        });
        return;
    }
    const auto valore = [](double v) { return formatta("%.3f", v); };
    out << "tracciato: " << t.tipo.size() << " punti (metri 0 ... " << t.ultimo() << "), "
        << r.impostati << " impostati\n";
    if (riquadro_valido(r)) {
        out << "riquadro: x da " << valore(r.x_min) << " a " << valore(r.x_max) << " m, y da "
            << valore(r.y_min) << " a " << valore(r.y_max) << " m\n";
    } else {
        out << "riquadro: nessun punto impostato\n";
    }
    out << "   metro               x               y\n";
    for (const std::size_t m : campioni(t, o)) {
        // A point not set is printed as dashes in the coordinate columns, keeping the layout.
        if (t.tipo[m] == Tracciato::non_impostato) {
            scrivi_formattato(out, "%8zu %15s %15s\n", m, "-", "-");
        } else {
            scrivi_formattato(out, "%8zu %15.3f %15.3f\n", m, t.x[m], t.y[m]);
        }
    }
}

}  // namespace brunavia::strumento
