// The map draw through the EGC against its rebuilt instructions, run by the
// interpreter from the same machine state (registers, count, memory, both
// pages, GRCG, EGC and the polling points), and the states and charges its
// description gives for the routines and inner entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_virura.h"
#include "tests/translated/ja/virura/virura_listing.h"
#include "tests/translated/ja/virura/virura_map_fixture.h"
#include "tests/translated/ja/virura/virura_map_listing.h"
#include "translated/ja/virura/virura.h"
#include "translated/programs/programs.h"

namespace virura_map_diff_test {

namespace {

// The count of a stretch that holds a call runs on over the call, so the
// translation is ahead at the callee's polling points by the instructions
// after the call in that stretch (59 at most, the shift pass).
const uint64_t AHEAD = 64;

// Register words of a run's end state (CpuState order).
enum { R_DX = 3, R_SI = 4, R_DI = 5, R_DS = 9 };

struct ViruraMapDiff : KtViruraTest, KtViruraBuild {
    uint16_t map_seg = 0;
    ViruraMap map = virura_map_random(24, 15, 21, {0x40, 0xC0, 0xFF, 0x00, 0x3F, 0xBF});
    KtVram vram = kt_vram_random(22);

    void SetUp() override {
        KtViruraTest::SetUp();
        map_seg = dos_lower_mem_top(0x0100);
    }
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn, std::vector<uint16_t> pushed = {}) {
        KtDiffRoutine s;
        s.module = build_module();
        s.image = kt_virura_image();
        KtBytes frame, map_draw;
        std::string error;
        EXPECT_TRUE(kt_nasm(virura_listing_source(), &frame, &error)) << error;
        EXPECT_TRUE(kt_nasm(virura_map_listing_source(), &map_draw, &error)) << error;
        // EGC on and off from the one listing, the map draw from the other.
        kt_image_put(s.image, 0x004C, KtBytes(frame.begin() + 0x004C, frame.begin() + 0x00D6));
        kt_image_put(s.image, 0x00D6, KtBytes(map_draw.begin() + 0x00D6, map_draw.end()));
        s.seg = seg;
        s.sp = 0x7F00;
        s.entry = entry;
        s.fn = fn;
        s.pushed = pushed;
        return s;
    }
    // The machine for one case: the pages, the map, the caller's stack away
    // from the driver segment, DS:SI and DS:BP at a map cell.
    void base(CpuState* c, int col = 3, int row = 2) {
        kt_virura_egc_off(c);  // whatever an earlier run left
        kt_vram_restore(vram);
        pc98_out8(c, 0xA6, 1);
        kt_poke_bytes(*c, kt_lin(map_seg, 0), virura_map_bytes(map));
        c->ss = stack_seg;
        c->sp = 0x0F00;
        c->ds = map_seg;
        c->si = (uint16_t)(4 + row * map.w + col);
        c->bp = (uint16_t)(c->si + map.w * map.h);
        c->ax = 0x1357;
        c->bx = 0x2468;
        c->cx = 0x0BAD;
        c->dx = 0x0A00;
        c->di = 0x4321;
        vars(c, 0, 12, 1, 0);
        set16(c, grp_map_width, (uint16_t)map.w);
        set16(c, grp_map_height, (uint16_t)map.h);
        set16(c, grp_map_segment, map_seg);
    }
    void vars(CpuState* c, uint8_t first, uint8_t end, uint8_t row, uint8_t attr) {
        set8(c, grp_map_row_first, first);
        set8(c, grp_map_row_end, end);
        set8(c, grp_map_row, row);
        set8(c, grp_attribute_flag, attr);
    }
    void set8(CpuState* c, uint16_t off, uint8_t v) { kt_poke8(*c, kt_lin(seg, off), v); }
    void set16(CpuState* c, uint16_t off, uint16_t v) { kt_poke16(*c, kt_lin(seg, off), v); }
    // The attribute byte of the cell at DS:BP.
    void attr_here(CpuState* c, uint8_t v) { kt_poke8(*c, kt_lin(c->ds, c->bp), v); }
};

// The whole service, far-called: alignments of x and y, both modes with the
// settle, bands and attributes, the empty window, and a reversed band with
// x AND 3 = 3, whose column save runs over the variables behind the buffer.
TEST_P(ViruraMapDiff, Service) {
    KtDiffRoutine s = routine(0x00D6, virura_00d6);
    s.far_call = true;
    s.max_instructions = 20000000;
    struct Case {
        const char* name;
        int x, y;
        uint16_t mode;
        uint8_t first, end, attr;
        uint16_t last_x, step;
    };
    const Case cases[] = {
        {"x 8 y 16", 8, 16, 1, 0, 12, 0, 0, 0},
        {"x 7 y 5", 7, 5, 1, 0, 12, 0, 0, 0},
        {"x 5 y 0, band 3-6, attributes", 5, 0, 1, 3, 6, 1, 0, 0},
        {"x 6 y 15, mode 0, same even x, attributes", 6, 15, 0, 0, 12, 1, 6, 1},
        {"x 9 y 33, mode 0, same odd x", 9, 33, 0, 0, 12, 0, 9, 0xFFFF},
        {"x 14 y 1, mode 0, new x", 14, 1, 0, 2, 11, 0, 3, 0},
        {"x 3 y 47, band 8-12, attributes", 3, 47, 1, 8, 12, 1, 0, 0},
        {"x 4 y 0, no band", 4, 0, 0, 0xFF, 12, 0, 4, 1},
        {"x 7 y 1, band 6-3", 7, 1, 1, 6, 3, 0, 0, 0},
        {"x 13 y 2, band 6-3", 13, 2, 1, 6, 3, 0, 0, 0},
        {"x 12 y 32, DF set", 12, 32, 1, 0, 12, 1, 0, 0},
        {"x 11 y 7, DF set", 11, 7, 1, 0, 12, 0, 0, 0},
    };
    std::vector<KtDiffCase> inputs;
    for (const Case& k : cases)
        inputs.push_back({k.name, [this, k](CpuState* c) {
                              base(c);
                              vars(c, k.first, k.end, 7, k.attr);
                              set16(c, grp_map_last_x, k.last_x);
                              set16(c, grp_map_x_step, k.step);
                              c->di = (uint16_t)k.x, c->bx = (uint16_t)k.y, c->cx = (uint16_t)map.w;
                              c->dx = (uint16_t)map.h, c->si = k.mode;
                              // DF as the caller leaves it: the strip save and the
                              // whole cells follow it (the driver's behaviour).
                              c->flags = std::string(k.name).find("DF set") != std::string::npos ? 0x0602 : 0x0202;
                          }});
    EXPECT_EQ(kt_diff_expect_ahead(cpu, s, inputs, AHEAD), (int)inputs.size());
}

// The service's inner entries from the states their table gives: the far
// return, then the words the service pushed before the entry.
TEST_P(ViruraMapDiff, ServiceEntries) {
    // PUSHA (AX CX DX BX SP BP SI DI), PUSH DS, PUSH ES of the caller.
    const std::vector<uint16_t> pushes = {0x1111, 0x0018, 0x000F, 0x0014, 0x0EF0, 0x2222, 0x0001, 0x0005, 0x0555, 0x0666};
    auto entry = [this](uint16_t off, TranslatedFn fn, std::vector<uint16_t> words) {
        KtDiffRoutine s = routine(off, fn, words);
        s.far_call = true;
        return s;
    };
    EXPECT_EQ(kt_diff_expect_ahead(cpu, entry(0x00E0, virura_00e0, pushes),
                                   {{"mode 1", [&](CpuState* c) {
                                         base(c);
                                         c->di = 5, c->bx = 20, c->cx = (uint16_t)map.w, c->dx = (uint16_t)map.h;
                                         set16(c, grp_map_x, 5);
                                         c->ax = 1;
                                     }}},
                                   AHEAD),
              1);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, entry(0x0190, virura_0190, pushes),
                                   {{"x AND 3 = 2", [&](CpuState* c) {
                                         base(c, 4, 1);
                                         set16(c, grp_map_x, 18);
                                         set16(c, grp_map_y, 16);
                                         c->dx = 0;
                                         c->ax = 2;
                                         kt_virura_egc_on(c);
                                     }}},
                                   AHEAD),
              1);
    // The shift pass of band 2-5: the first row's BP and SI, then the band
    // start twice (0230h, 0245h: EGC off) or the band start and its lines
    // (026Fh: EGC on with the shift set).
    auto shift_words = [pushes](bool on) {
        std::vector<uint16_t> w = pushes;
        for (uint16_t v : {(uint16_t)(4 + 24 * 15), (uint16_t)4, (uint16_t)(2 * 1280), (uint16_t)(on ? 48 : 2 * 1280)})
            w.push_back(v);
        return w;
    };
    auto shift = [this](uint16_t x, bool on) {
        return [this, x, on](CpuState* c) {
            base(c);
            set16(c, grp_map_x, x);
            set16(c, grp_map_y, 3);
            vars(c, 2, 5, 0, 0);
            c->cx = 48;
            c->di = 2 * 1280;
            if (on) {
                c->si = c->di;
                kt_virura_egc_on(c);
                pc98_out16(c, 0x4AC, 0x0008);
                pc98_out16(c, 0x4AE, 0x026F);
                c->ds = c->es = 0xA800;
                c->ax = 48;
            }
        };
    };
    EXPECT_EQ(kt_diff_expect_ahead(cpu, entry(0x0230, virura_0230, shift_words(false)),
                                   {{"x 7", shift(7, false)}, {"x 9", shift(9, false)}}, AHEAD),
              2);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, entry(0x0245, virura_0245, shift_words(false)),
                                   {{"x 11, three planes saved", [&](CpuState* c) {
                                         shift(11, false)(c);
                                         c->si = (uint16_t)(grp_column_buffer + 3 * 192);
                                     }}},
                                   AHEAD),
              1);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, entry(0x026F, virura_026f, shift_words(true)),
                                   {{"x 7", shift(7, true)}, {"x 5", shift(5, true)}}, AHEAD),
              2);
}

