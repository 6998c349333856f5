// The logo program "VORNLOGO.EXE": the maker's logo over music. An EXE with
// two code segments: segment 0000 holds the program (display set-up, retrace
// waits, palette and fades, GRCG drawing and the 99-frame wave animation),
// segment 0051h its run-time (start-up and end, the interrupt handlers, the
// standard text files, byte moves and 32-bit arithmetic). The data segment
// lies at load segment + 00AEh; every table is read from the image there.
#pragma once
#include "runtime/core/cpu.h"

RT_DECLARE_PROGRAM_HELPERS(vornlogo)
// Specialised copies: ZF, SF and PF of a 16-bit result (other bits kept);
// addition with a carry-in; subtraction; addition of 4.
void vornlogo_set_flags16(CpuState* cpu, uint16_t r);
uint16_t vornlogo_add16(CpuState* cpu, uint16_t a, uint16_t b, unsigned carry_in);
uint16_t vornlogo_cmp16(CpuState* cpu, uint16_t a, uint16_t b);
uint16_t vornlogo_add16_4(CpuState* cpu, uint16_t a);

// ---------------------------------------------------------------------------
// Segment 0000: the program.

void vornlogo_0000(CpuState* cpu);  // graphics display on
void vornlogo_0002(CpuState* cpu);
void vornlogo_0005(CpuState* cpu);  // graphics display off
void vornlogo_0007(CpuState* cpu);
void vornlogo_000a(CpuState* cpu);  // 400 lines, 16 colours
void vornlogo_000e(CpuState* cpu);
void vornlogo_0010(CpuState* cpu);
void vornlogo_0014(CpuState* cpu);
void vornlogo_0015(CpuState* cpu);  // drawn page, shown page
void vornlogo_0026(CpuState* cpu);  // waits for the start of a retrace
void vornlogo_0028(CpuState* cpu);
void vornlogo_0030(CpuState* cpu);
void vornlogo_0033(CpuState* cpu);  // waits for n + 1 retraces
void vornlogo_0042(CpuState* cpu);
void vornlogo_005c(CpuState* cpu);  // GRCG tile of a colour
void vornlogo_0066(CpuState* cpu);
void vornlogo_007f(CpuState* cpu);  // fills memory with a word
void vornlogo_0080(CpuState* cpu);
void vornlogo_0094(CpuState* cpu);  // copies words between far addresses
void vornlogo_00ae(CpuState* cpu);  // fills the drawn page with a colour
void vornlogo_00c8(CpuState* cpu);
void vornlogo_00d7(CpuState* cpu);  // sets the palette
void vornlogo_00df(CpuState* cpu);
void vornlogo_00e6(CpuState* cpu);
void vornlogo_00ff(CpuState* cpu);
void vornlogo_0123(CpuState* cpu);
void vornlogo_0140(CpuState* cpu);  // shifts a bit stream right
void vornlogo_0169(CpuState* cpu);  // one component of a fade step
void vornlogo_01c3(CpuState* cpu);  // fades the palette to a target
void vornlogo_01ec(CpuState* cpu);
void vornlogo_0201(CpuState* cpu);
void vornlogo_0210(CpuState* cpu);
void vornlogo_02c0(CpuState* cpu);  // draws one animation frame
void vornlogo_03a5(CpuState* cpu);  // the program
void vornlogo_04a7(CpuState* cpu);  // the program from its animation on
// The run-time's text-file routines as segment 0000 reaches the same bytes.
void vornlogo_074f(CpuState* cpu);  // assign
void vornlogo_07bf(CpuState* cpu);  // open for input
void vornlogo_07c4(CpuState* cpu);  // open for output
void vornlogo_0819(CpuState* cpu);  // close
void vornlogo_0855(CpuState* cpu);  // call a record function

// ---------------------------------------------------------------------------
// Segment 0051h: the run-time.

