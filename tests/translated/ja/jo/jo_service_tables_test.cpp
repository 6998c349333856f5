// The synthetic image's two host-service tables (the test support's reviewed
// rows) under the real translated dispatchers: a service number called the
// way the overlays call it reaches the routine its row names, seen by the
// routine's effect on the main program's state and registers.
#include <string.h>

#include "tests/translated/ja/jo/jo_services_fixture.h"

namespace jo_service_tables_test {

namespace {

struct JoServiceTables : JoServicesTest {
    void SetUp() override {
        JoServicesTest::SetUp();
        put_service_tables();
        set16(JO_PLAYER_X, 120);
        set16(JO_PLAYER_Y, 300);
        set16(JO_PLAYER_SPEED_Y, 0x8000);
    }
    // Service n of the stage (or story) side called from the overlay's code
    // segment with the registers as they stand; true when it came back there.
    bool call_service(KtOverlay o, uint16_t n) {
        cpu->cs = overlay_seg(o);
        cpu->ax = n;
        cpu->ds = data_seg();
        uint16_t sp = cpu->sp;
        rt_far_call_checked(cpu, L, o == KT_STAGE ? JO_ENEMY_SERVICE_DISPATCH : 0x63FC, 0x0ABC);
        return cpu->cs == overlay_seg(o) && cpu->sp == sp;
    }
    uint8_t dl() const { return (uint8_t)cpu->dx; }
};

// Every row has its reason, and names a routine of the translated program
// (the lone RET 50EEh among them) or the stand-in.
TEST_F(JoServiceTables, EveryRowNamesARoutine) {
    auto translated = [](uint16_t off) {
        for (const ModuleEntry* e = jo_module.entries; e->func; e++)
            if (e->off == off) return true;
        return false;
    };
    for (int side = 0; side < 2; side++) {
        const KtJoService* rows = side ? kt_jo_story_services : kt_jo_enemy_services;
        int n = side ? KT_JO_STORY_SERVICES : KT_JO_ENEMY_SERVICES;
        for (int i = 0; i < n; i++) {
            SCOPED_TRACE((side ? "story " : "enemy ") + std::to_string(i));
            ASSERT_NE(rows[i].reason, nullptr);
            EXPECT_GT(strlen(rows[i].reason), 8u);
            EXPECT_TRUE(rows[i].routine == KT_JO_STAND_IN_DL0 || translated(rows[i].routine)) << std::hex
                                                                                               << rows[i].routine;
            EXPECT_EQ(cs16((uint16_t)((side ? JO_STORY_SERVICE_TABLE : JO_ENEMY_SERVICE_TABLE) + 2 * i)),
                      rows[i].routine);
        }
    }
}

// The stage side: the player, the section, the spawn books, the aim, the
// random choice, the stage end, the counters, the player's crouch and air,
// and the stand-in's DL.
TEST_F(JoServiceTables, EnemyServicesReachTheirRoutines) {
    ASSERT_TRUE(call_service(KT_STAGE, 0));
    EXPECT_EQ(cpu->cx, 120);
    EXPECT_EQ(cpu->dx, 300);
    EXPECT_EQ(cpu->bx, 0x8000);

    set8(0x29F2, 3);  // the stage section
    cpu->dx = 0xAA00;
    ASSERT_TRUE(call_service(KT_STAGE, 17));
    EXPECT_EQ(dl(), 3);

    // Marked record 5 and serial record 7: unknown, reported, then known;
    // the serial one taken out again by 51.
    for (uint16_t n : {31, 27}) {
        cpu->dx = n == 31 ? 5 : 7;
        ASSERT_TRUE(call_service(KT_STAGE, n));
        EXPECT_EQ(dl(), 0) << n;
    }
    cpu->dx = 5;
    ASSERT_TRUE(call_service(KT_STAGE, 30));
    cpu->dx = 7;
    ASSERT_TRUE(call_service(KT_STAGE, 26));
    EXPECT_EQ(var8(JO_MARKED_STATE + 5), 1);
    EXPECT_EQ(var8(JO_SERIAL_STATE + 7), 1);
    cpu->dx = 5;
    ASSERT_TRUE(call_service(KT_STAGE, 31));
    EXPECT_EQ(dl(), 1);
    cpu->dx = 7;
    ASSERT_TRUE(call_service(KT_STAGE, 51));
    EXPECT_EQ(var8(JO_SERIAL_STATE + 7), 0);
    cpu->dx = 7, cpu->bx = 20;
    ASSERT_TRUE(call_service(KT_STAGE, 53));
    EXPECT_EQ(var8(0x81DD + 7), 20);

    // The full-walk flag of 38 and 39, and 44's byte.
    set8(0x2A84, 1);
    ASSERT_TRUE(call_service(KT_STAGE, 38));
    EXPECT_EQ(dl(), 1);
    cpu->dx = 0;
    ASSERT_TRUE(call_service(KT_STAGE, 39));
    EXPECT_EQ(var8(0x2A84), 0);
    set8(0x29F3, 1);
    cpu->cx = 0x1234;
    ASSERT_TRUE(call_service(KT_STAGE, 44));
    EXPECT_EQ(dl(), 1);
    EXPECT_EQ(cpu->cx, 0x1234);

    // Aimed from left of the player at its reference line less 25: right.
    cpu->cx = 100, cpu->dx = 300 - 25;
    ASSERT_TRUE(call_service(KT_STAGE, 28));
    EXPECT_EQ(dl(), 0x40);
    cpu->cx = 10, cpu->dx = 100, cpu->bx = 10, cpu->di = 50;
    ASSERT_TRUE(call_service(KT_STAGE, 32));
    EXPECT_EQ(dl(), 0x00);

    // A random choice below DH, SI and DI kept.
    for (int i = 0; i < 20; i++) {
        cpu->dx = 0x0A00, cpu->si = 0x5555, cpu->di = 0x6666;
        ASSERT_TRUE(call_service(KT_STAGE, 23));
        EXPECT_LT(dl(), 10);
        EXPECT_EQ(cpu->si, 0x5555);
        EXPECT_EQ(cpu->di, 0x6666);
    }

    // The outcome actions: 500 points, one life, a key of kind 2.
    uint16_t score = var16(JO_SCORE);
    cpu->dx = 500;
    ASSERT_TRUE(call_service(KT_STAGE, 1));
    EXPECT_EQ(var16(JO_SCORE), score + 500);
    uint8_t keys = var8(0x29E9);
    cpu->dx = 0x0201;
    ASSERT_TRUE(call_service(KT_STAGE, 4));
    EXPECT_EQ(var8(0x29E9), keys + 1);

    // The player's crouch (37) and his being in the air (49, the player's x
    // of service 0 kept in CX), each as it stands; the stand-in (54): DL = 0
    // whatever was passed.
    for (uint8_t v : {1, 0}) {
        set8(JO_PLAYER_CROUCH, v);
        set8(JO_PLAYER_AIRBORNE, (uint8_t)(1 - v));
        cpu->dx = 0x77FF;
        ASSERT_TRUE(call_service(KT_STAGE, 37));
        EXPECT_EQ(dl(), v);
        cpu->dx = 0x77FF, cpu->cx = 120;
        ASSERT_TRUE(call_service(KT_STAGE, 49));
        EXPECT_EQ(dl(), 1 - v);
        EXPECT_EQ(cpu->cx, 120);
    }
    cpu->dx = 0x77FF;
    ASSERT_TRUE(call_service(KT_STAGE, 54));
    EXPECT_EQ(cpu->dx, 0x7700);

    // The stage end: the stage-cleared flag.
    cpu->dx = 7;
    ASSERT_TRUE(call_service(KT_STAGE, 9));
    EXPECT_EQ(var8(JO_STAGE_CLEARED), 1);
}

// The story side: the camera, the camera-event list of 38 and 39, the
// section, the restart facing, the random choice and the conveyors' flag.
TEST_F(JoServiceTables, StoryServicesReachTheirRoutines) {
    cpu->cx = 0x0040, cpu->dx = 0x00C0;
    ASSERT_TRUE(call_service(KT_STORY, 2));
    EXPECT_EQ(var16(JO_CAMERA), 0x0040);
    EXPECT_EQ(var16(JO_CAMERA + 2), 0x00C0);
    cpu->cx = cpu->dx = 0;
    ASSERT_TRUE(call_service(KT_STORY, 1));
    EXPECT_EQ(cpu->cx, 0x0040);
    EXPECT_EQ(cpu->dx, 0x00C0);
    // The pan: x stopped (its target the camera), y started towards 100h.
    cpu->cx = 0xFFFF, cpu->dx = 0x0100;
    ASSERT_TRUE(call_service(KT_STORY, 9));
    EXPECT_EQ(var8(JO_PAN_X), 0);
    EXPECT_EQ(var16(JO_PAN_TARGET_X), 0x0040);
    EXPECT_NE(var8(JO_PAN_Y), 0);
    EXPECT_EQ(cpu->dx, 0x0100);

    cpu->dx = 2;
    ASSERT_TRUE(call_service(KT_STORY, 39));
    cpu->dx = 0, cpu->cx = 0x4321;
    ASSERT_TRUE(call_service(KT_STORY, 38));
    EXPECT_EQ(dl(), 2);
    EXPECT_EQ(cpu->cx, 0x4321);

    cpu->dx = 1;
    ASSERT_TRUE(call_service(KT_STORY, 43));
    EXPECT_EQ(var8(0x29F2), 1);
    EXPECT_EQ(var8(0x2A84), 1);

    cpu->dx = 0xFFFF;
    ASSERT_TRUE(call_service(KT_STORY, 77));
    EXPECT_EQ(var16(JO_RESTART_FACING), 0xFFFF);

    cpu->dx = 0x0400, cpu->cx = 0x1111, cpu->bx = 0x2222, cpu->di = 0x3333;
    ASSERT_TRUE(call_service(KT_STORY, 62));
    EXPECT_LT(dl(), 4);
    EXPECT_EQ(cpu->cx, 0x1111);
    EXPECT_EQ(cpu->bx, 0x2222);
    EXPECT_EQ(cpu->di, 0x3333);

    // The conveyors' flag, which gates the overlays' pattern cycle.
    for (uint8_t v : {0, 1}) {
        set8(JO_CONVEYORS_ON, v);
        cpu->dx = 0x12FF;
        ASSERT_TRUE(call_service(KT_STORY, 44));
        EXPECT_EQ(dl(), v);
    }
}

}  // namespace

}  // namespace jo_service_tables_test
