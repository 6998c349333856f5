// The opening's text layer as a mask over the graphics: the user-defined
// 16x16 glyphs written into the character generator's RAM at start, rows and
// rectangles of double-width cells in text VRAM (attribute 01h: shown,
// black), the bars at the top and bottom and the wipe through sixteen glyphs.
#include "translated/ja/op/op_second_half.h"

enum : uint16_t { OP_TEXT_SEG = 0xA000, OP_TEXT_ATTRS = 0x2000 };

// The glyph file into the CG RAM: a 402-paragraph block, the LZSS file
// unpacked into it, 189 records of a code word and 32 bytes of rows.
void op_10c2(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AH,48h; MOV BX,0192h; INT 21h; JC done
    cpu->cycles += 7;
    op_push_all(cpu);
    rt_set_ah(cpu, 0x48);
    cpu->bx = 0x0192;
    dos_int(cpu, 0x21);
    if (rt_jc(cpu)) goto done;
    // MOV ES,AX; MOV DI,0; CALL 0834h
    cpu->cycles += 3;
    cpu->es = cpu->ax;
    cpu->di = 0;
    RT_NEAR_CALL(cpu, op_0834, 0x10D7);
    // JC done
    cpu->cycles += 1;
    if (rt_jc(cpu)) goto done;
    // MOV DS,AX; MOV SI,0; MOV AH,0Dh; INT 18h; MOV AL,0Bh; OUT 68h,AL; MOV
    // CX,189
    cpu->cycles += 7;
    cpu->ds = cpu->ax;
    cpu->si = 0;
    rt_set_ah(cpu, 0x0D);
    dos_int(cpu, 0x18);
    rt_set_al(cpu, 0x0B);
    pc98_out8(cpu, 0x68, rt_al(cpu));
    cpu->cx = 189;
    do {
        // LODSW; CALL 1109h
        cpu->cycles += 2;
        op_lodsw(cpu);
        RT_NEAR_CALL(cpu, op_1109, 0x10EE);
        // ADD SI,32; LOOP
        cpu->cycles += 2;
        cpu->si = op_add16(cpu, cpu->si, 32);
        op_poll(cpu, 0x10F1);
    } while (--cpu->cx != 0);
    // MOV AL,0Ah; OUT 68h,AL; MOV AH,0Ch; INT 18h; PUSH DS; POP ES; MOV
    // AH,49h; INT 21h
    cpu->cycles += 8;
    rt_set_al(cpu, 0x0A);
    pc98_out8(cpu, 0x68, rt_al(cpu));
    rt_set_ah(cpu, 0x0C);
    dos_int(cpu, 0x18);
    cpu->es = cpu->ds;
    rt_set_ah(cpu, 0x49);
    dos_int(cpu, 0x21);
done:
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    op_pop_all(cpu);
    rt_ret(cpu, 0);
}

