// The mode switches and the jumpers against their descriptions on the fake
// main program: the wakers at their distances, the hit walker and the hold
// frame by frame, the jumpers waking, taking their start height and
// jumping; then each against its listing in the differential runner.
#include "tests/translated/ja/enemy7/enemy7_rig.h"

namespace enemy7_switches_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    STR = ENEMY_OBJ_STRENGTH, G = ENEMY_OBJ_GRAVITY, GND = ENEMY_OBJ_ON_GROUND, DIR = ENEMY_OBJ_DIRECTION,
    MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, FALL = ENEMY_OBJ_FALL_SPEED, SEEN = ENEMY7_OBJ_SEEN,
};
const int FRAME = W(ENEMY_OBJ_FRAME), START = W(ENEMY7_OBJ_START_Y), Y = W(ENEMY_OBJ_Y);
const uint16_t OX = KtEnemyStage::OX, OY = KtEnemyStage::OY;

struct Case {
    const char* what;
    TranslatedFn fn;
    uint16_t end_jump;
    KtFields before;
    uint16_t px, py;
    KtFields after;
    V services;
};

class KtEnemy7Switches : public KtEnemy7Stage {
  protected:
    void run(const Case* cases, size_t n) {
        for (size_t i = 0; i < n; i++) {
            const Case& k = cases[i];
            SCOPED_TRACE(k.what);
            fresh(k.px, k.py);
            run_case(k.before, k.fn, k.after, k.services, k.end_jump);
        }
    }
};

