// The chain against its description on the fake main program: the body
// built on the head's first frame, the path read from the image's table
// (its end word, the steps' counts and advances, the aiming step's shots),
// the return to the camera after 200 frames at the right, the followers'
// places and hits charged to the head, the images; frame by frame, a head
// and its followers against a model of the histories; all nine routines
// against their listing in the differential runner.
#include "tests/translated/ja/enemy6/enemy6_rig.h"

namespace enemy6_chain_test {

namespace {

using V = std::vector<uint16_t>;

enum : uint16_t {
    STEP = 64, COUNT = 68, RIGHT_TIME = 70, PLACES = 76, HEADINGS = 92,
    AHEAD = 0x3B4A, LEFT = 0x3B5C, RIGHT = 0x3B72, AIM = 0x3B88, UNTIL_OUT = 0x3BE0, SHORT = 0x3BF1,
    CAM_X = 1000, CAM_Y = 500,
};

class KtEnemy6Chain : public KtEnemy6Stage {
  protected:
    void SetUp() override {
        KtEnemy6Stage::SetUp();
        // Every direction moves: right in the first half of the circle,
        // down in the half from 192 round to 63.
        for (int d = 0; d < 256; d++)
            kt_enemy_direction(im, d, d < 128 ? 0x4000 : -0x4000, ((d + 64) & 255) < 128 ? 0x3000 : -0x3000);
        place();
        fresh();
        camera(CAM_X, CAM_Y);
    }
    // The path table in the image: these words, then FFFFh.
    void path(std::vector<uint16_t> steps) {
        steps.push_back(0xFFFF);
        for (size_t k = 0; k < steps.size(); k++) set_image16((uint16_t)(ENEMY6_PATH_TABLE + 2 * k), steps[k]);
    }
    // The main program's frame for the record of `slot`: +32 raised, the
    // routine, +34/+36 added to the position.
    void frame(int slot, TranslatedFn fn) { kt_host_object_routine(cpu, slot, fn); }
    std::vector<KtStageRecord> made_of(uint8_t type) {
        std::vector<KtStageRecord> out;
        for (int s = 0; s < 64; s++)
            if (s != obj && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) == 1 && kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE) == type)
                out.push_back(kt_stage_record(cpu, s));
        return out;
    }
    uint16_t rec16(int slot, int field) { return kt_host_rec16(cpu, slot, field); }
    uint8_t rec8(int slot, int field) { return kt_host_rec8(cpu, slot, field); }
};

// Ten free records after the head: nine of type 48, then one of 49, in slot
// order; or, with a free record below the head, the first follower there.
TEST_F(KtEnemy6Chain, FirstFrameBuildsTheBody) {
    for (bool hole : {false, true}) {
        SCOPED_TRACE(hole);
        fresh();
        camera(CAM_X, CAM_Y);
        path({AHEAD});
        use_slots(0, 2);
        if (hole) kt_host_set_rec8(cpu, 1, ENEMY_OBJ_IN_USE, 0);
        put({{ENEMY_OBJ_DIRECTION, 0x90}, {W(ENEMY_OBJ_FRAME), 0}});
        V polls;
        {
            KtPollRecorder rec;
            frame(SLOT, enemy6_3a39);
            for (const KtPoll& p : kt_polls())
                if ((p.key >> 16) == host.overlay && (uint16_t)p.key >= stage_code) polls.push_back((uint16_t)p.key);
        }
        // The spawn loop's jump nine times, then the end jump.
        EXPECT_EQ(polls, V({0x3A92, 0x3A92, 0x3A92, 0x3A92, 0x3A92, 0x3A92, 0x3A92, 0x3A92, 0x3A92, 0x3B02}));
        std::vector<int> slots;
        if (hole) slots.push_back(1);
        for (int s = SLOT + 1; (int)slots.size() < 10; s++) slots.push_back(s);
        for (int k = 0; k < 10; k++) {
            KtStageRecord r = kt_stage_record(cpu, slots[k]);
            KtStageRecord want{slots[k], (uint8_t)(k < 9 ? 48 : 49), SLOT, OX, CAM_Y + 100, 0x90, 0xFF};
            EXPECT_EQ(r, want) << k;
        }
        EXPECT_EQ(rec8(hole ? 13 : 14, ENEMY_OBJ_IN_USE), 0);
        // The history: the place of the first frame three times, then this
        // frame's newest (after the step), all in the head's direction.
        for (int k = 1; k < 4; k++) {
            EXPECT_EQ(f16(PLACES + 4 * k), OX) << k;
            EXPECT_EQ(f16(PLACES + 4 * k + 2), OY) << k;
        }
        EXPECT_NE(f16(PLACES), OX);
        EXPECT_EQ(f16(PLACES), f16(ENEMY_OBJ_X));
        EXPECT_EQ(f16(PLACES + 2), f16(ENEMY_OBJ_Y));
        for (int k = 0; k < 4; k++) EXPECT_EQ(f8(HEADINGS + k), 0x90) << k;
        EXPECT_EQ(f8(STEP), 0);
        EXPECT_EQ(f16(COUNT), 1);
    }
}

