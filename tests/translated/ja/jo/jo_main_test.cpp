// The main routine on the placed image with the files it loads and fake
// drivers, decoder and story overlay, every routine without translation
// answered by the recorder: the number of the command tail, the start-up's
// calls, the frame loop's pass, the frame pacing by the vertical-sync
// counter, and the unwinding of the native chain at each load of a fresh
// stack.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/jo/jo.h"
#include "translated/ja/jo/jo_objects.h"

namespace jo_main_test {

namespace {

struct JoMain : KtJoTest, KtJoBuild {
    JoMain() { program = GetParam(); }
    // The program entry as the loader leaves it: DS = ES = the PSP. No
    // frame waits (the vertical-sync handler is not installed).
    void enter_as_loaded(const char* tail) {
        place(tail);
        put_world();
        set16(JO_FRAME_VSYNCS, 0);
        cpu->ds = cpu->es = psp;
        cpu->sp = 0x0400;
    }
    // The calls recorded from index `from` on, those of the graphics
    // driver (the drawing of the screen update) left out.
    std::vector<uint16_t> offsets_from(size_t from) {
        std::vector<uint16_t> v;
        for (size_t i = from; i < kt_jo_calls.size(); i++)
            if (strcmp(kt_jo_calls[i].module, "GRPGDC.COM") != 0) v.push_back(kt_jo_calls[i].off);
        return v;
    }
    // The index of the n-th call of the story tick's main entry (the first
    // call of that entry is the loader's start of the overlay).
    size_t tick(int nth) { return index_of(KT_JO_STORY_MAIN, nth + 1); }
    // Record 0 live where the player stands, touching it, with the fake
    // stage overlay's contact handler kt_jo_enemy(9).
    void touching_object() {
        uint16_t r = JO_OBJECT_TABLE;
        set8(r + JO_OBJ_IN_VIEW, 1);
        set8(r + JO_OBJ_ACTIVE, 1);
        set8(r + JO_OBJ_HIT_POINTS, 0xFF);  // invulnerable: no shot test
        set8(r + JO_OBJ_TOUCH_ENABLED, 1);
        set8(r + JO_OBJ_CULL_MODE, 0xFF);
        set8(r + JO_OBJ_PARENT, JO_OBJ_NONE);
        set16(r + JO_OBJ_HALF_WIDTH, 4);
        set16(r + JO_OBJ_HEIGHT, 40);
        set16(r + JO_OBJ_X, 50);
        set16(r + JO_OBJ_Y, 100);
        set16(r + JO_OBJ_CONTACT_SEG, (uint16_t)(L + JO_SEG_ENEMY_AREA));
        set16(r + JO_OBJ_CONTACT_OFF, kt_jo_enemy(9));
        set16(JO_PLAYER_X, 50);
        set16(JO_PLAYER_Y, 100);
        // The view that the stage start's story overlay leaves, which the
        // frame's position sync turns into that world position.
        kt_jo_story_view.camera_x = 0;
        kt_jo_story_view.camera_y = 0;
        kt_jo_story_view.view_x = 50 - 4;
        kt_jo_story_view.view_y = 100 - 47;
    }
    // A live shot in record 1 whose routine (the shot-kind table's word for
    // weapon 0) has no entry: the recorder answers it as the shot pass, the
    // player's last step but the position sync, runs it. On its stack: its
    // return, SI, CX, the pass's return into the player, the player's.
    enum : uint16_t { SHOT_PROBE = 0x3F19 };
    void shot_probe() {
        set8(JO_SHOT_TABLE + 0x20, 1);
        set8(JO_SHOT_TABLE + 0x20 + 7, 1);
        set8(JO_SPECIAL_WEAPON, 0);
        set_cs16(JO_SHOT_KIND_TABLE, SHOT_PROBE);
    }
    size_t index_of(uint16_t off, int nth = 1) {
        for (size_t i = 0; i < kt_jo_calls.size(); i++)
            if (kt_jo_calls[i].off == off && --nth == 0) return i;
        ADD_FAILURE() << "no call of " << std::hex << off;
        return 0;
    }
};

// ---------------------------------------------------------------------------
// The tail's number.

TEST_P(JoMain, ReadTailNumber) {
    struct Case {
        const char* text;  // from the character after the blank, CR-ended
        uint8_t al;
        bool cf, zf;
        uint16_t si_step;  // SI after, from the start of the text
    };
    const Case cases[] = {
        {"3\r", 3, false, false, 1},   {"0\r", 0, false, false, 1},  {"A\r", 0, true, true, 0},
        {"\r", 0, true, true, 0},      {"12A\r", 12, false, false, 2}, {"257\r", 1, false, false, 3},
        {"99\r", 99, false, false, 2}, {"/\r", 0, true, true, 0},    {":\r", 0, true, true, 0},
    };
    place();
    for (const Case& c : cases) {
        kt_poke_str(*cpu, kt_lin(data_seg(), 0xA400), c.text, false);
        cpu->si = 0xA400;
        cpu->flags = 0x0202 | (c.cf ? 0 : RT_CF) | (c.zf ? 0 : RT_ZF);
        ASSERT_TRUE(call(jo_read_tail_number)) << c.text;
        EXPECT_EQ(rt_al(cpu), c.al) << c.text;
        EXPECT_EQ((cpu->flags & RT_CF) != 0, c.cf) << c.text;
        EXPECT_EQ((cpu->flags & RT_ZF) != 0, c.zf) << c.text;
        EXPECT_EQ(cpu->si, 0xA400 + c.si_step) << c.text;
    }
}

TEST_P(JoMain, StageIndexFromTheTail) {
    struct Case {
        const char* tail;
        uint8_t stage;
    };
    const Case cases[] = {{" 3", 2}, {" 0", 0}, {" A", 0}, {"", 0}, {" 12A", 11}, {" 257", 0}, {" 1", 0}};
    for (const Case& c : cases) {
        kt_jo_recorder_reset();
        set8(JO_STAGE, 0xEE);
        enter_as_loaded(c.tail);
        kt_jo_stop_at(kt_jo_grp(0, 12));  // the set-up's first driver service
        ASSERT_TRUE(run(jo_main)) << c.tail;
        EXPECT_EQ(var8(JO_STAGE), c.stage) << '"' << c.tail << '"';
    }
}

// ---------------------------------------------------------------------------
// Start-up.

TEST_P(JoMain, StartUpCallsInOrder) {
    struct Case {
        uint8_t sound, ext;
    };
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "sound " << (int)c.sound << " ext " << (int)c.ext);
        kt_jo_recorder_reset();
        set8(JO_INPUT_MODE, 2);
        enter_as_loaded(" 5");
        for (int i = 0; i < 0x140; i++) set8((uint16_t)(JO_EXTENDED_INDEX + i), 0);
        // The set-up's first driver service sees the stage from the tail.
        uint8_t stage_at_setup = 0xEE;
        kt_jo_answer(kt_jo_grp(0, 12), [&](CpuState* cpu) {
            stage_at_setup = jo_var8(cpu, JO_STAGE);
            rt_retf(cpu, 0);
        });
        // The title, confirming the new game, decides the sound flag, the
        // option and the stage at its fade-out. On the stack there: the
        // driver's far return, BP, the gate's return, ES, DS, the eight
        // words, the title's return.
        CpuState title_regs{};
        uint16_t title_ret = 0, gate_ret = 0;
        kt_jo_title_new_game([&](CpuState* cpu) {
            EXPECT_EQ(jo_var8(cpu, JO_INPUT_MODE), 0);
            title_regs = *cpu;
            title_regs.cs = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 2));
            gate_ret = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 6));
            title_regs.es = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 8));
            title_regs.ds = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 10));
            title_regs.sp = (uint16_t)(cpu->sp + 28);
            title_ret = rt_read16(cpu, cpu->ss, title_regs.sp);
            jo_put8(cpu, JO_SOUND_FLAG, c.sound);
            jo_put8(cpu, JO_EXT_MEMORY_OPTION, c.ext);
            jo_put8(cpu, JO_STAGE, 7);
        });
        // The option as the new-game state finds it, seen at the page flip
        // right behind it.
        uint8_t ext_at_new_game = 0xEE;
        kt_jo_answer(kt_jo_grp(0, 2), [&](CpuState* cpu) {
            ext_at_new_game = jo_read8(cpu, data_seg(), JO_EXT_MEMORY_OPTION);
            rt_retf(cpu, 0);
        });
        kt_jo_stop_in_stage_title(0x03FC);
        ASSERT_TRUE(run(jo_main));

        bool copy = c.sound && c.ext;
        // The driver's set-up services, the title (its set-up with the
        // decoder's run, the new game confirmed on its first frame, its
        // fade-out), (the new-game state,) the page flip after the slot
        // loads, then the stage title, stopped in.
        const uint16_t flip = kt_jo_grp(0, 2);
        std::vector<uint16_t> want = {kt_jo_grp(0, 12), kt_jo_grp(0, 22), kt_jo_grp(0, 0), kt_jo_grp(0, 10),
                                      kt_jo_grp(0, 10), kt_jo_grp(0, 2),  0x0000,           kt_jo_grp(0, 23),
                                      kt_jo_grp(0, 31), kt_jo_grp(0, 13), kt_jo_grp(0, 14), kt_jo_grp(0, 22),
                                      flip};
        ASSERT_EQ(kt_jo_call_offsets(), want);
        EXPECT_EQ(var8(JO_HEALTH), 6);  // the new-game state ran
        EXPECT_EQ(var8(JO_COUNT_99), 2);
        // The title called at 0040h with the stack and segments of the
        // start-up; the stage title at 00BCh from the stage start, on the
        // same stack, with the same segments (as it saved them).
        EXPECT_EQ(title_ret, 0x0040);
        EXPECT_EQ(gate_ret, 0x0434);
        EXPECT_EQ(title_regs.cs, L);
        EXPECT_EQ(title_regs.ss, L + 0x5B19);
        EXPECT_EQ(title_regs.sp, 0x03FC);
        EXPECT_EQ(title_regs.ds, data_seg());
        EXPECT_EQ(title_regs.es, data_seg());
        KtJoTitleEntry stage_title = kt_jo_stage_title_entry(cpu, 0x03FC);
        EXPECT_EQ(stage_title.ret, 0x00BC);
        EXPECT_EQ(cpu->cs, L);
        EXPECT_EQ(cpu->ss, L + 0x5B19);
        EXPECT_EQ(stage_title.ds, data_seg());
        EXPECT_EQ(stage_title.es, data_seg());
        EXPECT_EQ(stage_at_setup, 4);  // the tail's 5, less 1
        EXPECT_EQ(ext_at_new_game, copy ? 0 : c.ext);
        // The extended copy (the index file read) only with both set.
        EXPECT_EQ(var8(JO_EXTENDED_INDEX), copy ? kt_pattern(0x140, 10)[0] : 0);
        // The driver and the status-line sheet loaded before the set-up;
        // the three slots with their names, one behind the other.
        EXPECT_EQ(kt_peek16(*cpu, kt_lin((uint16_t)(L + JO_SEG_DRIVER_AREA), 0)), kt_jo_grp(0, 0));
        EXPECT_EQ(var8(JO_HUD_SHEET), kt_pattern(0x100, 7)[0]);
        uint16_t seg = (uint16_t)(L + JO_OWN_PARAGRAPHS);
        for (int s = 0; s < 3; s++) {
            SCOPED_TRACE(s);
            EXPECT_EQ(var16((uint16_t)(JO_SLOT_SHEETS + 4 * s + 2)), seg);
            EXPECT_EQ(kt_peek8(*cpu, kt_lin(seg, 0)), kt_pattern((size_t)(0x300 + 0x10 * s), (uint32_t)(20 + s))[0]);
            EXPECT_EQ(var8((uint16_t)(0x3400 + 0x40 * s)), kt_pattern(0x20, (uint32_t)(30 + s))[0]);
            seg = (uint16_t)(seg + (0x300 + 0x10 * s) / 16);
        }
        EXPECT_EQ(kt_jo_calls[index_of(flip)].regs.bp, 4);  // service 2 through the gate
        EXPECT_EQ(var16(JO_RESTART_SP), 0x03FE);
        EXPECT_EQ(var16(JO_RESTART_SS), L + 0x5B19);
        EXPECT_EQ(var8(JO_STAGE), 7);
        // The stage start: stack from the saved words (the title's return
        // offset at 03FCh), interrupts on.
        EXPECT_EQ(cpu->flags & RT_IF, RT_IF);
        pc98_out8(cpu, 0x02, (uint8_t)(pc98_in8(cpu, 0x02) | 0x04));
    }
}

