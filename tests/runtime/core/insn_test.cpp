// The instruction layer: repeated string instructions against a model of
// the x86 definitions over a copy of memory (both the tight loop over plain
// memory and the element-by-element path), the compares with REPE/REPNE,
// the jump conditions against the host's own comparisons, and the call forms.
#include <gtest/gtest.h>

#include "runtime/core/insn.h"
#include "tests/support/fakes/fakes.h"
#include "tests/support/kt.h"

namespace insn_test {

namespace {

// Common ground for the tests: a machine reset before each one, with cpu as a short name for its
// registers. The record of faked calls lives outside the fixture and would carry over between
// tests, so it is cleared too.
struct Insn : ::testing::Test {
    KtMachine m;
    CpuState& cpu = m.cpu;
    void SetUp() override {
        m.reset();
        kt_fakes.clear();
    }
};

// The model: memory as a byte array by linear address (wrapping at 1 MB),
// offsets wrapping inside the segment, elements one after another.
struct Model {
    std::vector<uint8_t> mem;
    uint16_t si, di, cx;
    // Bytes whose value really changed, to be compared with the rise of rt_progress_counter.
    uint64_t changed = 0;
    // The mask gives the wrap at 1 MB: FFFF:0010 is FFFF0h + 10h = 100000h, which becomes address
    // 0.
    static uint32_t lin(uint16_t seg, uint16_t off) { return ((uint32_t)seg * 16 + off) & 0xFFFFF; }
    // The old byte has to be compared before it is overwritten. Storing A5h over A5h adds nothing
    // to changed.
    void put(uint16_t seg, uint16_t off, uint8_t v) {
        uint8_t& b = mem[lin(seg, off)];
        changed += b != v;
        b = v;
    }
};

enum Op { MOVSB, MOVSW, STOSB, STOSW };

// cx counts elements, not bytes, so 200 with MOVSW moves 400 bytes. The store rows leave ds and si
// at 0 because stores have no source.
struct RunCase {
    const char* name;
    Op op;
    bool down;
    uint16_t ds, si, es, di, cx;
};

void fill_pattern(CpuState& cpu, std::vector<uint8_t>& shadow) {
    // A pattern in plain memory only (the window is left alone).
    for (uint32_t a = 0; a < 0x100000; a++) {
        if (a >= 0xA8000 && a < 0xE8000) continue;
        // The second term makes neighbouring 256-byte pages differ: address 0 gets 00h and address
        // 100h gets 01h. With a * 7 alone the pattern would repeat every 256 bytes and hide a copy
        // that is off by a page.
        uint8_t v = (uint8_t)(a * 7 + (a >> 8));
        kt_poke8(cpu, a, v);
        shadow[a] = v;
    }
}

TEST_F(Insn, RepeatedMovesAndStoresMatchTheModel) {
    // The rows aim at the places where a fast block copy could differ from single steps: overlap,
    // segment wrap, the 1 MB wrap and the window's edge. For example, 20 words from FFFF:0000 are
    // 40 bytes, 16 up to FFFFFh and 24 from address 0.
    const RunCase cases[] = {
        {"bytes up", MOVSB, false, 0x1000, 0x0010, 0x2000, 0x0100, 300},
        {"bytes down", MOVSB, true, 0x1000, 0x0400, 0x2000, 0x0500, 300},
        {"overlap up repeats the first byte", MOVSB, false, 0x1000, 0x0010, 0x1000, 0x0011, 64},
        {"overlap down", MOVSB, true, 0x1000, 0x0051, 0x1000, 0x0050, 64},
        {"words up, odd offsets", MOVSW, false, 0x1000, 0x0011, 0x2000, 0x0103, 200},
        {"words down", MOVSW, true, 0x1000, 0x0800, 0x2000, 0x0900, 200},
        {"words overlap up", MOVSW, false, 0x3000, 0x0000, 0x3000, 0x0001, 50},
        {"destination wraps its segment", MOVSB, false, 0x1000, 0x0000, 0x2000, 0xFFF0, 40},
        {"source wraps downward", MOVSW, true, 0x1000, 0x0004, 0x2000, 0x8000, 40},
        {"wraps at 1 MB", STOSW, false, 0, 0, 0xFFFF, 0x0000, 20},
        {"full segment of words", STOSW, false, 0, 0, 0x4000, 0x0000, 0xFFFF},
        {"full segment of bytes", MOVSB, false, 0x5000, 0x0000, 0x6000, 0x0001, 0xFFFF},
        {"stores up", STOSB, false, 0, 0, 0x2000, 0x0010, 500},
        {"stores down", STOSB, true, 0, 0, 0x2000, 0x0300, 500},
        {"word stores down at an odd offset", STOSW, true, 0, 0, 0x2000, 0x0301, 100},
        {"nothing when CX is 0", MOVSW, false, 0x1000, 0x0010, 0x2000, 0x0100, 0},
        {"stores that end just below the window", STOSB, false, 0, 0, 0xA7FF, 0x0000, 16},
        {"word stores wrap their segment, one word across the end", STOSW, false, 0, 0, 0x2000, 0xFFF1, 20},
        {"word stores wrap their segment at an even offset", STOSW, false, 0, 0, 0x3000, 0xFFF0, 100},
        {"byte stores wrap their segment downward", STOSB, true, 0, 0, 0x2000, 0x0005, 40},
        {"word stores down from the segment's last byte", STOSW, true, 0, 0, 0x2000, 0xFFFF, 30},
        {"word stores down across the start, then a word across the end", STOSW, true, 0, 0, 0x2000, 0x0002, 4},
        {"a whole segment's word stores from an odd offset", STOSW, false, 0, 0, 0x4000, 0x8001, 0x8000},
    };
    std::vector<uint8_t> base(0x100000);
    fill_pattern(cpu, base);
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        Model md{base, c.si, c.di, c.cx};
        // The case before has changed memory, so it is put back to the pattern that the model
        // starts from.
        for (uint32_t a = 0; a < 0x100000; a++)
            if (!(a >= 0xA8000 && a < 0xE8000)) kt_poke8(cpu, a, base[a]);
        cpu.ds = c.ds, cpu.si = c.si, cpu.es = c.es, cpu.di = c.di, cpu.cx = c.cx;
        // The two halves differ so that a word store with its bytes swapped shows up. Byte stores
        // use just the low half, A5h.
        cpu.ax = 0x5AA5;
        cpu.flags = c.down ? (RT_DF | 0x0002) : 0x0002;
        cpu.cycles = 1000;
        uint64_t progress = rt_progress_counter;

        unsigned size = (c.op == MOVSW || c.op == STOSW) ? 2 : 1;
        // A downward step is the two's complement value, FFFEh for words, so adding it in 16 bits
        // moves back by 2 and wraps inside the segment.
        uint16_t step = c.down ? (uint16_t)-size : (uint16_t)size;
        for (uint32_t k = 0; k < c.cx; k++) {
            uint8_t b[2];
            // The whole element is read before any of it is written. In an overlapping word move
            // such as 3000:0000 to 3000:0001, writing the first byte early would spoil the second
            // one read. Each byte's offset wraps by itself, so a word at FFFFh has its high byte
            // at 0000h.
            for (unsigned i = 0; i < size; i++)
                b[i] = (c.op == MOVSB || c.op == MOVSW) ? md.mem[Model::lin(c.ds, (uint16_t)(md.si + i))]
                                                        : (uint8_t)(i ? 0x5A : 0xA5);
            for (unsigned i = 0; i < size; i++) md.put(c.es, (uint16_t)(md.di + i), b[i]);
            md.si = (uint16_t)(md.si + step);
            md.di = (uint16_t)(md.di + step);
        }
        // The loop steps both indexes for every operation, but stores do not move SI, so its
        // starting value is put back.
        if (c.op == STOSB || c.op == STOSW) md.si = c.si;

        switch (c.op) {
        case MOVSB: rt_rep_movsb(&cpu); break;
        case MOVSW: rt_rep_movsw(&cpu); break;
        case STOSB: rt_rep_stosb(&cpu); break;
        case STOSW: rt_rep_stosw(&cpu); break;
        }
        EXPECT_EQ(cpu.cx, 0);
        EXPECT_EQ(cpu.si, md.si);
        EXPECT_EQ(cpu.di, md.di);
        EXPECT_EQ(cpu.cycles, 1000u + c.cx);  // one per repetition; the instruction is its block's
        // Progress counts changed bytes, not written ones, so a store of values already in place
        // must not raise it.
        EXPECT_EQ(rt_progress_counter - progress, md.changed);
        // 100000h lies one past the last address and stands for "no difference". The search stops
        // at the first wrong byte, so a bad case gives one message and not thousands.
        uint32_t first_wrong = 0x100000;
        for (uint32_t a = 0; a < 0x100000 && first_wrong == 0x100000; a++)
            if (!(a >= 0xA8000 && a < 0xE8000) && kt_peek8(cpu, a) != md.mem[a]) first_wrong = a;
        EXPECT_EQ(first_wrong, 0x100000u) << std::hex << "first differing byte at " << first_wrong;
    }
}

TEST_F(Insn, ARunIntoTheWindowGoesThroughTheMachineElementByElement) {
    cpu.es = 0xA7FF;
    cpu.di = 0x000C;  // A7FFCh: four bytes of memory, then the window
    cpu.cx = 6;
    cpu.ax = 0x0033;
    rt_rep_stosb(&cpu);
    // Four of the six bytes land in memory at A7FFCh to A7FFFh, which leaves two for the window,
    // at A8000h and A8001h.
    EXPECT_EQ(kt_fakes.count(KT_VRAM_WRITE8), 2u);
    EXPECT_EQ(kt_peek8(cpu, 0xA7FFF), 0x33);
    EXPECT_EQ(kt_fakes.vram[0xA8001], 0x33);
    EXPECT_EQ(cpu.di, 0x0012);

    // Words at even offsets in the window are single word accesses.
    kt_fakes.clear();
    cpu.ds = 0x1000, cpu.si = 0, cpu.es = 0xA800, cpu.di = 0, cpu.cx = 4;
    rt_rep_movsw(&cpu);
    EXPECT_EQ(kt_fakes.count(KT_VRAM_WRITE16), 4u);
    EXPECT_EQ(kt_fakes.count(KT_VRAM_WRITE8), 0u);
}

// One row serves both forms: compares use a and b, scans use al and b. repetitions includes the
// one whose result ended the loop.
struct CompareCase {
    const char* name;
    bool repe;  // REPE, else REPNE
    bool scan;  // SCASB with AL, else CMPSB
    const char* a;  // DS:SI (CMPS) bytes
    const char* b;  // ES:DI bytes
    uint8_t al;
    uint16_t cx;
    uint16_t repetitions;
    bool zf;
};

// In the first row the fourth bytes differ, so 4 repetitions are made, CX goes from 6 to 2, SI and
// DI end at 4 and ZF is clear.
TEST_F(Insn, ComparesStopWhereTheirConditionFails) {
    const CompareCase cases[] = {
        {"REPE CMPSB stops at the first difference", true, false, "abcdef", "abcxef", 0, 6, 4, false},
        {"REPE CMPSB runs out of CX while equal", true, false, "abcdef", "abcdef", 0, 6, 6, true},
        {"REPNE CMPSB stops at the first equal byte", false, false, "abcdef", "xycdzz", 0, 6, 3, true},
        {"REPNE SCASB finds AL", false, true, "", "hello", 'l', 5, 3, true},
        {"REPNE SCASB without AL", false, true, "", "hello", 'z', 5, 5, false},
        {"REPE SCASB over a run of AL", true, true, "", "   x", ' ', 4, 4, false},
        {"CX 0 compares nothing", true, true, "", "abc", 'a', 0, 0, false},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.name);
        kt_poke_str(cpu, 0x10000, c.a);
        kt_poke_str(cpu, 0x20000, c.b);
        cpu.ds = 0x1000, cpu.si = 0, cpu.es = 0x2000, cpu.di = 0, cpu.cx = c.cx;
        cpu.ax = c.al;
        // ZF starts clear, which the row with CX 0 depends on: its AL equals the first byte, so
        // even one stray comparison would set ZF.
        cpu.flags = 0x0002;
        cpu.cycles = 0;
        if (c.scan)
            c.repe ? rt_repe_scasb(&cpu) : rt_repne_scasb(&cpu);
        else
            c.repe ? rt_repe_cmpsb(&cpu) : rt_repne_cmpsb(&cpu);
        EXPECT_EQ(cpu.cycles, c.repetitions);
        EXPECT_EQ(cpu.cx, c.cx - c.repetitions);
        // DI started at 0 with the direction flag clear, so it equals the number of bytes looked
        // at, the deciding one included.
        EXPECT_EQ(cpu.di, c.repetitions);
        EXPECT_EQ(cpu.si, c.scan ? 0 : c.repetitions);
        EXPECT_EQ((cpu.flags & RT_ZF) != 0, c.zf);
    }
}

