// The cell and column copies of the background map draws: one cell of a
// partial tile row through the EGC, the byte column saved and put back around
// the one-byte shift of an odd x, the first 4 bytes of line 192 saved and put
// back around the draw, and the partial left column copied plane by plane
// with the EGC off (a full-height cell and a cut one, each through its
// per-plane copy). The processor map draw jumps into the column copies past
// their tests: that code is virura_at_0503 / 053c / 0565 / 05a5.
#include "translated/ja/virura/virura.h"

static const uint16_t plane_segments[4] = {0xA800, 0xB000, 0xB800, 0xE000};

static inline uint8_t cs_byte(CpuState* cpu, uint16_t off) { return virura_read8(cpu, cpu->cs, off); }
static inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return virura_read16(cpu, cpu->cs, off); }

// MOV AH,[grp_map_row]; CMP AH,[grp_map_row_first]; JB: nonzero when the row
// lies below the window (the caller charged the three).
static int row_below_window(CpuState* cpu) {
    rt_set_hi(&cpu->ax, cs_byte(cpu, grp_map_row));
    virura_cmp8(cpu, rt_hi(cpu->ax), cs_byte(cpu, grp_map_row_first));
    return rt_jb(cpu);
}
// CMP AH,[grp_map_row_end]; JNB: nonzero when the row is at or past its end.
static int row_past_window(CpuState* cpu) {
    virura_cmp8(cpu, rt_hi(cpu->ax), cs_byte(cpu, grp_map_row_end));
    return rt_jae(cpu);
}
// CMP BYTE [grp_attribute_flag],0 (the JZ after it is the caller's).
static void test_attribute_flag(CpuState* cpu) { virura_cmp8(cpu, cs_byte(cpu, grp_attribute_flag), 0); }
// AND AH,40h (the JNZ after it is the caller's).
static void attribute_bit(CpuState* cpu) { rt_set_hi(&cpu->ax, virura_logic8(cpu, (uint8_t)(rt_hi(cpu->ax) & 0x40))); }

// ---------------------------------------------------------------------------
// One cell of a partial tile row through the EGC: grp_tile_lines lines of the
// tile from grp_tile_line_offset, two word moves a line, all four planes at
// once. From `at`: 0402h (the start), 0410h (the attribute bit test), 0445h
// (the line count load, with the copy set up).
static void partial_cell_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x0402:
        // LODSB; CMP BYTE CS:[grp_attribute_flag],0; JZ 0415h
        cpu->cycles += 3;
        virura_lodsb(cpu);
        test_attribute_flag(cpu);
        if (rt_je(cpu)) goto window;
        // MOV AH,DS:[BP]; INC BP; AND AH,40h; JNZ 0455h
        cpu->cycles += 4;
        rt_set_hi(&cpu->ax, virura_read8(cpu, cpu->ds, cpu->bp));
        cpu->bp = virura_inc16(cpu, cpu->bp);
        goto attribute;
    case 0x0410:
        // AND AH,40h; JNZ 0455h
        cpu->cycles += 2;
    attribute:
        attribute_bit(cpu);
        if (!rt_je(cpu)) goto end;
    window:
        // MOV AH,CS:[grp_map_row]; CMP AH,CS:[grp_map_row_first]; JB 0455h
        cpu->cycles += 3;
        if (row_below_window(cpu)) goto end;
        // CMP AH,CS:[grp_map_row_end]; JNB 0455h
        cpu->cycles += 2;
        if (row_past_window(cpu)) goto end;
        // PUSH DS; MOV DI,DX; PUSH SI; MOV AH,0; SHL AX,6; MOV SI,3E80h;
        // ADD SI,CS:[grp_tile_line_offset]; MOV CH,0; CLD; ADD SI,AX;
        // MOV AX,A800h; MOV DS,AX; MOV ES,AX (at 0443h); MOV CL,CS:[grp_tile_lines];
        // MOV AX,4Ch
        cpu->cycles += 15;
        virura_push16(cpu, cpu->ds);
        cpu->di = cpu->dx;
        virura_push16(cpu, cpu->si);
        rt_set_hi(&cpu->ax, 0);
        cpu->ax = rt_shl16(cpu, cpu->ax, 6);
        cpu->si = 0x3E80;
        cpu->si = virura_add16(cpu, cpu->si, cs_word(cpu, grp_tile_line_offset));
        rt_set_hi(&cpu->cx, 0);
        rt_cld(cpu);
        cpu->si = virura_add16(cpu, cpu->si, cpu->ax);
        cpu->ax = 0xA800;
        cpu->ds = cpu->ax;
        cpu->es = cpu->ax;
        goto count;
    default:
        // 0445h: MOV CL,CS:[grp_tile_lines]; MOV AX,4Ch
        cpu->cycles += 2;
    count:
        rt_set_lo(&cpu->cx, cs_byte(cpu, grp_tile_lines));
        cpu->ax = 0x004C;
        do {
            // MOVSW; MOVSW; ADD DI,AX; LOOP 044Dh
            cpu->cycles += 4;
            virura_movsw(cpu);
            virura_movsw(cpu);
            cpu->di = virura_add16(cpu, cpu->di, cpu->ax);
            virura_poll(cpu, 0x0451);
        } while (--cpu->cx);
        // POP SI; POP DS
        cpu->cycles += 2;
        cpu->si = virura_pop16(cpu);
        cpu->ds = virura_pop16(cpu);
    end:
        // ADD DX,4; RET
        cpu->cycles += 2;
        cpu->dx = virura_add16(cpu, cpu->dx, 4);
        rt_ret(cpu, 0);
    }
}

