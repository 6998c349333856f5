// The ends of a stage: the game-over path up to the menu, the stage-clear
// path with the story overlay's clear and finish entries, the tally and the
// advance; stage after stage and game over after game over at a constant
// native depth at the loop head; a save state taken in the loop that the
// stage-clear path entered.
#include <sys/stat.h>

#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/jo/jo_flow_fixture.h"

namespace jo_stage_end_test {

namespace {

// The game-over menu's first wait for a vertical sync: the wait's polling
// point with the menu's return offset on the stack (under the AX the wait
// saves). The first such visit after `inside` was cleared counts a menu
// entered, notes DS, holds `key` (0: none) and ends the run when `stop` is
// set.
struct MenuWatch {
    int entries;  // menus entered
    bool inside;  // entered and not yet left (the test clears it)
    uint16_t ds;  // DS at the first wait
    bool stop;    // end the run at the first wait
    uint8_t key;  // the key held for the menu (0: none)
};
static MenuWatch menu_watch;

static void at_menu_wait(CpuState* cpu, const KtPoll& poll) {
    if ((uint16_t)poll.key != 0x15AA || rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 2)) != 0x06B4) return;
    if (menu_watch.inside) return;
    menu_watch.inside = true;
    menu_watch.entries++;
    menu_watch.ds = cpu->ds;
    if (menu_watch.key) host_key_set_held(menu_watch.key, 1);
    if (menu_watch.stop) kt_jo_stop_now();
}

// The polling recorder (which leads every polling point to the hook) with an
// empty trace; called again at each page shown, so that the trace of a long
// run stays small.
static void watch_menu() {
    kt_polls_start();
    kt_polls_set_hook(at_menu_wait);
}

struct JoStageEnd : JoFlowTest, KtJoBuild {
    JoStageEnd() { program = GetParam(); }
    void SetUp() override {
        JoFlowTest::SetUp();
        put_world();
        // The effect files and the game-over song.
        put_effect_files();
        put_name(0x9CD8, "KTSONGGO");
        put_game_file("KTSONGGO", kt_pattern(0x40, 43));
        // The song as the loader names it for the board the fake reports.
        put_game_file("KTSONGGO2", kt_pattern(0x40, 43));
        // The vertical-sync handler's set-up finds the fake board: sound
        // stays off unless a test turns it on; the fake's song has ended.
        ASSERT_TRUE(call(jo_install_vsync));
        set16(JO_FRAME_VSYNCS, 0);
        set8(JO_SOUND_FLAG, 0);
        kt_sound.song_state = 0xFF;
    }
    void TearDown() override {
        call(jo_remove_vsync);
        JoFlowTest::TearDown();
    }
    // AH of the INT 60h calls, with AL for the fade-out (AH 02h).
    std::vector<std::string> music() {
        std::vector<std::string> v;
        char buf[16];
        for (const KtIntCall& c : kt_int_calls_of(0x60)) {
            if ((c.ax >> 8) == 0x02)
                snprintf(buf, sizeof buf, "02/%02X", c.ax & 0xFF);
            else
                snprintf(buf, sizeof buf, "%02X", c.ax >> 8);
            v.push_back(buf);
        }
        return v;
    }
    // The frames shown: the driver's service 2 calls.
    size_t shown() {
        size_t n = 0;
        for (const KtJoCall& c : grp_calls()) n += service_of(c) == 2;
        return n;
    }
    // Shots in flight in each of the nine records.
    void shots_in_flight() {
        for (int i = 0; i < 9; i++) set8((uint16_t)(JO_SHOT_TABLE + 0x20 * i), 1);
    }
    void expect_shots_cleared() {
        for (int i = 0; i < 9; i++) EXPECT_EQ(var8((uint16_t)(JO_SHOT_TABLE + 0x20 * i)), 0) << i;
    }
    // The recorder afresh (its stops count the reaches from here).
    void afresh() {
        kt_jo_recorder_reset();
        sheet_widths();
    }
    // The text record at DS:0004h: one letter (A, sprite 10) at this y,
    // which nothing else draws at.
    static constexpr uint16_t TEXT_Y = 0x0050;
    // Per page shown (service 2): whether the text record was drawn since
    // the page before.
    std::vector<bool> pages;
    size_t texts = 0;
    bool text = false;
    size_t song_ends_after = 0;  // the text drawing that lets the song end (0: none)
    void watch_frames() {
        set16(0x0004, 0x0020);
        set16(0x0006, TEXT_Y);
        set8(0x0008, 'A');
        set8(0x0009, 0);
        pages.clear();
        texts = 0;
        text = false;
        kt_jo_answer(kt_jo_grp(0, 15), [this](CpuState* cpu) {
            if (cpu->dx == TEXT_Y && rt_bl(cpu) == 10) {
                text = true;
                if (++texts == song_ends_after) kt_sound.song_state = 0xFF;
            }
            cpu->cx = (uint16_t)(cpu->cx + jo_sheet_width(rt_bl(cpu)));
            rt_retf(cpu, 0);
        });
        kt_jo_answer(kt_jo_grp(0, 2), [this](CpuState* cpu) {
            pages.push_back(text);
            text = false;
            watch_menu();
            rt_retf(cpu, 0);
        });
    }
    // Runs fn up to the menu's first wait: true when the run stopped there.
    bool run_to_menu(TranslatedFn fn) {
        menu_watch = MenuWatch{};
        menu_watch.stop = true;
        watch_menu();
        cpu->ss = (uint16_t)(L + JO_SEG_STACK);
        cpu->sp = JO_STACK_TOP;
        cpu->ds = cpu->es = data_seg();
        bool stopped = run(fn);
        kt_polls_stop();
        return stopped && menu_watch.entries == 1;
    }
};

