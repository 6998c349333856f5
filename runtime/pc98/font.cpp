// The kanji font ROM: its image, loaded from "FONT.ROM", and the processor's
// window onto it (ports A1h, A3h, A5h and A9h), through which the game reads
// glyph lines and writes user-defined characters.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/log.h"
#include "runtime/core/front_end.h"
#include "runtime/core/settings.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"

KanjiRom video_kanji;

static uint32_t font_trace_codes[VIDEO_FONT_TRACE_MAX];
static int32_t font_trace_count;

// The image offset of row h, cell l, line n; 0 outside the image.
static uint32_t font_offset(uint32_t h, uint32_t l, uint32_t n) {
    if (h == 0) return 0x800 + l * 16 + (n & 0x0F);
    // A single-byte character through A3h: the code in A3h with 00h in A1h
    // reads the 8 x 16 glyph the text layer shows for the cell (code, 00h).
    if (l == 0) return 0x800 + h * 16 + (n & 0x0F);
    if (h >= 0x01 && h <= 0x5C && l >= 0x20 && l <= 0x7F)
        return (h * 96 + l + 64) * 32 + ((n & 0x20) ? 0 : 16) + (n & 0x0F);
    return 0;
}

uint32_t video_kanji_rom_offset() {
    return font_offset(video_kanji.cg_code_high, video_kanji.cg_code_low, video_kanji.cg_line);
}

void video_font_reset() {
    uint32_t generation = video_kanji.font_generation;
    memset(&video_kanji, 0, sizeof video_kanji);
    video_kanji.font_generation = generation + 1;
    memset(font_trace_codes, 0, sizeof font_trace_codes);
    font_trace_count = 0;
}

static void font_trace_read() {
    uint32_t c = (uint32_t)video_kanji.cg_code_high << 8 | video_kanji.cg_code_low;
    for (int i = 0; i < font_trace_count; i++)
        if (font_trace_codes[i] == c) return;
    if (font_trace_count >= VIDEO_FONT_TRACE_MAX) return;
    font_trace_codes[font_trace_count++] = c;
    fprintf(stderr, "[font] read A3=%02x A1=%02x line=%02x frame %ld\n", video_kanji.cg_code_high,
            video_kanji.cg_code_low, video_kanji.cg_line, (long)pc98_frame_counter());
}

// The offset a read of A9h takes. Within the rows of double-byte codes the
// cell comes from the low 7 bits of A1h, so that a cell code from A1h up
// (the half-width katakana of row 0Ah, as a single-byte code of 80h or above
// sends them) reads cell A1h AND 7Fh; 80h-A0h name no character and read
// 00h. Writes keep the window's own rule.
static uint32_t font_read_offset() {
    uint32_t h = video_kanji.cg_code_high, l = video_kanji.cg_code_low, n = video_kanji.cg_line;
    if (l < 0x80 || h < 0x01 || h > 0x5C) return font_offset(h, l, n);
    return l > 0xA0 ? font_offset(h, l & 0x7F, n) : 0;
}

uint8_t font_port_in_a9() {
    if (settings().trace_font) font_trace_read();
    uint32_t index = font_read_offset();
    return index ? video_kanji.font_rom[index] : 0;
}

void font_port_out(uint16_t port, uint8_t value) {
    KanjiRom& k = video_kanji;
    switch (port) {
    case 0xA1:
        k.cg_code_low = value;
        return;
    case 0xA3:
        k.cg_code_high = value;
        return;
    case 0xA5:
        k.cg_line = value;
        return;
    }
    // A9h: only the rows of user-defined characters (56h and 57h) can be written.
    uint32_t index = video_kanji_rom_offset();
    if (index && (k.cg_code_high & 0x7E) == 0x56 && k.cg_code_low && k.font_rom[index] != value) {
        k.font_rom[index] = value;
        k.font_generation++;
    }
}

static void font_rejected(const char* path, const char* why, const char* notice) {
    memset(video_kanji.font_rom, 0, sizeof video_kanji.font_rom);
    rt_log("video: kanji ROM %s: %s, expected %zu bytes. Without it all text is empty", path, why,
           (size_t)VIDEO_FONT_SIZE);
    rt_front_end.notice(notice, 10);
}

void video_load_kanji_rom() {
    char path[1024];
    int r = rt_front_end.find_rom("KESTO_FONT_ROM", "FONT.ROM", nullptr, path, sizeof path);
    if (r < 0) return;
    if (r == 0) {
        rt_log("video: kanji ROM %s (%zu bytes) not found in: %s. Put it in one of these folders or set "
               "KESTO_FONT_ROM=<file>. Without it all text is empty",
               "FONT.ROM", (size_t)VIDEO_FONT_SIZE, path);
        rt_front_end.notice("FONT.ROM (PC-98 kanji font ROM, 288768 bytes) not found: all text is empty. Put it "
                         "next to the game image, or in roms/ next to the program (see README.txt).",
                         10);
        return;
    }
    int result = rt_front_end.read_rom(path, video_kanji.font_rom, VIDEO_FONT_SIZE);
    if (result == HOST_ROM_CANNOT_READ)
        font_rejected(path, "cannot read", "FONT.ROM cannot be read: all text is empty.");
    else if (result == HOST_ROM_WRONG_SIZE)
        font_rejected(path, "wrong size", "FONT.ROM has the wrong size (288768 bytes expected): all text is empty.");
    else
        rt_log("video: kanji ROM loaded (%s)", path);
}
