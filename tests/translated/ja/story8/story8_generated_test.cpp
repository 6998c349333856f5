// STORY8's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h); the rows
// are the overlay's in tests/translated/story_overlay_generated.h.
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace story8_generated_test {

const KtGenProgram story8_generated = kt_story_overlay_generated(&story8_module, 8);
KT_GENERATED_DIFF(story8_module, story8_generated);

}  // namespace story8_generated_test
