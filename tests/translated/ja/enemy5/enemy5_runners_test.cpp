// The blinking runner's modes and its limit table, the rider and its
// wobbling shot, and the closing routine against their descriptions on the
// fake main program, and every routine against its listing in the
// differential runner.
#include "tests/translated/ja/enemy5/enemy5_rig.h"

namespace enemy5_runners_test {

namespace {

using V = std::vector<uint16_t>;
// Short names for the byte offsets of the object record. ROW is the scratch byte and has two
// meanings here: the runner's row in the limit table, and the wobbling shot's kind.
enum : int {
    DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, STEP = ENEMY_OBJ_ANIM_STEP,
    TYPE = ENEMY_OBJ_TYPE, PARENT = ENEMY_OBJ_PARENT, BOX = ENEMY_OBJ_BOX_X, ROW = ENEMY_OBJ_SCRATCH,
    USE = ENEMY_OBJ_IN_USE,
};
// Word fields, wrapped in W() for the lists given to put and kt_enemy5_object. f16 and set16 take
// the bare ENEMY_OBJ_ offset instead, so don't pass these names to them.
const int FRAME = W(ENEMY_OBJ_FRAME), X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y), DX_ = W(ENEMY_OBJ_DX);
// The place an object has after fresh when put gives it no X or Y. A test that expects X0 checks
// that the routine left x alone.
const uint16_t X0 = KtEnemyStage::OX, Y0 = KtEnemyStage::OY;

class KtEnemy5Runners : public KtEnemy5Stage {
  protected:
    // Every case runs with each register that a service need not keep (nor
    // returns) marked after it, so a routine that relies on one fails.
    void SetUp() override {
        KtEnemy5Stage::SetUp();
        host.mark_unrelied = true;
    }
    // The offset is relative to the overlay's segment, not to the data segment that holds the
    // object records.
    void kt_poke8_at(uint16_t off, uint8_t v) { kt_poke8(*cpu, kt_lin(host.overlay, off), v); }
    // Row r of the limit table: columns 0 and 1.
    void limits(int row, uint8_t c0, uint8_t c1) {
        // Two bytes a row: row 7, column 1 is ENEMY5_RUNNER_LIMITS + 15, the address 4356h that
        // LimitReadsItsRowAndColumn expects in bx.
        kt_poke8_at((uint16_t)(ENEMY5_RUNNER_LIMITS + 2 * row), c0);
        kt_poke8_at((uint16_t)(ENEMY5_RUNNER_LIMITS + 2 * row + 1), c1);
    }
    // The records in use other than the tested object's own, in slot order. A record with only its
    // type set is not listed, because USE is what counts.
    std::vector<KtStageRecord> spawned() {
        std::vector<KtStageRecord> out;
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            if (s != SLOT && kt_host_rec8(cpu, s, USE)) out.push_back(kt_stage_record(cpu, s));
        return out;
    }
    // Effect numbers taken from the service 12 calls, in call order; an empty list means that no
    // effect was asked for.
    std::vector<uint16_t> effects() {
        std::vector<uint16_t> out;
        for (const KtHostCall& c : kt_host_calls_of(12)) out.push_back(c.regs.w[1]);
        return out;
    }
};

// Both limits are inclusive and both need pattern 1. The wait goes to mode 3 once x is at most
// camera + column 0 (1000 + 96), the dash goes to mode 1 once x is at least camera + column 1
// (1000 + 176).
TEST_F(KtEnemy5Runners, WaitAndDashCompareWithTheirRow) {
    struct C {
        const char* what;
        TranslatedFn fn;
        uint16_t jump, x;
        uint8_t pattern, mode_after;
    } cs[] = {
        {"wait, camera + 96", enemy5_4125, 0x414E, 1000 + 96, 1, 3},
        {"wait, camera + 97", enemy5_4125, 0x414E, 1000 + 97, 1, 5},
        {"wait, camera + 96, pattern 0", enemy5_4125, 0x414E, 1000 + 96, 0, 5},
        {"dash, camera + 0xB0", enemy5_41d2, 0x4201, 1000 + 0xB0, 1, 1},
        {"dash, camera + 0xAF", enemy5_41d2, 0x4201, 1000 + 0xAF, 1, 5},
        {"dash, camera + 0xB0, pattern 2", enemy5_41d2, 0x4201, 1000 + 0xB0, 2, 5},
    };
    for (const C& c : cs) {
        SCOPED_TRACE(c.what);
        fresh(0, 0);
        kt_host_set_camera(cpu, 1000, 0);
        limits(2, 0x60, 0xB0);
        // Mode 5 is one that neither routine sets, so finding it afterwards proves that no change
        // of mode took place.
        put({{ROW, 2}, {X, c.x}, {STEP, c.pattern}, {MODE, 5}, {FRAME, 9}});
        EXPECT_EQ(call_polled(c.fn), V{c.jump});
        EXPECT_EQ(f8(MODE), c.mode_after);
        if (c.fn == enemy5_4125) {
            EXPECT_EQ(f8(BOX), 6);
        }
        // The dash compares x before this frame's 5 is added: 1175 + 5 would pass the limit of
        // 1176, yet that case keeps its mode.
        if (c.fn == enemy5_41d2) {
            EXPECT_EQ(f16(ENEMY_OBJ_DX), 5);
        }
    }
}

// Two conditions must hold together: frame 15 with pattern 1 and frame 16 with pattern 0 both
// leave mode and row alone, while the movement of 4 happens in all the cases.
TEST_F(KtEnemy5Runners, PickMovesAndDecidesFromFrameSixteen) {
    struct C {
        uint16_t frame;
        uint8_t pattern;
        bool decides;
    } cs[] = {{1, 1, false}, {15, 1, false}, {16, 0, false}, {16, 1, true}, {40, 1, true}};
    for (const C& c : cs) {
        SCOPED_TRACE(c.frame);
        fresh(0, 0);
        int n = 0;
        // The first draw answers 2 and later ones 7, so the order shows: the new mode must come
        // from the first draw and the new row from the second. The counter is copied into the stub
        // and starts at 0 for each case.
        host.enemy[23] = [n](CpuState* r) mutable { rt_set_lo(&r->dx, n++ == 0 ? 2 : 7); };
        put({{FRAME, c.frame}, {STEP, c.pattern}, {MODE, 5}, {ROW, 1}});
        EXPECT_EQ(call_polled(enemy5_4151), V{0x4187});
        EXPECT_EQ(f16(ENEMY_OBJ_DX), 4);
        EXPECT_EQ(f8(MODE), c.decides ? 2 : 5);
        EXPECT_EQ(f8(ROW), c.decides ? 7 : 1);
        // The range asked of service 23 is in the high byte of this register. A case that does not
        // decide must not draw at all, hence the empty list.
        std::vector<uint16_t> ranges;
        for (const KtHostCall& k : kt_host_calls_of(23)) ranges.push_back(k.regs.w[3] >> 8);
        EXPECT_EQ(ranges, c.decides ? (V{3, 8}) : V{});
    }
}

TEST_F(KtEnemy5Runners, AdvanceAddsThreeAndFourAndTurnsForThePlayer) {
    for (uint16_t f : {2, 3}) {
        fresh(0, 0);
        put({{FRAME, f}, {MODE, 5}, {X, 100}});
        call_polled(enemy5_418a);
        EXPECT_EQ(f16(ENEMY_OBJ_DX), f == 2 ? 3 : 4);
        EXPECT_EQ(f8(MODE), 5);  // camera x 0 + row 0 byte 0: x 100 is beyond it
    }
    // The player right of it: mode 3 whatever the pattern and the table.
    fresh(101, 0);
    // The player is at 101 and the object at 100, the smallest distance that counts as right of
    // it.
    put({{FRAME, 2}, {MODE, 5}, {X, 100}, {STEP, 0}});
    call_polled(enemy5_418a);
    EXPECT_EQ(f8(MODE), 3);
}

TEST_F(KtEnemy5Runners, LimitReadsItsRowAndColumn) {
    fresh(0, 0);
    limits(7, 0x11, 0x99);
    put({{ROW, 7}});
    // This helper is called directly, so its inputs are loaded by hand: the data segment, the
    // record in si, the overlay in cs and the column in ax. The result is compared as a whole
    // word, so the high byte of ax must come back zero.
    cpu->ds = host.data;
    cpu->si = kt_host_record(SLOT);
    cpu->cs = host.overlay;
    cpu->ax = 1;
    EXPECT_TRUE(kt_near_call(*cpu, enemy5_4333));
    EXPECT_EQ(cpu->ax, 0x99);
    EXPECT_EQ(cpu->bx, 0x4356);
}

TEST_F(KtEnemy5Runners, RiderFollowsTheFirstTypeTwoF) {
    // The carrier in record 3 ... the rider itself is record 3 here, so the
    // carrier goes to record 5 and the rider's +22 is 5.
    for (uint16_t f : {1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        fresh(0, 0);
        kt_host_set_rec8(cpu, 5, TYPE, 0x2F);
        kt_host_set_rec8(cpu, 5, USE, 1);
        kt_host_set_rec16(cpu, 5, ENEMY_OBJ_X, 300);
        kt_host_set_rec16(cpu, 5, ENEMY_OBJ_Y, 500);
        put({{FRAME, f}, {STEP, 0}});
        V polls = call_polled(enemy5_4284);
        EXPECT_EQ(polls.back(), 0x42E7);
        EXPECT_EQ(std::count(polls.begin(), polls.end(), 0x429E), 5);  // records 0-4 passed
        EXPECT_EQ(f8(PARENT), 5);
        EXPECT_EQ(f16(ENEMY_OBJ_X), 300);
        // The offset is 15, plus 1 when frame & 3 is 2 or 3: frame 2 gives 516, frame 4 gives 515,
        // frame 6 gives 516 again.
        EXPECT_EQ(f16(ENEMY_OBJ_Y), (f & 3) >= 2 ? 516 : 515) << f;
    }
    // No carrier: nothing changes, no shot.
    fresh(0, 0);
    // Pattern 2 would fire if a carrier were found, and the parent byte starts at 44h so that a
    // stray write to it would show.
    put({{FRAME, 2}, {STEP, 2}, {PARENT, 0x44}});
    call_polled(enemy5_4284);
    EXPECT_EQ(f16(ENEMY_OBJ_X), X0);
    EXPECT_EQ(f8(PARENT), 0x44);
    EXPECT_EQ(effects(), V{});
    // A free record still typed 2Fh is matched; so is the rider's own.
    fresh(0, 0);
    // USE is left clear on purpose: the search looks at the type alone.
    kt_host_set_rec8(cpu, 1, TYPE, 0x2F);
    kt_host_set_rec16(cpu, 1, ENEMY_OBJ_X, 77);
    put({{FRAME, 1}});
    call_polled(enemy5_4284);
    EXPECT_EQ(f8(PARENT), 1);
    EXPECT_EQ(f16(ENEMY_OBJ_X), 77);
    fresh(0, 0);
    // With no earlier match the rider takes itself as carrier, so its new y is its own y + 15.
    put({{FRAME, 1}, {TYPE, 0x2F}});
    call_polled(enemy5_4284);
    EXPECT_EQ(f8(PARENT), 3);
    EXPECT_EQ(f16(ENEMY_OBJ_Y), Y0 + 15);
    // Pattern 2: a type-30h shot facing C0h and effect 1Ch, with or without
    // a record.
    for (bool full : {false, true}) {
        fresh(0, 0);
        if (full) use_slots(0, 16);
        // USE stays clear here too, which keeps the carrier out of spawned() and leaves the shot
        // as the only record listed.
        kt_host_set_rec8(cpu, 20, TYPE, 0x2F);
        kt_host_set_rec16(cpu, 20, ENEMY_OBJ_X, 300);
        kt_host_set_rec16(cpu, 20, ENEMY_OBJ_Y, 500);
        put({{FRAME, 4}, {STEP, 2}});
        call_polled(enemy5_4284);
        EXPECT_EQ(effects(), V{0x1C});
        if (!full) {
            // The shot starts from the rider's place after it has followed the carrier: frame 4
            // has frame & 3 = 0, so y is 500 + 15 = 515.
            EXPECT_EQ(spawned(), (std::vector<KtStageRecord>{{8, 0x30, 0xFF, 300, 515, 0xC0, 0xFF}}));
        }
    }
}

TEST_F(KtEnemy5Runners, WobbleShotOpenings) {
    // Kinds 1 and 2 turn by +11 and -11 from 40h; kind 0 keeps 40h; all C0h
    // from frame 7.
    for (uint8_t kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        fresh(0, 0);
        host.enemy[23] = [kind](CpuState* r) { rt_set_lo(&r->dx, kind); };
        std::vector<uint8_t> dirs;
        // The frames run on one object without fresh between them, because the direction builds up
        // from call to call.
        for (uint16_t f = 1; f <= 8; f++) {
            set16(ENEMY_OBJ_FRAME, f);
            call_polled(enemy5_42ea);
            dirs.push_back(f8(DIR));
        }
        // A model of the turn, kept to a byte so that it wraps as the record's field does: kind 2
        // goes 40h, 35h, 2Ah and ends at FEh on frame 6.
        uint8_t d = 0x40;
        for (int f = 1; f <= 6; f++) {
            if (kind == 1) d = (uint8_t)(d + 11);
            if (kind == 2) d = (uint8_t)(d - 11);
            EXPECT_EQ(dirs[f - 1], d) << f;
        }
        EXPECT_EQ(dirs[6], 0xC0);
        EXPECT_EQ(dirs[7], 0xC0);
        EXPECT_EQ(f8(ROW), kind);
    }
    EXPECT_EQ((uint8_t)(0x40 + 6 * 11), 0x82);
    EXPECT_EQ((uint8_t)(0x40 - 6 * 11), 0xFE);
    // Kind 0 on frame 1: two horizontal steps (speed 8: 2 pixels) right.
    fresh(0, 0);
    host.enemy[23] = [](CpuState* r) { rt_set_lo(&r->dx, 0); };
    put({{FRAME, 1}});
    call_polled(enemy5_42ea);
    EXPECT_EQ(moved_x(), 2 * step_x(8, 64));
    // Frame 7: one step left.
    fresh(0, 0);
    put({{FRAME, 7}});
    call_polled(enemy5_42ea);
    EXPECT_EQ(moved_x(), step_x(8, 192));
}

TEST_F(KtEnemy5Runners, ClosingAnchorsThePathsSweepsAndCloses) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full);
        fresh(0, 0);
        // Cleared first, so that the 1 read back below can only come from the routine.
        kt_poke8_at(ENEMY5_PATH_ANCHORED, 0);
        if (full) use_slots(0, 23);
        put({{X, 640}, {Y, 480}});
        EXPECT_EQ(call_polled(enemy5_4357), V{});
        EXPECT_EQ(image8(ENEMY5_PATH_ANCHORED), 1);
        // Service 9 must be the last call, after the anchoring, the sweep and the spawn, and it
        // must also come when no record is free for the spawn.
        EXPECT_EQ(kt_host_numbers().back(), 9);
        EXPECT_EQ(kt_host_calls_of(9).back().regs.w[3] & 0xFF, 7);
        EXPECT_EQ(kt_host_calls_of(47).size(), 1u);
        if (!full) {
            EXPECT_EQ(spawned(), (std::vector<KtStageRecord>{{0, 0x17, 0xFF, 640, 480, 0, 0xFF}}));
        }
    }
}

