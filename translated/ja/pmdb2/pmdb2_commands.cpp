// Sequence commands that set parameters and volumes: operand skipping, byte
// stores into the part record and the driver variables, status and noise
// additions, fade, tie, option bits, the LFO commands, both SSG envelope
// commands, and the volume commands with their clamps and one-shot volume.
// Each is entered with DI = the part record and SI on its operands and ends
// with a near RET.
#include "translated/ja/pmdb2/pmdb2_part.h"

// LODSB (one operand byte into AL).
static uint8_t operand(CpuState* cpu) {
    pmdb2_lodsb(cpu);
    return rt_al(cpu);
}

// ---------------------------------------------------------------------------
// Operand skipping: INC SI per byte, then RET.

static void skip(CpuState* cpu, int n) {
    cpu->cycles += (uint64_t)n + 1;
    for (int i = 0; i < n; i++) cpu->si = pmdb2_inc16(cpu, cpu->si);
    rt_ret(cpu, 0);
}

void pmdb2_0f26(CpuState* cpu) { skip(cpu, 6); }
void pmdb2_0f27(CpuState* cpu) { skip(cpu, 5); }
void pmdb2_0f28(CpuState* cpu) { skip(cpu, 4); }
void pmdb2_0f29(CpuState* cpu) { skip(cpu, 3); }
void pmdb2_0f2a(CpuState* cpu) { skip(cpu, 2); }
void pmdb2_0f2b(CpuState* cpu) { skip(cpu, 1); }

// ---------------------------------------------------------------------------
// Byte stores: LODSB; MOV [DI+field],AL (or [var],AL); RET.

static void store_field(CpuState* cpu, uint16_t field) {
    cpu->cycles += 3;
    pmdb2_rec_put8(cpu, field, operand(cpu));
    rt_ret(cpu, 0);
}
static void store_var(CpuState* cpu, uint16_t var) {
    cpu->cycles += 3;
    pmdb2_put8(cpu, var, operand(cpu));
    rt_ret(cpu, 0);
}

void pmdb2_0fb2(CpuState* cpu) { store_field(cpu, PMD_PART_WAVEFORM); }
void pmdb2_13e1(CpuState* cpu) { store_field(cpu, PMD_PART_KEYOFF_FIXED); }
void pmdb2_13e6(CpuState* cpu) { store_field(cpu, PMD_PART_KEYOFF_FRACTION); }
void pmdb2_1550(CpuState* cpu) { store_field(cpu, PMD_PART_MIX); }
void pmdb2_13eb(CpuState* cpu) { store_field(cpu, PMD_PART_VOLUME); }
void pmdb2_1253(CpuState* cpu) { store_var(cpu, PMD_STATUS); }
void pmdb2_13a3(CpuState* cpu) { store_var(cpu, PMD_BAR_LENGTH); }
void pmdb2_13f0(CpuState* cpu) { store_var(cpu, PMD_TIMER_B); }
void pmdb2_1536(CpuState* cpu) { store_var(cpu, PMD_NOISE_WANTED); }

void pmdb2_1258(CpuState* cpu) {
    // LODSB; MOV BX,31ABh; ADD AL,[BX]; MOV [BX],AL; RET
    cpu->cycles += 5;
    operand(cpu);
    cpu->bx = PMD_STATUS;
    rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), pmdb2_var8(cpu, cpu->bx)));
    pmdb2_put8(cpu, cpu->bx, rt_al(cpu));
    rt_ret(cpu, 0);
}

void pmdb2_153b(CpuState* cpu) {
    // LODSB; ADD AL,[31B5h]; JNS; XOR AL,AL; JMP (or CMP AL,20h; JB; MOV AL,1Fh);
    // MOV [31B5h],AL; RET
    cpu->cycles += 3;
    operand(cpu);
    rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), pmdb2_var8(cpu, PMD_NOISE_WANTED)));
    if (rt_js(cpu)) {
        cpu->cycles += 2;
        rt_set_al(cpu, pmdb2_logic8(cpu, 0));
    } else {
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, rt_al(cpu), 0x20);
        if (rt_jnc(cpu)) {
            cpu->cycles += 1;
            rt_set_al(cpu, 0x1F);
        }
    }
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_NOISE_WANTED, rt_al(cpu));
    rt_ret(cpu, 0);
}

void pmdb2_117a(CpuState* cpu) {
    // LODSB; CALL 074Ch; RET
    cpu->cycles += 2;
    operand(cpu);
    RT_NEAR_CALL(cpu, pmdb2_074c, 0x117E);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_13f5(CpuState* cpu) {
    // MOV BYTE [313Dh],1; RET
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_TIE, 1);
    rt_ret(cpu, 0);
}

