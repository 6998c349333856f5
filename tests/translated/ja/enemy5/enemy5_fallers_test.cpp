// The falling movers and the bounce, the four-way burst and the player
// triggers against their descriptions on the fake main program (record
// fields, services, the spawned records, the polling points), and every
// routine against its listing in the differential runner.
#include "tests/translated/ja/enemy5/enemy5_rig.h"

namespace enemy5_fallers_test {

namespace {

using V = std::vector<uint16_t>;
// Byte offsets into the record, shortened for the {field, value} tables. put() and
// kt_enemy5_object() store a pair with one of these as a single byte, so a field that is a word
// does not belong here but needs the W() mark, like the three below.
enum : int {
    STR = ENEMY_OBJ_STRENGTH, G = ENEMY_OBJ_GRAVITY, BLK = ENEMY_OBJ_BLOCKED, GND = ENEMY_OBJ_ON_GROUND,
    FLG = ENEMY_OBJ_FLAGS, DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET,
    OFF = ENEMY_OBJ_OFF_SCREEN, SPX = ENEMY_OBJ_SPEED_X, FALL = ENEMY_OBJ_FALL_SPEED, CARRY = ENEMY_OBJ_CARRIED,
    TYPE = ENEMY_OBJ_TYPE,
};
// The W() mark is for the pairs only. set16() and the other direct accessors take the plain
// offset, which is why ENEMY_OBJ_Y is spelled out where a test changes y between two calls.
const int FRAME = W(ENEMY_OBJ_FRAME), X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y);
const uint16_t X0 = KtEnemyStage::OX, Y0 = KtEnemyStage::OY;

// The main program's far call of 4058h with the type and place a caller
// chose.
void burst_at_100_200(CpuState* c) {
    // AL carries the type to throw, 48h, by which the tests pick out the thrown records; CX is the
    // x and DX the y of the first pair.
    c->ax = 0xFF48, c->cx = 100, c->dx = 200;
    enemy5_4058(c);
}

class KtEnemy5Fallers : public KtEnemy5Stage {
  protected:
    // Every case runs with each register that a service need not keep (nor
    // returns) marked after it, so a routine that relies on one fails.
    void SetUp() override {
        KtEnemy5Stage::SetUp();
        host.mark_unrelied = true;
    }
    // Gives the records in slot order without the object's own. It goes by the in-use byte alone,
    // so records that use_slots() has marked come back too, and a caller that filled slots has to
    // sort them out by type.
    std::vector<KtStageRecord> spawned() {
        std::vector<KtStageRecord> out;
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            if (s != SLOT && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE)) out.push_back(kt_stage_record(cpu, s));
        return out;
    }
};

// The bounce through the bouncer: the landing speeds and the thud's
// services (33 with DL 6, then 12 with BX 12h).
TEST_F(KtEnemy5Fallers, BounceTurnsTheLandingSpeed) {
    // The limit is 5, on the speed as an unsigned byte: landing at 5 lifts the object off the
    // ground, cuts its x speed from 8 to 6 and sounds the thud, while at 4 it stays down at speed
    // 8 and no service is called. The last two rows show that the ground byte and the gravity byte
    // must both be set for anything to happen.
    struct C {
        const char* what;
        uint8_t g, gnd, fall;
        uint8_t fall_after, gnd_after, spx_after;
        V services;
    } cs[] = {
        {"speed 12", 1, 1, 12, 0xFA, 0, 6, V{33, 12}},
        {"speed 6", 1, 1, 6, 0xFD, 0, 6, V{33, 12}},
        {"speed 5", 1, 1, 5, 0xFE, 0, 6, V{33, 12}},
        {"speed 4", 1, 1, 4, 0, 1, 8, V{}},
        {"speed 0", 1, 1, 0, 0, 1, 8, V{}},
        // Negative: 240 is not below 5; -(239) / 2 = +8 downwards.
        {"speed F0h", 1, 1, 0xF0, 8, 0, 6, V{33, 12}},
        {"not landed", 1, 0, 12, 12, 0, 8, V{}},
        {"no gravity", 0, 1, 12, 12, 1, 8, V{}},
    };
    // The bounce is near-called and has no polling point of its own, so each row expects just
    // 3FFDh, the closing jump of the bouncer that calls it.
    for (const C& c : cs) {
        SCOPED_TRACE(c.what);
        fresh(0, 0);
        put({{G, c.g}, {GND, c.gnd}, {FALL, c.fall}, {DIR, 0}, {FRAME, 3}});
        // Gravity off in the type (fall_step adds nothing to +21 here).
        EXPECT_EQ(call_polled(enemy5_3fdc), V{0x3FFD});
        EXPECT_EQ(f8(GND), c.gnd_after);
        EXPECT_EQ(f8(SPX), c.spx_after);
        // Compares the whole list of services in call order, so a missing thud or an extra call
        // fails here. The two loops below cannot show that, as they run zero times when nothing
        // was called.
        EXPECT_EQ(kt_host_numbers(), c.services);
        for (const KtHostCall& k : kt_host_calls_of(33)) EXPECT_EQ(k.regs.w[3] & 0xFF, 6);
        for (const KtHostCall& k : kt_host_calls_of(12)) EXPECT_EQ(k.regs.w[1], 0x12);
    }
}

