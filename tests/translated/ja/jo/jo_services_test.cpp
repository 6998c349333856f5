// The host services of the overlays, each reached the way the overlays
// reach it: a far call of a dispatcher whose table word names it. The
// registers each one keeps and returns, then the player, stage, spawn-list,
// camera, restart-point and stage-state services against their
// descriptions.
#include <functional>

#include "runtime/core/dispatch.h"
#include "tests/translated/ja/jo/jo_services_fixture.h"

namespace jo_services_test {

namespace {

// The ground state for the service tests: a small map and a door list that ends at its first word,
// FFFFh being the word that closes a list of doors. A test that needs floor, doors or driver
// answers adds them itself. The derived SetUp must run the base one first, because map() and
// set16() write into the program that the base places.
struct JoServices : JoServicesTest {
    void SetUp() override {
        JoServicesTest::SetUp();
        map(40, 20);
        set16(JO_DOOR_LIST, 0xFFFF);
    }
    // Every driver service, the stage overlay's entries and the decoder
    // leave other values in every register they may change, so that a
    // wrapper that does not restore them shows.
    void scrambling_callees() {
        // The registers that both kinds of callee spoil. AX, DI and DS are left out here because
        // only the driver answers below change them as well; the stage overlay's entries hand them
        // back as they came. The values are easily told from the marks the test puts into the
        // registers, so a leaked one shows up by name in the list of changed registers.
        auto scramble = [](CpuState* c) {
            c->bx = 0xB0B0;
            c->cx = 0xC0C0;
            c->dx = 0xD0D0;
            c->si = 0x5050;
            c->bp = 0xB9B9;
            c->es = 0xE0E0;
        };
        // A driver service may even lose DS. A wrapper that touches the program's variables after
        // such a call has to load its data segment again, and it must still give the overlay its
        // own DS back.
        for (int n = 0; n < KT_JO_GRP_SERVICES; n++)
            kt_jo_answer(kt_jo_grp(0, n), [scramble](CpuState* c) {
                scramble(c);
                c->ax = 0xA0A0;
                c->di = 0xD1D1;
                c->ds = 0xD5D5;
                kt_jo_retf(c);
            });
        for (int n = 0; n < 3; n++)
            kt_jo_answer(kt_jo_enemy(n), [scramble](CpuState* c) {
                scramble(c);
                kt_jo_retf(c);
            });
    }
};

// ---------------------------------------------------------------------------
// Register conventions.

struct RegisterCase {
    // The offset goes into the word of the table that belongs to the calling overlay, and that
    // choice also decides which dispatcher is called and which segment the call comes from.
    uint16_t off;
    KtOverlay from;
    const char* changed;  // the registers that come back changed (kt_changed order)
    // Runs after the registers are marked, so what it sets replaces a mark, and before the
    // snapshot, so its values are not counted as changes. An empty function, written {} in the
    // table, leaves the marks as the input.
    std::function<void(JoServices*, CpuState*)> setup;
};

// Each case marks the registers, takes a snapshot, calls the service and compares the names of the
// registers that differ with the expected text. A result that happens to equal the value passed in
// does not count as a change, which is why the variables are given telling values first: AX enters
// as 0, so a flag of 0 returned in AX would go unnoticed.
TEST_F(JoServices, EveryServiceKeepsAndReturnsTheRegistersOfItsConvention) {
    // A segment 1000h bytes above the start of the story overlay, different from the program's
    // data segment. A service that relied on the caller's DS would read and write here instead of
    // in the variables.
    const uint16_t scratch = (uint16_t)(S + 0x100);  // the overlay's DS and ES
    auto dx_ = [](uint16_t v) { return [v](JoServices*, CpuState* c) { c->dx = v; }; };
    // Small numbers that stay within the 40 by 20 map. Left alone, the marks would be used as
    // coordinates, and CX for one is marked with 3333h, far more than 40 columns.
    auto in_map = [](JoServices*, CpuState* c) {
        c->cx = 2;
        c->dx = 1;
        c->di = 5;
        c->si = 6;
        c->bx = 0x0203;
    };
    // This function and the two below only write memory and set no register, so the service finds
    // its list at 5555h of the overlay's data segment through the marks. Changing the values that
    // the marking uses means moving these lists too.
    auto ffff_words = [scratch](JoServices*, CpuState* c) {
        for (int i = 0; i < 10; i++) kt_poke16(*c, kt_lin(scratch, (uint16_t)(0x5555 + 2 * i)), 0xFFFF);
    };
    auto paste = [scratch](JoServices*, CpuState* c) {
        const uint16_t rec[8] = {4, 4, 1, 1, 0x0202, 3, 2, 0x0100};
        for (int i = 0; i < 8; i++) kt_poke16(*c, kt_lin(scratch, (uint16_t)(0x5555 + 2 * i)), rec[i]);
    };
    // One entry of three words, 2, 1 and 3, and then the closing FFFFh. Without the closing word
    // the service would go on reading whatever follows as further doors.
    auto one_door = [scratch](JoServices*, CpuState* c) {
        const uint16_t src[4] = {2, 1, 3, 0xFFFF};
        for (int i = 0; i < 4; i++) kt_poke16(*c, kt_lin(scratch, (uint16_t)(0x5555 + 2 * i)), src[i]);
    };
    // Puts the decoder where the graphics driver normally stands and answers its entry at offset
    // 0. It has to run after scrambling_callees, so that this answer is the later one. The answer
    // spoils BX alone, and the case expects BX back changed: this service passes on what the
    // decoder leaves there.
    auto decoder_there = [](JoServices* t, CpuState* c) {
        kt_poke_bytes(*c, kt_lin((uint16_t)(t->load_seg() + JO_SEG_DRIVER_AREA), 0), kt_jo_decoder_file());
        kt_jo_answer(0, [](CpuState* d) {
            d->bx = 0xB0B0;
            kt_jo_retf(d);
        });
    };
    // The expected text is compared as a whole, so the names must stand in the order kt_jo_changed
    // writes them, with single spaces. An empty text means that every register it compares comes
    // back as it was, even though the callees have spoiled theirs.
    const RegisterCase cases[] = {
        // Player, stage and spawn lists.
        {0x4FAD, KT_STAGE, "ax bx cx dx", {}},
        {0x501C, KT_STAGE, "", {}},
        {0x5042, KT_STORY, "", {}},
        {0x5058, KT_STAGE, "ax", in_map},
        {0x5063, KT_STAGE, "ax dx", {}},
        {0x50EE, KT_STAGE, "", {}},
        {0x50EF, KT_STAGE, "ax dx", in_map},
        {0x50FE, KT_STAGE, "ax dx", in_map},
        {0x510B, KT_STORY, "ax", {}},
        {0x511D, KT_STORY, "ax cx dx", {}},
        {0x5143, KT_STAGE, "ax", {}},
        {0x5150, KT_STAGE, "dx", {}},
        {0x5154, KT_STAGE, "ax dx", {}},
        {0x517F, KT_STORY, "", {}},
        {0x524D, KT_STAGE, "", dx_(0x12)},
        {0x525F, KT_STAGE, "", dx_(0x12)},
        {0x5271, KT_STAGE, "dx", dx_(0x12)},
        {0x5282, KT_STAGE, "", dx_(0x12)},
        {0x5293, KT_STAGE, "", dx_(0x12)},
        {0x52A5, KT_STAGE, "dx", dx_(0x12)},
        {0x52B6, KT_STAGE, "ax bx cx dx", {}},
        {0x52D7, KT_STAGE, "ax bx cx dx", {}},
        {0x52F8, KT_STAGE, "ax dx", {}},
        {0x5304, KT_STAGE, "ax dx", {}},
        {0x5310, KT_STAGE, "ax dx", {}},
        {0x531C, KT_STAGE, "ax", {}},
        {0x5328, KT_STAGE, "ax", {}},
        {0x5338, KT_STAGE, "ax cx dx", {}},
        {0x5348, KT_STAGE, "ax", {}},
        {0x5354, KT_STAGE, "ax", {}},
        {0x5370, KT_STAGE, "ax", {}},
        {0x537D, KT_STAGE, "ax", {}},
        {0x538A, KT_STAGE, "ax dx", {}},
        {0x5396, KT_STAGE, "ax cx dx", {}},
        {0x53A6, KT_STAGE, "ax", {}},
        {0x53B1, KT_STAGE, "ax dx", {}},
        {0x53BD, KT_STAGE, "ax", {}},
        // Camera, player, restart point and stage state.
        {0x640A, KT_STORY, "ax cx dx", {}},
        {0x641A, KT_STORY, "ax", {}},
        {0x6437, KT_STORY, "ax cx dx", {}},
        {0x6447, KT_STORY, "ax dx", {}},
        {0x6464, KT_STORY, "ax cx dx", {}},
        {0x6474, KT_STORY, "ax", {}},
        {0x648B, KT_STORY, "ax", {}},
        {0x6497, KT_STORY, "ax", {}},
        {0x64B9, KT_STORY, "", {}},
        {0x6501, KT_STORY, "", {}},
        {0x6620, KT_STORY, "ax", {}},
        {0x6B2D, KT_STORY, "ax dx", {}},
        {0x6B39, KT_STORY, "ax", {}},
        {0x6B59, KT_STORY, "ax", {}},
        {0x6B65, KT_STORY, "ax dx", {}},
        {0x6BDB, KT_STORY, "ax", {}},
        {0x6C03, KT_STORY, "", [](JoServices*, CpuState* c) { c->bx = 3; }},
        {0x6C23, KT_STORY, "ax", {}},
        {0x6C94, KT_STORY, "", {}},
        {0x4405, KT_STORY, "", {}},
        {0x6CC2, KT_STORY, "ax", {}},
        {0x6CE3, KT_STORY, "bx cx dx", {}},  // AX = the input word (0), BX, CX as jo_read_input leaves them
        {0x6CF0, KT_STORY, "cx dx", {}},
        {0x6D1A, KT_STORY, "", {}},
        {0x6D2A, KT_STORY, "ax", {}},
        {0x632F, KT_STORY, "", {}},
        // Map editing.
        {0x6526, KT_STORY, "", in_map},
        {0x6576, KT_STORY, "ax cx si di", one_door},
        {0x65AE, KT_STORY, "", {}},
        {0x65FD, KT_STORY, "", {}},
        {0x662C, KT_STORY, "", in_map},
        {0x666D, KT_STORY, "cx", {}},
        {0x6686, KT_STORY, "", in_map},
        {0x66CC, KT_STORY, "", paste},
        {0x6741, KT_STORY, "", paste},
        {0x67BD, KT_STORY, "", in_map},
        {0x6B71, KT_STORY, "ax", {}},
        // Driver, loader and object wrappers and the frame steps.
        {0x6A5E, KT_VISUAL, "", {}},
        {0x6A73, KT_VISUAL, "", {}},
        {0x6A88, KT_STORY, "", {}},
        {0x6A9D, KT_STORY, "", {}},
        {0x6B0B, KT_STORY, "", {}},
        {0x6AF1, KT_STORY, "", {}},
        {0x6AFE, KT_STORY, "", {}},
        {0x6B20, KT_STORY, "", {}},
        {0x6B81, KT_STORY, "", {}},
        {0x6D00, KT_STORY, "", {}},
        {0x6D0D, KT_STORY, "", {}},
        {0x6B8E, KT_STORY, "", {}},
        {0x6C49, KT_STORY, "", {}},
        {0x6CCD, KT_VISUAL, "ax bx", decoder_there},
        {0x6849, KT_STORY, "", dx_(0xFFFF)},
        {0x6853, KT_STORY, "", dx_(0xFFFF)},
        {0x685D, KT_STORY, "", dx_(0xFFFF)},
        {0x6867, KT_STORY, "", dx_(0xFFFF)},
        {0x67E4, KT_STORY, "", ffff_words},
        {0x6873, KT_STORY, "", {}},
        {0x6B4A, KT_STORY, "", {}},
        {0x6889, KT_STORY, "di es", {}},
        {0x6AB2, KT_STORY, "", {}},
        {0x6ACA, KT_STORY, "", {}},
        {0x6ADC, KT_STORY, "", {}},
    };
    // Results that differ from the registers' marks: a player on the move,
    // an attack started, every map cell solid.
    set16(JO_PLAYER_X, 40);
    set16(JO_PLAYER_Y, 120);
    // Speeds are stored around 8000h as zero: 8002h is 2 forward and 7FFCh is 8000h - 4, thus 4
    // the other way. A plain 2 or -4 here would be read as a huge speed.
    set16(JO_PLAYER_SPEED_X, 0x8002);
    set16(JO_PLAYER_SPEED_Y, 0x7FFC);
    set16(JO_PLAYER_MOVE_X, 2);
    set8(JO_ATTACK_STARTED, 1);
    set8(JO_CONVEYORS_ON, 1);
    set16(JO_CAMERA, 7);
    set16(JO_CAMERA + 2, 9);
    for (uint16_t r = 0; r < 20; r++) floor_row(r, 0, 39);
    // The frame services reach the screen update, which waits for a
    // vertical sync.
    ASSERT_TRUE(call(jo_install_vsync));
    // Each case starts from the same data segment.
    const uint32_t data = kt_lin(data_seg(), 0);
    // Taken after the variables above are set and the vertical sync handler is installed, so both
    // belong to the state that each case gets back. Only these A310h bytes are restored; the
    // driver area and the table word lie outside them and are written anew for each case.
    std::vector<uint8_t> saved(cpu->mem + data, cpu->mem + data + 0xA310);
    for (const RegisterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.off);
        memcpy(cpu->mem + data, saved.data(), saved.size());
        kt_jo_recorder_reset();
        stand_ins();
        scrambling_callees();
        // The decoder case overwrites the start of the driver area; without this line the cases
        // after it would call into the decoder's bytes instead of the driver's.
        kt_poke_bytes(*cpu, kt_lin((uint16_t)(L + JO_SEG_DRIVER_AREA), 0), kt_jo_grp_file(0));
        set16(JO_DOOR_LIST, 0xFFFF);
        kt_jo_mark_registers(cpu, scratch);
        cpu->ax = KT_SERVICE;
        cpu->ds = scratch;
        if (c.setup) c.setup(this, cpu);
        // serve() sets CS and AX to these same values again. They are set here so that the
        // snapshot already holds them and neither is reported as changed by the service.
        cpu->cs = overlay_seg(c.from);
        KtRegs before = kt_regs(*cpu);
        // A failure ends the whole test and not just this case: with CS or SP not back at the
        // overlay's values, the comparison below would mean nothing.
        ASSERT_TRUE(serve(c.from, c.off));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), c.changed);
        if (c.off == 0x6CCD) {
            auto d = calls_at(0);
            // The count must be settled before the first record is looked at, since indexing an
            // empty vector is undefined. 3333h is the mark of CX, so finding it in AX shows that
            // the service handed CX on to the decoder.
            ASSERT_EQ(d.size(), 1u);
            EXPECT_EQ(d[0].regs.ax, 0x3333);  // AX = CX
            EXPECT_EQ(d[0].regs.cs, (uint16_t)(L + JO_SEG_DRIVER_AREA));
        }
    }
}


