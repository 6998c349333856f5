// The fake main program: its two dispatchers as the overlays meet them, and
// its calls into a stage overlay with the registers the main program passes,
// through the registry and straight into a function.
#include <gtest/gtest.h>

#include "runtime/core/insn.h"
#include "tests/support/kt_host.h"

namespace host_test {

namespace {

// A small overlay of the test's own: one entry per call of the main program,
// each noting the registers it was entered with and returning far.
struct Seen {
    // Copy of the registers at entry, plus SI again as the record the routine was called for. Each
    // call overwrites the last one, so after several calls it shows the latest while the count
    // goes on rising.
    int count = 0;
    KtRegs regs{};
    uint16_t record = 0;
};
// Indexed by routine, with the same number each one passes to note: 0 init, 1 tick, 2 spawn, 3
// behaviour, 4 exit, 5 contact, 6 the other behaviour, 7 the call back into the host.
Seen seen[8];

// Copies the registers first and scrambles them afterwards, so the copy holds what the host
// passed. SI, DI and the segment registers stay as they were, because the routines below still use
// DS and ES:DI after this call.
void note(CpuState* cpu, int which) {
    seen[which].count++;
    seen[which].regs = kt_regs(*cpu);
    seen[which].record = cpu->si;
    cpu->ax = cpu->bx = cpu->cx = cpu->dx = cpu->bp = 0x5A5A;  // the host puts its own back
}
void ovl_init(CpuState* cpu) { note(cpu, 0); rt_retf(cpu, 0); }
void ovl_tick(CpuState* cpu) { note(cpu, 1); rt_retf(cpu, 0); }
// The spawn entry hands back the record of slot 3, or none when AL is 0.
void ovl_spawn(CpuState* cpu) {
    // AL has to be read before note, which sets AX to 5A5Ah; read later, it would be 5Ah whatever
    // the caller passed.
    bool none = rt_lo(cpu->ax) == 0;
    note(cpu, 2);
    cpu->di = none ? 0xFFFF : kt_host_record(3);
    rt_retf(cpu, 0);
}
// A behaviour that moves its record by (3, -2) this frame.
void ovl_behave(CpuState* cpu) {
    note(cpu, 3);
    // Words 34 and 36 of a record are its x and y displacement. FFFEh is -2 as a signed word; the
    // object pass test sees the pair applied to words 42 and 46.
    rt_write16(cpu, cpu->ds, (uint16_t)(seen[3].record + 34), 3);
    rt_write16(cpu, cpu->ds, (uint16_t)(seen[3].record + 36), 0xFFFE);
    rt_retf(cpu, 0);
}
void ovl_exit(CpuState* cpu) { note(cpu, 4); rt_retf(cpu, 0); }
void ovl_contact(CpuState* cpu) { note(cpu, 5); rt_retf(cpu, 0); }
void ovl_other_behave(CpuState* cpu) { note(cpu, 6); rt_retf(cpu, 0); }
// Calls host service 17 through ES:DI as the overlays do, then returns.
void ovl_call_host(CpuState* cpu) {
    // ES and DI survive this and still hold the host's far address. AX and DX do not, so the
    // service number and the argument are loaded after it.
    note(cpu, 7);
    cpu->ax = 17;
    cpu->dx = 0x1234;
    rt_far_call_checked(cpu, cpu->es, cpu->di, 0x0175);
    cpu->bx = cpu->dx;  // the answer, for the test
    rt_retf(cpu, 0);
}

// Offsets of the routines within the overlay. The entry list below and the words in the image must
// both use them, since the host takes an offset from the image and the registry leads from it to
// the function.
enum : uint16_t {
    OFF_INIT = 0x0100, OFF_TICK = 0x0110, OFF_SPAWN = 0x0120, OFF_BEHAVE = 0x0130,
    OFF_EXIT = 0x0140, OFF_CONTACT = 0x0150, OFF_OTHER = 0x0160, OFF_CALL_HOST = 0x0170,
    GROUPS = 0x0200,  // first level: groups 0 and 1
};
const ModuleEntry ovl_entries[] = {
    {0, OFF_INIT, ovl_init, 0, 0},       {0, OFF_TICK, ovl_tick, 0, 0},
    {0, OFF_SPAWN, ovl_spawn, 0, 0},     {0, OFF_BEHAVE, ovl_behave, 0, 0},
    {0, OFF_EXIT, ovl_exit, 0, 0},       {0, OFF_CONTACT, ovl_contact, 0, 0},
    {0, OFF_OTHER, ovl_other_behave, 0, 0}, {0, OFF_CALL_HOST, ovl_call_host, 0, 0},
    {0, 0, nullptr, 0, 0},
};
const ModuleDescriptor ovl_module = {"ENEMYT.COM", 0, 0, 0xFFFFFFFFu, ovl_entries};

// Builds the bytes the host reads its entry points from. The init parameter puts another routine
// in the init slot, so that a test can reach it by running the ordinary init call.
KtImage overlay_image(uint16_t init = OFF_INIT) {
    KtImage im = kt_image(0, 0x400);
    // Words are stored low byte first: 00 02 is GROUPS (0200h), then come the init offset, 0120h
    // for spawn and 0110h for tick. Changing one of those enum values means changing these bytes
    // too.
    kt_image_put(im, 0, {0x00, 0x03, 0x00, 0x02, (uint8_t)init, (uint8_t)(init >> 8), 0x20, 0x01, 0x10, 0x01});
    // Group 0 at 0210h: modes 0, 1; group 1 at 0220h: mode 0.
    kt_image_put(im, GROUPS, {0x10, 0x02, 0x20, 0x02});
    // Second level, one word per mode: group 0 mode 0 leads to 0130h (ovl_behave) and mode 1 to
    // 0160h (ovl_other_behave). Group 1 below has the single mode 0, also 0160h.
    kt_image_put(im, 0x0210, {0x30, 0x01, 0x60, 0x01});
    kt_image_put(im, 0x0220, {0x60, 0x01});
    kt_image_put_text(im, 0x0A, "host test overlay image");
    return im;
}

// Joins a fresh host and the small overlay to the base fixture's CPU for each test. The host is
// installed by address, so it is a member and is uninstalled before the base is torn down.
class KtHostTest : public KtProgramTest {
  protected:
    KtHost host;
    void SetUp() override {
        KtProgramTest::SetUp();
        // The array outlives a single test, so counts from an earlier one would otherwise carry
        // over.
        for (Seen& s : seen) s = Seen{};
        kt_host_install(cpu, &host);
        kt_host_put_overlay(cpu, overlay_image(), &ovl_module);
        // Two distinct values, so that CX and DX in the overlay can be told apart and recognised
        // as the camera.
        kt_host_set_camera(cpu, 0x0123, 0x0456);
        // The caller's own segment. The dispatcher tests expect 0500h back as the return segment
        // of their calls.
        cpu->cs = cpu->ds = cpu->es = cpu->ss = 0x0500;
        cpu->sp = 0x0F00;
    }
    void TearDown() override {
        kt_host_uninstall(cpu);
        KtProgramTest::TearDown();
    }
    // The registers of every call from the main program into the overlay.
    void expect_overlay_regs(const KtRegs& r, uint16_t si) {
        EXPECT_EQ(r.w[0], host.load) << "ax";
        EXPECT_EQ(r.w[1], KT_HOST_OBJECT_TABLE) << "bx";
        EXPECT_EQ(r.w[2], 0x0123) << "cx";
        EXPECT_EQ(r.w[3], 0x0456) << "dx";
        EXPECT_EQ(r.w[4], si) << "si";
        EXPECT_EQ(r.w[5], KT_HOST_ENEMY_DISPATCH) << "di";
        EXPECT_EQ(r.w[8], host.overlay) << "cs";
        EXPECT_EQ(r.w[9], host.data) << "ds";
        EXPECT_EQ(r.w[10], host.load) << "es";
    }
};

// A far call into the dispatcher as an overlay makes it, from 0500:0999h.
void call_dispatcher(CpuState* cpu, uint16_t seg, uint16_t off) {
    rt_far_call_checked(cpu, seg, off, 0x0999);
}

TEST_F(KtHostTest, EnemyDispatcherDoublesAxAndKeepsTheRest) {
    uint16_t bp_in_service = 0, ax_in_service = 0;
    // The script runs in the middle of the dispatch, so it can see the BP and AX that the
    // dispatcher sets up. BP is put back before the caller gets control again.
    host.enemy[17] = [&](CpuState* c) {
        bp_in_service = c->bp;
        ax_in_service = c->ax;
        rt_set_lo(&c->dx, 5);
    };
    cpu->ax = 17, cpu->bx = 0x1111, cpu->cx = 0x2222, cpu->dx = 0x3300, cpu->si = 0x4444;
    cpu->di = 0x5555, cpu->bp = 0x6666;
    KtRegs before = kt_regs(*cpu);
    call_dispatcher(cpu, host.load, KT_HOST_ENEMY_DISPATCH);
    // The table is indexed in words: service 17 gives 17 * 2 = 34, which is also the value left in
    // AX.
    EXPECT_EQ(bp_in_service, KT_HOST_ENEMY_TABLE + 34);
    EXPECT_EQ(ax_in_service, 34);
    EXPECT_EQ(cpu->ax, 34);
    EXPECT_EQ(cpu->dx, 0x3305);
    EXPECT_EQ(cpu->bp, 0x6666);
    KtRegs after = kt_regs(*cpu);
    // BP is absent from the list although the service saw it changed. DX is there because the
    // script set DL: 3300h became 3305h.
    EXPECT_EQ(kt_changed(before, after), "ax dx flags ret_ip ret_cs");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_FALSE(host.calls[0].story);
    EXPECT_EQ(host.calls[0].number, 17);
    EXPECT_EQ(host.calls[0].regs.w[6], 0x6666) << "bp as the caller left it";
    EXPECT_EQ(host.calls[0].return_cs, 0x0500);
    EXPECT_EQ(host.calls[0].return_ip, 0x0999);
    // No script: only AX changes, doubled.
    cpu->ax = 3;
    call_dispatcher(cpu, host.load, KT_HOST_ENEMY_DISPATCH);
    EXPECT_EQ(cpu->ax, 6);
    EXPECT_EQ(cpu->dx, 0x3305);
    EXPECT_EQ(kt_host_numbers(), (std::vector<uint16_t>{17, 3}));
}

TEST_F(KtHostTest, StoryDispatcherHasItsOwnTable) {
    uint16_t bp_in_service = 0;
    host.story[72] = [&](CpuState* c) {
        bp_in_service = c->bp;
        // Sets CL alone, so FFFFh must come back as FF01h with CH kept.
        rt_set_lo(&c->cx, 1);
        rt_stc(c);
    };
    cpu->ax = 72, cpu->cx = 0xFFFF, cpu->bp = 0x0102;
    call_dispatcher(cpu, host.load, KT_HOST_STORY_DISPATCH);
    EXPECT_EQ(bp_in_service, KT_HOST_STORY_TABLE + 144);
    EXPECT_EQ(cpu->ax, 144);
    EXPECT_EQ(cpu->cx, 0xFF01);
    EXPECT_TRUE(cpu->flags & RT_CF) << "the service's flags come back";
    EXPECT_EQ(cpu->bp, 0x0102);
    // The second argument selects story calls; without it enemy calls are counted. A service 72
    // logged under the wrong dispatcher would fail one of these two lines.
    EXPECT_EQ(kt_host_calls_of(72, true).size(), 1u);
    EXPECT_TRUE(kt_host_calls_of(72).empty());
}

TEST_F(KtHostTest, InitAndTickBothWays) {
    // One byte inside the lists and the very last one, since KT_HOST_LISTS_END is exclusive. Init
    // must clear both.
    kt_host_set_byte(cpu, KT_HOST_LIST_0 + 5, 0xFF);
    kt_host_set_byte(cpu, KT_HOST_LISTS_END - 1, 0x77);
    // The overlay leaves 5A5Ah in BP, so this value shows whether the host restores its own.
    cpu->bp = 0x4242;
    KtRegs before = kt_regs(*cpu);
    kt_host_enemy_init(cpu);  // through the registry: the twin is found by its signature
    EXPECT_EQ(seen[0].count, 1);
    expect_overlay_regs(seen[0].regs, KT_HOST_OBJECT_TABLE);
    EXPECT_EQ(kt_host_byte(cpu, KT_HOST_LIST_0 + 5), 0);
    EXPECT_EQ(kt_host_byte(cpu, KT_HOST_LISTS_END - 1), 0);
    EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "") << "the host puts its registers back";
    EXPECT_EQ(host.after.w[0], 0x5A5A) << "what the overlay left";
    kt_host_enemy_init(cpu, ovl_init);  // straight into the function
    EXPECT_EQ(seen[0].count, 2);
    expect_overlay_regs(seen[0].regs, KT_HOST_OBJECT_TABLE);

