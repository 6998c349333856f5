// The block map draw (far service 00B0h) and the block-transfer routines it
// runs: the screen block copy between lines 0-191 and the area from line 200,
// the top and bottom partial bands and their cell copy, the left edge column
// with its two cell routines and the two plane column copies. Everything is
// a processor move inside VRAM, one plane segment at a time, with the GRCG
// off; the whole cells go through the unrolled copy of grpgdc_cell_copy.cpp.
//
// The view is 80 bytes by lines 0-191. The whole cells of a view whose x is
// not a multiple of 4 start at byte 4 - (x AND 3), so the twentieth cell of
// each line runs past the line's end into the next one; the left edge column,
// drawn last, covers those bytes again, but on line 191 they stay in the first
// bytes of line 192. Cells are not clipped.
#include "translated/ja/grpgdc/grpgdc.h"
#include "translated/ja/grpgdc/grpgdc_blocks.h"

static const uint16_t block_planes[4] = {0xA800, 0xB000, 0xB800, 0xE000};

static inline uint8_t cs_byte(CpuState* cpu, uint16_t off) { return grpgdc_read8(cpu, cpu->cs, off); }
static inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return grpgdc_read16(cpu, cpu->cs, off); }
static inline void set_cs_byte(CpuState* cpu, uint16_t off, uint8_t v) { grpgdc_write8(cpu, cpu->cs, off, v); }
static inline void set_cs_word(CpuState* cpu, uint16_t off, uint16_t v) { grpgdc_write16(cpu, cpu->cs, off, v); }
static inline int zf(const CpuState* cpu) { return (cpu->flags & RT_ZF) != 0; }
static inline int cf(const CpuState* cpu) { return (cpu->flags & RT_CF) != 0; }

// ---------------------------------------------------------------------------
// Screen block copy.

// 7680 words of one plane from DS:SI to ES:DI.
void grpgdc_0087(CpuState* cpu) {
    // PUSH SI; PUSH DI; CLD; MOV CX,1E00h; REP MOVSW; POP DI; POP SI; RET
    cpu->cycles += 8;
    grpgdc_push16(cpu, cpu->si);
    grpgdc_push16(cpu, cpu->di);
    rt_cld(cpu);
    cpu->cx = 0x1E00;
    rt_rep_movsw(cpu);
    cpu->di = grpgdc_pop16(cpu);
    cpu->si = grpgdc_pop16(cpu);
    rt_ret(cpu, 0);
}

