// The stage flow with the fake driver and story overlay: the screen
// update's order and its two story events, the new-game state, the restart
// point and the player's placement, the story tick's boxes and registers,
// the service dispatcher, and the state check with the loss of the player.
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/jo/jo_flow_fixture.h"

namespace jo_flow_test {

namespace {

struct JoFlow : JoFlowTest, KtJoBuild {
    JoFlow() { program = GetParam(); }
    // What reached the story overlay and the routines the recorder answers,
    // and the driver's services, as one list of names in order.
    std::vector<std::string> trace(const std::vector<int>& services) {
        std::vector<std::string> v;
        char buf[32];
        for (const KtJoCall& c : kt_jo_calls) {
            if (strcmp(c.module, "GRPGDC.COM") == 0) {
                int n = service_of(c);
                bool want = false;
                for (int s : services) want |= s == n;
                if (!want) continue;
                // A sprite put other than the doors' (BX = 0213h) is the
                // player's.
                if (n == 4 && c.regs.bx != 0x0213)
                    snprintf(buf, sizeof buf, "grp 4 player");
                else
                    snprintf(buf, sizeof buf, "grp %d", n);
            } else if (c.off == KT_JO_STORY_EVENT) {
                snprintf(buf, sizeof buf, "event %d", c.regs.ax & 0xFF);
            } else if (c.off == KT_JO_STORY_MAIN) {
                snprintf(buf, sizeof buf, "main");
            } else {
                snprintf(buf, sizeof buf, "%04X", c.off);
            }
            if (v.empty() || v.back() != buf || strncmp(buf, "grp", 3) != 0) v.push_back(buf);
        }
        return v;
    }
    // The trigger list of section `section` at S:0100h: boxes of x, y,
    // width, height and the handler n.
    struct Box {
        uint16_t x, y, w, h;
        int handler;
    };
    void boxes(uint8_t section, const std::vector<Box>& list) {
        uint16_t at = 0x0100;
        set_story16((uint16_t)(8 + 2 * section), at);
        for (const Box& b : list) {
            const uint16_t w[5] = {b.x, b.y, b.w, b.h, kt_jo_story_handler(b.handler)};
            for (int i = 0; i < 5; i++) set_story16((uint16_t)(at + 2 * i), w[i]);
            at = (uint16_t)(at + 10);
        }
        set_story16(at, 0xFFFF);
        set8(0x29F2, section);
    }
    // The player's world point in the cell (col, row).
    void player_cell(uint16_t col, uint16_t row) {
        set16(JO_PLAYER_X, (uint16_t)(col * 4 + 1));
        set16(JO_PLAYER_Y, (uint16_t)(row * 16 + 9));
    }
    // The handlers the story tick called, by number, in order.
    std::vector<int> handlers() {
        std::vector<int> v;
        for (const KtJoCall& c : kt_jo_calls)
            for (int n = 0; n < KT_JO_STORY_HANDLERS; n++)
                if (c.off == kt_jo_story_handler(n)) v.push_back(n);
        return v;
    }
    // The INT calls of one vector with AH, as "60:02/14" (AH/AL).
    std::vector<std::string> ints(uint8_t vector) {
        std::vector<std::string> v;
        char buf[16];
        for (const KtIntCall& c : kt_int_calls_of(vector)) {
            snprintf(buf, sizeof buf, "%02X/%02X", c.ax >> 8, c.ax & 0xFF);
            v.push_back(buf);
        }
        return v;
    }
};

// ---------------------------------------------------------------------------
// Screen update.

TEST_P(JoFlow, ScreenUpdateOrderAndItsStoryEvents) {
    struct Case {
        const char* name;
        TranslatedFn fn;
        bool text;
    };
    ASSERT_TRUE(call(jo_install_vsync));
    for (Case c : {Case{"update", jo_screen_update, false}, Case{"alt", jo_screen_update_alt, false},
                   Case{"text", jo_screen_update_text, true}}) {
        SCOPED_TRACE(c.name);
        set({B(JO_BACK_LAYER, 1), B(JO_FRONT_LAYER, 1), B(JO_STAGE, 2), B(JO_HUD_FRAME_REQUEST, 0)});
        // A closed door in view.
        set16(JO_DOOR_LIST, 2);
        set16(JO_DOOR_LIST + 2, 2);
        set8(JO_DOOR_LIST + 4, 1);
        set16(JO_DOOR_LIST + 6, 0xFFFF);
        // The vertical syncs are counted at the events and at service 2,
        // whose AL is kept.
        std::vector<int32_t> frame_at;
        kt_jo_answer(KT_JO_STORY_EVENT, [&](CpuState* cpu) {
            frame_at.push_back(pc98_frame_counter());
            rt_retf(cpu, 0);
        });
        kt_jo_answer(kt_jo_grp(0, 2), [&](CpuState* cpu) {
            frame_at.push_back(pc98_frame_counter());
            rt_set_al(cpu, 0xA5);
            rt_retf(cpu, 0);
        });
        // The text record at DS:0004h: "A" at 30,40 (sprite 10).
        set16(0x0004, 30);
        set16(0x0006, 40);
        set8(0x0008, 'A');
        set8(0x0009, 0);
        kt_jo_calls.clear();
        ASSERT_TRUE(call(c.fn));
        std::vector<std::string> want = {"grp 9", "grp 3", "grp 9", "grp 3", "grp 9",  "grp 25", "grp 3",
                                         "event 0", "grp 4", "grp 4 player", "grp 6", "grp 15", "event 1"};
        if (c.text) want.push_back("grp 15");
        want.push_back("grp 2");
        EXPECT_EQ(trace({2, 3, 4, 6, 9, 15, 25}), want);
        // The text's one glyph, after the second event.
        {
            std::vector<JoPut> p = puts();
            bool glyph = false;
            for (const JoPut& q : p) glyph |= q == JoPut{15, 10, 30, 40};
            EXPECT_EQ(glyph, c.text);
        }
        // One vertical sync between the second event and service 2.
        ASSERT_EQ(frame_at.size(), 3u);
        EXPECT_EQ(frame_at[2] - frame_at[1], 1);
        EXPECT_EQ(var8(0x2A8F), 0xA5);
        // Without the back layer the main layer (which keeps all) is all
        // that runs before the first event: its AH is the caller's.
        set8(JO_BACK_LAYER, 0);
        kt_jo_calls.clear();
        cpu->ax = 0x5A77;
        ASSERT_TRUE(call(c.fn));
        std::vector<KtJoCall> events = calls_at(KT_JO_STORY_EVENT);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].regs.ax, 0x5A00);
        EXPECT_EQ(events[1].regs.ax & 0xFF, 1);
        kt_jo_calls.clear();
    }
    ASSERT_TRUE(call(jo_remove_vsync));
}