void virura_0402(CpuState* cpu) { partial_cell_from(cpu, 0x0402); }
void virura_0410(CpuState* cpu) { partial_cell_from(cpu, 0x0410); }
void virura_0445(CpuState* cpu) { partial_cell_from(cpu, 0x0445); }

// ---------------------------------------------------------------------------
// The byte column of the band's lines, one plane (AX) per call, saved from
// offset DI on into CS:SI before the shift and put back one byte further
// right after it; only when grp_map_x AND 3 is 3. CX lines (a LOOP count).

// MOV DX,CS:[grp_map_x]; AND DX,3; CMP DX,3; JNZ: nonzero when no copy.
static int column_not_needed(CpuState* cpu) {
    cpu->dx = virura_logic16(cpu, (uint16_t)(cs_word(cpu, grp_map_x) & 3));
    virura_cmp16(cpu, cpu->dx, 3);
    return !rt_je(cpu);
}
// POP SI; ADD SI,0C0h; POP CX; POP DI
static void column_end(CpuState* cpu) {
    cpu->cycles += 4;
    cpu->si = virura_pop16(cpu);
    cpu->si = virura_add16(cpu, cpu->si, 0x00C0);
    cpu->cx = virura_pop16(cpu);
    cpu->di = virura_pop16(cpu);
}

void virura_035e(CpuState* cpu) {
    // MOV DX,CS:[grp_map_x]; AND DX,3; CMP DX,3; JNZ 0383h
    cpu->cycles += 4;
    if (!column_not_needed(cpu)) {
        // PUSH DI; PUSH CX; PUSH SI; MOV ES,AX
        cpu->cycles += 4;
        virura_push16(cpu, cpu->di);
        virura_push16(cpu, cpu->cx);
        virura_push16(cpu, cpu->si);
        cpu->es = cpu->ax;
        do {
            // MOV AL,ES:[DI]; MOV CS:[SI],AL; INC SI; ADD DI,50h; LOOP 0370h
            cpu->cycles += 5;
            rt_set_al(cpu, virura_read8(cpu, cpu->es, cpu->di));
            virura_write8(cpu, cpu->cs, cpu->si, rt_al(cpu));
            cpu->si = virura_inc16(cpu, cpu->si);
            cpu->di = virura_add16(cpu, cpu->di, 0x50);
            virura_poll(cpu, 0x037A);
        } while (--cpu->cx);
        column_end(cpu);
    }
    cpu->cycles += 1;  // RET
    rt_ret(cpu, 0);
}

// The put-back from `at`: 0335h (the start), 034Eh (the step after a byte).
static void column_back_from(CpuState* cpu, uint16_t at) {
    if (at == 0x0335) {
        // MOV DX,CS:[grp_map_x]; AND DX,3; CMP DX,3; JNZ 035Dh
        cpu->cycles += 4;
        if (column_not_needed(cpu)) goto ret;
        // MOV ES,AX; PUSH DI; INC DI; PUSH CX; PUSH SI
        cpu->cycles += 5;
        cpu->es = cpu->ax;
        virura_push16(cpu, cpu->di);
        cpu->di = virura_inc16(cpu, cpu->di);
        virura_push16(cpu, cpu->cx);
        virura_push16(cpu, cpu->si);
    } else {
        // ADD SI,1; ADD DI,50h; LOOP 0348h
        cpu->cycles += 3;
        goto step;
    }
    do {
        // MOV AL,CS:[SI]; MOV ES:[DI],AL; ADD SI,1; ADD DI,50h; LOOP 0348h
        cpu->cycles += 5;
        rt_set_al(cpu, virura_read8(cpu, cpu->cs, cpu->si));
        virura_write8(cpu, cpu->es, cpu->di, rt_al(cpu));
    step:
        cpu->si = virura_add16(cpu, cpu->si, 1);
        cpu->di = virura_add16(cpu, cpu->di, 0x50);
        virura_poll(cpu, 0x0354);
    } while (--cpu->cx);
    column_end(cpu);
ret:
    cpu->cycles += 1;  // RET
    rt_ret(cpu, 0);
}

