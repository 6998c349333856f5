// The movement of the enemy objects in the English build against the
// instructions rebuilt at their offsets and run by the interpreter: the
// terrain test with its point test, solid objects and the player's body,
// the riders, the conveyor push and the point test as a host service; and
// the terrain loop's end when an object is caught between a ceiling and a
// floor, against the rule written here, with the generated check's verdict
// of a case caught there.
#include <gtest/gtest.h>

#include "tests/support/kt_check.h"
#include "tests/translated/en/jo/en_jo_objects_fixture.h"
#include "tests/translated/en/jo/en_jo_objects_listing.h"
#include "tests/translated/jo_terrain_judge.h"

namespace en_jo_object_move_diff_test {

namespace {

// A map of 16 x 8 cells, every cell free and tile 0.
enum : uint16_t { MW = 16, MH = 8, CELLS = MW * MH };

struct EnJoMoveDiff : EnJoObjectsDiff {
    uint16_t M = 0;  // the map's segment
    KtBytes movement;

    void SetUp() override {
        EnJoObjectsDiff::SetUp();
        M = (uint16_t)(L + JO_SEG_MAP);
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_movement_listing(M), &movement, &error)) << error;
    }
    // The empty map, every record free, the player far off.
    void empty_world() {
        set16(JO_MAP_WIDTH, MW);
        set16(JO_MAP_HEIGHT, MH);
        set16(JO_MAP_CELLS, CELLS);
        for (uint16_t i = 0; i < 4 + 2 * CELLS + 64; i++) kt_poke8(*cpu, kt_lin(M, i), 0);
        for (int n = 0; n < (int)JO_OBJ_COUNT; n++) {
            live(n, 0x7000, 0x7000);
            s8(n, JO_OBJ_ACTIVE, 0);
        }
        set16(JO_PLAYER_X, 0x6000);
        set16(JO_PLAYER_Y, 0x6000);
        set8(JO_PLAYER_CROUCH, 0);
        set8(JO_MOVE_HIT, 0x5A);
    }
    // The quarter of line y and column x made solid.
    void solid(uint16_t x, uint16_t y) {
        uint32_t at = kt_lin(M, (uint16_t)(4 + CELLS + MW * (y >> 4) + (x >> 2)));
        uint8_t q = (y & 8) ? ((x & 2) ? 1 : 2) : ((x & 2) ? 4 : 8);
        kt_poke8(*cpu, at, (uint8_t)(kt_peek8(*cpu, at) | q));
    }
    void tile(uint16_t x, uint16_t y, uint8_t t) { kt_poke8(*cpu, kt_lin(M, (uint16_t)(4 + MW * (y >> 4) + (x >> 2))), t); }
    // Record n as a mover: terrain test on, solid objects block it, box
    // half width 2 and height 16, at (x, y) asking (dx, dy).
    void mover(int n, uint16_t x, uint16_t y, int16_t dx, int16_t dy) {
        live(n, x, y);
        s8(n, JO_OBJ_HIT_POINTS, 9);
        s8(n, JO_OBJ_HITS_TERRAIN, 1);
        s8(n, JO_OBJ_BUMPS_BODIES, 1);
        s16(n, JO_OBJ_HALF_WIDTH, 2);
        s16(n, JO_OBJ_HEIGHT, 16);
        s16(n, JO_OBJ_MOVE_DX, (uint16_t)dx);
        s16(n, JO_OBJ_MOVE_DY, (uint16_t)dy);
    }
    // Record n as a solid object with the box x +- half, y - height to y.
    void body(int n, uint16_t x, uint16_t y, uint16_t half, uint16_t height) {
        live(n, x, y);
        s8(n, JO_OBJ_SOLID_BODY, 1);
        s16(n, JO_OBJ_HALF_WIDTH, half);
        s16(n, JO_OBJ_HEIGHT, height);
    }
    KtDiffRoutine at(uint16_t entry, TranslatedFn fn) { return routine(0x4750, movement, entry, fn); }
};

