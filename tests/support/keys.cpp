/*
 * Moves the keyboard focus to a window and types through XTEST. Focus has to succeed before
 * PressKeys, whose fake events name no window and go wherever the focus is.
 */
#include "support/keys.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <stdexcept>
#include <string>

#include "support/process.h"

bool Focus(Display *display, Window window, double seconds) {
    // The pointer goes there too, as for a click: window managers whose focus follows the
    // pointer (twm) would otherwise take the keyboard away again.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes)) {
        XWarpPointer(display, None, window, 0, 0, 0, 0, attributes.width / 2,
                     attributes.height / 2);
    }
    // Each try checks first and asks only if the focus is elsewhere, so true means the server has
    // reported it, and a focus taken away meanwhile is requested again.
    return WaitUntil(
        [&] {
            Window focus = None;
            int revert = 0;
            XGetInputFocus(display, &focus, &revert);
            if (focus == window) return true;
            XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
            XSync(display, False);
            return false;
        },
        seconds);
}

void PressKeys(Display *display, const std::vector<KeySym> &keys) {
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (KeySym key : keys) {
        const KeyCode code = XKeysymToKeycode(display, key);
        if (code == 0) throw std::runtime_error("no key for " + std::to_string(key));
        // Level 0 is the key's unshifted symbol: for XK_A it is usually XK_a, which differs, so
        // Shift goes down before the key and up after it.
        const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != key;
        if (shifted) XTestFakeKeyEvent(display, shift, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(display, shift, False, CurrentTime);
    }
    // Sends the queued events and waits until the server has processed them, not until the program
    // has read them.
    XSync(display, False);
}