// ---------------------------------------------------------------------------
// Player, stage and spawn lists.

TEST_F(JoServices, HookRopeFromBelowAndFromTheSide) {
    // The player's reference point at (40, 100): the rope's height above it
    // is 100 - 28 - DX.
    struct Case {
        const char* name;
        // The point of the hook, in the units of the player's position: bytes across and lines
        // down. With the reference point at 100, a DX of 52 is 100 - 28 - 52 = 20 lines above him,
        // and a DX of 90 gives -18, below the rope's height.
        uint16_t cx, dx;
        bool hooked;
        // Half the distance to the hook, counted in lines, with a byte across worth four lines.
        // Hanging 20 lines below gives 10; 10 bytes aside is 40 lines and gives 20. The speed's
        // sign follows the side: a hook to the left starts at 5, one to the right at FFFBh, which
        // is -5, and a hook overhead at 0.
        uint16_t radius, speed;
        uint8_t angle;
    };
    // The pairs probe the limits. With 8 lines above the rope hangs, with 7 or 6 it does not, and
    // a hook below him does nothing while it is nearly overhead. At 5 bytes aside the height no
    // longer matters: a DX of 90 still hooks, from the side.
    const Case cases[] = {
        {"3 aside, 20 above: hangs", 43, 52, true, 10, 0, 128},
        {"3 aside, 6 above: nothing", 43, 66, false, 0, 0, 0},
        {"straight above, 8: hangs", 40, 64, true, 4, 0, 128},
        {"4 aside, 7 above: nothing", 36, 65, false, 0, 0, 0},
        {"below the player: nothing", 42, 90, false, 0, 0, 0},
        {"10 to the left: swings right", 30, 10, true, 20, 5, 64},
        {"10 to the right: swings left", 50, 10, true, 20, 0xFFFB, 192},
        {"5 to the left: from the side", 35, 90, true, 10, 5, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set({W(JO_PLAYER_X, 40), W(JO_PLAYER_Y, 100), B(JO_PLAYER_HOOKED, 0), W(JO_SWING_RADIUS, 0x5555),
             B(JO_SWING_ANGLE, 0x55), W(JO_SWING_PIVOT_X, 0x5555), W(JO_SWING_PIVOT_Y, 0x5555),
             W(JO_SWING_SPEED, 0x5555), B(JO_SWING_COUNT, 0x55)});
        cpu->cx = c.cx;
        cpu->dx = c.dx;
        ASSERT_TRUE(serve(KT_STORY, 0x517F));
        // The fillers 5555h and 55h are values that no case expects. In a case that does not hook,
        // finding them again in the listed swing variables shows that the service decided before
        // it wrote them.
        if (c.hooked)
            EXPECT_EQ(differ({B(JO_PLAYER_HOOKED, 1), W(JO_SWING_RADIUS, c.radius), B(JO_SWING_ANGLE, c.angle),
                              W(JO_SWING_PIVOT_X, c.cx), W(JO_SWING_PIVOT_Y, c.dx), W(JO_SWING_SPEED, c.speed),
                              B(JO_SWING_COUNT, 0)}),
                      "");
        else
            EXPECT_EQ(differ({B(JO_PLAYER_HOOKED, 0), W(JO_SWING_RADIUS, 0x5555), B(JO_SWING_ANGLE, 0x55),
                              W(JO_SWING_PIVOT_X, 0x5555), W(JO_SWING_SPEED, 0x5555), B(JO_SWING_COUNT, 0x55)}),
                      "");
    }
}

// The generator is checked against itself: the pair from jo_5154 is kept, the 16-byte state is put
// back to what it was before, and two single draws through jo_5150 must give the same numbers and
// leave the same state behind.
TEST_F(JoServices, RandomNumbersAreSuccessiveDrawsOfTheRange) {
    // jo_5154 draws twice from the state jo_5150 draws from: DH the first,
    // DL the second; below DH when DL is nonzero, up to DH when it is 0.
    const uint32_t state = kt_lin(L, JO_RANDOM_STATE);
    // A fixed start, 07h, 44h, 81h and so on, makes the run repeatable, so the check that the top
    // number turns up cannot fail by chance on some runs only.
    for (int i = 0; i < 16; i++) kt_poke8(*cpu, state + i, (uint8_t)(0x3D * i + 7));
    bool seen_top = false;
    for (int round = 0; round < 40; round++) {
        for (uint8_t mode : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "round " << round << " mode " << (int)mode);
            std::vector<uint8_t> start(cpu->mem + state, cpu->mem + state + 16);
            cpu->dx = (uint16_t)(4 << 8 | mode);
            ASSERT_TRUE(serve(KT_STAGE, 0x5154));
            uint8_t first = (uint8_t)(cpu->dx >> 8), second = (uint8_t)cpu->dx;
            // With 4 in DH, mode 1 draws from 0 to 3 and mode 0 from 0 to 4. The service also
            // reports the range it used in AH, beside the first number in AL, so mode 0 with a
            // first draw of 2 returns AX = 0502h.
            uint8_t range = mode ? 4 : 5;
            EXPECT_EQ(cpu->ax, (uint16_t)(range << 8 | first));
            EXPECT_LT(first, range);
            EXPECT_LT(second, range);
            seen_top |= first == 4 || second == 4;
            std::vector<uint8_t> after(cpu->mem + state, cpu->mem + state + 16);
            // Winds the generator back. After the two single draws it stands at the state the pair
            // left, so the next turn goes on with new numbers instead of repeating these.
            memcpy(cpu->mem + state, start.data(), 16);
            uint8_t draws[2];
            for (uint8_t& d : draws) {
                // Set anew for each draw, because DX is also where the number comes back.
                cpu->dx = (uint16_t)(range << 8);
                ASSERT_TRUE(serve(KT_STAGE, 0x5150));
                d = (uint8_t)cpu->dx;
            }
            EXPECT_EQ(first, draws[0]);
            EXPECT_EQ(second, draws[1]);
            EXPECT_EQ(std::vector<uint8_t>(cpu->mem + state, cpu->mem + state + 16), after);
        }
    }
    EXPECT_TRUE(seen_top);  // mode 0 reaches DH itself
    // DH = FFh with mode 0: the range wraps to 0, both numbers 0.
    cpu->dx = 0xFF00;
    ASSERT_TRUE(serve(KT_STAGE, 0x5154));
    EXPECT_EQ(cpu->dx, 0);
    EXPECT_EQ(cpu->ax, 0);
    // A range of 0 gives 0.
    cpu->dx = 0x0077;
    // The 77h in DL on entry differs from the expected 0, so a service that returned without
    // writing DL would be noticed.
    ASSERT_TRUE(serve(KT_STAGE, 0x5150));
    EXPECT_EQ(cpu->dx, 0);
}

