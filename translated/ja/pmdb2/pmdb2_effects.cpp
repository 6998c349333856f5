// The driver's own sound effects on SSG channel C: the requests (to the
// effect driver on INT 64h, or to the own engine by the priorities of the
// effect table), the step loader and the per-tick step with its tone and
// noise sweeps, the stop; and three small CS-relative reads and writes.
//
// Two changes against the driver's own order: a request for the effect
// driver stores its number in 073Bh only once it passes the priority test
// (a refused one stored it and so stopped the stepping of the playing own
// effect while its last step kept sounding), and an own effect stores its
// priority in 073Ah only when it still plays after its first step (one that
// ended at once left a state claiming an effect that kept channel C muted).
#include "translated/ja/pmdb2/pmdb2_part.h"

enum : uint16_t {
    PMD_EFFECT_NEXT_STEP = 0x0730,  // word
    PMD_EFFECT_PERIOD = 0x0732,     // word: tone period of channel C
    PMD_EFFECT_SWEEP = 0x0734,      // word, signed: period change per tick
    PMD_EFFECT_TICKS = 0x0736,      // ticks left in the step
    PMD_EFFECT_NOISE = 0x0737,      // noise period
    PMD_EFFECT_NOISE_SWEEP = 0x0738,  // high nibble change, low nibble interval
    PMD_EFFECT_NOISE_WAIT = 0x0739,
    PMD_EFFECT_MODE = 0x073C,       // bit 0 detune, bit 1 volume to the effect driver
    PMD_EFFECT_TABLE = 0x2B2D,      // 3-byte rows: priority, step offset
    PMD_SSG3_MUTE = PMD_REC_SSG3 + PMD_PART_MUTE,
};

// ---------------------------------------------------------------------------
// Requests.

static void request(CpuState* cpu);

void pmdb2_058b(CpuState* cpu) {
    // OR AL,80h; MOV BYTE [073Ch],3; JMP 05A0h
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) | 0x80)));
    pmdb2_put8(cpu, PMD_EFFECT_MODE, 3);
    request(cpu);
}

void pmdb2_0594(CpuState* cpu) {
    // MOV BYTE [073Ch],1; JMP 05A0h
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_EFFECT_MODE, 1);
    request(cpu);
}

void pmdb2_059b(CpuState* cpu) {
    // MOV BYTE [073Ch],0
    cpu->cycles += 1;
    pmdb2_put8(cpu, PMD_EFFECT_MODE, 0);
    request(cpu);
}

enum OwnFrom { OWN_DOUBLE, OWN_ADD };
static void own_engine(CpuState* cpu, OwnFrom from);

