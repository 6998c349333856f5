// ENEMY4's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/stage_overlay_generated.h"
#include "translated/programs/programs.h"

namespace enemy4_generated_test {

const KtGenProgram enemy4_generated = kt_stage_generated(&enemy4_module, kt_stage_rows(kt_stage_raiders_rows(0x3B42, 0x3D7C)));
KT_GENERATED_DIFF(enemy4_module, enemy4_generated);

}  // namespace enemy4_generated_test