TEST_F(Insn, SingleStringInstructionsStepByTheDirectionFlag) {
    kt_poke16(cpu, 0x10010, 0x1234);
    cpu.ds = 0x1000, cpu.si = 0x0010, cpu.es = 0x2000, cpu.di = 0x0020;
    cpu.flags = RT_DF;
    // The step follows the element size: the word load takes SI from 0010h down to 000Eh, and the
    // byte store below takes DI from 0020h to 001Fh.
    rt_lodsw(&cpu);
    EXPECT_EQ(cpu.ax, 0x1234);
    EXPECT_EQ(cpu.si, 0x000E);
    rt_stosb(&cpu);
    EXPECT_EQ(kt_peek8(cpu, 0x20020), 0x34);
    EXPECT_EQ(cpu.di, 0x001F);
    // A source override: LODSB from CS:SI.
    kt_poke8(cpu, 0x3000E, 0x77);
    // CS differs from DS, so 77h, placed at 3000:000E, shows that the segment passed in was used
    // and not DS.
    cpu.cs = 0x3000;
    rt_lodsb_seg(&cpu, cpu.cs);
    EXPECT_EQ(rt_lo(cpu.ax), 0x77);
    EXPECT_EQ(cpu.si, 0x000D);
}

TEST_F(Insn, ConditionsAgreeWithTheComparisonsTheyStandFor) {
    // The values sit around the points where signed and unsigned order part. 8000h against 0001h
    // is less when signed but above when unsigned.
    const uint16_t values[] = {0x0000, 0x0001, 0x7FFF, 0x8000, 0x8001, 0xFFFF, 0x1234, 0xEDCC};
    for (uint16_t a : values)
        for (uint16_t b : values) {
            SCOPED_TRACE(testing::Message() << std::hex << a << " vs " << b);
            cpu.flags = 0x0002;
            rt_flags_cmp16(&cpu, a, b);
            int16_t sa = (int16_t)a, sb = (int16_t)b;
            // The double negation turns any non-zero answer into true, so the conditions need not
            // return exactly 1.
            EXPECT_EQ(!!rt_jl(&cpu), sa < sb);
            EXPECT_EQ(!!rt_jge(&cpu), sa >= sb);
            EXPECT_EQ(!!rt_jle(&cpu), sa <= sb);
            EXPECT_EQ(!!rt_jg(&cpu), sa > sb);
            EXPECT_EQ(!!rt_jb(&cpu), a < b);
            EXPECT_EQ(!!rt_jae(&cpu), a >= b);
            EXPECT_EQ(!!rt_jbe(&cpu), a <= b);
            EXPECT_EQ(!!rt_ja(&cpu), a > b);
            EXPECT_EQ(!!rt_je(&cpu), a == b);
            EXPECT_EQ(!!rt_jne(&cpu), a != b);
            // The sign flag is the top bit of the 16-bit difference, which is not the same as
            // "less": 8000h - 0001h gives 7FFFh, with the sign clear.
            EXPECT_EQ(!!rt_js(&cpu), ((uint16_t)(a - b) & 0x8000) != 0);
            // In 32 bits the true difference is kept, so overflow is simply a result outside the
            // 16-bit signed range, such as -32768 - 1 = -32769.
            int32_t wide = (int32_t)sa - sb;
            EXPECT_EQ(!!rt_jo(&cpu), wide < -32768 || wide > 32767);
        }
}

