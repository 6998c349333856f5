// The background map draw by the processor: the marked cells of the view
// against a rendering of the map made here, the two draws layered as the
// game layers them, and the cell copies' states and charges.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_virura.h"
#include "tests/translated/ja/virura/virura_map_fixture.h"
#include "translated/ja/virura/virura.h"

namespace virura_map_cpu_test {

namespace {

const int W = 24, H = 15;

struct ViruraMapCpu : ViruraMapFixture, KtViruraBuild {
    int page = 0;

    // A far service with the request registers; true when every register
    // came back as it was.
    bool draw(uint16_t service_offset, int x, int y, uint16_t mode = 1) {
        pc98_out8(cpu, 0xA6, (uint8_t)page);
        cpu->di = (uint16_t)x, cpu->bx = (uint16_t)y, cpu->cx = W, cpu->dx = H, cpu->si = mode;
        cpu->ds = map_seg, cpu->es = 0x3333, cpu->bp = 0x4444;
        if (!service(service_offset)) return false;
        return cpu->di == x && cpu->bx == y && cpu->cx == W && cpu->dx == H && cpu->si == mode &&
               cpu->ds == map_seg && cpu->es == 0x3333 && cpu->bp == 0x4444 && cpu->ax == service_offset;
    }
    // The view at (x, y) over `old`: the tile byte where `all` or the cell is
    // marked, the old byte elsewhere.
    KtVram view(const KtVram& old, int x, int y, bool all) {
        KtVram v = old;
        virura_map_cpu_model(v, page, map, x, y, all);
        return v;
    }
    uint64_t cycles_of(TranslatedFn fn) {
        rt_poll_last_key = 0;  // no idle-loop skip from an earlier identical call
        uint64_t c0 = cpu->cycles;
        EXPECT_TRUE(call(fn));
        return cpu->cycles - c0;
    }
};

// For every alignment of x and several of y, with no cell, about a third
// and every cell marked: the marked cells' visible parts, the old picture
// elsewhere, nothing at line 192 or below or on the other page, registers
// kept, no port written (the GRCG and EGC stay off), and the request kept.
TEST_P(ViruraMapCpu, MarkedCellsOfTheView) {
    const std::vector<std::vector<uint8_t>> marks = {{0x00, 0x3F, 0x80, 0xBF}, {0x40, 0x00, 0x00}, {0x40, 0xC0, 0xFF}};
    int n = 0;
    for (size_t m = 0; m < marks.size(); m++) {
        put_map(virura_map_random(W, H, (uint32_t)(40 + m), marks[m]));
        for (int x : {0, 1, 2, 3, 13, 16})
            for (int y : {0, 3, 15, 19, 48}) {
                SCOPED_TRACE("marks " + std::to_string(m) + " x " + std::to_string(x) + " y " + std::to_string(y));
                page = n & 1;
                KtVram old = kt_vram_random((uint32_t)(900 + n++));
                kt_vram_restore(old);
                ASSERT_TRUE(draw(0x0AD8, x, y));
                EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), view(old, x, y, false)), "");
                EXPECT_EQ(video_egc.egc_enabled, 0);
                EXPECT_EQ(video_grcg.grcg_mode, 0);
                EXPECT_EQ(word_at(grp_map_x), x);
                EXPECT_EQ(word_at(grp_map_y), y);
                EXPECT_EQ(word_at(grp_map_width), W);
                EXPECT_EQ(word_at(grp_map_height), H);
                EXPECT_EQ(word_at(grp_map_segment), map_seg);
                EXPECT_EQ(byte_at(grp_column_bytes), (x & 3) ? 4 - (x & 3) : 0);
                EXPECT_EQ(byte_at(grp_tile_lines), (y & 15) ? y & 15 : 16);
            }
    }
}

