// The timing base: the start-up vectors, the retrace interrupt with its
// counters and exchangeable hook, the skip test on keys and the joystick, and
// the waits on the display controller's status.
#include "translated/ja/op/op.h"

// One of the three start-up vectors: the old one kept at (off_at, seg_at),
// the IRET stub at `stub` installed.
static void op_take_vector(CpuState* cpu, uint8_t n, uint16_t seg_at, uint16_t off_at, uint16_t stub) {
    cpu->ax = (uint16_t)(0x3500 | n);
    dos_int(cpu, 0x21);
    op_write16(cpu, cpu->ds, seg_at, cpu->es);
    op_write16(cpu, cpu->ds, off_at, cpu->bx);
    cpu->dx = stub;
    cpu->ax = (uint16_t)(0x2500 | n);
    dos_int(cpu, 0x21);
}

// Ctrl-Break checking off; Ctrl-C, print screen and INT 06h to IRET stubs.
void op_0299(CpuState* cpu) {
    cpu->cycles += 30;
    cpu->ax = 0x3300;
    dos_int(cpu, 0x21);
    op_write8(cpu, cpu->ds, 0x042C, rt_lo(cpu->dx));
    rt_set_lo(&cpu->dx, 0);
    cpu->ax = 0x3301;
    dos_int(cpu, 0x21);
    op_push16(cpu, cpu->es);
    op_take_vector(cpu, 0x23, 0x3A0C, 0x3A0A, 0x0369);
    op_take_vector(cpu, 0x05, 0x3A08, 0x3A06, 0x0367);
    op_take_vector(cpu, 0x06, 0x3A04, 0x3A02, 0x0368);
    cpu->es = op_pop16(cpu);
    rt_ret(cpu, 0);
}

// Installs the retrace handler, clears the counters, unmasks IRQ 2 and arms
// the first retrace interrupt. Flags come back as they were (IF included);
// AX, BX and DX are left changed (AL the new mask).
void op_02fb(CpuState* cpu) {
    // PUSHF; PUSH DS; PUSH ES; MOV [3A16h],0; MOV [3A18h],0; MOV [3A1Ah],0;
    // MOV [3A14h],CS; MOV [3A12h],03A4h; MOV AX,350Ah; INT 21h; MOV
    // [3A1Eh],ES; MOV [3A1Ch],BX; MOV AX,CS; MOV DS,AX; MOV DX,036Bh; MOV
    // AX,250Ah; INT 21h; CLI; IN AL,02h; MOV SS:[042Bh],AL; AND AL,FBh; OUT
    // 02h,AL; POP ES; POP DS; POPF; OUT 64h,AL; RET
    cpu->cycles += 27;
    rt_pushf(cpu);
    op_push16(cpu, cpu->ds);
    op_push16(cpu, cpu->es);
    op_write16(cpu, cpu->ds, 0x3A16, 0);
    op_write16(cpu, cpu->ds, 0x3A18, 0);
    op_write16(cpu, cpu->ds, 0x3A1A, 0);
    op_write16(cpu, cpu->ds, 0x3A14, cpu->cs);
    op_write16(cpu, cpu->ds, 0x3A12, 0x03A4);
    cpu->ax = 0x350A;
    dos_int(cpu, 0x21);
    op_write16(cpu, cpu->ds, 0x3A1E, cpu->es);
    op_write16(cpu, cpu->ds, 0x3A1C, cpu->bx);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->dx = 0x036B;
    cpu->ax = 0x250A;
    dos_int(cpu, 0x21);
    rt_cli(cpu);
    rt_set_al(cpu, pc98_in8(cpu, 0x02));
    op_write8(cpu, cpu->ss, 0x042B, rt_al(cpu));
    rt_set_al(cpu, (uint8_t)(rt_al(cpu) & 0xFB));
    op_logic8(cpu, rt_al(cpu));
    pc98_out8(cpu, 0x02, rt_al(cpu));
    cpu->es = op_pop16(cpu);
    cpu->ds = op_pop16(cpu);
    rt_popf_irq(cpu);
    pc98_out8(cpu, 0x64, rt_al(cpu));
    rt_ret(cpu, 0);
}

