// Guest code run by the interpreter on the whole machine: the input is a COM
// image that one descriptor without entries matches (its mask takes no byte),
// so the loader runs it and every instruction is interpreted, with the timer,
// the interrupt controllers, video and the sound board behind it. Each input
// ends at the second frame end (the frame limit), at a fatal error or at HLT;
// the watchdog reports code that runs on without reaching the scheduler.
#include <stdio.h>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "tests/fuzz/fuzz.h"

static const ModuleEntry no_entries[] = {{0, 0, nullptr, 0, 0}};
static ModuleDescriptor any_com = {"FUZZ.COM", 0x100, 0, 0, no_entries};
static const ModuleDescriptor* const modules[] = {&any_com, nullptr};

struct Input {
    const uint8_t* data;
    size_t size;
};

static void run(void* arg) {
    const Input* in = (const Input*)arg;
    FILE* f = fmemopen((void*)in->data, in->size, "rb");
    dos_run_stream(&fuzz_cpu, f, "FUZZ.COM", "");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_init();
    if (size == 0) return 0;
    static const uint8_t zeros[32] = {0};
    any_com.signature = rt_signature_of(zeros, 0);
    fuzz_watchdog(20);
    fuzz_reset(modules, "86");
    pc98_clock.max_frames = 2;
    Input in = {data, size};
    fuzz_guard(run, &in);
    return 0;
}
