// The interpreter's own rules: exit condition, prefixes, cycle counting,
// polling, repeat prefixes, the instructions the system defines itself, the
// fatal encodings, and native interplay with hand-written twins.
#include <gtest/gtest.h>

#include "runtime/core/dispatch.h"
#include "runtime/core/interp.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "tests/support/fakes/fakes.h"
#include "tests/support/kt.h"
#include "tests/support/kt_nasm.h"

namespace interp_test {

namespace {

const uint16_t CODE = 0x1000;

struct Interp : ::testing::Test {
    KtMachine m;
    CpuState& cpu = m.cpu;
    void SetUp() override {
        m.reset();
        kt_fakes.clear();
        rt_registry_reset();
        rt_dispatch_reset();
        rt_poll_deadline = ~0ull;  // no scheduler call unless a test asks for one
    }
    // Assembles `body` at CODE:0100 (org 100h); CS, DS, ES and SS are CODE and
    // SP is FFFEh.
    ::testing::AssertionResult load(const std::string& body) {
        std::vector<uint8_t> bin;
        std::string err;
        if (!kt_nasm("bits 16\norg 100h\n" + body + "\n", &bin, &err))
            return ::testing::AssertionFailure() << err;
        kt_place_image(cpu, CODE, 0x100, bin);
        return ::testing::AssertionSuccess();
    }
    // Places raw bytes at CODE:0100.
    void load_bytes(const std::vector<uint8_t>& bytes) { kt_place_image(cpu, CODE, 0x100, bytes); }
    // Enters the code at CODE:ip as a near-called routine that returns to BEEFh.
    void call_near(uint16_t ip = 0x100) {
        rt_push16(&cpu, 0xBEEF);
        rt_interpret(&cpu, ip);
    }
};

// ---------------------------------------------------------------------------
// Exit condition and returns

TEST_F(Interp, RoutineEndsAtItsRet) {
    ASSERT_TRUE(load("mov ax, 1234h\nret"));
    call_near();
    EXPECT_EQ(cpu.ax, 0x1234);
    EXPECT_EQ(cpu.sp, 0xFFFE);
    EXPECT_EQ(cpu.ret_ip, 0xBEEF);
    EXPECT_EQ(cpu.cycles, 2u);
}

TEST_F(Interp, RetOfANestedCallGoesOn) {
    ASSERT_TRUE(load("call sub\ninc ax\nret\nsub: mov ax, 5\nret"));
    call_near();
    EXPECT_EQ(cpu.ax, 6);
    EXPECT_EQ(cpu.sp, 0xFFFE);
    EXPECT_EQ(cpu.ret_ip, 0xBEEF);
    EXPECT_EQ(cpu.cycles, 5u);
}

TEST_F(Interp, CalleeThatDropsItsReturnAddressUnwindsBothRuns) {
    // sub pops its own return address and returns to the caller's caller.
    ASSERT_TRUE(load("call sub\nmov bx, 1\nret\nsub: pop cx\nret"));
    call_near();
    EXPECT_EQ(cpu.bx, 0);
    EXPECT_EQ(cpu.sp, 0xFFFE);
    EXPECT_EQ(cpu.ret_ip, 0xBEEF);
}

TEST_F(Interp, RetfAndIretLeaveTheReturnSlotsAndKeepCs) {
    struct Case {
        const char* code;
        uint16_t sp_after, flags_after;
    } cases[] = {
        {"retf 4", 0xFFFE, 0x0000},
        {"iret", 0xFFFE, 0xFFFF},  // FLAGS come back unmasked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m.reset();
        ASSERT_TRUE(load(c.code));
        if (c.code[0] == 'i')
            rt_push16(&cpu, 0xFFFF);  // flags
        else
            cpu.sp = (uint16_t)(cpu.sp - 4);  // the 4 bytes RETF 4 drops
        rt_push16(&cpu, 0x4321);
        rt_push16(&cpu, 0xBEEF);
        rt_interpret(&cpu, 0x100);
        EXPECT_EQ(cpu.ret_cs, 0x4321);
        EXPECT_EQ(cpu.ret_ip, 0xBEEF);
        EXPECT_EQ(cpu.cs, CODE);
        EXPECT_EQ(cpu.sp, c.sp_after);
        EXPECT_EQ(cpu.flags, c.flags_after);
    }
}

TEST_F(Interp, StackSwitchedAwayDoesNotEndTheRun) {
    // A RET on another stack segment never ends the run, whatever SP says.
    // Here the other stack's SP lies above the entry SP.
    ASSERT_TRUE(load("mov ax, 2000h\nmov ss, ax\nmov sp, 0F000h\ncall sub\n"
                     "mov ax, 1000h\nmov ss, ax\nmov sp, 7FFEh\nret\nsub: ret"));
    cpu.sp = 0x8000;
    call_near();
    EXPECT_EQ(cpu.ss, CODE);
    EXPECT_EQ(cpu.sp, 0x8000);
    EXPECT_EQ(cpu.ret_ip, 0xBEEF);
}

// ---------------------------------------------------------------------------
// Prefixes and cycles

TEST_F(Interp, SegmentPrefixLockAndRepRunOneMovsbFromEs) {
    load_bytes({0x26, 0xF0, 0xF3, 0xA4, 0xC3});  // es: lock rep movsb; ret
    cpu.es = 0x2000;
    cpu.ds = 0x3000;
    cpu.si = 0x10;
    cpu.di = 0x40;
    cpu.cx = 3;
    kt_poke_str(cpu, kt_lin(0x2000, 0x10), "abc", false);
    kt_poke_str(cpu, kt_lin(0x3000, 0x10), "xyz", false);
    call_near();
    EXPECT_EQ(kt_peek_str(cpu, kt_lin(0x2000, 0x40), 3), "abc");  // ES:SI -> ES:DI
    EXPECT_EQ(cpu.cx, 0);
    EXPECT_EQ(cpu.cycles, 1u + 3u + 1u);  // the instruction, three repetitions, the RET
}

TEST_F(Interp, LastPrefixOfEachKindCounts) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint8_t al;
    } cases[] = {
        {{0x26, 0x3E, 0xA0, 0x00, 0x00, 0xC3}, 0xD5},  // es: ds: mov al, [0] -> DS
        {{0x3E, 0x26, 0xA0, 0x00, 0x00, 0xC3}, 0xE5},  // ds: es: -> ES
        {{0x2E, 0x36, 0xA0, 0x00, 0x00, 0xC3}, 0x55},  // cs: ss: -> SS
        {{0x36, 0x2E, 0xA0, 0x00, 0x00, 0xC3}, 0xC5},  // ss: cs: -> CS
    };
    for (const Case& c : cases) {
        m.reset();
        load_bytes(c.bytes);
        cpu.ds = 0x2000;
        cpu.es = 0x3000;
        cpu.ss = 0x4000;
        cpu.sp = 0x100;
        kt_poke8(cpu, kt_lin(CODE, 0), 0xC5);
        kt_poke8(cpu, kt_lin(0x2000, 0), 0xD5);
        kt_poke8(cpu, kt_lin(0x3000, 0), 0xE5);
        kt_poke8(cpu, kt_lin(0x4000, 0), 0x55);
        call_near();
        EXPECT_EQ(rt_lo(cpu.ax), c.al);
        EXPECT_EQ(cpu.cycles, 2u);
    }
    // F2h then F3h: the F3h counts, so CMPSB repeats while equal.
    m.reset();
    load_bytes({0xF2, 0xF3, 0xA6, 0xC3});
    kt_poke_str(cpu, kt_lin(CODE, 0x200), "aaB", false);
    kt_poke_str(cpu, kt_lin(CODE, 0x300), "aaC", false);
    cpu.si = 0x200;
    cpu.di = 0x300;
    cpu.cx = 10;
    call_near();
    EXPECT_EQ(cpu.cx, 7);
    EXPECT_EQ(cpu.si, 0x203);
}

