// GRCG tile colour and GRCG off; commands and parameters to the graphics
// display controller; the vertical scroll service.
#include "translated/ja/virura/virura.h"

// grp_set_tile_colour: the GRCG on in read-modify-write mode over all four
// planes with the four tile bytes of colour AL from grp_colour_table. AL is
// not bounded: from 16 up the bytes above the table are taken as tiles.
// Colour 0 gives four 00h tiles without reading the table.
void virura_4739(CpuState* cpu) {
    uint8_t colour = virura_al(cpu);
    if (colour == 0) {
        // The test and its jump; MOV AL,C0h; OUT 7Ch,AL; XOR AL,AL; four OUT 7Eh,AL
        cpu->cycles += 13;
        virura_logic8(cpu, colour);
        virura_set_al(cpu, 0xC0);
        pc98_out8(cpu, 0x7C, virura_al(cpu));
        virura_set_al(cpu, virura_logic8(cpu, 0));
        for (int k = 0; k < 4; k++) pc98_out8(cpu, 0x7E, virura_al(cpu));
    } else {
        // The test and its jump; PUSH SI; MOV AH,0; MOV SI,4DADh; SHL AX,2;
        // ADD SI,AX; MOV AL,C0h; OUT 7Ch,AL; four (MOV AL,CS:[SI+k];
        // OUT 7Eh,AL); POP SI
        cpu->cycles += 19;
        virura_logic8(cpu, colour);
        virura_push16(cpu, cpu->si);
        rt_set_hi(&cpu->ax, 0);
        cpu->si = grp_colour_table;
        cpu->ax = rt_shl16(cpu, cpu->ax, 2);
        cpu->si = virura_add16(cpu, cpu->si, cpu->ax);
        virura_set_al(cpu, 0xC0);
        pc98_out8(cpu, 0x7C, virura_al(cpu));
        for (int k = 0; k < 4; k++) {
            virura_set_al(cpu, virura_read8(cpu, cpu->cs, (uint16_t)(cpu->si + k)));
            pc98_out8(cpu, 0x7E, virura_al(cpu));
        }
        cpu->si = virura_pop16(cpu);
    }
    cpu->cycles += 1;  // RET
    rt_ret(cpu, 0);
}

// grp_grcg_off. XOR AL,AL; OUT 7Ch,AL; RET
void virura_4779(CpuState* cpu) {
    cpu->cycles += 3;
    virura_set_al(cpu, virura_logic8(cpu, 0));
    pc98_out8(cpu, 0x7C, virura_al(cpu));
    rt_ret(cpu, 0);
}

// Waits while the controller reports its FIFO full (status bit 1). The loop
// has no limit: it ends only when the controller has room.
// IN AL,A0h; TEST AL,02h; JNZ (back to the IN, polled at `at`)
static void wait_fifo(CpuState* cpu, uint16_t at) {
    for (;;) {
        cpu->cycles += 3;
        virura_set_al(cpu, pc98_in8(cpu, 0xA0));
        virura_logic8(cpu, (uint8_t)(virura_al(cpu) & 0x02));
        virura_poll(cpu, at);
        if (cpu->flags & RT_ZF) return;
    }
}

// grp_gdc_command: AL = command byte, to port A2h once the FIFO has room.
// PUSH AX; the wait; POP AX; OUT A2h,AL; RET
void virura_46db(CpuState* cpu) {
    cpu->cycles += 1;
    virura_push16(cpu, cpu->ax);
    wait_fifo(cpu, 0x46E0);
    cpu->cycles += 3;
    cpu->ax = virura_pop16(cpu);
    pc98_out8(cpu, 0xA2, virura_al(cpu));
    rt_ret(cpu, 0);
}

// One parameter word, low byte first, to port A0h after one wait for room.
// PUSH AX; the wait; POP AX; OUT A0h,AL; MOV AL,AH; OUT A0h,AL; RET
void virura_46e6(CpuState* cpu) {
    cpu->cycles += 1;
    virura_push16(cpu, cpu->ax);
    wait_fifo(cpu, 0x46EB);
    cpu->cycles += 5;
    cpu->ax = virura_pop16(cpu);
    pc98_out8(cpu, 0xA0, virura_al(cpu));
    virura_set_al(cpu, rt_hi(cpu->ax));
    pc98_out8(cpu, 0xA0, virura_al(cpu));
    rt_ret(cpu, 0);
}

