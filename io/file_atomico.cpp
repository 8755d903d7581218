#include "io/file_atomico.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <string_view>
#include <system_error>

namespace brunavia {
namespace {

// How many taken names creating a temporary file passes over before it gives up.
constexpr int kTentativiTemporaneo = 100;

// A temporary file open for writing; its bytes go straight to the descriptor, a buffer at a
// time. A failure is reported against the file it stands for.
class Temporaneo : public DestinazioneByte {
public:
    Temporaneo(const std::filesystem::path& destinazione, Disco& disco)
        : destinazione_(destinazione),
          disco_(disco),
          t_(crea_temporaneo(destinazione, suffisso_casuale, disco)) {}

    void ricevi(const char* dati, std::size_t quanti) override {
        std::error_code errore;
        if (!disco_.scrivi(t_.file, dati, quanti, errore)) throw ErroreFile(destinazione_, errore);
    }
    // Flushed to the disk before it is closed, so that once renamed it is never found empty
    // after a crash.
    void chiudi() {
        std::error_code errore;
        if (!disco_.sincronizza(t_.file, errore) || !disco_.chiudi(t_.file, errore)) {
            throw ErroreFile(destinazione_, errore);
        }
    }
    const std::filesystem::path& percorso() const { return t_.percorso; }

private:
    std::filesystem::path destinazione_;
    Disco& disco_;
    FileTemporaneo t_;
};

// One file of a group on its way in: the temporary file with its new content, the name
// reserved beside it for the old file, and how far the swap has gone.
struct Scambio {
    std::filesystem::path destinazione;
    std::filesystem::path nuovo;
    std::filesystem::path da_parte;
    bool vecchio_da_parte = false;  // the old file is under `da_parte`
    bool nuovo_al_posto = false;    // the new file is under `destinazione`
};

// Replaces the files of a group in steps that can each be undone: the new contents into
// temporary files flushed to the disk; a name reserved beside each old file; every old file
// set aside under it; every new file put in place; the folders flushed. Until the last step
// succeeds `annulla` puts every old file back; then `concludi` removes the old copies.
class SostituzioneDiGruppo {
public:
    explicit SostituzioneDiGruppo(Disco& disco) : disco_(disco) {}
    SostituzioneDiGruppo(const SostituzioneDiGruppo&) = delete;
    SostituzioneDiGruppo& operator=(const SostituzioneDiGruppo&) = delete;

    void scrivi(const FileDaScrivere& file) {
        Scambio& s = scambi_.emplace_back();
        s.destinazione = file.percorso;
        Temporaneo t(file.percorso, disco_);
        s.nuovo = t.percorso();
        FlussoByte flusso(t);
        file.scrivi(flusso);
        flusso.svuota();
        t.chiudi();
    }

    void attendi_liberi() {
        for (const Scambio& s : scambi_) passo(s, disco_.attendi_libero(s.destinazione, errore_));
    }

    // An empty file under each reserved name, so that no other file is ever replaced by the
    // old one.
    void riserva_nomi() {
        for (Scambio& s : scambi_) {
            FileTemporaneo t = crea_temporaneo(s.destinazione, suffisso_casuale, disco_);
            s.da_parte = t.percorso;
            passo(s, disco_.chiudi(t.file, errore_));
        }
    }

    // A missing old file is no failure: there is nothing to set aside.
    void metti_da_parte_i_vecchi() {
        for (Scambio& s : scambi_) {
            s.vecchio_da_parte = disco_.sposta(s.destinazione, s.da_parte, errore_);
            if (!s.vecchio_da_parte && errore_ != std::errc::no_such_file_or_directory) {
                passo(s, false);
            }
        }
    }

    void metti_al_posto_i_nuovi() {
        for (Scambio& s : scambi_) {
            s.nuovo_al_posto = disco_.sposta(s.nuovo, s.destinazione, errore_);
            passo(s, s.nuovo_al_posto);
        }
    }

    // Each folder once, so that the renames are on the disk.
    void sincronizza_cartelle() {
        std::vector<std::filesystem::path> fatte;
        for (const Scambio& s : scambi_) {
            const auto cartella = cartella_di(s.destinazione);
            if (std::find(fatte.begin(), fatte.end(), cartella) != fatte.end()) continue;
            passo(s, disco_.sincronizza_cartella(cartella, errore_));
            fatte.push_back(cartella);
        }
    }

    // Every new file is in place: the old copies go, and a copy that cannot be removed stays
    // beside them.
    void concludi() noexcept {
        for (const Scambio& s : scambi_) rimuovi(s.da_parte);
    }

