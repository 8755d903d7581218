/*
 * Holds the single table of Italian explanations for the error numbers, along with the
 * error-report path. errore records the OK answer in the form and throws Terminazione, whose
 * message is " Errore n. " followed by the number. spiegazione_errore finds an explanation by a
 * linear search of the table. riga_errore_registrato formats the error code and position already
 * stored in the form.
 */
#include "compiler/errori.h"

namespace brunavia {
namespace {

// The header requires these entries to stay in ascending order. Because the lookup stops at the
// first match, a repeated code would hide any later text for it.
constexpr VoceErrore kSpiegazioni[] = {
    {Errore::lunghezza_percorso, "lunghezza del percorso fuori dall'intervallo 0 ... 1000000"},
    {Errore::progressiva_non_multipla_50,
     "posizione o progressiva di un punto chilometrico non multipla di 50"},
    {Errore::ripetizione_prima_posizione,
     "prima posizione della ripetizione segnali non multipla di 50"},
    {Errore::ripetizione_seconda_posizione,
     "seconda posizione della ripetizione segnali non multipla di 50"},
    {Errore::ripetizione_codici, "la riga della ripetizione segnali non indica ne' 4 ne' 9 codici"},
    {Errore::cartello_occupato,
     "cartello indicatore su una cella occupata o senza riga libera in tabella"},
    {Errore::abbattimento_occupato, "abbattimento su una cella occupata"},
    {Errore::stazione_non_multipla_50, "posizione di stazione non multipla di 50"},
    {Errore::lunghezza_non_multipla_100, "lunghezza di stazione non multipla di 100"},
    {Errore::troppe_stazioni, "troppe stazioni: nessuna riga libera in tabella"},
    {Errore::marcatore_segnale,
     "nessuna cella libera per il marcatore davanti a un segnale vicino a un avviso"},
    {Errore::marcatore_avvicinamento,
     "nessuna cella libera per un marcatore di avvicinamento a un rallentamento"},
    {Errore::marcatore_interno,
     "nessuna cella libera per un marcatore interno o di uscita di un rallentamento"},
    {Errore::fuori_celle, "posizione oltre le celle del percorso (lunghezza + 7000 m)"},
    {Errore::segnale_occupato, "segnale su una cella occupata"},
    {Errore::avviso_occupato, "cartello di avviso del rallentamento su una cella occupata"},
    {Errore::inizio_occupato, "inizio del rallentamento su una cella occupata"},
    {Errore::fine_occupata, "fine del rallentamento su una cella occupata"},
    {Errore::prima_dell_avviso_occupata,
     "una delle quattro celle prima dell'avviso del rallentamento e' occupata"},
    {Errore::indicatore_occupato, "indicatore di velocita' massima su una cella occupata"},
    {Errore::stazioni_vicine, "stazione a meno di 350 m dalla fine della precedente"},
    {Errore::fine_zona_troppo_vicina, "fine della zona di stazione a 100 m o meno"},
    {Errore::lettura,
     "errore di lettura di una descrizione: file del treno mancante, numero non valido, "
     "fuori intervallo o lettura oltre la fine"},
    {Errore::linea_mancante, "file di descrizione della linea non trovato"},
    {Errore::senza_generale, "manca la sezione [generale] nel file della linea"},
    {Errore::curva_o_geometria, "curva senza classe o tracciato oltre 1000000 punti"},
    {Errore::timbro_occupato, "valori riservati al timbro gia' occupati"},
    {Errore::codici_gara_occupati, "valori riservati ai codici di gara gia' occupati"},
};

}  // namespace

// The qualified name is needed because the parameter `numero` hides the function brunavia::numero
// inside this constructor.
Terminazione::Terminazione(Errore numero)
    : std::runtime_error(" Errore n. " + std::to_string(brunavia::numero(numero))),
      numero_(numero) {}

void errore(Form1& f, Errore e) {
    // The answer is stored before the throw so that whoever catches Terminazione sees it, since
    // control never comes back here.
    f.risposta = 1;  // the only button, OK
    throw Terminazione(e);
}

std::span<const VoceErrore> tabella_errori() {
    return kSpiegazioni;
}

std::string_view spiegazione_errore(Errore codice) {
    // Errore::nessuno has no entry in the table, so it is answered before the search.
    if (codice == Errore::nessuno) return "nessun errore";
    for (const auto& [numero, testo] : kSpiegazioni) {
        if (numero == codice) return testo;
    }
    // Any code not listed falls through to this generic text.
    return "errore sconosciuto";
}

std::string riga_errore_registrato(const Form1& f) {
    // When the form holds no error, this still produces a line, with the text "nessun errore".
    return "Errore n. " + std::to_string(numero(f.codice_errore)) + ", posizione " +
           std::to_string(f.posizione_errore) + " - " +
           std::string(spiegazione_errore(f.codice_errore));
}

}  // namespace brunavia