// One cell of a partial row: attribute flag x attribute x row window, with
// the charges 27 + 4 x lines (31 with the flag), 9, 8 to 14.
TEST_P(ViruraMapDiff, PartialRowCell) {
    KtDiffRoutine s = routine(0x0402, virura_0402);
    struct Case {
        uint8_t flag, attr, first, end;
        uint64_t charge;
    };
    const int lines = 11;
    std::vector<Case> cases;
    for (uint8_t flag : {0, 1})
        for (uint8_t attr : {0x40, 0xC0, 0xFF, 0x00, 0x3F, 0xBF}) {
            bool skip = flag && (attr & 0x40);
            uint64_t f = flag ? 4 : 0;
            cases.push_back({flag, attr, 0, 12, skip ? 9u : 27 + f + 4 * lines});
            if (!skip) {
                cases.push_back({flag, attr, 2, 12, 8 + f});   // row 1 below the window
                cases.push_back({flag, attr, 0, 1, 10 + f});   // row 1 at its end
                cases.push_back({flag, attr, 3, 1, 8 + f});    // an empty window
            }
        }
    for (const Case& k : cases) {
        std::string name = "flag " + std::to_string(k.flag) + " attr " + std::to_string(k.attr) + " window " +
                           std::to_string(k.first) + "-" + std::to_string(k.end);
        KtDiffCase input{name, [this, k](CpuState* c) {
                             base(c);
                             kt_virura_egc_on(c);
                             vars(c, k.first, k.end, 1, k.flag);
                             attr_here(c, k.attr);
                             set8(c, grp_tile_lines, lines);
                             set16(c, grp_tile_line_offset, 20);
                         }};
        KtDiffResult r = kt_diff_case(cpu, s, input);
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.translation.cycles, k.charge) << name;
    }
    // DF set: the tile number's load steps SI down, the copy still runs up;
    // tile 255 at the top of the store.
    EXPECT_EQ(kt_diff_expect(cpu, s,
                             {{"DF set", [this](CpuState* c) {
                                   base(c);
                                   kt_virura_egc_on(c);
                                   set8(c, grp_tile_lines, 5);
                                   set16(c, grp_tile_line_offset, 0);
                                   c->flags |= RT_DF;
                               }},
                              {"tile 255", [this](CpuState* c) {
                                   base(c);
                                   kt_virura_egc_on(c);
                                   kt_poke8(*c, kt_lin(c->ds, c->si), 0xFF);
                                   set8(c, grp_tile_lines, 15);
                                   set16(c, grp_tile_line_offset, 4);
                               }}}),
              2);
    // 0410h at the attribute test (AH = attribute), 0445h with CH = 1: 256
    // lines more than grp_tile_lines.
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0410, virura_0410),
                             {{"bit 40h", [this](CpuState* c) { base(c); kt_virura_egc_on(c); c->ax = 0xC012; }},
                              {"bit 40h clear", [this](CpuState* c) {
                                   base(c);
                                   kt_virura_egc_on(c);
                                   c->ax = 0xBF12;
                                   set8(c, grp_tile_lines, 3);
                                   set16(c, grp_tile_line_offset, 0);
                               }}}),
              2);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0445, virura_0445, {0x1111, 0x0222}),
                             {{"CH 1", [this](CpuState* c) {
                                   base(c);
                                   kt_virura_egc_on(c);
                                   set8(c, grp_tile_lines, 3);
                                   c->ds = c->es = 0xA800;
                                   c->si = 0x3E80 + 64 * 9;
                                   c->di = 0x0010;
                                   c->cx = 0x0100;
                               }}}),
              1);
}

