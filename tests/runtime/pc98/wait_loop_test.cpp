// Wait loops around the BIOS keyboard reads: the idle-loop skip takes them
// to each next event and lands where running them pass by pass lands, at
// every scheduler run and at the end.
#include <string.h>

#include "runtime/core/interp.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/keyboard.h"
#include "tests/runtime/pc98/machine_test.h"
#include "tests/support/kt_dos.h"

namespace wait_loop_test {

namespace {

// One scheduler run as the trace holds it.
struct Visit {
    uint32_t key;
    uint64_t cycles;
    int32_t frames;
    bool operator==(const Visit& o) const { return key == o.key && cycles == o.cycles && frames == o.frames; }
};

std::vector<Visit> trace;
int32_t press_at_frame;
uint8_t press_code;
uint64_t passes;
uint64_t idle_runs;  // scheduler runs right after the loop matched its snapshot

// The key comes at a frame end: in the scheduler's work of that frame.
void probe(CpuState*, uint32_t key, uint64_t cycles) {
    trace.push_back({key, cycles, pc98_clock.frame_counter});
    if (rt_loop_snapshot.valid && rt_loop_snapshot.cycles == cycles) idle_runs++;
    if (press_at_frame && pc98_clock.frame_counter == press_at_frame) {
        host_key_change(press_code, 1);
        press_at_frame = 0;
    }
}

// Timer handler: inc word [cs:0010h]; mov al,20h; out 00h,al; iret.
void tick(CpuState* cpu) {
    cpu->cycles += 4;
    rt_write16(cpu, cpu->cs, 0x10, (uint16_t)(rt_read16(cpu, cpu->cs, 0x10) + 1));
    pc98_out8(cpu, 0x00, 0x20);
    rt_iret(cpu);
}

// 1000:0100  mov ah,01h
// 1000:0102  int 18h
// 1000:0104  test bh,bh
// 1000:0106  jz 0100h
// 1000:0108  ret
void sense_wait(CpuState* cpu) {
    for (;;) {
        passes++;
        cpu->cycles += 2;
        rt_set_hi(&cpu->ax, 0x01);
        dos_int(cpu, 0x18);
        cpu->cycles += 2;
        rt_flags_szp8(cpu, rt_hi(cpu->bx));
        rt_poll(cpu, 0x0106);
        if (!(cpu->flags & RT_ZF)) break;
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// 1000:0100  mov ax,0403h
// 1000:0103  int 18h
// 1000:0105  test ah,10h      (Return held)
// 1000:0108  jz 0100h
// 1000:010A  ret
void group_wait(CpuState* cpu) {
    for (;;) {
        passes++;
        cpu->cycles += 2;
        cpu->ax = 0x0403;
        dos_int(cpu, 0x18);
        cpu->cycles += 2;
        rt_flags_szp8(cpu, (uint8_t)(rt_hi(cpu->ax) & 0x10));
        rt_poll(cpu, 0x0108);
        if (!(cpu->flags & RT_ZF)) break;
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The tick wait of the opening: DX ticks of the timer handler's counter at
// 2000:0010h, or less when a key waits.
// 1000:0100  mov cx,[es:0010h]
// 1000:0105  mov bx,[es:0010h]
// 1000:010A  sub bx,cx
// 1000:010C  cmp bx,dx
// 1000:010E  jae 0119h
// 1000:0110  mov ah,01h
// 1000:0112  int 18h
// 1000:0114  cmp bh,1
// 1000:0117  jnz 0105h
// 1000:0119  ret
void tick_wait(CpuState* cpu) {
    cpu->cycles += 1;
    cpu->cx = rt_read16(cpu, cpu->es, 0x10);
    for (;;) {
        passes++;
        cpu->cycles += 4;
        cpu->bx = (uint16_t)(rt_read16(cpu, cpu->es, 0x10) - cpu->cx);
        rt_flags_cmp16(cpu, cpu->bx, cpu->dx);
        if (!(cpu->flags & RT_CF)) break;
        cpu->cycles += 4;
        rt_set_hi(&cpu->ax, 0x01);
        dos_int(cpu, 0x18);
        rt_flags_cmp8(cpu, rt_hi(cpu->bx), 1);
        rt_poll(cpu, 0x0117);
        if (cpu->flags & RT_ZF) break;
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The key-sense loop as bytes for the interpreter, which polls at the taken
// jump back, keyed by its target.
const char* SENSE_SOURCE = R"(
    org 100h
again:
    mov ah, 01h
    int 18h
    test bh, bh
    jz again
    ret
)";

struct WaitLoopTest : MachineTest {
    struct Result {
        std::vector<Visit> trace;
        CpuState end;
        uint64_t passes;
        uint16_t ticks;
        uint64_t idle_runs;
    };
    // press_frame 0: no key.
    Result run(const std::function<void(CpuState&)>& loop, int skip, int32_t press_frame) {
        TearDown();
        SetUp();
        host_keyboard = KeyboardState{};
        rt_loop_skip_setting = skip;
        km_set_handler(0, tick);
        km_hook(cpu, 0x08, 0);
        start_timer(0x6000);  // 10 ms
        cpu.flags = RT_IF;
        cpu.es = KM_HANDLER_SEG;
        cpu.dx = 7;  // ticks of the tick wait
        trace.clear();
        passes = 0;
        idle_runs = 0;
        press_at_frame = press_frame;
        press_code = 0x1C;
        pc98_scheduler_probe = probe;
        loop(cpu);
        pc98_scheduler_probe = nullptr;
        Result r{trace, cpu, passes, kt_peek16(cpu, kt_lin(KM_HANDLER_SEG, 0x10)), idle_runs};
        return r;
    }
    // Runs the loop both ways; the last scheduler run is at frame end_frame.
    Result compare(const std::function<void(CpuState&)>& loop, const char* name, int32_t press_frame,
                   int32_t end_frame) {
        Result on = run(loop, 1, press_frame), off = run(loop, 0, press_frame);
        SCOPED_TRACE(name);
        EXPECT_EQ(on.end.cycles, off.end.cycles);
        EXPECT_EQ(memcmp(&on.end, &off.end, 2 * RT_REG_WORDS), 0);  // registers, flags, return address
        EXPECT_EQ(on.ticks, off.ticks);
        EXPECT_EQ(on.trace.size(), off.trace.size());
        for (size_t i = 0; i < on.trace.size() && i < off.trace.size(); i++)
            if (!(on.trace[i] == off.trace[i])) {
                ADD_FAILURE() << "scheduler run " << i << ": key " << std::hex << on.trace[i].key << " / "
                              << off.trace[i].key << std::dec << ", cycles " << on.trace[i].cycles << " / "
                              << off.trace[i].cycles;
                break;
            }
        if (!off.trace.empty()) {
            EXPECT_EQ(off.trace.back().frames, end_frame);
        }
        EXPECT_GE(on.ticks, 3);
        // The skip took the loop to its events: pass by pass it took every
        // pass, skipping a few per event.
        EXPECT_GT(on.idle_runs, on.trace.size() / 2);
        EXPECT_EQ(off.idle_runs, 0u);
        if (off.passes) {
            EXPECT_GT(off.passes, 50000u);
            EXPECT_LT(on.passes, 4 * on.trace.size() + 10);
        }
        return on;
    }
    std::function<void(CpuState&)> translated(TranslatedFn fn) {
        return [fn](CpuState& c) { EXPECT_TRUE(kt_near_call(c, fn, 0x0200)); };
    }
};

TEST_F(WaitLoopTest, KeySenseLoopSkipsExactly) {
    Result r = compare(translated(sense_wait), "sense", 3, 3);
    EXPECT_EQ(r.end.ax, 0x1C0D);
}

TEST_F(WaitLoopTest, KeyGroupLoopSkipsExactly) { compare(translated(group_wait), "key group", 3, 3); }

// Without a key the wait ends by the timer, inside a frame; with a key at the
// second frame end it ends there, before its ticks are up.
TEST_F(WaitLoopTest, TickWaitSkipsExactlyToTheTimerOrTheKey) {
    Result r = compare(translated(tick_wait), "ticks", 0, 3);
    EXPECT_EQ(r.end.bx, 7);
    EXPECT_EQ(r.ticks, 7);
    r = compare(translated(tick_wait), "ticks, key", 2, 2);
    EXPECT_EQ(r.end.bx >> 8, 1);
    EXPECT_LT(r.end.bx & 0xFF, 7);
}

TEST_F(WaitLoopTest, InterpretedKeySenseLoopSkipsExactly) {
    KtBytes code = kt_nasm(SENSE_SOURCE);
    ASSERT_FALSE(code.empty());
    Result r = compare(
        [&code](CpuState& c) {
            kt_poke_bytes(c, kt_lin(c.cs, 0x100), code);
            rt_push16(&c, 0x0200);
            rt_interpret(&c, 0x0100);
            EXPECT_EQ(c.ret_ip, 0x0200);
        },
        "interpreted", 3, 3);
    EXPECT_EQ(r.end.ax, 0x1C0D);
}

}  // namespace

}  // namespace wait_loop_test