// A blocked object turns by half a circle in byte arithmetic: 64 + 128 = 192, then 192 + 128 =
// 320, which wraps to 64. The second call relies on the blocked byte still being set from the
// first. Depth is a separate rule: y 1327 leaves the strength at 9, y 1328 clears it, and with the
// blocked byte off the direction stays.
TEST_F(KtEnemy5Fallers, BouncerReversesAndWeakensBelowTheDepth) {
    fresh(0, 0);
    put({{BLK, 1}, {DIR, 64}, {STR, 9}, {Y, 1327}});
    call_polled(enemy5_3fdc);
    EXPECT_EQ(f8(DIR), 192);
    EXPECT_EQ(f8(STR), 9);
    call_polled(enemy5_3fdc);
    EXPECT_EQ(f8(DIR), 64);
    set16(ENEMY_OBJ_Y, 1328);
    set8(BLK, 0);
    call_polled(enemy5_3fdc);
    EXPECT_EQ(f8(DIR), 64);
    EXPECT_EQ(f8(STR), 0);
}

// Both limits are tested from each side: the walker raises its flag at frame 3 and not at 2, the
// settler drops its strength to 0 at 22 and not at 21. Frame 90 shows that the settler's test is
// "at least" and not "equal".
TEST_F(KtEnemy5Fallers, WalkerAndSettlerByTheFrame) {
    struct C {
        const char* what;
        TranslatedFn fn;
        uint16_t jump, frame;
        KtFields after;
    } cs[] = {
        {"walk, frame 2", enemy5_3fad, 0x3FC3, 2, {{FLG, 0}, {STR, 9}}},
        {"walk, frame 3", enemy5_3fad, 0x3FC3, 3, {{FLG, 1}, {STR, 9}}},
        {"settle, frame 21", enemy5_3fc6, 0x3FD9, 21, {{FLG, 0}, {STR, 9}}},
        {"settle, frame 22", enemy5_3fc6, 0x3FD9, 22, {{FLG, 0}, {STR, 0}}},
        {"settle, frame 90", enemy5_3fc6, 0x3FD9, 90, {{FLG, 0}, {STR, 0}}},
    };
    for (const C& c : cs) {
        SCOPED_TRACE(c.what);
        fresh(0, 0);
        put({{FRAME, c.frame}, {STR, 9}, {FLG, 0}});
        // The empty list says that neither routine calls a service, whichever way its frame test
        // goes.
        expect(c.after, V{}, c.jump, call_polled(c.fn));
    }
    // The walker steps along its direction (64: right), the settler not.
    fresh(0, 0);
    call_polled(enemy5_3fad);
    EXPECT_GT(moved_x(), 0);
    fresh(0, 0);
    call_polled(enemy5_3fc6);
    EXPECT_EQ(moved_x(), 0);
}