// ---------------------------------------------------------------------------
// Polling: only taken jumps with a negative displacement, keyed by the target

TEST_F(Interp, PollingOnlyAtTakenBackwardJumps) {
    struct Case {
        const char* name;
        const char* code;
        size_t polls;
        uint16_t key_ip;  // the target of the last poll
    } cases[] = {
        {"jnz back", "mov cx, 3\nl: dec cx\njnz l\nret", 2, 0x103},
        {"loop back", "mov cx, 3\nl: loop l\nret", 2, 0x103},
        {"loopnz back", "mov cx, 3\nl: or cx, cx\nloopnz l\nret", 2, 0x103},
        {"jmp near back", "mov cx, 2\nl: dec cx\njz out\njmp near l\nout: ret", 1, 0x103},
        {"jmp short to next", "db 0EBh, 0\nret", 0, 0},
        {"forward jmp", "jmp short f\nnop\nf: ret", 0, 0},
        {"not-taken backward jcc", "l: xor ax, ax\njnz l\nret", 0, 0},
        {"jcxz backward", "xor cx, cx\njmp short f\nl: ret\nf: jcxz l", 0, 0},
        {"indirect backward", "mov bx, l\nmov cx, 2\nl: dec cx\njz out\njmp bx\nout: ret", 0, 0},
        {"jmp near forward", "jmp near f\nf: ret", 0, 0},
        // A call and its return inside a loop that polls: only the loop's jump.
        {"ret inside a polling loop", "mov cx, 3\nl: call f\ndec cx\njnz l\nret\nf: ret", 2, 0x103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.reset();
        kt_fakes.clear();
        ASSERT_TRUE(load(c.code));
        rt_poll_deadline = 0;
        kt_fakes.scheduler_step = 0;  // every polling point finds the deadline reached
        call_near();
        EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), c.polls);
        if (c.polls) {
            EXPECT_EQ(rt_poll_last_key, (uint32_t)CODE << 16 | c.key_ip);
        }
    }
}

