// INT 60h: the entry with its range check and two exits, the register save
// area that a nested call keeps, the path for an installed board (with the
// check table that refuses services while a timer path or another call
// runs), the path without a board, and the services 22B5h-2578h.
#include "translated/ja/pmdb2/pmdb2.h"

void pmdb2_wait_ready(CpuState* cpu, uint16_t poll_at);
void pmdb2_delay(CpuState* cpu, uint16_t poll_at);

// ---------------------------------------------------------------------------
// Entry and exits.

void pmdb2_0103(CpuState* cpu) {
    // JMP SHORT 0114h; INC BYTE CS:[31DCh]; CMP AH,1Fh
    cpu->cycles += 3;
    pmdb2_write8(cpu, cpu->cs, PMD_INT60_NESTING,
                 pmdb2_inc8(cpu, pmdb2_read8(cpu, cpu->cs, PMD_INT60_NESTING)));
    pmdb2_cmp8(cpu, rt_ah(cpu), 0x1F);
    RT_TAIL(cpu, pmdb2_011c);
}

// CLI; DEC BYTE CS:[31DCh]; MOV BYTE CS:[31DDh],result; IRET
static void int60_exit(CpuState* cpu, uint8_t result) {
    cpu->cycles += 4;
    rt_cli(cpu);
    pmdb2_write8(cpu, cpu->cs, PMD_INT60_NESTING,
                 pmdb2_dec8(cpu, pmdb2_read8(cpu, cpu->cs, PMD_INT60_NESTING)));
    pmdb2_write8(cpu, cpu->cs, PMD_INT60_RESULT, result);
    rt_iret(cpu);
}

void pmdb2_012c(CpuState* cpu) { int60_exit(cpu, 0x00); }

// The refusal exit at 0139h.
static void pmdb2_at_0139(CpuState* cpu) { int60_exit(cpu, 0xFF); }

static void pmdb2_at_26e8(CpuState* cpu);

void pmdb2_011c(CpuState* cpu) {
    // JNB 0139h
    cpu->cycles += 1;
    if (rt_jnc(cpu)) {
        pmdb2_at_0139(cpu);
        return;
    }
    // CMP BYTE CS:[31A3h],0; JZ; JMP 2198h
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_read8(cpu, cpu->cs, PMD_BOARD_FOUND), 0);
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        RT_TAIL(cpu, pmd_int60_board);
    }
    // JMP 26E8h
    cpu->cycles += 1;
    pmdb2_at_26e8(cpu);
}

// ---------------------------------------------------------------------------
// The register save area.

// CLD; PUSH ES; PUSH BX; PUSH CX; PUSH SI; PUSH DI; MOV scratch,DS;
// PUSH WORD CS:[3136h]; MOV CS:[3136h],scratch; MOV scratch,CS; MOV DS,scratch;
// MOV ES,scratch; PUSH WORD [313Ah]; MOV [313Bh],AL; MOV [313Ah],AH;
// PUSH WORD [3138h]; MOV [3138h],DX. The scratch register is SI on the board
// path and BX on the other.
static void int60_save(CpuState* cpu, uint16_t* scratch) {
    cpu->cycles += 17;
    rt_cld(cpu);
    pmdb2_push16(cpu, cpu->es);
    pmdb2_push16(cpu, cpu->bx);
    pmdb2_push16(cpu, cpu->cx);
    pmdb2_push16(cpu, cpu->si);
    pmdb2_push16(cpu, cpu->di);
    *scratch = cpu->ds;
    pmdb2_push16(cpu, pmdb2_read16(cpu, cpu->cs, PMD_CALLER_DS));
    pmdb2_write16(cpu, cpu->cs, PMD_CALLER_DS, *scratch);
    *scratch = cpu->cs;
    cpu->ds = cpu->cs;
    cpu->es = cpu->cs;
    pmdb2_push16(cpu, pmdb2_var16(cpu, PMD_CALLER_AH));
    pmdb2_put8(cpu, PMD_CALLER_AL, rt_al(cpu));
    pmdb2_put8(cpu, PMD_CALLER_AH, rt_ah(cpu));
    pmdb2_push16(cpu, pmdb2_var16(cpu, PMD_CALLER_DX));
    pmdb2_put16(cpu, PMD_CALLER_DX, cpu->dx);
}