// The four throws, their directions and speeds, the free records, and the
// end as type 18-20 with effect 1Bh.
TEST_F(KtEnemy5Fallers, BurstThrowsFourAndEnds) {
    // used_to is the last slot marked, counted from 0, so 12 marks thirteen records and leaves 11
    // of the first 24, and 15 leaves 8. The results fit a test for eight free ones before each
    // throw: 11, 10, 9, 8 lets four pass, but 8 falls to 7 after the first.
    struct C {
        const char* what;
        int used_to;
        std::vector<uint8_t> dirs;  // thrown, in record order
    } cs[] = {
        {"all free", -1, {0x40, 0xC0, 0x20, 0xE0}},
        // Eleven of the first 24 not in use: all four.
        {"eleven free", 12, {0x40, 0xC0, 0x20, 0xE0}},
        // Eight: the first throw only.
        {"eight free", 15, {0x40}},
    };
    for (const C& c : cs) {
        SCOPED_TRACE(c.what);
        fresh(0, 0);
        if (c.used_to >= 0) use_slots(0, c.used_to);
        // The end's draw of 18-20 (DL below DH = 3): 1.
        host.enemy[23] = [](CpuState* r) { rt_set_lo(&r->dx, 1); };
        put({{CARRY, 0xFF}, {FRAME, 4}});
        // An empty list means that the routine ends without reaching a polling point, unlike the
        // movers above.
        EXPECT_EQ(call_polled(enemy5_4045), V{});
        std::vector<uint8_t> dirs;
        for (const KtStageRecord& r : spawned()) {
            // Skips the slots filled by use_slots(), which spawned() returns as well.
            if (r.type != 0x48) continue;
            dirs.push_back(r.direction);
            EXPECT_EQ(r.carried, 0xFF);
            EXPECT_EQ(r.x, X0);
            // The sideways pair starts 16 above the object and the other pair 16 higher still.
            // Fall speeds count downwards, so FAh (-6) and F9h (-7) both rise, the upper pair
            // faster.
            EXPECT_EQ(r.y, r.direction == 0x40 || r.direction == 0xC0 ? Y0 - 16 : Y0 - 32);
            EXPECT_EQ(kt_host_rec8(cpu, r.slot, FALL), r.direction == 0x40 || r.direction == 0xC0 ? 0xFA : 0xF9);
        }
        EXPECT_EQ(dirs, c.dirs);
        // 18 plus the stubbed draw of 1. The object changes type even when only one throw found
        // room.
        EXPECT_EQ(f8(TYPE), 19);
        EXPECT_EQ(f8(CARRY), 0xFF);
        std::vector<KtHostCall> fx = kt_host_calls_of(12);
        // Has to stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(fx.empty());
        EXPECT_EQ(fx.back().regs.w[1], 0x1B);
    }
    // Entered at 4058h with (100, 200): throws from (100, 200) and (100, 184).
    fresh(0, 0);
    put({{CARRY, 0xFF}});
    far(burst_at_100_200);
    std::vector<KtStageRecord> got = spawned();
    ASSERT_EQ(got.size(), 4u);
    // The slot is copied from the result, so only the other fields are compared. Index 2 is the
    // first throw of the upper pair: 200 - 16 = 184.
    EXPECT_EQ(got[0], (KtStageRecord{got[0].slot, 0x48, 0xFF, 100, 200, 0x40, 0xFF}));
    EXPECT_EQ(got[2], (KtStageRecord{got[2].slot, 0x48, 0xFF, 100, 184, 0x20, 0xFF}));
}

TEST_F(KtEnemy5Fallers, TriggersByThePlayersPlace) {
    // A woken object restarts its animation at frame 0 and is no longer marked off screen. Gravity
    // is turned on by the trigger at 40CCh only; the row for 40F4h expects it to stay 0.
    const KtFields woken = {{G, 1}, {OFF, 0}, {MODE, 1}, {SET, 1}, {FRAME, 0}};
    const KtFields asleep = {{G, 0}, {OFF, 1}, {MODE, 5}, {FRAME, 7}};
    // The first trigger needs the player no lower than the object and the object's x at most the
    // player's x less 12, unsigned: 212 - 12 = 200 fires at 200, 211 - 12 = 199 does not, and 5 -
    // 12 wraps to 65529, above 60000. The second ignores the object's x, as the row at 900 shows,
    // and asks for a player x of 232 or more.
    struct C {
        const char* what;
        TranslatedFn fn;
        uint16_t jump, ox, px, py;
        KtFields after;
    } cs[] = {
        {"right, level, 12", enemy5_40cc, 0x40F1, 200, 212, Y0, woken},
        {"right, higher, 40", enemy5_40cc, 0x40F1, 200, 240, Y0 - 50, woken},
        {"right, level, 11", enemy5_40cc, 0x40F1, 200, 211, Y0, asleep},
        {"right, one lower", enemy5_40cc, 0x40F1, 200, 212, Y0 + 1, asleep},
        // A player x below 12 wraps: any object x fires.
        {"right, player x 5", enemy5_40cc, 0x40F1, 60000, 5, Y0, woken},
        {"past, 232", enemy5_40f4, 0x4113, 900, 232, Y0, {{G, 0}, {OFF, 0}, {MODE, 1}, {SET, 1}, {FRAME, 0}}},
        {"past, 231", enemy5_40f4, 0x4113, 0, 231, Y0, asleep},
        {"past, 232 lower", enemy5_40f4, 0x4113, 0, 232, Y0 + 1, asleep},
    };
    for (const C& c : cs) {
        SCOPED_TRACE(c.what);
        fresh(c.px, c.py);
        // Seeds values that differ from the woken ones, so a trigger that does not fire is seen to
        // leave them alone.
        put({{X, c.ox}, {G, 0}, {OFF, 1}, {MODE, 5}, {FRAME, 7}});
        expect(c.after, V{0}, c.jump, call_polled(c.fn));
    }
    // The short step: frame 16 moves, 17 not.
    for (uint16_t f : {16, 17}) {
        fresh(0, 0);
        put({{FRAME, f}});
        EXPECT_EQ(call_polled(enemy5_4116), V{0x4122});
        EXPECT_EQ(moved_x() != 0, f == 16) << f;
    }
}

