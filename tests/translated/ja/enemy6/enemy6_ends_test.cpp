// The short routines against their description on the fake main program:
// the images of the eighth mover, the quiet end, the closing routine (the
// offset path's first place written into the image, the sweep, the type-23
// object, service 9, and a later offset-path object starting there) and the
// probe above a point; all against their
// listing in the differential runner.
#include "tests/translated/ja/enemy6/enemy6_rig.h"

namespace enemy6_ends_test {

namespace {

using V = std::vector<uint16_t>;

class KtEnemy6Ends : public KtEnemy6Stage {};

TEST_F(KtEnemy6Ends, EighthMoverImages) {
    struct Case {
        // The image is the direction plus 16, wrapped to a byte and divided by 32, so each image
        // covers 32 directions centred on a multiple of 32. 239 gives 255 / 32 = 7, while 240
        // wraps to 0 and gives image 0; 47 gives 63 / 32 = 1 and 48 gives 64 / 32 = 2.
        uint8_t dir, image;
    } cases[] = {{239, 7}, {240, 0}, {0, 0}, {15, 0}, {16, 1}, {47, 1}, {48, 2}, {128, 4}, {208, 7}, {255, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.dir);
        fresh();
        // The image and the three animation fields start at values no case expects, so a field the
        // routine failed to write would show.
        put({{ENEMY_OBJ_DIRECTION, k.dir}, {ENEMY_OBJ_ANIM_SET, 9}, {ENEMY_OBJ_ANIM_BRANCH, 1}, {ENEMY_OBJ_ANIM_STEP, 2},
             {ENEMY_OBJ_ANIM_COUNT, 3}});
        V polls = call_polled(enemy6_3d14);
        expect({{ENEMY_OBJ_ANIM_SET, k.image}, {ENEMY_OBJ_ANIM_BRANCH, 0}, {ENEMY_OBJ_ANIM_STEP, 0},
                {ENEMY_OBJ_ANIM_COUNT, 0}, {ENEMY_OBJ_DIRECTION, k.dir}},
               V{}, 0x3D32, polls);
    }
    // 39C3h is checked only for its polling point here; its effect on the record is left to the
    // differential runner.
    fresh();
    V polls = call_polled(enemy6_39c3);
    EXPECT_EQ(polls, V{0x39C9});
}

TEST_F(KtEnemy6Ends, QuietEndStopsInMode2) {
    fresh();
    // Each field starts away from its expected end value, so all seven writes are proved.
    put({{ENEMY_OBJ_MODE, 5}, {ENEMY_OBJ_ANIM_SET, 5}, {ENEMY_OBJ_STRENGTH, 9}, {ENEMY_OBJ_FLAGS, 1}, {ENEMY_OBJ_CONTACT, 1},
         {ENEMY_OBJ_STATE, 4}, {W(ENEMY_OBJ_FRAME), 7}});
    V polls = call_polled(enemy6_3a22);
    expect({{ENEMY_OBJ_MODE, 2}, {ENEMY_OBJ_ANIM_SET, 2}, {ENEMY_OBJ_STRENGTH, 0xFF}, {ENEMY_OBJ_FLAGS, 0},
            {ENEMY_OBJ_CONTACT, 0}, {ENEMY_OBJ_STATE, 0}, {W(ENEMY_OBJ_FRAME), 0}},
           V{1}, 0, polls);
}

TEST_F(KtEnemy6Ends, ClosingRoutineSetsThePathStartAndEndsTheStage) {
    for (bool room : {true, false}) {
        SCOPED_TRACE(room);
        fresh();
        // Neither word holds its final value beforehand, so 82 and 207 must come from the routine.
        set_image16(0x1639, 0xFFFF);
        set_image16(0x163B, 0x1234);
        // With all 64 records in use no object can be made, yet the path words and service 9 are
        // still expected.
        if (!room) use_slots(0, 63);
        far(enemy6_3d38);
        EXPECT_EQ(image16(0x1639), 82);
        EXPECT_EQ(image16(0x163B), 207);
        V numbers = kt_host_numbers();
        ASSERT_FALSE(numbers.empty());
        // Only the last call is pinned to service 9, with 7 in DL; calls to other services may
        // come before it.
        EXPECT_EQ(numbers.back(), 9);
        EXPECT_EQ(rt_lo(kt_host_calls_of(9)[0].regs.w[KT_DX]), 7);
        int made = -1;
        // The object's own record is skipped, and -1 is left standing when no type 23 turns up.
        for (int s = 0; s < 64; s++)
            if (s != SLOT && kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE) == 23) made = s;
        if (room) {
            ASSERT_GE(made, 0);
            KtStageRecord r = kt_stage_record(cpu, made);
            EXPECT_TRUE(r.x == OX && r.y == OY && r.direction == 0 && r.carried == 0xFF) << r;
        } else {
            EXPECT_EQ(made, -1);
        }
    }
}

TEST_F(KtEnemy6Ends, ProbeAboveAPoint) {
    // The second height wraps below zero: 5 - 12 becomes 0xFFF9, which is why the expected values
    // are cast back to 16 bits.
    for (uint16_t y : {100, 5}) {
        fresh();
        // Both bytes of AX are set, because the probe must hand back the whole word unchanged.
        host.enemy[6] = [](CpuState* c) { c->ax = 0x0301; };
        cpu->cs = host.overlay;
        cpu->cx = 77;
        cpu->dx = y;
        uint16_t sp = cpu->sp;
        ASSERT_TRUE(call(enemy6_3904));
        EXPECT_EQ(cpu->sp, sp);
        EXPECT_EQ(cpu->dx, (uint16_t)(y - 12));
        EXPECT_EQ(cpu->ax, 0x0301);
        ASSERT_EQ(kt_host_numbers(), V{6});
        EXPECT_EQ(kt_host_calls_of(6)[0].regs.w[KT_CX], 77);
        EXPECT_EQ(kt_host_calls_of(6)[0].regs.w[KT_DX], (uint16_t)(y - 12));
    }
}

using KtEnemy6EndsDiff = KtEnemy6Diff;

TEST_F(KtEnemy6EndsDiff, AgainstTheListing) {
    std::vector<KtDiffCase> cases;
    for (uint8_t d : {0x00, 0x10, 0xEF, 0xF0, 0x80}) {
        // 64 marks every record as used, so the closing routine is also compared with no room for
        // its object.
        for (int used : {0, 64}) {
            cases.push_back({"dir " + std::to_string(d) + " used " + std::to_string(used), regs(moving(d, [=](CpuState* c) {
                                 obj8(c, ENEMY_OBJ_CARRIED, d == 0x10 ? 2 : 0xFF);
                                 obj8(c, ENEMY_OBJ_STRENGTH, 4);
                                 answer(c, 6, 0x21);
                                 for (int s = 0; s < used; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
                             }))});
        }
    }
    stage(0x39C3, enemy6_39c3, cases);
    stage(0x3D14, enemy6_3d14, cases);
    stage(0x3A22, enemy6_3a22, cases);
    stage(0x3D38, enemy6_3d38, cases);
    stage(0x3904, enemy6_3904, cases, false);
}

// After the closing routine, an object of the library's offset path takes
// its first place from the words the routine wrote: (82, 207).
TEST_F(KtEnemy6Ends, OffsetPathStartsWhereTheClosingRoutinePutIt) {
    fresh();
    set_image16(0x1639, 0xFFFF);
    far(enemy6_3d38);
    enum { PATH = 20 };
    kt_host_set_rec8(cpu, PATH, ENEMY_OBJ_IN_USE, 1);
    // 999 is neither expected coordinate, so the place checked below cannot be left over from the
    // setup.
    kt_host_set_rec16(cpu, PATH, ENEMY_OBJ_X, 999);
    kt_host_set_rec16(cpu, PATH, ENEMY_OBJ_Y, 999);
    kt_host_object_routine(cpu, PATH, enemylib_behave_offset_path);
    EXPECT_EQ(kt_host_rec16(cpu, PATH, ENEMY_OBJ_X), 82);
    EXPECT_EQ(kt_host_rec16(cpu, PATH, ENEMY_OBJ_Y), 207);
}

}  // namespace

}  // namespace enemy6_ends_test
