// ENEMY3's tests: the stage overlays' rigs on a synthetic "ENEMY3.COM", and
// the differential runs of its stage routines against their listing.
#pragma once
#include "tests/support/kt_enemy3_listing.h"
#include "tests/translated/stage_overlay_diff.h"
#include "translated/ja/enemy3/enemy3.h"

// The differential image's additions: types 18-20 (what a late change of
// type becomes), and the two tables of the stage code filled with distinct
// words.
inline void kt_enemy3_dress(KtEnemyImage& im) {
    for (int t = 18; t <= 20; t++) kt_enemy_type(im, t, kt_late_type(t, (uint8_t)(t - 17)));
    for (int k = 0; k < 19 * 4; k++)
        kt_enemy_word(im, (uint16_t)(ENEMY3_LINKED_BOX_TABLE + 2 * k), (uint16_t)(0x1101 * (k + 1) + 0x8000 * (k & 1)));
    for (int k = 0; k < 32 * 2; k++)
        kt_enemy_word(im, (uint16_t)(ENEMY3_ORBIT_TABLE + 2 * k), (uint16_t)((k & 1 ? 0xFFF0 : 3) + 5 * k));
}
inline constexpr KtStageOverlay kt_enemy3_overlay = {"ENEMY3.COM", &enemy3_module, ENEMY3_STAGE_CODE,
                                                      kt_enemy3_stage, kt_enemy3_dress};

class KtEnemy3Stage : public KtStageRig {
  protected:
    KtEnemy3Stage() : KtStageRig(kt_enemy3_overlay) {}
    // Every type the stage's routines make (and 18-20, what a late change
    // of type becomes), each with its own class byte; a direction table
    // entry for the directions the tests step along. After each service
    // the registers no overlay relies on come back marked, so every case
    // also shows that these routines rely on no more than
    // docs/enemy_services.md lists.
    void SetUp() override {
        KtStageRig::SetUp();
        host.mark_unrelied = true;
        for (int n : {18, 19, 20, 23, 48, 49, 65, 67}) {
            KtEnemyType t = kt_distinct_type();
            t.cls = (uint8_t)n;
            kt_enemy_type(im, n, t);
        }
        for (int d = 0; d < 256; d++) kt_enemy_direction(im, d, (int16_t)(0x100 * (d - 128)), (int16_t)(0x80 * d));
        place();
        fresh();
    }
    // The records in use now that were not before, by slot.
    std::vector<KtStageRecord> spawned_since(const std::vector<bool>& before) {
        std::vector<KtStageRecord> out;
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            if (!before[s] && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) == 1) out.push_back(kt_stage_record(cpu, s));
        return out;
    }
    std::vector<bool> in_use() {
        std::vector<bool> v(KT_HOST_RECORDS);
        for (int s = 0; s < KT_HOST_RECORDS; s++) v[s] = kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) == 1;
        return v;
    }
    // The saved host registers (bytes 0Ah-15h of the image) and the record.
    std::vector<uint8_t> host_regs() {
        std::vector<uint8_t> v;
        for (uint16_t k = ENEMY_HOST_REGS; k < ENEMY_HOST_REGS + 12; k++) v.push_back(image8(k));
        return v;
    }
    std::vector<uint8_t> record() {
        std::vector<uint8_t> v;
        for (int k = 0; k < ENEMY_OBJ_BYTES; k++) v.push_back(f8(k));
        return v;
    }
};

struct KtEnemy3Diff : KtStageDiff {
    const int e3 = layout_index;
    KtEnemy3Diff() : KtStageDiff(kt_enemy3_overlay) {}
};
