// The ADPCM part: one tick of its loop (with the silent path of a lent or
// masked channel, which takes the channel back after the end of the
// effect's sample), its command dispatcher and commands, the delta-N of a
// note and its output, the level with reduction, fade, envelope and LFO,
// key-on with start, stop and repeat addresses, key-off with the release.
// All ADPCM registers are second-bank registers (212Eh, DH := DL).
//
// The guards of the other part loops hold here too: a command whose table
// slot names no routine ends the part, and so does reading 65536 command
// and end bytes in one tick without a note.
#include "translated/ja/pmdb2/pmdb2_part.h"

enum : uint16_t {
    PMD_ADPCM_FREQ_TABLE = 0x2B05,  // 12 words: delta-N of octave 5
};

// Second-bank register DH := DL with the return offset of the call.
static int write_ext(CpuState* cpu, uint8_t reg, uint8_t value, uint16_t return_ip) {
    cpu->dx = (uint16_t)(reg << 8 | value);
    return rt_near_call(cpu, pmd_write_opna_ext, return_ip);
}

// ---------------------------------------------------------------------------
// The part loop.

enum AdpcmFrom { ADPCM_START, ADPCM_AT_01B4 };

static const PartReadLoop adpcm_read = {pmd_adpcm_dispatch, 0x019D, 0x0198, 1, 1};

static void adpcm_from(CpuState* cpu, AdpcmFrom from) {
    int reads = 0;
    if (from == ADPCM_AT_01B4) goto outputs;
    // MOV SI,[DI]; OR SI,SI; JNZ; RET
    cpu->cycles += 3;
    cpu->si = pmdb2_logic16(cpu, pmdb2_rec16(cpu, PMD_PART_POINTER));
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // CMP BYTE [DI+3Bh],0; JNZ masked
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE), 0);
    if (rt_jnz(cpu)) goto masked;
    // DEC BYTE [DI+4]; MOV AL,[DI+4]; TEST BYTE [DI+3Ch],1; JNZ
    cpu->cycles += 4;
    pmdb2_rec_put8(cpu, PMD_PART_LENGTH, pmdb2_dec8(cpu, pmdb2_rec8(cpu, PMD_PART_LENGTH)));
    rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_LENGTH));
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_KEY_STATE) & 1);
    if (rt_jz(cpu)) {
        // CMP AL,[DI+5]; JA
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, rt_al(cpu), pmdb2_rec8(cpu, PMD_PART_KEYOFF_AT));
        if (!rt_ja(cpu)) {
            // CMP BYTE [SI],0FBh; JZ
            cpu->cycles += 2;
            pmdb2_cmp8(cpu, pmdb2_var8(cpu, cpu->si), 0xFB);
            if (rt_jnz(cpu)) {
                // MOV BYTE [DI+3Ch],0FFh; CALL 04D5h
                cpu->cycles += 2;
                pmdb2_rec_put8(cpu, PMD_PART_KEY_STATE, 0xFF);
                RT_NEAR_CALL(cpu, pmd_adpcm_key_off, 0x0175);
            }
        }
    }
    // CMP BYTE [DI+4],0; JNZ per_tick
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_LENGTH), 0);
    if (rt_jnz(cpu)) goto per_tick;
event:
    // (017Bh) the read loop
    switch (pmdb2_read_events(cpu, &adpcm_read, PMDB2_READ_AT_EVENT, &reads)) {
    case PMDB2_READ_NOTE: goto note;
    case PMDB2_READ_TICK: goto per_tick;
    case PMDB2_READ_END: goto tail;
    default: return;
    }
note:
    // MOV BL,[313Dh]; PUSH BX; CALL 1DACh; CALL 16AAh; CALL 0555h
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, pmdb2_var8(cpu, PMD_TIE));
    pmdb2_push16(cpu, cpu->bx);
    RT_NEAR_CALL(cpu, pmd_ssg_note_start, 0x01A7);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_transpose_note, 0x01AA);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_adpcm_note_freq, 0x01AD);
    // LODSB; MOV [DI+4],AL; CALL 0B88h
    cpu->cycles += 3;
    pmdb2_lodsb(cpu);
    pmdb2_rec_put8(cpu, PMD_PART_LENGTH, rt_al(cpu));
    RT_NEAR_CALL(cpu, pmd_keyoff_threshold, 0x01B4);
