// ENEMY6's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/stage_overlay_generated.h"
#include "translated/ja/enemy6/enemy6.h"
#include "translated/programs/programs.h"

namespace enemy6_generated_test {

// The chain head's path (3B14h, a word per step up to the path steps at
// 3B4Ah): the steps' offsets, or FFFFh (from the start), and its step +64
// one of them.
void path(CpuState* c, KtGenRand& rand) {
    const uint16_t steps[] = {0x3B4A, 0x3B5C, 0x3B72, 0x3B88, 0x3BE0, 0x3BF1, 0xFFFF};
    const int words = (0x3B4A - ENEMY6_PATH_TABLE) / 2;
    for (int k = 0; k < words; k++)
        kt_poke16(*c, kt_lin(c->cs, (uint16_t)(ENEMY6_PATH_TABLE + 2 * k)), steps[rand.below(7)]);
    kt_poke8(*c, kt_lin(c->ds, (uint16_t)(c->si + 64)), (uint8_t)rand.below(words));
}

const KtGenProgram enemy6_generated =
    kt_stage_generated(&enemy6_module, kt_stage_rows({kt_gen_row(0x3A39).with_setup(path)}));
KT_GENERATED_DIFF(enemy6_module, enemy6_generated);

}  // namespace enemy6_generated_test
