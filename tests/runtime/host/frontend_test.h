// Shared pieces of the window, input and GPU tests: a real window in a child
// process, recorded key changes, and synthetic video scenes.
#pragma once
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "runtime/host/host.h"
#include "runtime/host/input.h"
#include "runtime/host/window.h"
#include "runtime/pc98/pc98.h"
#include "tests/runtime/pc98/video_test.h"
#include "tests/support/kt.h"
#include "tests/support/kt_window.h"

// Key changes and god-mode keys as the input passed them on.
struct KwKey {
    uint8_t code;
    int pressed;
    bool operator==(const KwKey& o) const { return code == o.code && pressed == o.pressed; }
};
inline std::vector<KwKey> kw_keys;
inline int kw_god_keys;
inline void kw_record_key(uint8_t code, int pressed) { kw_keys.push_back({code, pressed}); }
inline void kw_record_god() { kw_god_keys++; }
inline void kw_record_input() {
    kw_keys.clear();
    kw_god_keys = 0;
    host_input_reset();
    host_input_set_sinks(kw_record_key, kw_record_god);
}
inline std::string kw_keys_text(const std::vector<KwKey>& keys) {
    std::string s;
    char b[16];
    for (const KwKey& k : keys) {
        snprintf(b, sizeof b, "%s%02x%s", s.empty() ? "" : " ", k.code, k.pressed ? "+" : "-");
        s += b;
    }
    return s;
}

// A variable that SDL itself reads. SDL keeps its own copy of the
// environment from its first look at it, so a parent test that used SDL
// before the fork would hide a plain setenv from the child's SDL.
inline void kw_sdl_setenv(const char* name, const char* value) {
    kt_setenv(name, value);
    if (value)
        SDL_SetEnvironmentVariable(SDL_GetEnvironment(), name, value, true);
    else
        SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), name);
}

// Settings for a front end with a window and without sound; the caller then
// sets what its case needs. Run in a child: the window lives for the process.
inline void kw_window_env() {
    kt_setenv("KESTO_HEADLESS", nullptr);
    kt_setenv("KESTO_MUTE", "1");
    kt_setenv("KESTO_FAST", nullptr);
    kt_setenv("KESTO_SCALE", nullptr);
    kt_setenv("KESTO_RENDERER", nullptr);
    kt_setenv("KESTO_GPU_CHECK", nullptr);
    kt_setenv("KESTO_GPU_DEBUG", nullptr);
    kt_setenv("KESTO_FILTER", nullptr);
    kt_setenv("KESTO_ASPECT", nullptr);
    kw_sdl_setenv("SDL_AUDIO_DRIVER", "dummy");
    kw_sdl_setenv("SDL_RENDER_DRIVER", nullptr);
    kt_setenv("KESTO_STATE_DIR", kt_temp_dir().c_str());
}

// Starts SDL's video in this child, retrying: Xvfb turns a connection away
// now and then when many tests connect at once. SDL takes its copy of the
// environment here, so SDL_* settings must be made before.
inline bool kw_video_up() {
    for (int i = 0; i < 40; i++) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO)) return true;
        SDL_Delay(50);
    }
    return false;
}

// host_init on a video subsystem that is sure to be up.
inline int kw_host_init() {
    if (!kw_video_up()) fprintf(stderr, "SDL video: %s\n", SDL_GetError());
    return host_init();
}

inline unsigned long kw_xid(SDL_Window* w) {
    return (unsigned long)SDL_GetNumberProperty(SDL_GetWindowProperties(w), SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0);
}

// Runs frame ends (events, then present) until done() or the time is up.
template <class F>
bool kw_frames_until(F done, int ms = 3000) {
    uint64_t end = SDL_GetTicks() + (uint64_t)ms;
    while (SDL_GetTicks() < end) {
        host_frame();
        if (done()) return true;
        SDL_Delay(5);
    }
    return false;
}

// Scroll areas through the display controller's parameter RAM.
inline void kw_set_areas(uint32_t sad1, uint32_t len1, uint32_t sad2, uint32_t len2) {
    video_port_out(0xA2, 0x70);
    const uint8_t p[8] = {(uint8_t)sad1, (uint8_t)(sad1 >> 8), (uint8_t)((sad1 >> 16 & 3) | (len1 & 15) << 4),
                          (uint8_t)(len1 >> 4 & 0x3F), (uint8_t)sad2, (uint8_t)(sad2 >> 8),
                          (uint8_t)((sad2 >> 16 & 3) | (len2 & 15) << 4), (uint8_t)(len2 >> 4 & 0x3F)};
    for (uint8_t b : p) video_port_out(0xA0, b);
}

// A synthetic scene: random planes on both pages, a random palette, scroll
// areas, and text cells of every kind (single and double bytes, rows beyond
// the font, attributes with and without bit 0, reverse), with the test font.
inline void kw_scene(KtMachine& m, uint64_t seed, int lines_400, int display_page, uint32_t sad1, uint32_t len1,
                     uint32_t sad2) {
    kv_reset_video(m);
    std::vector<uint8_t> font = kv_font_image();
    memcpy(video_kanji.font_rom, font.data(), font.size());
    kv_fill_random(0, seed);
    kv_fill_random(1, seed + 1);
    video_vram.display_page = display_page;
    KvRandom r(seed + 2);
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++) video_palette.palette_rgb[i][c] = (uint8_t)(r.next() % 16);
    video_flags = VideoFlags{1, 1, lines_400};
    kw_set_areas(sad1, len1, sad2, 0);
    for (int cell = 0; cell < 2080; cell++) {  // rows 0-25: row 25 shows under a smooth scroll
        uint32_t a = 0xA0000 + 2 * cell;
        uint8_t c1 = r.byte(), c2 = cell % 7 == 0 ? 0 : r.byte(), attr = r.byte();
        if (cell % 5 == 0) c2 = (uint8_t)(0x20 + r.next() % 0x60);  // inside the font
        m.cpu.mem[a] = c1;
        m.cpu.mem[a + 1] = c2;
        m.cpu.mem[a + 0x2000] = attr;
    }
}

// The picture of a window read back as 3-byte RGB pixels.
struct KwImage {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const { return &rgb[((size_t)y * w + x) * 3]; }
};

// Counts the pixels of img that differ from the CPU frame scaled by whole
// numbers sx x sy from (ox, oy); notes the first one.
inline long kw_compare_scaled(const KwImage& img, const CpuFrame* f, int ox, int oy, int sx, int sy,
                              std::string* first) {
    long differ = 0;
    for (int y = 0; y < 400 * sy; y++)
        for (int x = 0; x < 640 * sx; x++) {
            const uint8_t* p = img.at(ox + x, oy + y);
            const uint8_t* q = f->rgb[y / sy][x / sx];
            if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
                if (!differ && first) {
                    char b[96];
                    snprintf(b, sizeof b, "(%d,%d) is %d,%d,%d, frame has %d,%d,%d", x, y, p[0], p[1], p[2], q[0],
                             q[1], q[2]);
                    *first = b;
                }
                differ++;
            }
        }
    return differ;
}

// Writes an image as a binary PPM (for a look at a screenshot).
inline void kw_write_ppm(const std::string& path, const KwImage& img) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    fprintf(f, "P6\n%d %d\n255\n", img.w, img.h);
    fwrite(img.rgb.data(), 1, img.rgb.size(), f);
    fclose(f);
}
