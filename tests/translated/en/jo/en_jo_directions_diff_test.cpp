// The player's direction handlers and their shared steps in the English
// build against their instructions rebuilt at their offsets and run by the
// interpreter: the walks at the view's edges and with a displacement set,
// on the ground and in the air, on a ladder with and without the jump
// button, up and down at and off a ladder, the rope pump, the facing, the
// platform cue and the neutral handler. Both runs must agree in registers,
// memory, instruction counts and polling points; the results are checked
// against what the handlers' description gives for each case.
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/en/jo/en_jo_directions_listing.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_directions_diff_test {

namespace {

struct EnJoDirectionsDiff : KtJoTest {
    EnJoDirectionsDiff() { program = &en_jo_module; }
    void SetUp() override {
        KtJoTest::SetUp();
        place();
        KtBytes bytes;
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_directions_listing(), &bytes, &error)) << error;
        kt_image_put(image, 0x3632, bytes);
    }
    // The player standing on the ground at view x `x`, at rest, facing
    // right, then `more`.
    KtDiffRun run(uint16_t entry, TranslatedFn fn, const char* name, uint16_t x,
                  std::function<void(CpuState*)> more = {}) {
        KtDiffRoutine s = kt_diff_routine(twin, image, entry, fn);
        s.seg = L;
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&](CpuState* c) {
                                                   kt_jo_mark_registers(c, data_seg());
                                                   c->ds = data_seg();
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   set16(JO_PLAYER_VIEW_X, x);
                                                   set16(JO_PLAYER_MOVE_X, 0);
                                                   set16(JO_PLAYER_SPEED_X, 0x8000);
                                                   set16(JO_PLAYER_FACING, 1);
                                                   set8(JO_PLAYER_AIRBORNE, 0);
                                                   set16(JO_CAMERA, 3);
                                                   if (more) more(c);
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.listing.end, "return") << name;
        return r.translation;
    }
};

TEST_F(EnJoDirectionsDiff, WalksAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
        uint16_t x, move, speed;
        uint8_t attack;
        uint16_t x_after, move_after, facing_after, ax;
    } cases[] = {
        {"right at 47h: to 48h, no displacement", 0x3833, jo_walk_right, 0x47, 0, 0x8000, 0, 0x48, 0, 1, 0x48},
        {"right at 48h: nothing moves", 0x3833, jo_walk_right, 0x48, 0, 0x8000, 0, 0x48, 0, 1, 0x49},
        {"right from rest: one byte", 0x3833, jo_walk_right, 0x20, 0, 0x8000, 0, 0x20, 1, 1, 0x21},
        {"right with a displacement set", 0x3833, jo_walk_right, 0x20, 2, 0x8000, 0, 0x20, 2, 1, 0x21},
        {"right while moving left", 0x3833, jo_walk_right, 0x20, 0, 0x7FFF, 0, 0x20, 0, 1, 0x21},
        {"right while attacking: no facing", 0x3833, jo_walk_right, 0x20, 0, 0x8000, 3, 0x20, 0, 0xFFFF, 0x21},
        {"left at 0: stays", 0x37F6, jo_walk_left, 0, 0, 0x8000, 0, 0, 0, 0xFFFF, 0xFFFF},
        {"left from rest: one byte", 0x37F6, jo_walk_left, 0x20, 0, 0x8000, 0, 0x20, 0xFFFF, 0xFFFF, 0x1F},
        {"left turns +1 into 0", 0x37F6, jo_walk_left, 0x20, 1, 0x8000, 0, 0x20, 0, 0xFFFF, 0x1F},
        {"left keeps FFFFh", 0x37F6, jo_walk_left, 0x20, 0xFFFF, 0x8000, 0, 0x20, 0xFFFF, 0xFFFF, 0x1F},
        {"left while moving right", 0x37F6, jo_walk_left, 0x20, 0, 0x8001, 0, 0x20, 0, 0xFFFF, 0x1F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffRun t = run(c.entry, c.fn, c.name, c.x, [&](CpuState*) {
            set16(JO_PLAYER_MOVE_X, c.move);
            set16(JO_PLAYER_SPEED_X, c.speed);
            set8(JO_PLAYER_ATTACK, c.attack);
            set16(JO_PLAYER_FACING, c.attack ? 0xFFFF : (c.entry == 0x3833 ? 0xFFFF : 1));
        });
        EXPECT_EQ(var16(JO_PLAYER_VIEW_X), c.x_after);
        EXPECT_EQ(var16(JO_PLAYER_MOVE_X), c.move_after);
        EXPECT_EQ(var16(JO_PLAYER_FACING), c.facing_after);
        EXPECT_EQ(t.regs.w[0], c.ax);
        EXPECT_EQ(t.regs.w[3], 1);  // DX
    }
}

