// The page copies and the band service (1084h-113Fh) rebuilt from their
// steps with every entry and return offset at its place, run by the
// interpreter against the shared translation under each descriptor: the
// whole and half page copies, the entries after the PUSHA (1085h) and at
// the exit (10B8h), the copy back from line 200 (10E0h) and the band limits.
#include <gtest/gtest.h>

#include <random>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_virura.h"
#include "translated/en/virura/en_virura.h"

namespace en_virura_pages_test {

namespace {

std::string pages_listing() {
    return kt_listing_head(0) + R"(cpu 186
page equ 0x59DD
first_band equ 0x59B3
end_band equ 0x59B4
; one plane's copy, words read on one page and written on the other:
; %1 = 0 from page P to P XOR 1, 1 the other way
%macro copy_plane 1
    push cx
    mov ds, ax
    mov es, ax
    push si
    push di
%%word:
    mov al, [cs:page]
    shr al, 1
%if %1
    xor al, 1
%endif
    out 0xA6, al
    cld
    lodsw
    push ax
    mov al, [cs:page]
    shr al, 1
%if %1 == 0
    xor al, 1
%endif
    out 0xA6, al
    pop ax
    stosw
%if %1
offset_is 0x1130
%else
offset_is 0x10DA
%endif
    loop %%word
    pop di
    pop si
    pop cx
    ret
%endmacro
gap_to 0x1084
offset_is 0x1084
    pusha
offset_is 0x1085
    push ds
    push es
    mov cx, 16000
    jmp short planes
offset_is 0x108C
    pusha
    push ds
    push es
    mov cx, 8000
planes:
    mov ax, 0xA800
    xor si, si
    xor di, di
    call 0x10BC
offset_is 0x109C
    mov ax, 0xB000
    call 0x10BC
offset_is 0x10A2
    mov ax, 0xB800
    call 0x10BC
offset_is 0x10A8
    mov ax, 0xE000
    call 0x10BC
offset_is 0x10AE
    mov al, [cs:page]
    shr al, 1
    xor al, 1
    out 0xA6, al
offset_is 0x10B8
    pop es
    pop ds
    popa
    retf
offset_is 0x10BC
    copy_plane 0
offset_is 0x10E0
    pusha
    push ds
    push es
    mov ax, 0xA800
    mov cx, 8704
    mov si, 0x3E80
    mov di, 0x3E80
    call 0x1112
offset_is 0x10F2
    mov ax, 0xB000
    call 0x1112
offset_is 0x10F8
    mov ax, 0xB800
    call 0x1112
offset_is 0x10FE
    mov ax, 0xE000
    call 0x1112
offset_is 0x1104
    mov al, [cs:page]
    shr al, 1
    xor al, 1
    out 0xA6, al
    pop es
    pop ds
    popa
    retf
offset_is 0x1112
    copy_plane 1
offset_is 0x1136
    mov [cs:first_band], dl
    inc dh
    mov [cs:end_band], dh
    retf
)";
}
[[maybe_unused]] const bool pages_checked = kt_check_register("en/VIRURA.COM", "page copies", pages_listing);

struct EnViruraPages : KtViruraTest, KtViruraBuild {
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        static KtBytes code;
        if (code.empty()) {
            std::string error;
            EXPECT_TRUE(kt_nasm(pages_listing(), &code, &error)) << error;
        }
        KtDiffRoutine r = kt_virura_diff_routine(seg, code, 0x1084, entry, fn, build_module());
        r.far_call = true;
        r.max_instructions = 4000000;
        return r;
    }
    // Both pages random, grp_page p, port A6h the other way, registers set.
    static KtDiffCase with_page(const char* name, uint8_t p, uint16_t dx = 0x1234) {
        return {name, [=](CpuState* c) {
                    kt_vram_restore_random(p + 11u);
                    kt_poke8(*c, kt_lin(c->cs, grp_page), p);
                    pc98_out8(c, 0xA6, (uint8_t)(~p & 1));
                    c->ax = 0x1111, c->bx = 0x2222, c->cx = 0x3333, c->dx = dx;
                    c->si = 0x5555, c->di = 0x6666, c->bp = 0x7777;
                    c->flags = 0x0202 | RT_CF;
                }};
    }
};

// The services count their own instructions where they begin, those after
// the plane calls included: at the copy loop's polling points the
// translation is up to 14 ahead.
const uint64_t AHEAD = 14;

TEST_P(EnViruraPages, CopiesAgreeWithTheirSteps) {
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x1084, virura_1084), {with_page("grp_page 2", 2)}, AHEAD), 1);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x108C, virura_108c),
                                   {with_page("grp_page 1", 1), with_page("grp_page 0", 0), with_page("grp_page 3", 3)},
                                   AHEAD),
              3);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x10E0, virura_10e0),
                                   {with_page("grp_page 1", 1), with_page("grp_page 2", 2)}, AHEAD),
              2);
    // 1085h after the PUSHA of 1084h; 10B8h with ES, DS and the PUSHA frame.
    KtDiffRoutine r = routine(0x1085, virura_1085);
    r.pushed = {0x0A0A, 0x0C0C, 0x0D0D, 0x0B0B, 0x1234, 0x0E0E, 0x0F0F, 0x1010};
    EXPECT_EQ(kt_diff_expect_ahead(cpu, r, {with_page("grp_page 2", 2)}, AHEAD), 1);
    r = routine(0x10B8, virura_10b8);
    r.pushed = {0x0A0A, 0x0C0C, 0x0D0D, 0x0B0B, 0x1234, 0x0E0E, 0x0F0F, 0x1010, 0x2020, 0x3030};
    EXPECT_EQ(kt_diff_expect(cpu, r, {with_page("exit", 1)}), 1);
}

// The band limits: DL the first band, DH + 1 the end (FFh gives 00h, the
// flags of the increment with the carry kept).
TEST_P(EnViruraPages, BandLimits) {
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x1136, virura_1136),
                             {with_page("3 to 7", 1, 0x0703), with_page("DH FFh", 1, 0xFF00),
                              with_page("DH 7Fh", 1, 0x7F0C)}),
              3);
}

KT_VIRURA_BUILDS(EnViruraPages);

}  // namespace

}  // namespace en_virura_pages_test