// MOV DX,[3138h]; MOV AX,[3136h]; MOV DS,AX
static void int60_restore_ds_dx(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->dx = pmdb2_var16(cpu, PMD_CALLER_DX);
    cpu->ax = pmdb2_var16(cpu, PMD_CALLER_DS);
    cpu->ds = cpu->ax;
}

// MOV AL,CS:[313Bh]; MOV AH,CS:[313Ah]; POP WORD CS:[3138h]; POP WORD CS:[313Ah];
// POP WORD CS:[3136h]; POP DI; POP SI; POP CX; POP BX; POP ES
static void int60_restore_rest(CpuState* cpu) {
    cpu->cycles += 10;
    rt_set_al(cpu, pmdb2_read8(cpu, cpu->cs, PMD_CALLER_AL));
    rt_set_ah(cpu, pmdb2_read8(cpu, cpu->cs, PMD_CALLER_AH));
    pmdb2_write16(cpu, cpu->cs, PMD_CALLER_DX, pmdb2_pop16(cpu));
    pmdb2_write16(cpu, cpu->cs, PMD_CALLER_AH, pmdb2_pop16(cpu));
    pmdb2_write16(cpu, cpu->cs, PMD_CALLER_DS, pmdb2_pop16(cpu));
    cpu->di = pmdb2_pop16(cpu);
    cpu->si = pmdb2_pop16(cpu);
    cpu->cx = pmdb2_pop16(cpu);
    cpu->bx = pmdb2_pop16(cpu);
    cpu->es = pmdb2_pop16(cpu);
}

// ---------------------------------------------------------------------------
// The two paths.

// Without a board: the service from table 2748h, interrupts left as they are.
static void pmdb2_at_26e8(CpuState* cpu) {
    int60_save(cpu, &cpu->bx);
    // ADD AH,AH; MOV BL,AH; XOR BH,BH; MOV SI,[BX+2748h]; CALL SI
    cpu->cycles += 5;
    rt_set_ah(cpu, pmdb2_add8(cpu, rt_ah(cpu), rt_ah(cpu)));
    cpu->bx = rt_ah(cpu);
    pmdb2_logic8(cpu, 0);
    cpu->si = pmdb2_var16(cpu, (uint16_t)(PMD_SERVICE_TABLE + cpu->bx));
    RT_NEAR_CALL_INDIRECT(cpu, cpu->si, 0x271F);
    int60_restore_ds_dx(cpu);
    int60_restore_rest(cpu);
    // JMP 012Ch
    cpu->cycles += 1;
    pmdb2_poll(cpu, 0x2745);
    RT_TAIL(cpu, pmd_int60_return);
}

void pmdb2_2198(CpuState* cpu) {
    int60_save(cpu, &cpu->si);
    // MOV BL,AH; XOR BH,BH; MOV BL,[BX+2258h]; ROR BL,1
    cpu->cycles += 4;
    cpu->bx = rt_ah(cpu);
    pmdb2_logic8(cpu, 0);
    cpu->bx = pmdb2_var8(cpu, (uint16_t)(PMD_SERVICE_CHECK_TABLE + cpu->bx));
    rt_set_lo(&cpu->bx, (uint8_t)rt_ror8(cpu, rt_lo(cpu->bx), 1));
    RT_TAIL(cpu, pmdb2_21cd);
}

void pmdb2_2207(CpuState* cpu) {
    int60_restore_rest(cpu);
    // JMP 012Ch
    cpu->cycles += 1;
    pmdb2_poll(cpu, 0x2224);
    RT_TAIL(cpu, pmd_int60_return);
}

