// ENEMY8's tests: the stage overlays' rigs on a synthetic "ENEMY8.COM", and
// the differential runs of its stage routines against their listing.
#pragma once
#include "tests/support/kt_enemy_rig.h"
#include "tests/translated/modules/enemylib/enemylib_diff.h"
#include "translated/ja/enemy8/enemy8.h"

class KtEnemy8Stage : public KtEnemyStage {
  protected:
    KtEnemy8Stage() {
        overlay("ENEMY8.COM", &enemy8_module);
        stage_code = ENEMY8_STAGE_CODE;
    }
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

// The stage listing's bytes (the library's and the stage routines') in an
// image with the library runs' types, directions and tables.
struct KtEnemy8Diff : EnemyLibRoutines {
    int e8 = 0;
    KtEnemyImage stage_image() {
        e8 = index_of("ENEMY8.COM");
        KtEnemyImage im = lib_image(e8);
        const KtEnemyLibrary& st = kt_enemy8_stage();
        kt_enemy_put_stage(im, st);
        return im;
    }
    // A far-called stage routine over the given inputs.
    void stage(uint16_t entry, TranslatedFn fn, const std::vector<KtDiffCase>& cases) {
        KtEnemyImage im = stage_image();
        SCOPED_TRACE(entry);
        expect(diff(im, e8, entry, fn, true), cases);
    }
};
