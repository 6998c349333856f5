// The blinking spawners, the landing drop and the orbiter against their
// descriptions on the fake main program: the objects made on their frames
// (place, direction), the services and their registers, the modes; the
// orbiter's path, aim and draws.
#include "tests/translated/ja/enemy3/enemy3_rig.h"

namespace enemy3_blinkers_test {

namespace {

using V = std::vector<uint16_t>;
// Runs the spawners, a dash, a drop and an orbiter for single frames around the ones on which they
// act. Each test fills the record, makes one polled call and then compares the record, the
// services and, for the spawners, the records newly in use. The orbiter has a fixture of its own
// that writes a known table of path points before each test, so its positions can be worked out by
// hand.
enum : int { STR = ENEMY_OBJ_STRENGTH, G = ENEMY_OBJ_GRAVITY, GND = ENEMY_OBJ_ON_GROUND, DIR = ENEMY_OBJ_DIRECTION,
             MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, MARK = ENEMY3_OBJ_TURN, FLAGS = ENEMY_OBJ_FLAGS,
             CONTACT = ENEMY_OBJ_CONTACT, SX = ENEMY_OBJ_SPEED_X, SY = ENEMY_OBJ_SPEED_Y };
const int FRAME = W(ENEMY_OBJ_FRAME), X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y);
const uint16_t OX = KtEnemyStage::OX, OY = KtEnemyStage::OY;
// Indexes into the saved register words of a service call; the byte registers are cut from them,
// DH as the high half of DX and DL as the low half.
enum { R_BX = 1, R_CX = 2, R_DX = 3, R_DI = 5 };

class KtEnemy3Blinkers : public KtEnemy3Stage {
  protected:
    // Looks at the fractions as well, since a step shorter than a whole unit may leave both whole
    // differences at 0.
    bool moved() { return f16(ENEMY_OBJ_DX) || f16(ENEMY_OBJ_X_FRACTION) || f16(ENEMY_OBJ_DY) || f16(ENEMY_OBJ_Y_FRACTION); }
};

TEST_F(KtEnemy3Blinkers, FanShooterOnFrameSeventeen) {
    for (uint16_t f = 16; f <= 26; f++) {
        SCOPED_TRACE(f);
        fresh();
        put({{FRAME, f}, {MODE, 5}, {STR, 100}});
        // The records in use are noted before the call, so that those found afterwards are the
        // call's own.
        std::vector<bool> before = in_use();
        V polls = call_polled(enemy3_39f6);
        EXPECT_EQ(polls, V{0x3A52});
        std::vector<KtStageRecord> made = spawned_since(before);
        if (f != 17) {
            EXPECT_TRUE(made.empty());
            EXPECT_EQ(kt_host_numbers(), V{});
            // The mode changes from frame 25 on, well after the shots; frame 26 shows that the
            // limit is a minimum.
            EXPECT_EQ(f8(MODE), f >= 25 ? 1 : 5);
            continue;
        }
        // The fan is centred on 128 and symmetrical: 96 and 160 both lie 32 away. The gaps are 11,
        // 11, 10, 10, 11 and 11, so the values can't be computed with one fixed step.
        const uint8_t dirs[7] = {96, 107, 118, 128, 138, 149, 160};
        ASSERT_EQ(made.size(), 7u);
        // The shots take consecutive records from 8 on, in the order of the directions, and all
        // start 32 above the object's y.
        for (int i = 0; i < 7; i++) EXPECT_EQ(made[i], (KtStageRecord{8 + i, 48, 0xFF, OX, OY - 32, dirs[i], 0xFF}));
        EXPECT_EQ(kt_host_numbers(), V{12});
        EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[R_BX], 0x14);
        EXPECT_EQ(f8(MODE), 5);
    }
    // Records short (nine of the first 24 not active): the eighth is taken
    // twice, then the spawns find none and are skipped; the effect stays.
    fresh();
    use_slots(0, 14);
    put({{FRAME, 17}});
    std::vector<bool> before = in_use();
    call_polled(enemy3_39f6);
    // Seven shots are asked for but only two records are newly in use; a lack of records must not
    // stop the rest of the routine.
    EXPECT_EQ(spawned_since(before).size(), 2u);
    EXPECT_EQ(kt_host_numbers(), V{12});
}

TEST_F(KtEnemy3Blinkers, TwinShooterOnFrameFourteen) {
    for (uint16_t f : {13, 14, 32, 33}) {
        SCOPED_TRACE(f);
        fresh();
        put({{FRAME, f}, {MODE, 5}, {STR, 100}});
        std::vector<bool> before = in_use();
        V polls = call_polled(enemy3_3aaa);
        EXPECT_EQ(polls, V{0x3AF6});
        std::vector<KtStageRecord> made = spawned_since(before);
        if (f == 14) {
            ASSERT_EQ(made.size(), 2u);
            // The shots leave outwards: the one 6 to the right goes in direction 64, the one 6 to
            // the left in 192. Swapped signs would send them across each other.
            EXPECT_EQ(made[0], (KtStageRecord{8, 49, 0xFF, OX + 6, OY - 24, 64, 0xFF}));
            EXPECT_EQ(made[1], (KtStageRecord{9, 49, 0xFF, OX - 6, OY - 24, 192, 0xFF}));
            EXPECT_EQ(kt_host_numbers(), V{12});
            EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[R_BX], 0x21);
        } else {
            EXPECT_TRUE(made.empty());
        }
        // Frame 32 is the last in the old mode, so the switch comes 19 frames after the shots.
        EXPECT_EQ(f8(MODE), f == 33 ? 1 : 5);
    }
}

