/*
 * Turns `check`'s diagnoses for a line/train pair into LSP diagnostics, one publication per open
 * document. An encoding error in either description stops everything before any compile. Otherwise
 * a first compile with a row registry learns which row holds each taken cell, so that those errors
 * can point at it. Then verifica_descrizioni produces the diagnoses, which pass through
 * RipiegaDiagnosi to fold runs. Each diagnosis is routed by its file to a destination whose
 * Raccolta bounds how many are published. Notices of unread lines are held back and appended after
 * the rest.
 */
#include "tool/lsp/diagnostica.h"

#include "compiler/descrizioni_in_memoria.h"
#include "compiler/errori.h"
#include "compiler/memorizza.h"
#include "io/codifica_testo.h"
#include "tool/diagnostica/diagnosi.h"
#include "tool/diagnostica/registro_righe.h"
#include "tool/diagnostica/righe_non_lette.h"
#include "tool/diagnostica/verifica_descrizioni.h"

namespace brunavia::strumento::lsp {
namespace {

constexpr std::string_view kSoloLinea =
    "controllata da sola: manca la descrizione del treno. Con il treno si controllano anche "
    "le celle prese insieme da segnali, rallentamenti e cartelli, le righe della tabella "
    "condivise da stazioni e cartelli (errore 10), i punti chilometrici (errore 2) e le celle "
    "del timbro (errori 1250, 1251)";
constexpr std::string_view kSoloTreno =
    "controllata da sola: manca la descrizione della linea (controllata su una linea di "
    "1000000 m senza oggetti). Con la linea si controllano anche le posizioni oltre la fine "
    "(errore 15), le celle prese dai cartelli della linea, il limite di stazioni (errore 10) e "
    "i punti chilometrici (errore 2)";

// An error of a taken cell and the row that holds the cell.
struct CellaPresa {
    // Error number and location are matched against each diagnosis. `dove` is the holding row's
    // 1-based position.
    Errore numero = Errore::nessuno;
    LuogoErrore luogo;
    bool treno = false;  // the holding row's file
    PosizioneCampo dove;
};

// The compile, reading on past the errors that stop it as check does, told to report what
// holds each taken cell.
std::vector<CellaPresa> celle_prese(const std::string& linea, const std::string& treno) {
    Form1 f;
    // The registry observes the compile and records which word occupies a rejected cell.
    RegistroRighe registro(f, true, false);  // the rows only: no trap looks
    f.osservatore = &registro;
    DescrizioniInMemoria d(linea, treno);
    try {
        // A stopping error ends the compile with an exception. Errors recorded before it are still
        // examined below.
        compila(f, 1, d);
    } catch (const Terminazione&) {
    }
    std::vector<CellaPresa> r;
    for (std::size_t i = 0; i < f.errori_registrati.size(); ++i) {
        const CellaRifiutata* rifiuto = registro.rifiuto_di(i);
        // Only errors whose rejection names an occupying word are kept.
        if (rifiuto == nullptr || !rifiuto->parola_occupante) continue;
        const ParolaLetta& p = registro.parole()[*rifiuto->parola_occupante];
        r.push_back({f.errori_registrati[i].codice, f.errori_registrati[i].luogo, p.treno, p.dove});
    }
    return r;
}

bool stesso_luogo(const LuogoErrore& a, const LuogoErrore& b) {
    // Compares file, row and column only.
    return a.file == b.file && a.campo.riga == b.campo.riga && a.campo.colonna == b.campo.colonna;
}

// The location of a row of one of the pair: its keyword, in the open document, else the
// column as read (a Windows-1252 character is one UTF-16 unit).
// Line r of an open description, split as the features split it; nothing beyond its end.
std::optional<RigaScritta> riga_di(const Descrizione& desc, std::size_t r) {
    // Only an open document is split. A partner read from disk, or a line past the document's end,
    // gives nothing.
    if (desc.documento == nullptr || r >= desc.documento->righe()) return std::nullopt;
    return dividi_riga(desc.documento->riga_cp1252(r), desc.treno);
}

Luogo luogo_riga(const Descrizione& desc, PosizioneCampo dove, Codifica c) {
    // The 1-based position is clamped at 0. With an open document the range runs from the column
    // to the end of the line's keyword. Otherwise it is an empty range at the point, with the
    // column taken as read.
    const auto r = static_cast<std::size_t>(std::max(dove.riga - 1, 0));
    const auto col = static_cast<std::size_t>(std::max(dove.colonna - 1, 0));
    if (const auto riga = riga_di(desc, r))
        return {desc.uri, intervallo(*desc.documento, r, col, riga->parola.fine, c)};
    const Posizione punto{static_cast<int>(r), static_cast<int>(col)};
    return {desc.uri, {punto, punto}};
}

Diagnostica diagnostica_lsp(const Diagnosi& d, const Descrizione& desc, Codifica c) {
    const Documento& doc = *desc.documento;
    std::size_t r = 0, da = 0, a = 1;
    if (d.luogo.campo.riga > 0) {
        r = static_cast<std::size_t>(d.luogo.campo.riga - 1);
        da = d.luogo.campo.colonna > 0 ? static_cast<std::size_t>(d.luogo.campo.colonna - 1) : 0;
        a = da + 1;
        if (const auto riga = riga_di(desc, r)) {
            // The one-character range widens to the keyword's end when the column falls in the
            // keyword, and to the end of the field holding the column. Column 1 of "stazione, 100"
            // gives da 0, inside the keyword [0, 8), so a becomes 8.
            if (riga->parola.inizio <= da && da < riga->parola.fine) a = riga->parola.fine;
            if (const auto i = campo_a(*riga, da)) a = std::max(a, riga->campi[*i].fine);
        }
    }
    Diagnostica j;
    j.range = intervallo(doc, r, da, a, c);
    j.severity = d.errore ? kErrore : kAvviso;
    j.message = d.dopo_ripresa ? d.messaggio + std::string(kDopoRipresa) : d.messaggio;
    // A textual code takes precedence over the error number.
    if (!d.codice.empty())
        j.code = d.codice;
    else if (d.numero)
        j.code = static_cast<int>(numero(*d.numero));
    return j;
}

Diagnostica informazione(const Descrizione& desc, std::string_view testo, Codifica c) {
    Diagnostica j;
    // An empty range at the start of the document.
    j.range = intervallo(*desc.documento, 0, 0, 0, c);
    j.severity = kInformazione;
    j.message = std::string(testo);
    return j;
}

// The lines of `desc` that the compile never read because the error `d` stopped it: one
// diagnostic over all of them, shown faded as unused text is.
Diagnostica righe_non_lette(const RigheNonLette& n, const Diagnosi& d, const Descrizione& desc,
                            std::string_view nome_file_errore) {
    std::string messaggio = testo_righe_non_lette(n, desc.nome) +
                            ": la compilazione si ferma prima, all'errore n. " +
                            std::to_string(numero(d.numero.value_or(Errore::nessuno)));
    if (d.luogo.campo.riga > 0)
        messaggio += " (riga " + std::to_string(d.luogo.campo.riga) + " di " +
                     std::string(nome_file_errore) + ")";
    Diagnostica j;
    j.range = {{n.prima - 1, 0}, {n.ultima, 0}};
    j.severity = kInformazione;
    // Marked unnecessary, so clients fade the lines.
    j.non_necessaria = true;
    j.message = std::move(messaggio);
    return j;
}

const ErroreCodifica* errore_di(const std::optional<Descrizione>& d) {
    return d ? errore_codifica_di(*d) : nullptr;
}

// The pair when one of them does not convert to Windows-1252: nothing else is checked.
std::vector<Pubblicazione> senza_conversione(const std::optional<Descrizione>& linea,
                                             const std::optional<Descrizione>& treno, Codifica c) {
    std::vector<Pubblicazione> r;
    // Each open document gets a publication. Its own encoding error becomes an error one character
    // wide at that character. Failing that, a partner's error becomes one information naming the
    // partner's file. A document with neither still gets a publication with no diagnostics.
    for (const auto* coppia : {&linea, &treno}) {
        const std::optional<Descrizione>& desc = *coppia;
        const std::optional<Descrizione>& altra = coppia == &linea ? treno : linea;
        if (!desc || desc->documento == nullptr) continue;
        Pubblicazione p{desc->documento->uri(), desc->documento->versione(), {}};
        if (const ErroreCodifica* e = errore_di(desc)) {
            const auto r0 = static_cast<std::size_t>(e->riga - 1);
            const auto da = static_cast<std::size_t>(e->colonna - 1);
            Diagnostica j;
            j.range = intervallo(*desc->documento, r0, da, da + 1, c);
            j.severity = kErrore;
            j.message = motivo_codifica(*e);
            p.diagnostiche.push_back(std::move(j));
        } else if (const ErroreCodifica* e2 = errore_di(altra)) {
            p.diagnostiche.push_back(informazione(
                *desc,
                "non controllata: Errore sul file " + altra->nome + ": " + motivo_codifica(*e2),
                c));
        }
        r.push_back(std::move(p));
    }
    return r;
}

// A folded run: one diagnostic over the lines not shown, of the run's severity and code.
Diagnostica serie_lsp(const SerieRipiegata& x, const Descrizione& desc, Codifica c) {
    const Documento& doc = *desc.documento;
    // The run's range goes from its first hidden line (1-based, clamped at 0) to the end of its
    // last line in the client's units. Severity and code come from the run's last diagnosis.
    const auto ultima = static_cast<std::size_t>(std::max(x.ultima.luogo.campo.riga - 1, 0));
    Diagnostica j;
    j.range = {
        {std::max(x.prima_nascosta - 1, 0), 0},
        {static_cast<int>(ultima), doc.in_colonna_lsp(ultima, doc.riga_cp1252(ultima).size(), c)}};
    j.severity = x.ultima.errore ? kErrore : kAvviso;
    j.message = testo_serie(x);
    if (!x.ultima.codice.empty())
        j.code = x.ultima.codice;
    else if (x.ultima.numero)
        j.code = static_cast<int>(*x.ultima.numero);
    return j;
}

// One document's diagnostics as they come, up to the bound; the rest only counted.
class Raccolta {
public:
    Raccolta(const Descrizione& desc) : p_{desc.documento->uri(), desc.documento->versione(), {}} {}
    // The first kDiagnosticheMassime diagnostics are kept in arrival order. Later ones are only
    // counted, and the range of the first dropped one is remembered so that the summary sits where
    // the hiding starts.
    void aggiungi(Diagnostica d) {
        if (p_.diagnostiche.size() < kDiagnosticheMassime) {
            p_.diagnostiche.push_back(std::move(d));
        } else {
            if (oltre_ == 0) prima_oltre_ = d.range;
            ++oltre_;
        }
    }
    // This works only on an rvalue, and it moves the publication out. With 450 diagnostics it
    // gives 300 of them plus "… altri 150", at most 301 entries.
    Pubblicazione chiudi() && {
        if (oltre_ > 0) {
            Diagnostica d;
            d.range = prima_oltre_;
            d.severity = kInformazione;
            d.message = "… altri " + std::to_string(oltre_) +
                        " messaggi non mostrati: brunavia-tool check li elenca tutti";
            p_.diagnostiche.push_back(std::move(d));
        }
        return std::move(p_);
    }

private:
    Pubblicazione p_;
    std::size_t oltre_ = 0;
    Intervallo prima_oltre_;
};

bool del_file(const Diagnosi& d, FileDescrizione f, bool orfana) {
    // A diagnosis with no file goes to the destination that takes orphans.
    return d.luogo.file == f || (orfana && d.luogo.file == FileDescrizione::nessuno);
}

}  // namespace

const ErroreCodifica* errore_codifica_di(const Descrizione& d) {
    // An open document's own encoding state takes precedence. The stored error counts only for a
    // description read from disk.
    const std::optional<ErroreCodifica>& e =
        d.documento ? d.documento->errore_codifica() : d.errore;
    return e ? &*e : nullptr;
}

std::vector<Pubblicazione> diagnostica(const std::optional<Descrizione>& linea,
                                       const std::optional<Descrizione>& treno,
                                       const std::string& nome_partner_mancante, Codifica c) {
    // An encoding error in either description stops every other check.
    if (errore_di(linea) || errore_di(treno)) return senza_conversione(linea, treno, c);
    // These are built once and kept, so the references below can bind to them as they bind to a
    // description's text, with no copy.
    static const std::string linea_vuota(kLineaVuota);
    static const std::string treno_vuoto(kTrenoVuoto);
    const std::string& testo_linea = linea ? linea->testo() : linea_vuota;
    const std::string& testo_treno = treno ? treno->testo() : treno_vuoto;
    const std::vector<CellaPresa> prese = celle_prese(testo_linea, testo_treno);
    // A diagnosis whose number and location match a taken cell gets related information at the
    // holding row. The link is skipped when that row's file is absent from the pair.
    const auto collegate = [&](const Diagnosi& d) {
        std::vector<InformazioneCollegata> r;
        for (const CellaPresa& p : prese) {
            const std::optional<Descrizione>& dove = p.treno ? treno : linea;
            if (!d.numero || *d.numero != p.numero || !stesso_luogo(d.luogo, p.luogo) || !dove)
                continue;
            r.push_back({luogo_riga(*dove, p.dove, c), "la cella è presa da questa riga"});
        }
        return r;
    };
    const auto nome_di = [&](const Diagnosi& d) {
        const auto& desc = d.luogo.file == FileDescrizione::treno ? treno : linea;
        return desc ? desc->nome : std::string();
    };

    // Errors of no row go to the line description, or to the train's when it is alone.
    struct Destinazione {
        const Descrizione* desc = nullptr;
        FileDescrizione file;
        bool orfane = false;
        std::optional<Raccolta> raccolta;
        std::vector<Diagnostica> non_lette;  // after the rest, as check prints them
    };
    std::vector<Destinazione> destinazioni;
    // Only open documents get a destination. The line takes orphan diagnoses, and the train takes
    // them only when there is no line. Because `destinazione` returns the first match, the line
    // must come first.
    if (linea && linea->documento != nullptr)
        destinazioni.push_back({&*linea, FileDescrizione::linea, true, Raccolta(*linea), {}});
    if (treno && treno->documento != nullptr)
        destinazioni.push_back({&*treno, FileDescrizione::treno, !linea, Raccolta(*treno), {}});
    for (Destinazione& x : destinazioni) {
        const std::string_view da_sola = x.file == FileDescrizione::linea
                                             ? (treno ? "" : kSoloLinea)
                                             : (linea ? "" : kSoloTreno);
        // The checked-alone notice is added first, so the bound never hides it.
        if (!da_sola.empty())
            x.raccolta->aggiungi(informazione(
                *x.desc, std::string(da_sola) + " (" + nome_partner_mancante + ")", c));
    }

    const auto destinazione = [&](const Diagnosi& d) -> Destinazione* {
        for (Destinazione& x : destinazioni)
            if (del_file(d, x.file, x.orfane)) return &x;
        return nullptr;
    };
    RipiegaDiagnosi ripiega(
        [&](const Diagnosi& d) {
            // A diagnosis goes to the destination of its file. Its unread-line notices go to every
            // destination whose file they name, held aside until the end.
            if (Destinazione* x = destinazione(d)) {
                Diagnostica j = diagnostica_lsp(d, *x->desc, c);
                j.related = collegate(d);
                x->raccolta->aggiungi(std::move(j));
            }
            for (const RigheNonLette& n : d.non_lette)
                for (Destinazione& x : destinazioni)
                    if (n.file == x.file)
                        x.non_lette.push_back(righe_non_lette(n, d, *x.desc, nome_di(d)));
        },
        [&](const SerieRipiegata& s) {
            // A folded run goes where its last diagnosis would.
            if (Destinazione* x = destinazione(s.ultima))
                x->raccolta->aggiungi(serie_lsp(s, *x->desc, c));
        },
        true);
    verifica_descrizioni(testo_linea, testo_treno, [&](Diagnosi&& d) { ripiega.aggiungi(d); });
    // Flushes the run still being folded, so its diagnostic reaches a collection before the
    // publications close.
    ripiega.chiudi();

    std::vector<Pubblicazione> r;
    for (Destinazione& x : destinazioni) {
        // The unread-line notices come after the rest, as check prints them, and they count toward
        // the bound.
        for (Diagnostica& n : x.non_lette) x.raccolta->aggiungi(std::move(n));
        r.push_back(std::move(*x.raccolta).chiudi());
    }
    return r;
}

}  // namespace brunavia::strumento::lsp
