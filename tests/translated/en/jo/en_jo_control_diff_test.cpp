// The player's frame and its control steps in the English build against
// their instructions rebuilt at their offsets and run by the interpreter:
// whole frames (the hit stun, the input lock and the stage clear, a world
// position moved from outside), the speed keys at their limits, the pause
// with the input of a scripted reader, the pre-dispatch with the ladder snap
// and the stand-up rule, the momentum with its skid, sound latch, friction
// and displacement, the door scan with the DX an opened door leaves, the
// tile lookup and the conveyors under one or both feet; the movement against
// the map (standing, falling, a low ceiling, crouching under one), the step
// push over eight frames, the solid point, the jump and the ladder column
// with the landing. Both runs must agree
// in registers, memory, instruction counts and polling points; the results
// are checked against what the description gives for each case.
#include <gtest/gtest.h>

#include "runtime/pc98/keyboard.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/en/jo/en_jo_collision_listing.h"
#include "tests/translated/en/jo/en_jo_control_listing.h"
#include "tests/translated/en/jo/en_jo_directions_listing.h"
#include "tests/translated/en/jo/en_jo_platforms_listing.h"
#include "tests/translated/en/jo/en_jo_rope_listing.h"
#include "tests/translated/en/jo/en_jo_weapons_listing.h"
#include "tests/translated/ja/jo/jo_player_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_control_diff_test {

namespace {

enum : uint8_t { K_ESC = 0x00, K_KP4 = 0x46, K_KP6 = 0x48 };

// The keys the input reader sees held (and no other).
void hold(std::initializer_list<uint8_t> keys) {
    for (int i = 0; i < KEY_CODES; i++) host_key_set_held((uint8_t)i, 0);
    for (uint8_t k : keys) host_key_set_held(k, 1);
}

struct EnJoControlDiff : JoPlayerTest {
    EnJoControlDiff() { program = &en_jo_module; }
    KtBytes frame, momentum, dispatch, conveyor, directions, collision, jump, solid, ladder, platforms, rope, weapons, clear_shots, shot_pass;
    void SetUp() override {
        JoPlayerTest::SetUp();
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_player_frame_listing(), &frame, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_momentum_doors_listing(map_seg()), &momentum, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_dispatch_listing(), &dispatch, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_conveyor_listing(map_seg()), &conveyor, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_directions_listing(), &directions, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_collision_listing(), &collision, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_jump_listing(), &jump, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_solid_listing(map_seg()), &solid, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_ladder_column_listing(), &ladder, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_platforms_listing(), &platforms, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_rope_listing(), &rope, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_weapons_listing(), &weapons, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_clear_shots_listing(), &clear_shots, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_shot_pass_listing(), &shot_pass, &error)) << error;
        // 40 x 12 cells, a floor in row 9 (from line 144); the player stands
        // on it at view (20, 96), camera (8, 0): feet at (32, 143).
        map(40, 12);
        floor_row(9, 0, 39);
        set({W(JO_CAMERA, 8), W(JO_CAMERA + 2, 0), W(JO_PLAYER_VIEW_X, 20), W(JO_PLAYER_VIEW_Y, 96)});
        set16(JO_PLAYER_X, 32);
        set16(JO_PLAYER_Y, 143);
    }
    std::vector<KtDiffCallee> callees = {
        {0x1BDB, jo_read_input},     {0x1DF5, jo_flush_keys},        {0x1BD0, jo_wait_release},
        {0x3CD7, jo_map_attr_at},
        {0x5C33, jo_spend_energy},   {0x6903, jo_6903},              {0x68EB, jo_68eb},
        {0x6A1A, jo_play_pcm_effect}, {0x4211, jo_4211},             {0x3F21, jo_3f21},
        {0x3F80, jo_3f80},           {0x3E18, jo_mirror_offset},   {0x32B0, jo_limit_player_view},
        {0x334D, jo_scroll_view},    {0x69AC, jo_play_effect},
    };
    // The program as it stands in memory with the listings at their
    // offsets; `native` more callees.
    KtDiffRun run(uint16_t entry, TranslatedFn fn, const char* name, std::function<void(CpuState*)> more,
                  uint16_t stop_key = 0, int stop_count = 0, std::vector<uint16_t> pushed = {}) {
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        kt_image_put(now, 0x268D, frame);
        kt_image_put(now, 0x2D46, momentum);
        kt_image_put(now, 0x35C5, dispatch);
        kt_image_put(now, 0x3632, directions);
        kt_image_put(now, 0x4336, conveyor);
        kt_image_put(now, 0x2F4F, collision);
        kt_image_put(now, 0x346F, jump);
        kt_image_put(now, 0x3928, solid);
        kt_image_put(now, 0x43D2, ladder);
        kt_image_put(now, 0x398C, platforms);
        kt_image_put(now, 0x2994, rope);
        kt_image_put(now, 0x2AEC, weapons);
        kt_image_put(now, 0x2678, clear_shots);
        kt_image_put(now, 0x3EE9, shot_pass);
        static const uint16_t weapon_routines[5] = {0x2BE6, 0x2BE7, 0x2C1C, 0x2C83, 0x2CA8};
        for (int i = 0; i < 5; i++) kt_jo_put16(now, (uint32_t)(JO_SPECIAL_TABLE + 2 * i), weapon_routines[i]);
        for (int i = 0; i < 16; i++) kt_jo_put16(now, (uint32_t)(JO_DIRECTION_TABLE + 2 * i), kt_jo_direction_table[i]);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        s.callees = callees;
        s.stop_key = stop_key;
        s.stop_count = stop_count;
        s.pushed = pushed;
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&](CpuState* c) {
                                                   kt_jo_mark_registers(c, data_seg());
                                                   c->ds = data_seg();
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   more(c);
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.listing.end, stop_key ? "stop" : "return") << name;
        return r.translation;
    }
};

