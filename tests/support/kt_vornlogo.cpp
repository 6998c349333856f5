/*
 * Builds a synthetic logo program and runs it, or single routines of it, in the test machine. An
 * assembled listing and fixed data tables make up a load image, which is either wrapped as an EXE
 * file for the DOS loader or copied straight to a fixed segment for routine calls. The fixture
 * holds its own entry table, and install() chooses the descriptor by comparing that table with the
 * real one, so replacements and scenarios have to be set before it. run() needs install() first,
 * while run_child() and load_in_place() call it themselves.
 */
#include "tests/support/kt_vornlogo.h"

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"

#include <stdio.h>
#include <string.h>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/video.h"
#include "translated/programs/programs.h"

const char* const KT_LOGO_MESSAGE_1 = "Fault no. ";
const char* const KT_LOGO_MESSAGE_2 = " at ";
const char* const KT_LOGO_MESSAGE_3 = "\r\n";

static KtLogoData make_data() {
    KtLogoData d;
    // The picture below is drawn with |=, so its bytes have to start at zero.
    memset(&d, 0, sizeof d);
    // Colour c sets plane p where bit p of c is set; planes 1 and 3 of the
    // colours above 7 carry a dither, so that no two planes of a colour are
    // alike by accident.
    for (int c = 0; c < 16; c++)
        for (int p = 0; p < 4; p++) {
            // Colour 9 (1001b) comes out as FFh, 24h, 00h, DBh for planes 0 to 3.
            uint8_t b = (c >> p) & 1 ? 0xFF : 0x00;
            if (c >= 8 && (p & 1)) b ^= 0x24;
            d.tiles[c][p] = b;
        }
    for (int j = 0; j < 16; j++) {
        uint8_t* a = d.palette_a + 3 * j;
        uint8_t* b = d.palette_b + 3 * j;
        uint8_t* c = d.palette_c + 3 * j;
        // green, red, blue; colour 0 of palette A is black.
        a[0] = (uint8_t)(j ? (j * 5) & 15 : 0);
        a[1] = (uint8_t)(j ? 15 - (j & 7) : 0);
        a[2] = (uint8_t)(j ? (j * 9 + 4) & 15 : 0);
        b[0] = 15;
        b[1] = (uint8_t)((j * 3) & 15);
        b[2] = (uint8_t)(j / 2);
        c[0] = (uint8_t)((j * 7) & 15);
        c[1] = (uint8_t)j;
        c[2] = 3;
    }
    for (int p = 0; p < 256; p++) d.wave[p] = (uint8_t)p;  // a ramp
    // The picture: a border, a checker of 16-pixel squares and a diagonal.
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 320; x++) {
            bool set = x < 3 || x >= 317 || y < 2 || y >= 98 || (((x / 16) ^ (y / 10)) & 1) || (x / 3 == y);
            // A line is 320 / 8 = 40 bytes, and bit 7 is the leftmost pixel: x = 10 sets 20h in
            // byte 1 of its line. The 100 lines fill the 4000 bytes exactly.
            if (set) d.picture[y * 40 + x / 8] |= (uint8_t)(0x80 >> (x & 7));
        }
    for (int i = 0; i < VORNLOGO_SONG_BYTES; i++) d.song[i] = (uint8_t)(i * 7 + 3);
    // The song's pattern repeats every 256 bytes; here the XOR with i >> 8 makes each 256-byte
    // block differ from the one before, so a copy displaced by a whole block can be told apart.
    for (int i = 0; i < VORNLOGO_EFFECT_BYTES; i++) d.effects[i] = (uint8_t)((i * 13 + 5) ^ (i >> 8));
    static const uint8_t vectors[VORNLOGO_VECTOR_COUNT] = {0x00, 0x02, 0x09, 0x1B, 0x23, 0x24, 0x34,
                                                           0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B,
                                                           0x3C, 0x3D, 0x3E, 0x3F, 0x75};
    memcpy(d.vectors, vectors, sizeof vectors);
    d.heap_paragraphs = 0x0123;
    return d;
}

const KtLogoData& kt_logo_data() {
    static const KtLogoData d = make_data();
    return d;
}

// The program's code at its offsets in the load image (the run-time segment
// 0051h begins at 0510h), its segment words as a load at segment L leaves
// them.
extern const char* const kt_vornlogo_listing_body;  // kt_vornlogo_listing_body.asm
std::string kt_logo_listing_at(uint16_t L) {
    char defines[64];
    // nasm takes a hex number with the h suffix only if it starts with a digit. Five places for a
    // 16-bit value always give a leading 0, as in 0A051h.
    snprintf(defines, sizeof defines, "%%define RT_SEG %05Xh\n%%define DATA_SEG %05Xh\n",
             (uint16_t)(L + VORNLOGO_RT_SEG), (uint16_t)(L + VORNLOGO_DATA_SEG));
    return kt_listing_head(0) + defines + kt_vornlogo_listing_body;
}
std::string kt_logo_listing() { return kt_logo_listing_at(0); }

