// Movement of the enemy objects on a small synthetic map (solid quarters,
// solid bodies, the player's obstacle box) and the player's shots against
// them, against the rules written out here.
#include <gtest/gtest.h>

#include "tests/translated/ja/jo/jo_objects_fixture.h"

namespace jo_object_move_test {

namespace {

struct JoObjectMove : JoObjectsBase {
    // A map of 8 x 8 cells (4 columns by 16 lines each), all free.
    void SetUp() override {
        JoObjectsBase::SetUp();
        set16(JO_MAP_WIDTH, 8);
        set16(JO_MAP_CELLS, 64);
        clear_map();
    }
    void clear_map() {
        for (uint16_t i = 0; i < 4 + 2 * 64 + 16; i++) map_put(i, 0);
    }
    void map_put(uint16_t off, uint8_t v) { kt_poke8(*cpu, kt_lin((uint16_t)(L + JO_SEG_MAP), off), v); }
    // The attribute byte of cell (column, row).
    void solid(int col, int row, uint8_t quarters) { map_put((uint16_t)(4 + 64 + 8 * row + col), quarters); }

    // A mover that hits the map: box half width 1, height 8.
    void mover(int n, uint16_t x, uint16_t y, int16_t dx, int16_t dy) {
        live(n, x, y);
        s8(n, JO_OBJ_HITS_TERRAIN, 1);
        s16(n, JO_OBJ_HALF_WIDTH, 1);
        s16(n, JO_OBJ_HEIGHT, 8);
        s16(n, JO_OBJ_MOVE_DX, (uint16_t)dx);
        s16(n, JO_OBJ_MOVE_DY, (uint16_t)dy);
        s8(n, JO_OBJ_HIT_POINTS, 1);
    }
    bool resolve(int n) {
        cpu->si = rec(n);
        return call(jo_47bd);
    }

