// The volley spawner, its leap modes and the screen-anchored hazards against
// their descriptions on the fake main program (record fields, the spawned
// records, the effect requests, service 23's ranges, the polling points),
// and every routine against its listing in the differential runner.
#include "tests/translated/ja/enemy5/enemy5_rig.h"

namespace enemy5_volleys_test {

namespace {

using V = std::vector<uint16_t>;
enum : int {
    G = ENEMY_OBJ_GRAVITY, MAPC = ENEMY_OBJ_MAP_COLLISION, BLK = ENEMY_OBJ_BLOCKED, FLG = ENEMY_OBJ_FLAGS,
    CON = ENEMY_OBJ_CONTACT, DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET,
    FALL = ENEMY_OBJ_FALL_SPEED, B24 = ENEMY_OBJ_BEHAVIOUR_24, BOX = ENEMY_OBJ_BOX_X, SPX = ENEMY_OBJ_SPEED_X,
};
// W() marks a field as a word in the lists given to put() and expect(). f16(), set16() and
// kt_host_rec16() take the bare offset instead, so the two forms must not be swapped.
const int FRAME = W(ENEMY_OBJ_FRAME), HH = W(ENEMY_OBJ_HALF_HEIGHT), X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y),
          DX_ = W(ENEMY_OBJ_DX);
const uint16_t X0 = KtEnemyStage::OX, Y0 = KtEnemyStage::OY;

class KtEnemy5Volleys : public KtEnemy5Stage {
  protected:
    // Every case runs with each register that a service need not keep (nor
    // returns) marked after it, so a routine that relies on one fails.
    void SetUp() override {
        KtEnemy5Stage::SetUp();
        host.mark_unrelied = true;
    }
    // Goes by slot number, so the expected vectors must list records in slot order. The object
    // under test is left out. Slots a case fills itself would be listed, so cases with a full
    // table can't be compared through this.
    std::vector<KtStageRecord> spawned() {
        std::vector<KtStageRecord> out;
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            if (s != SLOT && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE)) out.push_back(kt_stage_record(cpu, s));
        return out;
    }
    // BX of each service 12, with DH 0 checked.
    std::vector<uint16_t> effects() {
        std::vector<uint16_t> out;
        for (const KtHostCall& c : kt_host_calls_of(12)) {
            // w[] holds BX at index 1 and DX at 3, so the shift by 8 leaves DH.
            EXPECT_EQ(c.regs.w[3] >> 8, 0);
            out.push_back(c.regs.w[1]);
        }
        return out;
    }
    // DH of each service 23.
    std::vector<uint16_t> ranges() {
        std::vector<uint16_t> out;
        for (const KtHostCall& c : kt_host_calls_of(23)) out.push_back(c.regs.w[3] >> 8);
        return out;
    }
};

