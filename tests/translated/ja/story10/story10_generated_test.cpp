// STORY10's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace story10_generated_test {

// The object hooks go into the record that service 16 made. When it made
// none (DI = FFFFh) the listing writes the far pointer at ES:0043h, into the
// main program's data, and the translation writes nothing (on purpose, see
// write_hook): the states have every object made, as any entry that walks
// the camera events may reach the hooks' writers.
const KtGenProgram story10_generated = kt_story_spawns_made(kt_story_generated(&story10_module, {
    // Inside the texts (PUSHA, DS, ES; DS = CS) and the finale's PUSHA,
    // DS and ES.
    kt_gen_row(0x0706).with_pushed(kt_story_saved_frame()).with_setup(kt_story_ds_cs),
    kt_gen_row(0x0908).with_pushed(kt_story_saved_frame()).with_setup(kt_story_ds_cs),
    kt_gen_row(0x0C0B).with_pushed(kt_story_saved_frame()).with_setup(kt_story_ds_cs),
}));
KT_GENERATED_DIFF(story10_module, story10_generated);

}  // namespace story10_generated_test