    // Shot k: active, damage, slot, box.
    void shot(int k, uint8_t damage, uint8_t slot, uint16_t x, uint16_t y, uint16_t half, uint16_t height,
              uint8_t active = 1) {
        uint16_t s = (uint16_t)(JO_SHOT_TABLE + 0x20 * k);
        for (uint16_t i = 0; i < 0x20; i++) set8((uint16_t)(s + i), 0);
        set8(s, active);
        set8((uint16_t)(s + 2), damage);
        set8((uint16_t)(s + 7), slot);
        set16((uint16_t)(s + 0x10), half);
        set16((uint16_t)(s + 0x12), height);
        set16((uint16_t)(s + 0x14), x);
        set16((uint16_t)(s + 0x18), y);
    }
    uint8_t shot_hit(int k) { return var8((uint16_t)(JO_SHOT_TABLE + 0x20 * k + 3)); }
    // A target: box x 96..104, y 90..100 (foot 100, 100).
    void target(int n, uint8_t hp) {
        live(n, 100, 100);
        s8(n, JO_OBJ_HIT_POINTS, hp);
        s8(n, JO_OBJ_SHOT_TARGET, 1);
        s16(n, JO_OBJ_HALF_WIDTH, 4);
        s16(n, JO_OBJ_HEIGHT, 10);
    }
    bool shoot(int n) {
        cpu->si = rec(n);
        return call(jo_4ac9);
    }
};

// ---------------------------------------------------------------------------
// Movement.

TEST_F(JoObjectMove, FallOntoTheGroundLineByLine) {
    // The row of cells at y 32: upper quarters solid; the feet at 28 have
    // three free lines below them.
    for (int col = 0; col < 8; col++) solid(col, 2, 0x0C);
    mover(0, 10, 28, 0, 5);
    ASSERT_TRUE(resolve(0));
    EXPECT_EQ(f16(0, JO_OBJ_MOVE_DY), 3);
    EXPECT_EQ(f8(0, JO_OBJ_ON_GROUND), 0);
    EXPECT_EQ(f8(0, JO_OBJ_BLOCKED), 0);
    EXPECT_EQ(var8(JO_MOVE_HIT), 1);
    s16(0, JO_OBJ_Y, 31);
    s16(0, JO_OBJ_MOVE_DY, 1);
    ASSERT_TRUE(resolve(0));
    EXPECT_EQ(f16(0, JO_OBJ_MOVE_DY), 0);
    EXPECT_EQ(f8(0, JO_OBJ_ON_GROUND), 1);
    EXPECT_EQ(f8(0, JO_OBJ_BLOCKED), 0);
}

TEST_F(JoObjectMove, ResolutionResults) {
    struct Case {
        const char* name;
        int col, row;
        uint8_t quarters;
        uint16_t x, y;
        int16_t dx, dy;
        uint8_t hp, bumps, terrain;
        int16_t dx_after, dy_after;
        uint8_t blocked, on_ground;
    };
    const Case cases[] = {
        // Walking right into a lower-left quarter of cell (3, 2).
        {"one-quarter step", 3, 2, 0x02, 10, 47, 2, 0, 1, 0, 1, 0, 0, 1, 1},
        // Top corners in a wall while moving down: dy to 0, dx dropped.
        {"top in a wall", 2, 1, 0x0F, 10, 36, 1, 3, 1, 0, 1, 0, 0, 1, 0},
        // Invulnerable: the top corner's block ends the resolution at once.
        {"invulnerable top", 2, 1, 0x0F, 10, 36, 1, 3, 0xFF, 1, 1, 1, 3, 1, 1},
        {"no terrain", 2, 1, 0x0F, 10, 36, 1, 3, 1, 1, 0, 1, 3, 0, 0},
        {"free", 7, 7, 0x0F, 10, 40, 1, 3, 1, 1, 1, 1, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_map();
        solid(c.col, c.row, c.quarters);
        mover(0, c.x, c.y, c.dx, c.dy);
        s8(0, JO_OBJ_HIT_POINTS, c.hp);
        s8(0, JO_OBJ_BUMPS_BODIES, c.bumps);
        s8(0, JO_OBJ_HITS_TERRAIN, c.terrain);
        s8(0, JO_OBJ_BLOCKED, 1);
        s8(0, JO_OBJ_ON_GROUND, 1);
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(resolve(0));
        EXPECT_EQ(cpu->bp, before.w[6]);
        EXPECT_EQ(f16(0, JO_OBJ_MOVE_DX), (uint16_t)c.dx_after);
        EXPECT_EQ(f16(0, JO_OBJ_MOVE_DY), (uint16_t)c.dy_after);
        EXPECT_EQ(f8(0, JO_OBJ_BLOCKED), c.blocked);
        EXPECT_EQ(f8(0, JO_OBJ_ON_GROUND), c.on_ground);
    }
}

TEST_F(JoObjectMove, AMoverCaughtBetweenCeilingAndFloorStaysWhereItStands) {
    // Lines 24-31 and 40-47 solid (the lower quarters of rows 1 and 2): a
    // gap of eight lines, one short of the box (height 8). Moving up by one,
    // the feet meet line 40 (the move grows to -2), then the head line 31
    // (back to -1): the loop would step between the two for ever. The
    // object is left where it stands, blocked and standing, its move 0.
    struct Case {
        int16_t dx;
        uint8_t bumps;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " bumps " << (int)c.bumps);
        clear_map();
        for (int col = 0; col < 8; col++) {
            solid(col, 1, 0x03);
            solid(col, 2, 0x03);
        }
        mover(0, 10, 41, c.dx, -1);
        s8(0, JO_OBJ_BUMPS_BODIES, c.bumps);
        set8(JO_MOVE_HIT, 0);
        ASSERT_TRUE(resolve(0));
        EXPECT_EQ(f16(0, JO_OBJ_MOVE_DX), 0);
        EXPECT_EQ(f16(0, JO_OBJ_MOVE_DY), 0);
        EXPECT_EQ(f8(0, JO_OBJ_BLOCKED), 1);
        EXPECT_EQ(f8(0, JO_OBJ_ON_GROUND), 1);
        EXPECT_EQ(var8(JO_MOVE_HIT), 1);
        EXPECT_EQ(f16(0, JO_OBJ_X), 10);
        EXPECT_EQ(f16(0, JO_OBJ_Y), 41);
    }
}

TEST_F(JoObjectMove, PointProbeQuartersAndTheEndOfTheGrid) {
    struct Case {
        uint16_t x, y;
        uint8_t quarters;  // of the cell holding the point
        uint16_t ax;
    };
    const Case cases[] = {
        {8, 16, 0x08, 8},  {9, 23, 0x08, 8},  {10, 16, 0x08, 0}, {10, 16, 0x04, 4}, {11, 24, 0x01, 1},
        {8, 24, 0x02, 2},  {8, 24, 0x0D, 0},
    };
    live(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " quarters " << (int)c.quarters);
        solid(c.x >> 2, c.y >> 4, c.quarters);
        cpu->si = rec(0);
        cpu->cx = c.x;
        cpu->dx = c.y;
        cpu->ax = 0x5555;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(jo_488a));
        EXPECT_EQ(cpu->ax, c.ax);
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "ax");
        solid(c.x >> 2, c.y >> 4, 0);
    }
    // Row 8 lies past the grid: free, whatever the bytes there hold.
    map_put(4 + 64 + 64, 0xFF);
    solid(0, 7, 0xFF);
    for (uint16_t y : {112, 128}) {
        cpu->si = rec(0);
        cpu->cx = 0;
        cpu->dx = y;
        ASSERT_TRUE(call(jo_488a));
        EXPECT_EQ(cpu->ax, y == 112 ? 8 : 0) << y;
    }
}

