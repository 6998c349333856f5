// Test support for the graphics driver "VIRURA.COM": a synthetic driver image
// with the service table, the constant tables and the variables at their
// offsets; the image placed at a driver segment of its own with a twin of the
// real descriptor; services called as the main program's gate calls them;
// snapshots of both graphics pages and a pixel model of them; the cycle
// charge of port accesses at the machine's rate.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_program.h"
#include "translated/programs/programs.h"

// ---------------------------------------------------------------------------
// The synthetic image (5A00h bytes, loaded at offset 0).

// Word n of the service table: distinct offsets of the driver's far services.
extern const uint16_t kt_virura_services[38];
// Width table word w (0-40): the offset of the put routine for width w
// (widths 0 and 1 have none: the width-2 routine is put there).
uint16_t kt_virura_width_routine(int w);
// Tile byte of plane k for colour c in the image's colour table: not the
// colour's own bits, so that a test sees the table read.
uint8_t kt_virura_tile(int colour, int plane);
// Word n of the widening table: each bit of n doubled, leftmost pixels in
// the low byte (the byte stored first).
uint16_t kt_virura_widened(uint8_t n);

// The image: service table, width table, colour table, pixel masks 80h >> i,
// row offsets 80 y, widening table, and first values of the variables
// (grp_page 1, grp_screen_lines 400, row window 0 to 12, everything else 0).
// The code bytes are 90h.
KtImage kt_virura_image();
void kt_virura_put_word(KtImage& image, uint16_t offset, uint16_t w);
void kt_virura_put_byte(KtImage& image, uint16_t offset, uint8_t b);
// The differential runner's record for a routine of the driver: the image
// with a listing's bytes from offset `from` on, at the driver segment, the
// stack inside the driver area above the image, the tile colour (4739h) run
// natively by both runs; under `module` (null: VIRURA.COM's descriptor).
KtDiffRoutine kt_virura_diff_routine(uint16_t seg, const KtBytes& code, uint16_t from, uint16_t entry,
                                     TranslatedFn fn, const ModuleDescriptor* module = nullptr);

// ---------------------------------------------------------------------------
// Graphics pages.

// Both pages as the machine holds them (page, plane, offset).
struct KtVram {
    std::vector<uint8_t> bytes;  // VIDEO_VRAM_BYTES
    uint8_t at(int page, int plane, uint32_t offset) const {
        return bytes[(size_t)page * VIDEO_PAGE_BYTES + (size_t)plane * VIDEO_PLANE_BYTES + offset];
    }
    uint8_t& at(int page, int plane, uint32_t offset) {
        return bytes[(size_t)page * VIDEO_PAGE_BYTES + (size_t)plane * VIDEO_PLANE_BYTES + offset];
    }
};
KtVram kt_vram_snapshot();
void kt_vram_restore(const KtVram& v);
// Every byte of both pages from a seeded generator.
KtVram kt_vram_random(uint32_t seed);
// The same bytes put in both pages (kt_vram_restore(kt_vram_random(seed))).
void kt_vram_restore_random(uint32_t seed);
// "" when equal, else the first difference: page, plane segment, offset,
// line and byte, the two values.
std::string kt_vram_diff(const KtVram& got, const KtVram& want);

// The pixel model: a colour (0-15) per pixel of each page, 640 pixels a line
// over the 32 KB of a plane (8 pixels a byte, leftmost pixel in bit 7;
// colour bit p from plane p).
enum { KT_PIXELS_PER_PAGE = VIDEO_PLANE_BYTES * 8 };
struct KtPixels {
    std::vector<uint8_t> colour;  // 2 x KT_PIXELS_PER_PAGE
    uint8_t at(int page, int x, int y) const {
        return colour[(size_t)page * KT_PIXELS_PER_PAGE + (size_t)y * 640 + (size_t)x];
    }
    uint8_t& at(int page, int x, int y) {
        return colour[(size_t)page * KT_PIXELS_PER_PAGE + (size_t)y * 640 + (size_t)x];
    }
};
// Read plane by plane from a snapshot, and written back the same way.
KtPixels kt_pixels_of(const KtVram& v);
KtVram kt_vram_of(const KtPixels& p);
// "" when equal, else the first differing pixel: page, x, y, both colours.
std::string kt_pixels_diff(const KtPixels& got, const KtPixels& want);

// ---------------------------------------------------------------------------
// Time.

// Cycles that port accesses of these durations (ns, in order) charge at the
// machine's rate, the fraction carried from one to the next as the machine
// carries it, starting from no fraction.
uint64_t kt_port_cycles(const std::vector<int>& ns);
enum { KT_NS_IN8 = 865, KT_NS_OUT8 = 649, KT_NS_OUT16 = 420 };
// n accesses of one duration.
uint64_t kt_port_cycles(int ns, int n);
// Clears the machine's carried port fraction (before a call whose cycles a
// test compares).
void kt_port_fraction_reset();

// ---------------------------------------------------------------------------
// Fixture: the machine as KtProgramTest starts it, the image placed at a
// driver segment of its own, a stack segment beside it.

class KtViruraTest : public KtProgramTest {
  protected:
    KtImage image = kt_virura_image();
    uint16_t seg = 0;        // driver segment (the main program's driver area)
    uint16_t stack_seg = 0;  // the caller's stack segment
    const ModuleDescriptor* twin = nullptr;
    const ModuleDescriptor* real = nullptr;  // the descriptor twinned (null: VIRURA.COM's)
    uint8_t twin_head[32] = {0};

    void SetUp() override;

