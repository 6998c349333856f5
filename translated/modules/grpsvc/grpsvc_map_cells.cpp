// The background map draw by cells (far service): the 80 x 192 view of the
// map, only the cells whose attribute has bit 40h, each plane copied by
// itself, the whole view on every call, no port written and every register
// kept. Whole cells of whole bands go through the unrolled copy; cells of the
// partial bands and of the right edge through row loops or the unrolled edge
// copy; the left edge column runs the block layer's column-cell code.
#include "translated/modules/grpsvc/grpsvc.h"

static const uint16_t plane_segments[4] = {0xA800, 0xB000, 0xB800, 0xE000};

static inline uint8_t cs_byte(CpuState* cpu, uint16_t off) { return rt_read8(cpu, cpu->cs, off); }
static inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return rt_read16(cpu, cpu->cs, off); }
static inline void set_cs_byte(CpuState* cpu, uint16_t off, uint8_t v) { rt_write8(cpu, cpu->cs, off, v); }
static inline void set_cs_word(CpuState* cpu, uint16_t off, uint16_t v) { rt_write16(cpu, cpu->cs, off, v); }

// ---------------------------------------------------------------------------
// The unrolled whole cell: 16 rows of two word moves in each of the four
// planes, the line skip 4Ch in AX, the tile's source offset in BX, the
// destination in DX, the caller's SI for the end in CX. From plane `plane`
// at `phase` (see grpsvc.h), then SI = CX; POP DS; ADD DX,4; RET. The
// caller charged everything.
static void whole_cell_from(CpuState* cpu, int plane, int phase, int row, int sub) {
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
            if (from <= 0) rt_movsw(cpu);
            if (from <= 1) rt_movsw(cpu);
            cpu->di = rt_flags_add16(cpu, cpu->di, cpu->ax);
        }
    }
    cpu->si = cpu->cx;
    cpu->ds = rt_pop16(cpu);
    cpu->dx = rt_flags_add16(cpu, cpu->dx, 4);
    rt_ret(cpu, 0);
}

void grpsvc_map_whole_cell_at(CpuState* cpu, int plane, int phase, int row, int sub) {
    // What is left of the plane begun (its loads, then three instructions a
    // row), 54 for each later plane, SI = CX; POP DS; ADD DX,4; RET.
    static const int loads[4] = {6, 3, 2, 1};
    int rest = phase <= 3 ? loads[phase] + 48 : (3 - sub) + 3 * (16 - row);
    cpu->cycles += (uint64_t)(rest + 54 * (3 - plane) + 4);
    whole_cell_from(cpu, plane, phase, row, sub);
}

// LODSB; MOV AH,DS:[BP]; INC BP; AND AH,40h (the jump after it is the
// caller's), from `start`.
static void tile_and_mark(CpuState* cpu, int start) {
    if (start == GRPSVC_CELL_ENTRY) rt_lodsb(cpu);
    if (start != GRPSVC_CELL_AT_INC_BP) rt_set_hi(&cpu->ax, rt_read8(cpu, cpu->ds, cpu->bp));
    cpu->bp = rt_flags_inc16(cpu, cpu->bp);
    rt_set_hi(&cpu->ax, rt_flags_szp8(cpu, (uint8_t)(rt_hi(cpu->ax) & 0x40)));
}
// The instructions of tile_and_mark and its jump from `start`.
static const int mark_counts[3] = {5, 4, 3};

// ADD DX,4; RET
static void cell_end(CpuState* cpu) {
    cpu->dx = rt_flags_add16(cpu, cpu->dx, 4);
    rt_ret(cpu, 0);
}

