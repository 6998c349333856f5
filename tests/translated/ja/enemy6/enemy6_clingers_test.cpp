// The surface clingers against their description on the fake main program:
// the probe point beside or above them (service 6 with its registers), the
// turns unasked on the ground or when blocked, the mode 1 switch every 64
// frames with the step in the same call, the inner entry at the mode change;
// all four against their listing in the differential runner.
#include "tests/translated/ja/enemy6/enemy6_rig.h"

namespace enemy6_clingers_test {

namespace {

using V = std::vector<uint16_t>;

class KtEnemy6Clingers : public KtEnemy6Stage {
  protected:
    // Directions 64 and 192 move one pixel right and left a step.
    void SetUp() override {
        KtEnemy6Stage::SetUp();
        kt_enemy_direction(im, 64, 0x100, 0);
        kt_enemy_direction(im, 192, -0x100, 0);
        place();
        fresh();
    }
    // The clinger at (OX, OY) with this frame's displacement (3, -2) so far,
    // half width 10 and half height 8 in the low bytes; service 6 noting
    // its point and answering AL = `answer`.
    void ready(uint8_t answer) {
        fresh();
        put({{W(ENEMY_OBJ_DX), 3}, {W(ENEMY_OBJ_DY), 0xFFFE}, {W(ENEMY_OBJ_HALF_WIDTH), 0x050A},
             {W(ENEMY_OBJ_HALF_HEIGHT), 0x0308}, {W(ENEMY_OBJ_FRAME), 5}});
        host.enemy[6] = [answer](CpuState* c) { rt_set_lo(&c->ax, answer); };
    }
    // The step of this call went the way of direction `d` (64 or 192).
    void stepped_towards(uint8_t d) {
        EXPECT_EQ(f8(ENEMY_OBJ_DIRECTION), d);
        if (d == 64)
            EXPECT_GT(moved_x(), 3 << 16);
        else
            EXPECT_LT(moved_x(), 3 << 16);
    }
};

TEST_F(KtEnemy6Clingers, ProbePointsAndTurns) {
    enum Which { LEFT, RIGHT, CEILING };
    struct Case {
        Which which;
        uint8_t ground, blocked, answer;
        bool asked, turns;
    } cases[] = {
        // On the ground or blocked the side clingers turn unasked.
        {LEFT, 1, 0, 1, false, true},
        {RIGHT, 1, 0, 1, false, true},
        {LEFT, 0, 1, 1, false, true},
        {RIGHT, 0, 1, 1, false, true},
        // Nothing at the point: they turn; something: they go on.
        {LEFT, 0, 0, 0, true, true},
        {LEFT, 0, 0, 1, true, false},
        {RIGHT, 0, 0, 0, true, true},
        {RIGHT, 0, 0, 0x80, true, false},
        // The ceiling clinger does not look at the ground flag.
        {CEILING, 1, 0, 1, true, false},
        {CEILING, 0, 0, 0, true, true},
        {CEILING, 0, 1, 1, false, true},
    };
    const TranslatedFn fns[] = {enemy6_37c7, enemy6_3831, enemy6_389b};
    const uint16_t ends[] = {0x3805, 0x386F, 0x38D8};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "clinger " << k.which << " ground " << (int)k.ground << " blocked "
                                          << (int)k.blocked << " answer " << (int)k.answer);
        ready(k.answer);
        put({{ENEMY_OBJ_ON_GROUND, k.ground}, {ENEMY_OBJ_BLOCKED, k.blocked}});
        V polls = call_polled(fns[k.which]);
        expect({{W(ENEMY_OBJ_FRAME), 5}}, k.asked ? V{6} : V{}, ends[k.which], polls);
        if (k.asked) {
            KtRegs r = kt_host_calls_of(6)[0].regs;
            // Half width 10: 11 out to its side, 12 above; half height 8: 13 above.
            uint16_t want_x = k.which == LEFT ? OX + 3 - 11 : k.which == RIGHT ? OX + 3 + 11 : OX + 3;
            uint16_t want_y = k.which == CEILING ? OY - 2 - 13 : OY - 2 - 12;
            EXPECT_EQ(r.w[KT_CX], want_x);
            EXPECT_EQ(r.w[KT_DX], want_y);
        }
        stepped_towards(k.turns ? 192 : 64);
    }
}

