// One rig for every stage overlay's tests, parameterised by the overlay's
// row: its file name, its record, where its own routines begin, its stage
// listing and what its differential image adds to the library runs' image.
// Each overlay's rig header holds its row and what only its tests need;
// the differential runs' part is stage_overlay_diff.h.
#pragma once
#include "tests/support/kt_enemy.h"
#include "tests/support/kt_enemy_rig.h"

struct KtStageOverlay {
    const char* name;                    // "ENEMY4.COM"
    const ModuleDescriptor* module;      // the record the twin copies
    uint16_t stage_code;                 // the first offset of the overlay's own routines
    const KtEnemyLibrary& (*listing)();  // the stage listing (nullptr: none)
    void (*dress)(KtEnemyImage&);        // the differential image's additions (nullptr: none)
};

// The stage's own routines on the fake main program, for the row's overlay.
class KtStageRig : public KtEnemyStage {
  protected:
    explicit KtStageRig(const KtStageOverlay& o) {
        overlay(o.name, o.module);
        stage_code = o.stage_code;
    }
};
