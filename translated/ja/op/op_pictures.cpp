// The opening's pictures: decoding through the loaded picture decoder into
// the drawn page or into picture buffers, rectangle and line copies from the
// buffers to the four planes, the flash of a preloaded picture, the packed
// 432x300 window and the page-to-page window copy.
#include "translated/ja/op/op_second_half.h"

// ---------------------------------------------------------------------------
// The tick wait.

// PUSHF; PUSHA; MOV DX,n; MOV CX,[3A1Ah]; loop: MOV BX,[3A1Ah]; SUB BX,CX;
// CMP BX,DX; JAE done; MOV AH,01h; INT 18h; CMP BH,1; JNZ loop (the
// polling point poll_ip); done: POPA; POPF.
static void op_tick_wait_from(CpuState* cpu, uint16_t poll_ip);

void op_tick_wait(CpuState* cpu, uint16_t ticks, uint16_t poll_ip) {
    // PUSHF; PUSHA; MOV DX,n; MOV CX,[3A1Ah]
    cpu->cycles += 4;
    rt_pushf(cpu);
    rt_pusha(cpu);
    cpu->dx = ticks;
    op_tick_wait_from(cpu, poll_ip);
}

void op_tick_wait_dx(CpuState* cpu, uint16_t poll_ip) {
    // PUSHF; PUSHA; MOV CX,[3A1Ah]
    cpu->cycles += 3;
    rt_pushf(cpu);
    rt_pusha(cpu);
    op_tick_wait_from(cpu, poll_ip);
}

// The wait from its MOV CX,[3A1Ah] on, DX ticks.
static void op_tick_wait_from(CpuState* cpu, uint16_t poll_ip) {
    cpu->cx = op_read16(cpu, cpu->cs, OP_TICKS);
    for (;;) {
        // MOV BX,[3A1Ah]; SUB BX,CX; CMP BX,DX; JAE done (the CMP replaces
        // all of the SUB's flags)
        cpu->cycles += 4;
        cpu->bx = (uint16_t)(op_read16(cpu, cpu->cs, OP_TICKS) - cpu->cx);
        op_sub16(cpu, cpu->bx, cpu->dx);
        if (rt_jae(cpu)) break;
        // MOV AH,01h; INT 18h; CMP BH,1; JNZ loop
        cpu->cycles += 4;
        rt_set_ah(cpu, 0x01);
        dos_int(cpu, 0x18);
        op_sub8(cpu, rt_hi(cpu->bx), 1);
        op_poll(cpu, poll_ip);
        if (rt_jz(cpu)) break;
    }
    // POPA; POPF
    cpu->cycles += 2;
    rt_popa(cpu);
    rt_popf_irq(cpu);
}

// ---------------------------------------------------------------------------
// Decoding.

// Far call of the decoder through the far pointer at 39FEh.
static void op_call_decoder(CpuState* cpu, uint16_t return_ip) {
    rt_far_call_ptr(cpu, cpu->cs, OP_DECODER_OFF, return_ip);
}

// INT 21h AH=49h on the block in DS (PUSH DS; POP ES).
static void op_free_ds_block(CpuState* cpu) {
    cpu->cycles += 4;
    cpu->es = cpu->ds;
    rt_set_ah(cpu, 0x49);
    dos_int(cpu, 0x21);
}

// op_0aee and op_0b25: the file DS:DX read by op_load_file, decoded with AL
// = mode, its block freed after a good decode; CF of the last step.
static void op_decode_file(CpuState* cpu, uint8_t mode, uint16_t load_ret, uint16_t decode_ret) {
    cpu->cycles += 4;
    op_push_all(cpu);
    RT_NEAR_CALL(cpu, op_07cf, load_ret);
    cpu->cycles += 1;
    if (!rt_jc(cpu)) {
        cpu->cycles += 3;
        cpu->ds = cpu->ax;
        rt_set_al(cpu, mode);
        op_call_decoder(cpu, decode_ret);
        cpu->cycles += 1;
        if (!rt_jc(cpu)) op_free_ds_block(cpu);
    }
    cpu->cycles += 4;
    op_pop_all(cpu);
    rt_ret(cpu, 0);
}

void op_0aee(CpuState* cpu) { op_decode_file(cpu, 0, 0x0AF4, 0x0AFF); }
void op_0b25(CpuState* cpu) { op_decode_file(cpu, 1, 0x0B2B, 0x0B36); }

