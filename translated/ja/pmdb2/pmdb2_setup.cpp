// The hardware routines of the music driver's install: the measurement of
// the OPNA write delay against the interval timer, the search for the board
// at its four port bases (with the board-enable port A460h), the interrupt
// line from the level the board reports, the check for the effect driver on
// INT 64h, the chip's set-up and the unmasking of the board's line.
#include "runtime/core/log.h"
#include "translated/ja/pmdb2/pmdb2.h"

void pmdb2_wait_ready(CpuState* cpu, uint16_t poll_at);
void pmdb2_delay(CpuState* cpu, uint16_t poll_at);
void pmdb2_print_text(CpuState* cpu, uint16_t msg);

enum : uint16_t {
    PMD_MSG_NO_BOARD = 0x459E,
    PMD_CAL_OLD_INT08 = 0x4598,    // dword: INT 08h during the measurement
    PMD_CAL_MASTER_MASK = 0x459C,
    PMD_CAL_SLAVE_MASK = 0x459D,
    PMD_MSG_BOARD = 0x465A,
    PMD_MSG_BOARD_LEVEL = 0x465E,  // character patched into 465Ah
    PMD_MSG_BOARD_PORT = 0x4665,   // character patched into 465Ah
    PMD_MSG_BOARD_END = 0x466B,
    PMD_BOARD_HOW_MESSAGES = 0x467D,  // words by 4FD7h
    PMD_MSG_EFFECT_DRIVER = 0x46A3,
    PMD_MSG_A460 = 0x46C2,
    PMD_IRQ_LEVEL_TABLE = 0x4F70,
    PMD_A460_PRESENT = 0x4FD6,
    PMD_BOARD_FOUND_HOW = 0x4FD7,
};


// ---------------------------------------------------------------------------
// Delay measurement.

// From the loop's first addition, the comparison, or the start (CX = 1):
// CX + 1 and BX + AX until BX reaches 0850h; then POP ES, DS, DX; RET.
enum PmdDivisionFrom { PMD_DIVISION_ADD, PMD_DIVISION_COMPARE };
static void pmd_division(CpuState* cpu, PmdDivisionFrom from) {
    // A tick count of 0 would never reach 0850h.
    if (cpu->ax == 0) {
        rt_log("PMDB2.COM: no timer tick during the delay measurement: taken as 1");
        cpu->ax = 1;
        if (cpu->bx == 0) cpu->bx = 1;
    }
    if (from == PMD_DIVISION_ADD) goto add;
    for (;;) {
        // CMP BX,0850h; JB (again)
        cpu->cycles += 2;
        pmdb2_cmp16(cpu, cpu->bx, 0x0850);
        pmdb2_poll(cpu, 0x458E);
        if (!rt_jb(cpu)) break;
        // INC CX
        cpu->cycles += 1;
        cpu->cx = pmdb2_inc16(cpu, cpu->cx);
    add:
        // ADD BX,AX
        cpu->cycles += 1;
        cpu->bx = pmdb2_add16(cpu, cpu->bx, cpu->ax);
    }
    // POP ES; POP DS; POP DX; RET
    cpu->cycles += 4;
    cpu->es = pmdb2_pop16(cpu);
    cpu->ds = pmdb2_pop16(cpu);
    cpu->dx = pmdb2_pop16(cpu);
    rt_ret(cpu, 0);
}

