// FM voice loading: the part's slots silenced and keyed off, the voice found
// in one of three sources, its feedback/algorithm and operator registers
// written through the part's slot mask, its carriers and total levels kept
// in the part record.
//
// A voice number that the searched voice data does not hold would have the
// search walk the segment for ever when no byte of its parity matches: it
// searches one whole round of the segment (32768 records) as the driver
// does, and when that finds nothing takes the data's first record (logged
// once per voice number).
#include "translated/ja/pmdb2/pmdb2_part.h"

#include "runtime/core/log.h"

// ---------------------------------------------------------------------------
// Voice mute, AL = the voice-load mask: total level and release of each
// masked slot to 7Fh, then the part's slots keyed off. CF = 1 (ZF = 1) and
// nothing done for a mask of 0.

static void voice_mute_from(CpuState* cpu) {
    // OR AL,AL; JNZ; STC; RET
    cpu->cycles += 2;
    pmdb2_logic8(cpu, rt_al(cpu));
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        rt_stc(cpu);
        rt_ret(cpu, 0);
        return;
    }
    // PUSH DX; MOV DH,[313Ch]; ADD DH,3Fh; MOV DL,7Fh; MOV CX,4
    cpu->cycles += 5;
    pmdb2_push16(cpu, cpu->dx);
    rt_set_dh(cpu, pmdb2_add8(cpu, pmdb2_var8(cpu, PMD_CHANNEL), 0x3F));
    rt_set_dl(cpu, 0x7F);
    cpu->cx = 4;
    do {
        // ROL AL,1; JNC
        cpu->cycles += 2;
        rt_set_al(cpu, (uint8_t)rt_rol8(cpu, rt_al(cpu), 1));
        if (rt_jc(cpu)) {
            // CALL 2155h; ADD DH,40h; CALL 2155h; SUB DH,40h
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, pmd_write_opna_cur, 0x1C8D);
            cpu->cycles += 2;
            rt_set_dh(cpu, pmdb2_add8(cpu, rt_dh(cpu), 0x40));
            RT_NEAR_CALL(cpu, pmd_write_opna_cur, 0x1C93);
            cpu->cycles += 1;
            rt_set_dh(cpu, pmdb2_sub8(cpu, rt_dh(cpu), 0x40));
        }
        // ADD DH,4; LOOP
        cpu->cycles += 2;
        rt_set_dh(cpu, pmdb2_add8(cpu, rt_dh(cpu), 4));
        pmdb2_poll(cpu, 0x1C99);
    } while (--cpu->cx);
    // CALL 1B2Fh; POP DX; CLC; RET
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmdb2_1b2f, 0x1C9E);
    cpu->cycles += 3;
    cpu->dx = pmdb2_pop16(cpu);
    rt_clc(cpu);
    rt_ret(cpu, 0);
}

void pmdb2_1c70(CpuState* cpu) {
    // MOV AL,[DI+39h]
    cpu->cycles += 1;
    rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_SLOT_MASK));
    voice_mute_from(cpu);
}

void pmdb2_1c73(CpuState* cpu) { voice_mute_from(cpu); }

// ---------------------------------------------------------------------------
// Voice find, DL = the voice number: BX := its 25-byte block.

enum { PMD_VOICE_RECORD = 26, PMD_VOICE_SEARCH_ROUND = 32768 };