void grpsvc_map_whole_cell(CpuState* cpu, const GrpMapCellLayout* lay) {
    // LODSB; MOV AH,DS:[BP]; INC BP; AND AH,40h; JNZ
    cpu->cycles += 5;
    tile_and_mark(cpu, GRPSVC_CELL_ENTRY);
    if (rt_je(cpu)) {
        // JMP; ADD DX,4; RET
        cpu->cycles += 3;
        return cell_end(cpu);
    }
    // PUSH DS; MOV CX,SI; MOV AH,40h; MUL AH; CLD; MOV DI,DX; ADD AX,3E80h;
    // MOV SI,AX; MOV BX,AX; MOV AX,A800h; the four planes; MOV SI,CX; POP DS
    cpu->cycles += 225;
    rt_push16(cpu, cpu->ds);
    cpu->cx = cpu->si;
    rt_set_hi(&cpu->ax, 0x40);
    rt_mul8(cpu, rt_hi(cpu->ax));
    rt_cld(cpu);
    cpu->di = cpu->dx;
    cpu->ax = rt_flags_add16(cpu, cpu->ax, 0x3E80);
    cpu->si = cpu->ax;
    cpu->bx = cpu->ax;
    cpu->ax = 0xA800;
    cpu->cycles += 2;  // ADD DX,4; RET, a stretch of their own
    whole_cell_from(cpu, 0, 1, 1, 0);
}

// ---------------------------------------------------------------------------
// The plane copies. AX = the plane, SI = source, DX = destination.

// Rows of 4 bytes: DI = DX; DS = ES = AX; CL = tile lines; AX = 4Ch.
void grpsvc_map_cell_rows(CpuState* cpu, const GrpMapCellLayout* lay) {
    cpu->cycles += 5;
    cpu->di = cpu->dx;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    rt_set_lo(&cpu->cx, cs_byte(cpu, lay->tile_lines));
    cpu->ax = 0x004C;
    do {
        // MOVSW; MOVSW; ADD DI,AX; LOOP
        cpu->cycles += 4;
        rt_movsw(cpu);
        rt_movsw(cpu);
        cpu->di = rt_flags_add16(cpu, cpu->di, cpu->ax);
        rt_poll(cpu, lay->cell_rows_loop_jump);
    } while (--cpu->cx);
    cpu->cycles += 1;  // RET
    rt_ret(cpu, 0);
}

// Rows of the edge width: tile lines rows of column-bytes bytes.
void grpsvc_map_edge_rows(CpuState* cpu, const GrpMapCellLayout* lay) {
    // MOV DI,DX; MOV DS,AX; MOV ES,AX; MOV CL,CS:[tile lines]
    cpu->cycles += 4;
    cpu->di = cpu->dx;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    rt_set_lo(&cpu->cx, cs_byte(cpu, lay->tile_lines));
    do {
        // PUSH CX; PUSH SI; MOV AX,DI; MOV CL,CS:[bytes]; REP MOVSB; POP SI;
        // ADD SI,4; MOV DI,AX; ADD DI,50h; POP CX; LOOP
        cpu->cycles += 11;
        rt_push16(cpu, cpu->cx);
        rt_push16(cpu, cpu->si);
        cpu->ax = cpu->di;
        rt_set_lo(&cpu->cx, cs_byte(cpu, lay->column_bytes));
        rt_rep_movsb(cpu);
        cpu->si = rt_pop16(cpu);
        cpu->si = rt_flags_add16(cpu, cpu->si, 4);
        cpu->di = cpu->ax;
        cpu->di = rt_flags_add16(cpu, cpu->di, 0x50);
        cpu->cx = rt_pop16(cpu);
        rt_poll(cpu, lay->edge_rows_loop_jump);
    } while (--cpu->cx);
    cpu->cycles += 1;  // RET
    rt_ret(cpu, 0);
}

