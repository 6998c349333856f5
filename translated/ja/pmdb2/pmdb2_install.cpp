// The start-up of the music driver: the check for a copy already resident on
// INT 60h (its settings changed by options and listed), or the install (the
// defaults, the delay measurement, the options, the sizes of the three data
// areas, the board, both vectors, the chip, the report and keep-resident);
// the option parser with its handlers and number reader, and the decimal
// printing routines. All of it lies in the part of the image that the data
// areas overwrite once the driver is resident.
#include "runtime/core/log.h"
#include "translated/ja/pmdb2/pmdb2.h"

enum : uint16_t {
    PMD_MSG_NO_BOARD = 0x459E,
    PMD_MSG_BANNER = 0x45D7,
    PMD_MSG_DELAY = 0x46DE,
    PMD_MSG_PRODUCT = 0x4702,
    PMD_MSG_PRODUCT_END = 0x470A,
    PMD_MSG_VECTOR_TAKEN = 0x4753,
    PMD_MSG_MUSIC_TOO_SMALL = 0x477C,
    PMD_MSG_SIZES_TOO_LARGE = 0x47A8,
    PMD_MSG_RESIDENT = 0x483E,
    PMD_MSG_KEYS_ON = 0x486D,
    PMD_MSG_OPTION_ERROR = 0x489A,
    PMD_MSG_OPTIONS_SET = 0x4D50,
    PMD_MSG_LINE_END = 0x4D66,
    PMD_OPTION_TABLE = 0x4F80,
    PMD_RESIDENT_OPTION_TABLE = 0x4FA8,
    PMD_MUSIC_SIZE = 0x4FD3,
    PMD_VOICE_SIZE = 0x4FD4,
    PMD_EFFECT_SIZE = 0x4FD5,
    PMD_PSP_TAIL_TEXT = 0x4FD8,
    PMD_SFX_FLAGS = 0x31E1,
};

// MOV DX,msg; MOV AH,09h; INT 21h (DS = CS): the install's texts.
void pmdb2_print_text(CpuState* cpu, uint16_t msg) {
    cpu->cycles += 3;
    cpu->dx = msg;
    rt_set_ah(cpu, 0x09);
    dos_int(cpu, 0x21);
}

// PUSH CS; POP DS; the message; MOV AX,4C00h + code; INT 21h. The exit does
// not return.
static void pmd_exit_with(CpuState* cpu, uint16_t msg, uint8_t code) {
    cpu->cycles += 2;
    cpu->ds = cpu->cs;
    pmdb2_print_text(cpu, msg);
    cpu->cycles += 2;
    cpu->ax = (uint16_t)(0x4C00 | code);
    dos_int(cpu, 0x21);
}

// An exit with code 1 behind the digit printer, reached by a near JMP.
static void pmd_exit_behind_jmp(CpuState* cpu, uint16_t msg) {
    // JMP (the exit)
    cpu->cycles += 1;
    pmd_exit_with(cpu, msg, 1);
}

// The option error of the parser and of every handler, each of which
// reaches it by one near JMP (the walk of the table by a JZ to the first
// size option's). The program's own code ends here with exit code 0,
// although nothing was installed; it ends with 1 here, as the size errors
// do, and the text stays the same.
static void pmd_option_error(CpuState* cpu) {
    // JMP (the error)
    cpu->cycles += 1;
    rt_log("PMDB2.COM: bad option in the command tail: exit code 1");
    pmd_exit_with(cpu, PMD_MSG_OPTION_ERROR, 1);
}

// ---------------------------------------------------------------------------
// Start-up.

enum PmdStart { PMD_FROM_STARTUP, PMD_FROM_DEFAULTS, PMD_FROM_REPORT, PMD_FROM_KEEP };

// Lines of the resident copy's listing: a text, a byte of the copy printed in
// decimal (with the return offset of that call) and the line end; or a text,
// then one of two texts by whether the copy's byte is 0.
struct PmdByteLine {
    uint16_t msg, var, ret;
};
struct PmdChoiceLine {
    uint16_t msg, var, on, off;
};
static const PmdByteLine pmd_volume_lines[] = {
    {0x4D69, PMD_FM_VOLUME_DOWN, 0x4042}, {0x4D9B, PMD_SSG_VOLUME_DOWN, 0x4057},
    {0x4DB3, PMD_ADPCM_VOLUME_DOWN, 0x406C}, {0x4DCB, PMD_RHYTHM_VOLUME_DOWN, 0x4081},
};
static const PmdByteLine pmd_key_lines[] = {{0x4E51, PMD_STOP_KEYS, 0x40C8},
                                            {0x4E73, PMD_FAST_KEYS, 0x40DD}};
static const PmdChoiceLine pmd_choice_lines1[] = {
    {0x4DE3, PMD_RHYTHM_SECTION, 0x4E0D, 0x4E12}, {0x4E1B, PMD_KEY_CHECKS, 0x4E41, 0x4E48},
};
static const PmdChoiceLine pmd_choice_lines2[] = {
    {0x4E95, PMD_FADE_STOPS, 0x4EB8, 0x4EBF}, {0x4EC8, PMD_KEEP_CLI, 0x4EED, 0x4EF4},
    {0x4EFD, PMD_EFFECT_DRIVER, 0x4F0C, 0x4F13},
};