// The same in four planes: DS and ES step from the first plane's segments
// by 800h, 800h and 2800h (A800h, B000h, B800h, E000h).
void grpgdc_004c(CpuState* cpu) {
    static const uint16_t steps[3] = {0x0800, 0x0800, 0x2800};
    static const uint16_t returns[3] = {0x0062, 0x0073, 0x0084};
    // PUSH DS; PUSH ES; CALL 0087h; 3 x (MOV AX,DS; ADD AX,step; MOV DS,AX;
    // MOV AX,ES; ADD AX,step; MOV ES,AX; CALL 0087h); POP ES; POP DS; RET
    cpu->cycles += 27;
    grpgdc_push16(cpu, cpu->ds);
    grpgdc_push16(cpu, cpu->es);
    RT_NEAR_CALL(cpu, grpgdc_0087, 0x0051);
    for (int k = 0; k < 3; k++) {
        cpu->ax = grpgdc_add16(cpu, cpu->ds, steps[k]);
        cpu->ds = cpu->ax;
        cpu->ax = grpgdc_add16(cpu, cpu->es, steps[k]);
        cpu->es = cpu->ax;
        RT_NEAR_CALL(cpu, grpgdc_0087, returns[k]);
    }
    cpu->es = grpgdc_pop16(cpu);
    cpu->ds = grpgdc_pop16(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// One cell of a partial band (02E0h and the entries inside it).

// ADD DX,4; RET (038Fh)
static void band_cell_end(CpuState* cpu) {
    cpu->cycles += 2;
    cpu->dx = grpgdc_add16(cpu, cpu->dx, 4);
    rt_ret(cpu, 0);
}

// The copy from plane `plane` on: `at_segment` 0 from its PUSH SI, 1 from
// its MOV AX,segment (the source offset on the stack already). The set-up's
// charge is the caller's; CS:5977h rows of two word moves and a line step.
static void band_cell_planes(CpuState* cpu, int plane, int at_segment) {
    static const uint16_t loop_jumps[4] = {0x0339, 0x0354, 0x036F, 0x038A};
    for (;;) {
        if (!at_segment) {
            // PUSH SI; MOV DI,DX
            grpgdc_push16(cpu, cpu->si);
            cpu->di = cpu->dx;
        }
        at_segment = 0;
        // MOV AX,plane; MOV DS,AX; MOV ES,AX; MOV CH,0; MOV CL,CS:[lines];
        // MOV AX,4Ch
        cpu->ax = block_planes[plane];
        cpu->ds = cpu->ax;
        cpu->es = cpu->ax;
        cpu->cx = cs_byte(cpu, grp_block_lines);
        cpu->ax = 0x004C;
        do {
            // MOVSW; MOVSW; ADD DI,AX; LOOP
            cpu->cycles += 4;
            rt_movsw(cpu);
            rt_movsw(cpu);
            cpu->di = grpgdc_add16(cpu, cpu->di, cpu->ax);
            grpgdc_poll(cpu, loop_jumps[plane]);
        } while (--cpu->cx);
        if (plane == 3) break;
        // POP SI, then the next plane's PUSH SI to MOV AX,4Ch
        cpu->cycles += 9;
        cpu->si = grpgdc_pop16(cpu);
        plane++;
    }
    // POP SI; POP SI; POP DS
    cpu->cycles += 3;
    cpu->si = grpgdc_pop16(cpu);
    cpu->si = grpgdc_pop16(cpu);
    cpu->ds = grpgdc_pop16(cpu);
    band_cell_end(cpu);
}

static void band_cell(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x0300:
        // JNB on the first-row compare as found; JMP, or the end-row compare
        if (cf(cpu)) {
            cpu->cycles += 2;
            band_cell_end(cpu);
            return;
        }
        cpu->cycles += 3;
        goto end_row;
    case 0x0305:
        cpu->cycles += 2;
        goto end_row;
    case 0x0320:
        cpu->cycles += 9;
        goto planes;
    case 0x033C:
        cpu->cycles += 8;
        band_cell_planes(cpu, 1, 0);
        return;
    case 0x033F:
        cpu->cycles += 6;
        band_cell_planes(cpu, 1, 1);
        return;
    case 0x0372:
        cpu->cycles += 8;
        band_cell_planes(cpu, 3, 0);
        return;
    default:
        break;
    }
    // LODSB; CMP BYTE CS:[grp_attr_enable],0; JZ
    cpu->cycles += 3;
    rt_lodsb(cpu);
    rt_flags_cmp8(cpu, cs_byte(cpu, grp_attr_enable), 0);
    if (!zf(cpu)) {
        // MOV AH,DS:[BP]; INC BP; AND AH,40h; JZ (else JMP to the end)
        cpu->cycles += 4;
        rt_set_hi(&cpu->ax, grpgdc_read8(cpu, cpu->ds, cpu->bp));
        cpu->bp = grpgdc_inc16(cpu, cpu->bp);
        rt_set_hi(&cpu->ax, grpgdc_logic8(cpu, (uint8_t)(rt_ah(cpu) & 0x40)));
        if (!zf(cpu)) {
            cpu->cycles += 1;
            band_cell_end(cpu);
            return;
        }
    }
    // MOV AH,CS:[grp_block_row]; CMP AH,CS:[grp_row_first]; JNB (else JMP)
    cpu->cycles += 3;
    rt_set_hi(&cpu->ax, cs_byte(cpu, grp_block_row));
    rt_flags_cmp8(cpu, rt_ah(cpu), cs_byte(cpu, grp_row_first));
    if (cf(cpu)) {
        cpu->cycles += 1;
        band_cell_end(cpu);
        return;
    }
    cpu->cycles += 2;
end_row:
    // CMP AH,CS:[grp_row_end]; JB (else JMP)
    rt_flags_cmp8(cpu, rt_ah(cpu), cs_byte(cpu, grp_row_end));
    if (!cf(cpu)) {
        cpu->cycles += 1;
        band_cell_end(cpu);
        return;
    }
    // PUSH DS; PUSH SI; MOV AH,0; SHL AX,6; MOV SI,3E80h;
    // ADD AX,CS:[grp_block_tile_row]; ADD SI,AX, then CLD and the first
    // plane's PUSH SI to MOV AX,4Ch
    cpu->cycles += 16;
    grpgdc_push16(cpu, cpu->ds);
    grpgdc_push16(cpu, cpu->si);
    rt_set_hi(&cpu->ax, 0);
    cpu->ax = rt_shl16(cpu, cpu->ax, 6);
    cpu->si = 0x3E80;
    cpu->ax = grpgdc_add16(cpu, cpu->ax, cs_word(cpu, grp_block_tile_row));
    cpu->si = grpgdc_add16(cpu, cpu->si, cpu->ax);
planes:
    rt_cld(cpu);
    band_cell_planes(cpu, 0, 0);
}

void grpgdc_02e0(CpuState* cpu) { band_cell(cpu, 0x02E0); }
void grpgdc_0300(CpuState* cpu) { band_cell(cpu, 0x0300); }
void grpgdc_0305(CpuState* cpu) { band_cell(cpu, 0x0305); }
void grpgdc_0320(CpuState* cpu) { band_cell(cpu, 0x0320); }
void grpgdc_033c(CpuState* cpu) { band_cell(cpu, 0x033C); }
void grpgdc_033f(CpuState* cpu) { band_cell(cpu, 0x033F); }
void grpgdc_0372(CpuState* cpu) { band_cell(cpu, 0x0372); }

// ---------------------------------------------------------------------------
// Partial bands.

// The cell loop at 0218h over the 20 cells of a partial band, then one map
// row on and DX past the band's lines.
static void band_cells(CpuState* cpu) {
    do {
        // CALL 02E0h; DEC WORD CS:[grp_block_cells]; JNZ 0218h
        cpu->cycles += 3;
        RT_NEAR_CALL(cpu, grpgdc_02e0, 0x021B);
        set_cs_word(cpu, grp_block_cells, grpgdc_dec16(cpu, cs_word(cpu, grp_block_cells)));
        grpgdc_poll(cpu, 0x0220);
    } while (!zf(cpu));
    // MOV AL,CS:[lines]; MOV AH,50h; MUL AH; POP SI; POP BP; ADD SI,CS:[W];
    // ADD BP,CS:[W]; POP DX; ADD DX,AX; RET
    cpu->cycles += 10;
    rt_set_lo(&cpu->ax, cs_byte(cpu, grp_block_lines));
    rt_set_hi(&cpu->ax, 0x50);
    rt_mul8(cpu, 0x50);
    cpu->si = grpgdc_pop16(cpu);
    cpu->bp = grpgdc_pop16(cpu);
    cpu->si = grpgdc_add16(cpu, cpu->si, cs_word(cpu, grp_block_w));
    cpu->bp = grpgdc_add16(cpu, cpu->bp, cs_word(cpu, grp_block_w));
    cpu->dx = grpgdc_pop16(cpu);
    cpu->dx = grpgdc_add16(cpu, cpu->dx, cpu->ax);
    rt_ret(cpu, 0);
}

// Top partial band: tile rows y AND 15 to 15 on the first 16 - (y AND 15)
// lines; nothing when y AND 15 = 0.
void grpgdc_01e5(CpuState* cpu) {
    // MOV AX,CS:[y]; AND AX,0Fh; MOV BX,10h; SUB BX,AX; MOV CS:[lines],BL;
    // MOV CS:[edge_lines],BL; CMP BL,10h; JZ 0239h (RET)
    cpu->cycles += 8;
    cpu->ax = (uint16_t)(cs_word(cpu, grp_block_y) & 0x0F);
    cpu->bx = (uint16_t)(0x10 - cpu->ax);
    set_cs_byte(cpu, grp_block_lines, rt_lo(cpu->bx));
    set_cs_byte(cpu, grp_block_edge_lines, rt_lo(cpu->bx));
    grpgdc_cmp8_10h(cpu, rt_lo(cpu->bx));
    if (zf(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV AX,CS:[y]; AND AX,0Fh; SHL AX,2; MOV CS:[tile_row],AX; PUSH DX;
    // PUSH BP; PUSH SI; MOV WORD CS:[cells],20
    cpu->cycles += 8;
    cpu->ax = rt_shl16(cpu, (uint16_t)(cs_word(cpu, grp_block_y) & 0x0F), 2);
    set_cs_word(cpu, grp_block_tile_row, cpu->ax);
    grpgdc_push16(cpu, cpu->dx);
    grpgdc_push16(cpu, cpu->bp);
    grpgdc_push16(cpu, cpu->si);
    set_cs_word(cpu, grp_block_cells, 20);
    band_cells(cpu);
}

// Bottom partial band: tile rows 0 to (y AND 15) - 1 on the last lines; the
// top band's tile offset moves to the left edge column's word first.
void grpgdc_023a(CpuState* cpu) {
    // MOV AL,10h; SUB AL,CS:[lines]; JZ 0239h (RET)
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, grpgdc_sub8(cpu, 0x10, cs_byte(cpu, grp_block_lines)));
    grpgdc_poll(cpu, 0x0241);
    if (zf(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV CS:[lines],AL; MOV AX,CS:[tile_row]; MOV CS:[edge_row],AX;
    // MOV WORD CS:[tile_row],0; MOV WORD CS:[cells],20; PUSH DX; PUSH BP;
    // PUSH SI; JMP 0218h
    cpu->cycles += 9;
    set_cs_byte(cpu, grp_block_lines, rt_al(cpu));
    cpu->ax = cs_word(cpu, grp_block_tile_row);
    set_cs_word(cpu, grp_block_edge_row, cpu->ax);
    set_cs_word(cpu, grp_block_tile_row, 0);
    set_cs_word(cpu, grp_block_cells, 20);
    grpgdc_push16(cpu, cpu->dx);
    grpgdc_push16(cpu, cpu->bp);
    grpgdc_push16(cpu, cpu->si);
    grpgdc_poll(cpu, 0x0260);
    band_cells(cpu);
}

// ---------------------------------------------------------------------------
// Left edge column and its cells.

// Steps of both edge cells up to the copy: nonzero when the cell is drawn
// (attribute bit 40h clear or the test off, first <= row < end).
static int edge_cell_drawn(CpuState* cpu) {
    // CMP BYTE CS:[grp_attr_enable],0; JZ
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, grp_attr_enable), 0);
    if (!zf(cpu)) {
        // MOV AH,DS:[BP]; AND AH,40h; JNZ
        cpu->cycles += 3;
        rt_set_hi(&cpu->ax, grpgdc_logic8(cpu, (uint8_t)(grpgdc_read8(cpu, cpu->ds, cpu->bp) & 0x40)));
        if (!zf(cpu)) return 0;
    }
    // MOV AH,CS:[grp_block_row]; CMP AH,CS:[grp_row_first]; JB
    cpu->cycles += 3;
    rt_set_hi(&cpu->ax, cs_byte(cpu, grp_block_row));
    rt_flags_cmp8(cpu, rt_ah(cpu), cs_byte(cpu, grp_row_first));
    if (cf(cpu)) return 0;
    // CMP AH,CS:[grp_row_end]; JNB
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_ah(cpu), cs_byte(cpu, grp_row_end));
    return cf(cpu);
}

// Left edge cell of a whole band: 16 lines of tile bytes x AND 3 to 3.
void grpgdc_050e(CpuState* cpu) {
    if (edge_cell_drawn(cpu)) return grpgdc_edge_cell_copy(cpu);
    grpgdc_edge_cell_end(cpu);
}
// PUSH DS; PUSH SI; MOV AL,[SI]; MOV AH,0; SHL AX,6; MOV SI,3E80h;
// ADD SI,AX; MOV AX,CS:[x]; AND AX,3; ADD SI,AX; 4 x (MOV AX,plane;
// MOV DI,DX; CALL 0607h); POP SI; POP DS; then the end
void grpgdc_edge_cell_copy(CpuState* cpu) {
    static const uint16_t returns[4] = {0x0551, 0x0559, 0x0561, 0x0569};
    cpu->cycles += 24;
    grpgdc_push16(cpu, cpu->ds);
    grpgdc_push16(cpu, cpu->si);
    cpu->ax = grpgdc_read8(cpu, cpu->ds, cpu->si);
    cpu->ax = rt_shl16(cpu, cpu->ax, 6);
    cpu->si = grpgdc_add16(cpu, 0x3E80, cpu->ax);
    cpu->ax = grpgdc_logic16(cpu, (uint16_t)(cs_word(cpu, grp_block_x) & 3));
    cpu->si = grpgdc_add16(cpu, cpu->si, cpu->ax);
    for (int k = 0; k < 4; k++) {
        cpu->ax = block_planes[k];
        cpu->di = cpu->dx;
        RT_NEAR_CALL(cpu, grpgdc_0607, returns[k]);
    }
    cpu->si = grpgdc_pop16(cpu);
    cpu->ds = grpgdc_pop16(cpu);
    grpgdc_edge_cell_end(cpu);
}
// ADD DX,500h; RET
void grpgdc_edge_cell_end(CpuState* cpu) {
    cpu->cycles += 2;
    cpu->dx = grpgdc_add16(cpu, cpu->dx, 0x0500);
    rt_ret(cpu, 0);
}

// Left edge cell of a partial band: CS:5981h lines from tile offset
// CS:597Ah + (x AND 3).
void grpgdc_0570(CpuState* cpu) {
    if (edge_cell_drawn(cpu)) return grpgdc_cut_cell_copy(cpu);
    grpgdc_cut_cell_end(cpu);
}
// PUSH DS; PUSH BP; PUSH SI; MOV AL,[SI]; MOV AH,0; SHL AX,6;
// MOV SI,3E80h; ADD SI,AX; MOV AX,CS:[x]; AND AX,3; ADD AX,CS:[edge_row];
// ADD SI,AX; 4 x (MOV AX,plane; MOV DI,DX; CALL 05DFh); POP SI; POP BP;
// POP DS; then the end
void grpgdc_cut_cell_copy(CpuState* cpu) {
    static const uint16_t returns[4] = {0x05B9, 0x05C1, 0x05C9, 0x05D1};
    cpu->cycles += 27;
    grpgdc_push16(cpu, cpu->ds);
    grpgdc_push16(cpu, cpu->bp);
    grpgdc_push16(cpu, cpu->si);
    cpu->ax = grpgdc_read8(cpu, cpu->ds, cpu->si);
    cpu->ax = rt_shl16(cpu, cpu->ax, 6);
    cpu->si = grpgdc_add16(cpu, 0x3E80, cpu->ax);
    cpu->ax = (uint16_t)(cs_word(cpu, grp_block_x) & 3);
    cpu->ax = grpgdc_add16(cpu, cpu->ax, cs_word(cpu, grp_block_edge_row));
    cpu->si = grpgdc_add16(cpu, cpu->si, cpu->ax);
    for (int k = 0; k < 4; k++) {
        cpu->ax = block_planes[k];
        cpu->di = cpu->dx;
        RT_NEAR_CALL(cpu, grpgdc_05df, returns[k]);
    }
    cpu->si = grpgdc_pop16(cpu);
    cpu->bp = grpgdc_pop16(cpu);
    cpu->ds = grpgdc_pop16(cpu);
    grpgdc_cut_cell_end(cpu);
}
// MOV AL,CS:[edge_lines]; MOV AH,50h; MUL AH; ADD DX,AX; RET
void grpgdc_cut_cell_end(CpuState* cpu) {
    cpu->cycles += 5;
    rt_set_lo(&cpu->ax, cs_byte(cpu, grp_block_edge_lines));
    rt_mul8(cpu, 0x50);
    cpu->dx = grpgdc_add16(cpu, cpu->dx, cpu->ax);
    rt_ret(cpu, 0);
}

// Plane column copy of CS:5981h rows, CS:5980h bytes each, with DF as found.
void grpgdc_05df(CpuState* cpu) {
    // PUSH SI; MOV DS,AX; MOV ES,AX; MOV CL,CS:[edge_lines]
    cpu->cycles += 4;
    grpgdc_push16(cpu, cpu->si);
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    rt_set_lo(&cpu->cx, cs_byte(cpu, grp_block_edge_lines));
    do {
        // MOV AX,SI; MOV BX,DI; MOV CH,CS:[edge_width]
        cpu->cycles += 3;
        cpu->ax = cpu->si;
        cpu->bx = cpu->di;
        rt_set_hi(&cpu->cx, cs_byte(cpu, grp_block_edge_width));
        do {
            // MOVSB; DEC CH; JNZ
            cpu->cycles += 3;
            rt_movsb(cpu);
            rt_set_hi(&cpu->cx, grpgdc_dec8(cpu, rt_hi(cpu->cx)));
            grpgdc_poll(cpu, 0x05F5);
        } while (!zf(cpu));
        // MOV SI,AX; ADD SI,4; MOV DI,BX; ADD DI,50h; DEC CL; JNZ
        cpu->cycles += 6;
        cpu->si = grpgdc_add16(cpu, cpu->ax, 4);
        cpu->di = grpgdc_add16(cpu, cpu->bx, 0x50);
        rt_set_lo(&cpu->cx, grpgdc_dec8(cpu, rt_lo(cpu->cx)));
        grpgdc_poll(cpu, 0x0603);
    } while (!zf(cpu));
    // POP SI; RET
    cpu->cycles += 2;
    cpu->si = grpgdc_pop16(cpu);
    rt_ret(cpu, 0);
}

// Plane column copy of 16 rows, CS:5980h bytes each (DF cleared); from 061Eh
// the row loop after a row's bytes.
static void column_rows(CpuState* cpu, int at_row_end) {
    if (at_row_end) {
        cpu->cycles += 5;
        goto next_row;
    }
    // PUSH SI; CLD; MOV CX,16; MOV DS,AX; MOV ES,AX
    cpu->cycles += 5;
    grpgdc_push16(cpu, cpu->si);
    rt_cld(cpu);
    cpu->cx = 16;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
row:
    // PUSH CX; PUSH DI; PUSH SI; MOV CH,0; MOV CL,CS:[edge_width]
    cpu->cycles += 5;
    grpgdc_push16(cpu, cpu->cx);
    grpgdc_push16(cpu, cpu->di);
    grpgdc_push16(cpu, cpu->si);
    cpu->cx = cs_byte(cpu, grp_block_edge_width);
    do {
        // MOVSB; LOOP
        cpu->cycles += 2;
        rt_movsb(cpu);
        grpgdc_poll(cpu, 0x061B);
    } while (--cpu->cx);
    // POP SI; ADD SI,4; POP DI; ADD DI,50h; POP CX; LOOP
    cpu->cycles += 6;
    cpu->si = grpgdc_pop16(cpu);
next_row:
    cpu->si = grpgdc_add16(cpu, cpu->si, 4);
    cpu->di = grpgdc_pop16(cpu);
    cpu->di = grpgdc_add16(cpu, cpu->di, 0x50);
    cpu->cx = grpgdc_pop16(cpu);
    grpgdc_poll(cpu, 0x0626);
    if (--cpu->cx) goto row;
    // POP SI; RET
    cpu->cycles += 2;
    cpu->si = grpgdc_pop16(cpu);
    rt_ret(cpu, 0);
}

void grpgdc_0607(CpuState* cpu) { column_rows(cpu, 0); }
void grpgdc_061e(CpuState* cpu) { column_rows(cpu, 1); }

// The left edge column, map column x >> 2 at bytes 0 to 3 - (x AND 3): the
// top band's cut cell, the whole bands' cells, the bottom band's cut cell.
// From 0280h with CS:5980h and the row count set, from 02D0h with AH = the
// bottom band's lines.
static void edge_column(CpuState* cpu, uint16_t at) {
    if (at == 0x0262) {
        // MOV BYTE CS:[edge_width],0; MOV AX,CS:[x]; AND AX,3; JZ 02DFh (RET)
        cpu->cycles += 4;
        set_cs_byte(cpu, grp_block_edge_width, 0);
        cpu->ax = grpgdc_logic16(cpu, (uint16_t)(cs_word(cpu, grp_block_x) & 3));
        if (zf(cpu)) {
            cpu->cycles += 1;
            rt_ret(cpu, 0);
            return;
        }
        // MOV AH,4; SUB AH,AL; MOV CS:[edge_width],AH; MOV BYTE CS:[row],0;
        // and on to the test of the top band's lines
        cpu->cycles += 10;
        rt_set_hi(&cpu->ax, grpgdc_sub8(cpu, 4, rt_al(cpu)));
        set_cs_byte(cpu, grp_block_edge_width, rt_ah(cpu));
        set_cs_byte(cpu, grp_block_row, 0);
    } else if (at == 0x0280) {
        cpu->cycles += 6;
    }
    if (at != 0x02D0) {
        // DEC SI; DEC BP; XOR DX,DX; MOV WORD CS:[bands],12;
        // CMP BYTE CS:[edge_lines],10h; JZ
        cpu->si = grpgdc_dec16(cpu, cpu->si);
        cpu->bp = grpgdc_dec16(cpu, cpu->bp);
        cpu->dx = grpgdc_logic16(cpu, 0);
        set_cs_word(cpu, grp_block_bands, 12);
        grpgdc_cmp8_10h(cpu, cs_byte(cpu, grp_block_edge_lines));
        if (!zf(cpu)) {
            // CALL 0570h; ADD SI,CS:[W]; ADD BP,CS:[W]; MOV WORD CS:[bands],11
            cpu->cycles += 4;
            RT_NEAR_CALL(cpu, grpgdc_0570, 0x0296);
            cpu->si = grpgdc_add16(cpu, cpu->si, cs_word(cpu, grp_block_w));
            cpu->bp = grpgdc_add16(cpu, cpu->bp, cs_word(cpu, grp_block_w));
            set_cs_word(cpu, grp_block_bands, 11);
        }
        do {
            // PUSH SI; PUSH BP; CALL 050Eh; POP BP; POP SI;
            // INC BYTE CS:[row]; ADD SI,CS:[W]; ADD BP,CS:[W];
            // DEC WORD CS:[bands]; JNZ
            cpu->cycles += 10;
            grpgdc_push16(cpu, cpu->si);
            grpgdc_push16(cpu, cpu->bp);
            RT_NEAR_CALL(cpu, grpgdc_050e, 0x02AC);
            cpu->bp = grpgdc_pop16(cpu);
            cpu->si = grpgdc_pop16(cpu);
            set_cs_byte(cpu, grp_block_row, grpgdc_inc8(cpu, cs_byte(cpu, grp_block_row)));
            cpu->si = grpgdc_add16(cpu, cpu->si, cs_word(cpu, grp_block_w));
            cpu->bp = grpgdc_add16(cpu, cpu->bp, cs_word(cpu, grp_block_w));
            set_cs_word(cpu, grp_block_bands, grpgdc_dec16(cpu, cs_word(cpu, grp_block_bands)));
            grpgdc_poll(cpu, 0x02C2);
        } while (!zf(cpu));
        // MOV AL,CS:[edge_lines]; CMP AL,10h; JZ 02DFh (RET)
        cpu->cycles += 3;
        rt_set_lo(&cpu->ax, cs_byte(cpu, grp_block_edge_lines));
        grpgdc_cmp8_10h(cpu, rt_al(cpu));
        if (zf(cpu)) {
            cpu->cycles += 1;
            rt_ret(cpu, 0);
            return;
        }
        // MOV AH,10h; SUB AH,AL, then 02D0h
        cpu->cycles += 5;
        rt_set_hi(&cpu->ax, grpgdc_sub8(cpu, 0x10, rt_al(cpu)));
    } else {
        cpu->cycles += 3;
    }
    // MOV CS:[edge_lines],AH; MOV WORD CS:[edge_row],0; CALL 0570h
    set_cs_byte(cpu, grp_block_edge_lines, rt_ah(cpu));
    set_cs_word(cpu, grp_block_edge_row, 0);
    RT_NEAR_CALL(cpu, grpgdc_0570, 0x02DF);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void grpgdc_0262(CpuState* cpu) { edge_column(cpu, 0x0262); }
void grpgdc_0280(CpuState* cpu) { edge_column(cpu, 0x0280); }
void grpgdc_02d0(CpuState* cpu) { edge_column(cpu, 0x02D0); }

// ---------------------------------------------------------------------------
// The block map draw.

// The saved view in lines 200-391 back to lines 0-191 of the four planes.
void grpgdc_06df(CpuState* cpu) {
    // PUSH DS; MOV AX,A800h; MOV DS,AX; MOV ES,AX; MOV SI,3E80h; XOR DI,DI;
    // CALL 004Ch; POP DS; RETF
    cpu->cycles += 10;
    grpgdc_push16(cpu, cpu->ds);
    cpu->ax = 0xA800;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    cpu->si = 0x3E80;
    cpu->di = grpgdc_logic16(cpu, 0);
    RT_NEAR_CALL(cpu, grpgdc_004c, 0x06F2);
    cpu->ds = grpgdc_pop16(cpu);
    rt_retf(cpu, 0);
}

// SI = mode, DI = x (bytes), BX = y (lines), CX = W, DX = H, DS = the map.
// From 0102h: the odd-x test with AX = x; from 0190h: the head of the whole
// band loop.
static void map_draw(CpuState* cpu, uint16_t at) {
    int from_band_loop = at == 0x0190;
    if (at == 0x0102) goto odd_x;
    if (from_band_loop) goto band;
    // PUSHA; PUSH DS; PUSH ES; MOV AX,SI; MOV CS:[x],DI; MOV CS:[y],BX;
    // MOV CS:[W],CX; MOV CS:[H],DX; MOV CS:[map_seg],DS; MOV SI,4; OR AX,AX;
    // JNZ
    cpu->cycles += 12;
    rt_pusha(cpu);
    grpgdc_push16(cpu, cpu->ds);
    grpgdc_push16(cpu, cpu->es);
    cpu->ax = cpu->si;
    set_cs_word(cpu, grp_block_x, cpu->di);
    set_cs_word(cpu, grp_block_y, cpu->bx);
    set_cs_word(cpu, grp_block_w, cpu->cx);
    set_cs_word(cpu, grp_block_h, cpu->dx);
    set_cs_word(cpu, grp_block_map_seg, cpu->ds);
    cpu->si = 4;
    cpu->ax = grpgdc_logic16(cpu, cpu->ax);
    if (!zf(cpu)) goto window;
    // Mode 0. CMP BYTE CS:[grp_tiles_locked],0; JZ
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, grp_tiles_locked), 0);
    if (!zf(cpu)) {
        // PUSH CS; CALL 06DFh; JMP to the exit
        cpu->cycles += 3;
        RT_PUSH_CS_NEAR_CALL(cpu, grpgdc_06df, 0x00E1);
        goto leave;
    }
    // MOV AX,CS:[x]; MOV BX,CS:[last_x]; CMP AX,BX; JZ
    cpu->cycles += 4;
    cpu->ax = cs_word(cpu, grp_block_x);
    cpu->bx = cs_word(cpu, grp_block_last_x);
    grpgdc_cmp16(cpu, cpu->ax, cpu->bx);
    if (!zf(cpu)) {
        // MOV CX,1; SUB BX,AX; JB (else MOV CX,FFFFh); MOV CS:[x_step],CX; JMP
        cpu->cycles += 3;
        cpu->cx = 1;
        cpu->bx = grpgdc_sub16(cpu, cpu->bx, cpu->ax);
        if (!cf(cpu)) {
            cpu->cycles += 1;
            cpu->cx = 0xFFFF;
        }
        cpu->cycles += 2;
        set_cs_word(cpu, grp_block_x_step, cpu->cx);
        goto keep_x;
    }
odd_x:
    // AND AX,1: an odd x that repeats moves one byte in the last direction
    // and uses the step up.
    cpu->ax = grpgdc_logic16(cpu, (uint16_t)(cpu->ax & 1));
    if (zf(cpu)) {
        cpu->cycles += 3;
    } else {
        cpu->cycles += 8;
        cpu->ax = grpgdc_add16(cpu, cs_word(cpu, grp_block_x), cs_word(cpu, grp_block_x_step));
        set_cs_word(cpu, grp_block_x, cpu->ax);
        set_cs_word(cpu, grp_block_x_step, 0);
    }
keep_x:
    // MOV AX,CS:[x]; MOV CS:[last_x],AX
    cpu->cycles += 2;
    cpu->ax = cs_word(cpu, grp_block_x);
    set_cs_word(cpu, grp_block_last_x, cpu->ax);
window:
    // CMP BYTE CS:[grp_row_first],FFh; JNZ (else JMP to the exit)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, grp_row_first), 0xFF);
    if (zf(cpu)) {
        cpu->cycles += 1;
        goto leave;
    }
    // The top-left cell: SI = 4 + (y >> 4) W + (x >> 2), BP = SI + W H,
    // DX = 0; one cell further and DX = 4 - (x AND 3) when x AND 3 != 0.
    cpu->cycles += 18;
    cpu->ax = rt_shr16(cpu, cs_word(cpu, grp_block_y), 4);
    rt_mul16(cpu, cs_word(cpu, grp_block_w));
    cpu->si = grpgdc_add16(cpu, cpu->si, cpu->ax);
    cpu->ax = rt_shr16(cpu, cs_word(cpu, grp_block_x), 2);
    cpu->si = grpgdc_add16(cpu, cpu->si, cpu->ax);
    cpu->bp = cpu->si;
    cpu->ax = cs_word(cpu, grp_block_w);
    rt_mul16(cpu, cs_word(cpu, grp_block_h));
    cpu->bp = grpgdc_add16(cpu, cpu->bp, cpu->ax);
    cpu->dx = grpgdc_logic16(cpu, 0);
    cpu->ax = grpgdc_logic16(cpu, (uint16_t)(cs_word(cpu, grp_block_x) & 3));
    if (!zf(cpu)) {
        // INC SI; INC BP; MOV DX,4; SUB DX,AX
        cpu->cycles += 4;
        cpu->si = grpgdc_inc16(cpu, cpu->si);
        cpu->bp = grpgdc_inc16(cpu, cpu->bp);
        cpu->dx = grpgdc_sub16(cpu, 4, cpu->ax);
    }
    // PUSH BP; PUSH SI; MOV BYTE CS:[row],0; CALL 01E5h;
    // MOV WORD CS:[bands],12; CMP BYTE CS:[lines],10h; JZ
    cpu->cycles += 7;
    grpgdc_push16(cpu, cpu->bp);
    grpgdc_push16(cpu, cpu->si);
    set_cs_byte(cpu, grp_block_row, 0);
    RT_NEAR_CALL(cpu, grpgdc_01e5, 0x017A);
    set_cs_word(cpu, grp_block_bands, 12);
    grpgdc_cmp8_10h(cpu, cs_byte(cpu, grp_block_lines));
    if (!zf(cpu)) {
        // MOV WORD CS:[bands],11
        cpu->cycles += 1;
        set_cs_word(cpu, grp_block_bands, 11);
    }
band:
    do {
        // MOV WORD CS:[cells],20; PUSH BP; PUSH SI; PUSH DX
        cpu->cycles += 4;
        set_cs_word(cpu, grp_block_cells, 20);
        grpgdc_push16(cpu, cpu->bp);
        grpgdc_push16(cpu, cpu->si);
        grpgdc_push16(cpu, cpu->dx);
        do {
            // CALL 0393h; DEC WORD CS:[cells]; JNZ
            cpu->cycles += 3;
            RT_NEAR_CALL(cpu, grpgdc_0393, 0x019D);
            set_cs_word(cpu, grp_block_cells, grpgdc_dec16(cpu, cs_word(cpu, grp_block_cells)));
            grpgdc_poll(cpu, 0x01A2);
        } while (!zf(cpu));
        // POP DX; ADD DX,500h; INC BYTE CS:[row]; POP SI; POP BP;
        // ADD SI,CS:[W]; ADD BP,CS:[W]; DEC WORD CS:[bands]; JNZ
        cpu->cycles += 9;
        cpu->dx = grpgdc_pop16(cpu);
        cpu->dx = grpgdc_add16(cpu, cpu->dx, 0x0500);
        set_cs_byte(cpu, grp_block_row, grpgdc_inc8(cpu, cs_byte(cpu, grp_block_row)));
        cpu->si = grpgdc_pop16(cpu);
        cpu->bp = grpgdc_pop16(cpu);
        cpu->si = grpgdc_add16(cpu, cpu->si, cs_word(cpu, grp_block_w));
        cpu->bp = grpgdc_add16(cpu, cpu->bp, cs_word(cpu, grp_block_w));
        set_cs_word(cpu, grp_block_bands, grpgdc_dec16(cpu, cs_word(cpu, grp_block_bands)));
        grpgdc_poll(cpu, 0x01BF);
    } while (!zf(cpu));
    // CMP BYTE CS:[lines],10h; JZ (else CALL 023Ah)
    cpu->cycles += 2;
    grpgdc_cmp8_10h(cpu, cs_byte(cpu, grp_block_lines));
    if (!zf(cpu)) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, grpgdc_023a, 0x01CC);
    }
    // POP SI; POP BP; MOV AX,CS:[map_seg]; MOV DS,AX; CALL 0262h (the
    // entry at the band loop counts the exit here as well)
    cpu->cycles += from_band_loop ? 11 : 5;
    cpu->si = grpgdc_pop16(cpu);
    cpu->bp = grpgdc_pop16(cpu);
    cpu->ax = cs_word(cpu, grp_block_map_seg);
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, grpgdc_0262, 0x01D7);
    if (from_band_loop) goto pops;
leave:
    cpu->cycles += 6;
pops:
    // POP ES; POP DS; POPA; MOV DI,CS:[x]; MOV BX,CS:[y]; RETF
    cpu->es = grpgdc_pop16(cpu);
    cpu->ds = grpgdc_pop16(cpu);
    rt_popa(cpu);
    cpu->di = cs_word(cpu, grp_block_x);
    cpu->bx = cs_word(cpu, grp_block_y);
    rt_retf(cpu, 0);
}

void grpgdc_00b0(CpuState* cpu) { map_draw(cpu, 0x00B0); }
void grpgdc_0102(CpuState* cpu) { map_draw(cpu, 0x0102); }
void grpgdc_0190(CpuState* cpu) { map_draw(cpu, 0x0190); }
