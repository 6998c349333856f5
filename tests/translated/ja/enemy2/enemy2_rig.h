// ENEMY2's tests: the stage overlays' rigs on a synthetic "ENEMY2.COM", and
// the differential runs of its stage routines against their listing.
#pragma once
#include "tests/translated/stage_overlay_diff.h"
#include "translated/ja/enemy2/enemy2.h"

// The differential image's additions: types 18-20 (what a late change of
// type becomes).
inline void kt_enemy2_dress(KtEnemyImage& im) {
    for (int t = 18; t <= 20; t++) kt_enemy_type(im, t, kt_late_type(t, (uint8_t)(t - 17)));
}
inline constexpr KtStageOverlay kt_enemy2_overlay = {"ENEMY2.COM", &enemy2_module, ENEMY2_STAGE_CODE,
                                                      kt_enemy2_stage, kt_enemy2_dress};

class KtEnemy2Stage : public KtStageRig {
  protected:
    KtEnemy2Stage() : KtStageRig(kt_enemy2_overlay) {}
};

struct KtEnemy2Diff : KtStageDiff {
    const int e2 = layout_index;
    KtEnemy2Diff() : KtStageDiff(kt_enemy2_overlay) {}
};