// Option bit k of +2Eh from bit 0 of the operand.
static void option_bit(CpuState* cpu, int k) {
    // LODSB; AND AL,1; ROL AL,1 (k times); AND BYTE [DI+2Eh],mask; OR [DI+2Eh],AL; RET
    cpu->cycles += (uint64_t)(5 + k);
    rt_set_al(cpu, (uint8_t)(operand(cpu) & 1));
    for (int i = 0; i < k; i++) rt_set_al(cpu, (uint8_t)rt_rol8(cpu, rt_al(cpu), 1));
    uint8_t kept = (uint8_t)(pmdb2_rec8(cpu, PMD_PART_OPTIONS) & ~(1u << k));
    pmdb2_rec_put8(cpu, PMD_PART_OPTIONS, pmdb2_logic8(cpu, (uint8_t)(kept | rt_al(cpu))));
    rt_ret(cpu, 0);
}

void pmdb2_0f8b(CpuState* cpu) { option_bit(cpu, 0); }
void pmdb2_0f96(CpuState* cpu) { option_bit(cpu, 1); }
void pmdb2_0fa3(CpuState* cpu) { option_bit(cpu, 2); }

void pmdb2_117f(CpuState* cpu) {
    // LODSB; MOV [DI+1Fh],AL; MOV [DI+20h],AL; LODSB; MOV [DI+1Eh],AL; RET
    cpu->cycles += 6;
    uint8_t a = operand(cpu);
    pmdb2_rec_put8(cpu, PMD_PART_STEP_COUNT, a);
    pmdb2_rec_put8(cpu, PMD_PART_STEP_RELOAD, a);
    pmdb2_rec_put8(cpu, PMD_PART_STEP_CHANGE, operand(cpu));
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// LFO commands: both end in the LFO restart of the note start.

void pmdb2_14d3(CpuState* cpu) {
    // Four times LODSB; MOV [DI+14h+i],AL; MOV [DI+18h+i],AL; then JMP 1E6Bh
    cpu->cycles += 13;
    for (int i = 0; i < 4; i++) {
        uint8_t p = operand(cpu);
        pmdb2_rec_put8(cpu, (uint16_t)(PMD_PART_LFO_DELAY + i), p);
        pmdb2_rec_put8(cpu, (uint16_t)(PMD_PART_LFO_INIT + i), p);
    }
    pmdb2_lfo_restart(cpu);
}

void pmdb2_14f2(CpuState* cpu) {
    // LODSB; CMP AL,8; JB; MOV AL,1; AND BYTE [DI+1Ch],0F8h; OR [DI+1Ch],AL; JMP 1E6Bh
    cpu->cycles += 3;
    operand(cpu);
    pmdb2_cmp8(cpu, rt_al(cpu), 8);
    if (rt_jnc(cpu)) {
        cpu->cycles += 1;
        rt_set_al(cpu, 1);
    }
    cpu->cycles += 3;
    uint8_t kept = (uint8_t)(pmdb2_rec8(cpu, PMD_PART_SWITCHES) & 0xF8);
    pmdb2_rec_put8(cpu, PMD_PART_SWITCHES, pmdb2_logic8(cpu, (uint8_t)(kept | rt_al(cpu))));
    pmdb2_lfo_restart(cpu);
}

// ---------------------------------------------------------------------------
// SSG envelope commands.

void pmdb2_1505(CpuState* cpu) {
    // Four values: +23h and +29h, +24h, +25h and +2Bh, +26h and +2Ch;
    // CMP BYTE [DI+21h],0FFh; JNZ ret; MOV BYTE [DI+21h],2; MOV BYTE [DI+2Dh],0F1h
    cpu->cycles += 13;
    uint8_t p = operand(cpu);
    pmdb2_rec_put8(cpu, 0x23, p);
    pmdb2_rec_put8(cpu, 0x29, p);
    pmdb2_rec_put8(cpu, 0x24, operand(cpu));
    p = operand(cpu);
    pmdb2_rec_put8(cpu, 0x25, p);
    pmdb2_rec_put8(cpu, 0x2B, p);
    p = operand(cpu);
    pmdb2_rec_put8(cpu, 0x26, p);
    pmdb2_rec_put8(cpu, 0x2C, p);
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_ENVELOPE), 0xFF);
    if (rt_jz(cpu)) {
        cpu->cycles += 2;
        pmdb2_rec_put8(cpu, PMD_PART_ENVELOPE, 2);
        pmdb2_rec_put8(cpu, 0x2D, 0xF1);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_0fb7(CpuState* cpu) {
    // Three rates AND 1Fh into +23h-+25h
    cpu->cycles += 9;
    for (int i = 0; i < 3; i++) pmdb2_rec_put8(cpu, (uint16_t)(0x23 + i), (uint8_t)(operand(cpu) & 0x1F));
    // LODSB; MOV AH,AL; AND AL,0Fh; MOV [DI+26h],AL; ROL AH,1 (four times);
    // AND AH,0Fh; XOR AH,0Fh; MOV [DI+27h],AH
    cpu->cycles += 11;
    operand(cpu);
    rt_set_ah(cpu, rt_al(cpu));
    pmdb2_rec_put8(cpu, 0x26, (uint8_t)(rt_al(cpu) & 0x0F));
    for (int i = 0; i < 4; i++) rt_set_ah(cpu, (uint8_t)rt_rol8(cpu, rt_ah(cpu), 1));
    rt_set_ah(cpu, pmdb2_logic8(cpu, (uint8_t)((rt_ah(cpu) & 0x0F) ^ 0x0F)));
    pmdb2_rec_put8(cpu, 0x27, rt_ah(cpu));
    // LODSB; AND AL,0Fh; MOV [DI+28h],AL; CMP BYTE [DI+21h],0FFh; JZ ret
    cpu->cycles += 5;
    rt_set_al(cpu, (uint8_t)(operand(cpu) & 0x0F));
    pmdb2_rec_put8(cpu, 0x28, rt_al(cpu));
    pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_ENVELOPE), 0xFF);
    if (rt_jnz(cpu)) {
        // MOV BYTE [DI+21h],0FFh; MOV BYTE [DI+22h],4; MOV BYTE [DI+2Dh],0
        cpu->cycles += 3;
        pmdb2_rec_put8(cpu, PMD_PART_ENVELOPE, 0xFF);
        pmdb2_rec_put8(cpu, 0x22, 4);
        pmdb2_rec_put8(cpu, 0x2D, 0);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Volume commands.

// 1269h: INC AL; MOV [DI+1Dh],AL; MOV BYTE [313Eh],1; RET.
static void one_shot_tail(CpuState* cpu) {
    cpu->cycles += 4;
    rt_set_al(cpu, pmdb2_inc8(cpu, rt_al(cpu)));
    pmdb2_rec_put8(cpu, PMD_PART_NOTE_VOLUME, rt_al(cpu));
    pmdb2_put8(cpu, PMD_ONE_NOTE_VOLUME, 1);
    rt_ret(cpu, 0);
}

// 1484h: MOV [DI+12h],AL; RET.
static void volume_store(CpuState* cpu) {
    cpu->cycles += 2;
    pmdb2_rec_put8(cpu, PMD_PART_VOLUME, rt_al(cpu));
    rt_ret(cpu, 0);
}

// AL := n + (+12h) (LODSB; ADD AL,[DI+12h]).
static void operand_plus_volume(CpuState* cpu) {
    cpu->cycles += 2;
    operand(cpu);
    rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), pmdb2_rec8(cpu, PMD_PART_VOLUME)));
}