// The checks by the bits of the check byte, the call and the two exits.
void pmdb2_21cd(CpuState* cpu) {
    // JNC; CMP BYTE [31DAh],0; JNZ refuse
    cpu->cycles += 1;
    if (rt_jc(cpu)) {
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_IN_TEMPO_TICK), 0);
        if (rt_jnz(cpu)) goto refuse;
    }
    // ROR BL,1; JNC; CMP BYTE [31DBh],0; JNZ refuse
    cpu->cycles += 2;
    rt_set_lo(&cpu->bx, (uint8_t)rt_ror8(cpu, rt_lo(cpu->bx), 1));
    if (rt_jc(cpu)) {
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_IN_MUSIC_TICK), 0);
        if (rt_jnz(cpu)) goto refuse;
    }
    // ROR BL,1; JNC; CMP BYTE [31DCh],1; JNZ refuse
    cpu->cycles += 2;
    rt_set_lo(&cpu->bx, (uint8_t)rt_ror8(cpu, rt_lo(cpu->bx), 1));
    if (rt_jc(cpu)) {
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_INT60_NESTING), 1);
        if (rt_jnz(cpu)) goto refuse;
    }
    // CMP BYTE [31B9h],1; JZ; STI
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_KEEP_CLI), 1);
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        rt_sti(cpu);
    }
    // ADD AH,AH; MOV BL,AH; MOV SI,[BX+2277h]; CALL SI
    cpu->cycles += 4;
    rt_set_ah(cpu, pmdb2_add8(cpu, rt_ah(cpu), rt_ah(cpu)));
    cpu->bx = rt_ah(cpu);
    cpu->si = pmdb2_var16(cpu, (uint16_t)(PMD_BOARD_SERVICE_TABLE + cpu->bx));
    RT_NEAR_CALL_INDIRECT(cpu, cpu->si, 0x21FE);
    int60_restore_ds_dx(cpu);
    RT_TAIL(cpu, pmdb2_2207);
refuse:
    // CMP BYTE [31B9h],1; JZ; STI
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_KEEP_CLI), 1);
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        rt_sti(cpu);
    }
    int60_restore_ds_dx(cpu);
    int60_restore_rest(cpu);
    // JMP 0139h
    cpu->cycles += 1;
    pmdb2_poll(cpu, 0x2255);
    pmdb2_at_0139(cpu);
}

// ---------------------------------------------------------------------------
// Services.

// MOV [313Bh],AL; RET
static void return_al(CpuState* cpu) {
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_CALLER_AL, rt_al(cpu));
    rt_ret(cpu, 0);
}

// MOV AL,[var]; MOV [313Bh],AL; RET
static void return_byte(CpuState* cpu, uint16_t var) {
    cpu->cycles += 1;
    rt_set_al(cpu, pmdb2_var8(cpu, var));
    return_al(cpu);
}

// MOV AX,CS; MOV [3136h],AX: the caller gets DS = CS.
static void return_cs(CpuState* cpu) {
    cpu->ax = cpu->cs;
    pmdb2_put16(cpu, PMD_CALLER_DS, cpu->ax);
}

void pmdb2_22b5(CpuState* cpu) {
    // CALL 073Dh (AL := the bar count)
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmdb2_073d, 0x22B8);
    return_al(cpu);
}

void pmdb2_22bc(CpuState* cpu) {
    // MOV AX,CS; MOV [3136h],AX; MOV AX,[3186h]; DEC AX; MOV [3138h],AX; RET
    cpu->cycles += 6;
    return_cs(cpu);
    cpu->ax = pmdb2_dec16(cpu, pmdb2_var16(cpu, PMD_MUSIC_AREA));
    pmdb2_put16(cpu, PMD_CALLER_DX, cpu->ax);
    rt_ret(cpu, 0);
}