    // Copies the image to seg:0000h, makes the twin of the real descriptor
    // over it the module list, and sets CS = DS = ES = seg (the caller's DS
    // for the service calls), SS:SP = stack_seg:0F00h, module and load_seg as
    // the dispatcher sets them for the driver, IF set, DF clear.
    void place();
    // Service at `offset` as the gate calls it: BP and DS of the caller
    // pushed (BP = 2n, n the word of the service table that holds the
    // offset, 0 when none), AX = offset, a far call through the dispatcher
    // from 1234h:0BEEh. True when it returned there with SP back; CS is the
    // caller's again.
    bool service(uint16_t offset);
    // An entry inside a service, far-called from 1234h:0BEEh: the far return
    // pushed, then `frame` pushes and sets what the entry expects. True when
    // it returned there with SP back.
    bool far_entry(uint16_t offset, const std::function<void()>& frame);
    // The services' frame: PUSHA, PUSH DS, PUSH ES.
    void push_service_frame();
    // Near call with return offset ret_ip (CS = the driver segment).
    bool call(TranslatedFn fn, uint16_t ret_ip = 0xBEEF);
    // INT 0Ah (IRQ 2) to a guest handler that runs fn (which ends with IRET),
    // IRQ 2 unmasked and requested: it waits until interrupts are on at a
    // polling point or an STI.
    void request_irq2(TranslatedFn fn);

    // The descriptor the tests run under.
    const ModuleDescriptor* build_module() const { return real ? real : &virura_module; }
    uint8_t byte_at(uint16_t off) { return kt_peek8(*cpu, kt_lin(seg, off)); }
    uint16_t word_at(uint16_t off) { return kt_peek16(*cpu, kt_lin(seg, off)); }
    void put_byte(uint16_t off, uint8_t v) { kt_poke8(*cpu, kt_lin(seg, off), v); }
    void put_word(uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(seg, off), v); }
    std::vector<uint8_t> bytes_at(uint16_t off, size_t n) {
        std::vector<uint8_t> v(n);
        for (size_t i = 0; i < n; i++) v[i] = byte_at((uint16_t)(off + i));
        return v;
    }
    uint16_t stack_word(int index) { return kt_peek16(*cpu, kt_lin(cpu->ss, (uint16_t)(cpu->sp + 2 * index))); }
};

// A fixture that also derives from KtViruraBuild runs its tests (TEST_P)
// under the descriptor of each build, both running the same code:
// KtViruraTest::SetUp takes the parameter as `real`, and
// KT_VIRURA_BUILDS(fixture) instantiates the tests as
// Builds/<fixture>.<test>/Japanese and .../English.
using KtViruraBuild = testing::WithParamInterface<const ModuleDescriptor*>;
std::string kt_virura_build_name(const testing::TestParamInfo<const ModuleDescriptor*>& info);
#define KT_VIRURA_BUILDS(fixture)                                                                    \
    INSTANTIATE_TEST_SUITE_P(Builds, fixture, testing::Values(&virura_module, &en_virura_module), \
                             kt_virura_build_name)

// ---------------------------------------------------------------------------
// The EGC on with the driver's register set, as its routines leave it between
// the set-up and the switch-off (the GRCG mode 80h); and both off again.
void kt_virura_egc_on(CpuState* cpu);
void kt_virura_egc_off(CpuState* cpu);

// ---------------------------------------------------------------------------
// Sprite sheets as the main program hands them to the put services: in the
// caller's data segment a table of sheet offsets (a word per slot) and a
// table of data segments (two words per slot, the second the segment); a
// sheet's header of 8 bytes, then 12 bytes per sprite: paragraphs and offset
// of its data from the slot's segment, width in pixels, rows; the data a
// mask, then the four planes, each width x rows bytes.
enum : uint16_t { KT_VIRURA_CALLER_DS = 0x5000, KT_VIRURA_SHEET_TABLE = 0x0100, KT_VIRURA_DATA_TABLE = 0x0200 };
struct KtViruraSprite {
    int slot, number;
    int w, h;             // bytes, rows
    uint16_t sheet;       // sheet header in the caller's DS
    uint16_t data_seg;    // the slot's data segment
    uint16_t paragraphs;  // entry +0
    uint16_t offset;      // entry +2
};
// Linear address of the sprite's data.
uint32_t kt_virura_sprite_data_at(const KtViruraSprite& s);
// Writes the slot's two table elements, its sheet header (poisoned) with
// entries before the sprite's, and the sprite's data from `next` (one byte a
// call); returns the data (mask, then the four planes).
std::vector<uint8_t> kt_virura_sheet(CpuState* cpu, const KtViruraSprite& s, const std::function<uint8_t()>& next);
// The registers of a put service call: DS:SI and DS:DI the tables, BX the
// colour, slot and number, CX = x in bytes, DX = y.
void kt_virura_put_registers(CpuState* cpu, const KtViruraSprite& s, uint16_t cx, uint16_t dx, uint8_t colour);
// The put's picture on page `page`: each visible byte's mask bits take the
// colour's tiles in all four planes, then for colour 0 the planes' bits are
// ORed in; lines at or below `lines` and bytes outside 0-79 are cut.
KtVram kt_virura_sprite_model(KtVram v, int page, const KtViruraSprite& s, const std::vector<uint8_t>& d, int x,
                              int y, uint8_t colour, int lines);

// Stamps: 80-byte records (a mask of 8 row words, then the four planes'
// rows), stamp n at table + 80 n. The stamp put's picture on page `page` at
// screen offset `off`: the mask cuts lines 0-7 to colour 0, then each
// plane's row r is ORed into `lines` lines (1 or 2) from line lines x r;
// planes before `from_part` (1-4), and rows of that plane before
// `from_row`, are left out (an entry inside the put).
void kt_virura_stamp_model(KtVram& v, int page, const std::vector<uint8_t>& table, int n, uint16_t off, int lines,
                           bool mask = true, int from_part = 1, int from_row = 0);