TEST_P(JoFlow, StoryEventCall) {
    set_camera(0x1234, 0x0567);
    kt_jo_mark_registers(cpu, 0x4444);
    cpu->ax = 0xAB01;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(jo_story_event));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    ASSERT_EQ(kt_jo_calls.size(), 1u);
    const CpuState& r = kt_jo_calls[0].regs;
    EXPECT_EQ(kt_jo_calls[0].off, KT_JO_STORY_EVENT);
    EXPECT_EQ(r.ax, 0xAB01);
    EXPECT_EQ(r.cx, 0x1234);
    EXPECT_EQ(r.dx, 0x0567);
    EXPECT_EQ(r.ds, L);
    EXPECT_EQ(r.si, 0x63FC);
    EXPECT_EQ(r.es, S);
    EXPECT_EQ(r.cs, S);
    EXPECT_EQ(r.bx, 0x2222);
    EXPECT_EQ(r.di, 0x6666);
    EXPECT_EQ(r.bp, 0x7777);
    EXPECT_EQ(kt_jo_calls[0].ret, 0x6BD7);
    EXPECT_EQ(cs16(JO_FAR_TARGET), KT_JO_STORY_EVENT);
    EXPECT_EQ(cs16(JO_FAR_TARGET + 2), S);
}

// ---------------------------------------------------------------------------
// New game, restart point, placement.

