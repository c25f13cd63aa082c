// The real program started from outside, as a user starts it, on $DISPLAY:
//
// Startup: from starting it to its first frame on the screen, and its peak resident memory,
// against minimal_window, and against minimal_triangle, which shows what drawing anything at
// all costs. Each iteration starts all three, taking turns at going first, so that they meet
// the same machine.
//
// StartupUnderOpenbox: the same, under a window manager (openbox), as a desktop has one: the
// first frame then also waits for the window manager to frame and show the window.
//
// UpDown, UpDownUnderOpenbox: Up's and Down's time, from the key pressed (XTEST) to the window's
// final geometry, the whole screen and the place and size it opened at, with no window manager
// and under openbox. Each run waits, before the first key, until the window has stayed where it
// opened for a while, so that where it opened has been taken.
//
// RoundTrips, RoundTripsUnderOpenbox: the X round trips that the program and minimal_triangle
// wait for before their first frame, in all and after their window is mapped, with no window
// manager and under openbox: each started through xtrace, which relays its connection to the X
// server and writes down every request and reply. A round trip is a run of replies with no
// request between them (the requests of a batch answered together make one), counted up to the
// first PutImage, the first frame's swap. What comes after the map delays the first frame most:
// by then the window is on the screen, waiting to be drawn.
//
// Cpu: its CPU use (user and system time, all its threads) as a share of one core, while its
// window can be seen, while it is iconified and while another window covers it whole, under a
// window manager (openbox), as a desktop has one; each in turn, in the same run of the program.
//
//   program_bench [--windows=FOLDER] [Google Benchmark's flags]
//
// With --windows, the Windows build in FOLDER (build-windows/) under Wine instead: each launch
// in a Wine prefix of its own, copied before the clock starts, with Wine ended after the
// program, so that every launch starts Wine from nothing, as the first program a user starts
// does. The figures are those of the .exe's own process, the one that made the window.
//
// Mesa keeps most of what llvmpipe compiles for drawing in an on-disk cache
// (~/.cache/mesa_shader_cache): each program is started once, untimed, before the first
// measurement, so that all of them meet a warm cache.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/geometry.h"
#include "support/image.h"
#include "support/keys.h"
#include "support/process.h"
#include "support/program.h"
#include "support/properties.h"
#include "support/window_manager.h"
#include "support/windows_build.h"
#include "support/x_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// After its first frame each program is shown every look in turn, so that the program's peak
// memory covers the lit modes and not only the start-up one. The minimal programs have no keys,
// but get the same presses and the same time.
const KeySym Looks[] = {XK_d, XK_1, XK_e, XK_1, XK_a};
const std::chrono::milliseconds TimePerLook(40);
const double SecondsToFirstFrame = 20;
const double SecondsToFindTheWindow = 5;
const unsigned BackdropWidth = 1000;  // more than the window, at the same corner
const unsigned BackdropHeight = 800;

// The CPU is read over this long in each state, once the program has had this long to settle
// into it.
const double CpuSeconds = 2;
const double SettleSeconds = 0.5;
const double SecondsToChangeState = 10;

// Up and Down: each key's wait for the geometry it brings, and how long the window must stay
// where it opened before the first key.
const double SecondsToGeometry = 10;
const auto OpenedFor = std::chrono::milliseconds(500);

// The real program first: the figures of the others are compared with its own.
const char *const ContenderNames[] = {"iluminacao", "minimal", "triangle"};
const int ContenderCount = sizeof ContenderNames / sizeof ContenderNames[0];

