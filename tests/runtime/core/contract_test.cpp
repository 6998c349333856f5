// Memory rule, polling point and idle-loop skip, calls and returns.
#include <gtest/gtest.h>
#include <string.h>

#include "runtime/core/log.h"
#include "tests/support/fakes/fakes.h"
#include "tests/support/kt.h"

namespace contract_test {

namespace {

struct Contract : ::testing::Test {
    KtMachine m;
    CpuState& cpu = m.cpu;
    void SetUp() override {
        m.reset();
        kt_fakes.clear();
    }
};

// ---------------------------------------------------------------------------
// Flags

// The flag forms written flag by flag, with a test and a branch for each: the
// reference the branch-free helpers are proved against.
uint16_t flags_zsp_by_flag(uint32_t r, uint32_t top) {
    uint16_t f = 0;
    if ((r & (top | (top - 1))) == 0) f |= RT_ZF;
    if (r & top) f |= RT_SF;
    if (!__builtin_parity(r & 0xFF)) f |= RT_PF;
    return f;
}
uint16_t flags_add_by_flag(uint16_t flags, uint32_t a, uint32_t b, uint32_t carry, uint32_t top, uint32_t* out) {
    uint32_t mask = top | (top - 1);
    uint32_t full = a + b + carry;
    uint32_t r = full & mask;
    uint16_t f = flags_zsp_by_flag(r, top);
    if (full > mask) f |= RT_CF;
    if ((a ^ b ^ r) & 0x10) f |= RT_AF;
    if ((a ^ r) & (b ^ r) & top) f |= RT_OF;
    *out = r;
    return (uint16_t)((flags & RT_FLAGS_KEEP) | f);
}
uint16_t flags_sub_by_flag(uint16_t flags, uint32_t a, uint32_t b, uint32_t borrow, uint32_t top, uint32_t* out) {
    uint32_t mask = top | (top - 1);
    uint32_t r = (a - b - borrow) & mask;
    uint16_t f = flags_zsp_by_flag(r, top);
    if (b + borrow > a) f |= RT_CF;
    if ((a ^ b ^ r) & 0x10) f |= RT_AF;
    if ((a ^ b) & (a ^ r) & top) f |= RT_OF;
    *out = r;
    return (uint16_t)((flags & RT_FLAGS_KEEP) | f);
}

// ADD, ADC, SUB, SBB, CMP, INC, DEC, NEG and the logic results against the
// flag-by-flag form: every pair of bytes with both carries, every word
// against a table of words, every result of ZSP (bits above the width too),
// each from two flag words (all clear and all set), so that kept bits and CF
// of INC and DEC show.
TEST_F(Contract, FlagHelpersEqualTheFlagByFlagForm) {
    for (uint32_t r = 0; r < 0x20000; r++) {
        ASSERT_EQ(rt_flags_zsp(r, 0x80), flags_zsp_by_flag(r, 0x80)) << r;
        ASSERT_EQ(rt_flags_zsp(r, 0x8000), flags_zsp_by_flag(r, 0x8000)) << r;
    }
    std::vector<uint32_t> words = {0, 1, 2, 0x0F, 0x10, 0x7F, 0x80, 0xFF, 0x100, 0x7FFE, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF};
    uint64_t x = 98;
    while (words.size() < 48) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        words.push_back((uint32_t)(x >> 48));
    }
    struct Width {
        uint32_t top, count;
    } widths[] = {{0x80, 256}, {0x8000, 65536}};
    for (const Width& w : widths) {
        for (uint16_t flags : {(uint16_t)0, (uint16_t)0xFFFF}) {
            for (uint32_t a = 0; a < w.count; a++) {
                uint32_t bs = w.top == 0x80 ? 256 : (uint32_t)words.size();
                for (uint32_t k = 0; k < bs; k++) {
                    uint32_t b = w.top == 0x80 ? k : words[k];
                    for (uint32_t c = 0; c < 2; c++) {
                        uint32_t want, got;
                        cpu.flags = flags;
                        got = rt_flags_addw(&cpu, a, b, c, w.top);
                        ASSERT_EQ(cpu.flags, flags_add_by_flag(flags, a, b, c, w.top, &want)) << "add " << a << " " << b << " " << c;
                        ASSERT_EQ(got, want);
                        cpu.flags = flags;
                        got = rt_flags_subw(&cpu, a, b, c, w.top);
                        ASSERT_EQ(cpu.flags, flags_sub_by_flag(flags, a, b, c, w.top, &want)) << "sub " << a << " " << b << " " << c;
                        ASSERT_EQ(got, want);
                    }
                }
                // The one-operand forms.
                uint32_t want, got;
                uint16_t keep_cf = flags & RT_CF;
                cpu.flags = flags;
                got = rt_flags_incdecw(&cpu, a, 0, w.top);
                uint16_t f = flags_add_by_flag(flags, a, 1, 0, w.top, &want);
                ASSERT_EQ(cpu.flags, (uint16_t)((f & ~RT_CF) | keep_cf)) << "inc " << a;
                ASSERT_EQ(got, want);
                cpu.flags = flags;
                got = rt_flags_incdecw(&cpu, a, 1, w.top);
                f = flags_sub_by_flag(flags, a, 1, 0, w.top, &want);
                ASSERT_EQ(cpu.flags, (uint16_t)((f & ~RT_CF) | keep_cf)) << "dec " << a;
                ASSERT_EQ(got, want);
                cpu.flags = flags;
                got = w.top == 0x80 ? rt_flags_neg8(&cpu, (uint8_t)a) : rt_flags_neg16(&cpu, (uint16_t)a);
                ASSERT_EQ(cpu.flags, flags_sub_by_flag(flags, 0, a, 0, w.top, &want)) << "neg " << a;
                ASSERT_EQ(got, want);
                cpu.flags = flags;
                rt_flags_logicw(&cpu, a, w.top);
                ASSERT_EQ(cpu.flags, (uint16_t)((flags & RT_FLAGS_KEEP) | flags_zsp_by_flag(a, w.top))) << "logic " << a;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Memory rule

TEST_F(Contract, WordAccessWrapsInsideTheSegment) {
    rt_write16(&cpu, 0x0000, 0xFFFF, 0xA55A);
    EXPECT_EQ(kt_peek8(cpu, 0xFFFF), 0x5A);
    EXPECT_EQ(kt_peek8(cpu, 0x0000), 0xA5);
    EXPECT_EQ(kt_peek8(cpu, 0x10000), 0x00);
    EXPECT_EQ(rt_read16(&cpu, 0x0000, 0xFFFF), 0xA55A);
}

TEST_F(Contract, LinearAddressWrapsAtOneMegabyte) {
    rt_write8(&cpu, 0xFFFF, 0x0010, 0x77);  // FFFF0h + 10h = 100000h -> 00000h
    EXPECT_EQ(kt_peek8(cpu, 0x00000), 0x77);
    EXPECT_EQ(rt_read8(&cpu, 0xFFFF, 0x0010), 0x77);
}

TEST_F(Contract, WindowBoundsRouteToTheMachine) {
    struct Case {
        uint32_t linear;
        bool window;
    } cases[] = {
        {0xA0000, false},  // text VRAM is plain memory
        {0xA3FFF, false}, {0xA7FFF, false}, {0xA8000, true},
        {0xBFFFF, true},  {0xE0000, true},  {0xE7FFF, true},
        {0xE8000, false},
    };
    for (const Case& c : cases) {
        kt_fakes.clear();
        uint16_t seg = (uint16_t)(c.linear >> 4), off = (uint16_t)(c.linear & 15);
        rt_write8(&cpu, seg, off, 0x42);
        rt_read8(&cpu, seg, off);
        EXPECT_EQ(kt_fakes.count(KT_VRAM_WRITE8), c.window ? 1u : 0u) << std::hex << c.linear;
        EXPECT_EQ(kt_fakes.count(KT_VRAM_READ8), c.window ? 1u : 0u) << std::hex << c.linear;
        EXPECT_EQ(kt_peek8(cpu, c.linear), c.window ? 0 : 0x42) << std::hex << c.linear;
    }
}

TEST_F(Contract, SplitWordReadsOneHalfFromMemoryAndOneThroughTheWindow) {
    kt_poke8(cpu, 0xA7FFF, 0x34);
    kt_fakes.vram[0xA8000] = 0x12;
    EXPECT_EQ(rt_read16(&cpu, 0xA7FF, 0x000F), 0x1234);
    ASSERT_EQ(kt_fakes.events.size(), 1u);
    EXPECT_EQ(kt_fakes.events[0], (KtEvent{KT_VRAM_READ8, 0xA8000, 0x12, 0}));
}

TEST_F(Contract, WindowWordsAreOneCallAtEvenOffsetsAndTwoBytesAtOdd) {
    rt_write16(&cpu, 0xA800, 0x0010, 0xBEEF);
    ASSERT_EQ(kt_fakes.events.size(), 1u);
    EXPECT_EQ(kt_fakes.events[0], (KtEvent{KT_VRAM_WRITE16, 0xA8010, 0xBEEF, 0}));

    kt_fakes.events.clear();
    rt_write16(&cpu, 0xA800, 0x0011, 0xCAFE);
    ASSERT_EQ(kt_fakes.events.size(), 2u);
    EXPECT_EQ(kt_fakes.events[0], (KtEvent{KT_VRAM_WRITE8, 0xA8011, 0xFE, 0}));  // low byte first
    EXPECT_EQ(kt_fakes.events[1], (KtEvent{KT_VRAM_WRITE8, 0xA8012, 0xCA, 0}));

    kt_fakes.events.clear();
    EXPECT_EQ(rt_read16(&cpu, 0xA800, 0x0011), 0xCAFE);
    EXPECT_EQ(kt_fakes.count(KT_VRAM_READ8), 2u);
    EXPECT_EQ(kt_fakes.count(KT_VRAM_READ16), 0u);
}

TEST_F(Contract, ProgressCounterCountsChangedBytesOnly) {
    struct Case {
        uint16_t off;
        uint16_t before, value;
        int wide;
        uint64_t raised;
    } cases[] = {
        {0x100, 0x0000, 0x0000, 0, 0}, {0x100, 0x0000, 0x0001, 0, 1},
        {0x100, 0x1234, 0x1234, 1, 0}, {0x100, 0x1234, 0x1235, 1, 1},
        {0x100, 0x1234, 0x4321, 1, 2}, {0x101, 0x1234, 0x1299, 1, 1},  // odd: two byte stores
    };
    for (const Case& c : cases) {
        kt_poke16(cpu, 0x1000 + c.off, c.before);
        uint64_t n = rt_progress_counter;
        if (c.wide)
            rt_write16(&cpu, 0x100, c.off, c.value);
        else
            rt_write8(&cpu, 0x100, c.off, (uint8_t)c.value);
        EXPECT_EQ(rt_progress_counter - n, c.raised) << c.before << " -> " << c.value;
    }
}

TEST_F(Contract, PushAndPopMoveSpAndStoreLittleEndian) {
    cpu.ss = 0x2000;
    cpu.sp = 0x0100;
    rt_push16(&cpu, 0xA1B2);
    EXPECT_EQ(cpu.sp, 0x00FE);
    EXPECT_EQ(kt_peek16(cpu, 0x200FE), 0xA1B2);
    EXPECT_EQ(rt_pop16(&cpu), 0xA1B2);
    EXPECT_EQ(cpu.sp, 0x0100);
    cpu.sp = 0x0000;  // the stack pointer wraps inside the segment
    rt_push16(&cpu, 0x1122);
    EXPECT_EQ(cpu.sp, 0xFFFE);
    EXPECT_EQ(kt_peek16(cpu, 0x2FFFE), 0x1122);
}

// The word accesses and the stack as first written, byte by byte: the
// reference for the inline forms (one host word outside the window, the
// rest out of line).
uint16_t word_read_by_bytes(CpuState* cpu, uint16_t seg, uint16_t off) {
    if ((off & 1) == 0) {
        uint32_t a = rt_linear(seg, off);
        if (rt_in_window(a)) return rt_machine.vram_read16(cpu, a);
        return (uint16_t)(cpu->mem[a] | (cpu->mem[a + 1] << 8));
    }
    uint8_t lo = rt_read8(cpu, seg, off);
    uint8_t hi = rt_read8(cpu, seg, (uint16_t)(off + 1));
    return (uint16_t)(lo | (hi << 8));
}

void word_write_by_bytes(CpuState* cpu, uint16_t seg, uint16_t off, uint16_t value) {
    if ((off & 1) == 0) {
        uint32_t a = rt_linear(seg, off);
        if (rt_in_window(a)) {
            rt_machine.vram_write16(cpu, a, value);
            return;
        }
        uint8_t lo = (uint8_t)value, hi = (uint8_t)(value >> 8);
        if (cpu->mem[a] != lo) rt_progress_counter++;
        if (cpu->mem[a + 1] != hi) rt_progress_counter++;
        cpu->mem[a] = lo;
        cpu->mem[a + 1] = hi;
        return;
    }
    rt_write8(cpu, seg, off, (uint8_t)value);
    rt_write8(cpu, seg, (uint16_t)(off + 1), (uint8_t)(value >> 8));
}

// Every word access and push and pop, at offsets on both sides of the
// window bounds, the segment's end and the 1 MB wrap, over memory that holds
// the value written, one byte of it or neither: the same value read, the
// same bytes and window calls, the same progress count and SP as the
// byte-by-byte form.
TEST_F(Contract, WordAccessesEqualTheByteByByteForm) {
    struct Place {
        uint16_t seg, off;
    };
    std::vector<Place> places;
    for (uint32_t edge : {0x01000u, 0xA7FFCu, 0xA8000u, 0xE7FFCu, 0xE8000u, 0xFFFFCu})
        for (uint32_t d = 0; d < 5; d++) {
            uint32_t linear = (edge + d) & 0xFFFFF;
            places.push_back({(uint16_t)(linear >> 4), (uint16_t)(linear & 15)});
        }
    for (uint16_t seg : {0x0100, 0xA000, 0xD800, 0xF001, 0xFFFF})  // segment ends, wraps
        for (uint16_t off : {0xFFFC, 0xFFFD, 0xFFFE, 0xFFFF, 0x0000, 0x0001, 0x0010, 0x0011})
            places.push_back({seg, off});
    const uint16_t values[] = {0x1234, 0x12AA, 0xAA34, 0xCDEF};  // over memory holding 1234h
    uint8_t* mem = cpu.mem;
    std::vector<uint8_t> ref_mem(mem, mem + RT_MEM_SIZE);
    for (const Place& p : places) {
        for (uint16_t value : values) {
            for (int op = 0; op < 4; op++) {  // read, write, push, pop
                SCOPED_TRACE(testing::Message() << std::hex << p.seg << ":" << p.off << " value "
                                                << value << " op " << op);
                struct Run {
                    uint16_t result, sp;
                    uint64_t raised;
                    std::vector<KtEvent> events;
                    uint8_t vram[6];
                } runs[2];
                uint32_t near[6];  // the three bytes from the place, linear and in the segment
                for (uint32_t i = 0; i < 3; i++) {
                    near[i] = (rt_linear(p.seg, p.off) + i) & 0xFFFFF;
                    near[3 + i] = rt_linear(p.seg, (uint16_t)(p.off + i));
                }
                for (int form = 0; form < 2; form++) {
                    Run& r = runs[form];
                    cpu.mem = form ? mem : ref_mem.data();
                    kt_fakes.events.clear();
                    for (int i = 0; i < 6; i++) {
                        uint8_t b = (uint8_t)(i % 3 == 0 ? 0x34 : i % 3 == 1 ? 0x12 : 0x56);
                        cpu.mem[near[i]] = b;
                        kt_fakes.vram[near[i]] = b;
                    }
                    cpu.ss = p.seg;
                    cpu.sp = op == 2 ? (uint16_t)(p.off + 2) : p.off;
                    uint64_t n = rt_progress_counter;
                    r.result = 0;
                    switch (op) {
                    case 0: r.result = form ? rt_read16(&cpu, p.seg, p.off) : word_read_by_bytes(&cpu, p.seg, p.off); break;
                    case 1:
                        if (form)
                            rt_write16(&cpu, p.seg, p.off, value);
                        else
                            word_write_by_bytes(&cpu, p.seg, p.off, value);
                        break;
                    case 2:
                        if (form) {
                            rt_push16(&cpu, value);
                        } else {
                            cpu.sp = (uint16_t)(cpu.sp - 2);
                            word_write_by_bytes(&cpu, cpu.ss, cpu.sp, value);
                        }
                        break;
                    case 3:
                        if (form) {
                            r.result = rt_pop16(&cpu);
                        } else {
                            r.result = word_read_by_bytes(&cpu, cpu.ss, cpu.sp);
                            cpu.sp = (uint16_t)(cpu.sp + 2);
                        }
                        break;
                    }
                    r.sp = cpu.sp;
                    r.raised = rt_progress_counter - n;
                    r.events = kt_fakes.events;
                    for (int i = 0; i < 6; i++) r.vram[i] = kt_fakes.vram[near[i]];
                }
                EXPECT_EQ(runs[1].result, runs[0].result);
                EXPECT_EQ(runs[1].sp, runs[0].sp);
                EXPECT_EQ(runs[1].raised, runs[0].raised);
                EXPECT_EQ(runs[1].events, runs[0].events);
                EXPECT_TRUE(memcmp(runs[1].vram, runs[0].vram, 6) == 0);
                ASSERT_TRUE(memcmp(mem, ref_mem.data(), RT_MEM_SIZE) == 0);
            }
        }
    }
    cpu.mem = mem;
}

// A block of bytes stored at once against rt_write8 byte by byte: the same
// memory, window writes (in order), progress count. The blocks lie in plain
// memory, end just below the window or begin just above it, cross into the
// window or out of it, lie inside it, wrap their segment or reach past 1 MB;
// half of the source bytes equal what the memory holds.
TEST_F(Contract, BlockStoresEqualTheByteByByteForm) {
    struct Case {
        uint16_t seg, off;
        uint32_t n;
    } cases[] = {
        {0x1000, 0x0123, 1},    {0x1000, 0x0123, 300},  {0x1000, 0x0000, 0x10000}, {0x1000, 0xFFF0, 16},
        {0x1000, 0xFFF0, 17},   {0x1000, 0xFFFF, 40},   {0xA7FF, 0x0000, 16},      {0xA7FF, 0x0008, 16},
        {0xA800, 0x7FF0, 40},   {0xE7FF, 0x0008, 16},   {0xE800, 0x0000, 64},      {0xE000, 0xFFF8, 16},
        {0xFFFF, 0x0000, 16},   {0xFFFF, 0x0000, 17},   {0xF000, 0xFFF8, 8},       {0xF000, 0xFFF8, 9},
        {0x0000, 0x0000, 0},
    };
    std::vector<uint8_t> src(0x10000);
    uint8_t* mem = cpu.mem;
    std::vector<uint8_t> ref_mem(RT_MEM_SIZE);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.seg << ":" << c.off << " " << c.n << " bytes");
        struct Run {
            uint64_t raised;
            std::vector<KtEvent> events;
            std::vector<uint8_t> vram;
        } runs[2];
        for (int form = 0; form < 2; form++) {
            Run& r = runs[form];
            cpu.mem = form ? mem : ref_mem.data();
            kt_fakes.clear();
            for (uint32_t a = 0; a < RT_MEM_SIZE; a++) cpu.mem[a] = (uint8_t)(a * 13 + (a >> 9));
            for (uint32_t i = 0; i < c.n; i++) {
                uint8_t held = cpu.mem[rt_linear(c.seg, (uint16_t)(c.off + i))];
                src[i] = (i / 3) & 1 ? held : (uint8_t)(held ^ (i | 1));
            }
            uint64_t n = rt_progress_counter;
            if (form)
                rt_write_bytes(&cpu, c.seg, c.off, src.data(), c.n);
            else
                for (uint32_t i = 0; i < c.n; i++) rt_write8(&cpu, c.seg, (uint16_t)(c.off + i), src[i]);
            r.raised = rt_progress_counter - n;
            r.events = kt_fakes.events;
            r.vram = kt_fakes.vram;
        }
        EXPECT_EQ(runs[1].raised, runs[0].raised);
        EXPECT_EQ(runs[1].events, runs[0].events);
        EXPECT_TRUE(runs[1].vram == runs[0].vram);
        ASSERT_TRUE(memcmp(mem, ref_mem.data(), RT_MEM_SIZE) == 0);
    }
    cpu.mem = mem;
}

// ---------------------------------------------------------------------------
// Polling point and idle-loop skip

TEST_F(Contract, LoopSkipWorkedCase) {
    cpu.cs = 0x1000;
    rt_poll_deadline = 135;
    cpu.cycles = 90;
    rt_poll(&cpu, 0x50);  // first visit: key stored
    cpu.cycles = 100;
    rt_poll(&cpu, 0x50);  // second: snapshot at 100
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 0u);
    cpu.cycles = 110;
    rt_poll(&cpu, 0x50);  // third: period 10, skip to the first point at or past 135
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 1u);
    ASSERT_EQ(kt_fakes.events.back().kind, KT_SCHEDULER);
    EXPECT_EQ(kt_fakes.events.back().cycles, 140u);
    EXPECT_EQ(cpu.cycles, 140u);
}

TEST_F(Contract, LoopSkipStaysOffAfterAChangeOfRegisterOrMemory) {
    cpu.cs = 0x1000;
    rt_poll_deadline = 1000000;
    // A register that rises each pass: never the same words twice.
    for (int i = 0; i < 50; i++) {
        cpu.cycles += 7;
        cpu.cx++;
        rt_poll(&cpu, 0x50);
    }
    EXPECT_EQ(cpu.cycles, 350u);
    // A byte store that changes memory each pass.
    for (int i = 0; i < 50; i++) {
        cpu.cycles += 7;
        rt_write8(&cpu, 0x100, 0, (uint8_t)(i + 1));
        rt_poll(&cpu, 0x50);
    }
    EXPECT_EQ(cpu.cycles, 700u);
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 0u);
}