// Frame 25 makes the child, type 45h, straight above the object. Frames 10, 20 and 30 make type
// 51h, five pixels ahead when facing right or left and not shifted when facing down, and ask for
// effect 1Fh. For example, frame 20 with direction 192 gives x X0 - 5, y Y0 - 16.
TEST_F(KtEnemy5Volleys, VolleySpawnerChildAndVolleys) {
    struct C {
        const char* what;
        uint16_t frame;
        uint8_t dir, blocked;
        int used_to;  // slots 0..used_to in use (-1: none)
        std::vector<KtStageRecord> spawned;
        V effects;
        uint8_t mode;
        uint16_t frame_after;
    } cs[] = {
        {"frame 24", 24, 64, 0, -1, {}, V{}, 5, 24},
        {"frame 25", 25, 64, 0, -1, {{0, 0x45, 0xFF, X0, Y0 - 16, 64, 0xFF}}, V{}, 5, 25},
        {"frame 25, full", 25, 64, 0, 24, {}, V{}, 5, 25},
        {"frame 10, right", 10, 64, 0, -1, {{0, 0x51, 0xFF, X0 + 5, Y0 - 16, 64, 0xFF}}, V{0x1F}, 5, 10},
        {"frame 20, left", 20, 192, 0, -1, {{0, 0x51, 0xFF, X0 - 5, Y0 - 16, 192, 0xFF}}, V{0x1F}, 5, 20},
        {"frame 30, down", 30, 128, 0, -1, {{0, 0x51, 0xFF, X0, Y0 - 16, 128, 0xFF}}, V{0x1F}, 5, 30},
        // No record: the effect all the same.
        {"frame 10, full", 10, 64, 0, 24, {}, V{0x1F}, 5, 10},
        {"frame 15", 15, 64, 0, -1, {}, V{}, 5, 15},
        // Blocked on a spawning frame: the spawn first, then mode 2/2.
        {"frame 25, blocked", 25, 64, 1, -1, {{0, 0x45, 0xFF, X0, Y0 - 16, 64, 0xFF}}, V{}, 2, 0},
        {"frame 20, blocked", 20, 64, 1, -1, {{0, 0x51, 0xFF, X0 + 5, Y0 - 16, 64, 0xFF}}, V{0x1F}, 2, 0},
    };
    for (const C& c : cs) {
        SCOPED_TRACE(c.what);
        fresh(0, 0);
        if (c.used_to >= 0) {
            use_slots(0, c.used_to);
            use_slots(SLOT, SLOT);
        }
        // The 9 and 4711h are junk that differs from the 3 and 24 expected below, so those checks
        // prove that the routine writes both fields on every path.
        put({{FRAME, c.frame}, {DIR, c.dir}, {BLK, c.blocked}, {MODE, 5}, {BOX, 9}, {HH, 0x4711}});
        // Whatever the branch taken, the call must reach exactly one polling point, 3EEBh.
        EXPECT_EQ(call_polled(enemy5_3e45), V{0x3EEB});
        // With slots 0 to 24 filled, spawned() would return the filled slots too. Those cases look
        // for the child's type at the end of the loop instead.
        if (c.used_to < 0) {
            EXPECT_EQ(spawned(), c.spawned);
        }
        EXPECT_EQ(effects(), c.effects);
        EXPECT_EQ(f8(MODE), c.mode);
        // The routine leaves the counter alone, 25 staying 25, except when blocked: the switch to
        // mode 2 puts it to 0.
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), c.frame_after);
        // On every call: +27 = 3, the box height 24.
        EXPECT_EQ(f8(BOX), 3);
        EXPECT_EQ(f16(ENEMY_OBJ_HALF_HEIGHT), 24);
        if (c.used_to >= 0) {
            for (int s = 0; s < KT_HOST_RECORDS; s++) EXPECT_NE(kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE), 0x45) << s;
        }
    }
}

TEST_F(KtEnemy5Volleys, VolleySpawnerChildJumpsAndTheStepRunsBackwards) {
    fresh(0, 0);
    // Frame 25 is the child's frame, and direction 64 makes the parent step right, so this one
    // call shows both the child's fields and the negated step.
    put({{FRAME, 25}, {DIR, 64}});
    call_polled(enemy5_3e45);
    // The child: mode 2/2 (its counter 0), fall speed -8, flags set.
    EXPECT_EQ(kt_host_rec8(cpu, 0, MODE), 2);
    EXPECT_EQ(kt_host_rec8(cpu, 0, SET), 2);
    EXPECT_EQ(kt_host_rec16(cpu, 0, ENEMY_OBJ_FRAME), 0);
    EXPECT_EQ(kt_host_rec8(cpu, 0, FALL), 0xF8);
    for (int f : {CON, FLG, G, MAPC, B24}) EXPECT_EQ(kt_host_rec8(cpu, 0, f), 1) << f;
    // The parent stepped one pixel right (speed 8): its displacement negated.
    EXPECT_EQ(f16(ENEMY_OBJ_DX), 0xFFFF);
    // Facing 128: no step, 0 stays 0.
    fresh(0, 0);
    // Frame 3 spawns nothing, which leaves the step alone to be seen.
    put({{FRAME, 3}, {DIR, 128}});
    call_polled(enemy5_3e45);
    EXPECT_EQ(f16(ENEMY_OBJ_DX), 0);
    // Three pixels: 0003h becomes FFFDh.
    fresh(0, 0);
    put({{FRAME, 3}, {DIR, 64}, {SPX, 24}});
    call_polled(enemy5_3e45);
    EXPECT_EQ(f16(ENEMY_OBJ_DX), 0xFFFD);
}

