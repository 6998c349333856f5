// FM channel output of the part at DI: the frequency registers (per slot on
// channel 3 in its extended mode), the block normalisation, the total levels
// with the volume reduction, fade and volume LFO, and key-on and key-off in
// register 28h with the key-on bytes of the six channels.
#include "translated/ja/pmdb2/pmdb2_part.h"

// One register write of the current bank, DH := DL.
#define PMDB2_WRITE_CUR(cpu, ret_ip) RT_NEAR_CALL((cpu), pmd_write_opna_cur, (ret_ip))

// ---------------------------------------------------------------------------
// Block normalisation: AX = F-number sum, CX = block bits (bits 13-11). The
// F-number is brought into 618-1235 by steps of 618 (one octave), the block
// moved to match; below block 0 it stays at 618, above block 7 at 1236.

void pmdb2_185c(CpuState* cpu) {
    for (;;) {
        // OR AX,AX; JS down; CMP AX,026Ah; JNB up
        cpu->cycles += 2;
        pmdb2_logic16(cpu, cpu->ax);
        if (!rt_js(cpu)) {
            cpu->cycles += 2;
            pmdb2_cmp16(cpu, cpu->ax, 0x026A);
            if (rt_jnc(cpu)) break;
        }
        // SUB CX,0800h; JB under
        cpu->cycles += 2;
        cpu->cx = pmdb2_sub16(cpu, cpu->cx, 0x0800);
        if (rt_jc(cpu)) {
            // XOR CX,CX; MOV AX,026Ah; RET
            cpu->cycles += 3;
            cpu->cx = pmdb2_logic16(cpu, 0);
            cpu->ax = 0x026A;
            rt_ret(cpu, 0);
            return;
        }
        // ADD AX,026Ah; JMP
        cpu->cycles += 2;
        cpu->ax = pmdb2_add16(cpu, cpu->ax, 0x026A);
        pmdb2_poll(cpu, 0x1870);
    }
    for (;;) {
        // CMP AX,04D4h; JB ret
        cpu->cycles += 2;
        pmdb2_cmp16(cpu, cpu->ax, 0x04D4);
        if (rt_jc(cpu)) break;
        // ADD CX,0800h; CMP CX,4000h; JZ over
        cpu->cycles += 3;
        cpu->cx = (uint16_t)(cpu->cx + 0x0800);
        pmdb2_cmp16(cpu, cpu->cx, 0x4000);
        if (rt_jz(cpu)) {
            // MOV CX,3800h; MOV AX,04D4h; RET
            cpu->cycles += 3;
            cpu->cx = 0x3800;
            cpu->ax = 0x04D4;
            rt_ret(cpu, 0);
            return;
        }
        // SUB AX,026Ah; JMP
        cpu->cycles += 2;
        cpu->ax = pmdb2_sub16(cpu, cpu->ax, 0x026A);
        pmdb2_poll(cpu, 0x1886);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Frequency output.

// The rows of the channel-3 slot path, by the bits of +38h from bit 7 down.
struct SlotRow {
    uint8_t high, low;
    uint16_t detune;
    uint16_t ret_normalise, ret_high, ret_low;
};
static const SlotRow slot_rows[4] = {
    {0xA6, 0xA2, 0x31E8, 0x17C2, 0x17D4, 0x17DB},  // slot 4
    {0xAC, 0xA8, 0x31E6, 0x17F1, 0x1800, 0x1807},  // slot 3
    {0xAE, 0xAA, 0x31E4, 0x1819, 0x182B, 0x1832},  // slot 2
    {0xAD, 0xA9, 0x31E2, 0x1842, 0x1850, 0x1857},  // slot 1
};

// The slot path from row `row` on (at_low: from that row's low write, with
// its flags and saved AX on the stack). BL holds the slot bits still to
// rotate, AX the part's normalised F-number, CX its block.
static void slot_path(CpuState* cpu, int row, int at_low) {
    for (; row < 4; row++, at_low = 0) {
        const SlotRow* r = &slot_rows[row];
        int keeps = row < 3;  // rows 1-3 keep AX (and CX) around the row
        if (!at_low) {
            // ROL BL,1; JNC next
            cpu->cycles += 2;
            rt_set_lo(&cpu->bx, (uint8_t)rt_rol8(cpu, rt_lo(cpu->bx), 1));
            if (rt_jnc(cpu)) continue;
            // (PUSH AX); CMP WORD [detune],0; JZ
            cpu->cycles += keeps ? 3 : 2;
            if (keeps) pmdb2_push16(cpu, cpu->ax);
            uint16_t detune = pmdb2_var16(cpu, r->detune);
            pmdb2_cmp16(cpu, detune, 0);
            if (rt_jnz(cpu)) {
                // ADD AX,[detune]; (PUSH CX); CALL 185Ch; OR AX,CX; (POP CX)
                cpu->cycles += keeps ? 3 : 2;
                cpu->ax = pmdb2_add16(cpu, cpu->ax, detune);
                if (keeps) pmdb2_push16(cpu, cpu->cx);
                RT_NEAR_CALL(cpu, pmd_fm_block_normalise, r->ret_normalise);
                cpu->cycles += keeps ? 3 : 2;
                cpu->ax = pmdb2_logic16(cpu, cpu->ax | cpu->cx);
                if (keeps) cpu->cx = pmdb2_pop16(cpu);
            } else {
                cpu->cycles += 1;
                cpu->ax = pmdb2_logic16(cpu, cpu->ax | cpu->cx);
            }
            // MOV DH,high; MOV DL,AH; PUSHF; CLI; CALL 2155h
            cpu->cycles += 5;
            cpu->dx = (uint16_t)(r->high << 8 | rt_ah(cpu));
            rt_pushf(cpu);
            rt_cli(cpu);
            PMDB2_WRITE_CUR(cpu, r->ret_high);
        }
        // MOV DH,low; MOV DL,AL; CALL 2155h; POPF; (POP AX)
        cpu->cycles += 3;
        cpu->dx = (uint16_t)(r->low << 8 | rt_al(cpu));
        PMDB2_WRITE_CUR(cpu, r->ret_low);
        cpu->cycles += keeps ? 2 : 1;
        rt_popf_irq(cpu);
        if (keeps) cpu->ax = pmdb2_pop16(cpu);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The frequency of the whole channel DH (1-3): high register, then low.
static void channel_write(CpuState* cpu) {
    // OR AX,CX; ADD DH,0A3h; MOV DL,AH; PUSHF; CLI; CALL 2155h
    cpu->cycles += 6;
    cpu->ax = pmdb2_logic16(cpu, cpu->ax | cpu->cx);
    rt_set_dh(cpu, pmdb2_add8(cpu, rt_dh(cpu), 0xA3));
    rt_set_dl(cpu, rt_ah(cpu));
    rt_pushf(cpu);
    rt_cli(cpu);
    PMDB2_WRITE_CUR(cpu, 0x17A4);
    // SUB DH,4; MOV DL,AL; CALL 2155h; POPF; RET
    cpu->cycles += 3;
    rt_set_dh(cpu, pmdb2_sub8(cpu, rt_dh(cpu), 4));
    rt_set_dl(cpu, rt_al(cpu));
    PMDB2_WRITE_CUR(cpu, 0x17AC);
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// From the test of +38h on, on channel 3 of the first bank.
static void pitch_out_channel3(CpuState* cpu) {
    // CMP BYTE [DI+38h],0; JZ ret; CMP BYTE [314Ah],0; JNZ slots
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_SLOTS), 0);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_CH3_MODE), 0);
    if (rt_jnz(cpu)) {
        // MOV BL,[DI+38h]
        cpu->cycles += 1;
        rt_set_lo(&cpu->bx, pmdb2_rec8(cpu, PMD_PART_SLOTS));
        slot_path(cpu, 0, 0);
        return;
    }
    // The whole channel: as any other.
    channel_write(cpu);
}

void pmdb2_1756(CpuState* cpu) {
    // MOV AX,[DI+6]; OR AX,AX; JZ ret
    cpu->cycles += 3;
    cpu->ax = pmdb2_logic16(cpu, pmdb2_rec16(cpu, PMD_PART_PITCH));
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV CX,AX; AND CX,3800h; AND AX,07FFh; ADD AX,[DI+0Ch]; TEST BYTE [DI+1Ch],1; JZ
    cpu->cycles += 6;
    cpu->cx = (uint16_t)(cpu->ax & 0x3800);
    cpu->ax = (uint16_t)((cpu->ax & 0x07FF) + pmdb2_rec16(cpu, PMD_PART_PORTA));
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SWITCHES) & 1);
    if (rt_jnz(cpu)) {
        // ADD AX,[DI+0Ah]
        cpu->cycles += 1;
        cpu->ax = (uint16_t)(cpu->ax + pmdb2_rec16(cpu, PMD_PART_LFO_VALUE));
    }
    // ADD AX,[DI+8]; CALL 185Ch
    cpu->cycles += 2;
    cpu->ax = pmdb2_add16(cpu, cpu->ax, pmdb2_rec16(cpu, PMD_PART_DETUNE));
    RT_NEAR_CALL(cpu, pmd_fm_block_normalise, 0x1778);
    // MOV DH,[313Ch]; CMP DH,3; JNZ; CMP BYTE [3141h],0; JNZ
    cpu->cycles += 3;
    rt_set_dh(cpu, pmdb2_var8(cpu, PMD_CHANNEL));
    pmdb2_cmp8(cpu, rt_dh(cpu), 3);
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_BANK), 0);
        if (rt_jz(cpu)) {
            pitch_out_channel3(cpu);
            return;
        }
    }
    channel_write(cpu);
}

