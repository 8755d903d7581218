/*
 * Produces a description's semantic tokens by running the compile's reader over it with an
 * observer. Lettore records a token for each field read, keyed by line and column, and recolors it
 * when the reader then reports it as a header, separator, keyword or unexamined field. colori
 * walks every line, fills the stretches no field took with commentary tokens, and encodes all of
 * them in the protocol's relative form.
 */
#include "tool/lsp/colori.h"

#include <algorithm>
#include <map>

#include "compiler/errori.h"
#include "tool/diagnostica/registro_righe.h"
#include "tool/diagnostica/verifica_descrizioni.h"

namespace brunavia::strumento::lsp {
namespace {

// Each value is sent as the token type index, so this order must match the names in tipi_token:
// intestazione is namespace, parola keyword, and so on down to commento, which is comment.
enum class Colore : std::uint32_t { intestazione, parola, numero, testo, separatore, commento };
// One modifier per row kind from 0 to stazione: riga() sets bit 1 << tipo, and modificatori_token
// names the bits in the same order.
constexpr std::uint32_t kTipiRiga = static_cast<std::uint32_t>(TipoRiga::stazione) + 1;

struct Token {
    std::size_t colonna = 0;  // character of the line, from 0
    std::size_t lunghezza = 0;
    Colore colore = Colore::commento;
    std::uint32_t modificatori = 0;
};
using Righe = std::map<std::size_t, std::map<std::size_t, Token>>;  // line -> column -> token

// Watches one file's reading and keeps a token for every field read.
class Lettore : public OsservatoreLettura {
public:
    explicit Lettore(bool treno) : treno_(treno) {}
    // The reader is given both descriptions; only the file of the kind asked for records tokens,
    // and the empty partner is ignored.
    void inizio_file(bool treno) override { nel_file_ = treno == treno_; }
    // A field is a row's number or text only after the keyword that runs the row; a field
    // read while looking for [generale], or skipped, is commentary. The keyword or separator
    // a field turns out to be is said right after it is read.
    void campo(bool numero, PosizioneCampo dove, std::string_view testo) override {
        // Outside a row a field is commentary; if it later proves to be a keyword or header, it is
        // recolored in place.
        const Colore c = !in_riga_ ? Colore::commento : numero ? Colore::numero : Colore::testo;
        metti(dove, testo.size(), c, 0);
    }
    void generale(PosizioneCampo dove, std::string_view) override {
        in_riga_ = false;
        ricolora(dove, Colore::intestazione, 0);
    }
    void separatore(PosizioneCampo dove, std::string_view) override {
        in_riga_ = false;
        ricolora(dove, Colore::separatore, 0);
    }
    // A keyword containing '[' is a header. Any other keyword stays commentary until riga()
    // confirms the row kind it runs, so its position is kept for that call.
    void parola(PosizioneCampo dove, std::string_view testo) override {
        in_riga_ = false;
        const bool intestazione = testo.find('[') != std::string_view::npos;
        ricolora(dove, intestazione ? Colore::intestazione : Colore::commento, 0);
        ultima_parola_ = dove;
    }
    void non_esaminato(PosizioneCampo dove, std::string_view) override {
        in_riga_ = false;
        ricolora(dove, Colore::commento, 0);
    }
    void riga(TipoRiga tipo) override {
        in_riga_ = true;
        ricolora(ultima_parola_, Colore::parola, 1u << static_cast<std::uint32_t>(tipo));
    }
    void valore(const ValoreLetto&) override {}
    void cella_scritta(std::int64_t, std::uint8_t) override {}
    void cella_occupata(std::int64_t) override {}
    void marcatore(const MarcatoreFinitura&) override {}
    bool legge_oltre() const override { return true; }

