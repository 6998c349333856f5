// The English build's scene entries, glyph fetch, code conversion and
// character step, rebuilt as listings at their offsets and run by the
// interpreter against the translation under "en/VORADA.COM" from the same
// machine state (registers, counts, memory, both pages, polling points); what
// the listing's runs must show is checked on the translation's side.
#include <gtest/gtest.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_vorada.h"
#include "tests/support/kt_vorada_listing.h"
#include "translated/en/vorada/en_vorada.h"
#include "translated/programs/programs.h"

namespace en_vorada_listing_test {

namespace {

// A host of the test at 1180h: service 22 counted at 1170h with its BX and DH
// at 1172h/1174h; any other service counted at 1176h, DX = 0 (no skip).
const char* host_listing = R"(
gap_to 0x1180
    cmp ax, 22
    jne .other
    inc word [cs:0x1170]
    mov [cs:0x1172], bx
    mov [cs:0x1174], dx
    retf
.other:
    inc word [cs:0x1176]
    xor dx, dx
    retf
gap_to 0x11A0
)";

enum : uint16_t { HOST = 0x1180, HOST_22 = 0x1170, HOST_22_BX = 0x1172, HOST_22_DX = 0x1174, HOST_OTHER = 0x1176 };

// Font patterns at the window codes the English text reaches.
void put_fonts() {
    const uint8_t codes[][2] = {{0x09, 0x41}, {0x09, 0x42}, {0x09, 0x2C}, {0x0A, 0x20}, {0x09, 0x3F}, {0x09, 0x2E}};
    for (int c = 0; c < 6; c++) {
        uint8_t p[16][2];
        for (int l = 0; l < 16; l++) p[l][0] = (uint8_t)(0x81 + 13 * l + c), p[l][1] = (uint8_t)(0x3C ^ (7 * l + c));
        kt_vorada_put_kanji(codes[c][0], codes[c][1], p);
    }
}

struct EnVoradaListing : KtVoradaTest {
    KtBytes code = kt_vorada_build_code(true);

    void SetUp() override {
        KtVoradaTest::SetUp();
        put_fonts();
    }
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtDiffRoutine s;
        s.module = &en_vorada_module;
        s.image = kt_vorada_image();
        kt_vorada_put_code(s.image, code, KT_VORADA_ENTRIES_FROM, KT_VORADA_ENTRIES_TO);
        kt_vorada_put_code(s.image, code, KT_VORADA_GLYPH_FROM, KT_VORADA_GLYPH_TO);
        kt_vorada_put_code(s.image, code, KT_VORADA_CONVERT_FROM, KT_VORADA_CONVERT_TO);
        kt_vorada_put_code(s.image, code, KT_VORADA_CHAR_FROM, KT_VORADA_CHAR_TO);
        KtBytes host;
        std::string error;
        EXPECT_TRUE(kt_nasm(kt_listing_head(0) + host_listing, &host, &error)) << error;
        kt_vorada_put_code(s.image, host, HOST, 0x11A0);
        for (int i = 0; i < 16; i++) {
            uint8_t t = 0;
            for (int b = 0; b < 4; b++)
                if (i >> b & 1) t |= (uint8_t)(3 << (2 * b));
            kt_image_put(s.image, (uint16_t)(VORADA_GLYPH_NIBBLES + i), {t});
        }
        kt_image_put(s.image, VORADA_SERVICE_OFF, {(uint8_t)HOST, (uint8_t)(HOST >> 8)});
        s.seg = seg;
        s.sp = 0xFF00;
        s.entry = entry;
        s.fn = fn;
        s.callees = {{0x000E, vorada_000e}, {0x31C0, vorada_31c0}, {0x4501, vorada_4501},
                     {0x3E48, vorada_3e48}, {0x3EFE, vorada_3efe}};
        return s;
    }
    uint16_t note(uint16_t off) { return word_at(off); }
};

int polls_at(const KtDiffRun& run, uint16_t key) {
    int n = 0;
    for (const KtPoll& p : run.polls) n += (p.key & 0xFFFF) == key;
    return n;
}

struct CharCase {
    uint8_t byte;
    uint8_t pcm;       // byte [3FFDh]
    bool waits;        // wait words 1, 2, 3, 4 (else all 0)
    uint16_t pen;
};

