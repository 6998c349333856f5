// STORY8's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace story8_generated_test {

const KtGenProgram story8_generated = kt_story_generated(&story8_module, {
    // Inside the closing: DS and DX pushed, DS = CS; after text 2 of the
    // scene: its PUSHA, DS and ES.
    kt_gen_row(0x0901).with_pushed({KT_STORY_GEN_LOAD, 0x0080}).with_setup(kt_story_ds_cs),
    kt_gen_row(0x0C01).with_pushed(kt_story_saved_frame()).with_setup(kt_story_ds_cs),
});
KT_GENERATED_DIFF(story8_module, story8_generated);

}  // namespace story8_generated_test
