// SSG channel output of the part at DI: the tone period of a note, the tone
// registers with detune, portamento and pitch LFO (directly or in
// proportion to the period), the volume register with the two envelope
// kinds, reduction, fade and volume LFO, and the mixer bits of key-on and
// the release of key-off.
#include "translated/ja/pmdb2/pmdb2_part.h"

enum : uint16_t {
    PMD_SSG_PERIOD_TABLE = 0x2AED,  // 12 words, one per note of octave 0
};

// ---------------------------------------------------------------------------
// Note to period.

// From the table lookup on: BL = note, CL = octave.
static void note_period_lookup(CpuState* cpu) {
    // MOV BH,0; ADD BX,BX; MOV AX,[BX+2AEDh]; SHR AX,CL; ADC AX,0; MOV [DI+6],AX; RET
    cpu->cycles += 7;
    rt_set_hi(&cpu->bx, 0);
    cpu->bx = pmdb2_add16(cpu, cpu->bx, cpu->bx);
    cpu->ax = pmdb2_var16(cpu, (uint16_t)(cpu->bx + PMD_SSG_PERIOD_TABLE));
    // A count of 0 shifts nothing and leaves CF as ADD BX,BX left it (clear).
    cpu->ax = rt_shr16(cpu, cpu->ax, rt_lo(cpu->cx));
    cpu->ax = pmdb2_adc16(cpu, cpu->ax, 0);
    pmdb2_rec_put16(cpu, PMD_PART_PITCH, cpu->ax);
    rt_ret(cpu, 0);
}

void pmdb2_1729(CpuState* cpu) {
    // MOV AH,AL; AND AH,0Fh; CMP AH,0Fh; JZ 1723h: a rest goes back to the
    // FM note pitch's MOV WORD [DI+6],0; RET, a polling point when taken
    // (it continues in that routine's code)
    cpu->cycles += 4;
    rt_set_ah(cpu, (uint8_t)(rt_al(cpu) & 0x0F));
    pmdb2_cmp8(cpu, rt_ah(cpu), 0x0F);
    if (rt_jz(cpu)) {
        pmdb2_poll(cpu, 0x1731);
        cpu->cycles += 2;
        pmdb2_rec_put16(cpu, PMD_PART_PITCH, 0);
        rt_ret(cpu, 0);
        return;
    }
    // MOV CL,AL; ROR CL,1 (four times); AND CL,0Fh; MOV BL,AL; AND BL,0Fh
    cpu->cycles += 8;
    uint8_t al = rt_al(cpu);
    rt_set_lo(&cpu->cx, pmdb2_logic8(cpu, (uint8_t)((al >> 4 | al << 4) & 0x0F)));
    rt_set_lo(&cpu->bx, pmdb2_logic8(cpu, (uint8_t)(al & 0x0F)));
    note_period_lookup(cpu);
}

void pmdb2_1745(CpuState* cpu) { note_period_lookup(cpu); }

// ---------------------------------------------------------------------------
// Tone output.

// DX:AX shifted left by four (SHL AX,1; RCL DX,1, four times), then DX
// moved one further from zero: the offset period x factor / 4096.
static void proportion(CpuState* cpu) {
    cpu->cycles += 8;
    for (int i = 0; i < 4; i++) {
        uint16_t carry = cpu->ax >> 15;
        cpu->ax = (uint16_t)(cpu->ax << 1);
        cpu->dx = (uint16_t)(cpu->dx << 1 | carry);
    }
    // OR DX,DX; JS down; INC DX; JMP over (down: DEC DX)
    cpu->cycles += 3;
    pmdb2_logic16(cpu, cpu->dx);
    if (rt_js(cpu)) {
        cpu->dx = pmdb2_dec16(cpu, cpu->dx);
    } else {
        cpu->cycles += 1;
        cpu->dx = pmdb2_inc16(cpu, cpu->dx);
    }
}

// From the pitch LFO of proportional mode on, the period (after the detune)
// on the stack and in AX; then the two registers.
static void pitch_out_lfo(CpuState* cpu) {
    // XOR DX,DX; TEST BYTE [DI+1Ch],1; JZ
    cpu->cycles += 3;
    cpu->dx = pmdb2_logic16(cpu, 0);
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SWITCHES) & 1);
    if (rt_jnz(cpu)) {
        // MOV DX,[DI+0Ah]; OR DX,DX; JZ; IMUL DX; the proportion
        cpu->cycles += 3;
        cpu->dx = pmdb2_logic16(cpu, pmdb2_rec16(cpu, PMD_PART_LFO_VALUE));
        if (rt_jnz(cpu)) {
            cpu->cycles += 1;
            rt_imul16(cpu, cpu->dx);
            proportion(cpu);
        }
    }
    // POP AX; SUB AX,DX
    cpu->cycles += 2;
    cpu->ax = pmdb2_pop16(cpu);
    cpu->ax = pmdb2_sub16(cpu, cpu->ax, cpu->dx);
}