struct Contenders {
    std::string paths[ContenderCount];  // in the order of the names
    bool under_wine;
    // Iterations of Startup a repetition: each program goes first this many times.
    benchmark::IterationCount launches_each;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The round trips that xtrace's record shows for the program's connection (its first, 000)
// before its first PutImage: in all, and after its MapWindow. None while the record has yet to
// show a PutImage.
struct RoundTripCount {
    int in_all = 0, after_map = 0;
};

std::optional<RoundTripCount> CountRoundTrips(const std::string &record_path) {
    std::ifstream record(record_path);
    RoundTripCount count;
    bool mapped = false, in_a_run = false;
    for (std::string line; std::getline(record, line);) {
        if (line.rfind("000:", 0) != 0) continue;
        if (line.find("PutImage") != std::string::npos) return count;
        if (line.rfind("000:<:", 0) == 0) {  // a request
            in_a_run = false;
            if (line.find("Request(8): MapWindow") != std::string::npos) mapped = true;
        } else if (line.rfind("000:>:", 0) == 0 && line.find("Reply to") != std::string::npos) {
            if (!in_a_run) {
                ++count.in_all;
                if (mapped) ++count.after_map;
            }
            in_a_run = true;
        }
    }
    return std::nullopt;
}

// A display number for xtrace's relay that no server on this machine has taken: xtrace takes it
// only if it is free, and the launch fails otherwise.
std::string FreeDisplayName() {
    for (int n = 500 + static_cast<int>(getpid() % 400);; ++n) {
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
            return ":" + std::to_string(n);
        }
    }
}

// A Wine prefix of one launch's own, in a folder of its own, copied from the one made once for
// the build: no Wine server is shared with another launch. Wine is ended and the folder
// removed with the object.
class WinePrefix {
  public:
    WinePrefix() : folder_(TemporaryDirectory()), prefix_(folder_ + "/wine") {
        try {
            MakeWinePrefix(prefix_);
        } catch (...) {
            std::filesystem::remove_all(folder_);
            throw;
        }
    }
    ~WinePrefix() {
        EndWine(prefix_);
        std::filesystem::remove_all(folder_);
    }
    WinePrefix(const WinePrefix &) = delete;
    WinePrefix &operator=(const WinePrefix &) = delete;
    Command CommandFor(const std::string &exe) const {
        return WindowsCommand(exe, {}, {}, prefix_);
    }

  private:
    std::string folder_, prefix_;
};

