#include "app/camera.h"
#include "app/frame.h"
#include "app/keyboard.h"
#include "app/window.h"
#include "platform/glut.h"

namespace {

// "Computação Gráfica - Exemplo de Iluminação" in Latin-1, as the toolkit hands it on; the
// platform gives it again in the encodings its window system reads besides.
const char Titulo[] =
    "Computa\xE7\xE3o Gr\xE1"
    "fica - Exemplo de Ilumina\xE7\xE3o";

}  // namespace

int main(int argc, char **argv) {
    // The toolkit set up with the command line, then the window opened: RGB, double-buffered,
    // with depth, at the top left, titled (app/window.cpp).
    AbreAJanela(&argc, argv, Titulo, JanelaLargura, JanelaAltura);
    init();
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(arrow_keys);
    glutIdleFunc(display);  // draw continuously: a new frame as soon as the last one is shown
    glutVisibilityFunc(visibility);  // and none while nobody can see the window
    glutMainLoop();
    return 0;
}
