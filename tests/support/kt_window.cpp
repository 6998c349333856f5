// X11 helpers of the window tests; libX11 is loaded at run time so that the
// test programs need no link against it.
#include "tests/support/kt_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

struct X11 {
    bool loaded;
    decltype(&XOpenDisplay) open_display;
    decltype(&XCloseDisplay) close_display;
    decltype(&XKeysymToKeycode) keysym_to_keycode;
    decltype(&XSendEvent) send_event;
    decltype(&XFlush) flush;
    decltype(&XSync) sync;
    decltype(&XInternAtom) intern_atom;
    decltype(&XSelectInput) select_input;
    decltype(&XPending) pending;
    decltype(&XNextEvent) next_event;
    decltype(&XMoveResizeWindow) move_resize;
    decltype(&XChangeProperty) change_property;
    decltype(&XGetGeometry) get_geometry;
};

X11& x11() {
    static X11 x = [] {
        X11 r = {};
        void* h = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (!h) return r;
#define KT_SYM(field, name) r.field = (decltype(r.field))dlsym(h, name)
        KT_SYM(open_display, "XOpenDisplay");
        KT_SYM(close_display, "XCloseDisplay");
        KT_SYM(keysym_to_keycode, "XKeysymToKeycode");
        KT_SYM(send_event, "XSendEvent");
        KT_SYM(flush, "XFlush");
        KT_SYM(sync, "XSync");
        KT_SYM(intern_atom, "XInternAtom");
        KT_SYM(select_input, "XSelectInput");
        KT_SYM(pending, "XPending");
        KT_SYM(next_event, "XNextEvent");
        KT_SYM(move_resize, "XMoveResizeWindow");
        KT_SYM(change_property, "XChangeProperty");
        KT_SYM(get_geometry, "XGetGeometry");
#undef KT_SYM
        r.loaded = r.open_display && r.close_display && r.keysym_to_keycode && r.send_event && r.flush &&
                   r.sync && r.intern_atom && r.select_input && r.pending && r.next_event && r.move_resize &&
                   r.change_property && r.get_geometry;
        return r;
    }();
    return x;
}

Display* open_retried() {
    Display* d = nullptr;
    for (int i = 0; i < 40 && !d; i++) {
        d = x11().open_display(nullptr);
        if (!d) usleep(50000);
    }
    return d;
}

// One connection of the test's own, opened on first use.
Display* display() {
    static Display* d = x11().loaded ? open_retried() : nullptr;
    return d;
}

}  // namespace

std::string kt_display_problem() {
    const char* d = getenv("DISPLAY");
    if (!d || !*d) return "no X display (DISPLAY is unset): run the tests through ./test.sh, which starts Xvfb";
    if (!x11().loaded) return "libX11.so.6 cannot be loaded";
    // Xvfb turns a connection away now and then when many tests connect at once.
    Display* probe = nullptr;
    for (int i = 0; i < 40 && !probe; i++) {
        probe = x11().open_display(nullptr);
        if (!probe) usleep(50000);
    }
    if (!probe) return std::string("the X display ") + d + " does not answer";
    x11().close_display(probe);
    return "";
}

bool kt_x11_key(unsigned long xwindow, unsigned long keysym, bool down) {
    Display* d = display();
    Window w = (Window)xwindow;
    if (!d || !w) return false;
    XKeyEvent k = {};
    k.type = down ? KeyPress : KeyRelease;
    k.display = d;
    k.window = w;
    k.root = DefaultRootWindow(d);
    k.subwindow = None;
    k.time = CurrentTime;
    k.same_screen = True;
    k.keycode = x11().keysym_to_keycode(d, (KeySym)keysym);
    if (!k.keycode) return false;
    XEvent e;
    e.xkey = k;
    x11().send_event(d, w, True, down ? KeyPressMask : KeyReleaseMask, &e);
    x11().flush(d);
    return true;
}

bool kt_x11_close(unsigned long xwindow) {
    Display* d = display();
    Window w = (Window)xwindow;
    if (!d || !w) return false;
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = x11().intern_atom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)x11().intern_atom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    x11().send_event(d, w, False, NoEventMask, &e);
    x11().flush(d);
    return true;
}

bool kt_x11_screen_size(int* w, int* h) {
    Display* d = display();
    if (!d) return false;
    *w = DisplayWidth(d, DefaultScreen(d));
    *h = DisplayHeight(d, DefaultScreen(d));
    return true;
}

namespace {
std::atomic<bool> wm_stop;
std::thread wm_thread;

// Carries out _NET_WM_STATE full-screen requests of one window; the window's
// windowed place and size come back when it leaves full screen.
void wm_run(Window target, std::atomic<bool>* ready) {
    X11& x = x11();
    Display* d = open_retried();
    if (!d) {
        *ready = true;
        return;
    }
    Window root = DefaultRootWindow(d);
    x.select_input(d, root, SubstructureNotifyMask);
    Atom state = x.intern_atom(d, "_NET_WM_STATE", False);
    Atom full = x.intern_atom(d, "_NET_WM_STATE_FULLSCREEN", False);
    x.sync(d, False);
    *ready = true;
    int saved_x = 0, saved_y = 0;
    unsigned saved_w = 0, saved_h = 0;
    while (!wm_stop) {
        while (x.pending(d)) {
            XEvent e;
            x.next_event(d, &e);
            if (e.type != ClientMessage || e.xclient.window != target || e.xclient.message_type != state ||
                (Atom)e.xclient.data.l[1] != full)
                continue;
            if (e.xclient.data.l[0] == 1 && saved_w == 0) {  // add
                Window r;
                unsigned border, depth;
                x.get_geometry(d, target, &r, &saved_x, &saved_y, &saved_w, &saved_h, &border, &depth);
                x.move_resize(d, target, 0, 0, (unsigned)DisplayWidth(d, DefaultScreen(d)),
                              (unsigned)DisplayHeight(d, DefaultScreen(d)));
                x.change_property(d, target, state, XA_ATOM, 32, PropModeReplace, (unsigned char*)&full, 1);
            } else if (e.xclient.data.l[0] == 0 && saved_w != 0) {  // remove
                x.move_resize(d, target, saved_x, saved_y, saved_w, saved_h);
                x.change_property(d, target, state, XA_ATOM, 32, PropModeReplace, nullptr, 0);
                saved_w = 0;
            }
            x.flush(d);
        }
        usleep(2000);
    }
    x.close_display(d);
}
}  // namespace

bool kt_wm_start(unsigned long xwindow) {
    if (!x11().loaded || !xwindow) return false;
    Window w = (Window)xwindow;
    wm_stop = false;
    std::atomic<bool> ready{false};
    wm_thread = std::thread(wm_run, w, &ready);
    while (!ready) usleep(1000);
    return true;
}

void kt_wm_stop() {
    wm_stop = true;
    if (wm_thread.joinable()) wm_thread.join();
}
