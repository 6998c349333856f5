// Pitch of a part: the transposition and detune commands, the note
// transposer, the FM frequency word of a note and the per-tick portamento
// step.
#include "translated/ja/pmdb2/pmdb2_part.h"

// ---------------------------------------------------------------------------
// Transposition and detune commands.

void pmdb2_146c(CpuState* cpu) {
    // LODSB; MOV [DI+13h],AL; RET
    cpu->cycles += 3;
    pmdb2_lodsb(cpu);
    pmdb2_rec_put8(cpu, PMD_PART_TRANSPOSE, rt_al(cpu));
    rt_ret(cpu, 0);
}

void pmdb2_1475(CpuState* cpu) {
    // MOV [DI+13h],AL; RET
    cpu->cycles += 2;
    pmdb2_rec_put8(cpu, PMD_PART_TRANSPOSE, rt_al(cpu));
    rt_ret(cpu, 0);
}

void pmdb2_1471(CpuState* cpu) {
    // LODSB; ADD AL,[DI+13h]
    cpu->cycles += 2;
    pmdb2_lodsb(cpu);
    rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), pmdb2_rec8(cpu, PMD_PART_TRANSPOSE)));
    RT_TAIL(cpu, pmdb2_1475);
}

void pmdb2_13fb(CpuState* cpu) {
    // LODSW; MOV [DI+8],AX; RET
    cpu->cycles += 3;
    pmdb2_lodsw(cpu);
    pmdb2_rec_put16(cpu, PMD_PART_DETUNE, cpu->ax);
    rt_ret(cpu, 0);
}

void pmdb2_1400(CpuState* cpu) {
    // LODSW; ADD [DI+8],AX; RET
    cpu->cycles += 3;
    pmdb2_lodsw(cpu);
    pmdb2_rec_put16(cpu, PMD_PART_DETUNE, pmdb2_add16(cpu, pmdb2_rec16(cpu, PMD_PART_DETUNE), cpu->ax));
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The note byte AL moved by +13h semitones: octave in the high nibble,
// semitone in the low one. Only the byte 0Fh itself is kept as a rest; an
// octave below 0 gives FFh.

void pmdb2_16aa(CpuState* cpu) {
    // CMP AL,0Fh; JNZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, rt_al(cpu), 0x0F);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV DL,[DI+13h]; OR DL,DL; JZ 16AEh
    cpu->cycles += 3;
    rt_set_dl(cpu, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_TRANSPOSE)));
    pmdb2_poll(cpu, 0x16B4);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV BL,AL; AND BL,0Fh; MOV BH,AL; AND BH,0F0h; ROR BH,1 (four
    // times); OR DL,DL; JNS up
    cpu->cycles += 10;
    rt_set_lo(&cpu->bx, (uint8_t)(rt_al(cpu) & 0x0F));
    rt_set_hi(&cpu->bx, (uint8_t)(rt_al(cpu) >> 4));
    pmdb2_logic8(cpu, rt_dl(cpu));
    if (rt_js(cpu)) {
        // ADD BL,DL; then JC out; DEC BH; ADD BL,0Ch; JMP back to the JC
        cpu->cycles += 2;
        rt_set_lo(&cpu->bx, pmdb2_add8(cpu, rt_lo(cpu->bx), rt_dl(cpu)));
        while (!rt_jc(cpu)) {
            cpu->cycles += 3;
            rt_set_hi(&cpu->bx, (uint8_t)(rt_hi(cpu->bx) - 1));
            rt_set_lo(&cpu->bx, pmdb2_add8(cpu, rt_lo(cpu->bx), 0x0C));
            pmdb2_poll(cpu, 0x16D5);
            cpu->cycles += 1;
        }
    } else {
        // ADD BL,DL; then while BL >= 0Ch: INC BH; SUB BL,0Ch
        cpu->cycles += 1;
        rt_set_lo(&cpu->bx, (uint8_t)(rt_lo(cpu->bx) + rt_dl(cpu)));
        for (;;) {
            cpu->cycles += 2;
            pmdb2_cmp8(cpu, rt_lo(cpu->bx), 0x0C);
            if (rt_jc(cpu)) break;
            cpu->cycles += 3;
            rt_set_hi(&cpu->bx, pmdb2_inc8(cpu, rt_hi(cpu->bx)));
            rt_set_lo(&cpu->bx, pmdb2_sub8(cpu, rt_lo(cpu->bx), 0x0C));
            pmdb2_poll(cpu, 0x16F0);
        }
    }
    // MOV AL,BH; ROR AL,1 (four times); OR AL,BL; RET (each way its own copy)
    cpu->cycles += 7;
    uint8_t oct = rt_hi(cpu->bx);
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)((oct >> 4 | oct << 4) | rt_lo(cpu->bx))));
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Word +06h := the FM frequency word of note AL: the F-number of its semitone
// from the table at 2AD5h, the octave's low three bits as the block.

