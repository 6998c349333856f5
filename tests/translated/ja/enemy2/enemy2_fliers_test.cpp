// The wave flier, the faller and the chaser against their descriptions on
// the fake main program (record fields, services, the one polling point of
// each end), the wave over whole periods against a model of its steps, and
// the three against their listing in the differential runner.
#include "tests/translated/ja/enemy2/enemy2_rig.h"

namespace enemy2_fliers_test {

namespace {

using V = std::vector<uint16_t>;
// Offsets into the object record. FALL is the wave flier's signed vertical speed, one byte, which
// it copies sign-extended into the word at DY.
enum : int { DIR = ENEMY_OBJ_DIRECTION, STEP = ENEMY_OBJ_ANIM_STEP, FALL = ENEMY_OBJ_FALL_SPEED };
const int FRAME = W(ENEMY_OBJ_FRAME), DY = W(ENEMY_OBJ_DY);
const int32_t R8 = KtEnemyStage::step_x(8, 64);

class KtEnemy2Fliers : public KtEnemy2Stage {};

// The phase is the counter masked to 0-31 and written back: 0128h becomes 8. Phases 0-7 and 24-31
// raise the speed by one, 8-23 lower it.
TEST_F(KtEnemy2Fliers, WaveFlierPhasesAndBounds) {
    // The bounds are compared for equality, not order: 6 holds while climbing and FAh (-6) while
    // falling, but a speed already past its bound runs on. So 7 at phase 5 gives 8, F9h at phase
    // 10 gives F8h, and 7Fh at phase 25 wraps to 80h.
    struct Case {
        uint16_t frame;
        uint8_t speed;
        uint16_t phase;
        uint8_t after;
    } cases[] = {
        {32, 0, 0, 1},         {0, 5, 0, 6},          {7, 6, 7, 6},           {7, 5, 7, 6},
        {8, 6, 8, 5},          {19, 0xFA, 19, 0xFA},  {23, 0xFB, 23, 0xFA},   {24, 0xFA, 24, 0xFB},
        {31, 1, 31, 2},        {5, 7, 5, 8},          {25, 0x7F, 25, 0x80},   {10, 0xF9, 10, 0xF8},
        {0xFFFF, 0, 31, 1},    {0x0128, 3, 8, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.frame) + " speed " + std::to_string(k.speed));
        fresh();
        set16(ENEMY_OBJ_FRAME, k.frame);
        set8(FALL, k.speed);
        // A filler with both bytes set, so that a routine writing only the low byte of DY would
        // fail.
        set16(ENEMY_OBJ_DY, 0x1234);
        V polls = call_polled(enemy2_38be);
        expect({{FRAME, k.phase}, {FALL, k.after}, {DY, (uint16_t)(int16_t)(int8_t)k.after}}, V{}, 0x38F0, polls);
        EXPECT_EQ(moved_x(), R8);
    }
}

// Frame by frame from speed 0: the speeds the steps give, and over a whole
// period at steady state a net vertical movement of 0.
TEST_F(KtEnemy2Fliers, WaveFlierSwingsAboutAFixedHeight) {
    fresh();
    int speed = 0;
    unsigned counter = 0;
    std::vector<int> seen, model;
    std::vector<int> ys;
    for (int i = 0; i < 96; i++) {
        kt_host_object_routine(cpu, SLOT, enemy2_38be);
        counter = (counter + 1) & 31;
        // The model takes the phase after the increment, since the counter steps before the
        // routine runs: the first pass is phase 1.
        bool up = counter < 8 || counter >= 24;
        if (up && speed != 6) speed++;
        if (!up && speed != -6) speed--;
        model.push_back(speed);
        seen.push_back((int8_t)f8(FALL));
        ys.push_back((int16_t)f16(ENEMY_OBJ_Y));
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), counter) << i;
    }
    EXPECT_EQ(seen, model);
    // The first frames: 1 to 6, the hold, -6 at phase 19.
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 8), (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 5}));
    EXPECT_EQ(seen[18], -6);  // phase 19
    EXPECT_EQ(seen[23], -5);  // phase 24 climbs
    // The base is frame 31, not the start. Starting from speed 0 the first climb lacks the 3 that
    // steady state carries into phase 0; from here on the 32 speeds of a period sum to 0.
    EXPECT_EQ(ys[31 + 32], ys[31]);
    EXPECT_EQ(ys[31 + 64], ys[31]);
}

