// The enemy objects' calls into the stage overlay, the enemy host-service
// dispatcher, the update pass, the behaviour pass, the conveyor push and the
// spawn reset, against a fake stage overlay that notes every call and the
// rules of the object passes written out here.
#include <gtest/gtest.h>

#include "tests/translated/ja/jo/jo_objects_fixture.h"

namespace jo_objects_test {

namespace {

// Runs the object routines on the emulated CPU and checks what they leave behind. Tests poke
// object records, spawn lists and the camera into memory, run a routine, and compare memory,
// registers and the noted calls with expected values. A lambda given to kt_jo_answer plays an
// overlay entry or a near routine of the main program, and has to end with the matching return:
// kt_jo_retf for a far call, kt_jo_return for a near one. Noted calls pile up in kt_jo_calls, so a
// test with several cases clears the list before the call it counts. live() zeroes a record before
// filling it, so fields such as the hit points are set after it.
struct JoObjects : JoObjectsBase {
    // One call of a header entry, with the host register set, SI = the table
    // and its far return offset.
    void expect_header_call(uint16_t entry, uint16_t ret) {
        auto c = calls_at(entry);
        // The count is asserted before c[0] is read. A fatal assertion leaves only this helper, so
        // the calling test goes on to its own checks.
        ASSERT_EQ(c.size(), 1u);
        expect_host_regs(c[0]);
        EXPECT_EQ(c[0].regs.si, JO_OBJECT_TABLE);
        // The far return offset tells which call instruction inside the routine made the call, so
        // a call from another place fails even with the right registers.
        EXPECT_EQ(c[0].ret, ret);
    }
};

// ---------------------------------------------------------------------------
// The overlay's header entries.

TEST_F(JoObjects, InitClearsTheListsAndCallsTheInitEntryWithTheHostRegisters) {
    // One fill covers three lists, since they lie one after another from JO_SERIAL_STATE. The door
    // list gets a value of its own to show that the clearing does not reach it.
    for (uint16_t i = 0; i < 3 * JO_SPAWN_LIST_SIZE; i++) set8((uint16_t)(JO_SERIAL_STATE + i), 0x55);
    set8(JO_DOOR_LIST, 0x66);
    set_camera(0x0123, 0x0456);
    // The snapshot is taken with DS already at the data segment, and the comparison at the end
    // expects the routine to give back what it used for the call.
    KtRegs before = kt_jo_mark_registers(cpu, data_seg());
    ASSERT_TRUE(call(jo_enemy_init));
    expect_header_call(kt_obj_init(), 0x4F20);
    for (uint16_t i = 0; i < 3 * JO_SPAWN_LIST_SIZE; i++) ASSERT_EQ(var8((uint16_t)(JO_SERIAL_STATE + i)), 0) << i;
    EXPECT_EQ(var8(JO_DOOR_LIST), 0x66);
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
}

TEST_F(JoObjects, TickCallsTheTickEntryUnlessTheSchedulesAreHeld) {
    set_camera(0x0010, 0x0020);
    KtRegs before = kt_jo_mark_registers(cpu, data_seg());
    ASSERT_TRUE(call(jo_enemy_tick));
    expect_header_call(kt_obj_tick(), 0x4F60);
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    // With the hold byte at 1 the routine returns without entering the overlay. The call noted by
    // the first half has to be dropped first, or the list could not be empty.
    set8(JO_SCHEDULE_HOLD, 1);
    kt_jo_calls.clear();
    ASSERT_TRUE(call(jo_enemy_tick));
    EXPECT_TRUE(kt_jo_calls.empty());
}

TEST_F(JoObjects, SpawnPassesTheCallersPositionAndStoresDirectionAndCarriedKind) {
    // The overlay answers in DI, either with the new record or with the value for none. Both
    // answers are tried because the direction and the carried kind may be stored only when there
    // is a record.
    for (uint16_t answer : {rec(3), (uint16_t)JO_OBJ_SPAWN_NONE}) {
        SCOPED_TRACE(answer);
        // The whole table is filled with 33h so that a store to a wrong record or field shows up
        // in the byte sweep at the end.
        for (uint16_t i = 0; i < JO_OBJ_SIZE * JO_OBJ_COUNT; i++) set8((uint16_t)(JO_OBJECT_TABLE + i), 0x33);
        kt_jo_calls.clear();
        kt_jo_answer(kt_obj_spawn(), [answer](CpuState* c) {
            c->di = answer;
            kt_jo_retf(c);
        });
        // Marking overwrites the registers, so it comes before the arguments are loaded. The
        // snapshot to compare with is taken after them, and so holds the caller's DS of 2345h.
        kt_jo_mark_registers(cpu, 0x1234);
        cpu->ax = 0xFF07;  // type 7, no parent
        cpu->bx = 0x40C8;  // direction 40h, carried kind C8h
        cpu->cx = 0x0321;
        cpu->dx = 0x0654;
        cpu->ds = 0x2345;  // the routine sets its own
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(jo_enemy_spawn));
        auto c = calls_at(kt_obj_spawn());
        ASSERT_EQ(c.size(), 1u);
        // expect_host_regs does not fit this entry: AX, CX and DX carry the caller's type and
        // position instead of L and the camera. The table and the segment L move to BX and SI for
        // the same reason.
        EXPECT_EQ(c[0].regs.ax, 0xFF07);
        EXPECT_EQ(c[0].regs.cx, 0x0321);
        EXPECT_EQ(c[0].regs.dx, 0x0654);
        EXPECT_EQ(c[0].regs.bx, JO_OBJECT_TABLE);
        EXPECT_EQ(c[0].regs.si, L);
        EXPECT_EQ(c[0].regs.es, L);
        EXPECT_EQ(c[0].regs.di, JO_ENEMY_SERVICE_DISPATCH);
        EXPECT_EQ(c[0].regs.ds, data_seg());
        EXPECT_EQ(c[0].ret, 0x4F95);
        EXPECT_EQ(cpu->di, answer);
        EXPECT_EQ(cpu->es, data_seg());
        // Only DI, the answer, and ES, left at the data segment, differ for the caller. DS was
        // changed for the call and is back at 2345h.
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "di es");
        for (uint16_t i = 0; i < JO_OBJ_SIZE * JO_OBJ_COUNT; i++) {
            uint16_t off = (uint16_t)(JO_OBJECT_TABLE + i);
            uint8_t want = 0x33;
            // BX = 40C8h is split: the high byte 40h goes to the direction and the low byte C8h to
            // the carried kind. With the answer for none, every byte has to stay 33h.
            if (answer == rec(3) && off == rec(3) + JO_OBJ_DIRECTION) want = 0x40;
            if (answer == rec(3) && off == rec(3) + JO_OBJ_CARRIED_KIND) want = 0xC8;
            ASSERT_EQ(var8(off), want) << std::hex << off;
        }
    }
}

