// The triple attack against its description on the fake main program: the
// frame it attacks on and the mode switch, the attack the player's place
// chooses, and each attack's objects relative to the attacker.
#include "tests/translated/ja/enemy4/enemy4_rig.h"

namespace enemy4_attack_test {

namespace {

using V = std::vector<uint16_t>;
enum : int { DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, FALL = ENEMY_OBJ_FALL_SPEED };
const int FRAME = W(ENEMY_OBJ_FRAME);

// An object an attack made, with its place relative to the attacker, so one list serves wherever
// the stage puts it. The speed is the fall speed read as a signed byte.
struct Made {
    uint8_t type;
    int dx, dy;
    uint8_t dir;
    int speed;
};

class KtEnemy4Attack : public KtEnemy4Stage {
  protected:
    void SetUp() override {
        KtEnemy4Stage::SetUp();
        // Types 0x30 to 0x34 cover what the three attacks spawn. Each gets its own number as its
        // class, and all share one routine offset. They go into the image before place().
        for (int t = 0x30; t <= 0x34; t++) {
            KtEnemyType d = kt_distinct_type();
            d.cls = (uint8_t)t, d.off_screen = 0, d.aux = d.exit = d.tick = 0x0A6C;
            kt_enemy_type(im, t, d);
        }
        place();
        fresh();
    }
    // Collects the objects in slot order, leaving out the attacker's own slot. The lists below
    // therefore also state the order in which an attack spawns, since on a fresh stage the objects
    // fill the slots upwards.
    std::vector<Made> made() {
        std::vector<Made> out;
        for (int s = 0; s < KT_HOST_RECORDS; s++) {
            if (s == SLOT || kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) != 1) continue;
            KtStageRecord r = kt_stage_record(cpu, s);
            EXPECT_EQ(r.parent, 0xFF);
            EXPECT_EQ(r.carried, 0xFF);
            // The int8_t cast turns a stored 0xF8 into -8, the form the expected lists use.
            out.push_back({r.type, r.x - OX, r.y - OY, r.direction, (int8_t)kt_host_rec8(cpu, s, FALL)});
        }
        return out;
    }
    void expect_made(const std::vector<Made>& want) {
        std::vector<Made> got = made();
        // A wrong count leaves this helper before the loop can index past the shorter list; the
        // calling test goes on.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].type, want[i].type);
            EXPECT_EQ(got[i].dx, want[i].dx);
            EXPECT_EQ(got[i].dy, want[i].dy);
            EXPECT_EQ(got[i].dir, want[i].dir);
            EXPECT_EQ(got[i].speed, want[i].speed);
        }
    }
};

// The first object starts twice as far ahead as the other two. Direction 192 gives places (-2,
// -24), (-1, -36) and (-1, -12); exactly 128 counts as neither side, so all three start at the
// attacker's x.
std::vector<Made> attack_a(uint8_t dir) {
    int ahead = dir < 128 ? 1 : dir > 128 ? -1 : 0;
    return {{0x30, 2 * ahead, -24, dir, 0}, {0x30, ahead, -36, dir, 0}, {0x30, ahead, -12, dir, 0}};
}
// Four shots a quarter turn apart. Direction 64 gives 16, 80, 144 and 208; directions 128 and 192
// both give 48, 112, 176 and 240, so 128 goes with the left side here.
std::vector<Made> attack_c(uint8_t dir) {
    uint8_t d0 = dir < 128 ? 16 : 48;
    std::vector<Made> out;
    for (int k = 0; k < 4; k++) out.push_back({0x31, 0, -16, (uint8_t)(d0 + 64 * k), 0});
    return out;
}
// Three mirrored pairs: the two directions of a pair add up to 256 (6 and 250, 15 and 241, 24 and
// 232). The wider the pair, the slower it rises, from -8 to -6. The order within the pairs is part
// of the check.
const std::vector<Made> attack_b1 = {{0x32, 0, -30, 6, -8},   {0x32, 0, -30, 250, -8}, {0x32, 0, -30, 241, -7},
                                     {0x32, 0, -30, 15, -7},  {0x32, 0, -30, 232, -6}, {0x32, 0, -30, 24, -6}};
const std::vector<Made> attack_b2 = {{0x34, 0, -16, 0, 0}};

