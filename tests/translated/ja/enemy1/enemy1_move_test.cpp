// Movement and object primitives against models written from their
// descriptions: the direction step with its carries and borrows, the
// horizontal step, facing, aiming, the band test, the mode switch, dropping
// the carried item, the gravity routines, marking and the facing offset.
#include "tests/translated/ja/enemy1/enemy1_rig.h"

namespace enemy1_move_test {

namespace {

// Fixture for one object record in slot 4: the small accessors read and write its fields, and the
// tests compare those fields and the registers with hand-worked values. SetUp clears the records
// but does not call place(), so a test or a derived fixture can first write its table entries into
// im, then call place() and at_record().
class KtEnemyMove : public KtEnemy1Test {
  protected:
    const int slot = 4;
    // Must name the same record as slot: the routines reach it through SI, which at_record() loads
    // from rec, while f8, f16, set8 and set16 go by slot.
    uint16_t rec = kt_host_record(4);

    void SetUp() override {
        KtEnemyTest::SetUp();
        kt_host_clear_records(cpu);
    }
    uint8_t f8(int field) { return kt_host_rec8(cpu, slot, field); }
    uint16_t f16(int field) { return kt_host_rec16(cpu, slot, field); }
    void set8(int field, uint8_t v) { kt_host_set_rec8(cpu, slot, field, v); }
    void set16(int field, uint16_t v) { kt_host_set_rec16(cpu, slot, field, v); }
    // The record in use at DS:SI.
    void at_record() {
        cpu->si = rec;
        set8(ENEMY_OBJ_IN_USE, 1);
    }
    // Service 0: the player at (x, y) in CX and DX.
    void player(uint16_t x, uint16_t y) {
        host.enemy[0] = [x, y](CpuState* c) { c->cx = x, c->dx = y; };
    }
    // Joins the whole step (high word) and its fraction (low word) into one 32-bit number, so a
    // carry or borrow between the two words shows up as plain addition. DX = 5 with fraction 1
    // reads as 00050001h.
    uint32_t acc_x() { return (uint32_t)f16(ENEMY_OBJ_DX) << 16 | f16(ENEMY_OBJ_X_FRACTION); }
    uint32_t acc_y() { return (uint32_t)f16(ENEMY_OBJ_DY) << 16 | f16(ENEMY_OBJ_Y_FRACTION); }
    void set_acc(uint32_t x, uint32_t y) {
        set16(ENEMY_OBJ_DX, (uint16_t)(x >> 16)), set16(ENEMY_OBJ_X_FRACTION, (uint16_t)x);
        set16(ENEMY_OBJ_DY, (uint16_t)(y >> 16)), set16(ENEMY_OBJ_Y_FRACTION, (uint16_t)y);
    }
};

// The step of one axis: sign(w) x (|w| >> 2) x s / 65536, where 8000h counts
// as +32768.
uint32_t model_step(uint16_t w, uint8_t s) {
    // The comparison is unsigned and includes 8000h, which puts that word on the positive side:
    // 8000h >> 2 = 2000h, and at speed 6 the step is C000h.
    if (w <= 0x8000) return (uint32_t)(w >> 2) * s;
    // The magnitude is shifted before the sign goes back on, so small negative words round to
    // zero: FFFDh is 3, 3 >> 2 = 0, no step. An arithmetic shift of the word itself would give −1.
    // The subtraction from 0 wraps modulo 2^32, which is what a borrow through both halves of the
    // accumulator does.
    return (uint32_t)0 - (uint32_t)(((0x10000u - w) >> 2) * s);
}

TEST_F(KtEnemyMove, StepAlongTheDirection) {
    const uint16_t words[] = {0x8000, 0x7FFF, 0x0000, 0xFFFD, 0x0004, 0xC000};
    const uint8_t speeds[] = {1, 6, 255};
    // Starting accumulators: the creation fraction, and one a borrow or a
    // carry crosses at once.
    const uint32_t starts[] = {0x00008000u, 0x00050001u, 0x0002FFFFu};
    for (int i = 0; i < 6; i++) {
        // The Y word comes from the opposite end of the list. With six words no entry gets the
        // same word twice, so a routine that mixed up the axes would be caught; entry 10 has X =
        // 8000h and Y = C000h.
        kt_enemy_direction(im, 10 + i, (int16_t)words[i], (int16_t)words[5 - i]);
    }
    place();
    at_record();
    for (int i = 0; i < 6; i++)
        for (uint8_t s : speeds)
            for (uint32_t a : starts) {
                SCOPED_TRACE(::testing::Message() << std::hex << "w " << words[i] << " s " << (int)s << " a " << a);
                set8(ENEMY_OBJ_DIRECTION, (uint8_t)(10 + i));
                set8(ENEMY_OBJ_SPEED_X, s);
                // Gives the Y axis a speed of its own: 1, 6 and 255 become 14, 9 and 240.
                set8(ENEMY_OBJ_SPEED_Y, (uint8_t)(s ^ 0x0F));
                // Flipping bit 16 makes the Y accumulator start one whole pixel away from X. As an
                // example of a carry, X word 8000h at speed 1 takes 0002FFFFh to 00031FFFh, so the
                // whole step goes from 2 to 3.
                set_acc(a, a ^ 0x00010000u);
                // Marker values: the routine has to hand BX, CX and DI back as it found them.
                cpu->bx = 0x1234, cpu->cx = 0x5678, cpu->di = 0x9ABC;
                ASSERT_TRUE(call(enemylib_step_direction));
                EXPECT_EQ(acc_x(), a + model_step(words[i], s));
                EXPECT_EQ(acc_y(), (a ^ 0x00010000u) + model_step(words[5 - i], (uint8_t)(s ^ 0x0F)));
                // A direction entry is four bytes, an X word and a Y word, so direction 10 lies 40
                // bytes into the table.
                EXPECT_EQ(cpu->bp, ENEMY_DIRECTION_TABLE + 4 * (10 + i)) << "BP left at the entry";
                EXPECT_EQ(cpu->si, rec);
                EXPECT_EQ(cpu->bx, 0x1234);
                EXPECT_EQ(cpu->cx, 0x5678);
                EXPECT_EQ(cpu->di, 0x9ABC);
            }
    // +44 = FFFFh and the smallest step: +44 wraps to 0 and +34 takes the carry.
    kt_enemy_direction(im, 20, 4, 0);
    // The new direction entry was written to im after the first place(), so the image has to be
    // placed again before the call. Word 4 at speed 1 gives (4 >> 2) * 1 = 1, and the zero Y word
    // gives no vertical step whatever the Y speed is.
    place();
    set8(ENEMY_OBJ_DIRECTION, 20);
    set8(ENEMY_OBJ_SPEED_X, 1);
    set_acc(0x0000FFFFu, 0);
    ASSERT_TRUE(call(enemylib_step_direction));
    EXPECT_EQ(f16(ENEMY_OBJ_X_FRACTION), 0);
    EXPECT_EQ(f16(ENEMY_OBJ_DX), 1);
    EXPECT_EQ(acc_y(), 0u);
}

TEST_F(KtEnemyMove, HorizontalStep) {
    place();
    at_record();
    // Directions 1 to 127 step right and 129 to 255 step left; 0 and 128 are the two that do not
    // move the object.
    struct Case {
        uint8_t direction;
        int sign;
    } cases[] = {{0, 0}, {1, 1}, {127, 1}, {128, 0}, {129, -1}, {255, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.direction);
        set8(ENEMY_OBJ_DIRECTION, k.direction);
        set8(ENEMY_OBJ_SPEED_X, 3);
        set_acc(0x00038000u, 0x00070001u);
        ASSERT_TRUE(call(enemylib_step_x));
        // Each unit of speed is worth 2000h, the same as a table word of 8000h. At speed 3 the
        // step is 6000h: 00038000h becomes 0003E000h to the right and 00032000h to the left. The
        // cast lets the negative product wrap as the 32-bit accumulator does.
        EXPECT_EQ(acc_x(), 0x00038000u + (uint32_t)(k.sign * 0x2000 * 3));
        EXPECT_EQ(acc_y(), 0x00070001u) << "no vertical part";
    }
}

TEST_F(KtEnemyMove, FacingAndAiming) {
    place();
    at_record();
    set16(ENEMY_OBJ_X, 200);
    set16(ENEMY_OBJ_Y, 90);
    // The object stands at x = 200. An equal x leaves the old direction 33h alone, and FFFFh must
    // count as far right: the comparison is unsigned, since a signed one would see −1 and face
    // left.
    struct Case {
        uint16_t px;
        uint8_t want;
    } cases[] = {{201, 64}, {199, 192}, {200, 0x33}, {0xFFFF, 64}, {0, 192}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.px);
        set8(ENEMY_OBJ_DIRECTION, 0x33);
        player(k.px, 5);
        ASSERT_TRUE(call(enemylib_face_player));
        EXPECT_EQ(f8(ENEMY_OBJ_DIRECTION), k.want);
    }
    // 0601h: the store of 192 alone.
    set8(ENEMY_OBJ_DIRECTION, 0x33);
    // Drops the calls logged by the loop above, so the empty log checked below speaks for this
    // entry alone.
    host.calls.clear();
    ASSERT_TRUE(call(enemylib_0601));
    EXPECT_EQ(f8(ENEMY_OBJ_DIRECTION), 192);
    EXPECT_TRUE(host.calls.empty());