// Nonzero when the print routine returned elsewhere.
static int pmd_list_byte(CpuState* cpu, uint16_t copy, const PmdByteLine* l) {
    pmdb2_print_text(cpu, l->msg);
    // MOV AL,ES:[var]; CALL print_byte; print line end
    cpu->cycles += 2;
    rt_set_al(cpu, pmdb2_read8(cpu, copy, l->var));
    if (rt_near_call(cpu, pmd_print_byte, l->ret)) return 1;
    pmdb2_print_text(cpu, PMD_MSG_LINE_END);
    return 0;
}

static void pmd_list_choice(CpuState* cpu, uint16_t copy, const PmdChoiceLine* l) {
    pmdb2_print_text(cpu, l->msg);
    // CMP byte ES:[var],0; MOV DX,on; JNZ; MOV DX,off; MOV AH,09h; INT 21h
    pmdb2_cmp8(cpu, pmdb2_read8(cpu, copy, l->var), 0);
    cpu->cycles += rt_je(cpu) ? 3 : 2;
    pmdb2_print_text(cpu, rt_je(cpu) ? l->off : l->on);
}

// The resident path: a copy of the driver at ES (INT 60h at ES:BX).
static void pmd_resident_path(CpuState* cpu) {
    // MOV SI,ES:[BX+0Eh]; PUSH DS; XOR AX,AX; MOV DS,AX; MOV AX,[SI]; POP DS;
    // CMP AX,28DCh; JZ (untouched); JMP (taken over)
    cpu->cycles += 8;
    cpu->si = pmdb2_read16(cpu, cpu->es, (uint16_t)(cpu->bx + 0x0E));
    cpu->ax = pmdb2_read16(cpu, 0, cpu->si);
    pmdb2_cmp16(cpu, cpu->ax, 0x28DC);
    if (!rt_je(cpu)) {
        pmd_exit_behind_jmp(cpu, PMD_MSG_VECTOR_TAKEN);
        return;
    }
    // JMP (the rest behind the scan); MOV SI,0080h; CMP byte [SI],0; JZ (listing)
    cpu->cycles += 4;
    cpu->si = 0x0080;
    pmdb2_cmp8(cpu, pmdb2_read8(cpu, cpu->ds, cpu->si), 0);
    if (!rt_je(cpu)) {
        // INC SI; MOV BX,4FA8h; CALL parse_options; print 4D50h
        cpu->cycles += 3;
        cpu->si = 0x0081;
        cpu->bx = PMD_RESIDENT_OPTION_TABLE;
        RT_NEAR_CALL(cpu, pmd_parse_options, 0x4025);
        // MOV AX,CS; MOV DS,AX; print 4D50h
        cpu->cycles += 2;
        cpu->ds = cpu->cs;
        pmdb2_print_text(cpu, PMD_MSG_OPTIONS_SET);
    }
    // MOV AX,CS; MOV DS,AX
    cpu->cycles += 2;
    cpu->ds = cpu->cs;
    uint16_t copy = cpu->es;
    for (const PmdByteLine& l : pmd_volume_lines)
        if (pmd_list_byte(cpu, copy, &l)) return;
    for (const PmdChoiceLine& l : pmd_choice_lines1) pmd_list_choice(cpu, copy, &l);
    for (const PmdByteLine& l : pmd_key_lines)
        if (pmd_list_byte(cpu, copy, &l)) return;
    for (const PmdChoiceLine& l : pmd_choice_lines2) pmd_list_choice(cpu, copy, &l);
    // Line 12: the delay count and its product with the tick count.
    pmdb2_print_text(cpu, 0x4F1C);
    cpu->cycles += 2;
    cpu->ax = pmdb2_read16(cpu, copy, PMD_WRITE_DELAY);
    RT_NEAR_CALL(cpu, pmd_print_word, 0x413D);
    pmdb2_print_text(cpu, 0x4F42);
    cpu->cycles += 3;
    cpu->ax = pmdb2_read16(cpu, copy, PMD_WRITE_DELAY);
    rt_mul16(cpu, pmdb2_read16(cpu, copy, PMD_DELAY_TICKS));
    RT_NEAR_CALL(cpu, pmd_print_word, 0x4150);
    pmdb2_print_text(cpu, 0x4F49);
    // Line 13: the fast-forward tempo.
    pmdb2_print_text(cpu, 0x4F4F);
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_read8(cpu, copy, PMD_TIMER_B_FAST));
    rt_set_ah(cpu, 0);
    RT_NEAR_CALL(cpu, pmd_print_word, 0x4167);
    // print 4D66h (DS = CS already); MOV AX,4C00h; INT 21h
    pmdb2_print_text(cpu, PMD_MSG_LINE_END);
    cpu->cycles += 2;
    cpu->ax = 0x4C00;
    dos_int(cpu, 0x21);
}

// Clears CX words from ES:DI (REP STOSW with AX), but never past the end of
// the segment: a sum of sizes of exactly 50 KB lays the last area up to 854
// bytes beyond FFFFh, and the program's own loop would wrap to offset 0 over
// the PSP and the resident code.
static void pmd_fill_words_in_segment(CpuState* cpu) {
    uint32_t room = (0x10000u - cpu->di) / 2;
    if (cpu->cx > room) cpu->cx = (uint16_t)room;
    rt_rep_stosw(cpu);
}

