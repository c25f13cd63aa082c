#include "support/program.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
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

namespace {

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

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

std::string TemporaryDirectory() {
    char pattern[] = "/tmp/iluminacao-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// The file that a shell would run for the command name.
std::string FindOnPath(const std::string &name) {
    if (name.find('/') != std::string::npos) return name;
    const char *path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    throw std::runtime_error(name + " is not installed");
}

// Starts words[0] (found on $PATH) with stdin from /dev/null and stdout and stderr into the
// given files. It gets SIGTERM if the test process dies first, so that no program or window
// manager outlives a crashed test and spoils the next one on the shared screen.
pid_t Spawn(std::vector<std::string> words, char **environment, const std::string &out,
            const std::string &err) {
    const std::string file = FindOnPath(words[0]);
    std::vector<char *> argv;
    for (std::string &w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid == 0) {
        // Nothing but system calls between fork and exec: the test process may run threads.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        const int in = open("/dev/null", O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) {
            _exit(127);
        }
        execve(file.c_str(), argv.data(), environment);
        _exit(127);
    }
    return pid;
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

}  // namespace

Display *OpenDisplay() {
    XSetErrorHandler(IgnoreXError);
    return XOpenDisplay(nullptr);
}

Program::Program(const std::vector<std::string> &arguments) : directory_(TemporaryDirectory()) {
    stdout_path_ = directory_ + "/stdout";
    stderr_path_ = directory_ + "/stderr";
    std::vector<std::string> words = {ILUMINACAO_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    pid_ = Spawn(words, environ, stdout_path_, stderr_path_);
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

Window Program::WaitForWindow(Display *display, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline && Running()) {
        for (Window w : TopLevelWindows(display, pid_)) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, w, &attributes) &&
                attributes.map_state == IsViewable) {
                return w;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

std::vector<Window> TopLevelWindows(Display *display, pid_t pid) {
    std::vector<Window> clients, mine;
    CollectClients(display, DefaultRootWindow(display), 0, &clients);
    for (Window w : clients) {
        Atom type;
        int format;
        std::vector<unsigned char> bytes;
        if (Property(display, w, "_NET_WM_PID", &type, &bytes, &format)) {
            if (format == 32 && bytes.size() >= sizeof(long) &&
                *reinterpret_cast<const long *>(bytes.data()) != pid) {
                continue;
            }
        }
        mine.push_back(w);
    }
    return mine;
}

std::string TitleBytes(Display *display, Window window, std::string *type_name) {
    Atom type;
    int format;
    std::vector<unsigned char> bytes;
    if (!Property(display, window, "WM_NAME", &type, &bytes, &format)) return {};
    if (type_name) {
        char *name = XGetAtomName(display, type);
        *type_name = name;
        XFree(name);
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
    std::vector<std::string> variables = {"XDG_CONFIG_HOME=" + home_, "XDG_CACHE_HOME=" + home_,
                                          "XDG_DATA_HOME=" + home_};
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "XDG_", 4) != 0) variables.push_back(*e);
    }
    std::vector<char *> environment;
    for (std::string &v : variables) environment.push_back(v.data());
    environment.push_back(nullptr);
    pid_ = Spawn({"openbox", "--sm-disable"}, environment.data(), home_ + "/stdout",
                 home_ + "/stderr");
    // It redirects the root first and announces itself after, which the toolkit looks for.
    const bool ready = WaitUntil([&] {
        Atom type = None;
        int format = 0;
        std::vector<unsigned char> bytes;
        return WindowManagerRuns(display_) &&
               Property(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", &type,
                        &bytes, &format);
    });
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
