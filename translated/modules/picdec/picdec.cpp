// The decoder routines shared by "MAGLOAD.COM" and "DEVIRER.ERA" (see
// picdec.h). Every variable lives in the decoder's image at the offsets of the
// layout record, every register in the CpuState, so that each polling point
// and each inner entry sees the machine as the program leaves it.
#include "translated/modules/picdec/picdec.h"

static inline uint16_t cs_read16(CpuState* cpu, uint16_t off) { return rt_read16(cpu, cpu->cs, off); }
static inline void cs_write16(CpuState* cpu, uint16_t off, uint16_t v) { rt_write16(cpu, cpu->cs, off, v); }

// Fail exit: CF = 1, SP from the saved word, the caller's registers popped
// (the last five by the success path's pops). `far` counts the near JMP that
// a fail test too far from here takes over its short jump.
static void picdec_fail(CpuState* cpu, const PicdecLayout* lay, int far) {
    // (JMP fail;) CS: MOV SP,[saved SP]; POP DX; POP CX; POP BX; POP AX; STC;
    // JMP popped
    cpu->cycles += 7 + far;
    cpu->sp = cs_read16(cpu, lay->saved_ss + 2);
    cpu->dx = picdec_pop16(cpu);
    cpu->cx = picdec_pop16(cpu);
    cpu->bx = picdec_pop16(cpu);
    cpu->ax = picdec_pop16(cpu);
    rt_stc(cpu);
    // popped: POP ES; POP DS; POP BP; POP DI; POP SI; RETF
    cpu->cycles += 6;
    cpu->es = picdec_pop16(cpu);
    cpu->ds = picdec_pop16(cpu);
    cpu->bp = picdec_pop16(cpu);
    cpu->di = picdec_pop16(cpu);
    cpu->si = picdec_pop16(cpu);
    rt_retf(cpu, 0);
}

// The number of decoded lines whose output lines all end below offset 8000h
// of the plane (32-bit arithmetic, so no start line wraps into range).
static uint16_t picdec_lines_that_fit(uint32_t start, uint32_t width, uint32_t lines,
                                      int doubling) {
    if (start + width > 0x8000u) return 0;
    uint32_t outputs = (0x8000u - width - start) / 80u + 1u;
    uint32_t decoded = doubling ? outputs / 2u : outputs;
    return (uint16_t)(decoded < lines ? decoded : lines);
}

void picdec_decode(CpuState* cpu, const PicdecLayout* lay, PicdecStart at) {
    switch (at) {
        case PICDEC_AT_PUSH_BX: goto at_push_bx;
        case PICDEC_AT_MODE_AND: goto at_mode_and;
        case PICDEC_AT_MODE_XOR: goto at_mode_xor;
        case PICDEC_AT_DS_SWITCH: goto at_ds_switch;
        case PICDEC_AT_ADD_THIRD: goto at_add_third;
        case PICDEC_AT_STORE_THIRD: goto at_store_third;
        case PICDEC_AT_ADD_FOURTH: goto at_add_fourth;
        case PICDEC_AT_STORE_FOURTH: goto at_store_fourth;
        case PICDEC_AT_SIGNATURE: goto at_signature;
        case PICDEC_AT_WIDTH: goto at_width;
        case PICDEC_AT_PALETTE: goto at_palette;
        default: break;
    }
    // PUSH SI; PUSH DI; PUSH BP; PUSH DS; PUSH ES; PUSH AX
    cpu->cycles += 6;
    picdec_push16(cpu, cpu->si);
    picdec_push16(cpu, cpu->di);
    picdec_push16(cpu, cpu->bp);
    picdec_push16(cpu, cpu->ds);
    picdec_push16(cpu, cpu->es);
    picdec_push16(cpu, cpu->ax);
at_push_bx:
    // PUSH BX; PUSH CX; PUSH DX; CS: MOV [dest],AL
    cpu->cycles += 4;
    picdec_push16(cpu, cpu->bx);
    picdec_push16(cpu, cpu->cx);
    picdec_push16(cpu, cpu->dx);
    picdec_write8(cpu, cpu->cs, lay->dest, rt_lo(cpu->ax));
    if (!lay->mag) goto keep_ds;
    // MOV AL,AH
    cpu->cycles += 1;
    rt_set_lo(&cpu->ax, rt_hi(cpu->ax));
at_mode_and:
    // AND AL,0Fh
    cpu->cycles += 1;
    rt_set_lo(&cpu->ax, picdec_logic8(cpu, rt_lo(cpu->ax) & 0x0F));
at_mode_xor:
    // XOR AL,8Fh; CS: MOV [mode],AL
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, picdec_logic8(cpu, rt_lo(cpu->ax) ^ 0x8F));
    picdec_write8(cpu, cpu->cs, lay->grcg_mode, rt_lo(cpu->ax));
keep_ds:
    // CS: MOV [caller DS],DS; MOV AX,CS
    cpu->cycles += 2;
    cs_write16(cpu, lay->caller_ds, cpu->ds);
    cpu->ax = cpu->cs;
