// The background map draw through the EGC (far service): the 80 x 192 view at
// map position x (bytes), y (lines) into lines 0-191 of the access page. Whole
// cells go through the EGC at even byte offsets (the picture of x for even x,
// of x + 1 for odd x), with cut tile rows at the top and bottom; for odd x the
// band's lines are then moved one byte right in place through the EGC; last
// the partial left column is drawn plane by plane with the EGC off. Mode 0
// copies a saved screen back instead when there is one, and settles an odd x
// that repeats by stepping it one byte. The EGC and the GRCG are off at every
// exit.
#include "translated/ja/virura/virura.h"

#include "runtime/core/log.h"

static inline uint8_t cs_byte(CpuState* cpu, uint16_t off) { return virura_read8(cpu, cpu->cs, off); }
static inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return virura_read16(cpu, cpu->cs, off); }
static inline void set_cs_byte(CpuState* cpu, uint16_t off, uint8_t v) { virura_write8(cpu, cpu->cs, off, v); }
static inline void set_cs_word(CpuState* cpu, uint16_t off, uint16_t v) { virura_write16(cpu, cpu->cs, off, v); }

static const uint16_t plane_segments[4] = {0xA800, 0xB000, 0xB800, 0xE000};

// The shift pass works on the band's lines in place and keeps one byte per
// line in 192-byte slots: a band that is empty, reversed or reaches past row
// 12 takes other lines (and for x AND 3 = 3 a line count of 0, that is 65536,
// or above 192, which runs the column save over the buffers and variables
// behind the slots). The driver does so; it is logged once.
static int band_logged;
void virura_map_log_reset() { band_logged = 0; }
static void note_band(CpuState* cpu) {
    uint8_t first = cs_byte(cpu, grp_map_row_first), end = cs_byte(cpu, grp_map_row_end);
    if (first < end && end <= 12) return;
    if (band_logged) return;
    band_logged = 1;
    rt_log("VIRURA.COM: map draw at x %u: band of rows %u to %u lies outside the view's 12 rows; "
           "the one-byte shift takes the lines it names",
           cs_word(cpu, grp_map_x), first, end);
}

