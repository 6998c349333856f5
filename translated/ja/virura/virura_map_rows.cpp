// The rows of the background map draw through the EGC: the top and bottom
// partial tile rows (20 cut cells each), the whole cell of a full row
// (unrolled over its 16 lines), and the partial left column drawn plane by
// plane down the view after the EGC pass.
#include "translated/ja/virura/virura.h"

static inline uint8_t cs_byte(CpuState* cpu, uint16_t off) { return virura_read8(cpu, cpu->cs, off); }
static inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return virura_read16(cpu, cpu->cs, off); }
static inline void set_cs_byte(CpuState* cpu, uint16_t off, uint8_t v) { virura_write8(cpu, cpu->cs, off, v); }
static inline void set_cs_word(CpuState* cpu, uint16_t off, uint16_t v) { virura_write16(cpu, cpu->cs, off, v); }

// The partial band's end, shared with the map draw by cells.
void virura_partial_row_end(CpuState* cpu) { grpsvc_map_band_end(cpu, grp_map_width); }

// ---------------------------------------------------------------------------
// Partial tile rows. The top row (02B8h) shows tile lines y AND 15 to 15, the
// bottom row (030Dh) the lines above them; both end in the cell loop at
// 02EBh and its end, which returns through the RET at 030Ch.
static void partial_row_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x02B8:
        // MOV AX,CS:[grp_map_y]; AND AX,0Fh; MOV BX,10h; SUB BX,AX;
        // MOV CS:[grp_tile_lines],BL; MOV CS:[grp_column_lines],BL; CMP BL,10h;
        // JZ 030Ch
        cpu->cycles += 8;
        cpu->ax = virura_logic16(cpu, (uint16_t)(cs_word(cpu, grp_map_y) & 0x0F));
        cpu->bx = 0x10;
        cpu->bx = virura_sub16(cpu, cpu->bx, cpu->ax);
        set_cs_byte(cpu, grp_tile_lines, rt_lo(cpu->bx));
        set_cs_byte(cpu, grp_column_lines, rt_lo(cpu->bx));
        virura_cmp8_10h(cpu, rt_lo(cpu->bx));
        if (rt_je(cpu)) goto ret;
        // MOV AX,CS:[grp_map_y]; AND AX,0Fh; SHL AX,2;
        // MOV CS:[grp_tile_line_offset],AX; PUSH DX; PUSH BP; PUSH SI;
        // MOV WORD CS:[grp_map_cells_left],20
        cpu->cycles += 8;
        cpu->ax = virura_logic16(cpu, (uint16_t)(cs_word(cpu, grp_map_y) & 0x0F));
        cpu->ax = rt_shl16(cpu, cpu->ax, 2);
        set_cs_word(cpu, grp_tile_line_offset, cpu->ax);
        goto pushes;
    case 0x030D:
        // MOV AL,10h; SUB AL,CS:[grp_tile_lines]; JZ 030Ch
        cpu->cycles += 3;
        rt_set_al(cpu, 0x10);
        goto rest;
    case 0x030F:
        cpu->cycles += 2;
    rest:
        rt_set_al(cpu, virura_sub8(cpu, rt_al(cpu), cs_byte(cpu, grp_tile_lines)));
        virura_poll(cpu, 0x0314);
        if (rt_je(cpu)) goto ret;
        [[fallthrough]];
    case 0x0316:
        // MOV CS:[grp_tile_lines],AL; MOV AX,CS:[grp_tile_line_offset];
        // MOV CS:[grp_column_line_offset],AX; MOV WORD CS:[grp_tile_line_offset],0;
        // MOV WORD CS:[grp_map_cells_left],20; PUSH DX; PUSH BP; PUSH SI; JMP 02EBh
        cpu->cycles += 9;
        set_cs_byte(cpu, grp_tile_lines, rt_al(cpu));
        cpu->ax = cs_word(cpu, grp_tile_line_offset);
        set_cs_word(cpu, grp_column_line_offset, cpu->ax);
        set_cs_word(cpu, grp_tile_line_offset, 0);
        set_cs_word(cpu, grp_map_cells_left, 20);
        goto pushes_jump;
    case 0x0330:
        // PUSH DX; PUSH BP; PUSH SI; JMP 02EBh
        cpu->cycles += 4;
    pushes_jump:
        virura_push16(cpu, cpu->dx);
        virura_push16(cpu, cpu->bp);
        virura_push16(cpu, cpu->si);
        [[fallthrough]];
    case 0x0333:
        if (at == 0x0333) cpu->cycles += 1;  // JMP 02EBh
        virura_poll(cpu, 0x0333);
        goto cells;
    pushes:
        set_cs_word(cpu, grp_map_cells_left, 20);
        virura_push16(cpu, cpu->dx);
        virura_push16(cpu, cpu->bp);
        virura_push16(cpu, cpu->si);
    cells:
        do {
            // CALL 0402h; DEC WORD CS:[grp_map_cells_left]; JNZ 02EBh
            cpu->cycles += 3;
            RT_NEAR_CALL(cpu, virura_0402, 0x02EE);
            set_cs_word(cpu, grp_map_cells_left, virura_dec16(cpu, cs_word(cpu, grp_map_cells_left)));
            virura_poll(cpu, 0x02F3);
        } while (!rt_je(cpu));
        // MOV AL,CS:[grp_tile_lines]; MOV AH,50h; MUL AH; POP SI; POP BP;
        // ADD SI,CS:[grp_map_width]; ADD BP,CS:[grp_map_width]; POP DX; ADD DX,AX;
        // RET
        cpu->cycles += 10;
        rt_set_al(cpu, cs_byte(cpu, grp_tile_lines));
        rt_set_hi(&cpu->ax, 0x50);
        virura_partial_row_end(cpu);
        return;
    default:
        // 030Ch
    ret:
        cpu->cycles += 1;  // RET
        rt_ret(cpu, 0);
    }
}

