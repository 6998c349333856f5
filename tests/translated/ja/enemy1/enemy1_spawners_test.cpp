// Behaviour entries that count, spawn pieces, follow a path and end, against
// models written from their descriptions, over the frames that matter: the
// platform counting the player's frames, the burst and the emitter with
// their pieces, the death sequence with both sweeps, the path by the camera
// and the end of a serial object.
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_spawners_test {

namespace {

using V = std::vector<uint16_t>;
// Indexes into the register words (regs.w) that the host records with each service call.
enum { AX, BX, CX, DX };
// The record slot of the object under test. pieces() leaves it out, so what that helper returns is
// what the routine added.
enum { SLOT = 2 };
enum : uint16_t { OX = 300, OY = 120 };

// Fixture for one object of type 7 in SLOT. The usual order is to edit the image, call place(),
// call fresh(), install service handlers, set the frame and run a routine; fresh() drops handlers,
// so one installed before it is lost.
class KtEnemySpawners : public KtEnemy1Test {
  protected:
    // Class and x speed depend on n, so a record that took over a type's entry can be recognised:
    // type 20 gives class 44h and type 21 gives 45h. Bit 7 of these classes is clear, which lets
    // the death test see it flipped.
    static KtEnemyType type_of(int n) {
        KtEnemyType t = kt_distinct_type();
        t.cls = (uint8_t)(0x30 + n);
        t.speed_x = (uint8_t)n;
        return t;
    }
    void SetUp() override {
        KtEnemyTest::SetUp();
        obj = SLOT;
        for (int n : {7, 18, 19, 20, 21}) kt_enemy_type(im, n, type_of(n));
        place();
        fresh();
    }
    // Leaves only the object in use, standing at (OX, OY) with FFh as its carried and parent
    // slots, and forgets earlier service calls and handlers. Fields not set here are whatever
    // kt_host_clear_records leaves, so a test sets those it depends on.
    void fresh() {
        kt_host_clear_records(cpu);
        set8(ENEMY_OBJ_IN_USE, 1);
        set8(ENEMY_OBJ_TYPE, 7);
        set8(ENEMY_OBJ_CARRIED, 0xFF);
        set8(ENEMY_OBJ_PARENT, 0xFF);
        set16(ENEMY_OBJ_X, OX);
        set16(ENEMY_OBJ_Y, OY);
        host.calls.clear();
        for (auto& s : host.enemy) s = nullptr;
    }
    // The records in use other than the object's, in slot order.
    std::vector<int> pieces() {
        std::vector<int> out;
        // Slot order is also the order of spawning in these tests, which is why the checks can
        // match the i-th piece with the i-th answer of a service.
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            if (s != SLOT && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) == 1) out.push_back(s);
        return out;
    }
};

TEST_F(KtEnemySpawners, HitCount) {
    // Half heights and service 43's words by counter.
    for (int c = 0; c < 8; c++) {
        // Two neighbouring tables of eight words: 130Ch to 131Ah hold the half heights 10 to 17,
        // and 131Ch onwards holds 4300h to 4307h. The distinct values show which counter was used
        // as the index.
        kt_enemy_word(im, (uint16_t)(0x130C + 2 * c), (uint16_t)(10 + c));
        kt_enemy_word(im, (uint16_t)(0x131C + 2 * c), (uint16_t)(0x4300 + c));
    }
    place();
    set16(ENEMY_OBJ_HALF_WIDTH, 8);
    set16(ENEMY_OBJ_HALF_HEIGHT, 10);
    uint16_t py = 0;
    int pdx = 0;  // the player's x offset from the object
    // The handler captures py and pdx by reference, so frame() and the later assignments to pdx
    // move the player without installing it again.
    host.enemy[0] = [&](CpuState* c) { c->cx = (uint16_t)(OX + pdx), c->dx = py, c->bx = 0x8000; };
    // One frame with the player at y − hh − 1 + off (or away): the counter after it.
    auto frame = [&](bool on, int off = 0) {
        // The height is read before the call because the routine changes it with the counter: the
        // player must stand at y 109 while the counter is 0 (120 - 10 - 1) and at 102 once it is
        // 7. Away means y 0, far above the top edge.
        py = on ? (uint16_t)(OY - f16(ENEMY_OBJ_HALF_HEIGHT) - 1 + off) : 0;
        host.calls.clear();
        KtPollRecorder rec;
        far(enemylib_behave_hit_count);
        EXPECT_EQ(kt_poll_count(0x1309), 1u);
        uint8_t c = f8(ENEMY_OBJ_SCRATCH);
        EXPECT_EQ(f8(ENEMY_OBJ_ANIM_SET), c);
        EXPECT_EQ(f8(ENEMY_OBJ_MODE), 0);
        EXPECT_EQ(f16(ENEMY_OBJ_HALF_HEIGHT), 10 + c);
        return c;
    };
    // Ten frames standing: 1, 2 ... 7, then 7; service 43 with the counter's word each time.
    for (int i = 1; i <= 10; i++) {
        SCOPED_TRACE(i);
        uint8_t c = frame(true);
        EXPECT_EQ(c, i < 7 ? i : 7);
        auto calls = kt_host_calls_of(43);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].regs.w[DX], 0x4300 + c);
    }
    // Leaving: 3, then 0; service 43 no more.
    EXPECT_EQ(frame(false), 3);
    EXPECT_TRUE(kt_host_calls_of(43).empty());
    EXPECT_EQ(frame(false), 0);
    EXPECT_EQ(frame(false), 0);
    // One pixel above or below the top edge, or beyond x ± (hw + 2), is not standing.
    EXPECT_EQ(frame(true), 1);
    EXPECT_EQ(frame(true, -1), 0);
    EXPECT_EQ(frame(true), 1);
    EXPECT_EQ(frame(true, 1), 0);
    // The half width is 8, so 10 is the last offset that counts and 11 the first that does not.
    // The miss at 11 also returns the counter to 0 before the left side is tried.
    pdx = 10;
    EXPECT_EQ(frame(true), 1) << "x + hw + 2 in";
    pdx = 11;
    EXPECT_EQ(frame(true), 0);
    pdx = -10;
    EXPECT_EQ(frame(true), 1);
    EXPECT_EQ(frame(true), 2);
    EXPECT_EQ(frame(false), 0) << "2 drops to 0, not FEh";
}

