// The patroller, the contact mover, the crawlers and the pair shooters
// against their descriptions on the fake main program (record fields, the
// services asked and the points they were asked about, the movement, the
// shots' records, the polling points), and every routine and inner entry
// against its listing in the differential runner.
#include "tests/translated/ja/enemy5/enemy5_rig.h"

namespace enemy5_crawlers_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    STR = ENEMY_OBJ_STRENGTH, BLK = ENEMY_OBJ_BLOCKED, GND = ENEMY_OBJ_ON_GROUND, DIR = ENEMY_OBJ_DIRECTION,
    MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, TYPE = ENEMY_OBJ_TYPE, PARENT = ENEMY_OBJ_PARENT,
};
const int FRAME = W(ENEMY_OBJ_FRAME), DX_ = W(ENEMY_OBJ_DX), DY_ = W(ENEMY_OBJ_DY), HW = W(ENEMY_OBJ_HALF_WIDTH),
          HH = W(ENEMY_OBJ_HALF_HEIGHT);

// One step along 64 and along 192 in the rig's table at speed 8.
const int32_t SR = 0x1000, SL = -0x2000;

struct Case {
    const char* what;
    TranslatedFn fn;
    uint16_t end_jump;
    KtFields before;
    uint8_t answer;  // service 6's AL, service 18's DL
    KtFields after;
    V services;
    int32_t moved;
};

class KtEnemy5Crawlers : public KtEnemy5Stage {
  protected:
    struct Point {
        uint16_t service, x, y;
    };
    std::vector<Point> asked;
    void script(uint8_t answer) {
        asked.clear();
        host.enemy[6] = [this, answer](CpuState* c) {
            asked.push_back({6, c->cx, c->dx});
            rt_set_lo(&c->ax, answer);
        };
        host.enemy[18] = [this, answer](CpuState* c) {
            asked.push_back({18, c->cx, c->dx});
            rt_set_lo(&c->dx, answer);
        };
    }
    void run(const Case* cases, size_t n) {
        for (size_t i = 0; i < n; i++) {
            const Case& k = cases[i];
            SCOPED_TRACE(k.what);
            fresh(0, 0);
            script(k.answer);
            run_case(k.before, k.fn, k.after, k.services, k.end_jump);
            EXPECT_EQ(moved_x(), k.moved);
        }
    }
};

