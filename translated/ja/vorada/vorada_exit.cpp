// The one way out of a scene: the machine put back as the main program
// expects it, the scene's stack frame taken back from the host link and a
// far return to the main program, from whatever call depth the jump came.
// Every translated routine still pending on the native chain then returns at
// once, since its return check sees the host's address instead of its own.
#include "translated/ja/vorada/vorada.h"

// vorada_exit: reached by a jump; never returns to its caller.
void vorada_3014(CpuState* cpu) {
    // CALL 31B0h (the PCM voice stopped)
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_31b0, 0x3017);
    // MOV DL,0Ah; MOV AX,19; CALL 000Eh
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 0x0A);
    cpu->ax = 19;
    RT_NEAR_CALL(cpu, vorada_000e, 0x301F);
    // MOV AX,CS; MOV DS,AX; MOV DL,FFh; MOV SI,3062h; MOV BX,F100h; CALL 44A1h
    // (the scene's palette faded from its levels to the darkest)
    cpu->cycles += 6;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    rt_set_lo(&cpu->dx, 0xFF);
    cpu->si = VORADA_PALETTE;
    cpu->bx = 0xF100;
    RT_NEAR_CALL(cpu, vorada_44a1, 0x302E);
    // MOV byte CS:[455Fh],0 (and 4563h, 4567h, 456Bh): every cel channel
    // stopped; CALL 327Dh
    cpu->cycles += 5;
    for (uint16_t n = 0; n < VORADA_CEL_CHANNEL_COUNT; n++)
        vorada_write8_00(cpu, cpu->cs, (uint16_t)(VORADA_CEL_CHANNELS + 4 * n + VORADA_CEL_STATE));
    RT_NEAR_CALL(cpu, vorada_327d, 0x3049);
    // MOV AX,20; CALL 000Eh
    cpu->cycles += 2;
    cpu->ax = 20;
    RT_NEAR_CALL(cpu, vorada_000e, 0x304F);
    // CALL 3122h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_3122, 0x3052);
    // CALL 31DBh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, vorada_31db, 0x3055);
    // MOV SS,CS:[30C2h]; MOV SP,[30C4h] (DS = CS since 301Fh, so the
    // word is read from CS); POP ES
    cpu->cycles += 3;
    cpu->ss = vorada_read16(cpu, cpu->cs, VORADA_HOST_SS);
    cpu->sp = vorada_read16(cpu, cpu->cs, VORADA_HOST_SP);
    cpu->es = vorada_pop16(cpu);
    RT_TAIL(cpu, vorada_305f);
}

// The exit's end with the scene's frame on the stack after its ES: POP DS;
// POPA; RETF to the main program.
void vorada_305f(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->ds = vorada_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}
