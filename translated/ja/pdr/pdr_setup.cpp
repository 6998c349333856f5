// The install-time routines: the two tick handlers that vector 08h points at
// while installing, the slow-machine test, the OPNA search, the measurement
// of the write delay, decimal input and output, and the removal of a
// resident copy. They lie above the part of the image that stays resident.
#include "runtime/core/log.h"
#include "translated/ja/pdr/pdr.h"

enum : uint16_t {
    PDR_CAL_OLD_INT08 = 0x0CB9,   // dword: vector 08h during the calibration
    PDR_CAL_OLD_MASK = 0x0CBD,    // byte: port 02h
    PDR_CAL_OLD_SLAVE = 0x0CBE,   // byte: port 0Ah
    PDR_TICKS = 0x106B,           // word: counted by the install tick handler
    PDR_A460_USED = 0x106E,       // byte: port A460h answered and was written
    PDR_BOARD_KIND = 0x106F,      // byte: 0 plain scan, 1 identity, 2 after A460h bit 0
    PDR_PORT_DIGIT = 0x1012,      // byte inside a message: the port's hundreds digit
};

static inline uint8_t pdr_var8(CpuState* cpu, uint16_t off) { return pdr_read8(cpu, cpu->ds, off); }
static inline uint16_t pdr_var16(CpuState* cpu, uint16_t off) { return pdr_read16(cpu, cpu->ds, off); }
static inline void pdr_put8(CpuState* cpu, uint16_t off, uint8_t v) { pdr_write8(cpu, cpu->ds, off, v); }
static inline void pdr_put16(CpuState* cpu, uint16_t off, uint16_t v) { pdr_write16(cpu, cpu->ds, off, v); }

// MOV CX,n; LOOP: a short pause, a polling point at each pass.
static void pdr_pause(CpuState* cpu, uint16_t n, uint16_t loop_jump) {
    cpu->cycles += 1;
    cpu->cx = n;
    do {
        cpu->cycles += 1;
        pdr_poll(cpu, loop_jump);
    } while (--cpu->cx);
}

void pdr_0bf4(CpuState* cpu) {
    // INC word CS:[106Bh]; PUSH AX; MOV AL,60h; OUT 00h,AL; POP AX; IRET
    cpu->cycles += 6;
    pdr_write16(cpu, cpu->cs, PDR_TICKS, pdr_inc16(cpu, pdr_read16(cpu, cpu->cs, PDR_TICKS)));
    pdr_push16(cpu, cpu->ax);
    rt_set_lo(&cpu->ax, 0x60);
    pc98_out8(cpu, 0x00, 0x60);
    cpu->ax = pdr_pop16(cpu);
    rt_iret(cpu);
}

