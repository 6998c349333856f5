// ENEMY7's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/stage_overlay_generated.h"
#include "translated/programs/programs.h"

namespace enemy7_generated_test {

// The gate's rows. The gated start (367Ch), in half of the states: at
// animation step 1, the gate byte (36ACh) free, service 23 answering DL 2
// in half of those.
void gate_start(CpuState* c, KtGenRand& rand) {
    if (!rand.below(2)) return;
    kt_stage_set_obj8(c, ENEMY_OBJ_ANIM_STEP, 1);
    rt_write8(c, c->cs, 0x36AC, 0);
    if (rand.below(2)) kt_host_set_byte(c, (uint16_t)(ANSWER_DL + 23), 2);
}
// The gated sequence (36ADh): on one of the frames it tests (20, 35, 46)
// in three states of four.
void gate_frames(CpuState* c, KtGenRand& rand) {
    const uint16_t frames[] = {20, 35, 46};
    if (rand.below(4)) kt_stage_frame(c, frames[rand.below(3)]);
}
// The closing (373Bh): the records of slots 0-4 with one in use, in half of
// the states (byte +2 of each summed: one record at 1, the others 0).
void one_active(CpuState* c, KtGenRand& rand) {
    if (!rand.below(2)) return;
    const int one = (int)rand.below(5);
    for (int slot = 0; slot < 5; slot++) kt_host_set_rec8(c, slot, ENEMY_OBJ_IN_USE, slot == one ? 1 : 0);
}

const KtGenProgram enemy7_generated = kt_stage_generated(&enemy7_module, kt_stage_rows({
    kt_gen_row(0x367C).with_setup(gate_start),
    kt_gen_row(0x36AD).with_setup(gate_frames),
    kt_gen_row(0x373B).with_setup(one_active),
}));
KT_GENERATED_DIFF(enemy7_module, enemy7_generated);

}  // namespace enemy7_generated_test
