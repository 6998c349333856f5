// Counter 0 of the interval timer: control words, count access, periods,
// one-shot and periodic expiry.
#include "runtime/core/interp.h"
#include "tests/runtime/pc98/machine_test.h"
#include "tests/support/kt_nasm.h"

namespace pit_test {

namespace {

using PitTest = MachineTest;

TEST_F(PitTest, PeriodFromTheCount) {
    struct Case {
        uint16_t reload;
        int64_t period_ns;
    } cases[] = {
        {0x6000, 10000000},  // 100 Hz
        {0, 26666666},       // 0 counts as 65536
        {1, 406},
        {2458, 1000162},
        {0xFFFF, 26666259},
    };
    for (const Case& c : cases) EXPECT_EQ(pit_period_from_reload(c.reload), c.period_ns) << c.reload;
}

TEST_F(PitTest, TenMillisecondCounterAndItsCount) {
    pc98_out8(&cpu, 0x77, 0x36);
    pc98_out8(&cpu, 0x71, 0x00);
    EXPECT_EQ(pc98_pit.pit_next_irq_ns, PIT_STOPPED);  // low byte alone does not start it
    pc98_out8(&cpu, 0x71, 0x60);
    EXPECT_EQ(pc98_pit.pit_reload, 0x6000);
    EXPECT_EQ(pc98_pit.pit_period_ns, 10000000);
    EXPECT_EQ(pc98_pit.pit_mode, 3);
    EXPECT_EQ(pc98_pit.pit_next_irq_ns, pc98_clock.now_ns + 10000000);
    EXPECT_EQ(rt_poll_deadline, 0u);  // the scheduler must look at the new counter
    uint8_t lo = pc98_in8(&cpu, 0x71);
    uint8_t hi = pc98_in8(&cpu, 0x71);
    uint16_t count = (uint16_t)(lo | hi << 8);
    EXPECT_LT(count, 0x6000);
    EXPECT_GT(count, 0x5FF0);
    // The high byte comes from the latch taken at the low-byte read.
    EXPECT_EQ(pc98_pit.pit_latch, count);
}

TEST_F(PitTest, AccessModesOfTheControlWord) {
    struct Case {
        uint8_t control;
        std::vector<uint8_t> writes;
        uint16_t reload;
        bool started;
    } cases[] = {
        {0x30, {0x34}, 0x0034, false},       // low then high: one byte changes the low half only
        {0x30, {0x34, 0x12}, 0x1234, true},
        {0x10, {0x34}, 0x0034, true},        // low byte only
        {0x20, {0x12}, 0x1200, true},        // high byte only
        {0x34, {0x00, 0x60, 0x10}, 0x6010, true},  // a third byte begins the next pair
    };
    for (const Case& c : cases) {
        pit_reset();
        pc98_pit.pit_reload = 0;
        pc98_out8(&cpu, 0x77, c.control);
        for (uint8_t b : c.writes) pc98_out8(&cpu, 0x71, b);
        EXPECT_EQ(pc98_pit.pit_reload, c.reload) << std::hex << (int)c.control;
        EXPECT_EQ(pc98_pit.pit_next_irq_ns != PIT_STOPPED, c.started) << std::hex << (int)c.control;
    }
}

TEST_F(PitTest, ControlWordStopsTheCounterAndOthersAreIgnored) {
    start_timer(0x6000);
    PitCounter before = pc98_pit;
    pc98_out8(&cpu, 0x77, 0x76);  // counter 1
    pc98_out8(&cpu, 0x77, 0xB6);  // counter 2
    pc98_out8(&cpu, 0x77, 0xE2);  // read-back
    EXPECT_EQ(memcmp(&before, &pc98_pit, sizeof before), 0);
    pc98_out8(&cpu, 0x77, 0x00);  // latch command: the counter runs on
    EXPECT_EQ(pc98_pit.pit_next_irq_ns, before.pit_next_irq_ns);
    EXPECT_EQ(pc98_pit.pit_read_low, 1);
    pc98_out8(&cpu, 0x77, 0x30);  // a new mode stops it until its count is written
    EXPECT_EQ(pc98_pit.pit_next_irq_ns, PIT_STOPPED);
    EXPECT_EQ(pc98_pit.pit_mode, 0);
    // A stopped counter reads its reload value.
    EXPECT_EQ(pc98_in8(&cpu, 0x71), 0x00);
    EXPECT_EQ(pc98_in8(&cpu, 0x71), 0x60);
}

TEST_F(PitTest, OneShotFiresOnce) {
    start_timer(0x6000, 0x30);  // mode 0
    uint64_t period = 10 * KM_MS;
    run_at(period + 1000);
    EXPECT_EQ(pc98_pic.pic_irr & 1, 1);
    EXPECT_EQ(pc98_pit.pit_next_irq_ns, PIT_STOPPED);
    pc98_pic.pic_irr = 0;
    run_at(5 * period);
    EXPECT_EQ(pc98_pic.pic_irr & 1, 0);
}

TEST_F(PitTest, PeriodicModeAfterAStall) {
    start_timer(0x6000);  // mode 3, 10 ms
    int64_t start = pc98_pit.pit_next_irq_ns - 10000000;
    run_at(10 * KM_MS + 1000);
    EXPECT_EQ(pc98_pic.pic_irr & 1, 1);
    EXPECT_EQ(pc98_pit.pit_next_irq_ns, start + 20000000);  // on the grid
    pc98_pic.pic_irr = 0;
    // Three periods pass without a scheduler call: one request, then one
    // period after the current time.
    run_at(50 * KM_MS + 600);
    EXPECT_EQ(pc98_pic.pic_irr & 1, 1);
    EXPECT_EQ(pc98_pit.pit_next_irq_ns, pc98_clock.now_ns + 10000000);
    pc98_pic.pic_irr = 0;
    run_at(50 * KM_MS + 700);
    EXPECT_EQ(pc98_pic.pic_irr & 1, 0);
}

TEST_F(PitTest, SlightlyLateExpiryKeepsTheGrid) {
    start_timer(0x6000);
    int64_t first = pc98_pit.pit_next_irq_ns;
    run_at(19 * KM_MS);  // 9 ms late: less than a period
    EXPECT_EQ(pc98_pit.pit_next_irq_ns, first + 10000000);
    EXPECT_EQ(pc98_pic.irq0_raise_ns, first);
}

TEST_F(PitTest, DeadlineIsTheTimer) {
    start_timer(2458 / 2);  // about 0.5 ms
    run_at(100);
    double expect = (double)(pc98_pit.pit_next_irq_ns - pc98_clock.time_offset_ns) /
                    pc98_clock.ns_per_cycle;
    EXPECT_EQ(rt_poll_deadline, (uint64_t)expect);
}

// A guest program, run by the interpreter, that hooks vector 08h, programs
// the timer for 10 ms, unmasks IRQ 0 and counts five ticks with EOI.
const char* const TICK_PROGRAM = R"(bits 16
org 100h
    cli
    push ds
    xor ax, ax
    mov ds, ax
    mov word [8*4], handler
    mov [8*4+2], cs
    pop ds
    mov al, 36h
    out 77h, al
    mov al, 00h
    out 71h, al
    mov al, 60h
    out 71h, al
    in al, 02h
    and al, 0FEh
    out 02h, al
    sti
spin:
    cmp word [cs:ticks], 5
    jb spin
    cli
    ret
handler:
    push ax
    inc word [cs:ticks]
    mov al, 20h
    out 00h, al
    pop ax
    iret
ticks: dw 0
)";

TEST_F(PitTest, InterpretedProgramCountsTicksInEmulatedTime) {
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(kt_nasm(TICK_PROGRAM, &image, &error)) << error;
    const uint16_t seg = 0x4000;
    kt_poke_bytes(cpu, kt_lin(seg, 0x100), image);
    cpu.cs = cpu.ds = cpu.es = seg;
    cpu.flags = 0;
    rt_push16(&cpu, 0xFFFF);  // the program's final RET leaves the interpreter
    std::string err = km_stderr([&] { rt_interpret(&cpu, 0x100); });
    uint32_t ticks_at = kt_lin(seg, (uint16_t)(0x100 + image.size() - 2));
    EXPECT_EQ(kt_peek16(cpu, ticks_at), 5);
    EXPECT_EQ(pc98_pic.irq_counts[0], 5u);
    // Five periods of emulated time, and the loop was skipped, not iterated.
    EXPECT_GE(pc98_clock.now_ns, 50000000);
    EXPECT_LT(pc98_clock.now_ns, 50100000);
    EXPECT_EQ(pc98_pic.pic_isr, 0);
    EXPECT_EQ(pc98_clock.frame_counter, 2);
}

}  // namespace

}  // namespace pit_test
