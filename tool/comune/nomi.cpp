/*
 * Finds the scenario name and train number in the names of description files or of a folder's .sim
 * files, and checks the names given on the command line. nome_e_treno is the single parser: it
 * strips a fixed ending and splits what is left at its last underscore, so description files and
 * .sim files are read by one rule. file_sim feeds it a folder's entries; the folder helpers either
 * take a lone match or list several for the user to choose between.
 */
#include "tool/comune/nomi.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "io/cp1252.h"
#include "io/nomi_file.h"
#include "io/sistema.h"
#include "tool/comune/uscite.h"

namespace brunavia::strumento {
namespace {

// Strictly longer than the ending, so a file named just "_linea.txt" never yields an empty name.
bool termina_con(std::string_view testo, std::string_view coda) {
    return testo.size() > coda.size() && testo.substr(testo.size() - coda.size()) == coda;
}

// "NAME_N" + coda split at its last underscore, with N a train number.
std::optional<NomiScenario> nome_e_treno(std::string_view file, std::string_view coda) {
    if (!termina_con(file, coda)) return std::nullopt;
    const std::string_view radice = file.substr(0, file.size() - coda.size());
    // The last underscore splits, so "Val_di_Non_12" gives scenario "Val_di_Non" and train "12"; a
    // train part with a non-digit, as in "A_1b", makes the whole name unreadable.
    const auto trattino = radice.rfind('_');
    if (trattino == std::string_view::npos) return std::nullopt;
    NomiScenario n{std::string(radice.substr(0, trattino)),
                   std::string(radice.substr(trattino + 1))};
    if (!nome_scenario_valido(n.scenario) || !numero_treno_valido(n.treno)) return std::nullopt;
    return n;
}

}  // namespace

std::optional<NomiScenario> nomi_dalle_descrizioni(const std::filesystem::path& linea,
                                                   const std::filesystem::path& treno) {
    constexpr std::string_view kCodaLinea = "_linea.txt";
    const std::string file_linea = utf8_di(linea.filename());
    // Both files must carry the same scenario: "X_linea.txt" with "X_706-.txt" gives X and 706,
    // with "Y_706-.txt" nothing.
    if (!termina_con(file_linea, kCodaLinea)) return std::nullopt;
    const std::string scenario = file_linea.substr(0, file_linea.size() - kCodaLinea.size());
    const auto n = nome_e_treno(utf8_di(treno.filename()), "-.txt");
    if (!n || n->scenario != scenario) return std::nullopt;
    return n;
}

namespace {

// The "NAME_N.sim" files of a folder, sorted by file name; none for a folder that cannot be read.
std::vector<std::string> file_sim(const std::filesystem::path& cartella) {
    std::vector<std::string> trovati;
    std::error_code ec;
    // On failure the error-code constructor leaves the iterator at its end, so an unreadable
    // folder yields an empty list.
    for (const auto& voce : std::filesystem::directory_iterator(cartella, ec)) {
        const std::string nome = utf8_di(voce.path().filename());
        if (nome_e_treno(nome, ".sim")) trovati.push_back(nome);
    }
    // Sorted so that the listing and a lone choice do not depend on the order the folder returns
    // its entries.
    std::sort(trovati.begin(), trovati.end());
    return trovati;
}

}  // namespace

std::optional<NomiScenario> nomi_dalla_cartella(const std::filesystem::path& cartella) {
    const auto trovati = file_sim(cartella);
    if (trovati.size() != 1) return std::nullopt;  // none, or more than one: no single answer
    return nome_e_treno(trovati.front(), ".sim");
}

namespace {

std::string elenco_da_scegliere(const std::vector<std::string>& trovati) {
    std::string elenco;
    for (const auto& nome : trovati) elenco += (elenco.empty() ? "" : ", ") + nome;
    return "nella cartella ci sono " + elenco + "; sceglierne uno con --scenario e --train";
}

}  // namespace

std::string scenari_da_scegliere(const std::filesystem::path& cartella, const NomiScenario& usati) {
    const auto trovati = file_sim(cartella);
    const std::string proprio = usati.scenario + "_" + usati.treno + ".sim";
    if (trovati.empty() || std::find(trovati.begin(), trovati.end(), proprio) != trovati.end())
        return "";
    return elenco_da_scegliere(trovati);
}

std::string scelta_necessaria(const std::filesystem::path& cartella,
                              const std::optional<std::string>& scenario,
                              const std::optional<std::string>& treno) {
    // A name given on the command line counts as a choice even when only one of the two is given.
    if (scenario || treno) return "";
    const auto trovati = file_sim(cartella);
    return trovati.size() > 1 ? elenco_da_scegliere(trovati) : "";
}

NomiScenario nomi_da_usare(const std::optional<NomiScenario>& dai_file,
                           const std::optional<std::string>& scenario,
                           const std::optional<std::string>& treno) {
    // Each name is chosen on its own: with only --train 12 and files carrying X and 706, the
    // result is X and 12.
    NomiScenario nomi = dai_file.value_or(NomiScenario{});
    nomi.scenario = scenario.value_or(nomi.scenario);
    nomi.treno = treno.value_or(nomi.treno);
    return nomi;
}

bool nome_scenario_valido(std::string_view nome) {
    return motivo_nome_non_portabile(nome).empty() && convertibile_in_cp1252(nome);
}

bool numero_treno_valido(std::string_view numero) {
    // Only ASCII digits pass; there is no sign and no length limit, so a very long number is
    // accepted.
    return !numero.empty() &&
           std::all_of(numero.begin(), numero.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void richiedi_scelta(const std::filesystem::path& cartella, const NomiDati& nomi) {
    if (auto elenco = scelta_necessaria(cartella, nomi.scenario, nomi.treno); !elenco.empty())
        throw ErroreUso{std::move(elenco)};
}

}  // namespace brunavia::strumento
