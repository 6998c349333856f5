// The hover flyer, column jumper, bouncer, launchers, three-mode flyer,
// dialogue and closings against their descriptions on the fake main
// program: models of the frames, places, spawns, services and texts, and
// the three guards (a delay store after a failed spawn, a phase the jump
// mode does not handle, a call-back that nothing stored).
#include "tests/translated/ja/enemy10/enemy10_rig.h"
#include "runtime/core/log.h"
#include "translated/ja/story10/story10.h"

namespace enemy10_stage_test {

namespace {

using V = std::vector<uint16_t>;
// Positions in regs.w of a recorded service call, which stores AX, BX, CX, DX in that order and
// not in the order of the processor's register encoding. The trailing underscore keeps them apart
// from the object field DX below.
enum { AX_ = 0, BX_ = 1, CX_ = 2, DX_ = 3, SI_ = 4, DI_ = 5, DS_ = 9 };
// These names are plain byte offsets, so put, field and expect treat them as byte fields; the ones
// wrapped in W below are read and written as words. STATE serves each routine differently: the
// hover flyer keeps its travel direction there, the gun the strength it last saw, the column
// jumper its column and the three-mode flyer its phase.
enum : int { DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET, SX = ENEMY_OBJ_SPEED_X,
             STATE = ENEMY10_OBJ_STATE, PATTERN = ENEMY_OBJ_ANIM_STEP, FIRE = ENEMY10_OBJ_PATTERN,
             FLAGS = ENEMY_OBJ_FLAGS, HIT = ENEMY_OBJ_CONTACT, TOUCH = ENEMY_OBJ_ALWAYS_RUN, USE = ENEMY_OBJ_IN_USE,
             GRAV = ENEMY_OBJ_GRAVITY, FALL = ENEMY_OBJ_FALL_SPEED, STRENGTH = ENEMY_OBJ_STRENGTH };
const int FRAME = W(ENEMY_OBJ_FRAME), X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y), DX = W(ENEMY_OBJ_DX),
          DY = W(ENEMY_OBJ_DY), DELAY = W(ENEMY10_OBJ_DELAY), AX68 = W(ENEMY10_OBJ_ANCHOR_X),
          AY70 = W(ENEMY10_OBJ_ANCHOR_Y), SAVED = W(ENEMY10_OBJ_SAVED);
// Nonzero and different from each other, so a routine that mixes up world and view coordinates, or
// x and y, ends on a wrong number instead of passing by luck.
enum : uint16_t { CAM_X = 100, CAM_Y = 40 };

// Synthetic tables with a different value at each index, so a result tells which entry was read.
// wobble crosses zero (entry 7 is -1, entry 8 is 6), which also tests the sign extension.
int16_t wobble(int k) { return (int16_t)(k * 7 - 50); }
int16_t path_dx(int k) { return (int16_t)(k * 3 - 40); }
int16_t path_dy(int k) { return (int16_t)(20 - k * 2); }
// Wraps as a byte: entry 22 is 247 and entry 23 is 258 - 256 = 2. The 32 values still differ from
// each other.
uint8_t wave(int k) { return (uint8_t)(k * 11 + 5); }

class KtEnemy10Model : public KtEnemy10Stage {
  protected:
    void SetUp() override {
        // The base set-up comes first, because the pokes below go through cpu and host into the
        // overlay image.
        KtEnemy10Stage::SetUp();
        // The table sizes follow from the index masks: the hover flyer uses (frame AND 1Eh) / 2,
        // so 16 words; the path and the wave use frame AND 1Fh, so 32 entries. A path entry is
        // four bytes, the x word and then the y word.
        for (int k = 0; k < 16; k++) set_image16((uint16_t)(ENEMY10_WOBBLE_TABLE + 2 * k), (uint16_t)wobble(k));
        for (int k = 0; k < 32; k++) {
            set_image16((uint16_t)(ENEMY10_PATH_TABLE + 4 * k), (uint16_t)path_dx(k));
            set_image16((uint16_t)(ENEMY10_PATH_TABLE + 4 * k + 2), (uint16_t)path_dy(k));
            kt_poke8(*cpu, kt_lin(host.overlay, (uint16_t)(ENEMY10_WAVE_TABLE + k)), wave(k));
        }
        camera(CAM_X, CAM_Y);
        // The guards log once and then stay quiet. Without the reset, a message already given in
        // an earlier test of the same process would be missing in a later one.
        enemy10_log_reset();
    }
    // The object fresh at (x, y) in mode 5.
    void at(uint16_t x, uint16_t y, const KtFields& more = {}) {
        // The extra fields are put last, so a case may override the position or the mode given
        // here. Tests of the leaving conditions rely on mode 5 staying until the routine writes
        // another mode.
        fresh(x + 30, y);
        put({{X, x}, {Y, y}, {MODE, 5}});
        put(more);
    }
    std::vector<KtHostCall> calls(uint16_t n) { return kt_host_calls_of(n); }
    // The fractions count too: a slow step can leave both whole parts at zero and still be a step.
    bool moved() { return f16(ENEMY_OBJ_DX) || f16(ENEMY_OBJ_X_FRACTION) || f16(ENEMY_OBJ_DY) || f16(ENEMY_OBJ_Y_FRACTION); }
    // The record a reserve spawn takes: the eighth of the first 24 whose
    // active byte is not 1 (-1: none).
    int reserve_slot() {
        // Any value but 1 counts as free here, while first_free wants exactly 0. The search only
        // looks; a caller that models several spawns in a row must mark each record itself before
        // asking again.
        int free = 0;
        for (int s = 0; s < 24; s++)
            if (kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) != 1 && ++free == 8) return s;
        return -1;
    }
    int first_free() {
        for (int s = 0; s < 24; s++)
            if (kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) == 0) return s;
        return -1;
    }
};

// ---------------------------------------------------------------------------
// Movers.

