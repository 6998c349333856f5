// Song start, stop and the play step: the header read into the part records,
// the chip set up for a song, the fixed order of the part loops, the loop
// count, the FM effect step and the two bank selections.
#include "translated/ja/pmdb2/pmdb2.h"

// ---------------------------------------------------------------------------
// Bank selection: the current bank's port words and number; AX kept.

void pmdb2_0ac1(CpuState* cpu) {
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_0aae(CpuState* cpu) {
    // PUSH AX; MOV AX,[3190h]; MOV [3132h],AX; MOV AX,[3192h]; MOV [3134h],AX;
    // MOV BYTE [3141h],1; POP AX
    cpu->cycles += 7;
    pmdb2_push16(cpu, cpu->ax);
    cpu->ax = pmdb2_var16(cpu, PMD_PORT_ADDRESS2);
    pmdb2_put16(cpu, PMD_PORT_ADDRESS, cpu->ax);
    cpu->ax = pmdb2_var16(cpu, PMD_PORT_DATA2);
    pmdb2_put16(cpu, PMD_PORT_DATA, cpu->ax);
    pmdb2_put8(cpu, PMD_BANK, 1);
    cpu->ax = pmdb2_pop16(cpu);
    RT_TAIL(cpu, pmdb2_0ac1);
}

void pmdb2_0ac2(CpuState* cpu) {
    cpu->cycles += 8;
    pmdb2_push16(cpu, cpu->ax);
    cpu->ax = pmdb2_var16(cpu, PMD_PORT_ADDRESS1);
    pmdb2_put16(cpu, PMD_PORT_ADDRESS, cpu->ax);
    cpu->ax = pmdb2_var16(cpu, PMD_PORT_DATA1);
    pmdb2_put16(cpu, PMD_PORT_DATA, cpu->ax);
    pmdb2_put8(cpu, PMD_BANK, 0);
    cpu->ax = pmdb2_pop16(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Song state and chip set-up.

void pmdb2_088c(CpuState* cpu) {
    // MOV DI,3212h; MOV CX,380h; XOR AX,AX; REP STOSB
    cpu->cycles += 4;
    cpu->di = PMD_PART_RECORDS;
    cpu->cx = 0x380;
    cpu->ax = 0;
    pmdb2_logic16(cpu, 0);
    rt_rep_stosb(cpu);
    // The song variables, one store each.
    static const uint16_t zero_bytes[] = {
        PMD_FADE_LEVEL, PMD_FADE_SPEED, PMD_TIE, PMD_STATUS, PMD_LOOP_COUNT, PMD_BAR,
        PMD_BAR_STEP, PMD_TICK_COUNT, PMD_SONG_313F, PMD_FM_EFFECT_ON, PMD_KEY_SLOTS,
        PMD_KEY_SLOTS + 1, PMD_KEY_SLOTS + 2, PMD_KEY_SLOTS + 3, PMD_KEY_SLOTS + 4,
        PMD_KEY_SLOTS + 5, PMD_CH3_MODE, PMD_CH3_ALGORITHM, PMD_CH3_KEEP_B2,
    };
    static const uint16_t zero_words[] = {
        PMD_ADPCM_PART_START, PMD_ADPCM_PART_STOP, PMD_ADPCM_REPEAT_START, PMD_ADPCM_REPEAT_STOP,
    };
    cpu->cycles += sizeof zero_bytes / sizeof zero_bytes[0];
    for (uint16_t off : zero_bytes) pmdb2_put8(cpu, off, 0);
    cpu->cycles += sizeof zero_words / sizeof zero_words[0];
    for (uint16_t off : zero_words) pmdb2_put16(cpu, off, 0);
    // MOV WORD [3152h],8000h; MOV [31D0h],AX; MOV [31C8h],AL; MOV [3156h],AL;
    // the four slot detunes; MOV [3141h],AL
    cpu->cycles += 9;
    pmdb2_put16(cpu, PMD_ADPCM_RELEASE, 0x8000);
    pmdb2_put16(cpu, PMD_DRUM_MASK, 0);
    pmdb2_put8(cpu, PMD_RHYTHM_LEVELS, 0);
    pmdb2_put8(cpu, PMD_CH3_DETUNED, 0);
    for (int i = 0; i < 4; i++) pmdb2_put16(cpu, (uint16_t)(PMD_SLOT_DETUNES + 2 * i), 0);
    pmdb2_put8(cpu, PMD_BANK, 0);
    // DEC AL; MOV [31B7h],AL; MOV [31BFh],AL; MOV [31A2h],AL; MOV [3140h],AL
    cpu->cycles += 5;
    rt_set_al(cpu, pmdb2_dec8(cpu, 0));
    pmdb2_put8(cpu, PMD_FM_EFFECT, 0xFF);
    pmdb2_put8(cpu, PMD_ADPCM_EFFECT, 0xFF);
    pmdb2_put8(cpu, PMD_RHYTHM_KEY_MASK, 0xFF);
    pmdb2_put8(cpu, PMD_EMPTY_PATTERN, 0xFF);
    // MOV BYTE [31B1h],60h; MOV AX,[318Ch]; MOV [3132h],AX; MOV AX,[318Eh];
    // MOV [3134h],AX; RET
    cpu->cycles += 6;
    pmdb2_put8(cpu, PMD_BAR_LENGTH, 0x60);
    cpu->ax = pmdb2_var16(cpu, PMD_PORT_ADDRESS1);
    pmdb2_put16(cpu, PMD_PORT_ADDRESS, cpu->ax);
    cpu->ax = pmdb2_var16(cpu, PMD_PORT_DATA1);
    pmdb2_put16(cpu, PMD_PORT_DATA, cpu->ax);
    rt_ret(cpu, 0);
}

// From the scaling of the rhythm total level on: DL = 4 x the level.
static void init_chip_tail(CpuState* cpu, int scale);

void pmdb2_0919(CpuState* cpu) {
    // MOV DX,2983h; CALL 2107h
    cpu->cycles += 2;
    cpu->dx = 0x2983;
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x091F);
    // MOV DX,0600h; CALL 2107h
    cpu->cycles += 2;
    cpu->dx = 0x0600;
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x0925);
    // MOV BYTE [31B5h],0; MOV BYTE [31B6h],0; CALL 0AC2h
    cpu->cycles += 3;
    pmdb2_put8(cpu, PMD_NOISE_WANTED, 0);
    pmdb2_put8(cpu, PMD_NOISE_WRITTEN, 0);
    RT_NEAR_CALL(cpu, pmd_select_bank1, 0x0932);
    // MOV BX,2
    cpu->cycles += 1;
    cpu->bx = 2;
    for (;;) {
        // MOV DX,0B4C0h; MOV CX,3
        cpu->cycles += 2;
        cpu->dx = 0xB4C0;
        cpu->cx = 3;
        for (;;) {
            // CALL 2155h
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, pmd_write_opna_cur, 0x093E);
            // INC DH; LOOP
            cpu->cycles += 2;
            rt_set_dh(cpu, pmdb2_inc8(cpu, rt_dh(cpu)));
            pmdb2_poll(cpu, 0x0940);
            if (--cpu->cx == 0) break;
        }
        // CALL 0AAEh
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_select_bank2, 0x0945);
        // DEC BX; JNZ
        cpu->cycles += 2;
        cpu->bx = pmdb2_dec16(cpu, cpu->bx);
        pmdb2_poll(cpu, 0x0946);
        if (rt_jz(cpu)) break;
    }
    // CALL 0AC2h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_select_bank1, 0x094B);
    // MOV DX,2200h; CALL 2107h
    cpu->cycles += 2;
    cpu->dx = 0x2200;
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x0951);
    // MOV DI,31C9h; MOV CX,6; MOV AL,0CFh; REP STOSB; MOV DX,10FFh; CALL 2107h
    cpu->cycles += 6;
    cpu->di = (uint16_t)(PMD_RHYTHM_LEVELS + 1);
    cpu->cx = 6;
    rt_set_al(cpu, 0xCF);
    rt_rep_stosb(cpu);
    cpu->dx = 0x10FF;
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x0961);
    // MOV DL,3Ch; MOV AL,[31A8h]; OR AL,AL; JZ
    cpu->cycles += 4;
    rt_set_dl(cpu, 0x3C);
    rt_set_al(cpu, pmdb2_var8(cpu, PMD_RHYTHM_VOLUME_DOWN));
    pmdb2_logic8(cpu, rt_al(cpu));
    if (rt_jz(cpu)) {
        init_chip_tail(cpu, 0);
        return;
    }
    // SHL DL,1; SHL DL,1; NEG AL; MUL DL; MOV DL,AH
    cpu->cycles += 5;
    rt_set_dl(cpu, (uint8_t)rt_shl8(cpu, rt_dl(cpu), 1));
    rt_set_dl(cpu, (uint8_t)rt_shl8(cpu, rt_dl(cpu), 1));
    rt_set_al(cpu, rt_flags_neg8(cpu, rt_al(cpu)));
    rt_mul8(cpu, rt_dl(cpu));
    rt_set_dl(cpu, rt_ah(cpu));
    init_chip_tail(cpu, 1);
}

