// The real program under a storm: for a while, a random mix of handled and unhandled keys with
// and without modifiers, special keys, full screen and back, exposes, and window sizes from
// 1 x 1 to twice the screen. It must keep running, say nothing, and still end with status 0 on
// Esc; and, but in the sanitized build, keep its memory flat. The test's name says which.
//
// ILUMINACAO_STORM_SECONDS sets how long (3 by default, as in CI); ILUMINACAO_STORM_SEED
// replays the mix of a run that failed (each run prints its seed).

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/geometry.h"
#include "support/image.h"
#include "support/keys.h"
#include "support/process.h"
#include "support/program.h"
#include "support/windows_build.h"
#include "support/x_server_test.h"

namespace {

// With the allocator set as below, the program's resident size at 700 x 500 comes back to the
// same page after any storm. A leak of 2 KiB a key (planted in the key callback) failed each
// of six storms of 3 s, by 520 to 768 KiB; one of a kilobyte, two of four, the heap's free
// pages taking the first few hundred kilobytes of it.
// The Windows build's process under Wine holds Wine's own libraries and the host's Mesa as
// well, and its whole resident size is judged the same way: once each mode has been drawn it
// stays as flat (a bare freeglut program under Wine grows by at most about 120 KiB over a storm).
const long kAllowedGrowthKiB = 256;

// A check reads the resident size once the window is back as it opened, a frame apart a few
// times, and keeps the least: a frame's own buffers, or a reply that the X library holds for a
// moment, come and go between the readings. Growth is the least of the last checks (a third of
// them, at least two) against the first, after the warm-up: a leak, which only grows, shows in
// each of them, and a passing rise at one check (once 516 KiB at the very last of 444 storms,
// which ten minutes of the same storms never showed as growth) does not.
const int kReadingsPerCheck = 4;
const size_t kFewestChecksJudged = 2;

// glibc raises its threshold for giving large blocks their own mapping each time one is freed,
// so after a few frames of a big window the next big buffers come from the heap, which is not
// given back: the resident size then steps up and down by whole frame buffers with the order
// of the sizes. A fixed threshold keeps every frame buffer in a mapping of its own, returned
// when the window shrinks, and leaves the heap to hold only what the program keeps.
const char kFixedMallocThresholds[] =
    "glibc.malloc.mmap_threshold=131072:glibc.malloc.trim_threshold=131072";

// Each lit mode, with and without the white ambient, then back to the first: drawn once each
// before the storm. The OpenGL implementation builds what a lit mode needs the first time one is
// drawn, once (under Wine about 1.5 MB: Mesa's code paged in and its compiler's heap). After
// the random warm-up alone, that step still came after the first measure in a third of the
// runs under Wine, and counted as growth.
const KeySym kEachModeOnce[] = {XK_d, XK_1, XK_e, XK_1, XK_a};

// Where Down brings the window back to: where it opened.
const Geometry kStartUp = OpenedWithoutWindowManager();

std::uint64_t NumberFromEnvironment(const char *name, std::uint64_t otherwise) {
    const char *text = std::getenv(name);
    if (text == nullptr || *text == '\0') return otherwise;
    char *end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0') {
        ADD_FAILURE() << name << " is not a whole number: " << text;
        return otherwise;
    }
    return value;
}

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Character keys: the handled ones, and others. Ctrl turns "[", "{" and "3" into Esc's code,
// which would end the run, so those are left out.
const KeySym kHandledKeys[] = {XK_a, XK_d, XK_e, XK_1};
const KeySym kOtherKeys[] = {XK_A,     XK_D,         XK_E,        XK_b,         XK_q,     XK_z,
                             XK_0,     XK_2,         XK_9,        XK_exclam,    XK_space, XK_Return,
                             XK_Tab,   XK_BackSpace, XK_Delete,   XK_comma,     XK_slash, XK_at,
                             XK_grave, XK_KP_1,      XK_KP_Enter, XK_asciitilde};
// Special keys other than Up and Down; freeglut reports the modifier keys themselves too.
const KeySym kSpecialKeys[] = {XK_F1,     XK_F2,      XK_F5,        XK_F12,   XK_Left,
                               XK_Right,  XK_Page_Up, XK_Page_Down, XK_Home,  XK_End,
                               XK_Insert, XK_Shift_L, XK_Control_R, XK_Alt_L, XK_KP_Up};
// Held around a key. Lock keys are left out: they would stay on for the tests that follow.
const KeySym kModifiers[] = {XK_Shift_L, XK_Control_L, XK_Alt_L, XK_Super_L};

