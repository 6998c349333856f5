// GRCG tile colour and GRCG off; commands and parameters to the graphics
// display controller; the vertical scroll service.
#include "runtime/pc98/pc98.h"
#include "translated/modules/grpsvc/grpsvc.h"


// The GRCG on in read-modify-write mode over all four planes with the four
// tile bytes of colour AL from the colour table. AL is not bounded: from 16
// up the bytes above the table are taken as tiles. Colour 0 gives four 00h
// tiles without reading the table, unless entered behind the test.
void grpsvc_set_tile_colour(CpuState* cpu, const GrpGdcLayout* lay, int start) {
    uint8_t colour = rt_al(cpu);
    if (start == GRPSVC_COLOUR_ENTRY) {
        if (colour == 0) {
            // The test and its jump; MOV AL,C0h; OUT 7Ch,AL; XOR AL,AL; four OUT 7Eh,AL
            cpu->cycles += 13;
            rt_flags_szp8(cpu, colour);
            rt_set_al(cpu, 0xC0);
            pc98_out8(cpu, 0x7C, rt_al(cpu));
            rt_set_al(cpu, rt_flags_szp8(cpu, 0));
            for (int k = 0; k < 4; k++) pc98_out8(cpu, 0x7E, rt_al(cpu));
            cpu->cycles += 1;  // RET
            rt_ret(cpu, 0);
            return;
        }
        // The test and its jump
        cpu->cycles += 2;
        rt_flags_szp8(cpu, colour);
    }
    // PUSH SI; MOV AH,0; MOV SI,colour table; SHL AX,2; ADD SI,AX;
    // MOV AL,C0h; OUT 7Ch,AL; four (MOV AL,CS:[SI+k]; OUT 7Eh,AL); POP SI; RET
    cpu->cycles += 18;
    rt_push16(cpu, cpu->si);
    rt_set_hi(&cpu->ax, 0);
    cpu->si = lay->colour_table;
    cpu->ax = rt_shl16(cpu, cpu->ax, 2);
    cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
    rt_set_al(cpu, 0xC0);
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    for (int k = 0; k < 4; k++) {
        rt_set_al(cpu, rt_read8(cpu, cpu->cs, (uint16_t)(cpu->si + k)));
        pc98_out8(cpu, 0x7E, rt_al(cpu));
    }
    cpu->si = rt_pop16(cpu);
    rt_ret(cpu, 0);
}

// XOR AL,AL; OUT 7Ch,AL; RET
void grpsvc_grcg_off(CpuState* cpu) {
    cpu->cycles += 3;
    rt_set_al(cpu, rt_flags_szp8(cpu, 0));
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    rt_ret(cpu, 0);
}

// The far services around them, every register kept:
// PUSHA; PUSH DS; PUSH ES; [MOV AL,DL;] CALL; POP ES; POP DS; POPA; RETF
static void grcg_service(CpuState* cpu, int with_colour, TranslatedFn fn, uint16_t return_ip) {
    cpu->cycles += with_colour ? 9 : 8;
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    if (with_colour) rt_set_al(cpu, rt_lo(cpu->dx));
    RT_NEAR_CALL(cpu, fn, return_ip);
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}
void grpsvc_colour_service(CpuState* cpu, const GrpGdcLayout* lay) {
    grcg_service(cpu, 1, lay->set_tile_colour, lay->colour_service_return);
}
void grpsvc_grcg_off_service(CpuState* cpu, const GrpGdcLayout* lay) {
    grcg_service(cpu, 0, lay->grcg_off, lay->grcg_off_service_return);
}

// Waits while the controller reports its FIFO full (status bit 1). The loop
// has no limit: it ends only when the controller has room.
// IN AL,A0h; TEST AL,02h; JNZ (back to the IN, polled at `at`)
static void wait_fifo(CpuState* cpu, uint16_t at) {
    for (;;) {
        cpu->cycles += 3;
        rt_set_al(cpu, pc98_in8(cpu, 0xA0));
        rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) & 0x02));
        rt_poll(cpu, at);
        if (cpu->flags & RT_ZF) return;
    }
}

// AL = command byte, to port A2h once the FIFO has room.
// PUSH AX; the wait; POP AX; OUT A2h,AL; RET
void grpsvc_gdc_command(CpuState* cpu, const GrpGdcLayout* lay) {
    cpu->cycles += 1;
    rt_push16(cpu, cpu->ax);
    wait_fifo(cpu, lay->command_wait_jump);
    cpu->cycles += 3;
    cpu->ax = rt_pop16(cpu);
    pc98_out8(cpu, 0xA2, rt_al(cpu));
    rt_ret(cpu, 0);
}

// One parameter word, low byte first, to port A0h after one wait for room.
// PUSH AX; the wait; POP AX; OUT A0h,AL; [JMP short;] MOV AL,AH; OUT A0h,AL;
// RET (the build without the EGC has the short jump between the writes)
void grpsvc_gdc_param(CpuState* cpu, const GrpGdcLayout* lay, int start) {
    if (start == GRPSVC_PARAM_ENTRY) {
        cpu->cycles += 1;
        rt_push16(cpu, cpu->ax);
        wait_fifo(cpu, lay->param_wait_jump);
    }
    cpu->cycles += lay->param_tail_count;
    cpu->ax = rt_pop16(cpu);
    pc98_out8(cpu, 0xA0, rt_al(cpu));
    rt_set_al(cpu, rt_hi(cpu->ax));
    pc98_out8(cpu, 0xA0, rt_al(cpu));
    rt_ret(cpu, 0);
}

