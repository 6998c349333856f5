// FM channel and register commands: the slot masks of a part, the extra
// parts on FM channel 3, its slot detunes and special mode, LFO sensitivity
// and output sides (with the copies of the parts sharing channel 3), the
// hardware LFO, the voice command and the raw register write.
#include "translated/ja/pmdb2/pmdb2_part.h"

// The records that share FM channel 3 of the first bank.
static const uint16_t channel3_records[4] = {PMD_REC_FM3, PMD_REC_FM3_EXTRA1, PMD_REC_FM3_EXTRA2,
                                             PMD_REC_FM3_EXTRA3};

// CMP BYTE [313Ch],3; JNZ; CMP BYTE [3141h],0: 1 on FM channel 3 of the first bank.
static int on_channel3(CpuState* cpu) {
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_CHANNEL), 3);
    if (rt_jnz(cpu)) return 0;
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_BANK), 0);
    return rt_jz(cpu);
}

// ---------------------------------------------------------------------------
// Volume slot mask.

// ROL AL,1 (n times); OR AL,0Fh; MOV [DI+3Dh],AL; RET.
static void volume_slots(CpuState* cpu, int rotations) {
    cpu->cycles += (uint64_t)rotations + 3;
    for (int i = 0; i < rotations; i++) rt_set_al(cpu, (uint8_t)rt_rol8(cpu, rt_al(cpu), 1));
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) | 0x0F)));
    pmdb2_rec_put8(cpu, PMD_PART_LFO_SLOTS, rt_al(cpu));
    rt_ret(cpu, 0);
}

void pmdb2_0f2d(CpuState* cpu) {
    // LODSB; AND AL,0Fh; JNZ
    cpu->cycles += 3;
    pmdb2_lodsb(cpu);
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x0F)));
    if (rt_jz(cpu)) {
        // MOV AL,[DI+33h]; MOV [DI+3Dh],AL; RET
        cpu->cycles += 3;
        rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_CARRIERS));
        pmdb2_rec_put8(cpu, PMD_PART_LFO_SLOTS, rt_al(cpu));
        rt_ret(cpu, 0);
        return;
    }
    volume_slots(cpu, 4);
}

void pmdb2_0f36(CpuState* cpu) { volume_slots(cpu, 2); }

// ---------------------------------------------------------------------------
// Extra parts on FM channel 3.

void pmdb2_0f77(CpuState* cpu) {
    // MOV [DI],AX; MOV BYTE [DI+4],1; MOV BYTE [DI+12h],6Ch; MOV BX,3292h;
    // MOV AL,[BX+2Fh]; MOV [DI+2Fh],AL; RET
    cpu->cycles += 7;
    pmdb2_rec_put16(cpu, PMD_PART_POINTER, cpu->ax);
    pmdb2_rec_put8(cpu, PMD_PART_LENGTH, 1);
    pmdb2_rec_put8(cpu, PMD_PART_VOLUME, 0x6C);
    cpu->bx = PMD_REC_FM3;
    rt_set_al(cpu, pmdb2_var8(cpu, (uint16_t)(cpu->bx + PMD_PART_SIDES)));
    pmdb2_rec_put8(cpu, PMD_PART_SIDES, rt_al(cpu));
    rt_ret(cpu, 0);
}