TEST_F(JoServices, TheXMoveComesBackInBothRegisters) {
    set16(JO_PLAYER_MOVE_X, 3);
    // A Y move different from the X move, so that DX = 3 can be told from the Y move being
    // returned there.
    set16(JO_PLAYER_MOVE_Y, 7);
    ASSERT_TRUE(serve(KT_STAGE, 0x5396));
    EXPECT_EQ(cpu->cx, 3);
    EXPECT_EQ(cpu->dx, 3);
}

TEST_F(JoServices, AimingAtAPointAndAtThePlayer) {
    // Thresholds of the test's (8 i), so that the ratio of the distances
    // picks the step: the x distance in bytes counts 4 times the y distance
    // in lines.
    for (int i = 0; i < 64; i++) set_cs16((uint16_t)(JO_DIRECTION_THRESHOLDS + 2 * i), (uint16_t)(8 * i));
    struct Case {
        const char* name;
        uint16_t off;
        uint16_t cx, dx, bx, di;
        // Four times the distance in bytes, and the distance in lines, from the start to the
        // target. Aiming from x 10 to x 12 gives 8; aiming from (30, 75) at the player gives (40 -
        // 30) * 4 = 40 and 75 - 75 = 0.
        int16_t dx4, dy;  // the displacement aimed along
        int dl;           // -1: the model's
    };
    // The player at (40, 100): his body 25 lines above, at 75.
    const Case cases[] = {
        {"point: straight up", 0x52D7, 10, 100, 10, 50, 0, -50, 0x00},
        {"point: to the right", 0x52D7, 10, 100, 12, 100, 8, 0, 0x40},
        {"point: straight down", 0x52D7, 10, 50, 10, 60, 0, 10, 0x80},
        {"point: up and a little right", 0x52D7, 10, 100, 11, 95, 4, -5, -1},
        {"point: down and left", 0x52D7, 20, 10, 17, 40, -12, 30, -1},
        {"point: up and left", 0x52D7, 20, 40, 14, 37, -24, -3, -1},
        {"player: level, from the left", 0x52B6, 30, 75, 0, 0, 40, 0, 0x40},
        {"player: level, from the right", 0x52B6, 45, 75, 0, 0, -20, 0, 0xBF},
        {"player: from below", 0x52B6, 40, 90, 0, 0, 0, -15, 0x00},
        {"player: from above right", 0x52B6, 43, 60, 0, 0, -12, 15, -1},
        {"player: from below left", 0x52B6, 38, 78, 0, 0, 8, -3, -1},
    };
    set16(JO_PLAYER_X, 40);
    set16(JO_PLAYER_Y, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool carry;
        uint8_t want = kt_direction_model(cpu, L, c.dx4, c.dy, &carry);
        if (c.dl >= 0) {
            EXPECT_EQ(want, c.dl);  // the model agrees with the stated values
        }
        cpu->cx = c.cx;
        cpu->dx = c.dx;
        // BX and DI are the target for 52D7h. 52B6h takes its target from the player's variables,
        // and its cases pass 0 here.
        cpu->bx = c.bx;
        cpu->di = c.di;
        ASSERT_TRUE(serve(KT_STAGE, c.off));
        EXPECT_EQ(cpu->dx & 0xFF, want);
        // No case has a displacement of (0, 0), so carry is expected clear throughout; the
        // overlays can tell a direction from no direction by it.
        EXPECT_EQ((cpu->flags & RT_CF) != 0, carry);
    }
}

