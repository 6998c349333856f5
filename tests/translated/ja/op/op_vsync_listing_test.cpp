// The opening's main routine up to its scene loop, and its interrupt set-up
// (the start-up vectors, the retrace handler with its hook, its install and
// removal, the IRET stubs, the idle hook) with the skip test, rebuilt as
// listings at their offsets and run by the interpreter against the
// translation.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/pic.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_listing.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_op.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/op/op_second_half.h"
#include "translated/programs/programs.h"

extern const KtListing op_main_listing_built;
extern const KtListing op_vsync_listing_built;
extern const KtListing op_scene_parts_listing_built;
extern const KtListing op_stills_listing_built;

namespace op_vsync_listing_test {

namespace {

const std::string MAIN_SOURCE = kt_listing_source(op_main_listing_built);
const std::string VSYNC_SOURCE = kt_listing_source(op_vsync_listing_built);
const std::string SCENE_PARTS_SOURCE = kt_listing_source(op_scene_parts_listing_built);
const std::string STILLS_SOURCE = kt_listing_source(op_stills_listing_built);
[[maybe_unused]] const bool op_checked =
    kt_check_register("OP.COM", "start", [] { return MAIN_SOURCE; }) &&
    kt_check_register("OP.COM", "interrupt hooks", [] { return VSYNC_SOURCE; }) &&
    kt_check_register("OP.COM", "music scenes and plane copies", [] { return SCENE_PARTS_SOURCE; }) &&
    kt_check_register("OP.COM", "still scenes", [] { return STILLS_SOURCE; });

class OpVsyncListingTest : public KtOpTest {
  protected:
    void SetUp() override {
        KtOpTest::SetUp();
        place();
    }
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(kt_nasm(VSYNC_SOURCE, &bytes, &error)) << error;
        KtImage im = image;
        kt_image_put(im, 0x0277, bytes);
        KtDiffRoutine s = kt_diff_routine(&op_module, im, entry, fn);
        s.seg = seg;
        return s;
    }
};

// The skip test with a key waiting, which it takes: the key buffer is the
// host's, so each run gets its key afresh (the listing's run alone, then the
// translation from the same machine), and their counts, flags, registers and
// what is left in the buffer are compared. Without a key both runs are one
// differential case.
TEST_F(OpVsyncListingTest, TheSkipTestAgreesWithItsInstructions) {
    KtDiffRoutine s = routine(0x0277, op_0277);
    struct Case {
        uint8_t joystick;
        bool key;
        bool skip;
    } cases[] = {
        {0xFF, false, false}, {0xFF, true, true}, {0xEF, true, true}, {0xDF, false, true}, {0x30, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << (int)c.joystick << (c.key ? " with a key" : ""));
        auto input = [&c](CpuState* cpu) {
            host_keyboard = KeyboardState{};
            if (c.key) host_key_change(0x1C, 1);
            kt_sound.joystick = {c.joystick};
            kt_sound.joystick_index = 0;
            cpu->ax = 0xABCD;
            cpu->bx = 0x1234;
            cpu->flags = c.skip ? 0x0202 : 0x0203;
        };
        if (!c.key) {
            KtDiffResult r = kt_diff_case(cpu, s, {"no key", input});
            EXPECT_EQ(r.difference, "");
            EXPECT_EQ((r.translation.regs.w[12] & RT_CF) != 0, c.skip);
            continue;
        }
        KtDiffRun listing = kt_diff_listing_run(cpu, s, {"a key", input});
        ASSERT_EQ(listing.end, "return");
        uint8_t code;
        bool left_by_listing = host_key_fifo_pop(&code, 0);
        input(cpu);
        uint64_t start = cpu->cycles;
        kt_polls_start();
        rt_call(cpu, op_0277);
        kt_polls_stop();
        // The polling points too: the key's path jumps back to the end.
        std::vector<std::pair<uint16_t, uint64_t>> polls, listing_polls;
        for (const KtPoll& p : kt_polls()) polls.push_back({(uint16_t)p.key, p.cycles - start});
        for (const KtPoll& p : listing.polls) listing_polls.push_back({(uint16_t)p.key, p.cycles});
        EXPECT_EQ(polls, listing_polls);
        EXPECT_EQ(cpu->ret_ip, 0xFEED);  // the runner's return address
        EXPECT_EQ(cpu->cycles - start, listing.cycles);
        EXPECT_EQ(cpu->flags, listing.regs.w[12]);
        EXPECT_EQ((cpu->flags & RT_CF) != 0, c.skip);
        EXPECT_EQ(cpu->ax, listing.regs.w[0]);
        EXPECT_EQ(cpu->bx, listing.regs.w[1]);
        EXPECT_EQ(cpu->ax, 0xABCD);
        EXPECT_EQ(cpu->bx, 0x1234);
        // The key is taken only when no button answered first.
        bool left = host_key_fifo_pop(&code, 0);
        EXPECT_EQ(left, left_by_listing);
        EXPECT_EQ(left, (c.joystick & 0x30) != 0x30);
    }
}

// The install and the removal of the retrace handler: flags and IF come
// back as they were, AX, BX and DX are left as the instructions leave them
// (AL the new mask after the install, the vector's segment and CS compared
// in AX and BX by the removal), the vector put back only while it points
// here.
TEST_F(OpVsyncListingTest, TheHookAndItsRemovalAgreeWithTheirInstructions) {
    auto regs = [](uint16_t flags) {
        return [flags](CpuState* c) {
            c->ax = 0x1111, c->bx = 0x2222, c->cx = 0x3333, c->dx = 0x4444;
            c->flags = flags;
        };
    };
    KtDiffRoutine hook = routine(0x02FB, op_02fb);
    for (uint16_t flags : {0x0202, 0x08D7, 0x0002}) {
        SCOPED_TRACE(flags);
        KtDiffResult r = kt_diff_case(cpu, hook, {"hook", regs(flags)});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.translation.regs.w[12], flags);
        EXPECT_EQ(r.translation.regs.w[0] & 0xFF, pc98_pic.master_mask);
        EXPECT_EQ(r.translation.regs.w[3], 0x036B);
    }
    KtDiffRoutine unhook = routine(0x0344, op_0344);
    auto pointing = [&](uint16_t vseg, uint16_t flags) {
        return [vseg, flags, regs](CpuState* c) {
            regs(flags)(c);
            rt_write16(c, c->cs, 0x3A1C, 0x5678);
            rt_write16(c, c->cs, 0x3A1E, 0x1234);
            rt_write16(c, 0, 0x0A * 4, 0x036B);
            rt_write16(c, 0, 0x0A * 4 + 2, vseg ? vseg : c->cs);
        };
    };
    struct Case {
        const char* name;
        uint16_t vseg, flags, ax, dx;
    } cases[] = {
        {"still here", 0, 0x0202, 0x250A, 0x5678},
        {"still here, IF clear", 0, 0x08D7, 0x250A, 0x5678},
        {"hooked since", 0x0040, 0x0202, 0x0040, 0x4444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffResult r = kt_diff_case(cpu, unhook, {c.name, pointing(c.vseg, c.flags)});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.translation.regs.w[12], c.flags);
        EXPECT_EQ(r.translation.regs.w[0], c.ax);
        EXPECT_EQ(r.translation.regs.w[1], seg);
        EXPECT_EQ(r.translation.regs.w[3], c.dx);
        EXPECT_EQ(rt_read16(cpu, 0, 0x0A * 4 + 2), c.vseg ? c.vseg : 0x1234);
    }
}

