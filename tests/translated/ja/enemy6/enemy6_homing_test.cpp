// The homing phases against their description on the fake main program
// (the own writes, the switch frame and mode, the effect, the turn towards
// the player's direction from service 28) and against their listing.
#include "tests/translated/ja/enemy6/enemy6_rig.h"

namespace enemy6_homing_test {

namespace {

using V = std::vector<uint16_t>;
// KEPT is the scratch byte in which 397Dh stores the strength and with which 399Fh compares it
// later.
enum : int { DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, HIT = ENEMY_OBJ_FLAGS, KEPT = ENEMY_OBJ_SCRATCH };
const int FRAME = W(ENEMY_OBJ_FRAME);

class KtEnemy6Homing : public KtEnemy6Stage {
  protected:
    void aim(uint8_t d) { host.enemy[28] = kt_host_answer_dl(d); }
};

TEST_F(KtEnemy6Homing, PhasesSwitchByTheTable) {
    // The rows stand on both sides of each limit: 397Dh switches at frame 50 but not 49, 399Fh at
    // 51 but not 50, 39CCh at 16 but not 15. 399Fh also switches at frame 1 when strength and kept
    // value differ either way, 29 or 31 against 30.
    struct Case {
        const char* name;
        TranslatedFn fn;
        uint16_t end;
        uint16_t frame;
        uint8_t strength, kept;
        bool switches;
        uint8_t mode, hit;
        int step;
        bool effect;
    } cases[] = {
        {"397D at 49", enemy6_397d, 0x399C, 49, 30, 7, false, 9, 0, 2, false},
        {"397D at 50", enemy6_397d, 0x399C, 50, 30, 7, true, 3, 0, 2, false},
        {"397D at 1", enemy6_397d, 0x399C, 1, 30, 7, false, 9, 0, 2, false},
        {"399F at 50", enemy6_399f, 0x39C0, 50, 30, 30, false, 9, 1, 4, false},
        {"399F at 51", enemy6_399f, 0x39C0, 51, 30, 30, true, 4, 1, 4, false},
        {"399F hit", enemy6_399f, 0x39C0, 1, 29, 30, true, 4, 1, 4, false},
        {"399F raised", enemy6_399f, 0x39C0, 1, 31, 30, true, 4, 1, 4, false},
        {"39CC at 15", enemy6_39cc, 0x39F4, 15, 30, 7, false, 9, 0, 3, false},
        {"39CC at 16", enemy6_39cc, 0x39F4, 16, 30, 7, true, 1, 0, 3, true},
        {"39F7 at 16", enemy6_39f7, 0x3A1F, 16, 30, 7, true, 0, 0, 3, true},
        {"39F7 at 400", enemy6_39f7, 0x3A1F, 400, 30, 7, true, 0, 0, 3, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fresh();
        aim(100);  // d = 100 - 100 = 0: the heading turns by -step
        // MODE 9 and HIT 5 are results of no row, so a mode left alone shows as 9 and a flags byte
        // left unwritten fails.
        put({{FRAME, k.frame}, {ENEMY_OBJ_STRENGTH, k.strength}, {KEPT, k.kept}, {MODE, 9}, {HIT, 5}, {DIR, 100}});
        V polls = call_polled(k.fn);
        // 397Dh copies the strength over the old 7 on every call, switching or not; the other
        // phases must leave the byte as it was.
        uint8_t kept = k.fn == enemy6_397d ? k.strength : k.kept;
        // The turn is expected on the switching call too, and the effect's service 12 must come
        // before service 28.
        expect({{MODE, k.mode}, {HIT, k.hit}, {KEPT, kept}, {FRAME, k.switches ? 0 : k.frame}, {DIR, 100 - k.step}},
               k.effect ? V{12, 28} : V{28}, k.end, polls);
        if (k.effect) {
            EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[KT_BX], 0x28);
        }
    }
}

// The turn: alternating about the player's direction, and across the wrap.
TEST_F(KtEnemy6Homing, TurnTowardsThePlayer) {
    // A zero difference still turns by -4, so the heading never settles: 64 gives 60, then the
    // difference of 4 turns it back to 64.
    fresh();
    aim(64);
    set8(DIR, 64);
    std::vector<int> dirs;
    for (int i = 0; i < 4; i++) {
        set16(ENEMY_OBJ_FRAME, 1);
        call_polled(enemy6_399f);
        dirs.push_back(f8(DIR));
    }
    EXPECT_EQ(dirs, (std::vector<int>{60, 64, 60, 64}));
    // From 250 to 4 the short way is +10 through 0: 254, then 258 wraps to 2. The last step is a
    // full 4 although only 2 remain, hence 6.
    fresh();
    aim(4);
    set8(DIR, 250);
    dirs.clear();
    for (int i = 0; i < 3; i++) {
        set16(ENEMY_OBJ_FRAME, 1);
        set8(KEPT, f8(ENEMY_OBJ_STRENGTH));
        call_polled(enemy6_399f);
        dirs.push_back(f8(DIR));
    }
    EXPECT_EQ(dirs, (std::vector<int>{254, 2, 6}));
}

using KtEnemy6HomingDiff = KtEnemy6Diff;

TEST_F(KtEnemy6HomingDiff, AgainstTheListing) {
    std::vector<KtDiffCase> cases;
    // The headings cover the wrap (250 to 4), no difference (64), an exact half turn (128 to 0)
    // and a difference of -1 (10 to 9).
    struct H {
        uint16_t frame;
        uint8_t strength, kept, dir, aim;
    } hs[] = {{1, 30, 30, 250, 4}, {16, 30, 29, 64, 64}, {50, 5, 5, 0, 200}, {51, 5, 5, 128, 0}, {15, 1, 2, 10, 9}};
    for (const H& h : hs)
        cases.push_back({"frame " + std::to_string(h.frame), regs(moving(h.dir, [=](CpuState* c) {
                             obj16(c, ENEMY_OBJ_FRAME, h.frame);
                             obj8(c, ENEMY_OBJ_STRENGTH, h.strength);
                             obj8(c, ENEMY_OBJ_SCRATCH, h.kept);
                             answer(c, 28, h.aim);
                         }))});
    stage(0x397D, enemy6_397d, cases);
    stage(0x399F, enemy6_399f, cases);
    stage(0x39CC, enemy6_39cc, cases);
    stage(0x39F7, enemy6_39f7, cases);
}

}  // namespace

}  // namespace enemy6_homing_test
