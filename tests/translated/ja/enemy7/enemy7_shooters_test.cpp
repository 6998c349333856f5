// The shooters and the gated attack against their descriptions on the fake
// main program: the burst's frames and places, the thrower's pairs and the
// reserve of free records, the waiter's gate and draws, the sequence's
// flags, children and phases, the closing routine's two branches by the
// first five slots and the children's direction cycle; then each routine
// against its listing in the differential runner.
#include "tests/translated/ja/enemy7/enemy7_rig.h"

namespace enemy7_shooters_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, FALL = ENEMY_OBJ_FALL_SPEED,
    TYPE = ENEMY_OBJ_TYPE, PAT = ENEMY_OBJ_ANIM_STEP, CNT = ENEMY_OBJ_ANIM_COUNT, F8 = ENEMY_OBJ_FLAGS,
    F9 = ENEMY_OBJ_CONTACT, CARRIED = ENEMY_OBJ_CARRIED, PHASE = ENEMY7_OBJ_PHASE,
};
const int FRAME = W(ENEMY_OBJ_FRAME);
const uint16_t OX = KtEnemyStage::OX, OY = KtEnemyStage::OY;

class KtEnemy7Shooters : public KtEnemy7Stage {
  protected:
    // The types these routines create, and a direction cycle of their own.
    void SetUp() override {
        KtEnemy7Stage::SetUp();
        for (int t : {0x43, 0x4B, 0x30, 0x17, 21}) {
            KtEnemyType d = kt_distinct_type();
            d.cls = (uint8_t)t, d.off_screen = 0, d.speed_x = 8, d.speed_y = 4;
            kt_enemy_type(im, t, d);
        }
        for (int k = 0; k < 16; k++) kt_image_put(im.image, (uint16_t)(ENEMY7_DIRECTION_CYCLE + k), {(uint8_t)(16 * k + 3)});
        place();
        fresh();
    }
    uint8_t gate() { return image8(ENEMY7_MODE1_GATE); }
    void set_gate(uint8_t v) { kt_poke8(*cpu, kt_lin(host.overlay, ENEMY7_MODE1_GATE), v); }
    // The records in use besides the object, in slot order.
    std::vector<KtStageRecord> made() {
        std::vector<KtStageRecord> out;
        for (int s = 0; s < 25; s++)
            if (s != obj && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) == 1) out.push_back(kt_stage_record(cpu, s));
        return out;
    }
    // All but `free_left` of the first 24 records in use (the object's own
    // among them).
    void leave_free(int free_left) {
        int used = 24 - free_left;
        for (int s = 0; s < 24 && used > 1; s++)
            if (s != obj) kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 1), used--;
    }
    // Service 23 answering the given DLs in turn.
    void draws(std::vector<uint8_t> dl) {
        auto at = std::make_shared<size_t>(0);
        host.enemy[23] = [dl, at](CpuState* c) { rt_set_lo(&c->dx, dl[(*at)++ % dl.size()]); };
    }
    std::vector<uint16_t> effects() {
        std::vector<uint16_t> out;
        for (const KtHostCall& c : kt_host_calls_of(12)) out.push_back(c.regs.w[1]);
        return out;
    }
};

