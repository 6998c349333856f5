// The sprite put services at 07A5h and 07D5h rebuilt as a listing from their
// steps, every stated entry, return offset and polling key asserted, with
// the clipped passes (the listing of tests/support/kt_grp.h), run by the
// interpreter against the shared translation under each descriptor from the
// same machine state: a sprite whole, cut at each edge and at two, wholly
// outside, normal and silhouette, and the entries inside the services.
#include <gtest/gtest.h>

#include <random>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_virura.h"
#include "translated/en/virura/en_virura.h"

namespace en_virura_put_diff_test {

namespace {

// The service's own code, placed into the passes' listing: the main path
// up to its RETF at 0926h, the bottom cut's calls from 097Fh and the top
// cut's from 0A25h. Transfers that a short jump cannot reach go through a
// near JMP behind the inverted condition.
const char* const service_code = R"(
cut equ 0x59D9
put_x equ 0x59D5
put_y equ 0x59D7
screen_lines equ 0x59E0
gap_to 0x07A5
offset_is 0x07A5
put_centred:
    push si
    push dx
    mov al, bh
    mov ah, 0
    and al, 0x0F
    shl ax, 1
    add si, ax
    shl ax, 1
    mov si, [si]
    mov ah, 0
    add si, 8
    mov al, bl
    mov dx, 12
    mul dx
    add si, ax
    mov ax, [si+6]
    pop dx
    sub dx, ax
    inc dx
    mov ax, [si+4]
    shr ax, 4
offset_is 0x07D0
    sub cx, ax
    pop si
    jmp short put
offset_is 0x07D5
put:
    pusha
    push ds
    push es
    mov al, bh
    shr al, 4
    mov [cs:colour], al
    and bh, 0x0F
    mov ax, cx
    add ax, 0x8000
    cmp ax, 0x8050
    jb .slot
    jmp exit
.slot:
    mov al, bh
    mov ah, 0
    shl ax, 1
    add si, ax
    shl ax, 1
    mov si, [si]
    add di, ax
    mov ax, [di+2]
    mov es, ax
    mov di, [di]
    cmp dx, 0x8000
    ja .store
    cmp dx, [cs:screen_lines]
    jb .store
    jmp exit
.store:
    mov [cs:put_x], cx
    mov [cs:put_y], dx
offset_is 0x0820
    mov ax, 0x50
    mul dx
    add ax, cx
    mov bp, ax
    add si, 8
    mov al, bl
    mov ah, 0
    mov dx, 12
    mul dx
    add si, ax
    mov byte [cs:cut], 0
    mov ax, [si+4]
    shr ax, 3
    mov [cs:stride], ax
    mov cx, [cs:put_x]
    cmp cx, 0x8000
    ja .vars
    add cx, ax
    cmp cx, strict word 0x50
    jbe .vars
    sub cx, strict word 0x50
    sub ax, cx
    mov byte [cs:cut], 1
.vars:
    mov [cs:width], ax
    mov ax, [cs:stride]
    mov dx, [si+6]
    mov [cs:rows], dx
    mul dx
    mov [cs:plane_size], ax
    mov ax, es
    add ax, [si]
    mov cx, 0
    cmp byte [cs:cut], 1
    jz .source
    test word [cs:put_x], 0x8000
    jz .source
    mov bx, [cs:put_x]
    add bx, [cs:width]
    jc .some
    jmp exit
.some:
    or bx, bx
    jz exit
    mov cx, [cs:width]
    sub cx, bx
    mov [cs:width], bx
    push ax
    mov ax, 0x50
    mul word [cs:put_y]
    mov bp, ax
    pop ax
    mov byte [cs:cut], 1
    mov word [cs:put_x], 0
.source:
    mov si, [si+2]
    add si, cx
    mov ds, ax
    mov di, bp
    mov dx, [cs:put_y]
    cmp dx, 0x8000
    jbe .bottom_test
    jmp top_cut
.bottom_test:
    mov ax, [cs:rows]
    add ax, dx
    cmp [cs:screen_lines], ax
    jae .neither
    jmp bottom_cut
.neither:
    cmp byte [cs:cut], 1
    jz .sides
    call 0x163B
offset_is 0x08FE
    jmp short exit
.sides:
    call 0x0927
offset_is 0x0903
    cmp byte [cs:colour], 0
    jnz exit
    mov ax, 0xA800
    call 0x0958
offset_is 0x0911
    mov ax, 0xB000
    call 0x0958
offset_is 0x0917
    mov ax, 0xB800
    call 0x0958
offset_is 0x091D
    mov ax, 0xE000
    call 0x0958
offset_is 0x0923
exit:
    pop es
    pop ds
    popa
offset_is 0x0926
    retf
)";
const char* const bottom_code = R"(
offset_is 0x097F
bottom_cut:
    mov dx, [cs:put_y]
    add dx, [cs:rows]
    sub dx, [cs:screen_lines]
    mov ax, [cs:rows]
    sub ax, dx
    mov [cs:rows], ax
    nop                     ; one instruction of one byte not known: stands for it
    call 0x09BF
offset_is 0x099C
    cmp byte [cs:colour], 0
    jnz .done
    mov ax, 0xA800
    call 0x09F7
offset_is 0x09AA
    mov ax, 0xB000
    call 0x09F7
offset_is 0x09B0
    mov ax, 0xB800
    call 0x09F7
offset_is 0x09B6
    mov ax, 0xE000
    call 0x09F7
.done:
offset_is 0x09BC
    jmp exit
)";
const char* const top_code = R"(
offset_is 0x0A25
top_cut:
    add dx, [cs:rows]
    jc .some
    jmp near top_done
