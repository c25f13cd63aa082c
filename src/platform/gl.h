// The platform's OpenGL and GLU headers. Porting the program touches this folder only.
#pragma once

#if defined(__APPLE__)
#define GL_SILENCE_DEPRECATION  // macOS marks the whole fixed-function interface deprecated
#include <OpenGL/gl.h>
#include <OpenGL/glu.h>
#else
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>  // the Windows gl.h needs its calling-convention macros
#endif
#include <GL/gl.h>
#include <GL/glu.h>
#endif
