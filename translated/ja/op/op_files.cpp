// File access: the two memory allocations of the start-up, the open that
// tries every drive letter and prompts for the disk after a full round, the
// prompt with its text-screen save and restore, and the whole-file load.
// A count that an INT stands inside is added in two parts, the INT closing
// the first, so that a handler of the vector that is guest code sees only
// the instructions before the INT.
#include "translated/ja/op/op.h"

// 16 KB: the read buffer of the packed-file reader.
void op_02eb(CpuState* cpu) {
    // MOV BX,0400h; MOV AH,48h; INT 21h
    cpu->cycles += 3;
    cpu->bx = 0x0400;
    rt_set_ah(cpu, 0x48);
    dos_int(cpu, 0x21);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// 256 KB: the two picture buffers.
void op_02f3(CpuState* cpu) {
    // MOV BX,4000h; MOV AH,48h; INT 21h
    cpu->cycles += 3;
    cpu->bx = 0x4000;
    rt_set_ah(cpu, 0x48);
    dos_int(cpu, 0x21);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// Read CX bytes of handle BX to DS:DX.
void op_04ae(CpuState* cpu) {
    // MOV AH,3Fh; INT 21h
    cpu->cycles += 2;
    rt_set_ah(cpu, 0x3F);
    dos_int(cpu, 0x21);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// Opens the file named at DS:DX (DS = CS) in mode AL as "X:NAME" with the
// drive letter at 042Eh first, then every other letter in turn; after each
// full round the disk prompt. Returns only with the file open: AX = handle
// (also at 3B22h), 042Eh = the letter that worked. DOS logs the name the
// first time it fails to open, so the log tells why the prompt came.
void op_04b3(CpuState* cpu) {
    cpu->cycles += 16;
    op_push16(cpu, cpu->bx);
    op_push16(cpu, cpu->dx);
    op_push16(cpu, cpu->si);
    op_push16(cpu, cpu->di);
    op_push16(cpu, cpu->es);
    rt_cld(cpu);
    cpu->bx = cpu->cs;
    cpu->es = cpu->bx;
    rt_set_lo(&cpu->bx, rt_al(cpu));
    cpu->si = cpu->dx;
    cpu->di = 0x042F;
    cpu->dx = 0x042F;
    rt_set_al(cpu, op_read8(cpu, cpu->ds, 0x042E));
    op_stosb(cpu);
    rt_set_al(cpu, 0x3A);
    op_stosb(cpu);
copy:
    cpu->cycles += 4;
    op_lodsb(cpu);
    op_stosb(cpu);
    op_logic8(cpu, rt_al(cpu));
    op_poll(cpu, 0x04D2);
    if (!rt_jz(cpu)) goto copy;
open:
    // MOV AH,3Dh; MOV AL,BL; INT 21h
    cpu->cycles += 3;
    rt_set_ah(cpu, 0x3D);
    rt_set_al(cpu, rt_lo(cpu->bx));
    dos_int(cpu, 0x21);
    // JC 04EDh
    cpu->cycles += 1;
    if (!rt_jc(cpu)) {
        cpu->cycles += 9;
        op_write16(cpu, cpu->ds, 0x3B22, cpu->ax);
        rt_set_lo(&cpu->dx, op_read8(cpu, cpu->ds, 0x042F));
        op_write8(cpu, cpu->ds, 0x042E, rt_lo(cpu->dx));
        cpu->es = op_pop16(cpu);
        cpu->di = op_pop16(cpu);
        cpu->si = op_pop16(cpu);
        cpu->dx = op_pop16(cpu);
        cpu->bx = op_pop16(cpu);
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 4;
    rt_set_al(cpu, op_inc8(cpu, op_read8(cpu, cpu->es, 0x042F)));
    op_sub8(cpu, rt_al(cpu), 0x5B);
    if (!rt_jc(cpu)) {
        cpu->cycles += 1;
        rt_set_al(cpu, 0x41);
    }
    cpu->cycles += 2;
    op_sub8(cpu, rt_al(cpu), op_read8(cpu, cpu->ds, 0x042E));
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, op_050e, 0x0502);
    }
    cpu->cycles += 2;
    op_write8(cpu, cpu->es, 0x042F, rt_al(cpu));
    op_poll(cpu, 0x0506);
    goto open;
}

// The disk prompt: the text screen saved and cleared, the texts of the table
// at 05A6h written through the console interrupt, then a wait for a new key
// press or joystick button and its release; the saved screen is copied back
// (the save area overlaps the screen, so the clear has overwritten most of
// it), and the graphics display comes back on when bit 7 of 0000:054Ch says
// it was on. All registers are kept.
void op_050e(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,0; MOV DS,AX; MOV AL,[054Ch]; PUSH AX;
    // MOV AH,41h; INT 18h
    cpu->cycles += 9;
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    op_push16(cpu, cpu->es);
    cpu->ax = 0;
    cpu->ds = cpu->ax;
    rt_set_al(cpu, op_read8(cpu, cpu->ds, 0x054C));
    op_push16(cpu, cpu->ax);
    rt_set_ah(cpu, 0x41);
    dos_int(cpu, 0x18);
    // CALL 0572h; CALL 058Eh
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, op_0572, 0x0521);
    RT_NEAR_CALL(cpu, op_058e, 0x0524);
    // MOV CL,10h; MOV AH,02h; MOV DL,85h; INT DCh
    cpu->cycles += 4;
    rt_set_lo(&cpu->cx, 0x10);
    rt_set_ah(cpu, 0x02);
    rt_set_lo(&cpu->dx, 0x85);
    dos_int(cpu, 0xDC);
    // CLD; MOV SI,05A6h; MOV AX,CS; MOV DS,AX
    cpu->cycles += 4;
    rt_cld(cpu);
    cpu->si = 0x05A6;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
text:
    cpu->cycles += 4;
    op_lodsw(cpu);
    cpu->dx = cpu->ax;
    cpu->ax = op_inc16(cpu, cpu->ax);
    if (rt_jz(cpu)) goto wait;
    cpu->cycles += 2;
    rt_set_ah(cpu, 0x03);
    dos_int(cpu, 0xDC);
chars:
    cpu->cycles += 3;
    op_lodsb(cpu);
    op_logic8(cpu, rt_al(cpu));
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        op_poll(cpu, 0x054B);
        goto text;
    }
    // MOV DL,AL; MOV AH,00h; INT DCh
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, rt_al(cpu));
    rt_set_ah(cpu, 0x00);
    dos_int(cpu, 0xDC);
    // JMP 053Eh
    cpu->cycles += 1;
    op_poll(cpu, 0x0549);
    goto chars;
