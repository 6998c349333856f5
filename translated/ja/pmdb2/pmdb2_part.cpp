// The FM and SSG part loops (one tick of a part) and the read loop that
// the ADPCM loop runs too, the key-off threshold, the channel reclaim of
// masked SSG parts, the command dispatchers, and the portamento commands of
// FM and SSG parts, which end the part's turn in a loop's note tail (the
// ADPCM command's note pair and step are made here as well).
//
// Two guards that the driver's own code lacks: a command byte whose table
// slot lies past the 60-word table and names no routine ends the part (as an
// end byte without loop address does), and a part that reads 65536 command
// and end bytes in one tick without an event ends the same way. Both are
// logged once.
#include "translated/ja/pmdb2/pmdb2_part.h"

#include "runtime/core/log.h"
#include "runtime/core/registry.h"

uint8_t pmdb2_dispatch_ended;
uint8_t pmdb2_dispatch_from_loop;
Pmdb2OnceLogs pmdb2_once_logs;
void pmdb2_once_logs_reset() { pmdb2_once_logs = Pmdb2OnceLogs{}; }

int pmdb2_loop_dispatch(CpuState* cpu, TranslatedFn fn, uint16_t return_ip) {
    pmdb2_dispatch_from_loop = 1;
    return rt_near_call(cpu, fn, return_ip);
}
static int dispatch(CpuState* cpu, TranslatedFn fn, uint16_t return_ip) {
    return pmdb2_loop_dispatch(cpu, fn, return_ip);
}

void pmdb2_log_read_bound(CpuState* cpu) {
    uint16_t& logged = pmdb2_once_logs.read_bounds;
    unsigned n = (uint16_t)(cpu->di - PMD_PART_RECORDS) / PMD_PART_RECORD_SIZE;
    if (n > 15) n = 15;
    if (logged & (1u << n)) return;
    logged = (uint16_t)(logged | 1u << n);
    rt_log("PMDB2.COM: part %04Xh read %d command bytes in one tick without a note: the part ends",
           cpu->di, PMD_READ_BOUND);
}

void pmdb2_end_part_here(CpuState* cpu) {
    cpu->si = (uint16_t)(cpu->si - 1);
    pmdb2_rec_put8(cpu, PMD_PART_LOOP_STATE, 3);
}

// ---------------------------------------------------------------------------
// Command dispatch.

