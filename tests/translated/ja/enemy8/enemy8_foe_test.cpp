// The circling foe's modes, the marker, the strength watch, the follower,
// the edge spawner and the closing routine against their descriptions on
// the fake main program (record fields, the marker record and the closing
// flag in the image, services with their registers, spawned records,
// polling points), the follower against a model of its steps, and every
// entry against the listing in the differential runner.
#include "tests/translated/ja/enemy8/enemy8_rig.h"

namespace enemy8_foe_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, STR = ENEMY_OBJ_STRENGTH,
    SEEN = ENEMY8_OBJ_SEEN_STRENGTH, PATTERN = ENEMY_OBJ_ANIM_STEP,
};
const int FRAME = W(ENEMY_OBJ_FRAME), X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y), SX = W(ENEMY8_OBJ_STEP_X),
          SY = W(ENEMY8_OBJ_STEP_Y);
enum { RBX = 1, RDX = 3 };  // KtRegs words
enum { SHOT = 75, EDGE = 71, LEFT_BEHIND = 23 };

// The marker record as the image holds it.
struct Mark {
    uint8_t steps;
    uint16_t tx, ty, cx, cy;
    bool operator==(const Mark& o) const {
        return steps == o.steps && tx == o.tx && ty == o.ty && cx == o.cx && cy == o.cy;
    }
};
std::ostream& operator<<(std::ostream& o, const Mark& m) {
    return o << "{" << (int)m.steps << " target " << m.tx << "," << m.ty << " at " << m.cx << "," << m.cy << "}";
}

class KtEnemy8Foe : public KtEnemy8Stage {
  protected:
    void SetUp() override {
        KtEnemy8Stage::SetUp();
        for (int t : {(int)SHOT, (int)EDGE, (int)LEFT_BEHIND}) {
            KtEnemyType d = kt_distinct_type();
            d.off_screen = 0;
            kt_enemy_type(im, t, d);
        }
        place();
        fresh();
        // Every register that the routines neither keep across a service
        // nor read from it comes back changed.
        host.mark_unrelied = true;
    }
    // A near call from the mode routines, DS:SI at the record.
    bool near(TranslatedFn fn) {
        cpu->ds = host.data;
        cpu->si = kt_host_record(obj);
        return call(fn);
    }
    Mark mark() {
        return {image8(ENEMY8_MARK_RECORD), image16(ENEMY8_MARK_RECORD + 1), image16(ENEMY8_MARK_RECORD + 3),
                image16(ENEMY8_MARK_RECORD + 5), image16(ENEMY8_MARK_RECORD + 7)};
    }
    void set_mark(const Mark& m) {
        kt_poke8(*cpu, kt_lin(host.overlay, ENEMY8_MARK_RECORD), m.steps);
        set_image16(ENEMY8_MARK_RECORD + 1, m.tx);
        set_image16(ENEMY8_MARK_RECORD + 3, m.ty);
        set_image16(ENEMY8_MARK_RECORD + 5, m.cx);
        set_image16(ENEMY8_MARK_RECORD + 7, m.cy);
    }
    // Leaves `n` of the first 24 records (the object's among the used) free.
    void free_records(int n) {
        for (int s = 0, left = n; s < 24; s++) {
            if (s == SLOT) continue;
            if (left > 0) {
                left--;
                continue;
            }
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 1);
        }
    }
};

TEST_F(KtEnemy8Foe, StrengthWatchSwitchesOnlyOnAChangeFromAStrengthSeen) {
    struct Case {
        uint8_t seen, strength;
        bool switches;
    } cases[] = {{0, 5, false}, {5, 5, false}, {5, 4, true}, {0, 0, false}, {1, 0, true}, {0xFF, 0x7F, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.seen) + " " + std::to_string(k.strength));
        fresh();
        put({{SEEN, k.seen}, {STR, k.strength}, {MODE, 1}, {SET, 1}, {FRAME, 9}});
        ASSERT_TRUE(near(enemy8_3d81));
        EXPECT_EQ(f8(SEEN), k.strength);
        EXPECT_EQ(f8(MODE), k.switches ? 2 : 1);
        EXPECT_EQ(f8(SET), k.switches ? 2 : 1);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), k.switches ? 0 : 9);
    }
}

TEST_F(KtEnemy8Foe, MarkerRecordFromTheObject) {
    set_mark({9, 1, 2, 3, 4});
    put({{X, 0x1234}, {Y, 10}});
    ASSERT_TRUE(near(enemy8_3d9d));
    EXPECT_EQ(mark(), (Mark{0, 0x1234, (uint16_t)(10 - 18), 58, 59}));
}

