// The player's pose choice and drawing through the fake graphics driver:
// the pose rules and their inner entries, the blink and the white flash,
// the death and stage-clear animations, the trail with its afterimages,
// the whip and the rope, as the drawing's description states them.
#include "tests/translated/ja/jo/jo_weapons_fixture.h"

namespace jo_player_draw_test {

namespace {

// Fills the two sprite-number tables that jo_choose_pose reads with recognisable values, so an
// expected pose tells which table entry was used. The at_rest baseline makes a plain call give
// pose 0; a case then overrides only the variables that its rule looks at. Speeds are stored with
// 8000h as zero, so 7FF0h is 16 units left or up and 800Fh is 15 units right or down.
struct JoPose : JoWeaponsTest {
    void SetUp() override {
        JoWeaponsTest::SetUp();
        // Stage-clear poses: 17 entries for steps 0 to 16, so step 5 gives pose 105.
        for (int i = 0; i < 17; i++) set8((uint16_t)(0x281C + i), (uint8_t)(100 + i));
        // Ladder poses: two climb frames share an entry, so frames 0 to 11 cover the six bytes;
        // frame 5 reads entry 2 and gives 52.
        for (int i = 0; i < 6; i++) set8((uint16_t)(0x27B6 + i), (uint8_t)(50 + i));
    }
    // The player standing at rest, facing right, with lives.
    void at_rest() {
        set({B(JO_HEALTH, 3), B(JO_STAGE_CLEARED, 0), B(JO_PLAYER_ATTACK, 0), B(JO_PLAYER_ATTACK_UP, 0),
             B(JO_PLAYER_CROUCH, 0), B(JO_PLAYER_AIRBORNE, 0), B(JO_PLAYER_HOOKED, 0), B(JO_CLIMB_HOLD, 0),
             B(JO_CLIMB_FRAME, 0xFF), B(JO_PLAYER_SKID, 0), B(JO_PLAYER_CREEP, 0), B(JO_PUSH_HOLD, 0),
             B(JO_PLAYER_HURT, 0), W(JO_PLAYER_FACING, 1), W(JO_PLAYER_SPEED_X, 0x8000), W(JO_PLAYER_SPEED_Y, 0x8000),
             B(JO_NO_DIRECTION, 1), B(JO_WALK_SAMPLE_FLAG, 0), W(JO_PLAYER_MOVE_X, 0), W(JO_CONVEYOR_PUSH, 0),
             B(JO_REDRAW_ONLY, 0), B(JO_PLAYER_POSE, 0), B(JO_PLAYER_DEATH_STEP, 0), B(JO_CLEAR_STEP, 0),
             B(JO_PLAYER_WALKING, 0), W(JO_PLAYER_HURT_TIMER, 0), W(JO_AFTERIMAGE_TIMER, 0)});
    }
};

// Runs the whole pose routine once per case. Several cases exist to fix the order of the rules: a
// cleared stage wins over an attack, running out of lives wins over being hurt, and a hurt player
// in the air keeps the air pose while one on the ground gets FFh.
TEST_F(JoPose, TheRules) {
    struct Case {
        const char* name;
        std::vector<JoVar> state;
        uint8_t pose;
    };
    // The hooked cases sit on both sides of the two angle limits: 70h to 90h is the middle pose
    // 37, and the poses 36 and 38 beyond it swap with the facing. In the air a sideways speed of
    // 15 units either way gives 10, even while rising. Walking steps the pose from 0 to 7 and back
    // to 0, and a conveyor push counts as a move.
    const Case cases[] = {
        {"at rest", {B(JO_PLAYER_POSE, 5)}, 0},
        {"standing attack 7, no climb frame", {B(JO_PLAYER_ATTACK, 7)}, 27},
        {"standing attack 7", {B(JO_PLAYER_ATTACK, 7), B(JO_CLIMB_FRAME, 0)}, 30},
        {"standing attack 1 in the air", {B(JO_PLAYER_ATTACK, 1), B(JO_PLAYER_AIRBORNE, 1)}, 28},
        {"standing attack 3", {B(JO_PLAYER_ATTACK, 3), B(JO_CLIMB_FRAME, 4)}, 30},
        {"upward attack 7", {B(JO_PLAYER_ATTACK, 7), B(JO_PLAYER_ATTACK_UP, 1)}, 42},
        {"upward attack 4", {B(JO_PLAYER_ATTACK, 4), B(JO_PLAYER_ATTACK_UP, 1)}, 42},
        {"upward attack 3", {B(JO_PLAYER_ATTACK, 3), B(JO_PLAYER_ATTACK_UP, 1)}, 41},
        {"crouching attack 1", {B(JO_PLAYER_ATTACK, 1), B(JO_PLAYER_CROUCH, 1)}, 20},
        {"crouching attack 6", {B(JO_PLAYER_ATTACK, 6), B(JO_PLAYER_CROUCH, 1)}, 22},
        {"attack ended in the air", {B(JO_PLAYER_ATTACK, 0xFF), B(JO_PLAYER_AIRBORNE, 1)}, 8},
        {"hooked 6Fh right", {B(JO_PLAYER_HOOKED, 1), B(JO_SWING_ANGLE, 0x6F)}, 38},
        {"hooked 70h right", {B(JO_PLAYER_HOOKED, 1), B(JO_SWING_ANGLE, 0x70)}, 37},
        {"hooked 90h right", {B(JO_PLAYER_HOOKED, 1), B(JO_SWING_ANGLE, 0x90)}, 37},
        {"hooked 91h right", {B(JO_PLAYER_HOOKED, 1), B(JO_SWING_ANGLE, 0x91)}, 36},
        {"hooked 6Fh left", {B(JO_PLAYER_HOOKED, 1), B(JO_SWING_ANGLE, 0x6F), W(JO_PLAYER_FACING, 0xFFFF)}, 36},
        {"hooked 70h left", {B(JO_PLAYER_HOOKED, 1), B(JO_SWING_ANGLE, 0x70), W(JO_PLAYER_FACING, 0xFFFF)}, 37},
        {"hooked 90h left", {B(JO_PLAYER_HOOKED, 1), B(JO_SWING_ANGLE, 0x90), W(JO_PLAYER_FACING, 0xFFFF)}, 37},
        {"hooked 91h left", {B(JO_PLAYER_HOOKED, 1), B(JO_SWING_ANGLE, 0x91), W(JO_PLAYER_FACING, 0xFFFF)}, 38},
        {"ladder", {B(JO_CLIMB_HOLD, 2), B(JO_CLIMB_FRAME, 5)}, 52},
        {"air falling", {B(JO_PLAYER_AIRBORNE, 1)}, 8},
        {"air rising", {B(JO_PLAYER_AIRBORNE, 1), W(JO_PLAYER_SPEED_Y, 0x7FF0)}, 9},
        {"air at 7FF1h rising", {B(JO_PLAYER_AIRBORNE, 1), W(JO_PLAYER_SPEED_X, 0x7FF1), W(JO_PLAYER_SPEED_Y, 0x7FF0)},
         10},
        {"air at 800Fh", {B(JO_PLAYER_AIRBORNE, 1), W(JO_PLAYER_SPEED_X, 0x800F)}, 10},
        {"air hurt", {B(JO_PLAYER_AIRBORNE, 1), B(JO_PLAYER_HURT, 1), W(JO_PLAYER_SPEED_Y, 0x7FF0)}, 9},
        {"skid", {B(JO_PLAYER_SKID, 1)}, 23},
        {"skid creeping", {B(JO_PLAYER_SKID, 1), B(JO_PLAYER_CREEP, 1)}, 24},
        {"pushing", {B(JO_PUSH_HOLD, 1)}, 34},
        {"pushing hurt", {B(JO_PUSH_HOLD, 1), B(JO_PLAYER_HURT, 1)}, 0xFF},
        {"crouching", {B(JO_PLAYER_CROUCH, 1)}, 11},
        {"standing hurt", {B(JO_PLAYER_HURT, 1)}, 0xFF},
        {"hurt pose over", {B(JO_PLAYER_POSE, 0xFF), B(JO_NO_DIRECTION, 0), W(JO_PLAYER_MOVE_X, 1)}, 1},
        {"hurt without lives", {B(JO_PLAYER_HURT, 1), B(JO_HEALTH, 0)}, 31},
        {"walking", {B(JO_PLAYER_POSE, 3), B(JO_NO_DIRECTION, 0), W(JO_PLAYER_MOVE_X, 1)}, 4},
        {"walk cycle wraps", {B(JO_PLAYER_POSE, 7), B(JO_NO_DIRECTION, 0), W(JO_PLAYER_MOVE_X, 0xFFFF)}, 0},
        {"walking, text box up", {B(JO_PLAYER_POSE, 3), B(JO_NO_DIRECTION, 0), W(JO_PLAYER_MOVE_X, 1),
                                  B(JO_REDRAW_ONLY, 1)},
         3},
        {"carried by a conveyor", {B(JO_PLAYER_POSE, 3), B(JO_NO_DIRECTION, 0), W(JO_CONVEYOR_PUSH, 1)}, 4},
        {"still, no move", {B(JO_PLAYER_POSE, 3), B(JO_NO_DIRECTION, 0)}, 0},
        {"walk sample", {B(JO_PLAYER_POSE, 3), B(JO_NO_DIRECTION, 0), B(JO_WALK_SAMPLE_FLAG, 1)}, 4},
        {"no direction but moving", {B(JO_PLAYER_POSE, 3), W(JO_PLAYER_SPEED_X, 0x8003), W(JO_PLAYER_MOVE_X, 1)},
         4},
        {"stage cleared", {B(JO_STAGE_CLEARED, 1), B(JO_CLEAR_STEP, 5), B(JO_PLAYER_ATTACK, 3)}, 105},
    };
    for (const Case& c : cases) {
        at_rest();
        set(c.state);
        // A marker value: the pose routine uses SI for its table look-ups and must hand the
        // caller's value back.
        cpu->si = 0x5A5A;
        ASSERT_TRUE(call(jo_choose_pose)) << c.name;
        EXPECT_EQ(var8(JO_PLAYER_POSE), c.pose) << c.name;
        EXPECT_EQ(cpu->si, 0x5A5A) << c.name;
    }
}

// Both animations pick the pose from a step counter and then advance it, so the counters have to
// be checked along with the poses: the death step runs on and wraps, the stage-clear step stops at
// its last entry.
TEST_F(JoPose, DeathAndStageClearSteps) {
    at_rest();
    set8(JO_HEALTH, 0);
    std::vector<int> poses;
    // The pose is 31 plus a quarter of the step: steps 0 to 3 give 31, steps 8 to 11 give 33.
    for (int i = 0; i < 12; i++) {
        ASSERT_TRUE(call(jo_choose_pose));
        poses.push_back(var8(JO_PLAYER_POSE));
    }
    EXPECT_EQ(poses, (std::vector<int>{31, 31, 31, 31, 32, 32, 32, 32, 33, 33, 33, 33}));
    EXPECT_EQ(var8(JO_PLAYER_DEATH_STEP), 12);
    // The step is a byte: it wraps.
    set8(JO_PLAYER_DEATH_STEP, 0xFF);
    ASSERT_TRUE(call(jo_choose_pose));
    // Step 255 divided by 4 is 63, well past the death sprites; the pose is still stored as
    // computed, with no limit applied.
    EXPECT_EQ(var8(JO_PLAYER_POSE), 31 + 63);
    EXPECT_EQ(var8(JO_PLAYER_DEATH_STEP), 0);

    at_rest();
    set8(JO_STAGE_CLEARED, 1);
    poses.clear();
    // Two calls more than the table has entries, to show that step 16 repeats instead of reading
    // past the table.
    for (int i = 0; i < 19; i++) {
        ASSERT_TRUE(call(jo_choose_pose));
        poses.push_back(var8(JO_PLAYER_POSE) - 100);
    }
    EXPECT_EQ(poses, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16, 16}));
    EXPECT_EQ(var8(JO_CLEAR_STEP), 16);
}

