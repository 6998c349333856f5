// ONGCHK's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/support/kt_generated.h"
#include "translated/programs/programs.h"

namespace ongchk_generated_test {

const KtGenProgram ongchk_generated = kt_gen_program(&ongchk_module);
KT_GENERATED_DIFF(ongchk_module, ongchk_generated);

}  // namespace ongchk_generated_test
