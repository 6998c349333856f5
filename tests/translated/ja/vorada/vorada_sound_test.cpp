// The board probe and the PCM status and stop against the drivers' answers
// and the calls they must (or must not) make; the Shift-JIS to JIS
// conversion and the palette level clamp against the examples and the rule
// they follow, every input tried.
#include <gtest/gtest.h>

#include "tests/support/kt_sound.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/vorada/vorada.h"

namespace vorada_sound_test {

namespace {

struct VoradaSound : KtVoradaTest {
    void SetUp() override {
        KtVoradaTest::SetUp();
        kt_int_reset();
        place();
    }
    void TearDown() override { kt_int_reset(); }
};

// AL of the fake PCM driver's status answer.
uint8_t pcm_status;
void pcm_driver(CpuState* c) {
    if (rt_hi(c->ax) == 0x02) rt_set_lo(&c->ax, pcm_status);
}

TEST_F(VoradaSound, BoardProbeStoresWhetherTheMusicDriverSeesABoard) {
    kt_sound_install(cpu);
    struct Case {
        uint8_t status, flag;
    } cases[] = {{0xFF, 0}, {0x00, 1}, {0x01, 1}, {0xFE, 1}};
    for (const Case& c : cases) {
        kt_sound.status = c.status;
        put_byte(VORADA_BOARD, 0x55);
        kt_int_calls.clear();
        cpu->ax = 0x1234;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_3161));
        EXPECT_EQ(byte_at(VORADA_BOARD), c.flag) << std::hex << (int)c.status;
        EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
        EXPECT_EQ(kt_int_trace(kt_int_calls), "60:09");
    }
}

TEST_F(VoradaSound, PcmStatusAndStopFollowThePcmFlag) {
    kt_int_hook(cpu, 0x63, pcm_driver);
    struct Case {
        uint8_t flag, status;
        bool busy;
        const char* busy_calls;
        const char* stop_calls;
    } cases[] = {
        {0x00, 0x01, false, "", ""},  // no PCM in this scene: the driver is never asked
        {0x01, 0x00, false, "63:02", "63:00"},
        {0x01, 0x01, true, "63:02", "63:00"},
        {0xFF, 0x80, true, "63:02", "63:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << (int)c.flag << " status " << (int)c.status);
        put_byte(VORADA_PCM_FLAG, c.flag);
        pcm_status = c.status;
        for (uint16_t flags_in : {(uint16_t)0x0202, (uint16_t)0x0203}) {  // CF clear and set on entry
            kt_int_calls.clear();
            cpu->ax = 0x7766;
            cpu->flags = flags_in;
            KtRegs before = kt_regs(*cpu);
            ASSERT_TRUE(call(vorada_319a));
            EXPECT_EQ((cpu->flags & RT_CF) != 0, c.busy);
            if (!c.flag) {
                EXPECT_NE(cpu->flags & RT_ZF, 0);
            }
            EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
            EXPECT_EQ(kt_int_trace(kt_int_calls), c.busy_calls);
        }
        kt_int_calls.clear();
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_31b0));
        EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
        EXPECT_EQ(kt_int_trace(kt_int_calls), c.stop_calls);
    }
}

// The JIS code of a Shift-JIS pair as the standard mapping gives it: lead
// byte 81h-9Fh, E0h-EFh to row pairs, trail 40h-7Eh, 80h-9Eh the odd row's
// cells, 9Fh-FCh the even row's.
uint16_t jis_model(uint8_t lead, uint8_t trail) {
    int row = 2 * (lead - (lead >= 0xE0 ? 0xB0 : 0x70)) - (trail < 0x9F ? 1 : 0);
    int cell = trail >= 0x9F ? trail - 0x7E : trail - (trail > 0x7F ? 0x20 : 0x1F);
    return (uint16_t)(row << 8 | cell);
}

TEST_F(VoradaSound, ShiftJisPairsBecomeJisCodes) {
    struct Case {
        uint16_t sjis, jis;
    } cases[] = {
        {0x8140, 0x2121}, {0x8180, 0x2160}, {0x889F, 0x3021},
        {0xE040, 0x5F21}, {0x817E, 0x215F}, {0x819E, 0x217E},
    };
    for (const Case& c : cases) {
        cpu->ax = c.sjis;
        cpu->bx = 0x1111;
        cpu->cx = 0x2222;
        cpu->dx = 0x3333;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_3e37));
        EXPECT_EQ(cpu->ax, c.jis) << std::hex << c.sjis;
        EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "ax") << std::hex << c.sjis;
    }
    // Every valid pair against the standard mapping.
    for (int lead = 0x81; lead <= 0xEF; lead++) {
        if (lead >= 0xA0 && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; trail++) {
            if (trail == 0x7F) continue;
            cpu->ax = (uint16_t)(lead << 8 | trail);
            ASSERT_TRUE(call(vorada_3e37));
            ASSERT_EQ(cpu->ax, jis_model((uint8_t)lead, (uint8_t)trail)) << std::hex << lead << " " << trail;
        }
    }
}

TEST_F(VoradaSound, PaletteLevelsClampToTheFourBits) {
    struct Case {
        uint8_t level, offset, result;
    } cases[] = {
        {0x0F, 0x01, 0x0F}, {0x00, 0xFF, 0x00}, {0x05, 0x7F, 0x00},  // 84h counts as below zero
        {0x05, 0x03, 0x08}, {0x0A, 0xFD, 0x07}, {0x08, 0x00, 0x08},
    };
    auto clamp = [&](uint8_t level, uint8_t offset) {
        cpu->ax = (uint16_t)(0xAB00 | level);
        cpu->bx = (uint16_t)(0xCD00 | offset);
        KtRegs before = kt_regs(*cpu);
        EXPECT_TRUE(call(vorada_4492));
        EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), level == (cpu->ax & 0xFF) ? "" : "ax");
        EXPECT_EQ(cpu->ax >> 8, 0xABu);
        return (uint8_t)cpu->ax;
    };
    for (const Case& c : cases)
        EXPECT_EQ(clamp(c.level, c.offset), c.result) << (int)c.level << " " << (int)c.offset;
    // Offsets -15 and +15 take every level to 0 and to 15.
    for (uint8_t level = 0; level <= 15; level++) {
        EXPECT_EQ(clamp(level, 0xF1), 0) << (int)level;
        EXPECT_EQ(clamp(level, 0x0F), 15) << (int)level;
    }
}

}  // namespace

}  // namespace vorada_sound_test
