/*
 * Builds what the opening's tests run on: packed files, a synthetic image and a copied module
 * descriptor, the twin. make_twin fills the twin's entry table from the real one, minus an omitted
 * entry and plus the native test scenes, and registers it. From there place copies the image
 * straight into memory, while run_opening writes it to the game folder and goes through the DOS
 * loader. The entry table and the scene list are static, so they outlast a fixture, and SetUp
 * empties the scenes before it builds the twin.
 */
#include "tests/support/kt_op.h"

#include "tests/support/kt_disk.h"

#include <stdio.h>
#include <string.h>

#include <map>

#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/pc98.h"
#include "translated/programs/programs.h"

// ---------------------------------------------------------------------------
// LZSS.

void KtLzssWriter::flag_byte_only() {
    // An index, not a pointer, because later pushes can move the stream's storage. The flag byte
    // starts as zero, which marks references; literal sets its bit afterwards.
    flag_at = stream.size();
    stream.push_back(0);
    items = 0;
}

void KtLzssWriter::literal(uint8_t b) {
    if (items == 8) flag_byte_only();
    stream[flag_at] |= (uint8_t)(1u << items);
    items++;
    stream.push_back(b);
}

void KtLzssWriter::ref(unsigned position, unsigned length) {
    if (items == 8) flag_byte_only();
    items++;
    // Position 0FEEh with length 18 gives EEh, then FFh: the high nibble is position bits 8-11,
    // the low one 18 - 3 = 15.
    stream.push_back((uint8_t)position);
    stream.push_back((uint8_t)(((position >> 8) & 0x0F) << 4 | ((length - 3) & 0x0F)));
}

KtBytes kt_lzss_file(const KtBytes& stream, uint16_t length) {
    KtBytes f = {'L', 'Z', 0x1A, (uint8_t)length, (uint8_t)(length >> 8), 0, 0};
    f.reserve(f.size() + stream.size());
    f.insert(f.end(), stream.begin(), stream.end());
    return f;
}

static KtBytes lzss_pack(const KtBytes& data);

// The packing searches the whole ring for every byte: the tests pack the
// same files again and again, so each result is kept for the process.
KtBytes kt_lzss_pack(const KtBytes& data) {
    static std::map<KtBytes, KtBytes> done;
    auto it = done.find(data);
    if (it == done.end()) it = done.emplace(data, lzss_pack(data)).first;
    return it->second;
}

static KtBytes lzss_pack(const KtBytes& data) {
    const unsigned N = 4096, START = 0x0FEE, MIN = 3, MAX = 18;
    std::vector<uint8_t> ring(N, 0), known(N, 0);
    for (unsigned i = 0; i < START; i++) known[i] = 1;
    unsigned r = START;
    KtLzssWriter w;
    size_t i = 0;
    while (i < data.size()) {
        unsigned best_len = 0, best_pos = 0;
        size_t left = data.size() - i;
        unsigned limit = left < MAX ? (unsigned)left : MAX;
        // Stops at the first match of full length; among shorter ones of equal length the lowest
        // position wins.
        for (unsigned p = 0; p < N && best_len < limit; p++) {
            unsigned k = 0;
            for (; k < limit; k++) {
                // back is the distance of q past the write position r. With p = r - 1 and k = 1, q
                // is r and back is 0, so the byte compared is data[i], which the copy has just
                // written there. That lets one reference cover a run of equal bytes.
                unsigned q = (p + k) & (N - 1);
                // Positions that this copy itself writes hold the bytes copied.
                unsigned back = (q - r) & (N - 1);
                uint8_t v;
                if (back < k)
                    v = data[i + back];
                else if (known[q])
                    v = ring[q];
                else
                    break;
                if (v != data[i + k]) break;
            }
            if (k > best_len) {
                best_len = k;
                best_pos = p;
            }
        }
        // A match of one or two bytes goes out as a literal, since the length nibble cannot
        // express less than 3.
        unsigned n = best_len >= MIN ? best_len : 1;
        if (best_len >= MIN)
            w.ref(best_pos, best_len);
        else
            w.literal(data[i]);
        // The ring takes the same bytes for a literal and a reference, as in the decoder, and only
        // after the choice is made. Later searches depend on the two rings staying equal.
        for (unsigned k = 0; k < n; k++) {
            ring[r] = data[i + k];
            known[r] = 1;
            r = (r + 1) & (N - 1);
        }
        i += n;
    }
    return kt_lzss_file(w.stream, (uint16_t)data.size());
}