TEST_F(Interp, LoopsWithoutABackwardJumpStillReachTheScheduler) {
    // Each loop never polls by a jump back. The scheduler, once reached,
    // writes RET over the whole segment (the routine then returns) and notes
    // when it came.
    struct Case {
        const char* name;
        const char* code;
        uint64_t at_most;  // instructions before the scheduler runs
        uint16_t key_ip;   // the target of the poll, 0: any
    } cases[] = {
        {"jcxz to itself", "xor cx, cx\nl: jcxz l", 4096 + 2, 0x102},
        {"ret to itself", "l: mov ax, l\npush ax\nret", 4096 + 3, 0x100},
        {"indirect jmp to itself", "l: mov ax, l\njmp ax", 4096 + 2, 0x100},
        {"straight on round the segment", "times 0FF00h nop", 65536 + 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.reset();
        kt_fakes.clear();
        ASSERT_TRUE(load(c.code));
        for (uint32_t i = 0; i < 0x100; i++) cpu.mem[CODE * 16 + i] = 0x90;  // the wrap-around goes on in NOPs
        uint64_t seen = 0;
        kt_fakes.on_scheduler = [&](CpuState* p) {
            if (!seen) seen = p->cycles;
            for (uint32_t i = 0; i < 0x10000; i++) p->mem[CODE * 16 + i] = 0xC3;
        };
        rt_poll_deadline = 0;
        call_near();
        EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 1u);
        EXPECT_GT(seen, 0u);
        EXPECT_LE(seen, c.at_most);
        if (c.key_ip) {
            EXPECT_EQ(rt_poll_last_key, (uint32_t)CODE << 16 | c.key_ip);
        }
    }
}

TEST_F(Interp, BackwardJmpNearLoopIsSkippedToTheDeadline) {
    // A wait loop that changes nothing: the loop skip brings cycles to the
    // deadline, where the scheduler (here) sets the flag the loop waits for.
    ASSERT_TRUE(load("l: cmp byte [200h], 0\njnz done\njmp near l\ndone: ret"));
    rt_poll_deadline = 1000000;
    uint64_t seen = 0;
    kt_fakes.on_scheduler = [&](CpuState* c) {
        seen = c->cycles;
        rt_write8(c, CODE, 0x200, 1);
    };
    call_near();
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 1u);
    EXPECT_GE(seen, 1000000u);
    EXPECT_LT(cpu.cycles, seen + 10);
}

TEST_F(Interp, StiAndPopfRunTheSchedulerWhenAnInterruptWaits) {
    struct Case {
        const char* code;
        size_t calls;
    } cases[] = {
        {"sti\nret", 1},
        {"push word 0202h\npopf\nret", 1},
        {"push word 0002h\npopf\nret", 0},  // IF clear after the POPF
        {"cli\nret", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m.reset();
        kt_fakes.clear();
        ASSERT_TRUE(load(c.code));
        rt_poll_deadline = ~0ull;
        rt_irq_pending = 1;
        kt_fakes.on_scheduler = [](CpuState*) { rt_irq_pending = 0; };
        call_near();
        EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), c.calls);
    }
}

// ---------------------------------------------------------------------------
// Repeat prefixes

TEST_F(Interp, RepeCmpsbStopsAtTheFirstDifference) {
    ASSERT_TRUE(load("repe cmpsb\nret"));
    kt_poke_str(cpu, kt_lin(CODE, 0x200), "abXde", false);
    kt_poke_str(cpu, kt_lin(CODE, 0x300), "abYde", false);
    cpu.si = 0x200;
    cpu.di = 0x300;
    cpu.cx = 5;
    call_near();
    EXPECT_EQ(cpu.cx, 2);
    EXPECT_EQ(cpu.flags & RT_ZF, 0);
    EXPECT_EQ(cpu.si, 0x203);
    EXPECT_EQ(cpu.cycles, 1u + 3u + 1u);
}

