// The stage's routines that react to the player, to hits, to timers, to walls
// and to the height on the screen, against their descriptions: per case the
// record before, the player's place, the camera and the host's answers, and
// the record, the services and the movement after; each call ends at the one
// polling point of the JMP in the routine's last three bytes.
#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_stage_reactors_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    STR = ENEMY_OBJ_STRENGTH, G = ENEMY_OBJ_GRAVITY, BLK = ENEMY_OBJ_BLOCKED, GND = ENEMY_OBJ_ON_GROUND,
    DIR = ENEMY_OBJ_DIRECTION, STEP = ENEMY_OBJ_ANIM_STEP, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET,
    SPX = ENEMY_OBJ_SPEED_X, FALL = ENEMY_OBJ_FALL_SPEED, SCR = ENEMY_OBJ_SCRATCH,
};
const int FRAME = W(ENEMY_OBJ_FRAME), X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y), ID = W(ENEMY_OBJ_SPAWN_ID),
          DY = W(ENEMY_OBJ_DY);

struct Case {
    const char* what;
    TranslatedFn fn;
    uint16_t last;  // the routine's last byte
    KtFields before;
    uint16_t px, py;  // the player
    int wall;         // service 6's AL (the map point ahead): 0 empty, else not (-1: no answer)
    KtFields after;
    V services;
    int32_t moved;
};

class KtEnemyReactors : public KtEnemy1Stage {
  protected:
    void run(const Case* cases, size_t n, uint16_t cam_x = 0, uint16_t cam_y = 0) {
        for (size_t i = 0; i < n; i++) {
            const Case& k = cases[i];
            SCOPED_TRACE(k.what);
            fresh(k.px, k.py);
            camera(cam_x, cam_y);
            if (k.wall >= 0) host.enemy[6] = wall_answer((uint8_t)k.wall);
            run_case(k.before, k.fn, k.after, k.services, (uint16_t)(k.last - 2));
            EXPECT_EQ(moved_x(), k.moved);
        }
    }
    static KtHostService wall_answer(uint8_t al) {
        return [al](CpuState* c) { rt_set_lo(&c->ax, al); };
    }
};

const int32_t R8 = KtEnemyStage::step_x(8, 64), L8 = KtEnemyStage::step_x(8, 192);
enum : uint16_t { OX = KtEnemyStage::OX, OY = KtEnemyStage::OY };

