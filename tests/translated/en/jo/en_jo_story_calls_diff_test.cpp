// The call into the story overlay's event entry and the story frame in the
// English build against the instructions rebuilt at their offsets and run
// by the interpreter.
#include <gtest/gtest.h>

#include "tests/translated/en/jo/en_jo_objects_fixture.h"
#include "tests/translated/en/jo/en_jo_objects_listing.h"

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
    }
};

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
