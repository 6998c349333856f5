// The unrolled copies of the map draw by cells against their rebuilt
// instructions run by the interpreter from the same machine state
// (registers, flags, count, memory, both pages): the whole cell at 0E41h
// with its eight inner entries in plane B800h, and the unrolled edge copy at
// 0D07h with its entries at rows 2 and 12. The listing's layout asserts every
// offset the description gives.
#include <gtest/gtest.h>

#include <stdio.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/ja/grpgdc/grpgdc_blocks_fixture.h"
#include "translated/ja/grpgdc/grpgdc.h"

namespace grpgdc_map_cells_diff_test {

namespace {

std::string hex4(int v) {
    char b[8];
    snprintf(b, sizeof b, "0x%04X", v);
    return b;
}

// 0D07h-0F9Ah: the edge copy, 16 rows written out, then the whole cell: the
// attribute test, the set-up of plane A800h, and for each plane 16 rows of
// MOVSW, MOVSW, ADD DI,AX, the later planes with their register and segment
// loads; the end.
std::string listing() {
    std::string s = kt_listing_head(0) + R"(cpu 186
edge_width equ 0x5980
gap_to 0x0D07
offset_is 0x0D07
    mov ds, ax
    mov es, ax
    mov di, dx
    mov ax, dx
    mov ch, 0
    cld
    push si
    mov cl, [cs:edge_width]
    rep movsb
)";
    for (int r = 2; r <= 16; r++) {
        s += "    pop si\n    add si, 4\n    mov di, ax\n";
        if (r == 2) s += "offset_is 0x0D20\n";
        s += "    add di, 80\n    mov ax, di\n    push si\n    mov cl, [cs:edge_width]\n";
        if (r == 12) s += "offset_is 0x0DE9\n";
        s += "    rep movsb\n";
    }
    s += R"(    pop si
    add si, 4
    mov di, ax
    add di, 80
    ret
offset_is 0x0E41
    lodsb
    mov ah, [ds:bp]
    inc bp
    and ah, 0x40
    jnz .drawn
    jmp .end
.drawn:
offset_is 0x0E4F
    push ds
    mov cx, si
    mov ah, 0x40
    mul ah
    cld
    mov di, dx
    add ax, 16000
    mov si, ax
    mov bx, ax
    mov ax, 0xA800
    mov ds, ax
    mov es, ax
    mov ax, 76
)";
    const char* segs[4] = {"0xA800", "0xB000", "0xB800", "0xE000"};
    const char* loads[4] = {"", "0x0EB1", "0x0EFF", "0x0F4D"};
    const char* steps[4] = {"", "0x0EB5", "0x0F03", "0x0F51"};
    const char* rows[4] = {"0x0E6A", "0x0EB8", "0x0F06", "0x0F54"};
    for (int p = 0; p < 4; p++) {
        if (p) {
            s += "    mov si, bx\n    mov di, dx\n    mov ax, " + std::string(segs[p]) + "\n";
            s += "offset_is " + std::string(loads[p]) + "\n    mov ds, ax\n    mov es, ax\n";
            s += "offset_is " + std::string(steps[p]) + "\n    mov ax, 76\n";
        }
        s += "offset_is " + std::string(rows[p]) + "\n";
        for (int r = 1; r <= 16; r++) {
            s += "    movsw\n";
            if (p == 2 && (r == 3 || r == 12 || r == 15)) s += "offset_is " + hex4(0x0F06 + 4 * (r - 1) + 1) + "\n";
            s += "    movsw\n";
            if (p == 2 && (r == 2 || r == 11 || r == 14)) s += "offset_is " + hex4(0x0F06 + 4 * (r - 1) + 2) + "\n";
            s += "    add di, ax\n";
        }
    }
    s += R"(offset_is 0x0F94
    mov si, cx
    pop ds
.end:
offset_is 0x0F97
    add dx, 4
    ret
offset_is 0x0F9B
)";
    return s;
}
[[maybe_unused]] const bool map_cells_checked = kt_check_register("GRPGDC.COM", "map cells", listing);