TEST_F(KtEnemySpawners, BurstIntoFour) {
    // Service 23: the base 10 (DH 64), jitters 0, 9, 5, 2 (DH 10), picks 0, 1, 2, 1 (DH 3).
    std::vector<uint8_t> jitters = {0, 9, 5, 2}, picks = {0, 1, 2, 1};
    size_t j = 0, p = 0;
    // One service gives three kinds of random number, told apart only by the range in DH. Separate
    // indexes keep each list in step with its own calls, however the calls are interleaved.
    host.enemy[23] = [&](CpuState* c) {
        uint8_t dh = rt_hi(c->dx);
        rt_set_lo(&c->dx, dh == 64 ? 10 : dh == 10 ? jitters[j++ % 4] : picks[p++ % 4]);
    };
    set16(ENEMY_OBJ_FRAME, 1);
    {
        KtPollRecorder rec;
        far(enemylib_behave_burst_18_20);
        EXPECT_EQ(kt_poll_count(0x14D8), 4u) << "the LOOP, at each of its runs";
        EXPECT_EQ(kt_poll_count(0x14DA), 1u);
    }
    std::vector<int> made = pieces();
    ASSERT_EQ(made.size(), 4u);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        int s = made[i];
        EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE), 18 + picks[i]);
        // A quarter turn apart, each moved by its jitter less 5: the four directions are 5, 78,
        // 138 and 199.
        EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_DIRECTION), (uint8_t)(10 + 64 * i + jitters[i] - 5));
        EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_CARRIED), 0xFF);
        EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_PARENT), 0xFF);
        EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_SPEED_X), 6);
        EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_SPEED_Y), 18);
        EXPECT_EQ(kt_host_rec16(cpu, s, ENEMY_OBJ_X), OX);
        EXPECT_EQ(kt_host_rec16(cpu, s, ENEMY_OBJ_Y), OY);
    }
    EXPECT_EQ(f8(ENEMY_OBJ_TYPE), 7) << "the object itself unchanged";
    // Nine calls: one for the base, then a jitter and a pick for each of the four pieces.
    EXPECT_EQ(kt_host_numbers(), (V{23, 23, 23, 23, 23, 23, 23, 23, 23}));
    for (const KtHostCall& c : kt_host_calls_of(23))
        if (rt_hi(c.regs.w[DX]) == 3) {
            EXPECT_EQ(c.regs.w[CX], OX);
        }

    // Only on the first frame.
    fresh();
    host.enemy[23] = [&](CpuState* c) { rt_set_lo(&c->dx, 0); };
    set16(ENEMY_OBJ_FRAME, 2);
    far(enemylib_behave_burst_18_20);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(pieces().empty());

    // All records but seven in use: the object becomes a piece itself.
    fresh();
    // The spawn finds too few free records and fails at the first piece, so the loop is given up
    // after one round. pieces() would list the records filled here, so the last seven are checked
    // directly instead.
    for (int s = 0; s < KT_HOST_RECORDS - 7; s++) kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 1);
    j = p = 0;
    picks = {1, 2, 0, 0};
    host.enemy[23] = [&](CpuState* c) {
        uint8_t dh = rt_hi(c->dx);
        rt_set_lo(&c->dx, dh == 64 ? 10 : dh == 10 ? 3 : picks[p++ % 4]);
    };
    set16(ENEMY_OBJ_FRAME, 1);
    far(enemylib_behave_burst_18_20);
    EXPECT_EQ(kt_host_numbers(), (V{23, 23, 23, 23})) << "base, jitter, the pick, the object's own pick";
    // The failed piece used up pick 1; the object's own pick is the next answer, 2, hence type 18
    // + 2. The class check shows that the type's entry was loaded too, not just the number.
    EXPECT_EQ(f8(ENEMY_OBJ_TYPE), 20);
    EXPECT_EQ(f8(ENEMY_OBJ_CLASS), type_of(20).cls);
    EXPECT_EQ(f8(ENEMY_OBJ_CARRIED), 0xFF);
    for (int s = KT_HOST_RECORDS - 7; s < KT_HOST_RECORDS; s++) EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE), 0) << s;
}

