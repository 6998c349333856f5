// GRCG tile colour and GRCG off, the display controller's command and
// parameter writes, and the vertical scroll service, observed in the machine.
#include <gtest/gtest.h>
#include <string.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_virura.h"
#include "translated/ja/virura/virura.h"

namespace virura_gdc_test {

namespace {

struct ViruraGdc : KtViruraTest, KtViruraBuild {
    void SetUp() override {
        KtViruraTest::SetUp();
        place();
    }
};

// Flags of an x86 16-bit ADD, written out bit by bit.
uint16_t add_flags(uint16_t a, uint16_t b) {
    uint32_t full = (uint32_t)a + b;
    uint16_t r = (uint16_t)full;
    uint16_t f = 0;
    if (full > 0xFFFF) f |= RT_CF;
    int ones = 0;
    for (int i = 0; i < 8; i++) ones += (r >> i) & 1;
    if (ones % 2 == 0) f |= RT_PF;
    if (((a & 0xF) + (b & 0xF)) > 0xF) f |= RT_AF;
    if (r == 0) f |= RT_ZF;
    if (r & 0x8000) f |= RT_SF;
    if (!((a ^ b) & 0x8000) && ((a ^ r) & 0x8000)) f |= RT_OF;
    return f;
}

const uint16_t ARITH = RT_CF | RT_PF | RT_AF | RT_ZF | RT_SF | RT_OF;

TEST_P(ViruraGdc, TileColourLoadsTheTableEntryOfEachColour) {
    for (int c = 0; c < 16; c++) {
        SCOPED_TRACE(c);
        place();
        video_grcg = Grcg{};
        cpu->ax = (uint16_t)(0x5A00 | c);
        cpu->si = 0x1357;
        cpu->bx = 0x1111, cpu->cx = 0x2222, cpu->dx = 0x3333, cpu->di = 0x4444, cpu->bp = 0x5555;
        cpu->flags = 0x0602 | ARITH;  // DF and IF set, every arithmetic flag set
        cpu->ret_ip = 0;
        KtRegs before = kt_regs(*cpu);
        uint64_t c0 = cpu->cycles;
        kt_port_fraction_reset();
        ASSERT_TRUE(call(grp_set_tile_colour));
        EXPECT_EQ(video_grcg.grcg_mode, 0xC0);
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(video_grcg.grcg_tiles[k], c ? kt_virura_tile(c, k) : 0) << k;
        EXPECT_EQ(video_grcg.grcg_tile_index, 0);  // four writes after the mode write
        if (c == 15) {
            for (int k = 0; k < 4; k++) EXPECT_EQ(video_grcg.grcg_tiles[k], byte_at((uint16_t)(0x4DE9 + k))) << k;
        }
        if (c == 0) {
            EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "flags ret_ip");
            EXPECT_EQ(cpu->ax, 0x5A00);  // AH as the caller set it
            EXPECT_EQ(cpu->flags, 0x0602 | RT_ZF | RT_PF);
            EXPECT_EQ(cpu->cycles - c0, 14 + kt_port_cycles(KT_NS_OUT8, 5));
        } else {
            EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "ax flags ret_ip");
            EXPECT_EQ(cpu->ax, kt_virura_tile(c, 3));  // AH = 0, AL = the plane-3 tile
            EXPECT_EQ(cpu->flags, 0x0602 | add_flags(grp_colour_table, (uint16_t)(4 * c)));
            EXPECT_EQ(stack_word(-2), 0x1357);  // the pushed SI left below SP
            EXPECT_EQ(cpu->cycles - c0, 20 + kt_port_cycles(KT_NS_OUT8, 5));
        }
    }
}

TEST_P(ViruraGdc, TileColourZeroNeverReadsTheTable) {
    for (int k = 0; k < 4; k++) put_byte((uint16_t)(grp_colour_table + k), 0xEE);
    cpu->ax = 0x1200;
    ASSERT_TRUE(call(grp_set_tile_colour));
    for (int k = 0; k < 4; k++) EXPECT_EQ(video_grcg.grcg_tiles[k], 0) << k;
}