void pmdb2_0f47(CpuState* cpu) {
    // PUSH DI; three times: LODSW; OR AX,AX; JZ; ADD AX,[3186h]; MOV DI,record; CALL 0F77h
    cpu->cycles += 1;
    pmdb2_push16(cpu, cpu->di);
    static const uint16_t returns[3] = {0x0F57, 0x0F66, 0x0F75};
    for (int i = 0; i < 3; i++) {
        cpu->cycles += 3;
        pmdb2_lodsw(cpu);
        cpu->ax = pmdb2_logic16(cpu, cpu->ax);
        if (rt_jz(cpu)) continue;
        cpu->cycles += 3;
        cpu->ax = pmdb2_add16(cpu, cpu->ax, pmdb2_var16(cpu, PMD_MUSIC_AREA));
        cpu->di = channel3_records[i + 1];
        RT_NEAR_CALL(cpu, pmd_start_extra_part, returns[i]);
    }
    // POP DI; RET
    cpu->cycles += 2;
    cpu->di = pmdb2_pop16(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Slot detunes and the special mode of channel 3.

void pmdb2_107f(CpuState* cpu) {
    // MOV AH,1; CMP BYTE [3156h],1; JZ; CMP BYTE [DI+38h],0F0h; JNZ; MOV AH,0
    cpu->cycles += 3;
    rt_set_ah(cpu, 1);
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_CH3_DETUNED), 1);
    if (rt_jnz(cpu)) {
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_SLOTS), 0xF0);
        if (rt_jz(cpu)) {
            cpu->cycles += 1;
            rt_set_ah(cpu, 0);
        }
    }
    // CMP AH,[314Ah]; JZ ret
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, rt_ah(cpu), pmdb2_var8(cpu, PMD_CH3_MODE));
    if (rt_jnz(cpu)) {
        // MOV [314Ah],AH; MOV DH,27h; ROR AH,1; ROR AH,1; OR AH,0Fh; MOV DL,AH; CALL 2107h
        cpu->cycles += 7;
        pmdb2_put8(cpu, PMD_CH3_MODE, rt_ah(cpu));
        rt_set_dh(cpu, 0x27);
        rt_set_ah(cpu, (uint8_t)rt_ror8(cpu, rt_ah(cpu), 1));
        rt_set_ah(cpu, (uint8_t)rt_ror8(cpu, rt_ah(cpu), 1));
        rt_set_ah(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_ah(cpu) | 0x0F)));
        rt_set_dl(cpu, rt_ah(cpu));
        RT_NEAR_CALL(cpu, pmd_write_opna, 0x10A8);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The two detune commands: add (1) or store (0) the word into the slots of
// the mask; on any channel but FM channel 3 of the first bank the three
// operand bytes are skipped, by a JMP to 0F29h (out of a short jump's reach)
// that a conditional jump steps over; the JMP's offset is the polling point.
static void fm3_detune(CpuState* cpu, int add, uint16_t poll_channel, uint16_t poll_bank) {
    // CMP BYTE [313Ch],3; JZ; JMP 0F29h
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_CHANNEL), 3);
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        pmdb2_poll(cpu, poll_channel);
        RT_TAIL(cpu, pmdb2_0f29);
    }
    // CMP BYTE [3141h],1; JNZ; JMP 0F29h
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_BANK), 1);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        pmdb2_poll(cpu, poll_bank);
        RT_TAIL(cpu, pmdb2_0f29);
    }
    // LODSB; MOV BL,AL; LODSW
    cpu->cycles += 3;
    pmdb2_lodsb(cpu);
    rt_set_lo(&cpu->bx, rt_al(cpu));
    pmdb2_lodsw(cpu);
    for (int i = 0; i < 4; i++) {
        // ROR BL,1; JNC; ADD [detune],AX (or MOV)
        cpu->cycles += 2;
        rt_set_lo(&cpu->bx, (uint8_t)rt_ror8(cpu, rt_lo(cpu->bx), 1));
        if (rt_jnc(cpu)) continue;
        cpu->cycles += 1;
        uint16_t at = (uint16_t)(PMD_SLOT_DETUNES + 2 * i);
        pmdb2_put16(cpu, at, add ? pmdb2_add16(cpu, pmdb2_var16(cpu, at), cpu->ax) : cpu->ax);
    }
    // The adding form reaches the shared rest by a JMP.
    if (add) cpu->cycles += 1;
    // MOV AX,[31E2h]; OR AX,[31E4h]; OR AX,[31E6h]; OR AX,[31E8h]; JZ; MOV AL,1; MOV [3156h],AL
    cpu->cycles += 6;
    uint16_t any = 0;
    for (int i = 0; i < 4; i++) any = (uint16_t)(any | pmdb2_var16(cpu, (uint16_t)(PMD_SLOT_DETUNES + 2 * i)));
    cpu->ax = pmdb2_logic16(cpu, any);
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        rt_set_al(cpu, 1);
    }
    pmdb2_put8(cpu, PMD_CH3_DETUNED, rt_al(cpu));
    RT_TAIL(cpu, pmd_update_fm3_mode);
}