TEST_F(KtEnemySpawners, EmitTypeTwentyOne) {
    // The frames: 1 and 9 act, 8 does not.
    for (uint16_t frame : {1, 8, 9, 17, 0}) {
        SCOPED_TRACE(frame);
        fresh();
        host.enemy[23] = [](CpuState* c) { rt_set_lo(&c->dx, rt_hi(c->dx) == 128 ? 100 : 7); };
        set16(ENEMY_OBJ_FRAME, frame);
        far(enemylib_behave_emit_type21);
        // The low three bits of the frame must be 1, so frames 1, 9 and 17 act while 0 and 8 make
        // no service call at all.
        bool acts = (frame & 7) == 1;
        EXPECT_EQ(kt_host_numbers(), acts ? (V{23, 23, 23}) : V{});
        std::vector<int> made = pieces();
        ASSERT_EQ(made.size(), acts ? 2u : 0u);
        for (int i = 0; i < (int)made.size(); i++) {
            int s = made[i];
            EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE), 21);
            // Half a turn apart: 100 + 7 - 5 = 102 for the first piece and 230 for the second.
            EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_DIRECTION), (uint8_t)(100 + 128 * i + 7 - 5));
            EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_SPEED_X), 30);
            EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_SPEED_Y), 90);
            EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_CARRIED), 0xFF);
            // The dispatcher leaves AX = 2Eh: the pieces' parent slot is its AH.
            EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_PARENT), 0x00);
        }
    }
    // A service 23 that leaves a marked AH: that AH is the pieces' +22, not
    // the FFh set before the loop.
    fresh();
    host.enemy[23] = [](CpuState* c) { rt_set_lo(&c->dx, 3), rt_set_hi(&c->ax, 0x0C); };
    set16(ENEMY_OBJ_FRAME, 1);
    far(enemylib_behave_emit_type21);
    std::vector<int> made = pieces();
    ASSERT_EQ(made.size(), 2u);
    for (int s : made) EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_PARENT), 0x0C);
    // A failed spawn only skips the speeds: one record left beyond the seven.
    fresh();
    // (the spawns take slots 0-23 only: eight of them free)
    for (int s = 0; s < KT_HOST_RECORDS - 9; s++) kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 1);
    host.enemy[23] = [](CpuState* c) { rt_set_lo(&c->dx, 3); };
    set16(ENEMY_OBJ_FRAME, 1);
    {
        KtPollRecorder rec;
        far(enemylib_behave_emit_type21);
        // The loop still runs twice and still asks for its second jitter, as the three service
        // calls below show. Unlike the burst, the object does not turn into a piece when a spawn
        // fails.
        EXPECT_EQ(kt_poll_count(0x1528), 2u);
    }
    EXPECT_EQ(kt_host_numbers(), (V{23, 23, 23}));
    EXPECT_EQ(kt_host_rec8(cpu, KT_HOST_RECORDS - 2, ENEMY_OBJ_TYPE), 21);
    EXPECT_EQ(kt_host_rec8(cpu, KT_HOST_RECORDS - 2, ENEMY_OBJ_SPEED_X), 30);
    EXPECT_EQ(f8(ENEMY_OBJ_TYPE), 7);

    // 14EBh: from the first service call, whatever the frame.
    fresh();
    host.enemy[23] = [](CpuState* c) { rt_set_lo(&c->dx, 3); };
    set16(ENEMY_OBJ_FRAME, 4);
    // Frame 4 would be refused by the test at the normal entry, so two pieces here show that this
    // entry lies past it.
    far(enemylib_14eb);
    EXPECT_EQ(pieces().size(), 2u);
}

