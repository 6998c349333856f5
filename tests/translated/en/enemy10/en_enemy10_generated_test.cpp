// The English ENEMY10's generated differential check: every entry its
// listings hold, run against them from drawn states
// (tests/support/kt_generated.h).
#include "tests/translated/ja/enemy10/enemy10_generated.h"
#include "translated/programs/programs.h"

namespace en_enemy10_generated_test {

const KtGenProgram en_enemy10_generated = kt_stage_generated(&en_enemy10_module, kt_enemy10_generated_rows());
KT_GENERATED_DIFF(en_enemy10_module, en_enemy10_generated);

}  // namespace en_enemy10_generated_test