TEST_F(KtEnemy10Model, HoverChoosesOnFrameOneAndEvery32) {
    // Service 23 draws the choice (DH 4) and the height (DH 100); service 32
    // aims from the object to the target in BX, DI.
    struct Case {
        // Frames 1, 32 and 64 choose, 33 does not. The target lies on the other side of the view:
        // from view x 40 or less it is 70, from 41 on it is 10, hence the cases on both sides of
        // that border.
        uint16_t frame, x;
        uint8_t draw;
        bool chooses, moves;
        uint16_t target_x;
    } cases[] = {
        {1, CAM_X + 30, 1, true, true, CAM_X + 70},   {2, CAM_X + 30, 1, false, true, 0},
        {31, CAM_X + 30, 1, false, false, 0},         {32, CAM_X + 41, 3, true, true, CAM_X + 10},
        {33, CAM_X + 40, 3, false, true, 0},          {63, CAM_X + 50, 1, false, false, 0},
        {64, CAM_X + 40, 2, true, true, CAM_X + 70},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.frame);
        // The 7 and 9 are markers. On a frame that does not move they must survive, which tells an
        // untouched step apart from one written as zero.
        at(k.x, 90, {{FRAME, k.frame}, {STATE, 0x50}, {DIR, 0x10}, {DX, 7}, {DY, 9}});
        // Both draws come through the same service, so the answer depends on the bound in DH: the
        // case's draw for a bound of 4, and 37 for the height.
        host.enemy[23] = [&](CpuState* c) { rt_set_lo(&c->dx, rt_hi(c->dx) == 4 ? k.draw : 37); };
        host.enemy[32] = kt_host_answer_dl(0x66);
        V polls = call_polled(enemy10_3865);
        EXPECT_EQ(polls, V{0x392C});
        EXPECT_EQ(calls(23).size(), k.chooses ? 2u : 0u);
        if (k.chooses) {
            EXPECT_EQ(calls(23)[0].regs.w[DX_] >> 8, 4);
            EXPECT_EQ(calls(23)[1].regs.w[DX_] >> 8, 100);
            ASSERT_EQ(calls(32).size(), 1u);
            EXPECT_EQ(calls(32)[0].regs.w[BX_], k.target_x);
            // The drawn height is offset by 50 and by the camera: 40 + 37 + 50 = 127.
            EXPECT_EQ(calls(32)[0].regs.w[DI_], CAM_Y + 37 + 50);
        }
        EXPECT_EQ(f8(STATE), k.chooses ? 0x66 : 0x50);
        EXPECT_EQ(f8(MODE), 5);
        if (!k.moves) {
            // Counter AND 1Fh = 31: nothing moves and +34/+36 keep what they held.
            EXPECT_EQ(f16(ENEMY_OBJ_DX), 7);
            EXPECT_EQ(f16(ENEMY_OBJ_DY), 9);
            EXPECT_EQ(f16(ENEMY_OBJ_Y), 90);
            // The speed is not worked out on these frames either. The formula would give 25 - 14 /
            // 2 = 18 at view x 30 and 25 - 6 / 2 = 22 at view x 50, not the 8 the object already
            // had.
            EXPECT_EQ(f8(SX), 8);
        } else {
            // The wobble goes straight into y, apart from the step in +36. Two frames share an
            // entry: frames 32 and 33 both use entry 0, so y becomes 90 - 50 = 40.
            EXPECT_EQ(f16(ENEMY_OBJ_Y), (uint16_t)(90 + wobble((k.frame & 0x1E) / 2)));
        }
    }
}

TEST_F(KtEnemy10Model, HoverStopsSpeedsAndKeepsToItsBand) {
    // A draw of 0 at a choice: mode 2/2, +8 = 0 and no step this frame.
    at(CAM_X + 30, 90, {{FRAME, 32}, {FLAGS, 1}, {DX, 7}, {DY, 9}});
    host.enemy[23] = kt_host_answer_dl(0);
    V polls = call_polled(enemy10_3865);
    // Only one service 23 is expected: the draw of 0 leaves before the height is drawn and before
    // service 32 aims. The markers 7 and 9 must be gone, since a step left over would still be
    // added to the position.
    expect({{MODE, 2}, {SET, 2}, {FRAME, 0}, {FLAGS, 0}, {DX, 0}, {DY, 0}, {Y, 90}}, V{23}, 0x392C, polls);
    // The speed: 25 - (|view x - 44| / 2), a byte that wraps; a step out of
    // view x 12-75 cancelled as a whole, the wobble staying.
    struct Case {
        // The half is rounded down: at view x 73 the distance is 29, half of it 14, the speed 11.
        // At 104 and -16 the distance is 60, so 25 - 30 = -5 is stored as FBh. At 5 the speed of 6
        // cannot reach the band at 12, so that step is cancelled too.
        int view_x;
        uint8_t speed;
        bool kept;
    } cases[] = {{44, 25, true}, {64, 15, true}, {24, 15, true}, {14, 10, true}, {73, 11, true},
                 {104, 0xFB, false}, {-16, 0xFB, false}, {5, 6, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.view_x);
        at((uint16_t)(CAM_X + k.view_x), 90, {{FRAME, 2}, {STATE, 0x40}});
        call_polled(enemy10_3865);
        EXPECT_EQ(f8(SX), k.speed);
        EXPECT_EQ(f8(DIR), 64) << "the travel direction, turned to the player for drawing";
        EXPECT_EQ(f16(ENEMY_OBJ_Y), (uint16_t)(90 + wobble(1)));
        // The routine only leaves the step in the object and does not touch x, so the place the
        // object would reach has to be added up here.
        uint16_t to = (uint16_t)(f16(ENEMY_OBJ_X) + f16(ENEMY_OBJ_DX));
        if (k.kept) {
            EXPECT_TRUE(moved() && to >= CAM_X + 12 && to <= CAM_X + 75) << to;
        }
        if (!k.kept) {
            EXPECT_EQ(f16(ENEMY_OBJ_DX) | f16(ENEMY_OBJ_DY), 0);
        }
    }
}

TEST_F(KtEnemy10Model, ColumnJumperShakesThenJumps) {
    at(160, 90, {{STATE, 0}});
    // The columns are 6 + 17 * i, taken in the order i = 0, 3, 1, 4, 2, that is three further each
    // frame, modulo 5.
    const int columns[5] = {6, 57, 23, 74, 40};
    for (uint16_t frame = 1; frame <= 20; frame++) {
        SCOPED_TRACE(frame);
        host.calls.clear();
        // The object is not placed anew between frames, so its x is where the last frame left it.
        // Frame 1 gives 160 - 1 = 159 and frame 2 gives 160 + 2 = 162, not 161: the shake is
        // measured from the x kept in SAVED, and x_before only serves the failure message.
        uint16_t x_before = f16(ENEMY_OBJ_X);
        put({{FRAME, frame}, {HIT, 1}, {FLAGS, 1}});
        V polls = call_polled(enemy10_3a56);
        EXPECT_EQ(polls, V{0x3AE5});
        uint16_t want = frame < 10 ? (uint16_t)(frame % 2 ? 160 - frame : 160 + frame)
                                   : (uint16_t)(CAM_X + columns[(frame - 10) % 5]);
        EXPECT_EQ(f16(ENEMY_OBJ_X), want) << "from " << x_before;
        EXPECT_EQ(field(SAVED), 160);
        EXPECT_EQ(f8(HIT), 0);
        EXPECT_EQ(f8(FLAGS), 0);
        auto effects = calls(12);
        EXPECT_EQ(effects.size(), frame % 2 ? 0u : 1u);
        if (!effects.empty()) {
            EXPECT_EQ(effects[0].regs.w[BX_], 0x28);
        }
        // Up to frame 20 no draw may be asked for at all; leaving becomes possible much later, as
        // the second half shows.
        EXPECT_TRUE(calls(23).empty());
    }
    // From frame 80 a draw of 0 of 15 leaves for mode 2/2 with +8 = 1.
    for (uint16_t frame : {79, 80, 81})
        for (uint8_t draw : {0, 1}) {
            SCOPED_TRACE(frame * 10 + draw);
            // STATE 2 means column 6 + 17 * 2 = 40, and that is the result on frames 79, 80 and 81
            // alike, so the column comes from the object's own state and not from the frame
            // number. The jump is made even on the frame that leaves.
            at(160, 90, {{FRAME, frame}, {SAVED, 160}, {STATE, 2}});
            host.enemy[23] = kt_host_answer_dl(draw);
            call_polled(enemy10_3a56);
            bool leaves = frame >= 80 && draw == 0;
            EXPECT_EQ(calls(23).size(), frame >= 80 ? 1u : 0u);
            if (frame >= 80) {
                EXPECT_EQ(calls(23)[0].regs.w[DX_] >> 8, 15);
            }
            EXPECT_EQ(f8(MODE), leaves ? 2 : 5);
            EXPECT_EQ(f8(FLAGS), leaves ? 1 : 0);
            EXPECT_EQ(f16(ENEMY_OBJ_X), CAM_X + 40);
        }
}

