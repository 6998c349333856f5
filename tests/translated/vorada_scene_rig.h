// One whole scene of the visual-scene overlay from the main program's side,
// for both builds' tests: the fake host with its story services, the real
// MAG decoder behind service 58, a picture file in the game folder, and an
// overlay image with the scene table and the values a scene reads; the same
// scene over the listings of the code it runs, translated against the
// interpreter alone.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runtime/core/dispatch.h"
#include "runtime/core/interp.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_vorada_library.h"
#include "tests/support/kt_vorada_listing.h"

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_sound.h"
#include "tests/support/kt_vorada_scene.h"
#include "tests/translated/picdec_rig.h"
#include "translated/ja/magload/magload.h"
#include "translated/ja/vorada/vorada.h"

// Of tests/support/kt_vorada.h, whose picture type clashes with the decoder
// rig's.
void kt_vorada_put_kanji(uint8_t row, uint8_t cell, const uint8_t pattern[16][2]);
void kt_vorada_put_single(uint8_t code, const uint8_t lines[16]);

struct KtVoradaSceneRun : KtProgramTest {
    KtHost host;
    KtHostStory story;
    // The picture of "P1.MAG": 8 bytes by 16 lines at (320, 40).
    static constexpr uint16_t x1 = 320, y1 = 40, width = 8, lines = 16;
    KtPicPixels pic;

    void SetUp() override {
        KtProgramTest::SetUp();
        kt_int_reset();
        kt_host_install(cpu, &host, 0x1000);
        story.folder = game_dir;
        kt_host_story_services(&story);
        KtPicOptions o = picrig::rig_options(&magload_layout);
        kt_host_story_real_decoder(cpu, KtImage{0, picrig::rig_image(&magload_layout, MAGLOAD_IMAGE_END, o)});
        pic = kt_pixels(8 * width, lines, [](int x, int y) { return (uint8_t)((x / 2 + y * 3) % 15 + 1); });
        o.x1 = x1;
        o.y1 = y1;
        o.x2 = (uint16_t)(x1 + 8 * width - 1);
        o.y2 = (uint16_t)(y1 + lines - 1);
        put_game_file("P1.MAG", kt_pic_encode(pic, o).file);
        kt_sound_install(cpu);
    }
    void TearDown() override {
        kt_int_reset();
        kt_host_uninstall(cpu);
        KtProgramTest::TearDown();
    }
    // The overlay: the scene table, the page bytes, the skip on, the palette
    // of the fades, the character waits, a nibble table, a RET at 1180h for
    // command 13h, `script` at `at`.
    static KtImage overlay(uint16_t at, const KtBytes& script) { return kt_vorada_scene_overlay(at, script); }
    // The overlay put under `module` and its scene far-called as the main
    // program does (work area 3000h:0000h, map area 2800h); the frames it
    // took and the host services it asked for but the skip tests (60).
    uint32_t vsync_vector = 0;
    bool run(const KtImage& image, const ModuleDescriptor* module, int scene, int64_t* frames,
             std::vector<uint16_t>* services) {
        kt_host_put_overlay(cpu, image, module);
        vsync_vector = kt_peek16(*cpu, 0x28) | (uint32_t)kt_peek16(*cpu, 0x2A) << 16;
        const int64_t start = pc98_time_of_cycles(cpu->cycles) / pc98_clock.frame_period_ns;
        bool ok = kt_host_run_vorada_scene(cpu, scene, 0x3000, 0x0000, 0x2800);
        *frames = pc98_time_of_cycles(cpu->cycles) / pc98_clock.frame_period_ns - start;
        for (uint16_t n : kt_host_numbers(true))
            if (n != 60) services->push_back(n);
        return ok;
    }

    // `rig` with the code a scene runs in its listings' form: the host link,
    // the visual library and the interpreter, then the build's scene entries,
    // glyph fetch, code conversion and character step. Bytes the library
    // listing leaves as gaps keep the rig's data.
    static KtImage listed(const KtImage& rig, bool english) {
        KtBytes library;
        std::string error;
        EXPECT_TRUE(kt_nasm(kt_vorada_library_listing(), &library, &error)) << error;
        KtImage out = rig;
        if (out.file.size() < library.size()) out.file.resize(library.size());
        for (size_t i = 0x000E; i < library.size(); i++)
            if (library[i]) out.file[i] = library[i];
        const KtBytes build = kt_vorada_build_code(english);
        kt_vorada_put_code(out, build, KT_VORADA_ENTRIES_FROM, KT_VORADA_ENTRIES_TO);
        kt_vorada_put_code(out, build, KT_VORADA_GLYPH_FROM, KT_VORADA_GLYPH_TO);
        kt_vorada_put_code(out, build, KT_VORADA_CONVERT_FROM, KT_VORADA_CONVERT_TO);
        kt_vorada_put_code(out, build, KT_VORADA_CHAR_FROM, KT_VORADA_CHAR_TO);
        return out;
    }

    static uint64_t fnv(const uint8_t* p, size_t n) { return rt_fnv1a_update(RT_FNV_BASIS, p, n); }