TEST_F(JoObjectMove, SolidBodiesBlockMoversThatBump) {
    struct Case {
        uint16_t cx, dx;
        uint8_t bumps;
        uint16_t ax;
    };
    // The body: x 1 + move 0, half width 4: columns 0 (its -3 counted as
    // 0) to 4; foot 50 with move 2: lines 42..52.
    const Case cases[] = {
        {0, 45, 1, 1}, {4, 45, 1, 1}, {5, 45, 1, 0}, {0, 52, 2, 1},
        {0, 53, 1, 0}, {0, 42, 1, 1}, {0, 41, 1, 0}, {0, 45, 0, 0},
    };
    live(1, 1, 50);
    s8(1, JO_OBJ_SOLID_BODY, 1);
    s16(1, JO_OBJ_HALF_WIDTH, 4);
    s16(1, JO_OBJ_HEIGHT, 10);
    s16(1, JO_OBJ_MOVE_DY, 2);
    live(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.dx << " bumps " << (int)c.bumps);
        s8(0, JO_OBJ_BUMPS_BODIES, c.bumps);
        cpu->si = rec(0);
        cpu->cx = c.cx;
        cpu->dx = c.dx;
        cpu->ax = 0;
        cpu->bx = 0x1357;
        cpu->di = 0x2468;
        cpu->bp = 0x3579;
        ASSERT_TRUE(call(jo_4938));
        EXPECT_EQ(cpu->ax, c.ax);
        EXPECT_EQ(cpu->bx, 0x1357);
        EXPECT_EQ(cpu->di, 0x2468);
        EXPECT_EQ(cpu->bp, 0x3579);
        EXPECT_EQ(cpu->si, rec(0));
    }
    // Not a body that is out of view, nor the mover itself.
    s8(0, JO_OBJ_BUMPS_BODIES, 1);
    s8(1, JO_OBJ_IN_VIEW, 0);
    cpu->si = rec(0);
    cpu->cx = 0;
    cpu->dx = 45;
    cpu->ax = 0;
    ASSERT_TRUE(call(jo_4938));
    EXPECT_EQ(cpu->ax, 0);
    s8(1, JO_OBJ_IN_VIEW, 1);
    s8(1, JO_OBJ_BUMPS_BODIES, 1);
    cpu->si = rec(1);
    cpu->ax = 0;
    ASSERT_TRUE(call(jo_4938));
    EXPECT_EQ(cpu->ax, 0);
}

TEST_F(JoObjectMove, ThePlayersObstacleBox) {
    // The player at (50, 100): blocked for x 48..51 and y 65..98 standing,
    // 79..98 crouching; only for a solid body in view.
    struct Case {
        uint16_t cx, dx;
        uint8_t crouch, solid_body;
        uint16_t ax;
    };
    const Case cases[] = {
        {48, 98, 0, 1, 1}, {51, 65, 0, 1, 1}, {47, 80, 0, 1, 0}, {52, 80, 0, 1, 0}, {50, 99, 0, 1, 0},
        {50, 64, 0, 1, 0}, {50, 79, 1, 1, 1}, {50, 78, 1, 1, 0}, {50, 98, 1, 1, 1}, {50, 80, 0, 0, 0},
    };
    set16(JO_PLAYER_X, 50);
    set16(JO_PLAYER_Y, 100);
    live(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.dx << " crouch " << (int)c.crouch);
        s8(0, JO_OBJ_SOLID_BODY, c.solid_body);
        set8(JO_PLAYER_CROUCH, c.crouch);
        cpu->si = rec(0);
        cpu->cx = c.cx;
        cpu->dx = c.dx;
        cpu->ax = 0;
        ASSERT_TRUE(call(jo_48e8));
        EXPECT_EQ(cpu->ax, c.ax);
    }
}

// ---------------------------------------------------------------------------
// Shot hits.