void vornlogo_s0051_0000(CpuState* cpu);  // start-up
void vornlogo_s0051_0010(CpuState* cpu);
void vornlogo_s0051_0014(CpuState* cpu);
void vornlogo_s0051_0028(CpuState* cpu);
void vornlogo_s0051_0067(CpuState* cpu);
void vornlogo_s0051_0080(CpuState* cpu);
void vornlogo_s0051_00ae(CpuState* cpu);  // INT 24h handler
void vornlogo_s0051_00d7(CpuState* cpu);  // INT 3Fh handler
void vornlogo_s0051_00df(CpuState* cpu);  // INT 00h handler
void vornlogo_s0051_00e6(CpuState* cpu);  // INT 23h handler
void vornlogo_s0051_00e9(CpuState* cpu);  // program end, AX = exit code
void vornlogo_s0051_0123(CpuState* cpu);  // exit-procedure loop
void vornlogo_s0051_01a5(CpuState* cpu);  // console: zero-terminated text at CS:BX
void vornlogo_s0051_01b3(CpuState* cpu);  // console: AL in three decimal digits
void vornlogo_s0051_01bf(CpuState* cpu);  // console: one decimal digit of AL by CL
void vornlogo_s0051_01cd(CpuState* cpu);  // console: AX in four hexadecimal digits
void vornlogo_s0051_01d4(CpuState* cpu);  // console: AL in two hexadecimal digits
void vornlogo_s0051_01df(CpuState* cpu);  // console: low four bits of AL
void vornlogo_s0051_01e7(CpuState* cpu);  // console: the character AL
void vornlogo_s0051_023f(CpuState* cpu);  // assign a text file record
void vornlogo_s0051_02af(CpuState* cpu);  // open for input
void vornlogo_s0051_02b4(CpuState* cpu);  // open for output
void vornlogo_s0051_0309(CpuState* cpu);  // close
void vornlogo_s0051_0345(CpuState* cpu);  // call a record function
void vornlogo_s0051_0356(CpuState* cpu);  // record open function
void vornlogo_s0051_03d8(CpuState* cpu);  // append preparation
void vornlogo_s0051_0487(CpuState* cpu);  // record write function, character devices
void vornlogo_s0051_04a7(CpuState* cpu);  // record close function
void vornlogo_s0051_04c0(CpuState* cpu);  // byte move, ascending
void vornlogo_s0051_04dc(CpuState* cpu);  // 32-bit multiply
void vornlogo_s0051_04f7(CpuState* cpu);  // 32-bit signed divide
void vornlogo_s0051_058c(CpuState* cpu);  // byte move, descending over an overlap

// Shared code without an entry row (0051:00E2h): run-time error AX at the
// far return address on top of the stack; ends the program.
void vornlogo_runtime_error(CpuState* cpu);

// The entry table: 40 rows in segment 0000, 32 in segment 0051h.
extern const ModuleEntry vornlogo_entries[];
enum { VORNLOGO_ENTRY_COUNT = 72 };

// Role names.
constexpr TranslatedFn vornlogo_main = vornlogo_03a5;
constexpr TranslatedFn vornlogo_rt_init = vornlogo_s0051_0000;
constexpr TranslatedFn vornlogo_rt_halt = vornlogo_s0051_00e9;
constexpr TranslatedFn vornlogo_rt_move = vornlogo_s0051_04c0;
constexpr TranslatedFn vornlogo_rt_long_mul = vornlogo_s0051_04dc;
constexpr TranslatedFn vornlogo_rt_long_div = vornlogo_s0051_04f7;
constexpr TranslatedFn vornlogo_rt_move_overlap = vornlogo_s0051_058c;

// Segments relative to the load segment.
enum : uint16_t {
    VORNLOGO_RT_SEG = 0x0051,
    VORNLOGO_DATA_SEG = 0x00AE,
};