TEST_F(KtEnemy5Volleys, LeapAndModeOneByTheFrameCounter) {
    // The record after a leap. The fall speed F2h is -14 as a signed byte, so the object goes up,
    // and the frame counter starts again at 0.
    const KtFields leapt = {{BOX, 0}, {HH, 30}, {MODE, 0}, {SET, 0}, {FRAME, 0}, {FALL, 0xF2}, {SPX, 9}};
    // The leap comes at frame 12 or later and the mode 1 switch at 14 or later. The cases at 40
    // and 200 show that a counter already past the limit still switches, which a test for equality
    // would miss.
    struct C {
        const char* what;
        TranslatedFn fn;
        uint16_t jump;
        uint16_t frame;
        KtFields after;
    } cs[] = {
        {"leap, frame 1", enemy5_3eee, 0x3F0F, 1, {{BOX, 7}, {HH, 0x0405}, {MODE, 5}, {FRAME, 1}, {FALL, 3}, {SPX, 8}}},
        {"leap, frame 11", enemy5_3eee, 0x3F0F, 11, {{BOX, 7}, {MODE, 5}, {FRAME, 11}, {FALL, 3}}},
        {"leap, frame 12", enemy5_3eee, 0x3F0F, 12, leapt},
        {"leap, first call at 40", enemy5_3eee, 0x3F0F, 40, leapt},
        // Entered at 3F00h: the leap at once, +27 and the box kept.
        {"3f00, frame 2", enemy5_3f00, 0x3F0F, 2,
         {{BOX, 7}, {HH, 0x0405}, {MODE, 0}, {SET, 0}, {FRAME, 0}, {FALL, 0xF2}, {SPX, 9}}},
        {"mode 1, frame 13", enemy5_3f12, 0x3F22, 13, {{MODE, 5}, {SET, 5}, {FRAME, 13}}},
        {"mode 1, frame 14", enemy5_3f12, 0x3F22, 14, {{MODE, 1}, {SET, 1}, {FRAME, 0}}},
        {"mode 1, frame 200", enemy5_3f12, 0x3F22, 200, {{MODE, 1}, {SET, 1}, {FRAME, 0}}},
    };
    for (const C& c : cs) {
        SCOPED_TRACE(c.what);
        fresh(0, 0);
        // These values differ from the ones a leap writes, so a field that the routine skips keeps
        // its old value and shows up.
        put({{FRAME, c.frame}, {BOX, 7}, {HH, 0x0405}, {MODE, 5}, {SET, 5}, {FALL, 3}, {SPX, 8}});
        // The empty list means that no service may be asked on the way.
        expect(c.after, V{}, c.jump, call_polled(c.fn));
    }
}

// 3F00h runs without the register save.
TEST_F(KtEnemy5Volleys, LeapEntryKeepsTheSavedRegisters) {
    fresh(0, 0);
    // A marker in the word where the register save puts CX. 3F00h has to run first, since 3EEEh
    // overwrites the marker.
    set_image16(ENEMY_HOST_CX, 0x4321);
    far(enemy5_3f00);
    EXPECT_EQ(image16(ENEMY_HOST_CX), 0x4321);
    far(enemy5_3eee);
    EXPECT_NE(image16(ENEMY_HOST_CX), 0x4321);
}

TEST_F(KtEnemy5Volleys, TrackerStandsUnderThePlayer) {
    fresh(123, 77);
    kt_host_set_camera(cpu, 1000, 2000);
    put({{X, 5}, {Y, 6}});
    EXPECT_EQ(call_polled(enemy5_3f25), V{0x3F40});
    EXPECT_EQ(f16(ENEMY_OBJ_X), 123);
    // With the camera at y 2000 this is 175 further down, while x is the player's own 123 and not
    // shifted by the camera's 1000.
    EXPECT_EQ(f16(ENEMY_OBJ_Y), 2175);
    // Asserted, not expected, because the next line reads the first entry. Only the first service
    // asked is pinned down.
    ASSERT_FALSE(kt_host_numbers().empty());
    EXPECT_EQ(kt_host_numbers()[0], 0);
}

