// The text script interpreter under the English descriptor: the cases of a
// script the Japanese tests leave out (a script of 00h alone, the codes
// without operands, command 10h's choice by the PCM byte, command 18h
// without the hook, command 16h with PCM off).
#include <gtest/gtest.h>
#include <string.h>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_vorada.h"
#include "tests/support/kt_vorada_scene.h"
#include "translated/en/vorada/en_vorada.h"
#include "translated/programs/programs.h"

namespace en_vorada_script_test {

namespace {

KtBytes w(uint16_t v) { return kt_vorada_word(v); }
KtBytes str(const char* s) { return kt_vorada_string(s); }
KtBytes cat(std::initializer_list<KtBytes> parts) {
    KtBytes b;
    for (const KtBytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

constexpr uint16_t SCRIPT = 0x1000;

struct EnVoradaScript : KtVoradaHostTest {
    void SetUp() override {
        KtVoradaHostTest::SetUp();
        real = &en_vorada_module;
        kt_image_put(image, VORADA_SKIP_ENABLED, {1});
        link();
        ASSERT_TRUE(call(vorada_3231));
    }
    // The script run with DS = ES = the overlay, DI = 0, CL = the colour.
    void run(const KtBytes& script, uint8_t colour = 0x0F) {
        kt_poke_bytes(*cpu, kt_lin(seg, SCRIPT), script);
        cpu->ds = cpu->es = seg;
        cpu->si = SCRIPT;
        cpu->di = 0;
        cpu->cx = colour;
        host.calls.clear();
        story.texts.clear();
        ASSERT_TRUE(call(vorada_40a6));
    }
    std::vector<uint16_t> numbers() {
        std::vector<uint16_t> n;
        for (uint16_t x : kt_host_numbers(true))
            if (x != 60) n.push_back(x);
        return n;
    }
};

TEST_F(EnVoradaScript, ScriptOfItsEndAlone) {
    put_byte(VORADA_PENDING_LEAD, 0x82);
    cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->dx = 0x4444, cpu->bp = 0x6666;
    KtRegs before = kt_regs(*cpu);
    kt_poke8(*cpu, kt_lin(seg, SCRIPT), 0x00);
    cpu->ds = cpu->es = seg;
    cpu->si = SCRIPT;
    cpu->di = 0x1234;
    cpu->cx = 0x0009;
    before = kt_regs(*cpu);
    host.calls.clear();
    ASSERT_TRUE(call(vorada_40a6));
    EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
    EXPECT_NE(cpu->flags & RT_ZF, 0);
    EXPECT_EQ(byte_at(VORADA_TILE_COLOUR), 0x09);
    EXPECT_EQ(byte_at(VORADA_PENDING_LEAD), 0);
    EXPECT_EQ(host.calls.size(), 0u);
}

// 02h and 1Bh-1Fh take no operand: the next byte is the next code.
TEST_F(EnVoradaScript, CodesWithoutOperands) {
    run({0x02, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x14, 0x07, 0x02, 0x00});
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{22}));
    EXPECT_EQ(kt_host_calls_of(22, true)[0].regs.w[1], 7);
    EXPECT_EQ(kt_host_calls_of(60, true).size(), 8u) << "a skip test after every item";
}

// Command 10h: the first string with PCM on, the second with it off; both
// skipped either way.
TEST_F(EnVoradaScript, HostTextChosenByThePcmByte) {
    for (uint8_t pcm : {1, 0}) {
        SCOPED_TRACE((int)pcm);
        put_byte(VORADA_PCM_FLAG, pcm);
        run(cat({{0x10}, str("ONE"), str("TWO"), {0x14, 0x05, 0x00}}));
        EXPECT_EQ(numbers(), (std::vector<uint16_t>{21, 17, 18, 22}));
        ASSERT_EQ(story.texts.size(), 3u);
        for (const KtHostStory::Text& t : story.texts) EXPECT_EQ(t.text, pcm ? "ONE" : "TWO");
        EXPECT_EQ(kt_host_calls_of(22, true)[0].regs.w[1], 5);
    }
}

// Command 18h without the vsync hook returns at once; command 16h with PCM
// off runs one frame tick.
TEST_F(EnVoradaScript, WaitsWithoutTheHookAndWithoutPcm) {
    put_byte(VORADA_PCM_FLAG, 0);
    int32_t f0 = pc98_frame_counter();
    run(cat({{0x18}, w(5000), {0x14, 0x06, 0x00}}));
    EXPECT_EQ(pc98_frame_counter() - f0, 0);
    EXPECT_EQ(numbers(), (std::vector<uint16_t>{22}));
    f0 = pc98_frame_counter();
    run({0x16, 0x00});
    EXPECT_EQ(pc98_frame_counter() - f0, 1);
}

}  // namespace

}  // namespace en_vorada_script_test
