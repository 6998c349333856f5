// The background map draw by the processor (far service): the same 80 x 192
// view as the draw through the EGC, but only the cells whose attribute has
// bit 40h, each plane copied by itself, the whole window on every call, no
// port written and every register kept. Whole cells go through the unrolled
// copy; cells of partial height or width through line loops; the left column
// runs the column-cell code of the draw through the EGC as its own.
#include "translated/ja/virura/virura.h"

static const uint16_t plane_segments[4] = {0xA800, 0xB000, 0xB800, 0xE000};

static inline uint8_t cs_byte(CpuState* cpu, uint16_t off) { return virura_read8(cpu, cpu->cs, off); }
static inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return virura_read16(cpu, cpu->cs, off); }
static inline void set_cs_byte(CpuState* cpu, uint16_t off, uint8_t v) { virura_write8(cpu, cpu->cs, off, v); }
static inline void set_cs_word(CpuState* cpu, uint16_t off, uint16_t v) { virura_write16(cpu, cpu->cs, off, v); }

// ---------------------------------------------------------------------------
// The unrolled whole cell: 16 rows of two word moves in each of the four
// planes, the line skip 4Ch in AX, the bank offset in BX, the destination in
// DX, the tile-grid pointer for the end in CX. From plane `plane`, at
// `phase` of its start (0 the register loads of a switch, 1 ES = AX, 2
// DS = AX, 3 AX = 4Ch) or inside its rows (phase 4: row `row`, 1 to 16, at
// its first word move (sub 0), its second (1) or its DI + AX (2)); then
// SI = CX; POP DS; ADD DX,4; RET. The caller charged everything.
static void tile_cell_from(CpuState* cpu, int plane, int phase, int row, int sub) {
    for (int p = plane; p < 4; p++) {
        if (p != plane) phase = 0;
        if (phase == 0) {
            cpu->si = cpu->bx;
            cpu->di = cpu->dx;
            cpu->ax = plane_segments[p];
        }
        if (phase <= 1) cpu->es = cpu->ax;
        if (phase <= 2) cpu->ds = cpu->ax;
        if (phase <= 3) cpu->ax = 0x004C;
        for (int r = phase <= 3 ? 1 : row; r <= 16; r++) {
            int from = phase > 3 && r == row ? sub : 0;
            if (from <= 0) virura_movsw(cpu);
            if (from <= 1) virura_movsw(cpu);
            cpu->di = virura_add16(cpu, cpu->di, cpu->ax);
        }
    }
    cpu->si = cpu->cx;
    cpu->ds = virura_pop16(cpu);
    cpu->dx = virura_add16(cpu, cpu->dx, 4);
    rt_ret(cpu, 0);
}

// LODSB; MOV AH,DS:[BP]; INC BP; AND AH,40h (the JZ after it is the caller's).
static void cell_tile_and_mark(CpuState* cpu) {
    virura_lodsb(cpu);
    rt_set_hi(&cpu->ax, virura_read8(cpu, cpu->ds, cpu->bp));
    cpu->bp = virura_inc16(cpu, cpu->bp);
    rt_set_hi(&cpu->ax, virura_logic8(cpu, (uint8_t)(rt_hi(cpu->ax) & 0x40)));
}

// ADD DX,4; RET
static void cell_end(CpuState* cpu) {
    cpu->dx = virura_add16(cpu, cpu->dx, 4);
    rt_ret(cpu, 0);
}