TEST_F(KtEnemy2Fliers, FallerDrawsItsPatternOnTheFirstFrameOnly) {
    // 0101h shows that the whole word is compared with 1, not its low byte.
    for (uint16_t frame : {1, 2, 0, 0x0101}) {
        SCOPED_TRACE(frame);
        fresh();
        host.enemy[23] = kt_host_answer_dl(3);
        set16(ENEMY_OBJ_FRAME, frame);
        // The 9 must survive on frames without a draw; the service's answer, 3, replaces it on the
        // others.
        set8(STEP, 9);
        V polls = call_polled(enemy2_3a75);
        bool draws = frame == 1;
        expect({{STEP, draws ? 3 : 9}}, draws ? V{23} : V{}, 0x3A92, polls);
        if (draws) {
            EXPECT_EQ(kt_host_calls_of(23)[0].regs.w[3] >> 8, 4);  // DH
        }
    }
    // After a mode change the counter is 1 again on the next frame: another draw.
    fresh();
    host.enemy[23] = kt_host_answer_dl(2);
    kt_host_object_routine(cpu, SLOT, enemy2_3a75);
    kt_host_object_routine(cpu, SLOT, enemy2_3a75);
    // Clearing the counter stands in for the mode change; the three passes then run on counters 1,
    // 2 and 1, so two draw.
    set16(ENEMY_OBJ_FRAME, 0);
    kt_host_object_routine(cpu, SLOT, enemy2_3a75);
    EXPECT_EQ(kt_host_calls_of(23).size(), 2u);
}

// The sign of aim minus direction, as a byte, picks the turn of 6: differences 1 to 80h add, 0 and
// 81h to FFh subtract. So C0h against 40h gives 46h, C1h gives 3Ah, and an exact aim still turns,
// 64 to 58.
TEST_F(KtEnemy2Fliers, ChaserTurnsEveryEighthFrame) {
    struct Case {
        uint16_t frame;
        uint8_t aim, dir, after;
        bool chases;
    } cases[] = {
        {8, 0x50, 64, 70, true},  {16, 0x30, 64, 58, true}, {24, 64, 64, 58, true}, {0, 0xC0, 0x40, 0x46, true},
        {0, 0xC1, 0x40, 0x3A, true}, {1, 0x50, 64, 64, false}, {7, 0x50, 64, 64, false}, {0x0FF, 0x50, 64, 64, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame);
        fresh();
        host.enemy[28] = kt_host_answer_dl(k.aim);
        set16(ENEMY_OBJ_FRAME, k.frame);
        set8(DIR, k.dir);
        V polls = call_polled(enemy2_3b4b);
        // Off the eighth frames service 28 is not called at all. The counter is tested but kept
        // whole, unlike the wave flier's.
        expect({{DIR, k.after}, {FRAME, k.frame}}, k.chases ? V{28} : V{}, 0x3B60, polls);
    }
    // Frame by frame: the chase on 8, 16, 24.
    fresh();
    host.enemy[28] = kt_host_answer_dl(64);
    for (int i = 1; i <= 24; i++) kt_host_object_routine(cpu, SLOT, enemy2_3b4b);
    EXPECT_EQ(kt_host_calls_of(28).size(), 3u);
}

using KtEnemy2FliersDiff = KtEnemy2Diff;

// One start state serves the three routines. The capture is by value because the returned function
// outlives these parameters.
std::function<void(CpuState*)> flier(uint16_t frame, uint8_t dir, uint8_t speed) {
    return moving(dir, [=](CpuState* c) {
        obj16(c, ENEMY_OBJ_FRAME, frame);
        obj8(c, ENEMY_OBJ_FALL_SPEED, speed);
        obj8(c, ENEMY_OBJ_GRAVITY, 1);
        obj8(c, ENEMY_OBJ_ANIM_STEP, 9);
        answer(c, 23, 3);
        answer(c, 28, 0x30);
    });
}

TEST_F(KtEnemy2FliersDiff, AgainstTheListing) {
    std::vector<KtDiffCase> wave;
    struct Wv {
        uint16_t frame;
        uint8_t speed;
    } ws[] = {{32, 0}, {7, 6}, {8, 6}, {19, 0xFA}, {24, 0xFA}, {5, 7}, {10, 0xF9}, {0xFFFF, 0x80}};
    for (const Wv& w : ws)
        wave.push_back({"frame " + std::to_string(w.frame) + " speed " + std::to_string(w.speed),
                        regs(flier(w.frame, 0x40, w.speed))});
    stage(0x38BE, enemy2_38be, wave);
    std::vector<KtDiffCase> fall, chase;
    for (uint16_t f : {0, 1, 2})
        for (uint8_t d : {0x10, 0xF0})
            fall.push_back({"frame " + std::to_string(f) + " dir " + std::to_string(d), regs(flier(f, d, 2))});
    stage(0x3A75, enemy2_3a75, fall);
    for (uint16_t f : {8, 9, 16})
        for (uint8_t d : {0x20, 0x30, 0x40})
            chase.push_back({"frame " + std::to_string(f) + " dir " + std::to_string(d), regs(flier(f, d, 0))});
    stage(0x3B4B, enemy2_3b4b, chase);
}

}  // namespace

}  // namespace enemy2_fliers_test
