#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "formato/maiuscole.h"
#include "formato/posa.h"

// The rows of the two descriptions: for each section, the row kinds in the order the readers
// test them, with the keyword the tool writes back, the roots a keyword field must hold to run
// the row, the letter-case rule of those roots, and the fields that follow the keyword. The
// readers recognise rows from here; check, the field documentation, dump and decompile name
// them from here.
namespace brunavia {

// The rows the two readers recognise, one per keyword test.
enum class TipoRiga : std::uint8_t {
    // line description, general section
    lunghezza,
    progressiva,
    sfondo,
    ripetizione,
    // line description, feature rows
    pendenza,
    curva,
    montagna,
    indicatori_v_max,
    cartello_indicatore,
    // train description
    massa_frenata,
    vetture,
    velocita,
    aderenza,
    orologio,
    sabbia,
    segnale,
    rallentamento,
    abbattimento,
    stazione,
};

// The header a description's reading starts after (any letter case).
inline constexpr std::string_view kIntestazioneGenerale = "[generale]";
// The header that ends a description as the shipped files and decompile write it.
inline constexpr std::string_view kIntestazioneFine = "[fine]";
// A field holding this is a separator: the reader takes the next field in its place.
inline constexpr std::string_view kSeparatore = "-";

// Whether the letter case of a row's roots matters.
enum class Maiuscole : std::uint8_t { ignorate, contano };

// How a field after the keyword is read: a number kept in 8 (unsigned), 16 or 32 bits, a text
// up to the next comma, or the rest of the line.
enum class FormaCampo : std::uint8_t { n8, n16, n32, testo, resto_della_riga };

// One field of a row: its short name, how it is read, and the range and step the compile
// holds it to where the format fixes them (otherwise the range of its width and step 1).
struct CampoFormato {
    std::string_view nome;
    FormaCampo forma = FormaCampo::n32;
    std::int64_t minimo = std::numeric_limits<std::int32_t>::min();
    std::int64_t massimo = std::numeric_limits<std::int32_t>::max();
    std::int32_t passo = 1;
};

// Whether a field is read as text (up to the next comma, or the rest of the line), not as a
// number.
constexpr bool testuale(const CampoFormato& c) {
    return c.forma == FormaCampo::testo || c.forma == FormaCampo::resto_della_riga;
}

// One row kind of a section.
struct RigaFormato {
    TipoRiga tipo;
    std::string_view parola;  // the keyword as the shipped files and decompile write it
    std::array<std::string_view, 2> radici;  // the field must hold each non-empty root
    Maiuscole maiuscole;
    std::string_view nome;          // the row's name in the tool's messages
    std::string_view intestazione;  // the header the shipped files put the row under
    std::span<const CampoFormato> campi;
    // The point a reference row or a scenery row names ("uno" 1, "due" 2, "tre" 3); 0 elsewhere.
    std::uint8_t numero = 0;
    // Line reader only: the row is read only while the plan is built (curves).
    bool solo_con_tracciato = false;
    // Other keywords an author may write for the row, offered as suggestions.
    std::array<std::string_view, 2> altre_parole{};
    // How many of the roots, from the first, name the row on their own: the tool warns of a
    // keyword that holds one of them where the row cannot be read.
    std::uint8_t radici_proprie = 1;
};

// Whether a keyword field runs the row: it holds every root, by the row's case rule.
inline bool riconosce(const RigaFormato& r, std::string_view campo) {
    for (const std::string_view radice : r.radici) {
        if (radice.empty()) continue;
        const bool c = r.maiuscole == Maiuscole::contano ? contiene(campo, radice)
                                                         : contiene_senza_maiuscole(campo, radice);
        if (!c) return false;
    }
    return true;
}

namespace formato_righe {

inline constexpr std::int64_t kMin16 = std::numeric_limits<std::int16_t>::min();
inline constexpr std::int64_t kMax16 = std::numeric_limits<std::int16_t>::max();

constexpr CampoFormato n32(std::string_view nome) {
    return {nome, FormaCampo::n32};
}
constexpr CampoFormato n16(std::string_view nome) {
    return {nome, FormaCampo::n16, kMin16, kMax16};
}
constexpr CampoFormato n8(std::string_view nome) {
    return {nome, FormaCampo::n8, 0, 255};
}
constexpr CampoFormato passo(std::string_view nome, std::int32_t p) {
    return {nome, FormaCampo::n32, std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max(), p};
}

// ---- line description, general section ----
inline constexpr std::array<CampoFormato, 1> kLunghezza = {
    {{"lung", FormaCampo::n32, 0, kLunghezzaMassima}}};
inline constexpr std::array<CampoFormato, 3> kProgressiva = {
    {passo("pos", kMetriCella), passo("km", kMetriCella), n32("verso")}};
inline constexpr std::array<CampoFormato, 1> kSfondo = {{n32("valore")}};
inline constexpr std::array<CampoFormato, 2> kRipetizione = {
    {passo("da", kMetriCella), passo("a", kMetriCella)}};

// ---- line description, feature rows ----
inline constexpr std::array<CampoFormato, 2> kPendenza = {
    {n32("pos"), {"pend", FormaCampo::n32, -kGradoLivello, 255 - kGradoLivello}}};
inline constexpr std::array<CampoFormato, 2> kCurva = {{n32("inizio"), n32("lung")}};
inline constexpr std::array<CampoFormato, 3> kMontagna = {
    {n32("inizio"), n32("fine"), n32("tipo")}};
inline constexpr std::array<CampoFormato, 9> kIndicatoriVMax = {
    {n32("pos"), n32("vas"), n32("vbs"), n32("vcs"), n16("strs"), n32("vad"), n32("vbd"),
     n32("vcd"), n16("strd")}};
inline constexpr std::array<CampoFormato, 2> kCartelloIndicatore = {
    {n32("pos"), {"testo", FormaCampo::resto_della_riga}}};

// ---- train description ----
inline constexpr std::array<CampoFormato, 1> kMassaFrenata = {{n32("perc")}};
inline constexpr std::array<CampoFormato, 1> kVetture = {{n32("vetture")}};
inline constexpr std::array<CampoFormato, 2> kVelocita = {
    {n32("pos"), {"vel", FormaCampo::n32, 0, 1275, 1}}};
inline constexpr std::array<CampoFormato, 2> kAderenza = {{n32("pos"), n32("ader")}};
inline constexpr std::array<CampoFormato, 3> kOrologio = {{n16("ore"), n16("min"), n16("sec")}};
inline constexpr std::array<CampoFormato, 1> kSabbia = {{n16("sabbia")}};
inline constexpr std::array<CampoFormato, 11> kSegnale = {
    {n32("pos"), n32("sx"), n32("s1"), n32("s2"), n32("s3"), n32("rapp"), n32("dx"), n32("d1"),
     n32("d2"), n32("d3"), n32("tempo")}};
inline constexpr std::array<CampoFormato, 6> kRallentamento = {
    {n32("x"), n32("v"), n32("l"), n32("f_tt"), n32("f_ta"), n32("d_v")}};
inline constexpr std::array<CampoFormato, 2> kAbbattimento = {{n32("pos"), n32("valore")}};
inline constexpr std::array<CampoFormato, 17> kStazione = {{passo("pos", kMetriCella),
                                                            n8("tipo"),
                                                            passo("zona", 2 * kMetriCella),
                                                            n8("flag1"),
                                                            n8("flag2"),
                                                            n8("est"),
                                                            n16("num1"),
                                                            n16("num2"),
                                                            n8("flag3"),
                                                            n16("num3"),
                                                            n16("num4"),
                                                            n16("num5"),
                                                            n8("sosta"),
                                                            n32("ore"),
                                                            n32("min"),
                                                            n32("sec"),
                                                            {"nome", FormaCampo::testo}}};

}  // namespace formato_righe

// The general section of the line description, in the order its tests are applied. The
// reference points are tested as "tre", "due", "uno"; the scenery values as "uno", "due",
// "tre".
inline constexpr std::array<RigaFormato, 8> kRigheGenerale = {{
    {TipoRiga::lunghezza,
     "lunghezza percorso",
     {"lunghezza", "percorso"},
     Maiuscole::ignorate,
     "lunghezza percorso",
     "[generale]",
     formato_righe::kLunghezza},
    {TipoRiga::progressiva,
     "progressiva chilometrica tre",
     {"progressiva", "tre"},
     Maiuscole::contano,
     "progressiva chilometrica",
     "[generale]",
     formato_righe::kProgressiva,
     3},
    {TipoRiga::progressiva,
     "progressiva chilometrica due",
     {"progressiva", "due"},
     Maiuscole::contano,
     "progressiva chilometrica",
     "[generale]",
     formato_righe::kProgressiva,
     2},
    {TipoRiga::progressiva,
     "progressiva chilometrica uno",
     {"progressiva", "uno"},
     Maiuscole::contano,
     "progressiva chilometrica",
     "[generale]",
     formato_righe::kProgressiva,
     1},
    {TipoRiga::sfondo,
     "sfondo uno",
     {"sfondo", "uno"},
     Maiuscole::contano,
     "sfondo",
     "[generale]",
     formato_righe::kSfondo,
     1},
    {TipoRiga::sfondo,
     "sfondo due",
     {"sfondo", "due"},
     Maiuscole::contano,
     "sfondo",
     "[generale]",
     formato_righe::kSfondo,
     2},
    {TipoRiga::sfondo,
     "sfondo tre",
     {"sfondo", "tre"},
     Maiuscole::contano,
     "sfondo",
     "[generale]",
     formato_righe::kSfondo,
     3},
    {TipoRiga::ripetizione,
     "ripetizione segnali 4 codici",
     {"ripetizione", "segnali"},
     Maiuscole::contano,
     "ripetizione segnali",
     "[generale]",
     formato_righe::kRipetizione,
     0,
     false,
     {"ripetizione segnali 9 codici", {}}},
}};

// The feature rows of the line description, in the order their tests are applied.
inline constexpr std::array<RigaFormato, 5> kRigheCaratteristiche = {{
    {TipoRiga::pendenza,
     "pendenza",
     {"pendenza", {}},
     Maiuscole::ignorate,
     "pendenza",
     "[pendenze]",
     formato_righe::kPendenza},
    {TipoRiga::curva,
     "curvad4",
     {"curva", {}},
     Maiuscole::ignorate,
     "curva",
     "[curve]",
     formato_righe::kCurva,
     0,
     true,
     {"curvas4", "curva"}},
    {TipoRiga::montagna,
     "montagna",
     {"montagna", {}},
     Maiuscole::ignorate,
     "montagna",
     "[montagne]",
     formato_righe::kMontagna},
    {TipoRiga::indicatori_v_max,
     "indicatori_vmax",
     {"indicatori_v", {}},
     Maiuscole::ignorate,
     "indicatori_vmax",
     "[cartelli]",
     formato_righe::kIndicatoriVMax},
    {TipoRiga::cartello_indicatore,
     "cartello_indicatore",
     {"indicat", "cartello"},
     Maiuscole::ignorate,
     "cartello_indicatore",
     "[indicazioni]",
     formato_righe::kCartelloIndicatore,
     0,
     false,
     {},
     2},
}};

// The rows of the train description, in the order their tests are applied.
inline constexpr std::array<RigaFormato, 10> kRigheTreno = {{
    {TipoRiga::massa_frenata,
     "percentuale massa frenata",
     {"frenata", "massa"},
     Maiuscole::ignorate,
     "massa frenata",
     "[generale]",
     formato_righe::kMassaFrenata},
    {TipoRiga::vetture,
     "numero vetture",
     {"vetture", {}},
     Maiuscole::ignorate,
     "vetture",
     "[generale]",
     formato_righe::kVetture},
    {TipoRiga::velocita,
     "velocita",
     {"velocit", {}},
     Maiuscole::ignorate,
     "velocita",
     "[vel_limite]",
     formato_righe::kVelocita},
    {TipoRiga::aderenza,
     "aderenza",
     {"aderenza", {}},
     Maiuscole::ignorate,
     "aderenza",
     "[aderenze]",
     formato_righe::kAderenza},
    {TipoRiga::orologio,
     "orologio",
     {"orologio", {}},
     Maiuscole::ignorate,
     "orologio",
     "[generale]",
     formato_righe::kOrologio},
    {TipoRiga::sabbia,
     "sabbia",
     {"sabbia", {}},
     Maiuscole::ignorate,
     "sabbia",
     "[generale]",
     formato_righe::kSabbia},
    {TipoRiga::segnale,
     "segnale",
     {"segnale", {}},
     Maiuscole::ignorate,
     "segnale",
     "[segnali]",
     formato_righe::kSegnale},
    {TipoRiga::rallentamento,
     "rallentamento",
     {"rallentamento", {}},
     Maiuscole::ignorate,
     "rallentamento",
     "[rallentamenti]",
     formato_righe::kRallentamento},
    {TipoRiga::abbattimento,
     "abbattimento",
     {"abbattimento", {}},
     Maiuscole::ignorate,
     "abbattimento",
     "[rallentamenti]",
     formato_righe::kAbbattimento},
    {TipoRiga::stazione,
     "stazione",
     {"stazione", {}},
     Maiuscole::ignorate,
     "stazione",
     "[stazioni]",
     formato_righe::kStazione},
}};

// The sections of the two descriptions.
enum class Sezione : std::uint8_t { generale, caratteristiche, treno };

struct SezioneFormato {
    Sezione sezione;
    bool treno;
    std::span<const RigaFormato> righe;
    // How many fields in a row holding a separator the reader skips before a keyword.
    int separatori;
    // Whether the end of the file is tested after each field skipped as a separator; in the
    // line's general section it is not, and the last field read is examined as a keyword.
    bool fine_tra_separatori;
};

inline constexpr std::array<SezioneFormato, 3> kSezioni = {{
    {Sezione::generale, false, kRigheGenerale, 10, false},
    {Sezione::caratteristiche, false, kRigheCaratteristiche, 2, true},
    {Sezione::treno, true, kRigheTreno, 2, true},
}};

constexpr const SezioneFormato& sezione_formato(Sezione s) {
    return kSezioni[static_cast<std::size_t>(s)];
}
constexpr std::span<const RigaFormato> righe_di(Sezione s) {
    return sezione_formato(s).righe;
}

// The first entry of a row kind (a kind named by "uno", "due", "tre" has three).
constexpr const RigaFormato& riga_formato(TipoRiga tipo) {
    for (const SezioneFormato& s : kSezioni) {
        for (const RigaFormato& r : s.righe) {
            if (r.tipo == tipo) return r;
        }
    }
    return kRigheGenerale[0];  // every kind has an entry; a test holds it
}
// The entry of a reference or scenery row that names point `numero`.
constexpr const RigaFormato& riga_formato(TipoRiga tipo, std::uint8_t numero) {
    for (const RigaFormato& r : kRigheGenerale) {
        if (r.tipo == tipo && r.numero == numero) return r;
    }
    return riga_formato(tipo);
}
constexpr std::string_view parola_di(TipoRiga tipo) {
    return riga_formato(tipo).parola;
}

// The cab-signal repetition: the code counts its keyword may name, in the order they are
// tried, and the keyword that names one.
struct CodiceRipetizione {
    std::string_view cifra;
    std::int32_t codici;
};
inline constexpr std::array<CodiceRipetizione, 2> kCodiciRipetizione = {{{"4", 4}, {"9", 9}}};
inline std::string parola_ripetizione(std::int32_t codici) {
    return "ripetizione segnali " + std::to_string(codici) + " codici";
}

// A curve's keyword: its root, the side letter ("s" left, anything else right) and the class
// digit.
inline constexpr std::string_view kLatoSinistro = "s";
inline constexpr char kLatoDestro = 'd';
inline std::string parola_curva(char lato, int classe) {
    return std::string(riga_formato(TipoRiga::curva).radici[0]) + lato + std::to_string(classe);
}

}  // namespace brunavia
