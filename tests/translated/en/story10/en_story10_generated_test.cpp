// en/STORY10's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h); the rows
// are the overlay's in tests/translated/story_overlay_generated.h.
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace en_story10_generated_test {

const KtGenProgram en_story10_generated = kt_story_overlay_generated(&en_story10_module, 10);
KT_GENERATED_DIFF(en_story10_module, en_story10_generated);

}  // namespace en_story10_generated_test