TEST_F(KtEnemy4Attack, AttacksOnFrame6AndSwitchesFrom8) {
    // Frame 7 does neither thing: the attack belongs to frame 6 alone, and the switch to mode 2
    // with the frame set back to 0 starts at 8.
    for (uint16_t f : {5, 6, 7, 8, 9}) {
        SCOPED_TRACE(f);
        fresh(OX + 100, OY + 100);
        put({{FRAME, f}, {MODE, 5}, {SET, 4}, {DIR, 64}});
        V polls = call_polled(enemy4_3b42);
        bool attacks = f == 6, switches = f >= 8;
        uint16_t key = attacks ? 0x3C77 : 0;  // the player 100 to the side and below: attack C
        expect({{FRAME, switches ? 0 : f}, {MODE, switches ? 2 : 5}, {SET, switches ? 2 : 4}}, attacks ? V{0, 0} : V{},
               0, {});
        // The polls are compared here and not in expect(), because an attacking frame passes two
        // points: the jump that ends the chosen attack, then the routine's own end at 0x3B87.
        EXPECT_EQ(polls, (key ? V{key, 0x3B87} : V{0x3B87}));
        if (attacks)
            expect_made(attack_c(64));
        else
            expect_made({});
    }
}

TEST_F(KtEnemy4Attack, ThePlayersPlaceChoosesTheAttack) {
    // The player's place is an offset from the attacker. Height is tested first: within 25 above
    // or below gives attack A at any distance tried, even 600 to the side. Otherwise up to 28 to
    // the side gives an attack B, the single object up to 60 below or when the player is above,
    // and the six from 61 below. Anything further to the side gives C, and so does a player
    // straight below but 301 away.
    struct Case {
        const char* what;
        int px, py;
        uint8_t dir;
        std::vector<Made> want;
        V services, fx;
        uint16_t key;
    } cases[] = {
        {"25 above, far", 600, -25, 64, attack_a(64), {0, 12}, {0x0B}, 0x3BD3},
        {"25 below, far", -150, 25, 192, attack_a(192), {0, 12}, {0x0B}, 0x3BD3},
        {"25 above, direction 128", 0, -25, 128, attack_a(128), {0, 12}, {0x0B}, 0x3BD3},
        {"28 to the side, 60 below", 28, 60, 64, attack_b2, {0, 0, 0, 12}, {0x17}, 0x3C46},
        {"28 to the side, 61 below", -28, 61, 64, attack_b1, {0, 0, 0}, {}, 0x3C20},
        {"28 to the side, 30 above", 28, -30, 192, attack_b2, {0, 0, 0, 12}, {0x17}, 0x3C46},
        {"29 to the side", 29, 100, 64, attack_c(64), {0, 0}, {}, 0x3C77},
        {"29 to the side, direction 128", -29, 100, 128, attack_c(128), {0, 0}, {}, 0x3C77},
        {"29 to the side, direction 192", -29, 100, 192, attack_c(192), {0, 0}, {}, 0x3C77},
        {"outside the band of 300", 0, 301, 64, attack_c(64), {0, 0}, {}, 0x3C77},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fresh((uint16_t)(OX + k.px), (uint16_t)(OY + k.py));
        put({{FRAME, 6}, {DIR, k.dir}, {MODE, 5}});
        V polls = call_polled(enemy4_3b42);
        EXPECT_EQ(kt_host_numbers(), k.services);
        V fx;
        // Word 1 is BX in the register order the closing test spells out, and it carries the
        // effect's number.
        for (const KtHostCall& c : kt_host_calls_of(12)) fx.push_back(c.regs.w[1]);
        EXPECT_EQ(fx, k.fx);
        // The first key tells which attack ran, since each of the four ends with a jump at its own
        // offset.
        EXPECT_EQ(polls, (V{k.key, 0x3B87}));
        EXPECT_EQ(f8(MODE), 5);
        expect_made(k.want);
    }
}

// Spawn results are never tested: with no free record the attack still
// plays its effect and ends as usual.
TEST_F(KtEnemy4Attack, AFullTableChangesNothingElse) {
    // The player 25 above selects attack A, one of the two that call service 12, so the effect can
    // be seen to come even when no object is made.
    fresh(OX, OY - 25);
    use_slots(0, 24);
    put({{FRAME, 6}, {DIR, 64}});
    V polls = call_polled(enemy4_3b42);
    EXPECT_EQ(kt_host_numbers(), (V{0, 12}));
    EXPECT_EQ(polls, (V{0x3BD3, 0x3B87}));
}

}  // namespace

}  // namespace enemy4_attack_test
