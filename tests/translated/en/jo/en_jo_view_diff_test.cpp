// The player's screen bounds, the scrolling and the player reset in the
// English build against their instructions rebuilt at their offsets and run
// by the interpreter: the scroll windows on both axes, the camera ends, the
// pan locks, the ceiling at FFCEh, the fall out of the bottom line with and
// without a cleared stage, and the side edges. Both runs must agree in
// registers, memory, instruction counts and polling points; the results are
// checked against what the description gives for each case.
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/en/jo/en_jo_view_listing.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_view_diff_test {

namespace {

// Fixture for the three view routines: each test gives a starting state to run(), which executes
// the listing and the translated function from it and compares them, then reads the variables left
// in memory against its own table. The agreement check and the table check are separate, since two
// runs that agree could still both differ from the description.
struct EnJoViewDiff : KtJoTest {
    // Set in the constructor because gtest calls SetUp only after construction, so the English
    // module is already chosen when the base SetUp runs.
    EnJoViewDiff() { program = &en_jo_module; }
    void SetUp() override {
        KtJoTest::SetUp();
        place();
        KtBytes bytes;
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so no case runs on an image
        // without the listing.
        ASSERT_TRUE(kt_nasm(en_jo_view_listing(), &bytes, &error)) << error;
        // One listing starting at 32B0h holds all three entries the tests use (32B0h, 334Dh,
        // 3A08h), so a single put serves them all.
        kt_image_put(image, 0x32B0, bytes);
    }
    // Sprite (x, y), move (mx, my), camera (cx, cy) on a map of 40 x 30
    // cells, no pan lock, a player of 3 lives at rest; then `more`.
    KtDiffRun run(uint16_t entry, TranslatedFn fn, const char* name, uint16_t x, uint16_t y, uint16_t mx,
                  uint16_t my, uint16_t cx, uint16_t cy, std::function<void(CpuState*)> more = {}) {
        KtDiffRoutine s = kt_diff_routine(twin, image, entry, fn);
        s.seg = L;
        // Routines the tested code may call, each offset paired with its translated function.
        // 2678h and 329Ah lie below 32B0h, where the listing begins, so it has no instructions for
        // them.
        s.callees = {{0x5BFC, jo_set_health}, {0x2678, jo_clear_shots}, {0x329A, jo_stop_fall}};
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&](CpuState* c) {
                                                   kt_jo_mark_registers(c, data_seg());
                                                   c->ds = data_seg();
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   set16(JO_PLAYER_VIEW_X, x);
                                                   set16(JO_PLAYER_VIEW_Y, y);
                                                   set16(JO_PLAYER_MOVE_X, mx);
                                                   set16(JO_PLAYER_MOVE_Y, my);
                                                   set16(JO_CAMERA, cx);
                                                   set16(JO_CAMERA + 2, cy);
                                                   set16(JO_MAP_WIDTH, 40);
                                                   set16(JO_MAP_HEIGHT, 30);
                                                   set8(JO_PAN_X, 0);
                                                   set8(JO_PAN_Y, 0);
                                                   set8(JO_STAGE_CLEARED, 0);
                                                   // Health 3 and pose 5 are nonzero so that a lost
                                                   // life, which leaves both at 0, can be told from a
                                                   // plain reset, which keeps them.
                                                   set8(JO_HEALTH, 3);
                                                   set8(JO_PLAYER_POSE, 5);
                                                   // The speeds start off their rest value 8000h and
                                                   // the facing starts at FFFFh, not 1, so a reset
                                                   // shows in each of them and a missing one is
                                                   // noticed.
                                                   set16(JO_PLAYER_SPEED_X, 0x8003);
                                                   set16(JO_PLAYER_SPEED_Y, 0x8004);
                                                   set16(JO_PLAYER_FACING, 0xFFFF);
                                                   // Runs last so that a case can override any default
                                                   // above, such as the pan locks or the map size. The
                                                   // test for empty is needed because calling an empty
                                                   // std::function throws.
                                                   if (more) more(c);
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        // An empty difference says only that the runs match; this also requires that the listing
        // came to its return.
        EXPECT_EQ(r.listing.end, "return") << name;
        return r.translation;
    }
};

TEST_F(EnJoViewDiff, ScrollingAgreesWithItsInstructions) {
    // Camera x ends below (40 - 20) x 4 = 80; camera y below (30 - 12) x 16
    // = 288.
    struct Case {
        const char* name;
        // The camera moves only if its new value stays below the end: 10 + 2 = 12 scrolls, but 78
        // + 2 = 80 is not below 80, so the camera keeps 78 and the sprite goes from 29h to 2Bh.
        uint16_t x, y, mx, my, cx, cy;
        uint8_t lock_x, lock_y;
        // When the camera is short of a step back, it goes to 0 and the sprite takes the whole
        // step, not the remainder: camera 2 with move -3 gives camera 0 and sprite 1Fh - 3 = 1Ch.
        // The vertical move survives both scrolling and sprite movement and is cleared only at the
        // stops: FFD0h - 4 = FFCCh is held at FFCEh, and BEh + 4 = C2h at C0h.
        uint16_t x_after, y_after, cx_after, cy_after, my_after;
    } cases[] = {
        {"right at 29h scrolls", 0x29, 0x50, 2, 0, 10, 0, 0, 0, 0x29, 0x50, 12, 0, 0},
        {"right at 29h, camera at its end: sprite moves", 0x29, 0x50, 2, 0, 78, 0, 0, 0, 0x2B, 0x50, 78, 0, 0},
        {"right at 28h: sprite moves", 0x28, 0x50, 2, 0, 10, 0, 0, 0, 0x2A, 0x50, 10, 0, 0},
        {"left at 1Fh scrolls", 0x1F, 0x50, 0xFFFE, 0, 10, 0, 0, 0, 0x1F, 0x50, 8, 0, 0},
        {"left, camera short of the step: camera 0, sprite moves", 0x1F, 0x50, 0xFFFD, 0, 2, 0, 0, 0, 0x1C, 0x50, 0,
         0, 0},
        {"left at 20h: sprite moves", 0x20, 0x50, 0xFFFE, 0, 10, 0, 0, 0, 0x1E, 0x50, 10, 0, 0},
        {"left past 0: sprite at 0", 0x01, 0x50, 0xFFFE, 0, 0, 0, 0, 0, 0, 0x50, 0, 0, 0},
        {"x locked: sprite moves", 0x29, 0x50, 2, 0, 10, 0, 1, 0, 0x2B, 0x50, 10, 0, 0},
        {"up at 40h scrolls", 0x30, 0x40, 0, 0xFFFC, 0, 20, 0, 0, 0x30, 0x40, 0, 16, 0xFFFC},
        {"up, camera short: camera 0, sprite moves", 0x30, 0x40, 0, 0xFFFC, 0, 2, 0, 0, 0x30, 0x3C, 0, 0, 0xFFFC},
        {"up at 41h: sprite moves", 0x30, 0x41, 0, 0xFFFC, 0, 20, 0, 0, 0x30, 0x3D, 0, 20, 0xFFFC},
        {"down at 71h scrolls", 0x30, 0x71, 0, 4, 0, 20, 0, 0, 0x30, 0x71, 0, 24, 4},
        {"down at 71h, camera at its end: sprite moves", 0x30, 0x71, 0, 4, 0, 284, 0, 0, 0x30, 0x75, 0, 284, 4},
        {"y locked: sprite moves", 0x30, 0x71, 0, 4, 0, 20, 0, 1, 0x30, 0x75, 0, 20, 4},
        {"negative y never scrolls", 0x30, 0xFFF0, 0, 0xFFFC, 0, 20, 0, 0, 0x30, 0xFFEC, 0, 20, 0xFFFC},
        {"the top stop at FFCEh", 0x30, 0xFFD0, 0, 0xFFFC, 0, 0, 0, 0, 0x30, 0xFFCE, 0, 0, 0},
        {"fall onto the bottom line", 0x30, 0xBE, 0, 4, 0, 284, 0, 0, 0x30, 0xC0, 0, 284, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The locks go in through the callback because run() has already cleared both.
        run(0x334D, jo_scroll_view, c.name, c.x, c.y, c.mx, c.my, c.cx, c.cy, [&](CpuState*) {
            set8(JO_PAN_X, c.lock_x);
            set8(JO_PAN_Y, c.lock_y);
        });
        EXPECT_EQ(var16(JO_PLAYER_VIEW_X), c.x_after);
        EXPECT_EQ(var16(JO_PLAYER_VIEW_Y), c.y_after);
        EXPECT_EQ(var16(JO_CAMERA), c.cx_after);
        EXPECT_EQ(var16(JO_CAMERA + 2), c.cy_after);
        EXPECT_EQ(var16(JO_PLAYER_MOVE_Y), c.my_after);
    }
}

// The edges both axes of the scroll share: a move of 8000h counts as
// negative in the high window, and a map smaller than the view makes the
// camera's end wrap (unsigned), so the camera goes on scrolling.
TEST_F(EnJoViewDiff, ScrollAxesAtTheirEdges) {
    struct Case {
        const char* name;
        // Width 10 gives (10 - 20) x 4 = -40, which is FFD8h unsigned, so 78 + 2 = 80 is still
        // below the end. Height 5 gives (5 - 12) x 16 = -112, or FF90h, and 284 + 4 = 288 passes
        // in the same way.
        uint16_t x, y, mx, my, cx, cy, width, height;
        // The two axes differ after a move of 8000h: x is left at 29h + 8000h = 8029h, while y
        // becomes 8071h, which is negative and above the top stop, and so ends at FFCEh.
        uint16_t x_after, y_after, cx_after, cy_after;
    } cases[] = {
        {"x move 8000h at 29h: sprite moves", 0x29, 0x50, 0x8000, 0, 10, 0, 40, 30, 0x8029, 0x50, 10, 0},
        {"y move 8000h at 71h: sprite moves to the top stop", 0x30, 0x71, 0, 0x8000, 0, 20, 40, 30, 0x30, 0xFFCE, 0,
         20},
        {"map 10 wide: camera x past the view's end", 0x29, 0x50, 2, 0, 78, 0, 10, 30, 0x29, 0x50, 80, 0},
        {"map 5 high: camera y past the view's end", 0x30, 0x71, 0, 4, 0, 284, 40, 5, 0x30, 0x71, 0, 288},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(0x334D, jo_scroll_view, c.name, c.x, c.y, c.mx, c.my, c.cx, c.cy, [&](CpuState*) {
            set16(JO_MAP_WIDTH, c.width);
            set16(JO_MAP_HEIGHT, c.height);
        });
        EXPECT_EQ(var16(JO_PLAYER_VIEW_X), c.x_after);
        EXPECT_EQ(var16(JO_PLAYER_VIEW_Y), c.y_after);
        EXPECT_EQ(var16(JO_CAMERA), c.cx_after);
        EXPECT_EQ(var16(JO_CAMERA + 2), c.cy_after);
    }
}

TEST_F(EnJoViewDiff, BoundsAndResetAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        // The bottom and side limits look at position plus move: BEh + 2 = C0h is caught and BEh +
        // 1 = BFh is not; 46h + 3 = 49h is caught and 45h + 3 = 48h is not. The ceiling looks at
        // the position alone: FFCFh with move -2 stays free although the sum is FFCDh.
        uint16_t x, y, mx, my;
        uint8_t cleared;
        // In a free case position and move come back unchanged, since this routine only limits and
        // does not apply the move. The ceiling clears just the vertical move and leaves the
        // horizontal speed at 8003h, while the sides and the bottom line bring it to rest at
        // 8000h.
        uint16_t x_after, y_after, mx_after, my_after, speed_x;
        uint8_t health, pose;
    } cases[] = {
        {"above FFCEh rising: held at FFCEh", 0x20, 0xFFC0, 0, 0xFFFE, 0, 0x20, 0xFFCE, 0, 0, 0x8003, 3, 5},
        {"at FFCFh rising: free", 0x20, 0xFFCF, 0, 0xFFFE, 0, 0x20, 0xFFCF, 0, 0xFFFE, 0x8003, 3, 5},
        {"falling to C0h: the life ends", 0x20, 0xBE, 0, 2, 0, 0x20, 0xC0, 0, 0, 0x8000, 0, 0},
        {"falling to C0h, stage cleared: reset only", 0x20, 0xBE, 0, 2, 1, 0x20, 0xC0, 0, 0, 0x8000, 3, 5},
        {"falling to BFh: free", 0x20, 0xBE, 0, 1, 0, 0x20, 0xBE, 0, 1, 0x8003, 3, 5},
        {"falling from above the view: free", 0x20, 0xFFF0, 0, 4, 0, 0x20, 0xFFF0, 0, 4, 0x8003, 3, 5},
        {"right past 48h", 0x46, 0x50, 3, 0, 0, 0x48, 0x50, 0, 0, 0x8000, 3, 5},
        {"right to 48h", 0x45, 0x50, 3, 0, 0, 0x45, 0x50, 3, 0, 0x8003, 3, 5},
        {"left past 0", 0x02, 0x50, 0xFFFD, 0, 0, 0, 0x50, 0, 0, 0x8000, 3, 5},
        {"left to 0", 0x03, 0x50, 0xFFFD, 0, 0, 0x03, 0x50, 0xFFFD, 0, 0x8003, 3, 5},
        {"no move", 0x03, 0x50, 0, 0, 0, 0x03, 0x50, 0, 0, 0x8003, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(0x32B0, jo_limit_player_view, c.name, c.x, c.y, c.mx, c.my, 0, 0, [&](CpuState*) {
            set8(JO_STAGE_CLEARED, c.cleared);
        });
        EXPECT_EQ(var16(JO_PLAYER_VIEW_X), c.x_after);
        EXPECT_EQ(var16(JO_PLAYER_VIEW_Y), c.y_after);
        EXPECT_EQ(var16(JO_PLAYER_MOVE_X), c.mx_after);
        EXPECT_EQ(var16(JO_PLAYER_MOVE_Y), c.my_after);
        EXPECT_EQ(var16(JO_PLAYER_SPEED_X), c.speed_x);
        EXPECT_EQ(var8(JO_HEALTH), c.health);
        EXPECT_EQ(var8(JO_PLAYER_POSE), c.pose);
    }
    // The reset alone: the motion state at rest facing right.
    for (uint8_t cleared : {0, 1}) {
        SCOPED_TRACE(cleared);
        run(0x3A08, jo_player_fall_out, "reset", 0x20, 0x50, 3, 4, 0, 0, [&](CpuState*) {
            set8(JO_STAGE_CLEARED, cleared);
            // Every flag is set and the step is 7 beforehand, so the zeros checked below can only
            // come from the reset.
            for (uint16_t f : {JO_PLAYER_AIRBORNE, JO_JUMP_FLAG, JO_PLAYER_CROUCH, JO_PLAYER_WALKING, JO_PLAYER_SKID,
                               JO_PLAYER_CREEP, JO_PLAYER_ATTACK, JO_PLAYER_ATTACK_UP})
                set8(f, 1);
            set16(JO_PLAYER_STEP, 7);
        });
        EXPECT_EQ(var16(JO_PLAYER_FACING), 1);
        EXPECT_EQ(var16(JO_PLAYER_SPEED_X), 0x8000);
        EXPECT_EQ(var16(JO_PLAYER_SPEED_Y), 0x8000);
        EXPECT_EQ(var16(JO_PLAYER_MOVE_X), 0);
        EXPECT_EQ(var16(JO_PLAYER_MOVE_Y), 0);
        EXPECT_EQ(var16(JO_PLAYER_STEP), 0);
        for (uint16_t f : {JO_PLAYER_AIRBORNE, JO_JUMP_FLAG, JO_PLAYER_CROUCH, JO_PLAYER_WALKING, JO_PLAYER_SKID,
                           JO_PLAYER_CREEP, JO_PLAYER_ATTACK, JO_PLAYER_ATTACK_UP})
            EXPECT_EQ(var8(f), 0) << f;
        // With the stage cleared the values run() put in, 3 and 5, must survive; otherwise the
        // fall costs the life and both become 0.
        EXPECT_EQ(var8(JO_HEALTH), cleared ? 3 : 0);
        EXPECT_EQ(var8(JO_PLAYER_POSE), cleared ? 5 : 0);
    }
}

}  // namespace

}  // namespace en_jo_view_diff_test
