// The software LFO of a part (four waveforms, the slow change of its step,
// the pseudo-random generator with its seed word in the code) and the FM
// note start, which clears the portamento offset, handles the tie and
// restarts the LFO.
#include "translated/ja/pmdb2/pmdb2_part.h"

// ---------------------------------------------------------------------------
// Step change: every +20h calls the step's size grows by +1Eh in the
// direction of its sign, unless that overflows or gives 80h.

// AL := +16h -/+ +1Eh; stores it unless it overflowed or is 80h.
static void grow_step(CpuState* cpu) {
    // MOV AL,[DI+16h]; OR AL,AL; JS down; ADD AL,[DI+1Eh]; JMP check (down:
    // SUB AL,[DI+1Eh]); JO ret; CMP AL,80h; JZ ret; MOV [DI+16h],AL
    cpu->cycles += 5;
    rt_set_al(cpu, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_STEP)));
    uint8_t amount = pmdb2_rec8(cpu, PMD_PART_STEP_CHANGE);
    if (rt_js(cpu)) {
        rt_set_al(cpu, pmdb2_sub8(cpu, rt_al(cpu), amount));
    } else {
        cpu->cycles += 1;
        rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), amount));
    }
    if (rt_jo(cpu)) return;
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, rt_al(cpu), 0x80);
    if (rt_jz(cpu)) return;
    cpu->cycles += 1;
    pmdb2_rec_put8(cpu, PMD_PART_LFO_STEP, rt_al(cpu));
}

// DEC BYTE [DI+1Fh]; JNZ ret; MOV AL,[DI+20h]; MOV [DI+1Fh],AL; the growth.
// Returns 0 when the count has not run out.
static int count_step_change(CpuState* cpu) {
    cpu->cycles += 2;
    pmdb2_rec_put8(cpu, PMD_PART_STEP_COUNT, pmdb2_dec8(cpu, pmdb2_rec8(cpu, PMD_PART_STEP_COUNT)));
    if (rt_jnz(cpu)) return 0;
    cpu->cycles += 2;
    rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_STEP_RELOAD));
    pmdb2_rec_put8(cpu, PMD_PART_STEP_COUNT, rt_al(cpu));
    grow_step(cpu);
    return 1;
}

void pmdb2_1d6c(CpuState* cpu) {
    count_step_change(cpu);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// AX := a pseudo-random number 0..AX; the seed word at 1DAAh advances.

void pmdb2_1d90(CpuState* cpu) {
    // MOV CX,AX; MOV AX,[1DAAh]; MOV BX,259; MUL BX; ADD AX,3; AND AX,7FFFh;
    // MOV [1DAAh],AX; MUL CX; MOV BX,7FFFh; DIV BX; RET
    cpu->cycles += 11;
    cpu->cx = cpu->ax;
    cpu->ax = pmdb2_var16(cpu, PMD_RANDOM_SEED);
    cpu->bx = 259;
    rt_mul16(cpu, cpu->bx);
    cpu->ax = pmdb2_add16(cpu, cpu->ax, 3);
    cpu->ax = pmdb2_logic16(cpu, cpu->ax & 0x7FFF);
    pmdb2_put16(cpu, PMD_RANDOM_SEED, cpu->ax);
    rt_mul16(cpu, cpu->cx);
    cpu->bx = 0x7FFF;
    rt_div16(cpu, cpu->bx);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// One waveform update.

// CMP BYTE [DI+15h],1; JZ; DEC BYTE [DI+15h]; RET. Returns 1 when the speed
// count ran out (reloaded from +19h unless `reload` is 0).
static int speed_expired(CpuState* cpu, int reload) {
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_SPEED), 1);
    if (rt_jnz(cpu)) {
        cpu->cycles += 2;
        pmdb2_rec_put8(cpu, PMD_PART_LFO_SPEED, pmdb2_dec8(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_SPEED)));
        rt_ret(cpu, 0);
        return 0;
    }
    if (reload) {
        // MOV AL,[DI+19h]; MOV [DI+15h],AL
        cpu->cycles += 2;
        rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_INIT_SPEED));
        pmdb2_rec_put8(cpu, PMD_PART_LFO_SPEED, rt_al(cpu));
    }
    return 1;
}

// +0Ah += the step, sign-extended (MOV AL,[DI+16h]; CBW; ADD [DI+0Ah],AX).
static void add_step(CpuState* cpu) {
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_STEP));
    rt_cbw(cpu);
    pmdb2_rec_put16(cpu, PMD_PART_LFO_VALUE, pmdb2_add16(cpu, pmdb2_rec16(cpu, PMD_PART_LFO_VALUE), cpu->ax));
}

