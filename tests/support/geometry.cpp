/*
 * Asks the X server where a window or the default screen lies and returns plain values to compare
 * or print.
 */
#include "support/geometry.h"

std::string ToString(const Geometry &g) {
    return std::to_string(g.width) + "x" + std::to_string(g.height) + " at (" +
           std::to_string(g.x) + ", " + std::to_string(g.y) + ")";
}

Geometry ScreenGeometry(Display *display) {
    const int screen = DefaultScreen(display);
    return {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

Geometry WindowGeometry(Display *display, Window window) {
    XWindowAttributes attributes;
    int x = 0, y = 0;
    Window child;
    // The attributes' own x and y are relative to the parent, perhaps a window manager's frame, so
    // the origin is translated to the root.
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
        return {0, 0, 0, 0};
    }
    return {x, y, attributes.width, attributes.height};
}