void pmdb2_1c35(CpuState* cpu) {
    // CMP BYTE [31A9h],0; JNZ; CMP DI,3592h; JZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_HAS_INSTRUMENTS), 0);
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        pmdb2_cmp16(cpu, cpu->di, PMD_FM_EFFECT_RECORD);
        if (rt_jnz(cpu)) {
            // MOV AL,32; MUL DL; MOV BX,[3188h]; ADD BX,AX; RET
            cpu->cycles += 5;
            rt_set_al(cpu, 32);
            rt_mul8(cpu, rt_dl(cpu));
            cpu->bx = pmdb2_add16(cpu, pmdb2_var16(cpu, PMD_VOICE_AREA), cpu->ax);
            rt_ret(cpu, 0);
            return;
        }
    }
    // MOV BX,[319Ch]; CMP DI,3592h; JNZ; MOV BX,[314Ch]
    cpu->cycles += 3;
    cpu->bx = pmdb2_var16(cpu, PMD_INSTRUMENTS);
    pmdb2_cmp16(cpu, cpu->di, PMD_FM_EFFECT_RECORD);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        cpu->bx = pmdb2_var16(cpu, PMD_EFFECT_INSTRUMENTS);
    }
    uint16_t first = cpu->bx;
    for (int n = 0;; n++) {
        // CMP [BX],DL; JZ found
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, cpu->bx), rt_dl(cpu));
        if (rt_jz(cpu)) break;
        if (n + 1 == PMD_VOICE_SEARCH_ROUND) {
            uint8_t* logged = pmdb2_once_logs.voices;
            uint8_t v = rt_dl(cpu);
            if (!(logged[v >> 3] & (1u << (v & 7)))) {
                logged[v >> 3] = (uint8_t)(logged[v >> 3] | 1u << (v & 7));
                rt_log("PMDB2.COM: no voice %u in the voice data at %04Xh: its first voice is taken", v, first);
            }
            cpu->bx = first;
            break;
        }
        // ADD BX,26; JMP
        cpu->cycles += 2;
        cpu->bx = pmdb2_add16(cpu, cpu->bx, PMD_VOICE_RECORD);
        pmdb2_poll(cpu, 0x1C6C);
    }
    // INC BX; RET
    cpu->cycles += 2;
    cpu->bx = pmdb2_inc16(cpu, cpu->bx);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Voice load, DL = the voice number.

// From the write of the feedback/algorithm register on: DH = B0h-B2h, DL its
// value, BX = the voice block.
static void voice_write(CpuState* cpu) {
    // CALL 2155h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_write_opna_cur, 0x1BC6);
    // AND DL,07h; PUSH BX; MOV BL,DL; MOV BH,0; ADD BX,2B1Dh; MOV AL,[BX];
    // TEST BYTE [DI+3Dh],0Fh; JNZ; MOV [DI+3Dh],AL
    cpu->cycles += 8;
    rt_set_dl(cpu, (uint8_t)(rt_dl(cpu) & 7));
    pmdb2_push16(cpu, cpu->bx);
    cpu->bx = pmdb2_add16(cpu, rt_dl(cpu), PMD_CARRIER_TABLE);
    rt_set_al(cpu, pmdb2_var8(cpu, cpu->bx));
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_SLOTS) & 0x0F);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        pmdb2_rec_put8(cpu, PMD_PART_LFO_SLOTS, rt_al(cpu));
    }
    // MOV [DI+33h],AL; MOV AH,[BX+8]; POP BX; MOV AL,[DI+39h]; AND AH,AL;
    // MOV DH,[313Ch]; ADD DH,2Fh
    cpu->cycles += 7;
    pmdb2_rec_put8(cpu, PMD_PART_CARRIERS, rt_al(cpu));
    rt_set_ah(cpu, pmdb2_var8(cpu, (uint16_t)(cpu->bx + 8)));
    cpu->bx = pmdb2_pop16(cpu);
    rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_SLOT_MASK));
    rt_set_ah(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_ah(cpu) & rt_al(cpu))));
    rt_set_dh(cpu, pmdb2_add8(cpu, pmdb2_var8(cpu, PMD_CHANNEL), 0x2F));
    // Three runs of MOV DL,[BX]; INC BX; ROL mask,1; JNC; CALL 2155h; ADD DH,4;
    // LOOP: bytes 0-3 by AL, 4-7 by AH, 8-23 by AL.
    static const struct {
        uint16_t count, ret, jump;
        int high;
    } runs[3] = {{4, 0x1BFC, 0x1BFF, 0}, {4, 0x1C0E, 0x1C11, 1}, {16, 0x1C20, 0x1C23, 0}};
    for (int r = 0; r < 3; r++) {
        cpu->cycles += 1;
        cpu->cx = runs[r].count;
        do {
            cpu->cycles += 4;
            rt_set_dl(cpu, pmdb2_var8(cpu, cpu->bx));
            cpu->bx = pmdb2_inc16(cpu, cpu->bx);
            if (runs[r].high)
                rt_set_ah(cpu, (uint8_t)rt_rol8(cpu, rt_ah(cpu), 1));
            else
                rt_set_al(cpu, (uint8_t)rt_rol8(cpu, rt_al(cpu), 1));
            if (rt_jc(cpu)) {
                cpu->cycles += 1;
                RT_NEAR_CALL(cpu, pmd_write_opna_cur, runs[r].ret);
            }
            cpu->cycles += 2;
            rt_set_dh(cpu, pmdb2_add8(cpu, rt_dh(cpu), 4));
            pmdb2_poll(cpu, runs[r].jump);
        } while (--cpu->cx);
    }
    // SUB BX,20; PUSH SI; PUSH DI; MOV SI,BX; ADD DI,34h; MOVSW; MOVSW; POP DI;
    // POP SI; CLC; RET
    cpu->cycles += 11;
    cpu->bx = pmdb2_sub16(cpu, cpu->bx, 20);
    pmdb2_push16(cpu, cpu->si);
    pmdb2_push16(cpu, cpu->di);
    cpu->si = cpu->bx;
    cpu->di = pmdb2_add16(cpu, cpu->di, PMD_PART_LEVELS);
    pmdb2_movsw(cpu);
    pmdb2_movsw(cpu);
    cpu->di = pmdb2_pop16(cpu);
    cpu->si = pmdb2_pop16(cpu);
    rt_clc(cpu);
    rt_ret(cpu, 0);
}

