// The plain movers against their descriptions on the fake main program: the
// late change of type, the dropping platform frame by frame, the landers,
// the walker that flies in the air (and its inner entry), the swerver's
// turns, the falling mover and the end routine; then every one of them
// against its listing in the differential runner.
#include "tests/translated/ja/enemy7/enemy7_rig.h"

namespace enemy7_movers_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    G = ENEMY_OBJ_GRAVITY, GND = ENEMY_OBJ_ON_GROUND, DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE,
    SET = ENEMY_OBJ_ANIM_SET, FALL = ENEMY_OBJ_FALL_SPEED, TYPE = ENEMY_OBJ_TYPE, CLS = ENEMY_OBJ_CLASS,
    CNT = ENEMY7_OBJ_COUNTING, DOWN = ENEMY7_OBJ_COUNTDOWN,
};
const int FRAME = W(ENEMY_OBJ_FRAME), HH = W(ENEMY_OBJ_HALF_HEIGHT), HW = W(ENEMY_OBJ_HALF_WIDTH);

class KtEnemy7Movers : public KtEnemy7Stage {
  protected:
    // Directions 0 (straight up) and 64 (right) in the table, types 18-20
    // and 42h with their own classes.
    void SetUp() override {
        KtEnemy7Stage::SetUp();
        kt_enemy_direction(im, 0, 0, (int16_t)0x8000);
        kt_enemy_direction(im, 64, 0x4000, 0);
        kt_enemy_direction(im, 128, 0, 0x4000);
        for (int t : {18, 19, 20, 0x42}) {
            KtEnemyType d = kt_distinct_type();
            d.cls = (uint8_t)t, d.off_screen = 0, d.speed_x = 8, d.speed_y = 4;
            kt_enemy_type(im, t, d);
        }
        place();
        fresh();
    }
};

const int32_t R8 = KtEnemyStage::step_x(8, 64);

TEST_F(KtEnemy7Movers, LateChangeOfTypeAtTenStepsTheNewRecord) {
    for (uint16_t frame : {9, 10, 11}) {
        SCOPED_TRACE(frame);
        fresh();
        host.enemy[23] = kt_host_answer_dl(1);
        set8(TYPE, 5);
        set16(ENEMY_OBJ_FRAME, frame);
        V polls = call_polled(enemy7_32fb);
        EXPECT_EQ(polls, V{0x3319});
        if (frame < 10) {
            EXPECT_EQ(kt_host_numbers(), V{});
            EXPECT_EQ(f8(TYPE), 5);
            EXPECT_NE(moved_x(), 0);  // stepped to the right
            EXPECT_EQ(moved_y(), 0);
            continue;
        }
        EXPECT_EQ(kt_host_numbers(), (V{23, 12}));
        std::vector<KtHostCall> draw = kt_host_calls_of(23), effect = kt_host_calls_of(12);
        ASSERT_EQ(draw.size(), 1u);
        EXPECT_EQ(draw[0].regs.w[3] >> 8, 3);  // DH: the draw's range
        ASSERT_EQ(effect.size(), 1u);
        EXPECT_EQ(effect[0].regs.w[1], 0x1B);  // BX: the effect
        EXPECT_EQ(f8(TYPE), 19);
        EXPECT_EQ(f8(CLS), 19);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
        // The new record's cleared direction: a step straight up.
        EXPECT_EQ(f8(DIR), 0);
        EXPECT_EQ(f16(ENEMY_OBJ_DX), 0);
        EXPECT_NE(f16(ENEMY_OBJ_DY), 0);  // the step by direction 0
    }
}

