// Program files (COM, MZ, EXEPACK) through dos_run_stream: the loader checks,
// unpacks, relocates and builds the PSP; no translation matches, so nothing
// runs.
#include <stdio.h>

#include "runtime/dos/dos.h"
#include "tests/fuzz/fuzz.h"

struct Input {
    const uint8_t* data;
    size_t size;
};

static void run(void* arg) {
    const Input* in = (const Input*)arg;
    FILE* f = fmemopen((void*)in->data, in->size, "rb");
    dos_run_stream(&fuzz_cpu, f, "FUZZ.EXE", "tail");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_init();
    if (size == 0) return 0;  // fmemopen needs a buffer
    fuzz_reset(nullptr, nullptr);
    Input in = {data, size};
    fuzz_guard(run, &in);
    return 0;
}
