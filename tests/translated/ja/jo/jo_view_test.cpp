// The view: scrolling against the scroll windows and the camera's limits,
// the player's screen limits and the fall out of the view, the pan and the
// shake with their services.
#include "tests/translated/ja/jo/jo_player_fixture.h"

namespace jo_view_test {

namespace {

// One row of a case table. The name is printed when the row fails, so it is the only way to tell
// which row went wrong inside the shared loop.
struct ViewCase {
    const char* name;
    // Laid over the defaults of run_cases, so a row names just the variables in which it departs
    // from them.
    std::vector<JoVar> before;
    // Only the variables listed here are compared. A side effect on any other variable passes
    // unnoticed unless the row lists it, even with its old value.
    std::vector<JoVar> after;
};

// Fixture for the view routines. Tests that carry state from one call to the next set their own
// variables; single-call tests go through run_cases.
struct JoView : JoPlayerTest {
    void SetUp() override {
        JoPlayerTest::SetUp();
        // Tests that bypass run_cases rely on this map size. At 40 by 20 it is larger than the
        // view both ways, so the camera has room to scroll.
        set16(JO_MAP_WIDTH, 40);
        set16(JO_MAP_HEIGHT, 20);
    }
    // Runs fn once per row from the same starting state. View position 36, 100 lies between the
    // scroll windows on both axes, so an axis scrolls only if its row asks for it. The speeds
    // start at 8003h, not the resting 8000h, so a routine that resets a speed shows up in the
    // comparison.
    void run_cases(TranslatedFn fn, const std::vector<ViewCase>& cases) {
        for (const ViewCase& c : cases) {
            set({W(JO_CAMERA, 0), W(JO_CAMERA + 2, 0), B(JO_PAN_X, 0), B(JO_PAN_Y, 0), W(JO_PLAYER_MOVE_X, 0),
                 W(JO_PLAYER_MOVE_Y, 0), W(JO_PLAYER_VIEW_X, 36), W(JO_PLAYER_VIEW_Y, 100), W(JO_MAP_WIDTH, 40),
                 W(JO_MAP_HEIGHT, 20), W(JO_PLAYER_SPEED_X, 0x8003), W(JO_PLAYER_SPEED_Y, 0x8003),
                 B(JO_JUMP_FLAG, 0), B(JO_STAGE_CLEARED, 0)});
            set(c.before);
            kt_jo_calls.clear();
            // A failed ASSERT returns from this helper, so the remaining rows are skipped. A
            // mismatch in the EXPECT below lets them run on.
            ASSERT_TRUE(call(fn)) << c.name;
            EXPECT_EQ(differ(c.after), "") << c.name;
        }
    }
};

// Moves are signed words: FFFEh is -2. Left of 32 or right of 40 the camera takes a move outwards
// if it stays within 0 to 79; otherwise the player takes it. From camera 1 a move of -2 would give
// -1, so the camera becomes 0 and the player still moves the full 2, from 31 to 29. A player
// result of -1 to -8 becomes 0, while 2 - 11 = -9 is left as FFF7h.
TEST_F(JoView, ScrollingHorizontally) {
    // Limit of camera x for 40 cells: (40 - 20) x 4 = 80.
    run_cases(jo_scroll_view, {
        {"window left: camera takes it", {W(JO_PLAYER_VIEW_X, 31), W(JO_CAMERA, 5), W(JO_PLAYER_MOVE_X, 0xFFFE)},
         {W(JO_CAMERA, 3), W(JO_PLAYER_VIEW_X, 31), W(JO_PLAYER_MOVE_X, 0xFFFE)}},
        {"window left: camera exactly the move", {W(JO_PLAYER_VIEW_X, 31), W(JO_CAMERA, 2), W(JO_PLAYER_MOVE_X, 0xFFFE)},
         {W(JO_CAMERA, 0), W(JO_PLAYER_VIEW_X, 31)}},
        {"window left: camera short of it", {W(JO_PLAYER_VIEW_X, 31), W(JO_CAMERA, 1), W(JO_PLAYER_MOVE_X, 0xFFFE)},
         {W(JO_CAMERA, 0), W(JO_PLAYER_VIEW_X, 29)}},
        {"at 32 the player moves", {W(JO_PLAYER_VIEW_X, 32), W(JO_CAMERA, 5), W(JO_PLAYER_MOVE_X, 0xFFFF)},
         {W(JO_CAMERA, 5), W(JO_PLAYER_VIEW_X, 31)}},
        {"window right: camera takes it", {W(JO_PLAYER_VIEW_X, 41), W(JO_CAMERA, 78), W(JO_PLAYER_MOVE_X, 1)},
         {W(JO_CAMERA, 79), W(JO_PLAYER_VIEW_X, 41)}},
        {"the camera never reaches the limit", {W(JO_PLAYER_VIEW_X, 41), W(JO_CAMERA, 79), W(JO_PLAYER_MOVE_X, 1)},
         {W(JO_CAMERA, 79), W(JO_PLAYER_VIEW_X, 42)}},
        {"at 40 the player moves", {W(JO_PLAYER_VIEW_X, 40), W(JO_PLAYER_MOVE_X, 1)},
         {W(JO_CAMERA, 0), W(JO_PLAYER_VIEW_X, 41)}},
        {"a map 20 wide never scrolls", {W(JO_MAP_WIDTH, 20), W(JO_PLAYER_VIEW_X, 60), W(JO_PLAYER_MOVE_X, 2)},
         {W(JO_CAMERA, 0), W(JO_PLAYER_VIEW_X, 62)}},
        {"left in the right window", {W(JO_PLAYER_VIEW_X, 50), W(JO_CAMERA, 10), W(JO_PLAYER_MOVE_X, 0xFFFF)},
         {W(JO_CAMERA, 10), W(JO_PLAYER_VIEW_X, 49)}},
        {"below 0 is 0", {W(JO_PLAYER_VIEW_X, 2), W(JO_PLAYER_MOVE_X, 0xFFFD)}, {W(JO_PLAYER_VIEW_X, 0)}},
        {"8 below 0 is 0", {W(JO_PLAYER_VIEW_X, 2), W(JO_PLAYER_MOVE_X, 0xFFF6)}, {W(JO_PLAYER_VIEW_X, 0)}},
        {"9 below 0 stays", {W(JO_PLAYER_VIEW_X, 2), W(JO_PLAYER_MOVE_X, 0xFFF5)}, {W(JO_PLAYER_VIEW_X, 0xFFF7)}},
        {"pan x holds the camera left", {B(JO_PAN_X, 1), W(JO_PLAYER_VIEW_X, 10), W(JO_CAMERA, 5), W(JO_PLAYER_MOVE_X, 0xFFFF)},
         {W(JO_CAMERA, 5), W(JO_PLAYER_VIEW_X, 9)}},
        {"pan x holds the camera right", {B(JO_PAN_X, 1), W(JO_PLAYER_VIEW_X, 60), W(JO_PLAYER_MOVE_X, 1)},
         {W(JO_CAMERA, 0), W(JO_PLAYER_VIEW_X, 61)}},
    });
}

// Two calls in a row, the second starting from what the first left, which the single-call table
// cannot show.
TEST_F(JoView, WalkingLeftFrom33WithTheCameraAt1) {
    set({W(JO_PLAYER_VIEW_X, 33), W(JO_CAMERA, 1), W(JO_PLAYER_VIEW_Y, 100)});
    // Frame 1 starts at 33, outside the left window, so the player goes to 31 and the camera stays
    // at 1. Frame 2 starts at 31, inside it, but 1 - 2 is below 0: the camera stops at 0 and the
    // player goes to 29.
    const uint16_t view[2] = {31, 29}, camera[2] = {1, 0};
    for (int f = 0; f < 2; f++) {
        // Both moves are written again for each frame, so the result depends on the carried
        // positions alone.
        set16(JO_PLAYER_MOVE_X, 0xFFFE);
        set16(JO_PLAYER_MOVE_Y, 0);
        ASSERT_TRUE(call(jo_scroll_view));
        EXPECT_EQ(var16(JO_PLAYER_VIEW_X), view[f]) << f;
        EXPECT_EQ(var16(JO_CAMERA), camera[f]) << f;
    }
}

// The camera follows upwards from 64 or less and downwards from 113 or more, and must stay below
// 128: 120 + 7 is taken, 120 + 8 goes to the player instead. Positions are compared as signed
// words, so FFF0h is 16 above the view and not far below it. The ceiling FFCEh is -50: -48 - 6 =
// -54 is pulled back to it and the move is zeroed.
TEST_F(JoView, ScrollingVertically) {
    // Limit of camera y for 20 rows: (20 - 12) x 16 = 128.
    const JoVar stopped = W(JO_PLAYER_MOVE_Y, 0);
    // The two fall rows use a map of 12 rows, where the camera limit is (12 - 12) x 16 = 0. The
    // camera cannot follow, so the player takes the whole fall.
    run_cases(jo_scroll_view, {
        {"window up: camera takes it", {W(JO_PLAYER_VIEW_Y, 64), W(JO_CAMERA + 2, 20), W(JO_PLAYER_MOVE_Y, 0xFFFB)},
         {W(JO_CAMERA + 2, 15), W(JO_PLAYER_VIEW_Y, 64), W(JO_PLAYER_MOVE_Y, 0xFFFB)}},
        {"window up: camera short", {W(JO_PLAYER_VIEW_Y, 10), W(JO_CAMERA + 2, 2), W(JO_PLAYER_MOVE_Y, 0xFFFB)},
         {W(JO_CAMERA + 2, 0), W(JO_PLAYER_VIEW_Y, 5)}},
        {"65 moves the player", {W(JO_PLAYER_VIEW_Y, 65), W(JO_CAMERA + 2, 20), W(JO_PLAYER_MOVE_Y, 0xFFFB)},
         {W(JO_CAMERA + 2, 20), W(JO_PLAYER_VIEW_Y, 60)}},
        {"112 moves the player", {W(JO_PLAYER_VIEW_Y, 112), W(JO_PLAYER_MOVE_Y, 4)},
         {W(JO_CAMERA + 2, 0), W(JO_PLAYER_VIEW_Y, 116)}},
        {"window down: camera takes it", {W(JO_PLAYER_VIEW_Y, 113), W(JO_CAMERA + 2, 120), W(JO_PLAYER_MOVE_Y, 7)},
         {W(JO_CAMERA + 2, 127), W(JO_PLAYER_VIEW_Y, 113)}},
        {"window down: at the limit", {W(JO_PLAYER_VIEW_Y, 113), W(JO_CAMERA + 2, 120), W(JO_PLAYER_MOVE_Y, 8)},
         {W(JO_CAMERA + 2, 120), W(JO_PLAYER_VIEW_Y, 121)}},
        {"fall from 180 to 195 stops at 192", {W(JO_MAP_HEIGHT, 12), W(JO_PLAYER_VIEW_Y, 180), W(JO_PLAYER_MOVE_Y, 15)},
         {W(JO_PLAYER_VIEW_Y, 192), stopped, W(JO_PLAYER_SPEED_Y, 0x8000)}},
        {"a jump's fall keeps its speed", {W(JO_MAP_HEIGHT, 12), W(JO_PLAYER_VIEW_Y, 190), W(JO_PLAYER_MOVE_Y, 2),
                                           B(JO_JUMP_FLAG, 1)},
         {W(JO_PLAYER_VIEW_Y, 192), stopped, W(JO_PLAYER_SPEED_Y, 0x8003)}},
        {"up to FFCFh stays", {W(JO_PLAYER_VIEW_Y, 0xFFD0), W(JO_PLAYER_MOVE_Y, 0xFFFF)},
         {W(JO_PLAYER_VIEW_Y, 0xFFCF), W(JO_PLAYER_MOVE_Y, 0xFFFF)}},
        {"just above the view stays", {W(JO_PLAYER_VIEW_Y, 3), W(JO_PLAYER_MOVE_Y, 0xFFFC)},
         {W(JO_PLAYER_VIEW_Y, 0xFFFF)}},
        {"FFCEh is the ceiling", {W(JO_PLAYER_VIEW_Y, 0xFFD0), W(JO_PLAYER_MOVE_Y, 0xFFFA)},
         {W(JO_PLAYER_VIEW_Y, 0xFFCE), stopped}},
        {"FFCEh itself", {W(JO_PLAYER_VIEW_Y, 0xFFD0), W(JO_PLAYER_MOVE_Y, 0xFFFE)},
         {W(JO_PLAYER_VIEW_Y, 0xFFCE), stopped}},
        {"above the view falling", {W(JO_PLAYER_VIEW_Y, 0xFFF0), W(JO_CAMERA + 2, 40), W(JO_PLAYER_MOVE_Y, 3)},
         {W(JO_CAMERA + 2, 40), W(JO_PLAYER_VIEW_Y, 0xFFF3)}},
        {"pan y holds the camera", {B(JO_PAN_Y, 1), W(JO_PLAYER_VIEW_Y, 120), W(JO_PLAYER_MOVE_Y, 4)},
         {W(JO_CAMERA + 2, 0), W(JO_PLAYER_VIEW_Y, 124)}},
    });
}

// jo_limit_player_view checks the position that view plus move would give but does not add the
// move. 71 + 1 = 72 is allowed and leaves the view at 71; 71 + 3 = 74 is not, so the view is set
// to 72 and the move to 0.
TEST_F(JoView, ScreenLimitsAndTheFallOut) {
    // Expected only where a side limit was hit; the allowed moves keep the default 8003h.
    const JoVar at_rest = W(JO_PLAYER_SPEED_X, 0x8000);
    run_cases(jo_limit_player_view, {
        {"right by 3 from 71", {W(JO_PLAYER_VIEW_X, 71), W(JO_PLAYER_MOVE_X, 3)},
         {W(JO_PLAYER_VIEW_X, 72), W(JO_PLAYER_MOVE_X, 0), at_rest}},
        {"right by 1 from 71", {W(JO_PLAYER_VIEW_X, 71), W(JO_PLAYER_MOVE_X, 1)},
         {W(JO_PLAYER_VIEW_X, 71), W(JO_PLAYER_MOVE_X, 1), W(JO_PLAYER_SPEED_X, 0x8003)}},
        {"left by 3 from 2", {W(JO_PLAYER_VIEW_X, 2), W(JO_PLAYER_MOVE_X, 0xFFFD)},
         {W(JO_PLAYER_VIEW_X, 0), W(JO_PLAYER_MOVE_X, 0), at_rest}},
        {"left by 3 from 3", {W(JO_PLAYER_VIEW_X, 3), W(JO_PLAYER_MOVE_X, 0xFFFD)},
         {W(JO_PLAYER_VIEW_X, 3), W(JO_PLAYER_MOVE_X, 0xFFFD), W(JO_PLAYER_SPEED_X, 0x8003)}},
        {"the ceiling", {W(JO_PLAYER_VIEW_Y, 0xFFCD), W(JO_PLAYER_MOVE_Y, 0xFFFF)},
         {W(JO_PLAYER_VIEW_Y, 0xFFCE), W(JO_PLAYER_MOVE_Y, 0)}},
        {"below the ceiling", {W(JO_PLAYER_VIEW_Y, 0xFFCF), W(JO_PLAYER_MOVE_Y, 0xFFFF)},
         {W(JO_PLAYER_VIEW_Y, 0xFFCF), W(JO_PLAYER_MOVE_Y, 0xFFFF)}},
        {"rising in the view", {W(JO_PLAYER_VIEW_Y, 5), W(JO_PLAYER_MOVE_Y, 0xFFF0)},
         {W(JO_PLAYER_VIEW_Y, 5), W(JO_PLAYER_MOVE_Y, 0xFFF0)}},
        {"to 191", {W(JO_PLAYER_VIEW_Y, 180), W(JO_PLAYER_MOVE_Y, 11)},
         {W(JO_PLAYER_VIEW_Y, 180), W(JO_PLAYER_MOVE_Y, 11)}},
        {"falling from above the view", {W(JO_PLAYER_VIEW_Y, 0xFFF0), W(JO_PLAYER_MOVE_Y, 200)},
         {W(JO_PLAYER_VIEW_Y, 0xFFF0), W(JO_PLAYER_MOVE_Y, 200)}},
    });
}

// 180 + 15 = 195 is past the last allowed 191. Movement, action flags and shots are reset in both
// runs; only the run with the stage not cleared also loses the health and resets the pose.
TEST_F(JoView, AFallBelowTheViewEndsTheLifeUnlessTheStageIsCleared) {
    for (uint8_t cleared : {0, 1}) {
        set({W(JO_PLAYER_VIEW_Y, 180), W(JO_PLAYER_MOVE_Y, 15), W(JO_PLAYER_MOVE_X, 2), W(JO_PLAYER_VIEW_X, 10),
             B(JO_STAGE_CLEARED, cleared), W(JO_PLAYER_FACING, 0xFFFF), W(JO_PLAYER_SPEED_X, 0x8005),
             W(JO_PLAYER_SPEED_Y, 0x800B), W(JO_PLAYER_STEP, 1), B(JO_PLAYER_POSE, 9)});
        // Each flag starts at 1 so that its clearing can be seen. The loop that builds the
        // expected values must name the same flags.
        for (uint16_t f : {JO_PLAYER_AIRBORNE, JO_JUMP_FLAG, JO_PLAYER_CROUCH, JO_PLAYER_WALKING, JO_PLAYER_SKID,
                           JO_PLAYER_CREEP, JO_PLAYER_ATTACK, JO_PLAYER_ATTACK_UP})
            set8(f, 1);
        // Shot entries lie 20h bytes apart, the last of the nine at 100h from the table's start. A
        // nonzero first byte marks an entry as taken.
        for (int n = 0; n < 9; n++) set8((uint16_t)(JO_SHOT_TABLE + 0x20 * n), 1);
        set8(JO_HEALTH, 6);
        set8(JO_HUD_HEALTH_SHOWN, 6);
        // The record has to be empty before the call, because the test then expects that the fall
        // added nothing to it.
        kt_jo_calls.clear();
        ASSERT_TRUE(call(jo_limit_player_view));
        // Shared by both runs except for the pose. View x stays at 10 although a move of 2 was
        // pending, since that move is dropped.
        std::vector<JoVar> after = {W(JO_PLAYER_VIEW_Y, 192), W(JO_PLAYER_MOVE_Y, 0), W(JO_PLAYER_MOVE_X, 0),
                                    W(JO_PLAYER_VIEW_X, 10), W(JO_PLAYER_FACING, 1), W(JO_PLAYER_SPEED_X, 0x8000),
                                    W(JO_PLAYER_SPEED_Y, 0x8000), W(JO_PLAYER_STEP, 0),
                                    B(JO_PLAYER_POSE, cleared ? 9 : 0)};
        for (uint16_t f : {JO_PLAYER_AIRBORNE, JO_JUMP_FLAG, JO_PLAYER_CROUCH, JO_PLAYER_WALKING, JO_PLAYER_SKID,
                           JO_PLAYER_CREEP, JO_PLAYER_ATTACK, JO_PLAYER_ATTACK_UP})
            after.push_back(B(f, 0));
        EXPECT_EQ(differ(after), "") << (int)cleared;
        // The health through jo_set_health with AL = 0 (the field marked),
        // then the shots freed.
        EXPECT_EQ(kt_jo_call_offsets(), std::vector<uint16_t>{});
        for (int n = 0; n < 9; n++) EXPECT_EQ(var8((uint16_t)(JO_SHOT_TABLE + 0x20 * n)), 0) << "shot " << n;
        EXPECT_EQ(var8(JO_HEALTH), cleared ? 6 : 0);
        EXPECT_EQ(var8(JO_HUD_HEALTH_SHOWN), cleared ? 6 : 0xFF);
    }
}

// ---------------------------------------------------------------------------
// Pan and shake.

TEST_F(JoView, APanStepsOneBytePerFrameAndHoldsAtItsTarget) {
    set({W(JO_CAMERA, 30), W(JO_PLAYER_VIEW_X, 40), B(JO_PAN_HOLD, 0)});
    // The target camera position is passed in AX.
    cpu->ax = 20;
    ASSERT_TRUE(call(jo_pan_x_to));
    EXPECT_EQ(var16(JO_PAN_TARGET_X), 20);
    EXPECT_EQ(var8(JO_PAN_X), 1);
    // The distance is 30 - 20 = 10, so frames 11 and 12 show the hold. Camera plus view x stays 70
    // throughout: the player keeps his place on the map while the view slides.
    for (int f = 1; f <= 12; f++) {
        ASSERT_TRUE(call(jo_view_step));
        int steps = f < 10 ? f : 10;
        EXPECT_EQ(var16(JO_CAMERA), 30 - steps) << f;
        EXPECT_EQ(var16(JO_PLAYER_VIEW_X), 40 + steps) << f;
    }
    // Reaching the target does not end the pan. The flag stays set, and jo_scroll_view leaves the
    // camera alone until jo_pan_x_stop clears it.
    EXPECT_EQ(var8(JO_PAN_X), 1);
    // Rightwards and down the other way round.
    set({W(JO_CAMERA, 0), W(JO_CAMERA + 2, 5), W(JO_PLAYER_VIEW_X, 40), W(JO_PLAYER_VIEW_Y, 50)});
    cpu->ax = 2;
    ASSERT_TRUE(call(jo_pan_x_to));
    cpu->ax = 3;
    ASSERT_TRUE(call(jo_pan_y_to));
    // Both distances are 2, so the third frame checks that neither axis runs past its target.
    for (int f = 0; f < 3; f++) ASSERT_TRUE(call(jo_view_step));
    EXPECT_EQ(differ({W(JO_CAMERA, 2), W(JO_PLAYER_VIEW_X, 38), W(JO_CAMERA + 2, 3), W(JO_PLAYER_VIEW_Y, 52)}), "");
    // The stops: the target is the camera, AX its value.
    set16(JO_CAMERA, 7);
    // The camera was set to 7, away from the old target 2, so a stop that failed to copy it would
    // be noticed.
    ASSERT_TRUE(call(jo_pan_x_stop));
    EXPECT_EQ(differ({W(JO_PAN_TARGET_X, 7), B(JO_PAN_X, 0)}), "");
    EXPECT_EQ(cpu->ax, 7);
    set16(JO_CAMERA + 2, 9);
    ASSERT_TRUE(call(jo_pan_y_stop));
    EXPECT_EQ(differ({W(JO_PAN_TARGET_Y, 9), B(JO_PAN_Y, 0)}), "");
    EXPECT_EQ(cpu->ax, 9);
}

// Both targets lie 10 away from the camera's 30, so a pan step slipping through the hold would
// change it at once.
TEST_F(JoView, PanHoldStopsThePansNotTheShake) {
    for (int i = 0; i < 4; i++) set16((uint16_t)(JO_SHAKE_TABLE + 2 * i), (uint16_t)(0x0100 + i));
    set({W(JO_CAMERA, 30), W(JO_CAMERA + 2, 30), W(JO_PAN_TARGET_X, 20), W(JO_PAN_TARGET_Y, 40), B(JO_PAN_X, 1),
         B(JO_PAN_Y, 1), B(JO_PAN_HOLD, 1), W(JO_VIEW_OFFSET + 2, 0x7777)});
    // DL holds the number of shake frames.
    cpu->dx = 0x0003;
    ASSERT_TRUE(call(jo_start_shake));
    EXPECT_EQ(var8(JO_SHAKE_FRAMES), 3);
    // The count drops before it picks the table entry: 3 becomes 2 and gives 0102h, then 0101h and
    // 0100h. The fourth frame finds the count at 0 and the offset stays at 0100h.
    for (uint16_t want : {0x0102, 0x0101, 0x0100, 0x0100}) {
        ASSERT_TRUE(call(jo_view_step));
        EXPECT_EQ(var16(JO_VIEW_OFFSET + 2), want);
        EXPECT_EQ(var16(JO_CAMERA), 30);
        EXPECT_EQ(var16(JO_CAMERA + 2), 30);
    }
    EXPECT_EQ(var8(JO_SHAKE_FRAMES), 0);
}

// The pan moves the player up by one a frame. At 0 he is still in the view and keeps his health;
// the step to -1 (FFFFh) takes it all, long before the camera reaches 20.
TEST_F(JoView, APanDownCarriesThePlayerOffTheTop) {
    set({W(JO_CAMERA + 2, 10), W(JO_PAN_TARGET_Y, 20), B(JO_PAN_Y, 1), B(JO_PAN_HOLD, 0), W(JO_PLAYER_VIEW_Y, 1),
         B(JO_HEALTH, 5)});
    ASSERT_TRUE(call(jo_view_step));
    EXPECT_EQ(differ({W(JO_PLAYER_VIEW_Y, 0), B(JO_HEALTH, 5), W(JO_CAMERA + 2, 11)}), "");
    ASSERT_TRUE(call(jo_view_step));
    EXPECT_EQ(differ({W(JO_PLAYER_VIEW_Y, 0xFFFF), B(JO_HEALTH, 0), W(JO_CAMERA + 2, 12)}), "");
}

TEST_F(JoView, TheServicesLoadTheDataSegmentAndRestoreDS) {
    set({B(JO_PAN_X, 0x12), B(JO_PAN_Y, 0x34)});
    // A foreign DS proves that the services find their variables without the caller's help.
    cpu->ds = 0x1234;
    ASSERT_TRUE(call(jo_5360));
    // Pan x comes back in DL, pan y in DH.
    EXPECT_EQ(cpu->dx, 0x3412);
    EXPECT_EQ(cpu->ds, 0x1234);
    // AX is not preserved: it comes back holding the data segment, so a caller cannot keep a value
    // there.
    EXPECT_EQ(cpu->ax, data_seg());
    cpu->dx = 0x0905;
    ASSERT_TRUE(call(jo_start_shake));
    EXPECT_EQ(cpu->ds, 0x1234);
    EXPECT_EQ(var8(JO_SHAKE_FRAMES), 5);
}

}  // namespace

}  // namespace jo_view_test