// From the store of the master mask on.
static void pmd_calibrate_from_masks(CpuState* cpu) {
    // MOV [459Ch],AL; MOV CX,10; LOOP $
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_CAL_MASTER_MASK, rt_al(cpu));
    cpu->cx = 10;
    pmdb2_delay(cpu, 0x4509);
    // IN AL,0Ah; MOV [459Dh],AL; MOV AL,FEh; OUT 02h,AL; MOV CX,10; LOOP $
    cpu->cycles += 5;
    rt_set_al(cpu, pc98_in8(cpu, 0x0A));
    pmdb2_put8(cpu, PMD_CAL_SLAVE_MASK, rt_al(cpu));
    rt_set_al(cpu, 0xFE);
    pc98_out8(cpu, 0x02, 0xFE);
    cpu->cx = 10;
    pmdb2_delay(cpu, 0x4517);
    // MOV AL,FFh; OUT 0Ah,AL; IN AL,42h; TEST AL,20h; JZ; MOV BX,00C8h; JMP;
    // MOV BX,00F6h (the two ways that bring the LOOP after them to 4532h)
    cpu->cycles += 5;
    rt_set_al(cpu, 0xFF);
    pc98_out8(cpu, 0x0A, 0xFF);
    rt_set_al(cpu, pc98_in8(cpu, 0x42));
    pmdb2_logic8(cpu, rt_al(cpu) & 0x20);
    if (!rt_je(cpu)) {
        cpu->cycles += 2;
        cpu->bx = 0x00C8;
    } else {
        cpu->cycles += 1;
        cpu->bx = 0x00F6;
    }
    // MOV AL,36h; OUT 77h,AL; MOV CX,10; LOOP $
    cpu->cycles += 3;
    rt_set_al(cpu, 0x36);
    pc98_out8(cpu, 0x77, 0x36);
    cpu->cx = 10;
    pmdb2_delay(cpu, 0x4532);
    // MOV AL,BL; OUT 71h,AL; MOV CX,10; LOOP $
    cpu->cycles += 3;
    rt_set_al(cpu, rt_lo(cpu->bx));
    pc98_out8(cpu, 0x71, rt_al(cpu));
    cpu->cx = 10;
    pmdb2_delay(cpu, 0x453B);
    // MOV AL,BH; OUT 71h,AL (the counter starts here, with the whole block
    // up to the LOOP counted); MOV word ES:[0020h],4594h; MOV AX,CS;
    // MOV ES:[0022h],AX; STI; MOV AL,20h; MOV DX,50000; XOR BX,BX;
    // MOV CX,DX (an interrupt arrives only once these are loaded)
    cpu->cycles += 10;
    rt_set_al(cpu, rt_hi(cpu->bx));
    pc98_out8(cpu, 0x71, rt_al(cpu));
    pmdb2_write16(cpu, 0, 0x0020, 0x4594);
    cpu->ax = cpu->cs;
    pmdb2_write16(cpu, 0, 0x0022, cpu->ax);
    cpu->flags |= RT_IF;
    rt_set_al(cpu, 0x20);
    cpu->dx = 50000;
    cpu->bx = pmdb2_logic16(cpu, 0);
    cpu->cx = cpu->dx;
    pmdb2_sti_poll(cpu);
    pmdb2_delay(cpu, 0x4558);
    // MOV CX,DX; LOOP $
    cpu->cycles += 1;
    cpu->cx = cpu->dx;
    pmdb2_delay(cpu, 0x455C);
    // CLI; MOV AL,[459Ch]; OUT 02h,AL; MOV CX,10; LOOP $
    cpu->cycles += 4;
    rt_cli(cpu);
    rt_set_al(cpu, pmdb2_var8(cpu, PMD_CAL_MASTER_MASK));
    pc98_out8(cpu, 0x02, rt_al(cpu));
    cpu->cx = 10;
    pmdb2_delay(cpu, 0x4567);
    // MOV AL,[459Dh]; OUT 0Ah,AL; INT 08h restored; STI; MOV AX,BX;
    // MOV CX,1; JMP (comparison): one block up to the JMP
    cpu->cycles += 10;
    rt_set_al(cpu, pmdb2_var8(cpu, PMD_CAL_SLAVE_MASK));
    pc98_out8(cpu, 0x0A, rt_al(cpu));
    cpu->ax = pmdb2_var16(cpu, PMD_CAL_OLD_INT08);
    pmdb2_write16(cpu, 0, 0x0020, cpu->ax);
    cpu->ax = pmdb2_var16(cpu, PMD_CAL_OLD_INT08 + 2);
    pmdb2_write16(cpu, 0, 0x0022, cpu->ax);
    rt_sti(cpu);
    if (cpu->bx == 0) {
        rt_log("PMDB2.COM: no timer tick during the delay measurement: taken as 1");
        cpu->bx = 1;
    }
    cpu->ax = cpu->bx;
    cpu->cx = 1;
    pmd_division(cpu, PMD_DIVISION_COMPARE);
}