TEST_F(KtEnemy10Model, BouncerMirrorsAtItsBox) {
    // Direction 30h: the vertical mirror 128 - d = 50h, the horizontal
    // 0 - d = D0h, both B0h; the expiry test with each mirror, from frame 100.
    struct Case {
        // The limits are view y 16 or less, view y 176 or more, view x below 0 and view x 80 or
        // more; the neighbours 17, 175, 0 and 79 do not mirror. In a corner both apply: 80h - 30h
        // = 50h, then 0 - 50h = B0h.
        int view_x, view_y;
        uint8_t dir;
    } cases[] = {{40, 16, 0x50}, {40, 176, 0x50}, {40, 17, 0x30}, {40, 175, 0x30}, {40, -5, 0x50},
                 {80, 100, 0xD0}, {79, 100, 0x30}, {-1, 100, 0xD0}, {80, 176, 0xB0}, {0, 0, 0x50}};
    for (const Case& k : cases)
        for (uint16_t frame : {99, 100}) {
            SCOPED_TRACE(::testing::Message() << k.view_x << "," << k.view_y << " frame " << frame);
            at((uint16_t)(CAM_X + k.view_x), (uint16_t)(CAM_Y + k.view_y), {{FRAME, frame}, {DIR, 0x30}});
            V polls = call_polled(enemy10_3edd);
            EXPECT_EQ(polls, V{0x3F25});
            EXPECT_EQ(f8(DIR), k.dir);
            // Age alone does not free the object. At frame 100 it goes only if it also mirrored in
            // this call; otherwise it flies on to the next border.
            EXPECT_EQ(f8(USE), frame == 100 && k.dir != 0x30 ? 0 : 1);
            EXPECT_TRUE(moved()) << "a step in every frame, the freed one too";
        }
}

// ---------------------------------------------------------------------------
// Launchers.

TEST_F(KtEnemy10Model, RingLeavesAtFrame76WithItsDelays) {
    for (uint16_t frame : {75, 76, 77}) {
        SCOPED_TRACE(frame);
        at(150, 90, {{FRAME, frame}, {PATTERN, 78}});
        std::vector<KtStageRecord> want;
        if (frame == 76) {
            // The model: each spawn the eighth record not in use, filled in turn.
            for (int k = 0; k < 8; k++) {
                // The search is repeated for each spawn, because marking a record as used makes
                // the next free one the eighth. The marks must come off again before the call, or
                // the routine would find these records taken and place its spawns elsewhere.
                int s = reserve_slot();
                ASSERT_GE(s, 0);
                // Spawned 16 above the object, 90 - 16 = 74. Eight directions 32 apart fill the
                // circle of 256: 0, 32, 64 and so on to 224.
                want.push_back({s, 0x34, 0xFF, 150, 74, (uint8_t)(32 * k), 0xFF});
                kt_host_set_rec8(cpu, s, USE, 1);
            }
            for (const KtStageRecord& r : want) kt_host_set_rec8(cpu, r.slot, USE, 0);
        }
        V polls = call_polled(enemy10_394f);
        EXPECT_EQ(polls, V{0x39E9});
        auto effects = calls(12);
        // Effect 2Bh plays on each of these frames; 2Ch belongs to the launch and follows it on
        // frame 76 alone.
        ASSERT_EQ(effects.size(), frame == 76 ? 2u : 1u);
        EXPECT_EQ(effects[0].regs.w[BX_], 0x2B);
        if (frame == 76) {
            EXPECT_EQ(effects[1].regs.w[BX_], 0x2C);
        }
        for (size_t k = 0; k < want.size(); k++) {
            EXPECT_EQ(kt_stage_record(cpu, want[k].slot), want[k]);
            // The delays rise by 4 around the ring, from 0 for the first spawn to 28 for the last.
            EXPECT_EQ(kt_host_rec16(cpu, want[k].slot, ENEMY10_OBJ_DELAY), 4 * k);
        }
        EXPECT_EQ(f8(MODE), 5);
    }
    // From pattern 79: mode 1/1 and +8 = 1.
    at(150, 90, {{FRAME, 10}, {PATTERN, 79}});
    // The frame is far from 76, so the pattern number alone ends the mode. Effect 2Bh still plays
    // on the leaving frame.
    expect({{MODE, 1}, {SET, 1}, {FLAGS, 1}}, V{12}, 0x39E9, call_polled(enemy10_394f));
}

TEST_F(KtEnemy10Model, RingWithRoomForFiveWritesNothingForTheOthers) {
    // Records 0-11 in use: 12 free among the first 24, so five spawns take
    // a record and three find none (DI = FFFFh). The main program's data
    // at 0040h-004Ah (the options screen's label) stays as it was.
    at(150, 90, {{FRAME, 76}});
    use_slots(0, 11);
    // A store through DI = FFFFh plus a field offset wraps in 16 bits to a low address. Each cell
    // gets its own value, E0h at 40h up to EAh at 4Ah, so even a single stray byte shows.
    for (uint16_t k = 0x40; k <= 0x4A; k++) kt_host_set_byte(cpu, k, (uint8_t)(0xA0 + k));
    std::vector<int> made;
    // With records 12 to 23 free the eighth free one is 19, then 20, 21, 22 and 23. After that
    // only seven are free, so there is no eighth and the next search fails although records are
    // left.
    for (int k = 0; k < 5; k++) {
        made.push_back(reserve_slot());
        kt_host_set_rec8(cpu, made.back(), USE, 1);
    }
    EXPECT_EQ(reserve_slot(), -1);
    for (int s : made) kt_host_set_rec8(cpu, s, USE, 0);
    call_polled(enemy10_394f);
    for (size_t k = 0; k < made.size(); k++) {
        EXPECT_EQ(kt_stage_record(cpu, made[k]), (KtStageRecord{made[k], 0x34, 0xFF, 150, 74, (uint8_t)(32 * k), 0xFF}));
        EXPECT_EQ(kt_host_rec16(cpu, made[k], ENEMY10_OBJ_DELAY), 4 * k);
    }
    for (uint16_t k = 0x40; k <= 0x4A; k++) EXPECT_EQ(kt_host_byte(cpu, k), (uint8_t)(0xA0 + k)) << std::hex << k;
    EXPECT_EQ(calls(12).size(), 2u) << "the effect after the spawns still plays";
}