TEST_F(Interp, RepneScasbWithCxZeroChangesNothing) {
    ASSERT_TRUE(load("repne scasb\nret"));
    cpu.cx = 0;
    cpu.di = 0x300;
    cpu.flags = 0x08D5;
    call_near();
    EXPECT_EQ(cpu.flags, 0x08D5);
    EXPECT_EQ(cpu.di, 0x300);
    EXPECT_EQ(cpu.cx, 0);
    EXPECT_EQ(cpu.cycles, 2u);
}

TEST_F(Interp, RepneScasbStopsOnTheMatch) {
    ASSERT_TRUE(load("repne scasb\nret"));
    kt_poke_str(cpu, kt_lin(CODE, 0x300), "hello", false);
    cpu.ax = 'l';
    cpu.cx = 5;
    cpu.di = 0x300;
    call_near();
    EXPECT_EQ(cpu.cx, 2);
    EXPECT_EQ(cpu.di, 0x303);
    EXPECT_NE(cpu.flags & RT_ZF, 0);
}

TEST_F(Interp, RepStoswWithDfSetStoresDownwards) {
    ASSERT_TRUE(load("std\nrep stosw\nret"));
    cpu.ax = 0xA55A;
    cpu.cx = 4;
    cpu.di = 0x308;
    call_near();
    EXPECT_EQ(cpu.di, 0x308 - 8);
    EXPECT_EQ(cpu.cx, 0);
    for (uint16_t off = 0x302; off <= 0x308; off += 2) EXPECT_EQ(kt_peek16(cpu, kt_lin(CODE, off)), 0xA55A);
    EXPECT_EQ(kt_peek16(cpu, kt_lin(CODE, 0x300)), 0);
    EXPECT_EQ(cpu.cycles, 1u + 1u + 4u + 1u);
}

TEST_F(Interp, RepneActsAsRepForMovsAndLods) {
    ASSERT_TRUE(load("repne movsb\nmov cx, 3\nmov si, 200h\nrepne lodsb\nret"));
    kt_poke_str(cpu, kt_lin(CODE, 0x200), "xyz", false);
    cpu.si = 0x200;
    cpu.di = 0x400;
    cpu.cx = 3;
    call_near();
    EXPECT_EQ(kt_peek_str(cpu, kt_lin(CODE, 0x400), 3), "xyz");
    EXPECT_EQ(rt_lo(cpu.ax), 'z');
    EXPECT_EQ(cpu.si, 0x203);
}

TEST_F(Interp, InsAndOutsUseThePortInDx) {
    ASSERT_TRUE(load("rep insb\nmov si, 300h\nmov cx, 2\nrep outsw\nret"));
    kt_fakes.port_answers = {0x11, 0x22};
    cpu.dx = 0xA4;
    cpu.cx = 2;
    cpu.di = 0x300;
    call_near();
    EXPECT_EQ(kt_peek16(cpu, kt_lin(CODE, 0x300)), 0x2211);
    ASSERT_EQ(kt_fakes.events.size(), 4u);
    EXPECT_EQ(kt_fakes.events[0], (KtEvent{KT_IN8, 0xA4, 0x11, 0}));
    EXPECT_EQ(kt_fakes.events[2], (KtEvent{KT_OUT16, 0xA4, 0x2211, 0}));
}

// ---------------------------------------------------------------------------
// Instructions whose effect the system defines itself

struct Step : Interp {
    // Runs the single instruction `bytes` at CODE:0100; the other registers
    // stay as the test set them.
    uint16_t step(const std::vector<uint8_t>& bytes) {
        kt_poke_bytes(cpu, kt_lin(CODE, 0x100), bytes);
        cpu.cs = CODE;
        return rt_interp_step(&cpu, 0x100);
    }
};