// The partial-row routines and their entries: top rows for y AND 15 = 0, 1,
// 5 and 15, the bottom row, the entries with AL given or taken, the pushes,
// the jump, the shared RET.
TEST_P(ViruraMapDiff, PartialRows) {
    auto row = [this](int y, uint8_t attr) {
        return [this, y, attr](CpuState* c) {
            base(c);
            kt_virura_egc_on(c);
            vars(c, 0, 12, 0, attr);
            set16(c, grp_map_y, (uint16_t)y);
            c->dx = 2;
        };
    };
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x02B8, virura_02b8),
                                   {{"y 32", row(32, 0)}, {"y 33", row(33, 0)}, {"y 37, attributes", row(37, 1)},
                                    {"y 47", row(47, 0)}},
                                   AHEAD),
              4);
    auto bottom = [this, row](int y, uint8_t lines) {
        return [this, row, y, lines](CpuState* c) {
            row(y, 0)(c);
            set8(c, grp_tile_lines, lines);
            set16(c, grp_tile_line_offset, (uint16_t)(4 * (y & 15)));
            set8(c, grp_map_row, 11);
        };
    };
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x030D, virura_030d),
                                   {{"no partial rows", bottom(32, 16)}, {"y 37", bottom(37, 11)}}, AHEAD),
              2);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x030F, virura_030f),
                                   {{"AL 16, 15 lines", [&](CpuState* c) { bottom(33, 15)(c); c->ax = 0x0010; }},
                                    {"AL 5, 5 lines", [&](CpuState* c) { bottom(33, 5)(c); c->ax = 0x0005; }}},
                                   AHEAD),
              2);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x0316, virura_0316),
                                   {{"AL 3", [&](CpuState* c) { bottom(45, 3)(c); c->ax = 0x0003; }}}, AHEAD),
              1);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x0330, virura_0330),
                                   {{"cells 20", [&](CpuState* c) {
                                         bottom(40, 8)(c);
                                         set16(c, grp_map_cells_left, 20);
                                     }}},
                                   AHEAD),
              1);
    // 0333h: DX, BP and SI already pushed (SI on top), five cells left.
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x0333, virura_0333, {0x0A00, 0x0000, 0x0000}),
                                   {{"five cells", [&](CpuState* c) {
                                         bottom(40, 8)(c);
                                         set16(c, grp_map_cells_left, 5);
                                     }}},
                                   AHEAD),
              1);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x030C, virura_030c), {{"RET", [&](CpuState* c) { base(c); }}}), 1);
}

