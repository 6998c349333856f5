// The sound calls of the visual library: the music driver's board probe and
// the PCM driver's start, status and stop, each skipped while the scene uses
// no PCM; and the skip test, which asks the host for the player's buttons.
#include "translated/ja/vorada/vorada.h"

// vorada_probe_board: the board flag from the music driver's status, 0 when
// it answers FFh (no board), 1 otherwise. All registers kept.
void vorada_3161(CpuState* cpu) {
    // PUSHA; MOV AH,09h; INT 60h
    cpu->cycles += 3;
    rt_pusha(cpu);
    rt_set_ah(cpu, 0x09);
    dos_int(cpu, 0x60);
    // CMP AL,FFh; JE (AL = 0); MOV AL,1; JMP (the store) / MOV AL,0;
    // MOV CS:[3176h],AL
    cpu->cycles += 4;
    vorada_cmp8(cpu, rt_al(cpu), 0xFF);
    if (rt_je(cpu)) {
        rt_set_al(cpu, 0);
    } else {
        cpu->cycles += 1;
        rt_set_al(cpu, 1);
    }
    vorada_write8(cpu, cpu->cs, VORADA_BOARD, rt_al(cpu));
    // POPA; RET
    cpu->cycles += 2;
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// CMP byte CS:[3FFDh],0: ZF set (and CF clear) while the scene uses no PCM.
static int pcm_unused(CpuState* cpu) {
    cpu->cycles += 2;
    vorada_cmp8(cpu, vorada_read8(cpu, cpu->cs, VORADA_PCM_FLAG), 0);
    return rt_jz(cpu);
}

// vorada_pcm_busy: CF = 1 while the PCM driver reports a sound playing.
// All registers kept.
void vorada_319a(CpuState* cpu) {
    if (!pcm_unused(cpu)) {
        // PUSHA; MOV AH,02h; INT 63h; CMP AL,1; CMC (CF = AL non-zero); POPA
        cpu->cycles += 6;
        rt_pusha(cpu);
        rt_set_ah(cpu, 0x02);
        dos_int(cpu, 0x63);
        vorada_cmp8(cpu, rt_al(cpu), 1);
        cpu->flags ^= RT_CF;
        rt_popa(cpu);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// vorada_pcm_stop: the PCM driver's stop. All registers kept.
void vorada_31b0(CpuState* cpu) {
    if (!pcm_unused(cpu)) {
        // PUSHA; MOV AH,00h; INT 63h; POPA
        cpu->cycles += 4;
        rt_pusha(cpu);
        rt_set_ah(cpu, 0x00);
        dos_int(cpu, 0x63);
        rt_popa(cpu);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// vorada_pcm_start: host service 72 with ES:DX = the host buffer and the
// caller's CX, then, unless the service set CF, the PCM driver's linked start
// with the caller's AL and ES, DX, CX as the service left them. Nothing while
// the scene uses no PCM (ZF set then). All registers kept.
void vorada_3177(CpuState* cpu) {
    if (pcm_unused(cpu)) {
        // RET
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // PUSHA; PUSH ES; PUSH AX; LES DX,CS:[30D2h]; MOV AX,72; CALL 000Eh
    cpu->cycles += 6;
    rt_pusha(cpu);
    vorada_push16(cpu, cpu->es);
    vorada_push16(cpu, cpu->ax);
    cpu->dx = vorada_read16(cpu, cpu->cs, VORADA_HOST_BUF_OFF);
    cpu->es = vorada_read16(cpu, cpu->cs, VORADA_HOST_BUF_SEG);
    cpu->ax = 72;
    RT_NEAR_CALL(cpu, vorada_000e, 0x318E);
    // POP AX; JC (the end)
    cpu->cycles += 2;
    cpu->ax = vorada_pop16(cpu);
    if (!rt_jc(cpu)) {
        // MOV AH,03h; MOV BL,00h; INT 63h
        cpu->cycles += 3;
        rt_set_ah(cpu, 0x03);
        rt_set_lo(&cpu->bx, 0x00);
        dos_int(cpu, 0x63);
    }
    // POP ES; POPA; RET
    cpu->cycles += 3;
    cpu->es = vorada_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

// vorada_check_skip: CF = 1 when the host reports a skip button (bit 4 or 5
// of the DX that service 60 returns); the host is asked only while skipping
// is enabled. All registers kept, DX too.
void vorada_31c0(CpuState* cpu) {
    // PUSHA; CMP byte CS:[31DAh],0; JE (CLC)
    cpu->cycles += 3;
    rt_pusha(cpu);
    vorada_cmp8(cpu, vorada_read8(cpu, cpu->cs, VORADA_SKIP_ENABLED), 0);
    if (!rt_je(cpu)) {
        // MOV AX,60; CALL 000Eh
        cpu->cycles += 2;
        cpu->ax = 60;
        RT_NEAR_CALL(cpu, vorada_000e, 0x31CF);
        // AND DX,30h; JZ (CLC)
        cpu->cycles += 2;
        cpu->dx = vorada_logic16(cpu, (uint16_t)(cpu->dx & 0x0030));
        if (!rt_jz(cpu)) {
            // STC; POPA; RET
            cpu->cycles += 3;
            rt_stc(cpu);
            rt_popa(cpu);
            rt_ret(cpu, 0);
            return;
        }
    }
    // CLC; POPA; RET
    cpu->cycles += 3;
    rt_clc(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}
