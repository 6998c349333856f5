// The movers bound to the view or a timer against their descriptions on the
// fake main program: placements relative to the saved camera, the wave and
// the ramps frame by frame against a model of the steps, the dash's target
// speed, the bouncer's reflections with their effects, and the curving
// shot's turns over its life.
#include "tests/translated/ja/enemy4/enemy4_rig.h"

namespace enemy4_screen_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, SCR = ENEMY_OBJ_SCRATCH,
    FALL = ENEMY_OBJ_FALL_SPEED, SPD = ENEMY_OBJ_SPEED_X, GND = ENEMY_OBJ_ON_GROUND, USE = ENEMY_OBJ_IN_USE,
};
const int FRAME = W(ENEMY_OBJ_FRAME), X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y), ID = W(ENEMY_OBJ_SPAWN_ID);
enum : uint16_t { CAM_X = 1000, CAM_Y = 40 };

class KtEnemy4Screen : public KtEnemy4Stage {
  protected:
    void SetUp() override {
        KtEnemy4Stage::SetUp();
        for (int d = 0; d < 256; d++) kt_enemy_direction(im, d, 0x400, 0x200);
        place();
        fresh();
        camera(CAM_X, CAM_Y);
    }
    void run_frame(TranslatedFn fn) { kt_host_object_routine(cpu, SLOT, fn); }
};

TEST_F(KtEnemy4Screen, SideWavePlacedAwayFromThePlayer) {
    struct Case {
        uint16_t px;
        uint16_t x;
        uint8_t dir;
    } cases[] = {
        {CAM_X + 40, CAM_X + 86, 192}, {CAM_X, CAM_X + 86, 192}, {CAM_X + 41, CAM_X - 6, 64}, {CAM_X - 1, CAM_X - 6, 64},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.px);
        fresh(k.px, 77);
        put({{FRAME, 1}, {ID, 0x8003}, {DIR, 9}});
        V polls = call_polled(enemy4_36bd);
        expect({{X, k.x}, {Y, 77}, {DIR, k.dir}, {SCR, 1}, {ID, 0xFFFF}}, V{0}, 0x3731, polls);
        // The step of that frame goes the new way.
        EXPECT_EQ(moved_x(), step_x(8, k.dir));
    }
    // Not on other frames, nor once placed.
    fresh(CAM_X, 77);
    put({{FRAME, 2}, {DIR, 9}});
    V polls = call_polled(enemy4_36bd);
    expect({{X, OX}, {Y, OY}, {DIR, 9}, {SCR, 0}, {ID, 0xFFFF}}, V{}, 0x3731, polls);
    fresh(CAM_X, 77);
    put({{FRAME, 1}, {DIR, 9}, {SCR, 1}});
    polls = call_polled(enemy4_36bd);
    expect({{X, OX}, {DIR, 9}}, V{}, 0x3731, polls);
}

// Frame by frame: placed once although the counter is 1 again every 32
// frames; the vertical speed ramps by one, holds at 6 and -6, and the
// displacement follows it.
TEST_F(KtEnemy4Screen, SideWaveRampsAndHolds) {
    fresh(CAM_X + 200, 60);
    int speed = 0;
    unsigned counter = 0;
    int y = OY;
    std::vector<int> seen;
    for (int i = 0; i < 96; i++) {
        if (i == 40) player(CAM_X, 300);  // the player moves: no new placement
        run_frame(enemy4_36bd);
        counter = (counter + 1) & 31;
        if (i == 0) y = 60;
        bool down = counter >= 8 && counter <= 23;
        if (down && speed != -6) speed--;
        if (!down && speed != 6) speed++;
        y += speed;
        seen.push_back((int8_t)f8(FALL));
        ASSERT_EQ((int8_t)f8(FALL), speed) << i;
        ASSERT_EQ(f16(ENEMY_OBJ_FRAME), counter) << i;
        ASSERT_EQ(f16(ENEMY_OBJ_Y), (uint16_t)y) << i;
    }
    EXPECT_EQ(kt_host_calls_of(0).size(), 1u);
    EXPECT_EQ(f8(DIR), 64);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 9), (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 5, 4}));
    EXPECT_EQ(seen[22], -6);  // counter 23: held
    EXPECT_EQ(seen[23], -5);  // counter 24 climbs
}

TEST_F(KtEnemy4Screen, WalkerStopsAt80KeepingItsSpeed) {
    fresh();
    put({{FRAME, 79}, {GND, 1}, {SPD, 9}, {MODE, 5}});
    V polls = call_polled(enemy4_39f1);
    // On the ground it walks and probes ahead (service 6).
    expect({{SPD, 9}, {MODE, 5}, {SCR, 0}}, V{6}, 0x3A1E, polls);
    EXPECT_EQ(moved_x(), step_x(9, 64));
    fresh();
    put({{FRAME, 80}, {GND, 1}, {SPD, 9}, {MODE, 5}, {SET, 4}});
    polls = call_polled(enemy4_39f1);
    expect({{SPD, 0}, {SCR, 9}, {MODE, 1}, {SET, 1}, {FRAME, 0}}, V{6}, 0x3A1E, polls);
    EXPECT_EQ(moved_x(), step_x(9, 64));  // it walked before it stopped
    // In the air it does not walk.
    fresh();
    put({{FRAME, 3}, {SPD, 9}});
    call_polled(enemy4_39f1);
    EXPECT_EQ(f16(ENEMY_OBJ_X_FRACTION), 0);
}