// Each register word alone counting down a pass at a time: never a skip;
// held still, the same loop skips. (CS is part of the polling point's key.)
TEST_F(Contract, LoopSkipComparesEveryRegisterWord) {
    uint8_t* mem = cpu.mem;
    for (int word = 0; word < RT_REG_WORDS; word++) {
        if (word == 8) continue;
        for (int moving = 1; moving >= 0; moving--) {
            SCOPED_TRACE(testing::Message() << "word " << word << (moving ? " counting down" : " still"));
            rt_poll_last_key = 0;
            rt_loop_snapshot.valid = 0;
            cpu = CpuState{};
            cpu.mem = mem;
            cpu.cs = 0x1000;
            rt_poll_deadline = 1000000;
            for (int i = 0; i < 20; i++) {
                cpu.cycles += 7;
                if (moving) {
                    uint16_t v;  // the register words lie side by side from AX on
                    memcpy(&v, (char*)&cpu + 2 * word, 2);
                    v = (uint16_t)(v - 1);
                    memcpy((char*)&cpu + 2 * word, &v, 2);
                }
                rt_poll(&cpu, 0x50);
            }
            if (moving)
                EXPECT_EQ(cpu.cycles, 140u);
            else
                EXPECT_GT(cpu.cycles, 999000u);
        }
    }
}

