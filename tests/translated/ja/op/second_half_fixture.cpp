/*
 * Builds an artificial world in which the scene code of a translated program can run and be
 * checked: pictures, glyphs, file names and a decoder whose output can be recomputed by formula.
 * Picture files carry a description instead of pixels, and the decoder and the tests both turn it
 * into bytes through opt_picture_byte(). SetUp() only patches the program image. After that a test
 * either calls prepare(), which fills memory by hand so that call() can enter single routines, or
 * run_whole(), which starts the program from disk through DOS. Each decoder call is logged in
 * opt_decoder_calls.
 */
#include "tests/translated/ja/op/second_half_fixture.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_disk.h"
#include "translated/programs/programs.h"

// ---------------------------------------------------------------------------
// Fake pictures.

static const char picture_signature[9] = "KtFakePc";
// The palette starts at 18, after 8 signature bytes, four words at 8 to 15, the kind at 16 and the
// colour at 17. The tag follows the 48 palette bytes at 66 and takes at most 16 bytes with its
// closing zero.
enum { PIC_HEADER = 18, PIC_TAG = PIC_HEADER + 48, PIC_TAG_MAX = 16 };

OptPicture opt_picture(const std::string& tag, uint16_t x, uint16_t y, uint16_t w, uint16_t h,
                       uint8_t kind, uint8_t colour) {
    OptPicture p;
    p.x = x;
    p.y = y;
    p.w = w;
    p.h = h;
    p.kind = kind;
    p.colour = colour;
    p.tag = tag;
    // The sixteen digital colours (blue bit 0, red bit 1, green bit 2,
    // bright bit 3); entry 14 carries the picture's colour byte in green.
    for (int i = 0; i < 16; i++) {
        // Entry 8 has the bright bit but no colour bit, so it comes out black like entry 0.
        uint8_t on = (i & 8) ? 15 : 10;
        p.palette[3 * i + 0] = (i & 4) ? on : 0;
        p.palette[3 * i + 1] = (i & 2) ? on : 0;
        p.palette[3 * i + 2] = (i & 1) ? on : 0;
    }
    // Entry 14 would otherwise be green 15, red 15, blue 0; with colour 5 it becomes 5, 15, 0.
    // Pictures of different colour therefore differ in their palettes too.
    p.palette[3 * 14 + 0] = colour & 15;
    return p;
}

// Writes the fields in the order the fake decoder reads them, words low byte first. There is no
// pixel data: kind and colour are enough to compute it again.
KtBytes opt_picture_file(const OptPicture& p) {
    KtBytes f(picture_signature, picture_signature + 8);
    auto word = [&](uint16_t v) {
        f.push_back((uint8_t)v);
        f.push_back((uint8_t)(v >> 8));
    };
    word(p.x);
    word(p.y);
    word(p.w);
    word(p.h);
    f.push_back(p.kind);
    f.push_back(p.colour);
    // The 4-bit value goes into the high half and the low half is filled with 0Ah, so a reader
    // must shift: 15 is stored as FAh and comes back as 15.
    for (int i = 0; i < 48; i++) f.push_back((uint8_t)(p.palette[i] << 4 | 0x0A));
    // Longer tags are cut to 15 characters, which leaves room for the zero that ends the decoder's
    // tag loop.
    for (size_t i = 0; i < p.tag.size() && i < PIC_TAG_MAX - 1; i++) f.push_back((uint8_t)p.tag[i]);
    f.push_back(0);
    return f;
}

static uint8_t pattern_byte(uint8_t seed, int plane, int line, int col) {
    return (uint8_t)(seed * 37 + plane * 101 + line * 3 + col * 7 + (line * col) / 5);
}

// Gives the byte a picture puts at one place of one plane, or -1 for a hole. Kind 0 is a solid
// colour: colour 5 gives FFh in planes 0 and 2 and 0 in planes 1 and 3. Any kind other than 0 and
// 1 has holes, and that choice uses plane 0's pattern for all planes, so a place is a hole in all
// four or in none.
int opt_picture_byte(const OptPicture& p, int plane, int line, int col) {
    switch (p.kind) {
    case 0: return ((p.colour >> plane) & 1) ? 0xFF : 0x00;
    case 1: return pattern_byte(p.colour, plane, line, col);
    default: return (pattern_byte(p.colour, 0, line, col) & 1) ? (((p.colour >> plane) & 1) ? 0xFF : 0x00) : -1;
    }
}

