// Memory rule, polling point and idle-loop skip, calls and returns.
#include <gtest/gtest.h>
#include <string.h>

#include "runtime/core/log.h"
#include "tests/support/fakes/fakes.h"
#include "tests/support/kt.h"

namespace {

struct Contract : ::testing::Test {
    KtMachine m;
    CpuState& cpu = m.cpu;
    void SetUp() override {
        m.reset();
        kt_fakes.clear();
    }
};

// ---------------------------------------------------------------------------
// Memory rule

TEST_F(Contract, WordAccessWrapsInsideTheSegment) {
    rt_write16(&cpu, 0x0000, 0xFFFF, 0xA55A);
    EXPECT_EQ(kt_peek8(cpu, 0xFFFF), 0x5A);
    EXPECT_EQ(kt_peek8(cpu, 0x0000), 0xA5);
    EXPECT_EQ(kt_peek8(cpu, 0x10000), 0x00);
    EXPECT_EQ(rt_read16(&cpu, 0x0000, 0xFFFF), 0xA55A);
}

TEST_F(Contract, LinearAddressWrapsAtOneMegabyte) {
    rt_write8(&cpu, 0xFFFF, 0x0010, 0x77);  // FFFF0h + 10h = 100000h -> 00000h
    EXPECT_EQ(kt_peek8(cpu, 0x00000), 0x77);
    EXPECT_EQ(rt_read8(&cpu, 0xFFFF, 0x0010), 0x77);
}

TEST_F(Contract, WindowBoundsRouteToTheMachine) {
    struct Case {
        uint32_t linear;
        bool window;
    } cases[] = {
        {0xA0000, false},  // text VRAM is plain memory
        {0xA3FFF, false}, {0xA7FFF, false}, {0xA8000, true},
        {0xBFFFF, true},  {0xE0000, true},  {0xE7FFF, true},
        {0xE8000, false},
    };
    for (const Case& c : cases) {
        kt_fakes.clear();
        uint16_t seg = (uint16_t)(c.linear >> 4), off = (uint16_t)(c.linear & 15);
        rt_write8(&cpu, seg, off, 0x42);
        rt_read8(&cpu, seg, off);
        EXPECT_EQ(kt_fakes.count(KT_VRAM_WRITE8), c.window ? 1u : 0u) << std::hex << c.linear;
        EXPECT_EQ(kt_fakes.count(KT_VRAM_READ8), c.window ? 1u : 0u) << std::hex << c.linear;
        EXPECT_EQ(kt_peek8(cpu, c.linear), c.window ? 0 : 0x42) << std::hex << c.linear;
    }
}

TEST_F(Contract, SplitWordReadsOneHalfFromMemoryAndOneThroughTheWindow) {
    kt_poke8(cpu, 0xA7FFF, 0x34);
    kt_fakes.vram[0xA8000] = 0x12;
    EXPECT_EQ(rt_read16(&cpu, 0xA7FF, 0x000F), 0x1234);
    ASSERT_EQ(kt_fakes.events.size(), 1u);
    EXPECT_EQ(kt_fakes.events[0], (KtEvent{KT_VRAM_READ8, 0xA8000, 0x12, 0}));
}

TEST_F(Contract, WindowWordsAreOneCallAtEvenOffsetsAndTwoBytesAtOdd) {
    rt_write16(&cpu, 0xA800, 0x0010, 0xBEEF);
    ASSERT_EQ(kt_fakes.events.size(), 1u);
    EXPECT_EQ(kt_fakes.events[0], (KtEvent{KT_VRAM_WRITE16, 0xA8010, 0xBEEF, 0}));

    kt_fakes.events.clear();
    rt_write16(&cpu, 0xA800, 0x0011, 0xCAFE);
    ASSERT_EQ(kt_fakes.events.size(), 2u);
    EXPECT_EQ(kt_fakes.events[0], (KtEvent{KT_VRAM_WRITE8, 0xA8011, 0xFE, 0}));  // low byte first
    EXPECT_EQ(kt_fakes.events[1], (KtEvent{KT_VRAM_WRITE8, 0xA8012, 0xCA, 0}));

    kt_fakes.events.clear();
    EXPECT_EQ(rt_read16(&cpu, 0xA800, 0x0011), 0xCAFE);
    EXPECT_EQ(kt_fakes.count(KT_VRAM_READ8), 2u);
    EXPECT_EQ(kt_fakes.count(KT_VRAM_READ16), 0u);
}

TEST_F(Contract, ProgressCounterCountsChangedBytesOnly) {
    struct Case {
        uint16_t off;
        uint16_t before, value;
        int wide;
        uint64_t raised;
    } cases[] = {
        {0x100, 0x0000, 0x0000, 0, 0}, {0x100, 0x0000, 0x0001, 0, 1},
        {0x100, 0x1234, 0x1234, 1, 0}, {0x100, 0x1234, 0x1235, 1, 1},
        {0x100, 0x1234, 0x4321, 1, 2}, {0x101, 0x1234, 0x1299, 1, 1},  // odd: two byte stores
    };
    for (const Case& c : cases) {
        kt_poke16(cpu, 0x1000 + c.off, c.before);
        uint64_t n = rt_progress_counter;
        if (c.wide)
            rt_write16(&cpu, 0x100, c.off, c.value);
        else
            rt_write8(&cpu, 0x100, c.off, (uint8_t)c.value);
        EXPECT_EQ(rt_progress_counter - n, c.raised) << c.before << " -> " << c.value;
    }
}

TEST_F(Contract, PushAndPopMoveSpAndStoreLittleEndian) {
    cpu.ss = 0x2000;
    cpu.sp = 0x0100;
    rt_push16(&cpu, 0xA1B2);
    EXPECT_EQ(cpu.sp, 0x00FE);
    EXPECT_EQ(kt_peek16(cpu, 0x200FE), 0xA1B2);
    EXPECT_EQ(rt_pop16(&cpu), 0xA1B2);
    EXPECT_EQ(cpu.sp, 0x0100);
    cpu.sp = 0x0000;  // the stack pointer wraps inside the segment
    rt_push16(&cpu, 0x1122);
    EXPECT_EQ(cpu.sp, 0xFFFE);
    EXPECT_EQ(kt_peek16(cpu, 0x2FFFE), 0x1122);
}

// ---------------------------------------------------------------------------
// Polling point and idle-loop skip

TEST_F(Contract, LoopSkipWorkedCase) {
    cpu.cs = 0x1000;
    rt_poll_deadline = 135;
    cpu.cycles = 90;
    rt_poll(&cpu, 0x50);  // first visit: key stored
    cpu.cycles = 100;
    rt_poll(&cpu, 0x50);  // second: snapshot at 100
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 0u);
    cpu.cycles = 110;
    rt_poll(&cpu, 0x50);  // third: period 10, skip to the first point at or past 135
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 1u);
    ASSERT_EQ(kt_fakes.events.back().kind, KT_SCHEDULER);
    EXPECT_EQ(kt_fakes.events.back().cycles, 140u);
    EXPECT_EQ(cpu.cycles, 140u);
}