// A count-down in CX, with SI moving along, after it or in turn with it: a
// skip only once every word stayed the same for a whole pass, and then to
// the first pass at or past the deadline (passes 7 cycles apart from 0).
TEST_F(Contract, LoopSkipAfterACountDownInCx) {
    struct Case {
        const char* name;
        int cx_until, si_until;  // the passes (from 0) that count each down
        int in_turn;             // CX on odd passes only, SI on even ones
        bool skips;
    };
    const Case cases[] = {
        {"CX alone, then still", 10, 0, 0, true},
        {"CX and SI together, then still", 10, 10, 0, true},
        {"SI stops two passes after CX", 10, 12, 0, true},
        {"SI keeps moving after CX", 10, 40, 0, false},
        {"CX all the way", 40, 0, 0, false},
        {"in turn all the way", 40, 40, 1, false},
        {"in turn, then still", 10, 10, 1, true},
    };
    uint8_t* mem = cpu.mem;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt_poll_last_key = 0;
        rt_loop_snapshot.valid = 0;
        kt_fakes.events.clear();
        cpu = CpuState{};
        cpu.mem = mem;
        cpu.cs = 0x1000;
        cpu.cx = 0x100, cpu.si = 0x200;
        rt_poll_deadline = 1000000;
        for (int i = 0; i < 40 && cpu.cycles < 1000000; i++) {
            cpu.cycles += 7;
            if (i < c.cx_until && (!c.in_turn || i % 2)) cpu.cx--;
            if (i < c.si_until && (!c.in_turn || !(i % 2))) cpu.si--;
            rt_poll(&cpu, 0x50);
        }
        if (c.skips) {
            ASSERT_EQ(kt_fakes.count(KT_SCHEDULER), 1u);
            EXPECT_EQ(kt_fakes.events.back().cycles, 1000006u);
        } else {
            EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 0u);
            EXPECT_EQ(cpu.cycles, 280u);
        }
    }
}

