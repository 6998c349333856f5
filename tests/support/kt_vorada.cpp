/*
 * Builds made-up inputs for the vorada program, sets the machine up to run its code, and works out
 * the pictures and glyph cells it is compared with. The fixtures stack: the first reserves
 * segments and places the image, the second moves the image into a host's overlay segment, and the
 * third links the two and feeds text. Segments must be set before the image is placed, and linking
 * needs the placed image. The models are plain pixel loops that run none of the translated code.
 */
#include "tests/support/kt_vorada.h"

#include <gtest/gtest.h>
#include <string.h>

#include "runtime/dos/dos.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "translated/ja/vorada/vorada.h"
#include "translated/programs/programs.h"

KtImage kt_vorada_image() {
    KtImage image = kt_image(0, KT_VORADA_IMAGE_SIZE);
    // Each scene gets its own entry offset, 11 bytes apart and stored low byte first: scene 2
    // gives 0086h, bytes 86 00.
    for (uint16_t n = 0; n < VORADA_SCENE_COUNT; n++) {
        uint16_t entry = (uint16_t)(0x0070 + 11 * n);
        kt_image_put(image, (uint16_t)(VORADA_SCENE_TABLE + 2 * n), {(uint8_t)entry, (uint8_t)(entry >> 8)});
    }
    kt_image_put_text(image, 0x000E, "kt vorada image.");
    kt_image_put(image, VORADA_SHOWN_PAGE, {0, 1});
    return image;
}

// The lead bytes are letters 41h-5Ah, so the first zero byte is the start of the header, however
// long the lead is.
KtBytes kt_vorada_mag(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, size_t lead, size_t tail) {
    KtBytes b;
    for (size_t i = 0; i < lead; i++) b.push_back((uint8_t)(0x41 + i % 26));
    const uint16_t w[4] = {x1, y1, x2, y2};
    b.insert(b.end(), {0x00, 0x00, 0x00, 0x00});
    for (uint16_t v : w) {
        b.push_back((uint8_t)v);
        b.push_back((uint8_t)(v >> 8));
    }
    for (size_t i = 0; i < tail; i++) b.push_back((uint8_t)(i * 7 + 1));
    return b;
}

void KtVoradaTest::SetUp() {
    KtProgramTest::SetUp();
    data_seg = dos_lower_mem_top(0x1000);
    seg = dos_lower_mem_top(0x0480);
    stack_seg = dos_lower_mem_top(0x0100);
}

void KtVoradaTest::place() {
    kt_program_place(cpu, image, real ? real : &vorada_module, seg, stack_seg, twin, twin_head);
}

// Flags and return address are copied from before, so a difference in them is never reported. Both
// records are by value, so the caller's stay as they were.
std::string kt_vorada_changed(KtRegs before, KtRegs after) {
    enum { FLAGS = 12, RET_IP = 13, RET_CS = 14 };
    after.w[FLAGS] = before.w[FLAGS];
    after.w[RET_IP] = before.w[RET_IP];
    after.w[RET_CS] = before.w[RET_CS];
    return kt_changed(before, after);
}

// The sides widen to whole bytes: x1 = 13 gives X0 = 8, x2 = 50 gives X1 = 55. Nothing is clipped,
// so the frame with its margins (4 left and above, 16 right, 12 below) must lie on the page.
void kt_vorada_frame_model(KtPixels& p, int page, int x1, int y1, int x2, int y2, int inner, int outer) {
    int X0 = (x1 / 8) * 8, X1 = (x2 / 8) * 8 + 7, Y0 = y1, Y1 = y2;
    auto in = [](int x, int y, int l, int t, int r, int b) { return x >= l && x <= r && y >= t && y <= b; };
    for (int y = Y0 - 4; y <= Y1 + 12; y++)
        for (int x = X0 - 4; x <= X1 + 16; x++) {
            uint8_t& px = p.at(page, x, y);
            if (in(x, y, X0, Y0, X1, Y1)) continue;
            if (in(x, y, X0 - 2, Y0 - 2, X1 + 2, Y1 + 2)) {
                px = (uint8_t)inner;
                continue;
            }
            if (in(x, y, X0 - 4, Y0 - 4, X1 + 4, Y1 + 4)) {
                px = (uint8_t)outer;
                continue;
            }
            // The right and lower shadow strips are checkerboards, each counting rows from its own
            // top. Where they overlap at the corner either one darkens a pixel, so an odd frame
            // height puts them out of step and the corner turns solid.
            bool dark = false;
            if (in(x, y, X1 + 5, Y0 + 4, X1 + 16, Y1 + 12) && ((x & 7) + (y - Y0 - 4)) % 2 == 1) dark = true;
            if (in(x, y, X0 + 8, Y1 + 5, X1 + 16, Y1 + 12) && ((x & 7) + (y - Y1 - 5)) % 2 == 1) dark = true;
            if (dark) px = 0;
        }
}

