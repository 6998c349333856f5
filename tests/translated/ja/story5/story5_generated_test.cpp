// STORY5's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h); the rows
// are the overlay's in tests/translated/story_overlay_generated.h.
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace story5_generated_test {

const KtGenProgram story5_generated = kt_story_overlay_generated(&story5_module, 5);
KT_GENERATED_DIFF(story5_module, story5_generated);

}  // namespace story5_generated_test
