// Drawing through the GRCG on the drawing page: filled boxes, the frame with
// its drop shadow around a picture, the checkerboard darkening of a picture,
// the upward scroll of the text window (lines 336-399) and rectangle copies
// between and within the pages. A picture's rectangle comes from the header
// of its MAG data in memory (the first 00h byte and the words at +4 x1, +6
// y1, +8 x2, +10 y2): origin byte O = y1 x 80 + x1 / 8, width W = x2 / 8 -
// x1 / 8 + 1 bytes, height H = y2 - y1 + 1 lines.
#include "translated/ja/vorada/vorada.h"

// The header search: DS:BX from the start given to the first 00h byte, DS
// raised by 1000h each time BX wraps; ZF set at the end.
void vorada_33e5(CpuState* cpu) {
    // CLD
    cpu->cycles += 1;
    rt_cld(cpu);
    for (;;) {
        // CMP byte [BX],0; JE 33F9h
        cpu->cycles += 2;
        vorada_cmp8(cpu, vorada_read8(cpu, cpu->ds, cpu->bx), 0);
        if (rt_je(cpu)) break;
        // INC BX; JNZ 33E6h
        cpu->cycles += 2;
        cpu->bx = vorada_inc16(cpu, cpu->bx);
        vorada_poll(cpu, 0x33EC);
        if (rt_jnz(cpu)) continue;
        // PUSH AX; MOV AX,DS; ADD AX,1000h; MOV DS,AX; POP AX; JMP 33E6h
        cpu->cycles += 6;
        vorada_push16(cpu, cpu->ax);
        cpu->ax = cpu->ds;
        cpu->ax = vorada_add16(cpu, cpu->ax, 0x1000);
        cpu->ds = cpu->ax;
        cpu->ax = vorada_pop16(cpu);
        vorada_poll(cpu, 0x33F7);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// MOV DI,[BX+6]; SHL DI,2; ADD DI,[BX+6]; SHL DI,4; MOV AX,[BX+4]; SHR AX,3;
// ADD DI,AX: DI = the origin byte O of the header at DS:BX (7 instructions).
static void origin_of_header(CpuState* cpu) {
    uint16_t y1 = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 6));
    cpu->di = rt_shl16(cpu, y1, 2);
    cpu->di = vorada_add16(cpu, cpu->di, vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 6)));
    cpu->di = rt_shl16(cpu, cpu->di, 4);
    cpu->ax = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 4));
    cpu->ax = rt_shr16(cpu, cpu->ax, 3);
    cpu->di = vorada_add16(cpu, cpu->di, cpu->ax);
}

// MOV CX,[BX+8]; SHR CX,3; MOV AX,[BX+4]; SHR AX,3; SUB CX,AX; INC CX:
// CX = the width W in bytes (6 instructions).
static void width_of_header(CpuState* cpu) {
    cpu->cx = rt_shr16(cpu, vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 8)), 3);
    cpu->ax = rt_shr16(cpu, vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 4)), 3);
    cpu->cx = vorada_sub16(cpu, cpu->cx, cpu->ax);
    cpu->cx = vorada_inc16(cpu, cpu->cx);
}

// MOV AX,[BX+10]; SUB AX,[BX+6]; INC AX; MOV DX,80; MUL DX:
// AX = H x 80, the offset of line H (5 instructions).
static void height_offset_of_header(CpuState* cpu) {
    cpu->ax = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 10));
    cpu->ax = vorada_sub16(cpu, cpu->ax, vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 6)));
    cpu->ax = vorada_inc16(cpu, cpu->ax);
    cpu->dx = 80;
    rt_mul16(cpu, cpu->dx);
}

