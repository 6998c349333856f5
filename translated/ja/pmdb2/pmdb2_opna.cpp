// OPNA register access: the three write routines (first bank, second bank,
// current bank), the read of the SSG mixer, the timer set-up, the bar
// counters and the silencing of the whole board.
//
// Every status wait below reads the chip until its busy bit is clear. The
// board here never reports busy, so each wait passes at its first read. Each
// read is an IN, which raises the progress counter, so the idle-loop skip
// never matches such a loop: a wait costs one pass per read, and nothing
// relies on the skip.
#include "translated/ja/pmdb2/pmdb2.h"

// IN AL,DX; TEST AL,80h; JNZ back (a polling point at poll_at) until the
// chip's busy bit is clear.
void pmdb2_wait_ready(CpuState* cpu, uint16_t poll_at) {
    for (;;) {
        cpu->cycles += 3;
        uint8_t status = pc98_in8(cpu, cpu->dx);
        rt_set_al(cpu, status);
        pmdb2_logic8(cpu, status & 0x80);
        pmdb2_poll(cpu, poll_at);
        if (rt_jz(cpu)) return;
    }
}

// LOOP $ with CX passes (0 gives 65536), each pass a polling point; CX = 0 after.
void pmdb2_delay(CpuState* cpu, uint16_t poll_at) {
    do {
        cpu->cycles += 1;
        pmdb2_poll(cpu, poll_at);
        cpu->cx = (uint16_t)(cpu->cx - 1);
    } while (cpu->cx);
}

// From MOV BX,DX on: the address write after the status wait, the delay,
// DX := the data port. The caller has pushed its registers.
static void address_phase(CpuState* cpu, uint16_t address_word, uint16_t data_word,
                          uint16_t poll_status, uint16_t poll_delay) {
    // MOV BX,DX; MOV DX,[address]; PUSHF; CLI
    cpu->bx = cpu->dx;
    cpu->dx = pmdb2_var16(cpu, address_word);
    rt_pushf(cpu);
    rt_cli(cpu);
    pmdb2_wait_ready(cpu, poll_status);
    // MOV AL,BH; OUT DX,AL; PUSH CX; MOV CX,[31EAh]
    cpu->cycles += 4;
    rt_set_al(cpu, rt_hi(cpu->bx));
    pc98_out8(cpu, cpu->dx, rt_al(cpu));
    pmdb2_push16(cpu, cpu->cx);
    cpu->cx = pmdb2_var16(cpu, PMD_WRITE_DELAY);
    pmdb2_delay(cpu, poll_delay);
    // POP CX; MOV DX,[data]
    cpu->cycles += 2;
    cpu->cx = pmdb2_pop16(cpu);
    cpu->dx = pmdb2_var16(cpu, data_word);
}

// MOV AL,BL; OUT DX,AL; POPF: the data write, interrupts back as at entry.
static void data_phase(CpuState* cpu) {
    cpu->cycles += 3;
    rt_set_al(cpu, rt_lo(cpu->bx));
    pc98_out8(cpu, cpu->dx, rt_al(cpu));
    rt_popf_irq(cpu);
}

// First bank: register DH := DL; all registers and flags kept.
void pmdb2_2107(CpuState* cpu) {
    // PUSH AX; PUSH DX; PUSH BX
    cpu->cycles += 7;
    pmdb2_push16(cpu, cpu->ax);
    pmdb2_push16(cpu, cpu->dx);
    pmdb2_push16(cpu, cpu->bx);
    address_phase(cpu, PMD_PORT_ADDRESS1, PMD_PORT_DATA1, 0x2115, 0x211F);
    data_phase(cpu);
    // POP BX; POP DX; POP AX; RET
    cpu->cycles += 4;
    cpu->bx = pmdb2_pop16(cpu);
    cpu->dx = pmdb2_pop16(cpu);
    cpu->ax = pmdb2_pop16(cpu);
    rt_ret(cpu, 0);
}

