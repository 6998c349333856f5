// The stage's walkers, fallers and hoppers against their descriptions: per
// case the record before, the player's place, and the record, the services
// and the movement after; each call ends at the one polling point of the
// JMP in the routine's last three bytes.
#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_stage_walkers_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    G = ENEMY_OBJ_GRAVITY, MAPC = ENEMY_OBJ_MAP_COLLISION, BLK = ENEMY_OBJ_BLOCKED,
    GND = ENEMY_OBJ_ON_GROUND, DIR = ENEMY_OBJ_DIRECTION, STEP = ENEMY_OBJ_ANIM_STEP,
    MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, SPX = ENEMY_OBJ_SPEED_X,
    FALL = ENEMY_OBJ_FALL_SPEED, SCR = ENEMY_OBJ_SCRATCH,
};
const int FRAME = W(ENEMY_OBJ_FRAME), Y = W(ENEMY_OBJ_Y), DY = W(ENEMY_OBJ_DY);

struct Case {
    const char* what;
    TranslatedFn fn;
    uint16_t last;  // the routine's last byte
    KtFields before;
    uint16_t px;  // the player's x (y level with the object)
    KtFields after;
    V services;
    int32_t moved;  // horizontal movement
};

class KtEnemyWalkers : public KtEnemy1Stage {
  protected:
    void run(const Case* cases, size_t n) {
        for (size_t i = 0; i < n; i++) {
            const Case& k = cases[i];
            SCOPED_TRACE(k.what);
            fresh(k.px, OY);
            run_case(k.before, k.fn, k.after, k.services, (uint16_t)(k.last - 2));
            EXPECT_EQ(moved_x(), k.moved);
        }
    }
};

const int32_t R8 = KtEnemyStage::step_x(8, 64), L8 = KtEnemyStage::step_x(8, 192);
const uint16_t LEFT = 100, RIGHT = 300;  // the player's x: left or right of the object

TEST_F(KtEnemyWalkers, WalkersTurnOnTwoFramesOfSixteenAndTakeModeOneInTheAir) {
    const Case cases[] = {
        // 37DEh: in the air only mode 1, no step, no turn after the first frame.
        {"37de air", enemy1_37de, 0x3808, {{GND, 0}, {FRAME, 5}, {MODE, 4}}, LEFT,
         {{MODE, 1}, {SET, 1}, {FRAME, 0}, {DIR, 64}}, V{}, 0},
        {"37de air, first frame, falling", enemy1_37de, 0x3808, {{GND, 0}, {G, 1}, {FALL, 3}, {FRAME, 1}}, LEFT,
         {{MODE, 1}, {DIR, 192}, {FALL, 4}, {DY, 4}}, V{0}, 0},
        {"37de ground, frame 16", enemy1_37de, 0x3808, {{GND, 1}, {FRAME, 16}}, LEFT,
         {{FRAME, 0}, {DIR, 192}, {MODE, 0}}, V{0}, L8},
        {"37de ground, frame 17", enemy1_37de, 0x3808, {{GND, 1}, {FRAME, 17}}, LEFT, {{FRAME, 1}, {DIR, 64}}, V{},
         R8},
        {"37de ground, frame 1", enemy1_37de, 0x3808, {{GND, 1}, {FRAME, 1}}, LEFT, {{FRAME, 1}, {DIR, 192}}, V{0},
         L8},
        {"37de ground, frame 288", enemy1_37de, 0x3808, {{GND, 1}, {FRAME, 288}}, LEFT, {{FRAME, 0}, {DIR, 192}},
         V{0}, L8},
        {"37de ground, frame 34, level", enemy1_37de, 0x3808, {{GND, 1}, {FRAME, 34}, {DIR, 192}}, OX,
         {{FRAME, 2}, {DIR, 192}}, V{}, L8},
        // 3800h: the turn and the step alone.
        {"3800", enemy1_3800, 0x3808, {{GND, 0}, {FRAME, 5}}, LEFT, {{FRAME, 5}, {DIR, 192}, {MODE, 0}}, V{0}, L8},
        // 3823h: the turn at animation step 1, the counter left alone.
        {"3823 air", enemy1_3823, 0x384D, {{GND, 0}, {FRAME, 7}, {STEP, 1}}, LEFT,
         {{MODE, 1}, {SET, 1}, {FRAME, 0}, {STEP, 0}, {DIR, 64}}, V{}, 0},
        {"3823 ground, step 1", enemy1_3823, 0x384D, {{GND, 1}, {FRAME, 17}, {STEP, 1}}, LEFT,
         {{FRAME, 17}, {DIR, 192}}, V{0}, L8},
        {"3823 ground, step 2", enemy1_3823, 0x384D, {{GND, 1}, {FRAME, 16}, {STEP, 2}}, LEFT,
         {{FRAME, 16}, {DIR, 64}}, V{}, R8},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

// Frame by frame as the main program calls it: the turns fall on the frames
// whose stored counter, raised by one, is 1 or a multiple of 16.
TEST_F(KtEnemyWalkers, WalkerTurnsOverThirtyTwoFrames) {
    fresh(LEFT, OY);
    set8(GND, 1);
    unsigned model = 0;
    for (int i = 0; i < 40; i++) {
        SCOPED_TRACE(i);
        host.calls.clear();
        set8(DIR, 64);
        kt_host_object_routine(cpu, SLOT, enemy1_37de);
        model++;
        bool turns = model == 1 || (model & 15) == 0;
        model &= 15;
        EXPECT_EQ(kt_host_numbers(), turns ? V{0} : V{});
        EXPECT_EQ(f8(DIR), turns ? 192 : 64);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), model);
    }
}