void pmdb2_0974(CpuState* cpu) { init_chip_tail(cpu, 1); }

static void init_chip_tail(CpuState* cpu, int scale) {
    if (scale) {
        // SHR DL,1; SHR DL,1
        cpu->cycles += 2;
        rt_set_dl(cpu, (uint8_t)rt_shr8(cpu, rt_dl(cpu), 1));
        rt_set_dl(cpu, (uint8_t)rt_shr8(cpu, rt_dl(cpu), 1));
    }
    // MOV [31CFh],DL; MOV DH,11h; CALL 2107h
    cpu->cycles += 3;
    pmdb2_put8(cpu, PMD_RHYTHM_TOTAL, rt_dl(cpu));
    rt_set_dh(cpu, 0x11);
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x0981);
    // MOV BYTE [31BAh],0; CMP BYTE [31DEh],1; JZ
    cpu->cycles += 3;
    pmdb2_put8(cpu, PMD_ADPCM_EFFECT_ON, 0);
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_ADPCM_STATE), 1);
    if (rt_jnz(cpu)) {
        // MOV DX,0001h; CALL 212Eh; MOV DX,0CFFh; CALL 212Eh; MOV DX,0DFFh; CALL 212Eh
        cpu->cycles += 2;
        cpu->dx = 0x0001;
        RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x0993);
        cpu->cycles += 2;
        cpu->dx = 0x0CFF;
        RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x0999);
        cpu->cycles += 2;
        cpu->dx = 0x0DFF;
        RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x099F);
    }
    // MOV DX,1080h; CALL 212Eh; MOV DX,1018h; CALL 212Eh; RET
    cpu->cycles += 2;
    cpu->dx = 0x1080;
    RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x09A5);
    cpu->cycles += 2;
    cpu->dx = 0x1018;
    RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x09AB);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Start and stop.

