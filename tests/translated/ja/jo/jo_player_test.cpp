// The player routine: its steps and what they see of the input, the speed
// and pause keys, the direction handlers, the jump and the ground speed, as
// the player's description states them.
#include "runtime/pc98/keyboard.h"
#include "tests/translated/ja/jo/jo_player_fixture.h"

namespace jo_player_test {

namespace {

// Key codes of the PC-98 keyboard. In the input word the keypad's 8, 2, 4 and 6 become bits 0 to 3
// (up, down, left, right) and Z becomes bit 4, so 6 and Z together read as 0018h.
enum : uint8_t { K_ESC = 0x00, K_Z = 0x29, K_X = 0x2A, K_KP8 = 0x43, K_KP4 = 0x46, K_KP6 = 0x48, K_KP2 = 0x4B };

// Sets the exact group of held keys: the others are released first, so nothing stays down from an
// earlier call.
void hold(std::initializer_list<uint8_t> keys) {
    for (int i = 0; i < KEY_CODES; i++) host_key_set_held((uint8_t)i, 0);
    for (uint8_t k : keys) host_key_set_held(k, 1);
}

// The offset the test's direction table names for every input: it has no
// entry, so the recorder answers it.
enum : uint16_t { RECORDED_HANDLER = 0x35A5 };

// A live shot's routine without an entry (the shot-kind table's word for
// weapon 0): the shot pass, the player's last step but the sync, runs it.
enum : uint16_t { SHOT_PROBE = 0x3F19 };

// What one recorded step found in memory at the moment it ran. Values that the routine changes
// again before it returns can only be checked this way.
struct Seen {
    uint16_t off, input, move_x, move_y, speed_x;
    size_t music_calls;  // INT 60h calls up to there
};

struct JoPlayerRoutine : JoPlayerTest {
    std::vector<Seen> seen;
    // Puts recorders at two points of the routine, the direction handler and a shot's own routine
    // near the end. A frame normally leaves two entries in seen, and together they bracket the
    // steps between.
    void SetUp() override {
        JoPlayerTest::SetUp();
        // The loop variable is a reference, so this overwrites the table itself. With the recorder
        // behind every input word, no real handler changes the state under test.
        for (uint16_t& t : table) t = RECORDED_HANDLER;
        put_table();
        // A floor under the player: view (20, 100), camera (0, 0), map 40 x 12.
        map(40, 12);
        floor_row(9, 0, 39);
        set16(JO_PLAYER_VIEW_X, 20);
        set16(JO_PLAYER_VIEW_Y, 96);
        sync();
        // Makes the shot in the second 20h-byte slot live; without a live shot the last recorder
        // would not run.
        set8(JO_SHOT_TABLE + 0x20, 1);
        set8(JO_SHOT_TABLE + 0x20 + 7, 1);
        set_cs16(JO_SHOT_KIND_TABLE, SHOT_PROBE);
        // The first and the last recorded step note what they see.
        for (uint16_t off : {(uint16_t)RECORDED_HANDLER, (uint16_t)SHOT_PROBE})
            kt_jo_answer(off, [this, off](CpuState* c) {
                seen.push_back({off, var16(JO_INPUT), var16(JO_PLAYER_MOVE_X), var16(JO_PLAYER_MOVE_Y),
                                var16(JO_PLAYER_SPEED_X), kt_int_calls_of(0x60).size()});
                // Returns to the caller as the replaced routine would, so the rest of the frame
                // goes on.
                kt_jo_return(c);
            });
    }
    // Restores the relation that the routine keeps at the end of a frame: world position = view +
    // camera + (4, 47). If it does not hold at the start of a frame, the difference is taken as a
    // move.
    void sync() {
        set16(JO_PLAYER_X, (uint16_t)(var16(JO_PLAYER_VIEW_X) + var16(JO_CAMERA) + 4));
        set16(JO_PLAYER_Y, (uint16_t)(var16(JO_PLAYER_VIEW_Y) + var16(JO_CAMERA + 2) + 47));
    }
    // Runs one frame and keeps just that frame's records. A failed ASSERT leaves this helper only,
    // so callers check the size of seen before they index it.
    void frame() {
        seen.clear();
        ASSERT_TRUE(call(jo_player));
    }
};

// Shows the order of the steps without recording each one: the two recorders give the ends, and
// the music requests counted between them show what ran in the middle.
TEST_F(JoPlayerRoutine, StepsInOrderAndThePositionSynced) {
    // The second button: between the direction handler and the shot pass
    // the special-weapon step asks the music driver for 1Bh, then the
    // attack starts with effect 12.
    hold({K_X});
    sound_on();
    frame();
    std::vector<uint16_t> order;
    for (const Seen& s : seen) order.push_back(s.off);
    EXPECT_EQ(order, (std::vector<uint16_t>{RECORDED_HANDLER, SHOT_PROBE}));
    ASSERT_EQ(seen.size(), 2u);
    // The music-driver requests between the two (AH, and AL of the effect).
    std::vector<uint16_t> music;
    std::vector<KtIntCall> calls = kt_int_calls_of(0x60);
    // Takes the requests made after the first recorder and before the second. AL is kept for
    // effects (AH 03h), where it is the effect number; for other services it is cleared so that
    // the comparison rests on AH alone.
    for (size_t i = seen[0].music_calls; i < seen[1].music_calls && i < calls.size(); i++)
        music.push_back((calls[i].ax >> 8) == 0x03 ? calls[i].ax : (uint16_t)(calls[i].ax & 0xFF00));
    EXPECT_EQ(music, (std::vector<uint16_t>{0x1B00, 0x030C}));
    EXPECT_EQ(var8(JO_PLAYER_ATTACK), 1);
    // Standing on the floor the world position follows the view.
    EXPECT_EQ(var16(JO_PLAYER_X), var16(JO_PLAYER_VIEW_X) + var16(JO_CAMERA) + 4);
    EXPECT_EQ(var16(JO_PLAYER_Y), var16(JO_PLAYER_VIEW_Y) + var16(JO_CAMERA + 2) + 47);
    // The sync is the last step and leaves the new world y in AX.
    EXPECT_EQ(cpu->ax, var16(JO_PLAYER_Y));
}

// Code outside the player routine moves him by changing his world position. The routine must find
// the difference from the view at the start of the frame, before the direction handler adds its
// own step.
TEST_F(JoPlayerRoutine, AWorldPositionMovedFromOutsideIsTheFramesMove) {
    hold({});
    for (int n : {3, -2, 0}) {
        sync();
        set16(JO_PLAYER_X, (uint16_t)(var16(JO_PLAYER_X) + n));
        // The opposite sign on y makes a swap of the two axes visible.
        set16(JO_PLAYER_Y, (uint16_t)(var16(JO_PLAYER_Y) - n));
        frame();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].move_x, (uint16_t)n) << n;
        EXPECT_EQ(seen[0].move_y, (uint16_t)-n) << n;
    }
}

