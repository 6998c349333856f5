// en/STORY3's generated differential check: every entry its listings hold,
// run against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace en_story3_generated_test {

const KtGenProgram en_story3_generated = kt_story_generated(&en_story3_module, {
    // The frames the instructions before each inner entry left: BX and DX
    // around service 22, the start's PUSHA (then DS and ES, SI = CS ahead
    // of MOV DS,SI), the fourth text's PUSHA, DS and ES.
    kt_gen_row(0x0710).with_pushed({0x5566, 0x0080}),
    kt_gen_row(0x0711).with_pushed({0x5566}),
    kt_gen_row(0x0841).with_pushed(kt_story_saved_frame(false, false)),
    kt_gen_row(0x0845).with_pushed(kt_story_saved_frame()).with_setup(kt_story_si_cs),
    kt_gen_row(0x09E8).with_pushed(kt_story_saved_frame()).with_setup(kt_story_ds_cs),
});
KT_GENERATED_DIFF(en_story3_module, en_story3_generated);

}  // namespace en_story3_generated_test