    // On the first frame only.
    player(300, 0);
    for (uint16_t frame : {0, 1, 2}) {
        set8(ENEMY_OBJ_DIRECTION, 0x33);
        set16(ENEMY_OBJ_FRAME, frame);
        host.calls.clear();
        ASSERT_TRUE(call(enemylib_face_player_first_frame));
        EXPECT_EQ(f8(ENEMY_OBJ_DIRECTION), frame == 1 ? 64 : 0x33) << frame;
        // The player's position is asked for only on frame 1; on the other frames the routine
        // returns without calling the service.
        EXPECT_EQ(host.calls.size(), frame == 1 ? 1u : 0u);
    }

    // Aim: service 28 from the object's position, its DL the direction.
    host.enemy[28] = [](CpuState* c) { rt_set_lo(&c->dx, 0x5A); };
    host.calls.clear();
    ASSERT_TRUE(call(enemylib_aim_at_player));
    EXPECT_EQ(f8(ENEMY_OBJ_DIRECTION), 0x5A);
    auto calls = kt_host_calls_of(28);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].regs.w[2], 200) << "CX = x";
    EXPECT_EQ(calls[0].regs.w[3], 90) << "DX = y";
}

TEST_F(KtEnemyMove, PlayerInBand) {
    place();
    at_record();
    // h goes in through AX as half the band's height, and ax is the expected distance |px − 100|,
    // or FFFFh outside the band. Both edges belong to the band: y = 100 with h = 20 accepts 80 and
    // rejects 79. For y = 10 and h = 64 the lower edge would wrap below zero, so without the clamp
    // a player at y = 0 would be missed.
    struct Case {
        uint16_t y, h, px, py, ax, cx;
    } cases[] = {
        {10, 64, 130, 74, 30, 30},        // y + h: in
        {10, 64, 130, 75, 0xFFFF, 130},   // one past: out
        {10, 64, 70, 0, 30, 70},          // y − h negative: the band starts at 0
        {100, 20, 100, 80, 0, 100},       // the lower end: in
        {100, 20, 100, 79, 0xFFFF, 100},  // one above it: out
        {100, 20, 60, 120, 40, 60},       // the object right of the player
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.y << " " << k.h << " " << k.px << " " << k.py);
        set16(ENEMY_OBJ_X, 100);
        set16(ENEMY_OBJ_Y, k.y);
        player(k.px, k.py);
        cpu->ax = k.h;
        ASSERT_TRUE(call(enemylib_player_in_band));
        EXPECT_EQ(cpu->ax, k.ax);
        // In the band CX is the player's x, or the distance when the player is right.
        if (k.ax != 0xFFFF) {
            // Only a player strictly to the right gets the distance here: at px = 130 CX is 30,
            // while at px = 100 the distance is 0 and CX stays 100.
            EXPECT_EQ(cpu->cx, k.cx);
        }
        EXPECT_EQ(cpu->sp, host.stack_top) << "the stack balanced";
    }
}