void pmdb2_dispatch_body(CpuState* cpu) {
    // NOT AL; SHL AL,1; MOV AH,0; ADD BX,AX; MOV AX,CS:[BX]; CALL AX
    cpu->cycles += 6;
    pmdb2_dispatch_ended = 0;
    uint8_t slot = (uint8_t)~rt_al(cpu);
    cpu->ax = (uint16_t)(uint8_t)rt_shl8(cpu, slot, 1);
    uint16_t table = cpu->bx;
    cpu->bx = pmdb2_add16(cpu, cpu->bx, cpu->ax);
    cpu->ax = pmdb2_read16(cpu, cpu->cs, cpu->bx);
    int from_loop = pmdb2_dispatch_from_loop;
    pmdb2_dispatch_from_loop = 0;
    if (from_loop && slot >= 60 && !rt_find_entry(cpu->module, (uint16_t)(cpu->cs - cpu->load_seg), cpu->ax)) {
        // Past the table, on a word that is no routine: the part ends here.
        // One bit for each command byte (00h-FFh) of each table.
        uint8_t (&logged)[4][32] = pmdb2_once_logs.past_table;
        unsigned t = table == PMD_FM_COMMAND_TABLE      ? 0
                     : table == PMD_SSG_COMMAND_TABLE   ? 2
                     : table == PMD_ADPCM_COMMAND_TABLE ? 3
                                                        : 1;
        uint8_t* row = logged[t];
        uint8_t c = (uint8_t)~slot;
        if (!(row[c >> 3] & (1u << (c & 7)))) {
            row[c >> 3] = (uint8_t)(row[c >> 3] | 1u << (c & 7));
            rt_log("PMDB2.COM: command %02Xh lies past the command table at %04Xh and names no routine "
                   "(%04Xh): the part ends",
                   c, table, cpu->ax);
        }
        pmdb2_end_part_here(cpu);
        pmdb2_dispatch_ended = 1;
        rt_ret(cpu, 0);
        return;
    }
    RT_NEAR_CALL_INDIRECT(cpu, cpu->ax, 0x0DBD);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_0da3(CpuState* cpu) {
    // MOV BX,0DBEh; JMP 0DB0h
    cpu->cycles += 2;
    cpu->bx = PMD_FM_COMMAND_TABLE;
    pmdb2_dispatch_body(cpu);
}

void pmdb2_0da8(CpuState* cpu) {
    // MOV BX,0E36h; JMP 0DB0h
    cpu->cycles += 2;
    cpu->bx = PMD_RHYTHM_COMMAND_TABLE;
    pmdb2_dispatch_body(cpu);
}

void pmdb2_0dad(CpuState* cpu) {
    // MOV BX,0EAEh
    cpu->cycles += 1;
    cpu->bx = PMD_SSG_COMMAND_TABLE;
    pmdb2_dispatch_body(cpu);
}

// ---------------------------------------------------------------------------
// Key-off threshold: +05h from the length in +04h; all registers kept.

void pmdb2_0b88(CpuState* cpu) {
    // PUSH AX; MOV AL,[DI+3Fh]; OR AL,AL; JZ
    cpu->cycles += 4;
    pmdb2_push16(cpu, cpu->ax);
    rt_set_al(cpu, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_KEYOFF_FRACTION)));
    if (rt_jz(cpu)) {
        // MOV AL,[DI+3Eh]; MOV [DI+5],AL; POP AX; RET
        cpu->cycles += 4;
        pmdb2_rec_put8(cpu, PMD_PART_KEYOFF_AT, pmdb2_rec8(cpu, PMD_PART_KEYOFF_FIXED));
    } else {
        // MUL BYTE [DI+4]; ADD AH,[DI+3Eh]; MOV [DI+5],AH; POP AX; RET
        cpu->cycles += 5;
        rt_mul8(cpu, pmdb2_rec8(cpu, PMD_PART_LENGTH));
        uint8_t at = pmdb2_add8(cpu, rt_ah(cpu), pmdb2_rec8(cpu, PMD_PART_KEYOFF_FIXED));
        pmdb2_rec_put8(cpu, PMD_PART_KEYOFF_AT, at);
    }
    cpu->ax = pmdb2_pop16(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Channel reclaim of a masked SSG part, AL = the note or command DAh read:
// CF = 1 when the part takes its channel back from an effect (only bit 1 of
// +3Bh was set, and the effect is over or was the driver's own, which ends
// here); a rest never reclaims. AL kept.

static void reclaim_clc(CpuState* cpu) {
    // CLC; RET
    cpu->cycles += 2;
    rt_clc(cpu);
    rt_ret(cpu, 0);
}

static void reclaim_from_rest_test(CpuState* cpu) {
    // MOV AH,AL; AND AH,0Fh; CMP AH,0Fh; JZ clc
    cpu->cycles += 4;
    rt_set_ah(cpu, (uint8_t)(rt_al(cpu) & 0x0F));
    pmdb2_cmp8(cpu, rt_ah(cpu), 0x0F);
    if (rt_jz(cpu)) {
        reclaim_clc(cpu);
        return;
    }
    // CMP BYTE [073Ah],1; JNZ; PUSH AX; CALL 06B3h; POP AX
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_OWN_EFFECT_STATE), 1);
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        pmdb2_push16(cpu, cpu->ax);
        RT_NEAR_CALL(cpu, pmdb2_06b3, 0x0D1F);
        cpu->cycles += 1;
        cpu->ax = pmdb2_pop16(cpu);
    }
    // AND BYTE [DI+3Bh],0FDh; JNZ clc; STC; RET
    cpu->cycles += 2;
    pmdb2_rec_put8(cpu, PMD_PART_MUTE, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE) & 0xFD));
    if (rt_jnz(cpu)) {
        reclaim_clc(cpu);
        return;
    }
    cpu->cycles += 2;
    rt_stc(cpu);
    rt_ret(cpu, 0);
}

void pmdb2_0cf7(CpuState* cpu) {
    // TEST BYTE [DI+3Bh],1; JNZ clc; TEST BYTE [DI+3Bh],2; JZ clc;
    // CMP BYTE [073Ah],2; JNB clc
    cpu->cycles += 2;
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE) & 1);
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE) & 2);
        if (rt_jnz(cpu)) {
            cpu->cycles += 2;
            pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_OWN_EFFECT_STATE), 2);
            if (rt_jc(cpu)) {
                reclaim_from_rest_test(cpu);
                return;
            }
        }
    }
    reclaim_clc(cpu);
}