TEST_F(KtEnemy7Shooters, BurstOnFramesNineToTwentySevenThenModeZero) {
    for (uint8_t dir : {64, 192, 128}) {
        int shots = 0;
        for (uint16_t f = 1; f <= 31; f++) {
            SCOPED_TRACE(std::to_string(dir) + " frame " + std::to_string(f));
            fresh();
            put({{DIR, dir}, {FRAME, f}, {MODE, 2}});
            EXPECT_EQ(call_polled(enemy7_347d), V{0x34CD});
            bool shot = f > 6 && f < 30 && f % 3 == 0;
            uint16_t x = dir == 128 ? OX : dir < 128 ? OX + 4 : OX - 4;
            if (shot) {
                shots++;
                // The eighth free record: slots 0-2, 4-8.
                EXPECT_EQ(made(), (std::vector<KtStageRecord>{{8, 0x43, 0xFF, x, OY, dir, 0xFF}}));
                EXPECT_EQ(effects(), V{0x25});
            } else {
                EXPECT_TRUE(made().empty());
                EXPECT_EQ(kt_host_numbers(), V{});
            }
            EXPECT_EQ(f8(MODE), f >= 30 ? 0 : 2);
        }
        EXPECT_EQ(shots, 7);
    }
    // No record to spare: no shot, the effect all the same.
    fresh();
    leave_free(7);
    put({{FRAME, 9}});
    call_polled(enemy7_347d);
    EXPECT_EQ(kt_host_rec8(cpu, 24, ENEMY_OBJ_IN_USE), 0);
    EXPECT_EQ(effects(), V{0x25});
}

TEST_F(KtEnemy7Shooters, ThrowerPairsFlagsAndItsEnd) {
    struct T {
        uint8_t pattern, count;
        uint16_t frame;
        bool pair;
        uint8_t flags;
        uint8_t mode;
    } ts[] = {
        {5, 2, 3, true, 1, 7}, {5, 1, 3, false, 1, 7}, {4, 2, 3, false, 1, 7}, {6, 2, 3, false, 1, 7},
        {3, 2, 3, false, 0, 7}, {7, 0, 3, false, 0, 7}, {0, 0, 24, false, 0, 7}, {0, 0, 25, false, 0, 0},
        {5, 2, 25, true, 1, 0},
    };
    for (const T& t : ts) {
        SCOPED_TRACE(std::to_string(t.pattern) + "/" + std::to_string(t.count) + " frame " + std::to_string(t.frame));
        fresh();
        put({{PAT, t.pattern}, {CNT, t.count}, {FRAME, t.frame}, {MODE, 7}, {F8, 1 - t.flags}, {F9, 1 - t.flags}});
        EXPECT_EQ(call_polled(enemy7_3600), V{0x366A});
        if (t.pair) {
            EXPECT_EQ(made(), (std::vector<KtStageRecord>{{8, 0x4B, 0xFF, OX, OY - 20, 0x20, 0xFF},
                                                          {9, 0x4B, 0xFF, OX, OY - 20, 0xE0, 0xFF}}));
            EXPECT_EQ(kt_host_rec8(cpu, 8, FALL), 0xF6);
            EXPECT_EQ(kt_host_rec8(cpu, 9, FALL), 0xF6);
            EXPECT_EQ(effects(), V{0x19});
        } else {
            EXPECT_TRUE(made().empty());
            EXPECT_EQ(kt_host_numbers(), V{});
        }
        EXPECT_EQ(f8(F8), t.flags);
        EXPECT_EQ(f8(F9), t.flags);
        EXPECT_EQ(f8(MODE), t.mode);
    }
    // A second frame of the same pattern throws another pair.
    fresh();
    put({{PAT, 5}, {CNT, 2}, {FRAME, 3}});
    call_polled(enemy7_3600);
    set16(ENEMY_OBJ_FRAME, 4);
    call_polled(enemy7_3600);
    EXPECT_EQ(made().size(), 4u);
    EXPECT_EQ(effects(), (V{0x19, 0x19}));
    // Exactly eight free records: the first is made, the second not.
    fresh();
    leave_free(8);
    put({{PAT, 5}, {CNT, 2}, {FRAME, 3}});
    call_polled(enemy7_3600);
    EXPECT_EQ(kt_stage_record(cpu, 23), (KtStageRecord{23, 0x4B, 0xFF, OX, OY - 20, 0x20, 0xFF}));
    EXPECT_EQ(kt_host_rec8(cpu, 23, FALL), 0xF6);
    EXPECT_EQ(kt_host_rec8(cpu, 24, ENEMY_OBJ_IN_USE), 0);
    EXPECT_EQ(effects(), V{0x19});
}