TEST_F(EnJoDirectionsDiff, HandlersAgreeWithTheirInstructions) {
    // Right and left on the ground walk with the facing; in the air only the
    // ladder's side runs. On a ladder a push lowers the climbing byte unless
    // the jump button is held.
    struct Case {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
        uint8_t airborne, climbing;
        uint16_t input;
        uint16_t x_after;
        uint8_t walking, climbing_after;
    } cases[] = {
        {"right on the ground", 0x364B, jo_dir_right, 0, 0, 0, 0x21, 1, 0},
        {"right in the air", 0x364B, jo_dir_right, 1, 0, 0, 0x20, 0, 0},
        {"left on the ground", 0x3669, jo_dir_left, 0, 0, 0, 0x1F, 1, 0},
        {"left in the air", 0x3669, jo_dir_left, 1, 0, 0, 0x20, 0, 0},
        {"right on a ladder", 0x364B, jo_dir_right, 0, 4, 0x0001, 0x21, 1, 2},  // pushed twice: handler and walk
        {"right on a ladder, jump held", 0x364B, jo_dir_right, 0, 4, 0x0011, 0x21, 1, 4},
        {"left on a ladder, jump held", 0x3669, jo_dir_left, 0, 4, 0x0012, 0x1F, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.entry, c.fn, c.name, 0x20, [&](CpuState*) {
            set8(JO_PLAYER_AIRBORNE, c.airborne);
            set8(JO_CLIMB_HOLD, c.climbing);
            set16(JO_INPUT, c.input);
            set8(JO_PLAYER_WALKING, 0);
        });
        // The view x moves by the displacement's later step, not here: the
        // walk's byte stands in the displacement.
        EXPECT_EQ((uint16_t)(var16(JO_PLAYER_VIEW_X) + var16(JO_PLAYER_MOVE_X)), c.x_after);
        EXPECT_EQ(var8(JO_PLAYER_WALKING), c.walking);
        EXPECT_EQ(var8(JO_CLIMB_HOLD), c.climbing_after);
    }
    // Down, facing either way: the facing, then the down step (off a
    // ladder, almost still on the ground: the low jump armed, a crouch).
    for (uint16_t entry : {0x3687, 0x3693}) {
        SCOPED_TRACE(entry);
        const bool right = entry == 0x3687;
        run(entry, right ? jo_dir_down_right : jo_dir_down_left, "down", 0x20, [&](CpuState*) {
            set16(JO_PLAYER_FACING, right ? 0xFFFF : 1);
            set8(JO_CLIMB_HOLD, 0);
            set8(JO_PLAYER_CROUCH, 0);
        });
        EXPECT_EQ(var16(JO_PLAYER_FACING), right ? 1 : 0xFFFF);
        EXPECT_EQ(var8(JO_CLIMB_FRAME), 0xFF);
        EXPECT_EQ(var8(JO_PLAYER_CROUCH), 1);
    }
    // Neutral: the climbing byte back to 4 only on a ladder.
    for (uint8_t climbing : {0, 3}) {
        SCOPED_TRACE(climbing);
        run(0x3632, jo_dir_none, "neutral", 0x20, [&](CpuState*) {
            set8(JO_CLIMB_HOLD, climbing);
            set8(JO_PLAYER_WALKING, 1);
        });
        EXPECT_EQ(var8(JO_CLIMB_HOLD), climbing ? 4 : 0);
        EXPECT_EQ(var8(JO_NO_DIRECTION), 1);
        EXPECT_EQ(var8(JO_PLAYER_WALKING), 0);
    }
}