// The busy test of start and stop: with a timer path of the board interrupt
// running, the request bit is set, the caller's AH becomes FFh and the
// routine returns. Returns 1 when it did so.
static int deferred(CpuState* cpu, uint8_t request_bit) {
    // MOV AL,[31DBh]; OR AL,[31DAh]; JZ
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_var8(cpu, PMD_IN_MUSIC_TICK));
    rt_set_al(cpu, rt_al(cpu) | pmdb2_var8(cpu, PMD_IN_TEMPO_TICK));
    pmdb2_logic8(cpu, rt_al(cpu));
    if (rt_jz(cpu)) return 0;
    // OR BYTE [3155h],bit; MOV BYTE [313Ah],0FFh; RET
    cpu->cycles += 3;
    uint8_t r = (uint8_t)(pmdb2_var8(cpu, PMD_REQUESTS) | request_bit);
    pmdb2_put8(cpu, PMD_REQUESTS, r);
    pmdb2_logic8(cpu, r);
    pmdb2_put8(cpu, PMD_CALLER_AH, 0xFF);
    rt_ret(cpu, 0);
    return 1;
}

static void song_start_from(CpuState* cpu, uint16_t at);

void pmdb2_079b(CpuState* cpu) {
    if (deferred(cpu, 0x01)) return;
    song_start_from(cpu, 0x07AF);
}
void pmdb2_07af(CpuState* cpu) { song_start_from(cpu, 0x07AF); }
void pmdb2_07e4(CpuState* cpu) { song_start_from(cpu, 0x07E4); }
void pmdb2_0805(CpuState* cpu) { song_start_from(cpu, 0x0805); }
void pmdb2_0874(CpuState* cpu) { song_start_from(cpu, 0x0874); }

