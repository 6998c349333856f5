// Window, event loop and presentation of each frame end.
#include "runtime/host/window.h"

#include <SDL3/SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/log.h"
#include "runtime/core/settings.h"
#include "runtime/host/audio.h"
#include "runtime/host/gpu.h"
#include "runtime/host/host.h"
#include "runtime/host/input.h"
#include "runtime/host/notices.h"
#include "runtime/host/present2d.h"
#include "runtime/pc98/pc98.h"

// Opens at most one SDL window and, at each frame end, passes waiting events to the input code and
// shows the picture. host_init must run before host_frame: it runs start once, which leaves its
// outcome in window and gpu_flag. host_frame then uses these two to choose the GPU path, the 2D
// path or, with neither set, no work at all. A failed SDL video start or window creation is logged
// and the program goes on headless.
enum { WINDOW_MAX_SCALE = 16, GAMEPAD_NOTICE_SECONDS = 3 };

static SDL_Window* window;
// Nonzero once gpu_init succeeds; this can be so without a window, in the headless GPU check.
static int gpu_flag;
static int started, start_result;

SDL_Window* host_window() { return window; }
int host_gpu_active() { return gpu_flag; }

// Window size from KESTO_SCALE (640 x n by 400 x n), else 1280x800.
static void window_size(int* w, int* h) {
    *w = 1280;
    *h = 800;
    const char* s = settings().scale;
    if (!s) return;
    char* end = nullptr;
    long n = strtol(s, &end, 10);
    // Text after the number is ignored: "2x" gives n = 2 and 1280x800. Overflowing input is
    // clamped by strtol and so fails the range test.
    if (end == s || n < 1 || n > WINDOW_MAX_SCALE) {
        rt_log("KESTO_SCALE %s: not a scale from 1 to %d (window 1280x800)", s, WINDOW_MAX_SCALE);
        return;
    }
    *w = 640 * (int)n;
    *h = 400 * (int)n;
}

static int start() {
    if (settings().headless) {
        // The check needs video but no window; the result is still 0, while gpu_flag makes
        // host_frame present through the GPU.
        if (settings().gpu_check) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO))
                gpu_flag = gpu_init(nullptr);
            else
                rt_log("SDL init failed: %s (no GPU check)", SDL_GetError());
        }
        return 0;
    }
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) {
        rt_log("SDL init failed: %s (headless)", SDL_GetError());
        return 0;
    }
    int w, h;
    window_size(&w, &h);
    window = SDL_CreateWindow("Kesto (recompiled)", w, h, SDL_WINDOW_RESIZABLE);
    if (!window) {
        rt_log("SDL window: %s (headless)", SDL_GetError());
        return 0;
    }
    const char* renderer = settings().renderer;
    if (renderer && strcmp(renderer, "gpu") == 0) gpu_flag = gpu_init(window);
    // The 2D path is also the fallback when the GPU was asked for but did not start.
    if (!gpu_flag && !host_present2d_init(window)) return 0;
    // Read back because the window system may not grant the size asked for.
    SDL_GetWindowSize(window, &w, &h);
    rt_log("display: SDL window %dx%d", w, h);
    if (!SDL_InitSubSystem(SDL_INIT_GAMEPAD)) rt_log("SDL gamepad: %s (no gamepads)", SDL_GetError());
    host_audio_init();
    return 1;
}

// The front end starts once per process: the end of a replay calls this
// again, and a window (or GPU device) opened before must not be doubled.
int host_init() {
    if (!started) {
        // A failed start is not retried: later calls return the stored 0.
        started = 1;
        start_result = start();
    }
    return start_result;
}

void host_window_toggle_fullscreen() {
    if (!window) return;
    // Asks SDL for the present state, so no flag kept here can go stale.
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window, !full);
}

static void gamepad_added(SDL_JoystickID id) {
    // SDL can announce one device twice; it is opened (and shown) once.
    if (SDL_GetGamepadFromID(id)) return;
    SDL_Gamepad* g = SDL_OpenGamepad(id);
    if (!g) {
        rt_log("gamepad: %s", SDL_GetError());
        return;
    }
    const char* name = SDL_GetGamepadName(g);
    if (!name) name = "unnamed";
    rt_log("gamepad: %s", name);
    char notice[HOST_OSD_TEXT];
    snprintf(notice, sizeof notice, "Gamepad connected: %s", name);
    host_osd_message(notice, GAMEPAD_NOTICE_SECONDS);
}

static void gamepad_removed(SDL_JoystickID id) {
    // A pad that failed to open has nothing to close, but the release and the notice still follow.
    if (SDL_Gamepad* g = SDL_GetGamepadFromID(id)) SDL_CloseGamepad(g);
    host_input_gamepad_release_all();
    rt_log("gamepad removed");
    host_osd_message("Gamepad removed", GAMEPAD_NOTICE_SECONDS);
}

void host_handle_event(const SDL_Event* e) {
    switch (e->type) {
    case SDL_EVENT_QUIT:
        rt_log("window closed: stop");
        exit(0);
    case SDL_EVENT_KEY_DOWN:
    case SDL_EVENT_KEY_UP:
        host_input_key((int)e->key.scancode, e->key.down, e->key.repeat);
        break;
    case SDL_EVENT_GAMEPAD_AXIS_MOTION:
        host_input_gamepad_axis(e->gaxis.axis, e->gaxis.value);
        break;
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
    case SDL_EVENT_GAMEPAD_BUTTON_UP:
        host_input_gamepad_button(e->gbutton.button, e->gbutton.down);
        break;
    case SDL_EVENT_GAMEPAD_ADDED:
        gamepad_added(e->gdevice.which);
        break;
    case SDL_EVENT_GAMEPAD_REMOVED:
        gamepad_removed(e->gdevice.which);
        break;
    default:
        break;
    }
}

void host_frame() {
    if (!window) {
        if (gpu_flag) gpu_present_frame();
        return;
    }
    // The queue is emptied before drawing; a quit event ends the process inside this loop.
    SDL_Event e;
    while (SDL_PollEvent(&e)) host_handle_event(&e);
    if (gpu_flag) {
        gpu_present_frame();
    } else {
        host_present2d_draw();
        host_present2d_show();
    }
}
