// ENEMY3's tests: the stage overlays' rigs on a synthetic "ENEMY3.COM", and
// the differential runs of its stage routines against their listing.
#pragma once
#include "tests/support/kt_enemy3_listing.h"
#include "tests/support/kt_enemy_rig.h"
#include "tests/translated/modules/enemylib/enemylib_diff.h"
#include "translated/ja/enemy3/enemy3.h"

class KtEnemy3Stage : public KtEnemyStage {
  protected:
    KtEnemy3Stage() {
        overlay("ENEMY3.COM", &enemy3_module);
        stage_code = ENEMY3_STAGE_CODE;
    }
    // Every type the stage's routines make (and 18-20, what a late change
    // of type becomes), each with its own class byte; a direction table
    // entry for the directions the tests step along. After each service
    // the registers no overlay relies on come back marked, so every case
    // also shows that these routines rely on no more than
    // docs/enemy_services.md lists.
    void SetUp() override {
        KtEnemyStage::SetUp();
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

// The stage listing's bytes (the library's and the stage routines') in an
// image with the library runs' types, directions and tables, types 18-20
// (what a late change of type becomes), and the two tables of the stage
// code filled with distinct words.
struct KtEnemy3Diff : EnemyLibRoutines {
    int e3 = 0;
    KtEnemyImage stage_image() {
        e3 = index_of("ENEMY3.COM");
        KtEnemyImage im = lib_image(e3);
        const KtEnemyLibrary& st = kt_enemy3_stage();
        kt_enemy_put_stage(im, st);
        for (int t = 18; t <= 20; t++) kt_enemy_type(im, t, kt_late_type(t, (uint8_t)(t - 17)));
        for (int k = 0; k < 19 * 4; k++)
            kt_enemy_word(im, (uint16_t)(ENEMY3_LINKED_BOX_TABLE + 2 * k), (uint16_t)(0x1101 * (k + 1) + 0x8000 * (k & 1)));
        for (int k = 0; k < 32 * 2; k++)
            kt_enemy_word(im, (uint16_t)(ENEMY3_ORBIT_TABLE + 2 * k), (uint16_t)((k & 1 ? 0xFFF0 : 3) + 5 * k));
        return im;
    }
    // A far-called stage routine over the given inputs (a near-called one
    // with far_call false).
    void stage(uint16_t entry, TranslatedFn fn, const std::vector<KtDiffCase>& cases, bool far_call = true) {
        KtEnemyImage im = stage_image();
        SCOPED_TRACE(entry);
        expect(diff(im, e3, entry, fn, far_call), cases);
    }
};
