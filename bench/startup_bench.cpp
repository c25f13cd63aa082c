// From starting a program to its first frame on the screen, and its peak resident memory: the
// real program against minimal_window, and against minimal_triangle, which shows what drawing
// anything at all costs. Each iteration starts all three, taking turns at going first, so that
// they meet the same machine.
//
// Mesa keeps most of what llvmpipe compiles for drawing in an on-disk cache
// (~/.cache/mesa_shader_cache); a program that finds its shaders there skips most of that work.
// Each program is started once, untimed, before the first measurement, so that all of them meet
// a warm cache.
//
// The Windows build's .exe files are started the same way under Wine, each launch in a Wine
// prefix of its own, copied before the clock starts, with its Wine server ended after the
// program: every launch starts Wine from nothing, as the first program a user starts does.
//
// "On the screen" is judged from outside and alike for all: the server reports damage to the
// new window, that is an image put into it, and the window then holds a pixel that is not
// black. Every first frame has colour (the cubes, the minimal windows' clear colour); a window
// nobody has drawn in yet reads as black.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "benchmarks.h"
#include "figures.h"
#include "support/image.h"
#include "support/keys.h"
#include "support/program.h"
#include "support/x_server.h"
#include "wine_run.h"

namespace {

using Clock = std::chrono::steady_clock;

// After its first frame each program is shown every look in turn, so that the program's peak
// memory covers the lit modes and not only the start-up one. The minimal programs have no keys,
// but get the same presses and the same time.
const KeySym Looks[] = {XK_d, XK_1, XK_e, XK_1, XK_a};
const std::chrono::milliseconds TimePerLook(40);
const double TimeoutSeconds = 20;
const unsigned BackdropWidth = 1000;  // more than the window, at the same corner
const unsigned BackdropHeight = 800;
const double SecondsToFindTheWindow = 5;

struct Launch {
    double first_frame_seconds = 0.0;
    double peak_rss_mb = 0.0;
};

// The high-water mark of the program's resident set, in MB. Read from /proc, not from
// wait4's rusage: that also counts the memory of the process before it ran the program's
// image, which for a spawned child is the benchmark's own.
double PeakResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            double kb = 0.0;
            status >> kb;
            return kb / 1024.0;
        }
    }
    throw std::runtime_error("no VmHWM for the program");
}

// A second connection to the server, watching the windows that others create.
class Watcher {
  public:
    Watcher() : display_(OpenDisplay()) {
        if (display_ == nullptr) throw std::runtime_error("no X server on $DISPLAY");
        int error_base = 0, major = 0, minor = 0;
        if (!XDamageQueryExtension(display_, &damage_event_, &error_base) ||
            !XTestQueryExtension(display_, &error_base, &error_base, &major, &minor)) {
            throw std::runtime_error("the X server lacks DAMAGE or XTEST");
        }
        // A black backdrop where the programs open, repainted by the server when one of them
        // goes: a new window shows what lies beneath until its first frame is put into it.
        const Window root = DefaultRootWindow(display_);
        const unsigned long black = BlackPixel(display_, DefaultScreen(display_));
        backdrop_ = XCreateSimpleWindow(display_, root, 0, 0, BackdropWidth, BackdropHeight, 0,
                                        black, black);
        XSetWindowAttributes attributes;
        attributes.override_redirect = True;
        XChangeWindowAttributes(display_, backdrop_, CWOverrideRedirect, &attributes);
        XMapRaised(display_, backdrop_);
        XSelectInput(display_, root, SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~Watcher() {
        XDestroyWindow(display_, backdrop_);
        XCloseDisplay(display_);
    }
    Watcher(const Watcher &) = delete;
    Watcher &operator=(const Watcher &) = delete;

    // Starts the program, waits for its first frame, shows it every look and reads its peak
    // memory (under Wine, that of the .exe's own process, which made the window); the program
    // is ended on the way out, whatever happens.
    Launch Run(const std::string &path, bool under_wine) {
        Drain();
        std::optional<WineRun> wine;  // made before the clock starts, ended after the program
        if (under_wine) wine.emplace();
        const Command command = wine ? wine->CommandFor(path) : Command{{path}, {}};
        const Clock::time_point start = Clock::now();
        Program program(command);
        const auto [window, shown] = WaitForFirstFrame(&program, start);
        Launch launch;
        launch.first_frame_seconds = std::chrono::duration<double>(shown - start).count();
        ShowEveryLook(window);
        if (program.WaitForWindow(display_, SecondsToFindTheWindow) == 0) {
            throw std::runtime_error("the window was not found among the program's: " + path);
        }
        launch.peak_rss_mb = PeakResidentMb(program.Pid());
        return launch;
    }

  private:
    void Drain() {
        XSync(display_, False);
        XEvent event;
        while (XPending(display_)) XNextEvent(display_, &event);
    }

    // The new top-level window, from its creation on, and when the server reported the damage
    // that first brought it colour. The time is that of the report, not of the end of the check:
    // the check takes longer where the first colour lies further from the corner, as the cubes'
    // does. The watch begins as the window is created, before it can be drawn in; were it late,
    // every program here draws without pause, so the next frame would be seen. Under Wine a
    // program makes other top-level windows before and after its own, hidden ones of 1 x 1:
    // every new window that could show a frame is watched, and the first to show colour is
    // the program's. The others' damage records go with their windows.
    std::pair<Window, Clock::time_point> WaitForFirstFrame(Program *program,
                                                           Clock::time_point start) {
        const Clock::time_point deadline =
            start + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(TimeoutSeconds));
        std::map<Window, Damage> watched;
        for (;;) {
            XEvent event;
            NextEvent(&event, program, deadline);
            const Clock::time_point reported = Clock::now();
            if (event.type == CreateNotify) {
                const XCreateWindowEvent &created = event.xcreatewindow;
                if (created.window != backdrop_ && !created.override_redirect &&
                    CanShowAFrame(created.window)) {
                    watched[created.window] =
                        XDamageCreate(display_, created.window, XDamageReportNonEmpty);
                }
            } else if (event.type == DestroyNotify) {
                watched.erase(event.xdestroywindow.window);
            } else if (event.type == damage_event_ + XDamageNotify) {
                const auto found =
                    watched.find(reinterpret_cast<XDamageNotifyEvent &>(event).drawable);
                if (found == watched.end()) continue;
                XDamageSubtract(display_, found->second, None, None);
                if (ShowsColour(found->first)) {
                    XDamageDestroy(display_, found->second);
                    return {found->first, reported};
                }
            }
        }
    }

    // A window that holds pixels (not input-only) and is still there.
    bool CanShowAFrame(Window window) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(display_, window, &attributes) &&
               attributes.c_class == InputOutput;
    }

