// What the English opening's routines keep: each routine called through its
// English row with every register, DS, ES and the flags set to values of their
// own, then the registers, segments and flags its description says it saves
// and restores compared with those values, and the results it states.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_op.h"
#include "translated/en/op/en_op.h"
#include "translated/programs/programs.h"

namespace en_op_contracts_test {

namespace {

enum Kept : unsigned {
    AX = 1, BX = 2, CX = 4, DX = 8, SI = 16, DI = 32, BP = 64, DS = 128, ES = 256, FLAGS = 512,
    REGS = AX | BX | CX | DX | SI | DI | BP,
};

// The flags the routines start with: CF, PF, ZF, SF and IF set, DF clear (the
// routines that copy or fill expect it clear).
constexpr uint16_t FLAGS_IN = 0x02C7;
constexpr uint16_t FLAGS_SEEN = 0x0FD5;  // OF DF IF TF SF ZF AF PF CF

struct Case {
    const char* name;
    uint16_t off;
    void (*setup)(CpuState* cpu, uint16_t seg);
    unsigned kept;
    bool ticks = false;  // waits for ticks: the retrace hook installed around the call
};

void none(CpuState*, uint16_t) {}

const Case cases[] = {
    {"set-up of the display", 0x09FE, none, REGS | DS | ES | FLAGS},
    {"page swap", 0x0A48, none, REGS | DS | FLAGS},
    {"both pages filled", 0x0A67, [](CpuState* c, uint16_t) { rt_set_lo(&c->ax, 5); }, REGS | FLAGS},
    {"drawing page filled", 0x0A78, [](CpuState* c, uint16_t) { rt_set_lo(&c->ax, 9); }, REGS | ES | FLAGS},
    {"palette at a level", 0x0CFF,
     [](CpuState* c, uint16_t) {
         c->si = KT_OP_PALETTE_START;
         rt_set_lo(&c->bx, 0xFE);
     },
     REGS | FLAGS},
    {"component clamped", 0x0D24,
     [](CpuState* c, uint16_t) {
         rt_set_lo(&c->ax, 3);
         rt_set_lo(&c->bx, 0xF8);
     },
     (REGS & ~AX)},
    {"a fade of one level", 0x0D33,
     [](CpuState* c, uint16_t) {
         c->si = KT_OP_PALETTE_START;
         c->bx = 0x0101;
         rt_set_lo(&c->dx, 1);
     },
     REGS | FLAGS, true},
    {"the fade out to black", 0x378E, none, REGS | DS | FLAGS, true},
    {"one morph step", 0x0D64,
     [](CpuState* c, uint16_t) {
         c->si = KT_OP_PALETTE_START;
         c->di = KT_OP_PALETTE_ALT;
     },
     REGS | FLAGS},
    {"a unit nearer", 0x0D9E, [](CpuState* c, uint16_t) { c->ax = 0x0907; }, (REGS & ~AX)},
    {"the next retrace", 0x0F53, none, REGS | FLAGS},
    {"scroll at rest", 0x0E22, none, REGS | DS | FLAGS},
    {"scroll by 10 lines", 0x0E4A, [](CpuState* c, uint16_t) { c->ax = 10; }, REGS | DS | ES | FLAGS},
    {"scroll by -10 lines", 0x0E4A, [](CpuState* c, uint16_t) { c->ax = 0xFFF6; }, REGS | DS | ES | FLAGS},
    {"one GDC parameter", 0x0F19,
     [](CpuState* c, uint16_t) {
         rt_set_lo(&c->bx, 3);
         rt_set_lo(&c->ax, 0x12);
     },
     REGS},
    {"a glyph pattern", 0x1109,
     [](CpuState* c, uint16_t) {
         c->ax = 0x7621;
         c->si = 0x6000;
     },
     AX | CX | DX | SI | FLAGS},
    {"a glyph row", 0x1166,
     [](CpuState* c, uint16_t) {
         c->es = 0xA000;
         c->dx = 0x7630;
         c->di = 160 * 3;
     },
     (REGS & ~DI) | ES | FLAGS},
    {"a glyph rectangle", 0x119C,
     [](CpuState* c, uint16_t) {
         c->es = 0xA000;
         c->ax = 0x7631;
         c->di = 160 * 2 + 4;
         c->cx = 3;
         c->bx = 2;
     },
     REGS | ES | FLAGS},
    {"the text screen covered", 0x11DD, none, REGS | FLAGS},
    {"the letterbox bands", 0x1137, none, REGS | FLAGS},
    {"music start without a board", 0x103B, none, REGS},
    {"music stop without a board", 0x1043, none, REGS},
    {"fade without a board", 0x1055, [](CpuState* c, uint16_t) { rt_set_lo(&c->ax, 0x14); }, REGS},
    {"two lines from set A", 0x36C1,
     [](CpuState* c, uint16_t) {
         c->si = 160 * 7;
         c->di = 160 * 9;
     },
     REGS | DS | ES},
    {"two lines cleared", 0x3700, [](CpuState* c, uint16_t) { c->bx = 160 * 4; }, REGS | ES},
    {"set A to set B", 0x1727, none, REGS | DS | ES},
    {"set B XOR set A", 0x28E1, none, REGS | FLAGS},
    {"the window to the other page", 0x344D, [](CpuState* c, uint16_t) { rt_set_lo(&c->ax, 1); }, REGS | DS | FLAGS},
    {"a rectangle from a buffer set", 0x0BB0,
     [](CpuState* c, uint16_t seg) {
         c->ds = rt_read16(c, seg, 0x39FA);
         c->ax = 4;
         c->bx = 10;
         c->cx = 8;
         c->dx = 5;
         c->di = 0xFFFF;
     },
     REGS | DS | ES | FLAGS},
};

struct EnOpContracts : KtOpTest {
    void SetUp() override {
        KtOpTest::SetUp();
        use_module(&en_op_module);
    }
};

TEST_F(EnOpContracts, EachRoutineKeepsWhatItSaysItKeeps) {
    uint16_t sets = dos_lower_mem_top(0x4000);  // plane-buffer sets A and B
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place();
        // Board status FFh: no board, so the music routines call nothing.
        put_byte(0x39F0, 0xFF);
        put_word(0x39FA, sets);
        put_word(0x39FC, (uint16_t)(sets + 0x2000));
        TranslatedFn fn = rt_find_entry(&en_op_module, 0, c.off);
        ASSERT_NE(fn, nullptr);
        if (c.ticks) {
            ASSERT_TRUE(call(en_op_02fb));
        }
        cpu->ax = 0x1A1A, cpu->bx = 0x2B2B, cpu->cx = 0x3C3C, cpu->dx = 0x4D4D;
        cpu->si = 0x0102, cpu->di = 0x0204, cpu->bp = 0x5E5E;
        cpu->es = 0x6000;
        cpu->flags = FLAGS_IN;
        c.setup(cpu, seg);
        const CpuState in = *cpu;
        ASSERT_TRUE(call(fn)) << "no near return with SP as on entry";
        struct {
            unsigned bit;
            const char* reg;
            uint16_t before, after;
        } regs[] = {{AX, "AX", in.ax, cpu->ax}, {BX, "BX", in.bx, cpu->bx}, {CX, "CX", in.cx, cpu->cx},
                    {DX, "DX", in.dx, cpu->dx}, {SI, "SI", in.si, cpu->si}, {DI, "DI", in.di, cpu->di},
                    {BP, "BP", in.bp, cpu->bp}, {DS, "DS", in.ds, cpu->ds}, {ES, "ES", in.es, cpu->es},
                    {FLAGS, "flags", (uint16_t)(in.flags & FLAGS_SEEN), (uint16_t)(cpu->flags & FLAGS_SEEN)}};
        for (const auto& r : regs)
            if (c.kept & r.bit) {
                EXPECT_EQ(r.after, r.before) << r.reg;
            }
        EXPECT_EQ(cpu->cs, seg);
        EXPECT_EQ(cpu->ss, seg);
        if (c.ticks) {
            ASSERT_TRUE(call(en_op_0344));
        }
    }
}

// The stated results of the routines whose other registers are kept.
TEST_F(EnOpContracts, StatedResults) {
    place();
    struct Clamp {
        uint8_t al, bl, out;
    } clamps[] = {{3, 0xF8, 0}, {3, 0x02, 5}, {14, 0x05, 15}, {0, 0x10, 15}, {15, 0xF0, 0}, {7, 0, 7}, {0x7F, 0x01, 0}, {0x40, 0x01, 15}};
    for (const Clamp& k : clamps) {
        SCOPED_TRACE(::testing::Message() << (int)k.al << " " << (int)k.bl);
        cpu->ax = 0xAA00 | k.al;
        rt_set_lo(&cpu->bx, k.bl);
        ASSERT_TRUE(call(en_op_0d24));
        EXPECT_EQ(cpu->ax, 0xAA00 | k.out);
    }
    // One unit nearer the target; CF = 1 when raised.
    struct Step {
        uint16_t ax, out;
        bool cf;
    } steps[] = {{0x0907, 0x0908, true}, {0x0709, 0x0708, false}, {0x0505, 0x0505, false}, {0xFF00, 0xFF01, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ax);
        cpu->ax = s.ax;
        cpu->flags = s.cf ? 0x0202 : 0x0203;
        ASSERT_TRUE(call(en_op_0d9e));
        EXPECT_EQ(cpu->ax, s.out);
        EXPECT_EQ((cpu->flags & RT_CF) != 0, s.cf);
    }
    // A glyph row: DI moves on by one row.
    cpu->es = 0xA000;
    cpu->dx = 0x7630;
    cpu->di = 320;
    ASSERT_TRUE(call(en_op_1166));
    EXPECT_EQ(cpu->di, 480);
    // The music gateway without a board: nothing called, ZF = 1, CF = 0.
    put_byte(0x39F0, 0xFF);
    cpu->ax = 0x0000;
    cpu->flags = 0x0203;
    ASSERT_TRUE(call(en_op_1067));
    EXPECT_TRUE(cpu->flags & RT_ZF);
    EXPECT_FALSE(cpu->flags & RT_CF);
}

}  // namespace

}  // namespace en_op_contracts_test