outputs:
    // (01B4h) CALL 03A0h; CALL 0526h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_adpcm_volume_out, 0x01B7);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_adpcm_freq_out, 0x01BA);
    // POP AX; OR AL,AL; JNZ tail
    cpu->cycles += 3;
    cpu->ax = pmdb2_pop16(cpu);
    pmdb2_logic8(cpu, rt_al(cpu));
    if (rt_jz(cpu)) {
        // CALL 043Ch; MOV BYTE [DI+3Ch],0; JMP tail
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_adpcm_key_on, 0x01C2);
        cpu->cycles += 2;
        pmdb2_rec_put8(cpu, PMD_PART_KEY_STATE, 0);
    }
    goto tail;
per_tick:
    // (01C8h) MOV CL,[DI+1Ch]; TEST CL,3; JZ; CALL 1CA1h
    cpu->cycles += 3;
    rt_set_lo(&cpu->cx, pmdb2_rec8(cpu, PMD_PART_SWITCHES));
    pmdb2_logic8(cpu, rt_lo(cpu->cx) & 3);
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_lfo_step, 0x01D3);
    }
    // TEST CL,9; JZ
    cpu->cycles += 2;
    pmdb2_logic8(cpu, rt_lo(cpu->cx) & 9);
    if (rt_jnz(cpu)) {
        // TEST CL,8; JZ; CALL 118Bh
        cpu->cycles += 2;
        pmdb2_logic8(cpu, rt_lo(cpu->cx) & 8);
        if (rt_jnz(cpu)) {
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, pmd_portamento_step, 0x01E0);
        }
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_adpcm_freq_out, 0x01E3);
    }
    // CALL 1E90h; CALL 03A0h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_ssg_envelope_step, 0x01E6);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_adpcm_volume_out, 0x01E9);
tail:
    // (01E9h) the tail
    pmdb2_part_tail(cpu, 0);
    return;

masked:
    // DEC BYTE [DI+4]; JZ; the counted return
    cpu->cycles += 2;
    pmdb2_rec_put8(cpu, PMD_PART_LENGTH, pmdb2_dec8(cpu, pmdb2_rec8(cpu, PMD_PART_LENGTH)));
    if (rt_jnz(cpu)) {
        pmdb2_counted_return(cpu);
        return;
    }
    // TEST BYTE [DI+3Bh],2; JZ silent
    cpu->cycles += 2;
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE) & 2);
    if (rt_jnz(cpu)) {
        // MOV DX,[3190h]; IN AL,DX; TEST AL,4; JZ silent
        cpu->cycles += 4;
        cpu->dx = pmdb2_var16(cpu, PMD_PORT_ADDRESS2);
        rt_set_al(cpu, pc98_in8(cpu, cpu->dx));
        pmdb2_logic8(cpu, rt_al(cpu) & 4);
        if (rt_jnz(cpu)) {
            // The effect's sample has ended: MOV BYTE [31BAh],0; MOV BYTE [31BFh],0FFh;
            // AND BYTE [DI+3Bh],0FDh; JZ 017Bh
            cpu->cycles += 4;
            pmdb2_put8(cpu, PMD_ADPCM_EFFECT_ON, 0);
            pmdb2_put8(cpu, PMD_ADPCM_EFFECT, 0xFF);
            pmdb2_rec_put8(cpu, PMD_PART_MUTE, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE) & 0xFD));
            int back = rt_jz(cpu);
            pmdb2_poll(cpu, 0x0221);
            if (back) goto event;
        }
    }
