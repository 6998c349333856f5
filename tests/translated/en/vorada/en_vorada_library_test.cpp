// The visual library's page copies, block copy, box, text window, frame tick,
// palette and fades (the code both builds run), rebuilt as a listing at their
// offsets and run by the interpreter against the translation under either
// descriptor; the polling points each visits per byte, line, slot and tick;
// the copy of an empty rectangle; the glyph cells on both pages.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_vorada.h"
#include "tests/support/kt_vorada_library.h"
#include "translated/en/vorada/en_vorada.h"
#include "translated/programs/programs.h"

namespace en_vorada_library_test {

namespace {

struct VoradaLibrary : KtVoradaTest, testing::WithParamInterface<const ModuleDescriptor*> {
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        return kt_vorada_library_routine(GetParam(), seg, entry, fn);
    }
};

int visits(const KtDiffRun& run, uint16_t key) {
    int n = 0;
    for (const KtPoll& p : run.polls) n += (p.key & 0xFFFF) == key;
    return n;
}

// Both pages random, page `shown` shown, the other drawn.
void pages(CpuState* c, int shown, uint32_t seed) {
    kt_vram_restore_random(seed);
    kt_poke8(*c, kt_lin(c->cs, VORADA_SHOWN_PAGE), (uint8_t)shown);
    kt_poke8(*c, kt_lin(c->cs, VORADA_DRAW_PAGE), (uint8_t)(shown ^ 1));
    pc98_out8(c, 0xA4, (uint8_t)shown);
    pc98_out8(c, 0xA6, (uint8_t)(shown ^ 1));
}

TEST_P(VoradaLibrary, CopyOfTheShownRectangle) {
    struct Case {
        uint16_t x, y, w, h;
        int shown;
    } cases[] = {{0, 0, 1, 1, 0}, {13, 100, 3, 5, 1}, {70, 390, 10, 10, 0}};
    KtDiffRoutine s = routine(0x38BE, vorada_38be);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        KtDiffResult r = kt_diff_case(cpu, s, {"rectangle", [c](CpuState* cpu) {
                                                   pages(cpu, c.shown, c.w * 7 + c.h);
                                                   cpu->ax = c.x, cpu->bx = c.y, cpu->cx = c.w, cpu->dx = c.h;
                                                   cpu->si = 0x1111, cpu->di = 0x2222, cpu->bp = 0x3333;
                                                   cpu->flags = 0x0602;
                                               }});
        EXPECT_EQ(r.difference, "");
        // Per plane: a byte key per byte, a line key per line.
        EXPECT_EQ(visits(r.translation, 0x3913), 4 * c.w * c.h);
        EXPECT_EQ(visits(r.translation, 0x391B), 4 * c.h);
        EXPECT_EQ(video_vram.access_page, c.shown ^ 1);
    }
    // 38FFh on its own: one plane.
    KtDiffRoutine plane = routine(0x38FF, vorada_38ff);
    EXPECT_EQ(kt_diff_expect(cpu, plane, {{"plane 2", [](CpuState* cpu) {
                                               pages(cpu, 1, 5);
                                               cpu->ax = VORADA_PLANE_2;
                                               cpu->si = cpu->di = 200 * 80 + 9;
                                               cpu->cx = 4, cpu->dx = 2, cpu->bp = 76;
                                               cpu->bx = 0x0001;
                                               cpu->flags = 0x0ED7;
                                           }}}),
              1);
}

// A width or a height of 0 copies nothing (the host's answer for a picture
// it could not draw), the registers kept.
TEST_P(VoradaLibrary, EmptyRectangleCopiesNothing) {
    real = GetParam();
    place();
    cpu->module = twin;
    for (int empty = 0; empty < 2; empty++) {
        SCOPED_TRACE(empty);
        pages(cpu, 0, 77);
        KtVram before = kt_vram_snapshot();
        cpu->ax = 10, cpu->bx = 20;
        cpu->cx = empty ? 5 : 0;
        cpu->dx = empty ? 0 : 5;
        KtRegs regs = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_38be));
        EXPECT_EQ(kt_vorada_changed(regs, kt_regs(*cpu)), "");
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), before), "");
        EXPECT_EQ(video_vram.access_page, 1);
    }
}

