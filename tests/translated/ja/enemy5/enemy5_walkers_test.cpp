// The walkers and jumpers against their descriptions on the fake main
// program: per case the record before, the player's place and the host's
// answers, and the record, the services asked and the movement after, each
// call ending at the one polling point of its final JMP; the pause and the
// hopper frame by frame; and every routine against its listing in the
// differential runner.
#include "tests/translated/ja/enemy5/enemy5_rig.h"

namespace enemy5_walkers_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    STR = ENEMY_OBJ_STRENGTH, G = ENEMY_OBJ_GRAVITY, BLK = ENEMY_OBJ_BLOCKED, GND = ENEMY_OBJ_ON_GROUND,
    DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, FALL = ENEMY_OBJ_FALL_SPEED,
    TYPE = ENEMY_OBJ_TYPE, SPX = ENEMY_OBJ_SPEED_X, LAST = ENEMY_OBJ_SCRATCH,
};
const int FRAME = W(ENEMY_OBJ_FRAME), DY = W(ENEMY_OBJ_DY), Y = W(ENEMY_OBJ_Y);

struct Case {
    const char* what;
    TranslatedFn fn;
    uint16_t end_jump;
    KtFields before;
    uint16_t px;     // the player's x (level with the object)
    uint8_t below;   // service 6's answer AL (0: nothing there)
    uint8_t chance;  // service 23's answer DL
    KtFields after;
    V services;
    int32_t moved;
};

class KtEnemy5Walkers : public KtEnemy5Stage {
  protected:
    void run(const Case* cases, size_t n) {
        for (size_t i = 0; i < n; i++) {
            const Case& k = cases[i];
            SCOPED_TRACE(k.what);
            fresh(k.px, OY);
            uint8_t below = k.below, chance = k.chance;
            host.enemy[6] = [below](CpuState* c) { rt_set_lo(&c->ax, below); };
            host.enemy[23] = [chance](CpuState* c) { rt_set_lo(&c->dx, chance); };
            run_case(k.before, k.fn, k.after, k.services, k.end_jump);
            EXPECT_EQ(moved_x(), k.moved);
        }
    }
};

const int32_t R8 = KtEnemyStage::step_x(8, 64), L8 = KtEnemyStage::step_x(8, 192), R1 = KtEnemyStage::step_x(1, 64),
              R4 = KtEnemyStage::step_x(4, 64), L4 = KtEnemyStage::step_x(4, 192);
const uint16_t LEFT = 100, RIGHT = 300, LEVEL = KtEnemyStage::OX;