TEST_F(KtEnemyMove, SetModeAndFacingOffset) {
    place();
    at_record();
    // The second entry joins after the mode has been stored, so it leaves the mode at 1 but does
    // the rest of the work.
    for (TranslatedFn fn : {enemylib_set_mode, enemylib_074d}) {
        for (int f : {ENEMY_OBJ_ANIM_BRANCH, ENEMY_OBJ_ANIM_STEP, ENEMY_OBJ_ANIM_COUNT}) set8(f, 9);
        set16(ENEMY_OBJ_FRAME, 77);
        set8(ENEMY_OBJ_MODE, 1);
        // AH = 5 is the mode and AL = 6 the animation set.
        cpu->ax = 0x0506;
        // CF and ZF go in set, so an instruction that cleared either one would show in the last
        // check.
        cpu->flags = 0x0202 | RT_CF | RT_ZF;
        ASSERT_TRUE(call(fn));
        EXPECT_EQ(f8(ENEMY_OBJ_MODE), fn == enemylib_set_mode ? 5 : 1);
        EXPECT_EQ(f8(ENEMY_OBJ_ANIM_SET), 6);
        EXPECT_EQ(f8(ENEMY_OBJ_ANIM_BRANCH) | f8(ENEMY_OBJ_ANIM_STEP) | f8(ENEMY_OBJ_ANIM_COUNT), 0);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), 0);
        EXPECT_EQ(cpu->flags & (RT_CF | RT_ZF), RT_CF | RT_ZF) << "no flag changes";
    }
    // DX = 7 is added for directions 0 to 127, subtracted from 129 up, and ignored at 128.
    // Direction 0 counts as right here, although the horizontal step does not move for it.
    struct Case {
        uint8_t direction;
        uint16_t cx;
    } cases[] = {{0, 107}, {64, 107}, {127, 107}, {128, 100}, {129, 93}, {192, 93}};
    for (const Case& k : cases) {
        set8(ENEMY_OBJ_DIRECTION, k.direction);
        cpu->ax = 0xA5A5, cpu->cx = 100, cpu->dx = 7;
        ASSERT_TRUE(call(enemylib_offset_x_by_facing));
        EXPECT_EQ(cpu->cx, k.cx) << (int)k.direction;
        EXPECT_EQ(cpu->ax, 0xA5A5);
        EXPECT_EQ(cpu->dx, 7);
    }
}

