// One whole English scene from the main program's side: the fake host
// far-calls scene 4 of the scene table (its script at 1E02h) with a script
// of every command and English text, MAG pictures drawn by the real decoder
// behind service 58, in fast time to the end of its closing wait and the
// exit.
#include <gtest/gtest.h>
#include <string.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_sound.h"
#include "tests/translated/picdec_rig.h"
#include "translated/en/vorada/en_vorada.h"
#include "translated/ja/magload/magload.h"
#include "translated/modules/modules.h"

namespace {

KtBytes w(uint16_t v) { return {(uint8_t)v, (uint8_t)(v >> 8)}; }
KtBytes str(const char* s) {
    KtBytes b(s, s + strlen(s));
    b.push_back(0);
    return b;
}

struct EnVoradaSceneRun : KtProgramTest {
    KtHost host;
    KtHostStory story;
    void SetUp() override {
        KtProgramTest::SetUp();
        kt_int_reset();
        kt_host_install(cpu, &host, 0x1000);
        story.folder = game_dir;
        kt_host_story_services(&story);
    }
    void TearDown() override {
        kt_int_reset();
        kt_host_uninstall(cpu);
        KtProgramTest::TearDown();
    }
};

// Scene 4 from the scene table (its script at 1E02h) with every command and
// English text, the pictures decoded by MAGLOAD for service 58, to the end of
// its closing wait and the exit.
TEST_F(EnVoradaSceneRun, EnglishSceneWithEveryCommand) {
    const uint16_t x1 = 320, y1 = 40, width = 8, lines = 16;
    KtPicOptions o = picrig::rig_options(&magload_layout);
    kt_host_story_real_decoder(cpu, KtImage{0, picrig::rig_image(&magload_layout, MAGLOAD_IMAGE_END, o)});
    KtPixels pic = kt_pixels(8 * width, lines, [](int x, int y) { return (uint8_t)((x / 2 + y * 3) % 15 + 1); });
    o.x1 = x1;
    o.y1 = y1;
    o.x2 = (uint16_t)(x1 + 8 * width - 1);
    o.y2 = (uint16_t)(y1 + lines - 1);
    put_game_file("P1.MAG", kt_pic_encode(pic, o).file);
    kt_sound_install(cpu);

    KtImage overlay = kt_image(0, 0x4605);
    for (uint16_t n = 0; n < VORADA_SCENE_COUNT; n++) kt_image_put(overlay, (uint16_t)(2 * n), w((uint16_t)(0x70 + 11 * n)));
    kt_image_put_text(overlay, 0x000E, "kt en vorada scene");
    kt_image_put(overlay, VORADA_SHOWN_PAGE, {0, 1});
    kt_image_put(overlay, VORADA_SKIP_ENABLED, {1});
    for (uint16_t i = 0; i < 48; i++) kt_image_put(overlay, (uint16_t)(VORADA_PALETTE + i), {(uint8_t)(i % 16)});
    for (uint16_t i = 0; i < 8; i++) kt_image_put(overlay, (uint16_t)(0x409E + i), {(uint8_t)(i % 2 ? 0 : 2)});
    for (int n = 0; n < 16; n++) kt_image_put(overlay, (uint16_t)(VORADA_GLYPH_NIBBLES + n), {(uint8_t)(n * 17)});
    kt_image_put(overlay, 0x1180, {0xC3});  // RET, for command 13h
    const uint16_t pal = VORADA_PALETTE;
    const KtBytes parts[] = {
        {0x07}, str("P1.MAG"), w(0xFFFF), w(0xFFFF), w(pal),        // picture on both pages
        {0x03, 0x0C}, {0x04}, w(80 * 300 + 8), {0x41, 0x2C, 0x20, 0x42}, // shadow, pen, "A, B"
        {0x05, 0x02},                                                // frames
        {0x06}, w(80 * 360), w(10), w(16), {0x03},                   // box
        {0x0F}, w(0x1F00), {0x01}, w(0x1234),                        // a record
        {0x10}, str("ONE"), str("TWO"),                              // host text
        {0x11}, str("P1.MAG"), w(8), w(10), {0x05},                  // slot 5
        {0x12}, w(0x0005), w(pal), {0x19, 0x05}, w(pal),             // shown, drawn
        {0x09, 0x05}, w(0x0F00), {0x0A, 0x05},                       // frame, mesh
        {0x0C}, w(pal), {0x0B}, w(pal), {0x0D},                      // fades, text window
        {0x0E}, str("P1.MAG"), {0x14, 0x07}, {0x15, 0x01, 0x02},     // cel file, sound, PCM
        {0x16}, {0x17}, {0x18}, w(5), {0x1A},                        // waits, flip
        {0x01}, w(0), w(80 * 200), w(4), w(8), w(1), {0x02},        // block, nothing
        {0x13}, w(0x1180), {0x00},
    };
    KtBytes script;
    for (const KtBytes& p : parts) script.insert(script.end(), p.begin(), p.end());
    kt_image_put(overlay, 0x1E02, script);
    kt_host_put_overlay(cpu, overlay, &en_vorada_module);
    const uint32_t vsync_vector = kt_peek16(*cpu, 0x28) | (uint32_t)kt_peek16(*cpu, 0x2A) << 16;

    const int64_t start = pc98_time_of_cycles(cpu->cycles) / pc98_clock.frame_period_ns;
    ASSERT_TRUE(kt_host_run_vorada_scene(cpu, 4, 0x3000, 0x0000, 0x2800));
    const int64_t frames = pc98_time_of_cycles(cpu->cycles) / pc98_clock.frame_period_ns - start;

    std::vector<uint16_t> services;
    for (uint16_t n : kt_host_numbers(true))
        if (n != 60) services.push_back(n);
    // The typing sound after "A" and "B", none after the comma and the space.
    EXPECT_EQ(services, (std::vector<uint16_t>{72, 59, 58, 22, 22, 21, 17, 18, 59, 58, 58, 58, 59, 22, 19, 20}));
    for (const KtHostCall& c : kt_host_calls_of(22, true)) EXPECT_TRUE(c.regs.w[1] == 19 || c.regs.w[1] == 7);
    ASSERT_EQ(story.texts.size(), 3u);
    EXPECT_EQ(story.texts[0].text, "TWO");  // no PCM in this scene
    EXPECT_GT(frames, 300 + 64);
    EXPECT_LT(frames, 1000);
    // The first picture on both pages as the decoder drew it.
    for (int page = 0; page < 2; page++)
        for (int p = 0; p < 4; p++)
            for (int y = 0; y < lines; y++)
                for (int c = 0; c < width; c++) {
                    uint32_t off = (uint32_t)((y1 + y) * 80 + x1 / 8 + c);
                    ASSERT_EQ(video_vram.vram_bytes[page * VIDEO_PAGE_BYTES + p * VIDEO_PLANE_BYTES + off],
                              kt_pixels_plane_byte(pic, p, c, y))
                        << "page " << page << " plane " << p << " line " << y << " column " << c;
                }
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++) EXPECT_EQ(video_palette.palette_rgb[i][c], 0);
    EXPECT_EQ(kt_peek16(*cpu, 0x28) | (uint32_t)kt_peek16(*cpu, 0x2A) << 16, vsync_vector);
    EXPECT_EQ(host.after.w[0], host.load);
    EXPECT_EQ(host.after.w[4], KT_HOST_STORY_DISPATCH);
}

}  // namespace
