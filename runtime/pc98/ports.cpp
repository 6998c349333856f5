// I/O port dispatch: time charge, the video part's first refusal, the
// machine's own ports, the sound-board ports and the display status.

#include "runtime/core/log.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "runtime/pc98/video.h"
#include "runtime/pc98/watch.h"

Pc98Ports pc98_ports = {{0, 0}, 0, 0x80, 0, 0, 0};

// Emulated nanoseconds of one access; a word access is charged once.
enum { NS_IN8 = 865, NS_IN16 = 560, NS_OUT8 = 649, NS_OUT16 = 420 };

// cycles += cycles_per_ms x ns / 1,000,000 with the remainder carried exactly.
static inline void charge(CpuState* cpu, int64_t ns) {
    int64_t x = (int64_t)pc98_clock.cycles_per_ms * ns + pc98_clock.port_cycle_millionths;
    cpu->cycles += (uint64_t)(x / 1000000);
    pc98_watch_charge((uint64_t)(x / 1000000));
    pc98_clock.port_cycle_millionths = x % 1000000;
}

// ---------------------------------------------------------------------------
// Sound board: 188h/18Ah low bank, 18Ch/18Eh high bank; address then data.

static inline int high_bank_present() {
    return pc98_sound_mode == 2 || (pc98_sound_mode == 3 && (pc98_ports.a460_value & 1));
}

void (*pc98_opna_write_observer)(uint16_t port, uint8_t value, int64_t ns);
int pc98_opna_busy_reads;
uint8_t pc98_port42_value = 0x94;

static void opna_out(CpuState* cpu, uint16_t port, uint8_t v) {
    pc98_update_now(cpu);
    if (pc98_opna_write_observer) pc98_opna_write_observer(port, v, pc98_clock.now_ns);
    int bank = (port >> 2) & 1, role = (port >> 1) & 1, index = 2 * bank + role;
    if (role == 0) pc98_ports.opna_latch[bank] = v;
    if (pc98_sound_mode == 0) return;
    if (bank == 0) {
        if (pc98_sound_mode >= 2) board_write(index, v, pc98_clock.now_ns);
        // A timer or interrupt change of the chip is seen at the next polling point.
        rt_poll_deadline = 0;
    } else if (high_bank_present()) {
        board_write(index, v, pc98_clock.now_ns);
        rt_poll_deadline = 0;
    }
}

static uint8_t opna_read(CpuState* cpu, uint16_t port) {
    pc98_update_now(cpu);
    int bank = (port >> 2) & 1, role = (port >> 1) & 1, index = 2 * bank + role;
    if (pc98_sound_mode == 0) return 0xFF;
    if (bank) return high_bank_present() ? board_read(index, pc98_clock.now_ns) : 0xFF;
    if (role == 1 && pc98_ports.opna_latch[0] == 0xFF) {
        // Chip identification.
        if (pc98_sound_mode == 2) return 0x01;
        if (pc98_sound_mode == 3) return pc98_ports.a460_value & 1;
        return 0x00;
    }
    return pc98_sound_mode >= 2 ? board_read(index, pc98_clock.now_ns) : 0x00;
}

static uint8_t opna_in(CpuState* cpu, uint16_t port) {
    uint8_t v = opna_read(cpu, port);
    if (!(port & 2) && pc98_opna_busy_reads > 0) {
        pc98_opna_busy_reads--;
        v |= 0x80;
    }
    return v;
}

// ---------------------------------------------------------------------------
// Display status (ports 60h and A0h): FIFO empty, vertical retrace in the
// first 6% of every frame, horizontal blanking in the first quarter of each
// of 440 lines.

enum { LINES_PER_FRAME = 440 };

// trunc() of a value from 0 up to the line count: the conversion to an
// integer truncates the same way and needs no library call.
static inline double whole_part(double x) { return (double)(int64_t)x; }

static uint8_t status_at(int64_t pos) {
    double v = (double)pos / (double)pc98_clock.frame_period_ns;
    double h = LINES_PER_FRAME * v;
    uint8_t s = 0x04;
    if (v < 0.06) s |= 0x20;
    if (h - whole_part(h) < 0.25) s |= 0x40;
    return s;
}

