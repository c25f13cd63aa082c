// What the tests run the program under: a window manager or none, a panel along the top or not,
// and what the tests must know of how each treats the program's window. One table for all the
// tests that drive the program; each instantiates the desktops it needs.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "support/window_manager.h"

struct Desktop {
    std::string name;
    std::optional<WindowManagerKind> window_manager;
    // It keeps full screen and closes windows on request (_NET_WM_STATE_FULLSCREEN,
    // _NET_CLOSE_WINDOW).
    bool does_full_screen;
    bool top_panel;
    // The window manager places a new window below the panel, even when asked for (0, 0).
    bool places_clear_of_the_panel;
    // Where the title that it shows comes from: its own word for it (_NET_WM_VISIBLE_NAME), or
    // the property it reads. With none, the name that any window manager can read. Null where
    // no test reads the title shown (the window managers that only the tests of Up and Down in
    // window_managers_test.cpp run).
    const char *title_shown_from;
    // Wine learns where it puts the Windows build's window (support/windows_build.h); false
    // too where no test runs the Windows build under it.
    bool tells_wine_where_the_window_is;
};

inline void PrintTo(const Desktop &d, std::ostream *os) { *os << d.name; }
// A parameterised test's name for the desktop: its name ("Openbox"), or under the window
// manager ("UnderOpenbox") for the tests named so.
inline std::string DesktopName(const ::testing::TestParamInfo<Desktop> &info) {
    return info.param.name;
}
inline std::string UnderDesktopName(const ::testing::TestParamInfo<Desktop> &info) {
    return (info.param.window_manager ? "Under" : "") + info.param.name;
}

// clang-format off
using WmKind = WindowManagerKind;
//                                        name                        window manager                full   panel  clear  title shown from        wine
inline const Desktop kNoWm =               {"NoWindowManager",          std::nullopt,                 false, false, false, "WM_NAME",               true};
inline const Desktop kOpenbox =            {"Openbox",                  WmKind::kOpenbox,             true,  false, false, "_NET_WM_VISIBLE_NAME",  true};
inline const Desktop kIcewm =              {"Icewm",                    WmKind::kIcewm,               true,  false, false, nullptr,                 false};
inline const Desktop kIcewmWithATopPanel = {"IcewmWithATopPanel",       WmKind::kIcewm,               true,  true,  false, "_NET_WM_VISIBLE_NAME",  false};
inline const Desktop kJwm =                {"Jwm",                      WmKind::kJwm,                 true,  false, false, nullptr,                 false};
inline const Desktop kJwmWithATopPanel =   {"JwmWithATopPanel",         WmKind::kJwm,                 true,  true,  true,  "_NET_WM_NAME",          true};
// twm reads only the ICCCM name, as Latin-1.
inline const Desktop kTwm =                {"Twm",                      WmKind::kTwm,                 false, false, false, "WM_NAME",               true};
inline const Desktop kFluxbox =            {"Fluxbox",                  WmKind::kFluxbox,             true,  false, false, nullptr,                 false};
inline const Desktop kAwesome =            {"Awesome",                  WmKind::kAwesome,             true,  false, false, nullptr,                 false};
inline const Desktop kFvwm =               {"Fvwm",                     WmKind::kFvwm,                true,  false, false, nullptr,                 false};
inline const Desktop kWindowMaker =        {"WindowMaker",              WmKind::kWindowMaker,         true,  false, false, nullptr,                 false};
// clang-format on
