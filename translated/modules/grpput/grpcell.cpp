// Cell puts, halftone fill, tile store and the map-draw flags (see grpcell.h).
#include "translated/modules/grpput/grpcell.h"

#include "runtime/pc98/pc98.h"

static const uint16_t grpcell_plane_segments[4] = {0xA800, 0xB000, 0xB800, 0xE000};

// The start of both cell puts up to the multiplication. PUSHA; PUSH DS;
// PUSH ES; MOV AL,BL; MOV AH,50h; MUL AH; ADD SI,AX (the record);
// MOV AX,50h
static void grpcell_record(CpuState* cpu) {
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    cpu->ax = rt_lo(cpu->bx);
    rt_mul8(cpu, 0x50);
    cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
    cpu->ax = 0x50;
}

// MUL DX; ADD AX,CX; MOV DI,AX; MOV DX,AX (80 y + x); the GRCG on in
// read-modify-write mode with four 00h tiles (the pauses between the port
// writes do nothing else); MOV AX,A800h
static void grpcell_offset_and_grcg(CpuState* cpu) {
    rt_mul16(cpu, cpu->dx);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, cpu->cx);
    cpu->di = cpu->ax;
    cpu->dx = cpu->ax;
    rt_set_lo(&cpu->ax, 0xC0);
    pc98_out8(cpu, 0x7C, 0xC0);
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, 0));
    for (int k = 0; k < 4; k++) pc98_out8(cpu, 0x7E, 0);
    cpu->ax = 0xA800;
}

// MOV ES,AX; MOV AX,4Eh; 8 x (MOVSW; ADD DI,AX) (the mask, 8 lines);
// XOR AL,AL; OUT 7Ch,AL
static void grpcell_mask(CpuState* cpu) {
    cpu->es = cpu->ax;
    cpu->ax = 0x4E;
    for (int r = 0; r < 8; r++) {
        rt_movsw(cpu);
        cpu->di = rt_flags_add16(cpu, cpu->di, cpu->ax);
    }
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, 0));
    pc98_out8(cpu, 0x7C, 0);
}

// LODSW; OR ES:[DI+disp],AX. The flags of the ORs are left out: the ADD of
// the services' end overwrites them all before anything can see them.
static inline void grpcell_or_row(CpuState* cpu, uint16_t disp) {
    uint16_t at = (uint16_t)(cpu->di + disp);
    rt_write16(cpu, cpu->es, at, (uint16_t)(rt_read16(cpu, cpu->es, at) | cpu->ax));
}

// POP ES; POP DS; POPA; ADD CX,2; RETF
static void grpcell_end(CpuState* cpu) {
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    cpu->cx = rt_flags_add16(cpu, cpu->cx, 2);
    rt_retf(cpu, 0);
}

void grpcell_put(CpuState* cpu, int start) {
    int plane = 0, row = 0;
    if (start >= 0) {
        plane = start / 8;
        row = start % 8;
        // The rest of the straight run: the rows left of this plane, 19 for
        // each later plane, 5 at the end.
        cpu->cycles += (uint64_t)(2 * (8 - row) + 19 * (3 - plane) + 5);
    } else {
        // One straight run without a polling point: 125 from the start, 117
        // from the multiplication.
        cpu->cycles += start == GRPCELL_AT_START ? 125 : 117;
        if (start == GRPCELL_AT_START) grpcell_record(cpu);
        grpcell_offset_and_grcg(cpu);
        grpcell_mask(cpu);
    }
    for (; plane < 4; plane++, row = 0) {
        if (row == 0) {
            // MOV AX,segment; MOV ES,AX; MOV DI,DX
            cpu->ax = grpcell_plane_segments[plane];
            cpu->es = cpu->ax;
            cpu->di = cpu->dx;
        }
        for (; row < 8; row++) {
            rt_lodsw(cpu);
            grpcell_or_row(cpu, (uint16_t)(80 * row));
        }
    }
    grpcell_end(cpu);
}

