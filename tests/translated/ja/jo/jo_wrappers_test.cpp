// The driver, loader, object and frame wrappers of the overlays, reached
// through the dispatchers from the fake overlays: what the driver, the
// loaders and the stage overlay receive, what comes back, and the story
// frame's own wait.
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_disk.h"
#include "tests/translated/ja/jo/jo_services_fixture.h"

namespace jo_wrappers_test {

namespace {

struct JoWrappers : JoServicesTest {
    std::vector<KtJoCall> grp_calls() { return kt_jo_calls_of(kt_jo_grp_names[0]); }
};

TEST_F(JoWrappers, DriverWrappersGiveThePaletteOrTheOverlaysRegisters) {
    struct Case {
        uint16_t off;
        int service;
        bool palette;
    };
    const Case cases[] = {
        {0x6A5E, 13, true}, {0x6A73, 14, true},  {0x6A88, 20, true},  {0x6A9D, 21, true},
        {0x6B0B, 10, true}, {0x6AF1, 11, false}, {0x6AFE, 10, false}, {0x6B20, 17, false},
        {0x6B81, 19, false}, {0x6D00, 30, false}, {0x6D0D, 24, false},
    };
    const uint16_t own = (uint16_t)(S + 0x100);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.off);
        kt_jo_calls.clear();
        KtRegs before = kt_jo_mark_registers(cpu, (uint16_t)(own + 1));
        cpu->ds = own;
        cpu->ax = KT_SERVICE;
        cpu->cs = overlay_seg(KT_VISUAL);
        before = kt_regs(*cpu);
        ASSERT_TRUE(serve(KT_VISUAL, c.off));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        auto g = grp_calls();
        ASSERT_EQ(g.size(), 1u);
        EXPECT_EQ(g[0].regs.ax, kt_jo_grp(0, c.service));
        EXPECT_EQ(g[0].regs.ds, c.palette ? data_seg() : own);
        EXPECT_EQ(g[0].regs.si, c.palette ? JO_STAGE_PALETTE : 0x5555);
        EXPECT_EQ((std::vector<uint16_t>{g[0].regs.bx, g[0].regs.cx, g[0].regs.dx, g[0].regs.di, g[0].regs.es}),
                  (std::vector<uint16_t>{0x2222, 0x3333, 0x4444, 0x6666, (uint16_t)(own + 1)}));
    }
    // Service 5 gets the slot tables in DS:SI and DI, the sprite in BX.
    kt_jo_calls.clear();
    kt_jo_mark_registers(cpu, own);
    cpu->ds = own;
    ASSERT_TRUE(serve(KT_STORY, 0x6B8E));
    auto g = grp_calls();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].regs.ax, kt_jo_grp(0, 5));
    EXPECT_EQ((std::vector<uint16_t>{g[0].regs.ds, g[0].regs.si, g[0].regs.di, g[0].regs.bx, g[0].regs.cx,
                                     g[0].regs.dx}),
              (std::vector<uint16_t>{data_seg(), JO_SLOT_TABLES, JO_SLOT_SHEETS, 0x2222, 0x3333, 0x4444}));
}

TEST_F(JoWrappers, ASlotSpriteFromTheSlotTablesAndTheSheetEntry) {
    // Slot 2: its sheet entries at DS:3480h, its data at 4000h:0010h.
    set16(JO_SLOT_TABLES + 4, 0x3480);
    set16(JO_SLOT_SHEETS + 8, 0x0010);
    set16(JO_SLOT_SHEETS + 10, 0x4000);
    fill(0x3480, 8 + 12 * 5, 0xEE);
    struct Case {
        uint8_t sprite;
        uint16_t paragraphs, bytes;
    };
    for (const Case& c : {Case{3, 0x0123, 0x0456}, Case{0, 0x0200, 0x0002}}) {
        SCOPED_TRACE((int)c.sprite);
        uint16_t e = (uint16_t)(0x3480 + 8 + 12 * c.sprite);
        set16(e, c.paragraphs);
        set16((uint16_t)(e + 2), c.bytes);
        kt_jo_calls.clear();
        kt_jo_mark_registers(cpu, 0x1234);
        cpu->bx = (uint16_t)(2 << 8 | c.sprite);
        cpu->ds = S;
        ASSERT_TRUE(serve(KT_STORY, 0x6C49));
        EXPECT_EQ((std::vector<uint16_t>{cpu->bx, cpu->si, cpu->di, cpu->ds, cpu->es}),
                  (std::vector<uint16_t>{(uint16_t)(2 << 8 | c.sprite), 0x5555, 0x6666, S, 0x1234}));
        auto g = grp_calls();
        ASSERT_EQ(g.size(), 1u);
        uint16_t off = (uint16_t)(0x0010 + c.bytes + 0x40);
        EXPECT_EQ(g[0].regs.ax, kt_jo_grp(0, 17));
        EXPECT_EQ((std::vector<uint16_t>{g[0].regs.es, g[0].regs.di, g[0].regs.ds, g[0].regs.si}),
                  (std::vector<uint16_t>{0x4000, off, (uint16_t)(0x4000 + c.paragraphs), off}));
        EXPECT_EQ((std::vector<uint16_t>{g[0].regs.bx, g[0].regs.cx, g[0].regs.dx}),
                  (std::vector<uint16_t>{(uint16_t)(2 << 8 | c.sprite), 0x3333, 0x4444}));
    }
}

