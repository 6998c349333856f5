// The SSG software envelope: the note start that prepares it (and restarts
// the LFO), its step per play step or per timer-A tick, the software kind
// (attack time, then a level falling step by step) and the extended kind
// (attack, decay, sustain and release rates on a level 0-15).
#include "translated/ja/pmdb2/pmdb2_part.h"

enum : uint16_t {
    PMD_PART_ENV_AR = 0x23,      // software: attack count
    PMD_PART_ENV_DR = 0x24,      // software: level after the attack
    PMD_PART_ENV_SR = 0x25,      // software: decay count
    PMD_PART_ENV_RR = 0x26,      // software: release count
    PMD_PART_ENV_SUSTAIN = 0x27, // 15 - sustain level
    PMD_PART_ENV_START = 0x28,   // start level
    PMD_PART_ENV_C_AR = 0x29,    // software: attack time
    PMD_PART_ENV_C_DR = 0x2A,
    PMD_PART_ENV_C_SR = 0x2B,    // software: decay period
    PMD_PART_ENV_C_RR = 0x2C,    // software: release period
};

// ---------------------------------------------------------------------------
// Note start, AL = the note byte; AX kept.

void pmdb2_1dac(CpuState* cpu) {
    // MOV AH,AL; AND AH,0Fh; CMP AH,0Fh; JZ untie (untie: MOV BYTE [313Dh],0; RET)
    cpu->cycles += 4;
    rt_set_ah(cpu, (uint8_t)(rt_al(cpu) & 0x0F));
    pmdb2_cmp8(cpu, rt_ah(cpu), 0x0F);
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        pmdb2_put8(cpu, PMD_TIE, 0);
        rt_ret(cpu, 0);
        return;
    }
    // MOV WORD [DI+0Ch],0; CMP BYTE [313Dh],1; JNZ start; untie
    cpu->cycles += 3;
    pmdb2_rec_put16(cpu, PMD_PART_PORTA, 0);
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_TIE), 1);
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        pmdb2_put8(cpu, PMD_TIE, 0);
        rt_ret(cpu, 0);
        return;
    }
    // CMP BYTE [DI+21h],0FFh; JNZ software
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_ENVELOPE), 0xFF);
    if (rt_jz(cpu)) {
        // The counters from the rates, the start level, phase 1; the first step.
        // MOV AH,[DI+23h]; SUB AH,16; MOV [DI+29h],AH
        cpu->cycles += 3;
        pmdb2_rec_put8(cpu, PMD_PART_ENV_C_AR, pmdb2_sub8(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_AR), 16));
        // MOV AH,[DI+rate]; SUB AH,16; JNS; ADD AH,AH; MOV [DI+counter],AH
        static const uint16_t doubled[2][2] = {{PMD_PART_ENV_DR, PMD_PART_ENV_C_DR}, {PMD_PART_ENV_SR, PMD_PART_ENV_C_SR}};
        for (const uint16_t* d : doubled) {
            cpu->cycles += 4;
            uint8_t c = pmdb2_sub8(cpu, pmdb2_rec8(cpu, d[0]), 16);
            if (rt_js(cpu)) {
                cpu->cycles += 1;
                c = pmdb2_add8(cpu, c, c);
            }
            pmdb2_rec_put8(cpu, d[1], c);
        }
        // MOV AH,[DI+26h]; ADD AH,AH; SUB AH,16; MOV [DI+2Ch],AH
        cpu->cycles += 4;
        uint8_t rr = pmdb2_rec8(cpu, PMD_PART_ENV_RR);
        pmdb2_rec_put8(cpu, PMD_PART_ENV_C_RR, pmdb2_sub8(cpu, pmdb2_add8(cpu, rr, rr), 16));
        // MOV AH,[DI+28h]; MOV [DI+2Dh],AH; MOV BYTE [DI+22h],1; PUSH AX; CALL 1F05h
        cpu->cycles += 5;
        rt_set_ah(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_START));
        pmdb2_rec_put8(cpu, PMD_PART_ENV_LEVEL, rt_ah(cpu));
        pmdb2_rec_put8(cpu, PMD_PART_ENV_PHASE, 1);
        pmdb2_push16(cpu, cpu->ax);
        RT_NEAR_CALL(cpu, pmd_ssg_ext_envelope_step, 0x1E0A);
        // POP AX; JMP 1E5Fh
        cpu->cycles += 2;
        cpu->ax = pmdb2_pop16(cpu);
        RT_TAIL(cpu, pmdb2_at_1e5f);
    }
    // MOV BYTE [DI+21h],0; MOV BYTE [DI+2Dh],0; MOV AH,[DI+29h]; MOV [DI+23h],AH;
    // OR AH,AH; JNZ
    cpu->cycles += 6;
    pmdb2_rec_put8(cpu, PMD_PART_ENVELOPE, 0);
    pmdb2_rec_put8(cpu, PMD_PART_ENV_LEVEL, 0);
    rt_set_ah(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_C_AR));
    pmdb2_rec_put8(cpu, PMD_PART_ENV_AR, rt_ah(cpu));
    pmdb2_logic8(cpu, rt_ah(cpu));
    if (rt_jz(cpu)) {
        // MOV BYTE [DI+21h],1; MOV AH,[DI+24h]; MOV [DI+2Dh],AH
        cpu->cycles += 3;
        pmdb2_rec_put8(cpu, PMD_PART_ENVELOPE, 1);
        rt_set_ah(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_DR));
        pmdb2_rec_put8(cpu, PMD_PART_ENV_LEVEL, rt_ah(cpu));
    }
    // MOV AH,[DI+2Bh]; MOV [DI+25h],AH; MOV AH,[DI+2Ch]; MOV [DI+26h],AH;
    // JMP 1E5Fh: the LFO restart as the FM note start makes it
    cpu->cycles += 5;
    pmdb2_rec_put8(cpu, PMD_PART_ENV_SR, pmdb2_rec8(cpu, PMD_PART_ENV_C_SR));
    rt_set_ah(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_C_RR));
    pmdb2_rec_put8(cpu, PMD_PART_ENV_RR, rt_ah(cpu));
    RT_TAIL(cpu, pmdb2_at_1e5f);
}

