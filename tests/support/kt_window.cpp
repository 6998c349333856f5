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

// The Xlib entry points the helpers use, as pointers typed by decltype from the Xlib prototypes,
// so calls are checked by the compiler though nothing is linked. No pointer may be called unless
// loaded is true.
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
    decltype(&XQueryTree) query_tree;
    decltype(&XFree) free;
    decltype(&XGetWindowAttributes) get_window_attributes;
    decltype(&XGetWindowProperty) get_window_property;
    decltype(&XGetImage) get_image;
    decltype(&XSetErrorHandler) set_error_handler;
};

// The table is filled once, by the first caller, and the function static makes that hold between
// the test's thread and the one running wm_run. The library handle is never closed, so the
// pointers stay valid. Without the library the table is all null and loaded is false.
X11& x11() {
    static X11 x = [] {
        X11 r = {};
        void* h = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (!h) return r;
// The cast takes its type from the field, so a symbol name paired with the wrong field would still
// compile.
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
        KT_SYM(query_tree, "XQueryTree");
        KT_SYM(free, "XFree");
        KT_SYM(get_window_attributes, "XGetWindowAttributes");
        KT_SYM(get_window_property, "XGetWindowProperty");
        KT_SYM(get_image, "XGetImage");
        KT_SYM(set_error_handler, "XSetErrorHandler");
#undef KT_SYM
        // One missing symbol makes the whole table unusable, which lets callers test a single
        // flag. A new field belongs in this condition as well as in the list above.
        r.loaded = r.open_display && r.close_display && r.keysym_to_keycode && r.send_event && r.flush &&
                   r.sync && r.intern_atom && r.select_input && r.pending && r.next_event && r.move_resize &&
                   r.change_property && r.get_geometry && r.query_tree && r.free && r.get_window_attributes &&
                   r.get_window_property && r.get_image && r.set_error_handler;
        return r;
    }();
    return x;
}

// Makes up to 40 attempts 50 ms apart, so a server that does not answer costs about two seconds
// before null comes back. The caller must have checked loaded.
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
    // The outcome of the first call is kept, null included: later calls do not try again.
    static Display* d = x11().loaded ? open_retried() : nullptr;
    return d;
}

}  // namespace

std::string kt_display_problem() {
    const char* d = getenv("DISPLAY");
    if (!d || !*d) return "no X display (DISPLAY is unset): run the tests through ./test.sh, which starts Xvfb";
    // This test has to come before the probe, which calls through the table.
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

// True means that the event was sent, not that the window has handled it. The state field stays 0,
// so no modifier is reported as held.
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
    // Keycode 0 means that no key of the server's keyboard map gives this keysym.
    if (!k.keycode) return false;
    XEvent e;
    e.xkey = k;
    x11().send_event(d, w, True, down ? KeyPressMask : KeyReleaseMask, &e);
    // Sending only queues the request in Xlib's buffer; with no reply to wait for, it could stay
    // there without the flush.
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
    // With format 32 Xlib takes the data as an array of long, hence data.l below.
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)x11().intern_atom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events it selected.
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
// Set by the test's thread and polled by wm_run.
std::atomic<bool> wm_stop;
std::thread wm_thread;