// A connection of the benchmark's own to $DISPLAY.
class Connection {
  public:
    Connection() : display_(OpenDisplay()) {
        if (display_ == nullptr) throw std::runtime_error("no X server on $DISPLAY");
    }
    ~Connection() { XCloseDisplay(display_); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    operator Display *() const { return display_; }

  private:
    Display *display_;
};

// The high-water mark of the process's resident set, in MB. Read from /proc, not from wait4's
// rusage: that also counts the memory of the process before it ran the program's image, which
// for a spawned child is the benchmark's own.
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

// The process's CPU time so far, user and system, of all its threads: fields 14 and 15 of
// /proc/PID/stat, after the command's name, which is in parentheses and may hold spaces.
double CpuTime(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const size_t name_end = line.rfind(')');
    if (name_end == std::string::npos) throw std::runtime_error("the program has ended");
    std::istringstream fields(line.substr(name_end + 1));
    std::string skipped;
    for (int field = 3; field < 14; ++field) fields >> skipped;
    long user = 0, system = 0;
    if (!(fields >> user >> system)) throw std::runtime_error("no CPU times for the program");
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The share of one core that the process uses over the next CpuSeconds, after SettleSeconds.
double CpuPercent(pid_t pid) {
    std::this_thread::sleep_for(std::chrono::duration<double>(SettleSeconds));
    const double before = CpuTime(pid);
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(CpuSeconds));
    const double used = CpuTime(pid) - before;
    return 100.0 * used / Seconds(Clock::now() - start);
}

struct Launch {
    double first_frame_seconds = 0.0;
    double peak_rss_mb = 0.0;
};

// A second connection to the server, watching the windows that others create.
class Watcher {
  public:
    // Under a window manager, whose frames show colour of their own, only the programs' own
    // windows count: those that the toolkit has named (WM_NAME).
    explicit Watcher(bool named_windows_only = false) : named_windows_only_(named_windows_only) {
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
        // Under a window manager, below every window: it stacks its frames in layers of its
        // own, and a frame below the backdrop would be covered, with no frames drawn at all.
        if (named_windows_only_) {
            XMapWindow(display_, backdrop_);
            XLowerWindow(display_, backdrop_);
        } else {
            XMapRaised(display_, backdrop_);
        }
        XSelectInput(display_, root, SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~Watcher() { XDestroyWindow(display_, backdrop_); }
    Watcher(const Watcher &) = delete;
    Watcher &operator=(const Watcher &) = delete;

    // Starts the program through xtrace, which writes down its connection in the record, and
    // waits for its first frame; both are ended on the way out.
    RoundTripCount CountRoundTripsOf(const std::string &path) {
        Drain();
        const std::string folder = TemporaryDirectory();
        const std::string record = folder + "/xtrace.log";
        try {
            std::optional<RoundTripCount> count;
            {
                Program program(Command{
                    {"xtrace", "-n", "-D", FreeDisplayName(), "-o", record, "--", path}, {}});
                WaitForFirstFrame(&program, Clock::now());
                XSync(display_, False);  // the watch's requests in before the window goes
                // The frame can reach the server a moment before xtrace writes its line.
                WaitUntil([&] { return (count = CountRoundTrips(record)).has_value(); },
                          SecondsToFirstFrame);
            }
            if (!count) throw std::runtime_error("xtrace's record shows no first frame");
            std::filesystem::remove_all(folder);
            return *count;
        } catch (...) {
            std::filesystem::remove_all(folder);
            throw;
        }
    }

    // Starts the program, waits for its first frame, shows it every look and reads its peak
    // memory; the program is ended on the way out, whatever happens.
    Launch Run(const std::string &path, bool under_wine) {
        Drain();
        std::optional<WinePrefix> wine;  // made before the clock starts, ended after the program
        if (under_wine) wine.emplace();
        const Command command = wine ? wine->CommandFor(path) : Command{{path}, {}};
        const Clock::time_point start = Clock::now();
        Program program(command);
        const auto [window, shown] = WaitForFirstFrame(&program, start);
        Launch launch;
        launch.first_frame_seconds = Seconds(shown - start);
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

    // The new top-level window, and when the server reported the damage that first brought it
    // colour: every first frame has colour (the cubes, the minimal windows' clear colour), and a
    // window nobody has drawn in yet shows the black backdrop. The time is that of the report,
    // not of the end of the check, which takes longer where the first colour lies further from
    // the corner. Under Wine a program makes hidden top-level windows of its own (1 x 1, some
    // input-only): every new window that could show a frame is watched, and the first to show
    // colour is the program's.
    std::pair<Window, Clock::time_point> WaitForFirstFrame(Program *program,
                                                           Clock::time_point start) {
        const Clock::time_point deadline =
            start + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(SecondsToFirstFrame));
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
                watched.erase(event.xdestroywindow.window);  // its damage record goes with it
            } else if (event.type == damage_event_ + XDamageNotify) {
                const auto found =
                    watched.find(reinterpret_cast<XDamageNotifyEvent &>(event).drawable);
                if (found == watched.end()) continue;
                XDamageSubtract(display_, found->second, None, None);
                if ((!named_windows_only_ || HasProperty(display_, found->first, "WM_NAME")) &&
                    ShowsColour(found->first)) {
                    XDamageDestroy(display_, found->second);
                    return {found->first, reported};
                }
            }
        }
    }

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