TEST_F(KtEnemy5Crawlers, PatrolFollowsTheAttribute) {
    // Every register a service need not keep comes back marked.
    host.mark_unrelied = true;
    const Case cases[] = {
        // Bit 20h set: it keeps on after one step.
        {"attribute 20h", enemy5_3a89, 0x3AD5, {{STR, 100}, {FRAME, 9}}, 0x20, {{FRAME, 9}, {DIR, 64}, {TYPE, 0}}, V{18},
         SR},
        {"attribute 3Fh", enemy5_3a89, 0x3AD5, {{STR, 100}, {FRAME, 139}}, 0x3F, {{FRAME, 139}, {DIR, 64}}, V{18}, SR},
        // Bit 20h clear: it reverses after the old step, both in the displacement.
        {"attribute 1Fh", enemy5_3a89, 0x3AD5, {{STR, 100}, {FRAME, 9}}, 0x1F, {{FRAME, 0}, {DIR, 192}}, V{18},
         SR + SL},
        // The forced turn at frame 140.
        {"frame 140", enemy5_3a89, 0x3AD5, {{STR, 100}, {FRAME, 140}}, 0x20, {{FRAME, 0}, {DIR, 192}}, V{18},
         SR + SL},
        // Blocked: the reversal with only the new step, no question.
        {"blocked +6", enemy5_3a89, 0x3AD5, {{STR, 100}, {FRAME, 9}, {BLK, 1}}, 0x20, {{FRAME, 0}, {DIR, 192}}, V{},
         SL},
        {"landed +7", enemy5_3a89, 0x3AD5, {{STR, 100}, {FRAME, 9}, {GND, 1}, {DIR, 192}}, 0x20,
         {{FRAME, 0}, {DIR, 64}}, V{}, SR},
        // Hit: type 4Eh in place (direction 0, strength 100 from its
        // descriptor), and on as that record.
        {"hit", enemy5_3a89, 0x3AD5, {{STR, 99}, {FRAME, 9}}, 0x20,
         {{TYPE, 0x4E}, {STR, 100}, {DIR, 0}, {FRAME, 0}, {PARENT, 0xFF}, {W(ENEMY_OBJ_X), KtEnemyStage::OX}}, V{18},
         0x8000},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

// Kept as the code has it: with a type 4Eh whose own strength is not 100
// the patroller re-initialises itself on every frame (the counter never
// passes 1).
TEST_F(KtEnemy5Crawlers, PatrolWithAWeakNewTypeChangesOnEveryFrame) {
    fresh(0, 0);
    script(0x20);
    uint16_t descriptor = image16((uint16_t)(ENEMY5_TYPE_TABLE + 2 * T4E));
    kt_poke8(*cpu, kt_lin(host.overlay, (uint16_t)(descriptor + 1)), 99);
    set8(STR, 99);
    for (int i = 0; i < 3; i++) {
        kt_host_object_routine(cpu, SLOT, enemy5_3a89);
        EXPECT_EQ(f8(TYPE), T4E);
        EXPECT_EQ(f8(STR), 99);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
    }
}

// Service 18 is asked about the top of the object after the step: x + dx,
// y + dy - the hit-box height (the whole word).
TEST_F(KtEnemy5Crawlers, PatrolAsksAboutItsTopAfterTheStep) {
    fresh(0, 0);
    script(0x20);
    put({{STR, 100}, {FRAME, 3}, {DX_, 5}, {DY_, 2}, {HH, 0x0110}, {DIR, 0}});
    call_polled(enemy5_3a89);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].x, KtEnemyStage::OX + 5);
    // Direction 0 steps up: dy 2 borrows into 1.
    EXPECT_EQ(f16(ENEMY_OBJ_DY), 1);
    EXPECT_EQ(asked[0].y, (uint16_t)(KtEnemyStage::OY + f16(ENEMY_OBJ_DY) - 0x0110));
}

