// Channels lent away from the song: masking and unmasking a part (INT 60h),
// the ADPCM effect that plays a sample of the ADPCM memory in place of the
// ADPCM part, and the FM effect on FM channel 6 with its stop.
#include "translated/ja/pmdb2/pmdb2_part.h"

enum : uint16_t {
    PMD_MASK_ROW_SIZE = 3,  // part record index, channel, kind
    PMD_REC_FM6_MUTE = PMD_REC_FM6 + PMD_PART_MUTE,
    PMD_REC_ADPCM_MUTE = PMD_REC_ADPCM + PMD_PART_MUTE,
};

// Kinds of the mask table's rows.
enum { MASK_FM1, MASK_FM2, MASK_SSG, MASK_ADPCM, MASK_SSG_EFFECT };

// 2600h: OR AL,AH; MOV DH,07h; MOV DL,AL; CALL 2107h; POPF; RET.
static void mixer_write(CpuState* cpu) {
    cpu->cycles += 4;
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) | rt_ah(cpu))));
    cpu->dx = (uint16_t)(0x0700 | rt_al(cpu));
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x2609);
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

void pmdb2_2600(CpuState* cpu) { mixer_write(cpu); }

static void ret_now(CpuState* cpu) {
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The row of part AH: its record index, channel and kind (MOV BX,26B8h;
// ADD BL,AH three times, which stays below 100h for AH < 10h), DI := its
// record (MOV BL,DL; MOV BH,0; ADD BX,BX; MOV DI,[BX+31F4h]).
static void mask_record(CpuState* cpu) {
    // MOV AL,[BX+1]; MOV AH,[BX+2]; MOV BL,DL; MOV BH,0; ADD BX,BX; MOV DI,[BX+31F4h]
    cpu->cycles += 6;
    rt_set_al(cpu, pmdb2_var8(cpu, (uint16_t)(cpu->bx + 1)));
    rt_set_ah(cpu, pmdb2_var8(cpu, (uint16_t)(cpu->bx + 2)));
    cpu->bx = pmdb2_add16(cpu, (uint16_t)rt_dl(cpu), (uint16_t)rt_dl(cpu));
    cpu->di = pmdb2_var16(cpu, (uint16_t)(PMD_PART_TABLE + cpu->bx));
}

// The chip work of a mask, by the kind in AH.
static void mask_kind(CpuState* cpu) {
    const uint8_t kind = rt_ah(cpu);
    // CMP AH,4; JZ kind4; JA ret
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, kind, MASK_SSG_EFFECT);
    if (kind > MASK_SSG_EFFECT) {
        cpu->cycles += 1;
        ret_now(cpu);
        return;
    }
    if (kind != MASK_SSG_EFFECT) {
        // CMP AH,2; JZ kind2; JA kind3
        cpu->cycles += 3;
        pmdb2_cmp8(cpu, kind, MASK_SSG);
        if (kind == MASK_ADPCM) {
            cpu->cycles += 1;
            // PUSHF; CLI; second bank 01h := 00h, 00h := 01h; POPF; RET
            cpu->cycles += 4;
            rt_pushf(cpu);
            rt_cli(cpu);
            cpu->dx = 0x0100;
            RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x261B);
            cpu->cycles += 2;
            cpu->dx = 0x0001;
            RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x2621);
            cpu->cycles += 2;
            rt_popf_irq(cpu);
            rt_ret(cpu, 0);
            return;
        }
        if (kind != MASK_SSG) {
            // CMP AH,1; JZ kind1; then PUSHF; CLI; MOV [313Ch],AL; CALL select_bank;
            // CALL 1C70h; POPF; RET
            cpu->cycles += 3;
            pmdb2_cmp8(cpu, kind, MASK_FM2);
            cpu->cycles += 4;
            rt_pushf(cpu);
            rt_cli(cpu);
            pmdb2_put8(cpu, PMD_CHANNEL, rt_al(cpu));
            if (kind == MASK_FM1) {
                RT_NEAR_CALL(cpu, pmd_select_bank1, 0x25E1);
                cpu->cycles += 1;
                RT_NEAR_CALL(cpu, pmd_fm_voice_mute, 0x25E4);
            } else {
                RT_NEAR_CALL(cpu, pmd_select_bank2, 0x25EE);
                cpu->cycles += 1;
                RT_NEAR_CALL(cpu, pmd_fm_voice_mute, 0x25F1);
            }
            cpu->cycles += 2;
            rt_popf_irq(cpu);
            rt_ret(cpu, 0);
            return;
        }
    } else {
        // The driver's own SSG effect ends: MOV BYTE [073Ah],0
        cpu->cycles += 1;
        pmdb2_put8(cpu, PMD_OWN_EFFECT_STATE, 0);
    }
    // PUSHF; CLI; MOV [313Ch],AL; CALL 1B12h; 2600h
    cpu->cycles += 4;
    rt_pushf(cpu);
    rt_cli(cpu);
    pmdb2_put8(cpu, PMD_CHANNEL, rt_al(cpu));
    RT_NEAR_CALL(cpu, pmd_ssg_mixer_bits, 0x2600);
    mixer_write(cpu);
}