TEST_F(Step, DecimalAdjustments) {
    struct Case {
        const char* name;
        uint8_t op;
        uint16_t ax, flags, ax_out, flags_out;  // flags_out over CF AF ZF
    } cases[] = {
        {"DAA 9Ah", 0x27, 0x009A, 0, 0x0000, RT_CF | RT_AF | RT_ZF},
        {"DAA 15h+AF", 0x27, 0x0015, RT_AF, 0x001B, RT_AF},
        {"DAA 9Fh+AF", 0x27, 0x009F, RT_AF, 0x0005, RT_CF | RT_AF},
        {"DAS 03h+AF", 0x2F, 0x0003, RT_AF, 0x00FD, RT_CF | RT_AF},
        {"DAS 00h+AF keeps the borrow", 0x2F, 0x0000, RT_AF, 0x00FA, RT_CF | RT_AF},
        {"AAA 0Bh", 0x37, 0x010B, 0, 0x0201, RT_CF | RT_AF},
        {"AAA 05h", 0x37, 0x0135, 0, 0x0105, 0},
        {"AAS 0Bh", 0x3F, 0x010B, 0, 0x0005, RT_CF | RT_AF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.reset();
        cpu.ax = c.ax;
        cpu.flags = c.flags | RT_OF;  // OF is kept
        step({c.op});
        EXPECT_EQ(cpu.ax, c.ax_out);
        EXPECT_EQ(cpu.flags & (RT_CF | RT_AF | RT_ZF), c.flags_out);
        EXPECT_NE(cpu.flags & RT_OF, 0);
    }
}

TEST_F(Step, AamAndAad) {
    cpu.ax = 0x004F;
    cpu.flags = RT_CF | RT_AF | RT_OF;
    step({0xD4, 0x0A});  // AAM 10: 79 -> 7, 9
    EXPECT_EQ(cpu.ax, 0x0709);
    EXPECT_EQ(cpu.flags & (RT_CF | RT_AF | RT_OF), RT_CF | RT_AF | RT_OF);  // kept
    step({0xD5, 0x0A});  // AAD 10: back to 79
    EXPECT_EQ(cpu.ax, 0x004F);
    cpu.ax = 0x0000;
    step({0xD4, 0x0A});
    EXPECT_NE(cpu.flags & RT_ZF, 0);
    EXPECT_NE(cpu.flags & RT_PF, 0);
}

TEST_F(Step, LeaLesLdsWithARegisterOperand) {
    kt_poke16(cpu, 0, 0x1357);
    kt_poke16(cpu, 2, 0x2468);
    cpu.bx = 0x5555;
    cpu.ds = 0x3000;
    cpu.es = 0x3000;
    step({0x8D, 0xC3});  // lea ax, bx
    EXPECT_EQ(cpu.ax, 0);
    step({0xC4, 0xCB});  // les cx, bx
    EXPECT_EQ(cpu.cx, 0x1357);
    EXPECT_EQ(cpu.es, 0x2468);
    step({0xC5, 0xD3});  // lds dx, bx
    EXPECT_EQ(cpu.dx, 0x1357);
    EXPECT_EQ(cpu.ds, 0x2468);
}

TEST_F(Step, PushSpPushesTheOldValue) {
    cpu.ss = 0x2000;
    cpu.sp = 0x0100;
    step({0x54});
    EXPECT_EQ(cpu.sp, 0x00FE);
    EXPECT_EQ(kt_peek16(cpu, kt_lin(0x2000, 0x00FE)), 0x0100);
    cpu.sp = 0x0100;
    kt_poke16(cpu, kt_lin(0x2000, 0x0100), 0x1234);
    step({0x5C});  // pop sp takes the popped word
    EXPECT_EQ(cpu.sp, 0x1234);
}

TEST_F(Step, ShiftGroupSixIsShl) {
    for (uint16_t v : {0x00, 0x01, 0x40, 0x81, 0xFF}) {
        for (uint8_t op : {0xD0, 0xD2, 0xC0}) {
            std::vector<uint8_t> four = {op, 0xE0}, six = {op, 0xF0};  // shl/sal al
            if (op == 0xC0) {
                four.push_back(3);
                six.push_back(3);
            }
            cpu.ax = v;
            cpu.cx = 2;
            cpu.flags = 0x0002;
            step(four);
            uint16_t ax4 = cpu.ax, f4 = cpu.flags;
            cpu.ax = v;
            cpu.flags = 0x0002;
            step(six);
            EXPECT_EQ(cpu.ax, ax4) << std::hex << v << " op " << (int)op;
            EXPECT_EQ(cpu.flags, f4) << std::hex << v << " op " << (int)op;
        }
    }
}

TEST_F(Step, IntAndIntoGoToDos) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint16_t flags;
        int vector;  // -1: no INT
    } cases[] = {
        {{0xCC}, 0, 3},
        {{0xCD, 0x21}, 0, 0x21},
        {{0xCE}, 0, -1},
        {{0xCE}, RT_OF, 4},
    };
    for (const Case& c : cases) {
        kt_fakes.events.clear();
        cpu.flags = c.flags;
        uint16_t ip = step(c.bytes);
        EXPECT_EQ(ip, 0x100 + c.bytes.size());
        if (c.vector < 0) {
            EXPECT_EQ(kt_fakes.count(KT_INT), 0u);
        } else {
            ASSERT_EQ(kt_fakes.count(KT_INT), 1u);
            EXPECT_EQ(kt_fakes.events[0].where, (uint32_t)c.vector);
        }
    }
}