TEST_F(KtEnemy5Crawlers, CrawlersTurnWhereTheirProbeFindsNothing) {
    const Case cases[] = {
        {"left, surface", enemy5_3caf, 0x3CED, {{FRAME, 5}}, 1, {{DIR, 64}, {FRAME, 5}, {MODE, 0}}, V{6}, SR},
        {"left, nothing", enemy5_3caf, 0x3CED, {{FRAME, 5}}, 0, {{DIR, 192}}, V{6}, SL},
        {"right, surface", enemy5_3d19, 0x3D57, {{FRAME, 5}, {DIR, 192}}, 9, {{DIR, 192}}, V{6}, SL},
        {"right, nothing", enemy5_3d19, 0x3D57, {{FRAME, 5}, {DIR, 192}}, 0, {{DIR, 64}}, V{6}, SR},
        {"above, surface", enemy5_3d83, 0x3DC0, {{FRAME, 5}}, 2, {{DIR, 64}}, V{6}, SR},
        {"above, nothing", enemy5_3d83, 0x3DC0, {{FRAME, 5}}, 0, {{DIR, 192}}, V{6}, SL},
        // Blocked: the turn without a probe; the crawler above ignores +7.
        {"left, blocked", enemy5_3caf, 0x3CED, {{FRAME, 5}, {BLK, 1}}, 1, {{DIR, 192}}, V{}, SL},
        {"right, landed", enemy5_3d19, 0x3D57, {{FRAME, 5}, {GND, 1}}, 1, {{DIR, 192}}, V{}, SL},
        {"above, blocked", enemy5_3d83, 0x3DC0, {{FRAME, 5}, {BLK, 1}}, 1, {{DIR, 192}}, V{}, SL},
        {"above, landed", enemy5_3d83, 0x3DC0, {{FRAME, 5}, {GND, 1}}, 1, {{DIR, 64}}, V{6}, SR},
        // The masked counter 0: mode 1/1, and on in the same frame.
        {"left, frame 64", enemy5_3caf, 0x3CED, {{FRAME, 64}, {MODE, 0}, {SET, 4}}, 0,
         {{FRAME, 0}, {MODE, 1}, {SET, 1}, {DIR, 192}}, V{6}, SL},
        {"right, frame 65", enemy5_3d19, 0x3D57, {{FRAME, 65}, {MODE, 0}}, 1, {{FRAME, 1}, {MODE, 0}}, V{6}, SR},
        {"above, frame 128", enemy5_3d83, 0x3DC0, {{FRAME, 128}, {MODE, 0}}, 1, {{FRAME, 0}, {MODE, 1}}, V{6}, SR},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

// The probe points: beyond the left or right side at the low byte of the
// half width + 1, 12 above y + dy, from the place before the step; the
// crawler above 5 above its top (the low byte of the height).
TEST_F(KtEnemy5Crawlers, ProbePoints) {
    struct P {
        TranslatedFn fn;
        uint16_t x, y;
    } ps[] = {
        {enemy5_3caf, KtEnemyStage::OX + 3 - 7, KtEnemyStage::OY + 5 - 12},
        {enemy5_3d19, KtEnemyStage::OX + 3 + 7, KtEnemyStage::OY + 5 - 12},
        {enemy5_3d83, KtEnemyStage::OX + 3, KtEnemyStage::OY + 5 - 14},
    };
    for (const P& p : ps) {
        fresh(0, 0);
        script(1);
        put({{FRAME, 5}, {DX_, 3}, {DY_, 5}, {HW, 0x3406}, {HH, 0x2209}});
        call_polled(p.fn);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].service, 6);
        EXPECT_EQ(asked[0].x, p.x);
        EXPECT_EQ(asked[0].y, p.y);
    }
}

// A probe point that stays empty turns the crawler on every frame.
TEST_F(KtEnemy5Crawlers, EmptyProbeTurnsOnEveryFrame) {
    for (TranslatedFn fn : {enemy5_3caf, enemy5_3d19, enemy5_3d83}) {
        fresh(0, 0);
        script(0);
        std::vector<uint8_t> dirs;
        for (int i = 0; i < 4; i++) {
            kt_host_object_routine(cpu, SLOT, fn);
            dirs.push_back(f8(DIR));
        }
        EXPECT_EQ(dirs, (std::vector<uint8_t>{192, 64, 192, 64}));
    }
}

TEST_F(KtEnemy5Crawlers, MoverBecomesType17OnContactFromFrameFive) {
    const Case cases[] = {
        {"frame 4, landed", enemy5_3c1e, 0x3C39, {{FRAME, 4}, {GND, 1}}, 0, {{TYPE, 0}, {DIR, 64}}, V{}, SR},
        {"frame 1, blocked", enemy5_3c1e, 0x3C39, {{FRAME, 1}, {BLK, 1}}, 0, {{TYPE, 0}}, V{}, SR},
        {"frame 5, free", enemy5_3c1e, 0x3C39, {{FRAME, 5}}, 0, {{TYPE, 0}}, V{}, SR},
        // Type 17 (direction 0): the step of that frame still runs, along 0.
        {"frame 5, landed", enemy5_3c1e, 0x3C39, {{FRAME, 5}, {GND, 1}}, 0, {{TYPE, 0x11}, {DIR, 0}, {FRAME, 0}},
         V{}, 0x8000},
        {"frame 9, blocked", enemy5_3c1e, 0x3C39, {{FRAME, 9}, {BLK, 1}}, 0, {{TYPE, 0x11}}, V{}, 0x8000},
    };
    run(cases, sizeof cases / sizeof cases[0]);
    // The step along 0 after the change: up from the fraction 8000h at the
    // new type's vertical speed 3.
    EXPECT_EQ(moved_y(), 0x8000 - 3 * 0x200);
}

