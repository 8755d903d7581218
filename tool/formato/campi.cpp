/*
 * Explains every row type of the line and train description files for a Markdown field reference,
 * and splits written rows into a keyword and fields with their positions. costruisci_forme holds
 * the hand-written explanations. nomi_dal_formato then copies each field's short name and text
 * flag from riga_formato and checks that the counts agree, and forme caches the result once for
 * forma_di, forme_righe and the parser. dividi_riga uses that cache to know when a row's last
 * field is text, and numero_del_campo turns a field into an integer. tabelle_campi_markdown joins
 * each explanation with a summary, from valori_spediti, of the values written in righe_linea or
 * righe_treno.
 */
#include "tool/formato/campi.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <stdexcept>

#include "formato/maiuscole.h"
#include "formato/righe.h"
#include "writers/scrittori.h"

namespace brunavia::strumento {
namespace {

// Builds the explanations in the order the Markdown sections appear. In each entry the first flag
// is true for the train-description rows, and the second is true only for the four general line
// rows. Then come the keyword, the recognition text shown after "la parola chiave contiene", the
// heading from riga_formato, the description, and one {title, unit, effect} triple per field. The
// triples must match riga_formato(tipo).campi in count and order, because nomi_dal_formato pairs
// them by index.
std::vector<FormaRiga> costruisci_forme() {
    std::vector<FormaRiga> f;
    // Line description, general section.
    f.push_back({TipoRiga::lunghezza,
                 false,
                 true,
                 parola_di(TipoRiga::lunghezza),
                 "`lunghezza` e `percorso` (maiuscole o minuscole)",
                 riga_formato(TipoRiga::lunghezza).intestazione,
                 "lunghezza della linea",
                 {{"lunghezza della linea", "m, 0 … 1000000 (errore 1)",
                   "riga 84 della tabella, `valore2`; dà le dimensioni delle celle (0 … U, U = "
                   "round((lunghezza + 7000) / 50)) e del piano (metri 0 … lunghezza + 7000). "
                   "Deve venire prima di ogni riga degli elementi della linea."}}});
    f.push_back(
        {TipoRiga::progressiva,
         false,
         true,
         riga_formato(TipoRiga::progressiva, 1).parola,
         "`progressiva` e `uno` / `due` / `tre` (in minuscolo)",
         riga_formato(TipoRiga::progressiva).intestazione,
         "punto chilometrico",
         {{"posizione", "m, multiplo di 50 (errore 2)",
           "`valore1` della riga 81, 82 o 83 della tabella: i punti sono ordinati, prima quello "
           "di posizione più grande; due punti con la stessa posizione più grande, o tutti a 0 "
           "senza progressiva, li azzerano tutti e tre"},
          {"progressiva chilometrica", "m, multiplo di 50 (errore 2)",
           "`valore2` della stessa riga; con verso 1 le si aggiunge 100. I testi `Km` dei "
           "cartelli indicatori la seguono."},
          {"verso", "0 (la progressiva cresce lungo la linea) o 1 (decresce)",
           "`valore3` della stessa riga"}}});
    f.push_back({TipoRiga::sfondo,
                 false,
                 true,
                 riga_formato(TipoRiga::sfondo, 1).parola,
                 "`sfondo` e `uno` / `due` / `tre` (in minuscolo)",
                 riga_formato(TipoRiga::sfondo).intestazione,
                 "valore di sfondo",
                 {{"valore di sfondo", "numero a 32 bit",
                   "riga 85 della tabella: `uno` in `valore1`, `due` in `valore3`, `tre` in "
                   "`valore2`, invariato; nient'altro nella compilazione lo legge. Il significato "
                   "per il simulatore non si ricava dalla compilazione (i `due` e `tre` dello "
                   "scenario fornito sono multipli di 50 entro la linea, come posizioni)."}}});
    f.push_back(
        {TipoRiga::ripetizione,
         false,
         true,
         parola_di(TipoRiga::ripetizione),
         "`ripetizione` e `segnali` (in minuscolo); la parola chiave dice il numero di "
         "codici, `4` o `9` (errore 5)",
         riga_formato(TipoRiga::ripetizione).intestazione,
         "ripetizione segnali in cabina",
         {{"prima posizione", "m, multiplo di 50 (errore 3)", "riga 86 della tabella, `valore1`"},
          {"seconda posizione", "m, multiplo di 50 (errore 4); 0: nessuna ripetizione",
           "riga 86 della tabella, `valore2`; se è 0 il numero di codici in `valore3` è 0, "
           "altrimenti 4 o 9 come dice la parola chiave"}}});
    // Line description, feature rows.
    f.push_back({TipoRiga::pendenza,
                 false,
                 false,
                 parola_di(TipoRiga::pendenza),
                 "`pendenza`",
                 riga_formato(TipoRiga::pendenza).intestazione,
                 "pendenza della linea",
                 {{"posizione", "m, in ordine crescente",
                   "la pendenza vale dalla cella round(posizione / 50) fino alla cella della riga "
                   "di pendenza seguente; la pendenza precedente (0 prima della prima riga) "
                   "riempie le celle prima di essa"},
                  {"valore della pendenza", "per mille, con segno, −100 … 155",
                   "`attributo5` di ogni cella = pendenza + 100 (una cella in piano tiene 100); la "
                   "pendenza dell'ultima riga arriva fino alla cella U − 3"}}});
    f.push_back({TipoRiga::curva,
                 false,
                 false,
                 parola_di(TipoRiga::curva),
                 "`curva`; il lato, `s` (sinistra, altrimenti destra), "
                 "e la classe, la cifra più bassa da `1` a `6`, nella parola chiave (errore 103)",
                 riga_formato(TipoRiga::curva).intestazione,
                 "curva del piano",
                 {{"inizio", "m, in ordine crescente",
                   "il piano va dritto fino all'inizio; un inizio prima dell'ultimo punto del "
                   "piano accorcia la curva"},
                  {"lunghezza della curva", "m",
                   "il piano gira lungo questa lunghezza con curvatura 0,0001, 0,0002, 0,0004, "
                   "0,001, 0,002, 0,003 al metro per le classi da 1 a 6 (raggio 10000 … 333 m); "
                   "una curva oltre l'ultimo punto del piano: errore 15. Solo il piano "
                   "(`NOME_linea.dat`) porta le curve; nessuna cella."}}});
    f.push_back({TipoRiga::montagna,
                 false,
                 false,
                 parola_di(TipoRiga::montagna),
                 "`montagna`",
                 riga_formato(TipoRiga::montagna).intestazione,
                 "tratto di montagna",
                 {{"inizio", "m", "prima cella round(inizio / 50)"},
                  {"fine", "m, oltre le celle: errore 15", "ultima cella round(fine / 50 − 1)"},
                  {"tipo", "1 … 3, o 11 … 13 per lo stesso tipo con i marcatori",
                   "`attributo3` delle celle del tratto; con 11 … 13 una su quattro di esse, se "
                   "libera, diventa di tipo 11 (un marcatore che segnali e cartelli possono "
                   "ancora occupare). Un tratto che inizia 150 m o meno dopo la fine del "
                   "precedente prende il tipo 3."}}});
    f.push_back(
        {TipoRiga::indicatori_v_max,
         false,
         false,
         parola_di(TipoRiga::indicatori_v_max),
         "`indicatori_v`",
         riga_formato(TipoRiga::indicatori_v_max).intestazione,
         "indicatore di velocità massima",
         {{"posizione", "m",
           "la cella round(posizione / 50 + 1) diventa di tipo 6; la cella deve essere libera "
           "(errore 21)"},
          {"velocità a, cartello di sinistra", "km/h, vuoto = 0",
           "`dato0` = round(vad / 5 + vas × 20): le centinaia tengono vas / 5"},
          {"velocità b, cartello di sinistra", "km/h, vuoto = 0",
           "`dato1` = round(vbd / 5 + vbs × 20)"},
          {"velocità c, cartello di sinistra", "km/h, vuoto = 0",
           "`dato2` = round(vcd / 5 + vcs × 20)"},
          {"strisce, cartello di sinistra", "16 bit",
           "decine di `dato3` (strisces × 10 + strisced)"},
          {"velocità a, cartello di destra", "km/h, vuoto = 0", "unità di `dato0`: vad / 5"},
          {"velocità b, cartello di destra", "km/h, vuoto = 0", "unità di `dato1`: vbd / 5"},
          {"velocità c, cartello di destra", "km/h, vuoto = 0", "unità di `dato2`: vcd / 5"},
          {"strisce, cartello di destra", "16 bit; 0 … 9 resta nelle unità", "unità di `dato3`"}}});
    f.push_back({TipoRiga::cartello_indicatore,
                 false,
                 false,
                 parola_di(TipoRiga::cartello_indicatore),
                 "`indicat` e `cartello`",
                 riga_formato(TipoRiga::cartello_indicatore).intestazione,
                 "cartello indicatore",
                 {{"posizione", "m",
                   "la cella round(posizione / 50 + 1) diventa di tipo 14 con `dato0` = la riga "
                   "della tabella del suo testo; la cella deve essere libera (errore 6)"},
                  {"testo", "il resto della riga, gruppi tra parentesi",
                   "`testo` della riga 80 della tabella per il primo cartello, 79 per il "
                   "seguente, e così via verso il basso (le stazioni usano le righe dalla 1 in "
                   "su; errore 6 quando non ne resta nessuna)"}}});
    // Train description.
    f.push_back(
        {TipoRiga::massa_frenata,
         true,
         false,
         parola_di(TipoRiga::massa_frenata),
         "`frenata` e `massa`",
         riga_formato(TipoRiga::massa_frenata).intestazione,
         "percentuale di massa frenata",
         {{"percentuale di massa frenata", "%, 32 bit", "riga 84 della tabella, `valore1`"}}});
    f.push_back({TipoRiga::vetture,
                 true,
                 false,
                 parola_di(TipoRiga::vetture),
                 "`vetture`",
                 riga_formato(TipoRiga::vetture).intestazione,
                 "numero di vetture",
                 {{"numero di vetture", "conteggio, 32 bit", "riga 84 della tabella, `valore3`"}}});
    f.push_back({TipoRiga::sabbia,
                 true,
                 false,
                 parola_di(TipoRiga::sabbia),
                 "`sabbia`",
                 riga_formato(TipoRiga::sabbia).intestazione,
                 "sabbia",
                 {{"sabbia", "16 bit",
                   "riga 86 della tabella, `numero1`, invariato; nient'altro nella compilazione "
                   "lo legge. Il significato per il simulatore non si ricava dalla "
                   "compilazione."}}});
    f.push_back(
        {TipoRiga::orologio,
         true,
         false,
         parola_di(TipoRiga::orologio),
         "`orologio`",
         riga_formato(TipoRiga::orologio).intestazione,
         "orologio di partenza",
         {{"ore", "16 bit", "riga 86 della tabella, `numero3`"},
          {"minuti", "16 bit (separati da virgole o spazi)", "riga 86 della tabella, `numero4`"},
          {"secondi", "16 bit", "riga 86 della tabella, `numero5`"}}});
    f.push_back({TipoRiga::aderenza,
                 true,
                 false,
                 parola_di(TipoRiga::aderenza),
                 "`aderenza`",
                 riga_formato(TipoRiga::aderenza).intestazione,
                 "coefficiente di aderenza",
                 {{"posizione", "m, in ordine crescente",
                   "il valore vale dalla cella round(posizione / 50) fino alla cella della riga "
                   "seguente"},
                  {"valore dell'aderenza", "%, 0 … 100 (100 = aderenza piena)",
                   "`attributo6` di ogni cella (il suo byte basso); il valore dell'ultima riga "
                   "arriva fino alla cella U − 3"}}});
    f.push_back({TipoRiga::velocita,
                 true,
                 false,
                 parola_di(TipoRiga::velocita),
                 "`velocit`",
                 riga_formato(TipoRiga::velocita).intestazione,
                 "velocità massima del treno",
                 {{"posizione", "m, in ordine crescente",
                   "la velocità vale dalla cella round(posizione / 50) fino alla cella della riga "
                   "seguente"},
                  {"velocità", "km/h, 0 … 1275 (errore 25), multiplo di 5",
                   "`attributo4` di ogni cella = round(velocità / 5): 83 km/h è tenuta come 85"}}});
    f.push_back(
        {TipoRiga::stazione,
         true,
         false,
         parola_di(TipoRiga::stazione),
         "`stazione`",
         riga_formato(TipoRiga::stazione).intestazione,
         "stazione del percorso",
         {{"posizione del centro della stazione", "m, multiplo di 50 (errore 8)",
           "`valore3` della riga della stazione nella tabella (1, 2, 3 … nell'ordine del file)"},
          {"codice del tipo", "0 … 255",
           "`segno`; sceglie la zona (vedere `zona`): 5 e 6, 7 e 8 hanno zone proprie, ogni "
           "altro codice la zona centrata; i codici da 25 in su non segnano alcuna cella. Così "
           "gli 11, 12, 21 e 22 dello scenario fornito sono uguali per la compilazione e il 25 "
           "differisce solo perché non segna celle. Il significato per il simulatore non si "
           "ricava dalla compilazione."},
          {"lunghezza della zona", "m, multiplo di 100 (errore 9); non memorizzata",
           "zona: codici 5 e 6 da posizione − lunghezza a posizione + 150; 7 e 8 da posizione "
           "− lunghezza a posizione + lunghezza; gli altri posizione ± lunghezza / 2 (`valore1`, "
           "`valore2`). La cella prima della fine della zona diventa di tipo 10 con `dato0` = la "
           "riga della stazione e (codici diversi da 5 e 6) le quattro prima di essa prendono "
           "`attributo2` 81 … 84. Zone distanti almeno 350 m (errore 22), che finiscono oltre "
           "100 m (errore 24)."},
          {"primo flag", "0 … 255",
           "`segno2`, solo memorizzato. Il significato per il simulatore non si ricava dalla "
           "compilazione."},
          {"secondo flag", "0 … 255",
           "`opzione4`; memorizzato come 0 quando la zona è sotto i 600 m e per la prima "
           "stazione."},
          {"flag di estensione della fine", "0 … 255",
           "`opzione3`; se non è 0 la zona (codici diversi da 5 … 8) finisce 50 m più avanti; "
           "memorizzato come 0 per la prima stazione e per i codici 5 … 8"},
          {"primo numero", "16 bit",
           "`numero1`, solo memorizzato. Il significato per il simulatore non si ricava dalla "
           "compilazione."},
          {"secondo numero", "16 bit",
           "`numero2`, solo memorizzato. Il significato per il simulatore non si ricava dalla "
           "compilazione."},
          {"terzo flag", "0 … 255",
           "`opzione1`, solo memorizzato. Il significato per il simulatore non si ricava dalla "
           "compilazione."},
          {"terzo numero", "16 bit",
           "`numero3`, solo memorizzato. Il significato per il simulatore non si ricava dalla "
           "compilazione."},
          {"quarto numero", "16 bit",
           "`numero4`, solo memorizzato. Il significato per il simulatore non si ricava dalla "
           "compilazione."},
          {"quinto numero", "16 bit",
           "`numero5`, solo memorizzato. Il significato per il simulatore non si ricava dalla "
           "compilazione."},
          {"valore di sosta",
           "0 … 255 (nello scenario fornito: 1 all'origine, 60 a una fermata, 0 in transito)",
           "`opzione2`, solo memorizzato; la scheda treno mostra una fermata dove non è 0. Il "
           "significato per il simulatore non si ricava dalla compilazione."},
          {"ore", "32 bit",
           "`codice` = (ore × 60 + minuti) × 60 + secondi: la partenza, l'arrivo al capolinea, "
           "0 0 0 in transito"},
          {"minuti", "0 … 59", "in `codice`, come sopra"},
          {"secondi", "0 … 59", "in `codice`, come sopra"},
          {"nome", "testo fino alla virgola seguente", "`testo` della riga della stazione"}}});
    f.push_back(
        {TipoRiga::segnale,
         true,
         false,
         parola_di(TipoRiga::segnale),
         "`segnale`",
         riga_formato(TipoRiga::segnale).intestazione,
         "segnale lungo la linea",
         {{"posizione", "m",
           "la cella i = round(posizione / 50 + 1) diventa di tipo 1 (errore 16 se occupata); le "
           "celle i − 2, i − 4, i − 6, i − 8 prendono i codici di avvicinamento (sx × 3 + dx) × "
           "10 + 1 … 4 in `attributo2`. Le regole di finitura aggiungono un marcatore prima di un "
           "segnale che segue un cartello di avviso (errore 11)."},
          {"tipo di aspetto a sinistra", "32 bit",
           "`dato3` = rapp × 10 + sx × 3 + dx, e i codici di avvicinamento; con sx = 2 il byte "
           "basso di `tempo` va in `attributo1`. Il significato per il simulatore non si ricava "
           "dalla compilazione."},
          {"aspetto 1 a sinistra", "32 bit; il membro tiene i 16 bit bassi",
           "decine di `dato0`: s1 × 10 + d1. Il significato per il simulatore non si ricava "
           "dalla compilazione."},
          {"aspetto 2 a sinistra", "32 bit; il membro tiene i 16 bit bassi",
           "decine di `dato1`: s2 × 10 + d2. Il significato per il simulatore non si ricava "
           "dalla compilazione."},
          {"aspetto 3 a sinistra", "32 bit; il membro tiene i 16 bit bassi",
           "decine di `dato2`: s3 × 10 + d3. Il significato per il simulatore non si ricava "
           "dalla compilazione."},
          {"rapporto", "32 bit",
           "decine di `dato3`. Il significato per il simulatore non si ricava dalla "
           "compilazione."},
          {"tipo di aspetto a destra", "0 … 2 tiene distinti sx × 3 + dx per ogni sx",
           "unità di `dato3` (con sx × 3), e i codici di avvicinamento. Il significato per il "
           "simulatore non si ricava dalla compilazione."},
          {"aspetto 1 a destra", "0 … 9 resta nelle unità",
           "unità di `dato0`. Il significato per il simulatore non si ricava dalla "
           "compilazione."},
          {"aspetto 2 a destra", "0 … 9 resta nelle unità",
           "unità di `dato1`. Il significato per il simulatore non si ricava dalla "
           "compilazione."},
          {"aspetto 3 a destra", "0 … 9 resta nelle unità",
           "unità di `dato2`. Il significato per il simulatore non si ricava dalla "
           "compilazione."},
          {"valore di tempo", "32 bit; 1 … 100 diventano 101",
           "con sx = 2 il suo byte basso va in `attributo1`; altrimenti non è usato. Il "
           "significato per il simulatore non si ricava dalla compilazione."}}});
    f.push_back(
        {TipoRiga::rallentamento,
         true,
         false,
         parola_di(TipoRiga::rallentamento),
         "`rallentamento`",
         riga_formato(TipoRiga::rallentamento).intestazione,
         "tratto di rallentamento",
         {{"inizio", "m",
           "la cella d'inizio round(x / 50 + 1) diventa di tipo 3 (errore 18); oltre 1500 m un "
           "cartello di avviso 1200 m prima, nella cella round((x − 1200) / 50 + 1), di tipo 4 "
           "(errore 17). Le regole di finitura aggiungono marcatori prima di esso (errore 12)."},
          {"velocità", "km/h",
           "`dato0` delle celle d'inizio, di fine e di avviso; sotto i 110 km/h le regole di "
           "finitura aggiungono marcatori al suo interno e all'uscita (errore 13)"},
          {"lunghezza del rallentamento", "m",
           "la cella di fine round((x + l) / 50 + 1) diventa di tipo 2 (errore 19)"},
          {"valore del cartello", "32 bit, tenuti i 16 bit bassi",
           "`dato2` delle celle d'inizio e di fine, solo memorizzato. Il significato per il "
           "simulatore non si ricava dalla compilazione."},
          {"interruttore dell'avviso", "0 o diverso da 0",
           "se non è 0 (e x è oltre 1500 m) le quattro celle prima del cartello di avviso "
           "diventano di tipo 5 con `dato0` 1 … 4 (errore 20)"},
          {"secondo valore", "32 bit, tenuti i 16 bit bassi; 0 = nessuno",
           "se non è 0, `dato1` delle celle d'inizio, di fine e di avviso, e `dato1` 1 … 4 "
           "delle celle di tipo 5. Il significato per il simulatore non si ricava dalla "
           "compilazione."}}});
    f.push_back({TipoRiga::abbattimento,
                 true,
                 false,
                 parola_di(TipoRiga::abbattimento),
                 "`abbattimento`",
                 riga_formato(TipoRiga::abbattimento).intestazione,
                 "marcatore `abbattimento`",
                 {{"posizione", "m",
                   "cella round(posizione / 50) (senza + 1); la cella deve essere libera (errore "
                   "7)"},
                  {"valore", "32 bit; la cella tiene i 16 bit bassi; 0 o meno: nessuno",
                   "sopra 0: tipo 12 con `dato0` = valore (il tipo dei marcatori delle regole di "
                   "finitura, che portano 180); 0 o meno: tipo 13. Il significato per il "
                   "simulatore non si ricava dalla compilazione."}}});
    // The nome and testo of every field are still unset here; forme fills them in before any
    // caller sees the list.
    return f;
}

// Each field's short name and kind come from the format's row table, which the readers read
// by: the texts above only explain them.
void nomi_dal_formato(std::vector<FormaRiga>& forme) {
    for (FormaRiga& f : forme) {
        const std::span<const CampoFormato> campi = riga_formato(f.tipo).campi;
        // A count mismatch throws std::logic_error inside the static initializer of forme, so the
        // first call that reaches forme rethrows it. The language retries the initializer on the
        // next call, so the error repeats on every call.
        if (campi.size() != f.campi.size())
            throw std::logic_error("campi spiegati diversi da quelli del formato");
        for (std::size_t i = 0; i < campi.size(); ++i) {
            // Pairing is by index: the i-th hand-written triple gets the i-th format field's name,
            // so a reordered triple silently gets the wrong name.
            f.campi[i].nome = campi[i].nome;
            // testo marks a field that dividi_riga reads as one text field instead of
            // blank-separated numbers.
            f.campi[i].testo = testuale(campi[i]);
        }
    }
}

const std::vector<FormaRiga>& forme() {
    // Built only once, on the first call. The language guarantees the lambda runs once even with
    // concurrent callers. The returned reference, and every span taken from it, stay valid for the
    // rest of the program.
    static const std::vector<FormaRiga> f = [] {
        std::vector<FormaRiga> r = costruisci_forme();
        nomi_dal_formato(r);
        return r;
    }();
    return f;
}

// Only space and tab count as blanks, so other whitespace such as '\r' stays part of a field.
bool e_spazio(char c) {
    return c == ' ' || c == '\t';
}

// Trims blanks from both ends of riga[da, a) and returns the trimmed bounds with their text. On "
// ab ," with da 0 and a 5 it gives 2, 4 and "ab"; an all-blank range gives an empty field at
// position a.
CampoScritto campo_in(std::string_view riga, std::size_t da, std::size_t a) {
    while (da < a && e_spazio(riga[da])) ++da;
    std::size_t fine = a;
    while (fine > da && e_spazio(riga[fine - 1])) --fine;
    return {da, fine, std::string(riga.substr(da, fine - da))};
}

// The number fields of one comma segment: blank-separated tokens, or one empty field.
void numeri_del_segmento(std::string_view riga, std::size_t da, std::size_t a,
                         std::vector<CampoScritto>& out) {
    // Example: the segment " 10  20" yields the fields "10" and "20", each with its own offsets,
    // so blanks separate number fields just as commas do.
    bool trovato = false;
    std::size_t i = da;
    while (i < a) {
        while (i < a && e_spazio(riga[i])) ++i;
        if (i >= a) break;
        const std::size_t inizio = i;
        while (i < a && !e_spazio(riga[i])) ++i;
        out.push_back({inizio, i, std::string(riga.substr(inizio, i - inizio))});
        trovato = true;
    }
    // An empty or all-blank segment still yields one empty field, so ",," keeps the later fields
    // in their places; numero_del_campo reads that field as 0.
    if (!trovato) {
        const std::size_t p = std::min(da, a);
        out.push_back({p, p, {}});
    }
}

// Summarises one field's values from the scenario. No values gives the "absent" text, a text field
// gives only a count, and a number field gives its distinct values in ascending order, with values
// that do not parse counted as 0. Example: "50", "0", "50" give "0, 50".
std::string riassumi(const std::vector<std::string>& valori, bool testo) {
    if (valori.empty()) return "assente nello scenario fornito";
    if (testo) return std::to_string(valori.size()) + (valori.size() == 1 ? " testo" : " testi");
    std::set<long long> distinti;
    for (const std::string& v : valori) distinti.insert(numero_del_campo(v).value_or(0));
    // Above six distinct values only the smallest and largest are shown, taken from the set's
    // ordering: seven values 1 to 7 give "1 … 7".
    if (distinti.size() > 6)
        return std::to_string(*distinti.begin()) + " … " + std::to_string(*distinti.rbegin());
    std::string r;
    for (long long n : distinti) r += (r.empty() ? "" : ", ") + std::to_string(n);
    return r;
}

// Escapes each '|' as "\|" so that no text can split a Markdown table cell; every other character
// passes through unchanged.
std::string cella_md(std::string_view s) {
    std::string r;
    for (char c : s) r += c == '|' ? std::string("\\|") : std::string(1, c);
    return r;
}

}  // namespace

// The span points into the cached static vector, so it never dangles.
std::span<const FormaRiga> forme_righe() {
    return forme();
}

// Linear search over the cached forms. A row type with no entry in costruisci_forme throws
// std::logic_error, so every TipoRiga that reaches this function needs an entry.
const FormaRiga& forma_di(TipoRiga tipo) {
    for (const FormaRiga& f : forme())
        if (f.tipo == tipo) return f;
    throw std::logic_error("tipo di riga senza forma");
}

// True when the first non-blank character is '[' and a ']' follows it anywhere later. "  [Linea]
// x" is a heading; "x [a]" and "[abc" are not.
bool intestazione(std::string_view testo) {
    const auto inizio = testo.find_first_not_of(" \t");
    return inizio != std::string_view::npos && testo[inizio] == '[' &&
           testo.find(']', inizio) != std::string_view::npos;
}

std::string_view dopo_l_intestazione(std::string_view testo) {
    while (intestazione(testo)) testo.remove_prefix(testo.find(']') + 1);
    const auto inizio = testo.find_first_not_of(" \t");
    // A text made only of headings and blanks gives an empty view.
    if (inizio == std::string_view::npos) return {};
    // Trailing blanks are trimmed as well. find_last_not_of cannot fail here, because inizio has
    // already found a non-blank character.
    return testo.substr(inizio, testo.find_last_not_of(" \t") - inizio + 1);
}

// Scans kSezioni in order, skipping sections of the other description kind, and returns the first
// row whose riconosce accepts the word. If two rows accept the same word, the earlier one wins; no
// match gives nullopt.
std::optional<TipoRiga> tipo_della_parola(std::string_view parola, bool treno) {
    for (const SezioneFormato& sezione : kSezioni) {
        if (sezione.treno != treno) continue;
        for (const RigaFormato& r : sezione.righe) {
            if (riconosce(r, parola)) return r.tipo;
        }
    }

    return std::nullopt;
}

// Splits one written row into its keyword (the trimmed text before the first comma) and its
// fields, keeping each field's start and end offsets in riga. An empty keyword, or one starting
// with '[', returns before any type lookup. Without a comma, only the keyword and its type come
// back. For an unknown keyword forma stays null, and every segment is parsed as numbers.
RigaScritta dividi_riga(std::string_view riga, bool treno) {
    RigaScritta r;
    const std::size_t virgola = riga.find(',');
    r.parola = campo_in(riga, 0, std::min(virgola, riga.size()));
    if (r.parola.testo.empty() || r.parola.testo.front() == '[') return r;
    r.tipo = tipo_della_parola(r.parola.testo, treno);
    if (virgola == std::string_view::npos) return r;
    const FormaRiga* forma = r.tipo ? &forma_di(*r.tipo) : nullptr;
    std::size_t da = virgola + 1;
    for (;;) {
        // A segment is read as one text field only when it begins the form's last field and that
        // field is marked as text. Because one comma segment can hold several number fields, this
        // depends on how many fields have already been read.
        const bool testo =
            forma && r.campi.size() + 1 == forma->campi.size() && forma->campi.back().testo;
        std::size_t a = riga.find(',', da);
        // A last text field whose format form is resto_della_riga runs to the end of the row,
        // commas included. Example, with a two-field form whose second field is such text:
        // "parola, 1200, (A) (B), x" gives "1200" and then "(A) (B), x".
        if (testo && riga_formato(forma->tipo).campi.back().forma == FormaCampo::resto_della_riga)
            a = std::string_view::npos;
        // min turns npos into the row length for the final segment.
        const std::size_t fine = std::min(a, riga.size());
        if (testo)
            r.campi.push_back(campo_in(riga, da, fine));
        else
            numeri_del_segmento(riga, da, fine, r.campi);
        // The row ends when no comma follows. Fields beyond the form's count are still kept, each
        // read as numbers.
        if (a == std::string_view::npos) return r;
        da = a + 1;
    }
}

// Reads a decimal integer. An empty field is 0, one leading '+' is dropped, and from_chars accepts
// a minus sign. Anything else gives nullopt: "+" alone, trailing characters as in "12a",
// surrounding blanks, or a value outside long long.
std::optional<long long> numero_del_campo(std::string_view s) {
    if (s.empty()) return 0;
    if (s.front() == '+') s.remove_prefix(1);
    long long n = 0;
    const auto [fine, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || ec != std::errc{} || fine != s.data() + s.size()) return std::nullopt;
    return n;
}

// For each field of the row type, gathers every value written for it in righe_treno or
// righe_linea, chosen by the form's train flag, and summarises them. Rows are split again with
// dividi_riga, and rows of another type are skipped. Fields beyond the form's count are dropped,
// so the result holds exactly one string per explained field.
std::vector<std::string> valori_spediti(TipoRiga tipo) {
    const FormaRiga& forma = forma_di(tipo);
    std::vector<std::vector<std::string>> per_campo(forma.campi.size());
    for (const std::string& riga : forma.treno ? righe_treno() : righe_linea()) {
        const RigaScritta s = dividi_riga(riga, forma.treno);
        if (s.tipo != tipo) continue;
        for (std::size_t i = 0; i < s.campi.size() && i < per_campo.size(); ++i)
            per_campo[i].push_back(s.campi[i].testo);
    }
    std::vector<std::string> r;
    for (std::size_t i = 0; i < forma.campi.size(); ++i)
        r.push_back(riassumi(per_campo[i], forma.campi[i].testo));
    return r;
}

// Writes one section per form, in costruisci_forme order. Each section has a level-four heading
// with the keyword, the description, the description kind and the recognition text, followed by a
// six-column table with one row per field, numbered from 1. Every cell except the backquoted name
// passes through cella_md.
std::string tabelle_campi_markdown() {
    std::string r;
    for (const FormaRiga& f : forme()) {
        r += "#### `" + std::string(f.parola) + "`: " + std::string(f.descrizione) + " (" +
             (f.treno ? "descrizione del treno" : "descrizione della linea") +
             ", la parola chiave contiene " + std::string(f.riconoscimento) + ")\n\n";
        r += "| # | nome | campo | unità e intervallo | che cosa ne fa la compilazione | scenario "
             "fornito |\n";
        r += "|---|---|---|---|---|---|\n";
        // spediti has one entry per field of f, so indexing it with i below stays in range.
        const std::vector<std::string> spediti = valori_spediti(f.tipo);
        for (std::size_t i = 0; i < f.campi.size(); ++i) {
            const CampoRiga& c = f.campi[i];
            r += "| " + std::to_string(i + 1) + " | `" + std::string(c.nome) + "` | " +
                 cella_md(c.titolo) + " | " + cella_md(c.unita) + " | " + cella_md(c.effetto) +
                 " | " + cella_md(spediti[i]) + " |\n";
        }
        // The blank line closes the table before the next heading.
        r += "\n";
    }
    return r;
}

}  // namespace brunavia::strumento
