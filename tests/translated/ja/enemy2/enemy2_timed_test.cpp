// The idle entries and the timed switches against their descriptions on the
// fake main program (record fields before and after, the services asked and
// their registers, the one polling point of each routine's end), frame by
// frame as the main program calls them, and against their listing in the
// differential runner.
#include "tests/translated/ja/enemy2/enemy2_rig.h"

namespace enemy2_timed_test {

namespace {

using V = std::vector<uint16_t>;
// Runs five groups of enemy routines on the fake main program and compares the record, the
// services asked and the polling point of each end. Table rows go through the fixture's run, which
// gives every row a fresh stage; its switches loops a routine frame by frame to show how a switch
// repeats once the counter restarts. Two routines with set-up work, an aim and a change of type,
// have tests of their own with scripted service answers. The last test hands the same routines to
// the differential runner, on records that at() prepares.
enum : int {
    CLS = ENEMY_OBJ_CLASS, STR = ENEMY_OBJ_STRENGTH, FLG = ENEMY_OBJ_FLAGS, CON = ENEMY_OBJ_CONTACT,
    DIR = ENEMY_OBJ_DIRECTION, STEP = ENEMY_OBJ_ANIM_STEP, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET,
    TYPE = ENEMY_OBJ_TYPE,
};
// Word fields named for KtFields lists. The direct accessors f16 and set16 take the plain
// ENEMY_OBJ_ offsets instead, so the two forms must not be mixed.
const int FRAME = W(ENEMY_OBJ_FRAME), X = W(ENEMY_OBJ_X);

// One row of a table: the fields laid into the record, one call of the routine, then the fields
// and services expected. A field that a row leaves out of its after list is not named there as
// checked, so a byte that must stay unchanged has to be listed again, as MODE is in the frame 19
// row.
struct Case {
    const char* what;
    TranslatedFn fn;
    uint16_t end_jump;
    KtFields before;
    uint16_t px;  // the player's x (level with the object)
    KtFields after;
    V services;
};

class KtEnemy2Timed : public KtEnemy2Stage {
  protected:
    // The stage is made fresh for each row, so rows don't depend on their order. The trace carries
    // the row's text, as the checks are made in shared code and a failure would not tell the row
    // by itself.
    void run(const Case* cases, size_t n) {
        for (size_t i = 0; i < n; i++) {
            const Case& k = cases[i];
            SCOPED_TRACE(k.what);
            fresh(k.px, OY);
            run_case(k.before, k.fn, k.after, k.services, k.end_jump);
        }
    }
    // Frames as the main program runs them (the counter raised first), from
    // a counter of `from`; the frame numbers (counter values seen) on which
    // mode byte +17 changed.
    std::vector<int> switches(TranslatedFn fn, uint16_t from, int frames, uint8_t mode = 7) {
        // The mode given here serves as a marker: any other value after a call counts as a switch.
        // A routine that switches to the marker value itself would go unnoticed, so it has to
        // differ from the modes the routine sets (1 and 2 in the table below).
        std::vector<int> out;
        set16(ENEMY_OBJ_FRAME, from);
        set8(MODE, mode);
        for (int i = 0; i < frames; i++) {
            // Taken before the call, because a switch sets the counter back to 0 and the value
            // would be lost. The cast keeps the 16-bit wrap, from FFFFh to 0.
            uint16_t seen = (uint16_t)(f16(ENEMY_OBJ_FRAME) + 1);
            kt_host_object_routine(cpu, SLOT, fn);
            if (f8(MODE) != mode) {
                out.push_back(seen);
                // The marker is put back, otherwise every later frame would count as a switch and
                // a second real one could not be told apart.
                set8(MODE, mode);
            }
        }
        return out;
    }
};

// One place on each side of the object: with the player at LEFT the watcher ends at direction 192,
// at RIGHT at 64.
const uint16_t LEFT = 100, RIGHT = 300;

TEST_F(KtEnemy2Timed, IdleEntriesChangeNothing) {
    for (auto idle : {std::make_pair(enemy2_3868, (uint16_t)0x3868), std::make_pair(enemy2_3942, (uint16_t)0x3942)}) {
        SCOPED_TRACE(idle.second);
        fresh(LEFT, OY);
        // Seven is odd, so the pattern gives neighbouring bytes different values and repeats only
        // after 256 bytes; a byte copied from the next one would show. The in-use byte keeps the
        // value the stage gave it.
        for (int b = 0; b < KT_HOST_RECORD_BYTES; b++)
            if (b != ENEMY_OBJ_IN_USE) set8(b, (uint8_t)(0x91 + 7 * b));
        // Saved host registers unlike the main program's registers of the call.
        for (uint16_t o = ENEMY_HOST_DI; o < ENEMY_HOST_DI + 12; o += 2) set_image16(o, (uint16_t)(0x1111 * (o - 9)));
        // Copies taken after the filling and before the call, so the comparison covers the whole
        // record and the six saved host words.
        std::vector<uint8_t> rec, regs;
        for (int b = 0; b < KT_HOST_RECORD_BYTES; b++) rec.push_back(f8(b));
        for (uint16_t o = ENEMY_HOST_DI; o < ENEMY_HOST_DI + 12; o++) regs.push_back(image8(o));
        V polls = call_polled(idle.first);
        for (int b = 0; b < KT_HOST_RECORD_BYTES; b++) EXPECT_EQ(f8(b), rec[b]) << "byte +" << b;
        for (uint16_t o = ENEMY_HOST_DI; o < ENEMY_HOST_DI + 12; o++) EXPECT_EQ(image8(o), regs[o - ENEMY_HOST_DI]) << o;
        EXPECT_EQ(polls, V{idle.second});
        EXPECT_EQ(kt_host_numbers(), V{});
    }
}

TEST_F(KtEnemy2Timed, SwitchesOnTheirFrames) {
    // Rows stand on both sides of each limit. The watcher tests for 20 or more (19 stays, 20 and
    // 300 switch), 392Bh for equality (9 and 11 stay). At 3B80h an even counter gives class 4 and
    // an odd one 5, and patterns from 21 up give contact 1; pattern FFh also gives 1, which a
    // signed comparison would take for -1 and fail. With the player exactly level the direction 7
    // stays, though service 0 is still asked.
    const Case cases[] = {
        // The watcher faces the player on every frame, switches from 20 on.
        {"3813 frame 19", enemy2_3813, 0x382E, {{FRAME, 19}, {MODE, 5}, {SET, 4}}, LEFT,
         {{FRAME, 19}, {MODE, 5}, {SET, 4}, {DIR, 192}, {STR, 0}, {CON, 0}}, V{0}},
        {"3813 frame 19, player right", enemy2_3813, 0x382E, {{FRAME, 19}, {DIR, 192}}, RIGHT, {{DIR, 64}}, V{0}},
        {"3813 frame 19, player level", enemy2_3813, 0x382E, {{FRAME, 19}, {DIR, 7}}, OX, {{DIR, 7}}, V{0}},
        {"3813 frame 20", enemy2_3813, 0x382E, {{FRAME, 20}, {MODE, 5}, {SET, 4}, {STEP, 3}}, LEFT,
         {{FRAME, 0}, {MODE, 1}, {SET, 1}, {STEP, 0}, {DIR, 192}, {STR, 1}, {CON, 1}}, V{0}},
        {"3813 frame 300", enemy2_3813, 0x382E, {{FRAME, 300}, {MODE, 5}}, RIGHT,
         {{FRAME, 0}, {MODE, 1}, {SET, 1}, {DIR, 64}, {STR, 1}, {CON, 1}}, V{0}},
        // 392Bh: only at exactly 10.
        {"392b frame 9", enemy2_392b, 0x393F, {{FRAME, 9}, {MODE, 5}, {STR, 100}}, LEFT,
         {{FRAME, 9}, {MODE, 5}, {STR, 100}}, V{}},
        {"392b frame 10", enemy2_392b, 0x393F, {{FRAME, 10}, {MODE, 5}, {SET, 4}, {STR, 100}}, LEFT,
         {{FRAME, 0}, {MODE, 2}, {SET, 2}, {STR, 5}}, V{}},
        {"392b frame 11", enemy2_392b, 0x393F, {{FRAME, 11}, {MODE, 5}, {STR, 100}}, LEFT,
         {{FRAME, 11}, {MODE, 5}, {STR, 100}}, V{}},
        // 3B80h: the class by the counter's parity, +9 by the pattern.
        {"3b80 frame 0, pattern 20", enemy2_3b80, 0x3B9B, {{FRAME, 0}, {STEP, 20}, {CON, 1}, {CLS, 9}}, LEFT,
         {{CLS, 4}, {CON, 0}, {FRAME, 0}}, V{}},
        {"3b80 frame 1, pattern 21", enemy2_3b80, 0x3B9B, {{FRAME, 1}, {STEP, 21}, {CLS, 9}}, LEFT,
         {{CLS, 5}, {CON, 1}}, V{}},
        {"3b80 frame 2, pattern 21", enemy2_3b80, 0x3B9B, {{FRAME, 2}, {STEP, 21}}, LEFT, {{CLS, 4}, {CON, 1}}, V{}},
        {"3b80 frame 3, pattern 0", enemy2_3b80, 0x3B9B, {{FRAME, 3}, {STEP, 0}, {CON, 1}}, LEFT,
         {{CLS, 5}, {CON, 0}}, V{}},
        {"3b80 frame FFFFh, pattern FFh", enemy2_3b80, 0x3B9B, {{FRAME, 0xFFFF}, {STEP, 0xFF}}, LEFT,
         {{CLS, 5}, {CON, 1}, {FRAME, 0xFFFF}}, V{}},
        // Aim and wait: nothing between its first frame and frame 20.
        {"3b2a frame 2", enemy2_3b2a, 0x3B48, {{FRAME, 2}, {MODE, 5}, {DIR, 9}}, LEFT,
         {{FRAME, 2}, {MODE, 5}, {DIR, 9}, {X, OX}, {FLG, 0}, {CON, 0}}, V{}},
        {"3b2a frame 19", enemy2_3b2a, 0x3B48, {{FRAME, 19}, {MODE, 5}}, LEFT, {{FRAME, 19}, {MODE, 5}}, V{}},
        {"3b2a frame 20", enemy2_3b2a, 0x3B48, {{FRAME, 20}, {MODE, 5}, {SET, 3}}, LEFT,
         {{FRAME, 0}, {MODE, 1}, {SET, 1}, {FLG, 1}, {CON, 1}, {X, OX}}, V{}},
    };
    run(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(KtEnemy2Timed, AimAndWaitDrawsItsPlaceThenAimsFromIt) {
    fresh(LEFT, OY);
    // The camera's x is the base of the drawn place: 1000 plus the scripted draw of 79 gives the
    // 1079 expected below.
    camera(1000, 40);
    host.enemy[23] = kt_host_answer_dl(79);
    host.enemy[28] = kt_host_answer_dl(0xA3);
    set16(ENEMY_OBJ_FRAME, 1);
    // A start direction unlike the scripted A3h, so that the check on DIR proves the answer was
    // stored.
    set8(DIR, 64);
    V polls = call_polled(enemy2_3b2a);
    EXPECT_EQ(polls, V{0x3B48});
    // The order matters: the place is drawn first, and the aim then starts from it.
    EXPECT_EQ(kt_host_numbers(), (V{23, 28}));
    std::vector<KtHostCall> draw = kt_host_calls_of(23), aim = kt_host_calls_of(28);
    // Stops the test here when a call is missing, as the lines below index the first element.
    ASSERT_EQ(draw.size(), 1u);
    ASSERT_EQ(aim.size(), 1u);
    EXPECT_EQ(draw[0].regs.w[3] >> 8, 80);  // DH: the draw's range
    EXPECT_EQ(f16(ENEMY_OBJ_X), 1079);
    // The old x in CX would mean that the aim was asked before the drawn place was taken over.
    EXPECT_EQ(aim[0].regs.w[2], 1079);  // CX: the new x
    EXPECT_EQ(aim[0].regs.w[3], OY);    // DX: y
    EXPECT_EQ(f8(DIR), 0xA3);
    // The set-up frame neither restarts the counter nor changes the mode; the wait goes on to
    // frame 20.
    EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 1);
    EXPECT_EQ(f8(MODE), 0);
}

TEST_F(KtEnemy2Timed, LateChangeOfTypeFromFrameTen) {
    // Three types, one for each answer of a draw with range 3. Each gets its own number as its
    // class, so the class found in the record afterwards tells which type was loaded.
    for (int t = 18; t <= 20; t++) {
        KtEnemyType d = kt_distinct_type();
        d.cls = (uint8_t)t, d.off_screen = 0;
        kt_enemy_type(im, t, d);
    }
    place();
    for (uint16_t frame : {9, 10, 11}) {
        SCOPED_TRACE(frame);
        fresh(LEFT, OY);
        // A draw of 1 selects the middle one of the three: 18 + 1 = 19.
        host.enemy[23] = [](CpuState* c) { rt_set_lo(&c->dx, 1); };
        set8(TYPE, 5);
        set16(ENEMY_OBJ_FRAME, frame);
        V polls = call_polled(enemy2_3859);
        EXPECT_EQ(polls, V{0x3865});
        std::vector<KtHostCall> draw = kt_host_calls_of(23);
        // One frame early nothing may be drawn and the type stays. Frames 10 and 11 both go on to
        // the change, so the limit is a minimum and not an equality.
        if (frame < 10) {
            EXPECT_TRUE(draw.empty());
            EXPECT_EQ(f8(TYPE), 5);
            continue;
        }
        ASSERT_EQ(draw.size(), 1u);
        EXPECT_EQ(draw[0].regs.w[3] >> 8, 3);  // DH
        EXPECT_EQ(f8(TYPE), 19);
        EXPECT_EQ(f8(CLS), 19);
        EXPECT_EQ(f8(ENEMY_OBJ_CARRIED), 0xFF);
    }
}

// Frame by frame: the counter runs from the given start; the switches act on
// the frames their tests name.
TEST_F(KtEnemy2Timed, SwitchFramesAsTheMainProgramRunsThem) {
    fresh(LEFT, OY);
    // Each switch restarts the counter at 0, so 40 frames hold four rounds of ten.
    EXPECT_EQ(switches(enemy2_392b, 0, 40), (std::vector<int>{10, 10, 10, 10}));
    fresh(LEFT, OY);
    // The counter runs from 11 to 110 and does not meet 10 again.
    EXPECT_EQ(switches(enemy2_392b, 10, 100), (std::vector<int>{}));  // first run at 11: never
    fresh(LEFT, OY);
    // Two rounds of 20 take 40 of the 45 frames; the last five end at counter 5, short of a third
    // switch.
    EXPECT_EQ(switches(enemy2_3813, 0, 45), (std::vector<int>{20, 20}));
    EXPECT_EQ(kt_host_calls_of(0).size(), 45u);  // faced on every frame
    fresh(LEFT, OY);
    EXPECT_EQ(switches(enemy2_3b2a, 0, 42), (std::vector<int>{20, 20}));
    fresh(LEFT, OY);
    // 3B80h writes the class and contact by the counter but leaves the mode alone, even over 30
    // frames.
    EXPECT_EQ(switches(enemy2_3b80, 0, 30), (std::vector<int>{}));
}

// The translations against the listing over the same inputs.
using KtEnemy2TimedDiff = KtEnemy2Diff;

// Builds the record for a differential case. The values 5, 4 and 100 differ from those the
// switches store, so a missing write shows. The caller's own changes run last and can override
// them; the captures are by value because the function is called after at() has returned.
std::function<void(CpuState*)> at(uint16_t frame, std::function<void(CpuState*)> more = nullptr) {
    return moving(64, [=](CpuState* c) {
        obj16(c, ENEMY_OBJ_FRAME, frame);
        obj8(c, ENEMY_OBJ_MODE, 5);
        obj8(c, ENEMY_OBJ_ANIM_SET, 4);
        obj8(c, ENEMY_OBJ_STRENGTH, 100);
        obj8(c, ENEMY_OBJ_TYPE, 2);
        if (more) more(c);
    });
}

TEST_F(KtEnemy2TimedDiff, AgainstTheListing) {
    // One case per counter value, all with the same extra set-up, named by the frame so that a
    // difference points to its input.
    auto frames = [this](std::initializer_list<uint16_t> list, std::function<void(CpuState*)> more = nullptr) {
        std::vector<KtDiffCase> out;
        for (uint16_t f : list) out.push_back({"frame " + std::to_string(f), regs(at(f, more))});
        return out;
    };
    stage(0x3868, enemy2_3868, frames({0, 10}));
    stage(0x3942, enemy2_3942, frames({0, 10}));
    stage(0x3813, enemy2_3813, frames({1, 19, 20, 21, 300}));
    // Here the object stands at x 300, so 300 is exactly level and 301 is the smallest step to the
    // right.
    std::vector<KtDiffCase> level = {{"player level", regs(at(5, [](CpuState* c) { kt_host_set_player(c, 300, 150); }))},
                                     {"player right", regs(at(20, [](CpuState* c) { kt_host_set_player(c, 301, 150); }))}};
    stage(0x3813, enemy2_3813, level);
    // 010Ah is 266 with a low byte of 10: a translation that compared only the low byte would
    // switch here.
    stage(0x392B, enemy2_392b, frames({9, 10, 11, 0x010A}));
    // The scripted 2 is the last answer within the draw's range of 3, so this reaches the highest
    // of the types.
    stage(0x3859, enemy2_3859, frames({9, 10, 200}, [](CpuState* c) { answer(c, 23, 2); }));
    stage(0x3B2A, enemy2_3b2a, frames({1, 2, 19, 20, 21}, [](CpuState* c) {
              answer(c, 23, 79);
              answer(c, 28, 0xA3);
          }));
    // Twelve cases: three counters, including the odd FFFFh, with patterns at both ends and on
    // both sides of the limit at 21.
    std::vector<KtDiffCase> toggle;
    for (uint16_t f : {0, 1, 0xFFFF})
        for (uint8_t p : {0, 20, 21, 0xFF})
            toggle.push_back({"frame " + std::to_string(f) + " pattern " + std::to_string(p),
                              regs(at(f, [p](CpuState* c) {
                                  obj8(c, ENEMY_OBJ_ANIM_STEP, p);
                                  // 77h is neither of the two values the routine stores, so a
                                  // contact byte left unwritten differs in every case.
                                  obj8(c, ENEMY_OBJ_CONTACT, 0x77);
                              }))});
    stage(0x3B80, enemy2_3b80, toggle);
}

}  // namespace

}  // namespace enemy2_timed_test
