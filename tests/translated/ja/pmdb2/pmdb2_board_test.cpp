// The board interrupt of the music driver on the machine with the real
// board: timer rates, the fade, both timers in one interrupt, the chain to a
// previous handler, the end of interrupt for a slave line, the fast-forward
// and stop keys, the far hooks and the interrupts of fast tempos.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "tests/support/kt_pmd.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/pmdb2/pmdb2.h"

namespace pmdb2_board_test {

namespace {

// Native far routines and interrupt handlers in a module of their own: each
// notes what it sees.
struct Seen {
    char what;  // 'S' step hook, 'T' tick hook, 'I' IRQ 0 handler
    uint16_t ret_ip, ret_cs;
    int64_t ns;
    uint8_t in_tempo, in_music;
};
std::vector<Seen> seen;
uint16_t driver_seg;

void note(CpuState* cpu, char what) {
    uint16_t ip = kt_peek16(*cpu, kt_lin(cpu->ss, cpu->sp));
    uint16_t cs = kt_peek16(*cpu, kt_lin(cpu->ss, (uint16_t)(cpu->sp + 2)));
    pc98_update_now(cpu);
    seen.push_back({what, ip, cs, pc98_clock.now_ns, kt_peek8(*cpu, kt_lin(driver_seg, PMD_IN_TEMPO_TICK)),
                    kt_peek8(*cpu, kt_lin(driver_seg, PMD_IN_MUSIC_TICK))});
}
bool raise_irq0_in_step_hook = false;
void step_hook(CpuState* cpu) {
    note(cpu, 'S');
    if (raise_irq0_in_step_hook) pic_raise(0);
    cpu->ax = 0xDEAD;  // the hooks may change AX, BX, CX, DX, SI, DI
    cpu->si = 0xBEEF;
    rt_retf(cpu, 0);
}
void tick_hook(CpuState* cpu) {
    note(cpu, 'T');
    cpu->bx = 0x1234;
    rt_retf(cpu, 0);
}
void irq0_handler(CpuState* cpu) {
    note(cpu, 'I');
    pc98_out8(cpu, 0x00, 0x20);
    rt_iret(cpu);
}
const ModuleEntry native_entries[] = {
    {0, 0x0010, step_hook, 1, 0},
    {0, 0x0020, tick_hook, 1, 0},
    {0, 0x0030, irq0_handler, 1, 0},
    {0, 0, nullptr, 0, 0},
};
const ModuleDescriptor native_module = {"NATIVE", 0, 0, 0, native_entries};

class Pmdb2Board : public KtPmdTest {
  protected:
    uint16_t native_seg = 0;
    void SetUp() override {
        KtPmdTest::SetUp();
        place();
        driver_seg = seg;
        seen.clear();
        raise_irq0_in_step_hook = false;
        native_seg = dos_lower_mem_top(0x10);
        rt_module_add(&native_module, native_seg, 0x10);
        // The test's own code runs in a segment of its own.
        cpu->cs = native_seg;
    }
    void hooks() {
        put_word(PMD_STEP_HOOK, 0x0010);
        put_word(PMD_STEP_HOOK + 2, native_seg);
        put_word(PMD_TICK_HOOK, 0x0020);
        put_word(PMD_TICK_HOOK + 2, native_seg);
    }
    int count(char what) {
        int n = 0;
        for (const Seen& s : seen) n += s.what == what;
        return n;
    }
    void start_empty_song() {
        put_song(KtPmdSong());
        uint16_t cs = cpu->cs;
        cpu->cs = seg;
        cpu->flags = 0x0202;
        EXPECT_TRUE(call(pmd_song_start));
        cpu->cs = cs;
    }
};

TEST_F(Pmdb2Board, OneSecondGivesTheTimerRatesOfTheInstallValues) {
    hooks();
    start_empty_song();
    // From the first step on, one second.
    while (count('S') == 0) run_ns(1000000);
    int64_t t0 = seen.back().ns;
    uint8_t ticks = byte_at(PMD_TICK_COUNT);
    seen.clear();
    pc98_update_now(cpu);
    run_ns(t0 + 1000000000LL - pc98_clock.now_ns);
    // Steps and ticks within the second (the run may pass its end by the
    // last slice of machine time it lets pass).
    int steps = 0, ticks_in = 0;
    for (const Seen& x : seen)
        if (x.ns - t0 <= 1000000000LL) (x.what == 'S' ? steps : ticks_in)++;
    EXPECT_EQ(steps, 61);
    EXPECT_GE(ticks_in, 54);
    EXPECT_LE(ticks_in, 55);
    EXPECT_EQ((uint8_t)(byte_at(PMD_TICK_COUNT) - ticks), count('T'));
    // The periods, within the 1 ms in which the test lets time pass.
    std::vector<int64_t> s, t;
    for (const Seen& x : seen) (x.what == 'S' ? s : t).push_back(x.ns);
    EXPECT_NEAR((double)(s.back() - s.front()) / (double)(s.size() - 1), 16153846.0, 20000.0);
    EXPECT_NEAR((double)(t.back() - t.front()) / (double)(t.size() - 1), 18461538.0, 20000.0);
    // Bars every 96 steps.
    int total = 1 + count('S');
    EXPECT_EQ(byte_at(PMD_BAR), 0);
    EXPECT_EQ(byte_at(PMD_BAR_STEP), total);
    seen.clear();
    while (total + count('S') < 96) run_ns(1000000);
    EXPECT_EQ(byte_at(PMD_BAR), 1);
    EXPECT_EQ(byte_at(PMD_BAR_STEP), 0);
}

TEST_F(Pmdb2Board, FadeOutStopsTheSongAtTheNextStepAfterReachingSilence) {
    start_empty_song();
    put_byte(PMD_FADE_SPEED, 20);  // what the fade-out service stores
    int64_t t0 = pc98_clock.now_ns;
    int steps = 0;
    uint8_t last = 0;
    int64_t silent_at = -1;
    for (int ms = 0; ms < 2100 && silent_at < 0; ms++) {
        run_ns(1000000);
        uint8_t level = byte_at(PMD_FADE_LEVEL);
        if (level != last) {
            steps++;
            if (level != 0xFF) {
                EXPECT_EQ(level, (uint8_t)(last + 20));
            }
            last = level;
        }
        if (level == 0xFF) silent_at = pc98_clock.now_ns - t0;
    }
    EXPECT_EQ(steps, 13);
    EXPECT_GE(silent_at, 1790000000LL);
    EXPECT_LE(silent_at, 1930000000LL);
    EXPECT_EQ(byte_at(PMD_FADE_SPEED), 0);
    EXPECT_EQ(byte_at(PMD_REQUESTS) & 2, 2);
    EXPECT_EQ(byte_at(PMD_PLAYING), 1);
    run_ns(17000000);
    EXPECT_EQ(byte_at(PMD_PLAYING), 0);
    EXPECT_EQ(byte_at(PMD_REQUESTS), 0);
}

TEST_F(Pmdb2Board, FadeStepAsATable) {
    struct Case {
        uint8_t speed, level, stops, want_level, want_speed, want_requests;
    } cases[] = {
        {0x00, 0x40, 1, 0x40, 0x00, 0},  // no fade
        {0x14, 0x00, 1, 0x14, 0x14, 0},
        {0x10, 0xEF, 1, 0xFF, 0x10, 0},  // EFh + 10h = FFh without carry
        {0x10, 0xF8, 1, 0xFF, 0x00, 2},  // passes FFh: silent, the song stops
        {0x10, 0xF8, 0, 0xFF, 0x00, 0},  // ... unless the fade-out does not stop it
        {0xF0, 0x50, 1, 0x40, 0xF0, 0},  // fade-in
        {0xF0, 0x10, 1, 0x00, 0xF0, 0},  // reaches 0 with carry: stays
        {0xF0, 0x08, 1, 0x00, 0x00, 0},  // below 0: full volume, the fade ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << (int)c.speed << " " << (int)c.level);
        put_byte(PMD_FADE_SPEED, c.speed);
        put_byte(PMD_FADE_LEVEL, c.level);
        put_byte(PMD_FADE_STOPS, c.stops);
        put_byte(PMD_REQUESTS, 0);
        cpu->cs = seg;
        ASSERT_TRUE(call(pmd_fade_step));
        EXPECT_EQ(byte_at(PMD_FADE_LEVEL), c.want_level);
        EXPECT_EQ(byte_at(PMD_FADE_SPEED), c.want_speed);
        EXPECT_EQ(byte_at(PMD_REQUESTS), c.want_requests);
    }
}

TEST_F(Pmdb2Board, BothTimersInOneInterruptRunTheStepThenTheTickOnce) {
    hooks();
    start_empty_song();
    // The line masked across both expiries.
    pc98_out8(cpu, 0x0A, (uint8_t)(pc98_in8(cpu, 0x0A) | 0x10));
    run_ns(20000000);
    EXPECT_TRUE(seen.empty());
    pc98_out8(cpu, 0x0A, (uint8_t)(pc98_in8(cpu, 0x0A) & 0xEF));
    kt_opna_record();
    run_ns(1000000);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].what, 'S');
    EXPECT_EQ(seen[1].what, 'T');
    // The hooks run with the in-path flags already back at 0.
    EXPECT_EQ(seen[0].in_tempo, 0);
    EXPECT_EQ(seen[1].in_music, 0);
    EXPECT_EQ(byte_at(PMD_BAR_STEP), 1);
}