TEST_F(KtEnemy3Blinkers, DelayedDashStepsOnFramesTwentyToTwentyEight) {
    for (uint16_t f : {1, 19, 20, 28, 29}) {
        SCOPED_TRACE(f);
        fresh();
        // Direction 64 and speed 4 are unlike the values expected below (0 and 100), so the check
        // shows that the routine sets them itself, on frame 1 as well.
        put({{FRAME, f}, {MODE, 5}, {STR, 100}, {DIR, 64}, {SY, 4}});
        V polls = call_polled(enemy3_3927);
        EXPECT_EQ(polls, V{0x395B});
        // Both ends of the range are included: 20 and 28 step, 19 and 29 do not.
        EXPECT_EQ(moved(), f >= 20 && f <= 28);
        // On the switching frame the dash speeds 8 and 100 give way to 10 and 30, and contact and
        // flags are set; the direction stays 0.
        if (f == 29)
            expect({{MODE, 1}, {SET, 1}, {FRAME, 0}, {CONTACT, 1}, {FLAGS, 1}, {SX, 10}, {SY, 30}, {DIR, 0}}, V{}, 0x395B, polls);
        else
            expect({{MODE, 5}, {DIR, 0}, {SY, 100}, {SX, 8}}, V{}, 0x395B, polls);
    }
}

TEST_F(KtEnemy3Blinkers, DropMarksItsFirstLandingOnce) {
    // The mark makes the landing count once: with mark 0 on the ground, services 33 and 12 are
    // asked and the mark becomes 1; with mark 1 nothing is asked. Frame 4 has ground too, but
    // gravity is still off and no landing is taken. Frame 25 clears both gravity and the mark, so
    // the next drop can land anew. The entry 3A58h gives the same result and ends at the same
    // polling point.
    struct Case {
        const char* what;
        TranslatedFn fn;
        uint16_t frame;
        uint8_t ground, mark;
        KtFields after;
        V services;
    } cases[] = {
        {"frame 4: no fall", enemy3_3a55, 4, 1, 0, {{G, 0}, {MARK, 0}}, V{}},
        {"frame 5, air", enemy3_3a55, 5, 0, 0, {{G, 1}, {MARK, 0}}, V{}},
        {"frame 5, landed", enemy3_3a55, 5, 1, 0, {{G, 1}, {MARK, 1}}, V{33, 12}},
        {"landed again", enemy3_3a55, 9, 1, 1, {{G, 1}, {MARK, 1}}, V{}},
        {"frame 25", enemy3_3a55, 25, 1, 1, {{G, 0}, {MARK, 0}, {MODE, 0}, {FRAME, 0}}, V{}},
        {"3A58h, landed", enemy3_3a58, 6, 1, 0, {{G, 1}, {MARK, 1}}, V{33, 12}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        put({{FRAME, k.frame}, {MODE, 5}, {STR, 100}, {GND, k.ground}, {MARK, k.mark}});
        V polls = call_polled(k.fn);
        expect(k.after, k.services, 0x3AA7, polls);
        // The registers are read only in rows that expect the calls, as the lists are empty
        // otherwise.
        if (k.services.size()) {
            EXPECT_EQ(kt_host_calls_of(33)[0].regs.w[R_DX] & 0xFF, 9);
            EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[R_BX], 0x25);
            EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[R_DX] >> 8, 0);
        }
    }
}

class KtEnemy3Orbiter : public KtEnemy3Blinkers {
  protected:
    void SetUp() override {
        KtEnemy3Blinkers::SetUp();
        // Each entry is an x word and a y word, both signed offsets: entry n is (3n - 40, n - 16),
        // so entry 0 is (-40, -16) and entry 8 is (-16, -8). No two entries are alike, so a wrong
        // index shows in the position.
        for (int n = 0; n < 32; n++) {
            set_image16((uint16_t)(ENEMY3_ORBIT_TABLE + 4 * n), (uint16_t)(3 * n - 40));
            set_image16((uint16_t)(ENEMY3_ORBIT_TABLE + 4 * n + 2), (uint16_t)(0xFFF0 + n));
        }
    }
};

