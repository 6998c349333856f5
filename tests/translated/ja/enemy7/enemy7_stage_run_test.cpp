// The seventh stage's overlay inside the translated main program: a
// synthetic "ENEMY7.COM" (the overlay's data at its offsets, nothing of the
// game's) whose behaviour table names the stage's own routines: two gated
// attackers and the children of their sequences, a jumper, a burst shooter
// woken by the player, a thrower, a walker that answers hits, and two
// closing objects, the first with a companion beside it among the first
// five slots. Read and started by the main program from the stage's story
// overlay and run through its frame loop with the player walking right and
// swinging the whip. Checked from the main program's object table at each
// loop head and service 9 against a model of the routines: at most one
// attacker in its sequence at a time, the children at their places and
// stepping through the direction cycle, the jumper's heights, the shots and
// throws at their places and frames, the walker's hold of 60 frames, each
// closing object's branch by the first five slots and the stage's end by
// service 9; no address of the overlay runs in the interpreter.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_jo_stage.h"
#include "translated/ja/enemy7/enemy7.h"

namespace enemy7_stage_run_test {

namespace {

enum : uint16_t {
    PICTURES = 0x2600,  // one word a type: its table of patterns by image
    SETS = 0x26C8,      // four images, each the long pattern
    THROW_SETS = 0x26D0,
    WAIT_SETS = 0x26D8,
    LONG = 0x2700,      // 48 steps of sprite 0, looped
    WAIT = 0x27E0,      // step 0, then a hold of 40 at step 1, looped
    THROW = 0x27D0,     // five steps, a hold of 3 at step 5, looped
    BEHAVIOURS = 0x2800,
    GATED_A_X = 120, GATED_B_X = 140, JUMPER_X = 190, SHOOTER_X = 250, THROWER_X = 310, WALKER_X = 370,
    KEEPER_X = 398, CLOSE_1_X = 400, CLOSE_2_X = 575,
};
enum {
    GATED_A = 1, GATED_B = 2, JUMPER = 3, SHOOTER = 4, WALKER = 5, CLOSING = 6, THROWER = 7, KEEPER = 8,
    CHILD = 0x30, SHOT = 0x43, THROWN = 0x4B, LEFT = 0x17, REMAINS = 21, ITEM = 24,
};
const unsigned Y = KT_JO_STAGE_SPAWN_Y;

uint8_t cycle(int k) { return (uint8_t)(16 * k + 5); }

KtImage enemy7_stage_image() {
    KtEnemyImage im = kt_enemy_image("ENEMY7.COM", 0x57);
    kt_enemy_header(im, PICTURES, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    // The groups' mode tables.
    kt_jo_stage_groups(im, BEHAVIOURS,
                       {
                           {1, {0x367C, 0x36AD}},                  // the gated attackers
                           {2, {0x3792, 0x3792, 0x3792, 0x3792}},  // their children, any mode
                           {3, {0x3583}},                          // the jumper
                           {4, {0x33BC, 0x347D}},                  // the burst shooter, woken at 50
                           {5, {0x35E1, 0x3600}},                  // the thrower, woken at 25
                           {6, {0x3527, 0x354D}},                  // the walker that answers hits
                           {7, {0x373B}},                          // the closing objects
                           {8, {0x366D}},                          // shots and throws: off by their direction
                           {9, {0x1090, 0x1090, 0x1090, 0x1090}},  // what stays where it is made
                       });
    const struct {
        int type, group;
        uint8_t gravity, speed;
    } types[] = {{GATED_A, 1, 0, 0}, {GATED_B, 1, 0, 0}, {CHILD, 2, 0, 0},   {JUMPER, 3, 1, 0},
                 {SHOOTER, 4, 0, 0}, {THROWER, 5, 0, 0}, {CLOSING, 7, 0, 0}, {KEEPER, 9, 0, 0},
                 {SHOT, 8, 0, 64},   {THROWN, 8, 0, 64}, {LEFT, 9, 0, 0},    {REMAINS, 9, 0, 0},
                 {ITEM, 9, 0, 0}};  // what a closing object carries once it has ended the stage
    for (const auto& t : types) {
        KtEnemyType d{};
        d.cls = 0, d.strength = 100, d.gravity = t.gravity, d.group = (uint8_t)t.group, d.off_screen = 1;
        d.half_width = 2, d.half_height = 8, d.speed_x = t.speed, d.anim_set = 0;
        d.aux = d.exit = d.tick = 0x1090;
        kt_enemy_type(im, t.type, d);
    }
    // The walker: on the floor, shootable, as tall as the player; every hit
    // is answered (strength back to 100), so it never goes down.
    KtEnemyType w{};
    w.cls = 1, w.strength = 100, w.gravity = 1, w.map_collision = 1, w.flags = 1, w.contact = 1, w.group = 6;
    w.off_screen = 1, w.half_width = 2, w.half_height = 40, w.speed_x = 1, w.anim_set = 0;
    w.aux = w.exit = w.tick = 0x1090;
    kt_enemy_type(im, WALKER, w);
    // The attackers wait (image 0) on a pattern that holds at step 1, so
    // each draws on most frames while the gate is free; their sequence
    // (image 1) runs the long pattern to its step 42.
    for (int t = 0; t < 100; t++)
        kt_enemy_word(im, (uint16_t)(PICTURES + 2 * t),
                      t == THROWER ? THROW_SETS : t == GATED_A || t == GATED_B ? WAIT_SETS : SETS);
    for (int s = 0; s < 4; s++) {
        kt_enemy_word(im, (uint16_t)(SETS + 2 * s), LONG);
        kt_enemy_word(im, (uint16_t)(THROW_SETS + 2 * s), s == 1 ? THROW : LONG);
        kt_enemy_word(im, (uint16_t)(WAIT_SETS + 2 * s), s == 0 ? WAIT : LONG);
    }
    kt_enemy_word(im, WAIT, 0);
    kt_enemy_word(im, WAIT + 2, 0);
    kt_enemy_word(im, WAIT + 4, 0xFFFE);
    kt_enemy_word(im, WAIT + 6, 40);
    kt_enemy_word(im, WAIT + 8, 0xFFFF);
    for (int k = 0; k < 48; k++) kt_enemy_word(im, (uint16_t)(LONG + 4 * k), 0), kt_enemy_word(im, (uint16_t)(LONG + 4 * k + 2), 0);
    kt_enemy_word(im, LONG + 4 * 48, 0xFFFF);
    for (int k = 0; k < 5; k++) kt_enemy_word(im, (uint16_t)(THROW + 4 * k), 0), kt_enemy_word(im, (uint16_t)(THROW + 4 * k + 2), 0);
    kt_enemy_word(im, THROW + 4 * 5, 0xFFFE);
    kt_enemy_word(im, THROW + 4 * 5 + 2, 3);
    kt_enemy_word(im, THROW + 4 * 6, 0xFFFF);
    // Shots and throws leave at 4 a frame (at speed 64) by their
    // directions, 192 (the shooter's), 20h and E0h; the rest of the
    // direction table stays 0, so a child's step moves it by nothing.
    kt_enemy_direction(im, 192, (int16_t)0xC000, 0);
    kt_enemy_direction(im, 0x20, 0x4000, 0);
    kt_enemy_direction(im, 0xE0, (int16_t)0xC000, 0);
    // The stage's own data: the gate free, the cycle of directions.
    kt_image_put(im.image, ENEMY7_MODE1_GATE, {0});
    for (int k = 0; k < 16; k++) kt_image_put(im.image, (uint16_t)(ENEMY7_DIRECTION_CYCLE + k), {cycle(k)});
    for (int s = 0; s < 4; s++)
        kt_enemy_section(im, s,
                         {{GATED_A_X, (uint16_t)(Y - 30), GATED_A, 192, 0xFF},
                          {GATED_B_X, (uint16_t)(Y - 30), GATED_B, 192, 0xFF},
                          {JUMPER_X, (uint16_t)(Y - 20), JUMPER, 0, 0xFF},
                          {SHOOTER_X, (uint16_t)Y, SHOOTER, 192, 0xFF},
                          {THROWER_X, (uint16_t)(Y - 10), THROWER, 0, 0xFF},
                          {WALKER_X, (uint16_t)Y, WALKER, 192, 0xFF},
                          {KEEPER_X, (uint16_t)Y, KEEPER, 0, 0xFF},
                          {CLOSE_1_X, (uint16_t)Y, CLOSING, 0, 0xFF},
                          {CLOSE_2_X, (uint16_t)Y, CLOSING, 0, 0xFF}},
                         {});
    return im.image;
}

class Enemy7StageRun : public KtJoStageRun {
  protected:
    void SetUp() override {
        KtJoStageRun::SetUp();
        overlay = enemy7_stage_image();
        overlay_module = &enemy7_module;
        stage = 6;
        frame_limit = 1500;
    }
};

int first_five(const KtJoStageHead& h) {
    int n = 0;
    for (const KtJoStageObject& o : h.objects) n += o.slot < 5;
    return n;
}
// The same record (slot and type) one behaviour call later.
const KtJoStageObject* next_call(const KtJoStageHead& now, const KtJoStageObject& was) {
    const KtJoStageObject* o = kt_jo_stage_in_slot(now, was.slot);
    return o && o->type == was.type ? o : nullptr;
}

// A record new since the head before: its slot free or of another type
// then, or its counter started again (a record freed and its slot taken in
// the same frame).
bool born(const KtJoStageHead& before, const KtJoStageObject& o) {
    const KtJoStageObject* was = next_call(before, o);
    return !was || o.frame < was->frame;
}

TEST_F(Enemy7StageRun, WholeStageInsideTheMainProgram) {
    KtJoStageRunResult a = run_stage();
    const std::vector<KtJoStageHead>& hs = a.heads;
    // The end of the child's log: where a failed run stopped.
    SCOPED_TRACE(a.child.err.substr(a.child.err.size() > 4000 ? a.child.err.size() - 4000 : 0));
    ASSERT_EQ(a.child.exit_code, 0);
    kt_jo_stage_expect_native(a, "ENEMY7.COM");
    ASSERT_GT(a.heads.size(), 50u) << a.child.out.substr(0, 4000);

    // Each schedule record once, at its place.
    std::vector<KtJoStageBirth> b = kt_jo_stage_births(hs);
    const struct {
        unsigned type, x;
    } records[] = {{GATED_A, GATED_A_X}, {GATED_B, GATED_B_X}, {JUMPER, JUMPER_X}, {SHOOTER, SHOOTER_X},
                   {THROWER, THROWER_X}, {WALKER, WALKER_X}, {KEEPER, KEEPER_X}};
    for (const auto& rec : records) {
        SCOPED_TRACE("type " + std::to_string(rec.type));
        int n = 0;
        for (const KtJoStageBirth& o : b) n += o.type == rec.type;
        EXPECT_EQ(n, 1);
    }

    // The gate: never two attackers in their sequence (mode 1) at once; a
    // sequence starts only on a frame where no other runs.
    int sequences = 0, children_births = 0, by[3] = {0, 0, 0};
    for (size_t i = 0; i < hs.size(); i++) {
        int running = 0;
        for (unsigned t : {GATED_A, GATED_B})
            for (const KtJoStageObject* o : kt_jo_stage_of_type(hs[i], t)) running += o->mode == 1;
        EXPECT_LE(running, 1) << "frame " << hs[i].frame;
        if (i == 0) continue;
        for (unsigned t : {GATED_A, GATED_B})
            for (const KtJoStageObject* o : kt_jo_stage_of_type(hs[i], t)) {
                const KtJoStageObject* was = next_call(hs[i - 1], *o);
                if (was && was->mode == 0 && o->mode == 1) {
                    sequences++;
                    by[t]++;
                    EXPECT_EQ(o->frame, 0u);
                }
                // A sequence ends with the pattern (42 steps after its
                // start): before the children's frame 35 is impossible.
                if (was && was->mode == 1 && o->mode == 0) {
                    EXPECT_GE(was->frame, 35u) << "frame " << hs[i].frame;
                }
            }
    }
    EXPECT_GE(by[GATED_A], 1);
    EXPECT_GE(by[GATED_B], 1);

    // The children: two on the attacker's frame 35, at (x - 4, y - 6) and
    // (x + 5, y - 6); from then on each frame the next direction of the
    // cycle, mode 2 (the top bits of an untouched fraction 8000h), the
    // counter cleared.
    for (size_t i = 1; i < hs.size(); i++) {
        for (const KtJoStageObject* o : kt_jo_stage_of_type(hs[i], CHILD)) {
            EXPECT_EQ(o->mode, 2u);
            EXPECT_EQ(o->frame, 0u);
            const KtJoStageObject* was = next_call(hs[i - 1], *o);
            if (!was || was->x != o->x || was->y != o->y || hs[i].frame != hs[i - 1].frame + 1) continue;
            int k = -1;
            for (int c = 0; c < 16; c++)
                if (cycle(c) == was->direction) k = c;
            ASSERT_GE(k, 0) << "direction " << was->direction;
            EXPECT_EQ(o->direction, cycle((k + 1) & 15)) << "frame " << hs[i].frame;
        }
        for (unsigned t : {GATED_A, GATED_B})
            for (const KtJoStageObject* p : kt_jo_stage_of_type(hs[i], t)) {
                const KtJoStageObject* was = next_call(hs[i - 1], *p);
                if (!was || p->mode != 1 || p->frame != 35 || was->frame != 34) continue;
                children_births++;
                SCOPED_TRACE("children at frame " + std::to_string(hs[i].frame));
                int found = 0;
                for (const KtJoStageObject* c : kt_jo_stage_of_type(hs[i], CHILD))
                    if (c->y == p->y - 6 && (c->x == p->x - 4 || c->x == p->x + 5) && born(hs[i - 1], *c)) found++;
                EXPECT_EQ(found, 2);
            }
    }
    EXPECT_GE(children_births, 2);

    // The jumper: its start height is its first y; whenever a call finds it
    // at or below it, the speed EFh, then gravity (speed + 1, up to 12) and
    // the main program's move.
    int jumps = 0;
    unsigned start = 0;
    for (size_t i = 0; i < hs.size(); i++)
        for (const KtJoStageObject* o : kt_jo_stage_of_type(hs[i], JUMPER)) {
            const KtJoStageObject* was = i ? next_call(hs[i - 1], *o) : nullptr;
            if (!was) {
                EXPECT_EQ(o->frame, 1u);
                start = o->y + 16;  // its first frame: EFh + 1 = -16
                EXPECT_EQ(o->fall, 0xF0u);
                jumps++;
                continue;
            }
            if (o->frame != was->frame + 1) continue;
            int v = (int8_t)was->fall, y = (int)was->y;
            if (y >= (int)start) v = -17, jumps++;
            if (v != 12) v++;
            EXPECT_EQ((int8_t)o->fall, v) << "frame " << hs[i].frame;
            EXPECT_EQ((int)o->y, y + v) << "frame " << hs[i].frame;
        }
    EXPECT_GE(jumps, 3);

    // The burst: seven shots ahead (x - 4 facing left) on frames 9 to 27 of
    // its mode 1, none else; mode 0 again on its frame 30.
    int shots = 0;
    for (size_t i = 1; i < hs.size(); i++) {
        std::vector<const KtJoStageObject*> made;
        for (const KtJoStageObject* o : kt_jo_stage_of_type(hs[i], SHOT))
            if (born(hs[i - 1], *o)) made.push_back(o);
        const std::vector<const KtJoStageObject*> s = kt_jo_stage_of_type(hs[i], SHOOTER);
        if (!s.empty() && s[0]->mode == 1) {
            unsigned f = s[0]->frame;
            EXPECT_EQ(made.size(), (f >= 9 && f <= 27 && f % 3 == 0) ? 1u : 0u) << "frame " << hs[i].frame;
        } else {
            EXPECT_TRUE(made.empty()) << "frame " << hs[i].frame;
        }
        for (const KtJoStageObject* o : made) {
            shots++;
            // At x - 4; a shot in a later slot than the shooter has had its
            // first call (4 to the left) in the same frame.
            EXPECT_EQ(o->x, s[0]->x - 4 - (o->slot > s[0]->slot ? 4 : 0));
            EXPECT_EQ(o->y, s[0]->y);
            EXPECT_EQ(o->direction, s[0]->direction);
        }
        if (!s.empty()) {
            const KtJoStageObject* was = next_call(hs[i - 1], *s[0]);
            if (was && was->mode == 1 && hs[i].frame == hs[i - 1].frame + 1) {
                EXPECT_EQ(s[0]->mode, was->frame == 29 ? 0u : 1u) << "frame " << hs[i].frame;
            }
        }
    }
    EXPECT_GE(shots, 7);

    // The thrower: pairs at (x, y - 20), directions 20h and E0h, fall speed
    // F6h, only in its mode 1, which ends on its frame 25.
    int pairs = 0;
    for (size_t i = 1; i < hs.size(); i++) {
        std::vector<const KtJoStageObject*> made;
        for (const KtJoStageObject* o : kt_jo_stage_of_type(hs[i], THROWN))
            if (born(hs[i - 1], *o)) made.push_back(o);
        if (made.empty()) continue;
        SCOPED_TRACE("thrown at frame " + std::to_string(hs[i].frame));
        const std::vector<const KtJoStageObject*> t = kt_jo_stage_of_type(hs[i], THROWER);
        ASSERT_EQ(t.size(), 1u);
        // The throwing call ran in mode 1, on its frame 25 at the latest
        // (which also ends the mode).
        const KtJoStageObject* tw = next_call(hs[i - 1], *t[0]);
        ASSERT_NE(tw, nullptr);
        EXPECT_EQ(tw->mode, 1u);
        EXPECT_LT(tw->frame, 25u);
        EXPECT_EQ(t[0]->mode, tw->frame == 24 ? 0u : 1u);
        ASSERT_EQ(made.size(), 2u);
        std::vector<unsigned> dirs;
        for (const KtJoStageObject* o : made) {
            dirs.push_back(o->direction);
            int moved = o->slot > t[0]->slot ? (o->direction == 0x20 ? 4 : -4) : 0;
            EXPECT_EQ((int)o->x, (int)t[0]->x + moved);
            EXPECT_EQ(o->y, t[0]->y - 20);
            EXPECT_EQ(o->fall, 0xF6u);
        }
        std::sort(dirs.begin(), dirs.end());
        EXPECT_EQ(dirs, (std::vector<unsigned>{0x20, 0xE0}));
        pairs++;
    }
    EXPECT_GE(pairs, 1);

    // The walker: every hit answered at once (strength 100 at each head);
    // a hit sends it into mode 1, where the counter restarts at 1 on each
    // hit; it walks again 60 frames after the last hit.
    int held = 0, released = 0;
    for (size_t i = 1; i < hs.size(); i++)
        for (const KtJoStageObject* o : kt_jo_stage_of_type(hs[i], WALKER)) {
            EXPECT_EQ(o->strength, 100u);
            const KtJoStageObject* was = next_call(hs[i - 1], *o);
            if (!was || hs[i].frame != hs[i - 1].frame + 1) continue;
            if (was->mode == 0 && o->mode == 1) {
                held++;
                EXPECT_EQ(o->frame, 0u);
            }
            if (was->mode == 1 && o->mode == 0) {
                released++;
                EXPECT_EQ(was->frame, 59u) << "frame " << hs[i].frame;
            }
            if (was->mode == 1 && o->mode == 1) {
                EXPECT_TRUE(o->frame == was->frame + 1 || o->frame == 1) << "frame " << hs[i].frame;
            }
        }
    EXPECT_GE(held, 1) << "the whip never reached the walker";
    EXPECT_GE(released, 1);

    // The first closing object, beside its companion among the first five
    // slots: no service 9; the drop, type 21 at its place.
    bool remains = false;
    for (size_t i = 1; i < hs.size() && !remains; i++)
        for (const KtJoStageObject* o : kt_jo_stage_of_type(hs[i], REMAINS))
            if (born(hs[i - 1], *o) && o->x == CLOSE_1_X) {
                remains = true;
                EXPECT_LT(o->slot, 5);
                EXPECT_NE(first_five(hs[i]), 1);
                EXPECT_TRUE(a.service9.empty() || a.service9[0].frame > hs[i].frame);
            }
    EXPECT_TRUE(remains);

    // The second, alone among the first five slots: service 9 (the clear)
    // while the table shows exactly one active record there; the type-17h
    // object at its place follows it; no head after it.
    ASSERT_FALSE(a.service9.empty()) << a.child.out.substr(a.child.out.size() > 3000 ? a.child.out.size() - 3000 : 0);
    const KtJoStageHead& nine = a.service9[0];
    EXPECT_TRUE(nine.cleared);
    EXPECT_EQ(first_five(nine), 1);
    const std::vector<const KtJoStageObject*> c = kt_jo_stage_of_type(nine, CLOSING);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0]->x, (unsigned)CLOSE_2_X);
    EXPECT_LT(c[0]->slot, 5);
    EXPECT_LE(hs.back().frame, nine.frame);
    EXPECT_FALSE(a.state.empty());
}

}  // namespace

}  // namespace enemy7_stage_run_test
