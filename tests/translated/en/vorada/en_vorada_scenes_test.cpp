// The English overlay's seven scenes far-called by the fake main program as
// the English main program calls them, each script a service 22 that names
// its scene: every scene reaches its own script after service 72; scene 6
// alone hooks the vsync, turns the skip off, sets its waits and skips the
// closing wait; the host gets its registers back, ES and DI aligned.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_vorada.h"
#include "translated/en/vorada/en_vorada.h"
#include "translated/programs/programs.h"

namespace en_vorada_scenes_test {

namespace {

enum { R_AX = 0, R_BX = 1, R_CX = 2, R_DX = 3, R_SI = 4, R_DI = 5, R_BP = 6, R_DS = 9, R_ES = 10 };

const uint16_t en_scripts[7] = {0x0632, 0x143B, 0x1800, 0x1A0D, 0x1E02, 0x2201, 0x2911};
const uint16_t ja_scripts[7] = {0x0632, 0x1462, 0x1800, 0x1A0D, 0x1E30, 0x2230, 0x2940};

struct EnVoradaScenes : KtVoradaHostTest {
    // Scripts at the offsets given, each "14h, 40h + n, 00h"; the skip on.
    void scripts(const uint16_t at[7]) {
        for (int n = 0; n < 7; n++) kt_image_put(image, at[n], {0x14, (uint8_t)(0x40 + n), 0x00});
        kt_image_put(image, VORADA_SKIP_ENABLED, {1});
    }
    // The first service after 72 (60 left out): the script's.
    void expect_script_of(int n) {
        std::vector<uint16_t> numbers = kt_host_numbers(true);
        numbers.erase(std::remove(numbers.begin(), numbers.end(), 60), numbers.end());
        ASSERT_GE(numbers.size(), 2u);
        EXPECT_EQ(numbers[0], 72);
        EXPECT_EQ(numbers[1], 22);
        std::vector<KtHostCall> sound = kt_host_calls_of(22, true);
        ASSERT_EQ(sound.size(), 1u);
        EXPECT_EQ(sound[0].regs.w[R_BX], 0x40 + n);
    }
};

TEST_F(EnVoradaScenes, EverySceneReachesItsEnglishScript) {
    scripts(en_scripts);
    pc98_out8(cpu, 0x02, 0xBD);  // IRQ 2 masked, as the main program leaves it
    for (int n = 0; n < 7; n++) {
        SCOPED_TRACE(n);
        host.calls.clear();
        kt_host_put_overlay(cpu, image, &en_vorada_module);
        const uint32_t vector = kt_peek16(*cpu, 0x28) | (uint32_t)kt_peek16(*cpu, 0x2A) << 16;
        const uint8_t mask = pc98_pic.master_mask;
        cpu->cx = 0x1111, cpu->dx = 0x2222, cpu->bp = 0x3333;
        const int32_t frame0 = pc98_frame_counter();
        ASSERT_TRUE(kt_host_run_vorada_scene(cpu, n, 0x1234, 0x0011, map_seg));
        const int32_t frames = pc98_frame_counter() - frame0;
        expect_script_of(n);
        const KtRegs& a = host.after;
        EXPECT_EQ(a.w[R_AX], host.load);
        EXPECT_EQ(a.w[R_BX], map_seg);
        EXPECT_EQ(a.w[R_CX], 0x1111);
        EXPECT_EQ(a.w[R_DX], 0x2222);
        EXPECT_EQ(a.w[R_SI], KT_HOST_STORY_DISPATCH);
        EXPECT_EQ(a.w[R_BP], 0x3333);
        EXPECT_EQ(a.w[R_DS], host.load);
        EXPECT_EQ(a.w[R_ES], 0x1236);  // ES + (11h + 0Fh) >> 4
        EXPECT_EQ(a.w[R_DI], 0x0000);  // (11h + 0Fh) AND 0Fh
        EXPECT_EQ(word_at(VORADA_PICTURE_BUF_SEG), 0x1236);
        EXPECT_EQ(word_at(VORADA_PICTURE_BUF_OFF), 0);
        EXPECT_EQ(word_at(VORADA_CEL_BUF_SEG), 0x2236);
        EXPECT_EQ(word_at(VORADA_CEL_BUF_OFF), 0);
        // The vector and the mask back as they were.
        EXPECT_EQ(kt_peek16(*cpu, 0x28) | (uint32_t)kt_peek16(*cpu, 0x2A) << 16, vector);
        EXPECT_EQ(pc98_pic.master_mask, mask);
        if (n < 6) {
            // The skip test after the script's item and the closing wait's 300.
            EXPECT_EQ(kt_host_calls_of(60, true).size(), 301u);
            EXPECT_GE(frames, 300 + 64);
            EXPECT_EQ(word_at(VORADA_VSYNC_COUNT), 0) << "no vsync hook";
            EXPECT_EQ(byte_at(VORADA_SKIP_ENABLED), 1);
            EXPECT_EQ(byte_at(VORADA_NO_CLOSING_WAIT), 0);
            for (int i = 0; i < 4; i++) EXPECT_EQ(word_at((uint16_t)(VORADA_TEXT_DELAYS + 2 * i)), 0) << i;
        } else {
            EXPECT_EQ(kt_host_calls_of(60, true).size(), 0u);
            EXPECT_LE(frames, 64 + 4);
            EXPECT_GT(word_at(VORADA_VSYNC_COUNT), 0) << "the vsync hook counted the exit's frames";
            EXPECT_EQ(byte_at(VORADA_SKIP_ENABLED), 0);
            EXPECT_EQ(byte_at(VORADA_NO_CLOSING_WAIT), 1);
            const uint16_t waits[4] = {10, 12, 40, 80};
            for (int i = 0; i < 4; i++) EXPECT_EQ(word_at((uint16_t)(VORADA_TEXT_DELAYS + 2 * i)), waits[i]) << i;
        }
    }
}

// ES:DI with DI = 0: ES' = ES and DI = 000Fh back at the host.
TEST_F(EnVoradaScenes, AlignedPointerAtAParagraph) {
    scripts(en_scripts);
    kt_image_put(image, VORADA_NO_CLOSING_WAIT, {1});
    kt_host_put_overlay(cpu, image, &en_vorada_module);
    ASSERT_TRUE(kt_host_run_vorada_scene(cpu, 2, free_seg, 0x0000, map_seg));
    expect_script_of(2);
    EXPECT_EQ(host.after.w[R_ES], free_seg);
    EXPECT_EQ(host.after.w[R_DI], 0x000F);
    EXPECT_EQ(word_at(VORADA_PICTURE_BUF_SEG), free_seg);
    EXPECT_EQ(word_at(VORADA_CEL_BUF_SEG), free_seg + 0x1000);
}

// The Japanese image under the Japanese descriptor reaches the Japanese
// scripts of scenes 1, 4, 5 and 6; the English image's offsets hold nothing
// there.
TEST_F(EnVoradaScenes, JapaneseImageReachesItsOwnScripts) {
    scripts(ja_scripts);
    kt_image_put(image, VORADA_NO_CLOSING_WAIT, {1});
    for (int n : {1, 4, 5, 6}) {
        SCOPED_TRACE(n);
        host.calls.clear();
        kt_host_put_overlay(cpu, image, &vorada_module);
        ASSERT_TRUE(kt_host_run_vorada_scene(cpu, n, free_seg, 0x0000, map_seg));
        expect_script_of(n);
        // (Another mark, so that the two twins differ in their signatures.)
        KtImage english = image;
        kt_image_put_text(english, 0x000E, "kt en vorada img");
        host.calls.clear();
        kt_host_put_overlay(cpu, english, &en_vorada_module);
        ASSERT_TRUE(kt_host_run_vorada_scene(cpu, n, free_seg, 0x0000, map_seg));
        EXPECT_EQ(kt_host_calls_of(22, true).size(), 0u) << "the English offset holds no script";
    }
}

}  // namespace

}  // namespace en_vorada_scenes_test
