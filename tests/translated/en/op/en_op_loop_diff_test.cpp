// The English table's entry 01E0h, the head of the scene loop, against its
// instructions rebuilt at their offsets and run by the interpreter: the
// counters cleared between CLI and STI, the table read from 0480h, each scene
// called with the registers saved around it, the restart at the table's zero
// word. Both runs stop at a visit of the restart's jump (020Bh).
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_op.h"
#include "translated/en/op/en_op.h"
#include "translated/modules/modules.h"

namespace {

const std::string LOOP_SOURCE = kt_listing_head(0x01E0) + R"(
    offset_is 0x01E0
pass:
    cli
    mov word [0x3A16], 0
    mov word [0x3A18], 0
    mov word [0x3A1A], 0
    sti
    mov si, 0x0480
next:
    lodsw
    or ax, ax
    jz restart
    call 0x11DD
    offset_is 0x01FF
    pusha
    push ds
    push es
    call ax
    offset_is 0x0204
    pop es
    pop ds
    popa
    jc ended
    offset_is 0x0209
    jmp short next
    offset_is 0x020B
restart:
    jmp short pass
ended:
    offset_is 0x020D
    pushf
)";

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

}  // namespace