TEST_F(Pmdb2Board, HooksAreCalledFarWithTheirReturnOffsetsAndNeverFor0000) {
    hooks();
    start_empty_song();
    run_ns(20000000);
    ASSERT_GE(count('S'), 1);
    ASSERT_GE(count('T'), 1);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.ret_cs, seg);
        EXPECT_EQ(s.ret_ip, s.what == 'S' ? PMD_STEP_HOOK_RETURN : PMD_TICK_HOOK_RETURN);
    }
    // 0000:0000 is not called; a segment alone is enough for a call.
    seen.clear();
    put_word(PMD_STEP_HOOK, 0);
    put_word(PMD_STEP_HOOK + 2, 0);
    put_word(PMD_TICK_HOOK, 0);
    put_word(PMD_TICK_HOOK + 2, 0);
    run_ns(40000000);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Pmdb2Board, AStatusWithoutTimerFlagsOnlyRewritesRegister27) {
    hooks();
    put_byte(PMD_CH3_MODE, 0x01);
    kt_opna_record();
    cpu->flags = 0x0202;
    dos_int(cpu, 0x14);
    EXPECT_EQ(kt_opna_text(kt_opna_writes()), "27=7f");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(cpu->cs, native_seg);
    EXPECT_EQ(cpu->sp, 0xFFF0);
    // Back on the interrupted stack with the line unmasked.
    EXPECT_EQ(pc98_in8(cpu, 0x0A) & 0x10, 0);
}

