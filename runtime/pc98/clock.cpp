// Machine clock: time from the instruction count, start-up, host clock,
// key hand-off to the recorder, and the machine-core snapshot.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/detect.h"
#include "runtime/core/front_end.h"
#include "runtime/core/game.h"
#include "runtime/core/log.h"
#include "runtime/core/settings.h"
#include "runtime/core/state_stream.h"
#include "runtime/pc98/bios.h"
#include "runtime/pc98/board.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "runtime/pc98/video.h"
#include "runtime/pc98/watch.h"

// Keeps the single Pc98Clock that the rest of the machine reads, and fills it in stages. The
// resets put back the start values, and pc98_init then lays the user's settings over them and
// starts the timer, video, sound board and front end in a fixed order. Snapshots run through one
// field list for both directions, which checks a loaded state against itself. After a load, the
// instruction counter is compared with the loaded machine time, and the host offset is set anew so
// that real time continues from there.
static const Pc98Clock CLOCK_START = {
    12000, 1000000.0 / 12000, 0, 0, PC98_FRAME_PERIOD_NS, 0, 0, 0, 0, 0, 0, -1, -1, 0,
};
Pc98Clock pc98_clock = CLOCK_START;
int32_t pc98_sound_mode = 3;

void pc98_reset_pacing();

// Also drops what pc98_init took from the settings, such as cycles_per_ms and max_frames, so
// pc98_init has to run after it for them to apply. The board, the keyboard and the host clock
// functions are left alone.
void pc98_reset_state() {
    pc98_clock = CLOCK_START;
    pc98_sound_mode = 3;
    pic_reset();
    pit_reset();
    pc98_ports = Pc98Ports{{0, 0}, 0, 0x80, 0, 0, 0};
    pc98_reset_pacing();
    bios_reset();
    video_reset();
}

// The board is gone afterwards, until pc98_init makes one. A host clock set by a test stays in
// force.
void pc98_reset() {
    pc98_reset_state();
    video_reset_all();
    board_reset();
    host_keyboard = KeyboardState{};
    pc98_opna_busy_reads = 0;
    pc98_port42_value = 0x94;
}

// ---------------------------------------------------------------------------
// Host clock.

// The front end's clock unless a test has set its own.
static Pc98HostNowFn host_now;
static Pc98HostSleepFn host_sleep;

// Each pointer falls back to the front end on its own when null, so a test can replace just one of
// them.
void pc98_set_host_clock(Pc98HostNowFn now, Pc98HostSleepFn sleep_ms) {
    host_now = now;
    host_sleep = sleep_ms;
}
int64_t pc98_host_now_ns() { return host_now ? host_now() : rt_front_end.now_ns(); }
void pc98_host_sleep_ms(uint32_t ms) {
    if (host_sleep)
        host_sleep(ms);
    else
        rt_front_end.sleep_ms(ms);
}

// ---------------------------------------------------------------------------
// Start-up.