silent:
    // LODSB; CMP AL,80h; JB; JZ
    cpu->cycles += 4;
    pmdb2_lodsb(cpu);
    pmdb2_cmp8(cpu, rt_al(cpu), 0x80);
    if (rt_jc(cpu)) {
        // MOV WORD [DI+6],0; LODSB; MOV [DI+4],AL
        cpu->cycles += 3;
        pmdb2_rec_put16(cpu, PMD_PART_PITCH, 0);
        pmdb2_lodsb(cpu);
        pmdb2_rec_put8(cpu, PMD_PART_LENGTH, rt_al(cpu));
        goto masked_tail;
    }
    if (++reads >= PMD_READ_BOUND) {
        pmdb2_log_read_bound(cpu);
        pmdb2_end_part_here(cpu);
        goto masked_tail;
    }
    if (rt_ja(cpu)) {
        // CALL 024Ah; JMP silent
        cpu->cycles += 2;
        if (pmdb2_loop_dispatch(cpu, pmd_adpcm_dispatch, 0x0248)) return;
        if (pmdb2_dispatch_ended) goto masked_tail;
        pmdb2_poll(cpu, 0x0248);
        goto silent;
    }
    // DEC SI; MOV BYTE [DI+32h],3; MOV BX,[DI+2]; OR BX,BX; JZ
    cpu->cycles += 5;
    pmdb2_end_part_here(cpu);
    cpu->bx = pmdb2_logic16(cpu, pmdb2_rec16(cpu, PMD_PART_LOOP));
    if (rt_jz(cpu)) goto masked_tail;
    // MOV SI,BX; MOV BYTE [DI+32h],1; JMP silent
    cpu->cycles += 3;
    cpu->si = cpu->bx;
    pmdb2_rec_put8(cpu, PMD_PART_LOOP_STATE, 1);
    pmdb2_poll(cpu, 0x023E);
    goto silent;
masked_tail:
    pmdb2_part_tail(cpu, 1);
}

void pmdb2_0146(CpuState* cpu) { adpcm_from(cpu, ADPCM_START); }

void pmdb2_024a(CpuState* cpu) {
    // MOV BX,0250h; JMP 0DB0h
    cpu->cycles += 2;
    cpu->bx = PMD_ADPCM_COMMAND_TABLE;
    pmdb2_dispatch_body(cpu);
}

// ---------------------------------------------------------------------------
// Commands.

void pmdb2_02c8(CpuState* cpu) {
    // LODSW; MOV BX,[31BBh]; OR AX,AX; JNS; (MOV BX,[31BDh]); ADD AX,BX; MOV [314Eh],AX
    cpu->cycles += 6;
    pmdb2_lodsw(cpu);
    int negative = (cpu->ax & 0x8000) != 0;
    if (negative) cpu->cycles += 1;
    cpu->bx = pmdb2_var16(cpu, negative ? PMD_ADPCM_PART_STOP : PMD_ADPCM_PART_START);
    pmdb2_put16(cpu, PMD_ADPCM_REPEAT_START, pmdb2_add16(cpu, cpu->ax, cpu->bx));
    // LODSW; MOV BX,[31BDh]; OR AX,AX; JZ; (JS; (MOV BX,[31BBh])); ADD AX,BX; MOV [3150h],AX
    cpu->cycles += 6;
    pmdb2_lodsw(cpu);
    if (cpu->ax != 0) cpu->cycles += (cpu->ax & 0x8000) ? 1 : 2;
    int from_stop = cpu->ax == 0 || (cpu->ax & 0x8000);
    cpu->bx = pmdb2_var16(cpu, from_stop ? PMD_ADPCM_PART_STOP : PMD_ADPCM_PART_START);
    pmdb2_put16(cpu, PMD_ADPCM_REPEAT_STOP, pmdb2_add16(cpu, cpu->ax, cpu->bx));
    // LODSW; MOV [3152h],AX; RET
    cpu->cycles += 3;
    pmdb2_lodsw(cpu);
    pmdb2_put16(cpu, PMD_ADPCM_RELEASE, cpu->ax);
    rt_ret(cpu, 0);
}

// The ADPCM form: the delta-N glides; the turn ends in the ADPCM loop from
// 01B4h with the tie flag as it is after note 1's start on the stack. Its
// mute test jumps out of range to 1210h (JZ over a near JMP), and it pushes
// note 1's delta-N through AX.
static const PortaNotes adpcm_porta = {pmd_ssg_note_start, pmd_adpcm_note_freq, 0, 0x0300, 0x0303, 0x0306, 0x030E, 0x0311, 1, 1};