static void mask_part(CpuState* cpu) {
    // TEST DL,80h; JZ record
    cpu->cycles += 2;
    pmdb2_logic8(cpu, rt_dl(cpu) & 0x80);
    if (rt_jnz(cpu)) {
        // JMP; MOV BYTE [31A2h],0; MOV DX,10FFh; JMP; CALL 2107h; RET
        cpu->cycles += 4;
        pmdb2_put8(cpu, PMD_RHYTHM_KEY_MASK, 0);
        cpu->dx = 0x10FF;
        pmdb2_poll(cpu, 0x262F);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_write_opna, 0x2626);
        ret_now(cpu);
        return;
    }
    mask_record(cpu);
    // MOV DL,[DI+3Bh]; OR BYTE [DI+3Bh],1; OR DL,DL; JNZ ret
    cpu->cycles += 4;
    rt_set_dl(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE));
    pmdb2_rec_put8(cpu, PMD_PART_MUTE, (uint8_t)(rt_dl(cpu) | 1));
    pmdb2_logic8(cpu, rt_dl(cpu));
    if (rt_jnz(cpu)) {
        ret_now(cpu);
        return;
    }
    // CMP BYTE [31D6h],0; JZ ret
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_PLAYING), 0);
    if (rt_jz(cpu)) {
        ret_now(cpu);
        return;
    }
    mask_kind(cpu);
}

static void unmask_part(CpuState* cpu) {
    // JMP; TEST DL,80h; JNZ rhythm
    cpu->cycles += 3;
    pmdb2_logic8(cpu, rt_dl(cpu) & 0x80);
    const int rhythm = rt_jnz(cpu);
    pmdb2_poll(cpu, 0x2638);
    if (rhythm) {
        // MOV BYTE [31A2h],0FFh; RET
        cpu->cycles += 2;
        pmdb2_put8(cpu, PMD_RHYTHM_KEY_MASK, 0xFF);
        rt_ret(cpu, 0);
        return;
    }
    mask_record(cpu);
    // CMP BYTE [DI+3Bh],0; JZ ret
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE), 0);
    if (rt_jz(cpu)) {
        ret_now(cpu);
        return;
    }
    // AND BYTE [DI+3Bh],0FEh; JNZ ret
    cpu->cycles += 2;
    pmdb2_rec_put8(cpu, PMD_PART_MUTE, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE) & 0xFE));
    if (rt_jnz(cpu)) {
        ret_now(cpu);
        return;
    }
    // CMP BYTE [31D6h],0; JZ ret
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_PLAYING), 0);
    if (rt_jz(cpu)) {
        ret_now(cpu);
        return;
    }
    // CMP AH,1; JZ kind1; JA ret: nothing else to restore for the other kinds
    const uint8_t kind = rt_ah(cpu);
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, kind, MASK_FM2);
    if (kind > MASK_FM2) {
        cpu->cycles += 1;
        ret_now(cpu);
        return;
    }
    if (kind == MASK_FM1) cpu->cycles += 1;
    // MOV DL,[DI+31h]; PUSHF; CLI; MOV [313Ch],AL; CALL select_bank
    cpu->cycles += 5;
    rt_set_dl(cpu, pmdb2_rec8(cpu, PMD_PART_VOICE));
    rt_pushf(cpu);
    rt_cli(cpu);
    pmdb2_put8(cpu, PMD_CHANNEL, rt_al(cpu));
    if (kind == MASK_FM1) {
        // (3163h := 1); CALL 1B82h; (3163h := 0)
        RT_NEAR_CALL(cpu, pmd_select_bank1, 0x266F);
        cpu->cycles += 2;
        pmdb2_put8(cpu, PMD_CH3_KEEP_B2, 1);
        RT_NEAR_CALL(cpu, pmd_fm_voice_load, 0x2677);
        cpu->cycles += 1;
        pmdb2_put8(cpu, PMD_CH3_KEEP_B2, 0);
    } else {
        // CALL 1B82h; JMP to the sides write of the first bank's kind
        RT_NEAR_CALL(cpu, pmd_select_bank2, 0x26AB);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_fm_voice_load, 0x26AE);
        cpu->cycles += 1;
        pmdb2_poll(cpu, 0x26AE);
    }
    // CMP WORD [DI],0; JZ done
    cpu->cycles += 2;
    pmdb2_cmp16(cpu, pmdb2_rec16(cpu, PMD_PART_POINTER), 0);
    if (rt_jnz(cpu)) {
        // MOV DH,[313Ch]; ADD DH,0B3h; MOV DL,[DI+2Fh]; CALL 2155h
        cpu->cycles += 4;
        rt_set_dh(cpu, pmdb2_add8(cpu, pmdb2_var8(cpu, PMD_CHANNEL), 0xB3));
        rt_set_dl(cpu, pmdb2_rec8(cpu, PMD_PART_SIDES));
        RT_NEAR_CALL(cpu, pmd_write_opna_cur, 0x268E);
    }
    // POPF; RET
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

