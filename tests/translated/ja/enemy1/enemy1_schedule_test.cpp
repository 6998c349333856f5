// The schedule walks against a model of their windows: inclusive bounds,
// lower bounds held at 0, the edge pass's band and inner box, the filter,
// the type bit, record numbers and spawn ids, a full table, the full walk on
// request, an empty section; and a few frames of the tick entry over a stage
// with a moving camera.
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_schedule_test {

namespace {

using V = std::vector<uint16_t>;

struct Window {
    uint16_t cam_x, cam_y, x, y;
    bool in;
};

// The window of the marked walk and the full serial walk.
const Window walk_window[] = {
    {100, 200, 212, 300, true}, {100, 200, 68, 300, true},   {100, 200, 150, 520, true},
    {100, 200, 150, 136, true}, {100, 200, 213, 300, false}, {100, 200, 67, 300, false},
    {100, 200, 150, 521, false}, {100, 200, 150, 135, false}, {20, 200, 0, 300, true},
    {40, 200, 8, 300, true},    {40, 200, 7, 300, false},    {100, 30, 150, 0, true},
    {100, 64, 150, 0, true},    {100, 65, 150, 0, false},
};

TEST_F(KtEnemy1Schedule, MarkedWalkWindow) {
    for (const Window& w : walk_window) {
        SCOPED_TRACE(testing::Message() << "camera " << w.cam_x << "," << w.cam_y << " record " << w.x << "," << w.y);
        stage("ENEMY1.COM", &enemy1_module);
        lists(0, {{w.x, w.y, 3, 0x40, 2}}, {});
        ready(w.cam_x, w.cam_y);
        ASSERT_TRUE(near(enemylib_schedule_walk_marked));
        EXPECT_EQ(kt_host_numbers(), (w.in ? V{17, 31, 44, 30} : V{17}));
        EXPECT_EQ(used_slots().size(), w.in ? 1u : 0u);
        if (!w.in) continue;
        EXPECT_EQ(kt_host_rec8(cpu, 0, ENEMY_OBJ_TYPE), 3);
        EXPECT_EQ(kt_host_rec16(cpu, 0, ENEMY_OBJ_X), w.x);
        EXPECT_EQ(kt_host_rec16(cpu, 0, ENEMY_OBJ_Y), w.y);
        EXPECT_EQ(kt_host_rec8(cpu, 0, ENEMY_OBJ_DIRECTION), 0x40);
        EXPECT_EQ(kt_host_rec8(cpu, 0, ENEMY_OBJ_CARRIED), 2);
        EXPECT_EQ(kt_host_rec8(cpu, 0, ENEMY_OBJ_PARENT), 0xFF);
        EXPECT_EQ(kt_host_rec16(cpu, 0, ENEMY_OBJ_SPAWN_ID), 0);
        EXPECT_EQ(kt_host_rec8(cpu, 0, ENEMY_OBJ_OFF_SCREEN), 0) << "as the descriptor gives it";
        EXPECT_EQ(host.calls[1].regs.w[3], 0) << "service 31: DX = record number";
        EXPECT_EQ(host.calls[1].regs.w[2], w.x) << "CX still the record's x";
    }
}

TEST_F(KtEnemy1Schedule, FullSerialWalkWindow) {
    for (const Window& w : walk_window) {
        SCOPED_TRACE(testing::Message() << "camera " << w.cam_x << "," << w.cam_y << " record " << w.x << "," << w.y);
        stage("ENEMY1.COM", &enemy1_module);
        lists(0, {}, {{w.x, w.y, 3, 0x40, 2}});
        ready(w.cam_x, w.cam_y);
        ASSERT_TRUE(near(enemylib_schedule_walk_serial));
        EXPECT_EQ(kt_host_numbers(), (w.in ? V{17, 44, 26} : V{17}));
        if (!w.in) continue;
        // The serial walks take the eighth free record.
        EXPECT_EQ(used_slots(), std::vector<int>{7});
        EXPECT_EQ(kt_host_rec16(cpu, 7, ENEMY_OBJ_SPAWN_ID), 0x8000);
        EXPECT_EQ(kt_host_rec8(cpu, 7, ENEMY_OBJ_OFF_SCREEN), 1);
        EXPECT_EQ(host.calls[2].regs.w[3], 0) << "service 26: DX = record number";
    }
}

TEST_F(KtEnemy1Schedule, EdgePassBandAndInnerBox) {
    struct Case {
        uint16_t x, y;
        bool offered;
    };
    // Camera (100, 200): window x 70-210, y 136-520; box x 84-196, y 200-456.
    const Case cases[] = {
        {150, 300, false}, {150, 457, true},  {150, 199, true},  {83, 300, true},   {197, 300, true},
        {69, 300, false},  {70, 300, true},   {210, 300, true},  {211, 300, false}, {150, 456, false},
        {84, 300, false},  {196, 300, false}, {150, 200, false}, {150, 136, true},  {150, 135, false},
        {150, 520, true},  {150, 521, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        stage("ENEMY1.COM", &enemy1_module);
        kt_enemy_header(im, 0, 0, 0, 0, 0x0175);
        lists(0, {}, {{c.x, c.y, 4, 0, 0}});
        ready(100, 200);
        kt_host_enemy_tick(cpu);  // the main program's call, found by signature
        EXPECT_EQ(kt_host_numbers(), (c.offered ? V{38, 17, 27, 44, 26, 17} : V{38, 17, 17}));
        if (!c.offered) continue;
        const KtHostCall& q = host.calls[2];
        EXPECT_EQ(q.regs.w[1], 200) << "BX = camera y";
        EXPECT_EQ(q.regs.w[2], c.x) << "CX = x";
        EXPECT_EQ(q.regs.w[3], 0) << "DX = record number";
    }
}

TEST_F(KtEnemy1Schedule, FilterRestrictsToEightyPixelsRightOfTheCamera) {
    struct Case {
        uint8_t dl;
        uint16_t cx;
        bool refused;
    };
    const Case cases[] = {{1, 179, false}, {1, 100, false}, {1, 180, true}, {1, 99, true},
                          {0, 99, false},  {2, 180, false}, {1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.dl << " " << c.cx);
        ready(100, 200);
        host.enemy[44] = kt_host_answer_dl(c.dl);
        cpu->cx = c.cx;
        ASSERT_TRUE(near(enemylib_spawn_filter));
        EXPECT_EQ((cpu->flags & RT_CF) != 0, c.refused);
        EXPECT_EQ(cpu->cx, c.cx);
    }
}

TEST_F(KtEnemy1Schedule, TypeBitCallsService53InSerialListsOnly) {
    kt_enemy_header(im, 0, 0, 0, 0, 0x0175);
    lists(0, {{150, 300, 0x85, 1, 2}}, {{150, 457, 0x85, 1, 2}});
    ready(100, 200);
    host.enemy[38] = kt_host_answer_dl(1);
    host.enemy[26] = [](CpuState* c) { c->cx = 0x2626; };
    kt_host_enemy_tick(cpu);
    // Full walk, edge pass (the record lies in its band), marked walk.
    EXPECT_EQ(kt_host_numbers(), (V{38, 39, 17, 44, 26, 53, 17, 27, 44, 26, 53, 17, 31, 44, 30}));
    std::vector<KtHostCall> c53 = kt_host_calls_of(53);
    ASSERT_EQ(c53.size(), 2u);
    EXPECT_EQ(rt_lo(c53[0].regs.w[1]), 20) << "full walk";
    EXPECT_EQ(rt_lo(c53[1].regs.w[1]), 200) << "edge pass";
    EXPECT_EQ(c53[0].regs.w[2], 0x2626) << "the other registers as service 26 left them";
    for (int s : used_slots()) EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE), 5);
    EXPECT_EQ(used_slots().size(), 3u);
    EXPECT_EQ(used_slots(), (std::vector<int>{0, 7, 8}));
    EXPECT_EQ(kt_host_rec16(cpu, 0, ENEMY_OBJ_SPAWN_ID), 0) << "the marked one";
    EXPECT_EQ(kt_host_rec16(cpu, 7, ENEMY_OBJ_SPAWN_ID), 0x8000);
    EXPECT_EQ(kt_host_rec16(cpu, 8, ENEMY_OBJ_SPAWN_ID), 0x8000);
}

TEST_F(KtEnemy1Schedule, TheFourthRecordIsNumberThree) {
    std::vector<KtEnemySpawn> l = {{150, 900, 1, 0, 0}, {150, 901, 1, 0, 0}, {900, 300, 1, 0, 0}, {150, 300, 2, 0, 0}};
    lists(0, l, l);
    ready(100, 200);
    ASSERT_TRUE(near(enemylib_schedule_walk_marked));
    ASSERT_EQ(kt_host_numbers(), (V{17, 31, 44, 30}));
    EXPECT_EQ(host.calls[1].regs.w[3], 3);
    EXPECT_EQ(host.calls[3].regs.w[3], 3);
    EXPECT_EQ(kt_host_rec16(cpu, 0, ENEMY_OBJ_SPAWN_ID), 3);
    EXPECT_EQ(image16(ENEMY_MARKED_RECORD_NO), 4) << "every record counted";
    host.calls.clear();
    ASSERT_TRUE(near(enemylib_schedule_walk_serial));
    ASSERT_EQ(kt_host_numbers(), (V{17, 44, 26}));
    EXPECT_EQ(host.calls[2].regs.w[3], 3);
    EXPECT_EQ(kt_host_rec16(cpu, 8, ENEMY_OBJ_SPAWN_ID), 0x8003);
    EXPECT_EQ(image16(ENEMY_SERIAL_RECORD_NO), 4);
}

TEST_F(KtEnemy1Schedule, AFullTableStopsTheWalk) {
    kt_enemy_header(im, 0, 0, 0, 0, 0x0175);
    std::vector<KtEnemySpawn> two = {{150, 300, 1, 0, 0}, {160, 300, 1, 0, 0}};
    lists(0, two, {{150, 457, 1, 0, 0}, {160, 457, 1, 0, 0}});
    // Marked walk with slots 0-23 in use: the first spawn fails, service 30
    // is not called and the second record is not looked at.
    ready(100, 200);
    use_slots(0, 23);
    ASSERT_TRUE(near(enemylib_schedule_walk_marked));
    EXPECT_EQ(kt_host_numbers(), (V{17, 31, 44}));
    EXPECT_EQ(image16(ENEMY_MARKED_RECORD_NO), 0);
    // The edge pass with seven free records stops at its first record; the
    // marked walk that follows still spawns.
    ready(100, 200);
    use_slots(0, 16);
    kt_host_enemy_tick(cpu);
    EXPECT_EQ(kt_host_numbers(), (V{38, 17, 27, 44, 17, 31, 44, 30, 31, 44, 30}));
    EXPECT_EQ(used_slots().size(), 19u);
}

TEST_F(KtEnemy1Schedule, Service38RunsEveryWalkInOneCall) {
    kt_enemy_header(im, 0, 0, 0, 0, 0x0175);
    // Serial: one record in the inner box (the full walk only), one in the
    // band (both); marked: one.
    lists(0, {{150, 300, 1, 0, 0}}, {{150, 300, 2, 0, 0}, {150, 457, 3, 0, 0}});
    ready(100, 200);
    host.enemy[38] = [](CpuState* c) { c->dx = 0x5501; };
    kt_host_enemy_tick(cpu);
    EXPECT_EQ(kt_host_numbers(), (V{38, 39, 17, 44, 26, 44, 26, 17, 27, 44, 26, 17, 31, 44, 30}));
    EXPECT_EQ(kt_host_calls_of(39)[0].regs.w[3], 0x5500) << "DL = 0, DH as service 38 left it";
    EXPECT_EQ(kt_host_calls_of(27)[0].regs.w[3], 1) << "the band's record asked about again";
    EXPECT_EQ(used_slots().size(), 4u);
}

TEST_F(KtEnemy1Schedule, AnEmptySection) {
    section = 3;
    lists(3, {}, {});
    ready(100, 200);
    set_image16(ENEMY_MARKED_RECORD_NO, 0x1234);
    set_image16(ENEMY_SERIAL_RECORD_NO, 0x1234);
    ASSERT_TRUE(near(enemylib_schedule_walk_marked));
    ASSERT_TRUE(near(enemylib_schedule_walk_serial));
    EXPECT_EQ(kt_host_numbers(), (V{17, 17}));
    EXPECT_EQ(image16(ENEMY_MARKED_RECORD_NO), 0);
    EXPECT_EQ(image16(ENEMY_SERIAL_RECORD_NO), 0);
}

// Sections at the section table's base of each overlay: the walks read the
// running overlay's own table.
TEST_F(KtEnemy1Schedule, EachOverlayReadsItsOwnSectionTable) {
    for (int i = 0; i < KT_STAGE_OVERLAYS; i++) {
        const char* name = kt_stage_overlays[i]->name;
        SCOPED_TRACE(name);
        stage(name, kt_stage_module(name));
        section = 2;
        lists(2, {{150, 300, 7, 0, 0}}, {{150, 300, 8, 0, 0}});
        ready(100, 200);
        ASSERT_TRUE(near(enemylib_schedule_walk_marked));
        ASSERT_TRUE(near(enemylib_schedule_walk_serial));
        EXPECT_EQ(kt_host_numbers(), (V{17, 31, 44, 30, 17, 44, 26}));
        EXPECT_EQ(kt_host_rec8(cpu, 0, ENEMY_OBJ_TYPE), 7);
        EXPECT_EQ(kt_host_rec8(cpu, 8, ENEMY_OBJ_TYPE), 8);
        EXPECT_EQ(kt_host_rec8(cpu, 8, ENEMY_OBJ_CLASS), 8) << "type table of " << name;
    }
}

// A few frames of the tick entry with a camera moving right and a main
// program that remembers spawns: each record appears once, as the camera
// reaches it, with its spawn id.
TEST_F(KtEnemy1Schedule, RecordsAppearOnceAsTheCameraReachesThem) {
    kt_enemy_header(im, 0, 0, 0, 0, 0x0175);
    lists(0, {{300, 250, 1, 0, 0}, {600, 250, 2, 0, 0}},
          {{250, 250, 3, 0, 0}, {450, 250, 4, 0, 0}, {700, 250, 5, 0, 0}});
    ready(0, 200);
    KtHostSpawnBook book;
    kt_host_keep_spawns(&book);
    struct Seen {
        uint16_t x, id;
        int frame;
    };
    std::vector<Seen> seen;
    for (int frame = 0; frame < 80; frame++) {
        kt_host_set_camera(cpu, (uint16_t)(frame * 10), 200);
        kt_host_enemy_tick(cpu);
        for (int s : used_slots()) {
            bool known = false;
            for (const Seen& k : seen)
                if (k.x == kt_host_rec16(cpu, s, ENEMY_OBJ_X)) known = true;
            if (!known) seen.push_back({kt_host_rec16(cpu, s, ENEMY_OBJ_X), kt_host_rec16(cpu, s, ENEMY_OBJ_SPAWN_ID), frame});
        }
    }
    // Serial records enter the edge pass's band at camX + 110 >= x; marked
    // ones the window at camX + 112 >= x.
    auto first_frame = [](uint16_t x, int reach) { return (x - reach + 9) / 10; };
    ASSERT_EQ(seen.size(), 5u);
    const Seen want[] = {{250, 0x8000, first_frame(250, 110)},
                         {300, 0x0000, first_frame(300, 112)},
                         {450, 0x8001, first_frame(450, 110)},
                         {600, 0x0001, first_frame(600, 112)},
                         {700, 0x8002, first_frame(700, 110)}};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(seen[i].x, want[i].x) << i;
        EXPECT_EQ(seen[i].id, want[i].id) << i;
        EXPECT_EQ(seen[i].frame, want[i].frame) << i;
    }
    EXPECT_EQ(book.serial, (V{0, 1, 2}));
    EXPECT_EQ(book.marked, (V{0, 1}));
    EXPECT_EQ(used_slots().size(), 5u) << "never twice";
}

}  // namespace

