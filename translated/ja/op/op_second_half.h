// What the opening's pictures, plane copies, text layer and scenes (the
// entries from the picture calls at 0AEEh to the caption at 372Ch) share.
#pragma once
#include "translated/ja/op/op.h"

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
