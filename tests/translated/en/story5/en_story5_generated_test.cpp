// en/STORY5's generated differential check: every entry its listings hold,
// run against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace en_story5_generated_test {

const KtGenProgram en_story5_generated = kt_story_generated(&en_story5_module, {
    // Inside the sixth text (after its PUSHA) and inside 0E3Ch (its PUSHA,
    // DS and ES, DS = CS).
    kt_gen_row(0x0B0E).with_pushed(kt_story_saved_frame(false, false)),
    kt_gen_row(0x0E5A).with_pushed(kt_story_saved_frame()).with_setup(kt_story_ds_cs),
});
KT_GENERATED_DIFF(en_story5_module, en_story5_generated);

}  // namespace en_story5_generated_test
