#include "tests/support/kt_polls.h"

#include "runtime/pc98/pc98.h"

static std::vector<KtPoll> trace;
static bool paused;
static void (*poll_hook)(CpuState*, const KtPoll&);

// The key a run of the scheduler finds when no polling point has come since
// the last run: polling points store their own key before they call it,
// every other caller leaves this one.
static const uint32_t NO_KEY = 0xFFFFFFFFu;

static void record(CpuState* cpu, uint32_t key, uint64_t cycles) {
    rt_poll_deadline = 0;
    rt_poll_last_key = NO_KEY;
    if (paused || key == NO_KEY) return;
    trace.push_back(KtPoll{key, cycles});
    if (poll_hook) poll_hook(cpu, trace.back());
}

void kt_polls_start() {
    trace.clear();
    paused = false;
    poll_hook = nullptr;
    rt_poll_deadline = 0;
    rt_poll_last_key = NO_KEY;
    pc98_scheduler_probe = record;
}

void kt_polls_stop() {
    pc98_scheduler_probe = nullptr;
    paused = false;
    poll_hook = nullptr;
}

const std::vector<KtPoll>& kt_polls() { return trace; }

std::vector<uint16_t> kt_poll_offsets() {
    std::vector<uint16_t> v;
    for (const KtPoll& p : trace) v.push_back((uint16_t)p.key);
    return v;
}

size_t kt_poll_count(uint16_t offset) {
    size_t n = 0;
    for (const KtPoll& p : trace) n += (uint16_t)p.key == offset;
    return n;
}

void kt_polls_pause(bool p) { paused = p; }
void kt_polls_set_hook(void (*hook)(CpuState*, const KtPoll&)) { poll_hook = hook; }