void virura_0335(CpuState* cpu) { column_back_from(cpu, 0x0335); }
void virura_034e(CpuState* cpu) { column_back_from(cpu, 0x034E); }

// ---------------------------------------------------------------------------
// The first 4 bytes of line 192 of each plane into grp_strip_buffer and back:
// the cells that start at byte 2 reach them from line 191.

// MOV SI,3C00h; MOV CX,2; MOV AX,plane; MOV DS,AX; REP MOVSW
static void strip_save_plane(CpuState* cpu, uint16_t plane) {
    cpu->si = 0x3C00;
    cpu->cx = 2;
    cpu->ax = plane;
    cpu->ds = cpu->ax;
    rt_rep_movsw(cpu);
}
static void strip_save_from(CpuState* cpu, int first_plane) {
    for (int k = first_plane; k < 4; k++) strip_save_plane(cpu, plane_segments[k]);
    cpu->ds = virura_pop16(cpu);  // POP DS
    cpu->si = virura_pop16(cpu);  // POP SI
    rt_ret(cpu, 0);               // RET
}

// PUSH SI; PUSH DS; MOV SI,3C00h; MOV DI,5483h; MOV AX,CS; MOV ES,AX;
// MOV AX,A800h; MOV DS,AX; MOV CX,2; REP MOVSW; 3 x (MOV SI,3C00h; MOV CX,2;
// MOV AX,plane; MOV DS,AX; REP MOVSW); POP DS; POP SI; RET
void virura_05fb(CpuState* cpu) {
    cpu->cycles += 28;
    virura_push16(cpu, cpu->si);
    virura_push16(cpu, cpu->ds);
    cpu->si = 0x3C00;
    cpu->di = grp_strip_buffer;
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    cpu->ax = 0xA800;
    cpu->ds = cpu->ax;
    cpu->cx = 2;
    rt_rep_movsw(cpu);
    strip_save_from(cpu, 1);
}
// From the third plane's loads.
void virura_061e(CpuState* cpu) {
    cpu->cycles += 13;
    strip_save_from(cpu, 2);
}

static void strip_back_from(CpuState* cpu) {
    // MOV AX,A800h; MOV ES,AX; MOV CX,2; REP MOVSW; 3 x (MOV DI,3C00h;
    // MOV AX,plane; MOV ES,AX; MOV CX,2; REP MOVSW); RET
    for (int k = 0; k < 4; k++) {
        if (k) cpu->di = 0x3C00;
        cpu->ax = plane_segments[k];
        cpu->es = cpu->ax;
        cpu->cx = 2;
        rt_rep_movsw(cpu);
    }
    rt_ret(cpu, 0);
}
// MOV AX,CS; MOV DS,AX; MOV SI,5483h; MOV DI,3C00h; then the four planes.
void virura_063b(CpuState* cpu) {
    cpu->cycles += 24;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->si = grp_strip_buffer;
    cpu->di = 0x3C00;
    strip_back_from(cpu);
}
// From the first plane's segment load.
void virura_0645(CpuState* cpu) {
    cpu->cycles += 20;
    strip_back_from(cpu);
}