// ---------------------------------------------------------------------------
// The enemy host-service dispatcher.

TEST_F(JoObjects, ServiceRoutinesSeeTheDoubledNumberAndPassTheirResultsBackButBp) {
    // Service 9 is served by the offset 50F0h (no entry: the recorder
    // answers for it).
    set_cs16((uint16_t)(JO_ENEMY_SERVICE_TABLE + 2 * 9), 0x50F0);
    // The service alters BX, BP and the carry flag, so the caller can tell which of the three come
    // through the dispatcher.
    kt_jo_answer(0x50F0, [](CpuState* c) {
        c->bx = 0x4321;
        c->bp = 0x9999;
        c->flags |= RT_CF;
        kt_jo_return(c);
    });
    struct Seen {
        uint16_t bx, bp, ax, cx;
        bool cf;
    } seen{};
    // The behaviour routine calls back through ES:DI with AX = 9.
    live(0, 40, 100);
    kt_jo_answer(kt_obj_behaviour(0, 0), [&seen](CpuState* c) {
        uint16_t bp = c->bp;
        c->ax = 9;
        c->cx = 0x0CCC;
        // Carry is cleared just before the call, so a set flag afterwards can only come from the
        // service.
        c->flags &= (uint16_t)~RT_CF;
        rt_far_call_checked(c, c->es, c->di, 0x0777);
        seen = Seen{c->bx, c->bp, c->ax, c->cx, (c->flags & RT_CF) != 0};
        // The routine hands back the BP it was entered with, whatever the service call did to it.
        c->bp = bp;
        kt_jo_retf(c);
    });
    ASSERT_TRUE(call(jo_call_object_routines));
    auto s = calls_at(0x50F0);
    ASSERT_EQ(s.size(), 1u);
    // The table holds words, so number 9 is doubled to 18 to index it. AX is not halved again: the
    // service and the caller both see 18.
    EXPECT_EQ(s[0].regs.ax, 18);
    EXPECT_EQ(s[0].regs.bp, JO_ENEMY_SERVICE_TABLE + 18);
    EXPECT_EQ(s[0].regs.cx, 0x0CCC);
    EXPECT_EQ(s[0].ret, 0x45BC);
    EXPECT_EQ(seen.bx, 0x4321);
    // The service left 9999h in BP, but the dispatcher restores the value from its own entry. That
    // is the behaviour routine's offset, because the behaviour pass makes its call with BP holding
    // it.
    EXPECT_EQ(seen.bp, kt_obj_behaviour(0, 0));
    EXPECT_EQ(seen.ax, 18);
    EXPECT_EQ(seen.cx, 0x0CCC);
    EXPECT_TRUE(seen.cf);
}

// No range check: number 56 calls what the word behind the table names
// (the dispatcher's own first bytes), with AX doubled and BP at that word.
TEST_F(JoObjects, AServiceNumberPastTheTableCallsTheWordBehindIt) {
    // The table ends where the dispatcher begins: 56 words take 112 bytes, so number 56 picks up
    // the dispatcher's first word. The test reads that word from memory and puts an answer at the
    // offset it names.
    const uint16_t at = cs16(JO_ENEMY_SERVICE_DISPATCH);
    kt_jo_answer(at, kt_jo_return);
    kt_jo_calls.clear();
    cpu->ax = 56;
    cpu->bp = 0x7777;
    cpu->cs = E;
    ASSERT_TRUE(kt_far_call(*cpu, L, jo_45b0));
    ASSERT_EQ(kt_jo_calls.size(), 1u);
    EXPECT_EQ(kt_jo_calls[0].off, at);
    EXPECT_EQ(kt_jo_calls[0].regs.ax, 112);
    EXPECT_EQ(kt_jo_calls[0].regs.bp, JO_ENEMY_SERVICE_DISPATCH);
    EXPECT_EQ(kt_jo_calls[0].ret, 0x45BC);
    // BP comes back as the caller had it on this path too.
    EXPECT_EQ(cpu->bp, 0x7777);
}

// ---------------------------------------------------------------------------
// The update pass.

