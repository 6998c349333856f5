// The sprite put services and their clipped passes (see grpsheet.h).
#include "translated/modules/grpput/grpsheet.h"

#include "runtime/core/log.h"
#include "runtime/pc98/pc98.h"

static const uint16_t grpsheet_plane_segments[4] = {0xA800, 0xB000, 0xB800, 0xE000};

// The mask pass of a pair, then for colour 0 its plane pass once per plane,
// as the service calls them. Nonzero when a pass returned elsewhere.
static int grpsheet_run_pair(CpuState* cpu, const GrpSheetLayout* lay, const GrpClipPair* pair) {
    if (rt_near_call(cpu, pair->mask_pass, pair->mask_return)) return 1;
    // (charged with the stretch of the call) CMP BYTE [colour],0; JNZ
    rt_flags_cmp8(cpu, rt_read8(cpu, cpu->cs, lay->put_colour), 0);
    if (!(cpu->flags & RT_ZF)) return 0;
    // 4 x (MOV AX,segment; CALL plane pass)
    cpu->cycles += 8;
    for (int p = 0; p < 4; p++) {
        cpu->ax = grpsheet_plane_segments[p];
        if (rt_near_call(cpu, pair->plane_pass, pair->plane_return[p])) return 1;
    }
    return 0;
}

// Logged once: a put left of the screen, a sheet of too many rows.
static bool logged_x, logged_rows;
void grpsheet_log_reset() { logged_x = logged_rows = false; }

void grpsheet_put(CpuState* cpu, const GrpSheetLayout* lay, int start) {
    const uint16_t cs = cpu->cs;
    const GrpClipPair* pair = nullptr;
    if (start == GRPSHEET_AT_SHEET_ENTRY) {
        cpu->cycles += 17;
        goto sheet_entry;
    }
    if (start == GRPSHEET_AT_ROW_SKIP) {
        // The stretch from the skip on: ADD SI,AX; MOV DI,[x]; CALL; CMP;
        // JNZ. (The service's own charge of its top-cut path covers these
        // five with the instructions before them.)
        cpu->cycles += 5;
        pair = &lay->pairs[GRPSHEET_TOP];
        goto row_skip;
    }

    // PUSHA; PUSH DS; PUSH ES; MOV AL,BH; SHR AL,4; MOV [colour],AL;
    // AND BH,0Fh; MOV AX,CX; ADD AX,8000h; CMP AX,8050h; JAE (the rejection)
    cpu->cycles += 11;
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    rt_set_lo(&cpu->ax, (uint8_t)rt_shr8(cpu, rt_hi(cpu->bx), 4));
    rt_write8(cpu, cs, lay->put_colour, rt_lo(cpu->ax));
    rt_set_hi(&cpu->bx, (uint8_t)(rt_hi(cpu->bx) & 0x0F));
    cpu->ax = (uint16_t)(cpu->cx + 0x8000);
    rt_flags_cmp16(cpu, cpu->ax, 0x8050);
    if (rt_jae(cpu)) {
        cpu->cycles += 1;  // JMP to the exit
        goto exit;
    }
    // x = 8000h passes the test above (8000h + 8000h = 0): the right edge
    // then takes it as a column and the pass runs 8050h bytes a row across
    // the segment. The driver does so; it is kept, and told once.
    if (cpu->cx == 0x8000 && !logged_x) {
        logged_x = true;
        rt_log("%s: sprite put at x = 8000h (slot %u, sprite %u) is taken as on the screen", lay->driver,
               rt_hi(cpu->bx), rt_lo(cpu->bx));
    }

    // MOV AL,BH; MOV AH,0; SHL AX,1; ADD SI,AX; SHL AX,1; MOV SI,[SI];
    // ADD DI,AX; MOV AX,[DI+2]; MOV ES,AX; MOV DI,[DI]; CMP DX,8000h; JA
    cpu->cycles += 12;
    cpu->ax = (uint16_t)(rt_hi(cpu->bx) << 1);
    cpu->si = (uint16_t)(cpu->si + cpu->ax);
    cpu->ax = (uint16_t)(cpu->ax << 1);
    cpu->si = rt_read16(cpu, cpu->ds, cpu->si);
    cpu->di = (uint16_t)(cpu->di + cpu->ax);
    cpu->ax = rt_read16(cpu, cpu->ds, (uint16_t)(cpu->di + 2));
    cpu->es = cpu->ax;
    cpu->di = rt_read16(cpu, cpu->ds, cpu->di);  // the offset word: overwritten below
    rt_flags_cmp16(cpu, cpu->dx, 0x8000);
    if (!rt_ja(cpu)) {
        // CMP DX,[screen_lines]; JAE (the rejection)
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cpu->dx, rt_read16(cpu, cs, lay->screen_lines));
        if (rt_jae(cpu)) {
            cpu->cycles += 1;  // JMP to the exit
            goto exit;
        }
    }

    // MOV [x],CX; MOV [y],DX
    cpu->cycles += 19;
    rt_write16(cpu, cs, lay->put_x, cpu->cx);
    rt_write16(cpu, cs, lay->put_y, cpu->dx);