// ---------------------------------------------------------------------------
// Game over.

TEST_P(JoStageEnd, GameOverPath) {
    struct Case {
        const char* name;
        bool sound;
        size_t text_frames;
    };
    for (Case c : {Case{"the song ends after 30 text frames", true, 30}, Case{"without sound", false, 26}}) {
        SCOPED_TRACE(c.name);
        afresh();
        kt_int_calls.clear();
        set8(JO_SOUND_FLAG, c.sound);
        kt_sound.song_state = 0;
        // Each text frame draws the text record: the 30th lets the song end.
        song_ends_after = 30;
        watch_frames();
        ASSERT_TRUE(run_to_menu(jo_game_over));
        // 40 idle frames, then the text frames.
        std::vector<bool> want(40, false);
        want.insert(want.end(), c.text_frames, true);
        EXPECT_EQ(pages, want);
        EXPECT_EQ(texts, c.text_frames);
        if (c.sound) {
            // Faded out at speed 10 first; the song's buffer asked for, the
            // song started; the effects' buffer asked for.
            std::vector<std::string> m = music();
            ASSERT_FALSE(m.empty());
            EXPECT_EQ(m[0], "02/0A");
            bool buffer = false, start = false;
            for (const std::string& s : m) {
                buffer |= s == "06";
                start |= buffer && s == "00";
            }
            EXPECT_TRUE(start);
            EXPECT_EQ(kt_peek8(*cpu, kt_lin(kt_sound.song_seg, kt_sound.song_off)), kt_pattern(0x40, 43)[0]);
            EXPECT_EQ(kt_peek8(*cpu, kt_lin(kt_sound.effect_seg, kt_sound.effect_off)), kt_pattern(0x40, 41)[0]);
        }
        // The menu entered with DS = the data segment.
        EXPECT_EQ(menu_watch.ds, data_seg());
    }
}

TEST_P(JoStageEnd, GameOverInnerEntries) {
    // 0140h: the jump back taken on the flags as they are.
    for (bool zf : {true, false}) {
        SCOPED_TRACE(zf);
        afresh();
        watch_frames();
        cpu->flags = (uint16_t)(0x0202 | (zf ? RT_ZF : 0));
        ASSERT_TRUE(run_to_menu(jo_0140));
        EXPECT_EQ(texts, zf ? 0u : 1u);
        EXPECT_EQ(pages.size(), zf ? 0u : 1u);
    }
    // 013Bh: the status (FFh without sound), then the menu: nothing drawn,
    // no other call.
    afresh();
    watch_frames();
    ASSERT_TRUE(run_to_menu(jo_013b));
    EXPECT_TRUE(kt_jo_call_offsets().empty());
    EXPECT_EQ(menu_watch.ds, data_seg());
}