// 16 rows of the edge width written out, no polling point: MOV DS,AX;
// MOV ES,AX; MOV DI,DX; MOV AX,DX; MOV CH,0; CLD; PUSH SI; MOV CL,CS:[bytes];
// REP MOVSB; then each row: POP SI; ADD SI,4; MOV DI,AX; ADD DI,50h;
// MOV AX,DI; PUSH SI; MOV CL,CS:[bytes]; REP MOVSB; at the end POP SI;
// ADD SI,4; MOV DI,AX; ADD DI,50h; RET.
void grpsvc_map_right_rows(CpuState* cpu, const GrpMapCellLayout* lay, int start) {
    int row = 2;
    switch (start) {
    case GRPSVC_EDGE_ENTRY:
        cpu->cycles += 134;
        cpu->ds = cpu->ax;
        cpu->es = cpu->ax;
        cpu->di = cpu->dx;
        cpu->ax = cpu->dx;
        rt_set_hi(&cpu->cx, 0);
        rt_cld(cpu);
        rt_push16(cpu, cpu->si);
        rt_set_lo(&cpu->cx, cs_byte(cpu, lay->column_bytes));
        rt_rep_movsb(cpu);
        break;
    case GRPSVC_EDGE_AT_ROW2_STEP:
        cpu->cycles += 122;
        goto step;
    default:  // row 12's REP MOVSB
        cpu->cycles += 38;
        rt_rep_movsb(cpu);
        row = 13;
        break;
    }
    for (; row <= 16; row++) {
        cpu->si = rt_pop16(cpu);
        cpu->si = rt_flags_add16(cpu, cpu->si, 4);
        cpu->di = cpu->ax;
    step:
        cpu->di = rt_flags_add16(cpu, cpu->di, 0x50);
        cpu->ax = cpu->di;
        rt_push16(cpu, cpu->si);
        rt_set_lo(&cpu->cx, cs_byte(cpu, lay->column_bytes));
        rt_rep_movsb(cpu);
    }
    cpu->si = rt_pop16(cpu);
    cpu->si = rt_flags_add16(cpu, cpu->si, 4);
    cpu->di = cpu->ax;
    cpu->di = rt_flags_add16(cpu, cpu->di, 0x50);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The cells of partial height or width.

// The four plane calls from AX = A800h on: CALL; 3 x (MOV SI,BX;
// MOV AX,plane; CALL). Nonzero when a callee came back elsewhere.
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

// MOV CH,0 (as XOR CH,CH: ZF and PF set, CF, OF, SF and AF clear); CLD
static void clear_ch(CpuState* cpu) {
    rt_set_hi(&cpu->cx, 0);
    cpu->flags = (uint16_t)((cpu->flags & ~(RT_CF | RT_OF | RT_SF | RT_AF)) | RT_ZF | RT_PF);
    rt_cld(cpu);
}

// A cell of 4 bytes in a partial band (band_rows: tile lines rows from the
// tile's line offset, through the row copy) or the right edge cell of a
// whole band (16 rows of the edge width from the tile's first row, through
// the unrolled edge copy).
static void marked_cell(CpuState* cpu, const GrpMapCellLayout* lay, int start, int band_rows) {
    // (LODSB;) (MOV AH,DS:[BP];) INC BP; AND AH,40h; JZ
    cpu->cycles += (uint64_t)mark_counts[start];
    tile_and_mark(cpu, start);
    if (!rt_je(cpu)) {
        // PUSH DS; PUSH SI; MOV AH,40h; MUL AH; then MOV SI,3E80h;
        // ADD SI,CS:[line offset]; ADD SI,AX; MOV BX,SI; XOR CH,CH; CLD
        // (band rows) or ADD AX,3E80h; MOV SI,AX; MOV BX,AX; MOV AX,A800h;
        // the four planes; POP SI; POP DS
        cpu->cycles += band_rows ? 23 : 20;
        rt_push16(cpu, cpu->ds);
        rt_push16(cpu, cpu->si);
        rt_set_hi(&cpu->ax, 0x40);
        rt_mul8(cpu, rt_hi(cpu->ax));
        if (band_rows) {
            cpu->si = 0x3E80;
            cpu->si = rt_flags_add16(cpu, cpu->si, cs_word(cpu, lay->tile_line_offset));
            cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
            cpu->bx = cpu->si;
            clear_ch(cpu);
        } else {
            cpu->ax = rt_flags_add16(cpu, cpu->ax, 0x3E80);
            cpu->si = cpu->ax;
            cpu->bx = cpu->ax;
        }
        cpu->ax = 0xA800;
        if (four_planes(cpu, band_rows ? lay->cell_rows : lay->right_rows,
                        band_rows ? lay->cell_returns : lay->right_returns))
            return;
        cpu->si = rt_pop16(cpu);
        cpu->ds = rt_pop16(cpu);
    }
    cpu->cycles += 2;  // ADD DX,4; RET
    cell_end(cpu);
}
void grpsvc_map_cell(CpuState* cpu, const GrpMapCellLayout* lay, int start) { marked_cell(cpu, lay, start, 1); }
void grpsvc_map_right_cell(CpuState* cpu, const GrpMapCellLayout* lay, int start) {
    marked_cell(cpu, lay, start, 0);
}

// The right edge cell of a partial band, through the edge row copy. The
// entries inside charge their whole count on entry.
void grpsvc_map_right_cut_cell(CpuState* cpu, const GrpMapCellLayout* lay, int start) {
    switch (start) {
    case GRPSVC_CUT_ENTRY:
        // LODSB; MOV AH,DS:[BP]; INC BP; AND AH,40h; JZ
        cpu->cycles += 5;
        tile_and_mark(cpu, GRPSVC_CELL_ENTRY);
        if (rt_je(cpu)) {
            cpu->cycles += 2;  // ADD DX,4; RET
            return cell_end(cpu);
        }
        // PUSH DS; PUSH SI; MOV AH,40h; then the multiply's twenty
        cpu->cycles += 23 + 2;
        rt_push16(cpu, cpu->ds);
        rt_push16(cpu, cpu->si);
        rt_set_hi(&cpu->ax, 0x40);
        goto multiply;
    case GRPSVC_CUT_AT_MULTIPLY:
        // MUL AH; MOV SI,3E80h; ADD SI,CS:[line offset]; ADD SI,AX; then
        // the sixteen from CH = 0
        cpu->cycles += 4 + 18;
    multiply:
        rt_mul8(cpu, rt_hi(cpu->ax));
        cpu->si = 0x3E80;
        cpu->si = rt_flags_add16(cpu, cpu->si, cs_word(cpu, lay->tile_line_offset));
        cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
        goto ch;
    case GRPSVC_CUT_AT_CH:
        // XOR CH,CH; CLD; then the rest from BX = SI
        cpu->cycles += 18;
    ch:
        clear_ch(cpu);
        goto planes;
    case GRPSVC_CUT_AT_BX:
        // MOV BX,SI; MOV AX,A800h; the four planes; POP SI; POP DS; ADD DX,4; RET
        cpu->cycles += 16;
    planes:
        cpu->bx = cpu->si;
        cpu->ax = 0xA800;
        if (four_planes(cpu, lay->edge_rows, lay->right_cut_returns)) return;
        cpu->si = rt_pop16(cpu);
        goto pop_ds;
    default:
        // POP DS; ADD DX,4; RET
        cpu->cycles += 3;
    pop_ds:
        cpu->ds = rt_pop16(cpu);
        cell_end(cpu);
    }
}

// The left column's cells: MOV AH,DS:[BP]; AND AH,40h; JZ (the caller
// charged the three); then a JMP into the block layer's copy or to its end.
static void left_cell_jump(CpuState* cpu, int read, uint16_t copy_jump, uint16_t skip_jump, GrpJumpFn copy,
                           GrpJumpFn end) {
    if (read) {
        rt_set_hi(&cpu->ax, rt_read8(cpu, cpu->ds, cpu->bp));
        rt_set_hi(&cpu->ax, rt_flags_szp8(cpu, (uint8_t)(rt_hi(cpu->ax) & 0x40)));
    }
    cpu->cycles += 1;  // JMP
    if (!rt_je(cpu)) {
        rt_poll(cpu, copy_jump);
        return copy(cpu);
    }
    rt_poll(cpu, skip_jump);
    end(cpu);
}
void grpsvc_map_left_cell(CpuState* cpu, const GrpMapCellLayout* lay, int start) {
    cpu->cycles += start == GRPSVC_LEFT_ENTRY ? 3 : 1;
    left_cell_jump(cpu, start == GRPSVC_LEFT_ENTRY, lay->left_copy_jump, lay->left_skip_jump, lay->left_copy,
                   lay->left_end);
}
void grpsvc_map_left_cut_cell(CpuState* cpu, const GrpMapCellLayout* lay) {
    cpu->cycles += 3;
    left_cell_jump(cpu, 1, lay->left_cut_copy_jump, lay->left_cut_skip_jump, lay->left_cut_copy, lay->left_cut_end);
}

// The cells of a band row: CALL cell; DEC WORD CS:[cells]; JNZ, until the
// count runs out; CMP BYTE CS:[bytes],0; JZ over CALL right edge cell. From
// the JZ when at_right_test (ZF as found). Nonzero when a callee came back
// elsewhere.
static int cells_and_right_edge(CpuState* cpu, const GrpMapCellLayout* lay, TranslatedFn cell, uint16_t cell_return,
                                uint16_t loop_jump, TranslatedFn right, uint16_t right_return, int at_right_test) {
    if (!at_right_test) {
        do {
            cpu->cycles += 3;
            if (rt_near_call(cpu, cell, cell_return)) return 1;
            set_cs_word(cpu, lay->cells_left, rt_flags_dec16(cpu, cs_word(cpu, lay->cells_left)));
            rt_poll(cpu, loop_jump);
        } while (!rt_je(cpu));
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, cs_byte(cpu, lay->column_bytes), 0);
    }
    if (!rt_je(cpu)) {
        cpu->cycles += 1;
        if (rt_near_call(cpu, right, right_return)) return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Partial bands. The top band shows tile rows y AND 15 to 15, the bottom
// band the rows above them; both end in the cell loop and its end.

void grpsvc_map_band_end(CpuState* cpu, uint16_t width) {
    rt_mul8(cpu, rt_hi(cpu->ax));
    cpu->si = rt_pop16(cpu);
    cpu->bp = rt_pop16(cpu);
    cpu->si = rt_flags_add16(cpu, cpu->si, cs_word(cpu, width));
    cpu->bp = rt_flags_add16(cpu, cpu->bp, cs_word(cpu, width));
    cpu->dx = rt_pop16(cpu);
    cpu->dx = rt_flags_add16(cpu, cpu->dx, cpu->ax);
    rt_ret(cpu, 0);
}

void grpsvc_map_band(CpuState* cpu, const GrpMapCellLayout* lay, int start) {
    switch (start) {
    case GRPSVC_BAND_TOP:
        // MOV AX,CS:[y]; AND AX,0Fh; MOV BX,10h; SUB BX,AX; then the four
        // from the line count
        cpu->cycles += 4 + 4;
        cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cs_word(cpu, lay->map_y) & 0x0F));
        cpu->bx = 0x10;
        cpu->bx = rt_flags_sub16(cpu, cpu->bx, cpu->ax);
        goto lines;
    case GRPSVC_BAND_TOP_AT_LINES:
        // MOV CS:[tile lines],BL; MOV CS:[column lines],BL; CMP BL,10h; JZ ret
        cpu->cycles += 4;
    lines:
        set_cs_byte(cpu, lay->tile_lines, rt_lo(cpu->bx));
        set_cs_byte(cpu, lay->column_lines, rt_lo(cpu->bx));
        rt_flags_cmp8(cpu, rt_lo(cpu->bx), 0x10);
        if (rt_je(cpu)) goto ret;
        // MOV AX,CS:[y]; AND AX,0Fh; SHL AX,2; MOV CS:[line offset],AX;
        // PUSH DX; PUSH BP; PUSH SI; MOV WORD CS:[cells],20;
        // CMP BYTE CS:[bytes],0; JZ cells
        cpu->cycles += 10;
        cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cs_word(cpu, lay->map_y) & 0x0F));
        cpu->ax = rt_shl16(cpu, cpu->ax, 2);
        set_cs_word(cpu, lay->tile_line_offset, cpu->ax);
        rt_push16(cpu, cpu->dx);
        rt_push16(cpu, cpu->bp);
        rt_push16(cpu, cpu->si);
        set_cs_word(cpu, lay->cells_left, 20);
        rt_flags_cmp8(cpu, cs_byte(cpu, lay->column_bytes), 0);
        if (!rt_je(cpu)) {
            cpu->cycles += 1;  // MOV WORD CS:[cells],19
            set_cs_word(cpu, lay->cells_left, 19);
        }
        goto cells;
    case GRPSVC_BAND_BOTTOM:
        // MOV AL,10h; SUB AL,CS:[tile lines]; JZ ret (backwards)
        cpu->cycles += 3;
        rt_set_lo(&cpu->ax, 0x10);
        rt_set_lo(&cpu->ax, rt_flags_sub8(cpu, rt_al(cpu), cs_byte(cpu, lay->tile_lines)));
        rt_poll(cpu, lay->bottom_none_jump);
        if (rt_je(cpu)) goto ret;
        // MOV CS:[tile lines],AL; MOV AX,CS:[line offset];
        // MOV CS:[column line offset],AX; MOV WORD CS:[line offset],0;
        // PUSH DX; PUSH BP; then the four from PUSH SI
        cpu->cycles += 6 + 4;
        set_cs_byte(cpu, lay->tile_lines, rt_al(cpu));
        cpu->ax = cs_word(cpu, lay->tile_line_offset);
        set_cs_word(cpu, lay->column_line_offset, cpu->ax);
        set_cs_word(cpu, lay->tile_line_offset, 0);
        rt_push16(cpu, cpu->dx);
        rt_push16(cpu, cpu->bp);
        goto push_si;
    case GRPSVC_BAND_BOTTOM_AT_PUSH_SI:
        // PUSH SI; MOV WORD CS:[cells],20; CMP BYTE CS:[bytes],0; JZ cells
        cpu->cycles += 4;
    push_si:
        rt_push16(cpu, cpu->si);
        set_cs_word(cpu, lay->cells_left, 20);
        rt_flags_cmp8(cpu, cs_byte(cpu, lay->column_bytes), 0);
        goto width_test;
    case GRPSVC_BAND_BOTTOM_AT_WIDTH_TEST:
        cpu->cycles += 1;  // the JZ
    width_test:
        rt_poll(cpu, lay->bottom_width_jump);
        if (!rt_je(cpu)) {
            // MOV WORD CS:[cells],19; JMP cells
            cpu->cycles += 2;
            set_cs_word(cpu, lay->cells_left, 19);
            rt_poll(cpu, lay->bottom_loop_jump);
        }
    cells:
        if (cells_and_right_edge(cpu, lay, lay->cell, lay->band_cell_return, lay->band_cell_loop_jump,
                                 lay->right_cut_cell, lay->band_right_return, 0))
            return;
        // MOV AL,CS:[tile lines]; MOV AH,50h; then the end's eight
        cpu->cycles += 2 + 8;
        rt_set_lo(&cpu->ax, cs_byte(cpu, lay->tile_lines));
        rt_set_hi(&cpu->ax, 0x50);
        grpsvc_map_band_end(cpu, lay->map_width);
        return;
    case GRPSVC_BAND_AT_MULTIPLY:
        // MUL AH; POP SI; POP BP; ADD SI,CS:[W]; ADD BP,CS:[W]; POP DX;
        // ADD DX,AX; RET
        cpu->cycles += 8;
        grpsvc_map_band_end(cpu, lay->map_width);
        return;
    default:
    ret:
        cpu->cycles += 1;  // RET
        rt_ret(cpu, 0);
    }
}