TEST_F(JoObjects, ViewTestBoundsOfTheUpdatePass) {
    struct Case {
        uint16_t camera_x, camera_y, x, y;
        bool inside;
    };
    // Positions are words, so those beyond the left or top edge are large numbers: FFD9h is -39
    // and the last one accepted, FFD8h is -40 and out. Likewise FF61h is -159 and accepted, FF60h
    // is -160 and not.
    const Case cases[] = {
        {10, 0, 0, 50, true},          // camera x 10: the low x bound is 0
        {10, 0, 0xFFE0, 50, true},     // just left of the map
        {10, 0, 0xFFD9, 50, true},
        {10, 0, 0xFFD8, 50, false},
        {10, 0, 0x8000, 50, false},    // past camera x + 120
        {10, 0, 130, 50, true},        // camera x + 120
        {10, 0, 131, 50, false},
        {100, 0, 60, 50, true},        // the low bound camera x - 40
        {100, 0, 59, 50, false},
        {10, 0, 50, 0xFF61, true},     // above the map
        {10, 0, 50, 0xFF60, false},
        {10, 0, 50, 332, true},        // camera y + 332
        {10, 0, 50, 333, false},
        {10, 200, 50, 100, true},      // the low bound camera y - 100
        {10, 200, 50, 99, false},
        {10, 0, 0xFFD8, 0xFF61, false},  // x failing: no y test
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.camera_x << "," << c.camera_y << " at " << c.x << ","
                                        << c.y);
        set_camera(c.camera_x, c.camera_y);
        live(0, c.x, c.y);
        // Cull mode 2 only changes the in-view byte and keeps the record active, so that byte
        // alone shows the result. It starts at 0, so a 1 must have been written by the pass.
        s8(0, JO_OBJ_CULL_MODE, 2);
        s8(0, JO_OBJ_IN_VIEW, 0);
        // live() leaves the hit points at 0, which would make the pass call the exit handler. A
        // nonzero value keeps the case to the view test.
        s8(0, JO_OBJ_HIT_POINTS, 0xFF);
        ASSERT_TRUE(call(jo_update_objects));
        EXPECT_EQ(f8(0, JO_OBJ_IN_VIEW), c.inside ? 1 : 0);
        EXPECT_EQ(f8(0, JO_OBJ_ACTIVE), 1);
    }
}

TEST_F(JoObjects, CullingByCullModeAndTheSpawnListReset) {
    struct Case {
        uint8_t cull;
        uint16_t spawn_id;
        uint8_t in_view, active, flash;  // afterwards (flash_timer from 3)
        uint16_t list;                   // the spawn-list byte reset, 0 for none
    };
    // The flash timer shows how far the pass went with the record: 2 means it reached the
    // countdown, 3 means it left the record early. Bit 15 of the spawn id selects the list and the
    // rest is the index, so 8005h resets serial entry 5 and 0007h resets marked entry 7.
    const Case cases[] = {
        {0xFF, 0x8005, 1, 1, 2, 0},
        {2, 0x8005, 0, 1, 2, 0},
        {1, JO_OBJ_SPAWN_NONE, 0, 0, 2, 0},  // freed, goes on with the flash countdown
        {1, 0x8005, 0, 0, 3, JO_SERIAL_STATE + 5},  // freed with a spawn id: the next record
        {1, 0x0007, 0, 0, 3, JO_MARKED_STATE + 7},
    };
    // With the camera at 0 the view ends at x = 120, so the object at 500 is outside in each case.
    set_camera(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cull " << (int)c.cull << " id " << c.spawn_id);
        live(0, 500, 50);
        s8(0, JO_OBJ_CULL_MODE, c.cull);
        s16(0, JO_OBJ_SPAWN_ID, c.spawn_id);
        s8(0, JO_OBJ_HIT_POINTS, 5);
        s8(0, JO_OBJ_TOUCH_ENABLED, 1);
        s8(0, JO_OBJ_FLASH_TIMER, 3);
        set8(JO_SERIAL_STATE + 5, 1);
        set8(JO_MARKED_STATE + 7, 1);
        kt_jo_calls.clear();
        ASSERT_TRUE(call(jo_update_objects));
        EXPECT_EQ(f8(0, JO_OBJ_IN_VIEW), c.in_view);
        EXPECT_EQ(f8(0, JO_OBJ_ACTIVE), c.active);
        EXPECT_EQ(f8(0, JO_OBJ_FLASH_TIMER), c.flash);
        // Both list bytes are read in each case, so a reset in the wrong list is noticed as well
        // as a missing one.
        EXPECT_EQ(var8(JO_SERIAL_STATE + 5), c.list == JO_SERIAL_STATE + 5 ? 0 : 1);
        EXPECT_EQ(var8(JO_MARKED_STATE + 7), c.list == JO_MARKED_STATE + 7 ? 0 : 1);
        // The player is far away; a freed record is not tested.
        EXPECT_TRUE(calls_at(kt_obj_contact()).empty());
    }
}