TEST_F(KtEnemy7Switches, WakersAtTheirDistances) {
    const Case cases[] = {
        {"33bc at 50", enemy7_33bc, 0x33DC, {{MODE, 5}, {FRAME, 9}}, OX + 50, OY, {{MODE, 1}, {SET, 1}, {FRAME, 0}}, V{0}},
        {"33bc at 50 behind", enemy7_33bc, 0x33DC, {{MODE, 5}, {FRAME, 9}}, OX - 50, OY + 32, {{MODE, 1}}, V{0}},
        {"33bc at 51", enemy7_33bc, 0x33DC, {{MODE, 5}, {FRAME, 9}}, OX + 51, OY, {{MODE, 5}, {FRAME, 9}}, V{0}},
        {"33bc out of the band", enemy7_33bc, 0x33DC, {{MODE, 5}}, OX, OY + 33, {{MODE, 5}}, V{0}},
        {"35e1 at 25", enemy7_35e1, 0x35FD, {{MODE, 5}}, OX + 25, 0, {{MODE, 1}, {SET, 1}}, V{0}},  // the band clamped at 0
        {"35e1 at 26", enemy7_35e1, 0x35FD, {{MODE, 5}}, OX - 26, OY, {{MODE, 5}}, V{0}},
        {"35e1 out of the band", enemy7_35e1, 0x35FD, {{MODE, 5}}, OX, OY + 193, {{MODE, 5}}, V{0}},
        // A hit: mode 1, the strength back, and the step on the same frame.
        {"3527 hit", enemy7_3527, 0x354A, {{STR, 99}, {MODE, 0}, {FRAME, 5}, {GND, 1}}, 0, 0,
         {{STR, 100}, {MODE, 1}, {FRAME, 0}}, V{6}},
        {"3527 no hit", enemy7_3527, 0x354A, {{STR, 100}, {MODE, 0}, {FRAME, 5}, {GND, 1}}, 0, 0,
         {{STR, 100}, {MODE, 0}, {FRAME, 5}}, V{6}},
        {"354d hit", enemy7_354d, 0x3572, {{STR, 0}, {MODE, 1}, {FRAME, 59}}, 0, 0, {{STR, 100}, {MODE, 1}, {FRAME, 1}},
         V{}},
        {"354d at 60", enemy7_354d, 0x3572, {{STR, 100}, {MODE, 1}, {FRAME, 60}}, 0, 0, {{MODE, 0}, {FRAME, 0}}, V{}},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(KtEnemy7Switches, ProbeAndStepOfTheHitWalker) {
    fresh();
    host.enemy[6] = kt_host_answer_dl(1);
    set8(STR, 50);
    set8(GND, 1);
    set16(ENEMY_OBJ_FRAME, 3);
    EXPECT_EQ(call_polled(enemy7_3527), V{0x354A});
    EXPECT_EQ(f8(MODE), 1);
    EXPECT_EQ(moved_x(), KtEnemyStage::step_x(8, 64));
}

TEST_F(KtEnemy7Switches, ReactingWalkerHopsBackOrJumps) {
    struct R {
        const char* what;
        uint16_t px;
        uint16_t answer;  // service 20's AX
        KtFields after;
        V services;
    } rs[] = {
        {"20 ahead, no consent", OX + 20, 0, {{MODE, 5}, {FALL, 0}, {Y, OY}, {DIR, 64}}, V{6, 0, 20}},
        {"18 ahead, no consent", OX + 18, 0, {{MODE, 2}, {SET, 2}, {FALL, 0xF8}, {Y, OY - 1}, {DIR, 64}}, V{6, 0, 20}},
        {"10 ahead, consent", OX + 10, 1, {{MODE, 3}, {SET, 3}, {FALL, 0xFD}, {Y, OY - 1}, {DIR, 192}}, V{6, 0, 20}},
        {"30 ahead", OX + 30, 1, {{MODE, 5}, {FALL, 0}, {Y, OY}}, V{6, 0}},
        {"behind", OX - 5, 1, {{MODE, 5}, {FALL, 0}, {Y, OY}}, V{6, 0}},
    };
    for (const R& r : rs) {
        SCOPED_TRACE(r.what);
        fresh(r.px, OY);
        uint16_t a = r.answer;
        host.enemy[6] = kt_host_answer_dl(1);
        host.enemy[20] = [a](CpuState* c) { c->ax = a; };
        put({{MODE, 5}, {FRAME, 4}, {GND, 1}});
        V polls = call_polled(enemy7_33df);
        expect(r.after, r.services, 0x342D, polls);
    }
}

// DX as the routine got it: the test's answer (DX = the player's y) does
// not leak out.
TEST_F(KtEnemy7Switches, StandingWakerKeepsDx) {
    fresh(OX + 26, OY + 7);
    EXPECT_EQ(call_polled(enemy7_35e1), V{0x35FD});
    EXPECT_EQ(cpu->dx, image16(ENEMY_HOST_DX));
    EXPECT_NE(cpu->dx, OY + 7);
}

// As the main program runs it: one added to the counter before each call.
TEST_F(KtEnemy7Switches, HoldLastsSixtyFramesAfterTheLastHit) {
    fresh();
    set8(STR, 100);
    set8(MODE, 1);
    int switched = 0;
    for (int call = 1; call <= 200 && !switched; call++) {
        set16(ENEMY_OBJ_FRAME, (uint16_t)(f16(ENEMY_OBJ_FRAME) + 1));
        if (call == 59) set8(STR, 70);  // a hit on its 59th frame
        call_polled(enemy7_354d);
        if (f8(MODE) == 0) switched = call;
    }
    // Restarted at 1 on call 59: 59 more calls reach 60.
    EXPECT_EQ(switched, 59 + 59);
    fresh();
    set8(STR, 100);
    set8(MODE, 1);
    switched = 0;
    for (int call = 1; call <= 100 && !switched; call++) {
        set16(ENEMY_OBJ_FRAME, (uint16_t)(f16(ENEMY_OBJ_FRAME) + 1));
        call_polled(enemy7_354d);
        if (f8(MODE) == 0) switched = call;
    }
    EXPECT_EQ(switched, 60);
}

TEST_F(KtEnemy7Switches, JumpersWakeTakeTheirHeightAndJump) {
    struct J {
        const char* what;
        TranslatedFn fn;
        uint8_t seen;
        uint16_t frame, px;
        uint8_t gravity;
        KtFields after;
        V services;
    } js[] = {
        // 16 away: still waiting, no fall pair.
        {"3575 at 16", enemy7_3575, 0, 40, OX + 16, 1, {{SEEN, 0}, {FRAME, 40}, {START, 0}, {FALL, 0}}, V{0}},
        // 15 away: awake, frame 1, the start height, the jump (one added by
        // the gravity step).
        {"3575 at 15", enemy7_3575, 0, 40, OX - 15, 1, {{SEEN, 1}, {FRAME, 1}, {START, OY}, {FALL, 0xF0}}, V{0, 12}},
        {"357c at 15", enemy7_357c, 0, 40, OX + 15, 0, {{SEEN, 1}, {FRAME, 1}, {START, OY}, {FALL, 0xEC}}, V{0, 12}},
        // Awake already: no test of the player.
        {"357c seen", enemy7_357c, 1, 1, 0, 0, {{SEEN, 1}, {START, OY}, {FALL, 0xEC}}, V{12}},
        {"3583 frame 1", enemy7_3583, 0, 1, 0, 0, {{SEEN, 0}, {START, OY}, {FALL, 0xEF}}, V{12}},
        {"358a frame 1", enemy7_358a, 0, 1, 0, 1, {{START, OY}, {FALL, 0xED}}, V{12}},
        // Later frames: no new start height; above it no jump.
        {"358a frame 2", enemy7_358a, 0, 2, 0, 0, {{START, OY + 1}, {FALL, 0}}, V{}},
    };
    for (const J& j : js) {
        SCOPED_TRACE(j.what);
        fresh(j.px, OY);
        put({{SEEN, j.seen}, {FRAME, j.frame}, {G, j.gravity}});
        if (std::string(j.what) == "358a frame 2") set16(ENEMY7_OBJ_START_Y, OY + 1);
        V polls = call_polled(j.fn);
        expect(j.after, j.services, 0x35DE, polls);
        if (!j.services.empty() && j.services.back() == 12) {
            EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[1], 0x28);
        }
    }
}

TEST_F(KtEnemy7Switches, JumpAgainAtOrBelowTheStartAndLandingClears) {
    // Below the start height on a later frame: the jump; standing with
    // gravity on, the landing clears the speed set before it.
    fresh();
    put({{FRAME, 9}, {START, OY - 3}, {G, 1}, {GND, 1}});
    EXPECT_EQ(call_polled(enemy7_3583), V{0x35DE});
    EXPECT_EQ(f8(FALL), 1);  // cleared by the landing, one added by the step
    EXPECT_EQ(kt_host_numbers(), V{12});
    // The inner entry: the start height stored, the jump with DL as held.
    fresh();
    camera(0, 0x12E5);
    put({{FRAME, 9}, {START, 7}});
    EXPECT_EQ(call_polled(enemy7_35b8), V{0x35DE});
    EXPECT_EQ(f16(ENEMY7_OBJ_START_Y), OY);
    EXPECT_EQ(f8(FALL), 0xE5);
}

// The translations against the listing over the same inputs.
using KtEnemy7SwitchesDiff = KtEnemy7Diff;

TEST_F(KtEnemy7SwitchesDiff, AgainstTheListing) {
    auto near_player = [this](uint16_t px, uint16_t py, std::function<void(CpuState*)> more = nullptr) {
        return regs(moving(64, [=](CpuState* c) {
            obj16(c, ENEMY_OBJ_FRAME, 9);
            obj8(c, MODE, 5);
            kt_host_set_player(c, px, py);
            if (more) more(c);
        }));
    };
    std::vector<KtDiffCase> w50, w25;
    for (int d : {-51, -50, 0, 50, 51})
        for (int dy : {0, 32, 33}) {
            std::string n = "d " + std::to_string(d) + " dy " + std::to_string(dy);
            w50.push_back({n, near_player((uint16_t)(300 + d), (uint16_t)(150 + dy))});
        }
    stage(0x33BC, enemy7_33bc, w50);
    for (int d : {-26, -25, 25, 26})
        for (int dy : {-192, 192, 193}) {
            std::string n = "d " + std::to_string(d) + " dy " + std::to_string(dy);
            w25.push_back({n, near_player((uint16_t)(300 + d), (uint16_t)(150 + dy))});
        }
    stage(0x35E1, enemy7_35e1, w25);
    host.enemy[20] = [](CpuState* c) { c->ax = kt_host_byte(c, ANSWER_DL + 20); };
    std::vector<KtDiffCase> react;
    for (int d : {-5, 10, 18, 19, 29, 30})
        for (uint8_t consent : {0, 1})
            react.push_back({"d " + std::to_string(d) + " consent " + std::to_string(consent),
                             near_player((uint16_t)(300 + d), 150, [=](CpuState* c) {
                                 answer(c, 20, consent);
                                 answer(c, 6, 1);
                                 obj8(c, GND, 1);
                             })});
    stage(0x33DF, enemy7_33df, react);
    std::vector<KtDiffCase> hits;
    for (uint8_t s : {100, 99, 0})
        for (uint16_t f : {1, 59, 60})
            hits.push_back({"strength " + std::to_string(s) + " frame " + std::to_string(f),
                            near_player(250, 150, [=](CpuState* c) {
                                obj8(c, STR, s);
                                obj16(c, ENEMY_OBJ_FRAME, f);
                                obj8(c, GND, 1);
                                answer(c, 6, 1);
                            })});
    stage(0x3527, enemy7_3527, hits);
    stage(0x354D, enemy7_354d, hits);
    std::vector<KtDiffCase> jumps;
    for (uint8_t seen : {0, 1})
        for (int d : {15, 16})
            for (uint16_t f : {1, 7})
                for (int16_t start : {-1, 0, 1})
                    jumps.push_back({"seen " + std::to_string(seen) + " d " + std::to_string(d) + " frame " +
                                         std::to_string(f) + " start " + std::to_string(start),
                                     near_player((uint16_t)(300 + d), 150, [=](CpuState* c) {
                                         obj8(c, SEEN, seen);
                                         obj16(c, ENEMY_OBJ_FRAME, f);
                                         obj16(c, ENEMY7_OBJ_START_Y, (uint16_t)(150 + start));
                                         obj8(c, G, 1);
                                         obj8(c, GND, seen);
                                     })});
    stage(0x3575, enemy7_3575, jumps);
    stage(0x357C, enemy7_357c, jumps);
    stage(0x3583, enemy7_3583, jumps);
    stage(0x358A, enemy7_358a, jumps);
    stage(0x35B8, enemy7_35b8, jumps);
}

}  // namespace

}  // namespace enemy7_switches_test