// Second bank: register DH := DL; all registers and flags kept.
void pmdb2_212e(CpuState* cpu) {
    // PUSH AX; PUSH BX; PUSH DX
    cpu->cycles += 7;
    pmdb2_push16(cpu, cpu->ax);
    pmdb2_push16(cpu, cpu->bx);
    pmdb2_push16(cpu, cpu->dx);
    address_phase(cpu, PMD_PORT_ADDRESS2, PMD_PORT_DATA2, 0x213C, 0x2146);
    data_phase(cpu);
    // POP DX; POP BX; POP AX; RET
    cpu->cycles += 4;
    cpu->dx = pmdb2_pop16(cpu);
    cpu->bx = pmdb2_pop16(cpu);
    cpu->ax = pmdb2_pop16(cpu);
    rt_ret(cpu, 0);
}

// The last restores of the current-bank write: POP DX; POP BX; POP AX; RET.
void pmdb2_2178(CpuState* cpu) {
    cpu->cycles += 4;
    cpu->dx = pmdb2_pop16(cpu);
    cpu->bx = pmdb2_pop16(cpu);
    cpu->ax = pmdb2_pop16(cpu);
    rt_ret(cpu, 0);
}

// The data write of the current-bank write with the value in BL, the flags
// word and DX, BX, AX of its caller on the stack.
void pmdb2_2174(CpuState* cpu) {
    data_phase(cpu);
    RT_TAIL(cpu, pmdb2_2178);
}

// Current bank (ports 3132h/3134h): register DH := DL; all kept.
void pmdb2_2155(CpuState* cpu) {
    cpu->cycles += 7;
    pmdb2_push16(cpu, cpu->ax);
    pmdb2_push16(cpu, cpu->bx);
    pmdb2_push16(cpu, cpu->dx);
    address_phase(cpu, PMD_PORT_ADDRESS, PMD_PORT_DATA, 0x2163, 0x216D);
    RT_TAIL(cpu, pmdb2_2174);
}

// AL := first-bank register 07h; DX and CX kept, flags changed. The caller
// has disabled interrupts.
void pmdb2_217c(CpuState* cpu) {
    // PUSH DX; MOV DX,[318Ch]
    cpu->cycles += 2;
    pmdb2_push16(cpu, cpu->dx);
    cpu->dx = pmdb2_var16(cpu, PMD_PORT_ADDRESS1);
    pmdb2_wait_ready(cpu, 0x2184);
    // MOV AL,07h; OUT DX,AL; PUSH CX; MOV CX,[31EAh]
    cpu->cycles += 4;
    rt_set_al(cpu, 0x07);
    pc98_out8(cpu, cpu->dx, 0x07);
    pmdb2_push16(cpu, cpu->cx);
    cpu->cx = pmdb2_var16(cpu, PMD_WRITE_DELAY);
    pmdb2_delay(cpu, 0x218E);
    // POP CX; MOV DX,[318Eh]; IN AL,DX; POP DX; RET
    cpu->cycles += 5;
    cpu->cx = pmdb2_pop16(cpu);
    cpu->dx = pmdb2_var16(cpu, PMD_PORT_DATA1);
    rt_set_al(cpu, pc98_in8(cpu, cpu->dx));
    cpu->dx = pmdb2_pop16(cpu);
    rt_ret(cpu, 0);
}

// Bar counters: 31B2h := AL, 31B0h := AL, 31B1h := 60h.
void pmdb2_203d(CpuState* cpu) {
    cpu->cycles += 4;
    pmdb2_put8(cpu, PMD_BAR_STEP, rt_al(cpu));
    pmdb2_put8(cpu, PMD_BAR, rt_al(cpu));
    pmdb2_put8(cpu, PMD_BAR_LENGTH, 0x60);
    rt_ret(cpu, 0);
}