void pmdb2_2580(CpuState* cpu) {
    // MOV AH,AL; AND AH,7Fh; CMP AH,10h; JNB ret
    cpu->cycles += 4;
    rt_set_ah(cpu, (uint8_t)(rt_al(cpu) & 0x7F));
    pmdb2_cmp8(cpu, rt_ah(cpu), 0x10);
    if (rt_jnc(cpu)) {
        ret_now(cpu);
        return;
    }
    // MOV BX,26B8h; ADD BL,AH (three times); MOV DL,[BX]; TEST AL,80h; JZ mask
    cpu->cycles += 7;
    cpu->bx = (uint16_t)(PMD_PART_MASK_TABLE + PMD_MASK_ROW_SIZE * rt_ah(cpu));
    rt_set_dl(cpu, pmdb2_var8(cpu, cpu->bx));
    pmdb2_logic8(cpu, rt_al(cpu) & 0x80);
    if (rt_jnz(cpu))
        unmask_part(cpu);
    else
        mask_part(cpu);
}

// ---------------------------------------------------------------------------
// ADPCM effect.

void pmdb2_279a(CpuState* cpu) {
    // CMP BYTE [31DEh],1; JNZ; RET
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_ADPCM_STATE), 1);
    if (rt_jz(cpu)) {
        ret_now(cpu);
        return;
    }
    // OR BYTE [3452h+3Bh],2; MOV BYTE [31BAh],1; MOV [31BFh],AL; MOV [31C4h],DX;
    // MOV [31C7h],CL; MOV [31C6h],CH; CALL 27D0h
    cpu->cycles += 7;
    pmdb2_put8(cpu, PMD_REC_ADPCM_MUTE, pmdb2_logic8(cpu, (uint8_t)(pmdb2_var8(cpu, PMD_REC_ADPCM_MUTE) | 2)));
    pmdb2_put8(cpu, PMD_ADPCM_EFFECT_ON, 1);
    pmdb2_put8(cpu, PMD_ADPCM_EFFECT, rt_al(cpu));
    pmdb2_put16(cpu, PMD_ADPCM_EFFECT_RATE, cpu->dx);
    pmdb2_put8(cpu, PMD_ADPCM_EFFECT_LEVEL, rt_lo(cpu->cx));
    pmdb2_put8(cpu, PMD_ADPCM_EFFECT_SIDES, rt_hi(cpu->cx));
    RT_NEAR_CALL(cpu, pmd_adpcm_effect_address, 0x27BF);
    // MOV AL,[31C7h]; CALL 27E4h
    cpu->cycles += 2;
    rt_set_al(cpu, pmdb2_var8(cpu, PMD_ADPCM_EFFECT_LEVEL));
    RT_NEAR_CALL(cpu, pmd_adpcm_effect_level, 0x27C5);
    // MOV BX,[31C4h]; CALL 27ECh
    cpu->cycles += 2;
    cpu->bx = pmdb2_var16(cpu, PMD_ADPCM_EFFECT_RATE);
    RT_NEAR_CALL(cpu, pmd_adpcm_effect_rate, 0x27CC);
    // CALL 27FBh; RET
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_adpcm_effect_start, 0x27CF);
    ret_now(cpu);
}

void pmdb2_27d0(CpuState* cpu) {
    // MOV AH,0; SHL AX,1; SHL AX,1; ADD AX,35D4h; MOV SI,AX; LODSW; MOV [31C0h],AX;
    // LODSW; MOV [31C2h],AX; RET
    cpu->cycles += 10;
    rt_set_ah(cpu, 0);
    cpu->ax = rt_shl16(cpu, cpu->ax, 2);
    cpu->si = pmdb2_add16(cpu, cpu->ax, PMD_ADPCM_INSTRUMENT_TABLE);
    pmdb2_lodsw(cpu);
    pmdb2_put16(cpu, PMD_ADPCM_EFFECT_START, cpu->ax);
    pmdb2_lodsw(cpu);
    pmdb2_put16(cpu, PMD_ADPCM_EFFECT_END, cpu->ax);
    rt_ret(cpu, 0);
}