// The draw through the EGC with the attribute test on, then this draw: the
// whole view, odd x included.
TEST_P(ViruraMapCpu, TheTwoDrawsLayered) {
    put_map(virura_map_random(W, H, 50, {0x40, 0x00, 0xC0, 0x3F}));
    put_byte(grp_map_row_first, 0);
    put_byte(grp_map_row_end, 12);
    put_byte(grp_attribute_flag, 1);
    int n = 0;
    for (int x : {4, 5, 6, 7, 13})
        for (int y : {0, 3, 15, 33}) {
            SCOPED_TRACE("x " + std::to_string(x) + " y " + std::to_string(y));
            page = 1;
            KtVram old = kt_vram_random((uint32_t)(950 + n++));
            kt_vram_restore(old);
            ASSERT_TRUE(draw(0x00D6, x, y));
            ASSERT_TRUE(draw(0x0AD8, x, y));
            EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), view(old, x, y, true)), "");
        }
}

// The box fill leaves the GRCG on; a processor map draw right after it
// writes through the GRCG: each written byte sets its 1 bits to the tile
// colour in every plane and keeps the others.
TEST_P(ViruraMapCpu, DrawsThroughTheGrcgAsItStands) {
    put_map(virura_map_random(W, H, 51, {0x40}));
    KtVram old = kt_vram_random(960);
    kt_vram_restore(old);
    pc98_out8(cpu, 0x7C, 0xC0);  // read-modify-write, all planes
    const uint8_t tiles[4] = {0xFF, 0x00, 0xFF, 0x00};
    for (uint8_t t : tiles) pc98_out8(cpu, 0x7E, t);
    ASSERT_TRUE(draw(0x0AD8, 0, 0));
    KtVram got = kt_vram_snapshot();
    // Byte 0 of line 0: plane 3's tile byte written last sets its 1 bits
    // in every plane to the tiles, the earlier writes did the same with theirs.
    uint8_t mask = 0;
    for (int plane = 0; plane < 4; plane++) mask |= virura_tile_byte(old, 0, plane, map.tile(0, 0), 0, 0);
    for (int plane = 0; plane < 4; plane++)
        EXPECT_EQ(got.at(0, plane, 0), (uint8_t)((old.at(0, plane, 0) & ~mask) | (tiles[plane] & mask))) << plane;
    pc98_out8(cpu, 0x7C, 0x00);
}

// The unrolled whole cell: marks, tiles 0 and 255, DF set, twenty cells.
TEST_P(ViruraMapCpu, WholeCell) {
    struct Case {
        uint8_t attr, tile;
        bool df, drawn;
    };
    const Case cases[] = {
        {0x00, 7, false, false}, {0x3F, 7, false, false}, {0x80, 7, false, false}, {0xBF, 7, true, false},
        {0x40, 0, false, true},  {0xC0, 255, false, true}, {0xFF, 9, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.attr) + " tile " + std::to_string(k.tile));
        KtVram old = kt_vram_random(970u + k.attr);
        kt_vram_restore(old);
        kt_poke8(*cpu, kt_lin(map_seg, 0x10), k.tile);
        kt_poke8(*cpu, kt_lin(map_seg, 0x20), k.attr);
        cpu->ds = map_seg, cpu->si = 0x10, cpu->bp = 0x20, cpu->dx = 0x0100, cpu->es = 0x5555, cpu->bx = 0x6666;
        cpu->flags = k.df ? 0x0602 : 0x0202;
        EXPECT_EQ(cycles_of(virura_0e8e), k.drawn ? 232u : 8u);
        EXPECT_EQ(cpu->si, k.df ? 0x0F : 0x11);
        EXPECT_EQ(cpu->bp, 0x21);
        EXPECT_EQ(cpu->dx, 0x0104);
        EXPECT_EQ(cpu->ds, map_seg);
        EXPECT_EQ(cpu->es, k.drawn ? 0xE000 : 0x5555);
        EXPECT_EQ((cpu->flags & RT_DF) != 0, k.df && !k.drawn);
        if (k.drawn) {
            EXPECT_EQ(cpu->bx, 0x3E80 + 0x40 * k.tile);
            EXPECT_EQ(cpu->di, 0x0600);
            EXPECT_EQ(cpu->cx, cpu->si);
        } else {
            EXPECT_EQ(cpu->ax, k.tile);
        }
        KtVram want = old;
        if (k.drawn)
            for (int plane = 0; plane < 4; plane++)
                for (int r = 0; r < 16; r++)
                    for (int b = 0; b < 4; b++)
                        want.at(0, plane, (uint32_t)(0x0100 + 80 * r + b)) = virura_tile_byte(old, 0, plane, k.tile, r, b);
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    }
    // Twenty marked cells fill a band and leave DX 80 bytes on.
    put_map(virura_map_random(W, H, 52, {0x40}));
    cpu->ds = map_seg, cpu->si = 4, cpu->bp = 4 + W * H, cpu->dx = 0;
    for (int k = 0; k < 20; k++) ASSERT_TRUE(call(virura_0e8e));
    EXPECT_EQ(cpu->dx, 80);
    KtVram got = kt_vram_snapshot();
    for (int r = 0; r < 16; r++)
        for (int b = 0; b < 80; b++)
            ASSERT_EQ(got.at(0, 2, (uint32_t)(80 * r + b)), virura_tile_byte(got, 0, 2, map.tile(b / 4, 0), r, b % 4));
}

