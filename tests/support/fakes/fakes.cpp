/*
 * Plays a minimal machine for the core and logs its calls: port, video memory, interrupt,
 * scheduler and error box handlers each append an event to kt_fakes. A test queues port answers
 * and sets hooks in kt_fakes, runs code, then compares the events in the order they happened. The
 * handlers are installed by static initialisers below kt_fakes, so the object they share is built
 * before any of them can run.
 */
#include "tests/support/fakes/fakes.h"

#include "runtime/core/front_end.h"

KtFakes kt_fakes;

void KtFakes::clear() {
    events.clear();
    port_answers.clear();
    on_int = nullptr;
    on_scheduler = nullptr;
    scheduler_step = 12000;
    // One byte for each address that the 20-bit mask in vram_at can give.
    vram.assign(0x100000, 0);
    last_error_box.clear();
}

size_t KtFakes::count(KtEventKind kind) const {
    size_t n = 0;
    for (const KtEvent& e : events) n += e.kind == kind;
    return n;
}

// Without a cpu, as for the error box, the event carries cycle 0.
static void record(CpuState* cpu, KtEventKind kind, uint32_t where, uint32_t value) {
    kt_fakes.events.push_back({kind, where, value, cpu ? cpu->cycles : 0});
}

// Takes one queue entry per port read whatever its width: a queued 1234h gives 34h to fake_in8 and
// 1234h to fake_in16.
static uint16_t next_answer(uint16_t none) {
    if (kt_fakes.port_answers.empty()) return none;
    uint16_t v = kt_fakes.port_answers.front();
    kt_fakes.port_answers.pop_front();
    return v;
}

// Allocates on first use, for a test that never called clear, and wraps at 1 MiB, so 100000h
// reaches byte 0.
static uint8_t& vram_at(uint32_t linear) {
    if (kt_fakes.vram.size() < 0x100000) kt_fakes.vram.assign(0x100000, 0);
    return kt_fakes.vram[linear & 0xFFFFF];
}

static uint8_t fake_in8(CpuState* cpu, uint16_t port) {
    rt_progress_counter++;
    uint8_t v = (uint8_t)next_answer(0xFF);
    record(cpu, KT_IN8, port, v);
    return v;
}
static uint16_t fake_in16(CpuState* cpu, uint16_t port) {
    rt_progress_counter++;
    uint16_t v = next_answer(0xFFFF);
    record(cpu, KT_IN16, port, v);
    return v;
}
static void fake_out8(CpuState* cpu, uint16_t port, uint8_t value) {
    rt_progress_counter++;
    record(cpu, KT_OUT8, port, value);
}
static void fake_out16(CpuState* cpu, uint16_t port, uint16_t value) {
    rt_progress_counter++;
    record(cpu, KT_OUT16, port, value);
}

static void fake_run_scheduler(CpuState* cpu) {
    rt_progress_counter++;
    record(cpu, KT_SCHEDULER, 0, 0);
    if (kt_fakes.on_scheduler) kt_fakes.on_scheduler(cpu);
    // Set after the hook, so it counts from the cycles the hook leaves and overrides a deadline
    // the hook set: at cycle 1500 with the default step it becomes 13500.
    rt_poll_deadline = cpu->cycles + kt_fakes.scheduler_step;
}

static uint8_t fake_vram_read8(CpuState* cpu, uint32_t linear) {
    rt_progress_counter++;
    uint8_t v = vram_at(linear);
    record(cpu, KT_VRAM_READ8, linear, v);
    return v;
}
static void fake_vram_write8(CpuState* cpu, uint32_t linear, uint8_t value) {
    rt_progress_counter++;
    vram_at(linear) = value;
    record(cpu, KT_VRAM_WRITE8, linear, value);
}
static uint16_t fake_vram_read16(CpuState* cpu, uint32_t linear) {
    rt_progress_counter++;
    // Low byte first, each address masked by itself, so a word at FFFFFh takes its high byte from
    // address 0. The access is logged as one event.
    uint16_t v = (uint16_t)(vram_at(linear) | (vram_at(linear + 1) << 8));
    record(cpu, KT_VRAM_READ16, linear, v);
    return v;
}
static void fake_vram_write16(CpuState* cpu, uint32_t linear, uint16_t value) {
    rt_progress_counter++;
    vram_at(linear) = (uint8_t)value;
    vram_at(linear + 1) = (uint8_t)(value >> 8);
    record(cpu, KT_VRAM_WRITE16, linear, value);
}
// Every element of a run is recorded on its own.
static uint32_t fake_vram_move_words(CpuState*, uint32_t, uint32_t, uint32_t, int) { return 0; }
static uint32_t fake_vram_move_bytes(CpuState*, uint32_t, uint32_t, uint32_t, int) { return 0; }
static int fake_vram_store(CpuState*, uint32_t, uint32_t, int, int, uint16_t) { return 0; }
// Copies one element from src:SI to ES:DI through the core's own accessors and leaves SI and DI as
// they are. Any size but 2 moves a byte.
static void fake_vram_movs(CpuState* cpu, uint16_t src, uint32_t, uint32_t, int size) {
    if (size == 2)
        rt_write16(cpu, cpu->es, cpu->di, rt_read16(cpu, src, cpu->si));
    else
        rt_write8(cpu, cpu->es, cpu->di, rt_read8(cpu, src, cpu->si));
}

static void fake_int(CpuState* cpu, uint8_t n) {
    rt_progress_counter++;
    // Logged before the handler runs, so the event holds AX as the caller passed it, not the
    // handler's result.
    record(cpu, KT_INT, n, cpu->ax);
    if (kt_fakes.on_int) kt_fakes.on_int(cpu, n);
}

static void fake_error_box(const char* text) {
    kt_fakes.last_error_box = text;
    record(nullptr, KT_ERROR_BOX, 0, 0);
}

// The core's programs link no front end: the error box of rt_fatal is observed here.
[[maybe_unused]] static const bool error_box_installed = (rt_front_end.error_box = fake_error_box, true);

// The machine record of the core's programs: these stand-ins in every entry
// but the game files and the PIC's end of interrupt (fakes_core.cpp).
static void wire_fakes() {
    rt_machine.vram_read8 = fake_vram_read8;
    rt_machine.vram_write8 = fake_vram_write8;
    rt_machine.vram_read16 = fake_vram_read16;
    rt_machine.vram_write16 = fake_vram_write16;
    rt_machine.vram_move_words = fake_vram_move_words;
    rt_machine.vram_movs = fake_vram_movs;
    rt_machine.vram_move_bytes = fake_vram_move_bytes;
    rt_machine.vram_store = fake_vram_store;
    rt_machine.run_scheduler = fake_run_scheduler;
    rt_machine.in8 = fake_in8;
    rt_machine.in16 = fake_in16;
    rt_machine.out8 = fake_out8;
    rt_machine.out16 = fake_out16;
    rt_machine.interrupt = fake_int;
}
[[maybe_unused]] static const bool fakes_wired = (wire_fakes(), true);