void virura_0e8e(CpuState* cpu) {
    // LODSB; MOV AH,DS:[BP]; INC BP; AND AH,40h; JNZ 0E9Ch
    cpu->cycles += 5;
    cell_tile_and_mark(cpu);
    if (rt_je(cpu)) {
        // JMP 0FE4h; ADD DX,4; RET
        cpu->cycles += 3;
        return cell_end(cpu);
    }
    // PUSH DS; MOV CX,SI; MOV AH,40h; MUL AH; CLD; MOV DI,DX; ADD AX,3E80h;
    // MOV SI,AX; MOV BX,AX; MOV AX,A800h; the four planes; MOV SI,CX; POP DS
    cpu->cycles += 225;
    virura_push16(cpu, cpu->ds);
    cpu->cx = cpu->si;
    rt_set_hi(&cpu->ax, 0x40);
    rt_mul8(cpu, rt_hi(cpu->ax));
    rt_cld(cpu);
    cpu->di = cpu->dx;
    cpu->ax = virura_add16(cpu, cpu->ax, 0x3E80);
    cpu->si = cpu->ax;
    cpu->bx = cpu->ax;
    cpu->ax = 0xA800;
    cpu->cycles += 2;  // ADD DX,4; RET at 0FE4h, a stretch of their own
    tile_cell_from(cpu, 0, 1, 1, 0);
}
void virura_0eb0(CpuState* cpu) {
    cpu->cycles += 217;
    tile_cell_from(cpu, 0, 1, 1, 0);
}
void virura_0ee8(CpuState* cpu) {
    cpu->cycles += 177;
    tile_cell_from(cpu, 0, 4, 13, 1);
}
void virura_0f00(CpuState* cpu) {
    cpu->cycles += 162;
    tile_cell_from(cpu, 1, 2, 1, 0);
}
void virura_0f0f(CpuState* cpu) {
    cpu->cycles += 152;
    tile_cell_from(cpu, 1, 4, 3, 2);
}
void virura_0f3f(CpuState* cpu) {
    cpu->cycles += 116;
    tile_cell_from(cpu, 1, 4, 15, 2);
}
void virura_0f50(CpuState* cpu) {
    cpu->cycles += 107;
    tile_cell_from(cpu, 2, 3, 1, 0);
}
void virura_0fcf(CpuState* cpu) {
    cpu->cycles += 17;
    tile_cell_from(cpu, 3, 4, 12, 2);
}

// ---------------------------------------------------------------------------
// The per-plane line copies. AX = the plane, SI = source, DX = destination.

// Whole-width lines: DI = DX; DS = ES = AX; CL = grp_tile_lines; AX = 4Ch.
void virura_0c9c(CpuState* cpu) {
    cpu->cycles += 5;
    cpu->di = cpu->dx;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    rt_set_lo(&cpu->cx, cs_byte(cpu, grp_tile_lines));
    cpu->ax = 0x004C;
    do {
        // MOVSW; MOVSW; ADD DI,AX; LOOP 0CA9h
        cpu->cycles += 4;
        virura_movsw(cpu);
        virura_movsw(cpu);
        cpu->di = virura_add16(cpu, cpu->di, cpu->ax);
        virura_poll(cpu, 0x0CAE);
    } while (--cpu->cx);
    cpu->cycles += 1;  // RET
    rt_ret(cpu, 0);
}

// Partial lines: grp_tile_lines lines of grp_column_bytes bytes.
void virura_0cf5(CpuState* cpu) {
    // MOV DI,DX; MOV DS,AX; MOV ES,AX; MOV CL,CS:[grp_tile_lines]
    cpu->cycles += 4;
    cpu->di = cpu->dx;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    rt_set_lo(&cpu->cx, cs_byte(cpu, grp_tile_lines));
    do {
        // PUSH CX; MOV AX,DI; PUSH SI; MOV CL,CS:[grp_column_bytes]; REP MOVSB;
        // POP SI; ADD SI,4; MOV DI,AX; ADD DI,50h; POP CX; LOOP 0D00h
        cpu->cycles += 11;
        virura_push16(cpu, cpu->cx);
        cpu->ax = cpu->di;
        virura_push16(cpu, cpu->si);
        rt_set_lo(&cpu->cx, cs_byte(cpu, grp_column_bytes));
        rt_rep_movsb(cpu);
        cpu->si = virura_pop16(cpu);
        cpu->si = virura_add16(cpu, cpu->si, 4);
        cpu->di = cpu->ax;
        cpu->di = virura_add16(cpu, cpu->di, 0x50);
        cpu->cx = virura_pop16(cpu);
        virura_poll(cpu, 0x0D15);
    } while (--cpu->cx);
    cpu->cycles += 1;  // RET
    rt_ret(cpu, 0);
}