// ---------------------------------------------------------------------------
// The image.

const char* const kt_op_glyph_file = "OPFONT.LZ";
const char* const kt_op_decoder_file = "DEVIRER.ERA";
const char* const kt_op_effect_file = "OPSE.LZ";
const char* const kt_op_song1_file = "SONGA2";
const char* const kt_op_song2_file = "SONGB";

static void put_asciiz(KtImage& image, uint16_t offset, const char* s) {
    kt_image_put_text(image, offset, s);
    kt_image_put(image, (uint16_t)(offset + strlen(s)), {0});
}

void kt_op_put_word(KtImage& image, uint16_t offset, uint16_t w) {
    kt_image_put(image, offset, {(uint8_t)w, (uint8_t)(w >> 8)});
}

void kt_op_set_scenes(KtImage& image, const std::vector<uint16_t>& scenes) {
    // An empty list writes just the zero, which ends the table at its first word.
    uint16_t at = KT_OP_SCENES;
    for (uint16_t s : scenes) {
        kt_op_put_word(image, at, s);
        at = (uint16_t)(at + 2);
    }
    kt_op_put_word(image, at, 0);
}

KtBytes kt_op_palette(uint8_t (*component)(int entry, int c)) {
    KtBytes p(48);
    for (int e = 0; e < 16; e++)
        for (int c = 0; c < 3; c++) p[(size_t)(3 * e + c)] = component(e, c);
    return p;
}

KtImage kt_op_image() {
    KtImage image = kt_image(0x100, 0x6B00 - 0x100, 0);
    // Exactly 32 characters, the number of bytes that make_twin passes on to identify the image.
    kt_image_put_text(image, 0x100, "kt synthetic OP.COM image 1.0 --");
    kt_image_put_text(image, KT_OP_TEXT, "OPENING\r\n$");
    put_asciiz(image, KT_OP_GLYPH_NAME, kt_op_glyph_file);
    put_asciiz(image, KT_OP_DECODER_NAME, kt_op_decoder_file);
    put_asciiz(image, KT_OP_EFFECT_NAME, kt_op_effect_file);
    put_asciiz(image, KT_OP_PATH, "A:\\");
    kt_image_put(image, KT_OP_MASK, {0xFF, 0x00, 0x00, 'A'});
    kt_op_set_scenes(image, {});
    // One text of the prompt at row 12, column 20: "DISK?".
    kt_op_put_word(image, KT_OP_PROMPT, 12 * 160 + 40);
    put_asciiz(image, KT_OP_PROMPT + 2, "DISK?");
    // The entry before takes 8 bytes: 2 for the screen offset and 6 for "DISK?" with its zero.
    kt_op_put_word(image, KT_OP_PROMPT + 8, 0xFFFF);
    put_asciiz(image, KT_OP_SONG1, kt_op_song1_file);
    put_asciiz(image, KT_OP_SONG2, kt_op_song2_file);
    // First bytes of the two text-layer routines the main routine calls (their
    // translations run natively; the bytes only fill the image).
    kt_image_put(image, 0x10C2, {0xC3});
    kt_image_put(image, 0x11DD, {0xC3});
    kt_image_put(image, KT_OP_PALETTE_START,
                 kt_op_palette([](int e, int c) { return (uint8_t)((e + 5 * c) & 15); }));
    kt_image_put(image, KT_OP_PALETTE_ALT, kt_op_palette([](int e, int c) { return (uint8_t)(15 - e); }));
    // The ring positions the decoder never clears.
    kt_image_put(image, KT_OP_RING + 0x0FEE, KtBytes(0x12, 0xCC));
    return image;
}

// ---------------------------------------------------------------------------
// Fixture.

enum { KT_OP_TEST_SCENE_MAX = 8, KT_OP_ENTRIES_MAX = 256 };
static ModuleEntry op_twin_entries[KT_OP_ENTRIES_MAX];
static TranslatedFn test_scenes[KT_OP_TEST_SCENE_MAX];

unsigned kt_op_code_len(uint16_t off) {
    switch (off) {
    case 0x0367: case 0x0368: case 0x0369: case 0x03A4: return 1;
    case 0x04AE: case 0x0FD2: case 0x2B10: return 5;
    case 0x0F53: return 6;
    default: return 8;
    }
}

