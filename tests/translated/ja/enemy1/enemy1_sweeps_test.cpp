// Object-table sweeps and state helpers against models written from their
// descriptions: which of 25 mixed records each sweep changes and how, the
// later entries, blinking by strength, the stop and the probe ahead.
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_sweeps_test {

namespace {

class KtEnemySweeps : public KtEnemy1Test {
  protected:
    void SetUp() override {
        KtEnemyTest::SetUp();
        place();
        kt_host_clear_records(cpu);
    }
    // 25 records mixing types and class bytes, free and in use, every
    // field the sweeps write holding a value of its own.
    void mixed() {
        const uint8_t types[] = {46, 47, 62, 63, 200};
        const uint8_t classes[] = {0x04, 0x08, 0x0C, 0x85, 0x01, 0x02, 0x80};
        for (int s = 0; s < KT_HOST_RECORDS; s++) {
            for (int f = 0; f < ENEMY_OBJ_BYTES; f++) kt_host_set_rec8(cpu, s, f, (uint8_t)(0x40 + s + f));
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_TYPE, types[s % 5]);
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_CLASS, classes[s % 7]);
            kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, (uint8_t)(s % 3 == 0 ? 0 : 1));
        }
    }
    KtBytes table() {
        KtBytes b;
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            for (int f = 0; f < ENEMY_OBJ_BYTES; f++) b.push_back(kt_host_rec8(cpu, s, f));
        return b;
    }
};

enum Change { NOTIFY, RESET };
// A record as a sweep leaves it.
void model(KtBytes& t, int slot, Change c) {
    uint8_t* r = &t[slot * ENEMY_OBJ_BYTES];
    if (c == NOTIFY) {
        r[ENEMY_OBJ_GROUP] = 0x13;
        r[ENEMY_OBJ_FRAME] = r[ENEMY_OBJ_FRAME + 1] = 0;
        r[ENEMY_OBJ_MODE] = 0;
        r[ENEMY_OBJ_STRENGTH] = 0xFF;
        r[ENEMY_OBJ_SCRATCH] = r[ENEMY_OBJ_ANIM_STEP];
    } else {
        r[ENEMY_OBJ_STRENGTH] = 0;
    }
    r[ENEMY_OBJ_STATE] = r[ENEMY_OBJ_BEHAVIOUR_24] = 0;
}
bool selected(const KtBytes& t, int slot, uint8_t threshold) {
    const uint8_t* r = &t[slot * ENEMY_OBJ_BYTES];
    return r[ENEMY_OBJ_TYPE] >= threshold && (r[ENEMY_OBJ_CLASS] & 0x0C) != 0;
}

TEST_F(KtEnemySweeps, WhichRecordsEachSweepChanges) {
    struct Case {
        TranslatedFn fn;
        uint8_t threshold;
        Change change;
        uint16_t loop_jump;
    } cases[] = {
        {enemylib_sweep_notify, 47, NOTIFY, 0x0932},
        {enemylib_sweep_reset_above46, 47, RESET, 0x0965},
        {enemylib_sweep_reset_above62, 63, RESET, 0x0992},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.loop_jump);
        mixed();
        KtBytes want = table();
        int changed = 0;
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            if (selected(want, s, k.threshold)) model(want, s, k.change), changed++;
        EXPECT_GT(changed, 3);
        cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->dx = 0x4444;
        cpu->si = 0x5555, cpu->di = 0x6666, cpu->bp = 0x7777;
        uint16_t ds = cpu->ds, es = cpu->es;
        host.calls.clear();
        KtPollRecorder rec;
        ASSERT_TRUE(call(k.fn));
        EXPECT_EQ(table(), want);
        EXPECT_EQ(kt_poll_count(k.loop_jump), 25u);
        EXPECT_EQ(kt_host_numbers(), k.change == NOTIFY ? std::vector<uint16_t>{47} : std::vector<uint16_t>{});
        if (k.change == NOTIFY) {
            EXPECT_EQ(host.calls[0].regs.w[2], 0) << "CX = 0 at the call";
            EXPECT_EQ(host.calls[0].regs.w[4], kt_host_record(25)) << "SI past the table";
        }
        EXPECT_EQ(cpu->ax, 0x1111);
        EXPECT_EQ(cpu->bx, 0x2222);
        EXPECT_EQ(cpu->cx, 0x3333);
        EXPECT_EQ(cpu->dx, 0x4444);
        EXPECT_EQ(cpu->si, 0x5555);
        EXPECT_EQ(cpu->di, 0x6666);
        EXPECT_EQ(cpu->bp, 0x7777);
        EXPECT_EQ(cpu->ds, ds);
        EXPECT_EQ(cpu->es, es);
        EXPECT_EQ(cpu->sp, host.stack_top);
    }
    // Nothing qualifies: service 47 still once.
    kt_host_clear_records(cpu);
    host.calls.clear();
    ASSERT_TRUE(call(enemylib_sweep_notify));
    EXPECT_EQ(kt_host_numbers(), std::vector<uint16_t>{47});
}