static void request(CpuState* cpu) {
    // MOV BX,CS; MOV DS,BX; CMP BYTE [31B4h],0; JNZ ret
    cpu->cycles += 4;
    cpu->bx = cpu->cs;
    cpu->ds = cpu->bx;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_EFFECTS_OFF), 0);
    if (rt_jnz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // CMP BYTE [3149h],0; JZ own; TEST AL,80h; JZ own
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_EFFECT_DRIVER), 0);
    int own = rt_jz(cpu);
    if (!own) {
        cpu->cycles += 2;
        pmdb2_logic8(cpu, rt_al(cpu) & 0x80);
        own = rt_jz(cpu);
    }
    if (own) {
        // AND AL,7Fh; MOV [073Bh],AL; MOV AH,AL
        cpu->cycles += 3;
        rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x7F)));
        pmdb2_put8(cpu, PMD_OWN_EFFECT_FLAGS, rt_al(cpu));
        rt_set_ah(cpu, rt_al(cpu));
        own_engine(cpu, OWN_DOUBLE);
        return;
    }
    // CMP BYTE [073Ah],2; JNB ret (an own effect of priority 2 or more holds
    // the channel: the request changes nothing)
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_OWN_EFFECT_STATE), 2);
    if (rt_jnc(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV [073Bh],AL; OR BYTE [3412h+3Bh],2; MOV BYTE [073Ah],1; XOR BX,BX;
    // MOV AH,[073Ch]; ROR AH,1; JNC
    cpu->cycles += 7;
    pmdb2_put8(cpu, PMD_OWN_EFFECT_FLAGS, rt_al(cpu));
    pmdb2_put8(cpu, PMD_SSG3_MUTE, (uint8_t)(pmdb2_var8(cpu, PMD_SSG3_MUTE) | 2));
    pmdb2_put8(cpu, PMD_OWN_EFFECT_STATE, 1);
    cpu->bx = pmdb2_logic16(cpu, 0);
    rt_set_ah(cpu, (uint8_t)rt_ror8(cpu, pmdb2_var8(cpu, PMD_EFFECT_MODE), 1));
    if (rt_jc(cpu)) {
        // MOV BH,[DI+8]; MOV BL,0
        cpu->cycles += 2;
        cpu->bx = (uint16_t)(pmdb2_rec8(cpu, PMD_PART_DETUNE) << 8);
    }
    // ROR AH,1; JNC
    cpu->cycles += 2;
    rt_set_ah(cpu, (uint8_t)rt_ror8(cpu, rt_ah(cpu), 1));
    if (rt_jc(cpu)) {
        // CMP BYTE [DI+12h],15; JA; MOV BL,[DI+12h]; XOR BL,0Fh
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_rec8(cpu, PMD_PART_VOLUME), 15);
        if (!rt_ja(cpu)) {
            cpu->cycles += 2;
            rt_set_lo(&cpu->bx, pmdb2_logic8(cpu, (uint8_t)(pmdb2_rec8(cpu, PMD_PART_VOLUME) ^ 0x0F)));
        }
    }
    // MOV AH,1; AND AL,7Fh; INT 64h; RET
    cpu->cycles += 4;
    rt_set_ah(cpu, 1);
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x7F)));
    dos_int(cpu, 0x64);
    rt_ret(cpu, 0);
}

// The own engine from 0600h (AL = AH = n) or 0602h (AL = 2n, AH = n).
static void own_engine(CpuState* cpu, OwnFrom from) {
    if (from == OWN_DOUBLE) {
        // ADD AL,AL
        cpu->cycles += 1;
        rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), rt_al(cpu)));
    }
    // ADD AL,AH; MOV BL,AL; MOV BH,0; ADD BX,2B2Dh; MOV AL,[073Ah]; CMP AL,[BX]; JA ret
    cpu->cycles += 7;
    rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), rt_ah(cpu)));
    cpu->bx = pmdb2_add16(cpu, rt_al(cpu), PMD_EFFECT_TABLE);
    rt_set_al(cpu, pmdb2_var8(cpu, PMD_OWN_EFFECT_STATE));
    pmdb2_cmp8(cpu, rt_al(cpu), pmdb2_var8(cpu, cpu->bx));
    if (rt_ja(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // CMP BYTE [3149h],0; JZ; MOV AH,0; INT 64h
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_EFFECT_DRIVER), 0);
    if (rt_jnz(cpu)) {
        cpu->cycles += 2;
        rt_set_ah(cpu, 0);
        dos_int(cpu, 0x64);
    }
    // MOV SI,[BX+1]; ADD SI,2B2Dh; MOV AL,[BX]; PUSH AX; OR BYTE [3412h+3Bh],2; CALL 0644h
    cpu->cycles += 6;
    cpu->si = pmdb2_add16(cpu, pmdb2_var16(cpu, (uint16_t)(cpu->bx + 1)), PMD_EFFECT_TABLE);
    rt_set_al(cpu, pmdb2_var8(cpu, cpu->bx));
    pmdb2_push16(cpu, cpu->ax);
    pmdb2_put8(cpu, PMD_SSG3_MUTE, pmdb2_logic8(cpu, (uint8_t)(pmdb2_var8(cpu, PMD_SSG3_MUTE) | 2)));
    RT_NEAR_CALL(cpu, pmd_effect_load_step, 0x0632);
    // POP AX; MOV [073Ah],AL; RET (the priority only while the effect plays)
    cpu->cycles += 3;
    cpu->ax = pmdb2_pop16(cpu);
    if (!(pmdb2_var8(cpu, PMD_OWN_EFFECT_FLAGS) & 0x80)) pmdb2_put8(cpu, PMD_OWN_EFFECT_STATE, rt_al(cpu));
    rt_ret(cpu, 0);
}

