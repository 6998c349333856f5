// The whip attack and its hit box, the rope swing against a pendulum model
// of its rules, and the special weapons with their trigger, as the weapons'
// description states them.
#include "tests/translated/ja/jo/jo_weapons_fixture.h"

namespace jo_weapons_test {

namespace {

using JoAttack = JoWeaponsTest;

// The attack frame after each call, with the button held throughout.
TEST_F(JoAttack, FramesOnTheGroundAndInTheAir) {
    // The frames list also sets the number of calls. On the ground frame 7 is followed by 0, so
    // the eighth call ends the attack and the ninth starts a new one because the button is still
    // held. In the air an extra FFh frame comes between 7 and 0. While hooked the frame stays at 0
    // whatever the button says.
    struct Case {
        const char* name;
        uint8_t airborne, hooked;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {"ground", 0, 0, {1, 2, 3, 4, 5, 6, 7, 0, 1}},
        {"air", 1, 0, {1, 2, 3, 4, 5, 6, 7, 0xFF, 0, 1}},
        {"hooked", 0, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set({B(JO_PLAYER_ATTACK, 0), B(JO_PLAYER_AIRBORNE, c.airborne), B(JO_PLAYER_HOOKED, c.hooked),
             B(JO_PLAYER_ATTACK_UP, 1), W(JO_INPUT, 0x0020), B(JO_PLAYER_WALKING, 1), W(JO_PLAYER_SPEED_X, 0x8005)});
        std::vector<int> got;
        for (size_t i = 0; i < c.frames.size(); i++) {
            ASSERT_TRUE(call(jo_attack));
            got.push_back(var8(JO_PLAYER_ATTACK));
            // Index 7 is the eighth call, where the ground row returns to 0. It has to be checked
            // here, inside the loop, because the ninth call already starts the next attack.
            if (got.back() == 0 && i == 7 && !c.airborne && !c.hooked) {
                // The end on the ground stops the player.
                EXPECT_EQ(var8(JO_PLAYER_WALKING), 0);
                EXPECT_EQ(var16(JO_PLAYER_SPEED_X), 0x8000);
            }
        }
        EXPECT_EQ(got, c.frames);
        // The upward flag was set to 1 before the calls, so a 0 here shows that the hooked path
        // clears it even with the button held.
        if (c.hooked) {
            EXPECT_EQ(var8(JO_PLAYER_ATTACK_UP), 0);
        }
        // In the air (and hooked) the player keeps his speed.
        EXPECT_EQ(var16(JO_PLAYER_SPEED_X), c.airborne || c.hooked ? 0x8005 : 0x8000);
    }
}

// The first two calls form one sequence: the second goes on from the attack frame the first one
// left at 1, so the state must not be reset between them. The later parts set the attack frame
// themselves.
TEST_F(JoAttack, AStartWithItsSoundPushClearAndLadderHold) {
    set({W(JO_INPUT, 0x0020), B(JO_PUSH_HOLD, 2), B(JO_PUSH_COUNT, 5), B(JO_CLIMB_HOLD, 2)});
    sound_on();
    ASSERT_TRUE(call(jo_attack));
    EXPECT_EQ(differ({B(JO_PLAYER_ATTACK, 1), B(JO_ATTACK_STARTED, 1), B(JO_PUSH_HOLD, 0), B(JO_PUSH_COUNT, 0),
                      B(JO_CLIMB_HOLD, 4)}),
              "");
    EXPECT_EQ(effects(), std::vector<int>{12});
    // The next frame goes on without a start; the button is not needed.
    set16(JO_INPUT, 0);
    // The recorded interrupts pile up over calls. Without this the start's effect 12 would still
    // be in the list and the check for silence below would fail.
    kt_int_calls.clear();
    ASSERT_TRUE(call(jo_attack));
    EXPECT_EQ(differ({B(JO_PLAYER_ATTACK, 2), B(JO_ATTACK_STARTED, 0)}), "");
    EXPECT_TRUE(effects().empty());
    // Without the button and no attack: no start, the upward flag cleared.
    set({B(JO_PLAYER_ATTACK, 0), B(JO_PLAYER_ATTACK_UP, 1), B(JO_ATTACK_STARTED, 1)});
    ASSERT_TRUE(call(jo_attack));
    EXPECT_EQ(differ({B(JO_PLAYER_ATTACK, 0), B(JO_PLAYER_ATTACK_UP, 0), B(JO_ATTACK_STARTED, 0)}), "");
    // 2AF1h is the rest after the first step.
    set({B(JO_PLAYER_ATTACK, 3), B(JO_ATTACK_STARTED, 1)});
    // Entered here, the routine moves the frame from 3 to 4 but leaves the started flag at the 1
    // it was given, whereas a whole call of jo_attack in mid-attack sets it to 0, as checked
    // above.
    ASSERT_TRUE(call(jo_2af1));
    EXPECT_EQ(differ({B(JO_PLAYER_ATTACK, 4), B(JO_ATTACK_STARTED, 1)}), "");
}

// The hit box as the attack places it: frames 4-6 upward, 3-6 level.
TEST_F(JoAttack, HitBoxInShotSlotZero) {
    // Level boxes sit 7 beside the player on the side he faces: from x = 40 that is 47 to the
    // right and 33 to the left. They lie 30 above his y, or 14 when crouching. Upward boxes stay
    // at his own x and 46 above his y, and neither crouching nor facing moves them.
    struct Case {
        const char* name;
        uint8_t up, frame, crouch;
        uint16_t facing, x;
        bool made;
        uint16_t box_x, box_y, half_width, height;
    };
    const uint16_t Y = 120;
    // The last three rows test the left edge of the map. From x = 15 the hand is at 8 and the half
    // width of 8 just fits. From x = 12 it is at 5, so the half width shrinks to 5 and the box
    // begins at 0. From x = 3 it would be at -4, and no box is made.
    const Case cases[] = {
        {"up 3", 1, 3, 0, 1, 40, false, 0, 0, 0, 0},
        {"up 4", 1, 4, 1, 1, 40, true, 40, Y - 46, 1, 0x32},
        {"up 6", 1, 6, 0, 0xFFFF, 40, true, 40, Y - 46, 1, 0x32},
        {"up 7", 1, 7, 0, 1, 40, false, 0, 0, 0, 0},
        {"level 2", 0, 2, 0, 1, 40, false, 0, 0, 0, 0},
        {"level 3 right", 0, 3, 0, 1, 40, true, 47, Y - 30, 8, 8},
        {"level 6 left crouching", 0, 6, 1, 0xFFFF, 40, true, 33, Y - 14, 8, 8},
        {"level 7", 0, 7, 0, 1, 40, false, 0, 0, 0, 0},
        {"hand at x = 5", 0, 4, 0, 0xFFFF, 12, true, 5, Y - 30, 5, 8},
        {"hand at x = 8", 0, 4, 0, 0xFFFF, 15, true, 8, Y - 30, 8, 8},
        {"hand left of the map", 0, 4, 0, 0xFFFF, 3, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler serves both outcomes: when no box is made, x must still read 5555h, and when
        // one is made, the fields expected to be 0 must really have been written. Only the live
        // byte starts at 0, so that a box is seen to appear.
        fill_shot(0, 0x55);
        set8(shot_at(0), 0);
        set({B(JO_PLAYER_ATTACK_UP, c.up), B(JO_PLAYER_CROUCH, c.crouch), W(JO_PLAYER_FACING, c.facing),
             W(JO_PLAYER_X, c.x), W(JO_PLAYER_Y, Y)});
        KtRegs before = kt_jo_mark_registers(cpu, 0x3333);
        cpu->ax = (uint16_t)(0x1100 | c.frame);
        // The registers are read again because AX changed after the marking. The frame is passed
        // in AL, not through the player's attack variable, and AH holds a filler that must come
        // back unchanged.
        before = kt_regs(*cpu);
        ASSERT_TRUE(call(jo_attack_hitbox));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        JoShot s = shot(0);
        if (!c.made) {
            EXPECT_EQ(s.live, 0);
            EXPECT_EQ(s.x, 0x5555);
            continue;
        }
        EXPECT_EQ(s.live, 1);
        EXPECT_EQ(s.dir, 0);
        EXPECT_EQ(s.damage, 3);
        EXPECT_EQ(s.slot, 0);
        EXPECT_EQ(s.x, c.box_x);
        EXPECT_EQ(s.y, c.box_y);
        EXPECT_EQ(s.half_width, c.half_width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.xspeed | s.yspeed, 0);
    }
}

// These entries lie behind a comparison, so the carry stands for its result, and with opposite
// senses: jo_260d makes the upward box (height 32h) when carry is set, jo_2613 the level one
// (height 8) when it is clear. The row with frame 7 shows that jo_2613 still applies the upper
// frame limit itself.
TEST_F(JoAttack, HitBoxInnerEntriesTakeTheFlags) {
    struct Case {
        TranslatedFn fn;
        uint8_t frame;
        bool carry, made;
        uint16_t height;
    };
    const Case cases[] = {
        {jo_260d, 5, true, true, 0x32}, {jo_260d, 5, false, false, 0},
        {jo_2613, 5, false, true, 8},   {jo_2613, 5, true, false, 0},
        {jo_2613, 7, false, false, 0},
    };
    set({W(JO_PLAYER_X, 40), W(JO_PLAYER_Y, 100), W(JO_PLAYER_FACING, 1)});
    for (const Case& c : cases) {
        set8(shot_at(0), 0);
        cpu->ax = c.frame;
        // Only the carry is changed; the other flags stay as the machine had them.
        cpu->flags = (uint16_t)(c.carry ? (cpu->flags | RT_CF) : (cpu->flags & ~RT_CF));
        ASSERT_TRUE(call_inside(c.fn));
        EXPECT_EQ(var8(shot_at(0)), c.made ? 1 : 0) << c.carry;
        if (c.made) {
            EXPECT_EQ(shot(0).height, c.height);
        }
    }
}

// ---------------------------------------------------------------------------
// Swing.

struct JoSwing : JoWeaponsTest {
    // Puts the player on a rope of radius 10 with the pivot at (40, 60) and the button held, so
    // that the next call swings on. The mark for having swung before is not touched; a test that
    // depends on it, or wants the button released, must set that after this call.
    void hooked(uint8_t angle, uint16_t speed, uint8_t count = 0) {
        set({B(JO_PLAYER_HOOKED, 1), W(JO_SWING_RADIUS, 10), B(JO_SWING_ANGLE, angle), W(JO_SWING_PIVOT_X, 40),
             W(JO_SWING_PIVOT_Y, 60), W(JO_SWING_SPEED, speed), B(JO_SWING_COUNT, count), W(JO_INPUT, 0x0020)});
    }
};

// The pendulum by its rule: the count test towards the bottom,
// the gravity rule, the angle step.
struct Pendulum {
    // The speed is a signed number kept in an unsigned word: 0 to 8000h count as clockwise,
    // anything above as the other way. The angle is 0 at the top and 80h at the bottom, and wraps
    // at 256.
    uint16_t v;
    uint8_t a, count;
    void step() {
        count++;
        bool gravity = true;
        // True while the rope moves towards the bottom or is just passing it. Only then is the
        // count cut to two bits, and gravity is left out when it comes to 0, so a count starting
        // at 0 runs 1, 2, 3, 0 and skips the fourth frame. In all other frames the count runs on
        // freely past 3.
        if (v != 0 && (v <= 0x8000 ? a <= 0x80 : a >= 0x80)) {
            count &= 3;
            gravity = count != 0;
        }
        if (gravity) {
            if (a == 0x80) {
                // At the bottom gravity can only stop the rope. Speeds -1, 0, 1 and 2 give 0 to 3
                // after the addition and are set to 0, while 3 gives 4 and -2 gives FFFFh, so both
                // pass through unchanged. The range is not symmetric about 0.
                if ((((uint16_t)(v + 1)) & 0xFFFC) == 0) v = 0;
            } else if (a < 0x80) {
                v++;
            } else {
                v--;
            }
        }
        // The angle takes the speed already changed in this frame: from rest at 70h the speed
        // becomes 1 and the angle 71h in the same step.
        a = (uint8_t)(a + v);
    }
};

TEST_F(JoSwing, RestAndTheFirstPush) {
    hooked(0x80, 0);
    ASSERT_TRUE(call(jo_swing));
    EXPECT_EQ(differ({B(JO_SWING_ANGLE, 0x80), W(JO_SWING_SPEED, 0)}), "");
    hooked(0x70, 0);
    ASSERT_TRUE(call(jo_swing));
    EXPECT_EQ(differ({B(JO_SWING_ANGLE, 0x71), W(JO_SWING_SPEED, 1)}), "");
}

TEST_F(JoSwing, ThePendulumFollowsItsRules) {
    // The three starts cover a drop from rest at the side, a fast swing of -8 coming down from the
    // other side, and a slow pass close to the bottom. The third soon turns round: 7Fh goes to 82h
    // with speed 3, then to 84h with speed 2 as it brakes.
    for (Pendulum p : {Pendulum{0, 0x40, 0}, Pendulum{0xFFF8, 0xA0, 2}, Pendulum{2, 0x7F, 1}}) {
        // The model's fields are in the order speed, angle, count, while hooked() takes the angle
        // first.
        hooked(p.a, p.v, p.count);
        SCOPED_TRACE(p.a);
        for (int f = 0; f < 300; f++) {
            p.step();
            ASSERT_TRUE(call(jo_swing));
            // Model and routine both carry their own state on, so one wrong frame would spoil all
            // later ones. The assertion stops at the first difference, which is the frame worth
            // looking at.
            ASSERT_EQ(var16(JO_SWING_SPEED), p.v) << "frame " << f;
            ASSERT_EQ(var8(JO_SWING_ANGLE), p.a) << "frame " << f;
            ASSERT_EQ(var8(JO_SWING_COUNT), p.count) << "frame " << f;
        }
    }
    // Towards the bottom three frames of four accelerate; away from it
    // every frame brakes.
    hooked(0x40, 1, 0);
    // In these eight frames the speed grows from 1 to 7 and the angle gets from 40h only to 66h.
    // The bottom is not reached, so the pattern is purely that of the downward rule.
    std::vector<int> dv;
    for (int f = 0; f < 8; f++) {
        uint16_t v = var16(JO_SWING_SPEED);
        ASSERT_TRUE(call(jo_swing));
        dv.push_back((int16_t)(var16(JO_SWING_SPEED) - v));
    }
    EXPECT_EQ(dv, (std::vector<int>{1, 1, 1, 0, 1, 1, 1, 0}));
    hooked(0x90, 3, 0);
    ASSERT_TRUE(call(jo_swing));
    ASSERT_TRUE(call(jo_swing));
    EXPECT_EQ(var16(JO_SWING_SPEED), 1);
}

TEST_F(JoSwing, ThePlayerAtTheRopesEnd) {
    set({W(JO_CAMERA, 8), W(JO_CAMERA + 2, 16), W(JO_PLAYER_VIEW_X, 20), W(JO_PLAYER_VIEW_Y, 30),
         B(JO_PLAYER_ATTACK, 3), W(JO_PLAYER_SPEED_X, 0x8003), W(JO_PLAYER_SPEED_Y, 0x7FF0)});
    // The step is FFFFh at 30h and 6Fh, 0 at 70h and 90h, and 1 at C8h. In these rows it goes with
    // the side of the bottom the rope is on, with a neutral zone around 80h whose lower edge lies
    // between 6Fh and 70h.
    struct Case {
        uint8_t angle;
        uint16_t speed, step;
    };
    for (Case c : {Case{0x30, 2, 0xFFFF}, Case{0x70, 0xFFFE, 0}, Case{0x90, 1, 0}, Case{0xC8, 0xFFFF, 1},
                   Case{0x6F, 0x8000, 0xFFFF}}) {
        hooked(c.angle, c.speed);
        ASSERT_TRUE(call(jo_swing));
        // The position belongs to the angle before this call's step, although the same call also
        // advances the angle. The sideways reach uses the radius, 10, the vertical one three times
        // that, and the player's y is then put a further 40 down.
        uint16_t x = (uint16_t)(40 + hi(vx(c.angle), 10)), y = (uint16_t)(60 + hi(vy(c.angle), 30) + 40);
        EXPECT_EQ(differ({W(JO_PLAYER_X, x), W(JO_PLAYER_Y, y), W(JO_PLAYER_MOVE_X, (uint16_t)(x - 20 - 8 - 4)),
                          W(JO_PLAYER_MOVE_Y, (uint16_t)(y - 30 - 16 - 47)), W(JO_PLAYER_STEP, c.step),
                          B(JO_PLAYER_WAS_SWINGING, 1), W(JO_PLAYER_SPEED_X, 0x8000), W(JO_PLAYER_SPEED_Y, 0x8000),
                          B(JO_PLAYER_ATTACK, 0)}),
                  "")
            << std::hex << (int)c.angle;
    }
    // Holding the button while not hooked does nothing.
    set({B(JO_PLAYER_HOOKED, 0), W(JO_PLAYER_X, 1234), B(JO_PLAYER_WAS_SWINGING, 0)});
    ASSERT_TRUE(call(jo_swing));
    EXPECT_EQ(differ({W(JO_PLAYER_X, 1234), B(JO_PLAYER_WAS_SWINGING, 0)}), "");
}

// The input has the other button only, so the rope is released. Speeds of 3 and -3 just drop the
// player; from 4 and -4 on he also gets a vertical speed of 7FF7h, which is 9 below the resting
// value 8000h. In the last row he was not swinging, so even a high speed has no effect and he does
// not become airborne.
TEST_F(JoSwing, LettingGo) {
    struct Case {
        uint16_t speed;
        uint8_t was_swinging;
        uint16_t speed_y;
        uint8_t airborne;
    };
    const Case cases[] = {
        {3, 1, 0x8000, 1},      {0xFFFD, 1, 0x8000, 1}, {4, 1, 0x7FF7, 1},
        {0xFFFC, 1, 0x7FF7, 1}, {0x0040, 0, 0x8000, 0},
    };
    for (const Case& c : cases) {
        hooked(0x80, c.speed);
        set({W(JO_INPUT, 0x0010), B(JO_PLAYER_WAS_SWINGING, c.was_swinging), B(JO_PLAYER_AIRBORNE, 0),
             W(JO_PLAYER_SPEED_Y, 0x8000)});
        if (!c.was_swinging) set8(JO_PLAYER_HOOKED, 0);
        ASSERT_TRUE(call(jo_swing));
        EXPECT_EQ(differ({B(JO_PLAYER_HOOKED, 0), B(JO_PLAYER_WAS_SWINGING, 0), W(JO_PLAYER_SPEED_Y, c.speed_y),
                          B(JO_PLAYER_AIRBORNE, c.airborne), W(JO_SWING_SPEED, c.speed)}),
                  "")
            << std::hex << c.speed;
    }
}

TEST_F(JoSwing, InnerEntriesResumeWithTheirRegistersAndFlags) {
    // 299Ah: ZF set is the let-go path.
    hooked(0x80, 5);
    set8(JO_PLAYER_WAS_SWINGING, 1);
    cpu->flags |= RT_ZF;
    ASSERT_TRUE(call(jo_299a));
    EXPECT_EQ(differ({B(JO_PLAYER_HOOKED, 0), W(JO_PLAYER_SPEED_Y, 0x7FF7)}), "");
    // With ZF clear the same entry takes the button as still held, so the player stays on the hook
    // and is marked as swinging.
    hooked(0x80, 0);
    cpu->flags &= (uint16_t)~RT_ZF;
    ASSERT_TRUE(call(jo_299a));
    EXPECT_EQ(differ({B(JO_PLAYER_HOOKED, 1), B(JO_PLAYER_WAS_SWINGING, 1)}), "");
    // 29AAh: only the hook let go.
    hooked(0x80, 5);
    set8(JO_PLAYER_WAS_SWINGING, 1);
    ASSERT_TRUE(call(jo_29aa));
    EXPECT_EQ(differ({B(JO_PLAYER_HOOKED, 0), B(JO_PLAYER_WAS_SWINGING, 1), W(JO_PLAYER_SPEED_Y, 0x8000)}), "");
    // 2A42h: DX = 2r, AX = the Y factor, CX = the new x.
    hooked(0x40, 0);
    set({W(JO_CAMERA, 0), W(JO_CAMERA + 2, 0), W(JO_PLAYER_VIEW_X, 0), W(JO_PLAYER_VIEW_Y, 0)});
    // The vertical factor is DX plus the radius, 20 + 10 = 30. The product -90000 has the high
    // word -2, since the shift rounds downwards, so y becomes 60 - 2 + 40 = 98. With camera and
    // view at 0 the sideways move is 77 - 4 = 73.
    cpu->dx = 20;
    cpu->ax = (uint16_t)-3000;
    cpu->cx = 77;
    ASSERT_TRUE(call(jo_2a42));
    EXPECT_EQ(differ({W(JO_PLAYER_X, 77), W(JO_PLAYER_Y, (uint16_t)(60 + hi(-3000, 30) + 40)),
                      W(JO_PLAYER_MOVE_X, 73)}),
              "");
    // 2A62h: AX = new x - view x.
    set16(JO_PLAYER_Y, 200);
    // Only x comes in by register; y is read back from the player's variable, which is why it is
    // set first: 200 - 47 = 153.
    cpu->ax = 50;
    ASSERT_TRUE(call(jo_2a62));
    EXPECT_EQ(differ({W(JO_PLAYER_MOVE_X, 46), W(JO_PLAYER_MOVE_Y, 153)}), "");
    // 2A86h: ZF set takes the gravity rule whatever the speed.
    hooked(0x40, 7, 0);
    cpu->flags |= RT_ZF;
    ASSERT_TRUE(call(jo_2a86));
    EXPECT_EQ(differ({W(JO_SWING_SPEED, 8), B(JO_SWING_ANGLE, 0x48), B(JO_SWING_COUNT, 0)}), "");
    // The entry lies behind the increment of the count, so the 4 given here is used as it stands:
    // cut to two bits it is 0, gravity is skipped, and only the angle moves, by the unchanged
    // speed 7. In the ZF case above the count is not touched at all.
    hooked(0x40, 7, 4);
    cpu->flags &= (uint16_t)~RT_ZF;
    ASSERT_TRUE(call(jo_2a86));
    EXPECT_EQ(differ({W(JO_SWING_SPEED, 7), B(JO_SWING_ANGLE, 0x47), B(JO_SWING_COUNT, 0)}), "");
}

// ---------------------------------------------------------------------------
// Special weapons.

struct JoSpecial : JoWeaponsTest {
    // Brings about a state in which the trigger fires: both buttons down and no weapon running.
    // The shot records are marked free and the trail is filled with 33h, so that new shots and a
    // cleared trail can be told apart from what was there. Player flags such as airborne or
    // walking are not reset here.
    void ready(uint8_t weapon, uint8_t energy) {
        set({B(JO_SPECIAL_WEAPON, weapon), B(JO_SPECIAL_ENERGY, energy), W(JO_SPECIAL_TIMER, 0),
             W(JO_AFTERIMAGE_TIMER, 0), B(JO_TIME_STOP, 0), W(JO_INPUT, 0x0030), W(JO_PLAYER_X, 40),
             W(JO_PLAYER_Y, 100)});
        for (int n = 0; n < 9; n++) set8(shot_at(n), 0);
        for (int i = 0; i < 48; i++) set8((uint16_t)(JO_PLAYER_TRAIL + i), 0x33);
        sound_on();
        watch_spending();
    }
    bool trail_clear() {
        for (int i = 0; i < 48; i++)
            if (var8((uint16_t)(JO_PLAYER_TRAIL + i)) != 0) return false;
        return true;
    }
};

TEST_F(JoSpecial, EachWeaponFired) {
    // The afterimages cost 10 energy, the burst and the time stop 5 each. Having exactly the price
    // is enough, as the burst at 5 shows, and with less the energy stays as it was. With the music
    // kept, the time stop still takes its 5 but starts neither timer nor stop.
    struct Case {
        const char* name;
        uint8_t weapon, energy, keep_music;
        uint8_t energy_after;
        uint16_t timer, afterimages;
        uint8_t time_stop;
        // INT 64h effects; INT 60h requests after the 1Bh (04h before every
        // effect-driver effect)
        std::vector<int> pcm, music;
        bool trail_cleared;
    };
    const Case cases[] = {
        {"none", 0, 50, 0, 50, 0, 0, 0, {}, {}, false},
        {"afterimages", 1, 50, 0, 40, 200, 200, 0, {1}, {0x04}, true},
        {"afterimages at 9", 1, 9, 0, 9, 0, 0, 0, {}, {}, false},
        {"burst", 2, 5, 0, 0, 51, 0, 0, {0}, {0x04}, false},
        {"time stop", 3, 50, 0, 45, 100, 0, 1, {2}, {0x1A, 0x04}, false},
        {"time stop, music kept", 3, 50, 1, 45, 0, 0, 0, {}, {}, false},
        {"time stop at 4", 3, 4, 0, 4, 0, 0, 0, {}, {}, false},
        {"weapon 4", 4, 50, 0, 50, 0, 0, 0, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ready(c.weapon, c.energy);
        set8(JO_KEEP_MUSIC, c.keep_music);
        KtRegs before = kt_jo_mark_registers(cpu, 0x3333);
        ASSERT_TRUE(call(jo_special_trigger));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        // The input word is expected to be 0 in every row: the two buttons are used up even when
        // there is no weapon or too little energy.
        EXPECT_EQ(differ({B(JO_SPECIAL_ENERGY, c.energy_after), W(JO_SPECIAL_TIMER, c.timer),
                          W(JO_AFTERIMAGE_TIMER, c.afterimages), B(JO_TIME_STOP, c.time_stop), W(JO_INPUT, 0)}),
                  "");
        EXPECT_EQ(pcm_effects(), c.pcm);
        std::vector<int> music = music_requests();
        ASSERT_FALSE(music.empty());
        EXPECT_EQ(music[0], 0x1B);
        EXPECT_EQ(std::vector<int>(music.begin() + 1, music.end()), c.music);
        EXPECT_EQ(trail_clear(), c.trail_cleared);
        // Asking for energy counts even if it is refused, so the rows with 9 and 4 energy expect 1
        // as well. Weapons 0 and 4 never ask.
        EXPECT_EQ(spends(), c.weapon == 0 || c.weapon == 4 ? 0 : 1);
        if (c.weapon != 2) {
            for (int n = 0; n < 9; n++) EXPECT_EQ(var8(shot_at(n)), 0) << n;
        }
    }
}

// The burst fills records 1 to 8 and leaves record 0, where the whip's hit box goes. The
// directions are 20h apart, from 0 to E0h, which makes a full circle of eight.
TEST_F(JoSpecial, TheBurstsEightShots) {
    ready(2, 50);
    ASSERT_TRUE(call(jo_special_trigger));
    EXPECT_EQ(var8(shot_at(0)), 0);
    for (int n = 1; n <= 8; n++) {
        JoShot s = shot(n);
        EXPECT_EQ(s.live, 1) << n;
        EXPECT_EQ(s.dir, 0x20 * (n - 1)) << n;
        EXPECT_EQ(s.slot, n);
        EXPECT_EQ(s.slot2, n);
        EXPECT_EQ(s.damage, 2);
        EXPECT_EQ(s.half_width, 4);
        EXPECT_EQ(s.height, 0x20);
        EXPECT_EQ(s.x, 40);
        EXPECT_EQ(s.y, 90);
        EXPECT_EQ(s.x_frac, 0x8000);
        EXPECT_EQ(s.y_frac, 0x8000);
        EXPECT_EQ(s.xspeed | s.yspeed | s.state | s.spare | s.counter | s.step_x | s.step_y, 0);
    }
    // Beyond 8000h no shot is written, the time runs all the same.
    for (uint16_t x : {(uint16_t)0x8001, (uint16_t)0xFFF0}) {
        ready(2, 50);
        set16(JO_PLAYER_X, x);
        ASSERT_TRUE(call(jo_special_trigger));
        EXPECT_EQ(var16(JO_SPECIAL_TIMER), 51);
        for (int n = 0; n < 9; n++) EXPECT_EQ(var8(shot_at(n)), 0) << n;
    }
    ready(2, 50);
    // The limit applies to the shot's own y, which is 10 less than the player's: 800Bh gives 8001h
    // and no shot, while 800Ah gives 8000h, the last value allowed.
    set16(JO_PLAYER_Y, 0x800B);
    ASSERT_TRUE(call(jo_special_trigger));
    for (int n = 0; n < 9; n++) EXPECT_EQ(var8(shot_at(n)), 0) << n;
    ready(2, 50);
    set16(JO_PLAYER_Y, 0x800A);
    ASSERT_TRUE(call(jo_special_trigger));
    EXPECT_EQ(var8(shot_at(8)), 1);
}

TEST_F(JoSpecial, ReadinessAndTheRunningWeapon) {
    struct Case {
        const char* name;
        std::vector<JoVar> state;
        uint16_t input;
        bool fired;
        uint16_t input_after;
    };
    // A ladder hold of 3 lifts the bans on walking and being airborne, but not the one on
    // attacking. While a weapon is running, the input is dropped only when both buttons are down;
    // a single button passes through for other uses.
    const Case cases[] = {
        {"standing", {}, 0x0030, true, 0},
        {"one button", {}, 0x0020, false, 0x0020},
        {"airborne", {B(JO_PLAYER_AIRBORNE, 1)}, 0x0030, false, 0x0030},
        {"skidding", {B(JO_PLAYER_SKID, 1)}, 0x0030, false, 0x0030},
        {"walking", {B(JO_PLAYER_WALKING, 1)}, 0x0038, false, 0x0038},
        {"attacking", {B(JO_PLAYER_ATTACK, 2)}, 0x0030, false, 0x0030},
        {"attack ended in the air", {B(JO_PLAYER_ATTACK, 0xFF)}, 0x0030, false, 0x0030},
        {"on a ladder, walking", {B(JO_CLIMB_HOLD, 3), B(JO_PLAYER_WALKING, 1), B(JO_PLAYER_AIRBORNE, 1)}, 0x0031,
         true, 0},
        {"on a ladder, attacking", {B(JO_CLIMB_HOLD, 3), B(JO_PLAYER_ATTACK, 1)}, 0x0030, false, 0x0030},
        {"running: both buttons", {W(JO_SPECIAL_TIMER, 5)}, 0x0038, false, 0},
        {"running: one button", {W(JO_SPECIAL_TIMER, 5)}, 0x0028, false, 0x0028},
        // The frame in which the timer reaches 0 would allow a weapon, but
        // both buttons were already dropped for the running one.
        {"running out now", {W(JO_SPECIAL_TIMER, 1)}, 0x0030, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ready(1, 50);
        set({B(JO_PLAYER_AIRBORNE, 0), B(JO_PLAYER_SKID, 0), B(JO_PLAYER_WALKING, 0), B(JO_PLAYER_ATTACK, 0),
             B(JO_CLIMB_HOLD, 0)});
        set(c.state);
        set16(JO_INPUT, c.input);
        uint16_t timer = var16(JO_SPECIAL_TIMER);
        kt_int_calls.clear();
        ASSERT_TRUE(call(jo_special_trigger));
        // A fired row shows the afterimages' full 200. Otherwise a running timer has gone down by
        // one, and a timer of 0 stays at 0 instead of wrapping.
        EXPECT_EQ(var16(JO_SPECIAL_TIMER), c.fired ? 200 : timer ? timer - 1 : 0);
        EXPECT_EQ(var16(JO_INPUT), c.input_after);
        // The music driver hears 1Bh in every frame that starts without a
        // running weapon.
        std::vector<int> music = music_requests();
        EXPECT_EQ(!music.empty() && music[0] == 0x1B, timer == 0);
    }
    // The time stop ends in the frame after the timer ran out.
    ready(3, 50);
    set({W(JO_SPECIAL_TIMER, 1), B(JO_TIME_STOP, 1), W(JO_INPUT, 0)});
    // This call takes the timer from 1 to 0 and leaves the stop on. Only a call that already finds
    // the timer at 0 ends it, so the stop outlasts the timer by one frame.
    ASSERT_TRUE(call(jo_special_trigger));
    EXPECT_EQ(var8(JO_TIME_STOP), 1);
    ASSERT_TRUE(call(jo_special_trigger));
    EXPECT_EQ(var8(JO_TIME_STOP), 0);
}

TEST_F(JoSpecial, WeaponFoursShotAndTheClearing) {
    // The spawning routine is called directly because the trigger makes no shot for weapon 4. The
    // shot goes into record 1, 60 above the player's y of 100, heading 40h or C0h depending on the
    // facing.
    for (uint16_t facing : {(uint16_t)1, (uint16_t)0xFFFF}) {
        ready(4, 50);
        set16(JO_PLAYER_FACING, facing);
        KtRegs before = kt_jo_mark_registers(cpu, 0x3333);
        ASSERT_TRUE(call(jo_spawn_weapon4_shot));
        (void)before;
        JoShot s = shot(1);
        EXPECT_EQ(s.live, 1);
        EXPECT_EQ(s.dir, facing == 1 ? 0x40 : 0xC0);
        EXPECT_EQ(s.slot, 1);
        EXPECT_EQ(s.damage, 0);
        EXPECT_EQ(s.half_width, 3);
        EXPECT_EQ(s.height, 0x10);
        EXPECT_EQ(s.xspeed, 0x23);
        EXPECT_EQ(s.yspeed, 0x28);
        EXPECT_EQ(s.x, 40);
        EXPECT_EQ(s.y, 40);
    }
    // The clearing: the live bytes only.
    for (int n = 0; n < 9; n++) fill_shot(n, 0x11);
    KtRegs before = kt_jo_mark_registers(cpu, 0x3333);
    ASSERT_TRUE(call(jo_clear_shots));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    for (int n = 0; n < 9; n++) {
        EXPECT_EQ(var8(shot_at(n)), 0) << n;
        EXPECT_EQ(var8((uint16_t)(shot_at(n) + 1)), 0x11) << n;
    }
    EXPECT_EQ(var8(JO_OBJECT_TABLE), 0);
    // The trail clearing keeps every register.
    for (int i = 0; i < 50; i++) set8((uint16_t)(JO_PLAYER_TRAIL + i), 0x22);
    before = kt_jo_mark_registers(cpu, 0x3333);
    ASSERT_TRUE(call(jo_clear_trail));
    EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
    for (int i = 0; i < 48; i++) EXPECT_EQ(var8((uint16_t)(JO_PLAYER_TRAIL + i)), 0) << i;
    EXPECT_EQ(var8((uint16_t)(JO_PLAYER_TRAIL + 48)), 0x22);
}

}  // namespace

}  // namespace jo_weapons_test