void pmdb2_44e7(CpuState* cpu) {
    // PUSH DX; PUSH DS; PUSH ES; CLI; XOR AX,AX; MOV ES,AX; MOV AX,CS; MOV DS,AX
    cpu->cycles += 8;
    pmdb2_push16(cpu, cpu->dx);
    pmdb2_push16(cpu, cpu->ds);
    pmdb2_push16(cpu, cpu->es);
    rt_cli(cpu);
    cpu->es = 0;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    // The INT 08h vector saved; IN AL,02h
    cpu->cycles += 5;
    cpu->ax = pmdb2_read16(cpu, 0, 0x0020);
    pmdb2_put16(cpu, PMD_CAL_OLD_INT08, cpu->ax);
    cpu->ax = pmdb2_read16(cpu, 0, 0x0022);
    pmdb2_put16(cpu, PMD_CAL_OLD_INT08 + 2, cpu->ax);
    rt_set_al(cpu, pc98_in8(cpu, 0x02));
    pmd_calibrate_from_masks(cpu);
}
void pmdb2_4503(CpuState* cpu) { pmd_calibrate_from_masks(cpu); }
void pmdb2_4588(CpuState* cpu) { pmd_division(cpu, PMD_DIVISION_ADD); }
void pmdb2_458a(CpuState* cpu) { pmd_division(cpu, PMD_DIVISION_COMPARE); }

void pmdb2_4594(CpuState* cpu) {
    // INC BX; OUT 00h,AL; IRET
    cpu->cycles += 3;
    cpu->bx = pmdb2_inc16(cpu, cpu->bx);
    pc98_out8(cpu, 0x00, rt_al(cpu));
    rt_iret(cpu);
}

// ---------------------------------------------------------------------------
// Board detection.