TEST_F(Step, PortsGoToTheMachine) {
    cpu.ax = 0x1234;
    cpu.dx = 0x0188;
    step({0xE6, 0x64});  // out 64h, al
    step({0xEF});        // out dx, ax
    kt_fakes.port_answers = {0x5A};
    step({0xEC});  // in al, dx
    ASSERT_EQ(kt_fakes.events.size(), 3u);
    EXPECT_EQ(kt_fakes.events[0], (KtEvent{KT_OUT8, 0x64, 0x34, 0}));
    EXPECT_EQ(kt_fakes.events[1], (KtEvent{KT_OUT16, 0x188, 0x1234, 0}));
    EXPECT_EQ(kt_fakes.events[2], (KtEvent{KT_IN8, 0x188, 0x5A, 0}));
    EXPECT_EQ(cpu.ax, 0x125A);
}

TEST_F(Step, WindowAccessesFollowTheMemoryRule) {
    cpu.es = 0xA800;
    cpu.ax = 0xBEEF;
    step({0x26, 0xA3, 0x10, 0x00});  // mov [es:0010h], ax: one word call
    step({0x26, 0xA3, 0x21, 0x00});  // odd offset: two byte calls
    ASSERT_EQ(kt_fakes.events.size(), 3u);
    EXPECT_EQ(kt_fakes.events[0], (KtEvent{KT_VRAM_WRITE16, 0xA8010, 0xBEEF, 0}));
    EXPECT_EQ(kt_fakes.events[1], (KtEvent{KT_VRAM_WRITE8, 0xA8021, 0xEF, 0}));
    EXPECT_EQ(kt_fakes.events[2], (KtEvent{KT_VRAM_WRITE8, 0xA8022, 0xBE, 0}));
}

// ---------------------------------------------------------------------------
// Fatal encodings

struct FatalCase {
    std::vector<uint8_t> bytes;
    const char* message;
};

TEST_F(Interp, UnsupportedEncodingsAreFatal) {
    std::vector<FatalCase> cases;
    static char texts[32][80];
    int n = 0;
    for (uint8_t op : {0x0F, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0xD6, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC,
                       0xDD, 0xDE, 0xDF, 0xF1}) {
        snprintf(texts[n], sizeof texts[n], "interpreter: unsupported instruction %02x at 1000:0100", op);
        cases.push_back({{op, 0xC0, 0x90, 0x90}, texts[n++]});
    }
    const char* fe = "interpreter: unsupported instruction fe at 1000:0100";
    const char* ff = "interpreter: unsupported instruction ff at 1000:0100";
    const char* mov_cs = "interpreter: unsupported instruction 8e at 1000:0100";
    for (uint8_t modrm : {0xD0, 0xD8, 0x20, 0x28, 0x30, 0x38}) cases.push_back({{0xFE, modrm, 0, 0}, fe});
    cases.push_back({{0xFF, 0xF8}, ff});
    cases.push_back({{0xFF, 0x38}, ff});
    cases.push_back({{0x8E, 0xC8}, mov_cs});  // mov cs, ax
    cases.push_back({{0x8E, 0xE8}, mov_cs});  // reg 5: AND 3 = 1
    cases.push_back({{0x8E, 0x0E, 0x00, 0x00}, mov_cs});
    // The IP of an instruction with prefixes is that of its first prefix.
    cases.push_back({{0x26, 0xF3, 0x0F}, "interpreter: unsupported instruction 0f at 1000:0100"});
    cases.push_back({{0xD4, 0x00}, "interpreter: AAM 0 at 1000:0100"});
    cases.push_back({{0x2E, 0xD4, 0x00}, "interpreter: AAM 0 at 1000:0100"});
    cases.push_back({{0xF6, 0xF3}, "divide error (div8)"});  // div bl with BL = 0
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.message);
        m.reset();
        load_bytes(c.bytes);
        KtChild r = kt_run_child([&] { call_near(); });
        EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
        EXPECT_EQ(r.err, std::string("rt fatal: ") + c.message + "\n");
    }
}

