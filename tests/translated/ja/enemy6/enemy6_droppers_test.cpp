// The dropper and the jumper against their description on the fake main
// program (record fields, the map code asked, the shots, the mode changes,
// the polling point of each end), their lives frame by frame through the
// main program's step of a record, and the five against their listing in
// the differential runner.
#include "tests/translated/ja/enemy6/enemy6_rig.h"

namespace enemy6_droppers_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    MODE = ENEMY_OBJ_MODE,
    IMAGE = ENEMY_OBJ_ANIM_SET,
    STEP = ENEMY_OBJ_ANIM_STEP,
    FALL = ENEMY_OBJ_FALL_SPEED,
    GRAV = ENEMY_OBJ_GRAVITY,
    MAP = ENEMY_OBJ_MAP_COLLISION,
    GROUND = ENEMY_OBJ_ON_GROUND,
};
const int Y = W(ENEMY_OBJ_Y), DY = W(ENEMY_OBJ_DY), FRAME = W(ENEMY_OBJ_FRAME), HOME = W(ENEMY6_OBJ_HOME_Y);

class KtEnemy6Droppers : public KtEnemy6Stage {
  protected:
    // Service 45: code 5 (marked) for points at y >= floor, else 4.
    void floor_at(uint16_t floor) {
        clear_cells();
        cell(5);
        host.enemy[45] = [floor](CpuState* c) { rt_set_lo(&c->dx, c->dx >= floor ? 5 : 4); };
    }
    // The routine of the dropper's or the jumper's mode.
    TranslatedFn dropper() {
        uint8_t m = f8(MODE);
        return m == 0 ? enemy6_345f : m == 1 ? enemy6_348e : enemy6_34df;
    }
};

TEST_F(KtEnemy6Droppers, HangingTakesTheHomeAndLetsGoAtStep7) {
    struct Case {
        uint16_t frame;
        uint8_t step;
        KtFields after;
    } cases[] = {
        {1, 7, {{HOME, 100}, {Y, 94}, {FALL, 4}, {GRAV, 1}, {MODE, 1}, {IMAGE, 1}, {FRAME, 0}, {MAP, 0}}},
        {1, 200, {{HOME, 100}, {Y, 94}, {FALL, 4}, {GRAV, 1}, {MODE, 1}, {IMAGE, 1}, {FRAME, 0}}},
        {1, 6, {{HOME, 100}, {Y, 100}, {FALL, 0}, {GRAV, 0}, {MODE, 9}, {FRAME, 1}, {MAP, 0}}},
        {2, 6, {{HOME, 0x5555}, {Y, 100}, {MODE, 9}, {FRAME, 2}, {MAP, 0}}},
        {2, 7, {{HOME, 0x5555}, {Y, 94}, {MODE, 1}, {FALL, 4}}},
        {0x0101, 0, {{HOME, 0x5555}, {Y, 100}, {MODE, 9}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.frame) + " step " + std::to_string(k.step));
        fresh();
        put({{FRAME, k.frame}, {STEP, k.step}, {HOME, 0x5555}, {MAP, 1}, {MODE, 9}, {IMAGE, 9}});
        V polls = call_polled(enemy6_345f);
        expect(k.after, V{}, 0x348B, polls);
    }
}

