// The map draw by cells against a model of the view written here: for every
// plane, byte and line of the view the tile byte of cell ((x + b) >> 2,
// (y + l) >> 4) when its attribute has bit 40h, else the old byte; nothing
// else of either page. The edge cases' variables, DF set on entry, the left
// edge column alone, and the inner entries against their enclosing routines.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/grpgdc/grpgdc_blocks_fixture.h"
#include "translated/ja/grpgdc/grpgdc.h"

namespace grpgdc_map_cells_test {

namespace {

struct GrpgdcMapCells : GbFixture {
    // The view at (x, y) over the access page `page` of v; `tile_of` gives
    // the tile shown in a drawn cell (its own unless a test says otherwise).
    KtVram model(const KtVram& old, int page, int x, int y,
                 const std::function<int(int col, int row)>& tile_of = nullptr) {
        KtVram v = old;
        for (int p = 0; p < 4; p++)
            for (int l = 0; l < 192; l++)
                for (int b = 0; b < 80; b++) {
                    const int col = (x + b) >> 2, row = (y + l) >> 4;
                    if (!(map.attr(col, row) & 0x40)) continue;
                    const int t = tile_of ? tile_of(col, row) : map.tile(col, row);
                    v.at(page, p, (uint32_t)(80 * l + b)) =
                        old.at(page, p, (uint32_t)(16000 + 64 * t + 4 * ((y + l) & 15) + ((x + b) & 3)));
                }
        return v;
    }
    bool draw_cells(int x, int y) {
        cpu->si = 0x5151, cpu->bp = 0x6161, cpu->es = 0x7171;
        cpu->di = (uint16_t)x, cpu->bx = (uint16_t)y, cpu->cx = (uint16_t)map.w, cpu->dx = (uint16_t)map.h;
        cpu->ds = map_seg;
        return service(0x0A8B);
    }
};

// Every x AND 3 with y AND 15 = 0, 5, 11 and 15, on both pages, random tiles
// and attributes (bit 40h or not among other bits), tile 255 in the view:
// the model's picture, every register back, the request kept, and the
// variables the left edge column leaves.
TEST_F(GrpgdcMapCells, ViewAgainstTheModel) {
    put_map(46, {0x00, 0x40, 0xBF, 0xC0, 0x3F, 0x41});
    map.tiles[(size_t)(3 * map.w + 5)] = 255;  // cell (5, 3)
    map.attrs[(size_t)(3 * map.w + 5)] = 0x40;
    KtBytes b = {0x11, 0x22, 0x33, 0x44};
    b.insert(b.end(), map.tiles.begin(), map.tiles.end());
    b.insert(b.end(), map.attrs.begin(), map.attrs.end());
    kt_poke_bytes(*cpu, kt_lin(map_seg, 0), b);
    int n = 0;
    for (int xs = 0; xs < 4; xs++)
        for (int ys : {0, 5, 11, 15}) {
            const int x = 12 + xs, y = 16 + ys, page = n & 1;
            SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
            fresh_pages((uint32_t)(460 + n++), page);
            KtVram want = model(kt_vram_snapshot(), page, x, y);
            cpu->flags = 0x0202;
            ASSERT_TRUE(draw_cells(x, y));
            EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
            EXPECT_EQ(cpu->si, 0x5151);
            EXPECT_EQ(cpu->bp, 0x6161);
            EXPECT_EQ(cpu->es, 0x7171);
            EXPECT_EQ(cpu->ds, map_seg);
            EXPECT_EQ(cpu->di, x);
            EXPECT_EQ(cpu->bx, y);
            EXPECT_EQ(cpu->cx, map.w);
            EXPECT_EQ(cpu->dx, map.h);
            EXPECT_EQ(cpu->ax, 0x0A8B);
            EXPECT_EQ(word_at(GB_MAP_SEG), map_seg);
            EXPECT_EQ(word_at(GB_X), x);
            EXPECT_EQ(word_at(GB_Y), y);
            EXPECT_EQ(word_at(GB_W), map.w);
            EXPECT_EQ(word_at(GB_H), map.h);
            EXPECT_EQ(word_at(GB_CELLS), 0);
            EXPECT_EQ(word_at(GB_BANDS), 0);
            EXPECT_EQ(byte_at(GB_EDGE_WIDTH), xs ? 4 - xs : 0);
            EXPECT_EQ(byte_at(GB_EDGE_LINES), xs && ys ? ys : 16 - ys);
            EXPECT_EQ(byte_at(GB_LINES), ys ? ys : 16);
            if (ys) {
                EXPECT_EQ(word_at(GB_EDGE_ROW), xs ? 0 : 4 * ys);
            }
            if (xs) {
                EXPECT_EQ(byte_at(GB_ROW), ys ? 11 : 12);
            }
            EXPECT_EQ(video_grcg.grcg_mode, 0);
        }
}

// The edge cases of the view plan by their variables.
TEST_F(GrpgdcMapCells, EdgeCases) {
    put_map(47, {0x40, 0x00});
    // x a multiple of 4 and y of 16: no partial band, no edge cell.
    fresh_pages(470);
    put_word(GB_EDGE_ROW, 0x1357);
    ASSERT_TRUE(draw_cells(8, 32));
    EXPECT_EQ(byte_at(GB_LINES), 16);
    EXPECT_EQ(byte_at(GB_EDGE_LINES), 16);
    EXPECT_EQ(byte_at(GB_EDGE_WIDTH), 0);
    EXPECT_EQ(word_at(GB_EDGE_ROW), 0x1357);  // kept from before
    // y = 5: tile rows 5-15 in the top band, the bottom band's 5 lines; the
    // top band's tile offset kept for the edge column.
    fresh_pages(471);
    ASSERT_TRUE(draw_cells(0, 5));
    EXPECT_EQ(word_at(GB_EDGE_ROW), 20);
    EXPECT_EQ(word_at(GB_TILE_ROW), 0);
    // x = 5, y = 0: 12 whole cells down the edge column.
    fresh_pages(472);
    ASSERT_TRUE(draw_cells(5, 0));
    EXPECT_EQ(byte_at(GB_ROW), 12);
    EXPECT_EQ(word_at(GB_BANDS), 0);
    EXPECT_EQ(byte_at(GB_EDGE_WIDTH), 3);
    // x = 6, y = 11: the edge column's cut cells of 5 and 11 lines.
    fresh_pages(473);
    KtVram want = model(kt_vram_snapshot(), 0, 6, 11);
    ASSERT_TRUE(draw_cells(6, 11));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    EXPECT_EQ(byte_at(GB_EDGE_LINES), 11);
    EXPECT_EQ(word_at(GB_EDGE_ROW), 0);
    EXPECT_EQ(byte_at(GB_EDGE_WIDTH), 2);
}

// The left edge column alone for x = 6, y = 11, as the map draw leaves the
// variables before it: AX = 880, DX = 3C00h, SI and BP one cell left and 12
// map rows on, the column's bytes only; and for x a multiple of 4: AX = 0,
// nothing drawn.
TEST_F(GrpgdcMapCells, LeftEdgeColumnAlone) {
    put_map(48, {0x40, 0xC0, 0x00});
    fresh_pages(480);
    const KtVram old = kt_vram_snapshot();
    put_word(GB_X, 6);
    put_word(GB_W, (uint16_t)map.w);
    put_byte(GB_EDGE_LINES, 5);
    put_word(GB_EDGE_ROW, 44);
    const uint16_t si = (uint16_t)(4 + 0 * map.w + 2), bp = (uint16_t)(si + map.w * map.h);
    cpu->ds = map_seg, cpu->si = si, cpu->bp = bp, cpu->dx = 0x7777;
    ASSERT_TRUE(call(grpgdc_0f9b));
    EXPECT_EQ(cpu->ax, 880);
    EXPECT_EQ(cpu->dx, 0x3C00);
    EXPECT_EQ(cpu->si, (uint16_t)(si - 1 + 12 * map.w));
    EXPECT_EQ(cpu->bp, (uint16_t)(bp - 1 + 12 * map.w));
    EXPECT_EQ(word_at(GB_BANDS), 0);
    EXPECT_EQ(byte_at(GB_ROW), 11);
    EXPECT_EQ(byte_at(GB_EDGE_WIDTH), 2);
    EXPECT_EQ(byte_at(GB_EDGE_LINES), 11);
    EXPECT_EQ(word_at(GB_EDGE_ROW), 0);
    KtVram want = old;
    for (int p = 0; p < 4; p++)
        for (int l = 0; l < 192; l++)
            for (int b = 0; b < 2; b++) {
                const int row = (11 + l) >> 4;
                if (map.attr(1, row) & 0x40)
                    want.at(0, p, (uint32_t)(80 * l + b)) =
                        old.at(0, p, (uint32_t)(16000 + 64 * map.tile(1, row) + 4 * ((11 + l) & 15) + 2 + b));
            }
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");

    put_word(GB_X, 8);
    cpu->si = si, cpu->bp = bp, cpu->dx = 0x7777, cpu->flags = 0x0202 | RT_CF | RT_SF;
    ASSERT_TRUE(call(grpgdc_0f9b));
    EXPECT_EQ(cpu->ax, 0);
    EXPECT_EQ(cpu->dx, 0x7777);
    EXPECT_EQ(cpu->flags & (RT_ZF | RT_PF | RT_CF | RT_SF | RT_OF), RT_ZF | RT_PF);
    EXPECT_EQ(byte_at(GB_EDGE_WIDTH), 0);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
}

// DF set by the caller: the LODSB of the first cell steps SI down, so the
// next cell shows the tile one byte before the first's and every later
// cell of that band the tile two columns to its left, until the band ends;
// the first cell drawn clears DF, so the later bands are right.
TEST_F(GrpgdcMapCells, DirectionFlagSetOnEntry) {
    put_map(49, {0x40});
    fresh_pages(490);
    const int x = 12, y = 32;  // no partial band, no edge: the first band is map row 2
    KtVram want = model(kt_vram_snapshot(), 0, x, y, [&](int col, int row) {
        if (row != 2 || col == 3) return (int)map.tile(col, row);
        return (int)map.tile(col - 2, row);
    });
    cpu->flags = 0x0202 | RT_DF;
    ASSERT_TRUE(draw_cells(x, y));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    EXPECT_EQ(cpu->flags & RT_DF, 0);
}

// The same draws through both builds of the driver give the same planes
// (the model's), registers and instruction counts (both builds count 28 in
// the service's first stretch).
TEST_F(GrpgdcMapCells, BothBuildsDrawTheSameView) {
    int n = 0;
    for (int x : {8, 13, 22, 31})
        for (int y : {0, 21, 43, 60}) {
            SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
            KtVram got[2];
            KtRegs regs[2];
            uint64_t cycles[2];
            for (int b = 0; b < 2; b++) {
                use(b ? kt_grp_egc : kt_grp_gdc);
                put_map((uint32_t)(60 + n), {0x40, 0x00, 0xC0, 0x7F});
                fresh_pages((uint32_t)(600 + n), n & 1);
                const KtVram want = model(kt_vram_snapshot(), n & 1, x, y);
                cpu->flags = 0x0202;
                rt_poll_last_key = 0;
                cpu->si = 0x5151, cpu->bp = 0x6161, cpu->es = 0x7171;
                cpu->di = (uint16_t)x, cpu->bx = (uint16_t)y, cpu->cx = (uint16_t)map.w, cpu->dx = (uint16_t)map.h;
                cpu->ds = map_seg;
                const uint64_t c0 = cpu->cycles;
                ASSERT_TRUE(service(at(0x0A8B)));
                cycles[b] = cpu->cycles - c0;
                got[b] = kt_vram_snapshot();
                EXPECT_EQ(kt_vram_diff(got[b], want), "");
                regs[b] = kt_regs(*cpu);
                regs[b].w[0] = 0;  // AX: each build's own service offset
            }
            n++;
            EXPECT_EQ(kt_vram_diff(got[0], got[1]), "");
            EXPECT_EQ(kt_changed(regs[0], regs[1]), "");
            EXPECT_EQ(cycles[0], cycles[1]);
        }
}

// The polling points of a draw with every cell marked, x AND 3 = 1 and
// y AND 15 = 5: the top band of 11 lines and the bottom band of 5, each of
// 19 cells and a right edge cell, 11 whole bands, the left edge column's 11
// whole cells and two cut ones, each visit by the plan.
TEST_F(GrpgdcMapCells, PollingPoints) {
    put_map(53, {0x40});
    fresh_pages(530);
    KtPollRecorder rec;
    ASSERT_TRUE(draw_cells(13, 21));
    struct Visits {
        uint16_t key;
        size_t count;
    } visits[] = {
        {0x0B26, 11 * 19}, {0x0B49, 11},        {0x0BAF, 2 * 19}, {0x0BDB, 1},
        {0x0C00, 1},       {0x0C09, 1},         {0x0C61, 19 * 4 * (11 + 5)}, {0x0CC8, 4 * (11 + 5)},
        {0x0FFB, 11},      {0x1022, 11},        {0x1025, 0},      {0x1031, 2},
        {0x1034, 0},       {0x0626, 11 * 4 * 16}, {0x0603, 4 * (11 + 5)},
    };
    for (const Visits& v : visits) EXPECT_EQ(kt_poll_count(v.key), v.count) << std::hex << v.key;
}

// The inner entries, each entered with the state the routine has at its
// instruction, end as the enclosing routine run from its start.
struct GrpgdcMapInner : GrpgdcMapCells {
    struct End {
        KtRegs regs;
        KtVram vram;
        std::vector<uint8_t> vars, stack;
        uint64_t cycles;
    };
    End run(TranslatedFn fn, const std::function<void()>& state) {
        fresh_pages(500);
        state();
        uint64_t c0 = cpu->cycles;
        rt_call(cpu, fn);
        End e;
        e.cycles = cpu->cycles - c0;
        e.regs = kt_regs(*cpu);
        e.vram = kt_vram_snapshot();
        for (uint16_t v = 0x5968; v < 0x5982; v++) e.vars.push_back(byte_at(v));
        for (uint16_t s = 0x0E00; s < 0x0F00; s++) e.stack.push_back(kt_peek8(*cpu, kt_lin(stack_seg, s)));
        return e;
    }
    void same_end(const End& a, const End& b, uint64_t charge_difference) {
        EXPECT_EQ(kt_changed(a.regs, b.regs), "");
        EXPECT_EQ(kt_vram_diff(a.vram, b.vram), "");
        EXPECT_EQ(a.vars, b.vars);
        EXPECT_EQ(a.stack, b.stack);
        EXPECT_EQ(a.cycles, b.cycles + charge_difference);
    }
    void cell_regs(uint16_t si, uint16_t bp, uint16_t dx) {
        cpu->ds = map_seg, cpu->si = si, cpu->bp = bp, cpu->dx = dx;
        cpu->ax = 0x0011, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->di = 0x4444, cpu->es = 0x5555;
        cpu->flags = 0x0202;
        cpu->ss = stack_seg, cpu->sp = 0x0F00;
        rt_push16(cpu, 0xBEEF);
    }
};

TEST_F(GrpgdcMapInner, CellEntries) {
    put_map(50, {0x40, 0xC0, 0x3F});
    put_word(GB_W, (uint16_t)map.w);
    put_byte(GB_LINES, 7);
    put_word(GB_TILE_ROW, 4 * 9);
    put_byte(GB_EDGE_WIDTH, 3);
    for (int col = 0; col < 6; col++) {
        SCOPED_TRACE(col);
        const uint16_t si = (uint16_t)(4 + 40 + col), bp = (uint16_t)(si + map.w * map.h), dx = 0x0504;
        const uint8_t tile = map.tile(col, 1), attr = map.attr(col, 1);
        struct Pair {
            TranslatedFn whole, inner;
            bool attr_read;  // the inner entry finds the attribute in AH, BP not stepped
            uint64_t skipped;
        } pairs[] = {{grpgdc_0c0b, grpgdc_0c0c, false, 1}, {grpgdc_0ccb, grpgdc_0ccc, false, 1},
                     {grpgdc_0ccb, grpgdc_0cd0, true, 2}};
        for (const Pair& p : pairs) {
            End a = run(p.whole, [&] { cell_regs(si, bp, dx); });
            End b = run(p.inner, [&] {
                cell_regs((uint16_t)(si + 1), bp, dx);
                cpu->ax = (uint16_t)(0x5500 | tile);
                if (p.attr_read) cpu->ax = (uint16_t)(attr << 8 | tile);
            });
            same_end(a, b, p.skipped);
        }
        // 1019h and 1020h with ZF as the attribute test leaves it.
        put_word(GB_X, 5);
        End a = run(grpgdc_1019, [&] { cell_regs(si, bp, dx); });
        End b = run(grpgdc_1020, [&] {
            cell_regs(si, bp, dx);
            cpu->ax = (uint16_t)((attr & 0x40) << 8 | 0x11);
            cpu->flags = (uint16_t)(0x0202 | ((attr & 0x40) ? 0 : RT_ZF | RT_PF));
        });
        same_end(a, b, 2);
    }
}

TEST_F(GrpgdcMapInner, BandAndColumnEntries) {
    put_map(51, {0x40, 0xC0, 0x3F, 0x00});
    put_word(GB_W, (uint16_t)map.w);
    const uint16_t si = (uint16_t)(4 + 11 * map.w + 3), bp = (uint16_t)(si + map.w * map.h);
    for (int width : {0, 2}) {
        SCOPED_TRACE(width);
        // 0C00h: the bottom band at its JZ on the edge width.
        auto bottom_vars = [&] {
            put_byte(GB_LINES, 9);
            put_word(GB_TILE_ROW, 28);
            put_byte(GB_EDGE_WIDTH, (uint8_t)width);
        };
        End a = run(grpgdc_0bd4, [&] {
            bottom_vars();
            cell_regs(si, bp, 0x3980);
        });
        End b = run(grpgdc_0c00, [&] {
            bottom_vars();
            put_byte(GB_LINES, 7);
            put_word(GB_EDGE_ROW, 28);
            put_word(GB_TILE_ROW, 0);
            put_word(GB_CELLS, 20);
            cell_regs(si, bp, 0x3980);
            for (uint16_t w : {(uint16_t)0x3980, bp, si}) rt_push16(cpu, w);
            cpu->ax = 28;
            cpu->flags = (uint16_t)(0x0202 | (width ? 0 : RT_ZF | RT_PF));
        });
        same_end(a, b, 13 - 1);
    }
    // 0FCCh and 0FCFh: the left edge column at its call of the top cut cell
    // and behind it.
    const uint16_t csi = (uint16_t)(4 + 2), cbp = (uint16_t)(csi + map.w * map.h);
    auto column_vars = [&] {
        put_word(GB_X, 6);
        put_byte(GB_EDGE_LINES, 5);
        put_word(GB_EDGE_ROW, 44);
    };
    End a = run(grpgdc_0f9b, [&] {
        column_vars();
        cell_regs(csi, cbp, 0x7777);
    });
    auto at_top_call = [&] {
        column_vars();
        put_byte(GB_EDGE_WIDTH, 2);
        put_byte(GB_ROW, 0);
        put_word(GB_BANDS, 12);
        cell_regs((uint16_t)(csi - 1), (uint16_t)(cbp - 1), 0);
        cpu->ax = 0x0202;
    };
    End b = run(grpgdc_0fcc, at_top_call);
    same_end(a, b, 4 + 10);
    End c = run(grpgdc_0fcf, [&] {
        at_top_call();
        ASSERT_TRUE(call(grpgdc_1028, 0x0FCF));
    });
    EXPECT_EQ(kt_vram_diff(a.vram, c.vram), "");
    EXPECT_EQ(a.vars, c.vars);
    EXPECT_EQ(kt_changed_but_flags(a.regs, c.regs), "");
}

// 0B2Eh: the service at its right edge test of the first whole band (x = 13,
// y = 32: no partial band, 19 whole cells a band), the band's 19 whole cells
// drawn before: the same view, variables and registers as the whole draw.
TEST_F(GrpgdcMapInner, ServiceAtItsRightEdgeTest) {
    put_map(52, {0x40, 0xC0, 0x3F});
    const int x = 13, y = 32;
    fresh_pages(520);
    const KtVram start = kt_vram_snapshot();
    ASSERT_TRUE(draw_cells(x, y));
    const KtVram full = kt_vram_snapshot();
    std::vector<uint8_t> vars;
    for (uint16_t v = 0x5968; v < 0x5982; v++) vars.push_back(byte_at(v));

    kt_vram_restore(start);
    put_word(GB_CELLS, 0x5555);
    put_byte(GB_ROW, vars[0]);  // written by the left edge column only
    const uint16_t si0 = (uint16_t)(4 + 2 * map.w + 4), bp0 = (uint16_t)(si0 + map.w * map.h);
    ASSERT_TRUE(far_entry(0x0B2E, [&] {
        cpu->di = x, cpu->bx = y, cpu->cx = (uint16_t)map.w, cpu->dx = (uint16_t)map.h;
        cpu->ds = map_seg, cpu->si = 0x5151, cpu->bp = 0x6161, cpu->es = 0x7171;
        push_service_frame();
        put_word(GB_MAP_SEG, map_seg);
        put_word(GB_X, x), put_word(GB_Y, y), put_word(GB_W, (uint16_t)map.w), put_word(GB_H, (uint16_t)map.h);
        put_byte(GB_EDGE_WIDTH, 1);
        put_byte(GB_LINES, 16);
        put_byte(GB_EDGE_LINES, 16);
        put_word(GB_BANDS, 12);
        for (uint16_t w : {bp0, si0, bp0, si0, (uint16_t)3}) rt_push16(cpu, w);  // step 6, then the band's
        cpu->si = si0, cpu->bp = bp0, cpu->dx = 3;
        for (int k = 0; k < 19; k++) ASSERT_TRUE(call(grpgdc_0e41));
        put_word(GB_CELLS, 0);
        rt_flags_cmp8(cpu, 1, 0);  // CMP of the edge width with 0
    }));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), full), "");
    std::vector<uint8_t> got;
    for (uint16_t v = 0x5968; v < 0x5982; v++) got.push_back(byte_at(v));
    EXPECT_EQ(got, vars);
    EXPECT_EQ(cpu->di, x);
    EXPECT_EQ(cpu->bx, y);
    EXPECT_EQ(cpu->si, 0x5151);
    EXPECT_EQ(cpu->bp, 0x6161);
    EXPECT_EQ(cpu->es, 0x7171);
}

}  // namespace

}  // namespace grpgdc_map_cells_test