static void song_start_from(CpuState* cpu, uint16_t at) {
    uint16_t r;
    if (at == 0x07E4) goto instruments;
    if (at == 0x0805) goto part;
    if (at == 0x0874) goto finish;
    // PUSHF; CLI; AND BYTE [3155h],0FEh; XOR AL,AL; MOV [073Ah],AL; MOV [31B8h],AL;
    // DEC AL; MOV [073Bh],AL; MOV [31B7h],AL; MOV [31BFh],AL; CALL 09C0h
    cpu->cycles += 11;
    rt_pushf(cpu);
    rt_cli(cpu);
    pmdb2_put8(cpu, PMD_REQUESTS, pmdb2_var8(cpu, PMD_REQUESTS) & 0xFE);
    rt_set_al(cpu, 0);
    pmdb2_put8(cpu, PMD_OWN_EFFECT_STATE, 0);
    pmdb2_put8(cpu, PMD_FM_EFFECT_ON, 0);
    rt_set_al(cpu, pmdb2_dec8(cpu, 0));
    pmdb2_put8(cpu, PMD_OWN_EFFECT_FLAGS, 0xFF);
    pmdb2_put8(cpu, PMD_FM_EFFECT, 0xFF);
    pmdb2_put8(cpu, PMD_ADPCM_EFFECT, 0xFF);
    RT_NEAR_CALL(cpu, pmdb2_09c0, 0x07CC);
    // POPF; CALL 088Ch
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    RT_NEAR_CALL(cpu, pmd_clear_song_state, 0x07D0);
    // MOV BYTE [31AFh],0; MOV SI,[3186h]; MOV AL,[SI-1]; MOV [31AAh],AL;
    // CMP BYTE [SI],18h; JZ (over the table's branch at 07E4h)
    cpu->cycles += 6;
    pmdb2_put8(cpu, PMD_FADE_LEVEL, 0);
    cpu->si = pmdb2_var16(cpu, PMD_MUSIC_AREA);
    rt_set_al(cpu, pmdb2_var8(cpu, (uint16_t)(cpu->si - 1)));
    pmdb2_put8(cpu, PMD_FM_ONLY, rt_al(cpu));
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, cpu->si), 0x18);
    if (rt_jnz(cpu)) goto instruments;
    // MOV BYTE [31A9h],0
    cpu->cycles += 1;
    pmdb2_put8(cpu, PMD_HAS_INSTRUMENTS, 0);
    goto parts;
instruments:
    // MOV AX,[SI+18h]; ADD AX,SI; MOV [319Ch],AX; MOV BYTE [31A9h],1; JMP
    cpu->cycles += 5;
    cpu->ax = pmdb2_add16(cpu, pmdb2_var16(cpu, (uint16_t)(cpu->si + 0x18)), cpu->si);
    pmdb2_put16(cpu, PMD_INSTRUMENTS, cpu->ax);
    pmdb2_put8(cpu, PMD_HAS_INSTRUMENTS, 1);
