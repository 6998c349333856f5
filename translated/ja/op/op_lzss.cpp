// Packed files: a byte stream over one open file through the 16 KB buffer
// at [3B24h]:0000, and the LZSS decoder with its 4096-byte ring at 3B2Fh.
// A file is 3 bytes, the unpacked length (word), a word, then the stream:
// groups of a flag byte and eight items, bit 0 first; 1 a literal byte, 0 a
// reference i, j: 3 + (j AND 0Fh) bytes from ring position i + 256 (j SHR 4).
#include "translated/ja/op/op.h"

// Opens the file (drive search of op_04b3) and makes the stream ready:
// buffer empty, the file's size still to read. AX = handle; BX, CX, DX kept.
void op_08e9(CpuState* cpu) {
    cpu->cycles += 5;
    op_push16(cpu, cpu->bx);
    op_push16(cpu, cpu->cx);
    op_push16(cpu, cpu->dx);
    RT_NEAR_CALL(cpu, op_04b3, 0x08EF);
    if (rt_jc(cpu)) goto out;
    cpu->cycles += 8;
    op_write16(cpu, cpu->cs, 0x3B22, cpu->ax);
    op_write16(cpu, cpu->cs, 0x3B28, 0);
    cpu->bx = op_read16(cpu, cpu->ds, 0x3B22);
    cpu->cx = 0;
    cpu->dx = 0;
    cpu->ax = 0x4202;
    dos_int(cpu, 0x21);
    if (rt_jc(cpu)) goto out;
    cpu->cycles += 7;
    op_write16(cpu, cpu->ds, 0x3B2C, cpu->dx);
    op_write16(cpu, cpu->ds, 0x3B2A, cpu->ax);
    cpu->cx = 0;
    cpu->dx = 0;
    cpu->ax = 0x4200;
    dos_int(cpu, 0x21);
    if (rt_jc(cpu)) goto out;
    cpu->cycles += 1;
    cpu->ax = op_read16(cpu, cpu->ds, 0x3B22);
out:
    cpu->cycles += 4;
    cpu->dx = op_pop16(cpu);
    cpu->cx = op_pop16(cpu);
    cpu->bx = op_pop16(cpu);
    rt_ret(cpu, 0);
}

// The next byte of the stream in AL (CF = 0), or CF = 1 with AL = 0 at the
// end of the file or on a read error. AH comes back from the operand byte at
// 09C6h, where the routine stores it on entry; all other registers are kept.
void op_0949(CpuState* cpu) {
    cpu->cycles += 6;
    op_write8(cpu, cpu->cs, 0x09C6, rt_hi(cpu->ax));
    op_push16(cpu, cpu->ds);
    cpu->ds = op_read16(cpu, cpu->cs, 0x3B24);
    cpu->ax = op_read16(cpu, cpu->cs, 0x3B28);
    op_logic16(cpu, cpu->ax);
    if (!rt_jz(cpu)) goto take;
    cpu->cycles += 7;
    op_push16(cpu, cpu->bx);
    op_push16(cpu, cpu->cx);
    op_push16(cpu, cpu->dx);
    cpu->dx = op_read16(cpu, cpu->cs, 0x3B2C);
    cpu->ax = op_read16(cpu, cpu->cs, 0x3B2A);
    cpu->ax = op_logic16(cpu, (uint16_t)(cpu->ax | cpu->dx));
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        rt_stc(cpu);
        goto refilled;
    }
    // The next 16 KB of the file.
    cpu->cycles += 6;
    cpu->bx = op_read16(cpu, cpu->cs, 0x3B22);
    cpu->cx = 0x4000;
    cpu->dx = 0;
    rt_set_ah(cpu, 0x3F);
    dos_int(cpu, 0x21);
    if (rt_jc(cpu)) goto refilled;
    cpu->cycles += 4;
    op_write16(cpu, cpu->cs, 0x3B28, cpu->ax);
    op_write16(cpu, cpu->cs, 0x3B2A, op_sub16(cpu, op_read16(cpu, cpu->cs, 0x3B2A), cpu->ax));
    op_write16(cpu, cpu->cs, 0x3B2C, op_sbb16(cpu, op_read16(cpu, cpu->cs, 0x3B2C), 0));
    op_write16(cpu, cpu->cs, 0x3B26, 0);