void pmdb2_0d0a(CpuState* cpu) { reclaim_from_rest_test(cpu); }

void pmdb2_0d29(CpuState* cpu) {
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Tails shared by the loops and the portamento commands.

// Word +00h := SI; 3148h := 3148h AND +32h; (313Dh := 0 on the masked
// paths); 313Eh := 0; RET.
void pmdb2_part_tail(CpuState* cpu, int masked) {
    cpu->cycles += masked ? 6 : 5;
    pmdb2_rec_put16(cpu, PMD_PART_POINTER, cpu->si);
    rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_LOOP_STATE));
    pmdb2_put8(cpu, PMD_LOOP_ACCUMULATOR,
               pmdb2_logic8(cpu, (uint8_t)(pmdb2_var8(cpu, PMD_LOOP_ACCUMULATOR) & rt_al(cpu))));
    if (masked) pmdb2_put8(cpu, PMD_TIE, 0);
    pmdb2_put8(cpu, PMD_ONE_NOTE_VOLUME, 0);
    rt_ret(cpu, 0);
}

// The counter still runs on a masked part: 3148h := 3148h AND +32h; RET.
void pmdb2_counted_return(CpuState* cpu) {
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_LOOP_STATE));
    pmdb2_put8(cpu, PMD_LOOP_ACCUMULATOR,
               pmdb2_logic8(cpu, (uint8_t)(pmdb2_var8(cpu, PMD_LOOP_ACCUMULATOR) & rt_al(cpu))));
    rt_ret(cpu, 0);
}

// The read loop of a sounding part.
int pmdb2_read_events(CpuState* cpu, const PartReadLoop* l, int start, int* reads) {
    if (start == PMDB2_READ_AT_READ) goto read;
    if (start == PMDB2_READ_AT_JUMP) goto read_jump;
    // AND BYTE [DI+1Ch],0F7h
    cpu->cycles += 1;
    pmdb2_rec_put8(cpu, PMD_PART_SWITCHES, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SWITCHES) & 0xF7));
read:
    // LODSB; CMP AL,80h; JB note
    cpu->cycles += 3;
    pmdb2_lodsb(cpu);
    pmdb2_cmp8(cpu, rt_al(cpu), 0x80);
    if (rt_jc(cpu)) return PMDB2_READ_NOTE;
    // JA command
    cpu->cycles += 1;
    if (++*reads >= PMD_READ_BOUND) {
        pmdb2_log_read_bound(cpu);
        pmdb2_end_part_here(cpu);
        return PMDB2_READ_TICK;
    }
    if (rt_ja(cpu)) {
        // CALL dispatch
        cpu->cycles += l->call_cycles;
        if (pmdb2_loop_dispatch(cpu, l->dispatch, l->ret_dispatch)) return PMDB2_READ_RETURNED;
        if (pmdb2_dispatch_ended) return PMDB2_READ_TICK;
    read_jump:
        // JMP read
        cpu->cycles += l->jump_cycles;
        pmdb2_poll(cpu, l->ret_dispatch);
        goto read;
    }
    // DEC SI; MOV BYTE [DI+32h],3; MOV BX,[DI+2]; OR BX,BX; JZ
    cpu->cycles += 5;
    pmdb2_end_part_here(cpu);
    cpu->bx = pmdb2_logic16(cpu, pmdb2_rec16(cpu, PMD_PART_LOOP));
    if (rt_jz(cpu)) return PMDB2_READ_END;
    // MOV SI,BX; MOV BYTE [DI+32h],1; JMP read
    cpu->cycles += 3;
    cpu->si = cpu->bx;
    pmdb2_rec_put8(cpu, PMD_PART_LOOP_STATE, 1);
    pmdb2_poll(cpu, l->loop_jump);
    goto read;
}

// The return offsets and polling keys of one loop: the SSG loop has the FM
// loop's shape with its own routines.
struct PartLoop {
    PartReadLoop read;
    TranslatedFn key_off, note_start, note_pitch, volume_out, pitch_out, key_on;
    uint16_t ret_key_off, ret_note_start, ret_transpose, ret_note_pitch,
        ret_threshold, ret_volume, ret_pitch, ret_key_on, ret_lfo, ret_porta, ret_tick_pitch,
        masked_dispatch, masked_loop_jump;
};

