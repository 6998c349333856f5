// The calls into the story overlay in the English build, the story tick's
// trigger scan, the event entry and the story frame, against the
// instructions rebuilt at their offsets and run by the interpreter.
#include <gtest/gtest.h>

#include "tests/translated/en/jo/en_jo_objects_fixture.h"
#include "tests/translated/en/jo/en_jo_objects_listing.h"

namespace en_jo_story_calls_diff_test {

namespace {

struct EnJoStoryCallsDiff : EnJoObjectsDiff {
    uint16_t S = 0;
    KtBytes bytes;
    void SetUp() override {
        EnJoObjectsDiff::SetUp();
        S = (uint16_t)(L + JO_SEG_STORY_AREA);
        kt_poke_bytes(*cpu, kt_lin(S, 0), kt_jo_story_file(0));
        kt_jo_add_fakes();
        kt_jo_world_placed(cpu);
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_story_calls_listing(data_seg(), S), &bytes, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_story_tick_listing(data_seg(), S), &tick_bytes, &error)) << error;
    }
    KtBytes tick_bytes;
};

// The story tick over trigger lists: each case puts its list (10-byte
// records: column, row, width, height, handler) as section `section`'s, the
// player at a cell, and names the handlers that must run, in order. The
// first handler rewrites the far pointer's segment (as a driver call
// would) and every register; the next must still be called in the story
// segment with the scan's registers.
TEST_F(EnJoStoryCallsDiff, StoryTickAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        uint8_t section;
        std::vector<uint16_t> list;  // without the end word
        uint16_t col, row;
        std::vector<int> fired;
    };
    const uint16_t H0 = kt_jo_story_handler(0), H1 = kt_jo_story_handler(1);
    const Case cases[] = {
        {"an empty list: the main entry only", 0, {}, 10, 5, {}},
        {"a 0 x 0 box in its cell", 0, {10, 5, 0, 0, H0}, 10, 5, {0}},
        {"a 0 x 0 box, the next column", 0, {10, 5, 0, 0, H0}, 11, 5, {}},
        {"a 0 x 0 box, the row below", 0, {10, 5, 0, 0, H0}, 10, 6, {}},
        {"a 0 x 0 box, the column before", 0, {10, 5, 0, 0, H0}, 9, 5, {}},
        {"two overlapping boxes in list order", 3, {8, 0, 4, 10, H0, 10, 2, 0, 8, H1}, 10, 5, {0, 1}},
        {"the last column and row of a box", 1, {3, 2, 2, 3, H1}, 5, 5, {1}},
        {"one past the last row", 1, {3, 2, 2, 3, H1}, 5, 6, {}},
        {"a box whose right end wraps holds no cell", 2, {0xFFF0, 0, 0x20, 4, H0, 4, 0, 1, 9, H1}, 5, 3, {1}},
    };
    KtDiffRoutine s = routine(0x3C2B, tick_bytes, 0x3C2B, jo_story_tick);
    s.native_segments.push_back(S);
    for (int n = 0; n < 2; n++)
        kt_jo_answer(kt_jo_story_handler(n), [n](CpuState* c) {
            if (n == 0) rt_write16(c, c->ds, 0x08F4, 0x1234);
            c->ax = c->bx = c->cx = c->dx = c->si = c->di = c->bp = 0x5555;
            c->ds = c->es = 0x2222;
            kt_jo_retf(c);
        });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        kt_jo_calls.clear();
        const uint16_t list = (uint16_t)(KT_JO_STORY_LISTS + 2);
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {k.name, [&](CpuState* c) {
                                                   for (int w = 0; w < 8; w++)
                                                       kt_poke16(*c, kt_lin(S, (uint16_t)(8 + 2 * w)), KT_JO_STORY_LISTS);
                                                   kt_poke16(*c, kt_lin(S, (uint16_t)(8 + 2 * k.section)), list);
                                                   for (size_t i = 0; i < k.list.size(); i++)
                                                       kt_poke16(*c, kt_lin(S, (uint16_t)(list + 2 * i)), k.list[i]);
                                                   kt_poke16(*c, kt_lin(S, (uint16_t)(list + 2 * k.list.size())), 0xFFFF);
                                                   set_camera(0x0140, 0x0060);
                                                   set8(0x29F2, k.section);
                                                   set16(JO_PLAYER_X, (uint16_t)(4 * k.col + 3));
                                                   set16(JO_PLAYER_Y, (uint16_t)(16 * k.row + 15));
                                                   at_home(c);
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(kt_jo_changed(before, r.translation.regs), "");
        // The translation's calls (the second half of the notes): the
        // handlers in order, then the main entry.
        std::vector<KtJoCall> story = kt_jo_calls_of(kt_jo_calls[0].module);
        ASSERT_EQ(story.size() % 2, 0u);
        std::vector<KtJoCall> mine(story.begin() + (long)story.size() / 2, story.end());
        ASSERT_EQ(mine.size(), k.fired.size() + 1);
        for (size_t i = 0; i < mine.size(); i++) {
            const bool main = i == k.fired.size();
            const CpuState& at = mine[i].regs;
            EXPECT_EQ(mine[i].off, main ? (uint16_t)KT_JO_STORY_MAIN : kt_jo_story_handler(k.fired[i]));
            EXPECT_EQ(mine[i].ret, main ? 0x3CD3 : 0x3CA0);
            EXPECT_EQ(at.cs, S);
            EXPECT_EQ(at.ax, L);
            EXPECT_EQ(at.ds, L);
            EXPECT_EQ(at.es, S);
            EXPECT_EQ(at.si, 0x63FC);
            EXPECT_EQ(at.cx, 0x0140);
            EXPECT_EQ(at.dx, 0x0060);
            EXPECT_EQ(at.bx, before.w[1]);
            EXPECT_EQ(at.di, before.w[5]);
            if (main) {
                EXPECT_EQ(at.bp, S);
            } else {
                size_t rec = 0;
                while (k.list[5 * rec + 4] != kt_jo_story_handler(k.fired[i]) ) rec++;
                EXPECT_EQ(at.bp, list + 10 * rec);
            }
        }
    }
}

