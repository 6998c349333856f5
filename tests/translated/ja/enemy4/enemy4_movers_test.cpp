// The movers and small behaviours against their descriptions on the fake
// main program (record fields before and after, the services asked, the one
// polling point of each end), frame by frame where the counter decides, and
// against their listing in the differential runner.
#include "tests/translated/ja/enemy4/enemy4_rig.h"

namespace enemy4_movers_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    STR = ENEMY_OBJ_STRENGTH, BLK = ENEMY_OBJ_BLOCKED, GND = ENEMY_OBJ_ON_GROUND, FLG = ENEMY_OBJ_FLAGS,
    CON = ENEMY_OBJ_CONTACT, DIR = ENEMY_OBJ_DIRECTION, STEP = ENEMY_OBJ_ANIM_STEP, MODE = ENEMY_OBJ_MODE,
    SET = ENEMY_OBJ_ANIM_SET, TYPE = ENEMY_OBJ_TYPE, BOXX = ENEMY_OBJ_BOX_X, BOXY = ENEMY_OBJ_BOX_Y,
    COL = ENEMY_OBJ_COLOUR, GRAV = ENEMY_OBJ_GRAVITY,
};
const int FRAME = W(ENEMY_OBJ_FRAME), Y = W(ENEMY_OBJ_Y), HW = W(ENEMY_OBJ_HALF_WIDTH), HH = W(ENEMY_OBJ_HALF_HEIGHT);

// The direction table of these tests: direction d steps (0400h + 4d, -(0200h
// + 4d)), so at the rig's speeds 8 and 4 a step moves x by (100h + d) x 8
// and y by -(80h + d) x 4 (in 1/65536 pixel).
int32_t sx(int d) { return (0x100 + d) * 8; }
int32_t sy(int d) { return -(0x80 + d) * 4; }

class KtEnemy4Movers : public KtEnemy4Stage {
  protected:
    void SetUp() override {
        KtEnemy4Stage::SetUp();
        for (int d = 0; d < 256; d++) kt_enemy_direction(im, d, (int16_t)(0x400 + 4 * d), (int16_t)-(0x200 + 4 * d));
        KtEnemyType t17 = kt_distinct_type();
        t17.cls = 17, t17.off_screen = 0;
        kt_enemy_type(im, 17, t17);
        place();
        fresh();
    }
    // The step along direction d seen in this frame's displacement.
    void expect_step(int d) {
        EXPECT_EQ(moved_x(), sx(d));
        EXPECT_EQ(moved_y(), sy(d));
    }
    void expect_still() {
        EXPECT_EQ(moved_x(), 0);
        EXPECT_EQ(moved_y(), 0);
    }
};

// The two watchers: near is a distance up to and including the threshold
// within the band; a player outside the band (FFFFh) never switches.
TEST_F(KtEnemy4Movers, WatchersSwitchWithThePlayerNear) {
    struct Case {
        TranslatedFn fn;
        uint16_t end;
        int px, py;
        bool near;
    } cases[] = {
        {enemy4_35c7, 0x35E8, OX + 20, OY, true},       {enemy4_35c7, 0x35E8, OX - 20, OY + 100, true},
        {enemy4_35c7, 0x35E8, OX + 21, OY, false},      {enemy4_35c7, 0x35E8, OX, OY + 101, false},
        {enemy4_35c7, 0x35E8, OX, OY - 101, false},     {enemy4_35c7, 0x35E8, OX, OY, true},
        {enemy4_3631, 0x364D, OX - 25, OY, true},       {enemy4_3631, 0x364D, OX + 25, OY + 192, true},
        {enemy4_3631, 0x364D, OX + 26, OY, false},      {enemy4_3631, 0x364D, OX, OY + 193, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.end) + " player " + std::to_string(k.px) + "," + std::to_string(k.py));
        fresh((uint16_t)k.px, (uint16_t)k.py);
        put({{FRAME, 33}, {MODE, 5}, {SET, 4}, {DIR, 0x7E}});
        cpu->dx = 0x4321;
        V polls = call_polled(k.fn);
        bool circle = k.fn == enemy4_35c7;
        expect({{FRAME, k.near ? 0 : 33}, {MODE, k.near ? 1 : 5}, {SET, k.near ? 1 : 4}, {DIR, circle ? 0x82 : 0x7E}},
               V{0}, k.end, polls);
        // The circle watcher turns and steps also in the frame it switches;
        // the waiter does not move.
        if (circle)
            expect_step(0x82);
        else
            expect_still();
    }
}

