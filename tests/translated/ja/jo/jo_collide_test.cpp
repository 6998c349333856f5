// The player against small maps of the test's: the solid probe, floors,
// falls, ceilings, walls and the step up; the doors and the attribute
// lookup; the conveyors, the climbing and deadly-cell tests and the stage
// timer.
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/jo/jo_player_fixture.h"

namespace jo_collide_test {

namespace {

struct JoCollide : JoPlayerTest {
    void SetUp() override {
        JoPlayerTest::SetUp();
        map(40, 12);
    }
    bool solid_at(uint16_t x, uint16_t y) {
        cpu->cx = x;
        cpu->dx = y;
        cpu->si = 0x5151;
        EXPECT_TRUE(call(jo_probe_solid));
        EXPECT_EQ(cpu->cx, x);
        EXPECT_EQ(cpu->dx, y);
        EXPECT_EQ(cpu->si, 0x5151);
        return cpu->ax != 0;
    }
    // One frame of the collision step with the move the frame starts with;
    // then the move applied to the view (camera 0) as the view steps would.
    void frame(uint16_t move_x = 0, uint8_t walking = 0) {
        set16(JO_PLAYER_MOVE_X, move_x);
        set16(JO_PLAYER_MOVE_Y, 0);
        set8(JO_PLAYER_WALKING, walking);
        ASSERT_TRUE(call(jo_player_collide));
    }
    void apply_move() {
        set16(JO_PLAYER_VIEW_X, (uint16_t)(var16(JO_PLAYER_VIEW_X) + var16(JO_PLAYER_MOVE_X)));
        set16(JO_PLAYER_VIEW_Y, (uint16_t)(var16(JO_PLAYER_VIEW_Y) + var16(JO_PLAYER_MOVE_Y)));
    }
};

TEST_F(JoCollide, ProbeSolidQuarters) {
    struct Case {
        uint16_t x, y;
        bool solid;
    };
    // Cell (1, 1) (bytes 4-7, lines 16-31) with its left upper quarter,
    // cell (3, 2) with its right lower one.
    attr(1, 1, 0x08 | 0xA0);
    attr(3, 2, 0x01);
    attr(0, 3, 0x0F);
    const Case cases[] = {
        {4, 16, true},   {5, 23, true},   {6, 16, false},  {4, 24, false}, {3, 16, false}, {4, 15, false},
        {14, 40, true},  {15, 47, true},  {13, 47, false}, {14, 39, false},
        // A column at the width reads the next row: (40, 32) is cell (0, 3).
        {160, 32, true}, {160, 16, false},
        // Above the map nothing is solid; past the grid neither.
        {4, 0xFFF0, false}, {4, 0x8000, false}, {0, 192, false}, {0, 0x7FF0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(solid_at(c.x, c.y), c.solid) << c.x << "," << c.y;
}

TEST_F(JoCollide, StandingOnAFloorEveryFrame) {
    // Floor from line 144; the feet line at view y 96 is 143.
    floor_row(9, 0, 39);
    set({W(JO_PLAYER_VIEW_X, 20), W(JO_PLAYER_VIEW_Y, 96), W(JO_PLAYER_SPEED_Y, 0x8002)});
    for (int f = 0; f < 3; f++) {
        KtPollRecorder rec;
        frame();
        // 8002h and 8001h blocked, 8000h free: two turns of the feet loop.
        EXPECT_EQ(kt_poll_count(0x304C), 2u) << f;
        EXPECT_EQ(differ({W(JO_PLAYER_SPEED_Y, 0x8002), W(JO_PLAYER_MOVE_Y, 0), B(JO_PLAYER_AIRBORNE, 0),
                          B(JO_PLAYER_GROUNDED, 1), W(JO_PLAYER_SPEED_X, 0x8000)}),
                  "")
            << f;
        apply_move();
    }
    EXPECT_EQ(var16(JO_PLAYER_VIEW_Y), 96);
}

TEST_F(JoCollide, WalkingOffAnEdgeAndFalling) {
    // Floor under columns 0-5 only; the player's feet over column 7.
    floor_row(9, 0, 5);
    set({W(JO_PLAYER_VIEW_X, 28), W(JO_PLAYER_VIEW_Y, 96), W(JO_PLAYER_SPEED_Y, 0x8002),
         W(JO_PLAYER_SPEED_X, 0x8006), W(JO_PLAYER_STEP, 1), B(JO_CLIMB_FRAME, 4)});
    struct Frame {
        uint16_t speed_y, move_y;
        uint8_t airborne;
    };
    // The frame's move is the speed before gravity; gravity stops above 8009h.
    const Frame frames[] = {{0x8004, 2, 0}, {0x8006, 4, 1}, {0x8008, 6, 1},
                            {0x800A, 8, 1}, {0x800A, 10, 1}, {0x800A, 10, 1}};
    int n = 0;
    for (const Frame& f : frames) {
        frame();
        EXPECT_EQ(differ({W(JO_PLAYER_SPEED_Y, f.speed_y), W(JO_PLAYER_MOVE_Y, f.move_y),
                          B(JO_PLAYER_AIRBORNE, f.airborne)}),
                  "")
            << n;
        if (n < 2) {
            EXPECT_EQ(differ({W(JO_PLAYER_SPEED_X, 0x8000), W(JO_PLAYER_STEP, 0)}), "") << n;
        }
        if (n == 1) {
            EXPECT_EQ(var8(JO_CLIMB_FRAME), 0xFF);
        }
        set16(JO_PLAYER_SPEED_X, 0x8006);
        set16(JO_PLAYER_STEP, 1);
        apply_move();
        n++;
    }
    // In the air the x speed is left alone; an odd speed grows to 800Bh.
    EXPECT_EQ(var16(JO_PLAYER_SPEED_X), 0x8006);
    set16(JO_PLAYER_SPEED_Y, 0x8009);
    frame();
    EXPECT_EQ(var16(JO_PLAYER_SPEED_Y), 0x800B);
    frame();
    EXPECT_EQ(var16(JO_PLAYER_SPEED_Y), 0x800B);
    // On a ladder there is neither gravity nor the airborne flag.
    set({W(JO_PLAYER_SPEED_Y, 0x8004), B(JO_PLAYER_AIRBORNE, 0), B(JO_CLIMB_HOLD, 4)});
    frame();
    EXPECT_EQ(differ({W(JO_PLAYER_SPEED_Y, 0x8004), B(JO_PLAYER_AIRBORNE, 0), W(JO_PLAYER_MOVE_Y, 4)}), "");
}

TEST_F(JoCollide, LandingAt800BhEndsOnTheFloor) {
    // The feet line at 92 + 47 = 139, the floor 5 lines below, from line 144.
    floor_row(9, 0, 39);
    set({W(JO_PLAYER_VIEW_X, 20), W(JO_PLAYER_VIEW_Y, 92), W(JO_PLAYER_SPEED_Y, 0x800B), B(JO_PLAYER_AIRBORNE, 1)});
    frame();
    EXPECT_EQ(differ({W(JO_PLAYER_MOVE_Y, 4), B(JO_PLAYER_GROUNDED, 1)}), "");
    apply_move();
    EXPECT_EQ(var16(JO_PLAYER_VIEW_Y) + 47, 143);
    // Rising into a solid feet point (line 112 + 47 - 13 = 146) stops the
    // rise; the move stays.
    set({W(JO_PLAYER_VIEW_Y, 112), W(JO_PLAYER_SPEED_Y, 0x7FF3), B(JO_JUMP_FLAG, 1)});
    set16(JO_PLAYER_MOVE_Y, 0);
    set8(JO_PLAYER_WALKING, 0);
    ASSERT_TRUE(call(jo_player_collide));
    EXPECT_EQ(differ({W(JO_PLAYER_SPEED_Y, 0x8000), W(JO_PLAYER_MOVE_Y, 0), B(JO_PLAYER_AIRBORNE, 0)}), "");
}

TEST_F(JoCollide, HeadHitsAndALowCeiling) {
    // Solid lines 32-47; at view y 45 the head line is 51, the ceiling's
    // lowest line 4 above it.
    floor_row(2, 0, 39);
    set({W(JO_PLAYER_VIEW_X, 20), W(JO_PLAYER_VIEW_Y, 45), W(JO_PLAYER_SPEED_Y, 0x7FF5), B(JO_PLAYER_AIRBORNE, 1)});
    frame();
    EXPECT_EQ(differ({W(JO_PLAYER_MOVE_Y, 0xFFFD), W(JO_PLAYER_SPEED_Y, 0x8001), B(JO_HEAD_BLOCKED, 1)}), "");
    // Crouching at view y 41: the standing head (line 47) is in the ceiling,
    // the crouched one (61) free.
    struct Case {
        const char* name;
        uint16_t view_y;
        uint8_t crouch, blocked;
    };
    const Case cases[] = {
        {"crouched under a low ceiling", 41, 1, 1},
        {"crouched with room", 42, 1, 0},
        {"standing under it", 41, 0, 1},
        {"crouched head in it", 27, 1, 1},
    };
    for (const Case& c : cases) {
        set({W(JO_PLAYER_VIEW_Y, c.view_y), W(JO_PLAYER_SPEED_Y, 0x8000), B(JO_PLAYER_AIRBORNE, 0),
             B(JO_PLAYER_CROUCH, c.crouch)});
        frame();
        EXPECT_EQ(differ({B(JO_HEAD_BLOCKED, c.blocked), W(JO_PLAYER_MOVE_Y, 0)}), "") << c.name;
    }
}

TEST_F(JoCollide, WallsStopTheMoveByteByByte) {
    // A wall in column 8 (bytes 32-35) from line 96 up, the floor below.
    floor_row(9, 0, 39);
    for (uint16_t r = 0; r < 9; r++) attr(8, r, 0x0F);
    set({W(JO_PLAYER_VIEW_Y, 96), W(JO_PLAYER_FACING, 0xFFFF)});
    struct Case {
        uint16_t view_x, move_x, move_after;
        bool hit;
        uint16_t step;  // the facing once the move has come to 0 against the wall
    };
    // The right column X + 6 + move reaches byte 32 at view x 26 - move; the
    // left one X + 1 + move byte 35 at 34 - move.
    const Case cases[] = {
        {20, 3, 3, false, 0},   {20, 6, 5, true, 0},   {25, 1, 0, true, 0},
        {27, 1, 0, true, 0xFFFF}, {25, 0xFFFF, 0xFFFF, false, 0}, {36, 0xFFFE, 0xFFFF, true, 0},
    };
    for (const Case& c : cases) {
        set({W(JO_PLAYER_VIEW_X, c.view_x), W(JO_PLAYER_SPEED_Y, 0x8002), W(JO_PLAYER_SPEED_X, 0x8008),
             W(JO_CONVEYOR_PUSH, 1), B(JO_PUSH_COUNT, 0), W(JO_PLAYER_STEP, 0)});
        frame(c.move_x, 1);
        EXPECT_EQ(differ({W(JO_PLAYER_MOVE_X, c.move_after), B(JO_PLAYER_WALKING, c.hit ? 0 : 1),
                          W(JO_PLAYER_SPEED_X, c.hit ? 0x8000 : 0x8008), W(JO_CONVEYOR_PUSH, c.hit ? 0 : 1),
                          W(JO_PLAYER_STEP, c.step)}),
                  "")
            << c.view_x << " " << c.move_x;
    }
}

TEST_F(JoCollide, APushClimbsAOneQuarterStep) {
    // Floor from line 144, a step of the lower quarter (lines 136-143) in
    // column 7; the right column reaches it at view x 21 with a move of 1.
    floor_row(9, 0, 39);
    attr(7, 8, 0x03);
    struct Case {
        const char* name;
        uint8_t attack, full_speed;
        int climbs_at;  // frame of the step up, 0: never
    };
    const Case cases[] = {{"walking", 0, 0, 8}, {"attacking", 2, 0, 0}, {"at full speed", 0, 1, 0}};
    for (const Case& c : cases) {
        set({W(JO_PLAYER_VIEW_X, 21), W(JO_PLAYER_VIEW_Y, 96), B(JO_PUSH_COUNT, 0), B(JO_PUSH_HOLD, 0),
             B(JO_PLAYER_ATTACK, c.attack), B(JO_PLAYER_FULL_SPEED, c.full_speed)});
        int climbed = 0;
        for (int f = 1; f <= 10 && !climbed; f++) {
            set16(JO_PLAYER_SPEED_Y, 0x8002);
            frame(f == 1 ? 1 : 0, f == 1 ? 1 : 0);
            if (var16(JO_PLAYER_MOVE_Y) == 0xFFF8) {
                climbed = f;
                EXPECT_EQ(var16(JO_PLAYER_MOVE_X), 1) << c.name;
                EXPECT_EQ(var8(JO_PUSH_COUNT), 8) << c.name;
            } else {
                EXPECT_EQ(var16(JO_PLAYER_MOVE_X), 0) << c.name << " " << f;
                EXPECT_EQ(var8(JO_PUSH_COUNT), c.climbs_at ? f : 0) << c.name << " " << f;
            }
        }
        EXPECT_EQ(climbed, c.climbs_at) << c.name;
    }
    // A step two quarters high is a wall.
    attr(7, 8, 0x0F);
    set({W(JO_PLAYER_VIEW_X, 21), B(JO_PUSH_COUNT, 0), B(JO_PLAYER_ATTACK, 0), B(JO_PLAYER_FULL_SPEED, 0)});
    for (int f = 1; f <= 3; f++) {
        frame(1, 1);
        EXPECT_EQ(var8(JO_PUSH_COUNT), 0) << f;
    }
}

// ---------------------------------------------------------------------------
// Doors and the attribute lookup.

struct JoDoors : JoCollide {
    void door(int i, uint16_t x, uint16_t y, uint8_t closed, uint8_t kind) {
        uint16_t at = (uint16_t)(JO_DOOR_LIST + 6 * i);
        set16(at, x);
        set16((uint16_t)(at + 2), y);
        set8((uint16_t)(at + 4), closed);
        set8((uint16_t)(at + 5), kind);
        set16((uint16_t)(at + 6), 0xFFFF);
    }
    uint8_t closed(int i) { return var8((uint16_t)(JO_DOOR_LIST + 6 * i + 4)); }
    void door_cells(uint16_t x, uint16_t y) {
        for (uint16_t r = y; r < y + 4; r++) {
            attr(x, r, 0x2F);
            kt_poke8(*cpu, attr_at(x, r, true), 0x4F);
        }
    }
};

TEST_F(JoDoors, WhoOpensADoor) {
    struct Case {
        const char* name;
        std::vector<JoVar> player;
        bool opens;
    };
    // The test point: column (x + move (+1 facing left)) >> 2, row
    // (y - 24) >> 4. The door at column 10, rows 4-6.
    const std::vector<JoVar> pushing = {W(JO_PLAYER_X, 39), W(JO_PLAYER_Y, 100), W(JO_PLAYER_MOVE_X, 1),
                                        W(JO_PLAYER_SPEED_X, 0x8000), B(JO_PLAYER_WALKING, 1),
                                        W(JO_PLAYER_FACING, 1), B(JO_PLAYER_AIRBORNE, 0), B(JO_PLAYER_SKID, 0)};
    const Case cases[] = {
        {"pushing", {}, true},
        {"still", {W(JO_PLAYER_MOVE_X, 0)}, false},
        {"in the air", {B(JO_PLAYER_AIRBORNE, 1)}, false},
        {"skidding", {B(JO_PLAYER_SKID, 1)}, false},
        {"walking at full speed", {W(JO_PLAYER_SPEED_X, 0x8008)}, false},
        {"walking at 8002h", {W(JO_PLAYER_SPEED_X, 0x8002)}, false},
        {"walking at 7FFFh", {W(JO_PLAYER_SPEED_X, 0x7FFF)}, true},
        {"moved at full speed without walking", {W(JO_PLAYER_SPEED_X, 0x8008), B(JO_PLAYER_WALKING, 0)}, true},
        {"one byte short facing right", {W(JO_PLAYER_X, 38)}, false},
        {"one byte short facing left", {W(JO_PLAYER_X, 38), W(JO_PLAYER_FACING, 0xFFFF)}, true},
        {"second column of the window", {W(JO_PLAYER_X, 46)}, true},
        {"past the window", {W(JO_PLAYER_X, 47)}, false},
        {"top row - 1", {W(JO_PLAYER_Y, 87)}, false},
        {"top row", {W(JO_PLAYER_Y, 88)}, true},
        {"fourth row", {W(JO_PLAYER_Y, 151)}, true},
        {"past the fourth row", {W(JO_PLAYER_Y, 152)}, false},
    };
    for (const Case& c : cases) {
        map(40, 12);
        door_cells(10, 4);
        door(0, 10, 4, 1, 2);
        set8(JO_ITEM_COUNTS + 2, 3);
        set(pushing);
        set(c.player);
        sound_on();
        ASSERT_TRUE(call(jo_check_doors)) << c.name;
        EXPECT_EQ(closed(0), c.opens ? 0 : 1) << c.name;
        EXPECT_EQ(var8(JO_ITEM_COUNTS + 2), c.opens ? 2 : 3) << c.name;
        EXPECT_EQ(effects(), c.opens ? std::vector<int>{17} : std::vector<int>{}) << c.name;
    }
}

TEST_F(JoDoors, OpeningClearsThreeCellsInBothMapsAndNeedsAnItem) {
    const std::vector<JoVar> pushing = {W(JO_PLAYER_X, 39), W(JO_PLAYER_Y, 100), W(JO_PLAYER_MOVE_X, 1),
                                        W(JO_PLAYER_SPEED_X, 0x8000), B(JO_PLAYER_WALKING, 1)};
    // The test point is cell (10, 4): door 0 at it, door 1 one column and
    // one row before it (its window reaches it), door 2 open already.
    door_cells(10, 4);
    door_cells(9, 3);
    door(0, 10, 4, 1, 2);
    door(1, 9, 3, 1, 2);
    door(2, 10, 4, 0, 2);
    set8(JO_ITEM_COUNTS + 2, 0);
    set(pushing);
    ASSERT_TRUE(call(jo_check_doors));
    EXPECT_EQ(closed(0), 1);
    EXPECT_EQ(closed(1), 1);
    EXPECT_EQ(attr_of(10, 4), 0x2F);

    // After door 0 opens the scan goes on with the row its opening left in
    // DX (0): door 1 waits for the next frame's scan.
    set8(JO_ITEM_COUNTS + 2, 3);
    set(pushing);
    ASSERT_TRUE(call(jo_check_doors));
    EXPECT_EQ(closed(0), 0);
    EXPECT_EQ(closed(1), 1);
    EXPECT_EQ(var8(JO_ITEM_COUNTS + 2), 2);
    for (uint16_t r = 4; r < 8; r++) {
        uint8_t want = r < 7 ? 0x20 : 0x2F, want_saved = r < 7 ? 0x40 : 0x4F;
        EXPECT_EQ(attr_of(10, r), want) << r;
        EXPECT_EQ(attr_of(10, r, true), want_saved) << r;
    }
    EXPECT_EQ(attr_of(9, 3), 0x2F);
    set(pushing);
    ASSERT_TRUE(call(jo_check_doors));
    EXPECT_EQ(closed(1), 0);
    EXPECT_EQ(var8(JO_ITEM_COUNTS + 2), 1);
    for (uint16_t r = 3; r < 7; r++) {
        EXPECT_EQ(attr_of(9, r), r < 6 ? 0x20 : 0x2F) << r;
        EXPECT_EQ(attr_of(9, r, true), r < 6 ? 0x40 : 0x4F) << r;
    }
}

TEST_F(JoDoors, TheListEndsAtFFFFhOrAfter64Records) {
    for (int i = 0; i < 65; i++) door(i, 30, 0, 1, 0);  // out of reach
    door(64, 10, 4, 1, 0);                               // the 65th: never looked at
    set16((uint16_t)(JO_DOOR_LIST + 6 * 65), 0x0000);
    set8(JO_ITEM_COUNTS, 9);
    set({W(JO_PLAYER_X, 39), W(JO_PLAYER_Y, 100), W(JO_PLAYER_MOVE_X, 1), W(JO_PLAYER_SPEED_X, 0x8000)});
    {
        KtPollRecorder rec;
        ASSERT_TRUE(call(jo_check_doors));
        EXPECT_EQ(kt_poll_count(0x2EE1), 64u);
    }
    EXPECT_EQ(closed(64), 1);
    door(3, 10, 4, 1, 0);  // and the list now ends behind record 3
    {
        KtPollRecorder rec;
        ASSERT_TRUE(call(jo_check_doors));
        EXPECT_EQ(kt_poll_count(0x2EE1), 4u);
    }
    EXPECT_EQ(closed(3), 0);
    EXPECT_EQ(var8(JO_ITEM_COUNTS), 8);
}

TEST_F(JoDoors, MapAttrAt) {
    attr(3, 2, 0xA5);
    attr(0, 3, 0x21);
    struct Case {
        uint16_t x, y, ax;
    };
    // AH is 0 with the attribute in AL.
    const Case cases[] = {
        {12, 32, 0xA5}, {15, 47, 0xA5}, {16, 32, 0},
        {160, 32, 0x21},  // no column bound
        {0, 192, 0},                         // past the grid
        {0, 0x8000, 0},                      // a row of 800h: past the grid
        {0, 0x8001, 0},                      // above the map at once
    };
    for (const Case& c : cases) {
        cpu->cx = c.x;
        cpu->dx = c.y;
        cpu->ds = data_seg();
        ASSERT_TRUE(call(jo_map_attr_at));
        EXPECT_EQ(cpu->ax, c.ax) << c.x << "," << c.y;
        EXPECT_EQ(cpu->cx, c.x);
        EXPECT_EQ(cpu->dx, c.y);
        EXPECT_EQ(cpu->ds, data_seg());
    }
}

// ---------------------------------------------------------------------------
// Conveyors, ladders, deadly cells, the stage timer.

TEST_F(JoCollide, ConveyorsUnderTheFeet) {
    struct Case {
        const char* name;
        uint8_t left, right, parity, on;
        uint16_t push, move;
    };
    // (41, 95): the left foot probe (38, 96) in cell (9, 6), the right one
    // (43, 96) in cell (10, 6).
    const Case cases[] = {
        {"left foot right-pushing", 0xFE, 0x00, 0, 1, 1, 6},   {"right foot left-pushing", 0x10, 0xF7, 0, 1, 0xFFFF, 4},
        {"both right", 0xFD, 0xFF, 0, 1, 1, 6},               {"opposite", 0xFE, 0xF8, 0, 1, 0, 5},
        {"opposite the other way", 0xF9, 0xFF, 0, 1, 0, 5},   {"not conveyors", 0xFA, 0xFC, 0, 1, 0, 5},
        {"odd parity", 0xFE, 0xFE, 1, 1, 0, 5},               {"conveyors off", 0xFE, 0xFE, 0, 0, 0x0077, 5},
        {"left FFh, right F6h", 0xFF, 0xF6, 0, 1, 1, 6},
    };
    for (const Case& c : cases) {
        tile(9, 6, c.left);
        tile(10, 6, c.right);
        set({W(JO_PLAYER_X, 41), W(JO_PLAYER_Y, 95), B(JO_FRAME_PARITY, c.parity), B(JO_CONVEYORS_ON, c.on),
             W(JO_CONVEYOR_PUSH, 0x0077), W(JO_PLAYER_MOVE_X, 5)});
        KtRegs before = kt_jo_mark_registers(cpu, 0x4444);
        ASSERT_TRUE(call(jo_4358)) << c.name;
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "") << c.name;
        EXPECT_EQ(differ({W(JO_CONVEYOR_PUSH, c.push), W(JO_PLAYER_MOVE_X, c.move)}), "") << c.name;
    }
}

TEST_F(JoCollide, ClimbableOnlyOffTheCellsFirstByte) {
    attr(5, 4, 0x20);  // bytes 20-23, lines 64-79
    struct Case {
        uint16_t px, py;
        uint8_t here;
    };
    const Case cases[] = {{21, 84, 1}, {23, 99, 1}, {20, 84, 0}, {24, 84, 0}, {21, 100, 0}, {21, 83, 0}};
    for (const Case& c : cases) {
        set({W(JO_PLAYER_X, c.px), W(JO_PLAYER_Y, c.py), B(JO_CLIMB_HOLD, 4), B(JO_CLIMB_FRAME, 3),
             B(JO_LADDER_HERE, 7)});
        ASSERT_TRUE(call(jo_43d2));
        EXPECT_EQ(var8(JO_LADDER_HERE), c.here) << c.px << "," << c.py;
        EXPECT_EQ(cpu->ax & 0xFF, c.here ? 0x20 : 0) << c.px << "," << c.py;
        EXPECT_EQ((cpu->flags & RT_ZF) != 0, !c.here) << c.px << "," << c.py;
        // A place that is not climbable drops the ladder, the first byte
        // of a cell leaves it as it is.
        bool dropped = !c.here && (c.px & 3);
        EXPECT_EQ(var8(JO_CLIMB_HOLD), dropped ? 0 : 4) << c.px << "," << c.py;
        EXPECT_EQ(var8(JO_CLIMB_FRAME), dropped ? 0xFF : 3) << c.px << "," << c.py;
    }
}

TEST_F(JoCollide, DeadlyCellsReachTheHeadAndTheBody) {
    // Deadly row 2 (lines 32-47) in column 5 only (bytes 20-23).
    attr(5, 2, 0x80);
    struct Case {
        const char* name;
        uint16_t px, py;
        uint8_t crouch, hooked;
        uint16_t timer;
        bool dies;
    };
    const Case cases[] = {
        {"crouched, 24 above", 22, 71, 1, 0, 0, true}, {"crouched, 25 above", 22, 72, 1, 0, 0, false},
        {"standing, 38 above", 22, 85, 0, 0, 0, true}, {"standing, 39 above", 22, 86, 0, 0, 0, false},
        {"standing, 25 above", 22, 72, 0, 0, 0, true}, {"right point", 19, 85, 0, 0, 0, true},
        {"left point", 25, 85, 0, 0, 0, true},         {"beside", 26, 85, 0, 0, 0, false},
        {"head 6 above", 22, 53, 0, 0, 0, true},       {"hurt timer", 22, 85, 0, 0, 3, false},
        {"on the rope", 22, 85, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        set({W(JO_PLAYER_X, c.px), W(JO_PLAYER_Y, c.py), B(JO_PLAYER_CROUCH, c.crouch), B(JO_PLAYER_HOOKED, c.hooked),
             W(JO_PLAYER_HURT_TIMER, c.timer)});
        // A death sets the health to 0 through jo_set_health, which marks
        // the health field.
        set8(JO_HEALTH, 6);
        set8(JO_HUD_HEALTH_SHOWN, 6);
        kt_jo_calls.clear();
        KtRegs before = kt_jo_mark_registers(cpu, 0x4444);
        ASSERT_TRUE(call(jo_42cd)) << c.name;
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "") << c.name;
        EXPECT_TRUE(kt_jo_calls.empty()) << c.name;
        EXPECT_EQ(var8(JO_HEALTH), c.dies ? 0 : 6) << c.name;
        EXPECT_EQ(var8(JO_HUD_HEALTH_SHOWN), c.dies ? 0xFF : 6) << c.name;
    }
}

TEST_F(JoCollide, TheStageTimer) {
    struct Case {
        const char* name;
        uint16_t gauge;
        uint8_t cleared, time_stop;
        uint16_t special;
        uint16_t gauge_after;
        uint8_t health_after;
        std::vector<int> effects;
    };
    const Case cases[] = {
        {"from 7999", 7999, 0, 0, 0, 7998, 6, {}},
        {"800 warns", 800, 0, 0, 0, 799, 6, {0x27}},
        {"801 does not", 801, 0, 0, 0, 800, 6, {}},
        {"784 warns", 784, 0, 0, 0, 783, 6, {0x27}},
        {"785 does not", 785, 0, 0, 0, 784, 6, {}},
        {"16 warns", 16, 0, 0, 0, 15, 6, {0x27}},
        {"1 ends the life", 1, 0, 0, 0, 0, 0, {}},
        {"0 warns and wraps", 0, 0, 0, 0, 0xFFFF, 6, {0x27}},
        {"cleared stops it", 800, 1, 0, 0, 800, 6, {}},
        {"time stop tick", 7999, 0, 1, 0x20, 7998, 6, {0x26}},
        {"time stop between ticks", 7999, 0, 1, 0x21, 7998, 6, {}},
        {"a tick after the clear", 800, 1, 1, 0x10, 800, 6, {0x26}},
        {"tick and warning", 480, 0, 1, 0, 479, 6, {0x26, 0x27}},
        {"timer without the time stop", 7999, 0, 2, 0, 7998, 6, {}},
    };
    for (const Case& c : cases) {
        set({W(JO_GAUGE, c.gauge), B(JO_STAGE_CLEARED, c.cleared), B(JO_TIME_STOP, c.time_stop),
             W(JO_SPECIAL_TIMER, c.special), B(JO_HEALTH, 6)});
        sound_on();
        ASSERT_TRUE(call(jo_4286)) << c.name;
        EXPECT_EQ(differ({W(JO_GAUGE, c.gauge_after), B(JO_HEALTH, c.health_after)}), "") << c.name;
        EXPECT_EQ(effects(), c.effects) << c.name;
    }
}

}  // namespace

}  // namespace jo_collide_test
