// en/VORADA's generated differential check: every entry its listings hold,
// run against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/vorada_generated.h"
#include "translated/programs/programs.h"

namespace en_vorada_generated_test {

const KtGenProgram en_vorada_generated = kt_vorada_generated(&en_vorada_module, {});
KT_GENERATED_DIFF(en_vorada_module, en_vorada_generated);

}  // namespace en_vorada_generated_test
