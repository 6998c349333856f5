// STORY3's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h); the rows
// are the overlay's in tests/translated/story_overlay_generated.h.
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace story3_generated_test {

const KtGenProgram story3_generated = kt_story_overlay_generated(&story3_module, 3);
KT_GENERATED_DIFF(story3_module, story3_generated);

}  // namespace story3_generated_test
