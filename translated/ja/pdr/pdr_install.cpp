// The program entry: on a first run the driver is set up and stays resident;
// with a resident copy on INT 63h the same program shows that copy's
// settings, changes them by options, or removes it.
#include "translated/ja/pdr/pdr.h"

enum : uint16_t {
    PDR_MSG_BANNER = 0x0CBF,
    PDR_MSG_USAGE = 0x0D1C,
    PDR_MSG_VECTOR_TAKEN = 0x0F25,
    PDR_MSG_FREE_FAILED = 0x0F4B,
    PDR_MSG_NOT_RESIDENT = 0x0F5E,
    PDR_MSG_NO_BOARD = 0x0F78,
    PDR_MSG_LOW_ONLY = 0x0F91,
    PDR_MSG_BOTH_NIBBLES = 0x0FA0,
    PDR_MSG_MIXING = 0x0FAF,
    PDR_MSG_RESTART = 0x0FB9,
    PDR_MSG_NO_STI = 0x0FC3,
    PDR_MSG_STI = 0x0FC9,
    PDR_MSG_DELAY = 0x0FCF,
    PDR_MSG_PRODUCT = 0x0FD7,
    PDR_MSG_REPORT_END = 0x0FDB,
    PDR_MSG_REMOVED = 0x0FE8,
    PDR_MSG_BOARD = 0x0FFD,
    PDR_MSG_RESIDENT = 0x1018,
    PDR_BOARD_MESSAGES = 0x1059,  // 3 words by board kind
    PDR_TAIL_TEXT = 0x105F,       // into the program's own command tail
    PDR_TICKS = 0x106B,
    PDR_SKIP_SPEED_TEST = 0x106D,
    PDR_BOARD_KIND = 0x106F,
    PDR_RESIDENT_PARAGRAPHS = 0x05D6 >> 4,
};

// MOV DX,msg; MOV AH,09h; INT 21h (DS = CS).
static void pdr_print(CpuState* cpu, uint16_t msg) {
    cpu->cycles += 3;
    cpu->dx = msg;
    rt_set_hi(&cpu->ax, 0x09);
    dos_int(cpu, 0x21);
}

// The common failure exit, DX the message: MOV AX,CS; MOV DS,AX; MOV AH,09h;
// INT 21h; MOV AX,4C01h; INT 21h. Nothing runs after the exit.
static void pdr_error_exit(CpuState* cpu) {
    cpu->cycles += 6;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    rt_set_hi(&cpu->ax, 0x09);
    dos_int(cpu, 0x21);
    cpu->ax = 0x4C01;
    dos_int(cpu, 0x21);
    rt_continue_at(cpu, 0x0BF4);
}

// MOV DX,msg; JMP error exit.
static void pdr_fail(CpuState* cpu, uint16_t msg) {
    cpu->cycles += 2;
    cpu->dx = msg;
    pdr_error_exit(cpu);
}

// The usage message, reached through `jumps` jumps (the near JMP to it
// included): MOV DX,0D1Ch, then the failure exit.
static void pdr_usage(CpuState* cpu, int jumps) {
    cpu->cycles += (uint64_t)jumps + 1;
    cpu->dx = PDR_MSG_USAGE;
    pdr_error_exit(cpu);
}

