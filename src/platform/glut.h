// The platform's GLUT toolkit: freeglut on Linux and Windows, the system framework on macOS,
// Emscripten's GLUT in a web browser. Only the application shell and the platform files include
// it; the scene draws with plain OpenGL.
#pragma once

#include "platform/gl.h"

#if defined(__APPLE__)
#include <GLUT/glut.h>
#elif defined(__EMSCRIPTEN__)
#include <GL/glut.h>
#else
#include <GL/freeglut.h>
#endif