// Adds the tables behind a drop to the movement fixture. All four types share one descriptor, so
// the type number is what tells a wrong pick from a right one. Everything is written to im before
// place(), and the dropper is record 4 with type 3.
class KtEnemyDrop : public KtEnemyMove {
  protected:
    KtEnemyType type = kt_distinct_type();
    void SetUp() override {
        KtEnemyMove::SetUp();
        kt_enemy_type(im, 3, type);   // the dropper
        kt_enemy_type(im, 40, type);  // the FEh pick
        kt_enemy_type(im, 41, type);  // the FDh pick
        kt_enemy_type(im, 9, type);   // a carried type
        KtBytes fe(53, 0), fd(10, 0);
        fe[7] = 40;
        fd[9] = 41;
        kt_enemy_drops(im, fe, fd);
        kt_enemy_value(im, 3, 0x1357);
        kt_enemy_value(im, 6, 0x2468);
        place();
        at_record();
        set8(ENEMY_OBJ_TYPE, 3);
        set16(ENEMY_OBJ_X, 0x0123);
        set16(ENEMY_OBJ_Y, 0x0456);
        // DH is the number of entries in the table, 53 or 10, and the answer comes back in DL:
        // index 7 for the first table, 9 for the second. DH itself is left as it was.
        host.enemy[23] = [](CpuState* c) { rt_set_lo(&c->dx, rt_hi(c->dx) == 53 ? 7 : 9); };
    }
    // The first record other than the dropper's that is in use, or -1.
    int spawned() {
        // Relies on the records having been cleared beforehand, because a record left in use by an
        // earlier case would be found first.
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            if (s != slot && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE)) return s;
        return -1;
    }
};