// The two tone registers of channel 313Ch from AX.
static void tone_write(CpuState* cpu) {
    // MOV DH,[313Ch]; DEC DH; ADD DH,DH; MOV DL,AL; PUSHF; CLI; CALL 2107h
    cpu->cycles += 7;
    rt_set_dh(cpu, (uint8_t)(pmdb2_var8(cpu, PMD_CHANNEL) - 1));
    rt_set_dh(cpu, pmdb2_add8(cpu, rt_dh(cpu), rt_dh(cpu)));
    rt_set_dl(cpu, rt_al(cpu));
    rt_pushf(cpu);
    rt_cli(cpu);
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x1911);
    // INC DH; MOV DL,AH; CALL 2107h
    cpu->cycles += 3;
    rt_set_dh(cpu, pmdb2_inc8(cpu, rt_dh(cpu)));
    rt_set_dl(cpu, rt_ah(cpu));
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x1918);
    // POPF; RET
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

void pmdb2_1891(CpuState* cpu) {
    // MOV AX,[DI+6]; OR AX,AX; JZ ret
    cpu->cycles += 3;
    cpu->ax = pmdb2_logic16(cpu, pmdb2_rec16(cpu, PMD_PART_PITCH));
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // ADD AX,[DI+0Ch]; TEST BYTE [DI+2Eh],1; JNZ proportional
    cpu->cycles += 3;
    cpu->ax = (uint16_t)(cpu->ax + pmdb2_rec16(cpu, PMD_PART_PORTA));
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_OPTIONS) & 1);
    if (rt_jz(cpu)) {
        // SUB AX,[DI+8]; TEST BYTE [DI+1Ch],1; JZ write; SUB AX,[DI+0Ah]; JMP write
        cpu->cycles += 3;
        cpu->ax = (uint16_t)(cpu->ax - pmdb2_rec16(cpu, PMD_PART_DETUNE));
        pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SWITCHES) & 1);
        if (rt_jnz(cpu)) {
            cpu->cycles += 2;
            cpu->ax = pmdb2_sub16(cpu, cpu->ax, pmdb2_rec16(cpu, PMD_PART_LFO_VALUE));
        }
        tone_write(cpu);
        return;
    }
    // PUSH AX; MOV BX,[DI+8]; OR BX,BX; JZ lfo; IMUL BX
    cpu->cycles += 4;
    pmdb2_push16(cpu, cpu->ax);
    cpu->bx = pmdb2_logic16(cpu, pmdb2_rec16(cpu, PMD_PART_DETUNE));
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        rt_imul16(cpu, cpu->bx);
        RT_TAIL(cpu, pmdb2_18ba);
    }
    pitch_out_lfo(cpu);
    tone_write(cpu);
}

void pmdb2_18ba(CpuState* cpu) {
    proportion(cpu);
    // POP AX; SUB AX,DX; PUSH AX
    cpu->cycles += 3;
    cpu->ax = pmdb2_pop16(cpu);
    cpu->ax = pmdb2_sub16(cpu, cpu->ax, cpu->dx);
    pmdb2_push16(cpu, cpu->ax);
    pitch_out_lfo(cpu);
    tone_write(cpu);
}

// ---------------------------------------------------------------------------
// Volume output.

// AL := -AL; MUL DL; MOV DL,AH: DL scaled by (256 - AL) / 256.
static void scale_dl(CpuState* cpu, uint8_t by) {
    cpu->cycles += 3;
    rt_set_al(cpu, rt_flags_neg8(cpu, by));
    rt_mul8(cpu, rt_dl(cpu));
    rt_set_dl(cpu, rt_ah(cpu));
}