static void pmd_startup(CpuState* cpu, PmdStart from) {
    switch (from) {
        case PMD_FROM_STARTUP: break;
        case PMD_FROM_DEFAULTS: goto defaults;
        case PMD_FROM_REPORT: goto report;
        case PMD_FROM_KEEP: goto keep;
    }
    // PUSH DS; MOV ES,[002Ch]; MOV AH,49h; INT 21h
    cpu->cycles += 4;
    pmdb2_push16(cpu, cpu->ds);
    cpu->es = pmdb2_read16(cpu, cpu->ds, 0x002C);
    rt_set_ah(cpu, 0x49);
    dos_int(cpu, 0x21);
    // MOV DX,45D7h; MOV AX,CS; MOV DS,AX; MOV AH,09h; INT 21h; POP DS
    cpu->cycles += 6;
    cpu->dx = PMD_MSG_BANNER;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    rt_set_ah(cpu, 0x09);
    dos_int(cpu, 0x21);
    cpu->ds = pmdb2_pop16(cpu);
    // XOR AX,AX; MOV ES,AX; LES BX,ES:[0180h]; CMP word ES:[BX+2],4D50h; JNZ
    cpu->cycles += 5;
    cpu->ax = pmdb2_logic16(cpu, 0);
    cpu->bx = pmdb2_read16(cpu, 0, 0x0180);
    cpu->es = pmdb2_read16(cpu, 0, 0x0182);
    pmdb2_cmp16(cpu, pmdb2_read16(cpu, cpu->es, (uint16_t)(cpu->bx + 2)), 0x4D50);
    if (rt_je(cpu)) {
        // CMP byte ES:[BX+4],44h; JNZ
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_read8(cpu, cpu->es, (uint16_t)(cpu->bx + 4)), 0x44);
        if (rt_je(cpu)) {
            pmd_resident_path(cpu);
            return;
        }
    }
    // PUSH DS; MOV AX,CS; MOV DS,AX
    cpu->cycles += 3;
    pmdb2_push16(cpu, cpu->ds);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
