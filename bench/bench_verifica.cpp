// `check` against the compile on the same descriptions: the shipped line with one gradient row
// repeated to 1 MB and to 50 MB (each repeat out of order, most of them past the last cell), and
// the shipped train. Each reports the ratio of check's time to the compile's. Check's report is
// made as the command makes it, each diagnostic printed (or folded into its run) as it is
// found.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/descrizioni_generate.h"
#include "compiler/descrizioni_in_memoria.h"
#include "compiler/memorizza.h"
#include "tool/check/verifica.h"
#include "writers/scrittore_testo.h"
#include "writers/scrittori.h"

namespace brunavia::banco {
namespace {

std::string testo_di(const std::vector<std::string>& lista) {
    std::size_t righe = 0;
    return codifica_righe(lista, righe);
}

// The shipped line with "pendenza,  16000,   0" repeated after its first gradient row until
// the text holds `byte` bytes.
std::string linea_ripetuta(std::size_t byte) {
    std::string linea = testo_di(righe_linea());
    const std::string dopo = "pendenza,  1200,   7\r\n";
    const std::string riga = "pendenza,  16000,   0\r\n";
    std::string righe;
    while (linea.size() + righe.size() < byte) righe += riga;
    return linea.insert(linea.find(dopo) + dopo.size(), righe);
}

double secondi_compilazione(const std::string& linea, const std::string& treno) {
    const auto inizio = std::chrono::steady_clock::now();
    Form1 f;
    DescrizioniInMemoria d(linea, treno);
    try {
        compila(f, 1, d);
    } catch (const std::exception&) {
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
}

void BM_Verifica(benchmark::State& state) {
    const std::string linea = linea_ripetuta(static_cast<std::size_t>(state.range(0)) << 20);
    const std::string treno = testo_di(righe_treno());
    const double compilazione = secondi_compilazione(linea, treno);
    std::size_t diagnosi = 0;
    double verifica = 0;
    for (auto _ : state) {
        const auto inizio = std::chrono::steady_clock::now();
        std::ostringstream testo;
        const std::optional<std::string> l = linea, t = treno;
        const strumento::Sorgenti s{"linea.txt", "treno.txt", "", &l, &t, {}, {}};
        strumento::StampaDiagnosi stampa(s, testo, true);
        diagnosi = 0;
        strumento::verifica_descrizioni(linea, treno, [&](strumento::Diagnosi&& d) {
            ++diagnosi;
            stampa.aggiungi(d);
        });
        stampa.chiudi();
        verifica +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    }
    state.counters["diagnosi"] = static_cast<double>(diagnosi);
    state.counters["compilazione_s"] = compilazione;
    state.counters["rapporto"] = verifica / static_cast<double>(state.iterations()) / compilazione;
}

BENCHMARK(BM_Verifica)->Arg(1)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same on a valid pair, which the compile reads to its end as check does: the generated
// line and train of `state.range(0)` km.
void BM_VerificaCoppiaValida(benchmark::State& state) {
    const int metri = static_cast<int>(state.range(0)) * 1000;
    const std::string linea = linea_generata(metri);
    const std::string treno = treno_generato(metri);
    double compilazione = 0;
    double verifica = 0;
    for (auto _ : state) {
        compilazione += secondi_compilazione(linea, treno);
        const auto inizio = std::chrono::steady_clock::now();
        std::ostringstream testo;
        const std::optional<std::string> l = linea, t = treno;
        const strumento::Sorgenti s{"linea.txt", "treno.txt", "", &l, &t, {}, {}};
        strumento::StampaDiagnosi stampa(s, testo, true);
        strumento::verifica_descrizioni(linea, treno,
                                        [&](strumento::Diagnosi&& d) { stampa.aggiungi(d); });
        stampa.chiudi();
        verifica +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    }
    state.counters["byte"] = static_cast<double>(linea.size() + treno.size());
    state.counters["rapporto"] = verifica / compilazione;
}

BENCHMARK(BM_VerificaCoppiaValida)
    ->Arg(120)
    ->Arg(900)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brunavia::banco