struct GrpgdcMapCellsDiff : GbFixture {
    KtVram vram;
    KtBytes map_bytes, code;
    void SetUp() override {
        GbFixture::SetUp();
        put_map(52, {0x00, 0x40, 0xC0, 0x3F});
        fresh_pages(53);
        vram = kt_vram_snapshot();
        map_bytes = KtBytes(4, 0x55);
        map_bytes.insert(map_bytes.end(), map.tiles.begin(), map.tiles.end());
        map_bytes.insert(map_bytes.end(), map.attrs.begin(), map.attrs.end());
        std::string error;
        ASSERT_TRUE(kt_nasm(listing(), &code, &error)) << error;
    }
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn, std::vector<uint16_t> pushed = {}) {
        KtImage image = kt_grp_image(kt_grp_gdc);
        kt_image_put(image, 0x0D07, KtBytes(code.begin() + 0x0D07, code.end()));
        KtDiffRoutine s = kt_grp_diff_routine(kt_grp_gdc, seg, image, entry, fn);
        s.pushed = pushed;
        return s;
    }
    // The pages and map, the GRCG off, the access page 1, the edge width;
    // then the case's registers.
    std::function<void(CpuState*)> at(uint8_t width, const std::function<void(CpuState*)>& regs) {
        return [=](CpuState* c) {
            pc98_out8(c, 0x7C, 0);
            kt_vram_restore(vram);
            pc98_out8(c, 0xA6, 1);
            kt_poke_bytes(*c, kt_lin(map_seg, 0), map_bytes);
            kt_poke8(*c, kt_lin(seg, GB_EDGE_WIDTH), width);
            c->ax = 0x1357, c->bx = 0x2468, c->cx = 0x0BAD, c->dx = 0x0777, c->si = 0x1111, c->di = 0x4321;
            regs(c);
        };
    }
};

TEST_F(GrpgdcMapCellsDiff, ListingAssemblesAtTheStatedOffsets) {
    ASSERT_EQ(code.size(), 0x0F9Bu);
    EXPECT_EQ(code[0x0E41], 0xAC);  // LODSB
    EXPECT_EQ(code[0x0F97], 0x83);  // ADD DX,4
    EXPECT_EQ(code[0x0F9A], 0xC3);  // RET
}

// The whole cell: marked and not by the attribute, tile 5 at DX = 1234h,
// tiles 0 and 255, an odd destination, DF set on entry.
TEST_F(GrpgdcMapCellsDiff, WholeCell) {
    auto cell = [&](int col, int row, uint16_t dx, int tile, int attr, bool df) {
        return at(0, [=](CpuState* c) {
            c->ds = map_seg;
            c->si = (uint16_t)(4 + row * map.w + col);
            c->bp = (uint16_t)(c->si + map.w * map.h);
            c->dx = dx;
            if (tile >= 0) kt_poke8(*c, kt_lin(map_seg, c->si), (uint8_t)tile);
            if (attr >= 0) kt_poke8(*c, kt_lin(map_seg, c->bp), (uint8_t)attr);
            if (df) c->flags |= RT_DF;
        });
    };
    std::vector<KtDiffCase> cases = {
        {"tile 5 at 1234h", cell(3, 2, 0x1234, 5, 0x40, false)},
        {"not marked", cell(3, 2, 0x1234, 5, 0xBF, false)},
        {"marked among other bits", cell(4, 2, 0x0500, -1, 0xC1, false)},
        {"tile 0", cell(5, 3, 0x0A00, 0, 0x40, false)},
        {"tile 255, odd destination", cell(6, 3, 0x0A03, 255, 0x40, false)},
        {"DF set, marked", cell(7, 4, 0x1404, -1, 0x40, true)},
        {"DF set, not marked", cell(7, 4, 0x1404, -1, 0x00, true)},
    };
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0E41, grpgdc_0e41), cases), (int)cases.size());
}

