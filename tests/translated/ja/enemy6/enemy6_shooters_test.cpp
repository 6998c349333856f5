// The shot spawners and the movers against their description on the fake
// main program (the shots made: type, place, direction; the effect; the
// modes; the steps and the change to type 17), and all of them against their
// listing in the differential runner.
#include "tests/translated/ja/enemy6/enemy6_rig.h"

namespace enemy6_shooters_test {

namespace {

using V = std::vector<uint16_t>;
enum : int { MODE = ENEMY_OBJ_MODE, IMAGE = ENEMY_OBJ_ANIM_SET, STEP = ENEMY_OBJ_ANIM_STEP, DIR = ENEMY_OBJ_DIRECTION };
// W() marks a word field for put and expect, whose lists mix bytes and words; f16 takes the bare
// ENEMY_OBJ_FRAME instead.
const int FRAME = W(ENEMY_OBJ_FRAME);

class KtEnemy6Shooters : public KtEnemy6Stage {
  protected:
    // The records of type t made by the call, in slot order.
    std::vector<KtStageRecord> made(uint8_t t) {
        std::vector<KtStageRecord> out;
        // The caller's own slot is skipped so that the shooter is never counted as its own shot.
        // Slot order also fixes the order in which the tests below list the directions.
        for (int s = 0; s < 64; s++)
            if (s != SLOT && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) && kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE) == t)
                out.push_back(kt_stage_record(cpu, s));
        return out;
    }
    std::vector<uint8_t> directions(const std::vector<KtStageRecord>& r) {
        std::vector<uint8_t> d;
        for (const KtStageRecord& x : r) d.push_back(x.direction);
        return d;
    }
};

TEST_F(KtEnemy6Shooters, AimedShotAtStep2) {
    // Directions 64 and 0 both start the shot at x + 3, 192 at x - 3 and 128 at x itself. In the
    // rows that make no shot dx is not read.
    struct Case {
        uint8_t step, dir;
        bool room;
        int dx;  // where the shot starts from x
    } cases[] = {{2, 64, true, 3}, {2, 192, true, -3}, {2, 128, true, 0}, {2, 0, true, 3},
                 {2, 64, false, 0}, {1, 64, true, 0}, {3, 64, true, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.step) + " dir " + std::to_string(k.dir) + (k.room ? "" : " full"));
        fresh();
        if (!k.room) use_slots(0, 63);
        put({{STEP, k.step}, {DIR, k.dir}});
        V polls = call_polled(enemy6_3696);
        bool fires = k.step == 2;
        // The effect depends on the step alone: with every record taken, service 12 is still
        // called though no shot appears.
        expect({{DIR, k.dir}}, fires ? V{12} : V{}, 0x36C9, polls);
        std::vector<KtStageRecord> shots = made(75);
        ASSERT_EQ(shots.size(), fires && k.room ? 1u : 0u);
        if (fires) {
            EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[KT_BX], 0x1F);
        }
        if (shots.empty()) continue;
        EXPECT_EQ(shots[0].x, OX + k.dx);
        EXPECT_EQ(shots[0].y, OY - 30);
        EXPECT_EQ(shots[0].direction, k.dir);
        EXPECT_EQ(shots[0].carried, 0xFF);
    }
}

TEST_F(KtEnemy6Shooters, SixWayBurstAtStep24) {
    // The steps on either side of 24 must neither fire nor touch the strength, so the test is for
    // equality, not for a step reached.
    for (uint8_t step : {24, 23, 25}) {
        SCOPED_TRACE(step);
        fresh();
        put({{STEP, step}, {ENEMY_OBJ_STRENGTH, 9}});
        V polls = call_polled(enemy6_36f0);
        bool fires = step == 24;
        expect({{ENEMY_OBJ_STRENGTH, fires ? 0 : 9}}, V{}, 0x372A, polls);
        std::vector<KtStageRecord> shots = made(74);
        // The directions are mirrored pairs: 88 and 168 are 128 less and plus 40, 40 and 216 are 0
        // plus and less 40 (modulo 256), and 128 and 0 complete the six.
        EXPECT_EQ(directions(shots), fires ? (std::vector<uint8_t>{88, 168, 40, 216, 128, 0}) : std::vector<uint8_t>{});
        for (const KtStageRecord& s : shots) EXPECT_TRUE(s.x == OX && s.y == OY - 8) << s;
    }
}

