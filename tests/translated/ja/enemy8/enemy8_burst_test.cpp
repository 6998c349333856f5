// The burst ends, the burst and the fragment against their descriptions on
// the fake main program: the fragments' records against a table made from
// the draws, their number from the free records, the effects in order, the
// mode set before the stop; the fragment's draw on its first frame only;
// and every routine against its listing in the differential runner.
#include "tests/translated/ja/enemy8/enemy8_rig.h"
#include "tests/translated/modules/enemylib/enemy_burst_cases.h"

namespace enemy8_burst_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, TYPE = ENEMY_OBJ_TYPE,
    FALL = ENEMY_OBJ_FALL_SPEED, STR = ENEMY_OBJ_STRENGTH,
};
enum { PIECE = 68, OWN_TYPE = 7 };
enum { RBX = 1, RDX = 3 };

struct Piece {
    uint8_t direction, speed;
};

class KtEnemy8Burst : public KtEnemy8Stage {
  protected:
    void SetUp() override {
        KtEnemy8Stage::SetUp();
        for (int t : {(int)OWN_TYPE, 18, 19, 20, 21, (int)PIECE}) {
            KtEnemyType d = kt_distinct_type();
            d.cls = (uint8_t)t, d.off_screen = 0, d.strength = (uint8_t)(0x40 + t);
            kt_enemy_type(im, t, d);
        }
        place();
    }
    void dying(std::vector<uint8_t> answers) {
        fresh();
        set8(TYPE, OWN_TYPE);
        set8(MODE, 5);
        set8(SET, 6);
        set8(STR, 9);
        set16(ENEMY_OBJ_FRAME, 33);
        set16(ENEMY_OBJ_X, 0x1234);
        set16(ENEMY_OBJ_Y, 0x0456);
        script_draws(answers);
    }
    std::vector<int> piece_slots() { return slots_of_type(PIECE); }
};

std::vector<Piece> model(const std::vector<uint8_t>& d) {
    std::vector<Piece> out;
    for (int k = 0; k < 4; k++) out.push_back({(uint8_t)(d[2 * k] - 32), (uint8_t)(d[2 * k + 1] - 12)});
    for (Piece p : {Piece{64, 0xF9}, Piece{192, 0xF9}, Piece{32, 0xF8}, Piece{224, 0xF8}, Piece{0, 0xF7}})
        out.push_back(p);
    return out;
}

// Each end with all records free: nine fragments at the object's place as
// the table gives them, effect 17h, then 1Bh after a change of type.
TEST_F(KtEnemy8Burst, EndsThrowNineFragments) {
    struct End {
        TranslatedFn fn;
        V effects;
        int type_from, type_to;  // the type after (18-20: any of them)
    } ends[] = {{enemy8_3a1d, {0x17, 0x1B}, 18, 20}, {enemy8_3a39, {0x17, 0x1B}, 21, 21}, {enemy8_3b09, {0x17}, OWN_TYPE, OWN_TYPE}};
    // The last draw, repeated, is also the one the change to types 18-20 takes.
    const std::vector<uint8_t> d = {0, 0, 63, 7, 32, 3, 1, 1};
    for (const End& e : ends) {
        dying(d);
        V polls = call_polled(e.fn);
        EXPECT_EQ(polls, (V{0x3B55, 0x3B55, 0x3B55, 0x3B55}));
        std::vector<int> slots = piece_slots();
        ASSERT_EQ(slots.size(), 9u);
        std::vector<Piece> want = model(d);
        EXPECT_EQ(want[0].direction, 0xE0);
        EXPECT_EQ(want[1].direction, 0x1F);
        for (int k = 0; k < 9; k++) {
            SCOPED_TRACE(k + 1);
            EXPECT_EQ(kt_stage_record(cpu, slots[k]),
                      (KtStageRecord{slots[k], PIECE, 0xFF, 0x1234, 0x0456, want[k].direction, 0xFF}));
            EXPECT_EQ(kt_host_rec8(cpu, slots[k], FALL), want[k].speed);
        }
        EXPECT_EQ(effects(), e.effects);
        EXPECT_GE(f8(TYPE), e.type_from);
        EXPECT_LE(f8(TYPE), e.type_to);
    }
}

