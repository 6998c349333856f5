// The platform probe in the English build against its instructions rebuilt
// at its offset and run by the interpreter: a point at each edge of a
// platform's box, a mirrored offset, a left edge clamped to 0, a top above
// the map, the records that do not count, and a platform found late in the
// table. Both runs must agree in registers, memory, instruction counts and
// polling points; the answer is checked against the box, and BX, SI and BP
// come back as they went in.
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/en/jo/en_jo_platforms_listing.h"
#include "translated/en/jo/en_jo.h"
#include "translated/ja/jo/jo_objects.h"

namespace en_jo_platforms_diff_test {

namespace {

struct EnJoPlatformsDiff : KtJoTest {
    EnJoPlatformsDiff() { program = &en_jo_module; }
    void SetUp() override {
        KtJoTest::SetUp();
        place();
        KtBytes bytes;
        std::string error;
        ASSERT_TRUE(kt_nasm(en_jo_platforms_listing(), &bytes, &error)) << error;
        kt_image_put(image, 0x398C, bytes);
    }
    struct Platform {
        unsigned n;
        uint8_t active, in_view, solid, mirrored, direction;
        int8_t dx, dy;
        uint16_t x, y, half_width, height;
    };
    // The point (px, py) with AX = ax against the table holding `platforms`
    // only; returns AX.
    uint16_t run(const char* name, std::vector<Platform> platforms, uint16_t px, uint16_t py, uint16_t ax) {
        KtDiffRoutine s = kt_diff_routine(twin, image, 0x398C, jo_probe_platforms);
        s.seg = L;
        s.callees = {{0x3E18, jo_mirror_offset}};
        KtRegs before{};
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&](CpuState* c) {
                                                   kt_jo_mark_registers(c, data_seg());
                                                   c->ds = data_seg();
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   for (unsigned n = 0; n < JO_OBJ_COUNT; n++)
                                                       for (uint16_t i = 0; i < JO_OBJ_SIZE; i++)
                                                           set8((uint16_t)(jo_object_at(n) + i), 0);
                                                   for (const Platform& p : platforms) {
                                                       uint16_t o = jo_object_at(p.n);
                                                       set8(o + JO_OBJ_ACTIVE, p.active);
                                                       set8(o + JO_OBJ_IN_VIEW, p.in_view);
                                                       set8(o + JO_OBJ_SOLID_BODY, p.solid);
                                                       set8(o + JO_OBJ_MIRRORED, p.mirrored);
                                                       set8(o + JO_OBJ_DIRECTION, p.direction);
                                                       set8(o + JO_OBJ_HIT_DX, (uint8_t)p.dx);
                                                       set8(o + JO_OBJ_HIT_DY, (uint8_t)p.dy);
                                                       set16(o + JO_OBJ_X, p.x);
                                                       set16(o + JO_OBJ_Y, p.y);
                                                       set16(o + JO_OBJ_HALF_WIDTH, p.half_width);
                                                       set16(o + JO_OBJ_HEIGHT, p.height);
                                                   }
                                                   c->ax = ax;
                                                   c->cx = px;
                                                   c->dx = py;
                                                   before = kt_regs(*c);
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.listing.end, "return") << name;
        std::string changed = kt_jo_changed(before, r.translation.regs);
        EXPECT_TRUE(changed == "ax" || changed == "") << name << ": " << changed;
        // One polling point per record passed.
        EXPECT_LE(r.translation.polls.size(), (size_t)JO_OBJ_COUNT) << name;
        return r.translation.regs.w[0];
    }
};

TEST_F(EnJoPlatformsDiff, AgreesWithItsInstructions) {
    // The box: x 40 + 2 - 6 to 40 + 2 + 6 (36 to 48, right edge out), y
    // 100 - 4 - 20 to 100 - 4 (76 to 96).
    const Platform box = {7, 1, 1, 1, 0, 0, 2, -4, 40, 100, 6, 20};
    struct Case {
        const char* name;
        uint16_t x, y, ax, answer;
    } cases[] = {
        {"left edge", 36, 90, 8, 9},   {"left of it", 35, 90, 8, 8}, {"inside right", 47, 90, 0, 1},
        {"right edge", 48, 90, 0, 0},  {"foot line", 40, 96, 2, 3},  {"below", 40, 97, 2, 2},
        {"top line", 40, 76, 4, 5},    {"above", 40, 75, 4, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.name, {box}, c.x, c.y, c.ax), c.answer) << c.name;

    // Mirrored and facing left: the offset turns, x 38 +- 6.
    Platform mirrored = box;
    mirrored.mirrored = 1;
    mirrored.direction = 0xC0;
    EXPECT_EQ(run("mirrored left edge", {mirrored}, 32, 90, 0), 1);
    EXPECT_EQ(run("mirrored right edge", {mirrored}, 44, 90, 0), 0);
    // Left below 0 counts from 0; a top above the map takes every point
    // down to the foot line.
    Platform low = {3, 1, 1, 1, 0, 0, 0, 0, 2, 0x10, 6, 0x20};
    EXPECT_EQ(run("clamped left edge", {low}, 0, 0x08, 0), 1);
    EXPECT_EQ(run("clamped right edge", {low}, 8, 0x08, 0), 0);
    EXPECT_EQ(run("top above the map", {low}, 4, 0, 0), 1);
    // Records that are free, out of view or not solid do not count; the
    // last record does.
    for (int which = 0; which < 3; which++) {
        Platform p = box;
        (which == 0 ? p.active : which == 1 ? p.in_view : p.solid) = which == 2 ? 2 : 0;
        EXPECT_EQ(run("not counted", {p}, 40, 90, 8), 8) << which;
    }
    Platform last = box;
    last.n = JO_OBJ_COUNT - 1;
    Platform miss = box;
    miss.n = 0;
    miss.x = 200;
    EXPECT_EQ(run("last record", {miss, last}, 40, 90, 0), 1);
    EXPECT_EQ(run("empty table", {}, 40, 90, 6), 6);
}

}  // namespace

}  // namespace en_jo_platforms_diff_test