TEST_F(KtEnemy6Clingers, ModeOneEvery64Frames) {
    const TranslatedFn fns[] = {enemy6_37c7, enemy6_3831, enemy6_389b};
    const uint16_t ends[] = {0x3805, 0x386F, 0x38D8};
    for (int i = 0; i < 3; i++) {
        for (uint16_t frame : {64, 70, 128, 63}) {
            SCOPED_TRACE(::testing::Message() << i << " frame " << frame);
            ready(1);
            put({{ENEMY_OBJ_MODE, 0}, {ENEMY_OBJ_ANIM_SET, 0}, {W(ENEMY_OBJ_FRAME), frame}});
            V polls = call_polled(fns[i]);
            bool at_zero = (frame & 63) == 0;
            expect({{W(ENEMY_OBJ_FRAME), frame & 63}, {ENEMY_OBJ_MODE, at_zero ? 1 : 0},
                    {ENEMY_OBJ_ANIM_SET, at_zero ? 1 : 0}},
                   V{6}, ends[i], polls);
            stepped_towards(64);
        }
    }
}

// 383Eh: the mode and image that AX holds, then 3831h's test and step; the
// main program's registers of this call are not saved.
TEST_F(KtEnemy6Clingers, InnerEntryAtTheModeChange) {
    for (uint8_t answer : {0, 1}) {
        SCOPED_TRACE(answer);
        ready(answer);
        put({{W(ENEMY_OBJ_FRAME), 9}});
        save_regs();
        set_image16(ENEMY_HOST_CX, 0x4321);
        set_image16(ENEMY_HOST_DX, 0x8765);
        cpu->ds = host.data;
        cpu->si = kt_host_record(SLOT);
        cpu->bx = KT_HOST_OBJECT_TABLE;
        cpu->es = host.load;
        cpu->di = KT_HOST_ENEMY_DISPATCH;
        cpu->cx = 11;
        cpu->dx = 22;
        cpu->ax = 0x0202;
        KtPollRecorder rec;
        ASSERT_TRUE(kt_far_call(*cpu, host.overlay, enemy6_383e));
        EXPECT_EQ(f8(ENEMY_OBJ_MODE), 2);
        EXPECT_EQ(f8(ENEMY_OBJ_ANIM_SET), 2);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
        EXPECT_EQ(image16(ENEMY_HOST_CX), 0x4321);
        EXPECT_EQ(image16(ENEMY_HOST_DX), 0x8765);
        ASSERT_EQ(kt_host_numbers(), V{6});
        EXPECT_EQ(kt_host_calls_of(6)[0].regs.w[KT_CX], OX + 3 + 11);
        stepped_towards(answer ? 64 : 192);
    }
}

using KtEnemy6ClingersDiff = KtEnemy6Diff;

TEST_F(KtEnemy6ClingersDiff, AgainstTheListing) {
    std::vector<KtDiffCase> cases;
    struct C {
        uint16_t frame;
        uint8_t ground, blocked, answer, dir;
        uint16_t half;
    } cs[] = {{64, 0, 0, 0, 0x40, 0x000A}, {70, 0, 0, 1, 0x40, 0x0508}, {5, 1, 0, 1, 0xC0, 0x00FF},
              {128, 0, 1, 0, 0x10, 0x0A0A}, {3, 0, 0, 0x80, 0xF0, 0x0000}, {0, 1, 1, 0, 0x80, 0x7F10}};
    for (const C& x : cs)
        cases.push_back({"frame " + std::to_string(x.frame) + " ground " + std::to_string(x.ground) + " blocked " +
                             std::to_string(x.blocked) + " answer " + std::to_string(x.answer),
                         regs(moving(x.dir, [=](CpuState* c) {
                             obj16(c, ENEMY_OBJ_FRAME, x.frame);
                             obj8(c, ENEMY_OBJ_ON_GROUND, x.ground);
                             obj8(c, ENEMY_OBJ_BLOCKED, x.blocked);
                             obj16(c, ENEMY_OBJ_HALF_WIDTH, x.half);
                             obj16(c, ENEMY_OBJ_HALF_HEIGHT, (uint16_t)(x.half ^ 0x0103));
                             answer(c, 6, x.answer);
                             c->ax = 0x0302;
                         }))});
    stage(0x37C7, enemy6_37c7, cases);
    stage(0x3831, enemy6_3831, cases);
    stage(0x383E, enemy6_383e, cases);
    stage(0x389B, enemy6_389b, cases);
}

}  // namespace

}  // namespace enemy6_clingers_test