// The whole cell: attribute test with ZF set and clear at 0460h, the inner
// entries of the unrolled lines with DF clear and set, their charges.
TEST_P(ViruraMapDiff, WholeCell) {
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0459, virura_0459),
                             {{"drawn", [&](CpuState* c) { base(c); kt_virura_egc_on(c); }},
                              {"attribute 40h", [&](CpuState* c) {
                                   base(c);
                                   kt_virura_egc_on(c);
                                   vars(c, 0, 12, 1, 1);
                                   attr_here(c, 0x40);
                               }},
                              {"outside the window", [&](CpuState* c) { base(c); vars(c, 2, 12, 1, 1); }},
                              {"DF set", [&](CpuState* c) { base(c); kt_virura_egc_on(c); c->flags |= RT_DF; }}}),
              4);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0460, virura_0460),
                             {{"ZF set", [&](CpuState* c) {
                                   base(c);
                                   kt_virura_egc_on(c);
                                   attr_here(c, 0x40);
                                   c->ax = 0x0033;
                                   c->flags |= RT_ZF;
                               }},
                              {"ZF clear", [&](CpuState* c) {
                                   base(c);
                                   kt_virura_egc_on(c);
                                   attr_here(c, 0x40);
                                   c->ax = 0x0033;
                               }}}),
              2);
    struct Entry {
        uint16_t off;
        TranslatedFn fn;
        int row;  // tile line of the copy, or the line stepped after
        bool step;
        uint64_t charge;
    };
    const Entry entries[] = {
        {0x04A0, virura_04a0, 2, false, 3 * 14 + 4}, {0x04A2, virura_04a2, 2, true, 1 + 3 * 13 + 4},
        {0x04A4, virura_04a4, 3, false, 3 * 13 + 4}, {0x04A6, virura_04a6, 3, true, 1 + 3 * 12 + 4},
        {0x04A8, virura_04a8, 4, false, 3 * 12 + 4}, {0x04AC, virura_04ac, 5, false, 37},
        {0x04AE, virura_04ae, 5, true, 35},          {0x04B0, virura_04b0, 6, false, 34},
    };
    for (const Entry& e : entries)
        for (bool df : {false, true}) {
            std::string name = std::to_string(e.off) + (df ? " DF set" : "");
            KtDiffRoutine s = routine(e.off, e.fn, {0x1234});  // the caller's DS
            KtDiffCase input{name, [this, e, df](CpuState* c) {
                                 base(c);
                                 kt_virura_egc_on(c);
                                 c->ds = c->es = 0xA800;
                                 int sign = df ? -1 : 1;
                                 c->si = (uint16_t)(0x3E80 + 64 * 77 + 32 + sign * 4 * e.row + (e.step ? 4 * sign : 0));
                                 c->di = (uint16_t)(0x0500 + sign * 80 * e.row + (e.step ? 4 * sign : 0));
                                 c->ax = 0x004C;
                                 c->bx = 0x0055;
                                 if (df) c->flags |= RT_DF;
                             }};
            KtDiffResult r = kt_diff_case(cpu, s, input);
            EXPECT_EQ(r.difference, "") << name;
            EXPECT_EQ(r.translation.cycles, e.charge) << name;
            EXPECT_EQ(r.translation.regs.w[R_SI], 0x0055) << name;
            EXPECT_EQ(r.translation.regs.w[R_DS], 0x1234) << name;
        }
}

// Column save and put-back for x AND 3 = 0 to 3, 192 lines from line 0 and
// 1 line, the put-back's entry after a byte; charges 5, 13 + 5n, 14 + 5n.
TEST_P(ViruraMapDiff, ColumnSaveAndPutBack) {
    for (int a = 0; a < 4; a++)
        for (uint16_t lines : {192, 1}) {
            std::string name = "x AND 3 = " + std::to_string(a) + ", " + std::to_string(lines) + " lines";
            auto setup = [this, a, lines](CpuState* c) {
                base(c);
                set16(c, grp_map_x, (uint16_t)(8 + a));
                c->ax = 0xB800;
                c->cx = lines;
                c->di = 0;
                c->si = grp_column_buffer + 192;
            };
            KtDiffResult save = kt_diff_case(cpu, routine(0x035E, virura_035e), {name, setup});
            EXPECT_EQ(save.difference, "") << name;
            EXPECT_EQ(save.translation.cycles, a == 3 ? 13u + 5 * lines : 5u) << name;
            EXPECT_EQ(save.translation.regs.w[R_DX], a) << name;
            EXPECT_EQ(save.translation.regs.w[R_SI], a == 3 ? grp_column_buffer + 2 * 192 : grp_column_buffer + 192) << name;
            KtDiffResult back = kt_diff_case(cpu, routine(0x0335, virura_0335), {name, setup});
            EXPECT_EQ(back.difference, "") << name;
            EXPECT_EQ(back.translation.cycles, a == 3 ? 14u + 5 * lines : 5u) << name;
            EXPECT_EQ(back.translation.regs.w[R_DI], 0) << name;
        }
    // 034Eh: the entry SI, CX and DI on the stack, four lines left.
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x034E, virura_034e, {0x0050, 5, grp_column_buffer}),
                             {{"four lines left", [this](CpuState* c) {
                                   base(c);
                                   set16(c, grp_map_x, 3);
                                   c->es = 0xE000;
                                   c->si = grp_column_buffer + 1;
                                   c->di = 0x0051;
                                   c->cx = 4;
                               }}}),
              1);
}