TEST_F(KtEnemy4Movers, CircleWatcherTurnsAFullCircleIn64Frames) {
    fresh(OX + 500, OY);
    put({{DIR, 0xFC}});
    for (int i = 1; i <= 64; i++) {
        kt_host_object_routine(cpu, SLOT, enemy4_35c7);
        EXPECT_EQ(f8(DIR), (uint8_t)(0xFC + 4 * i));
    }
    EXPECT_EQ(f8(DIR), 0xFC);
    EXPECT_EQ(f8(MODE), 0);
}

TEST_F(KtEnemy4Movers, StraightMoversAndFallers) {
    // 3628h and 36AEh step every frame; the fallers fall first.
    for (TranslatedFn fn : {enemy4_3628, enemy4_36ae, enemy4_3c7a}) {
        fresh();
        put({{DIR, 0x30}, {FRAME, 3}});
        V polls = call_polled(fn);
        uint16_t end = fn == enemy4_3628 ? 0x362E : fn == enemy4_36ae ? 0x36BA : 0x3C85;
        expect({{DIR, 0x30}, {COL, 0}}, V{}, end, polls);
        expect_step(0x30);
    }
    // The flash: colour 0Fh on even frames only.
    for (uint16_t frame : {2, 3}) {
        fresh();
        put({{FRAME, frame}, {COL, 5}});
        V polls = call_polled(enemy4_3c7a);
        expect({{COL, frame == 2 ? 0x0F : 5}}, V{}, 0x3C85, polls);
    }
    // The faller with gravity: fall speed +21 grows, the displacement holds it.
    fresh();
    put({{GRAV, 1}, {DIR, 0x40}});
    call_polled(enemy4_36ae);
    EXPECT_EQ(f8(ENEMY_OBJ_FALL_SPEED), 1);
    EXPECT_EQ(moved_x(), sx(0x40));
    EXPECT_EQ(moved_y(), sy(0x40) + 0x10000);
}

TEST_F(KtEnemy4Movers, RandomPatternOnTheFirstFrameOnly) {
    for (uint16_t frame : {1, 2, 0, 0x0101}) {
        SCOPED_TRACE(frame);
        fresh();
        host.enemy[23] = kt_host_answer_dl(3);
        put({{FRAME, frame}, {STEP, 9}, {DIR, 0x11}});
        V polls = call_polled(enemy4_37d5);
        bool draws = frame == 1;
        expect({{STEP, draws ? 3 : 9}}, draws ? V{23} : V{}, 0x37F2, polls);
        if (draws) {
            EXPECT_EQ(kt_host_calls_of(23)[0].regs.w[3] >> 8, 4);  // DH
        }
        expect_step(0x11);
    }
}

TEST_F(KtEnemy4Movers, WalkerBecomesType17WhenBlockedAndStepsOn) {
    fresh();
    put({{TYPE, 5}, {DIR, 64}});
    V polls = call_polled(enemy4_382a);
    expect({{TYPE, 5}}, V{}, 0x3839, polls);
    EXPECT_EQ(moved_x(), step_x(8, 64));
    // Blocked: the record is rebuilt as type 17 (direction 0, so its step in
    // the same frame moves nothing), the carried kind FFh.
    fresh();
    put({{TYPE, 5}, {DIR, 64}, {BLK, 1}, {ENEMY_OBJ_CARRIED, 7}});
    polls = call_polled(enemy4_382a);
    expect({{TYPE, 17}, {ENEMY_OBJ_CLASS, 17}, {DIR, 0}, {ENEMY_OBJ_CARRIED, 0xFF}, {BLK, 0}}, V{}, 0x3839, polls);
    EXPECT_EQ(f16(ENEMY_OBJ_DX), 0);
}

// Frames as the main program runs them (the counter raised first): the
// first frame of each mode places and aims, frame 20 switches.
TEST_F(KtEnemy4Movers, RandomAimPlacesOnFrameOneAndSwitchesAt20) {
    fresh(OX, OY);
    camera(1000, 40);
    host.enemy[23] = kt_host_answer_dl(79);
    host.enemy[28] = kt_host_answer_dl(0xA3);
    put({{MODE, 5}, {DIR, 9}});
    std::vector<int> switched, drawn;
    for (int i = 1; i <= 45; i++) {
        size_t before = kt_host_calls_of(23).size();
        uint16_t seen = (uint16_t)(f16(ENEMY_OBJ_FRAME) + 1);
        kt_host_object_routine(cpu, SLOT, enemy4_383c);
        if (kt_host_calls_of(23).size() != before) drawn.push_back(i);
        if (f8(MODE) != 5) {
            switched.push_back(seen);
            EXPECT_EQ(f8(FLG), 1);
            EXPECT_EQ(f8(CON), 1);
            EXPECT_EQ(f8(SET), 1);
            set8(MODE, 5);
            set8(FLG, 0);
            set8(CON, 0);
        }
    }
    EXPECT_EQ(switched, (std::vector<int>{20, 20}));
    // The new mode counts from 1: frames 1, 21 and 41 of the run.
    EXPECT_EQ(drawn, (std::vector<int>{1, 21, 41}));
    EXPECT_EQ(kt_host_calls_of(28).size(), 3u);
    EXPECT_EQ(kt_host_calls_of(28)[0].regs.w[2], 1079);  // CX: the new x
    EXPECT_EQ(f16(ENEMY_OBJ_X), 1079);
    EXPECT_EQ(f8(DIR), 0xA3);
}