// ---------------------------------------------------------------------------
// Stage clear.

TEST_P(JoStageEnd, Tally) {
    struct Case {
        const char* name;
        uint16_t gauge;
        uint8_t energy, health;
        uint16_t points;
        size_t gauge_steps, energy_steps, health_steps;
        // The time field (its three digits) of the last time step's frame:
        // what is left of the time with its low four bits dropped, /16 + 1
        // or 0 for 0 (none without a time step).
        std::vector<int> last_time_shown;
    };
    const Case cases[] = {
        {"a full time, nothing else", 7999, 0, 6, 71, 71, 0, 0, {0, 0, 3}},
        {"111: no point from the time", 111, 2, 4, 20, 0, 2, 2, {}},
        {"112 exactly", 112, 0, 5, 1, 1, 0, 1, {0, 0, 0}},
        {"0", 0, 1, 6, 10, 0, 1, 0, {}},
        {"113: the low bits dropped, so the last step leaves 0", 113, 0, 6, 1, 1, 0, 0, {0, 0, 0}},
        {"239 (2 x 112 + 15)", 239, 0, 6, 2, 2, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set({W(JO_GAUGE, c.gauge), B(JO_SPECIAL_ENERGY, c.energy), B(JO_HEALTH, c.health), W(JO_SCORE, 100),
             B(JO_SCORE_HIGH, 0), B(JO_STAGE_CLEARED, 1)});
        sound_on();
        kt_sound.song_state = 0xFF;
        shots_in_flight();
        kt_jo_calls.clear();
        KtPollRecorder polls;
        ASSERT_TRUE(call(jo_stage_clear_tally));
        EXPECT_EQ(differ({W(JO_GAUGE, 0), B(JO_SPECIAL_ENERGY, 0), B(JO_HEALTH, 6), W(JO_SCORE, 100 + c.points)}),
                  "");
        // Effect 19 per step of the time and of the energy, 43 per health
        // point; one idle frame per step, two per health point.
        std::vector<int> want(c.gauge_steps + c.energy_steps, 19);
        want.insert(want.end(), c.health_steps, 43);
        EXPECT_EQ(effects(), want);
        EXPECT_EQ(shown(), c.gauge_steps + c.energy_steps + 2 * c.health_steps);
        // The time fields drawn, frame by frame: three background cells at
        // x 32, then the digits.
        std::vector<std::vector<int>> times;
        const std::vector<JoPut> p = puts();
        for (size_t i = 0; i + 5 < p.size(); i++)
            if (p[i] == JoPut{15, 46, 32, 192}) {
                times.push_back({p[i + 3].sprite, p[i + 4].sprite, p[i + 5].sprite});
                i += 5;
            }
        if (c.gauge_steps) {
            ASSERT_GE(times.size(), c.gauge_steps);
            EXPECT_EQ(times[c.gauge_steps - 1], c.last_time_shown);
        }
        // The tally's PCM effect 0 played, the shots cleared, the stage's
        // effects loaded again last.
        std::vector<KtIntCall> fx = kt_int_calls_of(0x64);
        ASSERT_FALSE(fx.empty());
        EXPECT_EQ(fx.back().ax >> 8, 0x04);
        bool pcm0 = false;
        for (const KtIntCall& k : fx) pcm0 |= k.ax == 0x0300;
        EXPECT_TRUE(pcm0);
        // (the clearing's loop passes the nine records once)
        EXPECT_EQ(kt_poll_count(0x2687), 9u);
        expect_shots_cleared();
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(kt_sound.effect_seg, kt_sound.effect_off)), kt_pattern(0x40, 41)[0]);
    }
}