TEST_F(KtEnemy3Orbiter, PathDrawsAndAim) {
    // The point is the counter AND 31: frame 40 takes entry 8 and gives (484, 292), as frame 8
    // does. The target's y uses the whole counter, 110 + 40 = 150 at frame 40. A draw of 0 or 1
    // leaves the path for mode 2 or 3 and keeps x at 77; draw 1 also lifts y by 16, from 200 to
    // 184. In those two rows the target is 110, without a counter part.
    struct Case {
        const char* what;
        uint16_t frame, x, y, px;
        uint8_t draw;
        uint16_t want_x, want_y;
        uint8_t mode;
        bool aims;
        uint16_t target_y;
    } cases[] = {
        // Home (500, 300), camera y 40.
        {"frame 8, draw 5", 8, 0, 0, 100, 5, 500 + 24 - 40, 300 - 16 + 8, 5, true, 40 + 70 + 8},
        {"frame 16, draw 1", 16, 77, 200, 100, 1, 77, 184, 3, true, 40 + 70},
        {"frame 24, draw 0", 24, 77, 200, 100, 0, 77, 200, 2, true, 40 + 70},
        {"frame 3: point 3", 3, 0, 0, 100, 0, 500 + 9 - 40, 300 - 16 + 3, 5, true, 40 + 70 + 3},
        {"frame 40: point 8", 40, 0, 0, 100, 9, 500 + 24 - 40, 300 - 16 + 8, 5, true, 40 + 70 + 40},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fresh(k.px, 0);
        camera(0, 40);
        host.enemy[23] = kt_host_answer_dl(k.draw);
        host.enemy[32] = kt_host_answer_dl(0x77);
        // Home is filled in by hand, because these frames come after the first, on which the
        // routine stores it.
        put({{FRAME, k.frame}, {MODE, 5}, {STR, 100}, {X, k.x}, {Y, k.y}, {W(ENEMY3_OBJ_HOME_X), 500},
             {W(ENEMY3_OBJ_HOME_Y), 300}});
        V polls = call_polled(enemy3_395e);
        EXPECT_EQ(polls, V{0x39F3});
        EXPECT_EQ(f16(ENEMY_OBJ_X), k.want_x);
        EXPECT_EQ(f16(ENEMY_OBJ_Y), k.want_y);
        EXPECT_EQ(f8(MODE), k.mode);
        V want;
        // A draw is made only when the counter is a multiple of 8, and it comes before the facing
        // and the aim, so the order of the numbers is part of the check.
        if (k.frame % 8 == 0) want.push_back(23);
        want.push_back(0);
        if (k.aims) want.push_back(32);
        EXPECT_EQ(kt_host_numbers(), want);
        if (k.frame % 8 == 0) {
            EXPECT_EQ(kt_host_calls_of(23)[0].regs.w[R_DX] >> 8, 10);
        }
        if (k.aims) {
            KtHostCall a = kt_host_calls_of(32)[0];
            // The aim goes to the player's x, but to a height that follows the camera and not the
            // player, who stands at y 0 here.
            EXPECT_EQ(a.regs.w[R_BX], k.px);
            EXPECT_EQ(a.regs.w[R_DI], k.target_y);
            EXPECT_EQ(f8(DIR), 0x77);
        }
    }
}

TEST_F(KtEnemy3Orbiter, HomeFirstAndLevelWithThePlayer) {
    // Frame 1: home is where it stands, then point 1 from there.
    fresh(0, 0);
    camera(0, 40);
    put({{FRAME, 1}, {STR, 100}, {X, 600}, {Y, 250}});
    call_polled(enemy3_395e);
    EXPECT_EQ(f16(ENEMY3_OBJ_HOME_X), 600);
    EXPECT_EQ(f16(ENEMY3_OBJ_HOME_Y), 250);
    // Entry 1 is (-37, -15), so the object moves from (600, 250) to (563, 235) on the same call
    // that stored its home.
    EXPECT_EQ(f16(ENEMY_OBJ_X), 600 + 3 - 40);
    EXPECT_EQ(f16(ENEMY_OBJ_Y), 250 - 16 + 1);
    // x 101 and the player at 98: one block of 4, neither aim nor step.
    struct L {
        uint16_t x, px;
        bool aims;
    } ls[] = {{101, 98, false}, {101, 102, true}, {100, 101, false}, {102, 101, true}};
    for (const L& l : ls) {
        SCOPED_TRACE(l.x);
        fresh(l.px, 0);
        // Home so that point 5 puts it at x.
        put({{FRAME, 5}, {STR, 100}, {W(ENEMY3_OBJ_HOME_X), (uint16_t)(l.x - 15 + 40)}, {W(ENEMY3_OBJ_HOME_Y), 300}});
        call_polled(enemy3_395e);
        EXPECT_EQ(f16(ENEMY_OBJ_X), l.x);
        EXPECT_EQ(kt_host_numbers(), (l.aims ? V{0, 32} : V{0}));
        // Aim and step go together: without the aim the object is placed on its path but adds no
        // movement of its own.
        EXPECT_EQ(moved(), l.aims);
    }
}

}  // namespace

}  // namespace enemy3_blinkers_test