TEST_F(KtEnemy10Model, RowAtFiveSpreadAtEighteen) {
    for (uint16_t frame : {4, 5, 6, 18}) {
        SCOPED_TRACE(frame);
        at(150, 90, {{FRAME, frame}, {DIR, 0x10}, {PATTERN, 44}});
        std::vector<KtStageRecord> want;
        if (frame == 5) {
            for (int k = 0; k < 4; k++) {
                int s = first_free();
                // The row stands in the view, not at the object: view x 14, 31, 48 and 65 at view
                // y 112. These spawns take the first free record, unlike the ring's reserve
                // search.
                want.push_back({s, 0x35, 0xFF, (uint16_t)(CAM_X + 14 + 17 * k), CAM_Y + 112, 0, 0xFF});
                kt_host_set_rec8(cpu, s, USE, 1);
            }
        }
        if (frame == 18) {
            for (int k = 0; k < 3; k++) {
                int s = first_free();
                // Three directions around the object's own, 32 to each side. With 10h the first
                // wraps below zero: 10h - 20h = F0h, then 10h and 30h. They start 30 above the
                // object.
                want.push_back({s, 0x37, 0xFF, 150, 60, (uint8_t)(0x10 - 32 + 32 * k), 0xFF});
                kt_host_set_rec8(cpu, s, USE, 1);
            }
        }
        for (const KtStageRecord& r : want) kt_host_set_rec8(cpu, r.slot, USE, 0);
        V polls = call_polled(enemy10_3ae8);
        EXPECT_EQ(polls, V{0x3B7B});
        for (const KtStageRecord& r : want) EXPECT_EQ(kt_stage_record(cpu, r.slot), r);
        // The contact byte is set from frame 5 on, not just on the frames that spawn: frame 6
        // makes nothing and still has it.
        EXPECT_EQ(f8(HIT), frame >= 5 ? 1 : 0);
    }
    at(150, 90, {{FRAME, 18}, {PATTERN, 45}});
    call_polled(enemy10_3ae8);
    EXPECT_EQ(f8(MODE), 1);
    EXPECT_EQ(f8(HIT), 1);
}

TEST_F(KtEnemy10Model, GunPicksItsPatternEvery128Frames) {
    // Frames 1-127 without a draw: the pairs (+65 = 0 after init) in
    // 120-127; a draw at 128, 256 and 384: 0 the pairs, 1 and 2 the stream.
    at(150, 90, {{STRENGTH, 5}});
    // One object runs through all frames without being placed anew, because the choice made at a
    // multiple of 128 has to last until the next one. The frame counter is put by hand, since the
    // routine is called directly.
    for (int f = 1; f <= 520; f++) {
        SCOPED_TRACE(f);
        uint8_t draw = f == 128 ? 2 : f == 256 ? 0 : f == 384 ? 1 : 9;
        host.calls.clear();
        host.enemy[23] = kt_host_answer_dl(draw);
        // Frees what the last frame spawned, so that this frame's spawns land in record 0, or in 0
        // and 1, again.
        for (int s = 0; s < 3; s++) kt_host_set_rec8(cpu, s, USE, 0);
        put({{FRAME, f}});
        call_polled(enemy10_3de2);
        EXPECT_EQ(calls(23).size(), f % 128 == 0 ? 1u : 0u);
        bool stream = (f >= 128 && f < 256) || f >= 384;
        // The field holds which of the two patterns runs, not the number drawn: the draw of 2 at
        // frame 128 gives 1. The answer 9 at frame 512 also leaves the stream running.
        EXPECT_EQ(f8(FIRE), stream ? 1 : 0);
        EXPECT_EQ(f8(STATE), 5) << "the strength seen";
        int phase = f % 128;
        std::vector<KtStageRecord> want;
        // One shot a frame in the last 32 frames of the cycle, its direction 80h plus twice the
        // wave entry. At frame 224 the phase is 96 and the entry is number 0, value 5, so the
        // direction is 80h + 10 = 8Ah.
        if (stream && phase >= 96)
            want.push_back({0, 0x39, 0xFF, 150, 114, (uint8_t)(0x80 + 2 * wave(f & 0x1F)), 0xFF});
        // Two shots a frame in the last eight frames, leaning 20h to either side of 80h. Their
        // places are not symmetric: 2 to the right and 3 to the left of the object's x.
        if (!stream && phase >= 120) {
            want.push_back({0, 0x38, 0xFF, 152, 98, 0x60, 0xFF});
            want.push_back({1, 0x38, 0xFF, 147, 98, 0xA0, 0xFF});
        }
        for (const KtStageRecord& r : want) EXPECT_EQ(kt_stage_record(cpu, r.slot), r);
        EXPECT_EQ(kt_host_rec8(cpu, (int)want.size(), USE), want.size() == 3 ? 1 : 0) << "nothing more made";
        auto effects = calls(12);
        ASSERT_EQ(effects.size(), want.empty() ? 0u : 1u);
        if (!want.empty()) {
            EXPECT_EQ(effects[0].regs.w[BX_], stream ? 0x2B : 0x17);
        }
    }
}

