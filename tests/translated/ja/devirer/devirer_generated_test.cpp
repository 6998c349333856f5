// DEVIRER's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h), an MGX
// picture in memory (tests/translated/picdec_generated.h).
#include "tests/translated/picdec_generated.h"
#include "translated/ja/devirer/devirer.h"
#include "translated/programs/programs.h"

namespace devirer_generated_test {

using namespace picgen;

// The decoder takes the far call with the caller's registers; the per-line
// routines and the far pointer are near-called with DS = ES = CS.
const KtGenProgram devirer_generated = program<&mgxload_layout>(
    &devirer_module, MGXLOAD_IMAGE_END,
    {
        kt_gen_row(0x0000).far_call(),
        kt_gen_row(0x0002).far_call(),
        kt_gen_row(0x01BE).near_call().with_setup(line_routine),
        kt_gen_row(0x0204).near_call().with_setup(units_line<&mgxload_layout>),
        kt_gen_row(0x0290).near_call().with_setup(line_routine),
        kt_gen_row(0x0347).near_call().with_setup(far_pointer_call),
    });
KT_GENERATED_DIFF(devirer_module, devirer_generated);

}  // namespace devirer_generated_test