// op_0b0d and op_0b44: the picture already in memory at DS decoded with AL =
// mode; its block freed after a good decode.
static void op_decode_block(CpuState* cpu, uint8_t mode, uint16_t decode_ret) {
    cpu->cycles += 5;
    op_push_all(cpu);
    rt_set_al(cpu, mode);
    op_call_decoder(cpu, decode_ret);
    cpu->cycles += 1;
    if (!rt_jc(cpu)) op_free_ds_block(cpu);
    cpu->cycles += 4;
    op_pop_all(cpu);
    rt_ret(cpu, 0);
}

void op_0b0d(CpuState* cpu) { op_decode_block(cpu, 0, 0x0B17); }
void op_0b44(CpuState* cpu) { op_decode_block(cpu, 1, 0x0B4E); }

// ---------------------------------------------------------------------------
// Rectangle from plane buffers to VRAM.

// DX lines of CX bytes from DS:SI to ES:DI, both with lines of 80 bytes (BP =
// 80 - width); an odd width moves its last byte singly.
static void op_rect_plane(CpuState* cpu, uint16_t poll_ip) {
    // MOV AX,CX
    cpu->cycles += 1;
    cpu->ax = cpu->cx;
    do {
        // MOV CX,AX; SHR CX,1; REP MOVSW; ADC CX,CX (CX := the carry); REP
        // MOVSB; ADD SI,BP; ADD DI,BP; DEC DX; JNZ. The carry and the flags
        // of ADD DI,BP and DEC DX are read; ADD SI,BP replaces the others.
        cpu->cycles += 9;
        cpu->cx = cpu->ax;
        uint16_t odd = cpu->cx & 1;
        cpu->cx >>= 1;
        rt_rep_movsw(cpu);
        cpu->cx = odd;
        rt_rep_movsb(cpu);
        cpu->si = (uint16_t)(cpu->si + cpu->bp);
        cpu->di = op_add16(cpu, cpu->di, cpu->bp);
        cpu->dx = op_dec16(cpu, cpu->dx);
        op_poll(cpu, poll_ip);
    } while (rt_jnz(cpu));
}

static void op_push_rect(CpuState* cpu) {
    op_push16(cpu, cpu->cx);
    op_push16(cpu, cpu->dx);
    op_push16(cpu, cpu->si);
    op_push16(cpu, cpu->di);
}

static void op_pop_rect(CpuState* cpu) {
    cpu->di = op_pop16(cpu);
    cpu->si = op_pop16(cpu);
    cpu->dx = op_pop16(cpu);
    cpu->cx = op_pop16(cpu);
}

