// en/STORY7's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h); the rows
// are the overlay's in tests/translated/story_overlay_generated.h.
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace en_story7_generated_test {

const KtGenProgram en_story7_generated = kt_story_overlay_generated(&en_story7_module, 7);
KT_GENERATED_DIFF(en_story7_module, en_story7_generated);

}  // namespace en_story7_generated_test
