// The music and sound-effect gateway: every music call goes through
// op_1067, which does nothing when the board status at 39F0h is FFh (no
// sound board); songs and effects are unpacked straight into the drivers'
// buffers; two scenes of the table only change the song.
#include "translated/ja/op/op.h"

// INT 60h AH=09h: the board status in AL.
void op_0fd2(CpuState* cpu) {
    cpu->cycles += 3;
    rt_set_ah(cpu, 0x09);
    dos_int(cpu, 0x60);
    rt_ret(cpu, 0);
}

// INT 60h with AH = the service, unless there is no board (ZF = 1 then, all
// registers unchanged).
void op_1067(CpuState* cpu) {
    cpu->cycles += 2;
    op_sub8(cpu, op_read8(cpu, cpu->cs, 0x39F0), 0xFF);
    if (!rt_jz(cpu)) {
        cpu->cycles += 1;
        dos_int(cpu, 0x60);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// Starts the song in the song buffer; all registers kept.
void op_103b(CpuState* cpu) {
    cpu->cycles += 5;
    rt_pusha(cpu);
    rt_set_ah(cpu, 0x00);
    RT_NEAR_CALL(cpu, op_1067, 0x1041);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// Stops the song: services 01h, 04h and 0Dh in this order; all registers kept.
void op_1043(CpuState* cpu) {
    cpu->cycles += 9;
    rt_pusha(cpu);
    rt_set_ah(cpu, 0x01);
    RT_NEAR_CALL(cpu, op_1067, 0x1049);
    rt_set_ah(cpu, 0x04);
    RT_NEAR_CALL(cpu, op_1067, 0x104E);
    rt_set_ah(cpu, 0x0D);
    RT_NEAR_CALL(cpu, op_1067, 0x1053);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// Fades the song out at speed AL and waits until the fade status answers
// FFh (at once without a board); all registers kept.
void op_1055(CpuState* cpu) {
    cpu->cycles += 3;
    rt_pusha(cpu);
    rt_set_ah(cpu, 0x02);
    RT_NEAR_CALL(cpu, op_1067, 0x105B);
status:
    cpu->cycles += 4;
    cpu->ax = 0x08FF;
    RT_NEAR_CALL(cpu, op_1067, 0x1061);
    rt_set_al(cpu, op_inc8(cpu, rt_al(cpu)));
    op_poll(cpu, 0x1063);
    if (!rt_jz(cpu)) goto status;
    cpu->cycles += 2;
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// The PCM sample of AL, BL, CX and ES:DX through the PCM driver: stop, then
// start linked, inside one save of the registers, so the start call gets
// them as the stop call left them. Nothing without a board; all registers
// kept.
void op_1072(CpuState* cpu) {
    // CMP byte CS:[39F0h],FFh; JZ leave
    cpu->cycles += 2;
    op_sub8(cpu, op_read8(cpu, cpu->cs, 0x39F0), 0xFF);
    if (rt_jz(cpu)) goto leave;
    // PUSHA; PUSH DS; PUSH ES; MOV AH,00h; INT 63h
    cpu->cycles += 5;
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    op_push16(cpu, cpu->es);
    rt_set_ah(cpu, 0x00);
    dos_int(cpu, 0x63);
    // MOV AH,03h; INT 63h (with the registers the stop call left)
    cpu->cycles += 2;
    rt_set_ah(cpu, 0x03);
    dos_int(cpu, 0x63);
    // POP ES; POP DS; POPA
    cpu->cycles += 3;
    cpu->es = op_pop16(cpu);
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
leave:
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// Stops the music and unpacks the song file named at DS:DX (DS = CS) into the
// music driver's song buffer, without starting it. With board status 0 a
// final "2" of the name is dropped first, in the program's data. AX and all
// registers kept; CF = 1 when the file could not be unpacked.
void op_0ffd(CpuState* cpu) {
    cpu->cycles += 4;
    op_push16(cpu, cpu->ax);
    rt_set_al(cpu, op_read8(cpu, cpu->cs, 0x39F0));
    op_sub8(cpu, rt_al(cpu), 0xFF);
    if (rt_jz(cpu)) goto leave;
    cpu->cycles += 2;
    op_logic8(cpu, rt_al(cpu));
    if (!rt_jz(cpu)) goto load;
    cpu->cycles += 3;
    op_push16(cpu, cpu->si);
    cpu->si = cpu->dx;
    rt_cld(cpu);
name_end:
    cpu->cycles += 3;
    op_lodsb(cpu);
    op_logic8(cpu, rt_al(cpu));
    op_poll(cpu, 0x1011);
    if (!rt_jz(cpu)) goto name_end;
    // SI back by two DECs to the name's last character.
    cpu->cycles += 4;
    cpu->si = op_dec16(cpu, op_dec16(cpu, cpu->si));
    op_sub8(cpu, op_read8(cpu, cpu->ds, cpu->si), 0x32);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        op_write8(cpu, cpu->ds, cpu->si, 0);
    }
    cpu->cycles += 1;
    cpu->si = op_pop16(cpu);
load:
    cpu->cycles += 17;
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    op_push16(cpu, cpu->es);
    op_push16(cpu, cpu->dx);
    op_push16(cpu, cpu->ds);
    RT_NEAR_CALL(cpu, op_1043, 0x1026);
    rt_set_ah(cpu, 0x06);
    RT_NEAR_CALL(cpu, op_1067, 0x102B);
    cpu->ax = cpu->ds;
    cpu->es = cpu->ax;
    cpu->di = cpu->dx;
    cpu->ds = op_pop16(cpu);
    cpu->dx = op_pop16(cpu);
    RT_NEAR_CALL(cpu, op_0834, 0x1036);
    cpu->es = op_pop16(cpu);
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
leave:
    cpu->cycles += 2;
    cpu->ax = op_pop16(cpu);
    rt_ret(cpu, 0);
}

// Stops the music and unpacks the effect file named at DS:DX into the effect
// driver's buffer; nothing without a board. All registers kept; CF of the
// unpacking.
void op_0fd7(CpuState* cpu) {
    cpu->cycles += 2;
    op_sub8(cpu, op_read8(cpu, cpu->cs, 0x39F0), 0xFF);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 18;
    rt_pusha(cpu);
    op_push16(cpu, cpu->ds);
    op_push16(cpu, cpu->es);
    op_push16(cpu, cpu->dx);
    op_push16(cpu, cpu->ds);
    RT_NEAR_CALL(cpu, op_1043, 0x0FE7);
    rt_set_ah(cpu, 0x04);
    dos_int(cpu, 0x64);
    cpu->ax = cpu->ds;
    cpu->es = cpu->ax;
    cpu->di = cpu->dx;
    cpu->ds = op_pop16(cpu);
    cpu->dx = op_pop16(cpu);
    RT_NEAR_CALL(cpu, op_0834, 0x0FF6);
    cpu->es = op_pop16(cpu);
    cpu->ds = op_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// A music-only scene: the song fades out, the song named at `name` is loaded
// and started, and the retrace counter counts from its start. CF = 1 when the
// song file failed.
static void op_music_scene(CpuState* cpu, uint16_t name, uint16_t ret_fade, uint16_t ret_load,
                           uint16_t ret_start) {
    cpu->cycles += 5;
    rt_set_al(cpu, 0x14);
    RT_NEAR_CALL(cpu, op_1055, ret_fade);
    cpu->dx = name;
    RT_NEAR_CALL(cpu, op_0ffd, ret_load);
    if (rt_jc(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 7;
    RT_NEAR_CALL(cpu, op_103b, ret_start);
    rt_cli(cpu);
    op_write16(cpu, cpu->ds, 0x3A16, 0);
    op_write16(cpu, cpu->ds, 0x3A18, 0);
    rt_sti(cpu);
    rt_clc(cpu);
    rt_ret(cpu, 0);
}

void op_122e(CpuState* cpu) { op_music_scene(cpu, 0x1283, 0x1233, 0x1239, 0x123F); }

void op_2316(CpuState* cpu) { op_music_scene(cpu, 0x236B, 0x231B, 0x2321, 0x2327); }