// 16 partial lines written out, no polling point: DS = ES = AX; DI = DX;
// AX = DX; CLD; CH = 0; per line PUSH SI; MOV CL,CS:[grp_column_bytes];
// REP MOVSB; POP SI; ADD SI,4; then AX + 50h and DI = AX (after the last
// line DI = AX + 50h); RET.
void virura_0d54(CpuState* cpu) {
    cpu->cycles += 134;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    cpu->di = cpu->dx;
    cpu->ax = cpu->dx;
    rt_cld(cpu);
    rt_set_hi(&cpu->cx, 0);
    for (int line = 0; line < 16; line++) {
        virura_push16(cpu, cpu->si);
        rt_set_lo(&cpu->cx, cs_byte(cpu, grp_column_bytes));
        rt_rep_movsb(cpu);
        cpu->si = virura_pop16(cpu);
        cpu->si = virura_add16(cpu, cpu->si, 4);
        if (line < 15) {
            cpu->ax = virura_add16(cpu, cpu->ax, 0x50);
            cpu->di = cpu->ax;
        } else {
            cpu->di = cpu->ax;
            cpu->di = virura_add16(cpu, cpu->di, 0x50);
        }
    }
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The cells of partial height or width. Each: the tile number and the mark
// (5), the copy when marked, DX + 4.

// The four plane calls from AX = A800h on: CALL; 3 x (MOV SI,BX; MOV AX,plane;
// CALL). Nonzero when a callee came back elsewhere.
static int four_planes(CpuState* cpu, TranslatedFn copy, const uint16_t returns[4]) {
    for (int k = 0; k < 4; k++) {
        if (k) {
            cpu->si = cpu->bx;
            cpu->ax = plane_segments[k];
        }
        if (rt_near_call(cpu, copy, returns[k])) return 1;
    }
    return 0;
}

// Whole-width cell of a partial row: the copy from the multiply on (`at`
// 0C67h) with the tile's line offset, through 0C9Ch.
static const uint16_t c58_returns[4] = {0x0C7E, 0x0C86, 0x0C8E, 0x0C96};
void virura_0c58(CpuState* cpu) {
    // LODSB; MOV AH,DS:[BP]; INC BP; AND AH,40h; JZ 0C98h
    cpu->cycles += 5;
    cell_tile_and_mark(cpu);
    if (!rt_je(cpu)) {
        // PUSH DS; PUSH SI; MOV AH,40h; MUL AH; MOV SI,3E80h;
        // ADD SI,CS:[grp_tile_line_offset]; ADD SI,AX; MOV CH,0; CLD; MOV BX,SI;
        // MOV AX,A800h; the four planes; POP SI; POP DS
        cpu->cycles += 23;
        virura_push16(cpu, cpu->ds);
        virura_push16(cpu, cpu->si);
        rt_set_hi(&cpu->ax, 0x40);
        rt_mul8(cpu, rt_hi(cpu->ax));
        cpu->si = 0x3E80;
        cpu->si = virura_add16(cpu, cpu->si, cs_word(cpu, grp_tile_line_offset));
        cpu->si = virura_add16(cpu, cpu->si, cpu->ax);
        rt_set_hi(&cpu->cx, 0);
        rt_cld(cpu);
        cpu->bx = cpu->si;
        cpu->ax = 0xA800;
        if (four_planes(cpu, virura_0c9c, c58_returns)) return;
        cpu->si = virura_pop16(cpu);
        cpu->ds = virura_pop16(cpu);
    }
    cpu->cycles += 2;  // ADD DX,4; RET
    cell_end(cpu);
}

// The right-column cell of a partial row from `at`: 0CB1h, 0CC0h (the
// multiply), 0CCCh (CH = 0), 0CCFh (BX = SI), 0CF0h (POP DS). The entries
// charge their whole count on entry.
static const uint16_t cb1_returns[4] = {0x0CD7, 0x0CDF, 0x0CE7, 0x0CEF};
static void right_partial_cell_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x0CB1:
        // LODSB; MOV AH,DS:[BP]; INC BP; AND AH,40h; JZ 0CF1h
        cpu->cycles += 5;
        cell_tile_and_mark(cpu);
        if (rt_je(cpu)) {
            cpu->cycles += 2;  // ADD DX,4; RET
            return cell_end(cpu);
        }
        // PUSH DS; PUSH SI; MOV AH,40h; then 0CC0h's twenty
        cpu->cycles += 23 + 2;
        virura_push16(cpu, cpu->ds);
        virura_push16(cpu, cpu->si);
        rt_set_hi(&cpu->ax, 0x40);
        goto multiply;
    case 0x0CC0:
        // MUL AH; MOV SI,3E80h; ADD SI,CS:[grp_tile_line_offset]; ADD SI,AX;
        // then 0CCCh's sixteen
        cpu->cycles += 4 + 18;
    multiply:
        rt_mul8(cpu, rt_hi(cpu->ax));
        cpu->si = 0x3E80;
        cpu->si = virura_add16(cpu, cpu->si, cs_word(cpu, grp_tile_line_offset));
        cpu->si = virura_add16(cpu, cpu->si, cpu->ax);
        goto ch;
    case 0x0CCC:
        // MOV CH,0; CLD; then 0CCFh's
        cpu->cycles += 18;
    ch:
        rt_set_hi(&cpu->cx, 0);
        cpu->flags = (uint16_t)((cpu->flags & ~(RT_CF | RT_OF | RT_SF | RT_AF)) | RT_ZF | RT_PF);
        rt_cld(cpu);
        goto planes;
    case 0x0CCF:
        // MOV BX,SI; MOV AX,A800h; the four planes; POP SI; POP DS; ADD DX,4; RET
        cpu->cycles += 16;
    planes:
        cpu->bx = cpu->si;
        cpu->ax = 0xA800;
        if (four_planes(cpu, virura_0cf5, cb1_returns)) return;
        cpu->si = virura_pop16(cpu);
        goto pop_ds;
    default:
        // 0CF0h: POP DS; ADD DX,4; RET
        cpu->cycles += 3;
    pop_ds:
        cpu->ds = virura_pop16(cpu);
        cell_end(cpu);
    }
}
void virura_0cb1(CpuState* cpu) { right_partial_cell_from(cpu, 0x0CB1); }
void virura_0cc0(CpuState* cpu) { right_partial_cell_from(cpu, 0x0CC0); }
void virura_0ccc(CpuState* cpu) { right_partial_cell_from(cpu, 0x0CCC); }
void virura_0ccf(CpuState* cpu) { right_partial_cell_from(cpu, 0x0CCF); }
void virura_0cf0(CpuState* cpu) { right_partial_cell_from(cpu, 0x0CF0); }