// Timers: timer B from the tempo 200, timer A 0, both loaded and enabled
// with their flags reset; then the bar counters from 0.
void pmdb2_201d(CpuState* cpu) {
    // PUSHF; CLI; MOV BYTE [31ADh],0C8h; CALL 2A97h
    cpu->cycles += 4;
    rt_pushf(cpu);
    rt_cli(cpu);
    pmdb2_put8(cpu, PMD_TIMER_B, 0xC8);
    RT_NEAR_CALL(cpu, pmd_reload_timer_b, 0x2027);
    // MOV DX,2500h; CALL 2107h
    cpu->cycles += 2;
    cpu->dx = 0x2500;
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x202D);
    // MOV DX,2400h; CALL 2107h
    cpu->cycles += 2;
    cpu->dx = 0x2400;
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x2033);
    // MOV DH,27h; MOV DL,3Fh; CALL 2107h
    cpu->cycles += 3;
    cpu->dx = 0x273F;
    RT_NEAR_CALL(cpu, pmd_write_opna, 0x203A);
    // POPF; XOR AL,AL, then on into the bar counters
    cpu->cycles += 2;
    rt_popf_irq(cpu);
    rt_set_al(cpu, 0);
    pmdb2_logic8(cpu, 0);
    RT_TAIL(cpu, pmdb2_203d);
}

// The silencing from the jump back to the next list byte: AH = banks left,
// BX = the next byte of the operator list.
static void silence_from(CpuState* cpu, int at_list);

void pmdb2_2049(CpuState* cpu) {
    // MOV AH,2; CALL 0AC2h
    cpu->cycles += 2;
    rt_set_ah(cpu, 2);
    RT_NEAR_CALL(cpu, pmd_select_bank1, 0x204E);
    silence_from(cpu, 0);
}

void pmdb2_2072(CpuState* cpu) { silence_from(cpu, 1); }

static void silence_from(CpuState* cpu, int at_list) {
    if (at_list) goto next_jump;
bank:
    // CMP BYTE [31B8h],1; JNZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_FM_EFFECT_ON), 1);
    if (rt_jz(cpu)) {
        // CMP AH,1; JNZ
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, rt_ah(cpu), 1);
        if (rt_jz(cpu)) {
            // MOV BX,20FEh; JMP
            cpu->cycles += 2;
            cpu->bx = PMD_SILENCE_LIST_FM_EFFECT;
            goto list;
        }
    }
    // MOV BX,20F1h
    cpu->cycles += 1;
    cpu->bx = PMD_SILENCE_LIST;
list:
    // MOV DH,[BX]; INC BX; CMP DH,0FFh; JZ
    cpu->cycles += 4;
    rt_set_dh(cpu, pmdb2_var8(cpu, cpu->bx));
    cpu->bx = pmdb2_inc16(cpu, cpu->bx);
    pmdb2_cmp8(cpu, rt_dh(cpu), 0xFF);
    if (rt_jz(cpu)) goto bank_done;
    // ADD DH,80h; MOV DL,0FFh; CALL 2155h
    cpu->cycles += 3;
    rt_set_dh(cpu, pmdb2_add8(cpu, rt_dh(cpu), 0x80));
    rt_set_dl(cpu, 0xFF);
    RT_NEAR_CALL(cpu, pmd_write_opna_cur, 0x2072);
next_jump:
    // JMP back to the next list byte
    cpu->cycles += 1;
    pmdb2_poll(cpu, 0x2072);
    goto list;