// Only the part owning slot 1 changes channel 3's feedback:
// DL := (DL AND 07h) OR AL; MOV [3162h],DL.
static void merge_feedback(CpuState* cpu) {
    cpu->cycles += 2;
    rt_set_dl(cpu, pmdb2_logic8(cpu, (uint8_t)((rt_dl(cpu) & 7) | rt_al(cpu))));
}

void pmdb2_1bba(CpuState* cpu) {
    merge_feedback(cpu);
    // MOV [3162h],DL
    cpu->cycles += 1;
    pmdb2_put8(cpu, PMD_CH3_ALGORITHM, rt_dl(cpu));
    voice_write(cpu);
}

void pmdb2_1b82(CpuState* cpu) {
    // CALL 1C70h; JNC; RET
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_fm_voice_mute, 0x1B85);
    cpu->cycles += 1;
    if (rt_jc(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // CALL 1C35h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_fm_voice_find, 0x1B8B);
    // MOV DH,[313Ch]; ADD DH,0AFh; MOV DL,[BX+18h]; CMP BYTE [313Ch],3; JNZ;
    // CMP BYTE [3141h],0; JNZ
    cpu->cycles += 4;
    rt_set_dh(cpu, pmdb2_add8(cpu, pmdb2_var8(cpu, PMD_CHANNEL), 0xAF));
    rt_set_dl(cpu, pmdb2_var8(cpu, (uint16_t)(cpu->bx + 0x18)));
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_CHANNEL), 3);
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_BANK), 0);
        if (rt_jz(cpu)) {
            // CMP BYTE [3163h],0; JZ own; MOV DL,[3162h]; JMP write
            cpu->cycles += 2;
            pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_CH3_KEEP_B2), 0);
            if (rt_jnz(cpu)) {
                cpu->cycles += 2;
                rt_set_dl(cpu, pmdb2_var8(cpu, PMD_CH3_ALGORITHM));
                voice_write(cpu);
                return;
            }
            // TEST BYTE [DI+38h],10h; JNZ keep; MOV AL,[3162h]; AND AL,38h; the merge
            cpu->cycles += 2;
            pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SLOTS) & 0x10);
            if (rt_jz(cpu)) {
                cpu->cycles += 2;
                rt_set_al(cpu, pmdb2_logic8(cpu, pmdb2_var8(cpu, PMD_CH3_ALGORITHM) & 0x38));
                merge_feedback(cpu);
            }
            // MOV [3162h],DL
            cpu->cycles += 1;
            pmdb2_put8(cpu, PMD_CH3_ALGORITHM, rt_dl(cpu));
        }
    }
    voice_write(cpu);
}
