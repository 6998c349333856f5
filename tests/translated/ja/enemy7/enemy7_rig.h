// ENEMY7's tests: the stage overlays' rigs on a synthetic "ENEMY7.COM", and
// the differential runs of its stage routines against their listing.
#pragma once
#include "tests/translated/stage_overlay_diff.h"
#include "translated/ja/enemy7/enemy7.h"

// The differential image's additions: types 18-20 and 42h (what the type
// changes of the stage become).
inline void kt_enemy7_dress(KtEnemyImage& im) {
    for (int t : {18, 19, 20, 0x42}) kt_enemy_type(im, t, kt_late_type(t, (uint8_t)(t & 0x1F)));
}
inline constexpr KtStageOverlay kt_enemy7_overlay = {"ENEMY7.COM", &enemy7_module, ENEMY7_STAGE_CODE,
                                                      kt_enemy7_stage, kt_enemy7_dress};

class KtEnemy7Stage : public KtStageRig {
  protected:
    KtEnemy7Stage() : KtStageRig(kt_enemy7_overlay) {}
};

struct KtEnemy7Diff : KtStageDiff {
    const int e7 = layout_index;
    KtEnemy7Diff() : KtStageDiff(kt_enemy7_overlay) {}
};