refilled:
    cpu->cycles += 4;
    cpu->dx = op_pop16(cpu);
    cpu->cx = op_pop16(cpu);
    cpu->bx = op_pop16(cpu);
    if (rt_jc(cpu)) {
        cpu->cycles += 2;
        rt_set_al(cpu, 0);
        goto leave;
    }
take:
    cpu->cycles += 9;
    cpu->ax = op_dec16(cpu, cpu->ax);
    op_write16(cpu, cpu->cs, 0x3B28, cpu->ax);
    rt_clc(cpu);
    op_push16(cpu, cpu->si);
    rt_cld(cpu);
    cpu->si = op_read16(cpu, cpu->cs, 0x3B26);
    op_lodsb(cpu);
    op_write16(cpu, cpu->cs, 0x3B26, cpu->si);
    cpu->si = op_pop16(cpu);
leave:
    cpu->cycles += 3;
    rt_set_ah(cpu, op_read8(cpu, cpu->cs, 0x09C6));
    cpu->ds = op_pop16(cpu);
    rt_ret(cpu, 0);
}

// The next two bytes as a word, the first one low.
void op_093c(CpuState* cpu) {
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, op_0949, 0x093F);
    if (rt_jc(cpu)) goto leave;
    cpu->cycles += 3;
    rt_set_ah(cpu, rt_al(cpu));
    RT_NEAR_CALL(cpu, op_0949, 0x0946);
    cpu->ax = (uint16_t)(cpu->ax << 8 | cpu->ax >> 8);
leave:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// Unpacks the rest of the stream to ES:DI upward; stops where the file ends,
// also inside a group or a reference. All registers are kept.
void op_0863(CpuState* cpu) {
    cpu->cycles += 15;
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    op_push16(cpu, cpu->es);
    op_push16(cpu, cpu->es);
    op_push16(cpu, cpu->di);
    // Ring positions 0 to 0FEDh to zero.
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    cpu->ax = 0;
    cpu->di = 0x3B2F;
    cpu->cx = 0x0FEE;
    rt_cld(cpu);
    cpu->cx = rt_shr16(cpu, cpu->cx, 1);
    rt_rep_stosw(cpu);
    if (rt_jc(cpu)) {
        cpu->cycles += 1;
        op_stosb(cpu);
    }
    cpu->cycles += 4;
    cpu->di = op_pop16(cpu);
    cpu->es = op_pop16(cpu);
    cpu->bx = 0x0FEE;
    cpu->dx = 0;
group:
    cpu->cycles += 3;
    cpu->dx = rt_shr16(cpu, cpu->dx, 1);
    op_logic8(cpu, (uint8_t)(rt_hi(cpu->dx) & 1));
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        RT_NEAR_CALL(cpu, op_0949, 0x0891);
        if (rt_jc(cpu)) goto done;
        cpu->cycles += 2;
        rt_set_hi(&cpu->dx, 0xFF);
        rt_set_lo(&cpu->dx, rt_al(cpu));
    }
    cpu->cycles += 2;
    op_logic8(cpu, (uint8_t)(rt_lo(cpu->dx) & 1));
    if (!rt_jz(cpu)) {
        // A literal.
        cpu->cycles += 2;
        RT_NEAR_CALL(cpu, op_0949, 0x08A0);
        if (rt_jc(cpu)) goto done;
        cpu->cycles += 5;
        op_stosb(cpu);
        op_write8(cpu, cpu->ds, (uint16_t)(cpu->bx + 0x3B2F), rt_al(cpu));
        cpu->bx = op_inc16(cpu, cpu->bx);
        cpu->bx = op_logic16(cpu, (uint16_t)(cpu->bx & 0x0FFF));
        goto next;
    }
    // A reference: position and length.
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, op_0949, 0x08B1);
    if (rt_jc(cpu)) goto done;
    cpu->cycles += 4;
    rt_set_ah(cpu, 0);
    cpu->si = cpu->ax;
    RT_NEAR_CALL(cpu, op_0949, 0x08BA);
    if (rt_jc(cpu)) goto done;
    cpu->cycles += 7;
    rt_set_lo(&cpu->cx, rt_al(cpu));
    rt_set_hi(&cpu->cx, 0);
    cpu->ax = op_logic16(cpu, (uint16_t)(cpu->ax & 0x00F0));
    cpu->ax = rt_shl16(cpu, cpu->ax, 4);
    cpu->si = op_logic16(cpu, (uint16_t)(cpu->si | cpu->ax));
    cpu->cx = op_logic16(cpu, (uint16_t)(cpu->cx & 0x000F));
    cpu->cx = op_add16(cpu, cpu->cx, 3);