static uint8_t display_status(CpuState* cpu) {
    Pc98Clock& c = pc98_clock;
    if (cpu->cycles >= rt_poll_deadline || rt_irq_pending) pc98_run_scheduler(cpu);
    pc98_update_now(cpu);
    int64_t period = c.frame_period_ns;
    int64_t pos = c.now_ns % period;
    uint8_t status = status_at(pos);
    if (cpu->cycles - pc98_ports.status_last_cycles <= 32 &&
        status == pc98_ports.status_last_value) {
        // The program polls and nothing changed: leap to the next change of
        // either bit, never past the next scheduled event.
        double line_ns = (double)period / LINES_PER_FRAME;
        double l = (double)pos / line_ns, li = whole_part(l);
        int64_t edge_h = l - li < 0.25 ? (int64_t)(line_ns * (li + 0.25)) + 1
                                       : (int64_t)(line_ns * (li + 1.0)) + 1;
        int64_t v_end = (int64_t)((double)period * 0.06);
        int64_t edge_v = pos < v_end ? v_end : period;
        int64_t t = (c.now_ns - pos) + (edge_h < edge_v ? edge_h : edge_v);
        int64_t dt = pc98_time_of_cycles(rt_poll_deadline);
        if (dt > c.now_ns && dt < t) t = dt;
        if (t > c.now_ns) {
            c.time_offset_ns += t - c.now_ns;
            c.now_ns = t;
            rt_poll_deadline = 0;
            pc98_run_scheduler(cpu);
            status = status_at(c.now_ns % period);
        }
    }
    pc98_ports.status_last_cycles = cpu->cycles;
    pc98_ports.status_last_value = status;
    return status;
}

// ---------------------------------------------------------------------------
// The machine's own ports.

uint8_t pc98_port_in(CpuState* cpu, uint16_t port) {
    switch (port) {
    case 0x00: case 0x02: case 0x08: case 0x0A: return pic_port_in(port);
    case 0x31: return pc98_ports.port31_value;
    case 0x42: return pc98_port42_value;
    case 0x60: return display_status(cpu);
    case 0xA0: {
        uint8_t v = display_status(cpu);
        if (pc98_ports.gdc_full_reads > 0) {
            pc98_ports.gdc_full_reads--;
            v = (uint8_t)((v & ~0x04) | 0x02);  // FIFO full, not empty
        }
        return v;
    }
    case 0x71: return pit_count_read(cpu);
    case 0x188: case 0x18A: case 0x18C: case 0x18E: return opna_in(cpu, port);
    case 0xA460: return pc98_sound_mode == 3 ? (uint8_t)(pc98_ports.a460_value | 0x40) : 0xFF;
    default: break;
    }
    // The probe ports of other board addresses answer without a trace.
    if ((port & 0xF0F1) == 0x0080) return 0xFF;
    rt_log("in8 port %04x -> ff (not modelled)", port);
    return 0xFF;
}

void pc98_port_out(CpuState* cpu, uint16_t port, uint8_t value) {
    switch (port) {
    case 0x00: case 0x02: case 0x08: case 0x0A: pic_port_out(port, value); return;
    case 0x64: pc98_pic.vsync_armed = 1; return;
    case 0x71: pit_count_write(cpu, value); return;
    case 0x77: pit_control(value); return;
    case 0x5F: case 0x73: case 0x75: return;
    case 0x188: case 0x18A: case 0x18C: case 0x18E: opna_out(cpu, port, value); return;
    case 0xA460: pc98_ports.a460_value = value & 0x03; return;
    default: break;
    }
    // The older sound board and the other board addresses: ignored silently.
    if ((port & 0xFCF9) == 0x0088) return;
    rt_log("out8 port %04x = %02x (not modelled)", port, value);
}

// ---------------------------------------------------------------------------
// Entry points of IN and OUT.

void (*pc98_port_watch)(uint16_t port, uint8_t value, int write) = nullptr;

static inline uint8_t read_byte(CpuState* cpu, uint16_t port) {
    uint8_t b;
    if (!video_port_in(port, &b)) b = pc98_port_in(cpu, port);
    if (pc98_port_watch) pc98_port_watch(port, b, 0);
    return b;
}

static inline void write_byte(CpuState* cpu, uint16_t port, uint8_t value) {
    if (!video_port_out(port, value)) pc98_port_out(cpu, port, value);
    if (pc98_port_watch) pc98_port_watch(port, value, 1);
}

uint8_t pc98_in8(CpuState* cpu, uint16_t port) {
    rt_progress_counter++;
    charge(cpu, NS_IN8);
    return read_byte(cpu, port);
}

uint16_t pc98_in16(CpuState* cpu, uint16_t port) {
    rt_progress_counter++;
    charge(cpu, NS_IN16);
    uint8_t lo = read_byte(cpu, port);
    uint8_t hi = read_byte(cpu, (uint16_t)(port + 1));
    return (uint16_t)(lo | (hi << 8));
}

void pc98_out8(CpuState* cpu, uint16_t port, uint8_t value) {
    rt_progress_counter++;
    charge(cpu, NS_OUT8);
    write_byte(cpu, port, value);
}

void pc98_out16(CpuState* cpu, uint16_t port, uint16_t value) {
    rt_progress_counter++;
    charge(cpu, NS_OUT16);
    write_byte(cpu, port, (uint8_t)value);
    write_byte(cpu, (uint16_t)(port + 1), (uint8_t)(value >> 8));
}