void pmdb2_1789(CpuState* cpu) { pitch_out_channel3(cpu); }
void pmdb2_1800(CpuState* cpu) { slot_path(cpu, 1, 1); }

// ---------------------------------------------------------------------------
// Volume output: the four total levels of the part's carriers (and of the
// slots its volume LFO modulates).

enum VolumeFrom { VOLUME_START, VOLUME_FADE, VOLUME_PLAIN };

static void volume_out_from(CpuState* cpu, VolumeFrom from) {
    if (from == VOLUME_FADE) goto fade;
    if (from == VOLUME_PLAIN) goto plain;
    // MOV BL,[DI+38h]; OR BL,BL; JZ ret
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SLOTS)));
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV AL,[DI+1Dh]; OR AL,AL; JZ own; DEC AL
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_NOTE_VOLUME)));
    if (rt_jnz(cpu)) {
        cpu->cycles += 2;
        rt_set_al(cpu, pmdb2_dec8(cpu, rt_al(cpu)));
    } else {
        cpu->cycles += 1;
        rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_VOLUME));
    }
    // MOV CL,AL; CMP DI,3592h; JZ plain
    cpu->cycles += 3;
    rt_set_lo(&cpu->cx, rt_al(cpu));
    pmdb2_cmp16(cpu, cpu->di, PMD_FM_EFFECT_RECORD);
    if (rt_jz(cpu)) goto plain;
    // MOV AL,[31A5h]; OR AL,AL; JZ fade
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_logic8(cpu, pmdb2_var8(cpu, PMD_FM_VOLUME_DOWN)));
    if (rt_jnz(cpu)) {
        // NEG AL; MUL CL; MOV CL,AH
        cpu->cycles += 3;
        rt_set_al(cpu, rt_flags_neg8(cpu, rt_al(cpu)));
        rt_mul8(cpu, rt_lo(cpu->cx));
        rt_set_lo(&cpu->cx, rt_ah(cpu));
    }