static void fm_note_pitch_from(CpuState* cpu) {
    // CMP AH,0Fh; JNZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, rt_ah(cpu), 0x0F);
    if (rt_jz(cpu)) {
        // MOV WORD [DI+6],0; RET
        cpu->cycles += 2;
        pmdb2_rec_put16(cpu, PMD_PART_PITCH, 0);
        rt_ret(cpu, 0);
        return;
    }
    // MOV CH,AL; ROR CH,1; AND CH,38h; MOV BH,0; MOV BL,AL; AND BL,0Fh;
    // ADD BX,BX; MOV AX,[BX+2AD5h]; OR AH,CH; MOV [DI+6],AX; RET
    cpu->cycles += 11;
    rt_set_hi(&cpu->cx, (uint8_t)(rt_ror8(cpu, rt_al(cpu), 1) & 0x38));
    cpu->bx = (uint16_t)(rt_al(cpu) & 0x0F);
    cpu->bx = pmdb2_add16(cpu, cpu->bx, cpu->bx);
    cpu->ax = pmdb2_var16(cpu, (uint16_t)(cpu->bx + PMD_FNUMBER_TABLE));
    rt_set_ah(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_ah(cpu) | rt_hi(cpu->cx))));
    pmdb2_rec_put16(cpu, PMD_PART_PITCH, cpu->ax);
    rt_ret(cpu, 0);
}

void pmdb2_16ff(CpuState* cpu) {
    // MOV AH,AL; AND AH,0Fh
    cpu->cycles += 2;
    rt_set_ah(cpu, pmdb2_logic8(cpu, rt_al(cpu) & 0x0F));
    fm_note_pitch_from(cpu);
}

void pmdb2_1704(CpuState* cpu) { fm_note_pitch_from(cpu); }

// ---------------------------------------------------------------------------
// One portamento step: +0Ch += +0Eh, and the remainder +10h moved one unit
// toward 0 while +0Ch moves one more.

void pmdb2_118b(CpuState* cpu) {
    // MOV AX,[DI+0Eh]; ADD [DI+0Ch],AX; MOV AX,[DI+10h]; OR AX,AX; JZ ret
    cpu->cycles += 5;
    cpu->ax = pmdb2_rec16(cpu, PMD_PART_PORTA_STEP);
    pmdb2_rec_put16(cpu, PMD_PART_PORTA, (uint16_t)(pmdb2_rec16(cpu, PMD_PART_PORTA) + cpu->ax));
    cpu->ax = pmdb2_logic16(cpu, pmdb2_rec16(cpu, PMD_PART_PORTA_REST));
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // JS; DEC WORD [DI+10h]; INC WORD [DI+0Ch]; RET (or INC, DEC)
    cpu->cycles += 4;
    int down = rt_js(cpu);
    pmdb2_rec_put16(cpu, PMD_PART_PORTA_REST,
                    down ? pmdb2_inc16(cpu, cpu->ax) : pmdb2_dec16(cpu, cpu->ax));
    uint16_t porta = pmdb2_rec16(cpu, PMD_PART_PORTA);
    pmdb2_rec_put16(cpu, PMD_PART_PORTA, down ? pmdb2_dec16(cpu, porta) : pmdb2_inc16(cpu, porta));
    rt_ret(cpu, 0);
}