TEST_P(JoStageEnd, AdvanceStage) {
    set({B(JO_SCHEDULE_HOLD, 1), B(JO_KEEP_MUSIC, 1), B(JO_STAGE_CLEARED, 1), B(JO_STAGE, 3), B(0x29F2, 2),
         B(JO_HEALTH, 2), B(JO_ITEM_COUNTS, 1), B(JO_ITEM_COUNTS + 3, 2), B(JO_SPECIAL_WEAPON, 4),
         B(JO_SPECIAL_ENERGY, 0), W(JO_GAUGE, 5), B(JO_COUNT_99, 7), W(JO_SCORE, 1234)});
    shots_in_flight();
    KtPollRecorder polls;
    ASSERT_TRUE(call(jo_advance_stage));
    EXPECT_EQ(differ({B(JO_SCHEDULE_HOLD, 0), B(JO_KEEP_MUSIC, 0), B(JO_STAGE_CLEARED, 0), B(JO_STAGE, 4),
                      B(0x29F2, 0), B(JO_HEALTH, 6), B(JO_ITEM_COUNTS, 0), B(JO_ITEM_COUNTS + 3, 0),
                      B(JO_SPECIAL_WEAPON, 0), B(JO_SPECIAL_ENERGY, 10), W(JO_GAUGE, 7999), B(JO_COUNT_99, 7),
                      W(JO_SCORE, 1234), B(JO_HUD_HEALTH_SHOWN, 0xFF)}),
              "");
    // The shots cleared (one pass of the loop over the nine records), no
    // other call.
    EXPECT_EQ(kt_poll_count(0x2687), 9u);
    expect_shots_cleared();
    EXPECT_TRUE(kt_jo_call_offsets().empty());
}

TEST_P(JoStageEnd, StageClearPath) {
    set({B(JO_STAGE, 2), W(JO_CAMERA, 0x0120), W(JO_CAMERA + 2, 0x0030), B(JO_STAGE_CLEARED, 1), B(JO_HEALTH, 6),
         B(JO_SPECIAL_ENERGY, 0), W(JO_GAUGE, 0), B(JO_CLEAR_STEP, 7), W(JO_PLAYER_HURT_TIMER, 9),
         B(JO_HUD_FRAME_REQUEST, 0), W(JO_RESTART_SP, 0x0380), W(JO_RESTART_SS, (uint16_t)(L + JO_SEG_STACK))});
    // What the story entries find.
    struct Seen {
        uint8_t clear_step, request, stage;
        uint16_t timer;
    };
    std::vector<Seen> seen;
    auto note = [&](CpuState* cpu) {
        uint16_t d = data_seg();
        seen.push_back(Seen{jo_read8(cpu, d, JO_CLEAR_STEP), jo_read8(cpu, d, JO_HUD_FRAME_REQUEST),
                            jo_read8(cpu, d, JO_STAGE), jo_read16(cpu, d, JO_PLAYER_HURT_TIMER)});
        // The overlay changes registers: the path puts its own back.
        cpu->bx = cpu->cx = cpu->si = 0;
        cpu->ds = cpu->es = 0x1111;
        rt_retf(cpu, 0);
    };
    kt_jo_answer(KT_JO_STORY_CLEAR, note);
    kt_jo_answer(KT_JO_STORY_FINISH, note);
    shots_in_flight();
    // The cleared stage has no picture: the picture routine only shows and
    // draws page 0, which the fade-out before it leaves as they were.
    set16((uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * 2), 0xFFFF);
    pc98_out8(cpu, 0xA4, 1);
    pc98_out8(cpu, 0xA6, 1);
    int pages_at_fade_out = -1;
    kt_jo_answer(kt_jo_grp(0, 14), [&](CpuState* cpu) {
        pages_at_fade_out = video_vram.display_page * 2 + video_vram.access_page;
        rt_retf(cpu, 0);
    });
    KtPollRecorder polls;
    kt_jo_stop_in_stage_title(0x0380 - 2);  // the next stage's title
    kt_jo_mark_registers(cpu, data_seg());
    ASSERT_TRUE(run(jo_stage_clear));
    // The clear entry, the tally (its shots cleared), the finish entry, the
    // advance (its shots cleared), the fade-out, the picture, the slot's
    // load, the stage start (whose stage title the run stops in).
    std::vector<uint16_t> order;
    for (const KtJoCall& k : kt_jo_calls)
        if (strcmp(k.module, twin->name) == 0 || strcmp(k.module, "STORY.COM") == 0 ||
            (strcmp(k.module, "GRPGDC.COM") == 0 && service_of(k) == 14))
            order.push_back(k.off);
    EXPECT_EQ(order, (std::vector<uint16_t>{KT_JO_STORY_CLEAR, KT_JO_STORY_FINISH, kt_jo_grp(0, 14)}));
    EXPECT_EQ(pages_at_fade_out, 3);
    EXPECT_EQ(video_vram.display_page, 0);
    EXPECT_EQ(video_vram.access_page, 0);
    EXPECT_EQ(kt_poll_count(0x2687), 18u);
    expect_shots_cleared();
    for (uint16_t entry : {KT_JO_STORY_CLEAR, KT_JO_STORY_FINISH}) {
        SCOPED_TRACE(entry);
        std::vector<KtJoCall> k = calls_at(entry);
        ASSERT_EQ(k.size(), 1u);
        EXPECT_EQ(k[0].regs.cx, 0x0120);
        EXPECT_EQ(k[0].regs.dx, 0x0030);
        EXPECT_EQ(k[0].regs.es, S);
        EXPECT_EQ(k[0].regs.ds, L);
        EXPECT_EQ(k[0].regs.si, 0x63FC);
        EXPECT_EQ(k[0].regs.ax, L);
        EXPECT_EQ(k[0].ret, entry == KT_JO_STORY_CLEAR ? 0x01D1 : 0x0210);
        // The registers of the path come back after each entry: the next
        // call sees DS = the data segment.
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].clear_step, 0);
    EXPECT_EQ(seen[0].timer, 0);
    EXPECT_EQ(seen[0].stage, 2);
    EXPECT_EQ(seen[1].clear_step, 0xFF);
    EXPECT_EQ(seen[1].request, 1);
    EXPECT_EQ(seen[1].stage, 2);
    for (const KtJoCall& k : grp_calls())
        if (service_of(k) == 14) {
            EXPECT_EQ(k.regs.si, JO_STAGE_PALETTE);
        }
    // The advance; the request and the step as the path leaves them.
    EXPECT_EQ(differ({B(JO_STAGE, 3), B(JO_STAGE_CLEARED, 0), B(JO_CLEAR_STEP, 0), B(JO_HUD_FRAME_REQUEST, 1)}), "");
    // Slot 0 loaded again from its names.
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(var16(JO_SLOT_SHEETS + 2), var16(JO_SLOT_SHEETS))), kt_pattern(0x300, 20)[0]);
    // The jump into the stage start: its polling point, the saved stack.
    EXPECT_EQ(kt_poll_count(0x0238), 1u);
    EXPECT_EQ(kt_jo_stage_title_entry(cpu, 0x0380 - 2).ret, 0x00BC);
}