TEST_F(Contract, LoopSkipStaysOffAfterAChangeOfRegisterOrMemory) {
    cpu.cs = 0x1000;
    rt_poll_deadline = 1000000;
    // A register that rises each pass: never the same words twice.
    for (int i = 0; i < 50; i++) {
        cpu.cycles += 7;
        cpu.cx++;
        rt_poll(&cpu, 0x50);
    }
    EXPECT_EQ(cpu.cycles, 350u);
    // A byte store that changes memory each pass.
    for (int i = 0; i < 50; i++) {
        cpu.cycles += 7;
        rt_write8(&cpu, 0x100, 0, (uint8_t)(i + 1));
        rt_poll(&cpu, 0x50);
    }
    EXPECT_EQ(cpu.cycles, 700u);
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 0u);
}

// Each register word alone counting down a pass at a time: never a skip;
// held still, the same loop skips. (CS is part of the polling point's key.)
TEST_F(Contract, LoopSkipComparesEveryRegisterWord) {
    uint8_t* mem = cpu.mem;
    for (int word = 0; word < RT_REG_WORDS; word++) {
        if (word == 8) continue;
        for (int moving = 1; moving >= 0; moving--) {
            SCOPED_TRACE(testing::Message() << "word " << word << (moving ? " counting down" : " still"));
            rt_poll_last_key = 0;
            rt_loop_snapshot.valid = 0;
            cpu = CpuState{};
            cpu.mem = mem;
            cpu.cs = 0x1000;
            rt_poll_deadline = 1000000;
            for (int i = 0; i < 20; i++) {
                cpu.cycles += 7;
                if (moving) {
                    uint16_t v;  // the register words lie side by side from AX on
                    memcpy(&v, (char*)&cpu + 2 * word, 2);
                    v = (uint16_t)(v - 1);
                    memcpy((char*)&cpu + 2 * word, &v, 2);
                }
                rt_poll(&cpu, 0x50);
            }
            if (moving)
                EXPECT_EQ(cpu.cycles, 140u);
            else
                EXPECT_GT(cpu.cycles, 999000u);
        }
    }
}

