// ENEMY7's tests: the stage overlays' rigs on a synthetic "ENEMY7.COM", and
// the differential runs of its stage routines against their listing.
#pragma once
#include "tests/support/kt_enemy_rig.h"
#include "tests/translated/modules/enemylib/enemylib_diff.h"
#include "translated/ja/enemy7/enemy7.h"

class KtEnemy7Stage : public KtEnemyStage {
  protected:
    KtEnemy7Stage() {
        overlay("ENEMY7.COM", &enemy7_module);
        stage_code = ENEMY7_STAGE_CODE;
    }
};

// The stage listing's bytes (the library's and the stage routines') in an
// image with the library runs' types, directions and tables, and types
// 18-20 and 42h (what the type changes of the stage become).
struct KtEnemy7Diff : EnemyLibRoutines {
    int e7 = 0;
    KtEnemyImage stage_image() {
        e7 = index_of("ENEMY7.COM");
        KtEnemyImage im = lib_image(e7);
        const KtEnemyLibrary& st = kt_enemy7_stage();
        kt_enemy_put_stage(im, st);
        for (int t : {18, 19, 20, 0x42}) kt_enemy_type(im, t, kt_late_type(t, (uint8_t)(t & 0x1F)));
        return im;
    }
    // A far-called stage routine over the given inputs.
    void stage(uint16_t entry, TranslatedFn fn, const std::vector<KtDiffCase>& cases) {
        KtEnemyImage im = stage_image();
        SCOPED_TRACE(entry);
        expect(diff(im, e7, entry, fn, true), cases);
    }
};