    kt_host_enemy_tick(cpu);
    kt_host_enemy_tick(cpu, ovl_tick);
    EXPECT_EQ(seen[1].count, 2);
    expect_overlay_regs(seen[1].regs, KT_HOST_OBJECT_TABLE);
    kt_host_set_byte(cpu, KT_HOST_GAME_OVER, 1);
    kt_host_enemy_tick(cpu);
    EXPECT_EQ(seen[1].count, 2) << "no tick after the game is over";
}

TEST_F(KtHostTest, SpawnWritesTheCallersDirectionAndKind) {
    // AL is 07h, so ovl_spawn returns a record. The fourth-register word 4002h is not handed over
    // in BX; its high byte 40h ends up in byte 10 of the new record and its low byte 02h in byte
    // 15.
    uint16_t di = kt_host_enemy_spawn(cpu, 0xFF07, 0x4002, 0x0100, 0x0200);
    EXPECT_EQ(di, kt_host_record(3));
    EXPECT_EQ(seen[2].regs.w[0], 0xFF07) << "ax";
    EXPECT_EQ(seen[2].regs.w[1], KT_HOST_OBJECT_TABLE) << "bx";
    EXPECT_EQ(seen[2].regs.w[2], 0x0100) << "cx";
    EXPECT_EQ(seen[2].regs.w[3], 0x0200) << "dx";
    EXPECT_EQ(seen[2].regs.w[4], host.load) << "si";
    EXPECT_EQ(seen[2].regs.w[10], host.load) << "es";
    EXPECT_EQ(kt_host_rec8(cpu, 3, 10), 0x40);
    EXPECT_EQ(kt_host_rec8(cpu, 3, 15), 0x02);
    // Wipes the 40h left by the first spawn, so that a write made despite DI = FFFFh would show.
    kt_host_set_rec8(cpu, 3, 10, 0);
    EXPECT_EQ(kt_host_enemy_spawn(cpu, 0x0000, 0x4002, 0, 0, ovl_spawn), 0xFFFF);
    EXPECT_EQ(kt_host_rec8(cpu, 3, 10), 0) << "nothing written without a record";
}

TEST_F(KtHostTest, ObjectPassPicksRecordsAndAppliesTheDisplacement) {
    // One record state and whether its behaviour should run. The fields go to bytes 2, 14, 22, 25
    // and 0 of the record, then to two host bytes and the frame word.
    struct Case {
        const char* name;
        uint8_t in_use, type, parent, always, in_view, game_over, hold;
        uint16_t frame;
        bool runs;
    };
    // A parent byte of FFh means no parent; such a record needs the always byte, the view byte or
    // game over to run. The hold stops type 28 but not 27, and lets it through when frame AND 3 is
    // 0: frame 1 is held, frame 4 runs.
    const Case cases[] = {
        {"free", 0, 1, 0, 0, 1, 0, 0, 0, false},
        {"in use, parent", 1, 1, 0, 0, 0, 0, 0, 0, true},
        {"no parent, out of view", 1, 1, 0xFF, 0, 0, 0, 0, 0, false},
        {"no parent, always run", 1, 1, 0xFF, 1, 0, 0, 0, 0, true},
        {"no parent, in view", 1, 1, 0xFF, 0, 1, 0, 0, 0, true},
        {"no parent, game over", 1, 1, 0xFF, 0, 0, 1, 0, 0, true},
        {"type 28 held", 1, 28, 0, 0, 1, 0, 1, 1, false},
        {"type 28, frame AND 3 = 0", 1, 28, 0, 0, 1, 0, 1, 4, true},
        {"type 27 not held", 1, 27, 0, 0, 1, 0, 1, 1, true},
        {"in use 2", 2, 1, 0, 0, 1, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves group and mode at 0, so the record leads to ovl_behave, and removes the position
        // and displacement of the previous case.
        kt_host_clear_records(cpu);
        seen[3] = Seen{};
        kt_host_set_rec8(cpu, 4, 2, c.in_use);
        kt_host_set_rec8(cpu, 4, 14, c.type);
        kt_host_set_rec8(cpu, 4, 22, c.parent);
        kt_host_set_rec8(cpu, 4, 25, c.always);
        kt_host_set_rec8(cpu, 4, 0, c.in_view);
        kt_host_set_rec16(cpu, 4, 42, 100);
        kt_host_set_rec16(cpu, 4, 46, 50);
        kt_host_set_rec16(cpu, 4, 32, 9);
        kt_host_set_byte(cpu, KT_HOST_GAME_OVER, c.game_over);
        kt_host_set_byte(cpu, KT_HOST_HOLD_HIGH_TYPES, c.hold);
        kt_host_set_word(cpu, KT_HOST_FRAME_WORD, c.frame);
        kt_host_object_routines(cpu);
        EXPECT_EQ(seen[3].count, c.runs ? 1 : 0);
        if (!c.runs) continue;
        expect_overlay_regs(seen[3].regs, kt_host_record(4));
        EXPECT_EQ(kt_host_rec16(cpu, 4, 32), 10) << "frame counter raised before the call";
        // 100 + 3 = 103 and 50 - 2 = 48. The displacement words must then read 0, or the same move
        // would be added again on the next pass.
        EXPECT_EQ(kt_host_rec16(cpu, 4, 42), 103);
        EXPECT_EQ(kt_host_rec16(cpu, 4, 46), 48);
        EXPECT_EQ(kt_host_rec16(cpu, 4, 34), 0);
        EXPECT_EQ(kt_host_rec16(cpu, 4, 36), 0);
    }
    // The two levels: group 0 mode 1 and group 1 mode 0 lead to the other routine.
    kt_host_clear_records(cpu);
    kt_host_set_byte(cpu, KT_HOST_GAME_OVER, 0);
    for (int slot : {0, 24}) {
        kt_host_set_rec8(cpu, slot, 2, 1);
        kt_host_set_rec8(cpu, slot, 0, 1);
    }
    // Byte 16 is the group and byte 17 the mode. Slot 0 is group 0 mode 1, slot 24 is group 1 mode
    // 0, and both end at 0160h.
    kt_host_set_rec8(cpu, 0, 17, 1);
    kt_host_set_rec8(cpu, 24, 16, 1);
    seen[6] = Seen{};
    kt_host_object_routines(cpu);
    EXPECT_EQ(seen[6].count, 2);
    // The last record noted is slot 24, so the pass visits slot 0 before it.
    EXPECT_EQ(seen[6].record, kt_host_record(24));
}

TEST_F(KtHostTest, ExitHandlerMarksTheSerialRecord) {
    // The same serial 3 with and without the top bit. Only 8003h may mark byte 3 of the list with
    // FFh, while the handler runs and bytes 23 and 3 are cleared for both.
    for (uint16_t id : {0x8003, 0x0003}) {
        kt_host_clear_records(cpu);
        // Removes the mark made for 8003h; otherwise the second round would find it and fail.
        for (uint16_t o = KT_HOST_LIST_0; o < KT_HOST_LISTS_END; o++) kt_host_set_byte(cpu, o, 0);
        kt_host_set_rec16(cpu, 2, 62, id);
        kt_host_set_rec8(cpu, 2, 23, 9);
        kt_host_set_rec8(cpu, 2, 3, 9);
        // Words 54 and 56 hold the exit handler's far address, segment first. Words 58 and 60 do
        // the same for the contact handler in the next test.
        kt_host_set_rec16(cpu, 2, 54, host.overlay);
        kt_host_set_rec16(cpu, 2, 56, OFF_EXIT);
        seen[4] = Seen{};
        kt_host_exit_handler(cpu, 2);
        EXPECT_EQ(seen[4].count, 1);
        expect_overlay_regs(seen[4].regs, kt_host_record(2));
        EXPECT_EQ(kt_host_byte(cpu, KT_HOST_LIST_0 + 3), id >= 0x8000 ? 0xFF : 0);
        EXPECT_EQ(kt_host_rec8(cpu, 2, 23), 0);
        EXPECT_EQ(kt_host_rec8(cpu, 2, 3), 0);
    }
}

TEST_F(KtHostTest, ContactBoxAroundThePlayer) {
    // Record at (100, 100), half box (10, 8), displacement (2, 0); the player's
    // x may lie from 90 to 114, y from 94 to 138 (to 124 with the low byte 1).
    struct Case {
        uint16_t px, py;
        uint8_t low;
        bool meets;
    };
    // Pairs on either side of an edge, such as 89 and 90 or 114 and 115, show that the limits
    // themselves still count as contact. The x range is centred on 102, the position plus the
    // displacement of 2.
    const Case cases[] = {
        {100, 110, 0, true},  {90, 110, 0, true},  {89, 110, 0, false}, {114, 110, 0, true},
        {115, 110, 0, false}, {100, 94, 0, true},  {100, 93, 0, false}, {100, 138, 0, true},
        {100, 139, 0, false}, {100, 124, 1, true}, {100, 125, 1, false},
    };
    kt_host_set_rec16(cpu, 1, 42, 100);
    kt_host_set_rec16(cpu, 1, 46, 100);
    kt_host_set_rec16(cpu, 1, 34, 2);
    kt_host_set_rec16(cpu, 1, 38, 10);
    kt_host_set_rec16(cpu, 1, 40, 8);
    kt_host_set_rec16(cpu, 1, 58, host.overlay);
    kt_host_set_rec16(cpu, 1, 60, OFF_CONTACT);
    kt_host_set_rec8(cpu, 1, 0, 1);
    kt_host_set_rec8(cpu, 1, 9, 1);
    for (const Case& c : cases) {
        kt_host_set_player(cpu, c.px, c.py);
        kt_host_set_byte(cpu, KT_HOST_PLAYER_LOW, c.low);
        EXPECT_EQ(kt_host_contact(cpu, 1), c.meets) << c.px << "," << c.py << " low " << (int)c.low;
    }
    // The low byte is still 1 from the last case, which limits y to 124; 110 lies within that.
    kt_host_set_player(cpu, 100, 110);
    EXPECT_TRUE(kt_host_tick_handler(cpu, 1));
    EXPECT_EQ(seen[5].count, 1);
    kt_host_set_rec8(cpu, 1, 9, 0);
    // The position still meets the box, so the cleared byte 9 alone must stop the call, even with
    // the function passed directly.
    EXPECT_FALSE(kt_host_tick_handler(cpu, 1, ovl_contact)) << "contact flag 0";
    EXPECT_EQ(seen[5].count, 1);
}

TEST_F(KtHostTest, AnOverlayCallsBackThroughEsDi) {
    host.enemy[17] = kt_host_answer_dl(9);
    // Puts ovl_call_host in the init slot, so the init call below runs it and the service call is
    // made from inside the overlay.
    kt_host_put_overlay(cpu, overlay_image(OFF_CALL_HOST), &ovl_module);
    kt_host_enemy_init(cpu);
    EXPECT_EQ(seen[7].count, 1);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].number, 17);
    EXPECT_EQ(host.calls[0].return_cs, host.overlay);
    EXPECT_EQ(host.calls[0].return_ip, 0x0175);
    EXPECT_EQ(host.calls[0].regs.w[9], host.data) << "ds";
    // Read from host.after because the host restores its own registers on return. ovl_call_host
    // copied DX to BX, and 1234h with DL set to 9 is 1209h.
    EXPECT_EQ(host.after.w[1], 0x1209) << "DL from the script, DH kept";
}