void KtVoradaHostTest::SetUp() {
    KtVoradaTest::SetUp();
    kt_host_install(cpu, &host, 0x1000);
    story.folder = game_dir;
    kt_host_story_services(&story);
    // Replaces the segment taken by the base set-up, so a later place() puts the image in the
    // host's overlay.
    seg = host.overlay;
}

void KtVoradaHostTest::TearDown() {
    kt_host_uninstall(cpu);
    KtVoradaTest::TearDown();
}

// place() runs first because it supplies the twin that the host is given at the end. DS and ES
// carry arguments into the call and are set back to the driver segment afterwards.
void KtVoradaHostTest::link() {
    place();
    cpu->ds = host.load;
    cpu->si = KT_HOST_STORY_DISPATCH;
    cpu->es = free_seg;
    cpu->di = 0;
    cpu->bx = map_seg;
    EXPECT_TRUE(kt_near_call(*cpu, vorada_0026, 0xBEEF));
    cpu->ds = cpu->es = seg;
    host.overlay_module = twin;
}

// The ROM offset is derived from the character generator registers, so they are borrowed here and
// restored at the end. Line bit 20h picks the left half. Offset 0 fails the test and is not
// written.
void kt_vorada_put_kanji(uint8_t row, uint8_t cell, const uint8_t pattern[16][2]) {
    uint8_t high = video_kanji.cg_code_high, low = video_kanji.cg_code_low, at_line = video_kanji.cg_line;
    for (int line = 0; line < 16; line++)
        for (int half = 0; half < 2; half++) {
            video_kanji.cg_code_high = row;
            video_kanji.cg_code_low = cell;
            video_kanji.cg_line = (uint8_t)(line | (half == 0 ? 0x20 : 0));
            uint32_t at = video_kanji_rom_offset();
            EXPECT_NE(at, 0u);
            if (at) video_kanji.font_rom[at] = pattern[line][half];
        }
    video_kanji.cg_code_high = high, video_kanji.cg_code_low = low, video_kanji.cg_line = at_line;
}

void kt_vorada_put_single(uint8_t code, const uint8_t lines[16]) {
    for (int line = 0; line < 16; line++) video_kanji.font_rom[0x800 + code * 16 + line] = lines[line];
}

// Only the low four bits count: n = 5 gives 33h.
uint8_t kt_vorada_doubled(int n) {
    uint8_t t = 0;
    for (int b = 0; b < 4; b++)
        if (n >> b & 1) t |= (uint8_t)(3 << (2 * b));
    return t;
}

// One font pixel covers 2 x 2 screen pixels. Set pixels are 15; an unset one takes c when the
// pixel above or above-left is set. Reads outside the pattern count as unset, so the shadow is cut
// at the cell's edge.
void kt_vorada_cell_model(const uint8_t pattern[16][2], int c, KtVoradaCell& want) {
    auto font = [&](int fx, int fy) {
        return fx >= 0 && fx < 16 && fy >= 0 && fy < 16 && (pattern[fy][fx / 8] >> (7 - fx % 8) & 1);
    };
    memset(want, 0, sizeof(KtVoradaCell));
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            int fx = x / 2, fy = y / 2;
            int colour = font(fx, fy) ? 15 : (font(fx, fy - 1) || font(fx - 1, fy - 1)) ? c : 0;
            for (int p = 0; p < 4; p++)
                if (colour >> p & 1) want[p][y][x / 8] |= (uint8_t)(0x80 >> (x % 8));
        }
}

void KtVoradaRollTest::SetUp() {
    KtVoradaHostTest::SetUp();
    link();
    put_byte(VORADA_SKIP_ENABLED, 1);
}

// The skip answers are zeros up to entry skip_from, which is 0010h: 3 gives 0, 0, 10h. FFh gives
// zeros throughout. skip_from must be at least 1, as 0 would wrap to a huge count.
void KtVoradaRollTest::text(const KtBytes& bytes, uint8_t skip_from) {
    story.skip_dx.assign(skip_from - 1u, 0x0000);
    story.skip_dx.push_back(skip_from == 0xFF ? 0x0000 : 0x0010);
    story.skip_at = 0;
    host.calls.clear();
    kt_poke_bytes(*cpu, kt_lin(data_seg, 0x100), bytes);
    cpu->ds = data_seg;
    cpu->si = 0x100;
    // Each text row is filled with its own number, so a moved row can be told by its words: row 5
    // holds 3005h from offset 800.
    for (int row = 0; row < 26; row++)
        for (int col = 0; col < 80; col++) kt_poke16(*cpu, kt_lin(0xA000, (uint16_t)(row * 160 + col * 2)), (uint16_t)(0x3000 + row));
}

std::vector<uint8_t> kt_port_values(const std::vector<KtPortAccess>& log) {
    std::vector<uint8_t> v;
    for (const KtPortAccess& a : log) v.push_back(a.value);
    return v;
}
