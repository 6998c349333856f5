#include "tests/support/kt_grp.h"

#include <stdio.h>
#include <string.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "translated/modules/modules.h"

const KtGrpBuild kt_grp_gdc = {"GRPGDC.COM", &grpgdc_module, 0, 0x5A00};
const KtGrpBuild kt_grp_egc = {"VIRURA.COM", &virura_module, 0x4D, 0x5A00};

uint16_t kt_grp_at(const KtGrpBuild& b, uint16_t off) {
    return off >= 0x0630 ? (uint16_t)(off + b.shift) : off;
}

const uint16_t kt_grp_services[KT_GRP_SERVICES] = {
    0x00B0, 0x0630, 0x0643, 0x0655, 0x0663, 0x066E, 0x0679, 0x0692, 0x06A1, 0x06D8,
    0x06F4, 0x0705, 0x0752, 0x0788, 0x0A8B, 0x1037, 0x103F, 0x1093, 0x10E9, 0x10F6,
    0x1110, 0x1131, 0x1177, 0x11C7, 0x1211, 0x1265, 0x1388, 0x4648, 0x46D6, 0x46E2,
    0x4731, 0x4792, 0x47F3, 0x49D8, 0x4AAD, 0x4B1C, 0x4C73, 0x071D,
};

uint16_t kt_grp_service(const KtGrpBuild& b, int n) { return kt_grp_at(b, kt_grp_services[n]); }

KtImage kt_grp_image(const KtGrpBuild& b) {
    KtImage image = kt_image(0, b.image_size, 0x90);
    auto word = [&](uint16_t off, uint16_t w) { kt_virura_put_word(image, kt_grp_at(b, off), w); };
    auto byte = [&](uint16_t off, uint8_t v) { kt_virura_put_byte(image, kt_grp_at(b, off), v); };
    for (int n = 0; n < KT_GRP_SERVICES; n++) kt_virura_put_word(image, (uint16_t)(2 * n), kt_grp_service(b, n));
    for (int w = 0; w <= 40; w++) word((uint16_t)(KT_GRP_WIDTH_TABLE + 2 * w), kt_grp_at(b, 0x1673));
    // The variables and buffers from the glyph buffers up, and from the
    // colour table to the end.
    kt_image_put(image, kt_grp_at(b, KT_GRP_GLYPH_WIDE), KtBytes(KT_GRP_TEXT_COLOUR + 1 - KT_GRP_GLYPH_WIDE, 0));
    kt_image_put(image, kt_grp_at(b, KT_GRP_COLOUR_TABLE),
                 KtBytes(b.image_size - kt_grp_at(b, KT_GRP_COLOUR_TABLE), 0));
    for (int c = 0; c < 16; c++)
        for (int k = 0; k < 4; k++) byte((uint16_t)(KT_GRP_COLOUR_TABLE + 4 * c + k), kt_virura_tile(c, k));
    for (int i = 0; i < 8; i++) byte((uint16_t)(KT_GRP_PIXEL_MASKS + i), (uint8_t)(0x80 >> i));
    for (int y = 0; y < 400; y++) word((uint16_t)(KT_GRP_LINE_OFFSETS + 2 * y), (uint16_t)(80 * y));
    for (int n = 0; n < 256; n++) word((uint16_t)(KT_GRP_WIDEN_TABLE + 2 * n), kt_virura_widened((uint8_t)n));
    byte(KT_GRP_ROW_FIRST, 0);
    byte(KT_GRP_ROW_END, 12);
    byte(KT_GRP_PAGE, 1);
    word(KT_GRP_SCREEN_LINES, 400);
    word(KT_GRP_SCROLL_LEN_BITS, 0);
    return image;
}

uint8_t kt_grp_pixel(int page, int x, int y) {
    uint32_t off = (uint32_t)(80 * y + x / 8);
    uint8_t c = 0;
    for (int plane = 0; plane < 4; plane++) {
        uint8_t b = video_vram.vram_bytes[(size_t)page * VIDEO_PAGE_BYTES + (size_t)plane * VIDEO_PLANE_BYTES + off];
        if (b & (0x80 >> (x % 8))) c |= (uint8_t)(1 << plane);
    }
    return c;
}

uint8_t kt_grp_tile_colour(int colour, int x) {
    uint8_t c = 0;
    for (int k = 0; k < 4; k++)
        if (colour && (kt_virura_tile(colour, k) >> (7 - x % 8)) & 1) c |= (uint8_t)(1 << k);
    return c;
}

void kt_grp_char_model(KtPixels& want, const std::vector<uint8_t>& raw, int x, int y, int shadow, bool tall,
                       int pages) {
    // Pixel p (0-31) of line n of the widened glyph: each raw pixel doubled.
    auto wide = [&](int n, int p) { return (raw[2 * (size_t)n + (p >= 16)] >> (7 - (p % 16) / 2)) & 1; };
    for (int page = 0; page < 2; page++) {
        if (!(pages >> page & 1)) continue;
        for (int pass = 0; pass < 2; pass++)  // the shadow, then the character
            for (int n = 0; n < 16; n++)
                for (int p = 0; p < 32; p++) {
                    if (!(pass == 0 ? wide(n, p) : p < 31 && wide(n, p + 1))) continue;
                    int px = 8 * x + p;
                    uint8_t colour = kt_grp_tile_colour(pass == 0 ? shadow : 15, px);
                    for (int r = 0; r < (tall ? 2 : 1); r++)
                        want.at(page, px, y + (pass == 0 ? 1 : 0) + (tall ? 2 * n + r : n)) = colour;
                }
    }
}

static KtPortLog* current_log = nullptr;

static void watch(uint16_t port, uint8_t value, int write) {
    if (current_log) current_log->all.push_back({port, value, write != 0, pc98_clock.frame_counter});
}

KtPortLog::KtPortLog() {
    current_log = this;
    pc98_port_watch = watch;
}
KtPortLog::~KtPortLog() {
    current_log = nullptr;
    pc98_port_watch = nullptr;
}

std::vector<KtPortAccess> KtPortLog::writes() const {
    std::vector<KtPortAccess> r;
    for (const KtPortAccess& a : all)
        if (a.write) r.push_back(a);
    return r;
}

std::vector<KtPortAccess> KtPortLog::of(std::initializer_list<uint16_t> ports) const {
    std::vector<KtPortAccess> r;
    for (const KtPortAccess& a : all)
        for (uint16_t p : ports)
            if (a.port == p) r.push_back(a);
    return r;
}

std::string kt_port_text(const std::vector<KtPortAccess>& log) {
    std::string s;
    char one[32];
    for (const KtPortAccess& a : log) {
        if (a.write)
            snprintf(one, sizeof one, "%sOUT %02Xh,%02Xh", s.empty() ? "" : " ", a.port, a.value);
        else
            snprintf(one, sizeof one, "%sIN %02Xh=%02Xh", s.empty() ? "" : " ", a.port, a.value);
        s += one;
    }
    return s;
}

std::string kt_changed_but_flags(const KtRegs& before, const KtRegs& after) {
    KtRegs x = before;
    x.w[12] = after.w[12];  // flags
    return kt_changed(x, after);
}

void KtGrpTest::SetUp() {
    KtViruraTest::SetUp();
    use(*build);
}

void KtGrpTest::use(const KtGrpBuild& b) {
    build = &b;
    real = b.module;
    image = kt_grp_image(b);
    int k = &b == &kt_grp_egc;
    if (twins[k]) {
        twin = twins[k];
        memcpy(twin_head, image.file.data(), 32);
    }
    place();
    twins[k] = twin;
}
