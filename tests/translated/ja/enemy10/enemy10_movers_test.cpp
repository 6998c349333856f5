// The short movers against their descriptions on the fake main program:
// the frames on either side of their thresholds, the mode, speeds,
// direction, colours and services after, and the end's polling key.
#include "tests/translated/ja/enemy10/enemy10_rig.h"

namespace enemy10_movers_test {

namespace {

using V = std::vector<uint16_t>;
// Byte-wide record fields under short names for the case tables; the fields tested as 16-bit words
// are named separately below, through W().
enum : int { DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, SX = ENEMY_OBJ_SPEED_X,
             SY = ENEMY_OBJ_SPEED_Y, USE = ENEMY_OBJ_IN_USE, COL = ENEMY_OBJ_COLOUR, BOXY = ENEMY_OBJ_BOX_Y,
             HIT = ENEMY_OBJ_CONTACT };
const int FRAME = W(ENEMY_OBJ_FRAME), X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y), DELAY = W(ENEMY10_OBJ_DELAY);

class KtEnemy10Movers : public KtEnemy10Stage {
  protected:
    // True when either 32-bit position accumulator (whole word plus fraction) is non-zero. It
    // shows a step only if all four words were zero before the call.
    bool moved() { return f16(ENEMY_OBJ_DX) || f16(ENEMY_OBJ_X_FRACTION) || f16(ENEMY_OBJ_DY) || f16(ENEMY_OBJ_Y_FRACTION); }
};

// Doubling is kept to a byte: 41h gives 82h, while 83h gives 106h and is stored as 06h. The pause
// must stay still on both sides of its threshold; the other movers step even on the frame that
// changes their mode or direction.
TEST_F(KtEnemy10Movers, SpeedUpPauseAndLevel) {
    struct Case {
        const char* what;
        TranslatedFn fn;
        KtFields before, after;
        uint16_t end;
        bool steps;
        V services;
    } cases[] = {
        {"speed-up, frame 4", enemy10_39ec, {{FRAME, 4}, {SX, 0x41}, {SY, 0x83}}, {{MODE, 5}, {SX, 0x41}, {SY, 0x83}}, 0x3A0F, true, V{}},
        {"speed-up, frame 5: doubled, top bits dropped", enemy10_39ec, {{FRAME, 5}, {SX, 0x41}, {SY, 0x83}},
         {{MODE, 1}, {SET, 1}, {FRAME, 0}, {SX, 0x82}, {SY, 0x06}}, 0x3A0F, true, V{}},
        {"pause, frame 17", enemy10_3a40, {{FRAME, 17}, {DIR, 0x30}}, {{MODE, 5}, {DIR, 0x30}}, 0x3A53, false, V{}},
        {"pause, frame 18: mode 2, facing the player", enemy10_3a40, {{FRAME, 18}, {DIR, 0x30}},
         {{MODE, 2}, {SET, 2}, {FRAME, 0}, {DIR, 192}}, 0x3A53, false, V{0}},
        {"level, frame 4", enemy10_3bb7, {{FRAME, 4}, {DIR, 0x30}}, {{DIR, 0x30}}, 0x3BCD, true, V{}},
        {"level, frame 5, 7Fh", enemy10_3bb7, {{FRAME, 5}, {DIR, 0x7F}}, {{DIR, 64}}, 0x3BCD, true, V{}},
        {"level, frame 5, 80h", enemy10_3bb7, {{FRAME, 5}, {DIR, 0x80}}, {{DIR, 192}}, 0x3BCD, true, V{}},
        {"straight", enemy10_3f33, {{FRAME, 5}, {DIR, 0x30}}, {{DIR, 0x30}}, 0x3F39, true, V{}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh(OX - 50, OY);
        // Mode 5 goes in before the case's own fields, so a 5 afterwards shows that the routine
        // left the mode alone.
        put({{MODE, 5}});
        run_case(k.before, k.fn, k.after, k.services, k.end);
        EXPECT_EQ(moved(), k.steps);
    }
}

TEST_F(KtEnemy10Movers, DelayedAimCountsDownThenAimsOnce) {
    // +68 = 4: four frames still, the aim on the fifth, steps from then on.
    fresh();
    host.enemy[28] = kt_host_answer_dl(0x30);
    put({{MODE, 5}, {DIR, 0x10}, {DELAY, 4}});
    // The record carries over from frame to frame: the delay reads 3, 2, 1, 0 after frames 1 to 4,
    // then FFFFh once frame 5 has aimed.
    for (int frame = 1; frame <= 7; frame++) {
        SCOPED_TRACE(frame);
        host.calls.clear();
        // Cleared every frame, so that moved() reports this frame's step and not an earlier one's.
        put({{W(ENEMY_OBJ_DX), 0}, {W(ENEMY_OBJ_X_FRACTION), 0}, {W(ENEMY_OBJ_DY), 0}, {W(ENEMY_OBJ_Y_FRACTION), 0}});
        V polls = call_polled(enemy10_3a12);
        bool aims = frame == 5;
        expect({{DELAY, frame < 5 ? 4 - frame : 0xFFFF}, {DIR, frame < 5 ? 0x10 : 0x30}}, aims ? V{28} : V{}, 0x3A3D,
               polls);
        EXPECT_EQ(moved(), frame >= 5);
    }
    // FFFFh never counts down, and 0 aims at once.
    fresh();
    put({{MODE, 5}, {DIR, 0x10}, {DELAY, 0xFFFF}});
    expect({{DELAY, 0xFFFF}, {DIR, 0x10}}, V{}, 0x3A3D, call_polled(enemy10_3a12));
    fresh();
    // An answer unlike the earlier 30h, so the direction must come from this call.
    host.enemy[28] = kt_host_answer_dl(0xC8);
    put({{MODE, 5}, {DIR, 0x10}, {DELAY, 0}});
    expect({{DELAY, 0xFFFF}, {DIR, 0xC8}}, V{28}, 0x3A3D, call_polled(enemy10_3a12));
}

TEST_F(KtEnemy10Movers, MarkerFlashesAndNeverMoves) {
    for (uint16_t frame : {1, 2, 3, 8, 9}) {
        SCOPED_TRACE(frame);
        fresh();
        put({{MODE, 5}, {FRAME, frame}, {HIT, 0}});
        V polls = call_polled(enemy10_3b7e);
        // Contact starts at 0 and must be 0 again on frame 9, so only frame 8 itself may set it,
        // not every frame from 8 on.
        expect({{COL, frame & 1 ? 15 : 14}, {BOXY, 64}, {HIT, frame == 8}, {X, OX}, {Y, OY}}, frame == 3 ? V{12} : V{},
               0x3BB4, polls);
        EXPECT_FALSE(moved());
    }
}

TEST_F(KtEnemy10Movers, ExpiryFreesFromFrame100) {
    // Frame 300 shows that the limit is a minimum, not a match on 100 alone.
    for (uint16_t frame : {99, 100, 300}) {
        SCOPED_TRACE(frame);
        fresh();
        put({{FRAME, frame}});
        // This routine ends in a plain RET with no polling key, so it is run through call() with
        // DS and SI set here.
        cpu->ds = host.data;
        cpu->si = kt_host_record(SLOT);
        EXPECT_TRUE(call(enemy10_3f28));
        EXPECT_EQ(f8(USE), frame >= 100 ? 0 : 1);
    }
}

}  // namespace

}  // namespace enemy10_movers_test