// The SCROLL command with its two display areas: AX = area 1 start (words),
// CX = area 1 lines, BX = area 2 start, DX = area 2 lines; each length word
// is shifted into place and ORed with the scroll length bits.
// PUSH AX; MOV AL,70h; CALL command; POP AX; CALL param; MOV AX,CX; SHL AX,4;
// OR AX,CS:[bits]; CALL param; MOV AX,BX; CALL param; MOV AX,DX; SHL AX,4;
// OR AX,CS:[bits]; CALL param; RET
void grpsvc_scroll_sequence(CpuState* cpu, const GrpGdcLayout* lay) {
    cpu->cycles += 16;
    rt_push16(cpu, cpu->ax);
    rt_set_al(cpu, 0x70);
    RT_NEAR_CALL(cpu, lay->gdc_command, lay->sequence_command_return);
    cpu->ax = rt_pop16(cpu);
    RT_NEAR_CALL(cpu, lay->gdc_param, lay->sequence_param_return[0]);
    cpu->ax = rt_shl16(cpu, cpu->cx, 4);
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cpu->ax | rt_read16(cpu, cpu->cs, lay->scroll_len_bits)));
    RT_NEAR_CALL(cpu, lay->gdc_param, lay->sequence_param_return[1]);
    cpu->ax = cpu->bx;
    RT_NEAR_CALL(cpu, lay->gdc_param, lay->sequence_param_return[2]);
    cpu->ax = rt_shl16(cpu, cpu->dx, 4);
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cpu->ax | rt_read16(cpu, cpu->cs, lay->scroll_len_bits)));
    RT_NEAR_CALL(cpu, lay->gdc_param, lay->sequence_param_return[3]);
    rt_ret(cpu, 0);
}

// DX = lines to move the picture down (0 = none). Area 1 is the last DX
// lines of the page, area 2 the lines from 0; there is no range check. Every
// register is kept; the interrupt flag is set at the return. From CLI to STI
// the status waits run the machine but no interrupt is taken.
void grpsvc_scroll(CpuState* cpu, const GrpGdcLayout* lay, int start) {
    if (start == GRPSVC_SCROLL_AT_POPA) goto popa;
    if (start == GRPSVC_SCROLL_ENTRY) {
        // CLI; PUSHA; PUSH DS; PUSH ES; IN AL,31h; TEST AL,80h; JNZ
        cpu->cycles += 7;
        rt_cli(cpu);
        rt_pusha(cpu);
        rt_push16(cpu, cpu->ds);
        rt_push16(cpu, cpu->es);
        rt_set_al(cpu, pc98_in8(cpu, 0x31));
        rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) & 0x80));
    } else {
        cpu->cycles += 1;  // JNZ
    }
    if (cpu->flags & RT_ZF) {
        // MOV WORD CS:[bits],4000h
        cpu->cycles += 1;
        rt_write16(cpu, cpu->cs, lay->scroll_len_bits, 0x4000);
    }
    // OR DX,DX; JNZ
    cpu->cycles += 2;
    rt_flags_szp16(cpu, cpu->dx);
    if (cpu->flags & RT_ZF) {
        // XOR AX,AX; CWD; XOR BX,BX; MOV CX,400; JMP: AX, DX and BX set to
        // 0 each, as both drivers' five instructions of this path
        cpu->cycles += 5;
        cpu->ax = rt_flags_szp16(cpu, 0);
        rt_cwd(cpu);
        cpu->bx = rt_flags_szp16(cpu, 0);
        cpu->cx = 400;
    } else {
        // MOV CX,DX; XOR BX,BX; MOV AX,400; SUB AX,DX; MOV DX,AX
        cpu->cycles += 5;
        cpu->cx = cpu->dx;
        cpu->bx = rt_flags_szp16(cpu, 0);
        cpu->ax = rt_flags_sub16(cpu, 400, cpu->dx);
        cpu->dx = cpu->ax;
    }
    // The starts in words (40 a line).
    // PUSH DX; PUSH CX; MOV CX,40; MUL CX; PUSH AX; MOV AX,BX; MOV CX,40;
    // MUL CX; MOV BX,AX; POP AX; POP CX; POP DX; CALL sequence
    cpu->cycles += 13;
    rt_push16(cpu, cpu->dx);
    rt_push16(cpu, cpu->cx);
    cpu->cx = 40;
    rt_mul16(cpu, cpu->cx);
    rt_push16(cpu, cpu->ax);
    cpu->ax = cpu->bx;
    cpu->cx = 40;
    rt_mul16(cpu, cpu->cx);
    cpu->bx = cpu->ax;
    cpu->ax = rt_pop16(cpu);
    cpu->cx = rt_pop16(cpu);
    cpu->dx = rt_pop16(cpu);
    RT_NEAR_CALL(cpu, lay->scroll_sequence, lay->scroll_sequence_return);
    // POP ES; POP DS
    cpu->cycles += 2;
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
popa:
    // POPA; STI; RETF
    cpu->cycles += 3;
    rt_popa(cpu);
    rt_sti(cpu);
    rt_retf(cpu, 0);
}
