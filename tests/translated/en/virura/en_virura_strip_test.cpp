// The strip save (05FBh-063Ah) in the order the English driver's description
// gives it: ES:DI set to the strip buffer before the first plane, each plane's
// block from 0604h on as MOV SI,3C00h; MOV AX,plane; MOV DS,AX; MOV CX,2;
// REP MOVSW (the second plane with CX before the segment). The Japanese
// listing orders the first stretch otherwise (SI before DI); both reach 0611h
// with the same state, so the shared translation must agree with either.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_virura.h"
#include "translated/en/virura/en_virura.h"

namespace {

std::string strip_listing() {
    return kt_listing_head(0) + R"(cpu 186
gap_to 0x05FB
offset_is 0x05FB
    push si
    push ds
    mov ax, cs
    mov es, ax
    mov di, 0x5483
offset_is 0x0604
    mov si, 0x3C00
    mov ax, 0xA800
    mov ds, ax
    mov cx, 2
    rep movsw
offset_is 0x0611
    mov si, 0x3C00
    mov cx, 2
    mov ax, 0xB000
    mov ds, ax
    rep movsw
offset_is 0x061E
    mov si, 0x3C00
    mov ax, 0xB800
    mov ds, ax
    mov cx, 2
    rep movsw
offset_is 0x062B
    mov si, 0x3C00
    mov ax, 0xE000
    mov ds, ax
    mov cx, 2
    rep movsw
offset_is 0x0638
    pop ds
    pop si
    ret
offset_is 0x063B
)";
}

struct EnViruraStrip : KtViruraTest, KtViruraBuild {
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtBytes code;
        std::string error;
        EXPECT_TRUE(kt_nasm(strip_listing(), &code, &error)) << error;
        return kt_virura_diff_routine(seg, code, 0x05FB, entry, fn, build_module());
    }
    static KtDiffCase state(const char* name, uint16_t flags) {
        return {name, [=](CpuState* c) {
                    kt_vram_restore(kt_vram_random(71));
                    pc98_out8(c, 0xA6, 1);
                    c->ax = 0x1111, c->bx = 0x2222, c->cx = 0x3333, c->dx = 0x4444;
                    c->si = 0x5555, c->di = 0x6666, c->ds = 0x0777, c->es = 0x0888;
                    c->flags = flags;
                }};
    }
};

TEST_P(EnViruraStrip, SaveFromItsStartAndFromTheThirdPlane) {
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x05FB, virura_05fb),
                             {state("flags clear", 0x0202), state("flags set", 0x0AD7)}),
              2);
    // 061Eh: ES:DI as found, the words for DS and SI on the stack.
    KtDiffRoutine r = routine(0x061E, virura_061e);
    r.pushed = {0x0999, 0x0AAA};
    EXPECT_EQ(kt_diff_expect(cpu, r, {{"into the buffer's third slot", [](CpuState* c) {
                                           state("", 0x0202).setup(c);
                                           c->es = c->cs, c->di = 0x548B;
                                       }}}),
              1);
}

KT_VIRURA_BUILDS(EnViruraStrip);

}  // namespace