// What the character step must do with a byte of English text (the flags of
// the interpreter's CMP AL,20h): the wait word it takes, whether it asks for
// service 22.
struct CharWant {
    int frames;
    bool service22;
};
CharWant want_of(const CharCase& c) {
    if (c.byte == 0x20) return {c.waits ? 1 : 0, false};
    bool pause = c.byte == 0x2C || c.byte == 0x3F || c.byte == 0x2E;
    if (pause) return {c.waits ? 3 : 0, false};
    return {c.waits ? 2 : 0, c.pcm == 0};
}

KtDiffCase char_case(const CharCase& c, uint16_t seg) {
    char name[64];
    snprintf(name, sizeof name, "byte %02x pcm %d waits %d pen %04x", c.byte, c.pcm, c.waits, c.pen);
    return {name, [c, seg](CpuState* cpu) {
                const uint8_t w = c.waits ? 1 : 0;
                const uint8_t waits[8] = {w, 0, (uint8_t)(2 * w), 0, (uint8_t)(3 * w), 0, (uint8_t)(4 * w), 0};
                for (int i = 0; i < 8; i++) kt_poke8(*cpu, kt_lin(seg, (uint16_t)(VORADA_TEXT_DELAYS + i)), waits[i]);
                kt_poke8(*cpu, kt_lin(seg, VORADA_PCM_FLAG), c.pcm);
                kt_poke16(*cpu, kt_lin(seg, VORADA_SERVICE_SEG), seg);
                cpu->ax = (uint16_t)(0x1100 | c.byte);
                cpu->di = c.pen;
                cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->dx = 0x4444, cpu->si = 0x5555, cpu->bp = 0x6666;
                cpu->flags = 0x0202;
                rt_flags_sub8(cpu, c.byte, 0x20);  // the interpreter's CMP AL,20h
            }};
}

TEST_F(EnVoradaListing, CharacterStep) {
    std::vector<CharCase> cases;
    for (uint8_t b : {0x41, 0x42, 0x20, 0x2C, 0x3F, 0x2E, 0x7F, 0x80, 0xA1, 0xFF}) cases.push_back({b, 0, true, 0});
    for (uint8_t b : {0x41, 0x20, 0x2C}) {
        cases.push_back({b, 1, true, 0x004E});
        cases.push_back({b, 0, false, 0x004E});
    }
    KtDiffRoutine s = routine(0x3FFE, vorada_3ffe);
    for (const CharCase& c : cases) {
        KtDiffCase in = char_case(c, seg);
        SCOPED_TRACE(in.name);
        KtDiffResult r = kt_diff_case(cpu, s, in);
        EXPECT_EQ(r.difference, "");
        CharWant want = want_of(c);
        EXPECT_EQ(polls_at(r.translation, 0x4097), want.frames);
        EXPECT_EQ(note(HOST_22), want.service22 ? 1 : 0);
        if (want.service22) {
            EXPECT_EQ(note(HOST_22_BX), 19);
            EXPECT_EQ(note(HOST_22_DX), 0x0044);  // DH = 0
        }
        EXPECT_EQ(note(HOST_OTHER), 0) << "no skip test asks the host with the skip off";
        EXPECT_EQ(r.translation.regs.w[5], c.pen + 2);              // DI
        EXPECT_EQ(r.translation.regs.w[1], 0x2222);                 // BX kept
        EXPECT_EQ(r.translation.regs.w[3], 0x4444);                 // DX kept
        EXPECT_EQ(r.translation.regs.w[0], 0x1100 | c.byte);        // AX restored
        EXPECT_EQ(byte_at(VORADA_PENDING_LEAD), 0);
    }
    // Inner entries: 4000h with AX and CX pushed, 406Eh with the three
    // pushes made and the pair in AX.
    KtDiffRoutine inner = routine(0x4000, vorada_4000);
    inner.pushed = {0x1141, 0x3333};
    EXPECT_EQ(kt_diff_expect(cpu, inner, {char_case({0x41, 0, true, 0}, seg), char_case({0x20, 0, true, 2}, seg)}), 2);
    KtDiffRoutine tail = routine(0x406E, vorada_406e);
    tail.pushed = {0x1141, 0x3333, 0x5555};
    EXPECT_EQ(kt_diff_expect(cpu, tail, {char_case({0x41, 0, true, 4}, seg), char_case({0x41, 1, true, 4}, seg)}), 2);
}