TEST_P(JoFlow, NewGameState) {
    for (uint16_t o = 0x29E0; o <= 0x2A86; o++) set8(o, 0x55);
    set8(JO_STAGE, 4);
    ASSERT_TRUE(call(jo_new_game_state));
    std::vector<JoVar> want = {B(JO_HEALTH, 6),         B(JO_COUNT_99, 2),   B(JO_SPECIAL_ENERGY, 10),
                               W(JO_GAUGE, 7999),       B(JO_STAGE, 4),      B(0x2A86, 0x55),
                               B(JO_HUD_HEALTH_SHOWN, 0xFF), B(JO_HUD_STOCK_SHOWN, 0xFF)};
    EXPECT_EQ(differ(want), "");
    for (uint16_t o = 0x29E0; o <= 0x2A85; o++) {
        if (o == JO_HEALTH || o == JO_COUNT_99 || o == JO_SPECIAL_ENERGY || o == JO_GAUGE || o == JO_GAUGE + 1)
            continue;
        EXPECT_EQ(var8(o), 0) << std::hex << o;
    }
}

TEST_P(JoFlow, PlacePlayer) {
    for (uint16_t o = JO_PLAYER_POSE; o < JO_PLAYER_POSE + 77; o++) set8(o, 0x77);
    set8(JO_PLAYER_POSE + 77, 0x77);  // behind the block
    set({W(JO_RESTART_VIEW, 30), W(JO_RESTART_VIEW + 2, 100), W(JO_RESTART_FACING, 0xFFFF), W(JO_RESTART_CAMERA, 8),
         W(JO_CAMERA, 200), W(JO_CAMERA + 2, 48), W(JO_VIEW_OFFSET, 3), W(JO_VIEW_OFFSET + 2, 5),
         B(JO_SHAKE_FRAMES, 4), B(JO_SHAKE_FRAMES + 1, 0), B(JO_PLAYER_HOOKED, 1), W(JO_PLAYER_SPEED_X, 3)});
    KtRegs before = kt_jo_mark_registers(cpu, 0x4444);
    ASSERT_TRUE(call(jo_place_player));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    EXPECT_EQ(differ({W(JO_PLAYER_VIEW_X, 30), W(JO_PLAYER_VIEW_Y, 100), W(JO_PLAYER_FACING, 0xFFFF),
                      W(JO_PLAYER_X, 234), W(JO_PLAYER_Y, 195), W(JO_CAMERA, 200), W(JO_CAMERA + 2, 48),
                      W(JO_VIEW_OFFSET, 0), W(JO_VIEW_OFFSET + 2, 0), B(JO_SHAKE_FRAMES, 0),
                      B(JO_SHAKE_FRAMES + 1, 1), B(JO_PLAYER_HOOKED, 0), W(JO_PLAYER_SPEED_X, 0x8000),
                      W(JO_PLAYER_SPEED_Y, 0x8000), B(JO_PLAYER_POSE + 77, 0x77)}),
              "");
    for (uint16_t o = JO_PLAYER_POSE; o < JO_PLAYER_POSE + 77; o++)
        EXPECT_EQ(var8(o), o == JO_CLIMB_FRAME ? 0xFF : 0) << std::hex << o;
}

TEST_P(JoFlow, RestartPointAfterALoss) {
    map(100, 40);
    // The restart point, the view far from it.
    set({W(JO_RESTART_CAMERA, 40), W(JO_RESTART_CAMERA + 2, 32), W(JO_RESTART_VIEW, 20), W(JO_RESTART_VIEW + 2, 60),
         W(JO_RESTART_FACING, 1), B(JO_RESTART_CAMERA + 8, 1), B(JO_RESTART_CAMERA + 9, 0),
         W(JO_RESTART_PAN, 300), W(JO_RESTART_PAN + 2, 16), B(JO_RESTART_FRONT_LAYER, 1)});
    set({W(JO_CAMERA, 320), W(JO_CAMERA + 2, 400), B(JO_PAN_HOLD, 1), B(JO_PAN_X, 0), B(JO_PAN_Y, 1),
         B(JO_FRONT_LAYER, 0)});
    // The map saved, then a cell changed in the working map only and a door
    // opened (in both copies).
    attr(5, 5, 0x01);
    ASSERT_TRUE(call(jo_save_map));
    attr(6, 5, 0x80);
    attr(5, 5, 0x00);
    kt_poke8(*cpu, attr_at(5, 5, true), 0x00);
    kt_jo_calls.clear();
    ASSERT_TRUE(call(jo_apply_restart_point));
    EXPECT_EQ(differ({W(JO_CAMERA, 40), W(JO_CAMERA + 2, 32), W(JO_PLAYER_VIEW_X, 20), W(JO_PLAYER_VIEW_Y, 60),
                      W(JO_PLAYER_X, 64), W(JO_PLAYER_Y, 139), B(JO_PAN_HOLD, 0), B(JO_PAN_X, 1), B(JO_PAN_Y, 0),
                      W(JO_PAN_TARGET_X, 300), W(JO_PAN_TARGET_Y, 16), B(JO_FRONT_LAYER, 1)}),
              "");
    EXPECT_EQ(attr_of(6, 5), 0x00);  // back as saved
    EXPECT_EQ(attr_of(5, 5), 0x00);  // the door stays open
    std::vector<int> services;
    for (const KtJoCall& c : grp_calls()) services.push_back(service_of(c));
    EXPECT_EQ(services, std::vector<int>{8});
}