void pmdb2_19d9(CpuState* cpu) {
    // CMP BYTE [DI+21h],3; JZ ret; CMP BYTE [DI+21h],0FFh; JNZ; CMP BYTE [DI+22h],0; JZ ret
    cpu->cycles += 2;
    uint8_t state = pmdb2_rec8(cpu, PMD_PART_ENVELOPE);
    pmdb2_cmp8(cpu, state, 3);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, state, 0xFF);
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_PHASE), 0);
        if (rt_jz(cpu)) {
            cpu->cycles += 1;
            rt_ret(cpu, 0);
            return;
        }
    }
    // MOV AL,[DI+1Dh]; OR AL,AL; JZ own; DEC AL; JMP (own: MOV AL,[DI+12h]);
    // MOV DL,AL
    cpu->cycles += 5;
    rt_set_al(cpu, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_NOTE_VOLUME)));
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        rt_set_al(cpu, pmdb2_dec8(cpu, rt_al(cpu)));
    } else {
        rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_VOLUME));
    }
    rt_set_dl(cpu, rt_al(cpu));
    // The SSG volume reduction and the whole fade level.
    static const uint16_t scales[2] = {PMD_SSG_VOLUME_DOWN, PMD_FADE_LEVEL};
    for (uint16_t scale : scales) {
        cpu->cycles += 3;
        rt_set_al(cpu, pmdb2_logic8(cpu, pmdb2_var8(cpu, scale)));
        if (rt_jnz(cpu)) scale_dl(cpu, rt_al(cpu));
    }
    // OR DL,DL; JZ write
    cpu->cycles += 2;
    pmdb2_logic8(cpu, rt_dl(cpu));
    if (rt_jz(cpu)) goto write;
    cpu->cycles += 2;
    if (state == 0xFF) {
        // MOV AL,DL; MOV DL,[DI+2Dh]; OR DL,DL; JZ write
        cpu->cycles += 4;
        rt_set_al(cpu, rt_dl(cpu));
        rt_set_dl(cpu, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_LEVEL)));
        if (rt_jz(cpu)) goto write;
        // INC DL; MUL DL; MOV DL,AL; SHR DL,1 (four times); ADC DL,0; JMP lfo
        cpu->cycles += 9;
        rt_set_dl(cpu, pmdb2_inc8(cpu, rt_dl(cpu)));
        rt_mul8(cpu, rt_dl(cpu));
        rt_set_dl(cpu, (uint8_t)rt_shr8(cpu, rt_al(cpu), 4));
        rt_set_dl(cpu, pmdb2_adc8(cpu, rt_dl(cpu), 0));
    } else {
        // ADD DL,[DI+2Dh]; JS zero; JZ write; CMP DL,10h; JB; MOV DL,0Fh
        cpu->cycles += 2;
        rt_set_dl(cpu, pmdb2_add8(cpu, rt_dl(cpu), pmdb2_rec8(cpu, PMD_PART_ENV_LEVEL)));
        if (rt_js(cpu)) {
            cpu->cycles += 1;
            rt_set_dl(cpu, 0);
            goto write;
        }
        cpu->cycles += 1;
        if (rt_jz(cpu)) goto write;
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, rt_dl(cpu), 0x10);
        if (rt_jnc(cpu)) {
            cpu->cycles += 1;
            rt_set_dl(cpu, 0x0F);
        }
    }
    // TEST BYTE [DI+1Ch],2; JZ write; MOV DH,0; ADD DX,[DI+0Ah]; JS zero;
    // CMP DX,10h; JB; MOV DL,0Fh
    cpu->cycles += 2;
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SWITCHES) & 2);
    if (rt_jnz(cpu)) {
        cpu->cycles += 3;
        rt_set_dh(cpu, 0);
        cpu->dx = pmdb2_add16(cpu, cpu->dx, pmdb2_rec16(cpu, PMD_PART_LFO_VALUE));
        if (rt_js(cpu)) {
            cpu->cycles += 1;
            rt_set_dl(cpu, 0);
        } else {
            // CMP DX,10h; JB write; MOV DL,0Fh; JMP write
            cpu->cycles += 2;
            pmdb2_cmp16(cpu, cpu->dx, 0x10);
            if (rt_jnc(cpu)) {
                cpu->cycles += 2;
                rt_set_dl(cpu, 0x0F);
            }
        }
    }
write:
    // MOV DH,[313Ch]; ADD DH,7; JMP 2107h
    cpu->cycles += 3;
    rt_set_dh(cpu, pmdb2_add8(cpu, pmdb2_var8(cpu, PMD_CHANNEL), 7));
    RT_TAIL(cpu, pmd_write_opna);
}

// ---------------------------------------------------------------------------
// Key-on, mixer bits, key-off.

void pmdb2_1b12(CpuState* cpu) {
    // MOV CL,[313Ch]; STC; MOV AX,0; RCL AL,CL; MOV AH,AL; SHL AL,1 (three
    // times); OR AH,AL; JMP 217Ch
    cpu->cycles += 10;
    rt_set_lo(&cpu->cx, pmdb2_var8(cpu, PMD_CHANNEL));
    rt_stc(cpu);
    cpu->ax = 0;
    rt_set_al(cpu, (uint8_t)rt_rcl8(cpu, 0, rt_lo(cpu->cx)));
    rt_set_ah(cpu, rt_al(cpu));
    rt_set_al(cpu, (uint8_t)rt_shl8(cpu, rt_al(cpu), 3));
    rt_set_ah(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_ah(cpu) | rt_al(cpu))));
    RT_TAIL(cpu, pmd_read_ssg_mixer);
}