    // What a scene left: every host call with its registers, the host's
    // registers after it, the instruction count, both graphics pages, the
    // text plane, the palette and the overlay's bytes.
    std::string digest(size_t overlay_bytes) {
        std::ostringstream o;
        o << std::hex;
        for (const KtHostCall& c : host.calls) {
            o << (c.story ? "story " : "enemy ") << std::dec << c.number << std::hex;
            for (int i = 0; i < RT_REG_WORDS; i++) o << ' ' << c.regs.w[i];
            o << " from " << c.return_cs << ':' << c.return_ip << '\n';
        }
        o << "after";
        for (int i = 0; i < RT_REG_WORDS; i++) o << ' ' << host.after.w[i];
        o << "\ninstructions " << std::dec << cpu->cycles << std::hex;
        o << "\ngraphics " << fnv(video_vram.vram_bytes, VIDEO_VRAM_BYTES);
        o << "\ntext " << fnv(cpu->mem + 0xA0000, 0x4000);
        o << "\npalette " << fnv(&video_palette.palette_rgb[0][0], sizeof video_palette.palette_rgb);
        o << "\noverlay " << fnv(cpu->mem + kt_lin(host.overlay, 0), overlay_bytes) << '\n';
        return o.str();
    }

    // Where a run went to the interpreter (CS:IP), noted on the way.
    static std::vector<uint32_t>& interpreted_at() {
        static std::vector<uint32_t> at;
        return at;
    }
    static void note_and_interpret(CpuState* cpu, uint16_t ip) {
        interpreted_at().push_back((uint32_t)cpu->cs << 16 | ip);
        rt_interpret(cpu, ip);
    }

    // Glyphs for the scripts' characters: the single-byte 'A', the English
    // build's window codes of its letters, comma and space, and row 10h of
    // the double-byte set (889Fh and its neighbours).
    static void fonts() {
        uint8_t lines[16], pattern[16][2];
        for (int l = 0; l < 16; l++) {
            lines[l] = (uint8_t)(0x18 ^ (l * 37));
            pattern[l][0] = (uint8_t)(0x81 + 13 * l), pattern[l][1] = (uint8_t)(0x3C ^ (7 * l));
        }
        kt_vorada_put_single(0x41, lines);
        const uint8_t codes[][2] = {{0x09, 0x41}, {0x09, 0x42}, {0x09, 0x2C}, {0x0A, 0x20}};
        for (const auto& c : codes) kt_vorada_put_kanji(c[0], c[1], pattern);
        for (uint8_t cell = 0x21; cell < 0x7F; cell++) kt_vorada_put_kanji(0x10, cell, pattern);
    }

    // Scene `scene` of `image` run in a child under `module`: "ok", the
    // frames and the digest on standard output, the places it interpreted on
    // standard error.
    KtChild scene_child(const KtImage& image, const ModuleDescriptor* module, int scene) {
        return kt_run_child([&] {
            fonts();
            int64_t frames = 0;
            std::vector<uint16_t> services;
            interpreted_at().clear();
            rt_dispatch_reset();
            rt_dispatch_set_interpreter(note_and_interpret);
            bool ok = run(image, module, scene, &frames, &services);
            rt_dispatch_set_interpreter(nullptr);
            printf("ok %d frames %lld\n", ok, (long long)frames);
            fputs(digest(image.file.size()).c_str(), stdout);
            for (uint32_t at : interpreted_at()) fprintf(stderr, "interpreted %x\n", at);
        });
    }

    // "" when two digests agree, else the first line where they differ.
    static std::string first_difference(const std::string& a, const std::string& b) {
        std::istringstream x(a), y(b);
        std::string l, m;
        for (int line = 1;; line++) {
            bool more_a = (bool)std::getline(x, l), more_b = (bool)std::getline(y, m);
            if (!more_a && !more_b) return "";
            if (more_a != more_b || l != m)
                return "line " + std::to_string(line) + ": translated \"" + (more_a ? l : "(end)") +
                       "\", interpreted \"" + (more_b ? m : "(end)") + "\"";
        }
    }

    // The scene translated under `real` and under a twin of it without
    // entries leaves the same digest; the translated run interprets only the
    // overlay's offset `lone` (the script's own RET), once.
    void expect_interpreter_agrees(const KtImage& image, const ModuleDescriptor* real, int scene, uint16_t lone) {
        ModuleDescriptor none = *real;
        static const ModuleEntry no_row = {0, 0, nullptr, 0, 0};
        none.entries = &no_row;
        KtChild translated = scene_child(image, real, scene);
        KtChild alone = scene_child(image, &none, scene);
        ASSERT_EQ(translated.exit_code, 0) << translated.err;
        ASSERT_EQ(alone.exit_code, 0) << alone.err;
        EXPECT_EQ(translated.out.rfind("ok 1 ", 0), 0u) << translated.out.substr(0, 40);
        EXPECT_GT(translated.out.size(), 1000u);
        EXPECT_EQ(first_difference(translated.out, alone.out), "");
        char want[64];
        snprintf(want, sizeof want, "interpreted %x\n", (unsigned)host.overlay << 16 | lone);
        size_t lines = 0;
        for (size_t at = translated.err.find("interpreted "); at != std::string::npos;
             at = translated.err.find("interpreted ", at + 1), lines++)
            EXPECT_EQ(translated.err.compare(at, strlen(want), want), 0) << translated.err.substr(at, 30);
        EXPECT_EQ(lines, 1u);
        EXPECT_NE(alone.err.find("interpreted "), std::string::npos);
    }
};
