// ENEMY7's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/stage_overlay_generated.h"
#include "translated/programs/programs.h"

namespace enemy7_generated_test {

const KtGenProgram enemy7_generated = kt_stage_generated(&enemy7_module, kt_stage_library_rows());
KT_GENERATED_DIFF(enemy7_module, enemy7_generated);

}  // namespace enemy7_generated_test