// ---------------------------------------------------------------------------
// Envelope step.

// The software level one lower, never below F1h (-15). The decrement at
// 1F00h jumps back to its clamp, which ends the body before it; the clamp
// leaves the level in AL.
static void level_down(CpuState* cpu) {
    // DEC BYTE [DI+2Dh]; JMP 1EF0h
    cpu->cycles += 2;
    pmdb2_rec_put8(cpu, PMD_PART_ENV_LEVEL, pmdb2_dec8(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_LEVEL)));
    pmdb2_poll(cpu, 0x1F03);
    // MOV AL,[DI+2Dh]; CMP AL,0Fh; JB ret
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_LEVEL));
    pmdb2_cmp8(cpu, rt_al(cpu), 0x0F);
    if (rt_jc(cpu)) return;
    // CMP AL,0F0h; JA ret; MOV BYTE [DI+2Dh],0F1h
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, rt_al(cpu), 0xF0);
    if (rt_ja(cpu)) return;
    cpu->cycles += 1;
    pmdb2_rec_put8(cpu, PMD_PART_ENV_LEVEL, 0xF1);
}

void pmdb2_1f00(CpuState* cpu) {
    level_down(cpu);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// A counter that counts down to its reload: DEC BYTE [DI+count]; JNZ ret.
// Returns 1 when it ran out.
static int count_down(CpuState* cpu, uint16_t count) {
    cpu->cycles += 2;
    pmdb2_rec_put8(cpu, count, pmdb2_dec8(cpu, pmdb2_rec8(cpu, count)));
    return rt_jz(cpu);
}

void pmdb2_1ea8(CpuState* cpu) {
    // CMP BYTE [DI+21h],0FFh; JZ 1F05h
    cpu->cycles += 2;
    uint8_t state = pmdb2_rec8(cpu, PMD_PART_ENVELOPE);
    pmdb2_cmp8(cpu, state, 0xFF);
    if (rt_jz(cpu)) RT_TAIL(cpu, pmd_ssg_ext_envelope_step);
    // CMP BYTE [DI+21h],0; JNZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, state, 0);
    if (rt_jz(cpu)) {
        // Attack: DEC BYTE [DI+23h]; JNZ ret; MOV BYTE [DI+21h],1; MOV AL,[DI+24h]; MOV [DI+2Dh],AL
        if (count_down(cpu, PMD_PART_ENV_AR)) {
            cpu->cycles += 3;
            pmdb2_rec_put8(cpu, PMD_PART_ENVELOPE, 1);
            rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_DR));
            pmdb2_rec_put8(cpu, PMD_PART_ENV_LEVEL, rt_al(cpu));
        }
    } else {
        // CMP BYTE [DI+21h],2; JNZ
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, state, 2);
        if (rt_jz(cpu)) {
            // Release: CMP BYTE [DI+26h],0; JZ to the clamp's MOV BYTE [DI+2Dh],0F1h
            cpu->cycles += 2;
            pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_RR), 0);
            if (rt_jz(cpu)) {
                cpu->cycles += 1;
                pmdb2_rec_put8(cpu, PMD_PART_ENV_LEVEL, 0xF1);
            } else if (count_down(cpu, PMD_PART_ENV_RR)) {
                // MOV AL,[DI+2Ch]; MOV [DI+26h],AL; JMP 1F00h
                cpu->cycles += 3;
                rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_C_RR));
                pmdb2_rec_put8(cpu, PMD_PART_ENV_RR, rt_al(cpu));
                level_down(cpu);
            }
        } else {
            // Decay (and state 3): CMP BYTE [DI+25h],0; JZ ret; the count;
            // MOV AL,[DI+2Bh]; MOV [DI+25h],AL; JMP 1F00h
            cpu->cycles += 2;
            pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_SR), 0);
            if (rt_jnz(cpu) && count_down(cpu, PMD_PART_ENV_SR)) {
                cpu->cycles += 3;
                rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_C_SR));
                pmdb2_rec_put8(cpu, PMD_PART_ENV_SR, rt_al(cpu));
                level_down(cpu);
            }
        }
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_1e90(CpuState* cpu) {
    // TEST BYTE [DI+2Eh],4; JZ 1EA8h
    cpu->cycles += 2;
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_OPTIONS) & 4);
    if (rt_jz(cpu)) RT_TAIL(cpu, pmd_ssg_envelope_body);
    // MOV CH,[31B3h]; SUB CH,[3154h]; JZ ret
    cpu->cycles += 3;
    rt_set_hi(&cpu->cx, pmdb2_sub8(cpu, pmdb2_var8(cpu, PMD_TICK_COUNT), pmdb2_var8(cpu, PMD_STEP_TICK)));
    if (rt_jnz(cpu)) {
        do {
            // CALL 1EA8h; DEC CH; JNZ
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, pmd_ssg_envelope_body, 0x1EA3);
            cpu->cycles += 2;
            rt_set_hi(&cpu->cx, pmdb2_dec8(cpu, rt_hi(cpu->cx)));
            pmdb2_poll(cpu, 0x1EA5);
        } while (rt_jnz(cpu));
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Extended envelope step.

