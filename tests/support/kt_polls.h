// Polling-key recorder: every visit of a polling point noted with its key
// (CS << 16 | offset of the jump that closes the loop) and the instruction
// count there, from a probe at the end of the machine's scheduler. While it
// records, the next deadline is forced to 0 after each scheduler run, so
// that every polling point reaches the scheduler and the trace holds every
// visit. After each run the probe leaves a key that no polling point has in
// rt_poll_last_key (and each run leaves it there as it begins): a scheduler
// run that no polling point led to (after STI or POPF with an interrupt
// waiting, at the display-status port, in the BIOS waits, in an interrupt
// handler that a run delivers) finds it and is left out. The idle-loop skip, which needs two visits
// with the same key in a row, stays off meanwhile.
#pragma once
#include <stdint.h>

#include <vector>

#include "runtime/core/cpu.h"

struct KtPoll {
    uint32_t key;     // CS << 16 | offset
    uint64_t cycles;  // cycles when the scheduler ran
};

// Empties the trace, installs the recorder and sets rt_poll_deadline to 0.
void kt_polls_start();
// Removes the recorder; the trace stays readable.
void kt_polls_stop();
const std::vector<KtPoll>& kt_polls();
// The offsets (low 16 bits of the keys) of the trace, in order.
std::vector<uint16_t> kt_poll_offsets();
// How many visits the trace holds at one offset.
size_t kt_poll_count(uint16_t offset);

// Scoped form: records from construction to destruction.
struct KtPollRecorder {
    KtPollRecorder() { kt_polls_start(); }
    ~KtPollRecorder() { kt_polls_stop(); }
    KtPollRecorder(const KtPollRecorder&) = delete;
    KtPollRecorder& operator=(const KtPollRecorder&) = delete;
};

// For the differential runner: while paused, scheduler runs are not noted;
// the hook, when set, runs after each noted visit (it may end the run by
// longjmp).
void kt_polls_pause(bool paused);
void kt_polls_set_hook(void (*hook)(CpuState* cpu, const KtPoll& poll));

// For runs too long to note every visit (a whole game): every visit goes to
// `hook` alone (no trace is kept). The recorder stands in for the loop skip
// it keeps off: a visit with the key, the registers and the instruction
// count's step of the visit before, where nothing but this scheduler run
// changed memory and no interrupt waits, is an idle pass, and the count
// moves on by whole passes to the last one before the next deadline (the
// pass after it meets the deadline and runs the scheduler), as the loop
// skip would move it. Ended by kt_polls_stop.
void kt_polls_watch(void (*hook)(CpuState* cpu, const KtPoll& poll));