// The platform at rest, 10 high: the player on its top (y 90) touches it.
TEST_F(KtEnemy7Movers, PlatformCountsTwentyFramesFromTheFirstContact) {
    fresh(0, 0);
    set16(ENEMY_OBJ_HALF_HEIGHT, 10);
    set16(ENEMY_OBJ_HALF_WIDTH, 8);
    std::vector<int> gravity_on;
    for (int f = 1; f <= 300; f++) {
        // Contact on frames 3 and 10 only.
        bool touch = f == 3 || f == 10;
        player(touch ? OX : 0, touch ? OY - 10 : 0);
        set16(ENEMY_OBJ_DY, 0);
        uint8_t before = f8(G);
        set8(G, 0);  // only the countdown's write is looked for
        host.calls.clear();
        V polls = call_polled(enemy7_331c);
        ASSERT_EQ(polls, V{0x334A}) << f;
        if (touch) {
            EXPECT_EQ(kt_host_numbers(), (V{0, 19, 52, 55})) << f;
        }
        if (f8(G) == 1) gravity_on.push_back(f);
        (void)before;
        if (f == 3) {
            EXPECT_EQ(f8(DOWN), 19);
        }
        if (f == 10) {
            EXPECT_EQ(f8(DOWN), 12);  // not restarted
        }
        EXPECT_EQ(f8(CNT), f >= 3 ? 1 : 0) << f;
    }
    // 20 frames from the contact (its own frame counted), again 256 later.
    EXPECT_EQ(gravity_on, (std::vector<int>{22, 278}));
}

struct Case {
    const char* what;
    TranslatedFn fn;
    uint16_t end_jump;
    KtFields before;
    uint16_t px;  // the player's x (y level with the object)
    KtFields after;
    V services;
    int32_t moved;
};

class KtEnemy7Cases : public KtEnemy7Movers {
  protected:
    void run(const Case* cases, size_t n) {
        for (size_t i = 0; i < n; i++) {
            const Case& k = cases[i];
            SCOPED_TRACE(k.what);
            fresh(k.px, OY);
            run_case(k.before, k.fn, k.after, k.services, k.end_jump);
            EXPECT_EQ(moved_x(), k.moved);
        }
    }
};

const uint16_t LEFT = KtEnemyStage::OX - 50, RIGHT = KtEnemyStage::OX + 50;
const int32_t L8 = KtEnemyStage::step_x(8, 192);

TEST_F(KtEnemy7Cases, LandersWalkerAndFallingMover) {
    const Case cases[] = {
        {"3437 in the air", enemy7_3437, 0x3457, {{GND, 0}, {MODE, 5}, {FALL, 3}, {FRAME, 7}}, LEFT,
         {{MODE, 5}, {FRAME, 7}, {DIR, 64}}, V{}, R8},
        {"3437 landed", enemy7_3437, 0x3457, {{GND, 1}, {MODE, 5}, {SET, 5}, {FALL, 3}, {FRAME, 7}}, LEFT,
         {{MODE, 0}, {SET, 0}, {FRAME, 0}, {FALL, 0}, {DIR, 192}}, V{0}, L8},
        {"345a landed", enemy7_345a, 0x347A, {{GND, 1}, {MODE, 5}, {SET, 5}, {FALL, 3}, {FRAME, 7}}, RIGHT,
         {{MODE, 4}, {SET, 4}, {FRAME, 0}, {FALL, 0}, {DIR, 64}}, V{0}, R8},
        {"345a in the air", enemy7_345a, 0x347A, {{GND, 0}, {MODE, 5}, {FRAME, 7}}, LEFT, {{MODE, 5}, {DIR, 64}},
         V{}, R8},
        // On ground a step along x; in the air a step by the direction (64
        // in the table: one pixel at speed 8 after 8000h... the x word).
        {"34e2 on ground", enemy7_34e2, 0x34F9, {{GND, 1}}, 0, {{DIR, 64}}, V{}, R8},
        {"366d", enemy7_366d, 0x3679, {{GND, 0}, {DIR, 128}}, 0, {{DIR, 128}}, V{}, 0},
    };
    run(cases, sizeof cases / sizeof cases[0]);
    // In the air by the direction: the table's entry 128 moves along y only.
    fresh();
    set8(DIR, 128);
    EXPECT_EQ(call_polled(enemy7_34e2), V{0x34F9});
    EXPECT_EQ(moved_x(), 0);
    EXPECT_NE(moved_y(), 0);
    fresh();
    set8(DIR, 128);
    set8(GND, 1);
    EXPECT_EQ(call_polled(enemy7_34e2), V{0x34F9});
    EXPECT_EQ(moved_x(), 0);  // step_x at 128: none
    EXPECT_EQ(moved_y(), 0);
}