// One plane of the buffer copy: the segments on by 800h, the flags those of
// the second ADD (a carry where ES wraps), which the caller sees. The
// targets lie clear of the program and its stack.
TEST_F(OpVsyncListingTest, ThePlaneCopyLeavesTheFlagsOfItsLastAdd) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(SCENE_PARTS_SOURCE, &bytes, &error)) << error;
    KtImage im = image;
    kt_image_put(im, 0x122E, bytes);
    KtDiffRoutine s = kt_diff_routine(&op_module, im, 0x1747, op_1747);
    s.seg = seg;
    struct Case {
        uint16_t es, flags_set, flags_clear;
    } cases[] = {
        {0x3000, 0, RT_CF | RT_ZF | RT_SF},
        {0xC000, RT_SF, RT_CF | RT_ZF},
        {0xF800, RT_CF | RT_ZF, RT_SF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.es);
        KtDiffResult r = kt_diff_case(cpu, s, {"es", [&c](CpuState* cpu) {
                                                   cpu->ds = 0x2000;
                                                   cpu->es = c.es;
                                                   cpu->flags = 0x0202 | (c.flags_clear & ~RT_CF);
                                               }});
        EXPECT_EQ(r.difference, "");
        uint16_t flags = r.translation.regs.w[12];
        EXPECT_EQ(flags & (c.flags_set | c.flags_clear), c.flags_set);
        EXPECT_EQ(r.translation.regs.w[10], (uint16_t)(c.es + 0x800));  // ES
        EXPECT_EQ(r.translation.regs.w[9], 0x2800);                    // DS
    }
}

