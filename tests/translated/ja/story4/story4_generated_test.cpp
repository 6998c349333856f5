// STORY4's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/story_overlay_generated.h"
#include "translated/programs/programs.h"

namespace story4_generated_test {

const KtGenProgram story4_generated = kt_story_generated(&story4_module, {});
KT_GENERATED_DIFF(story4_module, story4_generated);

}  // namespace story4_generated_test