TEST_F(JoObjects, ContactHandlerBoxEdges) {
    // The object's box with its displacement: x 96..104, y 172..204.
    struct Case {
        uint16_t px, py;
        uint8_t crouch;
        bool touch;
    };
    // The player's box reaches 2 columns to each side and up from its y by 34 rows, or 20 when
    // crouching. So x 106 touches, as 106 - 2 = 104. Standing at y 238 the top is 238 - 34 = 204
    // and touches; crouching, 224 - 20 = 204 is the last that does. At the other end y itself has
    // to reach 172.
    const Case cases[] = {
        {106, 200, 0, true},  {107, 200, 0, false}, {94, 200, 0, true},   {93, 200, 0, false},
        {100, 172, 0, true},  {100, 171, 0, false}, {100, 238, 0, true},  {100, 239, 0, false},
        {100, 224, 1, true},  {100, 225, 1, false}, {100, 238, 1, false}, {100, 172, 1, true},
    };
    set_camera(50, 150);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.px << "," << c.py << " crouch " << (int)c.crouch);
        live(2, 99, 199);
        // The displacement of (1, 1) moves the tested box from (99, 199) to (100, 200). Without it
        // both x edges would be one column off, and cases at 106 and 93 would come out the other
        // way.
        s16(2, JO_OBJ_MOVE_DX, 1);
        s16(2, JO_OBJ_MOVE_DY, 1);
        s16(2, JO_OBJ_HALF_WIDTH, 4);
        s16(2, JO_OBJ_HEIGHT, 30);
        s8(2, JO_OBJ_TOUCH_ENABLED, 1);
        s8(2, JO_OBJ_HIT_POINTS, 0xFF);
        set16(JO_PLAYER_X, c.px);
        set16(JO_PLAYER_Y, c.py);
        set8(JO_PLAYER_CROUCH, c.crouch);
        kt_jo_calls.clear();
        ASSERT_TRUE(call(jo_update_objects));
        auto h = calls_at(kt_obj_contact());
        ASSERT_EQ(h.size(), c.touch ? 1u : 0u);
        if (c.touch) {
            expect_host_regs(h[0]);
            EXPECT_EQ(h[0].regs.si, rec(2));
            EXPECT_EQ(h[0].ret, 0x4CA1);
        }
    }
    // Not without touch_enabled.
    s8(2, JO_OBJ_TOUCH_ENABLED, 0);
    // The record of the last case is still in place and the player now stands within its box, so
    // only the cleared touch byte can hold the handler back.
    set16(JO_PLAYER_X, 100);
    set16(JO_PLAYER_Y, 200);
    kt_jo_calls.clear();
    ASSERT_TRUE(call(jo_update_objects));
    EXPECT_TRUE(calls_at(kt_obj_contact()).empty());
}

TEST_F(JoObjects, ExitHandlerWaitsForTheFlashAndMarksASerialSpawnDefeated) {
    set_camera(0, 0);
    live(4, 40, 100);
    s8(4, JO_OBJ_HIT_POINTS, 0);
    s8(4, JO_OBJ_FLASH_TIMER, 3);
    s16(4, JO_OBJ_SPAWN_ID, 0x8011);
    set8(JO_SERIAL_STATE + 0x11, 1);
    // The handler frees the record.
    kt_jo_answer(kt_obj_exit(), [](CpuState* c) {
        // The handler gets the record in SI and the data segment in DS. Clearing the active byte
        // is what keeps the last pass of this test from calling it again.
        rt_write8(c, c->ds, (uint16_t)(c->si + JO_OBJ_ACTIVE), 0);
        kt_jo_retf(c);
    });
    // The timer goes 3, 2, 1, 0 over these passes with no exit call, not even in the pass that
    // brings it to 0. The next pass makes the call. The list is not cleared in between, so the
    // count of one covers all four passes.
    for (int pass = 1; pass <= 3; pass++) {
        ASSERT_TRUE(call(jo_update_objects));
        EXPECT_TRUE(calls_at(kt_obj_exit()).empty()) << pass;
        EXPECT_EQ(f8(4, JO_OBJ_FLASH_TIMER), 3 - pass);
    }
    ASSERT_TRUE(call(jo_update_objects));
    auto h = calls_at(kt_obj_exit());
    ASSERT_EQ(h.size(), 1u);
    expect_host_regs(h[0]);
    EXPECT_EQ(h[0].regs.si, rec(4));
    EXPECT_EQ(h[0].ret, 0x4C17);
    // Id 8011h is a serial one, entry 11h. FFh is the defeated state, from which the update pass
    // counts towards a new spawn.
    EXPECT_EQ(var8(JO_SERIAL_STATE + 0x11), 0xFF);
    ASSERT_TRUE(call(jo_update_objects));
    EXPECT_EQ(calls_at(kt_obj_exit()).size(), 1u);
}

TEST_F(JoObjects, ExitHandlerOfARecordWithoutSpawnIdMarksNothing) {
    live(4, 40, 100);
    // The id for none, FFFFh, has bit 15 set like a serial id, so it must be told apart before it
    // is used as an index. The bytes checked are where its low byte and its low 15 bits would
    // lead.
    set8(JO_SERIAL_STATE + 0xFF, 1);
    cpu->si = rec(4);
    ASSERT_TRUE(call(jo_call_exit_handler));
    EXPECT_EQ(calls_at(kt_obj_exit()).size(), 1u);
    EXPECT_EQ(var8(JO_SERIAL_STATE + 0xFF), 1);
    EXPECT_EQ(var8(0x00DC), 0);  // where FFFFh - 8000h past the list would land
}

TEST_F(JoObjects, TheSecondEntryCallsThroughThePointerAsItStands) {
    // The pointer names a routine that is not the exit handler of record 1. A call arriving there
    // shows that this entry takes the pointer from memory and does not load it from the record.
    set_cs16(JO_FAR_TARGET, kt_obj_behaviour(3, 3));
    set_cs16(JO_FAR_TARGET + 2, E);
    set_camera(7, 9);
    // Entered as the routine's own code reaches it: the caller's return
    // offset, then the registers it saved.
    KtRegs before = kt_jo_mark_registers(cpu, 0x1111);
    // The order on the stack matters: the routine restores the saved registers first and then
    // returns to the offset below them, here BEEFh. SI is set after the save, so its marked value
    // comes back at the end.
    jo_push16(cpu, 0xBEEF);
    jo_save_all(cpu);
    cpu->si = rec(1);
    rt_call(cpu, jo_4c00);
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    auto h = calls_at(kt_obj_behaviour(3, 3));
    ASSERT_EQ(h.size(), 1u);
    expect_host_regs(h[0]);
    EXPECT_EQ(h[0].regs.si, rec(1));
    // This is the same return offset as for an exit call made by the update pass: both entries
    // share one call instruction.
    EXPECT_EQ(h[0].ret, 0x4C17);
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
}