TEST_F(EnJoDirectionsDiff, UpAndDownAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
        uint8_t ladder, attack, climbing, frame, rising, airborne;
        uint16_t speed, facing;
        // after: view x, speed, frame, climbing, attack-up (up) or
        // crouch (down), low jump
        uint16_t x, speed_after;
        uint8_t frame_after, climbing_after, flag, low_jump;
    } cases[] = {
        // Up at a ladder climbs whatever the momentum, centred on the cell.
        {"up at a ladder", 0x369F, jo_dir_up, 1, 0, 0, 3, 0, 0, 0x8005, 1, 0x1F, 0x8000, 4, 4, 0, 0},
        {"up at a ladder, frame 0Bh", 0x369F, jo_dir_up, 1, 0, 4, 0x0B, 0, 0, 0x8000, 1, 0x1F, 0x8000, 0, 4, 0, 0},
        {"up at a ladder, frame FFh", 0x369F, jo_dir_up, 1, 0, 0, 0xFF, 0, 1, 0x8000, 1, 0x1F, 0x8000, 0, 4, 0, 0},
        {"up at a ladder while attacking, still", 0x369F, jo_dir_up, 1, 2, 0, 3, 0, 0, 0x8000, 1, 0x20, 0x8000, 3, 0, 0, 0},
        {"up on the ground, still", 0x369F, jo_dir_up, 0, 0, 0, 3, 0, 0, 0x8000, 1, 0x20, 0x8000, 3, 0, 1, 0},
        {"up on the ground, moving", 0x369F, jo_dir_up, 0, 0, 0, 3, 0, 0, 0x8001, 1, 0x20, 0x8001, 3, 0, 0, 0},
        {"up in the air", 0x369F, jo_dir_up, 0, 0, 0, 3, 0, 1, 0x8000, 1, 0x20, 0x8000, 3, 0, 0, 0},
        // Down on a ladder climbs down facing either way; rising counts as
        // off the ladder.
        {"down on a ladder, facing right", 0x374B, jo_dir_down, 0, 0, 4, 3, 0, 0, 0x8003, 1, 0x1F, 0x8000, 0x0A, 4, 0, 0},
        {"down on a ladder, facing left", 0x374B, jo_dir_down, 0, 0, 2, 3, 0, 0, 0x8003, 0xFFFF, 0x1F, 0x8000, 4, 4, 0, 0},
        {"down on a ladder while attacking", 0x374B, jo_dir_down, 0, 1, 4, 3, 0, 0, 0x8003, 1, 0x20, 0x8003, 3, 4, 0, 0},
        {"down on a ladder while rising", 0x374B, jo_dir_down, 0, 0, 4, 3, 1, 1, 0x8000, 1, 0x20, 0x8000, 0xFF, 0, 0, 0},
        {"down on the ground at 7FF8h", 0x374B, jo_dir_down, 0, 0, 0, 3, 0, 0, 0x7FF8, 1, 0x20, 0x7FF8, 0xFF, 0, 1, 1},
        {"down on the ground at 8008h, attack FFh", 0x374B, jo_dir_down, 0, 0xFF, 0, 3, 0, 0, 0x8008, 1, 0x20, 0x8008, 0xFF, 0, 1, 1},
        {"down on the ground at 8009h", 0x374B, jo_dir_down, 0, 0, 0, 3, 0, 0, 0x8009, 1, 0x20, 0x8009, 0xFF, 0, 0, 0},
        {"down on the ground while attacking", 0x374B, jo_dir_down, 0, 2, 0, 3, 0, 0, 0x8000, 1, 0x20, 0x8000, 0xFF, 0, 0, 1},
        {"down in the air", 0x374B, jo_dir_down, 0, 0, 0, 3, 0, 1, 0x8000, 1, 0x20, 0x8000, 0xFF, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.entry, c.fn, c.name, 0x20, [&](CpuState*) {
            set8(JO_LADDER_HERE, c.ladder);
            set8(JO_PLAYER_ATTACK, c.attack);
            set8(JO_CLIMB_HOLD, c.climbing);
            set8(JO_CLIMB_FRAME, c.frame);
            set8(JO_JUMP_FLAG, c.rising);
            set8(JO_PLAYER_AIRBORNE, c.airborne);
            set16(JO_PLAYER_SPEED_X, c.speed);
            set16(JO_PLAYER_FACING, c.facing);
            set8(JO_PLAYER_ATTACK_UP, 0);
            set8(JO_PLAYER_CROUCH, 0);
            set8(JO_LOW_JUMP, 0);
        });
        EXPECT_EQ(var16(JO_PLAYER_VIEW_X), c.x);
        EXPECT_EQ(var16(JO_PLAYER_SPEED_X), c.speed_after);
        EXPECT_EQ(var8(JO_CLIMB_FRAME), c.frame_after);
        EXPECT_EQ(var8(JO_CLIMB_HOLD), c.climbing_after);
        EXPECT_EQ(var8(c.entry == 0x369F ? JO_PLAYER_ATTACK_UP : JO_PLAYER_CROUCH), c.flag);
        EXPECT_EQ(var8(JO_LOW_JUMP), c.low_jump);
    }
}