void pmdb2_3f35(CpuState* cpu) {
    // PUSHF; MOV CX,100h; CLI; LOOP $
    cpu->cycles += 3;
    rt_pushf(cpu);
    cpu->cx = 0x100;
    rt_cli(cpu);
    pmdb2_delay(cpu, 0x3F3A);
    // MOV DX,0088h; XCHG AH,AL; OUT DX,AL; then DH + 1 three times
    cpu->cycles += 9;
    cpu->dx = 0x0088;
    cpu->ax = (uint16_t)(cpu->ax << 8 | cpu->ax >> 8);
    for (int i = 0; i < 4; i++) {
        if (i) rt_set_dh(cpu, pmdb2_inc8(cpu, rt_dh(cpu)));
        pc98_out8(cpu, cpu->dx, rt_al(cpu));
    }
    // XCHG AH,AL; MOV CX,100h; LOOP $
    cpu->cycles += 2;
    cpu->ax = (uint16_t)(cpu->ax << 8 | cpu->ax >> 8);
    cpu->cx = 0x100;
    pmdb2_delay(cpu, 0x3F50);
    // MOV DX,008Ah; the value to 008Ah, 018Ah, 028Ah and 038Ah
    cpu->cycles += 8;
    cpu->dx = 0x008A;
    for (int i = 0; i < 4; i++) {
        if (i) rt_set_dh(cpu, pmdb2_inc8(cpu, rt_dh(cpu)));
        pc98_out8(cpu, cpu->dx, rt_al(cpu));
    }
    // POPF; RET
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

void pmdb2_3fde(CpuState* cpu) {
    // MOV CX,4; MOV DX,0088h
    cpu->cycles += 2;
    cpu->cx = 4;
    cpu->dx = 0x0088;
    for (;;) {
        // ADD DX,4; IN AL,DX; MOV AH,AL; ADD DX,2; IN AL,DX; AND AL,AH;
        // SUB DX,6; INC AL; JZ (next)
        cpu->cycles += 9;
        cpu->dx = (uint16_t)(cpu->dx + 4);
        rt_set_al(cpu, pc98_in8(cpu, cpu->dx));
        rt_set_ah(cpu, rt_al(cpu));
        cpu->dx = (uint16_t)(cpu->dx + 2);
        rt_set_al(cpu, pc98_in8(cpu, cpu->dx));
        rt_set_al(cpu, (uint8_t)(rt_al(cpu) & rt_ah(cpu)));
        cpu->dx = pmdb2_sub16(cpu, cpu->dx, 6);
        rt_set_al(cpu, pmdb2_inc8(cpu, rt_al(cpu)));
        if (!rt_je(cpu)) {
            // MOV AL,FFh; OUT DX,AL; ADD DX,2; PUSH CX; MOV CX,100h; LOOP $
            cpu->cycles += 5;
            rt_set_al(cpu, 0xFF);
            pc98_out8(cpu, cpu->dx, 0xFF);
            cpu->dx = pmdb2_add16(cpu, cpu->dx, 2);
            pmdb2_push16(cpu, cpu->cx);
            cpu->cx = 0x100;
            pmdb2_delay(cpu, 0x4001);
            // POP CX; IN AL,DX; SUB DX,2; DEC AL; JNZ (next)
            cpu->cycles += 5;
            cpu->cx = pmdb2_pop16(cpu);
            rt_set_al(cpu, pc98_in8(cpu, cpu->dx));
            cpu->dx = pmdb2_sub16(cpu, cpu->dx, 2);
            rt_set_al(cpu, pmdb2_dec8(cpu, rt_al(cpu)));
            if (rt_je(cpu)) {
                // CLC; RET
                cpu->cycles += 2;
                rt_clc(cpu);
                rt_ret(cpu, 0);
                return;
            }
        }
        // INC DH (the next base, 100h on); LOOP (again)
        cpu->cycles += 2;
        rt_set_dh(cpu, pmdb2_inc8(cpu, rt_dh(cpu)));
        pmdb2_poll(cpu, 0x4010);
        cpu->cx = (uint16_t)(cpu->cx - 1);
        if (!cpu->cx) break;
    }
    // STC; RET
    cpu->cycles += 2;
    rt_stc(cpu);
    rt_ret(cpu, 0);
}

void pmdb2_3f61(CpuState* cpu) {
    // MOV byte [31DEh],0; MOV byte [4FD6h],0; MOV AX,FD80h; MOV ES,AX;
    // CMP word ES:[0002h],2A27h; JNZ (probe); CMP byte ES:[0004h],6; JB (skip)
    cpu->cycles += 6;
    pmdb2_put8(cpu, PMD_ADPCM_STATE, 0);
    pmdb2_put8(cpu, PMD_A460_PRESENT, 0);
    cpu->ax = 0xFD80;
    cpu->es = cpu->ax;
    pmdb2_cmp16(cpu, pmdb2_read16(cpu, cpu->es, 0x0002), 0x2A27);
    bool probe = !rt_je(cpu);
    if (!probe) {
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_read8(cpu, cpu->es, 0x0004), 6);
        probe = !rt_jb(cpu);
    }
    if (probe) {
        // MOV DX,A460h; IN AL,DX; CMP AL,FFh; JZ (skip); AND AL,FCh; OUT DX,AL;
        // MOV byte [4FD6h],1
        cpu->cycles += 4;
        cpu->dx = 0xA460;
        rt_set_al(cpu, pc98_in8(cpu, cpu->dx));
        pmdb2_cmp8(cpu, rt_al(cpu), 0xFF);
        if (!rt_je(cpu)) {
            cpu->cycles += 3;
            rt_set_al(cpu, pmdb2_logic8(cpu, rt_al(cpu) & 0xFC));
            pc98_out8(cpu, cpu->dx, rt_al(cpu));
            pmdb2_put8(cpu, PMD_A460_PRESENT, 1);
        }
    }
    // MOV byte [4FD7h],1; CALL scan_opna; JNC (found)
    cpu->cycles += 2;
    pmdb2_put8(cpu, PMD_BOARD_FOUND_HOW, 1);
    RT_NEAR_CALL(cpu, pmd_scan_opna, 0x3F99);
    cpu->cycles += 1;
    if (rt_jb(cpu)) {
        // MOV byte [31DEh],1; CMP byte [4FD6h],1; JNZ (fail)
        cpu->cycles += 3;
        pmdb2_put8(cpu, PMD_ADPCM_STATE, 1);
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_A460_PRESENT), 1);
        bool found = false;
        if (rt_je(cpu)) {
            // MOV DX,A460h; IN AL,DX; AND AL,FCh; OR AL,1; OUT DX,AL; CALL scan_opna
            cpu->cycles += 6;
            cpu->dx = 0xA460;
            rt_set_al(cpu, pc98_in8(cpu, cpu->dx));
            rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)((rt_al(cpu) & 0xFC) | 1)));
            pc98_out8(cpu, cpu->dx, rt_al(cpu));
            RT_NEAR_CALL(cpu, pmd_scan_opna, 0x3FB3);
            // JC (fail); MOV byte [4FD7h],2
            cpu->cycles += 1;
            if (!rt_jb(cpu)) {
                cpu->cycles += 1;
                pmdb2_put8(cpu, PMD_BOARD_FOUND_HOW, 2);
                found = true;
            }
        }
        if (!found) {
            // MOV byte [4FD7h],0; STC; RET
            cpu->cycles += 3;
            pmdb2_put8(cpu, PMD_BOARD_FOUND_HOW, 0);
            rt_stc(cpu);
            rt_ret(cpu, 0);
            return;
        }
    }
    // The four ports from the base; CLC; RET
    cpu->cycles += 9;
    pmdb2_put16(cpu, PMD_PORT_ADDRESS1, cpu->dx);
    cpu->dx = (uint16_t)(cpu->dx + 2);
    pmdb2_put16(cpu, PMD_PORT_DATA1, cpu->dx);
    cpu->dx = (uint16_t)(cpu->dx + 2);
    pmdb2_put16(cpu, PMD_PORT_ADDRESS2, cpu->dx);
    cpu->dx = pmdb2_add16(cpu, cpu->dx, 2);
    pmdb2_put16(cpu, PMD_PORT_DATA2, cpu->dx);
    rt_clc(cpu);
    rt_ret(cpu, 0);
}