fade:
    // MOV AL,[31AFh]; CMP AL,2; JB plain
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_var8(cpu, PMD_FADE_LEVEL));
    pmdb2_cmp8(cpu, rt_al(cpu), 2);
    if (rt_jnc(cpu)) {
        // SHR AL,1; NEG AL; MUL CL; MOV CL,AH
        cpu->cycles += 4;
        rt_set_al(cpu, (uint8_t)rt_shr8(cpu, rt_al(cpu), 1));
        rt_set_al(cpu, rt_flags_neg8(cpu, rt_al(cpu)));
        rt_mul8(cpu, rt_lo(cpu->cx));
        rt_set_lo(&cpu->cx, rt_ah(cpu));
    }
plain:
    // MOV BH,0; OR CL,CL; JZ; TEST BYTE [DI+1Ch],2; JZ
    cpu->cycles += 3;
    rt_set_hi(&cpu->bx, 0);
    pmdb2_logic8(cpu, rt_lo(cpu->cx));
    if (rt_jnz(cpu)) {
        cpu->cycles += 2;
        pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SWITCHES) & 2);
        if (rt_jnz(cpu)) {
            // MOV BH,[DI+3Dh]; AND BH,BL; MOV AX,[DI+0Ah]
            cpu->cycles += 3;
            rt_set_hi(&cpu->bx, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_SLOTS) & rt_lo(cpu->bx)));
            cpu->ax = pmdb2_rec16(cpu, PMD_PART_LFO_VALUE);
        }
    }
    // NOT CL; AND CL,7Fh; AND BL,[DI+33h]
    cpu->cycles += 3;
    rt_set_lo(&cpu->cx, (uint8_t)(~rt_lo(cpu->cx) & 0x7F));
    rt_set_lo(&cpu->bx, pmdb2_logic8(cpu, rt_lo(cpu->bx) & pmdb2_rec8(cpu, PMD_PART_CARRIERS)));
    // MOV DH,4Bh; ADD DH,[313Ch]; then four operators, each MOV DL,level; CALL 1998h
    static const struct {
        int8_t step;
        uint8_t level;
        uint16_t ret;
    } ops[4] = {{0, 3, 0x197C}, {-8, 1, 0x1985}, {4, 2, 0x198E}, {-8, 0, 0x1997}};
    cpu->cycles += 2;
    rt_set_dh(cpu, pmdb2_add8(cpu, 0x4B, pmdb2_var8(cpu, PMD_CHANNEL)));
    for (int i = 0; i < 4; i++) {
        cpu->cycles += i ? 3 : 2;
        if (ops[i].step < 0)
            rt_set_dh(cpu, pmdb2_sub8(cpu, rt_dh(cpu), (uint8_t)-ops[i].step));  // SUB DH,8
        else if (ops[i].step > 0)
            rt_set_dh(cpu, pmdb2_add8(cpu, rt_dh(cpu), (uint8_t)ops[i].step));
        rt_set_dl(cpu, pmdb2_rec8(cpu, (uint16_t)(PMD_PART_LEVELS + ops[i].level)));
        RT_NEAR_CALL(cpu, pmd_fm_tl_write, ops[i].ret);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_191a(CpuState* cpu) { volume_out_from(cpu, VOLUME_START); }
void pmdb2_1945(CpuState* cpu) { volume_out_from(cpu, VOLUME_FADE); }
void pmdb2_1954(CpuState* cpu) { volume_out_from(cpu, VOLUME_PLAIN); }

// One total level: DH = register, DL = the voice's level, CL = attenuation,
// BL carrier bits and BH LFO bits (the next in bit 7), AX = LFO value.
void pmdb2_1998(CpuState* cpu) {
    // ROL BH,1; JC lfo; ROL BL,1; JNC ret
    cpu->cycles += 2;
    rt_set_hi(&cpu->bx, (uint8_t)rt_rol8(cpu, rt_hi(cpu->bx), 1));
    int lfo = rt_jc(cpu);
    cpu->cycles += 2;
    rt_set_lo(&cpu->bx, (uint8_t)rt_rol8(cpu, rt_lo(cpu->bx), 1));
    int carrier = rt_jc(cpu);
    if (!lfo && !carrier) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    if (carrier) {
        // ADD DL,CL; JNO; MOV DL,7Fh (and without LFO the write at once)
        cpu->cycles += 2;
        rt_set_dl(cpu, pmdb2_add8(cpu, rt_dl(cpu), rt_lo(cpu->cx)));
        if (rt_jo(cpu)) {
            cpu->cycles += 2;
            rt_set_dl(cpu, 0x7F);
            RT_TAIL(cpu, pmd_write_opna_cur);
        }
        if (!lfo) {
            cpu->cycles += 1;
            RT_TAIL(cpu, pmd_write_opna_cur);
        }
    }
    // MOV CH,DH; MOV DH,0; SUB DX,AX; JS low; CMP DX,80h; JB put; MOV DL,7Fh;
    // JMP put (low: MOV DL,0)
    cpu->cycles += 4;
    rt_set_hi(&cpu->cx, rt_dh(cpu));
    rt_set_dh(cpu, 0);
    cpu->dx = pmdb2_sub16(cpu, cpu->dx, cpu->ax);
    if (rt_js(cpu)) {
        cpu->cycles += 1;
        rt_set_dl(cpu, 0);
    } else {
        cpu->cycles += 2;
        pmdb2_cmp16(cpu, cpu->dx, 0x80);
        if (rt_jnc(cpu)) {
            cpu->cycles += 2;
            rt_set_dl(cpu, 0x7F);
        }
    }
    // MOV DH,CH; JMP 2155h
    cpu->cycles += 2;
    rt_set_dh(cpu, rt_hi(cpu->cx));
    RT_TAIL(cpu, pmd_write_opna_cur);
}

// ---------------------------------------------------------------------------
// Key-on and key-off: the part's slots (+38h) set or cleared in the
// channel's key-on byte (3142h-3147h), the byte written to register 28h.

// DH := 28h; BX := 313Ch - 1; DL := the same; BX := the channel's key-on byte.
static void key_byte(CpuState* cpu) {
    // MOV DH,28h; MOV BL,[313Ch]; DEC BL; MOV BH,0; MOV DL,BL; CMP BYTE [3141h],0; JZ; ADD BX,...
    cpu->cycles += 8;
    rt_set_dh(cpu, 0x28);
    uint8_t ch = (uint8_t)(pmdb2_var8(cpu, PMD_CHANNEL) - 1);
    cpu->bx = ch;
    rt_set_dl(cpu, ch);
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_BANK), 0);
    cpu->bx = pmdb2_add16(cpu, cpu->bx, rt_jz(cpu) ? PMD_KEY_SLOTS : PMD_KEY_SLOTS + 3);
}