TEST_F(KtEnemy6Droppers, FallingSettlesOnAMarkedCodeOrTheGround) {
    struct Case {
        const char* name;
        uint16_t y, frame;
        uint8_t ground;
        bool marked;
        KtFields after;
    } cases[] = {
        {"marked at 100", 100, 2, 0, true, {{Y, 112}, {DY, 0}, {MODE, 2}, {IMAGE, 2}, {FRAME, 0}, {MAP, 0}}},
        {"marked at 112", 112, 2, 0, true, {{Y, 112}, {DY, 0}, {MODE, 2}, {IMAGE, 2}}},
        {"marked at 97", 97, 2, 0, true, {{Y, 112}, {MODE, 2}}},
        {"marked in frame 4", 100, 4, 0, true, {{Y, 112}, {MAP, 0}, {MODE, 2}}},
        {"frame 4 falling", 100, 4, 0, false, {{Y, 100}, {MAP, 1}, {MODE, 1}, {FRAME, 4}}},
        {"frame 3 falling", 100, 3, 0, false, {{Y, 100}, {MAP, 0}, {MODE, 1}, {FRAME, 3}}},
        {"standing", 100, 5, 1, false, {{Y, 112}, {DY, 0}, {MODE, 2}, {IMAGE, 2}}},
        {"ground byte 2", 100, 5, 2, false, {{Y, 100}, {MODE, 1}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fresh();
        clear_cells();
        cell(5);
        bool marked = k.marked;
        host.enemy[45] = [marked](CpuState* c) { rt_set_lo(&c->dx, marked ? 5 : 0x77); };
        // Gravity off: the fall steps leave +21 and +36 to the test.
        put({{Y, k.y}, {FRAME, k.frame}, {GROUND, k.ground}, {DY, 3}, {MODE, 1}, {IMAGE, 1}, {GRAV, 0}});
        V polls = call_polled(enemy6_348e);
        expect(k.after, V{45}, 0x34DC, polls);
        KtHostCall c = kt_host_calls_of(45)[0];
        EXPECT_EQ(c.regs.w[KT_CX], OX);
        EXPECT_EQ(c.regs.w[KT_DX], (uint16_t)(k.y + 3));  // where the object will be
        bool settled = f8(MODE) == 2;
        if (!settled) {
            EXPECT_EQ(f16(ENEMY_OBJ_DY), 3);
        }
    }
}

TEST_F(KtEnemy6Droppers, RestingGoesHomeAtFrame50) {
    for (uint16_t frame : {49, 50, 51}) {
        SCOPED_TRACE(frame);
        fresh();
        put({{FRAME, frame}, {HOME, 60}, {Y, 112}, {MODE, 2}, {IMAGE, 2}});
        V polls = call_polled(enemy6_34df);
        if (frame == 50)
            expect({{MODE, 0}, {IMAGE, 0}, {FRAME, 0}, {Y, 60}}, V{}, 0x34F5, polls);
        else
            expect({{MODE, 2}, {FRAME, frame}, {Y, 112}}, V{}, 0x34F5, polls);
    }
}

// A whole life: hanging at 100 with the animation at step 7 from the start,
// the drop (6 up, then 5, 6, 7 ... down), the settling on the floor row at
// 144, 50 frames of rest and home again in mode 0.
TEST_F(KtEnemy6Droppers, DropperLife) {
    fresh();
    floor_at(144);
    set8(STEP, 7);
    set16(ENEMY_OBJ_FRAME, 0);
    kt_host_object_routine(cpu, SLOT, dropper());
    EXPECT_EQ(f16(HOME & 0xFF), 100);
    EXPECT_EQ(f16(ENEMY_OBJ_Y), 94);
    EXPECT_EQ(f8(MODE), 1);
    // The fall: the speed raised before it moves; the map test from frame 4.
    std::vector<uint16_t> ys;
    int frames = 0;
    while (f8(MODE) == 1 && frames < 40) {
        kt_host_object_routine(cpu, SLOT, dropper());
        ys.push_back(f16(ENEMY_OBJ_Y));
        frames++;
        if (frames == 3) {
            EXPECT_EQ(f8(MAP), 0);
        }
        if (frames == 4 && f8(MODE) == 1) {
            EXPECT_EQ(f8(MAP), 1);
        }
    }
    ASSERT_GE(ys.size(), 2u);
    EXPECT_EQ(ys[0], 99);   // 5 down
    EXPECT_EQ(ys[1], 105);  // 6 more
    // Settled on the first row at or above the floor code, on a multiple of 16.
    EXPECT_EQ(f8(MODE), 2);
    EXPECT_EQ(f16(ENEMY_OBJ_Y) % 16, 0);
    uint16_t rest_y = f16(ENEMY_OBJ_Y);
    EXPECT_GE(rest_y, 128);
    for (int i = 1; i < 50; i++) {
        kt_host_object_routine(cpu, SLOT, dropper());
        ASSERT_EQ(f8(MODE), 2) << i;
    }
    kt_host_object_routine(cpu, SLOT, dropper());
    EXPECT_EQ(f8(MODE), 0);
    set8(STEP, 0);
    kt_host_object_routine(cpu, SLOT, dropper());
    EXPECT_EQ(f16(ENEMY_OBJ_Y), 100);
    EXPECT_EQ(f8(MAP), 0);
}

TEST_F(KtEnemy6Droppers, JumperWaitsMaskedAndTakesOff) {
    struct Case {
        uint16_t frame;
        bool takes_off;
        uint16_t after;
    } cases[] = {{64, true, 0}, {0, true, 0}, {128, true, 0}, {63, false, 63}, {70, false, 6}, {1, false, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame);
        fresh();
        put({{FRAME, k.frame}, {HOME, 7}, {MODE, 9}, {IMAGE, 9}});
        V polls = call_polled(enemy6_3754);
        if (k.takes_off)
            expect({{HOME, 100}, {Y, 99}, {FALL, 0xF9}, {GRAV, 1}, {MODE, 1}, {IMAGE, 1}, {FRAME, 0}}, V{}, 0x3775, polls);
        else
            expect({{HOME, 7}, {Y, 100}, {FALL, 0}, {GRAV, 0}, {MODE, 9}, {FRAME, k.after}}, V{}, 0x3775, polls);
    }
}

TEST_F(KtEnemy6Droppers, JumperShotsAndLanding) {
    struct Case {
        const char* name;
        uint16_t y, frame;
        int free_from;
        bool lands;
        std::vector<uint8_t> shots;  // directions of the shots made
    } cases[] = {
        {"frame 10 aloft", 90, 10, 5, false, {64, 192}},
        {"frame 10, one free record", 90, 10, 40, false, {64}},
        {"frame 10, none free", 90, 10, 99, false, {}},
        {"frame 9", 90, 9, 5, false, {}},
        {"frame 10 landing", 100, 10, 5, true, {}},
        {"below home", 104, 3, 5, true, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fresh();
        // free_from: 5 = every other record free, 40 = eight free among the
        // first 24 (the reserve takes the eighth: one shot), 99 = none.
        if (k.free_from != 5) use_slots(0, 63);
        if (k.free_from == 40) use_slots(10, 17, 0);
        put({{Y, k.y}, {FRAME, k.frame}, {HOME, 100}, {GRAV, 0}, {FALL, 0xFC}, {DY, 0xFFFD}, {MODE, 1}, {IMAGE, 1}});
        V polls = call_polled(enemy6_3778);
        std::vector<KtStageRecord> made;
        for (int s = 0; s < 64; s++)
            if (s != SLOT && kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE) == 68) made.push_back(kt_stage_record(cpu, s));
        ASSERT_EQ(made.size(), k.shots.size());
        for (size_t i = 0; i < made.size(); i++) {
            EXPECT_EQ(made[i].x, OX);
            EXPECT_EQ(made[i].y, k.y - 8);
            EXPECT_EQ(made[i].direction, k.shots[i]);
            EXPECT_EQ(made[i].carried, 0xFF);
        }
        if (k.lands)
            expect({{GRAV, 0}, {Y, 100}, {DY, 0}, {FALL, 0}, {MODE, 0}, {IMAGE, 0}, {FRAME, 0}}, V{}, 0x37C2, polls);
        else
            expect({{Y, k.y}, {DY, 0xFFFD}, {MODE, 1}, {FRAME, k.frame}}, V{}, 0x37C2, polls);
    }
}

// A jump from y 100: 63 frames of waiting, the take-off, 6 up on the first
// airborne frame, the shots at its tenth frame, the landing at 100.
TEST_F(KtEnemy6Droppers, JumperLife) {
    fresh();
    auto jumper = [this]() { return f8(MODE) == 0 ? enemy6_3754 : enemy6_3778; };
    for (int i = 1; i < 64; i++) {
        kt_host_object_routine(cpu, SLOT, jumper());
        ASSERT_EQ(f8(MODE), 0) << i;
    }
    kt_host_object_routine(cpu, SLOT, jumper());
    ASSERT_EQ(f8(MODE), 1);
    EXPECT_EQ(f16(ENEMY_OBJ_Y), 99);
    kt_host_object_routine(cpu, SLOT, jumper());
    EXPECT_EQ(f16(ENEMY_OBJ_Y), 93);
    int frames = 1, shots_at = 0;
    while (f8(MODE) == 1 && frames < 40) {
        kt_host_object_routine(cpu, SLOT, jumper());
        frames++;
        int n = 0;
        for (int s = 0; s < 64; s++) n += kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE) == 68;
        if (n && !shots_at) shots_at = frames;
    }
    EXPECT_EQ(shots_at, 10);
    EXPECT_EQ(f8(MODE), 0);
    EXPECT_EQ(f16(ENEMY_OBJ_Y), 100);
}

using KtEnemy6DroppersDiff = KtEnemy6Diff;

std::function<void(CpuState*)> drop(KtEnemy6Diff* d, uint16_t y, uint16_t frame, uint8_t step, uint8_t ground,
                                    uint8_t code, uint16_t home) {
    return d->regs(moving(0x40, [=](CpuState* c) {
        obj16(c, ENEMY_OBJ_Y, y);
        obj16(c, ENEMY_OBJ_FRAME, frame);
        obj8(c, ENEMY_OBJ_ANIM_STEP, step);
        obj8(c, ENEMY_OBJ_ON_GROUND, ground);
        obj8(c, ENEMY_OBJ_GRAVITY, 1);
        obj8(c, ENEMY_OBJ_FALL_SPEED, 3);
        obj16(c, ENEMY6_OBJ_HOME_Y, home);
        for (int k = 0; k < 256; k++) map_code(c, (uint8_t)k, code);
        for (int s = 8; s < 14; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
    }));
}

TEST_F(KtEnemy6DroppersDiff, AgainstTheListing) {
    std::vector<KtDiffCase> cases;
    struct D {
        uint16_t y, frame;
        uint8_t step, ground, code;
        uint16_t home;
    } ds[] = {{100, 1, 7, 0, 5, 100}, {112, 4, 3, 0, 4, 90},  {97, 10, 9, 1, 3, 150}, {150, 50, 0, 0, 9, 150},
              {90, 64, 7, 0, 0, 100}, {40, 10, 2, 0, 5, 100}, {0xFFF8, 70, 6, 0, 4, 0}};
    for (const D& x : ds)
        cases.push_back({"y " + std::to_string(x.y) + " frame " + std::to_string(x.frame),
                         drop(this, x.y, x.frame, x.step, x.ground, x.code, x.home)});
    stage(0x345F, enemy6_345f, cases);
    stage(0x348E, enemy6_348e, cases);
    stage(0x34DF, enemy6_34df, cases);
    stage(0x3754, enemy6_3754, cases);
    stage(0x3778, enemy6_3778, cases);
}

}  // namespace

}  // namespace enemy6_droppers_test