void pmdb2_3eee(CpuState* cpu) {
    // PUSH ES; PUSH AX; PUSH BX; XOR AX,AX; MOV ES,AX; LES BX,ES:[0190h];
    // CMP word ES:[BX+2],4D50h; JNZ; CMP byte ES:[BX+4],50h; JNZ
    cpu->cycles += 8;
    pmdb2_push16(cpu, cpu->es);
    pmdb2_push16(cpu, cpu->ax);
    pmdb2_push16(cpu, cpu->bx);
    cpu->ax = pmdb2_logic16(cpu, 0);
    cpu->bx = pmdb2_read16(cpu, 0, 0x0190);
    cpu->es = pmdb2_read16(cpu, 0, 0x0192);
    pmdb2_cmp16(cpu, pmdb2_read16(cpu, cpu->es, (uint16_t)(cpu->bx + 2)), 0x4D50);
    bool found = rt_je(cpu);
    if (found) {
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_read8(cpu, cpu->es, (uint16_t)(cpu->bx + 4)), 0x50);
        found = rt_je(cpu);
    }
    if (found) {
        // CLC
        cpu->cycles += 1;
        rt_clc(cpu);
    } else {
        // STC; JMP (back to the common end)
        cpu->cycles += 2;
        rt_stc(cpu);
        pmdb2_poll(cpu, 0x3F0F);
    }
    // POP BX; POP AX; POP ES; RET
    cpu->cycles += 4;
    cpu->bx = pmdb2_pop16(cpu);
    cpu->ax = pmdb2_pop16(cpu);
    cpu->es = pmdb2_pop16(cpu);
    rt_ret(cpu, 0);
}

// From the mask computation of the slave branch (AL = CL = the line) on:
// the mask bits, the EOI port, then the EOI command and the board flag.
static void pmd_detect_from_slave_mask(CpuState* cpu);

// INC CL; XOR AH,AH; STC; RCL AH,CL; MOV [315Ch],AH; NOT AH; MOV [315Dh],AH
static void pmd_mask_bits(CpuState* cpu) {
    cpu->cycles += 7;
    rt_set_lo(&cpu->cx, pmdb2_inc8(cpu, rt_lo(cpu->cx)));
    rt_set_ah(cpu, pmdb2_logic8(cpu, 0));
    rt_stc(cpu);
    rt_set_ah(cpu, (uint8_t)rt_rcl8(cpu, rt_ah(cpu), rt_lo(cpu->cx)));
    pmdb2_put8(cpu, PMD_MASK_BIT, rt_ah(cpu));
    rt_set_ah(cpu, (uint8_t)~rt_ah(cpu));
    pmdb2_put8(cpu, PMD_MASK_BIT_INVERTED, rt_ah(cpu));
}

// OR AL,60h; MOV [3159h],AL; MOV AX,CS; MOV ES,AX; MOV byte [31A3h],1; RET
static void pmd_detect_finish(CpuState* cpu) {
    cpu->cycles += 6;
    rt_set_al(cpu, pmdb2_logic8(cpu, rt_al(cpu) | 0x60));
    pmdb2_put8(cpu, PMD_EOI_SPECIFIC, rt_al(cpu));
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    pmdb2_put8(cpu, PMD_BOARD_FOUND, 1);
    rt_ret(cpu, 0);
}

static void pmd_detect_from_slave_mask(CpuState* cpu) {
    pmd_mask_bits(cpu);
    // MOV DX,0008h; MOV [3157h],DX
    cpu->cycles += 2;
    cpu->dx = 0x0008;
    pmdb2_put16(cpu, PMD_EOI_PORT, cpu->dx);
    pmd_detect_finish(cpu);
}

