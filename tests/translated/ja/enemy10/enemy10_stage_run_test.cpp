// The tenth stage's overlay inside the translated main program: a synthetic
// "ENEMY10.COM" (the overlay's data at its offsets, nothing of the game's)
// whose schedule brings the ring launcher, the three-mode flyer, the
// dialogue object and a closing object into view, read and started by the
// main program from the stage's story overlay and run through its frame loop
// with the player walking right. Checked from the main program's object
// table at each loop head and service 9 against a model of the routines: the
// ring's eight objects leave one point on its frame 76 in the directions 0,
// 32, ..., 224, each standing for its delay; the flyer comes into the view,
// holds, lifts and then runs its path about one anchor, jumping off it in
// mode 2 and back; the dialogue's texts go through the main program's text
// box in one call, with mode 1 in that frame; the stage's story overlay
// makes the closing object (story service 16) and stores its hook in it;
// the closing's service 9 ends the stage and its far call reaches the hook;
// no address of the overlay runs in the interpreter.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdlib.h>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_jo_stage.h"
#include "tests/translated/ja/enemy10/enemy10_stage_run.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/enemy10/enemy10.h"
#include "translated/ja/jo/jo.h"

namespace {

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

KtImage enemy10_stage_image() {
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

// The stage's story side: once the camera brings CLOSING_X into the marked
// walk's window, story service 16 makes the closing object there and the
// record gets the hook (the story overlay's first trigger handler, whose
// answer notes the call).
class Enemy10StageRun : public KtEnemy10StageRun {
  protected:
    void SetUp() override { set_up_stage(enemy10_stage_image(), &enemy10_module, CLOSING_X, CLOSING, -1, 2200); }
};

TEST_F(Enemy10StageRun, WholeStageInsideTheMainProgram) {
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err.substr(0, 4000));
    ASSERT_EQ(a.child.exit_code, 0);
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

}  // namespace
