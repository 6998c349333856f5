// The block layer against its rebuilt instructions run by the interpreter
// from the same machine state: registers, flags, count, memory, both pages
// and the polling points, for the whole-cell copy and each entry inside its
// stream, the partial bands and their cell with its inner entries, the left
// edge column with its cells and column copies, and the screen block copy.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/ja/grpgdc/grpgdc_blocks_fixture.h"
#include "tests/translated/ja/grpgdc/grpgdc_blocks_listing.h"
#include "translated/ja/grpgdc/grpgdc.h"
#include "translated/programs/programs.h"

namespace grpgdc_blocks_diff_test {

namespace {

// The count of a stretch that holds a call covers the instructions after the
// call too (up to 14, the edge cell of a partial band, and 7 more in the left
// edge column that calls it): the translation is that far ahead at the
// callees' polling points.
const uint64_t AHEAD = 24;

struct GrpgdcBlocksDiff : GbFixture {
    KtVram vram;
    KtBytes map_bytes;
    KtBytes code;

    void SetUp() override {
        GbFixture::SetUp();
        put_map(41, {0x00, 0x40, 0xC0, 0x3F});
        fresh_pages(43);
        vram = kt_vram_snapshot();
        map_bytes = KtBytes(4, 0x55);
        map_bytes.insert(map_bytes.end(), map.tiles.begin(), map.tiles.end());
        map_bytes.insert(map_bytes.end(), map.attrs.begin(), map.attrs.end());
        std::string error;
        ASSERT_TRUE(kt_nasm(grpgdc_blocks_listing_source(), &code, &error)) << error;
    }
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn, std::vector<uint16_t> pushed = {}) {
        KtDiffRoutine s;
        s.module = &grpgdc_module;
        s.image = kt_grp_image(kt_grp_gdc);
        kt_image_put(s.image, 0x004C, KtBytes(code.begin() + 0x004C, code.begin() + 0x0092));
        kt_image_put(s.image, 0x01E5, KtBytes(code.begin() + 0x01E5, code.begin() + 0x062A));
        s.seg = seg;
        s.sp = 0x7F00;
        s.entry = entry;
        s.fn = fn;
        s.pushed = pushed;
        return s;
    }
    // The machine for one case: the pages, the map, DS:SI and DS:BP at map
    // cell (col, row), DX at screen byte `dx`; the row window, row count,
    // attribute test, x and y, and the band's variables.
    struct Vars {
        uint8_t first = 0, end = 12, row = 1, attr = 0;
        int x = 6, y = 20;
        uint8_t lines = 12, edge_lines = 12, edge_width = 2;
        uint16_t tile_row = 16, edge_row = 16;
    };
    void base(CpuState* c, const Vars& v, int col, int row, uint16_t dx) {
        pc98_out8(c, 0x7C, 0);
        kt_vram_restore(vram);
        pc98_out8(c, 0xA6, 1);
        kt_poke_bytes(*c, kt_lin(map_seg, 0), map_bytes);
        c->ds = map_seg;
        c->si = (uint16_t)(4 + row * map.w + col);
        c->bp = (uint16_t)(c->si + map.w * map.h);
        c->dx = dx;
        c->ax = 0x1357, c->bx = 0x2468, c->cx = 0x0BAD, c->di = 0x4321;
        auto b = [&](uint16_t off, uint8_t val) { kt_poke8(*c, kt_lin(seg, off), val); };
        auto w = [&](uint16_t off, uint16_t val) { kt_poke16(*c, kt_lin(seg, off), val); };
        b(KT_GRP_ROW_FIRST, v.first), b(KT_GRP_ROW_END, v.end), b(GB_ROW, v.row), b(GB_ATTR, v.attr);
        w(GB_X, (uint16_t)v.x), w(GB_Y, (uint16_t)v.y), w(GB_W, (uint16_t)map.w), w(GB_H, (uint16_t)map.h);
        w(GB_MAP_SEG, map_seg);
        b(GB_LINES, v.lines), b(GB_EDGE_LINES, v.edge_lines), b(GB_EDGE_WIDTH, v.edge_width);
        w(GB_TILE_ROW, v.tile_row), w(GB_EDGE_ROW, v.edge_row);
        w(GB_CELLS, 20), w(GB_BANDS, 11);
    }
    // The attribute byte of the cell at DS:BP.
    void attr_here(CpuState* c, uint8_t v) { kt_poke8(*c, kt_lin(c->ds, c->bp), v); }
    void expect(const KtDiffRoutine& s, const std::vector<KtDiffCase>& cases) {
        kt_diff_expect_ahead(cpu, s, cases, AHEAD);
    }
};

// The listing's offsets are the description's (offset_is in the listing),
// up to the end of the view restore; the stream's bytes at 03CFh-050Dh are
// two word moves and a line step per row.
TEST_F(GrpgdcBlocksDiff, ListingAssemblesAtTheStatedOffsets) {
    ASSERT_EQ(code.size(), 0x06F4u);
    EXPECT_EQ(code[0x03CF], 0x56);  // PUSH SI
    for (int k = 0; k < 16; k++) {
        EXPECT_EQ(code[0x03DC + 4 * k], 0xA5);  // MOVSW
        EXPECT_EQ(code[0x03DD + 4 * k], 0xA5);
    }
    EXPECT_EQ(code[0x0509], 0x1F);  // POP DS
    EXPECT_EQ(code[0x050D], 0xC3);  // RET
}

// The whole-cell copy: drawn and left out by the attribute and by each end
// of the row window, odd DX, DF set, tiles 0 and 255.
TEST_F(GrpgdcBlocksDiff, WholeCell) {
    KtDiffRoutine s = routine(0x0393, grpgdc_0393);
    auto at = [&](Vars v, int col, int row, uint16_t dx, std::function<void(CpuState*)> more = nullptr) {
        return [=](CpuState* c) {
            base(c, v, col, row, dx);
            if (more) more(c);
        };
    };
    Vars attr;
    attr.attr = 1;
    Vars below, past, empty;
    below.first = 2;
    past.end = 1;
    empty.first = 3, empty.end = 3, empty.row = 3;
    std::vector<KtDiffCase> cases = {
        {"drawn", at(Vars(), 3, 2, 0x0504)},
        {"drawn, odd DX", at(Vars(), 3, 2, 0x0507)},
        {"drawn, at byte 79", at(Vars(), 5, 4, 80 * 7 + 79)},
        {"drawn, attribute clear", at(attr, 7, 3, 0x0A00, [&](CpuState* c) { attr_here(c, 0xBF); })},
        {"attribute 40h", at(attr, 7, 3, 0x0A00, [&](CpuState* c) { attr_here(c, 0x40); })},
        {"attribute test off", at(Vars(), 7, 3, 0x0A00, [&](CpuState* c) { attr_here(c, 0x40); })},
        {"below the window", at(below, 1, 1, 0x0010)},
        {"at the window's end", at(past, 1, 1, 0x0010)},
        {"empty window", at(empty, 1, 1, 0x0010)},
        {"attribute test, below", at([&] { Vars v = below; v.attr = 1; return v; }(), 2, 2, 0x0012)},
        {"attribute test, at the end", at([&] { Vars v = past; v.attr = 1; return v; }(), 2, 2, 0x0012)},
        {"DF set", at(Vars(), 9, 5, 0x1404, [](CpuState* c) { c->flags |= RT_DF; })},
        {"tile 0", at(Vars(), 0, 0, 0x0100, [&](CpuState* c) { kt_poke8(*c, kt_lin(c->ds, c->si), 0); })},
        {"tile 255", at(Vars(), 0, 0, 0x0101, [&](CpuState* c) { kt_poke8(*c, kt_lin(c->ds, c->si), 255); })},
    };
    expect(s, cases);
}

// Each entry inside the stream, with the state the stream has there: the
// stack holds the source offset and DS, BX the stepped map SI.
TEST_F(GrpgdcBlocksDiff, EntriesInsideTheCellCopy) {
    struct Entry {
        uint16_t off;
        TranslatedFn fn;
        int plane, row;  // where in the stream
        bool line_step;  // at the ADD DI,AX of the row
    } entries[] = {
        {0x03F0, grpgdc_03f0, 0, 5, false},  {0x0408, grpgdc_0408, 0, 11, false},
        {0x0410, grpgdc_0410, 0, 13, false}, {0x0460, grpgdc_0460, 1, 13, true},
        {0x04B0, grpgdc_04b0, 2, 14, false}, {0x04E0, grpgdc_04e0, 3, 6, true},
        {0x0500, grpgdc_0500, 3, 14, true},
    };
    static const uint16_t planes[4] = {0xA800, 0xB000, 0xB800, 0xE000};
    const uint16_t src = (uint16_t)(0x3E80 + 64 * 77), dx = 0x0B05;
    for (const Entry& e : entries) {
        SCOPED_TRACE(testing::Message() << std::hex << e.off);
        KtDiffRoutine s = routine(e.off, e.fn, {map_seg, src});
        auto state = [=](CpuState* c, bool df) {
            base(c, Vars(), 4, 4, dx);
            c->bx = (uint16_t)(c->si + 1);
            c->ds = c->es = planes[e.plane];
            c->ax = 0x004C;
            int step = df ? -1 : 1;
            c->si = (uint16_t)(src + step * 4 * e.row + (e.line_step ? 4 * step : 0));
            c->di = (uint16_t)(dx + 80 * e.row + (e.line_step ? 4 * step : 0));
            if (df) c->flags |= RT_DF;
        };
        expect(s, {{"as the stream", [=](CpuState* c) { state(c, false); }},
                   {"DF set", [=](CpuState* c) { state(c, true); }}});
    }
    // 03CFh: SI is the source offset still; the stack holds DS.
    expect(routine(0x03CF, grpgdc_03cf, {map_seg}), {{"copy", [&](CpuState* c) {
                                                          base(c, Vars(), 2, 2, 0x0E01);
                                                          c->bx = (uint16_t)(c->si + 1);
                                                          c->si = src;
                                                      }}});
    // 0473h: DS from AX, ES as found.
    auto at_0473 = [&](uint16_t ax, uint16_t es) {
        return [=](CpuState* c) {
            base(c, Vars(), 2, 2, 0x0E02);
            c->bx = (uint16_t)(c->si + 1);
            c->si = src;
            c->di = 0x0E02;
            c->ax = ax;
            c->es = es;
        };
    };
    expect(routine(0x0473, grpgdc_0473, {map_seg, src}),
           {{"AX B800h", at_0473(0xB800, 0xB800)}, {"AX B000h, ES B800h", at_0473(0xB000, 0xB800)}});
    // 0509h: the DS word and the return offset only.
    expect(routine(0x0509, grpgdc_0509, {map_seg}), {{"end", [&](CpuState* c) { base(c, Vars(), 2, 2, 0x00FF); }}});
}

// The cell of a partial band and the entries inside it.
TEST_F(GrpgdcBlocksDiff, PartialBandCell) {
    Vars attr, below, past;
    attr.attr = 1;
    below.first = 2;
    past.end = 1;
    auto at = [&](Vars v, uint16_t dx, std::function<void(CpuState*)> more = nullptr) {
        return [=](CpuState* c) {
            base(c, v, 6, 1, dx);
            if (more) more(c);
        };
    };
    expect(routine(0x02E0, grpgdc_02e0),
           {
               {"drawn, 12 lines from row 4", at(Vars(), 2)},
               {"drawn, 3 lines, odd DX", at([] { Vars v; v.lines = 3; v.tile_row = 0; return v; }(), 15043)},
               {"attribute 40h", at(attr, 6, [&](CpuState* c) { attr_here(c, 0xC0); })},
               {"attribute clear", at(attr, 6, [&](CpuState* c) { attr_here(c, 0x3F); })},
               {"below the window", at(below, 10)},
               {"at the window's end", at(past, 10)},
               {"DF set", at(Vars(), 10, [](CpuState* c) { c->flags |= RT_DF; })},
           });
    // 0300h and 0305h: AL the tile, AH the row count, SI past the tile
    // byte; 0300h with the flags of the first-row compare.
    auto tested = [&](uint8_t row, bool carry) {
        return [=](CpuState* c) {
            base(c, Vars(), 6, 1, 0x0802);
            c->ax = (uint16_t)(row << 8 | kt_peek8(*c, kt_lin(c->ds, c->si)));
            c->si++;
            if (carry) c->flags |= RT_CF;
        };
    };
    expect(routine(0x0300, grpgdc_0300), {{"below", tested(0, true)}, {"not below", tested(1, false)},
                                          {"at the end", tested(12, false)}});
    expect(routine(0x0305, grpgdc_0305), {{"inside", tested(5, false)}, {"at the end", tested(12, false)}});
    // 0320h: the source offset in SI, DS and the map SI pushed.
    const uint16_t src = (uint16_t)(0x3E80 + 64 * 200 + 16);
    expect(routine(0x0320, grpgdc_0320, {map_seg, 0x0031}), {{"copy", [&](CpuState* c) {
                                                                 base(c, Vars(), 6, 1, 0x0A03);
                                                                 c->si = src;
                                                             }}});
    // 033Ch, 0372h: the source just popped; 033Fh after its PUSH SI and
    // MOV DI,DX.
    auto planes_from = [&](uint16_t ds) {
        return [=](CpuState* c) {
            base(c, Vars(), 6, 1, 0x0A04);
            c->si = src;
            c->ds = c->es = ds;
            c->cx = 0;
        };
    };
    expect(routine(0x033C, grpgdc_033c, {map_seg, 0x0031}), {{"B000h on", planes_from(0xA800)}});
    expect(routine(0x033F, grpgdc_033f, {map_seg, 0x0031, src}),
           {{"B000h on", [&](CpuState* c) { planes_from(0xA800)(c); c->di = c->dx; }}});
    expect(routine(0x0372, grpgdc_0372, {map_seg, 0x0031}), {{"E000h", planes_from(0xB800)}});
}

// The partial bands from a band's start, and the left edge column with its
// two entries.
TEST_F(GrpgdcBlocksDiff, BandsAndLeftEdgeColumn) {
    auto band = [&](int x, int y, int col, int row, uint16_t dx, Vars v = Vars()) {
        return [=](CpuState* c) {
            Vars w = v;
            w.x = x, w.y = y, w.row = 0;
            base(c, w, col, row, dx);
        };
    };
    Vars attr;
    attr.attr = 1;
    expect(routine(0x01E5, grpgdc_01e5), {
                                             {"y 20", band(6, 20, 2, 1, 2)},
                                             {"y 32", band(6, 32, 2, 2, 2)},
                                             {"y 47, attributes", band(9, 47, 3, 2, 3, attr)},
                                         });
    auto bottom = [&](uint8_t lines, uint16_t tile_row) {
        return [=](CpuState* c) {
            Vars v;
            v.lines = lines, v.tile_row = tile_row, v.row = 11;
            base(c, v, 2, 13, 15042);
        };
    };
    expect(routine(0x023A, grpgdc_023a),
           {{"after a top band of 12", bottom(12, 16)}, {"none", bottom(16, 0)}, {"after 1", bottom(1, 60)}});
    // The column from the first band's first whole cell: SI, BP of it, DS the
    // map; CS:5981h as the top band left it.
    auto column = [&](int x, int y, uint8_t top_lines, Vars v = Vars()) {
        return [=](CpuState* c) {
            Vars w = v;
            w.x = x, w.y = y, w.edge_lines = top_lines, w.edge_row = (uint16_t)(4 * (y & 15)), w.tile_row = 0;
            base(c, w, (x >> 2) + ((x & 3) ? 1 : 0), y >> 4, 0x1111);
        };
    };
    Vars window;
    window.first = 2, window.end = 4;
    expect(routine(0x0262, grpgdc_0262), {
                                             {"x 6 y 20", column(6, 20, 12)},
                                             {"x 8 y 20", column(8, 20, 12)},
                                             {"x 5 y 32", column(5, 32, 16)},
                                             {"x 7 y 3, rows 2-4", column(7, 3, 13, window)},
                                             {"x 9 y 15, attributes", column(9, 15, 1, attr)},
                                         });
    expect(routine(0x0280, grpgdc_0280), {{"x 6 y 20", [&](CpuState* c) {
                                               column(6, 20, 12)(c);
                                               kt_poke8(*c, kt_lin(seg, GB_EDGE_WIDTH), 2);
                                               kt_poke8(*c, kt_lin(seg, GB_ROW), 0);
                                               c->ax = 0x0202;
                                           }}});
    expect(routine(0x02D0, grpgdc_02d0), {{"4 lines", [&](CpuState* c) {
                                               Vars v;
                                               v.row = 11;
                                               base(c, v, 1, 13, 15040);
                                               c->ax = 0x0400 | 12;
                                           }}});
}

// The edge cells and the column copies on their own: widths 1-3, DF set for
// the copy that keeps it, 061Eh with one and with several rows left.
TEST_F(GrpgdcBlocksDiff, EdgeCellsAndColumnCopies) {
    auto cell = [&](uint8_t width, uint8_t lines, uint16_t edge_row, Vars v = Vars()) {
        return [=](CpuState* c) {
            Vars w = v;
            w.edge_width = width, w.edge_lines = lines, w.edge_row = edge_row, w.x = 4 - width;
            base(c, w, 1, 3, 0x0780);
        };
    };
    Vars attr;
    attr.attr = 1;
    for (auto [off, fn] : {std::pair<uint16_t, TranslatedFn>{0x050E, grpgdc_050e}, {0x0570, grpgdc_0570}}) {
        SCOPED_TRACE(off);
        expect(routine(off, fn), {
                                     {"width 1", cell(1, 13, 12)},
                                     {"width 2", cell(2, 4, 0)},
                                     {"width 3", cell(3, 1, 60)},
                                     {"attribute 40h", [&](CpuState* c) { cell(2, 5, 0, attr)(c); attr_here(c, 0x40); }},
                                 });
    }
    auto copy = [&](uint8_t width, uint8_t lines, bool df) {
        return [=](CpuState* c) {
            Vars v;
            v.edge_width = width, v.edge_lines = lines;
            base(c, v, 0, 0, 0);
            c->ax = 0xB800;
            c->si = 0x3E80 + 64 * 9 + 1;
            c->di = 0x0A00;
            if (df) c->flags |= RT_DF;
        };
    };
    expect(routine(0x05DF, grpgdc_05df),
           {{"3 x 13", copy(3, 13, false)}, {"1 x 16", copy(1, 16, false)}, {"2 x 4, DF set", copy(2, 4, true)}});
    expect(routine(0x0607, grpgdc_0607), {{"width 1", copy(1, 0, false)}, {"width 3, DF set", copy(3, 0, true)}});
    // 061Eh: the row's destination, the outer count and 0607h's SI on the
    // stack (pushed in that order: SI, count, destination).
    auto rest = [&](bool df) {
        return [=](CpuState* c) {
            copy(2, 0, df)(c);
            c->ds = c->es = 0xB000;
        };
    };
    expect(routine(0x061E, grpgdc_061e, {0x1234, 1, 0x0A00}), {{"last row", rest(false)}});
    expect(routine(0x061E, grpgdc_061e, {0x1234, 9, 0x0A50}), {{"9 rows left", rest(false)},
                                                               {"DF set", rest(true)}});
}

// The screen block copy and one plane of it.
TEST_F(GrpgdcBlocksDiff, ScreenBlockCopy) {
    auto from = [&](uint16_t si, uint16_t di, bool df) {
        return [=](CpuState* c) {
            base(c, Vars(), 0, 0, 0);
            c->ds = c->es = 0xA800;
            c->si = si, c->di = di;
            if (df) c->flags |= RT_DF;
        };
    };
    expect(routine(0x004C, grpgdc_004c), {{"lines 0-191 to 200", from(0, 0x3E80, false)},
                                          {"back, DF set", from(0x3E80, 0, true)}});
    expect(routine(0x0087, grpgdc_0087), {{"one plane", from(0x3E80, 0, false)}});
}

}  // namespace

}  // namespace grpgdc_blocks_diff_test