sheet_entry:
    // MOV AX,50h; MUL DX; ADD AX,CX; MOV BP,AX (80 y + x); ADD SI,8;
    // MOV AL,BL; MOV AH,0; MOV DX,12; MUL DX; ADD SI,AX (the entry);
    // MOV BYTE [cut],0; MOV AX,[SI+4]; SHR AX,3; MOV [stride],AX;
    // MOV CX,[x]; CMP CX,8000h; JA (no right edge for a negative x)
    cpu->ax = 0x50;
    rt_mul16(cpu, cpu->dx);
    cpu->ax = (uint16_t)(cpu->ax + cpu->cx);
    cpu->bp = cpu->ax;
    cpu->si = (uint16_t)(cpu->si + 8);
    cpu->ax = rt_lo(cpu->bx);
    cpu->dx = 12;
    rt_mul16(cpu, cpu->dx);
    cpu->si = (uint16_t)(cpu->si + cpu->ax);
    rt_write8(cpu, cs, lay->put_cut, 0);
    cpu->ax = rt_shr16(cpu, rt_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 4)), 3);
    rt_write16(cpu, cs, lay->put_stride, cpu->ax);
    cpu->cx = rt_read16(cpu, cs, lay->put_x);
    rt_flags_cmp16(cpu, cpu->cx, 0x8000);
    if (!rt_ja(cpu)) {
        // ADD CX,AX; CMP CX,50h; JBE
        cpu->cycles += 3;
        cpu->cx = (uint16_t)(cpu->cx + cpu->ax);
        rt_flags_cmp16(cpu, cpu->cx, 0x50);
        if (rt_ja(cpu)) {
            // SUB CX,50h; SUB AX,CX (80 - x); MOV BYTE [cut],1
            cpu->cycles += 3;
            cpu->cx = (uint16_t)(cpu->cx - 0x50);
            cpu->ax = (uint16_t)(cpu->ax - cpu->cx);
            rt_write8(cpu, cs, lay->put_cut, 1);
        }
    }

    // MOV [width],AX; MOV AX,[stride]; MOV DX,[SI+6]; MOV [rows],DX; MUL DX;
    // MOV [plane_size],AX; MOV AX,ES; ADD AX,[SI] (the data's segment);
    // MOV CX,0; CMP BYTE [cut],1; JZ
    cpu->cycles += 11;
    rt_write16(cpu, cs, lay->put_width, cpu->ax);
    cpu->ax = rt_read16(cpu, cs, lay->put_stride);
    cpu->dx = rt_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 6));
    rt_write16(cpu, cs, lay->put_rows, cpu->dx);
    rt_mul16(cpu, cpu->dx);
    rt_write16(cpu, cs, lay->put_plane_size, cpu->ax);
    cpu->ax = (uint16_t)(cpu->es + rt_read16(cpu, cpu->ds, cpu->si));
    cpu->cx = 0;
    rt_flags_cmp8(cpu, rt_read8(cpu, cs, lay->put_cut), 1);
    if (!(cpu->flags & RT_ZF)) {
        // TEST [x],8000h; JZ
        cpu->cycles += 2;
        rt_flags_szp16(cpu, (uint16_t)(rt_read16(cpu, cs, lay->put_x) & 0x8000));
        if (!(cpu->flags & RT_ZF)) {
            // MOV BX,[x]; ADD BX,[width]; JNC (ends left of column 0)
            cpu->cycles += 3;
            cpu->bx = rt_flags_add16(cpu, rt_read16(cpu, cs, lay->put_x), rt_read16(cpu, cs, lay->put_width));
            if (!(cpu->flags & RT_CF)) {
                cpu->cycles += 1;  // JMP to the exit
                goto exit;
            }
            // The test of BX and its jump: ends at column 0
            rt_flags_szp16(cpu, cpu->bx);
            if (cpu->bx == 0) {
                cpu->cycles += 2;
                goto exit;
            }
            // MOV CX,[width]; SUB CX,BX (the bytes cut, -x); MOV [width],BX;
            // PUSH AX; BP = 80 [y] (MUL); POP AX; MOV BYTE [cut],1; MOV [x],0
            cpu->cycles += 12;
            cpu->cx = (uint16_t)(rt_read16(cpu, cs, lay->put_width) - cpu->bx);
            rt_write16(cpu, cs, lay->put_width, cpu->bx);
            rt_push16(cpu, cpu->ax);
            cpu->ax = 0x50;
            rt_mul16(cpu, rt_read16(cpu, cs, lay->put_y));
            cpu->bp = cpu->ax;
            cpu->ax = rt_pop16(cpu);
            rt_write8(cpu, cs, lay->put_cut, 1);
            rt_write16(cpu, cs, lay->put_x, 0);
        }
    }

    // MOV SI,[SI+2]; ADD SI,CX; MOV DS,AX (the first visible mask byte);
    // MOV DI,BP; MOV DX,[y]; CMP DX,8000h; JA (the top cut); then the test
    // of the bottom edge: MOV AX,[rows]; ADD AX,DX; CMP [screen_lines],AX; JAE
    cpu->cycles += 11;
    cpu->si = (uint16_t)(rt_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 2)) + cpu->cx);
    cpu->ds = cpu->ax;
    cpu->di = cpu->bp;
    cpu->dx = rt_read16(cpu, cs, lay->put_y);
    rt_flags_cmp16(cpu, cpu->dx, 0x8000);
    if (rt_ja(cpu)) {
        // The top cut (the four of the bottom test above stand for the JMP
        // there and ADD DX,[rows]; JC; JMP to the exit jump): wholly above
        // line 0 without a carry; OR DX,DX; JZ: ends at line 0.
        pair = &lay->pairs[GRPSHEET_TOP];
        cpu->dx = rt_flags_add16(cpu, cpu->dx, rt_read16(cpu, cs, lay->put_rows));
        if (!(cpu->flags & RT_CF)) goto exit_jump;
        rt_flags_szp16(cpu, cpu->dx);
        if (cpu->dx == 0) {
            cpu->cycles += 1;
            goto exit_jump;
        }
        // MOV AX,[rows]; MOV [rows],DX (the visible rows); SUB AX,DX (the
        // rows cut); MOV DX,[stride]; MUL DX; and the five from the skip on
        cpu->cycles += 11;
        cpu->ax = rt_read16(cpu, cs, lay->put_rows);
        rt_write16(cpu, cs, lay->put_rows, cpu->dx);
        cpu->ax = (uint16_t)(cpu->ax - cpu->dx);
        cpu->dx = rt_read16(cpu, cs, lay->put_stride);
        rt_mul16(cpu, cpu->dx);
    row_skip:
        // ADD SI,AX; MOV DI,[x] (line 0); the pair
        cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
        cpu->di = rt_read16(cpu, cs, lay->put_x);
        if (grpsheet_run_pair(cpu, lay, pair)) return;
        goto exit_jump;
    }
    cpu->ax = (uint16_t)(rt_read16(cpu, cs, lay->put_rows) + cpu->dx);
    rt_flags_cmp16(cpu, rt_read16(cpu, cs, lay->screen_lines), cpu->ax);
    if (rt_jb(cpu)) {
        // The bottom cut. DX = y + rows - screen_lines (the rows cut);
        // AX = rows - DX (the visible rows); MOV [rows],AX; the pair
        cpu->cycles += 11;
        pair = &lay->pairs[GRPSHEET_BOTTOM];
        cpu->dx = (uint16_t)(rt_read16(cpu, cs, lay->put_y) + rt_read16(cpu, cs, lay->put_rows) -
                             rt_read16(cpu, cs, lay->screen_lines));
        cpu->ax = rt_flags_sub16(cpu, rt_read16(cpu, cs, lay->put_rows), cpu->dx);
        rt_write16(cpu, cs, lay->put_rows, cpu->ax);
        if (grpsheet_run_pair(cpu, lay, pair)) return;
        goto exit_jump;
    }

    // Not cut vertically. CMP BYTE [cut],1; JZ
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_read8(cpu, cs, lay->put_cut), 1);
    if (cpu->flags & RT_ZF) {
        // Cut at the left or right: CALL mask pass; CMP; JNZ; the plane
        // passes; on into the exit
        cpu->cycles += 3;
        if (grpsheet_run_pair(cpu, lay, &lay->pairs[GRPSHEET_HORIZONTAL])) return;
        goto exit;
    }
    // Cut nowhere: CALL the dispatcher; JMP to the exit. A sheet entry of
    // no rows or more than 256 runs as the instructions do (the put
    // routines up to 40 bytes wide count their mask rows in one byte; no
    // rows runs 65536 plane rows); told once.
    if (!logged_rows) {
        uint16_t rows = rt_read16(cpu, cs, lay->put_rows);
        if (rows == 0 || (rows > 256 && rt_read16(cpu, cs, lay->put_width) <= 40)) {
            logged_rows = true;
            rt_log("%s: sprite put of %u rows (slot %u, sprite %u): the put routines count rows in one byte",
                   lay->driver, rows, rt_hi(cpu->bx), rt_lo(cpu->bx));
        }
    }
    cpu->cycles += 2;
    if (rt_near_call(cpu, lay->put_dispatch, lay->dispatch_return)) return;
    goto exit;

