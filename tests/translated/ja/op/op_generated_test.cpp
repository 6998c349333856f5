// The opening's generated differential check: every entry its listings
// hold, run against them from drawn states (tests/translated/op_generated.h).
#include "tests/translated/op_generated.h"
#include "translated/programs/programs.h"

namespace op_generated_test {

const KtGenProgram op_generated = kt_op_generated(&op_module, kt_op_rows());
KT_GENERATED_DIFF_ON(OpGeneratedTest, op_module, op_generated);

}  // namespace op_generated_test
