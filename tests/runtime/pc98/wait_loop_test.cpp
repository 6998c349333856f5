// Wait loops around the BIOS keyboard reads: the idle-loop skip takes them
// to each next event and lands where running them pass by pass lands, at
// every scheduler run and at the end.
#include <string.h>

#include "runtime/dos/dos.h"
#include "runtime/host/keyboard.h"
#include "tests/runtime/pc98/machine_test.h"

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

// The key comes at a frame end: in the scheduler's work of that frame.
void probe(CpuState*, uint32_t key, uint64_t cycles) {
    trace.push_back({key, cycles, pc98_clock.frame_counter});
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

struct WaitLoopTest : MachineTest {
    struct Result {
        std::vector<Visit> trace;
        CpuState end;
        uint64_t passes;
        uint16_t ticks;
    };
    Result run(TranslatedFn loop, int skip) {
        TearDown();
        SetUp();
        host_keyboard = KeyboardState{};
        rt_loop_skip_setting = skip;
        km_set_handler(0, tick);
        km_hook(cpu, 0x08, 0);
        start_timer(0x6000);  // 10 ms
        cpu.flags = RT_IF;
        trace.clear();
        passes = 0;
        press_at_frame = 3;
        press_code = 0x1C;
        pc98_scheduler_probe = probe;
        EXPECT_TRUE(kt_near_call(cpu, loop, 0x0200));
        pc98_scheduler_probe = nullptr;
        Result r{trace, cpu, passes, kt_peek16(cpu, kt_lin(KM_HANDLER_SEG, 0x10))};
        return r;
    }
    void compare(TranslatedFn loop, const char* name) {
        Result on = run(loop, 1), off = run(loop, 0);
        SCOPED_TRACE(name);
        EXPECT_EQ(on.end.cycles, off.end.cycles);
        EXPECT_EQ(memcmp(&on.end, &off.end, 2 * RT_REG_WORDS), 0);  // registers, flags, return address
        EXPECT_EQ(on.ticks, off.ticks);
        ASSERT_EQ(on.trace.size(), off.trace.size());
        for (size_t i = 0; i < on.trace.size(); i++) ASSERT_TRUE(on.trace[i] == off.trace[i]) << "scheduler run " << i;
        // The key came at the third frame end and the loop left after it.
        EXPECT_EQ(off.trace.back().frames, 3);
        EXPECT_GE(on.ticks, 5);
        // Pass by pass it took every pass; skipping, a few per event.
        EXPECT_GT(off.passes, 100000u);
        EXPECT_LT(on.passes, 4 * on.trace.size() + 10);
    }
};

TEST_F(WaitLoopTest, KeySenseLoopSkipsExactly) {
    compare(sense_wait, "sense");
    EXPECT_EQ(cpu.ax, 0x1C0D);
}

TEST_F(WaitLoopTest, KeyGroupLoopSkipsExactly) { compare(group_wait, "key group"); }

}  // namespace