TEST_F(Contract, PendingInterruptLeavesCyclesAndRunsTheScheduler) {
    cpu.cs = 0x1000;
    rt_poll_deadline = 1000;
    for (uint64_t c : {10, 20}) {
        cpu.cycles = c;
        rt_poll(&cpu, 0x50);
    }
    rt_irq_pending = 1;
    kt_fakes.on_scheduler = [](CpuState*) { rt_irq_pending = 0; };
    cpu.cycles = 30;
    rt_poll(&cpu, 0x50);
    EXPECT_EQ(cpu.cycles, 30u);
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 1u);
}

TEST_F(Contract, SnapshotAheadOfTheCounterNeverMovesItBack) {
    // A snapshot taken before a state load can lie ahead of cycles.
    cpu.cs = 0x1000;
    rt_poll_deadline = 1000000;
    cpu.cycles = 5000;
    rt_poll(&cpu, 0x50);
    rt_poll(&cpu, 0x50);  // snapshot at 5000
    cpu.cycles = 100;     // state loaded
    rt_poll(&cpu, 0x50);
    EXPECT_EQ(cpu.cycles, 100u);
    rt_poll(&cpu, 0x50);  // counter equal to the snapshot: no period either
    EXPECT_EQ(cpu.cycles, 100u);
}