TEST_F(KtEnemyReactors, PlayerNear) {
    const Case cases[] = {
        // 3904h: within 20 pixels and a band of 200.
        {"3904 20 right", enemy1_3904, 0x3920, {{MODE, 0}}, OX + 20, OY, -1, {{MODE, 1}, {SET, 1}}, V{0}, 0},
        {"3904 20 left", enemy1_3904, 0x3920, {{MODE, 0}}, OX - 20, OY, -1, {{MODE, 1}, {SET, 1}}, V{0}, 0},
        {"3904 21", enemy1_3904, 0x3920, {{MODE, 0}}, OX + 21, OY, -1, {{MODE, 0}, {SET, 0}}, V{0}, 0},
        {"3904 200 below", enemy1_3904, 0x3920, {{MODE, 0}}, OX, OY + 200, -1, {{MODE, 1}}, V{0}, 0},
        {"3904 201 below", enemy1_3904, 0x3920, {{MODE, 0}}, OX, OY + 201, -1, {{MODE, 0}}, V{0}, 0},
        {"3904 band clamped at 0", enemy1_3904, 0x3920, {{MODE, 0}}, OX, 0, -1, {{MODE, 1}}, V{0}, 0},
        // 3944h: the charge needs 30 pixels in a band of 36, frame 10 and
        // animation step 1 together; at step 1 it turns, but not on the
        // frame of the charge.
        {"3944 charge", enemy1_3944, 0x3985, {{FRAME, 10}, {STEP, 1}}, OX - 30, OY, -1,
         {{SPX, 4}, {MODE, 1}, {SET, 1}, {FRAME, 0}, {STEP, 0}, {DIR, 64}}, V{0}, KtEnemyStage::step_x(4, 64)},
        {"3944 31 pixels", enemy1_3944, 0x3985, {{FRAME, 10}, {STEP, 1}}, OX - 31, OY, -1,
         {{SPX, 8}, {MODE, 0}, {DIR, 192}}, V{0, 0}, L8},
        {"3944 frame 9", enemy1_3944, 0x3985, {{FRAME, 9}, {STEP, 1}}, OX - 30, OY, -1,
         {{SPX, 8}, {MODE, 0}, {DIR, 192}}, V{0, 0}, L8},
        {"3944 step 2", enemy1_3944, 0x3985, {{FRAME, 50}, {STEP, 2}}, OX - 30, OY, -1,
         {{SPX, 8}, {MODE, 0}, {DIR, 64}}, V{0}, R8},
        {"3944 off the band", enemy1_3944, 0x3985, {{FRAME, 10}, {STEP, 1}}, OX, OY + 37, -1,
         {{SPX, 8}, {MODE, 0}, {DIR, 64}}, V{0, 0}, R8},
        {"3944 first frame", enemy1_3944, 0x3985, {{FRAME, 1}, {STEP, 0}}, OX - 100, OY, -1,
         {{DIR, 192}, {MODE, 0}}, V{0, 0}, L8},
        // 3AAEh: released once its x is at most the player's x - 4.
        {"3aae 4 past", enemy1_3aae, 0x3AE0, {{ID, 5}}, OX + 4, OY, -1,
         {{ID, 0xFFFF}, {G, 1}, {MODE, 1}, {SET, 1}}, V{0, 12}, 0},
        {"3aae 3 past", enemy1_3aae, 0x3AE0, {{ID, 5}}, OX + 3, OY, -1, {{ID, 5}, {G, 0}, {MODE, 0}}, V{0}, 0},
        {"3aae player x below 4", enemy1_3aae, 0x3AE0, {{ID, 5}}, 2, OY, -1, {{ID, 0xFFFF}, {G, 1}}, V{0, 12}, 0},
    };
    run(cases, sizeof cases / sizeof cases[0]);
    // The effect of the dropper: 16h with DH = 0, DL as left.
    fresh(OX + 4, 0x0177);
    far(enemy1_3aae);
    auto fx = kt_host_calls_of(12);
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0].regs.w[1], 0x16);  // BX
    EXPECT_EQ(fx[0].regs.w[3], 0x0077);  // DX: service 0's y with DH = 0
}

