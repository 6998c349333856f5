// The opening's timing base: start-up vectors, the retrace interrupt through
// the real scheduler and interrupt controller, the hook, the skip test and
// the waits on the display status.
#include <gtest/gtest.h>

#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/pic.h"
#include "tests/support/kt_op.h"
#include "translated/ja/op/op.h"

namespace op_timing_test {

namespace {

struct HookCall {
    uint16_t ax, dx, bx, ds, es;
};
std::vector<HookCall> hook_calls;

void test_hook(CpuState* cpu) {
    hook_calls.push_back(HookCall{cpu->ax, cpu->dx, cpu->bx, cpu->ds, cpu->es});
    rt_retf(cpu, 0);
}

enum : uint16_t { TEST_HOOK = KT_OP_TEST_SCENES + 0x70 };

struct OpTimingTest : KtOpTest {
    void SetUp() override {
        KtOpTest::SetUp();
        hook_calls.clear();
        set_test_scene(7, test_hook);
        place();
    }

    uint32_t vector(uint8_t n) { return kt_peek16(*cpu, 4u * n) | (uint32_t)kt_peek16(*cpu, 4u * n + 2) << 16; }
    uint32_t here(uint16_t off) { return off | (uint32_t)seg << 16; }
};

TEST_F(OpTimingTest, StartUpPutsStubsOnCtrlCPrintScreenAndInt06) {
    uint32_t v23 = vector(0x23), v05 = vector(0x05), v06 = vector(0x06);
    put_byte(KT_OP_BREAK, 0x77);
    ASSERT_TRUE(call(op_0299));
    EXPECT_EQ(vector(0x23), here(0x0369));
    EXPECT_EQ(vector(0x05), here(0x0367));
    EXPECT_EQ(vector(0x06), here(0x0368));
    EXPECT_EQ(word_at(0x3A0A) | word_at(0x3A0C) << 16, v23);
    EXPECT_EQ(word_at(0x3A06) | word_at(0x3A08) << 16, v05);
    EXPECT_EQ(word_at(0x3A02) | word_at(0x3A04) << 16, v06);
    EXPECT_EQ(byte_at(KT_OP_BREAK), 0x00);  // the DOS check state found
    EXPECT_EQ(cpu->es, seg);

    // The stubs return at once.
    uint16_t flags = cpu->flags;
    dos_int(cpu, 0x23);
    dos_int(cpu, 0x05);
    dos_int(cpu, 0x06);
    EXPECT_EQ(cpu->flags, flags);
}

TEST_F(OpTimingTest, TheRetraceHandlerCountsAndRunsTheHook) {
    uint8_t mask = pc98_pic.master_mask;
    uint32_t old = vector(0x0A);
    put_word(0x3A16, 0x5555);
    ASSERT_TRUE(call(op_02fb));
    EXPECT_EQ(vector(0x0A), here(0x036B));
    EXPECT_EQ(word_at(0x3A1C) | word_at(0x3A1E) << 16, old);
    EXPECT_EQ(byte_at(KT_OP_MASK), mask);
    EXPECT_EQ(pc98_pic.master_mask, mask & 0xFB);
    EXPECT_EQ(word_at(0x3A16), 0);
    EXPECT_EQ(word_at(0x3A12), 0x03A4);
    EXPECT_EQ(word_at(0x3A14), seg);
    EXPECT_TRUE(cpu->flags & RT_IF);

    // The no-op hook first, then the test's.
    run_frames(3);
    EXPECT_EQ(word_at(0x3A16), 3);
    EXPECT_EQ(word_at(0x3A1A), 3);
    put_word(0x3A12, TEST_HOOK);
    cpu->ax = 0x1111;
    run_frames(5);
    EXPECT_EQ(word_at(0x3A16), 8);
    EXPECT_EQ(word_at(0x3A18), 0);
    EXPECT_EQ(word_at(0x3A1A), 8);
    ASSERT_EQ(hook_calls.size(), 5u);
    for (size_t i = 0; i < hook_calls.size(); i++) {
        EXPECT_EQ(hook_calls[i].ax, 4 + i);
        EXPECT_EQ(hook_calls[i].dx, 0);
        EXPECT_EQ(hook_calls[i].bx, 0);
        EXPECT_EQ(hook_calls[i].ds, seg);
        EXPECT_EQ(hook_calls[i].es, 0);
    }
    EXPECT_EQ(cpu->ax, 0x1111);  // the interrupted code keeps its registers

    // The counter carries into its high word; the tick counter wraps.
    put_word(0x3A16, 0xFFFF);
    put_word(0x3A1A, 0xFFFF);
    run_frames(1);
    EXPECT_EQ(word_at(0x3A16), 0);
    EXPECT_EQ(word_at(0x3A18), 1);
    EXPECT_EQ(word_at(0x3A1A), 0);
    EXPECT_EQ(hook_calls.back().dx, 1);
    EXPECT_EQ(hook_calls.back().ax, 0);
}

TEST_F(OpTimingTest, WhileThePauseKeyBitIsSetNothingCountsButTheInterruptStaysArmed) {
    ASSERT_TRUE(call(op_02fb));
    put_word(0x3A12, TEST_HOOK);
    run_frames(2);
    kt_poke8(*cpu, 0x0538, 0x04);
    uint32_t irqs = pc98_pic.irq_counts[2];
    run_frames(4);
    EXPECT_EQ(pc98_pic.irq_counts[2], irqs + 4);
    EXPECT_EQ(word_at(0x3A16), 2);
    EXPECT_EQ(word_at(0x3A1A), 2);
    EXPECT_EQ(hook_calls.size(), 2u);
    kt_poke8(*cpu, 0x0538, 0xFB);  // the other keys of that byte do not pause
    run_frames(3);
    EXPECT_EQ(word_at(0x3A16), 5);
    EXPECT_EQ(hook_calls.size(), 5u);
}

TEST_F(OpTimingTest, UnhookRestoresTheMaskAndTheVectorStillPointingHere) {
    uint32_t old = vector(0x0A);
    uint8_t mask = pc98_pic.master_mask;
    ASSERT_TRUE(call(op_02fb));
    pc98_out8(cpu, 0x02, 0x12);  // changed meanwhile
    cpu->ax = cpu->bx = cpu->dx = 0xA5A5;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(op_0344));
    EXPECT_EQ(pc98_pic.master_mask, mask);
    EXPECT_EQ(vector(0x0A), old);
    // The vector's segment compared with CS through AX and BX, the old
    // vector loaded into DS:DX; the flags and the other registers kept.
    KtRegs after = kt_regs(*cpu);
    for (int i = 13; i < RT_REG_WORDS; i++) after.w[i] = before.w[i];  // the call's own words
    EXPECT_EQ(kt_changed(before, after), "ax bx dx");
    EXPECT_EQ(cpu->ax, 0x250A);
    EXPECT_EQ(cpu->bx, seg);
    EXPECT_EQ(cpu->dx, (uint16_t)old);