// The strip save and put-back, their entries, and the round trip.
TEST_P(ViruraMapDiff, StripSaveAndPutBack) {
    auto df = [this](bool set) {
        return [this, set](CpuState* c) {
            base(c);
            if (set) c->flags |= RT_DF;
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x05FB, virura_05fb), {{"DF clear", df(false)}, {"DF set", df(true)}}),
              2);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x063B, virura_063b), {{"DF clear", df(false)}, {"DF set", df(true)}}),
              2);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x061E, virura_061e, {0x0777, 0x0888}),
                             {{"third plane", [&](CpuState* c) {
                                   base(c);
                                   c->es = c->cs;
                                   c->di = grp_strip_buffer + 8;
                               }}}),
              1);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0645, virura_0645),
                             {{"first plane", [&](CpuState* c) {
                                   base(c);
                                   c->ds = c->cs;
                                   c->si = grp_strip_buffer;
                                   c->di = 0x3C00;
                               }}}),
              1);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x00B8, virura_00b8), {{"RET", df(false)}}), 1);

    // The round trip leaves offsets 3C00h-3C03h of every plane as they were.
    place();
    kt_virura_egc_off(cpu);
    kt_vram_restore(vram);
    pc98_out8(cpu, 0xA6, 1);
    ASSERT_TRUE(call(virura_05fb));
    EXPECT_EQ(cpu->di, grp_strip_buffer + 16);
    EXPECT_EQ(cpu->ax, 0xE000);
    for (int plane = 0; plane < 4; plane++)
        for (int b = 0; b < 4; b++) video_vram.vram_bytes[VIDEO_PAGE_BYTES + plane * VIDEO_PLANE_BYTES + 0x3C00 + b] ^= 0xFF;
    ASSERT_TRUE(call(virura_063b));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), vram), "");
    EXPECT_EQ(cpu->ds, seg);
    EXPECT_EQ(cpu->si, grp_strip_buffer + 16);
}

// The left column and its cells: x AND 3 = 0 to 3 with and without partial
// rows, the per-plane copies with 1 to 3 bytes and their charges, the inner
// entries.
TEST_P(ViruraMapDiff, LeftColumn) {
    auto column = [this](int x, int y, uint8_t attr) {
        return [this, x, y, attr](CpuState* c) {
            base(c, x / 4 + 1, y / 16);
            vars(c, 0, 12, 5, attr);
            set16(c, grp_map_x, (uint16_t)x);
            int r = y & 15;
            set8(c, grp_column_lines, (uint8_t)(16 - r));
            set16(c, grp_column_line_offset, (uint16_t)(4 * r));
        };
    };
    std::vector<KtDiffCase> inputs;
    for (int x : {8, 9, 10, 11})
        for (int y : {16, 21})
            inputs.push_back({"x " + std::to_string(x) + " y " + std::to_string(y), column(x, y, x == 10)});
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x0384, virura_0384), inputs, AHEAD), (int)inputs.size());
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x0391, virura_0391),
                                   {{"ZF set", [&](CpuState* c) { column(9, 16, 0)(c); c->ax = 0; c->flags |= RT_ZF; }},
                                    {"ZF clear", [&](CpuState* c) { column(9, 16, 0)(c); c->ax = 1; }}},
                                   AHEAD),
              2);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x03A5, virura_03a5),
                                   {{"x 10 y 20", [&](CpuState* c) {
                                         column(10, 20, 0)(c);
                                         c->si--;
                                         c->dx = 0;
                                         set8(c, grp_column_bytes, 2);
                                         set8(c, grp_map_row, 0);
                                     }}},
                                   AHEAD),
              1);
    // 03CFh: the cell's SI on the stack, BP popped, rows left counting it.
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x03CF, virura_03cf, {0x0030}),
                                   {{"three rows left", [&](CpuState* c) {
                                         column(9, 21, 0)(c);
                                         set8(c, grp_column_bytes, 3);
                                         set8(c, grp_column_lines, 11);
                                         set16(c, grp_map_rows_left, 3);
                                         c->dx = 0x2300;
                                     }}},
                                   AHEAD),
              1);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x03F0, virura_03f0),
                                   {{"AH 16 AL 11", [&](CpuState* c) {
                                         column(9, 21, 0)(c);
                                         set8(c, grp_column_bytes, 3);
                                         c->ax = 0x100B;
                                         c->dx = 0x3700;
                                     }}},
                                   AHEAD),
              1);

    // The cells with their charges: 33 + 4 (183 + 32b) drawn (36 with the
    // attribute test), 7 and 7 / 9 skipped; the cut cell 39 + 4 (6 + L (9 + 3b)).
    for (uint8_t bytes : {1, 2, 3}) {
        auto cell = [this, bytes](uint8_t flag, uint8_t attr, uint8_t first) {
            return [this, bytes, flag, attr, first](CpuState* c) {
                base(c);
                vars(c, first, 12, 1, flag);
                attr_here(c, attr);
                set16(c, grp_map_x, (uint16_t)(4 - bytes));
                set8(c, grp_column_bytes, bytes);
                set8(c, grp_column_lines, 11);
                set16(c, grp_column_line_offset, 20);
                c->dx = 0x0500;
            };
        };
        struct Case {
            const char* name;
            uint8_t flag, attr, first;
            uint64_t full, cut;
        };
        const uint64_t copy16 = 183 + 32u * bytes, copy11 = 6 + 11 * (9 + 3u * bytes);
        const Case cases[] = {
            {"drawn", 0, 0x40, 0, 33 + 4 * copy16, 39 + 4 * copy11},
            {"drawn, attribute tested", 1, 0xBF, 0, 36 + 4 * copy16, 42 + 4 * copy11},
            {"attribute 40h", 1, 0xC0, 0, 7, 10},
            {"below the window", 0, 0, 2, 7, 10},
            {"below the window, attribute tested", 1, 0, 2, 10, 13},
        };
        for (const Case& k : cases) {
            std::string name = std::string(k.name) + ", " + std::to_string(bytes) + " bytes";
            KtDiffResult full = kt_diff_case(cpu, routine(0x04DF, virura_04df), {name, cell(k.flag, k.attr, k.first)});
            EXPECT_EQ(kt_diff_ahead_difference(full, AHEAD), "") << name;
            EXPECT_EQ(full.translation.cycles, k.full) << name;
            EXPECT_EQ(full.translation.regs.w[R_DX], 0x0A00) << name;
            KtDiffResult cut = kt_diff_case(cpu, routine(0x0541, virura_0541), {name, cell(k.flag, k.attr, k.first)});
            EXPECT_EQ(kt_diff_ahead_difference(cut, AHEAD), "") << name;
            EXPECT_EQ(cut.translation.cycles, k.cut) << name;
            EXPECT_EQ(cut.translation.regs.w[R_DX], 0x0500 + 880) << name;
        }
        // The per-plane copies alone: 183 + 32b and 6 + L (9 + 3b), DF set
        // for the cut one (its bytes step down).
        auto plane = [this, bytes](bool df) {
            return [this, bytes, df](CpuState* c) {
                base(c);
                set8(c, grp_column_bytes, bytes);
                set8(c, grp_column_lines, 4);
                c->ax = 0xB000;
                c->si = 0x3E80 + 64 * 200 + 1;
                c->di = 0x0100;
                if (df) c->flags |= RT_DF;
            };
        };
        KtDiffResult p16 = kt_diff_case(cpu, routine(0x05D8, virura_05d8), {"16 lines", plane(true)});
        EXPECT_EQ(p16.difference, "");
        EXPECT_EQ(p16.translation.cycles, copy16);
        KtDiffResult pl = kt_diff_case(cpu, routine(0x05B0, virura_05b0), {"4 lines", plane(false)});
        EXPECT_EQ(pl.difference, "");
        EXPECT_EQ(pl.translation.cycles, 6 + 4 * (9 + 3u * bytes));
        EXPECT_EQ(kt_diff_expect(cpu, routine(0x05B0, virura_05b0), {{"4 lines, DF set", plane(true)}}), 1);
    }
    // 0509h: AX = the tile number, SI and DS pushed; 0574h: SI = the tile's
    // offset, SI, BP and DS pushed.
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x0509, virura_0509, {0x0999, 0x0030}),
                             {{"tile 200", [&](CpuState* c) {
                                   base(c);
                                   set16(c, grp_map_x, 5);
                                   set8(c, grp_column_bytes, 3);
                                   c->ax = 200;
                               }}},
                             AHEAD),
              1);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x0574, virura_0574, {0x0999, 0x0123, 0x0030}),
                             {{"tile 17", [&](CpuState* c) {
                                   base(c);
                                   set16(c, grp_map_x, 6);
                                   set8(c, grp_column_bytes, 2);
                                   set8(c, grp_column_lines, 5);
                                   set16(c, grp_column_line_offset, 0);
                                   c->si = 0x3E80 + 64 * 17;
                               }}},
                             AHEAD),
              1);
}

}  // namespace