TEST_F(KtEnemy7Shooters, WaiterDrawsOnlyWhileTheGateIsFree) {
    struct Wt {
        const char* what;
        uint8_t pattern, gate_before, dl;
        V services;
        uint8_t mode, gate_after;
    } ws[] = {
        {"gate held", 1, 1, 2, V{}, 5, 1},
        {"free, draws 2", 1, 0, 2, V{23}, 1, 1},
        {"free, draws 1", 1, 0, 1, V{23}, 5, 0},
        {"gate 2 counts as free", 1, 2, 2, V{23}, 1, 1},
        {"pattern 2", 2, 0, 2, V{}, 5, 0},
    };
    for (const Wt& w : ws) {
        SCOPED_TRACE(w.what);
        fresh();
        set_gate(w.gate_before);
        draws({w.dl});
        put({{PAT, w.pattern}, {MODE, 5}, {FRAME, 9}});
        EXPECT_EQ(call_polled(enemy7_367c), V{0x36A7});
        EXPECT_EQ(kt_host_numbers(), w.services);
        if (!w.services.empty()) {
            EXPECT_EQ(kt_host_calls_of(23)[0].regs.w[3] >> 8, 3);  // DH
        }
        EXPECT_EQ(f8(MODE), w.mode);
        if (w.mode == 1) {
            EXPECT_EQ(f8(SET), 1);
        }
        EXPECT_EQ(gate(), w.gate_after);
    }
    // A longer pattern 1 gives a draw on every frame until one hits; a
    // second waiter then finds the gate held.
    fresh();
    set_gate(0);
    draws({0, 1, 0, 2});
    put({{PAT, 1}, {MODE, 5}});
    int frames = 0;
    while (f8(MODE) == 5 && frames < 10) call_polled(enemy7_367c), frames++;
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(kt_host_calls_of(23).size(), 4u);
    obj = 4;
    fresh();
    put({{PAT, 1}, {MODE, 5}});
    call_polled(enemy7_367c);
    EXPECT_EQ(kt_host_calls_of(23).size(), 0u);
    EXPECT_EQ(f8(MODE), 5);
}

TEST_F(KtEnemy7Shooters, SequenceFlagsChildrenPhasesAndEnd) {
    // Frame by frame through a sequence whose pattern reaches 42 at 50.
    fresh();
    set_gate(1);
    draws({7, 12});
    put({{MODE, 1}});
    for (uint16_t f = 1; f <= 50; f++) {
        SCOPED_TRACE(f);
        host.calls.clear();
        set16(ENEMY_OBJ_FRAME, f);
        set8(PAT, (uint8_t)(f == 50 ? 42 : 10));
        EXPECT_EQ(call_polled(enemy7_36ad), V{0x3738});
        EXPECT_EQ(f8(F8), f >= 20 && f < 46 ? 1 : 0);
        if (f == 20) {
            EXPECT_EQ(effects(), V{0x29});
        }
        if (f == 35) {
            EXPECT_EQ(kt_host_numbers(), (V{23, 23}));
            for (const KtHostCall& c : kt_host_calls_of(23)) EXPECT_EQ(c.regs.w[3] >> 8, 0x10);
            EXPECT_EQ(made(), (std::vector<KtStageRecord>{{8, 0x30, 0xFF, OX - 4, OY - 6, 0xFF, 0xFF},
                                                          {9, 0x30, 0xFF, OX + 5, OY - 6, 0xFF, 0xFF}}));
            EXPECT_EQ(kt_host_rec8(cpu, 8, PHASE), 7);
            EXPECT_EQ(kt_host_rec8(cpu, 9, PHASE), 12);
        } else if (f != 20) {
            EXPECT_EQ(kt_host_numbers(), V{});
        }
        EXPECT_EQ(f8(MODE), f == 50 ? 0 : 1);
        EXPECT_EQ(gate(), f == 50 ? 0 : 1);
    }
    EXPECT_EQ(made().size(), 2u);
    // Pattern 42 before frame 35: the end, no child, the gate free.
    fresh();
    set_gate(1);
    put({{MODE, 1}, {FRAME, 30}, {PAT, 42}});
    call_polled(enemy7_36ad);
    EXPECT_EQ(f8(MODE), 0);
    EXPECT_EQ(gate(), 0);
    EXPECT_TRUE(made().empty());
    // Exactly eight free records: the first child with its phase; the
    // second not made, its draw made all the same and written nowhere.
    fresh();
    leave_free(8);
    draws({5, 9});
    put({{MODE, 1}, {FRAME, 35}, {PAT, 10}});
    call_polled(enemy7_36ad);
    EXPECT_EQ(kt_stage_record(cpu, 23), (KtStageRecord{23, 0x30, 0xFF, OX - 4, OY - 6, 0xFF, 0xFF}));
    EXPECT_EQ(kt_host_rec8(cpu, 23, PHASE), 5);
    EXPECT_EQ(kt_host_numbers(), (V{23, 23}));
    for (int s = 0; s < 25; s++)
        if (s != 23) {
            EXPECT_EQ(kt_host_rec8(cpu, s, PHASE), 0) << s;
        }
}