parts:
    // MOV DL,0; MOV BX,31F4h; MOV CX,11
    cpu->cycles += 3;
    rt_set_dl(cpu, 0);
    cpu->bx = PMD_PART_TABLE;
    cpu->cx = 11;
next_part:
    // MOV DI,[BX]; ADD BX,2
    cpu->cycles += 2;
    cpu->di = pmdb2_var16(cpu, cpu->bx);
    cpu->bx = pmdb2_add16(cpu, cpu->bx, 2);
part:
    // LODSW; ADD AX,[3186h]; ... the byte there is 80h: pointer 0
    cpu->cycles += 4;
    pmdb2_lodsw(cpu);
    cpu->ax = pmdb2_add16(cpu, cpu->ax, pmdb2_var16(cpu, PMD_MUSIC_AREA));
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, cpu->ax), 0x80);
    if (rt_jz(cpu)) {
        cpu->cycles += 1;
        cpu->ax = 0;
    }
    // MOV [DI],AX; MOV BYTE [DI+4],1; MOV BYTE [DI+3Ch],0FFh
    cpu->cycles += 3;
    pmdb2_put16(cpu, (uint16_t)(cpu->di + PMD_PART_POINTER), cpu->ax);
    pmdb2_put8(cpu, (uint16_t)(cpu->di + PMD_PART_LENGTH), 1);
    pmdb2_put8(cpu, (uint16_t)(cpu->di + PMD_PART_KEY_STATE), 0xFF);
    // Defaults by part type. CMP DL,6; JB (FM); CMP DL,9; JB (SSG); JZ (ADPCM)
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, rt_dl(cpu), 6);
    if (rt_jc(cpu)) {
        cpu->cycles += 5;
        pmdb2_put8(cpu, (uint16_t)(cpu->di + PMD_PART_VOLUME), 108);
        pmdb2_put8(cpu, (uint16_t)(cpu->di + PMD_PART_SIDES), 0xC0);
        pmdb2_put8(cpu, (uint16_t)(cpu->di + PMD_PART_SLOTS), 0xF0);
        pmdb2_put8(cpu, (uint16_t)(cpu->di + PMD_PART_SLOT_MASK), 0xFF);
        goto part_done;
    }
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, rt_dl(cpu), 9);
    if (rt_jc(cpu)) {
        cpu->cycles += 4;
        pmdb2_put8(cpu, (uint16_t)(cpu->di + PMD_PART_VOLUME), 8);
        pmdb2_put8(cpu, (uint16_t)(cpu->di + PMD_PART_MIX), 7);
        pmdb2_put8(cpu, (uint16_t)(cpu->di + PMD_PART_ENVELOPE), 3);
        goto part_done;
    }
    cpu->cycles += 1;
    if (rt_jz(cpu)) {
        cpu->cycles += 3;
        pmdb2_put8(cpu, (uint16_t)(cpu->di + PMD_PART_VOLUME), 128);
        pmdb2_put8(cpu, (uint16_t)(cpu->di + PMD_PART_SIDES), 0xC0);
        goto part_done;
    }
    cpu->cycles += 1;
    pmdb2_put8(cpu, (uint16_t)(cpu->di + PMD_PART_VOLUME), 15);