// Shared by all tests of the program, hence cleared in both SetUp() and TearDown(). Entries are in
// call order, and a call that found no signature has an empty tag.
std::vector<OptDecodeCall> opt_decoder_calls;

// The decoder's contract: DS = the picture file, AL = 0 into the accessed
// VRAM page, else into four plane buffers at BX, +800h, +1000h, +1800h;
// the palette as 4-bit green, red, blue to ES:DI; AX to DX = the rectangle,
// CF = 0; a file without the signature leaves every register and CF = 1.
static void opt_fake_decoder(CpuState* cpu) {
    static const uint16_t planes[4] = {0xA800, 0xB000, 0xB800, 0xE000};
    uint16_t ds = cpu->ds;
    OptDecodeCall call;
    call.al = rt_lo(cpu->ax);
    call.ds = ds;
    call.bx = cpu->bx;
    call.es = cpu->es;
    call.di = cpu->di;
    call.retraces = rt_read16(cpu, cpu->ss, OP_RETRACES);  // SS is the program's
    call.ticks = rt_read16(cpu, cpu->ss, OP_TICKS);
    call.access_page = (uint8_t)video_vram.access_page;
    bool ok = true;
    // Once a byte differs, the && stops further reads of the file.
    for (int i = 0; i < 8; i++) ok = ok && rt_read8(cpu, ds, (uint16_t)i) == (uint8_t)picture_signature[i];
    if (!ok) {
        opt_decoder_calls.push_back(call);
        cpu->flags |= RT_CF;
        rt_retf(cpu, 0);
        return;
    }
    for (int i = 0; i < PIC_TAG_MAX; i++) {
        char c = (char)rt_read8(cpu, ds, (uint16_t)(PIC_TAG + i));
        if (!c) break;
        call.tag += c;
    }
    opt_decoder_calls.push_back(call);
    OptPicture p;
    p.x = rt_read16(cpu, ds, 8);
    p.y = rt_read16(cpu, ds, 10);
    p.w = rt_read16(cpu, ds, 12);
    p.h = rt_read16(cpu, ds, 14);
    p.kind = rt_read8(cpu, ds, 16);
    p.colour = rt_read8(cpu, ds, 17);
    for (int i = 0; i < 48; i++)
        rt_write8(cpu, cpu->es, (uint16_t)(cpu->di + i), (uint8_t)(rt_read8(cpu, ds, (uint16_t)(PIC_HEADER + i)) >> 4));
    for (int line = p.y; line < p.y + p.h; line++) {
        for (int col = p.x; col < p.x + p.w; col++) {
            // Columns are bytes of 8 pixels, 80 to a line. The last byte of a full screen is 399 *
            // 80 + 79 = 31999, which stays inside a plane of 32768 bytes (800h paragraphs).
            uint16_t off = (uint16_t)(line * 80 + col);
            for (int plane = 0; plane < 4; plane++) {
                int v = opt_picture_byte(p, plane, line, col);
                // A hole leaves the destination as it was, so what lay there before shows through.
                if (v < 0) continue;
                if (call.al == 0)
                    rt_write8(cpu, planes[plane], off, (uint8_t)v);
                else
                    rt_write8(cpu, (uint16_t)(cpu->bx + 0x800 * plane), off, (uint8_t)v);
            }
        }
    }
    // Time is charged by the area of the rectangle, holes included: a full screen of 80 by 400
    // costs 128000 cycles.
    cpu->cycles += 4u * p.w * p.h;
    // The result registers are set only now because the loops above still need BX as the buffer
    // segment.
    cpu->ax = p.x;
    cpu->bx = p.y;
    cpu->cx = p.w;
    cpu->dx = p.h;
    cpu->flags &= (uint16_t)~RT_CF;
    rt_retf(cpu, 0);
}

// Text in place of machine code, since opt_fake_decoder() does the work. The twin, the block
// filled by prepare() and the packed file of run_whole() all take their bytes from here, so they
// agree. The padding gives 48 bytes, exactly three paragraphs.
static KtBytes fake_decoder_bytes() {
    std::string s = "kt fake picture decoder DEVIRER.ERA";
    s.resize(48, '.');
    return KtBytes(s.begin(), s.end());
}

// ---------------------------------------------------------------------------
// Glyphs.

static uint16_t glyph_code(int record) {
    // Records 0 to 93 are 7621h to 767Eh, and records 94 to 188 are 7721h to 777Fh.
    return (uint16_t)(record < 94 ? 0x7621 + record : 0x7721 + (record - 94));
}