TEST_F(KtEnemy10Model, GunReactsToAChangeFromANonzeroStrength) {
    struct Case {
        // A seen strength of 0 means none was noted yet, so the first real value is stored without
        // a reaction. A fall to 0 does react, and either way the new strength is kept for the next
        // call.
        uint8_t seen, strength;
        bool reacts;
    } cases[] = {{0, 5, false}, {5, 5, false}, {5, 4, true}, {4, 0, true}, {0, 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.seen * 16 + k.strength);
        // Frame 3 lies outside both firing windows and is no multiple of 128, so the services
        // recorded here belong to the reaction alone.
        at(150, 90, {{FRAME, 3}, {STATE, k.seen}, {STRENGTH, k.strength}});
        V polls = call_polled(enemy10_3de2);
        EXPECT_EQ(polls, V{0x3EA4});
        EXPECT_EQ(kt_host_numbers(), (k.reacts ? V{33, 12} : V{}));
        if (k.reacts) {
            EXPECT_EQ(calls(33)[0].regs.w[DX_] & 0xFF, 6);
            EXPECT_EQ(calls(12)[0].regs.w[BX_], 0x14);
        }
        EXPECT_EQ(f8(STATE), k.strength);
    }
    // From 3E74h with the stream path's registers: the effect, the pushed
    // DX and BX back, then the reaction.
    at(150, 90, {{FRAME, 100}, {STATE, 5}, {STRENGTH, 4}});
    cpu->ds = host.data;
    cpu->si = kt_host_record(SLOT);
    uint16_t sp = cpu->sp;
    // The stack must match what the code expects at this entry: segment first, then the return
    // offset, so that the far return pops them in the opposite order, then the two registers saved
    // before the effect, with DX on top.
    rt_push16(cpu, host.load);  // the main program's far return
    push_return();
    rt_push16(cpu, 0x1234);  // BX
    rt_push16(cpu, 0x5600);  // DX
    // These are the live values for the effect call. DX differs from the pushed 5600h, so the 7
    // seen by service 12 shows that the pops come after the call and not before it.
    cpu->ax = 12, cpu->bx = 0x2B, cpu->dx = 0x0007;
    EXPECT_TRUE(run_as_found(enemy10_3e74));
    EXPECT_EQ(kt_host_numbers(), (V{12, 33, 12}));
    EXPECT_EQ(calls(12)[0].regs.w[BX_], 0x2B);
    EXPECT_EQ(calls(12)[0].regs.w[DX_], 0x0007);
    EXPECT_EQ(cpu->sp, sp) << "both pops and the far return";
    EXPECT_EQ(f8(STATE), 4);
}

TEST_F(KtEnemy10Model, WaveStepChangesOnlyBh) {
    at(150, 90, {{FRAME, 37}});
    cpu->ds = host.data;
    cpu->si = kt_host_record(SLOT);
    // BL starts at FFh to show that the addition stays within BH. Frame 37 gives entry 5, which is
    // 60, so BH becomes 80h + 3Ch = BCh and BX becomes BCFFh. AX and BP hold odd patterns that
    // must come back unchanged.
    cpu->ax = 0x1357, cpu->bx = 0x80FF, cpu->bp = 0x2468;
    ASSERT_TRUE(call(enemy10_3ea7));
    EXPECT_EQ(cpu->bx, (uint16_t)(((0x80 + wave(37 & 0x1F)) & 0xFF) << 8 | 0xFF));
    EXPECT_EQ(cpu->ax, 0x1357);
    EXPECT_EQ(cpu->bp, 0x2468);
}

// ---------------------------------------------------------------------------
// The three-mode flyer.