// MOV AX,CS; MOV [3136h],AX; MOV AX,[var]; MOV [3138h],AX; RET
static void return_area(CpuState* cpu, uint16_t var) {
    cpu->cycles += 5;
    return_cs(cpu);
    cpu->ax = pmdb2_var16(cpu, var);
    pmdb2_put16(cpu, PMD_CALLER_DX, cpu->ax);
    rt_ret(cpu, 0);
}

void pmdb2_22c9(CpuState* cpu) { return_area(cpu, PMD_VOICE_AREA); }
void pmdb2_22d5(CpuState* cpu) { return_area(cpu, PMD_EFFECT_AREA); }

void pmdb2_22e1(CpuState* cpu) { return_byte(cpu, PMD_FADE_LEVEL); }

void pmdb2_22e9(CpuState* cpu) {
    // MOV [31AFh],AL; RET
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_FADE_LEVEL, rt_al(cpu));
    rt_ret(cpu, 0);
}

void pmdb2_22ee(CpuState* cpu) {
    // MOV BYTE [313Bh],01h; MOV BYTE [313Ah],43h; RET
    cpu->cycles += 3;
    pmdb2_put8(cpu, PMD_CALLER_AL, 0x01);
    pmdb2_put8(cpu, PMD_CALLER_AH, 0x43);
    rt_ret(cpu, 0);
}

void pmdb2_22f9(CpuState* cpu) {
    // CALL 0742h (AH := status, AL := loop count); MOV [313Bh],AL; MOV [313Ah],AH; RET
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmdb2_0742, 0x22FC);
    cpu->cycles += 3;
    pmdb2_put8(cpu, PMD_CALLER_AL, rt_al(cpu));
    pmdb2_put8(cpu, PMD_CALLER_AH, rt_ah(cpu));
    rt_ret(cpu, 0);
}

void pmdb2_2304(CpuState* cpu) {
    // MOV AX,CS; MOV [3136h],AX; MOV WORD [3138h],35D2h; RET
    cpu->cycles += 4;
    return_cs(cpu);
    pmdb2_put16(cpu, PMD_CALLER_DX, PMD_ADPCM_TABLE_WORD);
    rt_ret(cpu, 0);
}

void pmdb2_2310(CpuState* cpu) {
    cpu->cycles += 4;
    return_cs(cpu);
    pmdb2_put16(cpu, PMD_CALLER_DX, PMD_PART_TABLE);
    rt_ret(cpu, 0);
}

void pmdb2_231c(CpuState* cpu) { return_byte(cpu, PMD_FM_EFFECT); }
void pmdb2_2323(CpuState* cpu) { return_byte(cpu, PMD_ADPCM_EFFECT); }