// The colour is not bounded: 16 takes the line variables above the table.
TEST_P(ViruraGdc, TileColourSixteenTakesTheBytesAboveTheTable) {
    put_word(grp_draw_x1, 0x2211);
    put_word(grp_draw_x2, 0x4433);
    cpu->ax = 16;
    ASSERT_TRUE(call(grp_set_tile_colour));
    const uint8_t want[4] = {0x11, 0x22, 0x33, 0x44};
    for (int k = 0; k < 4; k++) EXPECT_EQ(video_grcg.grcg_tiles[k], want[k]) << k;
    EXPECT_EQ(cpu->ax, 0x0044);
}

// A write through A800h then sets the pixels of its 1 bits to the colour and
// keeps the others (a colour table of the colours' own bits here).
TEST_P(ViruraGdc, TileColourDrawsThroughTheGrcg) {
    for (int k = 0; k < 4; k++) put_byte((uint16_t)(grp_colour_table + 4 * 9 + k), (9 >> k) & 1 ? 0xFF : 0x00);
    KtVram v = kt_vram_random(3);
    kt_vram_restore(v);
    KtPixels want = kt_pixels_of(v);
    pc98_out8(cpu, 0xA6, 1);
    cpu->ax = 9;
    ASSERT_TRUE(call(grp_set_tile_colour));
    rt_write8(cpu, 0xA800, 80 * 3 + 16, 0xF0);  // line 3, pixels 128-135
    for (int x = 128; x < 132; x++) want.at(1, x, 3) = 9;
    EXPECT_EQ(kt_pixels_diff(kt_pixels_of(kt_vram_snapshot()), want), "");
}

TEST_P(ViruraGdc, GrcgOff) {
    pc98_out8(cpu, 0x7C, 0xC0);
    cpu->ax = 0x77FF;
    cpu->flags = 0x0202 | RT_CF | RT_SF | RT_OF | RT_AF;
    uint64_t c0 = cpu->cycles;
    kt_port_fraction_reset();
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(grp_grcg_off));
    EXPECT_EQ(video_grcg.grcg_mode, 0);
    EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "ax flags ret_ip");
    EXPECT_EQ(cpu->ax, 0x7700);
    EXPECT_EQ(cpu->flags, 0x0202 | RT_ZF | RT_PF);
    EXPECT_EQ(cpu->cycles - c0, 3 + kt_port_cycles(KT_NS_OUT8, 1));
}

// The FIFO is never full here: one status read, then the command.
TEST_P(ViruraGdc, GdcCommandReadsTheStatusOnceAndSendsTheCommand) {
    cpu->ax = 0x3B0C;
    cpu->flags = 0x0202 | RT_CF | RT_SF;
    KtRegs before = kt_regs(*cpu);
    uint64_t c0 = cpu->cycles;
    kt_port_fraction_reset();
    video_flags.graphics_on = 1;
    ASSERT_TRUE(call(grp_gdc_command));
    EXPECT_EQ(video_gdc.gdc_command, 0x0C);
    EXPECT_EQ(video_flags.graphics_on, 0);  // 0Ch switches the display off
    EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "flags ret_ip");
    EXPECT_EQ(cpu->flags, 0x0202 | RT_ZF | RT_PF);
    EXPECT_EQ(cpu->cycles - c0, 7 + kt_port_cycles({KT_NS_IN8, KT_NS_OUT8}));
}

// While the status says FIFO full the command waits at 46E0h, reading the
// status again each pass; the command goes to A2h once, after the first read
// with room. AX comes back as it was.
TEST_P(ViruraGdc, GdcCommandWaitsWhileTheFifoIsFull) {
    for (int full : {1, 3}) {
        SCOPED_TRACE(full);
        cpu->ax = 0x3B70;
        cpu->flags = 0x0202;
        cpu->ret_ip = 0;
        KtRegs before = kt_regs(*cpu);
        pc98_ports.gdc_full_reads = full;
        KtPortLog log;
        KtPollRecorder rec;
        ASSERT_TRUE(call(grp_gdc_command));
        EXPECT_EQ(pc98_ports.gdc_full_reads, 0);
        std::vector<KtPortAccess> seen = log.of({0xA0, 0xA2});
        ASSERT_EQ(seen.size(), (size_t)full + 2);
        for (int i = 0; i <= full; i++) {
            EXPECT_FALSE(seen[(size_t)i].write) << i;
            EXPECT_EQ(seen[(size_t)i].value & 0x02, i < full ? 0x02 : 0x00) << i;
        }
        EXPECT_EQ(kt_port_text({seen.back()}), kt_port_text({kt_out(0xA2, 0x70)}));
        EXPECT_EQ(kt_poll_count(0x46E0), (size_t)full + 1);
        EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "flags ret_ip");
        EXPECT_EQ(video_gdc.gdc_command, 0x70);
    }
}