defaults : {
    // The defaults, one store each.
    cpu->cycles += 17;
    struct {
        uint16_t off;
        uint8_t v;
    } static const defaults[] = {
        {PMD_MUSIC_SIZE, 0x10}, {PMD_VOICE_SIZE, 0x08}, {PMD_EFFECT_SIZE, 0x04},
        {PMD_KEY_CHECKS, 0x01}, {PMD_FM_VOLUME_DOWN, 0}, {PMD_SSG_VOLUME_DOWN, 0},
        {PMD_ADPCM_VOLUME_DOWN, 0}, {PMD_RHYTHM_VOLUME_DOWN, 0}, {PMD_KEEP_CLI, 0},
        {PMD_SFX_FLAGS, 0}, {PMD_FADE_STOPS, 0x01}, {PMD_RHYTHM_SECTION, 0xFF},
        {PMD_EFFECT_DRIVER, 0xFF}, {PMD_FAST_KEYS, 0x10}, {PMD_STOP_KEYS, 0x10},
        {PMD_TIMER_B_FAST, 0xFA}, {PMD_REQUESTS, 0},
    };
    for (const auto& d : defaults) pmdb2_put8(cpu, d.off, d.v);
}
    // CALL calibrate_delay; INC CX; MOV [31ECh],AX; MOV [31EAh],CX
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_calibrate_delay, 0x3BF8);
    cpu->cycles += 3;
    cpu->cx = pmdb2_inc16(cpu, cpu->cx);
    pmdb2_put16(cpu, PMD_DELAY_TICKS, cpu->ax);
    pmdb2_put16(cpu, PMD_WRITE_DELAY, cpu->cx);
    // POP DS; MOV AX,CS; MOV ES,AX; MOV SI,0080h; CMP byte [SI],0; JZ
    cpu->cycles += 6;
    cpu->ds = pmdb2_pop16(cpu);
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    cpu->si = 0x0080;
    pmdb2_cmp8(cpu, pmdb2_read8(cpu, cpu->ds, cpu->si), 0);
    if (!rt_je(cpu)) {
        // INC SI; MOV BX,4F80h; CALL parse_options
        cpu->cycles += 3;
        cpu->si = 0x0081;
        cpu->bx = PMD_OPTION_TABLE;
        RT_NEAR_CALL(cpu, pmd_parse_options, 0x3C14);
    }
    {
        // MOV AL,ES:[4FD3h]; CMP AL,6; JB (too small)
        cpu->cycles += 3;
        uint16_t s = cpu->es;
        rt_set_al(cpu, pmdb2_read8(cpu, s, PMD_MUSIC_SIZE));
        pmdb2_cmp8(cpu, rt_al(cpu), 6);
        // (each test the opposite short jump over a near JMP to its exit)
        if (rt_jb(cpu)) {
            pmd_exit_behind_jmp(cpu, PMD_MSG_MUSIC_TOO_SMALL);
            return;
        }
        // ADD AL,ES:[4FD4h]; JNC; ADD AL,ES:[4FD5h]; JNC; CMP AL,33h; JB
        cpu->cycles += 2;
        rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), pmdb2_read8(cpu, s, PMD_VOICE_SIZE)));
        bool too_large = rt_jb(cpu);
        if (!too_large) {
            cpu->cycles += 2;
            rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), pmdb2_read8(cpu, s, PMD_EFFECT_SIZE)));
            too_large = rt_jb(cpu);
        }
        if (!too_large) {
            cpu->cycles += 2;
            pmdb2_cmp8(cpu, rt_al(cpu), 0x33);
            too_large = rt_jae(cpu);
        }
        if (too_large) {
            pmd_exit_behind_jmp(cpu, PMD_MSG_SIZES_TOO_LARGE);
            return;
        }
    }
    // MOV BX,DS; MOV AX,CS; MOV DS,AX; MOV ES,BX; MOV SI,4FD8h; MOV DI,0080h;
    // MOV AL,18h; STOSB
    cpu->cycles += 8;
    cpu->bx = cpu->ds;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->es = cpu->bx;
    cpu->si = PMD_PSP_TAIL_TEXT;
    cpu->di = 0x0080;
    rt_set_al(cpu, 0x18);
    pmdb2_stosb(cpu);
    for (;;) {
        // MOVSB; CMP byte [DI-1],0; JNZ
        cpu->cycles += 3;
        pmdb2_movsb(cpu);
        pmdb2_cmp8(cpu, pmdb2_read8(cpu, cpu->ds, (uint16_t)(cpu->di - 1)), 0);
        pmdb2_poll(cpu, 0x3C50);
        if (rt_je(cpu)) break;
    }
    {
        // MOV AX,CS; MOV ES,AX; XOR AX,AX; the hooks cleared (four stores); the
        // effects off (MOV [073Ah],AL; MOV [31B8h],AL; DEC AL; MOV [31B7h],AL;
        // MOV [31BFh],AL)
        cpu->cycles += 12;
        cpu->ax = cpu->cs;
        cpu->es = cpu->ax;
        cpu->ax = pmdb2_logic16(cpu, 0);
        pmdb2_put16(cpu, PMD_STEP_HOOK + 2, 0);
        pmdb2_put16(cpu, PMD_STEP_HOOK, 0);
        pmdb2_put16(cpu, PMD_TICK_HOOK + 2, 0);
        pmdb2_put16(cpu, PMD_TICK_HOOK, 0);
        pmdb2_put8(cpu, PMD_OWN_EFFECT_STATE, 0);
        pmdb2_put8(cpu, PMD_FM_EFFECT_ON, 0);
        rt_set_al(cpu, pmdb2_dec8(cpu, 0));
        pmdb2_put8(cpu, PMD_FM_EFFECT, 0xFF);
        pmdb2_put8(cpu, PMD_ADPCM_EFFECT, 0xFF);
    }
    {
        // MOV AX,3B57h; MOV [3186h],AX; MOV BX,AX; DEC BX; MOV AH,[4FD3h];
        // MOV AL,0; SHL AX,1; SHL AX,1; ADD AX,BX; MOV [3188h],AX; MOV BX,AX
        cpu->cycles += 11;
        cpu->ax = PMD_SONG_BASE_AT_INSTALL;
        pmdb2_put16(cpu, PMD_MUSIC_AREA, cpu->ax);
        cpu->bx = (uint16_t)(cpu->ax - 1);
        cpu->ax = (uint16_t)(pmdb2_var8(cpu, PMD_MUSIC_SIZE) << 8);
        cpu->ax = rt_shl16(cpu, cpu->ax, 1);
        cpu->ax = rt_shl16(cpu, cpu->ax, 1);
        cpu->ax = pmdb2_add16(cpu, cpu->ax, cpu->bx);
        pmdb2_put16(cpu, PMD_VOICE_AREA, cpu->ax);
        cpu->bx = cpu->ax;
        // CMP byte [4FD4h],0; JZ
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_VOICE_SIZE), 0);
        if (!rt_je(cpu)) {
            // MOV DI,AX; MOV CH,[4FD4h]; MOV CL,0; SHL CX,1; XOR AX,AX; REP STOSW
            cpu->cycles += 6;
            cpu->di = cpu->ax;
            cpu->cx = (uint16_t)(pmdb2_var8(cpu, PMD_VOICE_SIZE) << 8);
            cpu->cx = rt_shl16(cpu, cpu->cx, 1);
            cpu->ax = pmdb2_logic16(cpu, 0);
            pmd_fill_words_in_segment(cpu);
        }
        // MOV AH,[4FD4h]; MOV AL,0; SHL AX,1; SHL AX,1; ADD AX,BX; MOV [318Ah],AX
        cpu->cycles += 6;
        cpu->ax = (uint16_t)(pmdb2_var8(cpu, PMD_VOICE_SIZE) << 8);
        cpu->ax = rt_shl16(cpu, cpu->ax, 1);
        cpu->ax = rt_shl16(cpu, cpu->ax, 1);
        cpu->ax = pmdb2_add16(cpu, cpu->ax, cpu->bx);
        pmdb2_put16(cpu, PMD_EFFECT_AREA, cpu->ax);
        // CMP byte [4FD5h],0; JZ
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_EFFECT_SIZE), 0);
        if (!rt_je(cpu)) {
            // MOV DI,AX; MOV AX,0100h; MOV CX,80h; REP STOSW; MOV byte [DI],80h
            cpu->cycles += 5;
            cpu->di = cpu->ax;
            cpu->ax = 0x0100;
            cpu->cx = 0x80;
            bool end_fits = cpu->di < 0x10000 - 0x100;
            pmd_fill_words_in_segment(cpu);
            if (end_fits) pmdb2_write8(cpu, cpu->es, cpu->di, 0x80);
        }
        // The areas end past the segment only with a sum of 50 KB; what lies
        // beyond FFFFh was not written.
        uint32_t end = (uint32_t)PMD_DATA_AREAS + 1024u * (pmdb2_var8(cpu, PMD_MUSIC_SIZE) +
                                                           pmdb2_var8(cpu, PMD_VOICE_SIZE) +
                                                           pmdb2_var8(cpu, PMD_EFFECT_SIZE));
        if (end > 0x10000)
            rt_log("PMDB2.COM: the data areas end %u bytes past the segment: the last area is "
                   "that much short of its size",
                   (unsigned)(end - 0x10000));
    }
    // CLI; CALL detect_board
    cpu->cycles += 2;
    rt_cli(cpu);
    RT_NEAR_CALL(cpu, pmd_detect_board, 0x3CC8);
    {
        uint16_t s = cpu->cs;
        // The board's vector: saved at 010Ch and pointed at the board handler.
        // The program's own code does this also when no board was found, with
        // the vector that the image's word 0111h names; that vector then leads
        // to a board handler although no board interrupt exists, so it is left
        // alone here without a board.
        // XOR AX,AX; MOV ES,AX; MOV BX,[0111h]; LES BX,ES:[BX]; MOV [010Ch],BX;
        // MOV [010Eh],ES; MOV ES,AX; MOV BX,[0111h]; MOV word ES:[BX],28DCh;
        // MOV ES:[BX+2],CS
        cpu->cycles += 10;
        cpu->ax = pmdb2_logic16(cpu, 0);
        cpu->es = 0;
        if (pmdb2_read8(cpu, s, PMD_BOARD_FOUND)) {
            cpu->bx = pmdb2_read16(cpu, s, PMD_BOARD_VECTOR);
            uint16_t vec = cpu->bx;
            cpu->bx = pmdb2_read16(cpu, 0, vec);
            cpu->es = pmdb2_read16(cpu, 0, (uint16_t)(vec + 2));
            pmdb2_write16(cpu, s, PMD_OLD_BOARD_VECTOR, cpu->bx);
            pmdb2_write16(cpu, s, PMD_OLD_BOARD_VECTOR + 2, cpu->es);
            cpu->es = 0;
            cpu->bx = vec;
            pmdb2_write16(cpu, 0, vec, 0x28DC);
            pmdb2_write16(cpu, 0, (uint16_t)(vec + 2), s);
        } else {
            rt_log("PMDB2.COM: no sound board: the board vector is not hooked");
        }
        // INT 60h: saved at 0108h and pointed at 0103h. MOV ES,AX;
        // LES BX,ES:[0180h]; MOV [0108h],BX; MOV [010Ah],ES; MOV ES,AX;
        // MOV word ES:[0180h],0103h; MOV ES:[0182h],CS
        cpu->cycles += 7;
        cpu->es = 0;
        cpu->bx = pmdb2_read16(cpu, 0, 0x0180);
        cpu->es = pmdb2_read16(cpu, 0, 0x0182);
        pmdb2_write16(cpu, s, PMD_OLD_INT60, cpu->bx);
        pmdb2_write16(cpu, s, PMD_OLD_INT60 + 2, cpu->es);
        cpu->es = 0;
        pmdb2_write16(cpu, 0, 0x0180, PMD_INT60_HANDLER);
        pmdb2_write16(cpu, 0, 0x0182, s);
    }
    // CALL init_board; STI
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_init_board, 0x3D0A);
    cpu->cycles += 1;
    rt_sti(cpu);
    // The report: the delay count, then its product with the tick count.
    pmdb2_print_text(cpu, PMD_MSG_DELAY);
    // MOV AX,[31EAh]; CALL print_word
    cpu->cycles += 2;
    cpu->ax = pmdb2_var16(cpu, PMD_WRITE_DELAY);
    RT_NEAR_CALL(cpu, pmd_print_word, 0x3D18);
    pmdb2_print_text(cpu, PMD_MSG_PRODUCT);
