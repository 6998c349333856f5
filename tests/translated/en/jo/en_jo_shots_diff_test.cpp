// The weapon shot routines and the direction finder in the English build
// against their instructions rebuilt at their offsets and run by the
// interpreter: the direction finder's axes, quadrants and the scaled-down
// 8000h case; the step along a direction (the vector words of direction 80h
// read at CS:2010h, 8000h counting as positive) and the lowering at 4200h;
// the spiral frame by frame to the frame its y factor carries out; the
// circling shot's target rule (the first frame of an attack only, a magic
// point spent, the camera window with its ends, the skipped records), its
// flight, its turn back when the target is hit or gone, the way back with
// its turns and the window where it circles again; the entry at 4000h. Both
// runs must agree in registers, memory, instruction counts and polling
// points; the results are checked against what the description gives.
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/en/jo/en_jo_shots_listing.h"
#include "tests/translated/ja/jo/jo_weapons_fixture.h"
#include "translated/en/jo/en_jo.h"
#include "translated/ja/jo/jo_objects.h"

namespace en_jo_shots_diff_test {

namespace {

struct EnJoShotsDiff : JoWeaponsTest {
    EnJoShotsDiff() { program = &en_jo_module; }
    KtBytes shots, finder;
    void SetUp() override {
        JoWeaponsTest::SetUp();
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_shots_listing(), &shots, &error)) << error;
        ASSERT_TRUE(kt_nasm(en_jo_direction_finder_listing(), &finder, &error)) << error;
        direction_steps();
        // The circle: x from -16 to 15, y from 0 to -31.
        for (int i = 0; i < 32; i++) {
            set16((uint16_t)(0x2837 + 4 * i), (uint16_t)(i - 16));
            set16((uint16_t)(0x2837 + 4 * i + 2), (uint16_t)-i);
        }
        set({W(JO_PLAYER_X, 200), W(JO_PLAYER_Y, 300), W(JO_PLAYER_TRAIL, 196), W(JO_PLAYER_TRAIL + 2, 290),
             W(JO_CAMERA, 150), W(JO_CAMERA + 2, 100), B(JO_PLAYER_ATTACK, 0), B(JO_SPECIAL_ENERGY, 10)});
    }
    // The program as it stands in memory with the listings at their offsets.
    KtDiffRun run(uint16_t entry, TranslatedFn fn, const char* name, std::function<void(CpuState*)> more) {
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        kt_image_put(now, 0x3F21, shots);
        kt_image_put(now, 0x6D40, finder);
        KtDiffRoutine s = kt_diff_routine(twin, now, entry, fn);
        s.seg = L;
        s.callees = {{0x5C33, jo_spend_energy}};
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&](CpuState* c) {
                                                   kt_jo_mark_registers(c, data_seg());
                                                   c->ds = data_seg();
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   c->si = shot_at(2);
                                                   more(c);
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.listing.end, "return") << name;
        return r.translation;
    }
    // Object n of the table as a target: active, live, of a shootable
    // class, marked as a shot target, at (x, y).
    void target(int n, uint16_t x, uint16_t y, uint8_t hit_points = 3) {
        uint16_t o = (uint16_t)(JO_OBJECT_TABLE + JO_OBJ_SIZE * n);
        set({B(o + JO_OBJ_CLASS, 0x04), B(o + JO_OBJ_ACTIVE, 1), B(o + JO_OBJ_HIT_POINTS, hit_points),
             B(o + JO_OBJ_SHOT_TARGET, 1), W(o + JO_OBJ_X, x), W(o + JO_OBJ_Y, y)});
    }
    static uint16_t object_at(int n) { return (uint16_t)(JO_OBJECT_TABLE + JO_OBJ_SIZE * n); }
};