    bool named_windows_only_;
    Connection connection_;
    Display *display_ = connection_;
    Window backdrop_ = 0;
    int damage_event_ = 0;
};

// Where the programs are watched starting: a connection of the benchmark's own, openbox running
// if asked for, as on a desktop, and the watcher of the windows made there.
struct WatchedScreen {
    explicit WatchedScreen(bool under_window_manager)
        : window_manager(under_window_manager ? std::make_optional<WindowManager>(connection)
                                              : std::optional<WindowManager>()),
          watcher(under_window_manager) {}
    const Connection connection;
    const std::optional<WindowManager> window_manager;
    Watcher watcher;
};

void MeasureStartup(benchmark::State &state, const Contenders &contenders,
                    bool under_window_manager) {
    try {
        WatchedScreen screen(under_window_manager);
        Watcher &watcher = screen.watcher;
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

// The round trips of the program and of minimal_triangle, which does the least a frame needs.
void MeasureRoundTrips(benchmark::State &state, const Contenders &contenders,
                       bool under_window_manager) {
    try {
        WatchedScreen screen(under_window_manager);
        RoundTripCount program, triangle;
        for (auto _ : state) {
            program = screen.watcher.CountRoundTripsOf(contenders.paths[0]);
            triangle = screen.watcher.CountRoundTripsOf(contenders.paths[2]);
            state.SetIterationTime(1);  // the counts are the figures, not the time
        }
        state.counters["round_trips"] = program.in_all;
        state.counters["after_map"] = program.after_map;
        state.counters["triangle_round_trips"] = triangle.in_all;
        state.counters["triangle_after_map"] = triangle.after_map;
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

// The time from now until the window's geometry is the one given, as the X server reports its
// changes (ConfigureNotify, which the caller has selected on `events`).
double SecondsUntil(Display *events, Window window, const Geometry &wanted,
                    Clock::time_point start) {
    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(SecondsToGeometry));
    for (;;) {
        while (XPending(events)) {
            XEvent event;
            XNextEvent(events, &event);
        }
        if (WindowGeometry(events, window) == wanted) return Seconds(Clock::now() - start);
        if (Clock::now() > deadline) {
            throw std::runtime_error("the window never came to " + ToString(wanted) + ": it is " +
                                     ToString(WindowGeometry(events, window)));
        }
        pollfd connection{ConnectionNumber(events), POLLIN, 0};
        poll(&connection, 1, 10);
    }
}

void MeasureUpDown(benchmark::State &state, const Contenders &contenders,
                   bool under_window_manager) {
    try {
        const Connection connection;
        Display *display = connection;
        std::optional<WindowManager> window_manager;
        if (under_window_manager) window_manager.emplace(display);
        Program program(Command{{contenders.paths[0]}, {}});
        std::string why;
        const Window window = program.WaitForWindow(display, SecondsToFirstFrame, &why);
        if (window == 0) throw std::runtime_error(why);
        XSelectInput(display, window, StructureNotifyMask);
        // Where it opened, once it has stayed there a while.
        Geometry opened = WindowGeometry(display, window);
        Clock::time_point since = Clock::now();
        WaitUntil(
            [&] {
                const Geometry now = WindowGeometry(display, window);
                if (now != opened) {
                    opened = now;
                    since = Clock::now();
                }
                return Clock::now() - since >= OpenedFor;
            },
            SecondsToGeometry);
        if (!Focus(display, window)) throw std::runtime_error("the window never got the focus");
        const Geometry screen = ScreenGeometry(display);
        double up = 0.0, down = 0.0;
        for (auto _ : state) {
            Clock::time_point start = Clock::now();
            PressKeys(display, {XK_Up});
            const double up_seconds = SecondsUntil(display, window, screen, start);
            start = Clock::now();
            PressKeys(display, {XK_Down});
            const double down_seconds = SecondsUntil(display, window, opened, start);
            up += up_seconds;
            down += down_seconds;
            state.SetIterationTime(up_seconds + down_seconds);
        }
        if (!program.Running()) throw std::runtime_error("the program ended: " + program.Stderr());
        const double n = static_cast<double>(state.iterations());
        state.counters["up_ms"] = up * 1e3 / n;
        state.counters["down_ms"] = down * 1e3 / n;
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

bool Viewable(Display *display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

void WaitUntilViewable(Display *display, Window window, bool viewable, const char *after) {
    XSync(display, False);
    if (!WaitUntil([&] { return Viewable(display, window) == viewable; }, SecondsToChangeState)) {
        throw std::runtime_error(std::string("the window did not change after ") + after);
    }
}

// A window over the whole screen, above the window manager's (override-redirect).
Window MakeCover(Display *display) {
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, screen);
    return XCreateWindow(display, DefaultRootWindow(display), 0, 0,
                         static_cast<unsigned>(DisplayWidth(display, screen)),
                         static_cast<unsigned>(DisplayHeight(display, screen)), 0, CopyFromParent,
                         InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                         &attributes);
}

void Cpu(benchmark::State &state, const Contenders &contenders) {
    try {
        const Connection connection;
        Display *display = connection;
        const WindowManager window_manager(display);
        std::optional<WinePrefix> wine;
        if (contenders.under_wine) wine.emplace();
        const std::string &path = contenders.paths[0];
        Program program(wine ? wine->CommandFor(path) : Command{{path}, {}});
        std::string why;
        const Window window = program.WaitForWindow(display, SecondsToFirstFrame, &why);
        if (window == 0) throw std::runtime_error(why);
        const Window cover = MakeCover(display);
        double visible = 0.0, iconified = 0.0, covered = 0.0;
        for (auto _ : state) {
            visible += CpuPercent(program.Pid());
            // As a task bar's button iconifies the window, and shows it again.
            XIconifyWindow(display, window, DefaultScreen(display));
            WaitUntilViewable(display, window, false, "XIconifyWindow");
            iconified += CpuPercent(program.Pid());
            XMapRaised(display, window);
            WaitUntilViewable(display, window, true, "XMapRaised");
            XMapRaised(display, cover);
            XSync(display, False);
            covered += CpuPercent(program.Pid());
            XUnmapWindow(display, cover);
            XSync(display, False);
            state.SetIterationTime(3 * CpuSeconds);
        }
        XDestroyWindow(display, cover);
        if (!program.Running()) throw std::runtime_error("the program ended: " + program.Stderr());
        const double n = static_cast<double>(state.iterations());
        state.counters["visible_pct"] = visible / n;
        state.counters["iconified_pct"] = iconified / n;
        state.counters["covered_pct"] = covered / n;
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

double Min(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); }

// The benchmark of that name: the function, given the arguments after the state.
template <typename Function, typename... Arguments>
void Register(const char *name, Function function, benchmark::IterationCount iterations,
              const Arguments &...arguments) {
    benchmark::RegisterBenchmark(name, function, arguments...)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", Min)
        ->ComputeStatistics("max", Max);
}

const char WindowsFlag[] = "--windows=";
const benchmark::IterationCount UpDownIterations = 5;  // Up and Down, in one run of the program

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    // The native programs, or under Wine the .exe files that scripts/windows builds, where
    // each launch takes a second or more: each program goes first once a repetition.
    Contenders contenders = {
        {ILUMINACAO_PATH, MINIMAL_WINDOW_PATH, MINIMAL_TRIANGLE_PATH}, false, 2};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(WindowsFlag, 0) != 0) {
            std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], argv[i]);
            return 1;
        }
        const std::string folder = argument.substr(sizeof WindowsFlag - 1);
        contenders = {{folder + "/iluminacao.exe", folder + "/bench/minimal_window.exe",
                       folder + "/bench/minimal_triangle.exe"},
                      true,
                      1};
        for (const std::string &path : contenders.paths) {
            if (!std::filesystem::exists(path)) {
                std::fprintf(stderr, "%s: no %s (scripts/windows builds it)\n", argv[0],
                             path.c_str());
                return 1;
            }
        }
    }
    const benchmark::IterationCount launches = contenders.launches_each * ContenderCount;
    // Each with no window manager, then under openbox.
    Register("Startup", MeasureStartup, launches, contenders, false);
    Register("StartupUnderOpenbox", MeasureStartup, launches, contenders, true);
    if (!contenders.under_wine) {  // where the window system's part is x11.cpp's
        Register("UpDown", MeasureUpDown, UpDownIterations, contenders, false);
        Register("UpDownUnderOpenbox", MeasureUpDown, UpDownIterations, contenders, true);
        Register("RoundTrips", MeasureRoundTrips, 1, contenders, false);
        Register("RoundTripsUnderOpenbox", MeasureRoundTrips, 1, contenders, true);
    }
    Register("Cpu", Cpu, 1, contenders);
    // Held through the run: an X server resets when its last client leaves, as between two
    // repetitions, and refuses connections meanwhile.
    const Connection held;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
