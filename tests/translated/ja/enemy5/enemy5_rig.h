// ENEMY5's tests: the stage overlays' rigs on a synthetic "ENEMY5.COM", and
// the differential runs of its stage routines against their listing.
#pragma once
#include "tests/translated/stage_overlay_diff.h"
#include "translated/ja/enemy5/enemy5.h"

// The differential image's additions: the types the routines make, 17 (a
// change on contact), 3Fh, 55h and 57h (the shots) and 4Eh (the
// patroller's change when hit), and three directions.
inline void kt_enemy5_dress(KtEnemyImage& im) {
    for (int t : {0x11, 0x3F, 0x4E, 0x55, 0x57}) {
        KtEnemyType d{};
        d.cls = (uint8_t)(t & 0x0F), d.strength = (uint8_t)(0x40 + t), d.gravity = 1, d.group = (uint8_t)(t + 1);
        d.half_width = 6, d.half_height = 7, d.speed_x = 9, d.speed_y = 3, d.anim_set = (uint8_t)(t & 7);
        d.aux = d.exit = d.tick = 0x1090;
        kt_enemy_type(im, t, d);
    }
    kt_enemy_direction(im, 0x60, 0x5000, 0x3000);
    kt_enemy_direction(im, 0xA0, (int16_t)0xB000, 0x3000);
    kt_enemy_direction(im, 0xE0, (int16_t)0xB000, (int16_t)0xD000);
}
inline constexpr KtStageOverlay kt_enemy5_overlay = {"ENEMY5.COM", &enemy5_module, ENEMY5_STAGE_CODE,
                                                      kt_enemy5_stage, kt_enemy5_dress};

// The types the routines make, each with a distinct strength and speed, and
// a few directions of the table (the step of direction d is its x and y
// word, a quarter of it times the speed; 192 twice as fast as 64, so that
// a step and its reversal do not cancel).
class KtEnemy5Stage : public KtStageRig {
  protected:
    enum : uint8_t { T17 = 0x11, T3F = 0x3F, T4E = 0x4E, T55 = 0x55, T57 = 0x57 };
    KtEnemy5Stage() : KtStageRig(kt_enemy5_overlay) {
        for (int t : {T17, T3F, T4E, T55, T57}) {
            KtEnemyType d{};
            d.cls = 1, d.strength = (uint8_t)(t == T4E ? 100 : 0x40 + (t & 0x0F)), d.gravity = 0;
            d.group = (uint8_t)(t + 1), d.half_width = 6, d.half_height = 7;
            d.speed_x = (uint8_t)(2 + (t & 3)), d.speed_y = 3, d.anim_set = (uint8_t)(t & 7);
            d.aux = d.exit = d.tick = 0x1090;
            kt_enemy_type(im, t, d);
        }
        kt_enemy_direction(im, 64, 0x0800, 0);
        kt_enemy_direction(im, 192, (int16_t)0xF000, 0);
        kt_enemy_direction(im, 0, 0, (int16_t)0xF800);
        kt_enemy_direction(im, 128, 0, 0x0800);
    }
};

// Services 18 and 37 answer DL from the host's bytes, 36 DX from its word
// FACING, 12 (an effect) nothing.
struct KtEnemy5Diff : KtStageDiff {
    enum : uint16_t { FACING = 0x9300 };  // the word service 36 answers in DX
    const int e5 = layout_index;
    KtEnemy5Diff() : KtStageDiff(kt_enemy5_overlay) {}
    void SetUp() override {
        KtStageDiff::SetUp();
        for (int n : {18, 37}) host.enemy[n] = [n](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_DL + n)); };
        host.enemy[36] = [](CpuState* c) { c->dx = kt_host_word(c, FACING); };
        host.enemy[12] = [](CpuState*) {};
    }
    // A near-called stage routine over the given inputs.
    void near(uint16_t entry, TranslatedFn fn, const std::vector<KtDiffCase>& cases) { stage(entry, fn, cases, false); }
};

// The object of a differential run: moving(d) (at (300, 150) with its
// speeds and fractions), the frame counter, mode 5, in use, then `fields`
// (bytes, or words marked W()) in order, then `more`.
inline std::function<void(CpuState*)> kt_enemy5_object(uint8_t d, uint16_t frame, KtFields fields,
                                                       std::function<void(CpuState*)> more = nullptr) {
    return moving(d, [=](CpuState* c) {
        obj16(c, ENEMY_OBJ_FRAME, frame);
        obj8(c, ENEMY_OBJ_MODE, 5);
        obj8(c, ENEMY_OBJ_IN_USE, 1);
        obj_fields(c, fields);
        if (more) more(c);
    });
}
// The player at (x, y) for service 0.
inline std::function<void(CpuState*)> kt_enemy5_player(uint16_t x, uint16_t y) {
    return [=](CpuState* c) { kt_host_set_player(c, x, y); };
}
// The first `used` records in use (the object's own among them).
inline std::function<void(CpuState*)> kt_enemy5_used(int used) {
    return [used](CpuState* c) {
        for (int s = 0; s < used; s++)
            if (s != OBJ) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
    };
}