void pmdb2_0600(CpuState* cpu) { own_engine(cpu, OWN_DOUBLE); }
void pmdb2_0602(CpuState* cpu) { own_engine(cpu, OWN_ADD); }

// ---------------------------------------------------------------------------
// Steps.

void pmdb2_06a6(CpuState* cpu) {
    // LODSB; MOV DL,AL; CALL 2107h; INC DH; RET
    cpu->cycles += 3;
    pmdb2_lodsb(cpu);
    rt_set_dl(cpu, rt_al(cpu));
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x06AC);
    cpu->cycles += 2;
    rt_set_dh(cpu, pmdb2_inc8(cpu, rt_dh(cpu)));
    rt_ret(cpu, 0);
}

enum LoadFrom { LOAD_READ, LOAD_TEST, LOAD_MASK, LOAD_MIXER };

static void stop_from(CpuState* cpu, int at_06c3);

static void load_from(CpuState* cpu, LoadFrom from) {
    switch (from) {
    case LOAD_TEST: goto test;
    case LOAD_MASK: goto mask;
    case LOAD_MIXER: goto mixer;
    default: break;
    }
    // LODSB
    cpu->cycles += 1;
    pmdb2_lodsb(cpu);
test:
    // CMP AL,0FFh; JZ the end of the effect
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, rt_al(cpu), 0xFF);
    if (rt_jz(cpu)) {
        stop_from(cpu, 0);
        return;
    }
    // MOV [0736h],AL; PUSHF; CLI; MOV DH,04h; CALL 06A6h
    cpu->cycles += 5;
    pmdb2_put8(cpu, PMD_EFFECT_TICKS, rt_al(cpu));
    rt_pushf(cpu);
    rt_cli(cpu);
    rt_set_dh(cpu, 0x04);
    RT_NEAR_CALL(cpu, pmd_effect_write_reg, 0x0653);
    // MOV CL,DL; CALL 06A6h
    cpu->cycles += 2;
    rt_set_lo(&cpu->cx, rt_dl(cpu));
    RT_NEAR_CALL(cpu, pmd_effect_write_reg, 0x0658);
    // MOV CH,DL; POPF; MOV [0732h],CX; MOV DL,[SI]; MOV [0737h],DL; MOV DH,06h; CALL 06A6h
    cpu->cycles += 7;
    rt_set_hi(&cpu->cx, rt_dl(cpu));
    rt_popf_irq(cpu);
    pmdb2_put16(cpu, PMD_EFFECT_PERIOD, cpu->cx);
    rt_set_dl(cpu, pmdb2_var8(cpu, cpu->si));
    pmdb2_put8(cpu, PMD_EFFECT_NOISE, rt_dl(cpu));
    rt_set_dh(cpu, 0x06);
    RT_NEAR_CALL(cpu, pmd_effect_write_reg, 0x066A);
    // MOV [31B6h],DL; LODSB; MOV DL,AL; ROL DL,1; ROL DL,1
    cpu->cycles += 5;
    pmdb2_put8(cpu, PMD_NOISE_WRITTEN, rt_dl(cpu));
    pmdb2_lodsb(cpu);
    rt_set_dl(cpu, rt_al(cpu));
    rt_set_dl(cpu, (uint8_t)rt_rol8(cpu, rt_dl(cpu), 1));
    rt_set_dl(cpu, (uint8_t)rt_rol8(cpu, rt_dl(cpu), 1));
mask:
    // AND DL,24h
    cpu->cycles += 1;
    rt_set_dl(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_dl(cpu) & 0x24)));