// CMP AL,80h; JB; MOV AL,7Fh (the FM clamp, 147Eh).
static void fm_clamp(CpuState* cpu) {
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, rt_al(cpu), 0x80);
    if (rt_jnc(cpu)) {
        cpu->cycles += 1;
        rt_set_al(cpu, 0x7F);
    }
}

// CMP AL,10h; JB target (a backward jump polling at poll_below); MOV AL,0Fh;
// JMP target (polling at poll_above): the SSG clamp.
static void ssg_clamp(CpuState* cpu, uint16_t poll_below, uint16_t poll_above) {
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, rt_al(cpu), 0x10);
    pmdb2_poll(cpu, poll_below);
    if (rt_jc(cpu)) return;
    cpu->cycles += 2;
    rt_set_al(cpu, 0x0F);
    pmdb2_poll(cpu, poll_above);
}

// AL := (+12h) - by; JNB target (polling at poll_no_borrow); XOR AL,AL;
// JMP target (polling at poll_borrow): the floor at 0.
static void volume_minus(CpuState* cpu, uint8_t by, uint16_t poll_no_borrow, uint16_t poll_borrow) {
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_sub8(cpu, pmdb2_rec8(cpu, PMD_PART_VOLUME), by));
    pmdb2_poll(cpu, poll_no_borrow);
    if (rt_jnc(cpu)) return;
    cpu->cycles += 2;
    rt_set_al(cpu, pmdb2_logic8(cpu, 0));
    pmdb2_poll(cpu, poll_borrow);
}