void virura_02b8(CpuState* cpu) { partial_row_from(cpu, 0x02B8); }
void virura_030c(CpuState* cpu) { partial_row_from(cpu, 0x030C); }
void virura_030d(CpuState* cpu) { partial_row_from(cpu, 0x030D); }
void virura_030f(CpuState* cpu) { partial_row_from(cpu, 0x030F); }
void virura_0316(CpuState* cpu) { partial_row_from(cpu, 0x0316); }
void virura_0330(CpuState* cpu) { partial_row_from(cpu, 0x0330); }
void virura_0333(CpuState* cpu) { partial_row_from(cpu, 0x0333); }

// ---------------------------------------------------------------------------
// One whole cell through the EGC: 16 tile lines, two word moves a line in
// the direction DF gives, unrolled (no polling point).

// Tile lines `row` to 15 from the copy (step 0) or from the line step after
// it (step 1), then MOV SI,BX; POP DS; ADD DX,4; RET. The caller charged the
// stretch up to the POP DS.
static void full_cell_lines(CpuState* cpu, int row, int step) {
    for (int k = row; k < 16; k++) {
        if (k != row || !step) {
            virura_movsw(cpu);
            virura_movsw(cpu);
        }
        cpu->di = virura_add16(cpu, cpu->di, cpu->ax);  // ADD DI,AX
    }
    cpu->si = cpu->bx;
    cpu->ds = virura_pop16(cpu);
    // ADD DX,4; RET
    cpu->cycles += 2;
    cpu->dx = virura_add16(cpu, cpu->dx, 4);
    rt_ret(cpu, 0);
}

