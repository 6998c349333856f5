// The overlay's vsync handler through the real scheduler and interrupt
// controller, with a handler of the test already on INT 0Ah that counts and
// ends the interrupt: the vector and mask set and put back, the count only
// while hooked, the previous handler every frame, the far hook's return.
#include <gtest/gtest.h>

#include "runtime/pc98/pic.h"
#include "tests/support/kt_sound.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/vorada/vorada.h"

namespace vorada_vsync_test {

namespace {

int previous_runs;
void previous_handler(CpuState* c) {
    previous_runs++;
    pc98_out8(c, 0x00, 0x20);  // end of interrupt
}

// A far hook of the test at an offset of the overlay's segment: notes the
// return address the handler's far call pushed.
std::vector<uint32_t> hook_returns;
void test_hook(CpuState* c) {
    hook_returns.push_back(kt_peek16(*c, kt_lin(c->ss, c->sp)) |
                           (uint32_t)kt_peek16(*c, kt_lin(c->ss, (uint16_t)(c->sp + 2))) << 16);
    rt_retf(c, 0);
}

struct VoradaVsync : KtVoradaTest {
    uint32_t old_vector = 0;
    uint8_t old_mask = 0;
    void SetUp() override {
        KtVoradaTest::SetUp();
        kt_int_reset();
        place();
        previous_runs = 0;
        hook_returns.clear();
        kt_int_hook(cpu, 0x0A, previous_handler);
        pc98_out8(cpu, 0x02, 0xBD);  // IRQ 2 masked, as the main program leaves it
        old_vector = vector(0x0A);
        old_mask = pc98_pic.master_mask;
        cpu->flags |= RT_IF;
    }
    void TearDown() override { kt_int_reset(); }
    uint32_t vector(uint8_t n) { return kt_peek16(*cpu, 4u * n) | (uint32_t)kt_peek16(*cpu, 4u * n + 2) << 16; }
    void run_frames(int frames) {
        uint64_t step = (uint64_t)((double)pc98_clock.frame_period_ns / pc98_clock.ns_per_cycle);
        for (int i = 0; i < frames; i++) {
            cpu->cycles += step;
            pc98_run_scheduler(cpu);
        }
    }
};

TEST_F(VoradaVsync, HookCountsEveryRetraceAndChainsToThePreviousHandler) {
    put_word(VORADA_VSYNC_COUNT, 0x5555);
    cpu->ax = 0x1234;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(vorada_30da));
    EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
    EXPECT_EQ(vector(0x0A), 0x3148u | (uint32_t)seg << 16);
    EXPECT_EQ(word_at(0x311E) | (uint32_t)word_at(0x3120) << 16, old_vector);
    EXPECT_EQ(byte_at(0x311D), old_mask);
    EXPECT_EQ(pc98_pic.master_mask, old_mask & 0xFB);
    EXPECT_EQ(byte_at(0x311C), 1);
    EXPECT_EQ(word_at(VORADA_VSYNC_COUNT), 0);
    EXPECT_EQ(word_at(0x315C), 0x3160);
    EXPECT_EQ(word_at(0x315E), seg);
    EXPECT_TRUE(cpu->flags & RT_IF);

    run_frames(4);
    EXPECT_EQ(word_at(VORADA_VSYNC_COUNT), 4);
    EXPECT_EQ(previous_runs, 4);
    EXPECT_EQ(cpu->ax, 0x1234);  // the interrupted code keeps its registers

    // A hook of the test: its far call returns at CS:3152h.
    uint16_t hseg = dos_lower_mem_top(0x10);
    KtBytes head(32);
    for (int i = 0; i < 32; i++) head[(size_t)i] = (uint8_t)(0xC0 + i);
    kt_poke_bytes(*cpu, kt_lin(hseg, 0), head);
    kt_program_add(kt_twin("HOOK.BIN", 0, head.data(), 0, 0, test_hook));
    kt_program_modules();
    put_word(0x315C, 0x0000);
    put_word(0x315E, hseg);
    run_frames(3);
    EXPECT_EQ(word_at(VORADA_VSYNC_COUNT), 7);
    EXPECT_EQ(previous_runs, 7);
    ASSERT_EQ(hook_returns.size(), 3u);
    for (uint32_t r : hook_returns) EXPECT_EQ(r, 0x3152u | (uint32_t)seg << 16);

    // Unhooked: vector and mask back, the count stands, the previous handler
    // no longer runs (its IRQ masked again); a second unhook changes nothing.
    put_word(0x315C, 0x3160);
    put_word(0x315E, seg);
    before = kt_regs(*cpu);
    ASSERT_TRUE(call(vorada_3122));
    EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
    EXPECT_EQ(vector(0x0A), old_vector);
    EXPECT_EQ(pc98_pic.master_mask, old_mask);
    EXPECT_EQ(byte_at(0x311C), 0);
    run_frames(3);
    EXPECT_EQ(word_at(VORADA_VSYNC_COUNT), 7);
    EXPECT_EQ(previous_runs, 7);
    pc98_out8(cpu, 0x02, 0x12);
    kt_poke16(*cpu, 4 * 0x0A, 0x0040);
    ASSERT_TRUE(call(vorada_3122));
    EXPECT_EQ(pc98_pic.master_mask, 0x12);
    EXPECT_EQ(kt_peek16(*cpu, 4 * 0x0A), 0x0040);
}

TEST_F(VoradaVsync, ASceneThatNeverHooksLeavesTheVector) {
    ASSERT_TRUE(call(vorada_3122));
    EXPECT_EQ(vector(0x0A), old_vector);
    EXPECT_EQ(pc98_pic.master_mask, old_mask);
    pc98_out8(cpu, 0x64, 0);
    run_frames(3);
    EXPECT_EQ(word_at(VORADA_VSYNC_COUNT), 0);
    EXPECT_EQ(previous_runs, 0);
}

}  // namespace

}  // namespace vorada_vsync_test