void pmdb2_27e4(CpuState* cpu) {
    // MOV DL,AL; MOV DH,0Bh; CALL 212Eh; RET
    cpu->cycles += 3;
    cpu->dx = (uint16_t)(0x0B00 | rt_al(cpu));
    RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x27EB);
    ret_now(cpu);
}

void pmdb2_27ec(CpuState* cpu) {
    // MOV DH,09h; MOV DL,BL; CALL 212Eh; INC DH; MOV DL,BH; CALL 212Eh; RET
    cpu->cycles += 3;
    cpu->dx = (uint16_t)(0x0900 | rt_lo(cpu->bx));
    RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x27F3);
    cpu->cycles += 3;
    rt_set_dh(cpu, pmdb2_inc8(cpu, rt_dh(cpu)));
    rt_set_dl(cpu, rt_hi(cpu->bx));
    RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x27FA);
    ret_now(cpu);
}

// Second-bank register reg := value (MOV DX; CALL 212Eh); nonzero when the
// call returned elsewhere.
static int write_ext(CpuState* cpu, uint8_t reg, uint8_t value, uint16_t return_ip) {
    cpu->cycles += 2;
    cpu->dx = (uint16_t)(reg << 8 | value);
    return rt_near_call(cpu, pmd_write_opna_ext, return_ip);
}

// The same with the value from a register: MOV DH,reg; MOV DL,r8; CALL 212Eh.
static int write_ext_reg(CpuState* cpu, uint8_t reg, uint8_t value, uint16_t return_ip) {
    cpu->cycles += 1;
    return write_ext(cpu, reg, value, return_ip);
}

void pmdb2_27fb(CpuState* cpu) {
    if (write_ext(cpu, 0x01, 0x00, 0x2801)) return;
    if (write_ext(cpu, 0x00, 0x21, 0x2807)) return;
    // MOV BX,[31C0h]: start address into 02h, 03h; MOV BX,[31C2h]: end into 04h, 05h
    cpu->cycles += 1;
    cpu->bx = pmdb2_var16(cpu, PMD_ADPCM_EFFECT_START);
    if (write_ext_reg(cpu, 0x02, rt_lo(cpu->bx), 0x2812)) return;
    if (write_ext_reg(cpu, 0x03, rt_hi(cpu->bx), 0x2819)) return;
    cpu->cycles += 1;
    cpu->bx = pmdb2_var16(cpu, PMD_ADPCM_EFFECT_END);
    if (write_ext_reg(cpu, 0x04, rt_lo(cpu->bx), 0x2824)) return;
    if (write_ext_reg(cpu, 0x05, rt_hi(cpu->bx), 0x282B)) return;
    if (write_ext(cpu, 0x00, 0xA0, 0x2831)) return;
    // MOV AL,[31C6h]; AND AL,3; ROR AL,1; ROR AL,1: the sides into bits 7-6
    cpu->cycles += 4;
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(pmdb2_var8(cpu, PMD_ADPCM_EFFECT_SIDES) & 3)));
    rt_set_al(cpu, (uint8_t)rt_ror8(cpu, rt_al(cpu), 1));
    rt_set_al(cpu, (uint8_t)rt_ror8(cpu, rt_al(cpu), 1));
    if (write_ext_reg(cpu, 0x01, rt_al(cpu), 0x2841)) return;
    if (write_ext(cpu, 0x10, 0x80, 0x2847)) return;
    if (write_ext(cpu, 0x10, 0x18, 0x284D)) return;
    ret_now(cpu);
}

// ---------------------------------------------------------------------------
// FM effect on FM channel 6.

