// PPSDRV's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/support/kt_generated.h"
#include "translated/programs/programs.h"

namespace ppsdrv_generated_test {

const KtGenProgram ppsdrv_generated = kt_gen_program(&ppsdrv_module);
KT_GENERATED_DIFF(ppsdrv_module, ppsdrv_generated);

}  // namespace ppsdrv_generated_test