class KtEnemy5Pairs : public KtEnemy5Crawlers {
  protected:
    std::vector<KtStageRecord> shots() {
        std::vector<KtStageRecord> out;
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            if (s != SLOT && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE)) out.push_back(kt_stage_record(cpu, s));
        return out;
    }
};

TEST_F(KtEnemy5Pairs, ShootersFireTheirPairOnFrameFive) {
    struct P {
        TranslatedFn fn;
        uint16_t end;
        uint8_t a, b;
    } ps[] = {{enemy5_3cf0, 0x3D16, 32, 96}, {enemy5_3d5a, 0x3D80, 160, 224}, {enemy5_3dc3, 0x3DE9, 96, 160}};
    const uint16_t X0 = KtEnemyStage::OX, Y0 = KtEnemyStage::OY;
    for (const P& p : ps) {
        SCOPED_TRACE(p.end);
        fresh(0, 0);
        put({{FRAME, 4}, {MODE, 2}});
        EXPECT_EQ(call_polled(p.fn), V{p.end});
        EXPECT_TRUE(shots().empty());
        EXPECT_EQ(f8(MODE), 2);
        put({{FRAME, 5}, {MODE, 2}, {SET, 2}});
        EXPECT_EQ(call_polled(p.fn), V{p.end});
        EXPECT_EQ(shots(), (std::vector<KtStageRecord>{{8, 0x3F, 0xFF, X0, Y0, p.a, 0xFF}, {9, 0x3F, 0xFF, X0, Y0, p.b, 0xFF}}));
        EXPECT_EQ(f8(MODE), 0);
        EXPECT_EQ(f8(SET), 0);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
        // Eight records free: the first shot only.
        fresh(0, 0);
        use_slots(0, 15);
        put({{FRAME, 77}, {MODE, 2}});
        call_polled(p.fn);
        EXPECT_EQ(kt_stage_record(cpu, 23), (KtStageRecord{23, 0x3F, 0xFF, X0, Y0, p.a, 0xFF}));
        EXPECT_EQ(f8(MODE), 0);
    }
}

// 3D00h spawns with the type, flags and x of AX and CX as found; 3D0Fh only
// switches to mode 0; neither saves the registers.
TEST_F(KtEnemy5Pairs, InnerEntriesRunWithTheRegistersFound) {
    fresh(0, 0);
    put({{FRAME, 1}, {MODE, 2}, {SET, 2}});
    set_image16(ENEMY_HOST_CX, 0x4321);
    cpu->ds = host.data;
    cpu->si = kt_host_record(SLOT);
    cpu->ax = 0x1255;
    cpu->cx = 400;
    {
        KtPollRecorder rec;
        EXPECT_TRUE(kt_far_call(*cpu, host.overlay, enemy5_3d00));
        EXPECT_EQ(kt_poll_count(0x3D16), 1u);
    }
    EXPECT_EQ(shots(), (std::vector<KtStageRecord>{{8, 0x55, 0x12, 400, KtEnemyStage::OY, 32, 0xFF},
                                                    {9, 0x55, 0x12, 400, KtEnemyStage::OY, 96, 0xFF}}));
    EXPECT_EQ(f8(MODE), 0);
    EXPECT_EQ(image16(ENEMY_HOST_CX), 0x4321);

    fresh(0, 0);
    put({{FRAME, 1}, {MODE, 2}, {SET, 2}, {DIR, 7}});
    cpu->ds = host.data;
    cpu->si = kt_host_record(SLOT);
    EXPECT_TRUE(kt_far_call(*cpu, host.overlay, enemy5_3d0f));
    EXPECT_TRUE(shots().empty());
    EXPECT_EQ(f8(MODE), 0);
    EXPECT_EQ(f8(SET), 0);
    EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
    EXPECT_EQ(f8(DIR), 7);
    EXPECT_EQ(kt_host_numbers(), V{});
}