// Prefixes may come in any number, up to all of the segment but the opcode;
// a segment of prefixes alone has no instruction to end: fatal, not a fetch
// round the segment for ever.
TEST_F(Interp, ASegmentOfPrefixesAloneIsFatal) {
    const uint8_t prefixes[] = {0x26, 0xF3, 0x2E, 0xF0, 0x36, 0xF2, 0x3E};
    std::vector<uint8_t> segment(0x10000);
    for (size_t i = 0; i < segment.size(); i++) segment[i] = prefixes[i % sizeof prefixes];
    auto enter = [&] {
        kt_place_image(cpu, CODE, 0, segment);
        cpu.ss = 0x4000;  // the return address outside the code segment
        cpu.sp = 0x100;
        call_near();
    };
    KtChild r = kt_run_child(enter);
    EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
    EXPECT_EQ(r.err, "rt fatal: interpreter: no opcode after the prefixes at 1000:0100: the segment holds only prefixes\n");
    // A RET just before the start: 65,535 prefixes round the segment and the
    // RET are one instruction.
    m.reset();
    segment[0xFF] = 0xC3;
    enter();
    EXPECT_EQ(cpu.ret_ip, 0xBEEF);
    EXPECT_EQ(cpu.sp, 0x100);
    EXPECT_EQ(cpu.cycles, 1u);
}

TEST_F(Interp, FatalAfterEarlierInstructionsNamesTheFaultingOne) {
    ASSERT_TRUE(load("mov ax, 1\nnop\ndb 0D8h, 0C0h"));
    KtChild r = kt_run_child([&] { call_near(); });
    EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
    EXPECT_EQ(r.err, "rt fatal: interpreter: unsupported instruction d8 at 1000:0104\n");
}

TEST_F(Interp, HltEndsTheProcess) {
    load_bytes({0xF4});
    KtChild r = kt_run_child([&] { call_near(); });
    EXPECT_EQ(r.exit_code, RT_EXIT_HLT);
    EXPECT_EQ(r.err, "[rt] HLT executed: stop\n");
}

TEST_F(Interp, CodeInTheBiosRomIsAnUnknownAddress) {
    // F0000h-FFFFFh holds no code: its zero bytes would run for ever.
    cpu.cs = 0xF000;
    KtChild r = kt_run_child([&] { call_near(0x0123); });
    EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
    EXPECT_EQ(r.err, "rt fatal: unknown code: execution continues at unknown address f000:0123\n");
    // Also when interpreted code flows there: E800:8100 is linear F0100h.
    m.reset();
    r = kt_run_child([&] {
        cpu.cs = 0xE800;
        kt_poke_bytes(cpu, kt_lin(0xE800, 0x100), {0xE9, 0xFD, 0x7F});  // jmp near 8100h
        call_near();
    });
    EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
    EXPECT_EQ(r.err, "rt fatal: unknown code: execution continues at unknown address e800:8100\n");
}

TEST_F(Interp, RunawayRecursionIsFatal) {
    ASSERT_TRUE(load("l: call l"));
    KtChild r = kt_run_child([&] { call_near(); });
    EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
    EXPECT_NE(r.err.find("native call depth above 4096"), std::string::npos) << r.err;
}

// ---------------------------------------------------------------------------
// Native interplay

int twin_runs;

// Translated twin of "mov ax, 77h; ret" that returns three bytes further than
// it was called from, as a routine that adjusts its return address would.
void twin_skip_three(CpuState* c) {
    twin_runs++;
    uint16_t ip = rt_pop16(c);
    c->ax = 0x77;
    rt_push16(c, (uint16_t)(ip + 3));
    rt_ret(c, 0);
}
// Twin of "mov ax, 55h; ret".
void twin_ret(CpuState* c) {
    twin_runs++;
    c->ax = 0x55;
    rt_ret(c, 0);
}
// Twin of "add ax, 99h; retf".
void twin_retf(CpuState* c) {
    twin_runs++;
    c->ax = (uint16_t)(c->ax + 0x99);
    rt_retf(c, 0);
}

const ModuleEntry own_entries[] = {
    {0, 0x0200, twin_skip_three, 0, 0},
    {0, 0x0300, twin_ret, 0, 0},
    {0, 0, nullptr, 0, 0},
};
const ModuleDescriptor own_module = {"OWN.COM", 0x100, 0, 0, own_entries};
const ModuleEntry far_entries[] = {
    {0, 0x0010, twin_retf, 0, 0},
    {0, 0, nullptr, 0, 0},
};
const ModuleDescriptor far_module = {"FAR.COM", 0, 0, 0, far_entries};

struct Native : Interp {
    void SetUp() override {
        Interp::SetUp();
        twin_runs = 0;
        cpu.module = &own_module;
    }
    ::testing::AssertionResult load_own(const std::string& body) {
        auto r = load(body);
        cpu.load_seg = CODE;
        return r;
    }
};

