// STORY2's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace story2_generated_test {

const KtGenProgram story2_generated = kt_story_generated(&story2_module, {
    // Inside the per-frame routine: its PUSHA, DS and ES (DS = CS), then
    // with ES popped.
    kt_gen_row(0x0C08).with_pushed(kt_story_saved_frame()).with_setup(kt_story_ds_cs),
    kt_gen_row(0x0C0F).with_pushed(kt_story_saved_frame(true, false)),
});
KT_GENERATED_DIFF(story2_module, story2_generated);

}  // namespace story2_generated_test