static const PartLoop fm_loop = {
    {pmd_fm_dispatch, 0x0B2B, 0x0B26, 1, 1},
    pmd_fm_key_off, pmd_fm_note_start, pmd_fm_note_pitch, pmd_fm_volume_out,
    pmd_fm_pitch_out, pmd_fm_key_on,
    0x0AFB, 0x0B30, 0x0B33, 0x0B36, 0x0B3D, 0x0B40, 0x0B43, 0x0B46, 0x0B57, 0x0B64, 0x0B67,
    0x0BCF, 0x0BEE,
};
static const PartLoop ssg_loop = {
    {pmd_ssg_dispatch, 0x0C5E, 0x0C59, 1, 1},
    pmd_ssg_key_off, pmd_ssg_note_start, pmd_ssg_note_period, pmd_ssg_volume_out,
    pmd_ssg_pitch_out, pmd_ssg_key_on,
    0x0C2E, 0x0C63, 0x0C66, 0x0C69, 0x0C70, 0x0C73, 0x0C76, 0x0C79, 0x0C8A, 0x0C97, 0x0C9A,
    0x0CDF, 0x0CD4,
};

// The note tail (0B3Dh, 0C70h): volume, pitch, key-on; +3Ch := 0; the tail.
static void note_tail(CpuState* cpu, const PartLoop* l) {
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, l->volume_out, l->ret_volume);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, l->pitch_out, l->ret_pitch);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, l->key_on, l->ret_key_on);
    // MOV BYTE [DI+3Ch],0; JMP tail
    cpu->cycles += 2;
    pmdb2_rec_put8(cpu, PMD_PART_KEY_STATE, 0);
    pmdb2_part_tail(cpu, 0);
}

// ---------------------------------------------------------------------------
// The part loops.

enum PartFrom { FROM_START, FROM_READ_JUMP, FROM_VOLUME, FROM_MASKED_END };

// How the SSG loop's masked path lets the normal loop go on: not at all
// (the part has returned), at its read loop, at its note step with AL.
enum { MASKED_DONE, MASKED_READ, MASKED_NOTE };
static int ssg_masked(CpuState* cpu, int from_end, int* reads);

static void part_from(CpuState* cpu, const PartLoop* l, int ssg, PartFrom from) {
    int reads = 0;
    int read_from;
    switch (from) {
    case FROM_READ_JUMP: read_from = PMDB2_READ_AT_JUMP; goto events;
    case FROM_VOLUME: goto volume;
    case FROM_MASKED_END: goto ssg_masked_end;
    default: break;
    }
    // MOV SI,[DI]; OR SI,SI; JZ ret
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
    if (rt_jnz(cpu)) {
        if (!ssg) goto fm_masked;
        switch (ssg_masked(cpu, 0, &reads)) {
        case MASKED_READ: read_from = PMDB2_READ_AT_READ; goto events;
        case MASKED_NOTE: goto note;
        default: return;
        }
    }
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
                // CALL key_off; MOV BYTE [DI+3Ch],0FFh
                cpu->cycles += 1;
                RT_NEAR_CALL(cpu, l->key_off, l->ret_key_off);
                cpu->cycles += 1;
                pmdb2_rec_put8(cpu, PMD_PART_KEY_STATE, 0xFF);
            }
        }
    }
    // OR AL,AL; JNZ per_tick
    cpu->cycles += 2;
    pmdb2_logic8(cpu, rt_al(cpu));
    if (rt_jnz(cpu)) goto per_tick;
    read_from = PMDB2_READ_AT_EVENT;
events:
    switch (pmdb2_read_events(cpu, &l->read, read_from, &reads)) {
    case PMDB2_READ_NOTE: goto note;
    case PMDB2_READ_RETURNED: return;
    default: goto per_tick;
    }
note:
    // CALL note_start; CALL transpose; CALL note_pitch
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, l->note_start, l->ret_note_start);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_transpose_note, l->ret_transpose);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, l->note_pitch, l->ret_note_pitch);
    // LODSB; MOV [DI+4],AL; CALL 0B88h
    cpu->cycles += 3;
    pmdb2_lodsb(cpu);
    pmdb2_rec_put8(cpu, PMD_PART_LENGTH, rt_al(cpu));
    RT_NEAR_CALL(cpu, pmd_keyoff_threshold, l->ret_threshold);
    note_tail(cpu, l);
    return;