TEST_F(KtEnemy10Model, ModeZeroRisesDropsHoldsAndLifts) {
    // Rising by 8 and dropping by 4 change y within the routine itself. The lift only leaves a
    // step of -3 (FFFDh) in DY, and y moves later when the main program adds it, so those cases
    // check DY instead of y.
    struct Case {
        const char* what;
        KtFields before, after;
        V services;
    } cases[] = {
        {"above view y 130: the drop at once", {{STATE, 0}, {Y, CAM_Y + 129}, {FRAME, 5}},
         {{STATE, 1}, {Y, CAM_Y + 133}, {FRAME, 5}}, V{}},
        {"at view y 130: up 8, animation held", {{STATE, 0}, {Y, CAM_Y + 130}, {FRAME, 5}, {PATTERN, 3}},
         {{STATE, 0}, {Y, CAM_Y + 122}, {FRAME, 0}, {PATTERN, 0}}, V{}},
        {"at view y 192 still drops", {{STATE, 1}, {Y, CAM_Y + 192}}, {{STATE, 1}, {Y, CAM_Y + 196}}, V{}},
        {"below: the landing at y 192", {{STATE, 1}, {Y, CAM_Y + 193}, {FRAME, 9}}, {{STATE, 2}, {Y, 192}, {FRAME, 0}},
         V{33, 12}},
        {"holding on frame 59", {{STATE, 2}, {Y, 192}, {FRAME, 59}}, {{STATE, 2}, {Y, 192}, {DY, 0}, {TOUCH, 0}}, V{}},
        {"lifting from frame 60", {{STATE, 2}, {Y, 192}, {FRAME, 60}}, {{DY, 0xFFFD}, {TOUCH, 1}, {MODE, 5}}, V{0}},
        {"at view y 100: mode 1/1 and the anchor", {{STATE, 2}, {X, CAM_X + 33}, {Y, CAM_Y + 100}, {FRAME, 90}},
         {{MODE, 1}, {SET, 1}, {FRAME, 0}, {AX68, 33}, {AY70, 100}, {TOUCH, 1}}, V{0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        at(150, 90, k.before);
        V polls = call_polled(enemy10_3bd0);
        expect(k.after, k.services, 0x3C7A, polls);
        if (k.services == V{33, 12}) {
            EXPECT_EQ(calls(33)[0].regs.w[DX_] & 0xFF, 9);
            EXPECT_EQ(calls(12)[0].regs.w[BX_], 0x12);
        }
    }
}

TEST_F(KtEnemy10Model, ThreeModesRunAboutTheirAnchor) {
    // Mode 0 from below the view through the main program's own step
    // (+36 added to y): up to view y 130, down to the floor, 59 frames held,
    // the lift to view y 100; then the path and mode 2's jump.
    at(150, CAM_Y + 150, {{STATE, 0}});
    int frames = 0, landed = -1;
    // The bound of 400 keeps a flyer that never leaves mode 5 from hanging the test; the checks on
    // mode and frame count below then fail.
    while (f8(MODE) == 5 && frames < 400) {
        kt_host_object_routine(cpu, SLOT, enemy10_3bd0);
        frames++;
        if (landed < 0 && f8(STATE) == 2) landed = frames;
    }
    // 3 frames up (150 -> 126), 17 down by 4 to 194 > 192 ... the landing
    // frame sets y = 192 (camera y 40: view y 152), hold, then 3 a frame.
    EXPECT_EQ(landed, 3 + 18);
    // The lift stops at the first y at most camera y + 100, the anchor there.
    int top = 192, lift = 0;
    while (top > CAM_Y + 100) top -= 3, lift++;
    EXPECT_EQ(f8(MODE), 1);
    EXPECT_EQ(field(AX68), 50);
    EXPECT_EQ(field(AY70), top - CAM_Y);
    EXPECT_EQ(frames, landed + 59 + lift + 1);
    // Mode 1: placed on the path each frame, also when it picks mode 2.
    put({{MODE, 6}, {FRAME, 32}});
    host.enemy[23] = kt_host_answer_dl(4);
    for (int f = 33; f < 36; f++) {
        kt_host_object_routine(cpu, SLOT, enemy10_3c7d);
        int k = f & 0x1F;
        EXPECT_EQ(f16(ENEMY_OBJ_X), (uint16_t)(CAM_X + 50 + path_dx(k)));
        EXPECT_EQ(f16(ENEMY_OBJ_Y), (uint16_t)(top + path_dy(k)));
        EXPECT_EQ(field(FRAME), k);
    }
    // A draw of 0 starts the jump, where the 4 above stayed on the path. The jump begins with a
    // fall speed of F8h, which is -8 and so upwards, and a gravity of 1 that wears it down.
    host.enemy[23] = kt_host_answer_dl(0);
    put({{TOUCH, 1}});
    kt_host_object_routine(cpu, SLOT, enemy10_3c7d);
    EXPECT_EQ(f16(ENEMY_OBJ_X), (uint16_t)(CAM_X + 50 + path_dx(4)));
    EXPECT_EQ(f8(MODE), 2);
    EXPECT_EQ(field(SAVED), 0);
    EXPECT_EQ(f8(STATE), 0);
    EXPECT_EQ(f8(GRAV), 1);
    EXPECT_EQ(f8(FALL), 0xF8);
    EXPECT_EQ(f8(TOUCH), 0);
}

TEST_F(KtEnemy10Model, ModeTwoLandsHoldsAndLifts) {
    struct Case {
        const char* what;
        // The first field of each before list must be STATE, because the expected polls below are
        // chosen from before[0]. The landing is measured from the camera, the end of the lift in
        // plain y. The touch byte is set on frames 30 and 60 but not on 61.
        KtFields before, after;
        V services;
    } cases[] = {
        {"landing at camera y + 192, no movement", {{STATE, 0}, {Y, CAM_Y + 192}, {GRAV, 1}, {FALL, 6}, {FRAME, 7}},
         {{STATE, 1}, {Y, CAM_Y + 192}, {DY, 0}, {FRAME, 0}, {GRAV, 0}, {HIT, 1}}, V{33, 12}},
        {"falling", {{STATE, 0}, {Y, CAM_Y + 100}, {GRAV, 1}, {FALL, 6}}, {{STATE, 0}, {HIT, 1}, {GRAV, 1}}, V{}},
        {"held on frame 29", {{STATE, 1}, {Y, CAM_Y + 192}, {FRAME, 29}, {TOUCH, 1}, {HIT, 1}},
         {{DY, 0}, {TOUCH, 0}, {HIT, 0}}, V{}},
        {"lifting and touching on frame 30", {{STATE, 1}, {Y, 150}, {FRAME, 30}}, {{DY, 0xFFFD}, {TOUCH, 1}}, V{0}},
        {"touching on frame 60", {{STATE, 1}, {Y, 150}, {FRAME, 60}}, {{DY, 0xFFFD}, {TOUCH, 1}}, V{0}},
        {"lifting only on frame 61", {{STATE, 1}, {Y, 150}, {FRAME, 61}}, {{DY, 0xFFFD}, {TOUCH, 0}}, V{}},
        {"at y 100 itself: mode 1/1, the counter back", {{STATE, 1}, {Y, 100}, {FRAME, 70}, {SAVED, 17}},
         {{MODE, 1}, {SET, 1}, {FRAME, 17}}, V{}},
        {"at y 101 not yet", {{STATE, 1}, {Y, 101}, {FRAME, 70}, {SAVED, 17}}, {{MODE, 5}, {FRAME, 70}}, V{}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        at(150, 90, k.before);
        V polls = call_polled(enemy10_3d59);
        KtFields after = k.after;
        std::vector<uint16_t> want_polls = {0x3DDF};
        // A call that starts in phase 1 goes straight to the lift and polls only at the end; the
        // other phases pass 3D9Bh first.
        if (!(k.before[0].second == 1)) want_polls.insert(want_polls.begin(), 0x3D9B);
        EXPECT_EQ(polls, want_polls);
        for (const auto& f : after) EXPECT_EQ(field(f.first), f.second & ((f.first & KT_STAGE_WORD) ? 0xFFFF : 0xFF)) << "field +" << (f.first & 0xFF);
        EXPECT_EQ(kt_host_numbers(), k.services);
    }
}

TEST_F(KtEnemy10Model, ModeTwoInAnotherPhaseEndsTheCall) {
    for (uint8_t phase : {2, 0xFF}) {
        SCOPED_TRACE(phase);
        // Reset for each phase, since the message is given once: without this the second phase
        // would log nothing and the search for its line would fail.
        enemy10_log_reset();
        testing::internal::CaptureStderr();
        // Two calls in the same bad phase must give a single line. Neither may change the phase, y
        // or the counter, but the contact byte, the touch byte and the step are still cleared.
        for (int call = 0; call < 2; call++) {
            at(150, 90, {{STATE, phase}, {Y, 120}, {FRAME, 40}, {HIT, 1}, {TOUCH, 1}});
            V polls = call_polled(enemy10_3d59);
            EXPECT_EQ(polls, (V{0x3D9B, 0x3DDF}));
            expect({{STATE, phase}, {Y, 120}, {FRAME, 40}, {HIT, 0}, {TOUCH, 0}, {DY, 0}}, V{}, 0, {});
        }
        std::string err = testing::internal::GetCapturedStderr();
        std::string line = "ENEMY10.COM: jump mode in phase " + std::to_string(phase) + ", which it does not handle";
        EXPECT_NE(err.find(line), std::string::npos) << err;
        // The first and the last match being at the same place means that the line occurs exactly
        // once.
        EXPECT_EQ(err.find(line), err.rfind(line)) << "one line";
        // The next call in phase 0 runs normally.
        at(150, 90, {{STATE, 0}, {Y, 120}, {GRAV, 1}, {FALL, 6}});
        call_polled(enemy10_3d59);
        EXPECT_EQ(f8(HIT), 1);
        EXPECT_TRUE(f16(ENEMY_OBJ_DY) != 0);
    }
}

// ---------------------------------------------------------------------------
// The dialogue and the closings.

// The registers of a text call as the service received them.
void expect_text(const KtHostCall& c, const Enemy10TextRow& r, uint16_t cs) {
    // The number is checked in both forms: service 34 is the 22h passed in AX.
    EXPECT_EQ(c.number, 34);
    EXPECT_EQ(c.regs.w[AX_], 0x22);
    EXPECT_EQ(c.regs.w[SI_], r.si);
    EXPECT_EQ(c.regs.w[DI_], r.di);
    EXPECT_EQ(c.regs.w[BX_], r.bx);
    EXPECT_EQ(c.regs.w[CX_], r.cx);
    EXPECT_EQ(c.regs.w[DX_], r.dx);
    EXPECT_EQ(c.regs.w[DS_], cs) << "DS = CS: the text in the overlay";
}

// The rows, written out: SI, DI, BX, CX, DX.
const Enemy10TextRow dialogue[9] = {
    {0x403F, 0x0014, 0x020E, 0x000A, 0x0303}, {0x4375, 0x0032, 0x0312, 0x0002, 0x0103},
    {0x407A, 0x0014, 0x010F, 0x0008, 0x0303}, {0x43E1, 0x0032, 0x0102, 0x0022, 0x0103},
    {0x409A, 0x0014, 0x0312, 0x0002, 0x0303}, {0x43E7, 0x0032, 0x020E, 0x000A, 0x0103},
    {0x41E3, 0x0014, 0x0212, 0x0002, 0x0303}, {0x4416, 0x0032, 0x020B, 0x0010, 0x0103},
    {0x4266, 0x0014, 0x0312, 0x0002, 0x0303},
};

TEST_F(KtEnemy10Model, DialogueArcsThenTalksInOneCall) {
    struct Case {
        // Pattern 52 starts the arc with a speed of -13: y goes to 77 and the speed, raised by one
        // after the move, is stored as F4h (-12). Pattern 53 then moves by -12. The speed is a
        // signed byte, so after a move of 127 it wraps to 80h.
        uint8_t pattern, speed;
        uint16_t frame;
        int dy;
        uint8_t speed_after;
        bool talks;
    } cases[] = {
        {51, 0x00, 4, 0, 0x00, false},  {52, 0x00, 4, -13, 0xF4, false}, {53, 0xF4, 4, -12, 0xF5, false},
        {59, 0x05, 3, 5, 0x06, false},  {60, 0x05, 4, 5, 0x06, true},     {61, 0x7F, 4, 127, 0x80, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pattern);
        at(150, 90, {{PATTERN, k.pattern}, {FALL, k.speed}, {FRAME, k.frame}});
        V polls = call_polled(enemy10_36f5);
        EXPECT_EQ(polls, V{0x3862});
        EXPECT_EQ(f16(ENEMY_OBJ_Y), (uint16_t)(90 + k.dy));
        EXPECT_EQ(f8(FALL), k.speed_after);
        EXPECT_EQ(f8(MODE), k.talks ? 1 : 5);
        EXPECT_EQ(f8(ENEMY_OBJ_BEHAVIOUR_24), k.talks ? 1 : 0);
        EXPECT_EQ(f8(FLAGS), k.talks ? 1 : 0);
        EXPECT_EQ(f16(ENEMY_OBJ_X), k.talks ? 148 : 150);
        auto texts = calls(34);
        ASSERT_EQ(texts.size(), k.talks ? 9u : 0u);
        for (size_t t = 0; t < texts.size(); t++) expect_text(texts[t], dialogue[t], host.overlay);
        EXPECT_EQ(calls(12).size(), k.frame == 3 ? 1u : 0u);
    }
}

TEST_F(KtEnemy10Model, LastThreeTextsFromASavedFrame) {
    // The stack as call 6's block leaves it after POP ES: a saved DS above
    // the eight words of a PUSHA (AX CX DX BX SP BP SI DI).
    at(150, 90);
    uint16_t rec = kt_host_record(SLOT), sp = cpu->sp;
    rt_push16(cpu, host.load);
    push_return();
    // Pushed in PUSHA order, so the seventh word is the one that comes back in SI, here the
    // object's record. The fifth is the place of SP, which POPA skips, so its 0 does no harm. The
    // saved DS goes on last because it is popped first.
    for (uint16_t w : std::vector<uint16_t>{0x1111, 0x2222, 0x3333, 0x4444, 0, 0x6666, rec, 0x7777}) rt_push16(cpu, w);
    rt_push16(cpu, host.data);
    cpu->ds = host.overlay;
    ASSERT_TRUE(run_as_found(enemy10_3800));
    auto texts = calls(34);
    ASSERT_EQ(texts.size(), 3u);
    for (int t = 0; t < 3; t++) expect_text(texts[t], dialogue[6 + t], host.overlay);
    // The stack must be level with the point before the far return was pushed: DS, the eight words
    // and both return words are all consumed.
    EXPECT_EQ(cpu->sp, sp);
    EXPECT_EQ(cpu->ds, host.data);
    EXPECT_EQ(cpu->si, rec);
    EXPECT_EQ(cpu->ax, 0x1111);
    EXPECT_EQ(cpu->di, 0x7777);
}

class KtEnemy10Closing : public KtEnemy10Model {
  protected:
    // A member and not a local in story_overlay, because its address is handed to the host and the
    // tests still read story.area afterwards.
    KtStoryHost story;
    // A twin of the tenth stage's story overlay over a synthetic image in
    // the story area; at 2000h a hook that returns one byte late.
    void story_overlay() {
        kt_host_story_install(cpu, &story);
        // The image is blank but for 32 patterned bytes at its start. Word 0 is thus 5B5Ah at
        // first, so the 0D89h checked later can only have been written by the call-back.
        KtImage img{0, KtBytes(0x2400, 0)};
        for (int k = 0; k < 32; k++) img.file[k] = (uint8_t)(0x5A + k);
        const uint8_t late[] = {0x58, 0x40, 0x50, 0xCB};  // POP AX; INC AX; PUSH AX; RETF
        for (int k = 0; k < 4; k++) img.file[0x2000 + k] = late[k];
        // Kept over the loading of the story overlay, so that the host still names the enemy
        // overlay as its overlay module afterwards.
        const ModuleDescriptor* keep = host.overlay_module;
        kt_host_put_story(cpu, img, &story10_module);
        host.overlay_module = keep;
    }
    void hook(uint16_t off, uint16_t seg) { put({{W(ENEMY10_OBJ_CALLBACK_OFF), off}, {W(ENEMY10_OBJ_CALLBACK_SEG), seg}}); }
    uint16_t story_seg() { return story.area; }
};

TEST_F(KtEnemy10Closing, CallBacksReachTheStoryOverlay) {
    story_overlay();
    // 3F3Ch with 0F2Eh: one text, the call-back, the sweep, the flag, a
    // type-17h object; no service 9.
    at(150, 90);
    hook(0x0F2E, story_seg());
    // Cleared beforehand, so the 1 found after the call was written by the call.
    kt_poke8(*cpu, kt_lin(host.overlay, ENEMY10_DEATH_SWEEP_FLAG), 0);
    far(enemy10_3f3c);
    EXPECT_EQ(kt_host_story_word(cpu, STORY10_COUNTDOWN), 0x14);
    EXPECT_EQ(kt_host_story_word(cpu, 0), 0x0D89);
    EXPECT_EQ(image8(ENEMY10_DEATH_SWEEP_FLAG), 1);
    EXPECT_EQ(kt_host_numbers(), (V{34, 47})) << "the text, the sweep's service 47";
    expect_text(calls(34)[0], {0x4482, 0x0014, 0x0211, 0x0004, 0x0303}, host.overlay);
    EXPECT_EQ(kt_stage_record(cpu, 0), (KtStageRecord{0, 0x17, 0xFF, 150, 90, 0, 0xFF}));
    // A later death sweep passes DX = 9C04h to service 15.
    kt_host_set_rec8(cpu, 5, USE, 1);
    // The flag set by the closing stays in the overlay image. That is why a different object, in
    // record 5, gets DX = 9C04h from the library's sweep routine here.
    kt_host_set_rec16(cpu, 5, ENEMY_OBJ_FRAME, 16);
    host.calls.clear();
    kt_host_object_call(cpu, 5, enemylib_behave_death_sweep);
    ASSERT_EQ(calls(15).size(), 1u);
    EXPECT_EQ(calls(15)[0].regs.w[DX_], 0x9C04);

    // 3FEDh with 0F43h: service 9 before the call-back, service 15 after.
    at(150, 90, {{ENEMY_OBJ_TYPE, 3}});
    hook(0x0F43, story_seg());
    // Both services note the call-back's counter at the moment they run. Reading 0 and then 1
    // proves that the call-back ran between them, which the list of service numbers alone cannot
    // show.
    std::vector<uint16_t> seen;
    host.enemy[9] = [&](CpuState*) { seen.push_back(kt_host_story_word(cpu, STORY10_FINALE_COUNT)); };
    host.enemy[15] = [&](CpuState*) { seen.push_back(kt_host_story_word(cpu, STORY10_FINALE_COUNT)); };
    far(enemy10_3fed);
    EXPECT_EQ(kt_host_story_word(cpu, STORY10_FINALE_COUNT), 1);
    EXPECT_EQ(seen, (V{0, 1}));
    EXPECT_EQ(kt_host_numbers(), (V{9, 1, 15}));
    EXPECT_EQ(calls(9)[0].regs.w[DX_] & 0xFF, 7);
    EXPECT_EQ(calls(15)[0].regs.w[DX_], 0x9C04);
    // 23 is 17h: this closing turns the object itself into that type, while the two others spawn a
    // new object of it in record 0.
    EXPECT_EQ(f8(ENEMY_OBJ_TYPE), 23);
}

TEST_F(KtEnemy10Closing, TwoTextsThenServiceNine) {
    at(150, 90);
    far(enemy10_3f8d);
    // Services run in the order they are recorded: both texts, the sweep and only then service 9.
    // No call-back is stored here, and this routine does not need one.
    EXPECT_EQ(kt_host_numbers(), (V{34, 34, 47, 9}));
    expect_text(calls(34)[0], {0x430D, 0x0014, 0x0312, 0x0002, 0x0303}, host.overlay);
    expect_text(calls(34)[1], {0x4445, 0x0032, 0x0211, 0x0004, 0x0103}, host.overlay);
    EXPECT_EQ(kt_host_rec8(cpu, 0, USE), 1) << "the type-17h object made before service 9";
    EXPECT_EQ(kt_stage_record(cpu, 0), (KtStageRecord{0, 0x17, 0xFF, 150, 90, 0, 0xFF}));
}

TEST_F(KtEnemy10Closing, EntryAtTheFarCallCallsWhatTheCellHolds) {
    // The dispatcher, as the last service left it, with AX = 9.
    at(150, 90);
    // The far call goes through this pointer cell, so it must hold the dispatcher before the jump
    // into the middle of the routine. With AX = 9 the call is then service 9, returning to 400Bh
    // just after the call, and the rest of the closing runs as usual.
    set_image16(ENEMY_HOST_POINTER, KT_HOST_ENEMY_DISPATCH);
    set_image16(ENEMY_HOST_POINTER_SEG, host.load);
    cpu->ds = host.data;
    cpu->si = kt_host_record(SLOT);
    cpu->ax = 9;
    EXPECT_TRUE(kt_far_call(*cpu, host.overlay, enemy10_4006));
    EXPECT_EQ(kt_host_numbers(), (V{9, 1, 15}));
    EXPECT_EQ(calls(9)[0].return_ip, 0x400B);
}

TEST_F(KtEnemy10Closing, AHookThatReturnsElsewhereIsFatal) {
    story_overlay();
    at(150, 90);
    hook(0x2000, story_seg());
    // Run in a child process, because the fatal exit ends the process. The hook raises its return
    // offset by one, 400Bh to 400Ch, and the message must name both addresses.
    KtChild r = kt_run_child([&] { far(enemy10_3fed); });
    EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
    char want[64];
    snprintf(want, sizeof want, "far return to %04x:400c, expected %04x:400b", host.overlay, host.overlay);
    EXPECT_NE(r.err.find(want), std::string::npos) << r.err;
}

TEST_F(KtEnemy10Closing, NoCallBackStoredMakesNoCall) {
    story_overlay();
    testing::internal::CaptureStderr();
    // Each round runs both closings without a call-back. The second round shows that the guards,
    // now silent, still skip the call and let the rest of the closing go on.
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        at(150, 90, {{ENEMY_OBJ_TYPE, 3}});
        // Zeroed so that a call-back made by mistake would show as a nonzero countdown at the end
        // of the round.
        kt_poke16(*cpu, kt_lin(story_seg(), STORY10_COUNTDOWN), 0);
        kt_poke8(*cpu, kt_lin(host.overlay, ENEMY10_DEATH_SWEEP_FLAG), 0);
        far(enemy10_3f3c);
        EXPECT_EQ(kt_host_numbers(), (V{34, 47})) << "the text, the sweep's service 47";
        EXPECT_EQ(image8(ENEMY10_DEATH_SWEEP_FLAG), 1);
        EXPECT_EQ(kt_stage_record(cpu, 0), (KtStageRecord{0, 0x17, 0xFF, 150, 90, 0, 0xFF}));
        at(150, 90, {{ENEMY_OBJ_TYPE, 3}});
        far(enemy10_3fed);
        EXPECT_EQ(kt_host_numbers(), (V{9, 1, 15}));
        EXPECT_EQ(f8(ENEMY_OBJ_TYPE), 23);
        EXPECT_EQ(kt_host_story_word(cpu, STORY10_COUNTDOWN), 0);
        EXPECT_EQ(kt_host_story_word(cpu, STORY10_FINALE_COUNT), 0);
    }
    std::string err = testing::internal::GetCapturedStderr();
    const std::string line = "ENEMY10.COM: no call-back stored in the object, none made";
    size_t first = err.find(line), second = err.find(line, first + 1);
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_NE(second, std::string::npos) << "one line for each routine";
    // Four guarded calls were made and only two lines may appear, one for each routine, so a third
    // match is an error.
    EXPECT_EQ(err.find(line, second + 1), std::string::npos) << "once per run";
}

}  // namespace

}  // namespace enemy10_stage_test
