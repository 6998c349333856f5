// The main routine: set-up, the scene loop over the word table at 0480h,
// and the common end that restores the machine and exits with the code at
// 042Dh (1 after a scene ended the opening, FFh after a failed set-up).
#include "translated/ja/op/op.h"

// Step 18: AL = exit code.
static void op_main_end(CpuState* cpu) {
    cpu->cycles += 35;
    op_write8(cpu, cpu->cs, 0x042D, rt_al(cpu));
    // The three vectors of the start-up back: 23h, 05h, 06h.
    cpu->dx = op_read16(cpu, cpu->cs, 0x3A0A);
    cpu->ds = op_read16(cpu, cpu->cs, 0x3A0C);
    cpu->ax = 0x2523;
    dos_int(cpu, 0x21);
    cpu->dx = op_read16(cpu, cpu->cs, 0x3A06);
    cpu->ds = op_read16(cpu, cpu->cs, 0x3A08);
    cpu->ax = 0x2505;
    dos_int(cpu, 0x21);
    cpu->dx = op_read16(cpu, cpu->cs, 0x3A02);
    cpu->ds = op_read16(cpu, cpu->cs, 0x3A04);
    cpu->ax = 0x2506;
    dos_int(cpu, 0x21);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    cpu->si = 0x399E;
    rt_set_lo(&cpu->bx, 0);
    RT_NEAR_CALL(cpu, op_0cff, 0x0250);
    RT_NEAR_CALL(cpu, op_09fe, 0x0253);
    rt_set_ah(cpu, 0x0C);
    dos_int(cpu, 0x18);
    // ESC "*" clears the text screen.
    rt_set_ah(cpu, 0x02);
    rt_set_lo(&cpu->dx, 0x1B);
    dos_int(cpu, 0x21);
    rt_set_lo(&cpu->dx, 0x2A);
    dos_int(cpu, 0x21);
    RT_NEAR_CALL(cpu, op_1043, 0x0264);
    RT_NEAR_CALL(cpu, op_0344, 0x0267);
    rt_set_lo(&cpu->dx, op_read8(cpu, cpu->ds, 0x042C));
    cpu->ax = 0x3301;
    dos_int(cpu, 0x21);
    rt_set_al(cpu, op_read8(cpu, cpu->ds, 0x042D));
    rt_set_ah(cpu, 0x4C);
    dos_int(cpu, 0x21);
    rt_continue_at(cpu, 0x0277);
}

// Step 17.
static void op_main_fail(CpuState* cpu) {
    cpu->cycles += 1;
    rt_set_al(cpu, 0xFF);
    RT_TAIL(cpu, op_main_end);
}

void op_0100(CpuState* cpu) {
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, op_0299, 0x0103);
    // The program's block shrinks to 6E5h paragraphs, the stack below 6E42h.
    cpu->cycles += 6;
    cpu->bx = 0x6E42;
    cpu->bx = rt_shr16(cpu, cpu->bx, 4);
    cpu->bx = op_inc16(cpu, cpu->bx);
    rt_set_ah(cpu, 0x4A);
    dos_int(cpu, 0x21);
    if (rt_jc(cpu)) RT_TAIL(cpu, op_main_fail);
    cpu->cycles += 2;
    cpu->sp = 0x6E42;
    cpu->dx = 0x0422;
    // The drive of the path at 0422h: each letter from the image's up to "Z".
drive:
    cpu->cycles += 3;
    rt_set_ah(cpu, 0x3B);
    dos_int(cpu, 0x21);
    if (!rt_jc(cpu)) {
        cpu->cycles += 5;
        rt_set_lo(&cpu->dx, op_read8(cpu, cpu->ds, 0x0422));
        rt_set_lo(&cpu->dx, rt_flags_sub8(cpu, rt_lo(cpu->dx), 0x41));
        rt_set_ah(cpu, 0x0E);
        dos_int(cpu, 0x21);
        goto shown;
    }
    cpu->cycles += 3;
    op_write8(cpu, cpu->ds, 0x0422, op_inc8(cpu, op_read8(cpu, cpu->ds, 0x0422)));
    op_sub8(cpu, op_read8(cpu, cpu->ds, 0x0422), 0x5B);
    op_poll(cpu, 0x0135);
    if (!rt_jz(cpu)) goto drive;
shown:
    cpu->cycles += 3;
    rt_set_ah(cpu, 0x41);
    dos_int(cpu, 0x18);
    cpu->dx = 0x03F7;
    RT_TAIL(cpu, op_main_from_013e);
}

