// STORY6's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h); the rows
// are the overlay's in tests/translated/story_overlay_generated.h.
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace story6_generated_test {

const KtGenProgram story6_generated = kt_story_overlay_generated(&story6_module, 6);
KT_GENERATED_DIFF(story6_module, story6_generated);

}  // namespace story6_generated_test