exit_jump:
    // JMP back to the exit
    cpu->cycles += 1;
    rt_poll(cpu, pair->exit_jump);
exit:
    // POP ES; POP DS; POPA; RETF
    cpu->cycles += 4;
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}

void grpsheet_put_centred(CpuState* cpu, const GrpSheetLayout* lay, int start) {
    if (start == GRPSHEET_CENTRED_AT_START) {
        // PUSH SI; PUSH DX; MOV AL,BH; MOV AH,0; AND AL,0Fh; SHL AX,1;
        // ADD SI,AX; SHL AX,1; MOV SI,[SI] (the sheet); MOV AH,0; ADD SI,8;
        // MOV AL,BL; MOV DX,12; MUL DX; ADD SI,AX (the entry);
        // MOV AX,[SI+6]; POP DX; SUB DX,AX; INC DX (the top line);
        // MOV AX,[SI+4]; SHR AX,4 (half the width in bytes); and the three
        // from the subtraction on
        cpu->cycles += 24;
        rt_push16(cpu, cpu->si);
        rt_push16(cpu, cpu->dx);
        cpu->ax = (uint16_t)((rt_hi(cpu->bx) & 0x0F) << 1);
        cpu->si = (uint16_t)(cpu->si + cpu->ax);
        cpu->ax = (uint16_t)(cpu->ax << 1);
        cpu->si = rt_read16(cpu, cpu->ds, cpu->si);
        cpu->si = (uint16_t)(cpu->si + 8);
        cpu->ax = rt_lo(cpu->bx);
        cpu->dx = 12;
        rt_mul16(cpu, cpu->dx);
        cpu->si = (uint16_t)(cpu->si + cpu->ax);
        cpu->ax = rt_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 6));
        cpu->dx = rt_pop16(cpu);
        cpu->dx = (uint16_t)(cpu->dx - cpu->ax + 1);
        cpu->ax = rt_shr16(cpu, rt_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 4)), 4);
    } else {
        // SUB CX,AX; POP SI; JMP to the top-left service
        cpu->cycles += 3;
    }
    cpu->cx = rt_flags_sub16(cpu, cpu->cx, cpu->ax);
    cpu->si = rt_pop16(cpu);
    RT_TAIL(cpu, lay->put);
}