TEST_P(VoradaLibrary, BlockBoxAndWindow) {
    KtDiffRoutine block = routine(0x39EC, vorada_39ec);
    for (uint16_t width : {5, 4}) {
        SCOPED_TRACE(width);
        KtDiffResult r = kt_diff_case(cpu, block, {"block", [width](CpuState* c) {
                                                       kt_vram_restore_random(60 + width);
                                                       c->ax = VORADA_PLANE_1;
                                                       c->si = 100 * 80 + 10;
                                                       c->di = 300 * 80 + 61;
                                                       c->bx = width;
                                                       c->dx = 3;
                                                       c->bp = (uint16_t)(80 - width);
                                                       c->flags = 0x0202;
                                                   }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(visits(r.translation, 0x3A02), 3);
    }
    KtDiffRoutine box = routine(0x43A4, vorada_43a4);
    for (uint16_t width : {3, 2}) {
        SCOPED_TRACE(width);
        KtDiffResult r = kt_diff_case(cpu, box, {"box", [width](CpuState* c) {
                                                     kt_vram_restore_random(width);
                                                     pc98_out8(c, 0xA6, 1);
                                                     c->ax = 0x3305;
                                                     c->di = 201 * 80 + 7;
                                                     c->cx = width;
                                                     c->dx = 6;
                                                     c->flags = 0x0602;
                                                 }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(visits(r.translation, 0x43CB), 6);
    }
    KtDiffRoutine window = routine(0x3A08, vorada_3a08);
    for (int shown : {0, 1}) {
        SCOPED_TRACE(shown);
        KtDiffResult r = kt_diff_case(cpu, window, {"window", [shown](CpuState* c) {
                                                        pages(c, shown, 40 + shown);
                                                        c->cx = 0x1234;
                                                        c->flags = 0x0602;
                                                    }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(visits(r.translation, 0x3A4F), 8);
        EXPECT_EQ(r.translation.regs.w[2], 0x1234);  // CX kept
        EXPECT_EQ(video_vram.display_page, shown);  // eight exchanges
    }
}

// Random bytes at CS:from .. from + n - 1.
void random_bytes(CpuState* c, uint16_t from, int n, uint32_t seed) {
    std::mt19937 rng(seed);
    for (int i = 0; i < n; i++) kt_poke8(*c, kt_lin(c->cs, (uint16_t)(from + i)), (uint8_t)rng());
}

// The cells: one plane's 32 rows, the four planes, the cell on both pages
// with one exchange, and the single-byte column painted through the GRCG.
TEST_P(VoradaLibrary, CellsOnBothPages) {
    struct Plane {
        uint16_t di, bp, dx, flags;
    } planes[] = {{0, 2, 76, 0x0202},               // the cell's own widths
                  {120 * 80 + 33, 2, 76, 0x0AD7},    // flags of the 31st addition kept
                  {399 * 80 + 70, 2, 76, 0x0202},    // rows past the page's end
                  {10, 1, 78, 0x0202},               // one word per row
                  {5000, 0, 80, 0x0202}};            // no words: REP with CX = 0
    KtDiffRoutine plane = routine(0x3F3A, vorada_3f3a);
    for (const Plane& c : planes) {
        SCOPED_TRACE(c.di);
        KtDiffResult r = kt_diff_case(cpu, plane, {"plane", [c](CpuState* cpu) {
                                                       kt_vram_restore_random(c.di);
                                                       random_bytes(cpu, VORADA_GLYPH_PLANES, 512, c.bp);
                                                       cpu->ax = VORADA_PLANE_2;
                                                       cpu->si = VORADA_GLYPH_PLANES;
                                                       cpu->di = c.di, cpu->bp = c.bp, cpu->dx = c.dx;
                                                       cpu->cx = 0x5555;
                                                       cpu->flags = c.flags;
                                                   }});
        EXPECT_EQ(r.difference, "");
        // Written out row by row: no polling point.
        EXPECT_EQ(r.translation.polls.size(), 0u);
        EXPECT_EQ(r.translation.regs.w[2], 0);                  // CX
        EXPECT_EQ(r.translation.regs.w[5], c.di);               // DI kept
        EXPECT_EQ(r.translation.regs.w[4], VORADA_GLYPH_PLANES + 64 * c.bp);  // SI after the rows
    }
    KtDiffRoutine page = routine(0x3F1E, vorada_3f1e);
    EXPECT_EQ(kt_diff_expect(cpu, page, {{"four planes", [](CpuState* cpu) {
                                              kt_vram_restore_random(3);
                                              random_bytes(cpu, VORADA_GLYPH_PLANES, 512, 4);
                                              cpu->di = 200 * 80 + 40, cpu->bp = 2, cpu->dx = 76;
                                          }}}),
              1);
    KtDiffRoutine cell = routine(0x3EFE, vorada_3efe);
    for (int shown : {0, 1}) {
        SCOPED_TRACE(shown);
        KtDiffResult r = kt_diff_case(cpu, cell, {"cell", [shown](CpuState* cpu) {
                                                      pages(cpu, shown, 90 + shown);
                                                      random_bytes(cpu, VORADA_GLYPH_PLANES, 512, 7 + shown);
                                                      cpu->di = (uint16_t)(shown ? 368 * 80 + 76 : 4);
                                                      cpu->ax = 0x1234, cpu->bx = 0x2345, cpu->cx = 0x3456;
                                                      cpu->dx = 0x4567, cpu->si = 0x5678, cpu->bp = 0x6789;
                                                      cpu->flags = 0x0602;  // direction down: the cell clears it
                                                  }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.translation.polls.size(), 0u);
        EXPECT_EQ(video_vram.display_page, shown ^ 1);  // one exchange
    }
    // The column: 16 bytes from 3C06h, one per line, on both pages in the
    // tile colour. The Japanese build paints nothing for the last two bytes
    // (another glyph's), so its runs have them 00h; the English build's runs
    // have them set.
    const bool english = GetParam() == &en_vorada_module;
    KtDiffRoutine column = routine(0x3E48, vorada_3e48);
    struct Column {
        uint16_t di;
        int shown;
        uint8_t colour;
    } columns[] = {{0, 0, 5}, {250 * 80 + 17, 1, 15}, {399 * 80 + 79, 0, 9}};
    for (const Column& c : columns) {
        SCOPED_TRACE(c.di);
        KtDiffResult r = kt_diff_case(cpu, column, {"column", [c, english](CpuState* cpu) {
                                                        pages(cpu, c.shown, 30 + c.di);
                                                        random_bytes(cpu, VORADA_GLYPH_PATTERN, 32, c.di);
                                                        if (!english) {
                                                            kt_poke8(*cpu, kt_lin(cpu->cs, 0x3C14), 0);
                                                            kt_poke8(*cpu, kt_lin(cpu->cs, 0x3C15), 0);
                                                        }
                                                        pc98_out8(cpu, 0x7C, 0xC0);
                                                        for (int k = 0; k < 4; k++)
                                                            pc98_out8(cpu, 0x7E, (uint8_t)(c.colour >> k & 1 ? 0xFF : 0));
                                                        pc98_out8(cpu, 0x7C, 0x00);
                                                        cpu->di = c.di;
                                                        cpu->ax = 0x1111, cpu->dx = 0x2222, cpu->si = 0x3333;
                                                        cpu->flags = 0x0ED7;
                                                    }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.translation.polls.size(), 0u);
        EXPECT_EQ(video_vram.display_page, c.shown ^ 1);
        EXPECT_EQ(video_grcg.grcg_mode & 0x80, 0) << "GRCG left on";
    }
}

// The interpreter's start, loop and first commands: scripts at CS:4700h of
// the commands 01h and 03h-06h, the 00h alone; no skip asked for.
TEST_P(VoradaLibrary, ScriptStartAndFirstCommands) {
    struct Script {
        const char* what;
        std::vector<uint8_t> bytes;
        int frames;  // frame ticks of command 05h
    } scripts[] = {
        {"00h alone", {0x00}, 0},
        {"shadow colour and pen", {0x03, 0x07, 0x04, 0x34, 0x12, 0x00}, 0},
        {"no frames", {0x05, 0x00, 0x00}, 0},
        {"three frames", {0x05, 0x03, 0x00}, 3},
        {"box", {0x06, 0x07, 0x51, 0x03, 0x00, 0x06, 0x00, 0x05, 0x00}, 0},
        {"block move", {0x01, 0xA3, 0x1F, 0x28, 0x4E, 0x05, 0x00, 0x07, 0x00, 0x02, 0x00, 0x03, 0x0C, 0x00}, 0},
        {"one after another", {0x04, 0x10, 0x00, 0x05, 0x01, 0x06, 0x00, 0x10, 0x02, 0x00, 0x03, 0x00, 0x09, 0x03, 0x01, 0x00}, 1},
    };
    KtDiffRoutine s = routine(0x40A6, vorada_40a6);
    for (const Script& sc : scripts) {
        SCOPED_TRACE(sc.what);
        std::vector<uint8_t> bytes = sc.bytes;
        KtDiffResult r = kt_diff_case(cpu, s, {sc.what, [bytes](CpuState* c) {
                                                   pages(c, 0, (uint32_t)bytes.size());
                                                   for (size_t i = 0; i < bytes.size(); i++)
                                                       kt_poke8(*c, kt_lin(c->cs, (uint16_t)(0x4700 + i)), bytes[i]);
                                                   kt_poke8(*c, kt_lin(c->cs, VORADA_PENDING_LEAD), 0x81);
                                                   kt_poke8(*c, kt_lin(c->cs, VORADA_TILE_COLOUR), 0x02);
                                                   c->si = 0x4700, c->di = 0x0140, c->cx = 0x000B;
                                                   c->ax = 0x1111, c->bx = 0x2222, c->dx = 0x4444, c->bp = 0x5555;
                                                   c->flags = 0x0E02;  // direction down: the start clears it
                                               }});
        EXPECT_EQ(r.difference, "");
        // Every register as on entry, ZF set.
        const uint16_t kept[7] = {0x1111, 0x2222, 0x000B, 0x4444, 0x4700, 0x0140, 0x5555};
        for (int i = 0; i < 7; i++) EXPECT_EQ(r.translation.regs.w[i], kept[i]) << i;
        EXPECT_NE(r.translation.regs.w[RT_REG_WORDS - 3] & RT_ZF, 0);
        EXPECT_EQ(byte_at(VORADA_PENDING_LEAD), 0);
        EXPECT_EQ(byte_at(VORADA_TILE_COLOUR), 0x0B);  // from CL, after the box too
        // One skip test after each item; the main loop's key once per item.
        int items = 0;
        for (size_t i = 0; i < bytes.size() && bytes[i]; items++) {
            uint8_t code = bytes[i];
            i += code == 0x01 ? 11 : code == 0x03 ? 2 : code == 0x04 ? 3 : code == 0x05 ? 2 : code == 0x06 ? 8 : 1;
        }
        EXPECT_EQ(visits(r.translation, 0x4388), items);
        EXPECT_EQ(visits(r.translation, 0x40F9), sc.frames);
    }
}

// Commands 09h-0Dh and 0Fh (the compares of 07h, 08h and 0Eh passed): a
// frame and the darkening on picture slot 3, fades in and out of the palette
// at CS:4800h, the text window scrolled, an animation slot written.
TEST_P(VoradaLibrary, ScriptSlotFadeWindowAndAnimationSlot) {
    struct Script {
        const char* what;
        std::vector<uint8_t> bytes;
    } scripts[] = {
        {"frame on slot 3", {0x09, 0x03, 0x05, 0x0F, 0x00}},
        {"darkening of slot 3", {0x0A, 0x03, 0x00}},
        {"fade in", {0x0B, 0x00, 0x48, 0x00}},
        {"fade out", {0x0C, 0x00, 0x48, 0x00}},
        {"text window", {0x0D, 0x00}},
        {"animation slot 1", {0x0F, 0x63, 0x45, 0x02, 0x20, 0x47, 0x03, 0x03, 0x00}},
    };
    uint16_t ds = data_seg;
    KtDiffRoutine s = routine(0x40A6, vorada_40a6);
    s.max_instructions = 20000000;
    for (const Script& sc : scripts) {
        SCOPED_TRACE(sc.what);
        std::vector<uint8_t> bytes = sc.bytes;
        KtDiffResult r = kt_diff_case(cpu, s, {sc.what, [bytes, ds](CpuState* c) {
                                                   pages(c, 1, (uint32_t)bytes[0]);
                                                   for (size_t i = 0; i < bytes.size(); i++)
                                                       kt_poke8(*c, kt_lin(c->cs, (uint16_t)(0x4700 + i)), bytes[i]);
                                                   kt_poke_bytes(*c, kt_lin(ds, 0), kt_vorada_mag(40, 100, 199, 179));
                                                   kt_poke16(*c, kt_lin(c->cs, VORADA_PICTURE_TABLE + 6), ds);
                                                   for (int i = 0; i < 48; i++)
                                                       kt_poke8(*c, kt_lin(c->cs, (uint16_t)(0x4800 + i)), (uint8_t)((i * 5 + 1) % 16));
                                                   c->si = 0x4700, c->di = 0x0280, c->cx = 0x0004;
                                                   c->ax = 0x1111, c->bx = 0x2222, c->dx = 0x4444, c->bp = 0x5555;
                                                   c->flags = 0x0602;
                                               }});
        EXPECT_EQ(r.difference, "");
        const uint16_t kept[7] = {0x1111, 0x2222, 0x0004, 0x4444, 0x4700, 0x0280, 0x5555};
        for (int i = 0; i < 7; i++) EXPECT_EQ(r.translation.regs.w[i], kept[i]) << i;
        EXPECT_EQ(r.translation.regs.w[9], seg);   // DS
        EXPECT_EQ(r.translation.regs.w[10], seg);  // ES
        EXPECT_EQ(visits(r.translation, 0x4388), bytes[0] == 0x0F ? 2 : 1);
        if (bytes[0] == 0x0B || bytes[0] == 0x0C) {
            EXPECT_EQ(visits(r.translation, 0x44B5), 15);  // 16 settings
        }
        if (bytes[0] == 0x0D) {
            EXPECT_EQ(visits(r.translation, 0x3A4F), 8);
        }
        if (bytes[0] == 0x0F) {
            EXPECT_EQ(byte_at(0x4563), 0x02);
            EXPECT_EQ(byte_at(0x4564), 0x00);
            EXPECT_EQ(word_at(0x4565), 0x4720);
            EXPECT_EQ(byte_at(VORADA_GLYPH_SHADOW), 0x03);
        }
    }
}

// The frame file at data segment `ds`: frames 1, 7 and 9, each 3 bytes by 2
// lines, the picture origin at line 120, byte 12.
void frame_file(CpuState* c, uint16_t ds) {
    kt_poke16(*c, kt_lin(c->cs, VORADA_CEL_BUF_SEG), ds);
    kt_poke16(*c, kt_lin(c->cs, VORADA_ORIGIN), 120 * 80 + 12);
    uint32_t file = kt_lin(ds, 0);
    const uint8_t frames[] = {1, 7, 9};
    for (int k = 0; k < 3; k++) {
        uint16_t at = (uint16_t)(0x0400 + 0x40 * k);
        kt_poke16(*c, file + 2u * frames[k], at);
        kt_poke16(*c, file + at, (uint16_t)(3 * 80 + 2 + 8 * k));
        kt_poke16(*c, file + at + 2u, 3);
        kt_poke16(*c, file + at + 4u, 2);
        for (int i = 0; i < 24; i++) kt_poke8(*c, file + at + 6u + (uint32_t)i, (uint8_t)(0x11 * i + frames[k]));
    }
}

// The four slots: each a flag, a delay and a list offset, the lists at 4700h
// on (frame 1 for 2 more ticks, frame 7 for none, a jump to frame 9 at 4720h).
struct Slots {
    uint8_t flag[4], delay[4];
    uint16_t list[4];
};

void put_slots(CpuState* c, const Slots& sl) {
    const uint8_t lists[] = {0x01, 0x02, 0x07, 0x00, 0xFF, 0x20, 0x47};
    kt_poke_bytes(*c, kt_lin(c->cs, 0x4700), KtBytes(lists, lists + sizeof lists));
    kt_poke_bytes(*c, kt_lin(c->cs, 0x4720), {0x09, 0x05, 0xFF, 0x00, 0x47});
    for (int i = 0; i < 4; i++) {
        uint16_t r = (uint16_t)(VORADA_CEL_CHANNELS + 4 * i);
        kt_poke8(*c, kt_lin(c->cs, r), sl.flag[i]);
        kt_poke8(*c, kt_lin(c->cs, (uint16_t)(r + 1)), sl.delay[i]);
        kt_poke16(*c, kt_lin(c->cs, (uint16_t)(r + 2)), sl.list[i]);
    }
}

TEST_P(VoradaLibrary, FrameTick) {
    struct Case {
        const char* what;
        Slots slots;
        int frames_drawn;
    } cases[] = {
        {"no slot running", {{0, 2, 0, 0}, {0, 0, 0, 0}, {0x4700, 0x4700, 0x4700, 0x4700}}, 0},
        {"flag 2 is idle", {{2, 2, 2, 2}, {0, 0, 0, 0}, {0x4700, 0x4702, 0x4704, 0x4720}}, 0},
        {"delays 0 and 3 and a jump",
         {{1, 1, 1, 1}, {0, 0, 3, 0}, {0x4700, 0x4702, 0x4700, 0x4704}}, 2},
        {"the jump's target", {{0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0x4720}}, 1},
    };
    KtDiffRoutine s = routine(0x4501, vorada_4501);
    uint16_t ds = data_seg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KtDiffResult r = kt_diff_case(cpu, s, {c.what, [&c, ds](CpuState* cpu) {
                                                   pages(cpu, 0, 90);
                                                   frame_file(cpu, ds);
                                                   put_slots(cpu, c.slots);
                                                   cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333;
                                                   cpu->si = 0x4444, cpu->di = 0x5555, cpu->bp = 0x6666;
                                                   cpu->ds = 0x1234;
                                                   cpu->flags = 0x0ED7;
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(visits(r.translation, 0x4545), 4);
        EXPECT_GE(visits(r.translation, 0x4559), 1);
        // Each frame drawn on both pages, the pages exchanged once for it.
        EXPECT_EQ(visits(r.translation, 0x441A), 2 * c.frames_drawn * 4 * 2 * 3);
        EXPECT_EQ(video_vram.display_page, c.frames_drawn & 1);
    }
    // The slots after the third case: frame 1 with its delay 2, frame 7 with
    // 0, slot 2 counted down, slot 3 at the jump's target undrawn.
    kt_diff_case(cpu, s, {"slots", [ds](CpuState* cpu) {
                              frame_file(cpu, ds);
                              put_slots(cpu, {{1, 1, 1, 1}, {0, 0, 3, 0}, {0x4700, 0x4702, 0x4700, 0x4704}});
                          }});
    const uint8_t want[16] = {1, 2, 0x02, 0x47, 1, 0, 0x04, 0x47, 1, 2, 0x00, 0x47, 1, 0, 0x20, 0x47};
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(seg, (uint16_t)(VORADA_CEL_CHANNELS + i))), want[i]) << i;
}

// The tick started at each of 64 instruction counts before an edge of the
// display status: where the edge falls between two instructions of a read's
// turn, a read that saw the whole turn counted sees it one turn early.
TEST_P(VoradaLibrary, FrameTickReadsTheStatusWhereItsListingDoes) {
    const struct {
        const char* what;
        double at;  // the edge, as a part of the frame
    } edges[] = {
        {"a line's blanking begins in the retrace", 10.0 / 440},
        {"a line's blanking ends in the retrace", 10.25 / 440},
        {"the retrace ends", 0.06},
        {"a line's blanking ends between retraces", 100.25 / 440},
    };
    KtDiffRoutine s = routine(0x4501, vorada_4501);
    for (const auto& e : edges) {
        for (int d = 0; d < 64; d++) {
            SCOPED_TRACE(testing::Message() << e.what << ", " << d << " instructions before");
            const double at = e.at;
            KtDiffResult r = kt_diff_case(cpu, s, {"no slot running", [at, d](CpuState* c) {
                                                       put_slots(c, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
                                                       c->flags = 0x0ED7;
                                                       // No read just before: the first is not leapt.
                                                       c->cycles += 1000;
                                                       // The edge d and a half instructions from the start, in
                                                       // the frame after next.
                                                       pc98_update_now(c);
                                                       const int64_t period = pc98_clock.frame_period_ns;
                                                       const int64_t t =
                                                           (pc98_clock.now_ns / period + 2) * period +
                                                           (int64_t)(at * (double)period) -
                                                           (int64_t)((d + 0.5) * pc98_clock.ns_per_cycle);
                                                       pc98_clock.time_offset_ns += t - pc98_time_of_cycles(c->cycles);
                                                       pc98_update_now(c);
                                                   }});
            EXPECT_EQ(r.difference, "");
        }
    }
}

TEST_P(VoradaLibrary, PaletteLevelsAndFades) {
    uint16_t ds = data_seg;
    auto table = [ds](uint8_t bl, uint8_t bh, uint8_t dl) {
        return [=](CpuState* c) {
            for (int i = 0; i < 48; i++) kt_poke8(*c, kt_lin(ds, (uint16_t)i), (uint8_t)((i * 7 + 3) % 16));
            kt_poke8(*c, kt_lin(ds, 0), 10);
            c->ds = ds, c->si = 0;
            c->bx = (uint16_t)(bh << 8 | bl);
            c->dx = (uint16_t)(0x5500 | dl);
            c->ax = 0x7777, c->cx = 0x3333;
            c->flags = 0x0ED7;
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x446D, vorada_446d),
                             {{"-15", table(0xF1, 0, 0)}, {"+15", table(15, 0, 0)}, {"-3", table(0xFD, 0, 0)}}),
              3);
    auto level = [](uint8_t al, uint8_t bl) {
        return [=](CpuState* c) {
            c->ax = (uint16_t)(0x6600 | al);
            c->bx = bl;
            c->flags = 0x0ED7;
        };
    };
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x4492, vorada_4492),
                             {{"10 - 3", level(10, 0xFD)},
                              {"0 - 15", level(0, 0xF1)},
                              {"15 + 15", level(15, 15)},
                              {"7 + 8", level(7, 8)},
                              {"7 + 9", level(7, 9)},
                              {"127 + 1", level(127, 1)}}),
              6);
    KtDiffRoutine fade = routine(0x44A1, vorada_44a1);
    fade.max_instructions = 20000000;
    KtDiffResult in = kt_diff_case(cpu, fade, {"F1h to 00h", table(0xF1, 0x00, 0x01)});
    EXPECT_EQ(in.difference, "");
    EXPECT_EQ(visits(in.translation, 0x448D), 16 * 16);  // 16 settings
    EXPECT_EQ(visits(in.translation, 0x44AA), 64);        // 64 ticks
    EXPECT_EQ(visits(in.translation, 0x44B5), 15);
    EXPECT_EQ(kt_diff_case(cpu, fade, {"00h to FEh", table(0x00, 0xFE, 0xFF)}).difference, "");
}

// A picture of (x1, y1)-(x2, y2) at data segment `ds`, offset 20h (DS:DX),
// both pages random, colours AL inner and AH outer.
std::function<void(CpuState*)> framed(uint16_t ds, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t colours) {
    return [=](CpuState* c) {
        pages(c, 0, x1 + y2);
        kt_poke_bytes(*c, kt_lin(ds, 0x20), kt_vorada_mag(x1, y1, x2, y2));
        c->ds = ds, c->dx = 0x20;
        c->ax = colours;
        c->bx = 0x1111, c->cx = 0x2222, c->si = 0x3333, c->di = 0x4444, c->bp = 0x5555;
        c->flags = 0x0ED7;
    };
}

TEST_P(VoradaLibrary, FrameAndItsParts) {
    uint16_t ds = data_seg;
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x34CD, vorada_34cd),
                             {{"odd width", framed(ds, 40, 100, 199, 179, 0x0F00)},
                              {"even width, one line", framed(ds, 64, 20, 79, 20, 0x0305)}}),
              2);
    // The two inner entries with the registers the part has there: the
    // header at DS:BX, ES = A800h and the part's DI pushed.
    auto inner = [ds](uint16_t ax, uint16_t dx, uint16_t di) {
        return [=](CpuState* c) {
            framed(ds, 40, 100, 199, 179, 0x0F00)(c);
            kt_poke16(*c, kt_lin(c->cs, VORADA_FRAME_INNER), 0x0F00);
            c->bx = 0x29;
            c->es = VORADA_PLANE_0;
            c->ax = ax, c->dx = dx, c->di = di;
        };
    };
    KtDiffRoutine at_360a = routine(0x360A, vorada_360a);
    at_360a.pushed = {100 * 80 + 5};
    EXPECT_EQ(kt_diff_expect(cpu, at_360a, {{"H x 4", inner(80 * 4, 80, 100 * 80 + 5)}}), 1);
    KtDiffRoutine at_3673 = routine(0x3673, vorada_3673);
    at_3673.pushed = {100 * 80 + 5};
    EXPECT_EQ(kt_diff_expect(cpu, at_3673, {{"inner half", inner(0x1234, 0, 98 * 80 + 5)}}), 1);
}

TEST_P(VoradaLibrary, BandRowAndCentreStrip) {
    // 030Ah: bytes 16-23 of the 40-byte span stay in every plane.
    KtDiffResult r = kt_diff_case(cpu, routine(0x030A, vorada_030a), {"band row", [](CpuState* c) {
                                                                          pages(c, 0, 3);
                                                                          c->si = 0x0014, c->di = 0x1414 + 80 * 7;
                                                                          c->cx = 0x0123;
                                                                          c->flags = 0x0202;
                                                                      }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.translation.regs.w[2], 0x0123);  // CX kept
    KtVram after = kt_vram_snapshot(), before = kt_vram_random(3);
    for (int p = 0; p < 4; p++)
        for (int b = 0; b < 40; b++) {
            uint16_t d = (uint16_t)(0x1414 + 80 * 7 + b), src = (uint16_t)(0x0014 + b);
            uint8_t want = b >= 16 && b < 24 ? before.at(1, p, d) : before.at(1, p, src);
            EXPECT_EQ(after.at(1, p, d), want) << p << " " << b;
        }
    // 0344h: rows above line 0 and below line 399 skipped; a wrap at 32000.
    uint16_t ds = data_seg;
    auto strip = [ds](int16_t line, uint16_t top) {
        return [=](CpuState* c) {
            pages(c, 0, 4);
            for (int i = 0; i < 4 * 1168; i++) kt_poke8(*c, kt_lin(ds, (uint16_t)(0x100 + i)), (uint8_t)(i * 7 + 1));
            kt_poke16(*c, kt_lin(c->cs, VORADA_SPRITE_LINE), (uint16_t)line);
            kt_poke16(*c, kt_lin(c->cs, VORADA_TOP_OFFSET), top);
            c->ds = ds, c->si = 0x100;
            c->es = 0x1234;
            c->flags = 0x0202;
        };
    };
    KtDiffRoutine s = routine(0x0344, vorada_0344);
    struct Case {
        int16_t line;
        uint16_t top;
        int rows;
    } cases[] = {{-10, 0, 136}, {300, 0, 100}, {0, 31940, 146}, {-146, 80, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        r = kt_diff_case(cpu, s, {"strip", strip(c.line, c.top)});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.translation.regs.w[4], 0x100);  // SI kept
        EXPECT_EQ(visits(r.translation, 0x03B5), 146);
        // The first drawn row's plane 1 bytes, where the model puts them.
        int first = c.line < 0 ? -c.line : 0;
        if (c.rows) {
            uint32_t at = (uint32_t)((c.line + first) * 80 + 36 + c.top) % 32000;
            EXPECT_EQ(kt_vram_snapshot().at(1, 1, at), (uint8_t)((1168 + first * 8) * 7 + 1));
        }
    }
}

// The text plane's scroller: an empty text, a last line left unrolled, an
// empty line rolled, a lead byte left pending at the end, and the pair 82h
// 41h (English build: the cells 4103h and 4183h, rolled to row 24). The code
// conversion runs natively in both runs.
TEST_P(VoradaLibrary, TextScroller) {
    struct Case {
        const char* what;
        KtBytes text;
        int rolls;
        uint8_t pending;
    } cases[] = {{"empty", {0}, 0, 0},
                 {"no line end", {'A', 'B', 0}, 0, 0},
                 {"an empty line", {'A', 13, 13, 0}, 2, 0},
                 {"a lead byte at the end", {'A', 0x82, 0}, 0, 0x82},
                 {"a pair", {0x82, 0x41, 13, 0}, 1, 0}};
    KtDiffRoutine s = routine(0x459F, vorada_459f);
    s.callees = {{0x3E37, vorada_3e37}};
    s.max_instructions = 20000000;
    uint16_t ds = data_seg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KtDiffResult r = kt_diff_case(cpu, s, {c.what, [&c, ds](CpuState* cpu) {
                                                   kt_poke_bytes(*cpu, kt_lin(ds, 0x100), c.text);
                                                   for (int i = 0; i < 26 * 80; i++)
                                                       kt_poke16(*cpu, 0xA0000 + 2u * (uint32_t)i, (uint16_t)(0x3000 + i / 80));
                                                   kt_poke8(*cpu, kt_lin(cpu->cs, VORADA_PENDING_LEAD), 0x99);
                                                   cpu->ds = ds, cpu->si = 0x100;
                                                   cpu->ax = 0x1111, cpu->di = 0x2222;
                                                   cpu->flags = 0x0202;
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(visits(r.translation, 0x45F6), 15 * c.rolls);
        EXPECT_EQ(visits(r.translation, 0x45FF), c.rolls);
        EXPECT_EQ(byte_at(VORADA_PENDING_LEAD), c.pending);
        EXPECT_EQ(r.translation.regs.w[0], 0x1111);
        EXPECT_TRUE(r.translation.regs.w[12] & RT_ZF);
        if (GetParam() == &en_vorada_module && c.rolls == 1) {
            EXPECT_EQ(kt_peek16(*cpu, 0xA0000 + 24 * 160), 0x4103);
            EXPECT_EQ(kt_peek16(*cpu, 0xA0000 + 24 * 160 + 2), 0x4183);
        }
    }
}

// The roll source's advance at the ends of the halves and planes (the 401st,
// 801st and 3200th lines) and one roll line at the scroll offsets 0 and
// 3Ch and up.
TEST_P(VoradaLibrary, StaffRollSourceAndLine) {
    struct Advance {
        uint16_t source, plane, half_left;
        uint8_t left_half;
        uint16_t want_source, want_plane;
    } advances[] = {{399 * 80, 0xA800, 1, 1, 40, 0xA800},
                    {40 + 399 * 80, 0xA800, 1, 0, 0, 0xB000},
                    {40 + 398 * 80, 0xE000, 2, 0, 40 + 399 * 80, 0xE000},
                    {40 + 399 * 80, 0xB800, 1, 0, 0, 0xE000}};
    KtDiffRoutine s = routine(0x04D6, vorada_04d6);
    for (const Advance& a : advances) {
        KtDiffResult r = kt_diff_case(cpu, s, {"advance", [a](CpuState* c) {
                                                   kt_poke16(*c, kt_lin(c->cs, VORADA_ROLL_SOURCE), a.source);
                                                   kt_poke16(*c, kt_lin(c->cs, VORADA_ROLL_PLANE), a.plane);
                                                   kt_poke16(*c, kt_lin(c->cs, VORADA_ROLL_HALF_LINES), a.half_left);
                                                   kt_poke8(*c, kt_lin(c->cs, VORADA_ROLL_LEFT_HALF), a.left_half);
                                                   c->flags = 0x0202;
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(word_at(VORADA_ROLL_SOURCE), a.want_source);
        EXPECT_EQ(word_at(VORADA_ROLL_PLANE), a.want_plane);
    }
    KtDiffRoutine line = routine(0x0489, vorada_0489);
    for (uint16_t top : {0, 0x3C, 0x3D, 31920}) {
        SCOPED_TRACE(top);
        KtDiffResult r = kt_diff_case(cpu, line, {"line", [top](CpuState* c) {
                                                      pages(c, 0, 8);
                                                      kt_poke16(*c, kt_lin(c->cs, VORADA_TOP_OFFSET), top);
                                                      kt_poke16(*c, kt_lin(c->cs, VORADA_ROLL_SOURCE), 40 + 7 * 80);
                                                      kt_poke16(*c, kt_lin(c->cs, VORADA_ROLL_PLANE), 0xB800);
                                                      c->flags = 0x0002;  // no interrupt frames on the stack
                                                  }});
        EXPECT_EQ(r.difference, "");
    }
}

// The host link's stub at 000Eh runs natively in both runs (the image's
// first 32 bytes hold its mark). A host of the test at 1180h for service 58: its calls counted at 1170h,
// DS, DX, CX, ES, DI, AX and the drawn page at 1172h-117Eh; it returns with
// every register but SS:SP changed (the caller drops them).
const char* host_58 = R"(
gap_to 0x1180
    inc word [cs:0x1170]
    mov [cs:0x1172], ds
    mov [cs:0x1174], dx
    mov [cs:0x1176], cx
    mov [cs:0x1178], es
    mov [cs:0x117A], di
    mov [cs:0x117C], ax
    mov al, [cs:0x327C]
    mov [cs:0x117E], al
    mov ax, 0xDEAD
    mov bx, ax
    mov cx, ax
    mov dx, ax
    mov si, ax
    mov di, ax
    mov bp, ax
    mov ds, ax
    mov es, ax
    stc
    retf
gap_to 0x11C0
)";

enum : uint16_t { HOST = 0x1180, HOST_CALLS = 0x1170 };

// The routine's image with a listing of the test's own put in from `from` on.
KtDiffRoutine with_listed(KtDiffRoutine s, const char* text, uint16_t from) {
    KtBytes code;
    std::string error;
    EXPECT_TRUE(kt_nasm(kt_listing_head(0) + text, &code, &error)) << error;
    kt_image_put(s.image, from, KtBytes(code.begin() + from, code.end()));
    return s;
}
KtDiffRoutine with_host(KtDiffRoutine s) { return with_listed(s, host_58, HOST); }

TEST_P(VoradaLibrary, SlotPictures) {
    uint16_t ds = data_seg;
    auto slot = [ds](uint8_t al, uint8_t ah, int shown) {
        return [=](CpuState* c) {
            pages(c, shown, 17 + al);
            kt_poke16(*c, kt_lin(c->cs, VORADA_SERVICE_OFF), HOST);
            kt_poke16(*c, kt_lin(c->cs, VORADA_SERVICE_SEG), c->cs);
            kt_poke_bytes(*c, kt_lin(ds, 0x20), kt_vorada_mag(40, 100, 199, 179));
            kt_poke16(*c, kt_lin(c->cs, (uint16_t)(VORADA_PICTURE_TABLE + 2 * al)), (uint16_t)(ds + 2));
            kt_poke8(*c, kt_lin(c->cs, VORADA_FRAME_FLAG), 0x55);
            c->ax = (uint16_t)(ah << 8 | al);
            c->es = 0x2345, c->di = 0x0067;
            c->bx = 0x1111, c->cx = 0x2222, c->dx = 0x3333, c->si = 0x4444, c->bp = 0x5555;
            c->ds = 0x1234;
            c->flags = 0x0ED7;
        };
    };
    KtDiffRoutine both = with_host(routine(0x385A, vorada_385a));
    both.callees = {{0x000E, vorada_000e}, {0x34CD, vorada_34cd}};
    for (int frame = 0; frame < 2; frame++) {
        SCOPED_TRACE(frame);
        KtDiffResult r = kt_diff_case(cpu, both, {"385Ah", slot(3, (uint8_t)frame, frame)});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(word_at(HOST_CALLS), 2);
        EXPECT_EQ(word_at(HOST_CALLS + 2), ds + 2);  // DS:DX = the slot's picture
        EXPECT_EQ(word_at(HOST_CALLS + 4), 0);
        EXPECT_EQ(word_at(HOST_CALLS + 6), 0x0F00);
        EXPECT_EQ(word_at(HOST_CALLS + 8), 0x2345);  // ES:DI as the caller set them
        EXPECT_EQ(word_at(HOST_CALLS + 10), 0x0067);
        EXPECT_EQ(word_at(HOST_CALLS + 12), 58);
        EXPECT_EQ(byte_at(VORADA_FRAME_FLAG), frame);
        EXPECT_EQ(video_vram.display_page, frame);  // the page shown at the start
        const uint16_t kept[] = {(uint16_t)(frame << 8 | 3), 0x1111, 0x2222, 0x3333, 0x4444, 0x0067, 0x5555};
        for (int i = 0; i < 7; i++) EXPECT_EQ(r.translation.regs.w[i], kept[i]) << i;
        EXPECT_EQ(r.translation.regs.w[9], 0x1234);  // DS
        EXPECT_EQ(r.translation.regs.w[10], 0x2345);  // ES
    }
    KtDiffRoutine one = with_host(routine(0x389E, vorada_389e));
    one.callees = {{0x000E, vorada_000e}};
    KtDiffResult r = kt_diff_case(cpu, one, {"389Eh", slot(9, 1, 1)});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(word_at(HOST_CALLS), 1);
    EXPECT_EQ(byte_at(HOST_CALLS + 14), 0);  // drawn on the drawn page, no exchange
    EXPECT_EQ(video_vram.display_page, 1);
}

TEST_P(VoradaLibrary, BlockMoveOfTextCommand01) {
    uint16_t ds = data_seg;
    auto move = [ds](uint16_t width, uint16_t frames) {
        return [=](CpuState* c) {
            pages(c, 0, 30 + width);
            const uint16_t w[5] = {100 * 80 + 3, 250 * 80 + 40, width, 7, frames};
            kt_poke8(*c, kt_lin(ds, 0x10), 0x01);
            for (int i = 0; i < 5; i++) kt_poke16(*c, kt_lin(ds, (uint16_t)(0x11 + 2 * i)), w[i]);
            c->ds = ds, c->si = 0x10;
            c->ax = 0x1111, c->bx = 0x2222, c->cx = 0x3333, c->dx = 0x4444, c->bp = 0x5555, c->di = 0x6666;
            c->es = 0x7777;
            c->flags = 0x0ED7;
        };
    };
    KtDiffRoutine s = routine(0x397D, vorada_397d);
    s.callees = {{0x31C0, vorada_31c0}};
    struct Case {
        uint16_t width, frames;
    } cases[] = {{5, 0}, {4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        KtDiffResult r = kt_diff_case(cpu, s, {"01h", move(c.width, c.frames)});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(visits(r.translation, 0x3A02), 8 * 7);     // both pages, four planes, 7 lines
        EXPECT_EQ(visits(r.translation, 0x39DF), c.frames);  // one tick a frame
        EXPECT_EQ(visits(r.translation, 0x4545), 4 * c.frames);
        EXPECT_EQ(r.translation.regs.w[4], 0x10 + 11);  // SI past the command
        EXPECT_EQ(video_vram.display_page, 1);
    }
}

// Stubs of the test for the sound drivers:
// - INT 60h (1240h): AL = byte [12A4h], counted at 129Ah;
// - INT 63h (1260h): counted at 129Ch, AX and BL at 129Eh/12A6h, AL = byte
//   [12A5h] after AH = 02h.
const char* stubs = R"(
gap_to 0x1240
    inc word [cs:0x129A]
    mov al, [cs:0x12A4]
    iret
gap_to 0x1260
    inc word [cs:0x129C]
    mov [cs:0x129E], ax
    mov [cs:0x12A6], bl
    cmp ah, 0x02
    jne .done
    mov al, [cs:0x12A5]
.done:
    iret
gap_to 0x12C0
)";

enum : uint16_t {
    STUB_INT60 = 0x1240, STUB_INT63 = 0x1260,
    INT60_N = 0x129A, INT63_N = 0x129C, INT63_AX = 0x129E, INT63_BL = 0x12A6,
    ANSWER_60 = 0x12A4, ANSWER_63 = 0x12A5,
};

KtDiffRoutine with_stubs(KtDiffRoutine s) { return with_listed(s, stubs, STUB_INT60); }

// The library in the fake main program's overlay area, its host link at the
// story services (run natively by both runs), the driver stubs on INT 60h
// and 63h.
struct VoradaLibraryHost : KtVoradaHostTest, testing::WithParamInterface<const ModuleDescriptor*> {
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtDiffRoutine s = with_stubs(kt_vorada_library_routine(GetParam(), seg, entry, fn));
        s.callees = {{0x000E, vorada_000e}};
        s.native_segments = {host.load};
        return s;
    }
    // The calls of the translation's run (both runs note theirs in turn).
    std::vector<KtHostCall> translation_calls() {
        std::vector<KtHostCall> c = host.calls;
        EXPECT_EQ(c.size() % 2, 0u);
        return std::vector<KtHostCall>(c.begin() + (long)(c.size() / 2), c.end());
    }
};

// The two interrupt vectors pointed at the stubs; the host link and buffer.
void link_stubs(CpuState* c) {
    kt_poke16(*c, kt_lin(c->cs, VORADA_SERVICE_OFF), KT_HOST_STORY_DISPATCH);
    kt_poke16(*c, kt_lin(c->cs, VORADA_SERVICE_SEG), kt_host().load);
    kt_poke16(*c, 0x60 * 4, STUB_INT60);
    kt_poke16(*c, 0x60 * 4 + 2, c->cs);
    kt_poke16(*c, 0x63 * 4, STUB_INT63);
    kt_poke16(*c, 0x63 * 4 + 2, c->cs);
    kt_poke16(*c, kt_lin(c->cs, VORADA_HOST_BUF_OFF), 0);
    kt_poke16(*c, kt_lin(c->cs, VORADA_HOST_BUF_SEG), 0x2800);
}

// The interpreter's commands that hand names to the host: 0Eh (a frame file
// into work area 2), 10h (one of two names, by the PCM flag, to services 21,
// 17 and 18) and 11h (a picture into the heap, its segment into a slot).
TEST_P(VoradaLibraryHost, ScriptNamesToTheHost) {
    host.story[59] = [](CpuState* c) {
        c->ax = 0x0123, c->dx = 0;
        c->flags &= (uint16_t)~RT_CF;
    };
    for (uint16_t n : {21, 17, 18}) host.story[n] = [](CpuState*) {};
    struct Script {
        const char* what;
        std::vector<uint8_t> bytes;
        uint8_t pcm;
        std::vector<uint16_t> services;  // in call order
        uint16_t dx;                     // DX of the first call
    } scripts[] = {
        {"frame file", {0x0E, 'C', '.', 'D', 0x00, 0x00}, 0, {59}, 0x4701},
        {"name by PCM on", {0x10, 'A', 0x00, 'B', 'B', 0x00, 0x00}, 1, {21, 17, 18}, 0x4701},
        {"name by PCM off", {0x10, 'A', 0x00, 'B', 'B', 0x00, 0x00}, 0, {21, 17, 18}, 0x4703},
        {"first byte 00h not an end", {0x10, 0x00, 'X', 0x00, 0x00, 'Y', 0x00, 0x00}, 0, {21, 17, 18}, 0x4704},
        {"picture into slot 4", {0x11, 'P', '.', 'M', 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x00}, 0, {59}, 0x4701},
    };
    const uint16_t heap = free_seg;
    for (const Script& sc : scripts) {
        SCOPED_TRACE(sc.what);
        host.calls.clear();
        KtDiffRoutine s = routine(0x40A6, vorada_40a6);
        std::vector<uint8_t> bytes = sc.bytes;
        uint8_t pcm = sc.pcm;
        KtDiffResult r = kt_diff_case(cpu, s, {sc.what, [bytes, pcm, heap](CpuState* c) {
                                                   link_stubs(c);
                                                   for (size_t i = 0; i < bytes.size(); i++)
                                                       kt_poke8(*c, kt_lin(c->cs, (uint16_t)(0x4700 + i)), bytes[i]);
                                                   kt_poke8(*c, kt_lin(c->cs, VORADA_PCM_FLAG), pcm);
                                                   kt_poke16(*c, kt_lin(c->cs, VORADA_CEL_BUF_OFF), 0x0010);
                                                   kt_poke16(*c, kt_lin(c->cs, VORADA_CEL_BUF_SEG), heap);
                                                   kt_poke16(*c, kt_lin(c->cs, VORADA_PICTURE_FREE), heap);
                                                   kt_poke_bytes(*c, kt_lin(heap, 0), kt_vorada_mag(8, 16, 87, 47));
                                                   c->si = 0x4700, c->di = 0, c->cx = 0x000F;
                                                   c->flags = 0x0202;
                                               }});
        EXPECT_EQ(r.difference, "");
        std::vector<KtHostCall> calls = translation_calls();
        ASSERT_EQ(calls.size(), sc.services.size());
        for (size_t i = 0; i < calls.size(); i++) {
            EXPECT_EQ(calls[i].number, sc.services[i]) << i;
            EXPECT_EQ(calls[i].regs.w[3], sc.dx) << i;  // DS:DX = the name
            EXPECT_EQ(calls[i].regs.w[9], seg) << i;
        }
        if (bytes[0] == 0x0E) {
            EXPECT_EQ(calls[0].regs.w[10], heap);  // ES:BX = work area 2
            EXPECT_EQ(calls[0].regs.w[1], 0x0010);
            EXPECT_EQ(calls[0].regs.w[2], 0xFFFF);
        }
        if (bytes[0] == 0x11) {
            EXPECT_EQ(word_at(VORADA_PICTURE_TABLE + 8), heap);
        }
        EXPECT_EQ(r.translation.regs.w[4], 0x4700);  // SI as on entry
    }
}

// The rest of the compare chain: the pictures of 07h and 08h (read by
// service 59 into work area 1, placed, drawn by service 58 and copied or
// drawn again), 12h and 19h on slot 2, the call of 13h, the sound of 14h,
// the PCM start and wait, the heap reset, the vsync wait, the exchange, the
// codes without a command and two text characters (the character step runs
// natively in both runs); no skip asked for.
TEST_P(VoradaLibraryHost, ScriptPicturesAndTheLastCommands) {
    const uint16_t heap = free_seg, slot = free_seg + 0x100;
    host.story[59] = [](CpuState* c) {
        kt_poke_bytes(*c, kt_lin(c->es, c->bx), kt_vorada_mag(64, 120, 127, 131));
        c->ax = 0x0123, c->dx = 0;
        c->flags &= (uint16_t)~RT_CF;
    };
    host.story[22] = [](CpuState*) {};
    story.pcm = {{0, false}};
    struct Script {
        const char* what;
        std::vector<uint8_t> bytes;
        uint8_t pcm;                     // [3FFDh]
        std::vector<uint16_t> services;  // in call order, the skip tests' 60 left out
        int exchanges;                   // page exchanges
    } scripts[] = {
        {"07h placed", {0x07, 'P', 0x00, 0x20, 0x01, 0x64, 0x00, 0x00, 0x48, 0x00}, 0, {59, 58}, 1},
        {"07h kept", {0x07, 0x00, 'Q', 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x48, 0x00}, 0, {59, 58}, 1},
        {"08h placed", {0x08, 'P', 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x48, 0x00}, 0, {59, 58, 58}, 1},
        {"12h with its frame", {0x12, 0x02, 0x01, 0x00, 0x48, 0x00}, 0, {58, 58}, 2},
        {"19h", {0x19, 0x02, 0x00, 0x48, 0x00}, 0, {58}, 0},
        {"13h calls 33C6h", {0x13, 0xC6, 0x33, 0x00}, 0, {}, 1},
        {"14h", {0x14, 0x07, 0x00}, 0, {22}, 0},
        {"15h, PCM on", {0x15, 0x05, 0x09, 0x00}, 1, {72}, 0},
        {"16h, PCM off", {0x16, 0x00}, 0, {}, 0},
        {"17h", {0x17, 0x00}, 0, {}, 0},
        {"18h reached", {0x18, 0x00, 0x01, 0x00}, 0, {}, 0},
        {"18h not hooked", {0x18, 0xFF, 0xFF, 0x00}, 0, {}, 0},
        {"1Ah", {0x1A, 0x00}, 0, {}, 1},
        {"no commands", {0x02, 0x1B, 0x1F, 0x00}, 0, {}, 0},
        {"characters", {0x41, 0x20, 0x00}, 0, {}, 0},
    };
    KtDiffRoutine s = routine(0x40A6, vorada_40a6);
    s.callees.push_back({0x3FFE, vorada_3ffe});
    s.max_instructions = 20000000;
    for (const Script& sc : scripts) {
        SCOPED_TRACE(sc.what);
        host.calls.clear();
        story.pcm_at = 0;
        std::vector<uint8_t> bytes = sc.bytes;
        uint8_t pcm = sc.pcm;
        const bool hooked = bytes[0] == 0x18 && bytes[1] == 0x00;
        KtDiffResult r = kt_diff_case(cpu, s, {sc.what, [bytes, pcm, heap, slot, hooked](CpuState* c) {
                                                   link_stubs(c);
                                                   pages(c, 0, (uint32_t)bytes[0]);
                                                   for (size_t i = 0; i < bytes.size(); i++)
                                                       kt_poke8(*c, kt_lin(c->cs, (uint16_t)(0x4700 + i)), bytes[i]);
                                                   kt_poke8(*c, kt_lin(c->cs, VORADA_PCM_FLAG), pcm);
                                                   kt_poke16(*c, kt_lin(c->cs, VORADA_PICTURE_BUF_OFF), 0);
                                                   kt_poke16(*c, kt_lin(c->cs, VORADA_PICTURE_BUF_SEG), heap);
                                                   kt_poke16(*c, kt_lin(c->cs, VORADA_PICTURE_FREE), 0x4567);
                                                   kt_poke_bytes(*c, kt_lin(slot, 0), kt_vorada_mag(200, 8, 263, 23));
                                                   kt_poke16(*c, kt_lin(c->cs, VORADA_PICTURE_TABLE + 4), slot);
                                                   kt_poke8(*c, kt_lin(c->cs, 0x311C), hooked ? 1 : 0);  // the hook
                                                   kt_poke16(*c, kt_lin(c->cs, VORADA_VSYNC_COUNT), 0x0100);
                                                   c->si = 0x4700, c->di = 0x0140, c->cx = 0x000F;
                                                   c->ax = 0x1111, c->bx = 0x2222, c->dx = 0x4444, c->bp = 0x5555;
                                                   c->flags = 0x0202;
                                               }});
        EXPECT_EQ(r.difference, "");
        std::vector<uint16_t> services;
        std::vector<KtHostCall> calls;
        for (const KtHostCall& c : translation_calls())
            if (c.number != 60) services.push_back(c.number), calls.push_back(c);
        // The English build's 'A' is an ordinary character with its typing
        // sound (PCM off); its space, like the Japanese build's two
        // single-byte characters, has none.
        std::vector<uint16_t> want = sc.services;
        if (bytes[0] == 0x41 && GetParam() == &en_vorada_module) want = {22};
        EXPECT_EQ(services, want);
        const uint16_t kept[7] = {0x1111, 0x2222, 0x000F, 0x4444, 0x4700, 0x0140, 0x5555};
        for (int i = 0; i < 7; i++) EXPECT_EQ(r.translation.regs.w[i], kept[i]) << i;
        EXPECT_EQ(r.translation.regs.w[9], seg);   // DS
        EXPECT_EQ(r.translation.regs.w[10], seg);  // ES
        EXPECT_EQ(video_vram.display_page, sc.exchanges % 2);
        for (const KtHostCall& c : calls) {
            if (c.number != 58) continue;
            EXPECT_EQ(c.regs.w[2], 0x0F00);  // CX
            EXPECT_EQ(c.regs.w[10], seg);    // ES:DI = CS:4800h, the palette of the script
            EXPECT_EQ(c.regs.w[5], 0x4800);
            EXPECT_EQ(c.regs.w[9], bytes[0] == 0x07 || bytes[0] == 0x08 ? heap : slot);  // DS:DX
            EXPECT_EQ(c.regs.w[3], 0);
        }
        const uint8_t code = bytes[0];
        if (code == 0x07) {
            // The drawn rectangle copied from the shown page: the same bytes
            // on both pages there, the random bytes of each page below it.
            const uint32_t header = kt_lin(heap, 9);
            const int x1 = kt_peek16(*cpu, header + 4) / 8, x2 = kt_peek16(*cpu, header + 8) / 8;
            const int y1 = kt_peek16(*cpu, header + 6), y2 = kt_peek16(*cpu, header + 10);
            EXPECT_EQ(x1, bytes[1] == 'P' ? 36 : 8);
            KtVram v = kt_vram_snapshot();
            int same = 0, cells = 0, below = 0;
            for (int p = 0; p < 4; p++)
                for (int x = x1; x <= x2; x++) {
                    for (int y = y1; y <= y2; y++, cells++)
                        same += v.at(0, p, (uint32_t)(y * 80 + x)) == v.at(1, p, (uint32_t)(y * 80 + x));
                    below += v.at(0, p, (uint32_t)((y2 + 1) * 80 + x)) != v.at(1, p, (uint32_t)((y2 + 1) * 80 + x));
                }
            EXPECT_EQ(same, cells);
            EXPECT_GT(below, 0);
        }
        if (code == 0x14) {
            EXPECT_EQ(calls[0].regs.w[1], 7);  // BX = e
            EXPECT_EQ(calls[0].regs.w[3] >> 8, 0);  // DH
        }
        if (code == 0x15) {
            EXPECT_EQ(calls[0].regs.w[2], 5);  // CX = c
            EXPECT_EQ(word_at(INT63_AX) & 0xFF, 9);  // the sample
        }
        if (code == 0x16) {
            EXPECT_EQ(visits(r.translation, 0x4334), 1);  // one tick with PCM off
        }
        if (code == 0x18) {
            EXPECT_EQ(visits(r.translation, 0x4358), hooked ? 1 : 0);
        }
        EXPECT_EQ(word_at(VORADA_PICTURE_FREE), code == 0x17 ? heap : 0x4567);
        int items = code == 0x02 ? 3 : code == 0x41 ? 2 : 1;
        EXPECT_EQ(visits(r.translation, 0x4388), items);
    }
}

TEST_P(VoradaLibraryHost, SoundAndSkip) {
    struct Case {
        const char* what;
        uint16_t entry;
        TranslatedFn fn;
        uint8_t pcm, skip, cf, answer;  // [3FFDh], [31DAh], the host's CF, the driver's AL
        uint16_t dx;                    // the host's DX
        int host, int60, int63;         // calls expected
        int carry;                      // CF on return (-1: not checked)
    } cases[] = {
        {"board probe, no board", 0x3161, vorada_3161, 0, 0, 0, 0xFF, 0, 0, 1, 0, -1},
        {"board probe, a board", 0x3161, vorada_3161, 0, 0, 0, 0x03, 0, 0, 1, 0, -1},
        {"PCM start, PCM off", 0x3177, vorada_3177, 0, 0, 0, 0, 0, 0, 0, 0, -1},
        {"PCM start", 0x3177, vorada_3177, 1, 0, 0, 0, 0, 1, 0, 1, -1},
        {"PCM start, the host refusing", 0x3177, vorada_3177, 1, 0, 1, 0, 0, 1, 0, 0, 1},
        {"PCM busy, PCM off", 0x319A, vorada_319a, 0, 0, 0, 5, 0, 0, 0, 0, 0},
        {"PCM busy, idle", 0x319A, vorada_319a, 1, 0, 0, 0, 0, 0, 0, 1, 0},
        {"PCM busy, playing", 0x319A, vorada_319a, 1, 0, 0, 2, 0, 0, 0, 1, 1},
        {"PCM stop, PCM off", 0x31B0, vorada_31b0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
        {"PCM stop", 0x31B0, vorada_31b0, 1, 0, 0, 0, 0, 0, 0, 1, -1},
        {"skip test, skipping off", 0x31C0, vorada_31c0, 0, 0, 0, 0, 0x0030, 0, 0, 0, 0},
        {"skip test, bit 4", 0x31C0, vorada_31c0, 0, 1, 0, 0, 0x0010, 1, 0, 0, 1},
        {"skip test, bit 5", 0x31C0, vorada_31c0, 0, 1, 0, 0, 0x0020, 1, 0, 0, 1},
        {"skip test, other bits", 0x31C0, vorada_31c0, 0, 1, 0, 0, 0xFFCF, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KtDiffRoutine s = routine(c.entry, c.fn);
        story.skip_dx = {c.dx};
        story.pcm = {{0, c.cf != 0}};
        host.calls.clear();
        KtDiffResult r = kt_diff_case(cpu, s, {c.what, [&c](CpuState* cpu) {
                                                   link_stubs(cpu);
                                                   kt_poke8(*cpu, kt_lin(cpu->cs, VORADA_PCM_FLAG), c.pcm);
                                                   kt_poke8(*cpu, kt_lin(cpu->cs, VORADA_SKIP_ENABLED), c.skip);
                                                   kt_poke8(*cpu, kt_lin(cpu->cs, VORADA_BOARD), 0x77);
                                                   kt_poke8(*cpu, kt_lin(cpu->cs, ANSWER_60), c.answer);
                                                   kt_poke8(*cpu, kt_lin(cpu->cs, ANSWER_63), c.answer);
                                                   cpu->ax = 0x1105, cpu->bx = 0x2222, cpu->cx = 0x0033;
                                                   cpu->dx = 0x4444, cpu->si = 0x5555, cpu->di = 0x6666;
                                                   cpu->bp = 0x7777, cpu->es = 0x1234;
                                                   cpu->flags = 0x0203;
                                               }});
        EXPECT_EQ(r.difference, "");
        std::vector<KtHostCall> calls = translation_calls();
        EXPECT_EQ(calls.size(), (size_t)c.host);
        EXPECT_EQ(word_at(INT60_N), c.int60);
        EXPECT_EQ(word_at(INT63_N), c.int63);
        if (c.carry >= 0) {
            EXPECT_EQ(r.translation.regs.w[12] & RT_CF, c.carry ? RT_CF : 0);
        }
        const uint16_t kept[] = {0x1105, 0x2222, 0x0033, 0x4444, 0x5555, 0x6666, 0x7777};
        for (int i = 0; i < 7; i++) EXPECT_EQ(r.translation.regs.w[i], kept[i]) << i;
        if (c.entry == 0x3161) {
            EXPECT_EQ(byte_at(VORADA_BOARD), c.answer == 0xFF ? 0 : 1);
        }
        if (c.host) {
            EXPECT_EQ(calls[0].number, c.entry == 0x3177 ? 72 : 60);
        }
        if (c.entry == 0x3177 && c.pcm && !calls.empty()) {
            EXPECT_EQ(calls[0].regs.w[2], 0x0033);   // the caller's CX
            EXPECT_EQ(calls[0].regs.w[10], 0x2800);  // ES:DX = the host buffer
            EXPECT_EQ(calls[0].regs.w[3], 0);
        }
        if (c.int63 && c.entry == 0x3177) {
            EXPECT_EQ(word_at(INT63_AX), 0x0305);  // the caller's AL
            EXPECT_EQ(byte_at(INT63_BL), 0);
        }
        if (c.int63 && c.entry == 0x31B0) {
            EXPECT_EQ(word_at(INT63_AX) >> 8, 0);
        }
        if (c.entry == 0x3177 && !c.pcm) {
            EXPECT_TRUE(r.translation.regs.w[12] & RT_ZF);
        }
    }
}

TEST_P(VoradaLibrary, VsyncHookAndItsRemoval) {
    KtDiffRoutine hook = routine(0x30DA, vorada_30da);
    KtDiffResult r = kt_diff_case(cpu, hook, {"hook", [](CpuState* c) {
                                                  pc98_out8(c, 0x02, 0xBD);
                                                  kt_poke16(*c, kt_lin(c->cs, VORADA_VSYNC_COUNT), 0x1234);
                                                  c->ax = 0x1111, c->bx = 0x2222, c->dx = 0x3333;
                                                  c->ds = 0x4321, c->es = 0x5678;
                                                  c->flags = 0x0202;
                                              }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(kt_peek16(*cpu, 0x0A * 4), 0x3148);
    EXPECT_EQ(kt_peek16(*cpu, 0x0A * 4 + 2), seg);
    EXPECT_EQ(byte_at(0x311C), 1);
    EXPECT_EQ(byte_at(0x311D), 0xBD);
    EXPECT_EQ(pc98_in8(cpu, 0x02), 0xB9);
    EXPECT_EQ(word_at(0x315C), 0x3160);
    EXPECT_EQ(word_at(0x315E), seg);

    // Removal while hooked, then again: the vector and the mask once.
    KtDiffRoutine unhook = routine(0x3122, vorada_3122);
    for (int hooked = 1; hooked >= 0; hooked--) {
        SCOPED_TRACE(hooked);
        r = kt_diff_case(cpu, unhook, {"unhook", [hooked](CpuState* c) {
                                           kt_poke16(*c, 0x0A * 4, 0x0ABC);
                                           kt_poke16(*c, 0x0A * 4 + 2, 0x0DEF);
                                           pc98_out8(c, 0x02, 0x00);
                                           kt_poke8(*c, kt_lin(c->cs, 0x311C), (uint8_t)hooked);
                                           kt_poke8(*c, kt_lin(c->cs, 0x311D), 0xBD);
                                           kt_poke16(*c, kt_lin(c->cs, 0x311E), 0x5678);
                                           kt_poke16(*c, kt_lin(c->cs, 0x3120), 0x1234);
                                           c->ds = 0x4321;
                                           c->flags = 0x0202;
                                       }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(kt_peek16(*cpu, 0x0A * 4), hooked ? 0x5678 : 0x0ABC);
        EXPECT_EQ(kt_peek16(*cpu, 0x0A * 4 + 2), hooked ? 0x1234 : 0x0DEF);
        EXPECT_EQ(pc98_in8(cpu, 0x02), hooked ? 0xBD : 0x00);
        EXPECT_EQ(byte_at(0x311C), 0);
    }

    // The handler: the count raised, the hook far-called, then on to the
    // previous handler (both the lone RETF at 3160h here).
    KtDiffRoutine irq = routine(0x3148, vorada_3148);
    irq.far_call = true;
    r = kt_diff_case(cpu, irq, {"irq", [](CpuState* c) {
                                    kt_poke16(*c, kt_lin(c->cs, VORADA_VSYNC_COUNT), 0xFFFF);
                                    kt_poke16(*c, kt_lin(c->cs, 0x315C), 0x3160);
                                    kt_poke16(*c, kt_lin(c->cs, 0x315E), c->cs);
                                    kt_poke16(*c, kt_lin(c->cs, 0x311E), 0x3160);
                                    kt_poke16(*c, kt_lin(c->cs, 0x3120), c->cs);
                                    c->flags = 0x0002;
                                }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(word_at(VORADA_VSYNC_COUNT), 0);
}

// The exit with the scene's frame (ES, DS, the PUSHA block) right below the
// far return to the host, from a hooked scene with PCM on: services 19 and
// 20, the fade to black, every slot stopped, the vector and mask put back,
// the text plane reset, then the frame's registers and the far return.
// The picture loader with the lengths the host may report: its segment in
// AX, the heap moved on by DX x 800h + ((AX + 15) >> 4) paragraphs (DX = 2
// counts 1000h), the picture moved unless BX or CX is FFFFh.
TEST_P(VoradaLibraryHost, LoadPicture) {
    struct Case {
        uint16_t dx, ax, x, y;
        uint16_t paragraphs;
    } cases[] = {{1, 0x0123, 0xFFFF, 50, 0x0813}, {0, 0x7FF1, 16, 0xFFFF, 0x0800},
                 {2, 0, 0xFFFF, 0xFFFF, 0x1000}, {0, 0xFFFF, 64, 32, 0x1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.ax);
        host.story[59] = [c](CpuState* cpu) {
            cpu->ax = c.ax, cpu->dx = c.dx;
            cpu->flags &= (uint16_t)~RT_CF;
        };
        host.calls.clear();
        KtDiffRoutine s = routine(0x3804, vorada_3804);
        uint16_t heap = free_seg;
        KtDiffResult r = kt_diff_case(cpu, s, {"load", [c, heap](CpuState* cpu) {
                                                   link_stubs(cpu);
                                                   kt_poke16(*cpu, kt_lin(cpu->cs, VORADA_PICTURE_FREE), heap);
                                                   KtBytes mag = kt_vorada_mag(8, 16, 87, 47);
                                                   kt_poke_bytes(*cpu, kt_lin(heap, 0), mag);
                                                   kt_poke_bytes(*cpu, kt_lin(cpu->cs, 0x4700), {'P', '.', 'M', 0});
                                                   cpu->ds = cpu->cs, cpu->dx = 0x4700;
                                                   cpu->bx = c.x, cpu->cx = c.y;
                                                   cpu->si = 0x5555, cpu->di = 0x6666, cpu->es = 0x1234;
                                                   cpu->flags = 0x0202;
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.translation.regs.w[0], heap);
        EXPECT_EQ(word_at(VORADA_PICTURE_FREE), (uint16_t)(heap + c.paragraphs));
        uint32_t header = kt_lin(heap, 9);
        EXPECT_EQ(kt_peek16(*cpu, header + 4), c.x == 0xFFFF || c.y == 0xFFFF ? 8 : c.x);
        EXPECT_EQ(kt_peek16(*cpu, header + 10), c.x == 0xFFFF || c.y == 0xFFFF ? 47 : c.y + 31);
        std::vector<KtHostCall> calls = translation_calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].regs.w[10], heap);    // ES:BX = the heap
        EXPECT_EQ(calls[0].regs.w[1], 0);
        EXPECT_EQ(calls[0].regs.w[2], 0xFFFF);   // CX: at most FFFFh bytes
    }
}

// The scroll animation that a script calls at 0140h: its set-up, the frames
// up to the sprite's start and first erase (a stop at the 152nd pass), and a
// whole run to its return after the fade-out.
TEST_P(VoradaLibraryHost, ScrollAnimation) {
    host.story[58] = [](CpuState* c) {
        for (int i = 0; i < 48; i++) kt_poke8(*c, kt_lin(c->es, (uint16_t)(c->di + i)), (uint8_t)(i * 5 % 16));
    };
    KtDiffRoutine s = routine(0x0140, vorada_0140);
    s.max_instructions = 200000000;
    uint16_t sprites = data_seg;
    auto setup = [sprites](CpuState* c) {
        link_stubs(c);
        pages(c, 0, 123);
        kt_poke16(*c, kt_lin(c->cs, (uint16_t)(VORADA_PICTURE_TABLE + 8)), 0x2345);
        kt_poke16(*c, kt_lin(c->cs, VORADA_CEL_BUF_SEG), sprites);
        kt_poke16(*c, kt_lin(sprites, 0), 0x0010);
        kt_poke16(*c, kt_lin(sprites, 2), 0x2000);
        for (uint32_t i = 0; i < 0x4000; i++) kt_poke8(*c, kt_lin(sprites, 0x10) + i, (uint8_t)(i * 37 + 11));
        kt_poke8(*c, kt_lin(c->cs, VORADA_SKIP_ENABLED), 0);
        c->ax = 0x1111, c->bx = 0x2222, c->cx = 0x3333, c->dx = 0x4444, c->si = 0x5555, c->di = 0x6666;
        c->bp = 0x7777, c->es = 0x1234;
        c->flags = 0x0202;
    };
    KtDiffRoutine part = s;
    part.stop_key = 0x02FB;
    part.stop_count = 152;
    KtDiffResult r = kt_diff_case(cpu, part, {"152 passes", setup});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.translation.end, "stop");
    EXPECT_EQ(visits(r.translation, 0x0273), 16);  // one erase of 16 lines, in pass 151
    EXPECT_EQ(word_at(VORADA_SPRITE_FRAME), 152);  // counted before the pass's jump
    EXPECT_EQ(word_at(VORADA_SPRITE_LINE), 0xFF6E + 2);
    r = kt_diff_case(cpu, s, {"to the end", setup});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.translation.end, "return");
    EXPECT_EQ(visits(r.translation, 0x02FB), 764);
    EXPECT_EQ(visits(r.translation, 0x0273), 16 * 545);
    EXPECT_EQ(visits(r.translation, 0x448D), 16 * 32);  // 16 fade-in and 16 fade-out settings
    const uint16_t kept[] = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777};
    for (int i = 0; i < 7; i++) EXPECT_EQ(r.translation.regs.w[i], kept[i]) << i;
}

// The closing text (the counter already past 1400h; the text roll runs
// natively in both runs), the staff roll's set-up and first line, and its
// key wait ended by a skip.
TEST_P(VoradaLibraryHost, ClosingTextAndStaffRoll) {
    KtDiffRoutine closing = routine(0x03CA, vorada_03ca);
    closing.callees.push_back({0x459F, vorada_459f});
    KtDiffResult r = kt_diff_case(cpu, closing, {"closing", [](CpuState* c) {
                                                     link_stubs(c);
                                                     kt_poke16(*c, kt_lin(c->cs, VORADA_VSYNC_COUNT), 0x1400);
                                                     kt_poke_bytes(*c, kt_lin(c->cs, VORADA_TEXT_ROLL_FIRST), {'A', 13, 0});
                                                     kt_poke_bytes(*c, kt_lin(c->cs, VORADA_TEXT_ROLL_SECOND), {'B', 13, 0});
                                                     c->ax = 0x1111, c->si = 0x2222;
                                                     c->flags = 0x0202;
                                                 }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.translation.end, "return");
    EXPECT_EQ(visits(r.translation, 0x44AA), 4 * (9 + 8));  // 00h to F8h, F8h to F1h

    // The set-up and the first line, to the first test of the frame count
    // (the counter runs only under the scene's vsync hook, whose chain to
    // the machine's own handler the two runs do not take alike).
    KtDiffRoutine roll = routine(0x0406, vorada_0406);
    roll.stop_key = 0x0468;
    roll.stop_count = 1;
    r = kt_diff_case(cpu, roll, {"first line", [](CpuState* c) {
                                     link_stubs(c);
                                     pages(c, 0, 21);
                                     c->flags = 0x0202;
                                 }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.translation.end, "stop");
    EXPECT_EQ(visits(r.translation, 0x4545), 4);  // one tick
    EXPECT_EQ(word_at(VORADA_ROLL_SOURCE), 80);
    EXPECT_EQ(word_at(VORADA_ROLL_LINES), 3200);

    KtDiffRoutine key = routine(0x0475, vorada_0475);
    key.pushed = {1, 2, 3, 4, 5, 6, 7, 8, 0x1357, 0x2468};
    story.skip_dx = {0x0010};
    r = kt_diff_case(cpu, key, {"skip", [](CpuState* c) {
                                    link_stubs(c);
                                    kt_poke8(*c, kt_lin(c->cs, VORADA_SKIP_ENABLED), 1);
                                    c->ds = c->cs;
                                    c->flags = 0x0202;
                                }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.translation.end, "return");
    EXPECT_EQ(r.translation.regs.w[9], 0x1357);
}

TEST_P(VoradaLibraryHost, ExitReturnsThroughTheScenesFrame) {
    KtDiffRoutine s = routine(0x3014, vorada_3014);
    s.far_call = true;
    host.calls.clear();
    // PUSHA: AX, CX, DX, BX, SP, BP, SI, DI; then DS, ES.
    s.pushed = {0xA1A1, 0xC1C1, 0xD1D1, 0xB1B1, 0x5151, 0xB2B2, 0x5252, 0xD2D2, 0x1357, 0x2468};
    uint16_t frame_sp = (uint16_t)(s.sp - 4 - 2 * s.pushed.size());
    KtDiffResult r = kt_diff_case(cpu, s, {"exit", [frame_sp](CpuState* c) {
                                              link_stubs(c);
                                              kt_poke16(*c, kt_lin(c->cs, VORADA_HOST_SS), c->ss);
                                              kt_poke16(*c, kt_lin(c->cs, VORADA_HOST_SP), frame_sp);
                                              kt_poke8(*c, kt_lin(c->cs, VORADA_PCM_FLAG), 1);
                                              for (int i = 0; i < 48; i++)
                                                  kt_poke8(*c, kt_lin(c->cs, (uint16_t)(VORADA_PALETTE + i)), (uint8_t)(i % 16));
                                              for (int i = 0; i < 4; i++)
                                                  kt_poke8(*c, kt_lin(c->cs, (uint16_t)(VORADA_CEL_CHANNELS + 4 * i)), 2);
                                              kt_poke8(*c, kt_lin(c->cs, 0x311C), 1);
                                              kt_poke8(*c, kt_lin(c->cs, 0x311D), 0xBD);
                                              kt_poke16(*c, kt_lin(c->cs, 0x311E), 0x5678);
                                              kt_poke16(*c, kt_lin(c->cs, 0x3120), 0x1234);
                                              pc98_out8(c, 0x02, 0x00);
                                              c->ax = 0x1111, c->bx = 0x2222, c->si = 0x3333, c->ds = 0x4321;
                                              c->flags = 0x0202;
                                          }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.translation.end, "return");
    const uint16_t regs[] = {0xA1A1, 0xB1B1, 0xC1C1, 0xD1D1, 0x5252, 0xD2D2, 0xB2B2};  // AX BX CX DX SI DI BP
    for (int i = 0; i < 7; i++) EXPECT_EQ(r.translation.regs.w[i], regs[i]) << i;
    EXPECT_EQ(r.translation.regs.w[9], 0x1357);   // DS
    EXPECT_EQ(r.translation.regs.w[10], 0x2468);  // ES
    std::vector<KtHostCall> calls = translation_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].number, 19);
    EXPECT_EQ(rt_lo(calls[0].regs.w[3]), 0x0A);  // DL
    EXPECT_EQ(calls[1].number, 20);
    EXPECT_EQ(word_at(INT63_N), 1);  // the PCM stop
    EXPECT_EQ(visits(r.translation, 0x44AA), 64);
    for (int i = 0; i < 4; i++) EXPECT_EQ(byte_at((uint16_t)(VORADA_CEL_CHANNELS + 4 * i)), 0) << i;
    EXPECT_EQ(kt_peek16(*cpu, 0x0A * 4), 0x5678);
    EXPECT_EQ(kt_peek16(*cpu, 0x0A * 4 + 2), 0x1234);
    EXPECT_EQ(pc98_in8(cpu, 0x02), 0xBD);
}

TEST_P(VoradaLibrary, TextPlaneResetAndShift) {
    auto text = [](CpuState* c) {
        for (uint32_t i = 0; i < 0x4000; i++) kt_poke8(*c, 0xA0000 + i, (uint8_t)(i * 13 + 7));
        c->ax = 0x1111, c->cx = 0x2222, c->si = 0x3333, c->di = 0x4444;
        c->flags = 0x0202;
    };
    KtDiffResult r = kt_diff_case(cpu, routine(0x31DB, vorada_31db), {"reset", text});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(visits(r.translation, 0x320D), 26 * 80);
    EXPECT_EQ(visits(r.translation, 0x3211), 26);
    EXPECT_EQ(kt_peek16(*cpu, 0xA0000 + 25 * 160 + 158), 0x0020);
    EXPECT_EQ(kt_peek8(*cpu, 0xA2000 + 25 * 160 + 158), 0xE1);
    EXPECT_EQ(kt_diff_case(cpu, routine(0x3217, vorada_3217), {"shift", text}).difference, "");
}

std::string build_name(const testing::TestParamInfo<const ModuleDescriptor*>& i) {
    return i.param == &vorada_module ? "Japanese" : "English";
}
INSTANTIATE_TEST_SUITE_P(Builds, VoradaLibrary, testing::Values(&vorada_module, &en_vorada_module), build_name);
INSTANTIATE_TEST_SUITE_P(Builds, VoradaLibraryHost, testing::Values(&vorada_module, &en_vorada_module), build_name);

}  // namespace

}  // namespace en_vorada_library_test
