#include "support/program.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char **environ;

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

Program::Program(const std::vector<std::string> &arguments) {
    char pattern[] = "/tmp/iluminacao-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    stdout_path_ = std::string(pattern) + "/stdout";
    stderr_path_ = std::string(pattern) + "/stderr";

    std::vector<std::string> words = {ILUMINACAO_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, stdout_path_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, stderr_path_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + words[0]);
}

Program::~Program() {
    if (Running()) {
        Kill(SIGKILL);
        WaitForExit();
    }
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

Geometry WindowGeometry(Display *display, Window window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}
