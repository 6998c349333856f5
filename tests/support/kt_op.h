// Test support for the opening "OP.COM": an LZSS packer for its packed files
// (written from the file format, independent of the program's decoder), a
// synthetic program image with the data the program reads at its offsets,
// and a fixture (with the fake sound drivers of kt_sound.h) that places the
// image as a loaded program or runs the whole opening through the DOS loader.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/dos/dos.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_program.h"
#include "tests/support/kt_sound.h"

// ---------------------------------------------------------------------------
// LZSS.

// Item by item: groups of a flag byte and eight items, bit 0 first; 1 a
// literal byte, 0 a reference of two bytes (position low byte; position bits
// 8-11 in the high nibble, length - 3 in the low nibble).
struct KtLzssWriter {
    KtBytes stream;
    size_t flag_at = 0;
    int items = 8;  // items in the current group; 8 starts a new group
    void literal(uint8_t b);
    void ref(unsigned position, unsigned length);  // length 3-18
    void flag_byte_only();                          // a new group with no items yet
};

// A packed file: "LZ" 1Ah, the unpacked length (word), a zero word, the stream.
KtBytes kt_lzss_file(const KtBytes& stream, uint16_t length);
// Greedy packer over the ring as the format defines it (positions 0-0FEDh
// zero at the start, writes from 0FEEh on, 0FEEh-0FFFh unknown until
// written); it uses references into the zero area and runs that overlap the
// write position. The whole file.
KtBytes kt_lzss_pack(const KtBytes& data);

// ---------------------------------------------------------------------------
// The synthetic image.

// Offsets of the names and data the tests put into the image.
enum : uint16_t {
    KT_OP_TEXT = 0x03F7,
    KT_OP_GLYPH_NAME = 0x0402,
    KT_OP_DECODER_NAME = 0x040C,
    KT_OP_EFFECT_NAME = 0x0418,
    KT_OP_PATH = 0x0422,
    KT_OP_MASK = 0x042B,
    KT_OP_BREAK = 0x042C,
    KT_OP_EXIT_CODE = 0x042D,
    KT_OP_DRIVE = 0x042E,
    KT_OP_PATH_BUFFER = 0x042F,
    KT_OP_SCENES = 0x0480,
    KT_OP_PROMPT = 0x05A6,
    KT_OP_SONG1 = 0x1283,
    KT_OP_SONG2 = 0x236B,
    KT_OP_CYCLE_SCRIPT = 0x19B2,
    KT_OP_PALETTE_ALT = 0x396E,
    KT_OP_PALETTE_START = 0x399E,
    KT_OP_RING = 0x3B2F,
    KT_OP_PCM = 0x4B40,
    KT_OP_GUEST_SCENE = 0x6A80,  // room for an assembled scene
    KT_OP_TEST_SCENES = 0x6C00,  // native test scenes: 6C00h + 10h n
};

// File names in the image.
extern const char* const kt_op_glyph_file;    // "OPFONT.LZ"
extern const char* const kt_op_decoder_file;  // "DEVIRER.ERA"
extern const char* const kt_op_effect_file;   // "OPSE.LZ"
extern const char* const kt_op_song1_file;    // "SONGA2"
extern const char* const kt_op_song2_file;    // "SONGB"

// The image: signature bytes, texts, names, path "A:\", first drive "A",
// mask byte FFh, a scene table that is empty, a one-entry prompt table, RET
// at 10C2h and 11DDh, two palettes, an unwritten ring tail of CCh bytes.
KtImage kt_op_image();
void kt_op_put_word(KtImage& image, uint16_t offset, uint16_t w);
void kt_op_set_scenes(KtImage& image, const std::vector<uint16_t>& scenes);  // zero added
// 48 bytes of green, red, blue per entry.
KtBytes kt_op_palette(uint8_t (*component)(int entry, int c));

// ---------------------------------------------------------------------------
// Fixture.

class KtOpTest : public KtProgramTest {
  protected:
    KtImage image = kt_op_image();
    uint16_t seg = 0;          // segment of the placed image (its PSP)
    uint16_t read_buffer = 0;  // the 16 KB read buffer of a placed image (word 3B24h)
    ModuleDescriptor twin;
    // The descriptor the twin copies: the Japanese opening's unless a test
    // runs the English one (use_module before place or run_opening).
    const ModuleDescriptor* descriptor = nullptr;
    // An entry the twin leaves out (0: none), so that the image's own bytes
    // there run in the interpreter.
    uint16_t omit_entry = 0;
    void use_module(const ModuleDescriptor* module) {
        descriptor = module;
        make_twin();
    }

    void SetUp() override;
    void TearDown() override;

    // Copies the image to seg:0100h as a loaded program (CS = DS = ES = SS =
    // seg, SP = 6E42h, IF set), module and load_seg set, the twin in the
    // loaded-program table, a read buffer of its own at word 3B24h.
    void place();
    // Near call with a check of the return.
    bool call(TranslatedFn fn) { return kt_near_call(*cpu, fn, 0xBEEF); }
    // Native test scenes at KT_OP_TEST_SCENES + 10h n, in the twin's table.
    void set_test_scene(int n, TranslatedFn fn);
    // Twin over the current image with the real entries and the test scenes.
    void make_twin();
    // The packed files the opening loads, into the game folder: the glyph
    // file (189 records), the decoder (decoder_bytes), the effects
    // (effect_bytes) and the two songs (song_bytes; "SONGA" as well).
    void put_opening_files();
    KtBytes decoder_bytes = kt_pattern(300, 1);
    KtBytes effect_bytes = kt_pattern(120, 2);
    KtBytes song_bytes = kt_pattern(200, 3);
    // Writes the image into the game folder and runs the opening through the
    // DOS loader: its end code (exit code in bits 0-7).
    int run_opening();
    // Moves emulated time on by `frames` frames through the scheduler.
    void run_frames(int frames);
    // A reserved 64 KB segment outside the DOS arena.
    uint16_t reserve_segment() { return dos_lower_mem_top(0x1000); }

    uint8_t byte_at(uint16_t off) { return kt_peek8(*cpu, kt_lin(seg, off)); }
    uint16_t word_at(uint16_t off) { return kt_peek16(*cpu, kt_lin(seg, off)); }
    void put_byte(uint16_t off, uint8_t v) { kt_poke8(*cpu, kt_lin(seg, off), v); }
    void put_word(uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(seg, off), v); }
};

// The code length of the opening's entry at `off` (both builds): 8, but 1
// at the IRET and RETF stubs, 5 and 6 at the short routines.
unsigned kt_op_code_len(uint16_t off);

// The frame period in cycles at the fixture's rate.
uint64_t kt_op_frame_cycles();
// What fn writes to the error stream (the log).
std::string kt_op_stderr(const std::function<void()>& fn);
