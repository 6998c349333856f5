// The opening's vertical scroll: the two display areas in the display
// controller's parameter RAM, and the two background scroll hooks.
#include <gtest/gtest.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_op.h"
#include "translated/ja/op/op.h"

namespace op_scroll_test {

namespace {

struct OpScrollTest : KtOpTest {
    void SetUp() override {
        KtOpTest::SetUp();
        place();
        // The bits of this byte are merged into the parameter bytes that hold the line counts, so
        // it is zeroed to leave the counts plain.
        put_byte(0x39DA, 0);
        // Puts the scroll back to its origin: start 0, all 400 lines in the first area and none in
        // the second.
        EXPECT_TRUE(call(op_0e22));
    }

    bool scroll(int lines) {
        // A negative move travels as a 16-bit two's complement number: -50 becomes FFCEh.
        cpu->ax = (uint16_t)lines;
        return call(op_0e4a);
    }
};

TEST_F(OpScrollTest, TheTwoAreasFollowTheScroll) {
    // The position is the sum of the moves modulo 400. The first area starts at position x 40 and
    // has 400 - position lines, the second has the rest. For -50 and -1 the position is 349, which
    // gives start 13960 and 51 and 349 lines.
    struct Case {
        std::vector<int> moves;
        uint16_t start1, lines1, lines2;  // state words 39CEh, 39D1h, 39D6h
    } cases[] = {
        {{}, 0, 400, 0},
        {{-1}, 399 * 40, 1, 399},
        {{1}, 40, 399, 1},
        {{400}, 0, 400, 0},
        {{-400}, 0, 400, 0},
        {{-50}, 350 * 40, 50, 350},
        {{-50, -1}, 349 * 40, 51, 349},
        {{-50, 50}, 0, 400, 0},
        {{399, 1}, 0, 400, 0},
        {{-1, 2}, 40, 399, 1},
        {{200, 200, 200}, 200 * 40, 200, 200},
    };
    for (const Case& c : cases) {
        std::string name;
        for (int m : c.moves) name += std::to_string(m) + " ";
        SCOPED_TRACE(name);
        // Moves add up from call to call, so each case has to begin at the origin.
        ASSERT_TRUE(call(op_0e22));
        for (int m : c.moves) ASSERT_TRUE(scroll(m));
        EXPECT_EQ(word_at(0x39CE), c.start1);
        EXPECT_EQ(word_at(0x39D1), c.lines1);
        EXPECT_EQ(word_at(0x39D6), c.lines2);
        // The second area starts at 0 whatever the scroll: it shows the lines that wrapped round
        // to the top.
        EXPECT_EQ(word_at(0x39D3), 0);
        EXPECT_EQ(video_sad1(), c.start1);
        EXPECT_EQ(video_len1(), c.lines1);
        EXPECT_EQ(video_sad2(), 0u);
        EXPECT_EQ(video_len2(), c.lines2);
    }
}

TEST_F(OpScrollTest, TheParameterBytes) {
    ASSERT_TRUE(scroll(-50));  // start 36B0h, 50 and 350 lines
    // Low bytes come first and the line counts are shifted left by four: 350 x 40 = 36B0h gives B0
    // 36, 50 lines give 0320h, and 350 lines give 15E0h.
    const uint8_t expected[8] = {0xB0, 0x36, 0x20, 0x03, 0x00, 0x00, 0xE0, 0x15};
    for (int i = 0; i < 8; i++) EXPECT_EQ(video_gdc.gdc_pram[i], expected[i]) << i;

    put_byte(0x39DA, 0x40);
    uint16_t flags = cpu->flags;
    // A move by 0 keeps the position but writes the parameters again, which brings in the new
    // bits: 03h becomes 43h and 15h becomes 55h.
    cpu->ax = 0;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(op_0e4a));
    EXPECT_EQ(video_gdc.gdc_pram[3], 0x43);
    EXPECT_EQ(video_gdc.gdc_pram[7], 0x55);
    EXPECT_EQ(video_gdc.gdc_pram[2], 0x20);
    EXPECT_EQ(video_gdc.gdc_pram[6], 0xE0);
    KtRegs after = kt_regs(*cpu);
    for (int i = 0; i < 12; i++) EXPECT_EQ(after.w[i], before.w[i]) << i;
    EXPECT_EQ(cpu->flags, flags);

