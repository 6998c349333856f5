// Text from the font ROM: the glyph fetch through the font-ROM ports, the
// Shift-JIS conversion, the widening of a glyph to 32 pixels with a copy
// moved one pixel left, the copies of a bitmap through the GRCG, and the two
// character services that draw a character over its shadow.
#include "runtime/pc98/pc98.h"
#include "translated/modules/grpsvc/grpsvc.h"


// The line register of the fetch: DL in one build, BL in the other.
static inline uint8_t line_reg(const CpuState* cpu, const GrpTextLayout* lay) {
    return rt_lo(lay->fetch_line_in_bl ? cpu->bx : cpu->dx);
}
static inline void set_line_reg(CpuState* cpu, const GrpTextLayout* lay, uint8_t v) {
    rt_set_lo(lay->fetch_line_in_bl ? &cpu->bx : &cpu->dx, v);
}

// Stack words: [SP+2] = code, [SP+4] = buffer offset (the caller removes
// them). A code with a high byte is a Shift-JIS double-byte code: 16 lines
// of a left and a right byte stored through DS; otherwise a single byte
// (row 09h below 80h, 0Ah from 80h) whose lines are stored as the byte and
// 00h through ES by STOSW. AX = 1 or 0; CX = 0; the line register ends 30h.
void grpsvc_glyph_fetch(CpuState* cpu, const GrpTextLayout* lay) {
    // PUSH BP; MOV BP,SP; PUSH DI; MOV AL,0Bh; OUT 68h,AL; MOV AX,[BP+4];
    // MOV DI,[BP+6]; OR AH,AH; JZ single
    cpu->cycles += 9;
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;
    rt_push16(cpu, cpu->di);
    rt_set_al(cpu, 0x0B);
    pc98_out8(cpu, 0x68, rt_al(cpu));
    cpu->ax = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 4));
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
    rt_flags_szp8(cpu, rt_hi(cpu->ax));
    if (!(cpu->flags & RT_ZF)) {
        // CALL conversion; OUT A1h,AL; MOV AL,AH; OUT A3h,AL; MOV line,20h;
        // MOV CX,16
        cpu->cycles += 6;
        if (lay->fetch_convert_entry)
            RT_NEAR_CALL_INDIRECT(cpu, lay->fetch_convert_entry, lay->fetch_convert_return);
        else
            RT_NEAR_CALL(cpu, lay->sjis_to_jis, lay->fetch_convert_return);
        pc98_out8(cpu, 0xA1, rt_al(cpu));
        rt_set_al(cpu, rt_hi(cpu->ax));
        pc98_out8(cpu, 0xA3, rt_al(cpu));
        set_line_reg(cpu, lay, 0x20);
        cpu->cx = 16;
        do {
            // MOV AL,line; OUT A5h,AL; IN AL,A9h; MOV [DI],AL; INC DI;
            // XOR line,20h; MOV AL,line; OUT A5h,AL; IN AL,A9h; MOV [DI],AL;
            // INC DI; XOR line,20h; INC line; LOOP
            cpu->cycles += 14;
            for (int half = 0; half < 2; half++) {
                rt_set_al(cpu, line_reg(cpu, lay));
                pc98_out8(cpu, 0xA5, rt_al(cpu));
                rt_set_al(cpu, pc98_in8(cpu, 0xA9));
                rt_write8(cpu, cpu->ds, cpu->di, rt_al(cpu));
                cpu->di = rt_flags_inc16(cpu, cpu->di);
                set_line_reg(cpu, lay, rt_flags_szp8(cpu, (uint8_t)(line_reg(cpu, lay) ^ 0x20)));
            }
            set_line_reg(cpu, lay, rt_flags_inc8(cpu, line_reg(cpu, lay)));
            rt_poll(cpu, lay->fetch_double_jump);
            cpu->cx = (uint16_t)(cpu->cx - 1);
        } while (cpu->cx);
        // MOV AX,1; JMP end
        cpu->cycles += 2;
        cpu->ax = 1;
    } else {
        // MOV AH,09h; CMP AL,80h; JB; [MOV AH,0Ah;] OUT A1h,AL; MOV AL,AH;
        // OUT A3h,AL; MOV line,20h; MOV CX,16
        uint8_t high = rt_al(cpu) >= 0x80;
        cpu->cycles += high ? 9 : 8;
        rt_set_hi(&cpu->ax, 0x09);
        rt_flags_sub8(cpu, rt_al(cpu), 0x80);
        if (high) rt_set_hi(&cpu->ax, 0x0A);
        pc98_out8(cpu, 0xA1, rt_al(cpu));
        rt_set_al(cpu, rt_hi(cpu->ax));
        pc98_out8(cpu, 0xA3, rt_al(cpu));
        set_line_reg(cpu, lay, 0x20);
        cpu->cx = 16;
        do {
            // MOV AL,line; OUT A5h,AL; IN AL,A9h; MOV AH,0; STOSW; INC line; LOOP
            cpu->cycles += 7;
            rt_set_al(cpu, line_reg(cpu, lay));
            pc98_out8(cpu, 0xA5, rt_al(cpu));
            rt_set_al(cpu, pc98_in8(cpu, 0xA9));
            rt_set_hi(&cpu->ax, 0);
            rt_stosw(cpu);
            set_line_reg(cpu, lay, rt_flags_inc8(cpu, line_reg(cpu, lay)));
            rt_poll(cpu, lay->fetch_single_jump);
            cpu->cx = (uint16_t)(cpu->cx - 1);
        } while (cpu->cx);
        // XOR AX,AX
        cpu->cycles += 1;
        cpu->ax = rt_flags_szp16(cpu, 0);
    }
    // PUSH AX; MOV AL,0Ah; OUT 68h,AL; POP AX; POP DI; POP BP; RET
    cpu->cycles += 7;
    rt_push16(cpu, cpu->ax);
    rt_set_al(cpu, 0x0A);
    pc98_out8(cpu, 0x68, rt_al(cpu));
    cpu->ax = rt_pop16(cpu);
    cpu->di = rt_pop16(cpu);
    cpu->bp = rt_pop16(cpu);
    rt_ret(cpu, 0);
}

