// The text script interpreter over its commands and text bytes, with the
// fake main program: what each command hands to the host, how often it flips
// the pages, where it leaves the pen and the script pointer (seen by a probe
// that command 13h calls next), the frames it waits and the skip test after
// every item; the block copy against a model of the planes; a skip inside a
// character's delay and inside the block copy's frames ending the scene.
#include <gtest/gtest.h>
#include <string.h>

#include <functional>

#include "runtime/pc98/video.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_op.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_sound.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/vorada/vorada.h"

namespace vorada_script_test {

namespace {

constexpr uint16_t SCRIPT = 0x1000;
constexpr uint16_t PROBE = 0x1100;      // code the interpreter runs: notes DI and SI
constexpr uint16_t PROBE_DI = 0x1200, PROBE_SI = 0x1202;
constexpr uint16_t PALETTE = 0x1300;    // a palette block of the script
constexpr uint16_t PIC_SEG = 0x3400;    // a picture in slot 3

// The frame delays after characters.
constexpr uint16_t D_SINGLE = 3, D_DOUBLE = 4, D_SHORT = 5, D_LONG = 7;

struct VoradaScript : KtVoradaHostTest {
    // For the checks of the command table.
    using KtVoradaHostTest::byte_at;
    using KtVoradaHostTest::cpu;
    using KtVoradaHostTest::seg;
    using KtVoradaHostTest::story;
    using KtVoradaHostTest::word_at;

