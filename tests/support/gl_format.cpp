/*
 * Looks up the visual a window was created with, asks GLX about it one attribute at a time, and
 * puts the result into words.
 */
#include "support/gl_format.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

#include <sstream>

std::string ToString(const GlFormat &f) {
    std::ostringstream s;
    s << "visual 0x" << std::hex << f.visual << std::dec;
    if (!f.found) return s.str() + " with no GLX configuration";
    s << (f.rgba ? " RGBA" : " colour index") << (f.double_buffered ? ", double" : ", single")
      << "-buffered" << (f.stereo ? ", stereo" : "") << ", " << f.depth_bits << " depth bits";
    return s.str();
}

GlFormat WindowGlFormat(Display *display, Window window) {
    GlFormat format;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return format;
    XVisualInfo wanted{};
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    // Stored before the lookups that can still fail, so that a result with no GLX configuration
    // still names its visual.
    format.visual = wanted.visualid;
    int count = 0;
    XVisualInfo *visual = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    if (visual == nullptr) return format;
    bool answered = true;  // glXGetConfig gives an error for a visual that has no GLX
    auto get = [&](int attribute) {
        int value = 0;
        // After the first error the && skips the remaining queries: they give 0, and `found` ends
        // up false whatever came before.
        answered = answered && glXGetConfig(display, visual, attribute, &value) == 0;
        return value;
    };
    const bool gl = get(GLX_USE_GL) != 0;
    format.rgba = get(GLX_RGBA) != 0;
    format.double_buffered = get(GLX_DOUBLEBUFFER) != 0;
    format.stereo = get(GLX_STEREO) != 0;
    format.depth_bits = get(GLX_DEPTH_SIZE);
    format.found = answered && gl;
    XFree(visual);
    return format;
}