// The end word after entry n: entry 0 runs in that frame with +64 = 1, and
// entry 1 the next frame with the count 2.
TEST_F(KtEnemy6Chain, PathEndRunsEntryZeroAndGoesOnWithEntryOne) {
    path({LEFT, RIGHT, AHEAD});
    put({{STEP, 3}, {W(COUNT), 0}, {W(ENEMY_OBJ_FRAME), 7}, {ENEMY_OBJ_DIRECTION, 100}});
    frame(SLOT, enemy6_3a39);
    EXPECT_EQ(f8(ENEMY_OBJ_DIRECTION), 93);
    EXPECT_EQ(f8(STEP), 1);
    EXPECT_EQ(f16(COUNT), 1);
    frame(SLOT, enemy6_3a39);
    EXPECT_EQ(f8(ENEMY_OBJ_DIRECTION), 100);
    EXPECT_EQ(f8(STEP), 1);
    EXPECT_EQ(f16(COUNT), 2);
}

// Each step's advance, by the count it finds (+68 as the head left it):
// the frame on which +64 moves on, after a fresh start at count 1.
TEST_F(KtEnemy6Chain, StepsAdvanceOnTheirCounts) {
    struct Case {
        uint16_t step;
        int advances_on;  // the call of the step that advances (the count it finds)
        int turn;
    } cases[] = {{AHEAD, 21, 0}, {LEFT, 31, -7}, {RIGHT, 31, 7}, {SHORT, 10, 0}, {AIM, 13, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.step);
        fresh();
        camera(CAM_X, CAM_Y);
        host.enemy[32] = [](CpuState* c) { rt_set_lo(&c->dx, 0x40); };
        path({AHEAD, k.step, AHEAD});
        put({{STEP, 1}, {W(COUNT), 1}, {W(ENEMY_OBJ_FRAME), 7}, {ENEMY_OBJ_DIRECTION, 0x40}, {ENEMY_OBJ_IN_VIEW, 1}});
        int call = 1;
        for (; call < 40 && f8(STEP) == 1; call++) {
            uint8_t d = f8(ENEMY_OBJ_DIRECTION);
            frame(SLOT, enemy6_3a39);
            if (k.step != AIM) {
                EXPECT_EQ(f8(ENEMY_OBJ_DIRECTION), (uint8_t)(d + k.turn)) << call;
            }
        }
        EXPECT_EQ(call - 1, k.advances_on);
        EXPECT_EQ(f8(STEP), 2);
        EXPECT_EQ(f16(COUNT), 1);
    }
    // 3BE0h: on once the main program has found the head outside its window.
    fresh();
    path({UNTIL_OUT, AHEAD});
    put({{W(ENEMY_OBJ_FRAME), 7}, {ENEMY_OBJ_IN_VIEW, 1}});
    for (int i = 0; i < 50; i++) frame(SLOT, enemy6_3a39);
    EXPECT_EQ(f8(STEP), 0);
    set8(ENEMY_OBJ_IN_VIEW, 0);
    frame(SLOT, enemy6_3a39);
    EXPECT_EQ(f8(STEP), 1);
    EXPECT_EQ(f16(COUNT), 1);
}