// The line copy's plane routine: DS = buffer 1 + AX, the flags those of that
// ADD, which the caller sees (40 words to the plane at DX, SI and DI kept).
TEST_F(OpVsyncListingTest, TheLineCopyLeavesTheFlagsOfItsAdd) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(SCENE_PARTS_SOURCE, &bytes, &error)) << error;
    KtImage im = image;
    kt_image_put(im, 0x122E, bytes);
    KtDiffRoutine s = kt_diff_routine(&op_module, im, 0x28CE, op_28ce);
    s.seg = seg;
    struct Case {
        uint16_t buffer, ax, flags_set, flags_clear;
    } cases[] = {
        {0x2000, 0x2000, 0, RT_CF | RT_ZF | RT_SF},
        {0x6000, 0x3800, RT_SF, RT_CF | RT_ZF},
        {0xD000, 0x3000, RT_CF | RT_ZF, RT_SF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffer);
        KtDiffResult r = kt_diff_case(cpu, s, {"buffer", [&c](CpuState* cpu) {
                                                   rt_write16(cpu, cpu->cs, 0x39FA, c.buffer);
                                                   cpu->ax = c.ax;
                                                   cpu->dx = 0xA800;
                                                   cpu->si = cpu->di = 0x0FA0;
                                                   cpu->flags = 0x0202 | (c.flags_clear & ~RT_CF);
                                               }});
        EXPECT_EQ(r.difference, "");
        uint16_t flags = r.translation.regs.w[12];
        EXPECT_EQ(flags & (c.flags_set | c.flags_clear), c.flags_set);
        EXPECT_EQ(r.translation.regs.w[9], (uint16_t)(c.buffer + c.ax));  // DS
        EXPECT_EQ(r.translation.regs.w[4], 0x0FA0);                         // SI
    }
}

// A scene that goes on (CF = 0) after changing the counters and registers.
void going_on_scene(CpuState* cpu) {
    rt_write16(cpu, cpu->cs, 0x3A16, (uint16_t)(rt_read16(cpu, cpu->cs, 0x3A16) + 0x0101));
    rt_write16(cpu, cpu->cs, 0x3A1A, (uint16_t)(rt_read16(cpu, cpu->cs, 0x3A1A) + 7));
    cpu->ax = cpu->bx = cpu->cx = cpu->si = cpu->di = cpu->bp = 0x5A5A;
    cpu->ds = cpu->es = 0x1234;
    cpu->cycles += 5;
    rt_clc(cpu);
    rt_ret(cpu, 0);
}

// The main routine from its start: the vectors, the block, the drive, the
// buffers, the glyphs, the decoder unpacked, the palette, the retrace hook,
// the board and the effects, then the scene loop, up to a restart of the
// table. The routines it calls run natively in both runs.
struct OpMainListingTest : OpVsyncListingTest {
    void expect_main(const std::vector<uint16_t>& scenes, int visits) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(kt_nasm(MAIN_SOURCE, &bytes, &error)) << error;
        put_opening_files();
        KtImage im = kt_op_image();
        kt_image_put(im, 0x0100, bytes);
        kt_op_set_scenes(im, scenes);
        image = im;
        set_test_scene(0, going_on_scene);
        // The program's block: the DOS block of its PSP, as the loader
        // leaves it (the routine shrinks it).
        uint16_t psp = dos_alloc_largest(0x1000, 0);
        dos_blocks[dos_find_block(psp)].owner = psp;
        rt_module_add(&twin, psp, 0x1000);
        KtDiffRoutine s = kt_diff_routine(&twin, im, 0x0100, op_0100);
        s.seg = psp;
        s.callees = {{0x0299, op_0299}, {0x09FE, op_09fe}, {0x02EB, op_02eb}, {0x10C2, op_10c2},
                     {0x02F3, op_02f3}, {0x08E9, op_08e9}, {0x0949, op_0949}, {0x093C, op_093c},
                     {0x0863, op_0863}, {0x0928, op_0928}, {0x0CFF, op_0cff}, {0x02FB, op_02fb},
                     {0x0FD2, op_0fd2}, {0x0FD7, op_0fd7}, {0x11DD, op_11dd}, {SCENE, going_on_scene}};
        s.stop_key = 0x020B;
        s.stop_count = visits;
        KtDiffResult r = kt_diff_case(cpu, s, {"from the start", [psp](CpuState* cpu) {
                                                   dos_psp = psp;
                                                   cpu->flags |= RT_IF;
                                               }});
        // The count of the block that calls 11DDh covers the eight
        // instructions after the call as well.
        EXPECT_EQ(kt_diff_ahead_difference(r, 8), "");
        EXPECT_EQ(r.listing.end, "stop");
        int header = 0, restarts = 0, next = 0;
        for (const KtPoll& p : r.translation.polls) {
            header += (p.key & 0xFFFF) == 0x0184;
            restarts += (p.key & 0xFFFF) == 0x020B;
            next += (p.key & 0xFFFF) == 0x0209;
        }
        EXPECT_EQ(header, 3);
        EXPECT_EQ(restarts, visits);
        EXPECT_EQ(next, (int)scenes.size() * visits);
    }
    enum : uint16_t { SCENE = KT_OP_TEST_SCENES };
};

TEST_F(OpMainListingTest, FirstWordZeroStoppedAtTheFirstRestart) { expect_main({}, 1); }
TEST_F(OpMainListingTest, ASceneGoingOnStoppedAtTheSecondRestart) { expect_main({SCENE}, 2); }

}  // namespace

}  // namespace op_vsync_listing_test
