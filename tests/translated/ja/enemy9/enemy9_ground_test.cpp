// The ninth stage's ground modes against their descriptions on the fake
// main program (every register a service need not keep marked after it):
// per case the record before, the player's place and the ground, and the
// record, the services asked, the movement and the one end polling point
// after; the counted modes frame by frame.
#include "tests/translated/ja/enemy9/enemy9_rig.h"

namespace enemy9_ground_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    STR = ENEMY_OBJ_STRENGTH, GND = ENEMY_OBJ_ON_GROUND, DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE,
    SET = ENEMY_OBJ_ANIM_SET, PAT = ENEMY_OBJ_ANIM_STEP, BX_ = ENEMY_OBJ_BOX_X, BY_ = ENEMY_OBJ_BOX_Y,
    SPEED = ENEMY_OBJ_SPEED_X, FALL = ENEMY_OBJ_FALL_SPEED, GRAV = ENEMY_OBJ_GRAVITY, BLK = ENEMY_OBJ_BLOCKED,
    TYPE = ENEMY_OBJ_TYPE,
};
// Word-wide fields carry W(), so put and expect handle both bytes: HW = 0x1204 is a low byte of
// 04h with 12h above it. The names in the enum above are byte fields.
const int FRAME = W(ENEMY_OBJ_FRAME), HW = W(ENEMY_OBJ_HALF_WIDTH), HH = W(ENEMY_OBJ_HALF_HEIGHT),
          KEPT = W(ENEMY9_OBJ_WALK_FRAME);
const uint16_t OX = KtEnemyStage::OX, OY = KtEnemyStage::OY;
// Expected travel of one step at speed 8, right (direction 64) and left (192). A fresh record
// already has that speed and direction, so a case that sets neither and walks ends at R8.
const int32_t R8 = KtEnemyStage::step_x(8, 64), L8 = KtEnemyStage::step_x(8, 192);

// One call of a routine on a fresh record. Fields not named in `before` keep the values fresh()
// gives them, so the rows state only what matters to the branch under test.
struct Case {
    const char* what;
    KtFields before;
    uint16_t px, py;  // the player
    uint8_t ahead;    // service 6's answer AL (0: no ground ahead)
    KtFields after;
    V services;
    // Total over the frame, not per step: a routine that steps twice in one call is expected at 2
    // * L8.
    int32_t moved;
};

class KtEnemy9Ground : public KtEnemy9Stage {
  protected:
    // Type 17 has to be in the image before a routine turns the object into it; the blocked case
    // of 389Ah does so and then checks for class 17.
    void SetUp() override {
        KtEnemy9Stage::SetUp();
        KtEnemyType t17 = kt_distinct_type();
        t17.cls = 17, t17.off_screen = 0;
        kt_enemy_type(im, 17, t17);
        place();
        fresh();
        host.mark_unrelied = true;
    }
    // The handler writes AL alone, and it holds `al` by value because it runs after this function
    // has returned.
    void ground_ahead(uint8_t al) {
        host.enemy[6] = [al](CpuState* c) { rt_set_lo(&c->ax, al); };
    }
    // Every case starts from its own fresh record and its own service 6 answer, so rows can be
    // reordered or added freely. `end_jump` is the offset of the routine's closing jump, the
    // polling point expected after the call.
    void run(TranslatedFn fn, uint16_t end_jump, const std::vector<Case>& cases) {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.what);
            fresh(k.px, k.py);
            ground_ahead(k.ahead);
            run_case(k.before, fn, k.after, k.services, end_jump);
            EXPECT_EQ(moved_x(), k.moved);
        }
    }
    // Calls of the main program's pass for the object, n times; the calls
    // on which service 0 was asked (1-based).
    std::vector<int> faced_on(TranslatedFn fn, int n) {
        std::vector<int> at;
        for (int i = 1; i <= n; i++) {
            // Only the service log is cleared between calls. The record is left alone, since the
            // frame counter must run on from call to call for the pattern to show.
            host.calls.clear();
            kt_host_object_routine(cpu, SLOT, fn);
            if (!kt_host_calls_of(0).empty()) at.push_back(i);
        }
        return at;
    }
};