// The event entry: AX as the caller had it (AL the event code, AH as the
// screen update left it), CX/DX the camera, DS:SI the story dispatcher,
// ES the story segment, return 6BD7h; every register kept.
TEST_F(EnJoStoryCallsDiff, EventEntryAgreesWithItsInstructions) {
    KtDiffRoutine s = routine(0x6BA6, bytes, 0x6BA6, jo_story_event);
    s.native_segments.push_back(S);
    kt_jo_answer(KT_JO_STORY_EVENT, [](CpuState* c) {
        c->ax = c->bx = c->cx = c->dx = c->si = c->di = c->bp = 0x7777;
        c->ds = c->es = 0x1111;
        kt_jo_retf(c);
    });
    for (uint16_t ax : {0x3400, 0x0001}) {
        kt_jo_calls.clear();
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {"event", [&](CpuState* c) {
                                                   set_camera(0x0140, 0x0060);
                                                   at_home(c);
                                                   c->ax = ax;
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(kt_jo_changed(before, r.translation.regs), "");
        auto called = calls_at(KT_JO_STORY_EVENT);
        ASSERT_EQ(called.size(), 2u);
        const CpuState& at = called[1].regs;
        EXPECT_EQ(at.ax, ax);
        EXPECT_EQ(at.cx, 0x0140);
        EXPECT_EQ(at.dx, 0x0060);
        EXPECT_EQ(at.ds, L);
        EXPECT_EQ(at.si, 0x63FC);
        EXPECT_EQ(at.es, S);
        EXPECT_EQ(at.bx, before.w[1]);
        EXPECT_EQ(at.bp, before.w[6]);
        EXPECT_EQ(called[1].ret, 0x6BD7);
    }
}

// The story frame (6BE7h): the count reset, the frame's second half, the
// trigger scan with the story overlay's main entry, the position sync, then
// the wait until the count reaches 4 (polling point 6BFFh), DS kept and AX
// the count reached. The vertical syncs come from the program's handler in
// both runs. A count left high before the call does not shorten the wait; a
// frame whose work already took more than four syncs passes the wait once.
TEST_F(EnJoStoryCallsDiff, StoryFrameWaitsFourVsyncsAndAgreesWithItsInstructions) {
    ASSERT_TRUE(call(jo_install_vsync));
    KtDiffRoutine s = routine(0x6BA6, bytes, 0x6BE7, jo_story_frame);
    s.native_segments.push_back(S);
    s.callees = {{0x15B3, jo_reset_vsync_counter}, {0x023B, jo_player_frame}, {0x3C2B, jo_story_tick},
                 {0x2785, jo_sync_player_position}, {0x15AE, jo_get_vsync_counter}};
    struct Case {
        const char* name;
        uint16_t count_before;
        int slow_syncs;  // vertical syncs the overlay's main entry waits for
    } cases[] = {
        {"a short frame", 0, 0},
        {"a count left high", 0xFFFF, 0},
        {"a count of 3 left", 3, 0},
        {"the work longer than four syncs", 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_jo_calls.clear();
        kt_jo_answer(KT_JO_STORY_MAIN, [&](CpuState* cp) {
            // A wait of the overlay's own, polling as a loop does.
            const uint16_t start = rt_read16(cp, L, JO_VSYNC_COUNTER);
            while ((uint16_t)(rt_read16(cp, L, JO_VSYNC_COUNTER) - start) < c.slow_syncs) {
                cp->cycles += 2;
                rt_poll(cp, 0x7001);
            }
            kt_jo_retf(cp);
        });
        const int32_t frames_before = pc98_frame_counter();
        KtDiffResult r = kt_diff_case(cpu, s, {c.name, [&](CpuState* cp) {
                                                   at_home(cp);
                                                   cp->ds = 0x4321;
                                                   rt_write16(cp, L, JO_VSYNC_COUNTER, c.count_before);
                                                   cp->flags |= RT_IF;
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        const KtRegs& t = r.translation.regs;
        EXPECT_EQ(t.w[9], 0x4321);  // DS kept
        EXPECT_EQ(t.w[0], cs16(JO_VSYNC_COUNTER));
        const int32_t frames = pc98_frame_counter() - frames_before;
        size_t waits = 0;
        for (const KtPoll& p : r.translation.polls) waits += (p.key & 0xFFFF) == 0x6BFF;
        if (c.slow_syncs) {
            // The screen update's sync and the overlay's five: one pass.
            EXPECT_EQ(t.w[0], 6);
            EXPECT_EQ(waits, 1u);
        } else {
            EXPECT_EQ(t.w[0], 4);
            EXPECT_GT(waits, 1u);
            EXPECT_GE(frames, 4);
            EXPECT_LE(frames, 5);
        }
        // The overlay's main entry once in each run, from the nested tick.
        EXPECT_EQ(calls_at(KT_JO_STORY_MAIN).size(), 2u);
    }
    call(jo_remove_vsync);
}

}  // namespace

}  // namespace en_jo_story_calls_diff_test