void pmdb2_0ffb(CpuState* cpu) { fm3_detune(cpu, 1, 0x1002, 0x100C); }
void pmdb2_1035(CpuState* cpu) { fm3_detune(cpu, 0, 0x103C, 0x1046); }

// ---------------------------------------------------------------------------
// Slot mask.

void pmdb2_10ff(CpuState* cpu) {
    // XOR AH,AH; MOV AL,[DI+38h]; four times ROL AL,1; JNC; OR AH,bits
    cpu->cycles += 2;
    rt_set_ah(cpu, pmdb2_logic8(cpu, 0));
    rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_SLOTS));
    static const uint8_t bits[4] = {0x11, 0x44, 0x22, 0x88};
    for (int i = 0; i < 4; i++) {
        cpu->cycles += 2;
        rt_set_al(cpu, (uint8_t)rt_rol8(cpu, rt_al(cpu), 1));
        if (rt_jc(cpu)) {
            cpu->cycles += 1;
            rt_set_ah(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_ah(cpu) | bits[i])));
        }
    }
    // MOV [DI+39h],AH; RET
    cpu->cycles += 2;
    pmdb2_rec_put8(cpu, PMD_PART_SLOT_MASK, rt_ah(cpu));
    rt_ret(cpu, 0);
}

void pmdb2_10a9(CpuState* cpu) {
    // LODSB; MOV AH,AL; AND AL,0Fh; JZ from the voice
    cpu->cycles += 4;
    pmdb2_lodsb(cpu);
    rt_set_ah(cpu, rt_al(cpu));
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x0F)));
    if (rt_jnz(cpu)) {
        // ROL AL,1 (four times); JMP to the stores
        cpu->cycles += 5;
        for (int i = 0; i < 4; i++) rt_set_al(cpu, (uint8_t)rt_rol8(cpu, rt_al(cpu), 1));
    } else {
        if (on_channel3(cpu)) {
            // MOV AL,[3162h]
            cpu->cycles += 1;
            rt_set_al(cpu, pmdb2_var8(cpu, PMD_CH3_ALGORITHM));
        } else {
            // PUSH AX; MOV DL,[DI+31h]; CALL 1C35h; POP AX; MOV AL,[BX+18h]
            cpu->cycles += 3;
            pmdb2_push16(cpu, cpu->ax);
            rt_set_dl(cpu, pmdb2_rec8(cpu, PMD_PART_VOICE));
            RT_NEAR_CALL(cpu, pmd_fm_voice_find, 0x10D9);
            cpu->cycles += 2;
            cpu->ax = pmdb2_pop16(cpu);
            rt_set_al(cpu, pmdb2_var8(cpu, (uint16_t)(cpu->bx + 0x18)));
        }
        // AND AL,7; MOV BX,2B1Dh; ADD BL,AL... MOV AL,[BX]
        cpu->cycles += 4;
        cpu->bx = pmdb2_add16(cpu, PMD_CARRIER_TABLE, (uint16_t)(rt_al(cpu) & 7));
        rt_set_al(cpu, pmdb2_var8(cpu, cpu->bx));
    }
    // MOV [DI+33h],AL; AND AH,0F0h; MOV [DI+38h],AH
    cpu->cycles += 3;
    pmdb2_rec_put8(cpu, PMD_PART_CARRIERS, rt_al(cpu));
    rt_set_ah(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_ah(cpu) & 0xF0)));
    pmdb2_rec_put8(cpu, PMD_PART_SLOTS, rt_ah(cpu));
    if (on_channel3(cpu)) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_update_fm3_mode, 0x10FF);
    }
    RT_TAIL(cpu, pmd_slot_key_bits);
}

// ---------------------------------------------------------------------------
// Channel register B4h-B6h: LFO sensitivity and output sides.

