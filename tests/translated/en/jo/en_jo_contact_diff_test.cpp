// The contact check and the mirrored x offset of the English build against
// their instructions rebuilt at their offsets and run by the interpreter:
// the guard time and a cleared stage skipping the scan, each edge of the
// box at its limit, boxes past 8000h, a top edge below 0, the head line of
// the short and the tall body, a mirrored box, the first of two overlapping
// objects alone, a damage above the lives, and the afterimage word ending
// the scan without harm. Both runs must agree in registers, memory,
// instruction counts and polling points (the scan's jump at 3E06h); the
// outcome is checked against a model of the description.
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/en/jo/en_jo_contact_listing.h"
#include "tests/translated/ja/jo/jo_flow_fixture.h"
#include "translated/en/jo/en_jo.h"
#include "translated/ja/jo/jo_objects.h"

namespace en_jo_contact_diff_test {

namespace {

struct Box {
    uint16_t x, y, half_width, height;
    int8_t dx = 0, dy = 0;
    uint8_t damage = 2, mirrored = 0, direction = 0, cls = 0x04, touch = 1, active = 1;
};

struct EnJoContactDiff : JoFlowTest {
    EnJoContactDiff() { program = &en_jo_module; }
    KtBytes contact;
    void SetUp() override {
        JoFlowTest::SetUp();
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_contact_listing(), &contact, &error)) << error;
    }
    void put_box(CpuState*, unsigned n, const Box& b) {
        uint16_t r = jo_object_at(n);
        set8((uint16_t)(r + JO_OBJ_CLASS), b.cls);
        set8((uint16_t)(r + JO_OBJ_ACTIVE), b.active);
        set8((uint16_t)(r + JO_OBJ_TOUCH_ENABLED), b.touch);
        set8((uint16_t)(r + JO_OBJ_DIRECTION), b.direction);
        set8((uint16_t)(r + JO_OBJ_MIRRORED), b.mirrored);
        set8((uint16_t)(r + JO_OBJ_HIT_DX), (uint8_t)b.dx);
        set8((uint16_t)(r + JO_OBJ_HIT_DY), (uint8_t)b.dy);
        set8((uint16_t)(r + JO_OBJ_CONTACT_DAMAGE), b.damage);
        set16((uint16_t)(r + JO_OBJ_HALF_WIDTH), b.half_width);
        set16((uint16_t)(r + JO_OBJ_HEIGHT), b.height);
        set16((uint16_t)(r + JO_OBJ_X), b.x);
        set16((uint16_t)(r + JO_OBJ_Y), b.y);
    }
    // The description's test of one record against the feet (px, py).
    static bool touches(const Box& b, uint16_t px, uint16_t py, bool short_body) {
        if (!b.half_width || !b.height || b.active != 1 || !(b.cls & 0x7C) || b.touch != 1) return false;
        int16_t off = b.dx;
        if (b.mirrored && b.direction >= 0x80) off = (int16_t)-off;
        uint16_t fx = (uint16_t)(b.x + off);
        if (fx > 0x8000) return false;
        uint16_t left = (uint16_t)(fx - b.half_width);
        if (left > 0x8000 || left > (uint16_t)(px + 1)) return false;
        if ((uint16_t)(fx + b.half_width) < px) return false;
        uint16_t fy = (uint16_t)(b.y + b.dy);
        if (fy > 0x8000) return false;
        uint16_t top = (uint16_t)(fy - b.height);
        if (top & 0x8000) top = 0;
        if (top > py) return false;
        uint16_t head = (uint16_t)(py - 0x14 - (short_body ? 0 : 0x0E));
        return fy >= head;
    }
    // One run over the boxes (records 0 up; the rest free); the translated
    // run's polling points.
    KtDiffRun run(const char* name, const std::vector<Box>& boxes, uint16_t px, uint16_t py,
                  std::function<void(CpuState*)> more = {}) {
        KtImage now = image;
        now.file.assign(cpu->mem + (size_t)L * 16, cpu->mem + (size_t)L * 16 + image.file.size());
        kt_image_put(now, 0x3D13, contact);
        KtDiffRoutine s = kt_diff_routine(twin, now, 0x3D13, jo_player_contact);
        s.seg = L;
        s.callees = {{0x5BE6, jo_sub_health}};
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&](CpuState* c) {
                                                   kt_jo_mark_registers(c, data_seg());
                                                   c->ds = data_seg();
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   for (unsigned n = 0; n < JO_OBJ_COUNT; n++)
                                                       set8((uint16_t)(jo_object_at(n) + JO_OBJ_ACTIVE), 0);
                                                   for (size_t n = 0; n < boxes.size(); n++) put_box(c, (unsigned)n, boxes[n]);
                                                   set16(JO_PLAYER_X, px);
                                                   set16(JO_PLAYER_Y, py);
                                                   set16(JO_PLAYER_HURT_TIMER, 0);
                                                   set8(JO_PLAYER_HURT, 0);
                                                   set8(JO_STAGE_CLEARED, 0);
                                                   set16(JO_AFTERIMAGE_TIMER, 0);
                                                   set8(JO_PLAYER_CROUCH, 0);
                                                   set8(JO_HEALTH, 6);
                                                   if (more) more(c);
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.listing.end, "return") << name;
        EXPECT_EQ(kt_jo_changed(r.listing.regs, r.translation.regs), "") << name;
        return r.translation;
    }
    static unsigned scan_polls(const KtDiffRun& r) {
        unsigned n = 0;
        for (const KtPoll& p : r.polls)
            if ((p.key & 0xFFFF) == 0x3E06) n++;
        return n;
    }
};

