// Test set-up for the opening's pictures, text layer and scenes, on top of
// the opening's test support (synthetic image, fake sound drivers, LZSS
// packer): a fake picture decoder that keeps the decoder's call contract and
// records its calls, fake picture files, a glyph file, the image's scene
// table and picture names, and the program prepared as its main routine
// leaves it before the scene loop (buffers, decoder, display, glyphs,
// retrace interrupt).
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/kt_op.h"
#include "translated/ja/op/op_second_half.h"

// ---------------------------------------------------------------------------
// Fake pictures: 8 signature bytes, the rectangle (x and width in bytes, y and
// height in lines), a kind (0: one colour, 1: a pattern that depends on the
// position, 2: the colour where a pattern bit is set, nothing drawn
// elsewhere: a picture with holes), a colour or seed, 48 palette bytes of 8
// bits (green, red, blue), then the tag that names it in the decoder's record.

struct OptPicture {
    uint16_t x, y, w, h;
    uint8_t kind, colour;
    uint8_t palette[48];  // 4-bit values; the file holds them shifted left by 4
    std::string tag;
};

// A picture over the rectangle; its palette holds the sixteen digital
// colours, entry 14 with the colour byte's low nibble as its green component.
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

// The glyph file's data: 189 records, codes 7621h-767Eh and 7721h-777Fh;
// the sixteen glyphs 7621h-7630h dissolve from all black (7621h) to empty
// (7630h, which clears the layer); the bars 7640h and 7650h are all black,
// 7632h its upper half, 7642h its lower half; the others rows of a pattern
// of their own.
KtBytes opt_glyph_data();
uint8_t opt_glyph_row(uint16_t code, int row, int right);

// The name of the picture file at an offset of the image ("P37B0.KT").
std::string opt_name_at(uint16_t offset);
// The picture names the scenes use, and the seven of the name list.
extern const uint16_t opt_picture_names[34];
extern const uint16_t opt_list_names[7];
// The scene routines in table order.
extern const uint16_t opt_scene_table[22];

class OpSceneTest : public KtOpTest {
  public:
    void SetUp() override;
    void TearDown() override;
    CpuState* machine() { return cpu; }

    // The image with the scene table, names, name list, cycle script and
    // palettes (done by SetUp; tests may change it before prepare).
    void scene_image();
    // The image placed as a loaded program with the fake decoder in its
    // block, read buffer, picture buffers, the board status at 39F0h, the
    // glyphs uploaded, the display set up, graphics and text on and the
    // retrace interrupt hooked.
    void prepare();
    // The whole opening through the DOS loader (the fake decoder found by
    // its signature): its end code.
    int run_whole();

    // Writes a fake picture file into the game folder under `name`.
    void put_picture(const std::string& name, const OptPicture& p);
    // The picture of a file name offset, with a colour and rectangle of its
    // own derived from the offset.
    static OptPicture picture_for(uint16_t offset);
    // Every picture file the scenes name, and the captions.
    void put_all_pictures();

    // Runs an entry as the scene loop calls it (AX = ax, SI = the next table
    // word, CS = DS = ES = SS); false when it did not come back.
    bool call(TranslatedFn fn, uint16_t ax = 0);
    // The register words that differ from `before`, the return slots left out.
    std::string changed(const KtRegs& before);
    // A key press into the keyboard buffer.
    void press_key(uint8_t code = 0x1C);
    // Scripted input through the fake music driver's joystick query: a key
    // press at the first query at or after frame `frame`, and button 1 held
    // from frame `frame` on.
    void key_at_frame(int32_t frame);
    void button_from_frame(int32_t frame);

    // Program memory.
    uint8_t b(uint16_t off) { return rt_read8(cpu, seg, off); }
    uint16_t w(uint16_t off) { return rt_read16(cpu, seg, off); }
    void set_b(uint16_t off, uint8_t v) { rt_write8(cpu, seg, off, v); }
    void set_w(uint16_t off, uint16_t v) { rt_write16(cpu, seg, off, v); }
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
    // A picture file read into a block of its own, as a scene keeps it.
    uint16_t load_block(const KtBytes& file);

    // Number of blocks in the DOS table.
    int blocks();
    // The blocks allocated now, which between_scenes keeps.
    void keep_blocks();
    // The state the scene loop leaves between scenes: blocks allocated since
    // keep_blocks given back, the four pictures kept at 39F2h-39F8h loaded
    // from `kept`, buffer 1 patterned with seed 11h and buffer 2 with 22h,
    // the hook idle, display set up, the text layer covered, the retrace
    // counter at `preset` and the tick counter at 0.
    void between_scenes(uint16_t preset, const KtBytes kept[4]);
    std::vector<uint16_t> fixture_blocks;
    // Writes the frame the machine shows now as PPM into the test folder (or
    // the folder KT_FRAME_DIR names); returns its path.
    std::string dump_frame(const std::string& name);
};
