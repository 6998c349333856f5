// ENEMY8's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/stage_overlay_generated.h"
#include "translated/programs/programs.h"

namespace enemy8_generated_test {

const KtGenProgram enemy8_generated = kt_stage_generated(&enemy8_module, kt_stage_library_rows());
KT_GENERATED_DIFF(enemy8_module, enemy8_generated);

}  // namespace enemy8_generated_test