void pmdb2_1a6f(CpuState* cpu) {
    // CMP WORD [DI+6],0; JNZ; RET
    cpu->cycles += 2;
    pmdb2_cmp16(cpu, pmdb2_rec16(cpu, PMD_PART_PITCH), 0);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // CMP BYTE [DI+1Dh],0; JZ key
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_NOTE_VOLUME), 0);
    if (rt_jnz(cpu)) {
        // DEC BYTE [313Eh]; JZ key
        cpu->cycles += 2;
        pmdb2_put8(cpu, PMD_ONE_NOTE_VOLUME, pmdb2_dec8(cpu, pmdb2_var8(cpu, PMD_ONE_NOTE_VOLUME)));
        if (rt_jnz(cpu)) {
            // INC BYTE [313Eh]; MOV BYTE [DI+1Dh],0; CALL 191Ah
            cpu->cycles += 3;
            pmdb2_put8(cpu, PMD_ONE_NOTE_VOLUME, pmdb2_inc8(cpu, pmdb2_var8(cpu, PMD_ONE_NOTE_VOLUME)));
            pmdb2_rec_put8(cpu, PMD_PART_NOTE_VOLUME, 0);
            RT_NEAR_CALL(cpu, pmd_fm_volume_out, 0x1A8D);
        }
    }
    // The key-on byte; MOV AL,[BX]; OR AL,[DI+38h]; MOV [BX],AL; OR DL,AL
    key_byte(cpu);
    cpu->cycles += 4;
    rt_set_al(cpu, (uint8_t)(pmdb2_var8(cpu, cpu->bx) | pmdb2_rec8(cpu, PMD_PART_SLOTS)));
    pmdb2_put8(cpu, cpu->bx, rt_al(cpu));
    rt_set_dl(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_dl(cpu) | rt_al(cpu))));
    if (pmdb2_var8(cpu, PMD_BANK)) {
        // OR DL,4
        cpu->cycles += 1;
        rt_set_dl(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_dl(cpu) | 4)));
    }
    // JMP 2107h
    cpu->cycles += 1;
    RT_TAIL(cpu, pmd_write_opna);
}

