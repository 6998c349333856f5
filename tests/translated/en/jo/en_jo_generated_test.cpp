// The English main program's generated differential check: every entry its
// listings hold, run against them from drawn states
// (tests/translated/jo_generated.h).
#include "tests/translated/jo_generated.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_generated_test {

const KtGenProgram en_jo_generated = kt_jo_generated(&en_jo_module, kt_jo_rows());
KT_GENERATED_DIFF_ON(EnJoGeneratedTest, en_jo_module, en_jo_generated);

}  // namespace en_jo_generated_test