TEST_F(Contract, SchedulerRunsAtTheDeadline) {
    cpu.cs = 0x1000;
    rt_poll_deadline = 100;
    cpu.cycles = 99;
    rt_poll(&cpu, 0x10);
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 0u);
    cpu.cycles = 100;
    rt_poll(&cpu, 0x20);
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 1u);
}

// The polling point as first written, every pass of the skip out of line:
// the reference for the inline count-down pass.
void loop_skip_out_of_line(CpuState* cpu) {
    if (!rt_loop_skip_setting) return;
    RtLoopSnapshot& snap = rt_loop_snapshot;
    if (snap.valid && cpu->cx != snap.registers[2]) {
        snap.registers[2] = cpu->cx;
        snap.valid = 2;
        snap.cycles = cpu->cycles;
        return;
    }
    uint16_t words[RT_REG_WORDS];
    memcpy(words, &cpu->ax, sizeof words);
    if (snap.valid != 1) {
        memcpy(snap.registers, words, sizeof words);
        snap.valid = 1;
        snap.cycles = cpu->cycles;
        return;
    }
    int changed = memcmp(words, snap.registers, sizeof words) != 0;
    memcpy(snap.registers, words, sizeof words);
    if (!changed) {
        uint64_t c = cpu->cycles, l = snap.cycles, d = rt_poll_deadline;
        if (c > l && rt_irq_pending == 0 && c < d) {
            uint64_t x = d - 1 - l;
            cpu->cycles = c + x - (x % (c - l));
        }
    }
    snap.valid = 1;
    snap.cycles = cpu->cycles;
}

