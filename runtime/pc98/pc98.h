// The emulated PC-98 machine: clock, scheduler, ports.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "runtime/core/cpu.h"
#include "runtime/pc98/board.h"

struct StateStream;

// ---------------------------------------------------------------------------
// Clock.

enum : int64_t { PC98_FRAME_PERIOD_NS = 17724022 };  // one video frame, 56.42 per second

struct Pc98Clock {
    int32_t cycles_per_ms;     // emulated instructions per emulated millisecond
    double ns_per_cycle;       // 1,000,000 / cycles_per_ms
    int64_t time_offset_ns;    // added to the time derived from cycles (idle steps, status leaps)
    int64_t now_ns;            // machine time; never decreases
    int64_t frame_period_ns;
    int32_t frame_index;       // now_ns / frame_period_ns at the last frame end
    int32_t frame_counter;     // frame ends processed
    int64_t host_offset_ns;    // host monotonic time minus now_ns at the last synchronisation
    int32_t fast_time;         // 1: no pacing
    int32_t live_after_replay; // 1: the end of a loaded recording switches to live play
    // Fraction of a cycle carried between port accesses, in millionths of a
    // cycle, so that the charge of a port access is exact.
    int64_t port_cycle_millionths;
    int32_t max_frames;        // KESTO_MAX_FRAMES; -1 none
    int32_t save_at;           // KESTO_SAVE_AT; -1 none
    uint32_t board_edges_seen; // sound-board IRQ edge count at the previous scheduler call
};

extern Pc98Clock pc98_clock;
// 0 none, 1 "26k", 2 "opna", 3 "86" (default).
extern int32_t pc98_sound_mode;

// Machine time that an instruction count gives with the offset added. Any
// 64-bit count is safe: a time beyond 2^62 ns (146 years) stays there.
static inline int64_t pc98_time_of_cycles(uint64_t cycles) {
    const double ceiling = 4611686018427387904.0;  // 2^62
    double x = (double)cycles * pc98_clock.ns_per_cycle;
    int64_t t = x < ceiling ? (int64_t)x : (int64_t)ceiling;
    int64_t offset = pc98_clock.time_offset_ns;
    return offset > INT64_MAX - t ? INT64_MAX : t + offset;
}

// The instruction count at which the machine time reaches t (truncated),
// for any t; at least `floor`.
static inline uint64_t pc98_cycles_of_time(int64_t t, uint64_t floor) {
    double c = (double)(t - pc98_clock.time_offset_ns) / pc98_clock.ns_per_cycle;
    if (!(c > (double)floor)) return floor;
    return c < 18446744073709551616.0 ? (uint64_t)c : UINT64_MAX;  // 2^64
}

// Brings now_ns up to the time that cycles and the offset give; never backwards.
static inline void pc98_update_now(const CpuState* cpu) {
    int64_t t = pc98_time_of_cycles(cpu->cycles);
    if (t > pc98_clock.now_ns) pc98_clock.now_ns = t;
}

// Machine start-up; once, after the memory is allocated.
void pc98_init(CpuState* cpu);
// Fills the machine's entries of the core's machine record (the VRAM
// window, the scheduler, the ports, the PIC's end of interrupt); done when
// the program starts.
void pc98_wire_core();
// Brings the machine up to cpu->cycles, delivers interrupts, sets the next deadline.
void pc98_run_scheduler(CpuState* cpu);
// Test seam, null in the program: called at the end of every scheduler run
// with the key of the polling point visited last when the run began (CS << 16
// | offset; an interrupt handler's own polling points inside the run do not
// hide it) and cycles. It may set rt_poll_deadline to 0 so that every polling point comes
// back to it. While a probe is set, each run leaves PC98_NO_POLL_KEY in
// rt_poll_last_key as it begins: a run inside an interrupt handler that the
// run delivers (after the handler's STI, POPF or IRET) finds no key unless
// the handler has visited a polling point of its own since, never the key
// of the polling point that led to the outer run.
enum : uint32_t { PC98_NO_POLL_KEY = 0xFFFFFFFFu };
typedef void (*Pc98SchedulerProbe)(CpuState* cpu, uint32_t key, uint64_t cycles);
extern Pc98SchedulerProbe pc98_scheduler_probe;
// Lets 10 us of machine time pass and runs the scheduler (waits in the BIOS, play-on).
void pc98_idle_step(CpuState* cpu);
// Adds the emulated time of a native service to cycles.
void pc98_charge_us(CpuState* cpu, double microseconds);
// Emulated wall clock in seconds since 1970.
int64_t pc98_clock_seconds();
int32_t pc98_frame_counter();
// Frame index of the current machine time, as the key recording counts frames.
int32_t pc98_frame_index_now();
void pc98_key_changed(uint8_t code, int pressed);
void pc98_god_key();
void pc98_resync_after_load();
// Before a snapshot is taken: the machine time is brought up to the
// instruction counter and the sound board up to the machine time, as the
// next polling point would do, so that a snapshot's clocks agree exactly.
void pc98_settle_clocks(const CpuState* cpu);
// After a snapshot load: 1 when the loaded instruction counter gives the
// loaded machine time within one instruction at this rate; else 0 with a log line.
int pc98_loaded_counter_fits(const CpuState* cpu);
// Machine-core saver, both directions. Returns 0 when a loaded value was out
// of range and had to be replaced by a safe one (the state is then suspect).
int pc98_save_state(StateStream* stream);

