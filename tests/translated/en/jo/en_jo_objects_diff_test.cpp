// The enemy-object passes of the English build against their instructions
// rebuilt at their offsets and run by the interpreter, over the placed
// program with the fake stage overlay answering the behaviour routines.
// Both runs must agree in registers, memory, instruction counts and polling
// points; what the passes leave in the table is checked against the rules
// of the pass written here.
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/en/jo/en_jo_objects_listing.h"
#include "tests/translated/ja/jo/jo_objects_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace {

struct EnJoObjectsDiff : JoObjectsBase {
    EnJoObjectsDiff() { program = &en_jo_module; }
    // The program as it now stands in memory with `bytes` at `at`.
    KtDiffRoutine routine(uint16_t at, const KtBytes& bytes, uint16_t entry, TranslatedFn fn) {
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        kt_image_put(now, at, bytes);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        s.native_segments = {E, (uint16_t)(L + JO_SEG_DRIVER_AREA)};
        return s;
    }
    void at_home(CpuState* c) {
        kt_jo_mark_registers(c, data_seg());
        c->ds = data_seg();
        c->ss = (uint16_t)(L + JO_SEG_STACK);
        c->sp = JO_STACK_TOP;
    }
};

// The behaviour pass: which records run (the time stop, the active flag,
// the free records' view rule, carried records always), each run record's
// counter raised and its asked move (2, -1) applied, the call of the lone
// RET after the terrain test, all registers kept.
TEST_F(EnJoObjectsDiff, BehaviourPassAgreesWithItsInstructions) {
    KtBytes bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_object_pass_listing(data_seg(), E), &bytes, &error)) << error;
    KtDiffRoutine s = routine(0x4687, bytes, 0x4687, jo_call_object_routines);
    s.callees = {{0x506F, jo_apply_conveyor}, {0x4750, jo_4750}, {0x47BD, jo_47bd}};
    kt_jo_answer(kt_obj_behaviour(0, 0), [](CpuState* c) {
        rt_write16(c, c->ds, (uint16_t)(c->si + JO_OBJ_MOVE_DX), 2);
        rt_write16(c, c->ds, (uint16_t)(c->si + JO_OBJ_MOVE_DY), 0xFFFF);
        c->ax = c->bx = c->cx = c->dx = c->bp = c->di = 0x5A5A;
        kt_jo_retf(c);
    });
    struct Case {
        const char* name;
        uint8_t type, active, parent, solid, in_view, hold, time_stop;
        uint16_t timer;
        bool runs;
    };
    const Case cases[] = {
        {"free, in view", 3, 1, 0xFF, 0, 1, 0, 0, 0, true},
        {"free, out of view", 3, 1, 0xFF, 0, 0, 0, 0, 0, false},
        {"free, solid", 3, 1, 0xFF, 1, 0, 0, 0, 0, true},
        {"free, schedule held", 3, 1, 0xFF, 0, 0, 1, 0, 0, true},
        {"solid 2 is not solid", 3, 1, 0xFF, 2, 0, 0, 0, 0, false},
        {"carried, out of view", 3, 1, 4, 0, 0, 0, 0, 0, true},
        {"inactive", 3, 0, 0xFF, 1, 1, 1, 0, 0, false},
        {"active 2", 3, 2, 4, 1, 1, 1, 0, 0, false},
        {"type 1Ch frozen", 0x1C, 1, 0xFF, 0, 1, 0, 1, 1, false},
        {"type 1Ch on a fourth frame", 0x1C, 1, 0xFF, 0, 1, 0, 1, 4, true},
        {"type 1Bh not slowed", 0x1B, 1, 0xFF, 0, 1, 0, 1, 1, true},
        {"type FFh frozen", 0xFF, 1, 0xFF, 0, 1, 0, 1, 0x0102, false},
        {"type 1Ch, no freeze", 0x1C, 1, 0xFF, 0, 1, 0, 0, 1, true},
    };
    const int slots[] = {0, 9, 24};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {k.name, [&](CpuState* c) {
                                                   for (int n = 0; n < (int)JO_OBJ_COUNT; n++) {
                                                       live(n, 40, 100);
                                                       s8(n, JO_OBJ_ACTIVE, 0);
                                                   }
                                                   for (int n : slots) {
                                                       live(n, (uint16_t)(40 + n), 100);
                                                       s8(n, JO_OBJ_TYPE, k.type);
                                                       s8(n, JO_OBJ_ACTIVE, k.active);
                                                       s8(n, JO_OBJ_PARENT, k.parent);
                                                       s8(n, JO_OBJ_SOLID_BODY, k.solid);
                                                       s8(n, JO_OBJ_IN_VIEW, k.in_view);
                                                       s16(n, JO_OBJ_FRAME_COUNT, 7);
                                                   }
                                                   set8(JO_SCHEDULE_HOLD, k.hold);
                                                   set8(JO_TIME_STOP, k.time_stop);
                                                   set16(JO_SPECIAL_TIMER, k.timer);
                                                   set8(JO_OBJECT_SIGNAL, 1);
                                                   at_home(c);
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(kt_jo_changed(before, r.translation.regs), "");
        // The pass's own polling point once per record passed but the last.
        size_t back_edges = 0;
        for (const KtPoll& p : r.translation.polls) back_edges += (p.key & 0xFFFF) == 0x4749;
        EXPECT_EQ(back_edges, (size_t)JO_OBJ_COUNT - 1);
        EXPECT_EQ(var8(JO_OBJECT_SIGNAL), 0);
        for (int n : slots) {
            EXPECT_EQ(f16(n, JO_OBJ_X), k.runs ? 42 + n : 40 + n) << n;
            EXPECT_EQ(f16(n, JO_OBJ_Y), k.runs ? 99 : 100) << n;
            EXPECT_EQ(f16(n, JO_OBJ_FRAME_COUNT), k.runs ? 8 : 7) << n;
            EXPECT_EQ(f16(n, JO_OBJ_MOVE_DX), 0) << n;
            EXPECT_EQ(f16(n, JO_OBJ_MOVE_DY), 0) << n;
        }
    }
}