TEST_P(JoMain, StageStartSetsItsWordsBeforeTheTitle) {
    place();
    set16(JO_DEMO_POS, 0x1111);
    set16(JO_PLAYER_FACING, 0x2222);
    set16(JO_RESTART_FACING, 0x3333);
    set16(JO_RESTART_SP, 0x0300);
    set16(JO_RESTART_SS, (uint16_t)(L + 0x5B19));
    put_world();
    cpu->ds = 0x1000;
    cpu->sp = 0x0100;
    // The stage title's first picture (its call of the decoder): the words
    // set before the title, which was entered from 00BCh on the saved stack
    // with DS = the data segment.
    int pictures = 0;
    kt_jo_answer(0, [&](CpuState* cpu) {
        if (pictures++ == 0) {
            uint16_t d = data_seg();
            EXPECT_EQ(jo_read16(cpu, d, JO_DEMO_POS), 0);
            EXPECT_EQ(jo_read16(cpu, d, JO_PLAYER_FACING), 1);
            EXPECT_EQ(jo_read16(cpu, d, JO_RESTART_FACING), 1);
            KtJoTitleEntry title = kt_jo_stage_title_entry(cpu, 0x02FE);
            EXPECT_EQ(title.ret, 0x00BC);
            EXPECT_EQ(title.ds, d);
        }
        kt_jo_retf(cpu);
    });
    kt_jo_stop_at(KT_JO_STORY_MAIN);  // the story overlay started by jo_load_story
    ASSERT_TRUE(run(jo_stage_start));
    EXPECT_GT(pictures, 0);
    // The title's calls, then the story overlay after it.
    std::vector<uint16_t> order;
    for (const KtJoCall& k : kt_jo_calls)
        if (strcmp(k.module, "STORY.COM") == 0 || strcmp(k.module, "MAGLOAD.COM") == 0) order.push_back(k.off);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), 0);
    EXPECT_EQ(order.back(), KT_JO_STORY_MAIN);
    EXPECT_EQ(std::count(order.begin(), order.end(), KT_JO_STORY_MAIN), 1);
}