const GrpConvertSteps grpsvc_convert_sjis = {0x1F, 0x7D, 0x20};

// AX = Shift-JIS code (AH lead, AL trail) to the font ROM's row (AH, for
// port A3h) and cell (AL, for A1h); leads 80h and F0h-FFh are not
// converted. All arithmetic is 8-bit. The second half starts with AL = the
// trail byte (less 1 when it was 80h or above) and AH = twice the adjusted
// lead byte. `steps` holds the three subtrahends, the build's own.
void grpsvc_sjis_to_jis(CpuState* cpu, int start, const GrpConvertSteps* steps) {
    if (start == GRPSVC_CONVERT_ENTRY) {
        uint8_t lead = rt_hi(cpu->ax);
        // CMP AH,80h; JZ done
        cpu->cycles += 2;
        rt_flags_sub8(cpu, lead, 0x80);
        if (cpu->flags & RT_ZF) goto done;
        // CMP AH,A0h; JB low
        cpu->cycles += 2;
        rt_flags_sub8(cpu, lead, 0xA0);
        if (rt_jb(cpu)) {
            // low: SUB AH,70h; JMP join
            cpu->cycles += 2;
            rt_set_hi(&cpu->ax, rt_flags_sub8(cpu, lead, 0x70));
        } else {
            // CMP AH,F0h; JAE done
            cpu->cycles += 2;
            rt_flags_sub8(cpu, lead, 0xF0);
            if (rt_jae(cpu)) goto done;
            // SUB AH,B0h
            cpu->cycles += 1;
            rt_set_hi(&cpu->ax, rt_flags_sub8(cpu, lead, 0xB0));
        }
        // join: SHL AH,1; CMP AL,80h; JB second half
        cpu->cycles += 3;
        rt_set_hi(&cpu->ax, (uint8_t)rt_shl8(cpu, rt_hi(cpu->ax), 1));
        rt_flags_sub8(cpu, rt_al(cpu), 0x80);
        if (rt_jae(cpu)) {
            // DEC AL
            cpu->cycles += 1;
            rt_set_al(cpu, rt_flags_dec8(cpu, rt_al(cpu)));
        }
    }
    // The second half: below 9Eh AL -= trail_low and AH -= 1 (CMP AL,9Eh;
    // the jump; SUB AL,trail_low; DEC AH), else AL -= trail_high (five
    // instructions with the compare and the jumps).
    if (rt_al(cpu) < 0x9E) {
        cpu->cycles += 4;
        rt_flags_sub8(cpu, rt_al(cpu), 0x9E);
        rt_set_al(cpu, rt_flags_sub8(cpu, rt_al(cpu), steps->trail_low));
        rt_set_hi(&cpu->ax, rt_flags_dec8(cpu, rt_hi(cpu->ax)));
    } else {
        cpu->cycles += 5;
        rt_flags_sub8(cpu, rt_al(cpu), 0x9E);
        rt_set_al(cpu, rt_flags_sub8(cpu, rt_al(cpu), steps->trail_high));
    }
done:
    // SUB AH,row; RET
    cpu->cycles += 2;
    rt_set_hi(&cpu->ax, rt_flags_sub8(cpu, rt_hi(cpu->ax), steps->row));
    rt_ret(cpu, 0);
}