// Machine-core snapshot fields through any transfer function: the saver
// above uses state_io; tests use their own buffer. Returns as pc98_save_state.
typedef void (*Pc98FieldIo)(void* context, void* field, size_t bytes);
int pc98_state_fields(Pc98FieldIo io, void* context, int loading);

// Host monotonic clock and sleep; replaceable so that pacing can be tested.
typedef int64_t (*Pc98HostNowFn)();
typedef void (*Pc98HostSleepFn)(uint32_t milliseconds);
void pc98_set_host_clock(Pc98HostNowFn now, Pc98HostSleepFn sleep_ms);
int64_t pc98_host_now_ns();
void pc98_host_sleep_ms(uint32_t milliseconds);

// Back to the state before pc98_init: default clock, all interrupts masked,
// timer stopped, ports, pacing and the video part (video_reset) as at start.
// Used by tests.
void pc98_reset_state();
// The whole machine as the program starts, before pc98_init: pc98_reset_state,
// the rest of the video part (video_reset_all), no sound board (board_reset),
// the keyboard empty, the ports' test answers at their start-up values. What
// is put in from outside stays: the scheduler's probe, the port observers, the
// host clock.
void pc98_reset();

// Frame-limit state hash: FNV-1a 64 over the fifteen register words and the
// whole memory.
uint64_t pc98_state_hash(const CpuState* cpu);

// ---------------------------------------------------------------------------
// I/O ports: pc98_in8 and its kin are declared in runtime/core/machine.h.
// Called, when set, with every byte that these entry points read (write 0)
// or write (write 1), after the machine has handled it; for observers such
// as a port log. Null by default.
extern void (*pc98_port_watch)(uint16_t port, uint8_t value, int write);
// The machine's own byte ports, after the video part declined them.
uint8_t pc98_port_in(CpuState* cpu, uint16_t port);
void pc98_port_out(CpuState* cpu, uint16_t port, uint8_t value);

struct Pc98Ports {
    uint8_t opna_latch[2];        // last address written to 188h and 18Ch
    uint8_t a460_value;           // last value written to A460h, AND 03h
    uint8_t port31_value;         // 80h
    uint64_t status_last_cycles;  // cycles at the last display-status read
    uint8_t status_last_value;    // result of that read
    // Test seam, not saved: the next this many reads of the graphics
    // controller's status (A0h) answer FIFO full (bit 1 set, bit 2 clear).
    int32_t gdc_full_reads;
};
extern Pc98Ports pc98_ports;

// Test seams of the sound board's ports; nothing at run time sets them.
// Called at every write to 188h, 18Ah, 18Ch or 18Eh with the machine time of
// the write (null: none), whatever the sound setting.
extern void (*pc98_opna_write_observer)(uint16_t port, uint8_t value, int64_t ns);
// The next this many status reads (188h, 18Ch) answer with the busy bit set.
extern int pc98_opna_busy_reads;
// Test seam of the system port 42h: its answer, 94h (bit 5 clear: the
// 2.4576 MHz timer-clock class) unless a test sets bit 5 for the other class.
extern uint8_t pc98_port42_value;
