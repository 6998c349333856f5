// Behaviour entries that move and react, against models written from their
// descriptions: a table per entry of host answers and record fields before
// and after, over the frames that matter; every entry's end at the polling
// point of its jump back to the lone RETF.
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_behave_test {

namespace {

using V = std::vector<uint16_t>;
enum { AX, BX, CX, DX };
enum { SLOT = 6 };
enum : uint16_t { OX = 200, OY = 100 };

class KtEnemyBehave : public KtEnemy1Test {
  protected:
    void SetUp() override {
        KtEnemyTest::SetUp();
        obj = SLOT;
        // Direction 64 a quarter pixel right per speed unit, 192 the same left.
        kt_enemy_direction(im, 64, 0x4000, 0);
        kt_enemy_direction(im, 192, (int16_t)0xC000, 0);
        place();
        fresh();
    }
    // An object in use at (200, 100), standing still, gravity off.
    void fresh() {
        kt_host_clear_records(cpu);
        set8(ENEMY_OBJ_IN_USE, 1);
        set16(ENEMY_OBJ_X, OX);
        set16(ENEMY_OBJ_Y, OY);
        set16(ENEMY_OBJ_X_FRACTION, 0x8000);
        set16(ENEMY_OBJ_Y_FRACTION, 0x8000);
        host.calls.clear();
        for (auto& s : host.enemy) s = nullptr;
    }
    void player(uint16_t x, uint16_t y) {
        host.enemy[0] = [x, y](CpuState* c) { c->cx = x, c->dx = y; };
    }
    // The far call with the polling point of its end counted.
    unsigned far_polled(TranslatedFn fn, uint16_t key) {
        KtPollRecorder rec;
        far(fn);
        return kt_poll_count(key);
    }
};

TEST_F(KtEnemyBehave, WalkAndReact) {
    struct Case {
        uint8_t direction;
        uint16_t px, py;
        int answer;  // DL of service 37 / AX of service 20
        uint8_t latch;
        V services;
        bool trigger;
        uint8_t direction_after;
    } cases[] = {
        {64, 230, 100, 1, 0, V{0, 20, 12}, true, 64},     // 30 pixels: on
        {64, 231, 100, 1, 0, V{0}, false, 64},            // 31: off
        {64, 230, 100, 0, 0, V{0, 20}, false, 64},        // service 20 says no
        {64, 230, 100, 0x100, 0, V{0, 20, 12}, true, 64},  // tested as a word
        {64, 230, 165, 1, 0, V{0}, false, 64},            // not level within 64
        {192, 170, 100, 1, 0, V{0, 37, 12}, true, 192},
        {192, 170, 100, 0x100, 0, V{0, 37}, false, 192},  // tested as a byte
        {128, 230, 100, 0, 0, V{0, 12}, true, 128},       // no service asked
        {37, 900, 900, 0, 0, V{12}, true, 0},             // 0-63 become 0: at once
        {100, 230, 100, 1, 0, V{0, 20, 12}, true, 64},    // rounded down to 64
        {64, 230, 100, 1, 1, V{0, 20}, false, 64},        // once per life
        {0, 900, 900, 0, 1, V{}, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << (int)k.direction << " player " << k.px << "," << k.py);
        fresh();
        set8(ENEMY_OBJ_DIRECTION, k.direction);
        set8(ENEMY_OBJ_SCRATCH, k.latch);
        set8(ENEMY_OBJ_MODE, 3);
        set16(ENEMY_OBJ_FRAME, 9);
        player(k.px, k.py);
        int a = k.answer;
        host.enemy[20] = [a](CpuState* c) { c->ax = (uint16_t)a; };
        host.enemy[37] = [a](CpuState* c) { c->dx = (uint16_t)a; };
        EXPECT_EQ(far_polled(enemylib_behave_walk_react, 0x11C0), 1u);
        EXPECT_EQ(kt_host_numbers(), k.services);
        EXPECT_EQ(f8(ENEMY_OBJ_DIRECTION), k.direction_after);
        EXPECT_EQ(f8(ENEMY_OBJ_SCRATCH), k.trigger ? 1 : k.latch);
        EXPECT_EQ(f8(ENEMY_OBJ_FLAGS), k.trigger ? 1 : 0);
        EXPECT_EQ(f8(ENEMY_OBJ_GRAVITY), k.trigger ? 1 : 0);
        EXPECT_EQ(f8(ENEMY_OBJ_MODE), k.trigger ? 0 : 3);
        EXPECT_EQ(f8(ENEMY_OBJ_ANIM_SET), k.trigger ? 1 : 0);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), k.trigger ? 0 : 9);
        if (k.trigger) {
            EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[BX], 0x29);
        }
    }
    // 1172h: the jump on the distance test's flags as found.
    for (bool above : {true, false}) {
        fresh();
        set8(ENEMY_OBJ_DIRECTION, 128);
        rt_push16(cpu, 0x1234);
        push_return();
        cpu->si = kt_host_record(SLOT);
        cpu->flags = above ? 0x0202 : (0x0202 | RT_ZF);
        ASSERT_TRUE(run_as_found(enemylib_1172));
        EXPECT_EQ(cpu->ret_cs, 0x1234);
        EXPECT_EQ(cpu->sp, host.stack_top);
        EXPECT_EQ(kt_host_numbers(), above ? V{} : V{12});
        EXPECT_EQ(f8(ENEMY_OBJ_SCRATCH), above ? 0 : 1);
    }
}