// A count-down in CX, with SI moving along, after it or in turn with it: a
// skip only once every word stayed the same for a whole pass, and then to
// the first pass at or past the deadline (passes 7 cycles apart from 0).
TEST_F(Contract, LoopSkipAfterACountDownInCx) {
    struct Case {
        const char* name;
        int cx_until, si_until;  // the passes (from 0) that count each down
        int in_turn;             // CX on odd passes only, SI on even ones
        bool skips;
    };
    const Case cases[] = {
        {"CX alone, then still", 10, 0, 0, true},
        {"CX and SI together, then still", 10, 10, 0, true},
        {"SI stops two passes after CX", 10, 12, 0, true},
        {"SI keeps moving after CX", 10, 40, 0, false},
        {"CX all the way", 40, 0, 0, false},
        {"in turn all the way", 40, 40, 1, false},
        {"in turn, then still", 10, 10, 1, true},
    };
    uint8_t* mem = cpu.mem;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt_poll_last_key = 0;
        rt_loop_snapshot.valid = 0;
        kt_fakes.events.clear();
        cpu = CpuState{};
        cpu.mem = mem;
        cpu.cs = 0x1000;
        cpu.cx = 0x100, cpu.si = 0x200;
        rt_poll_deadline = 1000000;
        for (int i = 0; i < 40 && cpu.cycles < 1000000; i++) {
            cpu.cycles += 7;
            if (i < c.cx_until && (!c.in_turn || i % 2)) cpu.cx--;
            if (i < c.si_until && (!c.in_turn || !(i % 2))) cpu.si--;
            rt_poll(&cpu, 0x50);
        }
        if (c.skips) {
            ASSERT_EQ(kt_fakes.count(KT_SCHEDULER), 1u);
            EXPECT_EQ(kt_fakes.events.back().cycles, 1000006u);
        } else {
            EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 0u);
            EXPECT_EQ(cpu.cycles, 280u);
        }
    }
}

TEST_F(Contract, PendingInterruptLeavesCyclesAndRunsTheScheduler) {
    cpu.cs = 0x1000;
    rt_poll_deadline = 1000;
    for (uint64_t c : {10, 20}) {
        cpu.cycles = c;
        rt_poll(&cpu, 0x50);
    }
    rt_irq_pending = 1;
    kt_fakes.on_scheduler = [](CpuState*) { rt_irq_pending = 0; };
    cpu.cycles = 30;
    rt_poll(&cpu, 0x50);
    EXPECT_EQ(cpu.cycles, 30u);
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 1u);
}

TEST_F(Contract, SnapshotAheadOfTheCounterNeverMovesItBack) {
    // A snapshot taken before a state load can lie ahead of cycles.
    cpu.cs = 0x1000;
    rt_poll_deadline = 1000000;
    cpu.cycles = 5000;
    rt_poll(&cpu, 0x50);
    rt_poll(&cpu, 0x50);  // snapshot at 5000
    cpu.cycles = 100;     // state loaded
    rt_poll(&cpu, 0x50);
    EXPECT_EQ(cpu.cycles, 100u);
    rt_poll(&cpu, 0x50);  // counter equal to the snapshot: no period either
    EXPECT_EQ(cpu.cycles, 100u);
}

