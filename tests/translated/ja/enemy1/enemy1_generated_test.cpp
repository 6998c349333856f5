// ENEMY1's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/stage_overlay_generated.h"
#include "translated/programs/programs.h"

namespace enemy1_generated_test {

const KtGenProgram enemy1_generated = kt_stage_generated(&enemy1_module, kt_stage_library_rows());
KT_GENERATED_DIFF(enemy1_module, enemy1_generated);

}  // namespace enemy1_generated_test
