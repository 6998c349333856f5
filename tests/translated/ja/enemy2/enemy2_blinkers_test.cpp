// Drop and land and the band leaper against their descriptions on the fake
// main program (record fields, services, the polling points passed), frame
// by frame, and against their listing in the differential runner.
#include "tests/translated/ja/enemy2/enemy2_rig.h"

namespace {

using V = std::vector<uint16_t>;
enum : int { G = ENEMY_OBJ_GRAVITY, GND = ENEMY_OBJ_ON_GROUND, MODE = ENEMY_OBJ_MODE, FALL = ENEMY_OBJ_FALL_SPEED };
const int FRAME = W(ENEMY_OBJ_FRAME), X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y);

class KtEnemy2Blinkers : public KtEnemy2Stage {};

TEST_F(KtEnemy2Blinkers, DropAndLandClearsItsFallFlagAtSpeedZero) {
    struct Case {
        const char* what;
        KtFields before, after;
    } cases[] = {
        // Landed: the landing clears the speed, but the fall step raises it again.
        {"landing", {{G, 1}, {GND, 1}, {FALL, 7}, {FRAME, 3}, {MODE, 5}}, {{G, 1}, {FALL, 1}, {MODE, 5}}},
        // Landed and blocked: no fall step, the speed stays 0 and the flag goes.
        {"landing, blocked", {{G, 1}, {GND, 1}, {ENEMY_OBJ_BLOCKED, 1}, {FALL, 7}, {FRAME, 3}}, {{G, 0}, {FALL, 0}}},
        // At the top of a throw: -1 + 1 = 0 in the air.
        {"top of a throw", {{G, 1}, {FALL, 0xFF}, {FRAME, 3}}, {{G, 0}, {FALL, 0}}},
        {"falling", {{G, 1}, {FALL, 3}, {FRAME, 3}}, {{G, 1}, {FALL, 4}}},
        {"flag already 0", {{G, 0}, {FALL, 0}, {FRAME, 3}}, {{G, 0}, {FALL, 0}}},
        {"flag 0, speed 2", {{G, 0}, {FALL, 2}, {FRAME, 3}, {ENEMY_OBJ_BLOCKED, 0}}, {{G, 0}, {FALL, 2}}},
        {"frame 67", {{FRAME, 67}, {MODE, 5}}, {{FRAME, 67}, {MODE, 5}}},
        {"frame 68", {{FRAME, 68}, {MODE, 5}}, {{FRAME, 0}, {MODE, 1}, {ENEMY_OBJ_ANIM_SET, 1}}},
        {"frame 500", {{FRAME, 500}, {MODE, 5}, {G, 1}, {FALL, 2}}, {{FRAME, 0}, {MODE, 1}, {G, 1}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        set8(ENEMY_OBJ_STRENGTH, 100);  // no blink
        put(k.before);
        V polls = call_polled(enemy2_3b9e);
        expect(k.after, V{}, 0x3BC1, polls);
    }
}

TEST_F(KtEnemy2Blinkers, BandLeaperWaitsFallsAndLeaps) {
    struct Case {
        uint16_t frame;
        V polls;
        uint8_t gravity;
        bool leaps;
    } cases[] = {
        {1, V{0x3C18, 0x3BC1}, 0, false},          {5, V{0x3C18, 0x3BC1}, 0, false},
        {6, V{0x3C18, 0x3C22, 0x3BC1}, 1, false},  {29, V{0x3C18, 0x3C22, 0x3BC1}, 1, false},
        {30, V{0x3C18, 0x3C22, 0x3C46}, 1, true},  {400, V{0x3C18, 0x3C22, 0x3C46}, 1, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.frame);
        fresh();
        host.enemy[23] = kt_host_answer_dl(89);
        set8(ENEMY_OBJ_STRENGTH, 100);
        set16(ENEMY_OBJ_FRAME, k.frame);
        set8(MODE, 5);
        V polls = call_polled(enemy2_3c08);
        EXPECT_EQ(polls, k.polls);
        EXPECT_EQ(f8(G), k.gravity);
        EXPECT_EQ(kt_host_numbers(), k.leaps ? V{23} : V{});
        if (k.leaps) {
            EXPECT_EQ(kt_host_calls_of(23)[0].regs.w[3] >> 8, 90);
            EXPECT_EQ(f16(ENEMY_OBJ_X), 384 + 89);
            EXPECT_EQ(f16(ENEMY_OBJ_Y), 248);
            EXPECT_EQ(f8(FALL), 0xEC);
            EXPECT_EQ(f8(MODE), 0);
            EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
        } else {
            EXPECT_EQ(f16(ENEMY_OBJ_X), OX);
            EXPECT_EQ(f8(MODE), 5);
        }
    }
    fresh();
    host.enemy[23] = kt_host_answer_dl(0);
    set16(ENEMY_OBJ_FRAME, 30);
    call_polled(enemy2_3c08);
    EXPECT_EQ(f16(ENEMY_OBJ_X), 384);
}

using KtEnemy2BlinkersDiff = KtEnemy2Diff;

std::function<void(CpuState*)> blinker(uint16_t frame, uint8_t strength, uint8_t gravity, uint8_t ground,
                                       uint8_t speed) {
    return moving(64, [=](CpuState* c) {
        obj16(c, ENEMY_OBJ_FRAME, frame);
        obj8(c, ENEMY_OBJ_STRENGTH, strength);
        obj8(c, ENEMY_OBJ_GRAVITY, gravity);
        obj8(c, ENEMY_OBJ_ON_GROUND, ground);
        obj8(c, ENEMY_OBJ_FALL_SPEED, speed);
        obj8(c, ENEMY_OBJ_MODE, 5);
        answer(c, 23, 57);
    });
}

TEST_F(KtEnemy2BlinkersDiff, AgainstTheListing) {
    std::vector<KtDiffCase> drop, leap;
    struct D {
        uint16_t frame;
        uint8_t strength, gravity, ground, speed;
    } ds[] = {{3, 100, 1, 1, 7}, {3, 3, 1, 0, 0xFF}, {4, 3, 1, 0, 3}, {4, 7, 0, 0, 0},
              {67, 12, 1, 0, 2}, {68, 100, 0, 0, 2}, {72, 2, 1, 1, 1}};
    for (const D& d : ds)
        drop.push_back({"frame " + std::to_string(d.frame) + " strength " + std::to_string(d.strength) + " speed " +
                            std::to_string(d.speed),
                        regs(blinker(d.frame, d.strength, d.gravity, d.ground, d.speed))});
    stage(0x3B9E, enemy2_3b9e, drop);
    for (uint16_t f : {1, 5, 6, 8, 29, 30, 31})
        leap.push_back({"frame " + std::to_string(f), regs(blinker(f, 4, 0, 0, 3))});
    stage(0x3C08, enemy2_3c08, leap);
}

}  // namespace