// The depth count: FFh never runs out; else counted down. Returns 1 at 0
// (nothing stored then), else stores the count and returns 0 after the RET.
static int depth_expired(CpuState* cpu) {
    // MOV AL,[DI+17h]; CMP AL,0FFh; JZ store; DEC AL; JNZ store
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_DEPTH));
    pmdb2_cmp8(cpu, rt_al(cpu), 0xFF);
    if (rt_jnz(cpu)) {
        cpu->cycles += 2;
        rt_set_al(cpu, pmdb2_dec8(cpu, rt_al(cpu)));
        if (rt_jz(cpu)) return 1;
    }
    // MOV [DI+17h],AL; RET
    cpu->cycles += 2;
    pmdb2_rec_put8(cpu, PMD_PART_LFO_DEPTH, rt_al(cpu));
    rt_ret(cpu, 0);
    return 0;
}

// +17h := +1Bh x 2.
static void reload_depth(CpuState* cpu) {
    cpu->cycles += 3;
    rt_set_al(cpu, (uint8_t)rt_shl8(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_INIT_DEPTH), 1));
    pmdb2_rec_put8(cpu, PMD_PART_LFO_DEPTH, rt_al(cpu));
}

// NEG BYTE [DI+16h]
static void negate_step(CpuState* cpu) {
    cpu->cycles += 1;
    pmdb2_rec_put8(cpu, PMD_PART_LFO_STEP, rt_flags_neg8(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_STEP)));
}

void pmdb2_1cc3(CpuState* cpu) {
    // CMP BYTE [DI+3Ah],2; JNZ
    cpu->cycles += 2;
    uint8_t wave = pmdb2_rec8(cpu, PMD_PART_WAVEFORM);
    pmdb2_cmp8(cpu, wave, 2);
    if (rt_jz(cpu)) {
        // Square: MOV AL,[DI+16h]; IMUL BYTE [DI+17h]; MOV [DI+0Ah],AX
        cpu->cycles += 3;
        rt_set_al(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_STEP));
        rt_imul8(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_DEPTH));
        pmdb2_rec_put16(cpu, PMD_PART_LFO_VALUE, cpu->ax);
        if (!speed_expired(cpu, 1)) return;
        // CALL 1D6Ch; NEG BYTE [DI+16h]; RET
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_lfo_step_change, 0x1CE5);
        negate_step(cpu);
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    if (!speed_expired(cpu, 1)) return;
    // CMP BYTE [DI+3Ah],0 / 1
    cpu->cycles += 2;
    if (wave == 0) {
        // Triangle: the step added (JNZ over the call); at 0 the step change counted.
        add_step(cpu);
        cpu->cycles += 1;
        if (rt_jz(cpu)) {
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, pmd_lfo_step_change, 0x1D0B);
        }
        if (!depth_expired(cpu)) return;
        reload_depth(cpu);
        negate_step(cpu);
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 2;
    if (wave == 1) {
        // Sawtooth: the step added; at the depth's end the value negated.
        add_step(cpu);
        if (!depth_expired(cpu)) return;
        // NEG WORD [DI+0Ah]; CALL 1D6Ch
        cpu->cycles += 2;
        pmdb2_rec_put16(cpu, PMD_PART_LFO_VALUE, rt_flags_neg16(cpu, pmdb2_rec16(cpu, PMD_PART_LFO_VALUE)));
        RT_NEAR_CALL(cpu, pmd_lfo_step_change, 0x1D44);
        reload_depth(cpu);
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // Random: MOV AL,[DI+16h]; OR AL,AL; JNS; NEG AL; MUL BYTE [DI+17h]; PUSH AX;
    // PUSH CX; ADD AX,AX; CALL 1D90h
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_STEP)));
    if (rt_js(cpu)) {
        cpu->cycles += 1;
        rt_set_al(cpu, rt_flags_neg8(cpu, rt_al(cpu)));
    }
    cpu->cycles += 5;
    rt_mul8(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_DEPTH));
    pmdb2_push16(cpu, cpu->ax);
    pmdb2_push16(cpu, cpu->cx);
    cpu->ax = pmdb2_add16(cpu, cpu->ax, cpu->ax);
    RT_NEAR_CALL(cpu, pmd_random, 0x1D65);
    // POP CX; POP BX; SUB AX,BX; MOV [DI+0Ah],AX; on into the step change at 1D6Ch
    cpu->cycles += 4;
    cpu->cx = pmdb2_pop16(cpu);
    cpu->bx = pmdb2_pop16(cpu);
    cpu->ax = pmdb2_sub16(cpu, cpu->ax, cpu->bx);
    pmdb2_rec_put16(cpu, PMD_PART_LFO_VALUE, cpu->ax);
    count_step_change(cpu);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// One LFO step: the delay counted down first; in tick mode as many updates