void grpsheet_mask_pass(CpuState* cpu, const GrpSheetLayout* lay, int which) {
    const GrpClipPair* pair = &lay->pairs[which];
    const uint16_t cs = cpu->cs;
    // [PUSH SI]; MOV DX,DI; MOV AL,[colour]; CALL tile colour; MOV AX,A800h;
    // MOV ES,AX; MOV AX,[rows]; MOV BX,[width]; MOV BP,DI
    cpu->cycles += pair->by_plane_size ? 9 : 8;
    if (pair->by_plane_size) rt_push16(cpu, cpu->si);
    cpu->dx = cpu->di;
    rt_set_lo(&cpu->ax, rt_read8(cpu, cs, lay->put_colour));
    if (rt_near_call(cpu, lay->set_tile_colour, pair->tile_colour_return)) return;
    cpu->ax = 0xA800;
    cpu->es = cpu->ax;
    cpu->ax = rt_read16(cpu, cs, lay->put_rows);
    cpu->bx = rt_read16(cpu, cs, lay->put_width);
    cpu->bp = cpu->di;
    do {
        // PUSH SI; MOV CX,BX; MOV DI,BP; REP MOVSB; POP SI; ADD SI,[stride];
        // ADD BP,50h; DEC AX; JNZ (no rows: 65536)
        cpu->cycles += 9;
        rt_push16(cpu, cpu->si);
        cpu->cx = cpu->bx;
        cpu->di = cpu->bp;
        rt_rep_movsb(cpu);
        cpu->si = rt_pop16(cpu);
        cpu->si = (uint16_t)(cpu->si + rt_read16(cpu, cs, lay->put_stride));
        cpu->bp = rt_flags_add16(cpu, cpu->bp, 0x50);
        cpu->ax = rt_flags_dec16(cpu, cpu->ax);
        rt_poll(cpu, pair->mask_row_jump);
    } while (!(cpu->flags & RT_ZF));
    if (pair->by_plane_size) {
        // POP SI; ADD SI,[plane_size]; XOR AL,AL; OUT 7Ch,AL; RET
        cpu->cycles += 5;
        cpu->si = rt_pop16(cpu);
        cpu->si = (uint16_t)(cpu->si + rt_read16(cpu, cs, lay->put_plane_size));
    } else {
        // XOR AL,AL; OUT 7Ch,AL; RET
        cpu->cycles += 3;
    }
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, 0));
    pc98_out8(cpu, 0x7C, 0);
    rt_ret(cpu, 0);
}

