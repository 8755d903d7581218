// The file replacement: temporary files created exclusively under an unpredictable name, never
// over a file that already stands there; read-only targets replaced; a group never left mixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "io/file_atomico.h"
#include "tests/aiuti.h"

namespace brunavia {
namespace {

namespace fs = std::filesystem;

using prova::suffissi;

TEST(FileTemporaneo, SempreLoStessoNomePresoEUnErroreDiFile) {
    prova::CartellaTemporanea cartella;
    prova::scrivi_byte(cartella / ".f.txt.A.tmp", "gia qui");
    try {
        crea_temporaneo(cartella / "f.txt", suffissi({"A"}));
        FAIL() << "la creazione doveva fallire";
    } catch (const ErroreFile& e) {
        EXPECT_EQ(e.file(), cartella / "f.txt");
        EXPECT_EQ(std::string(e.what()), "f.txt: esiste già");
    }
    EXPECT_EQ(prova::leggi_byte(cartella / ".f.txt.A.tmp"), "gia qui");
}

TEST(FileTemporaneo, SuffissiImprevedibili) {
    const std::string a = suffisso_casuale();
    const std::string b = suffisso_casuale();
    EXPECT_EQ(a.size(), 10u);
    EXPECT_NE(a, b);
    for (const char c : a + b) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
}

// A read-only target (Windows' attribute, POSIX's missing write rights) is replaced, as on
// POSIX only the folder's rights count; the new file is writable and no temporary file stays.
TEST(SostituisciFile, UnaDestinazioneDiSolaLetturaESostituita) {
    prova::CartellaTemporanea cartella;
    const auto f = cartella / "Brunavia_706.sim";
    prova::scrivi_byte(f, "vecchio");
    constexpr auto kScrittura =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(f, kScrittura, fs::perm_options::remove);
    ASSERT_EQ(fs::status(f).permissions() & fs::perms::owner_write, fs::perms::none);

    sostituisci_file(f, "nuovo");

    EXPECT_EQ(prova::leggi_byte(f), "nuovo");
    EXPECT_NE(fs::status(f).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(std::distance(fs::directory_iterator(cartella.percorso()), {}), 1);
}

// The system's disk that fails one chosen step, its n-th call of any operation (0 for none),
// with a disk error; it lists the steps it is asked for.
class DiscoCheCede : public DiscoDelSistema {
public:
    explicit DiscoCheCede(std::size_t passo_che_cede = 0) : cede_(passo_che_cede) {}

    std::vector<std::string> passi;

    sistema::FileNuovo crea(const fs::path& p, std::error_code& e) override {
        return cede("crea", e) ? sistema::FileNuovo() : DiscoDelSistema::crea(p, e);
    }
    bool scrivi(sistema::FileNuovo& f, const char* d, std::size_t n, std::error_code& e) override {
        return !cede("scrivi", e) && DiscoDelSistema::scrivi(f, d, n, e);
    }
    bool sincronizza(sistema::FileNuovo& f, std::error_code& e) override {
        return !cede("sincronizza", e) && DiscoDelSistema::sincronizza(f, e);
    }
    bool chiudi(sistema::FileNuovo& f, std::error_code& e) override {
        return !cede("chiudi", e) && DiscoDelSistema::chiudi(f, e);
    }
    bool attendi_libero(const fs::path& p, std::error_code& e) override {
        return !cede("attendi_libero", e) && DiscoDelSistema::attendi_libero(p, e);
    }
    bool sposta(const fs::path& da, const fs::path& a, std::error_code& e) override {
        return !cede("sposta", e) && DiscoDelSistema::sposta(da, a, e);
    }
    bool rimuovi(const fs::path& p, std::error_code& e) override {
        return !cede("rimuovi", e) && DiscoDelSistema::rimuovi(p, e);
    }
    bool sincronizza_cartella(const fs::path& p, std::error_code& e) override {
        return !cede("sincronizza_cartella", e) && DiscoDelSistema::sincronizza_cartella(p, e);
    }

private:
    // Lists the step; true (with the error set) when it is the one that fails.
    bool cede(const std::string& operazione, std::error_code& e) {
        const auto volte = std::count_if(passi.begin(), passi.end(), [&](const std::string& p) {
            return p.starts_with(operazione + " ");
        });
        passi.push_back(operazione + " " + std::to_string(volte + 1));
        if (passi.size() != cede_) return false;
        e = std::make_error_code(std::errc::io_error);
        return true;
    }
    std::size_t cede_;
};

// A group of three compiled files replaced over a disk that fails any one step: afterwards the
// folder holds either the three old files (or none, where there was none) and the replacement
// reports the failure, or the three new ones; never a mix, and no temporary file beside them
// (a failed removal of an old copy once the new ones are in place leaves that copy).
TEST(SostituisciGruppo, UnPassoCheFallisceNonLasciaMaiVecchiENuoviMescolati) {
    const std::vector<std::string> nomi = {"Brunavia_linea.dat", "Brunavia_706.sim",
                                           "Brunavia_706.dat"};
    // Which of the three files stand there before: all, none, the middle one missing.
    const std::vector<std::vector<bool>> prima = {
        {true, true, true}, {false, false, false}, {true, false, true}};
    const auto nuovi = [&](const prova::CartellaTemporanea& c) {
        std::vector<FileNuovo> gruppo;
        for (const auto& n : nomi) gruppo.emplace_back(c / n, "nuovo " + n);
        return gruppo;
    };
    for (const auto& esistenti : prima) {
        const auto prepara = [&](const prova::CartellaTemporanea& c) {
            for (std::size_t i = 0; i < nomi.size(); ++i) {
                if (esistenti[i]) prova::scrivi_byte(c / nomi[i], "vecchio " + nomi[i]);
            }
        };
        std::vector<std::string> passi;
        {
            prova::CartellaTemporanea cartella;
            prepara(cartella);
            DiscoCheCede disco;
            sostituisci_file_insieme(nuovi(cartella), disco);
            passi = disco.passi;
        }
        for (std::size_t n = 1; n <= passi.size(); ++n) {
            SCOPED_TRACE("cede il passo " + passi[n - 1] + " (" + std::to_string(n) + ")");
            prova::CartellaTemporanea cartella;
            prepara(cartella);
            DiscoCheCede disco(n);
            bool fallita = false;
            try {
                sostituisci_file_insieme(nuovi(cartella), disco);
            } catch (const ErroreFile&) {
                fallita = true;
            }
            std::set<std::string> attesi;
            for (std::size_t i = 0; i < nomi.size(); ++i) {
                const auto f = cartella / nomi[i];
                if (fallita && !esistenti[i]) {
                    EXPECT_FALSE(fs::exists(f)) << nomi[i];
                    continue;
                }
                EXPECT_EQ(prova::leggi_byte(f), (fallita ? "vecchio " : "nuovo ") + nomi[i]);
                attesi.insert(nomi[i]);
            }
            std::set<std::string> presenti = prova::nomi_in(cartella.percorso());
            if (!fallita && passi[n - 1].starts_with("rimuovi ")) {
                EXPECT_LE(presenti.size(), attesi.size() + 1);
                std::erase_if(presenti, [](const std::string& x) { return x.ends_with(".tmp"); });
            }
            EXPECT_EQ(presenti, attesi);
        }
    }
}

}  // namespace
}  // namespace brunavia