// ---------------------------------------------------------------------------
// The frame loop.

TEST_P(JoMain, FramePassCallsInOrder) {
    enter_as_loaded("");
    std::vector<uint16_t> conveyor_at_tick, counter_at_tick, x_at_tick;
    std::vector<uint8_t> parity_at_tick;
    // The stage overlay's schedule tick (from jo_enemy_tick), an object that
    // the player touches (its contact handler from the update pass) and its
    // behaviour (from the behaviour pass).
    kt_jo_answer(kt_jo_enemy(2), [&](CpuState* cpu) {
        conveyor_at_tick.push_back(jo_var16(cpu, JO_CONVEYOR_PUSH));
        counter_at_tick.push_back(jo_cs16(cpu, JO_VSYNC_COUNTER));
        parity_at_tick.push_back(jo_var8(cpu, JO_FRAME_PARITY));
        x_at_tick.push_back(jo_var16(cpu, JO_PLAYER_X));
        kt_jo_retf(cpu);
    });
    // Inside the player: the loop's return offset under the shot that the
    // recorder answers, which starts a hurt time and a shake, which the
    // contact and view steps then count before the screen update.
    shot_probe();
    std::vector<uint16_t> player_return;
    kt_jo_answer(SHOT_PROBE, [&](CpuState* cpu) {
        player_return.push_back(rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 8)));
        jo_put16(cpu, JO_PLAYER_HURT_TIMER, 5);
        jo_put8(cpu, JO_SHAKE_FRAMES, 1);
        jo_put16(cpu, JO_SHAKE_TABLE, 0x4321);
        jo_put16(cpu, JO_VIEW_OFFSET + 2, 0);
        kt_jo_return(cpu);
    });
    // The screen update's first driver call (the main layer's service 9,
    // before the view offset is clamped to the map) notes them; its player
    // drawing leaves values the next pass must reset: the conveyor word,
    // the counter and a world position that the sync puts right.
    std::vector<uint16_t> timer_at_update, shake_at_update;
    kt_jo_answer(kt_jo_grp(0, 9), [&](CpuState* cpu) {
        if (cpu->dx == 0x0B00) {
            uint16_t d = data_seg();
            timer_at_update.push_back(jo_read16(cpu, d, JO_PLAYER_HURT_TIMER));
            shake_at_update.push_back(jo_read16(cpu, d, JO_VIEW_OFFSET + 2));
        }
        rt_retf(cpu, 0);
    });
    kt_jo_answer(0x2210, [&](CpuState* cpu) {
        jo_put16(cpu, JO_CONVEYOR_PUSH, 0x5555);
        jo_cs_put16(cpu, JO_VSYNC_COUNTER, 0x0007);
        jo_put16(cpu, JO_PLAYER_X, 0x7777);
        kt_jo_return(cpu);
    });
    touching_object();
    kt_jo_title_new_game();
    // The stage start's and its idle frame's story ticks, then two passes.
    kt_jo_stop_at(KT_JO_STORY_MAIN, 6);
    ASSERT_TRUE(run(jo_main));
    size_t head = tick(3);
    // The story tick's main entry, (the sync), the stage overlay's tick,
    // contact handler and behaviour from the enemy tick and the object
    // passes, (the state check,) the player's shot that the recorder
    // answers, (the contact and view steps), the screen update's two story
    // events around the player's drawing.
    const std::vector<uint16_t> pass = {KT_JO_STORY_MAIN, kt_jo_enemy(2), kt_jo_enemy(9), kt_jo_enemy(4),
                                        SHOT_PROBE, KT_JO_STORY_EVENT, KT_JO_STORY_EVENT};
    const std::vector<uint16_t> rets = {0x3CD3, 0x4F60, 0x4CA1, 0x471F, 0x3F09, 0x6BD7, 0x6BD7};
    std::vector<uint16_t> two = pass;
    two.insert(two.end(), pass.begin(), pass.end());
    two.push_back(KT_JO_STORY_MAIN);
    ASSERT_EQ(offsets_from(head), two);
    size_t i = 0;
    for (size_t k = head; k < kt_jo_calls.size() && i < rets.size(); k++)
        if (strcmp(kt_jo_calls[k].module, "GRPGDC.COM") != 0) {
            EXPECT_EQ(kt_jo_calls[k].ret, rets[i++]) << i;
        }
    EXPECT_EQ(player_return, (std::vector<uint16_t>{0x00F7, 0x00F7}));
    // The idle frame's update, then the two passes'.
    ASSERT_EQ(timer_at_update.size(), 3u);
    EXPECT_EQ(timer_at_update[1], 4);
    EXPECT_EQ(timer_at_update[2], 4);
    EXPECT_EQ(shake_at_update[1], 0x4321);
    EXPECT_EQ(shake_at_update[2], 0x4321);
    // The stage start's tail before the first pass: its idle frame, then
    // the fade-in through the gate with the stage palette.
    const KtJoCall& fade = kt_jo_calls[head - 1];
    EXPECT_EQ(fade.off, kt_jo_grp(0, 13));
    EXPECT_EQ(fade.regs.bp, 26);
    EXPECT_EQ(fade.regs.si, 0x858F);
    EXPECT_EQ(fade.regs.ds, data_seg());
    // Each pass syncs the world position and clears the conveyor word and
    // the counter, and toggles the parity, before the enemy tick.
    ASSERT_EQ(conveyor_at_tick.size(), 3u);  // the idle frame's and two passes
    for (size_t i = 1; i < 3; i++) {
        EXPECT_EQ(conveyor_at_tick[i], 0);
        EXPECT_EQ(counter_at_tick[i], 0);
        EXPECT_EQ(parity_at_tick[i], parity_at_tick[i - 1] ^ 1);
        EXPECT_EQ(x_at_tick[i], var16(JO_PLAYER_VIEW_X) + var16(JO_CAMERA) + 4);
    }
}