    // A resident program hooked INT 0Ah since: its vector stays.
    ASSERT_TRUE(call(op_02fb));
    kt_poke16(*cpu, 4 * 0x0A, 0x0040);
    kt_poke16(*cpu, 4 * 0x0A + 2, 0x1234);
    pc98_out8(cpu, 0x02, 0x12);
    ASSERT_TRUE(call(op_0344));
    EXPECT_EQ(pc98_pic.master_mask, mask);
    EXPECT_EQ(vector(0x0A), 0x12340040u);
}

TEST_F(OpTimingTest, TheSkipTestOnKeysAndJoystickButtons) {
    struct Case {
        uint8_t joystick;
        bool key;
        bool skip;
    } cases[] = {
        {0xFF, false, false}, {0xFF, true, true},  {0xEF, false, true}, {0xDF, false, true},
        {0xCF, false, true},  {0x30, false, false}, {0xEF, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.joystick) + (c.key ? " with a key" : ""));
        host_keyboard = KeyboardState{};
        if (c.key) host_key_change(0x1C, 1);
        kt_sound.joystick = {c.joystick};
        kt_sound.joystick_index = 0;
        kt_int_calls.clear();
        cpu->ax = 0xABCD;
        cpu->bx = 0x1234;
        cpu->flags ^= RT_CF;
        ASSERT_TRUE(call(op_0277));
        EXPECT_EQ((cpu->flags & RT_CF) != 0, c.skip);
        EXPECT_EQ(cpu->ax, 0xABCD);
        EXPECT_EQ(cpu->bx, 0x1234);
        EXPECT_EQ(kt_int_trace(kt_int_calls), "60:16");
        uint8_t code;
        // A key is taken out only when the joystick did not answer first.
        EXPECT_EQ(host_key_fifo_pop(&code, 0), c.key && (c.joystick & 0x30) != 0x30);
    }
}