// The aiming step entered by an advance: turned towards the camera's
// (x + 40, y + 112) on every call, no movement, three type-50 shots and
// effect 2Ch on its fifth call, the advance on its thirteenth.
TEST_F(KtEnemy6Chain, AimingStepShootsOnItsFifthCall) {
    path({AHEAD, AIM, AHEAD});
    put({{STEP, 1}, {W(COUNT), 1}, {W(ENEMY_OBJ_FRAME), 7}});
    uint8_t aim = 0x80;
    host.enemy[32] = [&aim](CpuState* c) { rt_set_lo(&c->dx, aim); };
    for (int call = 1; call <= 13; call++) {
        SCOPED_TRACE(call);
        host.calls.clear();
        aim = (uint8_t)(0x78 + call);
        frame(SLOT, enemy6_3a39);
        EXPECT_EQ(f8(ENEMY_OBJ_DIRECTION), aim);
        EXPECT_EQ(f16(ENEMY_OBJ_X), OX);
        EXPECT_EQ(f16(ENEMY_OBJ_Y), OY);
        std::vector<KtHostCall> asked = kt_host_calls_of(32);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].regs.w[KT_BX], CAM_X + 40);
        EXPECT_EQ(asked[0].regs.w[5], CAM_Y + 112);  // DI
        std::vector<KtStageRecord> shots = made_of(50);
        if (call < 5) {
            EXPECT_TRUE(shots.empty());
        } else {
            ASSERT_EQ(shots.size(), 3u);
            uint8_t d = (uint8_t)(0x78 + 5);
            uint8_t dirs[3] = {d, (uint8_t)(d - 16), (uint8_t)(d + 16)};
            for (int i = 0; i < 3; i++) {
                EXPECT_EQ(shots[i].x, OX);
                EXPECT_EQ(shots[i].y, OY);
                EXPECT_EQ(shots[i].direction, dirs[i]);
                EXPECT_EQ(shots[i].carried, 0xFF);
            }
        }
        std::vector<KtHostCall> effects = kt_host_calls_of(12);
        if (call == 5) {
            ASSERT_EQ(effects.size(), 1u);
            EXPECT_EQ(effects[0].regs.w[KT_BX], 0x2C);
            EXPECT_EQ(rt_hi(effects[0].regs.w[KT_DX]), 0);
        } else {
            EXPECT_TRUE(effects.empty());
        }
        EXPECT_EQ(f8(STEP), call < 13 ? 1 : 2);
    }
}

// 120 frames at x >= 160, 30 to the left, 80 more: in the 200th counted
// frame the head is put at the camera (x + 40, y) and its path restarts.
TEST_F(KtEnemy6Chain, BackToTheCameraAfter200FramesAtTheRight) {
    // Direction 20h stands still, so the place is the one put.
    kt_enemy_direction(im, 0x20, 0, 0);
    place();
    fresh();
    camera(CAM_X, CAM_Y);
    path({SHORT, AHEAD});
    put({{W(ENEMY_OBJ_FRAME), 7}, {ENEMY_OBJ_DIRECTION, 0x20}});
    int counted = 0;
    for (int i = 0; i < 230; i++) {
        bool right = i < 120 || i >= 150;
        set16(ENEMY_OBJ_X, right ? (i & 1 ? 160 : 0xFFF0) : 159);
        set16(ENEMY_OBJ_Y, 300);
        frame(SLOT, enemy6_3a39);
        counted += right;
        if (counted < 200) {
            ASSERT_EQ(f16(RIGHT_TIME), counted) << i;
            ASSERT_NE(f16(ENEMY_OBJ_Y), CAM_Y) << i;
        } else {
            EXPECT_EQ(f16(ENEMY_OBJ_X), CAM_X + 40);
            EXPECT_EQ(f16(ENEMY_OBJ_Y), CAM_Y);
            EXPECT_EQ(f16(RIGHT_TIME), 0);
            EXPECT_EQ(f8(STEP), 0);
            EXPECT_EQ(f16(COUNT), 1);
            EXPECT_EQ(i, 229);
            break;
        }
    }
    EXPECT_EQ(counted, 200);
}