void grpsheet_plane_pass(CpuState* cpu, const GrpSheetLayout* lay, int which, int start) {
    const GrpClipPair* pair = &lay->pairs[which];
    const uint16_t cs = cpu->cs;
    if (start == GRPSHEET_PASS_AT_STRIDE_STEP) {
        // ADD SI,[stride]; ADD BP,50h; DEC BX; JNZ
        cpu->cycles += 4;
        goto stride_step;
    }
    // [PUSH SI]; MOV DI,DX; MOV ES,AX; MOV BX,[rows]; MOV BP,DI
    cpu->cycles += pair->by_plane_size ? 5 : 4;
    if (pair->by_plane_size) rt_push16(cpu, cpu->si);
    cpu->di = cpu->dx;
    cpu->es = cpu->ax;
    cpu->bx = rt_read16(cpu, cs, lay->put_rows);
    cpu->bp = cpu->di;
    do {
        // PUSH SI; MOV CX,[width]; MOV DI,BP
        cpu->cycles += 3;
        rt_push16(cpu, cpu->si);
        cpu->cx = rt_read16(cpu, cs, lay->put_width);
        cpu->di = cpu->bp;
        do {
            // LODSB; OR ES:[DI],AL; INC DI; LOOP (no bytes: 65536)
            cpu->cycles += 4;
            rt_lodsb(cpu);
            rt_write8(cpu, cpu->es, cpu->di,
                      rt_flags_szp8(cpu, (uint8_t)(rt_read8(cpu, cpu->es, cpu->di) | rt_lo(cpu->ax))));
            cpu->di = rt_flags_inc16(cpu, cpu->di);
            rt_poll(cpu, pair->plane_byte_jump);
        } while (--cpu->cx);
        // POP SI; ADD SI,[stride]; ADD BP,50h; DEC BX; JNZ
        cpu->cycles += 5;
        cpu->si = rt_pop16(cpu);
    stride_step:
        cpu->si = (uint16_t)(cpu->si + rt_read16(cpu, cs, lay->put_stride));
        cpu->bp = rt_flags_add16(cpu, cpu->bp, 0x50);
        cpu->bx = rt_flags_dec16(cpu, cpu->bx);
        rt_poll(cpu, pair->plane_row_jump);
    } while (!(cpu->flags & RT_ZF));
    if (pair->by_plane_size) {
        // POP SI; ADD SI,[plane_size]; RET
        cpu->cycles += 3;
        cpu->si = rt_pop16(cpu);
        cpu->si = rt_flags_add16(cpu, cpu->si, rt_read16(cpu, cs, lay->put_plane_size));
    } else {
        cpu->cycles += 1;  // RET
    }
    rt_ret(cpu, 0);
}