// ---------------------------------------------------------------------------
// Scrolling.

struct ViruraScroll : ViruraGdc {
    KtBytes pram() { return KtBytes(video_gdc.gdc_pram, video_gdc.gdc_pram + 8); }
    bool scroll(uint16_t dx) {
        memset(video_gdc.gdc_pram, 0xEE, sizeof video_gdc.gdc_pram);
        cpu->dx = dx;
        return service(0x4695);
    }
};

// The two areas by the service's rule: area 1 the last n lines from line
// 400 - n, area 2 from line 0 for 400 - n lines; n = 0 the whole page.
KtBytes areas(int n, uint16_t flags) {
    uint16_t start1 = 0, len1 = 400, len2 = 0;
    if (n != 0) {
        start1 = (uint16_t)((400 - n) * 40);
        len1 = (uint16_t)n;
        len2 = (uint16_t)(400 - n);
    }
    uint16_t w1 = (uint16_t)((len1 << 4) | flags), w2 = (uint16_t)((len2 << 4) | flags);
    return KtBytes{(uint8_t)start1, (uint8_t)(start1 >> 8), (uint8_t)w1, (uint8_t)(w1 >> 8),
                   0, 0, (uint8_t)w2, (uint8_t)(w2 >> 8)};
}

TEST_P(ViruraScroll, ParameterBytesOfTheScrollCommand) {
    struct Case {
        uint16_t dx;
        KtBytes want;
    } cases[] = {
        {0, {0x00, 0x00, 0x00, 0x19, 0x00, 0x00, 0x00, 0x00}},
        {100, {0xE0, 0x2E, 0x40, 0x06, 0x00, 0x00, 0xC0, 0x12}},
        {400, {0x00, 0x00, 0x00, 0x19, 0x00, 0x00, 0x00, 0x00}},
        {1, areas(1, 0)},
        {399, areas(399, 0)},
        // 401: no range check; 400 - 401 = FFFFh lines of area 2, start
        // FFFFh x 40 (low word FFD8h).
        {401, {0xD8, 0xFF, 0x10, 0x19, 0x00, 0x00, 0xF0, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        ASSERT_TRUE(scroll(c.dx));
        EXPECT_EQ(video_gdc.gdc_command, 0x70);
        EXPECT_EQ(pram(), c.want);
        EXPECT_EQ(video_gdc.gdc_param_count, 8);
    }
}

TEST_P(ViruraScroll, ImageBitFromTheScrollFlags) {
    put_word(grp_scroll_flags, 0x4000);
    ASSERT_TRUE(scroll(0));
    EXPECT_EQ(pram(), (KtBytes{0x00, 0x00, 0x00, 0x59, 0x00, 0x00, 0x00, 0x40}));
    ASSERT_TRUE(scroll(100));
    EXPECT_EQ(pram(), areas(100, 0x4000));
}

// Port 31h reads 80h here: the word stays as the file holds it; a DIP byte
// with bit 7 clear sets it to 4000h.
TEST_P(ViruraScroll, DipSwitchBitSevenSetsTheImageBit) {
    put_word(grp_scroll_flags, 0x0123);
    ASSERT_TRUE(scroll(0));
    EXPECT_EQ(word_at(grp_scroll_flags), 0x0123);
    pc98_ports.port31_value = 0x7F;
    ASSERT_TRUE(scroll(0));
    pc98_ports.port31_value = 0x80;
    EXPECT_EQ(word_at(grp_scroll_flags), 0x4000);
    EXPECT_EQ(pram(), areas(0, 0x4000));
}

TEST_P(ViruraScroll, RegistersKeptAndInterruptsOnAtTheReturn) {
    for (uint16_t flags : {0x0002, 0x0202}) {
        cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->si = 0x4444, cpu->di = 0x5555;
        cpu->ds = 0x0600, cpu->es = 0x0700, cpu->bp = 0x6666;
        cpu->flags = flags;
        cpu->dx = 123;
        cpu->ret_ip = cpu->ret_cs = 0;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(service(0x4695));
        // AX arrives holding the service's offset (the gate's doing).
        EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "ax flags ret_ip ret_cs");
        EXPECT_EQ(cpu->ax, 0x4695);
        EXPECT_TRUE(cpu->flags & RT_IF);
    }
}

// A request waiting during the call is taken at the closing STI, not at the
// polling points of the parameter waits (interrupts are off there).
struct IrqSeen {
    int count;
    uint64_t cycles;
    uint8_t params;  // parameter bytes the controller had then
};
IrqSeen irq_seen;

void vsync_handler(CpuState* cpu) {
    irq_seen.count++;
    irq_seen.cycles = cpu->cycles;
    irq_seen.params = (uint8_t)video_gdc.gdc_param_count;
    pc98_pic.pic_isr = 0;
    rt_iret(cpu);
}

TEST_P(ViruraScroll, AWaitingInterruptIsTakenAtTheClosingSti) {
    irq_seen = IrqSeen{};
    request_irq2(vsync_handler);
    rt_poll_deadline = 0;  // every polling point reaches the scheduler
    cpu->flags = 0x0202;
    cpu->dx = 0;
    ASSERT_TRUE(service(0x4695));
    EXPECT_EQ(irq_seen.count, 1);
    EXPECT_EQ(irq_seen.params, 8);  // after the last parameter
}

// A request raised while the service runs (at its first polling point) is
// also held until the closing STI: the parameter waits still run the
// scheduler, with interrupts off.
void raise_irq2_once(CpuState*, const KtPoll&) {
    if (!(pc98_pic.pic_irr & 4) && irq_seen.count == 0) pic_raise(2);
}

TEST_P(ViruraScroll, ARequestRaisedDuringTheCallIsTakenAtTheClosingSti) {
    irq_seen = IrqSeen{};
    request_irq2(vsync_handler);
    pc98_pic.pic_irr = 0;
    pic_update_pending();
    cpu->flags = 0x0202;
    cpu->dx = 100;
    {
        KtPollRecorder rec;
        kt_polls_set_hook(raise_irq2_once);
        ASSERT_TRUE(service(0x4695));
        // The scheduler ran at the waits of the command and the parameters.
        EXPECT_GE(kt_poll_count(0x46E0), 1u);
        EXPECT_GE(kt_poll_count(0x46EB), 4u);
    }
    EXPECT_EQ(irq_seen.count, 1);
    EXPECT_EQ(irq_seen.params, 8);
}

// Lines carrying their own numbers (plane 0, bytes 0 and 1), rendered after
// a scroll by n: display line t shows line (400 - n + t) mod 400; in 200-line
// mode frame line r shows what display line r / 2 shows.
TEST_P(ViruraScroll, RenderedFrameShowsTheLinesMovedDown) {
    memset(video_vram.vram_bytes, 0, VIDEO_VRAM_BYTES);
    for (int y = 0; y < 409; y++) {
        video_vram.vram_bytes[80 * y] = (uint8_t)y;
        video_vram.vram_bytes[80 * y + 1] = (uint8_t)(y >> 8);
    }
    pc98_out8(cpu, 0xA4, 0);
    video_set_graphics_display(1);
    for (int e = 0; e < 16; e++)
        for (int c = 0; c < 3; c++) video_palette.palette_rgb[e][c] = (uint8_t)((e & 1) ? 15 : 0);
    auto number_on = [](const CpuFrame* f, int row) {
        int v = 0;
        for (int x = 0; x < 16; x++)
            if (f->rgb[row][x][0]) v |= (x < 8 ? 0x80 >> x : 0x8000 >> (x - 8));
        return v;
    };
    for (int lines400 : {1, 0}) {
        video_flags.line_mode_400 = lines400;
        for (int n : {0, 1, 100, 399}) {
            SCOPED_TRACE(testing::Message() << "n " << n << " 400 lines " << lines400);
            ASSERT_TRUE(scroll((uint16_t)n));
            const CpuFrame* f = video_render_cpu_frame();
            for (int row = 0; row < 400; row++) {
                int t = lines400 ? row : row / 2;
                ASSERT_EQ(number_on(f, row), (400 - n + t) % 400) << "frame line " << row;
            }
        }
    }
}

KT_VIRURA_BUILDS(ViruraGdc);
KT_VIRURA_BUILDS(ViruraScroll);

}  // namespace

}  // namespace virura_gdc_test