part_done:
    // INC DL; LOOP
    cpu->cycles += 2;
    rt_set_dl(cpu, pmdb2_inc8(cpu, rt_dl(cpu)));
    pmdb2_poll(cpu, 0x085E);
    if (--cpu->cx != 0) goto next_part;
    // CMP BYTE [31DEh],0; JZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_ADPCM_STATE), 0);
    if (rt_jnz(cpu)) {
        // OR BYTE [3452h+3Bh],4
        cpu->cycles += 1;
        r = (uint8_t)(pmdb2_var8(cpu, PMD_REC_ADPCM + PMD_PART_MUTE) | 4);
        pmdb2_put8(cpu, PMD_REC_ADPCM + PMD_PART_MUTE, r);
        pmdb2_logic8(cpu, r);
    }
    // LODSW; ADD AX,[3186h]; MOV [319Eh],AX
    cpu->cycles += 3;
    pmdb2_lodsw(cpu);
    cpu->ax = pmdb2_add16(cpu, cpu->ax, pmdb2_var16(cpu, PMD_MUSIC_AREA));
    pmdb2_put16(cpu, PMD_RHYTHM_PATTERNS, cpu->ax);
finish:
    // MOV WORD [31A0h],3140h; CALL 0919h
    cpu->cycles += 2;
    pmdb2_put16(cpu, PMD_RHYTHM_POINTER, PMD_EMPTY_PATTERN);
    RT_NEAR_CALL(cpu, pmd_init_chip, 0x087D);
    // MOV DX,07BFh; CALL 2107h
    cpu->cycles += 2;
    cpu->dx = 0x07BF;
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x0883);
    // CALL 201Dh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_timer_init, 0x0886);
    // MOV BYTE [31D6h],1; RET
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_PLAYING, 1);
    rt_ret(cpu, 0);
}

void pmdb2_09ac(CpuState* cpu) {
    if (deferred(cpu, 0x02)) return;
    RT_TAIL(cpu, pmdb2_09c0);
}

// The stop without its busy test, one byte later without its PUSHF: the
// POPF at its end still pops a word, whatever its caller left there.
void pmdb2_09c1(CpuState* cpu) {
    // CLI; AND BYTE [3155h],0FDh; XOR AL,AL; MOV [31D6h],AL; MOV [31D7h],AL;
    // MOV [31AEh],AL; DEC AL; MOV [31ACh],AL; MOV [31AFh],AL; POPF; CALL 2049h
    cpu->cycles += 11;
    rt_cli(cpu);
    pmdb2_put8(cpu, PMD_REQUESTS, pmdb2_var8(cpu, PMD_REQUESTS) & 0xFD);
    rt_set_al(cpu, 0);
    pmdb2_put8(cpu, PMD_PLAYING, 0);
    pmdb2_put8(cpu, PMD_PAUSED, 0);
    pmdb2_put8(cpu, PMD_FADE_SPEED, 0);
    rt_set_al(cpu, pmdb2_dec8(cpu, 0));
    pmdb2_put8(cpu, PMD_LOOP_COUNT, 0xFF);
    pmdb2_put8(cpu, PMD_FADE_LEVEL, 0xFF);
    rt_popf_irq(cpu);
    RT_NEAR_CALL(cpu, pmd_silence, 0x09DE);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pmdb2_09c0(CpuState* cpu) {
    // PUSHF
    cpu->cycles += 1;
    rt_pushf(cpu);
    RT_TAIL(cpu, pmdb2_09c1);
}

// ---------------------------------------------------------------------------
// The play step.

static void play_step_from(CpuState* cpu, uint16_t at);

void pmdb2_09df(CpuState* cpu) { play_step_from(cpu, 0x09DF); }
void pmdb2_0a12(CpuState* cpu) { play_step_from(cpu, 0x0A12); }
void pmdb2_0a39(CpuState* cpu) { play_step_from(cpu, 0x0A39); }
void pmdb2_0a3c(CpuState* cpu) { play_step_from(cpu, 0x0A3C); }
void pmdb2_0a45(CpuState* cpu) { play_step_from(cpu, 0x0A45); }
void pmdb2_0a8a(CpuState* cpu) { play_step_from(cpu, 0x0A8A); }

// MOV DI,record; MOV BYTE [313Ch],channel (when given); CALL loop.
#define PMDB2_PART(cpu, record, channel, loop, ret_ip)      \
    do {                                                    \
        (cpu)->cycles += (channel) ? 3 : 2;                 \
        (cpu)->di = (record);                               \
        if (channel) pmdb2_put8((cpu), PMD_CHANNEL, (channel)); \
        RT_NEAR_CALL((cpu), (loop), (ret_ip));                \
    } while (0)

static void play_step_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x0A12: goto adpcm;
    case 0x0A39: goto fm3;
    case 0x0A3C: goto extra1;
    case 0x0A45: goto extra2;
    case 0x0A8A: goto clear_state;
    default: break;
    }
    // MOV BYTE [3148h],3; CALL 0AC2h
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_LOOP_ACCUMULATOR, 3);
    RT_NEAR_CALL(cpu, pmd_select_bank1, 0x09E7);
    // CMP BYTE [31AAh],0; JNZ (FM only)
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_FM_ONLY), 0);
    if (rt_jnz(cpu)) goto fm;
    PMDB2_PART(cpu, PMD_REC_SSG1, 1, pmd_ssg_part, 0x09F9);
    PMDB2_PART(cpu, PMD_REC_SSG2, 2, pmd_ssg_part, 0x0A04);
    PMDB2_PART(cpu, PMD_REC_SSG3, 3, pmd_ssg_part, 0x0A0F);
    cpu->cycles += 1;
    cpu->di = PMD_REC_ADPCM;