// Rectangle AX (bytes), BX (line), CX (bytes), DX (lines) of the plane
// buffers at DS, +800h, +1000h, +1800h to the drawn page at DI, or where it
// lies in the buffer when DI = FFFFh; lines of 80 bytes on both sides.
void op_0bb0(CpuState* cpu) {
    // PUSHF; PUSHA; PUSH DS; PUSH ES; CLD; SI := 80 x BX + AX (MOV SI,BX; SHL
    // SI,2; ADD SI,BX; SHL SI,4; ADD SI,AX); CMP DI,FFFFh; JNZ
    cpu->cycles += 12;
    rt_pushf(cpu);
    op_push_all(cpu);
    rt_cld(cpu);
    cpu->si = (uint16_t)(((uint16_t)((uint16_t)(cpu->bx << 2) + cpu->bx) << 4) + cpu->ax);
    op_sub16(cpu, cpu->di, 0xFFFF);
    if (rt_jz(cpu)) {
        // MOV DI,SI
        cpu->cycles += 1;
        cpu->di = cpu->si;
    }
    // MOV BP,80; SUB BP,CX; PUSH CX; PUSH DX; PUSH SI; PUSH DI; MOV AX,A800h;
    // MOV ES,AX
    cpu->cycles += 8;
    cpu->bp = op_sub16(cpu, 80, cpu->cx);
    op_push_rect(cpu);
    cpu->es = OP_PLANE0;
    op_rect_plane(cpu, 0x0BE9);
    static const uint16_t planes[2] = {OP_PLANE1, OP_PLANE2};
    static const uint16_t polls[2] = {0x0C10, 0x0C37};
    for (int i = 0; i < 2; i++) {
        // POP DI; POP SI; POP DX; POP CX; MOV AX,DS; ADD AX,0800h; MOV DS,AX;
        // PUSH CX; PUSH DX; PUSH SI; PUSH DI; MOV AX,plane; MOV ES,AX
        cpu->cycles += 13;
        op_pop_rect(cpu);
        cpu->ax = op_add16(cpu, cpu->ds, 0x800);
        cpu->ds = cpu->ax;
        op_push_rect(cpu);
        cpu->es = planes[i];
        op_rect_plane(cpu, polls[i]);
    }
    // POP DI; POP SI; POP DX; POP CX; MOV AX,DS; ADD AX,0800h; MOV DS,AX; MOV
    // AX,E000h; MOV ES,AX
    cpu->cycles += 9;
    op_pop_rect(cpu);
    cpu->ax = op_add16(cpu, cpu->ds, 0x800);
    cpu->ds = cpu->ax;
    cpu->es = OP_PLANE3;
    op_rect_plane(cpu, 0x0C5A);
    // POP ES; POP DS; POPA; POPF; RET
    cpu->cycles += 5;
    op_pop_all(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Flash of a preloaded picture over the background.

// Flash: picture AX of the segment list decoded onto the shown page, its
// palette P1 programmed, BX ticks; flip, the rectangle repaired on that page
// from buffer 1, P1 again, DX ticks. CF = 1 when the decoder rejected it.
void op_1669(CpuState* cpu) {
    uint16_t cs = cpu->cs;
    // PUSHA; PUSH DS; PUSH ES; MOV CS:[1723h],BX; MOV CS:[1725h],DX; MOV
    // BX,AX; SHL BX,1; ADD BX,176Fh; PUSH CS; POP ES; MOV AL,CS:[39EEh]; OUT
    // A6h,AL; MOV DS,CS:[BX]; MOV AL,0; MOV DI,3A2Ch; CALL FAR CS:[39FEh]
    // (the decoder gets the flags of the ADD)
    cpu->cycles += 16;
    op_push_all(cpu);
    op_write16(cpu, cs, 0x1723, cpu->bx);
    op_write16(cpu, cs, 0x1725, cpu->dx);
    cpu->bx = op_add16(cpu, (uint16_t)(cpu->ax << 1), OP_SEGMENT_LIST);
    cpu->es = cs;
    rt_set_al(cpu, op_read8(cpu, cs, OP_SHOWN_PAGE));
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    cpu->ds = op_read16(cpu, cs, cpu->bx);
    rt_set_al(cpu, 0);
    cpu->di = OP_P1;
    op_call_decoder(cpu, 0x1694);
    // MOV SI,CS; MOV DS,SI; MOV ES,SI; the rectangle stored; MOV AL,[39EFh];
    // OUT A6h,AL; JC
    cpu->cycles += 10;
    cpu->si = cs;
    cpu->ds = cs;
    cpu->es = cs;
    op_write16(cpu, cs, 0x177F, cpu->ax);
    op_write16(cpu, cs, 0x1781, cpu->bx);
    op_write16(cpu, cs, 0x1783, cpu->cx);
    op_write16(cpu, cs, 0x1785, cpu->dx);
    rt_set_al(cpu, op_read8(cpu, cs, OP_DRAWN_PAGE));
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    if (rt_jc(cpu)) goto done;
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, 0);
    cpu->si = OP_P1;
    RT_NEAR_CALL(cpu, op_0cff, 0x16B8);
    op_tick_wait(cpu, op_read16(cpu, cs, 0x1723), 0x16D3);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, op_0a48, 0x16DA);
    cpu->cycles += 7;
    cpu->ax = op_read16(cpu, cs, 0x177F);
    cpu->bx = op_read16(cpu, cs, 0x1781);
    cpu->cx = op_read16(cpu, cs, 0x1783);
    cpu->dx = op_read16(cpu, cs, 0x1785);
    cpu->di = 0xFFFF;
    cpu->ds = op_read16(cpu, cs, OP_BUFFER1);
    RT_NEAR_CALL(cpu, op_0bb0, 0x16F3);
    // MOV AX,CS; MOV DS,AX; MOV BL,0; MOV SI,3A2Ch; CALL 0CFFh
    cpu->cycles += 5;
    cpu->ax = cs;
    cpu->ds = cs;
    rt_set_lo(&cpu->bx, 0);
    cpu->si = OP_P1;
    RT_NEAR_CALL(cpu, op_0cff, 0x16FF);
    op_tick_wait(cpu, op_read16(cpu, cs, 0x1725), 0x171A);
    cpu->cycles += 1;
    rt_clc(cpu);
done:
    cpu->cycles += 4;
    op_pop_all(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Whole-buffer and line copies.

// Picture buffer 1 copied to picture buffer 2, plane by plane.
void op_1727(CpuState* cpu) {
    cpu->cycles += 8;
    rt_pushf(cpu);
    op_push_all(cpu);
    uint16_t cs = cpu->cs;
    cpu->ds = op_read16(cpu, cs, OP_BUFFER1);
    cpu->es = op_read16(cpu, cs, OP_BUFFER2);
    rt_cld(cpu);
    RT_NEAR_CALL(cpu, op_1747, 0x1739);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, op_1747, 0x173C);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, op_1747, 0x173F);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, op_1747, 0x1742);
    cpu->cycles += 5;
    op_pop_all(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// REP MOVSW of 4000h words from DS:0 to ES:0; both segments on by 800h.
void op_1747(CpuState* cpu) {
    cpu->cycles += 11;
    cpu->cx = 0x4000;
    cpu->si = 0;
    cpu->di = 0;
    rt_rep_movsw(cpu);
    cpu->ax = (uint16_t)(cpu->ds + 0x800);
    cpu->ds = cpu->ax;
    // The caller sees the flags of the second ADD.
    cpu->ax = op_add16(cpu, cpu->es, 0x800);
    cpu->es = cpu->ax;
    rt_ret(cpu, 0);
}

// The 80-byte line at AX of picture buffer 2 to the same offset of the four
// drawn planes.
void op_289f(CpuState* cpu) {
    static const uint16_t planes[4] = {OP_PLANE0, OP_PLANE1, OP_PLANE2, OP_PLANE3};
    static const uint16_t offsets[4] = {0x2000, 0x2800, 0x3000, 0x3800};
    static const uint16_t rets[4] = {0x28AF, 0x28B8, 0x28C1, 0x28CA};
    cpu->cycles += 5;
    op_push16(cpu, cpu->cx);
    op_push16(cpu, cpu->si);
    op_push16(cpu, cpu->di);
    cpu->si = cpu->ax;
    cpu->di = cpu->ax;
    for (int i = 0; i < 4; i++) {
        cpu->cycles += 3;
        cpu->dx = planes[i];
        cpu->ax = offsets[i];
        RT_NEAR_CALL(cpu, op_28ce, rets[i]);
    }
    cpu->cycles += 4;
    cpu->di = op_pop16(cpu);
    cpu->si = op_pop16(cpu);
    cpu->cx = op_pop16(cpu);
    rt_ret(cpu, 0);
}

// 40 words from (buffer 1 + AX):SI to DX:DI; SI and DI kept.
void op_28ce(CpuState* cpu) {
    cpu->cycles += 10;
    op_push16(cpu, cpu->si);
    op_push16(cpu, cpu->di);
    cpu->es = cpu->dx;
    // The caller sees the flags of the ADD.
    cpu->ax = op_add16(cpu, cpu->ax, op_read16(cpu, cpu->cs, OP_BUFFER1));
    cpu->ds = cpu->ax;
    cpu->cx = 40;
    rt_rep_movsw(cpu);
    cpu->di = op_pop16(cpu);
    cpu->si = op_pop16(cpu);
    rt_ret(cpu, 0);
}

// Two lines at SI of picture buffer 1 to DI of the four drawn planes.
void op_36c1(CpuState* cpu) {
    static const uint16_t offsets[4] = {0x0000, 0x0800, 0x1000, 0x1800};
    static const uint16_t planes[4] = {OP_PLANE0, OP_PLANE1, OP_PLANE2, OP_PLANE3};
    static const uint16_t rets[4] = {0x36CE, 0x36D7, 0x36E0, 0x36E9};
    cpu->cycles += 4;
    op_push_all(cpu);
    rt_cld(cpu);
    for (int i = 0; i < 4; i++) {
        cpu->cycles += 3;
        cpu->ax = offsets[i];
        cpu->bx = planes[i];
        RT_NEAR_CALL(cpu, op_36ed, rets[i]);
    }
    cpu->cycles += 4;
    op_pop_all(cpu);
    rt_ret(cpu, 0);
}

// 80 words from (buffer 1 + AX):SI to BX:DI; SI and DI kept.
void op_36ed(CpuState* cpu) {
    // The caller sees the flags of the ADD.
    cpu->cycles += 10;
    cpu->ax = op_add16(cpu, cpu->ax, op_read16(cpu, cpu->cs, OP_BUFFER1));
    cpu->ds = cpu->ax;
    cpu->es = cpu->bx;
    op_push16(cpu, cpu->si);
    op_push16(cpu, cpu->di);
    cpu->cx = 80;
    rt_rep_movsw(cpu);
    cpu->di = op_pop16(cpu);
    cpu->si = op_pop16(cpu);
    rt_ret(cpu, 0);
}

// REP STOSW of 80 words of AX at BX:DI; DI kept.
void op_3722(CpuState* cpu) {
    cpu->cycles += 6;
    op_push16(cpu, cpu->di);
    cpu->es = cpu->bx;
    cpu->cx = 80;
    rt_rep_stosw(cpu);
    cpu->di = op_pop16(cpu);
    rt_ret(cpu, 0);
}

// 160 bytes at BX cleared in the four drawn planes.
void op_3700(CpuState* cpu) {
    static const uint16_t planes[4] = {OP_PLANE0, OP_PLANE1, OP_PLANE2, OP_PLANE3};
    static const uint16_t rets[4] = {0x370D, 0x3713, 0x3719, 0x371F};
    cpu->cycles += 5;
    rt_pusha(cpu);
    op_push16(cpu, cpu->es);
    rt_cld(cpu);
    cpu->di = cpu->bx;
    // XOR AX,AX: the caller sees its flags
    cpu->ax = op_logic16(cpu, 0);
    for (int i = 0; i < 4; i++) {
        cpu->cycles += 2;
        cpu->bx = planes[i];
        RT_NEAR_CALL(cpu, op_3722, rets[i]);
    }
    cpu->cycles += 3;
    cpu->es = op_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Buffer combination and the interlaced wipe.

// Picture buffer 2 := buffer 2 XOR buffer 1 over lines 50-349, plane by plane.
void op_28e1(CpuState* cpu) {
    static const uint16_t offsets[4] = {0x0000, 0x0800, 0x1000, 0x1800};
    static const uint16_t rets[4] = {0x28EC, 0x28F2, 0x28F8, 0x28FE};
    cpu->cycles += 5;
    rt_pushf(cpu);
    op_push_all(cpu);
    rt_cld(cpu);
    for (int i = 0; i < 4; i++) {
        cpu->cycles += 2;
        cpu->ax = offsets[i];
        RT_NEAR_CALL(cpu, op_2903, rets[i]);
    }
    cpu->cycles += 5;
    op_pop_all(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// One plane (AX paragraphs into the buffers) of that XOR: 300 lines of 40
// times LODSW; XOR AX,ES:[DI]; STOSW. A line's 200 bytes lie beyond the
// LOOP's reach: it jumps on to a near jump back (29E3h), over the RET.
void op_2903(CpuState* cpu) {
    // ADD AX,SS:[39FAh]; MOV DS,AX; ADD AX,2000h; MOV ES,AX; MOV SI,0FA0h;
    // MOV DI,0FA0h; MOV CX,012Ch (the XORs replace the ADDs' flags)
    cpu->cycles += 7;
    cpu->ax = (uint16_t)(cpu->ax + op_read16(cpu, cpu->ss, OP_BUFFER1));
    cpu->ds = cpu->ax;
    cpu->ax = (uint16_t)(cpu->ax + 0x2000);
    cpu->es = cpu->ax;
    cpu->si = 0x0FA0;
    cpu->di = 0x0FA0;
    cpu->cx = 0x012C;
    for (;;) {
        // 40 x (LODSW; XOR AX,ES:[DI]; STOSW); LOOP 29E3h
        cpu->cycles += 121;
        for (int i = 0; i < 40; i++) {
            op_lodsw(cpu);
            cpu->ax ^= op_read16(cpu, cpu->es, cpu->di);
            op_stosw(cpu);
        }
        op_logic16(cpu, cpu->ax);
        if (--cpu->cx == 0) break;
        // JMP 2918h
        cpu->cycles += 1;
        op_poll(cpu, 0x29E3);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// Interlaced wipe: per pass the next even line from 50 down and the next
// odd line from 349 up of buffer 2 onto both pages, one tick a pass, 150
// passes; CF = 1 at the first skip.
void op_2845(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CLD; MOV SI,0FA0h; MOV DI,6D10h; MOV CX,96h
    cpu->cycles += 7;
    op_push_all(cpu);
    rt_cld(cpu);
    cpu->si = 0x0FA0;
    cpu->di = 0x6D10;
    cpu->cx = 0x0096;
    do {
        cpu->cycles += 2;
        cpu->ax = cpu->si;
        RT_NEAR_CALL(cpu, op_289f, 0x2857);
        cpu->cycles += 2;
        cpu->ax = cpu->di;
        RT_NEAR_CALL(cpu, op_289f, 0x285C);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, op_0a48, 0x285F);
        cpu->cycles += 2;
        cpu->ax = cpu->si;
        RT_NEAR_CALL(cpu, op_289f, 0x2864);
        cpu->cycles += 2;
        cpu->ax = cpu->di;
        RT_NEAR_CALL(cpu, op_289f, 0x2869);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, op_0a48, 0x286C);
        cpu->cycles += 2;
        // ADD SI,00A0h; SUB DI,00A0h: the wait's PUSHF saves the flags of
        // the SUB
        cpu->si = (uint16_t)(cpu->si + 0xA0);
        cpu->di = op_sub16(cpu, cpu->di, 0xA0);
        // The wait's JNZ at 2890h: its POPA, POPF and the CALL bring the
        // skip test's return to 2897h.
        op_tick_wait(cpu, 1, 0x2890);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, op_0277, 0x2897);
        // JC 289Bh
        cpu->cycles += 1;
        if (rt_jc(cpu)) break;
        // LOOP 2849h
        cpu->cycles += 1;
        op_poll(cpu, 0x2899);
    } while (--cpu->cx != 0);
    cpu->cycles += 4;
    op_pop_all(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The page window and the packed window.

// The 56 x 300 window from line 50, byte 10 of page AL copied to the other
// page in all four planes; the access page is left at AL.
void op_344d(CpuState* cpu) {
    static const uint16_t planes[4] = {OP_PLANE0, OP_PLANE1, OP_PLANE2, OP_PLANE3};
    static const uint16_t rets[4] = {0x3459, 0x345F, 0x3465, 0x346B};
    cpu->cycles += 5;
    rt_pushf(cpu);
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    rt_cld(cpu);
    rt_set_ah(cpu, 1);
    for (int i = 0; i < 4; i++) {
        cpu->cycles += 2;
        cpu->bx = planes[i];
        RT_NEAR_CALL(cpu, op_346f, rets[i]);
    }
    cpu->cycles += 4;
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// That window in the plane BX: eight bytes at a time read from page AL and
// written to page AL XOR AH.
void op_346f(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->ds = cpu->bx;
    cpu->cx = 300;
    cpu->si = 0x0FAA;
    do {
        cpu->cycles += 2;
        op_push16(cpu, cpu->cx);
        cpu->cx = 7;
        do {
            // OUT A6h,AL; XOR AL,AH; four words read; OUT A6h,AL; XOR AL,AH;
            // four words written; ADD SI,8; LOOP
            cpu->cycles += 14;
            uint8_t al = rt_al(cpu), ah = rt_hi(cpu->ax);
            pc98_out8(cpu, 0xA6, al);
            rt_set_al(cpu, (uint8_t)(al ^ ah));
            cpu->bx = op_read16(cpu, cpu->ds, cpu->si);
            cpu->dx = op_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 2));
            cpu->di = op_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 4));
            cpu->bp = op_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 6));
            pc98_out8(cpu, 0xA6, rt_al(cpu));
            rt_set_al(cpu, al);
            op_write16(cpu, cpu->ds, cpu->si, cpu->bx);
            op_write16(cpu, cpu->ds, (uint16_t)(cpu->si + 2), cpu->dx);
            op_write16(cpu, cpu->ds, (uint16_t)(cpu->si + 4), cpu->di);
            op_write16(cpu, cpu->ds, (uint16_t)(cpu->si + 6), cpu->bp);
            cpu->si = op_add16(cpu, cpu->si, 8);
            op_poll(cpu, 0x349C);
        } while (--cpu->cx != 0);
        cpu->cycles += 3;
        cpu->si = op_add16(cpu, cpu->si, 24);
        cpu->cx = op_pop16(cpu);
        op_poll(cpu, 0x34A2);
    } while (--cpu->cx != 0);
    cpu->cycles += 2;
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    rt_ret(cpu, 0);
}