// From the effect-driver check on (AX as the detection leaves it there).
static void pmd_detect_from_effect_check(CpuState* cpu, bool check) {
    if (check) {
        // CALL check_effect_driver
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_check_effect_driver, 0x3E48);
        // JC (absent); MOV byte [3149h],1; CMP byte [31D9h],FFh; JNZ;
        // MOV byte [31D9h],0; JMP (absent: 0 and 1, no JMP)
        cpu->cycles += 4;
        uint8_t flag = rt_jb(cpu) ? 0 : 1;
        pmdb2_put8(cpu, PMD_EFFECT_DRIVER, flag);
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_RHYTHM_SECTION), 0xFF);
        if (rt_je(cpu)) {
            cpu->cycles += flag ? 2 : 1;
            pmdb2_put8(cpu, PMD_RHYTHM_SECTION, (uint8_t)(flag ^ 1));
        }
    } else {
        // CMP byte [31D9h],FFh; JNZ; MOV AL,[3149h]; XOR AL,1; MOV [31D9h],AL;
        // JMP (over the check, which the way before it reaches by JZ)
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_RHYTHM_SECTION), 0xFF);
        if (rt_je(cpu)) {
            cpu->cycles += 4;
            rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(pmdb2_var8(cpu, PMD_EFFECT_DRIVER) ^ 1)));
            pmdb2_put8(cpu, PMD_RHYTHM_SECTION, rt_al(cpu));
        }
    }
    // CMP byte [3149h],1; JNZ; print 46A3h
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_EFFECT_DRIVER), 1);
    if (rt_je(cpu)) pmdb2_print_text(cpu, PMD_MSG_EFFECT_DRIVER);
    // MOV AL,[0113h]; TEST AL,08h; JNZ (slave)
    cpu->cycles += 3;
    rt_set_al(cpu, pmdb2_var8(cpu, PMD_BOARD_IRQ));
    pmdb2_logic8(cpu, rt_al(cpu) & 0x08);
    if (!rt_je(cpu)) {
        // AND AL,7; MOV DX,000Ah; MOV [315Ah],DX; MOV CL,AL
        cpu->cycles += 4;
        rt_set_al(cpu, pmdb2_logic8(cpu, rt_al(cpu) & 7));
        cpu->dx = 0x000A;
        pmdb2_put16(cpu, PMD_MASK_PORT, cpu->dx);
        rt_set_lo(&cpu->cx, rt_al(cpu));
        pmd_detect_from_slave_mask(cpu);
        return;
    }
    // MOV DX,0002h; MOV [315Ah],DX; MOV CL,AL; the mask bits; MOV DX,0000h;
    // MOV [3157h],DX; AND AL,7; JMP (the end that the slave's way runs into)
    cpu->cycles += 3;
    cpu->dx = 0x0002;
    pmdb2_put16(cpu, PMD_MASK_PORT, cpu->dx);
    rt_set_lo(&cpu->cx, rt_al(cpu));
    pmd_mask_bits(cpu);
    cpu->cycles += 4;
    cpu->dx = 0x0000;
    pmdb2_put16(cpu, PMD_EOI_PORT, cpu->dx);
    rt_set_al(cpu, pmdb2_logic8(cpu, rt_al(cpu) & 7));
    pmd_detect_finish(cpu);
}

