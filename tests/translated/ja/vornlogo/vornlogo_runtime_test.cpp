// The logo's run-time segment on the full runtime: byte moves and 32-bit
// arithmetic, start-up with its 19 saved vectors, program end with its exit
// codes, the run-time error message and the interrupt handlers, and the
// standard text files. Single routines run with the image placed in memory;
// program ends run inside a DOS run whose main routine is a scenario.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "runtime/core/front_end.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/files.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_vornlogo.h"

namespace vornlogo_runtime_test {

namespace {

const uint16_t L = KT_LOGO_LOAD_SEG;
const uint16_t RT = L + VORNLOGO_RT_SEG;
const uint16_t DATA = L + VORNLOGO_DATA_SEG;

using RuntimeTest = KtLogoTest;

uint32_t dword(uint16_t hi, uint16_t lo) { return (uint32_t)hi << 16 | lo; }

// ---------------------------------------------------------------------------
// 32-bit arithmetic.

TEST_F(RuntimeTest, LongMultiplyKeepsTheLow32BitsOfTheProduct) {
    load_in_place();
    struct Case {
        uint32_t a, b, product;
    } cases[] = {
        {0, 0, 0},
        {1, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0x00000001u},  // -1 x -1
        {0x00010000u, 0x00010000u, 0},
        {0xFFFFFFFDu, 7, 0xFFFFFFEBu},  // -3 x 7
        {0x7FFFFFFFu, 2, 0xFFFFFFFEu},
        {0x12345678u, 0x9ABCDEF0u, 0x242D2080u},
        {0xFFFFFF80u, 196, 0xFFFF9E00u},  // the frame's (0 - 128) x 196
    };
    for (const Case& c : cases) {
        cpu->dx = (uint16_t)(c.a >> 16);
        cpu->ax = (uint16_t)c.a;
        cpu->bx = (uint16_t)(c.b >> 16);
        cpu->cx = (uint16_t)c.b;
        uint16_t bp = cpu->bp = 0x5555, sp = cpu->sp;
        ASSERT_TRUE(far_call(VORNLOGO_RT_SEG, vornlogo_rt_long_mul));
        EXPECT_EQ(dword(cpu->dx, cpu->ax), c.product) << std::hex << c.a << " x " << c.b;
        EXPECT_EQ(cpu->bp, bp);
        EXPECT_EQ(cpu->sp, sp);
    }
}

TEST_F(RuntimeTest, LongDivideTruncatesTowardZeroWithTheRemainderOfTheDividendsSign) {
    load_in_place();
    struct Case {
        int32_t a, b, q, r;
    } cases[] = {
        {7, 2, 3, 1},
        {-7, 2, -3, -1},
        {7, -2, -3, 1},
        {-7, -2, 3, -1},
        {0, 5, 0, 0},
        {1, 0x10000, 0, 1},
        {INT32_MIN, -1, INT32_MIN, 0},  // no overflow is reported
        {INT32_MIN, 1, INT32_MIN, 0},
        {INT32_MIN, INT32_MIN, 1, 0},
        {INT32_MAX, INT32_MIN, 0, INT32_MAX},
        {INT32_MIN, INT32_MAX, -1, -1},
        {-25088, 255, -98, -98},  // the frame's (0 - 128) x 196 / 255
        {0x12345678, 0x1234, 0x10004, 0x0DA8},
        {1000000, -255, -3921, 145},
    };
    for (const Case& c : cases) {
        cpu->dx = (uint16_t)((uint32_t)c.a >> 16);
        cpu->ax = (uint16_t)c.a;
        cpu->bx = (uint16_t)((uint32_t)c.b >> 16);
        cpu->cx = (uint16_t)c.b;
        uint16_t bp = cpu->bp = 0x7777, sp = cpu->sp;
        ASSERT_TRUE(far_call(VORNLOGO_RT_SEG, vornlogo_rt_long_div));
        EXPECT_EQ((int32_t)dword(cpu->dx, cpu->ax), c.q) << c.a << " / " << c.b;
        EXPECT_EQ((int32_t)dword(cpu->bx, cpu->cx), c.r) << c.a << " / " << c.b;
        EXPECT_EQ(cpu->bp, bp);
        EXPECT_EQ(cpu->sp, sp);
        // SI:DI keep the divisor's magnitude.
        EXPECT_EQ(dword(cpu->di, cpu->si), c.b < 0 ? 0u - (uint32_t)c.b : (uint32_t)c.b);
    }
}

// ---------------------------------------------------------------------------
// Byte moves.

struct MoveResult {
    std::string bytes;
    uint16_t si, di, cx, bx, dx, ds, es, ax, flags, sp;
};

MoveResult do_move(KtLogoTest* t, CpuState* cpu, TranslatedFn fn, uint16_t src_seg, uint16_t src,
                   uint16_t dst_seg, uint16_t dst, uint16_t count, uint16_t show_seg, uint16_t show,
                   int show_n) {
    cpu->ds = 0x2222;
    cpu->ax = 0xA5A5;
    cpu->flags &= (uint16_t)~RT_DF;
    rt_push16(cpu, src_seg);
    rt_push16(cpu, src);
    rt_push16(cpu, dst_seg);
    rt_push16(cpu, dst);
    rt_push16(cpu, count);
    uint16_t sp = cpu->sp;
    EXPECT_TRUE(t->far_call(VORNLOGO_RT_SEG, fn));
    MoveResult r;
    for (int i = 0; i < show_n; i++) r.bytes += (char)('a' + rt_read8(cpu, show_seg, (uint16_t)(show + i)));
    r.si = cpu->si;
    r.di = cpu->di;
    r.cx = cpu->cx;
    r.bx = (uint16_t)(cpu->bx - (sp - 4));  // 0: BX was the SP at entry
    r.dx = cpu->dx;
    r.ds = cpu->ds;
    r.es = cpu->es;
    r.ax = cpu->ax;
    r.flags = cpu->flags;
    r.sp = (uint16_t)(cpu->sp - sp);  // 10: the arguments are gone
    return r;
}

TEST_F(RuntimeTest, MovesCopyAscendingOrDescendingOverAnOverlap) {
    load_in_place();
    const uint16_t S = 0x3000;
    auto fill = [&] {
        for (int i = 0; i < 16; i++) rt_write8(cpu, S, (uint16_t)(0x100 + i), (uint8_t)i);
    };
    // Source below destination: the plain move copies upwards and repeats
    // the first bytes; the overlap move copies downwards and leaves DF set.
    fill();
    MoveResult up = do_move(this, cpu, vornlogo_rt_move, S, 0x100, S, 0x102, 6, S, 0x100, 10);
    EXPECT_EQ(up.bytes, "ababababij");
    EXPECT_EQ(up.si, 0x106);
    EXPECT_EQ(up.di, 0x108);
    EXPECT_EQ(up.flags & RT_DF, 0);
    fill();
    MoveResult down = do_move(this, cpu, vornlogo_rt_move_overlap, S, 0x100, S, 0x102, 6, S, 0x100, 10);
    EXPECT_EQ(down.bytes, "ababcdefij");
    EXPECT_EQ(down.si, 0x0FF);
    EXPECT_EQ(down.di, 0x101);
    EXPECT_NE(down.flags & RT_DF, 0);
    // Source above destination: ascending, DF clear.
    fill();
    MoveResult above = do_move(this, cpu, vornlogo_rt_move_overlap, S, 0x102, S, 0x100, 6, S, 0x100, 10);
    EXPECT_EQ(above.bytes, "cdefghghij");
    EXPECT_EQ(above.flags & RT_DF, 0);
    // Registers on return: DS back, ES the destination segment, CX 0, BX the
    // SP at entry, DX the caller's DS, AX kept, the ten bytes popped.
    for (const MoveResult& r : {up, down, above}) {
        EXPECT_EQ(r.cx, 0);
        EXPECT_EQ(r.bx, 0);
        EXPECT_EQ(r.dx, 0x2222);
        EXPECT_EQ(r.ds, 0x2222);
        EXPECT_EQ(r.es, S);
        EXPECT_EQ(r.ax, 0xA5A5);
        EXPECT_EQ(r.sp, 10);
    }
    // Count 0 copies nothing; with SI < DI the overlap move still steps SI
    // and DI back by one and sets DF.
    fill();
    MoveResult none = do_move(this, cpu, vornlogo_rt_move_overlap, S, 0x100, S, 0x102, 0, S, 0x100, 4);
    EXPECT_EQ(none.bytes, "abcd");
    EXPECT_EQ(none.si, 0x0FF);
    EXPECT_EQ(none.di, 0x101);
    EXPECT_NE(none.flags & RT_DF, 0);
    MoveResult none_up = do_move(this, cpu, vornlogo_rt_move, S, 0x100, S, 0x102, 0, S, 0x100, 4);
    EXPECT_EQ(none_up.bytes, "abcd");
    EXPECT_EQ(none_up.si, 0x100);
    // Offsets only are compared: different segments with the lower source
    // offset copy downwards, with the result of a plain copy.
    fill();
    MoveResult apart =
        do_move(this, cpu, vornlogo_rt_move_overlap, S, 0x100, 0x3100, 0x108, 4, 0x3100, 0x108, 4);
    EXPECT_EQ(apart.bytes, "abcd");
    EXPECT_NE(apart.flags & RT_DF, 0);
}

// ---------------------------------------------------------------------------
// Start-up.

void preset_vectors(CpuState* cpu) {
    const KtLogoData& d = kt_logo_data();
    for (int i = 0; i < VORNLOGO_VECTOR_COUNT; i++) {
        uint8_t v = d.vectors[i];
        rt_write16(cpu, 0, (uint16_t)(4 * v), (uint16_t)(0x0100 + 4 * ((v + 1) & 0xFF)));
        rt_write16(cpu, 0, (uint16_t)(4 * v + 2), 0xF000);
    }
}

uint32_t vector(CpuState* cpu, uint8_t n) {
    return dword(rt_read16(cpu, 0, (uint16_t)(4 * n + 2)), rt_read16(cpu, 0, (uint16_t)(4 * n)));
}

TEST_F(RuntimeTest, StartUpSavesNineteenVectorsHooksFourAndOpensTheStandardFiles) {
    load_in_place();
    preset_vectors(cpu);
    const KtLogoData& d = kt_logo_data();
    uint32_t before[256];
    for (int n = 0; n < 256; n++) before[n] = vector(cpu, (uint8_t)n);
    cpu->ds = 0x1234;
    cpu->flags |= RT_DF;
    uint16_t entry_sp = (uint16_t)(cpu->sp - 4);
    ASSERT_TRUE(far_call(VORNLOGO_RT_SEG, vornlogo_rt_init, 0x03AA));
    EXPECT_EQ(cpu->ds, DATA);
    EXPECT_EQ(cpu->bp, 0);
    EXPECT_EQ(cpu->flags & RT_DF, 0);
    auto w = [&](uint16_t off) { return rt_read16(cpu, DATA, off); };
    uint16_t p = (uint16_t)(cpu->ss + ((entry_sp + 0x13) >> 4));
    EXPECT_EQ(w(VORNLOGO_PSP), L - 0x10);
    EXPECT_EQ(w(0x3E04), p);
    EXPECT_EQ(w(0x3E06), p);
    for (uint16_t off : {0x3E08, 0x3E12, 0x3E16, 0x3E1E}) {
        EXPECT_EQ(w(off), p + d.heap_paragraphs) << std::hex << off;
    }
    EXPECT_EQ(w(VORNLOGO_MEMORY_TOP), 0xA000);
    EXPECT_EQ(w(VORNLOGO_UNUSED_PROC), 0x00A9);
    EXPECT_EQ(w(VORNLOGO_UNUSED_PROC + 2), RT);
    // The saved vectors in the order of the table.
    for (int i = 0; i < VORNLOGO_VECTOR_COUNT; i++) {
        uint16_t at = (uint16_t)(VORNLOGO_SAVED_VECTORS + 4 * i);
        EXPECT_EQ(dword(w((uint16_t)(at + 2)), w(at)), before[d.vectors[i]]) << i;
    }
    // INT 00h, 23h, 24h and 3Fh now point into the run-time; nothing else moved.
    EXPECT_EQ(vector(cpu, 0x00), dword(RT, 0x00DF));
    EXPECT_EQ(vector(cpu, 0x23), dword(RT, 0x00E6));
    EXPECT_EQ(vector(cpu, 0x24), dword(RT, 0x00AE));
    EXPECT_EQ(vector(cpu, 0x3F), dword(RT, 0x00D7));
    for (int n = 0; n < 256; n++) {
        bool hooked = n == 0x00 || n == 0x23 || n == 0x24 || n == 0x3F;
        if (!hooked) {
            EXPECT_EQ(vector(cpu, (uint8_t)n), before[n]) << n;
        }
    }
    // Both records opened without DOS open calls: handle 0 for input, 1 for
    // output (a character device).
    struct Want {
        uint16_t record, handle, mode, inout_off, inout_seg, flush_off, flush_seg;
    } wants[] = {
        {VORNLOGO_INPUT, 0, VORNLOGO_MODE_INPUT, 0x0432, RT, 0, 0},
        {VORNLOGO_OUTPUT, 1, VORNLOGO_MODE_OUTPUT, 0x0487, RT, 0x0487, RT},
    };
    for (const Want& x : wants) {
        auto f = [&](uint16_t field) { return w((uint16_t)(x.record + field)); };
        EXPECT_EQ(f(VORNLOGO_TF_HANDLE), x.handle);
        EXPECT_EQ(f(VORNLOGO_TF_MODE), x.mode);
        EXPECT_EQ(f(VORNLOGO_TF_BUFFER_SIZE), 0x80);
        EXPECT_EQ(f(VORNLOGO_TF_POSITION), 0);
        EXPECT_EQ(f(VORNLOGO_TF_END), 0);
        EXPECT_EQ(f(VORNLOGO_TF_BUFFER_PTR), x.record + VORNLOGO_TF_BUFFER);
        EXPECT_EQ(f(VORNLOGO_TF_BUFFER_PTR + 2), DATA);
        EXPECT_EQ(f(VORNLOGO_TF_OPEN_FN), 0x0356);
        EXPECT_EQ(f(VORNLOGO_TF_OPEN_FN + 2), RT);
        EXPECT_EQ(f(VORNLOGO_TF_INOUT_FN), x.inout_off);
        EXPECT_EQ(f(VORNLOGO_TF_INOUT_FN + 2), x.inout_seg);
        EXPECT_EQ(f(VORNLOGO_TF_FLUSH_FN), x.flush_off);
        EXPECT_EQ(f(VORNLOGO_TF_FLUSH_FN + 2), x.flush_seg);
        EXPECT_EQ(f(VORNLOGO_TF_CLOSE_FN), 0x04A7);
        EXPECT_EQ(f(VORNLOGO_TF_CLOSE_FN + 2), RT);
        EXPECT_EQ(rt_read8(cpu, DATA, (uint16_t)(x.record + VORNLOGO_TF_NAME)), 0);
    }
    EXPECT_EQ(w(VORNLOGO_IO_RESULT), 0);
    EXPECT_EQ(dos_open_file_count(), 0);
}

// The inner entries run the rest of start-up from their instruction with
// the registers as found.
TEST_F(RuntimeTest, StartUpFromItsInnerEntries) {
    load_in_place();
    const KtLogoData& d = kt_logo_data();
    auto w = [&](uint16_t off) { return rt_read16(cpu, DATA, off); };
    auto clear_words = [&] {
        for (uint16_t off = 0x3E04; off < 0x3E38; off += 2) rt_write16(cpu, DATA, off, 0);
        rt_write16(cpu, DATA, VORNLOGO_INPUT + VORNLOGO_TF_MODE, 0);
        for (uint8_t n : {0x00, 0x23}) {
            rt_write16(cpu, 0, (uint16_t)(4 * n), 0);
            rt_write16(cpu, 0, (uint16_t)(4 * n + 2), 0);
        }
    };
    struct Case {
        TranslatedFn fn;
        uint16_t ax, stack_top, segment_words;
    } cases[] = {
        // 0010h: CL := 4 and the shift of AX; 0014h: P := AX + SS.
        {vornlogo_s0051_0010, 0x1230, (uint16_t)(0x0123 + cpu->ss),
         (uint16_t)(0x0123 + cpu->ss + d.heap_paragraphs)},
        {vornlogo_s0051_0014, 0x0100, (uint16_t)(0x0100 + cpu->ss),
         (uint16_t)(0x0100 + cpu->ss + d.heap_paragraphs)},
        // 0028h: from the store of word[3E16h] of the AX given.
        {vornlogo_s0051_0028, 0x4444, 0, 0x4444},
    };
    for (const Case& c : cases) {
        clear_words();
        cpu->ds = DATA;
        cpu->es = (uint16_t)(L - 0x10);  // the PSP
        cpu->ax = c.ax;
        ASSERT_TRUE(far_call(VORNLOGO_RT_SEG, c.fn, 0x03AA));
        EXPECT_EQ(w(0x3E04), c.stack_top);
        EXPECT_EQ(w(0x3E16), c.segment_words);
        EXPECT_EQ(w(0x3E1E), c.segment_words);
        EXPECT_EQ(w(VORNLOGO_MEMORY_TOP), 0xA000);
        EXPECT_EQ(vector(cpu, 0x00), dword(RT, 0x00DF));
        EXPECT_EQ(w(VORNLOGO_INPUT + VORNLOGO_TF_MODE), VORNLOGO_MODE_INPUT);
    }
    // 0067h: with DS pushed and DS = CS, the last three handlers, POP DS,
    // then the standard records.
    clear_words();
    rt_push16(cpu, L);
    rt_push16(cpu, 0x03AA);
    rt_push16(cpu, DATA);
    cpu->ds = cpu->cs = RT;
    rt_call(cpu, vornlogo_s0051_0067);
    EXPECT_EQ(cpu->ret_cs, L);
    EXPECT_EQ(cpu->ret_ip, 0x03AA);
    EXPECT_EQ(cpu->ds, DATA);
    EXPECT_EQ(vector(cpu, 0x00), 0u);
    EXPECT_EQ(vector(cpu, 0x23), dword(RT, 0x00E6));
    EXPECT_EQ(vector(cpu, 0x3F), dword(RT, 0x00D7));
    EXPECT_EQ(w(VORNLOGO_INPUT + VORNLOGO_TF_MODE), VORNLOGO_MODE_INPUT);
    EXPECT_EQ(w(VORNLOGO_OUTPUT + VORNLOGO_TF_MODE), VORNLOGO_MODE_OUTPUT);
    // 0080h: the standard records alone.
    clear_words();
    ASSERT_TRUE(far_call(VORNLOGO_RT_SEG, vornlogo_s0051_0080, 0x03AA));
    EXPECT_EQ(vector(cpu, 0x23), 0u);
    EXPECT_EQ(w(0x3E04), 0);
    EXPECT_EQ(w(VORNLOGO_INPUT + VORNLOGO_TF_MODE), VORNLOGO_MODE_INPUT);
    EXPECT_EQ(w(VORNLOGO_OUTPUT + VORNLOGO_TF_HANDLE), 1);
}

// ---------------------------------------------------------------------------
// Program end, run-time errors and the interrupt handlers: scenarios in
// place of the main routine, each run in a child process.

void start(CpuState* cpu) { rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x0000, 0x03AA); }

void halt_zero(CpuState* cpu) {
    start(cpu);
    cpu->ax = 0;
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x00E9, 0x0507);
}
void divide_by_zero(CpuState* cpu) {
    start(cpu);
    cpu->dx = 0;
    cpu->ax = 1;
    cpu->bx = cpu->cx = 0;
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x04F7, 0x1234);
}
void int00(CpuState* cpu) {
    start(cpu);
    dos_int(cpu, 0x00);
}
void int23(CpuState* cpu) {
    start(cpu);
    dos_int(cpu, 0x23);
}
// A far return address below the interrupt frame.
void int3f_at(CpuState* cpu, uint16_t seg, uint16_t off) {
    rt_push16(cpu, seg);
    rt_push16(cpu, off);
    dos_int(cpu, 0x3F);
}
void int3f(CpuState* cpu) {
    start(cpu);
    int3f_at(cpu, cpu->load_seg, 0x4321);
}
void int3f_zero(CpuState* cpu) {
    start(cpu);
    int3f_at(cpu, cpu->load_seg, 0x0000);
}
void int24(CpuState* cpu) {
    start(cpu);
    dos_int(cpu, 0x24);
}
void error_code_above_255(CpuState* cpu) {
    start(cpu);
    rt_push16(cpu, cpu->load_seg);
    rt_push16(cpu, 0x0BAD);
    cpu->ax = 0x0105;
    cpu->cs = (uint16_t)(cpu->load_seg + VORNLOGO_RT_SEG);  // as a jump to 00E2h finds it
    vornlogo_at_s0051_00e2(cpu);
}
// Segment chain: 6000h stands for 1111h, 6010h for 2222h.
void chained(CpuState* cpu) {
    start(cpu);
    rt_write16(cpu, cpu->ds, VORNLOGO_SEGMENT_CHAIN, 0x6000);
    rt_write16(cpu, 0x6000, 0x10, 0x1111);
    rt_write16(cpu, 0x6000, 0x14, 0x6010);
    rt_write16(cpu, 0x6010, 0x10, 0x2222);
    rt_write16(cpu, 0x6010, 0x14, 0);
    int3f_at(cpu, 0x2222, 0x0042);
}
void unchained(CpuState* cpu) {
    start(cpu);
    rt_write16(cpu, cpu->ds, VORNLOGO_SEGMENT_CHAIN, 0x6000);
    rt_write16(cpu, 0x6000, 0x10, 0x1111);
    rt_write16(cpu, 0x6000, 0x14, 0);
    int3f_at(cpu, 0x3333, 0x0042);
}
// Text in the standard output buffer is written at the end.
void buffered_output(CpuState* cpu) {
    start(cpu);
    const char* text = "logo says hi\r\n";
    uint16_t n = (uint16_t)strlen(text);
    for (uint16_t i = 0; i < n; i++)
        rt_write8(cpu, cpu->ds, (uint16_t)(VORNLOGO_OUTPUT + VORNLOGO_TF_BUFFER + i), (uint8_t)text[i]);
    rt_write16(cpu, cpu->ds, VORNLOGO_OUTPUT + VORNLOGO_TF_POSITION, n);
    cpu->ax = 0;
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x00E9, 0x0507);
}

