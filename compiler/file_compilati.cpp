/*
 * Writes the compiled model as binary. The plan is written as its x column and then its y column,
 * each point carrying a type code. The table is written row by row, member by member, and the
 * cells are written as fixed-size records. timbra_modello claims the scenario row and cell 1 for
 * the stamps and the race codes, and reports an error if those slots are already used. The same
 * writers feed both in-memory serialization through in_memoria and the group of files handed to
 * sostituisci_file_insieme, where the plan file is included only when flag_linea is nonzero.
 */
#include "compiler/file_compilati.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "compiler/codici_gara.h"
#include "compiler/disposizione.h"
#include "compiler/errori.h"
#include "io/file_atomico.h"
#include "io/nomi_file.h"

namespace brunavia {
namespace {

// Stamps of a compiled scenario.
constexpr std::int16_t kTimbroTabella = 610;  // row 85 `numero1`
constexpr std::int16_t kTimbroCelle = 5121;   // cell 1 `dato0`
// Because the stamp sits at index 1, timbra_modello needs at least two cells.
constexpr std::size_t kCellaTimbro = 1;

// The bytes of a plan value: its 2-byte type code, then the value the type carries.
BRUNAVIA_PASSO_BUFFER void scrivi_punto(FlussoByte& s, std::uint8_t tipo, double valore) {
    const auto codice = static_cast<std::uint16_t>(tipo);
    // Codes other than reale64 and intero16 write only their 2-byte code and no value. The
    // intero16 case truncates the double through the cast.
    switch (tipo) {
        case Tracciato::reale64: {
            char* p = s.riserva(kByteTipoPunto + sizeof(double));
            FlussoByte::metti(p, codice);
            FlussoByte::metti(p + kByteTipoPunto, valore);
            break;
        }
        case Tracciato::intero16: {
            char* p = s.riserva(kByteTipoPunto + sizeof(std::int16_t));
            FlussoByte::metti(p, codice);
            FlussoByte::metti(p + kByteTipoPunto, static_cast<std::int16_t>(valore));
            break;
        }
        default:
            FlussoByte::metti(s.riserva(kByteTipoPunto), codice);
    }
}

// One column of the plan, every point with its type code; the column and the type codes are
// checked once to be of the same length, then copied without a check per point.
BRUNAVIA_COPIA_IN_BLOCCO
void scrivi_colonna(FlussoByte& s, const Tracciato& t, const std::vector<double>& colonna) {
    // A length mismatch is treated as a logic error that throws, rather than being reported
    // through an Errore number.
    if (t.tipo.size() != colonna.size()) {
        throw std::logic_error("colonna del tracciato e tipi di lunghezza diversa");
    }
    const std::uint8_t* tipo = t.tipo.data();
    const double* valore = colonna.data();
    const std::size_t punti = colonna.size();
    // The loop indexes both arrays without a bound check, relying on the length check above.
    for (std::size_t i = 0; i < punti; ++i) scrivi_punto(s, tipo[i], valore[i]);
}

// A text member: its length in 16 bits, then its Windows-1252 bytes.
void scrivi_testo(FlussoByte& s, const std::string& t) {
    // The length prefix is only 16 bits, so a longer text throws instead of writing a wrapped
    // length.
    if (t.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw std::length_error("testo di una voce oltre 65535 byte");
    }
    s.u16(static_cast<std::uint16_t>(t.size()));
    s.byte(t);
}

void scrivi_voce(FlussoByte& s, const voce& v) {
    // Members are written in the order membri_voce gives them: strings with a length prefix, and
    // every other member as its raw bytes.
    membri_voce(v, [&s](const auto& membro, const char*) {
        if constexpr (std::is_same_v<std::decay_t<decltype(membro)>, std::string>) {
            scrivi_testo(s, membro);
        } else {
            FlussoByte::metti(s.riserva(sizeof membro), membro);
        }
    });
}

BRUNAVIA_SENZA_COPERTURA
void scrivi_cella(FlussoByte& s, const cella& c) {
    // The record is reserved once and the members are packed one after another, so their sizes
    // must add up to no more than kByteCella.
    char* p = s.riserva(kByteCella);
    membri_cella(c, [&p](const auto& membro, const char*) {
        FlussoByte::metti(p, membro);
        p += sizeof membro;
    });
}

// The bytes a content function writes, collected in memory.
template <typename Scrivi>
std::string in_memoria(Scrivi&& scrivi) {
    DestinazioneStringa d;
    {
        FlussoByte s(d);
        scrivi(s);
        // svuota pushes the buffered bytes into `d` before the stream is destroyed, and the inner
        // scope ends the stream before d.byte() is read.
        s.svuota();
    }
    return std::move(d.byte());
}

}  // namespace

void timbra_modello(Form1& f) {
    if (f.celle.size() <= kCellaTimbro) throw std::logic_error("celle non dimensionate");
    voce& scenario = f.tabella[riga_tabella::scenario];
    cella& timbro = f.celle[kCellaTimbro];
    // Both stamp slots must still be zero. The stamps are written before the race-code slots are
    // checked, so an error at the next check leaves them set.
    if (scenario.numero1 != 0 || timbro.dato0 != 0) errore(f, Errore::timbro_occupato);
    scenario.numero1 = kTimbroTabella;
    timbro.dato0 = kTimbroCelle;
    if (scenario.codice != 0 || timbro.dato1 != 0) errore(f, Errore::codici_gara_occupati);
    // The race codes are computed only after both stamps are in place.
    scenario.codice = codice_gara_st(f);
    timbro.dato1 = codice_gara_og(f);
}

void scrivi_tracciato(FlussoByte& s, const Tracciato& t) {
    // The whole x column is written before any of the y column.
    scrivi_colonna(s, t, t.x);
    scrivi_colonna(s, t, t.y);
}

void scrivi_tabella(FlussoByte& s, const Form1& f) {
    for (const voce& v : f.tabella) scrivi_voce(s, v);
}

void scrivi_celle(FlussoByte& s, const Form1& f) {
    for (const cella& c : f.celle) scrivi_cella(s, c);
}

std::string serializza_tracciato(const Tracciato& t) {
    return in_memoria([&t](FlussoByte& s) { scrivi_tracciato(s, t); });
}

std::string serializza_tabella(const Form1& f) {
    return in_memoria([&f](FlussoByte& s) { scrivi_tabella(s, f); });
}

std::string serializza_celle(const Form1& f) {
    return in_memoria([&f](FlussoByte& s) { scrivi_celle(s, f); });
}

void scrivi_file_compilati(const Form1& f, const std::filesystem::path& cartella) {
    std::vector<FileDaScrivere> gruppo;
    // A line plan is written only when flag_linea is set. The table and cell files are always
    // written.
    if (f.flag_linea != 0) {
        gruppo.push_back({cartella / percorso_utf8(nomi_file::piano_linea(f)),
                          [&f](FlussoByte& s) { scrivi_tracciato(s, f.tracciato); }});
    }
    gruppo.push_back({cartella / percorso_utf8(nomi_file::tabella_scenario(f)),
                      [&f](FlussoByte& s) { scrivi_tabella(s, f); }});
    gruppo.push_back({cartella / percorso_utf8(nomi_file::celle_treno(f)),
                      [&f](FlussoByte& s) { scrivi_celle(s, f); }});
    // The files are handed over as a single group rather than written one by one.
    sostituisci_file_insieme(gruppo);
}

}  // namespace brunavia