// The image by the direction (centred on multiples of 32), for the head
// and a follower (which takes its leader's third direction).
TEST_F(KtEnemy6Chain, ImagesByTheDirection) {
    struct Case {
        uint8_t dir, image;
    } cases[] = {{239, 7}, {240, 0}, {16, 1}, {15, 0}, {112, 4}, {0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.dir);
        fresh();
        path({SHORT});
        put({{ENEMY_OBJ_DIRECTION, k.dir}, {W(ENEMY_OBJ_FRAME), 7}, {ENEMY_OBJ_ANIM_BRANCH, 1},
             {ENEMY_OBJ_ANIM_STEP, 2}, {ENEMY_OBJ_ANIM_COUNT, 3}});
        frame(SLOT, enemy6_3a39);
        EXPECT_EQ(f8(ENEMY_OBJ_ANIM_SET), k.image);
        kt_host_set_rec8(cpu, SLOT + 1, ENEMY_OBJ_IN_USE, 1);
        kt_host_set_rec8(cpu, SLOT + 1, ENEMY_OBJ_PARENT, SLOT);
        kt_host_set_rec8(cpu, SLOT + 1, ENEMY_OBJ_STRENGTH, 100);
        kt_host_set_rec8(cpu, SLOT, HEADINGS + 2, k.dir);
        frame(SLOT + 1, enemy6_3c9d);
        EXPECT_EQ(rec8(SLOT + 1, ENEMY_OBJ_DIRECTION), k.dir);
        EXPECT_EQ(rec8(SLOT + 1, ENEMY_OBJ_ANIM_SET), k.image);
        for (int s : {(int)SLOT, SLOT + 1})
            for (int f : {ENEMY_OBJ_ANIM_BRANCH, ENEMY_OBJ_ANIM_STEP, ENEMY_OBJ_ANIM_COUNT}) EXPECT_EQ(rec8(s, f), 0);
    }
}

// A follower's hit charged to the head, by the countdown it read last
// frame (+64) and the head's strength.
TEST_F(KtEnemy6Chain, FollowerHitsChargeTheHead) {
    enum { F = SLOT + 1 };
    struct Case {
        uint8_t read_countdown, hit_strength, head_strength, head_countdown;
        bool told;
        uint8_t head_after, countdown_after;
    } cases[] = {
        {0, 90, 10, 0, true, 9, 5},     // charged: one point, countdown 5
        {0, 0, 10, 0, true, 9, 5},      // whatever the shot took
        {0, 90, 0, 0, true, 0, 0},      // at 0: not lowered, still told
        {0, 100, 10, 0, false, 10, 0},  // not hit
        {3, 90, 10, 3, false, 10, 3},   // counting down: nothing charged
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << (int)k.read_countdown << " " << (int)k.hit_strength << " "
                                          << (int)k.head_strength);
        fresh();
        put({{ENEMY_OBJ_STRENGTH, k.head_strength}, {ENEMY_OBJ_STATE, k.head_countdown}});
        // The leader (the head) had (300, 80) third in its history.
        set16(PLACES + 8, 300);
        set16(PLACES + 10, 80);
        kt_host_set_rec8(cpu, F, ENEMY_OBJ_IN_USE, 1);
        kt_host_set_rec8(cpu, F, ENEMY_OBJ_PARENT, SLOT);
        kt_host_set_rec8(cpu, F, ENEMY_OBJ_STRENGTH, k.hit_strength);
        kt_host_set_rec8(cpu, F, STEP, k.read_countdown);
        kt_host_set_rec8(cpu, F, ENEMY_OBJ_FLAGS, 7);
        host.enemy[48] = [](CpuState* c) { c->ax = 0x7777, c->cx = 1, c->dx = 2, c->di = 3; };
        frame(F, enemy6_3c9d);
        EXPECT_EQ(rec16(F, ENEMY_OBJ_X), 300);
        EXPECT_EQ(rec16(F, ENEMY_OBJ_Y), 80);
        std::vector<KtHostCall> told = kt_host_calls_of(48);
        if (k.told) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].regs.w[4], kt_host_record(F));     // SI
            EXPECT_EQ(told[0].regs.w[5], kt_host_record(SLOT));  // DI
            EXPECT_EQ(told[0].regs.w[KT_CX], 300);
            EXPECT_EQ(told[0].regs.w[KT_DX], 80);
        } else {
            EXPECT_TRUE(told.empty());
        }
        EXPECT_EQ(kt_host_numbers(), k.told ? V{48} : V{});
        EXPECT_EQ(f8(ENEMY_OBJ_STRENGTH), k.head_after);
        EXPECT_EQ(f8(ENEMY_OBJ_STATE), k.countdown_after);
        EXPECT_EQ(rec8(F, ENEMY_OBJ_STRENGTH), 100);
        EXPECT_EQ(rec8(F, STEP), k.countdown_after);
        EXPECT_EQ(rec8(F, ENEMY_OBJ_FLAGS), k.countdown_after == 0 ? 1 : 0);
    }
}