// The handler's waits and the timer-A path's jump back poll at their offsets.
TEST_F(Pmdb2Board, HandlerPollsAtItsStatedPoints) {
    uint16_t cs = cpu->cs;
    cpu->cs = seg;
    cpu->dx = 0x2600;  // timer B at its longest: only timer A runs out
    ASSERT_TRUE(call(pmd_write_opna));
    cpu->cs = cs;
    put_word(PMD_WRITE_DELAY, 1);
    std::vector<uint16_t> got;
    {
        KtPollRecorder recorder;
        run_ns(19000000);
        for (uint16_t off : kt_poll_offsets())
            if (off >= 0x28DC && off < 0x2AD5 && (got.empty() || got.back() != off)) got.push_back(off);
    }
    // Every interrupt waits for the chip and delays (2928h, 2931h); the one of
    // timer A then jumps back from its path (29C5h).
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(std::vector<uint16_t>(got.end() - 3, got.end()), (std::vector<uint16_t>{0x2928, 0x2931, 0x29C5}));
    for (size_t i = 0; i + 3 < got.size(); i += 2) {
        EXPECT_EQ(got[i], 0x2928);
        EXPECT_EQ(got[i + 1], 0x2931);
    }
}

TEST_F(Pmdb2Board, ChainFlagZeroPassesTheInterruptToThePreviousHandler) {
    // The previous handler: PUSHF; POP WORD CS:[0052h]; INC BYTE CS:[0050h];
    // IRET at 0040h of a segment of its own, interpreted (no translation).
    // It is entered with interrupts off.
    uint16_t stub = dos_lower_mem_top(0x10);
    kt_poke_bytes(*cpu, kt_lin(stub, 0x40),
                  {0x9C, 0x2E, 0x8F, 0x06, 0x52, 0x00, 0x2E, 0xFE, 0x06, 0x50, 0x00, 0xCF});
    kt_poke8(*cpu, kt_lin(stub, 0x50), 0);
    kt_poke16(*cpu, kt_lin(stub, 0x52), 0xFFFF);
    put_word(PMD_OLD_BOARD_VECTOR, 0x0040);
    put_word(PMD_OLD_BOARD_VECTOR + 2, stub);
    for (uint8_t chain : {0x10, 0x00}) {
        put_byte(PMD_CHAIN_FLAG, chain);
        kt_opna_record();
        cpu->flags = 0x0202;
        kt_pmd_stderr([&] { dos_int(cpu, 0x14); });
        EXPECT_EQ(kt_opna_text(kt_opna_writes()), "27=3f");  // the driver's work first
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(stub, 0x50)), chain ? 0 : 1);
        EXPECT_EQ(kt_peek16(*cpu, kt_lin(stub, 0x52)) & RT_IF, chain ? RT_IF : 0);
        EXPECT_EQ(cpu->sp, 0xFFF0);
    }
    // A timer's work runs with interrupts on; the chain still enters the
    // previous handler with them off.
    start_empty_song();
    put_byte(PMD_CHAIN_FLAG, 0x00);
    kt_poke8(*cpu, kt_lin(stub, 0x50), 0);
    kt_poke16(*cpu, kt_lin(stub, 0x52), 0xFFFF);
    pc98_out8(cpu, 0x0A, (uint8_t)(pc98_in8(cpu, 0x0A) | 0x10));
    run_ns(20000000);
    pc98_out8(cpu, 0x0A, (uint8_t)(pc98_in8(cpu, 0x0A) & 0xEF));
    run_ns(1000000);
    EXPECT_GE(kt_peek8(*cpu, kt_lin(stub, 0x50)), 1);
    EXPECT_EQ(kt_peek16(*cpu, kt_lin(stub, 0x52)) & RT_IF, 0);
}