TEST_P(JoMain, ClearedStageLeavesAfterTheViewStep) {
    enter_as_loaded("");
    // The player's shot answered by the recorder clears the stage; the
    // contact and view steps follow, then the loop leaves.
    shot_probe();
    kt_jo_answer(SHOT_PROBE, [&](CpuState* cpu) {
        jo_put8(cpu, JO_STAGE_CLEARED, 1);
        jo_put8(cpu, JO_SHAKE_FRAMES, 1);
        kt_jo_return(cpu);
    });
    touching_object();
    kt_jo_title_new_game();
    // The stage-clear path's first act is the story overlay's clear entry.
    kt_jo_stop_at(KT_JO_STORY_CLEAR);
    ASSERT_TRUE(run(jo_main));
    size_t head = tick(3);
    EXPECT_EQ(offsets_from(head), (std::vector<uint16_t>{KT_JO_STORY_MAIN, kt_jo_enemy(2), kt_jo_enemy(9),
                                                         kt_jo_enemy(4), SHOT_PROBE, KT_JO_STORY_CLEAR}));
    EXPECT_EQ(var8(JO_SHAKE_FRAMES), 0);  // the view step ran
    // Reached by a jump: the stack is as at the loop head, less the path's
    // saved registers (8 words, DS, ES) and the far call's return address.
    EXPECT_EQ(kt_jo_calls.back().regs.sp, 0x03FE - 24);
}