// Every mode: the blink, the marker rewritten, the strength watch last (a
// hit sends it to mode 2/2 after its own change).
TEST_F(KtEnemy8Foe, EveryModeMarksBlinksAndWatches) {
    struct Mode {
        TranslatedFn fn;
        uint16_t end;
    } modes[] = {{enemy8_3ca0, 0x3CC6}, {enemy8_3cc9, 0x3D17}, {enemy8_3d1c, 0x3D7D}};
    for (const Mode& m : modes)
        for (uint8_t seen : {0, 4, 3}) {
            SCOPED_TRACE(std::to_string(m.end) + " " + std::to_string(seen));
            fresh();
            camera(0, 0);
            host.enemy[23] = kt_host_answer_dl(5);
            set_mark({7, 0, 0, 0, 0});
            put({{FRAME, 4}, {STR, 3}, {SEEN, seen}, {X, 300}, {Y, 150}, {ENEMY_OBJ_COLOUR, 0x77}});
            V polls = call_polled(m.fn);
            EXPECT_EQ(polls, V{m.end});
            bool hit = seen == 4;
            EXPECT_EQ(f8(MODE), hit ? 2 : 0);
            EXPECT_EQ(f8(SEEN), 3);
            // Strength 3 blinks every second frame: colour 1 on frame 4.
            EXPECT_EQ(f8(ENEMY_OBJ_COLOUR), 1);
            // Written before the mode moved the object: its place on entry.
            EXPECT_EQ(mark(), (Mark{0, 300, 132, 58, 59}));
        }
}

// Circling: the direction turns by 8 (wrapping); a draw of 0 below 16
// switches to firing.
TEST_F(KtEnemy8Foe, CirclingTurnsAndFiresOneInSixteen) {
    for (uint8_t draw : {0, 1, 15})
        for (uint8_t dir : {0, 0xF8, 0xFC}) {
            SCOPED_TRACE(std::to_string(draw) + " " + std::to_string(dir));
            fresh();
            host.enemy[23] = kt_host_answer_dl(draw);
            put({{DIR, dir}, {FRAME, 5}, {STR, 20}});
            V polls = call_polled(enemy8_3ca0);
            expect({{DIR, (uint8_t)(dir + 8)}, {MODE, draw == 0 ? 1 : 0}, {SET, draw == 0 ? 1 : 0}}, {23}, 0x3CC6, polls);
            EXPECT_EQ(kt_host_calls_of(23)[0].regs.w[RDX] >> 8, 16);
        }
}

// Firing through a visit, frame by frame: shots on 10, 15 and 20 straight
// left from (x, y + 30) with effect 1Ch each (also refused); circling again
// once the pattern reaches 22.
TEST_F(KtEnemy8Foe, FiringThreeShotsAndBackAtPatternTwentyTwo) {
    fresh();
    put({{X, 300}, {Y, 150}, {MODE, 1}, {SET, 1}, {STR, 20}});
    int shots = 0;
    for (uint16_t frame = 1; frame <= 24; frame++) {
        SCOPED_TRACE(frame);
        host.calls.clear();
        set16(ENEMY_OBJ_FRAME, frame);
        set8(PATTERN, (uint8_t)(frame + 1));
        set8(MODE, 1);
        call_polled(enemy8_3cc9);
        bool fires = frame == 10 || frame == 15 || frame == 20;
        EXPECT_EQ(kt_host_numbers(), fires ? V{12} : V{});
        if (fires) {
            shots++;
            EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[RBX], 0x1C);
            EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[RDX] >> 8, 0);
        }
        EXPECT_EQ(spawned().size(), (size_t)shots);
        EXPECT_EQ(f8(MODE), frame + 1 >= 22 ? 0 : 1);
    }
    for (const KtStageRecord& r : spawned()) EXPECT_EQ(r, (KtStageRecord{r.slot, SHOT, 0xFF, 300, 180, 192, 0xFF}));
    // Refused: the effect still.
    fresh();
    use_slots(0, 23);
    put({{FRAME, 15}, {PATTERN, 0}});
    call_polled(enemy8_3cc9);
    EXPECT_EQ(kt_host_numbers(), V{12});
}

// The recoil: the step fixed on frame 1 from the record just written (a
// quarter of (58 - x, 77 - y), arithmetic), applied to the position on
// frames 1 and 2; on frame 3 at the home point facing 96 in mode 0/0.
TEST_F(KtEnemy8Foe, RecoilTwoQuarterStepsThenHome) {
    struct Case {
        uint16_t x, y;
    } cases[] = {{300, 150}, {10, 20}, {58, 77}, {61, 80}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
        fresh();
        camera(1000, 2000);
        put({{X, k.x}, {Y, k.y}, {MODE, 2}, {SET, 2}, {DIR, 5}, {STR, 20}, {SEEN, 20}, {SX, 0x1111}, {SY, 0x2222}});
        int16_t sx = (int16_t)(58 - k.x) >> 2, sy = (int16_t)(77 - k.y) >> 2;
        uint16_t x = k.x, y = k.y;
        for (uint16_t frame = 1; frame <= 2; frame++) {
            set16(ENEMY_OBJ_FRAME, frame);
            V polls = call_polled(enemy8_3d1c);
            x = (uint16_t)(x + sx), y = (uint16_t)(y + sy);
            expect({{SX, (uint16_t)sx}, {SY, (uint16_t)sy}, {X, x}, {Y, y}, {MODE, 2}, {DIR, 5}}, {}, 0x3D7D, polls);
        }
        set16(ENEMY_OBJ_FRAME, 3);
        V polls = call_polled(enemy8_3d1c);
        expect({{X, 1050}, {Y, 2077}, {DIR, 96}, {MODE, 0}, {SET, 0}, {FRAME, 0}}, {}, 0x3D7D, polls);
    }
}

