#include "tests/translated/ja/op/second_half_fixture.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/host/keyboard.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_disk.h"
#include "translated/ja/op/op_second_half_entries.inc"
#include "translated/modules/modules.h"

// ---------------------------------------------------------------------------
// Fake pictures.

static const char picture_signature[9] = "KtFakePc";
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
        uint8_t on = (i & 8) ? 15 : 10;
        p.palette[3 * i + 0] = (i & 4) ? on : 0;
        p.palette[3 * i + 1] = (i & 2) ? on : 0;
        p.palette[3 * i + 2] = (i & 1) ? on : 0;
    }
    p.palette[3 * 14 + 0] = colour & 15;
    return p;
}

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
    for (int i = 0; i < 48; i++) f.push_back((uint8_t)(p.palette[i] << 4 | 0x0A));
    for (size_t i = 0; i < p.tag.size() && i < PIC_TAG_MAX - 1; i++) f.push_back((uint8_t)p.tag[i]);
    f.push_back(0);
    return f;
}

static uint8_t pattern_byte(uint8_t seed, int plane, int line, int col) {
    return (uint8_t)(seed * 37 + plane * 101 + line * 3 + col * 7 + (line * col) / 5);
}

int opt_picture_byte(const OptPicture& p, int plane, int line, int col) {
    switch (p.kind) {
    case 0: return ((p.colour >> plane) & 1) ? 0xFF : 0x00;
    case 1: return pattern_byte(p.colour, plane, line, col);
    default: return (pattern_byte(p.colour, 0, line, col) & 1) ? (((p.colour >> plane) & 1) ? 0xFF : 0x00) : -1;
    }
}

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
    call.retraces = rt_read16(cpu, OPT_SEG, OP_RETRACES);
    call.ticks = rt_read16(cpu, OPT_SEG, OP_TICKS);
    call.access_page = (uint8_t)video_vram.access_page;
    bool ok = true;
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
            uint16_t off = (uint16_t)(line * 80 + col);
            for (int plane = 0; plane < 4; plane++) {
                int v = opt_picture_byte(p, plane, line, col);
                if (v < 0) continue;
                if (call.al == 0)
                    rt_write8(cpu, planes[plane], off, (uint8_t)v);
                else
                    rt_write8(cpu, (uint16_t)(cpu->bx + 0x800 * plane), off, (uint8_t)v);
            }
        }
    }
    cpu->cycles += 4u * p.w * p.h;
    cpu->ax = p.x;
    cpu->bx = p.y;
    cpu->cx = p.w;
    cpu->dx = p.h;
    cpu->flags &= (uint16_t)~RT_CF;
    rt_retf(cpu, 0);
}

static KtBytes decoder_bytes() {
    std::string s = "kt fake picture decoder DEVIRER.ERA";
    s.resize(48, '.');
    return KtBytes(s.begin(), s.end());
}

// ---------------------------------------------------------------------------
// LZSS and glyphs.

KtBytes opt_lzss_file(const KtBytes& data) {
    KtBytes f = {'K', 't', 'Z', (uint8_t)data.size(), (uint8_t)(data.size() >> 8), 0, 0};
    for (size_t i = 0; i < data.size(); i += 8) {
        f.push_back(0xFF);
        for (size_t j = i; j < i + 8 && j < data.size(); j++) f.push_back(data[j]);
    }
    return f;
}

static uint16_t glyph_code(int record) {
    return (uint16_t)(record < 94 ? 0x7621 + record : 0x7721 + (record - 94));
}

uint8_t opt_glyph_row(uint16_t code, int row, int right) {
    if (code >= 0x7621 && code <= 0x7630) {
        int k = code - 0x7621;
        return row <= k ? (right ? 0x55 : 0xAA) : 0x00;
    }
    return (uint8_t)(code * 13 + row * 29 + right * 71);
}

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
// Fake music driver.

OptDriver opt_driver;

static void record_driver(CpuState* cpu, uint8_t vector) {
    opt_driver.calls.push_back(OptDriverCall{vector, rt_hi(cpu->ax), rt_lo(cpu->ax), cpu->bx, cpu->cx,
                                             cpu->dx, cpu->es, pc98_frame_counter()});
}