TEST_F(KtEnemy9Ground, WalkersAndFallers) {
    const uint16_t LEFT = OX - 50;
    // The counter is kept modulo 16 (16 to 0, 17 to 1, 31 to 15). Frames 1 and 17 are both stored
    // as 1, yet only frame 1 faces, so the test for 1 sees the count before masking. Facing comes
    // before the step: with the player on the left, the same frame already moves L8.
    run(enemy9_34be, 0x34E6,
        {{"in the air: mode 1/1, no step", {{GND, 0}, {FRAME, 5}, {MODE, 7}}, LEFT, OY, 1,
          {{MODE, 1}, {SET, 1}, {FRAME, 0}, {DIR, 64}}, V{}, 0},
         {"wrap to 0: faces", {{GND, 1}, {FRAME, 16}}, LEFT, OY, 1, {{FRAME, 0}, {DIR, 192}}, V{0}, L8},
         {"frame 1: faces", {{GND, 1}, {FRAME, 1}}, LEFT, OY, 1, {{FRAME, 1}, {DIR, 192}}, V{0}, L8},
         {"frame 17: kept as 1", {{GND, 1}, {FRAME, 17}}, LEFT, OY, 1, {{FRAME, 1}, {DIR, 64}}, V{}, R8},
         {"frame 31: kept as 15", {{GND, 1}, {FRAME, 31}, {PAT, 1}}, LEFT, OY, 1, {{FRAME, 15}, {DIR, 64}}, V{}, R8}});
    // This walker leaves the counter unmasked (16 stays 16) and faces by pattern instead: 1 turns
    // to the player, 0 keeps its direction.
    run(enemy9_3503, 0x352B,
        {{"in the air", {{GND, 0}, {FRAME, 16}, {PAT, 1}}, LEFT, OY, 1, {{MODE, 1}, {FRAME, 0}}, V{}, 0},
         {"pattern 1 faces", {{GND, 1}, {FRAME, 16}, {PAT, 1}}, LEFT, OY, 1, {{FRAME, 16}, {DIR, 192}}, V{0}, L8},
         {"pattern 0", {{GND, 1}, {FRAME, 16}}, LEFT, OY, 1, {{FRAME, 16}, {DIR, 64}}, V{}, R8}});
    for (TranslatedFn fn : {enemy9_34e9, enemy9_352e}) {
        uint16_t end = fn == enemy9_34e9 ? 0x3500 : 0x3545;
        // Mode, set and frame start nonzero, so the zeros after landing can only come from the
        // routine.
        run(fn, end,
            {{"in the air", {{GND, 0}, {FRAME, 9}, {MODE, 1}, {SET, 1}}, 0, 0, 1, {{MODE, 1}, {SET, 1}, {FRAME, 9}},
              V{}, 0},
             {"landed", {{GND, 1}, {FRAME, 9}, {MODE, 1}, {SET, 1}}, 0, 0, 1, {{MODE, 0}, {SET, 0}, {FRAME, 0}},
              V{}, 0}});
    }
}

// A standing walker faces the player on two consecutive frames of every
// 16: at the wrap to 0 and on the next (counter 1).
TEST_F(KtEnemy9Ground, WalkerFacesOnTwoFramesOfSixteen) {
    fresh(OX + 500, OY);
    put({{GND, 1}});
    // The counter starts at 0 and is advanced before the routine runs, so call 1 sees 1. Call 16
    // wraps to 0 and call 17 sees 1 again, which gives the pairs 16/17, 32/33 and 48/49.
    EXPECT_EQ(faced_on(enemy9_34be, 50), (std::vector<int>{1, 16, 17, 32, 33, 48, 49}));
    // Call 48 wrapped to 0, so call 50 leaves 2.
    EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 2);
}

TEST_F(KtEnemy9Ground, SpeedUpNearThePlayer) {
    const uint16_t IN = OX + 30, OUT = OX + 31;
    // The change needs frame 10, pattern 1, at most 30 across and 36 down; each refusing row
    // breaks one of these, or two for the row at frame 9 and 37 down. The new speed 4 already
    // applies to that frame's step. With pattern 1 service 0 is asked a second time, except when
    // the change has just cleared the pattern.
    run(enemy9_3624, 0x3663,
        {{"frame 10, 30 away, pattern 1", {{FRAME, 10}, {PAT, 1}, {MODE, 5}}, IN, OY + 36, 1,
          {{SPEED, 4}, {MODE, 1}, {SET, 1}, {FRAME, 0}, {PAT, 0}}, V{0}, KtEnemyStage::step_x(4, 64)},
         {"frame 9", {{FRAME, 9}, {PAT, 1}, {MODE, 5}}, IN, OY, 1, {{SPEED, 8}, {MODE, 5}}, V{0, 0}, R8},
         {"31 away", {{FRAME, 10}, {PAT, 1}, {MODE, 5}}, OUT, OY, 1, {{SPEED, 8}, {MODE, 5}}, V{0, 0}, R8},
         {"out of the band at 9", {{FRAME, 9}, {PAT, 1}}, IN, OY + 37, 1, {{SPEED, 8}}, V{0, 0}, R8},
         {"out of the band at 10", {{FRAME, 10}, {PAT, 1}}, IN, OY + 37, 1, {{SPEED, 8}}, V{0, 0}, R8},
         {"pattern 0", {{FRAME, 10}, {PAT, 0}, {MODE, 5}}, IN, OY, 1, {{SPEED, 8}, {MODE, 5}}, V{0}, R8}});
}

