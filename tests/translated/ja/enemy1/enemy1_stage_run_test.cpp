// The first stage's overlay inside the translated main program: the
// synthetic "ENEMY1.COM" of the shared stage content, read and started by
// the main program from the first stage's story overlay, run through the
// frame loop with the player walking right and swinging the whip. Checked
// from the main program's object table at each loop head and service 9:
// each schedule record appears once as the camera reaches it; the objects
// fall onto the map's floor, face the player and walk; the whip's shot test
// takes their strength; the stage end's service 9 sets the clear and the
// frame loop is left for the stage clear; no address of the overlay runs in
// the interpreter; two runs end on the same state.
#include <gtest/gtest.h>

#include "tests/support/kt_jo_stage.h"
#include "translated/ja/enemy1/enemy1.h"

namespace enemy1_stage_run_test {

namespace {

class Enemy1StageRun : public KtJoStageRun {
  protected:
    void SetUp() override {
        KtJoStageRun::SetUp();
        overlay = kt_jo_stage_enemy();
        // The walkers (type 1) shootable (descriptor byte 4, the record's
        // +8) and as tall as the player (word 10, +40), so that the whip's
        // box meets theirs.
        uint16_t t = (uint16_t)(kt_enemy_layout(0)->type_table + 2);
        uint16_t descriptor = (uint16_t)(kt_image_at(overlay, t) | kt_image_at(overlay, (uint16_t)(t + 1)) << 8);
        kt_image_put(overlay, (uint16_t)(descriptor + 4), {0x01});
        kt_image_put(overlay, (uint16_t)(descriptor + 10), {40, 0});
        overlay_module = &enemy1_module;
        stage = 0;
        frame_limit = 600;
    }
};

TEST_F(Enemy1StageRun, WholeStageInsideTheMainProgram) {
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err);
    ASSERT_EQ(a.child.exit_code, 0);
    kt_jo_stage_expect_native(a, "ENEMY1.COM");
    ASSERT_GT(a.heads.size(), 100u) << a.child.out;
    ASSERT_FALSE(a.service9.empty()) << a.child.out;

    // The walkers and the shooter: each once, at its place, spawned by its
    // walk (marked records 0 and 1, serial record 0) on the frame the camera
    // brings it into the walk's window (camera x + 112 for the marked walk,
    // + 110 for the serial one), not before.
    std::vector<KtJoStageBirth> b = kt_jo_stage_births(a.heads);
    const struct {
        unsigned type, x, reach, id;
    } records[] = {{1, KT_JO_STAGE_WALKER_1_X, 112, 0},
                   {1, KT_JO_STAGE_WALKER_2_X, 110, 0x8000},
                   {2, KT_JO_STAGE_SHOOTER_X, 112, 1}};
    for (const auto& rec : records) {
        SCOPED_TRACE("record at x " + std::to_string(rec.x));
        int n = 0;
        for (const KtJoStageBirth& o : b) {
            if (o.spawn_id != rec.id) continue;
            n++;
            EXPECT_EQ(o.type, rec.type);
            EXPECT_EQ(o.x, rec.x);
            EXPECT_GE(o.y, (unsigned)KT_JO_STAGE_SPAWN_Y);
            EXPECT_LE(o.y, (unsigned)KT_JO_STAGE_SPAWN_Y + 2);
            // The walk runs after the head: the record shows at the head
            // after the first whose camera reaches it.
            ASSERT_NE(kt_jo_stage_expect_spawned_on_reach(a.heads, o, rec.x, rec.reach), nullptr);
        }
        EXPECT_EQ(n, 1);
    }
    EXPECT_EQ(b.size(), 3u);

    // The stage end: on the frame the camera reaches it, its routine turns
    // it into type 23 at its place and calls service 9, which sets the
    // clear; the frame loop has no head after it.
    const KtJoStageHead& nine = a.service9[0];
    EXPECT_TRUE(nine.cleared);
    kt_jo_stage_expect_reached(a.heads, nine, KT_JO_STAGE_END_X);
    bool end_there = false;
    for (const KtJoStageObject& o : nine.objects)
        if (o.type == 23 && o.x == KT_JO_STAGE_END_X && o.y == KT_JO_STAGE_SPAWN_Y) end_there = true;
    EXPECT_TRUE(end_there);
    EXPECT_LE(a.heads.back().frame, nine.frame);
    EXPECT_NE(a.child.err.find("open \"A:KTEFFTLY\""), std::string::npos) << "no tally";
    EXPECT_FALSE(a.state.empty()) << "no state at the run's end";

    // The main program's passes on the objects: the walkers fall onto the
    // floor's top line (map collision) and stop falling there (mode 0 from
    // the landing), their frame counters count the frames, they turn to
    // face the player once he has passed and step; the whip takes their
    // strength (2) to 0.
    bool landed = false, counted = false, turned = false, stepped = false, struck = false;
    for (size_t i = 1; i < a.heads.size(); i++) {
        for (const KtJoStageObject& o : a.heads[i].objects) {
            if (o.type != 1) continue;
            if (o.y == KT_JO_STAGE_FLOOR_Y - 1 && o.mode == 0) landed = true;
            if (o.strength == 0) struck = true;
            for (const KtJoStageObject& p : a.heads[i - 1].objects) {
                if (p.slot != o.slot || p.type != 1) continue;
                if (o.frame == p.frame + 1) counted = true;
                if (p.direction == 192 && o.direction == 64 && a.heads[i].player_x > o.x) turned = true;
                if (o.x != p.x) stepped = true;
            }
        }
    }
    EXPECT_TRUE(landed);
    EXPECT_TRUE(counted);
    EXPECT_TRUE(turned);
    EXPECT_TRUE(stepped);
    EXPECT_TRUE(struck);

    // The same run again: the same state at its end.
    KtJoStageRunResult again = run_stage();
    EXPECT_EQ(again.child.exit_code, 0) << again.child.err;
    EXPECT_EQ(again.state, a.state);
    ASSERT_FALSE(again.service9.empty());
    EXPECT_EQ(again.service9[0].frame, nine.frame);
}

}  // namespace

// The stage under test reached past the ones before it: the first stage's
// story overlay clears it at its first loop head, the tally and the second
// stage's title follow, and the second stage's story overlay reads the
// overlay and plays it as before.
TEST_F(Enemy1StageRun, ReachedPastTheStagesBefore) {
    stage = 1;
    KtJoStageRunResult r = run_stage();
    SCOPED_TRACE(r.child.err);
    ASSERT_EQ(r.child.exit_code, 0);
    size_t first = r.child.err.find("open \"A:KTSTORY0.COM\"");
    size_t tally = r.child.err.find("open \"A:KTEFFTLY\"", first);
    size_t second = r.child.err.find("open \"A:KTSTORY1.COM\"", tally);
    size_t read = r.child.err.find("open \"A:ENEMY1.COM\"", second);
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(tally, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    EXPECT_NE(read, std::string::npos);
    EXPECT_EQ(r.child.err.find("open \"A:ENEMY1.COM\""), read) << "read before its stage";
    ASSERT_GT(r.heads.size(), 100u);
    ASSERT_FALSE(r.service9.empty());
    EXPECT_TRUE(r.service9[0].cleared);
    EXPECT_EQ(kt_jo_stage_births(r.heads).size(), 3u);
}

}  // namespace enemy1_stage_run_test