// The inner entries of the unrolled copy with their charges, from the states
// their table gives: each finishes the cell from its instruction on.
TEST_P(ViruraMapCpu, WholeCellEntries) {
    struct Entry {
        TranslatedFn fn;
        int plane, row;  // the plane and tile row the entry is in (row 0: before the rows)
        bool second_word, step;
        uint64_t charge;
    };
    const Entry entries[] = {
        {virura_0eb0, 0, 0, false, false, 217}, {virura_0ee8, 0, 13, true, false, 177},
        {virura_0f00, 1, 0, false, false, 162}, {virura_0f0f, 1, 3, false, true, 152},
        {virura_0f3f, 1, 15, false, true, 116}, {virura_0f50, 2, 0, false, false, 107},
        {virura_0fcf, 3, 12, false, true, 17},
    };
    const uint16_t planes[4] = {0xA800, 0xB000, 0xB800, 0xE000};
    const int tile = 33;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.charge);
        KtVram old = kt_vram_random(990);
        kt_vram_restore(old);
        cpu->bx = (uint16_t)(0x3E80 + 0x40 * tile);
        cpu->dx = 0x0200;
        cpu->cx = 0x0077;
        virura_push16(cpu, 0xBEEF);  // the return offset, the caller's DS on top
        virura_push16(cpu, 0x0999);
        // The registers where the entry stands: the next row's source and
        // destination in its plane.
        int done = e.row == 0 ? 0 : e.row - 1 + (e.step ? 1 : 0);
        cpu->si = (uint16_t)(cpu->bx + 4 * done + (e.second_word ? 2 : 0));
        cpu->di = (uint16_t)(cpu->dx + 80 * done + (e.second_word ? 2 : 0) - (e.step ? 76 : 0));
        cpu->ax = e.row == 0 ? planes[e.plane] : 0x004C;
        cpu->ds = cpu->es = planes[e.plane];
        if (e.plane == 2 && e.row == 0) cpu->ax = 0x1234;  // 0F50h loads AX itself
        uint64_t c0 = cpu->cycles;
        rt_call(cpu, e.fn);
        EXPECT_EQ(cpu->ret_ip, 0xBEEF);
        EXPECT_EQ(cpu->cycles - c0, e.charge);
        EXPECT_EQ(cpu->si, 0x0077);
        EXPECT_EQ(cpu->ds, 0x0999);
        EXPECT_EQ(cpu->dx, 0x0204);
        KtVram got = kt_vram_snapshot();
        for (int plane = e.plane; plane < 4; plane++)
            for (int r = plane == e.plane ? done : 0; r < 16; r++)
                for (int b = plane == e.plane && r == done && e.second_word ? 2 : 0; b < 4; b++)
                    ASSERT_EQ(got.at(0, plane, (uint32_t)(0x0200 + 80 * r + b)), virura_tile_byte(old, 0, plane, tile, r, b))
                        << plane << " " << r << " " << b;
    }
}

