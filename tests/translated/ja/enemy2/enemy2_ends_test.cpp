// The end routines and the burst against their descriptions on the fake
// main program: the pieces' records against a table of directions and
// speeds made from the draws, their number from the free records, the
// services in order with their registers, the drop before the pieces, the
// one polling point of the burst's loop; the closing routine's sweep, its
// type-23 object and service 9; and every routine against its listing in
// the differential runner.
#include "tests/translated/ja/enemy2/enemy2_rig.h"
#include "tests/translated/modules/enemylib/enemy_burst_cases.h"

namespace enemy2_ends_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    STR = ENEMY_OBJ_STRENGTH, FLG = ENEMY_OBJ_FLAGS, CON = ENEMY_OBJ_CONTACT, DIR = ENEMY_OBJ_DIRECTION,
    MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, TYPE = ENEMY_OBJ_TYPE, FALL = ENEMY_OBJ_FALL_SPEED,
};
enum { PIECE = 67, DROPPED = 5, OWN_TYPE = 7 };
const uint16_t VALUE = 0x4A4B;  // the dying type's word for service 1
// Words of KtRegs.
enum { RAX = 0, RBX = 1, RCX = 2, RDX = 3, RDI = 5 };

struct Piece {
    uint8_t direction, speed;
};

class KtEnemy2Ends : public KtEnemy2Stage {
  protected:
    void SetUp() override {
        KtEnemy2Stage::SetUp();
        for (int t : {(int)DROPPED, (int)OWN_TYPE, 18, 19, 20, 21, 23, (int)PIECE}) {
            KtEnemyType d = kt_distinct_type();
            d.cls = (uint8_t)t, d.off_screen = 0, d.strength = (uint8_t)(0x40 + t);
            kt_enemy_type(im, t, d);
        }
        kt_enemy_value(im, OWN_TYPE, VALUE);
        place();
    }
    // The object fresh with its own type, carrying nothing, the draws
    // scripted (the last one repeated).
    void dying(std::vector<uint8_t> answers) {
        fresh();
        set8(TYPE, OWN_TYPE);
        set8(MODE, 5);
        set8(SET, 6);
        set8(FLG, 1), set8(CON, 1), set8(ENEMY_OBJ_STATE, 1), set8(STR, 9);
        set16(ENEMY_OBJ_FRAME, 33);
        script_draws(answers);
    }
    // The pieces made, in slot order: their records.
    std::vector<int> piece_slots() { return slots_of_type(PIECE); }
    // DH of every draw.
    V ranges() {
        V out;
        for (const KtHostCall& c : kt_host_calls_of(23)) out.push_back(c.regs.w[RDX] >> 8);
        return out;
    }
};

// The pieces as the description's table gives them for the draws d (four
// pairs: direction draw, speed draw): pieces 1-4 (draw - 32, draw - 12),
// then the five fixed ones.
std::vector<Piece> model(const std::vector<uint8_t>& d) {
    std::vector<Piece> out;
    for (int k = 0; k < 4; k++) out.push_back({(uint8_t)(d[2 * k] - 32), (uint8_t)(d[2 * k + 1] - 12)});
    for (Piece p : {Piece{64, 0xF9}, Piece{192, 0xF9}, Piece{32, 0xF8}, Piece{224, 0xF8}, Piece{0, 0xF7}})
        out.push_back(p);
    return out;
}

const V BURST_DRAWS = {64, 8, 64, 8, 64, 8, 64, 8};