// as timer-A ticks passed since the previous play step.
void pmdb2_1ca1(CpuState* cpu) {
    // CMP BYTE [DI+14h],0; JZ; DEC BYTE [DI+14h]; RET
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_DELAY), 0);
    if (rt_jnz(cpu)) {
        cpu->cycles += 2;
        pmdb2_rec_put8(cpu, PMD_PART_LFO_DELAY, pmdb2_dec8(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_DELAY)));
        rt_ret(cpu, 0);
        return;
    }
    // TEST BYTE [DI+2Eh],2; JZ 1CC3h
    cpu->cycles += 2;
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_OPTIONS) & 2);
    if (rt_jz(cpu)) RT_TAIL(cpu, pmd_lfo_waveform_step);
    // MOV CH,[31B3h]; SUB CH,[3154h]; JZ ret
    cpu->cycles += 3;
    rt_set_hi(&cpu->cx, pmdb2_sub8(cpu, pmdb2_var8(cpu, PMD_TICK_COUNT), pmdb2_var8(cpu, PMD_STEP_TICK)));
    if (rt_jnz(cpu)) {
        do {
            // CALL 1CC3h; DEC CH; JNZ
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, pmd_lfo_waveform_step, 0x1CBE);
            cpu->cycles += 2;
            rt_set_hi(&cpu->cx, pmdb2_dec8(cpu, rt_hi(cpu->cx)));
            pmdb2_poll(cpu, 0x1CC0);
        } while (rt_jnz(cpu));
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// FM note start, AL = the note byte.

enum NoteStartFrom { START_NOTE, START_COMPARED, START_TIE, START_LFO, START_RESTART, START_COPY };

static void note_start_from(CpuState* cpu, NoteStartFrom from) {
    switch (from) {
    case START_COMPARED: goto compared;
    case START_TIE: goto tie;
    case START_LFO: goto lfo;
    case START_RESTART: goto restart;
    case START_COPY: goto copy;
    default: break;
    }
    // MOV AH,AL; AND AH,0Fh; CMP AH,0Fh
    cpu->cycles += 3;
    rt_set_ah(cpu, (uint8_t)(rt_al(cpu) & 0x0F));
    pmdb2_cmp8(cpu, rt_ah(cpu), 0x0F);
compared:
    // JNZ; MOV BYTE [313Dh],0; RET
    cpu->cycles += 1;
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        pmdb2_put8(cpu, PMD_TIE, 0);
        rt_ret(cpu, 0);
        return;
    }
    // MOV WORD [DI+0Ch],0
    cpu->cycles += 1;
    pmdb2_rec_put16(cpu, PMD_PART_PORTA, 0);
tie:
    // CMP BYTE [313Dh],1; JNZ; MOV BYTE [313Dh],0; RET
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_TIE), 1);
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        pmdb2_put8(cpu, PMD_TIE, 0);
        rt_ret(cpu, 0);
        return;
    }
lfo:
    // TEST BYTE [DI+1Ch],3; JZ ret; TEST BYTE [DI+1Ch],4; JNZ ret
    cpu->cycles += 2;
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SWITCHES) & 3);
    if (rt_jz(cpu)) goto done;
    cpu->cycles += 2;
    pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_SWITCHES) & 4);
    if (rt_jnz(cpu)) goto done;
restart:
    // MOV WORD [DI+0Ah],0; PUSH DI; PUSH SI; MOV SI,18h
    cpu->cycles += 4;
    pmdb2_rec_put16(cpu, PMD_PART_LFO_VALUE, 0);
    pmdb2_push16(cpu, cpu->di);
    pmdb2_push16(cpu, cpu->si);
    cpu->si = PMD_PART_LFO_INIT;
copy:
    // ADD SI,DI; ADD DI,14h; MOVSW; MOVSW; POP SI; POP DI
    cpu->cycles += 6;
    cpu->si = pmdb2_add16(cpu, cpu->si, cpu->di);
    cpu->di = pmdb2_add16(cpu, cpu->di, PMD_PART_LFO_DELAY);
    pmdb2_movsw(cpu);
    pmdb2_movsw(cpu);
    cpu->si = pmdb2_pop16(cpu);
    cpu->di = pmdb2_pop16(cpu);
    // CMP BYTE [DI+3Ah],2; JNZ ret; CMP BYTE [DI+14h],0; JNZ ret
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_WAVEFORM), 2);
    if (rt_jnz(cpu)) goto done;
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_LFO_DELAY), 0);
    if (rt_jnz(cpu)) goto done;
    // PUSH AX; CALL 1CA1h; POP AX
    cpu->cycles += 2;
    pmdb2_push16(cpu, cpu->ax);
    RT_NEAR_CALL(cpu, pmd_lfo_step, 0x1E8E);
    cpu->cycles += 1;
    cpu->ax = pmdb2_pop16(cpu);
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_1e3d(CpuState* cpu) { note_start_from(cpu, START_NOTE); }
void pmdb2_1e45(CpuState* cpu) { note_start_from(cpu, START_COMPARED); }
void pmdb2_1e52(CpuState* cpu) { note_start_from(cpu, START_TIE); }
void pmdb2_1e75(CpuState* cpu) { note_start_from(cpu, START_COPY); }
void pmdb2_at_1e5f(CpuState* cpu) { note_start_from(cpu, START_LFO); }
void pmdb2_lfo_restart(CpuState* cpu) { note_start_from(cpu, START_RESTART); }
