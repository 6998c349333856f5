// The sound calls of the visual library: the music driver's board probe and
// the PCM driver's status and stop, each skipped while the scene uses no PCM.
#include "translated/ja/vorada/vorada.h"

// vorada_probe_board: the board flag from the music driver's status, 0 when
// it answers FFh (no board), 1 otherwise. All registers kept.
void vorada_3161(CpuState* cpu) {
    // PUSHA; MOV AH,09h; INT 60h
    cpu->cycles += 3;
    rt_pusha(cpu);
    vorada_set_ah(cpu, 0x09);
    dos_int(cpu, 0x60);
    // CMP AL,FFh; MOV byte CS:[3176h],0 or 1
    cpu->cycles += 3;
    vorada_cmp8(cpu, vorada_al(cpu), 0xFF);
    vorada_write8(cpu, cpu->cs, VORADA_BOARD, rt_jz(cpu) ? 0 : 1);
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
        vorada_set_ah(cpu, 0x02);
        dos_int(cpu, 0x63);
        vorada_cmp8(cpu, vorada_al(cpu), 1);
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
        vorada_set_ah(cpu, 0x00);
        dos_int(cpu, 0x63);
        rt_popa(cpu);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
