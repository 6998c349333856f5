// The ninth stage's end with the burst of nine pieces (the burst itself is
// one of the raiders the overlay shares with the fourth stage's).
#include "translated/ja/enemy9/enemy9.h"

// enemy9_37af: the carried kind dropped, mode 1/1, the burst of nine; it
// ends with its own RETF.
void enemy9_37af(CpuState* cpu) {
    // CALL 0032h; CALL 07A1h
    if (enemy9_call(cpu, enemylib_save_host_regs, 0x37B2)) return;
    if (enemy9_call(cpu, enemylib_drop_carried, 0x37B5)) return;
    // MOV AL,1; MOV AH,1; CALL 074Ah; CALL 37C0h
    if (enemy9_set_mode(cpu, 0x0101, 0x37BC)) return;
    if (enemy9_call(cpu, enemy9_37c0, 0x37BF)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