void pmdb2_02f3(CpuState* cpu) {
    if (!pmdb2_porta_notes(cpu, &adpcm_porta)) return;
    pmdb2_porta_difference(cpu);
    if (pmdb2_porta_divide(cpu, 0x0323)) return;
    // MOV [DI+0Eh],AX; MOV [DI+10h],DX; OR BYTE [DI+1Ch],8; POP AX; POP AX;
    // MOV AL,[313Dh]; PUSH AX; JMP 01B4h
    cpu->cycles += 8;
    pmdb2_rec_put16(cpu, PMD_PART_PORTA_STEP, cpu->ax);
    pmdb2_rec_put16(cpu, PMD_PART_PORTA_REST, cpu->dx);
    pmdb2_rec_put8(cpu, PMD_PART_SWITCHES, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SWITCHES) | 8));
    pmdb2_pop16(cpu);
    cpu->ax = pmdb2_pop16(cpu);
    rt_set_al(cpu, pmdb2_var8(cpu, PMD_TIE));
    pmdb2_push16(cpu, cpu->ax);
    pmdb2_poll(cpu, 0x0338);
    adpcm_from(cpu, ADPCM_AT_01B4);
}

// The volume commands: field 12h saturating at 0 and FFh, one store at 0344h.
static void volume_store(CpuState* cpu) {
    // MOV [DI+12h],AL; RET
    cpu->cycles += 2;
    pmdb2_rec_put8(cpu, PMD_PART_VOLUME, rt_al(cpu));
    rt_ret(cpu, 0);
}

// 0340h: JNB store; MOV AL,0FFh.
static void volume_saturate_up(CpuState* cpu) {
    cpu->cycles += 1;
    if (rt_jc(cpu)) {
        cpu->cycles += 1;
        rt_set_al(cpu, 0xFF);
    }
    volume_store(cpu);
}

void pmdb2_033b(CpuState* cpu) {
    // MOV AL,[DI+12h]; ADD AL,16
    cpu->cycles += 2;
    rt_set_al(cpu, pmdb2_add8(cpu, pmdb2_rec8(cpu, PMD_PART_VOLUME), 16));
    volume_saturate_up(cpu);
}

void pmdb2_0348(CpuState* cpu) {
    // LODSB; ADD AL,[DI+12h]; JMP 0340h
    cpu->cycles += 3;
    pmdb2_lodsb(cpu);
    rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), pmdb2_rec8(cpu, PMD_PART_VOLUME)));
    pmdb2_poll(cpu, 0x034C);
    volume_saturate_up(cpu);
}

void pmdb2_034e(CpuState* cpu) {
    // MOV AL,[DI+12h]; SUB AL,16; JNB 0344h; XOR AL,AL; JMP 0344h
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_sub8(cpu, pmdb2_rec8(cpu, PMD_PART_VOLUME), 16));
    int borrow = rt_jc(cpu);
    pmdb2_poll(cpu, 0x0353);
    if (borrow) {
        cpu->cycles += 2;
        rt_set_al(cpu, pmdb2_logic8(cpu, 0));
        pmdb2_poll(cpu, 0x0357);
    }
    volume_store(cpu);
}

void pmdb2_0359(CpuState* cpu) {
    // LODSB; MOV AH,AL; MOV AL,[DI+12h]; SUB AL,AH; JNB 0344h; XOR AX,AX; JMP 0344h
    cpu->cycles += 5;
    pmdb2_lodsb(cpu);
    rt_set_ah(cpu, rt_al(cpu));
    rt_set_al(cpu, pmdb2_sub8(cpu, pmdb2_rec8(cpu, PMD_PART_VOLUME), rt_ah(cpu)));
    int borrow = rt_jc(cpu);
    pmdb2_poll(cpu, 0x0361);
    if (borrow) {
        cpu->cycles += 2;
        cpu->ax = pmdb2_logic16(cpu, 0);
        pmdb2_poll(cpu, 0x0365);
    }
    volume_store(cpu);
}

void pmdb2_0367(CpuState* cpu) {
    // LODSB; ROR AL,1; ROR AL,1; AND AL,0C0h; MOV [DI+2Fh],AL; RET
    cpu->cycles += 6;
    pmdb2_lodsb(cpu);
    rt_set_al(cpu, (uint8_t)rt_ror8(cpu, rt_al(cpu), 1));
    rt_set_al(cpu, (uint8_t)rt_ror8(cpu, rt_al(cpu), 1));
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) & 0xC0)));
    pmdb2_rec_put8(cpu, PMD_PART_SIDES, rt_al(cpu));
    rt_ret(cpu, 0);
}