// The settings of the image at ES, messages from DS = CS.
static int pdr_report(CpuState* cpu, uint16_t number_return1, uint16_t number_return2) {
    uint16_t s = cpu->es;
    static const struct {
        uint16_t var, one, other;
    } lines[] = {{PDR_LOW_ONLY, PDR_MSG_LOW_ONLY, PDR_MSG_BOTH_NIBBLES},
                 {PDR_RESTART_MODE, PDR_MSG_RESTART, PDR_MSG_MIXING},
                 {PDR_IRQ_NO_STI, PDR_MSG_NO_STI, PDR_MSG_STI}};
    for (const auto& l : lines) {
        // MOV DX,other; CMP byte ES:[var],1; JNZ; (MOV DX,one); MOV AH,09h; INT 21h
        cpu->cycles += 2;
        pdr_cmp8(cpu, pdr_read8(cpu, s, l.var), 1);
        const bool one = (cpu->flags & RT_ZF) != 0;
        cpu->cycles += one ? 1 : 0;
        pdr_print(cpu, one ? l.one : l.other);
    }
    pdr_print(cpu, PDR_MSG_DELAY);
    // MOV AX,ES:[05C2h]; CALL print_number
    cpu->cycles += 2;
    cpu->ax = pdr_read16(cpu, s, PDR_WRITE_DELAY);
    if (rt_near_call(cpu, pdr_print_number, number_return1)) return 1;
    pdr_print(cpu, PDR_MSG_PRODUCT);
    // MOV AX,ES:[05C2h]; MUL word ES:[05C4h]; CALL print_number
    cpu->cycles += 3;
    cpu->ax = pdr_read16(cpu, s, PDR_WRITE_DELAY);
    rt_mul16(cpu, pdr_read16(cpu, s, PDR_CALIBRATION_TICKS));
    if (rt_near_call(cpu, pdr_print_number, number_return2)) return 1;
    pdr_print(cpu, PDR_MSG_REPORT_END);
    return 0;
}

// Polling keys and return offsets of the two copies of the tail scan.
struct PdrScanLayout {
    bool resident;
    uint16_t skip_space, skip_other, after_space, again_slash, again_dash, next_letter;
    uint16_t parse_return, calibrate_return, w0_jump;
};
static const PdrScanLayout pdr_scan_first = {false, 0x0684, 0x0694, 0x0737, 0x0742,
                                             0x0749, 0x074C, 0x06E5, 0,      0x06E9};
static const PdrScanLayout pdr_scan_resident = {true, 0x0991, 0x09A1, 0x0A45, 0x0A50,
                                                0x0A57, 0x0A5A, 0x09F2, 0x0A03, 0};

// The option letters in the order of their tests (CMP AL,letter; JZ each).
static const char pdr_letters[] = "DSEIHLRW";