// A locked or cleared frame still runs both recorded steps, but they see an input of 0, and the
// conveyor is not probed. Only the value 1 locks; 2 leaves the player free.
TEST_F(JoPlayerRoutine, LockAndStageClearHideTheInputAndSkipTheConveyor) {
    struct Case {
        const char* name;
        uint8_t lock, cleared;
        uint16_t input;     // what every step sees
        uint16_t conveyor;  // jo_conveyor_push after the frame
    };
    const Case cases[] = {
        {"free", 0, 0, 0x0018, 1},
        {"locked", 1, 0, 0, 0x0077},
        {"cleared", 0, 1, 0, 0x0077},
        {"lock 2 is no lock", 2, 0, 0x0018, 1},
    };
    // Conveyor tiles pushing right under both feet, probed this frame.
    for (uint16_t c = 0; c < 40; c++) tile(c, 9, 0xFE);
    set8(JO_CONVEYORS_ON, 1);
    hold({K_KP6, K_Z});
    for (const Case& c : cases) {
        set8(JO_PLAYER_INPUT_LOCK, c.lock);
        set8(JO_STAGE_CLEARED, c.cleared);
        // Set again for each case, because the frame may change it and the conveyor is probed on
        // certain frames only.
        set8(JO_FRAME_PARITY, 0);
        // A value the probe does not produce here: finding 0077h afterwards means that the
        // conveyor step was skipped.
        set16(JO_CONVEYOR_PUSH, 0x0077);
        set16(JO_INPUT, 0);
        sync();
        frame();
        ASSERT_EQ(seen.size(), 2u) << c.name;
        for (const Seen& s : seen) EXPECT_EQ(s.input, c.input) << c.name << " at " << std::hex << s.off;
        EXPECT_EQ(var16(JO_CONVEYOR_PUSH), c.conveyor) << c.name;
    }
}

// While the hurt timer is 15 or more the hurt flag stays, the sideways speed is forced to rest and
// up, left and right are masked out. The held keys read 0017h; without up and left that is 0012h,
// so down and the jump button still get through. At 14 the flag goes and the full word returns.
TEST_F(JoPlayerRoutine, KnockBackDropsUpLeftRightWhileTheTimerIsHigh) {
    struct Case {
        uint16_t timer;
        uint8_t hurt_after;
        uint16_t input;
        bool speed_zeroed;
    };
    const Case cases[] = {{21, 1, 0x0012, true}, {15, 1, 0x0012, true}, {14, 0, 0x0017, false}, {0, 0, 0x0017, false}};
    hold({K_KP8, K_KP2, K_KP4, K_Z});
    for (const Case& c : cases) {
        set8(JO_PLAYER_HURT, 1);
        set16(JO_PLAYER_HURT_TIMER, c.timer);
        // Five units to the right, so that a forced 8000h can be told from a speed left alone.
        set16(JO_PLAYER_SPEED_X, 0x8005);
        set16(JO_INPUT, 0);
        sync();
        frame();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(var8(JO_PLAYER_HURT), c.hurt_after) << c.timer;
        EXPECT_EQ(seen[0].input, c.input) << c.timer;
        EXPECT_EQ(seen[0].speed_x == 0x8000, c.speed_zeroed) << c.timer;
    }
}

// ---------------------------------------------------------------------------
// Speed keys and pause.

void pass_keys(CpuState* cpu) { kt_int_pass(cpu, 0x18); }

// Bit 4000h lengthens the frame period up to 10 and bit 0200h shortens it down to 0; with both set
// the shortening wins. After a change the routine waits for the key and clears the whole input
// word. At a limit it does not wait and removes only its own two bits, so C33Fh becomes 813Fh.
TEST_F(JoPlayerTest, SpeedKeysChangeTheFramePeriodByOnePerPress) {
    struct Case {
        uint16_t input, vsyncs, vsyncs_after;
        bool waits;
        uint16_t input_after;
    };
    const Case cases[] = {
        {0x4000, 5, 6, true, 0},      {0x4000, 9, 10, true, 0},   {0x4000, 10, 10, false, 0},
        {0x0200, 5, 4, true, 0},      {0x0200, 0, 0, false, 0},   {0x4200, 5, 4, true, 0},
        {0x4200, 0, 0, false, 0},     {0x4013, 3, 4, true, 0},    {0x0000, 3, 3, false, 0},
        {0xFFFF, 3, 2, true, 0},      {0xC33F, 0, 0, false, 0x813F}, {0x0213, 0, 0, false, 0x0013},
    };
    // With no key held the wait for release ends by itself.
    hold({});
    kt_int_hook(cpu, 0x18, pass_keys);
    for (const Case& c : cases) {
        kt_int_calls.clear();
        set16(JO_INPUT, c.input);
        set16(JO_FRAME_VSYNCS, c.vsyncs);
        ASSERT_TRUE(call(jo_speed_keys));
        EXPECT_EQ(var16(JO_FRAME_VSYNCS), c.vsyncs_after) << std::hex << c.input << " " << c.vsyncs;
        // The wait reads the keyboard through INT 18h, so a call of that service is the sign that
        // it took place.
        EXPECT_EQ(!kt_int_calls_of(0x18).empty(), c.waits) << std::hex << c.input << " " << c.vsyncs;
        EXPECT_EQ(var16(JO_INPUT), c.input_after) << std::hex << c.input << " " << c.vsyncs;
    }
}

// The pause test's keys: ESC held or not by the count of key reads, and
// time passing at each read.
int key_reads;
std::vector<std::pair<int, bool>> esc_script;  // from read n on, ESC held or not
// Stands in for the player's finger during the pause: on a read of key group 0, where ESC is, it
// looks up the state for this read in the script and sets the key before the real service answers.
void scripted_esc(CpuState* cpu) {
    if (rt_hi(cpu->ax) == 0x04 && rt_lo(cpu->ax) == 0x00) {
        bool held = false;
        // The last entry whose start has been reached wins, so the script must be in rising order.
        for (const auto& s : esc_script)
            if (key_reads >= s.first) held = s.second;
        host_key_set_held(K_ESC, held);
        key_reads++;
        // A quarter of a frame passes per read; otherwise the clock would stand still while the
        // pause loops.
        cpu->cycles += kt_jo_frame_cycles() / 4;
    }
    kt_int_pass(cpu, 0x18);
}