// The inner entry saves nothing: the saved host words stay as the last
// saving routine wrote them.
TEST_F(KtEnemy7Movers, InnerEntryKeepsTheSavedRegisters) {
    set16(ENEMY_OBJ_DY, 0);
    EXPECT_EQ(call_polled(enemy7_366d), V{0x3679});
    uint16_t saved[6];
    for (int k = 0; k < 6; k++) saved[k] = image16((uint16_t)(ENEMY_HOST_DI + 2 * k));
    // Other registers at the next far call: nothing of them is stored.
    cpu->cx = 0x1111, cpu->dx = 0x2222, cpu->di = 0x3333;
    for (int k = 0; k < 6; k++) set_image16((uint16_t)(ENEMY_HOST_DI + 2 * k), (uint16_t)(0xA000 + k));
    set8(GND, 1);
    set16(ENEMY_OBJ_DX, 0);
    set16(ENEMY_OBJ_X_FRACTION, 0);
    EXPECT_EQ(call_polled(enemy7_34e8), V{0x34F9});
    for (int k = 0; k < 6; k++) EXPECT_EQ(image16((uint16_t)(ENEMY_HOST_DI + 2 * k)), 0xA000 + k) << k;
    EXPECT_EQ(moved_x(), R8);
    (void)saved;
}

// The swerver frame by frame from an aimed direction: the turns of frames
// 20-31 only.
TEST_F(KtEnemy7Movers, SwerverTurnsByEightTowardsZeroOnTwentyToThirtyOne) {
    struct S {
        uint8_t start;
        std::vector<int> want;  // the direction after frames 19..32
    } ss[] = {
        {128, {128, 136, 144, 152, 160, 168, 176, 184, 192, 200, 208, 216, 224, 224}},
        {16, {16, 8, 0, 248, 0, 248, 0, 248, 0, 248, 0, 248, 0, 0}},
        {240, {240, 248, 0, 248, 0, 248, 0, 248, 0, 248, 0, 248, 0, 0}},
    };
    for (const S& s : ss) {
        SCOPED_TRACE((int)s.start);
        fresh(OX + 100, OY);
        std::vector<int> got;
        for (uint16_t f = 19; f <= 32; f++) {
            set16(ENEMY_OBJ_FRAME, f);
            if (f == 19) set8(DIR, s.start);
            EXPECT_EQ(call_polled(enemy7_34fc), V{0x3524});
            got.push_back(f8(DIR));
        }
        EXPECT_EQ(got, s.want);
        EXPECT_EQ(kt_host_numbers(), V{});  // no draw, no aim after frame 1
    }
}

TEST_F(KtEnemy7Movers, SwerverPlacesAndAimsOnFrameOne) {
    fresh(OX + 100, OY);
    camera(1000, 40);
    host.enemy[23] = kt_host_answer_dl(79);
    host.enemy[28] = kt_host_answer_dl(0x70);
    set16(ENEMY_OBJ_FRAME, 1);
    EXPECT_EQ(call_polled(enemy7_34fc), V{0x3524});
    EXPECT_EQ(kt_host_numbers(), (V{23, 28}));
    std::vector<KtHostCall> draw = kt_host_calls_of(23);
    ASSERT_EQ(draw.size(), 1u);
    EXPECT_EQ(draw[0].regs.w[3] >> 8, 80);  // DH: below 80
    EXPECT_EQ(f16(ENEMY_OBJ_X), 1079);
    EXPECT_EQ(f8(DIR), 0x70);
}

TEST_F(KtEnemy7Movers, EndRoutineBecomesType42hFacing128) {
    set8(TYPE, 7);
    set8(ENEMY_OBJ_CARRIED, 0xFF);
    set8(DIR, 64);
    set16(ENEMY_OBJ_X, 321);
    set16(ENEMY_OBJ_Y, 123);
    V polls = call_polled(enemy7_34d0);
    EXPECT_EQ(polls, V{});  // its own RETF: no polling point
    EXPECT_EQ(f8(TYPE), 0x42);
    EXPECT_EQ(f8(CLS), 0x42);
    EXPECT_EQ(f8(ENEMY_OBJ_PARENT), 0xFF);
    EXPECT_EQ(f8(DIR), 128);
    EXPECT_EQ(f16(ENEMY_OBJ_X), 321);
    EXPECT_EQ(f16(ENEMY_OBJ_Y), 123);
    EXPECT_EQ(f8(ENEMY_OBJ_IN_USE), 1);
}