// From the JZ after the attribute flag's compare (0460h).
static void full_cell_from_0460(CpuState* cpu) {
    if (!rt_je(cpu)) {
        // MOV AH,DS:[BP]; INC BP; AND AH,40h; JNZ 04DBh
        cpu->cycles += 4;
        rt_set_hi(&cpu->ax, virura_read8(cpu, cpu->ds, cpu->bp));
        cpu->bp = virura_inc16(cpu, cpu->bp);
        rt_set_hi(&cpu->ax, virura_logic8(cpu, (uint8_t)(rt_hi(cpu->ax) & 0x40)));
        if (!rt_je(cpu)) goto end;
    }
    // MOV AH,CS:[grp_map_row]; CMP AH,CS:[grp_map_row_first]; JB 04DBh
    cpu->cycles += 3;
    rt_set_hi(&cpu->ax, cs_byte(cpu, grp_map_row));
    virura_cmp8(cpu, rt_hi(cpu->ax), cs_byte(cpu, grp_map_row_first));
    if (rt_jb(cpu)) goto end;
    // CMP AH,CS:[grp_map_row_end]; JNB 04DBh
    cpu->cycles += 2;
    virura_cmp8(cpu, rt_hi(cpu->ax), cs_byte(cpu, grp_map_row_end));
    if (rt_jae(cpu)) goto end;
    // PUSH DS; MOV DI,DX; MOV AH,0; MOV BX,SI; SHL AX,6; ADD AX,3E80h;
    // MOV SI,AX; MOV AX,A800h; MOV DS,AX; MOV ES,AX; MOV AX,4Ch;
    // 16 x (MOVSW; MOVSW; ADD DI,AX); MOV SI,BX; POP DS
    cpu->cycles += 11 + 48 + 2;
    virura_push16(cpu, cpu->ds);
    cpu->di = cpu->dx;
    rt_set_hi(&cpu->ax, 0);
    cpu->bx = cpu->si;
    cpu->ax = rt_shl16(cpu, cpu->ax, 6);
    cpu->ax = virura_add16(cpu, cpu->ax, 0x3E80);
    cpu->si = cpu->ax;
    cpu->ax = 0xA800;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    cpu->ax = 0x004C;
    full_cell_lines(cpu, 0, 0);
    return;
end:
    // ADD DX,4; RET
    cpu->cycles += 2;
    cpu->dx = virura_add16(cpu, cpu->dx, 4);
    rt_ret(cpu, 0);
}

// LODSB; CMP BYTE CS:[grp_attribute_flag],0; JZ 046Ch
void virura_0459(CpuState* cpu) {
    cpu->cycles += 3;
    virura_lodsb(cpu);
    virura_cmp8(cpu, cs_byte(cpu, grp_attribute_flag), 0);
    full_cell_from_0460(cpu);
}
void virura_0460(CpuState* cpu) {
    cpu->cycles += 1;
    full_cell_from_0460(cpu);
}

// The entries inside the unrolled lines: tile line `row`, at its copy
// (step 0) or at its line step (step 1).
static void full_cell_entry(CpuState* cpu, int row, int step) {
    cpu->cycles += (uint64_t)(3 * (16 - row) - 2 * step + 2);
    full_cell_lines(cpu, row, step);
}
void virura_04a0(CpuState* cpu) { full_cell_entry(cpu, 2, 0); }
void virura_04a2(CpuState* cpu) { full_cell_entry(cpu, 2, 1); }
void virura_04a4(CpuState* cpu) { full_cell_entry(cpu, 3, 0); }
void virura_04a6(CpuState* cpu) { full_cell_entry(cpu, 3, 1); }
void virura_04a8(CpuState* cpu) { full_cell_entry(cpu, 4, 0); }
void virura_04ac(CpuState* cpu) { full_cell_entry(cpu, 5, 0); }
void virura_04ae(CpuState* cpu) { full_cell_entry(cpu, 5, 1); }
void virura_04b0(CpuState* cpu) { full_cell_entry(cpu, 6, 0); }

