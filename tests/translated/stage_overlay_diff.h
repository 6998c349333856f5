// The differential runs of a stage overlay's routines against its listing,
// for the overlay's row (stage_overlay_rig.h).
#pragma once
#include <vector>

#include "tests/translated/modules/enemylib/enemylib_diff.h"
#include "tests/translated/stage_overlay_rig.h"

// The stage listing's bytes (the library's and the stage routines') in an
// image with the library runs' types, directions and tables, then the row's
// additions; the translation of a routine run against it.
struct KtStageDiff : EnemyLibRoutines {
    const KtStageOverlay& row;
    const int layout_index;  // the overlay's place in the library's layouts
    explicit KtStageDiff(const KtStageOverlay& o) : row(o), layout_index(index_of(o.name)) {}
    // The image on the listing `st` (another build's assembly of the stage).
    KtEnemyImage stage_image(const KtEnemyLibrary& st) { return overlay_image(row, st); }
    // The image of another overlay's row `o` on its listing `st`.
    KtEnemyImage overlay_image(const KtStageOverlay& o, const KtEnemyLibrary& st) {
        KtEnemyImage im = lib_image(index_of(o.name));
        kt_enemy_put_stage(im, st);
        if (o.dress) o.dress(im);
        return im;
    }
    KtEnemyImage stage_image() { return stage_image(row.listing()); }
    // A far-called stage routine over the given inputs (a near-called one
    // with far_call false).
    void stage(uint16_t entry, TranslatedFn fn, const std::vector<KtDiffCase>& cases, bool far_call = true) {
        KtEnemyImage im = stage_image();
        SCOPED_TRACE(entry);
        expect(diff(im, layout_index, entry, fn, far_call), cases);
    }
};
