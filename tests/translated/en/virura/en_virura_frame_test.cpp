// One frame of a stage drawn through the English driver as the main program
// draws it, every service far-called through the dispatcher: the display
// set-up and a flip, the band window and the layer test, the map draw
// through the EGC at an odd x and a y inside a cell row, the processor map
// draw of the upper layer, sprites whole and cut at each edge, a row of
// stamps, English text, the flip that shows the frame, then a fade. The
// pages are checked against the Japanese driver tests' models of each draw,
// layered in the same order; every service offset resolves to the English
// module's row.
#include <gtest/gtest.h>

#include <random>
#include <string.h>

#include "runtime/core/dispatch.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_virura.h"
#include "tests/translated/ja/virura/virura_map_fixture.h"
#include "translated/en/virura/en_virura.h"

namespace en_virura_frame_test {

namespace {

const int W = 24, H = 15;
const uint16_t STAMP_DS = 0x4000, STAMP_SI = 0x0040;

// The machine's palette at each visit of the fade's step loop.
std::vector<std::vector<uint8_t>> fade_steps;
uint16_t fade_step_key = 0;
void note_step(CpuState*, const KtPoll& poll) {
    if ((uint16_t)poll.key != fade_step_key) return;
    std::vector<uint8_t> p;
    for (int c = 0; c < 16; c++)
        for (int k = 0; k < 3; k++) p.push_back(video_palette.palette_rgb[c][k]);
    fade_steps.push_back(p);
}

struct EnViruraFrame : ViruraMapFixture {
    std::mt19937 rng{93};
    std::vector<uint16_t> called;  // the service offsets, in order

    void SetUp() override {
        real = &en_virura_module;
        ViruraMapFixture::SetUp();
        kt_font_rom_fill();
    }
    // A service far-called as the main program's gate calls it.
    bool call_service(uint16_t off) {
        called.push_back(off);
        return service(off);
    }
    // The English module's row for `off`, null when there is none.
    static TranslatedFn english_row(uint16_t off) {
        for (const ModuleEntry* e = en_virura_module.entries; e->func; e++)
            if (e->seg == 0 && e->off == off) return e->func;
        return nullptr;
    }
};

TEST_F(EnViruraFrame, OneFrameThroughTheEnglishModule) {
    put_map(virura_map_random(W, H, 31, {0x00, 0x40, 0xC0, 0x3F}));
    const KtVram old = kt_vram_random(930);
    kt_vram_restore(old);
    KtVram want = old;

    // Display set-up, 192 lines, and the first flip: page 0 is drawn.
    ASSERT_TRUE(call_service(0x067D));
    ASSERT_TRUE(call_service(0x0690));
    ASSERT_TRUE(call_service(0x06C6));
    ASSERT_EQ(video_vram.access_page, 0);
    const int page = 0, lines = word_at(grp_screen_lines);
    EXPECT_EQ(lines, 192);

    // The band window 2 to 8 and the layer test on, then the map draw
    // through the EGC in mode 1 and the processor's upper layer.
    cpu->dx = 0x0802;
    ASSERT_TRUE(call_service(0x1136));
    cpu->dx = 0x0001;
    ASSERT_TRUE(call_service(0x079F));
    const int x = 13, y = 37;
    for (uint16_t off : {0x00D6, 0x0AD8}) {
        cpu->di = x, cpu->bx = y, cpu->cx = W, cpu->dx = H, cpu->si = 1;
        cpu->ds = map_seg, cpu->es = 0x3333, cpu->bp = 0x4444;
        ASSERT_TRUE(call_service(off));
        EXPECT_EQ(cpu->di, x);
        EXPECT_EQ(cpu->ds, map_seg);
    }
    ViruraDraw d;
    d.x = x, d.y = y, d.first = 2, d.end = 9, d.attr_test = true;
    virura_map_model(want, page, map, d);
    virura_map_cpu_model(want, page, map, x, y, false);
    EXPECT_EQ(video_egc.egc_enabled, 0);

    // Sprites: whole, and cut at the left, right, top and bottom edges.
    const KtViruraSprite sprite = {3, 2, 2, 16, 0x1000, 0x6000, 0x0010, 0x0123};
    const KtViruraSprite wide = {12, 5, 5, 24, 0x2000, 0x7000, 0x0020, 0x0456};
    std::vector<uint8_t> sprite_data = kt_virura_sheet(cpu, sprite, [this] { return (uint8_t)rng(); });
    std::vector<uint8_t> wide_data = kt_virura_sheet(cpu, wide, [this] { return (uint8_t)rng(); });
    const struct {
        const KtViruraSprite* s;
        const std::vector<uint8_t>* data;
        int x, y;
        uint8_t colour;
    } puts[] = {
        {&sprite, &sprite_data, 20, 50, 0}, {&wide, &wide_data, -2, 60, 3},  {&wide, &wide_data, 78, 70, 0},
        {&sprite, &sprite_data, 30, -5, 0}, {&wide, &wide_data, 40, 180, 5},
    };
    for (const auto& p : puts) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        kt_virura_put_registers(cpu, *p.s, (uint16_t)p.x, (uint16_t)p.y, p.colour);
        ASSERT_TRUE(call_service(0x07D5));
        want = kt_virura_sprite_model(want, page, *p.s, *p.data, p.x, p.y, p.colour, lines);
    }
    EXPECT_EQ(video_grcg.grcg_mode, 0);

