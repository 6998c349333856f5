// The player's shot records: creation and freeing, the step along a
// direction, the shot pass through the weapon's routine, the spiral and the
// homing shot, the shot drawing, the move with the camera, and the
// direction of a displacement over a threshold table of the test's, each
// against a model written from the shots' description.
#include "tests/translated/ja/jo/jo_weapons_fixture.h"
#include "translated/ja/jo/jo_objects.h"

namespace jo_shots_test {

namespace {

// Shared base of the shot tests: on top of the weapons fixture it loads the direction words and
// supplies a model of one step, written apart from the routines under test. A test fills a JoShot,
// stores it with put_shot, runs a routine through on_shot, advances its own copy with the model
// and compares that with the record read back by shot().
struct JoShots : JoWeaponsTest {
    void SetUp() override {
        JoWeaponsTest::SetUp();
        direction_steps();
    }

    // One step of a shot by its rule: v / 4 times the factor into
    // {step, fraction}, subtracted for words above 8000h.
    void step_model(JoShot& s) {
        // Step and fraction form one 32-bit accumulator, so a carry or borrow from the fraction
        // reaches the step. The magnitude is taken before the shift: FF00h becomes 100h, then 40h,
        // and with factor 200 the product 3200h is subtracted. 8000h is not above the limit, so
        // with factor 1 it adds 2000h.
        auto comp = [](uint16_t v, uint8_t f, uint16_t& step, uint16_t& frac) {
            uint32_t acc = (uint32_t)step << 16 | frac;
            uint32_t p = (uint32_t)((v > 0x8000 ? (uint16_t)-v : v) >> 2) * f;
            acc = v > 0x8000 ? acc - p : acc + p;
            step = (uint16_t)(acc >> 16);
            frac = (uint16_t)acc;
        };
        comp((uint16_t)vx(s.dir), s.xspeed, s.step_x, s.x_frac);
        comp((uint16_t)vy(s.dir), s.yspeed, s.step_y, s.y_frac);
    }
    // One whole move. The steps are cleared first because step_model adds to them, but the
    // fractions stay, so the part below one unit carries over to the next move. The y step counts
    // three times: a step_y of FFFEh moves the shot 6 up.
    void step_and_move(JoShot& s) {
        s.step_x = s.step_y = 0;
        step_model(s);
        s.x = (uint16_t)(s.x + s.step_x);
        s.y = (uint16_t)(s.y + 3 * s.step_y);
    }
    // Writes the fields at their record offsets. Bytes 6, 8, 16 to 19 and 29 are not written and
    // keep what the record held before, so a test that depends on them must fill the record first.
    void put_shot(int n, const JoShot& s) {
        uint16_t a = shot_at(n);
        set8(a, s.live);
        set8(a + 1, s.dir);
        set8(a + 2, s.damage);
        set8(a + 3, s.hit);
        set8(a + 4, s.xspeed);
        set8(a + 5, s.yspeed);
        set8(a + 7, s.slot);
        set8(a + 9, s.state);
        set16(a + 10, s.counter);
        set16(a + 12, s.step_x);
        set16(a + 14, s.step_y);
        set16(a + 20, s.x);
        set16(a + 22, s.x_frac);
        set16(a + 24, s.y);
        set16(a + 26, s.y_frac);
        set8(a + 28, s.turn);
        set16(a + 30, s.target);
    }
    // A routine run on record n (DS:SI).
    bool on_shot(TranslatedFn fn, int n) {
        cpu->si = shot_at(n);
        return call(fn);
    }
};

TEST_F(JoShots, CreationAndFreeing) {
    struct Case {
        uint16_t x, y;
        bool made;
    };
    // The limit is an unsigned one on each coordinate: 8000h is still accepted, 8001h in either
    // one refuses the shot, and FFFFh counts as large, not as -1.
    for (Case c : {Case{0x8000, 0x8000, true}, Case{0x8001, 10, false}, Case{10, 0x8001, false},
                   Case{0xFFFF, 0xFFFF, false}, Case{0, 0, true}}) {
        // The fill of 77h makes a field the routine leaves alone recognisable afterwards, both in
        // a refused shot and in the hit byte of one that is made.
        fill_shot(5, 0x77);
        KtRegs before = kt_jo_mark_registers(cpu, 0x3333);
        // AL picks the record (5) and AH is the direction. BH and BL are the height and half
        // width, CL the damage, DH and DL the y and x factors, DI and BP the place. The two halves
        // of a register differ, so a swap would show.
        cpu->ax = 0x9105;
        cpu->bx = 0x2A0B;
        cpu->cx = 0x3307;
        cpu->dx = 0x4C0D;
        cpu->di = c.x;
        cpu->bp = c.y;
        // The snapshot is taken again here because the arguments have just overwritten marked
        // registers; compared with the earlier one, they would count as changes.
        before = kt_regs(*cpu);
        ASSERT_TRUE(call(jo_4211));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        JoShot s = shot(5);
        if (!c.made) {
            EXPECT_EQ(s.live, 0x77) << std::hex << c.x << " " << c.y;
            EXPECT_EQ(s.x, 0x7777);
            continue;
        }
        EXPECT_EQ(s.live, 1);
        EXPECT_EQ(s.dir, 0x91);
        EXPECT_EQ(s.damage, 0x07);
        EXPECT_EQ(s.hit, 0x77);  // not written
        EXPECT_EQ(s.xspeed, 0x0D);
        EXPECT_EQ(s.yspeed, 0x4C);
        EXPECT_EQ(s.spare, 0);
        EXPECT_EQ(s.slot, 5);
        EXPECT_EQ(s.slot2, 5);
        EXPECT_EQ(s.state, 0);
        EXPECT_EQ(s.counter | s.step_x | s.step_y, 0);
        EXPECT_EQ(s.half_width, 0x0B);
        EXPECT_EQ(s.height, 0x2A);
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        // Both fractions start at 8000h, the middle of a unit, so equal small steps either way
        // cross into the next unit after about the same distance.
        EXPECT_EQ(s.x_frac, 0x8000);
        EXPECT_EQ(s.y_frac, 0x8000);
    }
    // Freeing: the live byte, SI = the record, AX kept.
    fill_shot(3, 0x11);
    cpu->ax = 0x4403;
    ASSERT_TRUE(call(jo_4277));
    EXPECT_EQ(cpu->ax, 0x4403);
    EXPECT_EQ(cpu->si, shot_at(3));
    EXPECT_EQ(shot(3).live, 0);
    EXPECT_EQ(shot(3).dir, 0x11);
}

TEST_F(JoShots, StepAlongADirection) {
    // Direction 7 has a word of exactly 8000h: stepped as positive.
    set_cs16(VECTORS + 4 * 7, 0x8000);
    // The y word is one past the limit and so is subtracted: 8001h negates to 7FFFh, a quarter is
    // 1FFFh, times 200. With the x word at exactly 8000h, one direction covers both sides of the
    // sign test.
    set_cs16(VECTORS + 4 * 7 + 2, 0x8001);
    for (uint8_t dir : {0x00, 0x07, 0x23, 0x40, 0x80, 0x9F, 0xC0, 0xE5}) {
        JoShot s = {};
        s.live = 1;
        s.dir = dir;
        s.xspeed = 35;
        s.yspeed = 200;
        // The accumulators start away from zero to show that the routine adds to the old step and
        // does not replace it. F000h lies close to a carry into step_x, and the y pair FFFEh,
        // 0100h starts negative, close to a borrow.
        s.step_x = 3;
        s.step_y = 0xFFFE;
        s.x_frac = 0xF000;
        s.y_frac = 0x0100;
        put_shot(2, s);
        ASSERT_TRUE(on_shot(jo_4199, 2));
        step_model(s);
        JoShot got = shot(2);
        EXPECT_EQ(got.step_x, s.step_x) << (int)dir;
        EXPECT_EQ(got.x_frac, s.x_frac) << (int)dir;
        EXPECT_EQ(got.step_y, s.step_y) << (int)dir;
        EXPECT_EQ(got.y_frac, s.y_frac) << (int)dir;
        EXPECT_EQ(cpu->si, shot_at(2));
    }
    // 8000h / 4 * 35 added.
    JoShot s = {};
    s.dir = 7;
    s.xspeed = 1;
    put_shot(2, s);
    ASSERT_TRUE(on_shot(jo_4199, 2));
    EXPECT_EQ(shot(2).x_frac, 0x2000);
    // jo_4200: AX times (DH, y speed) off the y accumulator.
    s = {};
    s.yspeed = 0x10;
    s.step_y = 1;
    s.y_frac = 0;
    put_shot(2, s);
    cpu->ax = 0x0300;
    cpu->dx = 0x0200;
    ASSERT_TRUE(on_shot(jo_4200, 2));
    // DH and the y factor form the word 0210h. 300h times 210h is 63000h, and 10000h less that
    // wraps to FFFAD000h: step FFFAh, fraction D000h.
    uint32_t acc = 0x00010000u - 0x0300u * 0x0210u;
    EXPECT_EQ(shot(2).step_y, (uint16_t)(acc >> 16));
    EXPECT_EQ(shot(2).y_frac, (uint16_t)acc);
}

TEST_F(JoShots, ThePassRunsTheCurrentWeaponsRoutine) {
    // Weapon k's routine: an offset without an entry, answered here.
    const uint16_t probe[5] = {0x3F0A, 0x3F0C, 0x3F0E, 0x3F10, 0x3F12};
    std::vector<std::pair<uint16_t, uint16_t>> ran;  // routine, SI
    for (int k = 0; k < 5; k++) {
        set_cs16((uint16_t)(JO_SHOT_KIND_TABLE + 2 * k), probe[k]);
        // The answer stands in for the routine: it logs the offset and SI, then returns to the
        // pass so that the walk over the records goes on.
        kt_jo_answer(probe[k], [&ran, k, probe](CpuState* c) {
            ran.push_back({probe[k], c->si});
            kt_jo_return(c);
        });
    }
    for (uint8_t weapon : {0, 3, 4}) {
        ran.clear();
        for (int n = 0; n < 9; n++) {
            fill_shot(n, 0);
            // The hit byte is set in all nine records, free ones included, so the check at the end
            // of the loop can show that the pass clears it even where no routine was run.
            set8((uint16_t)(shot_at(n) + 3), 1);
        }
        // Record 0 live (the hit box), 2 and 6 live shots, 4 live without a
        // slot, the others free.
        for (int n : {0, 2, 4, 6}) set8(shot_at(n), 1);
        for (int n : {2, 6}) set8((uint16_t)(shot_at(n) + 7), (uint8_t)n);
        set8(JO_SPECIAL_WEAPON, weapon);
        ASSERT_TRUE(call(jo_update_shots));
        // The vector comparison also fixes the order, lower record first, and that SI points to
        // the record when the routine is entered.
        EXPECT_EQ(ran, (std::vector<std::pair<uint16_t, uint16_t>>{{probe[weapon], shot_at(2)},
                                                                     {probe[weapon], shot_at(6)}}));
        for (int n = 0; n < 9; n++) EXPECT_EQ(var8((uint16_t)(shot_at(n) + 3)), 0) << n;
    }
    // The table's real routines: the two returns keep the shot, the stop
    // ends it.
    for (TranslatedFn fn : {jo_3f21, jo_3f84}) {
        fill_shot(1, 0x21);
        ASSERT_TRUE(on_shot(fn, 1));
        EXPECT_EQ(shot(1).live, 0x21);
        EXPECT_EQ(shot(1).x, 0x2121);
    }
    fill_shot(1, 0x21);
    ASSERT_TRUE(on_shot(jo_shot_stop, 1));
    EXPECT_EQ(shot(1).live, 0);
    EXPECT_EQ(shot(1).dir, 0x21);
}

// Under the descriptor of each build.
struct JoShotsBuilds : JoShots, KtJoBuild {
    // The build's descriptor is chosen in the constructor, so it is already in place when SetUp
    // runs.
    JoShotsBuilds() { program = GetParam(); }
};

// The y factor takes the carry of the x factor's addition: from 250 and 20
// the x factor carries out once (255 + 5), so the shot ends a frame before
// two separate additions would end it.
TEST_P(JoShotsBuilds, TheSpiral) {
    set({W(JO_PLAYER_X, 40), W(JO_PLAYER_Y, 120)});
    JoShot s = {};
    s.live = 1;
    s.slot = 3;
    s.dir = 0x30;
    s.xspeed = 250;  // wraps on its own
    s.yspeed = 20;
    s.x_frac = s.y_frac = 0x8000;
    put_shot(3, s);
    int frames = 0;
    // The model keeps its own state over the whole flight and is not reloaded from the record, so
    // an error in one frame would carry on into the next. The limit of 100 only ends the loop if
    // the shot never dies.
    while (shot(3).live == 1 && frames < 100) {
        // The player moves: the spiral starts from him each frame.
        set16(JO_PLAYER_X, (uint16_t)(40 + frames % 3));
        // The place is set anew each frame, to the player's x and 10 above his y (120 - 10). Only
        // the fractions, direction, factors and counter survive from the frame before.
        s.x = (uint16_t)(40 + frames % 3);
        s.y = 110;
        step_and_move(s);
        // Two moves with the same direction and factors; the second starts from the fractions the
        // first one left. Both must come before the direction and factors change.
        step_and_move(s);
        s.counter++;
        s.dir = (uint8_t)(s.dir + 10);
        // The carry has to be worked out from the old x factor, before the next line overwrites
        // it.
        const int carry = s.xspeed + 5 > 255;
        s.xspeed = (uint8_t)(s.xspeed + 5);
        int y = s.yspeed + 5 + carry;
        s.yspeed = (uint8_t)y;
        if (y > 255) s.live = 0;
        ASSERT_TRUE(on_shot(jo_shot_spiral, 3));
        frames++;
        JoShot got = shot(3);
        ASSERT_EQ(got.x, s.x) << frames;
        ASSERT_EQ(got.y, s.y) << frames;
        ASSERT_EQ(got.x_frac, s.x_frac) << frames;
        ASSERT_EQ(got.y_frac, s.y_frac) << frames;
        ASSERT_EQ(got.dir, s.dir) << frames;
        ASSERT_EQ(got.xspeed, s.xspeed) << frames;
        ASSERT_EQ(got.yspeed, s.yspeed) << frames;
        ASSERT_EQ(got.counter, s.counter) << frames;
        ASSERT_EQ(got.live, s.live) << frames;
    }
    // 20 + 47 x 5 + 1 carry = 256, the first value past a byte. Without the carry frame 47 would
    // end at 255 and the shot would live one frame longer.
    EXPECT_EQ(frames, 47);
}

// (1, 4000): |dy| beyond 2047 x |dx| would overflow the quotient; the
// vector is taken as pointing down (80h), logged once a run.
TEST_P(JoShotsBuilds, ASteepDirectionIsTakenAsVertical) {
    testing::internal::CaptureStderr();
    cpu->cx = 1;
    cpu->dx = 4000;
    ASSERT_TRUE(call(jo_direction));
    EXPECT_EQ(cpu->ax & 0xFF, 0x80);
    EXPECT_EQ(cpu->flags & RT_CF, 0);
    // Ends the capture begun above; the text is dropped here, as the message itself is checked in
    // the Directions test.
    testing::internal::GetCapturedStderr();
}

KT_JO_BUILDS(JoShotsBuilds);

TEST_F(JoShots, DrawingOfTheLiveShots) {
    driver();
    set({B(JO_HEALTH, 0), W(JO_CAMERA, 10), W(JO_CAMERA + 2, 20), W(JO_VIEW_OFFSET, 1), W(JO_VIEW_OFFSET + 2, 2)});
    // Weapon 4's pictures: four by counter, eight by direction sector.
    for (int e = 0; e < 4; e++) {
        // An entry is three words: x offset, y offset, picture. The offsets rise with e, so the
        // place of the sprite alone shows which entry was used. The y offset begins at FFF0h, -16.
        set16((uint16_t)(0x28B7 + 6 * e), (uint16_t)(e + 1));
        set16((uint16_t)(0x28B7 + 6 * e + 2), (uint16_t)(0xFFF0 + e));
        // The high byte 77h, like 88h in the second table, is a mark: the sprites expected below
        // carry 01h there, so only the low byte of the word may come through.
        set16((uint16_t)(0x28B7 + 6 * e + 4), (uint16_t)(0x7740 + e));
    }
    for (int e = 0; e < 8; e++) {
        set16((uint16_t)(0x28CF + 6 * e), (uint16_t)(10 + e));
        set16((uint16_t)(0x28CF + 6 * e + 2), (uint16_t)(20 + e));
        set16((uint16_t)(0x28CF + 6 * e + 4), (uint16_t)(0x8850 + e));
    }
    // One byte for each 16 directions, giving the entry in the eight-picture table. Direction 9Ah
    // falls in sector 9, and 45 & 7 is entry 5: offsets 15 and 25, picture 55h.
    for (int d = 0; d < 16; d++) set8((uint16_t)(0x28FF + d), (uint8_t)((d * 5) & 7));
    struct Case {
        const char* name;
        uint8_t weapon, dir, state;
        uint16_t counter;
        uint8_t slot;
        Put put;
    };
    const uint16_t X = 50, Y = 90;
    // The 11 and 22 taken off are camera plus view offset, 10 + 1 and 20 + 2. For weapon 4,
    // counter 5 takes entry 2 and counter 7 entry 3; facing left adds 4 to the picture, and state
    // 1 uses the direction table instead. For weapons 1 and 2, slot plus counter decides: odd
    // gives 0233h, even F233h.
    const Case cases[] = {
        {"weapon 4, counter 0", 4, 0x40, 0, 0, 1, sprite(5, 0x0140, X + 1 - 11, Y - 16 - 22)},
        {"weapon 4, counter 5", 4, 0x40, 0, 5, 1, sprite(5, 0x0142, X + 3 - 11, Y - 14 - 22)},
        {"weapon 4, counter 7, left", 4, 0xC0, 2, 7, 1, sprite(5, 0x0147, X + 4 - 11, Y - 13 - 22)},
        {"weapon 4 homing, dir 9Ah", 4, 0x9A, 1, 7, 1, sprite(5, 0x0155, X + 15 - 11, Y + 25 - 22)},
        {"weapon 2, slot 1 counter 0", 2, 0, 0, 0, 1, sprite(5, 0x0233, X - 11, Y - 22)},
        {"weapon 2, slot 1 counter 1", 2, 0, 0, 1, 1, sprite(5, 0xF233, X - 11, Y - 22)},
        {"weapon 1, slot 2 counter 0", 1, 0, 0, 0, 2, sprite(5, 0xF233, X - 11, Y - 22)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n = 0; n < 9; n++) fill_shot(n, 0);
        JoShot s = {};
        s.live = 1;
        s.dir = c.dir;
        s.state = c.state;
        s.counter = c.counter;
        s.slot = c.slot;
        s.x = X;
        s.y = Y;
        put_shot(4, s);
        put_shot(0, s);  // the hit box: never drawn here
        set8(JO_SPECIAL_WEAPON, c.weapon);
        // Earlier calls are dropped so that puts() holds this case's sprites alone; exactly one is
        // expected, since the other records were emptied.
        kt_jo_calls.clear();
        ASSERT_TRUE(call(jo_draw_shots));
        EXPECT_EQ(puts(), std::vector<Put>{c.put});
        EXPECT_EQ(shot(0).live, 0);  // freed by the weapon drawing
    }
}

TEST_F(JoShots, TheCameraMoveShiftsTrailAndShots) {
    set({W(JO_CAMERA, 100), W(JO_CAMERA + 2, 50)});
    for (int i = 0; i < 8; i++) {
        set16((uint16_t)(JO_PLAYER_TRAIL + 6 * i), (uint16_t)(200 + i));
        set16((uint16_t)(JO_PLAYER_TRAIL + 6 * i + 2), (uint16_t)(300 + i));
        // The third word of a trail entry is a mark that must survive: the shift may touch only x
        // and y.
        set16((uint16_t)(JO_PLAYER_TRAIL + 6 * i + 4), 0xABCD);
    }
    for (int n = 0; n < 9; n++) {
        fill_shot(n, 0);
        set16((uint16_t)(shot_at(n) + 20), (uint16_t)(10 * n));
        set16((uint16_t)(shot_at(n) + 24), (uint16_t)(20 * n));
    }
    KtRegs before = kt_jo_mark_registers(cpu, 0x3333);
    // CX and DX are the new camera place. The shift is old minus new, 100 - 90 = +10 in x and 50 -
    // 70 = -20 in y.
    cpu->cx = 90;
    cpu->dx = 70;
    before = kt_regs(*cpu);
    ASSERT_TRUE(call(jo_4405));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(var16((uint16_t)(JO_PLAYER_TRAIL + 6 * i)), 210 + i);
        EXPECT_EQ(var16((uint16_t)(JO_PLAYER_TRAIL + 6 * i + 2)), 280 + i);
        EXPECT_EQ(var16((uint16_t)(JO_PLAYER_TRAIL + 6 * i + 4)), 0xABCD);
    }
    for (int n = 0; n < 9; n++) {
        EXPECT_EQ(shot(n).x, 10 * n + 10) << n;
        // Records are shifted even though their live byte is 0. For record 0 the y wraps below
        // zero to FFECh, hence the cast.
        EXPECT_EQ(shot(n).y, (uint16_t)(20 * n - 20)) << n;
    }
}

// ---------------------------------------------------------------------------
// Homing shot.

struct JoHoming : JoShots {
    enum : uint16_t { PX = 60, PY = 150 };
    void SetUp() override {
        JoShots::SetUp();
        set({W(JO_PLAYER_X, PX), W(JO_PLAYER_Y, PY), W(JO_CAMERA, 20), W(JO_CAMERA + 2, 40),
             B(JO_SPECIAL_ENERGY, 3)});
        // The circle: entry i = (i, -i).
        for (int i = 0; i < 32; i++) {
            // With entry i holding (i, -i), the offset of the shot from its centre gives away the
            // table index that was used.
            set16((uint16_t)(0x2837 + 4 * i), (uint16_t)i);
            set16((uint16_t)(0x2837 + 4 * i + 2), (uint16_t)-i);
        }
        // The oldest trail entry: where the player was.
        set16(JO_PLAYER_TRAIL, 50);
        set16(JO_PLAYER_TRAIL + 2, 140);
    }
    // Sets only the fields that the target search and the chase look at in these tests; the rest
    // of the record keeps its contents, so callers clear it where that matters.
    void object(int n, uint8_t cls, uint8_t hp, uint8_t target, uint16_t x, uint16_t y) {
        uint16_t r = jo_object_at((unsigned)n);
        set8(r + JO_OBJ_ACTIVE, 1);
        set8(r + JO_OBJ_CLASS, cls);
        set8(r + JO_OBJ_HIT_POINTS, hp);
        set8(r + JO_OBJ_SHOT_TARGET, target);
        set16(r + JO_OBJ_X, x);
        set16(r + JO_OBJ_Y, y);
    }
    JoShot orbiting(uint16_t counter) {
        JoShot s = {};
        s.live = 1;
        s.slot = 1;
        s.dir = 0x40;
        s.counter = counter;
        s.xspeed = 0x23;
        s.yspeed = 0x28;
        s.x = 70;
        s.y = 90;
        return s;
    }
    // The orbit place by its rule.
    void orbit_model(JoShot& s, uint16_t tx, uint16_t ty) {
        uint16_t i = s.counter;
        s.counter = (uint16_t)((i + 1) & 0x1F);
        int16_t hx = (int16_t)(int16_t)(PX - tx) >> 1;
        if (hx) s.dir = hx < 0 ? 0xC0 : 0x40;
        s.x = (uint16_t)(tx + hx + i);
        s.y = (uint16_t)(ty + ((int16_t)(PY - ty) >> 1) - i - 60);
    }
};

TEST_F(JoHoming, OrbitingAndTheLockOn) {
    struct Case {
        const char* name;
        uint8_t attack, energy;
        bool locks;
    };
    const Case cases[] = {
        {"no attack", 0, 3, false},
        {"attack frame 2", 2, 3, false},
        {"first frame of an attack", 1, 3, true},
        {"no energy", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n = 0; n < JO_OBJ_COUNT; n++)
            for (int i = 0; i < JO_OBJ_SIZE; i++) set8((uint16_t)(jo_object_at((unsigned)n) + i), 0);
        object(0, 0x80, 5, 1, 30, 100);  // class without 7Ch bits
        object(1, 0x04, 0xFF, 1, 30, 100);  // invulnerable
        object(2, 0x04, 5, 1, 101, 100);  // right of the window (camera x + 80 = 100)
        object(3, 0x04, 5, 1, 30, 241);  // below it (camera y + 200 = 240)
        object(4, 0x04, 5, 0x81, 30, 100);  // whip-marked, not shootable
        // Objects 0 to 4 each fail one condition, and 5 is the first that passes all. Object 6, on
        // the window's near corner, would pass too, so the test also shows that the search takes
        // the lower number.
        object(5, 0x08, 5, 1, 100, 240);  // the window's far corner
        object(6, 0x04, 5, 1, 20, 40);
        set({B(JO_PLAYER_ATTACK, c.attack), B(JO_SPECIAL_ENERGY, c.energy)});
        // Counter 31 is the last circle entry: without a lock it wraps to 0. With a lock it is
        // cleared first, so the orbit leaves it at 1.
        JoShot s = orbiting(31);
        put_shot(1, s);
        watch_spending();
        ASSERT_TRUE(on_shot(jo_3f85, 1));
        if (c.locks) {
            s.target = jo_object_at(5);
            s.state = 1;
            s.counter = 0;
            s.xspeed = 35;
            s.yspeed = 40;
            s.damage = 5;
        }
        // The frame that locks on still places the shot on its orbit, so the model's orbit step
        // must follow the lock's changes, with the counter already at 0.
        orbit_model(s, 50, 140);
        JoShot got = shot(1);
        EXPECT_EQ(got.state, s.state);
        EXPECT_EQ(got.target, s.target);
        EXPECT_EQ(got.damage, s.damage);
        EXPECT_EQ(got.xspeed, s.xspeed);
        EXPECT_EQ(got.yspeed, s.yspeed);
        EXPECT_EQ(got.counter, s.counter);
        EXPECT_EQ(got.x, s.x);
        EXPECT_EQ(got.y, s.y);
        EXPECT_EQ(got.dir, s.dir);
        EXPECT_EQ(var8(JO_SPECIAL_ENERGY), c.locks ? c.energy - 1 : c.energy);
        // The spending routine is asked on the first attack frame even with no energy left; it is
        // its refusal that prevents the lock.
        EXPECT_EQ(spends(), c.attack == 1 ? 1 : 0);
    }
    // Standing still the direction stays; left of the old place it turns.
    for (uint16_t tx : {(uint16_t)PX, (uint16_t)(PX + 1), (uint16_t)(PX + 2), (uint16_t)(PX + 9)}) {
        set16(JO_PLAYER_TRAIL, tx);
        JoShot s = orbiting(4);
        s.dir = 0x11;
        put_shot(1, s);
        set8(JO_PLAYER_ATTACK, 0);
        ASSERT_TRUE(on_shot(jo_3f85, 1));
        orbit_model(s, tx, 140);
        EXPECT_EQ(shot(1).dir, s.dir) << tx;
        EXPECT_EQ(shot(1).x, s.x) << tx;
    }
}

TEST_F(JoHoming, ChasingAndLosingTheTarget) {
    struct Case {
        const char* name;
        uint8_t active, hp, target, hit;
        bool chases;
    };
    const Case cases[] = {
        {"alive", 1, 5, 1, 0, true},     {"dead", 0, 5, 1, 0, false}, {"hit points 0", 1, 0, 1, 0, false},
        {"invulnerable", 1, 0xFF, 1, 0, false}, {"not a target", 1, 5, 0x81, 0, false},
        {"the shot hit", 1, 5, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        object(7, 0x04, c.hp, c.target, 90, 60);
        // object() marks the record active, so the case's own value has to be written after it.
        set8(jo_object_at(7) + JO_OBJ_ACTIVE, c.active);
        JoShot s = orbiting(9);
        s.state = 1;
        s.target = jo_object_at(7);
        s.dir = 0x10;
        s.hit = c.hit;
        s.damage = 5;
        s.x_frac = s.y_frac = 0x8000;
        put_shot(2, s);
        ASSERT_TRUE(on_shot(jo_3f85, 2));
        if (c.chases) {
            // The x difference is taken four times against a single y difference: here 80 and -30.
            // The chase makes one move a frame and leaves the counter as it was.
            s.dir = (uint8_t)direction((int16_t)(4 * 90 - 4 * 70), (int16_t)(60 - 90));
            step_and_move(s);
        } else {
            // Losing the target takes the damage away, halves the factors (35 to 17, 40 to 20) and
            // starts state 2. The shot does not move in this frame.
            s.damage = 0;
            s.xspeed = 17;
            s.yspeed = 20;
            s.state = 2;
            s.counter = 0;
            uint8_t a = (uint8_t)direction((int16_t)(4 * PX - 4 * 70), (int16_t)(PY - 60 - 90));
            // The turn is 1 when the way back lies between dir - 80h and dir, compared as plain
            // bytes. For dir F0h the range is 70h to F0h. For dir 10h the lower end wraps to 90h,
            // above the upper one, so the range is empty and the turn is 0.
            uint8_t lo = (uint8_t)(s.dir - 0x80);
            s.turn = a >= lo && a <= s.dir;
        }
        JoShot got = shot(2);
        EXPECT_EQ(got.state, s.state);
        EXPECT_EQ(got.dir, s.dir);
        EXPECT_EQ(got.damage, s.damage);
        EXPECT_EQ(got.xspeed, s.xspeed);
        EXPECT_EQ(got.yspeed, s.yspeed);
        EXPECT_EQ(got.x, s.x);
        EXPECT_EQ(got.y, s.y);
        EXPECT_EQ(got.turn, s.turn);
        EXPECT_EQ(got.counter, s.counter);
    }
    // 4000h: CX, DX the vector before the shot's y comes off DX.
    for (uint8_t dir : {0x10, 0xF0, 0x90}) {
        JoShot s = orbiting(0);
        s.state = 2;
        s.dir = dir;
        put_shot(2, s);
        cpu->cx = (uint16_t)-40;
        cpu->dx = 90 + 30;
        ASSERT_TRUE(on_shot(jo_4000, 2));
        uint8_t a = (uint8_t)direction(-40, 30), lo = (uint8_t)(dir - 0x80);
        EXPECT_EQ(shot(2).turn, a >= lo && a <= dir ? 1 : 0) << (int)dir;
    }
}

TEST_F(JoHoming, ComingBack) {
    for (uint8_t turn : {0, 1}) {
        SCOPED_TRACE((int)turn);
        JoShot s = orbiting(0);
        s.state = 2;
        s.dir = 0x00;  // away from the player, below it
        s.turn = turn;
        s.xspeed = 17;
        s.yspeed = 20;
        s.x = 64;
        s.y = 20;
        s.x_frac = s.y_frac = 0x8000;
        put_shot(2, s);
        bool back = false;
        for (int f = 0; f < 200 && !back; f++) {
            // The model starts each frame from the record itself, so a failure points to the frame
            // in which the rule was broken.
            JoShot m = shot(2);
            int16_t cx = (int16_t)(4 * PX - 4 * m.x), dy = (int16_t)(PY - 60 - m.y);
            // Adding 8 moves -8..7 to 0..15, and anything below wraps to a large word. Since 15
            // has all four low bits set, the OR stays within it only if both values do: 12 | 15
            // passes, 16 | 0 does not.
            back = ((uint16_t)(dy + 8) | (uint16_t)(cx + 8)) <= 15;
            if (back) m.counter = 0;  // before the turn rule reads it
            uint8_t to = (uint8_t)direction(cx, dy);
            uint8_t dir = m.dir;
            // Directions are compared by the nearest of 16 sectors; F8h + 8 wraps into sector 0.
            // While they differ and the counter is at most 10, the shot turns just one sector
            // towards the chosen side, from 00h to 10h or F0h. After that it heads straight for
            // the point, so it cannot circle without end.
            if (((to + 8) & 0xF0) != ((dir + 8) & 0xF0) && m.counter <= 10) {
                to = turn ? (uint8_t)(dir - 16) : (uint8_t)(dir + 16);
                // The counter starts at 0 and grows by one a frame, so limited turns can occur
                // only in frames 0 to 10, or in the last frame, where the counter has just been
                // cleared.
                ASSERT_TRUE(f < 11 || back);
            }
            m.dir = to;
            step_and_move(m);
            m.counter = (uint16_t)(m.counter + 1);
            // The arriving frame still turns and moves like the others; only the state changes,
            // and the counter ends at 1.
            if (back) m.state = 0;
            ASSERT_TRUE(on_shot(jo_3f85, 2));
            JoShot got = shot(2);
            ASSERT_EQ(got.dir, m.dir) << f << " cx " << cx << " dy " << dy << " counter " << m.counter << " state " << (int)got.state;
            ASSERT_EQ(got.x, m.x) << f;
            ASSERT_EQ(got.y, m.y) << f;
            ASSERT_EQ(got.counter, m.counter) << f;
            ASSERT_EQ(got.state, m.state) << f;
        }
        EXPECT_TRUE(back);
    }
}

// Coming back ends where both differences to the point 60 lines above the
// player lie within -8..7: the corners of that square and the first steps
// past them (an OR of the two biased differences of exactly 10h).
TEST_F(JoHoming, ComingBackEndsInsideTheSquareOnly) {
    const struct {
        int16_t cx, dy;  // 4 x (player x - shot x), player y - 60 - shot y
        bool circles;
    } cases[] = {
        {-8, -8, true}, {4, 7, true}, {-8, 7, true}, {8, -8, false}, {-8, 8, false}, {8, 8, false}, {-12, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + ", " + std::to_string(c.dy));
        JoShot s = orbiting(0);
        s.state = 2;
        s.dir = 0x00;
        // A counter above 10 rules out the limited turn, so the cases differ only in their place
        // against the square.
        s.counter = 20;
        // The x differences in the table are multiples of 4, so this division is exact and the
        // routine finds the same value again.
        s.x = (uint16_t)(PX - c.cx / 4);
        s.y = (uint16_t)(PY - 60 - c.dy);
        put_shot(2, s);
        ASSERT_TRUE(on_shot(jo_3f85, 2));
        EXPECT_EQ(shot(2).state, c.circles ? 0 : 2);
    }
}

// ---------------------------------------------------------------------------
// Direction of a displacement.

TEST_F(JoShots, Directions) {
    struct Case {
        int16_t dx, dy;
        int al;  // -1: the model's
        bool cf;
    };
    const int16_t d = 300;
    bool unused;
    // The diagonal's table step is read from the model, so the four diagonal cases follow the
    // test's threshold table and hold no fixed number.
    const int i = direction(d, d, &unused) - 0x40;  // the diagonal's step
    // 00h is up, 40h right, 80h down. Neighbouring quadrants count in opposite senses, so pure
    // left is BFh and not C0h. The limit lies at a quotient of 2048: 8191 / 4 gives 2047 and goes
    // by the table, 8192 / 4 takes the fixed answer of its quadrant.
    const Case cases[] = {
        {0, 0, 0x00, true},      {0, 5, 0x80, false},        {0, -5, 0x00, false},
        {5, 0, 0x40, false},     {-5, 0, 0xBF, false},       {d, d, 0x40 + i, false},
        {d, -d, 0x3F - i, false}, {-d, d, 0xBF - i, false},  {-d, -d, 0xC0 + i, false},
        {31, -32768, 0x00, false}, {-31, -32768, 0xC0, false}, {0, -32768, 0x00, false},
        {-32768, 0, 0xBF, false}, {-32768, -32768, -1, false}, {640, -32768, -1, false},
        {1, 2047, -1, false},    {-1, -2047, -1, false},     {4, 8191, -1, false},
        {3, -32767, 0x7F, false}, {1, 2048, 0x80, false},    {4, 8192, 0x80, false},
        {4, -8192, 0x7F, false}, {-4, 8192, 0xFF, false},    {-1, -30000, 0x00, false},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        bool cf;
        int want = c.al >= 0 ? c.al : direction(c.dx, c.dy, &cf);
        // The fixed answers are tried on the model as well, which gives the later sweep something
        // to rest on. For -1 entries both sides come from the model.
        EXPECT_EQ(want, direction(c.dx, c.dy, &cf)) << c.dx << " " << c.dy << " (the model)";
        cpu->cx = (uint16_t)c.dx;
        cpu->dx = (uint16_t)c.dy;
        uint16_t ds = cpu->ds, es = cpu->es;
        // A value unlike the other segments, so that an ES changed and not restored would be
        // noticed.
        cpu->es = 0x1234;
        es = cpu->es;
        ASSERT_TRUE(call(jo_direction));
        EXPECT_EQ(cpu->ax & 0xFF, want) << c.dx << " " << c.dy;
        EXPECT_EQ((cpu->flags & RT_CF) != 0, c.cf) << c.dx << " " << c.dy;
        EXPECT_EQ(cpu->ds, ds);
        EXPECT_EQ(cpu->es, es);
    }
    std::string log = testing::internal::GetCapturedStderr();
    // The message comes once, for the first displacement past the limit, so the order of the cases
    // matters: (3, -32767) must stay ahead of the other steep ones.
    size_t at = log.find("direction of (3, -32767)");
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("direction of", at + 1), std::string::npos) << log;
    // A sweep of displacements against the model.
    for (int k = 0; k < 4000; k++) {
        // The multipliers scatter dx over -1000..1000 and dy over -2000..2000. As |dy| stays below
        // 2048, the sweep does not reach the overflow answers even at dx = 1.
        int16_t dx = (int16_t)((k * 7919) % 2001 - 1000), dy = (int16_t)((k * 104729) % 4001 - 2000);
        cpu->cx = (uint16_t)dx;
        cpu->dx = (uint16_t)dy;
        ASSERT_TRUE(call(jo_direction));
        bool cf;
        ASSERT_EQ(cpu->ax & 0xFF, direction(dx, dy, &cf)) << dx << " " << dy;
        ASSERT_EQ((cpu->flags & RT_CF) != 0, cf) << dx << " " << dy;
    }
    // The worker itself: BX = dx, CX = dy, DS = the code segment.
    cpu->ds = L;
    // The same displacement (5, 0) as in the table, and the same 40h, now without the outer
    // routine that takes it in CX and DX.
    cpu->bx = 5;
    cpu->cx = 0;
    ASSERT_TRUE(call(jo_direction_worker));
    EXPECT_EQ(cpu->ax & 0xFF, 0x40);
}

}  // namespace

}  // namespace jo_shots_test
