#include <windows.h>

#include <iostream>
#include <streambuf>
#include <string>

#include "io/console.h"

namespace brunavia {
namespace {

bool e_console(HANDLE h) {
    DWORD modo = 0;
    return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &modo) != 0;
}

// The length of the longest start of `testo` that ends with a whole UTF-8 character: the
// bytes of a character cut in two wait for the rest.
std::size_t fino_a_carattere_intero(const std::string& testo) {
    std::size_t fine = testo.size();
    for (std::size_t indietro = 1; indietro <= 3 && indietro <= testo.size(); ++indietro) {
        const auto c = static_cast<unsigned char>(testo[testo.size() - indietro]);
        if ((c & 0xC0) != 0x80) {  // the first byte of the last character
            const std::size_t lunghezza = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (lunghezza > indietro) fine = testo.size() - indietro;
            break;
        }
    }
    return fine;
}

// A standard stream's buffer that hands its UTF-8 text to the console as UTF-16.
class BufferConsole : public std::streambuf {
public:
    explicit BufferConsole(HANDLE console) : console_(console) {}

protected:
    int overflow(int c) override {
        if (c != traits_type::eof()) attesa_.push_back(static_cast<char>(c));
        if (attesa_.size() >= kBlocco) scarica();
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* dati, std::streamsize quanti) override {
        attesa_.append(dati, static_cast<std::size_t>(quanti));
        if (attesa_.size() >= kBlocco) scarica();
        return quanti;
    }
    int sync() override {
        scarica();
        return 0;
    }

private:
    static constexpr std::size_t kBlocco = 4096;

    void scarica() {
        const std::size_t intero = fino_a_carattere_intero(attesa_);
        if (intero == 0) return;
        const int n =
            ::MultiByteToWideChar(CP_UTF8, 0, attesa_.data(), static_cast<int>(intero), nullptr, 0);
        std::wstring largo(static_cast<std::size_t>(n), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, attesa_.data(), static_cast<int>(intero), largo.data(),
                              n);
        const wchar_t* resto = largo.data();
        DWORD mancano = static_cast<DWORD>(largo.size());
        while (mancano > 0) {
            DWORD scritti = 0;
            if (!::WriteConsoleW(console_, resto, mancano, &scritti, nullptr) || scritti == 0) {
                break;
            }
            resto += scritti;
            mancano -= scritti;
        }
        attesa_.erase(0, intero);
    }

    HANDLE console_;
    std::string attesa_;
};

// Gives `flusso` a console buffer when its handle is a console. The buffer is never freed:
// the run-time flushes the standard streams after every static object is gone.
void su_console(std::ostream& flusso, DWORD quale) {
    const HANDLE h = ::GetStdHandle(quale);
    if (e_console(h)) flusso.rdbuf(new BufferConsole(h));
}

}  // namespace

void prepara_console() {
    su_console(std::cout, STD_OUTPUT_HANDLE);
    su_console(std::cerr, STD_ERROR_HANDLE);
}

bool a_schermo(const std::ostream& flusso) {
    if (&flusso == &std::cout) return e_console(::GetStdHandle(STD_OUTPUT_HANDLE));
    if (&flusso == &std::cerr) return e_console(::GetStdHandle(STD_ERROR_HANDLE));
    return false;
}

bool console_propria() {
    DWORD processi[2] = {};
    return ::GetConsoleProcessList(processi, 2) == 1 &&
           e_console(::GetStdHandle(STD_OUTPUT_HANDLE));
}

void attendi_tasto() {
    const HANDLE ingresso = ::GetStdHandle(STD_INPUT_HANDLE);
    if (!e_console(ingresso)) return;
    ::FlushConsoleInputBuffer(ingresso);
    for (;;) {
        INPUT_RECORD evento;
        DWORD letti = 0;
        if (!::ReadConsoleInputW(ingresso, &evento, 1, &letti) || letti == 0) return;
        if (evento.EventType == KEY_EVENT && evento.Event.KeyEvent.bKeyDown) return;
    }
}

}  // namespace brunavia
