#pragma once

// The file operations that replacing files is made of, behind one interface: the system's own
// (DiscoDelSistema, over sistema_posix.cpp or sistema_win32.cpp) and, in the tests, a double
// that fails the step they choose.

#include <cstddef>
#include <filesystem>
#include <system_error>

#include "io/sistema.h"

namespace brunavia {

// Each operation returns false (a file that is not open, for `crea`) with `errore` set when the
// system refuses it.
class Disco {
public:
    virtual ~Disco() = default;

    // Creates a file exclusively, open for writing (sistema::FileNuovo).
    virtual sistema::FileNuovo crea(const std::filesystem::path& percorso,
                                    std::error_code& errore) = 0;
    virtual bool scrivi(sistema::FileNuovo& file, const char* dati, std::size_t quanti,
                        std::error_code& errore) = 0;
    // Flushes what was written to the file to the disk.
    virtual bool sincronizza(sistema::FileNuovo& file, std::error_code& errore) = 0;
    virtual bool chiudi(sistema::FileNuovo& file, std::error_code& errore) = 0;
    // Waits while another program holds the file in a way that stops its replacement.
    virtual bool attendi_libero(const std::filesystem::path& percorso, std::error_code& errore) = 0;
    // Renames `da` to `a`, replacing any file there.
    virtual bool sposta(const std::filesystem::path& da, const std::filesystem::path& a,
                        std::error_code& errore) = 0;
    virtual bool rimuovi(const std::filesystem::path& percorso, std::error_code& errore) = 0;
    // Flushes the folder's names (the renames done in it) to the disk.
    virtual bool sincronizza_cartella(const std::filesystem::path& cartella,
                                      std::error_code& errore) = 0;
};

// The system's file operations.
class DiscoDelSistema : public Disco {
public:
    sistema::FileNuovo crea(const std::filesystem::path& percorso,
                            std::error_code& errore) override;
    bool scrivi(sistema::FileNuovo& file, const char* dati, std::size_t quanti,
                std::error_code& errore) override;
    bool sincronizza(sistema::FileNuovo& file, std::error_code& errore) override;
    bool chiudi(sistema::FileNuovo& file, std::error_code& errore) override;
    bool attendi_libero(const std::filesystem::path& percorso, std::error_code& errore) override;
    bool sposta(const std::filesystem::path& da, const std::filesystem::path& a,
                std::error_code& errore) override;
    bool rimuovi(const std::filesystem::path& percorso, std::error_code& errore) override;
    bool sincronizza_cartella(const std::filesystem::path& cartella,
                              std::error_code& errore) override;
};

// The one the program uses.
Disco& disco_del_sistema();

}  // namespace brunavia