// Carries out _NET_WM_STATE full-screen requests of one window; the window's
// windowed place and size come back when it leaves full screen.
void wm_run(Window target, std::atomic<bool>* ready) {
    X11& x = x11();
    // A connection of its own keeps this thread's event queue apart from the one behind display().
    Display* d = open_retried();
    // ready is set on this path too, otherwise kt_wm_start would wait for ever.
    if (!d) {
        *ready = true;
        return;
    }
    Window root = DefaultRootWindow(d);
    // Clients send their _NET_WM_STATE requests to the root window, so they are listened for there
    // and not on the target.
    x.select_input(d, root, SubstructureNotifyMask);
    Atom state = x.intern_atom(d, "_NET_WM_STATE", False);
    Atom full = x.intern_atom(d, "_NET_WM_STATE_FULLSCREEN", False);
    // The server must have processed the selection before ready is set, or a request sent right
    // after kt_wm_start could be missed. ready lives on the stack of kt_wm_start and must not be
    // touched once it is true.
    x.sync(d, False);
    *ready = true;
    // saved_w doubles as the state: 0 means windowed, anything else means full screen with the old
    // place and size held here.
    int saved_x = 0, saved_y = 0;
    unsigned saved_w = 0, saved_h = 0;
    while (!wm_stop) {
        // next_event blocks on an empty queue, so pending is asked first; that way wm_stop is
        // looked at about every 2 ms.
        while (x.pending(d)) {
            XEvent e;
            x.next_event(d, &e);
            if (e.type != ClientMessage || e.xclient.window != target || e.xclient.message_type != state ||
                (Atom)e.xclient.data.l[1] != full)
                continue;
            // A second add while full screen is ignored, or the screen's size would replace the
            // saved one. Example: a 640x480 window at (100, 80) on a 1024x768 screen is saved,
            // then moved to (0, 0) at 1024x768; the remove request puts back 640x480 at (100, 80).
            if (e.xclient.data.l[0] == 1 && saved_w == 0) {  // add
                Window r;
                unsigned border, depth;
                x.get_geometry(d, target, &r, &saved_x, &saved_y, &saved_w, &saved_h, &border, &depth);
                x.move_resize(d, target, 0, 0, (unsigned)DisplayWidth(d, DefaultScreen(d)),
                              (unsigned)DisplayHeight(d, DefaultScreen(d)));
                x.change_property(d, target, state, XA_ATOM, 32, PropModeReplace, (unsigned char*)&full, 1);
            } else if (e.xclient.data.l[0] == 0 && saved_w != 0) {  // remove
                x.move_resize(d, target, saved_x, saved_y, saved_w, saved_h);
                // Zero elements leave the property in place but empty, so no state is listed.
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

// Handles one window at a time: assigning to a std::thread that is still joinable ends the
// process, so kt_wm_stop must come before another start.
bool kt_wm_start(unsigned long xwindow) {
    if (!x11().loaded || !xwindow) return false;
    Window w = (Window)xwindow;
    // Cleared before the thread starts, since an earlier kt_wm_stop leaves it true and the loop
    // would end at once.
    wm_stop = false;
    std::atomic<bool> ready{false};
    wm_thread = std::thread(wm_run, w, &ready);
    while (!ready) usleep(1000);
    return true;
}

// The joinable test lets this be called without a start, or twice.
void kt_wm_stop() {
    wm_stop = true;
    if (wm_thread.joinable()) wm_thread.join();
}

std::vector<unsigned long> kt_x11_dialogs(const char* name) {
    std::vector<unsigned long> found;
    Display* d = display();
    if (!d) return found;
    X11& x = x11();
    Atom type = x.intern_atom(d, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = x.intern_atom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    Atom net_name = x.intern_atom(d, "_NET_WM_NAME", False);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // Only direct children of the root are listed, in stacking order from the bottom, and the
    // result keeps that order.
    if (!x.query_tree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return found;
    // A window may go while it is looked at: its errors are ignored.
    XErrorHandler old = x.set_error_handler([](Display*, XErrorEvent*) { return 0; });
    for (unsigned i = 0; i < count; i++) {
        XWindowAttributes a;
        if (!x.get_window_attributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        Atom got_type;
        int format;
        unsigned long items, after;
        // Starts null so that the free below is skipped when the request yields nothing. The
        // length 256 counts 32-bit units, so at most 1024 bytes of title are read.
        unsigned char* value = nullptr;
        // The title as SDL sets it: _NET_WM_NAME in UTF-8.
        bool named = x.get_window_property(d, children[i], net_name, 0, 256, False, AnyPropertyType, &got_type,
                                           &format, &items, &after, &value) == Success &&
                     value && format == 8 && std::string((const char*)value, items) == name;
        if (value) x.free(value);
        value = nullptr;
        // Xlib returns format-32 items as long, which is why the value is read as an Atom. Only
        // the first listed type is fetched.
        if (named && x.get_window_property(d, children[i], type, 0, 1, False, XA_ATOM, &got_type, &format, &items,
                                           &after, &value) == Success &&
            value && items == 1 && format == 32 && *(Atom*)value == dialog)
            found.push_back(children[i]);
        if (value) x.free(value);
    }
    // Errors of requests still under way must arrive while the ignoring handler is set.
    x.sync(d, False);
    x.set_error_handler(old);
    if (children) x.free(children);
    return found;
}

bool kt_x11_geometry(unsigned long xwindow, int* px, int* py, int* w, int* h) {
    Display* d = display();
    if (!d || !xwindow) return false;
    // Xlib's default handler ends the process on an error such as a window that is gone. The
    // handler is process-wide, so the old one is put back.
    XErrorHandler old = x11().set_error_handler([](Display*, XErrorEvent*) { return 0; });
    XWindowAttributes a;
    bool ok = x11().get_window_attributes(d, (Window)xwindow, &a) != 0;
    x11().set_error_handler(old);
    if (!ok) return false;
    *px = a.x;
    *py = a.y;
    *w = a.width;
    *h = a.height;
    return true;
}

// Outside the function because an Xlib error handler is a plain function pointer and its lambda
// can capture nothing.
static bool image_failed;

// The size is written as soon as the geometry is known, even if reading the pixels then fails; rgb
// changes only on success.
bool kt_x11_pixels(unsigned long xwindow, int* w, int* h, std::vector<uint8_t>* rgb) {
    Display* d = display();
    int x0, y0;
    if (!kt_x11_geometry(xwindow, &x0, &y0, w, h)) return false;
    // Reading a window that is not wholly on the screen is an X error.
    image_failed = false;
    XErrorHandler old = x11().set_error_handler([](Display*, XErrorEvent*) {
        image_failed = true;
        return 0;
    });
    XImage* image = x11().get_image(d, (Window)xwindow, 0, 0, (unsigned)*w, (unsigned)*h, AllPlanes, ZPixmap);
    x11().sync(d, False);
    x11().set_error_handler(old);
    if (!image || image_failed) {
        if (image) image->f.destroy_image(image);
        return false;
    }
    // Shifts the mask down to bit 0 and scales the channel to 0..255. Example: mask F800h and
    // pixel 8000h become 31 and 16, giving 16 * 255 / 31 = 131.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        // A zero mask would keep the shifting loop below running for ever.
        if (!mask) return (uint8_t)0;
        while (!(mask & 1)) {
            mask >>= 1;
            pixel >>= 1;
        }
        return (uint8_t)((pixel & mask) * 255 / mask);
    };
    rgb->assign((size_t)*w * *h * 3, 0);
    for (int y = 0; y < *h; y++)
        for (int x = 0; x < *w; x++) {
            unsigned long p = image->f.get_pixel(image, x, y);
            // Rows are packed without padding: at width 640, pixel (2, 1) starts at byte (640 + 2)
            // * 3 = 1926.
            uint8_t* o = &(*rgb)[((size_t)y * *w + x) * 3];
            o[0] = channel(p, image->red_mask);
            o[1] = channel(p, image->green_mask);
            o[2] = channel(p, image->blue_mask);
        }
    image->f.destroy_image(image);
    return true;
}