at_ds_switch:
    // MOV DS,AX; MOV [SS],SS; MOV [SP],SP; MOV [ES],ES; MOV [DI],DI; MOV ES,AX;
    // MOV [segment 0],BX; ADD BX,800h; MOV [segment 1],BX
    cpu->cycles += 9;
    cpu->ds = cpu->ax;
    picdec_write16(cpu, cpu->ds, lay->saved_ss, cpu->ss);
    picdec_write16(cpu, cpu->ds, lay->saved_ss + 2, cpu->sp);
    picdec_write16(cpu, cpu->ds, lay->caller_di + 2, cpu->es);
    picdec_write16(cpu, cpu->ds, lay->caller_di, cpu->di);
    cpu->es = cpu->ax;
    picdec_write16(cpu, cpu->ds, lay->plane_segs, cpu->bx);
    cpu->bx = picdec_add16(cpu, cpu->bx, 0x0800);
    picdec_write16(cpu, cpu->ds, lay->plane_segs + 2, cpu->bx);
at_add_third:
    // ADD BX,800h
    cpu->cycles += 1;
    cpu->bx = picdec_add16(cpu, cpu->bx, 0x0800);
at_store_third:
    // MOV [segment 2],BX
    cpu->cycles += 1;
    picdec_write16(cpu, cpu->ds, lay->plane_segs + 4, cpu->bx);
at_add_fourth:
    // ADD BX,800h
    cpu->cycles += 1;
    cpu->bx = picdec_add16(cpu, cpu->bx, 0x0800);
at_store_fourth:
    // MOV [segment 3],BX
    cpu->cycles += 1;
    picdec_write16(cpu, cpu->ds, lay->plane_segs + 6, cpu->bx);
at_signature:
    // CLD; MOV DS,[caller DS]; XOR SI,SI; MOV DI,signature; MOV CX,8;
    // REPE CMPSB; JZ signed (else JMP fail)
    cpu->cycles += 7;
    rt_cld(cpu);
    cpu->ds = picdec_read16(cpu, cpu->ds, lay->caller_ds);
    cpu->si = picdec_logic16(cpu, 0);
    cpu->di = lay->signature;
    cpu->cx = 8;
    rt_repe_cmpsb(cpu);
    if (!(cpu->flags & RT_ZF)) return picdec_fail(cpu, lay, 1);
    // signed: MOV SI,8; six NOPs
    cpu->cycles += 7;
    cpu->si = 8;
scan:
    // LODSB; CMP AL,1Ah; JNZ scan. A comment without 1Ah up to the segment's
    // end fails once SI wraps, instead of scanning for ever.
    cpu->cycles += 3;
    rt_lodsb(cpu);
    if (cpu->si == 0) return picdec_fail(cpu, lay, 0);
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x1A);
    picdec_poll(cpu, lay->poll_scan);
    if (!(cpu->flags & RT_ZF)) goto scan;
    // CS: MOV [header],SI; CS: MOV [header+2],DS; MOV DI,header copy;
    // MOV CX,80; REP MOVSB; PUSH CS; POP DS
    cpu->cycles += 7;
    cs_write16(cpu, lay->header_ptr, cpu->si);
    cs_write16(cpu, lay->header_ptr + 2, cpu->ds);
    cpu->di = lay->header_copy;
    cpu->cx = 80;
    rt_rep_movsb(cpu);
    picdec_push16(cpu, cpu->cs);
    cpu->ds = picdec_pop16(cpu);
    // MOV AL,[mode byte]; TEST AL,80h; JZ decodable (else JMP fail)
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, picdec_read8(cpu, cpu->ds, lay->header_copy + 3));
    picdec_logic8(cpu, rt_lo(cpu->ax) & 0x80);
    if (rt_lo(cpu->ax) & 0x80) return picdec_fail(cpu, lay, 1);
    // decodable: AND AL,1; MOV [doubling],AL; MOV AX,[flag A offset]; MOV DX,[+2];
    // 13 NOPs; CALL far pointer
    cpu->cycles += 18;
    rt_set_lo(&cpu->ax, picdec_logic8(cpu, rt_lo(cpu->ax) & 1));
    picdec_write8(cpu, cpu->ds, lay->doubling, rt_lo(cpu->ax));
    cpu->ax = picdec_read16(cpu, cpu->ds, lay->header_copy + 0x0C);
    cpu->dx = picdec_read16(cpu, cpu->ds, lay->header_copy + 0x0E);
    RT_NEAR_CALL(cpu, lay->far_pointer, lay->ret_far_pointer[0]);
    // MOV [flag A],BX; MOV [flag A+2],CX; MOV AX,[flag B offset]; MOV DX,[+2]; CALL
    cpu->cycles += 5;
    picdec_write16(cpu, cpu->ds, lay->flag_a_ptr, cpu->bx);
    picdec_write16(cpu, cpu->ds, lay->flag_a_ptr + 2, cpu->cx);
    cpu->ax = picdec_read16(cpu, cpu->ds, lay->header_copy + 0x10);
    cpu->dx = picdec_read16(cpu, cpu->ds, lay->header_copy + 0x12);
    RT_NEAR_CALL(cpu, lay->far_pointer, lay->ret_far_pointer[1]);
    // MOV [flag B],BX; MOV [flag B+2],CX; MOV AX,[unit offset]; MOV DX,[+2]; CALL
    cpu->cycles += 5;
    picdec_write16(cpu, cpu->ds, lay->flag_b_ptr, cpu->bx);
    picdec_write16(cpu, cpu->ds, lay->flag_b_ptr + 2, cpu->cx);
    cpu->ax = picdec_read16(cpu, cpu->ds, lay->header_copy + 0x18);
    cpu->dx = picdec_read16(cpu, cpu->ds, lay->header_copy + 0x1A);
    RT_NEAR_CALL(cpu, lay->far_pointer, lay->ret_far_pointer[2]);
    // MOV [units],BX; MOV [units+2],CX; MOV AX,[y1]; MOV [result BX],AX; MOV BX,AX;
    // SHL AX,2; ADD AX,BX; SHL AX,4; MOV [output],AX; MOV BYTE [mask],80h;
    // MOV WORD [ring position],0; MOV AX,[x1]; nine NOPs
    cpu->cycles += 21;
    picdec_write16(cpu, cpu->ds, lay->unit_ptr, cpu->bx);
    picdec_write16(cpu, cpu->ds, lay->unit_ptr + 2, cpu->cx);
    cpu->ax = picdec_read16(cpu, cpu->ds, lay->header_copy + 6);
    picdec_write16(cpu, cpu->ds, lay->result_ax + 2, cpu->ax);
    cpu->bx = cpu->ax;
    cpu->ax = (uint16_t)(cpu->ax << 2);
    cpu->ax = (uint16_t)(cpu->ax + cpu->bx);
    cpu->ax = rt_shl16(cpu, cpu->ax, 4);
    picdec_write16(cpu, cpu->ds, lay->out_offset, cpu->ax);
    picdec_write8(cpu, cpu->ds, lay->mask, 0x80);
    picdec_write16(cpu, cpu->ds, lay->ring_pos, 0);
    cpu->ax = picdec_read16(cpu, cpu->ds, lay->header_copy + 4);
