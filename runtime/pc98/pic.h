// The two cascaded interrupt controllers, modelled as one 16-bit pair of
// request and in-service words, and counter 0 of the interval timer.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"

struct Pc98Pic {
    uint16_t pic_irr;  // requests: bits 0-7 master IRQ 0-7, bits 8-15 slave IRQ 8-15
    uint16_t pic_isr;  // in service, same layout
    uint8_t master_mask;  // port 02h; bit i masks IRQ i
    uint8_t slave_mask;   // port 0Ah; bit i masks IRQ 8 + i
    int32_t vsync_armed;  // set by port 64h, cleared when IRQ 2 is delivered
    uint32_t irq_counts[16];
    int64_t irq0_raise_ns;  // time of the IRQ 0 request not yet delivered; -1 none
    uint32_t irq0_late_buckets[6];
    int64_t irq0_late_max_ns;
};

// Counter 0; its 40-byte image is part of the machine snapshot.
struct PitCounter {
    int32_t pit_mode;       // bits 3-1 of the control word; 0 one-shot, else periodic
    int32_t pit_access;     // bits 5-4: 1 low byte, 2 high byte, 3 (and 0) low then high
    int32_t pit_write_low;  // 1: the next data write in access 3 is the low byte
    uint16_t pit_reload;    // 0 counts as 65536
    uint16_t reserved0;
    int64_t pit_period_ns;
    int64_t pit_next_irq_ns;  // INT64_MAX: stopped
    int32_t pit_read_low;     // 1: the next read of port 71h gives the low byte
    uint16_t pit_latch;
    uint16_t reserved1;
};
static_assert(sizeof(PitCounter) == 40, "PitCounter image");

enum : int64_t { PIT_STOPPED = INT64_MAX, PIT_CLOCK_HZ = 2457600 };

extern Pc98Pic pc98_pic;
extern PitCounter pc98_pit;

// Mask word: a masked master IRQ 7 masks the whole slave.
static inline uint16_t pic_mask_word() {
    uint8_t slave = (pc98_pic.master_mask & 0x80) ? 0xFF : pc98_pic.slave_mask;
    return (uint16_t)(pc98_pic.master_mask | (slave << 8));
}
static inline void pic_update_pending() {
    rt_irq_pending = (pc98_pic.pic_irr & (uint16_t)~pic_mask_word()) ? 1u : 0u;
}
static inline void pic_raise(int irq) {
    pc98_pic.pic_irr |= (uint16_t)(1u << irq);
    pic_update_pending();
}

// Priority key of an IRQ, lower is better.
static inline int pic_key(int irq) { return irq < 8 ? 16 * irq : irq + 104; }

// Back to the start-up state: all masked, nothing requested, timer stopped.
void pic_reset();
void pit_reset();
void pic_eoi(int pic, uint8_t value);
// The BIOS stub's end of interrupt on the master (0) or slave (1) PIC.
void pic_default_eoi(int slave);
void pic_deliver(CpuState* cpu);
// Ports 00h, 02h, 08h, 0Ah.
uint8_t pic_port_in(uint16_t port);
void pic_port_out(uint16_t port, uint8_t value);
void pc98_print_irq_stats();

int64_t pit_period_from_reload(uint16_t reload);
void pit_control(uint8_t value);
void pit_count_write(CpuState* cpu, uint8_t value);
uint8_t pit_count_read(CpuState* cpu);
// The current count, without latching.
uint16_t pit_current_count();

// Scheduler step when the counter is due: requests IRQ 0 and re-arms or
// stops the counter. At most one request per call; missed periods are lost.
void pit_expire(int64_t now_ns);