TEST_F(KtEnemyWalkers, FallersChangeModeOnLanding) {
    const Case cases[] = {
        {"3809 ground", enemy1_3809, 0x3822, {{GND, 1}, {MODE, 5}, {SET, 3}, {FRAME, 7}}, LEFT,
         {{MODE, 0}, {SET, 0}, {FRAME, 0}}, V{}, 0},
        {"3809 air, falling", enemy1_3809, 0x3822, {{G, 1}, {FALL, 11}, {MODE, 5}, {SET, 3}}, LEFT,
         {{MODE, 5}, {SET, 3}, {FALL, 12}, {DY, 12}}, V{}, 0},
        {"384e ground", enemy1_384e, 0x3867, {{GND, 1}, {MODE, 5}, {SET, 3}}, LEFT, {{MODE, 0}, {SET, 0}}, V{}, 0},
        {"384e air", enemy1_384e, 0x3867, {{MODE, 5}, {SET, 3}}, LEFT, {{MODE, 5}, {SET, 3}}, V{}, 0},
        // 3921h: nothing before frame 10; from 10 the map collision every frame.
        {"3921 ground, frame 9", enemy1_3921, 0x3943, {{GND, 1}, {FRAME, 9}, {MODE, 5}}, LEFT,
         {{MAPC, 0}, {MODE, 5}, {FRAME, 9}}, V{}, 0},
        {"3921 air, frame 10", enemy1_3921, 0x3943, {{FRAME, 10}, {MODE, 5}}, LEFT,
         {{MAPC, 1}, {MODE, 5}, {FRAME, 10}}, V{}, 0},
        {"3921 ground, frame 10", enemy1_3921, 0x3943, {{GND, 1}, {FRAME, 10}, {MODE, 5}, {SET, 2}}, LEFT,
         {{MAPC, 1}, {MODE, 0}, {SET, 0}, {FRAME, 0}}, V{}, 0},
        {"3921 ground, frame 300", enemy1_3921, 0x3943, {{GND, 1}, {FRAME, 300}, {MODE, 5}}, LEFT,
         {{MAPC, 1}, {MODE, 0}}, V{}, 0},
        // 3A2Bh: armed at frame 10, its speed kept in +64.
        {"3a2b frame 9", enemy1_3a2b, 0x3A66, {{FRAME, 9}, {MODE, 0}}, LEFT,
         {{FRAME, 9}, {MODE, 0}, {SPX, 8}, {SCR, 0}, {ENEMY_OBJ_FLAGS, 0}}, V{}, 0},
        {"3a2b frame 10", enemy1_3a2b, 0x3A66, {{FRAME, 10}, {MODE, 0}, {STEP, 2}}, LEFT,
         {{FRAME, 0}, {MODE, 1}, {SET, 1}, {STEP, 0}, {SPX, 0}, {SCR, 8}, {ENEMY_OBJ_BEHAVIOUR_24, 1}, {G, 1},
          {MAPC, 1}, {ENEMY_OBJ_CONTACT, 1}, {ENEMY_OBJ_FLAGS, 1}, {FALL, 0}},
         V{}, 0},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(KtEnemyWalkers, LeaperAndHoppers) {
    const Case cases[] = {
        // 3986h: below 6 only the step; at 6 the jump without the fall
        // routines, even on ground; above 6 the fall and the landing.
        {"3986 frame 5", enemy1_3986, 0x39B7, {{FRAME, 5}, {G, 1}, {FALL, 3}}, LEFT, {{FALL, 3}, {DY, 0}, {SPX, 8}},
         V{}, R8},
        {"3986 frame 6 on ground", enemy1_3986, 0x39B7, {{FRAME, 6}, {G, 1}, {GND, 1}, {FALL, 3}}, LEFT,
         {{FALL, 0xF8}, {DY, 0}, {SPX, 12}, {MODE, 0}, {FRAME, 6}}, V{}, KtEnemyStage::step_x(12, 64)},
        {"3986 frame 7 in the air", enemy1_3986, 0x39B7, {{FRAME, 7}, {G, 1}, {FALL, 0xF8}, {SPX, 12}, {MODE, 2}},
         LEFT, {{FALL, 0xF9}, {DY, 0xFFF9}, {SPX, 12}, {MODE, 2}}, V{}, KtEnemyStage::step_x(12, 64)},
        {"3986 frame 7 landed", enemy1_3986, 0x39B7,
         {{FRAME, 7}, {G, 1}, {GND, 1}, {FALL, 5}, {SPX, 12}, {MODE, 2}, {SET, 2}}, LEFT,
         {{FALL, 1}, {DY, 1}, {SPX, 10}, {MODE, 0}, {SET, 0}, {FRAME, 0}}, V{}, KtEnemyStage::step_x(10, 64)},
        // 3B2Fh: the hop at animation step 3, after the fall routines.
        {"3b2f step 3", enemy1_3b2f, 0x3B47, {{STEP, 3}, {G, 1}, {GND, 1}, {FALL, 4}}, LEFT,
         {{Y, OY - 1}, {FALL, 0xF5}, {DY, 1}, {DIR, 64}}, V{}, 0},
        {"3b2f step 2", enemy1_3b2f, 0x3B47, {{STEP, 2}, {G, 1}, {GND, 1}, {FALL, 4}}, LEFT,
         {{Y, OY}, {FALL, 1}, {DY, 1}}, V{}, 0},
        // 3B48h: the hop reverses; steps only off the ground.
        {"3b48 hop right", enemy1_3b48, 0x3B6D, {{STEP, 3}, {GND, 1}}, LEFT,
         {{Y, OY - 1}, {FALL, 0xF5}, {DIR, 192}}, V{}, 0},
        {"3b48 hop left", enemy1_3b48, 0x3B6D, {{STEP, 3}, {GND, 1}, {DIR, 192}}, LEFT, {{DIR, 64}}, V{}, 0},
        {"3b48 hop in the air", enemy1_3b48, 0x3B6D, {{STEP, 3}, {GND, 0}}, LEFT, {{DIR, 192}, {Y, OY - 1}}, V{},
         L8},
        {"3b48 in the air", enemy1_3b48, 0x3B6D, {{STEP, 1}, {GND, 0}}, LEFT, {{DIR, 64}, {Y, OY}}, V{}, R8},
        {"3b48 on ground", enemy1_3b48, 0x3B6D, {{STEP, 1}, {GND, 1}}, LEFT, {{DIR, 64}}, V{}, 0},
        // 428Bh: nothing at all.
        {"428b", enemy1_428b, 0x428D, {{GND, 1}, {STEP, 3}, {G, 1}, {FALL, 4}}, LEFT,
         {{FALL, 4}, {DIR, 64}, {Y, OY}}, V{}, 0},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

// 3F6Eh falls and steps along the direction table with both speeds.
TEST_F(KtEnemyWalkers, FallingDirectionMover) {
    kt_enemy_direction(im, 40, 0x4000, (int16_t)0xE000);
    place();
    fresh();
    put({{DIR, 40}, {G, 1}, {FALL, 2}});
    V polls = call_polled(enemy1_3f6e);
    // x: (4000h >> 2) x 8; y: the fall of 3 pixels less (2000h >> 2) x 4.
    expect({{FALL, 3}}, V{}, 0x3F7A, polls);
    EXPECT_EQ(moved_x(), 0x1000 * 8);
    EXPECT_EQ(moved_y(), 3 * 0x10000 - 0x800 * 4);
}

// The entries that run without saving the main program's registers leave
// the saved ones alone.
TEST_F(KtEnemyWalkers, InnerEntriesSaveNothing) {
    for (TranslatedFn fn : {enemy1_3800, enemy1_428b}) {
        fresh(LEFT, OY);
        set_image16(ENEMY_HOST_CX, 0x1234);
        set_image16(ENEMY_HOST_BX, 0x5678);
        far(fn);
        EXPECT_EQ(image16(ENEMY_HOST_CX), 0x1234);
        EXPECT_EQ(image16(ENEMY_HOST_BX), 0x5678);
    }
    fresh(LEFT, OY);
    set_image16(ENEMY_HOST_CX, 0x1234);
    far(enemy1_37de);
    EXPECT_EQ(image16(ENEMY_HOST_CX), kt_host_word(cpu, KT_HOST_CAMERA_X));
}

}  // namespace

}  // namespace enemy1_stage_walkers_test