// The conversion: for 82h:nn the CG codes, the flags of the AND, eleven
// instructions with the RET. Six of them are one-byte NOPs between the AND
// and the RET at 3E47h: the English bytes there are not seen here, only that
// the routine keeps its 17 bytes and counts six instructions without effect.
TEST_F(EnVoradaListing, CodeConversion) {
    const struct {
        uint16_t in, out;
    } cases[] = {{0x8241, 0x2341}, {0x827F, 0x237F}, {0x8220, 0x2420}, {0x8280, 0x2400}, {0x82FF, 0x247F}};
    KtDiffRoutine s = routine(0x3E37, vorada_3e37);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        KtDiffResult r = kt_diff_case(cpu, s, {"pair", [c](CpuState* cpu) {
                                                   cpu->ax = c.in;
                                                   cpu->flags = 0x08D7;
                                               }});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.translation.regs.w[0], c.out);
        EXPECT_EQ(r.translation.cycles, 11u);
        uint16_t f = r.translation.regs.w[12];
        EXPECT_EQ((f & RT_ZF) != 0, c.out == 0);
        EXPECT_EQ((f & RT_PF) != 0, __builtin_popcount(c.out & 0xFF) % 2 == 0);
        EXPECT_EQ(f & (RT_CF | RT_OF), 0);
    }
}

// The glyph fetch: the window codes of the English pairs, each line's left
// half (bit 5 set) at 3C04h + 2i and the right half after it; with the
// interpreter's listing as the reference for the widened cell and its shadow.
TEST_F(EnVoradaListing, GlyphFetch) {
    const struct {
        uint16_t ax;
        uint8_t a1, a3;
    } cases[] = {{0x8241, 0x41, 0x09}, {0x8220, 0x20, 0x0A}, {0x8281, 0x01, 0x0A}};
    KtDiffRoutine s = routine(0x3AA9, vorada_3aa9);
    for (const auto& c : cases)
        for (uint8_t shadow : {0, 5, 15}) {
            SCOPED_TRACE(testing::Message() << std::hex << c.ax << " shadow " << (int)shadow);
            KtDiffResult r = kt_diff_case(cpu, s, {"pair", [=](CpuState* cpu) {
                                                       kt_poke8(*cpu, kt_lin(cpu->cs, VORADA_GLYPH_SHADOW), shadow);
                                                       cpu->ax = c.ax;
                                                       cpu->es = cpu->ds = 0x2000;
                                                       cpu->di = 0x1234;
                                                       cpu->flags = 0x0603;
                                                   }});
            EXPECT_EQ(r.difference, "");
            EXPECT_EQ(video_kanji.cg_code_low, c.a1);
            EXPECT_EQ(video_kanji.cg_code_high, c.a3);
            for (int l = 0; l < 16; l++) {
                video_kanji.cg_line = (uint8_t)(l | 0x20);
                uint32_t left = video_kanji_rom_offset();
                video_kanji.cg_line = (uint8_t)l;
                uint32_t right = video_kanji_rom_offset();
                EXPECT_EQ(byte_at((uint16_t)(VORADA_GLYPH_PATTERN + 2 * l)), left ? video_kanji.font_rom[left] : 0) << l;
                EXPECT_EQ(byte_at((uint16_t)(VORADA_GLYPH_PATTERN + 2 * l + 1)), right ? video_kanji.font_rom[right] : 0)
                    << l;
            }
        }
    // The single-byte path (AH = 0), which the English build's space never
    // takes: the frame wait and eight passes of two lines.
    EXPECT_EQ(kt_diff_expect(cpu, s, {{"single byte", [](CpuState* cpu) { cpu->ax = 0x0041; }}}), 1);
}

// Every scene's entry far-called as the main program does, run up to the
// first item of its script (a service 22 whose BX names the scene), with the
// sequence's set-up, the display set-up and service 72 before it. One
// machine a scene.
struct EnVoradaSceneEntry : EnVoradaListing, testing::WithParamInterface<int> {};

const uint16_t scripts[7] = {0x0632, 0x143B, 0x1800, 0x1A0D, 0x1E02, 0x2201, 0x2911};