void poll_out_of_line(CpuState* cpu, uint16_t ip) {
    uint32_t key = ((uint32_t)cpu->cs << 16) | ip;
    if (key == rt_poll_last_key && rt_progress_counter == rt_poll_last_count) {
        loop_skip_out_of_line(cpu);
    } else {
        rt_poll_last_key = key;
        rt_poll_last_count = rt_progress_counter;
        rt_loop_snapshot.valid = 0;
    }
    if (cpu->cycles >= rt_poll_deadline || rt_irq_pending) rt_machine.run_scheduler(cpu);
}

// Random runs of loops (count-downs in CX alone or with another word, idle
// stretches, memory stores, other polling points, waiting interrupts and a
// scheduler that moves the deadline by varying steps), each run with the
// skip on and off: after every pass the same cycles, snapshot, key, counts
// and scheduler calls as the out-of-line form.
TEST_F(Contract, PollingPointEqualsTheOutOfLineForm) {
    struct Pass {
        uint16_t ip, cx, other_word, other_value;
        uint8_t cycles, store, irq;
    };
    uint32_t seed = 12345;
    auto rnd = [&](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    uint8_t* mem = cpu.mem;
    int count_down_passes = 0, skips = 0;  // of the reference runs, to show the cases are met
    for (int run = 0; run < 60; run++) {
        std::vector<Pass> passes;
        uint16_t cx = (uint16_t)rnd(40);
        while (passes.size() < 400) {
            int kind = (int)rnd(6), length = 1 + (int)rnd(60);
            uint16_t ip = (uint16_t)(0x100 + 3 * rnd(3));
            uint8_t cycles = (uint8_t)(1 + rnd(9));
            int word = (int)rnd(RT_REG_WORDS);
            for (int i = 0; i < length; i++) {
                Pass p = {ip, cx, (uint16_t)word, 0, cycles, 0, 0};
                if (kind == 0 || kind == 1) p.cx = cx = (uint16_t)(cx - 1);  // LOOP $
                if (kind == 1) p.other_value = (uint16_t)(i / 2);             // and a word in turn
                if (kind == 3) p.store = 1;
                if (kind == 4) p.ip = (uint16_t)(0x100 + 3 * rnd(3));
                if (kind == 5 && rnd(8) == 0) p.irq = 1;
                if (rnd(30) == 0) p.cycles = (uint8_t)(1 + rnd(9));
                passes.push_back(p);
            }
        }
        for (int skip = 0; skip < 2; skip++) {
            SCOPED_TRACE(testing::Message() << "run " << run << " skip " << skip);
            struct After {
                uint64_t cycles, progress, last_count, deadline;
                uint32_t last_key;
                RtLoopSnapshot snap;
                size_t scheduler_runs;
            };
            std::vector<After> seen[2];
            for (int form = 0; form < 2; form++) {
                // Half the runs begin at the polling point of their first pass,
                // with a snapshot as earlier passes (perhaps with the skip on)
                // may leave it.
                rt_poll_last_key = run % 2 ? 0 : (0x1000u << 16 | passes[0].ip);
                rt_poll_last_count = 0;
                rt_progress_counter = 0;
                rt_loop_snapshot.valid = run % 3;
                for (int i = 0; i < RT_REG_WORDS; i++)
                    rt_loop_snapshot.registers[i] = (uint16_t)(run * 7 + i);
                rt_loop_snapshot.cycles = 0;
                rt_loop_skip_setting = skip;
                rt_irq_pending = 0;
                kt_fakes.events.clear();
                uint32_t steps = 0;
                kt_fakes.on_scheduler = [&](CpuState*) {
                    rt_irq_pending = 0;
                    kt_fakes.scheduler_step = 300 + 97 * (steps++ % 7);
                };
                kt_fakes.scheduler_step = 500;
                cpu = CpuState{};
                cpu.mem = mem;
                cpu.mem[0x1000] = 0;  // the byte the stores change
                cpu.cs = 0x1000;
                rt_poll_deadline = 700;
                for (const Pass& p : passes) {
                    cpu.cycles += p.cycles;
                    cpu.cx = p.cx;
                    if (p.other_word != 2) {
                        uint16_t* w = &cpu.ax + p.other_word;
                        if (p.other_value) *w = p.other_value;
                    }
                    if (p.store) rt_write8(&cpu, 0x100, 0, (uint8_t)(cpu.cycles + 1));
                    if (p.irq) rt_irq_pending = 1;
                    uint64_t before = cpu.cycles;
                    if (form)
                        rt_poll(&cpu, p.ip);
                    else
                        poll_out_of_line(&cpu, p.ip);
                    if (!form) {
                        count_down_passes += rt_loop_snapshot.valid == 2;
                        skips += cpu.cycles != before;
                    }
                    seen[form].push_back({cpu.cycles, rt_progress_counter, rt_poll_last_count,
                                          rt_poll_deadline, rt_poll_last_key, rt_loop_snapshot,
                                          kt_fakes.count(KT_SCHEDULER)});
                }
                kt_fakes.on_scheduler = nullptr;
            }
            for (size_t i = 0; i < passes.size(); i++) {
                const After &a = seen[0][i], &b = seen[1][i];
                ASSERT_EQ(b.cycles, a.cycles) << "pass " << i;
                ASSERT_EQ(b.progress, a.progress) << "pass " << i;
                ASSERT_EQ(b.last_count, a.last_count) << "pass " << i;
                ASSERT_EQ(b.deadline, a.deadline) << "pass " << i;
                ASSERT_EQ(b.last_key, a.last_key) << "pass " << i;
                ASSERT_EQ(b.scheduler_runs, a.scheduler_runs) << "pass " << i;
                ASSERT_EQ(b.snap.valid, a.snap.valid) << "pass " << i;
                ASSERT_EQ(b.snap.cycles, a.snap.cycles) << "pass " << i;
                ASSERT_TRUE(memcmp(b.snap.registers, a.snap.registers, sizeof a.snap.registers) == 0)
                    << "pass " << i;
            }
        }
    }
    EXPECT_GT(count_down_passes, 2000);
    EXPECT_GT(skips, 100);
    rt_loop_skip_setting = -1;
}

// The loop-skip setting is read once per process, so each value is checked
// in a child of its own.
TEST(LoopSkipSetting, OnlyExactlyZeroSwitchesItOff) {
    struct Case {
        const char* value;
        bool skips;
    } cases[] = {{nullptr, true}, {"", true}, {"1", true}, {"00", true},
                 {"off", true},   {"0", false}};
    for (const Case& c : cases) {
        KtChild r = kt_run_child([&] {
            kt_setenv("KESTO_LOOP_SKIP", c.value);
            KtMachine m;
            kt_fakes.clear();
            m.cpu.cs = 0x1000;
            rt_poll_deadline = 1000;
            for (uint64_t cyc : {10, 20, 30}) {
                m.cpu.cycles = cyc;
                rt_poll(&m.cpu, 0x50);
            }
            printf("%llu", (unsigned long long)m.cpu.cycles);
        });
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, c.skips ? "1000" : "30") << (c.value ? c.value : "(unset)");
    }
}