// ---------------------------------------------------------------------------
// Story tick.

TEST_P(JoFlow, StoryTickBoxes) {
    struct Case {
        const char* name;
        std::vector<Box> list;
        uint16_t col, row;
        std::vector<int> called;
    };
    const Case cases[] = {
        {"a one-cell box", {{10, 5, 0, 0, 0}}, 10, 5, {0}},
        {"beside it", {{10, 5, 0, 0, 0}}, 11, 5, {}},
        {"below it", {{10, 5, 0, 0, 0}}, 10, 6, {}},
        {"width 2: column 10", {{10, 5, 2, 0, 1}}, 10, 5, {1}},
        {"width 2: column 12", {{10, 5, 2, 0, 1}}, 12, 5, {1}},
        {"width 2: column 13", {{10, 5, 2, 0, 1}}, 13, 5, {}},
        {"width 2: column 9", {{10, 5, 2, 0, 1}}, 9, 5, {}},
        {"height 3: row 8", {{10, 5, 0, 3, 2}}, 10, 8, {2}},
        {"wrapped box: at x", {{0x3000, 5, 0xE000, 0, 3}}, 0x3000, 5, {}},
        {"wrapped box: below the sum", {{0x3000, 5, 0xE000, 0, 3}}, 0x0800, 5, {}},
        {"wrapped height", {{10, 0x0F00, 0, 0xF200, 3}}, 10, 0x0F80, {}},
        {"two overlapping in list order", {{8, 4, 4, 4, 5}, {10, 5, 0, 0, 4}}, 10, 5, {5, 4}},
        {"the second of two", {{0, 0, 0, 0, 1}, {10, 5, 0, 0, 2}}, 10, 5, {2}},
        {"empty list", {}, 10, 5, {}},
    };
    for (const Case& c : cases) {
        boxes(1, c.list);
        player_cell(c.col, c.row);
        kt_jo_calls.clear();
        ASSERT_TRUE(call(jo_story_tick)) << c.name;
        EXPECT_EQ(handlers(), c.called) << c.name;
        ASSERT_FALSE(kt_jo_calls.empty()) << c.name;
        EXPECT_EQ(kt_jo_calls.back().off, KT_JO_STORY_MAIN) << c.name;
    }
}

