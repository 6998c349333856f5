// The player and the object records: contact damage and the hurt time, the
// platforms found by the solid probe, the mirrored x offset.
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/jo/jo_player_fixture.h"
#include "translated/ja/jo/jo_objects.h"

namespace jo_contact_test {

namespace {

struct Obj {
    uint16_t x, y, half_width, height;
    int8_t hit_dx = 0, hit_dy = 0;
    uint8_t damage = 1, cls = 0x04, touch = 1, active = 1, mirrored = 0, direction = 0, in_view = 1, solid = 0;
};

struct JoPlayerObjects : JoPlayerTest {
    void SetUp() override {
        JoPlayerTest::SetUp();
        map(40, 12);
        clear_objects();
    }
    void clear_objects() {
        for (unsigned n = 0; n < JO_OBJ_COUNT; n++)
            for (uint16_t i = 0; i < JO_OBJ_SIZE; i++) set8((uint16_t)(jo_object_at(n) + i), 0);
    }
    void put(unsigned n, const Obj& o) {
        uint16_t at = jo_object_at(n);
        set8((uint16_t)(at + JO_OBJ_IN_VIEW), o.in_view);
        set8((uint16_t)(at + JO_OBJ_CLASS), o.cls);
        set8((uint16_t)(at + JO_OBJ_ACTIVE), o.active);
        set8((uint16_t)(at + JO_OBJ_TOUCH_ENABLED), o.touch);
        set8((uint16_t)(at + JO_OBJ_DIRECTION), o.direction);
        set8((uint16_t)(at + JO_OBJ_MIRRORED), o.mirrored);
        set8((uint16_t)(at + JO_OBJ_SOLID_BODY), o.solid);
        set8((uint16_t)(at + JO_OBJ_HIT_DX), (uint8_t)o.hit_dx);
        set8((uint16_t)(at + JO_OBJ_HIT_DY), (uint8_t)o.hit_dy);
        set8((uint16_t)(at + JO_OBJ_CONTACT_DAMAGE), o.damage);
        set16((uint16_t)(at + JO_OBJ_HALF_WIDTH), o.half_width);
        set16((uint16_t)(at + JO_OBJ_HEIGHT), o.height);
        set16((uint16_t)(at + JO_OBJ_X), o.x);
        set16((uint16_t)(at + JO_OBJ_Y), o.y);
    }
    // One contact step: the damage taken by jo_sub_health, -1 for none. It
    // runs from a health of 6 shown as drawn, so its mark of the health
    // field tells that it ran and the health what it took.
    int contact() {
        kt_jo_calls.clear();
        set8(JO_HEALTH, 6);
        set8(JO_HUD_HEALTH_SHOWN, 6);
        KtRegs before = kt_jo_mark_registers(cpu, 0x4444);
        uint16_t ds = cpu->ds;
        EXPECT_TRUE(call(jo_player_contact));
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), "");
        EXPECT_EQ(cpu->ds, ds);
        EXPECT_TRUE(kt_jo_calls.empty());
        if (var8(JO_HUD_HEALTH_SHOWN) != 0xFF) return -1;
        return 6 - var8(JO_HEALTH);
    }
};

