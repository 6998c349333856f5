// The calls into the stage overlay's entries in the English build against
// the instructions rebuilt at their offsets and run by the interpreter:
// the init entry after the spawn lists are cleared, the tick entry and the
// schedule hold, the spawn entry and the record bytes written after it,
// and the two service entries over them.
#include <gtest/gtest.h>

#include "tests/translated/en/jo/en_jo_objects_fixture.h"
#include "tests/translated/en/jo/en_jo_objects_listing.h"

namespace en_jo_enemy_calls_diff_test {

namespace {

struct EnJoEnemyCallsDiff : EnJoObjectsDiff {
    KtBytes calls, services;
    void SetUp() override {
        EnJoObjectsDiff::SetUp();
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_enemy_calls_listing(data_seg(), E), &calls, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_enemy_services_listing(data_seg()), &services, &error)) << error;
    }
    void lists(uint8_t v) {
        for (int n = 0; n < 3 * 256; n++) set8((uint16_t)(JO_SERIAL_STATE + n), v);
    }
};

// The init entry: the three lists cleared whatever the overlay's entry
// does, the entry called with the host registers (SI the table too) and
// return 4F20h, every register kept; and through the service 6B4Ah.
TEST_F(EnJoEnemyCallsDiff, InitAgreesWithItsInstructions) {
    kt_jo_answer(kt_obj_init(), kt_jo_retf);
    for (int via_service = 0; via_service < 2; via_service++) {
        SCOPED_TRACE(via_service ? "6B4Ah" : "4ECAh");
        KtDiffRoutine s = via_service ? routine(0x6889, services, 0x6B4A, jo_6b4a)
                                      : routine(0x4ECA, calls, 0x4ECA, jo_enemy_init);
        if (via_service) s.callees = {{0x4ECA, jo_enemy_init}};
        kt_jo_calls.clear();
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {"init", [&](CpuState* c) {
                                                   lists(0x77);
                                                   set_camera(0x123, 0x45);
                                                   set8(JO_SERIAL_STATE + 3 * 256, 0x66);  // the door list after them
                                                   at_home(c);
                                                   c->ds = 0x2222;
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(kt_jo_changed(before, r.translation.regs), "");
        for (int n = 0; n < 3 * 256; n++) EXPECT_EQ(var8((uint16_t)(JO_SERIAL_STATE + n)), 0) << n;
        EXPECT_EQ(var8(JO_SERIAL_STATE + 3 * 256), 0x66);
        auto called = calls_at(kt_obj_init());
        ASSERT_EQ(called.size(), 2u);
        expect_host_regs(called[1]);
        EXPECT_EQ(called[1].regs.si, JO_OBJECT_TABLE);
        EXPECT_EQ(called[1].ret, 0x4F20);
    }
}

// The tick entry: called with the host registers and return 4F60h, every
// register kept; with the schedule held (byte 1 only) not called, nothing
// changed.
TEST_F(EnJoEnemyCallsDiff, TickAgreesWithItsInstructions) {
    kt_jo_answer(kt_obj_tick(), [](CpuState* c) {
        c->ax = c->bx = c->cx = c->dx = c->si = c->di = c->bp = 0x9999;
        kt_jo_retf(c);
    });
    KtDiffRoutine s = routine(0x4ECA, calls, 0x4F24, jo_enemy_tick);
    for (uint8_t hold : {0, 1, 2}) {
        SCOPED_TRACE((int)hold);
        kt_jo_calls.clear();
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {"tick", [&](CpuState* c) {
                                                   set8(JO_SCHEDULE_HOLD, hold);
                                                   set_camera(7, 9);
                                                   at_home(c);
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(kt_jo_changed(before, r.translation.regs), "");
        auto called = calls_at(kt_obj_tick());
        ASSERT_EQ(called.size(), hold == 1 ? 0u : 2u);
        if (hold != 1) {
            expect_host_regs(called[1]);
            EXPECT_EQ(called[1].regs.si, JO_OBJECT_TABLE);
            EXPECT_EQ(called[1].ret, 0x4F60);
        }
    }
}

// The spawn: through 4F64h with the caller's AX, CX, DX, and through the
// service 6889h (type in BL, kind in DL, y in DI: AH = FFh, no carrier);
// the new record's +10 and +15 the caller's BH and BL whatever the entry
// wrote there; no record free (DI = FFFFh): nothing written, ZF set; ES the
// data segment, the other registers kept.
TEST_F(EnJoEnemyCallsDiff, SpawnAgreesWithItsInstructions) {
    for (int via_service = 0; via_service < 2; via_service++)
        for (int full = 0; full < 2; full++) {
            SCOPED_TRACE(testing::Message() << (via_service ? "6889h" : "4F64h") << (full ? ", table full" : ""));
            kt_jo_answer(kt_obj_spawn(), [full, this](CpuState* c) {
                if (full) {
                    c->di = 0xFFFF;
                } else {
                    c->di = rec(11);
                    rt_write8(c, c->ds, (uint16_t)(c->di + JO_OBJ_DIRECTION), 0x11);
                    rt_write8(c, c->ds, (uint16_t)(c->di + JO_OBJ_CARRIED_KIND), 0x22);
                }
                c->ax = c->bx = c->cx = c->dx = c->si = c->bp = 0x4444;
                kt_jo_retf(c);
            });
            KtDiffRoutine s = via_service ? routine(0x6889, services, 0x6889, jo_spawn_object)
                                          : routine(0x4ECA, calls, 0x4F64, jo_enemy_spawn);
            if (via_service) s.callees = {{0x4F64, jo_enemy_spawn}};
            kt_jo_calls.clear();
            KtRegs before{};
            KtDiffResult r = kt_diff_case(cpu, s, {"spawn", [&](CpuState* c) {
                                                       live(11, 0, 0);
                                                       at_home(c);
                                                       c->es = 0x3333;
                                                       if (via_service) {
                                                           c->bx = 0xC005;  // direction C0h, type 5
                                                           c->dx = 0x0033;  // kind 33h
                                                           c->cx = 0x0120;
                                                           c->di = 0x0088;  // y
                                                       } else {
                                                           c->ax = 0x0305;  // carrier 3, type 5
                                                           c->bx = 0xC033;
                                                           c->cx = 0x0120;
                                                           c->dx = 0x0088;
                                                       }
                                                       before = kt_regs(*c);
                                                   }});
            EXPECT_EQ(r.difference, "");
            EXPECT_EQ(r.listing.end, "return");
            EXPECT_EQ(kt_jo_changed(before, r.translation.regs), "di es") << (int)full;
            EXPECT_EQ(r.translation.regs.w[5], full ? 0xFFFF : rec(11));
            EXPECT_EQ(r.translation.regs.w[10], data_seg());
            EXPECT_EQ((r.translation.regs.w[12] & RT_ZF) != 0, full == 1);
            EXPECT_EQ(f8(11, JO_OBJ_DIRECTION), full ? 0 : 0xC0);
            EXPECT_EQ(f8(11, JO_OBJ_CARRIED_KIND), full ? 0 : 0x33);
            auto called = calls_at(kt_obj_spawn());
            ASSERT_EQ(called.size(), 2u);
            const CpuState& at = called[1].regs;
            EXPECT_EQ(at.ax, via_service ? 0xFF05 : 0x0305);
            EXPECT_EQ(at.cx, 0x0120);
            EXPECT_EQ(at.dx, 0x0088);
            EXPECT_EQ(at.bx, JO_OBJECT_TABLE);
            EXPECT_EQ(at.di, JO_ENEMY_SERVICE_DISPATCH);
            EXPECT_EQ(at.si, L);
            EXPECT_EQ(at.es, L);
            EXPECT_EQ(at.ds, data_seg());
            EXPECT_EQ(called[1].ret, 0x4F95);
        }
}

}  // namespace

}  // namespace en_jo_enemy_calls_diff_test
