// The English ENEMY4's generated differential check: every entry its
// listings hold, run against them from drawn states
// (tests/support/kt_generated.h).
#include "tests/translated/stage_overlay_generated.h"
#include "translated/programs/programs.h"

namespace en_enemy4_generated_test {

const KtGenProgram en_enemy4_generated = kt_stage_generated(&en_enemy4_module, kt_stage_rows(kt_stage_raiders_rows(0x3B42, 0x3D7C)));
KT_GENERATED_DIFF(en_enemy4_module, en_enemy4_generated);

}  // namespace en_enemy4_generated_test