KtImage kt_logo_image() {
    const KtLogoData& d = kt_logo_data();
    const uint16_t rt = VORNLOGO_RT_SEG * 16, data = VORNLOGO_DATA_SEG * 16;
    // The image ends where the current palette begins, so the data segment from that offset on is
    // not part of the file.
    KtImage im = kt_image(0, data + VORNLOGO_CURRENT_PALETTE);
    KtBytes code;
    std::string error;
    EXPECT_TRUE(kt_nasm(kt_logo_listing(), &code, &error)) << error;
    // The code goes in first, and the tables put after it replace whatever the listing has at
    // their offsets.
    kt_image_put(im, 0x0000, code);
    kt_image_put(im, rt + VORNLOGO_VECTOR_TABLE, KtBytes(d.vectors, d.vectors + VORNLOGO_VECTOR_COUNT));
    // The string made from the pointer stops before the ending zero, so it is added again for the
    // image.
    kt_image_put_text(im, rt + VORNLOGO_MESSAGE_1, std::string(KT_LOGO_MESSAGE_1) + '\0');
    kt_image_put_text(im, rt + VORNLOGO_MESSAGE_2, std::string(KT_LOGO_MESSAGE_2) + '\0');
    kt_image_put_text(im, rt + VORNLOGO_MESSAGE_3, std::string(KT_LOGO_MESSAGE_3) + '\0');
    kt_image_put(im, rt + VORNLOGO_STD_NAME, KtBytes{0});  // empty name
    kt_image_put(im, data + VORNLOGO_TILES, KtBytes(&d.tiles[0][0], &d.tiles[0][0] + 64));
    kt_image_put(im, data + VORNLOGO_SONG, KtBytes(d.song, d.song + sizeof d.song));
    kt_image_put(im, data + VORNLOGO_EFFECTS, KtBytes(d.effects, d.effects + sizeof d.effects));
    kt_image_put(im, data + VORNLOGO_PICTURE, KtBytes(d.picture, d.picture + sizeof d.picture));
    kt_image_put(im, data + VORNLOGO_WAVE, KtBytes(d.wave, d.wave + sizeof d.wave));
    kt_image_put(im, data + VORNLOGO_PALETTE_A, KtBytes(d.palette_a, d.palette_a + 48));
    kt_image_put(im, data + VORNLOGO_PALETTE_B, KtBytes(d.palette_b, d.palette_b + 48));
    kt_image_put(im, data + VORNLOGO_PALETTE_C, KtBytes(d.palette_c, d.palette_c + 48));
    kt_image_put(im, data + VORNLOGO_HEAP_PARAGRAPHS,
                 KtBytes{(uint8_t)d.heap_paragraphs, (uint8_t)(d.heap_paragraphs >> 8)});
    return im;
}

KtBytes kt_logo_exe(const KtImage& image) {
    // The memory asked for reaches the top of the stack: 0C8Ah + 4000h / 16 = 108Ah paragraphs.
    return kt_mz_file(image, KT_LOGO_STACK_SEG + KT_LOGO_STACK_SP / 16, 0x0000, 0x03A5, KT_LOGO_STACK_SEG,
                      KT_LOGO_STACK_SP);
}

// ---------------------------------------------------------------------------
// Resident drivers.

enum : uint16_t { DRIVER_PARAGRAPHS = 0x380, EFFECT_BUFFER = 0x0400, EFFECT_CX = 0x1234 };

void kt_logo_install_drivers(CpuState* cpu, uint8_t guard) {
    // Of the 380h paragraphs, the effect segment fills 20h to 31Fh and the song segment 320h to
    // 35Fh.
    uint16_t segment = dos_lower_mem_top(DRIVER_PARAGRAPHS);
    kt_sound.song_seg = (uint16_t)(segment + 0x320);
    kt_sound.song_off = 0x0010;
    kt_sound.song_length = VORNLOGO_SONG_BYTES;
    kt_sound.effect_seg = (uint16_t)(segment + 0x20);
    kt_sound.effect_off = EFFECT_BUFFER;
    kt_sound.effect_cx = EFFECT_CX;
    // Stepping the segment once per 16 bytes keeps the offset within 0-15. The fill starts at
    // offset 0, so the 400h bytes before the effect buffer hold the guard value too, and a write
    // ahead of the buffer shows up.
    for (uint32_t i = 0; i < 0x300u * 16; i++)
        rt_write8(cpu, (uint16_t)(segment + 0x20 + i / 16), (uint16_t)(i % 16), guard);
    for (uint32_t i = 0; i < 0x40u * 16; i++)
        rt_write8(cpu, (uint16_t)(kt_sound.song_seg + i / 16), (uint16_t)(i % 16), guard);
    kt_sound_install(cpu);
}

// ---------------------------------------------------------------------------
// Entries and scenarios.

