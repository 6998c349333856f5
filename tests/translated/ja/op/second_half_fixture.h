// Test set-up for the opening's pictures, text layer and scenes: a synthetic
// OP.COM image, a fake picture decoder that keeps the decoder's call
// contract and records its calls, fake picture files, an LZSS writer, a fake
// music driver on INT 60h/63h/64h with a scripted joystick and scripted keys,
// and the program prepared as its main routine leaves it before the scene
// loop (buffers, decoder, display, retrace interrupt).
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/kt_program.h"
#include "translated/ja/op/op_second_half.h"

// The program's segment in single-routine tests: below the DOS arena, so that
// every block the routines allocate comes from the real DOS.
enum : uint16_t { OPT_SEG = 0x0100, OPT_PARAGRAPHS = 0x06E5, OPT_STACK = 0x6E42 };

// ---------------------------------------------------------------------------
// Fake pictures: 8 signature bytes, the rectangle (x and width in bytes, y and
// height in lines), a kind (0: one colour, 1: a pattern that depends on the
// position, 2: a colour where a pattern byte has bit 0 set, else nothing
// drawn: a picture with holes), a colour or seed, 48 palette bytes of 8 bits
// (green, red, blue), then the tag that names it in the decoder's record.

struct OptPicture {
    uint16_t x, y, w, h;
    uint8_t kind, colour;
    uint8_t palette[48];  // 4-bit values; the file holds them shifted left by 4
    std::string tag;
};

// A picture over the rectangle; its palette holds the sixteen digital
// colours, entry 14 with the colour byte as its green component.
OptPicture opt_picture(const std::string& tag, uint16_t x, uint16_t y, uint16_t w, uint16_t h,
                       uint8_t kind, uint8_t colour);
KtBytes opt_picture_file(const OptPicture& p);
// What the picture puts at (plane, line, byte) inside its rectangle; -1 for
// a byte it leaves as it was (kind 2).
int opt_picture_byte(const OptPicture& p, int plane, int line, int col);

struct OptDecodeCall {
    uint8_t al;
    uint16_t ds, bx, es, di;
    uint16_t retraces, ticks;  // the program's counters at the call
    uint8_t access_page;
    std::string tag;  // empty when rejected
};
extern std::vector<OptDecodeCall> opt_decoder_calls;

// ---------------------------------------------------------------------------
// LZSS: the 7-byte header (3 bytes, the length, a word) and the data as
// literals, eight to a flag byte.
KtBytes opt_lzss_file(const KtBytes& data);

// The glyph file: 189 records, codes 7621h-767Eh and 7721h-777Fh; glyph
// 7621h + k (k < 16) has the rows whose index is at most k set (left byte
// AAh, right byte 55h), the other glyphs rows of their own pattern.
KtBytes opt_glyph_data();
uint8_t opt_glyph_row(uint16_t code, int row, int right);

// ---------------------------------------------------------------------------
// Fake music driver (INT 60h, 63h, 64h).

struct OptDriverCall {
    uint8_t vector, ah, al;
    uint16_t bx, cx, dx, es;
    int32_t frame;
};
struct OptDriver {
    uint8_t board = 0x01;          // answer of AH=09h
    int32_t button_from = -1;      // from this frame on AH=16h answers EFh (button 1)
    int32_t key_at = -1;           // first AH=16h call at or after this frame presses a key
    uint8_t key_code = 0x1C;
    uint16_t song_segment = 0, effect_segment = 0;
    std::vector<OptDriverCall> calls;
};
extern OptDriver opt_driver;

// ---------------------------------------------------------------------------
// The descriptor: op_module's rows and this half's, in address order.
const ModuleDescriptor* opt_op_descriptor();

// The synthetic image: names, palettes, the scene table (22 entries and a
// zero), the name list with seven names, the cycle script.
KtImage opt_image();
// The name of the picture file at an offset of the image ("P37B0.KT").
std::string opt_name_at(uint16_t offset);

class OpSceneTest : public KtProgramTest {
  public:
    KtImage image;
    void SetUp() override;
    void TearDown() override;
    CpuState* machine() { return cpu; }

    // Image at OPT_SEG, descriptor twin registered there, the fake decoder
    // and its block, read buffer, picture buffers, display set-up, graphics
    // and text on, retrace interrupt hooked. sound: also the fake driver.
    void prepare(bool with_driver = false);
    // The fake driver on the three vectors (its buffers allocated).
    void install_driver();

    // Writes a fake picture file into the game folder under `name`.
    void put_picture(const std::string& name, const OptPicture& p);
    // The picture of a file name offset, with a colour and rectangle of its
    // own derived from the offset.
    OptPicture picture_for(uint16_t offset);
    // Every picture file the scenes name, and the seven captions.
    void put_all_pictures();

    // Runs an entry as a near call from the scene loop (AX = its offset,
    // registers as the loop leaves them); false when it did not come back.
    bool call(TranslatedFn fn, uint16_t ax = 0);
    // The register words that differ from `before`, the return slots left out.
    std::string changed(const KtRegs& before);
    // A key press into the keyboard buffer.
    void press_key(uint8_t code = 0x1C);

    // Program memory.
    uint8_t b(uint16_t off) { return rt_read8(cpu, OPT_SEG, off); }
    uint16_t w(uint16_t off) { return rt_read16(cpu, OPT_SEG, off); }
    void set_b(uint16_t off, uint8_t v) { rt_write8(cpu, OPT_SEG, off, v); }
    void set_w(uint16_t off, uint16_t v) { rt_write16(cpu, OPT_SEG, off, v); }
    uint16_t buffer1() { return w(OP_BUFFER1); }
    uint16_t buffer2() { return w(OP_BUFFER2); }

    // A byte of a VRAM page (0 or 1) and plane (0-3).
    uint8_t vram(int page, int plane, uint32_t offset);
    // A byte of a picture buffer plane.
    uint8_t buf(uint16_t buffer, int plane, uint32_t offset);
    void put_buf(uint16_t buffer, int plane, uint32_t offset, uint8_t v);
    // Fills a picture buffer with a position pattern of a seed.
    void fill_buffer(uint16_t buffer, uint8_t seed);
    static uint8_t fill_byte(uint8_t seed, int plane, uint32_t offset);

    // Number of blocks in the DOS table.
    int blocks();
    // Writes the frame the machine shows now as PPM (and PNG when
    // ImageMagick is at hand) into the test folder; returns the PPM path.
    std::string dump_frame(const std::string& name);
};