TEST_F(KtEnemyReactors, WallsHitsAndTimers) {
    const Case cases[] = {
        // 39B8h: on ground it steps and turns where the probe turns it;
        // from frame 80 it stops, its speed kept.
        {"39b8 ground", enemy1_39b8, 0x39E7, {{GND, 1}, {FRAME, 5}}, 0, OY, 1, {{DIR, 64}, {MODE, 0}}, V{6}, R8},
        {"39b8 ground, edge ahead", enemy1_39b8, 0x39E7, {{GND, 1}, {FRAME, 5}}, 0, OY, 0, {{DIR, 192}}, V{6},
         R8 + L8},
        {"39b8 air", enemy1_39b8, 0x39E7, {{GND, 0}, {FRAME, 5}}, 0, OY, 0, {{DIR, 64}}, V{}, 0},
        {"39b8 frame 80 air", enemy1_39b8, 0x39E7, {{GND, 0}, {FRAME, 80}}, 0, OY, 1,
         {{SCR, 8}, {SPX, 0}, {MODE, 1}, {SET, 1}, {FRAME, 0}}, V{}, 0},
        {"39b8 frame 80 ground", enemy1_39b8, 0x39E7, {{GND, 1}, {FRAME, 80}}, 0, OY, 1,
         {{SCR, 8}, {SPX, 0}, {MODE, 1}}, V{6}, R8},
        {"39b8 frame 79", enemy1_39b8, 0x39E7, {{GND, 0}, {FRAME, 79}}, 0, OY, 1, {{SCR, 0}, {SPX, 8}, {MODE, 0}},
         V{}, 0},
        // 39E8h: the speed climbs while below the low byte of 6 x the
        // stored one; back to it and mode 0 on a turn or at frame 20.
        {"39e8 climbs", enemy1_39e8, 0x3A2A, {{SCR, 2}, {SPX, 11}, {FRAME, 5}, {MODE, 1}, {GND, 1}}, 0, OY, 1,
         {{SPX, 12}, {MODE, 1}}, V{6}, KtEnemyStage::step_x(12, 64)},
        {"39e8 at the top", enemy1_39e8, 0x3A2A, {{SCR, 2}, {SPX, 12}, {FRAME, 5}, {MODE, 1}, {GND, 1}}, 0, OY, 1,
         {{SPX, 12}, {MODE, 1}}, V{6}, KtEnemyStage::step_x(12, 64)},
        {"39e8 low byte: 43 x 6 = 258", enemy1_39e8, 0x3A2A, {{SCR, 43}, {SPX, 1}, {FRAME, 5}, {MODE, 1}}, 0, OY,
         1, {{SPX, 2}, {MODE, 1}}, V{6}, KtEnemyStage::step_x(2, 64)},
        {"39e8 low byte, no climb", enemy1_39e8, 0x3A2A, {{SCR, 43}, {SPX, 2}, {FRAME, 5}, {MODE, 1}}, 0, OY, 1,
         {{SPX, 2}, {MODE, 1}}, V{6}, KtEnemyStage::step_x(2, 64)},
        {"39e8 frame 20", enemy1_39e8, 0x3A2A, {{SCR, 2}, {SPX, 7}, {FRAME, 20}, {MODE, 1}, {SET, 1}}, 0, OY, 1,
         {{SPX, 2}, {MODE, 0}, {SET, 0}, {FRAME, 0}}, V{6}, KtEnemyStage::step_x(8, 64)},
        {"39e8 turned", enemy1_39e8, 0x3A2A, {{SCR, 2}, {SPX, 7}, {FRAME, 3}, {MODE, 1}, {GND, 1}}, 0, OY, 0,
         {{SPX, 2}, {MODE, 0}, {DIR, 192}}, V{6}, 0},
        // 3AE1h: every hit gives mode 1 and strength 100 again.
        {"3ae1 no hit", enemy1_3ae1, 0x3B06, {{STR, 100}, {FRAME, 5}, {MODE, 0}}, 0, OY, 1, {{MODE, 0}, {STR, 100}},
         V{6}, R8},
        {"3ae1 hit", enemy1_3ae1, 0x3B06, {{STR, 99}, {FRAME, 5}, {MODE, 1}, {SET, 1}, {STEP, 2}}, 0, OY, 1,
         {{MODE, 1}, {SET, 1}, {STR, 100}, {FRAME, 0}, {STEP, 0}}, V{6}, R8},
        {"3ae1 first frame", enemy1_3ae1, 0x3B06, {{STR, 100}, {FRAME, 1}}, 0, OY, 1, {{DIR, 192}}, V{0, 6}, L8},
        {"3b01", enemy1_3b01, 0x3B06, {{STR, 99}, {FRAME, 1}, {MODE, 0}}, 0, OY, 1, {{STR, 99}, {MODE, 0}}, V{},
         R8},
        // 3B07h: each hit restarts the count at 1; mode 0 at 60.
        {"3b07 frame 59", enemy1_3b07, 0x3B2E, {{STR, 100}, {FRAME, 59}, {MODE, 1}}, 0, OY, -1,
         {{MODE, 1}, {FRAME, 59}}, V{}, 0},
        {"3b07 frame 60", enemy1_3b07, 0x3B2E, {{STR, 100}, {FRAME, 60}, {MODE, 1}, {SET, 1}}, 0, OY, -1,
         {{MODE, 0}, {SET, 0}, {FRAME, 0}}, V{}, 0},
        {"3b07 hit at frame 100", enemy1_3b07, 0x3B2E, {{STR, 70}, {FRAME, 100}, {MODE, 1}}, 0, OY, -1,
         {{MODE, 1}, {FRAME, 1}, {STR, 100}}, V{}, 0},
        // 3A9Ch steps; blocked it becomes type 17 first.
        {"3a9c", enemy1_3a9c, 0x3AAD, {{BLK, 0}, {ENEMY_OBJ_TYPE, 9}}, 0, OY, -1, {{ENEMY_OBJ_TYPE, 9}}, V{}, R8},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

// Frames as the main program runs them: 3B07h's count restarts at every hit
// and mode 0 comes 60 frames after the last one.
TEST_F(KtEnemyReactors, HitTimerCountsFromTheLastHit) {
    fresh();
    set8(MODE, 1);
    set8(STR, 100);
    int since = 0;  // the model: frames since the last hit, counting it as 1
    for (int i = 1; i <= 120; i++) {
        SCOPED_TRACE(i);
        bool hit = i == 10 || i == 30 || i == 31;
        if (hit) set8(STR, 50);
        kt_host_object_routine(cpu, SLOT, enemy1_3b07);
        since = hit ? 1 : since + 1;
        if (f8(MODE) == 0) {
            EXPECT_EQ(since, 60);
            EXPECT_EQ(i, 31 + 59);  // 60 frames counted from the hit of frame 31
            return;
        }
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), since);
    }
    ADD_FAILURE() << "never back to mode 0";
}