TEST_F(EnJoShotsDiff, DirectionFinderAgreesWithItsInstructions) {
    struct Case {
        int16_t dx, dy;
        int want;  // -1: from the model
        bool cf;
    } cases[] = {
        {5, 0, 0x40, false},   {-5, 0, 0xBF, false},  {0, 7, 0x80, false},   {0, -7, 0x00, false},
        {0, 0, 0x00, true},    {3, 4, -1, false},     {3, -4, -1, false},    {-3, 4, -1, false},
        {-3, -4, -1, false},   {1, 2047, -1, false},  {-400, 1, -1, false},  {16, -32768, 0x00, false},
        {-16, -32768, 0xC0, false}, {100, -32768, -1, false}, {2000, -2000, -1, false},
    };
    for (const Case& c : cases) {
        char name[48];
        snprintf(name, sizeof name, "(%d, %d)", c.dx, c.dy);
        SCOPED_TRACE(name);
        run(0x6D40, jo_direction, name, [&](CpuState* cpu) {
            cpu->cx = (uint16_t)c.dx;
            cpu->dx = (uint16_t)c.dy;
        });
        int want = c.want >= 0 ? c.want : direction(c.dx, c.dy);
        EXPECT_EQ(cpu->ax & 0xFF, want);
        EXPECT_EQ((cpu->flags & RT_CF) != 0, c.cf);
        EXPECT_EQ(cpu->ds, data_seg());
    }
}

// The mend: a quotient beyond 16 bits ends the search past every step
// (the quadrant's base plus 40h, XOR its mask), where the original would
// fault; every pass of the search is made.
TEST_F(EnJoShotsDiff, ASteepDirectionIsPastEveryStep) {
    testing::internal::CaptureStderr();
    const struct {
        int16_t dx, dy;
        uint8_t al;
    } cases[] = {{1, 4000, 0x80}, {1, -4000, 0x7F}, {-1, 4000, 0xFF}, {-1, -4000, 0x00}};
    for (const auto& c : cases) {
        cpu->cx = (uint16_t)c.dx;
        cpu->dx = (uint16_t)c.dy;
        KtPollRecorder rec;
        ASSERT_TRUE(call(jo_direction));
        EXPECT_EQ(kt_poll_count(0x6DD8), 64u) << c.dx << " " << c.dy;
        EXPECT_EQ(cpu->ax & 0xFF, c.al) << c.dx << " " << c.dy;
        EXPECT_EQ(cpu->flags & RT_CF, 0);
        EXPECT_EQ(cpu->ds, data_seg());
    }
    testing::internal::GetCapturedStderr();
}

// One step: a quarter of each vector word times its factor into the 16.16
// accumulators; words above 8000h subtract; 8000h itself adds. Direction 80h
// reads CS:2010h and CS:2012h. 4200h lowers the y accumulator by AX times
// (DH, the y factor).
TEST_F(EnJoShotsDiff, StepAlongADirectionAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        uint8_t dir;
        uint16_t vx, vy;  // the vector words put at the direction's place
        uint8_t xspeed, yspeed;
        uint16_t step_x, x_frac, step_y, y_frac;
    } cases[] = {
        {"down, 8000h counts as positive", 0x80, 0x8000, 0x7FFF, 0x20, 0x10, 0, 0x8000, 0, 0x8000},
        {"negative both, borrows", 0x80, 0x8001, 0xF000, 0xFF, 0xFF, 5, 0x0000, 0xFFFF, 0x0001},
        {"positive both, carries", 0x12, 0x7FFF, 0x4000, 0xFF, 0x80, 0xFFFF, 0xFFFF, 2, 0xF000},
        {"zero factors", 0xC0, 0x9000, 0x1000, 0, 0, 7, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_cs16((uint16_t)(VECTORS + 4 * c.dir), c.vx);
        set_cs16((uint16_t)(VECTORS + 4 * c.dir + 2), c.vy);
        uint16_t s = shot_at(2);
        set({B(s + 1, c.dir), B(s + 4, c.xspeed), B(s + 5, c.yspeed), W(s + 12, c.step_x), W(s + 22, c.x_frac),
             W(s + 14, c.step_y), W(s + 26, c.y_frac)});
        run(0x4199, jo_4199, c.name, [](CpuState*) {});
        auto model = [](uint16_t v, uint8_t f, uint16_t step, uint16_t frac) {
            uint32_t acc = (uint32_t)step << 16 | frac;
            uint32_t p = (uint32_t)((v > 0x8000 ? (uint16_t)-v : v) >> 2) * f;
            return v > 0x8000 ? acc - p : acc + p;
        };
        uint32_t x = model(c.vx, c.xspeed, c.step_x, c.x_frac), y = model(c.vy, c.yspeed, c.step_y, c.y_frac);
        EXPECT_EQ(var16(s + 12), (uint16_t)(x >> 16));
        EXPECT_EQ(var16(s + 22), (uint16_t)x);
        EXPECT_EQ(var16(s + 14), (uint16_t)(y >> 16));
        EXPECT_EQ(var16(s + 26), (uint16_t)y);
        EXPECT_EQ(cpu->bp, (uint16_t)(VECTORS + 4 * c.dir));
    }
    for (uint16_t y_frac : {0x0000, 0xFFFF}) {
        uint16_t s = shot_at(2);
        set({B(s + 5, 0x30), W(s + 14, 0x0100), W(s + 26, y_frac)});
        run(0x4200, jo_4200, "4200h", [](CpuState* cpu) {
            cpu->ax = 0x1234;
            cpu->dx = 0x0100;  // DH 1: AX times 130h
        });
        uint32_t want = ((uint32_t)0x0100 << 16 | y_frac) - (uint32_t)0x1234 * 0x0130;
        EXPECT_EQ(var16(s + 14), (uint16_t)(want >> 16));
        EXPECT_EQ(var16(s + 26), (uint16_t)want);
    }
}

