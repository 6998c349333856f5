// The spawning behaviours and the death burst against their descriptions on
// the fake main program: the objects made (type, flags, place, direction,
// carried kind and vertical speed) relative to the spawner, on the frames
// their conditions hold, with the effects and the end of the dying object.
#include "tests/translated/ja/enemy4/enemy4_rig.h"

namespace enemy4_spawners_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    STEP = ENEMY_OBJ_ANIM_STEP, COUNT = ENEMY_OBJ_ANIM_COUNT, FLG = ENEMY_OBJ_FLAGS, CON = ENEMY_OBJ_CONTACT,
    STR = ENEMY_OBJ_STRENGTH, MODE = ENEMY_OBJ_MODE, DIR = ENEMY_OBJ_DIRECTION, FALL = ENEMY_OBJ_FALL_SPEED,
};
const int FRAME = W(ENEMY_OBJ_FRAME), HW = W(ENEMY_OBJ_HALF_WIDTH), HH = W(ENEMY_OBJ_HALF_HEIGHT);

// A made object as the model expects it: type, place relative to the
// spawner, direction, vertical speed (or -128: whatever init left, 0).
struct Made {
    uint8_t type;
    int dx, dy;
    uint8_t dir;
    int speed;
};

class KtEnemy4Spawners : public KtEnemy4Stage {
  protected:
    void SetUp() override {
        KtEnemy4Stage::SetUp();
        for (int t : {18, 19, 20, 0x33, 0x40, 0x42, 0x45, 0x47, 5}) {
            KtEnemyType d = kt_distinct_type();
            d.cls = (uint8_t)t, d.off_screen = 0, d.aux = d.exit = d.tick = 0x0A6C;
            kt_enemy_type(im, t, d);
        }
        place();
        fresh();
    }
    // A near call from the overlay's own code with DS:SI = the object.
    bool near_call(TranslatedFn fn) {
        uint16_t bp = cpu->bp;
        place();
        cpu->bp = bp;
        cpu->si = kt_host_record(SLOT);
        return call(fn);
    }
    // The records in use besides the spawner, in slot order.
    std::vector<int> made_slots() {
        std::vector<int> out;
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            if (s != SLOT && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) == 1) out.push_back(s);
        return out;
    }
    void expect_made(const std::vector<Made>& want, const std::vector<int>& skip = {}) {
        std::vector<int> slots;
        for (int s : made_slots())
            if (std::find(skip.begin(), skip.end(), s) == skip.end()) slots.push_back(s);
        ASSERT_EQ(slots.size(), want.size());
        for (size_t i = 0; i < want.size(); i++) {
            SCOPED_TRACE(i);
            const Made& m = want[i];
            KtStageRecord r = kt_stage_record(cpu, slots[i]);
            EXPECT_EQ(r, (KtStageRecord{slots[i], m.type, 0xFF, (uint16_t)(OX + m.dx), (uint16_t)(OY + m.dy), m.dir, 0xFF}));
            EXPECT_EQ((int8_t)kt_host_rec8(cpu, slots[i], FALL), m.speed);
        }
    }
};

TEST_F(KtEnemy4Spawners, SixWayShotOnPattern24) {
    for (uint8_t p : {24, 23, 25}) {
        SCOPED_TRACE(p);
        fresh();
        put({{STEP, p}, {STR, 9}});
        V polls = call_polled(enemy4_35eb);
        expect({{STR, p == 24 ? 0 : 9}}, V{}, 0x3625, polls);
        if (p != 24) {
            expect_made({});
            continue;
        }
        std::vector<Made> want;
        for (uint8_t d : {88, 168, 40, 216, 128, 0}) want.push_back({0x40, 0, -8, d, 0});
        expect_made(want);
    }
    // Once per frame on every such frame.
    fresh();
    put({{STEP, 24}});
    for (int i = 0; i < 2; i++) kt_host_object_routine(cpu, SLOT, enemy4_35eb);
    EXPECT_EQ(made_slots().size(), 12u);
}