void pmdb2_3d79(CpuState* cpu) {
    // The probe writes at every base: 29h, 24h, 25h, 26h := 0, 27h := 3Fh.
    static const struct {
        uint16_t ax, ret;
    } probes[] = {{0x2900, 0x3D7F}, {0x2400, 0x3D85}, {0x2500, 0x3D8B}, {0x2600, 0x3D91},
                  {0x273F, 0x3D97}};
    for (const auto& p : probes) {
        // MOV AX,register and value; CALL probe_write
        cpu->cycles += 2;
        cpu->ax = p.ax;
        RT_NEAR_CALL(cpu, pmd_probe_write, p.ret);
    }
    // CALL find_board
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_find_board, 0x3D9A);
    // JNC (found); JMP (the end, beyond a short jump); MOV byte [31A3h],0;
    // print 459Eh; RET
    cpu->cycles += 1;
    if (rt_jb(cpu)) {
        cpu->cycles += 2;
        pmdb2_put8(cpu, PMD_BOARD_FOUND, 0);
        pmdb2_print_text(cpu, PMD_MSG_NO_BOARD);
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV AX,[318Ch]; MOV [3132h],AX; MOV AX,[318Eh]; MOV [3134h],AX;
    // ADD AH,30h; MOV [4665h],AH
    cpu->cycles += 6;
    cpu->ax = pmdb2_var16(cpu, PMD_PORT_ADDRESS1);
    pmdb2_put16(cpu, PMD_PORT_ADDRESS, cpu->ax);
    cpu->ax = pmdb2_var16(cpu, PMD_PORT_DATA1);
    pmdb2_put16(cpu, PMD_PORT_DATA, cpu->ax);
    rt_set_ah(cpu, pmdb2_add8(cpu, rt_ah(cpu), 0x30));
    pmdb2_put8(cpu, PMD_MSG_BOARD_PORT, rt_ah(cpu));
    // MOV DX,[318Ch]; the status wait; MOV AL,07h; OUT DX,AL; MOV CX,[31EAh]; LOOP $
    cpu->cycles += 1;
    cpu->dx = pmdb2_var16(cpu, PMD_PORT_ADDRESS1);
    pmdb2_wait_ready(cpu, 0x3DB9);
    cpu->cycles += 3;
    rt_set_al(cpu, 0x07);
    pc98_out8(cpu, cpu->dx, 0x07);
    cpu->cx = pmdb2_var16(cpu, PMD_WRITE_DELAY);
    pmdb2_delay(cpu, 0x3DC2);
    // MOV DX,[318Eh]; MOV AL,3Fh; OUT DX,AL; MOV DX,[318Ch]; MOV AL,0Eh;
    // OUT DX,AL; MOV CX,[31EAh] (one block up to the LOOP); LOOP $
    cpu->cycles += 7;
    cpu->dx = pmdb2_var16(cpu, PMD_PORT_DATA1);
    rt_set_al(cpu, 0x3F);
    pc98_out8(cpu, cpu->dx, 0x3F);
    cpu->dx = pmdb2_var16(cpu, PMD_PORT_ADDRESS1);
    rt_set_al(cpu, 0x0E);
    pc98_out8(cpu, cpu->dx, 0x0E);
    cpu->cx = pmdb2_var16(cpu, PMD_WRITE_DELAY);
    pmdb2_delay(cpu, 0x3DD6);
    // MOV DX,[318Eh]; IN AL,DX; ROL AL,1; ROL AL,1; XOR AH,AH; AND AL,3;
    // SHL AL,1; SHL AL,1; MOV BX,4F70h; ADD BX,AX; the row: message
    // character, IRQ number, vector offset (six moves); MOV DX,465Ah;
    // MOV AH,09h; INT 21h: one block up to the INT
    cpu->cycles += 19;
    cpu->dx = pmdb2_var16(cpu, PMD_PORT_DATA1);
    rt_set_al(cpu, pc98_in8(cpu, cpu->dx));
    rt_set_al(cpu, (uint8_t)rt_rol8(cpu, rt_al(cpu), 1));
    rt_set_al(cpu, (uint8_t)rt_rol8(cpu, rt_al(cpu), 1));
    rt_set_ah(cpu, 0);
    rt_set_al(cpu, (uint8_t)(rt_al(cpu) & 3));
    rt_set_al(cpu, (uint8_t)(rt_al(cpu) << 2));
    cpu->bx = pmdb2_add16(cpu, PMD_IRQ_LEVEL_TABLE, cpu->ax);
    rt_set_al(cpu, pmdb2_var8(cpu, cpu->bx));
    pmdb2_put8(cpu, PMD_MSG_BOARD_LEVEL, rt_al(cpu));
    rt_set_al(cpu, pmdb2_var8(cpu, (uint16_t)(cpu->bx + 1)));
    pmdb2_put8(cpu, PMD_BOARD_IRQ, rt_al(cpu));
    cpu->ax = pmdb2_var16(cpu, (uint16_t)(cpu->bx + 2));
    pmdb2_put16(cpu, PMD_BOARD_VECTOR, cpu->ax);
    cpu->dx = PMD_MSG_BOARD;
    rt_set_ah(cpu, 0x09);
    dos_int(cpu, 0x21);
    // MOV BL,[4FD7h]; XOR BH,BH; SHL BX,1; ADD BX,467Dh; then the text at
    // [BX] (MOV DX,[BX]; MOV AH,09h; INT 21h); print 466Bh; CMP byte [4FD7h],2;
    // JNZ; print 46C2h
    cpu->cycles += 4;
    cpu->bx = pmdb2_var8(cpu, PMD_BOARD_FOUND_HOW);
    cpu->bx = pmdb2_add16(cpu, (uint16_t)(cpu->bx << 1), PMD_BOARD_HOW_MESSAGES);
    pmdb2_print_text(cpu, pmdb2_var16(cpu, cpu->bx));
    pmdb2_print_text(cpu, PMD_MSG_BOARD_END);
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_BOARD_FOUND_HOW), 2);
    if (rt_je(cpu)) pmdb2_print_text(cpu, PMD_MSG_A460);
    // CMP byte [3149h],FFh; JNZ (no check)
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_EFFECT_DRIVER), 0xFF);
    pmd_detect_from_effect_check(cpu, rt_je(cpu));
}