mixer:
    // PUSHF; CLI; CALL 217Ch
    cpu->cycles += 3;
    rt_pushf(cpu);
    rt_cli(cpu);
    RT_NEAR_CALL(cpu, pmd_read_ssg_mixer, 0x067D);
    // AND AL,0DBh; OR DL,AL; CALL 2107h
    cpu->cycles += 3;
    rt_set_al(cpu, (uint8_t)(rt_al(cpu) & 0xDB));
    rt_set_dl(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_dl(cpu) | rt_al(cpu))));
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x0684);
    // POPF; MOV DH,0Ah; CALL 06A6h (four times: 0Ah-0Dh)
    cpu->cycles += 3;
    rt_popf_irq(cpu);
    rt_set_dh(cpu, 0x0A);
    RT_NEAR_CALL(cpu, pmd_effect_write_reg, 0x068A);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_effect_write_reg, 0x068D);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_effect_write_reg, 0x0690);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_effect_write_reg, 0x0693);
    // LODSB; CBW; MOV [0734h],AX; LODSB; MOV [0738h],AL; AND AL,0Fh; MOV [0739h],AL;
    // MOV [0730h],SI; RET
    cpu->cycles += 9;
    pmdb2_lodsb(cpu);
    rt_cbw(cpu);
    pmdb2_put16(cpu, PMD_EFFECT_SWEEP, cpu->ax);
    pmdb2_lodsb(cpu);
    pmdb2_put8(cpu, PMD_EFFECT_NOISE_SWEEP, rt_al(cpu));
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) & 0x0F)));
    pmdb2_put8(cpu, PMD_EFFECT_NOISE_WAIT, rt_al(cpu));
    pmdb2_put16(cpu, PMD_EFFECT_NEXT_STEP, cpu->si);
    rt_ret(cpu, 0);
}

void pmdb2_0644(CpuState* cpu) { load_from(cpu, LOAD_READ); }
void pmdb2_0645(CpuState* cpu) { load_from(cpu, LOAD_TEST); }
void pmdb2_0675(CpuState* cpu) { load_from(cpu, LOAD_MASK); }
void pmdb2_0678(CpuState* cpu) { load_from(cpu, LOAD_MIXER); }

// From 0705h: the noise sweep of DL = byte 0738h.
static void noise_sweep(CpuState* cpu) {
    // OR DL,DL; JZ ret
    cpu->cycles += 2;
    pmdb2_logic8(cpu, rt_dl(cpu));
    pmdb2_poll(cpu, 0x0707);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // DEC BYTE [0739h]; JNZ ret
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_EFFECT_NOISE_WAIT, pmdb2_dec8(cpu, pmdb2_var8(cpu, PMD_EFFECT_NOISE_WAIT)));
    int wait = rt_jnz(cpu);
    pmdb2_poll(cpu, 0x070D);
    if (wait) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV AL,DL; AND AL,0Fh; MOV [0739h],AL; SAR DL,1 (four times); ADD [0737h],DL;
    // MOV DL,[0737h]; MOV DH,06h; CALL 2107h
    cpu->cycles += 11;
    rt_set_al(cpu, (uint8_t)(rt_dl(cpu) & 0x0F));
    pmdb2_put8(cpu, PMD_EFFECT_NOISE_WAIT, rt_al(cpu));
    for (int i = 0; i < 4; i++) rt_set_dl(cpu, (uint8_t)rt_sar8(cpu, rt_dl(cpu), 1));
    pmdb2_put8(cpu, PMD_EFFECT_NOISE, pmdb2_add8(cpu, pmdb2_var8(cpu, PMD_EFFECT_NOISE), rt_dl(cpu)));
    rt_set_dl(cpu, pmdb2_var8(cpu, PMD_EFFECT_NOISE));
    rt_set_dh(cpu, 0x06);
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x072B);
    // MOV [31B6h],DL; RET
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_NOISE_WRITTEN, rt_dl(cpu));
    rt_ret(cpu, 0);
}

// 0700h: POPF; MOV DL,[0738h]; the noise sweep.
static void after_sweep(CpuState* cpu) {
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    rt_set_dl(cpu, pmdb2_var8(cpu, PMD_EFFECT_NOISE_SWEEP));
    noise_sweep(cpu);
}