// The spiral frame by frame from the factors 250 and 20: x factor + 5, y
// factor + 5 + the carry of the first; the shot ends on the frame the y
// factor carries out, after that frame's position is set; 10 lines above
// the player, twice the step, turning by 10.
TEST_F(EnJoShotsDiff, SpiralAgreesWithItsInstructionsToItsEnd) {
    uint16_t s = shot_at(2);
    set({B(s, 1), B(s + 1, 0), B(s + 4, 250), B(s + 5, 20), W(s + 10, 0), W(s + 22, 0x8000), W(s + 26, 0x8000)});
    int xf = 250, yf = 20, frames = 0, end_frame = 0;
    for (int f = 1; !end_frame; f++) {
        int carry = xf + 5 > 255;
        xf = (xf + 5) & 255;
        yf = yf + 5 + carry;
        if (yf > 255) end_frame = f;
        yf &= 255;
    }
    while (var8(s) == 1 && frames < 60) {
        frames++;
        uint8_t dir = var8(s + 1);
        set16(s + 20, 0x5555);
        char name[32];
        snprintf(name, sizeof name, "frame %d", frames);
        run(0x3F22, jo_shot_spiral, name, [](CpuState*) {});
        EXPECT_EQ(var8(s + 1), (uint8_t)(dir + 10)) << name;
        // Two steps from the player's x: the second one's size twice, but
        // for the fraction carried between them.
        int off = (int16_t)(var16(s + 20) - 200) - 2 * (int16_t)var16(s + 12);
        EXPECT_TRUE(off >= -1 && off <= 1) << name << " " << off;
    }
    EXPECT_EQ(frames, end_frame);
    EXPECT_EQ(var8(s), 0);
    EXPECT_EQ(var16(s + 10), (uint16_t)frames);
}

// The trivial shot routines: two keep everything, one ends the shot.
TEST_F(EnJoShotsDiff, KeepAndEndAgreeWithTheirInstructions) {
    uint16_t s = shot_at(2);
    set8(s, 1);
    run(0x3F21, jo_3f21, "3F21h", [](CpuState*) {});
    run(0x3F84, jo_3f84, "3F84h", [](CpuState*) {});
    EXPECT_EQ(var8(s), 1);
    run(0x3F80, jo_shot_stop, "3F80h", [](CpuState*) {});
    EXPECT_EQ(var8(s), 0);
}