// The dash climbs by one per frame from the stored speed 2 to 12.
TEST_F(KtEnemyReactors, DashClimbsToSixTimesTheStoredSpeed) {
    fresh();
    host.enemy[6] = [](CpuState* c) { rt_set_lo(&c->ax, 1); };
    set8(SCR, 2);
    set8(SPX, 2);
    set8(MODE, 1);
    for (int i = 1; i <= 14; i++) {
        SCOPED_TRACE(i);
        kt_host_object_routine(cpu, SLOT, enemy1_39e8);
        EXPECT_EQ(f8(SPX), i < 10 ? 2 + i : 12);
    }
}

TEST_F(KtEnemyReactors, BlockedMoverBecomesType17) {
    KtEnemyType t = kt_distinct_type();
    t.speed_x = 16;
    kt_enemy_type(im, 17, t);
    place();
    fresh();
    set8(BLK, 1);
    set8(ENEMY_OBJ_TYPE, 9);
    V polls = call_polled(enemy1_3a9c);
    expect({{ENEMY_OBJ_TYPE, 17}, {ENEMY_OBJ_IN_USE, 1}, {SPX, 16}, {ENEMY_OBJ_CARRIED, 0xFF}}, V{}, 0x3AAB, polls);
    // Rebuilt, the record starts at half a pixel, then steps at its new speed.
    EXPECT_EQ(moved_x(), 0x8000 + KtEnemyStage::step_x(16, f8(DIR)));
}

TEST_F(KtEnemyReactors, ScreenLines) {
    // 3FB5h: camera y 50, line 213; 3FE4h: line 140.
    kt_enemy_direction(im, 64, 0x4000, 0);
    place();
    const Case cases[] = {
        {"3fb5 214", enemy1_3fb5, 0x3FE3, {{Y, 214}, {MODE, 2}, {FRAME, 9}, {DIR, 64}, {G, 1}, {FALL, 3}}, 0, 0, -1,
         {{MODE, 3}, {FRAME, 0}, {DIR, 0}, {G, 0}, {FALL, 3}, {DY, 0}}, V{}, 0},
        {"3fb5 213", enemy1_3fb5, 0x3FE3, {{Y, 213}, {MODE, 2}, {FRAME, 9}, {G, 1}, {FALL, 3}}, 0, 0, -1,
         {{MODE, 2}, {FRAME, 9}, {DIR, 64}, {G, 1}, {FALL, 4}, {DY, 4}}, V{}, 0},
        {"3fb5 8000h", enemy1_3fb5, 0x3FE3, {{Y, 0x8000}, {MODE, 2}}, 0, 0, -1, {{MODE, 2}}, V{}, 0},
        {"3fb5 FFFFh", enemy1_3fb5, 0x3FE3, {{Y, 0xFFFF}, {MODE, 2}}, 0, 0, -1, {{MODE, 2}}, V{}, 0},
        {"3fe4 140", enemy1_3fe4, 0x4004, {{Y, 140}, {MODE, 2}, {FRAME, 9}}, 0, 0, -1,
         {{MODE, 3}, {FRAME, 0}, {DIR, 189}}, V{}, 0},
        {"3fe4 0", enemy1_3fe4, 0x4004, {{Y, 0}, {MODE, 2}}, 0, 0, -1, {{MODE, 3}, {DIR, 189}}, V{}, 0},
        {"3fe4 141", enemy1_3fe4, 0x4004, {{Y, 141}, {MODE, 2}, {FRAME, 9}}, 0, 0, -1,
         {{MODE, 2}, {FRAME, 9}, {DIR, 64}}, V{}, 0x1000 * 8},
    };
    run(cases, sizeof cases / sizeof cases[0], 0, 50);
    // The line wraps with the camera: camera y FF80h gives line 0023h.
    const Case wrap[] = {
        {"3fb5 wrapped line", enemy1_3fb5, 0x3FE3, {{Y, 0x24}, {MODE, 2}}, 0, 0, -1, {{MODE, 3}}, V{}, 0},
    };
    run(wrap, 1, 0, 0xFF80);
    // 3FEBh adds 90 to AX as the main program's call leaves it: its code segment.
    const Case from_ax[] = {
        {"3feb at the line", enemy1_3feb, 0x4004, {{Y, (int)(0x1000 + 90)}, {MODE, 2}}, 0, 0, -1,
         {{MODE, 3}, {DIR, 189}}, V{}, 0},
        {"3feb below it", enemy1_3feb, 0x4004, {{Y, (int)(0x1000 + 91)}, {MODE, 2}}, 0, 0, -1, {{MODE, 2}}, V{},
         0x1000 * 8},
    };
    ASSERT_EQ(host.load, 0x1000);
    run(from_ax, 2, 0, 50);
}

