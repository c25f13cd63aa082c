// A stand-in window manager, a thread of the test's own on a connection of its own: it manages
// the windows mapped on $DISPLAY as a real one does (a frame, WM_STATE, full screen through
// _NET_WM_STATE, configure requests carried out), but with the faults and delays that a test
// gives it, which no window manager of the suite shows at will: a frame's extents given late or
// never, WM_STATE set late and the window moved a while after, full screen never left.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

struct StandInBehaviour {
    using Ms = std::chrono::milliseconds;
    // How far the frame reaches past the window on each side, unseen (as a shadow or a resize
    // border does): the frame window's corner is not where a request for a position puts the
    // window's frame, and only _NET_FRAME_EXTENTS (all 0 here) says so.
    int unseen_margin = 0;
    // After the window is mapped, when it sets WM_STATE (it has taken the window).
    Ms manages_after{0};
    // After that, when it gives _NET_FRAME_EXTENTS, which it announces; never if none.
    std::optional<Ms> extents_after = Ms{0};
    // After it has taken the window, when it moves it down by `moved_by` (as awesome moves a
    // window clear of its bar); never if none.
    std::optional<Ms> moves_after;
    int moved_by = 40;
    // Whether it offers full screen (_NET_WM_STATE_FULLSCREEN), and takes the window out of it
    // when asked to.
    bool offers_full_screen = true;
    bool leaves_full_screen = true;
    // Whether, out of full screen, it gives the window back its place and size, or leaves it
    // covering the screen.
    bool restores_the_window = true;
};

class StandInWindowManager {
  public:
    // Returns once it manages the screen; throws if another client already does.
    explicit StandInWindowManager(const StandInBehaviour &behaviour);
    ~StandInWindowManager();  // stops it, and gives the windows back to the root

    // Whether it manages a window and has done all it was to do with each (late or not).
    bool Finished() const { return finished_; }
    StandInWindowManager(const StandInWindowManager &) = delete;
    StandInWindowManager &operator=(const StandInWindowManager &) = delete;

  private:
    void Run();

    StandInBehaviour behaviour_;
    Display *display_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};