TEST_P(JoMain, FrameWaitWithoutVsyncsReadsTheCounterOnce) {
    place();
    set16(JO_FRAME_VSYNCS, 0);
    set_cs16(JO_VSYNC_COUNTER, 0);
    KtPollRecorder polls;
    ASSERT_TRUE(call(jo_frame_wait));
    EXPECT_EQ(kt_poll_count(0x0194), 1u);
    EXPECT_EQ(cpu->ax, 0);
    // Entered at the comparison: AX is the counter already read.
    cpu->ax = 5;
    set16(JO_FRAME_VSYNCS, 5);
    ASSERT_TRUE(call(jo_0190));
    EXPECT_EQ(kt_poll_count(0x0194), 2u);
}

TEST_P(JoMain, PassLastsTheFramesVsyncsFromTheCounterReset) {
    for (uint16_t vsyncs : {1, 2, 3}) {
        SCOPED_TRACE(vsyncs);
        kt_jo_recorder_reset();
        enter_as_loaded("");
        std::vector<int32_t> frames;
        // The set-up has installed the vertical-sync handler; the title sets
        // the pace (at its fade-out).
        kt_jo_title_new_game([&](CpuState* cpu) { jo_put16(cpu, JO_FRAME_VSYNCS, vsyncs); });
        kt_jo_answer(kt_jo_enemy(2), [&](CpuState* cpu) {  // the tick, right behind the counter reset
            frames.push_back(pc98_frame_counter());
            kt_jo_retf(cpu);
        });
        kt_jo_stop_at(KT_JO_STORY_MAIN, 9);
        ASSERT_TRUE(run(jo_main));
        ASSERT_EQ(frames.size(), 6u);  // the idle frame's and five passes
        for (size_t i = 2; i < frames.size(); i++) {
            EXPECT_GE(frames[i] - frames[i - 1], vsyncs) << i;
            EXPECT_LE(frames[i] - frames[i - 1], vsyncs + 1) << i;
        }
        pc98_out8(cpu, 0x02, (uint8_t)(pc98_in8(cpu, 0x02) | 0x04));
    }
}

