// Counter 0 of the interval timer: control word, count writes and reads,
// expiry into IRQ 0.
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"

// Stopped until a count is written; reads and writes start with the low byte.
static const PitCounter PIT_START = {0, 0, 1, 0, 0, 0, PIT_STOPPED, 1, 0, 0};
PitCounter pc98_pit = PIT_START;

void pit_reset() { pc98_pit = PIT_START; }

int64_t pit_period_from_reload(uint16_t reload) {
    int64_t counts = reload ? reload : 65536;
    return counts * 1000000000LL / PIT_CLOCK_HZ;
}

void pit_control(uint8_t v) {
    if (v >= 0x40) return;  // counters 1 and 2, read-back: not modelled
    pc98_pit.pit_read_low = 1;
    int access = (v >> 4) & 3;
    if (access == 0) return;  // latch command: the count is taken at the low-byte read
    pc98_pit.pit_write_low = 1;
    pc98_pit.pit_access = access;
    pc98_pit.pit_mode = (v >> 1) & 7;
    pc98_pit.pit_next_irq_ns = PIT_STOPPED;
}

void pit_count_write(CpuState* cpu, uint8_t b) {
    pc98_update_now(cpu);
    PitCounter& p = pc98_pit;
    if (p.pit_access == 1) {
        p.pit_reload = b;
    } else if (p.pit_access == 2) {
        p.pit_reload = (uint16_t)(b << 8);
    } else if (p.pit_write_low) {
        p.pit_reload = (uint16_t)((p.pit_reload & 0xFF00) | b);
        p.pit_write_low = 0;
        return;
    } else {
        p.pit_reload = (uint16_t)((p.pit_reload & 0x00FF) | (b << 8));
        p.pit_write_low = 1;
    }
    p.pit_period_ns = pit_period_from_reload(p.pit_reload);
    p.pit_next_irq_ns = pc98_clock.now_ns + p.pit_period_ns;
    rt_poll_deadline = 0;
}

uint16_t pit_current_count() {
    const PitCounter& p = pc98_pit;
    if (p.pit_next_irq_ns == PIT_STOPPED || p.pit_period_ns == 0) return p.pit_reload;
    int64_t counts = p.pit_reload ? p.pit_reload : 65536;
    // Wide product: a counter overdue by hours must not overflow.
    __int128 left = (__int128)(p.pit_next_irq_ns - pc98_clock.now_ns) * counts;
    return (uint16_t)(int64_t)(left / p.pit_period_ns);
}

uint8_t pit_count_read(CpuState* cpu) {
    pc98_update_now(cpu);
    if (pc98_pit.pit_read_low) {
        pc98_pit.pit_latch = pit_current_count();
        pc98_pit.pit_read_low = 0;
        return (uint8_t)pc98_pit.pit_latch;
    }
    pc98_pit.pit_read_low = 1;
    return (uint8_t)(pc98_pit.pit_latch >> 8);
}

void pit_expire(int64_t now_ns) {
    PitCounter& p = pc98_pit;
    if (pc98_pic.irq0_raise_ns < 0) pc98_pic.irq0_raise_ns = p.pit_next_irq_ns;
    pic_raise(0);
    if (p.pit_mode == 0) {
        p.pit_next_irq_ns = PIT_STOPPED;
    } else if (p.pit_next_irq_ns + p.pit_period_ns <= now_ns) {
        p.pit_next_irq_ns = now_ns + p.pit_period_ns;  // more than one period late
    } else {
        p.pit_next_irq_ns += p.pit_period_ns;
    }
}