TEST_F(KtEnemyDrop, EachCarriedKind) {
    struct Case {
        uint8_t carried, on_ground;
        int type;          // spawned, or -1
        int dh;            // service 23's DH, or -1 for no call
    } cases[] = {
        {0xFF, 1, -1, -1}, {0xFE, 0, 40, 53}, {0xFD, 1, 41, 10}, {9, 1, 9, -1}, {9, 0, 9, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << (int)k.carried << " ground " << (int)k.on_ground);
        // Clearing removes the previous case's spawn but also wipes the dropper, so its type and
        // position are set again below.
        kt_host_clear_records(cpu);
        at_record();
        set8(ENEMY_OBJ_TYPE, 3);
        set16(ENEMY_OBJ_X, 0x0123);
        set16(ENEMY_OBJ_Y, 0x0456);
        set8(ENEMY_OBJ_CARRIED, k.carried);
        set8(ENEMY_OBJ_ON_GROUND, k.on_ground);
        host.calls.clear();
        ASSERT_TRUE(call(enemylib_drop_carried));
        EXPECT_EQ(cpu->si, rec);
        // Service 1 is expected in every case, even when nothing is carried; a random pick puts
        // service 23 in front of it.
        std::vector<uint16_t> want = {1};
        if (k.dh >= 0) want.insert(want.begin(), 23);
        EXPECT_EQ(kt_host_numbers(), want);
        if (k.dh >= 0) {
            EXPECT_EQ(rt_hi(kt_host_calls_of(23)[0].regs.w[3]), k.dh);
        }
        EXPECT_EQ(kt_host_calls_of(1)[0].regs.w[3], 0x1357) << "DX = the type's word";
        int s = spawned();
        if (k.type < 0) {
            EXPECT_EQ(s, -1);
            continue;
        }
        ASSERT_GE(s, 0);
        EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE), k.type);
        EXPECT_EQ(kt_host_rec16(cpu, s, ENEMY_OBJ_X), 0x0123);
        EXPECT_EQ(kt_host_rec16(cpu, s, ENEMY_OBJ_Y), 0x0456);
        EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_DIRECTION), 128);
        EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_CARRIED), 0xFF);
        EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_PARENT), 0xFF);
        // Dropped from the ground, the item starts at F8h, which is −8, an upward speed, and with
        // its contact byte cleared. Dropped in the air, it starts at speed 0 and keeps the contact
        // value of its type.
        EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_FALL_SPEED), k.on_ground ? 0xF8 : 0);
        EXPECT_EQ(kt_host_rec8(cpu, s, ENEMY_OBJ_CONTACT), k.on_ground ? 0 : type.contact);
    }
}

TEST_F(KtEnemyDrop, FullTableAndLaterEntries) {
    // Every record in use: no spawn, service 1 all the same.
    for (int s = 0; s < KT_HOST_RECORDS; s++) kt_host_set_rec8(cpu, s, ENEMY_OBJ_IN_USE, 1);
    set8(ENEMY_OBJ_CARRIED, 9);
    set8(ENEMY_OBJ_ON_GROUND, 1);
    ASSERT_TRUE(call(enemylib_drop_carried));
    EXPECT_EQ(kt_host_numbers(), std::vector<uint16_t>{1});
    EXPECT_EQ(cpu->di, 0xFFFF);

    // 07B2h: the FEh pick whatever +15 holds.
    kt_host_clear_records(cpu);
    at_record();
    set8(ENEMY_OBJ_TYPE, 3);
    // A carried type 9 would spawn type 9 through the normal start; this entry has to ignore it
    // and make the random pick, type 40.
    set8(ENEMY_OBJ_CARRIED, 9);
    host.calls.clear();
    ASSERT_TRUE(call(enemylib_07b2));
    EXPECT_EQ(kt_host_numbers(), (std::vector<uint16_t>{23, 1}));
    ASSERT_GE(spawned(), 0);
    EXPECT_EQ(kt_host_rec8(cpu, spawned(), ENEMY_OBJ_TYPE), 40);

    // 0806h: AX = a type and BX = the table from the caller.
    host.calls.clear();
    // Type 6 differs from the record's own type 3, so 2468h in DX shows that the word was looked
    // up from AX and not from the record.
    cpu->ax = 6;
    cpu->bx = im.layout->value_table;
    ASSERT_TRUE(call(enemylib_0806));
    auto c = kt_host_calls_of(1);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].regs.w[3], 0x2468);
    EXPECT_EQ(kt_host_numbers(), std::vector<uint16_t>{1});
}