// The key that started the pause is still down when the routine begins, so it must first see a
// release, then a new press, then that key's release, before it returns.
TEST_F(JoPlayerTest, PauseWaitsForReleasePressAndReleaseWithTheMachineRunning) {
    hold({});
    kt_int_hook(cpu, 0x18, scripted_esc);
    // Held for reads 0 to 29, up to 59 released, up to 89 pressed again, then released for good.
    esc_script = {{0, true}, {30, false}, {60, true}, {90, false}};
    key_reads = 0;
    set16(JO_INPUT, 0x0100);
    int32_t frames = pc98_frame_counter();
    ASSERT_TRUE(call(jo_pause));
    EXPECT_EQ(var16(JO_INPUT), 0);
    // Ten reads give each change; the last release needs reads past 90.
    EXPECT_GE(key_reads, 100);
    // A hundred reads at a quarter of a frame are 25 frames, so the machine's clock ran on during
    // the pause.
    EXPECT_GT(pc98_frame_counter() - frames, 20);

    // Any other word with the pause bit returns at once.
    for (uint16_t w : {0x0101, 0x0110, 0x8100, 0x0300, 0x0000}) {
        // Counts from zero again: a single key read here would mean that the pause was entered. A
        // word of exactly 0100h pauses; an extra bit beside it makes the routine return with the
        // word unchanged.
        key_reads = 0;
        set16(JO_INPUT, w);
        ASSERT_TRUE(call(jo_pause));
        EXPECT_EQ(key_reads, 0) << std::hex << w;
        EXPECT_EQ(var16(JO_INPUT), w);
    }
}

// ---------------------------------------------------------------------------
// Direction handlers.

struct DirCase {
    const char* name;
    uint16_t input;
    std::vector<JoVar> before;
    std::vector<JoVar> after;
};

// Calls the direction step alone, on variables set for each case, without the rest of the frame.
// The jump and ground-speed fixtures build on the same rest state.
struct JoDirection : JoPlayerTest {
    // Applies a case's before list on top of the rest state and compares just the variables in its
    // after list; a variable that is not named there is not checked.
    void run_cases(const std::vector<DirCase>& cases, int frames = 1) {
        for (const DirCase& c : cases) {
            SetUp2();
            set(c.before);
            for (int i = 0; i < frames; i++) {
                // Written before each frame, since the input word belongs to the frame and may
                // have been changed by the last call.
                set16(JO_INPUT, c.input);
                ASSERT_TRUE(call(jo_player_direction)) << c.name;
            }
            EXPECT_EQ(differ(c.after), "") << c.name;
        }
    }
    // The player at rest on the ground at view (20, 100), camera (8, 0).
    void SetUp2() {
        // Resets variables only, so cases can follow each other in one placed program. Variables
        // missing from this list keep the last case's value, which is why the jump and ground
        // runners set more of their own.
        static const JoVar rest[] = {
            W(JO_PLAYER_VIEW_X, 20), W(JO_PLAYER_VIEW_Y, 100), W(JO_CAMERA, 8), W(JO_PLAYER_MOVE_X, 0),
            W(JO_PLAYER_MOVE_Y, 0), W(JO_PLAYER_SPEED_X, 0x8000), W(JO_PLAYER_SPEED_Y, 0x8000),
            W(JO_PLAYER_FACING, 1), W(JO_PLAYER_STEP, 0), B(JO_PLAYER_WALKING, 0), B(JO_PLAYER_AIRBORNE, 0),
            B(JO_PLAYER_ATTACK, 0), B(JO_PLAYER_ATTACK_UP, 0), B(JO_PLAYER_CROUCH, 0), B(JO_HEAD_BLOCKED, 0),
            B(JO_CLIMB_HOLD, 0), B(JO_CLIMB_FRAME, 0xFF), B(JO_LADDER_HERE, 0), B(JO_LOW_JUMP, 0),
            B(JO_JUMP_FLAG, 0), B(JO_PLAYER_SKID, 0), B(JO_NO_DIRECTION, 0), B(JO_PLAYER_HOOKED, 0),
        };
        set(std::vector<JoVar>(rest, rest + sizeof rest / sizeof rest[0]));
    }
};

// A sideways key adds one to the move and turns the player, but not when the move already goes
// that way: right with a move of 2 stays 2, left makes it 1. A speed in the other direction
// cancels the step. In the air or during an attack neither move nor facing changes. At view x 71
// the view itself goes to 72 and no move is left.
TEST_F(JoDirection, WalkingSteps) {
    run_cases({
        {"right from rest", 0x0008, {W(JO_PLAYER_FACING, 0xFFFF)},
         {W(JO_PLAYER_MOVE_X, 1), W(JO_PLAYER_FACING, 1), W(JO_PLAYER_STEP, 1), B(JO_PLAYER_WALKING, 1)}},
        {"left from rest", 0x0004, {},
         {W(JO_PLAYER_MOVE_X, 0xFFFF), W(JO_PLAYER_FACING, 0xFFFF), W(JO_PLAYER_STEP, 0xFFFF),
          B(JO_PLAYER_WALKING, 1)}},
        {"left with a move of 2", 0x0004, {W(JO_PLAYER_MOVE_X, 2)}, {W(JO_PLAYER_MOVE_X, 1)}},
        {"right with a move of 2", 0x0008, {W(JO_PLAYER_MOVE_X, 2)}, {W(JO_PLAYER_MOVE_X, 2)}},
        {"left with a move of -1", 0x0004, {W(JO_PLAYER_MOVE_X, 0xFFFF)}, {W(JO_PLAYER_MOVE_X, 0xFFFF)}},
        {"right moving left", 0x0008, {W(JO_PLAYER_SPEED_X, 0x7FFF)}, {W(JO_PLAYER_MOVE_X, 0)}},
        {"left moving right", 0x0004, {W(JO_PLAYER_SPEED_X, 0x8001)}, {W(JO_PLAYER_MOVE_X, 0)}},
        {"right from view x 71", 0x0008, {W(JO_PLAYER_VIEW_X, 71)}, {W(JO_PLAYER_VIEW_X, 72), W(JO_PLAYER_MOVE_X, 0)}},
        {"left at view x 0", 0x0004, {W(JO_PLAYER_VIEW_X, 0)}, {W(JO_PLAYER_VIEW_X, 0), W(JO_PLAYER_MOVE_X, 0)}},
        {"right in the air", 0x0008, {B(JO_PLAYER_AIRBORNE, 1), W(JO_PLAYER_FACING, 0xFFFF)},
         {W(JO_PLAYER_MOVE_X, 0), W(JO_PLAYER_FACING, 0xFFFF), B(JO_PLAYER_WALKING, 0)}},
        {"right attacking", 0x0008, {B(JO_PLAYER_ATTACK, 3), W(JO_PLAYER_FACING, 0xFFFF)},
         {W(JO_PLAYER_MOVE_X, 0), W(JO_PLAYER_FACING, 0xFFFF)}},
        {"left after an air attack", 0x0004, {B(JO_PLAYER_ATTACK, 0xFF)},
         {W(JO_PLAYER_MOVE_X, 0), W(JO_PLAYER_FACING, 1)}},
        {"none", 0x0000, {B(JO_PLAYER_WALKING, 1)}, {B(JO_NO_DIRECTION, 1), B(JO_PLAYER_WALKING, 0)}},
        {"right and left: the table's none", 0x000C, {}, {B(JO_NO_DIRECTION, 1), W(JO_PLAYER_MOVE_X, 0)}},
        {"on the rope the facing stays", 0x0004, {B(JO_PLAYER_HOOKED, 1)}, {W(JO_PLAYER_FACING, 1)}},
    });
    // The table decides: entry 0Ch naming the left handler walks left.
    table[0x0C] = 0x3669;
    // Entry 03h is the word for up and down held together; it now names the handler that entry 02h
    // reaches for down.
    table[0x03] = 0x374B;
    // The array is the test's own copy; the routine sees the change only after it is written back.
    put_table();
    run_cases({
        {"right and left: the table's left", 0x000C, {}, {W(JO_PLAYER_MOVE_X, 0xFFFF), B(JO_NO_DIRECTION, 0)}},
        {"up and down: the table's down", 0x0003, {}, {B(JO_PLAYER_CROUCH, 1), B(JO_LOW_JUMP, 1)}},
    });
}

