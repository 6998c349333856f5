// PDR's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/support/kt_generated.h"
#include "translated/programs/programs.h"

namespace pdr_generated_test {

const KtGenProgram pdr_generated = kt_gen_program(
    &pdr_module, {kt_gen_row(0x0103).cannot(
        "the INT 63h entry is a jump over the resident header to 0111h, the service's dispatch, which no listing "
        "holds and which is no entry")});
KT_GENERATED_DIFF(pdr_module, pdr_generated);

}  // namespace pdr_generated_test