report:
    // MOV AX,[31EAh]; MUL word [31ECh]; CALL print_word
    cpu->cycles += 3;
    cpu->ax = pmdb2_var16(cpu, PMD_WRITE_DELAY);
    rt_mul16(cpu, pmdb2_var16(cpu, PMD_DELAY_TICKS));
    RT_NEAR_CALL(cpu, pmd_print_word, 0x3D29);
    pmdb2_print_text(cpu, PMD_MSG_PRODUCT_END);
    pmdb2_print_text(cpu, PMD_MSG_RESIDENT);
    // CMP byte [31A4h],0; JZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_KEY_CHECKS), 0);
    if (!rt_je(cpu)) pmdb2_print_text(cpu, PMD_MSG_KEYS_ON);
keep : {
    // MOV DX,3B66h; SHR DX,1 (four times); the three sizes x 64 paragraphs
    // (MOV AH,[size]; MOV AL,0; SHR AX,1; SHR AX,1, in AX, BX, CX);
    // ADD DX,AX; ADD DX,BX; ADD DX,CX; MOV AX,3100h; INT 21h
    cpu->cycles += 22;
    cpu->dx = (uint16_t)(0x3B66 >> 4);
    cpu->ax = (uint16_t)((pmdb2_var8(cpu, PMD_MUSIC_SIZE) << 8) >> 2);
    cpu->bx = (uint16_t)((pmdb2_var8(cpu, PMD_VOICE_SIZE) << 8) >> 2);
    cpu->cx = (uint16_t)((pmdb2_var8(cpu, PMD_EFFECT_SIZE) << 8) >> 2);
    cpu->dx = pmdb2_add16(cpu, cpu->dx, cpu->ax);
    cpu->dx = pmdb2_add16(cpu, cpu->dx, cpu->bx);
    cpu->dx = pmdb2_add16(cpu, cpu->dx, cpu->cx);
    cpu->ax = 0x3100;
    dos_int(cpu, 0x21);
}
}

