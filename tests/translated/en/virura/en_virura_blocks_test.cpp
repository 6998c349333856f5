// The halftone clear (076Ah) and the layer-test flag (079Fh) from their
// steps, and the strip save (05FBh-063Ah) in the order the English driver's
// description gives it: ES:DI set to the strip buffer before the first plane, each plane's
// block from 0604h on as MOV SI,3C00h; MOV AX,plane; MOV DS,AX; MOV CX,2;
// REP MOVSW (the second plane with CX before the segment). The Japanese
// listing orders the first stretch otherwise (SI before DI); both reach 0611h
// with the same state, so the shared translation must agree with either.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_virura.h"
#include "translated/en/virura/en_virura.h"

// The listings (en_virura_strip_listing_body.asm, en_virura_halftone_listing_body.asm),
// assembled after the head.
extern const char* const en_virura_strip_listing_body;
extern const char* const en_virura_halftone_listing_body;

namespace en_virura_blocks_test {

namespace {

std::string strip_listing() { return kt_listing_head(0) + en_virura_strip_listing_body; }
[[maybe_unused]] const bool strip_checked = kt_check_register("en/VIRURA.COM", "strip", strip_listing);

// The halftone clear: XOR AL,AL in a three-byte form (the steps leave one
// byte over before the call that returns at 077Ch; the stated count of the
// first stretch is eleven); the loop key 0795h, the GRCG off returning at
// 079Ah; then the layer-test flag's service.
std::string halftone_listing() { return kt_listing_head(0) + en_virura_halftone_listing_body; }
[[maybe_unused]] const bool halftone_checked = kt_check_register("en/VIRURA.COM", "halftone", halftone_listing);

struct EnViruraBlocks : KtViruraTest, KtViruraBuild {
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtBytes code;
        std::string error;
        EXPECT_TRUE(kt_nasm(strip_listing(), &code, &error)) << error;
        return kt_virura_diff_routine(seg, code, 0x05FB, entry, fn, build_module());
    }
    static KtDiffCase state(const char* name, uint16_t flags) {
        return {name, [=](CpuState* c) {
                    kt_vram_restore_random(71);
                    pc98_out8(c, 0xA6, 1);
                    c->ax = 0x1111, c->bx = 0x2222, c->cx = 0x3333, c->dx = 0x4444;
                    c->si = 0x5555, c->di = 0x6666, c->ds = 0x0777, c->es = 0x0888;
                    c->flags = flags;
                }};
    }
};

TEST_P(EnViruraBlocks, SaveFromItsStartAndFromTheThirdPlane) {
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

TEST_P(EnViruraBlocks, HalftoneClearAndLayerFlag) {
    KtBytes code;
    std::string error;
    ASSERT_TRUE(kt_nasm(halftone_listing(), &code, &error)) << error;
    KtDiffRoutine r = kt_virura_diff_routine(seg, code, 0x076A, 0x076A, virura_076a, build_module());
    r.far_call = true;
    r.callees.push_back({0x4779, virura_4779});
    r.max_instructions = 200000;
    auto mask = [](uint8_t dl, uint16_t flags) {
        return [=](CpuState* c) {
            state("", flags).setup(c);
            c->dx = (uint16_t)(0x3300 | dl);
        };
    };
    EXPECT_EQ(kt_diff_expect_ahead(cpu, r, {{"DL AAh", mask(0xAA, 0x0202)}, {"DL 00h, flags set", mask(0x00, 0x0AD7)}}, 0),
              2);
    r = kt_virura_diff_routine(seg, code, 0x076A, 0x079F, virura_079f, build_module());
    r.far_call = true;
    EXPECT_EQ(kt_diff_expect(cpu, r, {{"DL 1", mask(0x01, 0x0202)}, {"DL 0", mask(0x00, 0x0AD7)}}), 2);
}

KT_VIRURA_BUILDS(EnViruraBlocks);

}  // namespace

}  // namespace en_virura_blocks_test
