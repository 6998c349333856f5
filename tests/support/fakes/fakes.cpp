#include "tests/support/fakes/fakes.h"

#include "runtime/core/front_end.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"

KtFakes kt_fakes;

void KtFakes::clear() {
    events.clear();
    port_answers.clear();
    on_int = nullptr;
    on_scheduler = nullptr;
    scheduler_step = 12000;
    vram.assign(0x100000, 0);
    last_error_box.clear();
}

size_t KtFakes::count(KtEventKind kind) const {
    size_t n = 0;
    for (const KtEvent& e : events) n += e.kind == kind;
    return n;
}

static void record(CpuState* cpu, KtEventKind kind, uint32_t where, uint32_t value) {
    kt_fakes.events.push_back({kind, where, value, cpu ? cpu->cycles : 0});
}

static uint16_t next_answer(uint16_t none) {
    if (kt_fakes.port_answers.empty()) return none;
    uint16_t v = kt_fakes.port_answers.front();
    kt_fakes.port_answers.pop_front();
    return v;
}

static uint8_t& vram_at(uint32_t linear) {
    if (kt_fakes.vram.size() < 0x100000) kt_fakes.vram.assign(0x100000, 0);
    return kt_fakes.vram[linear & 0xFFFFF];
}

uint8_t pc98_in8(CpuState* cpu, uint16_t port) {
    rt_progress_counter++;
    uint8_t v = (uint8_t)next_answer(0xFF);
    record(cpu, KT_IN8, port, v);
    return v;
}
uint16_t pc98_in16(CpuState* cpu, uint16_t port) {
    rt_progress_counter++;
    uint16_t v = next_answer(0xFFFF);
    record(cpu, KT_IN16, port, v);
    return v;
}
void pc98_out8(CpuState* cpu, uint16_t port, uint8_t value) {
    rt_progress_counter++;
    record(cpu, KT_OUT8, port, value);
}
void pc98_out16(CpuState* cpu, uint16_t port, uint16_t value) {
    rt_progress_counter++;
    record(cpu, KT_OUT16, port, value);
}

void pc98_run_scheduler(CpuState* cpu) {
    rt_progress_counter++;
    record(cpu, KT_SCHEDULER, 0, 0);
    if (kt_fakes.on_scheduler) kt_fakes.on_scheduler(cpu);
    rt_poll_deadline = cpu->cycles + kt_fakes.scheduler_step;
}

void pc98_charge_us(CpuState* cpu, double microseconds) { cpu->cycles += (uint64_t)(microseconds * 12); }

uint8_t video_vram_read8(CpuState* cpu, uint32_t linear) {
    rt_progress_counter++;
    uint8_t v = vram_at(linear);
    record(cpu, KT_VRAM_READ8, linear, v);
    return v;
}
void video_vram_write8(CpuState* cpu, uint32_t linear, uint8_t value) {
    rt_progress_counter++;
    vram_at(linear) = value;
    record(cpu, KT_VRAM_WRITE8, linear, value);
}
uint16_t video_vram_read16(CpuState* cpu, uint32_t linear) {
    rt_progress_counter++;
    uint16_t v = (uint16_t)(vram_at(linear) | (vram_at(linear + 1) << 8));
    record(cpu, KT_VRAM_READ16, linear, v);
    return v;
}
void video_vram_write16(CpuState* cpu, uint32_t linear, uint16_t value) {
    rt_progress_counter++;
    vram_at(linear) = (uint8_t)value;
    vram_at(linear + 1) = (uint8_t)(value >> 8);
    record(cpu, KT_VRAM_WRITE16, linear, value);
}
// Every element of a run is recorded on its own.
int video_vram_move_words(CpuState*, uint32_t, uint32_t, uint32_t, int) { return 0; }
void video_vram_movs(CpuState* cpu, uint16_t src, uint32_t, uint32_t, int size) {
    if (size == 2)
        rt_write16(cpu, cpu->es, cpu->di, rt_read16(cpu, src, cpu->si));
    else
        rt_write8(cpu, cpu->es, cpu->di, rt_read8(cpu, src, cpu->si));
}

void dos_int(CpuState* cpu, uint8_t n) {
    rt_progress_counter++;
    record(cpu, KT_INT, n, cpu->ax);
    if (kt_fakes.on_int) kt_fakes.on_int(cpu, n);
}

static void fake_error_box(const char* text) {
    kt_fakes.last_error_box = text;
    record(nullptr, KT_ERROR_BOX, 0, 0);
}

// The core's programs link no front end: the error box of rt_fatal is observed here.
[[maybe_unused]] static const bool error_box_installed = (rt_front_end.error_box = fake_error_box, true);