adpcm:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_adpcm_part, 0x0A15);
    PMDB2_PART(cpu, PMD_REC_RHYTHM, 0, pmd_rhythm_part, 0x0A1B);
fm:
    PMDB2_PART(cpu, PMD_REC_FM1, 1, pmd_fm_part, 0x0A26);
    PMDB2_PART(cpu, PMD_REC_FM2, 2, pmd_fm_part, 0x0A31);
    cpu->cycles += 2;
    cpu->di = PMD_REC_FM3;
    pmdb2_put8(cpu, PMD_CHANNEL, 3);
fm3:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_fm_part, 0x0A3C);
extra1:
    PMDB2_PART(cpu, PMD_REC_FM3_EXTRA1, 0, pmd_fm_part, 0x0A42);
    cpu->cycles += 1;
    cpu->di = PMD_REC_FM3_EXTRA2;
extra2:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_fm_part, 0x0A48);
    PMDB2_PART(cpu, PMD_REC_FM3_EXTRA3, 0, pmd_fm_part, 0x0A4E);
    // CALL 0AAEh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_select_bank2, 0x0A51);
    PMDB2_PART(cpu, PMD_REC_FM4, 1, pmd_fm_part, 0x0A5C);
    PMDB2_PART(cpu, PMD_REC_FM5, 2, pmd_fm_part, 0x0A67);
    PMDB2_PART(cpu, PMD_REC_FM6, 3, pmd_fm_part, 0x0A72);
    // The loop-end pass. CMP BYTE [3148h],0; JZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_LOOP_ACCUMULATOR), 0);
    if (rt_jz(cpu)) goto done;
    // MOV BX,31F4h; MOV CX,11
    cpu->cycles += 2;
    cpu->bx = PMD_PART_TABLE;
    cpu->cx = 11;
    for (;;) {
        // MOV DI,[BX]; ADD BX,2; CMP BYTE [DI+32h],3; JZ
        cpu->cycles += 4;
        cpu->di = pmdb2_var16(cpu, cpu->bx);
        cpu->bx = pmdb2_add16(cpu, cpu->bx, 2);
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, (uint16_t)(cpu->di + PMD_PART_LOOP_STATE)), 3);
        if (rt_jnz(cpu)) {
        clear_state:
            // MOV BYTE [DI+32h],0
            cpu->cycles += 1;
            pmdb2_put8(cpu, (uint16_t)(cpu->di + PMD_PART_LOOP_STATE), 0);
        }
        // LOOP
        cpu->cycles += 1;
        pmdb2_poll(cpu, 0x0A8E);
        if (--cpu->cx == 0) break;
    }
    // CMP BYTE [3148h],3; JNZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_LOOP_ACCUMULATOR), 3);
    if (rt_jz(cpu)) {
        // MOV BYTE [31ACh],0FFh; RET
        cpu->cycles += 2;
        pmdb2_put8(cpu, PMD_LOOP_COUNT, 0xFF);
        rt_ret(cpu, 0);
        return;
    }
    // INC BYTE [31ACh]; CMP BYTE [31ACh],0FFh; JNZ
    cpu->cycles += 3;
    pmdb2_put8(cpu, PMD_LOOP_COUNT, pmdb2_inc8(cpu, pmdb2_var8(cpu, PMD_LOOP_COUNT)));
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_LOOP_COUNT), 0xFF);
    if (rt_jz(cpu)) {
        // MOV BYTE [31ACh],1
        cpu->cycles += 1;
        pmdb2_put8(cpu, PMD_LOOP_COUNT, 1);
    }
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The FM effect part: record 14 on FM channel 6, the current-bank variables
// saved around it.

