// The line, outline and filled box rebuilt from their steps as a listing at
// the driver's offsets (every return offset and polling key that the
// description states asserted), run by the interpreter against their
// translations from the same machine state: registers, count, memory, both
// pages, GRCG and the polling points must agree. The services count their
// whole stretch where it begins, the instructions behind their calls too,
// so at the line core's polling point they run ahead by those (3 for the
// line service, up to 47 for the outline's first edge).
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_virura.h"
#include "translated/ja/virura/virura.h"
#include "translated/programs/programs.h"

// The listing (virura_lines_listing_body.asm), assembled after the head.
extern const char* const virura_lines_listing_body;

namespace virura_lines_diff_test {

namespace {

std::string lines_listing() { return kt_listing_head(0) + virura_lines_listing_body; }

[[maybe_unused]] const bool lines_checked = kt_check_register("VIRURA.COM", "line routines", lines_listing);

struct ViruraLinesDiff : KtViruraTest, KtViruraBuild {
    KtDiffRoutine diff_routine(uint16_t entry, TranslatedFn fn) {
        static KtBytes code;
        if (code.empty()) {
            std::string error;
            EXPECT_TRUE(kt_nasm(lines_listing(), &code, &error)) << error;
        }
        KtDiffRoutine s = kt_virura_diff_routine(seg, code, 0x4A25, entry, fn, build_module());
        s.callees.push_back({0x4779, virura_4779});
        s.far_call = true;
        return s;
    }
    // The corners, the colour, the screen's lines, both pages random, the
    // access page.
    static KtDiffCase corners(const char* name, uint16_t seg, uint16_t cx, uint16_t dx, uint16_t si, uint16_t di,
                              uint16_t bx, uint16_t lines = 400) {
        return {name, [=](CpuState* c) {
                    kt_poke16(*c, kt_lin(seg, grp_screen_lines), lines);
                    kt_vram_restore_random(cx + di);
                    pc98_out8(c, 0xA6, (cx ^ dx) & 1);
                    c->cx = cx, c->dx = dx, c->si = si, c->di = di, c->bx = bx;
                    c->ax = 0x1111, c->bp = 0x2222, c->ds = 0x3333, c->es = 0x4444;
                    c->flags = 0x0202;
                }};
    }
};

TEST_P(ViruraLinesDiff, LinesAgreeWithTheirInstructions) {
    EXPECT_EQ(kt_diff_expect_ahead(cpu, diff_routine(0x4B69, virura_4b69),
                             {corners("point", seg, 5, 5, 5, 5, 0x0107),
                              corners("horizontal, off the right", seg, 630, 5, 650, 5, 3),
                              corners("vertical up", seg, 3, 50, 3, 0, 15),
                              corners("vertical below the lines", seg, 100, 188, 100, 200, 2, 192),
                              corners("diagonal up", seg, 0, 40, 40, 0, 9),
                              corners("shallow, right to left", seg, 300, 0, 0, 20, 4),
                              corners("steep down", seg, 10, 10, 30, 300, 0),
                              corners("steep up", seg, 10, 300, 30, 10, 6),
                              corners("y wrapping", seg, 50, 3, 40, 0xFFFC, 1),
                              corners("colour 16", seg, 1, 1, 9, 9, 16)},
                                   3),
              10);
}

TEST_P(ViruraLinesDiff, BoxesAgreeWithTheirInstructions) {
    EXPECT_EQ(kt_diff_expect_ahead(cpu, diff_routine(0x4AFA, virura_4afa),
                             {corners("filled", seg, 136, 262, 528, 392, 9),
                              corners("filled, corners swapped", seg, 528, 392, 136, 262, 9),
                              corners("no whole byte", seg, 8, 40, 15, 60, 5),
                              corners("a count of FFFFh", seg, 9, 10, 15, 11, 5),
                              corners("equal x", seg, 200, 10, 200, 50, 0x770B),
                              corners("equal y", seg, 300, 90, 100, 90, 11),
                              corners("one row", seg, 0, 7, 640, 8, 3)},
                                   3),
              7);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, diff_routine(0x4A25, virura_4a25),
                             {corners("outline", seg, 100, 50, 300, 150, 13),
                              corners("outline, corners swapped", seg, 300, 150, 100, 50, 13),
                              corners("bottom on the limit", seg, 20, 100, 640, 192, 7, 192),
                              corners("x past 640", seg, 10, 10, 700, 20, 7),
                              corners("left x past 640", seg, 700, 10, 650, 20, 7),
                              corners("y past the limit", seg, 10, 10, 20, 193, 7, 192),
                              corners("top past the limit", seg, 10, 300, 20, 200, 7, 192),
                              corners("equal x", seg, 100, 420, 100, 380, 13),
                              corners("equal y", seg, 100, 420, 20, 420, 13)},
                                   47),
              9);
}

KT_VIRURA_BUILDS(ViruraLinesDiff);

}  // namespace

}  // namespace virura_lines_diff_test