// One glyph: code AX (second byte to port A1h, first byte - 20h to A3h), the
// 16 rows at DS:SI, left halves with bit 5 of the line port set.
void op_1109(CpuState* cpu) {
    // PUSHF; PUSH AX; PUSH CX; PUSH DX; PUSH SI; CLD; OUT A1h,AL; MOV AL,AH;
    // SUB AL,20h; OUT A3h,AL; MOV DL,0; MOV CX,16
    cpu->cycles += 12;
    rt_pushf(cpu);
    op_push16(cpu, cpu->ax);
    op_push16(cpu, cpu->cx);
    op_push16(cpu, cpu->dx);
    op_push16(cpu, cpu->si);
    rt_cld(cpu);
    pc98_out8(cpu, 0xA1, rt_al(cpu));
    rt_set_al(cpu, op_sub8(cpu, rt_hi(cpu->ax), 0x20));
    pc98_out8(cpu, 0xA3, rt_al(cpu));
    rt_set_lo(&cpu->dx, 0);
    cpu->cx = 16;
    do {
        cpu->cycles += 11;
        // MOV AL,DL; OR AL,20h; OUT A5h,AL; LODSW; OUT A9h,AL; MOV AL,DL; OUT
        // A5h,AL; MOV AL,AH; OUT A9h,AL; INC DL (CF of the OR kept); LOOP
        uint8_t row = rt_lo(cpu->dx);
        rt_set_al(cpu, op_logic8(cpu, (uint8_t)(row | 0x20)));
        pc98_out8(cpu, 0xA5, rt_al(cpu));
        op_lodsw(cpu);
        pc98_out8(cpu, 0xA9, rt_al(cpu));
        rt_set_al(cpu, row);
        pc98_out8(cpu, 0xA5, row);
        rt_set_al(cpu, rt_hi(cpu->ax));
        pc98_out8(cpu, 0xA9, rt_al(cpu));
        rt_set_lo(&cpu->dx, op_inc8(cpu, row));
        op_poll(cpu, 0x112F);
    } while (--cpu->cx != 0);
    cpu->cycles += 6;
    cpu->si = op_pop16(cpu);
    cpu->dx = op_pop16(cpu);
    cpu->cx = op_pop16(cpu);
    cpu->ax = op_pop16(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// The code in text-VRAM form: bytes exchanged, the new low byte minus 20h.
static uint16_t op_text_form(uint16_t code) {
    return (uint16_t)(((code & 0xFF) << 8) | (uint8_t)((code >> 8) - 0x20));
}

// CX double-width cells of code DX from ES:DI, attribute 01h in both halves
// through ES:SI (BP = 4).
static void op_cells(CpuState* cpu, uint16_t poll_ip) {
    do {
        // MOV AX,DX; STOSW; OR AL,80h; STOSW; MOV byte ES:[SI],01h; MOV byte
        // ES:[SI+2],01h; ADD SI,BP; LOOP. ADD SI,BP replaces all the flags
        // of the OR; its own reach the polling point.
        cpu->cycles += 8;
        cpu->ax = cpu->dx;
        op_stosw(cpu);
        rt_set_al(cpu, (uint8_t)(rt_al(cpu) | 0x80));
        op_stosw(cpu);
        op_write8(cpu, cpu->es, cpu->si, 0x01);
        op_write8(cpu, cpu->es, (uint16_t)(cpu->si + 2), 0x01);
        cpu->si = op_add16(cpu, cpu->si, cpu->bp);
        op_poll(cpu, poll_ip);
    } while (--cpu->cx != 0);
}

void op_1166(CpuState* cpu) {
    cpu->cycles += 11;
    rt_pushf(cpu);
    rt_pusha(cpu);
    op_push16(cpu, cpu->es);
    rt_cld(cpu);
    cpu->es = OP_TEXT_SEG;
    cpu->si = (uint16_t)(cpu->di + OP_TEXT_ATTRS);
    cpu->bp = 4;
    cpu->cx = 40;
    cpu->dx = op_text_form(cpu->dx);
    op_cells(cpu, 0x1192);
    cpu->cycles += 5;
    cpu->es = op_pop16(cpu);
    rt_popa(cpu);
    cpu->di = (uint16_t)(cpu->di + 160);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// The bars: rows 0-2 of 7640h, row 3 of 7632h, row 21 of 7642h, rows 22-24
// of 7650h; rows 4 to 20 stay as they are.
void op_1137(CpuState* cpu) {
    static const struct {
        uint16_t code, ret;
    } rows[8] = {{0x7640, 0x1142}, {0x7640, 0x1145}, {0x7640, 0x1148}, {0x7632, 0x114E},
                 {0x7642, 0x1157}, {0x7650, 0x115D}, {0x7650, 0x1160}, {0x7650, 0x1163}};
    // PUSHF; PUSHA; MOV DI,0
    cpu->cycles += 3;
    rt_pushf(cpu);
    rt_pusha(cpu);
    cpu->di = 0;
    for (int i = 0; i < 8; i++) {
        // [MOV DI,0D20h;] [MOV DX,code;] CALL 1166h: the row routine keeps
        // DX, so a row of the code before loads none (the returns are three
        // bytes apart there).
        cpu->cycles += 1;
        if (i == 4) {
            cpu->cycles += 1;
            cpu->di = 0x0D20;
        }
        if (i == 0 || rows[i].code != rows[i - 1].code) {
            cpu->cycles += 1;
            cpu->dx = rows[i].code;
        }
        RT_NEAR_CALL(cpu, op_1166, rows[i].ret);
    }
    cpu->cycles += 3;
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// BX rows of CX double-width cells of code AX from text offset DI.
void op_119c(CpuState* cpu) {
    cpu->cycles += 11;
    rt_pushf(cpu);
    rt_pusha(cpu);
    op_push16(cpu, cpu->es);
    rt_cld(cpu);
    cpu->es = OP_TEXT_SEG;
    cpu->bp = 4;
    cpu->ax = op_text_form(cpu->ax);
    cpu->dx = cpu->ax;
    cpu->si = (uint16_t)(cpu->di + OP_TEXT_ATTRS);
    do {
        cpu->cycles += 3;
        op_push16(cpu, cpu->cx);
        op_push16(cpu, cpu->si);
        op_push16(cpu, cpu->di);
        op_cells(cpu, 0x11C9);
        cpu->cycles += 7;
        cpu->di = op_pop16(cpu);
        cpu->si = op_pop16(cpu);
        cpu->cx = op_pop16(cpu);
        cpu->di = (uint16_t)(cpu->di + 160);
        cpu->si = (uint16_t)(cpu->si + 160);
        cpu->bx = op_dec16(cpu, cpu->bx);
        op_poll(cpu, 0x11D7);
    } while (cpu->bx != 0);
    cpu->cycles += 4;
    cpu->es = op_pop16(cpu);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// The whole text screen covered with glyph 7630h, the text display off
// meanwhile.
void op_11dd(CpuState* cpu) {
    cpu->cycles += 9;
    rt_pushf(cpu);
    rt_pusha(cpu);
    rt_set_ah(cpu, 0x0D);
    dos_int(cpu, 0x18);
    // XOR DI,DI: its flags reach the rectangle's PUSHF
    cpu->di = op_logic16(cpu, 0);
    cpu->cx = 40;
    cpu->ax = 0x7630;
    cpu->bx = 25;
    RT_NEAR_CALL(cpu, op_119c, 0x11F1);
    cpu->cycles += 5;
    rt_set_ah(cpu, 0x0C);
    dos_int(cpu, 0x18);
    rt_popa(cpu);
    rt_popf_irq(cpu);
    rt_ret(cpu, 0);
}

// The wipe: glyphs 7621h to 7630h in turn over the rectangle DI, CX, BX, each
// for DX ticks; CF = 1 at the first skip.
void op_2ee1(CpuState* cpu) {
    cpu->cycles += 2;
    rt_pusha(cpu);
    cpu->ax = 0x7621;
    for (;;) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, op_119c, 0x2EE8);
        cpu->cycles += 1;
        cpu->ax = op_inc16(cpu, cpu->ax);
        // The wait for DX as it is: no MOV DX of its own (the stated polling
        // point 2F02h leaves no room for one).
        op_tick_wait_dx(cpu, 0x2F02);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, op_0277, 0x2F09);
        cpu->cycles += 1;
        if (rt_jc(cpu)) goto done;
        cpu->cycles += 2;
        op_sub16(cpu, cpu->ax, 0x7631);
        op_poll(cpu, 0x2F0E);
        if (!rt_jz(cpu)) continue;
        cpu->cycles += 1;
        rt_clc(cpu);
        break;
    }
done:
    cpu->cycles += 2;
    rt_popa(cpu);
    rt_ret(cpu, 0);
}
