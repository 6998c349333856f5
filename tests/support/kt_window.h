// Window tests under X (Xvfb): whether a display answers, synthetic X events
// (keys, the close button) sent straight to a window, and a minimal window
// manager that carries out full-screen requests. Windows are named by their
// X id (for an SDL window, its SDL_PROP_WINDOW_X11_WINDOW_NUMBER).
#pragma once
#include <string>

#include <gtest/gtest.h>

// Why no window can be opened here, or "" when the X display answers.
std::string kt_display_problem();
#define KT_REQUIRE_DISPLAY()                                              \
    do {                                                                  \
        std::string kt_why_ = kt_display_problem();                       \
        if (!kt_why_.empty()) GTEST_SKIP() << kt_why_;                    \
    } while (0)

// A key press or release of the X keysym, sent to the window as the X
// server would deliver it (no focus needed). False when X is not reachable.
bool kt_x11_key(unsigned long xwindow, unsigned long keysym, bool down);
// The window manager's close request (WM_DELETE_WINDOW), as the close button sends it.
bool kt_x11_close(unsigned long xwindow);

// Starts a thread that acts as the window manager for full-screen requests
// (_NET_WM_STATE) of this window: it resizes the window to the screen and
// back and sets the state property. Without a real window manager under
// Xvfb, SDL's full-screen switch would not change anything.
bool kt_wm_start(unsigned long xwindow);
void kt_wm_stop();
// The X screen's size.
bool kt_x11_screen_size(int* w, int* h);