using KtEnemy5CrawlersDiff = KtEnemy5Diff;

std::function<void(CpuState*)> crawler(uint8_t d, uint16_t frame, KtFields fields, uint8_t six = 0, uint8_t attr = 0) {
    KtFields all = {{STR, 100}, {HW, 0x34FF}, {HH, 0x22FD}};
    all.insert(all.end(), fields.begin(), fields.end());
    return kt_enemy5_object(d, frame, all, [=](CpuState* c) {
        answer(c, 6, six);
        answer(c, 18, attr);
    });
}

TEST_F(KtEnemy5CrawlersDiff, AgainstTheListing) {
    std::vector<KtDiffCase> patrol;
    struct Pa {
        const char* what;
        uint16_t frame;
        KtFields f;
        uint8_t attr;
    } pas[] = {{"20h", 9, {}, 0x20}, {"1Fh", 9, {}, 0x1F}, {"frame 140", 140, {}, 0x20}, {"blocked", 9, {{BLK, 1}}, 0x20},
               {"landed", 9, {{GND, 1}}, 0x20}, {"hit", 9, {{STR, 99}}, 0x20}, {"hit, 0", 9, {{STR, 0}}, 0}};
    for (const Pa& p : pas) patrol.push_back({p.what, regs(crawler(0x10, p.frame, p.f, 0, p.attr))});
    stage(0x3A89, enemy5_3a89, patrol);

    std::vector<KtDiffCase> mover;
    for (uint16_t f : {4, 5})
        for (uint8_t b : {0, 1})
            for (uint8_t g : {0, 1})
                mover.push_back({"frame " + std::to_string(f) + " blocked " + std::to_string(b) + " landed " +
                                     std::to_string(g),
                                 regs(crawler(0x20, f, {{BLK, b}, {GND, g}}))});
    stage(0x3C1E, enemy5_3c1e, mover);

    struct Cr {
        uint16_t off;
        TranslatedFn fn;
    } crs[] = {{0x3CAF, enemy5_3caf}, {0x3D19, enemy5_3d19}, {0x3D83, enemy5_3d83}};
    for (const Cr& cr : crs) {
        std::vector<KtDiffCase> cases;
        for (uint16_t f : {5, 64})
            for (uint8_t six : {0, 3})
                for (int blocked : {0, 1, 2})
                    cases.push_back({"frame " + std::to_string(f) + " probe " + std::to_string(six) + " blocked " +
                                         std::to_string(blocked),
                                     regs(crawler(0xF0, f, {{BLK, (uint8_t)(blocked == 1)}, {GND, (uint8_t)(blocked == 2)}}, six))});
        stage(cr.off, cr.fn, cases);
    }
    near(0x3DEC, enemy5_3dec,
         {{"probe", regs([](CpuState* c) { c->cx = 0x1234, c->dx = 5, answer(c, 6, 0x77); })}});

    struct Pr {
        uint16_t off;
        TranslatedFn fn;
    } prs[] = {{0x3CF0, enemy5_3cf0}, {0x3D00, enemy5_3d00}, {0x3D0F, enemy5_3d0f}, {0x3D5A, enemy5_3d5a}, {0x3DC3, enemy5_3dc3}};
    for (const Pr& pr : prs) {
        std::vector<KtDiffCase> cases;
        for (uint16_t f : {4, 5}) cases.push_back({"frame " + std::to_string(f), regs(crawler(64, f, {}))});
        for (int used : {16, 17}) {
            cases.push_back({"frame 5 used " + std::to_string(used), regs([used](CpuState* c) {
                                 crawler(64, 5, {})(c);
                                 kt_enemy5_used(used)(c);
                                 c->ax = 0x1255;
                                 c->cx = 400;
                             })});
        }
        stage(pr.off, pr.fn, cases);
    }
}

}  // namespace

}  // namespace enemy5_crawlers_test