void pmdb2_0637(CpuState* cpu) {
    // DEC BYTE [0736h]; JZ next (over the near JMP to the sweep)
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_EFFECT_TICKS, pmdb2_dec8(cpu, pmdb2_var8(cpu, PMD_EFFECT_TICKS)));
    if (rt_jz(cpu)) {
        // MOV SI,[0730h], on into 0644h
        cpu->cycles += 1;
        cpu->si = pmdb2_var16(cpu, PMD_EFFECT_NEXT_STEP);
        RT_TAIL(cpu, pmd_effect_load_step);
    }
    // JMP sweep
    cpu->cycles += 1;
    // MOV AX,[0732h]; ADD AX,[0734h]; MOV [0732h],AX; PUSHF; CLI; MOV DH,04h; MOV DL,AL; CALL 2107h
    cpu->cycles += 8;
    cpu->ax = pmdb2_add16(cpu, pmdb2_var16(cpu, PMD_EFFECT_PERIOD), pmdb2_var16(cpu, PMD_EFFECT_SWEEP));
    pmdb2_put16(cpu, PMD_EFFECT_PERIOD, cpu->ax);
    rt_pushf(cpu);
    rt_cli(cpu);
    cpu->dx = (uint16_t)(0x0400 | rt_al(cpu));
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x06EF);
    // MOV DH,05h; MOV DL,AH; CALL 2107h
    cpu->cycles += 3;
    cpu->dx = (uint16_t)(0x0500 | rt_ah(cpu));
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x06F6);
    // CALL 217Ch
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_read_ssg_mixer, 0x06F9);
    // MOV DH,07h; MOV DL,AL; CALL 2107h
    cpu->cycles += 3;
    cpu->dx = (uint16_t)(0x0700 | rt_al(cpu));
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x0700);
    after_sweep(cpu);
}

void pmdb2_0700(CpuState* cpu) { after_sweep(cpu); }
void pmdb2_0705(CpuState* cpu) { noise_sweep(cpu); }

// ---------------------------------------------------------------------------
// Stop.

static void stop_from(CpuState* cpu, int at_06c3) {
    if (at_06c3) goto off;
    // CMP BYTE [3149h],0; JZ; MOV AH,0; INT 64h
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_EFFECT_DRIVER), 0);
    if (rt_jnz(cpu)) {
        cpu->cycles += 2;
        rt_set_ah(cpu, 0);
        dos_int(cpu, 0x64);
    }
    // MOV BYTE [073Ah],0
    cpu->cycles += 1;
    pmdb2_put8(cpu, PMD_OWN_EFFECT_STATE, 0);
off:
    // MOV BYTE [073Bh],0FFh; PUSHF; CLI; MOV DH,07h; CALL 217Ch
    cpu->cycles += 5;
    pmdb2_put8(cpu, PMD_OWN_EFFECT_FLAGS, 0xFF);
    rt_pushf(cpu);
    rt_cli(cpu);
    rt_set_dh(cpu, 0x07);
    RT_NEAR_CALL(cpu, pmd_read_ssg_mixer, 0x06CF);
    // AND AL,1Bh; OR AL,24h; MOV DL,AL; CALL 2107h
    cpu->cycles += 4;
    rt_set_al(cpu, (uint8_t)(rt_al(cpu) & 0x1B));
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) | 0x24)));
    rt_set_dl(cpu, rt_al(cpu));
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x06DA);
    // POPF; RET
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

void pmdb2_06af(CpuState* cpu) {
    // MOV DX,CS; MOV DS,DX
    cpu->cycles += 2;
    cpu->dx = cpu->cs;
    cpu->ds = cpu->dx;
    stop_from(cpu, 0);
}
void pmdb2_06b3(CpuState* cpu) { stop_from(cpu, 0); }
void pmdb2_06c3(CpuState* cpu) { stop_from(cpu, 1); }

// ---------------------------------------------------------------------------
// CS-relative reads and writes.

void pmdb2_073d(CpuState* cpu) {
    // MOV AL,CS:[31B0h]; RET
    cpu->cycles += 2;
    rt_set_al(cpu, pmdb2_read8(cpu, cpu->cs, PMD_BAR));
    rt_ret(cpu, 0);
}

void pmdb2_0742(CpuState* cpu) {
    // MOV AH,CS:[31ABh]; MOV AL,CS:[31ACh]; RET
    cpu->cycles += 3;
    rt_set_ah(cpu, pmdb2_read8(cpu, cpu->cs, PMD_STATUS));
    rt_set_al(cpu, pmdb2_read8(cpu, cpu->cs, PMD_LOOP_COUNT));
    rt_ret(cpu, 0);
}

void pmdb2_074c(CpuState* cpu) {
    // MOV CS:[31AEh],AL; RET
    cpu->cycles += 2;
    pmdb2_write8(cpu, cpu->cs, PMD_FADE_SPEED, rt_al(cpu));
    rt_ret(cpu, 0);
}