void pdr_0882(CpuState* cpu) {
    // MOV AX,[106Bh]
    cpu->cycles += 1;
    cpu->ax = pdr_var16(cpu, PDR_TICKS);
    do {
        // CMP [106Bh],AX; JZ 0887h
        cpu->cycles += 2;
        rt_flags_sub16(cpu, pdr_var16(cpu, PDR_TICKS), cpu->ax);
        pdr_poll(cpu, 0x0889);
    } while (cpu->flags & RT_ZF);
    // MOV AX,[106Bh]; MOV byte [05BCh],0; MOV CX,8000
    cpu->cycles += 3;
    cpu->ax = pdr_var16(cpu, PDR_TICKS);
    pdr_put8(cpu, PDR_LOW_ONLY, 0);
    cpu->cx = 8000;
    do {
        // LOOP
        cpu->cycles += 1;
        pdr_poll(cpu, 0x0897);
    } while (--cpu->cx);
    // CMP [106Bh],AX; JZ (RET)
    cpu->cycles += 2;
    rt_flags_sub16(cpu, pdr_var16(cpu, PDR_TICKS), cpu->ax);
    if (!(cpu->flags & RT_ZF)) {
        // MOV byte [05BCh],1
        cpu->cycles += 1;
        pdr_put8(cpu, PDR_LOW_ONLY, 1);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// Found at DX: the port kept, its hundreds digit into the message; CF = 0.
static void pdr_board_found(CpuState* cpu) {
    // MOV [05A7h],DX; ADD DH,30h; MOV [1012h],DH; CLC; RET
    cpu->cycles += 5;
    pdr_put16(cpu, PDR_OPNA_PORT, cpu->dx);
    rt_set_hi(&cpu->dx, pdr_add8(cpu, rt_hi(cpu->dx), 0x30));
    pdr_put8(cpu, PDR_PORT_DIGIT, rt_hi(cpu->dx));
    rt_clc(cpu);
    rt_ret(cpu, 0);
}

// IN AL,DX; MOV AH,AL; ADD DX,2; IN AL,DX; AND AL,AH: both ports of a pair.
static void pdr_read_pair(CpuState* cpu) {
    cpu->cycles += 5;
    rt_set_lo(&cpu->ax, pc98_in8(cpu, cpu->dx));
    rt_set_hi(&cpu->ax, rt_lo(cpu->ax));
    cpu->dx = (uint16_t)(cpu->dx + 2);
    rt_set_lo(&cpu->ax, pdr_logic8(cpu, (uint8_t)(pc98_in8(cpu, cpu->dx) & rt_hi(cpu->ax))));
}

void pdr_08a8(CpuState* cpu) {
    // MOV byte [106Eh],0; MOV AX,FD80h; MOV ES,AX; CMP word ES:[0002h],2A27h; JNZ
    cpu->cycles += 5;
    pdr_put8(cpu, PDR_A460_USED, 0);
    cpu->ax = 0xFD80;
    cpu->es = cpu->ax;
    rt_flags_sub16(cpu, pdr_read16(cpu, cpu->es, 0x0002), 0x2A27);
    bool probe_a460 = true;
    if (cpu->flags & RT_ZF) {
        // CMP byte ES:[0004h],6; JB (skip A460h)
        cpu->cycles += 2;
        pdr_cmp8(cpu, pdr_read8(cpu, cpu->es, 0x0004), 6);
        probe_a460 = !(cpu->flags & RT_CF);
    }
    if (probe_a460) {
        // MOV DX,A460h; IN AL,DX; CMP AL,FFh; JZ
        cpu->cycles += 4;
        cpu->dx = 0xA460;
        rt_set_lo(&cpu->ax, pc98_in8(cpu, cpu->dx));
        pdr_cmp8(cpu, rt_lo(cpu->ax), 0xFF);
        if (!(cpu->flags & RT_ZF)) {
            // AND AL,FCh; OUT DX,AL; MOV byte [106Eh],1
            cpu->cycles += 3;
            rt_set_lo(&cpu->ax, pdr_logic8(cpu, rt_lo(cpu->ax) & 0xFC));
            pc98_out8(cpu, cpu->dx, rt_lo(cpu->ax));
            pdr_put8(cpu, PDR_A460_USED, 1);
        }
    }
    // MOV byte [106Fh],1; CALL 0944h
    cpu->cycles += 2;
    pdr_put8(cpu, PDR_BOARD_KIND, 1);
    RT_NEAR_CALL(cpu, pdr_probe_opna_id, 0x08E7);
    // JNC (found)
    cpu->cycles += 1;
    if (!(cpu->flags & RT_CF)) {
        pdr_board_found(cpu);
        return;
    }
    // CMP byte [106Eh],1; JNZ (scan)
    cpu->cycles += 2;
    pdr_cmp8(cpu, pdr_var8(cpu, PDR_A460_USED), 1);
    if (cpu->flags & RT_ZF) {
        // MOV DX,A460h; IN AL,DX; AND AL,FCh; OR AL,01h; OUT DX,AL; CALL 0944h
        cpu->cycles += 6;
        cpu->dx = 0xA460;
        rt_set_lo(&cpu->ax, pdr_logic8(cpu, (uint8_t)((pc98_in8(cpu, cpu->dx) & 0xFC) | 0x01)));
        pc98_out8(cpu, cpu->dx, rt_lo(cpu->ax));
        RT_NEAR_CALL(cpu, pdr_probe_opna_id, 0x0902);
        // JC (scan); MOV byte [106Fh],2
        cpu->cycles += 1;
        if (!(cpu->flags & RT_CF)) {
            cpu->cycles += 1;
            pdr_put8(cpu, PDR_BOARD_KIND, 2);
            pdr_board_found(cpu);
            return;
        }
    }
    // MOV byte [106Fh],0; MOV CX,4; MOV DX,0088h
    cpu->cycles += 3;
    pdr_put8(cpu, PDR_BOARD_KIND, 0);
    cpu->cx = 4;
    cpu->dx = 0x0088;
    do {
        pdr_read_pair(cpu);
        // SUB DX,2; CMP AL,FFh; JNZ (found)
        cpu->cycles += 3;
        cpu->dx = (uint16_t)(cpu->dx - 2);
        pdr_cmp8(cpu, rt_lo(cpu->ax), 0xFF);
        if (!(cpu->flags & RT_ZF)) {
            pdr_board_found(cpu);
            return;
        }
        // ADD DX,0100h; LOOP
        cpu->cycles += 2;
        cpu->dx = pdr_add16(cpu, cpu->dx, 0x0100);
        pdr_poll(cpu, 0x0933);
    } while (--cpu->cx);
    // STC; RET
    cpu->cycles += 2;
    rt_stc(cpu);
    rt_ret(cpu, 0);
}

void pdr_0944(CpuState* cpu) {
    // MOV CX,4; MOV DX,0088h
    cpu->cycles += 2;
    cpu->cx = 4;
    cpu->dx = 0x0088;
    do {
        // ADD DX,4; then both second-bank ports; SUB DX,6; CMP AL,FFh; JZ (next)
        cpu->cycles += 1;
        cpu->dx = pdr_add16(cpu, cpu->dx, 4);
        pdr_read_pair(cpu);
        cpu->cycles += 3;
        cpu->dx = (uint16_t)(cpu->dx - 6);
        pdr_cmp8(cpu, rt_lo(cpu->ax), 0xFF);
        if (!(cpu->flags & RT_ZF)) {
            // MOV AL,FFh; OUT DX,AL; ADD DX,2; PUSH CX; MOV CX,256; LOOP
            cpu->cycles += 4;
            rt_set_lo(&cpu->ax, 0xFF);
            pc98_out8(cpu, cpu->dx, 0xFF);
            cpu->dx = pdr_add16(cpu, cpu->dx, 2);
            pdr_push16(cpu, cpu->cx);
            pdr_pause(cpu, 256, 0x096A);
            // POP CX; IN AL,DX; SUB DX,2; CMP AL,01h; JNZ (next)
            cpu->cycles += 5;
            cpu->cx = pdr_pop16(cpu);
            rt_set_lo(&cpu->ax, pc98_in8(cpu, cpu->dx));
            cpu->dx = pdr_sub16(cpu, cpu->dx, 2);
            pdr_cmp8(cpu, rt_lo(cpu->ax), 0x01);
            if (cpu->flags & RT_ZF) {
                // RET (CF clear from the compare)
                cpu->cycles += 1;
                rt_ret(cpu, 0);
                return;
            }
        }
        // ADD DX,0100h; LOOP
        cpu->cycles += 2;
        cpu->dx = pdr_add16(cpu, cpu->dx, 0x0100);
        pdr_poll(cpu, 0x097C);
    } while (--cpu->cx);
    // STC; RET
    cpu->cycles += 2;
    rt_stc(cpu);
    rt_ret(cpu, 0);
}

void pdr_0acd(CpuState* cpu) {
    // XOR BX,BX; LODSB; SUB AL,30h; CMP AL,9; JA (no digit)
    cpu->cycles += 5;
    cpu->bx = pdr_logic16(cpu, 0);
    pdr_lodsb(cpu);
    rt_set_lo(&cpu->ax, pdr_sub8(cpu, rt_lo(cpu->ax), 0x30));
    pdr_cmp8(cpu, rt_lo(cpu->ax), 9);
    if (rt_ja(cpu)) {
        // DEC SI; XOR AL,AL; STC; RET
        cpu->cycles += 4;
        cpu->si = pdr_dec16(cpu, cpu->si);
        rt_set_lo(&cpu->ax, pdr_logic8(cpu, 0));
        rt_stc(cpu);
        rt_ret(cpu, 0);
        return;
    }
    // MOV BL,AL
    cpu->cycles += 1;
    rt_set_lo(&cpu->bx, rt_lo(cpu->ax));
    for (;;) {
        // LODSB; SUB AL,30h; CMP AL,9; JA (done)
        cpu->cycles += 4;
        pdr_lodsb(cpu);
        rt_set_lo(&cpu->ax, pdr_sub8(cpu, rt_lo(cpu->ax), 0x30));
        pdr_cmp8(cpu, rt_lo(cpu->ax), 9);
        if (rt_ja(cpu)) break;
        // SHL BL,1; MOV AH,BL; SHL BL,1; SHL BL,1; ADD BL,AH; ADD BL,AL; JMP
        cpu->cycles += 7;
        uint8_t bl = (uint8_t)(rt_lo(cpu->bx) << 1);
        rt_set_hi(&cpu->ax, bl);
        bl = (uint8_t)(bl << 2);
        bl = (uint8_t)(bl + rt_hi(cpu->ax));
        rt_set_lo(&cpu->bx, pdr_add8(cpu, bl, rt_lo(cpu->ax)));
        pdr_poll(cpu, 0x0AF1);
    }
    // MOV AL,BL; DEC SI; CLC; RET
    cpu->cycles += 4;
    rt_set_lo(&cpu->ax, rt_lo(cpu->bx));
    cpu->si = pdr_dec16(cpu, cpu->si);
    rt_clc(cpu);
    rt_ret(cpu, 0);
}

void pdr_0afd(CpuState* cpu) {
    // MOV DH,0; MOV BX,10000; CALL 0B20h
    cpu->cycles += 3;
    rt_set_hi(&cpu->dx, 0);
    cpu->bx = 10000;
    RT_NEAR_CALL(cpu, pdr_print_digit, 0x0B05);
    // MOV BX,1000; CALL 0B20h
    cpu->cycles += 2;
    cpu->bx = 1000;
    RT_NEAR_CALL(cpu, pdr_print_digit, 0x0B0B);
    RT_TAIL(cpu, pdr_0b0b);
}

void pdr_0b0b(CpuState* cpu) {
    // MOV BX,100; CALL 0B20h
    cpu->cycles += 2;
    cpu->bx = 100;
    RT_NEAR_CALL(cpu, pdr_print_digit, 0x0B11);
    // MOV BX,10; CALL 0B20h
    cpu->cycles += 2;
    cpu->bx = 10;
    RT_NEAR_CALL(cpu, pdr_print_digit, 0x0B17);
    // MOV AH,02h; ADD AL,30h; MOV DL,AL; INT 21h; RET
    cpu->cycles += 5;
    rt_set_hi(&cpu->ax, 0x02);
    rt_set_lo(&cpu->ax, pdr_add8(cpu, rt_lo(cpu->ax), 0x30));
    rt_set_lo(&cpu->dx, rt_lo(cpu->ax));
    dos_int(cpu, 0x21);
    rt_ret(cpu, 0);
}

void pdr_0b20(CpuState* cpu) {
    // MOV DL,30h
    cpu->cycles += 1;
    rt_set_lo(&cpu->dx, 0x30);
    for (;;) {
        // SUB AX,BX; JB (out)
        cpu->cycles += 2;
        cpu->ax = pdr_sub16(cpu, cpu->ax, cpu->bx);
        if (cpu->flags & RT_CF) break;
        // INC DL; JMP
        cpu->cycles += 2;
        rt_set_lo(&cpu->dx, pdr_inc8(cpu, rt_lo(cpu->dx)));
        pdr_poll(cpu, 0x0B2B);
    }
    // ADD AX,BX; CMP DH,0; JNZ (print)
    cpu->cycles += 3;
    cpu->ax = pdr_add16(cpu, cpu->ax, cpu->bx);
    pdr_cmp8(cpu, rt_hi(cpu->dx), 0);
    bool print = !(cpu->flags & RT_ZF);
    if (!print) {
        // CMP DL,30h; JZ (RET)
        cpu->cycles += 2;
        pdr_cmp8(cpu, rt_lo(cpu->dx), 0x30);
        print = !(cpu->flags & RT_ZF);
    }
    if (print) {
        // PUSH AX; PUSH DX; MOV AH,02h; INT 21h; POP DX; POP AX; MOV DH,1; INC DI
        cpu->cycles += 8;
        pdr_push16(cpu, cpu->ax);
        pdr_push16(cpu, cpu->dx);
        rt_set_hi(&cpu->ax, 0x02);
        dos_int(cpu, 0x21);
        cpu->dx = pdr_pop16(cpu);
        cpu->ax = pdr_pop16(cpu);
        rt_set_hi(&cpu->dx, 1);
        cpu->di = pdr_inc16(cpu, cpu->di);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void pdr_0b64(CpuState* cpu) {
    // MOV AX,0; MOV ES,AX; LES BX,ES:[018Ch]; IN AL,02h; AND AL,FEh;
    // OR AL,ES:[BX+0Dh]; OUT 02h,AL
    cpu->cycles += 7;
    cpu->ax = 0;
    cpu->es = 0;
    cpu->bx = pdr_read16(cpu, 0, 0x018C);
    cpu->es = pdr_read16(cpu, 0, 0x018E);
    rt_set_lo(&cpu->ax, (uint8_t)(pc98_in8(cpu, 0x02) & 0xFE));
    rt_set_lo(&cpu->ax, pdr_logic8(cpu, rt_lo(cpu->ax) | pdr_read8(cpu, cpu->es, (uint16_t)(cpu->bx + 0x0D))));
    pc98_out8(cpu, 0x02, rt_lo(cpu->ax));
    // MOV AX,0; MOV DS,AX; vector 63h and vector 08h from the copy's header
    cpu->cycles += 10;
    cpu->ax = 0;
    cpu->ds = 0;
    cpu->cx = pdr_read16(cpu, cpu->es, (uint16_t)(cpu->bx + 9));
    cpu->dx = pdr_read16(cpu, cpu->es, (uint16_t)(cpu->bx + 0x0B));
    pdr_put16(cpu, 0x018C, cpu->cx);
    pdr_put16(cpu, 0x018E, cpu->dx);
    cpu->cx = pdr_read16(cpu, cpu->es, (uint16_t)(cpu->bx + 5));
    cpu->dx = pdr_read16(cpu, cpu->es, (uint16_t)(cpu->bx + 7));
    pdr_put16(cpu, 0x0020, cpu->cx);
    pdr_put16(cpu, 0x0022, cpu->dx);
    // MOV AX,CS; MOV DS,AX; MOV AH,49h; INT 21h; RET
    cpu->cycles += 5;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    rt_set_hi(&cpu->ax, 0x49);
    dos_int(cpu, 0x21);
    rt_ret(cpu, 0);
}

void pdr_0c00(CpuState* cpu) {
    // PUSH DX; PUSH DS; PUSH ES; XOR AX,AX; MOV ES,AX; MOV AX,CS; MOV DS,AX; CLI
    cpu->cycles += 8;
    pdr_push16(cpu, cpu->dx);
    pdr_push16(cpu, cpu->ds);
    pdr_push16(cpu, cpu->es);
    cpu->ax = pdr_logic16(cpu, 0);
    cpu->es = 0;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    rt_cli(cpu);
    RT_TAIL(cpu, pdr_0c0c);
}

PdrOnceLogs pdr_once_logs;
void pdr_once_logs_reset() { pdr_once_logs = PdrOnceLogs{}; }

void pdr_0c0c(CpuState* cpu) {
    // Vector 08h saved through AX; IN AL,02h; MOV [0CBDh],AL
    cpu->cycles += 6;
    cpu->ax = pdr_read16(cpu, cpu->es, 0x0020);
    pdr_put16(cpu, PDR_CAL_OLD_INT08, cpu->ax);
    cpu->ax = pdr_read16(cpu, cpu->es, 0x0022);
    pdr_put16(cpu, PDR_CAL_OLD_INT08 + 2, cpu->ax);
    rt_set_lo(&cpu->ax, pc98_in8(cpu, 0x02));
    pdr_put8(cpu, PDR_CAL_OLD_MASK, rt_lo(cpu->ax));
    pdr_pause(cpu, 10, 0x0C22);
    // IN AL,0Ah; MOV [0CBEh],AL; MOV AL,FEh; OUT 02h,AL
    cpu->cycles += 4;
    rt_set_lo(&cpu->ax, pc98_in8(cpu, 0x0A));
    pdr_put8(cpu, PDR_CAL_OLD_SLAVE, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, 0xFE);
    pc98_out8(cpu, 0x02, 0xFE);
    pdr_pause(cpu, 10, 0x0C30);
    // MOV AL,FFh; OUT 0Ah,AL; IN AL,42h; MOV BX,246; TEST AL,20h; JZ
    cpu->cycles += 6;
    pc98_out8(cpu, 0x0A, 0xFF);
    rt_set_lo(&cpu->ax, pc98_in8(cpu, 0x42));
    cpu->bx = 246;
    pdr_logic8(cpu, rt_lo(cpu->ax) & 0x20);
    if (!(cpu->flags & RT_ZF)) {
        // MOV BX,200
        cpu->cycles += 1;
        cpu->bx = 200;
    }
    // MOV AL,36h; OUT 77h,AL
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, 0x36);
    pc98_out8(cpu, 0x77, 0x36);
    pdr_pause(cpu, 10, 0x0C4F);
    // MOV AL,BL; OUT 71h,AL
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, rt_lo(cpu->bx));
    pc98_out8(cpu, 0x71, rt_lo(cpu->bx));
    pdr_pause(cpu, 10, 0x0C58);
    // MOV AL,BH; OUT 71h,AL; vector 08h := CS:0CB5h; STI; MOV AL,20h;
    // MOV DX,50000; MOV BX,0; MOV CX,50000
    cpu->cycles += 9;
    rt_set_lo(&cpu->ax, rt_hi(cpu->bx));
    pc98_out8(cpu, 0x71, rt_hi(cpu->bx));
    pdr_write16(cpu, cpu->es, 0x0020, 0x0CB5);
    pdr_write16(cpu, cpu->es, 0x0022, cpu->cs);
    // STI lets interrupts in after the instruction that follows it: a tick
    // already waiting (the timer kept running after an earlier calibration)
    // meets AL = 20h, so the handler's OUT 00h,AL ends it. Taken before the
    // MOV, it would leave IRQ 0 in service and no tick would ever come again.
    cpu->flags |= RT_IF;
    rt_set_lo(&cpu->ax, 0x20);
    rt_after_sti(cpu);
    cpu->dx = 50000;
    cpu->bx = 0;
    cpu->cx = 50000;
    do {
        // LOOP
        cpu->cycles += 1;
        pdr_poll(cpu, 0x0C76);
    } while (--cpu->cx);
    // MOV CX,DX
    cpu->cycles += 1;
    cpu->cx = cpu->dx;
    do {
        // LOOP
        cpu->cycles += 1;
        pdr_poll(cpu, 0x0C7A);
    } while (--cpu->cx);
    // CLI; MOV AL,[0CBDh]; OUT 02h,AL
    cpu->cycles += 3;
    rt_cli(cpu);
    rt_set_lo(&cpu->ax, pdr_var8(cpu, PDR_CAL_OLD_MASK));
    pc98_out8(cpu, 0x02, rt_lo(cpu->ax));
    pdr_pause(cpu, 10, 0x0C85);
    // MOV AL,[0CBEh]; OUT 0Ah,AL; vector 08h restored through AX (four MOVs);
    // STI; MOV AX,BX; MOV CX,1; CMP AX,2500; JAE (done)
    cpu->cycles += 11;
    rt_set_lo(&cpu->ax, pdr_var8(cpu, PDR_CAL_OLD_SLAVE));
    pc98_out8(cpu, 0x0A, rt_lo(cpu->ax));
    pdr_write16(cpu, cpu->es, 0x0020, pdr_var16(cpu, PDR_CAL_OLD_INT08));
    pdr_write16(cpu, cpu->es, 0x0022, pdr_var16(cpu, PDR_CAL_OLD_INT08 + 2));
    rt_sti(cpu);
    cpu->ax = cpu->bx;
    if (cpu->ax == 0) {
        // No tick came (IRQ 0 not delivered): the loop below would never
        // end. Taken as one tick, the longest delay count.
        cpu->ax = 1;
        cpu->bx = 1;
        if (!pdr_once_logs.no_tick) {
            pdr_once_logs.no_tick = true;
            rt_log("PDR.COM: no timer tick during the delay calibration: taken as 1");
        }
    }
    cpu->cx = 1;
    rt_flags_sub16(cpu, cpu->ax, 2500);
    if (cpu->flags & RT_CF) {
        do {
            // ADD BX,AX; INC CX; CMP BX,2500; JB
            cpu->cycles += 4;
            cpu->bx = pdr_add16(cpu, cpu->bx, cpu->ax);
            cpu->cx = pdr_inc16(cpu, cpu->cx);
            rt_flags_sub16(cpu, cpu->bx, 2500);
            pdr_poll(cpu, 0x0CAF);
        } while (cpu->flags & RT_CF);
    }
    // POP ES; POP DS; POP DX; RET
    cpu->cycles += 4;
    cpu->es = pdr_pop16(cpu);
    cpu->ds = pdr_pop16(cpu);
    cpu->dx = pdr_pop16(cpu);
    rt_ret(cpu, 0);
}

void pdr_0cb5(CpuState* cpu) {
    // INC BX; OUT 00h,AL; IRET
    cpu->cycles += 3;
    cpu->bx = pdr_inc16(cpu, cpu->bx);
    pc98_out8(cpu, 0x00, rt_lo(cpu->ax));
    rt_iret(cpu);
}