void pmdb2_0372(CpuState* cpu) {
    // LODSB; MOV [DI+31h],AL; MOV AH,0; SHL AX,1; SHL AX,1; ADD AX,35D4h; MOV BX,AX;
    // MOV AX,[BX]; MOV [31BBh],AX; INC BX; INC BX; MOV AX,[BX]; MOV [31BDh],AX;
    // MOV WORD [314Eh],0; MOV WORD [3150h],0; MOV WORD [3152h],8000h; RET
    cpu->cycles += 17;
    pmdb2_lodsb(cpu);
    pmdb2_rec_put8(cpu, PMD_PART_VOICE, rt_al(cpu));
    rt_set_ah(cpu, 0);
    cpu->ax = rt_shl16(cpu, cpu->ax, 2);
    cpu->bx = pmdb2_add16(cpu, cpu->ax, PMD_ADPCM_INSTRUMENT_TABLE);
    cpu->ax = pmdb2_var16(cpu, cpu->bx);
    pmdb2_put16(cpu, PMD_ADPCM_PART_START, cpu->ax);
    cpu->bx = pmdb2_inc16(cpu, cpu->bx);
    cpu->bx = pmdb2_inc16(cpu, cpu->bx);
    cpu->ax = pmdb2_var16(cpu, cpu->bx);
    pmdb2_put16(cpu, PMD_ADPCM_PART_STOP, cpu->ax);
    pmdb2_put16(cpu, PMD_ADPCM_REPEAT_START, 0);
    pmdb2_put16(cpu, PMD_ADPCM_REPEAT_STOP, 0);
    pmdb2_put16(cpu, PMD_ADPCM_RELEASE, 0x8000);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Outputs.

void pmdb2_03a0(CpuState* cpu) {
    // MOV AL,[DI+1Dh]; OR AL,AL; JZ; DEC AL; (or MOV AL,[DI+12h]); MOV DL,AL
    cpu->cycles += 4;
    rt_set_al(cpu, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_NOTE_VOLUME)));
    if (rt_jnz(cpu))
        rt_set_al(cpu, pmdb2_dec8(cpu, rt_al(cpu)));
    else
        rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_VOLUME));
    rt_set_dl(cpu, rt_al(cpu));
    // CMP BYTE [31A7h],0; JZ; MOV AL,[31A7h]; NEG AL; MUL DL; MOV DL,AH
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_ADPCM_VOLUME_DOWN), 0);
    if (rt_jnz(cpu)) {
        cpu->cycles += 4;
        rt_set_al(cpu, (uint8_t)(0 - pmdb2_var8(cpu, PMD_ADPCM_VOLUME_DOWN)));
        rt_mul8(cpu, rt_dl(cpu));
        rt_set_dl(cpu, rt_ah(cpu));
    }
    // CMP BYTE [31AFh],0; JZ; MOV AL,[31AFh]; NEG AL; MUL AL; MOV AL,AH; MUL DL; MOV DL,AH
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_FADE_LEVEL), 0);
    if (rt_jnz(cpu)) {
        cpu->cycles += 6;
        rt_set_al(cpu, (uint8_t)(0 - pmdb2_var8(cpu, PMD_FADE_LEVEL)));
        rt_mul8(cpu, rt_al(cpu));
        rt_set_al(cpu, rt_ah(cpu));
        rt_mul8(cpu, rt_dl(cpu));
        rt_set_dl(cpu, rt_ah(cpu));
    }
    // MOV AL,DL; OR AL,AL; JZ write
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_logic8(cpu, rt_dl(cpu)));
    if (rt_jz(cpu)) goto write;
    // CMP BYTE [DI+21h],0FFh; JNZ normal
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_ENVELOPE), 0xFF);
    if (rt_jz(cpu)) {
        // MOV DL,[DI+2Dh]; OR DL,DL; JZ zero; INC DL; MUL DL; SHR AX,1 (four times);
        // ADC AX,0 (the last bit out rounds up)
        cpu->cycles += 2;
        rt_set_dl(cpu, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_LEVEL)));
        if (rt_jz(cpu)) goto zero;
        cpu->cycles += 8;
        rt_set_dl(cpu, pmdb2_inc8(cpu, rt_dl(cpu)));
        rt_mul8(cpu, rt_dl(cpu));
        for (int i = 0; i < 4; i++) cpu->ax = rt_shr16(cpu, cpu->ax, 1);
        cpu->ax = pmdb2_adc16(cpu, cpu->ax, 0);
    } else {
        // MOV AH,[DI+2Dh]; OR AH,AH; JNS up
        cpu->cycles += 3;
        rt_set_ah(cpu, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_LEVEL)));
        if (rt_js(cpu)) {
            // NEG AH; SHL AH,1 (four times); SUB AL,AH; JB zero
            cpu->cycles += 7;
            rt_set_ah(cpu, (uint8_t)(0 - rt_ah(cpu)));
            rt_set_ah(cpu, (uint8_t)rt_shl8(cpu, rt_ah(cpu), 4));
            rt_set_al(cpu, pmdb2_sub8(cpu, rt_al(cpu), rt_ah(cpu)));
            if (rt_jc(cpu)) goto zero;
        } else {
            // SHL AH,1 (four times); ADD AL,AH; JNB; MOV AL,0FFh
            cpu->cycles += 6;
            rt_set_ah(cpu, (uint8_t)rt_shl8(cpu, rt_ah(cpu), 4));
            rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), rt_ah(cpu)));
            if (rt_jc(cpu)) {
                cpu->cycles += 1;
                rt_set_al(cpu, 0xFF);
            }
        }
    }
    // TEST BYTE [DI+1Ch],2; JZ write
    cpu->cycles += 2;
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SWITCHES) & 2);
    if (rt_jnz(cpu)) {
        // MOV AH,0; MOV DX,[DI+0Ah]; ADD AX,DX; OR DX,DX; JS negative
        cpu->cycles += 5;
        rt_set_ah(cpu, 0);
        cpu->dx = pmdb2_rec16(cpu, PMD_PART_LFO_VALUE);
        cpu->ax = pmdb2_add16(cpu, cpu->ax, cpu->dx);
        int carry = rt_jc(cpu);
        if (cpu->dx & 0x8000) {
            // JB write (still at least 0); zero
            cpu->cycles += 1;
            if (!carry) goto zero;
        } else {
            // OR AH,AH; JZ write; MOV AL,0FFh
            cpu->cycles += 2;
            if (rt_ah(cpu)) {
                cpu->cycles += 1;
                rt_set_al(cpu, 0xFF);
            }
        }
    }
    goto write;
