// The shooters, aimers and the player follower against their descriptions
// on the fake main program (record fields, the services asked with their
// registers, the shots' records, the polling points), the burst shooter's
// and the circler's cycles frame by frame, and every routine against its
// listing in the differential runner.
#include "tests/translated/ja/enemy5/enemy5_rig.h"

namespace enemy5_aimers_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    VIEW = ENEMY_OBJ_IN_VIEW, DIR = ENEMY_OBJ_DIRECTION, STEP = ENEMY_OBJ_ANIM_STEP, MODE = ENEMY_OBJ_MODE,
    SET = ENEMY_OBJ_ANIM_SET, TURN = ENEMY_OBJ_SCRATCH,
};
const int FRAME = W(ENEMY_OBJ_FRAME), X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y);
const uint16_t X0 = KtEnemyStage::OX, Y0 = KtEnemyStage::OY;

class KtEnemy5Aimers : public KtEnemy5Stage {
  protected:
    // Service 28 (the direction to the player) answers DL = aim.
    void aim(uint8_t to) {
        host.enemy[28] = [to](CpuState* c) { rt_set_lo(&c->dx, to); };
    }
    std::vector<KtStageRecord> shots() {
        std::vector<KtStageRecord> out;
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            if (s != SLOT && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE)) out.push_back(kt_stage_record(cpu, s));
        return out;
    }
    // The effect requests: BX of each service 12, with DH 0 checked.
    std::vector<uint16_t> effects() {
        std::vector<uint16_t> out;
        for (const KtHostCall& c : kt_host_calls_of(12)) {
            EXPECT_EQ(c.regs.w[3] >> 8, 0);
            out.push_back(c.regs.w[1]);
        }
        return out;
    }
};

TEST_F(KtEnemy5Aimers, ShooterFiresOnEveryFrameOfPatternTwo) {
    struct C {
        const char* what;
        uint8_t pattern, view;
        int used_to;  // slots 0..used_to in use
        std::vector<KtStageRecord> shots;
        V effects;
    } cs[] = {
        {"pattern 1", 1, 1, -1, {}, V{}},
        {"pattern 2, in view", 2, 1, -1, {{8, 0x55, 0xFF, X0, Y0 - 9, 0x30, 0xFF}}, V{0x19}},
        {"pattern 2, out of view", 2, 0, -1, {{8, 0x55, 0xFF, X0, Y0 - 9, 0x30, 0xFF}}, V{}},
        {"pattern 2, view 2", 2, 2, -1, {{8, 0x55, 0xFF, X0, Y0 - 9, 0x30, 0xFF}}, V{}},
        // No record (seven free): the effect all the same.
        {"pattern 2, full", 2, 1, 16, {}, V{0x19}},
    };
    for (const C& c : cs) {
        SCOPED_TRACE(c.what);
        fresh(0, 0);
        if (c.used_to >= 0) use_slots(0, c.used_to);
        put({{STEP, c.pattern}, {VIEW, c.view}, {DIR, 0x30}, {FRAME, 3}});
        EXPECT_EQ(call_polled(enemy5_394b), V{0x397D});
        std::vector<KtStageRecord> got;
        for (const KtStageRecord& r : shots())
            if (r.slot > c.used_to) got.push_back(r);
        EXPECT_EQ(got, c.shots);
        EXPECT_EQ(effects(), c.effects);
    }
    // Every frame of the pattern: three calls, three shots.
    fresh(0, 0);
    put({{STEP, 2}, {VIEW, 1}});
    for (int i = 0; i < 3; i++) kt_host_object_routine(cpu, SLOT, enemy5_394b);
    EXPECT_EQ(shots().size(), 3u);
    EXPECT_EQ(effects(), (V{0x19, 0x19, 0x19}));
}