// A drop needs a multiple of 16 frames and a first answer of 0; any other answer ends it without a
// second request. The first range comes from 150 - y / 16: y 0 leaves 150 and asks for 4, y 1600
// leaves 50 and asks for 1, and 2400 to 2415 leave 0. The second answer picks the column, x offset
// 10 + 4 * answer, so 15 gives 70 and 5 gives 30.
TEST_F(KtEnemy5Volleys, DropSpawnerRangeByDepthAndThePlaceOfTheDrop) {
    struct C {
        const char* what;
        uint16_t cam_y, frame;
        uint8_t first, second;  // service 23's answers
        V ranges;
        int dropped;  // -1: none, else x offset
    } cs[] = {
        {"frame 15", 1600, 15, 0, 0, V{}, -1},
        {"frame 16, y 0", 0, 16, 0, 0, V{4, 16}, 10},
        {"frame 16, y 0, no", 0, 16, 3, 0, V{4}, -1},
        {"frame 32, y 1600, last column", 1600, 32, 0, 15, V{1, 16}, 70},
        {"y 2400", 2400, 16, 0, 0, V{0, 16}, 10},
        {"y 2415", 2415, 16, 0, 0, V{0, 16}, 10},
        // 150 - 151 wraps: n = FFh, a drop becomes rare.
        {"y 2416", 2416, 16, 0, 5, V{0xFF, 16}, 30},
        {"y 2416, no", 2416, 16, 0x80, 5, V{0xFF}, -1},
    };
    for (const C& c : cs) {
        SCOPED_TRACE(c.what);
        fresh(0, 0);
        kt_host_set_camera(cpu, 1000, c.cam_y);
        int n = 0;
        uint8_t first = c.first, second = c.second;
        // The counter is captured by value and kept by the mutable lambda, so each case starts
        // again at its first answer. Only DL is set, as the answer.
        host.enemy[23] = [n, first, second](CpuState* r) mutable { rt_set_lo(&r->dx, n++ == 0 ? first : second); };
        put({{FRAME, c.frame}});
        EXPECT_EQ(call_polled(enemy5_3f43), V{0x3FAA});
        // The spawner is put at the camera's x + 40, y + 192 on every call, also on frames and
        // answers that drop nothing.
        EXPECT_EQ(f16(ENEMY_OBJ_X), 1040);
        EXPECT_EQ(f16(ENEMY_OBJ_Y), (uint16_t)(c.cam_y + 192));
        EXPECT_EQ(ranges(), c.ranges);
        // The drop starts at the camera's own y, not at the spawner's. It takes slot 8, although
        // the volley cases show slot 0 free after fresh().
        if (c.dropped < 0)
            EXPECT_EQ(spawned(), std::vector<KtStageRecord>{});
        else
            EXPECT_EQ(spawned(), (std::vector<KtStageRecord>{{8, 0x49, 0xFF, (uint16_t)(1000 + c.dropped), c.cam_y, 0xFF, 0xFF}}));
    }
}

using KtEnemy5VolleysDiff = KtEnemy5Diff;

TEST_F(KtEnemy5VolleysDiff, AgainstTheListing) {
    // The object at (300, 150) (moving()).
    std::vector<KtDiffCase> volley;
    // Volley frames, the child's frame 25, and 31 on which nothing is made, each crossed with
    // facing, the block and a table with or without room.
    for (uint16_t f : {10, 20, 25, 30, 31})
        for (uint8_t d : {64, 128, 192})
            for (uint8_t b : {0, 1})
                for (int used : {0, 24})
                    volley.push_back({"frame " + std::to_string(f) + " dir " + std::to_string(d) + " blocked " +
                                          std::to_string(b) + " used " + std::to_string(used),
                                      regs(kt_enemy5_object(d, f, {{BLK, b}}, kt_enemy5_used(used)))});
    stage(0x3E45, enemy5_3e45, volley);

    std::vector<KtDiffCase> leap, mode1;
    // One list serves both routines: 11 and 12 lie around the leap's limit, 13 and 14 around mode
    // 1's. FFFFh tells an unsigned comparison from a signed one, which would take it for -1.
    for (uint16_t f : {1, 11, 12, 13, 14, 0xFFFF}) {
        leap.push_back({"frame " + std::to_string(f), regs(kt_enemy5_object(64, f, {{BOX, 7}}))});
        mode1.push_back({"frame " + std::to_string(f), regs(kt_enemy5_object(64, f, {{BOX, 7}}))});
    }
    stage(0x3EEE, enemy5_3eee, leap);
    stage(0x3F00, enemy5_3f00, {{"leap", regs(kt_enemy5_object(64, 3, {}))}});
    stage(0x3F12, enemy5_3f12, mode1);

    std::vector<KtDiffCase> track;
    for (uint16_t px : {0, 123, 0xFFF0})
        track.push_back({"player " + std::to_string(px), regs(1000, 2000, kt_enemy5_object(64, 3, {}, kt_enemy5_player(px, 77)))});
    stage(0x3F25, enemy5_3f25, track);

    std::vector<KtDiffCase> drop;
    // 2415 and 2416 lie on both sides of the wrap in the first range, and FFF0h takes the
    // subtraction far below zero.
    for (uint16_t cy : {0, 1600, 2415, 2416, 0xFFF0})
        for (uint16_t f : {15, 16})
            for (uint8_t a : {0, 1})
                drop.push_back({"camera y " + std::to_string(cy) + " frame " + std::to_string(f) + " answer " +
                                    std::to_string(a),
                                regs(1000, cy, kt_enemy5_object(64, f, {}, [a](CpuState* c) { answer(c, 23, a); }))});
    stage(0x3F43, enemy5_3f43, drop);
}

}  // namespace

}  // namespace enemy5_volleys_test
