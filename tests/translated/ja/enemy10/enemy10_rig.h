// ENEMY10's tests: the stage overlays' rig on a synthetic "ENEMY10.COM",
// and the differential runs of its stage routines against their listing.
#pragma once
#include "tests/support/kt_enemy10_listing.h"
#include "tests/support/kt_enemy_rig.h"
#include "tests/translated/modules/enemylib/enemylib_diff.h"
#include "translated/ja/enemy10/enemy10.h"

class KtEnemy10Stage : public KtEnemyStage {
  protected:
    KtEnemy10Stage() {
        overlay("ENEMY10.COM", &enemy10_module);
        stage_code = ENEMY10_STAGE_CODE;
    }
    // A direction table entry for every direction; after each service the
    // registers no overlay relies on come back marked, so every case also
    // shows that these routines rely on no more than docs/enemy_services.md
    // lists.
    void SetUp() override {
        KtEnemyStage::SetUp();
        host.mark_unrelied = true;
        for (int d = 0; d < 256; d++) kt_enemy_direction(im, d, (int16_t)(0x100 * (d - 128)), (int16_t)(0x80 * d));
        place();
        fresh();
    }
};

// The stage listing's bytes (the library's and the stage routines') in an
// image with the library runs' types, directions and tables.
struct KtEnemy10Diff : EnemyLibRoutines {
    int e10 = 0;
    KtEnemyImage stage_image() {
        e10 = index_of("ENEMY10.COM");
        KtEnemyImage im = lib_image(e10);
        const KtEnemyLibrary& st = kt_enemy10_stage();
        kt_enemy_put_stage(im, st);
        return im;
    }
    // A far-called stage routine over the given inputs (a near-called one
    // with far_call false).
    void stage(uint16_t entry, TranslatedFn fn, const std::vector<KtDiffCase>& cases, bool far_call = true) {
        KtEnemyImage im = stage_image();
        SCOPED_TRACE(entry);
        expect(diff(im, e10, entry, fn, far_call), cases);
    }
};
