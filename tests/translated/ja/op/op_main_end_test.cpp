// The opening's end after a scene that leaves the display in another state:
// the end sets the first palette at level 0 again, the display up again
// (page 0 shown, page 1 drawn, both pages cleared) and the text layer on.
#include <gtest/gtest.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_op.h"
#include "translated/ja/op/op.h"
#include "translated/programs/programs.h"

namespace op_main_end_test {

namespace {

// Every palette entry at 7, the text layer off, page 1 shown and page 0
// drawn, both pages' planes filled; then CF = 1, which ends the opening.
void disturbing_scene(CpuState* cpu) {
    for (auto& e : video_palette.palette_rgb)
        for (uint8_t& c : e) c = 7;
    video_set_text_display(0);
    video_vram.display_page = 1;
    video_vram.access_page = 0;
    for (uint32_t i = 0; i < VIDEO_VRAM_BYTES; i++) video_vram.vram_bytes[i] = 0x5A;
    rt_stc(cpu);
    rt_ret(cpu, 0);
}

struct OpMainEndTest : KtOpTest, testing::WithParamInterface<const ModuleDescriptor*> {
    void SetUp() override {
        KtOpTest::SetUp();
        use_module(GetParam());
        set_test_scene(0, disturbing_scene);
        put_opening_files();
    }
};

TEST_P(OpMainEndTest, TheEndPutsThePaletteThePagesAndTheTextLayerBack) {
    kt_op_set_scenes(image, {KT_OP_TEST_SCENES});
    ASSERT_EQ(run_opening(), 1);
    // The table's bytes per entry go to ports AAh (green), ACh (red) and AEh
    // (blue); at level 0 each is kept within 0-15.
    static const int rgb_of_byte[3] = {1, 0, 2};
    for (int e = 0; e < 16; e++)
        for (int b = 0; b < 3; b++) {
            const uint8_t v = kt_image_at(image, (uint16_t)(KT_OP_PALETTE_START + 3 * e + b));
            EXPECT_EQ(video_palette.palette_rgb[e][rgb_of_byte[b]], v > 15 ? (v & 0x80 ? 0 : 15) : v)
                << "entry " << e << " byte " << b;
        }
    EXPECT_EQ(video_flags.text_on, 1);
    EXPECT_EQ(video_vram.display_page, 0);
    EXPECT_EQ(video_vram.access_page, 1);
    // The 400 lines of 80 bytes of each plane of both pages.
    uint32_t left = 0;
    for (int page = 0; page < 2; page++)
        for (int plane = 0; plane < 4; plane++)
            for (uint32_t i = 0; i < 80 * 400; i++)
                left += video_vram.vram_bytes[page * VIDEO_PAGE_BYTES + plane * VIDEO_PLANE_BYTES + i] != 0;
    EXPECT_EQ(left, 0u) << "bytes of the graphics pages not cleared";
}

INSTANTIATE_TEST_SUITE_P(Builds, OpMainEndTest, testing::Values(&op_module, &en_op_module),
                         [](const testing::TestParamInfo<const ModuleDescriptor*>& p) {
                             return std::string(p.param == &op_module ? "Japanese" : "English");
                         });

}  // namespace

}  // namespace op_main_end_test
