// The text plane's row shift against a model of the code and attribute
// planes: every code word of rows 1-48 one row up, the attributes untouched.
#include <gtest/gtest.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/vorada/vorada.h"

namespace vorada_text_test {

namespace {

struct VoradaText : KtVoradaTest {};

TEST_F(VoradaText, ShiftUpMovesTheCodesOfRowsOneTo48AndLeavesTheAttributes) {
    place();
    std::vector<uint8_t> before(0x4000);
    for (size_t i = 0; i < before.size(); i++) before[i] = (uint8_t)(i * 7 + (i >> 8) * 3 + 1);
    kt_poke_bytes(*cpu, 0xA0000, before);
    cpu->ds = 0x1234;
    cpu->es = 0x2345;
    cpu->si = 0x1111;
    cpu->di = 0x2222;
    cpu->cx = 0x3333;
    cpu->flags |= RT_DF;
    KtRegs regs = kt_regs(*cpu);
    ASSERT_TRUE(call(vorada_3217));
    EXPECT_EQ(kt_vorada_changed(regs, kt_regs(*cpu)), "");
    for (uint32_t i = 0; i < 0x4000; i++) {
        // The block move: 7680 bytes from A0h on down by a row of 160 bytes.
        uint8_t want = i < 0x1E00 ? before[i + 0xA0] : before[i];
        ASSERT_EQ(kt_peek8(*cpu, 0xA0000 + i), want) << std::hex << i;
    }
}

}  // namespace

}  // namespace vorada_text_test
