/*
 * Turns decoded compiled files into readable facts: names for cell type codes and table row roles,
 * the list of stations, the readings of speed codes on max-speed indicators, and the mismatches
 * between the table, the cell count, the plan and the expected names. ruolo_riga sorts each table
 * row by its index and then by its content, and stazioni builds on it. leggi_codice_velocita feeds
 * both indicatore_v_max and testo_codice_velocita. Table text is converted from Windows-1252 to
 * UTF-8 before it is shown or compared.
 */
#include "tool/compilati/scenario.h"

#include "compiler/lettore_linea.h"
#include "io/cp1252.h"
#include "tool/comune/testo.h"

namespace brunavia::strumento {
namespace {

struct NomeTipo {
    std::uint8_t tipo;
    std::string_view nome;
};
// nome_tipo_cella scans this table linearly; a code not listed here still gets a name, built from
// its number.
constexpr NomeTipo kNomiTipo[] = {
    {tipo::libera, "libera"},
    {tipo::segnale, "segnale"},
    {tipo::fine_rallentamento, "fine_rallentamento"},
    {tipo::inizio_rallentamento, "inizio_rallentamento"},
    {tipo::avviso_rallentamento, "avviso_rallentamento"},
    {tipo::prima_dell_avviso, "prima_dell_avviso"},
    {tipo::indicatore_v_max, "indicatore_v_max"},
    {tipo::fine_stazione, "fine_stazione"},
    {tipo::libera_montagna, "libera_montagna"},
    {tipo::marcatore, "marcatore"},
    {tipo::abbattimento_nullo, "abbattimento_nullo"},
    {tipo::cartello_indicatore, "cartello_indicatore"},
};

// nome_ruolo indexes this array by the numeric Ruolo value, so its order has to follow that enum's
// order.
constexpr std::string_view kNomiRuolo[] = {
    "riservata", "stazione", "cartello indicatore", "vuota", "punto chilometrico", "percorso",
    "scenario",  "treno",
};

// Readings of a speed code: any left speed with a right one below 100 km/h (20 fifths); with
// both speeds multiples of 5, a right one below 500 km/h (100 fifths).
constexpr std::int32_t kQuintiSempre = 20;
constexpr std::int32_t kQuintiMultipliDi5 = 100;

// The categories in the order of a cell's dato0, dato1 and dato2.
constexpr const char* kNomiCategorie[3] = {"a", "b", "c"};

// A row with every numeric member at zero is no station; only its text then tells an empty row
// from a sign's.
bool numeri_a_zero(const voce& v) {
    return v.segno == 0 && v.valore1 == 0 && v.valore2 == 0 && v.valore3 == 0 && v.segno2 == 0 &&
           v.numero1 == 0 && v.numero2 == 0 && v.numero3 == 0 && v.numero4 == 0 && v.numero5 == 0 &&
           v.opzione1 == 0 && v.opzione2 == 0 && v.opzione3 == 0 && v.opzione4 == 0 &&
           v.codice == 0;
}

}  // namespace

std::string nome_tipo_cella(std::uint8_t t) {
    for (const auto& [codice, nome] : kNomiTipo) {
        if (codice == t) return std::string(nome);
    }
    // For example, a code of 42 that is not listed gives "tipo_42".
    return "tipo_" + std::to_string(t);
}

// The rows with a fixed meaning are told by index alone; every other row is judged by what it
// holds.
Ruolo ruolo_riga(const Tabella& t, std::size_t r) {
    switch (r) {
        case 0:
            return Ruolo::riservata;
        case riga_tabella::progressiva_1:
        case riga_tabella::progressiva_2:
        case riga_tabella::progressiva_3:
            return Ruolo::punto_chilometrico;
        case riga_tabella::percorso:
            return Ruolo::percorso;
        case riga_tabella::scenario:
            return Ruolo::scenario;
        case riga_tabella::treno:
            return Ruolo::treno;
        default:
            break;
    }
    const voce& v = t[r];
    if (!numeri_a_zero(v)) return Ruolo::stazione;
    return v.testo.empty() ? Ruolo::vuota : Ruolo::cartello_indicatore;
}

std::string_view nome_ruolo(Ruolo r) {
    return kNomiRuolo[static_cast<std::size_t>(r)];
}

std::vector<Stazione> stazioni(const Tabella& t) {
    std::vector<Stazione> elenco;
    // Rows from 1 through prima_indicazione inclusive; row 0 is reserved and is never a station.
    for (std::size_t r = 1; r <= riga_tabella::prima_indicazione; ++r) {
        if (ruolo_riga(t, r) != Ruolo::stazione) continue;
        const voce& v = t[r];
        elenco.push_back(
            {r, v.valore3, v.valore1, v.valore2, v.segno, orario_stazione(v), da_cp1252(v.testo)});
    }
    return elenco;
}

std::string orario_stazione(const voce& v) {
    // A stop with neither opzione2 nor codice set is a transit; otherwise the time comes from
    // codice.
    return v.opzione2 == 0 && v.codice == 0 ? "transito" : orario(v.codice);
}

CodiceVelocita leggi_codice_velocita(std::int16_t grezzo) {
    CodiceVelocita c{grezzo, {}};
    // From the highest left speed down, each step moves 20 fifths (100 km/h) to the right.
    for (std::int32_t sinistra = grezzo / 20; sinistra >= 0 && grezzo >= 0; --sinistra) {
        const std::int32_t quinti = grezzo - sinistra * 20;  // right speed / 5
        // Each lower left speed only adds 20 fifths, so no later step can fall below the limit
        // again.
        if (quinti >= kQuintiMultipliDi5) break;
        if (quinti < kQuintiSempre || sinistra % 5 == 0)
            c.letture.push_back({sinistra, quinti * 5});
    }
    return c;
}

// Output is "L|R" when unica() holds, "illeggibile" with the raw value when nothing reads, and
// otherwise every reading joined by " o ".
std::string testo_codice_velocita(const CodiceVelocita& c) {
    const auto coppia = [](const VelocitaCartello& v) {
        return std::to_string(v.sinistra) + "|" + std::to_string(v.destra);
    };
    if (c.unica()) return coppia(c.letture.front());
    if (c.letture.empty()) return "illeggibile, grezzo " + std::to_string(c.grezzo);
    std::string s = "ambiguo, grezzo " + std::to_string(c.grezzo) + ": ";
    for (std::size_t i = 0; i < c.letture.size(); ++i) {
        s += (i == 0 ? "" : " o ") + coppia(c.letture[i]);
    }
    return s;
}

IndicatoreVMax indicatore_v_max(const cella& c) {
    IndicatoreVMax i;
    const std::int16_t codici[3] = {c.dato0, c.dato1, c.dato2};
    for (std::size_t k = 0; k < 3; ++k) i.categorie[k] = leggi_codice_velocita(codici[k]);
    // dato3 packs the stripe counts: its tens digit gives the left side and its units digit the
    // right, so 23 gives 2 and 3.
    i.strisce_sinistra = c.dato3 / 10;
    i.strisce_destra = c.dato3 % 10;
    return i;
}

std::string testo_indicatore_v_max(const IndicatoreVMax& i) {
    std::string s;
    for (std::size_t k = 0; k < 3; ++k) {
        s += std::string(k == 0 ? "" : ", ") + kNomiCategorie[k] + " " +
             testo_codice_velocita(i.categorie[k]);
    }
    return s;
}

// Returns one Italian reason per mismatch, so an empty vector means the files agree. The names are
// compared as UTF-8 after conversion from the table's Windows-1252.
std::vector<std::string> file_discordanti(const Tabella& t, std::size_t celle,
                                          const Tracciato* piano, std::string_view scenario,
                                          std::string_view treno) {
    std::vector<std::string> motivi;
    const auto nome = [&](std::size_t riga, std::string_view atteso, std::string_view cosa,
                          std::string_view opzione) {
        // The names are UTF-8, as everywhere in the tool; only the table holds Windows-1252.
        const std::string nella_tabella = da_cp1252(t[riga].testo);
        if (nella_tabella == atteso) return;
        motivi.push_back("riga " + std::to_string(riga) + " della tabella: " + std::string(cosa) +
                         " è \"" + nella_tabella + "\", non \"" + std::string(atteso) + "\" (" +
                         std::string(opzione) + ")");
    };
    nome(riga_tabella::scenario, scenario, "il nome dello scenario", "--scenario");
    nome(riga_tabella::treno, treno, "il numero del treno", "--train");
    const std::int64_t lunghezza = t[riga_tabella::percorso].valore2;
    // With a negative length neither the cell count nor the point count can be derived, so the
    // checks stop here.
    if (lunghezza < 0) {
        motivi.push_back("la tabella (riga 84) ha una lunghezza della linea negativa, " +
                         std::to_string(lunghezza) + " m");
        return motivi;
    }
    const std::string linea =
        "la tabella (riga 84) è di una linea di " + std::to_string(lunghezza) + " m";
    if (celle != celle_di_linea(lunghezza)) {
        motivi.push_back("le celle sono " + std::to_string(celle) + ", ma " + linea +
                         ", che ne ha " + std::to_string(celle_di_linea(lunghezza)));
    }
    // One plan point for each metre from 0 through the length plus the margin, both ends included.
    const auto punti = static_cast<std::size_t>(lunghezza + kMargineMetri) + 1;
    // A null plan skips this check, so the table and cells can be compared without the _linea.dat
    // file.
    if (piano != nullptr && piano->tipo.size() != punti) {
        motivi.push_back("il piano ha " + std::to_string(piano->tipo.size()) + " punti, ma " +
                         linea + ", che ne ha " + std::to_string(punti));
    }
    return motivi;
}

}  // namespace brunavia::strumento