// ---------------------------------------------------------------------------
// Whole loops: depth at the loop head.

// The story tick's call at the loop head (under its far return, its 8
// words, DS and ES, the loop's return offset).
static bool at_loop_head(CpuState* cpu) {
    return cpu->bp == cpu->es && rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 24)) == 0x00D7;
}

struct JoStageLoop : JoStageEnd {
    std::vector<int> depth_at_head;
    size_t heads = 0;
    // What a pass does at its loop head (before the state check and the
    // player's step), from the first head on; not at the last.
    std::function<void(CpuState*)> at_head;
    // The program entry as the loader leaves it (no frame waits), the
    // eleventh stage's story overlay beside the world's ten; the run ends
    // at loop head `n`.
    void enter(size_t n) {
        heads = n;
        // The eleventh stage's title reads its second form's dissolve name
        // past the three stages' table, at 29B6h.
        put8(0x29B6, (uint8_t)KT_JO_TITLE_LATE);
        put8(0x29B7, (uint8_t)(KT_JO_TITLE_LATE >> 8));
        put8((uint16_t)(JO_STORY_NAMES + 20), 0xE0);
        put8((uint16_t)(JO_STORY_NAMES + 21), 0xA1);
        put_name(0xA1E0, "KTSTORYA.COM");
        put_game_file("KTSTORYA.COM", kt_jo_story_file(10));
        set16(JO_FRAME_VSYNCS, 0);
        cpu->ds = cpu->es = psp;
        cpu->sp = 0x0400;
        kt_jo_title_new_game();
        // The depth at each loop head's story tick.
        kt_jo_answer(KT_JO_STORY_MAIN, [this](CpuState* cpu) {
            if (at_loop_head(cpu)) {
                depth_at_head.push_back(rt_call_depth);
                if (depth_at_head.size() == heads) kt_jo_stop_now();
                if (at_head) at_head(cpu);
            }
            rt_retf(cpu, 0);
        });
    }
    void expect_constant_depth() {
        ASSERT_EQ(depth_at_head.size(), heads);
        for (size_t i = 1; i < depth_at_head.size(); i++)
            EXPECT_EQ(depth_at_head[i], depth_at_head[0]) << "loop head " << i;
    }
};