TEST_F(RuntimeTest, ProgramEndsWithTheirExitCodesAndMessages) {
    struct Case {
        const char* what;
        KtLogoScenario scenario;
        int code;
        std::string out;
    } cases[] = {
        {"halt 0", halt_zero, 0, ""},
        {"zero divisor", divide_by_zero, 200, kt_logo_message(200, 0x0000, 0x1234)},
        {"INT 00h", int00, 200, kt_logo_message(200, 0x0000, 0xFFFE)},
        {"INT 23h", int23, 255, ""},
        {"INT 3Fh", int3f, 208, kt_logo_message(208, 0x0000, 0x4321)},
        {"INT 3Fh at 0000:0000", int3f_zero, 208, ""},
        {"code 105h", error_code_above_255, 5, kt_logo_message(5, 0x0000, 0x0BAD)},
        {"mapped segment", chained, 208, kt_logo_message(208, (uint16_t)(0x6010 - L), 0x0042)},
        {"unmapped segment", unchained, 208, kt_logo_message(208, (uint16_t)(0x3333 - L), 0x0042)},
        {"buffered output", buffered_output, 0, "logo says hi\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kt_program_clear();
        entries = kt_logo_entries();
        kt_logo_set_scenario(&entries, c.scenario);
        KtChild r = run_child();
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.out, c.out + "run returned " + std::to_string(c.code) + "\n");
        // Start-up sets 4 vectors, the end puts back 19.
        size_t sets = 0;
        for (size_t at = r.err.find("set vector"); at != std::string::npos;
             at = r.err.find("set vector", at + 1))
            sets++;
        EXPECT_EQ(sets, 23u);
    }
    EXPECT_EQ(kt_logo_message(200, 0, 0x1234), "Fault no. 200 at 0000:1234\n");
}