template <typename T, size_t N>
const T &Pick(std::mt19937_64 &random, const T (&choices)[N]) {
    return choices[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
}

// A key of the list that reaches the program: the Windows build never gets those that Windows
// keeps for itself.
template <size_t N>
KeySym PickKey(std::mt19937_64 &random, const KeySym (&choices)[N]) {
    for (;;) {
        const KeySym key = Pick(random, choices);
        if (!WindowsKeepsTheKey(key)) return key;
    }
}

class Storm {
  public:
    Storm(Display *display, Window window, std::uint64_t seed)
        : display_(display), window_(window), random_(seed), screen_(ScreenGeometry(display)) {}
    ~Storm() { ReleaseModifiers(); }
    Storm(const Storm &) = delete;
    Storm &operator=(const Storm &) = delete;

    // One burst of events, sent at once, as a fast user and a busy desktop would.
    void Burst() {
        const int events = std::uniform_int_distribution<int>(1, 12)(random_);
        for (int i = 0; i < events; ++i) OneEvent();
        ReleaseModifiers();
        XSync(display_, False);
        ++bursts_;
    }

    // Brings the window back as it opened, by Down, and waits until it is, so that memory is
    // always measured with the same frame buffers.
    bool Settle() {
        ReleaseModifiers();
        if (!Focus(display_, window_)) return false;
        PressKeys(display_, {XK_Down});
        return WaitUntil([&] { return WindowGeometry(display_, window_) == kStartUp; });
    }

    std::string Counts() const {
        std::ostringstream s;
        s << bursts_ << " bursts: " << keys_ << " keys (" << modified_ << " with modifiers), "
          << ups_ << " Up, " << downs_ << " Down, " << resizes_ << " resizes, " << exposes_
          << " exposes";
        return s.str();
    }

  private:
    void OneEvent() {
        const int kind = std::uniform_int_distribution<int>(0, 99)(random_);
        if (kind < 30) {
            Key(PickKey(random_, kHandledKeys));
        } else if (kind < 55) {
            Key(PickKey(random_, kOtherKeys));
        } else if (kind < 70) {
            Key(PickKey(random_, kSpecialKeys));
        } else if (kind < 76) {
            Key(XK_Up);
            ++ups_;
        } else if (kind < 82) {
            Key(XK_Down);
            ++downs_;
        } else if (kind < 96) {
            Resize();
        } else {
            XClearArea(display_, window_, 0, 0, 0, 0, True);  // an expose of the whole window
            ++exposes_;
        }
    }

    void Key(KeySym key) {
        ReleaseModifiers();
        if (std::bernoulli_distribution(0.4)(random_)) {
            const int count = std::uniform_int_distribution<int>(1, 2)(random_);
            for (int i = 0; i < count; ++i) {
                const KeyCode code = XKeysymToKeycode(display_, PickKey(random_, kModifiers));
                if (code == 0) throw std::runtime_error("a modifier has no key");
                XTestFakeKeyEvent(display_, code, True, CurrentTime);
                held_.push_back(code);
            }
            ++modified_;
        }
        PressKeys(display_, {key});
        ++keys_;
    }

    void ReleaseModifiers() {
        for (KeyCode code : held_) XTestFakeKeyEvent(display_, code, False, CurrentTime);
        held_.clear();
    }

    // From 1 x 1 up to twice the screen, with the thin and the exact sizes that break
    // arithmetic most often, sometimes moved too, partly off the screen.
    void Resize() {
        const int w = Size(screen_.width), h = Size(screen_.height);
        if (std::bernoulli_distribution(0.3)(random_)) {
            const int x = std::uniform_int_distribution<int>(-w, screen_.width)(random_);
            const int y = std::uniform_int_distribution<int>(-h, screen_.height)(random_);
            XMoveResizeWindow(display_, window_, x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h));
        } else {
            XResizeWindow(display_, window_, static_cast<unsigned>(w), static_cast<unsigned>(h));
        }
        ++resizes_;
    }

    int Size(int screen) {
        switch (std::uniform_int_distribution<int>(0, 5)(random_)) {
            case 0:
                return 1;
            case 1:
                return 2;
            case 2:
                return screen;
            case 3:
                return 2 * screen;
            default:
                return std::uniform_int_distribution<int>(1, 2 * screen)(random_);
        }
    }

    Display *display_;
    Window window_;
    std::mt19937_64 random_;
    Geometry screen_;
    std::vector<KeyCode> held_;
    long bursts_ = 0, keys_ = 0, modified_ = 0, ups_ = 0, downs_ = 0, resizes_ = 0, exposes_ = 0;
};