TEST_P(JoStageLoop, StageAfterStage) {
    enter(11);  // the first stage's loop and ten after a clear each
    // The first pass of each loop clears the stage at its head: that pass
    // shows no frame.
    int clears = 0;
    size_t drawn_after_clear = 0;
    bool cleared = false;
    at_head = [&](CpuState* cpu) {
        jo_write8(cpu, data_seg(), JO_STAGE_CLEARED, 1);
        cleared = true;
        clears++;
    };
    kt_jo_answer(kt_jo_grp(0, 2), [&](CpuState* cpu) {
        drawn_after_clear += cleared;
        rt_retf(cpu, 0);
    });
    kt_jo_answer(KT_JO_STORY_CLEAR, [&](CpuState* cpu) {
        cleared = false;
        rt_retf(cpu, 0);
    });
    ASSERT_TRUE(run(jo_main));
    expect_constant_depth();
    EXPECT_EQ(clears, 10);
    EXPECT_EQ(drawn_after_clear, 0u);
    EXPECT_EQ(var8(JO_STAGE), 10);
}

TEST_P(JoStageLoop, GameOverAfterGameOver) {
    enter(11);  // the first stage's loop and ten after a game over each
    // At each loop head the player is lost with no life left: the pass's
    // state check leads into the game-over path. The menu is answered by
    // its keys: Z (button 1) held from its first wait confirms the first
    // choice, which starts the stage again (the new-game state, the stage
    // start at 0096h); the key is let go at the next loop head.
    menu_watch = MenuWatch{};
    menu_watch.key = 0x29;
    std::vector<uint8_t> health_at_head, stage_at_head;
    at_head = [&](CpuState* cpu) {
        uint16_t d = data_seg();  // DS is the program's code segment here
        health_at_head.push_back(jo_read8(cpu, d, JO_HEALTH));
        stage_at_head.push_back(jo_read8(cpu, d, JO_STAGE));
        host_key_set_held(menu_watch.key, 0);
        menu_watch.inside = false;
        jo_write8(cpu, d, JO_HEALTH, 0);
        jo_write8(cpu, d, JO_COUNT_99, 0);
    };
    kt_jo_answer(kt_jo_grp(0, 2), [](CpuState* cpu) {
        watch_menu();
        rt_retf(cpu, 0);
    });
    // A menu that draws a frame (service 30) did not take the key on its
    // first one: the run ends there (and the counts below fail) instead of
    // waiting forever.
    size_t menu_frames = 0;
    kt_jo_answer(kt_jo_grp(0, 30), [&](CpuState* cpu) {
        menu_frames++;
        kt_jo_stop_now();
        rt_retf(cpu, 0);
    });
    // The menu's fades (with the stage's palette; the stage title fades its
    // picture's) from the first loop head on (the title's before it).
    size_t fades = 0;
    kt_jo_answer(kt_jo_grp(0, 14), [&](CpuState* cpu) {
        fades += !depth_at_head.empty() && cpu->si == JO_STAGE_PALETTE;
        rt_retf(cpu, 0);
    });
    watch_menu();
    bool stopped = run(jo_main);
    kt_polls_stop();
    host_key_set_held(menu_watch.key, 0);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(menu_frames, 0u);
    expect_constant_depth();
    EXPECT_EQ(menu_watch.entries, 10);
    // Each menu faded out once for the retry and the stage began again with
    // the new-game state.
    EXPECT_EQ(fades, 10u);
    ASSERT_EQ(health_at_head.size(), 10u);
    for (size_t i = 0; i < health_at_head.size(); i++) {
        EXPECT_EQ(health_at_head[i], 6) << "loop head " << i;
        EXPECT_EQ(stage_at_head[i], stage_at_head[0]) << "loop head " << i;
    }
}

