// ENEMY9's tests: the differential runs of its stage routines against their
// listing, on the object of the fourth stage's runs (the routines the two
// stages share run one table of inputs).
#pragma once
#include "tests/translated/ja/enemy4/enemy4_rig.h"
#include "translated/ja/enemy9/enemy9.h"

class KtEnemy9Stage : public KtEnemyStage {
  protected:
    KtEnemy9Stage() {
        overlay("ENEMY9.COM", &enemy9_module);
        stage_code = ENEMY9_STAGE_CODE;
    }
};

// The stage listing's bytes (the library's and the stage routines') in an
// image with the library runs' types, directions and tables, types 17-23
// (what a change of type becomes), the types the stage's spawns make and
// the bob table.
struct KtEnemy9Diff : EnemyLibRoutines {
    int e9 = 0;
    KtEnemyImage stage_image() {
        e9 = index_of("ENEMY9.COM");
        KtEnemyImage im = lib_image(e9);
        const KtEnemyLibrary& st = kt_enemy9_stage();
        for (size_t k = 0x1837; k < st.bytes.size() && k < im.image.file.size(); k++)
            if (st.held[k]) im.image.file[k] = st.bytes[k];
        for (int t = 17; t <= 23; t++) {
            KtEnemyType d{};
            d.cls = (uint8_t)t, d.strength = (uint8_t)(0x40 + t), d.gravity = 1, d.group = (uint8_t)(0x50 + t);
            d.half_width = 6, d.half_height = 7, d.speed_x = 9, d.anim_set = (uint8_t)(t - 17);
            d.aux = d.exit = d.tick = 0x1090;
            kt_enemy_type(im, t, d);
        }
        for (int t : {0x30, 0x31, 0x32, 0x33, 0x34, 0x4D, 0x4F}) {
            KtEnemyType d{};
            d.cls = (uint8_t)(t & 0x0F), d.strength = (uint8_t)t, d.gravity = 1, d.group = (uint8_t)(t + 1);
            d.half_width = 3, d.half_height = 4, d.speed_x = 5, d.speed_y = 6, d.anim_set = 2;
            d.aux = d.exit = d.tick = 0x0A6C;
            kt_enemy_type(im, t, d);
        }
        for (int r = 0; r < 8; r++) kt_enemy_word(im, (uint16_t)(ENEMY9_BOB_TABLE + 2 * r), (uint16_t)(r * 5 - 17));
        return im;
    }
};