void pmdb2_0751(CpuState* cpu) {
    // MOV BX,[318Ah]; MOV AX,[BX+0FEh]; ADD AX,BX; MOV [314Ch],AX; MOV DI,3592h;
    // PUSH WORD [3132h]; PUSH WORD [3134h]; MOV AH,[313Ch]; MOV AL,[3141h];
    // PUSH AX; MOV BYTE [313Ch],3; CALL 0AAEh
    cpu->cycles += 12;
    cpu->bx = pmdb2_var16(cpu, PMD_EFFECT_AREA);
    cpu->ax = pmdb2_add16(cpu, pmdb2_var16(cpu, (uint16_t)(cpu->bx + 0xFE)), cpu->bx);
    pmdb2_put16(cpu, PMD_EFFECT_INSTRUMENTS, cpu->ax);
    cpu->di = PMD_FM_EFFECT_RECORD;
    pmdb2_push16(cpu, pmdb2_var16(cpu, PMD_PORT_ADDRESS));
    pmdb2_push16(cpu, pmdb2_var16(cpu, PMD_PORT_DATA));
    rt_set_ah(cpu, pmdb2_var8(cpu, PMD_CHANNEL));
    rt_set_al(cpu, pmdb2_var8(cpu, PMD_BANK));
    pmdb2_push16(cpu, cpu->ax);
    pmdb2_put8(cpu, PMD_CHANNEL, 3);
    RT_NEAR_CALL(cpu, pmd_select_bank2, 0x0779);
    // CALL 0AD6h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_fm_part, 0x077C);
    // POP AX; MOV [313Ch],AH; MOV [3141h],AL; POP WORD [3134h]; POP WORD [3132h];
    // CMP BYTE [SI],80h; JNZ 0750h (back to the RET there)
    cpu->cycles += 7;
    cpu->ax = pmdb2_pop16(cpu);
    pmdb2_put8(cpu, PMD_CHANNEL, rt_ah(cpu));
    pmdb2_put8(cpu, PMD_BANK, rt_al(cpu));
    pmdb2_put16(cpu, PMD_PORT_DATA, pmdb2_pop16(cpu));
    pmdb2_put16(cpu, PMD_PORT_ADDRESS, pmdb2_pop16(cpu));
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, cpu->si), 0x80);
    pmdb2_poll(cpu, 0x078F);
    if (rt_jz(cpu)) {
        // CMP BYTE [3596h],0; JNZ 0750h
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_FM_EFFECT_RECORD + PMD_PART_LENGTH), 0);
        pmdb2_poll(cpu, 0x0796);
        if (rt_jz(cpu)) {
            // JMP 28B0h: the effect's data ended at this tick
            cpu->cycles += 1;
            RT_TAIL(cpu, pmd_stop_fm_effect);
        }
    }
    // (0750h) RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
