// The block copy, the character step, the skip test, the PCM start and the
// text plane's reset from the nasm listings at their offsets (every return
// offset and polling key asserted), run by the
// interpreter against their translations from the same machine state, the
// routines they call running natively in both: registers, instruction count,
// memory, both pages and the polling points must agree.
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_sound.h"
#include "tests/support/kt_vorada.h"
#include "tests/support/kt_vorada_library.h"
#include "tests/support/kt_vorada_listing.h"
#include "translated/ja/vorada/vorada.h"
#include "translated/programs/programs.h"

namespace vorada_script_diff_test {

namespace {

// A host of the test at 1180h-11B0h: CF clear, CF set, DX = 0030h, DX = 000Fh.
std::string host_listing() {
    return kt_listing_head(0) + R"(cpu 186
gap_to 0x1180
    clc
    retf
gap_to 0x1190
    stc
    retf
gap_to 0x11A0
    mov dx, 0x0030
    retf
gap_to 0x11B0
    mov dx, 0x000F
    retf
gap_to 0x11C0
)";
}

// The block copy, the skip test, the PCM start and the text plane's reset
// from the visual library's listing.
KtBytes library_code() {
    KtBytes code;
    std::string error;
    EXPECT_TRUE(kt_nasm(kt_vorada_library_listing(), &code, &error)) << error;
    return code;
}

struct VoradaScriptDiff : KtVoradaTest {
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtDiffRoutine s;
        s.module = &vorada_module;
        s.image = kt_vorada_image();
        KtBytes code = library_code();
        kt_image_put(s.image, 0x397D, KtBytes(code.begin() + 0x397D, code.begin() + 0x39EC));
        kt_vorada_put_code(s.image, kt_vorada_build_code(false), KT_VORADA_CHAR_FROM, KT_VORADA_CHAR_TO);
        // The frame delays after characters, the nibble table.
        const uint8_t delays[8] = {2, 0, 1, 0, 3, 0, 2, 0};
        kt_image_put(s.image, 0x409E, KtBytes(delays, delays + 8));
        for (int i = 0; i < 16; i++) kt_image_put(s.image, (uint16_t)(VORADA_GLYPH_NIBBLES + i), {(uint8_t)(i * 17)});
        kt_image_put(s.image, VORADA_PCM_FLAG, {1});  // no host sound
        s.seg = seg;
        s.sp = 0xFF00;
        s.entry = entry;
        s.fn = fn;
        s.callees = {{0x31C0, vorada_31c0}, {0x4501, vorada_4501}, {0x39EC, vorada_39ec},
                     {0x33C6, vorada_33c6}, {0x3AA9, vorada_3aa9}, {0x3E48, vorada_3e48},
                     {0x3EFE, vorada_3efe}};
        return s;
    }
};

// A 01h command at 1000h with its rectangle and frames.
KtDiffCase block(const char* name, uint16_t src, uint16_t dst, uint16_t w, uint16_t h, uint16_t n) {
    return {name, [=](CpuState* c) {
                const uint16_t ops[5] = {src, dst, w, h, n};
                kt_poke8(*c, kt_lin(c->ds, 0x1000), 0x01);
                for (int i = 0; i < 5; i++) kt_poke16(*c, kt_lin(c->ds, (uint16_t)(0x1001 + 2 * i)), ops[i]);
                for (uint32_t i = 0; i < 32000; i += 7) kt_poke8(*c, kt_lin(0xA800, (uint16_t)i), (uint8_t)i);
                c->si = 0x1000;
                c->ax = 0x1111, c->bx = 0x2222, c->cx = 0x3333, c->dx = 0x4444, c->bp = 0x5555, c->di = 0x6666;
                c->flags = 0x0A93;
            }};
}

TEST_F(VoradaScriptDiff, BlockCopy) {
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x397D, vorada_397d),
                             {block("no frames", 80 * 3 + 1, 80 * 100 + 40, 6, 5, 0),
                              block("two frames", 0, 80 * 390 + 70, 10, 10, 2),
                              block("odd width", 80 * 10 + 5, 80 * 11 + 6, 3, 1, 1)}),
              3);
}

KtDiffCase text_byte(const char* name, uint16_t ax, uint8_t lead) {
    return {name, [=](CpuState* c) {
                kt_poke8(*c, kt_lin(c->cs, VORADA_PENDING_LEAD), lead);
                c->ax = ax;
                c->di = 80 * 40 + 12;
                c->cx = 0x3333, c->si = 0x4444, c->bx = 0x2222;
                c->flags = 0x0A93;
            }};
}