TEST_F(OpTimingTest, TheSkipTestAsksTheJoystickEvenWithoutABoard) {
    kt_sound.status = 0xFF;
    put_byte(0x39F0, 0xFF);
    kt_sound.joystick = {0xDF};
    ASSERT_TRUE(call(op_0277));
    EXPECT_TRUE(cpu->flags & RT_CF);
}

// Position in the frame in nanoseconds, and the frame index.
int64_t frame_pos() { return pc98_clock.now_ns % pc98_clock.frame_period_ns; }
int64_t frame_no() { return pc98_clock.now_ns / pc98_clock.frame_period_ns; }

TEST_F(OpTimingTest, TheRetraceWaitEndsAtTheStartOfTheNextRetrace) {
    const int64_t period = pc98_clock.frame_period_ns;
    for (double at : {0.01, 0.5, 0.99}) {
        SCOPED_TRACE(at);
        // Move to that point of a frame.
        cpu->cycles += (uint64_t)((double)period * at / pc98_clock.ns_per_cycle);
        pc98_run_scheduler(cpu);
        int64_t frame = frame_no();
        cpu->ax = 0x7777;
        uint16_t flags = cpu->flags;
        ASSERT_TRUE(call(op_0f53));
        EXPECT_EQ(frame_no(), frame + 1);
        EXPECT_LT(frame_pos(), period / 100);
        EXPECT_EQ(cpu->ax, 0x7777);
        EXPECT_EQ(cpu->flags, flags);
    }
}

TEST_F(OpTimingTest, FourBlankingStartsOutsideTheRetrace) {
    const int64_t period = pc98_clock.frame_period_ns, line = period / 440;
    // Mid-frame: four line starts, the phase unchanged.
    cpu->cycles += (uint64_t)((double)period * 0.5 / pc98_clock.ns_per_cycle);
    pc98_run_scheduler(cpu);
    int64_t start = pc98_clock.now_ns;
    cpu->dx = 2;
    ASSERT_TRUE(call(op_2b10));
    EXPECT_EQ(cpu->cx, 0);
    EXPECT_EQ(cpu->dx, 2);
    EXPECT_GT(pc98_clock.now_ns - start, 3 * line);
    EXPECT_LT(pc98_clock.now_ns - start, 5 * line);

    // Just before a retrace: it is met, the phase advances (3 -> 0) and adds 0.
    cpu->cycles += (uint64_t)((double)(period - frame_pos() - line) / pc98_clock.ns_per_cycle);
    pc98_run_scheduler(cpu);
    int64_t frame = frame_no();
    cpu->dx = 3;
    ASSERT_TRUE(call(op_2b10));
    EXPECT_EQ(cpu->dx, 0);
    EXPECT_EQ(frame_no(), frame + 1);
    EXPECT_GT(frame_pos(), period * 6 / 100);

    // Phase 1 met by a retrace becomes 2: two more blanking starts.
    cpu->cycles += (uint64_t)((double)(period - frame_pos() - line / 2) / pc98_clock.ns_per_cycle);
    pc98_run_scheduler(cpu);
    cpu->dx = 1;
    ASSERT_TRUE(call(op_2b10));
    EXPECT_EQ(cpu->dx, 2);
    int64_t lines_after = (frame_pos() - period * 6 / 100) / line;
    EXPECT_GE(lines_after, 4);
    EXPECT_LE(lines_after, 6);
}

}  // namespace

}  // namespace op_timing_test
