// ENEMY1's tests: the stage overlays' rigs on a synthetic "ENEMY1.COM".
#pragma once
#include "tests/support/kt_enemy_rig.h"
#include "translated/ja/enemy1/enemy1.h"

// The first offset of ENEMY1's own routines.
enum : uint16_t { KT_ENEMY1_STAGE_CODE = 0x37DE };

class KtEnemy1Test : public KtEnemyTest {
  protected:
    KtEnemy1Test() { overlay("ENEMY1.COM", &enemy1_module); }
};
class KtEnemy1Schedule : public KtEnemySchedule {
  protected:
    KtEnemy1Schedule() { overlay("ENEMY1.COM", &enemy1_module); }
};
class KtEnemy1Stage : public KtEnemyStage {
  protected:
    KtEnemy1Stage() {
        overlay("ENEMY1.COM", &enemy1_module);
        stage_code = KT_ENEMY1_STAGE_CODE;
    }
};