TEST_F(KtEnemyBehave, FallMoveAndTimedFall) {
    // Fall move: service 54 DL = 1 skips the movement.
    for (uint8_t skip : {0, 1}) {
        fresh();
        set8(ENEMY_OBJ_CLASS, 1);
        set8(ENEMY_OBJ_GRAVITY, 1);
        set8(ENEMY_OBJ_FALL_SPEED, 5);
        set8(ENEMY_OBJ_DIRECTION, 64);
        set8(ENEMY_OBJ_SPEED_X, 4);
        host.enemy[54] = kt_host_answer_dl(skip);
        EXPECT_EQ(far_polled(enemylib_behave_fall_move, 0x10AB), 1u);
        EXPECT_EQ(kt_host_numbers(), V{54});
        EXPECT_EQ(f8(ENEMY_OBJ_FALL_SPEED), skip ? 5 : 6);
        EXPECT_EQ(f16(ENEMY_OBJ_DY), skip ? 0 : 6);
        EXPECT_EQ(f16(ENEMY_OBJ_X_FRACTION), skip ? 0x8000 : 0x8000 + 0x1000 * 4);
        EXPECT_EQ(f8(ENEMY_OBJ_CONTACT), skip ? 0 : 1) << "marked while descending";
    }

    // Timed fall: frames 79, 80, 120 and skipped frames (the frame tests
    // still run on them).
    struct Case {
        uint16_t frame;
        uint8_t skip;
        uint8_t cls_after, in_use_after, speed_after;
    } cases[] = {
        {79, 0, 0x01, 1, 6}, {80, 0, 0x81, 1, 6}, {81, 0, 0x81, 1, 6}, {120, 0, 0x81, 0, 6},
        {79, 1, 0x01, 1, 5}, {80, 1, 0x81, 1, 5}, {120, 1, 0x81, 0, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "frame " << k.frame << " skip " << (int)k.skip);
        fresh();
        set8(ENEMY_OBJ_CLASS, 1);
        set8(ENEMY_OBJ_GRAVITY, 1);
        set8(ENEMY_OBJ_FALL_SPEED, 5);
        set16(ENEMY_OBJ_FRAME, k.frame);
        host.enemy[54] = kt_host_answer_dl(k.skip);
        EXPECT_EQ(far_polled(enemylib_behave_fall_timed, 0x1227), 1u);
        EXPECT_EQ(f8(ENEMY_OBJ_CLASS), k.cls_after);
        EXPECT_EQ(f8(ENEMY_OBJ_IN_USE), k.in_use_after);
        EXPECT_EQ(f8(ENEMY_OBJ_FALL_SPEED), k.speed_after);
        EXPECT_EQ(f8(ENEMY_OBJ_CONTACT), 1) << "marked on every frame";
    }
    // Two frames from 80 on: the bit flips back.
    fresh();
    set8(ENEMY_OBJ_CLASS, 1);
    set16(ENEMY_OBJ_FRAME, 90);
    host.enemy[54] = kt_host_answer_dl(0);
    far(enemylib_behave_fall_timed);
    far(enemylib_behave_fall_timed);
    EXPECT_EQ(f8(ENEMY_OBJ_CLASS), 0x01);

    // 1200h: the service call with AX as found; 1203h: DL as found.
    for (TranslatedFn fn : {enemylib_1200, enemylib_1203}) {
        fresh();
        set8(ENEMY_OBJ_GRAVITY, 1);
        set8(ENEMY_OBJ_FALL_SPEED, 5);
        rt_push16(cpu, 0x1234);
        push_return();
        cpu->si = kt_host_record(SLOT);
        cpu->ax = 7;
        cpu->dx = 1;
        ASSERT_TRUE(run_as_found(fn));
        EXPECT_EQ(cpu->ret_cs, 0x1234);
        EXPECT_EQ(kt_host_numbers(), fn == enemylib_1200 ? V{7} : V{});
        EXPECT_EQ(f8(ENEMY_OBJ_FALL_SPEED), 5) << "DL = 1: skipped";
    }
}