// A climbing player is centred on his cell, four bytes wide: camera 8 + view 21 = 29 lies in the
// cell from 28, whose byte 2 is 30, so the view becomes 22. Starting from view 24 the cell begins
// at 32 and the view becomes 26.
TEST_F(JoDirection, LaddersCrouchAndTheUpwardAttack) {
    // Camera x 8, view x 21: the left edge on byte 2 of its cell is 22.
    const JoVar ladder = B(JO_LADDER_HERE, 1);
    // Climbing up sets a speed of two lines and steps the climb frame from 0 to 11; FFh means not
    // climbing and goes to 0. Climbing down sets four lines and a fixed frame, 10 facing right or
    // 4 facing left. A crouch needs a speed within 8 units of rest, so 8008h and 7FF8h still
    // crouch and 8009h and 7FF7h do not.
    run_cases({
        {"climb up", 0x0001, {ladder, W(JO_PLAYER_VIEW_X, 21), B(JO_CLIMB_FRAME, 3), W(JO_PLAYER_MOVE_X, 1),
                              W(JO_CONVEYOR_PUSH, 1), B(JO_JUMP_FLAG, 1)},
         {W(JO_PLAYER_VIEW_X, 22), B(JO_CLIMB_FRAME, 4), B(JO_CLIMB_HOLD, 4), W(JO_PLAYER_SPEED_Y, 0x7FFE),
          W(JO_PLAYER_MOVE_X, 0), W(JO_CONVEYOR_PUSH, 0), B(JO_JUMP_FLAG, 0), B(JO_PLAYER_ATTACK_UP, 0)}},
        {"climb up wraps", 0x0001, {ladder, B(JO_CLIMB_FRAME, 11)}, {B(JO_CLIMB_FRAME, 0)}},
        {"climb up from off", 0x0001, {ladder, B(JO_CLIMB_FRAME, 0xFF)}, {B(JO_CLIMB_FRAME, 0)}},
        {"no climb attacking", 0x0001, {ladder, B(JO_PLAYER_ATTACK, 2)},
         {B(JO_CLIMB_HOLD, 0), W(JO_PLAYER_SPEED_Y, 0x8000), B(JO_CLIMB_FRAME, 0xFF)}},
        {"climb down facing right", 0x0002, {B(JO_CLIMB_HOLD, 4), W(JO_PLAYER_VIEW_X, 24)},
         {B(JO_CLIMB_FRAME, 10), W(JO_PLAYER_SPEED_Y, 0x8004), B(JO_CLIMB_HOLD, 4), W(JO_PLAYER_VIEW_X, 26),
          B(JO_PLAYER_CROUCH, 0)}},
        {"climb down facing left", 0x0002, {B(JO_CLIMB_HOLD, 2), W(JO_PLAYER_FACING, 0xFFFF)},
         {B(JO_CLIMB_FRAME, 4), B(JO_CLIMB_HOLD, 4)}},
        {"down on a ladder attacking", 0x0002, {B(JO_CLIMB_HOLD, 4), B(JO_PLAYER_ATTACK, 1)},
         {B(JO_CLIMB_FRAME, 0xFF), W(JO_PLAYER_SPEED_Y, 0x8000), B(JO_PLAYER_CROUCH, 0)}},
        {"down during a jump leaves the ladder", 0x0002, {B(JO_CLIMB_HOLD, 4), B(JO_JUMP_FLAG, 1), B(JO_CLIMB_FRAME, 3)},
         {B(JO_CLIMB_HOLD, 0), B(JO_CLIMB_FRAME, 0xFF)}},
        {"crouch at rest", 0x0002, {}, {B(JO_PLAYER_CROUCH, 1), B(JO_LOW_JUMP, 1)}},
        {"crouch at 8008h", 0x0002, {W(JO_PLAYER_SPEED_X, 0x8008)}, {B(JO_PLAYER_CROUCH, 1), B(JO_LOW_JUMP, 1)}},
        {"crouch at 7FF8h", 0x0002, {W(JO_PLAYER_SPEED_X, 0x7FF8)}, {B(JO_PLAYER_CROUCH, 1), B(JO_LOW_JUMP, 1)}},
        {"no crouch at 8009h", 0x0002, {W(JO_PLAYER_SPEED_X, 0x8009)}, {B(JO_PLAYER_CROUCH, 0), B(JO_LOW_JUMP, 0)}},
        {"no crouch at 7FF7h", 0x0002, {W(JO_PLAYER_SPEED_X, 0x7FF7)}, {B(JO_PLAYER_CROUCH, 0), B(JO_LOW_JUMP, 0)}},
        {"no crouch in the air", 0x0002, {B(JO_PLAYER_AIRBORNE, 1)}, {B(JO_PLAYER_CROUCH, 0), B(JO_LOW_JUMP, 0)}},
        {"no crouch attacking", 0x0002, {B(JO_PLAYER_ATTACK, 7)}, {B(JO_PLAYER_CROUCH, 0), B(JO_LOW_JUMP, 1)}},
        {"crouch after an air attack", 0x0002, {B(JO_PLAYER_ATTACK, 0xFF)}, {B(JO_PLAYER_CROUCH, 1)}},
        {"a crouch stays under a ceiling", 0x0000, {B(JO_PLAYER_CROUCH, 1), B(JO_HEAD_BLOCKED, 1)},
         {B(JO_PLAYER_CROUCH, 1)}},
        {"a crouch ends", 0x0000, {B(JO_PLAYER_CROUCH, 1)}, {B(JO_PLAYER_CROUCH, 0)}},
        {"down-left faces left and crouches", 0x0006, {}, {W(JO_PLAYER_FACING, 0xFFFF), B(JO_PLAYER_CROUCH, 1)}},
        {"down-right faces right", 0x000A, {W(JO_PLAYER_FACING, 0xFFFF)}, {W(JO_PLAYER_FACING, 1)}},
        {"upward attack armed", 0x0001, {}, {B(JO_PLAYER_ATTACK_UP, 1)}},
        {"not while moving", 0x0001, {W(JO_PLAYER_SPEED_X, 0x8001)}, {B(JO_PLAYER_ATTACK_UP, 0)}},
        {"not in the air", 0x0001, {B(JO_PLAYER_AIRBORNE, 1)}, {B(JO_PLAYER_ATTACK_UP, 0)}},
        {"not crouched", 0x0001, {B(JO_PLAYER_CROUCH, 1), B(JO_HEAD_BLOCKED, 1)}, {B(JO_PLAYER_ATTACK_UP, 0)}},
        {"not skidding", 0x0001, {B(JO_PLAYER_SKID, 1)}, {B(JO_PLAYER_ATTACK_UP, 0)}},
        {"kept during an attack", 0x0000, {B(JO_PLAYER_ATTACK_UP, 1), B(JO_PLAYER_ATTACK, 4)},
         {B(JO_PLAYER_ATTACK_UP, 1)}},
        {"cleared when idle", 0x0000, {B(JO_PLAYER_ATTACK_UP, 1)}, {B(JO_PLAYER_ATTACK_UP, 0)}},
        {"a still frame on the ladder", 0x0000, {B(JO_CLIMB_HOLD, 1), W(JO_PLAYER_SPEED_Y, 0x8004)},
         {B(JO_CLIMB_HOLD, 4), W(JO_PLAYER_SPEED_Y, 0x8000), W(JO_PLAYER_VIEW_X, 22)}},
    });
}