// The terrain test: no terrain flag, a free move, a floor met while
// falling (shortened line by line), standing on it, a place already inside
// the floor (shortened to 0), a ceiling met while rising, the same with
// strength FFh (the move kept), a wall (x dropped), a solid object and the
// player's body as walls. BP kept; +6, +7, DS:2920h and the move as the
// rule gives them.
TEST_F(EnJoMoveDiff, TerrainTestAgreesWithItsInstructions) {
    KtDiffRoutine s = at(0x47BD, jo_47bd);
    struct Case {
        const char* name;
        uint16_t y;
        int16_t dx, dy;
        uint8_t terrain, hp;
        int world;  // 0 empty, 1 floor at line 64, 2 ceiling at 32-39, 3 wall at column 28,
                    // 4 a solid object right of it, 5 the player right of it
        int16_t dx_after, dy_after;
        uint8_t blocked, standing, hit;
    } cases[] = {
        {"no terrain flag", 60, 3, 5, 0, 9, 1, 3, 5, 0, 0, 0},
        {"free move", 60, 1, 2, 1, 9, 0, 1, 2, 0, 0, 0},
        {"falling onto the floor", 60, 0, 8, 1, 9, 1, 0, 3, 0, 0, 1},
        {"standing on the floor", 63, 0, 1, 1, 9, 1, 0, 0, 0, 1, 1},
        {"walking on the floor", 63, 1, 0, 1, 9, 1, 1, 0, 0, 0, 0},
        {"inside the floor", 66, 0, 3, 1, 9, 1, 0, 0, 1, 1, 1},
        {"rising into the ceiling", 60, 0, -8, 1, 9, 2, 0, -4, 1, 0, 1},
        {"ceiling, strength FFh", 60, 0, -8, 1, 0xFF, 2, 0, -8, 1, 1, 1},
        {"into the wall", 60, 8, 0, 1, 9, 3, 0, 0, 1, 1, 1},
        {"into a solid object", 60, 8, 0, 1, 9, 4, 0, 0, 1, 1, 1},
        {"into the player", 60, 8, 0, 1, 9, 5, 0, 0, 1, 1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {k.name, [&](CpuState* c) {
                                                   empty_world();
                                                   if (k.world == 1)
                                                       for (uint16_t x = 0; x < 4 * MW; x += 2) solid(x, 64);
                                                   if (k.world == 2)
                                                       for (uint16_t x = 0; x < 4 * MW; x += 2) solid(x, 32);
                                                   if (k.world == 3)
                                                       for (uint16_t y = 0; y < 16 * MH; y += 8) solid(28, y);
                                                   if (k.world == 4) body(3, 30, 62, 2, 30);
                                                   mover(0, 20, k.y, k.dx, k.dy);
                                                   s8(0, JO_OBJ_HITS_TERRAIN, k.terrain);
                                                   s8(0, JO_OBJ_HIT_POINTS, k.hp);
                                                   if (k.world == 5) {
                                                       s8(0, JO_OBJ_SOLID_BODY, 1);
                                                       set16(JO_PLAYER_X, 26);
                                                       set16(JO_PLAYER_Y, 62);
                                                   }
                                                   at_home(c);
                                                   c->si = rec(0);
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(r.translation.regs.w[6], before.w[6]);  // BP
        EXPECT_EQ((int16_t)f16(0, JO_OBJ_MOVE_DX), k.dx_after);
        EXPECT_EQ((int16_t)f16(0, JO_OBJ_MOVE_DY), k.dy_after);
        EXPECT_EQ(f8(0, JO_OBJ_BLOCKED), k.blocked);
        EXPECT_EQ(f8(0, JO_OBJ_ON_GROUND), k.standing);
        EXPECT_EQ(var8(JO_MOVE_HIT), k.hit);
    }
}

// The terrain loop's end: an object 40 lines high rising by 3 in a gap
// whose top is blocked at -3 and whose bottom at -2 (a solid object above,
// one below) would step down and up for ever; the call ends with both move
// words 0, blocked and standing, DS:2920h = 1, and one log line for the
// run. Objects with room to move end as the loop gives them.
TEST_F(EnJoMoveDiff, TerrainLoopCaughtBetweenCeilingAndFloorEnds) {
    auto caught = [&] {
        empty_world();
        mover(0, 20, 100, 0, -3);
        s16(0, JO_OBJ_HEIGHT, 40);
        s8(0, JO_OBJ_TYPE, 0x21);
        body(1, 20, 57, 8, 10);  // its bottom line 57: the top at -3 is blocked
        body(2, 20, 120, 8, 22); // its top line 98: the bottom at -2 is blocked
        at_home(cpu);
        cpu->si = rec(0);
    };
    KtChild r = kt_run_child([&] {
        caught();
        KtRegs before = kt_regs(*cpu);
        if (!call(jo_47bd)) exit(3);
        if (f16(0, JO_OBJ_MOVE_DX) != 0 || f16(0, JO_OBJ_MOVE_DY) != 0) exit(4);
        if (f8(0, JO_OBJ_BLOCKED) != 1 || f8(0, JO_OBJ_ON_GROUND) != 1 || var8(JO_MOVE_HIT) != 1) exit(5);
        if (cpu->bp != before.w[6]) exit(6);
        // A second caught object in the same run: the same end, no second line.
        caught();
        s16(0, JO_OBJ_MOVE_DX, 1);
        if (!call(jo_47bd)) exit(3);
        if (f16(0, JO_OBJ_MOVE_DX) != 0 || f16(0, JO_OBJ_MOVE_DY) != 0) exit(7);
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string line = "object of type 21 at 0014,0064 (move 0000,fffd) is caught between a ceiling and a floor";
    size_t first = r.err.find(line);
    EXPECT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("caught between a ceiling", first + line.size()), std::string::npos) << r.err;

    // With room to rise (the ceiling one line higher) the object rises by 3,
    // through the listing as well.
    KtDiffRoutine s = at(0x47BD, jo_47bd);
    KtDiffResult d = kt_diff_case(cpu, s, {"room to rise", [&](CpuState* c) {
                                               caught();
                                               s16(1, JO_OBJ_Y, 56);
                                               at_home(c);
                                               c->si = rec(0);
                                           }});
    EXPECT_EQ(d.difference, "");
    EXPECT_EQ(d.listing.end, "return");
    EXPECT_EQ((int16_t)f16(0, JO_OBJ_MOVE_DY), -3);
    EXPECT_EQ(f8(0, JO_OBJ_BLOCKED), 0);
}

// The generated check's verdict of a case caught in that loop: the
// listing's run, stopped by its budget, steps up and down for ever where the
// translation has ended the loop at its first turn. The case agrees as run;
// each change of it below is a fault the verdict must leave to the runner's
// lines: an end of the listing's run of its own, a count off at the turn, a
// loop ended a turn late or a step early, a polling point of something else
// in the listing's run after the turn, too few steps after it.
TEST_F(EnJoMoveDiff, GeneratedVerdictOfACaseCaughtInTheTerrainLoop) {
    KtDiffRoutine s = at(0x47BD, jo_47bd);
    s.stop_after = 20000;
    const KtDiffResult run = kt_diff_case(cpu, s, {"caught", [&](CpuState* c) {
                                                       empty_world();
                                                       mover(0, 20, 100, 0, -3);
                                                       s16(0, JO_OBJ_HEIGHT, 40);
                                                       body(1, 20, 57, 8, 10);
                                                       body(2, 20, 120, 8, 22);
                                                       at_home(c);
                                                       c->si = rec(0);
                                                   }});
    // The game check takes this verdict for the case, as the generated
    // check's judged cases.
    if (kt_check_diff_active()) kt_check_diff_judged(kt_jo_terrain_judge(run));
    ASSERT_EQ(run.listing.end, "stop");
    ASSERT_EQ(run.translation.end, "return");
    ASSERT_NE(run.difference, "");
    // The translation's run polled the loop's first pass down, its step up
    // (the turn) and no more.
    const std::vector<KtPoll>&lp = run.listing.polls, &tp = run.translation.polls;
    ASSERT_FALSE(tp.empty());
    ASSERT_EQ(tp.back().key & 0xFFFF, KT_JO_TERRAIN_UP);
    const size_t turn = tp.size() - 1;
    ASSERT_GT(lp.size(), turn + 40);
    for (size_t k = 0; k <= turn; k++) ASSERT_EQ(lp[k].key, tp[k].key) << k;

    struct Case {
        const char* name;
        void (*change)(KtDiffResult* r, size_t turn);
        bool agrees;
    };
    const Case cases[] = {
        {"as run", [](KtDiffResult*, size_t) {}, true},
        {"the listing's run returned", [](KtDiffResult* r, size_t) { r->listing.end = "return"; }, false},
        {"a count off at the turn", [](KtDiffResult* r, size_t t) { r->translation.polls[t].cycles++; }, false},
        {"ended a turn late",
         [](KtDiffResult* r, size_t t) {
             // The translation's polls go on with the listing's to its next step.
             size_t k = t + 1;
             while ((r->listing.polls[k].key & 0xFFFF) == KT_JO_TERRAIN_BODIES) k++;
             r->translation.polls.assign(r->listing.polls.begin(), r->listing.polls.begin() + (long)k + 1);
         },
         false},
        {"ended a step early", [](KtDiffResult* r, size_t t) { r->translation.polls.resize(t); }, false},
        {"another polling point after the turn",
         [](KtDiffResult* r, size_t t) { r->listing.polls[t + 20].key = (r->listing.polls[t + 20].key & 0xFFFF0000u) | 0x4749; },
         false},
        {"one step after the turn",
         [](KtDiffResult* r, size_t t) {
             size_t k = t + 1;
             while ((r->listing.polls[k].key & 0xFFFF) == KT_JO_TERRAIN_BODIES) k++;
             r->listing.polls.resize(k + 1);
         },
         false},
    };
    for (const Case& c : cases) {
        KtDiffResult r = run;
        c.change(&r, turn);
        EXPECT_EQ(kt_jo_terrain_judge(r), c.agrees ? "" : r.difference) << c.name;
    }
}

// The point test: each quarter of a cell by its bit (8 upper left, 4 upper
// right, 2 lower left, 1 lower right), the end of the attribute grid (a
// point below the map is free whatever byte lies there), a wrapped index
// reading a tile byte, solid objects (only for a mover with +4 set; an
// object's left edge below 0 counts from 0) and the player's body (only for
// a solid mover in view; 20 lines crouching, 34 standing). Every register
// but AX kept.
TEST_F(EnJoMoveDiff, PointTestAgreesWithItsInstructions) {
    KtDiffRoutine s = at(0x488A, jo_488a);
    struct Case {
        std::string name;
        uint16_t x, y;
        int world;  // 0 quarters, 1 below the grid, 2 wrapped, 3 a solid object, 4 the player
        uint8_t bumps, solid_mover, crouch;
        uint16_t ax;
    };
    std::vector<Case> cases;
    // Cells (1..4, 1) hold one bit each: 8, 4, 2, 1.
    const uint8_t bits[4] = {8, 4, 2, 1};
    for (int c = 0; c < 4; c++)
        for (int q = 0; q < 4; q++) {
            uint16_t x = (uint16_t)(4 * (c + 1) + ((q & 1) ? 2 : 0)), y = (uint16_t)(16 + ((q & 2) ? 8 : 0));
            cases.push_back({"cell " + std::to_string(c + 1) + " quarter " + std::to_string(q), x, y, 0, 0, 0, 0,
                             (uint16_t)(c == q ? bits[c] : 0)});
        }
    cases.push_back({"below the grid", 4, 16 * MH, 1, 0, 0, 0, 0});
    cases.push_back({"a wrapped index", 8, 0xFFF0, 2, 0, 0, 0, 8});
    cases.push_back({"in a solid object", 40, 50, 3, 1, 0, 0, 1});
    cases.push_back({"at its right edge", 44, 50, 3, 1, 0, 0, 0});
    cases.push_back({"at its top", 40, 30, 3, 1, 0, 0, 1});
    cases.push_back({"above its top", 40, 29, 3, 1, 0, 0, 0});
    cases.push_back({"not for a mover without +4", 40, 50, 3, 0, 0, 0, 0});
    cases.push_back({"left edge below 0", 0, 50, 3, 1, 0, 0, 1});
    cases.push_back({"in the player", 40, 90, 4, 0, 1, 0, 1});
    cases.push_back({"player, x + 3", 37, 90, 4, 0, 1, 0, 0});
    cases.push_back({"player, x - 2", 42, 90, 4, 0, 1, 0, 0});
    cases.push_back({"player's feet - 2", 40, 98, 4, 0, 1, 0, 1});
    cases.push_back({"below them", 40, 99, 4, 0, 1, 0, 0});
    cases.push_back({"standing head", 40, 65, 4, 0, 1, 0, 1});
    cases.push_back({"above the standing head", 40, 64, 4, 0, 1, 0, 0});
    cases.push_back({"crouching head", 40, 79, 4, 0, 1, 1, 1});
    cases.push_back({"above the crouching head", 40, 78, 4, 0, 1, 1, 0});
    cases.push_back({"player, mover not solid", 40, 90, 4, 0, 0, 0, 0});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {k.name, [&](CpuState* c) {
                                                   empty_world();
                                                   for (int n = 0; n < 4; n++)
                                                       kt_poke8(*c, kt_lin(M, (uint16_t)(4 + CELLS + MW + n + 1)), bits[n]);
                                                   // Past the grid: bytes that would block.
                                                   for (int n = 0; n < 16; n++)
                                                       kt_poke8(*c, kt_lin(M, (uint16_t)(4 + 2 * CELLS + n)), 0xFF);
                                                   // The wrapped index 4 + 128 + 16 * FFFh + 2 = 118: a tile byte.
                                                   if (k.world == 2) kt_poke8(*c, kt_lin(M, 118), 0x08);
                                                   if (k.world == 3) body(3, 40, 50, 4, 20);
                                                   if (k.world == 3 && k.x == 0) body(3, 1, 50, 4, 20);
                                                   mover(0, 20, 60, 0, 0);
                                                   s8(0, JO_OBJ_BUMPS_BODIES, k.bumps);
                                                   s8(0, JO_OBJ_SOLID_BODY, k.solid_mover);
                                                   set16(JO_PLAYER_X, 40);
                                                   set16(JO_PLAYER_Y, 100);
                                                   set8(JO_PLAYER_CROUCH, k.crouch);
                                                   at_home(c);
                                                   c->si = rec(0);
                                                   c->cx = k.x;
                                                   c->dx = k.y;
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(r.translation.regs.w[0], k.ax);
        std::string changed = kt_jo_changed(before, r.translation.regs);
        EXPECT_TRUE(changed == "ax" || changed == "") << changed;
    }
}

// The riders: every record naming the carrier in +22 (active or not) moves
// by the carrier's asked move through its own terrain test, in the
// carrier's turn; the carrier itself and records of another carrier do
// not; every register kept.
TEST_F(EnJoMoveDiff, RidersAgreeWithTheirInstructions) {
    KtDiffRoutine s = at(0x4750, jo_4750);
    KtRegs before{};
    KtDiffResult r = kt_diff_case(cpu, s, {"a platform", [&](CpuState* c) {
                                               empty_world();
                                               for (uint16_t y = 0; y < 16 * MH; y += 8) solid(28, y);
                                               mover(2, 10, 60, 3, -1);  // the carrier
                                               s8(2, JO_OBJ_HITS_TERRAIN, 0);
                                               mover(5, 24, 60, 1, 0);  // a rider walking into the wall
                                               s8(5, JO_OBJ_PARENT, 2);
                                               mover(6, 10, 40, 0, 0);  // a free record still named
                                               s8(6, JO_OBJ_PARENT, 2);
                                               s8(6, JO_OBJ_ACTIVE, 0);
                                               s8(6, JO_OBJ_HITS_TERRAIN, 0);
                                               mover(7, 12, 40, 0, 0);  // another carrier's
                                               s8(7, JO_OBJ_PARENT, 3);
                                               at_home(c);
                                               c->si = rec(2);
                                               before = kt_regs(*c);
                                           }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.listing.end, "return");
    EXPECT_EQ(kt_jo_changed(before, r.translation.regs), "");
    // The rider's 1 + 3 to the right meets the wall: x dropped, and its -1
    // in y after its top met the wall too.
    EXPECT_EQ(f16(5, JO_OBJ_X), 24);
    EXPECT_EQ(f16(5, JO_OBJ_Y), 60);
    EXPECT_EQ(f8(5, JO_OBJ_BLOCKED), 1);
    EXPECT_EQ(f16(6, JO_OBJ_X), 13);
    EXPECT_EQ(f16(6, JO_OBJ_Y), 39);
    EXPECT_EQ(f16(7, JO_OBJ_X), 12);
    EXPECT_EQ(f16(2, JO_OBJ_X), 10);
    EXPECT_EQ(f16(2, JO_OBJ_MOVE_DX), 3);
    for (int n : {5, 6}) {
        EXPECT_EQ(f16(n, JO_OBJ_MOVE_DX), 0) << n;
        EXPECT_EQ(f16(n, JO_OBJ_MOVE_DY), 0) << n;
    }
}

// The conveyor push: the tiles under the left foot (a column left of the
// box) and the right foot; opposite pushes cancel, one pushing foot wins
// over an ordinary tile; only on frames of toggle 0, for objects with +4 =
// +5 = 1, on a stage with conveyors; the push added to the asked x.
TEST_F(EnJoMoveDiff, ConveyorPushAgreesWithItsInstructions) {
    KtBytes bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_conveyor_listing(), &bytes, &error)) << error;
    KtDiffRoutine s = routine(0x506F, bytes, 0x506F, jo_apply_conveyor);
    s.callees = {{0x4336, jo_4336}};
    struct Case {
        const char* name;
        uint8_t left, under_box, right, on, toggle, gravity, terrain;
        uint16_t push;
    } cases[] = {
        {"left belt", 0xF8, 0x10, 0x10, 1, 0, 1, 1, 0xFFFF},
        {"belts against each other", 0xF8, 0x10, 0xFE, 1, 0, 1, 1, 0},
        {"right belt", 0x10, 0x10, 0xFE, 1, 0, 1, 1, 1},
        {"F7h and F9h", 0xF7, 0x10, 0xF9, 1, 0, 1, 1, 0xFFFF},
        {"FDh and FFh", 0xFD, 0x10, 0xFF, 1, 0, 1, 1, 1},
        {"FAh and FCh", 0xFA, 0x10, 0xFC, 1, 0, 1, 1, 0},
        {"F6h", 0xF6, 0x10, 0x10, 1, 0, 1, 1, 0},
        {"the box's own left cell", 0x10, 0xF8, 0x10, 1, 0, 1, 1, 0},
        {"odd frame", 0xF8, 0x10, 0x10, 1, 1, 1, 1, 0},
        {"no gravity", 0xF8, 0x10, 0x10, 1, 0, 2, 1, 0},
        {"no terrain test", 0xF8, 0x10, 0x10, 1, 0, 1, 0, 0},
        {"no belts on the stage", 0xF8, 0x10, 0x10, 0, 0, 1, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        KtDiffResult r = kt_diff_case(cpu, s, {k.name, [&](CpuState* c) {
                                                   empty_world();
                                                   // x 22, half 2: the left foot column 19 (cell 4),
                                                   // the box from column 20 (cell 5), the right
                                                   // foot column 24 (cell 6); line 61 (row 3).
                                                   tile(19, 61, k.left);
                                                   tile(20, 61, k.under_box);
                                                   tile(24, 61, k.right);
                                                   mover(0, 22, 60, 2, 0);
                                                   s8(0, JO_OBJ_BUMPS_BODIES, k.gravity);
                                                   s8(0, JO_OBJ_HITS_TERRAIN, k.terrain);
                                                   set8(JO_CONVEYORS_ON, k.on);
                                                   set8(JO_FRAME_PARITY, k.toggle);
                                                   set16(JO_CONVEYOR_PUSH, 0x5A5A);
                                                   at_home(c);
                                                   c->si = rec(0);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(var16(JO_CONVEYOR_PUSH), k.push);
        EXPECT_EQ(f16(0, JO_OBJ_MOVE_DX), k.on ? (uint16_t)(2 + k.push) : 2);
    }
    // The tile rule on its own: the push word set or left, the polling
    // points of the two setting paths.
    KtDiffRoutine t = routine(0x506F, bytes, 0x50D1, jo_conveyor_cell);
    for (int tile_no : {0x00, 0xF6, 0xF7, 0xF9, 0xFA, 0xFC, 0xFD, 0xFF}) {
        SCOPED_TRACE(tile_no);
        KtDiffResult r = kt_diff_case(cpu, t, {"tile", [&](CpuState* c) {
                                                   set16(JO_CONVEYOR_PUSH, 0x5A5A);
                                                   at_home(c);
                                                   c->ax = (uint16_t)(0x1200 | tile_no);
                                               }});
        EXPECT_EQ(r.difference, "");
        uint16_t want = tile_no >= 0xFD ? 1 : (tile_no >= 0xF7 && tile_no <= 0xF9) ? 0xFFFF : 0x5A5A;
        EXPECT_EQ(var16(JO_CONVEYOR_PUSH), want);
        EXPECT_EQ(r.translation.polls.size(), want == 0x5A5A ? 0u : 1u);
    }
}

// The point test as a host service: DS set to the program's data around
// it, AX the result, the caller's DS back.
TEST_F(EnJoMoveDiff, PointServiceAgreesWithItsInstructions) {
    KtBytes bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_point_service_listing(data_seg()), &bytes, &error)) << error;
    KtDiffRoutine s = routine(0x5058, bytes, 0x5058, jo_5058);
    s.callees = {{0x488A, jo_488a}};
    for (uint16_t y : {16, 24}) {
        KtDiffResult r = kt_diff_case(cpu, s, {"point", [&](CpuState* c) {
                                                   empty_world();
                                                   solid(4, 16);
                                                   mover(0, 20, 60, 0, 0);
                                                   at_home(c);
                                                   c->ds = 0x1234;
                                                   c->si = rec(0);
                                                   c->cx = 4;
                                                   c->dx = y;
                                                   c->ax = 2 * 51;
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.translation.regs.w[0], y == 16 ? 8 : 0);
        EXPECT_EQ(r.translation.regs.w[9], 0x1234);  // DS
    }
}

}  // namespace

}  // namespace en_jo_object_move_diff_test
