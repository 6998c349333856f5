// The driver's out-of-line helpers: memory and stack at the edges of a
// segment and of the VRAM window, the flag setters, and the arithmetic
// helpers against a bit-by-bit reference.
#include <gtest/gtest.h>

#include <random>

#include "runtime/pc98/video.h"
#include "tests/support/kt_virura.h"
#include "translated/ja/virura/virura.h"

namespace virura_helpers_test {

namespace {

const uint16_t ARITH = RT_CF | RT_PF | RT_AF | RT_ZF | RT_SF | RT_OF;

struct ViruraHelpers : KtViruraTest, KtViruraBuild {
    void SetUp() override {
        KtViruraTest::SetUp();
        place();
    }
};

TEST_P(ViruraHelpers, MemoryAndStackEdges) {
    // A word at FFFFh takes its high byte from 0000h of the same segment.
    kt_poke8(*cpu, kt_lin(0x2000, 0xFFFF), 0x34);
    kt_poke8(*cpu, kt_lin(0x2000, 0x0000), 0x12);
    kt_poke8(*cpu, kt_lin(0x2000, 0xFFFF) + 1, 0x77);  // the next linear byte is not read
    EXPECT_EQ(virura_read16(cpu, 0x2000, 0xFFFF), 0x1234);
    virura_write16(cpu, 0x2000, 0xFFFF, 0xBBAA);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(0x2000, 0xFFFF)), 0xAA);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(0x2000, 0x0000)), 0xBB);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(0x2000, 0xFFFF) + 1), 0x77);

    // Inside the window a word at an even offset is one word access of the
    // machine (which counts a plain plane word as its two bytes and the
    // call), at an odd offset two byte accesses.
    video_vram.vram_bytes[0x101] = 0x56;
    video_vram.vram_bytes[0x102] = 0x78;
    video_vram.vram_bytes[0x103] = 0x9A;
    pc98_out8(cpu, 0xA6, 0);
    uint64_t p0 = rt_progress_counter;
    EXPECT_EQ(virura_read16(cpu, 0xA800, 0x0102), 0x9A78);
    EXPECT_EQ(rt_progress_counter - p0, 3u);
    p0 = rt_progress_counter;
    EXPECT_EQ(virura_read16(cpu, 0xA800, 0x0101), 0x7856);
    EXPECT_EQ(rt_progress_counter - p0, 2u);
    p0 = rt_progress_counter;
    virura_write16(cpu, 0xA800, 0x0103, 0x1122);
    EXPECT_EQ(rt_progress_counter - p0, 2u);
    EXPECT_EQ(video_vram.vram_bytes[0x103], 0x22);
    EXPECT_EQ(video_vram.vram_bytes[0x104], 0x11);

    // The split word: low byte at A7FFFh in plain memory, high byte at
    // A8000h in plane 0 of the access page.
    kt_poke8(*cpu, 0xA7FFF, 0x3C);
    video_vram.vram_bytes[0] = 0xC3;
    EXPECT_EQ(virura_read16(cpu, 0xA000, 0x7FFF), 0xC33C);
    virura_write16(cpu, 0xA000, 0x7FFF, 0x5AA5);
    EXPECT_EQ(kt_peek8(*cpu, 0xA7FFF), 0xA5);
    EXPECT_EQ(video_vram.vram_bytes[0], 0x5A);
    EXPECT_EQ(kt_peek8(*cpu, 0xA8000), 0);  // memory under the window untouched

    // A store of the byte already there leaves the progress counter.
    kt_poke8(*cpu, 0x30000, 0x42);
    p0 = rt_progress_counter;
    virura_write8(cpu, 0x3000, 0, 0x42);
    EXPECT_EQ(rt_progress_counter, p0);
    virura_write8(cpu, 0x3000, 0, 0x43);
    EXPECT_EQ(rt_progress_counter, p0 + 1);

    // A push at SP = 0000h writes at SS:FFFEh.
    cpu->ss = 0x4000;
    cpu->sp = 0;
    virura_push16(cpu, 0xCAFE);
    EXPECT_EQ(cpu->sp, 0xFFFE);
    EXPECT_EQ(kt_peek16(*cpu, kt_lin(0x4000, 0xFFFE)), 0xCAFE);
    EXPECT_EQ(virura_pop16(cpu), 0xCAFE);
    EXPECT_EQ(cpu->sp, 0);
}

TEST_P(ViruraHelpers, FlagSettersOrTheirFlagsIn) {
    struct Case {
        uint16_t flags_in;
        uint16_t value;
        int word;
        uint16_t flags_out;
    } cases[] = {
        {0x0002, 0x00, 0, 0x0002 | RT_ZF | RT_PF},
        {0x0002, 0x81, 0, 0x0002 | RT_SF | RT_PF},
        {0x0002 | RT_ZF | RT_SF | RT_PF | RT_CF, 0x01, 0, 0x0002 | RT_ZF | RT_SF | RT_PF | RT_CF},
        {0x0002, 0x8001, 1, 0x0002 | RT_SF},
        {0x0002, 0x0300, 1, 0x0002 | RT_PF},  // parity of the low byte only
        {0x0002, 0x0000, 1, 0x0002 | RT_ZF | RT_PF},
        {0x0F02 | RT_ZF, 0x7F01, 1, 0x0F02 | RT_ZF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags_in << " " << c.value);
        cpu->flags = c.flags_in;
        if (c.word)
            virura_set_flags16(cpu, c.value);
        else
            virura_set_flags8(cpu, (uint8_t)c.value);
        EXPECT_EQ(cpu->flags, c.flags_out);
    }
}