per_tick:
    // MOV CL,[DI+1Ch]; TEST CL,3; JZ
    cpu->cycles += 3;
    rt_set_lo(&cpu->cx, pmdb2_rec8(cpu, PMD_PART_SWITCHES));
    pmdb2_logic8(cpu, rt_lo(cpu->cx) & 3);
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_lfo_step, l->ret_lfo);
    }
    // TEST CL,9; JZ
    cpu->cycles += 2;
    pmdb2_logic8(cpu, rt_lo(cpu->cx) & 9);
    if (rt_jnz(cpu)) {
        // TEST CL,8; JZ
        cpu->cycles += 2;
        pmdb2_logic8(cpu, rt_lo(cpu->cx) & 8);
        if (rt_jnz(cpu)) {
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, pmd_portamento_step, l->ret_porta);
        }
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, l->pitch_out, l->ret_tick_pitch);
    }
    if (ssg) {
        // CALL 1E90h; CALL 19D9h; the tail
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_ssg_envelope_step, 0x0C9D);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_ssg_volume_out, 0x0CA0);
        pmdb2_part_tail(cpu, 0);
        return;
    }
    // CMP BYTE [31AEh],0; JNZ volume; TEST BYTE [DI+1Ch],2; JZ tail
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_FADE_SPEED), 0);
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SWITCHES) & 2);
        if (rt_jz(cpu)) {
            pmdb2_part_tail(cpu, 0);
            return;
        }
    }
volume:
    // CALL 191Ah; the tail
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_fm_volume_out, 0x0B77);
    pmdb2_part_tail(cpu, 0);
    return;

ssg_masked_end:
    switch (ssg_masked(cpu, 1, &reads)) {
    case MASKED_READ: read_from = PMDB2_READ_AT_READ; goto events;
    case MASKED_NOTE: goto note;
    default: return;
    }
fm_masked:
    // DEC BYTE [DI+4]; JZ boundary; the counted return
    cpu->cycles += 2;
    pmdb2_rec_put8(cpu, PMD_PART_LENGTH, pmdb2_dec8(cpu, pmdb2_rec8(cpu, PMD_PART_LENGTH)));
    if (rt_jnz(cpu)) {
        pmdb2_counted_return(cpu);
        return;
    }
    // TEST BYTE [DI+3Bh],2; JZ; CMP BYTE [31B8h],0; JNZ
    cpu->cycles += 2;
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE) & 2);
    if (rt_jnz(cpu)) {
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_FM_EFFECT_ON), 0);
        if (rt_jz(cpu)) {
            // AND BYTE [DI+3Bh],0FDh; JZ event: the part sounds again
            cpu->cycles += 2;
            pmdb2_rec_put8(cpu, PMD_PART_MUTE, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE) & 0xFD));
            if (rt_jz(cpu)) {
                read_from = PMDB2_READ_AT_EVENT;
                goto events;
            }
        }
    }
fm_silent:
    // LODSB; CMP AL,80h; JB; JZ
    cpu->cycles += 4;
    pmdb2_lodsb(cpu);
    pmdb2_cmp8(cpu, rt_al(cpu), 0x80);
    if (rt_jc(cpu)) {
        // MOV WORD [DI+6],0; LODSB; MOV [DI+4],AL; the tail
        cpu->cycles += 4;
        pmdb2_rec_put16(cpu, PMD_PART_PITCH, 0);
        pmdb2_lodsb(cpu);
        pmdb2_rec_put8(cpu, PMD_PART_LENGTH, rt_al(cpu));
        pmdb2_part_tail(cpu, 1);
        return;
    }
    if (++reads >= PMD_READ_BOUND) {
        pmdb2_log_read_bound(cpu);
        pmdb2_end_part_here(cpu);
        pmdb2_part_tail(cpu, 1);
        return;
    }
    if (rt_ja(cpu)) {
        // CALL 0DA3h; JMP silent
        cpu->cycles += 2;
        if (dispatch(cpu, pmd_fm_dispatch, fm_loop.masked_dispatch)) return;
        if (pmdb2_dispatch_ended) {
            pmdb2_part_tail(cpu, 1);
            return;
        }
        pmdb2_poll(cpu, fm_loop.masked_dispatch);
        goto fm_silent;
    }
    // DEC SI; MOV BYTE [DI+32h],3; MOV BX,[DI+2]; OR BX,BX; JZ tail
    cpu->cycles += 5;
    pmdb2_end_part_here(cpu);
    cpu->bx = pmdb2_logic16(cpu, pmdb2_rec16(cpu, PMD_PART_LOOP));
    if (rt_jz(cpu)) {
        pmdb2_part_tail(cpu, 1);
        return;
    }
    // MOV SI,BX; MOV BYTE [DI+32h],1; JMP silent
    cpu->cycles += 3;
    cpu->si = cpu->bx;
    pmdb2_rec_put8(cpu, PMD_PART_LOOP_STATE, 1);
    pmdb2_poll(cpu, fm_loop.masked_loop_jump);
    goto fm_silent;
}

