// Window tests under X (Xvfb): whether a display answers, synthetic X events
// (keys, the close button) sent straight to a window, a minimal window
// manager that carries out full-screen requests, and message boxes found and
// read back (X alone). Windows are named by their
// X id (for an SDL window, its SDL_PROP_WINDOW_X11_WINDOW_NUMBER).
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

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

// The viewable top-level windows titled `name` that say they are dialogs
// (_NET_WM_WINDOW_TYPE_DIALOG), as message boxes do.
std::vector<unsigned long> kt_x11_dialogs(const char* name);
// A window's place on the screen and its size (no window manager here: a
// top-level window's place is its place on the screen).
bool kt_x11_geometry(unsigned long xwindow, int* x, int* y, int* w, int* h);
// A window's pixels as RGB, rows from the top; false when it cannot be read
// (gone, or not wholly on the screen).
bool kt_x11_pixels(unsigned long xwindow, int* w, int* h, std::vector<uint8_t>* rgb);