// The packed window at buffer 1 + AX paragraphs into the drawn page.
void op_34a7(CpuState* cpu) {
    static const uint16_t planes[4] = {OP_PLANE0, OP_PLANE1, OP_PLANE2, OP_PLANE3};
    static const uint16_t rets[4] = {0x34BB, 0x34C1, 0x34C7, 0x34CD};
    // PUSHA; PUSH DS; PUSH ES; ADD AX,[39FAh]; MOV DS,AX; MOV BP,26; XOR
    // SI,SI (the plane copies replace the flags)
    cpu->cycles += 7;
    op_push_all(cpu);
    cpu->ax = (uint16_t)(cpu->ax + op_read16(cpu, cpu->cs, OP_BUFFER1));
    cpu->ds = cpu->ax;
    cpu->bp = 26;
    cpu->si = 0;
    for (int i = 0; i < 4; i++) {
        cpu->cycles += 2;
        cpu->ax = planes[i];
        RT_NEAR_CALL(cpu, op_34d1, rets[i]);
    }
    cpu->cycles += 4;
    op_pop_all(cpu);
    rt_ret(cpu, 0);
}

// 300 lines of 54 bytes between a plane at offset 0FB0h and a packed
// window: the plane side's offset register steps over the rest of each line
// (BP = 26), the packed side runs on.
static void op_window_lines(CpuState* cpu, uint16_t* plane_side, uint16_t poll_ip) {
    cpu->dx = 300;
    do {
        cpu->cycles += 5;
        cpu->cx = 27;
        rt_rep_movsw(cpu);
        // ADD reg,BP; DEC DX: the carry of the ADD stays
        *plane_side = op_add16(cpu, *plane_side, cpu->bp);
        cpu->dx = op_dec16(cpu, cpu->dx);
        op_poll(cpu, poll_ip);
    } while (cpu->dx != 0);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// Packed window to the plane AX.
void op_34d1(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->es = cpu->ax;
    cpu->di = 0x0FB0;
    op_window_lines(cpu, &cpu->di, 0x34E1);
}

// File DS:DX decoded into the drawn page (palette P1), its 432 x 300 window
// packed plane after plane at buffer 1 + AX paragraphs.
void op_34e4(CpuState* cpu) {
    static const uint16_t planes[4] = {OP_PLANE0, OP_PLANE1, OP_PLANE2, OP_PLANE3};
    static const uint16_t rets[4] = {0x3502, 0x3508, 0x350E, 0x3514};
    cpu->cycles += 5;
    op_push_all(cpu);
    cpu->di = OP_P1;
    RT_NEAR_CALL(cpu, op_0aee, 0x34ED);
    cpu->cycles += 1;
    if (!rt_jc(cpu)) {
        // ADD AX,CS:[39FAh]; MOV ES,AX; MOV AX,A800h; MOV DI,0; MOV BP,26;
        // CALL 3519h (the first plane with the AX loaded here)
        cpu->cycles += 6;
        cpu->ax = (uint16_t)(cpu->ax + op_read16(cpu, cpu->cs, OP_BUFFER1));
        cpu->es = cpu->ax;
        cpu->ax = OP_PLANE0;
        cpu->di = 0;
        cpu->bp = 26;
        RT_NEAR_CALL(cpu, op_3519, rets[0]);
        for (int i = 1; i < 4; i++) {
            cpu->cycles += 2;
            cpu->ax = planes[i];
            RT_NEAR_CALL(cpu, op_3519, rets[i]);
        }
        cpu->cycles += 1;
        rt_clc(cpu);
    }
    cpu->cycles += 4;
    op_pop_all(cpu);
    rt_ret(cpu, 0);
}

// The window of plane AX packed to ES:DI.
void op_3519(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->ds = cpu->ax;
    cpu->si = 0x0FB0;
    op_window_lines(cpu, &cpu->si, 0x3529);
}