// One row of a 16 by 16 glyph, as the left byte (right = 0) or the right byte (right = 1), with
// the leftmost pixel in bit 7.
uint8_t opt_glyph_row(uint16_t code, int row, int right) {
    if (code >= 0x7621 && code <= 0x7630) {
        // A dissolve: a pixel is black while its place in a 4x4 ordered
        // dither is at least the glyph's threshold (0 for 7621h, 16 for 7630h).
        static const uint8_t order[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
        // The division rounds up. Code 7622h has k = 1 and threshold 30 / 15 = 2, so in row 0 only
        // the place with order 0 stays clear and the byte is 77h.
        int k = code - 0x7621, threshold = (k * 16 + 14) / 15;
        uint8_t bits = 0;
        for (int x = 0; x < 8; x++)
            if (order[row % 4][(right * 8 + x) % 4] >= threshold) bits |= (uint8_t)(0x80 >> x);
        return bits;
    }
    // Two full blocks, an upper half and a lower half; the other codes get an arbitrary pattern
    // that depends on code, row and side.
    switch (code) {
    case 0x7640: case 0x7650: return 0xFF;
    case 0x7632: return row < 8 ? 0xFF : 0x00;
    case 0x7642: return row >= 8 ? 0xFF : 0x00;
    default: return (uint8_t)(code * 13 + row * 29 + right * 71);
    }
}

// Makes 189 records of 34 bytes, 6426 in all: the code, low byte first, then 16 rows of left and
// right byte.
KtBytes opt_glyph_data() {
    KtBytes d;
    for (int r = 0; r < 189; r++) {
        uint16_t code = glyph_code(r);
        d.push_back((uint8_t)code);
        d.push_back((uint8_t)(code >> 8));
        for (int row = 0; row < 16; row++) {
            d.push_back(opt_glyph_row(code, row, 0));
            d.push_back(opt_glyph_row(code, row, 1));
        }
    }
    return d;
}

// ---------------------------------------------------------------------------
// Image.

std::string opt_name_at(uint16_t offset) {
    // The name tells which image offset it was read from: 37B0h gives P37B0.KT. With its zero it
    // takes 9 bytes, and the offsets in the two name tables lie at least 10 apart, so no name
    // overwrites the next.
    char s[16];
    snprintf(s, sizeof s, "P%04X.KT", offset);
    return s;
}

// The picture names the scenes use, and the seven of the name list.
const uint16_t opt_picture_names[34] = {
    0x37B0, 0x380E, 0x3818, 0x3825, 0x3831, 0x383B, 0x3845, 0x384F, 0x385A, 0x3864, 0x386E, 0x3878,
    0x3882, 0x388C, 0x3896, 0x38A0, 0x38AA, 0x38B4, 0x38BF, 0x38CA, 0x38D5, 0x38E0, 0x38EA, 0x38F4,
    0x38FE, 0x3908, 0x3914, 0x3920, 0x392A, 0x3935, 0x3940, 0x394B, 0x3956, 0x3962};
const uint16_t opt_list_names[7] = {0x37BA, 0x37C4, 0x37CE, 0x37D8, 0x37E2, 0x37EC, 0x37F6};
const uint16_t opt_scene_table[22] = {0x122E, 0x128C, 0x1788, 0x19C8, 0x1ACC, 0x1BA8, 0x1DDE, 0x1ED6,
                                      0x20B4, 0x21B6, 0x2316, 0x2374, 0x246C, 0x261A, 0x29E8, 0x2B34,
                                      0x2C5A, 0x2D42, 0x2F14, 0x3020, 0x325E, 0x352C};

static void put_asciiz(KtImage& im, uint16_t off, const std::string& s) {
    kt_image_put_text(im, off, s);
    kt_image_put(im, (uint16_t)(off + s.size()), {0});
}

// Changes only the program image, so it must run before the image is put to use.
void OpSceneTest::scene_image() {
    kt_op_set_scenes(image, std::vector<uint16_t>(opt_scene_table, opt_scene_table + 22));
    for (int i = 0; i < 7; i++) kt_op_put_word(image, (uint16_t)(OP_NAME_LIST + 2 * i), opt_list_names[i]);
    // A zero word closes the list after its seven names.
    kt_op_put_word(image, (uint16_t)(OP_NAME_LIST + 14), 0);
    kt_image_put(image, OP_SEGMENT_LIST, KtBytes(16, 0));
    kt_image_put(image, KT_OP_CYCLE_SCRIPT, {0x10, 0x20, 0x08, 0x30, 0xFF});
    put_asciiz(image, OP_CAPTION_NAME, "CAPTN0.KT");
    for (uint16_t off : opt_picture_names) put_asciiz(image, off, opt_name_at(off));
    for (uint16_t off : opt_list_names) put_asciiz(image, off, opt_name_at(off));
    // Every scene starts from black; the palette that 128Ch fades to black
    // is white.
    kt_image_put(image, OP_PALETTE_START, KtBytes(48, 0));
    kt_image_put(image, OP_PALETTE_ALT, KtBytes(48, 15));
}

// ---------------------------------------------------------------------------
// Fixture.

static const ModuleDescriptor* decoder_twin;

void OpSceneTest::SetUp() {
    KtOpTest::SetUp();
    opt_decoder_calls.clear();
    decoder_twin = nullptr;
    scene_image();
}

void OpSceneTest::TearDown() {
    opt_decoder_calls.clear();
    KtOpTest::TearDown();
}

// Allocates through INT 21h, function 48h, without disturbing the caller's registers. On failure
// it reports a test failure and returns 0, but the test goes on.
static uint16_t dos_alloc(CpuState* cpu, uint16_t paragraphs) {
    CpuState saved = *cpu;
    cpu->ax = 0x4800;
    cpu->bx = paragraphs;
    dos_int(cpu, 0x21);
    uint16_t got = (cpu->flags & RT_CF) ? 0 : cpu->ax;
    uint64_t cycles = cpu->cycles;
    *cpu = saved;
    // The cycle count is carried over the restore so that emulated time does not run backwards.
    cpu->cycles = cycles;
    EXPECT_NE(got, 0) << "allocation of " << paragraphs << " paragraphs";
    return got;
}

// The packed glyph file, packed once.
static const KtBytes& glyph_file() {
    static KtBytes packed;
    if (packed.empty()) packed = kt_lzss_pack(opt_glyph_data());
    return packed;
}

// The decoder twin joins the module list that make_twin has just built.
static void add_decoder_twin() {
    KtBytes dec = fake_decoder_bytes();
    decoder_twin = kt_twin("DEVIRER.ERA", 0, dec.data(), 0, 0, opt_fake_decoder);
    kt_program_add(decoder_twin);
    kt_program_modules();
}

// Brings the machine to a state where single routines can be called: twin and decoder registered,
// program placed, buffers and decoder pointer set, glyphs uploaded. The order matters, since the
// decoder joins the list made by make_twin().
void OpSceneTest::prepare() {
    make_twin();
    add_decoder_twin();
    place();
    // 4000h paragraphs hold two buffers of 2000h each, and each buffer holds four planes of 800h.
    uint16_t pictures = dos_alloc(cpu, 0x4000);
    set_w(OP_BUFFER1, pictures);
    set_w(OP_BUFFER2, (uint16_t)(pictures + 0x2000));
    KtBytes dec = fake_decoder_bytes();
    uint16_t decoder = dos_alloc(cpu, (uint16_t)((dec.size() + 15) / 16));
    for (size_t i = 0; i < dec.size(); i++) rt_write8(cpu, decoder, (uint16_t)i, dec[i]);
    set_w(OP_DECODER_OFF, 0);
    set_w(OP_DECODER_SEG, decoder);
    set_b(0x39F0, kt_sound.status);
    put_game_file(kt_op_glyph_file, glyph_file());
    // call() does not touch DX, so the argument set here reaches the routine.
    cpu->dx = KT_OP_GLYPH_NAME;
    EXPECT_TRUE(call(op_10c2));
    EXPECT_FALSE(cpu->flags & RT_CF) << "glyph upload";
    EXPECT_TRUE(call(op_09fe));
    cpu->ax = 0x4000;
    dos_int(cpu, 0x18);
    EXPECT_TRUE(call(op_02fb));
    // Drops whatever the preparation itself left in the list, so a test starts with it empty.
    kt_int_calls.clear();
}

// Runs the program from its own start. Unlike prepare(), it sets up no buffers and no decoder
// pointer, and supplies the decoder as a packed file. It adds no pictures; a test that needs them
// must put them on the disk first.
int OpSceneTest::run_whole() {
    make_twin();
    add_decoder_twin();
    put_game_file(kt_op_glyph_file, glyph_file());
    put_game_file(kt_op_decoder_file, kt_lzss_pack(fake_decoder_bytes()));
    put_game_file(kt_op_effect_file, kt_lzss_pack(effect_bytes));
    put_game_file(kt_op_song1_file, kt_lzss_pack(song_bytes));
    put_game_file("SONGA", kt_lzss_pack(song_bytes));
    put_game_file(kt_op_song2_file, kt_lzss_pack(song_bytes));
    put_program("OP.COM", image);
    return dos_run_file(cpu, "OP.COM", "");
}

void OpSceneTest::put_picture(const std::string& name, const OptPicture& p) {
    put_game_file(name, opt_picture_file(p));
}

// Depends on the offset alone, so a test can recompute the picture it expects. The colour is 1 to
// 15, never 0. For 37B0h (14256) the colour is 1 + 6 = 7 and k is 4, which gives a full screen in
// solid colour 7.
OptPicture OpSceneTest::picture_for(uint16_t offset) {
    uint8_t colour = (uint8_t)(1 + offset % 15);
    uint16_t k = (uint16_t)(offset % 7);
    // Most pictures fill the screen; some are smaller, with holes, or patterns.
    if (k == 0) return opt_picture(opt_name_at(offset), 8, 40, 64, 320, 1, colour);
    if (k == 1) return opt_picture(opt_name_at(offset), 16, 80, 48, 240, 2, colour);
    return opt_picture(opt_name_at(offset), 0, 0, 80, 400, k == 2 ? 1 : 0, colour);
}

void OpSceneTest::put_all_pictures() {
    for (uint16_t off : opt_picture_names) put_picture(opt_name_at(off), picture_for(off));
    for (uint16_t off : opt_list_names) put_picture(opt_name_at(off), picture_for(off));
    for (int n = 0; n <= 9; n++) {
        char name[16];
        snprintf(name, sizeof name, "CAPTN%d.KT", n);
        // The captions are centred: 10 + 60 + 10 columns and 180 + 40 + 180 lines. Numbers 0 and 8
        // share colour 8, so only the tag tells them apart.
        put_picture(name, opt_picture(name, 10, 180, 60, 40, 0, (uint8_t)(8 + n % 8)));
    }
}

// Enters a routine with all segment registers on the program's segment and string operations
// running upwards. AX and SI are overwritten; the other general registers keep what the caller put
// in them.
bool OpSceneTest::call(TranslatedFn fn, uint16_t ax) {
    cpu->cs = cpu->ds = cpu->es = cpu->ss = seg;
    cpu->ax = ax;
    cpu->si = (uint16_t)(KT_OP_SCENES + 2);
    cpu->flags &= (uint16_t)~RT_DF;
    return kt_near_call(*cpu, fn, 0x0204);
}

// Words 13 and 14 are copied from the new state first, so changes in those two are not reported.
std::string OpSceneTest::changed(const KtRegs& before) {
    KtRegs after = kt_regs(*cpu);
    KtRegs b = before;
    b.w[13] = after.w[13];
    b.w[14] = after.w[14];
    return kt_changed(b, after);
}

void OpSceneTest::press_key(uint8_t code) {
    host_key_change(code, 1);
    host_key_change(code, 0);
}

// Chains onto the joystick hook, keeping the earlier handler, and presses the key once. The frame
// test is >= because the hook may not run in the exact frame asked for. The flag is shared so that
// copies of the handler see the same one.
void OpSceneTest::key_at_frame(int32_t frame) {
    std::function<void(CpuState*)> before = kt_sound.on_joystick;
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    kt_sound.on_joystick = [frame, done, before](CpuState* c) {
        if (before) before(c);
        if (!*done && pc98_frame_counter() >= frame) {
            *done = true;
            host_key_change(0x1C, 1);
            host_key_change(0x1C, 0);
        }
    };
}

// Unlike key_at_frame(), this holds: from the given frame on, each run of the hook supplies EFh
// (bit 4 clear) instead of FFh. The index returns to 0 because the list has a single entry.
void OpSceneTest::button_from_frame(int32_t frame) {
    std::function<void(CpuState*)> before = kt_sound.on_joystick;
    kt_sound.on_joystick = [frame, before](CpuState* c) {
        if (before) before(c);
        kt_sound.joystick = {(uint8_t)(pc98_frame_counter() >= frame ? 0xEF : 0xFF)};
        kt_sound.joystick_index = 0;
    };
}

uint8_t OpSceneTest::vram(int page, int plane, uint32_t offset) {
    return video_vram.vram_bytes[page * VIDEO_PAGE_BYTES + plane * VIDEO_PLANE_BYTES + (offset & 0x7FFF)];
}

// Planes lie 800h paragraphs, or 32768 bytes, apart. The offset is not masked as in vram(), so it
// must stay below 8000h or it reaches the next plane.
uint8_t OpSceneTest::buf(uint16_t buffer, int plane, uint32_t offset) {
    return cpu->mem[((uint32_t)(buffer + 0x800 * plane) << 4) + offset];
}

void OpSceneTest::put_buf(uint16_t buffer, int plane, uint32_t offset, uint8_t v) {
    cpu->mem[((uint32_t)(buffer + 0x800 * plane) << 4) + offset] = v;
}

// offset * 11 alone would repeat every 256 bytes; with the shifted term the pattern repeats only
// after 32768 bytes, a whole plane, so data copied to a wrong offset shows up.
uint8_t OpSceneTest::fill_byte(uint8_t seed, int plane, uint32_t offset) {
    return (uint8_t)(seed + plane * 53 + offset * 11 + (offset >> 7));
}

void OpSceneTest::fill_buffer(uint16_t buffer, uint8_t seed) {
    for (int plane = 0; plane < 4; plane++)
        for (uint32_t off = 0; off < 0x8000; off++) put_buf(buffer, plane, off, fill_byte(seed, plane, off));
}

// The size is rounded up to paragraphs: 17 bytes take 2. The file must fit in 65536 bytes, since
// the write offset has 16 bits.
uint16_t OpSceneTest::load_block(const KtBytes& file) {
    uint16_t block = dos_alloc(cpu, (uint16_t)((file.size() + 15) / 16));
    for (size_t i = 0; i < file.size(); i++) rt_write8(cpu, block, (uint16_t)i, file[i]);
    return block;
}

int OpSceneTest::blocks() { return dos_block_count; }

// Records the blocks that between_scenes() must spare, so it has to be called first, once the
// fixture's own blocks exist. Segments are stored because indexes change when blocks are removed.
void OpSceneTest::keep_blocks() {
    fixture_blocks.clear();
    for (int i = 0; i < dos_block_count; i++) fixture_blocks.push_back(dos_blocks[i].segment);
}

// Returns memory, flags and keyboard to a known state so that scenes can run one after another on
// the same machine.
void OpSceneTest::between_scenes(uint16_t preset, const KtBytes kept[4]) {
    // Going from the last block down keeps the remaining indexes valid during removal.
    for (int i = dos_block_count - 1; i >= 0; i--)
        if (std::find(fixture_blocks.begin(), fixture_blocks.end(), dos_blocks[i].segment) == fixture_blocks.end())
            dos_remove_block(i);
    const uint16_t words[4] = {OP_KEPT1, OP_KEPT2, OP_KEPT3, OP_KEPT4};
    // These blocks are not among the recorded ones, so the next call frees them and loads new
    // copies.
    for (int k = 0; k < 4; k++) set_w(words[k], load_block(kept[k]));
    // Different seeds make it visible which buffer a byte came from.
    fill_buffer(buffer1(), 0x11);
    fill_buffer(buffer2(), 0x22);
    for (uint16_t off = 0x39DB; off <= 0x39ED; off++) set_b(off, 0);
    set_w(OP_HOOK_OFF, OP_HOOK_NONE);
    set_w(OP_FADE_PALETTE, OP_P1);
    host_keyboard = KeyboardState{};
    EXPECT_TRUE(call(op_09fe));
    EXPECT_TRUE(call(op_11dd));
    // The counters are set last, so the two calls above cannot alter the values the scene starts
    // with.
    set_w(OP_RETRACES, preset);
    set_w(OP_TICKS, 0);
}

// Writes the current frame as a binary PPM and returns its path, or an empty string if the file
// cannot be opened. The header promises 640 * 400 * 3 = 768000 bytes, so CpuFrame must be exactly
// that, as packed red, green and blue.
std::string OpSceneTest::dump_frame(const std::string& name) {
    CpuFrame* f = video_render_cpu_frame();
    // KT_FRAME_DIR keeps the pictures for a look after the run.
    const char* keep = getenv("KT_FRAME_DIR");
    std::string dir = keep ? keep : kt_temp_dir();
    std::string path = dir + "/" + name + ".ppm";
    FILE* out = fopen(path.c_str(), "wb");
    if (!out) return "";
    fprintf(out, "P6\n640 400\n255\n");
    fwrite(f, 1, sizeof *f, out);
    fclose(out);
    return path;
}