namespace {

// The cells of the processor map draw against their instructions: the
// unrolled whole cell and its inner entries, the partial cells with their
// entries, the left cells that run the column-cell code as their own. The
// 16 unrolled lines of the right cell of a full row run natively in both
// runs (their count is given as a whole, not instruction by instruction).
TEST_P(ViruraMapDiff, ProcessorCells) {
    auto cell = [this](uint8_t attr, bool df) {
        return [this, attr, df](CpuState* c) {
            base(c);
            attr_here(c, attr);
            set8(c, grp_tile_lines, 5);
            set16(c, grp_tile_line_offset, 40);
            set8(c, grp_column_bytes, 3);
            set16(c, grp_map_x, 1);
            set8(c, grp_column_lines, 6);
            set16(c, grp_column_line_offset, 8);
            c->es = 0x5555;
            if (df) c->flags |= RT_DF;
        };
    };
    const std::vector<KtDiffCase> marks = {{"00h", cell(0x00, false)}, {"BFh, DF set", cell(0xBF, true)},
                                           {"40h", cell(0x40, false)}, {"C0h, DF set", cell(0xC0, true)},
                                           {"FFh", cell(0xFF, false)}};
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0E8E, virura_0e8e), marks), 5);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x0C58, virura_0c58), marks, AHEAD), 5);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x0CB1, virura_0cb1), marks, AHEAD), 5);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x1066, virura_1066), marks, AHEAD), 5);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x1075, virura_1075), marks, AHEAD), 5);
    KtDiffRoutine right = routine(0x0D18, virura_0d18);
    right.callees = {{0x0D54, virura_0d54}};
    EXPECT_EQ(kt_diff_expect(cpu, right, marks), 5);

    // The inner entries of the unrolled copy, at the registers the copy has
    // there: the caller's DS on the stack.
    struct Entry {
        uint16_t off;
        TranslatedFn fn;
        uint16_t seg;
        int done;  // tile rows of that plane already copied
        int part;  // 0 at a row's start, 1 after its first word, 2 at its DI + AX
    };
    const Entry entries[] = {
        {0x0EB0, virura_0eb0, 0xA800, 0, 0}, {0x0EE8, virura_0ee8, 0xA800, 12, 1},
        {0x0F00, virura_0f00, 0xB000, 0, 0}, {0x0F0F, virura_0f0f, 0xB000, 3, 2},
        {0x0F3F, virura_0f3f, 0xB000, 15, 2}, {0x0F50, virura_0f50, 0xB800, 0, 0},
        {0x0FCF, virura_0fcf, 0xE000, 12, 2},
    };
    for (const Entry& e : entries) {
        KtDiffCase input{std::to_string(e.off), [this, e](CpuState* c) {
                             base(c);
                             c->bx = 0x3E80 + 0x40 * 77;
                             c->dx = 0x0A00;
                             c->cx = 0x0066;
                             c->si = (uint16_t)(c->bx + 4 * e.done + (e.part == 1 ? 2 : 0));
                             c->di = (uint16_t)(c->dx + 80 * e.done + (e.part == 1 ? 2 : 0) - (e.part == 2 ? 76 : 0));
                             c->ax = e.done || e.part ? 0x004C : e.seg;
                             c->es = e.seg;
                             if (e.off != 0x0EB0) c->ds = e.seg;
                         }};
        EXPECT_EQ(kt_diff_expect(cpu, routine(e.off, e.fn, {0x0777}), {input}), 1);
    }

    // Inside the right cell of a partial row: DS and SI on the stack.
    auto inside = [this](CpuState* c) {
        base(c);
        set8(c, grp_tile_lines, 4);
        set16(c, grp_tile_line_offset, 12);
        set8(c, grp_column_bytes, 2);
        c->ax = 0x4009;
        c->si = 0x3E80 + 12 + 0x40 * 9;
        c->dx = 0x0140;
    };
    for (uint16_t off : {0x0CC0, 0x0CCC, 0x0CCF}) {
        TranslatedFn fn = off == 0x0CC0 ? virura_0cc0 : off == 0x0CCC ? virura_0ccc : virura_0ccf;
        EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(off, fn, {0x0777, 0x0013}), {{"tile 9", inside}}, AHEAD), 1);
    }
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0CF0, virura_0cf0, {0x0777}), {{"end", inside}}), 1);
}