TEST_F(KtEnemy2Ends, BurstPiecesFollowTheirTable) {
    const std::vector<std::vector<uint8_t>> sets = {
        {0, 0, 63, 7, 32, 3, 1, 6},      // the extremes: 224 and -12, 31 and -5, 0, 225
        {63, 7, 0, 0, 17, 1, 62, 6},
    };
    for (const auto& d : sets) {
        dying(d);
        set16(ENEMY_OBJ_X, 0x1234);
        set16(ENEMY_OBJ_Y, 0x0456);
        V polls = call_polled(enemy2_39df);
        // The loop's jump on each of its four passes; the RETF has no polling point.
        EXPECT_EQ(polls, (V{0x3A2B, 0x3A2B, 0x3A2B, 0x3A2B}));
        EXPECT_EQ(ranges(), BURST_DRAWS);  // direction, speed, ... in that order
        std::vector<int> slots = piece_slots();
        ASSERT_EQ(slots.size(), 9u);
        std::vector<Piece> want = model(d);
        for (int k = 0; k < 9; k++) {
            SCOPED_TRACE(k + 1);
            // Slot 3 is the object: the eighth record not reserved is slot 8,
            // and each piece takes the next.
            EXPECT_EQ(slots[k], 8 + k);
            EXPECT_EQ(kt_stage_record(cpu, slots[k]), (KtStageRecord{8 + k, PIECE, 0xFF, 0x1234, 0x0456, want[k].direction, 0xFF}));
            EXPECT_EQ(kt_host_rec8(cpu, slots[k], FALL), want[k].speed);
        }
        // The extremes of the drawn pieces.
        if (d[0] == 0) {
            EXPECT_EQ(want[0].direction, 224);
            EXPECT_EQ((int8_t)want[0].speed, -12);
            EXPECT_EQ(want[1].direction, 31);
            EXPECT_EQ((int8_t)want[1].speed, -5);
        }
    }
}

TEST_F(KtEnemy2Ends, BurstMakesAsManyPiecesAsTheRecordsAllow) {
    // N records among the first 24 not reserved (byte +2 not 1): the object
    // itself is reserved, the rest reserved from the top down.
    for (int n : {5, 7, 8, 9, 12, 16, 17, 23}) {
        SCOPED_TRACE(n);
        dying({10, 2, 10, 2, 10, 2, 10, 2});
        for (int s = 0, free_left = n; s < 24; s++) {
            if (s == SLOT) continue;
            if (free_left > 0) {
                free_left--;
                // A record in use but not reserved counts as not reserved.
                if (s == 1) kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 2);
            } else {
                kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 1);
                kt_host_set_rec8(cpu, s, TYPE, 1);
            }
        }
        call_polled(enemy2_39df);
        int made = std::max(0, std::min(9, n - 7));
        std::vector<int> slots = piece_slots();
        ASSERT_EQ((int)slots.size(), made);
        // The missing ones are always the last of the table.
        std::vector<Piece> want = model({10, 2, 10, 2, 10, 2, 10, 2});
        for (int k = 0; k < made; k++) {
            EXPECT_EQ(kt_host_rec8(cpu, slots[k], DIR), want[k].direction) << k;
            EXPECT_EQ(kt_host_rec8(cpu, slots[k], FALL), want[k].speed) << k;
        }
        // All the draws, the stop and the effect still happen.
        EXPECT_EQ(kt_host_numbers(), (V{1, 23, 23, 23, 23, 23, 23, 23, 23, 12}));
        EXPECT_EQ(f8(STR), 0xFF);
        EXPECT_EQ(effects(), V{0x17});
    }
}

