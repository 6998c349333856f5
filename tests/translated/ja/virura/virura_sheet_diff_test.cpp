// The clipped passes rebuilt from their steps as a listing at the driver's
// offsets (every return offset and polling key that the description states
// asserted; the listing of tests/support/kt_grp.h, which serves both builds),
// run by the interpreter against their translations from the same machine
// state: registers, count, memory, both pages, GRCG and the polling points
// must agree.
#include <gtest/gtest.h>

#include <random>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_virura.h"
#include "translated/ja/virura/virura.h"
#include "translated/programs/programs.h"

namespace virura_sheet_diff_test {

namespace {

struct ViruraSheetDiff : KtViruraTest, KtViruraBuild {
    KtDiffRoutine diff_routine(uint16_t entry, TranslatedFn fn) {
        static KtBytes code;
        if (code.empty()) {
            std::string error;
            EXPECT_TRUE(kt_nasm(kt_grp_passes_listing(kt_grp_egc), &code, &error)) << error;
        }
        return kt_virura_diff_routine(seg, code, 0x0927, entry, fn, build_module());
    }
};

TEST_P(ViruraSheetDiff, PassesAgreeWithTheirInstructions) {
    struct Pair {
        uint16_t mask, plane;
        TranslatedFn mask_fn, plane_fn;
    } pairs[] = {{0x0927, 0x0958, virura_0927, virura_0958},
                 {0x09BF, 0x09F7, virura_09bf, virura_09f7},
                 {0x0A72, 0x0AAA, virura_0a72, virura_0aaa}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.mask);
        EXPECT_EQ(kt_diff_expect(cpu, diff_routine(p.mask, p.mask_fn), kt_grp_pass_cases(kt_grp_egc, seg, false)), 5);
        EXPECT_EQ(kt_diff_expect(cpu, diff_routine(p.plane, p.plane_fn), kt_grp_pass_cases(kt_grp_egc, seg, true)), 5);
    }
}

KT_VIRURA_BUILDS(ViruraSheetDiff);

}  // namespace

}  // namespace virura_sheet_diff_test