static void opt_driver_60(CpuState* cpu) {
    record_driver(cpu, 0x60);
    int32_t frame = pc98_frame_counter();
    switch (rt_hi(cpu->ax)) {
    case 0x06:
        cpu->ds = opt_driver.song_segment;
        cpu->dx = 0;
        break;
    case 0x08: rt_set_lo(&cpu->ax, 0xFF); break;
    case 0x09: rt_set_lo(&cpu->ax, opt_driver.board); break;
    case 0x16:
        if (opt_driver.key_at >= 0 && frame >= opt_driver.key_at) {
            host_key_change(opt_driver.key_code, 1);
            host_key_change(opt_driver.key_code, 0);
            opt_driver.key_at = -1;
        }
        rt_set_lo(&cpu->ax, opt_driver.button_from >= 0 && frame >= opt_driver.button_from ? 0xEF : 0xFF);
        break;
    default: break;
    }
    rt_iret(cpu);
}

static void opt_driver_63(CpuState* cpu) {
    record_driver(cpu, 0x63);
    rt_iret(cpu);
}

static void opt_driver_64(CpuState* cpu) {
    record_driver(cpu, 0x64);
    if (rt_hi(cpu->ax) == 0x04) {
        cpu->ds = opt_driver.effect_segment;
        cpu->dx = 0;
        cpu->cx = 0;
    }
    rt_iret(cpu);
}

static const ModuleEntry driver_entries[] = {
    {0, 0x0100, opt_driver_60, 0, 0},
    {0, 0x0110, opt_driver_63, 0, 0},
    {0, 0x0120, opt_driver_64, 0, 0},
    {0, 0, nullptr, 0, 0},
};
static const ModuleDescriptor driver_module = {"KT-DRIVER", 0x100, 0, 0, driver_entries};

// ---------------------------------------------------------------------------
// Descriptor and image.

static const ModuleEntry second_half_rows[] = {
    OP_ENTRIES_0AEE_0BB0 OP_ENTRIES_10C2_11DD OP_ENTRIES_128C_1788 OP_ENTRIES_19C8_21B6
        OP_ENTRIES_2374_29E8 OP_ENTRIES_2B34_372C{0, 0, nullptr, 0, 0},
};

const ModuleDescriptor* opt_op_descriptor() {
    static ModuleEntry rows[160];
    static ModuleDescriptor d;
    int n = 0;
    for (const ModuleEntry* e = op_module.entries; e->func && n < 120; e++) rows[n++] = *e;
    for (const ModuleEntry* e = second_half_rows; e->func && n < 159; e++) {
        bool listed = false;
        for (int i = 0; i < n; i++) listed = listed || rows[i].off == e->off;
        if (!listed) rows[n++] = *e;
    }
    for (int i = 1; i < n; i++)
        for (int j = i; j > 0 && rows[j - 1].off > rows[j].off; j--) {
            ModuleEntry t = rows[j];
            rows[j] = rows[j - 1];
            rows[j - 1] = t;
        }
    rows[n] = ModuleEntry{0, 0, nullptr, 0, 0};
    d = op_module;
    d.entries = rows;
    return &d;
}

std::string opt_name_at(uint16_t offset) {
    char s[16];
    snprintf(s, sizeof s, "P%04X.KT", offset);
    return s;
}

// The picture names the scenes use, and the seven of the name list.
static const uint16_t picture_names[] = {
    0x37B0, 0x380E, 0x3818, 0x3825, 0x3831, 0x383B, 0x3845, 0x384F, 0x385A, 0x3864, 0x386E, 0x3878,
    0x3882, 0x388C, 0x3896, 0x38A0, 0x38AA, 0x38B4, 0x38BF, 0x38CA, 0x38D5, 0x38E0, 0x38EA, 0x38F4,
    0x38FE, 0x3908, 0x3914, 0x3920, 0x392A, 0x3935, 0x3940, 0x394B, 0x3956, 0x3962};
static const uint16_t list_names[7] = {0x37BA, 0x37C4, 0x37CE, 0x37D8, 0x37E2, 0x37EC, 0x37F6};
static const uint16_t scene_table[22] = {0x122E, 0x128C, 0x1788, 0x19C8, 0x1ACC, 0x1BA8, 0x1DDE, 0x1ED6,
                                         0x20B4, 0x21B6, 0x2316, 0x2374, 0x246C, 0x261A, 0x29E8, 0x2B34,
                                         0x2C5A, 0x2D42, 0x2F14, 0x3020, 0x325E, 0x352C};

static void put_word(KtImage& im, uint16_t off, uint16_t v) { kt_image_put(im, off, {(uint8_t)v, (uint8_t)(v >> 8)}); }

static void put_asciiz(KtImage& im, uint16_t off, const std::string& s) {
    kt_image_put_text(im, off, s);
    kt_image_put(im, (uint16_t)(off + s.size()), {0});
}