// The follower against a model: from the marker's current point a step
// towards the target by arithmetic shifts (4 below 2 steps, 3 for 2-6, 1
// above 6); the point and the raised count kept.
TEST_F(KtEnemy8Foe, FollowerStepsAgainstTheModel) {
    for (uint8_t steps : {0, 1, 2, 6, 7, 0xFF})
        for (int d : {-1, -17, 15, 7, 1, 100, 0}) {
            SCOPED_TRACE(std::to_string(steps) + " " + std::to_string(d));
            fresh();
            set_mark({steps, (uint16_t)(500 + d), (uint16_t)(400 - d), 500, 400});
            put({{W(ENEMY_OBJ_X_FRACTION), 0x1234}, {W(ENEMY_OBJ_Y_FRACTION), 0x5678}});
            V polls = call_polled(enemy8_3dd5);
            int shift = steps < 2 ? 4 : steps <= 6 ? 3 : 1;
            auto floor_shift = [shift](int v) { return v >= 0 ? v >> shift : -((-v + (1 << shift) - 1) >> shift); };
            uint16_t x = (uint16_t)(500 + floor_shift(d)), y = (uint16_t)(400 + floor_shift(-d));
            expect({{X, x}, {Y, y}, {W(ENEMY_OBJ_X_FRACTION), 0}, {W(ENEMY_OBJ_Y_FRACTION), 0}}, {}, 0x3E3D, polls);
            EXPECT_EQ(mark(), (Mark{(uint8_t)(steps + 1), (uint16_t)(500 + d), (uint16_t)(400 - d), x, y}));
        }
}

// A negative difference closes to 0, a positive one smaller than the divisor
// stops short: step by step from the far side.
TEST_F(KtEnemy8Foe, FollowerClosesFromBelowAndStopsShortFromAbove) {
    fresh();
    set_mark({0, 100, 200, 140, 160});
    for (int k = 0; k < 20; k++) call_polled(enemy8_3dd5);
    EXPECT_EQ(mark().cx, 100);  // from above: -40 closes to 0
    EXPECT_EQ(mark().cy, 199);  // from below: 1 left, below the divisor 2
    EXPECT_EQ(mark().steps, 20);
}

// The edge spawner on frames 64, 128 ... while the closing flag is not 1
// and eight records are free, at the camera of the current call.
TEST_F(KtEnemy8Foe, EdgeSpawnerEverySixtyFourFramesUntilTheClosing) {
    struct Case {
        uint16_t frame;
        uint8_t flag;
        int free;
        bool spawns;
    } cases[] = {{64, 0, 24, true}, {128, 2, 24, true},  {0, 0, 24, true},  {63, 0, 24, false},
                 {65, 0, 24, false}, {64, 1, 24, false}, {64, 0, 8, true}, {64, 0, 7, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.frame) + " flag " + std::to_string(k.flag) + " free " + std::to_string(k.free));
        fresh();
        // The saved words are stale: the routine saves this call's registers.
        set_image16(ENEMY_HOST_CX, 1);
        set_image16(ENEMY_HOST_DX, 2);
        kt_host_set_camera(cpu, 640, 320);
        kt_poke8(*cpu, kt_lin(host.overlay, ENEMY8_CLOSING_FLAG), k.flag);
        free_records(k.free);
        put({{FRAME, k.frame}});
        int used = (int)spawned().size();
        V polls = call_polled(enemy8_3e49);
        expect({{FRAME, k.frame & 0x3F}}, {}, 0x3E76, polls);
        std::vector<KtStageRecord> s = spawned();
        ASSERT_EQ((int)s.size(), used + (k.spawns ? 1 : 0));
        if (k.spawns) {
            bool found = false;
            for (const KtStageRecord& r : s) {
                if (r.type != EDGE) continue;
                found = true;
                EXPECT_EQ(r, (KtStageRecord{r.slot, EDGE, 0xFF, 720, 480, 192, 0xFF}));
            }
            EXPECT_TRUE(found);
        }
    }
}

