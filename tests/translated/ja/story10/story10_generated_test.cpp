// STORY10's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h); the rows
// are the overlay's in tests/translated/story_overlay_generated.h.
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace story10_generated_test {

const KtGenProgram story10_generated = kt_story_overlay_generated(&story10_module, 10);
KT_GENERATED_DIFF(story10_module, story10_generated);

}  // namespace story10_generated_test
