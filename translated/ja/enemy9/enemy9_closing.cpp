// The ninth stage's closing: three texts through the main program's text
// service, each from the registers of the far call with its own row, then
// the end of the object that runs it: the sweep, the drop, service 9, the
// state bytes, mode 4/4 and service 15.
#include "translated/ja/enemy9/enemy9.h"

// The Japanese build's texts: SI (the text in the image), BX, CX, DX, DI.
const Enemy9TextRow enemy9_closing_rows[ENEMY9_CLOSING_TEXTS] = {
    {0x413F, 0x0211, 0x0004, 0x0303, 0x0014},
    {0x4129, 0x010A, 0x0012, 0x0103, 0x0032},
    {0x4174, 0x0211, 0x0004, 0x0303, 0x0014},
};

// The calls of service 34 return to these offsets.
static const uint16_t enemy9_closing_returns[ENEMY9_CLOSING_TEXTS] = {0x3D2C, 0x3D4C, 0x3D6C};

// MOV DI,n; MOV AX,22h; MOV BH,n; MOV BL,n; MOV CX,n; MOV DX,n; CALL 0016h:
// the registers of one text after SI. Nonzero: return at once.
static int enemy9_text_call(CpuState* cpu, const Enemy9TextRow* row, uint16_t ret) {
    cpu->cycles += 6;
    cpu->di = row->di;
    cpu->ax = 0x22;
    cpu->bx = row->bx;
    cpu->cx = row->cx;
    cpu->dx = row->dx;
    return enemy9_call(cpu, enemylib_call_host, ret);
}

void enemy9_closing_body(CpuState* cpu, const Enemy9TextRow* rows, Enemy9ClosingStart start) {
    if (start == ENEMY9_CLOSING_FROM_SAVE) {
        // CALL 0032h
        if (enemy9_call(cpu, enemylib_save_host_regs, 0x3D0F)) return;
    }
    if (start != ENEMY9_CLOSING_FROM_TEXT_REGS) {
        // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; MOV SI,text
        cpu->cycles += 6;
        rt_pusha(cpu);
        enemy9_push16(cpu, cpu->ds);
        enemy9_push16(cpu, cpu->es);
        cpu->ax = cpu->cs;
        cpu->ds = cpu->ax;
        cpu->si = rows[0].si;
    }
    // The first text from its DI load on: SI and DS as found.
    if (enemy9_text_call(cpu, &rows[0], enemy9_closing_returns[0])) return;
    for (int k = 1; k < ENEMY9_CLOSING_TEXTS; k++) {
        // POP ES; POP DS; POPA; PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX;
        // MOV SI,text
        cpu->cycles += 9;
        cpu->es = enemy9_pop16(cpu);
        cpu->ds = enemy9_pop16(cpu);
        rt_popa(cpu);
        rt_pusha(cpu);
        enemy9_push16(cpu, cpu->ds);
        enemy9_push16(cpu, cpu->es);
        cpu->ax = cpu->cs;
        cpu->ds = cpu->ax;
        cpu->si = rows[k].si;
        if (enemy9_text_call(cpu, &rows[k], enemy9_closing_returns[k])) return;
    }
    // POP ES; POP DS; POPA; CALL 093Eh; CALL 07A1h
    cpu->cycles += 3;
    cpu->es = enemy9_pop16(cpu);
    cpu->ds = enemy9_pop16(cpu);
    rt_popa(cpu);
    if (enemy9_call(cpu, enemylib_sweep_reset_above46, 0x3D72)) return;
    if (enemy9_call(cpu, enemylib_drop_carried, 0x3D75)) return;
    // MOV DL,7; MOV AX,9; CALL 0016h
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, 7);
    cpu->ax = 9;
    if (enemy9_call(cpu, enemylib_call_host, 0x3D7D)) return;
    // MOV BYTE [SI+3],FFh; MOV BYTE [SI+8],0; MOV BYTE [SI+9],0;
    // MOV BYTE [SI+5],1; MOV BYTE [SI+4],1; MOV AH,4; MOV AL,4; CALL 074Ah
    cpu->cycles += 5;
    enemy9_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 0xFF);
    enemy9_set_obj8(cpu, ENEMY_OBJ_FLAGS, 0);
    enemy9_set_obj8(cpu, ENEMY_OBJ_CONTACT, 0);
    enemy9_set_obj8(cpu, ENEMY_OBJ_MAP_COLLISION, 1);
    enemy9_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
    if (enemy9_set_mode(cpu, 0x0404, 0x3D98)) return;
    // PUSH DX; MOV DX,9C04h; MOV AX,0Fh; CALL 0016h
    cpu->cycles += 3;
    enemy9_push16(cpu, cpu->dx);
    cpu->dx = 0x9C04;
    cpu->ax = 0x0F;
    if (enemy9_call(cpu, enemylib_call_host, 0x3DA2)) return;
    // POP DX; RETF
    cpu->cycles += 2;
    cpu->dx = enemy9_pop16(cpu);
    rt_retf(cpu, 0);
}

// The closing with the Japanese build's texts: from the start (3D0Ch),
// after the save of the host registers (3D0Fh), and from the first text's
// DI load (3D19h) on the frame its caller pushed.
void enemy9_3d0c(CpuState* cpu) { enemy9_closing_body(cpu, enemy9_closing_rows, ENEMY9_CLOSING_FROM_SAVE); }
void enemy9_3d0f(CpuState* cpu) { enemy9_closing_body(cpu, enemy9_closing_rows, ENEMY9_CLOSING_FROM_TEXTS); }
void enemy9_3d19(CpuState* cpu) { enemy9_closing_body(cpu, enemy9_closing_rows, ENEMY9_CLOSING_FROM_TEXT_REGS); }
