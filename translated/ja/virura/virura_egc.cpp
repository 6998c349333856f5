// EGC on with the driver's one register set (a plain four-plane copy, result
// = source, no shift, one 640-pixel line per shifter run), EGC and GRCG off,
// the 192-line block copy through the EGC and the restore of the saved
// background. The port sequences run with interrupts off; the closing STI
// takes a waiting interrupt at once.
#include "translated/ja/virura/virura.h"

// A word OUT through DX: MOV DX,port; MOV AX,value; OUT DX,AX.
static inline void out_word(CpuState* cpu, uint16_t port, uint16_t value) {
    cpu->dx = port;
    cpu->ax = value;
    pc98_out16(cpu, cpu->dx, cpu->ax);
}
// MOV AL,value; OUT port,AL.
static inline void out_byte(CpuState* cpu, uint16_t port, uint8_t value) {
    rt_set_al(cpu, value);
    pc98_out8(cpu, port, rt_al(cpu));
}

// EGC on, from the instruction at `at` to the RET; the caller charged the
// stretch from there.
static void egc_on_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x004C:
        rt_cli(cpu);  // CLI
        [[fallthrough]];
    case 0x004D:
        virura_push16(cpu, cpu->ax);  // PUSH AX
        [[fallthrough]];
    case 0x004E:
        virura_push16(cpu, cpu->dx);  // PUSH DX
        out_byte(cpu, 0x6A, 0x07);    // mode changes allowed
        out_byte(cpu, 0x6A, 0x05);    // EGC on
        rt_set_al(cpu, 0x80);     // MOV AL,80h
        [[fallthrough]];
    default:
        pc98_out8(cpu, 0x7C, rt_al(cpu));  // 0059h: OUT 7Ch,AL (GRCG mode)
        out_byte(cpu, 0x6A, 0x06);              // mode changes forbidden
        out_word(cpu, 0x4A0, 0xFFF0);           // all four planes written
        out_word(cpu, 0x4A2, 0x00FF);           // before 4A8h: keeps the mask writable
        out_word(cpu, 0x4A4, 0x28F0);           // ROP result = source, shifter from VRAM
        out_word(cpu, 0x4A8, 0xFFFF);           // bit mask
        out_word(cpu, 0x4A6, 0x0000);           // foreground colour
        out_word(cpu, 0x4AC, 0x0000);           // no shift, ascending
        out_word(cpu, 0x4AE, 0x027F);           // 640 pixels per shifter run
        cpu->dx = virura_pop16(cpu);            // POP DX
        cpu->ax = virura_pop16(cpu);            // POP AX
        rt_sti(cpu);                            // STI
        rt_ret(cpu, 0);                         // RET
    }
}

// CLI; PUSH AX; PUSH DX; 2 x (MOV AL; OUT 6Ah); MOV AL,80h; OUT 7Ch; MOV AL,06h;
// OUT 6Ah; 7 x (MOV DX; MOV AX; OUT DX,AX); POP DX; POP AX; STI; RET
void virura_004c(CpuState* cpu) {
    cpu->cycles += 36;
    egc_on_from(cpu, 0x004C);
}
void virura_004d(CpuState* cpu) {
    cpu->cycles += 35;
    egc_on_from(cpu, 0x004D);
}
void virura_004e(CpuState* cpu) {
    cpu->cycles += 34;
    egc_on_from(cpu, 0x004E);
}
void virura_0059(CpuState* cpu) {
    cpu->cycles += 28;
    egc_on_from(cpu, 0x0059);
}

// EGC off: mask and write protect reset while the EGC is still on, the EGC
// off, the GRCG off.
// CLI; PUSH AX; PUSH DX; 2 x (MOV DX; MOV AX; OUT DX,AX); MOV AL,07h; OUT 6Ah;
// MOV AL,04h; OUT 6Ah; XOR AL,AL; OUT 7Ch,AL; MOV AL,06h; OUT 6Ah; POP DX;
// POP AX; STI; RET
void virura_0094(CpuState* cpu) {
    cpu->cycles += 21;
    rt_cli(cpu);
    virura_push16(cpu, cpu->ax);
    virura_push16(cpu, cpu->dx);
    out_word(cpu, 0x4A0, 0xFFF0);
    out_word(cpu, 0x4A8, 0xFFFF);
    out_byte(cpu, 0x6A, 0x07);
    out_byte(cpu, 0x6A, 0x04);
    rt_set_al(cpu, virura_logic8(cpu, 0));
    pc98_out8(cpu, 0x7C, rt_al(cpu));
    out_byte(cpu, 0x6A, 0x06);
    cpu->dx = virura_pop16(cpu);
    cpu->ax = virura_pop16(cpu);
    rt_sti(cpu);
    rt_ret(cpu, 0);
}