// The ladder hold is set to 4 by climbing or standing still and loses 2 in each frame of left or
// right, so a short sideways tap does not drop the player. With the jump button down too (0018h,
// 0014h) it stays at 4, because leaving is then up to the jump step.
TEST_F(JoDirection, TwoSidewaysFramesLeaveALadder) {
    struct Case {
        uint16_t input;
        uint8_t hold_after[2];
    };
    const Case cases[] = {{0x0008, {2, 0}}, {0x0004, {2, 0}}, {0x0018, {4, 4}}, {0x0014, {4, 4}}};
    for (const Case& c : cases) {
        SetUp2();
        set8(JO_CLIMB_HOLD, 4);
        for (int f = 0; f < 2; f++) {
            set16(JO_INPUT, c.input);
            ASSERT_TRUE(call(jo_player_direction));
            EXPECT_EQ(var8(JO_CLIMB_HOLD), c.hold_after[f]) << std::hex << c.input << " frame " << f;
            // The facing follows the key from the first frame, even while he still hangs on.
            EXPECT_EQ(var16(JO_PLAYER_FACING), (c.input & 8) ? 1 : 0xFFFF);
        }
    }
}

// ---------------------------------------------------------------------------
// Jump.

struct JoJump : JoDirection {
    // Starts grounded with the jump button up and a push in progress; the values 2 and 3 are there
    // to show whether a jump clears the push.
    void run_jump(const std::vector<DirCase>& cases) {
        for (const DirCase& c : cases) {
            SetUp2();
            set({B(JO_PLAYER_GROUNDED, 1), B(JO_JUMP_LATCH, 0), W(JO_JUMP_BOOST, 0), B(JO_PUSH_HOLD, 2),
                 B(JO_PUSH_COUNT, 3)});
            set(c.before);
            set16(JO_INPUT, c.input);
            ASSERT_TRUE(call(jo_player_jump)) << c.name;
            EXPECT_EQ(differ(c.after), "") << c.name;
            // The boost lasts for one call: it is used up or lost, whether or not a jump started.
            EXPECT_EQ(var16(JO_JUMP_BOOST), 0) << c.name;
        }
    }
};

