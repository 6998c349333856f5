// The call into the story overlay's event entry in the English build
// against the instructions rebuilt at their offsets and run by the
// interpreter.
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

}  // namespace