using KtEnemy5FallersDiff = KtEnemy5Diff;

TEST_F(KtEnemy5FallersDiff, AgainstTheListing) {
    std::vector<KtDiffCase> walk, settle, bounce;
    // The frames lie on both sides of the walker's limit of 3 and the settler's of 22, so one set
    // of states serves both routines.
    for (uint16_t f : {2, 3, 21, 22})
        for (uint8_t gnd : {0, 1}) {
            std::string n = "frame " + std::to_string(f) + " ground " + std::to_string(gnd);
            walk.push_back({n, regs(kt_enemy5_object(64, f, {{G, 1}, {GND, gnd}, {FALL, 7}, {FLG, 0}}))});
            settle.push_back({n, regs(kt_enemy5_object(192, f, {{G, 1}, {GND, gnd}, {FALL, 7}, {STR, 5}}))});
        }
    stage(0x3FAD, enemy5_3fad, walk);
    stage(0x3FC6, enemy5_3fc6, settle);
    for (uint8_t fall : {0, 4, 5, 6, 12, 0xF0})
        for (uint8_t b : {0, 1})
            for (uint16_t y : {1327, 1328})
                bounce.push_back({"fall " + std::to_string(fall) + " blocked " + std::to_string(b) + " y " + std::to_string(y),
                                  regs(kt_enemy5_object(64, 5, {{G, 1}, {GND, 1}, {FALL, fall}, {BLK, b}, {Y, y}, {STR, 5}}))});
    stage(0x3FDC, enemy5_3fdc, bounce);

    std::vector<KtDiffCase> near4000;
    for (uint8_t g : {0, 1})
        for (uint8_t gnd : {0, 1})
            for (uint8_t fall : {4, 5, 0x81, 0xF0})
                near4000.push_back({"g " + std::to_string(g) + " ground " + std::to_string(gnd) + " fall " + std::to_string(fall),
                                    regs(kt_enemy5_object(64, 5, {{G, g}, {GND, gnd}, {FALL, fall}}))});
    // These two end in a near RET, so they go through near() and not stage(), which by default
    // makes a far call.
    near(0x4000, enemy5_4000, near4000);
    near(0x4025, enemy5_4025, {{"thud", regs(kt_enemy5_object(64, 5, {{GND, 1}}))}});

    std::vector<KtDiffCase> burst;
    // Here the number is a count and not a last slot: 12 marks slots 0 to 11, one fewer than
    // use_slots(0, 12) does.
    for (uint8_t carry : {0xFF, 0, 3})
        for (int used : {0, 12, 15})
            burst.push_back({"carry " + std::to_string(carry) + " used " + std::to_string(used),
                             regs(kt_enemy5_object(64, 5, {{CARRY, carry}}, kt_enemy5_used(used)))});
    stage(0x4045, enemy5_4045, burst);
    // The registers are set in the last argument because it runs after the object's fields are
    // stored.
    stage(0x4058, enemy5_4058,
          {{"at (100, 200)", regs(kt_enemy5_object(64, 5, {{CARRY, 2}}, [](CpuState* c) {
                c->ax = 0xFF48, c->cx = 100, c->dx = 200;
            }))}});
    stage(0x409B, enemy5_409b, {{"idle", regs(kt_enemy5_object(64, 5, {}))}});

    std::vector<KtDiffCase> right, past, step;
    // The object stands at (300, 150), so 311 and 312 are the two sides of the first trigger's
    // limit (312 - 12 = 300), 231 and 232 those of the second, and 5 the wrapping case. The y
    // values are higher, level and one lower.
    for (uint16_t px : {5, 311, 312, 400, 231, 232})
        for (uint16_t py : {100, 150, 151}) {
            std::string n = "player " + std::to_string(px) + "," + std::to_string(py);
            right.push_back({n, regs(kt_enemy5_object(64, 5, {}, kt_enemy5_player(px, py)))});
            past.push_back({n, regs(kt_enemy5_object(64, 5, {}, kt_enemy5_player(px, py)))});
        }
    stage(0x40CC, enemy5_40cc, right);
    stage(0x40F4, enemy5_40f4, past);
    for (uint16_t f : {1, 16, 17})
        step.push_back({"frame " + std::to_string(f), regs(kt_enemy5_object(64, f, {}))});
    stage(0x4116, enemy5_4116, step);
}

}  // namespace

}  // namespace enemy5_fallers_test
