// A scripted play in the English build under the polling recorder: on a
// map of the test's with a floor, a block, a wall with a ladder beside it, a
// conveyor, a locked door and a platform object, some hundred frames of the
// player routine, the shot pass and the drawing (layers, doors, player and
// shots through the fake driver) with the keys walking, jumping, climbing,
// attacking, swinging on a rope and firing each weapon. The census: in the
// routines of the player, the layers and the shots every polling key met is
// one these routines are known to have, and no address of the program is
// interpreted.
#include <stdio.h>

#include <set>

#include "runtime/pc98/keyboard.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/en/jo/en_jo_census.h"
#include "tests/translated/ja/jo/jo_weapons_fixture.h"
#include "translated/en/jo/en_jo.h"
#include "translated/ja/jo/jo_objects.h"

namespace en_jo_play_census_test {

namespace {

enum : uint8_t { K_Z = 0x29, K_X = 0x2A, K_KP8 = 0x43, K_KP4 = 0x46, K_KP6 = 0x48 };

void hold(std::initializer_list<uint8_t> keys) {
    for (int i = 0; i < KEY_CODES; i++) host_key_set_held((uint8_t)i, 0);
    for (uint8_t k : keys) host_key_set_held(k, 1);
}

// The routines of the player, the layers and the shots, by range (their
// keys in en_jo_known_keys: the afterimages and the shots drawn, the door
// records drawn, the pause's three waits, the door scan, the feet, head and
// sides against the map, the platform objects, the clearing of the shots,
// the shot pass, the circling shot's target scan and the direction finder's
// table search).
const EnJoKeyRange known[] = {
    {0x2210, 0x2677},  // drawing, afterimages
    {0x2678, 0x268C},  // clearing the shots
    {0x268D, 0x2793},  // the frame, speed keys, pause
    {0x27A0, 0x2D45},  // poses, rope, attack, weapons
    {0x2D46, 0x2F4E},  // momentum, doors
    {0x2F4F, 0x3A68},  // collision, view, directions, platforms
    {0x3E27, 0x4335},  // shots drawn, shot pass, shot routines
    {0x4336, 0x4420},  // conveyors, ladder column
    {0x5486, 0x56FF},  // layers
    {0x5700, 0x5730},  // doors drawn
    {0x65FD, 0x6660},  // map redraw
    {0x6D40, 0x6DE1},  // direction finder
};

// The keys of the program (segment `cs`) in those ranges that the list
// does not name, and how many visits the trace holds in the ranges.
std::vector<uint16_t> unknown_keys(uint16_t cs, size_t* visits) {
    *visits = 0;
    for (const KtPoll& p : kt_polls())
        for (const EnJoKeyRange& r : known)
            *visits += p.key >> 16 == cs && (uint16_t)p.key >= r.first && (uint16_t)p.key <= r.last;
    return en_jo_unknown_keys(cs, known);
}

struct EnJoPlay : JoWeaponsTest {
    EnJoPlay() { program = &en_jo_module; }
    std::string missing;
    void SetUp() override {
        missing = kt_temp_dir() + "/en-jo-play-missing.txt";
        remove(missing.c_str());
        kt_setenv("KESTO_MISSING", missing.c_str());
        JoWeaponsTest::SetUp();
        driver();
        // 40 x 12 cells: the floor in row 10 (from line 160), a right
        // conveyor under columns 2-5, a block of one cell in columns 10-14,
        // a wall of the right half of column 14 above it and a ladder in
        // column 13 (rows 2-8); a locked door of kind 0 at column 6 (rows
        // 6-9) with one key.
        map(40, 12);
        floor_row(10, 0, 39);
        for (uint16_t c = 2; c <= 5; c++) tile(c, 10, 0xFD);
        floor_row(9, 10, 14);
        for (uint16_t r = 0; r < 9; r++) attr(14, r, 0x05);
        for (uint16_t r = 2; r < 9; r++) attr(13, r, 0x20);
        set({W(JO_DOOR_LIST, 6), W(JO_DOOR_LIST + 2, 6), B(JO_DOOR_LIST + 4, 1), B(JO_DOOR_LIST + 5, 0),
             W(JO_DOOR_LIST + 6, 0xFFFF), B(JO_ITEM_COUNTS, 1), B(JO_CONVEYORS_ON, 1)});
        // A platform object on the floor left of the start: in view, active,
        // solid, 6 wide and 10 high, at (8, 159).
        uint16_t o = (uint16_t)(JO_OBJECT_TABLE + JO_OBJ_SIZE * 4);
        set({B(o + JO_OBJ_IN_VIEW, 1), B(o + JO_OBJ_ACTIVE, 1), B(o + JO_OBJ_SOLID_BODY, 1),
             B(o + JO_OBJ_HIT_POINTS, 0xFF), W(o + JO_OBJ_HALF_WIDTH, 3), W(o + JO_OBJ_HEIGHT, 10),
             W(o + JO_OBJ_X, 8), W(o + JO_OBJ_Y, 159)});
        // An enemy in view for the circling shot to take.
        uint16_t e = (uint16_t)(JO_OBJECT_TABLE + JO_OBJ_SIZE * 6);
        set({B(e + JO_OBJ_CLASS, 0x04), B(e + JO_OBJ_ACTIVE, 1), B(e + JO_OBJ_HIT_POINTS, 3),
             B(e + JO_OBJ_SHOT_TARGET, 1), W(e + JO_OBJ_X, 40), W(e + JO_OBJ_Y, 100)});
        for (uint16_t i = 0; i < 64; i++) set_cs16((uint16_t)(JO_DIRECTION_THRESHOLDS + 2 * i), (uint16_t)(8 * i + 1));
        set({W(JO_PLAYER_VIEW_X, 20), W(JO_PLAYER_VIEW_Y, 112), W(JO_CAMERA, 0), W(JO_CAMERA + 2, 0),
             B(JO_SPECIAL_ENERGY, 99), B(JO_HEALTH, 6), B(JO_SOUND_FLAG, 0)});
        set16(JO_PLAYER_X, 24);
        set16(JO_PLAYER_Y, 159);
    }
    void TearDown() override {
        hold({});
        kt_setenv("KESTO_MISSING", nullptr);
        JoWeaponsTest::TearDown();
    }
    // Frames of play with the keys held: the player, the shot pass, the
    // layers, the doors, the player and the shots drawn.
    int frame_no = 0;
    void frames(int n, std::initializer_list<uint8_t> keys) {
        hold(keys);

        static const TranslatedFn steps[] = {jo_player,          jo_draw_back_layer,
                                             jo_draw_main_layer, jo_draw_doors, jo_draw_player,
                                             jo_draw_front_layer};
        for (int i = 0; i < n; i++, frame_no++)
            for (TranslatedFn fn : steps) ASSERT_TRUE(call(fn)) << "frame " << frame_no;
    }
    std::string missing_list() {
        KtBytes m = kt_read_file(missing);
        return std::string(m.begin(), m.end());
    }
};

TEST_F(EnJoPlay, ThePlayersRoutinesMeetOnlyTheirKeys) {
    KtPollRecorder rec;
    frames(3, {});
    frames(30, {K_KP6});           // over the conveyor, through the door
    EXPECT_EQ(var8(JO_DOOR_LIST + 4), 0) << "the door opened";
    frames(12, {K_KP6});           // into the block
    frames(2, {K_KP6, K_Z});       // the jump onto it
    frames(60, {K_KP6});           // on to the wall
    frames(1, {});
    frames(20, {K_KP8});           // up the ladder
    frames(2, {K_KP4});            // off it
    frames(30, {});                // back onto the block
    frames(10, {K_X});             // the attack
    // Swinging: the whip out (the button held), a rope point of the stage
    // hooks the player through its host service, pivot 8 columns left of
    // him and 90 lines above his feet: from the side he swings out.
    frames(1, {});
    frames(2, {K_X});
    EXPECT_NE(var8(JO_PLAYER_ATTACK), 0) << "the whip out";
    cpu->cx = (uint16_t)(var16(JO_PLAYER_X) - 8);
    cpu->dx = (uint16_t)(var16(JO_PLAYER_Y) - 90);
    ASSERT_TRUE(call(jo_517f));
    EXPECT_EQ(var8(JO_PLAYER_HOOKED), 1);
    EXPECT_EQ(var16(JO_SWING_RADIUS), 16);
    frames(40, {K_X});
    EXPECT_EQ(var8(JO_PLAYER_HOOKED), 1) << "held on while the button is held";
    EXPECT_NE(var8(JO_SWING_ANGLE), 0x40) << "swung";
    frames(20, {});
    EXPECT_EQ(var8(JO_PLAYER_HOOKED), 0) << "let go with the button";
    // Each weapon chosen as the game chooses it (the host service, which
    // places weapon 4's circling shot), both buttons, then frames for the
    // shots: the burst's eight spiral out and end with its time, the
    // freeze stops the objects, the circling shot lasts and looks for a
    // target on an attack.
    for (uint8_t w : {0, 1, 2, 3, 4}) {
        cpu->dx = w;
        ASSERT_TRUE(call(jo_501c));
        set({B(JO_PLAYER_ATTACK, 0)});
        frames(1, {});
        frames(1, {K_Z, K_X});
        frames(1, {K_Z, K_X});
        if (w == 2) {
            int live = 0;
            for (int n = 1; n <= 8; n++) live += var8(shot_at(n));
            EXPECT_EQ(live, 8) << "the burst's shots";
        }
        if (w == 3) {
            EXPECT_EQ(var8(JO_TIME_STOP), 1);
        }
        frames(25, {});
        frames(2, {K_X});  // the circling shot takes its target
        if (w == 4) {
            EXPECT_EQ(var8(shot_at(1) + 9), 1) << "flying at the target";
        }
        frames(25, {K_KP4});
        if (w == 2) {
            for (int n = 1; n <= 8; n++) EXPECT_EQ(var8(shot_at(n)), 0) << "burst shot " << n << " ended";
        }
        if (w == 4) {
            EXPECT_EQ(var8(shot_at(1)), 1) << "the circling shot lasts";
        }
    }
    EXPECT_GT(frame_no, 250);
    size_t visits = 0;
    EXPECT_EQ(unknown_keys(L, &visits), std::vector<uint16_t>{});
    EXPECT_GT(visits, 0u);
    EXPECT_GT(kt_poll_count(0x3F12), 0u);  // the shot pass ran over its records
    EXPECT_GT(kt_poll_count(0x4129), 0u);  // the circling shot looked for a target
    EXPECT_GT(kt_poll_count(0x6DD8), 0u);  // and aimed at it
    EXPECT_EQ(missing_list().find("en/JO.EXE"), std::string::npos) << missing_list();
}

}  // namespace

}  // namespace en_jo_play_census_test
