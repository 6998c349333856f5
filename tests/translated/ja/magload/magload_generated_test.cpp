// MAGLOAD's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/support/kt_generated.h"
#include "translated/programs/programs.h"

namespace magload_generated_test {

// The first instruction jumps to the decoder, whose translation both runs
// run natively (it returns by RETF).
const KtGenProgram magload_generated =
    kt_gen_program(&magload_module, {kt_gen_row(0x0000).far_call().with_far_callees({0x0002})});
KT_GENERATED_DIFF(magload_module, magload_generated);

}  // namespace magload_generated_test