// The raw glyph (16 lines of two bytes) widened through the widen table to
// 16 lines of 32 pixels, and that pattern moved one pixel to the left. BX,
// SI and DI come back; CX = 0.
void grpsvc_widen(CpuState* cpu, const GrpTextLayout* lay) {
    // PUSH SI; PUSH DI; PUSH BX; MOV SI,raw; MOV DI,wide; MOV CX,32
    cpu->cycles += 6;
    rt_push16(cpu, cpu->si);
    rt_push16(cpu, cpu->di);
    rt_push16(cpu, cpu->bx);
    cpu->si = lay->glyph_raw;
    cpu->di = lay->glyph_wide;
    cpu->cx = 32;
    do {
        // MOV AH,0; LODSB; MOV BX,table; SHL AX,1; ADD BX,AX; MOV AX,CS:[BX];
        // STOSW; LOOP
        cpu->cycles += 8;
        rt_set_hi(&cpu->ax, 0);
        rt_lodsb(cpu);
        cpu->bx = lay->widen_table;
        cpu->ax = rt_shl16(cpu, cpu->ax, 1);
        cpu->bx = rt_flags_add16(cpu, cpu->bx, cpu->ax);
        cpu->ax = rt_read16(cpu, cpu->cs, cpu->bx);
        rt_stosw(cpu);
        rt_poll(cpu, lay->widen_loop_jump);
        cpu->cx = (uint16_t)(cpu->cx - 1);
    } while (cpu->cx);
    // MOV SI,wide; MOV DI,shifted; MOV CX,16
    cpu->cycles += 3;
    cpu->si = lay->glyph_wide;
    cpu->di = lay->glyph_shifted;
    cpu->cx = 16;
    do {
        // LODSW; MOV DX,AX; LODSW; SHL AH,1; RCL AL,1; RCL DH,1; RCL DL,1;
        // MOV CS:[DI],DX; MOV CS:[DI+2],AX; ADD DI,4; LOOP
        cpu->cycles += 11;
        rt_lodsw(cpu);
        cpu->dx = cpu->ax;
        rt_lodsw(cpu);
        rt_set_hi(&cpu->ax, (uint8_t)rt_shl8(cpu, rt_hi(cpu->ax), 1));
        rt_set_al(cpu, (uint8_t)rt_rcl8(cpu, rt_al(cpu), 1));
        rt_set_hi(&cpu->dx, (uint8_t)rt_rcl8(cpu, rt_hi(cpu->dx), 1));
        rt_set_lo(&cpu->dx, (uint8_t)rt_rcl8(cpu, rt_lo(cpu->dx), 1));
        rt_write16(cpu, cpu->cs, cpu->di, cpu->dx);
        rt_write16(cpu, cpu->cs, (uint16_t)(cpu->di + 2), cpu->ax);
        cpu->di = rt_flags_add16(cpu, cpu->di, 4);
        rt_poll(cpu, lay->shift_loop_jump);
        cpu->cx = (uint16_t)(cpu->cx - 1);
    } while (cpu->cx);
    // POP BX; POP DI; POP SI; RET
    cpu->cycles += 4;
    cpu->bx = rt_pop16(cpu);
    cpu->di = rt_pop16(cpu);
    cpu->si = rt_pop16(cpu);
    rt_ret(cpu, 0);
}

// PUSH rows; PUSH words; PUSH source; PUSH target; CALL bitmap; ADD SP,8
static int bitmap(CpuState* cpu, TranslatedFn fn, uint16_t source, uint16_t target, uint16_t return_ip) {
    rt_push16(cpu, 16);
    rt_push16(cpu, 2);
    rt_push16(cpu, source);
    rt_push16(cpu, target);
    if (rt_near_call(cpu, fn, return_ip)) return 1;
    cpu->sp = rt_flags_add16(cpu, cpu->sp, 8);
    return 0;
}

