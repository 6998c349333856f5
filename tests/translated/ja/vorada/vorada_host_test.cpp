// The host link: what vorada_set_host makes of the scene entry's registers.
#include <gtest/gtest.h>

#include "tests/support/kt_vorada.h"
#include "translated/ja/vorada/vorada.h"

namespace {

struct VoradaHostLink : KtVoradaTest {};

TEST_F(VoradaHostLink, SetHostRoundsTheFreeMemoryUp) {
    struct Case {
        uint16_t es, di;
        uint16_t es_after, di_after;
    };
    for (const Case& c : std::vector<Case>{{0x5000, 0x0000, 0x5000, 0x000F},
                                           {0x5000, 0x0001, 0x5001, 0x0000},
                                           {0x5000, 0x000F, 0x5001, 0x000E},
                                           {0x5000, 0x0010, 0x5001, 0x000F},
                                           // DI + 0Fh in 16 bits: an offset of FFF1h
                                           // or more loses its carry
                                           {0x4FF0, 0xFFF8, 0x4FF0, 0x0007}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.es << ":" << c.di);
        place();
        for (uint16_t off = VORADA_CALL_OFF; off <= VORADA_CEL_BUF_SEG; off += 2) put_word(off, 0xEEEE);
        cpu->ds = 0x1234;
        cpu->si = 0x63FC;
        cpu->es = c.es;
        cpu->di = c.di;
        cpu->ax = 0x9876;
        cpu->bx = 0x4567;
        cpu->cx = 0x1111;
        cpu->dx = 0x2222;
        KtRegs before = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_0026));
        EXPECT_EQ(cpu->es, c.es_after);
        EXPECT_EQ(cpu->di, c.di_after);
        KtRegs after = kt_regs(*cpu);
        after.w[5] = before.w[5];    // DI
        after.w[10] = before.w[10];  // ES
        EXPECT_EQ(kt_vorada_changed(before, after), "");
        EXPECT_EQ(word_at(VORADA_SERVICE_OFF), 0x63FC);
        EXPECT_EQ(word_at(VORADA_SERVICE_SEG), 0x1234);
        EXPECT_EQ(word_at(VORADA_PICTURE_BUF_OFF), 0);
        EXPECT_EQ(word_at(VORADA_PICTURE_BUF_SEG), c.es_after);
        EXPECT_EQ(word_at(VORADA_HOST_BUF_OFF), 0);
        EXPECT_EQ(word_at(VORADA_HOST_BUF_SEG), 0x4567);
        EXPECT_EQ(word_at(VORADA_CEL_BUF_OFF), 0);
        EXPECT_EQ(word_at(VORADA_CEL_BUF_SEG), (uint16_t)(c.es_after + 0x1000));
        // vorada_call_host's own words are its own.
        EXPECT_EQ(word_at(VORADA_CALL_OFF), 0xEEEE);
        EXPECT_EQ(word_at(VORADA_CALL_SEG), 0xEEEE);
    }
}

}  // namespace