// Enters the pose routine at addresses in its middle, where the state that the code before would
// have left (the zero flag, AL, a saved SI on the stack) must be supplied by the test. The field
// pushed_si marks the entries that pop SI before they return.
TEST_F(JoPose, InnerEntries) {
    struct Case {
        const char* name;
        TranslatedFn fn;
        std::vector<JoVar> state;
        uint16_t al;
        bool zf, pushed_si;
        uint8_t pose;
        uint8_t clear_step;
    };
    // Entry 282Dh with ZF set resets the pose to 0, while 2837h with ZF set leaves it alone; with
    // ZF clear both advance it. 2958h lies past the facing test: angle 20h gives 38 although the
    // player faces left, where the whole routine gives 36 for a low angle.
    const Case cases[] = {
        {"282Dh ZF set", jo_282d, {B(JO_PLAYER_POSE, 5)}, 0, true, false, 0, 0},
        {"282Dh ZF clear", jo_282d, {B(JO_PLAYER_POSE, 5)}, 0, false, false, 6, 0},
        {"282Dh ZF clear, text box", jo_282d, {B(JO_PLAYER_POSE, 5), B(JO_REDRAW_ONLY, 1)}, 0, false, false, 5, 0},
        {"2837h ZF set", jo_2837, {B(JO_PLAYER_POSE, 5)}, 0, true, false, 5, 0},
        {"2837h ZF clear", jo_2837, {B(JO_PLAYER_POSE, 7)}, 0, false, false, 0, 0},
        // The attack-frame offset of 28B7h and 28FFh reads the swing stage
        // (DS:25FBh), 28CFh's and 290Fh's take AL.
        {"28B7h ZF set", jo_28b7, {B(JO_PLAYER_POSE, 28), B(JO_PLAYER_ATTACK, 5)}, 0, true, false, 30, 0},
        {"28B7h ZF clear", jo_28b7, {B(JO_PLAYER_POSE, 28), B(JO_PLAYER_ATTACK, 2)}, 0, false, false, 26, 0},
        {"28CFh", jo_28cf, {B(JO_PLAYER_POSE, 39)}, 6, false, false, 42, 0},
        {"28FFh", jo_28ff, {B(JO_PLAYER_POSE, 0), B(JO_PLAYER_ATTACK, 2)}, 0, false, false, 21, 0},
        {"290Fh", jo_290f, {B(JO_PLAYER_POSE, 10)}, 5, false, false, 15, 0},
        {"2958h", jo_2958, {B(JO_SWING_ANGLE, 0x20), W(JO_PLAYER_FACING, 0xFFFF)}, 0, false, false, 38, 0},
        {"2972h", jo_2972, {B(JO_CLEAR_STEP, 2)}, 0, false, true, 102, 3},
        {"2972h at 16", jo_2972, {B(JO_CLEAR_STEP, 16)}, 0, false, true, 116, 16},
        // 2988h only steps: the saved SI is popped before it.
        {"2988h", jo_2988, {B(JO_CLEAR_STEP, 7), B(JO_PLAYER_POSE, 9)}, 0, false, false, 9, 8},
    };
    for (const Case& c : cases) {
        at_rest();
        set(c.state);
        cpu->ax = c.al;
        // Only ZF is changed; the other flags stay as the last call left them.
        cpu->flags = (uint16_t)(c.zf ? (cpu->flags | RT_ZF) : (cpu->flags & ~RT_ZF));
        cpu->si = 0x1234;
        if (c.pushed_si) {
            // The word 4321h stands on the stack where the outer entry would have pushed SI, so
            // finding it in SI afterwards proves that the entry took it off.
            ASSERT_TRUE(call_inside(c.fn, {0x4321}, false)) << c.name;
            EXPECT_EQ(cpu->si, 0x4321) << c.name;
        } else {
            ASSERT_TRUE(call(c.fn)) << c.name;
        }
        EXPECT_EQ(var8(JO_PLAYER_POSE), c.pose) << c.name;
        EXPECT_EQ(var8(JO_CLEAR_STEP), c.clear_step) << c.name;
    }
    // jo_hurt_pose changes the flags only.
    at_rest();
    set({B(JO_PLAYER_POSE, 0xFF)});
    // The registers get marker values first, so that an accidental write shows up as a difference.
    KtRegs before = kt_jo_mark_registers(cpu, 0x3333);
    ASSERT_TRUE(call(jo_hurt_pose));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    EXPECT_EQ(var8(JO_PLAYER_POSE), 0);
}