// BX = code, CX = x in bytes, DI = y in lines, DL = shadow colour. The
// shadow (the widened glyph, one pixel right of the character) one line
// lower in the caller's colour, then the character (the shifted copy) in
// colour 15 over it; every register kept, the text colour left at 0Fh.
void grpsvc_draw_char(CpuState* cpu, const GrpTextLayout* lay, int tall, int start) {
    const uint16_t* ret = tall ? lay->tall_returns : lay->both_returns;
    TranslatedFn blit = tall ? lay->tall_rows : lay->both_pages;
    if (start == GRPSVC_CHAR_AT_SECOND_COPY) {
        // PUSH AX; MOV BX,shifted; PUSH BX; PUSH DI; CALL bitmap
        cpu->cycles += 5;
        rt_push16(cpu, cpu->ax);
        cpu->bx = lay->glyph_shifted;
        rt_push16(cpu, cpu->bx);
        rt_push16(cpu, cpu->di);
        RT_NEAR_CALL(cpu, blit, ret[3]);
        cpu->sp = rt_flags_add16(cpu, cpu->sp, 8);
        goto end;
    }
    // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; MOV ES,AX;
    // MOV CS:[colour],DL; MOV DX,DI; MOV DI,line offsets; SHL DX,1;
    // ADD DI,DX; MOV DI,CS:[DI]; ADD DI,CX; MOV AX,BX; MOV BX,raw; PUSH BX;
    // PUSH AX; CALL fetch
    if (start == GRPSVC_CHAR_ENTRY) {
        cpu->cycles += 18;
        rt_pusha(cpu);
    } else {
        cpu->cycles += 17;
    }
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    rt_write8(cpu, cpu->cs, lay->text_colour, rt_lo(cpu->dx));
    cpu->dx = cpu->di;
    cpu->di = lay->line_offsets;
    cpu->dx = rt_shl16(cpu, cpu->dx, 1);
    cpu->di = rt_flags_add16(cpu, cpu->di, cpu->dx);
    cpu->di = rt_read16(cpu, cpu->cs, cpu->di);
    cpu->di = rt_flags_add16(cpu, cpu->di, cpu->cx);
    cpu->ax = cpu->bx;
    cpu->bx = lay->glyph_raw;
    rt_push16(cpu, cpu->bx);
    rt_push16(cpu, cpu->ax);
    RT_NEAR_CALL(cpu, lay->glyph_fetch, ret[0]);
    // ADD SP,4; CALL widen
    cpu->cycles += 2;
    cpu->sp = rt_flags_add16(cpu, cpu->sp, 4);
    RT_NEAR_CALL(cpu, lay->widen, ret[1]);
    // MOV AX,16; PUSH AX; MOV AX,2; PUSH AX; MOV BX,wide; PUSH BX;
    // MOV AX,DI; ADD AX,80; PUSH AX; CALL bitmap
    cpu->cycles += 10;
    cpu->ax = 16;
    cpu->ax = 2;
    cpu->bx = lay->glyph_wide;
    cpu->ax = rt_flags_add16(cpu, cpu->di, 80);
    if (bitmap(cpu, blit, cpu->bx, cpu->ax, ret[2])) return;
    // (ADD SP,8); MOV BYTE CS:[colour],0Fh; MOV AX,16; PUSH AX; MOV AX,2;
    // PUSH AX; MOV BX,shifted; PUSH BX; PUSH DI; CALL bitmap
    cpu->cycles += 10;
    rt_write8(cpu, cpu->cs, lay->text_colour, 0x0F);
    cpu->ax = 2;
    cpu->bx = lay->glyph_shifted;
    if (bitmap(cpu, blit, cpu->bx, cpu->di, ret[3])) return;
end:
    // (ADD SP,8); POP ES; POP DS; POPA; RETF
    cpu->cycles += 5;
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}

// The stack words of a bitmap copy after PUSH BP; MOV BP,SP: [BP+4] the
// plane offset, [BP+6] the source in DS, [BP+8] words a row, [BP+10] rows.
// PUSH BP; MOV BP,SP; PUSH DI; PUSH SI; MOV DX,A800h; MOV ES,DX;
// MOV SI,[BP+6]; MOV DI,[BP+4]; MOV CX,[BP+8]; MOV DX,[BP+10]
static void bitmap_frame(CpuState* cpu) {
    rt_push16(cpu, cpu->bp);
    cpu->bp = cpu->sp;
    rt_push16(cpu, cpu->di);
    rt_push16(cpu, cpu->si);
    cpu->dx = 0xA800;
    cpu->es = cpu->dx;
    cpu->si = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 6));
    cpu->di = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 4));
    cpu->cx = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 8));
    cpu->dx = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->bp + 10));
}
// POP SI; POP DI; POP BP; RET
static void bitmap_end(CpuState* cpu) {
    cpu->si = rt_pop16(cpu);
    cpu->di = rt_pop16(cpu);
    cpu->bp = rt_pop16(cpu);
    rt_ret(cpu, 0);
}