TEST_F(KtEnemy7Shooters, ChildStepsThroughTheCycle) {
    fresh();
    put({{PHASE, 15}, {MODE, 3}, {FRAME, 6}});
    set16(ENEMY_OBJ_X_FRACTION, 0xC123);
    EXPECT_EQ(call_polled(enemy7_3792), V{0x37BC});
    EXPECT_EQ(f8(DIR), 16 * 15 + 3);
    EXPECT_EQ(f8(PHASE), 16);
    EXPECT_EQ(f8(MODE), 3);
    EXPECT_EQ(f8(SET), 3);
    EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
    // Entry 0 next; the mode follows the fraction's top bits every frame.
    for (uint16_t frac : {0x3FFF, 0x4000, 0x8000}) {
        SCOPED_TRACE(frac);
        set16(ENEMY_OBJ_X_FRACTION, frac);
        set16(ENEMY_OBJ_FRAME, 9);
        call_polled(enemy7_3792);
        EXPECT_EQ(f8(MODE), frac >> 14);
        EXPECT_EQ(f8(SET), frac >> 14);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
    }
    EXPECT_EQ(f8(PHASE), 19);
    EXPECT_EQ(f8(DIR), 16 * 2 + 3);  // entry 18 AND 0Fh
    // Past 255 the phase wraps; only its low four bits count.
    put({{PHASE, 0xFF}});
    call_polled(enemy7_3792);
    EXPECT_EQ(f8(DIR), 16 * 15 + 3);
    EXPECT_EQ(f8(PHASE), 0);
}

