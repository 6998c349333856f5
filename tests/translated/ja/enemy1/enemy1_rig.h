// ENEMY1's tests: the stage overlays' rigs on a synthetic "ENEMY1.COM".
#pragma once
#include "tests/translated/stage_overlay_rig.h"
#include "translated/ja/enemy1/enemy1.h"

// The first offset of ENEMY1's own routines.
enum : uint16_t { KT_ENEMY1_STAGE_CODE = 0x37DE };

inline constexpr KtStageOverlay kt_enemy1_overlay = {"ENEMY1.COM", &enemy1_module, KT_ENEMY1_STAGE_CODE,
                                                      kt_enemy1_stage, nullptr};

class KtEnemy1Test : public KtEnemyTest {
  protected:
    KtEnemy1Test() { overlay(kt_enemy1_overlay.name, kt_enemy1_overlay.module); }
};
class KtEnemy1Schedule : public KtEnemySchedule {
  protected:
    KtEnemy1Schedule() { overlay(kt_enemy1_overlay.name, kt_enemy1_overlay.module); }
};
class KtEnemy1Stage : public KtStageRig {
  protected:
    KtEnemy1Stage() : KtStageRig(kt_enemy1_overlay) {}
};