TEST_F(KtEnemy6Shooters, PairShootersFromFrame5) {
    // The three routines differ only in their end and their pair of directions, which lie 64 apart
    // in each.
    struct Entry {
        TranslatedFn fn;
        uint16_t end;
        uint8_t first, second;
    } entries[] = {{enemy6_3808, 0x382E, 32, 96}, {enemy6_3872, 0x3898, 160, 224}, {enemy6_38db, 0x3901, 96, 160}};
    for (const Entry& e : entries) {
        // Frame 300 shows that the limit is "5 or more" on the whole word: its low byte is 44, but
        // 4 alone stays below.
        for (uint16_t frame : {4, 5, 6, 300}) {
            SCOPED_TRACE(std::to_string(e.end) + " frame " + std::to_string(frame));
            fresh();
            put({{FRAME, frame}, {MODE, 3}, {IMAGE, 3}});
            V polls = call_polled(e.fn);
            bool fires = frame >= 5;
            if (fires)
                expect({{FRAME, 0}, {MODE, 0}, {IMAGE, 0}}, V{}, e.end, polls);
            else
                expect({{FRAME, frame}, {MODE, 3}}, V{}, e.end, polls);
            std::vector<KtStageRecord> shots = made(68);
            EXPECT_EQ(directions(shots), fires ? (std::vector<uint8_t>{e.first, e.second}) : std::vector<uint8_t>{});
            for (const KtStageRecord& s : shots) EXPECT_TRUE(s.x == OX && s.y == OY) << s;
        }
        // No record free: still mode 0.
        fresh();
        // With no record free the shots are lost, but the return to mode 0 must not depend on
        // them, or the object would stay in its shooting mode.
        use_slots(0, 63);
        put({{FRAME, 5}, {MODE, 3}});
        call_polled(e.fn);
        EXPECT_EQ(f8(MODE), 0);
    }
    // At mode 0 frame by frame: a pair every fifth frame.
    fresh();
    // Firing clears the frame count, so a count of 0 after a call stands for one pair; 20 calls at
    // five frames a pair give 4.
    int pairs = 0;
    for (int i = 0; i < 20; i++) {
        kt_host_object_routine(cpu, SLOT, enemy6_3808);
        if (f16(ENEMY_OBJ_FRAME) == 0) pairs++;
    }
    EXPECT_EQ(pairs, 4);
}

TEST_F(KtEnemy6Shooters, CirclingFlierBandAndTurn) {
    // The band's edges belong to it: player x 180 to 220 and y up to 200 set mode 1, while 179,
    // 221 and y 201 do not. Y 0 is inside too, so the band has no upper edge.
    struct Case {
        uint16_t px, py;
        bool mode1;
    } cases[] = {{220, 100, true}, {180, 100, true}, {221, 100, false}, {179, 100, false}, {200, 200, true},
                 {200, 201, false}, {200, 0, true}, {210, 201, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.px) + "," + std::to_string(k.py));
        fresh(k.px, k.py);
        // The turn of +4 happens in and out of the band, and 254 is chosen to wrap: 258 is kept as
        // 2. The frame count 9 is cleared only with the mode change.
        put({{DIR, 254}, {MODE, 5}, {IMAGE, 5}, {FRAME, 9}});
        V polls = call_polled(enemy6_36cc);
        expect({{DIR, 2}, {MODE, k.mode1 ? 1 : 5}, {FRAME, k.mode1 ? 0 : 9}}, V{0}, 0x36ED, polls);
    }
}