TEST_F(KtEnemySpawners, DeathSweep) {
    // Slot 10 a type-63 record and slot 11 a type-50 record of a swept class.
    auto others = [&] {
        for (int s : {10, 11}) {
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_TYPE, s == 10 ? 63 : 50);
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_CLASS, 0x04);
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_STRENGTH, 9);
        }
    };
    // The image byte at 1592h selects the word passed to service 15 on the last frame: 9C04h when
    // it is 1, CE04h when it is 0.
    for (uint8_t sound : {0, 1}) {
        im.image.file[0x1592] = sound;
        place();
        fresh();
        set8(ENEMY_OBJ_CLASS, 0x05);
        // The step is expected to become this scratch value, 6, in place of the 2 below it. The
        // count, contact and flags start non-zero so that clearing them can be seen.
        set8(ENEMY_OBJ_SCRATCH, 6);
        set8(ENEMY_OBJ_ANIM_STEP, 2);
        set8(ENEMY_OBJ_ANIM_COUNT, 3);
        set8(ENEMY_OBJ_CONTACT, 1);
        set8(ENEMY_OBJ_FLAGS, 1);
        // The record is not reset between frames, because the blink builds on the class left by
        // the frame before: 05h, 85h, 05h and so on.
        for (uint16_t frame = 1; frame <= 16; frame++) {
            SCOPED_TRACE(::testing::Message() << "frame " << frame << " sound " << (int)sound);
            others();
            host.calls.clear();
            set16(ENEMY_OBJ_FRAME, frame);
            KtPollRecorder rec;
            far(enemylib_behave_death_sweep);
            EXPECT_EQ(kt_poll_count(0x158F), 1u);
            EXPECT_EQ(kt_poll_count(0x0992), 25u) << "the sweep of types 63 on, every frame";
            EXPECT_EQ(kt_poll_count(0x0965), frame == 16 ? 25u : 0u);
            EXPECT_EQ(kt_host_rec8(cpu, 10, ENEMY_OBJ_STRENGTH), 0);
            EXPECT_EQ(kt_host_rec8(cpu, 11, ENEMY_OBJ_STRENGTH), frame == 16 ? 0 : 9);
            V want;
            // Service 12 comes on even frames. Frame 16 is even as well, so its full order is 12,
            // 1, 15.
            if (frame % 2 == 0) want.push_back(12);
            if (frame == 16) want.insert(want.end(), {1, 15});
            EXPECT_EQ(kt_host_numbers(), want);
            if (frame % 2 == 0) {
                EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[BX], 0x16);
            }
            if (frame < 16) {
                EXPECT_EQ(f8(ENEMY_OBJ_CLASS), frame % 2 ? 0x85 : 0x05) << "blinks";
                EXPECT_EQ(f8(ENEMY_OBJ_ANIM_STEP), 6);
                EXPECT_EQ(f8(ENEMY_OBJ_ANIM_COUNT) | f8(ENEMY_OBJ_CONTACT) | f8(ENEMY_OBJ_FLAGS), 0);
            } else {
                EXPECT_EQ(kt_host_calls_of(15)[0].regs.w[DX], sound == 1 ? 0x9C04 : 0xCE04);
                EXPECT_EQ(f8(ENEMY_OBJ_TYPE), 21);
                // The flip comes after the new type's entry is loaded: 45h becomes C5h. Done the
                // other way round, the load would overwrite it.
                EXPECT_EQ(f8(ENEMY_OBJ_CLASS), type_of(21).cls ^ 0x80) << "the new record's bit 7 flipped";
                EXPECT_EQ(f8(ENEMY_OBJ_CARRIED), 0xFF);
            }
        }
    }
}