// The INT 24h handler makes the DOS call AH=54h, which this DOS does not
// serve: the process ends with the DOS part's fatal error.
TEST_F(RuntimeTest, CriticalErrorHandlerEndsInTheUnsupportedService) {
    kt_logo_set_scenario(&entries, int24);
    KtChild r = run_child();
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("unsupported INT 21h AH=54h"), std::string::npos) << r.err;
}

// The INT 24h handler up to its DOS call, entered under DOS's frame (the
// failed call's AX, BX, CX, DX, SI, DI, BP, DS, ES, IP, CS, FLAGS) with the
// critical-error code in DI: at the call, which this DOS ends with its
// fatal error, interrupts are enabled, AH = 54h with the saved AL, and the
// code (150 + the low five bits, FFFFh below function 39h) is in DI and in
// the saved AX's place, the interrupt frame dropped.
const CpuState* int24_cpu;
uint16_t int24_sp;
void print_int24_call(const char*) {
    const CpuState* c = int24_cpu;
    printf("AX %04x DI %04x SP %+d top %04x IF %d\n", c->ax, c->di, (int)c->sp - (int)int24_sp,
           rt_read16(const_cast<CpuState*>(c), c->ss, c->sp), (c->flags & RT_IF) != 0);
}

TEST_F(RuntimeTest, CriticalErrorHandlerPutsTheCodeInTheSavedAxPlace) {
    const struct {
        uint16_t ax, di;
        const char* call;
    } cases[] = {
        {0x3D02, 0x00E2, "AX 5402 DI 0098 SP +0 top 0098 IF 1"},
        {0x3900, 0x0001, "AX 5400 DI 0097 SP +0 top 0097 IF 1"},
        {0x3F1F, 0x001F, "AX 541f DI 00b5 SP +0 top 00b5 IF 1"},
        {0x3807, 0x0005, "AX 5407 DI ffff SP +0 top ffff IF 1"},
        {0x0F00, 0x0010, "AX 5400 DI ffff SP +0 top ffff IF 1"},
    };
    for (const auto& k : cases) {
        KtChild r = kt_run_child([&] {
            load_in_place();
            far_call(VORNLOGO_RT_SEG, vornlogo_rt_init, 0x03AA);
            // FLAGS, CS, IP, ES, DS, BP, DI, SI, DX, CX, BX, AX
            const uint16_t saved[] = {0x0202, 0x1111, 0x0222, 0x0E0E, 0x0D0D, 0x0B0B,
                                      0x0C0C, 0x5151, 0x4444, 0x3333, 0x2222, k.ax};
            for (uint16_t w : saved) rt_push16(cpu, w);
            int24_cpu = cpu;
            int24_sp = cpu->sp;
            rt_front_end.error_box = print_int24_call;
            cpu->di = k.di;
            cpu->flags &= (uint16_t)~RT_IF;
            dos_int(cpu, 0x24);
        });
        EXPECT_EQ(r.exit_code, 3) << k.call;
        EXPECT_NE(r.out.find(k.call), std::string::npos) << r.out << r.err;
    }
}