// Puts the saved interrupt-controller mask back and INT 0Ah too, unless
// another program has hooked it since. Flags come back as they were; AX,
// BX and DX are left changed.
void op_0344(CpuState* cpu) {
    // PUSHF; PUSH DS; PUSH ES; CLI; MOV AL,[042Bh]; OUT 02h,AL; MOV AX,350Ah;
    // INT 21h; MOV AX,ES; MOV BX,CS; CMP AX,BX; JNZ 0363h
    cpu->cycles += 12;
    rt_pushf(cpu);
    op_push16(cpu, cpu->ds);
    op_push16(cpu, cpu->es);
    rt_cli(cpu);
    rt_set_al(cpu, op_read8(cpu, cpu->ds, 0x042B));
    pc98_out8(cpu, 0x02, rt_al(cpu));
    cpu->ax = 0x350A;
    dos_int(cpu, 0x21);
    cpu->ax = cpu->es;
    cpu->bx = cpu->cs;
    op_sub16(cpu, cpu->ax, cpu->bx);
    if (rt_jz(cpu)) {
        // LDS DX,[3A1Ch]; MOV AX,250Ah; INT 21h
        cpu->cycles += 3;
        cpu->dx = op_read16(cpu, cpu->ds, 0x3A1C);
        cpu->ds = op_read16(cpu, cpu->ds, 0x3A1E);
        cpu->ax = 0x250A;
        dos_int(cpu, 0x21);
    }
    // POP ES; POP DS; POPF; RET
    cpu->cycles += 4;
    cpu->es = op_pop16(cpu);
    cpu->ds = op_pop16(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// The handlers of INT 05h, 06h and 23h.
void op_0367(CpuState* cpu) {
    cpu->cycles += 1;
    rt_iret(cpu);
}
void op_0368(CpuState* cpu) {
    cpu->cycles += 1;
    rt_iret(cpu);
}
void op_0369(CpuState* cpu) {
    cpu->cycles += 1;
    rt_iret(cpu);
}

// INT 0Ah: counts the retrace, runs the hook with DS = CS, ES = BX = 0 and
// DX:AX = the new count, re-arms the interrupt and chains to the previous
// handler, which ends it. While the key of bit 2 of 0000:0538h is held
// nothing is counted and the hook does not run.
void op_036b(CpuState* cpu) {
    cpu->cycles += 13;
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    op_push16(cpu, cpu->es);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->dx = op_read16(cpu, cpu->ds, 0x3A18);
    cpu->ax = op_read16(cpu, cpu->ds, 0x3A16);
    cpu->ax = op_add16(cpu, cpu->ax, 1);
    cpu->bx = 0;
    cpu->es = cpu->bx;
    cpu->dx = rt_flags_adc16(cpu, cpu->dx, 0);
    op_logic8(cpu, (uint8_t)(op_read8(cpu, cpu->es, 0x0538) & 0x04));
    if (!rt_jz(cpu)) goto rearm;
    cpu->cycles += 4;
    op_write16(cpu, cpu->ds, 0x3A18, cpu->dx);
    op_write16(cpu, cpu->ds, 0x3A16, cpu->ax);
    op_write16(cpu, cpu->ds, 0x3A1A, op_inc16(cpu, op_read16(cpu, cpu->ds, 0x3A1A)));
    rt_far_call_ptr(cpu, cpu->ds, 0x3A12, 0x039A);
rearm:
    cpu->cycles += 5;
    pc98_out8(cpu, 0x64, rt_al(cpu));
    cpu->es = op_pop16(cpu);
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
    rt_far_jump(cpu, op_read16(cpu, cpu->cs, 0x3A1E), op_read16(cpu, cpu->cs, 0x3A1C));
}

// The hook that does nothing.
void op_03a4(CpuState* cpu) {
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// CF = 1 when a joystick button of the sound board's port is held or a key
// waits in the buffer (the key is taken out); AX and BX kept. A count that
// an INT stands inside is added in two parts, the INT closing the first, so
// that a handler of the vector that is guest code sees only the
// instructions before the INT.
void op_0277(CpuState* cpu) {
    // PUSH AX; PUSH BX; MOV AH,16h; INT 60h
    cpu->cycles += 4;
    op_push16(cpu, cpu->ax);
    op_push16(cpu, cpu->bx);
    rt_set_ah(cpu, 0x16);
    dos_int(cpu, 0x60);
    // AND AL,30h; CMP AL,30h; JNZ 028Ch
    cpu->cycles += 3;
    rt_set_al(cpu, (uint8_t)(rt_al(cpu) & 0x30));
    op_logic8(cpu, rt_al(cpu));
    op_sub8(cpu, rt_al(cpu), 0x30);
    if (!rt_jz(cpu)) goto done;
    // MOV AH,01h; INT 18h
    cpu->cycles += 2;
    rt_set_ah(cpu, 0x01);
    dos_int(cpu, 0x18);
    // OR BH,BH; JNZ 028Fh
    cpu->cycles += 2;
    op_logic8(cpu, rt_hi(cpu->bx));
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_clc(cpu);
        goto done;
    }
    // The key taken; the path lies behind the RET and jumps back to it.
    // MOV AH,00h; INT 18h
    cpu->cycles += 2;
    rt_set_ah(cpu, 0x00);
    dos_int(cpu, 0x18);
    // STC; JMP 028Ch
    cpu->cycles += 2;
    rt_stc(cpu);
    op_poll(cpu, 0x0294);
done:
    cpu->cycles += 3;
    cpu->bx = op_pop16(cpu);
    cpu->ax = op_pop16(cpu);
    rt_ret(cpu, 0);
}

// Waits for the start of the next vertical retrace (also when called during
// one). Registers and flags are kept.
void op_0f53(CpuState* cpu) {
    cpu->cycles += 2;
    rt_pushf(cpu);
    op_push16(cpu, cpu->ax);
    // Each status read is followed by two short jumps (JMP $+2).
in_retrace:
    cpu->cycles += 2;
    rt_set_al(cpu, pc98_in8(cpu, 0xA0));
    cpu->cycles += 1;
    cpu->cycles += 2;
    op_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x20));
    op_poll(cpu, 0x0F5D);
    if (!rt_jz(cpu)) goto in_retrace;
outside:
    cpu->cycles += 2;
    rt_set_al(cpu, pc98_in8(cpu, 0xA0));
    cpu->cycles += 1;
    cpu->cycles += 2;
    op_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x20));
    op_poll(cpu, 0x0F67);
    if (rt_jz(cpu)) goto outside;
    cpu->cycles += 3;
    cpu->ax = op_pop16(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// Four starts of horizontal blanking counted outside the retrace; each
// retrace met advances the phase DX (0-3) and adds it to the count.
void op_2b10(CpuState* cpu) {
    cpu->cycles += 2;
    cpu->cx = 4;
    goto top;
retrace:
    cpu->cycles += 3;
    rt_set_al(cpu, pc98_in8(cpu, 0xA0));
    op_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x20));
    op_poll(cpu, 0x2B19);
    if (!rt_jz(cpu)) goto retrace;
    cpu->cycles += 3;
    cpu->dx = op_inc16(cpu, cpu->dx);
    cpu->dx &= 3;
    op_logic16(cpu, cpu->dx);
    cpu->cx = op_add16(cpu, cpu->cx, cpu->dx);
top:
    cpu->cycles += 3;
    rt_set_al(cpu, pc98_in8(cpu, 0xA0));
    op_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x20));
    op_poll(cpu, 0x2B25);
    if (!rt_jz(cpu)) goto retrace;
    cpu->cycles += 2;
    op_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x40));
    op_poll(cpu, 0x2B29);
    if (!rt_jz(cpu)) goto top;
blank:
    cpu->cycles += 3;
    rt_set_al(cpu, pc98_in8(cpu, 0xA0));
    op_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x40));
    op_poll(cpu, 0x2B2F);
    if (rt_jz(cpu)) goto blank;
    cpu->cycles += 1;
    op_poll(cpu, 0x2B31);
    if (--cpu->cx) goto top;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