// A standing jump starts at 13 units upward (7FF3h) plus the boost, so 3 gives 7FF0h. A low jump,
// a walk faster than 8 units or a leap off a ladder starts at 9 (7FF7h). The latch stops a held
// button from jumping again; it is set even when a skid or an attack refuses the jump, but not
// when the player is off the ground, blocked overhead or on the rope.
TEST_F(JoJump, SpeedsAndWhenAJumpStarts) {
    const JoVar jumped = B(JO_PLAYER_AIRBORNE, 1), flag = B(JO_JUMP_FLAG, 1), latched = B(JO_JUMP_LATCH, 1);
    const JoVar no_jump = W(JO_PLAYER_SPEED_Y, 0x8000), grounded = B(JO_PLAYER_AIRBORNE, 0);
    const JoVar push_cleared[] = {B(JO_PUSH_HOLD, 0), B(JO_PUSH_COUNT, 0)};
    // In the air the routine replaces the move with the step remembered from take-off, so a move
    // of 5 becomes -1. The jump flag lasts while he rises and is cleared once the vertical speed
    // is no longer upward. A ladder is left by jumping only with a sideways move, and then needs
    // no ground under him.
    run_jump({
        {"standing", 0x0010, {}, {W(JO_PLAYER_SPEED_Y, 0x7FF3), jumped, flag, latched, push_cleared[0], push_cleared[1]}},
        {"standing with a boost", 0x0010, {W(JO_JUMP_BOOST, 3)}, {W(JO_PLAYER_SPEED_Y, 0x7FF0)}},
        {"walking at 8008h", 0x0010, {B(JO_PLAYER_WALKING, 1), W(JO_PLAYER_SPEED_X, 0x8008)},
         {W(JO_PLAYER_SPEED_Y, 0x7FF3)}},
        {"walking at 7FF8h facing left", 0x0010,
         {B(JO_PLAYER_WALKING, 1), W(JO_PLAYER_SPEED_X, 0x7FF8), W(JO_PLAYER_FACING, 0xFFFF)},
         {W(JO_PLAYER_SPEED_Y, 0x7FF3)}},
        {"dashing at 8009h", 0x0010, {B(JO_PLAYER_WALKING, 1), W(JO_PLAYER_SPEED_X, 0x8009)},
         {W(JO_PLAYER_SPEED_Y, 0x7FF7), jumped}},
        {"moved at 800Fh without walking", 0x0010, {W(JO_PLAYER_SPEED_X, 0x800F)}, {W(JO_PLAYER_SPEED_Y, 0x7FF3)}},
        {"low jump", 0x0010, {B(JO_LOW_JUMP, 1)}, {W(JO_PLAYER_SPEED_Y, 0x7FF7)}},
        {"skidding", 0x0010, {W(JO_PLAYER_SPEED_X, 0x7FFC)}, {no_jump, grounded, latched, B(JO_JUMP_FLAG, 0)}},
        {"attacking", 0x0010, {B(JO_PLAYER_ATTACK, 2)}, {no_jump, grounded, latched}},
        {"held since the last jump", 0x0010, {latched}, {no_jump, grounded, B(JO_PUSH_HOLD, 2)}},
        {"released", 0x0000, {latched}, {no_jump, B(JO_JUMP_LATCH, 0)}},
        {"not grounded, a boost lost", 0x0010, {B(JO_PLAYER_GROUNDED, 0), W(JO_PLAYER_MOVE_X, 5), W(JO_JUMP_BOOST, 5)},
         {no_jump, B(JO_JUMP_LATCH, 0), W(JO_PLAYER_MOVE_X, 5)}},
        {"head blocked", 0x0010, {B(JO_HEAD_BLOCKED, 1)}, {no_jump, B(JO_JUMP_LATCH, 0)}},
        {"on the rope", 0x0010, {B(JO_PLAYER_HOOKED, 1)}, {no_jump, B(JO_JUMP_LATCH, 0)}},
        {"ladder without a move", 0x0010, {B(JO_CLIMB_HOLD, 4)}, {no_jump, B(JO_CLIMB_HOLD, 4), B(JO_JUMP_LATCH, 0)}},
        {"off a ladder sideways", 0x0010,
         {B(JO_CLIMB_HOLD, 4), W(JO_PLAYER_MOVE_X, 0xFFFF), W(JO_PLAYER_FACING, 0xFFFF), B(JO_PLAYER_GROUNDED, 0)},
         {W(JO_PLAYER_SPEED_Y, 0x7FF7), jumped, B(JO_CLIMB_HOLD, 0), W(JO_PLAYER_STEP, 0xFFFF),
          B(JO_PLAYER_WALKING, 1), B(JO_LOW_JUMP, 1)}},
        {"off a ladder against the speed", 0x0010,
         {B(JO_CLIMB_HOLD, 4), W(JO_PLAYER_MOVE_X, 1), W(JO_PLAYER_SPEED_X, 0x7FF0)},
         {W(JO_PLAYER_SPEED_Y, 0x7FF7), jumped}},
        {"air control", 0x0000,
         {B(JO_PLAYER_AIRBORNE, 1), W(JO_PLAYER_STEP, 0xFFFF), W(JO_PLAYER_MOVE_X, 5), B(JO_PLAYER_CROUCH, 1),
          B(JO_JUMP_FLAG, 1), W(JO_PLAYER_SPEED_Y, 0x7FFA)},
         {W(JO_PLAYER_MOVE_X, 0xFFFF), B(JO_PLAYER_CROUCH, 0), B(JO_JUMP_FLAG, 1), W(JO_PLAYER_SPEED_Y, 0x7FFA)}},
        {"air control falling", 0x0010,
         {B(JO_PLAYER_AIRBORNE, 1), W(JO_PLAYER_STEP, 1), B(JO_JUMP_FLAG, 1), W(JO_PLAYER_SPEED_Y, 0x8000)},
         {W(JO_PLAYER_MOVE_X, 1), B(JO_JUMP_FLAG, 0), W(JO_PLAYER_SPEED_Y, 0x8000), B(JO_JUMP_LATCH, 0)}},
    });
}

// ---------------------------------------------------------------------------
// Ground speed.

struct JoGround : JoDirection {
    // The creep and full-speed flags start at 55h, a value the routine does not write, so a case
    // can tell a flag set to 0 from one that was not touched.
    void run_ground(const std::vector<DirCase>& cases) {
        for (const DirCase& c : cases) {
            SetUp2();
            set({B(JO_PLAYER_SKID_SOUND, 0), B(JO_PLAYER_CREEP, 0x55), B(JO_PLAYER_FULL_SPEED, 0x55),
                 W(JO_CAMERA, 8)});
            set(c.before);
            // Turned on for each case, which also empties the list of recorded driver calls.
            sound_on();
            ASSERT_TRUE(call(jo_ground_speed)) << c.name;
            EXPECT_EQ(differ(c.after), "") << c.name;
        }
    }
};