// The origin of the picture at DS:DX into word 3421h (cels are placed
// relative to it). All registers kept but DS, which the header search raises
// when it crosses 64 KB.
void vorada_33fb(CpuState* cpu) {
    // PUSHA; MOV BX,DX; CALL 33E5h
    cpu->cycles += 3;
    rt_pusha(cpu);
    cpu->bx = cpu->dx;
    RT_NEAR_CALL(cpu, vorada_33e5, 0x3401);
    // DI = O; MOV CS:[3421h],DI; POPA; RET
    cpu->cycles += 10;
    origin_of_header(cpu);
    vorada_write16(cpu, cpu->cs, VORADA_ORIGIN, cpu->di);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// A box of colour AL: CX bytes wide from byte offset DI, DX lines, all four
// planes by the tile-write mode. All registers kept.
void vorada_43a4(CpuState* cpu) {
    // PUSHA; PUSH ES; XCHG AL,CL; CALL 3A76h
    cpu->cycles += 4;
    rt_pusha(cpu);
    vorada_push16(cpu, cpu->es);
    {
        uint8_t al = rt_al(cpu);
        rt_set_al(cpu, rt_lo(cpu->cx));
        rt_set_cl(cpu, al);
    }
    RT_NEAR_CALL(cpu, vorada_3a76, 0x43AB);
    // XCHG AL,CL; MOV AX,A800h; MOV ES,AX; MOV BX,80; SUB BX,CX; MOV BP,CX;
    // MOV AL,80h; OUT 7Ch,AL; CLD
    cpu->cycles += 9;
    {
        uint8_t al = rt_al(cpu);
        rt_set_al(cpu, rt_lo(cpu->cx));
        rt_set_cl(cpu, al);
    }
    cpu->ax = VORADA_PLANE_0;
    cpu->es = cpu->ax;
    cpu->bx = 80;
    cpu->bx = vorada_sub16(cpu, cpu->bx, cpu->cx);
    cpu->bp = cpu->cx;
    rt_set_al(cpu, 0x80);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    rt_cld(cpu);
    for (;;) {
        // MOV CX,BP; SHR CX,1; REP STOSW; RCL CX,1; REP STOSB (the odd byte)
        cpu->cycles += 5;
        cpu->cx = cpu->bp;
        cpu->cx = rt_shr16(cpu, cpu->cx, 1);
        rt_rep_stosw(cpu);
        cpu->cx = rt_rcl16(cpu, cpu->cx, 1);
        rt_rep_stosb(cpu);
        // ADD DI,BX; DEC DX; JNZ 43BEh
        cpu->cycles += 3;
        cpu->di = vorada_add16(cpu, cpu->di, cpu->bx);
        cpu->dx = vorada_dec16(cpu, cpu->dx);
        vorada_poll(cpu, 0x43CB);
        if (!rt_jnz(cpu)) break;
    }
    // MOV AL,0; OUT 7Ch,AL; POP ES; POPA; RET
    cpu->cycles += 5;
    rt_set_al(cpu, 0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    cpu->es = vorada_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The frame around a picture: four pixels on each side of its byte-aligned
// rectangle, the two next to the picture in the inner colour (AL of the
// call, byte 3802h), the outer two in the outer colour (AH, 3803h), and a
// checkerboard shadow of colour 0 twelve pixels right and eight lines down.

// The frame: AL = inner colour, AH = outer colour, DS:DX = the picture. All
// registers kept; the GRCG is off at the end.
void vorada_34cd(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CLD; MOV CS:[3802h],AX; MOV BX,DX; CALL 33E5h
    cpu->cycles += 7;
    vorada_save_all(cpu);
    rt_cld(cpu);
    vorada_write16(cpu, cpu->cs, VORADA_FRAME_INNER, cpu->ax);
    cpu->bx = cpu->dx;
    RT_NEAR_CALL(cpu, vorada_33e5, 0x34DA);
    // DI = O; MOV AX,A800h; MOV ES,AX; CALL 3518h
    cpu->cycles += 10;
    origin_of_header(cpu);
    cpu->ax = VORADA_PLANE_0;
    cpu->es = cpu->ax;
    static const TranslatedFn pieces[10] = {vorada_3518, vorada_355a, vorada_35ae, vorada_35fd,
                                            vorada_365e, vorada_3685, vorada_36a5, vorada_36db,
                                            vorada_370d, vorada_375c};
    for (int i = 0; i < 10; i++) {
        // CALL piece (the first counted above)
        if (i) cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pieces[i], (uint16_t)(0x34F6 + 3 * i));
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    vorada_restore_all_ret(cpu);
}

// MOV CL,CS:[colour]; CALL 3A76h (returning to ret_ip): 2 instructions.
static int frame_colour(CpuState* cpu, uint16_t colour, uint16_t ret_ip) {
    rt_set_cl(cpu, vorada_read8(cpu, cpu->cs, colour));
    return rt_near_call(cpu, vorada_3a76, ret_ip);
}

// One pass of a corner: MOV AL,C0h; OUT 7Ch,AL; MOV AL,pattern; MOV CX,lines;
// then per line MOV ES:[DI],AL; ADD DI,80; LOOP (key loop_at).
static void corner_lines(CpuState* cpu, uint8_t pattern, uint16_t lines, uint16_t loop_at) {
    cpu->cycles += 4;
    rt_set_al(cpu, 0xC0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    rt_set_al(cpu, pattern);
    cpu->cx = lines;
    do {
        cpu->cycles += 3;
        vorada_write8(cpu, cpu->es, cpu->di, rt_al(cpu));
        cpu->di = vorada_add16(cpu, cpu->di, 80);
        vorada_poll(cpu, loop_at);
        cpu->cx = (uint16_t)(cpu->cx - 1);
    } while (cpu->cx);
}

// The offsets of one corner piece.
struct CornerAt {
    uint16_t outer_return, outer_loop, inner_return, inner_loop;
    uint8_t outer_pattern, inner_pattern;
    uint16_t inner_back;  // DI -= this between the passes
};

// A corner from its outer pass, DI at its first line and DI's value at the
// piece's start on the stack: the outer pattern on four lines, the GRCG off,
// DI back to the first inner line, the inner pattern on two lines (the GRCG
// left on); POP DI; RET.
static void corner_passes(CpuState* cpu, const CornerAt* at) {
    // MOV CL,CS:[3803h]; CALL 3A76h
    cpu->cycles += 2;
    if (frame_colour(cpu, VORADA_FRAME_OUTER, at->outer_return)) return;
    corner_lines(cpu, at->outer_pattern, 4, at->outer_loop);
    // MOV AL,0; OUT 7Ch,AL; SUB DI,back; MOV CL,CS:[3802h]; CALL 3A76h
    cpu->cycles += 5;
    rt_set_al(cpu, 0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    cpu->di = vorada_sub16(cpu, cpu->di, at->inner_back);
    if (frame_colour(cpu, VORADA_FRAME_INNER, at->inner_return)) return;
    corner_lines(cpu, at->inner_pattern, 2, at->inner_loop);
    // POP DI; RET
    cpu->cycles += 2;
    cpu->di = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}

// Top left: column -1, lines -4 to -1 (0Fh) and -2, -1 (03h).
void vorada_3518(CpuState* cpu) {
    static const CornerAt at = {0x3525, 0x3534, 0x3546, 0x3555, 0x0F, 0x03, 160};
    // PUSH DI; SUB DI,321
    cpu->cycles += 2;
    vorada_push16(cpu, cpu->di);
    cpu->di = vorada_sub16(cpu, cpu->di, 321);
    corner_passes(cpu, &at);
}

// Top right: column W, lines -4 to -1 (F0h) and -2, -1 (C0h).
void vorada_355a(CpuState* cpu) {
    static const CornerAt at = {0x3578, 0x3587, 0x3599, 0x35A8, 0xF0, 0xC0, 160};
    // PUSH DI; CX = W; ADD DI,CX; SUB DI,320
    cpu->cycles += 9;
    vorada_push16(cpu, cpu->di);
    width_of_header(cpu);
    cpu->di = vorada_add16(cpu, cpu->di, cpu->cx);
    cpu->di = vorada_sub16(cpu, cpu->di, 320);
    corner_passes(cpu, &at);
}

// Bottom left: column -1, lines H to H + 3 (0Fh) and H, H + 1 (03h).
void vorada_35ae(CpuState* cpu) {
    static const CornerAt at = {0x35C6, 0x35D5, 0x35E7, 0x35F6, 0x0F, 0x03, 320};
    // PUSH DI; AX = H x 80; ADD DI,AX; DEC DI
    cpu->cycles += 8;
    vorada_push16(cpu, cpu->di);
    height_offset_of_header(cpu);
    cpu->di = vorada_add16(cpu, cpu->di, cpu->ax);
    cpu->di = vorada_dec16(cpu, cpu->di);
    corner_passes(cpu, &at);
}

// Bottom right: column W, lines H to H + 3 (F0h) and H, H + 1 (C0h); the line
// offset of H by shifts (H x 4, + H, x 16), so that 360Ah starts at the
// addition with AX = H x 4, DX = H and DI's start value on the stack.
static void bottom_right_from(CpuState* cpu, uint16_t at_ip) {
    static const CornerAt at = {0x362A, 0x3639, 0x364B, 0x365A, 0xF0, 0xC0, 320};
    if (at_ip == 0x35FD) {
        // PUSH DI; MOV AX,[BX+10]; SUB AX,[BX+6]; INC AX; MOV DX,AX; SHL AX,2
        cpu->cycles += 6;
        vorada_push16(cpu, cpu->di);
        cpu->ax = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 10));
        cpu->ax = vorada_sub16(cpu, cpu->ax, vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 6)));
        cpu->ax = vorada_inc16(cpu, cpu->ax);
        cpu->dx = cpu->ax;
        cpu->ax = rt_shl16(cpu, cpu->ax, 2);
    }
    // (360Ah) ADD AX,DX; SHL AX,4; ADD DI,AX; CX = W; ADD DI,CX
    cpu->cycles += 10;
    cpu->ax = vorada_add16(cpu, cpu->ax, cpu->dx);
    cpu->ax = rt_shl16(cpu, cpu->ax, 4);
    cpu->di = vorada_add16(cpu, cpu->di, cpu->ax);
    width_of_header(cpu);
    cpu->di = vorada_add16(cpu, cpu->di, cpu->cx);
    corner_passes(cpu, &at);
}
void vorada_35fd(CpuState* cpu) { bottom_right_from(cpu, 0x35FD); }
void vorada_360a(CpuState* cpu) { bottom_right_from(cpu, 0x360A); }

// Two lines of a horizontal band in one colour: MOV CL,CS:[colour];
// CALL 3A76h; CALL 37BDh; CALL 37BDh, returning to at[0], at[1], at[2]
// (the count of the first two instructions is the caller's).
static int band_lines(CpuState* cpu, uint16_t colour, const uint16_t at[3]) {
    if (frame_colour(cpu, colour, at[0])) return 1;
    for (int i = 1; i <= 2; i++) {
        cpu->cycles += 1;
        if (rt_near_call(cpu, vorada_37bd, at[i])) return 1;
    }
    return 0;
}

// Top edge: columns 0 to W - 1, lines -4, -3 outer and -2, -1 inner; from
// 3673h on, the inner pass with DI at line -2.
static void top_edge_from(CpuState* cpu, uint16_t at_ip) {
    static const uint16_t outer_at[3] = {0x366B, 0x366E, 0x3671}, inner_at[3] = {0x367B, 0x367E, 0x3681};
    if (at_ip == 0x365E) {
        // PUSH DI; SUB DI,320; MOV CL,CS:[3803h]; CALL 3A76h
        cpu->cycles += 4;
        vorada_push16(cpu, cpu->di);
        cpu->di = vorada_sub16(cpu, cpu->di, 320);
        if (band_lines(cpu, VORADA_FRAME_OUTER, outer_at)) return;
        // JMP 3673h
        cpu->cycles += 1;
    }
    // (3673h) MOV CL,CS:[3802h]; CALL 3A76h
    cpu->cycles += 2;
    if (band_lines(cpu, VORADA_FRAME_INNER, inner_at)) return;
    // POP DI; RET
    cpu->cycles += 2;
    cpu->di = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}
void vorada_365e(CpuState* cpu) { top_edge_from(cpu, 0x365E); }
void vorada_3673(CpuState* cpu) { top_edge_from(cpu, 0x3673); }

// The offsets of one side edge.
struct SideAt {
    uint16_t outer_colour_return, outer_line_return, inner_colour_return, inner_line_return;
    uint8_t outer_pattern, inner_pattern;
    int right;  // column W (else column -1)
};

// A side edge, lines 0 to H - 1 at one byte column: PUSH DI, the column's
// start pushed, the outer pattern, POP DI, the inner over it, each by
// vorada_frame_vline (which leaves the GRCG on); POP DI.
static void side_edge(CpuState* cpu, const SideAt* at) {
    vorada_push16(cpu, cpu->di);
    if (at->right) {
        // PUSH DI; CX = W; ADD DI,CX; PUSH DI
        cpu->cycles += 9;
        width_of_header(cpu);
        cpu->di = vorada_add16(cpu, cpu->di, cpu->cx);
    } else {
        // PUSH DI; DEC DI; PUSH DI
        cpu->cycles += 3;
        cpu->di = vorada_dec16(cpu, cpu->di);
    }
    vorada_push16(cpu, cpu->di);
    for (int pass = 0; pass < 2; pass++) {
        if (pass == 1) {
            // POP DI
            cpu->cycles += 1;
            cpu->di = vorada_pop16(cpu);
        }
        // MOV CL,CS:[colour]; CALL 3A76h
        cpu->cycles += 2;
        if (frame_colour(cpu, pass ? VORADA_FRAME_INNER : VORADA_FRAME_OUTER,
                         pass ? at->inner_colour_return : at->outer_colour_return))
            return;
        // MOV AL,pattern; CALL 37A3h
        cpu->cycles += 2;
        rt_set_al(cpu, pass ? at->inner_pattern : at->outer_pattern);
        if (rt_near_call(cpu, vorada_37a3, pass ? at->inner_line_return : at->outer_line_return)) return;
    }
    // POP DI; RET
    cpu->cycles += 2;
    cpu->di = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}

// Left edge: the right four pixels of column -1 on lines 0 to H - 1.
void vorada_3685(CpuState* cpu) {
    static const SideAt at = {0x3690, 0x3695, 0x369E, 0x36A3, 0x0F, 0x03, 0};
    side_edge(cpu, &at);
}

// Right edge: the left four pixels of column W on lines 0 to H - 1.
void vorada_36db(CpuState* cpu) {
    static const SideAt at = {0x36F6, 0x36FB, 0x3704, 0x3709, 0xF0, 0xC0, 1};
    side_edge(cpu, &at);
}

// Bottom edge: columns 0 to W - 1, lines H, H + 1 inner (first) and H + 2,
// H + 3 outer.
void vorada_36a5(CpuState* cpu) {
    static const uint16_t inner_at[3] = {0x36BC, 0x36BF, 0x36C2}, outer_at[3] = {0x36CA, 0x36CD, 0x36D0};
    // PUSH DI; AX = H x 80; ADD DI,AX; MOV CL,CS:[3802h]; CALL 3A76h
    cpu->cycles += 9;
    vorada_push16(cpu, cpu->di);
    height_offset_of_header(cpu);
    cpu->di = vorada_add16(cpu, cpu->di, cpu->ax);
    if (band_lines(cpu, VORADA_FRAME_INNER, inner_at)) return;
    // MOV CL,CS:[3803h]; CALL 3A76h
    cpu->cycles += 2;
    if (band_lines(cpu, VORADA_FRAME_OUTER, outer_at)) return;
    // POP DI; RET
    cpu->cycles += 2;
    cpu->di = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}

// Right shadow: from column W, line 4, H + 8 lines of the words 5505h and
// AA0Ah in turn (colour 0 through the read-modify-write mode).
void vorada_370d(CpuState* cpu) {
    // PUSH DI; MOV CL,0; CALL 3A76h
    cpu->cycles += 3;
    vorada_push16(cpu, cpu->di);
    rt_set_cl(cpu, 0);
    RT_NEAR_CALL(cpu, vorada_3a76, 0x3713);
    // CX = W; ADD DI,CX; ADD DI,320; MOV CX,[BX+10]; SUB CX,[BX+6]; ADD CX,9;
    // MOV AL,C0h; OUT 7Ch,AL
    cpu->cycles += 13;
    width_of_header(cpu);
    cpu->di = vorada_add16(cpu, cpu->di, cpu->cx);
    cpu->di = vorada_add16(cpu, cpu->di, 320);
    cpu->cx = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 10));
    cpu->cx = vorada_sub16(cpu, cpu->cx, vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 6)));
    cpu->cx = vorada_add16(cpu, cpu->cx, 9);
    rt_set_al(cpu, 0xC0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    for (;;) {
        // MOV word ES:[DI],5505h; ADD DI,80; DEC CX; JZ 374Bh
        cpu->cycles += 4;
        vorada_write16(cpu, cpu->es, cpu->di, 0x5505);
        cpu->di = vorada_add16(cpu, cpu->di, 80);
        cpu->cx = vorada_dec16(cpu, cpu->cx);
        if (rt_jz(cpu)) break;
        // MOV word ES:[DI],AA0Ah; ADD DI,80; DEC CX; JNZ 3735h
        cpu->cycles += 4;
        vorada_write16(cpu, cpu->es, cpu->di, 0xAA0A);
        cpu->di = vorada_add16(cpu, cpu->di, 80);
        cpu->cx = vorada_dec16(cpu, cpu->cx);
        vorada_poll(cpu, 0x3749);
        if (!rt_jnz(cpu)) break;
    }
    // MOV AL,0; OUT 7Ch,AL; POP DI; RET
    cpu->cycles += 4;
    rt_set_al(cpu, 0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    cpu->di = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}

// Bottom shadow: from column 1, line H + 4, four pairs of lines of 55h and
// AAh, W + 1 bytes each.
void vorada_375c(CpuState* cpu) {
    // PUSH DI; MOV CL,0; CALL 3A76h
    cpu->cycles += 3;
    vorada_push16(cpu, cpu->di);
    rt_set_cl(cpu, 0);
    RT_NEAR_CALL(cpu, vorada_3a76, 0x3762);
    // AX = H x 80; ADD DI,AX; ADD DI,321; CX = W; INC CX; MOV DX,4
    cpu->cycles += 15;
    height_offset_of_header(cpu);
    cpu->di = vorada_add16(cpu, cpu->di, cpu->ax);
    cpu->di = vorada_add16(cpu, cpu->di, 321);
    width_of_header(cpu);
    cpu->cx = vorada_inc16(cpu, cpu->cx);
    cpu->dx = 4;
    for (;;) {
        // MOV AH,55h; CALL 37E6h
        cpu->cycles += 2;
        rt_set_ah(cpu, 0x55);
        RT_NEAR_CALL(cpu, vorada_37e6, 0x378C);
        // MOV AH,AAh; CALL 37E6h
        cpu->cycles += 2;
        rt_set_ah(cpu, 0xAA);
        RT_NEAR_CALL(cpu, vorada_37e6, 0x3791);
        // DEC DX; JNZ 3787h
        cpu->cycles += 2;
        cpu->dx = vorada_dec16(cpu, cpu->dx);
        vorada_poll(cpu, 0x3792);
        if (!rt_jnz(cpu)) break;
    }
    // POP DI; RET
    cpu->cycles += 2;
    cpu->di = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}

// Byte AL (a pixel mask) on H lines down from ES:DI through the
// read-modify-write mode; the GRCG is left on.
void vorada_37a3(CpuState* cpu) {
    // PUSH AX; MOV CX,[BX+10]; SUB CX,[BX+6]; INC CX; MOV DX,80; MOV AL,C0h;
    // OUT 7Ch,AL; POP AX
    cpu->cycles += 8;
    vorada_push16(cpu, cpu->ax);
    cpu->cx = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 10));
    cpu->cx = vorada_sub16(cpu, cpu->cx, vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 6)));
    cpu->cx = vorada_inc16(cpu, cpu->cx);
    cpu->dx = 80;
    rt_set_al(cpu, 0xC0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    cpu->ax = vorada_pop16(cpu);
    do {
        // MOV ES:[DI],AL; ADD DI,DX; LOOP 37B3h
        cpu->cycles += 3;
        vorada_write8(cpu, cpu->es, cpu->di, rt_al(cpu));
        cpu->di = vorada_add16(cpu, cpu->di, cpu->dx);
        vorada_poll(cpu, 0x37B8);
        cpu->cx = (uint16_t)(cpu->cx - 1);
    } while (cpu->cx);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// One line of W bytes from ES:DI in the tile colour (tile-write mode); DI
// advances one line. AX, CX and DX are not kept.
void vorada_37bd(CpuState* cpu) {
    // PUSH DI; CX = W; MOV AL,80h; OUT 7Ch,AL; SHR CX,1; REP STOSW; JNC
    cpu->cycles += 12;
    vorada_push16(cpu, cpu->di);
    width_of_header(cpu);
    rt_set_al(cpu, 0x80);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    cpu->cx = rt_shr16(cpu, cpu->cx, 1);
    rt_rep_stosw(cpu);
    if (rt_jc(cpu)) {
        // STOSB
        cpu->cycles += 1;
        vorada_stosb(cpu);
    }
    // MOV AL,0; OUT 7Ch,AL; POP DI; ADD DI,80; RET
    cpu->cycles += 5;
    rt_set_al(cpu, 0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    cpu->di = vorada_pop16(cpu);
    cpu->di = vorada_add16(cpu, cpu->di, 80);
    rt_ret(cpu, 0);
}

// One line of CX bytes of the pattern AH from ES:DI in the tile colour
// (read-modify-write mode); DI advances one line, CX and DX kept.
void vorada_37e6(CpuState* cpu) {
    // PUSH CX; PUSH DX; PUSH DI; MOV AL,C0h; OUT 7Ch,AL; MOV AL,AH; SHR CX,1;
    // REP STOSW; JNC
    cpu->cycles += 9;
    vorada_push16(cpu, cpu->cx);
    vorada_push16(cpu, cpu->dx);
    vorada_push16(cpu, cpu->di);
    rt_set_al(cpu, 0xC0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    rt_set_al(cpu, rt_hi(cpu->ax));
    cpu->cx = rt_shr16(cpu, cpu->cx, 1);
    rt_rep_stosw(cpu);
    if (rt_jc(cpu)) {
        // STOSB
        cpu->cycles += 1;
        vorada_stosb(cpu);
    }
    // MOV AL,0; OUT 7Ch,AL; POP DI; POP DX; POP CX; ADD DI,80; RET
    cpu->cycles += 7;
    rt_set_al(cpu, 0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    cpu->di = vorada_pop16(cpu);
    cpu->dx = vorada_pop16(cpu);
    cpu->cx = vorada_pop16(cpu);
    cpu->di = vorada_add16(cpu, cpu->di, 80);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The checkerboard darkening of a picture: every line of its rectangle
// through the read-modify-write mode in colour 0, with the masks 55h and AAh
// in turn from the first line.

void vorada_3423(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV CL,0; CLD; CALL 3A76h
    cpu->cycles += 6;
    vorada_save_all(cpu);
    rt_set_cl(cpu, 0);
    rt_cld(cpu);
    RT_NEAR_CALL(cpu, vorada_3a76, 0x342C);
    // MOV BX,DX; CALL 33E5h
    cpu->cycles += 2;
    cpu->bx = cpu->dx;
    RT_NEAR_CALL(cpu, vorada_33e5, 0x3431);
    // DI = O (AX left at x1 / 8); MOV CX,[BX+8]; SHR CX,3; SUB CX,AX; INC CX;
    // MOV DX,[BX+10]; SUB DX,[BX+6]; INC DX; MOV AX,A800h; MOV ES,AX;
    // MOV BX,CX; MOV BP,80; SUB BP,CX
    cpu->cycles += 7 + 4 + 3 + 5;
    origin_of_header(cpu);
    cpu->cx = rt_shr16(cpu, vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 8)), 3);
    cpu->cx = vorada_sub16(cpu, cpu->cx, cpu->ax);
    cpu->cx = vorada_inc16(cpu, cpu->cx);
    cpu->dx = vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 10));
    cpu->dx = vorada_sub16(cpu, cpu->dx, vorada_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 6)));
    cpu->dx = vorada_inc16(cpu, cpu->dx);
    cpu->ax = VORADA_PLANE_0;
    cpu->es = cpu->ax;
    cpu->bx = cpu->cx;
    cpu->bp = 80;
    cpu->bp = vorada_sub16(cpu, cpu->bp, cpu->cx);
    for (;;) {
        // MOV AH,55h; CALL 3480h
        cpu->cycles += 2;
        rt_set_ah(cpu, 0x55);
        RT_NEAR_CALL(cpu, vorada_3480, 0x3466);
        // DEC DX; JZ 3471h
        cpu->cycles += 2;
        cpu->dx = vorada_dec16(cpu, cpu->dx);
        if (rt_jz(cpu)) break;
        // MOV AH,AAh; CALL 3480h
        cpu->cycles += 2;
        rt_set_ah(cpu, 0xAA);
        RT_NEAR_CALL(cpu, vorada_3480, 0x346E);
        // DEC DX; JNZ 3461h
        cpu->cycles += 2;
        cpu->dx = vorada_dec16(cpu, cpu->dx);
        vorada_poll(cpu, 0x346F);
        if (!rt_jnz(cpu)) break;
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    vorada_restore_all_ret(cpu);
}