TEST_F(JoWrappers, TheDriverAreaCalledWithAxFromCx) {
    kt_poke_bytes(*cpu, kt_lin((uint16_t)(L + JO_SEG_DRIVER_AREA), 0), kt_jo_decoder_file());
    kt_jo_answer(0, [](CpuState* c) {
        c->dx = 0x0DDD;
        kt_jo_retf(c);
    });
    kt_jo_mark_registers(cpu, 0x1234);
    cpu->ds = S;
    ASSERT_TRUE(serve(KT_VISUAL, 0x6CCD));
    auto d = calls_at(0);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ((std::vector<uint16_t>{d[0].regs.ax, d[0].regs.bx, d[0].regs.cx, d[0].regs.si, d[0].regs.di,
                                     d[0].regs.ds, d[0].regs.es}),
              (std::vector<uint16_t>{0x3333, 0x2222, 0x3333, 0x5555, 0x6666, S, 0x1234}));
    EXPECT_EQ(cpu->dx, 0x0DDD);  // the decoder's registers come back
    EXPECT_EQ(cs16(JO_FAR_TARGET), 0);
    EXPECT_EQ(cs16(JO_FAR_TARGET + 2), (uint16_t)(L + JO_SEG_DRIVER_AREA));
}

TEST_F(JoWrappers, StageFilesFromTheTenWords) {
    const uint16_t own = (uint16_t)(S + 0x100);
    const uint16_t list = 0x0400, sheet = 0x0420;
    // The sheet of slot 3 named at DS:0420h; its table name at DS:FFFFh (the
    // disk byte, the name wrapping to DS:0000h), where BX = FFFFh points.
    put_game_file("KTSHEET3", kt_pattern(0x90, 41));
    put_game_file("KTTABLE3", kt_pattern(0x20, 42));
    kt_poke8(*cpu, kt_lin(own, sheet), 0);
    kt_poke_str(*cpu, kt_lin(own, (uint16_t)(sheet + 1)), "KTSHEET3", true);
    kt_poke8(*cpu, kt_lin(own, 0xFFFF), 0);
    kt_poke_str(*cpu, kt_lin(own, 0), "KTTABLE3", true);
    const uint16_t load_seg = (uint16_t)(L + JO_OWN_PARAGRAPHS);
    set16(JO_SLOT_LOAD_AT + 12, 0);
    set16(JO_SLOT_LOAD_AT + 14, load_seg);
    set16(JO_SLOT_TABLES + 6, 0x3600);
    for (int i = 0; i < 10; i++) kt_poke16(*cpu, kt_lin(own, (uint16_t)(list + 2 * i)), 0xFFFF);
    // All ten FFFFh: nothing loaded, no byte of the program's code, data,
    // picture slots or map changes.
    auto program = [&] {
        std::vector<uint8_t> v(cpu->mem + kt_lin(L, 0), cpu->mem + kt_lin((uint16_t)(L + JO_SEG_STACK), 0));
        v.insert(v.end(), cpu->mem + kt_lin(map_seg(), 0), cpu->mem + kt_lin(map_seg(), 0xF008));
        return v;
    };
    name_service(KT_STORY, 0x67E4);
    std::vector<uint8_t> before = program();
    kt_jo_mark_registers(cpu, own);
    cpu->ds = own;
    cpu->si = list;
    ASSERT_TRUE(serve(KT_STORY, 0x67E4));
    std::vector<uint8_t> after = program();
    for (size_t i = 0; i < before.size(); i++) ASSERT_EQ(after[i], before[i]) << std::hex << i;
    EXPECT_TRUE(grp_calls().empty());
    // Word 4 set, word 5 FFFFh: slot 3 loads with BX = FFFFh.
    kt_poke16(*cpu, kt_lin(own, (uint16_t)(list + 8)), sheet);
    cpu->ds = own;
    cpu->si = list;
    ASSERT_TRUE(serve(KT_STORY, 0x67E4));
    KtBytes want_sheet = kt_pattern(0x90, 41), want_table = kt_pattern(0x20, 42);
    EXPECT_EQ(KtBytes(cpu->mem + kt_lin(load_seg, 0), cpu->mem + kt_lin(load_seg, 0x90)), want_sheet);
    EXPECT_EQ(KtBytes(cpu->mem + kt_lin(data_seg(), 0x3600), cpu->mem + kt_lin(data_seg(), 0x3620)), want_table);
    EXPECT_EQ(var16(JO_SLOT_SHEETS + 14), load_seg);
}