TEST_F(Native, NearCallIntoATranslatedEntryGoesOnWhereItReturned) {
    ASSERT_TRUE(load_own("call 200h\nmov bx, 1\nmov cx, 2\nret"));  // mov bx, 1 is 3 bytes
    call_near();
    EXPECT_EQ(twin_runs, 1);
    EXPECT_EQ(cpu.ax, 0x77);
    EXPECT_EQ(cpu.bx, 0);  // skipped by the twin's return address
    EXPECT_EQ(cpu.cx, 2);
    EXPECT_EQ(cpu.ret_ip, 0xBEEF);
    EXPECT_EQ(cpu.sp, 0xFFFE);
}

TEST_F(Native, IndirectNearCallUsesTheEntryToo) {
    ASSERT_TRUE(load_own("mov si, 300h\ncall si\ninc ax\nret"));
    call_near();
    EXPECT_EQ(twin_runs, 1);
    EXPECT_EQ(cpu.ax, 0x56);
}

TEST_F(Native, NearCallWithoutEntryIsInterpreted) {
    ASSERT_TRUE(load_own("call sub\ninc ax\nret\nsub: mov ax, 10h\nret"));
    call_near();
    EXPECT_EQ(twin_runs, 0);
    EXPECT_EQ(cpu.ax, 0x11);
}

TEST_F(Native, IndirectJumpIntoAnEntryLeavesTheInterpreter) {
    // The bytes at 0300h would set AX to 1 if they were interpreted.
    ASSERT_TRUE(load_own("mov bx, 300h\njmp bx\ntimes 300h-100h-($-$$) db 90h\nmov ax, 1\nret"));
    call_near();
    EXPECT_EQ(twin_runs, 1);
    EXPECT_EQ(cpu.ax, 0x55);
    EXPECT_EQ(cpu.ret_ip, 0xBEEF);
    EXPECT_EQ(cpu.sp, 0xFFFE);
}

TEST_F(Native, IndirectJumpWithoutEntryGoesOnInterpreting) {
    ASSERT_TRUE(load_own("mov bx, t\njmp bx\nmov ax, 1\nt: mov ax, 2\nret"));
    call_near();
    EXPECT_EQ(cpu.ax, 2);
}

TEST_F(Native, DirectJumpToAnEntryStaysInterpreted) {
    ASSERT_TRUE(load_own("jmp near 300h\ntimes 300h-100h-($-$$) db 90h\nmov ax, 1\nret"));
    call_near();
    EXPECT_EQ(twin_runs, 0);
    EXPECT_EQ(cpu.ax, 1);
}

TEST_F(Native, FarCallThroughTheDispatcher) {
    rt_module_add(&far_module, 0x2000, 0x100);
    ASSERT_TRUE(load_own("call 2000h:0010h\ninc ax\nret"));
    call_near();
    EXPECT_EQ(twin_runs, 1);
    EXPECT_EQ(cpu.ax, 0x9A);
    EXPECT_EQ(cpu.cs, CODE);
    EXPECT_EQ(cpu.module, &own_module);
    EXPECT_EQ(cpu.load_seg, CODE);
    EXPECT_EQ(cpu.sp, 0xFFFE);
}

TEST_F(Native, FarCallThroughMemoryAndFarJump) {
    rt_module_add(&far_module, 0x2000, 0x100);
    // call far [ptr]; then jmp far to the same twin, whose RETF returns to
    // this routine's own far caller.
    ASSERT_TRUE(load_own("call far [ptr]\njmp 2000h:0010h\nptr: dw 0010h, 2000h"));
    rt_push16(&cpu, 0x4321);
    rt_push16(&cpu, 0xBEEF);
    rt_interpret(&cpu, 0x100);
    EXPECT_EQ(twin_runs, 2);
    EXPECT_EQ(cpu.ax, 0x132);
    EXPECT_EQ(cpu.ret_cs, 0x4321);
    EXPECT_EQ(cpu.ret_ip, 0xBEEF);
    EXPECT_EQ(cpu.sp, 0xFFFE);
}

TEST_F(Native, FarCallToUntranslatedCodeIsInterpretedNested) {
    ASSERT_TRUE(load_own("call 3000h:0000h\ninc ax\nret"));
    kt_poke_bytes(cpu, kt_lin(0x3000, 0), {0xB8, 0x07, 0x00, 0xCB});  // mov ax, 7; retf
    KtChild r = kt_run_child([&] {
        call_near();
        printf("%04x %04x %04x\n", cpu.ax, cpu.cs, cpu.sp);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "0008 1000 fffe\n");
}

}  // namespace

}  // namespace interp_test