copy:
    cpu->cycles += 8;
    rt_set_al(cpu, op_read8(cpu, cpu->ds, (uint16_t)(cpu->si + 0x3B2F)));
    cpu->si = op_inc16(cpu, cpu->si);
    cpu->si = op_logic16(cpu, (uint16_t)(cpu->si & 0x0FFF));
    op_stosb(cpu);
    op_write8(cpu, cpu->ds, (uint16_t)(cpu->bx + 0x3B2F), rt_al(cpu));
    cpu->bx = op_inc16(cpu, cpu->bx);
    cpu->bx = op_logic16(cpu, (uint16_t)(cpu->bx & 0x0FFF));
    op_poll(cpu, 0x08E1);
    if (--cpu->cx) goto copy;
next:
    cpu->cycles += 1;
    op_poll(cpu, 0x08E3);
    goto group;
done:
    cpu->cycles += 4;
    cpu->es = op_pop16(cpu);
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// Closes the stream's file. CF = failure; BX, CX, DX and ES kept.
void op_0928(CpuState* cpu) {
    cpu->cycles += 12;
    op_push16(cpu, cpu->bx);
    op_push16(cpu, cpu->cx);
    op_push16(cpu, cpu->dx);
    op_push16(cpu, cpu->es);
    cpu->bx = op_read16(cpu, cpu->cs, 0x3B22);
    rt_set_ah(cpu, 0x3E);
    dos_int(cpu, 0x21);
    cpu->es = op_pop16(cpu);
    cpu->dx = op_pop16(cpu);
    cpu->cx = op_pop16(cpu);
    cpu->bx = op_pop16(cpu);
    rt_ret(cpu, 0);
}

// Unpacks the file named at DS:DX (DS = CS) to ES:DI. CF = 1 when the file
// ends inside its 7-byte header (it stays open then), else CF of the close.
// AX, DI and ES are kept.
void op_0834(CpuState* cpu) {
    cpu->cycles += 6;
    op_push16(cpu, cpu->ax);
    op_push16(cpu, cpu->di);
    op_push16(cpu, cpu->es);
    rt_set_al(cpu, 0);
    RT_NEAR_CALL(cpu, op_08e9, 0x083C);
    if (rt_jc(cpu)) goto out;
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, op_0949, 0x0841);
    if (rt_jc(cpu)) goto out;
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, op_0949, 0x0846);
    if (rt_jc(cpu)) goto out;
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, op_0949, 0x084B);
    if (rt_jc(cpu)) goto out;
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, op_093c, 0x0850);
    if (rt_jc(cpu)) goto out;
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, op_093c, 0x0855);
    if (rt_jc(cpu)) goto out;
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, op_0863, 0x085A);
    RT_NEAR_CALL(cpu, op_0928, 0x085D);
out:
    cpu->cycles += 4;
    cpu->es = op_pop16(cpu);
    cpu->di = op_pop16(cpu);
    cpu->ax = op_pop16(cpu);
    rt_ret(cpu, 0);
}