// Offsets in the data segment.
enum : uint16_t {
    VORNLOGO_TILES = 0x0002,          // 16 colours of 4 GRCG tile bytes
    VORNLOGO_SONG = 0x0042,           // song data for the music driver
    VORNLOGO_SONG_BYTES = 425,
    VORNLOGO_EFFECTS = 0x01EC,        // effect data for the effect driver
    VORNLOGO_EFFECT_BYTES = 10976,
    VORNLOGO_PICTURE = 0x2CCC,        // 100 rows of 40 bytes, one bit a pixel
    VORNLOGO_WAVE = 0x3C6C,           // 256 bytes; displacement unit = byte - 128
    VORNLOGO_PALETTE_A = 0x3D6C,      // palettes: 16 entries of green, red, blue
    VORNLOGO_PALETTE_B = 0x3D9C,
    VORNLOGO_PALETTE_C = 0x3DCC,
    VORNLOGO_HEAP_PARAGRAPHS = 0x3DFE,  // added to the first paragraph above the stack
    VORNLOGO_STACK_TOP = 0x3E04,      // first paragraph above the stack, twice
    VORNLOGO_SEGMENT_CHAIN = 0x3E0A,  // maps an error segment
    VORNLOGO_MEMORY_TOP = 0x3E1A,     // PSP:0002h
    VORNLOGO_UNUSED_PROC = 0x3E24,    // far pointer to CS:00A9h
    VORNLOGO_EXIT_PROC = 0x3E28,      // far pointer, 0000:0000 = none
    VORNLOGO_EXIT_CODE = 0x3E2C,
    VORNLOGO_ERROR_OFFSET = 0x3E2E,
    VORNLOGO_ERROR_SEGMENT = 0x3E30,  // relative to the load segment
    VORNLOGO_PSP = 0x3E32,
    VORNLOGO_IO_RESULT = 0x3E36,
    VORNLOGO_CURRENT_PALETTE = 0x3E3E,
    VORNLOGO_COPIES = 0x3E6E,         // 8 copies of 4000 bytes, copy k shifted by k bits
    VORNLOGO_DRAWN_PAGE = 0xBB6E,     // byte
    VORNLOGO_SHOWN_PAGE = 0xBB6F,     // byte
    VORNLOGO_COUNTER = 0xBB70,        // copy, shift and frame counter
    VORNLOGO_ROW_COUNTER = 0xBB72,
    VORNLOGO_INPUT = 0xBB74,          // standard input TextFileRecord
    VORNLOGO_OUTPUT = 0xBC74,         // standard output TextFileRecord
    VORNLOGO_SAVED_VECTORS = 0xBD74,  // 19 far pointers
};

// Offsets in the run-time code segment.
enum : uint16_t {
    VORNLOGO_VECTOR_TABLE = 0x01EE,   // 19 interrupt numbers
    VORNLOGO_VECTOR_COUNT = 19,
    VORNLOGO_MESSAGE_1 = 0x0201,      // run-time error message pieces, zero-terminated
    VORNLOGO_MESSAGE_2 = 0x0210,
    VORNLOGO_MESSAGE_3 = 0x0215,
    VORNLOGO_STD_NAME = 0x0218,       // length byte and name of both standard files
};

// TextFileRecord fields and modes.
enum : uint16_t {
    VORNLOGO_TF_HANDLE = 0x00,
    VORNLOGO_TF_MODE = 0x02,
    VORNLOGO_TF_BUFFER_SIZE = 0x04,
    VORNLOGO_TF_POSITION = 0x08,
    VORNLOGO_TF_END = 0x0A,
    VORNLOGO_TF_BUFFER_PTR = 0x0C,
    VORNLOGO_TF_OPEN_FN = 0x10,
    VORNLOGO_TF_INOUT_FN = 0x14,
    VORNLOGO_TF_FLUSH_FN = 0x18,
    VORNLOGO_TF_CLOSE_FN = 0x1C,
    VORNLOGO_TF_NAME = 0x30,
    VORNLOGO_TF_BUFFER = 0x80,
    VORNLOGO_MODE_CLOSED = 0xD7B0,
    VORNLOGO_MODE_INPUT = 0xD7B1,
    VORNLOGO_MODE_OUTPUT = 0xD7B2,
    VORNLOGO_MODE_APPEND = 0xD7B3,
};

