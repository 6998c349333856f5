// The graphics drivers' text entries in their generated check
// (grp_driver_generated.h): the rows of build B, at its offsets (GRPGDC.COM's
// moved by the build's shift). Every state fills the machine's font image
// (the tests have no font ROM) and puts drawn bytes in the glyph buffers and
// a colour in the text colour byte; the character services get a code, a
// byte column, a line and a shadow colour, the fetch its code and buffer on
// the stack, the bitmap copies their rows, words, source and target. The
// GRCG switch-off runs natively in both runs (no listing holds it), like
// the tile colour.
#pragma once
#include <vector>

#include "tests/translated/grp_driver_generated.h"

template <const KtGrpBuild* B>
struct KtGrpText {
    static uint16_t at(uint16_t gdc_off) { return kt_grp_at(*B, gdc_off); }
    static uint32_t var(const CpuState* c, uint16_t gdc_off) { return kt_lin(c->cs, at(gdc_off)); }

    // A character code: double-byte codes of every lead class (80h, F0h-FFh,
    // 81h-9Fh, A0h-EFh, below 80h) with trails about the conversion's
    // bounds, single-byte codes on both sides of 80h, or drawn.
    static uint16_t code(KtGenRand& rand) {
        static const uint8_t leads[] = {0x80, 0xF0, 0xFF, 0x81, 0x82, 0x88, 0x9F, 0xA0, 0xE0, 0xEF, 0x01, 0x7F};
        static const uint8_t trails[] = {0x00, 0x40, 0x7F, 0x80, 0x9D, 0x9E, 0x9F, 0xFC, 0xFF};
        switch (rand.below(4)) {
        case 0: return rand.word();
        case 1: return (uint16_t)(rand.below(2) ? 0x40 + rand.below(0x40) : 0x80 + rand.below(0x80));
        default:
            return (uint16_t)(leads[rand.below(sizeof leads)] << 8 |
                              (rand.below(3) ? trails[rand.below(sizeof trails)] : rand.byte()));
        }
    }

    // The font image, the glyph buffers, the colour; DF clear in three
    // states of four.
    static void glyph_state(CpuState* c, KtGenRand& rand) {
        kt_font_rom_fill();
        for (uint16_t k = 0; k < 0x60; k++) kt_poke8(*c, kt_lin(c->cs, (uint16_t)(at(KT_GRP_GLYPH_WIDE) + k)), rand.byte());
        kt_poke8(*c, var(c, KT_GRP_TEXT_COLOUR), rand.below(8) ? (uint8_t)rand.below(16) : rand.byte());
        if (rand.below(4)) c->flags &= (uint16_t)~RT_DF;
    }
    // The character services: BX code, CX byte column, DI line, DL colour.
    static void character(CpuState* c, KtGenRand& rand) {
        glyph_state(c, rand);
        c->bx = code(rand);
        c->cx = (uint16_t)rand.below(80);
        c->di = (uint16_t)(rand.below(8) ? rand.below(400) : rand.word() & 0x1FF);
        rt_set_dl(c, rand.below(8) ? (uint8_t)rand.below(16) : rand.byte());
    }
    // The tall service at its second copy's PUSH AX: AX words a row, DI the
    // target, DS the driver's segment; the rows word on the stack (pushed).
    static void second_copy(CpuState* c, KtGenRand& rand) {
        glyph_state(c, rand);
        c->ax = (uint16_t)rand.below(4);
        c->di = (uint16_t)rand.below(0x7D00);
        c->ds = c->cs;
    }
    // The fetch: the buffer (the driver's raw glyph or a free stretch of its
    // segment), then the code, on the stack.
    static void fetch(CpuState* c, KtGenRand& rand) {
        glyph_state(c, rand);
        if (rand.below(2)) c->ds = c->es = c->cs;
        rt_push16(c, rand.below(2) ? at(KT_GRP_GLYPH_RAW) : (uint16_t)(0x6000 + rand.below(0x1000)));
        rt_push16(c, code(rand));
    }
    static void convert(CpuState* c, KtGenRand& rand) {
        if (rand.below(4)) c->ax = code(rand);
    }
    // The widening reads DS and writes ES and CS.
    static void widen(CpuState* c, KtGenRand& rand) {
        glyph_state(c, rand);
        if (rand.below(4)) c->ds = c->es = c->cs;
    }
    // A bitmap's source in DS: a glyph buffer in the driver's segment or
    // the source area.
    static uint16_t source(CpuState* c, KtGenRand& rand) {
        if (c->ds == c->cs) return at(rand.below(2) ? KT_GRP_GLYPH_WIDE : KT_GRP_GLYPH_SHIFTED);
        return (uint16_t)rand.below(0x0F00);
    }
    // The copies' stack words: rows, words a row, source, target.
    static void bitmap(CpuState* c, KtGenRand& rand) {
        glyph_state(c, rand);
        rt_push16(c, (uint16_t)(1 + rand.below(16)));
        rt_push16(c, (uint16_t)rand.below(4));
        rt_push16(c, source(c, rand));
        rt_push16(c, (uint16_t)rand.below(0x7D00));
    }
    // The row copy's registers: DS:SI, ES:DI, CX words, DX rows.
    static void rows(CpuState* c, KtGenRand& rand) {
        glyph_state(c, rand);
        c->si = source(c, rand);
        if (rand.below(4)) c->es = 0xA800;
        c->di = (uint16_t)rand.below(0x7D00);
        c->cx = (uint16_t)rand.below(4);
        c->dx = (uint16_t)(1 + rand.below(16));
    }

