// The aimed and turning movers against their descriptions on the fake main
// program: the player placed in and out of their bands, service 28's aim
// scripted, the direction, mode and movement after.
#include "tests/translated/ja/enemy3/enemy3_rig.h"

namespace enemy3_movers_test {

namespace {

using V = std::vector<uint16_t>;
enum : int { DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, PAT = ENEMY_OBJ_ANIM_STEP,
             TURN = ENEMY3_OBJ_TURN };
const int FRAME = W(ENEMY_OBJ_FRAME), X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y);
const uint16_t OX = KtEnemyStage::OX, OY = KtEnemyStage::OY;

// The table-driven cases call fresh before they fill the record, so nothing carries over from one
// case to the next; expect then checks the fields, the services in call order and the polling
// point together.
class KtEnemy3Movers : public KtEnemy3Stage {
  protected:
    void aim(uint8_t d) { host.enemy[28] = kt_host_answer_dl(d); }
    // No direction in the rig's table has both words zero, since the first is 0 only at 128 and
    // the second only at 0, so a step taken in any direction shows in one of these four fields.
    bool moved() { return f16(ENEMY_OBJ_DX) || f16(ENEMY_OBJ_X_FRACTION) || f16(ENEMY_OBJ_DY) || f16(ENEMY_OBJ_Y_FRACTION); }
};

// Both limits are inclusive: 40 across and 150 down switch, 41 or 151 do not. Only a switch asks
// service 28, but the facing is set either way: at 10 right and 151 down, direction 192 still
// becomes 64.
TEST_F(KtEnemy3Movers, WaiterSwitchesWithinForty) {
    struct Case {
        const char* what;
        uint16_t px, py;
        KtFields after;
        V services;
    } cases[] = {
        {"40 to the right", OX + 40, OY + 150, {{MODE, 2}, {SET, 2}, {FRAME, 0}, {DIR, 64}}, V{0, 28, 0}},
        {"41 to the right", OX + 41, OY, {{MODE, 5}, {FRAME, 7}, {DIR, 64}}, V{0, 0}},
        {"40 to the left", OX - 40, OY - 100, {{MODE, 2}, {DIR, 192}}, V{0, 28, 0}},
        {"level: the aim stays", OX, OY, {{MODE, 2}, {DIR, 0x33}}, V{0, 28, 0}},
        {"out of the band", OX + 10, OY + 151, {{MODE, 5}, {DIR, 64}}, V{0, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh(k.px, k.py);
        // 33h is neither 64 nor 192, so finding it afterwards proves that no left or right facing
        // replaced the aim, which happens only when the player is level in x.
        aim(0x33);
        put({{FRAME, 7}, {MODE, 5}, {DIR, 192}});
        V polls = call_polled(enemy3_3849);
        expect(k.after, k.services, 0x3869, polls);
    }
}

// Frame 1 picks the turn from the starting direction: 128 gives F8h, which is -8 and leads to 120,
// while 129 gives +8 and 137. Leaving needs frame 60, pattern 1 and an aim on the direction's own
// side; the direction then becomes the aim and no step is taken.
TEST_F(KtEnemy3Movers, LoopingHomerTurnsAndLeaves) {
    struct Case {
        const char* what;
        uint16_t frame;
        uint8_t dir, turn, pat, aim;
        KtFields after;
        V services;
        bool steps;
    } cases[] = {
        {"frame 1, 128", 1, 128, 0, 0, 0, {{TURN, 0xF8}, {DIR, 120}}, V{}, true},
        {"frame 1, 129", 1, 129, 0, 0, 0, {{TURN, 8}, {DIR, 137}}, V{}, true},
        {"frame 59 only loops", 59, 0x30, 8, 1, 0x20, {{DIR, 0x38}, {MODE, 5}}, V{}, true},
        {"frame 60 leaves", 60, 0x30, 8, 1, 0x20, {{DIR, 0x20}, {MODE, 2}, {SET, 2}, {FRAME, 0}}, V{28}, false},
        {"frame 60, other side", 60, 0x30, 8, 1, 0xA0, {{DIR, 0x38}, {MODE, 5}}, V{28}, true},
        {"frame 60, pattern 0", 60, 0x30, 8, 0, 0x20, {{DIR, 0x38}, {MODE, 5}}, V{28}, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        aim(k.aim);
        put({{FRAME, k.frame}, {MODE, 5}, {DIR, k.dir}, {TURN, k.turn}, {PAT, k.pat}});
        V polls = call_polled(enemy3_386c);
        expect(k.after, k.services, 0x38B9, polls);
        EXPECT_EQ(moved(), k.steps);
    }
    // Looping from frame 1: 8 a frame, the same way each frame.
    fresh();
    // 200 is above 128, so the turn is +8, and five frames give 200 + 40 = 240.
    put({{DIR, 200}});
    for (int i = 1; i <= 5; i++) kt_host_object_routine(cpu, SLOT, enemy3_386c);
    EXPECT_EQ(f8(DIR), 240);
}

// In the band the step is a quarter of the distance, added in a byte: 1000 gives 250, and 10h +
// FAh wraps to 0Ah; 8 gives 2, so 12h. Out of the band the direction drops by one, unless frame 30
// with pattern 1 takes the aim itself and enters mode 1.
TEST_F(KtEnemy3Movers, ChaserTurnStepGrowsWithTheDistance) {
    // The aim 50h lies ahead of direction 10h: the step is added.
    struct Case {
        const char* what;
        uint16_t frame, px, py;
        uint8_t pat;
        uint8_t dir;
        uint8_t mode;
    } cases[] = {
        {"distance 1000", 40, OX + 1000, OY, 1, (uint8_t)(0x10 + 0xFA), 5},
        {"distance 8", 40, OX - 8, OY, 1, 0x12, 5},
        {"out of the band", 20, OX, OY + 200, 1, 0x0F, 5},
        {"out of the band, frame 30, pattern 1", 30, OX, OY + 200, 1, 0x50, 1},
        {"out of the band, frame 30, pattern 0", 30, OX, OY + 200, 0, 0x0F, 5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh(k.px, k.py);
        aim(0x50);
        put({{FRAME, k.frame}, {MODE, 5}, {DIR, 0x10}, {PAT, k.pat}});
        V polls = call_polled(enemy3_38bc);
        expect({{DIR, k.dir}, {MODE, k.mode}}, V{0, 28}, 0x38E5, polls);
    }
}

// The window test is unsigned. With the camera at 3, the lower bound 3 - 5 wraps to 65534, so
// neither x 50 nor x 0 passes. On frame 31 the window no longer matters and even x 1000 steps.
TEST_F(KtEnemy3Movers, SideMoverWindowAndJump) {
    struct Case {
        const char* what;
        uint16_t frame, cam, x;
        bool steps;
    } cases[] = {
        {"frame 29, in the window", 29, 300, 300, true},   {"frame 29, at c - 5", 29, 300, 295, true},
        {"frame 29, below c - 5", 29, 300, 294, false},    {"frame 29, at c + 85", 29, 300, 385, true},
        {"frame 29, above c + 85", 29, 300, 386, false},   {"frame 31, far out", 31, 300, 1000, true},
        {"camera 3, x 50", 29, 3, 50, false},              {"camera 3, x 0", 29, 3, 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh(0, 0);
        camera(k.cam, 0);
        put({{FRAME, k.frame}, {X, k.x}});
        V polls = call_polled(enemy3_3b82);
        expect({{Y, OY}, {DIR, 64}}, V{}, 0x3BBA, polls);
        EXPECT_EQ(moved(), k.steps);
    }
    // Frame 30: to the player's y - 12, reversed, then the window.
    for (uint16_t x : {300, 500}) {
        fresh(0, 170);
        camera(300, 0);
        // The player's y of 170 gives 158, and direction 64 turns by 128 to 192. Both happen at
        // either x, but with the window at 295 to 385 only x 300 also steps.
        put({{FRAME, 30}, {X, x}});
        V polls = call_polled(enemy3_3b82);
        expect({{Y, 158}, {DIR, 192}}, V{0}, 0x3BBA, polls);
        EXPECT_EQ(moved(), x == 300);
    }
}

}  // namespace

}  // namespace enemy3_movers_test