// The gravity tests need no table entries of their own, so the image is placed and the record set
// up once here.
class KtEnemyGravity : public KtEnemyMove {
  protected:
    void SetUp() override {
        KtEnemyMove::SetUp();
        place();
        at_record();
    }
};

TEST_F(KtEnemyGravity, FallStep) {
    // The speed grows by 1 unless it is exactly 12, and the result is added to DY as a signed
    // byte: F5h becomes F6h, so DY goes from 100 to 90. At 0062h the test and the added value use
    // the caller's AL while the stored speed is raised separately: AL = 20h adds 21h, yet speed 3
    // becomes 4. With AL = 12 neither one grows.
    struct Case {
        TranslatedFn fn;
        uint8_t gravity, blocked, speed, al;
        uint8_t want_speed;
        int16_t added;
    } cases[] = {
        {enemylib_fall_step, 0, 0, 11, 0, 11, 0},    // gravity off
        {enemylib_fall_step, 1, 1, 11, 0, 11, 0},    // blocked
        {enemylib_fall_step, 1, 0, 11, 0, 12, 12},
        {enemylib_fall_step, 1, 0, 12, 0, 12, 12},   // 12 stays
        {enemylib_fall_step, 1, 0, 13, 0, 14, 14},   // above 12 it grows on
        {enemylib_fall_step, 1, 0, 0xF5, 0, 0xF6, -10},
        {enemylib_005f, 0, 1, 3, 0, 4, 4},           // without the two tests
        {enemylib_0062, 0, 1, 3, 0x20, 4, 0x21},     // the caller's AL, +21 its own
        {enemylib_0062, 0, 1, 3, 12, 3, 12},
        {enemylib_0062, 0, 1, 3, 0xFE, 4, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << (int)k.speed << " al " << (int)k.al);
        set8(ENEMY_OBJ_GRAVITY, k.gravity);
        set8(ENEMY_OBJ_BLOCKED, k.blocked);
        set8(ENEMY_OBJ_FALL_SPEED, k.speed);
        set16(ENEMY_OBJ_DY, 100);
        cpu->ax = k.al;
        ASSERT_TRUE(call(k.fn));
        EXPECT_EQ(f8(ENEMY_OBJ_FALL_SPEED), k.want_speed);
        EXPECT_EQ(f16(ENEMY_OBJ_DY), (uint16_t)(100 + k.added));
    }
}