// After a push or friction changed the speed by one unit, an eighth of it, rounded towards zero,
// is added to the move. Speed 7FF6h becomes 7FF7h, which is -9, so the move 3 becomes 2; 7FF9h is
// -7 and adds nothing, which sets the creep flag. Walking stops gaining at 15 units either way.
TEST_F(JoGround, SpeedSkidFrictionAndMovement) {
    const JoVar sound = B(JO_PLAYER_SKID_SOUND, 1), no_sound = B(JO_PLAYER_SKID_SOUND, 0);
    // Facing against the speed is a skid; it loses a unit per frame and sounds when fast. When the
    // speed has turned to the side he faces, the skid ends with a dead stop at 8000h. On an odd
    // camera column a slow walk gains speed but the step returns early, so creep keeps its 55h.
    run_ground({
        {"at rest", 0, {B(JO_PLAYER_SKID, 1), W(JO_PLAYER_MOVE_X, 3)},
         {B(JO_PLAYER_SKID, 0), W(JO_PLAYER_MOVE_X, 3), B(JO_PLAYER_CREEP, 0x55), B(JO_PLAYER_FULL_SPEED, 0)}},
        {"skid facing right at 7FF6h, odd camera", 0,
         {W(JO_PLAYER_SPEED_X, 0x7FF6), W(JO_CAMERA, 9), W(JO_PLAYER_MOVE_X, 3)},
         {B(JO_PLAYER_SKID, 1), sound, W(JO_PLAYER_SPEED_X, 0x7FF7), W(JO_PLAYER_MOVE_X, 2), B(JO_PLAYER_CREEP, 0)}},
        {"skid sound played already", 0, {W(JO_PLAYER_SPEED_X, 0x7FF6), sound}, {B(JO_PLAYER_SKID, 1), sound}},
        {"slow skid is silent", 0, {W(JO_PLAYER_SPEED_X, 0x7FF8)},
         {B(JO_PLAYER_SKID, 1), no_sound, W(JO_PLAYER_SPEED_X, 0x7FF9), W(JO_PLAYER_MOVE_X, 0),
          B(JO_PLAYER_CREEP, 1)}},
        {"a skid ends: stop", 0, {W(JO_PLAYER_SPEED_X, 0x8003), B(JO_PLAYER_SKID, 1), sound},
         {B(JO_PLAYER_SKID, 0), no_sound, W(JO_PLAYER_SPEED_X, 0x8000), B(JO_PLAYER_CREEP, 1)}},
        {"walking left at 7FFBh", 0,
         {W(JO_PLAYER_SPEED_X, 0x7FFB), W(JO_PLAYER_FACING, 0xFFFF), B(JO_PLAYER_WALKING, 1)},
         {W(JO_PLAYER_SPEED_X, 0x7FFB), B(JO_PLAYER_CREEP, 1), W(JO_PLAYER_MOVE_X, 0)}},
        {"push to 7FF0h refused", 0,
         {W(JO_PLAYER_SPEED_X, 0x7FF1), W(JO_PLAYER_FACING, 0xFFFF), B(JO_PLAYER_WALKING, 1),
          W(JO_PLAYER_MOVE_X, 0xFFFF), W(JO_PLAYER_STEP, 0xFFFF)},
         {W(JO_PLAYER_SPEED_X, 0x7FF1), W(JO_PLAYER_MOVE_X, 0xFFFE), W(JO_PLAYER_STEP, 0xFFFE)}},
        {"push to 8010h refused", 0,
         {W(JO_PLAYER_SPEED_X, 0x800F), B(JO_PLAYER_WALKING, 1), W(JO_PLAYER_MOVE_X, 1), W(JO_PLAYER_STEP, 1)},
         {W(JO_PLAYER_SPEED_X, 0x800F), W(JO_PLAYER_MOVE_X, 2), W(JO_PLAYER_STEP, 2), B(JO_PLAYER_CREEP, 0)}},
        {"push taken", 0, {W(JO_PLAYER_SPEED_X, 0x8007), B(JO_PLAYER_WALKING, 1), W(JO_PLAYER_MOVE_X, 1)},
         {W(JO_PLAYER_SPEED_X, 0x8008), W(JO_PLAYER_MOVE_X, 2), B(JO_PLAYER_FULL_SPEED, 1)}},
        {"odd camera holds a slow walk", 0,
         {W(JO_PLAYER_SPEED_X, 0x8004), B(JO_PLAYER_WALKING, 1), W(JO_PLAYER_MOVE_X, 1), W(JO_CAMERA, 3)},
         {W(JO_PLAYER_SPEED_X, 0x8005), W(JO_PLAYER_MOVE_X, 1), B(JO_PLAYER_CREEP, 0x55), B(JO_PLAYER_FULL_SPEED, 0)}},
        {"friction when not walking", 0, {W(JO_PLAYER_SPEED_X, 0x8010)},
         {W(JO_PLAYER_SPEED_X, 0x800F), W(JO_PLAYER_MOVE_X, 1), W(JO_PLAYER_STEP, 0)}},
        {"nothing in the air", 0, {W(JO_PLAYER_SPEED_X, 0x7FF0), B(JO_PLAYER_AIRBORNE, 1), B(JO_PLAYER_SKID, 1)},
         {W(JO_PLAYER_SPEED_X, 0x7FF0), B(JO_PLAYER_SKID, 1), B(JO_PLAYER_FULL_SPEED, 0)}},
        {"nothing on a ladder", 0, {W(JO_PLAYER_SPEED_X, 0x7FF0), B(JO_CLIMB_HOLD, 1)},
         {W(JO_PLAYER_SPEED_X, 0x7FF0), W(JO_PLAYER_MOVE_X, 0)}},
        {"nothing on the rope", 0, {W(JO_PLAYER_SPEED_X, 0x7FF0), B(JO_PLAYER_HOOKED, 1)},
         {W(JO_PLAYER_SPEED_X, 0x7FF0), W(JO_PLAYER_MOVE_X, 0)}},
    });
}

// The sound flag is set with the first effect and silences the rest of the same skid: three frames
// take the speed from -10 to -7 but ask for effect 16 once.
TEST_F(JoGround, TheSkidSoundPlaysOncePerSkid) {
    SetUp2();
    set16(JO_PLAYER_SPEED_X, 0x7FF6);
    set8(JO_PLAYER_SKID_SOUND, 0);
    sound_on();
    for (int i = 0; i < 3; i++) ASSERT_TRUE(call(jo_ground_speed));
    EXPECT_EQ(effects(), std::vector<int>{16});
    EXPECT_EQ(var16(JO_PLAYER_SPEED_X), 0x7FF9);
}

// The pairs of cases stand on both sides of what a signed byte can hold as a quotient. 8400h
// becomes 83FFh, 1023 / 8 = 127; 8401h becomes 8400h, 1024 / 8 = 128. The larger results must come
// out whole instead of failing, with a single log line for the run.
TEST_F(JoGround, WideSpeedsAreDividedInSixteenBitsAndLoggedOnce) {
    struct Case {
        uint16_t speed, move_after;
    };
    // Friction first moves the speed one unit towards rest.
    const Case cases[] = {
        {0x0000, 0xF001}, {0xFFFF, 0x0FFF},  // the host service's extremes
        {0x8400, 0x007F}, {0x7BF8, 0xFF80},  // the last quotients of a byte
        {0x8401, 0x0080}, {0x7BF7, 0xFF7F},  // the first beyond it
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SetUp2();
        set16(JO_PLAYER_SPEED_X, c.speed);
        // Facing the way he moves keeps the skid rules out, so friction is the only change to the
        // speed.
        set16(JO_PLAYER_FACING, (c.speed & 0x8000) ? 1 : 0xFFFF);
        ASSERT_TRUE(call(jo_ground_speed));
        EXPECT_EQ(var16(JO_PLAYER_MOVE_X), c.move_after) << std::hex << c.speed;
    }
    std::string log = testing::internal::GetCapturedStderr();
    // The first case is the one that logs: speed 0000h after one unit of friction is 0001h.
    size_t at = log.find("player x speed 0001 is beyond the byte quotient");
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("player x speed", at + 1), std::string::npos) << log;
}