// The shift pass from `at`: 020Ah (the EGC off and the band), 0230h (the
// column save), 0245h (the fourth plane's save), 026Fh (the word count of
// the move). Nonzero when a callee came back elsewhere.
static int shift_pass_from(CpuState* cpu, uint16_t at) {
    static const uint16_t save_returns[4] = {0x0239, 0x023F, 0x0245, 0x024B};
    static const uint16_t back_returns[4] = {0x0287, 0x028D, 0x0293, 0x0299};
    int first_plane = 0;
    switch (at) {
    case 0x020A:
        // CALL 0094h; MOV AL,CS:[grp_map_row_first]; MOV AH,50h; MUL AH; SHL AX,4;
        // MOV SI,AX; MOV DI,AX; PUSH SI; PUSH DI; MOV AL,CS:[grp_map_row_end];
        // SUB AL,CS:[grp_map_row_first]; MOV AH,0; SHL AX,4; MOV CX,AX; NOP; then
        // 0230h on
        cpu->cycles += 15 + 47;
        note_band(cpu);
        if (rt_near_call(cpu, virura_0094, 0x020D)) return 1;
        rt_set_al(cpu, cs_byte(cpu, grp_map_row_first));
        rt_set_hi(&cpu->ax, 0x50);
        rt_mul8(cpu, rt_hi(cpu->ax));
        cpu->ax = rt_shl16(cpu, cpu->ax, 4);
        cpu->si = cpu->ax;
        cpu->di = cpu->ax;
        virura_push16(cpu, cpu->si);
        virura_push16(cpu, cpu->di);
        rt_set_al(cpu, cs_byte(cpu, grp_map_row_end));
        rt_set_al(cpu, virura_sub8(cpu, rt_al(cpu), cs_byte(cpu, grp_map_row_first)));
        rt_set_hi(&cpu->ax, 0);
        cpu->ax = rt_shl16(cpu, cpu->ax, 4);
        cpu->cx = cpu->ax;
        goto save;
    case 0x0230:
        // MOV SI,4E83h; 4 x (MOV AX,plane; CALL 035Eh); then 024Bh on
        cpu->cycles += 47;
    save:
        cpu->si = grp_column_buffer;
        goto save_planes;
    case 0x0245:
        // MOV AX,E000h; CALL 035Eh; then 024Bh on
        cpu->cycles += 40;
        first_plane = 3;
    save_planes:
        for (int k = first_plane; k < 4; k++) {
            cpu->ax = plane_segments[k];
            if (rt_near_call(cpu, virura_035e, save_returns[k])) return 1;
        }
        // POP DI; POP SI; PUSH DI; PUSH CX; CALL 004Ch; MOV DX,4ACh; MOV AX,8;
        // OUT DX,AX; MOV DX,4AEh; MOV AX,26Fh; OUT DX,AX; NOP; NOP (an I/O
        // delay); POP CX; POP DI; PUSH DI; PUSH CX; MOV AX,A800h; MOV DS,AX;
        // MOV ES,AX; MOV AX,CX
        cpu->di = virura_pop16(cpu);
        cpu->si = virura_pop16(cpu);
        virura_push16(cpu, cpu->di);
        virura_push16(cpu, cpu->cx);
        if (rt_near_call(cpu, virura_004c, 0x0252)) return 1;
        cpu->dx = 0x04AC;
        cpu->ax = 0x0008;  // the source starts at pixel 8 of each line
        pc98_out16(cpu, cpu->dx, cpu->ax);
        cpu->dx = 0x04AE;
        cpu->ax = 0x026F;  // 624 pixels a line
        pc98_out16(cpu, cpu->dx, cpu->ax);
        cpu->cx = virura_pop16(cpu);
        cpu->di = virura_pop16(cpu);
        virura_push16(cpu, cpu->di);
        virura_push16(cpu, cpu->cx);
        cpu->ax = 0xA800;
        cpu->ds = cpu->ax;
        cpu->es = cpu->ax;
        cpu->ax = cpu->cx;
        goto move;
    default:
        // 026Fh: MOV DX,40; MUL DX; CLD; MOV CX,AX; REP MOVSW; CALL 0094h;
        // POP CX; POP DI; MOV SI,4E83h; 4 x (MOV AX,plane; CALL 0335h)
        cpu->cycles += 17;
    move:
        cpu->dx = 40;
        rt_mul16(cpu, cpu->dx);
        rt_cld(cpu);
        cpu->cx = cpu->ax;
        rt_rep_movsw(cpu);
        if (rt_near_call(cpu, virura_0094, 0x027C)) return 1;
        cpu->cx = virura_pop16(cpu);
        cpu->di = virura_pop16(cpu);
        cpu->si = grp_column_buffer;
        for (int k = 0; k < 4; k++) {
            cpu->ax = plane_segments[k];
            if (rt_near_call(cpu, virura_0335, back_returns[k])) return 1;
        }
    }
    return 0;
}

// 0299h: CALL 0094h; POP SI; POP BP; MOV AX,CS:[grp_map_segment]; MOV DS,AX;
// CALL 0384h; CALL 063Bh; then the exit.
static int finish(CpuState* cpu) {
    cpu->cycles += 7;
    if (rt_near_call(cpu, virura_0094, 0x029C)) return 1;
    cpu->si = virura_pop16(cpu);
    cpu->bp = virura_pop16(cpu);
    cpu->ax = cs_word(cpu, grp_map_segment);
    cpu->ds = cpu->ax;
    if (rt_near_call(cpu, virura_0384, 0x02A7)) return 1;
    if (rt_near_call(cpu, virura_063b, 0x02AA)) return 1;
    return 0;
}