at_width:
    // SHR AX,3; MOV [result AX],AX; ADD [output],AX; MOV BX,[x2]; SHR BX,3;
    // SUB BX,AX; INC BX; MOV [result CX],BX; MOV SI,header copy + 20h;
    // LES DI,[caller DI]
    cpu->cycles += 10;
    cpu->ax = rt_shr16(cpu, cpu->ax, 3);
    picdec_write16(cpu, cpu->ds, lay->result_ax, cpu->ax);
    picdec_write16(cpu, cpu->ds, lay->out_offset,
                   (uint16_t)(picdec_read16(cpu, cpu->ds, lay->out_offset) + cpu->ax));
    cpu->bx = rt_shr16(cpu, picdec_read16(cpu, cpu->ds, lay->header_copy + 8), 3);
    cpu->bx = picdec_sub16(cpu, cpu->bx, cpu->ax);
    cpu->bx = picdec_inc16(cpu, cpu->bx);
    picdec_write16(cpu, cpu->ds, lay->result_ax + 4, cpu->bx);
    cpu->si = (uint16_t)(lay->header_copy + 0x20);
    cpu->di = picdec_read16(cpu, cpu->ds, lay->caller_di);
    cpu->es = picdec_read16(cpu, cpu->ds, lay->caller_di + 2);
at_palette:
    // MOV CX,48
    cpu->cycles += 1;
    cpu->cx = 48;
palette:
    // LODSB; SHR AL,4; STOSB; LOOP palette
    cpu->cycles += 4;
    rt_lodsb(cpu);
    rt_set_lo(&cpu->ax, (uint8_t)rt_shr8(cpu, rt_lo(cpu->ax), 4));
    rt_stosb(cpu);
    picdec_poll(cpu, lay->poll_palette);
    if (--cpu->cx) goto palette;
    // PUSH CS; POP ES; MOV DI,flag line; MOV CX,160; XOR AX,AX; REP STOSW
    cpu->cycles += 6;
    picdec_push16(cpu, cpu->cs);
    cpu->es = picdec_pop16(cpu);
    cpu->di = lay->flag_line;
    cpu->cx = 160;
    cpu->ax = picdec_logic16(cpu, 0);
    rt_rep_stosw(cpu);
    // MOV SI,table; XOR BX,BX; MOV CX,16
    cpu->cycles += 3;
    cpu->si = lay->table;
    cpu->bx = picdec_logic16(cpu, 0);
    cpu->cx = 16;
