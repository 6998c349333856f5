// ENEMY2's tests: the stage overlays' rigs on a synthetic "ENEMY2.COM", and
// the differential runs of its stage routines against their listing.
#pragma once
#include "tests/support/kt_enemy_rig.h"
#include "tests/translated/modules/enemylib/enemylib_diff.h"
#include "translated/ja/enemy2/enemy2.h"

class KtEnemy2Stage : public KtEnemyStage {
  protected:
    KtEnemy2Stage() {
        overlay("ENEMY2.COM", &enemy2_module);
        stage_code = ENEMY2_STAGE_CODE;
    }
};

// The stage listing's bytes (the library's and the stage routines') in an
// image with the library runs' types, directions and tables, and types
// 18-20 (what a late change of type becomes).
struct KtEnemy2Diff : EnemyLibRoutines {
    int e2 = 0;
    KtEnemyImage stage_image() {
        e2 = index_of("ENEMY2.COM");
        KtEnemyImage im = lib_image(e2);
        const KtEnemyLibrary& st = kt_enemy2_stage();
        kt_enemy_put_stage(im, st);
        for (int t = 18; t <= 20; t++) kt_enemy_type(im, t, kt_late_type(t, (uint8_t)(t - 17)));
        return im;
    }
    // A far-called stage routine over the given inputs.
    void stage(uint16_t entry, TranslatedFn fn, const std::vector<KtDiffCase>& cases) {
        KtEnemyImage im = stage_image();
        SCOPED_TRACE(entry);
        expect(diff(im, e2, entry, fn, true), cases);
    }
};
