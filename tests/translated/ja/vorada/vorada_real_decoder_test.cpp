// A picture shown by the overlay with service 58 answered by the real MAG
// decoder in a synthetic decoder image: both pages hold the picture's pixels
// in its rectangle.
#include <gtest/gtest.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_host.h"
#include "tests/translated/picdec_rig.h"
#include "translated/ja/magload/magload.h"
#include "translated/ja/vorada/vorada.h"
#include "translated/modules/modules.h"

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
    KtPixels pic = kt_pixels(8 * width, lines, [](int x, int y) { return (uint8_t)((x / 3 + y * 5) & 15); });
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
    for (int page = 0; page < 2; page++)
        for (int p = 0; p < 4; p++)
            for (int y = 0; y < lines; y++)
                for (int c = 0; c < width; c++) {
                    uint32_t off = (uint32_t)((y1 + y) * 80 + x1 / 8 + c);
                    ASSERT_EQ(video_vram.vram_bytes[page * VIDEO_PAGE_BYTES + p * VIDEO_PLANE_BYTES + off],
                              kt_pixels_plane_byte(pic, p, c, y))
                        << "page " << page << " plane " << p << " line " << y << " column " << c;
                }
    EXPECT_EQ(video_vram.display_page, 0);
}

}  // namespace
