// The screen-bound movers, the spawners, the triple attack and the closing
// against their listing in the differential runner: registers, count,
// memory, the services asked with their registers and return offsets, and
// the polling points, from the same image and host answers.
#include "runtime/core/registry.h"
#include "tests/support/kt_enemy_twins.h"
#include "tests/translated/ja/enemy4/enemy4_rig.h"

#include <algorithm>

namespace enemy4_diff_test {

namespace {

using KtEnemy4RoutinesDiff = KtEnemy4Diff;
using Setup = std::function<void(CpuState*)>;

// Applies a and then b, so b wins where both write the same field. Both must hold a function:
// calling an empty Setup throws, so nullptr belongs directly in an Input and not in here.
Setup both(Setup a, Setup b) {
    return [=](CpuState* c) {
        a(c);
        b(c);
    };
}
// Builds a setup step that writes a byte field of the object later, when the case runs; in the
// other tests of this stage f8 reads a field instead.
Setup f8(int field, uint8_t v) { return [=](CpuState* c) { obj8(c, field, v); }; }
Setup player(uint16_t x, uint16_t y) { return [=](CpuState* c) { kt_host_set_player(c, x, y); }; }

// One start state for a routine: the name shown on failure, the object's frame and direction, and
// any further change to the machine. A nullptr for more means frame and direction are enough.
struct Input {
    std::string name;
    uint16_t frame;
    uint8_t dir;
    Setup more;
};

class KtEnemy4Routines : public KtEnemy4RoutinesDiff {
  protected:
    // Gives each call its own stage image, so one routine's cases cannot disturb the next
    // routine's. far_call has to match how the routine returns, because it sets the kind of return
    // address the run starts with.
    void run(uint16_t entry, TranslatedFn fn, const std::vector<Input>& inputs, bool far_call = true) {
        std::vector<KtDiffCase> cases;
        for (const Input& k : inputs) cases.push_back({k.name, regs(enemy4_at(k.frame, k.dir, k.more))});
        KtEnemyImage im = stage_image();
        // The trace prints the offset in decimal: a failure in 0x36BD is labelled 14013.
        SCOPED_TRACE(entry);
        expect(diff(im, e4, entry, fn, far_call), cases);
    }
    void run_near(uint16_t entry, TranslatedFn fn, const std::vector<Input>& inputs) {
        run(entry, fn, inputs, false);
    }
};

TEST_F(KtEnemy4Routines, ScreenBoundAndTimedMovers) {
    const int SCR = ENEMY_OBJ_SCRATCH, FALL = ENEMY_OBJ_FALL_SPEED;
    // A scratch byte of 1 marks the object as placed already and skips the placing that the first
    // three cases exercise. Player x 240 and 241 bracket the limit of 40 to the right. The frame
    // pairs 7 and 8, then 23 and 24, lie on either side of a step of the wave, with fall speed
    // 0xFA standing for -6.
    run(0x36BD, enemy4_36bd,
        {{"placed, player 40 right", 1, 0x40, player(240, 120)},
         {"placed, player 41 right", 1, 0x40, player(241, 120)},
         {"placed, player left of the camera", 1, 0x40, player(150, 120)},
         {"placed already", 1, 0x40, f8(SCR, 1)},
         {"frame 7 at 6", 7, 0xC0, both(f8(SCR, 1), f8(FALL, 6))},
         {"frame 8 at 6", 8, 0xC0, both(f8(SCR, 1), f8(FALL, 6))},
         {"frame 23 at -6", 23, 0xC0, both(f8(SCR, 1), f8(FALL, 0xFA))},
         {"frame 24 at -6", 24, 0xC0, both(f8(SCR, 1), f8(FALL, 0xFA))},
         {"frame 33", 33, 0x40, both(f8(SCR, 1), f8(FALL, 2))}});
    // Frames 79 and 80 are neighbours around the change from walking to stopping, both on the
    // ground; the first two cases differ in the ground flag alone.
    run(0x39F1, enemy4_39f1,
        {{"in the air", 5, 0x40, nullptr},
         {"on the ground", 5, 0x40, f8(ENEMY_OBJ_ON_GROUND, 1)},
         {"frame 79", 79, 0x40, f8(ENEMY_OBJ_ON_GROUND, 1)},
         {"frame 80", 80, 0xC0, f8(ENEMY_OBJ_ON_GROUND, 1)}});
    // The scratch byte is the kept count here. The cases go through low and high counts at several
    // speeds, then a turn caused by the ground flag, and last the neighbouring frames 19 and 20.
    run(0x3A21, enemy4_3a21,
        {{"kept 3, speed 5", 3, 0x40, f8(SCR, 3)},
         {"kept 3, speed 18", 3, 0x40, both(f8(SCR, 3), f8(ENEMY_OBJ_SPEED_X, 18))},
         {"kept 43, speed 1", 3, 0x40, both(f8(SCR, 43), f8(ENEMY_OBJ_SPEED_X, 1))},
         {"kept 43, speed 2", 3, 0x40, both(f8(SCR, 43), f8(ENEMY_OBJ_SPEED_X, 2))},
         {"a turn at frame 3", 3, 0x40, both(f8(SCR, 3), f8(ENEMY_OBJ_ON_GROUND, 1))},
         {"frame 19", 19, 0x40, f8(SCR, 3)},
         {"frame 20", 20, 0x40, f8(SCR, 3)}});
    run(0x3AE8, enemy4_3ae8,
        {{"DH 63h", 15, 0x40, [](CpuState* c) {
              // Service 23 is answered with 17 while DH enters as 63h, a recognisable value, so a
              // high byte handled differently from the listing shows up in the comparison.
              answer(c, 23, 17);
              c->dx = 0x6321;
          }}});
    run(0x3DE8, enemy4_3de8, {{"dir 0", 5, 0, nullptr}, {"dir F0h", 5, 0xF0, nullptr}, {"dir 2Fh", 5, 0x2F, nullptr}});
}

TEST_F(KtEnemy4Routines, Spawners) {
    const int STEP = ENEMY_OBJ_ANIM_STEP, COUNT = ENEMY_OBJ_ANIM_COUNT;
    run(0x35EB, enemy4_35eb, {{"pattern 24", 3, 0x40, f8(STEP, 24)}, {"pattern 23", 3, 0x40, f8(STEP, 23)}});
    std::vector<Input> lob;
    // Five pattern steps, each with count 1 and 2, make ten cases. A shot tied to the step alone,
    // and not to the count as well, would differ from the listing in half of a step's pair.
    for (uint8_t p : {3, 4, 5, 6, 7})
        for (uint8_t n : {1, 2})
            lob.push_back({"pattern " + std::to_string(p) + "/" + std::to_string(n), 3, 0x40, both(f8(STEP, p), f8(COUNT, n))});
    // Step 1 lies outside the 3 to 7 tried above, which leaves the frame as the thing under test.
    lob.push_back({"frame 25", 25, 0x40, f8(STEP, 1)});
    run(0x3650, enemy4_3650, lob);
    // The two halves of AX differ, 12h and 99h, so taking the wrong half cannot go unnoticed.
    run(0x3800, enemy4_3800, {{"AH 12h", 3, 0x30, [](CpuState* c) { c->ax = 0x1299; }}});
    // The burst: room for all, exactly eight free among the first 24, none.
    auto used = [](int from, int to) {
        // Both ends are included: used(8, 23) leaves records 0 to 7 free among the first 24, and
        // used(0, 24) fills all 25. The bounds are copied into the inner lambda because the setup
        // runs after used() has returned.
        return [=](CpuState* c) {
            for (int s = from; s <= to; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
        };
    };
    // Fixes the answer of service 23 to one value for the whole case, so the listing and the
    // translation draw the same numbers.
    auto draws = [](uint8_t dl) { return [=](CpuState* c) { answer(c, 23, dl); }; };
    std::vector<Input> burst = {
        {"room for all", 3, 0x40, draws(0)},
        {"draws 63 and 7", 3, 0x40, draws(63)},
        {"eight free", 3, 0x40, both(draws(7), used(8, 23))},
        {"full", 3, 0x40, both(draws(7), used(0, 24))},
    };
    run(0x3734, enemy4_3734, burst);
    // A carried object adds a drop to the burst, so it gets a run of its own apart from the cases
    // about free records.
    run(0x3734, enemy4_3734, {{"carrying 5", 3, 0x40, f8(ENEMY_OBJ_CARRIED, 5)}});
}

// The routines the ninth stage's overlay carries again, over the table of
// inputs both overlays' tests run: the differential runs, and in the
// listing's run the polling keys the table names, the end key last.
TEST_F(KtEnemy4Routines, TwinsOverTheSharedInputs) {
    KtEnemyImage im = stage_image();
    for (const KtEnemyTwin& t : kt_enemy_twins()) {
        SCOPED_TRACE(t.fourth);
        // The function comes from the module's entry table by its offset, so this also checks that
        // the twin is registered. A missing entry stops the test before anything is run through a
        // null pointer.
        TranslatedFn fn = rt_find_entry(&enemy4_module, 0, t.fourth);
        ASSERT_NE(fn, nullptr);
        EXPECT_GT(t.ninth, 0x3400);
        KtDiffRoutine s = diff(im, e4, t.fourth, fn, t.far_call);
        // Hands over the keys from the shared table as well, so the polling points are held to
        // what the table states and not merely to agreement between the two runs.
        enemy4_expect_twin_inputs(*this, cpu, t, s, ENEMY4_STAGE_CODE, t.keys);
    }
}

TEST_F(KtEnemy4Routines, Closing) {
    run(0x3E09, enemy4_3e09,
        {{"carrying nothing", 3, 0x40, nullptr},
         {"carrying 5", 3, 0x40, f8(ENEMY_OBJ_CARRIED, 5)},
         {"sweepable records", 3, 0x40, [](CpuState* c) {
              // Type 47 is the lowest the sweep takes, and class 4 has one of the bits 0Ch set.
              // Records 0, 7 and 24 put such an object at the start, inside and at the end of the
              // table, where a loop with a wrong bound would miss one.
              for (int s : {0, 7, 24}) {
                  rec8(c, s, ENEMY_OBJ_TYPE, 47);
                  rec8(c, s, ENEMY_OBJ_CLASS, 4);
                  rec8(c, s, ENEMY_OBJ_STRENGTH, 9);
              }
              // Recognisable values in BP and DX, because the closing loads its own registers for
              // the texts and must hand back what the listing does.
              c->bp = 0x7777;
              c->dx = 0x1234;
          }}});
}

}  // namespace

}  // namespace enemy4_diff_test