// 02AAh: POP ES; POP DS; POPA; MOV DI,CS:[grp_map_x]; MOV BX,CS:[grp_map_y]; RETF
static void service_exit(CpuState* cpu) {
    cpu->cycles += 6;
    cpu->es = virura_pop16(cpu);
    cpu->ds = virura_pop16(cpu);
    rt_popa(cpu);
    cpu->di = cs_word(cpu, grp_map_x);
    cpu->bx = cs_word(cpu, grp_map_y);
    rt_retf(cpu, 0);
}

// The shift pass (odd x), the rest and the exit, from `at`.
static void odd_x_from(CpuState* cpu, uint16_t at) {
    if (shift_pass_from(cpu, at)) return;
    if (finish(cpu)) return;
    service_exit(cpu);
}

// The drawing proper from `at`: 0159h (the strip save) or 0190h (the test
// that places the first full cell).
static void draw_from(CpuState* cpu, uint16_t at) {
    if (at == 0x0159) {
        // CALL 05FBh; CALL 004Ch; MOV AX,CS:[grp_map_y]; SHR AX,4;
        // MUL WORD CS:[grp_map_width]; MOV BX,CS:[grp_map_x]; SHR BX,2; ADD AX,BX;
        // ADD SI,AX; MOV AX,CS:[grp_map_width]; MUL WORD CS:[grp_map_height];
        // MOV BP,SI; ADD BP,AX; XOR DX,DX; MOV AX,CS:[grp_map_x]; AND AX,3;
        // NOP; NOP; OR AX,AX; JZ 019Eh
        cpu->cycles += 20;
        RT_NEAR_CALL(cpu, virura_05fb, 0x015C);
        RT_NEAR_CALL(cpu, virura_004c, 0x015F);
        cpu->ax = rt_shr16(cpu, cs_word(cpu, grp_map_y), 4);
        rt_mul16(cpu, cs_word(cpu, grp_map_width));
        cpu->bx = rt_shr16(cpu, cs_word(cpu, grp_map_x), 2);
        cpu->ax = virura_add16(cpu, cpu->ax, cpu->bx);
        cpu->si = virura_add16(cpu, cpu->si, cpu->ax);
        cpu->ax = cs_word(cpu, grp_map_width);
        rt_mul16(cpu, cs_word(cpu, grp_map_height));
        cpu->bp = cpu->si;
        cpu->bp = virura_add16(cpu, cpu->bp, cpu->ax);
        cpu->dx = virura_logic16(cpu, 0);
        cpu->ax = virura_logic16(cpu, (uint16_t)(cs_word(cpu, grp_map_x) & 3));
    } else {
        cpu->cycles += 2;  // OR AX,AX; JZ 019Eh
    }
    cpu->ax = virura_logic16(cpu, cpu->ax);
    if (!rt_je(cpu)) {
        // INC SI; INC BP; CMP AX,3; JZ 019Eh
        cpu->cycles += 4;
        cpu->si = virura_inc16(cpu, cpu->si);
        cpu->bp = virura_inc16(cpu, cpu->bp);
        virura_cmp16(cpu, cpu->ax, 3);
        if (!rt_je(cpu)) {
            cpu->cycles += 1;  // MOV DX,2
            cpu->dx = 2;
        }
    }
    // PUSH BP; PUSH SI; MOV BYTE CS:[grp_map_row],0; CALL 02B8h;
    // MOV WORD CS:[grp_map_rows_left],12; CMP BYTE CS:[grp_tile_lines],10h; JZ 01BFh
    cpu->cycles += 7;
    virura_push16(cpu, cpu->bp);
    virura_push16(cpu, cpu->si);
    set_cs_byte(cpu, grp_map_row, 0);
    RT_NEAR_CALL(cpu, virura_02b8, 0x01A9);
    set_cs_word(cpu, grp_map_rows_left, 12);
    virura_cmp8_10h(cpu, cs_byte(cpu, grp_tile_lines));
    if (!rt_je(cpu)) {
        cpu->cycles += 1;  // MOV WORD CS:[grp_map_rows_left],11
        set_cs_word(cpu, grp_map_rows_left, 11);
    }
    do {
        // MOV WORD CS:[grp_map_cells_left],20; PUSH BP; PUSH SI; PUSH DX
        cpu->cycles += 4;
        set_cs_word(cpu, grp_map_cells_left, 20);
        virura_push16(cpu, cpu->bp);
        virura_push16(cpu, cpu->si);
        virura_push16(cpu, cpu->dx);
        do {
            // CALL 0459h; DEC WORD CS:[grp_map_cells_left]; JNZ 01C9h
            cpu->cycles += 3;
            RT_NEAR_CALL(cpu, virura_0459, 0x01CC);
            set_cs_word(cpu, grp_map_cells_left, virura_dec16(cpu, cs_word(cpu, grp_map_cells_left)));
            virura_poll(cpu, 0x01D1);
        } while (!rt_je(cpu));
        // POP DX; ADD DX,500h; INC BYTE CS:[grp_map_row]; POP SI; POP BP;
        // ADD SI,CS:[grp_map_width]; ADD BP,CS:[grp_map_width];
        // DEC WORD CS:[grp_map_rows_left]; JNZ 01BFh
        cpu->cycles += 9;
        cpu->dx = virura_pop16(cpu);
        cpu->dx = virura_add16(cpu, cpu->dx, 0x0500);
        set_cs_byte(cpu, grp_map_row, virura_inc8(cpu, cs_byte(cpu, grp_map_row)));
        cpu->si = virura_pop16(cpu);
        cpu->bp = virura_pop16(cpu);
        cpu->si = virura_add16(cpu, cpu->si, cs_word(cpu, grp_map_width));
        cpu->bp = virura_add16(cpu, cpu->bp, cs_word(cpu, grp_map_width));
        set_cs_word(cpu, grp_map_rows_left, virura_dec16(cpu, cs_word(cpu, grp_map_rows_left)));
        virura_poll(cpu, 0x01EE);
    } while (!rt_je(cpu));
    // CMP BYTE CS:[grp_tile_lines],10h; JZ 01FBh
    cpu->cycles += 2;
    virura_cmp8_10h(cpu, cs_byte(cpu, grp_tile_lines));
    if (!rt_je(cpu)) {
        cpu->cycles += 1;  // CALL 030Dh
        RT_NEAR_CALL(cpu, virura_030d, 0x01FB);
    }
    // MOV AX,CS:[grp_map_x]; AND AX,1; CMP AX,1; JZ 020Ah
    cpu->cycles += 4;
    cpu->ax = virura_logic16(cpu, (uint16_t)(cs_word(cpu, grp_map_x) & 1));
    virura_cmp16(cpu, cpu->ax, 1);
    if (rt_je(cpu)) return odd_x_from(cpu, 0x020A);
    cpu->cycles += 1;  // JMP 0299h
    if (finish(cpu)) return;
    service_exit(cpu);
}