// MOV AX,[3136h]; MOV [hook+2],AX; MOV BX,[3138h]; MOV [hook],BX;
// OR BYTE [31E1h],bit; OR AX,BX; JNZ; AND BYTE [31E1h],NOT bit; RET
static void set_hook(CpuState* cpu, uint16_t hook, uint8_t bit) {
    cpu->cycles += 7;
    cpu->ax = pmdb2_var16(cpu, PMD_CALLER_DS);
    pmdb2_put16(cpu, (uint16_t)(hook + 2), cpu->ax);
    cpu->bx = pmdb2_var16(cpu, PMD_CALLER_DX);
    pmdb2_put16(cpu, hook, cpu->bx);
    pmdb2_put8(cpu, PMD_HOOK_BITS, (uint8_t)(pmdb2_var8(cpu, PMD_HOOK_BITS) | bit));
    cpu->ax = (uint16_t)(cpu->ax | cpu->bx);
    pmdb2_logic16(cpu, cpu->ax);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        uint8_t r = (uint8_t)(pmdb2_var8(cpu, PMD_HOOK_BITS) & ~bit);
        pmdb2_put8(cpu, PMD_HOOK_BITS, r);
        pmdb2_logic8(cpu, r);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_232a(CpuState* cpu) { set_hook(cpu, PMD_STEP_HOOK, 0x80); }
void pmdb2_2347(CpuState* cpu) { set_hook(cpu, PMD_TICK_HOOK, 0x40); }

void pmdb2_2364(CpuState* cpu) {
    // MOV AL,[073Ah]; MOV [313Bh],AL; MOV AL,[073Bh]; MOV [313Ah],AL; RET:
    // both bytes pass through AL (13 bytes up to the next service)
    cpu->cycles += 5;
    rt_set_al(cpu, pmdb2_var8(cpu, PMD_OWN_EFFECT_STATE));
    pmdb2_put8(cpu, PMD_CALLER_AL, rt_al(cpu));
    rt_set_al(cpu, pmdb2_var8(cpu, PMD_OWN_EFFECT_FLAGS));
    pmdb2_put8(cpu, PMD_CALLER_AH, rt_al(cpu));
    rt_ret(cpu, 0);
}

void pmdb2_2371(CpuState* cpu) { return_byte(cpu, PMD_EFFECT_DRIVER); }

void pmdb2_2378(CpuState* cpu) {
    // MOV BYTE [3149h],0; XOR AX,AX; MOV ES,AX; LES BX,ES:[0190h];
    // CMP WORD ES:[BX+2],4D50h; JNZ
    cpu->cycles += 6;
    pmdb2_put8(cpu, PMD_EFFECT_DRIVER, 0);
    cpu->ax = 0;
    cpu->es = 0;
    cpu->bx = pmdb2_read16(cpu, 0, 0x0190);
    cpu->es = pmdb2_read16(cpu, 0, 0x0192);
    pmdb2_cmp16(cpu, pmdb2_read16(cpu, cpu->es, (uint16_t)(cpu->bx + 2)), 0x4D50);
    if (rt_jz(cpu)) {
        // CMP BYTE ES:[BX+4],50h; JNZ: "PMP", the effect driver
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_read8(cpu, cpu->es, (uint16_t)(cpu->bx + 4)), 0x50);
        if (rt_jz(cpu)) {
            // MOV AL,[313Bh]; MOV [3149h],AL
            cpu->cycles += 2;
            rt_set_al(cpu, pmdb2_var8(cpu, PMD_CALLER_AL));
            pmdb2_put8(cpu, PMD_EFFECT_DRIVER, rt_al(cpu));
        }
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// One register access of the joystick read, up to the data port: PUSHF; CLI;
// MOV DX,[318Ch]; the status wait; MOV AL,reg; OUT DX,AL; MOV CX,[31EAh];
// the delay; MOV DX,[318Eh].
static void joystick_select(CpuState* cpu, uint8_t reg, uint16_t poll_status, uint16_t poll_delay) {
    cpu->cycles += 3;
    rt_pushf(cpu);
    rt_cli(cpu);
    cpu->dx = pmdb2_var16(cpu, PMD_PORT_ADDRESS1);
    pmdb2_wait_ready(cpu, poll_status);
    cpu->cycles += 3;
    rt_set_al(cpu, reg);
    pc98_out8(cpu, cpu->dx, reg);
    cpu->cx = pmdb2_var16(cpu, PMD_WRITE_DELAY);
    pmdb2_delay(cpu, poll_delay);
    cpu->cycles += 1;
    cpu->dx = pmdb2_var16(cpu, PMD_PORT_DATA1);
}

// IN AL,DX; AND AL,3Fh; MOV [var],AL; POPF: port A's six switch bits.
static void joystick_read_port_a(CpuState* cpu, uint16_t var) {
    cpu->cycles += 4;
    rt_set_al(cpu, (uint8_t)(pc98_in8(cpu, cpu->dx) & 0x3F));
    pmdb2_logic8(cpu, rt_al(cpu));
    pmdb2_put8(cpu, var, rt_al(cpu));
    rt_popf_irq(cpu);
}

// From the second write of register 0Fh: OUT DX,AL; POPF; register 0Eh again.
void pmdb2_240a(CpuState* cpu) {
    cpu->cycles += 2;
    pc98_out8(cpu, cpu->dx, rt_al(cpu));
    rt_popf_irq(cpu);
    joystick_select(cpu, 0x0E, 0x2415, 0x241E);
    joystick_read_port_a(cpu, PMD_CALLER_AH);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_239c(CpuState* cpu) {
    // Port A input, port B output. PUSHF; CLI; CALL 217Ch
    cpu->cycles += 3;
    rt_pushf(cpu);
    rt_cli(cpu);
    RT_NEAR_CALL(cpu, pmd_read_ssg_mixer, 0x23A1);
    // AND AL,3Fh; OR AL,80h; MOV DH,07h; MOV DL,AL; CALL 2107h
    cpu->cycles += 5;
    rt_set_al(cpu, (uint8_t)((rt_al(cpu) & 0x3F) | 0x80));
    pmdb2_logic8(cpu, rt_al(cpu));
    rt_set_dh(cpu, 0x07);
    rt_set_dl(cpu, rt_al(cpu));
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x23AE);
    // POPF
    cpu->cycles += 1;
    rt_popf_irq(cpu);
    // Register 0Fh := (value AND 0Fh) OR 80h: IN AL,DX; AND AL,0Fh; OR AL,80h; OUT DX,AL; POPF
    joystick_select(cpu, 0x0F, 0x23B8, 0x23C1);
    cpu->cycles += 5;
    rt_set_al(cpu, (uint8_t)((pc98_in8(cpu, cpu->dx) & 0x0F) | 0x80));
    pmdb2_logic8(cpu, rt_al(cpu));
    pc98_out8(cpu, cpu->dx, rt_al(cpu));
    rt_popf_irq(cpu);
    // Register 0Eh: the caller's AL
    joystick_select(cpu, 0x0E, 0x23D7, 0x23E0);
    joystick_read_port_a(cpu, PMD_CALLER_AL);
    // Register 0Fh := (value AND 0Fh) OR C0h: IN AL,DX; AND AL,0Fh; OR AL,0C0h
    joystick_select(cpu, 0x0F, 0x23F6, 0x23FF);
    cpu->cycles += 3;
    rt_set_al(cpu, (uint8_t)((pc98_in8(cpu, cpu->dx) & 0x0F) | 0xC0));
    pmdb2_logic8(cpu, rt_al(cpu));
    RT_TAIL(cpu, pmdb2_240a);
}

void pmdb2_242c(CpuState* cpu) {
    // CMP BYTE [31D6h],1; JNZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_PLAYING), 1);
    if (rt_jz(cpu)) {
        // MOV BYTE [31D6h],0; MOV BYTE [31D7h],1; CALL 2049h
        cpu->cycles += 3;
        pmdb2_put8(cpu, PMD_PLAYING, 0);
        pmdb2_put8(cpu, PMD_PAUSED, 1);
        RT_NEAR_CALL(cpu, pmd_silence, 0x2440);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// MOV DI,record; (MOV BYTE [313Ch],channel); MOV DL,[DI+31h]; CALL 1B82h
#define PMDB2_VOICE(cpu, record, channel, ret_ip)                                   \
    do {                                                                            \
        (cpu)->cycles += (channel) ? 4 : 3;                                         \
        (cpu)->di = (record);                                                       \
        if (channel) pmdb2_put8((cpu), PMD_CHANNEL, (channel));                     \
        rt_set_dl((cpu), pmdb2_var8((cpu), (uint16_t)((record) + PMD_PART_VOICE))); \
        RT_NEAR_CALL((cpu), pmd_fm_voice_load, (ret_ip));                             \
    } while (0)

void pmdb2_2441(CpuState* cpu) {
    // CMP BYTE [31D6h],0; JZ; CMP BYTE [31D7h],1; JZ: each over a near JMP
    // to the RET, which lies out of a short jump's reach
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_PLAYING), 0);
    if (rt_jnz(cpu)) goto not_paused;
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_PAUSED), 1);
    if (rt_jnz(cpu)) goto not_paused;
    // CALL 0AC2h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_select_bank1, 0x2458);
    PMDB2_VOICE(cpu, PMD_REC_FM1, 1, 0x2466);
    PMDB2_VOICE(cpu, PMD_REC_FM2, 2, 0x2474);
    cpu->cycles += 1;
    pmdb2_put8(cpu, PMD_CH3_KEEP_B2, 1);
    PMDB2_VOICE(cpu, PMD_REC_FM3, 3, 0x2487);
    PMDB2_VOICE(cpu, PMD_REC_FM3_EXTRA1, 0, 0x2490);
    PMDB2_VOICE(cpu, PMD_REC_FM3_EXTRA2, 0, 0x2499);
    PMDB2_VOICE(cpu, PMD_REC_FM3_EXTRA3, 0, 0x24A2);
    // MOV BYTE [3163h],0; CALL 0AAEh
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_CH3_KEEP_B2, 0);
    RT_NEAR_CALL(cpu, pmd_select_bank2, 0x24AA);
    PMDB2_VOICE(cpu, PMD_REC_FM4, 1, 0x24B5);
    PMDB2_VOICE(cpu, PMD_REC_FM5, 2, 0x24C3);
    // CMP BYTE [31B8h],1; JZ: FM channel 6 belongs to the FM effect
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_FM_EFFECT_ON), 1);
    if (rt_jnz(cpu)) PMDB2_VOICE(cpu, PMD_REC_FM6, 3, 0x24D8);
    // MOV BYTE [31D7h],0; MOV BYTE [31D6h],1
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_PAUSED, 0);
    pmdb2_put8(cpu, PMD_PLAYING, 1);
    goto done;