TEST_F(JoObjects, AShotKillCallsTheExitHandlerOnceAndAtOnce) {
    set_camera(0, 0);
    live(0, 100, 100);
    // The hit points start above 0, so the exit call can only follow from the shot. With 0 the
    // pass would make it without one.
    s8(0, JO_OBJ_HIT_POINTS, 3);
    s8(0, JO_OBJ_SHOT_TARGET, 1);
    s16(0, JO_OBJ_HALF_WIDTH, 4);
    s16(0, JO_OBJ_HEIGHT, 10);
    uint16_t shot = JO_SHOT_TABLE;
    set8(shot, 1);
    set8((uint16_t)(shot + 2), 5);
    set8((uint16_t)(shot + 7), 1);
    set16((uint16_t)(shot + 0x10), 2);
    set16((uint16_t)(shot + 0x12), 4);
    set16((uint16_t)(shot + 0x14), 100);
    set16((uint16_t)(shot + 0x18), 98);
    ASSERT_TRUE(call(jo_update_objects));
    // The default answer leaves the record active with no hit points, and still the same pass does
    // not call the handler a second time.
    EXPECT_EQ(calls_at(kt_obj_exit()).size(), 1u);
    EXPECT_EQ(f8(0, JO_OBJ_HIT_POINTS), 0);
    // The killing shot starts no flash, so there is no wait before the exit call as there is with
    // a running timer.
    EXPECT_EQ(f8(0, JO_OBJ_FLASH_TIMER), 0);
}

TEST_F(JoObjects, APassAgainSetByAHostServiceRepeatsTheWholePass) {
    // The contact handler asks service 3, served by the offset 5100h (no
    // entry: the recorder answers), which sets the flag the first time.
    set_cs16((uint16_t)(JO_ENEMY_SERVICE_TABLE + 2 * 3), 0x5100);
    int served = 0;
    kt_jo_answer(0x5100, [&served](CpuState* c) {
        // The flag is set for the first request only. The contact happens again in the repeated
        // pass, so setting it each time would keep the pass repeating without end.
        if (served++ == 0) rt_write8(c, c->ds, JO_OBJECT_PASS_AGAIN, 1);
        kt_jo_return(c);
    });
    kt_jo_answer(kt_obj_contact(), [](CpuState* c) {
        c->ax = 3;
        rt_far_call_checked(c, c->es, c->di, 0x0123);
        kt_jo_retf(c);
    });
    set_camera(0, 0);
    live(1, 40, 100);
    s8(1, JO_OBJ_HIT_POINTS, 0xFF);
    s8(1, JO_OBJ_TOUCH_ENABLED, 1);
    s8(1, JO_OBJ_FLASH_TIMER, 4);
    s16(1, JO_OBJ_HALF_WIDTH, 4);
    s16(1, JO_OBJ_HEIGHT, 40);
    set16(JO_PLAYER_X, 40);
    set16(JO_PLAYER_Y, 100);
    ASSERT_TRUE(call(jo_update_objects));
    // The pass starts over from the first record instead of going on, so the contact is met twice
    // within one call and the timer goes from 4 to 2. The flag is cleared on the way.
    EXPECT_EQ(calls_at(kt_obj_contact()).size(), 2u);
    EXPECT_EQ(f8(1, JO_OBJ_FLASH_TIMER), 2);  // counted down in both passes
    EXPECT_EQ(var8(JO_OBJECT_PASS_AGAIN), 0);
}

TEST_F(JoObjects, ADefeatedSerialObjectSpawnsAgainAfterItsRespawnCount) {
    for (uint8_t count : {60, 0}) {
        SCOPED_TRACE((int)count);
        set8(JO_SERIAL_STATE + 4, 0xFF);
        set8(JO_SERIAL_RESPAWN + 4, count);
        for (int pass = 1; pass <= 100; pass++) {
            ASSERT_TRUE(call(jo_update_objects));
            // With a count of 60 the state is still FFh after pass 59 and 0 after pass 60. A count
            // of 0 means no new spawn, and the state stays FFh for all 100 passes.
            bool again = count && pass >= count;
            ASSERT_EQ(var8(JO_SERIAL_STATE + 4), again ? 0 : 0xFF) << pass;
        }
    }
    // A present one (state 1) is not counted down.
    set8(JO_SERIAL_STATE + 4, 1);
    set8(JO_SERIAL_RESPAWN + 4, 2);
    ASSERT_TRUE(call(jo_update_objects));
    EXPECT_EQ(var8(JO_SERIAL_RESPAWN + 4), 2);
}

// ---------------------------------------------------------------------------
// The behaviour pass.

TEST_F(JoObjects, BehaviourCallsTakeTheRoutineFromTheTwoLevelTable) {
    set_camera(0x0200, 0x0300);
    live(5, 0x0210, 0x0320);
    s8(5, JO_OBJ_BEHAVIOUR_GROUP, 2);
    s8(5, JO_OBJ_BEHAVIOUR_MODE, 1);
    // The count is a word, raised before the routine is called: 00FFh must be seen as 0100h, with
    // the carry into the high byte.
    s16(5, JO_OBJ_FRAME_COUNT, 0x00FF);
    uint16_t count_seen = 0;
    kt_jo_answer(kt_obj_behaviour(2, 1), [&count_seen](CpuState* c) {
        // The count is read through SI and DS, so this has to come before the two are overwritten.
        count_seen = rt_read16(c, c->ds, (uint16_t)(c->si + JO_OBJ_FRAME_COUNT));
        c->si = 0x1234;  // the pass puts SI and DS back
        c->ds = 0x4321;
        kt_jo_retf(c);
    });
    KtRegs before = kt_jo_mark_registers(cpu, data_seg());
    ASSERT_TRUE(call(jo_call_object_routines));
    auto b = calls_at(kt_obj_behaviour(2, 1));
    ASSERT_EQ(b.size(), 1u);
    expect_host_regs(b[0]);
    EXPECT_EQ(b[0].regs.si, rec(5));
    // Group 2 selects the word at 0300h + 4 = 0304h, which holds 0360h. Mode 1 selects the word at
    // 0362h there, the routine's offset, and BP still holds it at the call.
    EXPECT_EQ(b[0].regs.bp, kt_obj_behaviour(2, 1));
    EXPECT_EQ(b[0].ret, 0x471F);
    EXPECT_EQ(count_seen, 0x0100);
    EXPECT_EQ(kt_jo_calls.size(), 1u);  // no other record ran
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
}