// The right-column cell of a full row: 16 lines of grp_column_bytes bytes
// from the tile's first byte, through 0D54h.
void virura_0d18(CpuState* cpu) {
    static const uint16_t returns[4] = {0x0D36, 0x0D3E, 0x0D46, 0x0D4E};
    // LODSB; MOV AH,DS:[BP]; INC BP; AND AH,40h; JZ 0D50h
    cpu->cycles += 5;
    cell_tile_and_mark(cpu);
    if (!rt_je(cpu)) {
        // PUSH DS; PUSH SI; MOV AH,40h; MUL AH; ADD AX,3E80h; MOV SI,AX;
        // MOV BX,AX; MOV AX,A800h; the four planes; POP SI; POP DS
        cpu->cycles += 20;
        virura_push16(cpu, cpu->ds);
        virura_push16(cpu, cpu->si);
        rt_set_hi(&cpu->ax, 0x40);
        rt_mul8(cpu, rt_hi(cpu->ax));
        cpu->ax = virura_add16(cpu, cpu->ax, 0x3E80);
        cpu->si = cpu->ax;
        cpu->bx = cpu->ax;
        cpu->ax = 0xA800;
        if (four_planes(cpu, virura_0d54, returns)) return;
        cpu->si = virura_pop16(cpu);
        cpu->ds = virura_pop16(cpu);
    }
    cpu->cycles += 2;  // ADD DX,4; RET
    cell_end(cpu);
}

// MOV AH,DS:[BP]; AND AH,40h; JZ (the caller charged the three).
static void column_cell_mark(CpuState* cpu) {
    rt_set_hi(&cpu->ax, virura_read8(cpu, cpu->ds, cpu->bp));
    rt_set_hi(&cpu->ax, virura_logic8(cpu, (uint8_t)(rt_hi(cpu->ax) & 0x40)));
}

// The left-column cell of a full row: JMP 0503h when marked, JMP 053Ch when
// not (the column-cell code of the draw through the EGC).
void virura_1066(CpuState* cpu) {
    cpu->cycles += 3;
    column_cell_mark(cpu);
    cpu->cycles += 1;  // JMP
    if (!rt_je(cpu)) {
        virura_poll(cpu, 0x106F);
        return virura_at_0503(cpu);
    }
    virura_poll(cpu, 0x1072);
    virura_at_053c(cpu);
}
// The left-column cell of a partial row: JMP 0565h / JMP 05A5h.
void virura_1075(CpuState* cpu) {
    cpu->cycles += 3;
    column_cell_mark(cpu);
    cpu->cycles += 1;  // JMP
    if (!rt_je(cpu)) {
        virura_poll(cpu, 0x107E);
        return virura_at_0565(cpu);
    }
    virura_poll(cpu, 0x1081);
    virura_at_05a5(cpu);
}