void pmdb2_1b2f(CpuState* cpu) {
    // The key-on byte; MOV CL,[DI+38h]; NOT CL; AND CL,[BX]; MOV [BX],CL;
    // OR DL,CL (each bank's path its own, to its own CALL and RET)
    key_byte(cpu);
    cpu->cycles += 5;
    const uint16_t ret_ip = pmdb2_var8(cpu, PMD_BANK) ? 0x1B57 : 0x1B6A;
    rt_set_lo(&cpu->cx, (uint8_t)(~pmdb2_rec8(cpu, PMD_PART_SLOTS) & pmdb2_var8(cpu, cpu->bx)));
    pmdb2_put8(cpu, cpu->bx, rt_lo(cpu->cx));
    rt_set_dl(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_dl(cpu) | rt_lo(cpu->cx))));
    if (pmdb2_var8(cpu, PMD_BANK)) {
        // OR DL,4
        cpu->cycles += 1;
        rt_set_dl(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_dl(cpu) | 4)));
    }
    // CALL 2107h; RET
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_write_opna, ret_ip);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_1b28(CpuState* cpu) {
    // CMP WORD [DI+6],0; JNZ 1B2Fh; RET
    cpu->cycles += 2;
    pmdb2_cmp16(cpu, pmdb2_rec16(cpu, PMD_PART_PITCH), 0);
    if (rt_jnz(cpu)) RT_TAIL(cpu, pmdb2_1b2f);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
