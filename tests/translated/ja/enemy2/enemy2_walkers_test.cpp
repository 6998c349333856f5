// The walkers against their descriptions on the fake main program: per case
// the record before, the player's place and the ground's answer, and the
// record, the services and the movement after, each call ending at the one
// polling point of its final JMP; the lunge and the flinch frame by frame;
// and every walker against its listing in the differential runner.
#include "tests/translated/ja/enemy2/enemy2_rig.h"

namespace enemy2_walkers_test {

namespace {

using V = std::vector<uint16_t>;
// Checks seven walking, lunging, flinching and hopping routines on the fake main program, one call
// per table row, with movement compared apart from the record. The routines work in pairs through
// the record: the ledge walker keeps its counter aside and enters the lunge's mode, and the lunge
// puts the counter back; the flinching walker and its flinch both take a strength other than 100
// for a hit. Two loops then run a routine over many frames to check its timing. The last test
// gives all seven to the differential runner, with records from walker().
enum : int {
    STR = ENEMY_OBJ_STRENGTH, G = ENEMY_OBJ_GRAVITY, BLK = ENEMY_OBJ_BLOCKED, GND = ENEMY_OBJ_ON_GROUND,
    DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, FALL = ENEMY_OBJ_FALL_SPEED,
    BX_ = ENEMY_OBJ_BOX_X, BY_ = ENEMY_OBJ_BOX_Y,
};
// Word fields as keys for KtFields. KEPT carries the walking counter over a lunge: the walker
// stores it there before it clears FRAME, and the lunge copies it back at its end.
const int FRAME = W(ENEMY_OBJ_FRAME), DY = W(ENEMY_OBJ_DY), HW = W(ENEMY_OBJ_HALF_WIDTH),
          HH = W(ENEMY_OBJ_HALF_HEIGHT), KEPT = W(ENEMY2_OBJ_WALK_FRAME);

// One call of one routine. The ground answer is installed for every row but matters only where
// service 6 is in the services list. The movement is the total of the call, so a routine that
// steps twice is told from one that steps once.
struct Case {
    const char* what;
    TranslatedFn fn;
    uint16_t end_jump;
    KtFields before;
    uint16_t px, py;  // the player
    uint8_t ground;   // service 6's answer AL (0: no ground ahead)
    KtFields after;
    V services;
    int32_t moved;
};

class KtEnemy2Walkers : public KtEnemy2Stage {
  protected:
    void run(const Case* cases, size_t n) {
        for (size_t i = 0; i < n; i++) {
            const Case& k = cases[i];
            SCOPED_TRACE(k.what);
            fresh(k.px, k.py);
            // A local copy for the lambda to capture by value, so the answer does not hang on the
            // table row.
            uint8_t ground = k.ground;
            host.enemy[6] = [ground](CpuState* c) { rt_set_lo(&c->ax, ground); };
            run_case(k.before, k.fn, k.after, k.services, k.end_jump);
            // Checked apart from run_case, whose field list does not have to name the position or
            // its fraction.
            EXPECT_EQ(moved_x(), k.moved);
        }
    }
};

// One step with 8 to the right (direction 64) and to the left (192). Expected movements are built
// from these, as 2 * L8 for two steps to the left in one call.
const int32_t R8 = KtEnemyStage::step_x(8, 64), L8 = KtEnemyStage::step_x(8, 192);
// Places on both sides of the lunge's limit in front of an object that faces right, and one behind
// it.
const uint16_t Y0 = KtEnemyStage::OY, AHEAD15 = KtEnemyStage::OX + 15, AHEAD16 = KtEnemyStage::OX + 16,
               BEHIND = KtEnemyStage::OX - 10;

TEST_F(KtEnemy2Walkers, TimedWalkerWalksOnGroundAndStopsAt200) {
    // In the air even frame 250 neither moves nor switches. On the ground the limit is a minimum,
    // as frame 1000 shows, and the step is still made on the frame that switches: frame 200 ends
    // in mode 3 and has moved by R8.
    const Case cases[] = {
        {"air, frame 250", enemy2_3831, 0x3856, {{GND, 0}, {FRAME, 250}, {MODE, 5}}, 0, 0, 1,
         {{MODE, 5}, {FRAME, 250}, {STR, 0}}, V{}, 0},
        {"ground, frame 199", enemy2_3831, 0x3856, {{GND, 1}, {FRAME, 199}, {MODE, 5}}, 0, 0, 1,
         {{MODE, 5}, {FRAME, 199}, {STR, 0}}, V{}, R8},
        {"ground, frame 200", enemy2_3831, 0x3856, {{GND, 1}, {FRAME, 200}, {MODE, 5}, {SET, 1}}, 0, 0, 1,
         {{MODE, 3}, {SET, 3}, {FRAME, 0}, {STR, 0xFF}}, V{}, R8},
        {"ground, frame 1000, left", enemy2_3831, 0x3856, {{GND, 1}, {FRAME, 1000}, {DIR, 192}}, 0, 0, 1,
         {{MODE, 3}, {STR, 0xFF}}, V{}, L8},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(KtEnemy2Walkers, LedgeWalkerTurnsAndLunges) {
    // The counter is kept AND 63: 65 becomes 1, 71 becomes 7, and 64 becomes 0 and turns. Service
    // 0 is asked in every row, yet the walker keeps its own direction: at frame 65 the player is
    // at x 0 and DIR stays 64. The lunge needs all its conditions at once, so each refusing row
    // breaks just one: distance 16, the player behind, frame 6, or a height difference of 33 where
    // 32 still passes.
    const Case cases[] = {
        // The masked counter 0: a turn without probing.
        {"frame 64", enemy2_3945, 0x3997, {{GND, 1}, {FRAME, 64}}, 0, 300, 1, {{FRAME, 0}, {DIR, 192}}, V{0}, L8},
        {"frame 0", enemy2_3945, 0x3997, {{GND, 1}, {FRAME, 0}, {DIR, 192}}, 0, 300, 0, {{FRAME, 0}, {DIR, 64}},
         V{0}, R8},
        // Ground ahead: walks on, the counter masked.
        {"frame 65, ground ahead", enemy2_3945, 0x3997, {{GND, 1}, {FRAME, 65}}, 0, 300, 1, {{FRAME, 1}, {DIR, 64}},
         V{6, 0}, R8},
        // No ground ahead: the probe turns it (and steps once), the count restarts.
        {"frame 70, edge", enemy2_3945, 0x3997, {{GND, 1}, {FRAME, 70}}, 0, 300, 0, {{FRAME, 0}, {DIR, 192}},
         V{6, 0}, 2 * L8},
        // The lunge: a band result, a distance of at most 15, counter AND 7 = 7.
        {"distance 15, frame 7", enemy2_3945, 0x3997, {{GND, 1}, {FRAME, 7}, {MODE, 5}}, AHEAD15, Y0, 1,
         {{FRAME, 0}, {KEPT, 7}, {MODE, 3}, {SET, 3}, {DIR, 64}}, V{6, 0}, R8},
        {"distance 15, frame 71", enemy2_3945, 0x3997, {{GND, 1}, {FRAME, 71}, {MODE, 5}}, AHEAD15, Y0 + 32, 1,
         {{FRAME, 0}, {KEPT, 7}, {MODE, 3}}, V{6, 0}, R8},
        {"distance 16, frame 7", enemy2_3945, 0x3997, {{GND, 1}, {FRAME, 7}, {MODE, 5}}, AHEAD16, Y0, 1,
         {{FRAME, 7}, {KEPT, 0}, {MODE, 5}}, V{6, 0}, R8},
        {"behind, frame 7", enemy2_3945, 0x3997, {{GND, 1}, {FRAME, 7}, {MODE, 5}}, BEHIND, Y0, 1,
         {{FRAME, 7}, {KEPT, 0}, {MODE, 5}}, V{6, 0}, R8},
        {"distance 15, frame 6", enemy2_3945, 0x3997, {{GND, 1}, {FRAME, 6}, {MODE, 5}}, AHEAD15, Y0, 1,
         {{FRAME, 6}, {KEPT, 0}, {MODE, 5}}, V{6, 0}, R8},
        {"distance 15, out of the band", enemy2_3945, 0x3997, {{GND, 1}, {FRAME, 7}, {MODE, 5}}, AHEAD15, Y0 + 33,
         1, {{FRAME, 7}, {MODE, 5}}, V{6, 0}, R8},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(KtEnemy2Walkers, LungeHoldsItsBoxAndHandsBack) {
    // The lunge's box holds from frame 6 to 9. Only the low bytes of the half sizes change: 1204h
    // becomes 1208h, and 3426h becomes 3412h, which is 38 down to 18 with the high byte 34h kept.
    // The box offset ECh is -20 as a signed byte. From frame 10 the box is restored, and the
    // counter resumes from KEPT, 23 in the row for frame 10, instead of from 0.
    const Case cases[] = {
        {"frame 5", enemy2_399a, 0x39DC, {{FRAME, 5}, {HW, 0x1204}, {HH, 0x3426}, {MODE, 3}}, 0, 0, 1,
         {{FRAME, 5}, {HW, 0x1204}, {HH, 0x3426}, {BX_, 0}, {BY_, 0}, {MODE, 3}}, V{}, 0},
        {"frame 6", enemy2_399a, 0x39DC, {{FRAME, 6}, {HW, 0x1204}, {HH, 0x3426}, {MODE, 3}}, 0, 0, 1,
         {{FRAME, 6}, {HW, 0x1208}, {HH, 0x3412}, {BX_, 4}, {BY_, 0xEC}, {MODE, 3}}, V{}, 0},
        {"frame 9", enemy2_399a, 0x39DC, {{FRAME, 9}, {MODE, 3}}, 0, 0, 1,
         {{FRAME, 9}, {HW, 8}, {HH, 18}, {BX_, 4}, {BY_, 0xEC}, {MODE, 3}}, V{}, 0},
        {"frame 10", enemy2_399a, 0x39DC, {{FRAME, 10}, {HW, 0x1208}, {KEPT, 23}, {MODE, 3}, {SET, 3}}, 0, 0, 1,
         {{FRAME, 23}, {HW, 0x1204}, {HH, 38}, {BX_, 0}, {BY_, 0}, {MODE, 2}, {SET, 2}}, V{}, 0},
        // Without the walker before it: +68 as the spawn left it.
        {"frame 11, nothing kept", enemy2_399a, 0x39DC, {{FRAME, 11}, {MODE, 3}}, 0, 0, 1,
         {{FRAME, 0}, {MODE, 2}, {HW, 4}, {HH, 38}}, V{}, 0},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(KtEnemy2Walkers, FlinchingPairAndHopper) {
    // Strength 100 means no hit; a hit puts it back to 100 so that the next one can be seen. The
    // walker still steps on the frame it is hit. In the flinch a hit sets the counter to 1 and
    // comes before the end test: at frame 60 with strength 0 the flinch starts again instead of
    // handing back to mode 0. For the hopper, blocked means a jump with DY FFF8h (-8) and the fall
    // speed kept at 3; otherwise the speed grows from 3 to 4 and becomes DY.
    const Case cases[] = {
        {"walker, no hit", enemy2_3adc, 0x3AFF, {{GND, 1}, {FRAME, 5}, {STR, 100}, {MODE, 0}}, 0, 0, 1,
         {{FRAME, 5}, {STR, 100}, {MODE, 0}, {DIR, 64}}, V{6}, R8},
        {"walker, first frame", enemy2_3adc, 0x3AFF, {{GND, 1}, {FRAME, 1}, {STR, 100}}, 100, 0, 1,
         {{DIR, 192}}, V{0, 6}, L8},
        {"walker, hit", enemy2_3adc, 0x3AFF, {{GND, 1}, {FRAME, 5}, {STR, 90}, {MODE, 0}}, 0, 0, 1,
         {{FRAME, 0}, {STR, 100}, {MODE, 1}, {SET, 1}}, V{6}, R8},
        {"flinch, hit", enemy2_3b02, 0x3B27, {{FRAME, 30}, {STR, 40}, {MODE, 1}}, 0, 0, 1,
         {{FRAME, 1}, {STR, 100}, {MODE, 1}}, V{}, 0},
        {"flinch, frame 59", enemy2_3b02, 0x3B27, {{FRAME, 59}, {STR, 100}, {MODE, 1}}, 0, 0, 1,
         {{FRAME, 59}, {MODE, 1}}, V{}, 0},
        {"flinch, frame 60", enemy2_3b02, 0x3B27, {{FRAME, 60}, {STR, 100}, {MODE, 1}, {SET, 1}}, 0, 0, 1,
         {{FRAME, 0}, {MODE, 0}, {SET, 0}}, V{}, 0},
        {"flinch, hit at 60", enemy2_3b02, 0x3B27, {{FRAME, 60}, {STR, 0}, {MODE, 1}}, 0, 0, 1,
         {{FRAME, 1}, {STR, 100}, {MODE, 1}}, V{}, 0},
        {"hopper, blocked", enemy2_3b63, 0x3B7D, {{BLK, 1}, {G, 1}, {FALL, 3}, {DY, 0x0100}, {FRAME, 4}}, 0, 0, 1,
         {{DY, 0xFFF8}, {FALL, 3}}, V{}, R8},
        {"hopper, falling", enemy2_3b63, 0x3B7D, {{G, 1}, {FALL, 3}, {FRAME, 4}}, 0, 0, 1, {{DY, 4}, {FALL, 4}},
         V{}, R8},
        {"hopper, first frame", enemy2_3b63, 0x3B7D, {{BLK, 1}, {FRAME, 1}}, 100, 0, 1, {{DY, 0xFFF8}, {DIR, 192}},
         V{0}, L8},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

// The flinch as the main program runs it: hits on some frames; the switch
// on the 59th frame after the last hit.
TEST_F(KtEnemy2Walkers, FlinchSwitchesOnTheFiftyNinthQuietFrame) {
    fresh(0, 0);
    set8(STR, 100);
    set8(MODE, 1);
    int last_hit = -1, switched = -1;
    // The limit of 200 ends the loop if the flinch does not finish; switched then stays -1 and the
    // check below fails.
    for (int i = 0; i < 200 && switched < 0; i++) {
        // Hits at 17 and 40 fall inside a running flinch, so each has to start the count again.
        if (i == 0 || i == 17 || i == 40) {
            // Set before the call, as the routine looks at the strength on its own frame and
            // restores 100; a single write therefore counts as a single hit.
            set8(STR, 50);
            last_hit = i;
        }
        kt_host_object_routine(cpu, SLOT, enemy2_3b02);
        if (f8(MODE) == 0) switched = i;
    }
    // The hit at 40 leaves the counter at 1, and 59 frames later it reads 60, the switching value:
    // 99 - 40 = 59.
    EXPECT_EQ(switched - last_hit, 59);
}

// The ledge walker over an unbroken walk turns every 64th frame.
TEST_F(KtEnemy2Walkers, LedgeWalkerTurnsEverySixtyFourFrames) {
    // The player is put far from the walker, because a lunge would clear the counter and shift the
    // turns.
    fresh(0, 300);
    // Ground is answered on every probe, as an edge would turn the walker early and restart its
    // count.
    host.enemy[6] = [](CpuState* c) { rt_set_lo(&c->ax, 1); };
    set8(GND, 1);
    std::vector<int> turns;
    uint8_t dir = f8(DIR);
    for (int i = 1; i <= 200; i++) {
        kt_host_object_routine(cpu, SLOT, enemy2_3945);
        // The new direction becomes the reference, so each turn is listed once, by the number of
        // its call.
        if (f8(DIR) != dir) turns.push_back(i), dir = f8(DIR);
    }
    EXPECT_EQ(turns, (std::vector<int>{64, 128, 192}));
}

using KtEnemy2WalkersDiff = KtEnemy2Diff;

// Base record for the differential cases. The half sizes have nonzero high bytes, so a translation
// that wrote a word where the listing writes a byte would differ. The order is defaults, then
// fields, then more: a case can replace the strength of 100 through its fields.
std::function<void(CpuState*)> walker(uint16_t frame, KtFields fields, std::function<void(CpuState*)> more = nullptr) {
    return moving(64, [=](CpuState* c) {
        obj16(c, ENEMY_OBJ_FRAME, frame);
        obj8(c, ENEMY_OBJ_MODE, 5);
        obj8(c, ENEMY_OBJ_STRENGTH, 100);
        obj16(c, ENEMY_OBJ_HALF_WIDTH, 0x1206);
        obj16(c, ENEMY_OBJ_HALF_HEIGHT, 0x0309);
        obj8(c, ENEMY_OBJ_GRAVITY, 1);
        obj8(c, ENEMY_OBJ_FALL_SPEED, 5);
        obj_fields(c, fields);
        if (more) more(c);
    });
}

TEST_F(KtEnemy2WalkersDiff, AgainstTheListing) {
    // Puts the player in place and scripts the ground answer in one step, to be passed as walker's
    // last argument.
    auto player = [](uint16_t x, uint16_t y, uint8_t ground) {
        return [=](CpuState* c) {
            kt_host_set_player(c, x, y);
            answer(c, 6, ground);
        };
    };
    // The object at (300, 150) facing right (moving()).
    std::vector<KtDiffCase> timed;
    for (uint8_t ground : {0, 1})
        for (uint16_t f : {199, 200, 900})
            timed.push_back({"ground " + std::to_string(ground) + " frame " + std::to_string(f),
                             regs(walker(f, {{GND, ground}}))});
    stage(0x3831, enemy2_3831, timed);

    std::vector<KtDiffCase> ledge;
    // With the object at (300, 150), x 315 is the last distance that lunges and y 182 the last
    // height within the band. Frame 15 serves there because 15 AND 7 is 7. The edge on frame 7
    // brings both reasons together: no ground ahead and a player within reach.
    struct L {
        const char* what;
        uint16_t frame, px, py;
        uint8_t ground;
    } ls[] = {{"frame 64", 64, 0, 400, 1},        {"frame 65 ground", 65, 0, 400, 1},
              {"frame 70 edge", 70, 0, 400, 0},   {"lunge at 15", 7, 315, 150, 1},
              {"16 ahead", 7, 316, 150, 1},       {"behind", 7, 290, 150, 1},
              {"frame 6", 6, 315, 150, 1},        {"edge on frame 7", 7, 315, 150, 0},
              {"band edge", 15, 310, 182, 1},     {"out of band", 15, 310, 183, 1}};
    for (const L& l : ls) ledge.push_back({l.what, regs(walker(l.frame, {{GND, 1}}, player(l.px, l.py, l.ground)))});
    stage(0x3945, enemy2_3945, ledge);

    std::vector<KtDiffCase> lunge;
    // The kept 0123h does not fit a byte and lies above 63, so a copy back that dropped the high
    // byte or masked the value would show.
    for (uint16_t f : {5, 6, 9, 10, 11})
        lunge.push_back({"frame " + std::to_string(f), regs(walker(f, {{KEPT, 0x0123}}))});
    stage(0x399A, enemy2_399a, lunge);

    std::vector<KtDiffCase> flinching;
    // 99 is the nearest value below 100 and already a hit. Service 6 answers 0 here, so these
    // cases go through the probe's turn, and on frame 1 through the facing of a player on the left
    // as well.
    for (uint8_t s : {100, 99})
        for (uint16_t f : {1, 5})
            flinching.push_back({"strength " + std::to_string(s) + " frame " + std::to_string(f),
                                 regs(walker(f, {{GND, 1}, {STR, s}}, player(200, 150, 0)))});
    stage(0x3ADC, enemy2_3adc, flinching);

    std::vector<KtDiffCase> flinch;
    // Strength 0 at frames 60 and 61 checks the order of the hit and the end of the flinch.
    for (uint8_t s : {100, 0})
        for (uint16_t f : {30, 59, 60, 61})
            flinch.push_back({"strength " + std::to_string(s) + " frame " + std::to_string(f), regs(walker(f, {{STR, s}}))});
    stage(0x3B02, enemy2_3b02, flinch);

    std::vector<KtDiffCase> hop;
    // Both values of the blocked byte are combined with the facing on the first frame; the player
    // at 200 stands opposite to the start direction 64, so the turn is visible.
    for (uint8_t b : {0, 1})
        for (uint16_t f : {1, 4})
            hop.push_back({"blocked " + std::to_string(b) + " frame " + std::to_string(f),
                           regs(walker(f, {{BLK, b}}, player(200, 150, 1)))});
    stage(0x3B63, enemy2_3b63, hop);
}

}  // namespace

}  // namespace enemy2_walkers_test