// The command tail at DS:0080h; option bytes written to ES. 0: the tail
// ended; 1: the routine has ended (an exit, or a non-standard return); 2:
// option R on a resident copy.
static int pdr_scan_tail(CpuState* cpu, const PdrScanLayout* lay) {
    // MOV SI,0080h; CMP byte [SI],0; JNZ; JMP (end) | MOV SI,0081h
    cpu->cycles += 4;
    cpu->si = 0x0080;
    pdr_cmp8(cpu, pdr_read8(cpu, cpu->ds, cpu->si), 0);
    if (cpu->flags & RT_ZF) return 0;
    cpu->si = 0x0081;
    // Up to the first "/" or "-".
    for (;;) {
        // LODSB; CMP AL,20h; JZ (skip)
        cpu->cycles += 3;
        pdr_lodsb(cpu);
        uint8_t al = rt_lo(cpu->ax);
        pdr_cmp8(cpu, al, 0x20);
        pdr_poll(cpu, lay->skip_space);
        if (al == 0x20) continue;
        // JNB; JMP usage
        cpu->cycles += 1;
        if (al < 0x20) {
            pdr_usage(cpu, 1);
            return 1;
        }
        // CMP AL,"/"; JZ; CMP AL,"-"; JZ; JMP (skip)
        cpu->cycles += 2;
        pdr_cmp8(cpu, al, '/');
        if (al == '/') break;
        cpu->cycles += 2;
        pdr_cmp8(cpu, al, '-');
        if (al == '-') break;
        cpu->cycles += 1;
        pdr_poll(cpu, lay->skip_other);
    }
    uint16_t s = cpu->es;
    for (;;) {
        // After "/" or "-": LODSB; CMP AL,21h; JB (usage); CMP AL,"?"; JZ (usage)
        cpu->cycles += 3;
        pdr_lodsb(cpu);
        pdr_cmp8(cpu, rt_lo(cpu->ax), 0x21);
        if (rt_lo(cpu->ax) < 0x21) {
            pdr_usage(cpu, 1);
            return 1;
        }
        cpu->cycles += 2;
        pdr_cmp8(cpu, rt_lo(cpu->ax), '?');
        if (rt_lo(cpu->ax) == '?') {
            pdr_usage(cpu, 1);
            return 1;
        }
    letter:
        // AND AL,DFh; CMP AL,letter; JZ for each letter up to the one given
        cpu->cycles += 1;
        rt_set_lo(&cpu->ax, pdr_logic8(cpu, rt_lo(cpu->ax) & 0xDF));
        const uint8_t al = rt_lo(cpu->ax);
        int k = 0;
        while (k < 8) {
            cpu->cycles += 2;
            pdr_cmp8(cpu, al, (uint8_t)pdr_letters[k]);
            if (al == (uint8_t)pdr_letters[k]) break;
            k++;
        }
        switch (k < 8 ? pdr_letters[k] : 0) {
            // MOV byte ES:[var],v; JMP (after the option)
            case 'D': cpu->cycles += 2; pdr_write8(cpu, s, PDR_RESTART_MODE, 0); break;
            case 'S': cpu->cycles += 2; pdr_write8(cpu, s, PDR_RESTART_MODE, 1); break;
            case 'E': cpu->cycles += 2; pdr_write8(cpu, s, PDR_IRQ_NO_STI, 0); break;
            case 'I': cpu->cycles += 2; pdr_write8(cpu, s, PDR_IRQ_NO_STI, 1); break;
            case 'H':
            case 'L':
                // (and MOV byte ES:[106Dh],1 on a first run)
                cpu->cycles += lay->resident ? 2 : 3;
                pdr_write8(cpu, s, PDR_LOW_ONLY, al == 'L');
                if (!lay->resident) pdr_write8(cpu, s, PDR_SKIP_SPEED_TEST, 1);
                break;
            case 'W':
                // CALL parse_number; JC (no digits); OR AL,AL; JZ
                cpu->cycles += 1;
                if (rt_near_call(cpu, pdr_parse_number, lay->parse_return)) return 1;
                cpu->cycles += 1;
                if (!(cpu->flags & RT_CF)) {
                    cpu->cycles += 2;
                    // W0 is refused on a resident copy too: the delay loop would
                    // take 0 as 65536 passes per register write. (On a first run
                    // the jump to the usage exit is a jump back.)
                    pdr_logic8(cpu, rt_lo(cpu->ax));
                    if (!lay->resident) pdr_poll(cpu, lay->w0_jump);
                    if (rt_lo(cpu->ax) == 0) {
                        pdr_usage(cpu, 1);
                        return 1;
                    }
                    // MOV AH,0; MOV ES:[05C2h],AX; JMP
                    cpu->cycles += 3;
                    rt_set_hi(&cpu->ax, 0);
                    pdr_write16(cpu, s, PDR_WRITE_DELAY, cpu->ax);
                } else if (lay->resident) {
                    // CALL calibrate; MOV ES:[05C2h],CX; MOV ES:[05C4h],AX; JMP
                    cpu->cycles += 1;
                    if (rt_near_call(cpu, pdr_calibrate_delay, lay->calibrate_return)) return 1;
                    cpu->cycles += 3;
                    pdr_write16(cpu, s, PDR_WRITE_DELAY, cpu->cx);
                    pdr_write16(cpu, s, PDR_CALIBRATION_TICKS, cpu->ax);
                }
                break;
            case 'R':
                // JMP (the removal) | MOV DX,0F5Eh; JMP (the failure exit)
                if (lay->resident) {
                    cpu->cycles += 1;
                    return 2;
                }
                pdr_fail(cpu, PDR_MSG_NOT_RESIDENT);
                return 1;
            default:
                // JMP; JMP usage
                pdr_usage(cpu, 2);
                return 1;
        }
        // After the option: LODSB; CMP AL,20h; JZ (skip); JNB; JMP (end);
        // CMP AL,"/"; JNZ; JMP; CMP AL,"-"; JNZ; JMP; else JMP (the letter)
        for (;;) {
            cpu->cycles += 3;
            pdr_lodsb(cpu);
            uint8_t al2 = rt_lo(cpu->ax);
            pdr_cmp8(cpu, al2, 0x20);
            pdr_poll(cpu, lay->after_space);
            if (al2 == 0x20) continue;
            cpu->cycles += 1;
            if (al2 < 0x20) {
                cpu->cycles += 1;
                return 0;
            }
            cpu->cycles += 3;
            pdr_cmp8(cpu, al2, '/');
            if (al2 == '/') {
                pdr_poll(cpu, lay->again_slash);
                break;
            }
            cpu->cycles += 2;
            pdr_cmp8(cpu, al2, '-');
            if (al2 == '-') {
                pdr_poll(cpu, lay->again_dash);
                break;
            }
            pdr_poll(cpu, lay->next_letter);
            goto letter;
        }
    }
}