void pmdb2_284e(CpuState* cpu) {
    // PUSHF; CLI; CMP BYTE [31B8h],0; JZ
    cpu->cycles += 4;
    rt_pushf(cpu);
    rt_cli(cpu);
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_FM_EFFECT_ON), 0);
    if (rt_jnz(cpu)) {
        // PUSH AX; CALL 28B0h; POP AX
        cpu->cycles += 2;
        pmdb2_push16(cpu, cpu->ax);
        RT_NEAR_CALL(cpu, pmd_stop_fm_effect, 0x285B);
        cpu->cycles += 1;
        cpu->ax = pmdb2_pop16(cpu);
    }
    // MOV [31B7h],AL; MOV BYTE [31B8h],1; MOV BYTE [313Ch],3; OR BYTE [3352h+3Bh],2;
    // MOV BL,[31B7h]; MOV BH,0; MOV DI,3592h; MOV CX,64; XOR AL,AL; REP STOSB
    cpu->cycles += 10;
    pmdb2_put8(cpu, PMD_FM_EFFECT, rt_al(cpu));
    pmdb2_put8(cpu, PMD_FM_EFFECT_ON, 1);
    pmdb2_put8(cpu, PMD_CHANNEL, 3);
    pmdb2_put8(cpu, PMD_REC_FM6_MUTE, (uint8_t)(pmdb2_var8(cpu, PMD_REC_FM6_MUTE) | 2));
    cpu->bx = pmdb2_var8(cpu, PMD_FM_EFFECT);
    cpu->di = PMD_FM_EFFECT_RECORD;
    cpu->cx = PMD_PART_RECORD_SIZE;
    rt_set_al(cpu, pmdb2_logic8(cpu, 0));
    rt_rep_stosb(cpu);
    // ADD BX,BX; ADD BX,[318Ah]; MOV AX,[BX]; ADD AX,[318Ah]; MOV [3592h],AX;
    // MOV BYTE [3596h],1; MOV BYTE [35A4h],6Ch; MOV BYTE [35CAh],0F0h;
    // MOV BYTE [35CBh],0FFh; MOV BYTE [35C1h],0C0h; CALL 0AAEh
    cpu->cycles += 11;
    cpu->bx = pmdb2_add16(cpu, (uint16_t)(cpu->bx * 2), pmdb2_var16(cpu, PMD_EFFECT_AREA));
    cpu->ax = pmdb2_add16(cpu, pmdb2_var16(cpu, cpu->bx), pmdb2_var16(cpu, PMD_EFFECT_AREA));
    pmdb2_put16(cpu, PMD_FM_EFFECT_RECORD + PMD_PART_POINTER, cpu->ax);
    pmdb2_put8(cpu, PMD_FM_EFFECT_RECORD + PMD_PART_LENGTH, 1);
    pmdb2_put8(cpu, PMD_FM_EFFECT_RECORD + PMD_PART_VOLUME, 0x6C);
    pmdb2_put8(cpu, PMD_FM_EFFECT_RECORD + PMD_PART_SLOTS, 0xF0);
    pmdb2_put8(cpu, PMD_FM_EFFECT_RECORD + PMD_PART_SLOT_MASK, 0xFF);
    pmdb2_put8(cpu, PMD_FM_EFFECT_RECORD + PMD_PART_SIDES, 0xC0);
    RT_NEAR_CALL(cpu, pmd_select_bank2, 0x28AB);
    // MOV DX,0B6C0h; CALL 2155h; POPF; RET
    cpu->cycles += 2;
    cpu->dx = 0xB6C0;
    RT_NEAR_CALL(cpu, pmd_write_opna_cur, 0x28AE);
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

void pmdb2_28b0(CpuState* cpu) {
    // PUSHF; CLI; MOV BYTE [31B7h],0FFh; MOV BYTE [31B8h],0; CALL 0AAEh
    cpu->cycles += 5;
    rt_pushf(cpu);
    rt_cli(cpu);
    pmdb2_put8(cpu, PMD_FM_EFFECT, 0xFF);
    pmdb2_put8(cpu, PMD_FM_EFFECT_ON, 0);
    RT_NEAR_CALL(cpu, pmd_select_bank2, 0x28BF);
    // MOV DI,3352h; MOV DL,[DI+31h]; MOV BYTE [313Ch],3; CALL 1B82h
    cpu->cycles += 4;
    cpu->di = PMD_REC_FM6;
    rt_set_dl(cpu, pmdb2_rec8(cpu, PMD_PART_VOICE));
    pmdb2_put8(cpu, PMD_CHANNEL, 3);
    RT_NEAR_CALL(cpu, pmd_fm_voice_load, 0x28CD);
    // MOV DH,0B6h; MOV DL,[DI+2Fh]; CALL 2155h
    cpu->cycles += 3;
    rt_set_dh(cpu, 0xB6);
    rt_set_dl(cpu, pmdb2_rec8(cpu, PMD_PART_SIDES));
    RT_NEAR_CALL(cpu, pmd_write_opna_cur, 0x28D5);
    // XOR DL,DL; CALL 1954h
    cpu->cycles += 2;
    rt_set_dl(cpu, pmdb2_logic8(cpu, 0));
    RT_NEAR_CALL(cpu, pmdb2_1954, 0x28DA);
    // POPF; RET
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}
