// The resident part: the INT 64h services, the effect player that hands an
// effect's sample to the PCM driver, and the test for the PCM driver.
#include "translated/ja/ppsdrv/ppsdrv.h"

void ppsdrv_0100(CpuState* cpu) {
    // JMP 025Ch
    cpu->cycles += 1;
    RT_TAIL(cpu, pps_install);
}

// CMP AH,value; JZ or JNZ: one test of the service dispatch (true: AH is
// the value).
static bool pps_service_is(CpuState* cpu, uint8_t value) {
    cpu->cycles += 2;
    ppsdrv_cmp8(cpu, rt_hi(cpu->ax), value);
    return rt_je(cpu);
}

// The near call of pps_play for AH=01h and 03h at 0142h; IRET.
static void pps_start_effect(CpuState* cpu) {
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pps_play, 0x0145);
    cpu->cycles += 1;
    rt_iret(cpu);
}

// The tests in the order of the service numbers; the services beyond a
// short jump's reach (00h, 02h, 04h, FFh) as JNZ over a near JMP.
void ppsdrv_0103(CpuState* cpu) {
    // JMP SHORT 010Ch; STI
    cpu->cycles += 2;
    rt_sti(cpu);
    // OR AH,AH; JNZ (next); JMP 01A2h
    cpu->cycles += 2;
    ppsdrv_logic8(cpu, rt_hi(cpu->ax));
    if (rt_je(cpu)) {
        // JMP; CALL check_pdr; JC (IRET); MOV AH,00h; INT 63h; IRET
        cpu->cycles += 2;
        RT_NEAR_CALL(cpu, pps_check_pdr, 0x01A5);
        cpu->cycles += 1;
        if (!rt_jb(cpu)) {
            cpu->cycles += 2;
            rt_set_hi(&cpu->ax, 0x00);
            dos_int(cpu, 0x63);
        }
        cpu->cycles += 1;
        rt_iret(cpu);
        return;
    }
    if (pps_service_is(cpu, 0x01)) {
        pps_start_effect(cpu);
        return;
    }
    if (pps_service_is(cpu, 0x02)) {
        // JMP; CALL check_pdr; JC (absent); MOV AH,02h; INT 63h; IRET;
        // absent: MOV AL,00h; IRET
        cpu->cycles += 2;
        RT_NEAR_CALL(cpu, pps_check_pdr, 0x01AF);
        cpu->cycles += 1;
        if (!rt_jb(cpu)) {
            cpu->cycles += 2;
            rt_set_hi(&cpu->ax, 0x02);
            dos_int(cpu, 0x63);
        } else {
            cpu->cycles += 1;
            rt_set_lo(&cpu->ax, 0x00);
        }
        cpu->cycles += 1;
        rt_iret(cpu);
        return;
    }
    if (pps_service_is(cpu, 0x03)) {
        pps_start_effect(cpu);
        return;
    }
    if (pps_service_is(cpu, 0x04)) {
        // JMP; PUSH CS; POP DS; MOV DX,[01E7h]; MOV CX,[01E9h]; IRET
        cpu->cycles += 6;
        ppsdrv_push16(cpu, cpu->cs);
        cpu->ds = ppsdrv_pop16(cpu);
        cpu->dx = ppsdrv_read16(cpu, cpu->ds, PPS_DATA_OFFSET);
        cpu->cx = ppsdrv_read16(cpu, cpu->ds, PPS_DATA_SIZE);
        rt_iret(cpu);
        return;
    }
    if (pps_service_is(cpu, 0xFF)) {
        // JMP; MOV AL,01h; IRET
        cpu->cycles += 3;
        rt_set_lo(&cpu->ax, 0x01);
        rt_iret(cpu);
        return;
    }
    // Any other AH: PUSH AX; PUSH BX; MOV AH,01h; XOR BX,BX; CALL play
    cpu->cycles += 5;
    ppsdrv_push16(cpu, cpu->ax);
    ppsdrv_push16(cpu, cpu->bx);
    rt_set_hi(&cpu->ax, 0x01);
    cpu->bx = ppsdrv_logic16(cpu, 0x0000);
    RT_NEAR_CALL(cpu, pps_play, 0x013F);
    // POP BX; POP AX; IRET
    cpu->cycles += 3;
    cpu->bx = ppsdrv_pop16(cpu);
    cpu->ax = ppsdrv_pop16(cpu);
    rt_iret(cpu);
}

// POP ES; POP DS; POP SI; POP DX; POP CX; POP BX; POP AX; RET
static void pps_play_end(CpuState* cpu) {
    cpu->cycles += 8;
    cpu->es = ppsdrv_pop16(cpu);
    cpu->ds = ppsdrv_pop16(cpu);
    cpu->si = ppsdrv_pop16(cpu);
    cpu->dx = ppsdrv_pop16(cpu);
    cpu->cx = ppsdrv_pop16(cpu);
    cpu->bx = ppsdrv_pop16(cpu);
    cpu->ax = ppsdrv_pop16(cpu);
    rt_ret(cpu, 0);
}

