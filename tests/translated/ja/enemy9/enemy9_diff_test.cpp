// Differential runs of ENEMY9's stage routines: each translated routine
// against its nasm listing run by the interpreter, comparing registers,
// memory, the services asked with their registers and return offsets, and
// the polling points, from the same image and host answers.
#include "runtime/core/registry.h"
#include "tests/support/kt_enemy_twins.h"
#include "tests/translated/ja/enemy9/enemy9_rig.h"

#include <algorithm>

namespace enemy9_diff_test {

namespace {

class KtEnemy9Routines : public KtEnemy9Diff {};

// The routines the fourth stage's overlay carries too, over the table of
// inputs both overlays' tests run: the differential runs, and in the
// listing's run the polling keys of the fourth's routine moved by the
// distance between the two entries, the end key last; the return offsets
// of every call moved by the same distance (the runner compares them with
// the listing's, which names the ninth's own offsets).
TEST_F(KtEnemy9Routines, TwinsOverTheSharedInputs) {
    KtEnemyImage im = stage_image();
    for (const KtEnemyTwin& t : kt_enemy_twins()) {
        SCOPED_TRACE(t.ninth);
        TranslatedFn fn = rt_find_entry(&enemy9_module, 0, t.ninth);
        ASSERT_NE(fn, nullptr);
        std::vector<uint16_t> want;
        for (uint16_t key : t.keys) want.push_back(kt_twin_ninth(t, key));
        KtDiffRoutine s = diff(im, e9, t.ninth, fn, t.far_call);
        enemy4_expect_twin_inputs(*this, cpu, t, s, ENEMY9_STAGE_CODE, want);
    }
}

}  // namespace

}  // namespace enemy9_diff_test