// ---------------------------------------------------------------------------
// The left edge column: when x AND 3 is not 0, bytes x AND 3 to 3 of the
// marked cells of map column x >> 2 down the view.
void grpsvc_map_left_column(CpuState* cpu, const GrpMapCellLayout* lay, int start) {
    if (start == GRPSVC_COLUMN_AT_TOP_CALL) {
        cpu->cycles += 4;
        goto top_call;
    }
    if (start == GRPSVC_COLUMN_AT_TOP_RETURN) {
        cpu->cycles += 3;
        goto top_return;
    }
    // MOV BYTE CS:[bytes],0; MOV AX,CS:[x]; AND AX,3; JZ ret
    cpu->cycles += 4;
    set_cs_byte(cpu, lay->column_bytes, 0);
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cs_word(cpu, lay->map_x) & 3));
    if (rt_je(cpu)) goto ret;
    // MOV AH,4; SUB AH,AL; MOV CS:[bytes],AH; MOV BYTE CS:[row],0; DEC SI;
    // DEC BP; XOR DX,DX; MOV WORD CS:[rows],12; CMP BYTE CS:[column lines],10h; JZ
    cpu->cycles += 10;
    rt_set_hi(&cpu->ax, 4);
    rt_set_hi(&cpu->ax, rt_flags_sub8(cpu, rt_hi(cpu->ax), rt_al(cpu)));
    set_cs_byte(cpu, lay->column_bytes, rt_hi(cpu->ax));
    set_cs_byte(cpu, lay->map_row, 0);
    cpu->si = rt_flags_dec16(cpu, cpu->si);
    cpu->bp = rt_flags_dec16(cpu, cpu->bp);
    cpu->dx = rt_flags_szp16(cpu, 0);
    set_cs_word(cpu, lay->rows_left, 12);
    rt_flags_cmp8(cpu, cs_byte(cpu, lay->column_lines), 0x10);
    if (!rt_je(cpu)) {
        // CALL cut cell; ADD SI,CS:[W]; ADD BP,CS:[W]; MOV WORD CS:[rows],11
        cpu->cycles += 4;
    top_call:
        RT_NEAR_CALL(cpu, lay->left_cut_cell, lay->column_top_return);
    top_return:
        cpu->si = rt_flags_add16(cpu, cpu->si, cs_word(cpu, lay->map_width));
        cpu->bp = rt_flags_add16(cpu, cpu->bp, cs_word(cpu, lay->map_width));
        set_cs_word(cpu, lay->rows_left, 11);
    }
    do {
        // PUSH SI; PUSH BP; CALL cell; POP BP; POP SI; INC BYTE CS:[row];
        // ADD SI,CS:[W]; ADD BP,CS:[W]; DEC WORD CS:[rows]; JNZ
        cpu->cycles += 10;
        rt_push16(cpu, cpu->si);
        rt_push16(cpu, cpu->bp);
        RT_NEAR_CALL(cpu, lay->left_cell, lay->column_cell_return);
        cpu->bp = rt_pop16(cpu);
        cpu->si = rt_pop16(cpu);
        set_cs_byte(cpu, lay->map_row, rt_flags_inc8(cpu, cs_byte(cpu, lay->map_row)));
        cpu->si = rt_flags_add16(cpu, cpu->si, cs_word(cpu, lay->map_width));
        cpu->bp = rt_flags_add16(cpu, cpu->bp, cs_word(cpu, lay->map_width));
        set_cs_word(cpu, lay->rows_left, rt_flags_dec16(cpu, cs_word(cpu, lay->rows_left)));
        rt_poll(cpu, lay->column_loop_jump);
    } while (!rt_je(cpu));
    // MOV AL,CS:[column lines]; CMP AL,10h; JZ ret
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, cs_byte(cpu, lay->column_lines));
    rt_flags_cmp8(cpu, rt_al(cpu), 0x10);
    if (!rt_je(cpu)) {
        // MOV AH,10h; SUB AH,AL; MOV CS:[column lines],AH;
        // MOV WORD CS:[column line offset],0; CALL cut cell
        cpu->cycles += 5;
        rt_set_hi(&cpu->ax, 0x10);
        rt_set_hi(&cpu->ax, rt_flags_sub8(cpu, rt_hi(cpu->ax), rt_al(cpu)));
        set_cs_byte(cpu, lay->column_lines, rt_hi(cpu->ax));
        set_cs_word(cpu, lay->column_line_offset, 0);
        RT_NEAR_CALL(cpu, lay->left_cut_cell, lay->column_bottom_return);
    }