void pmdb2_3e45(CpuState* cpu) { pmd_detect_from_effect_check(cpu, true); }

void pmdb2_3eba(CpuState* cpu) { pmd_detect_from_slave_mask(cpu); }

// ---------------------------------------------------------------------------
// Chip set-up and the board's interrupt line.

void pmdb2_3f11(CpuState* cpu) {
    // MOV AX,CS; MOV ES,AX; CMP byte [31A3h],0; JZ (return)
    cpu->cycles += 4;
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_BOARD_FOUND), 0);
    if (!rt_je(cpu)) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_clear_song_state, 0x3F1F);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_init_chip, 0x3F22);
        cpu->cycles += 2;
        cpu->dx = 0x07BF;
        RT_NEAR_CALL(cpu, pmd_write_opna, 0x3F28);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmdb2_09c0, 0x3F2B);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_timer_init, 0x3F2E);
        cpu->cycles += 2;
        rt_set_al(cpu, pmdb2_var8(cpu, PMD_BOARD_IRQ));
        RT_NEAR_CALL(cpu, pmd_unmask_board_irq, 0x3F34);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// From MOV BL,AL: the AND mask to port DX, the line's old mask bit at 0110h.
static void pmd_unmask_line(CpuState* cpu) {
    // MOV BL,AL; IN AL,DX; MOV AH,AL; AND AL,BL; OUT DX,AL; NOT BL; AND AH,BL;
    // MOV CS:[0110h],AH; RET
    cpu->cycles += 9;
    rt_set_lo(&cpu->bx, rt_al(cpu));
    rt_set_al(cpu, pc98_in8(cpu, cpu->dx));
    rt_set_ah(cpu, rt_al(cpu));
    rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_al(cpu) & rt_lo(cpu->bx))));
    pc98_out8(cpu, cpu->dx, rt_al(cpu));
    rt_set_lo(&cpu->bx, (uint8_t)~rt_lo(cpu->bx));
    rt_set_ah(cpu, pmdb2_logic8(cpu, (uint8_t)(rt_ah(cpu) & rt_lo(cpu->bx))));
    pmdb2_write8(cpu, cpu->cs, PMD_CHAIN_FLAG, rt_ah(cpu));
    rt_ret(cpu, 0);
}

void pmdb2_4262(CpuState* cpu) {
    // MOV DX,0002h; CMP AL,7; JBE (master)
    cpu->cycles += 3;
    cpu->dx = 0x0002;
    pmdb2_cmp8(cpu, rt_al(cpu), 7);
    if (rt_ja(cpu)) {
        // SUB AL,8; MOV CL,AL; IN AL,DX; AND AL,7Fh; OUT DX,AL (DX = 0002h);
        // MOV DX,000Ah; JMP
        cpu->cycles += 7;
        rt_set_al(cpu, pmdb2_sub8(cpu, rt_al(cpu), 8));
        rt_set_lo(&cpu->cx, rt_al(cpu));
        rt_set_al(cpu, pmdb2_logic8(cpu, (uint8_t)(pc98_in8(cpu, 0x02) & 0x7F)));
        pc98_out8(cpu, 0x02, rt_al(cpu));
        cpu->dx = 0x000A;
    } else {
        // MOV CL,AL
        cpu->cycles += 1;
        rt_set_lo(&cpu->cx, rt_al(cpu));
    }
    // INC CL; STC; MOV AL,0; RCL AL,CL; NOT AL
    cpu->cycles += 5;
    rt_set_lo(&cpu->cx, pmdb2_inc8(cpu, rt_lo(cpu->cx)));
    rt_stc(cpu);
    rt_set_al(cpu, 0);
    rt_set_al(cpu, (uint8_t)rt_rcl8(cpu, 0, rt_lo(cpu->cx)));
    rt_set_al(cpu, (uint8_t)~rt_al(cpu));
    pmd_unmask_line(cpu);
}

void pmdb2_4281(CpuState* cpu) { pmd_unmask_line(cpu); }