TEST_F(JoServices, TheSpecialWeaponClearsTheShotsAndWeapon4FiresItsShot) {
    // Weapon 4's shot: slot 1, beside the player 60 lines above his
    // reference point, towards his facing, no damage, box 3 x 16, speeds
    // 23h and 28h.
    struct Case {
        uint8_t weapon;
        uint16_t facing;
        uint8_t direction;  // 0: no shot
    };
    // Facing 1 sends the shot along 40h, right on the 256-step circle, and facing FFFFh along C0h,
    // left. Weapon 2 shows that the clearing happens without a shot of weapon 4 as well.
    for (const Case& c : {Case{4, 1, 0x40}, Case{4, 0xFFFF, 0xC0}, Case{2, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << (int)c.weapon << " facing " << c.facing);
        set({B(JO_TIME_STOP, 1), W(JO_SPECIAL_TIMER, 300), B(JO_SPECIAL_WEAPON, 1), W(JO_PLAYER_X, 40),
             W(JO_PLAYER_Y, 100), W(JO_PLAYER_FACING, c.facing)});
        fill(JO_SHOT_TABLE, 9 * 0x20, 0);
        // The first byte of each 20h-byte record is set, as in a slot that is taken. Afterwards it
        // must be 0 in all nine, except in slot 1 when weapon 4 has put its own shot there.
        for (int i = 0; i < 9; i++) set8((uint16_t)(JO_SHOT_TABLE + 0x20 * i), 1);
        cpu->dx = c.weapon;
        ASSERT_TRUE(serve(KT_STAGE, 0x501C));
        EXPECT_EQ(differ({B(JO_SPECIAL_WEAPON, c.weapon), B(JO_TIME_STOP, 0), W(JO_SPECIAL_TIMER, 0)}), "");
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(var8((uint16_t)(JO_SHOT_TABLE + 0x20 * i)), i == 1 && c.direction ? 1 : 0) << i;
        if (!c.direction) continue;
        const uint16_t shot = JO_SHOT_TABLE + 0x20;
        // The two words of 40 at the end have different sources: at +20 it is the player's x, and
        // at +24 his y of 100 less the 60 lines.
        EXPECT_EQ(differ({B(shot + 1, c.direction), B(shot + 2, 0), B(shot + 4, 0x23), B(shot + 5, 0x28),
                          B(shot + 7, 1), W(shot + 16, 3), W(shot + 18, 0x10), W(shot + 20, 40),
                          W(shot + 24, 40)}),
                  "");
    }
}

TEST_F(JoServices, EndingTheStageFadesTheMusicAtSpeed7) {
    // The fade is only observed as an interrupt 60h call, so sound has to be on for this test. The
    // speed 7 is the low byte of the expected AX, 0207h.
    sound_on();
    ASSERT_TRUE(serve(KT_STORY, 0x5042));
    EXPECT_EQ(var8(JO_STAGE_CLEARED), 1);
    auto music = kt_int_calls_of(0x60);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].ax, 0x0207);
}