TEST_F(JoPlayerObjects, ContactBoxes) {
    struct Case {
        const char* name;
        Obj obj;
        uint8_t crouch;
        bool hurts;
    };
    // The player's box: columns 40-41, lines 66-100 standing (80-100
    // crouching).
    const Case cases[] = {
        {"left edge at px + 1", {43, 90, 2, 10}, 0, true},
        {"left edge at px + 2", {44, 90, 2, 10}, 0, false},
        {"right edge at px", {38, 90, 2, 10}, 0, true},
        {"right edge at px - 1", {37, 90, 2, 10}, 0, false},
        {"foot 34 above", {40, 66, 2, 10}, 0, true},
        {"foot 35 above", {40, 65, 2, 10}, 0, false},
        {"crouching, foot 20 above", {40, 80, 2, 10}, 1, true},
        {"crouching, foot 21 above", {40, 79, 2, 10}, 1, false},
        {"crouching, foot 34 above", {40, 66, 2, 10}, 1, false},
        {"top at py", {40, 110, 2, 10}, 0, true},
        {"top below py", {40, 110, 2, 9}, 0, false},
        {"hit offsets", {30, 120, 2, 10, 10, -20}, 0, true},
        {"mirrored facing left", {38, 90, 2, 10, -5, 0, 1, 0x04, 1, 1, 1, 0xC0}, 0, true},
        {"mirrored facing right", {38, 90, 2, 10, -5, 0, 1, 0x04, 1, 1, 1, 0x7F}, 0, false},
        {"class 03h", {40, 90, 2, 10, 0, 0, 1, 0x03}, 0, false},
        {"class 83h", {40, 90, 2, 10, 0, 0, 1, 0x83}, 0, false},
        {"class 80h", {40, 90, 2, 10, 0, 0, 1, 0x80}, 0, false},
        {"class 40h", {40, 90, 2, 10, 0, 0, 1, 0x40}, 0, true},
        {"class 84h", {40, 90, 2, 10, 0, 0, 1, 0x84}, 0, true},
        {"touch 0", {40, 90, 2, 10, 0, 0, 1, 0x04, 0}, 0, false},
        {"touch 2", {40, 90, 2, 10, 0, 0, 1, 0x04, 2}, 0, false},
        {"inactive", {40, 90, 2, 10, 0, 0, 1, 0x04, 1, 0}, 0, false},
        {"no width", {40, 90, 0, 10}, 0, false},
        {"no height", {40, 90, 2, 0}, 0, false},
        {"foot x off the map", {0x8001, 90, 2, 10}, 0, false},
        {"foot y off the map", {40, 0x8001, 2, 0x8010}, 0, false},
    };
    set({W(JO_PLAYER_X, 40), W(JO_PLAYER_Y, 100)});
    for (const Case& c : cases) {
        clear_objects();
        put(0, c.obj);
        set({B(JO_PLAYER_CROUCH, c.crouch), W(JO_PLAYER_HURT_TIMER, 0), B(JO_PLAYER_HURT, 0)});
        EXPECT_EQ(contact(), c.hurts ? 1 : -1) << c.name;
        EXPECT_EQ(differ({W(JO_PLAYER_HURT_TIMER, c.hurts ? 20 : 0), B(JO_PLAYER_HURT, c.hurts ? 1 : 0)}), "") << c.name;
    }
    // A left edge above 8000h: a box from FFFFh to 3 never reaches x 1.
    set({W(JO_PLAYER_X, 1), B(JO_PLAYER_CROUCH, 0)});
    clear_objects();
    put(0, {2, 90, 3, 10});
    EXPECT_EQ(contact(), -1);
}

TEST_F(JoPlayerObjects, TheFirstOverlapInTableOrderEndsTheScan) {
    set({W(JO_PLAYER_X, 40), W(JO_PLAYER_Y, 100)});
    Obj touching = {40, 90, 2, 10};
    touching.damage = 0;
    put(3, touching);
    touching.damage = 4;
    put(5, touching);
    put(1, {10, 90, 2, 10});  // not touching
    {
        KtPollRecorder rec;
        EXPECT_EQ(contact(), 0);
        // Records 0-2 passed, the scan ended at record 3.
        EXPECT_EQ(kt_poll_count(0x3E06), 3u);
    }
    EXPECT_EQ(var16(JO_PLAYER_HURT_TIMER), 20);
    EXPECT_EQ(var8(JO_PLAYER_HURT), 1);
    // The next 20 calls test nothing and count down; then it hurts again.
    for (int i = 19; i >= 0; i--) {
        EXPECT_EQ(contact(), -1);
        EXPECT_EQ(var16(JO_PLAYER_HURT_TIMER), i);
    }
    EXPECT_EQ(contact(), 0);
    EXPECT_EQ(var16(JO_PLAYER_HURT_TIMER), 20);
    // Nothing touching: all 25 records looked at.
    clear_objects();
    set16(JO_PLAYER_HURT_TIMER, 0);
    KtPollRecorder rec;
    EXPECT_EQ(contact(), -1);
    EXPECT_EQ(kt_poll_count(0x3E06), 24u);  // the last record ends the scan without the jump back
}