// The burst shooter over its 55-frame cycle as the main program runs it:
// shots on 42, 45, 48, 51 and 54, 2 ahead and 6 above, an effect after
// each in view; the counter restarts at 55 and the next call sees 1.
TEST_F(KtEnemy5Aimers, BurstShooterCycle) {
    struct D {
        uint8_t dir;
        uint16_t x;
    } ds[] = {{64, X0 + 2}, {192, X0 - 2}, {128, X0}};
    for (const D& d : ds) {
        SCOPED_TRACE(d.dir);
        fresh(0, 0);
        put({{DIR, d.dir}, {VIEW, 1}});
        std::vector<int> fired;
        std::vector<uint16_t> seen;
        size_t n = 0;
        for (int i = 1; i <= 57; i++) {
            kt_host_object_routine(cpu, SLOT, enemy5_3992);
            seen.push_back(f16(ENEMY_OBJ_FRAME));
            std::vector<KtStageRecord> s = shots();
            if (s.size() > n) {
                fired.push_back(i);
                EXPECT_EQ(s.back().type, 0x57);
                EXPECT_EQ(s.back().x, d.x);
                EXPECT_EQ(s.back().y, Y0 - 6);
                EXPECT_EQ(s.back().direction, d.dir);
                n = s.size();
            }
        }
        EXPECT_EQ(fired, (std::vector<int>{42, 45, 48, 51, 54}));
        EXPECT_EQ(effects(), (V{0x15, 0x15, 0x15, 0x15, 0x15}));
        EXPECT_EQ(seen[54], 0);  // frame 55 cleared the counter
        EXPECT_EQ(seen[55], 1);
    }
    // Out of view, or no record: no effect.
    fresh(0, 0);
    put({{FRAME, 42}, {VIEW, 0}});
    call_polled(enemy5_3992);
    EXPECT_EQ(shots().size(), 1u);
    EXPECT_EQ(effects(), V{});
    fresh(0, 0);
    use_slots(0, 16);
    put({{FRAME, 45}, {VIEW, 1}});
    EXPECT_EQ(call_polled(enemy5_3992), V{0x39E7});
    EXPECT_EQ(kt_host_numbers(), V{});
}

TEST_F(KtEnemy5Aimers, WatcherAimsWhenThePlayerComesNear) {
    struct C {
        const char* what;
        uint16_t px, py;
        KtFields after;
        V services;
    } cs[] = {
        // At 40: mode 2/2 and aimed, then faced (the aim replaced).
        {"40 right", X0 + 40, Y0, {{MODE, 2}, {SET, 2}, {FRAME, 0}, {DIR, 64}}, V{0, 28, 0}},
        {"40 left", X0 - 40, Y0 + 150, {{MODE, 2}, {DIR, 192}}, V{0, 28, 0}},
        // Level with the object: the aim stays.
        {"level", X0, Y0 - 20, {{MODE, 2}, {DIR, 0x33}}, V{0, 28, 0}},
        {"41 right", X0 + 41, Y0, {{MODE, 5}, {FRAME, 9}, {DIR, 64}}, V{0, 0}},
        // Outside the band (FFFFh): never.
        {"out of the band", X0, Y0 + 151, {{MODE, 5}, {FRAME, 9}, {DIR, 7}}, V{0, 0}},
    };
    for (const C& c : cs) {
        SCOPED_TRACE(c.what);
        fresh(c.px, c.py);
        aim(0x33);
        put({{MODE, 5}, {FRAME, 9}, {DIR, 7}});
        EXPECT_EQ(call_polled(enemy5_39ea), V{0x3A0A});
        expect(c.after, c.services, 0x3A0A, {0x3A0A});
    }
}