    const Righe& righe() const { return righe_; }

private:
    // Reader positions count from 1 and are stored from 0; a non-positive position is dropped, and
    // a second field at the same place replaces the first.
    void metti(PosizioneCampo dove, std::size_t lunghezza, Colore c, std::uint32_t m) {
        if (!nel_file_ || dove.riga <= 0 || dove.colonna <= 0) return;
        righe_[static_cast<std::size_t>(dove.riga - 1)][static_cast<std::size_t>(
            dove.colonna - 1)] = {static_cast<std::size_t>(dove.colonna - 1), lunghezza, c, m};
    }
    // Changes only a token that metti already stored; a report for a place with no recorded field
    // is ignored, so the field must be recorded first.
    void ricolora(PosizioneCampo dove, Colore c, std::uint32_t m) {
        if (!nel_file_ || dove.riga <= 0 || dove.colonna <= 0) return;
        const auto r = righe_.find(static_cast<std::size_t>(dove.riga - 1));
        if (r == righe_.end()) return;
        const auto t = r->second.find(static_cast<std::size_t>(dove.colonna - 1));
        if (t == r->second.end()) return;
        t->second.colore = c;
        t->second.modificatori = m;
    }

    bool treno_;
    bool nel_file_ = false;
    bool in_riga_ = false;  // the fields read belong to a row
    PosizioneCampo ultima_parola_;
    Righe righe_;
};

bool bianco(char ch) {
    return ch == ' ' || ch == '\t' || ch == ',';
}

// The commentary of a stretch of a line no field took: from its first to its last character
// that is no blank and no comma.
void commento(std::vector<Token>& r, std::string_view riga, std::size_t da, std::size_t a) {
    a = std::min(a, riga.size());
    while (da < a && bianco(riga[da])) ++da;
    while (a > da && bianco(riga[a - 1])) --a;
    if (a > da) r.push_back({da, a - da, Colore::commento, 0});
}

}  // namespace

std::vector<std::string> tipi_token() {
    return {"namespace", "keyword", "number", "string", "operator", "comment"};
}

std::vector<std::string> modificatori_token() {
    std::vector<std::string> r;
    for (std::uint32_t t = 0; t < kTipiRiga; ++t) {
        std::string n(nome_riga(static_cast<TipoRiga>(t)));
        std::replace(n.begin(), n.end(), ' ', '_');
        r.push_back(std::move(n));
    }
    return r;
}

TokenSemantici colori(const Documento& d, bool treno, Codifica c) {
    Lettore lettore(treno);
    Form1 f;
    f.osservatore = &lettore;
    // The document is read alone, with an empty description as its partner. A Terminazione ends
    // the read early but keeps the tokens gathered so far.
    try {
        leggi_oltre(treno ? std::string(kLineaVuota) : d.cp1252(),
                    treno ? d.cp1252() : std::string(kTrenoVuoto), f);
    } catch (const Terminazione&) {
    }
    TokenSemantici r;
    std::size_t riga_prima = 0, colonna_prima = 0;
    const auto emetti = [&](std::size_t n, const Token& t) {
        const auto da = static_cast<std::uint32_t>(d.in_colonna_lsp(n, t.colonna, c));
        const auto a = static_cast<std::uint32_t>(d.in_colonna_lsp(n, t.colonna + t.lunghezza, c));
        if (a <= da) return;
        const auto delta_riga = static_cast<std::uint32_t>(n - riga_prima);
        const std::uint32_t delta_colonna =
            delta_riga == 0 ? da - static_cast<std::uint32_t>(colonna_prima) : da;
        r.dati.insert(r.dati.end(), {delta_riga, delta_colonna, a - da,
                                     static_cast<std::uint32_t>(t.colore), t.modificatori});
        riga_prima = n;
        colonna_prima = da;
    };
    const Righe& lette = lettore.righe();
    for (std::size_t n = 0; n < d.righe(); ++n) {
        const std::string_view riga = d.riga_cp1252(n);
        std::vector<Token> token;
        std::size_t dopo = 0;  // the end of the last token
        // The map yields tokens in column order. A token starting inside the previous one is
        // dropped so that none overlap, and each gap before a token becomes commentary.
        if (const auto l = lette.find(n); l != lette.end())
            for (const auto& [colonna, t] : l->second) {
                if (colonna < dopo) continue;
                commento(token, riga, dopo, colonna);
                token.push_back(t);
                dopo = colonna + t.lunghezza;
            }
        // The rest of the line after the last token is commentary too, as is a whole line the
        // reader never reached.
        commento(token, riga, dopo, riga.size());
        for (const Token& t : token) emetti(n, t);
    }
    return r;
}

}  // namespace brunavia::strumento::lsp
