#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compiler/lettore_linea.h"
#include "compiler/lettore_treno.h"
#include "compiler/osservatore.h"
#include "formato/righe.h"
#include "tool/formato/campi.h"

namespace brunavia {
namespace {

namespace fs = std::filesystem;

// Records the row kinds a reader recognises.
class RigheViste : public OsservatoreLettura {
public:
    std::vector<TipoRiga> tipi;

    void campo(bool, PosizioneCampo, std::string_view) override {}
    void inizio_file(bool) override {}
    void generale(PosizioneCampo, std::string_view) override {}
    void separatore(PosizioneCampo, std::string_view) override {}
    void parola(PosizioneCampo, std::string_view) override {}
    void non_esaminato(PosizioneCampo, std::string_view) override {}
    void riga(TipoRiga tipo) override { tipi.push_back(tipo); }
    void valore(const ValoreLetto&) override {}
    void cella_scritta(std::int64_t, std::uint8_t) override {}
    void marcatore(const MarcatoreFinitura&) override {}
    void cella_occupata(std::int64_t) override {}
    bool legge_oltre() const override { return true; }
};

// A row with `parola` as keyword and a plain value in each field of the kind.
std::string riga_con(std::string_view parola, const RigaFormato& r) {
    std::string testo(parola);
    for (const CampoFormato& c : r.campi) {
        testo += testuale(c) ? ", PROVA" : ", 0";
    }
    return testo + "\r\n";
}

std::string maiuscolo(std::string_view testo) {
    std::string r(testo);
    for (char& c : r) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return r;
}

// The keywords of an entry: the one written back and the other writings.
std::vector<std::string_view> parole_di(const RigaFormato& r) {
    std::vector<std::string_view> p{r.parola};
    for (const std::string_view a : r.altre_parole) {
        if (!a.empty()) p.push_back(a);
    }
    return p;
}

const std::string kLunghezza = std::string(parola_di(TipoRiga::lunghezza)) + ", 20000\r\n";

// The row kinds the line reader recognises in a whole description.
std::vector<TipoRiga> tipi_della_linea(const std::string& testo) {
    RigheViste viste;
    Form1 f;
    f.flag_linea = 1;
    f.osservatore = &viste;
    StatoLinea stato;
    leggi_descrizione_linea(f, testo, stato);
    return viste.tipi;
}

std::vector<TipoRiga> tipi_del_treno(const std::string& testo) {
    RigheViste viste;
    Form1 f;
    f.celle.assign(celle_di_linea(20000), cella{});
    f.osservatore = &viste;
    leggi_descrizione_treno(f, testo, 80);
    return viste.tipi;
}

const std::string kGenerale = std::string(kIntestazioneGenerale) + "\r\n";
const std::string kFine = std::string(kIntestazioneFine) + "\r\n";

std::vector<TipoRiga> letti_dalla_linea(const std::string& generale,
                                        const std::string& caratteristiche) {
    return tipi_della_linea(kGenerale + generale + "[pendenze]\r\n" + caratteristiche + kFine);
}

std::vector<TipoRiga> letti_dal_treno(const std::string& righe) {
    return tipi_del_treno(kGenerale + righe + kFine);
}

// Every keyword of the table, and each other writing of it, runs its own row kind once in
// its reader and no other.
TEST(FormatoRighe, OgniParolaELettaDalSuoLettoreComeIlSuoTipo) {
    for (const RigaFormato& r : kRigheGenerale) {
        for (const std::string_view p : parole_di(r)) {
            const auto tipi = r.tipo == TipoRiga::lunghezza
                                  ? letti_dalla_linea(riga_con(p, r), "")
                                  : letti_dalla_linea(kLunghezza + riga_con(p, r), "");
            std::vector<TipoRiga> attesi{TipoRiga::lunghezza};
            if (r.tipo != TipoRiga::lunghezza) attesi.push_back(r.tipo);
            EXPECT_EQ(tipi, attesi) << p;
        }
    }
    for (const RigaFormato& r : kRigheCaratteristiche) {
        for (const std::string_view p : parole_di(r)) {
            EXPECT_EQ(letti_dalla_linea(kLunghezza, riga_con(p, r)),
                      (std::vector<TipoRiga>{TipoRiga::lunghezza, r.tipo}))
                << p;
        }
    }
    for (const RigaFormato& r : kRigheTreno) {
        for (const std::string_view p : parole_di(r)) {
            EXPECT_EQ(letti_dal_treno(riga_con(p, r)), std::vector<TipoRiga>{r.tipo}) << p;
        }
    }
}

// The letter-case rule of each entry is the reader's: a keyword in capitals runs the row only
// where case is ignored.
TEST(FormatoRighe, LeMaiuscoleContanoSoloDoveLaTabellaLoDice) {
    for (const RigaFormato& r : kRigheGenerale) {
        if (r.tipo == TipoRiga::lunghezza) continue;
        const auto tipi = letti_dalla_linea(kLunghezza + riga_con(maiuscolo(r.parola), r), "");
        EXPECT_EQ(tipi.size() == 2, r.maiuscole == Maiuscole::ignorate) << r.parola;
    }
    for (const RigaFormato& r : kRigheTreno) {
        EXPECT_EQ(letti_dal_treno(riga_con(maiuscolo(r.parola), r)), std::vector<TipoRiga>{r.tipo})
            << r.parola;
    }
}

// A curve is read only while the plan is built.
TEST(FormatoRighe, LaCurvaSenzaTracciatoNonELetta) {
    const RigaFormato& curva = riga_formato(TipoRiga::curva);
    ASSERT_TRUE(curva.solo_con_tracciato);
    RigheViste viste;
    Form1 f;
    f.flag_linea = 0;
    f.osservatore = &viste;
    StatoLinea stato;
    leggi_descrizione_linea(f,
                            std::string(kIntestazioneGenerale) + "\r\n" + kLunghezza +
                                "[curve]\r\n" + riga_con(curva.parola, curva) + "[fine]\r\n",
                            stato);
    EXPECT_EQ(viste.tipi, std::vector<TipoRiga>{TipoRiga::lunghezza});
}

// A keyword taken in place of separators at the end of the file: the line's general section
// examines it, the feature sections and the train description leave it unexamined, as they
// leave any last field.
TEST(FormatoRighe, SeparatoriAllaFineDelFileSecondoLaSezione) {
    const std::string trattini = "------\r\n";
    ASSERT_FALSE(sezione_formato(Sezione::generale).fine_tra_separatori);
    const std::string sfondo(riga_formato(TipoRiga::sfondo).parola);
    EXPECT_EQ(tipi_della_linea(kGenerale + kLunghezza + trattini + sfondo),
              (std::vector<TipoRiga>{TipoRiga::lunghezza, TipoRiga::sfondo}));

    ASSERT_TRUE(sezione_formato(Sezione::caratteristiche).fine_tra_separatori);
    const std::string pendenza(parola_di(TipoRiga::pendenza));
    EXPECT_EQ(tipi_della_linea(kGenerale + kLunghezza + "[pendenze]\r\n" + trattini + pendenza),
              std::vector<TipoRiga>{TipoRiga::lunghezza});

    ASSERT_TRUE(sezione_formato(Sezione::treno).fine_tra_separatori);
    EXPECT_TRUE(
        tipi_del_treno(kGenerale + trattini + std::string(parola_di(TipoRiga::sabbia))).empty());
}

// Every row kind has an entry and a documentation that explains as many fields as the table
// reads (the names come from the table), with each root of the kind named in what the keyword
// must hold.
TEST(FormatoRighe, LaDocumentazioneDeiCampiSegueLaTabella) {
    for (const strumento::FormaRiga& forma : strumento::forme_righe()) {
        const RigaFormato& r = riga_formato(forma.tipo);
        EXPECT_EQ(r.tipo, forma.tipo);
        EXPECT_EQ(forma.campi.size(), r.campi.size()) << r.parola;
        for (const SezioneFormato& s : kSezioni) {
            for (const RigaFormato& voce : s.righe) {
                if (voce.tipo != forma.tipo) continue;
                for (const std::string_view radice : voce.radici) {
                    if (radice.empty()) continue;
                    EXPECT_NE(forma.riconoscimento.find("`" + std::string(radice) + "`"),
                              std::string_view::npos)
                        << forma.riconoscimento << " " << radice;
                }
            }
        }
    }
    for (auto t = TipoRiga::lunghezza; t <= TipoRiga::stazione;
         t = static_cast<TipoRiga>(static_cast<int>(t) + 1)) {
        EXPECT_EQ(riga_formato(t).tipo, t) << static_cast<int>(t);
        EXPECT_EQ(strumento::forma_di(t).tipo, t) << static_cast<int>(t);
    }
}

// ---- no keyword outside the format's table ----

// The literals that are keywords: each keyword written back, each other writing, each root and
// the header the readings start after. The words naming a reference or scenery point ("uno",
// "due", "tre") are also ordinary number words of the messages, and stay out.
std::set<std::string> parole_riservate() {
    std::set<std::string> r{std::string(kIntestazioneGenerale)};
    for (const SezioneFormato& s : kSezioni) {
        for (const RigaFormato& voce : s.righe) {
            for (const std::string_view p : parole_di(voce)) r.emplace(p);
            r.emplace(voce.radici[0]);
            if (voce.numero == 0 && !voce.radici[1].empty()) r.emplace(voce.radici[1]);
        }
    }
    return r;
}

// Names that happen to equal a keyword: the cell types and table-row roles of dump, the
// language server's drawing, and the plot's legend, which name what the compiled files hold and
// stay the same if a keyword changes; and two field names of the field documentation, held to the
// table's by the test above.
const std::set<std::pair<std::string, std::string>> kNomiDiUscita = {
    {"tool/formato/campi.cpp", "vetture"},
    {"tool/formato/campi.cpp", "sabbia"},
    {"tool/compilati/scenario.cpp", "percorso"},
    {"tool/compilati/scenario.cpp", "segnale"},
    {"tool/compilati/scenario.cpp", "stazione"},
    {"tool/compilati/scenario.cpp", "cartello_indicatore"},
    {"tool/lsp/disegno_coppia.cpp", "segnale"},
    {"tool/lsp/disegno_coppia.cpp", "cartello"},
    {"tool/lsp/disegno_coppia.cpp", "rallentamento"},
    {"tool/lsp/disegno_coppia.cpp", "stazione"},
    {"tool/plot/legenda.cpp", "aderenza"},
    {"tool/plot/legenda.cpp", "segnale"},
    {"tool/plot/legenda.cpp", "rallentamento"},
};

// The string literals of one line of code, comments left out.
std::vector<std::string> letterali(const std::string& riga) {
    std::vector<std::string> r;
    for (std::size_t i = 0; i < riga.size(); ++i) {
        if (riga.compare(i, 2, "//") == 0) break;
        if (riga[i] == '\'') {
            i += riga.compare(i, 2, "'\\") == 0 ? std::size_t{3}
                                                : std::size_t{2};  // a character literal
            continue;
        }
        if (riga[i] != '"') continue;
        std::string s;
        for (++i; i < riga.size() && riga[i] != '"'; ++i) {
            if (riga[i] == '\\' && i + 1 < riga.size()) ++i;
            s += riga[i];
        }
        r.push_back(std::move(s));
    }
    return r;
}

TEST(FormatoRighe, NessunaParolaChiaveFuoriDallaTabella) {
    const fs::path radice = fs::path(BRUNAVIA_README).parent_path();
    const std::set<std::string> riservate = parole_riservate();
    std::size_t sorgenti = 0;
    for (const char* cartella : {"app", "compiler", "io", "writers", "tool"}) {
        for (const auto& voce : fs::recursive_directory_iterator(radice / cartella)) {
            const auto estensione = voce.path().extension();
            if (estensione != ".h" && estensione != ".cpp") continue;
            ++sorgenti;
            const std::string nome = fs::relative(voce.path(), radice).generic_string();
            std::ifstream in(voce.path());
            int n = 0;
            for (std::string riga; std::getline(in, riga);) {
                ++n;
                for (const std::string& l : letterali(riga)) {
                    if (!riservate.contains(l) || kNomiDiUscita.contains({nome, l})) continue;
                    ADD_FAILURE() << nome << ":" << n << " names the keyword \"" << l << "\"";
                }
            }
        }
    }
    EXPECT_GT(sorgenti, 0u) << radice;
}

}  // namespace
}  // namespace brunavia