// Circling: a target only on the first frame of an attack, for a magic
// point, the first object that is active, not invulnerable, of a class in
// 7Ch, marked as a target and within the camera window (ends included).
// Every frame the next circle place around the point between the first
// afterimage and the player, the direction by the way he moved.
TEST_F(EnJoShotsDiff, CirclingTakesItsTargetByTheRule) {
    struct Case {
        const char* name;
        uint8_t phase, magic;
        uint16_t x, y;  // object 3's place
        uint8_t hit_points;
        bool second;  // object 7 valid at the window's far corner too
        int taken;    // the object taken, or -1
    } cases[] = {
        {"attack, inside", 1, 10, 170, 150, 3, false, 3},
        {"no attack frame", 2, 10, 170, 150, 3, false, -1},
        {"no magic", 1, 0, 170, 150, 3, false, -1},
        {"window's near ends", 1, 1, 150, 100, 3, false, 3},
        {"window's far ends", 1, 1, 150 + 0x50, 100 + 0xC8, 3, false, 3},
        {"right of the window", 1, 10, 150 + 0x51, 150, 3, false, -1},
        {"below the window", 1, 10, 170, 100 + 0xC9, 3, false, -1},
        {"above the window", 1, 10, 170, 99, 3, false, -1},
        {"invulnerable: the next", 1, 10, 170, 150, 0xFF, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int n = 0; n < JO_OBJ_COUNT; n++) set8((uint16_t)(object_at(n) + JO_OBJ_ACTIVE), 0);
        target(3, c.x, c.y, c.hit_points);
        if (c.second) target(7, 150 + 0x50, 100 + 0xC8);
        uint16_t s = shot_at(2);
        set({B(s, 1), B(s + 1, 0x11), B(s + 2, 1), B(s + 4, 9), B(s + 5, 9), B(s + 9, 0), W(s + 10, 31),
             W(s + 30, 0), B(JO_PLAYER_ATTACK, c.phase), B(JO_SPECIAL_ENERGY, c.magic)});
        run(0x3F85, jo_3f85, c.name, [](CpuState*) {});
        if (c.taken >= 0) {
            EXPECT_EQ(var8(s + 9), 1);
            EXPECT_EQ(var16(s + 30), object_at(c.taken));
            EXPECT_EQ(var8(s + 4), 0x23);
            EXPECT_EQ(var8(s + 5), 0x28);
            EXPECT_EQ(var8(s + 2), 5);
            EXPECT_EQ(var16(s + 10), 1);  // counter 0, then the circle's step
            EXPECT_EQ(var8(JO_SPECIAL_ENERGY), c.magic - 1);
        } else {
            EXPECT_EQ(var8(s + 9), 0);
            EXPECT_EQ(var8(s + 2), 1);
            EXPECT_EQ(var16(s + 10), 0);  // (31 + 1) AND 1Fh
            EXPECT_EQ(var8(JO_SPECIAL_ENERGY), c.magic);
        }
        // Circle place 31 or 0, halfway from the afterimage (196, 290) to
        // the player (200, 300), 60 lines up; he moved right.
        int i = c.taken >= 0 ? 0 : 31;
        EXPECT_EQ(var16(s + 20), (uint16_t)(2 + (i - 16) + 196));
        EXPECT_EQ(var16(s + 24), (uint16_t)(5 + 290 - i - 60));
        EXPECT_EQ(var8(s + 1), 0x40);
    }
    // The direction by the afterimage: left, and none when he kept his x.
    for (uint16_t trail : {204, 200, 201}) {
        uint16_t s = shot_at(2);
        set({B(s + 1, 0x11), B(s + 9, 0), B(JO_PLAYER_ATTACK, 0), W(JO_PLAYER_TRAIL, trail)});
        run(0x3F85, jo_3f85, "afterimage", [](CpuState*) {});
        // (200 - 201) SAR 1 is -1: still left.
        EXPECT_EQ(var8(s + 1), trail == 200 ? 0x11 : 0xC0) << trail;
    }
}