// The inner entries in plane B800h, each from the state the copy has at its
// instruction (and from others: 0F3Fh with any SI and DI), the caller's DS
// above the return offset.
TEST_F(GrpgdcMapCellsDiff, WholeCellEntries) {
    const uint16_t bx = 16000 + 64 * 9, dx = 0x0B06;
    // SI and DI where the copy of plane B800h stands after `words` word moves
    // and `steps` line steps.
    auto inside = [&](int words, int steps, uint16_t ax, bool segments) {
        return at(0, [=](CpuState* c) {
            c->bx = bx, c->dx = dx, c->cx = 0x00A5;
            c->si = (uint16_t)(bx + 2 * words);
            c->di = (uint16_t)(dx + 2 * words + 76 * steps);
            c->ax = ax;
            if (segments) c->ds = c->es = 0xB800;
        });
    };
    struct Entry {
        uint16_t off;
        TranslatedFn fn;
        int words, steps;
        uint16_t ax;
        bool segments;
    } entries[] = {
        {0x0EFF, grpgdc_0eff, 0, 0, 0xB800, false}, {0x0F03, grpgdc_0f03, 0, 0, 0x9999, true},
        {0x0F0C, grpgdc_0f0c, 4, 1, 76, true},      {0x0F0F, grpgdc_0f0f, 5, 2, 76, true},
        {0x0F30, grpgdc_0f30, 22, 10, 76, true},    {0x0F33, grpgdc_0f33, 23, 11, 76, true},
        {0x0F3C, grpgdc_0f3c, 28, 13, 76, true},    {0x0F3F, grpgdc_0f3f, 29, 14, 76, true},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(hex4(e.off));
        std::vector<KtDiffCase> cases = {
            {"in the normal course", inside(e.words, e.steps, e.ax, e.segments)},
            {"another plane in AX, DF set", [&, e](CpuState* c) {
                 inside(e.words, e.steps, e.off == 0x0EFF ? 0xB000 : e.ax, e.segments)(c);
                 c->flags |= RT_DF;
             }},
        };
        EXPECT_EQ(kt_diff_expect(cpu, routine(e.off, e.fn, {0x0321}), cases), (int)cases.size());
    }
    // 0F3Fh with SI = S and DI = D of its own: three words into plane DS.
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0F3F, grpgdc_0f3f, {0x0321}),
                             {{"S 2000h, D 0100h", at(0, [](CpuState* c) {
                                   c->bx = 16000, c->dx = 0x0300, c->cx = 7, c->ax = 76;
                                   c->si = 0x2000, c->di = 0x0100, c->ds = c->es = 0xB000;
                               })}}),
              1);
}

// The unrolled edge copy: widths 1 to 3 and 0, its entries at row 2's line
// step and at row 12's copy (CX = 0 included).
TEST_F(GrpgdcMapCellsDiff, EdgeCopy) {
    auto copy = [&](uint8_t width, uint16_t ax, uint16_t si, uint16_t dx, bool df) {
        return at(width, [=](CpuState* c) {
            c->ax = ax, c->si = si, c->dx = dx;
            if (df) c->flags |= RT_DF;
        });
    };
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0D07, grpgdc_0d07),
                             {{"width 1", copy(1, 0xA800, 16000 + 64 * 3, 0x0050, false)},
                              {"width 2", copy(2, 0xB000, 16000 + 64 * 200, 0x0A4E, false)},
                              {"width 3, DF set", copy(3, 0xE000, 16000 + 64 * 255, 0x3A8D, true)},
                              {"width 0", copy(0, 0xB800, 16000, 0x0100, false)}}),
              4);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0D20, grpgdc_0d20),
                             {{"row 2", at(3, [](CpuState* c) {
                                   c->ds = c->es = 0xB800, c->si = 16000 + 4, c->ax = c->di = 0x0123;
                               })},
                              {"DI not AX", at(2, [](CpuState* c) {
                                   c->ds = c->es = 0xA800, c->si = 16004, c->ax = 0x0123, c->di = 0x0200;
                               })}}),
              2);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0DE9, grpgdc_0de9, {16000 + 64 * 7 + 44}),
                             {{"two bytes left", at(3, [](CpuState* c) {
                                   c->ds = c->es = 0xE000, c->si = 16000 + 64 * 7 + 45, c->ax = 0x0370;
                                   c->di = 0x0371, c->cx = 2;
                               })},
                              {"CX 0", at(2, [](CpuState* c) {
                                   c->ds = c->es = 0xB000, c->si = 16000 + 64 * 7 + 46, c->ax = 0x0370;
                                   c->di = 0x0372, c->cx = 0;
                               })}}),
              2);
}

}  // namespace

}  // namespace grpgdc_map_cells_diff_test