KtImage opt_image() {
    KtImage im = kt_image(0x100, 0x6A50, 0);
    kt_image_put(im, 0x0100, {0xE8, 0x96, 0x01, 0xBB, 0x42, 0x6E, 0xC1, 0xEB});
    kt_image_put_text(im, 0x0108, "kt synthetic OP.COM image");
    kt_image_put_text(im, 0x03F7, "kt opening$");
    put_asciiz(im, 0x0402, "GLYPH.KT");
    put_asciiz(im, 0x040C, "DEVIRER.ERA");
    put_asciiz(im, 0x0418, "EFFECT.KT");
    put_asciiz(im, 0x0422, "A:\\");
    kt_image_put_text(im, 0x042E, "A");
    for (int i = 0; i < 22; i++) put_word(im, (uint16_t)(0x0480 + 2 * i), scene_table[i]);
    put_word(im, 0x05A6, 0x0000);
    put_asciiz(im, 0x05A8, "kt insert the disk");
    put_word(im, 0x05BB, 0xFFFF);
    put_asciiz(im, 0x1283, "SONGA.M2");
    for (int i = 0; i < 7; i++) put_word(im, (uint16_t)(OP_NAME_LIST + 2 * i), list_names[i]);
    kt_image_put(im, 0x19B2, {0x10, 0x20, 0x08, 0x30, 0xFF});
    put_asciiz(im, 0x236B, "SONGB.M2");
    put_asciiz(im, OP_CAPTION_NAME, "CAPTN0.KT");
    for (uint16_t off : picture_names) put_asciiz(im, off, opt_name_at(off));
    for (uint16_t off : list_names) put_asciiz(im, off, opt_name_at(off));
    KtBytes white(48, 15), black(48, 0);
    kt_image_put(im, OP_PALETTE_ALT, white);
    kt_image_put(im, OP_PALETTE_START, black);
    kt_image_put(im, 0x4B40, KtBytes(0x1F01, 0x80));
    return im;
}

// ---------------------------------------------------------------------------
// Fixture.

void OpSceneTest::SetUp() {
    KtProgramTest::SetUp();
    opt_decoder_calls.clear();
    opt_driver = OptDriver();
    host_keyboard = KeyboardState{};
    image = opt_image();
}

void OpSceneTest::TearDown() {
    host_keyboard = KeyboardState{};
    opt_decoder_calls.clear();
    KtProgramTest::TearDown();
}

static uint16_t dos_alloc(CpuState* cpu, uint16_t paragraphs) {
    CpuState saved = *cpu;
    cpu->ax = 0x4800;
    cpu->bx = paragraphs;
    dos_int(cpu, 0x21);
    uint16_t seg = (cpu->flags & RT_CF) ? 0 : cpu->ax;
    uint64_t cycles = cpu->cycles;
    *cpu = saved;
    cpu->cycles = cycles;
    EXPECT_NE(seg, 0) << "allocation of " << paragraphs << " paragraphs";
    return seg;
}

void OpSceneTest::install_driver() {
    uint16_t seg = dos_alloc(cpu, 0x20);
    opt_driver.song_segment = dos_alloc(cpu, 0x1000);
    opt_driver.effect_segment = dos_alloc(cpu, 0x1000);
    rt_module_add(&driver_module, seg, 0x20);
    rt_write16(cpu, 0, 4 * 0x60, 0x0100);
    rt_write16(cpu, 0, 4 * 0x60 + 2, seg);
    rt_write16(cpu, 0, 4 * 0x63, 0x0110);
    rt_write16(cpu, 0, 4 * 0x63 + 2, seg);
    rt_write16(cpu, 0, 4 * 0x64, 0x0120);
    rt_write16(cpu, 0, 4 * 0x64 + 2, seg);
}