// ---------------------------------------------------------------------------
// A save state in the loop that the stage-clear path entered.

struct JoClearRun : KtJoTest {
    void SetUp() override {
        KtJoTest::SetUp();
        std::string dir = kt_temp_dir() + "/jo-states-after-clear";
        mkdir(dir.c_str(), 0755);
        kt_setenv("KESTO_STATE_DIR", dir.c_str());
        // Button 1 at once confirms the title's new game.
        kt_setenv("KESTO_KEYS", "1:29:3,20:43:15,70:4b:40");
        start_machine("none");
        kt_sound_install_apart(cpu);
        kt_sound.song_state = 0xFF;  // the tally waits for the song's end
        put_world();
        for (uint16_t at : {0x9CFA, 0x9D10}) {
            put_name(at, at == 0x9CFA ? "KTEFFSTG" : "KTEFFTLY");
            put_game_file(at == 0x9CFA ? "KTEFFSTG" : "KTEFFTLY", kt_pattern(0x40, at));
        }
        // The world placed at each service 10 (the set-up's, then the
        // title's, before the title loads its slot).
        kt_jo_answer(kt_jo_grp(0, 10), [](CpuState* cpu) {
            kt_jo_world_placed_at_driver(cpu);
            kt_jo_retf(cpu);
        });
        // At each loop head: the stage is cleared in the tenth pass; the
        // input is summed into the state so that the end state depends on
        // the frames played.
        kt_jo_answer(KT_JO_STORY_MAIN, [](CpuState* cpu) {
            if (at_loop_head(cpu)) {
                uint16_t d = kt_jo_story_data;
                if (rt_read8(cpu, d, JO_STAGE) == 0 && rt_read16(cpu, d, 0x3122) == 9)
                    rt_write8(cpu, d, JO_STAGE_CLEARED, 1);
                rt_write16(cpu, d, 0x3122, (uint16_t)(rt_read16(cpu, d, 0x3122) + 1));
                rt_write16(cpu, d, 0x3120,
                           (uint16_t)(rt_read16(cpu, d, 0x3120) * 3 + rt_read16(cpu, d, JO_INPUT)));
            }
            kt_jo_story_main_part(cpu);
        });
    }
    void TearDown() override {
        kt_setenv("KESTO_STATE_DIR", nullptr);
        kt_setenv("KESTO_KEYS", nullptr);
        kt_setenv("KESTO_STATE_SAVE_AT", nullptr);
        kt_setenv("KESTO_STATE_LOAD", nullptr);
        KtJoTest::TearDown();
    }
    static std::string end_state(const KtChild& c) {
        size_t at = c.err.find("frame limit");
        size_t s = at == std::string::npos ? at : c.err.find("state ", at);
        return s == std::string::npos ? std::string("(none)") : c.err.substr(s + 6, 16);
    }
};

TEST_F(JoClearRun, StateSavedAfterAClearLoadsAtTheFirstCheckpoint) {
    kt_setenv("KESTO_STATE_SAVE_AT", "200:3");
    KtChild first = run_jo(" 1", [] { pc98_clock.max_frames = 300; });
    ASSERT_EQ(first.exit_code, 0) << first.err;
    ASSERT_NE(first.err.find("Saved to slot 3"), std::string::npos) << first.err;
    // Saved in the next stage's loop: its story overlay was loaded before.
    size_t story = first.err.find("KTSTORY1.COM"), saved = first.err.find("Saved to slot 3");
    ASSERT_NE(story, std::string::npos) << first.err;
    EXPECT_LT(story, saved);
    kt_setenv("KESTO_STATE_SAVE_AT", nullptr);
    kt_setenv("KESTO_STATE_LOAD", "3");
    KtChild second = run_jo(" 1", [] { pc98_clock.max_frames = 300; });
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(second.err.find("Loaded slot 3"), std::string::npos) << second.err;
    EXPECT_NE(end_state(first), "(none)");
    EXPECT_EQ(end_state(second), end_state(first));
}

KT_JO_BUILDS(JoStageEnd);

KT_JO_BUILDS(JoStageLoop);

}  // namespace

}  // namespace jo_stage_end_test