// The RET that ends the EGC switch-off.
void virura_00b8(CpuState* cpu) {
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The partial left column, plane by plane with the EGC off: grp_column_bytes
// bytes of each tile line from byte grp_map_x AND 3 on. DS:SI = tile number,
// DS:BP = attribute (neither stepped), DX = destination.

// The per-plane copy of 16 lines. AX = plane, SI = source, DI = destination.
void virura_05d8(CpuState* cpu) {
    // PUSH SI; MOV DS,AX; MOV ES,AX; CLD; MOV CX,16
    cpu->cycles += 5;
    virura_push16(cpu, cpu->si);
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    rt_cld(cpu);
    cpu->cx = 16;
    do {
        // PUSH CX; PUSH DI; PUSH SI; MOV CH,0; MOV CL,CS:[grp_column_bytes]
        cpu->cycles += 5;
        virura_push16(cpu, cpu->cx);
        virura_push16(cpu, cpu->di);
        virura_push16(cpu, cpu->si);
        rt_set_hi(&cpu->cx, 0);
        rt_set_lo(&cpu->cx, cs_byte(cpu, grp_column_bytes));
        do {
            // MOVSB; LOOP 05EBh
            cpu->cycles += 2;
            virura_movsb(cpu);
            virura_poll(cpu, 0x05EC);
        } while (--cpu->cx);
        // POP SI; ADD SI,4; POP DI; ADD DI,50h; POP CX; LOOP 05E1h
        cpu->cycles += 6;
        cpu->si = virura_pop16(cpu);
        cpu->si = virura_add16(cpu, cpu->si, 4);
        cpu->di = virura_pop16(cpu);
        cpu->di = virura_add16(cpu, cpu->di, 0x50);
        cpu->cx = virura_pop16(cpu);
        virura_poll(cpu, 0x05F7);
    } while (--cpu->cx);
    // POP SI; RET
    cpu->cycles += 2;
    cpu->si = virura_pop16(cpu);
    rt_ret(cpu, 0);
}

// The per-plane copy of grp_column_lines lines; the bytes step by DF.
void virura_05b0(CpuState* cpu) {
    // PUSH SI; MOV DS,AX; MOV ES,AX; MOV CL,CS:[grp_column_lines]
    cpu->cycles += 4;
    virura_push16(cpu, cpu->si);
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    rt_set_lo(&cpu->cx, cs_byte(cpu, grp_column_lines));
    do {
        // MOV AX,SI; MOV BX,DI; MOV CH,CS:[grp_column_bytes]
        cpu->cycles += 3;
        cpu->ax = cpu->si;
        cpu->bx = cpu->di;
        rt_set_hi(&cpu->cx, cs_byte(cpu, grp_column_bytes));
        do {
            // MOVSB; DEC CH; JNZ 05C3h
            cpu->cycles += 3;
            virura_movsb(cpu);
            rt_set_hi(&cpu->cx, virura_dec8(cpu, rt_hi(cpu->cx)));
            virura_poll(cpu, 0x05C6);
        } while (!rt_je(cpu));
        // MOV SI,AX; ADD SI,4; MOV DI,BX; ADD DI,50h; DEC CL; JNZ 05BAh
        cpu->cycles += 6;
        cpu->si = cpu->ax;
        cpu->si = virura_add16(cpu, cpu->si, 4);
        cpu->di = cpu->bx;
        cpu->di = virura_add16(cpu, cpu->di, 0x50);
        rt_set_lo(&cpu->cx, virura_dec8(cpu, rt_lo(cpu->cx)));
        virura_poll(cpu, 0x05D4);
    } while (!rt_je(cpu));
    // POP SI; RET
    cpu->cycles += 2;
    cpu->si = virura_pop16(cpu);
    rt_ret(cpu, 0);
}

// The four plane calls of a column cell: MOV DI,DX; MOV AX,plane; CALL copy.
static int column_planes(CpuState* cpu, TranslatedFn copy, const uint16_t returns[4]) {
    for (int k = 0; k < 4; k++) {
        cpu->di = cpu->dx;
        cpu->ax = plane_segments[k];
        if (rt_near_call(cpu, copy, returns[k])) return 1;
    }
    return 0;
}

// The full-height cell's draw from 0509h (AX = tile number): SHL AX,6;
// MOV SI,3E80h; ADD SI,AX; MOV AX,CS:[grp_map_x]; AND AX,3; ADD SI,AX; the
// four planes; POP SI; POP DS; then its end.
static void full_column_cell_from_0509(CpuState* cpu) {
    static const uint16_t returns[4] = {0x0522, 0x052A, 0x0532, 0x053A};
    cpu->ax = rt_shl16(cpu, cpu->ax, 6);
    cpu->si = 0x3E80;
    cpu->si = virura_add16(cpu, cpu->si, cpu->ax);
    cpu->ax = virura_logic16(cpu, (uint16_t)(cs_word(cpu, grp_map_x) & 3));
    cpu->si = virura_add16(cpu, cpu->si, cpu->ax);
    if (column_planes(cpu, virura_05d8, returns)) return;
    cpu->si = virura_pop16(cpu);
    cpu->ds = virura_pop16(cpu);
    virura_at_053c(cpu);
}

// 0503h: PUSH DS; PUSH SI; MOV AL,[SI]; MOV AH,0; then 0509h on (24 with the
// four calls and the pops).
void virura_at_0503(CpuState* cpu) {
    cpu->cycles += 24;
    virura_push16(cpu, cpu->ds);
    virura_push16(cpu, cpu->si);
    rt_set_al(cpu, virura_read8(cpu, cpu->ds, cpu->si));
    rt_set_hi(&cpu->ax, 0);
    full_column_cell_from_0509(cpu);
}
// 053Ch: ADD DX,0500h; RET
void virura_at_053c(CpuState* cpu) {
    cpu->cycles += 2;
    cpu->dx = virura_add16(cpu, cpu->dx, 0x0500);
    rt_ret(cpu, 0);
}

// The tests of a column cell (JZ / JNZ / JB / JNB to its end): nonzero when
// the cell is left out.
static int column_cell_left_out(CpuState* cpu) {
    // CMP BYTE CS:[grp_attribute_flag],0; JZ (the window test)
    cpu->cycles += 2;
    test_attribute_flag(cpu);
    if (!rt_je(cpu)) {
        // MOV AH,DS:[BP]; AND AH,40h; JNZ (the end)
        cpu->cycles += 3;
        rt_set_hi(&cpu->ax, virura_read8(cpu, cpu->ds, cpu->bp));
        attribute_bit(cpu);
        if (!rt_je(cpu)) return 1;
    }
    // MOV AH,CS:[grp_map_row]; CMP AH,CS:[grp_map_row_first]; JB (the end)
    cpu->cycles += 3;
    if (row_below_window(cpu)) return 1;
    // CMP AH,CS:[grp_map_row_end]; JNB (the end)
    cpu->cycles += 2;
    return row_past_window(cpu);
}

// Tests at 04DFh-0501h, the end at 053Ch.
void virura_04df(CpuState* cpu) {
    if (column_cell_left_out(cpu)) return virura_at_053c(cpu);
    virura_at_0503(cpu);
}
// With AX = the tile number, DS and SI pushed.
void virura_0509(CpuState* cpu) {
    cpu->cycles += 20;
    full_column_cell_from_0509(cpu);
}

// The cut cell's draw from 0574h (SI = 3E80h + 40h x tile): MOV AX,CS:[grp_map_x];
// AND AX,3; ADD AX,CS:[grp_column_line_offset]; ADD SI,AX; the four planes;
// POP SI; POP BP; POP DS; then its end.
static void cut_column_cell_from_0574(CpuState* cpu) {
    static const uint16_t returns[4] = {0x058A, 0x0592, 0x059A, 0x05A2};
    cpu->ax = virura_logic16(cpu, (uint16_t)(cs_word(cpu, grp_map_x) & 3));
    cpu->ax = virura_add16(cpu, cpu->ax, cs_word(cpu, grp_column_line_offset));
    cpu->si = virura_add16(cpu, cpu->si, cpu->ax);
    if (column_planes(cpu, virura_05b0, returns)) return;
    cpu->si = virura_pop16(cpu);
    cpu->bp = virura_pop16(cpu);
    cpu->ds = virura_pop16(cpu);
    virura_at_05a5(cpu);
}

// 0565h: PUSH DS; PUSH BP; PUSH SI; MOV AL,[SI]; MOV AH,0; SHL AX,6;
// MOV SI,3E80h; ADD SI,AX; then 0574h on (27 with the calls and the pops).
void virura_at_0565(CpuState* cpu) {
    cpu->cycles += 27;
    virura_push16(cpu, cpu->ds);
    virura_push16(cpu, cpu->bp);
    virura_push16(cpu, cpu->si);
    rt_set_al(cpu, virura_read8(cpu, cpu->ds, cpu->si));
    rt_set_hi(&cpu->ax, 0);
    cpu->ax = rt_shl16(cpu, cpu->ax, 6);
    cpu->si = 0x3E80;
    cpu->si = virura_add16(cpu, cpu->si, cpu->ax);
    cut_column_cell_from_0574(cpu);
}
// 05A5h: MOV AH,50h; MOV AL,CS:[grp_column_lines]; MUL AH; ADD DX,AX; RET
void virura_at_05a5(CpuState* cpu) {
    cpu->cycles += 5;
    rt_set_hi(&cpu->ax, 0x50);
    rt_set_al(cpu, cs_byte(cpu, grp_column_lines));
    rt_mul8(cpu, rt_hi(cpu->ax));
    cpu->dx = virura_add16(cpu, cpu->dx, cpu->ax);
    rt_ret(cpu, 0);
}

// Tests at 0541h-0563h, the end at 05A5h.
void virura_0541(CpuState* cpu) {
    if (column_cell_left_out(cpu)) return virura_at_05a5(cpu);
    virura_at_0565(cpu);
}
// With SI = 3E80h + 40h x tile, DS, BP and SI pushed.
void virura_0574(CpuState* cpu) {
    cpu->cycles += 19;
    cut_column_cell_from_0574(cpu);
}
