// ENEMY5's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/stage_overlay_generated.h"
#include "translated/programs/programs.h"

namespace enemy5_generated_test {

const KtGenProgram enemy5_generated = kt_stage_generated(&enemy5_module, kt_stage_library_rows());
KT_GENERATED_DIFF(enemy5_module, enemy5_generated);

}  // namespace enemy5_generated_test