TEST_F(JoObjects, TimeStopSlowsTypes28AndUp) {
    struct Case {
        uint8_t type, time_stop;
        uint16_t timer;
        bool runs;
    };
    // During a time stop, types from 28 up run only when the timer's two low bits are 0: 4 and 0
    // run, 1 to 3 do not. 0102h ends in the bits 10 and is skipped. Type 27 is below the limit and
    // runs at any timer value.
    const Case cases[] = {
        {28, 1, 1, false}, {28, 1, 2, false}, {28, 1, 3, false}, {28, 1, 4, true},
        {28, 1, 0, true},  {27, 1, 1, true},  {28, 0, 1, true},  {0xFF, 1, 0x0102, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << (int)c.type << " stop " << (int)c.time_stop << " timer "
                                        << c.timer);
        live(0, 40, 100);
        s8(0, JO_OBJ_TYPE, c.type);
        set8(JO_TIME_STOP, c.time_stop);
        set16(JO_SPECIAL_TIMER, c.timer);
        kt_jo_calls.clear();
        ASSERT_TRUE(call(jo_call_object_routines));
        EXPECT_EQ(calls_at(kt_obj_behaviour(0, 0)).size(), c.runs ? 1u : 0u);
    }
}

TEST_F(JoObjects, SkipRulesOfTheBehaviourPass) {
    struct Case {
        uint8_t active, parent, solid, in_view, hold;
        bool runs;
    };
    // A record runs when its active byte is 1 and one of these holds: it has a parent, or its
    // solid, in-view or hold byte is 1. The rows with 2 show that exactly 1 is asked for, not just
    // a nonzero value. Note that the hold byte, which stops the overlay's tick entry, here lets
    // objects outside the view run.
    const Case cases[] = {
        {1, 0xFF, 0, 1, 0, true},  {1, 0xFF, 0, 0, 0, false}, {1, 0xFF, 1, 0, 0, true},
        {1, 0xFF, 0, 0, 1, true},  {1, 0xFF, 2, 0, 0, false}, {1, 0xFF, 0, 2, 2, false},
        {1, 3, 0, 0, 0, true},     {0, 0xFF, 1, 1, 1, false}, {2, 3, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << (int)c.active << " parent " << (int)c.parent << " solid "
                                        << (int)c.solid << " view " << (int)c.in_view << " hold " << (int)c.hold);
        live(7, 40, 100);
        s8(7, JO_OBJ_ACTIVE, c.active);
        s8(7, JO_OBJ_PARENT, c.parent);
        s8(7, JO_OBJ_SOLID_BODY, c.solid);
        s8(7, JO_OBJ_IN_VIEW, c.in_view);
        set8(JO_SCHEDULE_HOLD, c.hold);
        kt_jo_calls.clear();
        ASSERT_TRUE(call(jo_call_object_routines));
        EXPECT_EQ(calls_at(kt_obj_behaviour(0, 0)).size(), c.runs ? 1u : 0u);
    }
}

TEST_F(JoObjects, ChildrenMoveByTheParentsDisplacementBeforeTheParentMoves) {
    // A map of 8 x 8 cells with a wall cell at column 10 (cell 2, 0) that
    // stops the second child.
    set16(JO_MAP_WIDTH, 8);
    set16(JO_MAP_CELLS, 64);
    uint16_t map = (uint16_t)(L + JO_SEG_MAP);
    // The byte lies behind 4 leading bytes and the 64 tile bytes, at index 2. A cell is 4 columns
    // wide, so this one covers columns 8 to 11. The second child would move from 5 to 8 and, with
    // half width 1, run into it.
    kt_poke8(*cpu, kt_lin(map, 4 + 64 + 2), 0x0F);
    live(0, 100, 100);  // the parent: its behaviour asks for (3, -2)
    s8(0, JO_OBJ_BEHAVIOUR_GROUP, 1);
    kt_jo_answer(kt_obj_behaviour(1, 0), [](CpuState* c) {
        rt_write16(c, c->ds, (uint16_t)(c->si + JO_OBJ_MOVE_DX), 3);
        rt_write16(c, c->ds, (uint16_t)(c->si + JO_OBJ_MOVE_DY), 0xFFFE);
        kt_jo_retf(c);
    });
    // The children are not run here (out of the time stop's frame).
    for (int n : {2, 3}) {
        live(n, 40, 100);
        s8(n, JO_OBJ_PARENT, 0);
        s8(n, JO_OBJ_ACTIVE, 0);  // not tested for children
        // Types from 28 up are skipped while the timer is 1, so the children's own routine does
        // not run and what moves them comes from the parent alone. The parent has type 0 and is
        // not held back.
        s8(n, JO_OBJ_TYPE, 30);
    }
    s16(3, JO_OBJ_X, 5);
    s16(3, JO_OBJ_Y, 10);
    s8(3, JO_OBJ_HITS_TERRAIN, 1);
    s16(3, JO_OBJ_HALF_WIDTH, 1);
    set8(JO_TIME_STOP, 1);
    set16(JO_SPECIAL_TIMER, 1);
    ASSERT_TRUE(call(jo_call_object_routines));
    EXPECT_EQ(f16(0, JO_OBJ_X), 103);
    EXPECT_EQ(f16(0, JO_OBJ_Y), 98);
    EXPECT_EQ(f16(2, JO_OBJ_X), 43);
    EXPECT_EQ(f16(2, JO_OBJ_Y), 98);
    // Resolved against the wall: its top corner blocked, the displacement
    // used up.
    EXPECT_EQ(f16(3, JO_OBJ_X), 5);
    EXPECT_EQ(f16(3, JO_OBJ_Y), 10);
    EXPECT_EQ(f8(3, JO_OBJ_BLOCKED), 1);
    // The displacement is used up within the pass for parent and children alike, so it is not
    // applied again in the next one.
    for (int n : {0, 2, 3}) {
        EXPECT_EQ(f16(n, JO_OBJ_MOVE_DX), 0) << n;
        EXPECT_EQ(f16(n, JO_OBJ_MOVE_DY), 0) << n;
    }
    EXPECT_EQ(calls_at(kt_obj_behaviour(0, 0)).size(), 0u);
}