not_paused:
    // JMP .done
    cpu->cycles += 1;
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_24e3(CpuState* cpu) {
    // MOV SI,[3186h]; CMP WORD [SI],001Ah; JNZ fail
    cpu->cycles += 3;
    cpu->si = pmdb2_var16(cpu, PMD_MUSIC_AREA);
    pmdb2_cmp16(cpu, pmdb2_var16(cpu, cpu->si), 0x001A);
    if (rt_jnz(cpu)) goto fail;
    // MOV SI,[SI+18h]; ADD SI,[3186h]; SUB SI,4; CMP WORD [SI+2],0040h; JZ accept
    cpu->cycles += 5;
    cpu->si = pmdb2_var16(cpu, (uint16_t)(cpu->si + 0x18));
    cpu->si = pmdb2_add16(cpu, cpu->si, pmdb2_var16(cpu, PMD_MUSIC_AREA));
    cpu->si = pmdb2_sub16(cpu, cpu->si, 4);
    pmdb2_cmp16(cpu, pmdb2_var16(cpu, (uint16_t)(cpu->si + 2)), 0x0040);
    if (rt_jnz(cpu)) {
        // CMP BYTE [SI+3],0FEh; JNZ fail; CMP BYTE [SI+2],41h; JB fail
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, (uint16_t)(cpu->si + 3)), 0xFE);
        if (rt_jnz(cpu)) goto fail;
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, (uint16_t)(cpu->si + 2)), 0x41);
        if (rt_jc(cpu)) goto fail;
    }
    // accept: CMP BYTE [SI+2],41h; JBE; INC AL (a version above 41h skips one more word)
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, (uint16_t)(cpu->si + 2)), 0x41);
    if (rt_ja(cpu)) {
        cpu->cycles += 1;
        rt_set_al(cpu, pmdb2_inc8(cpu, rt_al(cpu)));
    }
    // MOV SI,[SI]; ADD SI,[3186h]; INC AL
    cpu->cycles += 3;
    cpu->si = pmdb2_add16(cpu, pmdb2_var16(cpu, cpu->si), pmdb2_var16(cpu, PMD_MUSIC_AREA));
    rt_set_al(cpu, pmdb2_inc8(cpu, rt_al(cpu)));
    for (;;) {
        // MOV DX,[SI]; OR DX,DX; JZ fail
        cpu->cycles += 3;
        cpu->dx = pmdb2_var16(cpu, cpu->si);
        pmdb2_logic16(cpu, cpu->dx);
        if (rt_jz(cpu)) goto fail;
        // ADD SI,2; DEC AL; JNZ
        cpu->cycles += 3;
        cpu->si = pmdb2_add16(cpu, cpu->si, 2);
        rt_set_al(cpu, pmdb2_dec8(cpu, rt_al(cpu)));
        pmdb2_poll(cpu, 0x2524);
        if (rt_jz(cpu)) break;
    }
    // ADD DX,[3186h]; MOV [3138h],DX; MOV [3136h],CS; RET
    cpu->cycles += 4;
    cpu->dx = pmdb2_add16(cpu, cpu->dx, pmdb2_var16(cpu, PMD_MUSIC_AREA));
    pmdb2_put16(cpu, PMD_CALLER_DX, cpu->dx);
    pmdb2_put16(cpu, PMD_CALLER_DS, cpu->cs);
    rt_ret(cpu, 0);
    return;