TEST_P(JoFlow, StoryTickRegisters) {
    boxes(2, {{10, 5, 0, 0, 0}, {10, 5, 0, 0, 1}});
    player_cell(10, 5);
    set_camera(0x0140, 0x0060);
    // The first handler moves the player and changes DS, SI, CX: the second
    // box is tested with the cell of the tick's start.
    kt_jo_answer(kt_jo_story_handler(0), [this](CpuState* cpu) {
        jo_write16(cpu, data_seg(), JO_PLAYER_X, 0x0800);
        cpu->cx = cpu->dx = cpu->si = 0;
        cpu->ds = 0x1111;
        rt_retf(cpu, 0);
    });
    KtRegs before = kt_jo_mark_registers(cpu, 0x4444);
    ASSERT_TRUE(call(jo_story_tick));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    EXPECT_EQ(cpu->ds, data_seg());
    ASSERT_EQ(kt_jo_call_offsets(),
              (std::vector<uint16_t>{kt_jo_story_handler(0), kt_jo_story_handler(1), KT_JO_STORY_MAIN}));
    for (size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const KtJoCall& k = kt_jo_calls[i];
        EXPECT_EQ(k.regs.cx, 0x0140);
        EXPECT_EQ(k.regs.dx, 0x0060);
        EXPECT_EQ(k.regs.ds, L);
        EXPECT_EQ(k.regs.si, 0x63FC);
        EXPECT_EQ(k.regs.es, S);
        EXPECT_EQ(k.regs.cs, S);
        EXPECT_EQ(k.regs.ax, L);
        EXPECT_EQ(k.regs.bx, 0x2222);
        EXPECT_EQ(k.regs.di, 0x6666);
        EXPECT_EQ(k.regs.bp, i < 2 ? 0x0100 + 10 * i : S);
        EXPECT_EQ(k.ret, i < 2 ? 0x3CA0 : 0x3CD3);
    }
    // The main entry every call, a handler every call while inside.
    kt_jo_calls.clear();
    player_cell(10, 5);
    ASSERT_TRUE(call(jo_story_tick));
    ASSERT_TRUE(call(jo_story_tick));
    EXPECT_EQ(calls_at(KT_JO_STORY_MAIN).size(), 2u);
    EXPECT_EQ(handlers(), (std::vector<int>{0, 1}));  // the first moved him away
}

// ---------------------------------------------------------------------------
// Dispatcher.

TEST_P(JoFlow, StoryServiceDispatch) {
    // Services 0, 5 and 77 named by the table, each at an address without
    // translation that the recorder answers: it notes AX and BP and changes
    // DS, ES, CX and BP.
    const uint16_t at[] = {0x6D60, 0x6D64, 0x6D68};
    const uint16_t n[] = {0, 5, 77};
    for (int i = 0; i < 3; i++) {
        set_cs16((uint16_t)(JO_STORY_SERVICE_TABLE + 2 * n[i]), at[i]);
        kt_jo_answer(at[i], [](CpuState* cpu) {
            cpu->ds = 0x2468;
            cpu->es = 0x1357;
            cpu->cx = 0xC0DE;
            cpu->bp = 0x9999;
            kt_jo_return(cpu);
        });
    }
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(n[i]);
        kt_jo_calls.clear();
        kt_jo_mark_registers(cpu, 0x4444);
        cpu->ax = n[i];
        cpu->ds = 0x3000;
        ASSERT_TRUE(kt_far_call(*cpu, L, jo_story_service_dispatch));
        ASSERT_EQ(kt_jo_calls.size(), 1u);
        const KtJoCall& k = kt_jo_calls[0];
        EXPECT_EQ(k.off, at[i]);
        EXPECT_EQ(k.regs.ax, 2 * n[i]);
        EXPECT_EQ(k.regs.bp, JO_STORY_SERVICE_TABLE + 2 * n[i]);
        EXPECT_EQ(k.regs.ds, 0x3000);
        EXPECT_EQ(k.regs.dx, 0x4444);
        EXPECT_EQ(k.ret, 0x6408);
        EXPECT_EQ(cpu->bp, 0x7777);  // the only register put back
        EXPECT_EQ(cpu->ds, 0x2468);
        EXPECT_EQ(cpu->es, 0x1357);
        EXPECT_EQ(cpu->cx, 0xC0DE);
    }
}

// A number whose doubled value (16 bits) lies past the table: no range
// check, the word behind it is called (8000h doubles to 0, the first word,
// and is served: the dispatch cases above); FFFFh doubles to FFFEh, the
// word just before the table.
TEST_P(JoFlow, StoryServicePastTheTableCallsTheWordBehindIt) {
    for (uint16_t number : {78, 0x804E, 0xFFFF}) {
        SCOPED_TRACE(number);
        const uint16_t bp = (uint16_t)(JO_STORY_SERVICE_TABLE + 2 * number), at = 0x6D60;
        set_cs16(bp, at);
        kt_jo_calls.clear();
        kt_jo_mark_registers(cpu, 0x4444);
        cpu->ax = number;
        ASSERT_TRUE(kt_far_call(*cpu, L, jo_story_service_dispatch));
        ASSERT_EQ(kt_jo_calls.size(), 1u);
        const KtJoCall& k = kt_jo_calls[0];
        EXPECT_EQ(k.off, at);
        EXPECT_EQ(k.regs.ax, (uint16_t)(2 * number));
        EXPECT_EQ(k.regs.bp, bp);
        EXPECT_EQ(k.ret, 0x6408);
        EXPECT_EQ(cpu->bp, 0x7777);
    }
}