static void pdr_at_resident(CpuState* cpu) {
    // MOV AX,0; MOV ES,AX; LES AX,ES:[0020h]; CMP AX,02FCh; JNZ (taken)
    cpu->cycles += 5;
    cpu->ax = pdr_read16(cpu, 0, 0x0020);
    cpu->es = pdr_read16(cpu, 0, 0x0022);
    rt_flags_sub16(cpu, cpu->ax, 0x02FC);
    if (!(cpu->flags & RT_ZF)) {
        pdr_fail(cpu, PDR_MSG_VECTOR_TAKEN);
        return;
    }
    // JMP (the scan)
    cpu->cycles += 1;
    int r = pdr_scan_tail(cpu, &pdr_scan_resident);
    if (r == 1) return;
    if (r == 2) {
        // MOV AH,00h; INT 63h; CALL uninstall; STI; JNC
        cpu->cycles += 3;
        rt_set_hi(&cpu->ax, 0x00);
        dos_int(cpu, 0x63);
        RT_NEAR_CALL(cpu, pdr_uninstall, 0x0B52);
        cpu->cycles += 2;
        rt_sti(cpu);
        if (cpu->flags & RT_CF) {
            // JMP; MOV DX,0F4Bh; JMP (the failure exit)
            cpu->cycles += 3;
            cpu->dx = PDR_MSG_FREE_FAILED;
            pdr_error_exit(cpu);
            return;
        }
        pdr_print(cpu, PDR_MSG_REMOVED);
        cpu->cycles += 2;
        cpu->ax = 0x4C00;
        dos_int(cpu, 0x21);
        rt_continue_at(cpu, 0x0B64);
        return;
    }
    // MOV AX,CS; MOV DS,AX; the resident copy's settings; MOV AX,4C00h; INT 21h
    cpu->cycles += 2;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    if (pdr_report(cpu, 0x0AAE, 0x0AC1)) return;
    cpu->cycles += 2;
    cpu->ax = 0x4C00;
    dos_int(cpu, 0x21);
    rt_continue_at(cpu, 0x0ACD);
}

