// The main program's generated differential check: every entry its listings
// hold (the English build's listings where the two builds run the same
// code), run against them from drawn states (tests/translated/jo_generated.h).
#include <vector>

#include "tests/translated/jo_generated.h"

namespace jo_generated_test {

// The string routines (08A4h, 08CBh) are the English build's only in the
// listings: the menus that draw their lines run them natively in both runs.
std::vector<KtGenRow> jo_rows() {
    std::vector<KtGenRow> rows;
    for (const KtGenRow& r : kt_jo_menu_rows({0x08A4, 0x08CB})) rows.push_back(r);
    for (const KtGenRow& r : kt_jo_rows()) rows.push_back(r);
    return rows;
}

const KtGenProgram jo_generated = kt_jo_generated(&jo_module, jo_rows());
KT_GENERATED_DIFF_ON(JoGeneratedTest, jo_module, jo_generated);

}  // namespace jo_generated_test