wait:
    cpu->cycles += 3;
    rt_set_ah(cpu, 0x02);
    rt_set_lo(&cpu->dx, 0xE1);
    dos_int(cpu, 0xDC);
    // Nothing held, then a press, then its release.
held:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, op_0277, 0x0556);
    cpu->cycles += 1;
    op_poll(cpu, 0x0556);
    if (rt_jc(cpu)) goto held;
press:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, op_0277, 0x055B);
    cpu->cycles += 1;
    op_poll(cpu, 0x055B);
    if (!rt_jc(cpu)) goto press;
release:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, op_0277, 0x0560);
    cpu->cycles += 1;
    op_poll(cpu, 0x0560);
    if (rt_jc(cpu)) goto release;
    cpu->cycles += 4;
    RT_NEAR_CALL(cpu, op_057a, 0x0565);
    cpu->ax = op_pop16(cpu);
    op_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x80));
    if (!rt_jz(cpu)) {
        cpu->cycles += 2;
        rt_set_ah(cpu, 0x40);
        dos_int(cpu, 0x18);
    }
    cpu->cycles += 4;
    cpu->es = op_pop16(cpu);
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// 16 KB of text VRAM from AX:0000 to BX:0000, word by word upward.
static void op_text_copy(CpuState* cpu) {
    cpu->cycles += 7;
    cpu->ds = cpu->ax;
    cpu->es = cpu->bx;
    cpu->si = op_logic16(cpu, 0);
    cpu->di = op_logic16(cpu, 0);
    cpu->cx = 0x2000;
    rt_rep_movsw(cpu);
    rt_ret(cpu, 0);
}

