// Graphics display controller commands and parameter RAM, the display
// flags, the palette ports and which ports the video part claims.
#include "runtime/pc98/pc98.h"
#include "tests/runtime/pc98/video_test.h"

namespace gdc_test {

namespace {

using Gdc = VideoTest;

// The low bits of a 70h-7Fh command pick the first parameter RAM byte, and the data bytes on A0h
// then fill upwards from there: 70h starts at byte 0, 78h at byte 8.
TEST_F(Gdc, ParameterRamWriteFillsFromTheCommandsIndex) {
    kv_out(0xA2, 0x70);
    for (int i = 0; i < 8; i++) kv_out(0xA0, (uint8_t)(0x10 + i));
    for (int i = 0; i < 8; i++) EXPECT_EQ(video_gdc.gdc_pram[i], 0x10 + i);
    EXPECT_EQ(video_gdc.gdc_param_count, 8);
    // 78h starts at byte 8; of ten bytes the last two are dropped.
    kv_out(0xA2, 0x78);
    for (int i = 0; i < 10; i++) kv_out(0xA0, (uint8_t)(0x80 + i));
    for (int i = 8; i < 16; i++) EXPECT_EQ(video_gdc.gdc_pram[i], 0x80 + i - 8);
    // The surplus bytes must not wrap round to byte 0, so the first half still holds the values of
    // the 70h command.
    for (int i = 0; i < 8; i++) EXPECT_EQ(video_gdc.gdc_pram[i], 0x10 + i);
    // The count runs on past the end of the RAM, so it tells how many bytes were sent and not how
    // many were stored. Each new command starts it again from 0.
    EXPECT_EQ(video_gdc.gdc_param_count, 10);
    // Parameters of other commands are only counted.
    kv_out(0xA2, 0x47);
    kv_out(0xA0, 0xEE);
    kv_out(0xA0, 0xEE);
    EXPECT_EQ(video_gdc.gdc_param_count, 2);
    EXPECT_EQ(video_gdc.gdc_command, 0x47);
    // EEh occurs in neither of the fills above, so finding it anywhere would mean that a parameter
    // of 47h had leaked into the RAM.
    for (int i = 0; i < 16; i++) EXPECT_NE(video_gdc.gdc_pram[i], 0xEE);
}

// Each area takes four bytes, low byte first. The start address is bytes 0 and 1 plus the low two
// bits of byte 2: 34h 12h 93h gives 31234h. The length has its low four bits in the high half of
// byte 2 and six more in byte 3: 93h 19h gives 9 + 25 * 16 = 409 lines. In the second area FFh
// counts only as 3Fh, because the top two bits of byte 3 are not part of the length.
TEST_F(Gdc, ScrollAreasDecodeFromTheParameterRam) {
    const uint8_t p[8] = {0x34, 0x12, 0x93, 0x19, 0xCD, 0xAB, 0xF2, 0xFF};
    kv_out(0xA2, 0x70);
    for (uint8_t b : p) kv_out(0xA0, b);
    EXPECT_EQ(video_sad1(), 0x31234u);
    EXPECT_EQ(video_len1(), 9u + 0x19u * 16);
    EXPECT_EQ(video_sad2(), 0x2ABCDu);
    EXPECT_EQ(video_len2(), 15u + 0x3Fu * 16);
}

TEST_F(Gdc, CommandsSwitchTheGraphics) {
    struct Case {
        uint8_t command;
        int before, after;
    } cases[] = {
        {0x6B, 0, 1}, {0x0D, 0, 1}, {0x0C, 1, 0}, {0x4B, 1, 1}, {0x4B, 0, 0}, {0x70, 0, 0},
    };
    // The flag is preset before each command. 4Bh is tried from both states, since a single one
    // could not tell "unchanged" from "set" or "cleared".
    for (const Case& c : cases) {
        video_flags.graphics_on = c.before;
        kv_out(0xA2, c.command);
        EXPECT_EQ(video_flags.graphics_on, c.after) << std::hex << (int)c.command;
    }
}

// The 400-line mode needs both top bits of the value: C0h and FFh select it, while 80h or 40h
// alone does not.
TEST_F(Gdc, BiosDisplaySwitches) {
    struct Case {
        uint8_t ch;
        int lines_400;
    } cases[] = {{0xC0, 1}, {0xFF, 1}, {0x80, 0}, {0x40, 0}, {0x00, 0}};
    for (const Case& c : cases) {
        video_set_line_mode(c.ch);
        EXPECT_EQ(video_flags.line_mode_400, c.lines_400) << std::hex << (int)c.ch;
    }
    video_set_graphics_display(0);
    video_set_text_display(0);
    EXPECT_EQ(video_flags.graphics_on, 0);
    EXPECT_EQ(video_flags.text_on, 0);
    video_set_text_display(1);
    EXPECT_EQ(video_flags.text_on, 1);
}

TEST_F(Gdc, ScrollTraceLogsWhenTheSecondAreaIsComplete) {
    KtChild r = kt_run_child([] {
        // The setting must be in place before video_read_scroll_trace, which picks it up for the
        // port writes that follow.
        kt_setenv("KESTO_TRACE_SCROLL", "1");
        video_read_scroll_trace();
        video_port_out(0xA2, 0x70);
        const uint8_t p[8] = {0x00, 0x01, 0x40, 0x06, 0x10, 0x00, 0x00, 0x00};
        for (uint8_t b : p) video_port_out(0xA0, b);
        // A write that does not reach byte 7 logs nothing.
        video_port_out(0xA2, 0x72);
        video_port_out(0xA0, 0x00);
    });
    // Start addresses are logged doubled, lengths as they are: 0100h = 256 shows as 512, and 40h
    // 06h is 4 + 6 * 16 = 100 lines. The second area starts at 10h = 16, shown as 32, with length
    // 0.
    EXPECT_EQ(r.err, "[rt] scroll frame 0: 512/100 32/0\n");
    KtChild quiet = kt_run_child([] {
        video_port_out(0xA2, 0x70);
        for (int i = 0; i < 8; i++) video_port_out(0xA0, 0);
    });
    EXPECT_EQ(quiet.err, "");
}

// Entries are stored as red, green, blue. Bit 1 of the index gives red, bit 2 green and bit 0
// blue, each 0 or 15. Bit 3 has no effect, so 8-15 repeat 0-7: entries 6 and 14 are both 15, 15,
// 0.
TEST_F(Gdc, PaletteStartsWithTheEightColoursTwice) {
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(video_palette.palette_rgb[i][0], (i & 2) ? 15 : 0) << i;
        EXPECT_EQ(video_palette.palette_rgb[i][1], (i & 4) ? 15 : 0) << i;
        EXPECT_EQ(video_palette.palette_rgb[i][2], (i & 1) ? 15 : 0) << i;
    }
}

TEST_F(Gdc, PalettePortsWriteTheIndexedEntry) {
    // The index and the levels keep only their low four bits, so the high halves written here (1,
    // F, 2) must vanish.
    kv_out(0xA8, 0x1C);  // index 0Ch
    kv_out(0xAA, 0xF3);  // green
    kv_out(0xAC, 0x0A);  // red
    kv_out(0xAE, 0x25);  // blue
    EXPECT_EQ(video_palette.palette_index, 0x0C);
    EXPECT_EQ(video_palette.palette_rgb[12][0], 0x0A);
    EXPECT_EQ(video_palette.palette_rgb[12][1], 0x03);
    EXPECT_EQ(video_palette.palette_rgb[12][2], 0x05);
    const uint8_t neighbour[3] = {0, 15, 15};  // entry 13 keeps its default
    EXPECT_EQ(memcmp(video_palette.palette_rgb[13], neighbour, 3), 0);
    uint8_t v;
    // The palette ports are write-only: a read is not claimed and returns 0.
    for (uint16_t port : {0xA8, 0xAA, 0xAC, 0xAE}) EXPECT_EQ(video_port_in(port, &v), 0);
}

TEST_F(Gdc, VideoClaimsItsPortsOnly) {
    std::vector<uint16_t> claimed = {0x68, 0x6A, 0x6C, 0x6E, 0x70, 0x72, 0x74, 0x76, 0x78, 0x7A, 0x7C, 0x7E,
                                     0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA8, 0xA9, 0xAA, 0xAC, 0xAE};
    for (uint16_t p = 0x4A0; p <= 0x4AF; p++) claimed.push_back(p);
    // The counter is 32 bits wide because a 16-bit one would wrap to 0 after FFFFh and the loop
    // would never end.
    for (uint32_t port = 0; port < 0x10000; port++) {
        bool expect = std::find(claimed.begin(), claimed.end(), port) != claimed.end();
        EXPECT_EQ(video_port_out((uint16_t)port, 0x00) != 0, expect) << std::hex << port;
        uint8_t v = 0x77;
        // The font data port A9h is the only one that answers reads.
        EXPECT_EQ(video_port_in((uint16_t)port, &v) != 0, port == 0xA9) << std::hex << port;
    }
}

// The text display controller keeps every value; the 25-row set-up values
// (any smooth-scroll count 0-15) log nothing, another value one line per port
// however often it is written.
TEST_F(Gdc, TextControllerStoresItsRegistersAndLogsOnlyForeignValues) {
    // One register per even port from 70h to 7Ah, so the index is (port - 70h) / 2: 76h is
    // register 3 and 7Ah is register 5.
    const uint8_t setup[6] = {0x00, 0x0F, 0x10, 0x00, 0x00, 0x18};
    EXPECT_EQ(memcmp(video_crtc.crtc_regs, setup, 6), 0);
    KtChild quiet = kt_run_child([&] {
        for (int round = 0; round < 3; round++) {
            for (int s = 0; s <= 15; s++) pc98_out8(&cpu, 0x76, (uint8_t)s);
            const uint8_t values[6][2] = {{0x70, 0x00}, {0x72, 0x0F}, {0x74, 0x10},
                                          {0x78, 0x00}, {0x7A, 0x18}, {0x76, 0x00}};
            // 76h comes last in the table because the loop above leaves the scroll count at 15,
            // and the check below expects 0.
            for (const auto& v : values) pc98_out8(&cpu, v[0], v[1]);
        }
        // A mismatch in the child is passed on through its exit code, which the parent checks.
        if (video_text_scroll() != 0) abort();
    });
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.exit_code, 0);
    KtChild loud = kt_run_child([&] {
        for (int round = 0; round < 100; round++) {
            pc98_out8(&cpu, 0x72, 0x13);
            // The value changes every round, yet only the first one, 00h, is logged. Round 24 even
            // writes the set-up value 18h, and the foreign values after it still add no line.
            pc98_out8(&cpu, 0x7A, (uint8_t)round);
            pc98_out8(&cpu, 0x76, 0x25);
        }
        pc98_out8(&cpu, 0x70, 0x01);
        // Stored, and only the low four bits of 76h act.
        if (video_crtc.crtc_regs[0] != 0x01 || video_crtc.crtc_regs[1] != 0x13 || video_crtc.crtc_regs[3] != 0x25 ||
            video_text_scroll() != 5)
            abort();
    });
    EXPECT_EQ(loud.exit_code, 0);
    // The lines follow the order of the first foreign write to each port, so 70h, written after
    // the loop, comes last.
    EXPECT_EQ(loud.err,
              "[rt] video: text display controller port 72 = 13 stored, not modelled\n"
              "[rt] video: text display controller port 7a = 00 stored, not modelled\n"
              "[rt] video: text display controller port 76 = 25 stored, not modelled\n"
              "[rt] video: text display controller port 70 = 01 stored, not modelled\n");
    // video_init brings back the set-up values.
    video_crtc.crtc_regs[3] = 9;
    video_init(cpu.mem);
    EXPECT_EQ(memcmp(video_crtc.crtc_regs, setup, 6), 0);
}

TEST_F(Gdc, MachinePortsReachTheVideoPart) {
    // A word OUT to an even EGC port writes the low byte, then commits the word.
    pc98_out8(&cpu, 0x6A, 0x07);
    pc98_out8(&cpu, 0x6A, 0x05);
    pc98_out16(&cpu, 0x4A6, 0x1234);
    // Register 3 belongs to port 4A6h: (4A6h - 4A0h) / 2.
    EXPECT_EQ(video_egc.egc_regs[3], 0x1234);
    pc98_out8(&cpu, 0xA8, 0x03);
    pc98_out8(&cpu, 0xAC, 0x07);
    // Entry 3 starts with red at 15, so a 7 here can only come from the two port writes.
    EXPECT_EQ(video_palette.palette_rgb[3][0], 0x07);
    video_kanji.font_rom[0x800 + 0x41 * 16 + 2] = 0x99;
    pc98_out8(&cpu, 0xA3, 0x00);
    pc98_out8(&cpu, 0xA1, 0x41);
    pc98_out8(&cpu, 0xA5, 0x02);
    EXPECT_EQ(pc98_in8(&cpu, 0xA9), 0x99);
}

}  // namespace

}  // namespace gdc_test