void grpcell_put_tall(CpuState* cpu, int start) {
    if (start == GRPCELL_TALL_AT_START) {
        cpu->cycles += 157;
        grpcell_record(cpu);
        grpcell_offset_and_grcg(cpu);
    } else {
        cpu->cycles += 133;
    }
    // The mask covers lines y to y + 7 only; every plane row goes to two
    // lines, y to y + 15.
    grpcell_mask(cpu);
    for (int plane = 0; plane < 4; plane++) {
        // MOV AX,segment; MOV ES,AX; MOV DI,DX; 8 x (LODSW; two ORs)
        cpu->ax = grpcell_plane_segments[plane];
        cpu->es = cpu->ax;
        cpu->di = cpu->dx;
        for (int row = 0; row < 8; row++) {
            rt_lodsw(cpu);
            grpcell_or_row(cpu, (uint16_t)(160 * row));
            grpcell_or_row(cpu, (uint16_t)(160 * row + 80));
        }
    }
    grpcell_end(cpu);
}

void grpcell_halftone(CpuState* cpu, const GrpCellLayout* lay) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,A800h; MOV ES,AX; MOV DH,DL; NOT DX
    // (p = NOT DL in both bytes); XOR AL,AL; CALL tile colour (four 00h
    // tiles); XOR DI,DI; MOV CX,96
    cpu->cycles += 11;
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    cpu->ax = 0xA800;
    cpu->es = cpu->ax;
    rt_set_hi(&cpu->dx, rt_lo(cpu->dx));
    cpu->dx = (uint16_t)~cpu->dx;
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, 0));
    if (rt_near_call(cpu, lay->set_tile_colour, lay->halftone_tile_colour_return)) return;
    cpu->di = rt_flags_szp16(cpu, 0);
    cpu->cx = 96;
    do {
        // PUSH CX; MOV AX,DX; MOV CX,40; REP STOSW (an even line);
        // MOV AX,DX; SHR AX,1; MOV AH,AL (p rotated right by one);
        // MOV CX,40; REP STOSW (the odd line); POP CX; LOOP
        cpu->cycles += 11;
        rt_push16(cpu, cpu->cx);
        cpu->ax = cpu->dx;
        cpu->cx = 40;
        rt_rep_stosw(cpu);
        cpu->ax = rt_shr16(cpu, cpu->dx, 1);
        rt_set_hi(&cpu->ax, rt_lo(cpu->ax));
        cpu->cx = 40;
        rt_rep_stosw(cpu);
        cpu->cx = rt_pop16(cpu);
        rt_poll(cpu, lay->halftone_loop_jump);
    } while (--cpu->cx);
    // CALL GRCG off; POP ES; POP DS; POPA; RETF
    cpu->cycles += 5;
    if (rt_near_call(cpu, lay->grcg_off, lay->halftone_grcg_off_return)) return;
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}

void grpcell_store_tile(CpuState* cpu, const GrpCellLayout* lay) {
    // CMP BYTE [background_saved],0; the jump to the RETF
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_read8(cpu, cpu->cs, lay->background_saved), 0);
    if (!(cpu->flags & RT_ZF)) {
        cpu->cycles += 1;  // RETF
        rt_retf(cpu, 0);
        return;
    }
    // PUSHA; PUSH DS; PUSH ES; MOV AH,40h; MOV AL,DL; MUL AH; ADD AX,3E80h;
    // MOV BP,AX; MOV AX,A800h; MOV BX,20h; MOV ES,AX; MOV CX,32; MOV DI,BP;
    // REP MOVSW; 3 x (MOV AX,segment; MOV ES,AX; MOV CX,BX; MOV DI,BP;
    // REP MOVSW); POP ES; POP DS; POPA (the moves count their words)
    cpu->cycles += 32;
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    cpu->ax = rt_lo(cpu->dx);
    rt_mul8(cpu, 0x40);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, 0x3E80);
    cpu->bp = cpu->ax;
    cpu->bx = 0x20;
    for (int plane = 0; plane < 4; plane++) {
        cpu->ax = grpcell_plane_segments[plane];
        cpu->es = cpu->ax;
        cpu->cx = cpu->bx;
        cpu->di = cpu->bp;
        rt_rep_movsw(cpu);
    }
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    cpu->cycles += 1;  // RETF
    rt_retf(cpu, 0);
}

void grpcell_clear_background_saved(CpuState* cpu, const GrpCellLayout* lay) {
    // MOV BYTE [background_saved],0; RETF
    cpu->cycles += 2;
    rt_write8(cpu, cpu->cs, lay->background_saved, 0);
    rt_retf(cpu, 0);
}

void grpcell_set_attribute_flag(CpuState* cpu, const GrpCellLayout* lay) {
    // MOV [attribute_flag],DL; RETF
    cpu->cycles += 2;
    rt_write8(cpu, cpu->cs, lay->attribute_flag, rt_lo(cpu->dx));
    rt_retf(cpu, 0);
}
