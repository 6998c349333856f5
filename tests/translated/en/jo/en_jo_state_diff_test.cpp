// The state check, death and lives of the English build against their
// instructions rebuilt at their offsets and run by the interpreter: the map
// attribute lookup at its bounds, the gauge's warnings and its end, the
// dangerous cells of the short and the tall body, the damage and the
// setters, the new game state, the rewind to the restart point with the map
// copy, the removal of the schedule's objects, and the state check itself:
// no death while the stage is cleared or the player lives, and the deaths
// with their restarts and the way into the game over. Both runs
// must agree in registers, memory, instruction counts and polling points;
// the results are checked against what the description gives.
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_sound.h"
#include "tests/translated/en/jo/en_jo_state_listing.h"
#include "tests/translated/ja/jo/jo_flow_fixture.h"
#include "translated/en/jo/en_jo.h"
#include "translated/ja/jo/jo_objects.h"

namespace en_jo_state_diff_test {

namespace {

struct EnJoStateDiff : JoFlowTest {
    EnJoStateDiff() { program = &en_jo_module; }
    std::vector<std::pair<uint16_t, KtBytes>> listings;
    void SetUp() override {
        JoFlowTest::SetUp();
        map(100, 40);
        ASSERT_TRUE(call(jo_install_vsync));
        const uint16_t m = (uint16_t)(L + JO_SEG_MAP), d = data_seg();
        const std::pair<uint16_t, std::string> all[] = {
            {0x3A69, en_jo_state_check_listing(m, d)}, {0x3CD7, en_jo_map_attribute_listing(m, d)},
            {0x4286, en_jo_gauge_listing(m, d)},       {0x51FF, en_jo_clear_spawns_listing(m, d)},
            {0x5BE6, en_jo_lives_listing(m, d)},       {0x5C4C, en_jo_map_copy_listing(m, d)},
        };
        for (const auto& l : all) {
            KtBytes bytes;
            std::string error;
            ASSERT_TRUE(kt_nasm(l.second, &bytes, &error)) << error;
            listings.push_back({l.first, bytes});
        }
    }
    void TearDown() override {
        call(jo_remove_vsync);
        JoFlowTest::TearDown();
    }
    // One run of the routine at `entry`; the translated run's end.
    // A stop_key ends both runs at its first polling point (a path that does
    // not return).
    KtDiffRun run(uint16_t entry, TranslatedFn fn, const char* name, std::function<void(CpuState*)> more = {},
                  uint16_t stop_key = 0) {
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        for (const auto& l : listings) kt_image_put(now, l.first, l.second);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        s.callees = {{0x0E6C, jo_grp_call},          {0x45BE, jo_45be},
                     {0x4601, jo_4601},              {0x6A1A, jo_play_pcm_effect},
                     {0x0145, jo_idle_frame},        {0x3A08, jo_player_fall_out},
                     {0x5B7A, jo_take_life},         {0x2678, jo_clear_shots},
                     {0x693C, jo_music_fade_out},    {0x4F24, jo_enemy_tick},
                     {0x49A7, jo_update_objects},    {0x4687, jo_call_object_routines},
                     {0x68D3, jo_music_start},       {0x69AC, jo_play_effect}};
        s.native_segments = {(uint16_t)(L + JO_SEG_DRIVER_AREA), (uint16_t)(L + JO_SEG_STORY_AREA),
                             (uint16_t)(L + JO_SEG_ENEMY_AREA)};
        s.stop_key = stop_key;
        s.stop_count = stop_key ? 1 : 0;
        kt_int_calls.clear();
        kt_jo_calls.clear();
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&](CpuState* c) {
                                                   kt_jo_mark_registers(c, data_seg());
                                                   c->ds = data_seg();
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   if (more) more(c);
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.listing.end, stop_key ? "stop" : "return") << name;
        return r.translation;
    }
    static unsigned polls_at(const KtDiffRun& r, uint16_t key) {
        unsigned n = 0;
        for (const KtPoll& p : r.polls)
            if ((p.key & 0xFFFF) == key) n++;
        return n;
    }
    // The FM effects (INT 60h, AH = 3) of the translated run: the second
    // half of both runs' requests.
    static std::vector<uint16_t> run_effects() {
        std::vector<uint16_t> all;
        for (const KtIntCall& c : kt_int_calls_of(0x60))
            if ((c.ax >> 8) == 3) all.push_back((uint16_t)(c.ax & 0xFF));
        return std::vector<uint16_t>(all.begin() + (long)(all.size() / 2), all.end());
    }
};

TEST_F(EnJoStateDiff, MapAttributeAtItsBounds) {
    attr(3, 2, 0xA5);
    attr(0, 3, 0x21);
    attr(99, 39, 0x80);
    struct Case {
        uint16_t x, y, ax;
    } cases[] = {
        {12, 32, 0xA5}, {15, 47, 0xA5}, {16, 32, 0}, {400, 32, 0x21}, {396, 639, 0x80},
        {0, 640, 0},    {0, 0x8000, 0}, {0, 0x8001, 0}, {0xFFFF, 0x7FFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        run(0x3CD7, jo_map_attr_at, "attribute", [&](CpuState* k) {
            k->cx = c.x;
            k->dx = c.y;
        });
        EXPECT_EQ(cpu->ax, c.ax);
        EXPECT_EQ(cpu->cx, c.x);
        EXPECT_EQ(cpu->dx, c.y);
        EXPECT_EQ(cpu->ds, data_seg());
        if (c.y > 0x8000) {
            EXPECT_TRUE(cpu->flags & RT_ZF);
        }
    }
}

TEST_F(EnJoStateDiff, GaugeWarningsAndItsEnd) {
    struct Case {
        uint16_t gauge;
        uint8_t cleared, frozen;
        uint16_t weapon_time;
        std::vector<uint16_t> effects;
        uint16_t after;
        uint8_t lives;
    } cases[] = {
        {801, 0, 0, 0, {}, 800, 6},          {800, 0, 0, 0, {0x27}, 799, 6},      {784, 0, 0, 0, {0x27}, 783, 6},
        {785, 0, 0, 0, {}, 784, 6},          {16, 0, 0, 0, {0x27}, 15, 6},         {1, 0, 0, 0, {}, 0, 0},
        {7999, 0, 0, 0, {}, 7998, 6},        {800, 1, 0, 0, {}, 800, 6},           {801, 0, 1, 0x20, {0x26}, 800, 6},
        {801, 0, 1, 0x21, {}, 800, 6},       {800, 0, 1, 0x30, {0x26, 0x27}, 799, 6}, {800, 1, 1, 0x10, {0x26}, 800, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gauge);
        run(0x4286, jo_4286, "gauge", [&](CpuState*) {
            set16(JO_GAUGE, c.gauge);
            set8(JO_STAGE_CLEARED, c.cleared);
            set8(JO_TIME_STOP, c.frozen);
            set16(JO_SPECIAL_TIMER, c.weapon_time);
            set8(JO_HEALTH, 6);
            set8(JO_HUD_HEALTH_SHOWN, 6);
            set8(JO_SOUND_FLAG, 1);
        });
        EXPECT_EQ(run_effects(), c.effects);
        EXPECT_EQ(var16(JO_GAUGE), c.after);
        EXPECT_EQ(var8(JO_HEALTH), c.lives);
        EXPECT_EQ(var8(JO_HUD_HEALTH_SHOWN), 6);  // written without the cache reset
    }
}

TEST_F(EnJoStateDiff, DangerousCells) {
    // Feet at (41, 101): columns of x - 2 and x + 1 are cells 9 and 10, the
    // rows of y - 6, y - 24 and y - 38 are 5, 4 and 3.
    struct Case {
        const char* name;
        uint16_t col, row;
        uint8_t short_body, rope;
        uint16_t guard;
        bool dies;
    } cases[] = {
        {"left low", 9, 5, 0, 0, 0, true},        {"right low", 10, 5, 0, 0, 0, true},
        {"left high, tall", 9, 3, 0, 0, 0, true},  {"right high, tall", 10, 3, 0, 0, 0, true},
        {"row 4, tall: missed", 10, 4, 0, 0, 0, false}, {"row 4, short", 10, 4, 1, 0, 0, true},
        {"row 3, short: missed", 9, 3, 1, 0, 0, false}, {"guarded", 9, 5, 0, 0, 1, false},
        {"on the rope", 9, 5, 0, 1, 0, false},     {"beside", 11, 5, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map(100, 40);
        attr(c.col, c.row, 0x81);
        attr(9, 6, 0x80);  // below the feet: never tested
        run(0x42CD, jo_42cd, c.name, [&](CpuState*) {
            set16(JO_PLAYER_X, 41);
            set16(JO_PLAYER_Y, 101);
            set8(JO_PLAYER_CROUCH, c.short_body);
            set8(JO_PLAYER_HOOKED, c.rope);
            set16(JO_PLAYER_HURT_TIMER, c.guard);
            set8(JO_HEALTH, 6);
        });
        EXPECT_EQ(var8(JO_HEALTH), c.dies ? 0 : 6);
    }
}

TEST_F(EnJoStateDiff, DamageAndSetters) {
    struct Case {
        uint8_t lives, points, after;
    } cases[] = {{6, 2, 4}, {2, 2, 0}, {2, 9, 0}, {0, 1, 0}, {6, 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        run(0x5BE6, jo_sub_health, "damage", [&](CpuState* k) {
            set8(JO_HEALTH, c.lives);
            set8(JO_HUD_HEALTH_SHOWN, c.lives);
            set8(JO_HUD_HEALTH_PASS, 1);
            rt_set_al(k, c.points);
        });
        EXPECT_EQ(var8(JO_HEALTH), c.after);
        EXPECT_EQ(var8(JO_HUD_HEALTH_SHOWN), 0xFF);
        EXPECT_EQ(var8(JO_HUD_HEALTH_PASS), 0);
    }
    run(0x5BFC, jo_set_health, "set lives", [&](CpuState* k) { rt_set_al(k, 6); });
    EXPECT_EQ(var8(JO_HEALTH), 6);
    EXPECT_EQ(var8(JO_HUD_HEALTH_SHOWN), 0xFF);
    run(0x5C0A, jo_set_count_99, "set count", [&](CpuState* k) {
        rt_set_al(k, 99);
        set8(JO_HUD_STOCK_PASS, 1);
    });
    EXPECT_EQ(var8(JO_COUNT_99), 99);
    EXPECT_EQ(var8(JO_HUD_STOCK_SHOWN), 0xFF);
    EXPECT_EQ(var8(JO_HUD_STOCK_PASS), 0);
}

TEST_F(EnJoStateDiff, NewGameRewindAndSpawns) {
    run(0x3B34, jo_new_game_state, "new game", [&](CpuState*) {
        for (uint16_t o = 0x29E0; o < 0x2A86; o++) set8(o, 0x5A);
        set8(0x2A86, 0x77);
        set8(JO_STAGE, 3);
    });
    EXPECT_EQ(cpu->ax, 2);
    EXPECT_EQ(cpu->cx, 0);
    EXPECT_EQ(cpu->di, 0x2A86);
    EXPECT_EQ(rt_dl(cpu), 0);
    EXPECT_EQ(var8(JO_HEALTH), 6);
    EXPECT_EQ(var8(JO_COUNT_99), 2);
    EXPECT_EQ(var8(JO_SPECIAL_ENERGY), 10);
    EXPECT_EQ(var16(JO_GAUGE), 7999);
    EXPECT_EQ(var8(JO_SPECIAL_WEAPON), 0);
    for (int i = 0; i < 4; i++) EXPECT_EQ(var8((uint16_t)(JO_ITEM_COUNTS + i)), 0);
    EXPECT_EQ(var16(JO_SCORE), 0);
    EXPECT_EQ(var8(0x2A86), 0x77);

    // The rewind: the restart point back, the player placed, the map copy
    // restored.
    kt_poke8(*cpu, kt_lin((uint16_t)(L + JO_SEG_MAP), 0x7804 + 100), 0x3C);
    kt_poke8(*cpu, kt_lin((uint16_t)(L + JO_SEG_MAP), 100), 0x11);
    run(0x3B81, jo_apply_restart_point, "rewind", [&](CpuState*) {
        set16(JO_RESTART_CAMERA, 40);
        set16(JO_RESTART_CAMERA + 2, 32);
        set16(JO_RESTART_VIEW, 20);
        set16(JO_RESTART_VIEW + 2, 60);
        set8(JO_RESTART_CAMERA + 8, 1);
        set8(JO_RESTART_CAMERA + 9, 0);
        set16(JO_RESTART_FACING, 0xFFFF);
        set8(JO_RESTART_FRONT_LAYER, 2);
        set16(JO_RESTART_PAN, 0x111);
        set16(JO_RESTART_PAN + 2, 0x222);
        set8(JO_PAN_HOLD, 1);
        set8(JO_PLAYER_HOOKED, 1);
        set16(JO_PLAYER_SPEED_X, 0x8005);
    });
    EXPECT_EQ(var16(JO_CAMERA), 40);
    EXPECT_EQ(var16(JO_CAMERA + 2), 32);
    EXPECT_EQ(var16(JO_PLAYER_VIEW_X), 20);
    EXPECT_EQ(var16(JO_PLAYER_X), 20 + 40 + 4);
    EXPECT_EQ(var16(JO_PLAYER_Y), 60 + 32 + 0x2F);
    EXPECT_EQ(var16(JO_PLAYER_FACING), 0xFFFF);
    EXPECT_EQ(var8(JO_PAN_X), 1);
    EXPECT_EQ(var8(JO_PAN_HOLD), 0);
    EXPECT_EQ(var8(JO_FRONT_LAYER), 2);
    EXPECT_EQ(var16(JO_PAN_TARGET_X), 0x111);
    EXPECT_EQ(var16(JO_PAN_TARGET_Y), 0x222);
    EXPECT_EQ(var8(JO_PLAYER_HOOKED), 0);
    EXPECT_EQ(var16(JO_PLAYER_SPEED_X), 0x8000);
    EXPECT_EQ(var8(JO_CLIMB_FRAME), 0xFF);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin((uint16_t)(L + JO_SEG_MAP), 100)), 0x3C);
    // The map saved: offset 0 on to 7804h.
    run(0x5C4C, jo_save_map, "save map", [&](CpuState*) {
        kt_poke8(*cpu, kt_lin((uint16_t)(L + JO_SEG_MAP), 0x7803), 0x42);
    });
    EXPECT_EQ(kt_peek8(*cpu, kt_lin((uint16_t)(L + JO_SEG_MAP), 0x7804 + 0x7803)), 0x42);

    // The schedule's objects removed, a marked one's state reset; the
    // overlay's own kept; the serial lists cleared.
    KtDiffRun r = run(0x51FF, jo_reset_spawned_objects, "spawns", [&](CpuState*) {
        for (unsigned n = 0; n < JO_OBJ_COUNT; n++) set8((uint16_t)(jo_object_at(n) + JO_OBJ_ACTIVE), 0);
        const struct {
            unsigned n;
            uint8_t cull;
            uint16_t id;
        } objs[] = {{0, 1, 5}, {1, 1, 0x8000}, {2, 0, 6}, {3, 0xFF, 7}};
        for (const auto& o : objs) {
            uint16_t at = jo_object_at(o.n);
            set8((uint16_t)(at + JO_OBJ_ACTIVE), 1);
            set8((uint16_t)(at + JO_OBJ_CULL_MODE), o.cull);
            set16((uint16_t)(at + JO_OBJ_SPAWN_ID), o.id);
        }
        for (uint16_t i = 0; i < 8; i++) set8((uint16_t)(JO_MARKED_STATE + i), 1);
        set8(JO_SERIAL_STATE + 5, 7);
        set8(JO_SERIAL_STATE + 0x1FF, 7);
    });
    EXPECT_EQ(polls_at(r, 0x5233), 25u);
    EXPECT_EQ(var8((uint16_t)(jo_object_at(0) + JO_OBJ_ACTIVE)), 0);
    EXPECT_EQ(var8((uint16_t)(jo_object_at(1) + JO_OBJ_ACTIVE)), 0);
    EXPECT_EQ(var8((uint16_t)(jo_object_at(2) + JO_OBJ_ACTIVE)), 1);
    EXPECT_EQ(var8((uint16_t)(jo_object_at(3) + JO_OBJ_ACTIVE)), 1);
    EXPECT_EQ(var8(JO_MARKED_STATE + 5), 0);
    EXPECT_EQ(var8(JO_MARKED_STATE + 6), 1);
    EXPECT_EQ(var8(JO_MARKED_STATE + 7), 1);
    EXPECT_EQ(var8(JO_SERIAL_STATE + 5), 0);
    EXPECT_EQ(var8(JO_SERIAL_STATE + 0x1FF), 0);
}

TEST_F(EnJoStateDiff, NoDeathWhileAliveOrCleared) {
    auto loss = [&](CpuState*) {
        set16(JO_CAMERA, 320);
        set16(JO_CAMERA + 2, 80);
        set16(JO_PLAYER_X, 320 + 30 + 4);
        set16(JO_PLAYER_Y, 80 + 70 + 47);
        set8(JO_HEALTH, 0);
        set8(JO_COUNT_99, 1);
        set8(JO_SPECIAL_ENERGY, 3);
        set8(JO_SPECIAL_WEAPON, 2);
        set16(JO_GAUGE, 500);
        set8(JO_ITEM_COUNTS, 2);
        set16(JO_PLAYER_HURT_TIMER, 0);
        set8(JO_STAGE_CLEARED, 0);
        set8(JO_SCHEDULE_HOLD, 0);
        set8(JO_KEEP_MUSIC, 0);
    };
    {
        // Dead but the stage cleared: nothing, and the gauge stands.
        KtDiffRun r = run(0x3A69, jo_state_check, "cleared", [&](CpuState* c) {
            loss(c);
            set8(JO_STAGE_CLEARED, 1);
        });
        EXPECT_EQ(polls_at(r, 0x3A9C), 0u);
        EXPECT_EQ(var8(JO_HEALTH), 0);
        EXPECT_EQ(var8(JO_COUNT_99), 1);
        EXPECT_EQ(var16(JO_GAUGE), 500);
    }
    {
        // Alive: the gauge counts down, nothing else.
        KtDiffRun r = run(0x3A69, jo_state_check, "alive", [&](CpuState* c) {
            loss(c);
            set8(JO_HEALTH, 1);
        });
        EXPECT_EQ(polls_at(r, 0x3A9C), 0u);
        EXPECT_EQ(var16(JO_GAUGE), 499);
    }
}

// The deaths: the objects drawn once more, PCM effect 3, ten idle frames,
// then the restart in place while the schedule is held, else the restart at
// the restart point behind a fade (the music faded and started again unless
// it is kept), or, with no try left, the game-over path (its first idle
// frame ends the run). The idle frames wait for vertical syncs, which reach
// both runs at the same instructions.
TEST_F(EnJoStateDiff, DeathsAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint8_t hold, keep, tries;
        std::vector<uint16_t> music;  // INT 60h AH = 2 as AX (AL the fade's speed), AH = 0 (start) as 0
        bool faded;                   // the fade-out and fade-in with the stage palette
    } cases[] = {
        {"in place", 1, 0, 1, {}, false},
        {"at the restart point", 0, 0, 1, {0x0214, 0x0000}, true},
        {"at the restart point, the music kept", 0, 1, 1, {}, true},
        {"last try, in place", 1, 0, 0, {0x020A}, false},
        {"last try", 0, 0, 0, {0x0214, 0x020A}, false},
        {"last try, the music kept", 0, 1, 0, {0x020A}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool over = c.tries == 0;
        set({W(JO_RESTART_CAMERA, 40), W(JO_RESTART_CAMERA + 2, 32), W(JO_RESTART_VIEW, 20),
             W(JO_RESTART_VIEW + 2, 60), W(JO_RESTART_FACING, 1), W(JO_FRAME_VSYNCS, 0)});
        kt_sound.song_state = 0xFF;
        set8(JO_SOUND_FLAG, 1);
        set8(JO_SERIAL_STATE + 5, 7);
        KtDiffRun r = run(
            0x3A69, jo_state_check, c.name,
            [&](CpuState* cp) {
                set({W(JO_CAMERA, 320), W(JO_CAMERA + 2, 80), W(JO_PLAYER_VIEW_X, 30), W(JO_PLAYER_VIEW_Y, 70),
                     W(JO_PLAYER_X, 320 + 30 + 4), W(JO_PLAYER_Y, 80 + 70 + 47)});
                set({B(JO_HEALTH, 0), B(JO_COUNT_99, c.tries), B(JO_SPECIAL_ENERGY, 3), B(JO_SPECIAL_WEAPON, 2),
                     W(JO_GAUGE, 500), B(JO_ITEM_COUNTS, 2), W(JO_PLAYER_HURT_TIMER, 0), B(JO_STAGE_CLEARED, 0),
                     B(JO_SCHEDULE_HOLD, c.hold), B(JO_KEEP_MUSIC, c.keep)});
                cp->flags |= RT_IF;  // the idle frames wait for vertical syncs
            },
            over ? 0x011D : 0);
        EXPECT_EQ(r.end, over ? "stop" : "return");
        EXPECT_EQ(polls_at(r, 0x3A9C), 10u);
        // The translated run's half of both runs' requests.
        std::vector<uint16_t> music, pcm;
        const std::vector<KtIntCall> sixty = kt_int_calls_of(0x60), sixty_four = kt_int_calls_of(0x64);
        for (size_t i = sixty.size() / 2; i < sixty.size(); i++)
            if ((sixty[i].ax >> 8) == 2 || (sixty[i].ax >> 8) == 0)
                music.push_back((sixty[i].ax >> 8) ? sixty[i].ax : 0);
        for (size_t i = sixty_four.size() / 2; i < sixty_four.size(); i++) pcm.push_back(sixty_four[i].ax);
        EXPECT_EQ(music, c.music);
        EXPECT_EQ(pcm, std::vector<uint16_t>{0x0303});
        std::vector<int> fades;
        const std::vector<KtJoCall> grp = kt_jo_calls_of("GRPGDC.COM");
        for (size_t i = grp.size() / 2; i < grp.size(); i++) {
            const int n = (grp[i].off - kt_jo_grp(0, 0)) / 4;
            if (n != 13 && n != 14) continue;
            fades.push_back(n);
            EXPECT_EQ(grp[i].regs.si, JO_STAGE_PALETTE);
        }
        EXPECT_EQ(fades, c.faded ? (std::vector<int>{14, 13}) : std::vector<int>());
        if (over) {
            EXPECT_EQ(var8(JO_COUNT_99), 0xFF);
            EXPECT_EQ(var8(JO_HEALTH), 0);
            continue;
        }
        // The refill and the guard time; the keys stay; the camera back at
        // the restart point only on the full path, with the schedule's
        // serial state cleared.
        EXPECT_EQ(differ({B(JO_COUNT_99, 0), B(JO_HEALTH, 6), B(JO_SPECIAL_ENERGY, 10), B(JO_SPECIAL_WEAPON, 0),
                          W(JO_GAUGE, 0x1F3F), W(JO_PLAYER_HURT_TIMER, 0x12), B(JO_ITEM_COUNTS, 2),
                          W(JO_CAMERA, c.hold ? 320 : 40), W(JO_CAMERA + 2, c.hold ? 80 : 32), W(JO_PLAYER_VIEW_X, 20),
                          W(JO_PLAYER_VIEW_Y, 60), B(JO_SERIAL_STATE + 5, c.hold ? 7 : 0)}),
                  "");
    }
}

}  // namespace

}  // namespace en_jo_state_diff_test
