// The English table's entry 01E0h, the head of the scene loop, against its
// instructions rebuilt at their offsets and run by the interpreter: the
// counters cleared between CLI and STI, the table read from 0480h, each scene
// called with the registers saved around it, the restart at the table's zero
// word. Both runs stop at a visit of the restart's jump (020Bh). The entry
// 013Eh likewise, with the main routine's instructions from its start.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_listing.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_op.h"
#include "translated/en/op/en_op.h"
#include "translated/programs/programs.h"

extern const KtListing op_scene_loop_listing_built;
extern const KtListing op_main_listing_built;

namespace en_op_loop_diff_test {

namespace {

// The listings are the Japanese opening's (the same code at the same
// offsets): the head of the scene loop alone, and the main routine from its
// start to the scene loop.
const std::string LOOP_SOURCE = kt_listing_source(op_scene_loop_listing_built);
const std::string START_SOURCE = kt_listing_source(op_main_listing_built);
[[maybe_unused]] const bool op_checked = kt_check_register("en/OP.COM", "scene loop", [] { return LOOP_SOURCE; }) &&
                                          kt_check_register("en/OP.COM", "start", [] { return START_SOURCE; });

enum : uint16_t { SCENE = KT_OP_TEST_SCENES };

// A scene that goes on (CF = 0) and leaves counts and registers behind.
void going_on_scene(CpuState* cpu) {
    rt_write16(cpu, cpu->cs, 0x3A16, (uint16_t)(rt_read16(cpu, cpu->cs, 0x3A16) + 0x0101));
    rt_write16(cpu, cpu->cs, 0x3A18, 0x0002);
    rt_write16(cpu, cpu->cs, 0x3A1A, (uint16_t)(rt_read16(cpu, cpu->cs, 0x3A1A) + 7));
    rt_write16(cpu, cpu->cs, 0x6000, cpu->si);  // the table position it was given
    cpu->ax = cpu->bx = cpu->cx = cpu->si = cpu->di = cpu->bp = 0x5A5A;
    cpu->ds = cpu->es = 0x1234;
    cpu->cycles += 5;
    rt_clc(cpu);
    rt_ret(cpu, 0);
}

struct EnOpLoopDiff : KtOpTest {
    void SetUp() override {
        KtOpTest::SetUp();
        use_module(&en_op_module);
    }
};

TEST_F(EnOpLoopDiff, TheSceneLoopAgreesWithItsInstructions) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(LOOP_SOURCE, &bytes, &error)) << error;
    // The stated hash of the entry is that of the rebuilt bytes.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(rt_fnv1a(bytes.data(), 8), en_op_module.entries[2].code_hash);

    auto routine = [&](const std::vector<uint16_t>& scenes, int visits) {
        KtImage image = kt_op_image();
        kt_image_put(image, 0x01E0, bytes);
        kt_op_set_scenes(image, scenes);
        this->image = image;
        set_test_scene(0, going_on_scene);  // the English descriptor's twin, with the scene
        KtDiffRoutine s = kt_diff_routine(&twin, image, 0x01E0, en_op_01e0);
        s.callees = {{0x11DD, op_11dd}, {SCENE, going_on_scene}};
        s.stop_key = 0x020B;
        s.stop_count = visits;
        return s;
    };
    // Counters found nonzero at the entry, which the first pass clears.
    auto counters = [](uint16_t lo, uint16_t hi, uint16_t ticks) {
        return [=](CpuState* c) {
            rt_write16(c, c->cs, 0x3A16, lo);
            rt_write16(c, c->cs, 0x3A18, hi);
            rt_write16(c, c->cs, 0x3A1A, ticks);
            c->flags |= RT_IF;
        };
    };
    struct Case {
        const char* name;
        std::vector<uint16_t> scenes;
        int visits;
    } cases[] = {
        {"first word 0, stopped at the 3rd restart", {}, 3},
        {"one scene going on, then the zero word: 2 passes", {SCENE}, 2},
        {"three scenes going on, 3 passes", {SCENE, SCENE, SCENE}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffRoutine s = routine(c.scenes, c.visits);
        KtDiffResult r = kt_diff_case(cpu, s, {"counters nonzero", counters(0xAAAA, 0xBBBB, 0xCCCC)});
        // The count of the block that calls 11DDh covers the eight
        // instructions after the call as well.
        EXPECT_EQ(kt_diff_ahead_difference(r, 8), "");
        EXPECT_EQ(r.translation.end, "stop");
        EXPECT_EQ(r.listing.end, "stop");
        // Every pass passes the restart's polling point; each scene that goes
        // on passes 0209h.
        int restarts = 0, next = 0;
        for (const KtPoll& p : r.translation.polls) {
            if ((p.key & 0xFFFF) == 0x020B) restarts++;
            if ((p.key & 0xFFFF) == 0x0209) next++;
        }
        EXPECT_EQ(restarts, c.visits);
        EXPECT_EQ(next, (int)c.scenes.size() * c.visits);
    }
}

// 013Eh, entered where the interpreter stepping the program from its start
// (after the call of 0299h, which runs natively) reaches it: the start-up
// text, the buffers, the glyphs, the unpacked decoder, the palette, the
// retrace hook, the board and the effects, then the scene loop. Both runs
// stop at a restart of the table.
struct EnOpSetUpDiff : EnOpLoopDiff {
    void expect_set_up(const std::vector<uint16_t>& scenes, int visits) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(kt_nasm(START_SOURCE, &bytes, &error)) << error;
        ASSERT_GE(bytes.size(), 0x0E8u);
        // The stated hashes of 0100h, 013Eh and 01E0h are those of these bytes.
        for (int row : {0, 1, 2}) {
            const ModuleEntry& e = en_op_module.entries[row];
            EXPECT_EQ(rt_fnv1a(bytes.data() + (e.off - 0x100), e.code_len), e.code_hash) << e.off;
        }
        put_opening_files();
        KtImage image = kt_op_image();
        kt_image_put(image, 0x0100, bytes);
        kt_op_set_scenes(image, scenes);
        this->image = image;
        set_test_scene(0, going_on_scene);