// The partial cells and their charges: 54 + 16r, 50 + 4r(11 + b),
// 563 + 64b, the left cell 30 + 4 (183 + 32b); marks 00h, 3Fh, 80h, BFh
// skip (7, or 6 for the left cell), 40h, C0h, FFh draw.
TEST_P(ViruraMapCpu, PartialCells) {
    for (uint8_t attr : {0x00, 0x3F, 0x80, 0xBF, 0x40, 0xC0, 0xFF})
        for (uint8_t b : {1, 2, 3}) {
            SCOPED_TRACE(std::to_string(attr) + " bytes " + std::to_string(b));
            const bool drawn = attr & 0x40;
            const unsigned r = 5;
            kt_poke8(*cpu, kt_lin(map_seg, 0x10), 200);
            kt_poke8(*cpu, kt_lin(map_seg, 0x20), attr);
            put_byte(grp_tile_lines, (uint8_t)r);
            put_word(grp_tile_line_offset, 4 * 11);
            put_byte(grp_column_bytes, b);
            put_word(grp_map_x, (uint16_t)(4 - b));
            struct Cell {
                TranslatedFn fn;
                uint64_t drawn, skipped;
                uint16_t dx;
            };
            const Cell cells[] = {
                {virura_0c58, 54 + 16 * r, 7, 0x0104},
                {virura_0cb1, 50 + 4 * r * (11 + b), 7, 0x0104},
                {virura_0d18, 563 + 64u * b, 7, 0x0104},
                {virura_1066, 30 + 4 * (183 + 32u * b), 6, 0x0600},
            };
            for (const Cell& c : cells) {
                KtVram old = kt_vram_random(1000u + b);
                kt_vram_restore(old);
                pc98_out8(cpu, 0xA6, 0);  // page 0, whatever an earlier test left
                cpu->ds = map_seg, cpu->si = 0x10, cpu->bp = 0x20, cpu->dx = 0x0100;
                EXPECT_EQ(cycles_of(c.fn), drawn ? c.drawn : c.skipped);
                EXPECT_EQ(cpu->dx, c.dx);
                EXPECT_EQ(cpu->ds, map_seg);
                KtVram want = old;
                if (drawn) {
                    bool partial_rows = c.fn == virura_0c58 || c.fn == virura_0cb1;
                    int lines = partial_rows ? (int)r : 16, first = partial_rows ? 11 : 0;
                    int width = c.fn == virura_0c58 ? 4 : b, from = c.fn == virura_1066 ? 4 - b : 0;
                    for (int plane = 0; plane < 4; plane++)
                        for (int l = 0; l < lines; l++)
                            for (int k = 0; k < width; k++)
                                want.at(0, plane, (uint32_t)(0x0100 + 80 * l + k)) =
                                    virura_tile_byte(old, 0, plane, 200, first + l, from + k);
                }
                EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
            }
        }
}