    ASSERT_TRUE(call(op_0ebc));
    // Unlike op_0e4a, this routine leaves values of its own in these registers.
    EXPECT_EQ(cpu->bx, 7);
    EXPECT_EQ(cpu->cx, 4);
    EXPECT_EQ(cpu->si, 0x39D8);
}

TEST_F(OpScrollTest, TheBackgroundScrollMakesItsStepsAndStops) {
    ASSERT_TRUE(call(op_02fb));
    struct Case {
        uint16_t steps;
        uint8_t rate;
        int16_t lines;
    } cases[] = {{1, 5, -1}, {3, 2, 2}, {4, 1, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        ASSERT_TRUE(call(op_0e22));
        // The word at 3A12h selects the background hook by its offset in the program: 0F24h here,
        // 190Fh for the scroll with a palette cycle.
        put_word(0x3A12, 0x0F24);
        // The countdown to the next step. At 1 the first step falls on the first retrace; after
        // that the rate at 39E4h sets the distance.
        put_byte(0x39E3, 1);
        put_byte(0x39E4, c.rate);
        put_word(0x39E6, c.steps);
        put_word(0x39E8, (uint16_t)c.lines);
        // Switches the scroll on once its fields are filled in; the hook sets it back to 0 after
        // the last step.
        put_byte(0x39E5, 1);
        // Steps at the first counted retrace, then every `rate`.
        auto len1_after = [&](int k) {
            // The remainder of a negative number is negative in C++, hence the second one: for k =
            // 1 and -1 line, -1 + 400 gives 399, and 1 line is left in the first area.
            uint32_t moved = (uint32_t)(((k * c.lines) % 400 + 400) % 400);
            return 400u - moved;
        };
        for (int k = 1; k <= c.steps; k++) {
            int wait = k == 1 ? 1 : c.rate;
            if (wait > 1) {
                // Stops one retrace short of the step, to show that nothing moves early.
                run_frames(wait - 1);
                EXPECT_EQ(video_len1(), len1_after(k - 1)) << k;
            }
            run_frames(1);
            EXPECT_EQ(word_at(0x39E6), c.steps - k);
            EXPECT_EQ(video_len1(), len1_after(k)) << k;
        }
        EXPECT_EQ(byte_at(0x39E5), 0);
        uint32_t len = video_len1();
        run_frames(10);
        EXPECT_EQ(video_len1(), len);
    }
}

// Palettes of one value each.
KtBytes flat(uint8_t v) { return KtBytes(48, v); }

TEST_F(OpScrollTest, TheScrollWithAPaletteCycle) {
    ASSERT_TRUE(call(op_02fb));
    kt_poke_bytes(*cpu, kt_lin(seg, 0x3ABC), flat(0));
    kt_poke_bytes(*cpu, kt_lin(seg, 0x3A2C), flat(15));  // phase 0
    kt_poke_bytes(*cpu, kt_lin(seg, 0x3AEC), flat(15));  // phase 1
    kt_poke_bytes(*cpu, kt_lin(seg, 0x3A5C), flat(3));   // phase 2
    // Phases of 2, 3, 4 and 5 retraces, then again.
    kt_poke_bytes(*cpu, kt_lin(seg, 0x19B2), {2, 3, 4, 5, 0xFF});
    put_word(0x39EC, 0x19B2);
    // With a countdown of 1 the first retrace already leaves phase 0 for phase 1 and reads the
    // first length from the script.
    put_byte(0x39EA, 1);
    put_byte(0x39EB, 0);
    put_byte(0x39E3, 1);
    // Two steps 100 retraces apart fall on retraces 1 and 101, so the scroll stays active through
    // several phases.
    put_byte(0x39E4, 100);
    put_word(0x39E6, 2);
    put_word(0x39E8, 1);
    put_byte(0x39E5, 1);
    put_word(0x3A12, 0x190F);

    auto work = [&] { return kt_peek8(*cpu, kt_lin(seg, 0x3ABC)); };
    auto shown_green0 = [&] { return video_palette.palette_rgb[0][1]; };
    // Retrace 1: the first length (2), phase 1: eight steps towards 15.
    run_frames(1);
    EXPECT_EQ(byte_at(0x39EB), 1);
    EXPECT_EQ(byte_at(0x39EA), 2);
    EXPECT_EQ(work(), 8);
    EXPECT_EQ(shown_green0(), 8);
    EXPECT_EQ(video_len1(), 399u);  // the first scroll step came with it
    run_frames(1);
    // The second step of eight stops at the target of 15 and does not run past it to 16.
    EXPECT_EQ(work(), 15);
    // Retrace 3: phase 2 for 3 retraces, one step a retrace towards 3.
    run_frames(1);
    EXPECT_EQ(byte_at(0x39EB), 2);
    EXPECT_EQ(work(), 14);
    run_frames(2);
    EXPECT_EQ(work(), 12);
    // Retrace 6: phase 3 holds for 4 retraces.
    run_frames(1);
    EXPECT_EQ(byte_at(0x39EB), 3);
    run_frames(3);
    EXPECT_EQ(work(), 12);
    // Retrace 10: phase 0 for 5, two steps a retrace; then the script starts again.
    run_frames(1);
    EXPECT_EQ(byte_at(0x39EB), 0);
    EXPECT_EQ(work(), 14);
    run_frames(4);
    EXPECT_EQ(work(), 15);
    run_frames(1);
    EXPECT_EQ(byte_at(0x39EB), 1);
    EXPECT_EQ(byte_at(0x39EA), 2);
    // The FFh sent the script back to its start: the length at 19B2h has just been read again, and
    // the pointer stands on the next one.
    EXPECT_EQ(word_at(0x39EC), 0x19B3);

    // The cycle stops with the scroll.
    run_frames(101 - 15);
    EXPECT_EQ(byte_at(0x39E5), 0);
    EXPECT_EQ(video_len1(), 398u);
    uint8_t phase = byte_at(0x39EB);
    // Longer than a round of 2 + 3 + 4 + 5 = 14 retraces, and not a multiple of it, so a cycle
    // still running would show another phase.
    run_frames(20);
    EXPECT_EQ(byte_at(0x39EB), phase);
}

}  // namespace

}  // namespace op_scroll_test