// A phase's counter C (the byte at `counter`): waiting while C - 1 is
// negative (counting up while the phase's rate is non-zero). Returns C when
// it moves the level, -1 when it waited.
static int phase_counter(CpuState* cpu, uint16_t counter, uint16_t rate) {
    // MOV AL,[DI+counter]; DEC AL; JNS move; CMP BYTE [DI+rate],0; JZ ret; INC BYTE [DI+counter]; RET
    cpu->cycles += 3;
    uint8_t c = pmdb2_rec8(cpu, counter);
    rt_set_al(cpu, pmdb2_dec8(cpu, c));
    if (!rt_js(cpu)) return c;
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, rate), 0);
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        pmdb2_rec_put8(cpu, counter, pmdb2_inc8(cpu, c));
    }
    return -1;
}

// Level := level - C with AL = C - 1 from the counter test, 0 when that
// borrows: INC AL; SUB [DI+2Dh],AL; JNC; MOV BYTE [DI+2Dh],0.
static void level_minus_floor(CpuState* cpu) {
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_inc8(cpu, rt_al(cpu)));
    pmdb2_rec_put8(cpu, PMD_PART_ENV_LEVEL, pmdb2_sub8(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_LEVEL), rt_al(cpu)));
    if (rt_jc(cpu)) {
        cpu->cycles += 1;
        pmdb2_rec_put8(cpu, PMD_PART_ENV_LEVEL, 0);
    }
}

// AL := rate - 16, doubled when negative: MOV AL,[DI+rate]; SUB AL,16; JNS; ADD AL,AL.
static void doubled_counter(CpuState* cpu, uint16_t rate) {
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_sub8(cpu, pmdb2_rec8(cpu, rate), 16));
    if (rt_js(cpu)) {
        cpu->cycles += 1;
        rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), rt_al(cpu)));
    }
}