TEST_P(EnVoradaSceneEntry, ReachesItsScript) {
    const int n = GetParam();
    const uint16_t entries[7] = {0x0070, 0x007B, 0x0086, 0x0091, 0x009C, 0x00A7, 0x00B2};
    const TranslatedFn fns[7] = {vorada_0070, vorada_007b, vorada_0086, vorada_0091,
                                 vorada_009c, vorada_00a7, vorada_00b2};
    KtDiffRoutine s = routine(entries[n], fns[n]);
    for (int m = 0; m < 7; m++) kt_image_put(s.image, scripts[m], {0x14, (uint8_t)(0x30 + m), 0x00});
    s.far_call = true;
    s.callees.push_back({0x0026, vorada_0026});
    s.callees.push_back({0x3161, vorada_3161});
    s.callees.push_back({0x3231, vorada_3231});
    s.callees.push_back({0x30DA, vorada_30da});
    s.callees.push_back({0x40A6, vorada_40a6});
    s.stop_key = 0x4388;  // the interpreter's loop after the script's first item
    s.stop_count = 1;
    KtDiffResult r = kt_diff_case(cpu, s, {"host", [this](CpuState* cpu) {
                                               cpu->ds = seg;
                                               cpu->si = HOST;
                                               cpu->es = 0x1234;
                                               cpu->di = 0x0011;
                                               cpu->bx = 0x2800;
                                               kt_poke16(*cpu, kt_lin(seg, VORADA_SERVICE_SEG), seg);
                                           }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.translation.end, "stop");
    EXPECT_EQ(note(HOST_22), 1);
    EXPECT_EQ(note(HOST_22_BX), 0x30 + n);
    EXPECT_EQ(note(HOST_OTHER), 1) << "service 72 before the script";
    EXPECT_EQ(word_at(VORADA_PICTURE_BUF_SEG), 0x1236);
    EXPECT_EQ(word_at(VORADA_CEL_BUF_SEG), 0x2236);
    EXPECT_EQ(byte_at(VORADA_NO_CLOSING_WAIT), n == 6 ? 1 : 0);
    EXPECT_EQ(word_at(VORADA_TEXT_DELAYS + 6), n == 6 ? 80 : 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EnVoradaSceneEntry, testing::Range(0, 7));

// The inner rows of the scene entries from their pushes on (one machine a
// row: the interpreted host's first visit differs from later ones).
struct EnVoradaSceneInner : EnVoradaListing, testing::WithParamInterface<int> {};

TEST_P(EnVoradaSceneInner, RunsOnFromItsRow) {
    std::vector<uint16_t> pusha = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<uint16_t> pusha_ds = pusha, pusha_ds_es = pusha;
    pusha_ds.push_back(9);
    pusha_ds_es.push_back(9), pusha_ds_es.push_back(10);
    const struct {
        uint16_t off;
        TranslatedFn fn;
        std::vector<uint16_t> pushed;
    } rows[6] = {{0x0080, vorada_0080, pusha_ds}, {0x00A0, vorada_00a0, pusha},
                 {0x00B0, vorada_00b0, pusha_ds_es}, {0x00B6, vorada_00b6, pusha},
                 {0x00B7, vorada_00b7, pusha_ds}, {0x00B8, vorada_00b8, pusha_ds_es}};
    const auto& in = rows[GetParam()];
    KtDiffRoutine s = routine(in.off, in.fn);
    for (int m = 0; m < 7; m++) kt_image_put(s.image, scripts[m], {0x14, (uint8_t)(0x30 + m), 0x00});
    s.far_call = true;
    s.pushed = in.pushed;
    s.callees.push_back({0x3161, vorada_3161});
    s.callees.push_back({0x3231, vorada_3231});
    s.callees.push_back({0x30DA, vorada_30da});
    s.callees.push_back({0x40A6, vorada_40a6});
    s.stop_key = 0x4388;
    s.stop_count = 1;
    KtDiffResult r = kt_diff_case(cpu, s, {"linked", [this](CpuState* cpu) {
                                               kt_poke16(*cpu, kt_lin(seg, VORADA_SERVICE_OFF), HOST);
                                               kt_poke16(*cpu, kt_lin(seg, VORADA_SERVICE_SEG), seg);
                                               cpu->si = 0x2201;  // scene 5's script, for 00B0h
                                           }});
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.translation.end, "stop");
    const int scene = in.off == 0x0080 ? 1 : in.off == 0x00A0 ? 4 : in.off == 0x00B0 ? 5 : 6;
    EXPECT_EQ(note(HOST_22), 1);
    EXPECT_EQ(note(HOST_22_BX), 0x30 + scene);
}

INSTANTIATE_TEST_SUITE_P(Rows, EnVoradaSceneInner, testing::Range(0, 6));

}  // namespace

}  // namespace en_vorada_listing_test