    // Every old file back where it was, a new file where there was none removed, and no
    // temporary file left; an old copy that cannot be put back is kept under its reserved name.
    void annulla() noexcept {
        for (auto s = scambi_.rbegin(); s != scambi_.rend(); ++s) {
            std::error_code ignora;
            if (s->vecchio_da_parte) {
                s->vecchio_da_parte = !disco_.sposta(s->da_parte, s->destinazione, ignora);
            } else if (s->nuovo_al_posto) {
                disco_.rimuovi(s->destinazione, ignora);
            }
            if (!s->nuovo_al_posto) rimuovi(s->nuovo);
            if (!s->vecchio_da_parte) rimuovi(s->da_parte);
        }
    }

private:
    static std::filesystem::path cartella_di(const std::filesystem::path& file) {
        const auto cartella = file.parent_path();
        return cartella.empty() ? std::filesystem::path(".") : cartella;
    }

    void rimuovi(const std::filesystem::path& percorso) noexcept {
        std::error_code ignora;
        if (!percorso.empty()) disco_.rimuovi(percorso, ignora);
    }

    // A step of one file that failed stops the replacement, naming the file.
    void passo(const Scambio& s, bool riuscito) const {
        if (!riuscito) throw ErroreFile(s.destinazione, errore_);
    }

    Disco& disco_;
    std::vector<Scambio> scambi_;
    std::error_code errore_;
};

}  // namespace

std::string suffisso_casuale() {
    static constexpr std::string_view kCaratteri =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device casuale;
    std::uniform_int_distribution<std::size_t> scelta(0, kCaratteri.size() - 1);
    std::string suffisso(10, ' ');
    for (char& c : suffisso) c = kCaratteri[scelta(casuale)];
    return suffisso;
}

FileTemporaneo crea_temporaneo(const std::filesystem::path& destinazione,
                               const std::function<std::string()>& suffisso, Disco& disco) {
    const std::string prefisso = "." + utf8_di(destinazione.filename()) + ".";
    std::error_code errore = std::make_error_code(std::errc::file_exists);
    for (int tentativo = 0; tentativo < kTentativiTemporaneo && sistema::nome_occupato(errore);
         ++tentativo) {
        auto percorso = destinazione.parent_path() / percorso_utf8(prefisso + suffisso() + ".tmp");
        errore.clear();
        sistema::FileNuovo file = disco.crea(percorso, errore);
        if (file.aperto()) return {std::move(file), std::move(percorso)};
    }
    throw ErroreFile(destinazione, errore);
}

ErroreFile::ErroreFile(const std::filesystem::path& file, const std::string& motivo)
    : std::runtime_error(utf8_di(file.filename()) + ": " + motivo), file_(file), motivo_(motivo) {}

ErroreFile::ErroreFile(const std::filesystem::path& file, const std::error_code& codice)
    : ErroreFile(file, motivo_italiano(codice)) {}

std::string ErroreFile::riga() const {
    return "Errore sul file " + utf8_di(file_) + ": " + motivo_;
}

void sostituisci_file(const std::filesystem::path& percorso, std::string_view contenuto) {
    sostituisci_file_insieme(
        {FileDaScrivere{percorso, [contenuto](FlussoByte& s) { s.byte(contenuto); }}});
}

void sostituisci_file_insieme(const std::vector<FileNuovo>& gruppo, Disco& disco) {
    std::vector<FileDaScrivere> file;
    for (const auto& [percorso, contenuto] : gruppo) {
        file.push_back({percorso, [&c = contenuto](FlussoByte& s) { s.byte(c); }});
    }
    sostituisci_file_insieme(file, disco);
}

void sostituisci_file_insieme(const std::vector<FileDaScrivere>& gruppo, Disco& disco) {
    for (const auto& file : gruppo) {
        std::error_code ignora;
        if (std::filesystem::is_directory(file.percorso, ignora)) {
            throw ErroreFile(file.percorso, std::make_error_code(std::errc::is_a_directory));
        }
    }
    SostituzioneDiGruppo sostituzione(disco);
    try {
        for (const auto& file : gruppo) sostituzione.scrivi(file);
        sostituzione.attendi_liberi();
        sostituzione.riserva_nomi();
        sostituzione.metti_da_parte_i_vecchi();
        sostituzione.metti_al_posto_i_nuovi();
        sostituzione.sincronizza_cartelle();
    } catch (...) {
        sostituzione.annulla();
        throw;
    }
    sostituzione.concludi();
}

}  // namespace brunavia