TEST_F(KtEnemy7Shooters, ClosingRoutineByTheFirstFiveSlots) {
    struct C {
        const char* what;
        int self;                  // the object's slot
        std::vector<int> active;   // other slots in use among 0-4
        bool ends;                 // service 9, sweep and type 17h
    } cs[] = {
        {"itself alone among 0-4", 3, {}, true},
        {"outside, one active", 10, {1}, true},
        {"outside, none active", 10, {}, false},
        {"itself and another", 3, {0}, false},
        {"outside, five active", 10, {0, 1, 2, 3, 4}, false},
    };
    for (const C& c : cs) {
        SCOPED_TRACE(c.what);
        obj = c.self;
        fresh();
        for (int s : c.active) kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 1);
        set_gate(1);
        put({{TYPE, 5}, {CARRIED, 0xFF}});
        V polls = call_polled(enemy7_373b);
        EXPECT_EQ(polls, V(5, 0x3757));  // the LOOP, no jump to a RETF
        EXPECT_EQ(gate(), 0);
        V numbers = kt_host_numbers();
        if (c.ends) {
            ASSERT_FALSE(numbers.empty());
            EXPECT_EQ(numbers.front(), 9);
            EXPECT_EQ(kt_host_calls_of(9)[0].regs.w[3] & 0xFF, 7);  // DL
            EXPECT_EQ(kt_host_calls_of(47).size(), 1u);              // the sweep
            EXPECT_EQ(kt_host_calls_of(15).size(), 0u);
            EXPECT_EQ(f8(CARRIED), 24);
            EXPECT_EQ(f8(TYPE), 5);
            // The first free record of the first 24.
            int first = 0;
            while (kt_host_rec8(cpu, first, ENEMY_OBJ_IN_USE) == 1 && kt_host_rec8(cpu, first, TYPE) != 0x17) first++;
            EXPECT_EQ(kt_stage_record(cpu, first), (KtStageRecord{first, 0x17, 0xFF, OX, OY, 0, 0xFF}));
        } else {
            EXPECT_EQ(kt_host_calls_of(9).size(), 0u);
            ASSERT_FALSE(numbers.empty());
            EXPECT_EQ(numbers.back(), 15);
            EXPECT_EQ(kt_host_calls_of(15)[0].regs.w[3], 4);  // DX
            EXPECT_EQ(f8(TYPE), 21);
            EXPECT_EQ(f8(CARRIED), 0xFF);
        }
    }
}

// Every register a service need not keep comes back marked: the phases
// still land in the children (service 23 keeps DI), the waiter reads only
// DL, and the closing routine's records and calls come out as before.
TEST_F(KtEnemy7Shooters, OnlyTheRegistersTheServicesKeep) {
    host.mark_unrelied = true;
    fresh();
    set_gate(0);
    draws({3, 14});
    put({{MODE, 1}, {FRAME, 35}, {PAT, 10}});
    call_polled(enemy7_36ad);
    EXPECT_EQ(made(), (std::vector<KtStageRecord>{{8, 0x30, 0xFF, OX - 4, OY - 6, 0xFF, 0xFF},
                                                  {9, 0x30, 0xFF, OX + 5, OY - 6, 0xFF, 0xFF}}));
    EXPECT_EQ(kt_host_rec8(cpu, 8, PHASE), 3);
    EXPECT_EQ(kt_host_rec8(cpu, 9, PHASE), 14);
    fresh();
    draws({2});
    put({{PAT, 1}, {MODE, 5}});
    call_polled(enemy7_367c);
    EXPECT_EQ(f8(MODE), 1);
    EXPECT_EQ(gate(), 1);
    for (int self : {3, 10}) {
        SCOPED_TRACE(self);
        obj = self;
        fresh();
        put({{TYPE, 5}, {CARRIED, 0xFF}});
        call_polled(enemy7_373b);
        if (self == 3) {
            EXPECT_EQ(kt_host_numbers().front(), 9);
            EXPECT_EQ(kt_stage_record(cpu, 0), (KtStageRecord{0, 0x17, 0xFF, OX, OY, 0, 0xFF}));
        } else {
            EXPECT_EQ(kt_host_numbers().back(), 15);
            EXPECT_EQ(kt_host_calls_of(15)[0].regs.w[3], 4);
            EXPECT_EQ(f8(TYPE), 21);
        }
    }
}

// The translations against the listing over the same inputs.
struct KtEnemy7ShootersDiff : KtEnemy7Diff {
    KtEnemyImage shooter_image() {
        KtEnemyImage im = stage_image();
        for (int t : {0x43, 0x4B, 0x30, 0x17, 21}) kt_enemy_type(im, t, kt_late_type(t, (uint8_t)(t & 0x1F)));
        for (int k = 0; k < 16; k++) im.image.file[ENEMY7_DIRECTION_CYCLE + k] = (uint8_t)(0x10 * k);
        return im;
    }
    void run(uint16_t entry, TranslatedFn fn, const std::vector<KtDiffCase>& cases) {
        KtEnemyImage im = shooter_image();
        SCOPED_TRACE(entry);
        expect(diff(im, e7, entry, fn, true), cases);
    }
    // The object with `more`, the gate byte at `g`, slots `used` in use.
    std::function<void(CpuState*)> with(uint8_t g, std::vector<int> used, std::function<void(CpuState*)> more) {
        uint16_t seg = host.overlay;
        return regs(moving(64, [=](CpuState* c) {
            kt_poke8(*c, kt_lin(seg, ENEMY7_MODE1_GATE), g);
            for (int s : used) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
            more(c);
        }));
    }
};