void pmdb2_1ac3(CpuState* cpu) {
    // CMP WORD [DI+6],0; JNZ; RET
    cpu->cycles += 2;
    pmdb2_cmp16(cpu, pmdb2_rec16(cpu, PMD_PART_PITCH), 0);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // CMP BYTE [DI+1Dh],0; JZ; DEC BYTE [313Eh]; JZ; INC BYTE [313Eh];
    // MOV BYTE [DI+1Dh],0; CALL 19D9h
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_NOTE_VOLUME), 0);
    if (rt_jnz(cpu)) {
        cpu->cycles += 2;
        pmdb2_put8(cpu, PMD_ONE_NOTE_VOLUME, pmdb2_dec8(cpu, pmdb2_var8(cpu, PMD_ONE_NOTE_VOLUME)));
        if (rt_jnz(cpu)) {
            cpu->cycles += 3;
            pmdb2_put8(cpu, PMD_ONE_NOTE_VOLUME, pmdb2_inc8(cpu, pmdb2_var8(cpu, PMD_ONE_NOTE_VOLUME)));
            pmdb2_rec_put8(cpu, PMD_PART_NOTE_VOLUME, 0);
            RT_NEAR_CALL(cpu, pmd_ssg_volume_out, 0x1AE1);
        }
    }
    // PUSHF; CLI; CALL 1B12h
    cpu->cycles += 3;
    rt_pushf(cpu);
    rt_cli(cpu);
    RT_NEAR_CALL(cpu, pmd_ssg_mixer_bits, 0x1AE6);
    // OR AL,AH; AND AH,[DI+30h]; NOT AH; AND AL,AH; MOV DL,AL; MOV DH,07h; CALL 2107h
    cpu->cycles += 7;
    rt_set_al(cpu, (uint8_t)(rt_al(cpu) | rt_ah(cpu)));
    rt_set_ah(cpu, (uint8_t)~(rt_ah(cpu) & pmdb2_rec8(cpu, PMD_PART_MIX)));
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) & rt_ah(cpu))));
    cpu->dx = (uint16_t)(0x0700 | rt_al(cpu));
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x1AF6);
    // POPF; MOV DL,[31B5h]; CMP DL,[31B6h]; JZ ret; TEST BYTE [073Bh],80h; JZ ret
    cpu->cycles += 4;
    rt_popf_irq(cpu);
    rt_set_dl(cpu, pmdb2_var8(cpu, PMD_NOISE_WANTED));
    pmdb2_cmp8(cpu, rt_dl(cpu), pmdb2_var8(cpu, PMD_NOISE_WRITTEN));
    if (rt_jnz(cpu)) {
        cpu->cycles += 2;
        pmdb2_logic8(cpu, pmdb2_var8(cpu, PMD_OWN_EFFECT_FLAGS) & 0x80);
        if (rt_jnz(cpu)) {
            // MOV DH,06h; CALL 2107h; MOV [31B6h],DL
            cpu->cycles += 2;
            rt_set_dh(cpu, 0x06);
            RT_NEAR_CALL(cpu, pmd_write_opna, 0x1B0D);
            cpu->cycles += 1;
            pmdb2_put8(cpu, PMD_NOISE_WRITTEN, rt_dl(cpu));
        }
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_1b72(CpuState* cpu) {
    // CMP BYTE [DI+21h],0FFh; JZ; MOV BYTE [DI+21h],2; RET (or MOV BYTE [DI+22h],4; RET)
    cpu->cycles += 4;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_ENVELOPE), 0xFF);
    if (rt_jz(cpu))
        pmdb2_rec_put8(cpu, PMD_PART_ENV_PHASE, 4);
    else
        pmdb2_rec_put8(cpu, PMD_PART_ENVELOPE, 2);
    rt_ret(cpu, 0);
}

void pmdb2_1b6b(CpuState* cpu) {
    // CMP WORD [DI+6],0; JNZ 1B72h; RET
    cpu->cycles += 2;
    pmdb2_cmp16(cpu, pmdb2_rec16(cpu, PMD_PART_PITCH), 0);
    if (rt_jnz(cpu)) RT_TAIL(cpu, pmdb2_1b72);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
