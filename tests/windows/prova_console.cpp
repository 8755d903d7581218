// Runs brunavia-tool.exe on a console and reports what the console shows, in UTF-8, in the
// file OUT:
//   prova_console doppio_clic TOOL OUT   TOOL alone on a new console of its own, as a double
//                                        click starts it; once it has written, a key is pressed
//   prova_console pagina TOOL OUT ARGS   TOOL with ARGS on this program's own new console, set
//                                        to code page 850; OUT then starts with the console's
//                                        code page after TOOL ended ("pagina N")
// The exit status is TOOL's; 100 and above when the console could not be driven.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring& testo) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, testo.data(), static_cast<int>(testo.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string r(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, testo.data(), static_cast<int>(testo.size()), r.data(), n,
                          nullptr, nullptr);
    return r;
}

// The console's text, one line per row of its buffer, trailing blanks removed, up to the row
// of the cursor.
std::wstring schermo() {
    const HANDLE uscita =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(uscita, &info)) return L"";
    std::wstring testo;
    for (SHORT riga = 0; riga <= info.dwCursorPosition.Y; ++riga) {
        std::wstring r(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD letti = 0;
        ::ReadConsoleOutputCharacterW(uscita, r.data(), static_cast<DWORD>(r.size()),
                                      COORD{0, riga}, &letti);
        r.resize(letti);
        while (!r.empty() && r.back() == L' ') r.pop_back();
        testo += r + L"\n";
    }
    ::CloseHandle(uscita);
    return testo;
}

void scrivi(const wchar_t* file, const std::string& testo) {
    FILE* f = ::_wfopen(file, L"wb");
    if (f == nullptr) return;
    std::fwrite(testo.data(), 1, testo.size(), f);
    std::fclose(f);
}

std::wstring riga_di_comando(int argc, wchar_t** argv, int da) {
    std::wstring riga = L"\"" + std::wstring(argv[2]) + L"\"";
    for (int i = da; i < argc; ++i) riga += L" \"" + std::wstring(argv[i]) + L"\"";
    return riga;
}

int attendi_fine(PROCESS_INFORMATION& p) {
    if (::WaitForSingleObject(p.hProcess, 30000) != WAIT_OBJECT_0) {
        ::TerminateProcess(p.hProcess, 103);
        return 103;
    }
    DWORD stato = 0;
    ::GetExitCodeProcess(p.hProcess, &stato);
    ::CloseHandle(p.hProcess);
    ::CloseHandle(p.hThread);
    return static_cast<int>(stato);
}

// Starts TOOL alone on a new console and, `attesa` ms later, joins that console and reads it.
// The tool counts the processes on its console first thing: joining before it has done so
// makes it count two. True when the screen asks for a key (the tool is waiting for it).
bool avvia_e_leggi(std::wstring riga, DWORD attesa, PROCESS_INFORMATION& p, std::wstring& testo) {
    STARTUPINFOW avvio = {};
    avvio.cb = sizeof avvio;
    if (!::CreateProcessW(nullptr, riga.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                          nullptr, nullptr, &avvio, &p)) {
        return false;
    }
    ::Sleep(attesa);
    if (!::AttachConsole(p.dwProcessId)) return false;
    testo = schermo();
    return testo.find(L"tasto") != std::wstring::npos &&
           ::WaitForSingleObject(p.hProcess, 1000) == WAIT_TIMEOUT;
}

int doppio_clic(int argc, wchar_t** argv) {
    const std::wstring riga = riga_di_comando(argc, argv, 4);
    ::FreeConsole();
    // A slow start (a loaded machine) is given more time, never a pass.
    std::wstring testo;
    PROCESS_INFORMATION p = {};
    bool in_attesa = false;
    for (const DWORD attesa : {2000ul, 8000ul, 30000ul}) {
        in_attesa = avvia_e_leggi(riga, attesa, p, testo);
        if (in_attesa) break;
        ::FreeConsole();
        if (p.hProcess != nullptr) {
            ::TerminateProcess(p.hProcess, 0);
            ::CloseHandle(p.hProcess);
            ::CloseHandle(p.hThread);
            p = {};
        }
    }
    scrivi(argv[3], utf8(testo));
    if (!in_attesa) return 102;
    // Press a key.
    const HANDLE ingresso =
        ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    INPUT_RECORD tasto[2] = {};
    for (int i = 0; i < 2; ++i) {
        tasto[i].EventType = KEY_EVENT;
        tasto[i].Event.KeyEvent.bKeyDown = i == 0;
        tasto[i].Event.KeyEvent.wRepeatCount = 1;
        tasto[i].Event.KeyEvent.wVirtualKeyCode = VK_SPACE;
        tasto[i].Event.KeyEvent.uChar.UnicodeChar = L' ';
    }
    DWORD scritti = 0;
    ::WriteConsoleInputW(ingresso, tasto, 2, &scritti);
    return attendi_fine(p);
}

int pagina(int argc, wchar_t** argv) {
    ::FreeConsole();
    if (!::AllocConsole()) return 101;
    ::SetConsoleOutputCP(850);
    std::wstring riga = riga_di_comando(argc, argv, 4);
    STARTUPINFOW avvio = {};
    avvio.cb = sizeof avvio;
    avvio.dwFlags = STARTF_USESTDHANDLES;
    const auto apri = [](const wchar_t* nome) {
        SECURITY_ATTRIBUTES ereditabile = {sizeof ereditabile, nullptr, TRUE};
        return ::CreateFileW(nome, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &ereditabile, OPEN_EXISTING, 0, nullptr);
    };
    avvio.hStdInput = apri(L"CONIN$");
    avvio.hStdOutput = apri(L"CONOUT$");
    avvio.hStdError = avvio.hStdOutput;
    PROCESS_INFORMATION p = {};
    if (!::CreateProcessW(nullptr, riga.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &avvio,
                          &p)) {
        return 101;
    }
    const int stato = attendi_fine(p);
    scrivi(argv[3], "pagina " + std::to_string(::GetConsoleOutputCP()) + "\n" + utf8(schermo()));
    return stato;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 100;
    const std::wstring modo = argv[1];
    if (modo == L"doppio_clic") return doppio_clic(argc, argv);
    if (modo == L"pagina") return pagina(argc, argv);
    return 100;
}