void pmdb2_0100(CpuState* cpu) {
    // JMP 3B56h; CLD (the start-up follows at 3B57h)
    cpu->cycles += 2;
    rt_cld(cpu);
    pmd_startup(cpu, PMD_FROM_STARTUP);
}
void pmdb2_3b57(CpuState* cpu) { pmd_startup(cpu, PMD_FROM_STARTUP); }
void pmdb2_3ba0(CpuState* cpu) { pmd_startup(cpu, PMD_FROM_DEFAULTS); }
void pmdb2_3d1f(CpuState* cpu) { pmd_startup(cpu, PMD_FROM_REPORT); }
void pmdb2_3d45(CpuState* cpu) { pmd_startup(cpu, PMD_FROM_KEEP); }

// ---------------------------------------------------------------------------
// Options.

void pmdb2_42b7(CpuState* cpu) {
    for (;;) {
        // LODSB; CMP AL,"/"; JZ (option)
        cpu->cycles += 3;
        pmdb2_lodsb(cpu);
        uint8_t al = rt_al(cpu);
        pmdb2_cmp8(cpu, al, '/');
        if (al != '/') {
            // CMP AL,"-"; JZ (option)
            cpu->cycles += 2;
            pmdb2_cmp8(cpu, al, '-');
            if (al != '-') {
                // CMP AL,20h; JB (return); JZ (again); the option error
                cpu->cycles += 3;
                pmdb2_cmp8(cpu, al, 0x20);
                if (rt_jb(cpu)) {
                    rt_ret(cpu, 0);
                    return;
                }
                pmdb2_poll(cpu, 0x42C4);
                if (rt_je(cpu)) continue;
                pmd_option_error(cpu);
                return;
            }
        }
        // LODSB; AND AL,DFh; PUSH BX
        cpu->cycles += 3;
        pmdb2_lodsb(cpu);
        rt_set_al(cpu, pmdb2_logic8(cpu, rt_al(cpu) & 0xDF));
        pmdb2_push16(cpu, cpu->bx);
        for (;;) {
            // CMP byte CS:[BX],0; JZ (error); CMP CS:[BX],AL; JZ (found);
            // ADD BX,3; JMP
            cpu->cycles += 4;
            pmdb2_cmp8(cpu, pmdb2_read8(cpu, cpu->cs, cpu->bx), 0);
            if (rt_je(cpu)) {
                pmd_option_error(cpu);
                return;
            }
            pmdb2_cmp8(cpu, pmdb2_read8(cpu, cpu->cs, cpu->bx), rt_al(cpu));
            if (rt_je(cpu)) break;
            cpu->cycles += 2;
            cpu->bx = pmdb2_add16(cpu, cpu->bx, 3);
            pmdb2_poll(cpu, 0x42E0);
        }
        // MOV AX,CS:[BX+1]; CALL AX (ZF set by the compare)
        cpu->cycles += 2;
        cpu->ax = pmdb2_read16(cpu, cpu->cs, (uint16_t)(cpu->bx + 1));
        RT_NEAR_CALL_INDIRECT(cpu, cpu->ax, 0x42E8);
        // POP BX; JMP (next character)
        cpu->cycles += 2;
        cpu->bx = pmdb2_pop16(cpu);
        pmdb2_poll(cpu, 0x42E9);
    }
}

// CALL read_number; JNC (store); JMP (error); MOV ES:[var],AL; RET
static void pmd_size_option(CpuState* cpu, uint16_t var, uint16_t ret) {
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_read_number, ret);
    cpu->cycles += 1;
    if (rt_jb(cpu)) {
        pmd_option_error(cpu);
        return;
    }
    cpu->cycles += 2;
    pmdb2_write8(cpu, cpu->es, var, rt_al(cpu));
    rt_ret(cpu, 0);
}
void pmdb2_42eb(CpuState* cpu) { pmd_size_option(cpu, PMD_MUSIC_SIZE, 0x42EE); }
void pmdb2_42f8(CpuState* cpu) { pmd_size_option(cpu, PMD_VOICE_SIZE, 0x42FB); }
void pmdb2_4305(CpuState* cpu) { pmd_size_option(cpu, PMD_EFFECT_SIZE, 0x4308); }

