// STORY2's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h); the rows
// are the overlay's in tests/translated/story_overlay_generated.h.
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace story2_generated_test {

const KtGenProgram story2_generated = kt_story_overlay_generated(&story2_module, 2);
KT_GENERATED_DIFF(story2_module, story2_generated);

}  // namespace story2_generated_test
