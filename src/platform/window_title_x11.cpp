// X11: the toolkit puts the Latin-1 bytes in WM_NAME and WM_ICON_NAME as STRING, which is
// right for window managers that read only those. Many read them as UTF-8 or prefer the
// _NET_WM_NAME and _NET_WM_ICON_NAME properties, in UTF-8: those get the same title too.
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstddef>
#include <initializer_list>

#include "platform/window_title.h"

namespace {

const std::size_t TamanhoMaximoDoTitulo = 255;  // bytes of Latin-1; the program's has 42

// Each Latin-1 byte is the code point of the same number, which UTF-8 writes in one byte below
// 0x80 and in two from there on. Returns the length; a longer title is cut at the maximum.
std::size_t ParaUtf8(const char *latin1, unsigned char (&utf8)[2 * TamanhoMaximoDoTitulo]) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < TamanhoMaximoDoTitulo && latin1[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(latin1[i]);
        if (c < 0x80) {
            utf8[n++] = c;
        } else {
            utf8[n++] = static_cast<unsigned char>(0xC0 | c >> 6);
            utf8[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    return n;
}

}  // namespace

void DefineTituloDaJanela(const char *tituloLatin1) {
    Display *display = glXGetCurrentDisplay();
    const Window janela = glXGetCurrentDrawable();
    if (display == nullptr || janela == None) return;

    unsigned char utf8[2 * TamanhoMaximoDoTitulo];
    const int tamanho = static_cast<int>(ParaUtf8(tituloLatin1, utf8));
    const Atom tipoUtf8 = XInternAtom(display, "UTF8_STRING", False);
    for (const char *nome : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
        XChangeProperty(display, janela, XInternAtom(display, nome, False), tipoUtf8, 8,
                        PropModeReplace, utf8, tamanho);
    }
    // Written again after the UTF-8 names: some window managers look at _NET_WM_NAME only when
    // WM_NAME changes, and the window is already shown.
    XStoreName(display, janela, tituloLatin1);
    XFlush(display);
}