TEST_F(KtEnemy2Ends, EndRoutinesInOrder) {
    struct Case {
        const char* what;
        TranslatedFn fn;
        V services;  // in order
        V effects;   // BX of each service 12
        int pieces;
    } cases[] = {
        {"die_stop", enemy2_386b, V{1}, V{}, 0},
        {"die_burst", enemy2_39df, V{1, 23, 23, 23, 23, 23, 23, 23, 23, 12}, V{0x17}, 9},
        {"die_burst_type18_20", enemy2_38f3, V{1, 23, 23, 23, 23, 23, 23, 23, 23, 12, 23, 12}, V{0x17, 0x1B}, 9},
        {"die_burst_type21", enemy2_390f, V{1, 23, 23, 23, 23, 23, 23, 23, 23, 12, 12}, V{0x17, 0x1B}, 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        dying({2});
        V polls = call_polled(k.fn);
        const V loop = {0x3A2B, 0x3A2B, 0x3A2B, 0x3A2B};
        EXPECT_EQ(polls, k.pieces ? loop : V{});
        EXPECT_EQ(kt_host_numbers(), k.services);
        EXPECT_EQ(effects(), k.effects);
        // Service 1 with the dying type's word, also when nothing was carried.
        std::vector<KtHostCall> drop = kt_host_calls_of(1);
        ASSERT_EQ(drop.size(), 1u);
        EXPECT_EQ(drop[0].regs.w[RDX], VALUE);
        EXPECT_EQ((int)piece_slots().size(), k.pieces);
    }
    // What becomes of the object: the same type, stopped, in the end's mode.
    const std::pair<TranslatedFn, uint8_t> stopped[] = {{enemy2_386b, 2}, {enemy2_39df, 1}};
    for (const auto& k : stopped) {
        dying({2});
        call_polled(k.first);
        expect({{TYPE, OWN_TYPE}, {MODE, k.second}, {SET, k.second}, {W(ENEMY_OBJ_FRAME), 0}, {STR, 0xFF},
                {FLG, 0}, {CON, 0}, {ENEMY_OBJ_STATE, 0}},
               kt_host_numbers(), 0, {});
    }
    // The type changes re-initialise the record: the burst's stop is gone.
    dying({2});  // the type draw (DH = 3) answers 2 as well: type 20
    call_polled(enemy2_38f3);
    EXPECT_EQ(kt_host_calls_of(23).back().regs.w[RDX] >> 8, 3);
    EXPECT_EQ(f8(TYPE), 20);
    EXPECT_EQ(f8(STR), 0x40 + 20);
    EXPECT_EQ(f8(ENEMY_OBJ_CARRIED), 0xFF);
    dying({2});
    call_polled(enemy2_390f);
    EXPECT_EQ(f8(TYPE), 21);
    EXPECT_EQ(f8(STR), 0x40 + 21);
}

TEST_F(KtEnemy2Ends, DropComesBeforeThePieces) {
    dying({40, 4});
    set8(ENEMY_OBJ_CARRIED, DROPPED);
    call_polled(enemy2_39df);
    // The drop takes the first free record; the pieces count on from there.
    EXPECT_EQ(kt_host_rec8(cpu, 0, TYPE), DROPPED);
    EXPECT_EQ(kt_host_rec8(cpu, 0, DIR), 128);
    EXPECT_EQ(piece_slots(), (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(kt_host_numbers().front(), 1);
}

TEST_F(KtEnemy2Ends, ClosingSweepLeavesTypeTwentyThreeAndTellsTheMainProgram) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full);
        dying({});
        set16(ENEMY_OBJ_X, 777);
        set16(ENEMY_OBJ_Y, 0x0163);
        set8(DIR, 64);
        // An enemy that the sweep selects (type above 46, class AND 0Ch not
        // 0), one that it leaves (class AND 0Ch = 0).
        kt_host_set_rec8(cpu, 5, ENEMY_OBJ_IN_USE, 1), kt_host_set_rec8(cpu, 5, TYPE, 50);
        kt_host_set_rec8(cpu, 5, ENEMY_OBJ_CLASS, 4), kt_host_set_rec8(cpu, 5, ENEMY_OBJ_ANIM_STEP, 9);
        kt_host_set_rec8(cpu, 6, ENEMY_OBJ_IN_USE, 1), kt_host_set_rec8(cpu, 6, TYPE, 50);
        kt_host_set_rec8(cpu, 6, ENEMY_OBJ_CLASS, 3), kt_host_set_rec8(cpu, 6, ENEMY_OBJ_GROUP, 2);
        if (full) use_slots(0, 23);
        V polls = call_polled(enemy2_3c49);
        EXPECT_TRUE(polls.empty());
        EXPECT_EQ(kt_host_numbers(), (V{47, 9}));
        EXPECT_EQ(kt_host_rec8(cpu, 5, ENEMY_OBJ_GROUP), 0x13);
        EXPECT_EQ(kt_host_rec8(cpu, 5, ENEMY_OBJ_SCRATCH), 9);
        EXPECT_EQ(kt_host_rec8(cpu, 6, ENEMY_OBJ_GROUP), 2);
        std::vector<KtHostCall> told = kt_host_calls_of(9);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].regs.w[RDX], 0x0107);  // DL = 7, DH the y's high byte
        EXPECT_EQ(told[0].regs.w[RBX], 0x00FF);
        EXPECT_EQ(told[0].regs.w[RCX], 777);
        if (full) {
            EXPECT_EQ(told[0].regs.w[RDI], 0xFFFF);
        } else {
            EXPECT_EQ(told[0].regs.w[RDI], kt_host_record(0));
            EXPECT_EQ(kt_stage_record(cpu, 0), (KtStageRecord{0, 23, 0xFF, 777, 0x0163, 0, 0xFF}));
        }
    }
}