    // A row of four stamps on the status lines, each call on the CX the one
    // before returned.
    std::vector<uint8_t> stamps(256 * 80);
    for (auto& b : stamps) b = (uint8_t)rng();
    for (size_t i = 0; i < stamps.size(); i++) kt_poke8(*cpu, kt_lin(STAMP_DS, (uint16_t)(STAMP_SI + i)), stamps[i]);
    cpu->cx = 60, cpu->dx = 170;
    for (int n : {7, 0, 255, 12}) {
        cpu->ds = STAMP_DS, cpu->si = STAMP_SI, cpu->bx = (uint16_t)n;
        kt_virura_stamp_model(want, page, stamps, n, (uint16_t)(80 * 170 + cpu->cx), 1);
        ASSERT_TRUE(call_service(0x12B2));
    }
    EXPECT_EQ(cpu->cx, 68);

    // English text over its shadow on both pages.
    KtPixels px = kt_pixels_of(want);
    const uint16_t codes[3] = {0x8254, 0x8265, 0x822E};  // "Te."
    for (int i = 0; i < 3; i++) {
        kt_grp_char_model(px, kt_font_glyph(0x09, (uint8_t)codes[i], true), 10 + 2 * i, 100, 1, false, 3);
        cpu->bx = codes[i], cpu->cx = (uint16_t)(10 + 2 * i), cpu->di = 100, cpu->dx = 1;
        ASSERT_TRUE(call_service(0x477E));
    }
    want = kt_vram_of(px);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");

    // The flip that shows the frame.
    ASSERT_TRUE(call_service(0x06C6));
    EXPECT_EQ(video_vram.display_page, 0);
    EXPECT_EQ(video_vram.access_page, 1);
    EXPECT_EQ(byte_at(grp_page), 1);

    // A fade to black from a palette: each step's palette as the machine
    // holds it at the step loop, floor((16 - k) v / 16) after step k.
    const uint16_t pal_seg = 0x4800;
    for (int i = 0; i < 48; i++) kt_poke8(*cpu, kt_lin(pal_seg, (uint16_t)i), (uint8_t)((i * 5) % 16));
    cpu->ds = pal_seg, cpu->si = 0;
    fade_steps.clear();
    fade_step_key = 0x120E;
    {
        KtPollRecorder rec;
        kt_polls_set_hook(note_step);
        EXPECT_TRUE(call_service(0x11C4));
        kt_polls_set_hook(nullptr);
    }
    ASSERT_EQ(fade_steps.size(), 16u);
    for (int k = 1; k <= 16; k++)
        for (int i = 0; i < 48; i++)
            ASSERT_EQ(fade_steps[(size_t)k - 1][(size_t)i], (16 - k) * ((i * 5) % 16) / 16) << "step " << k;
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");

    // Every service the frame called resolves to the English module's row.
    for (uint16_t off : called) {
        SCOPED_TRACE(testing::Message() << std::hex << off);
        const ModuleDescriptor* m = nullptr;
        uint16_t base = 0;
        TranslatedFn fn = rt_resolve(cpu, seg, off, &m, &base);
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->name, "en/VIRURA.COM");
        EXPECT_EQ(base, seg);
        ASSERT_NE(english_row(off), nullptr);
        EXPECT_EQ(fn, english_row(off));
    }
}

}  // namespace

}  // namespace en_virura_frame_test
