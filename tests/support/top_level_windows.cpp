#include "support/top_level_windows.h"

#include <X11/extensions/XRes.h>
#include <unistd.h>

#include "support/properties.h"

namespace {

// Override-redirect windows (menus, tooltips, Wine's input-method windows) are never managed.
bool BypassesTheWindowManager(Display *display, Window window) {
    XWindowAttributes attributes;
    return !XGetWindowAttributes(display, window, &attributes) || attributes.override_redirect;
}

// Top-level windows with a title: the clients inside window managers' frames, which the window
// manager marks with WM_STATE (frames and their parts may have titles of their own), and
// children of the root with a title, no client inside, that a window manager would manage.
void CollectClients(Display *display, Window window, int depth, std::vector<Window> *out) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        if (HasProperty(display, children[i], "WM_STATE")) {
            if (HasProperty(display, children[i], "WM_NAME")) out->push_back(children[i]);
            continue;
        }
        const size_t before = out->size();
        if (depth < 3) CollectClients(display, children[i], depth + 1, out);
        if (depth == 0 && out->size() == before && HasProperty(display, children[i], "WM_NAME") &&
            !BypassesTheWindowManager(display, children[i])) {
            out->push_back(children[i]);
        }
    }
    if (children) XFree(children);
}

}  // namespace

pid_t CreatorPid(Display *display, Window window) {
    XResClientIdSpec wanted{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue *values = nullptr;
    if (XResQueryClientIds(display, 1, &wanted, &count, &values) != Success) return -1;
    pid_t pid = -1;
    for (long i = 0; i < count && pid == -1; ++i) {
        pid = XResGetClientPid(&values[i]);  // -1 for a value that is not a process id
    }
    XResClientIdsDestroy(count, values);
    return pid;
}

std::vector<Window> TopLevelWindows(Display *display, pid_t pid) {
    std::vector<Window> clients, mine;
    CollectClients(display, DefaultRootWindow(display), 0, &clients);
    if (pid == 0) return clients;
    for (Window w : clients) {
        const pid_t maker = CreatorPid(display, w);
        if (maker > 0 && getpgid(maker) == pid) mine.push_back(w);
    }
    return mine;
}

void SendDeleteWindow(Display *display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}
