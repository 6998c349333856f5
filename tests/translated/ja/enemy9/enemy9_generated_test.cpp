// ENEMY9's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/stage_overlay_generated.h"
#include "translated/programs/programs.h"

namespace enemy9_generated_test {

const KtGenProgram enemy9_generated = kt_stage_generated(&enemy9_module, kt_stage_rows(kt_stage_raiders_rows(0x3A45, 0x3C7F)));
KT_GENERATED_DIFF(enemy9_module, enemy9_generated);

}  // namespace enemy9_generated_test