TEST_F(JoObjects, TheParentsMovementMeetsItsChildAtTheChildsNewPlace) {
    // The parent (record 1) moves 3 right towards the solid body it carries
    // (record 4, 3 columns further): the child moves first, so the parent's
    // box stays clear of it.
    live(1, 20, 100);
    s8(1, JO_OBJ_HITS_TERRAIN, 1);
    s8(1, JO_OBJ_BUMPS_BODIES, 1);
    s8(1, JO_OBJ_HIT_POINTS, 1);
    s16(1, JO_OBJ_HALF_WIDTH, 2);
    s16(1, JO_OBJ_HEIGHT, 8);
    kt_jo_answer(kt_obj_behaviour(0, 0), [this](CpuState* c) {
        // The child shares this routine, having the same group and mode, so the record is checked.
        // Otherwise the child would ask for 3 columns of its own on top of the parent's.
        if (c->si == rec(1)) rt_write16(c, c->ds, (uint16_t)(c->si + JO_OBJ_MOVE_DX), 3);
        kt_jo_retf(c);
    });
    // The child's box covers 23 to 27, and 26 to 30 once moved. The parent's goes from 18 to 22 to
    // 21 to 25. Were the parent moved first, its edge at 25 would meet the child's old box and it
    // would be blocked.
    live(4, 25, 100);
    s8(4, JO_OBJ_PARENT, 1);
    s8(4, JO_OBJ_SOLID_BODY, 1);
    s16(4, JO_OBJ_HALF_WIDTH, 2);
    s16(4, JO_OBJ_HEIGHT, 8);
    ASSERT_TRUE(call(jo_call_object_routines));
    EXPECT_EQ(f16(4, JO_OBJ_X), 28);
    EXPECT_EQ(f16(1, JO_OBJ_X), 23);
    EXPECT_EQ(f8(1, JO_OBJ_BLOCKED), 0);
}

TEST_F(JoObjects, TheBehaviourPassClearsTheObjectSignal) {
    // No record is made live here: the signal is cleared by the pass itself, not by an object's
    // routine.
    set8(JO_OBJECT_SIGNAL, 1);
    ASSERT_TRUE(call(jo_call_object_routines));
    EXPECT_EQ(var8(JO_OBJECT_SIGNAL), 0);
}

TEST_F(JoObjects, RecordIndexAndParentRecord) {
    cpu->si = rec(24);
    ASSERT_TRUE(call(jo_47a2));
    // Record 24 is 18h, and the index comes back in both halves of AX.
    EXPECT_EQ(cpu->ax, 0x1818);
    EXPECT_EQ(rt_cl(cpu), 0x80);
    live(6, 0, 0);
    s8(6, JO_OBJ_PARENT, 9);
    cpu->si = rec(6);
    // AX is given a value to show that finding the parent's record, which is returned in DI,
    // leaves it as it was.
    cpu->ax = 0xABCD;
    ASSERT_TRUE(call(jo_47ae));
    EXPECT_EQ(cpu->di, rec(9));
    EXPECT_EQ(cpu->ax, 0xABCD);
}

// ---------------------------------------------------------------------------
// Conveyors and the spawn reset.

TEST_F(JoObjects, ConveyorTiles) {
    struct Case {
        uint8_t tile;
        uint16_t push;  // from 1234h
    };
    // Tiles F7h to F9h push left by one (FFFFh is -1) and FDh to FFh push right by one. The
    // others, FAh to FCh between the two ranges included, do not write the word at all, so the
    // 1234h stays.
    const Case cases[] = {{0xF6, 0x1234}, {0xF7, 0xFFFF}, {0xF9, 0xFFFF}, {0xFA, 0x1234}, {0xFC, 0x1234},
                          {0xFD, 1},      {0xFF, 1},      {0x10, 0x1234}};
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.tile);
        set16(JO_CONVEYOR_PUSH, 0x1234);
        cpu->ax = c.tile;
        ASSERT_TRUE(call(jo_conveyor_cell));
        EXPECT_EQ(var16(JO_CONVEYOR_PUSH), c.push);
    }
}