// +2Fh := AL, and on channel 3 of the first bank the same into the +2Fh of
// the four records that share it (DI saved around them).
static void store_sides(CpuState* cpu) {
    cpu->cycles += 1;
    pmdb2_rec_put8(cpu, PMD_PART_SIDES, rt_al(cpu));
    if (!on_channel3(cpu)) return;
    // PUSH DI; four times MOV DI,record; MOV [DI+2Fh],AL; POP DI
    cpu->cycles += 10;
    pmdb2_push16(cpu, cpu->di);
    for (uint16_t r : channel3_records) pmdb2_put8(cpu, (uint16_t)(r + PMD_PART_SIDES), rt_al(cpu));
    cpu->di = pmdb2_pop16(cpu);
}

// DL := AL; DH := 313Ch + B3h.
static void sides_register(CpuState* cpu) {
    cpu->cycles += 3;
    rt_set_dl(cpu, rt_al(cpu));
    rt_set_dh(cpu, pmdb2_add8(cpu, pmdb2_var8(cpu, PMD_CHANNEL), 0xB3));
}

void pmdb2_129d(CpuState* cpu) {
    // LODSB; CMP BYTE [DI+3Bh],0; JZ; RET
    cpu->cycles += 3;
    pmdb2_lodsb(cpu);
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE), 0);
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV AH,[DI+2Fh]; AND AH,0C0h; OR AL,AH; the stores; JMP 2155h
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) | (pmdb2_rec8(cpu, PMD_PART_SIDES) & 0xC0))));
    store_sides(cpu);
    sides_register(cpu);
    RT_TAIL(cpu, pmd_write_opna_cur);
}

void pmdb2_1555(CpuState* cpu) {
    // LODSB; ROR AL,1; ROR AL,1; AND AL,0C0h; MOV AH,[DI+2Fh]; AND AH,3Fh; OR AL,AH
    cpu->cycles += 7;
    pmdb2_lodsb(cpu);
    rt_set_al(cpu, (uint8_t)rt_ror8(cpu, rt_al(cpu), 1));
    rt_set_al(cpu, (uint8_t)rt_ror8(cpu, rt_al(cpu), 1));
    rt_set_ah(cpu, (uint8_t)(pmdb2_rec8(cpu, PMD_PART_SIDES) & 0x3F));
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)((rt_al(cpu) & 0xC0) | rt_ah(cpu))));
    store_sides(cpu);
    sides_register(cpu);
    // CMP BYTE [DI+3Bh],0; JNZ ret; CALL 2155h; RET
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE), 0);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_write_opna_cur, 0x15A2);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Hardware LFO, voice, raw register.

void pmdb2_12e5(CpuState* cpu) {
    // LODSB; CMP BYTE [DI+3Bh],0; JZ; RET; MOV DH,22h; MOV DL,AL; JMP 2107h
    cpu->cycles += 3;
    pmdb2_lodsb(cpu);
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE), 0);
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 3;
    cpu->dx = (uint16_t)(0x2200 | rt_al(cpu));
    RT_TAIL(cpu, pmd_write_opna);
}

void pmdb2_13a8(CpuState* cpu) {
    // LODSB; MOV [DI+31h],AL; MOV DL,AL; CMP BYTE [DI+3Bh],0; JNZ; JMP 1B82h
    cpu->cycles += 5;
    pmdb2_lodsb(cpu);
    pmdb2_rec_put8(cpu, PMD_PART_VOICE, rt_al(cpu));
    rt_set_dl(cpu, rt_al(cpu));
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE), 0);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        RT_TAIL(cpu, pmd_fm_voice_load);
    }
    // A muted part only records the voice number.
    on_channel3(cpu);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_152d(CpuState* cpu) {
    // LODSW; MOV DH,AL; MOV DL,AH; CALL 2155h; RET
    cpu->cycles += 4;
    pmdb2_lodsw(cpu);
    cpu->dx = (uint16_t)(rt_al(cpu) << 8 | rt_ah(cpu));
    RT_NEAR_CALL(cpu, pmd_write_opna_cur, 0x1535);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