TEST_F(Contract, SchedulerRunsAtTheDeadline) {
    cpu.cs = 0x1000;
    rt_poll_deadline = 100;
    cpu.cycles = 99;
    rt_poll(&cpu, 0x10);
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 0u);
    cpu.cycles = 100;
    rt_poll(&cpu, 0x20);
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 1u);
}

// The loop-skip setting is read once per process, so each value is checked
// in a child of its own.
TEST(LoopSkipSetting, OnlyExactlyZeroSwitchesItOff) {
    struct Case {
        const char* value;
        bool skips;
    } cases[] = {{nullptr, true}, {"", true}, {"1", true}, {"00", true},
                 {"off", true},   {"0", false}};
    for (const Case& c : cases) {
        KtChild r = kt_run_child([&] {
            kt_setenv("KESTO_LOOP_SKIP", c.value);
            KtMachine m;
            kt_fakes.clear();
            m.cpu.cs = 0x1000;
            rt_poll_deadline = 1000;
            for (uint64_t cyc : {10, 20, 30}) {
                m.cpu.cycles = cyc;
                rt_poll(&m.cpu, 0x50);
            }
            printf("%llu", (unsigned long long)m.cpu.cycles);
        });
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, c.skips ? "1000" : "30") << (c.value ? c.value : "(unset)");
    }
}

// A translated wait loop: spins on a memory flag that an interrupt (here the
// scheduler stand-in, at its third call) sets. The skip makes it cost a few
// scheduler calls, not one per pass.
void wait_loop(CpuState* cpu) {
    cpu->cycles += 2;
    for (;;) {
        cpu->cycles += 3;  // CMP byte [0], 0 / JZ back
        rt_poll(cpu, 0x0105);
        uint8_t v = rt_read8(cpu, cpu->ds, 0x0000);
        rt_flags_cmp8(cpu, v, 0);
        if (!(cpu->flags & RT_ZF)) break;
    }
    rt_ret(cpu, 0);
}

TEST_F(Contract, WaitLoopIsSkippedToEachEvent) {
    kt_place_image(cpu, 0x1000, 0x100, {});
    rt_poll_deadline = 1000000;
    kt_fakes.scheduler_step = 1000000;
    int calls = 0;
    kt_fakes.on_scheduler = [&](CpuState* c) {
        if (++calls == 3) rt_write8(c, c->ds, 0, 1);
    };
    ASSERT_TRUE(kt_near_call(cpu, wait_loop, 0x0200));
    EXPECT_EQ(calls, 3);
    EXPECT_GE(cpu.cycles, 3000000u);
    EXPECT_LT(cpu.cycles, 3000000u + 20);
}

TEST_F(Contract, StiAndPopfTakeAWaitingInterrupt) {
    rt_irq_pending = 1;
    rt_cli(&cpu);
    rt_after_sti(&cpu);  // IF clear: nothing
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 0u);
    rt_sti(&cpu);
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 1u);

    cpu.ss = 0x2000;
    cpu.sp = 0x100;
    rt_push16(&cpu, 0x0000);  // POPF that clears IF: no delivery
    rt_popf(&cpu);
    rt_after_sti(&cpu);
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 1u);
    rt_push16(&cpu, RT_IF);
    rt_popf(&cpu);
    rt_after_sti(&cpu);
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 2u);
}

// ---------------------------------------------------------------------------
// Calls and returns

std::vector<std::string> trace;

// C drops its own return address and returns to its caller's caller.
void fn_c(CpuState* cpu) {
    trace.push_back("c");
    (void)rt_pop16(cpu);
    rt_ret(cpu, 0);
}
void fn_b(CpuState* cpu) {
    trace.push_back("b");
    rt_push16(cpu, 0x0220);
    rt_call(cpu, fn_c);
    if (rt_check_near_return(cpu, 0x0220)) return;
    trace.push_back("b after c");
    rt_ret(cpu, 0);
}
void fn_a(CpuState* cpu) {
    trace.push_back("a");
    rt_push16(cpu, 0x0110);
    rt_call(cpu, fn_b);
    if (rt_check_near_return(cpu, 0x0110)) return;
    trace.push_back("a after b");
    rt_ret(cpu, 0);
}

