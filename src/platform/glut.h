// The platform's GLUT toolkit: freeglut on Linux and Windows, the system framework on macOS.
// Only the application shell includes it; the scene draws with plain OpenGL.
#pragma once

#include "platform/gl.h"

#if defined(__APPLE__)
#include <GLUT/glut.h>
#else
#include <GL/freeglut.h>
#endif