tables:
    // LODSW; NEG AX; MOV [A+BX],AX; ADD AX,2; MOV [B+BX],AX; INC BX; INC BX;
    // LOOP tables
    cpu->cycles += 8;
    rt_lodsw(cpu);
    cpu->ax = (uint16_t)(0u - cpu->ax);
    picdec_write16(cpu, cpu->ds, (uint16_t)(lay->table_a + cpu->bx), cpu->ax);
    cpu->ax = picdec_add16(cpu, cpu->ax, 2);
    picdec_write16(cpu, cpu->ds, (uint16_t)(lay->table_b + cpu->bx), cpu->ax);
    cpu->bx = (uint16_t)(cpu->bx + 1);
    cpu->bx = picdec_inc16(cpu, cpu->bx);
    picdec_poll(cpu, lay->poll_tables);
    if (--cpu->cx) goto tables;
    // MOV AL,80h; OUT 7Ch,AL; XOR AX,AX; MOV [tile second],AX; MOV [tile first],AX;
    // OUT 7Eh,AL (four times); OUT 7Ch,AL
    cpu->cycles += 10;
    rt_set_lo(&cpu->ax, 0x80);
    pc98_out8(cpu, 0x7C, 0x80);
    cpu->ax = picdec_logic16(cpu, 0);
    picdec_write16(cpu, cpu->ds, lay->tile_second, 0);
    picdec_write16(cpu, cpu->ds, lay->tile_second + 2, 0);
    for (int i = 0; i < 4; i++) pc98_out8(cpu, 0x7E, 0);
    pc98_out8(cpu, 0x7C, 0);
    // MOV AX,[y2]; SUB AX,[y1]; JB fail
    cpu->cycles += 3;
    cpu->ax = picdec_sub16(cpu, picdec_read16(cpu, cpu->ds, lay->header_copy + 0x0A),
                           picdec_read16(cpu, cpu->ds, lay->header_copy + 6));
    if (cpu->flags & RT_CF) return picdec_fail(cpu, lay, 0);
    // A width of 0 or of 256 and more is refused here too (the per-line loops
    // keep the flag byte in the count's high byte and cover one ring line):
    // a test of no instruction of the decoder, which counts none.
    if ((uint16_t)(picdec_read16(cpu, cpu->ds, lay->result_ax + 4) - 1) >= 0xFF)
        return picdec_fail(cpu, lay, 0);
    if (!lay->mag) {
        // CMP AX,399; JL keep; MOV AX,399
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cpu->ax, 399);
        if (!rt_jl(cpu)) {
            cpu->cycles += 1;
            cpu->ax = 399;
        }
    }
    // CMP BYTE [doubling],1; JNZ count
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, picdec_read8(cpu, cpu->ds, lay->doubling), 1);
    if (cpu->flags & RT_ZF) {
        // CMP AX,200; JL count
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cpu->ax, 200);
        if (!rt_jl(cpu)) {
            // MOV AX,200
            cpu->cycles += 1;
            cpu->ax = 200;
        }
    }
    // INC AX; MOV [result DX],AX; MOV CX,[result DX]. No more lines are
    // decoded than end below the plane's 32 KB (none: the loop is left out).
    cpu->cycles += 3;
    cpu->ax = picdec_inc16(cpu, cpu->ax);
    {
        uint16_t y1 = picdec_read16(cpu, cpu->ds, lay->header_copy + 6);
        uint16_t x1b = picdec_read16(cpu, cpu->ds, lay->result_ax);
        uint16_t w = picdec_read16(cpu, cpu->ds, lay->result_ax + 4);
        int dbl = picdec_read8(cpu, cpu->ds, lay->doubling) == 1;
        cpu->ax = picdec_lines_that_fit((uint32_t)y1 * 80u + x1b, w, cpu->ax, dbl);
    }
    picdec_write16(cpu, cpu->ds, lay->result_ax + 6, cpu->ax);
    cpu->cx = cpu->ax;
    if (cpu->cx == 0) goto done;
lines:
    // PUSH CX; CALL decode flags
    cpu->cycles += 2;
    picdec_push16(cpu, cpu->cx);
    RT_NEAR_CALL(cpu, lay->decode_flags, lay->ret_flags);
    // CALL decode units
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, lay->decode_units, lay->ret_units);
    // POP CX; LOOP lines
    cpu->cycles += 2;
    cpu->cx = picdec_pop16(cpu);
    picdec_poll(cpu, lay->poll_lines);
    if (--cpu->cx) goto lines;
    // JMP success (over the fail path)
    cpu->cycles += 1;
done:
    // MOV SS,[SS]; MOV SP,[SP]; ADD SP,8; CLC; MOV AX,[result AX]; MOV BX,[+2];
    // MOV CX,[+4]; MOV DX,[+6]; POP ES; POP DS; POP BP; POP DI; POP SI; RETF
    cpu->cycles += 14;
    cpu->ss = picdec_read16(cpu, cpu->ds, lay->saved_ss);
    cpu->sp = picdec_read16(cpu, cpu->ds, lay->saved_ss + 2);
    cpu->sp = picdec_add16(cpu, cpu->sp, 8);
    rt_clc(cpu);
    cpu->ax = picdec_read16(cpu, cpu->ds, lay->result_ax);
    cpu->bx = picdec_read16(cpu, cpu->ds, lay->result_ax + 2);
    cpu->cx = picdec_read16(cpu, cpu->ds, lay->result_ax + 4);
    cpu->dx = picdec_read16(cpu, cpu->ds, lay->result_ax + 6);
    cpu->es = picdec_pop16(cpu);
    cpu->ds = picdec_pop16(cpu);
    cpu->bp = picdec_pop16(cpu);
    cpu->di = picdec_pop16(cpu);
    cpu->si = picdec_pop16(cpu);
    rt_retf(cpu, 0);
}

