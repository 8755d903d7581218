/*
 * Runs the compiler in memory on a pair of description texts and returns what the tests compare: a
 * signature string of errors and compiled bytes, the recorded errors, the compiled files, or one
 * stored speed code. Each call builds its own Form1 and DescrizioniInMemoria, so calls share no
 * state. Only the shipped texts are cached, each built once on first use.
 */
#include "tests/aiuti_strumento.h"

#include <gtest/gtest.h>

#include "compiler/descrizioni_in_memoria.h"
#include "compiler/errori.h"
#include "compiler/file_compilati.h"
#include "compiler/memorizza.h"
#include "compiler/posa_linea.h"
#include "tool/diagnostica/registro_righe.h"
#include "writers/scrittore_testo.h"
#include "writers/scrittori.h"

namespace brunavia::prova {
namespace {

// codifica_righe also reports a line count through its second argument; only the encoded text is
// kept.
std::string testo_di(const std::vector<std::string>& lista) {
    std::size_t righe = 0;
    return codifica_righe(lista, righe);
}

}  // namespace

const std::string& linea_spedita() {
    static const std::string t = testo_di(righe_linea());
    return t;
}

const std::string& treno_spedito() {
    static const std::string t = testo_di(righe_treno());
    return t;
}

// The result joins the Terminazione text, if any, then each error as "number,position,row;" with
// -1 for no position, then the table and cell bytes only when cells were sized. An error numbered
// 12 with no position on row 3 adds "12,-1,3;".
std::string esito_compilazione(const std::string& linea, const std::string& treno, bool osservata) {
    Form1 f;
    strumento::RegistroRighe registro(f, false);
    // The watcher is built either way but is set as observer only when osservata is true.
    if (osservata) f.osservatore = &registro;
    DescrizioniInMemoria d(linea, treno);
    std::string r;
    try {
        compila(f, 1, d);  // a successful compile has stamped the model
    } catch (const Terminazione& t) {
        r += t.what();
    }
    for (const ErroreRegistrato& e : f.errori_registrati) {
        r += std::to_string(numero(e.codice)) + "," + std::to_string(e.posizione.value_or(-1)) +
             "," + std::to_string(e.luogo.campo.riga) + ";";
    }
    if (f.celle_dimensionate()) r += serializza_tabella(f) + serializza_celle(f);
    return r;
}

std::vector<ErroreRegistrato> errori_compilati(const std::string& linea, const std::string& treno) {
    Form1 f;
    DescrizioniInMemoria d(linea, treno);
    // Only Terminazione is caught; any other exception leaves this function.
    try {
        compila(f, 1, d);
    } catch (const Terminazione& t) {
        // The error report ended the compile: its number, without a position.
        f.errori_registrati.push_back({t.numero(), std::nullopt, {}, {}});
    }
    return f.errori_registrati;
}

std::optional<strumento::Compilati> compila_testi(const std::string& linea,
                                                  const std::string& treno, int flag,
                                                  const strumento::NomiScenario& nomi) {
    Form1 f;
    f.nome_scenario = nomi.scenario;
    f.numero_treno = nomi.treno;
    DescrizioniInMemoria d(linea, treno);
    // Nothing is returned when compila reports failure or leaves an error code, even after a
    // partial compile.
    if (!compila(f, flag, d) || f.codice_errore != Errore::nessuno) return std::nullopt;
    std::optional<std::string> piano;
    if (flag != 0) piano = serializza_tracciato(f.tracciato);
    return strumento::compilati_da_byte(serializza_celle(f), serializza_tabella(f), piano);
}

std::int16_t codice_compilato(std::int32_t sinistra, std::int32_t destra) {
    Form1 f;
    // Four empty cells give memo_indicatori_v_max room to store into. The code is read back from
    // cell 1; after a failed EXPECT_EQ the test goes on with whatever dato0 holds.
    f.celle.assign(4, cella{});
    IndicatoriVMax r;
    r.vas = sinistra;
    r.vad = destra;
    EXPECT_EQ(memo_indicatori_v_max(f, r), EsitoPosa::posata);
    return f.celle[1].dato0;
}

}  // namespace brunavia::prova