// Whole frames: the stun keeps only the down bit and the buttons and holds
// the momentum while the guard timer is 0Fh or more; below it the flag ends
// and the input stays. A lock or a cleared stage empties the input (and
// skips the conveyors). A world position moved from outside is the frame's
// move: the sprite follows it.
TEST_F(EnJoControlDiff, FramesAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint8_t hurt, lock, cleared;
        uint16_t timer, input, speed, world_x;
        uint8_t hurt_after;
        uint16_t view_x_after, cam_x_after, speed_after;
    } cases[] = {
        {"stun at 15h: left held, momentum held", 1, 0, 0, 0x15, 0x0004, 0x8005, 32, 1, 20, 8, 0x8000},
        {"stun at 0Fh", 1, 0, 0, 0x0F, 0x0004, 0x8005, 32, 1, 20, 8, 0x8000},
        {"stun ends at 0Eh: the left walk scrolls", 1, 0, 0, 0x0E, 0x0004, 0x8000, 32, 0, 20, 7, 0x7FFF},
        {"no stun: right walks", 0, 0, 0, 0x15, 0x0008, 0x8000, 32, 0, 21, 8, 0x8001},
        {"input locked", 0, 1, 0, 0, 0x0008, 0x8000, 32, 0, 20, 8, 0x8000},
        {"stage cleared", 0, 0, 1, 0, 0x0008, 0x8000, 32, 0, 20, 8, 0x8000},
        {"world x moved 3 right", 0, 0, 0, 0, 0, 0x8000, 35, 0, 23, 8, 0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.input == 0x0004)
            hold({K_KP4});
        else if (c.input == 0x0008)
            hold({K_KP6});
        else
            hold({});
        run(0x268D, jo_player, c.name, [&](CpuState*) {
                set({B(JO_PLAYER_HURT, c.hurt), B(JO_PLAYER_INPUT_LOCK, c.lock), B(JO_STAGE_CLEARED, c.cleared),
                     W(JO_PLAYER_HURT_TIMER, c.timer), W(JO_PLAYER_SPEED_X, c.speed), W(JO_PLAYER_X, c.world_x),
                     W(JO_PLAYER_Y, 143), W(JO_CAMERA, 8), W(JO_PLAYER_VIEW_X, 20), W(JO_PLAYER_VIEW_Y, 96),
                     W(JO_PLAYER_FACING, 1), B(JO_CONVEYORS_ON, 1)});
        });
        EXPECT_EQ(var8(JO_PLAYER_HURT), c.hurt_after);
        EXPECT_EQ(var16(JO_PLAYER_VIEW_X), c.view_x_after);
        EXPECT_EQ(var16(JO_CAMERA), c.cam_x_after);
        EXPECT_EQ(var16(JO_PLAYER_SPEED_X), c.speed_after);
        EXPECT_EQ(var16(JO_PLAYER_X), (uint16_t)(c.view_x_after + c.cam_x_after + 4));
        EXPECT_EQ(var16(JO_PLAYER_Y), (uint16_t)(var16(JO_PLAYER_VIEW_Y) + 47));
    }
    hold({});
}

// The speed keys: one step within 0-10 with the wait for release, none at
// the limit; both keys lower; the two key bits leave the input word.
TEST_F(EnJoControlDiff, SpeedKeysAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint16_t input, vsyncs, vsyncs_after, input_after;
    } cases[] = {
        {"slower at 9", 0x4000, 9, 10, 0x0000},   {"slower at 10", 0x4000, 10, 10, 0x0000},
        {"faster at 1", 0x0200, 1, 0, 0x0000},    {"faster at 0", 0x0200, 0, 0, 0x0000},
        {"both at 5", 0x4200, 5, 4, 0x0000},      {"slower with up", 0x4001, 5, 6, 0x0000},
        {"pause and return stay", 0x8133, 5, 5, 0x8133},
        {"other bits masked", 0xBDFF, 5, 5, 0x813F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(0x2734, jo_speed_keys, c.name, [&](CpuState*) {
            set16(JO_INPUT, c.input);
            set16(JO_FRAME_VSYNCS, c.vsyncs);
        });
        EXPECT_EQ(var16(JO_FRAME_VSYNCS), c.vsyncs_after);
        EXPECT_EQ(var16(JO_INPUT), c.input_after);
    }
}

// The pause: 0100h alone waits for the release, then for a second press
// (each turn a polling point; a run stopped in a wait); with another bit it
// returns at once.
TEST_F(EnJoControlDiff, PauseAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        uint16_t input;
        bool held;
        uint16_t stop_key;
        uint16_t polls[3];
    } cases[] = {
        {"released: waits for the second press", 0x0100, false, 0x277B, {1, 20, 0}},
        {"still held: waits for the release", 0x0100, true, 0x2773, {20, 0, 0}},
        {"pause with a button", 0x0110, true, 0, {0, 0, 0}},
        {"no pause", 0, false, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hold(c.held ? std::initializer_list<uint8_t>{K_ESC} : std::initializer_list<uint8_t>{});
        KtDiffRun t = run(0x2766, jo_pause, c.name, [&](CpuState*) { set16(JO_INPUT, c.input); }, c.stop_key,
                          c.stop_key ? 20 : 0);
        const uint16_t keys[3] = {0x2773, 0x277B, 0x2782};
        for (int i = 0; i < 3; i++) {
            uint16_t n = 0;
            for (const KtPoll& p : t.polls) n = (uint16_t)(n + ((p.key & 0xFFFF) == keys[i]));
            EXPECT_EQ(n, c.polls[i]) << keys[i];
        }
    }
    hold({});
}

// The world position from the sprite and the camera, 16-bit.
TEST_F(EnJoControlDiff, WorldPositionAgreesWithItsInstructions) {
    struct Case {
        uint16_t view_x, view_y, cam_x, cam_y, world_x, world_y;
    } cases[] = {{20, 97, 8, 0, 32, 144}, {0, 0xFFCE, 0, 0, 4, 0xFFFD}, {0xFFFE, 0xFFE0, 0, 0x10, 2, 0x1F}};
    for (const Case& c : cases) {
        KtDiffRun t = run(0x2785, jo_sync_player_position, "world position", [&](CpuState*) {
            set({W(JO_PLAYER_VIEW_X, c.view_x), W(JO_PLAYER_VIEW_Y, c.view_y), W(JO_CAMERA, c.cam_x),
                 W(JO_CAMERA + 2, c.cam_y)});
        });
        EXPECT_EQ(var16(JO_PLAYER_X), c.world_x);
        EXPECT_EQ(var16(JO_PLAYER_Y), c.world_y);
        EXPECT_EQ(t.regs.w[0], c.world_y);
    }
}

// The pre-dispatch: a climbing player is held and snapped to byte 2 of his
// cell; the second pose and the crouch go only without an attack (or at
// FFh), the crouch only with room above; the handler of the input's
// direction bits runs.
TEST_F(EnJoControlDiff, PreDispatchAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        uint8_t climbing, attack, blocked;
        uint16_t view_x, input;
        uint16_t view_x_after, speed_y_after;
        uint8_t pose_after, crouch_after, no_direction_after;
    } cases[] = {
        {"climbing: snapped from 21", 4, 0, 0, 21, 0, 22, 0x8000, 0, 0, 1},
        {"climbing: snapped from 24", 4, 0, 0, 24, 0, 26, 0x8000, 0, 0, 1},
        {"attack 3 keeps pose and crouch", 0, 3, 0, 21, 0, 21, 0x8002, 1, 1, 1},
        {"attack over: both go", 0, 0xFF, 0, 21, 0, 21, 0x8002, 0, 0, 1},
        {"no room above: still crouched", 0, 0, 1, 21, 0, 21, 0x8002, 0, 1, 1},
        {"right handler", 0, 0, 0, 21, 0x0008, 22, 0x8002, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(0x35C5, jo_player_direction, c.name, [&](CpuState*) {
            set({B(JO_CLIMB_HOLD, c.climbing), B(JO_PLAYER_ATTACK, c.attack), B(JO_HEAD_BLOCKED, c.blocked),
                 W(JO_PLAYER_VIEW_X, c.view_x), W(JO_INPUT, c.input), W(JO_PLAYER_SPEED_Y, 0x8002),
                 B(JO_PLAYER_ATTACK_UP, 1), B(JO_PLAYER_CROUCH, 1), B(JO_LOW_JUMP, 1), B(JO_PLAYER_WALKING, 1),
                 B(JO_NO_DIRECTION, 1)});
        });
        // The walk's step shows in the move, not in the view x.
        uint16_t view = c.input == 0x0008 ? (uint16_t)(c.view_x_after - 1) : c.view_x_after;
        EXPECT_EQ(var16(JO_PLAYER_VIEW_X), view);
        EXPECT_EQ(var16(JO_PLAYER_SPEED_Y), c.speed_y_after);
        EXPECT_EQ(var8(JO_PLAYER_ATTACK_UP), c.pose_after);
        EXPECT_EQ(var8(JO_PLAYER_CROUCH), c.crouch_after);
        EXPECT_EQ(var8(JO_NO_DIRECTION), c.no_direction_after);
        EXPECT_EQ(var8(JO_LOW_JUMP), 0);
    }
}

