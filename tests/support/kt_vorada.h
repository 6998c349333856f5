// Test support for the visual-scene overlay "VORADA.COM": a synthetic overlay
// image with its scene table and first variable values at their offsets; the
// image placed at an overlay segment of its own with a twin of the real
// descriptor; near calls of its routines on a stack of their own; MAG
// picture headers as the routines read them.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/kt_host.h"
#include "tests/support/kt_program.h"
#include "tests/support/kt_virura.h"

// The image: 4605h bytes loaded at offset 0, the scene table (scene n at
// 0070h + 11n), the shown page 0 and the drawing page 1, every other byte 0
// except a mark at 000Eh-001Fh (so that the first 32 bytes name the image).
enum { KT_VORADA_IMAGE_SIZE = 0x4605 };
KtImage kt_vorada_image();

// A MAG picture in memory as the routines read it: `lead` bytes other than
// 00h (identification and comment), then the header, whose first byte is
// 00h, with x1, y1, x2, y2 at +4 ... +10, then `tail` bytes.
KtBytes kt_vorada_mag(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, size_t lead = 9,
                      size_t tail = 64);

// What the frame around the picture (x1, y1)-(x2, y2) leaves on `page` of
// the pixels: four pixels round its byte-aligned rectangle, the two next to
// it in the inner colour and the outer two in the outer one, and the
// checkerboard shadow of colour 0 twelve pixels right and eight lines down
// where the frame does not lie (the right part from line 4 with the
// checkerboard's phase from there, the bottom part from line H + 4 with its
// own). The picture itself is left as it is.
void kt_vorada_frame_model(KtPixels& p, int page, int x1, int y1, int x2, int y2, int inner, int outer);

// The register words that differ between two snapshots, as kt_changed names
// them, leaving out flags, ret_ip and ret_cs (what every call of a routine
// that keeps the registers may change).
std::string kt_vorada_changed(KtRegs before, KtRegs after);

// Writes the 16 lines of a double-byte glyph into the machine's font image
// at window codes (row, cell): pattern[line][0] the left half (read with bit
// 5 of the line set), [1] the right half.
void kt_vorada_put_kanji(uint8_t row, uint8_t cell, const uint8_t pattern[16][2]);
// The 16 lines of the single-byte glyph of `code`.
void kt_vorada_put_single(uint8_t code, const uint8_t lines[16]);
// A nibble table byte that doubles every bit (bit 3 of n to bits 7-6, ...).
uint8_t kt_vorada_doubled(int n);
// The four plane images (plane, line, byte) of a 32 x 32 cell as the glyph
// fetch must build it with the doubling nibble table: each font pixel a 2 x 2
// block of colour 15; each font pixel's shadow, the pixel and the one to its
// right one font row lower, in colour c wherever the glyph is not; nothing
// below the last row or past the right edge.
typedef uint8_t KtVoradaCell[4][32][4];
void kt_vorada_cell_model(const uint8_t pattern[16][2], int c, KtVoradaCell& want);

// Fixture: the machine as KtProgramTest starts it, the image placed at an
// overlay segment of its own, a stack segment beside it.
class KtVoradaTest : public KtProgramTest {
  protected:
    KtImage image = kt_vorada_image();
    uint16_t seg = 0;        // the overlay's segment (the main program's enemy-overlay area)
    uint16_t stack_seg = 0;  // the host's stack
    uint16_t data_seg = 0;   // 64 KB free for pictures, cels and names
    const ModuleDescriptor* real = nullptr;  // the descriptor twinned: "VORADA.COM" unless set
    const ModuleDescriptor* twin = nullptr;
    uint8_t twin_head[32] = {0};

    void SetUp() override;
    // Copies the image to seg:0000h, makes the twin of the real descriptor
    // over it the module list, and sets CS = DS = ES = seg, SS:SP =
    // stack_seg:0F00h, module and load_seg as the dispatcher sets them for the
    // overlay, IF set, DF clear.
    void place();
    // Near call with return offset ret_ip (CS = the overlay's segment).
    bool call(TranslatedFn fn, uint16_t ret_ip = 0xBEEF) { return kt_near_call(*cpu, fn, ret_ip); }

    uint8_t byte_at(uint16_t off) { return kt_peek8(*cpu, kt_lin(seg, off)); }
    uint16_t word_at(uint16_t off) { return kt_peek16(*cpu, kt_lin(seg, off)); }
    void put_byte(uint16_t off, uint8_t v) { kt_poke8(*cpu, kt_lin(seg, off), v); }
    void put_word(uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(seg, off), v); }
};

// Fixture: the overlay in the fake main program's enemy-overlay area with the
// story services' scripts, for the routines that call the host.
class KtVoradaHostTest : public KtVoradaTest {
  protected:
    KtHost host;
    KtHostStory story;
    static constexpr uint16_t free_seg = 0x3000;  // free memory for pictures
    static constexpr uint16_t map_seg = 0x2800;   // the host buffer

    void SetUp() override;
    void TearDown() override;
    // The overlay placed and its host link set as a scene entry sets it
    // (DS:SI = the story dispatcher, ES:DI = free_seg:0000h, BX = map_seg);
    // DS = ES = the overlay's segment after it.
    void link();
};

// Fixture: the rolling text with the host's skip answers (the skip test asks
// the host at every step; a skip leaves through the scene's exit). The
// overlay linked at SetUp under `real` as a subclass set it before.
class KtVoradaRollTest : public KtVoradaHostTest {
  protected:
    void SetUp() override;
    size_t skip_calls() { return kt_host_calls_of(60, true).size(); }
    uint16_t cell(int row, int col) { return kt_peek16(*cpu, kt_lin(0xA000, (uint16_t)(row * 160 + col * 2))); }
    // The text at data_seg:0100h; the host reports a skip from its call
    // numbered skip_from on (FFh: none). Rows 0-25 marked with their numbers
    // (3000h + row).
    void text(const KtBytes& bytes, uint8_t skip_from);
};

// The values of a port log (kt_grp.h).
struct KtPortAccess;
std::vector<uint8_t> kt_port_values(const std::vector<KtPortAccess>& log);