zero:
    // XOR AL,AL
    cpu->cycles += 1;
    rt_set_al(cpu, pmdb2_logic8(cpu, 0));
write:
    // MOV DL,AL; MOV DH,0Bh; CALL 212Eh; RET
    cpu->cycles += 3;
    rt_set_dl(cpu, rt_al(cpu));
    rt_set_dh(cpu, 0x0B);
    RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x043B);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// Start and stop address through BX into registers 02h-05h (return offsets
// of the four writes): MOV BX,[start]; MOV DH,02h; MOV DL,BL; CALL 212Eh;
// MOV DH,03h; MOV DL,BH; CALL 212Eh; the same with the stop address.
static int write_addresses(CpuState* cpu, uint16_t start, uint16_t stop, const uint16_t ret[4]) {
    cpu->cycles += 4;
    cpu->bx = start;
    if (write_ext(cpu, 0x02, rt_lo(cpu->bx), ret[0])) return 1;
    cpu->cycles += 3;
    if (write_ext(cpu, 0x03, rt_hi(cpu->bx), ret[1])) return 1;
    cpu->cycles += 4;
    cpu->bx = stop;
    if (write_ext(cpu, 0x04, rt_lo(cpu->bx), ret[2])) return 1;
    cpu->cycles += 3;
    return write_ext(cpu, 0x05, rt_hi(cpu->bx), ret[3]);
}