void pmdb2_1261(CpuState* cpu) {
    // AL := n + (+12h); JNS 1269h; MOV AL,7Fh: the sign of the sum is its
    // bit 7, the test of 80h or more
    operand_plus_volume(cpu);
    cpu->cycles += 1;
    if (rt_js(cpu)) {
        cpu->cycles += 1;
        rt_set_al(cpu, 0x7F);
    }
    one_shot_tail(cpu);
}

void pmdb2_1276(CpuState* cpu) {
    operand_plus_volume(cpu);
    ssg_clamp(cpu, 0x127C, 0x1280);
    one_shot_tail(cpu);
}

void pmdb2_1282(CpuState* cpu) {
    // AL := n + (+12h); JNB tail; MOV AL,0FFh; MOV [DI+12h],AL; JMP tail
    operand_plus_volume(cpu);
    cpu->cycles += 1;
    pmdb2_poll(cpu, 0x1286);
    if (rt_jc(cpu)) {
        cpu->cycles += 3;
        rt_set_al(cpu, 0xFF);
        pmdb2_rec_put8(cpu, PMD_PART_VOLUME, 0xFF);
        pmdb2_poll(cpu, 0x128D);
    }
    one_shot_tail(cpu);
}

void pmdb2_128f(CpuState* cpu) {
    // LODSB; MOV AH,AL; the floor
    cpu->cycles += 2;
    rt_set_ah(cpu, operand(cpu));
    volume_minus(cpu, rt_ah(cpu), 0x1297, 0x129B);
    one_shot_tail(cpu);
}

void pmdb2_1479(CpuState* cpu) {
    // MOV AL,[DI+12h]; ADD AL,4; the FM clamp; the store
    cpu->cycles += 2;
    rt_set_al(cpu, pmdb2_add8(cpu, pmdb2_rec8(cpu, PMD_PART_VOLUME), 4));
    fm_clamp(cpu);
    volume_store(cpu);
}

void pmdb2_1488(CpuState* cpu) {
    // AL := n + (+12h); JMP 147Eh
    operand_plus_volume(cpu);
    cpu->cycles += 1;
    pmdb2_poll(cpu, 0x148C);
    fm_clamp(cpu);
    volume_store(cpu);
}

void pmdb2_148e(CpuState* cpu) {
    // MOV AL,[DI+12h]; INC AL; the SSG clamp; the store
    cpu->cycles += 2;
    rt_set_al(cpu, pmdb2_inc8(cpu, pmdb2_rec8(cpu, PMD_PART_VOLUME)));
    ssg_clamp(cpu, 0x1495, 0x1499);
    volume_store(cpu);
}

void pmdb2_149b(CpuState* cpu) {
    // AL := n + (+12h); JMP 1493h
    operand_plus_volume(cpu);
    cpu->cycles += 1;
    pmdb2_poll(cpu, 0x149F);
    ssg_clamp(cpu, 0x1495, 0x1499);
    volume_store(cpu);
}

void pmdb2_14a1(CpuState* cpu) {
    // MOV AL,[DI+12h]; SUB AL,4; the floor; the store
    volume_minus(cpu, 4, 0x14A6, 0x14AA);
    volume_store(cpu);
}

// LODSB; MOV AH,AL; the floor; the store.
static void volume_down(CpuState* cpu, uint16_t poll_no_borrow, uint16_t poll_borrow) {
    cpu->cycles += 2;
    rt_set_ah(cpu, operand(cpu));
    volume_minus(cpu, rt_ah(cpu), poll_no_borrow, poll_borrow);
    volume_store(cpu);
}

void pmdb2_14ac(CpuState* cpu) { volume_down(cpu, 0x14B4, 0x14B8); }
void pmdb2_14c5(CpuState* cpu) { volume_down(cpu, 0x14CD, 0x14D1); }

void pmdb2_14ba(CpuState* cpu) {
    // MOV AL,[DI+12h]; OR AL,AL; JZ store; DEC AL; JMP store
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_logic8(cpu, pmdb2_rec8(cpu, PMD_PART_VOLUME)));
    pmdb2_poll(cpu, 0x14BF);
    if (rt_jnz(cpu)) {
        cpu->cycles += 2;
        rt_set_al(cpu, pmdb2_dec8(cpu, rt_al(cpu)));
        pmdb2_poll(cpu, 0x14C3);
    }
    volume_store(cpu);
}
