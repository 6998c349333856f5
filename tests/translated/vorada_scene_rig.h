// One whole scene of the visual-scene overlay from the main program's side,
// for both builds' tests: the fake host with its story services, the real
// MAG decoder behind service 58, a picture file in the game folder, and an
// overlay image with the scene table and the values a scene reads.
#pragma once
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_sound.h"
#include "tests/support/kt_vorada_scene.h"
#include "tests/translated/picdec_rig.h"
#include "translated/ja/magload/magload.h"
#include "translated/ja/vorada/vorada.h"

struct KtVoradaSceneRun : KtProgramTest {
    KtHost host;
    KtHostStory story;
    // The picture of "P1.MAG": 8 bytes by 16 lines at (320, 40).
    static constexpr uint16_t x1 = 320, y1 = 40, width = 8, lines = 16;
    KtPixels pic;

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
    static KtImage overlay(uint16_t at, const KtBytes& script) {
        KtImage image = kt_image(0, 0x4605);
        for (uint16_t n = 0; n < VORADA_SCENE_COUNT; n++)
            kt_image_put(image, (uint16_t)(2 * n), kt_vorada_word((uint16_t)(0x70 + 11 * n)));
        kt_image_put_text(image, 0x000E, "kt vorada whole scene");
        kt_image_put(image, VORADA_SHOWN_PAGE, {0, 1});
        kt_image_put(image, VORADA_SKIP_ENABLED, {1});
        for (uint16_t i = 0; i < 48; i++) kt_image_put(image, (uint16_t)(VORADA_PALETTE + i), {(uint8_t)(i % 16)});
        for (uint16_t i = 0; i < 8; i++) kt_image_put(image, (uint16_t)(0x409E + i), {(uint8_t)(i % 2 ? 0 : 2)});
        for (int n = 0; n < 16; n++) kt_image_put(image, (uint16_t)(VORADA_GLYPH_NIBBLES + n), {(uint8_t)(n * 17)});
        kt_image_put(image, 0x1180, {0xC3});
        kt_image_put(image, at, script);
        return image;
    }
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
};
