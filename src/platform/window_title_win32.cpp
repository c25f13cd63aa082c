// Windows: the toolkit creates the window with the ANSI calls, which read the title's bytes in
// the system's code page: right where that is Latin-1's superset 1252, wrong in Polish, Greek
// or Japanese locales. Giving the title again in UTF-16 makes it right in every locale.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstddef>

#include "platform/window_title.h"

namespace {

const std::size_t TamanhoMaximoDoTitulo = 255;  // characters; the program's has 42

}  // namespace

void DefineTituloDaJanela(const char *tituloLatin1) {
    const HDC contexto = wglGetCurrentDC();
    const HWND janela = contexto != nullptr ? WindowFromDC(contexto) : nullptr;
    if (janela == nullptr) return;

    // Each Latin-1 byte is the code point of the same number, one UTF-16 unit each.
    wchar_t utf16[TamanhoMaximoDoTitulo + 1];
    std::size_t n = 0;
    for (; tituloLatin1[n] != '\0' && n < TamanhoMaximoDoTitulo; ++n) {
        utf16[n] = static_cast<wchar_t>(static_cast<unsigned char>(tituloLatin1[n]));
    }
    utf16[n] = L'\0';

    // Straight to the Unicode default handling: SetWindowTextW would pass through the toolkit's
    // ANSI window procedure, which converts the text back to the code page on its way.
    DefWindowProcW(janela, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(utf16));
}
