// The text plane of the rolling text: the block move that raises every row
// of the code plane by one.
#include "translated/ja/vorada/vorada.h"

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