// ---------------------------------------------------------------------------
// Partial rows. The top row (0BB2h; 0BBEh with the line count in BL) and the
// bottom row (0C21h; 0C3Fh at its third push) end in the loop at 0BF4h:
// grp_map_cells_left whole-width cells through 0C58h, the right cell through
// 0CB1h, then the tail (0C0Fh the multiply).
static void partial_row_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x0BB2:
        // MOV AX,CS:[grp_map_y]; AND AX,0Fh; MOV BX,10h; SUB BX,AX; then 0BBEh's
        cpu->cycles += 4 + 4;
        cpu->ax = virura_logic16(cpu, (uint16_t)(cs_word(cpu, grp_map_y) & 0x0F));
        cpu->bx = 0x10;
        cpu->bx = virura_sub16(cpu, cpu->bx, cpu->ax);
        goto lines;
    case 0x0BBE:
        // MOV CS:[grp_tile_lines],BL; MOV CS:[grp_column_lines],BL; CMP BL,10h;
        // JZ 0C20h
        cpu->cycles += 4;
    lines:
        set_cs_byte(cpu, grp_tile_lines, rt_lo(cpu->bx));
        set_cs_byte(cpu, grp_column_lines, rt_lo(cpu->bx));
        virura_cmp8_10h(cpu, rt_lo(cpu->bx));
        if (rt_je(cpu)) goto ret;
        // MOV AX,CS:[grp_map_y]; AND AX,0Fh; SHL AX,2; MOV CS:[grp_tile_line_offset],AX;
        // PUSH DX; PUSH BP; PUSH SI; MOV WORD CS:[grp_map_cells_left],20;
        // CMP BYTE CS:[grp_column_bytes],0; JZ 0BF4h
        cpu->cycles += 10;
        cpu->ax = virura_logic16(cpu, (uint16_t)(cs_word(cpu, grp_map_y) & 0x0F));
        cpu->ax = rt_shl16(cpu, cpu->ax, 2);
        set_cs_word(cpu, grp_tile_line_offset, cpu->ax);
        virura_push16(cpu, cpu->dx);
        virura_push16(cpu, cpu->bp);
        virura_push16(cpu, cpu->si);
        set_cs_word(cpu, grp_map_cells_left, 20);
        virura_cmp8(cpu, cs_byte(cpu, grp_column_bytes), 0);
        if (!rt_je(cpu)) {
            cpu->cycles += 1;  // MOV WORD CS:[grp_map_cells_left],19
            set_cs_word(cpu, grp_map_cells_left, 19);
        }
        goto cells;
    case 0x0C21:
        // MOV AL,10h; SUB AL,CS:[grp_tile_lines]; JZ 0C20h
        cpu->cycles += 3;
        virura_set_al(cpu, 0x10);
        virura_set_al(cpu, virura_sub8(cpu, virura_al(cpu), cs_byte(cpu, grp_tile_lines)));
        virura_poll(cpu, 0x0C28);
        if (rt_je(cpu)) goto ret;
        // MOV CS:[grp_tile_lines],AL; MOV AX,CS:[grp_tile_line_offset];
        // MOV CS:[grp_column_line_offset],AX; MOV WORD CS:[grp_tile_line_offset],0;
        // PUSH DX; PUSH BP; then 0C3Fh's four
        cpu->cycles += 6 + 4;
        set_cs_byte(cpu, grp_tile_lines, virura_al(cpu));
        cpu->ax = cs_word(cpu, grp_tile_line_offset);
        set_cs_word(cpu, grp_column_line_offset, cpu->ax);
        set_cs_word(cpu, grp_tile_line_offset, 0);
        virura_push16(cpu, cpu->dx);
        virura_push16(cpu, cpu->bp);
        goto push_si;
    case 0x0C3F:
        // PUSH SI; MOV WORD CS:[grp_map_cells_left],20; CMP BYTE CS:[grp_column_bytes],0;
        // JZ 0BF4h
        cpu->cycles += 4;
    push_si:
        virura_push16(cpu, cpu->si);
        set_cs_word(cpu, grp_map_cells_left, 20);
        virura_cmp8(cpu, cs_byte(cpu, grp_column_bytes), 0);
        virura_poll(cpu, 0x0C4D);
        if (!rt_je(cpu)) {
            // MOV WORD CS:[grp_map_cells_left],19; JMP 0BF4h
            cpu->cycles += 2;
            set_cs_word(cpu, grp_map_cells_left, 19);
            virura_poll(cpu, 0x0C56);
        }
    cells:
        do {
            // CALL 0C58h; DEC WORD CS:[grp_map_cells_left]; JNZ 0BF4h
            cpu->cycles += 3;
            RT_NEAR_CALL(cpu, virura_0c58, 0x0BF7);
            set_cs_word(cpu, grp_map_cells_left, virura_dec16(cpu, cs_word(cpu, grp_map_cells_left)));
            virura_poll(cpu, 0x0BFC);
        } while (!rt_je(cpu));
        // CMP BYTE CS:[grp_column_bytes],0; JZ 0C09h
        cpu->cycles += 2;
        virura_cmp8(cpu, cs_byte(cpu, grp_column_bytes), 0);
        if (!rt_je(cpu)) {
            cpu->cycles += 1;  // CALL 0CB1h
            RT_NEAR_CALL(cpu, virura_0cb1, 0x0C09);
        }
        // MOV AL,CS:[grp_tile_lines]; MOV AH,50h; then 0C0Fh's eight
        cpu->cycles += 2 + 8;
        virura_set_al(cpu, cs_byte(cpu, grp_tile_lines));
        rt_set_hi(&cpu->ax, 0x50);
        goto multiply;
    case 0x0C0F:
        // MUL AH; POP SI; POP BP; ADD SI,CS:[grp_map_width]; ADD BP,CS:[grp_map_width];
        // POP DX; ADD DX,AX; RET
        cpu->cycles += 8;
    multiply:
        virura_partial_row_end(cpu);
        return;
    default:
    ret:
        cpu->cycles += 1;  // RET at 0C20h
        rt_ret(cpu, 0);
    }
}
void virura_0bb2(CpuState* cpu) { partial_row_from(cpu, 0x0BB2); }
void virura_0bbe(CpuState* cpu) { partial_row_from(cpu, 0x0BBE); }
void virura_0c0f(CpuState* cpu) { partial_row_from(cpu, 0x0C0F); }
void virura_0c21(CpuState* cpu) { partial_row_from(cpu, 0x0C21); }
void virura_0c3f(CpuState* cpu) { partial_row_from(cpu, 0x0C3F); }

