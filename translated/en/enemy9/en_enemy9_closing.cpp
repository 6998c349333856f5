// The English ninth stage's closing: the shared body with the English
// build's texts, which lie at other offsets of the image.
#include "translated/en/enemy9/en_enemy9.h"

// SI (the text in the image), BX, CX, DX, DI: only SI differs from the
// Japanese build's rows.
const Enemy9TextRow en_enemy9_closing_rows[ENEMY9_CLOSING_TEXTS] = {
    {0x413A, 0x0211, 0x0004, 0x0303, 0x0014},
    {0x4129, 0x010A, 0x0012, 0x0103, 0x0032},
    {0x4170, 0x0211, 0x0004, 0x0303, 0x0014},
};

// From the start, after the save, and from the first text's DI load (SI and
// DS of the first text as the caller left them; the second and third with
// the English rows).
void en_enemy9_3d0c(CpuState* cpu) { enemy9_closing_body(cpu, en_enemy9_closing_rows, ENEMY9_CLOSING_FROM_SAVE); }
void en_enemy9_3d0f(CpuState* cpu) { enemy9_closing_body(cpu, en_enemy9_closing_rows, ENEMY9_CLOSING_FROM_TEXTS); }
void en_enemy9_3d19(CpuState* cpu) { enemy9_closing_body(cpu, en_enemy9_closing_rows, ENEMY9_CLOSING_FROM_TEXT_REGS); }