// The later entries, with the sweep's pushes on the stack, SI and CX as the
// code before them leaves them.
TEST_F(KtEnemySweeps, LaterEntries) {
    struct Case {
        TranslatedFn fn;
        int slot;          // SI's record
        uint16_t cx;       // 0: CX as the entry sets it
        bool cf;           // for the entry at the type jump
        int from, to;      // the records the model changes
        Change change;
        bool partial;      // 091Fh / 0928h: only the later changes
        uint16_t first;    // the first field the partial run writes
        bool service;
    } cases[] = {
        {enemylib_0900, 1, 0, false, 1, 24, NOTIFY, false, 0, true},  // 25 records from SI: the rest of the table and the first list word
        {enemylib_0903, 22, 3, false, 22, 24, NOTIFY, false, 0, true},
        {enemylib_0909, 0, 1, false, 0, 0, NOTIFY, false, 0, true},      // the type is not tested
        {enemylib_091f, 5, 1, false, 5, 5, NOTIFY, true, ENEMY_OBJ_STRENGTH, true},
        {enemylib_0928, 5, 1, false, 5, 5, NOTIFY, true, ENEMY_OBJ_SCRATCH, true},
        {enemylib_0934, 5, 0, false, 0, -1, NOTIFY, false, 0, true},
        {enemylib_094d, 1, 1, true, 0, -1, RESET, false, 0, false},     // CF set: skipped
        {enemylib_094d, 0, 1, false, 0, 0, RESET, false, 0, false},     // CF clear: the class decides
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.slot << " cf " << k.cf);
        mixed();
        // Slot 0 (type 46, class 04h) qualifies only without its type test.
        KtBytes want = table();
        for (int s = k.from; s <= k.to; s++) {
            // Only the two entries before the type test select by type and class.
            bool tests = k.fn == enemylib_0900 || k.fn == enemylib_0903;
            if (tests && !selected(want, s, 47)) continue;
            if (!k.partial) {
                model(want, s, k.change);
                continue;
            }
            uint8_t* r = &want[s * ENEMY_OBJ_BYTES];
            if (k.first == ENEMY_OBJ_STRENGTH) {
                r[ENEMY_OBJ_STRENGTH] = 0xFF;
                r[ENEMY_OBJ_STATE] = r[ENEMY_OBJ_BEHAVIOUR_24] = 0;
            }
            r[ENEMY_OBJ_SCRATCH] = r[ENEMY_OBJ_ANIM_STEP];
        }
        cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->bp = 0x7777;
        push_return();
        rt_pusha(cpu);
        rt_push16(cpu, cpu->ds);
        rt_push16(cpu, cpu->es);
        uint16_t sp = cpu->sp;
        cpu->si = kt_host_record(k.slot);
        cpu->cx = k.cx;
        cpu->flags = (uint16_t)(0x0202 | (k.cf ? RT_CF : 0));
        host.calls.clear();
        ASSERT_TRUE(run_as_found(k.fn));
        EXPECT_EQ(cpu->sp, (uint16_t)(sp + 2 * 10 + 2)) << "the pushes and the return taken off";
        EXPECT_EQ(table(), want);
        EXPECT_EQ(kt_host_numbers(), k.service ? std::vector<uint16_t>{47} : std::vector<uint16_t>{});
        EXPECT_EQ(cpu->ax, 0x1111);
        EXPECT_EQ(cpu->bp, 0x7777);
    }
}