.some:
    or dx, dx
    jz top_done
    mov ax, [cs:rows]
    mov [cs:rows], dx
    sub ax, dx
    mov dx, [cs:stride]
    mul dx
offset_is 0x0A45
    add si, ax
    mov di, [cs:put_x]
    call 0x0A72
offset_is 0x0A4F
    cmp byte [cs:colour], 0
    jnz top_done
    mov ax, 0xA800
    call 0x0AAA
offset_is 0x0A5D
    mov ax, 0xB000
    call 0x0AAA
offset_is 0x0A63
    mov ax, 0xB800
    call 0x0AAA
offset_is 0x0A69
    mov ax, 0xE000
    call 0x0AAA
offset_is 0x0A6F
top_done:
    jmp exit
)";

std::string put_listing() {
    std::string s = kt_grp_passes_listing(kt_grp_egc);
    auto insert_before = [&s](const std::string& at, const std::string& code) {
        size_t i = s.find(at);
        EXPECT_NE(i, std::string::npos) << at;
        s.insert(i, code);
    };
    insert_before("gap_to 0x0927", service_code);
    insert_before("gap_to 0x09BF", std::string("gap_to 0x097F\n") + bottom_code);
    insert_before("gap_to 0x0A72", std::string("gap_to 0x0A25\n") + top_code);
    return s;
}
[[maybe_unused]] const bool put_checked =
    kt_check_register("en/VIRURA.COM", "clipped passes and the code between", put_listing);

// The caller's tables in the driver segment above the image (header table
// at 6000h, far pointers at 6040h, the sheet at 6100h: sprite 3 of slot 5),
// the sprite's five blocks at 8000h; the sprite w bytes by h rows.
const uint16_t HEADERS = 0x6000, POINTERS = 0x6040, SHEET = 0x6100, DATA = 0x8000;
const int SLOT = 5, SPRITE = 3;

// The dispatcher run natively by the interpreted side too, under the
// build's descriptor so that its calls of the width routines reach their
// translations (the interpreted run's own descriptor lists no entries).
const ModuleDescriptor* dispatch_module;
void dispatch_natively(CpuState* cpu) {
    const ModuleDescriptor* m = cpu->module;
    cpu->module = dispatch_module;
    virura_163b(cpu);
    cpu->module = m;
}