TEST_F(JoWrappers, SpawningAnObjectForAStoryOverlay) {
    const uint16_t rec = jo_object_at(3);
    for (bool made : {true, false}) {
        SCOPED_TRACE(made);
        kt_jo_calls.clear();
        kt_jo_answer(kt_jo_enemy(1), [&](CpuState* c) {
            c->di = made ? rec : 0xFFFF;
            c->bx = 0xB0B0;
            kt_jo_retf(c);
        });
        set8((uint16_t)(rec + JO_OBJ_DIRECTION), 0);
        set8((uint16_t)(rec + JO_OBJ_CARRIED_KIND), 0);
        kt_jo_mark_registers(cpu, 0x1234);
        cpu->bx = 0x4017;  // direction 40h, type 17h
        cpu->cx = 30;
        cpu->di = 120;
        cpu->dx = 0x00FF;
        cpu->ds = S;
        cpu->ax = KT_SERVICE;
        cpu->cs = S;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(serve(KT_STORY, 0x6889));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "di es");
        EXPECT_EQ(cpu->di, made ? rec : 0xFFFF);
        EXPECT_EQ(cpu->es, data_seg());
        auto s = calls_at(kt_jo_enemy(1));
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ((std::vector<uint16_t>{s[0].regs.ax, s[0].regs.cx, s[0].regs.dx}),
                  (std::vector<uint16_t>{0xFF17, 30, 120}));
        EXPECT_EQ(var8((uint16_t)(rec + JO_OBJ_DIRECTION)), made ? 0x40 : 0);
        EXPECT_EQ(var8((uint16_t)(rec + JO_OBJ_CARRIED_KIND)), made ? 0xFF : 0);
    }
}

TEST_F(JoWrappers, ClearingTheObjectsAndRestartingTheStageOverlay) {
    fill(JO_SHOT_TABLE, 0x8100 - JO_SHOT_TABLE, 0x5A);
    ASSERT_TRUE(serve(KT_STORY, 0x6873));
    for (uint32_t o = JO_SHOT_TABLE; o < 0x8100; o++)
        ASSERT_EQ(var8((uint16_t)o), o >= JO_OBJECT_TABLE && o < JO_SERIAL_STATE ? 0 : 0x5A) << std::hex << o;
    kt_jo_calls.clear();
    ASSERT_TRUE(serve(KT_STORY, 0x6B4A));
    EXPECT_EQ(calls_at(kt_jo_enemy(0)).size(), 1u);
}