void pmdb2_043c(CpuState* cpu) {
    // CMP WORD [DI+6],0; JNZ; RET
    cpu->cycles += 2;
    pmdb2_cmp16(cpu, pmdb2_rec16(cpu, PMD_PART_PITCH), 0);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // CMP BYTE [DI+1Dh],0; JZ; DEC BYTE [313Eh]; JZ; INC BYTE [313Eh];
    // MOV BYTE [DI+1Dh],0; CALL 03A0h
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_NOTE_VOLUME), 0);
    if (rt_jnz(cpu)) {
        cpu->cycles += 2;
        pmdb2_put8(cpu, PMD_ONE_NOTE_VOLUME, pmdb2_dec8(cpu, pmdb2_var8(cpu, PMD_ONE_NOTE_VOLUME)));
        if (rt_jnz(cpu)) {
            cpu->cycles += 3;
            pmdb2_put8(cpu, PMD_ONE_NOTE_VOLUME, pmdb2_inc8(cpu, pmdb2_var8(cpu, PMD_ONE_NOTE_VOLUME)));
            pmdb2_rec_put8(cpu, PMD_PART_NOTE_VOLUME, 0);
            RT_NEAR_CALL(cpu, pmd_adpcm_volume_out, 0x045A);
        }
    }
    // 00h := 01h; 00h := 21h (MOV DX,imm; CALL 212Eh each); start and stop addresses
    cpu->cycles += 2;
    if (write_ext(cpu, 0x00, 0x01, 0x0460)) return;
    cpu->cycles += 2;
    if (write_ext(cpu, 0x00, 0x21, 0x0466)) return;
    static const uint16_t start_returns[4] = {0x0471, 0x0478, 0x0483, 0x048A};
    if (write_addresses(cpu, pmdb2_var16(cpu, PMD_ADPCM_PART_START), pmdb2_var16(cpu, PMD_ADPCM_PART_STOP),
                        start_returns))
        return;
    // MOV AX,[314Eh]; OR AX,[3150h]; JNZ repeat
    cpu->cycles += 3;
    cpu->ax = pmdb2_logic16(cpu, (uint16_t)(pmdb2_var16(cpu, PMD_ADPCM_REPEAT_START) |
                                            pmdb2_var16(cpu, PMD_ADPCM_REPEAT_STOP)));
    const uint8_t control = rt_jz(cpu) ? 0xA0 : 0xB0;
    // 00h := A0h or B0h (MOV DX,imm; CALL); 01h := [DI+2Fh] (MOV DH,01h; MOV DL,[DI+2Fh]; CALL)
    cpu->cycles += 2;
    if (write_ext(cpu, 0x00, control, control == 0xA0 ? 0x0499 : 0x04A8)) return;
    cpu->cycles += 3;
    if (write_ext(cpu, 0x01, pmdb2_rec8(cpu, PMD_PART_SIDES), control == 0xA0 ? 0x04A1 : 0x04B0)) return;
    if (control == 0xB0) {
        // the repeat addresses
        static const uint16_t repeat_returns[4] = {0x04BB, 0x04C2, 0x04CD, 0x04D4};
        if (write_addresses(cpu, pmdb2_var16(cpu, PMD_ADPCM_REPEAT_START), pmdb2_var16(cpu, PMD_ADPCM_REPEAT_STOP),
                            repeat_returns))
            return;
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_04d5(CpuState* cpu) {
    // CMP BYTE [DI+21h],0FFh; JZ extended
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_ENVELOPE), 0xFF);
    if (rt_jz(cpu)) {
        // CMP BYTE [DI+22h],4; JZ ret (back)
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_ENV_PHASE), 4);
        int done = rt_jz(cpu);
        pmdb2_poll(cpu, 0x04E6);
        if (done) {
            cpu->cycles += 1;
            rt_ret(cpu, 0);
            return;
        }
    } else {
        // CMP BYTE [DI+21h],2; JNZ release; RET
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_ENVELOPE), 2);
        if (rt_jz(cpu)) {
            cpu->cycles += 1;
            rt_ret(cpu, 0);
            return;
        }
    }
    // CMP WORD [3152h],8000h; JNZ write
    cpu->cycles += 2;
    pmdb2_cmp16(cpu, pmdb2_var16(cpu, PMD_ADPCM_RELEASE), 0x8000);
    if (rt_jnz(cpu)) {
        // 00h := 21h; release and stop addresses; 00h := A0h
        cpu->cycles += 2;
        if (write_ext(cpu, 0x00, 0x21, 0x04F9)) return;
        static const uint16_t release_returns[4] = {0x0504, 0x050B, 0x0516, 0x051D};
        if (write_addresses(cpu, pmdb2_var16(cpu, PMD_ADPCM_RELEASE), pmdb2_var16(cpu, PMD_ADPCM_PART_STOP),
                            release_returns))
            return;
        cpu->cycles += 2;
        if (write_ext(cpu, 0x00, 0xA0, 0x0523)) return;
    }
    // JMP 1B6Bh
    cpu->cycles += 1;
    RT_TAIL(cpu, pmd_ssg_key_off);
}