TEST_F(KtEnemy4Spawners, LobPairAndItsFlags) {
    struct Case {
        uint8_t pattern, count;
        bool throws;
        uint8_t flags;
    } cases[] = {{5, 2, true, 1}, {5, 1, false, 1}, {4, 2, false, 1}, {3, 2, false, 0}, {6, 2, false, 1}, {7, 2, false, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.pattern) + "/" + std::to_string(k.count));
        fresh();
        put({{STEP, k.pattern}, {COUNT, k.count}, {FLG, 7}, {CON, 7}, {FRAME, 3}, {MODE, 5}});
        V polls = call_polled(enemy4_3650);
        expect({{FLG, k.flags}, {CON, k.flags}, {MODE, 5}}, V{}, 0x36AB, polls);
        if (k.throws)
            expect_made({{0x42, 0, -20, 32, -10}, {0x42, 0, -20, 224, -10}});
        else
            expect_made({});
    }
    // Mode 0/0 from frame 25.
    for (uint16_t f : {24, 25}) {
        fresh();
        put({{FRAME, f}, {MODE, 5}});
        call_polled(enemy4_3650);
        EXPECT_EQ(f8(MODE), f == 25 ? 0 : 5);
    }
}

TEST_F(KtEnemy4Spawners, ShotOnPattern2) {
    for (uint8_t view : {1, 0}) {
        fresh();
        put({{STEP, 2}, {DIR, 0x9A}, {ENEMY_OBJ_IN_VIEW, view}});
        V polls = call_polled(enemy4_37f5);
        expect({}, view ? V{12} : V{}, 0x3827, polls);
        expect_made({{0x47, 0, -9, 0x9A, 0}});
        if (view) {
            EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[1], 0x19);
        }
    }
    // The effect whenever the shooter is in view, whether or not the shot
    // got a record.
    fresh();
    use_slots(0, 23);
    put({{STEP, 2}, {ENEMY_OBJ_IN_VIEW, 1}});
    call_polled(enemy4_37f5);
    EXPECT_EQ(kt_host_numbers(), V{12});
    fresh();
    put({{STEP, 1}});
    V polls = call_polled(enemy4_37f5);
    expect({}, V{}, 0x3827, polls);
    expect_made({});
    // 3800h: the caller's AH as the new object's flags.
    fresh();
    put({{STEP, 9}, {DIR, 0x11}});
    place();
    cpu->si = kt_host_record(SLOT);
    cpu->ax = 0x5A00;
    cpu->ds = host.data;
    EXPECT_TRUE(kt_far_call(*cpu, host.overlay, enemy4_3800));
    std::vector<int> slots = made_slots();
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(kt_stage_record(cpu, slots[0]), (KtStageRecord{slots[0], 0x47, 0x5A, OX, OY - 9, 0x11, 0xFF}));
}

// Frames 1-12 as the main program runs them: the box grows on 1-4, the
// pairs on 4, 8, 12 at half the counter to each side.
TEST_F(KtEnemy4Spawners, SpreadPairsEveryFourthFrame) {
    fresh();
    put({{HW, 10}, {HH, 20}, {CON, 1}});
    host.enemy[12] = [](CpuState*) {};
    std::vector<Made> want;
    for (int f = 1; f <= 12; f++) {
        SCOPED_TRACE(f);
        kt_host_object_routine(cpu, SLOT, enemy4_3d18);
        int grown = f < 4 ? f : 4;
        EXPECT_EQ(field(HW), 10 + grown);
        EXPECT_EQ(field(HH), 20 + 3 * grown);
        EXPECT_EQ(f8(CON), f <= 4 ? 1 : 0);
        if (f % 4 == 0) {
            want.push_back({0x33, f / 2, 6, 0, 0});
            want.push_back({0x33, -f / 2, 6, 0, 0});
        }
        expect_made(want);
    }
    EXPECT_EQ(kt_host_calls_of(12).size(), 3u);
    EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[1], 0x2C);
    EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 12);  // never reset here
}

