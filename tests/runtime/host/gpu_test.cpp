// The GPU presentation on Mesa's software Vulkan driver: the composed frame
// against the CPU render (the check mode), the font re-upload rule, the
// presented picture read back for the filters and the letterbox, the
// settings, and the fall-back to the 2D renderer on the same window.
#include <gtest/gtest.h>
#include <math.h>
#include <unistd.h>

#include "runtime/host/gpu.h"
#include "runtime/host/notices.h"
#include "runtime/host/present2d.h"
#include "tests/runtime/host/frontend_test.h"

namespace gpu_test {

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

// Why no GPU device can be made here, or "": asked in a child at each
// test's start. Not kept for the next test: a Windows child run repeats its
// test from the start in a new process, so every test must make the same
// child runs before its own whatever ran before it.
std::string gpu_problem() {
    std::string why = [] {
        std::string d = kt_display_problem();
        if (!d.empty()) return d;
        KtChild r = kt_run_child([] {
            if (!kw_video_up()) {
                fprintf(stderr, "SDL video: %s", SDL_GetError());
                _exit(1);
            }
            SDL_GPUDevice* dev = SDL_CreateGPUDevice(SDL_GPU_SHADERFORMAT_SPIRV, false, nullptr);
            if (!dev) {
                fprintf(stderr, "%s", SDL_GetError());
                _exit(1);
            }
            SDL_DestroyGPUDevice(dev);
            _exit(0);
        });
        if (r.exit_code == 0) return std::string();
        return "SDL's GPU interface has no SPIR-V device here (Mesa's software Vulkan driver, "
               "mesa-vulkan-drivers, is needed): " + r.err;
    }();
    return why;
}
#define KT_REQUIRE_GPU()                                  \
    do {                                                  \
        std::string why_ = gpu_problem();                 \
        if (!why_.empty()) GTEST_SKIP() << why_;          \
    } while (0)

KtChild gpu_child(const std::function<int()>& body) {
    return kt_run_child([&] {
        kw_window_env();
        fflush(stderr);
        _exit(body());
    });
}

TEST(GpuLetterbox, Geometry) {
    struct Case {
        float sw, sh, aspect;
        GpuRect r;
    };
    const Case cases[] = {
        {1920, 1080, 1.6f, {96, 0, 1728, 1080}},
        {1920, 1080, 4.0f / 3.0f, {240, 0, 1440, 1080}},
        {1280, 800, 1.6f, {0, 0, 1280, 800}},
        {1280, 1024, 1.6f, {0, 112, 1280, 800}},
        {1000, 1000, 1.6f, {0, 187, 1000, 625}},
        {1001, 400, 1.6f, {180, 0, 640, 400}},
        {640, 480, 4.0f / 3.0f, {0, 0, 640, 480}},
        {1280, 800, 4.0f / 3.0f, {106, 0, 1066.6666f, 800}},
    };
    for (const Case& c : cases) {
        GpuRect r = gpu_letterbox(c.sw, c.sh, c.aspect);
        EXPECT_FLOAT_EQ(r.x, c.r.x) << c.sw << "x" << c.sh;
        EXPECT_FLOAT_EQ(r.y, c.r.y) << c.sw << "x" << c.sh;
        EXPECT_NEAR(r.w, c.r.w, 0.001) << c.sw << "x" << c.sh;
        EXPECT_NEAR(r.h, c.r.h, 0.001) << c.sw << "x" << c.sh;
    }
}

// Scenes that reach every branch of the composition, each checked frame by
// frame against the CPU render.
struct Scene {
    uint64_t seed;
    int lines_400, page;
    uint32_t sad1, len1, sad2;
};
const Scene scenes[] = {
    {1, 1, 0, 0, 0, 0},          // 400 lines, one area
    {2, 0, 1, 0, 0, 0},          // 200 lines shown twice, page 1
    {3, 1, 0, 0x3FF0, 100, 0},   // area 1 wraps at the end of the plane, area 2 from 0
    {4, 0, 1, 0x1234, 37, 0x2000},
    {5, 1, 1, 0x20000, 399, 0x10},  // starts above the plane size wrap too
};

void show_scene(KtMachine& m, const Scene& s) { kw_scene(m, s.seed, s.lines_400, s.page, s.sad1, s.len1, s.sad2); }

// The check logged every frame from first to last as equal to the CPU render.
void expect_same_frames(const std::string& log, int first, int last) {
    for (int f = first; f <= last; f++) {
        char line[80];
        snprintf(line, sizeof line, "[rt] gpu check frame %d: same as the CPU render\n", f);
        EXPECT_TRUE(has(log, line)) << line << log;
    }
}

TEST(GpuCheck, EveryComposedFrameIsTheCpuRender) {
    KT_REQUIRE_GPU();
    KtChild r = gpu_child([] {
        kt_setenv("KESTO_HEADLESS", "1");
        kt_setenv("KESTO_GPU_CHECK", "1");
        KtMachine m;
        show_scene(m, scenes[0]);
        if (kw_host_init() != 0) return 1;  // headless: no window
        if (host_window() || !host_gpu_active()) return 2;
        for (const Scene& s : scenes) {
            show_scene(m, s);
            host_frame();
        }
        // The text layer raised by seven lines, row 25 filled.
        video_port_out(0x76, 0x07);
        host_frame();
        video_port_out(0x76, 0x00);
        // Graphics off, text off, then both off.
        video_flags.graphics_on = 0;
        host_frame();
        video_flags = VideoFlags{1, 0, 1};
        host_frame();
        video_flags = VideoFlags{0, 0, 0};
        host_frame();
        return 0;
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(has(r.err, "[rt] gpu: vulkan, no window (check only)\n")) << r.err;
    expect_same_frames(r.err, 1, 9);
    EXPECT_FALSE(has(r.err, "differ")) << r.err;
}

// User-defined glyphs written through the font ports raise the generation, so
// the next frame uploads the font again; a font change behind the
// generation's back is exactly what the check reports as a difference.
TEST(GpuCheck, FontGoesUpWhenItsGenerationChanges) {
    KT_REQUIRE_GPU();
    KtChild r = gpu_child([] {
        kt_setenv("KESTO_HEADLESS", "1");
        kt_setenv("KESTO_GPU_CHECK", "1");
        KtMachine m;
        show_scene(m, scenes[0]);
        // The whole screen shows the user character 5621h (left half) in white.
        for (int cell = 0; cell < 2000; cell++) {
            m.cpu.mem[0xA0000 + 2 * cell] = 0x56;
            m.cpu.mem[0xA0001 + 2 * cell] = 0x21;
            m.cpu.mem[0xA2000 + 2 * cell] = 0xE1;
        }
        if (kw_host_init() != 0 || !host_gpu_active()) return 1;
        host_frame();  // frame 1
        // New glyph lines through ports A1h/A3h/A5h/A9h, as the game writes them.
        video_port_out(0xA1, 0x21);
        video_port_out(0xA3, 0x56);
        for (int line = 0; line < 16; line++) {
            video_port_out(0xA5, (uint8_t)line);
            video_port_out(0xA9, (uint8_t)(0x81 ^ line));
        }
        host_frame();  // frame 2: uploaded again
        host_frame();  // frame 3: unchanged
        uint32_t at = (uint32_t)((0x56 * 96 + 0x21 + 64) * 32 + 3);
        video_kanji.font_rom[at] ^= 0xFF;  // behind the generation's back
        host_frame();  // frame 4: the GPU still has the old line 3
        return 0;
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    expect_same_frames(r.err, 1, 3);
    // Line 3 of each of the 2000 cells: 8 pixels each.
    EXPECT_TRUE(has(r.err, "[rt] gpu check frame 4: 16000 pixels differ (first at 0,3)\n")) << r.err;
}

TEST(GpuCheck, EveryNthFrame) {
    KT_REQUIRE_GPU();
    KtChild r = gpu_child([] {
        kt_setenv("KESTO_HEADLESS", "1");
        kt_setenv("KESTO_GPU_CHECK", "60");
        KtMachine m;
        show_scene(m, scenes[1]);
        if (kw_host_init() != 0 || !host_gpu_active()) return 1;
        for (int i = 0; i < 130; i++) host_frame();
        return gpu_frame_counter() == 130 ? 0 : 2;
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(count(r.err, "gpu check frame"), 2u) << r.err;
    EXPECT_TRUE(has(r.err, "[rt] gpu check frame 60: same as the CPU render\n")) << r.err;
    EXPECT_TRUE(has(r.err, "[rt] gpu check frame 120: same as the CPU render\n")) << r.err;
}

TEST(GpuCheck, IntervalOutOfRangeIsIgnoredWithALogLine) {
    KT_REQUIRE_GPU();
    for (const char* value : {"-5", "99999999999999999999"}) {
        KtChild r = gpu_child([&] {
            kt_setenv("KESTO_HEADLESS", "1");
            kt_setenv("KESTO_GPU_CHECK", value);
            KtMachine m;
            show_scene(m, scenes[1]);
            if (kw_host_init() != 0 || !host_gpu_active()) return 1;
            for (int i = 0; i < 3; i++) host_frame();
            return 0;
        });
        EXPECT_EQ(r.exit_code, 0) << value << "\n" << r.err;
        EXPECT_TRUE(has(r.err, std::string("[rt] KESTO_GPU_CHECK=") + value + " is out of range: no check\n"))
            << r.err;
        EXPECT_EQ(count(r.err, "gpu check frame"), 0u) << r.err;
    }
}

TEST(GpuSettings, FilterAspectAndDebug) {
    KT_REQUIRE_GPU();
    struct Case {
        const char* filter;
        const char* aspect;
        int want_filter;
        float want_aspect;
    };
    const Case cases[] = {
        {nullptr, nullptr, GPU_FILTER_SHARP, 1.6f},
        {"nearest", "4:3", GPU_FILTER_NEAREST, 4.0f / 3.0f},
        {"scanlines", "16:10", GPU_FILTER_SCANLINES, 1.6f},
        {"Nearest", "4:3 ", GPU_FILTER_SHARP, 1.6f},
    };
    for (const Case& c : cases) {
        KtChild r = gpu_child([&] {
            kt_setenv("KESTO_HEADLESS", "1");
            kt_setenv("KESTO_GPU_CHECK", "0");
            kt_setenv("KESTO_GPU_DEBUG", "1");
            kt_setenv("KESTO_FILTER", c.filter);
            kt_setenv("KESTO_ASPECT", c.aspect);
            KtMachine m;
            kv_reset_video(m);
            kw_host_init();
            if (!host_gpu_active()) return 1;
            if (gpu_filter() != c.want_filter) return 2;
            if (gpu_aspect() != c.want_aspect) return 3;
            host_frame();  // check interval 0: composed, never compared
            return 0;
        });
        EXPECT_EQ(r.exit_code, 0) << (c.filter ? c.filter : "unset") << "\n" << r.err;
        EXPECT_FALSE(has(r.err, "gpu check frame")) << r.err;
    }
}

// The window's presentation read back from an offscreen target of the
// window's format, drawn exactly as into the swapchain.
struct Presented {
    int w, h;
    KwImage img;
};

int present_into(Presented* p) {
    p->img.w = p->w;
    p->img.h = p->h;
    p->img.rgb.assign((size_t)p->w * p->h * 3, 0);
    return gpu_read_presented(p->w, p->h, p->img.rgb.data());
}

TEST(GpuPresent, NearestAtTwiceIsTheCpuFrameAndTheWindowKeepsItsNotices) {
    KT_REQUIRE_GPU();
    std::string shot = kt_temp_dir() + "/gpu_nearest.ppm";
    KtChild r = gpu_child([&] {
        kt_setenv("KESTO_RENDERER", "gpu");
        kt_setenv("KESTO_FILTER", "nearest");
        KtMachine m;
        show_scene(m, scenes[2]);
        host_osd_reset();
        host_osd_message("kept", 3);
        if (kw_host_init() != 1 || !host_gpu_active() || !host_window()) return 1;
        if (host_present2d_renderer()) return 2;
        Presented p{1280, 800, {}};
        if (!present_into(&p)) return 3;
        std::string first;
        long n = kw_compare_scaled(p.img, video_render_cpu_frame(), 0, 0, 2, 2, &first);
        if (n) {
            kw_write_ppm(shot, p.img);
            fprintf(stderr, "%ld pixels differ, first %s; screenshot %s\n", n, first.c_str(), shot.c_str());
            return 4;
        }
        // Frames through the swapchain: no notice is drawn or timed.
        for (int i = 0; i < 5; i++) host_frame();
        if (host_osd_count != 1 || host_osd_queue[0].expiry != 0) return 5;
        return gpu_frame_counter() == 5 ? 0 : 6;  // the read-back is no presented frame
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(has(r.err, "[rt] gpu: vulkan, window\n")) << r.err;
    EXPECT_TRUE(has(r.err, "[rt] display: SDL window 1280x800\n")) << r.err;
    EXPECT_FALSE(has(r.err, "SDL renderer")) << r.err;
}

// 1920x1080 at both aspects with the nearest filter: black bars, every pixel
// inside from the source pixel under its centre, the last column and row
// from source pixel 639 and 399.
TEST(GpuPresent, LetterboxAndEdges) {
    KT_REQUIRE_GPU();
    for (const char* aspect : {"16:10", "4:3"}) {
        KtChild r = gpu_child([&] {
            kt_setenv("KESTO_RENDERER", "gpu");
            kt_setenv("KESTO_FILTER", "nearest");
            kt_setenv("KESTO_ASPECT", aspect);
            KtMachine m;
            show_scene(m, scenes[3]);
            if (kw_host_init() != 1 || !host_gpu_active()) return 1;
            Presented p{1920, 1080, {}};
            if (!present_into(&p)) return 2;
            GpuRect rect = gpu_letterbox(1920, 1080, gpu_aspect());
            const CpuFrame* f = video_render_cpu_frame();
            for (int y = 0; y < 1080; y++)
                for (int x = 0; x < 1920; x++) {
                    const uint8_t* q = p.img.at(x, y);
                    if (x < rect.x || x >= rect.x + rect.w) {
                        if (q[0] | q[1] | q[2]) return 3;
                        continue;
                    }
                    int sx = (int)floorf((x + 0.5f - rect.x) / rect.w * 640);
                    int sy = (int)floorf((y + 0.5f - rect.y) / rect.h * 400);
                    if (sx > 639) sx = 639;
                    if (sy > 399) sy = 399;
                    if (memcmp(q, f->rgb[sy][sx], 3) != 0) {
                        fprintf(stderr, "%d,%d (source %d,%d) differs\n", x, y, sx, sy);
                        return 4;
                    }
                }
            int right = (int)(rect.x + rect.w) - 1;
            if (memcmp(p.img.at(right, 1079), f->rgb[399][639], 3) != 0) return 5;
            return 0;
        });
        EXPECT_EQ(r.exit_code, 0) << aspect << "\n" << r.err;
    }
}

// The sharp filter at a whole scale of 3 shows each source pixel's own
// colour in the centre third; scanlines darken the rows away from the centre.
TEST(GpuPresent, SharpAndScanlinesAtScaleThree) {
    KT_REQUIRE_GPU();
    for (const char* filter : {"sharp", "scanlines"}) {
        KtChild r = gpu_child([&] {
            kt_setenv("KESTO_RENDERER", "gpu");
            kt_setenv("KESTO_FILTER", filter);
            KtMachine m;
            show_scene(m, scenes[4]);
            if (kw_host_init() != 1 || !host_gpu_active()) return 1;
            Presented p{1920, 1200, {}};
            if (!present_into(&p)) return 2;
            const CpuFrame* f = video_render_cpu_frame();
            bool scan = strcmp(filter, "scanlines") == 0;
            for (int sy = 0; sy < 400; sy++)
                for (int sx = 0; sx < 640; sx++) {
                    const uint8_t* centre = p.img.at(3 * sx + 1, 3 * sy + 1);
                    if (memcmp(centre, f->rgb[sy][sx], 3) != 0) {
                        fprintf(stderr, "centre of %d,%d differs\n", sx, sy);
                        return 3;
                    }
                    if (!scan) continue;
                    // Top row of the pixel: k = 1/3, factor 1 - 1.4/9, its colour blended
                    // at most with the pixel above.
                    const uint8_t* top = p.img.at(3 * sx + 1, 3 * sy);
                    for (int c = 0; c < 3; c++) {
                        float lo = fminf(f->rgb[sy][sx][c], f->rgb[sy ? sy - 1 : 0][sx][c]);
                        float hi = fmaxf(f->rgb[sy][sx][c], f->rgb[sy ? sy - 1 : 0][sx][c]);
                        float k = 1.0f - 1.4f / 9.0f;
                        if (top[c] < lo * k - 1.5f || top[c] > hi * k + 1.5f) {
                            fprintf(stderr, "top row of %d,%d: %d not in %g..%g\n", sx, sy, top[c], lo * k, hi * k);
                            return 4;
                        }
                    }
                }
            return 0;
        });
        EXPECT_EQ(r.exit_code, 0) << filter << "\n" << r.err;
    }
}

// With a window and the check on, every frame goes through the swapchain and
// is compared.
TEST(GpuPresent, WindowFramesWithTheCheck) {
    KT_REQUIRE_GPU();
    KtChild r = gpu_child([] {
        kt_setenv("KESTO_RENDERER", "gpu");
        kt_setenv("KESTO_GPU_CHECK", "1");
        KtMachine m;
        if (kw_host_init() != 1 || !host_gpu_active()) return 1;
        for (const Scene& s : scenes) {
            show_scene(m, s);
            host_frame();
        }
        return 0;
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(count(r.err, ": same as the CPU render\n"), 5u) << r.err;
}

// The GPU path failing after it has claimed the window: the window is given
// back and the 2D renderer takes it over.
TEST(GpuPresent, FailureAfterClaimFallsBackToThe2dRendererOnTheSameWindow) {
    KT_REQUIRE_GPU();
    KtChild r = gpu_child([] {
        kt_setenv("KESTO_RENDERER", "gpu");
        kw_sdl_setenv("SDL_RENDER_DRIVER", "software");
        gpu_force_failure = 1;
        KtMachine m;
        show_scene(m, scenes[1]);
        if (kw_host_init() != 1) return 1;
        if (host_gpu_active()) return 2;
        SDL_Renderer* ren = host_present2d_renderer();
        if (!ren || SDL_GetRenderWindow(ren) != host_window()) return 3;
        int count = 0;
        SDL_free(SDL_GetWindows(&count));
        if (count != 1) return 4;
        host_present2d_draw();
        SDL_Surface* s = SDL_RenderReadPixels(ren, nullptr);
        host_present2d_show();
        if (!s) return 5;
        SDL_Surface* rgb = SDL_ConvertSurface(s, SDL_PIXELFORMAT_RGB24);
        KwImage img;
        img.w = rgb->w;
        img.h = rgb->h;
        img.rgb.resize((size_t)img.w * img.h * 3);
        for (int y = 0; y < img.h; y++)
            memcpy(&img.rgb[(size_t)y * img.w * 3], (uint8_t*)rgb->pixels + (size_t)y * rgb->pitch, (size_t)img.w * 3);
        if (img.w != 1280 || img.h != 800) return 6;
        return kw_compare_scaled(img, video_render_cpu_frame(), 0, 0, 2, 2, nullptr) == 0 ? 0 : 7;
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(has(r.err, "[rt] gpu: pipeline: forced failure\n[rt] display: CPU frame with SDL renderer software\n"))
        << r.err;
}

}  // namespace

}  // namespace gpu_test

#undef KT_REQUIRE_GPU