TEST_F(KtEnemy4Movers, HomingChasesEveryEighthFrame) {
    struct Case {
        uint16_t frame;
        uint8_t aim, dir, after;
        bool chases;
    } cases[] = {
        {8, 0x50, 64, 70, true},   {16, 0x30, 64, 58, true}, {0, 0xC1, 0x40, 0x3A, true},
        {1, 0x50, 64, 64, false},  {7, 0x50, 64, 64, false}, {0x00F9, 0x50, 64, 64, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame);
        fresh();
        host.enemy[28] = kt_host_answer_dl(k.aim);
        put({{FRAME, k.frame}, {DIR, k.dir}});
        V polls = call_polled(enemy4_385d);
        expect({{DIR, k.after}, {FRAME, k.frame}}, k.chases ? V{28} : V{}, 0x3872, polls);
        expect_step(k.after);
    }
}

TEST_F(KtEnemy4Movers, HitboxFromTheStageTable) {
    const uint16_t rows[][4] = {{0x0102, 0x0304, 0xAA05, 0xBB06}, {0xFFF0, 0x0010, 0x7F80, 0x1281}};
    const int patterns[] = {0, 3};
    for (int r = 0; r < 2; r++)
        for (int w = 0; w < 4; w++)
            kt_enemy_word(im, (uint16_t)(ENEMY4_HITBOX_TABLE + 8 * patterns[r] + 2 * w), rows[r][w]);
    // Decoys around the rows.
    kt_enemy_word(im, (uint16_t)(ENEMY4_HITBOX_TABLE + 8), 0x5A5A);
    kt_enemy_word(im, (uint16_t)(ENEMY4_HITBOX_TABLE + 8 * 4), 0x6B6B);
    place();
    for (int r = 0; r < 2; r++) {
        SCOPED_TRACE(patterns[r]);
        fresh();
        put({{STEP, patterns[r]}, {COL, 0x77}, {ENEMY_OBJ_BEHAVIOUR_30, 0x66}});
        V polls = call_polled(enemy4_3875);
        expect({{HW, rows[r][0]}, {HH, rows[r][1]}, {BOXX, rows[r][2] & 0xFF}, {BOXY, rows[r][3] & 0xFF}, {COL, 0x77},
                {ENEMY_OBJ_BEHAVIOUR_30, 0x66}},
               V{}, 0x38A1, polls);
        expect_still();
    }
}

// 64 frames from a fresh counter, twice: y by +3 on counter values 0-15 and
// -1 on 16-63, the counter masked by the routine itself.
TEST_F(KtEnemy4Movers, BobCycleOver64Frames) {
    fresh();
    put({{FRAME, 0x0135}});
    unsigned counter = 0x0135;
    int y = OY;
    for (int i = 0; i < 128; i++) {
        kt_host_object_routine(cpu, SLOT, enemy4_39d4);
        counter = (counter + 1) & 63;
        y += counter < 16 ? 3 : -1;
        ASSERT_EQ(f16(ENEMY_OBJ_FRAME), counter) << i;
        ASSERT_EQ(f16(ENEMY_OBJ_Y), (uint16_t)y) << i;
        ASSERT_EQ(f8(BOXY), 4);
    }
    EXPECT_EQ(y, OY);
    // One frame: the position itself, not the displacement.
    fresh();
    put({{FRAME, 15}});
    V polls = call_polled(enemy4_39d4);
    expect({{Y, OY + 3}, {FRAME, 15}, {W(ENEMY_OBJ_DY), 0}}, V{}, 0x39EE, polls);
    fresh();
    put({{FRAME, 16}, {Y, 0}});
    polls = call_polled(enemy4_39d4);
    expect({{Y, 0xFFFF}, {FRAME, 16}}, V{}, 0x39EE, polls);
}