bank_done:
    // CALL 0AAEh
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pmd_select_bank2, 0x2077);
    // DEC AH; JNZ
    cpu->cycles += 2;
    rt_set_ah(cpu, pmdb2_dec8(cpu, rt_ah(cpu)));
    pmdb2_poll(cpu, 0x2079);
    if (rt_jnz(cpu)) goto bank;

    // Key-off of FM channels 1-3. MOV DX,2800h; MOV CX,3
    cpu->cycles += 2;
    cpu->dx = 0x2800;
    cpu->cx = 3;
    for (;;) {
        // CALL 2107h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_write_opna, 0x2084);
        // INC DL; LOOP
        cpu->cycles += 2;
        rt_set_dl(cpu, pmdb2_inc8(cpu, rt_dl(cpu)));
        pmdb2_poll(cpu, 0x2086);
        if (--cpu->cx == 0) break;
    }
    // Key-off of FM channels 4-6, without 6 while the FM effect plays there.
    // MOV DX,2804h; MOV CX,3; CMP BYTE [31B8h],1; JNZ
    cpu->cycles += 4;
    cpu->dx = 0x2804;
    cpu->cx = 3;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_FM_EFFECT_ON), 1);
    if (rt_jz(cpu)) {
        // DEC CX
        cpu->cycles += 1;
        cpu->cx = pmdb2_dec16(cpu, cpu->cx);
    }
    for (;;) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pmd_write_opna, 0x2099);
        cpu->cycles += 2;
        rt_set_dl(cpu, pmdb2_inc8(cpu, rt_dl(cpu)));
        pmdb2_poll(cpu, 0x209B);
        if (--cpu->cx == 0) break;
    }

    // SSG mixer. CMP BYTE [073Ah],0; JNZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_OWN_EFFECT_STATE), 0);
    if (rt_jz(cpu)) {
        // CMP BYTE [3149h],0; JZ
        cpu->cycles += 2;
        pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_EFFECT_DRIVER), 0);
        if (rt_jnz(cpu)) {
            // MOV AH,0; INT 64h: the effect driver stops its effect
            cpu->cycles += 2;
            rt_set_ah(cpu, 0);
            dos_int(cpu, 0x64);
        }
        // MOV DX,07BFh; CALL 2107h
        cpu->cycles += 2;
        cpu->dx = 0x07BF;
        RT_NEAR_CALL(cpu, pmd_write_opna, 0x20B5);
        // JMP
        cpu->cycles += 1;
    } else {
        // An own effect plays on channel C: keep its two bits.
        // PUSHF; CLI; CALL 217Ch
        cpu->cycles += 3;
        rt_pushf(cpu);
        rt_cli(cpu);
        RT_NEAR_CALL(cpu, pmd_read_ssg_mixer, 0x20BC);
        // AND AL,3Fh; OR AL,9Bh; MOV DH,07h; MOV DL,AL; CALL 2107h
        cpu->cycles += 5;
        rt_set_al(cpu, rt_al(cpu) & 0x3F);
        rt_set_al(cpu, rt_al(cpu) | 0x9B);
        pmdb2_logic8(cpu, rt_al(cpu));
        rt_set_dh(cpu, 0x07);
        rt_set_dl(cpu, rt_al(cpu));
        RT_NEAR_CALL(cpu, pmd_write_opna, 0x20C9);
        // POPF
        cpu->cycles += 1;
        rt_popf_irq(cpu);
    }

    // ADPCM reset unless there is no ADPCM memory or an ADPCM effect plays.
    // CMP BYTE [31DEh],1; JZ; CMP BYTE [31BAh],0; JNZ
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_ADPCM_STATE), 1);
    if (rt_jz(cpu)) goto done;
    cpu->cycles += 2;
    pmdb2_cmp8(cpu, pmdb2_var8(cpu, PMD_ADPCM_EFFECT_ON), 0);
    if (rt_jnz(cpu)) goto done;
    // MOV DX,0100h; CALL 212Eh (and three more)
    cpu->cycles += 2;
    cpu->dx = 0x0100;
    RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x20DE);
    cpu->cycles += 2;
    cpu->dx = 0x0001;
    RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x20E4);
    cpu->cycles += 2;
    cpu->dx = 0x1080;
    RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x20EA);
    cpu->cycles += 2;
    cpu->dx = 0x1018;
    RT_NEAR_CALL(cpu, pmd_write_opna_ext, 0x20F0);
done:
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
