// The same calls through both builds of the driver, each image built with
// its offsets: identical planes, palette, controller state, port logs,
// registers and charges, wherever both builds have the routine.
#include <gtest/gtest.h>
#include <string.h>

#include "runtime/core/dispatch.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"

namespace grpgdc_builds_test {

namespace {

struct Outcome {
    std::string ports;
    KtVram vram;
    std::vector<uint8_t> palette, pram, image;
    KtRegs regs;
    uint64_t cycles;
    bool returned;
};

struct GrpBuilds : KtGrpTest {
    // Service `off` (GRPGDC.COM's offset) through build b from one starting
    // state; `prepare` sets registers and variables (by GRPGDC.COM offsets).
    struct Prep {
        uint16_t dx;
        uint8_t page;
        uint16_t len_bits;
        uint16_t bx = 0x1111, cx = 0x1111, di = 0x1111;  // the character services' code, x and y
        uint16_t si = 0x1111;
    };
    Outcome run(const KtGrpBuild& b, uint16_t off, uint32_t seed, const Prep& prep) {
        pc98_reset_state();  // the same machine time: the same status answers
        use(b);
        kt_vram_restore_random(seed);
        pc98_out8(cpu, 0xA6, 1);  // the access page as the page state has it between flips
        memset(video_gdc.gdc_pram, 0, sizeof video_gdc.gdc_pram);
        video_palette_defaults();
        cpu->ax = cpu->bx = cpu->cx = cpu->dx = cpu->si = cpu->di = 0x1111;
        cpu->flags = 0x0202;
        cpu->cycles = 1000000;
        rt_poll_last_key = 0;
        kt_port_fraction_reset();
        cpu->dx = prep.dx;
        cpu->bx = prep.bx, cpu->cx = prep.cx, cpu->di = prep.di, cpu->si = prep.si;
        for (uint32_t i = 0; i < VIDEO_FONT_SIZE; i++) video_kanji.font_rom[i] = (uint8_t)(i * 29 + (i >> 10));
        put_byte(at(0x5990), prep.page);
        put_word(at(0x46D4), prep.len_bits);
        Outcome o;
        {
            KtPortLog log;
            o.returned = service(at(off));
            o.ports = kt_port_text(log.all);
        }
        o.vram = kt_vram_snapshot();
        o.palette.assign(&video_palette.palette_rgb[0][0], &video_palette.palette_rgb[0][0] + 48);
        o.pram.assign(video_gdc.gdc_pram, video_gdc.gdc_pram + 16);
        for (uint16_t v : {0x46D4, 0x5966, 0x5967, 0x5990, 0x49D7}) o.image.push_back(byte_at(at(v)));
        for (int i = 0; i < 0x80; i++) o.image.push_back(byte_at((uint16_t)(at(KT_GRP_GLYPH_WIDE) + i)));
        o.regs = kt_regs(*cpu);
        o.regs.w[0] = 0;  // AX: each build's own service offset, from the gate
        o.cycles = cpu->cycles;
        return o;
    }
    void same(uint16_t off, uint32_t seed, const Prep& prep) {
        Outcome g = run(kt_grp_gdc, off, seed, prep);
        Outcome e = run(kt_grp_egc, off, seed, prep);
        ASSERT_TRUE(g.returned);
        ASSERT_TRUE(e.returned);
        EXPECT_EQ(g.ports, e.ports);
        EXPECT_EQ(kt_vram_diff(e.vram, g.vram), "");
        EXPECT_EQ(g.palette, e.palette);
        EXPECT_EQ(g.pram, e.pram);
        EXPECT_EQ(g.image, e.image);
        if (off == 0x46D6) {  // the colour service: AF and PF of the ADD of each build's table offset
            g.regs.w[12] &= (uint16_t)~(RT_AF | RT_PF);
            e.regs.w[12] &= (uint16_t)~(RT_AF | RT_PF);
        }
        EXPECT_EQ(kt_changed(g.regs, e.regs), "");
        // The parameter word of the build without the EGC has a short jump
        // between its two writes: one instruction more per word.
        EXPECT_EQ(g.cycles, e.cycles + (off == 0x4648 ? 4 : 0));
    }
};

TEST_F(GrpBuilds, ScrollPageCopiesRowWindowAndGrcg) {
    struct Case {
        const char* what;
        uint16_t off;
        Prep prep;  // DX, grp_page, the scroll length bits
    } cases[] = {
        {"scroll 0", 0x4648, {0, 1, 0}},
        {"scroll 100, length bits", 0x4648, {100, 1, 0x4000}},
        {"scroll 401", 0x4648, {401, 1, 0}},
        {"copy 400 lines, page 1", 0x1037, {0, 1, 0}},
        {"copy 400 lines, page 2", 0x1037, {0, 2, 0}},
        {"copy 200 lines", 0x103F, {0, 2, 0}},
        {"copy from line 200", 0x1093, {0, 1, 0}},
        {"row window", 0x10E9, {0x0B03, 1, 0}},
        {"clear both pages", 0x06F4, {0, 1, 0}},
        {"halftone 55h", 0x071D, {0x0055, 1, 0}},
        {"halftone AAh", 0x071D, {0x00AA, 2, 0}},
        {"cell put", 0x1265, {0x0020, 1, 0}},
        {"tall cell put", 0x1388, {0x0020, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        same(c.off, c.off, c.prep);
    }
}

// The character services with their shadows, and the GRCG colour and
// switch-off services.
TEST_F(GrpBuilds, CharactersAndGrcgServices) {
    struct Case {
        const char* what;
        uint16_t off;
        Prep prep;  // DX, grp_page, the scroll length bits, BX, CX, DI
    } cases[] = {
        {"double-byte", 0x4731, {5, 1, 0, 0x889F, 10, 37}},
        {"single-byte, page 2", 0x4731, {0, 2, 0, 0x0041, 0, 0}},
        {"half-width katakana", 0x4731, {9, 1, 0, 0x00B1, 76, 383}},
        {"32 lines", 0x4792, {3, 1, 0, 0x829E, 20, 100}},
        {"32 lines, single-byte", 0x4792, {15, 2, 0, 0x0041, 40, 7}},
        {"colour 7", 0x46D6, {7, 1, 0}},
        {"GRCG off", 0x46E2, {7, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        same(c.off, c.off + c.prep.bx, c.prep);
    }
}

// Lines, outlines and filled boxes: CX, DX and SI, DI the corners, BL the
// colour. (A filled box inside one byte column is where the builds part:
// this one draws nothing, the EGC build fills rows of FFFFh bytes.)
TEST_F(GrpBuilds, LinesAndBoxes) {
    struct Case {
        const char* what;
        uint16_t off;
        Prep prep;  // DX, grp_page, the scroll length bits, BX, CX, DI, SI
    } cases[] = {
        {"line, steep", 0x4B1C, {0, 1, 0, 0x0005, 0, 20, 10}},
        {"line, shallow up, off the right", 0x4B1C, {300, 1, 0, 0x000C, 700, 20, 10}},
        {"line, vertical past the lines", 0x4B1C, {150, 2, 0, 0x0003, 30, 420, 30}},
        {"outline", 0x49D8, {150, 1, 0, 0x000D, 300, 50, 100}},
        {"outline at 640 and 400", 0x49D8, {10, 1, 0, 0x0009, 0, 400, 640}},
        {"outline rejected", 0x49D8, {10, 1, 0, 0x0009, 0, 401, 640}},
        {"filled box", 0x4AAD, {392, 1, 0, 0x0009, 528, 262, 136}},
        {"filled box of no height", 0x4AAD, {90, 2, 0, 0x000B, 300, 90, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        same(c.off, c.off + c.prep.dx, c.prep);
    }
}

// The GRCG routines, near-called in each build.
TEST_F(GrpBuilds, TileColourAndGrcgOff) {
    for (int colour : {0, 3, 15, 16}) {
        SCOPED_TRACE(colour);
        std::string ports[2];
        uint64_t cycles[2];
        uint16_t ax[2], flags[2];
        for (int b = 0; b < 2; b++) {
            const KtGrpBuild& build = b ? kt_grp_egc : kt_grp_gdc;
            use(build);
            const ModuleDescriptor* m = nullptr;
            uint16_t base = 0;
            TranslatedFn colour_fn = rt_resolve(cpu, seg, at(0x46EC), &m, &base);
            TranslatedFn off_fn = rt_resolve(cpu, seg, at(0x472C), &m, &base);
            ASSERT_NE(colour_fn, nullptr);
            ASSERT_NE(off_fn, nullptr);
            cpu->ax = (uint16_t)(0x3300 | colour);
            cpu->flags = 0x0202;
            uint64_t c0 = cpu->cycles;
            kt_port_fraction_reset();
            KtPortLog log;
            ASSERT_TRUE(call(colour_fn));
            ax[b] = cpu->ax, flags[b] = cpu->flags;
            ASSERT_TRUE(call(off_fn));
            ports[b] = kt_port_text(log.all);
            cycles[b] = cpu->cycles - c0;
        }
        EXPECT_EQ(ports[0], ports[1]);
        EXPECT_EQ(cycles[0], cycles[1]);
        EXPECT_EQ(ax[0], ax[1]);
        EXPECT_EQ(flags[0] & ~(RT_AF | RT_PF), flags[1] & ~(RT_AF | RT_PF));  // the ADD of each build's table offset
    }
}

}  // namespace

}  // namespace grpgdc_builds_test
