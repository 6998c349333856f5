// ENEMY10's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/ja/enemy10/enemy10_generated.h"
#include "translated/programs/programs.h"

namespace enemy10_generated_test {

const KtGenProgram enemy10_generated = kt_stage_generated(&enemy10_module, kt_enemy10_generated_rows());
KT_GENERATED_DIFF(enemy10_module, enemy10_generated);

}  // namespace enemy10_generated_test
