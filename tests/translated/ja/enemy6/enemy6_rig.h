// ENEMY6's tests: the stage overlays' rigs on a synthetic "ENEMY6.COM", and
// the differential runs of its stage routines against their listing.
#pragma once
#include <map>

#include "tests/translated/stage_overlay_diff.h"
#include "translated/ja/enemy6/enemy6.h"

// Registers of a noted service call (KtRegs words in CpuState order).
enum { KT_AX = 0, KT_BX = 1, KT_CX = 2, KT_DX = 3 };

// The differential image's additions: a cell table marking codes 5 and 9
// (2 at 3; the rest 0).
inline void kt_enemy6_dress(KtEnemyImage& im) {
    for (int c = 0; c < 256; c++) im.image.file[ENEMY6_CELL_TABLE + c] = (uint8_t)(c == 5 || c == 9 ? 1 : c == 3 ? 2 : 0);
}
inline constexpr KtStageOverlay kt_enemy6_overlay = {"ENEMY6.COM", &enemy6_module, ENEMY6_STAGE_CODE,
                                                      kt_enemy6_stage, kt_enemy6_dress};

class KtEnemy6Stage : public KtStageRig {
  protected:
    KtEnemy6Stage() : KtStageRig(kt_enemy6_overlay) {}
    // The cell table of the image in memory: code `c` marked `v`.
    void cell(uint8_t c, uint8_t v = 1) { kt_poke8(*cpu, kt_lin(host.overlay, (uint16_t)(ENEMY6_CELL_TABLE + c)), v); }
    void clear_cells() {
        for (int c = 0; c < 256; c++) cell((uint8_t)c, (uint8_t)(c == 0x77 ? 2 : 0));
    }
    // Service 45: the map code of a point by its y (DX); 0 elsewhere.
    void map_by_y(std::map<uint16_t, uint8_t> codes) {
        host.enemy[45] = [codes](CpuState* c) {
            auto it = codes.find(c->dx);
            rt_set_lo(&c->dx, it == codes.end() ? 0 : it->second);
        };
    }
};

// The differential runs' services: 45 (DL from the host's byte at
// ANSWER_45 + (DX AND FFh)), 36 and 46 (DX and CX from the host's words).
enum : uint16_t { ANSWER_45 = 0x9600, ANSWER_36_DX = 0x9700, ANSWER_46_CX = 0x9702 };
struct KtEnemy6Diff : KtStageDiff {
    const int e6 = layout_index;
    KtEnemy6Diff() : KtStageDiff(kt_enemy6_overlay) {}
    void SetUp() override {
        KtStageDiff::SetUp();
        host.enemy[45] = [](CpuState* c) {
            rt_set_lo(&c->dx, kt_host_byte(c, (uint16_t)(ANSWER_45 + (c->dx & 0xFF))));
        };
        host.enemy[36] = [](CpuState* c) { c->dx = kt_host_word(c, ANSWER_36_DX); };
        host.enemy[46] = [](CpuState* c) { c->cx = kt_host_word(c, ANSWER_46_CX); };
    }
};

// The map code that service 45 answers in the differential runs for points
// whose y has the low byte `y`.
inline void map_code(CpuState* c, uint8_t y, uint8_t code) { kt_host_set_byte(c, (uint16_t)(ANSWER_45 + y), code); }