using KtEnemy5RunnersDiff = KtEnemy5Diff;

TEST_F(KtEnemy5RunnersDiff, AgainstTheListing) {
    uint16_t o = 0;
    // The returned closure holds o by reference and reads it when a case is set up, so o may be
    // filled in after this definition but must outlive the cases.
    auto table = [&o](uint8_t row, uint8_t c0, uint8_t c1) {
        return [&o, row, c0, c1](CpuState* c) {
            kt_poke8(*c, kt_lin(o, (uint16_t)(ENEMY5_RUNNER_LIMITS + 2 * row)), c0);
            kt_poke8(*c, kt_lin(o, (uint16_t)(ENEMY5_RUNNER_LIMITS + 2 * row + 1)), c1);
        };
    };
    o = host.overlay;
    std::vector<KtDiffCase> wait, pick, adv, dash;
    // These x values lie on either side of both limits with the camera at 1000: 96 and 97 for
    // column 0, 175 and 176 for column 1. Frames 3 and 16 do the same for the pick's frame limit.
    for (uint16_t x : {1096, 1097, 1175, 1176})
        for (uint8_t p : {0, 1})
            for (uint16_t f : {3, 16}) {
                std::string n = "x " + std::to_string(x) + " pattern " + std::to_string(p) + " frame " + std::to_string(f);
                auto obj = [&](std::function<void(CpuState*)> more) {
                    return regs(1000, 0, kt_enemy5_object(64, f, {{ROW, 2}, {X, x}, {STEP, p}, {ENEMY_OBJ_STRENGTH, 3}},
                                                          more));
                };
                auto t = table(2, 0x60, 0xB0);
                wait.push_back({n, obj(t)});
                dash.push_back({n, obj(t)});
                adv.push_back({n, obj([t](CpuState* c) { t(c); kt_host_set_player(c, 1096, 0); })});
                pick.push_back({n, obj([t](CpuState* c) { t(c); answer(c, 23, 2); })});
            }
    stage(0x4125, enemy5_4125, wait);
    stage(0x4151, enemy5_4151, pick);
    stage(0x418A, enemy5_418a, adv);
    stage(0x41D2, enemy5_41d2, dash);
    near(0x4333, enemy5_4333, {{"row 7 column 1", regs(kt_enemy5_object(64, 1, {{ROW, 7}}, [&o](CpuState* c) {
                                    kt_poke8(*c, kt_lin(o, 0x4356), 0x99);
                                    c->ax = 1;
                                }))}});
    near(0x4204, enemy5_4204, {{"ret", regs()}});

    std::vector<KtDiffCase> ride;
    // -1 leaves the table without a carrier, and 0 ends the search at its first record. Frames 1
    // to 4 cover the four values of frame & 3, and patterns 0 and 2 run without and with the shot.
    for (int carrier : {-1, 0, 3, 24})
        for (uint16_t f : {1, 2, 3, 4})
            for (uint8_t p : {0, 2})
                ride.push_back({"carrier " + std::to_string(carrier) + " frame " + std::to_string(f) + " pattern " +
                                    std::to_string(p),
                                regs(kt_enemy5_object(64, f, {{STEP, p}}, [carrier](CpuState* c) {
                                    if (carrier < 0) return;
                                    rec8(c, carrier, TYPE, 0x2F);
                                    kt_host_set_rec16(c, carrier, ENEMY_OBJ_X, 300);
                                    kt_host_set_rec16(c, carrier, ENEMY_OBJ_Y, 500);
                                }))});
    stage(0x4284, enemy5_4284, ride);

    std::vector<KtDiffCase> wobble;
    // The kind is both stored in ROW and given as the draw's answer, so a case that starts after
    // frame 1 finds the same kind as one that starts on it.
    for (uint8_t kind : {0, 1, 2})
        for (uint16_t f : {1, 2, 6, 7})
            wobble.push_back({"kind " + std::to_string(kind) + " frame " + std::to_string(f),
                              regs(kt_enemy5_object(64, f, {{ROW, kind}}, [kind](CpuState* c) { answer(c, 23, kind); }))});
    stage(0x42EA, enemy5_42ea, wobble);

    std::vector<KtDiffCase> close;
    for (int used : {0, 24})
        close.push_back({"used " + std::to_string(used),
                         regs(kt_enemy5_object(64, 5, {}, [used](CpuState* c) {
                             for (int s = 0; s < used; s++) {
                                 // The closing object's own record must keep its type and class,
                                 // or the case would no longer run the routine on it.
                                 if (s == OBJ) continue;
                                 rec8(c, s, USE, 1);
                                 // Types run from 40 to 63, so the sweep's limit falls inside the
                                 // table: slot 6 gets type 46, which stays, and slot 7 gets type
                                 // 47, which is moved.
                                 rec8(c, s, TYPE, (uint8_t)(40 + s));
                                 rec8(c, s, ENEMY_OBJ_CLASS, 0x0C);
                             }
                         }))});
    stage(0x4357, enemy5_4357, close);
}

}  // namespace

}  // namespace enemy5_runners_test