// The entries inside the partial-row routines and the right cell, from the
// states their tables give.
TEST_P(ViruraMapCpu, PartialRowEntries) {
    // 0C0Fh: AL = 7, AH = 80: AX = 0230h with CF = OF = 1, pointers on a row.
    put_word(grp_map_width, W);
    virura_push16(cpu, 0xBEEF);  // the return offset, then the row's DX, BP and SI
    virura_push16(cpu, 0x0300);
    virura_push16(cpu, 0x0040);
    virura_push16(cpu, 0x0010);
    cpu->ax = 0x5007;
    uint64_t c0 = cpu->cycles;
    rt_call(cpu, virura_0c0f);
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    EXPECT_EQ(cpu->cycles - c0, 8u);
    EXPECT_EQ(cpu->si, 0x0010 + W);
    EXPECT_EQ(cpu->bp, 0x0040 + W);
    EXPECT_EQ(cpu->dx, 0x0530);
    EXPECT_EQ(cpu->ax, 0x0230);

    // 0C3Fh: the bottom row of 4 lines from the row's first whole cell: 20
    // cells, or 19 and a right cell.
    put_map(virura_map_random(W, H, 53, {0x40, 0xC0}));
    for (uint8_t b : {0, 2}) {
        SCOPED_TRACE(b);
        KtVram old = kt_vram_random(1100u + b);
        kt_vram_restore(old);
        put_byte(grp_tile_lines, 4);
        put_word(grp_tile_line_offset, 0);
        put_byte(grp_column_bytes, b);
        cpu->ds = map_seg, cpu->si = (uint16_t)(4 + 11 * W), cpu->bp = (uint16_t)(cpu->si + W * H);
        cpu->dx = 0x3B60;
        virura_push16(cpu, 0xBEEF);
        virura_push16(cpu, 0x3B60);  // DX
        virura_push16(cpu, cpu->bp);
        rt_call(cpu, virura_0c3f);
        EXPECT_EQ(cpu->ret_ip, 0xBEEF);
        EXPECT_EQ(cpu->dx, 0x3B60 + 4 * 80);
        EXPECT_EQ(cpu->si, 4 + 12 * W);
        KtVram want = old;
        for (int l = 0; l < 4; l++)
            for (int k = 0; k < (b ? 78 : 80); k++)
                for (int plane = 0; plane < 4; plane++)
                    want.at(0, plane, (uint32_t)(0x3B60 + 80 * l + k)) =
                        virura_tile_byte(old, 0, plane, map.tile(k / 4, 11), l, k % 4);
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    }

    // 0CC0h, 0CCCh, 0CCFh, 0CF0h: the right cell from inside, the caller's DS
    // and SI on the stack; the same picture from each.
    put_byte(grp_tile_lines, 3);
    put_word(grp_tile_line_offset, 8);
    put_byte(grp_column_bytes, 2);
    struct Inside {
        TranslatedFn fn;
        uint64_t charge;
    };
    const Inside inside[] = {{virura_0cc0, 22}, {virura_0ccc, 18}, {virura_0ccf, 16}};
    for (const Inside& e : inside) {
        KtVram old = kt_vram_random(1200);
        kt_vram_restore(old);
        virura_push16(cpu, 0xBEEF);
        virura_push16(cpu, 0x0999);  // DS
        virura_push16(cpu, 0x0011);  // SI
        cpu->ax = 0x4005;            // AH = 40h, AL = tile 5
        cpu->si = (uint16_t)(0x3E80 + 8 + 0x40 * 5);
        cpu->dx = 0x0400;
        c0 = cpu->cycles;
        rt_call(cpu, e.fn);
        EXPECT_EQ(cpu->ret_ip, 0xBEEF);
        EXPECT_EQ(cpu->cycles - c0, e.charge + 4 * (4 + 3 * (11 + 2) + 1));
        EXPECT_EQ(cpu->si, 0x0011);
        EXPECT_EQ(cpu->ds, 0x0999);
        EXPECT_EQ(cpu->dx, 0x0404);
        KtVram want = old;
        for (int plane = 0; plane < 4; plane++)
            for (int l = 0; l < 3; l++)
                for (int k = 0; k < 2; k++)
                    want.at(0, plane, (uint32_t)(0x0400 + 80 * l + k)) = virura_tile_byte(old, 0, plane, 5, 2 + l, k);
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    }
    virura_push16(cpu, 0xBEEF);
    virura_push16(cpu, 0x0888);
    cpu->dx = 0x0010;
    rt_call(cpu, virura_0cf0);
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    EXPECT_EQ(cpu->ds, 0x0888);
    EXPECT_EQ(cpu->dx, 0x0014);
}

