// The droppers, the arming routine and the jumping turret against their
// descriptions on the fake main program (record fields before and after,
// the services asked, the polling points passed, the shots' records), the
// turret's cycle frame by frame, and every routine against its listing in
// the differential runner.
#include "tests/translated/ja/enemy5/enemy5_rig.h"

namespace enemy5_droppers_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    G = ENEMY_OBJ_GRAVITY, MAPC = ENEMY_OBJ_MAP_COLLISION, GND = ENEMY_OBJ_ON_GROUND, FLG = ENEMY_OBJ_FLAGS,
    CON = ENEMY_OBJ_CONTACT, DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET,
    FALL = ENEMY_OBJ_FALL_SPEED, B24 = ENEMY_OBJ_BEHAVIOUR_24, HH_LO = ENEMY_OBJ_HALF_HEIGHT,
    HH_HI = ENEMY_OBJ_HALF_HEIGHT + 1,
};
const int FRAME = W(ENEMY_OBJ_FRAME), DY = W(ENEMY_OBJ_DY), Y = W(ENEMY_OBJ_Y), START = W(ENEMY5_OBJ_START_Y),
          TICK = W(ENEMY_OBJ_TICK_OFF), TICK_SEG = W(ENEMY_OBJ_TICK_SEG);

struct Case {
    const char* what;
    TranslatedFn fn;
    uint16_t end_jump;  // 0: no polling point
    KtFields before;
    uint16_t px, py;  // the player
    KtFields after;
    V services;
};

class KtEnemy5Droppers : public KtEnemy5Stage {
  protected:
    void run(const Case* cases, size_t n) {
        for (size_t i = 0; i < n; i++) {
            const Case& k = cases[i];
            SCOPED_TRACE(k.what);
            fresh(k.px, k.py);
            run_case(k.before, k.fn, k.after, k.services, k.end_jump);
        }
    }
};

const uint16_t X0 = KtEnemyStage::OX, Y0 = KtEnemyStage::OY;