TEST_F(KtEnemy5Walkers, WalkerBecomesType17WhenBlocked) {
    const Case cases[] = {
        {"free", enemy5_3980, 0x398F, {{BLK, 0}, {FRAME, 9}}, 0, 0, 0, {{TYPE, 0}, {DIR, 64}, {FRAME, 9}}, V{}, R8},
        {"blocked, left", enemy5_3980, 0x398F, {{BLK, 0}, {DIR, 192}}, 0, 0, 0, {{TYPE, 0}}, V{}, L8},
        // Re-initialised in place (direction 0, the fraction 8000h): the
        // step of that frame still runs and moves nothing.
        {"blocked", enemy5_3980, 0x398F, {{BLK, 1}, {FRAME, 9}}, 0, 0, 0,
         {{TYPE, 0x11}, {DIR, 0}, {FRAME, 0}, {BLK, 0}, {W(ENEMY_OBJ_X), OX}, {ENEMY_OBJ_CARRIED, 0xFF}}, V{}, 0x8000},
        {"flag 2 is no block", enemy5_3980, 0x398F, {{BLK, 2}}, 0, 0, 0, {{TYPE, 0}}, V{}, R8},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(KtEnemy5Walkers, WalkerFacesProbesAndPausesWhenHit) {
    const Case cases[] = {
        {"strength 100, frame 5", enemy5_3ad8, 0x3AFB, {{GND, 1}, {FRAME, 5}, {STR, 100}, {MODE, 0}}, LEFT, 1, 0,
         {{FRAME, 5}, {STR, 100}, {MODE, 0}, {DIR, 64}}, V{6}, R8},
        // The facing only on frame 1.
        {"frame 1, player left", enemy5_3ad8, 0x3AFB, {{GND, 1}, {FRAME, 1}, {STR, 100}}, LEFT, 1, 0, {{DIR, 192}},
         V{0, 6}, L8},
        {"frame 2, player left", enemy5_3ad8, 0x3AFB, {{GND, 1}, {FRAME, 2}, {STR, 100}}, LEFT, 1, 0, {{DIR, 64}},
         V{6}, R8},
        // A hit: mode 1/1, the strength back to 100 after the switch, still stepping.
        {"strength 99", enemy5_3ad8, 0x3AFB, {{GND, 1}, {FRAME, 5}, {STR, 99}, {MODE, 0}, {SET, 4}}, LEFT, 1, 0,
         {{FRAME, 0}, {STR, 100}, {MODE, 1}, {SET, 1}}, V{6}, R8},
        // An edge ahead: the probe turns it and steps once, then the step.
        {"edge", enemy5_3ad8, 0x3AFB, {{GND, 1}, {FRAME, 5}, {STR, 100}}, LEFT, 0, 0, {{DIR, 192}}, V{6}, 2 * L8},
        // The pause: a hit restarts the count at 1, frame 60 ends it.
        {"pause, hit", enemy5_3afe, 0x3B23, {{FRAME, 40}, {STR, 3}, {MODE, 1}}, 0, 0, 0,
         {{FRAME, 1}, {STR, 100}, {MODE, 1}}, V{}, 0},
        {"pause, frame 59", enemy5_3afe, 0x3B23, {{FRAME, 59}, {STR, 100}, {MODE, 1}}, 0, 0, 0,
         {{FRAME, 59}, {MODE, 1}}, V{}, 0},
        {"pause, frame 60", enemy5_3afe, 0x3B23, {{FRAME, 60}, {STR, 100}, {MODE, 1}, {SET, 1}}, 0, 0, 0,
         {{FRAME, 0}, {MODE, 0}, {SET, 0}, {STR, 100}}, V{}, 0},
        {"pause, hit at 60", enemy5_3afe, 0x3B23, {{FRAME, 60}, {STR, 0}, {MODE, 1}}, 0, 0, 0,
         {{FRAME, 1}, {STR, 100}, {MODE, 1}}, V{}, 0},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

// The pause as the main program runs it: mode 0 on the 59th frame after
// the last hit; a further hit restarts it.
TEST_F(KtEnemy5Walkers, PauseEndsOnTheSixtiethFrame) {
    fresh(0, 0);
    set8(STR, 100);
    set8(MODE, 1);
    int last_hit = -1, switched = -1;
    for (int i = 0; i < 200 && switched < 0; i++) {
        if (i == 0 || i == 30) {
            set8(STR, 10);
            last_hit = i;
        }
        kt_host_object_routine(cpu, SLOT, enemy5_3afe);
        if (f8(MODE) == 0) switched = i;
    }
    EXPECT_EQ(last_hit, 30);
    EXPECT_EQ(switched - last_hit, 59);
}

TEST_F(KtEnemy5Walkers, HopperJumpsEveryThirtyTwoFrames) {
    const Case cases[] = {
        // Frames 32 and 64 and a counter wrapped to 0: the jump (y two up).
        {"frame 32", enemy5_3b7e, 0x3BB7, {{FRAME, 32}, {GND, 1}, {LAST, 1}, {SPX, 8}}, 0, 1, 0,
         {{FALL, 0xF8}, {Y, KtEnemyStage::OY - 2}, {LAST, 1}, {SPX, 1}}, V{}, R1},
        {"frame 64", enemy5_3b7e, 0x3BB7, {{FRAME, 64}, {GND, 0}, {LAST, 1}}, 0, 1, 0,
         {{FALL, 0xF8}, {Y, KtEnemyStage::OY - 2}, {LAST, 0}, {SPX, 8}}, V{}, R8},
        {"frame 0", enemy5_3b7e, 0x3BB7, {{FRAME, 0}, {GND, 0}}, 0, 1, 0, {{FALL, 0xF8}, {Y, KtEnemyStage::OY - 2}},
         V{}, R8},
        // The probe only on the second landed frame in a row.
        {"landed twice", enemy5_3b7e, 0x3BB7, {{FRAME, 33}, {GND, 1}, {LAST, 1}}, 0, 1, 0,
         {{FALL, 0}, {Y, KtEnemyStage::OY}, {LAST, 1}, {SPX, 1}}, V{6}, R1},
        {"landed twice, edge", enemy5_3b7e, 0x3BB7, {{FRAME, 33}, {GND, 1}, {LAST, 1}, {SPX, 8}}, 0, 0, 0,
         {{DIR, 192}, {LAST, 1}, {SPX, 1}}, V{6}, L8 + step_x(1, 192)},
        {"first landed frame", enemy5_3b7e, 0x3BB7, {{FRAME, 33}, {GND, 1}, {LAST, 0}}, 0, 1, 0,
         {{LAST, 1}, {SPX, 1}}, V{}, R1},
        {"in the air", enemy5_3b7e, 0x3BB7, {{FRAME, 33}, {GND, 0}, {LAST, 1}}, 0, 1, 0, {{LAST, 0}, {SPX, 8}}, V{},
         R8},
        {"landed on a jump frame", enemy5_3b7e, 0x3BB7, {{FRAME, 96}, {GND, 1}, {LAST, 1}}, 0, 1, 0,
         {{FALL, 0xF8}, {LAST, 1}, {SPX, 1}}, V{}, R1},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(KtEnemy5Walkers, JumperLeapsOrDashesFromTheGround) {
    const Case cases[] = {
        // Nothing below: no leap, no facing; it steps.
        {"in the air", enemy5_3df6, 0x3E42, {{FRAME, 4}, {MODE, 2}}, LEFT, 0, 0, {{DIR, 64}, {FALL, 0}, {MODE, 2}},
         V{6}, R8},
        // Something below: faces the player, leaps (F2h), speed kept.
        {"leap", enemy5_3df6, 0x3E42, {{FRAME, 4}, {MODE, 2}}, LEFT, 7, 1, {{DIR, 192}, {FALL, 0xF2}, {MODE, 2}},
         V{6, 0, 23}, L8},
        {"leap, chance 3", enemy5_3df6, 0x3E42, {{FRAME, 4}, {MODE, 2}}, RIGHT, 1, 3, {{DIR, 64}, {FALL, 0xF2}},
         V{6, 0, 23}, R8},
        // Service 23 answering 0: mode 3/3, no leap, speed 4.
        {"dash", enemy5_3df6, 0x3E42, {{FRAME, 4}, {MODE, 2}, {SET, 1}}, LEFT, 1, 0,
         {{DIR, 192}, {FALL, 0}, {MODE, 3}, {SET, 3}, {FRAME, 0}, {SPX, 4}}, V{6, 0, 23}, L4},
        {"dash, player level", enemy5_3df6, 0x3E42, {{FRAME, 4}}, LEVEL, 1, 0, {{DIR, 64}, {MODE, 3}, {SPX, 4}},
         V{6, 0, 23}, R4},
        // Blocked: it reverses before anything else.
        {"blocked", enemy5_3df6, 0x3E42, {{BLK, 1}}, LEFT, 0, 0, {{DIR, 192}}, V{6}, L8},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

// The jumper's probe point is its place after this frame's fall, one below:
// (x, y + dy + 1).
TEST_F(KtEnemy5Walkers, JumperProbesBelowItsPlaceAfterTheFall) {
    fresh(LEFT, OY);
    set8(G, 1);
    set8(FALL, 5);
    set16(ENEMY_OBJ_DY, 0);
    uint16_t cx = 0, dx = 0;
    host.enemy[6] = [&](CpuState* c) { cx = c->cx, dx = c->dx, rt_set_lo(&c->ax, 0); };
    call_polled(enemy5_3df6);
    EXPECT_EQ(cx, OX);
    EXPECT_EQ(dx, (uint16_t)(OY + f16(ENEMY_OBJ_DY) + 1));
    EXPECT_EQ(f16(ENEMY_OBJ_DY), 6);
}

// Two blocked frames in a row restore the direction.
TEST_F(KtEnemy5Walkers, JumperReversesOnEveryBlockedFrame) {
    fresh(LEFT, OY);
    host.enemy[6] = [](CpuState* c) { rt_set_lo(&c->ax, 0); };
    set8(BLK, 1);
    kt_host_object_routine(cpu, SLOT, enemy5_3df6);
    EXPECT_EQ(f8(DIR), 192);
    set8(BLK, 1);
    kt_host_object_routine(cpu, SLOT, enemy5_3df6);
    EXPECT_EQ(f8(DIR), 64);
}

using KtEnemy5WalkersDiff = KtEnemy5Diff;

std::function<void(CpuState*)> walker(uint16_t frame, KtFields fields, std::function<void(CpuState*)> more = nullptr) {
    KtFields all = {{STR, 100}, {W(ENEMY_OBJ_HALF_WIDTH), 0x1206}, {W(ENEMY_OBJ_HALF_HEIGHT), 0x0309}, {G, 1}, {FALL, 5}};
    all.insert(all.end(), fields.begin(), fields.end());
    return kt_enemy5_object(64, frame, all, more);
}

std::function<void(CpuState*)> answers(uint16_t px, uint16_t py, uint8_t six, uint8_t chance = 0) {
    return [=](CpuState* c) {
        kt_host_set_player(c, px, py);
        answer(c, 6, six);
        answer(c, 23, chance);
    };
}

TEST_F(KtEnemy5WalkersDiff, AgainstTheListing) {
    // The object at (300, 150) facing right (moving()).
    std::vector<KtDiffCase> flag6;
    for (uint8_t b : {0, 1, 2})
        flag6.push_back({"blocked " + std::to_string(b), regs(walker(7, {{BLK, b}}))});
    stage(0x3980, enemy5_3980, flag6);

    std::vector<KtDiffCase> probe;
    for (uint8_t s : {100, 99})
        for (uint16_t f : {1, 5})
            for (uint8_t g : {0, 1})
                probe.push_back({"strength " + std::to_string(s) + " frame " + std::to_string(f) + " ground " +
                                     std::to_string(g),
                                 regs(walker(f, {{GND, 1}, {STR, s}}, answers(200, 150, g)))});
    stage(0x3AD8, enemy5_3ad8, probe);

    std::vector<KtDiffCase> pause;
    for (uint8_t s : {100, 0})
        for (uint16_t f : {30, 59, 60, 61})
            pause.push_back({"strength " + std::to_string(s) + " frame " + std::to_string(f), regs(walker(f, {{STR, s}}))});
    stage(0x3AFE, enemy5_3afe, pause);

    std::vector<KtDiffCase> hop;
    for (uint16_t f : {0, 32, 33, 64})
        for (uint8_t g : {0, 1})
            for (uint8_t last : {0, 1})
                for (uint8_t six : {0, 1})
                    hop.push_back({"frame " + std::to_string(f) + " ground " + std::to_string(g) + " last " +
                                       std::to_string(last) + " below " + std::to_string(six),
                                   regs(walker(f, {{GND, g}, {LAST, last}}, answers(200, 150, six)))});
    stage(0x3B7E, enemy5_3b7e, hop);

    std::vector<KtDiffCase> jump;
    for (uint8_t b : {0, 1})
        for (uint8_t six : {0, 1})
            for (uint8_t chance : {0, 2})
                jump.push_back({"blocked " + std::to_string(b) + " below " + std::to_string(six) + " chance " +
                                    std::to_string(chance),
                                regs(walker(4, {{BLK, b}, {W(ENEMY_OBJ_DY), 0xFFFF}}, answers(200, 150, six, chance)))});
    stage(0x3DF6, enemy5_3df6, jump);
}

}  // namespace

}  // namespace enemy5_walkers_test