void pmdb2_1f05(CpuState* cpu) {
    // MOV AH,[DI+22h]; OR AH,AH; JZ ret
    cpu->cycles += 3;
    rt_set_ah(cpu, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_PHASE)));
    uint8_t phase = rt_ah(cpu);
    if (phase == 0) goto done;
    // CMP AH,1; JNZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, phase, 1);
    if (phase == 1) {
        // Attack: the level up by C; at 15 the decay (or the sustain).
        if (phase_counter(cpu, PMD_PART_ENV_C_AR, PMD_PART_ENV_AR) < 0) goto done;
        // INC AL; ADD AL,[DI+2Dh]; MOV [DI+2Dh],AL; CMP AL,0Fh; JAE
        cpu->cycles += 5;
        rt_set_al(cpu, pmdb2_inc8(cpu, rt_al(cpu)));
        rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), pmdb2_rec8(cpu, PMD_PART_ENV_LEVEL)));
        pmdb2_rec_put8(cpu, PMD_PART_ENV_LEVEL, rt_al(cpu));
        pmdb2_cmp8(cpu, rt_al(cpu), 0x0F);
        if (rt_jc(cpu)) {
            // MOV AL,[DI+23h]; SUB AL,16; MOV [DI+29h],AL
            cpu->cycles += 3;
            rt_set_al(cpu, pmdb2_sub8(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_AR), 16));
            pmdb2_rec_put8(cpu, PMD_PART_ENV_C_AR, rt_al(cpu));
            goto done;
        }
        // MOV BYTE [DI+2Dh],0Fh; MOV BYTE [DI+22h],2; CMP BYTE [DI+27h],0Fh; JNZ; MOV BYTE [DI+22h],3
        cpu->cycles += 4;
        pmdb2_rec_put8(cpu, PMD_PART_ENV_LEVEL, 0x0F);
        pmdb2_rec_put8(cpu, PMD_PART_ENV_PHASE, 2);
        pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_SUSTAIN), 0x0F);
        if (rt_jz(cpu)) {
            cpu->cycles += 1;
            pmdb2_rec_put8(cpu, PMD_PART_ENV_PHASE, 3);
        }
        goto done;
    }
    // CMP AH,2; JNZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, phase, 2);
    if (phase == 2) {
        // Decay: the level down by C, stopping at the sustain level.
        if (phase_counter(cpu, PMD_PART_ENV_C_DR, PMD_PART_ENV_DR) < 0) goto done;
        // INC AL; SUB [DI+2Dh],AL; JC end
        cpu->cycles += 3;
        rt_set_al(cpu, pmdb2_inc8(cpu, rt_al(cpu)));
        pmdb2_rec_put8(cpu, PMD_PART_ENV_LEVEL, pmdb2_sub8(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_LEVEL), rt_al(cpu)));
        int end = rt_jc(cpu);
        if (!end) {
            // MOV AL,[DI+2Dh]; CMP AL,[DI+27h]; JB end
            cpu->cycles += 3;
            rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_LEVEL));
            pmdb2_cmp8(cpu, rt_al(cpu), pmdb2_rec8(cpu, PMD_PART_ENV_SUSTAIN));
            end = rt_jc(cpu);
        }
        if (end) {
            // MOV AL,[DI+27h]; MOV [DI+2Dh],AL; MOV BYTE [DI+22h],3
            cpu->cycles += 3;
            rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_SUSTAIN));
            pmdb2_rec_put8(cpu, PMD_PART_ENV_LEVEL, rt_al(cpu));
            pmdb2_rec_put8(cpu, PMD_PART_ENV_PHASE, 3);
            goto done;
        }
        // the counter from DR; MOV [DI+2Ah],AL
        doubled_counter(cpu, PMD_PART_ENV_DR);
        cpu->cycles += 1;
        pmdb2_rec_put8(cpu, PMD_PART_ENV_C_DR, rt_al(cpu));
        goto done;
    }
    // CMP AH,3; JNZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, phase, 3);
    if (phase == 3) {
        // Sustain: down by C towards 0.
        if (phase_counter(cpu, PMD_PART_ENV_C_SR, PMD_PART_ENV_SR) < 0) goto done;
        level_minus_floor(cpu);
        // the counter from SR; MOV [DI+2Bh],AL
        doubled_counter(cpu, PMD_PART_ENV_SR);
        cpu->cycles += 1;
        pmdb2_rec_put8(cpu, PMD_PART_ENV_C_SR, rt_al(cpu));
    } else {
        // Release: down by C to 0.
        if (phase_counter(cpu, PMD_PART_ENV_C_RR, PMD_PART_ENV_RR) < 0) goto done;
        level_minus_floor(cpu);
        // MOV AL,[DI+26h]; ADD AL,AL; SUB AL,16; MOV [DI+2Ch],AL
        cpu->cycles += 4;
        uint8_t rr = pmdb2_rec8(cpu, PMD_PART_ENV_RR);
        rt_set_al(cpu, pmdb2_sub8(cpu, pmdb2_add8(cpu, rr, rr), 16));
        pmdb2_rec_put8(cpu, PMD_PART_ENV_C_RR, rt_al(cpu));
    }
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
