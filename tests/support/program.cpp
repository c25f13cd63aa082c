#include "support/program.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/process.h"

namespace {

bool Property(Display *display, Window window, const char *name, Atom *type,
              std::vector<unsigned char> *bytes, int *format) {
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None) return false;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, atom, 0, 1 << 16, False, AnyPropertyType, type, format,
                           &count, &after, &data) != Success ||
        *type == None) {
        return false;
    }
    const size_t size = count * (*format == 32 ? sizeof(long) : *format / 8);
    bytes->assign(data, data + size);
    XFree(data);
    return true;
}

int IgnoreXError(Display *display, XErrorEvent *error) {
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error in the test process, ignored: %s (request %d)\n", text,
                 error->request_code);
    return 0;
}

// Top-level windows: children of the root, or, under a window manager, the client
// windows inside its frames.
void CollectClients(Display *display, Window window, int depth, std::vector<Window> *out) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        Atom type;
        int format;
        std::vector<unsigned char> bytes;
        if (Property(display, children[i], "WM_NAME", &type, &bytes, &format)) {
            out->push_back(children[i]);
        } else if (depth < 3) {
            CollectClients(display, children[i], depth + 1, out);
        }
    }
    if (children) XFree(children);
}

// The process id of the client that made the window, as the server knows it; -1 if unknown.
pid_t CreatorPid(Display *display, Window window) {
    XResClientIdSpec spec{window, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue *values = nullptr;
    if (XResQueryClientIds(display, 1, &spec, &count, &values) != Success) return -1;
    pid_t pid = -1;
    for (long i = 0; i < count; ++i) {
        if (values[i].spec.mask == XRES_CLIENT_ID_PID_MASK) pid = XResGetClientPid(&values[i]);
    }
    XResClientIdsDestroy(count, values);
    return pid;
}

}  // namespace

Display *OpenDisplay() {
    XSetErrorHandler(IgnoreXError);
    return XOpenDisplay(nullptr);
}

Program::Program(const std::vector<std::string> &arguments)
    : Program(Command{[&] {
                          std::vector<std::string> words = {ILUMINACAO_PATH};
                          words.insert(words.end(), arguments.begin(), arguments.end());
                          return words;
                      }(),
                      {}}) {}

Program::Program(const Command &command) : directory_(TemporaryDirectory()) {
    stdout_path_ = directory_ + "/stdout";
    stderr_path_ = directory_ + "/stderr";
    pid_ = Spawn(command.words, EnvironmentWith(command.environment), stdout_path_, stderr_path_);
}

Program::~Program() {
    if (Running()) {
        Kill(SIGKILL);
        WaitForExit();
    }
    std::filesystem::remove_all(directory_);
}

bool Program::Running() {
    if (status_ != -1) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

int Program::WaitForExit(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (Running()) {
        if (std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

void Program::Kill(int signal) { kill(pid_, signal); }

std::string Program::Stdout() const { return ReadFile(stdout_path_); }
std::string Program::Stderr() const { return ReadFile(stderr_path_); }

Window Program::WaitForWindow(Display *display, double seconds, std::string *why) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool made = false;
    while (std::chrono::steady_clock::now() < deadline && Running()) {
        for (Window w : TopLevelWindows(display, pid_)) {
            made = true;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, w, &attributes) &&
                attributes.map_state == IsViewable) {
                return w;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (why != nullptr) {
        std::ostringstream s;
        if (!Running()) {
            s << "the program ended, status " << status_ << ", before its window was shown";
        } else if (made) {
            s << "the program made its window, but it was not shown in " << seconds << " s";
        } else {
            s << "the program made no window in " << seconds << " s";
        }
        *why = s.str();
    }
    return 0;
}

std::vector<Window> TopLevelWindows(Display *display, pid_t pid) {
    std::vector<Window> clients, mine;
    CollectClients(display, DefaultRootWindow(display), 0, &clients);
    if (pid == 0) return clients;
    for (Window w : clients) {
        for (pid_t maker = CreatorPid(display, w); maker > 1; maker = ParentOf(maker)) {
            if (maker == pid) {
                mine.push_back(w);
                break;
            }
        }
    }
    return mine;
}

std::string TextProperty(Display *display, Window window, const char *name,
                         std::string *type_name) {
    Atom type;
    int format;
    std::vector<unsigned char> bytes;
    if (!Property(display, window, name, &type, &bytes, &format)) return {};
    if (type_name) {
        char *text = XGetAtomName(display, type);
        *type_name = text;
        XFree(text);
    }
    return std::string(bytes.begin(), bytes.end());
}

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
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
        return {0, 0, 0, 0};
    }
    return {x, y, attributes.width, attributes.height};
}

WindowManager::WindowManager(Display *display) : display_(display), home_(TemporaryDirectory()) {
    if (WindowManagerRuns(display_)) {
        throw std::runtime_error("a window manager already runs on this screen");
    }
    // Its own settings and log folders, so the stock settings apply whoever runs the tests.
    const std::vector<std::string> environment = EnvironmentWith(
        {"XDG_CONFIG_HOME=" + home_, "XDG_CACHE_HOME=" + home_, "XDG_DATA_HOME=" + home_});
    // openbox announces itself before it manages new windows, and a window mapped in between
    // is never shown; the command it runs at the end of its start-up marks it ready.
    const std::string started = home_ + "/started";
    pid_ = Spawn({"openbox", "--sm-disable", "--startup", "touch " + started}, environment,
                 home_ + "/stdout", home_ + "/stderr");
    const bool ready = WaitUntil(
        [&] { return access(started.c_str(), F_OK) == 0 && WindowManagerRuns(display_); }, 20);
    if (!ready) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        const std::string output = ReadFile(home_ + "/stderr");
        std::filesystem::remove_all(home_);
        throw std::runtime_error("openbox did not start: " + output);
    }
}

WindowManager::~WindowManager() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    WaitUntil([&] { return !WindowManagerRuns(display_); });
    // Should it have died without tidying up, the toolkit of every later program would find
    // the announcement pointing to a window that is gone, and end with an X error.
    for (const char *name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"}) {
        XDeleteProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, name, False));
    }
    XSync(display_, False);
    std::filesystem::remove_all(home_);
}

bool WindowManagerRuns(Display *display) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, DefaultRootWindow(display), &attributes) &&
           (attributes.all_event_masks & SubstructureRedirectMask) != 0;
}

bool WaitUntil(const std::function<bool()> &done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool Focus(Display *display, Window window, double seconds) {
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
        const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != key;
        if (shifted) XTestFakeKeyEvent(display, shift, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(display, shift, False, CurrentTime);
    }
    XSync(display, False);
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

void AskWindowManagerToClose(Display *display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // the request comes from a pager or task bar
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
}