ret:
    cpu->cycles += 1;  // RET
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The service.
void grpsvc_map_cells(CpuState* cpu, const GrpMapCellLayout* lay, int start) {
    int at_right_test = start == GRPSVC_MAP_AT_RIGHT_TEST;
    if (at_right_test) {
        cpu->cycles += 1;  // the JZ
        goto bands;
    }
    // PUSHA; PUSH DS; PUSH ES; the request stored; SI and BP at the view's
    // top-left cell; XOR DX,DX; MOV AX,CS:[x]; AND AX,3; MOV CS:[bytes],AL;
    // (the build's count) JZ
    cpu->cycles += lay->service_head_count;
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    set_cs_word(cpu, lay->map_x, cpu->di);
    set_cs_word(cpu, lay->map_y, cpu->bx);
    set_cs_word(cpu, lay->map_width, cpu->cx);
    set_cs_word(cpu, lay->map_height, cpu->dx);
    set_cs_word(cpu, lay->map_seg, cpu->ds);
    // MOV AX,CS:[y]; SHR AX,4; MUL WORD CS:[W]; MOV SI,AX; MOV AX,CS:[x];
    // SHR AX,2; ADD SI,AX; ADD SI,4; MOV AX,CS:[W]; MUL WORD CS:[H];
    // MOV BP,SI; ADD BP,AX
    cpu->ax = rt_shr16(cpu, cs_word(cpu, lay->map_y), 4);
    rt_mul16(cpu, cs_word(cpu, lay->map_width));
    cpu->si = cpu->ax;
    cpu->ax = rt_shr16(cpu, cs_word(cpu, lay->map_x), 2);
    cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
    cpu->si = rt_flags_add16(cpu, cpu->si, 4);
    cpu->ax = cs_word(cpu, lay->map_width);
    rt_mul16(cpu, cs_word(cpu, lay->map_height));
    cpu->bp = cpu->si;
    cpu->bp = rt_flags_add16(cpu, cpu->bp, cpu->ax);
    cpu->dx = rt_flags_szp16(cpu, 0);
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cs_word(cpu, lay->map_x) & 3));
    set_cs_byte(cpu, lay->column_bytes, rt_al(cpu));
    if (!rt_je(cpu)) {
        // INC SI; INC BP; MOV DX,4; SUB DX,AX
        cpu->cycles += 4;
        cpu->si = rt_flags_inc16(cpu, cpu->si);
        cpu->bp = rt_flags_inc16(cpu, cpu->bp);
        cpu->dx = 4;
        cpu->dx = rt_flags_sub16(cpu, cpu->dx, cpu->ax);
    }
    // PUSH BP; PUSH SI; CALL top band; MOV WORD CS:[rows],12;
    // CMP BYTE CS:[tile lines],10h; JZ
    cpu->cycles += 6;
    rt_push16(cpu, cpu->bp);
    rt_push16(cpu, cpu->si);
    RT_NEAR_CALL(cpu, lay->top_band, lay->top_return);
    set_cs_word(cpu, lay->rows_left, 12);
    rt_flags_cmp8(cpu, cs_byte(cpu, lay->tile_lines), 0x10);
    if (!rt_je(cpu)) {
        cpu->cycles += 1;  // MOV WORD CS:[rows],11
        set_cs_word(cpu, lay->rows_left, 11);
    }