// A translated wait loop: spins on a memory flag that an interrupt (here the
// scheduler stand-in, at its third call) sets. The skip makes it cost a few
// scheduler calls, not one per pass.
void wait_loop(CpuState* cpu) {
    cpu->cycles += 2;
    for (;;) {
        cpu->cycles += 3;  // CMP byte [0], 0 / JZ back
        rt_poll(cpu, 0x0105);
        uint8_t v = rt_read8(cpu, cpu->ds, 0x0000);
        rt_flags_cmp8(cpu, v, 0);
        if (!(cpu->flags & RT_ZF)) break;
    }
    rt_ret(cpu, 0);
}

TEST_F(Contract, WaitLoopIsSkippedToEachEvent) {
    kt_place_image(cpu, 0x1000, 0x100, {});
    rt_poll_deadline = 1000000;
    kt_fakes.scheduler_step = 1000000;
    int calls = 0;
    kt_fakes.on_scheduler = [&](CpuState* c) {
        if (++calls == 3) rt_write8(c, c->ds, 0, 1);
    };
    ASSERT_TRUE(kt_near_call(cpu, wait_loop, 0x0200));
    EXPECT_EQ(calls, 3);
    EXPECT_GE(cpu.cycles, 3000000u);
    EXPECT_LT(cpu.cycles, 3000000u + 20);
}