// ---------------------------------------------------------------------------
// Shapes shared by the program's sources.

// PUSH CS and a near CALL of a routine in the same segment (a far call by
// shape). Nonzero when the callee returned elsewhere: the caller then
// returns at once.
static inline int vornlogo_call(CpuState* cpu, TranslatedFn fn, uint16_t return_ip) {
    rt_push16(cpu, cpu->cs);
    rt_push16(cpu, return_ip);
    rt_call(cpu, fn);
    return rt_check_near_return(cpu, return_ip);
}

// A plain near CALL.
static inline int vornlogo_near(CpuState* cpu, TranslatedFn fn, uint16_t return_ip) {
    rt_push16(cpu, return_ip);
    rt_call(cpu, fn);
    return rt_check_near_return(cpu, return_ip);
}

// Far CALL of a run-time routine (0051:off).
static inline void vornlogo_rt_call(CpuState* cpu, uint16_t off, uint16_t return_ip) {
    rt_far_call_checked(cpu, (uint16_t)(cpu->load_seg + VORNLOGO_RT_SEG), off, return_ip);
}

static inline uint16_t vornlogo_data(const CpuState* cpu) {
    return (uint16_t)(cpu->load_seg + VORNLOGO_DATA_SEG);
}

// Conditions of the jumps.
static inline int vornlogo_zf(const CpuState* cpu) { return (cpu->flags & RT_ZF) != 0; }
static inline int vornlogo_cf(const CpuState* cpu) { return (cpu->flags & RT_CF) != 0; }
static inline int vornlogo_sf(const CpuState* cpu) { return (cpu->flags & RT_SF) != 0; }
static inline int vornlogo_lt(const CpuState* cpu) {
    return !(cpu->flags & RT_SF) != !(cpu->flags & RT_OF);
}
static inline int vornlogo_le(const CpuState* cpu) { return vornlogo_zf(cpu) || vornlogo_lt(cpu); }

// MOVSB and STOSW/STOSB steps by the direction flag.
static inline uint16_t vornlogo_step(const CpuState* cpu, uint16_t size) {
    return (cpu->flags & RT_DF) ? (uint16_t)-size : size;
}

// REP MOVSB: CX bytes from DS:SI to ES:DI by the direction flag; the
// repetitions are counted.
static inline void vornlogo_rep_movsb(CpuState* cpu) {
    uint16_t d = vornlogo_step(cpu, 1);
    cpu->cycles += cpu->cx;
    while (cpu->cx) {
        rt_write8(cpu, cpu->es, cpu->di, rt_read8(cpu, cpu->ds, cpu->si));
        cpu->si = (uint16_t)(cpu->si + d);
        cpu->di = (uint16_t)(cpu->di + d);
        cpu->cx--;
    }
}

// REP STOSW: CX copies of AX at ES:DI.
static inline void vornlogo_rep_stosw(CpuState* cpu) {
    uint16_t d = vornlogo_step(cpu, 2);
    cpu->cycles += cpu->cx;
    while (cpu->cx) {
        rt_write16(cpu, cpu->es, cpu->di, cpu->ax);
        cpu->di = (uint16_t)(cpu->di + d);
        cpu->cx--;
    }
}

// STOSW and STOSB.
static inline void vornlogo_stosw(CpuState* cpu) {
    rt_write16(cpu, cpu->es, cpu->di, cpu->ax);
    cpu->di = (uint16_t)(cpu->di + vornlogo_step(cpu, 2));
}
static inline void vornlogo_stosb(CpuState* cpu) {
    rt_write8(cpu, cpu->es, cpu->di, rt_lo(cpu->ax));
    cpu->di = (uint16_t)(cpu->di + vornlogo_step(cpu, 1));
}

// LEAVE.
static inline void vornlogo_leave(CpuState* cpu) {
    cpu->sp = cpu->bp;
    cpu->bp = rt_pop16(cpu);
}