// 3B09h sets mode 1/1 before the burst: the stop acts on the object in its
// new mode (+17 = 1, +26 = 1, the counter cleared, +3 = FFh).
TEST_F(KtEnemy8Burst, StoppingEndSetsTheModeFirst) {
    dying({5});
    call_polled(enemy8_3b09);
    EXPECT_EQ(f8(MODE), 1);
    EXPECT_EQ(f8(SET), 1);
    EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
    EXPECT_EQ(f8(STR), 0xFF);
    EXPECT_EQ(f8(TYPE), OWN_TYPE);
}

// Fewer than eight free records: no fragments, the draws still made.
TEST_F(KtEnemy8Burst, FewRecordsNoFragments) {
    for (int n : {7, 8, 9}) {
        SCOPED_TRACE(n);
        dying({10, 2});
        for (int s = 0, free_left = n; s < 24; s++) {
            if (s == SLOT) continue;
            if (free_left > 0) {
                free_left--;
                continue;
            }
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 1);
        }
        call_polled(enemy8_3b09);
        EXPECT_EQ(kt_host_calls_of(23).size(), 8u);
        EXPECT_EQ(piece_slots().size(), n < 8 ? 0u : (size_t)std::min(9, n - 7));
    }
}

TEST_F(KtEnemy8Burst, FragmentDrawsItsPatternOnFrameOne) {
    for (uint16_t frame : {1, 2, 0, 0x0101}) {
        SCOPED_TRACE(frame);
        fresh();
        host.enemy[23] = kt_host_answer_dl(3);
        set16(ENEMY_OBJ_FRAME, frame);
        set8(ENEMY_OBJ_ANIM_STEP, 9);
        V polls = call_polled(enemy8_3b9f);
        bool draws = frame == 1;
        expect({{ENEMY_OBJ_ANIM_STEP, draws ? 3 : 9}}, draws ? V{23} : V{}, 0x3BBC, polls);
        if (draws) {
            EXPECT_EQ(kt_host_calls_of(23)[0].regs.w[RDX] >> 8, 4);
        }
    }
}

using KtEnemy8BurstDiff = KtEnemy8Diff;

TEST_F(KtEnemy8BurstDiff, AgainstTheListing) {
    auto dying = [this](const char* what, uint8_t carried, int reserved, uint8_t draw) {
        return KtDiffCase{what, regs(moving(64, [=](CpuState* c) {
                              obj8(c, ENEMY_OBJ_IN_USE, 1);
                              obj8(c, ENEMY_OBJ_TYPE, 3);
                              obj8(c, ENEMY_OBJ_CARRIED, carried);
                              obj8(c, ENEMY_OBJ_MODE, 5);
                              obj16(c, ENEMY_OBJ_FRAME, 1);
                              for (int s = 0, left = reserved; s < 24 && left > 0; s++)
                                  if (s != OBJ) rec8(c, s, ENEMY_OBJ_IN_USE, 1), left--;
                              answer(c, 23, draw);
                          }))};
    };
    std::vector<KtDiffCase> cases = {dying("nothing carried", 0xFF, 0, 5), dying("carried 4", 4, 0, 63),
                                     dying("7 free", 0xFF, 16, 0), dying("9 free", 0xFF, 14, 7)};
    stage(0x3A1D, enemy8_3a1d, cases);
    stage(0x3A39, enemy8_3a39, cases);
    stage(0x3B09, enemy8_3b09, cases);
    KtEnemyImage im = stage_image();
    KtDiffRoutine s = diff(im, e8, 0x3B1A, enemy8_3b1a, false);
    for (KtDiffCase& c : cases) {
        auto more = c.setup;
        c.setup = [more](CpuState* k) { more(k), k->bp = 0x2468; };
    }
    expect(s, cases);
    std::vector<KtDiffCase> frag;
    for (uint16_t f : {0, 1, 2})
        for (uint8_t d : {0x10, 0xF0})
            frag.push_back({"frame " + std::to_string(f) + " dir " + std::to_string(d), regs(moving(d, [=](CpuState* c) {
                                obj16(c, ENEMY_OBJ_FRAME, f);
                                obj8(c, ENEMY_OBJ_GRAVITY, 1);
                                answer(c, 23, 2);
                            }))});
    stage(0x3B9F, enemy8_3b9f, frag);
}

// The words the burst saves around each draw, kept by the draw service,
// against the listing's: the order of its pushes and pops.
TEST_F(KtEnemy8BurstDiff, SavesItsRegistersAroundTheDrawsAsTheListingDoes) {
    kt_burst_saved_words_expect(*this, e8, 0x3B1A, enemy8_3b1a, 64);
}

}  // namespace

}  // namespace enemy8_burst_test
