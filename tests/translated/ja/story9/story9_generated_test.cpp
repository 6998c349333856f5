// STORY9's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace story9_generated_test {

const KtGenProgram story9_generated = kt_story_generated(&story9_module, {
    // Inside the start: DS and DX pushed (DS = CS at its service 24).
    kt_gen_row(0x0C08).with_pushed({KT_STORY_GEN_LOAD, 0x0080}),
    kt_gen_row(0x0C0F).with_pushed({KT_STORY_GEN_LOAD, 0x0080}).with_setup(kt_story_ds_cs),
});
KT_GENERATED_DIFF(story9_module, story9_generated);

}  // namespace story9_generated_test