// From the store of BX (00E0h) on; AX = the mode.
static void service_from_00e0(CpuState* cpu) {
    set_cs_word(cpu, grp_map_y, cpu->bx);
    set_cs_word(cpu, grp_map_width, cpu->cx);
    set_cs_word(cpu, grp_map_height, cpu->dx);
    set_cs_word(cpu, grp_map_segment, cpu->ds);
    cpu->si = 4;
    cpu->ax = virura_logic16(cpu, cpu->ax);  // OR AX,AX; JNZ 0146h
    if (rt_je(cpu)) {
        // CMP BYTE CS:[grp_background_saved],0; JZ 010Ah
        cpu->cycles += 2;
        virura_cmp8(cpu, cs_byte(cpu, grp_background_saved), 0);
        if (!rt_je(cpu)) {
            // PUSH CS; CALL 072Ch; JMP 02AAh
            cpu->cycles += 3;
            RT_PUSH_CS_NEAR_CALL(cpu, virura_072c, 0x0107);
            return service_exit(cpu);
        }
        // The x adjustment: each of its stretches holds one NOP more than its
        // steps (its stated counts).
        // MOV AX,CS:[grp_map_x]; CMP AX,CS:[grp_map_last_x]; NOP; JNZ 012Eh
        cpu->cycles += 4;
        cpu->ax = cs_word(cpu, grp_map_x);
        virura_cmp16(cpu, cpu->ax, cs_word(cpu, grp_map_last_x));
        if (rt_je(cpu)) {
            // TEST AL,1; NOP; JZ 0141h
            cpu->cycles += 3;
            virura_logic8(cpu, (uint8_t)(rt_al(cpu) & 1));
            if (!rt_je(cpu)) {
                // ADD AX,CS:[grp_map_x_step]; MOV CS:[grp_map_x],AX;
                // MOV WORD CS:[grp_map_x_step],0; NOP; JMP 0141h
                cpu->cycles += 5;
                cpu->ax = virura_add16(cpu, cpu->ax, cs_word(cpu, grp_map_x_step));
                set_cs_word(cpu, grp_map_x, cpu->ax);
                set_cs_word(cpu, grp_map_x_step, 0);
            }
        } else {
            cpu->cycles += 2;  // NOP; JA 013Ah
            if (rt_ja(cpu)) {
                cpu->cycles += 1;  // MOV WORD CS:[grp_map_x_step],1
                set_cs_word(cpu, grp_map_x_step, 1);
            } else {
                // MOV WORD CS:[grp_map_x_step],FFFFh; JMP 0141h
                cpu->cycles += 2;
                set_cs_word(cpu, grp_map_x_step, 0xFFFF);
            }
        }
        cpu->cycles += 2;  // MOV CS:[grp_map_last_x],AX; NOP
        set_cs_word(cpu, grp_map_last_x, cpu->ax);
    }
    // CMP BYTE CS:[grp_map_row_first],FFh; JNZ 0159h
    cpu->cycles += 2;
    virura_cmp8(cpu, cs_byte(cpu, grp_map_row_first), 0xFF);
    if (rt_je(cpu)) {
        cpu->cycles += 1;  // JMP 02AAh
        return service_exit(cpu);
    }
    draw_from(cpu, 0x0159);
}