void far_callee(CpuState* cpu) { rt_retf(cpu, 0); }
void near_callee(CpuState* cpu) { rt_ret(cpu, 0); }
// Throws away the return address pushed for it, so that its return takes the next word on the
// stack.
void drops_its_return(CpuState* cpu) {
    (void)rt_pop16(cpu);
    rt_ret(cpu, 0);  // returns to its caller's caller
}

TEST_F(Insn, CallFormsPushTheirReturnAndReportAReturnElsewhere) {
    cpu.ss = 0x0800, cpu.sp = 0x0100, cpu.cs = 0x1234;
    // 0 means that the callee came back to the address pushed for it, with the stack level again.
    EXPECT_EQ(rt_near_call(&cpu, near_callee, 0x0456), 0);
    EXPECT_EQ(cpu.sp, 0x0100);
    EXPECT_EQ(cpu.ret_ip, 0x0456);

    EXPECT_EQ(rt_push_cs_near_call(&cpu, far_callee, 0x0789), 0);
    EXPECT_EQ(cpu.sp, 0x0100);
    EXPECT_EQ(cpu.ret_cs, 0x1234);  // PUSH CS went first, under the return IP

    rt_push16(&cpu, 0x0AAA);  // the caller's own return
    // The stack holds 0AAAh with 0BBBh on top. The callee drops 0BBBh and returns to 0AAAh, which
    // is not the address this call pushed, so the result is non-zero and both words are gone from
    // the stack.
    EXPECT_NE(rt_near_call(&cpu, drops_its_return, 0x0BBB), 0);
    EXPECT_EQ(cpu.ret_ip, 0x0AAA);
    EXPECT_EQ(cpu.sp, 0x0100);
}

TEST_F(Insn, LeaveRestoresTheFrame) {
    cpu.ss = 0x0800, cpu.sp = 0x0100, cpu.bp = 0x4444;
    rt_push16(&cpu, cpu.bp);
    cpu.bp = cpu.sp;
    cpu.sp = (uint16_t)(cpu.sp - 0x20);
    // BP was saved at 00FEh and SP then lowered to 00DEh. LEAVE sets SP back to 00FEh, dropping
    // the 20h bytes of locals, and pops the old BP, which brings SP to 0100h.
    rt_leave(&cpu);
    EXPECT_EQ(cpu.sp, 0x0100);
    EXPECT_EQ(cpu.bp, 0x4444);
}

}  // namespace

}  // namespace insn_test