// The translations against the listing over the same inputs.
using KtEnemy2EndsDiff = KtEnemy2Diff;

TEST_F(KtEnemy2EndsDiff, AgainstTheListing) {
    auto dying = [this](const char* what, uint8_t carried, int reserved, uint8_t draw) {
        return KtDiffCase{what, regs(moving(64, [=](CpuState* c) {
                              obj8(c, ENEMY_OBJ_IN_USE, 1);
                              obj8(c, ENEMY_OBJ_TYPE, 3);
                              obj8(c, ENEMY_OBJ_CARRIED, carried);
                              obj8(c, ENEMY_OBJ_MODE, 5);
                              obj16(c, ENEMY_OBJ_FRAME, 40);
                              for (int s = 0, left = reserved; s < 24 && left > 0; s++)
                                  if (s != OBJ) rec8(c, s, ENEMY_OBJ_IN_USE, 1), left--;
                              answer(c, 23, draw);
                          }))};
    };
    std::vector<KtDiffCase> cases = {dying("nothing carried", 0xFF, 0, 5), dying("carried 4", 4, 0, 63),
                                     dying("7 free", 0xFF, 16, 0), dying("9 free", 0xFF, 14, 7),
                                     dying("carried, 9 free", 2, 14, 31)};
    stage(0x386B, enemy2_386b, cases);
    stage(0x38F3, enemy2_38f3, cases);
    stage(0x390F, enemy2_390f, cases);
    stage(0x39DF, enemy2_39df, cases);
    std::vector<KtDiffCase> sweep = cases;
    sweep.push_back({"swept", regs(moving(64, [](CpuState* c) {
                         obj8(c, ENEMY_OBJ_IN_USE, 1);
                         obj8(c, ENEMY_OBJ_TYPE, 50);
                         obj8(c, ENEMY_OBJ_CLASS, 8);
                         rec8(c, 7, ENEMY_OBJ_IN_USE, 1), rec8(c, 7, ENEMY_OBJ_TYPE, 60), rec8(c, 7, ENEMY_OBJ_CLASS, 4);
                     }))});
    sweep.push_back({"full", regs(moving(64, [](CpuState* c) {
                         for (int s = 0; s < 24; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
                     }))});
    stage(0x3C49, enemy2_3c49, sweep);
}

// The burst alone, near-called with what its callers leave in the other
// registers.
TEST_F(KtEnemy2EndsDiff, BurstNearCalled) {
    KtEnemyImage im = stage_image();
    KtDiffRoutine s = diff(im, e2, 0x39F0, enemy2_39f0, false);
    std::vector<KtDiffCase> cases;
    for (int reserved : {0, 15, 16, 20})
        cases.push_back({"reserved " + std::to_string(reserved), regs(moving(192, [=](CpuState* c) {
                             obj8(c, ENEMY_OBJ_IN_USE, 1);
                             for (int k = 0, left = reserved; k < 24 && left > 0; k++)
                                 if (k != OBJ) rec8(c, k, ENEMY_OBJ_IN_USE, 1), left--;
                             answer(c, 23, (uint8_t)(reserved * 3));
                             c->bp = 0x2468;
                         }))});
    expect(s, cases);
}

// The words the burst saves around each draw, kept by the draw service,
// against the listing's: the order of its pushes and pops.
TEST_F(KtEnemy2EndsDiff, SavesItsRegistersAroundTheDrawsAsTheListingDoes) {
    kt_burst_saved_words_expect(*this, e2, 0x39F0, enemy2_39f0, 192);
}

}  // namespace

}  // namespace enemy2_ends_test