TEST_F(KtEnemyBehave, FallNudge) {
    // Landing: the speed before the stop decides the effect.
    struct Landing {
        uint8_t speed, on_ground;
        V services;
    } landings[] = {
        {3, 1, V{0}}, {4, 1, V{33, 12, 0}}, {128, 1, V{33, 12, 0}}, {129, 1, V{0}}, {4, 0, V{0}},
    };
    for (const Landing& k : landings) {
        SCOPED_TRACE(::testing::Message() << "speed " << (int)k.speed << " ground " << (int)k.on_ground);
        fresh();
        set8(ENEMY_OBJ_GRAVITY, 1);
        set8(ENEMY_OBJ_ON_GROUND, k.on_ground);
        set8(ENEMY_OBJ_FALL_SPEED, k.speed);
        set8(ENEMY_OBJ_STRENGTH, 9);
        player(0, 0);
        host.enemy[33] = kt_host_answer_dl(0x44);
        far(enemylib_behave_fall_nudge);
        EXPECT_EQ(kt_host_numbers(), k.services);
        if (k.services.size() > 1) {
            EXPECT_EQ(rt_lo(kt_host_calls_of(33)[0].regs.w[DX]), 9);
            EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[BX], 0x12);
            EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[DX], 0x0044) << "DL as service 33 left it";
        }
    }
    // Level from strength: mode and animation set both equal to it.
    struct Level {
        uint8_t strength, level;
    } levels[] = {{255, 0}, {8, 0}, {7, 1}, {5, 1}, {4, 2}, {2, 2}, {1, 3}, {0, 3}};
    for (const Level& k : levels) {
        fresh();
        set8(ENEMY_OBJ_STRENGTH, k.strength);
        set16(ENEMY_OBJ_FRAME, 5);
        player(0, 0);
        far(enemylib_behave_fall_nudge);
        EXPECT_EQ(f8(ENEMY_OBJ_MODE), k.level) << (int)k.strength;
        EXPECT_EQ(f8(ENEMY_OBJ_ANIM_SET), k.level) << (int)k.strength;
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
    }
    // The push zone: x ± 7, y − 31 to y + 47, and service 49's consent; the
    // side from the CX that service 49 returns, not from the player's x.
    struct Push {
        uint16_t px, py;
        uint8_t consent;  // DL of service 49
        uint16_t cx49;    // CX of service 49
        V services;
        uint16_t dx;
    } pushes[] = {
        {OX + 7, OY + 47, 0, OX + 7, V{0, 49}, 0xFFFF}, {OX - 7, OY - 31, 0, OX - 7, V{0, 49}, 1},
        {OX + 8, OY + 47, 0, OX + 8, V{0}, 0},          {OX + 7, OY + 48, 0, OX + 7, V{0}, 0},
        {OX - 8, OY, 0, OX - 8, V{0}, 0},               {OX, OY - 32, 0, OX, V{0}, 0},
        {OX, OY, 0, OX, V{0, 49}, 1},                   {OX + 1, OY, 1, OX + 1, V{0, 49}, 0},
        {OX + 5, OY, 0, OX - 1, V{0, 49}, 1},           {OX - 5, OY, 0, OX + 1, V{0, 49}, 0xFFFF},
    };
    for (const Push& k : pushes) {
        SCOPED_TRACE(::testing::Message() << "player " << k.px << "," << k.py << " service 49 CX " << k.cx49);
        fresh();
        set8(ENEMY_OBJ_STRENGTH, 9);
        player(k.px, k.py);
        uint8_t consent = k.consent;
        uint16_t cx49 = k.cx49;
        host.enemy[49] = [consent, cx49](CpuState* c) { c->cx = cx49, rt_set_lo(&c->dx, consent); };
        far(enemylib_behave_fall_nudge);
        EXPECT_EQ(kt_host_numbers(), k.services);
        EXPECT_EQ(f16(ENEMY_OBJ_DX), k.dx);
    }
    EXPECT_EQ(far_polled(enemylib_behave_fall_nudge, 0x1148), 1u);
}

