// ENEMY10's tests: the stage overlays' rig on a synthetic "ENEMY10.COM",
// and the differential runs of its stage routines against their listing.
#pragma once
#include "tests/support/kt_enemy10_listing.h"
#include "tests/translated/stage_overlay_diff.h"
#include "translated/ja/enemy10/enemy10.h"

inline constexpr KtStageOverlay kt_enemy10_overlay = {"ENEMY10.COM", &enemy10_module, ENEMY10_STAGE_CODE,
                                                       kt_enemy10_stage, nullptr};

class KtEnemy10Stage : public KtStageRig {
  protected:
    KtEnemy10Stage() : KtStageRig(kt_enemy10_overlay) {}
    // A direction table entry for every direction; after each service the
    // registers no overlay relies on come back marked, so every case also
    // shows that these routines rely on no more than docs/enemy_services.md
    // lists.
    void SetUp() override {
        KtStageRig::SetUp();
        host.mark_unrelied = true;
        for (int d = 0; d < 256; d++) kt_enemy_direction(im, d, (int16_t)(0x100 * (d - 128)), (int16_t)(0x80 * d));
        place();
        fresh();
    }
};

struct KtEnemy10Diff : KtStageDiff {
    const int e10 = layout_index;
    KtEnemy10Diff() : KtStageDiff(kt_enemy10_overlay) {}
};