TEST_F(JoPlayerObjects, TheAfterimageAndTheStageClearHurtNothing) {
    set({W(JO_PLAYER_X, 40), W(JO_PLAYER_Y, 100), W(JO_AFTERIMAGE_TIMER, 30)});
    put(2, {40, 90, 2, 10});
    put(4, {40, 90, 2, 10});
    {
        KtPollRecorder rec;
        EXPECT_EQ(contact(), -1);
        EXPECT_EQ(kt_poll_count(0x3E06), 2u);  // the scan ended at record 2
    }
    EXPECT_EQ(differ({W(JO_PLAYER_HURT_TIMER, 0), B(JO_PLAYER_HURT, 0), W(JO_AFTERIMAGE_TIMER, 30)}), "");
    // Stage cleared: no test, but the hurt time still counts down.
    set({W(JO_AFTERIMAGE_TIMER, 0), B(JO_STAGE_CLEARED, 1)});
    EXPECT_EQ(contact(), -1);
    EXPECT_EQ(var16(JO_PLAYER_HURT_TIMER), 0);
    set16(JO_PLAYER_HURT_TIMER, 5);
    EXPECT_EQ(contact(), -1);
    EXPECT_EQ(var16(JO_PLAYER_HURT_TIMER), 4);
    set8(JO_STAGE_CLEARED, 2);
    set16(JO_PLAYER_HURT_TIMER, 0);
    EXPECT_EQ(contact(), 1);
}

TEST_F(JoPlayerObjects, MirrorOffset) {
    struct Case {
        uint8_t mirrored, direction;
        uint16_t in, out;
    };
    const Case cases[] = {{0, 0xC0, 5, 5}, {1, 0x7F, 5, 5}, {1, 0x80, 5, 0xFFFB}, {1, 0xFF, 0xFFFD, 3}, {2, 0xC0, 0, 0}};
    for (const Case& c : cases) {
        put(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, c.mirrored, c.direction});
        cpu->si = jo_object_at(0);
        cpu->ax = c.in;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(jo_mirror_offset));
        EXPECT_EQ(cpu->ax, c.out) << (int)c.mirrored << " " << (int)c.direction << " " << c.in;
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), c.in == c.out ? "" : "ax");
    }
}

TEST_F(JoPlayerObjects, PlatformsInTheSolidProbe) {
    struct Case {
        const char* name;
        uint16_t x, y;
        bool solid;
    };
    // A platform with the box 36-43 by 80-100, and one at the left edge of
    // the map whose box from -2 counts from 0 (0-5 by 20-30).
    Obj platform = {40, 100, 4, 20};
    platform.solid = 1;
    platform.touch = 0;
    put(6, platform);
    Obj edge = {2, 30, 4, 10};
    edge.solid = 1;
    put(9, edge);
    Obj above = {20, 0xFFF8, 4, 10};  // above the map: its box is too
    above.solid = 1;
    put(12, above);
    const Case cases[] = {
        {"left edge", 36, 90, true},   {"inside right", 43, 90, true}, {"right edge", 44, 90, false},
        {"left of it", 35, 90, false}, {"foot line", 40, 100, true},   {"below", 40, 101, false},
        {"top", 40, 80, true},         {"above", 40, 79, false},       {"clamped left edge", 0, 25, true},
        {"clamped right edge", 6, 25, false}, {"above the map", 20, 0xFFF0, false},
    };
    for (const Case& c : cases) {
        cpu->cx = c.x;
        cpu->dx = c.y;
        ASSERT_TRUE(call(jo_probe_solid));
        EXPECT_EQ(cpu->ax != 0, c.solid) << c.name;
    }
    // Only active, shown, solid records count; the answer is ORed in.
    struct Flags {
        uint8_t active, in_view, solid;
        uint16_t ax_in, ax_out;
    };
    const Flags flags[] = {{1, 1, 1, 8, 9}, {1, 1, 1, 0, 1}, {0, 1, 1, 8, 8}, {1, 0, 1, 0, 0}, {1, 1, 0, 4, 4},
                           {1, 1, 2, 0, 0}};
    for (const Flags& f : flags) {
        clear_objects();
        Obj p = platform;
        p.active = f.active;
        p.in_view = f.in_view;
        p.solid = f.solid;
        put(24, p);
        kt_jo_mark_registers(cpu, 0x4444);
        cpu->ax = f.ax_in;
        cpu->cx = 40;
        cpu->dx = 90;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(jo_probe_platforms));
        EXPECT_EQ(cpu->ax, f.ax_out) << (int)f.active << (int)f.in_view << (int)f.solid;
        EXPECT_EQ(kt_jo_changed(before, kt_regs(*cpu)), f.ax_in == f.ax_out ? "" : "ax");
    }
}

}  // namespace

}  // namespace jo_contact_test