// The nine pieces: four at random directions (DL - 32) and speeds (DL -
// 12), five fixed; the object stopped; effect 17h.
TEST_F(KtEnemy4Spawners, BurstNine) {
    struct Draw {
        uint8_t dir_draw, speed_draw, dir;
        int speed;
    } draws[] = {{0, 0, 224, -12}, {63, 7, 31, -5}};
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.dir_draw);
        fresh();
        host.enemy[23] = [d](CpuState* c) { rt_set_lo(&c->dx, (c->dx >> 8) == 0x40 ? d.dir_draw : d.speed_draw); };
        put({{STR, 9}, {FLG, 1}, {CON, 1}});
        cpu->bp = 0x4242;
        ASSERT_TRUE(near_call(enemy4_3750));
        EXPECT_EQ(cpu->bp, 0x4242);
        std::vector<Made> want;
        for (int k = 0; k < 4; k++) want.push_back({0x45, 0, 0, d.dir, d.speed});
        for (const Made& m : std::vector<Made>{{0x45, 0, 0, 64, -7}, {0x45, 0, 0, 192, -7}, {0x45, 0, 0, 32, -8},
                                               {0x45, 0, 0, 224, -8}, {0x45, 0, 0, 0, -9}})
            want.push_back(m);
        expect_made(want);
        EXPECT_EQ(kt_host_numbers(), (V{23, 23, 23, 23, 23, 23, 23, 23, 12}));
        EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[1], 0x17);
        EXPECT_EQ(f8(STR), 0xFF);
        EXPECT_EQ(f8(FLG), 0);
        EXPECT_EQ(f8(CON), 0);
    }
    // Exactly eight records among the first 24 not in use: only the first
    // spawn gets one and only its speed is written.
    fresh();
    host.enemy[23] = kt_host_answer_dl(5);
    use_slots(0, 23);
    for (int s : {0, 2, 5, 9, 11, 17, 20, 23}) kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 0);
    for (int s = 0; s < 24; s++) kt_host_set_rec8(cpu, s, FALL, 0x33);
    ASSERT_TRUE(near_call(enemy4_3750));
    KtStageRecord r = kt_stage_record(cpu, 23);
    EXPECT_EQ(r, (KtStageRecord{23, 0x45, 0xFF, OX, OY, (uint8_t)(5 - 32), 0xFF}));
    EXPECT_EQ((int8_t)kt_host_rec8(cpu, 23, FALL), 5 - 12);
    for (int s : {0, 2, 5, 9, 11, 17, 20}) EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE), 0) << s;
    for (int s = 0; s < 23; s++) EXPECT_EQ(kt_host_rec8(cpu, s, FALL), 0x33) << s;
    // A full table: no spawn, still stopped, still effect 17h.
    fresh();
    host.enemy[23] = kt_host_answer_dl(5);
    use_slots(0, 24);
    put({{STR, 9}});
    ASSERT_TRUE(near_call(enemy4_3750));
    EXPECT_EQ(f8(STR), 0xFF);
    EXPECT_EQ(kt_host_calls_of(12).size(), 1u);
}

// The end behaviour: the drop first (service 1 after its spawn), the nine
// pieces, the object as type 18-20, effects 17h then 1Bh, its own RETF.
TEST_F(KtEnemy4Spawners, DieBurst) {
    fresh();
    host.enemy[23] = [](CpuState* c) { rt_set_lo(&c->dx, (c->dx >> 8) == 3 ? 1 : 0); };
    put({{ENEMY_OBJ_CARRIED, 5}, {ENEMY_OBJ_TYPE, 7}});
    V polls = call_polled(enemy4_3734);
    EXPECT_EQ(polls, V(4, 0x378B));  // the burst's loop; no end key of its own
    EXPECT_EQ(kt_host_numbers(), (V{1, 23, 23, 23, 23, 23, 23, 23, 23, 12, 23, 12}));
    std::vector<KtHostCall> fx = kt_host_calls_of(12);
    EXPECT_EQ(fx[0].regs.w[1], 0x17);
    EXPECT_EQ(fx[1].regs.w[1], 0x1B);
    EXPECT_EQ(f8(ENEMY_OBJ_TYPE), 19);
    EXPECT_EQ(f8(ENEMY_OBJ_CARRIED), 0xFF);
    // The carried kind 5 came first (the first free record), then the nine.
    std::vector<int> slots = made_slots();
    ASSERT_EQ(slots.size(), 10u);
    EXPECT_EQ(kt_host_rec8(cpu, slots[0], ENEMY_OBJ_TYPE), 5);
    for (size_t i = 1; i < slots.size(); i++) EXPECT_EQ(kt_host_rec8(cpu, slots[i], ENEMY_OBJ_TYPE), 0x45);
}

}  // namespace

}  // namespace enemy4_spawners_test
