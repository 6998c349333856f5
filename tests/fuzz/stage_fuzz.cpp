// The stage target: each input a stage of either build with its data, from
// the machine kept at the stage start (stage_rig.cpp).
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/stage_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_init();
    fuzz_watchdog(20);
    fuzz_stage_input(data, size);
    return 0;
}