TEST_F(KtHostTest, SpawnBookAnswersWhatWasReported) {
    KtHostSpawnBook book;
    kt_host_keep_spawns(&book);
    struct Step {
        uint16_t service, dx;
        uint8_t dl;
    };
    // Each question is asked before and after its report: 27 answers 0 for serial 4 until 26
    // reports it, and 31 answers 0 until 30 does. The last step asks 27 about 5, which was not
    // reported.
    const Step steps[] = {{27, 4, 0}, {26, 4, 0}, {27, 4, 1}, {31, 4, 0}, {30, 4, 0}, {31, 4, 1}, {27, 5, 0}};
    for (const Step& s : steps) {
        cpu->ax = s.service;
        // Reloaded at each step, since an answer overwrites DL and with it the serial.
        cpu->dx = s.dx;
        call_dispatcher(cpu, host.load, KT_HOST_ENEMY_DISPATCH);
        if (s.service == 27 || s.service == 31) {
            EXPECT_EQ(rt_lo(cpu->dx), s.dl) << s.service;
        }
    }
    // Serial 5 must be missing here: asking about a serial does not enter it in the book.
    EXPECT_EQ(book.serial, (std::vector<uint16_t>{4}));
    EXPECT_EQ(book.marked, (std::vector<uint16_t>{4}));
}

}  // namespace

}  // namespace host_test