TEST_F(JoServices, PlacingThePlayerKeepsTheWorldAndViewRelation) {
    set16(JO_CAMERA, 10);
    set16(JO_CAMERA + 2, 20);
    cpu->cx = 50;
    cpu->dx = 150;
    ASSERT_TRUE(serve(KT_STORY, 0x511D));
    EXPECT_EQ(differ({W(JO_PLAYER_X, 50), W(JO_PLAYER_Y, 150), W(JO_PLAYER_VIEW_X, 36), W(JO_PLAYER_VIEW_Y, 83)}),
              "");
    // The position sync finds the same world position.
    ASSERT_TRUE(call(jo_sync_player_position));
    // The sync works the world position out from the camera and the view position. If the service
    // wrote the world position alone, the next sync would move the player back, so both forms have
    // to agree.
    EXPECT_EQ(differ({W(JO_PLAYER_X, 50), W(JO_PLAYER_Y, 150)}), "");
    // jo_510b: x only, falling at 6.
    cpu->cx = 60;
    ASSERT_TRUE(serve(KT_STORY, 0x510B));
    // 8006h is 8000h + 6, a downward speed of 6. The y of 150 comes from the earlier call and
    // shows that this service leaves it alone.
    EXPECT_EQ(differ({W(JO_PLAYER_X, 60), W(JO_PLAYER_Y, 150), W(JO_PLAYER_SPEED_Y, 0x8006)}), "");
}

TEST_F(JoServices, SpawnListServices) {
    struct Case {
        uint16_t off;
        uint16_t dx;
        uint8_t bl;
        uint16_t list;  // the byte written, 0: none
        uint8_t value;
        int dl;  // the byte read, -1: none
    };
    // Three services work on each byte: set to 1, clear to 0, and read. The respawn list takes its
    // value from BL, here 20 at number 255, the last byte of its list.
    const Case cases[] = {
        {0x524D, 7, 0, JO_SERIAL_STATE + 7, 1, -1},     {0x525F, 8, 0, JO_SERIAL_STATE + 8, 0, -1},
        {0x5271, 9, 0, 0, 0, 0x99},                     {0x5282, 255, 20, JO_SERIAL_RESPAWN + 255, 20, -1},
        {0x5293, 0, 0, JO_MARKED_STATE + 0, 1, -1},     {0x52A5, 3, 0, 0, 0, 0xA3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.off);
        // The 55h covers the whole run of 300h bytes and each is looked at afterwards, so a write
        // that lands beside its byte or in a neighbouring list fails the case. The two planted
        // bytes are what the reading services have to bring back.
        fill(JO_SERIAL_STATE, 0x300, 0x55);
        set8(JO_SERIAL_STATE + 9, 0x99);
        set8(JO_MARKED_STATE + 3, 0xA3);
        cpu->dx = c.dx;
        cpu->bx = c.bl;
        ASSERT_TRUE(serve(KT_STAGE, c.off));
        for (uint16_t o = JO_SERIAL_STATE; o < JO_SERIAL_STATE + 0x300; o++) {
            uint8_t want = o == c.list ? c.value : o == JO_SERIAL_STATE + 9 ? 0x99 : o == JO_MARKED_STATE + 3 ? 0xA3 : 0x55;
            ASSERT_EQ(var8(o), want) << std::hex << o;
        }
        if (c.dl >= 0) {
            EXPECT_EQ(cpu->dx, (uint16_t)(c.dx & 0xFF00) | c.dl);
        }
    }
}