// One mesh line: BX bytes of the mask AH in the tile colour from ES:DI
// (read-modify-write mode), then DI += BP.
void vorada_3480(CpuState* cpu) {
    // MOV CX,BX; MOV AL,C0h; OUT 7Ch,AL; MOV AL,AH; SHR CX,1; REP STOSW; JNC
    cpu->cycles += 7;
    cpu->cx = cpu->bx;
    rt_set_al(cpu, 0xC0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    rt_set_al(cpu, rt_hi(cpu->ax));
    cpu->cx = rt_shr16(cpu, cpu->cx, 1);
    rt_rep_stosw(cpu);
    if (rt_jc(cpu)) {
        // STOSB
        cpu->cycles += 1;
        vorada_stosb(cpu);
    }
    // MOV AL,0; OUT 7Ch,AL; ADD DI,BP; RET
    cpu->cycles += 4;
    rt_set_al(cpu, 0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    cpu->di = vorada_add16(cpu, cpu->di, cpu->bp);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The text window (lines 336-399) moved up 32 lines on both pages in eight
// unpaced passes of four lines, each pass on the drawing page, a flip, and
// the other page; the shown page ends as it began. All registers kept.

void vorada_3a08(CpuState* cpu) {
    static const uint16_t planes[4] = {VORADA_PLANE_0, VORADA_PLANE_1, VORADA_PLANE_2, VORADA_PLANE_3};
    // PUSHA; PUSH DS; PUSH ES; MOV CL,0; CLD; CALL 3A76h
    cpu->cycles += 6;
    vorada_save_all(cpu);
    rt_set_cl(cpu, 0);
    rt_cld(cpu);
    RT_NEAR_CALL(cpu, vorada_3a76, 0x3A11);
    // MOV CX,8
    cpu->cycles += 1;
    cpu->cx = 8;
    static const uint16_t plane_returns[2][4] = {{0x3A1B, 0x3A21, 0x3A27, 0x3A2D},
                                                 {0x3A39, 0x3A3F, 0x3A45, 0x3A4B}};
    static const uint16_t clear_returns[2] = {0x3A30, 0x3A4E};
    do {
        // PUSH CX
        cpu->cycles += 1;
        vorada_push16(cpu, cpu->cx);
        for (int page = 0; page < 2; page++) {
            for (int p = 0; p < 4; p++) {
                // MOV AX,plane; CALL 3A55h
                cpu->cycles += 2;
                cpu->ax = planes[p];
                RT_NEAR_CALL(cpu, vorada_3a55, plane_returns[page][p]);
            }
            // CALL 3A65h
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, vorada_3a65, clear_returns[page]);
            if (page == 0) {
                // CALL 33C6h
                cpu->cycles += 1;
                RT_NEAR_CALL(cpu, vorada_33c6, 0x3A33);
            }
        }
        // POP CX; LOOP 3A14h
        cpu->cycles += 2;
        cpu->cx = vorada_pop16(cpu);
        vorada_poll(cpu, 0x3A4F);
        cpu->cx = (uint16_t)(cpu->cx - 1);
    } while (cpu->cx);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    vorada_restore_all_ret(cpu);
}

// Lines 340-399 of the plane at AX (drawing page) up to lines 336-395.
void vorada_3a55(CpuState* cpu) {
    // MOV DS,AX; MOV ES,AX; MOV SI,6A40h; MOV DI,6900h; MOV CX,2400;
    // REP MOVSW; RET
    cpu->cycles += 7;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    cpu->si = 0x6A40;
    cpu->di = 0x6900;
    cpu->cx = 2400;
    rt_rep_movsw(cpu);
    rt_ret(cpu, 0);
}

// Lines 396-399 of all four planes (drawing page) to the tile colour (ES is a
// plane segment).
void vorada_3a65(CpuState* cpu) {
    // MOV AL,80h; OUT 7Ch,AL; MOV DI,7BC0h; MOV CX,160; REP STOSW; MOV AL,0;
    // OUT 7Ch,AL; RET
    cpu->cycles += 8;
    rt_set_al(cpu, 0x80);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    cpu->di = 0x7BC0;
    cpu->cx = 160;
    rt_rep_stosw(cpu);
    rt_set_al(cpu, 0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Rectangle copies.

// The frame of both per-plane copies: PUSH DX; PUSH SI; PUSH DI; MOV DS,AX;
// MOV ES,AX, and at the end POP DI; POP SI; POP DX; RET.
// MOV DS,AX; MOV ES,AX; PUSH DX; PUSH SI; PUSH DI
static void plane_copy_enter(CpuState* cpu) {
    cpu->cycles += 5;
    vorada_push16(cpu, cpu->dx);
    vorada_push16(cpu, cpu->si);
    vorada_push16(cpu, cpu->di);
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
}
// POP DI; POP SI; POP DX; RET
static void plane_copy_leave(CpuState* cpu) {
    cpu->cycles += 4;
    cpu->di = vorada_pop16(cpu);
    cpu->si = vorada_pop16(cpu);
    cpu->dx = vorada_pop16(cpu);
    rt_ret(cpu, 0);
}

// The rectangle of CX bytes by DX lines at byte column AX, line BX, from the
// shown page into the drawing page, byte by byte with the accessed page
// switched before every read and every write; port A6h is left at the
// drawing page. All registers kept. A width or height of 0 (what the host's
// decoder may answer for a picture it could not draw) copies nothing, where
// the loops would run 65536 times through both pages.
void vorada_38be(CpuState* cpu) {
    static const uint16_t planes[4] = {VORADA_PLANE_0, VORADA_PLANE_1, VORADA_PLANE_2, VORADA_PLANE_3};
    // PUSHA; PUSH DS; PUSH ES; MOV SI,BX; SHL SI,2; ADD SI,BX; SHL SI,4;
    // ADD SI,AX; MOV DI,SI; MOV BP,80; SUB BP,CX; MOV BL,CS:[327Bh];
    // MOV BH,CS:[327Ch]; CLD
    cpu->cycles += 14;
    vorada_save_all(cpu);
    const bool empty = cpu->cx == 0 || cpu->dx == 0;
    cpu->si = rt_shl16(cpu, cpu->bx, 2);
    cpu->si = vorada_add16(cpu, cpu->si, cpu->bx);
    cpu->si = rt_shl16(cpu, cpu->si, 4);
    cpu->si = vorada_add16(cpu, cpu->si, cpu->ax);
    cpu->di = cpu->si;
    cpu->bp = 80;
    cpu->bp = vorada_sub16(cpu, cpu->bp, cpu->cx);
    rt_set_lo(&cpu->bx, vorada_read8(cpu, cpu->cs, VORADA_SHOWN_PAGE));
    rt_set_hi(&cpu->bx, vorada_read8(cpu, cpu->cs, VORADA_DRAW_PAGE));
    rt_cld(cpu);
    for (int p = 0; p < 4 && !empty; p++) {
        // MOV AX,plane; CALL 38FFh
        cpu->cycles += 2;
        cpu->ax = planes[p];
        RT_NEAR_CALL(cpu, vorada_38ff, (uint16_t)(0x38E5 + 6 * p));
    }
    // MOV AL,BH; OUT A6h,AL; POP ES; POP DS; POPA; RET
    cpu->cycles += 6;
    rt_set_al(cpu, rt_hi(cpu->bx));
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    vorada_restore_all_ret(cpu);
}

// One plane of it: AX = plane segment, SI = DI = the first byte, CX = width,
// DX = lines, BP = 80 - width, BL = shown page, BH = drawing page. AH kept.
void vorada_38ff(CpuState* cpu) {
    plane_copy_enter(cpu);
    for (;;) {
        // PUSH CX
        cpu->cycles += 1;
        vorada_push16(cpu, cpu->cx);
        do {
            // MOV AL,BL; OUT A6h,AL; LODSB; XCHG AL,BH; OUT A6h,AL; XCHG
            // AL,BH; STOSB; LOOP 3907h
            cpu->cycles += 8;
            rt_set_al(cpu, rt_lo(cpu->bx));
            pc98_out8(cpu, 0xA6, rt_al(cpu));
            vorada_lodsb(cpu);
            pc98_out8(cpu, 0xA6, rt_hi(cpu->bx));
            vorada_stosb(cpu);
            vorada_poll(cpu, 0x3913);
            cpu->cx = (uint16_t)(cpu->cx - 1);
        } while (cpu->cx);
        // POP CX; ADD SI,BP; ADD DI,BP; DEC DX; JNZ 3906h
        cpu->cycles += 5;
        cpu->cx = vorada_pop16(cpu);
        cpu->si = vorada_add16(cpu, cpu->si, cpu->bp);
        cpu->di = vorada_add16(cpu, cpu->di, cpu->bp);
        cpu->dx = vorada_dec16(cpu, cpu->dx);
        vorada_poll(cpu, 0x391B);
        if (!rt_jnz(cpu)) break;
    }
    plane_copy_leave(cpu);
}

// A rectangle within one plane (AX): BX bytes by DX lines from SI to DI, BP =
// 80 - BX; the direction flag is the caller's. DX, SI, DI kept; DS = ES = AX.
void vorada_39ec(CpuState* cpu) {
    plane_copy_enter(cpu);
    for (;;) {
        // MOV CX,BX; SHR CX,1; REP MOVSW; RCL CX,1; REP MOVSB (the odd byte)
        cpu->cycles += 5;
        cpu->cx = cpu->bx;
        cpu->cx = rt_shr16(cpu, cpu->cx, 1);
        rt_rep_movsw(cpu);
        cpu->cx = rt_rcl16(cpu, cpu->cx, 1);
        rt_rep_movsb(cpu);
        // ADD SI,BP; ADD DI,BP; DEC DX; JNZ 39F5h
        cpu->cycles += 4;
        cpu->si = vorada_add16(cpu, cpu->si, cpu->bp);
        cpu->di = vorada_add16(cpu, cpu->di, cpu->bp);
        cpu->dx = vorada_dec16(cpu, cpu->dx);
        vorada_poll(cpu, 0x3A02);
        if (!rt_jnz(cpu)) break;
    }
    plane_copy_leave(cpu);
}