// 013Eh: the start-up text, the buffers, the decoder, the palette, the
// retrace interrupt and the board; on into the scene loop.
void en_op_013e(CpuState* cpu) {
    cpu->cycles += 5;
    rt_set_ah(cpu, 0x09);
    dos_int(cpu, 0x21);
    RT_NEAR_CALL(cpu, op_09fe, 0x0145);
    // The 16 KB read buffer of the packed-file reader.
    RT_NEAR_CALL(cpu, op_02eb, 0x0148);
    if (rt_jc(cpu)) RT_TAIL(cpu, op_main_fail);
    cpu->cycles += 4;
    op_write16(cpu, cpu->ds, 0x3B24, cpu->ax);
    cpu->dx = 0x0402;
    RT_NEAR_CALL(cpu, op_10c2, 0x0156);
    if (rt_jc(cpu)) RT_TAIL(cpu, op_main_fail);
    // The two picture buffers.
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, op_02f3, 0x015E);
    if (rt_jc(cpu)) RT_TAIL(cpu, op_main_fail);
    // The picture decoder: the unpacked length from the header sizes its block.
    cpu->cycles += 7;
    op_write16(cpu, cpu->ds, 0x39FA, cpu->ax);
    cpu->ax = op_add16(cpu, cpu->ax, 0x2000);
    op_write16(cpu, cpu->ds, 0x39FC, cpu->ax);
    rt_set_al(cpu, 0);
    cpu->dx = 0x040C;
    RT_NEAR_CALL(cpu, op_08e9, 0x0174);
    if (rt_jc(cpu)) RT_TAIL(cpu, op_main_fail);
    cpu->cycles += 1;
    cpu->cx = 3;
header:
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, op_0949, 0x017F);
    if (rt_jc(cpu)) RT_TAIL(cpu, op_main_fail);
    cpu->cycles += 1;
    op_poll(cpu, 0x0184);
    if (--cpu->cx) goto header;
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, op_093c, 0x0189);
    if (rt_jc(cpu)) RT_TAIL(cpu, op_main_fail);
    cpu->cycles += 5;
    cpu->ax = op_add16(cpu, cpu->ax, 0x0F);
    cpu->ax = rt_shr16(cpu, cpu->ax, 4);
    cpu->bx = cpu->ax;
    RT_NEAR_CALL(cpu, op_093c, 0x0199);
    if (rt_jc(cpu)) RT_TAIL(cpu, op_main_fail);
    cpu->cycles += 3;
    rt_set_ah(cpu, 0x48);
    dos_int(cpu, 0x21);
    if (rt_jc(cpu)) RT_TAIL(cpu, op_main_fail);
    cpu->cycles += 8;
    op_push16(cpu, cpu->ax);
    op_push16(cpu, cpu->es);
    cpu->es = cpu->ax;
    cpu->di = 0;
    RT_NEAR_CALL(cpu, op_0863, 0x01AF);
    cpu->es = op_pop16(cpu);
    RT_NEAR_CALL(cpu, op_0928, 0x01B3);
    if (rt_jc(cpu)) RT_TAIL(cpu, op_main_fail);
    cpu->cycles += 14;
    cpu->ax = op_pop16(cpu);
    op_write16(cpu, cpu->ds, 0x3A00, cpu->ax);
    op_write16(cpu, cpu->ds, 0x39FE, 0);
    // The first palette, the display on, the retrace interrupt, the board.
    cpu->si = 0x399E;
    rt_set_lo(&cpu->bx, 0);
    RT_NEAR_CALL(cpu, op_0cff, 0x01C9);
    rt_set_ah(cpu, 0x40);
    dos_int(cpu, 0x18);
    RT_NEAR_CALL(cpu, op_02fb, 0x01D0);
    RT_NEAR_CALL(cpu, op_0fd2, 0x01D3);
    op_write8(cpu, cpu->ds, 0x39F0, rt_al(cpu));
    cpu->dx = 0x0418;
    RT_NEAR_CALL(cpu, op_0fd7, 0x01DC);
    if (rt_jc(cpu)) RT_TAIL(cpu, op_main_fail);
    RT_TAIL(cpu, op_main_from_01e0);
}

// The scene loop: the table runs again from its start, with the retrace and
// tick counters cleared, until a scene returns CF = 1.
void en_op_01e0(CpuState* cpu) {
pass:
    cpu->cycles += 6;
    rt_cli(cpu);
    op_write16(cpu, cpu->ds, 0x3A16, 0);
    op_write16(cpu, cpu->ds, 0x3A18, 0);
    op_write16(cpu, cpu->ds, 0x3A1A, 0);
    rt_sti(cpu);
    cpu->si = 0x0480;
next:
    cpu->cycles += 3;
    op_lodsw(cpu);
    op_logic16(cpu, cpu->ax);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        op_poll(cpu, 0x020B);
        goto pass;
    }
    cpu->cycles += 9;
    RT_NEAR_CALL(cpu, op_11dd, 0x01FF);
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    op_push16(cpu, cpu->es);
    RT_NEAR_CALL_INDIRECT(cpu, cpu->ax, 0x0204);
    cpu->es = op_pop16(cpu);
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
    if (!rt_jc(cpu)) {
        cpu->cycles += 1;
        op_poll(cpu, 0x0209);
        goto next;
    }
    // A scene ended the opening: the song fades out at speed 20.
    cpu->cycles += 7;
    rt_pushf(cpu);
    rt_set_al(cpu, 0x14);
    RT_NEAR_CALL(cpu, op_1055, 0x0213);
    rt_popf_irq(cpu);
    rt_set_al(cpu, 0);
    rt_set_al(cpu, rt_flags_adc8(cpu, rt_al(cpu), 0));
    RT_TAIL(cpu, op_main_end);
}