// Only the value 1 counts as contact: the row with 2 in both bytes keeps type 40 at frame 5, and
// the row with 1 in both keeps it at frame 1 because it is too early.
TEST_F(KtEnemy6Shooters, MoversAndTheChangeToType17) {
    // 3736h: contact from frame 5, +7 before +6.
    struct Case {
        uint16_t frame;
        uint8_t ground, blocked;
        bool turns;
    } cases[] = {{4, 1, 0, false}, {5, 1, 0, true}, {5, 0, 1, true}, {5, 2, 2, false}, {1, 1, 1, false}, {90, 0, 1, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame);
        fresh();
        put({{FRAME, k.frame}, {ENEMY_OBJ_ON_GROUND, k.ground}, {ENEMY_OBJ_BLOCKED, k.blocked}, {ENEMY_OBJ_TYPE, 40}});
        V polls = call_polled(enemy6_3736);
        EXPECT_EQ(f8(ENEMY_OBJ_TYPE), k.turns ? 17 : 40);
        EXPECT_EQ(polls, V{0x3751});
    }
    // 344Dh: blocked, then the step on the new record.
    for (uint8_t blocked : {0, 1, 2}) {
        fresh();
        put({{ENEMY_OBJ_BLOCKED, blocked}, {ENEMY_OBJ_TYPE, 40}});
        V polls = call_polled(enemy6_344d);
        EXPECT_EQ(f8(ENEMY_OBJ_TYPE), blocked == 1 ? 17 : 40);
        // The step is checked only while the type stays 40, since after the change it is made from
        // the record as type 17 has set it up.
        if (blocked != 1) {
            EXPECT_EQ(moved_x(), step_x(8, 64));
        }
        EXPECT_EQ(polls, V{0x345C});
    }
    fresh();
    // 372Dh gets a fresh record with no step, frame or contact set, so its result hangs on none of
    // them.
    call_polled(enemy6_372d);
    EXPECT_EQ(f8(ENEMY_OBJ_TYPE), 0);
}

using KtEnemy6ShootersDiff = KtEnemy6Diff;

// Bit 0 of flags is ground contact, bit 1 is blocked, and bit 2 puts the player at x 310 instead
// of 250; flags 3 therefore sets both contacts with the player at 250.
std::function<void(CpuState*)> shooter(KtEnemy6Diff* d, uint8_t step, uint16_t frame, uint8_t dir, uint8_t flags,
                                       int used) {
    // The setup runs after this function has returned, so the parameters must be captured by
    // value.
    return d->regs(moving(dir, [=](CpuState* c) {
        obj8(c, ENEMY_OBJ_ANIM_STEP, step);
        obj16(c, ENEMY_OBJ_FRAME, frame);
        obj8(c, ENEMY_OBJ_ON_GROUND, flags & 1);
        obj8(c, ENEMY_OBJ_BLOCKED, (flags >> 1) & 1);
        obj8(c, ENEMY_OBJ_STRENGTH, 7);
        // Slots 0 to used - 1 are taken, which moves the first free record; 64 takes them all and
        // tests the spawners without room.
        for (int s = 0; s < used; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
        kt_host_set_player(c, flags & 4 ? 310 : 250, 140);
    }));
}

TEST_F(KtEnemy6ShootersDiff, AgainstTheListing) {
    std::vector<KtDiffCase> cases;
    // Each state goes through all nine routines, so one row serves several limits. Step 2 with
    // frame 5 fires both the aimed shot and the pairs, and step 2 with frame 4 the aimed shot
    // alone. Step 24 with 64 slots used is a burst without room.
    struct S {
        uint8_t step;
        uint16_t frame;
        uint8_t dir, flags;
        int used;
    } ss[] = {{2, 5, 0x40, 4, 0}, {2, 4, 0xC0, 1, 20}, {24, 10, 0x80, 2, 0}, {24, 1, 0x10, 3, 64},
              {23, 300, 0xF0, 4, 4}, {0, 5, 0x20, 0, 17}};
    for (const S& x : ss)
        cases.push_back({"step " + std::to_string(x.step) + " frame " + std::to_string(x.frame),
                         shooter(this, x.step, x.frame, x.dir, x.flags, x.used)});
    // Each offset must stand beside its own translation, as the listing's code at that offset is
    // what the function is compared with.
    for (auto e : std::vector<std::pair<uint16_t, TranslatedFn>>{{0x344D, enemy6_344d}, {0x3696, enemy6_3696},
                                                                  {0x36CC, enemy6_36cc}, {0x36F0, enemy6_36f0},
                                                                  {0x372D, enemy6_372d}, {0x3736, enemy6_3736},
                                                                  {0x3808, enemy6_3808}, {0x3872, enemy6_3872},
                                                                  {0x38DB, enemy6_38db}})
        stage(e.first, e.second, cases);
}

}  // namespace

}  // namespace enemy6_shooters_test