fail:
    // MOV WORD [3136h],0; MOV WORD [3138h],0; RET
    cpu->cycles += 3;
    pmdb2_put16(cpu, PMD_CALLER_DS, 0);
    pmdb2_put16(cpu, PMD_CALLER_DX, 0);
    rt_ret(cpu, 0);
}

void pmdb2_2540(CpuState* cpu) {
    uint8_t result;
    // CMP BYTE [31ACh],0FFh; JZ (no song)
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_LOOP_COUNT), 0xFF);
    if (rt_jz(cpu)) goto ended;
    // CMP AL,[31B0h]; JBE (already there)
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, rt_al(cpu), pmdb2_var8(cpu, PMD_BAR));
    if (rt_jc(cpu) || rt_jz(cpu)) {
        // MOV AL,1; JMP store
        cpu->cycles += 2;
        result = 1;
        goto store;
    }
    // MOV AH,[31AFh]; MOV BYTE [31AFh],0FFh
    cpu->cycles += 2;
    rt_set_ah(cpu, pmdb2_var8(cpu, PMD_FADE_LEVEL));
    pmdb2_put8(cpu, PMD_FADE_LEVEL, 0xFF);
    for (;;) {
        // PUSH AX; PUSHF; CLI; CALL 09DFh
        cpu->cycles += 4;
        pmdb2_push16(cpu, cpu->ax);
        rt_pushf(cpu);
        rt_cli(cpu);
        RT_NEAR_CALL(cpu, pmd_play_step, 0x255C);
        // CALL 2A82h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_count_bar, 0x255F);
        // POPF; POP AX; CMP BYTE [31ACh],0FFh; JZ
        cpu->cycles += 4;
        rt_popf_irq(cpu);
        cpu->ax = pmdb2_pop16(cpu);
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_LOOP_COUNT), 0xFF);
        if (rt_jz(cpu)) goto ended;  // the fade level stays FFh
        // CMP AL,[31B0h]; JA
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, rt_al(cpu), pmdb2_var8(cpu, PMD_BAR));
        pmdb2_poll(cpu, 0x256C);
        if (rt_jnc(cpu) && rt_jnz(cpu)) continue;
        break;
    }
    // MOV [31AFh],AH; MOV AL,0; JMP store
    cpu->cycles += 3;
    pmdb2_put8(cpu, PMD_FADE_LEVEL, rt_ah(cpu));
    result = 0;
    goto store;
ended:
    // MOV AL,2
    cpu->cycles += 1;
    result = 2;
store:
    // MOV [313Bh],AL; RET
    cpu->cycles += 2;
    rt_set_al(cpu, result);
    pmdb2_put8(cpu, PMD_CALLER_AL, result);
    rt_ret(cpu, 0);
}