TEST_F(VoradaScriptDiff, CharacterStepAndItsInnerEntries) {
    std::vector<KtDiffCase> cases = {
        text_byte("single byte", 0x0041, 0),        text_byte("kana", 0x00B1, 0),
        text_byte("lead 88h", 0x0088, 0),          text_byte("lead E0h", 0x00E0, 0),
        text_byte("lead 9Fh", 0x009F, 0),          text_byte("pair 8142h", 0x0042, 0x81),
        text_byte("pair 8140h", 0x0040, 0x81),     text_byte("pair 8149h", 0x0049, 0x81),
        text_byte("pair 8144h", 0x0044, 0x81),     text_byte("plain pair 889Fh", 0x009F, 0x88),
    };
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x3FFE, vorada_3ffe), cases), (int)cases.size());
    KtDiffRoutine inner = routine(0x4000, vorada_4000);
    inner.pushed = {0x0041, 0x3333};
    EXPECT_EQ(kt_diff_expect(cpu, inner, {text_byte("after the pushes", 0x0041, 0)}), 1);
    KtDiffRoutine tail = routine(0x406E, vorada_406e);
    tail.pushed = {0x889F, 0x3333, 0x4444};
    EXPECT_EQ(kt_diff_expect(cpu, tail, {text_byte("the plain pair's tail", 0x3021, 0)}), 1);
}

struct VoradaSoundDiff : KtVoradaTest {
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtDiffRoutine s;
        s.module = &vorada_module;
        s.image = kt_vorada_image();
        KtBytes host, code = library_code();
        std::string error;
        EXPECT_TRUE(kt_nasm(host_listing(), &host, &error)) << error;
        kt_image_put(s.image, 0x1180, KtBytes(host.begin() + 0x1180, host.begin() + 0x11C0));
        kt_image_put(s.image, 0x3177, KtBytes(code.begin() + 0x3177, code.begin() + 0x319A));
        kt_image_put(s.image, 0x31C0, KtBytes(code.begin() + 0x31C0, code.begin() + 0x3217));
        s.seg = seg;
        s.sp = 0xFF00;
        s.entry = entry;
        s.fn = fn;
        s.callees = {{0x000E, vorada_000e}};
        return s;
    }
};

void no_pcm_driver(CpuState*) {}

// The host link pointing at the test's host routine at `host`; byte `at` = v.
KtDiffCase hosted(const char* name, uint16_t host, uint16_t at, uint8_t v) {
    return {name, [=](CpuState* c) {
                kt_poke16(*c, kt_lin(c->cs, VORADA_SERVICE_OFF), host);
                kt_poke16(*c, kt_lin(c->cs, VORADA_SERVICE_SEG), c->cs);
                kt_poke16(*c, kt_lin(c->cs, VORADA_HOST_BUF_OFF), 0x0000);
                kt_poke16(*c, kt_lin(c->cs, VORADA_HOST_BUF_SEG), 0x2800);
                kt_poke8(*c, kt_lin(c->cs, at), v);
                c->ax = 0x1107, c->bx = 0x2222, c->cx = 0x0013, c->dx = 0x4444;
                c->si = 0x5555, c->di = 0x6666, c->bp = 0x7777;
                c->flags = 0x0A92;
            }};
}

TEST_F(VoradaSoundDiff, SkipTestPcmStartTextReset) {
    kt_int_hook(cpu, 0x63, no_pcm_driver);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x31C0, vorada_31c0),
                             {hosted("skipping off", 0x11A0, VORADA_SKIP_ENABLED, 0),
                              hosted("a skip", 0x11A0, VORADA_SKIP_ENABLED, 1),
                              hosted("no skip", 0x11B0, VORADA_SKIP_ENABLED, 1)}),
              3);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x3177, vorada_3177),
                             {hosted("no PCM", 0x1180, VORADA_PCM_FLAG, 0),
                              hosted("the host refuses", 0x1190, VORADA_PCM_FLAG, 1),
                              hosted("started", 0x1180, VORADA_PCM_FLAG, 1)}),
              3);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x31DB, vorada_31db),
                             {hosted("text plane reset", 0x1180, VORADA_PCM_FLAG, 0)}),
              1);
    kt_int_reset();
}

}  // namespace

}  // namespace vorada_script_diff_test