// The respawn countdowns: a finished serial id's delay lowered, its state
// back to 0 when the delay runs out; ids not finished, or finished without
// a delay, keep theirs; the marked list after the delays is not read.
TEST_F(EnJoObjectsDiff, RespawnCountdownAgreesWithItsInstructions) {
    KtBytes bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_respawn_listing(data_seg()), &bytes, &error)) << error;
    KtDiffRoutine s = routine(0x4A8F, bytes, 0x4A8F, jo_4a8f);
    struct Case {
        uint16_t n;
        uint8_t state, delay, state_after, delay_after;
    } cases[] = {
        {0, 0xFF, 1, 0, 0},      {1, 0xFF, 3, 0xFF, 2}, {2, 0xFF, 0, 0xFF, 0}, {3, 1, 5, 1, 5},
        {4, 0, 1, 0, 1},         {5, 0xFE, 2, 0xFE, 2}, {254, 0xFF, 0xFF, 0xFF, 0xFE},
        {255, 0xFF, 1, 0, 0},
    };
    KtRegs before{};
    KtDiffResult r = kt_diff_case(cpu, s, {"the lists", [&](CpuState* c) {
                                               for (int k = 0; k < 3 * 256; k++) set8((uint16_t)(JO_SERIAL_STATE + k), 0);
                                               for (const Case& k : cases) {
                                                   set8((uint16_t)(JO_SERIAL_STATE + k.n), k.state);
                                                   set8((uint16_t)(JO_SERIAL_RESPAWN + k.n), k.delay);
                                               }
                                               // The marked list's first byte, as a state would read.
                                               set8(JO_SERIAL_RESPAWN + 256, 0xFF);
                                               at_home(c);
                                               c->ds = 0x1234;
                                               before = kt_regs(*c);
                                           }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.listing.end, "return");
    EXPECT_EQ(kt_jo_changed(before, r.translation.regs), "ax cx di bp ds");
    for (const Case& k : cases) {
        EXPECT_EQ(var8((uint16_t)(JO_SERIAL_STATE + k.n)), k.state_after) << k.n;
        EXPECT_EQ(var8((uint16_t)(JO_SERIAL_RESPAWN + k.n)), k.delay_after) << k.n;
    }
    EXPECT_EQ(var8(JO_SERIAL_RESPAWN + 256), 0xFF);
    size_t back_edges = 0;
    for (const KtPoll& p : r.translation.polls) back_edges += (p.key & 0xFFFF) == 0x4AB7;
    EXPECT_EQ(back_edges, 256u);
}

