// The clipped passes rebuilt from their steps as a listing at the driver's
// offsets (every return offset and polling key that the description states
// asserted), run by the interpreter against their translations from the
// same machine state: registers, count, memory, both pages, GRCG and the
// polling points must agree.
#include <gtest/gtest.h>

#include <random>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_virura.h"
#include "translated/ja/virura/virura.h"
#include "translated/modules/modules.h"

namespace {

std::string passes_listing() {
    return kt_listing_head(0) + R"(cpu 186
width equ 0x59CF
rows equ 0x59D1
plane_size equ 0x59D3
stride equ 0x59DA
colour equ 0x59DE
tile_colour equ 0x4739

; the mask pass; %1 = 1: SI kept from the entry and ended one plane on;
; %2 the return offset of its call, %3 its polling key
%macro mask_pass 3
%if %1
    push si
%endif
    mov dx, di
    mov al, [cs:colour]
    call tile_colour
offset_is %2
    mov ax, 0xA800
    mov es, ax
    mov ax, [cs:rows]
    mov bx, [cs:width]
    mov bp, di
%%row:
    push si
    mov cx, bx
    mov di, bp
    rep movsb
    pop si
    add si, [cs:stride]
    add bp, 0x50
    dec ax
offset_is %3
    jnz %%row
%if %1
    pop si
    add si, [cs:plane_size]
%endif
    xor al, al
    out 0x7C, al
    ret
%endmacro

; %2, %3 the polling keys of its byte and row loops
%macro plane_pass 3
%if %1
    push si
%endif
    mov di, dx
    mov es, ax
    mov bx, [cs:rows]
    mov bp, di
%%row:
    push si
    mov cx, [cs:width]
    mov di, bp
%%byte:
    lodsb
    or [es:di], al
    inc di
offset_is %2
    loop %%byte
    pop si
    add si, [cs:stride]
    add bp, 0x50
    dec bx
offset_is %3
    jnz %%row
%if %1
    pop si
    add si, [cs:plane_size]
%endif
    ret
%endmacro

gap_to 0x0927
offset_is 0x0927
    mask_pass 0, 0x0930, 0x0951
offset_is 0x0958
    plane_pass 0, 0x0970, 0x097C
offset_is 0x097F
gap_to 0x09BF
offset_is 0x09BF
    mask_pass 1, 0x09C9, 0x09EA
offset_is 0x09F7
    plane_pass 1, 0x0A10, 0x0A1C
offset_is 0x0A25
gap_to 0x0A72
offset_is 0x0A72
    mask_pass 1, 0x0A7C, 0x0A9D
offset_is 0x0AAA
    plane_pass 1, 0x0AC3, 0x0ACF
offset_is 0x0AD8
)";
}

struct ViruraSheetDiff : KtViruraTest {
    KtDiffRoutine diff_routine(uint16_t entry, TranslatedFn fn) {
        static KtBytes code;
        if (code.empty()) {
            std::string error;
            EXPECT_TRUE(kt_nasm(passes_listing(), &code, &error)) << error;
        }
        return kt_virura_diff_routine(seg, code, 0x0927, entry, fn);
    }
    // A pass's input: the put variables, source bytes, both pages random,
    // the access page, DS:SI, DI (mask) or DX and AX (plane), DF.
    static std::function<void(CpuState*)> input(uint16_t seg, int w, int rows, int stride, int height,
                                                uint8_t colour, uint16_t at, uint16_t ax, bool df, uint32_t seed) {
        return [=](CpuState* c) {
            std::mt19937 r(seed);
            kt_poke16(*c, kt_lin(seg, grp_put_width), (uint16_t)w);
            kt_poke16(*c, kt_lin(seg, grp_put_rows), (uint16_t)rows);
            kt_poke16(*c, kt_lin(seg, grp_put_stride), (uint16_t)stride);
            kt_poke16(*c, kt_lin(seg, grp_put_plane_size), (uint16_t)(stride * height));
            kt_poke8(*c, kt_lin(seg, grp_put_colour), colour);
            for (int i = 0; i < 0x1000; i++) kt_poke8(*c, kt_lin(0x6400, (uint16_t)i), (uint8_t)r());
            kt_vram_restore(kt_vram_random(seed));
            pc98_out8(c, 0xA6, seed & 1);
            c->ds = 0x6400;
            c->si = df ? 0x0F00 : 0x0040;
            c->di = c->dx = at;
            c->ax = ax;
            c->bx = 0x1234, c->cx = 0x5678, c->bp = 0x9ABC, c->es = 0x2222;
            c->flags = (uint16_t)(0x0202 | (df ? RT_DF : 0));
        };
    }
};

TEST_F(ViruraSheetDiff, PassesAgreeWithTheirInstructions) {
    struct Pair {
        uint16_t mask, plane;
        TranslatedFn mask_fn, plane_fn;
    } pairs[] = {{0x0927, 0x0958, virura_0927, virura_0958},
                 {0x09BF, 0x09F7, virura_09bf, virura_09f7},
                 {0x0A72, 0x0AAA, virura_0a72, virura_0aaa}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.mask);
        EXPECT_EQ(kt_diff_expect(cpu, diff_routine(p.mask, p.mask_fn),
                                 {{"colour 0, 3 x 4", input(seg, 3, 4, 7, 6, 0, 80 * 40 + 77, 0, false, 1)},
                                  {"silhouette, 1 x 1", input(seg, 1, 1, 2, 16, 9, 80 * 399 + 79, 0, false, 2)},
                                  {"odd offset, DF set", input(seg, 5, 3, 5, 8, 0, 1201, 0, true, 3)},
                                  {"colour 16: bytes above the table", input(seg, 2, 2, 2, 2, 16, 0, 0, false, 4)}}),
                  4);
        EXPECT_EQ(kt_diff_expect(cpu, diff_routine(p.plane, p.plane_fn),
                                 {{"A800h, 3 x 4", input(seg, 3, 4, 7, 6, 0, 80 * 40 + 77, 0xA800, false, 5)},
                                  {"E000h, 1 x 1", input(seg, 1, 1, 2, 16, 0, 80 * 399 + 79, 0xE000, false, 6)},
                                  {"B000h, DF set", input(seg, 5, 3, 5, 8, 0, 1201, 0xB000, true, 7)},
                                  {"B800h, no bytes a row", input(seg, 0, 1, 3, 3, 0, 160, 0xB800, false, 8)}}),
                  4);
    }
}

}  // namespace
