// A stand-in window manager, a thread of the test's own on a connection of its own: it manages
// the windows mapped on $DISPLAY as a real one does (a frame, WM_STATE, full screen through
// _NET_WM_STATE, configure requests carried out), but with the faults and delays that a test
// gives it, which no window manager of the suite shows at will: a frame's extents given late or
// never, WM_STATE set late and the window moved a while after, the window shown late, a new
// window put in full screen at once, full screen left late or never, the window's size given
// back late or never.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

// What it does, each part named where a case sets it (designated initializers); the defaults
// are a window manager that does everything at once.
struct StandInBehaviour {
    using Ms = std::chrono::milliseconds;
    // How far the frame reaches past the window on each side, unseen (as a shadow or a resize
    // border does): the frame window's corner is not where a request for a position puts the
    // window's frame, and only _NET_FRAME_EXTENTS, which leaves it out, says so.
    int unseen_margin = 0;
    // The frame's border on each side, seen (as a title bar is): _NET_FRAME_EXTENTS gives it,
    // and a request for a position puts the frame's corner there, the window this far inside.
    int border = 0;
    // Whether its _NET_SUPPORTED lists _NET_FRAME_EXTENTS; if not, it never gives them.
    bool announces_extents = true;
    // After the window is mapped, when it sets WM_STATE (it has taken the window).
    Ms manages_after{0};
    // After that, when it gives _NET_FRAME_EXTENTS, which it announces; never if none.
    std::optional<Ms> extents_after = Ms{0};
    // After the window is mapped, when it shows it, mapping its frame (as one that has the user
    // place a new window shows it only once placed); the window itself is mapped at once.
    Ms shows_after{0};
    // Once it has taken and shown the window, when it moves it down by `moved_by` (as awesome
    // moves a window clear of its bar); never if none.
    std::optional<Ms> moves_after = std::nullopt;
    int moved_by = 40;
    // Whether it offers full screen (_NET_WM_STATE_FULLSCREEN).
    bool offers_full_screen = true;
    // Whether it puts a new window in full screen as soon as it has done all the above with it
    // (a rule of its own), keeping the place and size it had as those to give back.
    bool full_screen_at_once = false;
    // Asked to leave full screen, when it drops the state; never if none (it keeps the window
    // full screen, until the window's program resizes it).
    std::optional<Ms> leaves_after = Ms{0};
    // After that, when it gives the window back the place and size that it had before full
    // screen, over whatever the window's program asked for meanwhile; never if none (it leaves
    // the window covering the screen).
    std::optional<Ms> restores_after = Ms{0};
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