// Masked path of the SSG loop; from_end: entry 0CC3h (SI already back on
// the end byte).

static int ssg_masked(CpuState* cpu, int from_end, int* reads) {
    if (from_end) goto end_byte;
    // DEC BYTE [DI+4]; JZ; the counted return
    cpu->cycles += 2;
    pmdb2_rec_put8(cpu, PMD_PART_LENGTH, pmdb2_dec8(cpu, pmdb2_rec8(cpu, PMD_PART_LENGTH)));
    if (rt_jnz(cpu)) {
        pmdb2_counted_return(cpu);
        return MASKED_DONE;
    }
    // AND BYTE [DI+1Ch],0F7h
    cpu->cycles += 1;
    pmdb2_rec_put8(cpu, PMD_PART_SWITCHES, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SWITCHES) & 0xF7));
silent:
    // LODSB; CMP AL,80h; JNZ
    cpu->cycles += 3;
    pmdb2_lodsb(cpu);
    pmdb2_cmp8(cpu, rt_al(cpu), 0x80);
    if (rt_jz(cpu)) {
        if (++*reads >= PMD_READ_BOUND) goto bound;
        // DEC SI
        cpu->cycles += 1;
        cpu->si = (uint16_t)(cpu->si - 1);
    end_byte:
        // MOV BYTE [DI+32h],3; MOV BX,[DI+2]; OR BX,BX; JZ tail
        cpu->cycles += 4;
        pmdb2_rec_put8(cpu, PMD_PART_LOOP_STATE, 3);
        cpu->bx = pmdb2_logic16(cpu, pmdb2_rec16(cpu, PMD_PART_LOOP));
        if (rt_jz(cpu)) goto tail;
        // MOV SI,BX; MOV BYTE [DI+32h],1; JMP silent
        cpu->cycles += 3;
        cpu->si = cpu->bx;
        pmdb2_rec_put8(cpu, PMD_PART_LOOP_STATE, 1);
        pmdb2_poll(cpu, ssg_loop.masked_loop_jump);
        goto silent;
    }
    // JB note
    cpu->cycles += 1;
    if (rt_jc(cpu)) {
        // CALL 0CF7h; JC the normal note
        cpu->cycles += 2;
        if (rt_near_call(cpu, pmd_ssg_reclaim, 0x0CF4)) return MASKED_DONE;
        if (rt_jc(cpu)) return MASKED_NOTE;
        // MOV WORD [DI+6],0; LODSB; MOV [DI+4],AL; the tail
        cpu->cycles += 4;
        pmdb2_rec_put16(cpu, PMD_PART_PITCH, 0);
        pmdb2_lodsb(cpu);
        pmdb2_rec_put8(cpu, PMD_PART_LENGTH, rt_al(cpu));
        goto tail;
    }
    if (++*reads >= PMD_READ_BOUND) goto bound;
    // CMP AL,0DAh; JZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, rt_al(cpu), 0xDA);
    if (rt_jz(cpu)) {
        // CALL 0CF7h; JC
        cpu->cycles += 2;
        if (rt_near_call(cpu, pmd_ssg_reclaim, 0x0CE4)) return MASKED_DONE;
        if (rt_jc(cpu)) {
            // CALL 0DADh; JMP to the normal read loop
            cpu->cycles += 2;
            if (dispatch(cpu, pmd_ssg_dispatch, 0x0CEE)) return MASKED_DONE;
            if (pmdb2_dispatch_ended) goto tail;
            pmdb2_poll(cpu, 0x0CEE);
            return MASKED_READ;
        }
        // CALL 0DADh; JMP silent
        cpu->cycles += 2;
        if (dispatch(cpu, pmd_ssg_dispatch, 0x0CE9)) return MASKED_DONE;
        if (pmdb2_dispatch_ended) goto tail;
        pmdb2_poll(cpu, 0x0CE9);
        goto silent;
    }
    // CALL 0DADh; JMP silent
    cpu->cycles += 2;
    if (dispatch(cpu, pmd_ssg_dispatch, ssg_loop.masked_dispatch)) return MASKED_DONE;
    if (pmdb2_dispatch_ended) goto tail;
    pmdb2_poll(cpu, ssg_loop.masked_dispatch);
    goto silent;
