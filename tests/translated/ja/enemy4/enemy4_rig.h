// ENEMY4's tests: the stage overlays' rigs on a synthetic "ENEMY4.COM", and
// the differential runs of its stage routines against their listing.
#pragma once
#include <algorithm>
#include <initializer_list>

#include "tests/support/kt_enemy_twins.h"
#include "tests/translated/stage_overlay_diff.h"
#include "translated/ja/enemy4/enemy4.h"

// The types a stage's spawns make, in the differential images of the fourth
// and ninth stages: class the low nibble, strength the type, gravity, group
// the type + 1, a box of 3 by 4, speeds 5 and 6, animation set 2, 0A6Ch (a
// lone RETF) for the three call-backs.
inline void enemy4_spawn_types(KtEnemyImage& im, std::initializer_list<int> types) {
    for (int t : types) {
        KtEnemyType d{};
        d.cls = (uint8_t)(t & 0x0F), d.strength = (uint8_t)t, d.gravity = 1, d.group = (uint8_t)(t + 1);
        d.half_width = 3, d.half_height = 4, d.speed_x = 5, d.speed_y = 6, d.anim_set = 2;
        d.aux = d.exit = d.tick = 0x0A6C;
        kt_enemy_type(im, t, d);
    }
}

// The differential image's additions: types 17-23 (what a change of type
// becomes), the types the stage's spawns make and the stage's two tables.
inline void kt_enemy4_dress(KtEnemyImage& im) {
    for (int t = 17; t <= 23; t++) kt_enemy_type(im, t, kt_late_type(t, (uint8_t)(t - 17)));
    enemy4_spawn_types(im, {0x30, 0x31, 0x32, 0x33, 0x34, 0x40, 0x42, 0x45, 0x47});
    for (int r = 0; r < 8; r++)
        for (int w = 0; w < 4; w++)
            kt_enemy_word(im, (uint16_t)(ENEMY4_HITBOX_TABLE + 8 * r + 2 * w), (uint16_t)(0x1111 * (w + 1) + 0x0102 * r));
    for (int r = 0; r < 8; r++) kt_enemy_word(im, (uint16_t)(ENEMY4_WOBBLE_TABLE + 2 * r), (uint16_t)(r * 3 - 10));
}
inline constexpr KtStageOverlay kt_enemy4_overlay = {"ENEMY4.COM", &enemy4_module, ENEMY4_STAGE_CODE,
                                                      kt_enemy4_stage, kt_enemy4_dress};

class KtEnemy4Stage : public KtStageRig {
  protected:
    KtEnemy4Stage() : KtStageRig(kt_enemy4_overlay) {}
};

// The types the closing meets: the carried kind 5 (its drop) and type 23
// (what the object becomes), distinct descriptors with no view test.
inline void enemy4_closing_types(KtEnemyImage& im) {
    for (int t : {5, 23}) {
        KtEnemyType d = kt_distinct_type();
        d.cls = (uint8_t)t, d.off_screen = 0, d.aux = d.exit = d.tick = 0x0A6C;
        kt_enemy_type(im, t, d);
    }
}

struct KtEnemy4Diff : KtStageDiff {
    const int e4 = layout_index;
    KtEnemy4Diff() : KtStageDiff(kt_enemy4_overlay) {}
};

// The object of the differential runs at (300, 150) facing d, frame counter
// `frame`, mode 5, animation set 4, strength 3, in use and in view, with
// gravity, fall speed 3, pattern 2 and no carried kind; the camera at (200,
// 100), the player at (250, 140); services 23 and 28 answer 3 and 30h;
// then `more`.
inline std::function<void(CpuState*)> enemy4_at(uint16_t frame, uint8_t dir,
                                                std::function<void(CpuState*)> more = nullptr) {
    return moving(dir, [=](CpuState* c) {
        obj16(c, ENEMY_OBJ_FRAME, frame);
        obj8(c, ENEMY_OBJ_MODE, 5);
        obj8(c, ENEMY_OBJ_ANIM_SET, 4);
        obj8(c, ENEMY_OBJ_STRENGTH, 3);
        obj8(c, ENEMY_OBJ_TYPE, 2);
        obj8(c, ENEMY_OBJ_IN_USE, 1);
        obj8(c, ENEMY_OBJ_IN_VIEW, 1);
        obj8(c, ENEMY_OBJ_CARRIED, 0xFF);
        obj8(c, ENEMY_OBJ_GRAVITY, 1);
        obj8(c, ENEMY_OBJ_FALL_SPEED, 3);
        obj8(c, ENEMY_OBJ_ANIM_STEP, 2);
        answer(c, 23, 3);
        answer(c, 28, 0x30);
        if (more) more(c);
    });
}

// One input of the shared routines' table over that object: its fields,
// the answers of services 23 and 28, the player, the records in use.
inline std::function<void(CpuState*)> enemy4_twin_at(const KtTwinInput& k) {
    return enemy4_at(k.frame, k.dir, [k](CpuState* c) {
        obj_fields(c, k.fields);
        answer(c, 23, k.dl23);
        answer(c, 28, k.dl28);
        kt_host_set_player(c, k.px, k.py);
        for (int r = k.used_from; r >= 0 && r <= k.used_to; r++) rec8(c, r, ENEMY_OBJ_IN_USE, 1);
    });
}

// A build's twin `s` of the shared routine `t` over the shared inputs, in
// the differential fixture `f` (its machine `cpu`): no difference from the
// listing, the listing's run returning, every polling point it passes from
// `stage_code` on among `keys` (the build's own offsets), a far-called
// one's last at keys.back().
template <class F>
void enemy4_expect_twin_inputs(F& f, CpuState* cpu, const KtEnemyTwin& t, const KtDiffRoutine& s, uint16_t stage_code,
                               const std::vector<uint16_t>& keys) {
    for (const KtTwinInput& k : t.inputs) {
        KtDiffCase c{k.name, f.regs(enemy4_twin_at(k))};
        f.host.calls.clear();
        KtDiffResult r = kt_diff_case(cpu, s, c);
        EXPECT_EQ(r.difference, "") << k.name;
        EXPECT_EQ(r.listing.end, "return") << k.name;
        std::vector<uint16_t> passed;
        for (const KtPoll& p : r.listing.polls)
            if ((uint16_t)p.key >= stage_code) passed.push_back((uint16_t)p.key);
        ASSERT_FALSE(passed.empty()) << k.name;
        if (t.far_call) {
            EXPECT_EQ(passed.back(), keys.back()) << k.name;
        }
        for (uint16_t key : passed)
            EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << k.name << " " << std::hex << key;
    }
}
