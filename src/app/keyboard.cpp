#include "app/keyboard.h"

#include <cstdlib>

#include "app/app_state.h"
#include "app/frame.h"
#include "app/window.h"
#include "platform/glut.h"
#include "platform/window_state.h"

namespace {

const unsigned char TeclaEsc = 27;

void EscolheModo(int modo) {
    ModoDeIluminacao = modo;
    LuzAmbEhMax = 0;  // a new mode always starts with the dim ambient
}

// Whether the toolkit believes the window full screen. Its full-screen calls toggle, so they
// are right only when that belief is what the window is; other GLUTs keep no such belief.
bool ToolkitCreTelaCheia() {
#if defined(ILUMINACAO_TELA_CHEIA_DO_FREEGLUT)
    return glutGet(GLUT_FULL_SCREEN) != 0;
#else
    return false;
#endif
}

// Up's and Down's work is done as the idle callback, one loop step after the key. The toolkit
// reads every pending key before it carries out the window requests that they made, and it
// carries out a switch to full screen before moves and resizes: doing the work later lets the
// last arrow of a batch be the one that counts. The window manager (or the user, through it)
// can change full screen behind the toolkit's back, so what the window is decides, and each
// step ends with a request that cannot toggle.

void ConfirmaTelaCheia() {
    glutIdleFunc(display);
    PedeTelaCheia(true);  // sent after the toolkit's toggle, so full screen whatever came first
    display();
}

void PoeEmTelaCheia() {
    glutIdleFunc(display);
    // cppcheck-suppress knownConditionTrueFalse ; a constant only where the toolkit is not freeglut
    if (!ToolkitCreTelaCheia() && !JanelaEstaEmTelaCheia()) {
        glutFullScreen();  // the toolkit's own way, so that its belief follows
        glutIdleFunc(ConfirmaTelaCheia);
    } else {
        PedeTelaCheia(true);
    }
    display();
}

void VoltaAJanelaInicial() {
#if defined(ILUMINACAO_SAI_DA_TELA_CHEIA_NUM_PASSO_PROPRIO)
    if (ToolkitCreTelaCheia() && JanelaEstaEmTelaCheia()) {
        // A step of its own: with no window manager, leaving full screen gives the window back
        // the size it had before Up, and in the same step that size would win over ours.
        // (Elsewhere the move and resize below leave full screen with them.)
        glutLeaveFullScreen();
        display();
        return;
    }
#endif
    glutIdleFunc(display);
    PedeTelaCheia(false);
    int x = 0, y = 0;
    OndeAJanelaAbriu(&x, &y);
    // cppcheck-suppress knownConditionTrueFalse ; a constant only where the toolkit is not freeglut
    if (ToolkitCreTelaCheia()) {
        // Left through the window manager: the toolkit's move would toggle back into it. (Or,
        // where leaving takes no step of its own, still full screen: the platform's move leaves.)
        MoveJanela(x, y, JanelaLargura, JanelaAltura);
    } else {
        glutPositionWindow(x, y);
        glutReshapeWindow(JanelaLargura, JanelaAltura);
    }
    display();
}

}  // namespace

void keyboard(unsigned char tecla, int, int) {
    switch (tecla) {
        case TeclaEsc:
            std::exit(0);
        case '1':
            LuzAmbEhMax = LuzAmbEhMax == 0 ? 1 : 0;
            break;
        case 'a':
            EscolheModo(ModoAmbiente);
            break;
        case 'd':
            EscolheModo(ModoDifuso);
            break;
        case 'e':
            EscolheModo(ModoEspecular);
            break;
        default:
            break;
    }
}

void arrow_keys(int tecla, int, int) {
    switch (tecla) {
        case GLUT_KEY_UP:
            glutIdleFunc(PoeEmTelaCheia);  // a Down read just before, not yet done, is dropped
            break;
        case GLUT_KEY_DOWN:
            glutInitWindowSize(JanelaLargura, JanelaAltura);  // only for windows made later
            glutIdleFunc(VoltaAJanelaInicial);
            break;
        default:
            break;
    }
}