bound:
    pmdb2_log_read_bound(cpu);
    pmdb2_end_part_here(cpu);
tail:
    pmdb2_part_tail(cpu, 1);
    return MASKED_DONE;
}

void pmdb2_0ad6(CpuState* cpu) { part_from(cpu, &fm_loop, 0, FROM_START); }
void pmdb2_0b2b(CpuState* cpu) { part_from(cpu, &fm_loop, 0, FROM_READ_JUMP); }
void pmdb2_0b74(CpuState* cpu) { part_from(cpu, &fm_loop, 0, FROM_VOLUME); }
void pmdb2_0c09(CpuState* cpu) { part_from(cpu, &ssg_loop, 1, FROM_START); }
void pmdb2_0cc3(CpuState* cpu) { part_from(cpu, &ssg_loop, 1, FROM_MASKED_END); }

// ---------------------------------------------------------------------------
// Portamento commands: operands note 1, note 2, length. The note sounds at
// note 1's pitch and glides by +0Eh per tick (and the remainder +10h one unit
// at a time); the two return addresses (into the dispatcher and into the
// part loop's read loop) are dropped and the part's turn ends in the loop's
// note tail. A length of 0 lasts 256 ticks, as every length byte 0 does, so
// its step is the change divided by 256.

// 1210h: a muted part reads note 1 only; note 2 follows as a plain note.
static void porta_muted(CpuState* cpu) {
    // LODSB; RET
    cpu->cycles += 2;
    pmdb2_lodsb(cpu);
    rt_ret(cpu, 0);
}

// BL := the length byte; +04h := BL; CALL 0B88h; BH := 0; CWD; IDIV BX.
int pmdb2_porta_divide(CpuState* cpu, uint16_t threshold_return) {
    cpu->cycles += 4;
    rt_set_lo(&cpu->bx, pmdb2_read8(cpu, cpu->ds, cpu->si));
    cpu->si = (uint16_t)(cpu->si + 1);
    pmdb2_rec_put8(cpu, PMD_PART_LENGTH, rt_lo(cpu->bx));
    if (rt_near_call(cpu, pmd_keyoff_threshold, threshold_return)) return 1;
    cpu->cycles += 3;
    rt_set_hi(&cpu->bx, 0);
    rt_cwd(cpu);
    rt_idiv16(cpu, cpu->bx ? cpu->bx : 0x100);
    return 0;
}

// +0Eh := AX; +10h := DX; +1Ch |= 8; two words dropped; JMP back to the note
// tail of the loop.
static void porta_finish(CpuState* cpu, const PartLoop* l, uint16_t jump) {
    cpu->cycles += 6;
    pmdb2_rec_put16(cpu, PMD_PART_PORTA_STEP, cpu->ax);
    pmdb2_rec_put16(cpu, PMD_PART_PORTA_REST, cpu->dx);
    pmdb2_rec_put8(cpu, PMD_PART_SWITCHES, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SWITCHES) | 8));
    pmdb2_pop16(cpu);
    pmdb2_pop16(cpu);
    pmdb2_poll(cpu, jump);
    note_tail(cpu, l);
}

// The two notes of a portamento: the mute test (a muted part reads note 1
// and returns), note 1 started and its pitch pushed, note 2's pitch in +06h.
int pmdb2_porta_notes(CpuState* cpu, const PortaNotes* p) {
    // CMP BYTE [DI+3Bh],0; JNZ 1210h
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_MUTE), 0);
    if (p->mute_jump) pmdb2_poll(cpu, p->mute_jump);
    if (rt_jnz(cpu)) {
        if (p->mute_jump_near) cpu->cycles += 1;
        porta_muted(cpu);
        return 0;
    }
    // LODSB; CALL note_start; CALL 16AAh; CALL note_pitch
    cpu->cycles += 2;
    pmdb2_lodsb(cpu);
    if (rt_near_call(cpu, p->note_start, p->ret_start)) return 0;
    cpu->cycles += 1;
    if (rt_near_call(cpu, pmd_transpose_note, p->ret_transpose1)) return 0;
    cpu->cycles += 1;
    if (rt_near_call(cpu, p->note_pitch, p->ret_pitch1)) return 0;
    // PUSH WORD [DI+6] (or MOV AX,[DI+6]; PUSH AX); LODSB; CALL 16AAh; CALL note_pitch
    cpu->cycles += p->push_through_ax ? 4 : 3;
    if (p->push_through_ax) cpu->ax = pmdb2_rec16(cpu, PMD_PART_PITCH);
    pmdb2_push16(cpu, pmdb2_rec16(cpu, PMD_PART_PITCH));
    pmdb2_lodsb(cpu);
    if (rt_near_call(cpu, pmd_transpose_note, p->ret_transpose2)) return 0;
    cpu->cycles += 1;
    if (rt_near_call(cpu, p->note_pitch, p->ret_pitch2)) return 0;
    return 1;
}