void OpSceneTest::prepare(bool with_driver) {
    kt_place_image(*cpu, OPT_SEG, 0x100, image.file, OPT_STACK);
    const ModuleDescriptor* op = kt_program_twin(opt_op_descriptor(), image);
    KtBytes dec = decoder_bytes();
    kt_program_add(kt_twin("DEVIRER.ERA", 0, dec.data(), 0, 0, opt_fake_decoder));
    kt_program_modules();
    rt_module_add(op, OPT_SEG, OPT_PARAGRAPHS);
    cpu->module = op;
    cpu->load_seg = OPT_SEG;
    cpu->flags = 0x0202;
    set_w(0x3B24, dos_alloc(cpu, 0x0400));
    uint16_t pictures = dos_alloc(cpu, 0x4000);
    set_w(OP_BUFFER1, pictures);
    set_w(OP_BUFFER2, (uint16_t)(pictures + 0x2000));
    uint16_t decoder = dos_alloc(cpu, 4);
    for (size_t i = 0; i < dec.size(); i++) rt_write8(cpu, decoder, (uint16_t)i, dec[i]);
    set_w(OP_DECODER_OFF, 0);
    set_w(OP_DECODER_SEG, decoder);
    if (with_driver) install_driver();
    set_b(0x39F0, with_driver ? opt_driver.board : 0xFF);
    put_game_file("GLYPH.KT", opt_lzss_file(opt_glyph_data()));
    cpu->dx = 0x0402;
    EXPECT_TRUE(call(op_10c2));
    EXPECT_FALSE(cpu->flags & RT_CF) << "glyph upload";
    EXPECT_TRUE(call(op_09fe));
    cpu->ax = 0x4000;
    dos_int(cpu, 0x18);
    EXPECT_TRUE(call(op_02fb));
}

void OpSceneTest::put_picture(const std::string& name, const OptPicture& p) {
    put_game_file(name, opt_picture_file(p));
}

OptPicture OpSceneTest::picture_for(uint16_t offset) {
    uint8_t colour = (uint8_t)(1 + offset % 15);
    uint16_t k = (uint16_t)(offset % 7);
    // Most pictures fill the screen; some are smaller, with holes, or patterns.
    if (k == 0) return opt_picture(opt_name_at(offset), 8, 40, 64, 320, 1, colour);
    if (k == 1) return opt_picture(opt_name_at(offset), 16, 80, 48, 240, 2, colour);
    return opt_picture(opt_name_at(offset), 0, 0, 80, 400, k == 2 ? 1 : 0, colour);
}

void OpSceneTest::put_all_pictures() {
    for (uint16_t off : picture_names) put_picture(opt_name_at(off), picture_for(off));
    for (uint16_t off : list_names) put_picture(opt_name_at(off), picture_for(off));
    for (int n = 0; n <= 9; n++) {
        char name[16];
        snprintf(name, sizeof name, "CAPTN%d.KT", n);
        put_picture(name, opt_picture(name, 10, 180, 60, 40, 0, (uint8_t)(8 + n % 8)));
    }
}

bool OpSceneTest::call(TranslatedFn fn, uint16_t ax) {
    cpu->cs = cpu->ds = cpu->es = cpu->ss = OPT_SEG;
    cpu->ax = ax;
    cpu->si = 0x0482;
    cpu->flags &= (uint16_t)~RT_DF;
    return kt_near_call(*cpu, fn, 0x0204);
}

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

uint8_t OpSceneTest::vram(int page, int plane, uint32_t offset) {
    return video_vram.vram_bytes[page * VIDEO_PAGE_BYTES + plane * VIDEO_PLANE_BYTES + (offset & 0x7FFF)];
}

uint8_t OpSceneTest::buf(uint16_t buffer, int plane, uint32_t offset) {
    return cpu->mem[((uint32_t)(buffer + 0x800 * plane) << 4) + offset];
}

void OpSceneTest::put_buf(uint16_t buffer, int plane, uint32_t offset, uint8_t v) {
    cpu->mem[((uint32_t)(buffer + 0x800 * plane) << 4) + offset] = v;
}

uint8_t OpSceneTest::fill_byte(uint8_t seed, int plane, uint32_t offset) {
    return (uint8_t)(seed + plane * 53 + offset * 11 + (offset >> 7));
}

void OpSceneTest::fill_buffer(uint16_t buffer, uint8_t seed) {
    for (int plane = 0; plane < 4; plane++)
        for (uint32_t off = 0; off < 0x8000; off++) put_buf(buffer, plane, off, fill_byte(seed, plane, off));
}

int OpSceneTest::blocks() { return dos_block_count; }

std::string OpSceneTest::dump_frame(const std::string& name) {
    CpuFrame* f = video_render_cpu_frame();
    std::string path = kt_temp_dir() + "/" + name + ".ppm";
    FILE* out = fopen(path.c_str(), "wb");
    if (!out) return "";
    fprintf(out, "P6\n640 400\n255\n");
    fwrite(f, 1, sizeof *f, out);
    fclose(out);
    std::string png = kt_temp_dir() + "/" + name + ".png";
    if (system(("command -v convert >/dev/null 2>&1 && convert " + path + " " + png + " 2>/dev/null").c_str()) != 0)
        png.clear();
    return path;
}