TEST_F(KtEnemy9Ground, JumperFallsFromFrameSeven) {
    const int32_t R12 = KtEnemyStage::step_x(12, 64);
    // Gravity is on in every row, so the fall speed staying at 3 up to frame 5 shows that falling
    // has not begun. Frame 6 sets F8h (-8) without adding to it; frame 7 is the first to add 1,
    // giving F9h. Landing sets speed 10 before the step, so that frame moves 10, not 12.
    run(enemy9_3666, 0x3695,
        {{"frame 1", {{FRAME, 1}, {GRAV, 1}, {FALL, 3}}, 0, 0, 1, {{FALL, 3}, {SPEED, 8}}, V{}, R8},
         {"frame 5", {{FRAME, 5}, {GRAV, 1}, {FALL, 3}}, 0, 0, 1, {{FALL, 3}, {SPEED, 8}}, V{}, R8},
         {"frame 6", {{FRAME, 6}, {GRAV, 1}, {FALL, 3}}, 0, 0, 1, {{FALL, 0xF8}, {SPEED, 12}}, V{}, R12},
         {"frame 7 in the air", {{FRAME, 7}, {GRAV, 1}, {FALL, 0xF8}, {SPEED, 12}, {MODE, 5}}, 0, 0, 1,
          {{FALL, 0xF9}, {SPEED, 12}, {MODE, 5}}, V{}, R12},
         {"frame 9 landed", {{FRAME, 9}, {GRAV, 1}, {GND, 1}, {FALL, 4}, {SPEED, 12}, {MODE, 5}}, 0, 0, 1,
          {{SPEED, 10}, {MODE, 0}, {FRAME, 0}}, V{}, KtEnemyStage::step_x(10, 64)}});
}

TEST_F(KtEnemy9Ground, HitsAndSwitches) {
    // A hit shows as strength other than 100 and is put back to 100, while the probe and the step
    // still happen. At the ledge two steps left are expected: one with the probe's turn and the
    // routine's own.
    run(enemy9_3698, 0x36BB,
        {{"not hit", {{STR, 100}, {FRAME, 4}, {GND, 1}, {MODE, 5}}, 0, 0, 1, {{STR, 100}, {MODE, 5}}, V{6}, R8},
         {"hit", {{STR, 98}, {FRAME, 4}, {GND, 1}, {MODE, 5}}, 0, 0, 1, {{STR, 100}, {MODE, 1}, {FRAME, 0}}, V{6},
          R8},
         {"at a ledge the probe turns it back", {{STR, 100}, {FRAME, 4}, {GND, 1}}, 0, 0, 0, {{DIR, 192}}, V{6},
          2 * L8}});
    // Only frame 10 switches; frame 11 does nothing, so a count that has passed 10 does not
    // trigger it late.
    run(enemy9_36e6, 0x36FA,
        {{"frame 9", {{FRAME, 9}, {STR, 9}, {MODE, 5}}, 0, 0, 1, {{STR, 9}, {MODE, 5}}, V{}, 0},
         {"frame 10", {{FRAME, 10}, {STR, 9}, {MODE, 5}}, 0, 0, 1, {{STR, 5}, {MODE, 2}, {SET, 2}}, V{}, 0},
         {"frame 11", {{FRAME, 11}, {STR, 9}, {MODE, 5}}, 0, 0, 1, {{STR, 9}, {MODE, 5}}, V{}, 0}});
    // Entry and end key are the same offset because the routine consists of its end jump alone.
    run(enemy9_36fd, 0x36FD, {{"nothing", {{FRAME, 3}, {MODE, 5}}, 0, 0, 1, {{FRAME, 3}, {MODE, 5}}, V{}, 0}});
    // The pattern follows the ground flag on every frame, but the fall speed is left alone until
    // frame 20. From then on it goes from 5 to 6 in the air and is set to 1 on the ground.
    run(enemy9_3984, 0x39A0,
        {{"frame 19 on ground", {{FRAME, 19}, {GND, 1}, {GRAV, 1}, {FALL, 5}}, 0, 0, 1, {{PAT, 1}, {FALL, 5}}, V{}, 0},
         {"frame 19 in the air", {{FRAME, 19}, {PAT, 1}}, 0, 0, 1, {{PAT, 0}}, V{}, 0},
         {"frame 20 lands", {{FRAME, 20}, {GND, 1}, {GRAV, 1}, {FALL, 5}}, 0, 0, 1, {{PAT, 1}, {FALL, 1}}, V{}, 0},
         {"frame 20 in the air", {{FRAME, 20}, {GRAV, 1}, {FALL, 5}, {PAT, 1}}, 0, 0, 1, {{PAT, 0}, {FALL, 6}}, V{},
          0}});
    // Blocked (+6 = 1): re-initialised in place as type 17 and stepped as
    // that record in the same frame (its direction 0: no whole pixel).
    fresh();
    put({{TYPE, 5}, {DIR, 64}});
    V polls = call_polled(enemy9_389a);
    expect({{TYPE, 5}}, V{}, 0x38A9, polls);
    EXPECT_EQ(moved_x(), R8);
    fresh();
    // The carried kind 7 is there to be lost: FFh afterwards shows that the whole record was set
    // up again, not just its type changed.
    put({{BLK, 1}, {TYPE, 5}, {DIR, 64}, {ENEMY_OBJ_CARRIED, 7}});
    polls = call_polled(enemy9_389a);
    expect({{TYPE, 17}, {ENEMY_OBJ_CLASS, 17}, {DIR, 0}, {ENEMY_OBJ_CARRIED, 0xFF}, {BLK, 0}}, V{}, 0x38A9, polls);
    EXPECT_EQ(f16(ENEMY_OBJ_DX), 0);
}