// The bitmap on page 0 and on page 1 at the same place, then the access
// page set to grp_page >> 1. ES = A800h, DX = rows, CX = words a row.
// (frame); XOR AL,AL; OUT A6h,AL; CALL rows; MOV AL,1; OUT A6h,AL; CALL rows;
// MOV AL,CS:[page]; SHR AL,1; OUT A6h,AL; POP SI; POP DI; POP BP; RET
void grpsvc_both_pages(CpuState* cpu, const GrpTextLayout* lay) {
    cpu->cycles += 23;
    bitmap_frame(cpu);
    rt_set_al(cpu, rt_flags_szp8(cpu, 0));
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    RT_NEAR_CALL(cpu, lay->rows, lay->both_pages_return[0]);
    rt_set_al(cpu, 1);
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    RT_NEAR_CALL(cpu, lay->rows, lay->both_pages_return[1]);
    rt_set_al(cpu, (uint8_t)rt_shr8(cpu, rt_read8(cpu, cpu->cs, lay->page), 1));
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    bitmap_end(cpu);
}

// DS:SI = bitmap, ES:DI = plane offset, CX = words a row, DX = rows (1 or
// more): each row by REP MOVSW through the GRCG in the text colour, the
// destination 80 bytes further each row. Every register kept.
void grpsvc_rows(CpuState* cpu, const GrpTextLayout* lay) {
    // PUSHA; PUSH DS; PUSH ES; MOV AL,[colour]; CALL tile colour
    cpu->cycles += 5;
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    rt_set_al(cpu, rt_read8(cpu, cpu->ds, lay->text_colour));
    RT_NEAR_CALL(cpu, lay->set_tile_colour, lay->rows_colour_return);
    do {
        // PUSH DI; PUSH CX; REP MOVSW; POP CX; POP DI; ADD DI,80; DEC DX; JNZ
        cpu->cycles += 8;
        rt_push16(cpu, cpu->di);
        rt_push16(cpu, cpu->cx);
        rt_rep_movsw(cpu);
        cpu->cx = rt_pop16(cpu);
        cpu->di = rt_pop16(cpu);
        cpu->di = rt_flags_add16(cpu, cpu->di, 80);
        cpu->dx = rt_flags_dec16(cpu, cpu->dx);
        rt_poll(cpu, lay->rows_loop_jump);
    } while (!(cpu->flags & RT_ZF));
    // CALL grcg off; POP ES; POP DS; POPA; RET
    cpu->cycles += 5;
    RT_NEAR_CALL(cpu, lay->grcg_off, lay->rows_off_return);
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// The bitmap of the stack words with every row written twice, on the access
// page only. DX = 0 at the end; AX, CX changed.
void grpsvc_tall_rows(CpuState* cpu, const GrpTextLayout* lay) {
    // (frame); MOV AL,[colour]; CALL tile colour
    cpu->cycles += 12;
    bitmap_frame(cpu);
    rt_set_al(cpu, rt_read8(cpu, cpu->ds, lay->text_colour));
    RT_NEAR_CALL(cpu, lay->set_tile_colour, lay->tall_colour_return);
    do {
        // PUSH DI; PUSH CX; PUSH SI; REP MOVSW; POP SI; POP CX; POP DI;
        // ADD DI,80; PUSH DI; PUSH CX; REP MOVSW; POP CX; POP DI; ADD DI,80;
        // DEC DX; JNZ
        cpu->cycles += 16;
        rt_push16(cpu, cpu->di);
        rt_push16(cpu, cpu->cx);
        rt_push16(cpu, cpu->si);
        rt_rep_movsw(cpu);
        cpu->si = rt_pop16(cpu);
        cpu->cx = rt_pop16(cpu);
        cpu->di = rt_pop16(cpu);
        cpu->di = rt_flags_add16(cpu, cpu->di, 80);
        rt_push16(cpu, cpu->di);
        rt_push16(cpu, cpu->cx);
        rt_rep_movsw(cpu);
        cpu->cx = rt_pop16(cpu);
        cpu->di = rt_pop16(cpu);
        cpu->di = rt_flags_add16(cpu, cpu->di, 80);
        cpu->dx = rt_flags_dec16(cpu, cpu->dx);
        rt_poll(cpu, lay->tall_loop_jump);
    } while (!(cpu->flags & RT_ZF));
    // CALL grcg off; POP SI; POP DI; POP BP; RET
    cpu->cycles += 5;
    RT_NEAR_CALL(cpu, lay->grcg_off, lay->tall_off_return);
    bitmap_end(cpu);
}
