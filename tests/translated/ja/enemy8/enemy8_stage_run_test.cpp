// The eighth stage's overlay inside the translated main program: a synthetic
// "ENEMY8.COM" whose behaviour table names the stage's own routines (a
// profiled surface under the player's first fall, a bouncer, the patrol and
// its strike, a shooter, the circling foe with its follower, the edge
// spawner and the closing), read and started by the main program from the
// eighth stage's story overlay and run through its frame loop with the
// player walking right. Checked from the main program's object table at each
// loop head and service 9 against models of the routines: the player lands
// on the surface's profile through the main program's own player code; the
// bouncer enters at its frame 24, falls and bounces; the foe circles, fires
// its three shots and returns at pattern 22, the follower a sixteenth of the
// way from the marker's start towards it; the patrol strikes with the
// player close and resumes its cycle; the edge spawner releases every 64
// calls until the closing, after which it passes its release frame without
// one; the stage ends with service 9; no address of the overlay runs in the
// interpreter.
#include <gtest/gtest.h>

#include <math.h>
#include <set>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_jo_stage.h"
#include "translated/ja/enemy8/enemy8.h"

namespace enemy8_stage_run_test {

namespace {

enum : uint16_t {
    PICTURES = 0x2600,      // one word a type
    PATTERN = 0x26F0,       // sprite 0 of slot 0, looped
    LONG_PATTERN = 0x2700,  // 24 steps, then looped
    BEHAVIOURS = 0x2800,
    SURFACE_HW = 5,
};
enum : unsigned {
    BOUNCER = 30, SURFACE = 31, PATROL = 32, SHOOTER = 33, FOE = 34, FOLLOWER = 35, SPAWNER = 36, CLOSING = 37,
    EDGE = 71, SHOT = 75, LEFT_BEHIND = 23,
};

KtImage stage_image(const std::vector<KtEnemySpawn>& marked) {
    KtEnemyImage im = kt_enemy_image("ENEMY8.COM", 0x58);
    kt_enemy_header(im, PICTURES, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    kt_jo_stage_groups_idle(im, BEHAVIOURS, 0x1090, {
        {1, {0x385F}},
        {2, {0x38D7}},
        {3, {0x3A6F, 0x1090, 0x3A6F, 0x3AC4}},
        {4, {0x3C3D}},
        {5, {0x3CA0, 0x3CC9, 0x3D1C}},
        {6, {0x3DD5}},
        {7, {0x3E49}},
        {8, {0x3E79}},
        {9, {0x3C88}},
    });
    const struct {
        unsigned type;
        int group;
        uint8_t cls, gravity, map, speed_x, off_screen;
        uint16_t hw, hh;
    } types[] = {
        {BOUNCER, 1, 1, 1, 0, 0, 0xFF, 2, 8},   {SURFACE, 2, 1, 0, 0, 0, 0xFF, SURFACE_HW, 8},
        {PATROL, 3, 1, 1, 1, 8, 0xFF, 4, 38},   {SHOOTER, 4, 1, 1, 1, 0, 0xFF, 2, 8},
        {FOE, 5, 1, 0, 0, 8, 0xFF, 2, 8},       {FOLLOWER, 6, 1, 0, 0, 0, 0xFF, 2, 8},
        {SPAWNER, 7, 0, 0, 0, 0, 0xFF, 2, 8},   {CLOSING, 8, 0, 0, 0, 0, 0xFF, 2, 8},
        {EDGE, 9, 0, 0, 0, 64, 1, 2, 8},        {SHOT, 9, 0, 0, 0, 64, 1, 2, 2},
        {LEFT_BEHIND, 0, 0, 0, 0, 0, 0xFF, 2, 8},
    };
    for (const auto& t : types) {
        KtEnemyType d{};
        d.cls = t.cls, d.strength = 50, d.gravity = t.gravity, d.map_collision = t.map;
        d.group = (uint8_t)t.group, d.half_width = t.hw, d.half_height = t.hh;
        // Never taken out, but for the shots and the edge objects, which are
        // freed once they leave the area.
        d.off_screen = t.off_screen;
        d.speed_x = t.speed_x, d.speed_y = t.speed_x, d.anim_set = 0xFF;
        d.aux = d.exit = d.tick = 0x0A6C;
        kt_enemy_type(im, (int)t.type, d);
    }
    kt_jo_stage_pictures(im, PICTURES, PATTERN);
    kt_enemy_word(im, (uint16_t)(PICTURES + 2 * FOE), LONG_PATTERN);
    for (int k = 0; k < 24; k++) kt_enemy_word(im, (uint16_t)(LONG_PATTERN + 4 * k), 0);
    kt_enemy_word(im, LONG_PATTERN + 4 * 24, 0xFFFF);
    // A circle of 32 steps for the foe (speed 8: one pixel a step).
    for (int d = 0; d < 256; d++) {
        double a = 6.283185307179586 * d / 256;  // 2 pi d / 256
        kt_enemy_direction(im, d, (int16_t)lround(0x7FFF * sin(a)), (int16_t)lround(-0x7FFF * cos(a)));
    }
    // The surface's profile: 20 + r at column r.
    for (int r = 0; r < 15; r++) kt_enemy_word(im, (uint16_t)(ENEMY8_SURFACE_TABLE + 2 * r), (uint16_t)(20 + r));
    kt_image_put(im.image, ENEMY8_CLOSING_FLAG, {0});
    for (int s = 0; s < 2; s++) kt_enemy_section(im, s, marked, {});
    return im.image;
}

class Enemy8StageRun : public KtJoStageRun {
  protected:
    void SetUp() override {
        KtJoStageRun::SetUp();
        overlay_module = &enemy8_module;
        stage = 7;
        frame_limit = 1400;
    }
};

// Where the schedule places them (the marked list, in this order).
enum : uint16_t {
    SURFACE_X = 8, SURFACE_Y = 200,  // under the player's fall at the stage's start
    BOUNCER_X = 125, SPAWNER_X = 104, FOE_X = 110, FOE_Y = 260, FOLLOWER_X = 112, PATROL_X = 130,
    SHOOTER_X = 150, CLOSING_X = 192,
};

int free_records(const KtJoStageHead& h) {
    int used = 0;
    for (const KtJoStageObject& o : h.objects) used += o.slot < 24;
    return 24 - used;
}
// A shot (type 75) made on this head's frame from (x, y): 8 to the left
// after its first call, which it has had when its slot comes after its
// maker's.
bool shot_from(const KtJoStageHead& h, unsigned x, unsigned y) {
    for (const KtJoStageObject& o : h.objects)
        if (o.type == SHOT && o.y == y && o.frame <= 1 && o.x == x - 8 * o.frame && o.direction == 192) return true;
    return false;
}
int shr(int v, int n) { return v >= 0 ? v >> n : -((-v + (1 << n) - 1) >> n); }  // arithmetic

TEST_F(Enemy8StageRun, WholeStageInsideTheMainProgram) {
    const uint16_t y = KT_JO_STAGE_SPAWN_Y;
    overlay = stage_image({{SURFACE_X, SURFACE_Y, SURFACE, 0, 0xFF},
                           {BOUNCER_X, 300, BOUNCER, 0, 0xFF},
                           {SPAWNER_X, y, SPAWNER, 0, 0xFF},
                           {FOE_X, FOE_Y, FOE, 0, 0xFF},
                           {FOLLOWER_X, y, FOLLOWER, 0, 0xFF},
                           {PATROL_X, y, PATROL, 192, 0xFF},
                           {SHOOTER_X, y, SHOOTER, 192, 0xFF},
                           {CLOSING_X, y, CLOSING, 0, 0xFF}});
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err.substr(0, 4000));
    ASSERT_EQ(a.child.exit_code, 0);
    kt_jo_stage_expect_native(a, "ENEMY8.COM");
    const std::vector<KtJoStageHead>& H = a.heads;
    ASSERT_GT(H.size(), 100u) << a.child.out.substr(0, 4000);
    // Consecutive heads of one record: its counter one more (one call).
    auto next_call = [](const KtJoStageObject& p, const KtJoStageObject& o) { return o.frame == p.frame + 1; };

    // The surface: caught only while the player falls onto it, +40 the
    // profile's height at the player's column (r = px + 1 + w - x + 2 with
    // the player of the frame before) and +25 = 1; the main program's own
    // player code then stands the player one above y - +40. Otherwise +25 is
    // 0 and +40 is 0, or 20 from the box test.
    int landings = 0;
    for (size_t i = 2; i < H.size(); i++) {
        const KtJoStageObject* s = kt_jo_stage_first_of_type(H[i], SURFACE);
        ASSERT_NE(s, nullptr) << H[i].frame;
        if (!s->ground) {
            EXPECT_TRUE(s->half_height == 0 || s->half_height == 20) << H[i].frame;
            continue;
        }
        unsigned r = H[i - 1].player_x + 1 + SURFACE_HW - SURFACE_X + 2;
        EXPECT_EQ(s->half_height, 20 + r) << H[i].frame;
        if (landings++ == 0) {
            SCOPED_TRACE("first landing at frame " + std::to_string(H[i].frame));
            EXPECT_GT(H[i - 1].player_y, H[i - 2].player_y);  // falling
            EXPECT_EQ(H[i].player_y, SURFACE_Y - s->half_height - 1);
        }
    }
    EXPECT_GE(landings, 2);

    // The bouncer, call by call: still until its frame 24, then at the
    // camera's y (of the call) with speed 6 and the gravity step (+1, at most
    // 12) added; a bounce (speed -6) where the map is solid more than 80
    // below the last bounce.
    bool entered = false;
    int bounces = 0;
    unsigned last_bounce = 0;
    for (size_t i = 1; i < H.size(); i++) {
        const KtJoStageObject* o = kt_jo_stage_first_of_type(H[i], BOUNCER);
        const KtJoStageObject* p = kt_jo_stage_first_of_type(H[i - 1], BOUNCER);
        if (!o || !p || !next_call(*p, *o)) continue;
        SCOPED_TRACE("bouncer at frame " + std::to_string(H[i].frame));
        if (o->frame < 24) {
            EXPECT_EQ(o->y, p->y);
            EXPECT_EQ(o->fall, 0u);
            continue;
        }
        int8_t fall = o->frame == 24 ? 6 : (int8_t)p->fall;
        int8_t step = fall == 12 ? 12 : (int8_t)(fall + 1);
        unsigned from = o->frame == 24 ? H[i - 1].camera_y : p->y;
        if (o->frame == 24) entered = true;
        bool bounce = last_bounce + 80 < from && from >= KT_JO_STAGE_FLOOR_Y;
        EXPECT_EQ(o->y, (unsigned)(from + step) & 0xFFFF);
        EXPECT_EQ(o->fall, bounce ? 0xFAu : (uint8_t)step);
        if (bounce) bounces++, last_bounce = from;
    }
    EXPECT_TRUE(entered);
    EXPECT_GE(bounces, 1);

    // The circling foe: turning by 8 a call while circling; firing from
    // frame 0 to 21 (pattern 22 ends it); its shots (type 75) on the firing
    // frames 10, 15 and 20 from (x, y + 30) straight left.
    // The follower, after the foe in every frame, a sixteenth of the way
    // from the marker's start (58, 59) towards the foe's point of that frame
    // (its x, 18 above its y).
    std::vector<KtJoStageBirth> births = kt_jo_stage_births(H);
    int visits = 0, followed = 0, foe_shots = 0;
    for (size_t i = 1; i < H.size(); i++) {
        const KtJoStageObject* o = kt_jo_stage_first_of_type(H[i], FOE);
        const KtJoStageObject* p = kt_jo_stage_first_of_type(H[i - 1], FOE);
        if (!o || !p) continue;
        SCOPED_TRACE("foe at frame " + std::to_string(H[i].frame));
        if (p->mode == 0 && o->mode == 0 && next_call(*p, *o)) {
            EXPECT_EQ(o->direction, (p->direction + 8) & 0xFF);
        }
        if (p->mode == 1 && o->mode == 0) {
            EXPECT_EQ(p->frame, 21u);
            visits++;
        }
        if (o->mode == 1 && p->mode == 1) {
            EXPECT_EQ(o->frame, p->frame + 1);
        }
        const KtJoStageObject* f = kt_jo_stage_first_of_type(H[i], FOLLOWER);
        if (f && f->slot > o->slot) {
            EXPECT_EQ((int)f->x, 58 + shr((int)p->x - 58, 4));
            EXPECT_EQ((int)f->y, 59 + shr((int)p->y - 18 - 59, 4));
            followed++;
        }
        for (const KtJoStageBirth& b : births)
            if (b.frame == H[i].frame && b.type == SHOT && b.y == p->y + 30) {
                foe_shots++;
                EXPECT_EQ(o->mode, 1u);
                EXPECT_TRUE(o->frame == 10 || o->frame == 15 || o->frame == 20) << o->frame;
                EXPECT_TRUE(shot_from(H[i], p->x, p->y + 30));
            }
    }
    EXPECT_GE(visits, 2);
    EXPECT_GT(followed, 50);
    EXPECT_GE(foe_shots, 3 * visits);

    // The patrol strikes on a call whose counter's low three bits are 7 with
    // the player within 15 ahead (it faces left, towards the player); the
    // strike's box from its frame 6; on its frame 10 the patrol's counter
    // back and the walking box.
    int strikes = 0;
    for (size_t i = 1; i < H.size(); i++) {
        const KtJoStageObject* o = kt_jo_stage_first_of_type(H[i], PATROL);
        const KtJoStageObject* p = kt_jo_stage_first_of_type(H[i - 1], PATROL);
        if (!o || !p) continue;
        SCOPED_TRACE("patrol at frame " + std::to_string(H[i].frame));
        if (p->mode != 3 && o->mode == 3) {
            strikes++;
            EXPECT_EQ(((p->frame + 1) & 0x3F) & 7, 7u);
            EXPECT_LE(p->x - H[i - 1].player_x, 15u);
        }
        if (o->mode == 3) {
            EXPECT_EQ(o->half_height, o->frame >= 6 ? 18u : 38u);
        }
        if (p->mode == 3 && o->mode == 2) {
            EXPECT_EQ(o->half_height, 38u);
        }
    }
    EXPECT_GE(strikes, 1);

    // The shooter's one shot on its frame 13, 12 ahead (left) and 12 above.
    int shooter_shots = 0;
    for (size_t i = 1; i < H.size(); i++) {
        const KtJoStageObject* o = kt_jo_stage_first_of_type(H[i], SHOOTER);
        const KtJoStageObject* p = kt_jo_stage_first_of_type(H[i - 1], SHOOTER);
        if (!o || !p) continue;
        for (const KtJoStageBirth& b : births)
            if (b.frame == H[i].frame && b.type == SHOT && b.y == p->y - 12) {
                shooter_shots++;
                EXPECT_EQ(o->frame, 13u) << H[i].frame;
                EXPECT_TRUE(shot_from(H[i], p->x - 12, p->y - 12));
            }
        if (o->frame < p->frame) {
            EXPECT_EQ(p->frame, 19u) << H[i].frame;  // mode 0/0 on its frame 20
        }
    }
    EXPECT_GE(shooter_shots, 1);

    // The edge spawner: a type-71 record on each call whose counter wraps to
    // 0 (eight records free), heading left from camera x + 80 (8 to the
    // left after its first call, which it has had when its slot comes after
    // the spawner's) and camera y + 160 of that call.
    int edges = 0;
    for (size_t i = 1; i < H.size(); i++) {
        const KtJoStageObject* o = kt_jo_stage_first_of_type(H[i], SPAWNER);
        if (!o || o->frame != 0 || free_records(H[i - 1]) < 8) continue;
        SCOPED_TRACE("spawner at frame " + std::to_string(H[i].frame));
        bool born = false;
        for (const KtJoStageObject& e : H[i].objects)
            if (e.type == EDGE && e.frame <= 1) {
                born = true;
                EXPECT_EQ(e.x, H[i - 1].camera_x + 80 - 8 * e.frame);
                EXPECT_EQ(e.y, H[i - 1].camera_y + 160);
                EXPECT_EQ(e.direction, 192u);
            }
        EXPECT_TRUE(born);
        edges += born;
    }
    for (const KtJoStageBirth& b : births)
        if (b.type == EDGE) {
            const KtJoStageObject* o = kt_jo_stage_first_of_type(*kt_jo_stage_head_before(H, b.frame + 1), SPAWNER);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->frame, 0u) << b.frame;
        }
    EXPECT_GE(edges, 1);