// A head and three followers, frame by frame in slot order as the main
// program runs them: each follower stands where its leader's history put
// it two frames before (its third entry), read after the leader wrote it
// in the same frame.
TEST_F(KtEnemy6Chain, FollowersTrailTheirLeadersHistories) {
    path({AHEAD, LEFT, RIGHT});
    put({{ENEMY_OBJ_DIRECTION, 64}, {W(ENEMY_OBJ_FRAME), 7}});
    set16(ENEMY_OBJ_X, 200);
    set16(ENEMY_OBJ_Y, 100);
    // The head's history as its first frame leaves it.
    for (int k = 0; k < 4; k++) set16(PLACES + 4 * k, 200), set16(PLACES + 4 * k + 2, 100), set8(HEADINGS + k, 64);
    for (int f = 1; f <= 3; f++) {
        int s = SLOT + f;
        kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 1);
        kt_host_set_rec8(cpu, s, ENEMY_OBJ_PARENT, SLOT);
        kt_host_set_rec8(cpu, s, ENEMY_OBJ_STRENGTH, 100);
        for (int k = 0; k < 4; k++) {
            kt_host_set_rec16(cpu, s, PLACES + 4 * k, 200);
            kt_host_set_rec16(cpu, s, PLACES + 4 * k + 2, 100);
            kt_host_set_rec8(cpu, s, HEADINGS + k, 64);
        }
    }
    // places[r][t]: where record r stood after frame t (t = 0 before).
    std::vector<std::vector<std::pair<uint16_t, uint16_t>>> places(4);
    std::vector<std::vector<uint8_t>> headings(4);
    for (int r = 0; r < 4; r++) places[r].push_back({200, 100}), headings[r].push_back(64);
    for (int t = 1; t <= 60; t++) {
        SCOPED_TRACE(t);
        for (int r = 0; r < 4; r++) frame(SLOT + r, r ? enemy6_3c9d : enemy6_3a39);
        for (int r = 0; r < 4; r++) {
            places[r].push_back({rec16(SLOT + r, ENEMY_OBJ_X), rec16(SLOT + r, ENEMY_OBJ_Y)});
            headings[r].push_back(rec8(SLOT + r, ENEMY_OBJ_DIRECTION));
        }
        for (int r = 1; r < 4; r++) {
            size_t from = t >= 2 ? (size_t)(t - 2) : 0;
            ASSERT_EQ(places[r][t], places[r - 1][from]) << "follower " << r;
            ASSERT_EQ(headings[r][t], headings[r - 1][from]) << "follower " << r;
        }
    }
    // The head moved and turned on its path.
    EXPECT_NE(places[0][60], places[0][0]);
}