// 0BBEh takes the line count in BL; the first tile line still comes from y.
TEST_P(ViruraMapCpu, TopRowWithTheLineCountGiven) {
    put_map(virura_map_random(W, H, 54, {0x40}));
    KtVram old = kt_vram_random(1300);
    kt_vram_restore(old);
    put_word(grp_map_y, 5);
    put_word(grp_map_width, W);
    put_byte(grp_column_bytes, 0);
    cpu->ds = map_seg, cpu->si = 4, cpu->bp = 4 + W * H, cpu->dx = 0;
    cpu->bx = 3;
    ASSERT_TRUE(call(virura_0bbe));
    EXPECT_EQ(byte_at(grp_tile_lines), 3);
    EXPECT_EQ(byte_at(grp_column_lines), 3);
    EXPECT_EQ(cpu->dx, 240);
    EXPECT_EQ(cpu->si, 4 + W);
    KtVram want = old;
    for (int l = 0; l < 3; l++)
        for (int k = 0; k < 80; k++)
            for (int plane = 0; plane < 4; plane++)
                want.at(0, plane, (uint32_t)(80 * l + k)) = virura_tile_byte(old, 0, plane, map.tile(k / 4, 0), 5 + l, k % 4);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
}

// The loops' polling points in the order the draw passes them, from its
// steps: the partial top row's cells (0BFCh), each whole row's cells (0B73h)
// and the row (0B96h), the bottom row's entry (0C28h, 0C4Dh, and 0C56h for
// an x not a multiple of 4) and its cells, the left column's corner cells
// (107Eh marked, 1081h not) and rows (1048h). The cells' own copy loops are
// left out of the comparison.
TEST_P(ViruraMapCpu, PollingKeysOfTheDrawLoops) {
    const std::vector<uint16_t> keys = {0x0B73, 0x0B96, 0x0BFC, 0x0C28, 0x0C4D, 0x0C56, 0x1048, 0x107E, 0x1081};
    for (uint8_t mark : {0x00, 0x40})
        for (int x : {0, 1, 3, 6})
            for (int y : {0, 3, 17}) {
                SCOPED_TRACE(testing::Message() << "mark " << (int)mark << " x " << x << " y " << y);
                put_map(virura_map_random(W, H, 7, {mark}));
                int r = x & 3, yl = y & 15, cells = r ? 19 : 20;
                std::vector<uint16_t> want;
                auto row_cells = [&] { want.insert(want.end(), (size_t)cells, 0x0BFC); };
                if (yl) row_cells();
                for (int row = 0; row < (yl ? 11 : 12); row++) {
                    want.insert(want.end(), (size_t)cells, 0x0B73);
                    want.push_back(0x0B96);
                }
                if (yl) {
                    want.push_back(0x0C28);
                    want.push_back(0x0C4D);
                    if (r) want.push_back(0x0C56);
                    row_cells();
                }
                if (r) {
                    uint16_t corner = mark ? 0x107E : 0x1081;
                    if (yl) want.push_back(corner);
                    want.insert(want.end(), (size_t)(yl ? 11 : 12), 0x1048);
                    if (yl) want.push_back(corner);
                }
                KtPollRecorder rec;
                ASSERT_TRUE(draw(0x0AD8, x, y));
                std::vector<uint16_t> got;
                for (uint16_t k : kt_poll_offsets())
                    if (std::find(keys.begin(), keys.end(), k) != keys.end()) got.push_back(k);
                EXPECT_EQ(got, want);
            }
}

KT_VIRURA_BUILDS(ViruraMapCpu);

}  // namespace

}  // namespace virura_map_cpu_test