bands:
    for (;;) {
        if (!at_right_test) {
            // MOV WORD CS:[cells],20; CMP BYTE CS:[bytes],0; JZ
            cpu->cycles += 3;
            set_cs_word(cpu, lay->cells_left, 20);
            rt_flags_cmp8(cpu, cs_byte(cpu, lay->column_bytes), 0);
            if (!rt_je(cpu)) {
                cpu->cycles += 1;  // MOV WORD CS:[cells],19
                set_cs_word(cpu, lay->cells_left, 19);
            }
            // PUSH BP; PUSH SI; PUSH DX
            cpu->cycles += 3;
            rt_push16(cpu, cpu->bp);
            rt_push16(cpu, cpu->si);
            rt_push16(cpu, cpu->dx);
        }
        // the whole cells, the right edge cell
        if (cells_and_right_edge(cpu, lay, lay->whole_cell, lay->whole_return, lay->cell_loop_jump, lay->right_cell,
                                 lay->right_return, at_right_test))
            return;
        at_right_test = 0;
        // POP DX; ADD DX,500h; POP SI; POP BP; ADD SI,CS:[W]; ADD BP,CS:[W];
        // DEC WORD CS:[rows]; JNZ
        cpu->cycles += 8;
        cpu->dx = rt_pop16(cpu);
        cpu->dx = rt_flags_add16(cpu, cpu->dx, 0x0500);
        cpu->si = rt_pop16(cpu);
        cpu->bp = rt_pop16(cpu);
        cpu->si = rt_flags_add16(cpu, cpu->si, cs_word(cpu, lay->map_width));
        cpu->bp = rt_flags_add16(cpu, cpu->bp, cs_word(cpu, lay->map_width));
        set_cs_word(cpu, lay->rows_left, rt_flags_dec16(cpu, cs_word(cpu, lay->rows_left)));
        rt_poll(cpu, lay->band_loop_jump);
        if (rt_je(cpu)) break;
    }
    // CMP BYTE CS:[tile lines],10h; JZ
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, lay->tile_lines), 0x10);
    if (!rt_je(cpu)) {
        cpu->cycles += 1;  // CALL bottom band
        RT_NEAR_CALL(cpu, lay->bottom_band, lay->bottom_return);
    }
    // POP SI; POP BP; MOV AX,CS:[seg]; MOV DS,AX; CALL left column; POP ES;
    // POP DS; POPA; RETF
    cpu->cycles += 9;
    cpu->si = rt_pop16(cpu);
    cpu->bp = rt_pop16(cpu);
    cpu->ax = cs_word(cpu, lay->map_seg);
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, lay->left_column, lay->column_return);
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}