// ---------------------------------------------------------------------------
// Unwinding at the loads of a fresh stack.

int nest_left;
int nested_resumed;
TranslatedFn restart_entry;
void nest(CpuState* cpu) {
    if (nest_left-- > 0) {
        rt_call(cpu, nest);
    } else {
        // The game-over menu's jump: DL = 0 for 001Ah, AX = the data
        // segment for 0099h.
        rt_set_dl(cpu, 0);
        cpu->ax = (uint16_t)(cpu->load_seg + JO_SEG_DATA);
        if (restart_entry == jo_001a) kt_jo_hold_title_confirm();  // 001Ah runs the title again
        rt_call(cpu, restart_entry);
    }
    nested_resumed++;
}

TEST_P(JoMain, RestartsUnwindTheNativeChain) {
    // A restart from 001Ah runs the whole start again (the drivers' and the
    // title's files through DOS, slow under Wine): fewer of them. The depth
    // is compared at every loop head, so any growth shows at the second.
    struct Case {
        const char* name;
        TranslatedFn entry;
        int restarts;
    };
    for (Case c : {Case{"001Ah", jo_001a, 300}, Case{"0099h", jo_0099, 3000}}) {
        SCOPED_TRACE(c.name);
        kt_jo_recorder_reset();
        enter_as_loaded(" 2");
        restart_entry = c.entry;
        nested_resumed = 0;
        const int restarts = c.restarts;
        int done = 0;
        std::vector<int> depth_at_head;
        // The story tick's main entry called from the loop head's tick
        // (under its far return, its 8 words, DS and ES, the loop's return
        // offset).
        kt_jo_answer(KT_JO_STORY_MAIN, [&](CpuState* cpu) {
            if (cpu->bp == cpu->es && rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + 24)) == 0x00D7)
                depth_at_head.push_back(rt_call_depth);
            rt_retf(cpu, 0);
        });
        // The player's shot that the recorder answers restarts from 100
        // nested native levels; its reach after the last restart ends the
        // run. A pass that went on after a restart would come back through
        // the nest.
        shot_probe();
        kt_jo_answer(SHOT_PROBE, [&](CpuState* cpu) {
            done++;
            nest_left = 100;
            rt_call(cpu, nest);
        });
        kt_jo_title_new_game();
        kt_jo_stop_at(SHOT_PROBE, restarts + 1);
        ASSERT_TRUE(run(jo_main));
        EXPECT_EQ(done, restarts);
        EXPECT_EQ(nested_resumed, 0);
        ASSERT_EQ(depth_at_head.size(), (size_t)restarts + 1);
        for (size_t i = 1; i < depth_at_head.size(); i++)
            if (depth_at_head[i] != depth_at_head[0]) {
                ADD_FAILURE() << "depth " << depth_at_head[i] << " at loop head " << i << ", "
                              << depth_at_head[0] << " at the first";
                break;
            }
        // 001Ah starts over from the driver load with the stage index 0:
        // the set-up's first driver service once per start.
        if (c.entry == jo_001a) {
            size_t loads = 0;
            for (const KtJoCall& k : kt_jo_calls) loads += k.off == kt_jo_grp(0, 12);
            EXPECT_EQ(loads, (size_t)restarts + 1);
            EXPECT_EQ(var8(JO_STAGE), 0);
        }
    }
}

// Without a base (an inner entry reached first) a restart goes on in place.
TEST_P(JoMain, RestartWithoutABaseGoesOnInPlace) {
    place();
    set16(JO_RESTART_SP, 0x03FE);
    set16(JO_RESTART_SS, (uint16_t)(L + 0x5B19));
    cpu->ax = data_seg();
    kt_jo_stop_in_stage_title(0x03FC);
    int depth = rt_call_depth;
    ASSERT_TRUE(run(jo_0099));
    EXPECT_EQ(rt_call_depth, depth);
    EXPECT_TRUE(kt_jo_calls.empty());
    EXPECT_EQ(kt_jo_stage_title_entry(cpu, 0x03FC).ret, 0x00BC);
}

KT_JO_BUILDS(JoMain);

}  // namespace

}  // namespace jo_main_test