// The map draw by the processor as a whole (far-called), its partial bands
// and its left column from their entries: alignments of x and y, the
// direction flag as the caller leaves it. The 16 unrolled lines of the right
// cell of a full row run natively in both runs.
TEST_P(ViruraMapDiff, ProcessorService) {
    KtDiffRoutine s = routine(0x0AD8, virura_0ad8);
    s.far_call = true;
    s.callees = {{0x0D54, virura_0d54}};
    s.max_instructions = 20000000;
    auto at = [this](int x, int y, bool df) {
        return [this, x, y, df](CpuState* c) {
            base(c);
            c->di = (uint16_t)x, c->bx = (uint16_t)y, c->cx = (uint16_t)map.w, c->dx = (uint16_t)map.h;
            c->si = 0x1111, c->bp = 0x2222;
            if (df) c->flags |= RT_DF;
        };
    };
    EXPECT_EQ(kt_diff_expect_ahead(cpu, s,
                                   {{"x 8 y 16", at(8, 16, false)},
                                    {"x 7 y 5", at(7, 5, false)},
                                    {"x 13 y 31, DF set", at(13, 31, true)},
                                    {"x 2 y 0", at(2, 0, false)},
                                    {"x 0 y 9", at(0, 9, false)}},
                                   AHEAD),
              5);
    // The bands and the column near-called with the registers the service
    // hands them: DS:SI and DS:BP at the first whole cell, DX its offset.
    auto band = [this](int x, int y, uint8_t lines, uint8_t bl) {
        return [this, x, y, lines, bl](CpuState* c) {
            base(c, 1 + x / 4, y / 16);
            set16(c, grp_map_x, (uint16_t)x);
            set16(c, grp_map_y, (uint16_t)y);
            set8(c, grp_column_bytes, (uint8_t)(x & 3));
            set8(c, grp_tile_lines, lines);
            set8(c, grp_column_lines, lines);
            set16(c, grp_tile_line_offset, (uint16_t)((y & 15) * 4));
            c->dx = (uint16_t)(x & 3 ? 4 - (x & 3) : 0);
            c->bx = bl;
        };
    };
    struct Entry {
        uint16_t off;
        TranslatedFn fn;
    };
    const Entry bands[] = {{0x0BB2, virura_0bb2}, {0x0BBE, virura_0bbe}, {0x0C21, virura_0c21}};
    for (const Entry& e : bands) {
        SCOPED_TRACE(testing::Message() << std::hex << e.off);
        KtDiffRoutine r = routine(e.off, e.fn);
        r.callees = s.callees;
        EXPECT_EQ(kt_diff_expect_ahead(cpu, r,
                                       {{"x 5 y 7", band(5, 7, 9, 6)},
                                        {"x 8 y 3", band(8, 3, 13, 16)},
                                        {"x 12 y 32", band(12, 32, 16, 3)}},
                                       AHEAD),
                  3);
    }
    // 0C0Fh at the multiply (AL = lines, AH = 50h; SI, BP, DX pushed) and
    // 0C3Fh at the PUSH SI of the bottom band (DX and BP pushed).
    KtDiffRoutine r = routine(0x0C0F, virura_0c0f, {0x0140, 0x0155, 0x0011});
    EXPECT_EQ(kt_diff_expect(cpu, r, {{"9 lines", [&](CpuState* c) {
                                           band(5, 7, 9, 6)(c);
                                           c->ax = 0x5009;
                                       }}}),
              1);
    r = routine(0x0C3F, virura_0c3f, {0x0A00, 0x0155});
    EXPECT_EQ(kt_diff_expect_ahead(cpu, r, {{"x 6 y 4", band(6, 4, 4, 0)}, {"x 4 y 4", band(4, 4, 4, 0)}}, AHEAD),
              2);
    r = routine(0x0FE8, virura_0fe8);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, r,
                                   {{"x 5 y 7", band(5, 7, 9, 0)},
                                    {"x 3 y 0", band(3, 0, 16, 0)},
                                    {"x 8 y 7", band(8, 7, 9, 0)}},
                                   AHEAD),
              3);
}