TEST_F(KtEnemySweeps, BlinkByStrengthAndStop) {
    cpu->si = kt_host_record(2);
    for (uint8_t strength : {4, 5, 9, 10, 14, 15})
        for (uint16_t frame = 0; frame <= 8; frame++) {
            kt_host_set_rec8(cpu, 2, ENEMY_OBJ_STRENGTH, strength);
            kt_host_set_rec16(cpu, 2, ENEMY_OBJ_FRAME, frame);
            kt_host_set_rec8(cpu, 2, ENEMY_OBJ_COLOUR, 0x55);
            uint8_t want = 0x55;
            if (strength < 5) {
                if (frame % 2 == 0) want = 1;
            } else if (strength < 10) {
                if (frame % 4 == 0) want = 11;
            } else if (strength < 15) {
                if (frame % 8 == 0) want = 11;
            }
            cpu->ax = 0xABCD;
            ASSERT_TRUE(call(enemylib_blink_by_strength));
            EXPECT_EQ(kt_host_rec8(cpu, 2, ENEMY_OBJ_COLOUR), want) << (int)strength << " " << frame;
            EXPECT_EQ(cpu->ax, 0xABCD);
        }
    // Stop: +24 kept.
    for (int f : {ENEMY_OBJ_FLAGS, ENEMY_OBJ_CONTACT, ENEMY_OBJ_STRENGTH, ENEMY_OBJ_STATE, ENEMY_OBJ_BEHAVIOUR_24})
        kt_host_set_rec8(cpu, 2, f, 0x77);
    ASSERT_TRUE(call(enemylib_stop_object));
    EXPECT_EQ(kt_host_rec8(cpu, 2, ENEMY_OBJ_FLAGS), 0);
    EXPECT_EQ(kt_host_rec8(cpu, 2, ENEMY_OBJ_CONTACT), 0);
    EXPECT_EQ(kt_host_rec8(cpu, 2, ENEMY_OBJ_STRENGTH), 0xFF);
    EXPECT_EQ(kt_host_rec8(cpu, 2, ENEMY_OBJ_STATE), 0);
    EXPECT_EQ(kt_host_rec8(cpu, 2, ENEMY_OBJ_BEHAVIOUR_24), 0x77);
}

TEST_F(KtEnemySweeps, ProbeAhead) {
    struct Case {
        uint8_t blocked, ground, direction, al;
        int asked_x;        // service 6's CX, or -1 for no call
        uint8_t direction_after;
        int32_t step;       // the change of the x accumulator
    } cases[] = {
        {1, 0, 64, 0, -1, 64, 0},                       // blocked in the air: nothing
        {1, 1, 64, 0, -1, 192, -0x2000 * 3},            // blocked on the ground: turn and step
        {0, 1, 128, 1, 100 + 5, 128, 0},                // straight below, ground there
        {0, 1, 64, 0, 100 + 5 + 11, 192, -0x2000 * 3},  // empty ahead: turn and step
        {0, 1, 192, 2, 100 + 5 - 11, 192, 0},           // ground ahead
        {0, 0, 192, 0, 100 + 5 - 11, 192, 0},           // empty ahead in the air
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << (int)k.blocked << (int)k.ground << " " << (int)k.direction);
        const int s = 6;
        cpu->si = kt_host_record(s);
        kt_host_set_rec8(cpu, s, ENEMY_OBJ_BLOCKED, k.blocked);
        kt_host_set_rec8(cpu, s, ENEMY_OBJ_ON_GROUND, k.ground);
        kt_host_set_rec8(cpu, s, ENEMY_OBJ_DIRECTION, k.direction);
        kt_host_set_rec8(cpu, s, ENEMY_OBJ_SPEED_X, 3);
        kt_host_set_rec16(cpu, s, ENEMY_OBJ_HALF_WIDTH, 0x030A);  // only its low byte counts
        kt_host_set_rec16(cpu, s, ENEMY_OBJ_X, 100);
        kt_host_set_rec16(cpu, s, ENEMY_OBJ_Y, 50);
        kt_host_set_rec16(cpu, s, ENEMY_OBJ_DX, 5);
        kt_host_set_rec16(cpu, s, ENEMY_OBJ_DY, 2);
        kt_host_set_rec16(cpu, s, ENEMY_OBJ_X_FRACTION, 0x8000);
        uint8_t al = k.al;
        host.enemy[6] = [al](CpuState* c) { rt_set_lo(&c->ax, al); };
        host.calls.clear();
        ASSERT_TRUE(call(enemylib_probe_ahead));
        auto calls = kt_host_calls_of(6);
        if (k.asked_x < 0) {
            EXPECT_TRUE(calls.empty());
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].regs.w[2], k.asked_x);
            EXPECT_EQ(calls[0].regs.w[3], 50 + 2 + 1);
        }
        EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_DIRECTION), k.direction_after);
        uint32_t acc = (uint32_t)kt_host_rec16(cpu, s, ENEMY_OBJ_DX) << 16 | kt_host_rec16(cpu, s, ENEMY_OBJ_X_FRACTION);
        EXPECT_EQ(acc, (uint32_t)(0x00058000 + k.step));
    }
}

}  // namespace

}  // namespace enemy1_sweeps_test