TEST_F(Pmdb2Board, EndOfInterruptOfASlaveLineSparesTheMasterWhileAnotherSlaveLineIsInService) {
    struct Case {
        uint16_t in_service, want;
    } cases[] = {
        {0x1080, 0x0000},  // only the board's line: slave and master ended
        {0x1880, 0x1080},  // IRQ 11 in service too: its bit ends, the master's bit 7 stays
    };
    for (const Case& c : cases) {
        pc98_pic.pic_isr = c.in_service;
        cpu->flags = 0x0202;
        dos_int(cpu, 0x14);
        EXPECT_EQ(pc98_pic.pic_isr, c.want) << std::hex << c.in_service;
    }
    pc98_pic.pic_isr = 0;
    // A master line: one EOI to port 00h.
    put_word(PMD_EOI_PORT, 0x0000);
    pc98_pic.pic_isr = 0x1001;
    dos_int(cpu, 0x14);
    EXPECT_EQ(pc98_pic.pic_isr, 0x1000);
    // Two master lines in service and none of the slave: still one EOI.
    pc98_pic.pic_isr = 0x0003;
    dos_int(cpu, 0x14);
    EXPECT_EQ(pc98_pic.pic_isr, 0x0002);
    pc98_pic.pic_isr = 0;
}

TEST_F(Pmdb2Board, FastForwardTempoOnlyWhileItsKeysAreHeld) {
    // jump: the JMP to the write routine that the reload leaves by (2AC7h
    // the fast value's, 2AD2h the normal one's), at the count it reaches it:
    // each failed key test falls into a near JMP to the normal value.
    struct Case {
        uint8_t keys, checks, want;
        uint16_t jump;
        uint64_t count;
    } cases[] = {
        {0x18, 1, 0xFA, 0x2AC7, 18},  // the keys of mask 10h and code 73h
        {0x10, 1, 0x90, 0x2AD2, 19},  // code 73h up: TEST AL,8 falls into its JMP
        {0x08, 1, 0x90, 0x2AD2, 17},  // the mask's key up: the compare's JZ falls into its JMP
        {0x1C, 1, 0xFA, 0x2AC7, 18},
        {0x18, 0, 0x90, 0x2AD2, 6},   // no keyboard checks
    };
    cpu->cs = seg;
    put_byte(PMD_TIMER_B, 0x90);
    for (const Case& c : cases) {
        kt_poke8(*cpu, 0x0538, c.keys);
        put_byte(PMD_KEY_CHECKS, c.checks);
        kt_opna_record();
        {
            KtPollRecorder rec;
            const uint64_t before = cpu->cycles;
            ASSERT_TRUE(call(pmd_reload_timer_b));
            ASSERT_FALSE(kt_polls().empty());
            EXPECT_EQ((uint16_t)kt_polls()[0].key, c.jump) << std::hex << (int)c.keys;
            EXPECT_EQ(kt_polls()[0].cycles - before, c.count) << std::hex << (int)c.keys;
        }
        char want[8];
        snprintf(want, sizeof want, "26=%02x", c.want);
        EXPECT_EQ(kt_opna_text(kt_opna_writes()), want) << std::hex << (int)c.keys;
        EXPECT_EQ(byte_at(PMD_TIMER_B_WRITTEN), c.want);
        EXPECT_EQ(cpu->dx, 0x2600 | c.want);
    }
    kt_poke8(*cpu, 0x0538, 0);
}