// Saves the text screen at A100:0000 (four copies of its first 4 KB, since
// the areas overlap).
void op_0572(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->ax = 0xA000;
    cpu->bx = 0xA100;
    RT_TAIL(cpu, op_text_copy);
}

// Copies A100:0000 back to A000:0000.
void op_057a(CpuState* cpu) {
    cpu->cycles += 2;
    cpu->ax = 0xA100;
    cpu->bx = 0xA000;
    RT_TAIL(cpu, op_text_copy);
}

// Clears the text screen: spaces, then attribute E1h.
void op_058e(CpuState* cpu) {
    cpu->cycles += 10;
    cpu->ax = 0xA000;
    cpu->es = cpu->ax;
    cpu->di = op_logic16(cpu, 0);
    cpu->cx = 0x1000;
    cpu->ax = 0x0020;
    rt_rep_stosw(cpu);
    cpu->cx = 0x1000;
    cpu->ax = 0x00E1;
    rt_rep_stosw(cpu);
    rt_ret(cpu, 0);
}

// Reads the whole file named at DS:DX (DS = CS) into a new block sized to
// it. CF = 0: AX = the block, DS = ES = CS. CF = 1: AX = the DOS error code.
// BX, CX and DX are kept; SS:SP come back from 0830h/0832h on every exit.
void op_07cf(CpuState* cpu) {
    cpu->cycles += 8;
    op_push16(cpu, cpu->bx);
    op_push16(cpu, cpu->cx);
    op_push16(cpu, cpu->dx);
    op_write16(cpu, cpu->cs, 0x0830, cpu->ss);
    op_write16(cpu, cpu->cs, 0x0832, cpu->sp);
    rt_set_al(cpu, 0);
    RT_NEAR_CALL(cpu, op_04b3, 0x07E1);
    if (rt_jc(cpu)) goto out;
    cpu->cycles += 6;
    op_push16(cpu, cpu->ax);
    rt_set_ah(cpu, 0x48);
    cpu->bx = 0x1000;
    dos_int(cpu, 0x21);
    cpu->bx = op_pop16(cpu);
    if (rt_jc(cpu)) goto out;
    cpu->cycles += 5;
    cpu->cx = 0xFFFF;
    cpu->dx = 0;
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, op_04ae, 0x07FD);
    if (rt_jc(cpu)) goto out;
    cpu->cycles += 13;
    op_push16(cpu, cpu->ax);
    rt_set_ah(cpu, 0x3E);
    dos_int(cpu, 0x21);
    cpu->ax = op_pop16(cpu);
    cpu->ax = op_add16(cpu, cpu->ax, 0x0F);
    // A file of FFF1h bytes or more carries out of the sum: the carry goes
    // in as bit 16 (RCR AX,1; SHR AX,3), so its block keeps 1000h paragraphs
    // instead of shrinking to none under the picture.
    cpu->ax = rt_rcr16(cpu, cpu->ax, 1);
    cpu->ax = rt_shr16(cpu, cpu->ax, 3);
    cpu->bx = cpu->ax;
    op_push16(cpu, cpu->ds);
    cpu->es = op_pop16(cpu);
    rt_set_ah(cpu, 0x4A);
    dos_int(cpu, 0x21);
    if (rt_jc(cpu)) goto out;
    cpu->cycles += 6;
    cpu->ax = cpu->cs;
    op_push16(cpu, cpu->ds);
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    cpu->ax = op_pop16(cpu);
    rt_clc(cpu);
out:
    cpu->cycles += 6;
    cpu->ss = op_read16(cpu, cpu->cs, 0x0830);
    cpu->sp = op_read16(cpu, cpu->cs, 0x0832);
    cpu->dx = op_pop16(cpu);
    cpu->cx = op_pop16(cpu);
    cpu->bx = op_pop16(cpu);
    rt_ret(cpu, 0);
}