// PUSHA; PUSH DS; PUSH ES; MOV AX,SI; MOV CS:[grp_map_x],DI; then 00E0h's
// MOV CS:[grp_map_y],BX; MOV CS:[grp_map_width],CX; MOV CS:[grp_map_height],DX;
// MOV CS:[grp_map_segment],DS; MOV SI,4; OR AX,AX; JNZ 0146h
void virura_00d6(CpuState* cpu) {
    cpu->cycles += 12;
    rt_pusha(cpu);
    virura_push16(cpu, cpu->ds);
    virura_push16(cpu, cpu->es);
    cpu->ax = cpu->si;
    set_cs_word(cpu, grp_map_x, cpu->di);
    service_from_00e0(cpu);
}
void virura_00e0(CpuState* cpu) {
    cpu->cycles += 7;
    service_from_00e0(cpu);
}
// PUSH CS; CALL 072Ch; JMP 02AAh
void virura_0103(CpuState* cpu) {
    cpu->cycles += 3;
    RT_PUSH_CS_NEAR_CALL(cpu, virura_072c, 0x0107);
    service_exit(cpu);
}
void virura_0159(CpuState* cpu) { draw_from(cpu, 0x0159); }
void virura_0190(CpuState* cpu) { draw_from(cpu, 0x0190); }
void virura_0230(CpuState* cpu) { odd_x_from(cpu, 0x0230); }
void virura_0245(CpuState* cpu) { odd_x_from(cpu, 0x0245); }
void virura_026f(CpuState* cpu) { odd_x_from(cpu, 0x026F); }