    static std::vector<KtGenRow> table() {
        const uint16_t off = at(0x472C);
        // The copy to both pages counts its whole stretch at its entry: at
        // the row copy's polling points it is ahead by the instructions after
        // its first call (ten) or its second (seven).
        const uint64_t both_ahead = 10;
        std::vector<KtGenRow> r;
        r.push_back(kt_gen_row(at(0x4731)).far_call().with_callees({off}).with_ahead(both_ahead).with_setup(character));
        r.push_back(kt_gen_row(at(0x4792)).far_call().with_callees({off}).with_setup(character));
        r.push_back(kt_gen_row(at(0x47F3)).far_call());
        r.push_back(kt_gen_row(at(0x47F4)).near_call().with_setup(fetch));
        r.push_back(kt_gen_row(at(0x4861)).near_call().with_states(48).with_setup(convert));
        r.push_back(kt_gen_row(at(0x4890)).near_call().with_setup(widen));
        r.push_back(kt_gen_row(at(0x48D1)).near_call().with_callees({off}).with_setup(bitmap));
        r.push_back(kt_gen_row(at(0x490B)).near_call().with_callees({off}).with_ahead(both_ahead).with_setup(bitmap));
        r.push_back(kt_gen_row(at(0x493B)).near_call().with_callees({off}).with_setup(rows));
        if (B == &kt_grp_gdc) {
            // The conversion's second half and the widening's RET.
            r.push_back(kt_gen_row(0x4880).near_call().with_states(32).with_setup(convert));
            r.push_back(kt_gen_row(0x48D0).near_call());
        } else {
            // The tall service behind its PUSHA (the eight words found on the
            // stack are popped as the registers), and at its second copy (the
            // PUSHA words, DS, ES and the rows word 16 on the stack).
            const std::vector<uint16_t> pusha = {0x0A0A, 0x0C0C, 0x0D0D, 0x0B0B, 0x1234, 0x0E0E, 0x0F0F, 0x1010};
            std::vector<uint16_t> copy = pusha;
            for (uint16_t w : {(uint16_t)0x2020, (uint16_t)0x3030, (uint16_t)16}) copy.push_back(w);
            r.push_back(kt_gen_row(0x47E0).far_call().with_pushed(pusha).with_callees({off}).with_setup(character));
            r.push_back(kt_gen_row(0x4830).far_call().with_pushed(copy).with_callees({off}).with_setup(second_copy));
        }
        return r;
    }
};

// The text rows of build B after a program's own.
template <const KtGrpBuild* B>
std::vector<KtGenRow> kt_grp_text_rows(std::vector<KtGenRow> own) {
    for (const KtGenRow& row : KtGrpText<B>::table()) own.push_back(row);
    return own;
}