// ---------------------------------------------------------------------------
// The left column: when grp_map_x AND 3 is not 0, the visible 4 - (x AND 3)
// bytes of the cells of map column x / 4, down the whole view: a cut top cell
// when the view has partial rows, the full cells, a cut bottom cell. SI and
// BP come at the first cell that the EGC pass drew (one cell to the right).
static void left_column_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x0384:
        // MOV BYTE CS:[grp_column_bytes],0; MOV AX,CS:[grp_map_x]; AND AX,3;
        // JZ 0401h
        cpu->cycles += 4;
        set_cs_byte(cpu, grp_column_bytes, 0);
        cpu->ax = virura_logic16(cpu, (uint16_t)(cs_word(cpu, grp_map_x) & 3));
        if (rt_je(cpu)) goto ret;
        goto setup;
    case 0x0391:
        // JZ 0401h
        cpu->cycles += 1;
        if (rt_je(cpu)) goto ret;
    setup:
        // MOV AH,4; SUB AH,AL; MOV CS:[grp_column_bytes],AH; MOV BYTE CS:[grp_map_row],0;
        // XOR DX,DX; DEC SI; then 03A5h's four
        cpu->cycles += 6 + 4;
        rt_set_hi(&cpu->ax, 4);
        rt_set_hi(&cpu->ax, virura_sub8(cpu, rt_hi(cpu->ax), rt_al(cpu)));
        set_cs_byte(cpu, grp_column_bytes, rt_hi(cpu->ax));
        set_cs_byte(cpu, grp_map_row, 0);
        cpu->dx = virura_logic16(cpu, 0);
        cpu->si = virura_dec16(cpu, cpu->si);
        goto dec_bp;
    case 0x03A5:
        // DEC BP; MOV WORD CS:[grp_map_rows_left],12; CMP BYTE CS:[grp_column_lines],10h;
        // JZ 03C9h
        cpu->cycles += 4;
    dec_bp:
        cpu->bp = virura_dec16(cpu, cpu->bp);
        set_cs_word(cpu, grp_map_rows_left, 12);
        virura_cmp8_10h(cpu, cs_byte(cpu, grp_column_lines));
        if (!rt_je(cpu)) {
            // CALL 0541h; ADD SI,CS:[grp_map_width]; ADD BP,CS:[grp_map_width];
            // MOV WORD CS:[grp_map_rows_left],11
            cpu->cycles += 4;
            RT_NEAR_CALL(cpu, virura_0541, 0x03B8);
            cpu->si = virura_add16(cpu, cpu->si, cs_word(cpu, grp_map_width));
            cpu->bp = virura_add16(cpu, cpu->bp, cs_word(cpu, grp_map_width));
            set_cs_word(cpu, grp_map_rows_left, 11);
        }
        goto row;
    case 0x03CF:
        // POP SI; INC BYTE CS:[grp_map_row]; ADD SI,CS:[grp_map_width];
        // ADD BP,CS:[grp_map_width]; DEC WORD CS:[grp_map_rows_left]; JNZ 03C9h
        cpu->cycles += 6;
        goto next;
    row:
        // PUSH SI; PUSH BP; CALL 04DFh; POP BP; then the six of 03CFh
        cpu->cycles += 10;
        virura_push16(cpu, cpu->si);
        virura_push16(cpu, cpu->bp);
        RT_NEAR_CALL(cpu, virura_04df, 0x03CE);
        cpu->bp = virura_pop16(cpu);
    next:
        cpu->si = virura_pop16(cpu);
        set_cs_byte(cpu, grp_map_row, virura_inc8(cpu, cs_byte(cpu, grp_map_row)));
        cpu->si = virura_add16(cpu, cpu->si, cs_word(cpu, grp_map_width));
        cpu->bp = virura_add16(cpu, cpu->bp, cs_word(cpu, grp_map_width));
        set_cs_word(cpu, grp_map_rows_left, virura_dec16(cpu, cs_word(cpu, grp_map_rows_left)));
        virura_poll(cpu, 0x03E4);
        if (!rt_je(cpu)) goto row;
        // MOV AL,CS:[grp_column_lines]; CMP AL,10h; JZ 0401h
        cpu->cycles += 3;
        rt_set_al(cpu, cs_byte(cpu, grp_column_lines));
        virura_cmp8_10h(cpu, rt_al(cpu));
        if (rt_je(cpu)) goto ret;
        // MOV AH,10h; then 03F0h's four
        cpu->cycles += 5;
        rt_set_hi(&cpu->ax, 0x10);
        goto bottom;
    case 0x03F0:
        // SUB AH,AL; MOV CS:[grp_column_lines],AH; MOV WORD CS:[grp_column_line_offset],0;
        // CALL 0541h
        cpu->cycles += 4;
    bottom:
        rt_set_hi(&cpu->ax, virura_sub8(cpu, rt_hi(cpu->ax), rt_al(cpu)));
        set_cs_byte(cpu, grp_column_lines, rt_hi(cpu->ax));
        set_cs_word(cpu, grp_column_line_offset, 0);
        RT_NEAR_CALL(cpu, virura_0541, 0x0401);
        [[fallthrough]];
    default:
    ret:
        cpu->cycles += 1;  // RET
        rt_ret(cpu, 0);
    }
}

void virura_0384(CpuState* cpu) { left_column_from(cpu, 0x0384); }
void virura_0391(CpuState* cpu) { left_column_from(cpu, 0x0391); }
void virura_03a5(CpuState* cpu) { left_column_from(cpu, 0x03A5); }
void virura_03cf(CpuState* cpu) { left_column_from(cpu, 0x03CF); }
void virura_03f0(CpuState* cpu) { left_column_from(cpu, 0x03F0); }