// ---------------------------------------------------------------------------
// Drawing.

struct JoDraw : JoPose {
    // Chooses positions that can be read back from the drawn coordinates. The view (20, 100) less
    // the offset (1, 2) gives a base of (19, 98), and pose n moves it by (n, -n): a sprite drawn
    // at (30, 87) can only have used offset entry 11.
    void SetUp() override {
        JoPose::SetUp();
        driver();
        at_rest();
        set({W(JO_PLAYER_VIEW_X, 20), W(JO_PLAYER_VIEW_Y, 100), W(JO_VIEW_OFFSET, 1), W(JO_VIEW_OFFSET + 2, 2),
             W(JO_CAMERA, 0), W(JO_CAMERA + 2, 0), W(JO_PLAYER_X, 24), W(JO_PLAYER_Y, 147),
             W(JO_PLAYER_HURT_TIMER, 0), W(JO_AFTERIMAGE_TIMER, 0)});
        // Pose offsets: entry n = (n, -n).
        for (int n = 0; n < 80; n++) {
            set16((uint16_t)(JO_POSE_OFFSETS + 4 * n), (uint16_t)n);
            set16((uint16_t)(JO_POSE_OFFSETS + 4 * n + 2), (uint16_t)-n);
        }
        for (int i = 0; i < 12; i++) set8((uint16_t)(0x282D + i), (uint8_t)(1 + i));
        // Two groups of six bytes for the swing poses, negative for the left facing and positive
        // for the right, so that a mix-up of the groups changes the sign. Pose 37 facing right
        // reads byte 8, which is 9.
        for (int i = 0; i < 12; i++) set8((uint16_t)(0x290F + i), (uint8_t)(i < 6 ? -1 - i : 1 + i));
    }
    // Draws one frame and returns the driver requests it made, in order. It also checks that the
    // drawing leaves the registers as they were. The checks are EXPECT because ASSERT needs a
    // function that returns void.
    std::vector<Put> draw() {
        kt_jo_calls.clear();
        KtRegs before = kt_jo_mark_registers(cpu, cpu->es);
        EXPECT_TRUE(call(jo_draw_player));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        return puts();
    }
};