// From ADD BL,[SI+5]: the summed attenuation, the INT 63h when it is below
// 10h, the seven registers restored, RET.
static void pps_play_tail(CpuState* cpu) {
    // ADD BL,[SI+5]; CMP BL,10h; JAE (skip)
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, ppsdrv_add8(cpu, rt_lo(cpu->bx), ppsdrv_read8(cpu, cpu->ds, (uint16_t)(cpu->si + 5))));
    ppsdrv_cmp8(cpu, rt_lo(cpu->bx), 0x10);
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        dos_int(cpu, 0x63);
    }
    pps_play_end(cpu);
}

void ppsdrv_0146(CpuState* cpu) {
    // CALL check_pdr; JNC (go); RET
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pps_check_pdr, 0x0149);
    cpu->cycles += 1;
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // PUSH AX; PUSH BX; PUSH CX; PUSH DX; PUSH SI; PUSH DS; PUSH ES
    cpu->cycles += 7;
    ppsdrv_push16(cpu, cpu->ax);
    ppsdrv_push16(cpu, cpu->bx);
    ppsdrv_push16(cpu, cpu->cx);
    ppsdrv_push16(cpu, cpu->dx);
    ppsdrv_push16(cpu, cpu->si);
    ppsdrv_push16(cpu, cpu->ds);
    ppsdrv_push16(cpu, cpu->es);
    // MOV DL,AL; XOR DH,DH; MOV SI,CS; MOV DS,SI; MOV ES,SI; SHL DX,1;
    // MOV SI,DX; ADD SI,DX; ADD SI,DX; ADD SI,[01E7h]
    cpu->cycles += 10;
    cpu->dx = rt_lo(cpu->ax);
    cpu->si = cpu->cs;
    cpu->ds = cpu->es = cpu->si;
    cpu->dx = (uint16_t)(cpu->dx << 1);
    cpu->si = (uint16_t)(cpu->dx * 3);
    uint16_t data = ppsdrv_read16(cpu, cpu->ds, PPS_DATA_OFFSET);
    cpu->si = ppsdrv_add16(cpu, cpu->si, data);
    // MOV DX,[SI]; MOV CX,[SI+2]; OR DX,DX; JZ (skip)
    cpu->cycles += 4;
    cpu->dx = ppsdrv_read16(cpu, cpu->ds, cpu->si);
    cpu->cx = ppsdrv_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 2));
    ppsdrv_logic16(cpu, cpu->dx);
    if (cpu->dx != 0) {
        // ADD DX,[01E7h]; MOV AL,E1h; ADD AL,[SI+4]; OR BH,BH; JS (down)
        cpu->cycles += 5;
        cpu->dx = ppsdrv_add16(cpu, cpu->dx, data);
        uint8_t al = ppsdrv_add8(cpu, 0xE1, ppsdrv_read8(cpu, cpu->ds, (uint16_t)(cpu->si + 4)));
        uint8_t bh = rt_hi(cpu->bx);
        ppsdrv_logic8(cpu, bh);
        if (!(bh & 0x80)) {
            // ADD AL,BH; JNC; MOV AL,FFh
            cpu->cycles += 2;
            al = ppsdrv_add8(cpu, al, bh);
            if (rt_jb(cpu)) {
                cpu->cycles += 2;
                al = 0xFF;
            }
        } else {
            // ADD AL,BH; JZ (one); JC (done); one: MOV AL,01h
            cpu->cycles += 3;
            al = ppsdrv_add8(cpu, al, bh);
            if (rt_je(cpu) || !rt_jb(cpu)) {
                cpu->cycles += 1;
                al = 0x01;
            }
        }
        // MOV BH,AL
        cpu->cycles += 1;
        rt_set_lo(&cpu->ax, al);
        rt_set_hi(&cpu->bx, al);
        pps_play_tail(cpu);
        return;
    }
    pps_play_end(cpu);
}

void ppsdrv_0190(CpuState* cpu) { pps_play_tail(cpu); }

void ppsdrv_01c7(CpuState* cpu) {
    // PUSH AX; PUSH BX; PUSH ES; XOR AX,AX; MOV ES,AX; LES BX,ES:[018Ch];
    // CMP word ES:[BX+2],4450h; JNZ (no); CMP byte ES:[BX+4],52h; JZ (out)
    cpu->cycles += 8;
    ppsdrv_push16(cpu, cpu->ax);
    ppsdrv_push16(cpu, cpu->bx);
    ppsdrv_push16(cpu, cpu->es);
    cpu->ax = ppsdrv_logic16(cpu, 0);
    cpu->bx = ppsdrv_read16(cpu, 0, 0x018C);
    cpu->es = ppsdrv_read16(cpu, 0, 0x018E);
    ppsdrv_sub16(cpu, ppsdrv_read16(cpu, cpu->es, (uint16_t)(cpu->bx + 2)), 0x4450);
    bool found = rt_je(cpu);
    if (found) {
        cpu->cycles += 2;
        ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, cpu->es, (uint16_t)(cpu->bx + 4)), 0x52);
        found = rt_je(cpu);
    }
    // Found: the last compare's JZ goes straight to the POPs, its equal
    // result leaving CF clear. Else STC.
    if (!found) {
        cpu->cycles += 1;
        rt_stc(cpu);
    }
    // POP ES; POP BX; POP AX; RET
    cpu->cycles += 4;
    cpu->es = ppsdrv_pop16(cpu);
    cpu->bx = ppsdrv_pop16(cpu);
    cpu->ax = ppsdrv_pop16(cpu);
    rt_ret(cpu, 0);
}