// Decimal value of a setting, kept within int32.
static int32_t env_int(const char* text) {
    // Text without leading digits gives 0. A number too long for long long stops at that type's
    // limit, so it still ends at the int32 limit: 3000000000 becomes 2147483647.
    long long v = strtoll(text, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return (int32_t)v;
}

// A byte of the BIOS work area or ROM, through the memory rule's counter.
static void poke_bios_byte(CpuState* cpu, uint32_t linear, uint8_t value) {
    // Writing the value already there does not count as progress.
    if (cpu->mem[linear] != value) rt_progress_counter++;
    cpu->mem[linear] = value;
}

// Expects cpu->mem to be in place and the clock to be freshly reset: an unset setting leaves the
// current value as it is.
void pc98_init(CpuState* cpu) {
    Pc98Clock& c = pc98_clock;
    const char* sound = settings().sound;
    if (sound) {
        // Any other text, "86" included, selects 3. Only modes 2 and 3 create a board below.
        pc98_sound_mode = strcmp(sound, "none") == 0 ? 0
                        : strcmp(sound, "26k") == 0  ? 1
                        : strcmp(sound, "opna") == 0 ? 2
                                                     : 3;
    }
    if (settings().fast) c.fast_time = 1;
    if (const char* v = settings().cycles) c.cycles_per_ms = env_int(v);
    // Guards the division on the next line, since a setting of 0 or without digits arrives here as
    // 0.
    if (c.cycles_per_ms <= 0) c.cycles_per_ms = 1;
    c.ns_per_cycle = 1000000.0 / c.cycles_per_ms;
    c.frame_period_ns = PC98_FRAME_PERIOD_NS;
    if (const char* v = settings().max_frames) c.max_frames = env_int(v);
    rt_front_end.replay_init();
    if (const char* v = settings().save_at) c.save_at = env_int(v);
    // Has to be read before the next line forces fast time for a replay, as it keeps what the
    // settings asked for.
    c.live_after_replay = c.fast_time == 0;
    if (rt_front_end.replay_is_replaying(0)) c.fast_time = 1;
    pit_reset();
    // Machine time is still 0 here, so the offset is simply the host's time.
    c.host_offset_ns = pc98_host_now_ns();
    if (settings().trace_irq) atexit(pc98_print_irq_stats);
    video_init(cpu->mem);
    if (pc98_sound_mode >= 2) board_init();
    if (c.fast_time == 0 || settings().gpu_check) rt_front_end.init();
    const char* egc = settings().egc;
    // Unset means present. Text without digits, such as "off", reads as 0 and so means absent,
    // just like "0".
    if (!egc || atoi(egc) != 0) {
        video_set_egc_present(1);
        poke_bios_byte(cpu, 0x054D, (uint8_t)(cpu->mem[0x054D] | 0x40));
    } else {
        video_set_egc_present(0);
        if (rt_english_build && rt_no_egc_english_notice) {
            rt_log("%s", rt_no_egc_english_notice);
            rt_front_end.notice(rt_no_egc_english_notice, 10);
        }
    }
    // Read by the sound-board check before it uses port A460h.
    poke_bios_byte(cpu, 0xFD802, 0x27);
    poke_bios_byte(cpu, 0xFD803, 0x2A);
    poke_bios_byte(cpu, 0xFD804, 0x06);
    rt_log("pc98: sound board %s, %ld cycles/ms, %s time", sound ? sound : "86",
           (long)c.cycles_per_ms, c.fast_time ? "fast" : "real");
}

// ---------------------------------------------------------------------------
// Small services.

void pc98_charge_us(CpuState* cpu, double us) {
    // Written as a negated test so that NaN returns here too, along with zero and negative times.
    if (!(us > 0)) return;
    // Part cycles are dropped: at 12000 cycles per ms, 10 us charges 120 cycles and 0.05 us
    // charges none.
    uint64_t n = (uint64_t)(us * pc98_clock.cycles_per_ms / 1000);
    cpu->cycles += n;
    pc98_watch_charge(n);
}

int64_t pc98_clock_seconds() { return rt_front_end.replay_clock_base() + pc98_clock.now_ns / 1000000000; }
int32_t pc98_frame_counter() { return pc98_clock.frame_counter; }
int32_t pc98_frame_index_now() {
    // Derived from the time itself, so it can be ahead of the stored frame_index, which may lag
    // behind now_ns.
    return (int32_t)(pc98_clock.now_ns / pc98_clock.frame_period_ns);
}
void pc98_key_changed(uint8_t code, int pressed) {
    rt_front_end.replay_record_key(pc98_frame_index_now(), code, pressed);
}
void pc98_god_key() { rt_front_end.replay_god_toggle(pc98_frame_index_now(), 0xF0); }

// Call once now_ns is loaded. With the host at 500 s and a loaded time of 120 s the offset becomes
// 380 s, so host time less offset equals machine time again.
void pc98_resync_after_load() {
    pc98_clock.host_offset_ns = pc98_host_now_ns() - pc98_clock.now_ns;
    rt_poll_deadline = 0;
    rt_front_end.replay_resync_keys(pc98_frame_index_now());
}

// Covers only the first 2 * RT_REG_WORDS bytes of CpuState, so the registers must stay at its
// start. Clock, timer and interrupt state held in globals does not enter the hash.
uint64_t pc98_state_hash(const CpuState* cpu) {
    uint64_t h = rt_fnv1a(cpu, 2 * RT_REG_WORDS);
    return rt_fnv1a_update(h, cpu->mem, RT_MEM_SIZE);
}

// ---------------------------------------------------------------------------
// Machine-core snapshot.

// Machine time whose frame index still fits the int32 frame numbers.
static const int64_t TIME_LIMIT_NS = (int64_t)INT32_MAX * PC98_FRAME_PERIOD_NS;

// The order and sizes of these transfers are the slot's layout, so moving or resizing one shifts
// all that follow. Returns 0 when a loaded value was out of range; by then the loaded values, with
// the bad ones replaced, are already in the live globals, and nothing is rolled back.
int pc98_state_fields(Pc98FieldIo io, void* ctx, int loading) {
    Pc98Clock& c = pc98_clock;
    Pc98Pic& pic = pc98_pic;
    PitCounter& pit = pc98_pit;
    // The slot holds the part cycle as a double from 0 up to 1, while the clock counts millionths:
    // 250000 is stored as 0.25.
    double fraction = (double)c.port_cycle_millionths / 1000000.0;
    io(ctx, &pc98_ports.a460_value, 1);
    io(ctx, pc98_ports.opna_latch, 2);
    io(ctx, &pc98_ports.port31_value, 1);
    io(ctx, &pic.master_mask, 1);
    io(ctx, &pic.slave_mask, 1);
    io(ctx, &pic.pic_irr, 2);
    io(ctx, &pic.pic_isr, 2);
    io(ctx, &c.board_edges_seen, 4);
    io(ctx, &pic.vsync_armed, 4);
    io(ctx, &c.frame_counter, 4);
    io(ctx, &c.frame_index, 4);
    io(ctx, &c.time_offset_ns, 8);
    io(ctx, &c.now_ns, 8);
    io(ctx, &pit, sizeof pit);
    io(ctx, &pic.irq0_raise_ns, 8);
    io(ctx, &fraction, 8);
    io(ctx, &pc98_ports.status_last_cycles, 8);
    io(ctx, &pc98_ports.status_last_value, 1);
    if (!loading) return 1;

    // A loaded state is outside input: every value that indexes, divides or
    // schedules is brought into its range, and each one out of range is named.
    int ok = 1;
// A failed check does not stop the rest. Later checks use values that earlier ones have corrected,
// so their order matters: now_ns comes before everything measured against it.
#define PC98_BOUND(cond, name, fix)                                                          \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            ok = 0;                                                                          \
            rt_log("pc98: the loaded %s is out of range: the slot does not fit", name);      \
            fix;                                                                             \
        }                                                                                    \
    } while (0)
    PC98_BOUND(pc98_ports.a460_value <= 3, "port A460h value", pc98_ports.a460_value &= 3);
    PC98_BOUND(pc98_ports.port31_value == 0x80, "port 31h value", pc98_ports.port31_value = 0x80);
    PC98_BOUND(pic.vsync_armed == 0 || pic.vsync_armed == 1, "vsync_armed", pic.vsync_armed = 1);
    // The upper limit keeps frame_now below within int32. Falling back to 0 also forces the offset
    // and the frame numbers to 0.
    PC98_BOUND(c.now_ns >= 0 && c.now_ns <= TIME_LIMIT_NS, "now_ns", c.now_ns = 0);
    // The offset only ever adds to a time that now_ns has already reached.
    PC98_BOUND(c.time_offset_ns >= 0 && c.time_offset_ns <= c.now_ns, "time_offset_ns", c.time_offset_ns = 0);
    int64_t frame_now = c.now_ns / c.frame_period_ns;
    PC98_BOUND(c.frame_index >= 0 && c.frame_index <= frame_now, "frame_index", c.frame_index = (int32_t)frame_now);
    // Every frame end moves the frame index on by one frame or more.
    PC98_BOUND(c.frame_counter >= 0 && c.frame_counter <= c.frame_index, "frame_counter",
               c.frame_counter = c.frame_index);
    PC98_BOUND(pit.pit_mode >= 0 && pit.pit_mode <= 7, "pit_mode", pit.pit_mode = 3);
    PC98_BOUND(pit.pit_access >= 0 && pit.pit_access <= 3, "pit_access", pit.pit_access = 3);
    PC98_BOUND(pit.pit_write_low == 0 || pit.pit_write_low == 1, "pit_write_low", pit.pit_write_low = 1);
    PC98_BOUND(pit.pit_read_low == 0 || pit.pit_read_low == 1, "pit_read_low", pit.pit_read_low = 1);
    PC98_BOUND(pit.reserved0 == 0 && pit.reserved1 == 0, "timer padding", pit.reserved0 = pit.reserved1 = 0);
    // The period follows from the reload value, so the loaded one must match it and is replaced by
    // this result otherwise.
    int64_t period = pit_period_from_reload(pit.pit_reload);
    // Before the first count write the counter is stopped with no period.
    int never_started = pit.pit_period_ns == 0 && pit.pit_next_irq_ns == PIT_STOPPED;
    PC98_BOUND(never_started || pit.pit_period_ns == period, "pit_period_ns", pit.pit_period_ns = period);
    // A running counter's next interrupt may already be overdue, but lies at most one period
    // ahead: at 1,000,000 ns with a period of 10,000 ns, no later than 1,010,000 ns.
    if (pit.pit_next_irq_ns != PIT_STOPPED) {
        PC98_BOUND(pit.pit_next_irq_ns >= 0, "pit_next_irq_ns", pit.pit_next_irq_ns = c.now_ns);
        PC98_BOUND(pit.pit_next_irq_ns <= c.now_ns + pit.pit_period_ns, "pit_next_irq_ns",
                   pit.pit_next_irq_ns = c.now_ns + pit.pit_period_ns);
    }
    PC98_BOUND(pic.irq0_raise_ns >= -1 && pic.irq0_raise_ns <= c.now_ns, "IRQ 0 raise time", pic.irq0_raise_ns = -1);
    PC98_BOUND(isfinite(fraction) && fraction >= 0 && fraction < 1, "port cycle fraction", fraction = 0);