// The translations against the listing over the same inputs.
using KtEnemy7MoversDiff = KtEnemy7Diff;

std::function<void(CpuState*)> at(uint16_t frame, std::function<void(CpuState*)> more = nullptr) {
    return moving(64, [=](CpuState* c) {
        obj16(c, ENEMY_OBJ_FRAME, frame);
        obj8(c, ENEMY_OBJ_MODE, 5);
        obj8(c, ENEMY_OBJ_ANIM_SET, 4);
        obj8(c, ENEMY_OBJ_STRENGTH, 100);
        obj8(c, ENEMY_OBJ_TYPE, 2);
        if (more) more(c);
    });
}

TEST_F(KtEnemy7MoversDiff, AgainstTheListing) {
    auto frames = [this](std::initializer_list<uint16_t> list, std::function<void(CpuState*)> more = nullptr) {
        std::vector<KtDiffCase> out;
        for (uint16_t f : list) out.push_back({"frame " + std::to_string(f), regs(at(f, more))});
        return out;
    };
    stage(0x32FB, enemy7_32fb, frames({1, 9, 10, 11, 300}, [](CpuState* c) { answer(c, 23, 2); }));
    // The platform: contact or not, counting or not, the countdown at 1, 0
    // and 20.
    std::vector<KtDiffCase> plat;
    for (int touch : {0, 1})
        for (uint8_t counting : {0, 1})
            for (uint8_t down : {0, 1, 20})
                plat.push_back({"touch " + std::to_string(touch) + " counting " + std::to_string(counting) +
                                    " down " + std::to_string(down),
                                regs(at(5, [=](CpuState* c) {
                                    obj16(c, ENEMY_OBJ_HALF_HEIGHT, 10);
                                    obj16(c, ENEMY_OBJ_HALF_WIDTH, 8);
                                    obj16(c, ENEMY_OBJ_DY, 0);
                                    obj8(c, CNT, counting);
                                    obj8(c, DOWN, down);
                                    kt_host_set_player(c, touch ? 300 : 0, touch ? 140 : 0);
                                }))});
    stage(0x331C, enemy7_331c, plat);
    std::vector<KtDiffCase> land;
    for (uint8_t g : {0, 1})
        for (uint16_t px : {250, 350})
            land.push_back({"ground " + std::to_string(g) + " player " + std::to_string(px),
                            regs(at(7, [=](CpuState* c) {
                                obj8(c, GND, g);
                                obj8(c, FALL, 3);
                                obj8(c, G, 1);
                                kt_host_set_player(c, px, 150);
                            }))});
    stage(0x3437, enemy7_3437, land);
    stage(0x345A, enemy7_345a, land);
    std::vector<KtDiffCase> walk;
    for (uint8_t g : {0, 1})
        for (uint8_t d : {0x10, 0x40, 0x80, 0xC0})
            walk.push_back({"ground " + std::to_string(g) + " dir " + std::to_string(d),
                            regs(at(3, [=](CpuState* c) {
                                obj8(c, GND, g);
                                obj8(c, DIR, d);
                            }))});
    stage(0x34E2, enemy7_34e2, walk);
    stage(0x34E8, enemy7_34e8, walk);
    stage(0x366D, enemy7_366d, walk);
    std::vector<KtDiffCase> swerve;
    for (uint16_t f : {1, 2, 19, 20, 25, 31, 32})
        for (uint8_t d : {0, 8, 0x7F, 0x80, 0xF8})
            swerve.push_back({"frame " + std::to_string(f) + " dir " + std::to_string(d),
                              regs(at(f, [=](CpuState* c) {
                                  obj8(c, DIR, d);
                                  answer(c, 23, 33);
                                  answer(c, 28, 0x90);
                              }))});
    stage(0x34FC, enemy7_34fc, swerve);
    std::vector<KtDiffCase> end;
    for (uint8_t carried : {0xFF, 3})
        end.push_back({"carried " + std::to_string(carried), regs(at(4, [=](CpuState* c) {
                           obj8(c, ENEMY_OBJ_CARRIED, carried);
                       }))});
    stage(0x34D0, enemy7_34d0, end);
}

}  // namespace

}  // namespace enemy7_movers_test
