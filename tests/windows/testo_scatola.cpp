// Prints, in UTF-8, the text of the message box whose title is TITLE, once it is there (at
// most 60 s later): testo_scatola TITLE. Exit 1 when no such box appears.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 64;
    // A message box is a dialog (class #32770) whose text is the static control 0xFFFF.
    constexpr int kTestoScatola = 0xFFFF;
    for (int tentativo = 0; tentativo < 600; ++tentativo) {
        const HWND scatola = ::FindWindowW(L"#32770", argv[1]);
        wchar_t testo[8192] = {};
        if (scatola != nullptr && ::GetDlgItemTextW(scatola, kTestoScatola, testo, 8192) > 0) {
            char utf8[4 * 8192] = {};
            const int n =
                ::WideCharToMultiByte(CP_UTF8, 0, testo, -1, utf8, sizeof utf8, nullptr, nullptr);
            std::fwrite(utf8, 1, static_cast<std::size_t>(n > 0 ? n - 1 : 0), stdout);
            std::fputc('\n', stdout);
            return 0;
        }
        ::Sleep(100);
    }
    return 1;
}