TEST_F(KtEnemy5Droppers, HangsUntilThePlayerIsBelowAndNear) {
    const KtFields idle = {{MODE, 0}, {CON, 0}, {FLG, 0}, {G, 0}, {MAPC, 0}, {FRAME, 7}};
    const KtFields armed = {{MODE, 1}, {SET, 1}, {CON, 1}, {FLG, 1}, {G, 1}, {MAPC, 1}, {FRAME, 0}};
    const Case cases[] = {
        // Above the object: never, however near.
        {"above, distance 0", enemy5_3b26, 0x3B5B, {{FRAME, 7}}, X0, Y0 - 1, idle, V{0}},
        {"above, far", enemy5_3b26, 0x3B5B, {{FRAME, 7}}, X0 + 5, 0, idle, V{0}},
        {"level, 19 right", enemy5_3b26, 0x3B5B, {{FRAME, 7}}, X0 + 19, Y0, armed, V{0, 0}},
        {"level, 20 right", enemy5_3b26, 0x3B5B, {{FRAME, 7}}, X0 + 20, Y0, idle, V{0, 0}},
        {"below, 19 left", enemy5_3b26, 0x3B5B, {{FRAME, 7}}, X0 - 19, Y0 + 100, armed, V{0, 0}},
        {"below, 20 left", enemy5_3b26, 0x3B5B, {{FRAME, 7}}, X0 - 20, Y0 + 100, idle, V{0, 0}},
        // Outside the band of 150: FFFFh, nothing.
        {"below the band", enemy5_3b26, 0x3B5B, {{FRAME, 7}}, X0, Y0 + 151, idle, V{0, 0}},
        {"at the band's edge", enemy5_3b26, 0x3B5B, {{FRAME, 7}}, X0, Y0 + 150, armed, V{0, 0}},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(KtEnemy5Droppers, DropFacesThePlayerOnLanding) {
    const Case cases[] = {
        {"falling", enemy5_3b5e, 0x3B7B, {{GND, 0}, {FRAME, 9}, {MODE, 1}}, 100, Y0,
         {{MODE, 1}, {FRAME, 9}, {B24, 0}, {DIR, 64}}, V{}},
        {"landed, player left", enemy5_3b5e, 0x3B7B, {{GND, 1}, {FRAME, 9}, {MODE, 1}}, 100, Y0,
         {{MODE, 2}, {SET, 2}, {FRAME, 0}, {B24, 1}, {DIR, 192}}, V{0}},
        {"landed, player level", enemy5_3b5e, 0x3B7B, {{GND, 1}, {FRAME, 9}, {DIR, 7}}, X0, Y0,
         {{MODE, 2}, {B24, 1}, {DIR, 7}}, V{0}},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(KtEnemy5Droppers, ArmingSilencesTheTickHandler) {
    const KtFields before = {{CON, 0}, {FLG, 0}, {G, 0}, {MAPC, 0}, {B24, 0}, {HH_LO, 3}, {HH_HI, 0x47},
                             {TICK, 0x1234}, {TICK_SEG, 0x5678}, {MODE, 0}, {FRAME, 5}};
    const Case cases[] = {
        {"3bf6", enemy5_3bf6, 0, before, 0, 0,
         {{CON, 1}, {FLG, 1}, {G, 1}, {MAPC, 1}, {B24, 1}, {HH_LO, 18}, {HH_HI, 0x47}, {TICK, 0x0A6C},
          {TICK_SEG, 0x5678}, {MODE, 3}, {SET, 3}, {FRAME, 0}},
         V{}},
        // The inner entry leaves +9, +8 and +4.
        {"3c05", enemy5_3c05, 0, before, 0, 0,
         {{CON, 0}, {FLG, 0}, {G, 0}, {MAPC, 1}, {B24, 1}, {HH_LO, 18}, {HH_HI, 0x47}, {TICK, 0x0A6C},
          {TICK_SEG, 0x5678}, {MODE, 3}, {SET, 3}, {FRAME, 0}},
         V{}},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

// The inner entry runs without the register save: the saved registers stay
// as an earlier call left them.
TEST_F(KtEnemy5Droppers, ArmingTailKeepsTheSavedRegisters) {
    fresh(0, 0);
    set_image16(ENEMY_HOST_CX, 0x4321);
    far(enemy5_3c05);
    EXPECT_EQ(image16(ENEMY_HOST_CX), 0x4321);
    far(enemy5_3bf6);
    EXPECT_NE(image16(ENEMY_HOST_CX), 0x4321);
}

TEST_F(KtEnemy5Droppers, TurretJumpsOnTheMaskedCounterZero) {
    const Case cases[] = {
        {"frame 63", enemy5_3c3c, 0x3C5D, {{FRAME, 63}, {MODE, 0}}, 0, 0,
         {{FRAME, 63}, {MODE, 0}, {START, 0}, {Y, Y0}, {FALL, 0}, {G, 0}}, V{}},
        {"frame 64", enemy5_3c3c, 0x3C5D, {{FRAME, 64}, {MODE, 0}, {SET, 5}}, 0, 0,
         {{FRAME, 0}, {MODE, 1}, {SET, 1}, {START, Y0}, {Y, Y0 - 1}, {FALL, 0xF9}, {G, 1}}, V{}},
        {"frame 65", enemy5_3c3c, 0x3C5D, {{FRAME, 65}, {MODE, 0}}, 0, 0, {{FRAME, 1}, {MODE, 0}, {START, 0}}, V{}},
        {"frame 128", enemy5_3c3c, 0x3C5D, {{FRAME, 128}, {MODE, 0}}, 0, 0, {{FRAME, 0}, {MODE, 1}, {START, Y0}}, V{}},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

class KtEnemy5Turret : public KtEnemy5Droppers {};

TEST_F(KtEnemy5Turret, JumpLandsAndFiresOnFrameTen) {
    // Airborne above its start (no gravity here): the shots on frame 10,
    // 8 above, right and left, in the eighth and ninth free records.
    fresh(0, 0);
    put({{FRAME, 10}, {MODE, 1}, {START, Y0 + 20}});
    EXPECT_EQ(call_polled(enemy5_3c60), V{0x3CAC});
    EXPECT_EQ(kt_stage_record(cpu, 8), (KtStageRecord{8, 0x3F, 0xFF, X0, Y0 - 8, 64, 0xFF}));
    EXPECT_EQ(kt_stage_record(cpu, 9), (KtStageRecord{9, 0x3F, 0xFF, X0, Y0 - 8, 192, 0xFF}));
    EXPECT_EQ(f8(MODE), 1);
    EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 10);

    // Exactly eight of the first 24 records free: the first shot only.
    fresh(0, 0);
    put({{FRAME, 10}, {MODE, 1}, {START, Y0 + 20}});
    use_slots(0, 15);
    call_polled(enemy5_3c60);
    EXPECT_EQ(kt_stage_record(cpu, 23), (KtStageRecord{23, 0x3F, 0xFF, X0, Y0 - 8, 64, 0xFF}));
    for (int s = 16; s < 23; s++) EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE), 0) << s;

    // Seven free: none.
    fresh(0, 0);
    put({{FRAME, 10}, {MODE, 1}, {START, Y0 + 20}});
    use_slots(0, 16);
    call_polled(enemy5_3c60);
    for (int s = 17; s < 25; s++) EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE), 0) << s;

    // Frame 9 and 11: no shots.
    for (uint16_t f : {9, 11}) {
        fresh(0, 0);
        put({{FRAME, f}, {MODE, 1}, {START, Y0 + 20}});
        call_polled(enemy5_3c60);
        EXPECT_EQ(kt_host_rec8(cpu, 8, ENEMY_OBJ_IN_USE), 0) << f;
    }

    // Back at its start on frame 10: the landing (y snapped, this frame's
    // fall cancelled, mode 0/0) clears the counter, so no shots.
    fresh(0, 0);
    put({{FRAME, 10}, {MODE, 1}, {SET, 1}, {START, Y0 - 3}, {G, 1}, {FALL, 4}});
    EXPECT_EQ(call_polled(enemy5_3c60), V{0x3CAC});
    EXPECT_EQ(f16(ENEMY_OBJ_Y), Y0 - 3);
    EXPECT_EQ(f16(ENEMY_OBJ_DY), 0);
    EXPECT_EQ(f8(FALL), 0);
    EXPECT_EQ(f8(G), 0);
    EXPECT_EQ(f8(MODE), 0);
    EXPECT_EQ(f8(SET), 0);
    EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
    EXPECT_EQ(kt_host_rec8(cpu, 8, ENEMY_OBJ_IN_USE), 0);
    EXPECT_EQ(kt_host_numbers(), V{});
}

// The whole cycle as the main program runs it, mode 0 by the wait and mode
// 1 by the jump: a jump on frame 64, two shots on its frame 10, the landing
// back at the start.
TEST_F(KtEnemy5Turret, CycleOfWaitJumpAndLanding) {
    fresh(0, 0);
    set8(MODE, 0);
    std::vector<std::pair<int, int>> events;  // frame, what (1 jump, 2 shots, 3 landing)
    for (int i = 1; i <= 120; i++) {
        uint8_t mode = f8(MODE);
        kt_host_object_routine(cpu, SLOT, mode == 0 ? enemy5_3c3c : enemy5_3c60);  // y += dy after it
        if (mode == 0 && f8(MODE) == 1) events.push_back({i, 1});
        if (mode == 1 && kt_host_rec8(cpu, 8, ENEMY_OBJ_IN_USE) && events.back().second == 1) events.push_back({i, 2});
        if (mode == 1 && f8(MODE) == 0) events.push_back({i, 3});
    }
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], (std::pair<int, int>{64, 1}));
    EXPECT_EQ(events[1], (std::pair<int, int>{74, 2}));
    EXPECT_EQ(events[2].second, 3);
    EXPECT_EQ(f16(ENEMY_OBJ_Y), Y0);
}

using KtEnemy5DroppersDiff = KtEnemy5Diff;

std::function<void(CpuState*)> dropper(uint16_t frame, KtFields fields, std::function<void(CpuState*)> more = nullptr) {
    KtFields all = {{W(ENEMY_OBJ_HALF_HEIGHT), 0x4703}, {TICK_SEG, 0x5678}, {TICK, 0x1234}};
    all.insert(all.end(), fields.begin(), fields.end());
    return kt_enemy5_object(64, frame, all, more);
}

TEST_F(KtEnemy5DroppersDiff, AgainstTheListing) {
    // The object at (300, 150) (moving()).
    std::vector<KtDiffCase> hang;
    struct P {
        const char* what;
        uint16_t x, y;
    } ps[] = {{"above", 300, 149}, {"level 19", 319, 150}, {"level 20", 320, 150}, {"below 19", 281, 250},
              {"below the band", 300, 301}};
    for (const P& p : ps) hang.push_back({p.what, regs(dropper(7, {}, kt_enemy5_player(p.x, p.y)))});
    stage(0x3B26, enemy5_3b26, hang);

    std::vector<KtDiffCase> drop;
    for (uint8_t g : {0, 1})
        drop.push_back({"landed " + std::to_string(g), regs(dropper(9, {{GND, g}, {G, 1}, {FALL, 3}}, kt_enemy5_player(100, 150)))});
    stage(0x3B5E, enemy5_3b5e, drop);

    stage(0x3BF6, enemy5_3bf6, {{"arm", regs(dropper(5, {}))}});
    stage(0x3C05, enemy5_3c05, {{"arm tail", regs(dropper(5, {{CON, 0}, {G, 0}}))}});

    std::vector<KtDiffCase> wait;
    for (uint16_t f : {0, 63, 64, 65, 0xFFC0})
        wait.push_back({"frame " + std::to_string(f), regs(dropper(f, {}))});
    stage(0x3C3C, enemy5_3c3c, wait);

    std::vector<KtDiffCase> jump;
    for (uint16_t f : {9, 10, 11})
        for (uint16_t start : {140, 150, 160})
            for (int used : {0, 16, 17})
                jump.push_back({"frame " + std::to_string(f) + " start " + std::to_string(start) + " used " +
                                    std::to_string(used),
                                regs(dropper(f, {{START, start}, {G, 1}, {FALL, 2}}, kt_enemy5_used(used)))});
    stage(0x3C60, enemy5_3c60, jump);
}

}  // namespace

}  // namespace enemy5_droppers_test