TEST_F(KtEnemy5Aimers, CirclerTurnsThenAims) {
    struct C {
        const char* what;
        KtFields before;
        uint8_t to;
        KtFields after;
        V services;
        bool stepped;
    } cs[] = {
        // Frame 1 picks the turn: +8 above 128, -8 for 128 and below.
        {"frame 1, 129", {{FRAME, 1}, {DIR, 129}}, 0, {{TURN, 8}, {DIR, 137}}, V{}, true},
        {"frame 1, 128", {{FRAME, 1}, {DIR, 128}}, 0, {{TURN, 0xF8}, {DIR, 120}}, V{}, true},
        {"frame 1, 5", {{FRAME, 1}, {DIR, 5}}, 0, {{TURN, 0xF8}, {DIR, 0xFD}}, V{}, true},
        {"frame 2 keeps the turn", {{FRAME, 2}, {DIR, 5}, {TURN, 8}}, 0, {{TURN, 8}, {DIR, 13}}, V{}, true},
        // From frame 60: the aim kept with bit 7 shared on pattern 1 (mode
        // 2/2, no turn, no step).
        {"60, shared, pattern 1", {{FRAME, 60}, {DIR, 0x10}, {TURN, 8}, {STEP, 1}}, 0x20,
         {{MODE, 2}, {SET, 2}, {FRAME, 0}, {DIR, 0x20}}, V{28}, false},
        {"61, shared high", {{FRAME, 61}, {DIR, 0x90}, {TURN, 8}, {STEP, 1}}, 0xFF, {{MODE, 2}, {DIR, 0xFF}}, V{28},
         false},
        // Otherwise undone: the old direction, turned and stepped.
        {"60, shared, pattern 2", {{FRAME, 60}, {DIR, 0x10}, {TURN, 8}, {STEP, 2}}, 0x20,
         {{MODE, 5}, {FRAME, 60}, {DIR, 0x18}}, V{28}, true},
        {"60, bit 7 differs", {{FRAME, 60}, {DIR, 0x10}, {TURN, 8}, {STEP, 1}}, 0x80, {{MODE, 5}, {DIR, 0x18}}, V{28},
         true},
        {"59", {{FRAME, 59}, {DIR, 0x10}, {TURN, 8}, {STEP, 1}}, 0x20, {{MODE, 5}, {DIR, 0x18}}, V{}, true},
    };
    for (const C& c : cs) {
        SCOPED_TRACE(c.what);
        fresh(0, 0);
        aim(c.to);
        put({{MODE, 5}});
        put(c.before);
        EXPECT_EQ(call_polled(enemy5_3a0d), V{0x3A5A});
        expect(c.after, c.services, 0x3A5A, {0x3A5A});
        // The step along the new direction adds to the displacement.
        bool moved = f16(ENEMY_OBJ_X_FRACTION) || f16(ENEMY_OBJ_DX) || f16(ENEMY_OBJ_Y_FRACTION) || f16(ENEMY_OBJ_DY);
        if (!c.stepped) {
            EXPECT_FALSE(moved);
        }
    }
    // A full circle in 32 frames.
    fresh(0, 0);
    put({{DIR, 200}});
    std::vector<uint8_t> dirs;
    for (int i = 0; i < 32; i++) {
        kt_host_object_routine(cpu, SLOT, enemy5_3a0d);
        dirs.push_back(f8(DIR));
    }
    EXPECT_EQ(dirs[0], 208);
    EXPECT_EQ(dirs[31], 200);
}

TEST_F(KtEnemy5Aimers, HomingTurnsByAQuarterOfTheDistance) {
    struct C {
        const char* what;
        uint16_t px, py, frame;
        uint8_t pattern;
        uint8_t dir;  // after the turn from 40h towards 50h
        uint8_t mode;
    } cs[] = {
        {"distance 0", X0, Y0, 5, 1, 0x40, 5},
        {"distance 40", X0 + 40, Y0, 5, 1, 0x4A, 5},
        {"distance 1023", X0 + 1023, Y0, 5, 1, 0x3F, 5},
        // Outside the band: FFh, a turn of one away.
        {"outside", X0, Y0 + 151, 5, 1, 0x3F, 5},
        {"outside, frame 30, pattern 2", X0, Y0 + 151, 30, 2, 0x3F, 5},
        {"inside, frame 30", X0 + 40, Y0, 30, 1, 0x4A, 5},
        // The switch: mode 1/1 and the step 40h from AX = 0101h.
        {"outside, frame 30, pattern 1", X0, Y0 + 151, 30, 1, 0x80, 1},
    };
    for (const C& c : cs) {
        SCOPED_TRACE(c.what);
        fresh(c.px, c.py);
        aim(0x50);
        put({{FRAME, c.frame}, {STEP, c.pattern}, {DIR, 0x40}, {MODE, 5}});
        EXPECT_EQ(call_polled(enemy5_3a5d), V{0x3A86});
        EXPECT_EQ(f8(DIR), c.dir);
        EXPECT_EQ(f8(MODE), c.mode);
        EXPECT_EQ(kt_host_numbers(), (V{0, 28}));
    }
}

TEST_F(KtEnemy5Aimers, FollowerSitsBehindThePlayer) {
    struct C {
        uint16_t facing;
        uint8_t state;
        uint16_t x, y;
        uint8_t dir;
    } cs[] = {
        {1, 1, 500 - 2, 300, 64},
        {0xFFFF, 1, 500 + 2, 300, 192},
        {1, 0, 500 - 2, 300 - 12, 64},
        {0xFFFF, 0, 500 + 2, 300 - 12, 192},
    };
    // Every register a service need not keep comes back marked.
    host.mark_unrelied = true;
    for (const C& c : cs) {
        SCOPED_TRACE(c.facing * 10 + c.state);
        fresh(500, 300);
        uint16_t facing = c.facing;
        uint8_t state = c.state;
        host.enemy[36] = [facing](CpuState* r) { r->dx = facing; };
        host.enemy[37] = [state](CpuState* r) { rt_set_lo(&r->dx, state), rt_set_hi(&r->dx, 0x77); };
        put({{DIR, 7}, {W(ENEMY_OBJ_DX), 0}});
        EXPECT_EQ(call_polled(enemy5_3bba), V{0x3BF3});
        EXPECT_EQ(f16(ENEMY_OBJ_X), c.x);
        EXPECT_EQ(f16(ENEMY_OBJ_Y), c.y);
        EXPECT_EQ(f8(DIR), c.dir);
        EXPECT_EQ(f16(ENEMY_OBJ_DX), 0);  // the place itself, not the displacement
        EXPECT_EQ(kt_host_numbers(), (V{0, 37, 36}));
    }
}