TEST_F(KtEnemy4Movers, BlinkersSwitchOnTheirFrames) {
    for (int t = 0; t < 8; t++) kt_enemy_word(im, (uint16_t)(ENEMY4_WOBBLE_TABLE + 2 * t), (uint16_t)(0x10 * t - 0x30));
    place();
    struct Case {
        TranslatedFn fn;
        uint16_t end, frame;
        bool switches;
        uint8_t mode;
        int dy;  // y moved
    } cases[] = {
        {enemy4_3aa0, 0x3ABB, 5, false, 0, 0},  {enemy4_3aa0, 0x3ABB, 6, true, 3, 0},
        {enemy4_3aa0, 0x3ABB, 7, true, 3, 0},   {enemy4_3b01, 0x3B2F, 39, false, 0, 0x40},
        {enemy4_3b01, 0x3B2F, 40, true, 1, -0x30}, {enemy4_3b01, 0x3B2F, 41, true, 1, -0x30},
        {enemy4_3b01, 0x3B2F, 10, false, 0, -0x10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.end) + " frame " + std::to_string(k.frame));
        fresh();
        uint8_t flags = k.fn == enemy4_3aa0 ? 0 : 1;
        put({{FRAME, k.frame}, {MODE, 7}, {SET, 6}, {STR, 3}, {COL, 9}, {FLG, flags}, {CON, flags}});
        V polls = call_polled(k.fn);
        uint8_t set_flags = k.fn == enemy4_3aa0 ? 1 : 0;
        // Strength 3: colour 1 on even frames (the counter of the blink is
        // the one the routine found).
        expect({{FRAME, k.switches ? 0 : k.frame}, {MODE, k.switches ? k.mode : 7}, {SET, k.switches ? k.mode : 6},
                {FLG, k.switches ? set_flags : flags}, {CON, k.switches ? set_flags : flags},
                {COL, k.frame % 2 == 0 ? 1 : 9}, {Y, (uint16_t)(OY + k.dy)}},
               V{}, k.end, polls);
    }
}

TEST_F(KtEnemy4Movers, FallUntilLanded) {
    fresh();
    put({{DIR, 0x22}, {HW, 7}, {HH, 9}, {MODE, 4}});
    V polls = call_polled(enemy4_3cf0);
    expect({{HW, 7}, {HH, 9}, {MODE, 4}}, V{}, 0x3D15, polls);
    expect_step(0x22);
    fresh();
    put({{DIR, 0x22}, {HW, 7}, {HH, 9}, {MODE, 4}, {GND, 1}, {FRAME, 12}});
    polls = call_polled(enemy4_3cf0);
    expect({{HW, 1}, {HH, 16}, {MODE, 1}, {SET, 1}, {FRAME, 0}}, V{}, 0x3D15, polls);
    expect_still();
}

// The translations against the listing (the routines the ninth stage's
// overlay carries again run over the shared inputs, enemy4_diff_test.cpp).
using KtEnemy4MoversDiff = KtEnemy4Diff;

TEST_F(KtEnemy4MoversDiff, AgainstTheListing) {
    auto cases = [this](std::initializer_list<uint16_t> frames, std::initializer_list<uint8_t> dirs,
                        std::function<void(CpuState*)> more = nullptr) {
        std::vector<KtDiffCase> out;
        for (uint16_t f : frames)
            for (uint8_t d : dirs)
                out.push_back({"frame " + std::to_string(f) + " dir " + std::to_string(d), regs(enemy4_at(f, d, more))});
        return out;
    };
    // The watchers with the player (250, 140) 50 from the object's x: moved
    // nearer and out of the band.
    for (uint16_t px : {280, 279, 275, 274, 250}) {
        auto player = [px](CpuState* c) { kt_host_set_player(c, px, 140); };
        stage(0x35C7, enemy4_35c7, cases({3}, {0x40, 0xFE}, player));
        stage(0x3631, enemy4_3631, cases({3}, {0x40}, player));
    }
    stage(0x35C7, enemy4_35c7, cases({3}, {0x40}, [](CpuState* c) { kt_host_set_player(c, 300, 251); }));
    stage(0x3631, enemy4_3631, cases({3}, {0x40}, [](CpuState* c) { kt_host_set_player(c, 300, 343); }));
    stage(0x3628, enemy4_3628, cases({1}, {0x10, 0xF0}));
    stage(0x36AE, enemy4_36ae, cases({1}, {0x10, 0xF0}));
    stage(0x3875, enemy4_3875, cases({1}, {0x40}));
    stage(0x3875, enemy4_3875, cases({1}, {0x40}, [](CpuState* c) { obj8(c, ENEMY_OBJ_ANIM_STEP, 7); }));
    stage(0x39D4, enemy4_39d4, cases({0, 15, 16, 63, 64, 0xFFFF}, {0x40}));
}

}  // namespace

}  // namespace enemy4_movers_test