// ---------------------------------------------------------------------------
// State check and the loss of the player.

struct JoLoss : JoFlow {
    void SetUp() override {
        JoFlow::SetUp();
        map(100, 40);
        ASSERT_TRUE(call(jo_install_vsync));
        set16(JO_FRAME_VSYNCS, 0);
        kt_sound.song_state = 0xFF;
        // The restart point and a view far from it.
        set({W(JO_RESTART_CAMERA, 40), W(JO_RESTART_CAMERA + 2, 32), W(JO_RESTART_VIEW, 20),
             W(JO_RESTART_VIEW + 2, 60), W(JO_RESTART_FACING, 1)});
        set({W(JO_CAMERA, 320), W(JO_CAMERA + 2, 80), W(JO_PLAYER_VIEW_X, 30), W(JO_PLAYER_VIEW_Y, 70)});
        set({W(JO_PLAYER_X, 320 + 30 + 4), W(JO_PLAYER_Y, 80 + 70 + 47)});
        // The loss's state.
        set({B(JO_HEALTH, 0), B(JO_COUNT_99, 1), B(JO_SPECIAL_ENERGY, 3), B(JO_SPECIAL_WEAPON, 2), W(JO_GAUGE, 500),
             B(JO_ITEM_COUNTS, 2), W(JO_PLAYER_HURT_TIMER, 0)});
        // A serial spawn's state, which the full path's reset of the
        // scheduled objects clears.
        set8(JO_SERIAL_STATE + 5, 7);
        sound_on();
    }
    void TearDown() override {
        call(jo_remove_vsync);
        JoFlow::TearDown();
    }
};

TEST_P(JoLoss, NothingWhileAliveOrCleared) {
    for (uint8_t cleared : {0, 1}) {
        set({B(JO_HEALTH, cleared ? 0 : 3), B(JO_STAGE_CLEARED, cleared)});
        kt_jo_calls.clear();
        ASSERT_TRUE(call(jo_state_check));
        EXPECT_TRUE(kt_jo_calls.empty()) << (int)cleared;
        EXPECT_TRUE(kt_int_calls_of(0x64).empty()) << (int)cleared;
        EXPECT_EQ(differ({B(JO_HEALTH, cleared ? 0 : 3), B(JO_COUNT_99, 1), W(JO_CAMERA, 320)}), "") << (int)cleared;
    }
}

TEST_P(JoLoss, ShortPathWhileTheScheduleIsHeld) {
    set8(JO_SCHEDULE_HOLD, 1);
    // Shots in flight in every record.
    for (int i = 0; i < 9; i++) set8((uint16_t)(JO_SHOT_TABLE + 0x20 * i), 1);
    KtPollRecorder polls;
    ASSERT_TRUE(call(jo_state_check));
    // PCM effect 3, ten idle frames (their story ticks), the shots cleared;
    // no fade and no music.
    EXPECT_EQ(ints(0x64), (std::vector<std::string>{"03/03"}));
    EXPECT_EQ(calls_at(KT_JO_STORY_MAIN).size(), 10u);
    EXPECT_EQ(kt_poll_count(0x3A9C), 10u);
    // The shots cleared by the fall out and again after the refill.
    // (each clearing passes the loop over the nine records once).
    EXPECT_EQ(kt_poll_count(0x2687), 18u);
    for (int i = 0; i < 9; i++) EXPECT_EQ(var8((uint16_t)(JO_SHOT_TABLE + 0x20 * i)), 0) << i;
    for (const KtJoCall& c : grp_calls()) {
        EXPECT_NE(service_of(c), 13);
        EXPECT_NE(service_of(c), 14);
    }
    EXPECT_TRUE(ints(0x60).empty() || ints(0x60).back() != "00/00");
    // The player back in place at the restart view, the camera kept; health,
    // energy, weapon and time reset, the keys not.
    EXPECT_EQ(differ({B(JO_COUNT_99, 0), B(JO_HEALTH, 6), B(JO_SPECIAL_ENERGY, 10), B(JO_SPECIAL_WEAPON, 0),
                      W(JO_GAUGE, 7999), W(JO_PLAYER_HURT_TIMER, 18), B(JO_ITEM_COUNTS, 2), W(JO_CAMERA, 320),
                      W(JO_CAMERA + 2, 80), W(JO_PLAYER_VIEW_X, 20), W(JO_PLAYER_VIEW_Y, 60),
                      B(JO_SERIAL_STATE + 5, 7)}),
              "");
}