TEST_F(KtEnemyBehave, HoldBobAndFlags) {
    for (uint8_t flags : {0x80, 0x7F}) {
        fresh();
        set8(ENEMY_OBJ_STRENGTH, 3);
        set8(ENEMY_OBJ_STATE, 9);
        set8(ENEMY_OBJ_BEHAVIOUR_24, 9);
        set8(ENEMY_OBJ_FLAGS, flags);
        EXPECT_EQ(far_polled(enemylib_behave_hold_strength, 0x125C), 1u);
        EXPECT_EQ(f8(ENEMY_OBJ_STRENGTH), 200);
        EXPECT_EQ(f8(ENEMY_OBJ_STATE), 0);
        EXPECT_EQ(f8(ENEMY_OBJ_BEHAVIOUR_24), 9);
        ASSERT_EQ(kt_host_numbers(), flags & 0x80 ? V{25} : V{});
        if (flags & 0x80) {
            EXPECT_EQ(host.calls[0].regs.w[CX], OX);
            EXPECT_EQ(host.calls[0].regs.w[DX], OY);
        }
    }

    struct Bob {
        TranslatedFn fn;
        uint8_t step;
        uint16_t dy;
        uint16_t back;  // the polling point of the jump back into 125Fh, or 0
    } bobs[] = {
        {enemylib_behave_bob, 0, 4, 0},     {enemylib_behave_bob, 7, 4, 0},   {enemylib_behave_bob, 8, 0xFFFE, 0},
        {enemylib_behave_bob, 9, 0, 0},     {enemylib_127f, 11, 4, 0x1284},   {enemylib_127f, 12, 0xFFFE, 0x1284},
        {enemylib_127f, 13, 0, 0x1284},     {enemylib_1286, 15, 4, 0x128B},   {enemylib_1286, 16, 0xFFFE, 0x128B},
        {enemylib_1286, 255, 0, 0x128B},
    };
    for (const Bob& k : bobs) {
        SCOPED_TRACE(::testing::Message() << "step " << (int)k.step);
        fresh();
        set8(ENEMY_OBJ_ANIM_STEP, k.step);
        set16(ENEMY_OBJ_DY, 0x0303);  // overwritten, not added to
        KtPollRecorder rec;
        far(k.fn);
        EXPECT_EQ(f16(ENEMY_OBJ_DY), k.dy);
        EXPECT_EQ(kt_poll_count(0x127C), 1u);
        if (k.back) {
            EXPECT_EQ(kt_poll_count(k.back), 1u);
        }
    }

    struct Flags {
        uint8_t step, latch, on;
    } flag_cases[] = {{10, 0, 0}, {11, 0, 1}, {200, 0, 1}, {11, 1, 0}, {11, 2, 1}};
    for (const Flags& k : flag_cases) {
        fresh();
        set8(ENEMY_OBJ_ANIM_STEP, k.step);
        set8(ENEMY_OBJ_SCRATCH, k.latch);
        set8(ENEMY_OBJ_CONTACT, 1);
        set8(ENEMY_OBJ_ALWAYS_RUN, 1);
        EXPECT_EQ(far_polled(enemylib_behave_flag_by_pattern, 0x1478), 1u);
        EXPECT_EQ(f8(ENEMY_OBJ_CONTACT), k.on) << (int)k.step << " " << (int)k.latch;
        EXPECT_EQ(f8(ENEMY_OBJ_ALWAYS_RUN), k.on);
        EXPECT_EQ(f8(ENEMY_OBJ_SCRATCH), 0);
    }
    // The call after a latched one sets them again.
    far(enemylib_behave_flag_by_pattern);
    EXPECT_EQ(f8(ENEMY_OBJ_CONTACT), 1);
}