// Flying at the target: aimed by the direction finder and stepped; when the
// target is hit by this shot, gone, dying or invulnerable, the shot turns
// back at once with damage 0, factors 11h/14h, state 2, counter 0 and the
// turn sense towards the point 60 lines above the player.
TEST_F(EnJoShotsDiff, FlightAndTurnBackAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint8_t active, hit_points, marked, shot_hit;
        bool flies;
    } cases[] = {
        {"flies at it", 1, 3, 1, 0, true},   {"hit it", 1, 3, 1, 1, false},  {"gone", 0, 3, 1, 0, false},
        {"dying", 1, 0, 1, 0, false},         {"invulnerable", 1, 0xFF, 1, 0, false},
        {"not a target", 1, 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target(5, 180, 250);
        uint16_t o = object_at(5), s = shot_at(2);
        set({B(o + JO_OBJ_ACTIVE, c.active), B(o + JO_OBJ_HIT_POINTS, c.hit_points), B(o + JO_OBJ_SHOT_TARGET, c.marked),
             B(s, 1), B(s + 1, 0x30), B(s + 2, 5), B(s + 3, c.shot_hit), B(s + 4, 0x23), B(s + 5, 0x28),
             B(s + 9, 1), W(s + 10, 4), W(s + 20, 190), W(s + 24, 200), W(s + 30, o), B(s + 28, 7)});
        run(0x3F85, jo_3f85, c.name, [](CpuState*) {});
        if (c.flies) {
            EXPECT_EQ(var8(s + 1), direction((int16_t)(4 * 180 - 4 * 190), 50));
            EXPECT_EQ(var8(s + 9), 1);
            EXPECT_EQ(var16(s + 20), (uint16_t)(190 + var16(s + 12)));
            EXPECT_EQ(var16(s + 24), (uint16_t)(200 + 3 * var16(s + 14)));
        } else {
            EXPECT_EQ(var8(s + 9), 2);
            EXPECT_EQ(var8(s + 2), 0);
            EXPECT_EQ(var8(s + 4), 0x11);
            EXPECT_EQ(var8(s + 5), 0x14);
            EXPECT_EQ(var16(s + 10), 0);
            EXPECT_EQ(var8(s + 1), 0x30);  // not turned yet
            // Towards (200, 240) from (190, 200): AL against 30h - 80h = B0h.
            int t = direction(4 * 200 - 4 * 190, 240 - 200);
            EXPECT_EQ(var8(s + 28), t < 0xB0 ? 0 : (t <= 0x30 ? 1 : 0));
        }
    }
    // The entry at 4000h: CX and DX as the caller left them.
    struct Sense {
        int16_t cx, dy;
        uint8_t dir;
    } senses[] = {{40, 50, 0x30}, {-40, -50, 0x30}, {-40, 50, 0xD0}, {-40, -50, 0xD0}, {40, -50, 0xD0}};
    for (const Sense& t : senses) {
        uint16_t s = shot_at(2);
        set({B(s + 1, t.dir), W(s + 24, 100), B(s + 28, 9)});
        int d = direction(t.cx, t.dy);
        run(0x4000, jo_4000, "4000h", [&](CpuState* cpu) {
            cpu->cx = (uint16_t)t.cx;
            cpu->dx = (uint16_t)(100 + t.dy);
        });
        uint8_t back = (uint8_t)(t.dir - 0x80);
        EXPECT_EQ(var8(s + 28), (d < back) ? 0 : (d <= t.dir ? 1 : 0)) << t.cx << " " << t.dy;
    }
}

// Coming back: while its counter is 0 to 10 and its direction is not in the
// sector of the point, it turns by 10h a frame by its turn sense; then
// straight at the point; it circles again (state 0, counter 0, then this
// frame's + 1) once 4 x its x difference and its y difference both lie
// within -8..7.
TEST_F(EnJoShotsDiff, WayBackAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        uint16_t x, y;  // the shot's place; the point is (200, 240)
        uint8_t dir, turn;
        uint16_t counter;
        int want_dir;  // -1: straight at the point
        uint8_t state;
    } cases[] = {
        {"turns right", 150, 240, 0x00, 0, 3, 0x10, 2},
        {"turns left", 150, 240, 0x00, 1, 3, 0xF0, 2},
        {"counter 10 still turns", 150, 240, 0x00, 0, 10, 0x10, 2},
        {"counter 11 heads straight", 150, 240, 0x00, 0, 11, -1, 2},
        {"in the sector: straight", 150, 240, 0x3A, 0, 0, -1, 2},
        {"window's corner -8, -8", 202, 248, 0x00, 0, 0, -2, 0},
        {"window's corner 4, 7", 199, 233, 0x00, 0, 0, -2, 0},
        {"x diff 8: still back", 198, 240, 0x00, 0, 0, -2, 2},
        {"y diff 8: still back", 200, 232, 0x00, 0, 0, -2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t s = shot_at(2);
        set({B(s, 1), B(s + 1, c.dir), B(s + 4, 0x11), B(s + 5, 0x14), B(s + 9, 2), W(s + 10, c.counter),
             W(s + 20, c.x), W(s + 24, c.y), B(s + 28, c.turn), W(JO_PLAYER_X, 200), W(JO_PLAYER_Y, 300)});
        run(0x3F85, jo_3f85, c.name, [](CpuState*) {});
        int to = direction((int16_t)(4 * 200 - 4 * c.x), (int16_t)(240 - c.y));
        int want = c.want_dir >= 0 ? c.want_dir : to;
        if (c.want_dir == -2)
            want = (((to + 8) & 0xF0) == ((c.dir + 8) & 0xF0) || c.counter > 10) ? to : (uint8_t)(c.dir + 0x10);
        EXPECT_EQ(var8(s + 1), want);
        EXPECT_EQ(var8(s + 9), c.state);
        EXPECT_EQ(var16(s + 10), (uint16_t)(c.state == 0 ? 1 : c.counter + 1));
    }
}

}  // namespace

}  // namespace en_jo_shots_diff_test
