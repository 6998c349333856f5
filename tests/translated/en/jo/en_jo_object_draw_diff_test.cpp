// The drawing of the enemy objects in the English build against the
// instructions rebuilt at their offsets and run by the interpreter: one
// object's animation commands, colours and mirror rule, and the three
// drawing passes with the colour reset; what reaches the driver's sprite
// service is checked against the rules written here.
#include <gtest/gtest.h>

#include "tests/translated/en/jo/en_jo_objects_fixture.h"
#include "tests/translated/en/jo/en_jo_objects_listing.h"

namespace en_jo_object_draw_diff_test {

namespace {

// The overlay's animation data: type 3 has its step table at 0500h, type 4
// a table of sets whose set 1 is the same step table, type 1Ch the same.
enum : uint16_t { STEPS = 0x0500, PARTS = 0x0540, SETS = 0x0480 };

struct Put {
    uint8_t bh, bl;
    uint16_t cx, dx;
};

struct EnJoDrawDiff : EnJoObjectsDiff {
    void SetUp() override {
        EnJoObjectsDiff::SetUp();
        eput16(KT_OBJ_PICTURES + 2 * 3, STEPS);
        eput16(KT_OBJ_PICTURES + 2 * 4, SETS);
        eput16(KT_OBJ_PICTURES + 2 * 0x1C, STEPS);
        eput16(SETS + 2, STEPS);
        // 0: slot 2, sprite 7; 1: the parts; 2: hold 2; 3: slot 3, sprite 9;
        // 4: stop; 5: select; 6: restart; 7: end (its second word, entry 3,
        // is what the select shows for selector 7).
        const uint16_t steps[8][2] = {{0, 0x0702},      {PARTS, 0},  {0xFFFE, 2},      {0, 0x0903},
                                      {0xFFFC, 0},      {0xFFFB, 0}, {0xFFFF, 0},      {0xFFFD, STEPS + 12}};
        for (int n = 0; n < 8; n++) {
            eput16((uint16_t)(STEPS + 4 * n), steps[n][0]);
            eput16((uint16_t)(STEPS + 4 * n + 2), steps[n][1]);
        }
        // Parts: slot 1 sprite 3 at (+2, -1); slot 6 sprite 4 at (-3, +5).
        const uint8_t parts[] = {1, 3, 2, 0xFF, 6, 4, 0xFD, 5};
        for (int n = 0; n < 8; n++) eput8((uint16_t)(PARTS + n), parts[n]);
        eput16(PARTS + 8, 0xFFFF);
        set_camera(10, 20);
        set16(JO_VIEW_OFFSET, 1);
        set16(JO_VIEW_OFFSET + 2, 2);
    }
    // The sprite puts of the last run (both runs call the driver).
    std::vector<Put> puts(size_t runs = 2) {
        std::vector<Put> v;
        for (const KtJoCall& c : kt_jo_calls_of(kt_jo_grp_names[0]))
            if (c.off == kt_jo_grp(0, 5)) v.push_back({rt_hi(c.regs.bx), rt_lo(c.regs.bx), c.regs.cx, c.regs.dx});
        std::vector<Put> last(v.begin() + (long)(v.size() / runs * (runs - 1)), v.end());
        return last;
    }
};

// One object: each animation command, the colours of a hit (none at 5,
// F0h at 4, D0h at 3), the colour byte, the carrier's colour and its 0Eh,
// the mirror rule, the freeze of every animation and the frozen objects'
// skipped frames; the screen place from the camera and view offset.
TEST_F(EnJoDrawDiff, ObjectDrawingAgreesWithItsInstructions) {
    KtBytes bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_draw_object_listing(E), &bytes, &error)) << error;
    KtDiffRoutine s = routine(0x4CA5, bytes, 0x4CA5, jo_4ca5);
    s.callees = {{0x0E6C, jo_grp_call}, {0x47AE, jo_47ae}};
    struct Case {
        const char* name;
        uint8_t type, set, step, hold, select, hurt, colour, mirror, direction, freeze, frozen;
        uint16_t timer;
        int carrier_hurt, carrier_colour;  // -1: no carrier
        uint8_t step_after, hold_after, active_after;
        std::vector<Put> want;
    };
    // x 50, y 100: the screen place 50 - 10 - 1 = 39, 100 - 20 - 2 = 78.
    const Put single0{0x02, 7, 39, 78}, single3{0x03, 9, 39, 78};
    const Put part0{0x01, 3, 41, 77}, part1{0x06, 4, 36, 83};
    const Case cases[] = {
        {"a single sprite", 3, 0xFF, 0, 0, 0, 0, 0x0E, 0, 0, 0, 0, 0, -1, 0, 1, 0, 1, {single0}},
        {"through the set table", 4, 1, 0, 0, 0, 0, 0x0E, 0, 0, 0, 0, 0, -1, 0, 1, 0, 1, {single0}},
        {"the parts", 3, 0xFF, 1, 0, 0, 0, 0x0E, 0, 0, 0, 0, 0, -1, 0, 2, 0, 1, {part0, part1}},
        {"hold, counting", 3, 0xFF, 2, 1, 0, 0, 0x0E, 0, 0, 0, 0, 0, -1, 0, 2, 2, 1, {part0, part1}},
        {"hold, over", 3, 0xFF, 2, 2, 0, 0, 0x0E, 0, 0, 0, 0, 0, -1, 0, 3, 0, 1, {part0, part1}},
        {"stop", 3, 0xFF, 4, 0, 0, 0, 0x0E, 0, 0, 0, 0, 0, -1, 0, 4, 0, 1, {single3}},
        {"select", 3, 0xFF, 5, 0, 7, 0, 0x0E, 0, 0, 0, 0, 0, -1, 0, 5, 0, 1, {single3}},
        {"restart", 3, 0xFF, 6, 5, 0, 0, 0x0E, 0, 0, 0, 0, 0, -1, 0, 1, 0, 1, {single0}},
        {"end", 3, 0xFF, 7, 0, 0, 0, 0x0E, 0, 0, 0, 0, 0, -1, 0, 7, 0, 0, {}},
        {"hurt 5: no colour", 3, 0xFF, 0, 0, 0, 5, 0x0E, 0, 0, 0, 0, 0, -1, 0, 1, 0, 1, {single0}},
        {"hurt 4", 3, 0xFF, 0, 0, 0, 4, 0x0E, 0, 0, 0, 0, 0, -1, 0, 1, 0, 1, {{0xF2, 7, 39, 78}}},
        {"hurt 3", 3, 0xFF, 0, 0, 0, 3, 0x0E, 0, 0, 0, 0, 0, -1, 0, 1, 0, 1, {{0xD2, 7, 39, 78}}},
        {"hurt 2, colour 0Bh", 3, 0xFF, 0, 0, 0, 2, 0x0B, 0, 0, 0, 0, 0, -1, 0, 1, 0, 1, {{0xB2, 7, 39, 78}}},
        {"carrier hurt 4", 3, 0xFF, 0, 0, 0, 0, 0x0E, 0, 0, 0, 0, 0, 4, 0x0E, 1, 0, 1, {{0xF2, 7, 39, 78}}},
        {"carrier colour 1", 3, 0xFF, 0, 0, 0, 4, 0x0E, 0, 0, 0, 0, 0, 0, 0x01, 1, 0, 1, {{0x12, 7, 39, 78}}},
        {"carrier 0Eh: its own", 3, 0xFF, 0, 0, 0, 3, 0x0E, 0, 0, 0, 0, 0, 0, 0x0E, 1, 0, 1, {{0xD2, 7, 39, 78}}},
        {"carrier hurt 5: none", 3, 0xFF, 0, 0, 0, 3, 0x0E, 0, 0, 0, 0, 0, 5, 0x01, 1, 0, 1, {single0}},
        {"mirrored, facing right", 3, 0xFF, 1, 0, 0, 0, 0x0E, 1, 0x40, 0, 0, 0, -1, 0, 2, 0, 1,
         {{0x02, 3, 41, 77}, part1}},
        {"mirrored, facing down", 3, 0xFF, 1, 0, 0, 0, 0x0E, 1, 0x80, 0, 0, 0, -1, 0, 2, 0, 1, {part0, part1}},
        {"mirrored, facing left", 3, 0xFF, 1, 0, 0, 0, 0x0E, 1, 0xC0, 0, 0, 0, -1, 0, 2, 0, 1,
         {{0x01, 3, 37, 77}, {0x06, 4, 42, 83}}},
        {"mirror 2 negates nothing", 3, 0xFF, 1, 0, 0, 0, 0x0E, 2, 0xC0, 0, 0, 0, -1, 0, 2, 0, 1, {part0, part1}},
        {"frozen animation", 3, 0xFF, 0, 0, 0, 0, 0x0E, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, {single0}},
        {"frozen hold", 3, 0xFF, 2, 1, 0, 0, 0x0E, 0, 0, 1, 0, 0, -1, 0, 2, 1, 1, {part0, part1}},
        {"time stop, type 1Ch", 0x1C, 0xFF, 0, 0, 0, 0, 0x0E, 0, 0, 0, 1, 1, -1, 0, 0, 0, 1, {single0}},
        {"time stop, its fourth frame", 0x1C, 0xFF, 0, 0, 0, 0, 0x0E, 0, 0, 0, 1, 4, -1, 0, 1, 0, 1, {single0}},
        {"time stop, hold", 0x1C, 0xFF, 2, 1, 0, 0, 0x0E, 0, 0, 0, 1, 1, -1, 0, 2, 1, 1, {part0, part1}},
        {"time stop, type 3", 3, 0xFF, 0, 0, 0, 0, 0x0E, 0, 0, 0, 1, 1, -1, 0, 1, 0, 1, {single0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        kt_jo_calls.clear();
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {k.name, [&](CpuState* c) {
                                                   live(4, 50, 100);
                                                   s8(4, JO_OBJ_TYPE, k.type);
                                                   s8(4, JO_OBJ_PICTURE_SET, k.set);
                                                   s8(4, JO_OBJ_ANIM_STEP, k.step);
                                                   s8(4, JO_OBJ_ANIM_HOLD, k.hold);
                                                   s8(4, JO_OBJ_PATTERN_JUMP, k.select);
                                                   s8(4, JO_OBJ_FLASH_TIMER, k.hurt);
                                                   s8(4, JO_OBJ_TINT, k.colour);
                                                   s8(4, JO_OBJ_MIRRORED, k.mirror);
                                                   s8(4, JO_OBJ_DIRECTION, k.direction);
                                                   if (k.carrier_hurt >= 0) {
                                                       live(9, 0, 0);
                                                       s8(9, JO_OBJ_FLASH_TIMER, (uint8_t)k.carrier_hurt);
                                                       s8(9, JO_OBJ_TINT, (uint8_t)k.carrier_colour);
                                                       s8(4, JO_OBJ_PARENT, 9);
                                                   }
                                                   set8(JO_REDRAW_ONLY, k.freeze);
                                                   set8(JO_TIME_STOP, k.frozen);
                                                   set16(JO_SPECIAL_TIMER, k.timer);
                                                   at_home(c);
                                                   c->si = rec(4);
                                                   c->ax = k.type;
                                                   c->dx = k.step;
                                                   c->bx = (uint16_t)(0x5500 | k.set);
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(f8(4, JO_OBJ_ANIM_STEP), k.step_after);
        EXPECT_EQ(f8(4, JO_OBJ_ANIM_HOLD), k.hold_after);
        EXPECT_EQ(f8(4, JO_OBJ_ACTIVE), k.active_after);
        std::vector<Put> got = puts();
        ASSERT_EQ(got.size(), k.want.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].bh, k.want[i].bh) << i;
            EXPECT_EQ(got[i].bl, k.want[i].bl) << i;
            EXPECT_EQ(got[i].cx, k.want[i].cx) << i;
            EXPECT_EQ(got[i].dx, k.want[i].dx) << i;
        }
        // BP, ES and SI kept.
        EXPECT_EQ(r.translation.regs.w[6], before.w[6]);
        EXPECT_EQ(r.translation.regs.w[10], before.w[10]);
        EXPECT_EQ(r.translation.regs.w[4], before.w[4]);
    }
}

// The three passes: the back pass draws the active records in view whose
// class is neither 3 nor 5 nor has bit 7; the front pass those of class 5
// in view, then those of class 3 in view or not; every record's colour
// byte back to 0Eh after the front pass; every register kept.
TEST_F(EnJoDrawDiff, DrawingPassesAgreeWithTheirInstructions) {
    KtBytes bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_draw_passes_listing(), &bytes, &error)) << error;
    struct Rec {
        uint8_t cls, active, in_view;
        bool back, front;
    } recs[] = {
        {0, 1, 1, true, false},    {2, 1, 1, true, false},  {3, 1, 1, false, true}, {3, 1, 0, false, true},
        {5, 1, 1, false, true},    {5, 1, 0, false, false}, {0x85, 1, 1, false, false},
        {0x83, 1, 1, false, false}, {0x80, 1, 1, false, false}, {0, 1, 0, false, false}, {0, 0, 1, false, false},
        {3, 2, 1, false, false},   {4, 1, 1, true, false},
    };
    const int n = (int)(sizeof recs / sizeof recs[0]);
    for (int front = 0; front < 2; front++) {
        SCOPED_TRACE(front ? "the front pass" : "the back pass");
        KtDiffRoutine s = front ? routine(0x45BE, bytes, 0x4601, jo_4601) : routine(0x45BE, bytes, 0x45BE, jo_45be);
        s.callees = {{0x4CA5, jo_4ca5}, {0x0E6C, jo_grp_call}};
        kt_jo_calls.clear();
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {"the table", [&](CpuState* c) {
                                                   for (int k = 0; k < (int)JO_OBJ_COUNT; k++) {
                                                       live(k, 0, 0);
                                                       s8(k, JO_OBJ_ACTIVE, 0);
                                                       s8(k, JO_OBJ_TINT, 0x0B);
                                                   }
                                                   for (int k = 0; k < n; k++) {
                                                       live(k, (uint16_t)(20 + k), 100);
                                                       s8(k, JO_OBJ_TYPE, 3);
                                                       s8(k, JO_OBJ_CLASS, recs[k].cls);
                                                       s8(k, JO_OBJ_ACTIVE, recs[k].active);
                                                       s8(k, JO_OBJ_IN_VIEW, recs[k].in_view);
                                                       s8(k, JO_OBJ_TINT, 0x0B);
                                                   }
                                                   at_home(c);
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        EXPECT_EQ(kt_jo_changed(before, r.translation.regs), "");
        // The records drawn, by their screen columns, in the order drawn:
        // the front pass's class 5 first, then its class 3.
        std::vector<int> want, got;
        for (int pass = 0; pass < 2; pass++)
            for (int k = 0; k < n; k++) {
                bool drawn = front ? recs[k].front && recs[k].cls == (pass ? 3 : 5) : recs[k].back && pass == 0;
                if (drawn) want.push_back(k);
            }
        for (const Put& p : puts()) got.push_back(p.cx - (20 - 11));
        EXPECT_EQ(got, want);
        for (int k = 0; k < (int)JO_OBJ_COUNT; k++) EXPECT_EQ(f8(k, JO_OBJ_TINT), front ? 0x0E : 0x0B) << k;
    }
}

}  // namespace

}  // namespace en_jo_object_draw_diff_test