// The instruction counts the driver's description states for the stretches
// of the map draws that hold no call, counted by the interpreter over the
// listing (which the runs above tie to the translation).
TEST_P(ViruraMapDiff, StatedCountsOfTheListing) {
    KtDiffRoutine s = routine(0x00D6, virura_00d6);
    struct Case {
        const char* name;
        uint16_t from, to;
        std::function<void(CpuState*)> setup;
        uint64_t count;
    };
    auto mode0 = [this](uint16_t x, uint16_t last) {
        return [this, x, last](CpuState* c) {
            c->si = 0, c->di = x;
            set16(c, grp_map_last_x, last);
            set16(c, grp_map_x_step, 1);
            set8(c, grp_background_saved, 0);
        };
    };
    // Word moves within the planes: DS:SI in the tile store, ES:DI in the view.
    auto planes = [](uint16_t ax) {
        return [ax](CpuState* c) {
            c->ds = c->es = 0xA800, c->si = 0x3E80 + 0x40 * 9, c->di = 0x0104, c->bx = c->si, c->ax = ax;
            c->cx = 0x0010;
        };
    };
    auto x_is = [this](uint16_t x, uint16_t ax) {
        return [this, x, ax](CpuState* c) {
            set16(c, grp_map_x, x);
            c->di = x, c->ax = ax;
        };
    };
    const Case cases[] = {
        {"mode 1 to the band test", 0x00D6, 0x0146, [](CpuState* c) { c->si = 1; }, 12},
        {"00E0h, mode 1", 0x00E0, 0x0146, [](CpuState* c) { c->ax = 1; }, 7},
        {"mode 0, the same odd x", 0x00D6, 0x0146, mode0(9, 9), 12 + 2 + 4 + 3 + 5 + 2},
        {"mode 0, the same even x", 0x00D6, 0x0146, mode0(6, 6), 12 + 2 + 4 + 3 + 2},
        {"mode 0, x grew", 0x00D6, 0x0146, mode0(9, 3), 12 + 2 + 4 + 3 + 2},
        {"mode 0, x shrank", 0x00D6, 0x0146, mode0(3, 9), 12 + 2 + 4 + 4 + 2},
        {"band test", 0x0146, 0x0159, [](CpuState*) {}, 2},
        {"0190h, x AND 3 = 0", 0x0190, 0x019E, x_is(8, 0), 2},
        {"0190h, x AND 3 = 3", 0x0190, 0x019E, x_is(11, 3), 2 + 4},
        {"0190h, x AND 3 = 2", 0x0190, 0x019E, x_is(10, 2), 2 + 5},
        {"odd x to the shift pass", 0x01FB, 0x020A, x_is(9, 0), 4},
        {"even x to the EGC off", 0x01FB, 0x0299, x_is(8, 0), 4 + 1},
        {"processor draw, x AND 3 = 0, to the first push", 0x0AD8, 0x0B37, x_is(8, 0), 28},
        {"processor draw, x AND 3 = 1", 0x0AD8, 0x0B37, x_is(9, 0), 28 + 4},
        {"top band, whole", 0x0BB2, 0x0C20, [this](CpuState* c) { set16(c, grp_map_y, 32); }, 8},
        {"bottom band, none", 0x0C21, 0x0C20, [this](CpuState* c) { set8(c, grp_tile_lines, 16); }, 3},
        {"left column, x AND 3 = 0", 0x0FE8, 0x1065, [this](CpuState* c) { set16(c, grp_map_x, 12); }, 4},
        // The unrolled whole cell from its inner entries to its RET at 0FE7h
        // (the RET itself not stepped: one less than the stated count).
        {"0EB0h to the RET", 0x0EB0, 0x0FE7, planes(0xA800), 217 - 1},
        {"0EE8h to the RET", 0x0EE8, 0x0FE7, planes(0x004C), 177 - 1},
        {"0F00h to the RET", 0x0F00, 0x0FE7, planes(0xB000), 162 - 1},
        {"0F0Fh to the RET", 0x0F0F, 0x0FE7, planes(0x004C), 152 - 1},
        {"0F3Fh to the RET", 0x0F3F, 0x0FE7, planes(0x004C), 116 - 1},
        {"0F50h to the RET", 0x0F50, 0x0FE7, planes(0x004C), 107 - 1},
        {"0FCFh to the RET", 0x0FCF, 0x0FE7, planes(0x004C), 17 - 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        kt_poke_bytes(*cpu, kt_lin(seg, 0), s.image.file);
        base(cpu);
        cpu->cs = seg;
        cpu->di = 8, cpu->bx = 37, cpu->cx = (uint16_t)map.w, cpu->dx = (uint16_t)map.h;
        k.setup(cpu);
        uint64_t c0 = cpu->cycles;
        ASSERT_TRUE(kt_interp_until(cpu, k.from, k.to, 1000));
        EXPECT_EQ(cpu->cycles - c0, k.count);
    }
}

KT_VIRURA_BUILDS(ViruraMapDiff);

}  // namespace

}  // namespace virura_map_diff_test