TEST_F(JoObjectMove, OverlapConditionsAtTheirBounds) {
    struct Case {
        const char* name;
        uint16_t x, y, half, height;
        uint8_t active;
        uint16_t object_x;
        bool hit;
    };
    const Case cases[] = {
        {"right at left", 94, 95, 2, 2, 1, 100, true},
        {"right below left", 93, 95, 2, 2, 1, 100, false},
        {"left at right", 106, 95, 2, 2, 1, 100, true},
        {"left past right", 107, 95, 2, 2, 1, 100, false},
        {"top at bottom", 100, 102, 2, 2, 1, 100, true},
        {"top below bottom", 100, 103, 2, 2, 1, 100, false},
        {"bottom at top", 100, 90, 2, 2, 1, 100, true},
        {"bottom above top", 100, 89, 2, 2, 1, 100, false},
        {"right past 8000h", 0x40, 95, 0x7FC1, 2, 1, 100, false},
        {"bottom past 8000h", 100, 0x8001, 2, 0x7FA0, 1, 100, false},
        {"not active", 100, 95, 2, 2, 2, 100, false},
        {"object past FFD8h", 0x58, 95, 2, 2, 1, 0xFFD9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target(0, 10);
        if (c.object_x != 100) {
            // The foot beyond FFD8h, the box brought back by hit_dx.
            s16(0, JO_OBJ_X, c.object_x);
            s8(0, JO_OBJ_HIT_DX, 0x7F);
        }
        shot(0, 1, 1, c.x, c.y, c.half, c.height, c.active);
        ASSERT_TRUE(shoot(0));
        EXPECT_EQ(f8(0, JO_OBJ_HIT_POINTS), c.hit ? 9 : 10);
        EXPECT_EQ(f8(0, JO_OBJ_FLASH_TIMER), c.hit ? 5 : 0);
        EXPECT_EQ(shot_hit(0), c.hit ? 1 : 0);
    }
}

TEST_F(JoObjectMove, MarksFlashesAndDamage) {
    struct Case {
        const char* name;
        uint8_t hp, target, flash, damage, slot;
        uint8_t hp_after, target_after, flash_after, hit_flag;
        size_t exits;
    };
    const Case cases[] = {
        {"whip of damage 0 marks only", 10, 1, 0, 0, 0, 10, 0x81, 0, 0, 0},
        {"whip with damage", 10, 1, 0, 2, 0, 8, 0x81, 5, 1, 0},
        {"other slot: no mark", 10, 1, 0, 2, 3, 8, 0x01, 5, 1, 0},
        {"mark alone is lost, no test", 10, 0x80, 0, 2, 0, 10, 0, 0, 0, 0},
        {"flashing: no test", 10, 0x81, 1, 2, 0, 10, 0x81, 1, 0, 0},
        {"kill", 3, 1, 0, 5, 1, 0, 0x01, 0, 1, 1},
        {"exactly 0", 3, 1, 0, 3, 1, 0, 0x01, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target(0, c.hp);
        s8(0, JO_OBJ_SHOT_TARGET, c.target);
        s8(0, JO_OBJ_FLASH_TIMER, c.flash);
        shot(0, c.damage, c.slot, 100, 95, 2, 2);
        kt_jo_calls.clear();
        KtRegs before = kt_jo_mark_registers(cpu, 0x4444);
        cpu->si = rec(0);
        before = kt_regs(*cpu);
        ASSERT_TRUE(call(jo_4ac9));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        EXPECT_EQ(f8(0, JO_OBJ_HIT_POINTS), c.hp_after);
        EXPECT_EQ(f8(0, JO_OBJ_SHOT_TARGET), c.target_after);
        EXPECT_EQ(f8(0, JO_OBJ_FLASH_TIMER), c.flash_after);
        EXPECT_EQ(shot_hit(0), c.hit_flag);
        EXPECT_EQ(calls_at(kt_obj_exit()).size(), c.exits);
    }
}

TEST_F(JoObjectMove, TwoShotsInOneTest) {
    // Both take their damage from a living object.
    target(0, 10);
    shot(0, 2, 1, 100, 95, 2, 2);
    shot(5, 3, 1, 99, 96, 2, 2);
    ASSERT_TRUE(shoot(0));
    EXPECT_EQ(f8(0, JO_OBJ_HIT_POINTS), 5);
    EXPECT_EQ(shot_hit(0), 1);
    EXPECT_EQ(shot_hit(5), 1);
    EXPECT_TRUE(calls_at(kt_obj_exit()).empty());
    // The first kills it: the exit handler runs once, the second shot is
    // not tested against the dead record (whatever the handler left in it).
    for (bool freed : {false, true}) {
        SCOPED_TRACE(freed);
        target(0, 3);
        shot(0, 5, 1, 100, 95, 2, 2);
        shot(5, 5, 1, 99, 96, 2, 2);
        kt_jo_calls.clear();
        kt_jo_answer(kt_obj_exit(), [freed](CpuState* c) {
            if (freed) rt_write8(c, c->ds, (uint16_t)(c->si + JO_OBJ_ACTIVE), 0);
            kt_jo_retf(c);
        });
        ASSERT_TRUE(shoot(0));
        EXPECT_EQ(calls_at(kt_obj_exit()).size(), 1u);
        EXPECT_EQ(f8(0, JO_OBJ_HIT_POINTS), 0);
        EXPECT_EQ(shot_hit(0), 1);
        EXPECT_EQ(shot_hit(5), 0);
    }
}

TEST_F(JoObjectMove, HitSoundByType) {
    set8(JO_SOUND_FLAG, 1);
    for (uint8_t type : {15, 14, 16}) {
        SCOPED_TRACE((int)type);
        target(0, 10);
        s8(0, JO_OBJ_TYPE, type);
        shot(0, 1, 1, 100, 95, 2, 2);
        kt_int_calls.clear();
        ASSERT_TRUE(shoot(0));
        auto fm = kt_int_calls_of(0x60);
        ASSERT_EQ(fm.size(), 1u);
        EXPECT_EQ(fm[0].ax, type == 15 ? 0x031A : 0x030B);
    }
    // BX and DX kept.
    live(0, 0, 0);
    cpu->si = rec(0);
    cpu->bx = 0x1234;
    cpu->dx = 0x5678;
    ASSERT_TRUE(call(jo_4bad));
    EXPECT_EQ(cpu->bx, 0x1234);
    EXPECT_EQ(cpu->dx, 0x5678);
}

TEST_F(JoObjectMove, AMirroredObjectFacingLeftHasItsBoxLeftOfItsFoot) {
    // The player's mirror routine, where it runs without translation:
    // answered as it negates the offset of a mirrored record facing 80h and
    // up.
    kt_jo_answer(0x3E18, [](CpuState* c) {
        if (rt_read8(c, c->ds, (uint16_t)(c->si + JO_OBJ_MIRRORED)) &&
            rt_read8(c, c->ds, (uint16_t)(c->si + JO_OBJ_DIRECTION)) >= 0x80)
            c->ax = (uint16_t)-c->ax;
        kt_jo_return(c);
    });
    struct Case {
        uint8_t mirrored, direction;
        uint16_t shot_x;  // a shot of half width 0 at the box's left edge
        bool hit;
    };
    const Case cases[] = {{1, 0xC0, 93, true}, {1, 0xC0, 92, false}, {1, 0x40, 99, true}, {1, 0x40, 98, false},
                          {0, 0xC0, 99, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mirrored " << (int)c.mirrored << " direction " << (int)c.direction
                                        << " shot " << c.shot_x);
        target(0, 10);
        s8(0, JO_OBJ_HIT_DX, 3);
        s8(0, JO_OBJ_MIRRORED, c.mirrored);
        s8(0, JO_OBJ_DIRECTION, c.direction);
        shot(0, 1, 1, c.shot_x, 95, 0, 2);
        kt_jo_calls.clear();
        ASSERT_TRUE(shoot(0));
        EXPECT_EQ(f8(0, JO_OBJ_HIT_POINTS), c.hit ? 9 : 10);
        for (const KtJoCall& m : calls_at(0x3E18)) {
            EXPECT_EQ(m.regs.ax, 3);
            EXPECT_EQ(m.ret, 0x4AF4);
        }
    }
}

TEST_F(JoObjectMove, TheSecondCopyOfTheMirrorRoutine) {
    struct Case {
        uint8_t mirrored, direction;
        uint16_t ax;
    };
    const Case cases[] = {{1, 0x80, 0xFFFD}, {2, 0xFF, 0xFFFD}, {1, 0x7F, 3}, {0, 0xC0, 3}};
    live(0, 0, 0);
    for (const Case& c : cases) {
        s8(0, JO_OBJ_MIRRORED, c.mirrored);
        s8(0, JO_OBJ_DIRECTION, c.direction);
        cpu->si = rec(0);
        cpu->ax = 3;
        ASSERT_TRUE(call(jo_4aba));
        EXPECT_EQ(cpu->ax, c.ax) << (int)c.mirrored << " " << (int)c.direction;
    }
}

}  // namespace

}  // namespace jo_object_move_test
