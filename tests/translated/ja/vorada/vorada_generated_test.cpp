// VORADA's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
#include "tests/translated/vorada_generated.h"
#include "translated/programs/programs.h"

namespace vorada_generated_test {

const KtGenProgram vorada_generated = kt_vorada_generated(&vorada_module, {});
KT_GENERATED_DIFF(vorada_module, vorada_generated);

}  // namespace vorada_generated_test
