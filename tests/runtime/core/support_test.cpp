// Inline flag computations and the instruction support functions, checked
// exhaustively for 8-bit operands against a bit-by-bit reference, plus the
// stack, flag and frame instructions.
#include <gtest/gtest.h>

#include "runtime/core/log.h"
#include "tests/support/fakes/fakes.h"
#include "tests/support/kt.h"

namespace support_test {

namespace {

// ---------------------------------------------------------------------------
// Bit-level reference: a ripple-carry adder and one-bit-at-a-time shifts.

struct Ref {
    // Holds only the low w bits of the result, so the tests can compare it directly with an 8-bit
    // or 16-bit return value.
    uint32_t r;
    uint16_t flags;  // CF PF AF ZF SF OF as computed; others as given
};

// Zero and sign are taken over all w bits, but parity looks only at the low eight, whatever the
// width. For r = 0x0100 at w = 16, ZF is clear while PF is set, because the low byte has no one
// bits and zero is an even count.
uint16_t ref_zsp(uint32_t r, int w) {
    uint16_t f = 0;
    bool zero = true;
    for (int i = 0; i < w; i++)
        if ((r >> i) & 1) zero = false;
    if (zero) f |= RT_ZF;
    if ((r >> (w - 1)) & 1) f |= RT_SF;
    int ones = 0;
    for (int i = 0; i < 8; i++) ones += (r >> i) & 1;
    if (ones % 2 == 0) f |= RT_PF;
    return f;
}

// a + b + carry_in, bit by bit; `sub` inverts the carries to borrows.
Ref ref_adder(uint16_t old, uint32_t a, uint32_t b, int carry_in, int w, bool sub) {
    // Three carries decide the flags: the one out of bit 3 gives AF, the one out of the top bit
    // gives CF, and OF is set when the carries into and out of the top bit differ. For 0x7F + 1 at
    // w = 8, a carry enters bit 7 but none leaves, so r = 0x80 with OF and AF set and CF clear.
    uint32_t r = 0;
    int c = carry_in, c3 = 0, c_top_in = 0;
    for (int i = 0; i < w; i++) {
        int x = (a >> i) & 1, y = (b >> i) & 1;
        // Must be read before c is updated below, since it needs the carry entering the top bit,
        // not the one leaving it.
        if (i == w - 1) c_top_in = c;
        r |= (uint32_t)(x ^ y ^ c) << i;
        c = (x & y) | (x & c) | (y & c);
        if (i == 3) c3 = c;
    }
    uint16_t f = ref_zsp(r, w);
    // In a + ~b + 1 a carry out means that no borrow happened, so subtraction reports the inverse.
    // OF needs no such inversion, because it only compares two carries.
    if (sub ? !c : c) f |= RT_CF;
    if (sub ? !c3 : c3) f |= RT_AF;
    if (c_top_in != c) f |= RT_OF;
    return {r, (uint16_t)((old & RT_FLAGS_KEEP) | f)};
}

Ref ref_add(uint16_t old, uint32_t a, uint32_t b, int cf, int w) { return ref_adder(old, a, b, cf, w, false); }
Ref ref_sub(uint16_t old, uint32_t a, uint32_t b, int cf, int w) {
    // For 0 - 1 at w = 8 the adder gets 0 + 0xFE + 1 = 0xFF with no carry out, which becomes CF
    // set. An incoming borrow lowers the initial carry from 1 to 0. The shift requires w to be
    // below 32.
    uint32_t mask = (1u << w) - 1;
    return ref_adder(old, a, ~b & mask, !cf, w, true);  // a - b - cf = a + ~b + !cf
}

TEST(InlineFlags, EightBitArithmeticMatchesTheAdder) {
    KtMachine m;
    CpuState* c = &m.cpu;
    for (uint16_t old : {(uint16_t)0x0000, (uint16_t)0xFFFF, (uint16_t)0x0702}) {
        for (int cf = 0; cf < 2; cf++) {
            // The carry goes into the starting flags for adc and sbb to read, while the reference
            // receives it as an argument. The plain add and subtract expect a carry-in of 0 even
            // when CF starts set, which shows that they ignore it.
            uint16_t start = (uint16_t)((old & ~RT_CF) | cf);
            for (uint32_t a = 0; a < 256; a++) {
                for (uint32_t b = 0; b < 256; b++) {
                    Ref e;
// Relies on c, start, e, a, b and cf being in scope at the point of use. The flags are reloaded
// before each expression because the previous one overwrote them, and the result is compared
// before the flags. It works for any width, so the 16-bit test uses it too.
#define CHECK8(expr, ref)                                                        \
    c->flags = start;                                                            \
    e = ref;                                                                     \
    ASSERT_EQ((uint32_t)(expr), e.r) << #expr << " " << a << "," << b << " cf" << cf; \
    ASSERT_EQ(c->flags, e.flags) << #expr << " " << a << "," << b << " cf" << cf;
                    CHECK8(rt_flags_add8(c, a, b), ref_add(start, a, b, 0, 8));
                    CHECK8(rt_flags_adc8(c, a, b), ref_add(start, a, b, cf, 8));
                    CHECK8(rt_flags_sub8(c, a, b), ref_sub(start, a, b, 0, 8));
                    CHECK8(rt_flags_sbb8(c, a, b), ref_sub(start, a, b, cf, 8));
                }
                Ref e;
                const uint32_t b = 1;  // for the messages of CHECK8
                Ref inc = ref_add(start, a, 1, 0, 8), dec = ref_sub(start, a, 1, 0, 8);
                // INC and DEC leave CF alone, so the carry computed by the adder is replaced with
                // the starting one. Incrementing 0xFF gives 0 with ZF set, but CF stays as it was.
                inc.flags = (uint16_t)((inc.flags & ~RT_CF) | (start & RT_CF));
                dec.flags = (uint16_t)((dec.flags & ~RT_CF) | (start & RT_CF));
                CHECK8(rt_flags_inc8(c, a), inc);
                CHECK8(rt_flags_dec8(c, a), dec);
                CHECK8(rt_flags_neg8(c, a), ref_sub(start, 0, a, 0, 8));
                // The expected flags combine the kept bits with ZF, SF and PF only, so CF, AF and
                // OF must come out clear even if they started set.
                CHECK8(rt_flags_szp8(c, a),
                       (Ref{a, (uint16_t)((start & RT_FLAGS_KEEP) | ref_zsp(a, 8))}));
            }
        }
    }
}

TEST(InlineFlags, SixteenBitArithmeticMatchesTheAdder) {
    KtMachine m;
    CpuState* c = &m.cpu;
    uint32_t s = 12345;
    // A linear congruential generator with a fixed seed, so a failing pair recurs on every run.
    // The comma expression first advances s and then returns bits 8 to 23, avoiding the lowest
    // bits, which repeat with short periods.
    auto next = [&] { return s = s * 1103515245u + 12345u, (s >> 8) & 0xFFFF; };
    const uint32_t edges[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 0x000F, 0x0010, 0xFFFE};
    for (int i = 0; i < 200000; i++) {
        // The first 64 rounds walk through all pairs of the eight edge values: i = 10 gives a =
        // 0x7FFF and b = 1, a signed overflow. Later rounds use generated values.
        uint32_t a = i < 64 ? edges[i % 8] : next(), b = i < 64 ? edges[i / 8] : next();
        int cf = i & 1;
        uint16_t start = (uint16_t)(0x0200 | cf);
        Ref e;
        CHECK8(rt_flags_add16(c, a, b), ref_add(start, a, b, 0, 16));
        CHECK8(rt_flags_adc16(c, a, b), ref_add(start, a, b, cf, 16));
        CHECK8(rt_flags_sub16(c, a, b), ref_sub(start, a, b, 0, 16));
        CHECK8(rt_flags_sbb16(c, a, b), ref_sub(start, a, b, cf, 16));
        CHECK8(rt_flags_neg16(c, a), ref_sub(start, 0, a, 0, 16));
        CHECK8(rt_flags_szp16(c, a),
               (Ref{a, (uint16_t)((start & RT_FLAGS_KEEP) | ref_zsp(a, 16))}));
    }
}

// One bit per step, as the definitions read.
Ref ref_shift(int op, uint16_t old, uint32_t v, unsigned count, int w) {
    // Only the low five bits of the count matter, so 33 acts as 1. The count is not reduced
    // further by the operand width.
    unsigned n = count & 31;
    uint32_t top = 1u << (w - 1), mask = (1u << w) - 1;
    v &= mask;
    // A masked count of zero returns the old flags whole; falling through would recompute ZF, SF
    // and PF from the value.
    if (n == 0) return {v, old};
    uint32_t orig = v;
    // CF is bit 0, so this is 0 or 1 and can be shifted into the value directly by RCL. The
    // original value and carry are kept because the overflow rules for SHR and RCR depend on them.
    int cf = old & RT_CF, old_cf = cf;
    for (unsigned i = 0; i < n; i++) {
        int out;
        switch (op) {
            case 0: out = (v & top) != 0; v = (v << 1) & mask; cf = out; break;       // SHL
            case 1: out = v & 1; v >>= 1; cf = out; break;                            // SHR
            case 2: out = v & 1; v = (v >> 1) | (v & top); cf = out; break;           // SAR
            case 3: out = (v & top) != 0; v = ((v << 1) | out) & mask; cf = out; break;  // ROL
            case 4: out = v & 1; v = (v >> 1) | (out ? top : 0); cf = out; break;     // ROR
            // The carry takes part in the rotation as an extra bit, so the old cf must enter the
            // value before out replaces it. An 8-bit operand therefore comes back to its start
            // after 9 steps, not 8.
            case 5: out = (v & top) != 0; v = ((v << 1) | cf) & mask; cf = out; break;   // RCL
            default: out = v & 1; v = (v >> 1) | (cf ? top : 0); cf = out; break;     // RCR
        }
    }
    int rtop = (v & top) != 0;
    uint16_t f;
    if (op <= 2) {
        // SHL compares the final top bit with the last bit shifted out: 0x40 by 1 gives 0x80 with
        // CF clear, so OF is set. SHR reports the original top bit and SAR gives 0. The same
        // formulas apply to every nonzero count, not just 1.
        int of = op == 0 ? rtop ^ cf : op == 1 ? (orig & top) != 0 : 0;
        f = (uint16_t)((old & RT_FLAGS_KEEP) | ref_zsp(v, w) | (cf ? RT_CF : 0) | (of ? RT_OF : 0));
    } else {
        // ROL and RCL compare the final top bit with CF, ROR compares the two highest result bits,
        // and RCR compares the original top bit with the original carry.
        int of;
        if (op == 3) of = rtop ^ cf;
        else if (op == 4) of = rtop ^ ((v & (top >> 1)) != 0);
        else if (op == 5) of = rtop ^ cf;
        else of = ((orig & top) != 0) ^ old_cf;
        // Rotates replace only CF and OF; ZF, SF, PF and AF pass through from the old flags,
        // unlike in the shifts above.
        f = (uint16_t)((old & ~(RT_CF | RT_OF)) | (cf ? RT_CF : 0) | (of ? RT_OF : 0));
    }
    return {v, f};
}

typedef uint16_t (*ShiftFn)(CpuState*, uint16_t, uint8_t);
// The order here and in the two function tables must match the op numbers in ref_shift, since one
// index selects from all of them.
const char* const shift_names[] = {"shl", "shr", "sar", "rol", "ror", "rcl", "rcr"};
const ShiftFn shift8[] = {rt_shl8, rt_shr8, rt_sar8, rt_rol8, rt_ror8, rt_rcl8, rt_rcr8};
const ShiftFn shift16[] = {rt_shl16, rt_shr16, rt_sar16, rt_rol16, rt_ror16, rt_rcl16, rt_rcr16};

TEST(ShiftsAndRotates, EightBitMatchTheBitwiseReference) {
    KtMachine m;
    CpuState* c = &m.cpu;
    for (int op = 0; op < 7; op++)
        for (uint16_t old : {(uint16_t)0x0000, (uint16_t)0x0001, (uint16_t)0xFFFE, (uint16_t)0xFFFF})
            for (uint32_t v = 0; v < 256; v++)
                for (unsigned n = 0; n < 256; n++) {
                    // Reloaded for every call, because the previous one changed the flags and RCL
                    // and RCR take CF as input.
                    c->flags = old;
                    Ref e = ref_shift(op, old, v, n, 8);
                    uint16_t r = shift8[op](c, (uint16_t)v, (uint8_t)n);
                    // The shared function type returns 16 bits, so only the low byte is compared
                    // for the 8-bit forms.
                    ASSERT_EQ(r & 0xFF, e.r) << shift_names[op] << " " << v << " by " << n;
                    ASSERT_EQ(c->flags, e.flags) << shift_names[op] << " " << v << " by " << n
                                                 << " flags " << old;
                }
}

TEST(ShiftsAndRotates, SixteenBitMatchTheBitwiseReference) {
    KtMachine m;
    CpuState* c = &m.cpu;
    const uint32_t values[] = {0x0000, 0x0001, 0x8000, 0x8001, 0x7FFF, 0xFFFF, 0x1234, 0xA5C3, 0x00FF};
    for (int op = 0; op < 7; op++)
        for (uint16_t old : {(uint16_t)0x0000, (uint16_t)0xFFFF})
            for (uint32_t v : values)
                for (unsigned n = 0; n < 256; n++) {
                    // Counts run through all 256 byte values, so multiples of 32 check the
                    // no-change path and the rest check the masking.
                    c->flags = old;
                    Ref e = ref_shift(op, old, v, n, 16);
                    uint16_t r = shift16[op](c, (uint16_t)v, (uint8_t)n);
                    ASSERT_EQ(r, e.r) << shift_names[op] << " " << v << " by " << n;
                    ASSERT_EQ(c->flags, e.flags) << shift_names[op] << " " << v << " by " << n;
                }
}

TEST(ShiftsAndRotates, NamedCases) {
    struct Case {
        ShiftFn fn;
        uint16_t value, flags_in;
        uint8_t count;
        uint16_t result, set, clear;  // flag bits that must be set / clear afterwards
    } cases[] = {
        {rt_shr8, 0x80, 0, 1, 0x40, RT_OF, RT_CF},
        {rt_shr8, 0x80, 0, 8, 0x00, RT_CF | RT_ZF, 0},
        {rt_shr8, 0x80, 0, 9, 0x00, RT_ZF, RT_CF},
        {rt_sar8, 0x80, 0, 7, 0xFF, 0, RT_CF},
        {rt_sar8, 0x80, 0, 8, 0xFF, RT_CF, 0},
        {rt_sar8, 0x80, 0, 20, 0xFF, RT_CF, 0},
        {rt_rol8, 0x81, 0, 8, 0x81, RT_CF, RT_OF},
        {rt_rcr8, 0x01, RT_CF, 1, 0x80, RT_CF | RT_OF, 0},
    };
    // The first three rows follow one bit: SHR of 0x80 by 8 leaves it in CF, and by 9 pushes it
    // out of CF as well. SAR keeps refilling from the sign, so CF stays set for 8 and 20.
    KtMachine m;
    for (const Case& k : cases) {
        m.cpu.flags = k.flags_in;
        EXPECT_EQ(k.fn(&m.cpu, k.value, k.count) & 0xFF, k.result);
        EXPECT_EQ(m.cpu.flags & k.set, k.set);
        EXPECT_EQ(m.cpu.flags & k.clear, 0);
    }
    // A count of 0 or 32 changes nothing at all.
    for (uint8_t n : {0, 32}) {
        // All six arithmetic flags are set, so clearing any of them would show.
        m.cpu.flags = 0x08D5;
        EXPECT_EQ(rt_shl8(&m.cpu, 0xC3, n), 0xC3);
        EXPECT_EQ(m.cpu.flags, 0x08D5);
    }
    // ROL by 8 keeps the other flags.
    m.cpu.flags = RT_ZF | RT_SF | RT_PF | RT_AF;
    rt_rol8(&m.cpu, 0x81, 8);
    EXPECT_EQ(m.cpu.flags, RT_ZF | RT_SF | RT_PF | RT_AF | RT_CF);
}

// ---------------------------------------------------------------------------
// Multiply and divide

TEST(MultiplyDivide, EightBitExhaustive) {
    KtMachine m;
    CpuState* c = &m.cpu;
    for (uint32_t al = 0; al < 256; al++)
        for (uint32_t b = 0; b < 256; b++) {
            // AH starts with a nonzero filler to show that the multiply reads only AL and
            // overwrites all of AX.
            c->ax = (uint16_t)(0xAB00 | al);
            c->flags = 0x00D4;  // ZF SF PF AF set: untouched by multiply
            rt_mul8(c, (uint8_t)b);
            ASSERT_EQ(c->ax, al * b);
            ASSERT_EQ(c->flags, (c->ax >> 8) ? 0x00D4 | RT_CF | RT_OF : 0x00D4);
            int32_t sp = (int8_t)al * (int8_t)b;
            c->ax = (uint16_t)al;
            c->flags = 0;
            rt_imul8(c, (uint8_t)b);
            ASSERT_EQ(c->ax, (uint16_t)sp);
            // CF and OF signal that the signed product does not fit in AL, so a nonzero AH alone
            // is not enough: -1 * 1 gives 0xFFFF with both clear.
            ASSERT_EQ(c->flags, (sp < -128 || sp > 127) ? RT_CF | RT_OF : 0);
        }
    // Unsigned divide by shift-and-subtract, every dividend and nonzero divisor
    // that does not fault.
    for (uint32_t ax = 0; ax < 65536; ax += 1)
        for (uint32_t d = 1; d < 256; d += (ax % 7) + 1) {
            // The divisor stride is 1 to 7 depending on the dividend, so multiples of 7 meet every
            // divisor and other dividends meet a spread of them.
            uint32_t q = 0, r = 0;
            for (int i = 15; i >= 0; i--) {
                r = (r << 1) | ((ax >> i) & 1);
                q <<= 1;
                if (r >= d) r -= d, q |= 1;
            }
            // A quotient above 0xFF does not fit in AL and makes rt_div8 fatal, which would end
            // the test; the fault test below covers that.
            if (q > 0xFF) continue;
            c->ax = (uint16_t)ax;
            c->flags = 0x0ED5;
            rt_div8(c, (uint8_t)d);
            ASSERT_EQ(c->ax, (r << 8) | q) << ax << "/" << d;
            ASSERT_EQ(c->flags, 0x0ED5);
        }
}

TEST(MultiplyDivide, SignedAndWideCases) {
    KtMachine m;
    CpuState* c = &m.cpu;
    c->ax = 0x0010;
    rt_mul8(c, 0x10);
    EXPECT_EQ(c->ax, 0x0100);
    EXPECT_EQ(c->flags & (RT_CF | RT_OF), RT_CF | RT_OF);

    c->ax = 0xFFFF;
    rt_mul16(c, 0xFFFF);
    EXPECT_EQ(c->dx, 0xFFFE);
    EXPECT_EQ(c->ax, 0x0001);
    c->ax = 0xFFFF;  // -1 * -1 = 1: fits
    rt_imul16(c, 0xFFFF);
    EXPECT_EQ(c->dx, 0x0000);
    EXPECT_EQ(c->ax, 0x0001);
    EXPECT_EQ(c->flags & (RT_CF | RT_OF), 0);
    c->ax = 0x8000;  // -32768 * -1 = 32768: does not fit
    rt_imul16(c, 0xFFFF);
    EXPECT_EQ(c->dx, 0x0000);
    EXPECT_EQ(c->ax, 0x8000);
    EXPECT_EQ(c->flags & (RT_CF | RT_OF), RT_CF | RT_OF);
    // 256 * 128 = 32768 is one more than a signed word can hold, so the truncated result comes
    // with CF and OF set. The next call is -2 * 3 = -6, which fits.
    EXPECT_EQ(rt_imul16_2op(c, 0x0100, 0x0080), 0x8000);
    EXPECT_EQ(c->flags & (RT_CF | RT_OF), RT_CF | RT_OF);
    EXPECT_EQ(rt_imul16_2op(c, 0xFFFE, 0x0003), 0xFFFA);
    EXPECT_EQ(c->flags & (RT_CF | RT_OF), 0);

    c->ax = 0x0100;
    rt_div8(c, 2);
    EXPECT_EQ(c->ax, 0x0080);
    c->ax = (uint16_t)-7;  // -7 / 2 = -3 remainder -1
    rt_idiv8(c, 2);
    // Signed division truncates toward zero and the remainder takes the sign of the dividend: AL
    // holds -3 as 0xFD and AH holds -1 as 0xFF.
    EXPECT_EQ(c->ax & 0xFF, 0xFD);
    EXPECT_EQ(c->ax >> 8, 0xFF);
    c->dx = 0xFFFE;  // -100000 / 7 = -14285 remainder -5
    c->ax = (uint16_t)(-100000 & 0xFFFF);
    rt_idiv16(c, 7);
    EXPECT_EQ((int16_t)c->ax, -14285);
    EXPECT_EQ((int16_t)c->dx, -5);
    c->dx = 0x0001;
    c->ax = 0x0000;
    rt_div16(c, 0x0002);
    EXPECT_EQ(c->ax, 0x8000);
    EXPECT_EQ(c->dx, 0);
}

TEST(MultiplyDivide, FaultsAreFatalWithTheirMessage) {
    struct Case {
        void (*run)(CpuState*);
        const char* message;
    } cases[] = {
        {[](CpuState* c) { c->ax = 0x0100; rt_div8(c, 1); }, "divide error (div8)"},
        {[](CpuState* c) { c->ax = 0x0005; rt_div8(c, 0); }, "divide error (div8)"},
        {[](CpuState* c) { c->dx = 1; c->ax = 0; rt_div16(c, 1); }, "divide error (div16)"},
        {[](CpuState* c) { rt_div16(c, 0); }, "divide error (div16)"},
        {[](CpuState* c) { rt_idiv8(c, 0); }, "divide error (idiv8)"},
        {[](CpuState* c) { c->ax = 0xFF80; rt_idiv8(c, 0xFF); }, "divide error (idiv8 overflow)"},
        {[](CpuState* c) { rt_idiv16(c, 0); }, "divide error (idiv16)"},
        {[](CpuState* c) { c->dx = 0x8000; c->ax = 0; rt_idiv16(c, 0xFFFF); }, "divide error (idiv16 overflow)"},
    };
    // Both zero divisors and quotients that are too large appear: 0x0100 / 1 = 256 exceeds AL, and
    // -128 / -1 = 128 exceeds a signed byte. The signed forms have a separate message for
    // overflow.
    for (const Case& k : cases) {
        // The divide is expected to end its process with RT_EXIT_FATAL, so it runs in a child and
        // the test checks the exit code and error text afterwards.
        KtChild r = kt_run_child([&] {
            KtMachine m;
            k.run(&m.cpu);
        });
        EXPECT_EQ(r.exit_code, RT_EXIT_FATAL) << k.message;
        EXPECT_EQ(r.err, std::string("rt fatal: ") + k.message + "\n");
    }
}

// ---------------------------------------------------------------------------
// Stack, flags and frames

struct Stack : ::testing::Test {
    KtMachine m;
    // Bound to m, so it must stay declared after it.
    CpuState& cpu = m.cpu;
    void SetUp() override {
        m.reset();
        // The call log is shared between tests, so it is emptied here to let counts start from
        // zero.
        kt_fakes.clear();
        // The stack top is at linear address 0x31000, so the first pushed word lands at 0x30FFE.
        cpu.ss = 0x3000;
        cpu.sp = 0x1000;
    }
};

TEST_F(Stack, PushaPopa) {
    cpu.ax = 1, cpu.cx = 2, cpu.dx = 3, cpu.bx = 4, cpu.bp = 6, cpu.si = 7, cpu.di = 8;
    rt_pusha(&cpu);
    EXPECT_EQ(cpu.sp, 0x0FF0);
    // The fourth word is SP as it was before the first push, 0x1000, not a partly lowered value.
    const uint16_t order[] = {8, 7, 6, 0x1000, 4, 3, 2, 1};  // DI first, at the lowest address
    for (int i = 0; i < 8; i++) EXPECT_EQ(kt_peek16(cpu, 0x30FF0 + 2 * i), order[i]) << i;
    cpu.ax = cpu.bx = cpu.cx = cpu.dx = cpu.si = cpu.di = cpu.bp = 0;
    kt_poke16(cpu, 0x30FF6, 0x5555);  // the saved SP is dropped on the way back
    rt_popa(&cpu);
    EXPECT_EQ(cpu.sp, 0x1000);
    EXPECT_EQ(cpu.ax, 1);
    EXPECT_EQ(cpu.di, 8);
    EXPECT_EQ(cpu.bp, 6);
}

TEST_F(Stack, PopaReadsAllEightWordsOfAStackInTheWindow) {
    cpu.ss = 0xA800;
    cpu.sp = 0x0100;
    rt_popa(&cpu);
    // The discarded SP slot is still read, so all eight reads must reach the video memory handler;
    // skipping it would give seven.
    EXPECT_EQ(kt_fakes.count(KT_VRAM_READ16), 8u);
    EXPECT_EQ(cpu.sp, 0x0110);
}

TEST_F(Stack, PushfPopfMasks) {
    rt_push16(&cpu, 0xFFFF);
    rt_popf(&cpu);
    // Loading drops bits 3, 5 and 12 to 15 and forces bit 1 on, which is why popping 0x0000 below
    // gives 0x0002. The pushed image has the top four bits set, but the stored flags do not
    // change.
    EXPECT_EQ(cpu.flags, 0x0FD7);
    rt_pushf(&cpu);
    EXPECT_EQ(rt_pop16(&cpu), 0xFFD7);
    EXPECT_EQ(cpu.flags, 0x0FD7);
    rt_push16(&cpu, 0x0000);
    rt_popf(&cpu);
    EXPECT_EQ(cpu.flags, 0x0002);
}

TEST_F(Stack, ConversionsAndFlagBytes) {
    struct Case {
        uint16_t ax, cbw, dx_after_cwd;
    } cases[] = {{0x0080, 0xFF80, 0xFFFF}, {0x127F, 0x007F, 0x0000}, {0xFF00, 0x0000, 0x0000}};
    for (const Case& k : cases) {
        cpu.ax = k.ax;
        rt_cbw(&cpu);
        EXPECT_EQ(cpu.ax, k.cbw);
        rt_cwd(&cpu);
        EXPECT_EQ(cpu.dx, k.dx_after_cwd);
    }
    cpu.flags = 0x08D5;
    rt_lahf(&cpu);
    // Bit 1 reads as one in the copied byte, turning 0xD5 into 0xD7.
    EXPECT_EQ(cpu.ax >> 8, 0xD7);
    cpu.flags = 0x0800;
    cpu.ax = 0xFF00;
    rt_sahf(&cpu);
    // Only the low byte is loaded from AH, with bits 3 and 5 dropped and bit 1 set, so OF in the
    // high byte survives.
    EXPECT_EQ(cpu.flags, 0x08D7);
}

TEST_F(Stack, XlatWrapsInsideTheSegment) {
    cpu.ds = 0x4000;
    cpu.bx = 0xFFFF;
    cpu.ax = 0x1102;
    // BX + AL is 0xFFFF + 2, which wraps to offset 1 in the segment; without the wrap the read
    // would go to 0x50001. AH must keep its 0x11.
    kt_poke8(cpu, 0x40001, 0x9A);
    rt_xlat(&cpu);
    EXPECT_EQ(cpu.ax, 0x119A);
}

TEST_F(Stack, EnterBuildsFrames) {
    cpu.bp = 0x2000;
    rt_enter(&cpu, 4, 0);  // PUSH BP; MOV BP,SP; SUB SP,4
    EXPECT_EQ(kt_peek16(cpu, 0x30FFE), 0x2000);
    EXPECT_EQ(cpu.bp, 0x0FFE);
    EXPECT_EQ(cpu.sp, 0x0FFA);

    cpu.sp = 0x1000;
    cpu.bp = 0x0800;
    kt_poke16(cpu, 0x307FE, 0xABCD);  // word at the old BP - 2
    // Nesting level 2 pushes the old BP, copies one outer frame pointer from below the old BP,
    // then pushes the new frame pointer. Those three words take SP from 0x1000 to 0x0FFA with no
    // local space requested.
    rt_enter(&cpu, 0, 2);
    EXPECT_EQ(kt_peek16(cpu, 0x30FFE), 0x0800);  // old BP
    EXPECT_EQ(kt_peek16(cpu, 0x30FFC), 0xABCD);  // the outer frame pointer
    EXPECT_EQ(kt_peek16(cpu, 0x30FFA), 0x0FFE);  // the new frame pointer
    EXPECT_EQ(cpu.bp, 0x0FFE);
    EXPECT_EQ(cpu.sp, 0x0FFA);
}

}  // namespace

#undef CHECK8

}  // namespace support_test
