// The block map draw against a model of the view written from the view
// plan: every byte of lines 0-191 of the four planes, the overflow left on
// line 192, nothing else of either page; the stages of the worked example;
// the mode-0 settling of x and the saved view; the resume entries against
// the routine from its start; charges summed by hand.
#include <gtest/gtest.h>
#include <setjmp.h>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/grpgdc/grpgdc_blocks_fixture.h"
#include "translated/ja/grpgdc/grpgdc.h"

namespace grpgdc_blocks_test {

namespace {

struct GrpgdcBlocks : GbFixture {
    void window(uint8_t first, uint8_t end, uint8_t attr) {
        put_byte(at(KT_GRP_ROW_FIRST), first);
        put_byte(at(KT_GRP_ROW_END), end);
        put_byte(at(GB_ATTR), attr);
    }
    // Draws and compares both pages with the model.
    void expect_view(uint16_t mode, const GbView& d, int page, uint32_t seed, int want_x = -1) {
        fresh_pages(seed, page);
        window(d.first, d.end, d.attr_test ? 1 : 0);
        KtVram want = kt_vram_snapshot();
        GbView shown = d;
        if (want_x >= 0) shown.x = want_x;
        gb_model(want, page, map, shown);
        ASSERT_TRUE(draw(mode, d.x, d.y));
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
        EXPECT_EQ(cpu->di, (uint16_t)shown.x);
        EXPECT_EQ(cpu->bx, (uint16_t)d.y);
    }
};

// x AND 3 and y AND 15 through all their kinds, with and without the
// attribute test over a grid of attributes with and without bit 40h, and the
// row windows: full, two rows in the middle, the first only (the top partial
// band and the first whole band), empty, none at all.
TEST_F(GrpgdcBlocks, ViewAgainstTheModel) {
    put_map(7, {0x00, 0x40, 0xBF, 0xC0, 0x3F, 0x41});
    struct Window {
        uint8_t first, end;
    } windows[] = {{0, 12}, {2, 4}, {0, 1}, {5, 5}, {0xFF, 12}};
    int n = 0;
    for (int xs = 0; xs < 4; xs++)
        for (int ys : {0, 1, 5, 15})
            for (int attr = 0; attr < 2; attr++)
                for (const Window& w : windows) {
                    GbView d;
                    d.x = 4 * (2 + xs) + xs;
                    d.y = 16 * (1 + ys % 4) + ys;
                    d.first = w.first;
                    d.end = w.end;
                    d.attr_test = attr != 0;
                    SCOPED_TRACE(testing::Message() << "x " << d.x << " y " << d.y << " attr " << attr << " window "
                                                    << (int)w.first << "-" << (int)w.end);
                    expect_view(1, d, n & 1, (uint32_t)(100 + n));
                    n++;
                    if (HasFailure()) return;
                }
}

// The worked example: mode 1, x = 6, y = 20, W = 40, H = 30. The registers at
// the first pass of each loop show where each stage starts.
struct Stage {
    uint16_t key;
    uint16_t si, bp, dx, di, ax, bx;
    uint16_t stack[3];
    bool seen;
};
Stage* stages;
size_t n_stages;
void note_stage(CpuState* cpu, const KtPoll& poll) {
    for (size_t i = 0; i < n_stages; i++) {
        Stage& s = stages[i];
        if (s.seen || (uint16_t)poll.key != s.key) continue;
        s.seen = true;
        s.si = cpu->si, s.bp = cpu->bp, s.dx = cpu->dx, s.di = cpu->di, s.ax = cpu->ax, s.bx = cpu->bx;
        for (int k = 0; k < 3; k++) s.stack[k] = kt_peek16(*cpu, kt_lin(cpu->ss, (uint16_t)(cpu->sp + 2 * k)));
    }
}

TEST_F(GrpgdcBlocks, WorkedExample) {
    put_map(3, {});
    fresh_pages(5);
    window(0, 12, 0);
    KtVram want = kt_vram_snapshot();
    GbView d;
    d.x = 6, d.y = 20;
    gb_model(want, 0, map, d);
    Stage s[] = {
        {0x0220, 0, 0, 0, 0, 0, 0, {0, 0, 0}, false},  // after the top band's first cell
        {0x01A2, 0, 0, 0, 0, 0, 0, {0, 0, 0}, false},  // after the first whole cell
        {0x0241, 0, 0, 0, 0, 0, 0, {0, 0, 0}, false},  // the bottom band's start
        {0x05F5, 0, 0, 0, 0, 0, 0, {0, 0, 0}, false},  // the left edge column's first byte
    };
    stages = s;
    n_stages = sizeof s / sizeof s[0];
    {
        KtPollRecorder rec;
        kt_polls_set_hook(note_stage);
        ASSERT_TRUE(draw(1, d.x, d.y));
    }
    for (const Stage& st : s) EXPECT_TRUE(st.seen) << std::hex << st.key;
    // The top band from SI 46, BP 1246, DX 2: one cell on.
    EXPECT_EQ(s[0].si, 47);
    EXPECT_EQ(s[0].bp, 1246);  // the attribute test is off: BP stays
    EXPECT_EQ(s[0].dx, 6);
    // The first whole band: DX, SI, BP of its start pushed (962, 86, 1286).
    EXPECT_EQ(s[1].stack[0], 962);
    EXPECT_EQ(s[1].stack[1], 86);
    EXPECT_EQ(s[1].stack[2], 1286);
    EXPECT_EQ(s[1].dx, 966);
    // The bottom band: eleven map rows further, DX 15042.
    EXPECT_EQ(s[2].si, 86 + 11 * 40);
    EXPECT_EQ(s[2].bp, 1286 + 11 * 40);
    EXPECT_EQ(s[2].dx, 15042);
    // The left edge column: map column 1 of row 1, 12 lines from tile offset
    // 18, to byte 0 of line 0.
    EXPECT_EQ(s[3].ax, 16000 + 64 * map.tile(1, 1) + 18);
    EXPECT_EQ(s[3].bx, 0);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    EXPECT_EQ(byte_at(GB_ROW), 11);
    EXPECT_EQ(byte_at(GB_EDGE_LINES), 4);
    EXPECT_EQ(byte_at(GB_EDGE_WIDTH), 2);
    EXPECT_EQ(byte_at(GB_LINES), 4);
    EXPECT_EQ(word_at(GB_TILE_ROW), 0);
    EXPECT_EQ(word_at(GB_EDGE_ROW), 0);
    EXPECT_EQ(word_at(GB_BANDS), 0);
    EXPECT_EQ(word_at(GB_CELLS), 0);
    // Bytes 0-1 of line 192 hold the overflow of line 191's last cell: map
    // column 21 of row 13, tile row 3, bytes 2-3.
    for (int p = 0; p < 4; p++)
        for (int b = 0; b < 2; b++)
            EXPECT_EQ(kt_vram_snapshot().at(0, p, 15360 + b), (uint8_t)gb_tile_byte(p, map.tile(21, 13), 3, 2 + b));
}

// Mode 0: an odd x that repeats moves one byte in the last direction and
// uses the step up; a changed x stores the direction; an even x is drawn
// where it is. DI returns the settled x.
TEST_F(GrpgdcBlocks, ModeZeroSettlesX) {
    put_map(11, {});
    put_word(GB_LAST_X, 9);
    put_word(GB_X_STEP, 1);
    struct Call {
        int x, drawn_at;
        uint16_t last_x, step;  // afterwards
    } calls[] = {
        {9, 10, 10, 0},        // odd, equal, step +1
        {9, 9, 9, 0xFFFF},     // last x greater: step -1
        {9, 8, 8, 0},          // odd, equal, step -1
        {9, 9, 9, 1},          // last x smaller: step +1
        {12, 12, 12, 1},       // grows
        {12, 12, 12, 1},       // even, equal: nothing changes
        {11, 11, 11, 0xFFFF},  // shrinks
        {11, 10, 10, 0},       // odd, equal
        {11, 11, 11, 1},
        {11, 12, 12, 0},
        {11, 11, 11, 0xFFFF},
    };
    int n = 0;
    for (const Call& c : calls) {
        SCOPED_TRACE(n);
        GbView d;
        d.x = c.x, d.y = 37;
        expect_view(0, d, 0, (uint32_t)(200 + n++), c.drawn_at);
        EXPECT_EQ(word_at(GB_X), c.drawn_at);
        EXPECT_EQ(word_at(GB_LAST_X), c.last_x);
        EXPECT_EQ(word_at(GB_X_STEP), c.step);
    }
    // Mode 1 neither settles nor changes last x and the step.
    GbView d;
    d.x = 11, d.y = 3;
    expect_view(1, d, 1, 300);
    EXPECT_EQ(word_at(GB_LAST_X), 11);
    EXPECT_EQ(word_at(GB_X_STEP), 0xFFFF);
}

// With the view saved, mode 0 only copies lines 200-391 back to lines 0-191
// of each plane; x, y and the settling stay; mode 1 draws from that area
// whatever it holds.
TEST_F(GrpgdcBlocks, SavedViewComesBackInModeZero) {
    put_map(13, {});
    put_word(GB_LAST_X, 7);
    put_word(GB_X_STEP, 1);
    put_byte(GB_LOCKED, 1);
    for (int page = 0; page < 2; page++) {
        SCOPED_TRACE(page);
        fresh_pages((uint32_t)(400 + page), page);
        KtVram want = kt_vram_snapshot();
        for (int p = 0; p < 4; p++)
            for (uint32_t o = 0; o < 15360; o++) want.at(page, p, o) = want.at(page, p, 16000 + o);
        ASSERT_TRUE(draw(0, 7, 50));
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
        EXPECT_EQ(cpu->di, 7);
        EXPECT_EQ(cpu->bx, 50);
        EXPECT_EQ(word_at(GB_LAST_X), 7);
        EXPECT_EQ(word_at(GB_X_STEP), 1);
    }
    GbView d;
    d.x = 7, d.y = 50;
    expect_view(1, d, 0, 410);
}

// The registers come back as the service frame saved them, DI and BX as
// settled; the charge of the view at x = 0, y = 0, summed by hand: entry 12,
// window 2, plan 18, band set-up 7, top band 9 (returns at once), 12 bands of
// 4 + 20 x (3 + 238) + 9, the bottom test 2, edge column call 5 + 5, exit 6.
// With the row window's first row FFh: 12 + 2 + 1 + 6.
TEST_F(GrpgdcBlocks, RegistersAndCharges) {
    put_map(17, {});
    fresh_pages(19);
    struct Case {
        uint8_t first;
        uint64_t charge;
    } cases[] = {
        {0, 12 + 2 + 18 + 7 + 9 + 12 * (4 + 20 * (3 + 238) + 9) + 2 + 5 + 5 + 6},
        {0xFF, 12 + 2 + 1 + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.first);
        window(c.first, 12, 0);
        cpu->ax = 0x1111, cpu->es = 0x3333;
        cpu->si = 1, cpu->di = 0, cpu->bx = 0, cpu->cx = (uint16_t)map.w, cpu->dx = (uint16_t)map.h;
        cpu->ds = map_seg;
        uint64_t c0 = cpu->cycles;
        ASSERT_TRUE(service(0x00B0));
        EXPECT_EQ(cpu->cycles - c0, c.charge);
        EXPECT_EQ(cpu->ax, 0x00B0);  // the gate's AX
        EXPECT_EQ(cpu->es, 0x3333);
        EXPECT_EQ(cpu->si, 1);
        EXPECT_EQ(cpu->cx, map.w);
        EXPECT_EQ(cpu->dx, map.h);
        EXPECT_EQ(cpu->ds, map_seg);
    }
}

// 0102h (the odd-x test with AX = x) and 0190h (the whole-band loop's head)
// entered with what the routine has there: the same planes and variables as
// the routine from its start, charged that much less.
TEST_F(GrpgdcBlocks, ResumeEntriesOfTheMapDraw) {
    put_map(23, {0x00, 0x40});
    window(1, 11, 1);
    struct Result {
        KtVram vram;
        std::vector<uint8_t> vars;
        uint64_t charge;
        uint16_t di, bx;
    };
    auto result = [&](uint64_t c0) {
        Result r{kt_vram_snapshot(), {}, cpu->cycles - c0, cpu->di, cpu->bx};
        for (uint16_t off = 0x5966; off < 0x5994; off++) r.vars.push_back(byte_at(off));
        return r;
    };
    auto set_request = [&](int x, int y) {
        put_word(GB_X, (uint16_t)x), put_word(GB_Y, (uint16_t)y);
        put_word(GB_W, (uint16_t)map.w), put_word(GB_H, (uint16_t)map.h);
        put_word(GB_MAP_SEG, map_seg);
    };
    // 0102h: mode 0, x 13 equal to last x, step -1.
    {
        fresh_pages(31);
        put_word(GB_LAST_X, 13), put_word(GB_X_STEP, 0xFFFF);
        uint64_t c0 = cpu->cycles;
        ASSERT_TRUE(draw(0, 13, 40));
        Result whole = result(c0);
        fresh_pages(31);
        put_word(GB_LAST_X, 13), put_word(GB_X_STEP, 0xFFFF);
        set_request(13, 40);
        c0 = cpu->cycles;
        ASSERT_TRUE(far_entry(0x0102, [&] {
            cpu->ds = map_seg;
            push_service_frame();
            cpu->ax = 13;
            cpu->si = 4;
        }));
        Result part = result(c0);
        EXPECT_EQ(kt_vram_diff(part.vram, whole.vram), "");
        EXPECT_EQ(part.vars, whole.vars);
        EXPECT_EQ(part.di, 12);
        EXPECT_EQ(whole.charge - part.charge, 12u + 2 + 4);
    }
    // 0190h: mode 1, x 6, y 32 (no partial band): SI 86, BP 1286, DX 2, 12
    // bands, the first band's BP and SI pushed.
    {
        fresh_pages(37);
        uint64_t c0 = cpu->cycles;
        ASSERT_TRUE(draw(1, 6, 32));
        Result whole = result(c0);
        fresh_pages(37);
        set_request(6, 32);
        put_byte(GB_ROW, 0), put_word(GB_BANDS, 12), put_byte(GB_LINES, 16), put_byte(GB_EDGE_LINES, 16);
        c0 = cpu->cycles;
        ASSERT_TRUE(far_entry(0x0190, [&] {
            cpu->ds = map_seg;
            push_service_frame();
            rt_push16(cpu, 1286);
            rt_push16(cpu, 86);
            cpu->si = 86, cpu->bp = 1286, cpu->dx = 2;
        }));
        Result part = result(c0);
        EXPECT_EQ(kt_vram_diff(part.vram, whole.vram), "");
        EXPECT_EQ(part.vars, whole.vars);
        // Entry 12, window 2, plan 18 + 4, band set-up 7, top band 9; the
        // exit's 11 in place of 5 + 6.
        EXPECT_EQ(whole.charge - part.charge, 12u + 2 + 22 + 7 + 9);
    }
}

// An edge width of 0, which no caller stores, makes the byte loop of the
// 16-line column copy run 65536 times: a row then copies a whole segment,
// on into the next plane. Entered at its row loop with one more row to go.
TEST_F(GrpgdcBlocks, ColumnCopyOfWidthZeroCopiesASegment) {
    fresh_pages(47);
    KtVram before = kt_vram_snapshot();
    put_byte(GB_EDGE_WIDTH, 0);
    cpu->ds = cpu->es = 0xB000;
    cpu->si = 0x3E80 + 1 - 4;  // the row just copied, before its step
    cpu->di = 0x1234;
    uint16_t sp = cpu->sp;
    rt_push16(cpu, 0xBEEF);  // the return offset
    rt_push16(cpu, 0x0777);  // the SI saved at the start
    rt_push16(cpu, 2);       // rows left, the one just copied included
    rt_push16(cpu, 0x09B0);  // that row's destination
    uint64_t c0 = cpu->cycles;
    rt_call(cpu, grpgdc_061e);
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    EXPECT_EQ(cpu->sp, sp);
    // 7, and 11 + 2 x 65536 for the one row.
    EXPECT_EQ(cpu->cycles - c0, 7u + 11 + 2 * 65536);
    EXPECT_EQ(cpu->si, 0x0777);
    EXPECT_EQ(cpu->di, 0x0A00 + 80);
    KtVram after = kt_vram_snapshot();
    for (uint32_t k : {0u, 100u, 40000u}) {
        // B000h:0A00h + k: the red plane below 8000h, the green one above.
        uint32_t dst = 0x0A00 + k, src = 0x3E81 + k;
        EXPECT_EQ(after.at(0, 1 + dst / 0x8000, dst % 0x8000), before.at(0, 1 + src / 0x8000, src % 0x8000)) << k;
    }
}

// The same request through the EGC build's map draw: identical lines 0-191
// in every plane; on line 192 that build restores the bytes that this one
// leaves holding the overflow of line 191 (bytes 0 to 3 - (x AND 3)).
TEST_F(GrpgdcBlocks, SameViewAsTheEgcBuild) {
    put_map(29, {});
    for (int xs = 0; xs < 4; xs++)
        for (int ys = 0; ys < 16; ys++) {
            SCOPED_TRACE(testing::Message() << "x AND 3 " << xs << " y AND 15 " << ys);
            const int x = 20 + xs, y = 64 + ys;
            KtVram drawn[2];
            for (int b = 0; b < 2; b++) {
                use(b ? kt_grp_egc : kt_grp_gdc);
                kt_virura_egc_off(cpu);
                fresh_pages((uint32_t)(16 * xs + ys), 1);
                cpu->si = 1, cpu->di = (uint16_t)x, cpu->bx = (uint16_t)y;
                cpu->cx = (uint16_t)map.w, cpu->dx = (uint16_t)map.h, cpu->ds = map_seg;
                ASSERT_TRUE(service(b ? 0x00D6 : 0x00B0));
                drawn[b] = kt_vram_snapshot();
            }
            KtVram egc_like = drawn[0];
            fresh_pages((uint32_t)(16 * xs + ys), 1);
            KtVram before = kt_vram_snapshot();
            for (int p = 0; p < 4; p++)
                for (int b = 0; xs && b < 4 - xs; b++) {
                    int n = map.tile((x >> 2) + 20, (y + 191) >> 4);
                    EXPECT_EQ(drawn[0].at(1, p, 15360 + b), gb_tile_byte(p, n, (y + 191) & 15, b + xs) ^ 1);
                    egc_like.at(1, p, 15360 + b) = before.at(1, p, 15360 + b);
                }
            EXPECT_EQ(kt_vram_diff(egc_like, drawn[1]), "");
            if (HasFailure()) return;
        }
}

}  // namespace

}  // namespace grpgdc_blocks_test