using KtEnemy6ChainDiff = KtEnemy6Diff;

// The chain's differential runs: the image with a path table naming the
// steps; the head on its first frame, in mid path, at the table's end and
// on its 200th frame at the right; the steps and the history near-called
// with counts around their limits; the followers hit and not.
TEST_F(KtEnemy6ChainDiff, AgainstTheListing) {
    KtEnemyImage im = stage_image();
    const uint16_t table[] = {AHEAD, LEFT, RIGHT, AIM, UNTIL_OUT, SHORT, 0xFFFF};
    for (int k = 0; k < 7; k++) kt_enemy_word(im, (uint16_t)(ENEMY6_PATH_TABLE + 2 * k), table[k]);
    std::vector<KtDiffCase> cases;
    struct C {
        uint16_t frame, x, right_time, count;
        uint8_t step, strength, countdown, in_view;
    } cs[] = {{1, 300, 0, 0, 0, 100, 0, 1},   {1, 100, 199, 0, 2, 90, 0, 1}, {7, 160, 199, 20, 0, 100, 5, 1},
              {8, 159, 10, 21, 0, 0, 0, 0},   {9, 0xFFFF, 5, 30, 1, 3, 0, 1}, {10, 10, 5, 31, 2, 12, 1, 1},
              {11, 10, 5, 5, 3, 100, 0, 0},   {12, 10, 5, 13, 3, 100, 0, 1}, {13, 10, 5, 9, 5, 100, 0, 1},
              {14, 10, 5, 10, 5, 100, 0, 1},  {15, 10, 5, 0, 6, 100, 0, 1},  {16, 10, 5, 4, 4, 100, 0, 0},
              {17, 10, 5, 0, 0, 90, 0, 1}};
    for (const C& x : cs)
        cases.push_back({"frame " + std::to_string(x.frame) + " step " + std::to_string(x.step) + " count " +
                             std::to_string(x.count),
                         regs(moving(0x10, [=](CpuState* c) {
                             obj16(c, ENEMY_OBJ_FRAME, x.frame);
                             obj16(c, ENEMY_OBJ_X, x.x);
                             obj16(c, RIGHT_TIME, x.right_time);
                             obj16(c, COUNT, x.count);
                             obj8(c, STEP, x.step);
                             obj8(c, ENEMY_OBJ_STRENGTH, x.strength);
                             obj8(c, ENEMY_OBJ_IN_VIEW, x.in_view);
                             obj8(c, ENEMY_OBJ_PARENT, OBJ - 1);
                             for (int k = 0; k < 16; k++) obj8(c, PLACES + k, (uint8_t)(0x11 * k + x.frame));
                             // The record before: a leader with its history, the head of +22.
                             for (int k = 0; k < 20; k++) rec8(c, OBJ - 1, PLACES + k, (uint8_t)(0x23 * k + 1));
                             rec8(c, OBJ - 1, ENEMY_OBJ_STRENGTH, x.strength == 0 ? 0 : 7);
                             rec8(c, OBJ - 1, ENEMY_OBJ_STATE, x.countdown);
                             obj8(c, STEP, x.step);
                             answer(c, 32, 0x77);
                             for (int s = 10; s < 10 + x.frame; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
                         }))});
    auto run = [&](uint16_t entry, TranslatedFn fn, bool far_call) {
        SCOPED_TRACE(entry);
        expect(diff(im, e6, entry, fn, far_call), cases);
    };
    run(0x3A39, enemy6_3a39, true);
    run(0x3C9D, enemy6_3c9d, true);
    run(0x3C4E, enemy6_3c4e, false);
    run(AHEAD, enemy6_3b4a, false);
    run(LEFT, enemy6_3b5c, false);
    run(RIGHT, enemy6_3b72, false);
    run(AIM, enemy6_3b88, false);
    run(UNTIL_OUT, enemy6_3be0, false);
    run(SHORT, enemy6_3bf1, false);
}

}  // namespace

}  // namespace enemy6_chain_test