// ---------------------------------------------------------------------------
// The left column: when x AND 3 is not 0, bytes x AND 3 to 3 of the marked
// cells of map column x / 4 down the view.
void virura_0fe8(CpuState* cpu) {
    // MOV BYTE CS:[grp_column_bytes],0; MOV AX,CS:[grp_map_x]; AND AX,3; JZ 1065h
    cpu->cycles += 4;
    set_cs_byte(cpu, grp_column_bytes, 0);
    cpu->ax = virura_logic16(cpu, (uint16_t)(cs_word(cpu, grp_map_x) & 3));
    if (rt_je(cpu)) goto ret;
    // MOV AH,4; SUB AH,AL; MOV CS:[grp_column_bytes],AH; MOV BYTE CS:[grp_map_row],0;
    // DEC SI; DEC BP; XOR DX,DX; MOV WORD CS:[grp_map_rows_left],12;
    // CMP BYTE CS:[grp_column_lines],10h; JZ 102Dh
    cpu->cycles += 10;
    rt_set_hi(&cpu->ax, 4);
    rt_set_hi(&cpu->ax, virura_sub8(cpu, rt_hi(cpu->ax), virura_al(cpu)));
    set_cs_byte(cpu, grp_column_bytes, rt_hi(cpu->ax));
    set_cs_byte(cpu, grp_map_row, 0);
    cpu->si = virura_dec16(cpu, cpu->si);
    cpu->bp = virura_dec16(cpu, cpu->bp);
    cpu->dx = virura_logic16(cpu, 0);
    set_cs_word(cpu, grp_map_rows_left, 12);
    virura_cmp8_10h(cpu, cs_byte(cpu, grp_column_lines));
    if (!rt_je(cpu)) {
        // CALL 1075h; ADD SI,CS:[grp_map_width]; ADD BP,CS:[grp_map_width];
        // MOV WORD CS:[grp_map_rows_left],11
        cpu->cycles += 4;
        RT_NEAR_CALL(cpu, virura_1075, 0x101C);
        cpu->si = virura_add16(cpu, cpu->si, cs_word(cpu, grp_map_width));
        cpu->bp = virura_add16(cpu, cpu->bp, cs_word(cpu, grp_map_width));
        set_cs_word(cpu, grp_map_rows_left, 11);
    }
    do {
        // PUSH SI; PUSH BP; CALL 1066h; POP BP; POP SI; INC BYTE CS:[grp_map_row];
        // ADD SI,CS:[grp_map_width]; ADD BP,CS:[grp_map_width];
        // DEC WORD CS:[grp_map_rows_left]; JNZ 102Dh
        cpu->cycles += 10;
        virura_push16(cpu, cpu->si);
        virura_push16(cpu, cpu->bp);
        RT_NEAR_CALL(cpu, virura_1066, 0x1032);
        cpu->bp = virura_pop16(cpu);
        cpu->si = virura_pop16(cpu);
        set_cs_byte(cpu, grp_map_row, virura_inc8(cpu, cs_byte(cpu, grp_map_row)));
        cpu->si = virura_add16(cpu, cpu->si, cs_word(cpu, grp_map_width));
        cpu->bp = virura_add16(cpu, cpu->bp, cs_word(cpu, grp_map_width));
        set_cs_word(cpu, grp_map_rows_left, virura_dec16(cpu, cs_word(cpu, grp_map_rows_left)));
        virura_poll(cpu, 0x1048);
    } while (!rt_je(cpu));
    // MOV AL,CS:[grp_column_lines]; CMP AL,10h; JZ 1065h
    cpu->cycles += 3;
    virura_set_al(cpu, cs_byte(cpu, grp_column_lines));
    virura_cmp8_10h(cpu, virura_al(cpu));
    if (!rt_je(cpu)) {
        // MOV AH,10h; SUB AH,AL; MOV CS:[grp_column_lines],AH;
        // MOV WORD CS:[grp_column_line_offset],0; CALL 1075h
        cpu->cycles += 5;
        rt_set_hi(&cpu->ax, 0x10);
        rt_set_hi(&cpu->ax, virura_sub8(cpu, rt_hi(cpu->ax), virura_al(cpu)));
        set_cs_byte(cpu, grp_column_lines, rt_hi(cpu->ax));
        set_cs_word(cpu, grp_column_line_offset, 0);
        RT_NEAR_CALL(cpu, virura_1075, 0x1065);
    }
ret:
    cpu->cycles += 1;  // RET
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The service.
void virura_0ad8(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; the request stored; SI and BP at the window's
    // top-left cell; XOR DX,DX; MOV AX,CS:[grp_map_x]; AND AX,3;
    // MOV CS:[grp_column_bytes],AL; JZ
    cpu->cycles += 25;
    rt_pusha(cpu);
    virura_push16(cpu, cpu->ds);
    virura_push16(cpu, cpu->es);
    set_cs_word(cpu, grp_map_x, cpu->di);
    set_cs_word(cpu, grp_map_y, cpu->bx);
    set_cs_word(cpu, grp_map_width, cpu->cx);
    set_cs_word(cpu, grp_map_height, cpu->dx);
    set_cs_word(cpu, grp_map_segment, cpu->ds);
    // MOV AX,CS:[grp_map_y]; SHR AX,4; MUL WORD CS:[grp_map_width]; MOV SI,AX;
    // MOV AX,CS:[grp_map_x]; SHR AX,2; ADD SI,AX; ADD SI,4; MOV AX,CS:[grp_map_width];
    // MUL WORD CS:[grp_map_height]; MOV BP,SI; ADD BP,AX
    cpu->ax = rt_shr16(cpu, cs_word(cpu, grp_map_y), 4);
    rt_mul16(cpu, cs_word(cpu, grp_map_width));
    cpu->si = cpu->ax;
    cpu->ax = rt_shr16(cpu, cs_word(cpu, grp_map_x), 2);
    cpu->si = virura_add16(cpu, cpu->si, cpu->ax);
    cpu->si = virura_add16(cpu, cpu->si, 4);
    cpu->ax = cs_word(cpu, grp_map_width);
    rt_mul16(cpu, cs_word(cpu, grp_map_height));
    cpu->bp = cpu->si;
    cpu->bp = virura_add16(cpu, cpu->bp, cpu->ax);
    cpu->dx = virura_logic16(cpu, 0);
    cpu->ax = virura_logic16(cpu, (uint16_t)(cs_word(cpu, grp_map_x) & 3));
    set_cs_byte(cpu, grp_column_bytes, virura_al(cpu));
    if (!rt_je(cpu)) {
        // INC SI; INC BP; MOV DX,4; SUB DX,AX
        cpu->cycles += 4;
        cpu->si = virura_inc16(cpu, cpu->si);
        cpu->bp = virura_inc16(cpu, cpu->bp);
        cpu->dx = 4;
        cpu->dx = virura_sub16(cpu, cpu->dx, cpu->ax);
    }
    // PUSH BP; PUSH SI; CALL 0BB2h; MOV WORD CS:[grp_map_rows_left],12;
    // CMP BYTE CS:[grp_tile_lines],10h; JZ 0B52h
    cpu->cycles += 6;
    virura_push16(cpu, cpu->bp);
    virura_push16(cpu, cpu->si);
    RT_NEAR_CALL(cpu, virura_0bb2, 0x0B3C);
    set_cs_word(cpu, grp_map_rows_left, 12);
    virura_cmp8_10h(cpu, cs_byte(cpu, grp_tile_lines));
    if (!rt_je(cpu)) {
        cpu->cycles += 1;  // MOV WORD CS:[grp_map_rows_left],11
        set_cs_word(cpu, grp_map_rows_left, 11);
    }
    do {
        // MOV WORD CS:[grp_map_cells_left],20; CMP BYTE CS:[grp_column_bytes],0; JZ 0B68h
        cpu->cycles += 3;
        set_cs_word(cpu, grp_map_cells_left, 20);
        virura_cmp8(cpu, cs_byte(cpu, grp_column_bytes), 0);
        if (!rt_je(cpu)) {
            cpu->cycles += 1;  // MOV WORD CS:[grp_map_cells_left],19
            set_cs_word(cpu, grp_map_cells_left, 19);
        }
        // PUSH BP; PUSH SI; PUSH DX
        cpu->cycles += 3;
        virura_push16(cpu, cpu->bp);
        virura_push16(cpu, cpu->si);
        virura_push16(cpu, cpu->dx);
        do {
            // CALL 0E8Eh; DEC WORD CS:[grp_map_cells_left]; JNZ 0B6Bh
            cpu->cycles += 3;
            RT_NEAR_CALL(cpu, virura_0e8e, 0x0B6E);
            set_cs_word(cpu, grp_map_cells_left, virura_dec16(cpu, cs_word(cpu, grp_map_cells_left)));
            virura_poll(cpu, 0x0B73);
        } while (!rt_je(cpu));
        // CMP BYTE CS:[grp_column_bytes],0; JZ 0B80h
        cpu->cycles += 2;
        virura_cmp8(cpu, cs_byte(cpu, grp_column_bytes), 0);
        if (!rt_je(cpu)) {
            cpu->cycles += 1;  // CALL 0D18h
            RT_NEAR_CALL(cpu, virura_0d18, 0x0B80);
        }
        // POP DX; ADD DX,500h; POP SI; POP BP; ADD SI,CS:[grp_map_width];
        // ADD BP,CS:[grp_map_width]; DEC WORD CS:[grp_map_rows_left]; JNZ 0B52h
        cpu->cycles += 8;
        cpu->dx = virura_pop16(cpu);
        cpu->dx = virura_add16(cpu, cpu->dx, 0x0500);
        cpu->si = virura_pop16(cpu);
        cpu->bp = virura_pop16(cpu);
        cpu->si = virura_add16(cpu, cpu->si, cs_word(cpu, grp_map_width));
        cpu->bp = virura_add16(cpu, cpu->bp, cs_word(cpu, grp_map_width));
        set_cs_word(cpu, grp_map_rows_left, virura_dec16(cpu, cs_word(cpu, grp_map_rows_left)));
        virura_poll(cpu, 0x0B96);
    } while (!rt_je(cpu));
    // CMP BYTE CS:[grp_tile_lines],10h; JZ 0BA3h
    cpu->cycles += 2;
    virura_cmp8_10h(cpu, cs_byte(cpu, grp_tile_lines));
    if (!rt_je(cpu)) {
        cpu->cycles += 1;  // CALL 0C21h
        RT_NEAR_CALL(cpu, virura_0c21, 0x0BA3);
    }
    // POP SI; POP BP; MOV AX,CS:[grp_map_segment]; MOV DS,AX; CALL 0FE8h;
    // POP ES; POP DS; POPA; RETF
    cpu->cycles += 9;
    cpu->si = virura_pop16(cpu);
    cpu->bp = virura_pop16(cpu);
    cpu->ax = cs_word(cpu, grp_map_segment);
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, virura_0fe8, 0x0BAE);
    cpu->es = virura_pop16(cpu);
    cpu->ds = virura_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}
