// The tenth stage's overlay inside the translated main program, in each
// build, on one table of runs (build x case), each on its build's synthetic
// "ENEMY10.COM" (the overlay's data at its offsets, nothing of the game's),
// read and started by the main program from the stage's story overlay and
// run through its frame loop with the player walking right; the story
// overlay makes the closing object (story service 16) and stores its hook
// in it. Checked from the main program's object table at each loop head and
// service 9 against a model of the routines; no address of either overlay
// runs in the interpreter.
//
// The Japanese build: the ring launcher, the three-mode flyer, the dialogue
// object and a closing object come into view: the ring's eight objects
// leave one point on its frame 76 in the directions 0, 32, ..., 224, each
// standing for its delay; the flyer comes into the view, holds, lifts and
// then runs its path about one anchor, jumping off it in mode 2 and back;
// the dialogue's texts go through the main program's text box in one call,
// with mode 1 in that frame; the closing's service 9 ends the stage and its
// far call reaches the hook.
//
// The English build ("en/ENEMY10.COM", the file ENEMY10.COM of the English
// game): the ring launcher, the hover flier, the three-mode flyer, the
// two-pattern gun, the bouncer and the dialogue object, its English texts
// (each ending with 00h) at the English offsets; the hook hands the object
// on to its second mode. Also checked: the traced text service and the
// driver's calls: the flier's choices only on its decision frames and its
// still frames; the ring's delays; the gun's phases; the flyer about one
// anchor; the bouncer inside its box; the dialogue's nine English texts
// through the main program's text box in one call (the fourth with BX =
// 0101h); the closing's far call reaching the hook and returning to 3F72h,
// its two-text mode ending the stage.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_enemy.h"
#include "tests/support/kt_jo_stage.h"
#include "tests/translated/ja/enemy10/enemy10_stage_run.h"
#include "translated/en/enemy10/en_enemy10.h"
#include "translated/ja/enemy10/enemy10.h"
#include "translated/ja/jo/jo.h"