#undef PC98_BOUND
    c.port_cycle_millionths = (int64_t)llround(fraction * 1000000.0);
    // Rounding can reach a whole cycle, as 0.9999996 gives 1000000, and the count must stay below
    // one.
    if (c.port_cycle_millionths > 999999) c.port_cycle_millionths = 999999;
    // Needed because the masks and the request and in-service registers were replaced above.
    pic_update_pending();
    return ok;
}

// The time is brought up to date first, so that the board runs to the same moment. The board's
// loader refuses clocks that disagree with the machine time.
void pc98_settle_clocks(const CpuState* cpu) {
    pc98_update_now(cpu);
    if (board_instance) board_catch_up(pc98_clock.now_ns);
}

// Needs both the CPU's counter and the machine-core fields loaded, and changes nothing. It catches
// a slot saved at another speed: leaving any offset aside, 12,000,000 cycles are 1 s at 12000 per
// ms but 0.5 s at 24000. At 12000 the slack is 84 ns, from 83.3 rounded up.
int pc98_loaded_counter_fits(const CpuState* cpu) {
    const Pc98Clock& c = pc98_clock;
    int64_t t = pc98_time_of_cycles(cpu->cycles);
    // A snapshot is taken with the two agreeing; one instruction of rounding is allowed.
    int64_t slack = (int64_t)ceil(c.ns_per_cycle);
    if (t >= c.now_ns - slack && t <= c.now_ns + slack) return 1;
    rt_log("pc98: the loaded instruction counter %llu gives %lld ns at %ld instructions per ms, but the loaded "
           "machine time now_ns is %lld ns: the slot does not fit",
           (unsigned long long)cpu->cycles, (long long)t, (long)c.cycles_per_ms, (long long)c.now_ns);
    return 0;
}

static void stream_io(void* ctx, void* field, size_t bytes) {
    state_io((StateStream*)ctx, field, bytes);
}

// The stream decides the direction. When saving, the result is always 1, as the range checks apply
// to loading alone.
int pc98_save_state(StateStream* stream) {
    return pc98_state_fields(stream_io, stream, state_is_loading(stream));
}