    void NextEvent(XEvent *event, Program *program, Clock::time_point deadline) {
        while (!XPending(display_)) {
            if (!program->Running()) {
                throw std::runtime_error("the program ended before its first frame: " +
                                         program->Stderr());
            }
            if (Clock::now() > deadline) throw std::runtime_error("no first frame in time");
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, 10);
        }
        XNextEvent(display_, event);
    }

    // Whether any pixel of the window is not black; a window that is gone shows nothing.
    bool ShowsColour(Window window) {
        try {
            const Image image = CaptureWindow(display_, window);
            return std::any_of(image.pixels.begin(), image.pixels.end(),
                               [](const Rgb &pixel) { return pixel != Rgb{}; });
        } catch (const std::runtime_error &) {
            return false;
        }
    }

    void ShowEveryLook(Window window) {
        if (!Focus(display_, window)) throw std::runtime_error("the window never got the focus");
        for (KeySym look : Looks) {
            PressKeys(display_, {look});
            std::this_thread::sleep_for(TimePerLook);
        }
    }

    Display *display_;
    Window backdrop_ = 0;
    int damage_event_ = 0;
};

// The real program first: the figures of the others are compared with its own.
const char *const ContenderNames[] = {"iluminacao", "minimal", "triangle"};
const int ContenderCount = sizeof ContenderNames / sizeof ContenderNames[0];

struct Contenders {
    std::string paths[ContenderCount];  // in the order of the names
    bool under_wine;
    // Iterations a repetition: each program goes first this many times.
    benchmark::IterationCount launches_each;
};

void Startup(benchmark::State &state, const Contenders &contenders) {
    try {
        Watcher watcher;
        static bool cache_warm = false;
        if (!cache_warm) {
            for (const std::string &path : contenders.paths) {
                watcher.Run(path, contenders.under_wine);
            }
            cache_warm = true;
        }
        Launch totals[ContenderCount];
        int first = 0;
        for (auto _ : state) {
            for (int k = 0; k < ContenderCount; ++k) {
                const int i = (first + k) % ContenderCount;
                const Launch launch = watcher.Run(contenders.paths[i], contenders.under_wine);
                totals[i].first_frame_seconds += launch.first_frame_seconds;
                totals[i].peak_rss_mb += launch.peak_rss_mb;
                if (i == 0) state.SetIterationTime(launch.first_frame_seconds);
            }
            first = (first + 1) % ContenderCount;
        }
        const double n = static_cast<double>(state.iterations());
        state.counters["ms"] = totals[0].first_frame_seconds * 1e3 / n;
        state.counters["MB"] = totals[0].peak_rss_mb / n;
        for (int i = 1; i < ContenderCount; ++i) {
            const std::string name = ContenderNames[i];
            state.counters[name + "_ms"] = totals[i].first_frame_seconds * 1e3 / n;
            state.counters[name + "_MB"] = totals[i].peak_rss_mb / n;
            state.counters["ms_x_" + name] =
                totals[0].first_frame_seconds / totals[i].first_frame_seconds;
            state.counters["MB_x_" + name] = totals[0].peak_rss_mb / totals[i].peak_rss_mb;
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

void Register(const Contenders &contenders) {
    WithRange(benchmark::RegisterBenchmark("Startup", Startup, contenders))
        ->UseManualTime()
        ->Iterations(contenders.launches_each * ContenderCount)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

void RegisterStartupBenchmark() {
    Register({{ILUMINACAO_PATH, MINIMAL_WINDOW_PATH, MINIMAL_TRIANGLE_PATH}, false, 2});
}

void RegisterWindowsStartupBenchmark(const WindowsBuild &build) {
    // Each launch under Wine takes seconds: each program goes first once a repetition.
    Register({{build.program, build.minimal_window, build.minimal_triangle}, true, 1});
}