    void SetUp() override {
        KtVoradaHostTest::SetUp();
        kt_int_reset();
        KtBytes code;
        std::string error;
        ASSERT_TRUE(kt_nasm("bits 16\norg 1100h\nmov [cs:1200h],di\nmov [cs:1202h],si\nret\n", &code, &error))
            << error;
        kt_image_put(image, PROBE, code);
        for (uint16_t i = 0; i < 48; i++) kt_image_put(image, (uint16_t)(PALETTE + i), {(uint8_t)(i * 5 % 16)});
        const uint16_t delays[4] = {D_SINGLE, D_DOUBLE, D_SHORT, D_LONG};
        for (int i = 0; i < 4; i++)
            kt_image_put(image, (uint16_t)(0x409E + 2 * i), {(uint8_t)delays[i], (uint8_t)(delays[i] >> 8)});
        for (int i = 0; i < 16; i++) kt_image_put(image, (uint16_t)(VORADA_GLYPH_NIBBLES + i), {(uint8_t)(i * 17)});
        kt_image_put(image, VORADA_SKIP_ENABLED, {1});
        put_game_file("PIC.MAG", kt_vorada_mag(16, 20, 79, 29, 9, 64));
        put_game_file("CEL.DAT", KtBytes(40, 0x77));
        link();
        ASSERT_TRUE(call(vorada_3231));  // display set up: page 0 shown, 1 drawn
        kt_poke_bytes(*cpu, kt_lin(PIC_SEG, 0), kt_vorada_mag(83, 100, 250, 140, 13));
        kt_int_hook(cpu, 0x63, pcm_driver);
        pcm_busy_answers = 0;
    }
    void TearDown() override {
        kt_int_reset();
        KtVoradaHostTest::TearDown();
    }
    // The PCM driver reports a sound playing for this many status calls.
    static int pcm_busy_answers;
    static void pcm_driver(CpuState* c) {
        if (rt_hi(c->ax) == 0x02) rt_set_lo(&c->ax, pcm_busy_answers-- > 0 ? 1 : 0);
    }
    // The script at SCRIPT run with DS = ES = the overlay, DI = 0, CL = 0Fh.
    bool run(const KtBytes& script) {
        kt_poke_bytes(*cpu, kt_lin(seg, SCRIPT), script);
        cpu->ds = cpu->es = seg;
        cpu->si = SCRIPT;
        cpu->di = 0;
        cpu->cx = 0x000F;
        host.calls.clear();
        story.texts.clear();
        story.files.clear();
        return call(vorada_40a6);
    }
    // The host's services other than the skip test's, in order.
    std::vector<uint16_t> services() {
        std::vector<uint16_t> n;
        for (uint16_t s : kt_host_numbers(true))
            if (s != 60) n.push_back(s);
        return n;
    }
    size_t skips() { return kt_host_calls_of(60, true).size(); }
};
int VoradaScript::pcm_busy_answers = 0;

size_t flips(const KtPortLog& log) { return log.of({0xA4}).size(); }

KtBytes w(uint16_t v) { return {(uint8_t)v, (uint8_t)(v >> 8)}; }
KtBytes cat(std::initializer_list<KtBytes> parts) {
    KtBytes b;
    for (const KtBytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}
KtBytes str(const char* s) {
    KtBytes b(s, s + strlen(s));
    b.push_back(0);
    return b;
}

TEST_F(VoradaScript, EachCommandAgainstWhatItMustDo) {
    struct Case {
        const char* what;
        KtBytes bytes;  // the command with its operands
        std::vector<uint16_t> services;
        size_t flips;
        uint16_t di;          // the pen after it
        size_t frames_40f9;   // frames of command 05h
        uint8_t pcm_flag;
        std::function<void(VoradaScript*)> check;
    };
    // Commands that draw the same on both pages (from two black pages), and
    // the one that draws on the drawing page only.
    auto pages = [](VoradaScript*, bool same) {
        KtVram v = kt_vram_snapshot();
        size_t differ = 0, drawn = 0;
        for (int p = 0; p < 4; p++)
            for (uint32_t off = 0; off < 32000; off++) {
                differ += v.at(0, p, off) != v.at(1, p, off);
                drawn += v.at(0, p, off) != 0 || v.at(1, p, off) != 0;
            }
        EXPECT_NE(drawn, 0u);
        if (same)
            EXPECT_EQ(differ, 0u);
        else
            EXPECT_NE(differ, 0u);
    };
    auto regs_of = [](uint16_t n, size_t i = 0) { return kt_host_calls_of(n, true).at(i).regs; };
    const Case cases[] = {
        {"02h: no command", {0x02}, {}, 0, 0, 0, 0, nullptr},
        {"1Bh: no command", {0x1B}, {}, 0, 0, 0, 0, nullptr},
        {"1Fh: no command", {0x1F}, {}, 0, 0, 0, 0, nullptr},
        {"03h: shadow colour", {0x03, 0x5A}, {}, 0, 0, 0, 0,
         [](VoradaScript* t) { EXPECT_EQ(t->byte_at(VORADA_GLYPH_SHADOW), 0x5A); }},
        {"04h: pen", cat({{0x04}, w(0x1234)}), {}, 0, 0x1234, 0, 0, nullptr},
        {"05h 3: three frames", {0x05, 0x03}, {}, 0, 0, 3, 0, nullptr},
        {"05h 0: none", {0x05, 0x00}, {}, 0, 0, 0, 0, nullptr},
        {"06h: box on both pages", cat({{0x06}, w(80 * 50 + 10), w(4), w(8), {0x05}}), {}, 1, 80 * 50 + 10, 0, 0,
         [](VoradaScript* t) {
             EXPECT_EQ(t->byte_at(VORADA_TILE_COLOUR), 0x0F);  // as before the command
             KtPixels px = kt_pixels_of(kt_vram_snapshot());
             for (int page = 0; page < 2; page++) {
                 EXPECT_EQ(px.at(page, 80, 50), 5);
                 EXPECT_EQ(px.at(page, 111, 57), 5);
                 EXPECT_EQ(px.at(page, 112, 57), 0);
                 EXPECT_EQ(px.at(page, 80, 58), 0);
             }
         }},
        {"07h: picture", cat({{0x07}, str("PIC.MAG"), w(0xFFFF), w(0xFFFF), w(PALETTE)}), {59, 58}, 1, 0, 0, 0,
         [&](VoradaScript* t) {
             KtRegs r = regs_of(59);
             EXPECT_EQ(r.w[3], SCRIPT + 1);  // DX: the name
             EXPECT_EQ(r.w[2], 0xFFFF);      // CX
             EXPECT_EQ(r.w[10], t->word_at(VORADA_PICTURE_BUF_SEG));
             KtRegs d = regs_of(58);
             EXPECT_EQ(d.w[2], 0x0F00);
             EXPECT_EQ(d.w[5], PALETTE);     // ES:DI = the palette
             EXPECT_EQ(d.w[10], t->seg);
             EXPECT_EQ(d.w[9], t->word_at(VORADA_PICTURE_BUF_SEG));  // DS:DX the picture
             EXPECT_EQ(t->word_at(VORADA_ORIGIN), 20 * 80 + 2);
             EXPECT_EQ(t->story.files, std::vector<std::string>{"PIC.MAG"});
         }},
        {"08h: framed picture", cat({{0x08}, str("PIC.MAG"), w(0xFFFF), w(0xFFFF), w(PALETTE)}), {59, 58, 58}, 1, 0, 0,
         0,
         [&](VoradaScript* t) {
             for (size_t i = 0; i < 2; i++) {
                 KtRegs d = regs_of(58, i);
                 EXPECT_EQ(d.w[2], 0x0F00);
                 EXPECT_EQ(d.w[5], PALETTE);
                 EXPECT_EQ(d.w[10], t->seg);
                 EXPECT_EQ(d.w[9], t->word_at(VORADA_PICTURE_BUF_SEG));
             }
         }},
        {"09h: frame round slot 3", cat({{0x09, 0x03}, w(0x0F00)}), {}, 1, 0, 0, 0,
         [](VoradaScript* t) {
             KtPixels px = kt_pixels_of(kt_vram_snapshot());
             KtPixels want(px);
             for (int page = 0; page < 2; page++) kt_vorada_frame_model(want, page, 83, 100, 250, 140, 0, 15);
             EXPECT_EQ(kt_pixels_diff(px, want), "");
             EXPECT_EQ(px.at(0, 76, 96), 15);  // the outer frame line
         }},
        {"0Ah: mesh over slot 3", {0x0A, 0x03}, {}, 1, 0, 0, 0, nullptr},
        {"06h: the same box on both pages", cat({{0x06}, w(80 * 50 + 10), w(4), w(8), {0x05}}), {}, 1, 80 * 50 + 10,
         0, 0, [&](VoradaScript* t) { pages(t, true); }},
        {"07h: the same picture on both pages", cat({{0x07}, str("PIC.MAG"), w(0xFFFF), w(0xFFFF), w(PALETTE)}),
         {59, 58}, 1, 0, 0, 0, [&](VoradaScript* t) { pages(t, true); }},
        {"08h: the same on both pages", cat({{0x08}, str("PIC.MAG"), w(0xFFFF), w(0xFFFF), w(PALETTE)}),
         {59, 58, 58}, 1, 0, 0, 0, [&](VoradaScript* t) { pages(t, true); }},
        {"12h: the same on both pages", cat({{0x12}, w(0x0103), w(PALETTE)}), {58, 58}, 2, 0, 0, 0,
         [&](VoradaScript* t) { pages(t, true); }},
        {"19h: the drawing page only", cat({{0x19, 0x03}, w(PALETTE)}), {58}, 0, 0, 0, 0,
         [&](VoradaScript* t) { pages(t, false); }},
        {"13h: a translated routine through the entry table", cat({{0x13}, w(0x33C6)}), {}, 1, 0, 0, 0, nullptr},
        {"0Bh: fade in", cat({{0x0B}, w(PALETTE)}), {}, 0, 0, 0, 0,
         [](VoradaScript*) {
             for (int i = 0; i < 16; i++) EXPECT_EQ(video_palette.palette_rgb[i][1], (3 * i) * 5 % 16);  // green
         }},
        {"0Ch: fade out", cat({{0x0C}, w(PALETTE)}), {}, 0, 0, 0, 0,
         [](VoradaScript*) {
             for (int i = 0; i < 16; i++) EXPECT_EQ(video_palette.palette_rgb[i][1], 0);
         }},
        {"0Dh: text window up", {0x0D}, {}, 8, 0, 0, 0, nullptr},
        {"0Eh: cel file", cat({{0x0E}, str("CEL.DAT")}), {59}, 0, 0, 0, 0,
         [&](VoradaScript* t) {
             KtRegs r = regs_of(59);
             EXPECT_EQ(r.w[3], SCRIPT + 1);
             EXPECT_EQ(r.w[9], t->seg);
             EXPECT_EQ(r.w[2], 0xFFFF);
             EXPECT_EQ(r.w[1], 0x0000);
             EXPECT_EQ(r.w[10], t->word_at(VORADA_CEL_BUF_SEG));
             EXPECT_EQ(kt_peek8(*t->cpu, kt_lin(t->word_at(VORADA_CEL_BUF_SEG), 39)), 0x77);
         }},
        {"0Fh: channel record", cat({{0x0F}, w(0x4563), {0x01}, w(0x2468)}), {}, 0, 0, 0, 0,
         [](VoradaScript* t) {
             EXPECT_EQ(t->byte_at(0x4563), 0x01);
             EXPECT_EQ(t->byte_at(0x4564), 0x00);
             EXPECT_EQ(t->word_at(0x4565), 0x2468);
         }},
        {"10h with PCM: first text", cat({{0x10}, str("ONE"), str("TWO")}), {21, 17, 18}, 0, 0, 0, 1,
         [](VoradaScript* t) {
             ASSERT_EQ(t->story.texts.size(), 3u);
             for (const auto& x : t->story.texts) EXPECT_EQ(x.text, "ONE");
         }},
        {"10h without PCM: second text", cat({{0x10}, str("ONE"), str("TWO")}), {21, 17, 18}, 0, 0, 0, 0,
         [](VoradaScript* t) {
             ASSERT_EQ(t->story.texts.size(), 3u);
             for (const auto& x : t->story.texts) EXPECT_EQ(x.text, "TWO");
         }},
        {"11h: picture into slot 4", cat({{0x11}, str("PIC.MAG"), w(8), w(50), {0x04}}), {59}, 0, 0, 0, 0,
         [](VoradaScript* t) {
             uint16_t at = t->word_at(VORADA_PICTURE_BUF_SEG);
             EXPECT_EQ(t->word_at(VORADA_PICTURE_TABLE + 8), at);
             EXPECT_EQ(kt_peek16(*t->cpu, kt_lin(at, 9 + 4)), 8);   // placed at x 8
             EXPECT_EQ(kt_peek16(*t->cpu, kt_lin(at, 9 + 6)), 50);  // y 50
             EXPECT_GT(t->word_at(VORADA_PICTURE_FREE), at);
         }},
        {"12h: slot 3 shown on both pages", cat({{0x12}, w(0x0003), w(PALETTE)}), {58, 58}, 2, 0, 0, 0,
         [&](VoradaScript* t) {
             KtRegs d = regs_of(58, 1);
             EXPECT_EQ(d.w[9], PIC_SEG);
             EXPECT_EQ(d.w[5], PALETTE);
             EXPECT_EQ(d.w[10], t->seg);
         }},
        {"14h: host sound", {0x14, 0x07}, {22}, 0, 0, 0, 0,
         [&](VoradaScript*) {
             KtRegs r = regs_of(22);
             EXPECT_EQ(r.w[1], 0x0007);      // BX
             EXPECT_EQ(rt_hi(r.w[3]), 0x00); // DH
         }},
        {"15h: PCM voice", {0x15, 0x05, 0x09}, {72}, 0, 0, 0, 1,
         [&](VoradaScript*) {
             EXPECT_EQ(regs_of(72).w[2], 0x0005);  // CX
             std::vector<KtIntCall> pcm = kt_int_calls_of(0x63);
             ASSERT_EQ(pcm.size(), 1u);
             EXPECT_EQ(pcm[0].ax, 0x0309);
         }},
        {"15h without PCM: nothing", {0x15, 0x05, 0x09}, {}, 0, 0, 0, 0,
         [](VoradaScript*) { EXPECT_EQ(kt_int_calls_of(0x63).size(), 0u); }},
        {"16h: until the voice ends", {0x16}, {}, 0, 0, 0, 1,
         [](VoradaScript*) {
             EXPECT_EQ(kt_poll_count(0x4334), 3u);  // busy twice, then done
             EXPECT_EQ(kt_int_calls_of(0x63).size(), 3u);
             EXPECT_EQ(kt_poll_count(0x4545), 3u * 4u);  // a frame before each status
         }},
        {"16h without PCM: one frame", {0x16}, {}, 0, 0, 0, 0,
         [](VoradaScript*) { EXPECT_EQ(kt_poll_count(0x4334), 1u); }},
        {"17h: pictures from the start again", {0x17}, {}, 0, 0, 0, 0,
         [](VoradaScript* t) { EXPECT_EQ(t->word_at(VORADA_PICTURE_FREE), t->word_at(VORADA_PICTURE_BUF_SEG)); }},
        {"18h unhooked: no wait", cat({{0x18}, w(0xFFFF)}), {}, 0, 0, 0, 0,
         [](VoradaScript*) { EXPECT_EQ(kt_poll_count(0x4358), 0u); }},
        {"19h: slot 3 on the drawing page", cat({{0x19, 0x03}, w(PALETTE)}), {58}, 0, 0, 0, 0,
         [&](VoradaScript*) { EXPECT_EQ(regs_of(58).w[9], PIC_SEG); }},
        {"1Ah: flip", {0x1A}, {}, 1, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link();
        ASSERT_TRUE(call(vorada_3231));  // both pages black, page 0 shown
        put_word(VORADA_PICTURE_FREE, word_at(VORADA_PICTURE_BUF_SEG));
        put_word(VORADA_PICTURE_TABLE + 2 * 3, PIC_SEG);
        put_byte(VORADA_PCM_FLAG, c.pcm_flag);
        pcm_busy_answers = 2;
        put_word(PROBE_DI, 0xEEEE);
        put_word(PROBE_SI, 0xEEEE);
        kt_int_calls.clear();
        KtBytes script = cat({c.bytes, {0x13}, w(PROBE), {0x00}});
        KtPortLog log;
        KtPollRecorder polls;
        cpu->bp = 0x0B0B;
        ASSERT_TRUE(run(script));
        EXPECT_EQ(services(), c.services);
        EXPECT_EQ(flips(log), c.flips);
        EXPECT_EQ(word_at(PROBE_DI), c.di);
        EXPECT_EQ(word_at(PROBE_SI), SCRIPT + c.bytes.size() + 3);  // the operands consumed
        EXPECT_EQ(kt_poll_count(0x40F9), c.frames_40f9);
        EXPECT_EQ(skips(), 2 + c.frames_40f9);  // after each item, and in each frame of 05h
        if (c.check) c.check(this);
    }
}

// 13h to an offset without a translation: the interpreter runs the bytes
// there, and says so once.
TEST_F(VoradaScript, CallOfAnOffsetWithoutEntryIsInterpreted) {
    kt_poke_bytes(*cpu, kt_lin(seg, 0x1180), {0xC3});  // RET
    std::string err = kt_op_stderr([&] { ASSERT_TRUE(run(cat({{0x13}, w(0x1180), {0x13}, w(0x1180), {0x00}}))); });
    EXPECT_EQ(err, "[rt] VORADA.COM: indirect call to 0000:1180 is not recompiled: interpreted\n");
    EXPECT_EQ(skips(), 2u);
}

// 18h waits on the vsync count only while the overlay's handler is hooked.
TEST_F(VoradaScript, WaitForTheVsyncCountOnlyWhileHooked) {
    kt_int_hook(cpu, 0x0A, [](CpuState* c) { pc98_out8(c, 0x00, 0x20); });
    cpu->flags |= RT_IF;
    ASSERT_TRUE(call(vorada_30da));
    {
        KtPollRecorder polls;
        int64_t frame0 = pc98_time_of_cycles(cpu->cycles) / pc98_clock.frame_period_ns;
        ASSERT_TRUE(run(cat({{0x18}, w(6), {0x00}})));
        int64_t frames = pc98_time_of_cycles(cpu->cycles) / pc98_clock.frame_period_ns - frame0;
        EXPECT_EQ(word_at(VORADA_VSYNC_COUNT), 6);
        EXPECT_GE(frames, 5);
        EXPECT_LE(frames, 7);
        EXPECT_GT(kt_poll_count(0x4358), 5u);
    }
    {
        // Reached already: no wait.
        KtPollRecorder polls;
        ASSERT_TRUE(run(cat({{0x18}, w(3), {0x00}})));
        EXPECT_EQ(kt_poll_count(0x4358), 1u);
    }
    ASSERT_TRUE(call(vorada_3122));
    {
        KtPollRecorder polls;
        ASSERT_TRUE(run(cat({{0x18}, w(0xF000), {0x00}})));
        EXPECT_EQ(kt_poll_count(0x4358), 0u);
    }
}

// 01h: the rectangle copied within every plane of both pages, then its frames.
TEST_F(VoradaScript, BlockCopyInEveryPlaneOfBothPages) {
    KtVram v = kt_vram_random(9);
    kt_vram_restore(v);
    const uint16_t src = 80 * 10 + 3, dst = 80 * 200 + 41, width = 5, lines = 7;
    KtVram want = v;
    for (int page = 0; page < 2; page++)
        for (int p = 0; p < 4; p++)
            for (int y = 0; y < lines; y++)
                for (int x = 0; x < width; x++)
                    want.at(page, p, (uint32_t)(dst + 80 * y + x)) = v.at(page, p, (uint32_t)(src + 80 * y + x));
    KtPortLog log;
    KtPollRecorder polls;
    ASSERT_TRUE(run(cat({{0x01}, w(src), w(dst), w(width), w(lines), w(4), {0x13}, w(PROBE), {0x00}})));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    EXPECT_EQ(flips(log), 1u);
    EXPECT_EQ(kt_poll_count(0x39DF), 4u);
    EXPECT_EQ(skips(), 4u + 2u);
    EXPECT_EQ(word_at(PROBE_SI), SCRIPT + 11 + 3);
}

// The text bytes: what each draws, the pen after it, the frames after it and
// the host's sound, and the lead byte held across a command or the end.
TEST_F(VoradaScript, TextBytes) {
    struct Case {
        const char* what;
        KtBytes bytes;
        uint8_t pcm_flag;
        uint16_t di;
        size_t frames;  // at the character's frame loop
        size_t flips;
        std::vector<uint16_t> services;
        uint8_t lead_after;
        size_t items;  // text bytes and commands, each followed by a skip test
    } cases[] = {
        {"single byte", {0x41}, 0, 2, D_SINGLE, 1, {}, 0, 1},
        {"half-width kana", {0xB1}, 0, 2, D_SINGLE, 1, {}, 0, 1},
        {"8142h waits long", {0x81, 0x42}, 0, 4, D_LONG, 1, {}, 0, 2},
        {"8144h waits long", {0x81, 0x44}, 0, 4, D_LONG, 1, {}, 0, 2},
        {"8140h waits short", {0x81, 0x40}, 0, 4, D_SHORT, 1, {}, 0, 2},
        {"8149h waits short", {0x81, 0x49}, 0, 4, D_SHORT, 1, {}, 0, 2},
        {"8146h waits as any pair", {0x81, 0x46}, 1, 4, D_DOUBLE, 1, {}, 0, 2},
        {"82A0h without PCM: the host's sound", {0x82, 0xA0}, 0, 4, D_DOUBLE, 1, {22}, 0, 2},
        {"82A0h with PCM: no sound", {0x82, 0xA0}, 1, 4, D_DOUBLE, 1, {}, 0, 2},
        {"two characters", {0x41, 0x88, 0x9F}, 1, 6, D_SINGLE + D_DOUBLE, 2, {}, 0, 3},
        {"a command between lead and trail", {0x88, 0x03, 0x5A, 0x9F}, 1, 4, D_DOUBLE, 1, {}, 0, 3},
        {"a lone lead byte at the end", {0x88}, 0, 0, 0, 0, {}, 0x88, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link();
        put_byte(VORADA_PCM_FLAG, c.pcm_flag);
        put_word(PROBE_DI, 0xEEEE);
        KtPortLog log;
        KtPollRecorder polls;
        ASSERT_TRUE(run(cat({c.bytes, {0x13}, w(PROBE), {0x00}})));
        EXPECT_EQ(word_at(PROBE_DI), c.di);
        EXPECT_EQ(kt_poll_count(0x4097), c.frames);
        EXPECT_EQ(flips(log), c.flips);
        EXPECT_EQ(services(), c.services);
        EXPECT_EQ(byte_at(VORADA_PENDING_LEAD), c.lead_after);
        EXPECT_EQ(skips(), c.frames + c.items + 1);
        if (!c.services.empty()) {
            KtRegs r = kt_host_calls_of(22, true)[0].regs;
            EXPECT_EQ(r.w[1], 0x0013);
            EXPECT_EQ(rt_hi(r.w[3]), 0);
            // The sound before the character's frames (after the skip test
            // that follows the lead byte).
            EXPECT_EQ(kt_host_numbers(true)[1], 22);
        }
    }
    // The next run clears the held lead byte: 9Fh alone is a single byte.
    put_word(PROBE_DI, 0xEEEE);
    ASSERT_TRUE(run({0x13, (uint8_t)PROBE, (uint8_t)(PROBE >> 8), 0x00}));
    EXPECT_EQ(byte_at(VORADA_PENDING_LEAD), 0);
}

// A script of only 00h: back at once with every register as on entry, the
// tile colour from CL.
TEST_F(VoradaScript, EmptyScriptKeepsEveryRegister) {
    kt_poke_bytes(*cpu, kt_lin(seg, SCRIPT), {0x00});
    put_byte(VORADA_PENDING_LEAD, 0x88);
    cpu->ds = cpu->es = seg;
    cpu->si = SCRIPT;
    cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3305, cpu->dx = 0x4444, cpu->di = 0x5555, cpu->bp = 0x6666;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(vorada_40a6));
    EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
    EXPECT_NE(cpu->flags & RT_ZF, 0);
    EXPECT_EQ(byte_at(VORADA_TILE_COLOUR), 0x05);
    EXPECT_EQ(byte_at(VORADA_PENDING_LEAD), 0);
    EXPECT_EQ(skips(), 0u);
}

// ---------------------------------------------------------------------------
// A skip while the script waits ends the scene: the scene entry of the test
// links the host, saves its registers and the frame, and runs the script.

bool scene_resumed;
bool scene_hooks_vsync;  // as scene 6 does, for the routines that count syncs
void script_scene(CpuState* cpu) {
    RT_NEAR_CALL(cpu, vorada_0026, 0x0073);
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    rt_write16(cpu, cpu->cs, VORADA_HOST_SS, cpu->ss);
    rt_write16(cpu, cpu->cs, VORADA_HOST_SP, cpu->sp);
    cpu->ds = cpu->es = cpu->cs;
    if (scene_hooks_vsync) RT_NEAR_CALL(cpu, vorada_30da, 0x00B9);
    cpu->si = SCRIPT;
    cpu->di = 0;
    rt_set_lo(&cpu->cx, 0x0F);
    RT_NEAR_CALL(cpu, vorada_40a6, 0x00F9);
    scene_resumed = true;
    rt_retf(cpu, 0);
}

TEST_F(VoradaScript, SkipWhileWaitingEndsTheScene) {
    struct Case {
        const char* what;
        KtBytes script;
        uint16_t loop_key;  // the wait's frame loop
    } cases[] = {
        {"in a character's delay", {0x41, 0x41, 0x00}, 0x4097},
        {"in the block copy's frames", cat({{0x01}, w(0), w(80), w(2), w(2), w(9), {0x41, 0x00}}), 0x39DF},
        {"in command 05h", {0x05, 0x09, 0x41, 0x00}, 0x40F9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link();
        kt_poke_bytes(*cpu, kt_lin(seg, SCRIPT), c.script);
        story.skip_dx = {0x0000, 0x0000, 0x0010};  // the third skip test sees a skip
        story.skip_at = 0;
        host.calls.clear();
        scene_resumed = false;
        cpu->cx = 0x1C1C, cpu->dx = 0x1D1D, cpu->bp = 0x1B0B;
        KtPollRecorder polls;
        ASSERT_TRUE(kt_host_run_vorada_scene(cpu, 0, free_seg, 0x0010, map_seg, script_scene));
        EXPECT_FALSE(scene_resumed);
        EXPECT_EQ(kt_poll_count(c.loop_key), 2u);  // two frames, then the skip
        EXPECT_EQ(kt_host_numbers(true), (std::vector<uint16_t>{60, 60, 60, 19, 20}));
        const KtRegs& r = host.after;
        EXPECT_EQ(r.w[2], 0x1C1C);
        EXPECT_EQ(r.w[3], 0x1D1D);
        EXPECT_EQ(r.w[6], 0x1B0B);
        EXPECT_EQ(r.w[9], host.load);
        EXPECT_EQ(r.w[10], free_seg + 1);
        EXPECT_EQ(r.w[5], 0x000F);
    }
}

// 13h reaches the routines the scripts call by their offsets through the
// overlay's entry table: the translations run (no line about an interpreted
// address), and a skip at their first skip test ends the scene. The vsync
// handler is hooked, as scene 6 has it for these routines.
TEST_F(VoradaScript, ScriptCalledRoutinesThroughTheEntryTable) {
    for (uint16_t routine : {0x0140, 0x03CA, 0x0406}) {
        SCOPED_TRACE(testing::Message() << std::hex << routine);
        link();
        kt_poke_bytes(*cpu, kt_lin(seg, VORADA_TEXT_ROLL_FIRST), {0x41, 0x0D, 0x00});
        kt_poke_bytes(*cpu, kt_lin(seg, SCRIPT), cat({{0x13}, w(routine), {0x00}}));
        kt_int_hook(cpu, 0x0A, [](CpuState* c) { pc98_out8(c, 0x00, 0x20); });
        story.skip_dx = {0x0010};
        story.skip_at = 0;
        host.calls.clear();
        scene_resumed = false;
        scene_hooks_vsync = true;
        cpu->flags |= RT_IF;
        bool ok = false;
        std::string err =
            kt_op_stderr([&] { ok = kt_host_run_vorada_scene(cpu, 0, free_seg, 0, map_seg, script_scene); });
        scene_hooks_vsync = false;
        EXPECT_TRUE(ok);
        EXPECT_FALSE(scene_resumed);
        EXPECT_EQ(err.find("not recompiled"), std::string::npos) << err;
        std::vector<uint16_t> n = kt_host_numbers(true);
        ASSERT_GE(n.size(), 3u);
        EXPECT_EQ(std::vector<uint16_t>(n.end() - 3, n.end()), (std::vector<uint16_t>{60, 19, 20}));
    }
}

}  // namespace

}  // namespace vorada_script_test