        // The program's block: the DOS block of its PSP, as the loader leaves it.
        uint16_t psp = dos_alloc_largest(0x1000, 0);
        dos_blocks[dos_find_block(psp)].owner = psp;
        rt_module_add(&twin, psp, 0x1000);
        KtDiffRoutine s = kt_diff_routine(&twin, image, 0x013E, en_op_013e);
        s.seg = psp;
        s.callees = {{0x09FE, op_09fe}, {0x02EB, op_02eb}, {0x10C2, op_10c2}, {0x02F3, op_02f3},
                     {0x08E9, op_08e9}, {0x0949, op_0949}, {0x093C, op_093c}, {0x0863, op_0863},
                     {0x0928, op_0928}, {0x0CFF, op_0cff}, {0x02FB, op_02fb}, {0x0FD2, op_0fd2},
                     {0x0FD7, op_0fd7}, {0x11DD, op_11dd}, {SCENE, going_on_scene}};
        s.stop_key = 0x020B;
        s.stop_count = visits;
        // The start interpreted up to 013Eh: the block shrunk, the stack, the
        // drive, the graphics layer off, DX at the text.
        bool started = false;
        auto start = [&](CpuState* c) {
            dos_psp = psp;
            c->flags |= RT_IF;
            started = kt_near_call(*c, op_0299, 0x0103) && kt_interp_until(c, 0x0103, 0x013E, 100000) &&
                      c->sp == 0x6E42 && c->dx == 0x03F7 && dos_blocks[dos_find_block(psp)].paragraphs == 0x06E5;
        };
        KtDiffResult r = kt_diff_case(cpu, s, {"from the start", start});
        ASSERT_TRUE(started);
        EXPECT_EQ(kt_diff_ahead_difference(r, 8), "");
        EXPECT_EQ(r.translation.end, "stop");
        EXPECT_EQ(r.listing.end, "stop");
        // What the set-up left: the buffers, the decoder unpacked, the hook.
        uint16_t decoder = rt_read16(cpu, psp, 0x3A00);
        EXPECT_EQ(dos_blocks[dos_find_block(decoder)].paragraphs, (decoder_bytes.size() + 15) / 16);
        for (size_t k = 0; k < decoder_bytes.size(); k++)
            ASSERT_EQ(rt_read8(cpu, decoder, (uint16_t)k), decoder_bytes[k]) << k;
        EXPECT_EQ(rt_read16(cpu, psp, 0x39FC), rt_read16(cpu, psp, 0x39FA) + 0x2000);
        EXPECT_EQ(rt_read16(cpu, psp, 0x3A12), 0x03A4);
        int header = 0, restarts = 0;
        for (const KtPoll& p : r.translation.polls) {
            header += (p.key & 0xFFFF) == 0x0184;
            restarts += (p.key & 0xFFFF) == 0x020B;
        }
        EXPECT_EQ(header, 3);
        EXPECT_EQ(restarts, visits);
    }
};

TEST_F(EnOpSetUpDiff, FirstWordZeroStoppedAtTheFirstRestart) { expect_set_up({}, 1); }
TEST_F(EnOpSetUpDiff, ASceneGoingOnStoppedAtTheSecondRestart) { expect_set_up({SCENE}, 2); }

}  // namespace

}  // namespace en_op_loop_diff_test
