// The opening's pictures, plane copies, text layer and scenes: the entries
// from the picture calls (0AEEh) to the caption (372Ch), besides the timing,
// file, music, palette and scroll routines declared in op.h.
#pragma once
#include "translated/ja/op/op.h"

// ---------------------------------------------------------------------------
// Pictures and plane copies.

void op_0aee(CpuState* cpu);  // file DS:DX decoded into the drawn page, palette to ES:DI
void op_0b0d(CpuState* cpu);  // picture in memory (DS) decoded into the drawn page
void op_0b25(CpuState* cpu);  // file DS:DX decoded into the plane buffers at BX
void op_0b44(CpuState* cpu);  // picture in memory (DS) decoded into the plane buffers at BX
void op_0bb0(CpuState* cpu);  // rectangle of plane buffers DS to the drawn page
void op_1669(CpuState* cpu);  // flash of picture AX of the segment list over the background
void op_1727(CpuState* cpu);  // picture buffer 1 copied to picture buffer 2
void op_1747(CpuState* cpu);  // one 32 KB plane DS to ES
void op_289f(CpuState* cpu);  // line AX of picture buffer 2 to the drawn planes
void op_28ce(CpuState* cpu);  // 80 bytes of one plane of picture buffer 1 + AX paragraphs
void op_28e1(CpuState* cpu);  // picture buffer 2 XOR picture buffer 1, lines 50-349
void op_2903(CpuState* cpu);  // one plane of that XOR
void op_2845(CpuState* cpu);  // interlaced wipe of picture buffer 2 onto both pages
void op_344d(CpuState* cpu);  // page window of page AL to the other page
void op_346f(CpuState* cpu);  // that window in one plane
void op_34a7(CpuState* cpu);  // packed window at buffer 1 + AX paragraphs to the drawn page
void op_34d1(CpuState* cpu);  // one plane of a packed window to VRAM
void op_34e4(CpuState* cpu);  // file decoded into the drawn page, its window packed
void op_3519(CpuState* cpu);  // one plane of the window packed
void op_36c1(CpuState* cpu);  // two lines of picture buffer 1 to the drawn planes
void op_36ed(CpuState* cpu);  // two lines of one plane
void op_3700(CpuState* cpu);  // two lines at BX cleared in the drawn planes
void op_3722(CpuState* cpu);  // 80 words of AX at BX:DI

// ---------------------------------------------------------------------------
// Text layer (op_10c2 and op_11dd are declared in op.h).

void op_1109(CpuState* cpu);  // one user-defined glyph into the CG RAM
void op_1137(CpuState* cpu);  // bars at the top and bottom
void op_1166(CpuState* cpu);  // one text row of 40 double-width cells
void op_119c(CpuState* cpu);  // rectangle of double-width cells
void op_2ee1(CpuState* cpu);  // wipe through the glyphs 7621h-7630h

// ---------------------------------------------------------------------------
// Scenes and the caption.

void op_128c(CpuState* cpu);
void op_1788(CpuState* cpu);
void op_19c8(CpuState* cpu);
void op_1acc(CpuState* cpu);
void op_1ba8(CpuState* cpu);
void op_1dde(CpuState* cpu);
void op_1ed6(CpuState* cpu);
void op_20b4(CpuState* cpu);
void op_21b6(CpuState* cpu);
void op_2374(CpuState* cpu);
void op_246c(CpuState* cpu);
void op_261a(CpuState* cpu);
void op_29e8(CpuState* cpu);
void op_2b34(CpuState* cpu);
void op_2c5a(CpuState* cpu);
void op_2d42(CpuState* cpu);
void op_2f14(CpuState* cpu);
void op_3020(CpuState* cpu);
void op_325e(CpuState* cpu);
void op_352c(CpuState* cpu);
void op_372c(CpuState* cpu);  // caption AL

// ---------------------------------------------------------------------------
// String instructions of this half beside those of op.h.

void op_stosw(CpuState* cpu);
void op_rep_movsb(CpuState* cpu);  // adds its repetitions to cycles

// PUSHA; PUSH DS; PUSH ES and its counterpart POP ES; POP DS; POPA, which
// most routines of this half begin and end with.
static inline void op_push_all(CpuState* cpu) {
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    op_push16(cpu, cpu->es);
}
static inline void op_pop_all(CpuState* cpu) {
    cpu->es = op_pop16(cpu);
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
}

// The tick wait that the scenes and several routines write out: PUSHF; PUSHA;
// DX := ticks; CX := tick counter; until (counter - CX) >= DX or a key is
// waiting (INT 18h AH=01h); POPA; POPF. poll_ip is the offset of its closing
// jump.
void op_tick_wait(CpuState* cpu, uint16_t ticks, uint16_t poll_ip);

// Offsets in the program segment that this half uses.
enum : uint16_t {
    OP_SCENE_SS = 0x3A24,
    OP_SCENE_SP = 0x3A28,
    OP_HOOK_OFF = 0x3A12,
    OP_HOOK_SEG = 0x3A14,
    OP_RETRACES = 0x3A16,  // low word of the retrace counter
    OP_TICKS = 0x3A1A,
    OP_FADE_RUN = 0x39DB,
    OP_FADE_LEVEL = 0x39DC,
    OP_FADE_LAST = 0x39DD,
    OP_FADE_STEP = 0x39DE,
    OP_FADE_RATE = 0x39DF,
    OP_FADE_COUNT = 0x39E0,
    OP_FADE_PALETTE = 0x39E1,
    OP_SCROLL_COUNT = 0x39E3,
    OP_SCROLL_RATE = 0x39E4,
    OP_SCROLL_RUN = 0x39E5,
    OP_SCROLL_STEPS = 0x39E6,
    OP_SCROLL_LINES = 0x39E8,
    OP_CYCLE_COUNT = 0x39EA,
    OP_CYCLE_PHASE = 0x39EB,
    OP_CYCLE_SCRIPT = 0x39EC,
    OP_SHOWN_PAGE = 0x39EE,
    OP_DRAWN_PAGE = 0x39EF,
    OP_KEPT1 = 0x39F2,
    OP_KEPT2 = 0x39F4,
    OP_KEPT3 = 0x39F6,
    OP_KEPT4 = 0x39F8,
    OP_BUFFER1 = 0x39FA,
    OP_BUFFER2 = 0x39FC,
    OP_DECODER_OFF = 0x39FE,
    OP_DECODER_SEG = 0x3A00,
    OP_PALETTE_START = 0x399E,
    OP_PALETTE_ALT = 0x396E,
    OP_P1 = 0x3A2C,
    OP_P2 = 0x3A5C,
    OP_P3 = 0x3A8C,
    OP_P4 = 0x3ABC,
    OP_P5 = 0x3AEC,
    OP_NAME_LIST = 0x175F,
    OP_SEGMENT_LIST = 0x176F,
    OP_CAPTION_NAME = 0x37A5,
    OP_HOOK_NONE = 0x03A4,
    OP_HOOK_FADE = 0x0DAB,
    OP_HOOK_SCROLL = 0x0F24,
    OP_HOOK_CYCLE = 0x190F,
};

// The plane segments of the access page, colour bits 0 to 3.
enum : uint16_t { OP_PLANE0 = 0xA800, OP_PLANE1 = 0xB000, OP_PLANE2 = 0xB800, OP_PLANE3 = 0xE000 };