// The exit-handler call: the serial ids (and only they) marked finished,
// the hurt timer and the strength cleared, the handler called with the
// host register set from the record's pointer and return 4C17h, every
// register kept; and the inner entry 4C00h with the saves on the stack.
TEST_F(EnJoObjectsDiff, ExitHandlerCallAgreesWithItsInstructions) {
    KtBytes bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_exit_handler_listing(), &bytes, &error)) << error;
    kt_jo_answer(kt_obj_exit(), [](CpuState* c) {
        c->ax = c->bx = c->cx = c->dx = c->si = c->bp = c->di = 0xA5A5;
        c->ds = c->es = 0x1111;
        c->flags ^= RT_CF | RT_ZF;
        kt_jo_retf(c);
    });
    struct Case {
        uint16_t id;
        int marked;  // the serial state byte that becomes FFh, -1 none
    } cases[] = {{0xFFFF, -1}, {0x0005, -1}, {0x7FFF, -1}, {0x8000, 0}, {0x8003, 3}, {0x80FF, 255}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "id " << std::hex << k.id);
        KtDiffRoutine s = routine(0x4BCE, bytes, 0x4BCE, jo_call_exit_handler);
        KtRegs before{};
        kt_jo_calls.clear();
        KtDiffResult r = kt_diff_case(cpu, s, {"exit", [&](CpuState* c) {
                                                   for (int n = 0; n < 3 * 256; n++) set8((uint16_t)(JO_SERIAL_STATE + n), 0);
                                                   live(6, 50, 60);
                                                   s8(6, JO_OBJ_FLASH_TIMER, 3);
                                                   s8(6, JO_OBJ_HIT_POINTS, 9);
                                                   s16(6, JO_OBJ_SPAWN_ID, k.id);
                                                   at_home(c);
                                                   c->si = rec(6);
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(kt_jo_changed(before, r.translation.regs), "");
        for (int n = 0; n < 256; n++) EXPECT_EQ(var8((uint16_t)(JO_SERIAL_STATE + n)), n == k.marked ? 0xFF : 0) << n;
        for (int n = 0; n < 256; n++) EXPECT_EQ(var8((uint16_t)(JO_MARKED_STATE + n)), 0) << n;
        EXPECT_EQ(f8(6, JO_OBJ_FLASH_TIMER), 0);
        EXPECT_EQ(f8(6, JO_OBJ_HIT_POINTS), 0);
        auto called = calls_at(kt_obj_exit());
        ASSERT_EQ(called.size(), 2u);  // once a run
        expect_host_regs(called[1]);
        EXPECT_EQ(called[1].regs.si, rec(6));
        EXPECT_EQ(called[1].ret, 0x4C17);
    }
    // The inner entry: the pointer as it stands, the caller's saves (PUSHA,
    // DS, ES) on the stack.
    KtDiffRoutine s = routine(0x4BCE, bytes, 0x4C00, jo_4c00);
    const uint16_t ds = data_seg();
    s.pushed = {0x0101, 0x0202, 0x0303, 0x0404, 0x0505, 0x0606, rec(2), 0x0808, ds, 0x2222};  // AX first
    kt_jo_calls.clear();
    KtDiffResult r = kt_diff_case(cpu, s, {"from 4C00h", [&](CpuState* c) {
                                               at_home(c);
                                               c->cs = L;
                                               rt_write16(c, L, JO_FAR_TARGET, kt_obj_exit());
                                               rt_write16(c, L, JO_FAR_TARGET + 2, E);
                                           }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.listing.end, "return");
    EXPECT_EQ(r.translation.regs.w[0], 0x0101);  // AX from the saves
    EXPECT_EQ(calls_at(kt_obj_exit()).size(), 2u);
}

}  // namespace
