// The text plane of the rolling text: its reset (the text display
// controller's 25-row set-up, 26 rows of white spaces) and the block move
// that raises every row of the code plane by one.
#include "translated/ja/vorada/vorada.h"

// vorada_text_reset: ports 76h, 70h, 72h, 74h, 78h, 7Ah in this order, then
// rows 0-25 filled with spaces of attribute E1h. All registers kept.
void vorada_31db(CpuState* cpu) {
    static const uint8_t setup[6][2] = {{0x76, 0x00}, {0x70, 0x00}, {0x72, 0x0F},
                                        {0x74, 0x10}, {0x78, 0x00}, {0x7A, 0x18}};
    // PUSHA; PUSH DS; PUSH ES; six times MOV AL,v; OUT p,AL
    cpu->cycles += 15;
    vorada_save_all(cpu);
    for (const uint8_t* w : setup) {
        rt_set_al(cpu, w[1]);
        pc98_out8(cpu, w[0], rt_al(cpu));
    }
    // MOV AX,A000h; MOV ES,AX; XOR DI,DI; MOV AX,0020h; MOV BX,2000h; MOV DX,1AE1h
    cpu->cycles += 6;
    cpu->ax = 0xA000;
    cpu->es = cpu->ax;
    cpu->di = vorada_logic16(cpu, 0);
    cpu->ax = 0x0020;
    cpu->bx = 0x2000;
    cpu->dx = 0x1AE1;
    do {
        // MOV CX,80
        cpu->cycles += 1;
        cpu->cx = 80;
        do {
            // MOV ES:[BX+DI],DL; STOSW; LOOP
            cpu->cycles += 3;
            vorada_write8(cpu, cpu->es, (uint16_t)(cpu->bx + cpu->di), rt_lo(cpu->dx));
            vorada_stosw(cpu);
            vorada_poll(cpu, 0x320D);
        } while (--cpu->cx);
        // DEC DH; JNZ (the row)
        cpu->cycles += 2;
        rt_set_hi(&cpu->dx, vorada_dec8(cpu, rt_hi(cpu->dx)));
        vorada_poll(cpu, 0x3211);
    } while (!rt_jz(cpu));
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    vorada_restore_all_ret(cpu);
}

// vorada_text_shift_up: rows 1-48 of the code plane (A000:00A0h, 3840
// words) move to rows 0-47; the attributes stay. All registers kept.
void vorada_3217(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CLD; MOV AX,A000h; MOV DS,AX; MOV ES,AX
    cpu->cycles += 7;
    vorada_save_all(cpu);
    rt_cld(cpu);
    cpu->ax = 0xA000;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    // MOV SI,00A0h; MOV DI,0; MOV CX,0F00h; REP MOVSW
    cpu->cycles += 4;
    cpu->si = 0x00A0;
    cpu->di = 0;
    cpu->cx = 0x0F00;
    rt_rep_movsw(cpu);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    vorada_restore_all_ret(cpu);
}