TEST_F(Pmdb2Board, StopKeysRequestTheStop) {
    struct Case {
        uint8_t keys538, keys52a, checks, playing, want;
    } cases[] = {
        {0x10, 0x01, 1, 1, 2}, {0x30, 0x03, 1, 1, 2}, {0x00, 0x01, 1, 1, 0},
        {0x10, 0x00, 1, 1, 0}, {0x10, 0x01, 0, 1, 0}, {0x10, 0x01, 1, 0, 0},
    };
    cpu->cs = seg;
    for (const Case& c : cases) {
        kt_poke8(*cpu, 0x0538, c.keys538);
        kt_poke8(*cpu, 0x052A, c.keys52a);
        put_byte(PMD_KEY_CHECKS, c.checks);
        put_byte(PMD_PLAYING, c.playing);
        put_byte(PMD_REQUESTS, 0);
        cpu->es = 0x4321;
        ASSERT_TRUE(call(pmd_music_tick));
        EXPECT_EQ(byte_at(PMD_REQUESTS), c.want) << std::hex << (int)c.keys538 << " " << (int)c.keys52a;
        EXPECT_EQ(cpu->es, 0x4321);
    }
    kt_poke8(*cpu, 0x0538, 0);
    kt_poke8(*cpu, 0x052A, 0);
}

// With timer B at F0h or above the handler keeps interrupts off from the
// unmasking to its IRET: an IRQ 0 that comes up during the step is taken
// after the IRET; with a slower tempo at the handler's POPF, inside it.
TEST_F(Pmdb2Board, FastTempoDefersAPendingTimerInterruptToAfterTheIret) {
    kt_poke16(*cpu, 0x20, 0x0030);
    kt_poke16(*cpu, 0x22, native_seg);
    pc98_out8(cpu, 0x02, (uint8_t)(pc98_in8(cpu, 0x02) & 0xFE));
    put_word(PMD_STEP_HOOK, 0x0010);
    put_word(PMD_STEP_HOOK + 2, native_seg);
    raise_irq0_in_step_hook = true;
    for (uint8_t tempo : {0xC8, 0xF0}) {
        SCOPED_TRACE((int)tempo);
        start_empty_song();
        put_byte(PMD_TIMER_B, tempo);
        seen.clear();
        run_ns(40000000);
        // The first step, then the IRQ 0 handler: interrupted inside the
        // driver (its CS on the stack) or after the board's IRET (the test's).
        ASSERT_GE(seen.size(), 2u);
        size_t i = 0;
        while (i < seen.size() && seen[i].what != 'S') i++;
        ASSERT_LT(i + 1, seen.size());
        EXPECT_EQ(seen[i + 1].what, 'I');
        if (byte_at(PMD_TIMER_B_WRITTEN) >= 0xF0)
            EXPECT_EQ(seen[i + 1].ret_cs, native_seg);
        else
            EXPECT_EQ(seen[i + 1].ret_cs, seg);
    }
}

}  // namespace

}  // namespace pmdb2_board_test