// Bit-by-bit reference: a ripple of full adders (subtraction as a borrow chain).
struct Ref {
    uint32_t r;
    uint16_t flags;
};
Ref ref_arith(uint32_t a, uint32_t b, int carry_in, int sub, int bits) {
    uint32_t r = 0;
    int c = carry_in, c_into_top = 0, c_out_3 = 0;
    for (int i = 0; i < bits; i++) {
        int x = (a >> i) & 1, y = (b >> i) & 1;
        int d, next;
        if (sub) {
            d = x ^ y ^ c;
            next = ((!x) & (y | c)) | (y & c);
        } else {
            d = x ^ y ^ c;
            next = (x & y) | (x & c) | (y & c);
        }
        if (i == bits - 1) c_into_top = c;
        r |= (uint32_t)d << i;
        c = next;
        if (i == 3) c_out_3 = c;
    }
    uint16_t f = 0;
    if (c) f |= RT_CF;
    if (c_out_3) f |= RT_AF;
    if (c_into_top != c) f |= RT_OF;
    if (r == 0) f |= RT_ZF;
    if ((r >> (bits - 1)) & 1) f |= RT_SF;
    int ones = 0;
    for (int i = 0; i < 8; i++) ones += (r >> i) & 1;
    if (!(ones & 1)) f |= RT_PF;
    return Ref{r, f};
}

// Flags around the arithmetic ones: DF, IF, TF, the fixed bits and noise in
// the reserved ones.
const uint16_t OTHER_BITS[] = {0x0002, 0x0702, 0xF02A, 0x0502};

TEST_P(ViruraHelpers, ByteArithmeticForEveryPair) {
    for (uint16_t other : OTHER_BITS)
        for (uint32_t a = 0; a < 256; a++)
            for (uint32_t b = 0; b < 256; b++) {
                uint16_t old = (uint16_t)(other | ((a * 7 + b) & 1 ? ARITH : 0));
                Ref want = ref_arith(a, b, 0, 1, 8);
                cpu->flags = old;
                ASSERT_EQ(virura_cmp8(cpu, (uint8_t)a, (uint8_t)b), want.r) << a << " " << b;
                ASSERT_EQ(cpu->flags, (old & RT_FLAGS_KEEP) | want.flags) << a << " " << b;
                for (int carry : {0, 1}) {
                    Ref w = ref_arith(a, b, carry, 1, 8);
                    cpu->flags = old;
                    ASSERT_EQ(virura_sbb8(cpu, (uint8_t)a, (uint8_t)b, carry), w.r) << a << " " << b << " " << carry;
                    ASSERT_EQ(cpu->flags, (old & RT_FLAGS_KEEP) | w.flags) << a << " " << b << " " << carry;
                }
            }
}

TEST_P(ViruraHelpers, CompareWithSixteen) {
    for (uint32_t a = 0; a < 256; a++) {
        Ref want = ref_arith(a, 0x10, 0, 1, 8);
        cpu->flags = 0x0702 | ARITH;
        virura_cmp8_10h(cpu, (uint8_t)a);
        ASSERT_EQ(cpu->flags, 0x0702 | want.flags) << a;
        EXPECT_EQ((cpu->flags & RT_CF) != 0, a < 0x10) << a;
        EXPECT_EQ((cpu->flags & RT_ZF) != 0, a == 0x10) << a;
        EXPECT_EQ((cpu->flags & RT_OF) != 0, a >= 0x80 && a <= 0x8F) << a;
    }
}

TEST_P(ViruraHelpers, WordArithmeticOnSeededPairs) {
    std::mt19937 gen(36);
    std::vector<uint32_t> edges = {0, 1, 0x7FFF, 0x8000, 0x8001, 0xFFFF, 0x000F, 0x0010};
    for (int n = 0; n < 40000; n++) {
        uint32_t a = n < 64 ? edges[(size_t)n % 8] : gen() & 0xFFFF;
        uint32_t b = n < 64 ? edges[(size_t)n / 8] : gen() & 0xFFFF;
        uint16_t old = (uint16_t)(OTHER_BITS[n % 4] | ((n & 4) ? ARITH : 0));
        SCOPED_TRACE(testing::Message() << std::hex << a << " " << b << " " << old);
        Ref sub = ref_arith(a, b, 0, 1, 16);
        cpu->flags = old;
        ASSERT_EQ(virura_cmp16(cpu, (uint16_t)a, (uint16_t)b), sub.r);
        ASSERT_EQ(cpu->flags, (old & RT_FLAGS_KEEP) | sub.flags);
        Ref add = ref_arith(a, b, 0, 0, 16);
        cpu->flags = old;
        ASSERT_EQ(virura_add16(cpu, (uint16_t)a, (uint16_t)b), add.r);
        ASSERT_EQ(cpu->flags, (old & RT_FLAGS_KEEP) | add.flags);
        Ref dec = ref_arith(a, 1, 0, 1, 16);
        cpu->flags = old;
        ASSERT_EQ(virura_dec16(cpu, (uint16_t)a), dec.r);
        ASSERT_EQ(cpu->flags, (old & RT_FLAGS_KEEP) | (dec.flags & ~RT_CF) | (old & RT_CF));
    }
    // DEC of 0000h: FFFFh, SF and PF set, CF as it was; OF only for 8000h.
    for (uint16_t cf : {0, 1}) {
        cpu->flags = (uint16_t)(0x0002 | cf);
        EXPECT_EQ(virura_dec16(cpu, 0), 0xFFFF);
        EXPECT_EQ(cpu->flags, 0x0002 | cf | RT_SF | RT_PF | RT_AF);
    }
    cpu->flags = 0x0002;
    virura_dec16(cpu, 0x8000);
    EXPECT_TRUE(cpu->flags & RT_OF);
}

KT_VIRURA_BUILDS(ViruraHelpers);

}  // namespace

}  // namespace virura_helpers_test