// The least resident size of a few readings, a frame apart; -1 if there is none.
long LeastResidentKiB(Display *display, Window window, pid_t pid) {
    long least = -1;
    for (int i = 0; i < kReadingsPerCheck; ++i) {
        CaptureLaterFrame(display, window, 1);
        const long kib = ResidentKiB(pid);
        if (kib > 0 && (least < 0 || kib < least)) least = kib;
    }
    return least;
}

// The growth that the checks show: the least of the last of them against the first.
long Growth(const std::vector<long> &checks) {
    const size_t judged = std::max(kFewestChecksJudged, checks.size() / 3);
    const auto last = checks.end() - static_cast<std::ptrdiff_t>(std::min(judged, checks.size()));
    return *std::min_element(last, checks.end()) - checks.front();
}

class StormTest : public XServerTest {
  protected:
    void RunStorm(bool judge_memory);
};

// The sanitized build keeps freed memory in quarantine and maps shadow memory as it goes, so
// its resident size grows without any leak: there the growth is reported, not judged.
#if ILUMINACAO_STORM_JUDGES_MEMORY
TEST_F(StormTest, TheProgramLivesOnSaysNothingKeepsItsMemoryFlatAndEndsWithEsc) { RunStorm(true); }
#else
TEST_F(StormTest, TheProgramLivesOnSaysNothingAndEndsWithEsc) { RunStorm(false); }
#endif

void StormTest::RunStorm(bool judge_memory) {
    const double seconds =
        static_cast<double>(NumberFromEnvironment("ILUMINACAO_STORM_SECONDS", 3));
    const std::uint64_t seed =
        NumberFromEnvironment("ILUMINACAO_STORM_SEED", std::random_device{}());
    std::cout << "storm of " << seconds << " s, seed " << seed
              << " (replay with ILUMINACAO_STORM_SEED=" << seed << ")" << std::endl;
    RecordProperty("seed", std::to_string(seed));

    setenv("GLIBC_TUNABLES", kFixedMallocThresholds, 1);  // read by the program at its start
    // -gldebug: the toolkit prints any OpenGL error after each frame, so a frame that goes
    // wrong under some size or mode breaks the silence.
    Program program({"-gldebug"});
    const Window window = ShownWindow(program);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(Focus(display_, window));
    for (KeySym key : kEachModeOnce) {
        PressKeys(display_, {key});
        CaptureLaterFrame(display_, window, 2);  // the first may have begun before the key
    }

    Storm storm(display_, window, seed);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    // The first third (at least a second) warms up: every size has been drawn once and the
    // allocator has grown its pools before memory is first measured.
    const auto warm = start + std::chrono::duration<double>(std::max(1.0, seconds / 3));
    const auto between_checks = std::chrono::duration<double>(std::max(0.5, seconds / 20));
    std::mt19937_64 pauses(seed + 1);

    std::vector<long> samples;  // resident KiB at each check, the least of its readings
    auto next_check = warm;
    for (;;) {
        const auto now = Clock::now();
        if (now >= next_check) {
            ASSERT_TRUE(storm.Settle())
                << "the window never came back to " << ToString(kStartUp) << " after Down; now "
                << ToString(WindowGeometry(display_, window)) << "; stderr: " << program.Stderr();
            CaptureLaterFrame(display_, window);  // a few frames at that size
            samples.push_back(LeastResidentKiB(display_, window, program.Pid()));
            ASSERT_GT(samples.back(), 0) << "no resident size for the program";
            if (now >= end) break;
            next_check = std::min(now + between_checks, end);
        }
        storm.Burst();
        ASSERT_TRUE(program.Running())
            << "the program ended, status " << program.WaitForExit(0) << ", after "
            << storm.Counts() << "; stderr: " << program.Stderr();
        // From none to a few frames' time, so events meet the program at every point of its loop.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(pauses)));
    }

    const long growth = Growth(samples);
    std::cout << storm.Counts() << "\nresident memory after warm-up " << samples.front()
              << " KiB, at the end " << samples.back() << " KiB: growth " << growth
              << " KiB, the least of the last checks less the first; at each check:";
    for (long kib : samples) std::cout << " " << kib;
    std::cout << std::endl;
    RecordProperty("resident_growth_kib", std::to_string(growth));
    if (judge_memory) {
        EXPECT_LE(growth, kAllowedGrowthKiB) << "resident memory grows under the storm";
    }

    ASSERT_TRUE(Focus(display_, window));
    PressKeys(display_, {XK_Escape});
    EXPECT_EQ(program.WaitForExit(), 0);
    EXPECT_EQ(program.Stdout(), "");
    EXPECT_EQ(program.Stderr(), "");
}

}  // namespace