TEST_F(KtEnemyReactors, CirclingFlyer) {
    // Camera x 0: the hold at 192 needs the player 70 or more right of it.
    const Case cases[] = {
        {"turns by 3", enemy1_4005, 0x4067, {{DIR, 10}}, OX + 100, 0, -1, {{DIR, 13}, {MODE, 0}}, V{0}, 0},
        {"held at 64", enemy1_4005, 0x4067, {{DIR, 62}}, OX + 100, 0, -1, {{DIR, 64}}, V{0}, 0},
        {"held at 64 from 96", enemy1_4005, 0x4067, {{DIR, 93}}, OX + 10, 0, -1, {{DIR, 64}}, V{0}, 0},
        {"not held, player left", enemy1_4005, 0x4067, {{DIR, 62}}, OX - 10, 0, -1, {{DIR, 65}}, V{0}, 0},
        {"past 96", enemy1_4005, 0x4067, {{DIR, 94}}, OX + 100, 0, -1, {{DIR, 97}}, V{0}, 0},
        {"held at 192", enemy1_4005, 0x4067, {{DIR, 174}}, 70, 0, -1, {{DIR, 192}}, V{0}, 0},
        {"held at 192 from 192", enemy1_4005, 0x4067, {{DIR, 189}}, 70, 0, -1, {{DIR, 192}}, V{0}, 0},
        {"not held, player at 69", enemy1_4005, 0x4067, {{DIR, 174}}, 69, 0, -1, {{DIR, 177}}, V{0}, 0},
        {"past 192", enemy1_4005, 0x4067, {{DIR, 190}}, 70, 0, -1, {{DIR, 193}}, V{0}, 0},
        {"wraps past 255", enemy1_4005, 0x4067, {{DIR, 254}}, 70, 0, -1, {{DIR, 1}}, V{0}, 0},
        // The drop: x equal but for bit 0.
        {"drop", enemy1_4005, 0x4067, {{DIR, 10}, {MODE, 0}, {SET, 3}, {STEP, 2}, {FRAME, 7}}, OX + 1, 0, -1,
         {{MODE, 1}, {SET, 3}, {STEP, 2}, {FRAME, 0}, {DIR, 128}, {G, 1}, {FALL, 0xFB}}, V{0}, 0},
        {"no drop 2 apart", enemy1_4005, 0x4067, {{DIR, 10}, {MODE, 0}}, OX + 2, 0, -1, {{MODE, 0}, {DIR, 13}},
         V{0}, 0},
    };
    run(cases, sizeof cases / sizeof cases[0]);
    // 4049h compares AX (the main program's code segment) with CX (the camera x).
    struct {
        uint16_t cam_x;
        bool drop;
    } entry[] = {{0x1001, true}, {0x1000, true}, {0x1002, false}};
    for (auto& e : entry) {
        fresh();
        kt_host_set_camera(cpu, e.cam_x, 0);
        V polls = call_polled(enemy1_4049);
        expect({{MODE, e.drop ? 1 : 0}, {DIR, e.drop ? 128 : 64}}, V{}, 0x4065, polls);
    }
}

}  // namespace

}  // namespace enemy1_stage_reactors_test