// The pause: a hit (strength not 100) restarts its count at 1; 60 calls
// after the last hit it takes mode 0/0; under a hit on every frame never.
TEST_F(KtEnemy9Ground, PauseRestartsOnEveryHit) {
    for (bool every : {false, true}) {
        SCOPED_TRACE(every);
        fresh();
        put({{MODE, 5}, {STR, 100}});
        int switched = 0;
        for (int i = 1; i <= 200 && !switched; i++) {
            // The hits at 30 and 70 are 40 calls apart, fewer than the 60 needed, so the first
            // count is cut short by the second.
            if (every || i == 30 || i == 70) set8(STR, 7);
            kt_host_object_routine(cpu, SLOT, enemy9_36be);
            EXPECT_EQ(f8(STR), 100);
            EXPECT_EQ(moved_x(), 0);
            if (f8(MODE) == 0) switched = i;
        }
        // Call 70 counts as 1, so the count reaches 60 at call 129.
        EXPECT_EQ(switched, every ? 0 : 70 + 59);
    }
}

TEST_F(KtEnemy9Ground, PatrollerTurnsAndLunges) {
    const uint16_t A35 = OX + 35, A36 = OX + 36;
    // The counter is kept modulo 64: 64 becomes 0, 65 becomes 1, 71 becomes 7. A lunge needs the
    // player at most 35 away on the side faced, so 5 behind is refused. It saves the masked count
    // in KEPT for the lunge to hand back, and the frame still walks its step.
    run(enemy9_3700, 0x3752,
        {{"masked 0: a turn, no probe", {{GND, 1}, {FRAME, 64}}, 0, 300, 0, {{FRAME, 0}, {DIR, 192}}, V{0}, L8},
         {"ground ahead", {{GND, 1}, {FRAME, 65}}, 0, 300, 1, {{FRAME, 1}, {DIR, 64}}, V{6, 0}, R8},
         {"edge: the probe turns, the count restarts", {{GND, 1}, {FRAME, 70}}, 0, 300, 0, {{FRAME, 0}, {DIR, 192}},
          V{6, 0}, 2 * L8},
         {"35 ahead, count 7", {{GND, 1}, {FRAME, 7}, {MODE, 2}}, A35, OY, 1,
          {{FRAME, 0}, {KEPT, 7}, {MODE, 3}, {SET, 3}}, V{6, 0}, R8},
         {"35 ahead, count 71 (kept as 7)", {{GND, 1}, {FRAME, 71}, {MODE, 2}}, A35, OY + 32, 1,
          {{FRAME, 0}, {KEPT, 7}, {MODE, 3}}, V{6, 0}, R8},
         {"36 ahead", {{GND, 1}, {FRAME, 15}, {MODE, 2}}, A36, OY, 1, {{FRAME, 15}, {MODE, 2}}, V{6, 0}, R8},
         {"35 ahead, count 6", {{GND, 1}, {FRAME, 6}, {MODE, 2}}, A35, OY, 1, {{FRAME, 6}, {MODE, 2}}, V{6, 0}, R8},
         {"behind", {{GND, 1}, {FRAME, 7}, {MODE, 2}}, OX - 5, OY, 1, {{FRAME, 7}, {MODE, 2}}, V{6, 0}, R8}});
    // 3719h: the rest from the probe, the direction pushed by its caller,
    // the registers saved before: a turn there restarts the count.
    for (uint8_t ahead : {1, 0}) {
        SCOPED_TRACE(ahead);
        fresh(0, 300);
        ground_ahead(ahead);
        put({{GND, 1}, {FRAME, 21}});
        place();
        cpu->ds = host.data;
        cpu->si = kt_host_record(SLOT);
        // Taken before the pushes: the routine must remove the direction word and the far return
        // itself, which the comparison after the run checks.
        uint16_t sp = cpu->sp;
        rt_push16(cpu, 0x1234);  // the far return: CS, IP
        push_return();
        rt_push16(cpu, 0x1240);  // AL = the direction 40h
        KtPollRecorder rec;
        ASSERT_TRUE(run_as_found(enemy9_3719));
        EXPECT_EQ(cpu->sp, sp);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), ahead ? 21 : 0);
        EXPECT_EQ(f8(DIR), ahead ? 64 : 192);
        EXPECT_EQ(kt_host_numbers(), (V{6, 0}));
    }
}