TEST_F(EnJoContactDiff, EdgesOfTheBoxAgreeWithTheirInstructions) {
    // Feet at (40, 100). A box of half width 2 and height 10 at x, y.
    const uint16_t px = 40, py = 100;
    struct Case {
        const char* name;
        Box box;
        uint8_t short_body;
    } cases[] = {
        {"centred", {40, 95, 2, 10}, 0},
        {"left edge at x + 1", {43, 95, 2, 10}, 0},
        {"left edge at x + 2", {44, 95, 2, 10}, 0},
        {"right edge at x", {38, 95, 2, 10}, 0},
        {"right edge at x - 1", {37, 95, 2, 10}, 0},
        {"top at the feet", {40, 110, 2, 10}, 0},
        {"top one below the feet", {40, 111, 2, 10}, 0},
        {"foot line at the tall head line", {40, 66, 2, 10}, 0},
        {"foot line above the tall head line", {40, 65, 2, 10}, 0},
        {"foot line at the short head line", {40, 80, 2, 10}, 1},
        {"foot line above the short head line", {40, 79, 2, 10}, 1},
        {"tall head line reaches 66 with the short body off", {40, 79, 2, 10}, 0},
        {"x past 8000h", {0x8001, 95, 2, 10}, 0},
        {"left edge past 8000h", {1, 95, 2, 10}, 0},
        {"y past 8000h", {40, 0x8001, 2, 10}, 0},
        {"top below 0 taken as 0", {40, 5, 2, 10}, 0},
        {"offsets move the box", {30, 85, 2, 10, 10, 10}, 0},
        {"mirrored facing left: offset negated", {50, 95, 2, 10, 10, 0, 2, 1, 0x80}, 0},
        {"mirrored facing right: offset kept", {30, 95, 2, 10, 10, 0, 2, 1, 0x7F}, 0},
        {"not mirrored facing left", {30, 95, 2, 10, 10, 0, 2, 0, 0xC0}, 0},
        {"class 80h only: harmless", {40, 95, 2, 10, 0, 0, 2, 0, 0, 0x83}, 0},
        {"contact off", {40, 95, 2, 10, 0, 0, 2, 0, 0, 0x04, 0}, 0},
        {"width 0", {40, 95, 0, 10}, 0},
        {"height 0", {40, 95, 2, 0}, 0},
        {"inactive", {40, 95, 2, 10, 0, 0, 2, 0, 0, 0x04, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffRun r = run(c.name, {c.box}, px, py, [&](CpuState*) { set8(JO_PLAYER_CROUCH, c.short_body); });
        bool hit = touches(c.box, px, py, c.short_body == 1);
        EXPECT_EQ(var8(JO_HEALTH), hit ? 4 : 6);
        EXPECT_EQ(var16(JO_PLAYER_HURT_TIMER), hit ? 0x14 : 0);
        EXPECT_EQ(var8(JO_PLAYER_HURT), hit ? 1 : 0);
        EXPECT_EQ(scan_polls(r), hit ? 0u : 24u);
    }
}

TEST_F(EnJoContactDiff, OneContactPerFrameAndTheGuard) {
    const uint16_t px = 40, py = 100;
    Box far = {10, 95, 2, 10};
    Box first = {40, 95, 2, 10};
    first.damage = 3;
    Box second = first;
    second.damage = 1;
    {
        // Two overlapping: the first one's damage alone; the scan passed
        // records 0-2.
        KtDiffRun r = run("two overlapping", {far, far, far, first, second}, px, py);
        EXPECT_EQ(var8(JO_HEALTH), 3);
        EXPECT_EQ(scan_polls(r), 3u);
        EXPECT_EQ(var16(JO_PLAYER_HURT_TIMER), 0x14);
    }
    {
        // A damage above the lives leaves 0.
        Box big = first;
        big.damage = 9;
        run("damage above the lives", {big}, px, py, [&](CpuState*) { set8(JO_HEALTH, 2); });
        EXPECT_EQ(var8(JO_HEALTH), 0);
        EXPECT_EQ(var8(JO_HUD_HEALTH_SHOWN), 0xFF);
        EXPECT_EQ(var8(JO_HUD_HEALTH_PASS), 0);
    }
    {
        // The afterimage word: no harm, and the scan ends at the overlap.
        KtDiffRun r = run("afterimage", {far, first, second}, px, py, [&](CpuState*) { set16(JO_AFTERIMAGE_TIMER, 5); });
        EXPECT_EQ(var8(JO_HEALTH), 6);
        EXPECT_EQ(var16(JO_PLAYER_HURT_TIMER), 0);
        EXPECT_EQ(var8(JO_PLAYER_HURT), 0);
        EXPECT_EQ(scan_polls(r), 1u);
    }
    for (uint16_t guard : {1, 0x15}) {
        // The guard time: no scan, one less.
        KtDiffRun r = run("guarded", {first}, px, py, [&](CpuState*) { set16(JO_PLAYER_HURT_TIMER, guard); });
        EXPECT_EQ(var8(JO_HEALTH), 6);
        EXPECT_EQ(var16(JO_PLAYER_HURT_TIMER), guard - 1);
        EXPECT_EQ(scan_polls(r), 0u);
    }
    {
        KtDiffRun r = run("stage cleared", {first}, px, py, [&](CpuState*) { set8(JO_STAGE_CLEARED, 1); });
        EXPECT_EQ(var8(JO_HEALTH), 6);
        EXPECT_EQ(scan_polls(r), 0u);
    }
    {
        // Stage flag 2 is not "cleared": the scan runs.
        run("stage flag 2", {first}, px, py, [&](CpuState*) { set8(JO_STAGE_CLEARED, 2); });
        EXPECT_EQ(var8(JO_HEALTH), 3);
    }
}

}  // namespace

}  // namespace en_jo_contact_diff_test