// The momentum: the walking step grows it within -15..15; a finished skid
// stops it; against the facing the skid flag and, beyond one byte a frame,
// the sound once per skid; friction; the displacement by the rule's tests.
TEST_F(EnJoControlDiff, MomentumAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        uint8_t walking, skid, latch;
        uint16_t speed, move, facing, cam_x, step;
        uint16_t speed_after, move_after, step_after;
        uint8_t skid_after, latch_after, full_after, creep_after;
    } cases[] = {
        {"at rest", 0, 0, 0, 0x8000, 0, 1, 8, 1, 0x8000, 0, 1, 0, 0, 0, 0},
        {"walk right from rest", 1, 0, 0, 0x8000, 1, 1, 8, 1, 0x8001, 1, 1, 0, 0, 0, 1},
        {"walk right at 15: refused", 1, 0, 0, 0x800F, 1, 1, 8, 1, 0x800F, 2, 2, 0, 0, 0, 0},
        {"walk at 7: one byte, full", 1, 0, 0, 0x8007, 1, 1, 9, 1, 0x8008, 2, 1, 0, 0, 1, 0},
        {"walk at 5, odd camera: no displacement", 1, 0, 0, 0x8005, 1, 1, 9, 1, 0x8006, 1, 1, 0, 0, 0, 0},
        {"glide, friction", 0, 0, 0, 0x8009, 0, 1, 9, 1, 0x8008, 1, 1, 0, 0, 0, 0},
        {"skid with the sound", 0, 0, 0, 0x7FF6, 0, 1, 9, 1, 0x7FF7, 0xFFFF, 1, 1, 1, 0, 0},
        {"skid, sound already made", 0, 1, 1, 0x7FF6, 0, 1, 9, 1, 0x7FF7, 0xFFFF, 1, 1, 1, 0, 0},
        {"slow skid: no sound", 0, 0, 0, 0x7FFA, 0, 1, 9, 1, 0x7FFB, 0, 1, 1, 0, 0, 1},
        {"finished skid stops", 1, 1, 1, 0x8003, 1, 1, 8, 1, 0x8000, 1, 1, 0, 0, 0, 1},
        {"facing left, walking left", 1, 0, 0, 0x7FFB, 0xFFFF, 0xFFFF, 8, 0xFFFF, 0x7FFA, 0xFFFF, 0xFFFF, 0, 0, 0, 1},
        {"dash doubles the step", 1, 0, 0, 0x800E, 1, 1, 8, 1, 0x800F, 2, 2, 0, 0, 0, 0},
        {"dash left", 0, 0, 0, 0x7FF0, 0, 0xFFFF, 8, 0xFFFF, 0x7FF1, 0xFFFF, 0xFFFE, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(0x2D46, jo_ground_speed, c.name, [&](CpuState*) {
            set({B(JO_PLAYER_WALKING, c.walking), B(JO_PLAYER_SKID, c.skid), B(JO_PLAYER_SKID_SOUND, c.latch),
                 W(JO_PLAYER_SPEED_X, c.speed), W(JO_PLAYER_MOVE_X, c.move), W(JO_PLAYER_FACING, c.facing),
                 W(JO_CAMERA, c.cam_x), W(JO_PLAYER_STEP, c.step), B(JO_PLAYER_CREEP, 0)});
        });
        EXPECT_EQ(differ({W(JO_PLAYER_SPEED_X, c.speed_after), W(JO_PLAYER_MOVE_X, c.move_after),
                          W(JO_PLAYER_STEP, c.step_after), B(JO_PLAYER_SKID, c.skid_after),
                          B(JO_PLAYER_SKID_SOUND, c.latch_after), B(JO_PLAYER_FULL_SPEED, c.full_after),
                          B(JO_PLAYER_CREEP, c.creep_after)}),
                  "");
    }
    // On the rope, on a ladder and in the air nothing but the full-speed
    // flag changes.
    for (JoVar v : {B(JO_PLAYER_HOOKED, 1), B(JO_CLIMB_HOLD, 4), B(JO_PLAYER_AIRBORNE, 1)}) {
        run(0x2D46, jo_ground_speed, "off the ground", [&](CpuState*) {
            set({v, W(JO_PLAYER_SPEED_X, 0x8009), B(JO_PLAYER_FULL_SPEED, 1)});
        });
        EXPECT_EQ(differ({W(JO_PLAYER_SPEED_X, 0x8009), B(JO_PLAYER_FULL_SPEED, 0)}), "");
    }
}