void pmdb2_4312(CpuState* cpu) {
    // LODSB; MOV DL,AL; PUSH DX; CALL read_number
    cpu->cycles += 4;
    pmdb2_lodsb(cpu);
    rt_set_dl(cpu, rt_al(cpu));
    pmdb2_push16(cpu, cpu->dx);
    RT_NEAR_CALL(cpu, pmd_read_number, 0x4319);
    // POP DX; JNC (letter); JMP (error)
    cpu->cycles += 2;
    cpu->dx = pmdb2_pop16(cpu);
    if (rt_jb(cpu)) {
        pmd_option_error(cpu);
        return;
    }
    // AND DL,DFh; CMP DL,"S"; JZ; CMP DL,"P"; JZ; CMP DL,"R"; JZ; CMP DL,"F"; JZ;
    // JMP (error)
    static const struct {
        uint8_t letter;
        uint16_t var;
    } letters[] = {{'S', PMD_SSG_VOLUME_DOWN},
                   {'P', PMD_ADPCM_VOLUME_DOWN},
                   {'R', PMD_RHYTHM_VOLUME_DOWN},
                   {'F', PMD_FM_VOLUME_DOWN}};
    cpu->cycles += 1;
    rt_set_dl(cpu, pmdb2_logic8(cpu, rt_dl(cpu) & 0xDF));
    for (const auto& l : letters) {
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, rt_dl(cpu), l.letter);
        if (rt_je(cpu)) {
            // MOV ES:[var],AL; RET
            cpu->cycles += 2;
            pmdb2_write8(cpu, cpu->es, l.var, rt_al(cpu));
            rt_ret(cpu, 0);
            return;
        }
    }
    pmd_option_error(cpu);
}

void pmdb2_4350(CpuState* cpu) {
    // JZ (on); AND AL,DFh; CMP AL,"G"; JZ; CMP AL,"E"; JZ; DEC SI;
    // MOV byte ES:[31A4h],0; RET
    cpu->cycles += 1;
    if (rt_je(cpu)) {
        // MOV byte ES:[31A4h],1; RET
        cpu->cycles += 2;
        pmdb2_write8(cpu, cpu->es, PMD_KEY_CHECKS, 1);
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_logic8(cpu, rt_al(cpu) & 0xDF));
    pmdb2_cmp8(cpu, rt_al(cpu), 'G');
    if (rt_je(cpu)) {
        // CALL read_number; MOV ES:[31E0h],AL; RET
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_read_number, 0x436E);
        cpu->cycles += 2;
        pmdb2_write8(cpu, cpu->es, PMD_FAST_KEYS, rt_al(cpu));
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, rt_al(cpu), 'E');
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_read_number, 0x4376);
        cpu->cycles += 2;
        pmdb2_write8(cpu, cpu->es, PMD_STOP_KEYS, rt_al(cpu));
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 3;
    cpu->si = pmdb2_dec16(cpu, cpu->si);
    pmdb2_write8(cpu, cpu->es, PMD_KEY_CHECKS, 0);
    rt_ret(cpu, 0);
}

void pmdb2_434d(CpuState* cpu) {
    // LODSB; CMP AL,"-"
    cpu->cycles += 2;
    pmdb2_lodsb(cpu);
    pmdb2_cmp8(cpu, rt_al(cpu), '-');
    RT_TAIL(cpu, pmdb2_4350);
}

void pmdb2_4409(CpuState* cpu) {
    // XOR BX,BX; LODSB; SUB AL,30h; CMP AL,0Ah; JAE (none)
    cpu->cycles += 5;
    cpu->bx = pmdb2_logic16(cpu, 0);
    pmdb2_lodsb(cpu);
    rt_set_al(cpu, pmdb2_sub8(cpu, rt_al(cpu), 0x30));
    pmdb2_cmp8(cpu, rt_al(cpu), 0x0A);
    if (rt_jae(cpu)) {
        // DEC SI; XOR AL,AL; STC; RET
        cpu->cycles += 4;
        cpu->si = pmdb2_dec16(cpu, cpu->si);
        rt_set_al(cpu, pmdb2_logic8(cpu, 0));
        rt_stc(cpu);
        rt_ret(cpu, 0);
        return;
    }
    // MOV BL,AL
    cpu->cycles += 1;
    rt_set_lo(&cpu->bx, rt_al(cpu));
    for (;;) {
        // LODSB; SUB AL,30h; CMP AL,0Ah; JAE (done)
        cpu->cycles += 4;
        pmdb2_lodsb(cpu);
        rt_set_al(cpu, pmdb2_sub8(cpu, rt_al(cpu), 0x30));
        pmdb2_cmp8(cpu, rt_al(cpu), 0x0A);
        if (rt_jae(cpu)) break;
        // ADD BL,BL; MOV AH,BL; SHL BL,1; SHL BL,1; ADD BL,AH; ADD BL,AL; JMP
        cpu->cycles += 7;
        uint8_t bl = rt_lo(cpu->bx);
        bl = pmdb2_add8(cpu, bl, bl);
        rt_set_ah(cpu, bl);
        bl = (uint8_t)rt_shl8(cpu, bl, 1);
        bl = (uint8_t)rt_shl8(cpu, bl, 1);
        bl = pmdb2_add8(cpu, bl, rt_ah(cpu));
        bl = pmdb2_add8(cpu, bl, rt_al(cpu));
        rt_set_lo(&cpu->bx, bl);
        pmdb2_poll(cpu, 0x4427);
    }
    // MOV AL,BL; DEC SI; CLC; RET
    cpu->cycles += 4;
    rt_set_al(cpu, rt_lo(cpu->bx));
    cpu->si = pmdb2_dec16(cpu, cpu->si);
    rt_clc(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Decimal printing.

// ADD AL,30h; MOV AH,02h; MOV DL,AL; INT 21h; RET: the units digit.
static void pmd_print_units(CpuState* cpu) {
    cpu->cycles += 5;
    rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), 0x30));
    rt_set_ah(cpu, 0x02);
    rt_set_dl(cpu, rt_al(cpu));
    dos_int(cpu, 0x21);
    rt_ret(cpu, 0);
}

