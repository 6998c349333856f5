// ONGCHK's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/support/kt_generated.h"
#include "translated/programs/programs.h"

namespace ongchk_generated_test {

const KtGenProgram ongchk_generated = [] {
    KtGenProgram p;
    p.module = &ongchk_module;
    return p;
}();
KT_GENERATED_DIFF(ongchk_module, ongchk_generated);

}  // namespace ongchk_generated_test