// The door scan: who opens a door, the key used, the three cells passable
// in both maps; after an opened door the scan compares the later records
// with the row the door left in DX (0), so a second door opens in the same
// frame only when its row is 0.
TEST_F(EnJoControlDiff, DoorsAgreeWithTheirInstructions) {
    // The feet at (32, 143): the test point is column (32 + 1) / 4 = 8, row
    // (143 - 24) / 16 = 7 moving right.
    auto door = [&](int n, uint16_t col, uint16_t row, uint8_t active, uint8_t kind) {
        const uint16_t at = (uint16_t)(JO_DOOR_LIST + 6 * n);
        set16(at, col);
        set16((uint16_t)(at + 2), row);
        set8((uint16_t)(at + 4), active);
        set8((uint16_t)(at + 5), kind);
    };
    struct Case {
        const char* name;
        uint16_t move, speed;
        uint8_t walking, airborne, skid;
        uint16_t second_row;
        uint8_t keys;
        uint8_t first_open, second_open;
    } cases[] = {
        {"a step at rest opens; a second door at row 0 too", 1, 0x8000, 1, 0, 0, 0, 2, 1, 1},
        {"a second door on the player's row waits", 1, 0x8000, 1, 0, 0, 6, 2, 1, 0},
        {"no key: nothing opens", 1, 0x8000, 1, 0, 0, 6, 0, 0, 0},
        {"one key: the first only", 1, 0x8000, 1, 0, 0, 0, 1, 1, 0},
        {"walking fast: no door", 1, 0x8004, 1, 0, 0, 0, 2, 0, 0},
        {"pushed fast without walking", 1, 0x8004, 0, 0, 0, 0, 2, 1, 1},
        {"in the air", 1, 0x8000, 1, 1, 0, 0, 2, 0, 0},
        {"skidding", 1, 0x8000, 1, 0, 1, 0, 2, 0, 0},
        {"no move", 0, 0x8000, 1, 0, 0, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffRun t = run(0x2E65, jo_check_doors, c.name, [&](CpuState*) {
            door(0, 3, 1, 1, 0);                    // elsewhere
            door(1, 8, 5, 1, 2);                    // covers rows 5-8
            door(2, 7, c.second_row, 1, 2);         // columns 7-8
            door(3, 0, 0, 0, 2);                    // open already
            set16((uint16_t)(JO_DOOR_LIST + 24), 0xFFFF);
            for (uint16_t r = 0; r < 12; r++) {
                attr(8, r, 0x0F);
                attr(7, r, 0x2F);
            }
            set8((uint16_t)(JO_ITEM_COUNTS + 2), c.keys);
            set({W(JO_PLAYER_MOVE_X, c.move), W(JO_PLAYER_SPEED_X, c.speed), B(JO_PLAYER_WALKING, c.walking),
                 B(JO_PLAYER_AIRBORNE, c.airborne), B(JO_PLAYER_SKID, c.skid)});
        });
        EXPECT_EQ(var8(JO_DOOR_LIST + 6 + 4), c.first_open ? 0 : 1);
        EXPECT_EQ(var8(JO_DOOR_LIST + 12 + 4), c.second_open ? 0 : 1);
        EXPECT_EQ(var8(JO_ITEM_COUNTS + 2), c.keys - c.first_open - c.second_open);
        for (uint16_t r = 0; r < 12; r++) {
            const bool first = c.first_open && r >= 5 && r <= 7;
            const bool second = c.second_open && r >= c.second_row && r <= c.second_row + 2;
            EXPECT_EQ(attr_of(8, r), first ? 0x00 : 0x0F) << r;
            EXPECT_EQ(attr_of(7, r), second ? 0x20 : 0x2F) << r;
            EXPECT_EQ(attr_of(8, r, true), first ? 0x00 : 0x00) << r;  // the saved copy was 0
        }
        // The scan stops at the list's end: one polling point per record
        // stepped over before it.
        uint16_t n = 0;
        for (const KtPoll& p : t.polls) n = (uint16_t)(n + ((p.key & 0xFFFF) == 0x2EE1));
        EXPECT_EQ(n, c.move && !c.airborne && !c.skid && !(c.walking && c.speed == 0x8004) ? 4 : 0);
    }
}

// The tile lookup keeps CX, DX, SI and DS; the conveyors push by the foot
// that stands on one, cancel on opposite ones, and act only on frames of
// parity 0 while switched on. All registers kept.
TEST_F(EnJoControlDiff, ConveyorsAgreeWithTheirInstructions) {
    // Tiles 0xF6..0xFF in row 5, columns 0-9, for the tile lookup.
    for (uint16_t col = 0; col < 10; col++) {
        run(0x4336, jo_4336, "tile", [&](CpuState* c) {
            tile(col, 5, (uint8_t)(0xF6 + col));
            c->cx = (uint16_t)(4 * col + 3);
            c->dx = (uint16_t)(5 * 16 + 15);
        });
        EXPECT_EQ(cpu->ax & 0xFF, 0xF6 + col);
        EXPECT_EQ(cpu->cx, 4 * col + 3);
        EXPECT_EQ(cpu->dx, 5 * 16 + 15);
        run(0x43B5, jo_43b5, "conveyor tile", [&](CpuState* c) {
            c->ax = (uint16_t)(0x1200 | (0xF6 + col));
            set16(JO_CONVEYOR_PUSH, 0x5555);
        });
        const uint8_t t = (uint8_t)(0xF6 + col);
        EXPECT_EQ(var16(JO_CONVEYOR_PUSH), t >= 0xFD ? 1 : t >= 0xF7 && t <= 0xF9 ? 0xFFFF : 0x5555) << (int)t;
    }
    // The feet at (32, 143): left foot column 7, right foot column 8, row 9.
    struct Case {
        const char* name;
        uint8_t left, right, on, parity;
        uint16_t push, move_after;
    } cases[] = {
        {"left foot on a right conveyor", 0xFD, 0x00, 1, 0, 1, 3},
        {"right foot on a left conveyor", 0x00, 0xF8, 1, 0, 0xFFFF, 1},
        {"both right", 0xFF, 0xFE, 1, 0, 1, 3},
        {"opposite: cancelled", 0xF7, 0xFD, 1, 0, 0, 2},
        {"odd frame: none", 0xFD, 0xFD, 1, 1, 0, 2},
        {"switched off: untouched", 0xFD, 0xFD, 0, 0, 0x7777, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffRun t = run(0x4358, jo_4358, c.name, [&](CpuState*) {
            tile(7, 9, c.left);
            tile(8, 9, c.right);
            set({B(JO_CONVEYORS_ON, c.on), B(JO_FRAME_PARITY, c.parity), W(JO_CONVEYOR_PUSH, 0x7777),
                 W(JO_PLAYER_MOVE_X, 2)});
        });
        EXPECT_EQ(var16(JO_CONVEYOR_PUSH), c.push);
        EXPECT_EQ(var16(JO_PLAYER_MOVE_X), c.move_after);
        EXPECT_EQ(t.regs.w[0], 0x1111);  // AX kept
        EXPECT_EQ(t.regs.w[1], 0x2222);  // BX kept
    }
}

// The movement against the map, one frame each: standing still stays at one
// height with the velocity at 8002h after two turns of the feet loop; a fall
// grows by 2 only up to 800Bh; a low ceiling cuts a jump to 8001h; a
// crouching player under a ceiling has no room to stand up.
TEST_F(EnJoControlDiff, CollisionAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        uint16_t view_y, speed_y;
        uint8_t crouch;
        int ceiling_row;  // a solid row, or -1
        uint16_t speed_y_after, move_y_after;
        uint8_t airborne_after, blocked_after;
        uint16_t feet_turns, head_turns;
    } cases[] = {
        {"standing still", 96, 0x8002, 0, -1, 0x8002, 0, 0, 0, 2, 0},
        {"falling at 8009h", 0, 0x8009, 0, -1, 0x800B, 9, 1, 0, 0, 0},
        {"falling at 800Ah", 0, 0x800A, 0, -1, 0x800A, 10, 1, 0, 0, 0},
        {"falling at 800Bh", 0, 0x800B, 0, -1, 0x800B, 11, 1, 0, 0, 0},
        {"a jump under a low ceiling", 60, 0x7FF7, 0, 3, 0x8001, 0xFFFE, 1, 1, 0, 7},
        {"crouching under a ceiling", 96, 0x8002, 1, 6, 0x8002, 0, 0, 1, 2, 0},
        {"standing under the same ceiling", 96, 0x8002, 0, 6, 0x8002, 0, 0, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffRun t = run(0x2F5A, jo_player_collide, c.name, [&](CpuState*) {
            for (uint16_t r = 0; r < 9; r++) floor_row(r, 0, 0), attr(0, r, 0);
            if (c.ceiling_row >= 0) floor_row((uint16_t)c.ceiling_row, 0, 39);
            set({W(JO_PLAYER_VIEW_Y, c.view_y), W(JO_PLAYER_SPEED_Y, c.speed_y), B(JO_PLAYER_CROUCH, c.crouch),
                 W(JO_PLAYER_MOVE_X, 0), W(JO_PLAYER_MOVE_Y, 0), B(JO_PLAYER_AIRBORNE, c.speed_y < 0x8000),
                 B(JO_PLAYER_WALKING, 0), B(JO_PUSH_COUNT, 0), W(JO_PLAYER_SPEED_X, 0x8000)});
        });
        EXPECT_EQ(differ({W(JO_PLAYER_SPEED_Y, c.speed_y_after), W(JO_PLAYER_MOVE_Y, c.move_y_after),
                          B(JO_PLAYER_AIRBORNE, c.airborne_after), B(JO_HEAD_BLOCKED, c.blocked_after)}),
                  "");
        uint16_t feet = 0, head = 0;
        for (const KtPoll& p : t.polls) {
            feet = (uint16_t)(feet + ((p.key & 0xFFFF) == 0x304C));
            head = (uint16_t)(head + ((p.key & 0xFFFF) == 0x30CE));
        }
        EXPECT_EQ(feet, c.feet_turns);
        EXPECT_EQ(head, c.head_turns);
        if (c.ceiling_row >= 0) floor_row((uint16_t)c.ceiling_row, 0, 39), map(40, 12), floor_row(9, 0, 39);
    }
}

// Walking into a ledge of one quarter: the push runs seven frames with the
// saved step (shrunk to nothing in the frame, the hold counted down), and
// the eighth lifts the player 8 lines onto it.
TEST_F(EnJoControlDiff, StepPushOverEightFrames) {
    // View x 21, camera 8: the right column at 36 with the step, 35 without;
    // the ledge is the lower left quarter of cell 9 in row 8.
    attr(9, 8, 0x02);
    set({W(JO_PLAYER_VIEW_X, 21), W(JO_PLAYER_SPEED_Y, 0x8002), W(JO_PLAYER_MOVE_X, 1), B(JO_PLAYER_WALKING, 1),
         B(JO_PUSH_COUNT, 0), B(JO_PUSH_HOLD, 0), W(JO_PLAYER_FACING, 1), W(JO_PLAYER_STEP, 0)});
    for (int frame = 1; frame <= 8; frame++) {
        SCOPED_TRACE(frame);
        run(0x2F5A, jo_player_collide, "push", [&](CpuState*) {
            if (frame > 1) set({W(JO_PLAYER_MOVE_X, 0), W(JO_PLAYER_MOVE_Y, 0), B(JO_PLAYER_WALKING, 0)});
        });
        EXPECT_EQ(var8(JO_PUSH_COUNT), frame);
        if (frame < 8)
            EXPECT_EQ(differ({W(JO_PLAYER_MOVE_X, 0), B(JO_PLAYER_WALKING, 0), B(JO_PUSH_HOLD, 1),
                              W(JO_PLAYER_MOVE_Y, 0)}),
                      "");
        else
            EXPECT_EQ(differ({W(JO_PLAYER_MOVE_X, 1), B(JO_PLAYER_WALKING, 1), B(JO_PUSH_HOLD, 2),
                              W(JO_PLAYER_MOVE_Y, 0xFFF8), W(JO_PLAYER_STEP, 1)}),
                      "");
    }
}

// The solid point: the quarter by bits 1 of x and 3 of y; a negative y and a
// cell past the attribute grid are free.
TEST_F(EnJoControlDiff, SolidPointAgreesWithItsInstructions) {
    attr(5, 3, 0x09);  // upper left and lower right
    struct Case {
        uint16_t x, y, ax;
    } cases[] = {
        {20, 48, 8}, {21, 55, 8}, {22, 48, 0}, {20, 56, 0}, {23, 63, 1},
        {20, 0xFFF0, 0}, {0, (uint16_t)(12 * 16), 0}, {20, 0x8000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.y);
        KtDiffRun t = run(0x3928, jo_probe_solid, "solid", [&](CpuState* cp) {
            cp->cx = c.x;
            cp->dx = c.y;
        });
        EXPECT_EQ(t.regs.w[0], c.ax);
        EXPECT_EQ(t.regs.w[1], 0x2222);  // BX kept
        EXPECT_EQ(t.regs.w[2], c.x);
        EXPECT_EQ(t.regs.w[3], c.y);
        EXPECT_EQ(t.regs.w[4], 0x5555);  // SI kept
    }
}

// The jump: a new press on the ground or off a ladder takes off (7FF7h when
// walking fast or off a ladder, else 7FF3h, less the extra strength); no
// jump without support, without room, with the button still held from the
// last jump, while attacking or skidding; in the air the air speed is the
// move and the rising ends at 8000h.
TEST_F(EnJoControlDiff, JumpAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        uint16_t input;
        uint8_t latch, climbing, grounded, blocked, airborne, walking, attack;
        uint16_t speed_x, speed_y, move_x, boost, facing;
        uint16_t speed_y_after;
        uint8_t airborne_after, latch_after;
    } cases[] = {
        {"standing", 0x10, 0, 0, 1, 0, 0, 0, 0, 0x8000, 0x8002, 0, 0, 1, 0x7FF3, 1, 1},
        {"walking slowly", 0x10, 0, 0, 1, 0, 0, 1, 0, 0x8004, 0x8002, 1, 0, 1, 0x7FF3, 1, 1},
        {"walking fast", 0x10, 0, 0, 1, 0, 0, 1, 0, 0x800A, 0x8002, 1, 0, 1, 0x7FF7, 1, 1},
        {"with extra strength 3", 0x10, 0, 0, 1, 0, 0, 0, 0, 0x8000, 0x8002, 0, 3, 1, 0x7FF0, 1, 1},
        {"button still held", 0x10, 1, 0, 1, 0, 0, 0, 0, 0x8000, 0x8002, 0, 0, 1, 0x8002, 0, 1},
        {"button let go", 0x00, 1, 0, 1, 0, 0, 0, 0, 0x8000, 0x8002, 0, 0, 1, 0x8002, 0, 0},
        {"no support", 0x10, 0, 0, 0, 0, 0, 0, 0, 0x8000, 0x8002, 0, 0, 1, 0x8002, 0, 0},
        {"no room above", 0x10, 0, 0, 1, 1, 0, 0, 0, 0x8000, 0x8002, 0, 0, 1, 0x8002, 0, 0},
        {"attacking", 0x10, 0, 0, 1, 0, 0, 0, 3, 0x8000, 0x8002, 0, 0, 1, 0x8002, 0, 1},
        {"skidding", 0x10, 0, 0, 1, 0, 0, 0, 0, 0x7FFC, 0x8002, 0, 0, 1, 0x8002, 0, 1},
        {"off a ladder", 0x10, 0, 4, 0, 0, 0, 0, 0, 0x7FFC, 0x8000, 1, 0, 0xFFFF, 0x7FF7, 1, 1},
        {"on a ladder without a step", 0x10, 0, 4, 0, 0, 0, 0, 0, 0x8000, 0x8000, 0, 0, 1, 0x8000, 0, 0},
        {"rising in the air", 0x10, 1, 0, 1, 0, 1, 0, 0, 0x8000, 0x7FF9, 0, 0, 1, 0x7FF9, 1, 1},
        {"falling in the air", 0x00, 1, 0, 1, 0, 1, 0, 0, 0x8000, 0x8003, 0, 0, 1, 0x8003, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(0x346F, jo_player_jump, c.name, [&](CpuState*) {
            set({W(JO_INPUT, c.input), B(JO_JUMP_LATCH, c.latch), B(JO_CLIMB_HOLD, c.climbing),
                 B(JO_PLAYER_GROUNDED, c.grounded), B(JO_HEAD_BLOCKED, c.blocked), B(JO_PLAYER_AIRBORNE, c.airborne),
                 B(JO_PLAYER_WALKING, c.walking), B(JO_PLAYER_ATTACK, c.attack), W(JO_PLAYER_SPEED_X, c.speed_x),
                 W(JO_PLAYER_SPEED_Y, c.speed_y), W(JO_PLAYER_MOVE_X, c.move_x), W(JO_JUMP_BOOST, c.boost),
                 W(JO_PLAYER_FACING, c.facing), W(JO_PLAYER_STEP, 0xFFFF), B(JO_JUMP_FLAG, 1), B(JO_LOW_JUMP, 0),
                 B(JO_PLAYER_CROUCH, 1)});
        });
        EXPECT_EQ(differ({W(JO_PLAYER_SPEED_Y, c.speed_y_after), B(JO_PLAYER_AIRBORNE, c.airborne_after),
                          B(JO_JUMP_LATCH, c.latch_after), W(JO_JUMP_BOOST, 0)}),
                  "");
        if (c.airborne) {
            EXPECT_EQ(var16(JO_PLAYER_MOVE_X), 0xFFFF);  // the air speed
            EXPECT_EQ(var8(JO_JUMP_FLAG), c.speed_y >= 0x8000 ? 0 : 1);
        }
        if (c.climbing && c.move_x) {
            EXPECT_EQ(var16(JO_PLAYER_STEP), c.facing);
            EXPECT_EQ(var8(JO_CLIMB_HOLD), 0);
            EXPECT_EQ(var8(JO_LOW_JUMP), 1);
        }
    }
}

// The ladder column and the landing.
TEST_F(EnJoControlDiff, LadderColumnAndLandingAgreeWithTheirInstructions) {
    struct Ladder {
        const char* name;
        uint16_t world_x;
        uint8_t attr;
        uint8_t here_after, climbing_after, frame_after;
    } ladders[] = {
        {"on a cell boundary", 32, 0x20, 0, 4, 3},
        {"beside a ladder", 33, 0x20, 1, 4, 3},
        {"no ladder above", 34, 0x00, 0, 0, 0xFF},
    };
    for (const Ladder& c : ladders) {
        SCOPED_TRACE(c.name);
        run(0x43D2, jo_43d2, c.name, [&](CpuState*) {
            attr(8, 7, c.attr);  // 20 lines above the feet at 143
            set({W(JO_PLAYER_X, c.world_x), W(JO_PLAYER_Y, 143), B(JO_CLIMB_HOLD, 4), B(JO_CLIMB_FRAME, 3)});
        });
        EXPECT_EQ(differ({B(JO_LADDER_HERE, c.here_after), B(JO_CLIMB_HOLD, c.climbing_after),
                          B(JO_CLIMB_FRAME, c.frame_after)}),
                  "");
    }
    struct Land {
        uint16_t speed_y;
        uint8_t rising;
        uint16_t after;
    } lands[] = {{0x7FF5, 1, 0x8000}, {0x8000, 0, 0x8000}, {0x8005, 0, 0x8000}, {0x8005, 1, 0x8005}};
    for (const Land& c : lands) {
        run(0x329A, jo_stop_fall, "landing", [&](CpuState*) {
            set({W(JO_PLAYER_SPEED_Y, c.speed_y), B(JO_JUMP_FLAG, c.rising)});
        });
        EXPECT_EQ(var16(JO_PLAYER_SPEED_Y), c.after);
    }
}

// The rope. A model of the swing's frame: the placement from the angle of
// the frame, then the update (one frame in four towards the bottom without
// the pull, every other frame the pull towards 80h, rest at 80h for speeds
// -1 to 2).
struct Rope {
    uint8_t angle, count;
    uint16_t speed;
};
static void rope_update(Rope* r) {
    r->count = (uint8_t)(r->count + 1);
    const uint16_t v = r->speed;
    const uint8_t a = r->angle;
    if (v != 0 && ((v <= 0x8000 && a <= 0x80) || (v > 0x8000 && a >= 0x80))) {
        r->count &= 3;
        if (r->count == 0) {
            r->angle = (uint8_t)(a + v);
            return;
        }
    }
    if (a == 0x80) {
        if ((((uint16_t)(v + 1)) & 0xFFFC) == 0) r->speed = 0;
    } else {
        r->speed = (uint16_t)(a < 0x80 ? v + 1 : v - 1);
    }
    r->angle = (uint8_t)(r->angle + r->speed);
}

// Held frames: the player at the rope's end (vector table entries of the
// test's), the air speed for a release, and the pendulum as the model has
// it, frame after frame from 50h down through the bottom and back.
TEST_F(EnJoControlDiff, RopeSwingAgreesWithItsInstructions) {
    for (int a = 0; a < 256; a++) {
        set_cs16((uint16_t)(0x1E10 + 4 * a), (uint16_t)(0x7000 - 0x70 * a));
        set_cs16((uint16_t)(0x1E12 + 4 * a), (uint16_t)(0x100 * a - 0x5000));
    }
    set({W(JO_SWING_RADIUS, 0x30), W(JO_SWING_PIVOT_X, 40), W(JO_SWING_PIVOT_Y, 20), B(JO_PLAYER_HOOKED, 1),
         W(JO_INPUT, 0x20), B(JO_SWING_ANGLE, 0x50), W(JO_SWING_SPEED, 0), B(JO_SWING_COUNT, 0)});
    Rope model = {0x50, 0, 0};
    for (int frame = 0; frame < 120; frame++) {
        SCOPED_TRACE(frame);
        const Rope before = model;
        run(0x2994, jo_swing, "held", [&](CpuState*) {
            set({W(JO_INPUT, 0x20), B(JO_PLAYER_ATTACK, 3), W(JO_PLAYER_SPEED_Y, 0x8005)});
        });
        rope_update(&model);
        const int16_t u = (int16_t)(0x7000 - 0x70 * before.angle), v = (int16_t)(0x100 * before.angle - 0x5000);
        const uint16_t x = (uint16_t)(40 + (int16_t)(((int32_t)u * 0x30) >> 16));
        const uint16_t y = (uint16_t)(20 + (int16_t)(((int32_t)v * 0x90) >> 16) + 0x28);
        const uint16_t air = before.angle >= 0x70 && before.angle <= 0x90 ? 0 : before.speed > 0x8000 ? 1 : 0xFFFF;
        ASSERT_EQ(differ({B(JO_SWING_ANGLE, model.angle), W(JO_SWING_SPEED, model.speed),
                          B(JO_SWING_COUNT, model.count), W(JO_PLAYER_X, x), W(JO_PLAYER_Y, y),
                          W(JO_PLAYER_MOVE_X, (uint16_t)(x - 20 - 8 - 4)),
                          W(JO_PLAYER_MOVE_Y, (uint16_t)(y - 96 - 0x2F)), W(JO_PLAYER_STEP, air),
                          B(JO_PLAYER_WAS_SWINGING, 1), B(JO_PLAYER_ATTACK, 0), W(JO_PLAYER_SPEED_Y, 0x8000),
                          W(JO_PLAYER_SPEED_X, 0x8000)}),
                  "");
    }
    // At the bottom speeds -1 to 2 come to rest on a frame of the pull.
    for (uint16_t speed : {0xFFFE, 0xFFFF, 0, 1, 2, 3}) {
        SCOPED_TRACE(speed);
        run(0x2994, jo_swing, "at the bottom", [&](CpuState*) {
            set({W(JO_INPUT, 0x20), B(JO_SWING_ANGLE, 0x80), W(JO_SWING_SPEED, speed), B(JO_SWING_COUNT, 1)});
        });
        const bool rest = speed == 0xFFFF || speed <= 2;
        EXPECT_EQ(var16(JO_SWING_SPEED), rest ? 0 : speed);
        EXPECT_EQ(var8(JO_SWING_ANGLE), rest ? 0x80 : (uint8_t)(0x80 + speed));
    }
}

// Letting go: thrown upward only above a speed of 3 either way; released at
// rest near the bottom; not on a rope only the flags clear.
TEST_F(EnJoControlDiff, RopeReleaseAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        uint8_t was, hooked;
        uint16_t speed;
        uint16_t speed_y_after;
        uint8_t airborne_after;
    } cases[] = {
        {"speed 3", 1, 1, 3, 0x8000, 1},          {"speed 4", 1, 1, 4, 0x7FF7, 1},
        {"speed -3", 1, 1, 0xFFFD, 0x8000, 1},    {"speed -4", 1, 1, 0xFFFC, 0x7FF7, 1},
        {"not holding", 0, 1, 9, 0x8000, 0},      {"the button while not hooked", 0, 0, 9, 0x8000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(0x2994, jo_swing, c.name, [&](CpuState*) {
            set({W(JO_INPUT, c.hooked || c.was ? 0 : 0x20), B(JO_PLAYER_WAS_SWINGING, c.was),
                 B(JO_PLAYER_HOOKED, c.hooked), W(JO_SWING_SPEED, c.speed), W(JO_PLAYER_SPEED_Y, 0x8000),
                 B(JO_PLAYER_AIRBORNE, 0), W(JO_PLAYER_STEP, 0x1234)});
        });
        EXPECT_EQ(differ({W(JO_PLAYER_SPEED_Y, c.speed_y_after), B(JO_PLAYER_AIRBORNE, c.airborne_after),
                          B(JO_PLAYER_WAS_SWINGING, 0), W(JO_PLAYER_STEP, 0x1234),
                          B(JO_PLAYER_HOOKED, c.hooked && !c.was && c.name[0] == 't' ? 1 : 0)}),
                  "");
    }
}

// The five inner entries go on with the registers and flags they find.
TEST_F(EnJoControlDiff, RopeInnerEntriesAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
        uint16_t ax, cx, dx, flags;
    } cases[] = {
        {"299Ah, ZF set: the release", 0x299A, jo_299a, 0, 0, 0, RT_ZF},
        {"299Ah, ZF clear: the hold", 0x299A, jo_299a, 0x20, 0, 0, 0},
        {"29AAh", 0x29AA, jo_29aa, 0, 0, 0, 0},
        {"2A42h", 0x2A42, jo_2a42, 0x1234, 50, 0x60, 0},
        {"2A62h", 0x2A62, jo_2a62, 0x40, 0, 0, 0},
        {"2A86h, ZF set", 0x2A86, jo_2a86, 0, 0, 0, RT_ZF},
        {"2A86h, ZF clear", 0x2A86, jo_2a86, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.entry, c.fn, c.name, [&](CpuState* cp) {
            set({B(JO_PLAYER_HOOKED, 1), B(JO_PLAYER_WAS_SWINGING, 1), B(JO_SWING_ANGLE, 0x60),
                 W(JO_SWING_SPEED, 5), W(JO_SWING_RADIUS, 0x20), B(JO_SWING_COUNT, 1)});
            cp->ax = c.ax;
            cp->cx = c.cx;
            cp->dx = c.dx;
            cp->flags = (uint16_t)(0x0002 | c.flags);
        });
    }
}

// The attack: a start with the button off the rope (its sound, the push
// reset, a ladder's hold at 4), one phase a frame; phase 8 becomes FFh in
// the air and 0 on the ground, which stops the walk.
TEST_F(EnJoControlDiff, AttackAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        uint16_t entry;
        uint8_t phase, hooked, airborne, climbing;
        uint16_t input;
        uint8_t phase_after, started_after, pose_after, climbing_after, walking_after;
        uint16_t speed_after;
    } cases[] = {
        {"start", 0x2AEC, 0, 0, 0, 0, 0x20, 1, 1, 1, 0, 1, 0x8003},
        {"start on a ladder", 0x2AEC, 0, 0, 0, 2, 0x20, 1, 1, 1, 4, 1, 0x8003},
        {"no button", 0x2AEC, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 1, 0x8003},
        {"on the rope", 0x2AEC, 0, 1, 0, 0, 0x20, 0, 0, 0, 0, 1, 0x8003},
        {"phase 3 goes on", 0x2AEC, 3, 0, 0, 0, 0, 4, 0, 1, 0, 1, 0x8003},
        {"phase 8 on the ground", 0x2AEC, 7, 0, 0, 0, 0x20, 0, 0, 1, 0, 0, 0x8000},
        {"phase 8 in the air", 0x2AEC, 7, 0, 1, 0, 0x20, 0xFF, 0, 1, 0, 1, 0x8003},
        {"FFh in the air becomes 0", 0x2AEC, 0xFF, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0x8003},
        {"2AF1h keeps the start flag", 0x2AF1, 0, 0, 0, 0, 0x20, 1, 1, 1, 0, 1, 0x8003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffRun t = run(c.entry, c.entry == 0x2AEC ? jo_attack : jo_2af1, c.name, [&](CpuState*) {
            set({B(JO_PLAYER_ATTACK, c.phase), B(JO_PLAYER_HOOKED, c.hooked), B(JO_PLAYER_AIRBORNE, c.airborne),
                 B(JO_CLIMB_HOLD, c.climbing), W(JO_INPUT, c.input), B(JO_ATTACK_STARTED, 1),
                 B(JO_PLAYER_ATTACK_UP, 1), B(JO_PLAYER_WALKING, 1), W(JO_PLAYER_SPEED_X, 0x8003),
                 B(JO_PUSH_COUNT, 5)});
        });
        EXPECT_EQ(differ({B(JO_PLAYER_ATTACK, c.phase_after), B(JO_PLAYER_ATTACK_UP, c.pose_after),
                          B(JO_CLIMB_HOLD, c.climbing_after), B(JO_PLAYER_WALKING, c.walking_after),
                          W(JO_PLAYER_SPEED_X, c.speed_after),
                          B(JO_ATTACK_STARTED, c.entry == 0x2AF1 && !c.started_after ? 1 : c.started_after)}),
                  "");
        EXPECT_EQ(var8(JO_PUSH_COUNT), c.started_after ? 0 : 5);
        EXPECT_EQ(t.regs.w[0], 0x1111);  // no general register changes
        EXPECT_EQ(t.regs.w[1], 0x2222);
        EXPECT_EQ(t.regs.w[3], 0x4444);
    }
}

// The trigger and the weapons: both buttons while a weapon runs drop the
// input; a weapon only with its time run out, standing still or climbing,
// not attacking; the shield with 10 points and not with 9; the burst's time
// even without shots; the freeze's cost while the music is kept; weapon 4's
// shot by the facing.
TEST_F(EnJoControlDiff, WeaponsAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint8_t weapon, magic, walking, climbing, attack, keep;
        uint16_t input, timer, world_y;
        uint16_t input_after, timer_after;
        uint8_t magic_after, frozen_after;
        uint16_t shield_after;
        int shots;
    } cases[] = {
        {"both buttons while a weapon runs", 1, 20, 0, 0, 0, 0, 0x30, 5, 143, 0, 4, 20, 1, 0x55, 0},
        {"one button while a weapon runs", 1, 20, 0, 0, 0, 0, 0x20, 5, 143, 0x20, 4, 20, 1, 0x55, 0},
        {"the last frame of a weapon: a new one", 1, 20, 0, 0, 0, 0, 0x30, 1, 143, 0, 0, 20, 1, 0x55, 0},
        {"shield with 10 points", 1, 10, 0, 0, 0, 0, 0x30, 0, 143, 0, 200, 0, 0, 200, 0},
        {"shield with 9 points", 1, 9, 0, 0, 0, 0, 0x30, 0, 143, 0, 0, 9, 0, 0x55, 0},
        {"walking: no weapon", 1, 20, 1, 0, 0, 0, 0x30, 0, 143, 0x30, 0, 20, 0, 0x55, 0},
        {"climbing while walking", 1, 20, 1, 4, 0, 0, 0x30, 0, 143, 0, 200, 10, 0, 200, 0},
        {"attacking: no weapon", 1, 20, 0, 0, 2, 0, 0x30, 0, 143, 0x30, 0, 20, 0, 0x55, 0},
        {"burst", 2, 20, 0, 0, 0, 0, 0x30, 0, 143, 0, 0x33, 15, 0, 0x55, 8},
        {"burst from a negative point", 2, 20, 0, 0, 0, 0, 0x30, 0, 5, 0, 0x33, 15, 0, 0x55, 0},
        {"freeze", 3, 20, 0, 0, 0, 0, 0x30, 0, 143, 0, 100, 15, 1, 0x55, 0},
        {"freeze while the music is kept", 3, 20, 0, 0, 0, 1, 0x30, 0, 143, 0, 0, 15, 0, 0x55, 0},
        {"weapon 0", 0, 20, 0, 0, 0, 0, 0x30, 0, 143, 0, 0, 20, 0, 0x55, 0},
        {"weapon 4", 4, 20, 0, 0, 0, 0, 0x30, 0, 143, 0, 0, 20, 0, 0x55, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffRun t = run(0x2B56, jo_special_trigger, c.name, [&](CpuState*) {
            set({B(JO_SPECIAL_WEAPON, c.weapon), B(JO_SPECIAL_ENERGY, c.magic), B(JO_PLAYER_WALKING, c.walking),
                 B(JO_CLIMB_HOLD, c.climbing), B(JO_PLAYER_ATTACK, c.attack), B(JO_KEEP_MUSIC, c.keep),
                 W(JO_INPUT, c.input), W(JO_SPECIAL_TIMER, c.timer), W(JO_PLAYER_Y, c.world_y),
                 B(JO_TIME_STOP, 1), W(JO_AFTERIMAGE_TIMER, 0x55), B(JO_PLAYER_AIRBORNE, 0), B(JO_PLAYER_SKID, 0)});
            for (int n = 0; n < 9; n++) set8((uint16_t)(JO_SHOT_TABLE + 0x20 * n), 0);
            for (int i = 0; i < 48; i++) set8((uint16_t)(JO_PLAYER_TRAIL + i), 0x77);
        });
        EXPECT_EQ(differ({W(JO_INPUT, c.input_after), W(JO_SPECIAL_TIMER, c.timer_after),
                          B(JO_SPECIAL_ENERGY, c.magic_after), B(JO_TIME_STOP, c.frozen_after),
                          W(JO_AFTERIMAGE_TIMER, c.shield_after)}),
                  "");
        int shots = 0;
        for (int n = 1; n < 9; n++) shots += var8((uint16_t)(JO_SHOT_TABLE + 0x20 * n));
        EXPECT_EQ(shots, c.shots);
        EXPECT_EQ(var8(JO_PLAYER_TRAIL + 47), c.shield_after == 200 ? 0 : 0x77);
        EXPECT_EQ(t.regs.w[0], 0x1111);  // all registers kept
        EXPECT_EQ(t.regs.w[1], 0x2222);
    }
    // Weapon 4's shot: record 1 beside the player, to his facing.
    for (uint16_t facing : {1, 0xFFFF}) {
        KtDiffRun t = run(0x2CA9, jo_2ca9, "weapon 4's shot", [&](CpuState*) {
            set({W(JO_PLAYER_FACING, facing), W(JO_PLAYER_X, 30), W(JO_PLAYER_Y, 143)});
            set8(JO_SHOT_TABLE + 0x20, 0);
        });
        EXPECT_EQ(var8(JO_SHOT_TABLE + 0x20), 1);
        EXPECT_EQ(var8(JO_SHOT_TABLE + 0x21), facing == 1 ? 0x40 : 0xC0);
        EXPECT_EQ(t.regs.w[0], facing == 1 ? 0x4001 : 0xC001);
        EXPECT_EQ(t.regs.w[1], 0x1003);
        EXPECT_EQ(t.regs.w[3], 0x2823);
        EXPECT_EQ(t.regs.w[5], 30);
        EXPECT_EQ(t.regs.w[6], 143 - 0x3C);
    }
}

// The shot pass runs the weapon's per-shot routine for each live weapon
// shot (here the one that ends it) and clears every hit byte; the clearing
// frees all nine records.
TEST_F(EnJoControlDiff, ShotPassAndClearingAgreeWithTheirInstructions) {
    for (uint8_t weapon : {0, 1}) {
        SCOPED_TRACE(weapon);
        KtDiffRun t = run(0x3EE9, jo_update_shots, "shot pass", [&](CpuState*) {
            set_cs16(JO_SHOT_KIND_TABLE, 0x3F21);
            set_cs16(JO_SHOT_KIND_TABLE + 2, 0x3F80);
            set8(JO_SPECIAL_WEAPON, weapon);
            for (int n = 0; n < 9; n++) {
                const uint16_t r = (uint16_t)(JO_SHOT_TABLE + 0x20 * n);
                set8(r, n % 3 ? 1 : 0);
                set8((uint16_t)(r + 7), (uint8_t)(n % 2 ? n : 0));
                set8((uint16_t)(r + 3), 1);
            }
        });
        for (int n = 0; n < 9; n++) {
            const uint16_t r = (uint16_t)(JO_SHOT_TABLE + 0x20 * n);
            const bool ran = (n % 3) && (n % 2);
            EXPECT_EQ(var8(r), weapon == 1 && ran ? 0 : n % 3 ? 1 : 0) << n;
            EXPECT_EQ(var8((uint16_t)(r + 3)), 0) << n;
        }
        EXPECT_EQ(t.regs.w[2], 0);  // CX
        EXPECT_EQ(t.regs.w[4], 0x745D);
    }
    KtDiffRun t = run(0x2678, jo_clear_shots, "clear shots", [&](CpuState*) {
        for (int n = 0; n < 9; n++) set8((uint16_t)(JO_SHOT_TABLE + 0x20 * n), 1);
        set8(JO_SHOT_TABLE + 0x20 * 9, 1);
    });
    for (int n = 0; n < 9; n++) EXPECT_EQ(var8((uint16_t)(JO_SHOT_TABLE + 0x20 * n)), 0) << n;
    EXPECT_EQ(var8(JO_SHOT_TABLE + 0x20 * 9), 1);
    uint16_t loops = 0;
    for (const KtPoll& p : t.polls) loops = (uint16_t)(loops + ((p.key & 0xFFFF) == 0x2687));
    EXPECT_EQ(loops, 9);
    EXPECT_EQ(t.regs.w[4], 0x5555);  // SI kept
}

}  // namespace

}  // namespace en_jo_control_diff_test