void pmdb2_0526(CpuState* cpu) {
    // MOV BX,[DI+6]; OR BX,BX; JNZ; RET
    cpu->cycles += 3;
    cpu->bx = pmdb2_logic16(cpu, pmdb2_rec16(cpu, PMD_PART_PITCH));
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // ADD BX,[DI+0Ch]; TEST BYTE [DI+1Ch],1; JZ
    cpu->cycles += 3;
    cpu->bx = pmdb2_add16(cpu, cpu->bx, pmdb2_rec16(cpu, PMD_PART_PORTA));
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SWITCHES) & 1);
    if (rt_jnz(cpu)) {
        // MOV DX,[DI+0Ah]; SHL DX,1; SHL DX,1; ADD BX,DX
        cpu->cycles += 4;
        cpu->dx = rt_shl16(cpu, pmdb2_rec16(cpu, PMD_PART_LFO_VALUE), 2);
        cpu->bx = pmdb2_add16(cpu, cpu->bx, cpu->dx);
    }
    // ADD BX,[DI+8]; PUSHF; CLI; MOV DH,09h; MOV DL,BL; CALL 212Eh
    cpu->cycles += 6;
    cpu->bx = pmdb2_add16(cpu, cpu->bx, pmdb2_rec16(cpu, PMD_PART_DETUNE));
    rt_pushf(cpu);
    rt_cli(cpu);
    cpu->dx = (uint16_t)(0x0900 | rt_lo(cpu->bx));
    RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x054C);
    // INC DH; MOV DL,BH; CALL 212Eh
    cpu->cycles += 3;
    rt_set_dh(cpu, pmdb2_inc8(cpu, rt_dh(cpu)));
    rt_set_dl(cpu, rt_hi(cpu->bx));
    RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x0553);
    // POPF; RET
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

void pmdb2_0555(CpuState* cpu) {
    // MOV AH,AL; AND AH,0Fh; CMP AH,0Fh; JNZ
    cpu->cycles += 4;
    rt_set_ah(cpu, (uint8_t)(rt_al(cpu) & 0x0F));
    pmdb2_cmp8(cpu, rt_ah(cpu), 0x0F);
    if (rt_jz(cpu)) {
        // XOR AX,AX; MOV [DI+6],AX; RET
        cpu->cycles += 3;
        cpu->ax = pmdb2_logic16(cpu, 0);
        pmdb2_rec_put16(cpu, PMD_PART_PITCH, 0);
        rt_ret(cpu, 0);
        return;
    }
    // MOV BL,AH; MOV BH,0; ROR AL,1 (four times); AND AL,0Fh; MOV CL,5; SUB CL,AL; JNB; MOV CL,0
    cpu->cycles += 11;
    cpu->bx = rt_ah(cpu);
    for (int i = 0; i < 4; i++) rt_set_al(cpu, (uint8_t)rt_ror8(cpu, rt_al(cpu), 1));
    rt_set_al(cpu, (uint8_t)(rt_al(cpu) & 0x0F));
    rt_set_lo(&cpu->cx, pmdb2_sub8(cpu, 5, rt_al(cpu)));
    if (rt_jc(cpu)) {
        cpu->cycles += 1;
        rt_set_lo(&cpu->cx, 0);
    }
    // SHL BX,1; MOV AX,[2B05h+BX]; SHR AX,CL; MOV [DI+6],AX; RET
    cpu->cycles += 5;
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
    cpu->ax = pmdb2_var16(cpu, (uint16_t)(PMD_ADPCM_FREQ_TABLE + cpu->bx));
    cpu->ax = rt_shr16(cpu, cpu->ax, rt_lo(cpu->cx));
    pmdb2_rec_put16(cpu, PMD_PART_PITCH, cpu->ax);
    rt_ret(cpu, 0);
}
