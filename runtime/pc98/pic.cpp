// Interrupt controllers: requests, masks, priorities, end of interrupt and
// delivery into the guest's handlers.
#include "runtime/pc98/pic.h"

#include "runtime/core/dispatch.h"
#include "runtime/core/log.h"
#include "runtime/pc98/pc98.h"

// All interrupts masked, nothing requested.
static const Pc98Pic PIC_START = {0, 0, 0xFF, 0xFF, 0, {}, -1, {}, 0};
// Live state shared by everything below. Requests enter through pic_raise and move from pic_irr to
// pic_isr on delivery.
Pc98Pic pc98_pic = PIC_START;

void pic_reset() {
    pc98_pic = PIC_START;
    // rt_irq_pending lies outside the copied struct, so it must be recomputed here.
    pic_update_pending();
}

// The top three bits of value pick the command: 60h-67h ends the named level, 20h-27h the best one
// in service, and others do nothing. For example, pic_eoi(1, 0x63) clears bit 11.
void pic_eoi(int pic, uint8_t value) {
    int base = pic ? 8 : 0;
    if ((value & 0xE0) == 0x60) {
        pc98_pic.pic_isr &= (uint16_t)~(1u << (base + (value & 7)));
    } else if ((value & 0xE0) == 0x20) {
        // Non-specific: the best key in service on this controller is its lowest bit.
        unsigned bits = (pc98_pic.pic_isr >> base) & 0xFFu;
        if (bits) pc98_pic.pic_isr &= (uint16_t)~(1u << (base + __builtin_ctz(bits)));
    }
}

// Delivering a slave IRQ also sets the master's bit 7, so both controllers need an end of
// interrupt.
void pic_default_eoi(int slave) {
    if (slave) pic_eoi(1, 0x20);
    pic_eoi(0, 0x20);
}

uint8_t pic_port_in(uint16_t port) {
    switch (port) {
    case 0x00: return (uint8_t)pc98_pic.pic_isr;
    case 0x02: return pc98_pic.master_mask;
    case 0x08: return (uint8_t)(pc98_pic.pic_isr >> 8);
    default: return pc98_pic.slave_mask;  // 0Ah
    }
}

void pic_port_out(uint16_t port, uint8_t value) {
    switch (port) {
    case 0x00: pic_eoi(0, value); break;
    case 0x02: pc98_pic.master_mask = value; break;
    case 0x08: pic_eoi(1, value); break;
    default: pc98_pic.slave_mask = value; break;  // 0Ah
    }
    // A new mask can release or hold back a request that is already waiting.
    pic_update_pending();
}

static void note_irq0_lateness(int64_t now_ns) {
    if (pc98_pic.irq0_raise_ns < 0) return;
    int64_t late = now_ns - pc98_pic.irq0_raise_ns;
    // Bounds are inclusive nanoseconds: 19999 falls in bucket 1, 20000 in bucket 2.
    int bucket = late <= 4999 ? 0 : late <= 19999 ? 1 : late <= 49999 ? 2 : late <= 99999 ? 3
               : late <= 499999 ? 4 : 5;
    pc98_pic.irq0_late_buckets[bucket]++;
    if (late > pc98_pic.irq0_late_max_ns) pc98_pic.irq0_late_max_ns = late;
    // Marks the request as measured, so the next expiry of the counter records a fresh time.
    pc98_pic.irq0_raise_ns = -1;
}

// Delivers requests best first, checking IF, masks and in-service bits afresh on each pass.
void pic_deliver(CpuState* cpu) {
    while (pc98_pic.pic_irr != 0 && (cpu->flags & RT_IF)) {
        uint16_t eligible = pc98_pic.pic_irr & (uint16_t)~pic_mask_word();
        int cand = -1;
        for (int irq = 0; irq < 16; irq++) {
            if (!(eligible & (1u << irq))) continue;
            // IRQ 7 and IRQ 8 share key 112; the strict comparison keeps IRQ 7.
            if (cand < 0 || pic_key(irq) < pic_key(cand)) cand = irq;
        }
        if (cand < 0) return;
        // The candidate must beat everything in service: during IRQ 3 (key 48), IRQ 1 (16) gets
        // through and IRQ 5 (80) waits. The cascade bit's key of 112 also keeps slave IRQs from
        // nesting in each other.
        for (int irq = 0; irq < 16; irq++) {
            if ((pc98_pic.pic_isr & (1u << irq)) && !(pic_key(cand) < pic_key(irq))) return;
        }
        pc98_pic.pic_isr |= (uint16_t)(1u << cand);
        if (cand >= 8) pc98_pic.pic_isr |= 0x80;  // the master's cascade input
        pc98_pic.pic_irr &= (uint16_t)~(1u << cand);
        // The handler's polling points see the request gone.
        pic_update_pending();
        pc98_pic.irq_counts[cand]++;
        if (cand == 2) pc98_pic.vsync_armed = 0;
        if (cand == 0) note_irq0_lateness(pc98_clock.now_ns);
        // IRQ 0 enters vector 08h, IRQ 15 vector 17h.
        rt_int_guest(cpu, (uint8_t)(cand + 8));
    }
}

void pc98_print_irq_stats() {
    for (int irq = 0; irq < 16; irq++) {
        if (pc98_pic.irq_counts[irq])
            rt_log("IRQ %d: %ld interrupts", irq, (long)pc98_pic.irq_counts[irq]);
    }
    rt_log("frames: %ld", (long)pc98_clock.frame_counter);
    // Buckets are not cumulative: a 12 us delay counts only under "<20us".
    const uint32_t* b = pc98_pic.irq0_late_buckets;
    rt_log("IRQ 0 lateness: <5us %ld, <20us %ld, <50us %ld, <100us %ld, <500us %ld, more %ld, "
           "max %lld us",
           (long)b[0], (long)b[1], (long)b[2], (long)b[3], (long)b[4], (long)b[5],
           (long long)(pc98_pic.irq0_late_max_ns / 1000));
    rt_log("PIC: pending %04x, in service %04x, masks %02x/%02x", pc98_pic.pic_irr,
           pc98_pic.pic_isr, pc98_pic.master_mask, pc98_pic.slave_mask);
}
