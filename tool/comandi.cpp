#include "tool/comandi.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "app/versione.h"
#include "io/cp1252.h"
#include "io/flussi_standard.h"
#include "io/nomi_file.h"
#include "io/sistema.h"
#include "tool/check/aiuto.h"
#include "tool/check/verifica.h"
#include "tool/compile/aiuto.h"
#include "tool/compile/compilazione.h"
#include "tool/comune/messaggi_file.h"
#include "tool/comune/nomi.h"
#include "tool/decompile/aiuto.h"
#include "tool/decompile/decompila.h"
#include "tool/dump/aiuto.h"
#include "tool/dump/comando.h"
#include "tool/lsp/aiuto.h"
#include "tool/lsp/server.h"
#include "tool/plot/aiuto.h"
#include "tool/plot/comando.h"
#include "tool/plot/disegno.h"

namespace brunavia::strumento {
namespace {

// What a command does once its command line has been read; returns the exit status.
using Azione = std::function<int(std::ostream& uscita, std::ostream& errori)>;

// A check of an option's value for CLI11: an empty text when the value is fine, otherwise
// why not (CLI11 puts the option's name in front).
CLI::Validator controllo(std::string (*motivo)(const std::string& valore)) {
    return CLI::Validator([motivo](std::string& valore) { return motivo(valore); }, "");
}

std::optional<std::int64_t> intero(const std::string& testo) {
    std::int64_t v = 0;
    const auto [fine, ec] = std::from_chars(testo.data(), testo.data() + testo.size(), v);
    if (ec != std::errc{} || fine != testo.data() + testo.size()) return std::nullopt;
    return v;
}

std::string motivo_nome_scenario(const std::string& nome) {
    if (!convertibile_in_cp1252(nome)) {
        return "il nome dello scenario \"" + nome +
               "\" ha un carattere che Windows-1252 non ha: il simulatore non lo leggerebbe";
    }
    const std::string motivo = motivo_nome_non_portabile(nome);
    return motivo.empty() ? "" : "il nome dello scenario \"" + nome + "\" " + motivo;
}

// Windows' C run-time reads \" inside quotes as a quote character and goes on with the same
// argument: "..\nuovo 3\" arrives as ..\nuovo 3", and "..\nuovo 3\" -o x as ..\nuovo 3" -o x.
// A path never holds a quote on Windows, so one is taken for that and the fix is shown.
std::string motivo_virgolette(const std::string& percorso) {
    const auto virgolette = percorso.find('"');
    if (virgolette == std::string::npos) return "";
    std::string inteso = percorso.substr(0, virgolette);
    while (inteso.ends_with('\\')) inteso.pop_back();
    const std::string resto = percorso.substr(virgolette + 1);
    const std::string spiegazione =
        "in una riga di comando di Windows \\\" è una virgoletta dentro il percorso, non la sua "
        "fine";
    std::string motivo = "il percorso " + percorso;
    if (resto.empty()) {
        motivo += " finisce con una virgoletta: " + spiegazione;
    } else {
        motivo += " contiene una virgoletta: " + spiegazione + ", e così anche \"" + resto +
                  "\" è stato letto come parte del percorso";
    }
    return motivo + "; scrivere \"" + inteso + "\", senza la barra rovesciata finale";
}

std::string motivo_percorso_svg(const std::string& file) {
    if (auto motivo = motivo_virgolette(file); !motivo.empty()) return motivo;
    return file.ends_with(".svg") && percorso_utf8(file).filename() != ".svg"
               ? ""
               : "vuole il nome di un file .svg, non \"" + file + "\"";
}

std::string motivo_numero_treno(const std::string& numero) {
    return numero_treno_valido(numero)
               ? ""
               : "il numero del treno vuole solo cifre, non \"" + numero + "\"";
}

std::string motivo_metri(const std::string& testo) {
    return intero(testo) ? "" : "vuole un numero intero di metri, non \"" + testo + "\"";
}

std::optional<double> chilometri(const std::string& testo) {
    double v = 0;
    const auto [fine, ec] = std::from_chars(testo.data(), testo.data() + testo.size(), v);
    if (ec != std::errc{} || fine != testo.data() + testo.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string motivo_km(const std::string& testo) {
    const auto v = chilometri(testo);
    return v && *v >= 0 ? ""
                        : "vuole i chilometri lungo la linea, un numero non negativo con il punto "
                          "per i decimali, non \"" +
                              testo + "\"";
}

std::string motivo_metri_positivi(const std::string& testo) {
    const auto v = intero(testo);
    return v && *v > 0 ? ""
                       : "vuole un numero intero di metri maggiore di 0, non \"" + testo + "\"";
}

// ---- paths and names, for the commands that take them ----

// A path argument or option: its UTF-8 text becomes a path through the platform layer, so that
// every character a folder may hold arrives whole (a path is UTF-16 inside on Windows).
void dichiara_percorso(CLI::App& riga, const std::string& nome, std::filesystem::path& percorso) {
    riga.add_option_function<std::string>(
            nome, [&percorso](const std::string& testo) { percorso = percorso_utf8(testo); })
        ->check(controllo(motivo_virgolette));
}

void dichiara_nomi(CLI::App& riga, const std::shared_ptr<NomiDati>& nomi) {
    riga.add_option_function<std::string>("--scenario",
                                          [nomi](const std::string& v) { nomi->scenario = v; })
        ->check(controllo(motivo_nome_scenario));
    riga.add_option_function<std::string>("--train",
                                          [nomi](const std::string& v) { nomi->treno = v; })
        ->check(controllo(motivo_numero_treno));
}

// ---- compile ----

Azione dichiara_compile(CLI::App& riga) {
    auto o = std::make_shared<OpzioniCompila>();
    auto nomi = std::make_shared<NomiDati>();
    dichiara_percorso(riga, "LINEA", o->linea);
    dichiara_percorso(riga, "TRENO", o->treno);
    dichiara_percorso(riga, "-o", o->cartella);
    riga.add_flag_callback("--no-warnings", [o] { o->avvisi = false; });
    dichiara_nomi(riga, nomi);
    return [o, nomi](std::ostream& uscita, std::ostream& errori) {
        const auto dai_file = nomi_dalle_descrizioni(o->linea, o->treno);
        const NomiScenario n = nomi_da_usare(dai_file, nomi->scenario, nomi->treno);
        o->nome_scenario = n.scenario;
        o->numero_treno = n.treno;
        o->scenario_predefinito = !dai_file && !nomi->scenario;
        o->treno_predefinito = !dai_file && !nomi->treno;
        return compila_descrizioni(*o, uscita, errori);
    };
}

// ---- check ----

Azione dichiara_check(CLI::App& riga) {
    auto o = std::make_shared<OpzioniVerifica>();
    dichiara_percorso(riga, "LINEA", o->linea);
    dichiara_percorso(riga, "TRENO", o->treno);
    riga.add_flag("--json", o->json);
    riga.add_flag("--all", o->tutte);
    return [o](std::ostream& uscita, std::ostream& errori) {
        const NomiScenario n =
            nomi_da_usare(nomi_dalle_descrizioni(o->linea, o->treno), std::nullopt, std::nullopt);
        o->nome_scenario = n.scenario;
        o->numero_treno = n.treno;
        return comando_check(*o, uscita, errori);
    };
}

// ---- dump ----

Azione dichiara_dump(CLI::App& riga) {
    auto o = std::make_shared<OpzioniDump>();
    dichiara_percorso(riga, "FILE", o->file);
    riga.add_flag("--json", o->elenco.json);
    riga.add_option_function<std::int64_t>("--from",
                                           [o](const std::int64_t& m) { o->elenco.da_metri = m; })
        ->check(controllo(motivo_metri));
    riga.add_option_function<std::int64_t>("--to",
                                           [o](const std::int64_t& m) { o->elenco.a_metri = m; })
        ->check(controllo(motivo_metri));
    riga.add_option("--every", o->elenco.ogni_metri)->check(controllo(motivo_metri_positivi));
    riga.add_option("--kind", o->tipo);
    return [o](std::ostream& uscita, std::ostream& errori) {
        return comando_dump(*o, uscita, errori);
    };
}

// ---- plot ----

Azione dichiara_plot(CLI::App& riga) {
    auto o = std::make_shared<OpzioniPlot>();
    dichiara_percorso(riga, "CARTELLA", o->cartella);
    riga.add_option("-o", o->destinazione)->check(controllo(motivo_percorso_svg));
    riga.add_option_function<std::string>("--from",
                                          [o](const std::string& km) { o->da_km = chilometri(km); })
        ->check(controllo(motivo_km));
    riga.add_option_function<std::string>("--to",
                                          [o](const std::string& km) { o->a_km = chilometri(km); })
        ->check(controllo(motivo_km));
    dichiara_nomi(riga, std::shared_ptr<NomiDati>(o, &o->nomi));
    return [o](std::ostream& uscita, std::ostream& errori) {
        return comando_plot(*o, uscita, errori);
    };
}

// ---- lsp ----

// The server's drawing of a pair is plot's page.
std::string disegna_per_lsp(const lsp::PaginaDaDisegnare& p) {
    const ScenarioCompilato s{p.celle, p.tabella, p.tracciato, p.contrassegni};
    return disegna_scenario(s, p.titolo).svg;
}

Azione dichiara_lsp(CLI::App& riga) {
    auto stdio = std::make_shared<bool>(false);
    riga.add_flag("--stdio", *stdio);
    return [stdio](std::ostream& uscita, std::ostream&) {
        flussi_standard_binari();
        tieni_memoria_tra_le_richieste();
        return lsp::esegui_server(std::cin, uscita, true, disegna_per_lsp);
    };
}

// ---- decompile ----

Azione dichiara_decompile(CLI::App& riga) {
    auto o = std::make_shared<OpzioniDecompila>();
    auto nomi = std::make_shared<NomiDati>();
    dichiara_percorso(riga, "CARTELLA", o->cartella);
    dichiara_percorso(riga, "-o", o->uscita);
    riga.add_flag("--force", o->sostituisci);
    dichiara_nomi(riga, nomi);
    return [o, nomi](std::ostream& uscita, std::ostream& errori) {
        if (o->uscita.empty()) throw ErroreUso{"manca -o USCITA"};
        richiedi_scelta(o->cartella, *nomi);
        o->scenario = nomi->scenario;
        o->treno = nomi->treno;
        return comando_decompile(*o, uscita, errori);
    };
}

// ---- the commands ----

// One command: its name, one line for the general usage, the text of its --help, and the
// function that declares its arguments and options on the command's CLI11 parser and returns
// what the command does with their values. Positional arguments are all required.
//
// A new command X is one block like those above: its help text in tool/X/aiuto.h (the
// command's own folder), an options struct and
// `int comando_X(const OpzioniX&, std::ostream&, std::ostream&)` in its own files, and
// `Azione dichiara_X(CLI::App& riga)` that binds the positional arguments
// (riga.add_option("NOME", o->campo)), the options (riga.add_option("--opzione", ...)), the
// switches (riga.add_flag(...)) and, when it takes them, dichiara_nomi; then one row below.
struct Comando {
    std::string_view nome;
    std::string_view riassunto;
    std::string_view aiuto;
    Azione (*dichiara)(CLI::App& riga);
};

const Comando kComandi[] = {
    {"compile", "compila una descrizione di linea e una di treno nei file compilati", kAiutoCompile,
     dichiara_compile},
    {"check", "verifica le due descrizioni: ogni errore e ogni trappola del formato", kAiutoCheck,
     dichiara_check},
    {"dump", "decodifica un file compilato (celle .dat, tabella .sim, piano _linea.dat)",
     kAiutoDump, dichiara_dump},
    {"plot", "disegna in una pagina SVG lo scenario compilato di una cartella", kAiutoPlot,
     dichiara_plot},
    {"lsp", "server per gli editor: diagnostica, campi spiegati, completamento", kAiutoLsp,
     dichiara_lsp},
    {"decompile", "riscrive le descrizioni di uno scenario compilato, provate byte per byte",
     kAiutoDecompile, dichiara_decompile},
};

std::string aiuto_generale() {
    std::string testo =
        "uso: brunavia-tool COMANDO [ARGOMENTI]\n"
        "\n"
        "Strumenti per gli autori dello scenario:\n";
    std::size_t larghezza = 0;
    for (const Comando& c : kComandi) larghezza = std::max(larghezza, c.nome.size());
    for (const Comando& c : kComandi) {
        testo += "  " + std::string(c.nome);
        testo.append(larghezza + 2 - c.nome.size(), ' ');
        testo += std::string(c.riassunto) + "\n";
    }
    return testo +
           "\n\"brunavia-tool COMANDO --help\" descrive ogni comando; \"brunavia-tool "
           "--version\" ne mostra la versione.\n";
}

// The parser of one command: no CLI11 help (the command's own text is shown instead), unknown
// options and extra arguments left over for an Italian message, the last of a repeated
// option kept.
struct RigaDiComando {
    CLI::App app;
    bool aiuto = false;

    RigaDiComando() {
        app.set_help_flag();
        app.allow_extras();
        app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        app.add_flag("-h,--help", aiuto);
    }
};

// The named option (not a positional argument) that `argomento` names, if any.
const CLI::Option* opzione_nominata(const CLI::App& app, const std::string& argomento) {
    if (argomento.size() < 2 || argomento[0] != '-') return nullptr;
    const CLI::Option* o = app.get_option_no_throw(argomento);
    return o != nullptr && !o->get_positional() ? o : nullptr;
}

// Why CLI11 refused the command line, in Italian: the checks of the values give their own
// reason; otherwise an option that takes a value was left without one.
std::string motivo_di(const CLI::ParseError& e, const CLI::App& app,
                      const std::vector<std::string>& argomenti) {
    if (dynamic_cast<const CLI::ValidationError*>(&e) != nullptr) return e.what();
    for (std::size_t i = 0; i < argomenti.size(); ++i) {
        const CLI::Option* o = opzione_nominata(app, argomenti[i]);
        const bool senza_valore =
            i + 1 == argomenti.size() || opzione_nominata(app, argomenti[i + 1]) != nullptr;
        if (o != nullptr && o->get_expected_min() > 0 && senza_valore) {
            return "manca il valore di " + argomenti[i];
        }
    }
    return "riga di comando non valida";
}

// "serve 1 argomento, dati 2", "servono 2 argomenti, dato 1": the counts in agreement.
std::string argomenti_attesi(std::size_t attesi, std::size_t dati) {
    const std::string richiesti =
        attesi == 1 ? "serve 1 argomento" : "servono " + std::to_string(attesi) + " argomenti";
    if (dati == 0) return richiesti + ", nessuno dato";
    return richiesti + (dati == 1 ? ", dato 1" : ", dati " + std::to_string(dati));
}

// What is left once the options are read must be nothing: an unknown option, or positional
// arguments in another number than the command takes, is refused.
void controlla_avanzi(const CLI::App& app) {
    std::size_t attesi = 0, dati = 0;
    for (const CLI::Option* o : app.get_options()) {
        if (!o->get_positional()) continue;
        ++attesi;
        dati += o->count();
    }
    for (const std::string& x : app.remaining()) {
        if (x.size() > 1 && x[0] == '-') throw ErroreUso{"opzione sconosciuta: " + x};
        ++dati;
    }
    if (dati != attesi) throw ErroreUso{argomenti_attesi(attesi, dati)};
}

int esegui_comando(const Comando& c, const std::vector<std::string>& argomenti,
                   std::ostream& uscita, std::ostream& errori) {
    RigaDiComando riga;
    const Azione azione = c.dichiara(riga.app);
    try {
        try {
            // CLI11 takes the arguments last first; "/?" is --help, as on Windows.
            std::vector<std::string> al_contrario(argomenti.rbegin(), argomenti.rend());
            std::replace(al_contrario.begin(), al_contrario.end(), std::string(kAiutoWindows),
                         std::string("--help"));
            riga.app.parse(al_contrario);
        } catch (const CLI::ParseError& e) {
            throw ErroreUso{motivo_di(e, riga.app, argomenti)};
        }
        if (riga.aiuto) {
            uscita << c.aiuto;
            return kUscitaRegolare;
        }
        controlla_avanzi(riga.app);
        return azione(uscita, errori);
    } catch (const ErroreUso& e) {
        errori << "brunavia-tool " << c.nome << ": " << e.motivo << "\nvedi brunavia-tool "
               << c.nome << " --help\n";
        return kUscitaUso;
    }
}

}  // namespace

int esegui_strumento(const std::vector<std::string>& argomenti, std::ostream& uscita,
                     std::ostream& errori) {
    if (argomenti.empty()) {
        errori << aiuto_generale();
        return kUscitaUso;
    }
    const std::string& nome = argomenti[0];
    if (nome == "--help" || nome == "-h" || nome == "help" || nome == kAiutoWindows) {
        uscita << aiuto_generale();
        return kUscitaRegolare;
    }
    if (nome == "--version") {
        uscita << "brunavia-tool " << kNumeroVersione << "\n";
        return kUscitaRegolare;
    }
    for (const Comando& c : kComandi) {
        if (c.nome == nome) {
            return esegui_comando(c,
                                  std::vector<std::string>(argomenti.begin() + 1, argomenti.end()),
                                  uscita, errori);
        }
    }
    errori << "brunavia-tool: comando sconosciuto \"" << nome << "\"\nvedi brunavia-tool --help\n";
    return kUscitaUso;
}

}  // namespace brunavia::strumento