// A divide error of the processor itself (IDIV by 0) never reaches the INT
// 00h handler: the execution core ends the process.
void frame_with_divisor_zero(CpuState* cpu) {
    start(cpu);
    rt_push16(cpu, 10);
    rt_push16(cpu, 0);
    rt_push16(cpu, cpu->cs);
    rt_push16(cpu, 0x04BF);
    rt_call(cpu, vornlogo_02c0);
}

TEST_F(RuntimeTest, ProcessorDivideErrorIsFatalNotARuntimeError) {
    kt_logo_set_scenario(&entries, frame_with_divisor_zero);
    KtChild r = run_child();
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_NE(r.err.find("divide error"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Fault no."), std::string::npos);
}

// The exit procedure runs as if far-called from 0123h and comes back to the
// loop, which has cleared it and the I/O result.
void with_exit_procedure(CpuState* cpu) {
    start(cpu);
    cpu->ax = 0x4100;
    dos_int(cpu, 0x18);  // graphics display off
    rt_write16(cpu, cpu->ds, VORNLOGO_EXIT_PROC, 0x0000);
    rt_write16(cpu, cpu->ds, VORNLOGO_EXIT_PROC + 2, cpu->load_seg);  // 0000:0000: display on, RETF
    rt_write16(cpu, cpu->ds, VORNLOGO_IO_RESULT, 77);
    cpu->ax = 7;
    rt_far_call_own(cpu, VORNLOGO_RT_SEG, 0x00E9, 0x0507);
}

TEST_F(RuntimeTest, ExitProcedureRunsAndReturnsToTheEnd) {
    kt_logo_set_scenario(&entries, with_exit_procedure);
    install();
    video_flags.graphics_on = 1;
    EXPECT_EQ(run(), 7);
    EXPECT_EQ(video_flags.graphics_on, 1);
    EXPECT_EQ(rt_read16(cpu, DATA, VORNLOGO_EXIT_PROC), 0);
    EXPECT_EQ(rt_read16(cpu, DATA, VORNLOGO_EXIT_PROC + 2), 0);
    EXPECT_EQ(rt_read16(cpu, DATA, VORNLOGO_IO_RESULT), 0);
    EXPECT_EQ(rt_read16(cpu, DATA, VORNLOGO_EXIT_CODE), 7);
}

TEST_F(RuntimeTest, EndPutsBackTheSavedVectorsAndClosesTheRecords) {
    preset_vectors(cpu);
    uint32_t before[256];
    for (int n = 0; n < 256; n++) before[n] = vector(cpu, (uint8_t)n);
    kt_logo_set_scenario(&entries, halt_zero);
    install();
    EXPECT_EQ(run(), 0);
    for (int n = 0; n < 256; n++) EXPECT_EQ(vector(cpu, (uint8_t)n), before[n]) << n;
    EXPECT_EQ(rt_read16(cpu, DATA, VORNLOGO_INPUT + VORNLOGO_TF_MODE), VORNLOGO_MODE_CLOSED);
    EXPECT_EQ(rt_read16(cpu, DATA, VORNLOGO_OUTPUT + VORNLOGO_TF_MODE), VORNLOGO_MODE_CLOSED);
    EXPECT_EQ(rt_read16(cpu, DATA, VORNLOGO_ERROR_OFFSET), 0);
    EXPECT_EQ(rt_read16(cpu, DATA, VORNLOGO_ERROR_SEGMENT), 0);
}

// ---------------------------------------------------------------------------
// Standard text files, on their own.

class TextFileTest : public KtLogoTest {
  protected:
    void SetUp() override {
        KtLogoTest::SetUp();
        load_in_place();
        ASSERT_TRUE(far_call(VORNLOGO_RT_SEG, vornlogo_rt_init, 0x03AA));
    }
    uint16_t field(uint16_t record, uint16_t f) { return rt_read16(cpu, DATA, (uint16_t)(record + f)); }
    void set_field(uint16_t record, uint16_t f, uint16_t v) {
        rt_write16(cpu, DATA, (uint16_t)(record + f), v);
    }
    uint16_t io_result() { return rt_read16(cpu, DATA, VORNLOGO_IO_RESULT); }
    // A far procedure with the record far pointer as its argument.
    void on_record(TranslatedFn fn, uint16_t record) {
        rt_push16(cpu, DATA);
        rt_push16(cpu, record);
        EXPECT_TRUE(far_call(VORNLOGO_RT_SEG, fn));
    }
    // Assigns DS:record the name (length byte and text at DATA:0F00h).
    void assign(uint16_t record, const std::string& name) {
        rt_write8(cpu, DATA, 0x0F00, (uint8_t)name.size());
        for (size_t i = 0; i < name.size(); i++)
            rt_write8(cpu, DATA, (uint16_t)(0x0F01 + i), (uint8_t)name[i]);
        rt_push16(cpu, DATA);
        rt_push16(cpu, record);
        rt_push16(cpu, DATA);
        rt_push16(cpu, 0x0F00);
        EXPECT_TRUE(far_call(VORNLOGO_RT_SEG, vornlogo_s0051_023f));
    }
    std::string name_of(uint16_t record) {
        return kt_peek_str(*cpu, rt_linear(DATA, (uint16_t)(record + VORNLOGO_TF_NAME)), 200);
    }
};

const uint16_t REC = 0x1000;  // a record of the test's own in the data segment

TEST_F(TextFileTest, AssignCutsTheNameTo79Characters) {
    std::string long_name(100, 'N');
    assign(REC, long_name);
    EXPECT_EQ(name_of(REC), std::string(79, 'N'));
    EXPECT_EQ(field(REC, VORNLOGO_TF_MODE), VORNLOGO_MODE_CLOSED);
    EXPECT_EQ(field(REC, VORNLOGO_TF_BUFFER_PTR), REC + 0x80);
    for (uint16_t f = VORNLOGO_TF_INOUT_FN; f < VORNLOGO_TF_NAME; f += 2) EXPECT_EQ(field(REC, f), 0) << f;
    assign(REC, "SHORT.TXT");
    EXPECT_EQ(name_of(REC), "SHORT.TXT");
}

TEST_F(TextFileTest, ClosingAClosedRecordAndOpeningABadModeSetTheIoResult) {
    assign(REC, "");
    on_record(vornlogo_s0051_0309, REC);
    EXPECT_EQ(io_result(), 103);
    EXPECT_EQ(field(REC, VORNLOGO_TF_MODE), VORNLOGO_MODE_CLOSED);
    set_field(REC, VORNLOGO_TF_MODE, 0x1234);
    on_record(vornlogo_s0051_02af, REC);
    EXPECT_EQ(io_result(), 102);
    EXPECT_EQ(field(REC, VORNLOGO_TF_MODE), 0x1234);
    // The segment-0000 rows behave the same.
    rt_write16(cpu, DATA, VORNLOGO_IO_RESULT, 0);
    set_field(REC, VORNLOGO_TF_MODE, VORNLOGO_MODE_CLOSED);
    rt_push16(cpu, DATA);
    rt_push16(cpu, REC);
    EXPECT_TRUE(far_call(0, vornlogo_0819));
    EXPECT_EQ(io_result(), 103);
}

TEST_F(TextFileTest, OpenNamedFilesForInputAndOutput) {
    put_game_file("IN.TXT", KtBytes{'x', 'y'});
    assign(REC, "IN.TXT");
    on_record(vornlogo_s0051_02af, REC);
    EXPECT_EQ(io_result(), 0);
    EXPECT_EQ(field(REC, VORNLOGO_TF_MODE), VORNLOGO_MODE_INPUT);
    EXPECT_GE(field(REC, VORNLOGO_TF_HANDLE), 5);
    EXPECT_EQ(field(REC, VORNLOGO_TF_INOUT_FN), 0x0432);
    // Its close function closes a DOS handle.
    int open_before = dos_open_file_count();
    on_record(vornlogo_s0051_04a7, REC);
    EXPECT_EQ(cpu->ax, 0);
    EXPECT_EQ(dos_open_file_count(), open_before - 1);
    // A missing file: the DOS error becomes the I/O result, the record closed.
    assign(REC, "MISSING.TXT");
    on_record(vornlogo_s0051_02af, REC);
    EXPECT_EQ(io_result(), 2);
    EXPECT_EQ(field(REC, VORNLOGO_TF_MODE), VORNLOGO_MODE_CLOSED);
    // Output creates the file; a disk file writes through CS:0462h.
    assign(REC, "OUT.TXT");
    on_record(vornlogo_s0051_02b4, REC);
    EXPECT_EQ(field(REC, VORNLOGO_TF_MODE), VORNLOGO_MODE_OUTPUT);
    EXPECT_GE(field(REC, VORNLOGO_TF_HANDLE), 5);
    EXPECT_EQ(field(REC, VORNLOGO_TF_INOUT_FN), 0x0462);
    EXPECT_EQ(field(REC, VORNLOGO_TF_FLUSH_FN), 0);
    EXPECT_EQ(field(REC, VORNLOGO_TF_FLUSH_FN + 2), 0);
    // The created file stands under "%s.new" until its close moves it into place.
    EXPECT_EQ(access((save_dir + "/OUT.TXT.new").c_str(), F_OK), 0);
    on_record(vornlogo_s0051_04a7, REC);
    EXPECT_EQ(cpu->ax, 0);
    EXPECT_EQ(access((save_dir + "/OUT.TXT").c_str(), F_OK), 0);
}

TEST_F(TextFileTest, CloseFunctionLeavesHandlesUpToFourToDos) {
    assign(REC, "");
    struct Case {
        uint16_t handle, ax;
    } cases[] = {{0, 0}, {4, 0}, {5, 6}, {9, 6}};
    for (const Case& c : cases) {
        set_field(REC, VORNLOGO_TF_HANDLE, c.handle);
        cpu->ax = 0xEEEE;
        on_record(vornlogo_s0051_04a7, REC);
        EXPECT_EQ(cpu->ax, c.ax) << c.handle;
    }
}

// Appending: the last 128 bytes go into the buffer and the position is put
// on the first 1Ah among them.
TEST_F(TextFileTest, AppendPreparationFindsTheFirstEndOfFileMark) {
    struct Case {
        size_t size;
        std::vector<size_t> marks;
        uint32_t position;  // where the file position stands afterwards
        size_t read_from;   // first byte that the buffer holds
    } cases[] = {
        {200, {150, 170}, 150, 72},
        {50, {20, 30}, 20, 0},
        {60, {}, 60, 0},
    };
    for (const Case& c : cases) {
        KtBytes bytes(c.size);
        for (size_t i = 0; i < c.size; i++) bytes[i] = (uint8_t)('a' + i % 26);
        for (size_t m : c.marks) bytes[m] = 0x1A;
        kt_write_file(save_dir + "/LOG.TXT", bytes);
        assign(REC, "LOG.TXT");
        set_field(REC, VORNLOGO_TF_MODE, VORNLOGO_MODE_APPEND);
        on_record(vornlogo_s0051_0356, REC);
        EXPECT_EQ(cpu->ax, 0);
        EXPECT_EQ(field(REC, VORNLOGO_TF_MODE), VORNLOGO_MODE_OUTPUT);
        EXPECT_EQ(field(REC, VORNLOGO_TF_HANDLE), 5);
        EXPECT_EQ(field(REC, VORNLOGO_TF_INOUT_FN), 0x0462);
        size_t n = c.size - c.read_from;
        for (size_t i = 0; i < n; i++)
            ASSERT_EQ(rt_read8(cpu, DATA, (uint16_t)(REC + VORNLOGO_TF_BUFFER + i)), bytes[c.read_from + i])
                << i;
        cpu->bx = field(REC, VORNLOGO_TF_HANDLE);
        cpu->ax = 0x4201;
        cpu->cx = cpu->dx = 0;
        dos_int(cpu, 0x21);
        EXPECT_EQ(dword(cpu->dx, cpu->ax), c.position) << c.size;
        cpu->ax = 0x3E00;
        dos_int(cpu, 0x21);
    }
}

// Reopening the standard output writes its buffered bytes to the console
// before it opens again; the same through the segment-0000 rows, whose
// near calls and return offsets are those of their own copy.
TEST_F(RuntimeTest, ReopeningOutputWritesItsBufferFirst) {
    for (int copy = 0; copy < 2; copy++) {
        KtChild r = kt_run_child([&] {
            load_in_place();
            far_call(VORNLOGO_RT_SEG, vornlogo_rt_init, 0x03AA);
            const char* text = "kept";
            for (int i = 0; i < 4; i++)
                rt_write8(cpu, DATA, (uint16_t)(VORNLOGO_OUTPUT + VORNLOGO_TF_BUFFER + i), (uint8_t)text[i]);
            rt_write16(cpu, DATA, VORNLOGO_OUTPUT + VORNLOGO_TF_POSITION, 4);
            printf("[");
            fflush(stdout);
            rt_push16(cpu, DATA);
            rt_push16(cpu, VORNLOGO_OUTPUT);
            if (copy)
                far_call(0, vornlogo_07c4);
            else
                far_call(VORNLOGO_RT_SEG, vornlogo_s0051_02b4);
            fflush(stdout);
            printf("] mode %04x position %u\n", rt_read16(cpu, DATA, VORNLOGO_OUTPUT + VORNLOGO_TF_MODE),
                   rt_read16(cpu, DATA, VORNLOGO_OUTPUT + VORNLOGO_TF_POSITION));
        });
        EXPECT_EQ(r.out, "[kept] mode d7b2 position 0\n") << copy;
    }
}

}  // namespace

}  // namespace vornlogo_runtime_test