void picdec_far_pointer(CpuState* cpu, const PicdecLayout* lay) {
    // PUSH SI; PUSH DI; MOV CX,DX; MOV BX,AX; four times SHR CX,1; RCR BX,1
    // (CX:BX >> 4: BX its low word); AND AX,0Fh; MOV SI,ES:[header];
    // ADD SI,AX; MOV DI,SI; SHR DI,4; ADD BX,DI; ADD BX,ES:[header+2];
    // MOV CX,BX; AND SI,0Fh; MOV BX,SI; POP DI; POP SI; RET
    cpu->cycles += 25;
    picdec_push16(cpu, cpu->si);
    picdec_push16(cpu, cpu->di);
    uint16_t low = (uint16_t)((cpu->ax >> 4) | (cpu->dx << 12));
    cpu->ax = (uint16_t)(cpu->ax & 0x0F);
    uint16_t s = (uint16_t)(rt_read16(cpu, cpu->es, lay->header_ptr) + cpu->ax);
    cpu->cx = (uint16_t)(low + (s >> 4) + rt_read16(cpu, cpu->es, lay->header_ptr + 2));
    cpu->bx = picdec_logic16(cpu, s & 0x0F);
    cpu->di = picdec_pop16(cpu);
    cpu->si = picdec_pop16(cpu);
    rt_ret(cpu, 0);
}

void picdec_decode_flags(CpuState* cpu, const PicdecLayout* lay, PicdecStart at) {
    if (at == PICDEC_AT_STORE_MASK) goto store_mask;
    // CLD; MOV CX,[width]; PUSH DS; MOV DL,[mask]; LDS SI,[flag A]; MOV DI,flag line;
    // PUSH ES; LES BP,ES:[flag B]
    cpu->cycles += 8;
    rt_cld(cpu);
    cpu->cx = rt_read16(cpu, cpu->ds, lay->result_ax + 4);
    picdec_push16(cpu, cpu->ds);
    rt_set_lo(&cpu->dx, rt_read8(cpu, cpu->ds, lay->mask));
    cpu->si = rt_read16(cpu, cpu->ds, lay->flag_a_ptr);
    cpu->ds = rt_read16(cpu, cpu->ds, lay->flag_a_ptr + 2);
    cpu->di = lay->flag_line;
    picdec_push16(cpu, cpu->es);
    cpu->bp = rt_read16(cpu, cpu->es, lay->flag_b_ptr);
    cpu->es = rt_read16(cpu, cpu->es, lay->flag_b_ptr + 2);
next_a:
    // MOV AH,[SI]
    cpu->cycles += 1;
    rt_set_hi(&cpu->ax, rt_read8(cpu, cpu->ds, cpu->si));
flag_byte:
    // TEST AH,DL; JZ/JNZ keep
    cpu->cycles += 2;
    {
        uint8_t bit = rt_flags_szp8(cpu, rt_hi(cpu->ax) & rt_lo(cpu->dx));
        if ((bit != 0) == (lay->mag != 0)) {
            // MOV AL,ES:[BP]; INC BP; XOR CS:[DI],AL
            cpu->cycles += 3;
            rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->es, cpu->bp));
            cpu->bp = (uint16_t)(cpu->bp + 1);
            rt_write8(cpu, cpu->cs, cpu->di,
                      rt_flags_szp8(cpu, rt_read8(cpu, cpu->cs, cpu->di) ^ rt_lo(cpu->ax)));
        }
    }
    // INC DI; DEC CX; JNZ rotate
    cpu->cycles += 3;
    cpu->di = (uint16_t)(cpu->di + 1);
    cpu->cx = rt_flags_dec16(cpu, cpu->cx);
    if (cpu->cx == 0) goto end;
    // rotate: ROR DL,1; JNC flag_byte
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, (uint8_t)rt_ror8(cpu, rt_lo(cpu->dx), 1));
    picdec_poll(cpu, lay->poll_flags_rotate);
    if (!(cpu->flags & RT_CF)) goto flag_byte;
    // INC SI; JMP next_a
    cpu->cycles += 2;
    cpu->si = rt_flags_inc16(cpu, cpu->si);
    picdec_poll(cpu, lay->poll_flags_next);
    goto next_a;
end:
    // ROR DL,1; ADC SI,0; JMP the stores; POP DS; MOV [flag A],SI; POP ES;
    // MOV [flag B],BP
    cpu->cycles += 7;
    rt_set_lo(&cpu->dx, (uint8_t)rt_ror8(cpu, rt_lo(cpu->dx), 1));
    cpu->si = rt_flags_adc16(cpu, cpu->si, 0);
    cpu->ds = picdec_pop16(cpu);
    rt_write16(cpu, cpu->ds, lay->flag_a_ptr, cpu->si);
    cpu->es = picdec_pop16(cpu);
    rt_write16(cpu, cpu->ds, lay->flag_b_ptr, cpu->bp);