// The SCROLL command with its two display areas: AX = area 1 start (words),
// CX = area 1 lines, BX = area 2 start, DX = area 2 lines; each length word
// is shifted into place and ORed with grp_scroll_flags.
// PUSH AX; MOV AL,70h; CALL 46DBh; POP AX; CALL 46E6h; MOV AX,CX; SHL AX,4;
// OR AX,CS:[grp_scroll_flags]; CALL 46E6h; MOV AX,BX; CALL 46E6h; MOV AX,DX;
// SHL AX,4; OR AX,CS:[grp_scroll_flags]; CALL 46E6h; RET
void virura_46f7(CpuState* cpu) {
    cpu->cycles += 16;
    virura_push16(cpu, cpu->ax);
    virura_set_al(cpu, 0x70);
    RT_NEAR_CALL(cpu, virura_46db, 0x46FD);
    cpu->ax = virura_pop16(cpu);
    RT_NEAR_CALL(cpu, virura_46e6, 0x4701);
    cpu->ax = cpu->cx;
    cpu->ax = rt_shl16(cpu, cpu->ax, 4);
    cpu->ax = virura_logic16(cpu, (uint16_t)(cpu->ax | virura_read16(cpu, cpu->cs, grp_scroll_flags)));
    RT_NEAR_CALL(cpu, virura_46e6, 0x470E);
    cpu->ax = cpu->bx;
    RT_NEAR_CALL(cpu, virura_46e6, 0x4713);
    cpu->ax = cpu->dx;
    cpu->ax = rt_shl16(cpu, cpu->ax, 4);
    cpu->ax = virura_logic16(cpu, (uint16_t)(cpu->ax | virura_read16(cpu, cpu->cs, grp_scroll_flags)));
    RT_NEAR_CALL(cpu, virura_46e6, 0x4720);
    rt_ret(cpu, 0);
}

// grp_set_scroll: DX = lines to move the picture down (0 = none). Area 1 is
// the last DX lines of the page, area 2 the lines from 0; there is no range
// check. Every register is kept; the interrupt flag is set at the return.
void virura_4695(CpuState* cpu) {
    // CLI; PUSHA; PUSH DS; PUSH ES; IN AL,31h; TEST AL,80h; JNZ 46A6h
    cpu->cycles += 7;
    rt_cli(cpu);
    rt_pusha(cpu);
    virura_push16(cpu, cpu->ds);
    virura_push16(cpu, cpu->es);
    virura_set_al(cpu, pc98_in8(cpu, 0x31));
    virura_logic8(cpu, (uint8_t)(virura_al(cpu) & 0x80));
    if (cpu->flags & RT_ZF) {
        // MOV WORD CS:[grp_scroll_flags],4000h
        cpu->cycles += 1;
        virura_write16(cpu, cpu->cs, grp_scroll_flags, 0x4000);
    }
    // 46A6h: CMP DX,0; JNZ
    cpu->cycles += 2;
    virura_cmp16(cpu, cpu->dx, 0);
    if (cpu->flags & RT_ZF) {
        // XOR AX,AX; XOR BX,BX; MOV CX,400; JMP
        cpu->cycles += 4;
        cpu->ax = virura_logic16(cpu, 0);
        cpu->bx = virura_logic16(cpu, 0);
        cpu->cx = 400;
    } else {
        // MOV CX,DX; XOR BX,BX; MOV AX,400; SUB AX,DX; MOV DX,AX
        cpu->cycles += 5;
        cpu->cx = cpu->dx;
        cpu->bx = virura_logic16(cpu, 0);
        cpu->ax = 400;
        cpu->ax = virura_sub16(cpu, cpu->ax, cpu->dx);
        cpu->dx = cpu->ax;
    }
    // The starts in words (40 a line).
    // PUSH DX; PUSH CX; MOV CX,40; MUL CX; PUSH AX; MOV AX,BX; MOV CX,40;
    // MUL CX; MOV BX,AX; POP AX; POP CX; POP DX; CALL 46F7h; POP ES; POP DS;
    // POPA; STI; RETF
    cpu->cycles += 18;
    virura_push16(cpu, cpu->dx);
    virura_push16(cpu, cpu->cx);
    cpu->cx = 40;
    rt_mul16(cpu, cpu->cx);
    virura_push16(cpu, cpu->ax);
    cpu->ax = cpu->bx;
    cpu->cx = 40;
    rt_mul16(cpu, cpu->cx);
    cpu->bx = cpu->ax;
    cpu->ax = virura_pop16(cpu);
    cpu->cx = virura_pop16(cpu);
    cpu->dx = virura_pop16(cpu);
    RT_NEAR_CALL(cpu, virura_46f7, 0x46D6);
    cpu->es = virura_pop16(cpu);
    cpu->ds = virura_pop16(cpu);
    rt_popa(cpu);
    rt_sti(cpu);
    rt_retf(cpu, 0);
}
