// The enemy-object passes of the English build against their instructions
// rebuilt at their offsets and run by the interpreter, over the placed
// program with the fake stage overlay answering the behaviour routines.
// Both runs must agree in registers, memory, instruction counts and polling
// points; what the passes leave in the table is checked against the rules
// of the pass written here.
#include <gtest/gtest.h>

#include "tests/translated/en/jo/en_jo_objects_fixture.h"
#include "tests/translated/en/jo/en_jo_objects_listing.h"

namespace en_jo_objects_diff_test {

namespace {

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

// The update pass's view rule, written here: inside when the coordinate is
// just left of or above 0 (x above FFD8h, y above FF60h), else when it is
// at most 8000h and within the camera's edges.
static bool view_inside(uint16_t x, uint16_t y, uint16_t cam_x, uint16_t cam_y) {
    int lx = (int16_t)(cam_x - 40) < 0 ? 0 : (uint16_t)(cam_x - 40);
    int ly = (int16_t)(cam_y - 100) < 0 ? 0 : (uint16_t)(cam_y - 100);
    bool in_x = x > 0xFFD8 || (x <= 0x8000 && x >= lx && x <= (uint16_t)(cam_x + 120));
    bool in_y = y > 0xFF60 || (y <= 0x8000 && y >= ly && y <= (uint16_t)(cam_y + 332));
    return in_x && in_y;
}

// The update pass over a table of records, one per slot: the view edges in
// x and y, the view modes (FFh keeps the record in view, 1 frees it and
// clears its spawn-list byte, others only mark it), a record out of view
// that shots still hit, the exit handler of a spent record, the hurt timer
// lowered after the shot test; and the pass run again when a handler sets
// DS:2921h.
TEST_F(EnJoObjectsDiff, UpdatePassAgreesWithItsInstructions) {
    KtBytes bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_update_pass_listing(), &bytes, &error)) << error;
    KtDiffRoutine s = routine(0x49A7, bytes, 0x49A7, jo_update_objects);
    s.callees = {{0x4C1B, jo_call_contact_handler},
                 {0x4AC9, jo_4ac9},
                 {0x4BCE, jo_call_exit_handler},
                 {0x4A8F, jo_4a8f}};
    struct Rec {
        uint16_t x, y;
        uint8_t view_mode, hp, hurt;
        uint16_t id;
        uint8_t active;
    };
    // Camera (100, 200): x from 60 to 220, y from 100 to 532.
    const Rec recs[25] = {
        {0xFFD9, 250, 0, 9, 0, 0xFFFF, 1}, {0xFFFF, 250, 0, 9, 0, 0xFFFF, 1}, {0x8001, 250, 0, 9, 0, 0xFFFF, 1},
        {0xFFD8, 250, 0, 9, 0, 0xFFFF, 1}, {60, 250, 0, 9, 0, 0xFFFF, 1},     {59, 250, 0, 9, 0, 0xFFFF, 1},
        {220, 250, 0, 9, 0, 0xFFFF, 1},    {221, 250, 0, 9, 0, 0xFFFF, 1},    {100, 0xFF61, 0, 9, 0, 0xFFFF, 1},
        {100, 0xFFFF, 0, 9, 0, 0xFFFF, 1}, {100, 0x8001, 0, 9, 0, 0xFFFF, 1}, {100, 0xFF60, 0, 9, 0, 0xFFFF, 1},
        {100, 100, 0, 9, 0, 0xFFFF, 1},    {100, 99, 0, 9, 0, 0xFFFF, 1},     {100, 532, 0, 9, 0, 0xFFFF, 1},
        {100, 533, 0, 9, 0, 0xFFFF, 1},    {0x8000, 0x8000, 0xFF, 9, 0, 0x8004, 1},  // never leaves the view
        {0x8000, 250, 1, 9, 0, 0x8005, 1},  // freed: serial 5 cleared
        {0x8000, 250, 1, 9, 0, 0x0007, 1},  // freed: marked 7 cleared
        {0x8000, 250, 1, 9, 3, 0xFFFF, 1},  // freed, no list; the hurt timer still lowered
        {0x7000, 250, 2, 5, 0, 0xFFFF, 1},  // out of view, still hit by the shot
        {150, 300, 0, 0, 0, 0xFFFF, 1},     // spent: its exit handler
        {150, 300, 0, 0, 2, 0xFFFF, 1},     // spent, hurt timer running: no handler yet
        {150, 300, 0, 0xFF, 4, 0xFFFF, 1},  // cannot be hit
        {150, 300, 0, 9, 0, 0xFFFF, 0},     // free record
    };
    for (int repeat = 0; repeat < 2; repeat++) {
        SCOPED_TRACE(repeat ? "the pass asked again" : "one pass");
        int exits = 0;
        kt_jo_answer(kt_obj_exit(), [&exits, repeat](CpuState* c) {
            if (repeat && exits++ % 2 == 0) rt_write8(c, c->ds, JO_OBJECT_PASS_AGAIN, 1);
            kt_jo_retf(c);
        });
        kt_jo_calls.clear();
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {"the table", [&](CpuState* c) {
                                                   for (int k = 0; k < 3 * 256; k++)
                                                       set8((uint16_t)(JO_SERIAL_STATE + k), 1);
                                                   set_camera(100, 200);
                                                   for (int n = 0; n < 25; n++) {
                                                       const Rec& k = recs[n];
                                                       live(n, k.x, k.y);
                                                       s8(n, JO_OBJ_CULL_MODE, k.view_mode);
                                                       s8(n, JO_OBJ_HIT_POINTS, k.hp);
                                                       s8(n, JO_OBJ_FLASH_TIMER, k.hurt);
                                                       s16(n, JO_OBJ_SPAWN_ID, k.id);
                                                       s8(n, JO_OBJ_ACTIVE, k.active);
                                                       s8(n, JO_OBJ_IN_VIEW, 0);
                                                   }
                                                   // The shot over record 20 (its hit box 0x7000 +- 0,
                                                   // 250 - 0 to 250), damage 2.
                                                   s8(20, JO_OBJ_SHOT_TARGET, 1);
                                                   clear_shots();
                                                   put_shot(0, {1, 2, 1, 0x7000, 250, 2, 4});
                                                   at_home(c);
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        for (int n = 0; n < 16; n++) {
            EXPECT_EQ(f8(n, JO_OBJ_IN_VIEW), view_inside(recs[n].x, recs[n].y, 100, 200) ? 1 : 0) << n;
            EXPECT_EQ(f8(n, JO_OBJ_ACTIVE), 1) << n;
        }
        EXPECT_EQ(f8(16, JO_OBJ_IN_VIEW), 1);
        EXPECT_EQ(f8(16, JO_OBJ_ACTIVE), 1);
        for (int n = 17; n <= 19; n++) EXPECT_EQ(f8(n, JO_OBJ_ACTIVE), 0) << n;
        EXPECT_EQ(var8(JO_SERIAL_STATE + 4), 1);
        EXPECT_EQ(var8(JO_SERIAL_STATE + 5), 0);
        EXPECT_EQ(var8(JO_MARKED_STATE + 7), 0);
        int cleared = 0;
        for (int k = 0; k < 3 * 256; k++) cleared += var8((uint16_t)(JO_SERIAL_STATE + k)) == 0;
        EXPECT_EQ(cleared, 2);
        EXPECT_EQ(f8(19, JO_OBJ_FLASH_TIMER), 2);  // freed in the first pass
        // Hit: strength 5 - 2, once per pass; the hurt timer 5 lowered to 4
        // in the same pass (the next pass finds it running and skips the shot).
        EXPECT_EQ(f8(20, JO_OBJ_IN_VIEW), 0);
        EXPECT_EQ(f8(20, JO_OBJ_HIT_POINTS), 3);
        EXPECT_EQ(f8(20, JO_OBJ_FLASH_TIMER), repeat ? 3 : 4);
        EXPECT_EQ(f8(22, JO_OBJ_FLASH_TIMER), repeat ? 0 : 1);
        EXPECT_EQ(f8(23, JO_OBJ_FLASH_TIMER), repeat ? 2 : 3);
        // The exit handler: record 21 in each pass (it stays active with
        // strength and hurt timer 0), in both runs.
        auto called = calls_at(kt_obj_exit());
        ASSERT_EQ(called.size(), repeat ? 4u : 2u);
        EXPECT_EQ(called[0].regs.si, rec(21));
        EXPECT_EQ(called[0].ret, 0x4C17);
        size_t again = 0;
        for (const KtPoll& p : r.translation.polls) again += (p.key & 0xFFFF) == 0x4A88;
        EXPECT_EQ(again, repeat ? 1u : 0u);
        EXPECT_EQ(var8(JO_OBJECT_PASS_AGAIN), 0);
    }
    kt_jo_answer(kt_obj_exit(), kt_jo_retf);
    // Camera x below 40 and y below 100: the low edges are 0.
    KtDiffResult r = kt_diff_case(cpu, s, {"camera at the map's corner", [&](CpuState* c) {
                                               set_camera(10, 50);
                                               for (int n = 0; n < 25; n++) {
                                                   live(n, 0x8000, 0x8000);
                                                   s8(n, JO_OBJ_ACTIVE, 0);
                                               }
                                               live(0, 0, 0);
                                               s8(0, JO_OBJ_CULL_MODE, 0);
                                               s8(0, JO_OBJ_IN_VIEW, 0);
                                               live(1, 131, 383);
                                               s8(1, JO_OBJ_CULL_MODE, 0);
                                               at_home(c);
                                           }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(f8(0, JO_OBJ_IN_VIEW), 1);
    EXPECT_EQ(f8(1, JO_OBJ_IN_VIEW), 0);
}

// The contact-handler call: the box (x + asked x) +- half width, (y +
// asked y) - height + 2 to + 4, against the player's feet widened by 2 and
// the body 20 lines high crouching, 34 standing; the handler called with
// the host register set and return 4CA1h; AX-DX hold the box afterwards,
// the other registers are kept.
TEST_F(EnJoObjectsDiff, TickHandlerCallAgreesWithItsInstructions) {
    KtBytes bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_tick_handler_listing(), &bytes, &error)) << error;
    KtDiffRoutine s = routine(0x4C1B, bytes, 0x4C1B, jo_call_contact_handler);
    kt_jo_answer(kt_obj_contact(), [](CpuState* c) {
        c->ax = c->bx = c->cx = c->dx = c->si = c->bp = c->di = 0xA5A5;
        c->ds = c->es = 0x1111;
        kt_jo_retf(c);
    });
    struct Case {
        const char* name;
        uint16_t px, py;
        uint8_t crouch, in_view, touch;
        bool calls;
    } cases[] = {
        // Box: x 100 + 2 +- 6 (96-108), y 200 - 30 + 2 = 172 to 204.
        {"right reach", 110, 180, 0, 1, 1, true},   {"past the right", 111, 180, 0, 1, 1, false},
        {"left reach", 94, 180, 0, 1, 1, true},     {"past the left", 93, 180, 0, 1, 1, false},
        {"at the top", 100, 172, 0, 1, 1, true},    {"above the top", 100, 171, 0, 1, 1, false},
        {"crouching, low", 100, 224, 1, 1, 1, true}, {"crouching, too low", 100, 225, 1, 1, 1, false},
        {"standing, low", 100, 238, 0, 1, 1, true}, {"standing, too low", 100, 239, 0, 1, 1, false},
        {"crouch byte 2 stands", 100, 238, 2, 1, 1, true},
        {"out of view", 100, 180, 0, 0, 1, false},  {"no contact test", 100, 180, 0, 1, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        kt_jo_calls.clear();
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {k.name, [&](CpuState* c) {
                                                   live(3, 100, 200);
                                                   s16(3, JO_OBJ_MOVE_DX, 2);
                                                   s16(3, JO_OBJ_HALF_WIDTH, 6);
                                                   s16(3, JO_OBJ_HEIGHT, 30);
                                                   s8(3, JO_OBJ_IN_VIEW, k.in_view);
                                                   s8(3, JO_OBJ_TOUCH_ENABLED, k.touch);
                                                   set16(JO_PLAYER_X, k.px);
                                                   set16(JO_PLAYER_Y, k.py);
                                                   set8(JO_PLAYER_CROUCH, k.crouch);
                                                   at_home(c);
                                                   c->si = rec(3);
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        auto called = calls_at(kt_obj_contact());
        ASSERT_EQ(called.size(), k.calls ? 2u : 0u);
        if (k.calls) {
            expect_host_regs(called[1]);
            EXPECT_EQ(called[1].regs.si, rec(3));
            EXPECT_EQ(called[1].ret, 0x4CA1);
        }
        bool tested = k.in_view && k.touch;
        EXPECT_EQ(kt_jo_changed(before, r.translation.regs), tested ? "ax bx cx dx" : "");
        if (tested) {
            EXPECT_EQ(r.translation.regs.w[0], 96);   // AX: left
            EXPECT_EQ(r.translation.regs.w[1], 172);  // BX: top
            EXPECT_EQ(r.translation.regs.w[2], 108);  // CX: right
            EXPECT_EQ(r.translation.regs.w[3], 204);  // DX: bottom
        }
    }
}

// The shot test: the record's hit box (mirrored offset, 0 at the map's
// edges) against each shot; a whip's overlap marks it, a damaging one
// flashes it, sets the shot's hit flag, sounds and takes strength, a kill
// calls the exit handler; the early leaves (hurt timer running, no
// strength, not hittable, a box past 8000h); every register kept.
TEST_F(EnJoObjectsDiff, ShotTestAgreesWithItsInstructions) {
    KtBytes bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_shot_test_listing(), &bytes, &error)) << error;
    KtDiffRoutine s = routine(0x4AC9, bytes, 0x4AC9, jo_4ac9);
    s.callees = {{0x3E18, jo_mirror_offset}, {0x4BAD, jo_4bad}, {0x4BCE, jo_call_exit_handler}};
    struct Case {
        const char* name;
        uint8_t hp, hurt, target, mirrored, direction;
        int8_t hit_dx;
        uint16_t x;
        ShotRec shot[2];  // in records 0 and 5
        uint8_t hp_after, target_after, hurt_after;
        uint8_t flags_after[2];
        size_t exits;
    } cases[] = {
        // Object box: x' +- 4 (x' = 50 + hit dx), y 100 - 20 to 100.
        {"a hit", 9, 0, 1, 0, 0, 0, 50, {{1, 3, 1, 50, 90, 2, 4}, {}}, 6, 1, 5, {1, 0}, 0},
        {"a whip mark, no damage", 9, 0, 1, 0, 0, 0, 50, {{1, 0, 0, 50, 90, 2, 4}, {}}, 9, 0x81, 0, {0, 0}, 0},
        {"a whip's hit", 9, 0, 1, 0, 0, 0, 50, {{1, 2, 0, 50, 90, 2, 4}, {}}, 7, 0x81, 5, {1, 0}, 0},
        {"a kill", 2, 0, 1, 0, 0, 0, 50, {{1, 2, 1, 50, 90, 2, 4}, {}}, 0, 1, 0, {1, 0}, 1},
        {"a kill by borrow", 1, 0, 1, 0, 0, 0, 50, {{1, 4, 1, 50, 90, 2, 4}, {}}, 0, 1, 0, {1, 0}, 1},
        {"shot inactive", 9, 0, 1, 0, 0, 0, 50, {{2, 3, 1, 50, 90, 2, 4}, {}}, 9, 1, 0, {0, 0}, 0},
        {"shot just right", 9, 0, 1, 0, 0, 0, 50, {{1, 3, 1, 56, 90, 2, 4}, {}}, 6, 1, 5, {1, 0}, 0},
        {"shot past the right", 9, 0, 1, 0, 0, 0, 50, {{1, 3, 1, 57, 90, 2, 4}, {}}, 9, 1, 0, {0, 0}, 0},
        {"shot just left", 9, 0, 1, 0, 0, 0, 50, {{1, 3, 1, 44, 90, 2, 4}, {}}, 6, 1, 5, {1, 0}, 0},
        {"shot past the left", 9, 0, 1, 0, 0, 0, 50, {{1, 3, 1, 43, 90, 2, 4}, {}}, 9, 1, 0, {0, 0}, 0},
        {"shot above", 9, 0, 1, 0, 0, 0, 50, {{1, 3, 1, 50, 79, 2, 4}, {}}, 9, 1, 0, {0, 0}, 0},
        {"shot top at the bottom", 9, 0, 1, 0, 0, 0, 50, {{1, 3, 1, 50, 104, 2, 4}, {}}, 6, 1, 5, {1, 0}, 0},
        {"shot below", 9, 0, 1, 0, 0, 0, 50, {{1, 3, 1, 50, 105, 2, 4}, {}}, 9, 1, 0, {0, 0}, 0},
        {"shot past 8000h", 9, 0, 1, 0, 0, 0, 50, {{1, 3, 1, 0x7FFF, 90, 2, 4}, {}}, 9, 1, 0, {0, 0}, 0},
        {"shot at 0 reaches left", 9, 0, 1, 0, 0, 0, 3, {{1, 3, 1, 1, 90, 4, 4}, {}}, 6, 1, 5, {1, 0}, 0},
        {"mirrored, facing left", 9, 0, 1, 1, 0xC0, 3, 50, {{1, 3, 1, 43, 90, 2, 4}, {}}, 6, 1, 5, {1, 0}, 0},
        {"mirrored, facing right", 9, 0, 1, 1, 0x40, 3, 50, {{1, 3, 1, 43, 90, 2, 4}, {}}, 9, 1, 0, {0, 0}, 0},
        {"box past 8000h", 9, 0, 1, 0, 0, 0, 0xFFE0, {{1, 3, 1, 0xFFE0, 90, 2, 4}, {}}, 9, 1, 0, {0, 0}, 0},
        // x past FFD8h with the hit box wrapped to 88: no shot is tested.
        {"object x FFD9h", 9, 0, 1, 0, 0, 127, 0xFFD9, {{1, 3, 1, 88, 90, 2, 4}, {}}, 9, 1, 0, {0, 0}, 0},
        {"object x FFD8h", 9, 0, 1, 0, 0, 127, 0xFFD8, {{1, 3, 1, 87, 90, 2, 4}, {}}, 6, 1, 5, {1, 0}, 0},
        {"hurt timer running", 9, 1, 1, 0, 0, 0, 50, {{1, 3, 1, 50, 90, 2, 4}, {}}, 9, 1, 1, {0, 0}, 0},
        {"no strength", 0, 0, 1, 0, 0, 0, 50, {{1, 3, 1, 50, 90, 2, 4}, {}}, 0, 1, 0, {0, 0}, 0},
        {"only the mark bit", 9, 0, 0x80, 0, 0, 0, 50, {{1, 3, 1, 50, 90, 2, 4}, {}}, 9, 0, 0, {0, 0}, 0},
        // Two hits in one test, neither a kill: both take their damage, the
        // second against the box as it was (its right edge 54 exactly).
        {"two hits", 9, 0, 1, 0, 0, 0, 50, {{1, 3, 1, 50, 90, 2, 4}, {1, 2, 1, 50, 90, 2, 4}}, 4, 1, 5, {1, 1}, 0},
        {"two hits, the second at the right edge", 9, 0, 1, 0, 0, 0, 50,
         {{1, 3, 1, 50, 90, 2, 4}, {1, 2, 1, 56, 90, 2, 4}}, 4, 1, 5, {1, 1}, 0},
        {"a whip mark, then a hit at the right edge", 9, 0, 1, 0, 0, 0, 50,
         {{1, 0, 0, 50, 90, 2, 4}, {1, 2, 1, 56, 90, 2, 4}}, 7, 0x81, 5, {0, 1}, 0},
    };
    kt_jo_answer(kt_obj_exit(), kt_jo_retf);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        kt_jo_calls.clear();
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {k.name, [&](CpuState* c) {
                                                   live(7, k.x, 100);
                                                   s8(7, JO_OBJ_HIT_POINTS, k.hp);
                                                   s8(7, JO_OBJ_FLASH_TIMER, k.hurt);
                                                   s8(7, JO_OBJ_SHOT_TARGET, k.target);
                                                   s8(7, JO_OBJ_MIRRORED, k.mirrored);
                                                   s8(7, JO_OBJ_DIRECTION, k.direction);
                                                   s8(7, JO_OBJ_HIT_DX, (uint8_t)k.hit_dx);
                                                   s16(7, JO_OBJ_HALF_WIDTH, 4);
                                                   s16(7, JO_OBJ_HEIGHT, 20);
                                                   clear_shots();
                                                   put_shot(0, k.shot[0]);
                                                   put_shot(5, k.shot[1]);
                                                   at_home(c);
                                                   c->si = rec(7);
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(kt_jo_changed(before, r.translation.regs), "");
        EXPECT_EQ(f8(7, JO_OBJ_HIT_POINTS), k.hp_after);
        EXPECT_EQ(f8(7, JO_OBJ_SHOT_TARGET), k.target_after);
        EXPECT_EQ(f8(7, JO_OBJ_FLASH_TIMER), k.hurt_after);
        EXPECT_EQ(var8(JO_SHOT_TABLE + 3), k.flags_after[0]);
        EXPECT_EQ(var8(JO_SHOT_TABLE + 5 * 32 + 3), k.flags_after[1]);
        EXPECT_EQ(calls_at(kt_obj_exit()).size(), 2 * k.exits);
    }
}

// Two shots over one record in one shot test, the first spending it: the
// exit handler runs once; the second shot neither hits it nor calls the
// handler again, and the record stays spent. In the English build.
TEST_F(EnJoObjectsDiff, ShotAfterAKillPassesTheRecordOver) {
    kt_jo_calls.clear();
    kt_jo_answer(kt_obj_exit(), kt_jo_retf);
    live(7, 50, 100);
    s8(7, JO_OBJ_HIT_POINTS, 2);
    s8(7, JO_OBJ_SHOT_TARGET, 1);
    s16(7, JO_OBJ_HALF_WIDTH, 4);
    s16(7, JO_OBJ_HEIGHT, 20);
    clear_shots();
    put_shot(0, {1, 2, 1, 25, 90, 23, 4});  // columns 2 to 48, over the box
    put_shot(5, {1, 2, 1, 25, 90, 23, 4});
    at_home(cpu);
    cpu->si = rec(7);
    {
        KtPollRecorder polls;
        ASSERT_TRUE(call(jo_4ac9));
        EXPECT_EQ(kt_poll_count(0x4BA7), 8u);  // every shot still passed
    }
    EXPECT_EQ(calls_at(kt_obj_exit()).size(), 1u);
    EXPECT_EQ(f8(7, JO_OBJ_HIT_POINTS), 0);
    EXPECT_EQ(f8(7, JO_OBJ_FLASH_TIMER), 0);
    EXPECT_EQ(var8(JO_SHOT_TABLE + 3), 1);
    EXPECT_EQ(var8(JO_SHOT_TABLE + 5 * 32 + 3), 0);
}

// The hit sound: effect 1Ah for type 0Fh, else 0Bh, through the effect
// request with DH = 0; BX and DX kept, AL passed through; and the entry
// 4ABAh, a jump to the mirror rule that returns to its caller.
TEST_F(EnJoObjectsDiff, HitSoundAndMirrorJumpAgreeWithTheirInstructions) {
    KtBytes bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_hit_sound_listing(), &bytes, &error)) << error;
    KtDiffRoutine s = routine(0x4ABA, bytes, 0x4BAD, jo_4bad);
    s.callees = {{0x69AC, jo_play_effect}};
    for (uint8_t type : {0x0F, 0x0E, 0x10}) {
        SCOPED_TRACE(testing::Message() << "type " << (int)type);
        kt_jo_calls.clear();
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {"sound", [&](CpuState* c) {
                                                   live(2, 10, 10);
                                                   s8(2, JO_OBJ_TYPE, type);
                                                   at_home(c);
                                                   c->si = rec(2);
                                                   c->ax = 0x1203;
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(r.translation.regs.w[0] & 0xFF, 0x03);  // AL
        EXPECT_EQ(r.translation.regs.w[1], before.w[1]);  // BX
        EXPECT_EQ(r.translation.regs.w[3], before.w[3]);  // DX
    }
    KtDiffRoutine m = routine(0x4ABA, bytes, 0x4ABA, jo_4aba);
    m.callees = {{0x3E18, jo_mirror_offset}};
    struct Case {
        uint8_t mirrored, direction;
        uint16_t ax, out;
    } cases[] = {{0, 0xC0, 3, 3}, {1, 0x80, 3, 0xFFFD}, {1, 0x7F, 3, 3}, {1, 0xFF, 0xFFFE, 2}};
    for (const Case& k : cases) {
        KtDiffResult r = kt_diff_case(cpu, m, {"mirror", [&](CpuState* c) {
                                                   live(2, 10, 10);
                                                   s8(2, JO_OBJ_MIRRORED, k.mirrored);
                                                   s8(2, JO_OBJ_DIRECTION, k.direction);
                                                   at_home(c);
                                                   c->si = rec(2);
                                                   c->ax = k.ax;
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(r.translation.regs.w[0], k.out);
    }
}

}  // namespace

}  // namespace en_jo_objects_diff_test