store_mask:
    // MOV [mask],DL; RET
    cpu->cycles += 2;
    rt_write8(cpu, cpu->ds, lay->mask, rt_lo(cpu->dx));
    rt_ret(cpu, 0);
}

// A unit from the stream (MAG: a pixel pair through the expansion tables):
// MOV DX,ES:[BP]; ADD BP,2; MOV BL,DL; XOR BH,BH; SHL BX,1; MOV AX,[E1+BX];
// MOV BL,DH; XOR BH,BH; SHL BX,1; OR AX,[E2+BX]  (MGX: MOV AX,ES:[BP]; ADD BP,2)
static inline void picdec_stream_unit(CpuState* cpu, const PicdecLayout* lay) {
    if (!lay->mag) {
        cpu->cycles += 2;
        cpu->ax = rt_read16(cpu, cpu->es, cpu->bp);
        cpu->bp = rt_flags_add16(cpu, cpu->bp, 2);
        return;
    }
    cpu->cycles += 10;
    cpu->dx = rt_read16(cpu, cpu->es, cpu->bp);
    cpu->bp = (uint16_t)(cpu->bp + 2);
    cpu->bx = (uint16_t)(rt_lo(cpu->dx) * 2);
    cpu->ax = rt_read16(cpu, cpu->ds, (uint16_t)(lay->expand_first + cpu->bx));
    cpu->bx = (uint16_t)(rt_hi(cpu->dx) * 2);
    cpu->ax = rt_flags_szp16(cpu, cpu->ax | rt_read16(cpu, cpu->ds, (uint16_t)(lay->expand_second + cpu->bx)));
}

// A unit from the ring: MOV BL,AL; XOR BH,BH; SHL BX,1; MOV BX,[table+BX];
// ADD BX,DI; AND BX,3FFFh; MOV AX,[ring+BX]
static inline void picdec_ring_unit(CpuState* cpu, const PicdecLayout* lay, uint16_t table) {
    cpu->cycles += 7;
    cpu->bx = (uint16_t)(rt_lo(cpu->ax) * 2);
    cpu->bx = rt_read16(cpu, cpu->ds, (uint16_t)(table + cpu->bx));
    cpu->bx = rt_flags_szp16(cpu, (uint16_t)(cpu->bx + cpu->di) & 0x3FFF);
    cpu->ax = rt_read16(cpu, cpu->ds, (uint16_t)(lay->ring + cpu->bx));
}

void picdec_decode_units(CpuState* cpu, const PicdecLayout* lay, PicdecStart at) {
    if (at == PICDEC_AT_PUSH_ES) goto push_es;
    if (at == PICDEC_AT_UNIT_LOAD) goto unit_load;
    // CLD; MOV SI,flag line; MOV DI,[ring position]; ADD DI,ring
    cpu->cycles += 4;
    rt_cld(cpu);
    cpu->si = lay->flag_line;
    cpu->di = rt_read16(cpu, cpu->ds, lay->ring_pos);
    cpu->di = rt_flags_add16(cpu, cpu->di, lay->ring);
push_es:
    // PUSH ES
    cpu->cycles += 1;
    picdec_push16(cpu, cpu->es);
unit_load:
    // LES BP,[units]; MOV CX,[width]
    cpu->cycles += 2;
    cpu->bp = rt_read16(cpu, cpu->ds, lay->unit_ptr);
    cpu->es = rt_read16(cpu, cpu->ds, lay->unit_ptr + 2);
    cpu->cx = rt_read16(cpu, cpu->ds, lay->result_ax + 4);
column:
    // LODSB; MOV CH,AL; SHR AL,4; JZ stream
    cpu->cycles += 4;
    rt_lodsb(cpu);
    rt_set_hi(&cpu->cx, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, (uint8_t)rt_shr8(cpu, rt_lo(cpu->ax), 4));
    if (rt_lo(cpu->ax) == 0) {
        picdec_stream_unit(cpu, lay);
    } else {
        // (ring unit); JMP store
        cpu->cycles += 1;
        picdec_ring_unit(cpu, lay, lay->table_a);
    }
    // MOV [DI],AX; MOV AL,CH; AND AL,0Fh; JZ stream
    cpu->cycles += 4;
    rt_write16(cpu, cpu->ds, cpu->di, cpu->ax);
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, rt_hi(cpu->cx) & 0x0F));
    if (rt_lo(cpu->ax) == 0) {
        picdec_stream_unit(cpu, lay);
    } else {
        cpu->cycles += 1;
        picdec_ring_unit(cpu, lay, lay->table_b);
    }
    // MOV [DI+2],AX; XOR CH,CH; ADD DI,4; LOOP column
    cpu->cycles += 4;
    rt_write16(cpu, cpu->ds, (uint16_t)(cpu->di + 2), cpu->ax);
    rt_set_hi(&cpu->cx, 0);
    cpu->di = rt_flags_add16(cpu, cpu->di, 4);
    picdec_poll(cpu, lay->poll_units);
    if (--cpu->cx) goto column;
    if (lay->mag) {
        // CMP BP,0F800h; JBE keep
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cpu->bp, 0xF800);
        if (rt_ja(cpu)) {
            // PUSH AX; PUSH BX; MOV AX,BP; SHR AX,4; MOV BX,ES; ADD BX,AX; MOV ES,BX;
            // AND BP,0Fh; POP BX; POP AX
            cpu->cycles += 10;
            picdec_push16(cpu, cpu->ax);
            picdec_push16(cpu, cpu->bx);
            cpu->es = (uint16_t)(cpu->es + (cpu->bp >> 4));
            cpu->bp = rt_flags_szp16(cpu, cpu->bp & 0x0F);
            cpu->bx = picdec_pop16(cpu);
            cpu->ax = picdec_pop16(cpu);
        }
        // MOV [units+2],ES; MOV [units],BP; POP ES; CALL put line
        cpu->cycles += 4;
        rt_write16(cpu, cpu->ds, lay->unit_ptr + 2, cpu->es);
        rt_write16(cpu, cpu->ds, lay->unit_ptr, cpu->bp);
    } else {
        // MOV [units],BP; MOV [units+2],ES (the segment as it was); POP ES;
        // CALL put line
        cpu->cycles += 4;
        rt_write16(cpu, cpu->ds, lay->unit_ptr, cpu->bp);
        rt_write16(cpu, cpu->ds, lay->unit_ptr + 2, cpu->es);
    }
    cpu->es = picdec_pop16(cpu);
    RT_NEAR_CALL(cpu, lay->put_line, lay->ret_put_first);
    // CMP BYTE [doubling],1; JNZ advance
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_read8(cpu, cpu->ds, lay->doubling), 1);
    if (cpu->flags & RT_ZF) {
        // CALL put line
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, lay->put_line, lay->ret_put_second);
    }
    // MOV AX,[ring position]; ADD AX,400h; AND AX,3FFFh; MOV [ring position],AX; RET
    cpu->cycles += 5;
    cpu->ax = rt_read16(cpu, cpu->ds, lay->ring_pos);
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cpu->ax + 0x400) & 0x3FFF);
    rt_write16(cpu, cpu->ds, lay->ring_pos, cpu->ax);
    rt_ret(cpu, 0);
}