struct EnViruraPutDiff : KtViruraTest, KtViruraBuild {
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        static KtBytes code;
        if (code.empty()) {
            std::string error;
            EXPECT_TRUE(kt_nasm(put_listing(), &code, &error)) << error;
        }
        KtDiffRoutine r = kt_virura_diff_routine(seg, code, 0x07A5, entry, fn, build_module());
        r.far_call = true;
        dispatch_module = build_module();
        r.callees.push_back({0x163B, dispatch_natively});
        return r;
    }
    // A sprite w x h at (x, y) in colour c through the service: tables,
    // sprite bytes and both pages from the seed; BX, CX, DX, SI, DI as the
    // caller passes them.
    KtDiffCase put(const char* name, int w, int h, int x, int y, uint8_t colour, uint16_t lines = 400,
                   std::function<void(CpuState*)> more = nullptr) {
        return {name, [=](CpuState* c) {
                    std::mt19937 rng((uint32_t)(w * 1000 + h * 10 + x * 7 + y));
                    uint16_t s = c->cs;
                    kt_poke16(*c, kt_lin(s, (uint16_t)(HEADERS + 2 * SLOT)), SHEET);
                    kt_poke16(*c, kt_lin(s, (uint16_t)(POINTERS + 4 * SLOT)), 0x1111);
                    kt_poke16(*c, kt_lin(s, (uint16_t)(POINTERS + 4 * SLOT + 2)), s);
                    uint16_t e = (uint16_t)(SHEET + 8 + 12 * SPRITE);
                    kt_poke16(*c, kt_lin(s, e), 0x0800);  // paragraphs: DATA's segment
                    kt_poke16(*c, kt_lin(s, (uint16_t)(e + 2)), 0x0000);
                    kt_poke16(*c, kt_lin(s, (uint16_t)(e + 4)), (uint16_t)(8 * w + 5));
                    kt_poke16(*c, kt_lin(s, (uint16_t)(e + 6)), (uint16_t)h);
                    for (int i = 0; i < 5 * w * h; i++) kt_poke8(*c, kt_lin(s, (uint16_t)(DATA + i)), (uint8_t)rng());
                    kt_poke16(*c, kt_lin(s, grp_screen_lines), lines);
                    for (uint32_t i = 0; i < VIDEO_VRAM_BYTES; i++) video_vram.vram_bytes[i] = (uint8_t)rng();
                    c->bx = (uint16_t)((colour << 12) | (SLOT << 8) | SPRITE);
                    c->cx = (uint16_t)x, c->dx = (uint16_t)y;
                    c->si = HEADERS, c->di = POINTERS, c->bp = 0x4321;
                    c->ax = 0x07D5;
                    if (more) more(c);
                }};
    }
};

// The service's stretches before its calls count the compare and jump after
// them, and the eight of the four plane calls before the first: at a pass's
// polling points the translation is up to eight ahead.
const uint64_t AHEAD = 8;

TEST_P(EnViruraPutDiff, ServiceAgreesWithItsInstructions) {
    std::vector<KtDiffCase> cases = {
        put("whole, dispatcher", 2, 16, 30, 100, 0),
        put("whole, silhouette", 3, 5, 10, 20, 7),
        put("x 79: cut at the right", 2, 16, 79, 50, 0),
        put("x 78: whole", 2, 16, 78, 50, 0),
        put("x 80: outside", 2, 16, 80, 50, 0),
        put("x -1: cut at the left", 2, 16, -1, 50, 0),
        put("x -2: nothing visible", 2, 16, -2, 50, 0),
        put("x -5: left of the screen", 2, 16, -5, 50, 0),
        put("y -1: cut at the top", 2, 16, 10, -1, 0),
        put("y -16: ends at line 0", 2, 16, 10, -16, 0),
        put("y -30: above the screen", 2, 16, 10, -30, 0),
        put("y 399, 2 rows: cut at the bottom", 2, 2, 10, 399, 0),
        put("y 190 of 192 lines, silhouette", 4, 8, 10, 190, 3, 192),
        put("y 400: below", 2, 16, 10, 400, 0),
        put("y 8000h", 2, 16, 10, -32768, 0),
        put("cut at the left and the top", 3, 10, -1, -4, 0),
        put("cut at the right and the bottom, silhouette", 3, 10, 78, 395, 12),
    };
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x07D5, virura_07d5), cases, AHEAD), (int)cases.size());
}