    // The closing: a type-23 record at its place before its service 9, the
    // stage cleared. The frame loop runs on while the clear is shown: the
    // spawner passes its release frame with records free, and no type-71
    // record appears.
    ASSERT_FALSE(a.service9.empty());
    const KtJoStageHead& nine = a.service9[0];
    EXPECT_TRUE(nine.cleared);
    bool left = false;
    for (const KtJoStageObject& o : nine.objects)
        if (o.type == LEFT_BEHIND && o.x == CLOSING_X && o.y == y) left = true;
    EXPECT_TRUE(left);
    EXPECT_GT(nine.frame, H.back().frame - 1);
    std::set<int> edge_slots;
    for (const KtJoStageObject& o : nine.objects)
        if (o.type == EDGE) edge_slots.insert(o.slot);
    bool passed = false;
    for (const KtJoStageHead& n : a.service9) {
        const KtJoStageObject* o = kt_jo_stage_first_of_type(n, SPAWNER);
        ASSERT_NE(o, nullptr);
        if (o->frame == 0) {
            passed = true;
            EXPECT_GE(free_records(n), 8);
        }
        for (const KtJoStageObject& e : n.objects)
            if (e.type == EDGE) {
                EXPECT_TRUE(edge_slots.count(e.slot)) << n.frame;
            }
    }
    EXPECT_TRUE(passed);
    EXPECT_FALSE(a.state.empty());
}

}  // namespace

}  // namespace enemy8_stage_run_test