TEST_P(JoLoss, FullPath) {
    for (uint8_t keep : {0, 1}) {
        SCOPED_TRACE((int)keep);
        set({B(JO_HEALTH, 0), B(JO_COUNT_99, 1), B(JO_KEEP_MUSIC, keep), W(JO_CAMERA, 320), B(JO_SPECIAL_WEAPON, 2)});
        set8(JO_SERIAL_STATE + 5, 7);
        sound_on();
        kt_jo_calls.clear();
        ASSERT_TRUE(call(jo_state_check));
        // The music faded at speed 20 and started again, unless kept.
        std::vector<std::string> music;
        for (const std::string& s : ints(0x60))
            if (s.compare(0, 2, "02") == 0 || s.compare(0, 2, "00") == 0) music.push_back(s.substr(0, s[1] == '0' ? 2 : 5));
        EXPECT_EQ(music, keep ? std::vector<std::string>{} : (std::vector<std::string>{"02/14", "00"}));
        EXPECT_EQ(ints(0x64), (std::vector<std::string>{"03/03"}));
        // Ten idle frames, the fade-out with the stage palette, one idle
        // frame and the overlay's tick and passes in the dark, another idle
        // frame, the fade-in.
        std::vector<std::string> t = trace({8, 13, 14});
        std::vector<std::string> want;
        for (int i = 0; i < 10; i++) want.push_back("main");
        want.insert(want.end(), {"grp 8", "grp 14", "main", "main", "grp 13"});
        std::vector<std::string> got;
        for (const std::string& s : t)
            if (s == "main" || s.compare(0, 3, "grp") == 0) got.push_back(s);
        EXPECT_EQ(got, want);
        for (const KtJoCall& c : grp_calls())
            if (service_of(c) == 13 || service_of(c) == 14) {
                EXPECT_EQ(c.regs.si, JO_STAGE_PALETTE);
            }
        // Back at the restart point; the spawn record's mark cleared.
        EXPECT_EQ(differ({B(JO_COUNT_99, 0), B(JO_HEALTH, 6), B(JO_SPECIAL_ENERGY, 10), B(JO_SPECIAL_WEAPON, 0),
                          W(JO_GAUGE, 7999), W(JO_PLAYER_HURT_TIMER, 18), B(JO_ITEM_COUNTS, 2), W(JO_CAMERA, 40),
                          W(JO_CAMERA + 2, 32), W(JO_PLAYER_VIEW_X, 20), B(JO_SERIAL_STATE + 5, 0)}),
                  "");
    }
}

TEST_P(JoLoss, NoLifeLeftLeadsIntoTheGameOver) {
    set8(JO_COUNT_99, 0);
    KtPollRecorder polls;
    // The game-over path's first idle frame, after the loss's ten.
    kt_jo_stop_at(KT_JO_STORY_MAIN, 11);
    ASSERT_TRUE(run(jo_state_check));
    EXPECT_EQ(kt_poll_count(0x5B8A), 1u);
    EXPECT_EQ(var8(JO_COUNT_99), 0xFF);
    // The loss's fade-out at speed 20, then the game over's at speed 10.
    std::vector<std::string> fades;
    for (const std::string& s : ints(0x60))
        if (s.compare(0, 2, "02") == 0) fades.push_back(s);
    EXPECT_EQ(fades, (std::vector<std::string>{"02/14", "02/0A"}));
}

KT_JO_BUILDS(JoFlow);

KT_JO_BUILDS(JoLoss);

}  // namespace

}  // namespace jo_flow_test