void pmdb2_4173(CpuState* cpu) {
    // XOR AH,AH; MOV DL,100; CALL digit; MOV DL,10; CALL digit
    cpu->cycles += 3;
    rt_set_ah(cpu, pmdb2_logic8(cpu, 0));
    rt_set_dl(cpu, 100);
    RT_NEAR_CALL(cpu, pmd_print_byte_digit, 0x417A);
    cpu->cycles += 2;
    rt_set_dl(cpu, 10);
    RT_NEAR_CALL(cpu, pmd_print_byte_digit, 0x417F);
    pmd_print_units(cpu);
}

void pmdb2_4188(CpuState* cpu) {
    // MOV DH,30h
    cpu->cycles += 1;
    rt_set_dh(cpu, 0x30);
    for (;;) {
        // SUB AL,DL; JB (out); INC DH; JMP
        cpu->cycles += 2;
        rt_set_al(cpu, pmdb2_sub8(cpu, rt_al(cpu), rt_dl(cpu)));
        if (rt_jb(cpu)) break;
        cpu->cycles += 2;
        rt_set_dh(cpu, pmdb2_inc8(cpu, rt_dh(cpu)));
        pmdb2_poll(cpu, 0x4190);
    }
    // ADD AL,DL; CMP AH,0; JNZ (print); CMP DH,30h; JZ (return)
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_add8(cpu, rt_al(cpu), rt_dl(cpu)));
    pmdb2_cmp8(cpu, rt_ah(cpu), 0);
    if (rt_je(cpu)) {
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, rt_dh(cpu), 0x30);
        if (rt_je(cpu)) {
            cpu->cycles += 1;
            rt_ret(cpu, 0);
            return;
        }
    }
    // PUSH DX; PUSH AX; MOV AH,02h; MOV DL,DH; INT 21h; POP AX; POP DX;
    // MOV AH,1; INC DI; RET
    cpu->cycles += 10;
    pmdb2_push16(cpu, cpu->dx);
    pmdb2_push16(cpu, cpu->ax);
    rt_set_ah(cpu, 0x02);
    rt_set_dl(cpu, rt_dh(cpu));
    dos_int(cpu, 0x21);
    cpu->ax = pmdb2_pop16(cpu);
    cpu->dx = pmdb2_pop16(cpu);
    rt_set_ah(cpu, 1);
    cpu->di = pmdb2_inc16(cpu, cpu->di);
    rt_ret(cpu, 0);
}

void pmdb2_4441(CpuState* cpu) {
    // MOV BX,100; CALL digit; MOV BX,10; CALL digit; the units
    cpu->cycles += 2;
    cpu->bx = 100;
    RT_NEAR_CALL(cpu, pmd_print_word_digit, 0x4447);
    cpu->cycles += 2;
    cpu->bx = 10;
    RT_NEAR_CALL(cpu, pmd_print_word_digit, 0x444D);
    pmd_print_units(cpu);
}

void pmdb2_4433(CpuState* cpu) {
    // XOR DH,DH; MOV BX,10000; CALL digit; MOV BX,1000; CALL digit
    cpu->cycles += 3;
    rt_set_dh(cpu, pmdb2_logic8(cpu, 0));
    cpu->bx = 10000;
    RT_NEAR_CALL(cpu, pmd_print_word_digit, 0x443B);
    cpu->cycles += 2;
    cpu->bx = 1000;
    RT_NEAR_CALL(cpu, pmd_print_word_digit, 0x4441);
    RT_TAIL(cpu, pmdb2_4441);
}

void pmdb2_4456(CpuState* cpu) {
    // MOV DL,30h
    cpu->cycles += 1;
    rt_set_dl(cpu, 0x30);
    for (;;) {
        // SUB AX,BX; JB (out); INC DL; JMP
        cpu->cycles += 2;
        cpu->ax = pmdb2_sub16(cpu, cpu->ax, cpu->bx);
        if (rt_jb(cpu)) break;
        cpu->cycles += 2;
        rt_set_dl(cpu, pmdb2_inc8(cpu, rt_dl(cpu)));
        pmdb2_poll(cpu, 0x445E);
    }
    // ADD AX,BX; OR DH,DH; JNZ (print); CMP DL,30h; JZ (return)
    cpu->cycles += 3;
    cpu->ax = pmdb2_add16(cpu, cpu->ax, cpu->bx);
    pmdb2_logic8(cpu, rt_dh(cpu));
    if (rt_je(cpu)) {
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, rt_dl(cpu), 0x30);
        if (rt_je(cpu)) {
            cpu->cycles += 1;
            rt_ret(cpu, 0);
            return;
        }
    }
    // PUSH AX; PUSH DX; MOV AH,02h; INT 21h; POP DX; POP AX; MOV DH,1; INC DI; RET
    cpu->cycles += 9;
    pmdb2_push16(cpu, cpu->ax);
    pmdb2_push16(cpu, cpu->dx);
    rt_set_ah(cpu, 0x02);
    dos_int(cpu, 0x21);
    cpu->dx = pmdb2_pop16(cpu);
    cpu->ax = pmdb2_pop16(cpu);
    rt_set_dh(cpu, 1);
    cpu->di = pmdb2_inc16(cpu, cpu->di);
    rt_ret(cpu, 0);
}