namespace {

// The polling points: one per record walked at each walk's backward jump,
// one per record scanned at the spawn loops' back edges, and the reserve
// variant's two backward jumps.
TEST_F(KtEnemy1Schedule, PollingPointsOfTheWalksAndScans) {
    kt_enemy_header(im, 0, 0, 0, 0, 0x0175);
    // Three marked records (one in the window), two serial ones (one in the band).
    lists(0, {{150, 300, 1, 0, 0}, {900, 300, 1, 0, 0}, {901, 300, 1, 0, 0}},
          {{150, 457, 2, 0, 0}, {902, 300, 2, 0, 0}});
    ready(100, 200);
    use_slots(0, 2);
    host.enemy[38] = kt_host_answer_dl(1);
    {
        KtPollRecorder rec;
        kt_host_enemy_tick(cpu);
    }
    EXPECT_EQ(kt_poll_count(0x0171), 2u) << "full walk";
    EXPECT_EQ(kt_poll_count(0x0296), 2u) << "edge pass";
    EXPECT_EQ(kt_poll_count(0x034F), 3u) << "marked walk";
    // Reserve spawns scan from slot 0: the eighth free is 10 (full walk),
    // then 11 (edge pass): 10 + 11 back edges, two found-path jumps.
    EXPECT_EQ(kt_poll_count(0x03F8), 21u);
    EXPECT_EQ(kt_poll_count(0x0402), 2u);
    EXPECT_EQ(kt_poll_count(0x03FF), 0u);
    // The marked spawn passes slots 0-2 and takes slot 3.
    EXPECT_EQ(kt_poll_count(0x03C4), 3u);
    EXPECT_EQ(used_slots(), (std::vector<int>{0, 1, 2, 3, 10, 11}));

    // A full table: every record scanned, then the jump to the pops.
    ready(100, 200);
    use_slots(0, 23);
    {
        KtPollRecorder rec;
        cpu->ax = 0xFF01;
        ASSERT_TRUE(near(enemylib_spawn_object_reserve));
        ASSERT_TRUE(near(enemylib_spawn_object));
    }
    EXPECT_EQ(kt_poll_count(0x03F8), 24u);
    EXPECT_EQ(kt_poll_count(0x03FF), 1u);
    EXPECT_EQ(kt_poll_count(0x03C4), 24u);
    for (const KtPoll& p : kt_polls()) EXPECT_EQ(p.key >> 16, host.overlay) << "keyed by the overlay's CS";
}

}  // namespace

}  // namespace enemy1_schedule_test