TEST_F(JoServices, ANumberPastItsSpawnListIsServedAndTheFirstIsLogged) {
    // The child gives the log its own error output to be read here. Its exit codes tell the
    // failures apart: 3 when a service did not come back to the overlay, 4 when the byte was not
    // written.
    KtChild r = kt_run_child([&] {
        // Serial number 100h: the byte behind the serial list, the first of
        // the respawn counts.
        cpu->dx = 0x0100;
        if (!serve(KT_STAGE, 0x524D)) exit(3);
        if (var8(JO_SERIAL_RESPAWN) != 1) exit(4);
        // A second number past a list, through another service. It is still served, but as the
        // first one has already been logged, nothing may be printed for it.
        cpu->dx = 0x0101;
        if (!serve(KT_STAGE, 0x52A5)) exit(3);
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("host service jo_524d: number 0100 indexes past the 256-byte list at 80dd"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("jo_52a5"), std::string::npos) << r.err;
    // Numbers inside the lists are not logged.
    KtChild quiet = kt_run_child([&] {
        // FFh is the last number inside a list. DX is loaded again for each service because the
        // two reading ones return their byte in it.
        for (uint16_t off : {0x524D, 0x525F, 0x5271, 0x5282, 0x5293, 0x52A5}) {
            cpu->dx = 0x00FF;
            serve(KT_STAGE, off);
        }
    });
    EXPECT_EQ(quiet.err.find("indexes past"), std::string::npos) << quiet.err;
}

// ---------------------------------------------------------------------------
// Camera, player and stage state.

TEST_F(JoServices, CameraAndViewSetters) {
    struct Case {
        const char* name;
        uint16_t off, cx, dx;
        std::vector<JoVar> after;
        uint16_t dx_after;
    };
    // The pan flags and targets start with values unlike the camera's 7 and 9, so a target taken
    // from the camera can be told from one left alone.
    const std::vector<JoVar> before = {W(JO_CAMERA, 7), W(JO_CAMERA + 2, 9), W(JO_PLAYER_VIEW_X, 30),
                                       W(JO_PLAYER_VIEW_Y, 100), B(JO_PAN_X, 5), B(JO_PAN_Y, 5),
                                       W(JO_PAN_TARGET_X, 0x1111), W(JO_PAN_TARGET_Y, 0x1234)};
    // FFFFh stands for no value, but its effect differs. 641Ah and 6447h keep that coordinate.
    // 6497h stops the pan on that axis and sets its target to the camera. 6C23h leaves the axis as
    // it is; otherwise it stores the low byte as the flag, so 0300h gives 0 and 0102h gives 2,
    // with the camera as target. 6447h lowers a given y by 32, so 0 becomes FFE0h, and returns it
    // in DX.
    const Case cases[] = {
        {"camera kept", 0x641A, 0xFFFF, 0xFFFF, {W(JO_CAMERA, 7), W(JO_CAMERA + 2, 9)}, 0xFFFF},
        {"camera x", 0x641A, 20, 0xFFFF, {W(JO_CAMERA, 20), W(JO_CAMERA + 2, 9)}, 0xFFFF},
        {"camera both", 0x641A, 20, 30, {W(JO_CAMERA, 20), W(JO_CAMERA + 2, 30)}, 30},
        {"view y 0", 0x6447, 0xFFFF, 0, {W(JO_PLAYER_VIEW_X, 30), W(JO_PLAYER_VIEW_Y, 0xFFE0)}, 0xFFE0},
        {"view kept", 0x6447, 0xFFFF, 0xFFFF, {W(JO_PLAYER_VIEW_X, 30), W(JO_PLAYER_VIEW_Y, 100)}, 0xFFFF},
        {"view x", 0x6447, 12, 0xFFFF, {W(JO_PLAYER_VIEW_X, 12), W(JO_PLAYER_VIEW_Y, 100)}, 0xFFFF},
        {"pan y only", 0x6497, 0xFFFF, 0x0100,
         {B(JO_PAN_X, 0), W(JO_PAN_TARGET_X, 7), B(JO_PAN_Y, 1), W(JO_PAN_TARGET_Y, 0x0100)}, 0x0100},
        {"pan stops both", 0x6497, 0xFFFF, 0xFFFF,
         {B(JO_PAN_X, 0), W(JO_PAN_TARGET_X, 7), B(JO_PAN_Y, 0), W(JO_PAN_TARGET_Y, 9)}, 0xFFFF},
        {"pan x to 30", 0x6497, 30, 0xFFFF,
         {B(JO_PAN_X, 1), W(JO_PAN_TARGET_X, 30), B(JO_PAN_Y, 0), W(JO_PAN_TARGET_Y, 9)}, 0xFFFF},
        {"pan flag x", 0x6C23, 0x0001, 0xFFFF,
         {B(JO_PAN_X, 1), W(JO_PAN_TARGET_X, 7), B(JO_PAN_Y, 5), W(JO_PAN_TARGET_Y, 0x1234)}, 0xFFFF},
        {"pan flags low bytes", 0x6C23, 0x0300, 0x0102,
         {B(JO_PAN_X, 0), W(JO_PAN_TARGET_X, 7), B(JO_PAN_Y, 2), W(JO_PAN_TARGET_Y, 9)}, 0x0102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(before);
        // One byte more than the trail's 48, which are eight entries of 6 bytes. The 49th must
        // keep its 77h, so a clear that runs too far shows.
        fill(JO_PLAYER_TRAIL, 49, 0x77);
        cpu->cx = c.cx;
        cpu->dx = c.dx;
        ASSERT_TRUE(serve(KT_STORY, c.off));
        EXPECT_EQ(differ(c.after), "");
        EXPECT_EQ(cpu->dx, c.dx_after);
        // jo_set_camera clears the 48 bytes of the trail, whatever it moved.
        for (uint16_t i = 0; i < 49; i++)
            ASSERT_EQ(var8((uint16_t)(JO_PLAYER_TRAIL + i)), c.off == 0x641A && i < 48 ? 0 : 0x77) << i;
    }
}

TEST_F(JoServices, ShiftingTheWorldMovesEveryRecordTheTrailAndTheShots) {
    const uint32_t data = kt_lin(data_seg(), 0);
    // An uneven pattern, so that neighbouring words differ and a shift applied at a wrong offset
    // cannot look right. It runs over the camera too, so the camera is set after it.
    for (uint32_t i = 0; i < 0x8100; i++) cpu->mem[data + i] = (uint8_t)(i * 7 + (i >> 8));
    set16(JO_CAMERA, 100);
    set16(JO_CAMERA + 2, 50);
    struct Case {
        uint16_t cx, dx;
        int16_t sx, sy;
    };
    // The shift is the present camera less the one passed. FFF0h counts as -16, so x moves by 100
    // + 16 = 116. The service does not store the new camera: the third case still reckons from 100
    // although the second passed 90.
    for (const Case& c : {Case{100, 50, 0, 0}, Case{90, 60, 10, -10}, Case{0xFFF0, 40, 116, 10}}) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.dx);
        std::vector<uint8_t> want(cpu->mem + data, cpu->mem + data + 0x8100);
        // Adds to a 16-bit word stored low byte first and lets it wrap at 65536, as the program's
        // own addition does. The pattern fill holds words large enough for that to matter.
        auto add = [&](uint16_t off, int16_t d) {
            uint16_t v = (uint16_t)(want[off] | want[off + 1] << 8);
            v = (uint16_t)(v + d);
            want[off] = (uint8_t)v;
            want[off + 1] = (uint8_t)(v >> 8);
        };
        // The records are moved whether or not they are in use; the pattern has put arbitrary
        // bytes into their state fields, and all 25 are still expected to shift.
        for (int r = 0; r < 25; r++) {
            add((uint16_t)(JO_OBJECT_TABLE + 0x80 * r + 42), c.sx);
            add((uint16_t)(JO_OBJECT_TABLE + 0x80 * r + 46), c.sy);
        }
        for (int t = 0; t < 8; t++) {
            add((uint16_t)(JO_PLAYER_TRAIL + 6 * t), c.sx);
            add((uint16_t)(JO_PLAYER_TRAIL + 6 * t + 2), c.sy);
        }
        for (int s = 0; s < 9; s++) {
            add((uint16_t)(JO_SHOT_TABLE + 0x20 * s + 20), c.sx);
            add((uint16_t)(JO_SHOT_TABLE + 0x20 * s + 24), c.sy);
        }
        cpu->cx = c.cx;
        cpu->dx = c.dx;
        ASSERT_TRUE(serve(KT_STORY, 0x6C94));
        // Comparing the full 8100h bytes also catches writes outside the three tables, which a
        // check of the moved words alone would miss.
        for (uint32_t i = 0; i < 0x8100; i++) ASSERT_EQ(cpu->mem[data + i], want[i]) << std::hex << i;
    }
}

TEST_F(JoServices, RestartPointServices) {
    set({B(JO_PAN_X, 1), B(JO_PAN_Y, 2), W(JO_PAN_TARGET_X, 0x30), W(JO_PAN_TARGET_Y, 0x40), W(JO_CAMERA, 11),
         W(JO_CAMERA + 2, 12), W(JO_PLAYER_VIEW_X, 13), W(JO_PLAYER_VIEW_Y, 14), W(JO_PLAYER_FACING, 0xFFFF),
         B(JO_FRONT_LAYER, 1)});
    fill(0x2A19, 12, 0x55);  // up to the pan bytes at 2A25h
    set8(JO_RESTART_FRONT_LAYER, 0x55);
    // What both services take from the present state: the pan flags and targets, the facing and
    // the front layer. They differ only in where the view position and the camera come from.
    const std::vector<JoVar> kept = {B(0x2A21, 1), B(0x2A22, 2), W(JO_RESTART_PAN, 0x30), W(JO_RESTART_PAN + 2, 0x40),
                                     W(JO_RESTART_FACING, 0xFFFF), B(JO_RESTART_FRONT_LAYER, 1)};
    ASSERT_TRUE(serve(KT_STORY, 0x64B9));
    std::vector<JoVar> all = kept;
    for (JoVar v : {W(JO_RESTART_CAMERA, 11), W(JO_RESTART_CAMERA + 2, 12), W(JO_RESTART_VIEW, 13),
                    W(JO_RESTART_VIEW + 2, 14)})
        all.push_back(v);
    EXPECT_EQ(differ(all), "");
    // jo_set_restart_point: the view position and camera of the caller,
    // the present facing.
    fill(0x2A19, 12, 0x55);  // up to the pan bytes at 2A25h
    // Filled again so that the values saved by the first service cannot satisfy the check of the
    // second.
    set8(JO_RESTART_FRONT_LAYER, 0x55);
    cpu->cx = 0x21;
    cpu->dx = 0x22;
    cpu->bx = 0x23;
    cpu->di = 0x24;
    ASSERT_TRUE(serve(KT_STORY, 0x6501));
    all = kept;
    for (JoVar v : {W(JO_RESTART_VIEW, 0x21), W(JO_RESTART_VIEW + 2, 0x22), W(JO_RESTART_CAMERA, 0x23),
                    W(JO_RESTART_CAMERA + 2, 0x24)})
        all.push_back(v);
    EXPECT_EQ(differ(all), "");
    // The player still faces FFFFh, so the 1 can only have come from DX: this service changes the
    // stored facing without looking at the player's.
    cpu->dx = 1;
    ASSERT_TRUE(serve(KT_STORY, 0x6D2A));
    EXPECT_EQ(var16(JO_RESTART_FACING), 1);
}

TEST_F(JoServices, StageStateSettersAndGetters) {
    struct Case {
        const char* name;
        uint16_t off, bx, cx, dx;
        std::vector<JoVar> before, after;
        int dl;  // -1: not read
    };
    // The setters use only the part of the register they need, as BX = 0301h for the front layer,
    // which stores 1. The getters replace DL and keep DH: 1200h comes back as 1206h when the
    // section is 6. Some setters touch more than one variable; setting the section also puts 1
    // into 2A84h.
    const Case cases[] = {
        {"schedule hold 0", 0x6474, 0, 0, 0, {B(JO_SCHEDULE_HOLD, 1), W(JO_SPECIAL_TIMER, 0x1234), B(JO_TIME_STOP, 1)},
         {B(JO_SCHEDULE_HOLD, 0), W(JO_SPECIAL_TIMER, 0), B(JO_TIME_STOP, 0)}, -1},
        {"keep music", 0x648B, 0, 0, 1, {}, {B(JO_KEEP_MUSIC, 1)}, -1},
        {"front layer", 0x6620, 0x0301, 0, 0, {}, {B(JO_FRONT_LAYER, 1)}, -1},
        {"back layer 3", 0x6C03, 3, 0x1111, 0x2222, {},
         {B(JO_BACK_LAYER, 3), W(0x2A58, 0x1111), W(0x2A68, 0x2222), W(0x2A56, 0)}, -1},
        {"section", 0x6B39, 0, 0, 5, {}, {B(0x29F2, 5), B(0x2A84, 1)}, -1},
        {"section read", 0x5063, 0, 0, 0x1200, {B(0x29F2, 6)}, {}, 6},
        {"section read through 6B2Dh", 0x6B2D, 0, 0, 0x1200, {B(0x29F2, 7)}, {}, 7},
        {"input lock through 6BDBh", 0x6BDB, 0, 0, 1, {}, {B(JO_PLAYER_INPUT_LOCK, 1)}, -1},
        {"conveyors", 0x6B59, 0, 0, 1, {}, {B(JO_CONVEYORS_ON, 1)}, -1},
        {"conveyors read", 0x6B65, 0, 0, 0, {B(JO_CONVEYORS_ON, 1)}, {}, 1},
        {"flag 29F3h", 0x6D1A, 0, 0, 9, {}, {B(0x29F3, 9)}, -1},
        {"flag 29F3h read", 0x53B1, 0, 0, 0, {B(0x29F3, 4)}, {}, 4},
        {"flag 2A84h", 0x531C, 0, 0, 2, {}, {B(0x2A84, 2)}, -1},
        {"flag 2A84h read", 0x5310, 0, 0, 0, {B(0x2A84, 3)}, {}, 3},
        {"speed", 0x5328, 0, 0x8004, 0x7FF8, {}, {W(JO_PLAYER_SPEED_X, 0x8004), W(JO_PLAYER_SPEED_Y, 0x7FF8)}, -1},
        {"jump boost", 0x5354, 0, 0, 0x0102, {}, {W(JO_JUMP_BOOST, 0x0102)}, -1},
        {"time stop ends", 0x5370, 0, 0, 0, {B(JO_TIME_STOP, 1)}, {B(JO_TIME_STOP, 0)}, -1},
        {"pass again", 0x537D, 0, 0, 0, {}, {B(JO_OBJECT_PASS_AGAIN, 1)}, -1},
        {"signal", 0x53BD, 0, 0, 0, {}, {B(JO_OBJECT_SIGNAL, 1)}, -1},
        {"airborne", 0x538A, 0, 0, 0, {B(JO_PLAYER_AIRBORNE, 1)}, {}, 1},
        {"crouch", 0x5304, 0, 0, 0, {B(JO_PLAYER_CROUCH, 1)}, {}, 1},
        {"view offset", 0x6B71, 0, 3, 0xFFFE, {}, {W(JO_VIEW_OFFSET, 3), W(JO_VIEW_OFFSET + 2, 0xFFFE)}, -1},
        {"push cleared", 0x53A6, 0, 0, 0, {B(JO_PUSH_HOLD, 1), B(JO_PUSH_COUNT, 5)},
         {B(JO_PUSH_HOLD, 0), B(JO_PUSH_COUNT, 0)}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(c.before);
        cpu->bx = c.bx;
        cpu->cx = c.cx;
        cpu->dx = c.dx;
        // Every case goes through the story dispatcher, also the routines that the register test
        // calls from the stage overlay. The table word names the routine, so either dispatcher
        // reaches it.
        ASSERT_TRUE(serve(KT_STORY, c.off));
        EXPECT_EQ(differ(c.after), "");
        if (c.dl >= 0) {
            EXPECT_EQ(cpu->dx, (uint16_t)((c.dx & 0xFF00) | c.dl));
        }
    }
    // The getters of the player.
    set({W(JO_PLAYER_X, 1), W(JO_PLAYER_Y, 2), W(JO_PLAYER_SPEED_Y, 3), W(JO_PLAYER_SPEED_X, 4),
         W(JO_PLAYER_FACING, 0xFFFF), B(JO_HEALTH, 9), B(JO_ATTACK_STARTED, 1)});
    ASSERT_TRUE(serve(KT_STAGE, 0x4FAD));
    EXPECT_EQ((std::vector<uint16_t>{cpu->cx, cpu->dx, cpu->bx}), (std::vector<uint16_t>{1, 2, 3}));
    ASSERT_TRUE(serve(KT_STORY, 0x6CF0));
    EXPECT_EQ((std::vector<uint16_t>{cpu->cx, cpu->dx}), (std::vector<uint16_t>{4, 3}));
    ASSERT_TRUE(serve(KT_STAGE, 0x52F8));
    EXPECT_EQ(cpu->dx, 0xFFFF);
    ASSERT_TRUE(serve(KT_STORY, 0x6CC2));
    // Only AL is a result here. AH still holds the high byte of the data segment, which the
    // service loaded through AX, so a caller must not use AX as the health.
    EXPECT_EQ(cpu->ax, (uint16_t)((data_seg() & 0xFF00) | 9));
    ASSERT_TRUE(serve(KT_STAGE, 0x5143));
    EXPECT_EQ(cpu->ax, 1);
}

TEST_F(JoServices, TheBottomTextRowAndNothingElse) {
    // Fills the characters at A0000h and the attributes at A2000h with different values, so that a
    // write to the wrong one of the two is seen.
    for (uint32_t i = 0; i < 0x1000; i++) {
        kt_poke8(*cpu, 0xA0000 + i, 0x11);
        kt_poke8(*cpu, 0xA2000 + i, 0x22);
    }
    ASSERT_TRUE(serve(KT_STORY, 0x632F));
    for (uint32_t i = 0; i < 0x1000; i++) {
        // The row is number 24 counted from 0: 24 * 160 = F00h, and its 80 cells of two bytes end
        // before FA0h. Each character cell becomes the word 0080h, low byte first, and each
        // attribute byte 09h.
        bool row = i >= 0xF00 && i < 0xFA0;
        ASSERT_EQ(kt_peek8(*cpu, 0xA0000 + i), row ? (i & 1 ? 0x00 : 0x80) : 0x11) << std::hex << i;
        ASSERT_EQ(kt_peek8(*cpu, 0xA2000 + i), row ? 0x09 : 0x22) << std::hex << i;
    }
}

}  // namespace

}  // namespace jo_services_test