TEST_F(KtEnemySpawners, OffsetPath) {
    kt_host_set_camera(cpu, 1000, 500);
    struct Case {
        uint16_t start_x, start_y;
        uint8_t anchored;
    } cases[] = {{0xFFFF, 0, 0}, {0xFFFF, 0, 1}, {700, 450, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.start_x << " anchored " << (int)k.anchored);
        kt_enemy_word(im, 0x1639, k.start_x);
        kt_enemy_word(im, 0x163B, k.start_y);
        im.image.file[0x1638] = k.anchored;
        place();
        fresh();
        // Marker values: a fixed start must leave them alone, while a camera start replaces them
        // with the offsets 40 and 30.
        set16(ENEMY_OBJ_PATH_X, 5);
        set16(ENEMY_OBJ_PATH_Y, 6);
        kt_host_set_camera(cpu, 1000, 500);
        std::vector<uint16_t> effects;
        uint16_t frame = 0;
        // frame is captured by reference, so the handler notes the frame during which each effect
        // was asked for.
        host.enemy[12] = [&](CpuState* c) {
            EXPECT_EQ(c->bx, 0x18);
            effects.push_back(frame);
        };
        for (frame = 1; frame <= 100; frame++) {
            // The camera moves on from frame 50; the main program raises +32.
            uint16_t cx = frame > 50 ? 1000 + frame : 1000, cy = frame > 50 ? 500 + 2 * frame : 500;
            kt_host_set_camera(cpu, cx, cy);
            kt_host_object_routine(cpu, SLOT, enemylib_behave_offset_path);
            // Sinking is 2 pixels a frame from frame 40 to 95: 0 at frame 39, 2 at 40 and 112 at
            // 95, where it stays.
            auto sunk_by = [](int f) { return f < 40 ? 0 : 2 * ((f < 96 ? f : 95) - 39); };
            int sunk = sunk_by(frame);
            uint16_t want_x, want_y;
            if (k.start_x != 0xFFFF) {
                want_x = k.start_x, want_y = (uint16_t)(k.start_y + sunk);
            } else if (k.anchored) {
                // placed by +70 before this frame's sinking moves it
                want_x = (uint16_t)(cx + 40), want_y = (uint16_t)(cy + 30 + sunk_by(frame - 1));
            } else {
                // Without the anchor the camera is used only for the start, so its movement after
                // frame 50 must not shift the object.
                want_x = 1040, want_y = (uint16_t)(530 + sunk);
            }
            ASSERT_EQ(f16(ENEMY_OBJ_X), want_x) << frame;
            ASSERT_EQ(f16(ENEMY_OBJ_Y), want_y) << frame;
            EXPECT_EQ(f8(ENEMY_OBJ_CONTACT), frame >= 40 ? 1 : 0) << frame;
        }
        EXPECT_EQ(effects, (std::vector<uint16_t>{32, 64, 96}));
        bool camera_start = k.start_x == 0xFFFF;
        EXPECT_EQ(f16(ENEMY_OBJ_PATH_X), camera_start ? 40 : 5);
        // When anchored, the sinking is added to the path offset, giving 30 + 112 = 142. Otherwise
        // it goes straight into the object's y and the offset stays 30.
        EXPECT_EQ(f16(ENEMY_OBJ_PATH_Y), camera_start ? (uint16_t)(30 + (k.anchored ? 112 : 0)) : 6);
    }
    // 15B8h: the start y is DX as found plus the saved camera y.
    fresh();
    im.image.file[0x1638] = 0;
    place();
    camera(1000, 500);
    // This word lies beneath the return that push_return() adds, and the ret_cs check below
    // expects the routine to leave with it as its return segment.
    rt_push16(cpu, 0x1234);
    push_return();
    cpu->si = kt_host_record(SLOT);
    cpu->dx = 0x0777;
    set16(ENEMY_OBJ_FRAME, 2);
    ASSERT_TRUE(run_as_found(enemylib_15b8));
    EXPECT_EQ(cpu->ret_cs, 0x1234);
    EXPECT_EQ(f16(ENEMY_OBJ_Y), 0x0777 + 500);
}