// Compares the one request of a frame in full: driver service, sprite word and place. Facing right
// adds 39 to the sprite number. Walking adds 12 to the pose, so pose 2 steps to 3 and is drawn as
// 15. The ladder uses the right-facing sprite for both facings, and the stage-cleared pose goes
// through service 5 with its own offset of (4, 47).
TEST_F(JoDraw, ThePlayerSprite) {
    struct Case {
        const char* name;
        std::vector<JoVar> state;
        Put put;
    };
    // The view less the view offset: (19, 98); the pose offset (n, -n).
    const Case cases[] = {
        {"standing right", {}, sprite(4, 39, 19, 98)},
        {"standing left", {W(JO_PLAYER_FACING, 0xFFFF)}, sprite(4, 0, 19, 98)},
        {"walking: 12 on", {B(JO_PLAYER_POSE, 2), B(JO_NO_DIRECTION, 0), W(JO_PLAYER_MOVE_X, 1), B(JO_PLAYER_WALKING, 1)},
         sprite(4, 15 + 39, 19 + 15, 98 - 15)},
        {"walk cycle without walking", {B(JO_PLAYER_POSE, 2), B(JO_NO_DIRECTION, 0), W(JO_PLAYER_MOVE_X, 1)},
         sprite(4, 3 + 39, 19 + 3, 98 - 3)},
        {"hurt: sprite 31", {B(JO_PLAYER_HURT, 1)}, sprite(4, 31 + 39, 19 + 31, 98 - 31)},
        // The white silhouette at the hurt timer's 20 only when no life is
        // left.
        {"not white at 20 with lives", {W(JO_PLAYER_HURT_TIMER, 20), B(JO_HEALTH, 6)}, sprite(4, 39, 19, 98)},
        {"white at 20 without lives",
         {W(JO_PLAYER_HURT_TIMER, 20), B(JO_HEALTH, 0), B(JO_PLAYER_DEATH_STEP, 4)},
         sprite(4, 0xF000 | (32 + 39), 19 + 32, 98 - 32)},
        {"not white at 22 without lives",
         {W(JO_PLAYER_HURT_TIMER, 22), B(JO_HEALTH, 0), B(JO_PLAYER_DEATH_STEP, 4)},
         sprite(4, 32 + 39, 19 + 32, 98 - 32)},
        {"ladder faces right", {W(JO_PLAYER_FACING, 0xFFFF), B(JO_CLIMB_HOLD, 1), B(JO_CLIMB_FRAME, 2)},
         sprite(4, 51 + 39, 19 + 51, 98 - 51)},
        {"crouching", {B(JO_PLAYER_CROUCH, 1), W(JO_PLAYER_FACING, 0xFFFF)}, sprite(4, 11, 19 + 11, 98 - 11)},
        {"stage cleared", {B(JO_STAGE_CLEARED, 1), B(JO_CLEAR_STEP, 2)}, sprite(5, 102, 19 + 4, 98 + 47)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        at_rest();
        set(c.state);
        EXPECT_EQ(draw(), std::vector<Put>{c.put});
        // The trail has eight entries of three words (x, y, sprite), and entry 7 is the newest;
        // its sprite word must equal the one drawn.
        EXPECT_EQ(var16((uint16_t)(JO_PLAYER_TRAIL + 7 * 6 + 4)), c.put.bx);  // the white flash included
    }
    // Pushing: the push sprite and offset, mirrored for the left facing.
    for (uint16_t facing : {(uint16_t)1, (uint16_t)0xFFFF}) {
        at_rest();
        set({B(JO_PUSH_HOLD, 1), B(JO_PUSH_COUNT, 5), W(JO_PLAYER_FACING, facing)});
        // Each facing has its own table with entries of 6 bytes. Two push counts share an entry,
        // so count 5 reads entry 2.
        uint16_t e = (uint16_t)((facing == 1 ? 0x27BC : 0x27EC) + 6 * 2);
        // Only the low byte, 7, reaches the sprite number; the high byte 11h must not show in the
        // result.
        set16(e, 0x1107);
        set16((uint16_t)(e + 2), 3);
        // The y offset is added as it is for both facings, while the x offset 3 is subtracted when
        // facing left.
        set16((uint16_t)(e + 4), (uint16_t)-5);
        EXPECT_EQ(draw(), std::vector<Put>{sprite(4, (uint16_t)(7 + (facing == 1 ? 39 : 0)),
                                                  (uint16_t)(19 + 34 + (facing == 1 ? 3 : -3)), 98 - 34 - 5)})
            << facing;
    }
}

// Under the descriptor of each build: the white silhouette, and the
// stage-cleared pose's step right (2 in the English build, 4 in the
// Japanese), both builds alike otherwise.
struct JoDrawBuilds : JoDraw, KtJoBuild {
    // The constructor runs before SetUp, so the build is chosen before the program is placed in
    // memory.
    JoDrawBuilds() { program = GetParam(); }
};

TEST_P(JoDrawBuilds, SilhouetteAndClearedPose) {
    // The one value that differs between the builds here; the other expectations are shared.
    const uint16_t step = GetParam() == &en_jo_module ? 2 : 4;
    at_rest();
    set({W(JO_PLAYER_HURT_TIMER, 20), B(JO_HEALTH, 6)});
    EXPECT_EQ(draw(), std::vector<Put>{sprite(4, 39, 19, 98)});
    at_rest();
    set({W(JO_PLAYER_HURT_TIMER, 20), B(JO_HEALTH, 0), B(JO_PLAYER_DEATH_STEP, 4)});
    EXPECT_EQ(draw(), std::vector<Put>{sprite(4, 0xF000 | (32 + 39), 19 + 32, 98 - 32)});
    at_rest();
    set({B(JO_STAGE_CLEARED, 1), B(JO_CLEAR_STEP, 2)});
    EXPECT_EQ(draw(), std::vector<Put>{sprite(5, 102, (uint16_t)(19 + step), 98 + 47)});
    at_rest();
    EXPECT_EQ(draw(), std::vector<Put>{sprite(4, 39, 19, 98)});
}

KT_JO_BUILDS(JoDrawBuilds);

// Covers the frames in which no sprite is requested, and checks which state moves on regardless: a
// blink frame leaves pose and hit box alone, a finished death still advances its pose and step.
TEST_F(JoDraw, BlinkAndDeath) {
    // Hurt timer 19: nothing, the pose kept, the hit box left as it was.
    set({W(JO_PLAYER_HURT_TIMER, 19), B(JO_PLAYER_POSE, 5), B(JO_PLAYER_ATTACK, 4)});
    // Marks the whip's hit box as live. Attack frame 4 is set as well, so a blink frame that went
    // on to the whip would touch it.
    set8(shot_at(0), 1);
    EXPECT_TRUE(draw().empty());
    EXPECT_EQ(var8(JO_PLAYER_POSE), 5);
    EXPECT_EQ(var8(shot_at(0)), 1);
    // Death step 12: the pose advances, nothing is drawn.
    at_rest();
    set({B(JO_HEALTH, 0), B(JO_PLAYER_DEATH_STEP, 12)});
    EXPECT_TRUE(draw().empty());
    // Step 12 gives 31 + 12 / 4 = 34, stored although the frame shows nothing.
    EXPECT_EQ(var8(JO_PLAYER_POSE), 34);
    EXPECT_EQ(var8(JO_PLAYER_DEATH_STEP), 13);
    // A long death: eleven frames drawn (31 four, 32 four, 33 three); the
    // step is a byte, so every 256 drawn frames the frame of step 255 and
    // the same eleven show again (the game's own drawing, kept).
    at_rest();
    set8(JO_HEALTH, 0);
    std::vector<int> drawn_at, sprites;
    // 560 frames go past two wraps of the byte-sized step, at frames 256 and 512, with room for
    // the eleven frames after the second.
    for (int f = 0; f < 560; f++) {
        std::vector<Put> p = draw();
        if (!p.empty()) {
            drawn_at.push_back(f);
            sprites.push_back(p[0].bx - 39);
        }
    }
    std::vector<int> want_at, want_sprites;
    const int eleven[11] = {31, 31, 31, 31, 32, 32, 32, 32, 33, 33, 33};
    // Frame 255 belongs to step 255, which becomes 0 in that frame and is drawn as 31 + 63 = 94,
    // just before the eleven frames start again at 256.
    for (int base : {0, 256}) {
        if (base) {
            want_at.push_back(base - 1);
            want_sprites.push_back(31 + 63);
        }
        for (int i = 0; i < 11; i++) {
            want_at.push_back(base + i);
            want_sprites.push_back(eleven[i]);
        }
    }
    want_at.push_back(511);
    want_sprites.push_back(31 + 63);
    for (int i = 0; i < 11; i++) {
        want_at.push_back(512 + i);
        want_sprites.push_back(eleven[i]);
    }
    EXPECT_EQ(drawn_at, want_at);
    EXPECT_EQ(sprites, want_sprites);
}

// An afterimage frame counts the timer down, moves the trail one entry towards the old end, stores
// the player as the newest entry and draws every second old entry. The timer limits 100, 75, 50
// and 25 each take away one image, the oldest first; the cases stand on both sides of each limit.
TEST_F(JoDraw, TrailAndAfterimages) {
    struct Case {
        uint16_t timer;
        std::vector<int> entries;  // drawn, after the shift
    };
    const Case cases[] = {
        {150, {0, 2, 4, 6}}, {101, {0, 2, 4, 6}}, {100, {0, 2, 4, 6}}, {99, {2, 4, 6}},
        {75, {2, 4, 6}},     {74, {4, 6}},        {50, {4, 6}},        {49, {6}},
        {25, {6}},           {24, {}},            {1, {}},
    };
    set({W(JO_CAMERA, 3), W(JO_CAMERA + 2, 4)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        at_rest();
        // Position and sprite both carry the entry's number, so a drawn image shows which entry it
        // came from.
        for (int i = 0; i < 8; i++) {
            set16((uint16_t)(JO_PLAYER_TRAIL + 6 * i), (uint16_t)(10 + i));
            set16((uint16_t)(JO_PLAYER_TRAIL + 6 * i + 2), (uint16_t)(50 + i));
            set16((uint16_t)(JO_PLAYER_TRAIL + 6 * i + 4), (uint16_t)(0x3200 + i));
        }
        set8(JO_AFTERIMAGE_PHASE, 1);
        set16(JO_AFTERIMAGE_TIMER, (uint16_t)(c.timer + 1));  // counted down first
        // The afterimages come first in the list and the player last, so he is painted over them.
        std::vector<Put> p = draw();
        ASSERT_EQ(p.size(), c.entries.size() + 1);
        for (size_t k = 0; k < c.entries.size(); k++) {
            // Entry e after the shift is entry e + 1 before it; the phase
            // is 2 by then, the image index counts from the first drawn.
            int e = c.entries[k];
            // The colour goes in the top four bits and the low four bits of the old high byte
            // stay. With timer 150 the first image is entry 0: colour 3, sprite word 3201h, at (11
            // - 3, 51 - 4) = (8, 47). The next is entry 2 with colour 4, word 4203h.
            uint8_t colour = (uint8_t)(1 + 2 + k);
            EXPECT_EQ(p[k], sprite(5, (uint16_t)(((0x32 & 0x0F) + 16 * colour) << 8 | (e + 1)), (uint16_t)(10 + e + 1 - 3),
                                   (uint16_t)(50 + e + 1 - 4)))
                << k;
        }
        // The newest entry: the player's place and sprite.
        EXPECT_EQ(var16((uint16_t)(JO_PLAYER_TRAIL + 42)), 24);
        // The trail keeps world positions; the camera is taken off when an image is drawn. So old
        // images stay in place while the view scrolls.
        EXPECT_EQ(var16((uint16_t)(JO_PLAYER_TRAIL + 44)), 147);
        EXPECT_EQ(var16((uint16_t)(JO_PLAYER_TRAIL + 46)), 39);
        EXPECT_EQ(var16(JO_AFTERIMAGE_TIMER), c.timer);
    }
    // Cleared entries are skipped.
    at_rest();
    // With timer 149 four images would be due, but the entries are empty; just the player remains.
    for (int i = 0; i < 48; i++) set8((uint16_t)(JO_PLAYER_TRAIL + i), 0);
    set16(JO_AFTERIMAGE_TIMER, 150);
    EXPECT_EQ(draw().size(), 1u);
    // Timer 24: the trail moves on, the player flashes in one frame of five.
    at_rest();
    // Below 25 no image is left to draw. Ten frames cover two rounds of the five-frame flash,
    // whatever phase it starts in.
    set16(JO_AFTERIMAGE_TIMER, 24);
    int flashes = 0;
    for (int f = 0; f < 10; f++) {
        std::vector<Put> p = draw();
        ASSERT_EQ(p.size(), 1u);
        flashes += (p[0].bx & 0xF000) == 0xF000;
        EXPECT_EQ(var16(JO_PLAYER_TRAIL + 36), 24);  // the entry before the newest
    }
    EXPECT_EQ(flashes, 2);
    EXPECT_EQ(var16(JO_AFTERIMAGE_TIMER), 14);
}

// The whip and the rope are extra requests made before the player's own. The first part checks the
// whip's table entry and its effect on the hit box in shot slot 0; the second checks the ends of
// the rope and the shift of the swinging player.
TEST_F(JoDraw, WhipAndRope) {
    // The level whip facing left in frame 7: entry 4 of the left half, BL + 6.
    for (int e = 0; e < 10; e++) {
        // Two tables of ten entries, five for the left facing and then five for the right: the
        // level whip at 2702h, the upward one at 277Ah. Frame 3 facing right reads entry 5 + 2 =
        // 7; frame 7 still reads the last entry of its half.
        set16((uint16_t)(0x2702 + 6 * e), (uint16_t)(e + 1));
        set16((uint16_t)(0x2702 + 6 * e + 2), (uint16_t)(2 * e));
        set16((uint16_t)(0x2702 + 6 * e + 4), (uint16_t)(0x0F10 + e));
        set16((uint16_t)(0x277A + 6 * e), (uint16_t)(e + 1));
        set16((uint16_t)(0x277A + 6 * e + 2), (uint16_t)(2 * e));
        set16((uint16_t)(0x277A + 6 * e + 4), (uint16_t)(0x0F30 + e));
    }
    struct Case {
        const char* name;
        uint8_t frame, up;
        uint16_t facing;
        Put whip;
        bool box;
    };
    const Case cases[] = {
        {"level left 7", 7, 0, 0xFFFF, sprite(4, 0x0114 + 6, 19 + 5, 98 + 8), false},
        {"level left 1", 1, 0, 0xFFFF, sprite(4, 0x0110 + 6, 19 + 1, 98), false},
        {"level right 3", 3, 0, 1, sprite(4, 0x0117, 19 + 8, 98 + 14), true},
        {"up right 5", 5, 1, 1, sprite(4, 0x0139 + 12, 19 + 10, 98 + 18), true},
        {"up left 2", 2, 1, 0xFFFF, sprite(4, 0x0131 + 12, 19 + 2, 98 + 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        at_rest();
        set({B(JO_PLAYER_ATTACK, c.frame), B(JO_PLAYER_ATTACK_UP, c.up), W(JO_PLAYER_FACING, c.facing),
             B(JO_CLIMB_FRAME, 0)});
        // The box starts live, so a 0 afterwards was written by the drawing. Frames 3 and 5 keep
        // it, frames 1, 2 and 7 clear it.
        set8(shot_at(0), 1);
        std::vector<Put> p = draw();
        ASSERT_EQ(p.size(), 2u);
        EXPECT_EQ(p[0], c.whip);
        EXPECT_EQ(var8(shot_at(0)), c.box ? 1 : 0);
    }
    // The rope: two lines a pixel apart, from near the pivot to the hand.
    set({W(JO_CAMERA, 2), W(JO_CAMERA + 2, 10)});
    struct Rope {
        uint16_t pivot_x, pivot_y;
        uint8_t angle;
        bool drawn;
    };
    for (Rope r : {Rope{30, 40, 0x80, true}, Rope{30, 40, 0x20, true}, Rope{1, 40, 0xC0, false},
                   Rope{30, 12, 0x00, false}, Rope{30, 14, 0x70, true}}) {
        at_rest();
        set({B(JO_PLAYER_HOOKED, 1), W(JO_SWING_PIVOT_X, r.pivot_x), W(JO_SWING_PIVOT_Y, r.pivot_y),
             B(JO_SWING_ANGLE, r.angle)});
        std::vector<Put> p = draw();
        // Columns are 8 pixels wide: pivot 30 with camera 2 starts at pixel 224, to which the
        // angle's share is added.
        uint16_t cx = (uint16_t)((r.pivot_x - 2) * 8 + hi(vx(r.angle), 7));
        uint16_t dx = (uint16_t)(r.pivot_y - 10 - 4 + hi(vy(r.angle), 5));
        // The hand end comes from the player's world position: (24 - 2) * 8 = 176 and 147 - 10 -
        // 44 = 93.
        uint16_t si = (24 - 2) * 8, di = 147 - 10 - 44;
        std::vector<Put> want;
        if (r.drawn) {
            want.push_back(Put{19, (uint16_t)(0x000B), cx, dx, si, di});
            want.push_back(Put{19, (uint16_t)(0x000B), (uint16_t)(cx + 1), dx, (uint16_t)(si + 1), di});
        }
        ASSERT_EQ(p.size(), want.size() + 1) << (int)r.angle;
        for (size_t i = 0; i < want.size(); i++) {
            EXPECT_EQ(p[i].cx, want[i].cx);
            EXPECT_EQ(p[i].dx, want[i].dx);
            EXPECT_EQ(p[i].si, want[i].si);
            EXPECT_EQ(p[i].di, want[i].di);
            EXPECT_EQ(p[i].service, 19);
            // Just the low byte of BX is compared, so a difference in its high byte does not fail
            // the test.
            EXPECT_EQ(p[i].bx & 0xFF, 11);
        }
        // The swing pose's x correction: the second group facing right.
        uint8_t pose = var8(JO_PLAYER_POSE);
        // For pose 37 this is 19 + 37 + 9 = 65: base, pose offset and byte 8 of the correction
        // tables.
        EXPECT_EQ(p.back().cx, (uint16_t)(19 + pose + (1 + 6 + 2 * (pose - 36))));
    }
    // That correction is a signed byte of the tables at 290Fh (facing left)
    // and 2915h: 5 and then -6 there move the pose 11 pixels apart.
    uint16_t corrected[2] = {0, 0};
    for (int k = 0; k < 2; k++) {
        at_rest();
        set({B(JO_PLAYER_HOOKED, 1), W(JO_SWING_PIVOT_X, 30), W(JO_SWING_PIVOT_Y, 40), B(JO_SWING_ANGLE, 0x80)});
        // Fills both groups with the same value, so the result does not depend on the facing.
        for (uint16_t at = 0x290F; at < 0x291B; at++) set8(at, k ? 0xFA : 0x05);
        corrected[k] = draw().back().cx;
    }
    EXPECT_EQ((uint16_t)(corrected[0] - corrected[1]), 11);
}

// With step FFh the player is drawn from his world position until the view y reaches 180. From
// then on the saved restart view and facing are put back and the world position is worked out from
// them.
TEST_F(JoDraw, TheFinalStageClearPhase) {
    set({W(JO_RESTART_VIEW, 30), W(JO_RESTART_VIEW + 2, 60), W(JO_RESTART_FACING, 0xFFFF), W(JO_CAMERA, 5),
         W(JO_CAMERA + 2, 7)});
    struct Case {
        uint16_t view_y;
        bool restored;
    };
    for (Case c : {Case{179, false}, Case{180, true}, Case{250, true}}) {
        at_rest();
        set({B(JO_CLEAR_STEP, 0xFF), W(JO_PLAYER_VIEW_Y, c.view_y), W(JO_PLAYER_X, 70), W(JO_PLAYER_Y, 90)});
        std::vector<Put> p = draw();
        // A restored view gives x = 30 + 5 + 4 = 39 and y = 60 + 7 + 47 = 114, drawn at (34, 107)
        // once the camera is taken off; otherwise (70, 90) is drawn at (65, 83).
        uint16_t x = c.restored ? 30 + 5 + 4 : 70, y = c.restored ? 60 + 7 + 47 : 90;
        EXPECT_EQ(p, std::vector<Put>{sprite(5, 0, (uint16_t)(x - 5), (uint16_t)(y - 7))}) << c.view_y;
        // Below the limit view y and facing must stay untouched, so the restart values cannot come
        // in early.
        EXPECT_EQ(var16(JO_PLAYER_VIEW_Y), c.restored ? 60 : c.view_y);
        EXPECT_EQ(var16(JO_PLAYER_FACING), c.restored ? 0xFFFF : 1);
    }
}

}  // namespace

}  // namespace jo_player_draw_test