// The closing: the type-23 object at its own place before service 9, the
// flag set, its own RETF (no polling point); the spawner then stops.
TEST_F(KtEnemy8Foe, ClosingLeavesTypeTwentyThreeThenServiceNineAndStopsTheSpawner) {
    fresh();
    put({{X, 0x0345}, {Y, 0x0123}});
    std::vector<KtStageRecord> at_nine;
    host.enemy[9] = [&](CpuState*) { at_nine = spawned(); };
    V polls = call_polled(enemy8_3e79);
    EXPECT_TRUE(polls.empty());
    V numbers = kt_host_numbers();
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), 9);
    EXPECT_EQ(kt_host_calls_of(9)[0].regs.w[RDX] & 0xFF, 7);
    ASSERT_EQ(at_nine.size(), 1u);
    EXPECT_EQ(at_nine[0], (KtStageRecord{at_nine[0].slot, LEFT_BEHIND, 0xFF, 0x0345, 0x0123, 0, 0xFF}));
    EXPECT_EQ(image8(ENEMY8_CLOSING_FLAG), 1);
    // The spawner's next release frame: nothing.
    kt_host_clear_records(cpu);
    fresh();
    put({{FRAME, 64}});
    call_polled(enemy8_3e49);
    EXPECT_TRUE(spawned().empty());
}

using KtEnemy8FoeDiff = KtEnemy8Diff;

TEST_F(KtEnemy8FoeDiff, AgainstTheListing) {
    auto foe = [this](const std::string& what, std::function<void(CpuState*)> more) {
        return KtDiffCase{what, regs(640, 320, moving(0x40, more))};
    };
    std::vector<KtDiffCase> modes;
    for (uint16_t f : {1, 2, 3, 10, 15, 20})
        for (uint8_t seen : {0, 9})
            modes.push_back(foe("frame " + std::to_string(f) + " seen " + std::to_string(seen), [=](CpuState* c) {
                obj16(c, ENEMY_OBJ_FRAME, f);
                obj8(c, ENEMY_OBJ_STRENGTH, 8);
                obj8(c, ENEMY8_OBJ_SEEN_STRENGTH, seen);
                obj8(c, ENEMY_OBJ_ANIM_STEP, (uint8_t)(f + 12));
                obj16(c, ENEMY8_OBJ_STEP_X, 0x0101);
                obj16(c, ENEMY8_OBJ_STEP_Y, 0xFEFE);
                answer(c, 23, f & 1 ? 0 : 3);
            }));
    stage(0x3CA0, enemy8_3ca0, modes);
    stage(0x3CC9, enemy8_3cc9, modes);
    stage(0x3D1C, enemy8_3d1c, modes);
    KtEnemyImage im = stage_image();
    expect(diff(im, e8, 0x3D81, enemy8_3d81, false), modes);
    expect(diff(im, e8, 0x3D9D, enemy8_3d9d, false), modes);
    std::vector<KtDiffCase> follow;
    for (uint8_t steps : {0, 1, 2, 6, 7, 0xFF})
        for (int d : {-33, 15, 100})
            follow.push_back(foe("steps " + std::to_string(steps) + " d " + std::to_string(d), [this, steps, d](CpuState* c) {
                uint16_t o = host.overlay;
                kt_poke8(*c, kt_lin(o, ENEMY8_MARK_RECORD), steps);
                kt_poke16(*c, kt_lin(o, ENEMY8_MARK_RECORD + 1), (uint16_t)(300 + d));
                kt_poke16(*c, kt_lin(o, ENEMY8_MARK_RECORD + 3), (uint16_t)(200 - d));
                kt_poke16(*c, kt_lin(o, ENEMY8_MARK_RECORD + 5), 300);
                kt_poke16(*c, kt_lin(o, ENEMY8_MARK_RECORD + 7), 200);
            }));
    stage(0x3DD5, enemy8_3dd5, follow);
    std::vector<KtDiffCase> edge;
    for (uint16_t f : {63, 64, 128})
        for (uint8_t flag : {0, 1})
            for (int reserved : {0, 17})
                edge.push_back(foe("frame " + std::to_string(f) + " flag " + std::to_string(flag) + " reserved " +
                                       std::to_string(reserved),
                                   [this, flag, f, reserved](CpuState* c) {
                                       kt_poke8(*c, kt_lin(host.overlay, ENEMY8_CLOSING_FLAG), flag);
                                       obj16(c, ENEMY_OBJ_FRAME, f);
                                       for (int s = 0, left = reserved; s < 24 && left > 0; s++)
                                           if (s != OBJ) rec8(c, s, ENEMY_OBJ_IN_USE, 1), left--;
                                   }));
    stage(0x3E49, enemy8_3e49, edge);
    stage(0x3E79, enemy8_3e79, edge);
}

}  // namespace

}  // namespace enemy8_foe_test
