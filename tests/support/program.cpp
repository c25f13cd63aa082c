#include "support/program.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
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
#include "support/windows_build.h"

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

bool HasProperty(Display *display, Window window, const char *name) {
    Atom type;
    int format;
    std::vector<unsigned char> bytes;
    return Property(display, window, name, &type, &bytes, &format);
}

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

// The process id of the client that made the window, as the server knows it; -1 if unknown.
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

}  // namespace

Display *OpenDisplay() {
    XSetErrorHandler(IgnoreXError);
    return XOpenDisplay(nullptr);
}

Program::Program(const std::vector<std::string> &arguments,
                 const std::vector<std::string> &environment)
    : directory_(TemporaryDirectory()) {
    if (!TestingTheWindowsBuild()) {
        std::vector<std::string> words = {ILUMINACAO_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        Start({words, environment});
        return;
    }
    try {
        wine_prefix_ = directory_ + "/wine";
        MakeWinePrefix(wine_prefix_);
        Start(WindowsProgramCommand(arguments, environment, wine_prefix_));
    } catch (...) {
        std::filesystem::remove_all(directory_);
        throw;
    }
}

Program::Program(const Command &command) : directory_(TemporaryDirectory()) { Start(command); }

void Program::Start(const Command &command) {
    stdout_path_ = directory_ + "/stdout";
    stderr_path_ = directory_ + "/stderr";
    pid_ = Spawn(command.words, EnvironmentWith(command.environment), stdout_path_, stderr_path_,
                 -1, true);
}

Program::~Program() {
    if (Running()) {
        Kill(SIGKILL);
        WaitForExit();
    }
    if (!wine_prefix_.empty()) EndWine(wine_prefix_);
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

void Program::Kill(int signal) { kill(-pid_, signal); }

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
                window_maker_ = CreatorPid(display, w);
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
        const pid_t maker = CreatorPid(display, w);
        if (maker > 0 && getpgid(maker) == pid) mine.push_back(w);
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

std::string TextPropertyAsUtf8(Display *display, Window window, const char *name,
                               std::string *type_name) {
    const std::string raw = TextProperty(display, window, name, type_name);
    XTextProperty property;
    const Atom atom = XInternAtom(display, name, True);
    if (raw.empty() || atom == None || !XGetTextProperty(display, window, &property, atom)) {
        return {};
    }
    char **list = nullptr;
    int count = 0;
    std::string text;
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success) {
        for (int i = 0; i < count; ++i) text += list[i];
        XFreeStringList(list);
    }
    XFree(property.value);
    return text;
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

bool WaitUntil(const std::function<bool()> &done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool Focus(Display *display, Window window, double seconds) {
    // The pointer goes there too, as for a click: window managers whose focus follows the
    // pointer (twm) would otherwise take the keyboard away again.
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes)) {
        XWarpPointer(display, None, window, 0, 0, 0, 0, attributes.width / 2,
                     attributes.height / 2);
    }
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
    format.visual = wanted.visualid;
    int count = 0;
    XVisualInfo *visual = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    if (visual == nullptr) return format;
    bool answered = true;  // glXGetConfig gives an error for a visual that has no GLX
    auto get = [&](int attribute) {
        int value = 0;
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
