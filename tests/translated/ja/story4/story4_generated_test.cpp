// STORY4's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h); the rows
// are the overlay's in tests/translated/story_overlay_generated.h.
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace story4_generated_test {

const KtGenProgram story4_generated = kt_story_overlay_generated(&story4_module, 4);
KT_GENERATED_DIFF(story4_module, story4_generated);

}  // namespace story4_generated_test