TEST_F(KtEnemySpawners, SerialEnd) {
    kt_enemy_value(im, 7, 0x0321);
    place();
    // Both sides of bit 15: 8003h releases serial 3, 8000h releases serial 0 and FFFFh releases
    // 7FFFh, so FFFFh gets no special treatment here. 0003h has the bit clear and skips service
    // 51.
    for (uint16_t id : {0x8003, 0x0003, 0xFFFF, 0x8000}) {
        SCOPED_TRACE(id);
        fresh();
        set16(ENEMY_OBJ_SPAWN_ID, id);
        // Non-zero beforehand so that the checks mean something: always-run and contact must be
        // cleared and the mode must change, while the behaviour byte 24h must survive.
        set8(ENEMY_OBJ_ALWAYS_RUN, 1);
        set8(ENEMY_OBJ_BEHAVIOUR_24, 0x24);
        set8(ENEMY_OBJ_MODE, 1);
        set8(ENEMY_OBJ_CONTACT, 1);
        KtPollRecorder rec;
        far(enemylib_die_serial);
        EXPECT_TRUE(kt_polls().empty()) << "its own RETF, no polling point";
        bool released = id >= 0x8000;
        EXPECT_EQ(kt_host_numbers(), released ? (V{51, 1, 12}) : (V{1, 12}));
        if (released) {
            EXPECT_EQ(kt_host_calls_of(51)[0].regs.w[DX], id - 0x8000);
        }
        EXPECT_EQ(kt_host_calls_of(1)[0].regs.w[DX], 0x0321);
        EXPECT_EQ(kt_host_calls_of(12)[0].regs.w[BX], 0x1B);
        EXPECT_EQ(f8(ENEMY_OBJ_ALWAYS_RUN), 0);
        EXPECT_EQ(f8(ENEMY_OBJ_MODE), 4);
        EXPECT_EQ(f8(ENEMY_OBJ_ANIM_SET), 4);
        EXPECT_EQ(f8(ENEMY_OBJ_CONTACT), 0);
        EXPECT_EQ(f8(ENEMY_OBJ_STRENGTH), 0xFF);
        EXPECT_EQ(f8(ENEMY_OBJ_BEHAVIOUR_24), 0x24);
        EXPECT_EQ(f8(ENEMY_OBJ_TYPE), 7);
    }
}

}  // namespace

}  // namespace enemy1_spawners_test