// LODSW; XCHG AX,DX; LODSW; XCHG AX,DX: u1 in AX, u2 in DX.
static inline void picdec_load_pair(CpuState* cpu) {
    cpu->cycles += 4;
    rt_lodsw(cpu);
    uint16_t t = cpu->dx;
    cpu->dx = cpu->ax;
    cpu->ax = t;
    rt_lodsw(cpu);
    t = cpu->dx;
    cpu->dx = cpu->ax;
    cpu->ax = t;
}

// MOV BX,AX; MOV BP,DX: the copies the plane bytes are formed from.
static inline void picdec_copy_pair(CpuState* cpu) {
    cpu->cycles += 2;
    cpu->bx = cpu->ax;
    cpu->bp = cpu->dx;
}

// SHR DX,4 (entered here at 'shift_dx')
static inline void picdec_shift_dx(CpuState* cpu) {
    cpu->cycles += 1;
    cpu->dx = rt_shr16(cpu, cpu->dx, 4);
}

// SHL BX,4; AND DX,0F0Fh; AND AX,0F0F0h; OR DX,AX; XOR BX,BP; AND BX,0F0F0h;
// XOR BX,BP: BL = P0, DL = P1, BH = P2, DH = P3.
static inline void picdec_plane_bytes(CpuState* cpu) {
    cpu->cycles += 7;
    cpu->bx = (uint16_t)(cpu->bx << 4);
    cpu->ax = (uint16_t)(cpu->ax & 0xF0F0);
    cpu->dx = (uint16_t)((cpu->dx & 0x0F0F) | cpu->ax);
    cpu->bx = rt_flags_szp16(cpu, (uint16_t)((cpu->bx & 0xF0F0) | (cpu->bp & 0x0F0F)));
}

void picdec_put_line(CpuState* cpu, const PicdecLayout* lay, PicdecStart at) {
    if (at == PICDEC_AT_SHIFT_DX) goto shift_dx;
    if (at == PICDEC_AT_SHIFT_BX) goto shift_bx;
    // CLD; MOV SI,[ring position]; ADD SI,ring; MOV DI,[output]; MOV CX,[width];
    // PUSH ES; CMP BYTE [dest],0; JNZ buffers
    cpu->cycles += 8;
    rt_cld(cpu);
    cpu->si = (uint16_t)(rt_read16(cpu, cpu->ds, lay->ring_pos) + lay->ring);
    cpu->di = rt_read16(cpu, cpu->ds, lay->out_offset);
    cpu->cx = rt_read16(cpu, cpu->ds, lay->result_ax + 4);
    picdec_push16(cpu, cpu->es);
    rt_flags_cmp8(cpu, rt_read8(cpu, cpu->ds, lay->dest), 0);
    if (!(cpu->flags & RT_ZF)) goto buffers;
    // MOV AX,0A800h; MOV ES,AX; MOV AL,[mode] (MGX: MOV AL,80h); OUT 7Ch,AL
    cpu->cycles += 4;
    cpu->ax = 0xA800;
    cpu->es = 0xA800;
    rt_set_lo(&cpu->ax, lay->mag ? rt_read8(cpu, cpu->ds, lay->grcg_mode) : 0x80);
    pc98_out8(cpu, 0x7C, rt_lo(cpu->ax));
column:
    picdec_load_pair(cpu);
    // CMP DX,[tile second]; JNZ load
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->dx, rt_read16(cpu, cpu->ds, lay->tile_second));
    if (cpu->flags & RT_ZF) {
        // CMP AX,[tile first]; JZ write
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cpu->ax, rt_read16(cpu, cpu->ds, lay->tile_second + 2));
        if (cpu->flags & RT_ZF) goto write;
    }
    // load: MOV [tile second],DX; MOV [tile first],AX; (the copies)
    cpu->cycles += 2;
    rt_write16(cpu, cpu->ds, lay->tile_second, cpu->dx);
    rt_write16(cpu, cpu->ds, lay->tile_second + 2, cpu->ax);
    picdec_copy_pair(cpu);
