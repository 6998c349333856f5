// ENEMY8's tests: the stage overlays' rigs on a synthetic "ENEMY8.COM", and
// the differential runs of its stage routines against their listing.
#pragma once
#include "tests/translated/stage_overlay_diff.h"
#include "translated/ja/enemy8/enemy8.h"

inline constexpr KtStageOverlay kt_enemy8_overlay = {"ENEMY8.COM", &enemy8_module, ENEMY8_STAGE_CODE,
                                                      kt_enemy8_stage, nullptr};

class KtEnemy8Stage : public KtStageRig {
  protected:
    KtEnemy8Stage() : KtStageRig(kt_enemy8_overlay) {}
    // Service 6 answers AL = solid for every point.
    void ground(uint8_t solid) {
        host.enemy[6] = [solid](CpuState* c) { rt_set_lo(&c->ax, solid); };
    }
    // The records in use other than the object's, in slot order.
    std::vector<KtStageRecord> spawned() {
        std::vector<KtStageRecord> out;
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            if (s != SLOT && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE)) out.push_back(kt_stage_record(cpu, s));
        return out;
    }
};

struct KtEnemy8Diff : KtStageDiff {
    const int e8 = layout_index;
    KtEnemy8Diff() : KtStageDiff(kt_enemy8_overlay) {}
};
