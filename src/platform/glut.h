// The platform's GLUT toolkit: freeglut on Linux and Windows, the system framework on macOS,
// Emscripten's GLUT in a web browser. Only the application shell includes it; the scene draws
// with plain OpenGL.
#pragma once

#include "platform/gl.h"

#if defined(__APPLE__)
#include <GLUT/glut.h>
#elif defined(__EMSCRIPTEN__)
// Emscripten's header defines FREEGLUT, but its GLUT has none of freeglut's extensions.
#include <GL/glut.h>
#else
#include <GL/freeglut.h>
// freeglut's own glutGet(GLUT_FULL_SCREEN) and glutLeaveFullScreen. Elsewhere moving and
// resizing the window leaves full screen by itself.
#define ILUMINACAO_TELA_CHEIA_DO_FREEGLUT 1
#if !defined(_WIN32)
// On X, leaving full screen takes a loop step of its own: with no window manager, freeglut gives
// the window back the size it had before, which wins over a resize asked for in the same step.
// On Windows a move and resize asked for with it win, and leaving alone would first put the
// window back where it was before, perhaps off the screen, where Wine unmaps it and, with no
// window manager, the window loses the keyboard for good.
#define ILUMINACAO_SAI_DA_TELA_CHEIA_NUM_PASSO_PROPRIO 1
#endif
#endif
