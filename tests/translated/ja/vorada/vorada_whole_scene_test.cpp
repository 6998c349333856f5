// One whole scene from the main program's side: the fake main program far-
// calls scene 4's entry from the overlay's scene table, the script (the
// interpreter's stand-in) runs the scroll scene with the gliding cel, and
// service 58 draws picture 4, a MAG picture, through the real MAG decoder in
// a synthetic decoder image. A few frames are written as PPM files into
// vorada_scene_frames/ of the working folder for a look.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_host.h"
#include "tests/translated/ja/vorada/vorada_stand_ins.h"
#include "tests/translated/picdec_rig.h"
#include "translated/ja/magload/magload.h"
#include "translated/ja/vorada/vorada.h"
#include "translated/modules/modules.h"

namespace {

struct VoradaWholeScene : KtProgramTest {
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

void dump(int frame) {
#ifdef _WIN32
    _mkdir("vorada_scene_frames");
#else
    mkdir("vorada_scene_frames", 0777);
#endif
    char path[64];
    snprintf(path, sizeof path, "vorada_scene_frames/frame_%03d.ppm", frame);
    FILE* f = fopen(path, "wb");
    if (!f) return;
    CpuFrame* frame_px = video_render_cpu_frame();
    fwrite("P6\n640 400\n255\n", 1, 15, f);
    fwrite(frame_px, 1, sizeof *frame_px, f);
    fclose(f);
}

TEST_F(VoradaWholeScene, SceneFourScrollsPictureFourThroughMagload) {
    const uint16_t free_seg = 0x3000, pic_seg = 0x6000;
    KtPicOptions o = picrig::rig_options(&magload_layout);
    kt_host_story_real_decoder(cpu, KtImage{0, picrig::rig_image(&magload_layout, MAGLOAD_IMAGE_END, o)});
    // Picture 4: the side bands' 64 lines, byte columns 20-59.
    KtPixels pic = kt_pixels(320, 64, [](int x, int y) { return (uint8_t)((x / 5 + y * 3 + (x >> 6)) & 15); });
    o.x1 = 160;
    o.y1 = 0;
    o.x2 = 479;
    o.y2 = 63;
    KtPicEncoded e = kt_pic_encode(pic, o);
    kt_poke_bytes(*cpu, kt_lin(pic_seg, 0), e.file);
    // The cel file in the cel buffer: two cels of 4 x 1168 bytes.
    const uint16_t cel_seg = free_seg + 0x1000;
    kt_poke16(*cpu, kt_lin(cel_seg, 0), 0x0010);
    kt_poke16(*cpu, kt_lin(cel_seg, 2), 0x1400);
    for (int i = 0; i < 4 * 1168; i++) {
        kt_poke8(*cpu, kt_lin(cel_seg, (uint16_t)(0x0016 + i)), (uint8_t)(i & 0x100 ? 0xF0 : 0x0F));
        kt_poke8(*cpu, kt_lin(cel_seg, (uint16_t)(0x1406 + i)), (uint8_t)(i & 0x80 ? 0xCC : 0x33));
    }
    KtImage image = kt_image(0, 0x4605);
    for (uint16_t n = 0; n < 7; n++) kt_image_put(image, (uint16_t)(2 * n), {(uint8_t)(0x70 + 11 * n), 0});
    kt_image_put_text(image, 0x000E, "kt vorada whole scene");
    kt_image_put(image, VORADA_SHOWN_PAGE, {0, 1});
    kt_image_put(image, VORADA_SKIP_ENABLED, {1});
    vorada_text_stand_in(image);
    kt_image_put(image, STAND_TEXT_CALLEE, {0x40, 0x01});
    kt_image_put(image, STAND_TEXT_PICTURE_4, {(uint8_t)pic_seg, (uint8_t)(pic_seg >> 8)});
    kt_host_put_overlay(cpu, image, vorada_without_interpreter());
    // Every skip test: at frame 0 the bands on both pages, a few frames kept.
    int frames = 0;
    host.story[60] = [&](CpuState* c) {
        int k = frames++;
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
    // The scroll scene's 764 skip tests, then the closing wait's 300; the
    // exit's fade of 64 frames.
    EXPECT_EQ(frames, 764 + 300);
    EXPECT_GE(pc98_frame_counter() - frame0, 765 + 300 + 64);
    EXPECT_LE(pc98_frame_counter() - frame0, 765 + 300 + 64 + 8);
    EXPECT_EQ(kt_host_calls_of(58, true).size(), 1u);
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