using KtEnemy5AimersDiff = KtEnemy5Diff;

std::function<void(CpuState*)> aimer(uint16_t frame, KtFields fields, std::function<void(CpuState*)> more = nullptr) {
    KtFields all = {{VIEW, 1}};
    all.insert(all.end(), fields.begin(), fields.end());
    return kt_enemy5_object(0x10, frame, all, [=](CpuState* c) {
        answer(c, 28, 0x20);
        if (more) more(c);
    });
}

TEST_F(KtEnemy5AimersDiff, AgainstTheListing) {
    // The object at (300, 150) (moving()).
    std::vector<KtDiffCase> pattern;
    for (uint8_t p : {1, 2})
        for (uint8_t v : {0, 1})
            for (int used : {0, 17})
                pattern.push_back({"pattern " + std::to_string(p) + " view " + std::to_string(v) + " used " +
                                       std::to_string(used),
                                   regs(aimer(3, {{STEP, p}, {VIEW, v}}, kt_enemy5_used(used)))});
    stage(0x394B, enemy5_394b, pattern);

    std::vector<KtDiffCase> burst;
    for (uint16_t f : {39, 40, 42, 43, 54, 55, 56})
        for (uint8_t d : {64, 128, 192})
            burst.push_back({"frame " + std::to_string(f) + " dir " + std::to_string(d), regs(aimer(f, {{DIR, d}}))});
    burst.push_back({"frame 42, out of view", regs(aimer(42, {{VIEW, 0}}))});
    burst.push_back({"frame 42, full", regs(aimer(42, {}, kt_enemy5_used(17)))});
    stage(0x3992, enemy5_3992, burst);

    std::vector<KtDiffCase> wait;
    struct P {
        const char* what;
        uint16_t x, y;
    } ps[] = {{"40", 340, 150}, {"41", 341, 150}, {"level", 300, 100}, {"out of band", 300, 301}};
    for (const P& p : ps) wait.push_back({p.what, regs(aimer(9, {}, kt_enemy5_player(p.x, p.y)))});
    stage(0x39EA, enemy5_39ea, wait);

    std::vector<KtDiffCase> circle;
    for (uint16_t f : {1, 2, 59, 60})
        for (uint8_t d : {5, 128, 129})
            for (uint8_t p : {1, 2})
                circle.push_back({"frame " + std::to_string(f) + " dir " + std::to_string(d) + " pattern " +
                                      std::to_string(p),
                                  regs(aimer(f, {{DIR, d}, {STEP, p}, {TURN, 8}}))});
    stage(0x3A0D, enemy5_3a0d, circle);

    std::vector<KtDiffCase> homing;
    struct H {
        const char* what;
        uint16_t x, y, frame;
        uint8_t pattern;
    } hs[] = {{"0", 300, 150, 5, 1},      {"40", 340, 150, 5, 1},       {"1023", 1323, 150, 5, 1},
              {"outside", 300, 301, 5, 1}, {"switch", 300, 301, 30, 1}, {"no switch", 300, 301, 30, 2}};
    for (const H& h : hs) homing.push_back({h.what, regs(aimer(h.frame, {{STEP, h.pattern}}, kt_enemy5_player(h.x, h.y)))});
    stage(0x3A5D, enemy5_3a5d, homing);

    std::vector<KtDiffCase> follow;
    for (uint16_t facing : {1, 0xFFFF})
        for (uint8_t state : {0, 1})
            follow.push_back({"facing " + std::to_string(facing) + " state " + std::to_string(state),
                              regs(aimer(3, {}, [=](CpuState* c) {
                                  kt_host_set_player(c, 500, 300);
                                  kt_host_set_word(c, KtEnemy5Diff::FACING, facing);
                                  answer(c, 37, state);
                              }))});
    stage(0x3BBA, enemy5_3bba, follow);
}

}  // namespace

}  // namespace enemy5_aimers_test