uint64_t kt_op_frame_cycles() {
    // The cast drops the fraction, and the added cycle keeps a step from falling short of a frame:
    // 1000.4 cycles would give 1001.
    return (uint64_t)((double)PC98_FRAME_PERIOD_NS / pc98_clock.ns_per_cycle) + 1;
}

void KtOpTest::SetUp() {
    KtProgramTest::SetUp();
    kt_int_reset();
    for (auto& f : test_scenes) f = nullptr;
    host_keyboard = KeyboardState{};
    kt_sound_install(cpu);
    make_twin();
}

void KtOpTest::TearDown() {
    host_keyboard = KeyboardState{};
    kt_int_reset();
    KtProgramTest::TearDown();
}

void KtOpTest::make_twin() {
    if (!descriptor) descriptor = &op_module;
    int n = 0;
    // Copies at most 256 - 8 - 1 = 247 entries, which leaves room for eight test scenes and the
    // closing null entry.
    for (int i = 0; descriptor->entries[i].func && n < KT_OP_ENTRIES_MAX - KT_OP_TEST_SCENE_MAX - 1; i++)
        if (!omit_entry || descriptor->entries[i].off != omit_entry) op_twin_entries[n++] = descriptor->entries[i];
    // The offset follows the slot, not the count: scene 2 is at 6C20h even when slots 0 and 1 are
    // empty.
    for (int i = 0; i < KT_OP_TEST_SCENE_MAX; i++)
        if (test_scenes[i])
            op_twin_entries[n++] = ModuleEntry{0, (uint16_t)(KT_OP_TEST_SCENES + 0x10 * i), test_scenes[i], 0, 0};
    op_twin_entries[n] = ModuleEntry{0, 0, nullptr, 0, 0};
    uint8_t first32[32] = {0};
    // Taken from the image as it stands now, so a test that changes these bytes must call
    // make_twin again before place.
    memcpy(first32, image.file.data(), 32);
    twin = rt_module_twin(descriptor, first32);
    twin.entries = op_twin_entries;
    kt_program_clear();
    kt_program_add(&twin);
}

void KtOpTest::set_test_scene(int n, TranslatedFn fn) {
    // n must be 0 to 7. A null fn empties the slot, since make_twin passes over it.
    test_scenes[n] = fn;
    make_twin();
}

void KtOpTest::place() {
    // Reserved once per fixture; a second call copies the image afresh into the same 32 KB, which
    // also hold the stack below 6E42h.
    if (!seg) {
        seg = dos_lower_mem_top(0x0800);
        rt_module_add(&twin, seg, 0x0800);
    }
    kt_place_image(*cpu, seg, 0x100, image.file, 0x6E42, &twin);
    cpu->flags = 0x0202;
    if (!read_buffer) read_buffer = dos_lower_mem_top(0x400);
    // Must follow the copy of the image: 3B24h lies inside it and would be overwritten.
    put_word(0x3B24, read_buffer);
}

void KtOpTest::put_opening_files() {
    put_game_file(kt_op_glyph_file, kt_lzss_pack(kt_pattern(189 * 34, 4)));
    put_game_file(kt_op_decoder_file, kt_lzss_pack(decoder_bytes));
    put_game_file(kt_op_effect_file, kt_lzss_pack(effect_bytes));
    put_game_file(kt_op_song1_file, kt_lzss_pack(song_bytes));
    put_game_file("SONGA", kt_lzss_pack(song_bytes));
    put_game_file(kt_op_song2_file, kt_lzss_pack(song_bytes));
}

int KtOpTest::run_opening() {
    // Brings the twin up to date with changes made to the image since SetUp.
    make_twin();
    put_program("OP.COM", image);
    return dos_run_file(cpu, "OP.COM", "");
}

void KtOpTest::run_frames(int frames) {
    uint64_t step = kt_op_frame_cycles();
    for (int i = 0; i < frames; i++) {
        // Time moves one frame at a time, so the scheduler runs once for each frame instead of
        // once after a long jump.
        cpu->cycles += step;
        pc98_run_scheduler(cpu);
    }
}

std::string kt_op_stderr(const std::function<void()>& fn) {
    // Keeps text still buffered from before fn out of the capture.
    fflush(stderr);
    ::testing::internal::CaptureStderr();
    fn();
    fflush(stderr);
    return ::testing::internal::GetCapturedStderr();
}
