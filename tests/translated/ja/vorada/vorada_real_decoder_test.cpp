// Pictures shown by the overlay with service 58 answered by the real MAG
// decoder in a synthetic decoder image: one picture on both pages, and one
// whole scene with its pictures.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_vorada_scene.h"
#include "tests/translated/picdec_rig.h"
#include "translated/ja/magload/magload.h"
#include "translated/ja/vorada/vorada.h"
#include "translated/programs/programs.h"

namespace vorada_real_decoder_test {

namespace {

struct VoradaRealDecoder : KtProgramTest {
    KtHost host;
    KtHostStory story;
    void SetUp() override {
        KtProgramTest::SetUp();
        kt_host_install(cpu, &host, 0x1000);
        kt_host_story_services(&story);
    }
    void TearDown() override {
        kt_host_uninstall(cpu);
        KtProgramTest::TearDown();
    }
};

TEST_F(VoradaRealDecoder, ShowPictureThroughMagload) {
    const uint16_t pic_seg = 0x3400, x1 = 80, y1 = 120, width = 6, lines = 20;
    KtPicOptions o = picrig::rig_options(&magload_layout);
    kt_host_story_real_decoder(cpu, KtImage{0, picrig::rig_image(&magload_layout, MAGLOAD_IMAGE_END, o)});
    // The overlay's image with its page bytes; placed as the main program reads it.
    KtImage overlay = kt_image(0, 0x4605);
    kt_image_put_text(overlay, 0x0000, "kt vorada over the real decoder");
    kt_image_put(overlay, VORADA_SHOWN_PAGE, {0, 1});
    kt_host_put_overlay(cpu, overlay, &vorada_module);
    cpu->cs = cpu->ds = host.overlay;
    cpu->ss = host.stack_seg;
    cpu->sp = 0x8000;
    cpu->module = host.overlay_module;
    cpu->load_seg = host.overlay;
    // The host link, the display set up.
    cpu->ds = host.load;
    cpu->si = KT_HOST_STORY_DISPATCH;
    cpu->es = 0x3000;
    cpu->di = 0;
    cpu->bx = 0x2800;
    ASSERT_TRUE(kt_near_call(*cpu, vorada_0026));
    cpu->ds = host.overlay;
    ASSERT_TRUE(kt_near_call(*cpu, vorada_3231));
    // The picture.
    KtPicPixels pic = kt_pixels(8 * width, lines, [](int x, int y) { return (uint8_t)((x / 3 + y * 5) & 15); });
    o.x1 = x1;
    o.y1 = y1;
    o.x2 = (uint16_t)(x1 + 8 * width - 1);
    o.y2 = (uint16_t)(y1 + lines - 1);
    KtPicEncoded e = kt_pic_encode(pic, o);
    kt_poke_bytes(*cpu, kt_lin(pic_seg, 0), e.file);
    kt_poke16(*cpu, kt_lin(host.overlay, VORADA_PICTURE_TABLE + 2 * 4), pic_seg);
    cpu->ax = 0x0004;
    cpu->es = host.overlay;
    cpu->di = VORADA_PALETTE;
    ASSERT_TRUE(kt_near_call(*cpu, vorada_385a));
    ASSERT_EQ(kt_host_calls_of(58, true).size(), 2u);
    EXPECT_EQ(kt_vorada_picture_on_pages(pic, x1, y1), "");
    EXPECT_EQ(video_vram.display_page, 0);
}

// One whole scene from the main program's side: the fake main program far-
// calls scene 4's entry from the overlay's scene table; the script loads the
// cel file and picture 4 (a MAG picture) through service 59 from the game
// folder and calls the scroll scene with the gliding cel; service 58 draws
// picture 4 through the real decoder. A few frames are written as PPM files
// for a look (see dump).

// The frame as the screen shows it, as a PPM file in the test's folder
// (KT_FRAME_DIR keeps the pictures for a look after the run).
void dump(int frame) {
    const char* keep = getenv("KT_FRAME_DIR");
    char name[32];
    snprintf(name, sizeof name, "/frame_%03d.ppm", frame);
    FILE* f = fopen(((keep ? std::string(keep) : kt_temp_dir()) + name).c_str(), "wb");
    if (!f) return;
    CpuFrame* frame_px = video_render_cpu_frame();
    fwrite("P6\n640 400\n255\n", 1, 15, f);
    fwrite(frame_px, 1, sizeof *frame_px, f);
    fclose(f);
}

TEST_F(VoradaRealDecoder, SceneFourScrollsPictureFourThroughMagload) {
    const uint16_t free_seg = 0x3000;
    KtPicOptions o = picrig::rig_options(&magload_layout);
    kt_host_story_real_decoder(cpu, KtImage{0, picrig::rig_image(&magload_layout, MAGLOAD_IMAGE_END, o)});
    // Picture 4: the side bands' 64 lines, byte columns 20-59.
    KtPicPixels pic = kt_pixels(320, 64, [](int x, int y) { return (uint8_t)((x / 5 + y * 3 + (x >> 6)) & 15); });
    o.x1 = 160;
    o.y1 = 0;
    o.x2 = 479;
    o.y2 = 63;
    KtPicEncoded e = kt_pic_encode(pic, o);
    story.folder = game_dir;
    put_game_file("PIC4.MAG", e.file);
    // The cel file: two cels of 4 x 1168 bytes after their 6-byte headers.
    KtBytes cels(0x1406 + 4 * 1168, 0);
    cels[0] = 0x10, cels[2] = 0x00, cels[3] = 0x14;
    for (int i = 0; i < 4 * 1168; i++) {
        cels[0x0016 + i] = (uint8_t)(i & 0x100 ? 0xF0 : 0x0F);
        cels[0x1406 + i] = (uint8_t)(i & 0x80 ? 0xCC : 0x33);
    }
    put_game_file("CELS.DAT", cels);
    // The overlay with scene 4's script: the cel file loaded, picture 4
    // loaded as the file places it, the shadow colour, the scroll scene.
    KtImage image = kt_image(0, 0x4605);
    for (uint16_t n = 0; n < 7; n++) kt_image_put(image, (uint16_t)(2 * n), {(uint8_t)(0x70 + 11 * n), 0});
    kt_image_put_text(image, 0x000E, "kt vorada whole scene");
    kt_image_put(image, VORADA_SHOWN_PAGE, {0, 1});
    kt_image_put(image, VORADA_SKIP_ENABLED, {1});
    KtBytes script = {0x0E};
    for (char ch : std::string("CELS.DAT")) script.push_back((uint8_t)ch);
    script.insert(script.end(), {0x00, 0x11});
    for (char ch : std::string("PIC4.MAG")) script.push_back((uint8_t)ch);
    script.insert(script.end(), {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x05, 0x13, 0x40, 0x01, 0x00});
    kt_image_put(image, 0x1E30, script);
    kt_host_put_overlay(cpu, image, &vorada_module);
    // Every skip test (the scroll scene's come after those of the script's
    // first three items): at its frame 0 the bands on both pages, a few
    // frames kept.
    int frames = 0;
    host.story[60] = [&](CpuState* c) {
        int k = frames++ - 3;
        c->dx = 0;
        if (k == 0 || k == 60 || k == 200 || k == 400 || k == 700) dump(k);
        if (k != 0) return;
        for (int page = 0; page < 2; page++)
            for (int p = 0; p < 4; p++)
                for (int y = 0; y < 400; y++)
                    for (int col = 20; col < 60; col++) {
                        if (col >= 36 && col < 44) continue;
                        ASSERT_EQ(video_vram.vram_bytes[page * VIDEO_PAGE_BYTES + p * VIDEO_PLANE_BYTES + y * 80 + col],
                                  kt_pixels_plane_byte(pic, p, col - 20, y % 64))
                            << "page " << page << " plane " << p << " line " << y << " column " << col;
                    }
    };
    cpu->cx = 0x1111;
    cpu->dx = 0x2222;
    cpu->bp = 0x3333;
    int32_t frame0 = pc98_frame_counter();
    ASSERT_TRUE(kt_host_run_vorada_scene(cpu, 4, free_seg, 0, 0x2800));
    // The scroll scene's 764 skip tests between the four items' and the
    // closing wait's 300; the exit's fade of 64 frames.
    EXPECT_EQ(frames, 4 + 764 + 300);
    EXPECT_GE(pc98_frame_counter() - frame0, 765 + 300 + 64);
    EXPECT_LE(pc98_frame_counter() - frame0, 765 + 300 + 64 + 8);
    EXPECT_EQ(kt_host_calls_of(58, true).size(), 1u);
    EXPECT_EQ(story.files, (std::vector<std::string>{"CELS.DAT", "PIC4.MAG"}));
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(host.overlay, VORADA_GLYPH_SHADOW)), 0x05);
    std::vector<uint16_t> numbers = kt_host_numbers(true);
    EXPECT_EQ(numbers.front(), 72);
    EXPECT_EQ(numbers.back(), 20);  // the exit's
    EXPECT_EQ(host.after.w[2], 0x1111);  // CX
    EXPECT_EQ(host.after.w[3], 0x2222);  // DX
    EXPECT_EQ(host.after.w[6], 0x3333);  // BP
    // The palette the decoder returned (the high nibbles) is the overlay's, faded out
    // at the end.
    for (int i = 0; i < 48; i++)
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(host.overlay, (uint16_t)(VORADA_PALETTE + i))), o.palette[i] >> 4) << i;
    EXPECT_EQ(video_palette.palette_rgb[5][1], 0);
}

}  // namespace

}  // namespace vorada_real_decoder_test
