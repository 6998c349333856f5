// ENEMY9's own routines against their listing in the differential runner:
// registers, count, memory, the services asked with their registers and
// return offsets, and the polling points, from the same image and host
// answers, over the inputs either side of each routine's thresholds.
#include "runtime/core/registry.h"
#include "tests/translated/ja/enemy9/enemy9_rig.h"

namespace enemy9_routines_diff_test {

namespace {

using Prep = std::function<void(CpuState*)>;

// Runs a first and b second, so where both write the same field b's value stands. An empty Prep is
// skipped. Both are captured by copy, so the result can outlive the temporaries it was built from.
Prep both(Prep a, Prep b) {
    return [=](CpuState* c) {
        if (a) a(c);
        if (b) b(c);
    };
}
// Nothing is written when an input table is built: the returned Prep holds the field and value and
// writes one byte when it is run on a CPU state. f16 does the same for a word, so pick the one
// that matches the field's width.
Prep f8(int field, uint8_t v) { return [=](CpuState* c) { obj8(c, field, v); }; }
Prep f16(int field, uint16_t v) { return [=](CpuState* c) { obj16(c, field, v); }; }
Prep player(uint16_t x, uint16_t y) { return [=](CpuState* c) { kt_host_set_player(c, x, y); }; }
// Ground under the object for the landing test (service 6's answer).
Prep ground() { return [](CpuState* c) { answer(c, 6, 1); }; }

// One starting state for a routine: the object's frame counter and direction byte, then whatever
// `more` sets on top. `more` may be nullptr when those two are enough.
struct Input {
    std::string name;
    uint16_t frame;
    uint8_t dir;
    Prep more;
};

enum : int {
    STR = ENEMY_OBJ_STRENGTH, GND = ENEMY_OBJ_ON_GROUND, STEP = ENEMY_OBJ_ANIM_STEP, VIEW = ENEMY_OBJ_IN_VIEW,
    TURN = ENEMY9_OBJ_TURN, CAR = ENEMY_OBJ_CARRIED,
};

class KtEnemy9Own : public KtEnemy9Diff {
  protected:
    // Builds a new stage image on each call and returns the description without running it, so a
    // caller can still adjust it, as the inner-entry test does with `pushed`.
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn, bool far_call = true) {
        KtEnemyImage im = stage_image();
        return diff(im, e9, entry, fn, far_call);
    }
    void run(uint16_t entry, TranslatedFn fn, const std::vector<Input>& inputs) {
        std::vector<KtDiffCase> cases;
        for (const Input& k : inputs) cases.push_back({k.name, regs(enemy4_at(k.frame, k.dir, k.more))});
        // The trace prints the entry in decimal: a failure in 34BEh is reported under 13502.
        SCOPED_TRACE(entry);
        expect(routine(entry, fn), cases);
    }
};

TEST_F(KtEnemy9Own, WalkersAndFallers) {
    // The object stands at x 300, and direction 40h faces right, C0h left. Each landed case puts
    // the player behind it (x 100 with 40h, x 400 with C0h), so a turn towards the player changes
    // the direction byte.
    const std::vector<Input> walk = {
        {"in the air", 5, 0x40, nullptr},
        {"landed, frame 16", 16, 0x40, both(ground(), player(100, 140))},
        {"landed, frame 17", 17, 0xC0, both(ground(), player(400, 140))},
        {"landed, frame 1", 1, 0xC0, both(ground(), player(400, 140))},
        {"landed, pattern 1", 7, 0x40, both(ground(), both(f8(STEP, 1), player(100, 140)))},
    };
    run(0x34BE, enemy9_34be, walk);
    run(0x3503, enemy9_3503, walk);
    // The function is chosen by comparing with 34E9h; another address added to this list would be
    // paired with enemy9_352e.
    for (uint16_t at : {0x34E9, 0x352E}) {
        run(at, at == 0x34E9 ? enemy9_34e9 : enemy9_352e,
            {{"in the air", 5, 0x40, nullptr}, {"landed", 5, 0x40, ground()}});
    }
    // With the object at x 300, a player at 330 is 30 away and at 331 is 31 away. Those two cases
    // and the frame 9 case set pattern 1, as 0 is a case of its own.
    run(0x3624, enemy9_3624,
        {{"near, frame 10, pattern 1", 10, 0x40, both(f8(STEP, 1), player(330, 150))},
         {"near, frame 9", 9, 0x40, both(f8(STEP, 1), player(330, 150))},
         {"31 away", 12, 0x40, both(f8(STEP, 1), player(331, 150))},
         {"out of the band", 12, 0x40, both(f8(STEP, 1), player(300, 190))},
         {"pattern 0", 12, 0x40, player(310, 150)}});
    run(0x3666, enemy9_3666,
        {{"frame 5", 5, 0x40, nullptr},
         {"frame 6", 6, 0x40, nullptr},
         {"frame 7 in the air", 7, 0xC0, nullptr},
         {"frame 9 landed", 9, 0xC0, ground()}});
}

TEST_F(KtEnemy9Own, HitsPausesAndSwitches) {
    run(0x3698, enemy9_3698,
        {{"not hit", 4, 0x40, f8(STR, 100)}, {"hit", 4, 0x40, f8(STR, 99)}, {"first frame", 1, 0xC0, ground()}});
    // The last case makes the hit and the frame limit fall on the same call, so the order of the
    // two checks matters.
    run(0x36BE, enemy9_36be,
        {{"frame 59", 59, 0x40, f8(STR, 100)},
         {"frame 60", 60, 0x40, f8(STR, 100)},
         {"hit at 60", 60, 0x40, f8(STR, 7)}});
    run(0x36E6, enemy9_36e6, {{"frame 9", 9, 0x40, nullptr}, {"frame 10", 10, 0x40, nullptr}, {"frame 11", 11, 0x40, nullptr}});
    run(0x36FD, enemy9_36fd, {{"any", 3, 0x40, nullptr}});
    run(0x3984, enemy9_3984,
        {{"frame 19 on ground", 19, 0x40, f8(GND, 1)},
         {"frame 20 landing", 20, 0x40, ground()},
         {"frame 20 in the air", 20, 0x40, f8(STEP, 1)}});
}

TEST_F(KtEnemy9Own, PatrollerAndLunge) {
    // The counter wraps at 64, and the look for a player needs a count whose AND 7 is 7. So 64
    // becomes 0 and reverses, 71 becomes 7 and looks, and 6 does not look. Distances 35 and 36 are
    // either side of the reach.
    run(0x3700, enemy9_3700,
        {{"count 64 reverses", 64, 0x40, player(330, 150)},
         {"count 7, player 30 ahead", 7, 0x40, player(330, 150)},
         {"count 71, player 35 ahead", 71, 0x40, player(335, 150)},
         {"count 7, player 36 ahead", 7, 0x40, player(336, 150)},
         {"count 6, player ahead", 6, 0x40, player(330, 150)},
         {"count 7, player behind", 7, 0xC0, player(330, 150)},
         {"on ground at a ledge", 15, 0x40, ground()}});
    // The inner entry at the probe: AX with the direction pushed before it.
    {
        KtDiffRoutine s = routine(0x3719, enemy9_3719);
        // Both cases start with 40h on the stack, so with C0h in the record the second has a
        // pushed direction that differs from the object's own.
        s.pushed = {0x0040};
        std::vector<KtDiffCase> cases = {
            {"direction kept", regs(enemy4_at(7, 0x40, player(330, 150)))},
            {"direction differs", regs(enemy4_at(7, 0xC0, player(330, 150)))},
        };
        expect(s, cases);
    }
    std::vector<Input> lunge;
    for (uint16_t f : {1, 2, 3, 5, 6, 9, 10, 11})
        lunge.push_back({"frame " + std::to_string(f), f, 0x40, f16(ENEMY9_OBJ_WALK_FRAME, 0x15)});
    // A second kept count, 2 instead of 15h, on the frame that ends the lunge: a routine that put
    // back a fixed count could not match both.
    lunge.push_back({"frame 10, kept count 2", 10, 0xC0, f16(ENEMY9_OBJ_WALK_FRAME, 2)});
    run(0x3755, enemy9_3755, lunge);
}

TEST_F(KtEnemy9Own, FlyingAndAimedMovers) {
    // y grows downwards and the rise stops at 208, so 208 and 209 are either side of that limit.
    // The cases at y 150 are already above it.
    run(0x3483, enemy9_3483,
        {{"frame 19", 19, 0x40, nullptr},
         {"frame 20 at y 150", 20, 0x40, nullptr},
         {"frame 20 at y 208", 20, 0x40, f16(ENEMY_OBJ_Y, 208)},
         {"frame 20 at y 209", 20, 0x40, f16(ENEMY_OBJ_Y, 209)},
         {"frame 21 at y 300", 21, 0x40, f16(ENEMY_OBJ_Y, 300)},
         {"frame 24 out of view", 24, 0x40, both(f16(ENEMY_OBJ_Y, 300), f8(VIEW, 0))}});
    // In the level case the player's x equals the object's, a tie between left and right. Its
    // direction starts at 30h, neither of the two facings 40h and C0h, so a facing written by the
    // routine shows.
    run(0x38E5, enemy9_38e5,
        {{"40 away", 5, 0x40, player(340, 150)},
         {"41 away", 5, 0x40, player(341, 150)},
         {"level", 5, 0x30, player(300, 150)},
         {"out of the band", 5, 0x40, player(300, 301)}});
    // 80h and 81h are neighbours at the boundary between the halves of the direction circle. A
    // turn of F8h is -8 as a signed byte, the opposite of the 8 in the other cases.
    run(0x3908, enemy9_3908,
        {{"frame 1 at 81h", 1, 0x81, nullptr},
         {"frame 1 at 80h", 1, 0x80, nullptr},
         {"frame 59", 59, 0x30, f8(TURN, 8)},
         {"frame 60 same half, pattern 1", 60, 0x10, both(f8(TURN, 8), f8(STEP, 1))},
         {"frame 60 same half, pattern 0", 60, 0x10, f8(TURN, 8)},
         {"frame 60 other half", 60, 0x90, both(f8(TURN, 0xF8), f8(STEP, 1))}});
    run(0x3958, enemy9_3958,
        {{"in the band", 5, 0x40, player(340, 150)},
         {"out, frame 29", 29, 0x40, both(f8(STEP, 1), player(340, 400))},
         {"out, frame 30, pattern 1", 30, 0x40, both(f8(STEP, 1), player(340, 400))},
         {"out, frame 30, pattern 0", 30, 0x40, player(340, 400)}});
}

TEST_F(KtEnemy9Own, BurstEnd) {
    run(0x37AF, enemy9_37af,
        {{"carrying nothing", 3, 0x40, nullptr},
         {"carrying 5", 3, 0x40, f8(CAR, 5)},
         {"seventeen records used", 3, 0x40, [](CpuState* c) {
              // Records 4 to 20 inclusive make the seventeen. Only the in-use byte is set; their
              // other fields stay as the image left them.
              for (int r = 4; r <= 20; r++) rec8(c, r, ENEMY_OBJ_IN_USE, 1);
          }}});
}

// The three ways into the closing: its entry, after the save, and at the
// first text's DI load on the frame of PUSHA, DS and ES (DS = CS, SI the
// text, as the code before that load leaves them).
TEST_F(KtEnemy9Own, Closing) {
    // 413Fh is the offset of the first closing text in the Japanese build, the same value the
    // whole-stage run uses for it; the English build has its text elsewhere.
    closing_diff(kt_enemy9_stage(), &enemy9_module, enemy9_3d0c, enemy9_3d0f, enemy9_3d19, 0x413F);
}

}  // namespace

}  // namespace enemy9_routines_diff_test
