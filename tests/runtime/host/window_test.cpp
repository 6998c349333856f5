// The window under Xvfb: its size and start-up, the 2D picture read back from
// the renderer against the CPU frame, letterboxing, the notices, keys and the
// close button sent as X events, full screen, and SDL's virtual gamepad.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <math.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/pc98/keyboard.h"
#include "runtime/host/notices.h"
#include "runtime/host/present2d.h"
#include "runtime/host/slots.h"
#include "tests/runtime/host/frontend_test.h"

namespace window_test {

namespace {

// Every case opens its window in a child: a window lives for the process.
KtChild window_child(const std::function<int()>& body) {
    return kt_run_child([&] {
        kw_window_env();
        fflush(stderr);
        _exit(body());
    });
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The renderer's whole back buffer, bars included, as RGB pixels.
KwImage read_back() {
    KwImage img;
    SDL_Renderer* r = host_present2d_renderer();
    int lw = 0, lh = 0;
    SDL_RendererLogicalPresentation mode;
    SDL_GetRenderLogicalPresentation(r, &lw, &lh, &mode);
    SDL_SetRenderLogicalPresentation(r, 0, 0, SDL_LOGICAL_PRESENTATION_DISABLED);
    SDL_Surface* s = SDL_RenderReadPixels(r, nullptr);
    SDL_SetRenderLogicalPresentation(r, lw, lh, mode);
    if (!s) return img;
    SDL_Surface* rgb = SDL_ConvertSurface(s, SDL_PIXELFORMAT_RGB24);
    SDL_DestroySurface(s);
    if (!rgb) return img;
    img.w = rgb->w;
    img.h = rgb->h;
    img.rgb.resize((size_t)img.w * img.h * 3);
    for (int y = 0; y < img.h; y++)
        memcpy(&img.rgb[(size_t)y * img.w * 3], (const uint8_t*)rgb->pixels + (size_t)y * rgb->pitch,
               (size_t)img.w * 3);
    SDL_DestroySurface(rgb);
    return img;
}

// Resizes the window and waits until the renderer's output follows.
bool resize(int w, int h) {
    kw_frames_until([] { return false; }, 200);  // the window is shown first
    SDL_SetWindowSize(host_window(), w, h);
    SDL_SyncWindow(host_window());
    int ow = 0, oh = 0;
    bool ok = kw_frames_until([&] {
        SDL_GetRenderOutputSize(host_present2d_renderer(), &ow, &oh);
        return ow == w && oh == h;
    });
    if (!ok) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(host_window(), &ww, &wh);
        fprintf(stderr, "resize to %dx%d: window %dx%d, output %dx%d\n", w, h, ww, wh, ow, oh);
    }
    return ok;
}

TEST(HostWindow, SizeFromScale) {
    KT_REQUIRE_DISPLAY();
    struct Case {
        const char* scale;
        int w, h;
        const char* log;
    };
    const Case cases[] = {
        {nullptr, 1280, 800, ""},
        {"3", 1920, 1200, ""},
        {"1", 640, 400, ""},
        {"0", 1280, 800, "[rt] KESTO_SCALE 0: not a scale from 1 to 16 (window 1280x800)\n"},
        {"17", 1280, 800, "[rt] KESTO_SCALE 17: not a scale from 1 to 16 (window 1280x800)\n"},
        {"two", 1280, 800, "[rt] KESTO_SCALE two: not a scale from 1 to 16 (window 1280x800)\n"},
    };
    for (const Case& c : cases) {
        KtChild r = window_child([&] {
            kt_setenv("KESTO_SCALE", c.scale);
            if (kw_host_init() != 1) return 1;
            SDL_Window* w = host_window();
            int ww = 0, wh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            if (ww != c.w || wh != c.h) return 2;
            if (strcmp(SDL_GetWindowTitle(w), "Kesto (recompiled)") != 0) return 3;
            if (!(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE)) return 4;
            if (host_gpu_active()) return 5;
            return 0;
        });
        EXPECT_EQ(r.exit_code, 0) << (c.scale ? c.scale : "unset") << "\n" << r.err;
        char size_line[64];
        snprintf(size_line, sizeof size_line, "[rt] display: SDL window %dx%d\n", c.w, c.h);
        EXPECT_TRUE(has(r.err, std::string(c.log) + "[rt] display: CPU frame with SDL renderer "))
            << (c.scale ? c.scale : "unset") << "\n" << r.err;
        EXPECT_TRUE(has(r.err, size_line)) << r.err;
    }
}

TEST(HostWindow, HeadlessOpensNothing) {
    KtChild r = kt_run_child([] {
        kw_window_env();
        kt_setenv("KESTO_HEADLESS", "1");
        if (host_init() != 0 || host_init() != 0) _exit(1);
        if (host_window() || host_gpu_active()) _exit(2);
        host_frame();  // no window: nothing to do
        _exit(SDL_WasInit(SDL_INIT_VIDEO) ? 3 : 0);
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST(HostWindow, SecondStartKeepsTheFirstWindow) {
    KT_REQUIRE_DISPLAY();
    KtChild r = window_child([] {
        if (kw_host_init() != 1) return 1;
        SDL_Window* first = host_window();
        if (host_init() != 1 || host_window() != first) return 2;
        int count = 0;
        SDL_free(SDL_GetWindows(&count));
        return count == 1 ? 0 : 3;
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    size_t at = r.err.find("[rt] display: SDL window");
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[rt] display: SDL window", at + 1), std::string::npos) << r.err;
}

// At the default size the picture fills the window at exactly 2x: the
// window's pixels are those of the PPM dump of the same frame; the same with
// the software and the OpenGL renderer.
TEST(HostWindow, PictureReadBackIsThePpmDumpAtTwice) {
    KT_REQUIRE_DISPLAY();
    for (const char* driver : {"software", "opengl"}) {
        std::string shot = kt_temp_dir() + "/window_" + driver + ".ppm";
        std::string dumps = kt_temp_dir() + "/dumps_" + driver;
        mkdir(dumps.c_str(), 0755);
        KtChild r = window_child([&] {
            kw_sdl_setenv("SDL_RENDER_DRIVER", driver);
            KtMachine m;
            kw_scene(m, 11, 1, 1, 0x3F80, 150, 0x100);
            kt_setenv("KESTO_DUMP_EVERY", "1");
            kt_setenv("KESTO_DUMP_DIR", dumps.c_str());
            video_read_dump_settings();
            if (kw_host_init() != 1) return 1;
            if (strcmp(SDL_GetRendererName(host_present2d_renderer()), driver) != 0) return 2;
            host_present2d_draw();
            KwImage img = read_back();
            host_present2d_show();
            if (img.w != 1280 || img.h != 800) return 3;
            video_dump_frame(1);
            static CpuFrame dumped;
            FILE* f = fopen((dumps + "/frame_000001.ppm").c_str(), "rb");
            char header[16] = {};
            if (!f || fread(header, 1, 15, f) != 15 || strcmp(header, "P6\n640 400\n255\n") != 0 ||
                fread(&dumped, 1, sizeof dumped, f) != sizeof dumped)
                return 8;
            fclose(f);
            std::string first;
            long n = kw_compare_scaled(img, &dumped, 0, 0, 2, 2, &first);
            if (!n) return 0;
            kw_write_ppm(shot, img);
            fprintf(stderr, "%ld pixels differ, first %s; screenshot %s\n", n, first.c_str(), shot.c_str());
            return 4;
        });
        EXPECT_EQ(r.exit_code, 0) << driver << "\n" << r.err;
        EXPECT_TRUE(has(r.err, std::string("[rt] display: CPU frame with SDL renderer ") + driver + "\n")) << r.err;
    }
}

// Other window sizes: the 640x400 picture keeps its shape, centred, with
// black bars; nearest scaling keeps each pixel's colour.
TEST(HostWindow, LetterboxForOtherWindowSizes) {
    KT_REQUIRE_DISPLAY();
    struct Case {
        int w, h;
        float x, y, pw, ph;
    };
    const Case cases[] = {
        {1920, 1080, 96, 0, 1728, 1080},
        {1000, 1000, 0, 187, 1000, 625},
        {700, 400, 30, 0, 640, 400},
        {640, 800, 0, 200, 640, 400},
        {1920, 1200, 0, 0, 1920, 1200},
    };
    for (const Case& c : cases) {
        KtChild r = window_child([&] {
            kw_sdl_setenv("SDL_RENDER_DRIVER", "software");
            KtMachine m;
            kw_scene(m, 5, 1, 0, 0, 0, 0);
            if (kw_host_init() != 1) return 1;
            if (!resize(c.w, c.h)) return 2;
            SDL_FRect rect;
            SDL_GetRenderLogicalPresentationRect(host_present2d_renderer(), &rect);
            if (fabsf(rect.x - c.x) > 1 || fabsf(rect.y - c.y) > 1 || fabsf(rect.w - c.pw) > 1 ||
                fabsf(rect.h - c.ph) > 1) {
                fprintf(stderr, "rect %g,%g %gx%g\n", rect.x, rect.y, rect.w, rect.h);
                return 3;
            }
            host_present2d_draw();
            KwImage img = read_back();
            host_present2d_show();
            if (img.w != c.w || img.h != c.h) return 4;
            const CpuFrame* f = video_render_cpu_frame();
            for (int y = 0; y < img.h; y++)
                for (int x = 0; x < img.w; x++) {
                    const uint8_t* p = img.at(x, y);
                    bool outside = x < rect.x - 1 || x >= rect.x + rect.w + 1 || y < rect.y - 1 ||
                                   y >= rect.y + rect.h + 1;
                    if (outside && (p[0] | p[1] | p[2])) {
                        fprintf(stderr, "bar pixel %d,%d not black\n", x, y);
                        return 5;
                    }
                }
            // The centre of every source pixel shows that pixel; at a scale
            // that is no whole number, SDL's own rounding may take a neighbour.
            float s = rect.w / 640;
            int near = s == floorf(s) ? 0 : 1;
            for (int sy = 0; sy < 400; sy += 7)
                for (int sx = 0; sx < 640; sx += 5) {
                    int x = (int)(rect.x + (sx + 0.5f) * s), y = (int)(rect.y + (sy + 0.5f) * s);
                    bool found = false;
                    for (int dy = -near; dy <= near; dy++)
                        for (int dx = -near; dx <= near; dx++) {
                            int qx = sx + dx, qy = sy + dy;
                            if (qx >= 0 && qx < 640 && qy >= 0 && qy < 400 && memcmp(img.at(x, y), f->rgb[qy][qx], 3) == 0)
                                found = true;
                        }
                    if (!found) {
                        fprintf(stderr, "source %d,%d at %d,%d differs\n", sx, sy, x, y);
                        return 6;
                    }
                }
            return 0;
        });
        EXPECT_EQ(r.exit_code, 0) << c.w << "x" << c.h << "\n" << r.err;
    }
}

// The notices over a white picture: translucent black boxes as wide as each
// line, the second line of a wrapped notice narrower, the next notice 4 lower.
TEST(HostWindow, NoticesAreDrawnWrappedOverThePicture) {
    KT_REQUIRE_DISPLAY();
    std::string shot = kt_temp_dir() + "/window_notices.ppm";
    KtChild r = window_child([&] {
        kw_sdl_setenv("SDL_RENDER_DRIVER", "software");
        KtMachine m;
        kv_reset_video(m);
        memset(video_vram.vram_bytes, 0xFF, sizeof video_vram.vram_bytes);
        video_palette.palette_rgb[15][0] = video_palette.palette_rgb[15][1] = video_palette.palette_rgb[15][2] = 15;
        video_flags = VideoFlags{1, 0, 1};
        host_osd_reset();
        host_osd_message(std::string(100, '.').c_str(), 3);
        host_osd_message("second", 5);
        if (kw_host_init() != 1) return 1;
        uint64_t before = SDL_GetTicks();
        host_present2d_draw();
        uint64_t after = SDL_GetTicks();
        KwImage img = read_back();
        host_present2d_show();
        if (host_osd_count != 2) return 2;
        if (host_osd_queue[0].expiry < before + 3000 || host_osd_queue[0].expiry > after + 3000) return 3;
        if (host_osd_queue[1].expiry < before + 5000 || host_osd_queue[1].expiry > after + 5000) return 4;
        // Logical point (x, y) of the 2x picture.
        auto px = [&](int x, int y) { return img.at(2 * x, 2 * y); };
        auto box = [&](int x, int y) {
            const uint8_t* p = px(x, y);
            return abs(p[0] - 55) <= 2 && abs(p[1] - 55) <= 2 && abs(p[2] - 55) <= 2;
        };
        auto white = [&](int x, int y) {
            const uint8_t* p = px(x, y);
            return p[0] == 255 && p[1] == 255 && p[2] == 255;
        };
        struct Probe {
            int x, y;
            bool is_box;
        };
        const Probe probes[] = {
            {3, 8, false},    {5, 5, true},    {5, 14, true},   {635, 8, true},  {637, 8, false},
            {5, 20, true},    {187, 20, true}, {189, 20, false}, {300, 20, false}, {5, 4, false},
            {5, 26, false},   {5, 30, true},   {59, 32, true},  {61, 32, false}, {5, 40, false},
        };
        for (const Probe& p : probes) {
            if (p.is_box ? !box(p.x, p.y) : !white(p.x, p.y)) {
                const uint8_t* c = px(p.x, p.y);
                kw_write_ppm(shot, img);
                fprintf(stderr, "at %d,%d: %d,%d,%d; screenshot %s\n", p.x, p.y, c[0], c[1], c[2], shot.c_str());
                return 5;
            }
        }
        // The text is drawn in light yellow inside the first box.
        int text = 0;
        for (int y = 12; y < 28; y++)
            for (int x = 16; x < 1264; x++) {
                const uint8_t* c = img.at(x, y);
                if (c[0] == 255 && c[1] == 255 && c[2] == 160) text++;
            }
        return text > 0 ? 0 : 6;
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST(HostWindow, CloseButtonEndsTheProcessWithZero) {
    KT_REQUIRE_DISPLAY();
    KtChild r = window_child([] {
        if (kw_host_init() != 1) return 1;
        kw_frames_until([] { return false; }, 300);
        if (!kt_x11_close(kw_xid(host_window()))) return 2;
        kw_frames_until([] { return false; }, 5000);
        return 7;  // still running
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(has(r.err, "[rt] window closed: stop\n")) << r.err;
}

TEST(HostWindow, F11SwitchesFullScreen) {
    KT_REQUIRE_DISPLAY();
    KtChild r = window_child([] {
        if (kw_host_init() != 1) return 1;
        unsigned long xid = kw_xid(host_window());
        if (!kt_wm_start(xid)) return 2;
        int sw = 0, sh = 0;
        kt_x11_screen_size(&sw, &sh);
        kw_frames_until([] { return false; }, 200);
        auto geometry = [](int w, int h, bool full) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(host_window(), &ww, &wh);
            bool f = (SDL_GetWindowFlags(host_window()) & SDL_WINDOW_FULLSCREEN) != 0;
            return ww == w && wh == h && f == full;
        };
        int result = 0;
        kt_x11_key(xid, XK_F11, true);
        kt_x11_key(xid, XK_F11, false);
        if (!kw_frames_until([&] { return geometry(sw, sh, true); })) result = 3;
        kt_x11_key(xid, XK_F11, true);
        kt_x11_key(xid, XK_F11, false);
        if (!result && !kw_frames_until([&] { return geometry(1280, 800, false); })) result = 4;
        kt_wm_stop();
        return result;
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

// Keys typed on the window arrive as PC-98 codes; front-end keys act once
// per fresh press.
TEST(HostWindow, KeysFromTheWindow) {
    KT_REQUIRE_DISPLAY();
    KtChild r = window_child([] {
        state_slots_reset();
        if (kw_host_init() != 1) return 1;
        kw_record_input();
        unsigned long xid = kw_xid(host_window());
        const unsigned long typed[] = {XK_x,  XK_z,    XK_Return, XK_Escape, XK_space, XK_F1,
                                       XK_F2, XK_F10,  XK_Right,  XK_Left,   XK_Down,  XK_Up,
                                       XK_KP_2, XK_KP_4, XK_KP_6, XK_KP_8,  XK_a,     XK_1};
        for (unsigned long k : typed) {
            if (!kt_x11_key(xid, k, true) || !kt_x11_key(xid, k, false)) return 2;
        }
        const char* expect =
            "2a+ 2a- 29+ 29- 1c+ 1c- 00+ 00- 34+ 34- 62+ 62- 63+ 63- 6b+ 6b- 48+ 48- 46+ 46- 4b+ 4b- 43+ 43- "
            "4b+ 4b- 46+ 46- 48+ 48- 43+ 43-";
        if (!kw_frames_until([&] { return kw_keys.size() >= 32; })) {
            fprintf(stderr, "got %s\n", kw_keys_text(kw_keys).c_str());
            return 3;
        }
        kw_frames_until([] { return false; }, 100);
        if (kw_keys_text(kw_keys) != expect) {
            fprintf(stderr, "got %s\n", kw_keys_text(kw_keys).c_str());
            return 4;
        }
        // F7 pressed again without a release is a repeat: one slot step.
        kt_x11_key(xid, XK_F7, true);
        kt_x11_key(xid, XK_F7, true);
        kt_x11_key(xid, XK_F7, false);
        kt_x11_key(xid, XK_F5, true);
        kt_x11_key(xid, XK_F5, false);
        kt_x11_key(xid, XK_g, true);
        kt_x11_key(xid, XK_g, false);
        if (!kw_frames_until([] { return kw_god_keys == 1; })) return 5;
        kw_frames_until([] { return false; }, 100);
        if (state_current_slot() != 2) return 6;
        if (state_pending_request() != 1) return 7;
        if (kw_keys.size() != 32) return 8;
        return 0;
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

// Through the machine and the key recorder into the keyboard the BIOS reads:
// presses enter the buffer once, releases only clear the held matrix.
TEST(HostWindow, KeysReachTheKeyBuffer) {
    KT_REQUIRE_DISPLAY();
    KtChild r = window_child([] {
        if (kw_host_init() != 1) return 1;
        // A window that takes the keyboard focus sees the keys that the X
        // server holds, and a sent press is not among them: X, held below,
        // would be released there. The keys go in once the focus has come,
        // where it comes within a second.
        kw_frames_until([] { return (SDL_GetWindowFlags(host_window()) & SDL_WINDOW_INPUT_FOCUS) != 0; }, 1000);
        unsigned long xid = kw_xid(host_window());
        kt_x11_key(xid, XK_z, true);
        kt_x11_key(xid, XK_x, true);
        kt_x11_key(xid, XK_z, false);
        kt_x11_key(xid, XK_Return, true);
        kt_x11_key(xid, XK_Return, false);
        kt_x11_key(xid, XK_F6, true);  // front-end key: not a PC-98 key
        kt_x11_key(xid, XK_F6, false);
        if (!kw_frames_until([] { return !host_key_is_held(0x1C) && host_keyboard.write_index == 3; })) return 2;
        kw_frames_until([] { return false; }, 100);
        uint8_t code = 0;
        std::string got;
        while (host_key_fifo_pop(&code, 1)) got += std::to_string(code) + " ";
        if (got != "41 42 28 ") {  // 29h, 2Ah, 1Ch
            fprintf(stderr, "buffer: %s\n", got.c_str());
            return 3;
        }
        if (host_key_is_held(0x29) || !host_key_is_held(0x2A) || host_key_is_held(0x1C)) return 4;
        return 0;
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

// SDL's virtual gamepad: connection notice, buttons and stick through the
// masks, and the release of held keys when it is pulled out.
TEST(HostWindow, VirtualGamepad) {
    KT_REQUIRE_DISPLAY();
    KtChild r = window_child([] {
        // Other tests' windows may take the focus; SDL passes gamepad input
        // on only with the focus unless told otherwise.
        kw_sdl_setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
        if (kw_host_init() != 1) return 1;
        host_osd_reset();
        kw_record_input();
        SDL_VirtualJoystickDesc desc;
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = HOST_GAMEPAD_BUTTONS;
        desc.button_mask = (1u << HOST_GAMEPAD_BUTTONS) - 1;
        desc.axis_mask = (1u << SDL_GAMEPAD_AXIS_COUNT) - 1;
        desc.name = "Kesto test pad";
        SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
        if (!id) {
            fprintf(stderr, "virtual joystick: %s\n", SDL_GetError());
            return 2;
        }
        if (!kw_frames_until([] { return host_osd_count == 1; })) return 3;
        if (strcmp(host_osd_queue[0].text, "Gamepad connected: Kesto test pad") != 0) return 4;
        if (host_osd_queue[0].seconds != 3) return 5;
        SDL_Joystick* j = SDL_GetJoystickFromID(id);
        if (!j) return 6;
        auto step = [&](const char* expect) {
            bool ok = kw_frames_until([&] { return kw_keys_text(kw_keys) == expect; }, 2000);
            if (!ok) fprintf(stderr, "wanted \"%s\", got \"%s\"\n", expect, kw_keys_text(kw_keys).c_str());
            return ok;
        };
        SDL_SetJoystickVirtualButton(j, SDL_GAMEPAD_BUTTON_DPAD_RIGHT, true);
        if (!step("48+")) return 7;
        SDL_SetJoystickVirtualAxis(j, SDL_GAMEPAD_AXIS_LEFTX, 30000);
        SDL_SetJoystickVirtualButton(j, SDL_GAMEPAD_BUTTON_DPAD_RIGHT, false);
        SDL_SetJoystickVirtualButton(j, SDL_GAMEPAD_BUTTON_EAST, true);
        if (!step("48+ 43+")) return 8;
        SDL_SetJoystickVirtualAxis(j, SDL_GAMEPAD_AXIS_LEFTX, 0);
        if (!step("48+ 43+ 48- 43-")) return 9;
        SDL_SetJoystickVirtualButton(j, SDL_GAMEPAD_BUTTON_NORTH, true);
        if (!step("48+ 43+ 48- 43- 29+ 2a+")) return 10;
        SDL_SetJoystickVirtualButton(j, SDL_GAMEPAD_BUTTON_DPAD_DOWN, true);
        if (!step("48+ 43+ 48- 43- 29+ 2a+ 4b+")) return 11;
        // SDL lets go of the buttons and sticks itself before it reports the
        // removal; whatever it sends, every key ends released.
        if (!SDL_DetachVirtualJoystick(id)) return 12;
        if (!kw_frames_until([] { return host_osd_count == 2; })) return 13;
        if (strcmp(host_osd_queue[1].text, "Gamepad removed") != 0) return 14;
        if (host_gamepad_east != 0) return 15;
        for (int code = 0; code < 128; code++) {
            if (host_gamepad_masks[code]) return 16;
            int held = 0;
            for (const KwKey& k : kw_keys)
                if (k.code == code) held = k.pressed;
            if (held) {
                fprintf(stderr, "%02x still held: %s\n", code, kw_keys_text(kw_keys).c_str());
                return 17;
            }
        }
        return 0;
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(has(r.err, "[rt] gamepad: Kesto test pad\n")) << r.err;
    EXPECT_TRUE(has(r.err, "[rt] gamepad removed\n")) << r.err;
}

// Line breaking of the notices: at most 78 characters a line.
TEST(HostNotices, LineBreaking) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    std::string x78(78, 'x'), x22(22, 'x'), a70(70, 'a'), b20(20, 'b');
    std::string e78, e22;  // a letter of 2 bytes in UTF-8 is one character, never cut in two
    for (int i = 0; i < 100; i++) (i < 78 ? e78 : e22) += "\xC3\xA9";
    const Case cases[] = {
        {std::string(100, 'x'), {x78, x22}},
        {x78, {x78}},
        {x78 + "\nyy", {x78, "yy"}},
        {x78 + " yy", {x78, "yy"}},  // no space among the first 78: cut, the space goes
        {x78 + "\n", {x78}},
        {"\nabc", {"", "abc"}},
        {"a\n\nb", {"a", "", "b"}},
        {a70 + " " + b20, {a70, b20}},
        {"a b " + std::string(80, 'c'), {"a b", std::string(78, 'c'), "cc"}},
        {" " + std::string(90, 'd'), {" " + std::string(77, 'd'), std::string(13, 'd')}},
        {"", {}},
        {"short one", {"short one"}},
        {std::string(77, 'e') + " f " + std::string(10, 'g'), {std::string(77, 'e'), "f " + std::string(10, 'g')}},
        {e78 + e22, {e78, e22}},
    };
    for (const Case& c : cases) {
        HostNoticeLine out[HOST_NOTICE_MAX_LINES];
        int n = host_notice_lines(c.text.c_str(), out, HOST_NOTICE_MAX_LINES);
        std::vector<std::string> got;
        for (int i = 0; i < n; i++) got.push_back(c.text.substr((size_t)out[i].start, (size_t)out[i].length));
        EXPECT_EQ(got, c.lines) << "\"" << c.text << "\"";
    }
    // A full notice of line feeds stays within the line table.
    std::string feeds(255, '\n');
    HostNoticeLine out[HOST_NOTICE_MAX_LINES];
    EXPECT_EQ(host_notice_lines(feeds.c_str(), out, HOST_NOTICE_MAX_LINES), 255);
}

TEST(HostNotices, ExpiryStartsAtTheFirstDrawAndKeptOnesCloseUp) {
    host_osd_reset();
    host_osd_message("a", 3);
    host_osd_message("b", 1);
    host_osd_message("c", 0);
    host_notices_expire(1000);
    ASSERT_EQ(host_osd_count, 2);  // "c" had no time at all
    EXPECT_STREQ(host_osd_queue[0].text, "a");
    EXPECT_EQ(host_osd_queue[0].expiry, 4000u);
    EXPECT_EQ(host_osd_queue[1].expiry, 2000u);
    host_osd_message("d", 2);
    host_notices_expire(1999);
    ASSERT_EQ(host_osd_count, 3);
    EXPECT_EQ(host_osd_queue[2].expiry, 3999u);
    host_notices_expire(2000);  // "b" goes, "d" moves up
    ASSERT_EQ(host_osd_count, 2);
    EXPECT_STREQ(host_osd_queue[1].text, "d");
    host_notices_expire(3999);
    ASSERT_EQ(host_osd_count, 1);
    host_notices_expire(4000);
    EXPECT_EQ(host_osd_count, 0);
    host_osd_reset();
}

}  // namespace

}  // namespace window_test