TEST_F(KtEnemy9Ground, LungeSpeedBoxAndHandBack) {
    // Speed is twice the frame, but frame 2 does not move yet. From frame 6 the box changes in its
    // low bytes only (1204h to 1208h, 3426h to 3412h). From frame 10 the kept count, speed 3 and
    // the old box come back before the step is decided, so kept 21 moves while kept 2 stands
    // still.
    run(enemy9_3755, 0x37AC,
        {{"frame 2", {{FRAME, 2}, {HW, 0x1204}, {HH, 0x3426}}, 0, 0, 1, {{SPEED, 4}, {HW, 0x1204}, {HH, 0x3426}, {BX_, 0}},
          V{}, 0},
         {"frame 3", {{FRAME, 3}}, 0, 0, 1, {{SPEED, 6}, {BX_, 0}}, V{}, KtEnemyStage::step_x(6, 64)},
         {"frame 5", {{FRAME, 5}, {HW, 0x1204}}, 0, 0, 1, {{SPEED, 10}, {HW, 0x1204}, {BX_, 0}}, V{},
          KtEnemyStage::step_x(10, 64)},
         {"frame 6", {{FRAME, 6}, {HW, 0x1204}, {HH, 0x3426}}, 0, 0, 1,
          {{SPEED, 12}, {HW, 0x1208}, {HH, 0x3412}, {BX_, 5}, {BY_, 0xEC}}, V{}, KtEnemyStage::step_x(12, 64)},
         {"frame 9", {{FRAME, 9}, {MODE, 3}}, 0, 0, 1, {{SPEED, 18}, {HW, 8}, {HH, 18}, {BX_, 5}, {MODE, 3}}, V{},
          KtEnemyStage::step_x(18, 64)},
         {"frame 10, kept 21", {{FRAME, 10}, {KEPT, 21}, {MODE, 3}, {HW, 0x1208}}, 0, 0, 1,
          {{FRAME, 21}, {MODE, 2}, {SET, 2}, {SPEED, 3}, {HW, 0x1204}, {HH, 38}, {BX_, 0}, {BY_, 0}}, V{},
          KtEnemyStage::step_x(3, 64)},
         {"frame 10, kept 2", {{FRAME, 10}, {KEPT, 2}, {MODE, 3}}, 0, 0, 1, {{FRAME, 2}, {MODE, 2}, {SPEED, 3}}, V{}, 0},
         {"frame 200: low byte of 400", {{FRAME, 200}, {KEPT, 9}, {MODE, 3}}, 0, 0, 1, {{FRAME, 9}, {SPEED, 3}}, V{},
          KtEnemyStage::step_x(3, 64)}});
}

}  // namespace

}  // namespace enemy9_ground_test
