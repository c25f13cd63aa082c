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
#endif