TEST_F(Contract, ReturnAtOnceUnwindsExactlyTheSkippedFrame) {
    kt_place_image(cpu, 0x1000, 0x100, {});
    trace.clear();
    ASSERT_TRUE(kt_near_call(cpu, fn_a, 0x0300));
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "a after b"}));
    EXPECT_EQ(rt_call_depth, 0);
}

// RET n drops n bytes of arguments after the return address.
void fn_ret4(CpuState* cpu) { rt_ret(cpu, 4); }

TEST_F(Contract, RetWithImmediateDropsArguments) {
    kt_place_image(cpu, 0x1000, 0x100, {}, 0x0200);
    rt_push16(&cpu, 1);
    rt_push16(&cpu, 2);
    ASSERT_FALSE(kt_near_call(cpu, fn_ret4, 0x0123));  // SP ends 4 above the push
    EXPECT_EQ(cpu.ret_ip, 0x0123);
    EXPECT_EQ(cpu.sp, 0x0200);
}

void far_retf(CpuState* cpu) { rt_retf(cpu, 0); }
void far_ret_near(CpuState* cpu) { rt_ret(cpu, 0); }  // wrong kind of return

TEST_F(Contract, FarReturnChecks) {
    kt_place_image(cpu, 0x1000, 0x100, {});
    static const ModuleDescriptor mod = {"TEST.COM", 0x100, 0, 0xFFFFFFFF, nullptr};
    cpu.module = &mod;
    ASSERT_TRUE(kt_far_call(cpu, 0x2000, far_retf, 0x1000, 0x0456));
    EXPECT_EQ(cpu.cs, 0x1000);

    KtChild r = kt_run_child([&] {
        cpu.ret_cs = 0x0777;
        kt_far_call(cpu, 0x2000, far_ret_near, 0x1000, 0x0456);
        rt_check_far_return(&cpu, 0x1000, 0x0456);
    });
    EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
    EXPECT_EQ(r.err, "rt fatal: TEST.COM: far return to 0777:0456, expected 1000:0456\n");
}

// A long chain of jumps between entries runs at constant native depth.
int max_depth;
long hops;
void hop_b(CpuState* cpu);
void hop_a(CpuState* cpu) {
    if (rt_call_depth > max_depth) max_depth = rt_call_depth;
    if (++hops >= 200000) {
        rt_ret(cpu, 0);
        return;
    }
    RT_TAIL(cpu, hop_b);
}
void hop_b(CpuState* cpu) {
    if (rt_call_depth > max_depth) max_depth = rt_call_depth;
    RT_TAIL(cpu, hop_a);
}

TEST_F(Contract, TailJumpsKeepTheNativeStackFlat) {
    kt_place_image(cpu, 0x1000, 0x100, {});
    max_depth = 0;
    hops = 0;
    ASSERT_TRUE(kt_near_call(cpu, hop_a));
    EXPECT_EQ(hops, 200000);
    EXPECT_EQ(max_depth, 1);
    EXPECT_EQ(rt_tail_next, nullptr);
}

// A routine that drops its return address and calls back into itself grows
// the native stack without end; the depth guard stops it cleanly.
void runaway(CpuState* cpu) {
    (void)rt_pop16(cpu);
    rt_push16(cpu, 0x0105);
    rt_call(cpu, runaway);
}

TEST_F(Contract, RunawayRecursionIsFatalNotACrash) {
    kt_place_image(cpu, 0x1000, 0x100, {});
    static const ModuleDescriptor mod = {"LOOP.COM", 0x100, 0, 0xFFFFFFFF, nullptr};
    cpu.module = &mod;
    KtChild r = kt_run_child([&] { kt_near_call(cpu, runaway); });
    EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
    EXPECT_EQ(r.err, "rt fatal: LOOP.COM: native call depth above 4096 (runaway recursion)\n");
}

}  // namespace