// The dash accelerates by one a frame to the low byte of six times the kept
// speed: 18 for 3, 258 & FFh = 2 for 43.
TEST_F(KtEnemy4Screen, DashTargetAndReturn) {
    struct Case {
        uint8_t kept, speed, after;
    } cases[] = {{3, 0, 1}, {3, 17, 18}, {3, 18, 18}, {3, 30, 30}, {43, 1, 2}, {43, 2, 2}, {43, 100, 100}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.kept) + " " + std::to_string(k.speed));
        fresh();
        put({{FRAME, 3}, {SCR, k.kept}, {SPD, k.speed}, {MODE, 5}});
        V polls = call_polled(enemy4_3a21);
        expect({{SPD, k.after}, {MODE, 5}}, V{6}, 0x3A61, polls);
        EXPECT_EQ(moved_x(), step_x(k.after, 64));
    }
    // Frame by frame from standstill: 1, 2, ... 18 and holding.
    fresh();
    put({{SCR, 3}, {SPD, 0}, {MODE, 5}});
    for (int i = 1; i <= 19; i++) {
        run_frame(enemy4_3a21);
        ASSERT_EQ(f8(MODE), 5) << i;
        ASSERT_EQ(f8(SPD), i < 18 ? i : 18) << i;
    }
    // Frame 20: back to walking with the kept speed.
    run_frame(enemy4_3a21);
    EXPECT_EQ(f8(MODE), 0);
    EXPECT_EQ(f8(SPD), 3);
    EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
    // A turn (on the ground, nothing ahead: the probe reverses) before 20.
    fresh();
    host.enemy[6] = [](CpuState* c) { rt_set_lo(&c->ax, 0); };
    put({{FRAME, 4}, {SCR, 3}, {SPD, 7}, {MODE, 5}, {GND, 1}});
    V polls = call_polled(enemy4_3a21);
    expect({{MODE, 0}, {SET, 0}, {SPD, 3}, {FRAME, 0}, {DIR, 192}}, V{6}, 0x3A61, polls);
}

TEST_F(KtEnemy4Screen, ReappearsAtARandomPlaceInTheView) {
    struct Case {
        uint8_t dx, dy;
        uint16_t x, y;
    } cases[] = {{0, 0, CAM_X + 5, CAM_Y + 45}, {69, 99, CAM_X + 74, CAM_Y + 144}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.dx);
        fresh(CAM_X + 300, 50);
        int n = 0;
        host.enemy[23] = [&n, k](CpuState* c) { rt_set_lo(&c->dx, n++ == 0 ? k.dx : k.dy); };
        put({{FRAME, 15}, {MODE, 5}, {DIR, 7}});
        V polls = call_polled(enemy4_3abe);
        expect({{X, k.x}, {Y, k.y}, {MODE, 0}, {FRAME, 0}, {DIR, 64}}, V{23, 23, 0}, 0x3AFE, polls);
        std::vector<KtHostCall> draws = kt_host_calls_of(23);
        EXPECT_EQ(draws[0].regs.w[3] >> 8, 70);   // DH: the ranges
        EXPECT_EQ(draws[1].regs.w[3] >> 8, 100);
    }
    // Frame 14: only the blink.
    fresh();
    put({{FRAME, 14}, {MODE, 5}});
    V polls = call_polled(enemy4_3abe);
    expect({{X, OX}, {Y, OY}, {MODE, 5}}, V{}, 0x3AFE, polls);
    // 3AE8h: the vertical jump with the caller's DH.
    fresh(OX - 100, 50);
    host.enemy[23] = kt_host_answer_dl(12);
    put({{FRAME, 3}, {MODE, 5}, {DIR, 7}});
    // The main program's registers of a far call, the object at DS:SI,
    // DH the range.
    place();
    camera(CAM_X, CAM_Y);
    cpu->si = kt_host_record(SLOT);
    cpu->cx = CAM_X;
    cpu->dx = 0x3377;
    EXPECT_TRUE(kt_far_call(*cpu, host.overlay, enemy4_3ae8));
    ASSERT_EQ(kt_host_calls_of(23).size(), 1u);
    EXPECT_EQ(kt_host_calls_of(23)[0].regs.w[3], 0x3377);
    EXPECT_EQ(f16(ENEMY_OBJ_Y), CAM_Y + 45 + 12);
    EXPECT_EQ(f16(ENEMY_OBJ_X), OX);
    EXPECT_EQ(f8(MODE), 5);
    EXPECT_EQ(f8(DIR), 192);
}

