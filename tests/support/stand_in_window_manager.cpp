#include "support/stand_in_window_manager.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "support/window_manager.h"
#include "support/x_server.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kPollMs = 2;  // how often it looks at its clock between events
const long kNormalState = 1;

// A window it manages, in its frame.
struct Managed {
    Window client = 0, frame = 0;
    int width = 0, height = 0;  // the client's
    Clock::time_point mapped, managed_at, shown_at;
    bool managed = false, extents_given = false, shown = false, moved = false;
    bool full_screen = false, put_in_full_screen = false;
    int saved_x = 0, saved_y = 0, saved_width = 0, saved_height = 0;  // before full screen
    // A leave of full screen under way: when it was asked for, and when the state dropped.
    std::optional<Clock::time_point> leave_asked, state_dropped;
};

Atom AtomOf(Display *display, const char *name) { return XInternAtom(display, name, False); }

}  // namespace

StandInWindowManager::StandInWindowManager(const StandInBehaviour &behaviour)
    : behaviour_(behaviour), display_(OpenDisplay()) {
    if (display_ == nullptr) throw std::runtime_error("the stand-in cannot open $DISPLAY");
    if (WindowManagerRuns(display_)) {
        XCloseDisplay(display_);
        throw std::runtime_error("a window manager already runs on this screen");
    }
    const Window root = DefaultRootWindow(display_);
    XSelectInput(display_, root, SubstructureRedirectMask | SubstructureNotifyMask);
    // What it supports, and the check window that says that it runs (freeglut reads it).
    std::vector<Atom> supported;
    if (behaviour_.announces_extents) supported.push_back(AtomOf(display_, "_NET_FRAME_EXTENTS"));
    if (behaviour_.offers_full_screen) {
        supported.push_back(AtomOf(display_, "_NET_WM_STATE"));
        supported.push_back(AtomOf(display_, "_NET_WM_STATE_FULLSCREEN"));
    }
    XChangeProperty(display_, root, AtomOf(display_, "_NET_SUPPORTED"), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(supported.data()),
                    static_cast<int>(supported.size()));
    const Window check = XCreateSimpleWindow(display_, root, -1, -1, 1, 1, 0, 0, 0);
    for (Window w : {root, check}) {
        XChangeProperty(display_, w, AtomOf(display_, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(&check), 1);
    }
    XSync(display_, False);
    if (!WindowManagerRuns(display_)) {
        XCloseDisplay(display_);
        throw std::runtime_error("the stand-in could not take the screen");
    }
    thread_ = std::thread([this] { Run(); });
}

StandInWindowManager::~StandInWindowManager() {
    stop_ = true;
    thread_.join();
    const Window root = DefaultRootWindow(display_);
    for (const char *name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"}) {
        XDeleteProperty(display_, root, AtomOf(display_, name));
    }
    XCloseDisplay(display_);  // the save-set gives the windows back to the root
}

void StandInWindowManager::Run() {
    Display *d = display_;
    const Window root = DefaultRootWindow(d);
    const int screen_width = DisplayWidth(d, DefaultScreen(d));
    const int screen_height = DisplayHeight(d, DefaultScreen(d));
    const Atom net_wm_state = AtomOf(d, "_NET_WM_STATE");
    const Atom full_screen_atom = AtomOf(d, "_NET_WM_STATE_FULLSCREEN");
    const Atom extents_atom = AtomOf(d, "_NET_FRAME_EXTENTS");
    const Atom wm_state = AtomOf(d, "WM_STATE");
    const StandInBehaviour &b = behaviour_;
    const int border = b.border;
    const int m = b.unseen_margin + border;  // from the frame window's corner to the client's
    const bool gives_extents = b.announces_extents && b.extents_after;
    std::vector<Managed> windows;

    auto find = [&](Window w) -> Managed * {
        for (Managed &c : windows) {
            if (c.client == w) return &c;
        }
        return nullptr;
    };
    // The client at (x, y) on the screen, of the size given, its frame around it; told so, as
    // a reparenting window manager tells it (a synthetic ConfigureNotify).
    auto place = [&](Managed &c, int x, int y, int width, int height) {
        c.width = width;
        c.height = height;
        XMoveResizeWindow(d, c.frame, x - m, y - m, static_cast<unsigned>(width + 2 * m),
                          static_cast<unsigned>(height + 2 * m));
        XMoveResizeWindow(d, c.client, m, m, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
        XEvent notify{};
        notify.xconfigure.type = ConfigureNotify;
        notify.xconfigure.event = c.client;
        notify.xconfigure.window = c.client;
        notify.xconfigure.x = x;
        notify.xconfigure.y = y;
        notify.xconfigure.width = width;
        notify.xconfigure.height = height;
        XSendEvent(d, c.client, False, StructureNotifyMask, &notify);
    };
    auto client_corner = [&](const Managed &c, int *x, int *y) {
        Window child = 0;
        XTranslateCoordinates(d, c.client, root, 0, 0, x, y, &child);
    };
    auto drop_state = [&](Managed &c) {
        XChangeProperty(d, c.client, net_wm_state, XA_ATOM, 32, PropModeReplace, nullptr, 0);
        c.full_screen = false;
    };
    auto enter_full_screen = [&](Managed &c) {
        client_corner(c, &c.saved_x, &c.saved_y);
        c.saved_width = c.width;
        c.saved_height = c.height;
        place(c, 0, 0, screen_width, screen_height);
        XChangeProperty(d, c.client, net_wm_state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(&full_screen_atom), 1);
        c.full_screen = true;
        c.leave_asked.reset();
        c.state_dropped.reset();
    };

    while (!stop_) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapRequest) {
                const Window w = e.xmaprequest.window;
                if (find(w)) {
                    XMapWindow(d, w);
                    continue;
                }
                XWindowAttributes a;
                if (!XGetWindowAttributes(d, w, &a)) continue;
                // The position asked for is the frame's corner, the client its border inside.
                Managed c;
                c.client = w;
                c.frame = XCreateSimpleWindow(d, root, a.x + border - m, a.y + border - m,
                                              static_cast<unsigned>(a.width + 2 * m),
                                              static_cast<unsigned>(a.height + 2 * m), 0, 0, 0);
                // The requests to configure the window, now a child of the frame, come to it
                // through the frame.
                XSelectInput(d, c.frame, SubstructureNotifyMask | SubstructureRedirectMask);
                XAddToSaveSet(d, w);
                XReparentWindow(d, w, c.frame, m, m);
                // The client mapped in its frame at once, the frame shown when it is to show:
                // until then the client is mapped but not viewable, as the toolkit sees it.
                XMapWindow(d, w);
                c.width = a.width;
                c.height = a.height;
                c.mapped = Clock::now();
                windows.push_back(c);
            } else if (e.type == ConfigureRequest) {
                const XConfigureRequestEvent &r = e.xconfigurerequest;
                Managed *c = find(r.window);
                if (c == nullptr) {
                    XWindowChanges changes{r.x,     r.y,     r.width, r.height, r.border_width,
                                           r.above, r.detail};
                    XConfigureWindow(d, r.window, static_cast<unsigned>(r.value_mask), &changes);
                    continue;
                }
                int x = 0, y = 0;
                client_corner(*c, &x, &y);
                if (r.value_mask & CWX) x = r.x + border;
                if (r.value_mask & CWY) y = r.y + border;
                const int width = (r.value_mask & CWWidth) ? r.width : c->width;
                const int height = (r.value_mask & CWHeight) ? r.height : c->height;
                // A window resized by its program is out of full screen, whatever the state said.
                if (c->full_screen && (width != c->width || height != c->height)) drop_state(*c);
                place(*c, x, y, width, height);
            } else if (e.type == ClientMessage && e.xclient.message_type == net_wm_state &&
                       b.offers_full_screen) {
                Managed *c = find(e.xclient.window);
                const long action = e.xclient.data.l[0];
                if (c == nullptr || (static_cast<Atom>(e.xclient.data.l[1]) != full_screen_atom &&
                                     static_cast<Atom>(e.xclient.data.l[2]) != full_screen_atom)) {
                    continue;
                }
                const bool on = action == 1 || (action == 2 && !c->full_screen);
                if (on && !c->full_screen) {
                    enter_full_screen(*c);
                } else if (!on && c->full_screen && b.leaves_after && !c->leave_asked) {
                    c->leave_asked = Clock::now();
                }
            } else if (e.type == DestroyNotify) {
                for (size_t i = 0; i < windows.size(); ++i) {
                    if (windows[i].client == e.xdestroywindow.window) {
                        XDestroyWindow(d, windows[i].frame);
                        windows.erase(windows.begin() + static_cast<long>(i));
                        break;
                    }
                }
            }
        }
        const Clock::time_point now = Clock::now();
        bool finished = !windows.empty();
        for (Managed &c : windows) {
            if (!c.managed && now - c.mapped >= b.manages_after) {
                const long state[2] = {kNormalState, 0};
                XChangeProperty(d, c.client, wm_state, wm_state, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char *>(state), 2);
                c.managed = true;
                c.managed_at = now;
            }
            if (c.managed && !c.extents_given && gives_extents &&
                now - c.managed_at >= *b.extents_after) {
                // Left, right, top and bottom: the border, the unseen margin left out.
                const long extents[4] = {border, border, border, border};
                XChangeProperty(d, c.client, extents_atom, XA_CARDINAL, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char *>(extents), 4);
                c.extents_given = true;
            }
            if (!c.shown && now - c.mapped >= b.shows_after) {
                XMapWindow(d, c.frame);
                c.shown = true;
                c.shown_at = now;
            }
            if (c.managed && c.shown && !c.moved && b.moves_after &&
                now - std::max(c.managed_at, c.shown_at) >= *b.moves_after) {
                int x = 0, y = 0;
                client_corner(c, &x, &y);
                place(c, x, y + b.moved_by, c.width, c.height);
                c.moved = true;
            }
            const bool placed = c.managed && c.shown && (c.extents_given || !gives_extents) &&
                                (c.moved || !b.moves_after);
            if (placed && b.full_screen_at_once && !c.put_in_full_screen) {
                enter_full_screen(c);
                c.put_in_full_screen = true;
            }
            // A leave under way: the state first, then the place and size of before.
            if (c.leave_asked && !c.state_dropped && now - *c.leave_asked >= *b.leaves_after) {
                drop_state(c);
                c.state_dropped = now;
            }
            if (c.state_dropped && !b.restores_after) {
                c.leave_asked.reset();
                c.state_dropped.reset();
            } else if (c.state_dropped && now - *c.state_dropped >= *b.restores_after) {
                place(c, c.saved_x, c.saved_y, c.saved_width, c.saved_height);
                c.leave_asked.reset();
                c.state_dropped.reset();
            }
            finished = finished && placed && (c.put_in_full_screen || !b.full_screen_at_once);
        }
        // Said once the server has carried out all it was asked, so that whoever reads the
        // windows then finds them as they are to stay.
        XSync(d, False);
        finished_ = finished;
        pollfd connection{ConnectionNumber(d), POLLIN, 0};
        poll(&connection, 1, kPollMs);
    }
}