TEST_F(KtEnemy7ShootersDiff, AgainstTheListing) {
    std::vector<int> none, crowded;
    for (int s = 0; s < 16; s++) crowded.push_back(s);  // the object's own slot among them: eight free
    std::vector<KtDiffCase> burst, thrower, waiter, sequence, child, closing;
    for (uint16_t f : {6, 7, 9, 27, 29, 30})
        for (uint8_t d : {64, 128, 200})
            burst.push_back({"frame " + std::to_string(f) + " dir " + std::to_string(d), with(0, f == 9 ? crowded : none, [=](CpuState* c) {
                                 obj16(c, ENEMY_OBJ_FRAME, f);
                                 obj8(c, DIR, d);
                             })});
    run(0x347D, enemy7_347d, burst);
    for (uint8_t p : {3, 4, 5, 7})
        for (uint8_t n : {1, 2})
            for (uint16_t f : {24, 25})
                for (bool full : {false, true})
                    thrower.push_back({"pattern " + std::to_string(p) + "/" + std::to_string(n) + " frame " +
                                           std::to_string(f) + (full ? " crowded" : ""),
                                       with(0, full ? crowded : none, [=](CpuState* c) {
                                           obj8(c, PAT, p);
                                           obj8(c, CNT, n);
                                           obj16(c, ENEMY_OBJ_FRAME, f);
                                       })});
    run(0x3600, enemy7_3600, thrower);
    for (uint8_t p : {1, 2})
        for (uint8_t g : {0, 1, 2})
            for (uint8_t dl : {1, 2})
                waiter.push_back({"pattern " + std::to_string(p) + " gate " + std::to_string(g) + " dl " + std::to_string(dl),
                                  with(g, none, [=](CpuState* c) {
                                      obj8(c, PAT, p);
                                      answer(c, 23, dl);
                                  })});
    run(0x367C, enemy7_367c, waiter);
    for (uint16_t f : {19, 20, 35, 46})
        for (uint8_t p : {41, 42})
            for (bool full : {false, true})
                sequence.push_back({"frame " + std::to_string(f) + " pattern " + std::to_string(p) + (full ? " crowded" : ""),
                                    with(1, full ? crowded : none, [=](CpuState* c) {
                                        obj16(c, ENEMY_OBJ_FRAME, f);
                                        obj8(c, PAT, p);
                                        answer(c, 23, 11);
                                    })});
    run(0x36AD, enemy7_36ad, sequence);
    for (uint8_t ph : {0, 15, 0xFF})
        for (uint16_t frac : {0x0000, 0x7FFF, 0xC000})
            child.push_back({"phase " + std::to_string(ph) + " fraction " + std::to_string(frac), with(0, none, [=](CpuState* c) {
                                 obj8(c, PHASE, ph);
                                 obj16(c, ENEMY_OBJ_X_FRACTION, frac);
                             })});
    run(0x3792, enemy7_3792, child);
    const std::vector<std::vector<int>> firsts = {{}, {0}, {0, 1}, {4}, {0, 1, 2, 3, 4}};
    for (const auto& used : firsts)
        closing.push_back({"slots " + std::to_string(used.size()), with(1, used, [](CpuState*) {})});
    run(0x373B, enemy7_373b, closing);
}

}  // namespace

}  // namespace enemy7_shooters_test