TEST_F(KtEnemyBehave, WallWalk) {
    struct Case {
        uint8_t direction, latch, blocked, on_ground;
        int wall;  // DL of service 18, or -1 when not asked
        uint8_t direction_after;
        uint16_t fraction_after;  // +44 after the steps (each 1000h x speed 2)
    } cases[] = {
        {64, 0, 0, 0, 0x10, 64, 0xA000},   // bit 4: keeps going
        {64, 0, 0, 0, 0xEF, 192, 0x8000},  // turns on the spot
        {64, 0, 0, 1, -1, 192, 0x6000},    // on the ground: reverses once
        {64, 0, 1, 0, -1, 192, 0x6000},    // blocked
        {0, 1, 0, 0, -1, 0, 0x8000},       // resting: no step
        {128, 1, 0, 1, -1, 128, 0x8000},
        {64, 1, 0, 0, 0x10, 64, 0xA000},   // the latch only counts at 0 or 128
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << (int)k.direction << " latch " << (int)k.latch
                                          << " ground " << (int)k.on_ground);
        fresh();
        set8(ENEMY_OBJ_DIRECTION, k.direction);
        set8(ENEMY_OBJ_SCRATCH, k.latch);
        set8(ENEMY_OBJ_BLOCKED, k.blocked);
        set8(ENEMY_OBJ_ON_GROUND, k.on_ground);
        set8(ENEMY_OBJ_SPEED_X, 2);
        set16(ENEMY_OBJ_HALF_HEIGHT, 12);
        set16(ENEMY_OBJ_DY, 5);
        set16(ENEMY_OBJ_HALF_WIDTH, 8);
        player(0, 0);
        int wall = k.wall;
        host.enemy[18] = [wall](CpuState* c) { rt_set_lo(&c->dx, (uint8_t)wall); };
        EXPECT_EQ(far_polled(enemylib_behave_wall_walk, 0x1684), 1u);
        EXPECT_EQ(kt_host_numbers(), (k.wall >= 0 ? V{18, 0} : V{0})) << "then the carrying";
        EXPECT_EQ(f8(ENEMY_OBJ_DIRECTION), k.direction_after);
        EXPECT_EQ(f16(ENEMY_OBJ_X_FRACTION), k.fraction_after);
        EXPECT_EQ(f8(ENEMY_OBJ_SCRATCH), 0);
        if (k.wall >= 0) {
            EXPECT_EQ(host.calls[0].regs.w[CX], OX) << "x after the step (a fraction only)";
            EXPECT_EQ(host.calls[0].regs.w[DX], OY + 5 - 12) << "the top of the box after the step";
        }
    }
}

}  // namespace

}  // namespace enemy1_behave_test