// Reflections at the view's edges (the object's place minus the saved
// camera): vertical for a height of at most 16 or from 192, sideways from
// 80 (also left of the camera); effect 0Dh each time.
TEST_F(KtEnemy4Screen, BouncerReflectsAtTheEdges) {
    struct Case {
        int dx, dy;
        uint8_t dir, after;
        int effects;
    } cases[] = {
        {40, 16, 0x30, 0x50, 1}, {40, 17, 0x30, 0x30, 0}, {40, 191, 0x30, 0x30, 0}, {40, 192, 0x30, 0x50, 1},
        {79, 100, 0x30, 0x30, 0}, {80, 100, 0x30, 0xD0, 1}, {-1, 100, 0xD0, 0x30, 1}, {90, 5, 0x30, 0xB0, 2},
        {40, -3, 0x00, 0x80, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.dx) + "," + std::to_string(k.dy));
        fresh();
        host.enemy[12] = [](CpuState*) {};  // keeps CX
        put({{X, CAM_X + k.dx}, {Y, CAM_Y + k.dy}, {DIR, k.dir}, {FRAME, 2}});
        V polls = call_polled(enemy4_3c88);
        expect({{DIR, k.after}, {ENEMY_OBJ_COLOUR, 0x0F}}, V(k.effects, 12), 0x3CED, polls);
        for (const KtHostCall& e : kt_host_calls_of(12)) {
            EXPECT_EQ(e.regs.w[1], 0x0D);       // BX
            EXPECT_EQ(e.regs.w[3] >> 8, 0);     // DH
        }
    }
    // The side test reads CX after the first effect's service: a service 12
    // that changed CX would decide it.
    fresh();
    host.enemy[12] = [](CpuState* c) { c->cx = 0; };
    put({{X, CAM_X + 90}, {Y, CAM_Y + 5}, {DIR, 0x30}});
    call_polled(enemy4_3c88);
    EXPECT_EQ(f8(DIR), 0x50);
    EXPECT_EQ(kt_host_numbers(), V{12});
}

// The curving shot over its life from frame 1: its step, the turn per
// frame, the facing animation, freed on frame 31.
TEST_F(KtEnemy4Screen, CurveShotTurnsAndEnds) {
    struct Aim {
        uint8_t aim;
        int step;
    } aims[] = {{64, -2}, {128, -2}, {100, -2}, {192, 2}, {0x3F, 2}, {0x81, 2}, {0xC1, -2}, {0, 2}};
    for (const Aim& a : aims) {
        SCOPED_TRACE(a.aim);
        fresh(OX + 50, OY - 60);
        host.enemy[28] = kt_host_answer_dl(a.aim);
        int dir = a.aim;
        for (int f = 1; f <= 31; f++) {
            SCOPED_TRACE(f);
            if (f <= 12 || (f >= 21 && f <= 25)) dir += a.step;
            if (f >= 13 && f <= 20) dir += 8 * a.step;
            set8(USE, 1);
            run_frame(enemy4_3d7c);
            ASSERT_EQ(f8(DIR), (uint8_t)dir);
            ASSERT_EQ(f8(SET), (uint8_t)(((uint8_t)dir + 16) & 0xFF) >> 5);
            ASSERT_EQ(f8(USE), f == 31 ? 0 : 1);
            ASSERT_EQ(f8(SCR), (uint8_t)a.step);
        }
        EXPECT_EQ((uint8_t)(dir - a.aim), (uint8_t)(162 * a.step / 2));
        // Aimed once, from 20 above.
        std::vector<KtHostCall> aim = kt_host_calls_of(28);
        ASSERT_EQ(aim.size(), 1u);
        EXPECT_EQ(aim[0].regs.w[2], OX);
        EXPECT_EQ(aim[0].regs.w[3], OY - 20);
    }
    // Frame 31 frees the record and still moves it.
    fresh();
    put({{FRAME, 31}, {SCR, 2}, {DIR, 64}});
    V polls = call_polled(enemy4_3d7c);
    expect({{USE, 0}, {DIR, 64}}, V{}, 0x3E06, polls);
    EXPECT_NE(moved_x(), 0);
    // 3DE8h: the animation from the direction and the step only.
    fresh();
    put({{FRAME, 5}, {DIR, 0x6F}, {SCR, 2}, {ENEMY_OBJ_ANIM_STEP, 4}, {ENEMY_OBJ_ANIM_BRANCH, 5}, {ENEMY_OBJ_ANIM_COUNT, 6}});
    kt_host_object_call(cpu, SLOT, enemy4_3de8);
    EXPECT_EQ(f8(DIR), 0x6F);
    EXPECT_EQ(f8(SET), 0x7F >> 5);
    EXPECT_EQ(f8(ENEMY_OBJ_ANIM_STEP), 0);
    EXPECT_EQ(f8(ENEMY_OBJ_ANIM_BRANCH), 0);
    EXPECT_EQ(f8(ENEMY_OBJ_ANIM_COUNT), 0);
}

}  // namespace

}  // namespace enemy4_screen_test