static void pdr_at_first_run(CpuState* cpu) {
    // PUSH DS; MOV AX,CS; MOV DS,AX; MOV ES,AX; MOV AX,0; the 20 defaults; CALL
    cpu->cycles += 26;
    pdr_push16(cpu, cpu->ds);
    cpu->ds = cpu->es = cpu->cs;
    cpu->ax = 0;
    uint16_t s = cpu->cs;
    static const uint16_t zero_words[] = {PDR_OPNA_PORT, PDR_S1_OFFSET, PDR_S1_SEGMENT, PDR_S1_COUNT,
                                          PDR_S2_OFFSET, PDR_S2_SEGMENT, PDR_S2_COUNT, PDR_TICKS};
    static const uint16_t zero_bytes[] = {PDR_S1_ATTEN, PDR_S2_ATTEN, PDR_RATE_DIVISOR, PDR_STATUS,
                                          PDR_NIBBLE_PHASE, PDR_LOW_ONLY, PDR_SKIP_SPEED_TEST,
                                          PDR_LINKED, PDR_IRQ_NO_STI, PDR_IN_IRQ, PDR_LAST_LEVEL};
    for (uint16_t off : zero_words) pdr_write16(cpu, s, off, 0);
    for (uint16_t off : zero_bytes) pdr_write8(cpu, s, off, 0);
    pdr_write8(cpu, s, PDR_RESTART_MODE, 1);
    RT_NEAR_CALL(cpu, pdr_calibrate_delay, 0x0658);
    // MOV [05C2h],CX; MOV [05C4h],AX
    cpu->cycles += 2;
    pdr_write16(cpu, s, PDR_WRITE_DELAY, cpu->cx);
    pdr_write16(cpu, s, PDR_CALIBRATION_TICKS, cpu->ax);
    // MOV word [05A9h],34650; IN AL,42h; TEST AL,20h; JZ; (MOV word [05A9h],28125)
    cpu->cycles += 4;
    pdr_write16(cpu, s, PDR_TIMER_BASE, 34650);
    rt_set_lo(&cpu->ax, pc98_in8(cpu, 0x42));
    pdr_logic8(cpu, rt_lo(cpu->ax) & 0x20);
    if (!(cpu->flags & RT_ZF)) {
        cpu->cycles += 1;
        pdr_write16(cpu, s, PDR_TIMER_BASE, 28125);
    }
    // POP DS; the tail
    cpu->cycles += 1;
    cpu->ds = pdr_pop16(cpu);
    if (pdr_scan_tail(cpu, &pdr_scan_first)) return;
    // MOV AX,DS; MOV ES,AX; MOV AX,CS; MOV DS,AX; MOV SI,105Fh; MOV DI,0080h;
    // MOV AL,0Ch; STOSB
    cpu->cycles += 8;
    cpu->es = cpu->ds;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->si = PDR_TAIL_TEXT;
    cpu->di = 0x0080;
    rt_set_lo(&cpu->ax, 0x0C);
    pdr_stosb(cpu);
    for (;;) {
        // LODSB; STOSB; OR AL,AL; JNZ
        cpu->cycles += 4;
        pdr_lodsb(cpu);
        pdr_stosb(cpu);
        pdr_logic8(cpu, rt_lo(cpu->ax));
        pdr_poll(cpu, 0x0765);
        if (cpu->flags & RT_ZF) break;
    }
    // MOV AX,CS; MOV ES,AX; CALL detect_board; JNC
    cpu->cycles += 3;
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    RT_NEAR_CALL(cpu, pdr_detect_board, 0x076E);
    cpu->cycles += 1;
    if (cpu->flags & RT_CF) {
        pdr_fail(cpu, PDR_MSG_NO_BOARD);
        return;
    }
    // CLI; vector 08h saved and on the install tick handler; vector 63h saved
    // and on the service entry (each word through AX)
    cpu->cycles += 15;
    rt_cli(cpu);
    cpu->es = 0;
    pdr_write16(cpu, s, PDR_OLD_INT08, pdr_read16(cpu, 0, 0x0020));
    pdr_write16(cpu, s, PDR_OLD_INT08 + 2, pdr_read16(cpu, 0, 0x0022));
    pdr_write16(cpu, 0, 0x0020, 0x0BF4);
    pdr_write16(cpu, 0, 0x0022, s);
    pdr_write16(cpu, s, PDR_OLD_INT63, pdr_read16(cpu, 0, 0x018C));
    pdr_write16(cpu, s, PDR_OLD_INT63 + 2, pdr_read16(cpu, 0, 0x018E));
    pdr_write16(cpu, 0, 0x018C, PDR_INT63_HANDLER);
    pdr_write16(cpu, 0, 0x018E, s);
    // MOV AX,CS; MOV ES,AX; MOV CX,[05A9h]; CALL set_timer
    cpu->cycles += 4;
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    cpu->cx = pdr_read16(cpu, s, PDR_TIMER_BASE);
    RT_NEAR_CALL(cpu, pdr_set_timer, 0x07BB);
    // IN AL,02h; MOV AH,AL; AND AH,01h; MOV [0110h],AH; CMP byte [106Dh],1; JNZ
    cpu->cycles += 6;
    rt_set_lo(&cpu->ax, pc98_in8(cpu, 0x02));
    rt_set_hi(&cpu->ax, (uint8_t)(rt_lo(cpu->ax) & 0x01));
    pdr_write8(cpu, s, PDR_OLD_IRQ0_MASK, rt_hi(cpu->ax));
    pdr_cmp8(cpu, pdr_read8(cpu, s, PDR_SKIP_SPEED_TEST), 1);
    if (!(cpu->flags & RT_ZF)) {
        // IN AL,02h; AND AL,FEh; OUT 02h,AL; STI; CALL measure_speed
        cpu->cycles += 5;
        rt_set_lo(&cpu->ax, pdr_logic8(cpu, (uint8_t)(pc98_in8(cpu, 0x02) & 0xFE)));
        pc98_out8(cpu, 0x02, rt_lo(cpu->ax));
        rt_sti(cpu);
        RT_NEAR_CALL(cpu, pdr_measure_speed, 0x07DA);
        // CLI; IN AL,02h; OR AL,01h; OUT 02h,AL
        cpu->cycles += 4;
        rt_cli(cpu);
        rt_set_lo(&cpu->ax, pdr_logic8(cpu, (uint8_t)(pc98_in8(cpu, 0x02) | 0x01)));
        pc98_out8(cpu, 0x02, rt_lo(cpu->ax));
    } else {
        // JMP (the report)
        cpu->cycles += 1;
    }
    if (pdr_report(cpu, 0x082B, 0x083E)) return;
    // XOR AX,AX; MOV ES,AX; MOV word ES:[0020h],02FCh; STI
    cpu->cycles += 4;
    cpu->ax = pdr_logic16(cpu, 0);
    cpu->es = 0;
    pdr_write16(cpu, 0, 0x0020, 0x02FC);
    rt_sti(cpu);
    // The board message by kind: MOV BL,[106Fh]; MOV BH,0; SHL BX,1; ADD BX,1059h
    pdr_print(cpu, PDR_MSG_BOARD);
    cpu->cycles += 4;
    cpu->bx = rt_shl16(cpu, pdr_read8(cpu, s, PDR_BOARD_KIND), 1);
    cpu->bx = pdr_add16(cpu, cpu->bx, PDR_BOARD_MESSAGES);
    pdr_print(cpu, pdr_read16(cpu, s, cpu->bx));
    pdr_print(cpu, PDR_MSG_RESIDENT);
    // MOV DX,05D6h; SHR DX,4; MOV BX,DX; MOV AH,48h; INT 21h; MOV AX,3100h; INT 21h
    cpu->cycles += 7;
    cpu->dx = rt_shr16(cpu, 0x05D6, 4);
    cpu->bx = cpu->dx;
    rt_set_hi(&cpu->ax, 0x48);
    dos_int(cpu, 0x21);
    cpu->ax = 0x3100;
    cpu->dx = PDR_RESIDENT_PARAGRAPHS;
    dos_int(cpu, 0x21);
    rt_continue_at(cpu, 0x0882);
}