static const PortaNotes fm_porta = {pmd_fm_note_start, pmd_fm_note_pitch, 0, 0x11B1, 0x11B4, 0x11B7, 0x11BF, 0x11C2, 0, 0};
static const PortaNotes ssg_porta = {pmd_ssg_note_start, pmd_ssg_note_period, 0x1216, 0x121C, 0x121F, 0x1222, 0x122A, 0x122D, 0, 0};

void pmdb2_11a7(CpuState* cpu) {
    if (!pmdb2_porta_notes(cpu, &fm_porta)) return;
    // MOV BX,[DI+6]; POP CX; MOV [DI+6],CX; XOR AX,AX; PUSH CX; PUSH BX;
    // AND CH,38h; AND BH,38h; SUB BH,CH; JZ
    cpu->cycles += 10;
    cpu->bx = pmdb2_rec16(cpu, PMD_PART_PITCH);
    cpu->cx = pmdb2_pop16(cpu);
    pmdb2_rec_put16(cpu, PMD_PART_PITCH, cpu->cx);
    cpu->ax = pmdb2_logic16(cpu, 0);
    pmdb2_push16(cpu, cpu->cx);
    pmdb2_push16(cpu, cpu->bx);
    rt_set_hi(&cpu->cx, (uint8_t)(rt_hi(cpu->cx) & 0x38));
    rt_set_hi(&cpu->bx, (uint8_t)(rt_hi(cpu->bx) & 0x38));
    rt_set_hi(&cpu->bx, pmdb2_sub8(cpu, rt_hi(cpu->bx), rt_hi(cpu->cx)));
    if (rt_jnz(cpu)) {
        // SAR BH,1 (three times); MOV AL,BH; CBW; MOV DX,618; IMUL DX
        cpu->cycles += 7;
        rt_set_hi(&cpu->bx, (uint8_t)rt_sar8(cpu, rt_hi(cpu->bx), 1));
        rt_set_hi(&cpu->bx, (uint8_t)rt_sar8(cpu, rt_hi(cpu->bx), 1));
        rt_set_hi(&cpu->bx, (uint8_t)rt_sar8(cpu, rt_hi(cpu->bx), 1));
        rt_set_al(cpu, rt_hi(cpu->bx));
        rt_cbw(cpu);
        cpu->dx = 618;
        rt_imul16(cpu, cpu->dx);
    }
    // POP BX; POP CX; AND BX,7FFh; AND CX,7FFh; SUB BX,CX; ADD AX,BX
    cpu->cycles += 6;
    cpu->bx = pmdb2_pop16(cpu);
    cpu->cx = pmdb2_pop16(cpu);
    cpu->bx = (uint16_t)((cpu->bx & 0x7FF) - (cpu->cx & 0x7FF));
    cpu->ax = pmdb2_add16(cpu, cpu->ax, cpu->bx);
    if (pmdb2_porta_divide(cpu, 0x11FC)) return;
    porta_finish(cpu, &fm_loop, 0x120D);
}

void pmdb2_porta_difference(CpuState* cpu) {
    cpu->cycles += 4;
    cpu->ax = pmdb2_rec16(cpu, PMD_PART_PITCH);
    cpu->bx = pmdb2_pop16(cpu);
    pmdb2_rec_put16(cpu, PMD_PART_PITCH, cpu->bx);
    cpu->ax = pmdb2_sub16(cpu, cpu->ax, cpu->bx);
}

void pmdb2_1212(CpuState* cpu) {
    if (!pmdb2_porta_notes(cpu, &ssg_porta)) return;
    pmdb2_porta_difference(cpu);
    if (pmdb2_porta_divide(cpu, 0x123F)) return;
    porta_finish(cpu, &ssg_loop, 0x1250);
}

void pmdb2_1244(CpuState* cpu) { porta_finish(cpu, &ssg_loop, 0x1250); }
