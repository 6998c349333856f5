// The fourth stage's closing: five texts through the main program's text
// service, each from the registers of the far call with its own row, then
// the end of the object that runs it.
#include "translated/ja/enemy4/enemy4.h"

// The Japanese build's texts: SI (the text in the image), CX, BX, DX, DI.
const Enemy4TextRow enemy4_closing_rows[ENEMY4_CLOSING_TEXTS] = {
    {0x41EA, 0x0008, 0x040F, 0x0303, 0x0014}, {0x41A9, 0x0012, 0x010A, 0x0103, 0x0032},
    {0x430E, 0x000A, 0x030E, 0x0303, 0x0014}, {0x41B7, 0x000C, 0x020D, 0x0103, 0x0032},
    {0x438A, 0x0008, 0x030F, 0x0303, 0x0014},
};

// The calls of service 34 return to these offsets.
static const uint16_t enemy4_closing_returns[ENEMY4_CLOSING_TEXTS] = {0x3E29, 0x3E49, 0x3E69, 0x3E89, 0x3EA9};

void enemy4_closing_body(CpuState* cpu, const Enemy4TextRow* rows) {
    // CALL 0032h; PUSHA; PUSH DS; PUSH ES
    if (enemy4_call(cpu, enemylib_save_host_regs, 0x3E0C)) return;
    cpu->cycles += 3;
    rt_pusha(cpu);
    enemy4_push16(cpu, cpu->ds);
    enemy4_push16(cpu, cpu->es);
    for (int k = 0; k < ENEMY4_CLOSING_TEXTS; k++) {
        if (k > 0) {
            // POP ES; POP DS; POPA; PUSHA; PUSH DS; PUSH ES
            cpu->cycles += 6;
            cpu->es = enemy4_pop16(cpu);
            cpu->ds = enemy4_pop16(cpu);
            rt_popa(cpu);
            rt_pusha(cpu);
            enemy4_push16(cpu, cpu->ds);
            enemy4_push16(cpu, cpu->es);
        }
        // MOV AX,CS; MOV DS,AX; MOV SI,text; MOV DI,n; MOV AX,22h;
        // MOV BH,n; MOV BL,n; MOV CX,n; MOV DX,n; CALL 0016h
        cpu->cycles += 9;
        cpu->ax = cpu->cs;
        cpu->ds = cpu->ax;
        cpu->si = rows[k].si;
        cpu->di = rows[k].di;
        cpu->ax = 0x22;
        cpu->bx = rows[k].bx;
        cpu->cx = rows[k].cx;
        cpu->dx = rows[k].dx;
        if (enemy4_call(cpu, enemylib_call_host, enemy4_closing_returns[k])) return;
    }
    // POP ES; POP DS; POPA; CALL 093Eh; CALL 07A1h; CALL 083Ah
    cpu->cycles += 3;
    cpu->es = enemy4_pop16(cpu);
    cpu->ds = enemy4_pop16(cpu);
    rt_popa(cpu);
    if (enemy4_call(cpu, enemylib_sweep_reset_above46, 0x3EAF)) return;
    if (enemy4_call(cpu, enemylib_drop_carried, 0x3EB2)) return;
    if (enemy4_call(cpu, enemylib_become_type23, 0x3EB5)) return;
    // MOV DL,7; MOV AX,9; CALL 0016h
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, 7);
    cpu->ax = 9;
    if (enemy4_call(cpu, enemylib_call_host, 0x3EBD)) return;
    // PUSH DX; MOV DX,9C04h; MOV AX,0Fh; CALL 0016h
    cpu->cycles += 3;
    enemy4_push16(cpu, cpu->dx);
    cpu->dx = 0x9C04;
    cpu->ax = 0x0F;
    if (enemy4_call(cpu, enemylib_call_host, 0x3EC7)) return;
    // POP DX; RETF
    cpu->cycles += 2;
    cpu->dx = enemy4_pop16(cpu);
    rt_retf(cpu, 0);
}

// enemy4_3e09: the closing with the Japanese build's texts.
void enemy4_3e09(CpuState* cpu) { enemy4_closing_body(cpu, enemy4_closing_rows); }
