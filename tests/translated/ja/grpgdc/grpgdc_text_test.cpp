// Glyphs from the font ROM and the character services: the Shift-JIS
// conversion against a model of its three-row table, the font-ROM port
// sequence of a fetch, and the characters with their shadows against a
// pixel model, with a synthetic font image in the machine's font window.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "translated/ja/grpgdc/grpgdc.h"

namespace grpgdc_text_test {

namespace {

// The conversion's result by its table: leads 80h and F0h-FFh keep the
// trail byte and lose 20h; the others go by the trail byte's range.
uint16_t sjis_model(uint8_t l, uint8_t t) {
    if (l == 0x80 || l >= 0xF0) return (uint16_t)((uint8_t)(l - 0x20) << 8 | t);
    uint8_t d = (uint8_t)(l >= 0xA0 ? l - 0xB0 : l - 0x70);
    uint8_t al, ah;
    if (t < 0x80)
        al = (uint8_t)(t - 0x1F), ah = (uint8_t)(2 * d - 1 - 0x20);
    else if (t < 0x9F)
        al = (uint8_t)(t - 0x20), ah = (uint8_t)(2 * d - 1 - 0x20);
    else
        al = (uint8_t)(t - 0x7E), ah = (uint8_t)(2 * d - 0x20);
    return (uint16_t)(ah << 8 | al);
}
// Its charge: 4 for lead 80h, 8 for F0h-FFh, else 15, 16, 17 by the trail
// byte's range, one more for leads A0h-EFh.
unsigned sjis_charge(uint8_t l, uint8_t t) {
    if (l == 0x80) return 4;
    if (l >= 0xF0) return 8;
    return (t < 0x80 ? 15u : t < 0x9F ? 16u : 17u) + (l >= 0xA0 ? 1u : 0u);
}

struct GrpgdcText : KtGrpTest {
    void SetUp() override {
        KtGrpTest::SetUp();
        for (uint32_t i = 0; i < VIDEO_FONT_SIZE; i++)
            video_kanji.font_rom[i] = (uint8_t)(i * 131 + (i >> 9) * 7 + 1);
    }
    // What the machine's font window answers for these port values.
    uint8_t font_byte(uint8_t a3, uint8_t a1, uint8_t a5) {
        font_port_out(0xA3, a3);
        font_port_out(0xA1, a1);
        font_port_out(0xA5, a5);
        return font_port_in_a9();
    }
    // The 32 raw bytes of a code: left and right byte of each line.
    std::vector<uint8_t> raw_of(uint16_t code) {
        std::vector<uint8_t> raw(32);
        if (code >> 8) {
            uint16_t jis = sjis_model((uint8_t)(code >> 8), (uint8_t)code);
            for (int n = 0; n < 16; n++) {
                raw[2 * (size_t)n] = font_byte((uint8_t)(jis >> 8), (uint8_t)jis, (uint8_t)(0x20 + n));
                raw[2 * (size_t)n + 1] = font_byte((uint8_t)(jis >> 8), (uint8_t)jis, (uint8_t)n);
            }
        } else {
            for (int n = 0; n < 16; n++)
                raw[2 * (size_t)n] = font_byte(code < 0x80 ? 0x09 : 0x0A, (uint8_t)code, (uint8_t)(0x20 + n));
        }
        return raw;
    }
};

TEST_F(GrpgdcText, ConversionOfEveryLeadAndTrailByte) {
    for (unsigned l = 0x01; l < 0x100; l++)
        for (unsigned t = 0; t < 0x100; t++) {
            cpu->ax = (uint16_t)(l << 8 | t);
            cpu->flags = 0x0202;
            cpu->bx = 0x1234;
            uint64_t c0 = cpu->cycles;
            ASSERT_TRUE(call(grp_sjis_to_jis)) << l << " " << t;
            ASSERT_EQ(cpu->ax, sjis_model((uint8_t)l, (uint8_t)t)) << std::hex << l << " " << t;
            ASSERT_EQ(cpu->cycles - c0, sjis_charge((uint8_t)l, (uint8_t)t)) << std::hex << l << " " << t;
            // The flags of the last SUB AH,20h.
            CpuState ref = *cpu;
            rt_flags_sub8(&ref, (uint8_t)((cpu->ax >> 8) + 0x20), 0x20);
            ASSERT_EQ(cpu->flags, ref.flags) << std::hex << l << " " << t;
            ASSERT_EQ(cpu->bx, 0x1234);
        }
    struct Named {
        uint16_t code, jis;
    } named[] = {{0x8140, 0x0121}, {0x889F, 0x1021}, {0x829E, 0x037E}, {0x8000, 0x6000},
                 {0x80FF, 0x60FF}, {0xF041, 0xD041}, {0xE040, 0x3F21}, {0x82A0, 0x0422}};
    for (const Named& n : named) {
        cpu->ax = n.code;
        ASSERT_TRUE(call(grp_sjis_to_jis));
        EXPECT_EQ(cpu->ax, n.jis) << std::hex << n.code;
    }
    // The second half alone: AL the trail byte (less 1 from 80h), AH twice
    // the adjusted lead.
    cpu->ax = 0x2240;  // lead 81h: d = 11h
    uint64_t c0 = cpu->cycles;
    ASSERT_TRUE(call(grpgdc_4880));
    EXPECT_EQ(cpu->ax, 0x0121);
    EXPECT_EQ(cpu->cycles - c0, 6u);
    cpu->ax = 0x309E;  // 889Fh after its DEC
    c0 = cpu->cycles;
    ASSERT_TRUE(call(grpgdc_4880));
    EXPECT_EQ(cpu->ax, 0x1021);
    EXPECT_EQ(cpu->cycles - c0, 7u);
}

// One double-byte and one single-byte fetch: the port sequence, the buffer,
// the registers.
TEST_F(GrpgdcText, FetchPortsAndBuffer) {
    for (uint16_t code : {0x889F, 0x0041, 0x00B1}) {
        SCOPED_TRACE(code);
        std::vector<uint8_t> raw = raw_of(code);
        if (code == 0x00B1) {  // row 0Ah reads cell 31h for it
            for (int n = 0; n < 16; n++) EXPECT_EQ(raw[2 * (size_t)n], font_byte(0x0A, 0x31, (uint8_t)(0x20 + n)));
            EXPECT_NE(raw, std::vector<uint8_t>(32, 0));
        }
        const uint16_t buf = 0x0100;
        grpgdc_push16(cpu, buf);
        grpgdc_push16(cpu, code);
        cpu->ds = cpu->es = seg;
        cpu->bx = 0x1357, cpu->si = 0x2468, cpu->dx = 0xAB00, cpu->di = 0x4321, cpu->bp = 0x8765;
        cpu->flags = 0x0202;
        uint16_t sp = cpu->sp;
        KtPortLog log;
        ASSERT_TRUE(call(grp_glyph_fetch));
        cpu->sp = (uint16_t)(cpu->sp + 4);
        EXPECT_EQ(cpu->sp, sp + 4);
        std::vector<KtPortAccess> want = {kt_out(0x68, 0x0B)};
        uint16_t jis = code >> 8 ? sjis_model((uint8_t)(code >> 8), (uint8_t)code)
                                 : (uint16_t)((code < 0x80 ? 0x0900 : 0x0A00) | code);
        want.push_back(kt_out(0xA1, (uint8_t)jis));
        want.push_back(kt_out(0xA3, (uint8_t)(jis >> 8)));
        for (int n = 0; n < 16; n++) {
            want.push_back(kt_out(0xA5, (uint8_t)(0x20 + n)));
            want.push_back(kt_in(0xA9, raw[2 * (size_t)n]));
            if (code >> 8) {
                want.push_back(kt_out(0xA5, (uint8_t)n));
                want.push_back(kt_in(0xA9, raw[2 * (size_t)n + 1]));
            }
        }
        want.push_back(kt_out(0x68, 0x0A));
        EXPECT_EQ(kt_port_text(log.all), kt_port_text(want));
        for (int i = 0; i < 32; i++) EXPECT_EQ(byte_at((uint16_t)(buf + i)), raw[(size_t)i]) << i;
        EXPECT_EQ(cpu->ax, code >> 8 ? 1 : 0);
        EXPECT_EQ(cpu->cx, 0);
        EXPECT_EQ(cpu->dx, 0xAB30);  // the line register DL
        EXPECT_EQ(cpu->bx, 0x1357);
        EXPECT_EQ(cpu->si, 0x2468);
        EXPECT_EQ(cpu->di, 0x4321);
        EXPECT_EQ(cpu->bp, 0x8765);
    }
}

// The characters over their shadows: 4731h on both pages (A6h left at the
// page shown), 4792h every line twice on the access page only.
TEST_F(GrpgdcText, CharactersWithTheirShadows) {
    struct Case {
        uint16_t service, code;
        uint8_t shadow, page;
        uint16_t x, y;
    } cases[] = {
        {0x4731, 0x889F, 5, 1, 10, 37}, {0x4731, 0x0041, 0, 2, 0, 0},   {0x4731, 0x8140, 15, 1, 76, 380},
        {0x4792, 0x829E, 3, 1, 20, 100}, {0x4792, 0x0041, 0, 2, 40, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.service << " code " << c.code);
        place();
        KtVram v = kt_vram_random(c.code);
        kt_vram_restore(v);
        KtPixels want = kt_pixels_of(v);
        std::vector<uint8_t> raw = raw_of(c.code);
        put_byte(grp_page, c.page);
        pc98_out8(cpu, 0xA6, 1);
        int tall = c.service == 0x4792;
        kt_grp_char_model(want, raw, c.x, c.y, c.shadow, tall, tall ? 2 : 3);
        cpu->bx = c.code, cpu->cx = c.x, cpu->di = c.y, cpu->dx = c.shadow;
        cpu->ax = 0, cpu->ret_ip = cpu->ret_cs = 0;
        KtRegs before = kt_regs(*cpu);
        KtPortLog log;
        ASSERT_TRUE(service(c.service));
        EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");
        EXPECT_EQ(kt_changed_but_flags(before, kt_regs(*cpu)), "ax ret_ip ret_cs");
        EXPECT_EQ(byte_at(grp_text_colour), 0x0F);
        EXPECT_EQ(video_grcg.grcg_mode, 0);
        std::vector<KtPortAccess> a6 = log.of({0xA6});
        if (tall) {
            EXPECT_TRUE(a6.empty());
            EXPECT_EQ(video_vram.access_page, 1);
        } else {
            ASSERT_EQ(a6.size(), 6u);
            EXPECT_EQ(a6.back().value, c.page >> 1);
        }
        // Colour 0: four zero tiles for the shadow.
        std::vector<KtPortAccess> tiles = log.of({0x7E});
        ASSERT_EQ(tiles.size(), tall ? 8u : 16u);
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(tiles[(size_t)k].value, c.shadow ? kt_virura_tile(c.shadow, k) : 0) << k;
    }
}

// The return offsets of the services' calls, each on the stack while its
// callee runs: the fetch's and its conversion's, the widening's, the two
// bitmap copies' and, under them, the row copies' and the GRCG routines'.
TEST_F(GrpgdcText, CallsPushTheirReturnOffsets) {
    struct Case {
        uint16_t service;
        std::vector<uint16_t> returns;
    } const cases[] = {
        {0x4731, {0x4757, 0x480A, 0x475D, 0x4772, 0x4928, 0x492F, 0x4944, 0x4953, 0x478B}},
        {0x4792, {0x47B8, 0x480A, 0x47BE, 0x47D3, 0x48ED, 0x4907, 0x47EC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.service);
        place();
        put_byte(grp_page, 1);
        cpu->bx = 0x889F, cpu->cx = 10, cpu->di = 37, cpu->dx = 5;
        cpu->ax = 0x5A5A, cpu->si = 0x1234, cpu->bp = 0x4321;
        bool returned = false;
        std::set<uint16_t> seen = kt_grp_stack_words(cpu, [&] { returned = service(c.service); });
        ASSERT_TRUE(returned);
        for (uint16_t r : c.returns) EXPECT_TRUE(seen.count(r)) << std::hex << r;
    }
}

// The widening alone: the leftmost pixel of a line is lost in the shifted
// copy, whose rightmost pixel is always clear; BX, SI, DI come back.
TEST_F(GrpgdcText, Widening) {
    for (int i = 0; i < 32; i++) put_byte((uint16_t)(grp_glyph_raw + i), (uint8_t)(i % 2 ? 0xFF : 0x81 + i));
    cpu->ds = cpu->es = seg;
    cpu->bx = 0x1111, cpu->si = 0x2222, cpu->di = 0x3333;
    cpu->flags = 0x0202;
    uint64_t c0 = cpu->cycles;
    ASSERT_TRUE(call(grpgdc_4890));
    EXPECT_EQ(cpu->cycles - c0, 6u + 32 * 8 + 3 + 16 * 11 + 4);
    EXPECT_EQ(cpu->bx, 0x1111);
    EXPECT_EQ(cpu->si, 0x2222);
    EXPECT_EQ(cpu->di, 0x3333);
    EXPECT_EQ(cpu->cx, 0);
    for (int n = 0; n < 16; n++) {
        uint8_t l = (uint8_t)(0x81 + 2 * n), r = 0xFF;
        uint16_t wl = kt_virura_widened(l), wr = kt_virura_widened(r);
        uint32_t line = (uint32_t)(wl & 0xFF) << 24 | (uint32_t)(wl >> 8) << 16 | (uint32_t)(wr & 0xFF) << 8 | (wr >> 8);
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(byte_at((uint16_t)(grp_glyph_wide + 4 * n + k)), (uint8_t)(line >> (24 - 8 * k))) << n;
        uint32_t shifted = line << 1;
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(byte_at((uint16_t)(grp_glyph_shifted + 4 * n + k)), (uint8_t)(shifted >> (24 - 8 * k))) << n;
    }
    // The lone RETF and RET.
    grpgdc_push16(cpu, 0x1234);
    grpgdc_push16(cpu, 0x0BEE);
    rt_call(cpu, grpgdc_47f3);
    EXPECT_EQ(cpu->ret_ip, 0x0BEE);
    EXPECT_EQ(cpu->ret_cs, 0x1234);
    EXPECT_TRUE(call(grpgdc_48d0));
}

}  // namespace

}  // namespace grpgdc_text_test