TEST_F(KtEnemyGravity, FallStopAndRebound) {
    // The speed is cleared only when gravity is on and the object is on the ground; with either
    // one off it stays 7.
    struct Stop {
        uint8_t gravity, ground, want;
    } stops[] = {{1, 1, 0}, {0, 1, 7}, {1, 0, 7}};
    for (const Stop& k : stops) {
        set8(ENEMY_OBJ_GRAVITY, k.gravity);
        set8(ENEMY_OBJ_ON_GROUND, k.ground);
        set8(ENEMY_OBJ_FALL_SPEED, 7);
        ASSERT_TRUE(call(enemylib_fall_stop));
        EXPECT_EQ(f8(ENEMY_OBJ_FALL_SPEED), k.want) << (int)k.gravity << (int)k.ground;
    }
    // 007Ah: the caller's ZF decides.
    for (bool zf : {true, false}) {
        set8(ENEMY_OBJ_FALL_SPEED, 7);
        cpu->flags = 0x0202 | (zf ? RT_ZF : 0);
        ASSERT_TRUE(call(enemylib_007a));
        EXPECT_EQ(f8(ENEMY_OBJ_FALL_SPEED), zf ? 0 : 7);
    }

    // A rebound negates speed − 1 and halves it, rounding down: 10 gives −9, then −5 (FBh); 5
    // gives −4, then −2 (FEh). An upward speed turns round too: FBh is −5, −6 negated is 6, and
    // half is 3. Speeds 0 and 4 come to rest at 0 and keep the ground flag, which a rebound
    // clears.
    struct Rebound {
        uint8_t speed, want, ground_after;
    } rebounds[] = {{4, 0, 1}, {0, 0, 1}, {5, 0xFE, 0}, {6, 0xFD, 0},
                    {10, 0xFB, 0}, {12, 0xFA, 0}, {0xFB, 3, 0}};
    for (const Rebound& k : rebounds) {
        set8(ENEMY_OBJ_GRAVITY, 1);
        set8(ENEMY_OBJ_ON_GROUND, 1);
        set8(ENEMY_OBJ_FALL_SPEED, k.speed);
        ASSERT_TRUE(call(enemylib_fall_rebound));
        EXPECT_EQ(f8(ENEMY_OBJ_FALL_SPEED), k.want) << (int)k.speed;
        EXPECT_EQ(f8(ENEMY_OBJ_ON_GROUND), k.ground_after) << (int)k.speed;
    }
    // Off the ground: nothing.
    set8(ENEMY_OBJ_ON_GROUND, 0);
    set8(ENEMY_OBJ_FALL_SPEED, 10);
    ASSERT_TRUE(call(enemylib_fall_rebound));
    EXPECT_EQ(f8(ENEMY_OBJ_FALL_SPEED), 10);
    // 009Fh: AL = fall speed minus 1 from the caller.
    set8(ENEMY_OBJ_ON_GROUND, 1);
    // 9 stands for a fall speed of 10, so the result must match the row for 10 above.
    cpu->ax = 9;
    ASSERT_TRUE(call(enemylib_009f));
    EXPECT_EQ(f8(ENEMY_OBJ_FALL_SPEED), 0xFB);
    EXPECT_EQ(f8(ENEMY_OBJ_ON_GROUND), 0);
}

TEST_F(KtEnemyGravity, MarkDescending) {
    // Class 1 is marked with or without bit 7, class 2 is not. Speeds 0 to 7Fh count as
    // descending, and so does 80h, which a plain signed test would call rising; 81h is on the
    // unmarked side.
    struct Case {
        uint8_t cls, speed, want;
    } cases[] = {{1, 0x7F, 1}, {1, 0x80, 1}, {1, 0x81, 0}, {1, 0, 1}, {0x81, 5, 1}, {2, 5, 0}, {2, 0x80, 0}};
    for (const Case& k : cases) {
        set8(ENEMY_OBJ_CLASS, k.cls);
        set8(ENEMY_OBJ_FALL_SPEED, k.speed);
        // Reset for each case, because the routine only ever sets this byte and a mark from the
        // previous case would remain.
        set8(ENEMY_OBJ_CONTACT, 0);
        ASSERT_TRUE(call(enemylib_mark_descending));
        EXPECT_EQ(f8(ENEMY_OBJ_CONTACT), k.want) << std::hex << (int)k.cls << " " << (int)k.speed;
    }
    // Never cleared here.
    set8(ENEMY_OBJ_CLASS, 2);
    set8(ENEMY_OBJ_CONTACT, 1);
    ASSERT_TRUE(call(enemylib_mark_descending));
    EXPECT_EQ(f8(ENEMY_OBJ_CONTACT), 1);
}

}  // namespace

}  // namespace enemy1_move_test
