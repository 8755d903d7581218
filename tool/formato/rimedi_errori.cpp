/*
 * Holds, for error numbers of the compile, an Italian text saying when each is recorded and
 * another saying how to correct the descriptions, and looks them up. Both functions read one
 * constant table: rimedi_errori hands out all of it in its written order, and rimedio_di finds one
 * entry by its code.
 */
#include "tool/formato/rimedi_errori.h"

namespace brunavia::strumento {
namespace {

// Each entry pairs a code with its when-text and its remedy-text; keywords and headers an author
// types are in backquotes. Some remedy texts are short and lean on the when-text beside them, so
// each pair is meant to be read together. The header promises the order of the compile's
// explanations table, so an added entry must be placed to keep that order. All strings are
// literals, so every view here refers to static storage and stays valid for the whole run.
constexpr RimedioErrore kRimedi[] = {
    {Errore::lunghezza_percorso, "lunghezza della linea fuori da 0 … 1000000",
     "correggere la riga `lunghezza percorso`"},
    {Errore::progressiva_non_multipla_50,
     "la posizione o la progressiva di un punto chilometrico non è multipla di 50",
     "arrotondare a 50 m le righe `progressiva`"},
    {Errore::ripetizione_prima_posizione,
     "prima posizione della ripetizione segnali non multipla di 50",
     "correggere il primo numero della riga `ripetizione segnali`"},
    {Errore::ripetizione_seconda_posizione,
     "seconda posizione della ripetizione segnali non multipla di 50",
     "correggere il suo secondo numero"},
    {Errore::ripetizione_codici,
     "la parola chiave della ripetizione segnali non indica né 4 né 9 codici",
     "scrivere `4` o `9` nella parola chiave, per esempio `ripetizione segnali 4 codici`"},
    {Errore::cartello_occupato,
     "cartello indicatore su una cella occupata, o nessuna riga della tabella rimasta per il suo "
     "testo",
     "spostare il cartello di almeno 50 m dall'oggetto che occupa la cella, o usare meno "
     "cartelli"},
    {Errore::abbattimento_occupato, "`abbattimento` su una cella occupata",
     "spostarlo su una cella libera"},
    {Errore::stazione_non_multipla_50, "posizione di una stazione non multipla di 50",
     "arrotondarla a 50 m"},
    {Errore::lunghezza_non_multipla_100, "lunghezza della zona di una stazione non multipla di 100",
     "arrotondarla a 100 m"},
    {Errore::troppe_stazioni, "troppe stazioni: nessuna riga della tabella rimasta",
     "meno stazioni o meno cartelli indicatori (insieme al massimo 78)"},
    {Errore::marcatore_segnale,
     "nessuna cella libera per il marcatore davanti a un segnale vicino a un cartello di avviso",
     "liberare una delle due celle prima del segnale, o spostare il segnale "
     "o il rallentamento"},
    {Errore::marcatore_avvicinamento,
     "nessuna cella libera per un marcatore di avvicinamento a un rallentamento (da 5 a 7, da 11 "
     "a 13, da 18 a 20 celle prima del suo inizio)",
     "togliere gli oggetti da quelle celle o spostare il rallentamento"},
    {Errore::marcatore_interno,
     "nessuna cella libera per un marcatore dentro un rallentamento o alla sua uscita",
     "liberare le celle intorno a ogni ottava cella del rallentamento, o le due prima del primo "
     "segnale dopo di esso"},
    {Errore::fuori_celle,
     "la posizione di una riga è oltre le celle (lunghezza della linea + 7000 m) o prima "
     "dell'inizio della linea, o la riga andrebbe oltre (una curva oltre il piano, un tratto di "
     "montagna oltre le celle: il segno ^ è allora sulla sua lunghezza o sulla sua fine), o il "
     "cursore che riempie le pendenze o l'aderenza ha superato l'ultima cella (ogni riga alla "
     "sua cella o prima lo spinge avanti di una cella)",
     "correggere la posizione (o la lunghezza) di quella riga, o allungare la linea; scrivere "
     "una sola riga di pendenza o di aderenza per cella, in ordine crescente di posizione"},
    {Errore::segnale_occupato, "segnale su una cella occupata",
     "spostare il segnale, di almeno 50 m dall'altro oggetto"},
    {Errore::avviso_occupato,
     "il cartello di avviso del rallentamento (1200 m prima del suo inizio) cade su una cella "
     "occupata",
     "spostare il rallentamento o l'oggetto che è lì"},
    {Errore::inizio_occupato, "la cella d'inizio del rallentamento è occupata",
     "spostare il rallentamento"},
    {Errore::fine_occupata, "la cella di fine del rallentamento è occupata",
     "cambiarne la lunghezza o spostarlo"},
    {Errore::prima_dell_avviso_occupata,
     "una delle quattro celle prima del cartello di avviso è occupata",
     "spostare il rallentamento, o mettere a 0 il suo interruttore dell'avviso"},
    {Errore::indicatore_occupato, "indicatore di velocità massima su una cella occupata",
     "spostare il cartello"},
    {Errore::stazioni_vicine,
     "la zona di una stazione inizia meno di 350 m dopo la fine della precedente (`stazioni "
     "fuori ordine` quando inizia prima dell'inizio della precedente)",
     "allontanare le stazioni o accorciarne le zone; scrivere le stazioni in ordine crescente di "
     "posizione"},
    {Errore::fine_zona_troppo_vicina, "la zona di una stazione finisce a 100 m o meno",
     "spostare la stazione più avanti lungo la linea"},
    {Errore::lettura,
     "errore di lettura: un numero malformato, un valore fuori dal suo intervallo, una velocità "
     "fuori da 0 … 1275, una riga interrotta dalla fine del file, una descrizione della linea "
     "senza la riga della lunghezza o vuota (`file vuoto`), una descrizione del treno mancante",
     "correggere il campo indicato dal segno ^; contare i campi della riga prima di esso"},
    {Errore::linea_mancante, "manca la descrizione della linea", "indicare il percorso giusto"},
    {Errore::senza_generale,
     "la descrizione della linea non ha `[generale]` prima della fine (la sua ultima riga non è "
     "mai esaminata, quindi un `[generale]` lì non conta)",
     "aggiungere l'intestazione `[generale]` in cima, e una riga dopo di essa"},
    {Errore::curva_o_geometria,
     "una curva senza cifra della classe, o un piano oltre 1000000 punti",
     "scrivere la classe nella parola chiave (`curvad4`, `curvas2`, ...); tenere le curve entro "
     "la linea"},
    {Errore::timbro_occupato,
     "i posti del timbro (riga 85 `numero1`, cella 1 `dato0`) erano già occupati",
     "lasciare libera la cella 1 (metri 50 … 99): ci cade un segnale, un cartello o un "
     "rallentamento a −24 … 24 m, un `abbattimento` a 26 … 74 m, o il marcatore che le regole di "
     "finitura mettono davanti a un segnale a 76 … 124 m quando la cella prima di esso è "
     "occupata"},
    {Errore::codici_gara_occupati,
     "i posti del codice di gara (riga 85 `codice`, cella 1 `dato1`) erano già occupati",
     "come per 1250 (il secondo valore di un rallentamento va in `dato1`)"},
};

}  // namespace

// The array converts to a span over its full extent with nothing copied, so callers see every
// entry, including any added later, in table order, valid for the program's life.
std::span<const RimedioErrore> rimedi_errori() {
    return kRimedi;
}

// A linear scan in table order that returns the first entry whose code matches, so if a code were
// listed twice, its later entry could never be found. A code with no entry falls through to
// nullptr, and callers must test for that before reading quando or rimedio.
const RimedioErrore* rimedio_di(Errore codice) {
    for (const RimedioErrore& r : kRimedi)
        if (r.codice == codice) return &r;
    return nullptr;
}

}  // namespace brunavia::strumento
