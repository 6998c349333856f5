// ENEMY2's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/stage_overlay_generated.h"
#include "translated/programs/programs.h"

namespace enemy2_generated_test {

const KtGenProgram enemy2_generated = kt_stage_generated(&enemy2_module, kt_stage_library_rows());
KT_GENERATED_DIFF(enemy2_module, enemy2_generated);

}  // namespace enemy2_generated_test