shift_dx:
    picdec_shift_dx(cpu);
shift_bx:
    picdec_plane_bytes(cpu);
    // MOV AL,BL; OUT 7Eh,AL; MOV AL,DL; OUT 7Eh,AL; MOV AL,BH; OUT 7Eh,AL;
    // MOV AL,DH; OUT 7Eh,AL
    cpu->cycles += 8;
    rt_set_lo(&cpu->ax, rt_lo(cpu->bx));
    pc98_out8(cpu, 0x7E, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, rt_lo(cpu->dx));
    pc98_out8(cpu, 0x7E, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, rt_hi(cpu->bx));
    pc98_out8(cpu, 0x7E, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, rt_hi(cpu->dx));
    pc98_out8(cpu, 0x7E, rt_lo(cpu->ax));
write:
    // STOSB; LOOP column
    cpu->cycles += 2;
    rt_stosb(cpu);
    picdec_poll(cpu, lay->poll_vram);
    if (--cpu->cx) goto column;
    // MOV AL,0; OUT 7Ch,AL; JMP done
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, 0);
    pc98_out8(cpu, 0x7C, 0);
    goto done;
buffers:
    picdec_load_pair(cpu);
    picdec_copy_pair(cpu);
    picdec_shift_dx(cpu);
    picdec_plane_bytes(cpu);
    if (lay->mag) {
        // MOV AH,[mode]; MOV BP,segments; then per plane: SHR AH,1; JC next;
        // MOV ES,DS:[BP]; MOV ES:[DI],plane byte; ADD BP,2
        cpu->cycles += 2;
        rt_set_hi(&cpu->ax, rt_read8(cpu, cpu->ds, lay->grcg_mode));
        cpu->bp = lay->plane_segs;
        const uint8_t planes[4] = {rt_lo(cpu->bx), rt_lo(cpu->dx), rt_hi(cpu->bx), rt_hi(cpu->dx)};
        for (int n = 0; n < 4; n++) {
            cpu->cycles += 2;
            rt_set_hi(&cpu->ax, (uint8_t)rt_shr8(cpu, rt_hi(cpu->ax), 1));
            if (cpu->flags & RT_CF) continue;
            cpu->cycles += 3;
            cpu->es = rt_read16(cpu, cpu->ds, cpu->bp);
            rt_write8(cpu, cpu->es, cpu->di, planes[n]);
            cpu->bp = rt_flags_add16(cpu, cpu->bp, 2);
        }
    } else {
        // MOV ES,[segment 0]; MOV ES:[DI],BL; ... [segment 3]; MOV ES:[DI],DH
        cpu->cycles += 8;
        cpu->es = rt_read16(cpu, cpu->ds, lay->plane_segs);
        rt_write8(cpu, cpu->es, cpu->di, rt_lo(cpu->bx));
        cpu->es = rt_read16(cpu, cpu->ds, lay->plane_segs + 2);
        rt_write8(cpu, cpu->es, cpu->di, rt_lo(cpu->dx));
        cpu->es = rt_read16(cpu, cpu->ds, lay->plane_segs + 4);
        rt_write8(cpu, cpu->es, cpu->di, rt_hi(cpu->bx));
        cpu->es = rt_read16(cpu, cpu->ds, lay->plane_segs + 6);
        rt_write8(cpu, cpu->es, cpu->di, rt_hi(cpu->dx));
    }
    // INC DI; LOOP buffers
    cpu->cycles += 2;
    cpu->di = rt_flags_inc16(cpu, cpu->di);
    picdec_poll(cpu, lay->poll_planes);
    if (--cpu->cx) goto buffers;
done:
    // POP ES; ADD WORD [output],80; RET
    cpu->cycles += 3;
    cpu->es = picdec_pop16(cpu);
    rt_write16(cpu, cpu->ds, lay->out_offset,
               rt_flags_add16(cpu, rt_read16(cpu, cpu->ds, lay->out_offset), 80));
    rt_ret(cpu, 0);
}