// 07A5h from the bottom-centre point (x 40, line 100 of a 32 x 16 sprite:
// the corner at byte 38, line 85), and 07D0h with AX and the caller's SI on
// the stack.
TEST_P(EnViruraPutDiff, BottomCentreEntries) {
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x07A5, virura_07a5),
                             {put("centre 40, bottom 100", 4, 16, 40, 100, 0),
                              put("centre 1, bottom 3", 4, 16, 1, 3, 5)},
                                   AHEAD),
              2);
    // The caller's SI is pushed after the far return address.
    KtDiffRoutine r = routine(0x07D0, virura_07d0);
    r.pushed = {HEADERS};
    EXPECT_EQ(kt_diff_expect_ahead(cpu, r,
                             {put("AX 2", 2, 16, 20, 60, 0, 400, [](CpuState* c) { c->ax = 2, c->si = 0x5555; }),
                              put("AX 30", 2, 16, 20, 60, 0, 400, [](CpuState* c) { c->ax = 30, c->si = 0x5555; })},
                                   AHEAD),
              2);
}

// The entries inside the service, each with the service's frame (PUSHA's
// eight words, DS, ES) on the stack. 0820h: after the stores of x and y, DS:SI
// the slot's sheet, ES its base segment, BL the sprite. 0A45h: the top cut
// at its skip of the hidden rows, AX the bytes to skip, DS:SI the mask.
TEST_P(EnViruraPutDiff, EntriesInsideTheService) {
    auto frame = [](KtDiffRoutine r) {
        r.pushed = {0x0A0A, 0x0C0C, 0x0D0D, 0x0B0B, 0x1234, 0x0E0E, 0x0F0F, 0x1010, 0x2020, 0x3030};
        return r;
    };
    auto at_0820 = [this](const char* name, int x, int y, uint8_t colour) {
        return put(name, 3, 12, x, y, colour, 400, [=](CpuState* c) {
            kt_poke8(*c, kt_lin(c->cs, grp_put_colour), colour);
            kt_poke16(*c, kt_lin(c->cs, grp_put_x), (uint16_t)x);
            kt_poke16(*c, kt_lin(c->cs, grp_put_y), (uint16_t)y);
            c->si = SHEET;
            c->es = c->cs;
            c->bx = SPRITE;
        });
    };
    EXPECT_EQ(kt_diff_expect_ahead(cpu, frame(routine(0x0820, virura_0820)),
                                   {at_0820("whole", 20, 30, 0), at_0820("cut at the right", 78, 30, 0),
                                    at_0820("cut at the top, silhouette", 20, -5, 6),
                                    at_0820("cut at the bottom", 20, 395, 0)},
                                   AHEAD),
              4);
    auto at_0a45 = [this](const char* name, uint16_t skip, uint16_t rows, uint8_t colour) {
        return put(name, 3, 12, 0, 0, colour, 400, [=](CpuState* c) {
            uint16_t s = c->cs;
            kt_poke8(*c, kt_lin(s, grp_put_colour), colour);
            kt_poke16(*c, kt_lin(s, grp_put_x), 7);
            kt_poke16(*c, kt_lin(s, grp_put_stride), 3);
            kt_poke16(*c, kt_lin(s, grp_put_width), 3);
            kt_poke16(*c, kt_lin(s, grp_put_rows), rows);
            kt_poke16(*c, kt_lin(s, grp_put_plane_size), 3 * 12);
            c->ds = (uint16_t)(s + 0x0800);
            c->si = 0;
            c->ax = skip;
        });
    };
    EXPECT_EQ(kt_diff_expect_ahead(cpu, frame(routine(0x0A45, virura_0a45)),
                                   {at_0a45("two rows hidden", 6, 10, 0), at_0a45("one row, silhouette", 33, 1, 9)},
                                   AHEAD),
              2);
}

KT_VIRURA_BUILDS(EnViruraPutDiff);

}  // namespace

}  // namespace en_virura_put_diff_test