namespace enemy10_stage_run_test {

namespace {

namespace ja {

enum : uint16_t {
    PICTURES = 0x2600,  // one word a type
    PATTERN = 0x26F0,   // sprite 0 of slot 0, looped
    LONG_PATTERN = 0x2700,  // 100 steps, looped: the pattern byte runs up to 99
    BEHAVIOURS = 0x2A00,
    RING_X = 130, FLYER_X = 170, TALK_X = 200, CLOSING_X = 600,
};
enum { RING = 1, FLYER = 2, TALK = 3, CLOSING = 6, RING_CHILD = 0x34 };

int16_t path_dx(int k) { return kt_enemy10_path_dx(k); }
int16_t path_dy(int k) { return kt_enemy10_path_dy(k); }
int16_t wobble(int k) { return (int16_t)(k - 8); }

KtImage image() {
    KtEnemyImage im = kt_enemy_image("ENEMY10.COM", 0x5A);
    kt_enemy_header(im, PICTURES, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    // The groups' mode tables: the ring (then idle) and its objects; the
    // three-mode flyer; the dialogue (then idle); the closing; what it leaves.
    kt_jo_stage_groups(im, BEHAVIOURS,
                       {{1, {0x394F, 0x0A6C}}, {2, {0x3A12}}, {3, {0x3BD0, 0x3C7D, 0x3D59}},
                        {4, {0x36F5, 0x0A6C}}, {5, {0x3FED}}, {9, {0x0A6C}}});
    kt_enemy10_stage_types(im, {{RING, 1, 8}, {RING_CHILD, 2, 8}, {FLYER, 3, 8}, {TALK, 4, 8}, {CLOSING, 5, 8}, {0x17, 9, 8}});
    kt_jo_stage_pictures(im, PICTURES, PATTERN);
    // Directions: d steps (d - 128) / 16 sideways and d / 64 down (a test's
    // own table).
    for (int d = 0; d < 256; d++) kt_enemy_direction(im, d, (int16_t)((d - 128) * 64), (int16_t)(d * 16));
    // The stage's tables and the texts.
    kt_enemy10_stage_tables(im, wobble, PICTURES, LONG_PATTERN, {RING, TALK}, enemy10_dialogue_rows,
                            enemy10_closing_rows);
    const uint16_t y = KT_JO_STAGE_SPAWN_Y;
    kt_enemy10_stage_schedule(im, {{RING_X, (uint16_t)(y - 40), RING, 0, 0xFF},
                                   {FLYER_X, (uint16_t)(y - 20), FLYER, 0, 0xFF},
                                   {TALK_X, (uint16_t)(y - 30), TALK, 0, 0xFF}});
    return im.image;
}

// The run of the Japanese image.
void whole_stage_inside_the_main_program(const KtJoStageRunResult& a) {
    kt_jo_stage_expect_native(a, "ENEMY10.COM");
    ASSERT_GT(a.heads.size(), 50u) << a.child.out.substr(0, 4000);

    // The ring: its eight objects born in one frame at one point 16 above
    // it, directions 0 to 224; the one of direction 32k stands for 4k frames
    // of its own (its counter), then moves.
    std::vector<KtJoStageBirth> b = kt_jo_stage_births(a.heads);
    std::vector<KtJoStageBirth> ring;
    for (const KtJoStageBirth& o : b)
        if (o.type == RING_CHILD) ring.push_back(o);
    ASSERT_EQ(ring.size(), 8u) << a.child.out.substr(0, 4000);
    std::vector<int> slots;
    for (const KtJoStageBirth& o : ring) {
        EXPECT_EQ(o.frame, ring[0].frame);
        EXPECT_EQ(o.x, (unsigned)RING_X);
        EXPECT_EQ(o.y, (unsigned)(KT_JO_STAGE_SPAWN_Y - 56));
    }
    // The k-th spawn takes the k-th record up (the eighth free one each
    // time): direction 32k, delay 4k. Until its counter passes 4k it stands
    // where it was made (the first, of delay 0, aims at once).
    for (const KtJoStageObject& o : kt_jo_stage_head_before(a.heads, ring[0].frame + 1)->objects)
        if (o.type == RING_CHILD) slots.push_back(o.slot);
    ASSERT_EQ(slots.size(), 8u);
    std::sort(slots.begin(), slots.end());
    std::vector<bool> moved(8, false);
    for (const KtJoStageHead& h : a.heads)
        for (int k = 0; k < 8; k++) {
            const KtJoStageObject* o = kt_jo_stage_in_slot(h, slots[k]);
            if (!o || o->type != RING_CHILD) continue;
            SCOPED_TRACE("spawn " + std::to_string(k) + " frame " + std::to_string(h.frame));
            if (o->frame <= 4u * k) {
                EXPECT_EQ(o->x, (unsigned)RING_X);
                EXPECT_EQ(o->y, (unsigned)(KT_JO_STAGE_SPAWN_Y - 56));
                if (k) {
                    EXPECT_EQ(o->direction, 32u * k);
                }
            } else if (o->x != RING_X || o->y != KT_JO_STAGE_SPAWN_Y - 56) {
                moved[k] = true;
            }
        }
    EXPECT_EQ(std::count(moved.begin(), moved.end(), true), 8);

    // The flyer: mode 0 then mode 1, where it stands on the path about one
    // anchor fixed in the view (x - camera x - path dx the same each frame);
    // mode 2 jumps off it and mode 1 comes back.
    std::vector<int> anchors_x, anchors_y;
    bool jumped = false, back = false;
    int last_mode = 0;
    for (const KtJoStageHead& h : a.heads)
        for (const KtJoStageObject& o : h.objects) {
            if (o.type != FLYER) continue;
            // A mode-1 call: mode 1 before and after it.
            if (last_mode == 1 && o.mode == 1) {
                anchors_x.push_back((int)o.x - (int)h.camera_x - path_dx(o.frame));
                anchors_y.push_back((int)o.y - (int)h.camera_y - path_dy(o.frame));
            }
            if (o.mode == 2) jumped = true;
            if (jumped && last_mode == 2 && o.mode == 1) back = true;
            last_mode = (int)o.mode;
        }
    // Mode 0 dropped below view y 192 and landed at the absolute y 192
    // (counter 0), the anchor's view y where it then turned to mode 1 at
    // once (camera y + 100 lies below).
    bool landed = false;
    for (size_t i = 1; i < a.heads.size(); i++) {
        const KtJoStageObject* o = nullptr;
        const KtJoStageObject* was = nullptr;
        for (const KtJoStageObject& x : a.heads[i].objects)
            if (x.type == FLYER) o = &x;
        for (const KtJoStageObject& x : a.heads[i - 1].objects)
            if (x.type == FLYER) was = &x;
        if (o && was && o->mode == 0 && was->mode == 0 && o->y == 192 && o->frame == 0) {
            landed = true;
            EXPECT_GT(was->y, a.heads[i - 1].camera_y + 188);
        }
    }
    EXPECT_TRUE(landed);
    // (The camera of a head may have moved on since the object's call.)
    ASSERT_GT(anchors_y.size(), 10u);
    for (int an : anchors_y) EXPECT_EQ(an, anchors_y[0]);
    for (int an : anchors_x) EXPECT_LE(std::abs(an - anchors_x[0]), 8);
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(back);

    // The dialogue: mode 1 and two to the left in the frame its pattern
    // reaches 60; its nine texts hold the frame loop in that one call.
    const KtJoStageHead* talked = nullptr;
    const KtJoStageHead* before = nullptr;
    for (size_t i = 1; i < a.heads.size() && !talked; i++)
        for (const KtJoStageObject& o : a.heads[i].objects)
            if (o.type == TALK && o.mode == 1) talked = &a.heads[i], before = &a.heads[i - 1];
    ASSERT_NE(talked, nullptr);
    EXPECT_GT(talked->frame, before->frame + 9) << "the text box's frames";

    // The closing: made by the story overlay, its service 9 ends the stage;
    // then its far call reaches the hook, which returns to 400Bh (the
    // frame loop has no head after it: the type-17h record is the rig's).
    ASSERT_FALSE(a.service9.empty()) << a.child.out.substr(a.child.out.size() > 3000 ? a.child.out.size() - 3000 : 0);
    const KtJoStageHead& nine = a.service9[0];
    EXPECT_TRUE(nine.cleared);
    KtEnemy10StoryLines l = kt_enemy10_story_lines(a.child.out);
    ASSERT_NE(l.hook_line, std::string::npos) << "the hook was not called";
    EXPECT_EQ(l.hooks, 1) << "one call";
    ASSERT_GE(l.made_slot, 0);
    EXPECT_EQ(l.hook_return, 0x400Bu);
    EXPECT_EQ(l.hook_frame, nine.frame);
    EXPECT_GT(l.hook_line, a.child.out.find("stage9 ")) << "service 9 before the call-back";
    const KtJoStageObject* closing = kt_jo_stage_in_slot(nine, l.made_slot);
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->type, (unsigned)CLOSING);
    EXPECT_EQ(closing->x, (unsigned)CLOSING_X);
    EXPECT_EQ(closing->y, (unsigned)KT_JO_STAGE_SPAWN_Y);
    EXPECT_EQ(a.child.err.find("no call-back stored"), std::string::npos);
}

}  // namespace ja

namespace en {

enum : uint16_t {
    PICTURES = 0x2600,
    PATTERN = 0x26F0,
    LONG_PATTERN = 0x2700,  // 100 steps, looped: the pattern byte runs up to 99
    BEHAVIOURS = 0x2A00,
    RING_X = 130, HOVER_X = 150, FLYER_X = 170, TALK_X = 200, GUN_X = 230, BOUNCER_X = 250, CLOSING_X = 520,
};
enum { RING = 1, HOVER = 2, FLYER = 3, TALK = 4, CLOSING = 5, GUN = 6, BOUNCER = 7, RING_CHILD = 0x34,
       PAIR_SHOT = 0x38, STREAM_SHOT = 0x39 };

int16_t path_dy(int k) { return kt_enemy10_path_dy(k); }
int16_t wobble(int k) { return (int16_t)(k % 2 ? -1 : 1); }

KtImage image() {
    KtEnemyImage im = kt_enemy_image("ENEMY10.COM", 0x5B);
    kt_enemy_header(im, PICTURES, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    kt_jo_stage_groups(im, BEHAVIOURS,
                       {{1, {0x394F, 0x0A6C}},
                        {2, {0x3A12}},
                        {3, {0x3865, 0x0A6C, 0x0A6C}},
                        {4, {0x3BD0, 0x3C7D, 0x3D59}},
                        {5, {0x36F5, 0x0A6C}},
                        {6, {0x3F3C, 0x3F8D}},
                        {7, {0x3DE2}},
                        {10, {0x3EDD}},
                        {9, {0x0A6C}}});
    kt_enemy10_stage_types(im, {{RING, 1, 8}, {RING_CHILD, 2, 8}, {HOVER, 3, 8}, {FLYER, 4, 8}, {TALK, 5, 8},
                                {CLOSING, 6, 0}, {GUN, 7, 0}, {PAIR_SHOT, 10, 16}, {STREAM_SHOT, 10, 16},
                                {BOUNCER, 10, 8}, {0x17, 9, 0}});
    kt_jo_stage_pictures(im, PICTURES, PATTERN);
    // Directions: a turn of 256 steps as two triangles, up to 64 x 256 a
    // unit of speed (right at 64, down at 128).
    auto c = [](int a) { a &= 0xFF; return a < 128 ? 64 - a : a - 192; };
    for (int d = 0; d < 256; d++) kt_enemy_direction(im, d, (int16_t)(c(d - 64) * 256), (int16_t)(-c(d) * 256));
    // The stage's tables; the English texts at the English offsets.
    kt_enemy10_stage_tables(im, wobble, PICTURES, LONG_PATTERN, {RING, TALK}, en_enemy10_dialogue_rows,
                            en_enemy10_closing_rows);
    const uint16_t y = KT_JO_STAGE_SPAWN_Y;
    kt_enemy10_stage_schedule(im, {{RING_X, (uint16_t)(y - 40), RING, 0, 0xFF},
                                   {HOVER_X, (uint16_t)(y - 60), HOVER, 0, 0xFF},
                                   {FLYER_X, (uint16_t)(y - 20), FLYER, 0, 0xFF},
                                   {TALK_X, (uint16_t)(y - 30), TALK, 0, 0xFF},
                                   {GUN_X, (uint16_t)(y - 50), GUN, 0, 0xFF},
                                   {BOUNCER_X, (uint16_t)(y - 50), BOUNCER, 0x30, 0xFF}});
    im.image.file.resize(0x47D0);  // the English main program's read limit
    return im.image;
}

// The run of the English image.
void whole_stage_inside_the_main_program(const KtJoStageRunResult& a) {
    kt_jo_stage_expect_native(a, "ENEMY10.COM");
    EXPECT_EQ(a.child.err.find("no call-back stored"), std::string::npos);
    ASSERT_GT(a.heads.size(), 50u) << a.child.out.substr(0, 4000);
    const std::vector<KtJoStageHead>& heads = a.heads;
    for (const KtJoStageHead& h : heads) EXPECT_EQ(h.depth, heads[0].depth) << "frame " << h.frame;

    // The ring: eight objects in one frame at one point 16 above it; the
    // one of direction 32k stands for 4k of its frames, then moves.
    std::vector<KtJoStageBirth> b = kt_jo_stage_births(heads);
    std::vector<KtJoStageBirth> ring;
    for (const KtJoStageBirth& o : b)
        if (o.type == RING_CHILD) ring.push_back(o);
    ASSERT_EQ(ring.size(), 8u);
    // (The first, of delay 0, aims and steps in the pass that made it.)
    for (const KtJoStageBirth& o : ring) {
        EXPECT_EQ(o.frame, ring[0].frame);
        EXPECT_LE(std::abs((int)o.x - RING_X), 2);
        EXPECT_LE(std::abs((int)o.y - (KT_JO_STAGE_SPAWN_Y - 56)), 2);
    }
    {
        std::vector<const KtJoStageObject*> made = kt_jo_stage_of_type(*kt_jo_stage_head_before(heads, ring[0].frame + 1), RING_CHILD);
        ASSERT_EQ(made.size(), 8u);
        std::vector<int> slots;
        for (const KtJoStageObject* o : made) slots.push_back(o->slot);
        std::sort(slots.begin(), slots.end());
        int moved = 0;
        for (int k = 0; k < 8; k++) {
            bool gone = false;
            for (const KtJoStageHead& h : heads) {
                const KtJoStageObject* o = kt_jo_stage_in_slot(h, slots[k]);
                if (!o || o->type != RING_CHILD) continue;
                bool home = o->x == RING_X && o->y == KT_JO_STAGE_SPAWN_Y - 56;
                if (o->frame <= 4u * k) {
                    EXPECT_TRUE(home) << "spawn " << k << " frame " << o->frame;
                    if (k) {
                        EXPECT_EQ(o->direction, 32u * k) << "spawn " << k;
                    }
                } else if (!home) {
                    gone = true;
                }
            }
            moved += gone;
        }
        EXPECT_EQ(moved, 8);
    }

    // The hover flier: mode 2 (its rest) only right after a decision frame
    // (its counter 1 or a multiple of 32); on frames whose counter ends in
    // 31 it stands still; while it flies it stays in the band of view x
    // 12-75 (its step cancelled outside, the camera of a head a frame on).
    {
        int decided = 0, still = 0, flew = 0;
        for (size_t i = 1; i < heads.size(); i++) {
            std::vector<const KtJoStageObject*> now = kt_jo_stage_of_type(heads[i], HOVER), was = kt_jo_stage_of_type(heads[i - 1], HOVER);
            if (now.size() != 1 || was.size() != 1) continue;
            const KtJoStageObject &o = *now[0], &w = *was[0];
            if (o.mode == 2 && w.mode == 0) {
                EXPECT_TRUE(w.frame + 1 == 1 || (w.frame + 1) % 32 == 0) << "frame " << w.frame + 1;
                decided++;
            }
            if (o.mode == 0 && w.mode == 0 && o.frame == w.frame + 1 && o.frame % 32 == 31) {
                EXPECT_EQ(o.x, w.x);
                EXPECT_EQ(o.y, w.y);
                still++;
            }
            // A step taken (x changed) ends inside the band, the camera of
            // the call within a frame's move of the head's.
            if (o.mode == 0 && w.mode == 0 && o.x != w.x) {
                EXPECT_GE((int)o.x - (int)heads[i].camera_x, 12 - 4) << "frame " << heads[i].frame;
                EXPECT_LE((int)o.x - (int)heads[i].camera_x, 75 + 4) << "frame " << heads[i].frame;
                flew++;
            }
        }
        EXPECT_GT(still, 0);
        EXPECT_GT(flew, 0);
    }

    // The three-mode flyer: one anchor in mode 1 (x - camera x - path dx
    // the same each frame), mode 2 jumping off and mode 1 back.
    {
        std::vector<int> anchors_y;
        bool jumped = false, back = false;
        int last_mode = 0;
        for (const KtJoStageHead& h : heads)
            for (const KtJoStageObject* o : kt_jo_stage_of_type(h, FLYER)) {
                if (last_mode == 1 && o->mode == 1)
                    anchors_y.push_back((int)o->y - (int)h.camera_y - path_dy((int)o->frame));
                if (o->mode == 2) jumped = true;
                if (jumped && last_mode == 2 && o->mode == 1) back = true;
                last_mode = (int)o->mode;
            }
        ASSERT_GT(anchors_y.size(), 10u);
        for (int an : anchors_y) EXPECT_EQ(an, anchors_y[0]);
        EXPECT_TRUE(jumped);
        EXPECT_TRUE(back);
    }

    // The gun: its phase drawn at counter 0 of each 128; the stream one
    // shot a frame from 96 (24 below it), the pairs two a frame from 120 (8
    // below it, 2 right and 3 left).
    {
        std::vector<KtJoStageBirth> stream, pairs;
        for (const KtJoStageBirth& o : b) {
            if (o.type == STREAM_SHOT) stream.push_back(o);
            if (o.type == PAIR_SHOT) pairs.push_back(o);
        }
        EXPECT_FALSE(stream.empty() && pairs.empty());
        // (Each seen after its first step, at most 4 at its speed.)
        const int gy = KT_JO_STAGE_SPAWN_Y - 50;
        for (const KtJoStageBirth& o : stream) {
            EXPECT_LE(std::abs((int)o.x - GUN_X), 4);
            EXPECT_LE(std::abs((int)o.y - (gy + 24)), 4);
        }
        for (const KtJoStageBirth& o : pairs) {
            EXPECT_TRUE(std::abs((int)o.x - (GUN_X + 2)) <= 4 || std::abs((int)o.x - (GUN_X - 3)) <= 4) << o.x;
            EXPECT_LE(std::abs((int)o.y - (gy + 8)), 4);
        }
        // At each head the gun's counter says which shots its last call made.
        for (size_t i = 1; i < heads.size(); i++)
            for (const KtJoStageObject* g : kt_jo_stage_of_type(heads[i], GUN)) {
                unsigned f = g->frame % 128;
                int born_stream = 0, born_pairs = 0;
                for (const KtJoStageBirth& o : b)
                    if (o.frame == heads[i].frame) born_stream += o.type == STREAM_SHOT, born_pairs += o.type == PAIR_SHOT;
                if (f != 0 && f < 96) {
                    EXPECT_EQ(born_stream + born_pairs, 0) << "gun frame " << g->frame;
                }
                if (born_stream) {
                    EXPECT_GE(f, 96u);
                    EXPECT_EQ(born_pairs, 0);
                }
                if (born_pairs) {
                    EXPECT_GE(f, 120u);
                    EXPECT_EQ(born_stream, 0);
                }
            }
    }

    // The bouncers (the scheduled one and the gun's shots): their
    // direction changes only by a mirror (128 - d or 0 - d, or both), never
    // while well inside their box of view x 0-79, view y 17-175 (a step and
    // the camera's move from its edges); each freed at a reflection from
    // its frame 100.
    {
        int reflected = 0;
        for (int slot = 0; slot < 25; slot++) {
            const KtJoStageObject* last = nullptr;
            const KtJoStageHead* last_head = nullptr;
            for (const KtJoStageHead& h : heads) {
                const KtJoStageObject* o = kt_jo_stage_in_slot(h, slot);
                if (!o || (o->type != BOUNCER && o->type != PAIR_SHOT && o->type != STREAM_SHOT)) {
                    last = nullptr;
                    continue;
                }
                if (last && last->type == o->type && o->frame == last->frame + 1) {
                    int sx = (int)last->x - (int)last_head->camera_x, sy = (int)last->y - (int)last_head->camera_y;
                    bool well_inside = sx >= 8 && sx <= 71 && sy >= 25 && sy <= 167;
                    unsigned d = last->direction, n = o->direction;
                    if (n != d) {
                        EXPECT_TRUE(n == ((0x80 - d) & 0xFF) || n == ((0x100 - d) & 0xFF) || n == ((0x80 + d) & 0xFF))
                            << d << " -> " << n;
                        EXPECT_FALSE(well_inside) << "slot " << slot << " frame " << h.frame << " at " << sx << "," << sy;
                        reflected++;
                    }
                }
                EXPECT_LT(o->frame, 100u + 100u) << "slot " << slot;
                last = o;
                last_head = &h;
            }
        }
        EXPECT_GT(reflected, 0);
    }

    // The texts: the dialogue's nine English rows through the main
    // program's text box, in one call (one loop head before them all),
    // then the closing's three (the services traced after the clear's
    // frame belong to the passes that follow it).
    ASSERT_FALSE(a.service9.empty());
    std::vector<size_t> texts;
    for (size_t k = 0; k < a.services.size(); k++)
        if (a.services[k].number == 34 && a.services[k].frame <= a.service9[0].frame) texts.push_back(k);
    ASSERT_EQ(texts.size(), 12u);
    const Enemy10TextRow* rows[12];
    for (int k = 0; k < 9; k++) rows[k] = &en_enemy10_dialogue_rows[k];
    for (int k = 0; k < 3; k++) rows[9 + k] = &en_enemy10_closing_rows[k];
    for (int k = 0; k < 12; k++) {
        SCOPED_TRACE("text " + std::to_string(k + 1));
        const KtJoStageService& sv = a.services[texts[(size_t)k]];
        EXPECT_EQ((std::vector<unsigned>{sv.si, sv.di, sv.bx, sv.cx, sv.dx}),
                  (std::vector<unsigned>{rows[k]->si, rows[k]->di, rows[k]->bx, rows[k]->cx, rows[k]->dx}));
        KtBytes text = k < 9 ? KtBytes{(uint8_t)('A' + k), (uint8_t)('a' + k), 0x00}
                             : KtBytes{(uint8_t)('K' + k - 9), (uint8_t)('k' + k - 9), 0x00};
        // (The last text's box is followed by the next frames' drawing,
        // which the trace no longer tells apart after the stage's end.)
        std::vector<KtJoStageBoxPiece> want = kt_jo_stage_text_box(sv.cx, sv.di, sv.bx, sv.dx, text),
                                       got = kt_jo_stage_driver_of(a, (int)texts[(size_t)k]);
        if (k == 11 && got.size() > want.size()) got.resize(want.size());
        EXPECT_EQ(got, want);
        if (k > 0 && k < 9) {
            EXPECT_EQ(sv.head, a.services[texts[0]].head) << "the dialogue's one call";
        }
    }
    EXPECT_EQ(a.services[texts[3]].bx, 0x0101u);
    EXPECT_GT(a.services[texts[8]].frame, a.services[texts[0]].frame + 9) << "the text box's frames";

    // The closing: made by the story overlay; its first mode's text, the
    // far call reaching the hook once (returning to 3F72h), then its second
    // mode's two texts and service 9, which ends the stage.
    ASSERT_FALSE(a.service9.empty());
    EXPECT_TRUE(a.service9[0].cleared);
    // (The story's requests while no record was free answered FFFFh.)
    KtEnemy10StoryLines l = kt_enemy10_story_lines(a.child.out);
    ASSERT_NE(l.hook_line, std::string::npos) << "the hook was not called";
    EXPECT_EQ(l.hooks, 1) << "one call";
    ASSERT_GE(l.made_slot, 0);
    EXPECT_EQ(l.hook_return, 0x3F72u);
    EXPECT_GE(l.hook_frame, a.services[texts[9]].frame);
    EXPECT_LE(l.hook_frame, a.services[texts[10]].frame);
    EXPECT_GE(a.service9[0].frame, a.services[texts[11]].frame);
    const KtJoStageObject* closing = kt_jo_stage_in_slot(a.service9[0], l.made_slot);
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->type, (unsigned)CLOSING);
    EXPECT_EQ(closing->mode, 1u);
    // Each closing mode left an object of type 23 at its place.
    int left = 0;
    for (const KtJoStageObject& o : a.service9[0].objects)
        if (o.type == 23 && o.x == CLOSING_X && o.y == KT_JO_STAGE_SPAWN_Y) left++;
    EXPECT_EQ(left, 2);
}

}  // namespace en

// One run of the table: the build's image and record; the story side: once
// the camera brings closing_x into the marked walk's window, story service
// 16 makes the closing object there (once a record is free) and the record
// gets the hook (the story overlay's first trigger handler, whose answer
// notes the call and its return offset, and with hook_mode >= 0 hands the
// object (DS:SI) on to that mode: the English build's two-text closing);
// the run's frames and traces, and its checks.
struct Enemy10Run {
    const char* name;  // build, then case
    KtImage (*image)();
    const ModuleDescriptor* module;
    uint16_t closing_x;
    uint8_t closing_type;
    int hook_mode;
    int32_t frames;
    std::vector<int> traced_services;
    bool trace_driver;
    void (*check)(const KtJoStageRunResult& a);
};
const Enemy10Run runs[] = {
    {"Japanese_WholeStageInsideTheMainProgram", ja::image, &enemy10_module, ja::CLOSING_X, ja::CLOSING, -1, 2200, {},
     false, ja::whole_stage_inside_the_main_program},
    {"English_WholeStageInsideTheMainProgram", en::image, &en_enemy10_module, en::CLOSING_X, en::CLOSING, 1, 2000,
     {34}, true, en::whole_stage_inside_the_main_program},
};

// A run is shown by its name.
void PrintTo(const Enemy10Run& r, std::ostream* os) { *os << r.name; }

class Enemy10StageRun : public KtEnemy10StageRun, public testing::WithParamInterface<Enemy10Run> {
  protected:
    void SetUp() override {
        const Enemy10Run& run = GetParam();
        set_up_stage(run.image(), run.module, run.closing_x, run.closing_type, run.hook_mode, run.frames);
        traced_services = run.traced_services;
        trace_driver = run.trace_driver;
    }
};

TEST_P(Enemy10StageRun, Run) {
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err.substr(0, 4000));
    ASSERT_EQ(a.child.exit_code, 0);
    GetParam().check(a);
}

INSTANTIATE_TEST_SUITE_P(BuildAndCase, Enemy10StageRun, testing::ValuesIn(runs),
                         [](const testing::TestParamInfo<Enemy10Run>& i) { return std::string(i.param.name); });

}  // namespace

}  // namespace enemy10_stage_run_test