void pdr_0100(CpuState* cpu) {
    // JMP (install); CLD; PUSH DS; MOV ES,[002Ch]; MOV AH,49h; INT 21h
    cpu->cycles += 6;
    rt_cld(cpu);
    pdr_push16(cpu, cpu->ds);
    cpu->es = pdr_read16(cpu, cpu->ds, 0x002C);
    rt_set_hi(&cpu->ax, 0x49);
    dos_int(cpu, 0x21);
    // MOV AX,CS; MOV DS,AX; banner; POP DS
    cpu->cycles += 3;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    pdr_print(cpu, PDR_MSG_BANNER);
    cpu->ds = pdr_pop16(cpu);
    // MOV AX,0; MOV ES,AX; LES BX,ES:[018Ch]; CMP word ES:[BX+2],4450h; JNZ;
    // CMP byte ES:[BX+4],52h; JNZ (the first run); else the resident copy
    cpu->cycles += 5;
    cpu->ax = 0;
    cpu->bx = pdr_read16(cpu, 0, 0x018C);
    cpu->es = pdr_read16(cpu, 0, 0x018E);
    rt_flags_sub16(cpu, pdr_read16(cpu, cpu->es, (uint16_t)(cpu->bx + 2)), 0x4450);
    if (!(cpu->flags & RT_ZF)) {
        pdr_at_first_run(cpu);
        return;
    }
    cpu->cycles += 2;
    pdr_cmp8(cpu, pdr_read8(cpu, cpu->es, (uint16_t)(cpu->bx + 4)), 0x52);
    if (!(cpu->flags & RT_ZF)) {
        pdr_at_first_run(cpu);
        return;
    }
    pdr_at_resident(cpu);
}
