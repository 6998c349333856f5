// ENEMY5's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/stage_overlay_generated.h"
#include "translated/programs/programs.h"

namespace enemy5_generated_test {

// In half of the states the record on the frame or the animation step that
// the routine tests: the volley's frame 25, the rider's step 2, the
// turner's first frame.
template <uint16_t FRAME>
void on_frame(CpuState* c, KtGenRand& rand) {
    if (rand.below(2)) kt_stage_set_obj16(c, ENEMY_OBJ_FRAME, FRAME);
}
void on_step_2(CpuState* c, KtGenRand& rand) {
    if (rand.below(2)) kt_stage_set_obj8(c, ENEMY_OBJ_ANIM_STEP, 2);
}

const KtGenProgram enemy5_generated = kt_stage_generated(&enemy5_module, kt_stage_rows({
    kt_gen_row(0x3E45).with_setup(on_frame<25>),
    kt_gen_row(0x4284).with_setup(on_step_2),
    kt_gen_row(0x42EA).with_setup(on_frame<1>),
}));
KT_GENERATED_DIFF(enemy5_module, enemy5_generated);

}  // namespace enemy5_generated_test