// Under the descriptor of each build.
struct JoGroundBuilds : JoGround, KtJoBuild {
    // The program must be chosen in the constructor, because SetUp already places it in memory.
    JoGroundBuilds() { program = GetParam(); }
};

// A host-stored speed of +3000 units: friction takes one, the quotient of
// 2999 / 8 = 374 (176h) is the frame's move (logged once a run).
TEST_P(JoGroundBuilds, AHostStoredSpeedOfThreeThousandUnits) {
    // Keeps the message about a wide quotient out of the test output; whether it appears is not
    // checked here, as it comes once per run.
    testing::internal::CaptureStderr();
    SetUp2();
    set16(JO_PLAYER_SPEED_X, (uint16_t)(0x8000 + 3000));
    set16(JO_PLAYER_FACING, 1);
    ASSERT_TRUE(call(jo_ground_speed));
    EXPECT_EQ(var16(JO_PLAYER_MOVE_X), 0x0176);
    EXPECT_EQ(var16(JO_PLAYER_SPEED_X), (uint16_t)(0x8000 + 2999));
    testing::internal::GetCapturedStderr();
}

KT_JO_BUILDS(JoGroundBuilds);

}  // namespace

// ---------------------------------------------------------------------------
// A short run on a stage of the test's, the keys through the machine's
// keyboard: walk right into a block, jump onto it, walk on to a wall, climb
// the ladder beside it, leave it and fall back onto the block.

struct JoPlayerRun : JoPlayerTest {
    void SetUp() override {
        JoPlayerTest::SetUp();
        // 40 x 12 cells: the floor in row 10 (from line 160), a block of
        // one cell in columns 10-14 (bytes 40-59, lines 144-159), above it
        // a wall of the right half of column 14 (bytes 58-59) and a ladder
        // in column 13 (bytes 52-55, rows 2-8).
        map(40, 12);
        floor_row(10, 0, 39);
        floor_row(9, 10, 14);
        // The attribute 0Fh blocks all four quarters of a cell and 05h only the right-hand two, so
        // the player can stand with his right side against byte 58.
        for (uint16_t r = 0; r < 9; r++) attr(14, r, 0x05);
        for (uint16_t r = 2; r < 9; r++) attr(13, r, 0x20);
        set({W(JO_PLAYER_VIEW_X, 20), W(JO_PLAYER_VIEW_Y, 112), W(JO_CAMERA, 0), W(JO_CAMERA + 2, 0)});
        set16(JO_PLAYER_X, 24);
        set16(JO_PLAYER_Y, 159);
    }
    // Position on the map instead of on the screen: the camera scrolls during the run, so the view
    // alone does not say where the player is.
    uint16_t map_x() { return (uint16_t)(var16(JO_PLAYER_VIEW_X) + var16(JO_CAMERA)); }
    uint16_t map_y() { return (uint16_t)(var16(JO_PLAYER_VIEW_Y) + var16(JO_CAMERA + 2)); }
    // Frames of the player routine with the keys held; the world position
    // keeps its relation to the view after each.
    void frames(int n, std::initializer_list<uint8_t> keys) {
        hold(keys);
        for (int i = 0; i < n; i++) {
            ASSERT_TRUE(call(jo_player));
            // Checked after every frame, so a broken sync is reported at the frame where it
            // happens and not at the end of a long walk.
            ASSERT_EQ(var16(JO_PLAYER_X), (uint16_t)(map_x() + 4)) << "frame " << frame_no;
            ASSERT_EQ(var16(JO_PLAYER_Y), (uint16_t)(map_y() + 47)) << "frame " << frame_no;
            frame_no++;
        }
    }
    // Counts on through all calls of frames, so that a failure message names the frame of the
    // whole run.
    int frame_no = 0;
};

// One continuous run in which each part starts where the last one ended; a failure early on
// usually makes the later positions wrong too.
TEST_F(JoPlayerRun, WalkJumpClimbAndFallBack) {
    // Standing on the floor: the feet line 159.
    frames(3, {});
    EXPECT_EQ(map_x(), 20);
    EXPECT_EQ(map_y(), 112);
    // Right into the block: the right column (x + 6) stops at byte 39.
    frames(40, {K_KP6});
    // The right column is 33 + 6 = 39, next to the block that begins at byte 40; the collision
    // also brings the speed back to rest.
    EXPECT_EQ(map_x(), 33);
    EXPECT_EQ(map_y(), 112);
    EXPECT_EQ(var16(JO_PLAYER_SPEED_X), 0x8000);
    // The jump with right held: onto the block (feet line 143) and on to
    // the wall (the right column at byte 57).
    frames(2, {K_KP6, K_Z});
    EXPECT_EQ(var8(JO_PLAYER_AIRBORNE), 1);
    // The jump button is released after two frames, so landing on the block does not start another
    // jump; right stays held and carries him over the edge.
    frames(60, {K_KP6});
    EXPECT_EQ(map_x(), 51);
    EXPECT_EQ(map_y(), 96);
    EXPECT_EQ(var8(JO_PLAYER_AIRBORNE), 0);
    EXPECT_GT(var16(JO_CAMERA), 0);  // the walk scrolled the view
    // Up the ladder, two lines per frame: the left edge centred on byte 2
    // of its cell (x 50), the reference point (54) in the ladder's column.
    frames(1, {});
    // Twenty frames at two lines each are 40 lines, which takes y from 96 to 56. The ladder pulls
    // x from 51 to 50, byte 2 of the cell that starts at 48.
    frames(20, {K_KP8});
    EXPECT_EQ(map_x(), 50);
    EXPECT_EQ(map_y(), 96 - 40);
    EXPECT_EQ(var8(JO_CLIMB_HOLD), 4);
    EXPECT_EQ(var8(JO_LADDER_HERE), 1);
    // Holding still keeps the player on the ladder.
    frames(5, {});
    // A still frame on a ladder sets the vertical speed to rest, so he must not slide down.
    EXPECT_EQ(map_y(), 56);
    // Two frames of left leave it; he falls back onto the block.
    frames(2, {K_KP4});
    // The hold went from 4 to 2 to 0, as in the test of two sideways frames above.
    EXPECT_EQ(var8(JO_CLIMB_HOLD), 0);
    frames(30, {});
    EXPECT_EQ(map_y(), 96);
    EXPECT_EQ(var8(JO_PLAYER_AIRBORNE), 0);
    // The fall carries him some way left, so x is given as a range; the lower end keeps him on the
    // block, whose first byte is 40.
    EXPECT_LT(map_x(), 50);
    EXPECT_GE(map_x(), 40 - 1);
}

}  // namespace jo_player_test