// Block copy of 7680 words (192 lines, all four planes per word) from DS:SI
// to ES:DI through the EGC, from the instruction at `at`. From 00B9h and
// 00C3h AX and DX come back as the last word write left them (027Fh, 4AEh).
static void block_copy_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x00B9:
        RT_NEAR_CALL(cpu, virura_004c, 0x00BC);  // CALL 004Ch
        out_word(cpu, 0x4AC, 0x0000);           // the shifter starts a fresh line
        [[fallthrough]];
    case 0x00C3:
        out_word(cpu, 0x4AE, 0x027F);
        // and two instructions that do nothing (an I/O delay)
        [[fallthrough]];
    case 0x00CC:
        cpu->cx = 7680;  // MOV CX,7680
        [[fallthrough]];
    case 0x00CF:
        rt_cld(cpu);                     // CLD
        rt_rep_movsw(cpu);           // REP MOVSW
        [[fallthrough]];
    default:
        RT_NEAR_CALL(cpu, virura_0094, 0x00D5);  // 00D2h: CALL 0094h
        rt_ret(cpu, 0);                         // RET
    }
}

// CALL 004Ch; MOV DX,4ACh; MOV AX,0; OUT DX,AX; MOV DX,4AEh; MOV AX,027Fh;
// OUT DX,AX; two that do nothing; MOV CX,7680; CLD; REP MOVSW; CALL 0094h;
// RET (the REP's elements counted where it runs)
void virura_00b9(CpuState* cpu) {
    cpu->cycles += 14;
    block_copy_from(cpu, 0x00B9);
}
void virura_00c3(CpuState* cpu) {
    cpu->cycles += 10;
    block_copy_from(cpu, 0x00C3);
}
void virura_00cc(CpuState* cpu) {
    cpu->cycles += 5;
    block_copy_from(cpu, 0x00CC);
}
void virura_00cf(CpuState* cpu) {
    cpu->cycles += 4;
    block_copy_from(cpu, 0x00CF);
}
void virura_00d2(CpuState* cpu) {
    cpu->cycles += 2;
    block_copy_from(cpu, 0x00D2);
}

// grp_restore_background: lines 200-391 of the access page back to lines
// 0-191, all four planes at once. The caller's DS is kept; ES = A800h.
static void restore_from(CpuState* cpu, uint16_t at) {
    if (at == 0x072C) {
        virura_push16(cpu, cpu->ds);  // PUSH DS
        cpu->ax = 0xA800;             // MOV AX,A800h
    }
    cpu->es = cpu->ax;                         // 0730h: MOV ES,AX
    cpu->ax = 0xA800;                          // MOV AX,A800h
    cpu->ds = cpu->ax;                         // MOV DS,AX
    cpu->si = 0x3E80;                          // MOV SI,3E80h
    cpu->di = virura_logic16(cpu, 0);          // XOR DI,DI
    RT_NEAR_CALL(cpu, virura_00b9, 0x073F);     // CALL 00B9h
    cpu->ds = virura_pop16(cpu);               // POP DS
    rt_retf(cpu, 0);                           // RETF
}

// PUSH DS; MOV AX,A800h; MOV ES,AX; MOV AX,A800h; MOV DS,AX; MOV SI,3E80h;
// XOR DI,DI; CALL 00B9h; POP DS; RETF
void virura_072c(CpuState* cpu) {
    cpu->cycles += 10;
    restore_from(cpu, 0x072C);
}
void virura_0730(CpuState* cpu) {
    cpu->cycles += 8;
    restore_from(cpu, 0x0730);
}
