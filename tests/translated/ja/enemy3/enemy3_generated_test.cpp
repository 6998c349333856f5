// ENEMY3's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/stage_overlay_generated.h"
#include "translated/programs/programs.h"

namespace enemy3_generated_test {

const KtGenProgram enemy3_generated = kt_stage_generated(&enemy3_module, kt_stage_library_rows());
KT_GENERATED_DIFF(enemy3_module, enemy3_generated);

}  // namespace enemy3_generated_test
