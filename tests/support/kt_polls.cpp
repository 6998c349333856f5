#include "tests/support/kt_polls.h"

#include <string.h>

#include "runtime/pc98/pc98.h"

static std::vector<KtPoll> trace;
// The visits of the trace at each offset, kept as it grows, so that a count
// costs no pass over the trace.
static uint32_t visits_at[0x10000];
static bool paused;
static void (*each_poll_hook)(CpuState*, const KtPoll&);

// The watch (kt_polls_watch): no trace, idle passes skipped. The visit
// before: its key, the progress counter after its scheduler run, the
// instruction count and the registers.
static bool watching;
static struct {
    uint32_t key;
    uint64_t progress, cycles;
    uint8_t registers[2 * RT_REG_WORDS];
} last_visit;

// The key a run of the scheduler finds when no polling point has come since
// the last run began: polling points store their own key before they call
// it, every other caller (a handler's STI inside a run as well) leaves this
// one.
static const uint32_t NO_KEY = PC98_NO_POLL_KEY;

// An idle pass of the watch: the count moved on to the pass before the one
// that meets `deadline` (the scheduler's own, before the recorder's 0).
static void skip_idle(CpuState* cpu, uint32_t key, uint64_t deadline) {
    bool idle = key == last_visit.key && rt_progress_counter == last_visit.progress + 1 && !rt_irq_pending &&
                cpu->cycles > last_visit.cycles && memcmp(last_visit.registers, cpu, sizeof last_visit.registers) == 0;
    if (idle && deadline > cpu->cycles) {
        uint64_t pass = cpu->cycles - last_visit.cycles;
        cpu->cycles += (deadline - cpu->cycles - 1) / pass * pass;
    }
    last_visit.key = key;
    last_visit.progress = rt_progress_counter;
    last_visit.cycles = cpu->cycles;
    memcpy(last_visit.registers, cpu, sizeof last_visit.registers);
}

static void record(CpuState* cpu, uint32_t key, uint64_t cycles) {
    uint64_t deadline = rt_poll_deadline;
    rt_poll_deadline = 0;
    rt_poll_last_key = NO_KEY;
    if (paused) return;
    if (watching) {
        if (key != NO_KEY && each_poll_hook) each_poll_hook(cpu, KtPoll{key, cycles});
        skip_idle(cpu, key, deadline);
        return;
    }
    if (key == NO_KEY) return;
    trace.push_back(KtPoll{key, cycles});
    visits_at[(uint16_t)key]++;
    if (each_poll_hook) each_poll_hook(cpu, trace.back());
}

void kt_polls_start() {
    for (const KtPoll& p : trace) visits_at[(uint16_t)p.key] = 0;
    trace.clear();
    paused = false;
    each_poll_hook = nullptr;
    rt_poll_deadline = 0;
    rt_poll_last_key = NO_KEY;
    pc98_scheduler_probe = record;
}

void kt_polls_watch(void (*hook)(CpuState*, const KtPoll&)) {
    kt_polls_start();
    each_poll_hook = hook;
    watching = true;
    last_visit.key = NO_KEY;
}

void kt_polls_stop() {
    pc98_scheduler_probe = nullptr;
    watching = false;
    paused = false;
    each_poll_hook = nullptr;
}

const std::vector<KtPoll>& kt_polls() { return trace; }

std::vector<uint16_t> kt_poll_offsets() {
    std::vector<uint16_t> v;
    v.reserve(trace.size());
    for (const KtPoll& p : trace) v.push_back((uint16_t)p.key);
    return v;
}

size_t kt_poll_count(uint16_t offset) { return visits_at[offset]; }

void kt_polls_pause(bool p) { paused = p; }
void kt_polls_set_hook(void (*hook)(CpuState*, const KtPoll&)) { each_poll_hook = hook; }