TEST_F(JoObjects, ConveyorPushOfObjects) {
    struct Case {
        uint8_t left, right, bumps, terrain, on, parity;
        uint16_t push;
    };
    // Both feet count. One foot on a conveyor is enough, two on the same kind still push by one,
    // and opposite ones cancel out to 0. The later rows each change one condition: both the bump
    // and terrain bytes must be 1, the conveyors on and the frame parity 0.
    const Case cases[] = {
        {0xF8, 0x10, 1, 1, 1, 0, 0xFFFF}, {0xF8, 0xFE, 1, 1, 1, 0, 0}, {0x10, 0xFE, 1, 1, 1, 0, 1},
        {0xFB, 0xFB, 1, 1, 1, 0, 0},      {0xFE, 0xFE, 1, 1, 1, 0, 1}, {0xF8, 0xF8, 1, 0, 1, 0, 0},
        {0xF8, 0xF8, 2, 1, 1, 0, 0},      {0xF8, 0xF8, 1, 1, 0, 0, 0}, {0xF8, 0xF8, 1, 1, 1, 1, 0},
    };
    // A map 16 cells wide; the feet of the object at (50, 80) with half
    // width 2 probe (47, 81), a column left of its box, and (52, 81): tiles
    // 4 + 5 * 16 + 11 and + 13.
    set16(JO_MAP_WIDTH, 16);
    set16(JO_MAP_CELLS, 16 * 8);
    uint16_t map = (uint16_t)(L + JO_SEG_MAP);
    // The player's tile lookup, where it runs without translation: the tile
    // at CX/DX.
    kt_jo_answer(0x4336, [map](CpuState* cp) {
        uint16_t width = rt_read16(cp, cp->ds, JO_MAP_WIDTH);
        // For the left foot at (47, 81) this is row 81 >> 4 = 5 and column 47 >> 2 = 11, so offset
        // 4 + 5 * 16 + 11 = 95. Only AL takes the tile.
        rt_set_lo(&cp->ax, rt_read8(cp, map, (uint16_t)(4 + (cp->dx >> 4) * width + (cp->cx >> 2))));
        kt_jo_return(cp);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << (int)c.left << " " << (int)c.right << " bumps "
                                        << (int)c.bumps << " terrain " << (int)c.terrain << " on " << (int)c.on
                                        << " parity " << (int)c.parity);
        kt_poke8(*cpu, kt_lin(map, 4 + 80 + 11), c.left);
        kt_poke8(*cpu, kt_lin(map, 4 + 80 + 13), c.right);
        live(3, 50, 80);
        s16(3, JO_OBJ_HALF_WIDTH, 2);
        s16(3, JO_OBJ_MOVE_DX, 10);
        s8(3, JO_OBJ_BUMPS_BODIES, c.bumps);
        s8(3, JO_OBJ_HITS_TERRAIN, c.terrain);
        set8(JO_CONVEYORS_ON, c.on);
        set8(JO_FRAME_PARITY, c.parity);
        // The push starts at 5, so an expected 0 has to be written by the routine, including in
        // the cases where it applies no push.
        set16(JO_CONVEYOR_PUSH, 5);
        cpu->si = rec(3);
        ASSERT_TRUE(call(jo_apply_conveyor));
        EXPECT_EQ(var16(JO_CONVEYOR_PUSH), c.push);
        // The push is added to the displacement already there, as words: 10 + FFFFh wraps to 9.
        EXPECT_EQ(f16(3, JO_OBJ_MOVE_DX), (uint16_t)(10 + c.push));
    }
}

// Cull mode 1 decides what is freed, with or without a spawn id. The serial state and respawn
// lists are cleared whole, while a marked entry is reset only together with its freed object.
TEST_F(JoObjects, SpawnResetFreesTheScheduledObjectsAndClearsTheSerialLists) {
    live(0, 0, 0);  // marked 7, cull 1: freed, mark reset
    s8(0, JO_OBJ_CULL_MODE, 1);
    s16(0, JO_OBJ_SPAWN_ID, 7);
    live(1, 0, 0);  // marked 9, cull FFh: stays with its mark
    s16(1, JO_OBJ_SPAWN_ID, 9);
    live(2, 0, 0);  // serial 3, cull 1: freed, the marked list untouched
    s8(2, JO_OBJ_CULL_MODE, 1);
    s16(2, JO_OBJ_SPAWN_ID, 0x8003);
    live(3, 0, 0);  // no spawn id, cull 1
    s8(3, JO_OBJ_CULL_MODE, 1);
    for (uint16_t i = 0; i < 3 * JO_SPAWN_LIST_SIZE; i++) set8((uint16_t)(JO_SERIAL_STATE + i), 1);
    // DS starts at 2222h, so the routine has to set the data segment itself and give the caller's
    // value back.
    KtRegs before = kt_jo_mark_registers(cpu, 0x2222);
    ASSERT_TRUE(call(jo_reset_spawned_objects));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    EXPECT_EQ(f8(0, JO_OBJ_ACTIVE), 0);
    EXPECT_EQ(f8(1, JO_OBJ_ACTIVE), 1);
    EXPECT_EQ(f8(2, JO_OBJ_ACTIVE), 0);
    EXPECT_EQ(f8(3, JO_OBJ_ACTIVE), 0);
    for (uint16_t i = 0; i < JO_SPAWN_LIST_SIZE; i++) {
        ASSERT_EQ(var8((uint16_t)(JO_SERIAL_STATE + i)), 0);
        ASSERT_EQ(var8((uint16_t)(JO_SERIAL_RESPAWN + i)), 0);
        // Entry 7 belonged to a freed object. Entry 9 stays with its object, and entry 3 shows
        // that the serial id 8003h was not used as an index into this list.
        ASSERT_EQ(var8((uint16_t)(JO_MARKED_STATE + i)), i == 7 ? 0 : 1) << i;
    }
    EXPECT_TRUE(kt_jo_calls.empty());  // no exit handler
}

}  // namespace

}  // namespace jo_objects_test