TEST_F(JoWrappers, FrameStepsRunTheirRoutinesInOrder) {
    // The map save is seen in the map area (the working map's bytes in its
    // saved copy; the restart point copies that back, so the working map
    // keeps its bytes only when the save came first), the restart point by
    // its driver service 8, the stage overlay's tick entry notes itself,
    // and the screen update is its driver calls from the main layer's set-up
    // (service 9) to the page shown (service 2) after the story event of
    // the frame's end.
    enum : uint16_t { SAVE = 1, UPDATE = 2 };
    struct Case {
        uint16_t off;
        std::vector<uint16_t> calls;
    };
    const Case cases[] = {
        {0x6AB2, {SAVE, kt_jo_grp(0, 8), kt_jo_enemy(2), UPDATE}},
        {0x6ACA, {UPDATE}},
        {0x6ADC, {SAVE, kt_jo_enemy(2), UPDATE}},
    };
    const uint16_t M = (uint16_t)(L + JO_SEG_MAP);
    const uint16_t map_bytes[] = {0x0000, 0x0001, 0x3C00, 0x7802, 0x7803};
    ASSERT_TRUE(call(jo_install_vsync));  // the screen update waits for a vertical sync
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.off);
        kt_jo_calls.clear();
        set({W(JO_PLAYER_VIEW_X, 10), W(JO_PLAYER_VIEW_Y, 20), W(JO_CAMERA, 1), W(JO_CAMERA + 2, 2),
             W(JO_PLAYER_X, 0), W(JO_PLAYER_Y, 0)});
        for (uint16_t o : map_bytes) {
            kt_poke8(*cpu, kt_lin(M, o), (uint8_t)(0x40 + o % 7));
            kt_poke8(*cpu, kt_lin(M, (uint16_t)(0x7804 + o)), 0xC3);
        }
        cpu->ds = S;
        ASSERT_TRUE(serve(KT_STORY, c.off));
        bool saved = true, kept = true;
        for (uint16_t o : map_bytes) {
            saved = saved && kt_peek8(*cpu, kt_lin(M, (uint16_t)(0x7804 + o))) == 0x40 + o % 7;
            kept = kept && kt_peek8(*cpu, kt_lin(M, o)) == 0x40 + o % 7;
        }
        EXPECT_TRUE(kept);
        std::vector<uint16_t> seen;
        if (saved) seen.push_back(SAVE);
        size_t k = 0;
        for (; k < kt_jo_calls.size() && kt_jo_calls[k].off != kt_jo_grp(0, 9); k++) {
            const KtJoCall& call = kt_jo_calls[k];
            if (call.off == 0x63FC) continue;  // the dispatcher
            seen.push_back(call.off);
        }
        // The screen update to the end of the step.
        size_t n = kt_jo_calls.size();
        if (k < n && n - k >= 3 && kt_jo_calls[n - 1].off == kt_jo_grp(0, 2) &&
            kt_jo_calls[n - 2].off == KT_JO_STORY_EVENT)
            seen.push_back(UPDATE);
        EXPECT_EQ(seen, c.calls);
        // The routines run with DS = the data segment, which the driver gets
        // (the map services excepted: they get the map segment).
        for (const KtJoCall& call : kt_jo_calls_of(kt_jo_grp_names[0]))
            if (call.off == kt_jo_grp(0, 8) || call.off == kt_jo_grp(0, 2) || call.off == kt_jo_grp(0, 9)) {
                EXPECT_EQ(call.regs.ds, data_seg()) << std::hex << call.off;
            }
        // jo_6aca syncs the player's world position first.
        if (c.off == 0x6ACA) {
            EXPECT_EQ(differ({W(JO_PLAYER_X, 15), W(JO_PLAYER_Y, 69)}), "");
        }
    }
}

TEST_F(JoWrappers, TheStoryFrameWaitsFourVsyncsFromItsOwnResetWithTheStoryTickInside) {
    ASSERT_TRUE(call(jo_install_vsync));
    // While the story tick has no translation, a stand-in far-calls the
    // story overlay's main entry as the tick does.
    kt_jo_answer(0x3C2B, [](CpuState* c) {
        uint16_t story = (uint16_t)(c->load_seg + JO_SEG_STORY_AREA);
        rt_far_call_checked(c, story, rt_read16(c, story, 0), 0x3C50);
        kt_jo_return(c);
    });
    for (uint16_t vsyncs : {1, 9}) {
        SCOPED_TRACE(vsyncs);
        set16(JO_FRAME_VSYNCS, vsyncs);
        kt_jo_calls.clear();
        // The story overlay's main entry asks for the frame on its first
        // entry; the frame's story tick enters it again inside the service.
        int depth = 0, nested = 0;
        uint32_t frames_at_reset = 0;
        kt_jo_answer(KT_JO_STORY_MAIN, [&](CpuState* c) {
            if (depth) {
                nested++;
                kt_jo_retf(c);
                return;
            }
            depth++;
            c->ds = S;
            frames_at_reset = (uint32_t)pc98_frame_counter();
            serve(KT_STORY, 0x6BE7);
            depth--;
            EXPECT_EQ(c->ds, S);
            kt_jo_retf(c);
        });
        cpu->cs = S;
        rt_far_call_checked(cpu, S, KT_JO_STORY_MAIN, 0x0ABC);
        EXPECT_EQ(nested, 1);
        EXPECT_EQ(cpu->ax, 4);
        EXPECT_EQ(jo_read16(cpu, L, JO_VSYNC_COUNTER), 4);
        uint32_t frames = (uint32_t)pc98_frame_counter() - frames_at_reset;
        EXPECT_GE(frames, 4u);
        EXPECT_LE(frames, 5u);
    }
}

}  // namespace

}  // namespace jo_wrappers_test
