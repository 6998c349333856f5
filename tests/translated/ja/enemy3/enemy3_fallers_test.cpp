// The faller, the hoppers and the vertical tracker against their
// descriptions on the fake main program, the tracker frame by frame.
#include "tests/translated/ja/enemy3/enemy3_rig.h"

namespace enemy3_fallers_test {

namespace {

using V = std::vector<uint16_t>;
enum : int { DIR = ENEMY_OBJ_DIRECTION, PAT = ENEMY_OBJ_ANIM_STEP, FALL = ENEMY_OBJ_FALL_SPEED, GND = ENEMY_OBJ_ON_GROUND,
             VIEW = ENEMY_OBJ_IN_VIEW, HALF = ENEMY_OBJ_HALF_WIDTH };
const int FRAME = W(ENEMY_OBJ_FRAME), Y = W(ENEMY_OBJ_Y), HOME = W(ENEMY3_OBJ_TRACK_HOME);
const uint16_t OX = KtEnemyStage::OX, OY = KtEnemyStage::OY;
enum { R_BX = 1, R_CX = 2, R_DX = 3 };

class KtEnemy3Fallers : public KtEnemy3Stage {};

TEST_F(KtEnemy3Fallers, FallerDrawsItsPatternOnce) {
    // The object starts with pattern 9, which a draw below 4 cannot give, so on frame 2 an
    // unwanted draw would show.
    for (uint16_t f : {1, 2}) {
        fresh();
        host.enemy[23] = kt_host_answer_dl(3);
        put({{FRAME, f}, {PAT, 9}});
        V polls = call_polled(enemy3_3829);
        // 3846h is the routine's closing jump, the one point where it polls.
        expect({{PAT, f == 1 ? 3 : 9}}, f == 1 ? V{23} : V{}, 0x3846, polls);
        if (f == 1) {
            EXPECT_EQ(kt_host_calls_of(23)[0].regs.w[R_DX] >> 8, 4);
        }
    }
}

TEST_F(KtEnemy3Fallers, HoppersJumpOnEveryFrameOfPatternThree) {
    for (bool reversing : {false, true}) {
        SCOPED_TRACE(reversing);
        fresh();
        put({{PAT, 3}, {DIR, 64}});
        TranslatedFn fn = reversing ? enemy3_3901 : enemy3_38e8;
        for (int i = 1; i <= 3; i++) {
            // The fall speed goes back to 4 before each frame, so the F5h seen below comes from
            // this frame's jump and not from an earlier one.
            set8(FALL, 4);
            // Both the whole and the fractional movement are cleared, so moved_x() gives the step
            // of this frame alone.
            set16(ENEMY_OBJ_DX, 0), set16(ENEMY_OBJ_X_FRACTION, 0);
            V polls = call_polled(fn);
            EXPECT_EQ(polls, V{(uint16_t)(reversing ? 0x3924 : 0x38FE)});
            EXPECT_EQ(f16(ENEMY_OBJ_Y), OY - i);
            EXPECT_EQ(f8(FALL), 0xF5);
            // The reversing hopper turns round on each jump: 64 becomes 192 on frame 1, 64 on
            // frame 2 and 192 on frame 3.
            EXPECT_EQ(f8(DIR), reversing && i % 2 ? 192 : 64);
            // Off the ground the reversing hopper steps sideways.
            EXPECT_EQ(moved_x(), reversing ? KtEnemyStage::step_x(8, f8(DIR)) : 0);
        }
        // With pattern 2 there is no jump, so y stays at the three rows climbed in the loop.
        set8(PAT, 2);
        call_polled(fn);
        EXPECT_EQ(f16(ENEMY_OBJ_Y), OY - 3);
    }
    // On the ground the reversing hopper does not step.
    fresh();
    put({{PAT, 2}, {GND, 1}});
    call_polled(enemy3_3901);
    EXPECT_EQ(moved_x(), 0);
}

// The tracker as its steps give it: a model of one frame.
struct Tracker {
    uint16_t y, home;
    // Moves y by at most one row and returns the move, -1 being up. The first frame takes the
    // current y as home, whatever home held before.
    int step(uint16_t frame, uint16_t x, uint8_t w, uint16_t px, uint16_t py) {
        if (frame == 1) home = y;
        // Both bounds are inclusive. With x 300 and w 6 the right one is 306 while the object is
        // above the player and 303 once it is level or below; the casts keep the sums in 16 bits,
        // as in the routine's registers.
        uint16_t right = (uint16_t)(x + w - (y >= py ? 3 : 0)), left = (uint16_t)(x - w);
        int s;
        if (left <= px && px <= right)
            s = py < y ? -1 : 1;
        else
            s = y == home ? 0 : home < y ? -1 : 1;
        // Only the climb is stopped at row 224, not the sinking; the zero returned also means no
        // service calls for that frame.
        if (s == -1 && y <= 224) s = 0;
        y = (uint16_t)(y + s);
        return s;
    }
};

TEST_F(KtEnemy3Fallers, TrackerFollowsThePlayerInItsBand) {
    struct Case {
        const char* what;
        uint16_t y, home, px, py;
        int s;
    } cases[] = {
        {"from 225 climbs", 225, 300, OX, 100, -1},     {"at 224 stops", 224, 300, OX, 100, 0},
        {"sinks", 224, 100, OX, 300, 1},                {"level sinks", 150, 100, OX, 150, 1},
        {"right bound, below the player", 150, 150, OX + 6, 200, 1},
        {"right bound shrunk at the player", 150, 150, OX + 6, 150, 0},
        {"right bound - 3 at the player", 150, 150, OX + 3, 150, 1},
        {"left bound", 260, 150, OX - 6, 100, -1},      {"left out, home above", 260, 150, OX - 7, 100, -1},
        {"out, home below", 260, 300, OX + 50, 100, 1}, {"out, at home", 260, 260, OX + 50, 100, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh(k.px, k.py);
        // Frame 5 is not the first, so the given home is kept, and not a multiple of four, so
        // service 0 is the only one called even when the object moves.
        put({{FRAME, 5}, {Y, k.y}, {HOME, k.home}, {HALF, 6}});
        V polls = call_polled(enemy3_3449);
        expect({{Y, (uint16_t)(k.y + k.s)}, {HOME, k.home}}, V{0}, 0x34DD, polls);
        // The model is held to the same handwritten moves as the routine, which lets the long run
        // in the next test rely on it.
        Tracker t{k.y, k.home};
        EXPECT_EQ(t.step(5, OX, 6, k.px, k.py), k.s);
    }
}

TEST_F(KtEnemy3Fallers, TrackerServicesOnMovingFramesOfFour) {
    for (uint8_t view : {0, 1}) {
        SCOPED_TRACE(view);
        fresh();
        // The player wanders in and out of the band, above and below.
        int frame = 0;
        // The handler holds `frame` by reference and so answers for the frame the loop is on. The
        // player is in the band for 30 frames of every 50, and on row 240 for 40 of every 80,
        // otherwise on 330.
        host.enemy[0] = [&frame](CpuState* c) {
            c->cx = (uint16_t)(frame % 50 < 30 ? OX + 2 : OX + 40);
            c->dx = (uint16_t)(frame % 80 < 40 ? 240 : 330);
        };
        put({{Y, 280}, {HALF, 6}, {VIEW, view}});
        // The home of 0 is only a filler: frame 1 replaces it with 280.
        Tracker t{280, 0};
        for (frame = 1; frame <= 160; frame++) {
            host.calls.clear();
            // Nothing here writes the object's own frame count, so the run has to start at 1 on a
            // fresh object and go up one at a time to stay in step with the model.
            kt_host_object_routine(cpu, SLOT, enemy3_3449);
            uint16_t px = (uint16_t)(frame % 50 < 30 ? OX + 2 : OX + 40), py = (uint16_t)(frame % 80 < 40 ? 240 : 330);
            int s = t.step((uint16_t)frame, OX, 6, px, py);
            ASSERT_EQ(f16(ENEMY_OBJ_Y), t.y) << frame;
            V want{0};
            // A frame without movement calls neither service, even on a multiple of four.
            if (s && frame % 4 == 0) {
                want.push_back(33);
                if (view) want.push_back(12);
            }
            ASSERT_EQ(kt_host_numbers(), want) << frame;
            if (want.size() > 1) {
                KtHostCall c33 = kt_host_calls_of(33)[0];
                EXPECT_EQ(c33.regs.w[R_BX], (uint16_t)s);
                // Only DL is loaded, with the half width of 6; DH still holds the high byte of the
                // player's row from service 0. Row 240 (00F0h) gives 0006h and row 330 (014Ah)
                // gives 0106h.
                EXPECT_EQ(c33.regs.w[R_DX], (uint16_t)((py & 0xFF00) | 6));
                EXPECT_EQ(c33.regs.w[R_CX], px);
            }
            if (want.size() > 2) {
                EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[R_BX], 0x12);
            }
        }
        // Home is still the row of the first frame after 160 frames of wandering.
        EXPECT_EQ(f16(ENEMY3_OBJ_TRACK_HOME), 280);
    }
}

}  // namespace

}  // namespace enemy3_fallers_test