TEST_F(EnJoDirectionsDiff, SharedStepsAgreeWithTheirInstructions) {
    // The rope pump: only on the rope, against the swing's sign, at angles
    // 74h-8Ch.
    struct Pump {
        uint8_t rope, angle;
        uint16_t speed, push, speed_after;
    } pumps[] = {
        {1, 0x74, 0x0005, 0xFFFF, 0x0006}, {1, 0x8C, 0x0005, 0xFFFF, 0x0006}, {1, 0x73, 0x0005, 0xFFFF, 0x0005},
        {1, 0x8D, 0x0005, 0xFFFF, 0x0005}, {1, 0x80, 0x0005, 0x0001, 0x0005}, {1, 0x80, 0xFFFB, 0x0001, 0xFFFA},
        {0, 0x80, 0x0005, 0xFFFF, 0x0005},
    };
    for (const Pump& p : pumps) {
        SCOPED_TRACE(p.angle);
        run(0x38FC, jo_swing_input, "rope pump", 0x20, [&](CpuState* c) {
            set8(JO_PLAYER_WAS_SWINGING, p.rope);
            set8(JO_SWING_ANGLE, p.angle);
            set16(JO_SWING_SPEED, p.speed);
            c->ax = p.push;
        });
        EXPECT_EQ(var16(JO_SWING_SPEED), p.speed_after);
    }
    // The facing: not on the rope, in the air or while attacking.
    struct Facing {
        uint8_t rope, airborne, attack;
        uint16_t after;
    } facings[] = {{0, 0, 0, 0xFFFF}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 2, 0, 0xFFFF}, {0, 0, 1, 1}};
    for (const Facing& f : facings) {
        run(0x38E0, jo_set_facing, "facing", 0x20, [&](CpuState* c) {
            set8(JO_PLAYER_HOOKED, f.rope);
            set8(JO_PLAYER_AIRBORNE, f.airborne);
            set8(JO_PLAYER_ATTACK, f.attack);
            set16(JO_PLAYER_STEP, 1);
            c->ax = 0xFFFF;
        });
        EXPECT_EQ(var16(JO_PLAYER_FACING), f.after);
        EXPECT_EQ(var16(JO_PLAYER_STEP), f.after);
    }
    // The ladder pushes: only on a ladder, off the rope, not attacking.
    struct Push {
        uint16_t entry;
        TranslatedFn fn;
        uint8_t rope, climbing, attack;
        uint16_t input;
        uint8_t climbing_after;
        uint16_t facing_after;
    } pushes[] = {
        {0x3884, jo_ladder_right, 0, 4, 0, 0x0008, 3, 1},      {0x3884, jo_ladder_right, 0, 4, 0, 0x0018, 4, 1},
        {0x38B2, jo_ladder_left, 0, 1, 0, 0x0004, 0, 0xFFFF},  {0x38B2, jo_ladder_left, 1, 4, 0, 0x0004, 4, 0x0100},
        {0x3884, jo_ladder_right, 0, 0, 0, 0x0008, 0, 0x0100}, {0x3884, jo_ladder_right, 0, 4, 5, 0x0008, 4, 0x0100},
    };
    for (const Push& p : pushes) {
        run(p.entry, p.fn, "ladder push", 0x20, [&](CpuState*) {
            set8(JO_PLAYER_HOOKED, p.rope);
            set8(JO_CLIMB_HOLD, p.climbing);
            set8(JO_PLAYER_ATTACK, p.attack);
            set16(JO_INPUT, p.input);
            set16(JO_PLAYER_FACING, 0x0100);
        });
        EXPECT_EQ(var8(JO_CLIMB_HOLD), p.climbing_after);
        EXPECT_EQ(var16(JO_PLAYER_FACING), p.facing_after);
    }
    // The platform cue follows DS:2A85h = 1 only.
    for (uint8_t signal : {0, 1, 2}) {
        run(0x3872, jo_walk_sample, "platform cue", 0x20, [&](CpuState*) {
            set8(JO_OBJECT_SIGNAL, signal);
            set8(JO_WALK_SAMPLE_FLAG, 7);
        });
        EXPECT_EQ(var8(JO_WALK_SAMPLE_FLAG), signal == 1 ? 1 : 0);
    }
}

}  // namespace

}  // namespace en_jo_directions_diff_test