TEST_F(Contract, StiAndPopfTakeAWaitingInterrupt) {
    rt_irq_pending = 1;
    rt_cli(&cpu);
    rt_after_sti(&cpu);  // IF clear: nothing
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 0u);
    rt_sti(&cpu);
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 1u);

    cpu.ss = 0x2000;
    cpu.sp = 0x100;
    rt_push16(&cpu, 0x0000);  // POPF that clears IF: no delivery
    rt_popf(&cpu);
    rt_after_sti(&cpu);
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 1u);
    rt_push16(&cpu, RT_IF);
    rt_popf(&cpu);
    rt_after_sti(&cpu);
    EXPECT_EQ(kt_fakes.count(KT_SCHEDULER), 2u);
}

// ---------------------------------------------------------------------------
// Calls and returns

std::vector<std::string> trace;

// C drops its own return address and returns to its caller's caller.
void fn_c(CpuState* cpu) {
    trace.push_back("c");
    (void)rt_pop16(cpu);
    rt_ret(cpu, 0);
}
void fn_b(CpuState* cpu) {
    trace.push_back("b");
    rt_push16(cpu, 0x0220);
    rt_call(cpu, fn_c);
    if (rt_check_near_return(cpu, 0x0220)) return;
    trace.push_back("b after c");
    rt_ret(cpu, 0);
}
void fn_a(CpuState* cpu) {
    trace.push_back("a");
    rt_push16(cpu, 0x0110);
    rt_call(cpu, fn_b);
    if (rt_check_near_return(cpu, 0x0110)) return;
    trace.push_back("a after b");
    rt_ret(cpu, 0);
}

TEST_F(Contract, ReturnAtOnceUnwindsExactlyTheSkippedFrame) {
    kt_place_image(cpu, 0x1000, 0x100, {});
    trace.clear();
    ASSERT_TRUE(kt_near_call(cpu, fn_a, 0x0300));
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "a after b"}));
    EXPECT_EQ(rt_call_depth, 0);
}

// RET n drops n bytes of arguments after the return address.
void fn_ret4(CpuState* cpu) { rt_ret(cpu, 4); }

TEST_F(Contract, RetWithImmediateDropsArguments) {
    kt_place_image(cpu, 0x1000, 0x100, {}, 0x0200);
    rt_push16(&cpu, 1);
    rt_push16(&cpu, 2);
    ASSERT_FALSE(kt_near_call(cpu, fn_ret4, 0x0123));  // SP ends 4 above the push
    EXPECT_EQ(cpu.ret_ip, 0x0123);
    EXPECT_EQ(cpu.sp, 0x0200);
}

void far_retf(CpuState* cpu) { rt_retf(cpu, 0); }
void far_ret_near(CpuState* cpu) { rt_ret(cpu, 0); }  // wrong kind of return

TEST_F(Contract, FarReturnChecks) {
    kt_place_image(cpu, 0x1000, 0x100, {});
    static const ModuleDescriptor mod = {"TEST.COM", 0x100, 0, 0xFFFFFFFF, nullptr};
    cpu.module = &mod;
    ASSERT_TRUE(kt_far_call(cpu, 0x2000, far_retf, 0x1000, 0x0456));
    EXPECT_EQ(cpu.cs, 0x1000);

    KtChild r = kt_run_child([&] {
        cpu.ret_cs = 0x0777;
        kt_far_call(cpu, 0x2000, far_ret_near, 0x1000, 0x0456);
        rt_check_far_return(&cpu, 0x1000, 0x0456);
    });
    EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
    EXPECT_EQ(r.err, "rt fatal: TEST.COM: far return to 0777:0456, expected 1000:0456\n");
}

// A long chain of jumps between entries runs at constant native depth.
int max_depth;
long hops;
void hop_b(CpuState* cpu);
void hop_a(CpuState* cpu) {
    if (rt_call_depth > max_depth) max_depth = rt_call_depth;
    if (++hops >= 200000) {
        rt_ret(cpu, 0);
        return;
    }
    RT_TAIL(cpu, hop_b);
}
void hop_b(CpuState* cpu) {
    if (rt_call_depth > max_depth) max_depth = rt_call_depth;
    RT_TAIL(cpu, hop_a);
}

TEST_F(Contract, TailJumpsKeepTheNativeStackFlat) {
    kt_place_image(cpu, 0x1000, 0x100, {});
    max_depth = 0;
    hops = 0;
    ASSERT_TRUE(kt_near_call(cpu, hop_a));
    EXPECT_EQ(hops, 200000);
    EXPECT_EQ(max_depth, 1);
    EXPECT_EQ(rt_tail_next, nullptr);
}

// A routine that drops its return address and calls back into itself grows
// the native stack without end; the depth guard stops it cleanly.
void runaway(CpuState* cpu) {
    (void)rt_pop16(cpu);
    rt_push16(cpu, 0x0105);
    rt_call(cpu, runaway);
}

TEST_F(Contract, RunawayRecursionIsFatalNotACrash) {
    kt_place_image(cpu, 0x1000, 0x100, {});
    static const ModuleDescriptor mod = {"LOOP.COM", 0x100, 0, 0xFFFFFFFF, nullptr};
    cpu.module = &mod;
    KtChild r = kt_run_child([&] { kt_near_call(cpu, runaway); });
    EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
    EXPECT_EQ(r.err, "rt fatal: LOOP.COM: native call depth above 4096 (runaway recursion)\n");
}

}  // namespace

}  // namespace contract_test