void KtLogoEntries::replace(uint16_t seg, uint16_t off, TranslatedFn fn) {
    // The table's extra last row is not searched. An address that is not found fails the test, so
    // a probe cannot silently stay out of the run.
    for (int i = 0; i < VORNLOGO_ENTRY_COUNT; i++)
        if (rows[i].seg == seg && rows[i].off == off) {
            rows[i].func = fn;
            return;
        }
    ADD_FAILURE() << "no entry " << seg << ":" << off;
}

KtLogoEntries kt_logo_entries() {
    KtLogoEntries e;
    memcpy(e.rows, vornlogo_entries, sizeof e.rows);
    return e;
}

void kt_logo_set_scenario(KtLogoEntries* entries, KtLogoScenario scenario) {
    // 0000:03A5h is also the start address in the EXE header, so the loader's first jump lands in
    // the scenario.
    entries->replace(0, 0x03A5, scenario);
}

std::string kt_logo_message(int code, uint16_t seg, uint16_t off) {
    char b[64];
    // The code is cut to one byte and padded to three digits: 258 prints as 002.
    snprintf(b, sizeof b, "%s%03d%s%04X:%04X", KT_LOGO_MESSAGE_1, code & 0xFF, KT_LOGO_MESSAGE_2, seg, off);
    // The console drops carriage returns.
    std::string third;
    for (const char* p = KT_LOGO_MESSAGE_3; *p; p++)
        if (*p != '\r') third += *p;
    return std::string(b) + third;
}

// ---------------------------------------------------------------------------
// Fixture.

void KtLogoTest::SetUp() {
    KtProgramTest::SetUp();
    image = kt_logo_image();
    entries = kt_logo_entries();
    kt_int_reset();
    // Both pages start with noise, so that every clear has to happen.
    uint32_t s = 12345;
    // The seed is fixed, so every run starts with the same noise. Bits 16-23 are used because the
    // low bits of such a generator repeat after short periods.
    for (int i = 0; i < VIDEO_VRAM_BYTES; i++) {
        s = s * 1103515245u + 12345u;
        video_vram.vram_bytes[i] = (uint8_t)(s >> 16);
    }
}

void KtLogoTest::TearDown() {
    kt_int_reset();
    KtProgramTest::TearDown();
}

void KtLogoTest::install() {
    // The descriptor is static because it is registered by address, and each install() overwrites
    // it. Its entry pointer leads into this fixture's table and is good only while the fixture
    // lives.
    static ModuleDescriptor descriptor;
    uint8_t first32[32];
    memcpy(first32, image.file.data(), sizeof first32);
    descriptor = rt_module_twin(&vornlogo_module, first32);
    descriptor.entries = entries.rows;
    // The image's first bytes are the program's own: with the entry table
    // unchanged the real descriptor finds it.
    bool real = descriptor.signature == vornlogo_module.signature &&
                memcmp(entries.rows, vornlogo_entries, sizeof entries.rows) == 0;
    twin = real ? &vornlogo_module : &descriptor;
    kt_program_add(twin);
    put_game_file("VORNLOGO.EXE", kt_logo_exe(image));
}

void KtLogoTest::load_in_place() {
    install();
    const uint16_t L = KT_LOGO_LOAD_SEG, psp = (uint16_t)(L - 0x10);
    // The bytes are copied as the file stores them, with no relocation: their segment words are
    // those of a load at segment 0.
    memcpy(cpu->mem + L * 16u, image.file.data(), image.file.size());
    rt_write16(cpu, psp, 0x0002, 0xA000);
    // The size is rounded up to whole paragraphs, so a partly filled last one is counted.
    rt_module_add(twin, L, (uint16_t)((image.file.size() + 15) / 16));
    cpu->cs = L;
    cpu->ds = data_seg();
    cpu->es = psp;
    cpu->ss = (uint16_t)(L + KT_LOGO_STACK_SEG);
    cpu->sp = KT_LOGO_STACK_SP;
    cpu->module = twin;
    cpu->load_seg = L;
}

bool KtLogoTest::far_call(uint16_t rel_seg, TranslatedFn fn, uint16_t return_ip) {
    const uint16_t L = KT_LOGO_LOAD_SEG;
    // Segment, then offset, are pushed as a far CALL does. CS has to name the called segment while
    // fn runs and is set back to L afterwards.
    rt_push16(cpu, L);
    rt_push16(cpu, return_ip);
    cpu->cs = (uint16_t)(L + rel_seg);
    rt_call(cpu, fn);
    cpu->cs = L;
    return cpu->ret_cs == L && cpu->ret_ip == return_ip;
}

bool KtLogoTest::near_call(uint16_t rel_seg, TranslatedFn fn, uint16_t return_ip) {
    // Only the offset is pushed, and unlike far_call this does not set CS back to L.
    cpu->cs = (uint16_t)(KT_LOGO_LOAD_SEG + rel_seg);
    rt_push16(cpu, return_ip);
    rt_call(cpu, fn);
    return cpu->ret_ip == return_ip;
}

int32_t KtLogoTest::run() { return dos_run_file(cpu, "VORNLOGO.EXE", ""); }

KtChild KtLogoTest::run_child() {
    install();
    return run_in_child("VORNLOGO.EXE");
}
