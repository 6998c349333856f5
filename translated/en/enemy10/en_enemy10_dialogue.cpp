// The English tenth stage's dialogue and closings: the shared bodies with
// the English build's texts, which lie at other offsets of the image.
#include "translated/en/enemy10/en_enemy10.h"

// SI (the text in the image), DI, BX, CX, DX.
const Enemy10TextRow en_enemy10_dialogue_rows[ENEMY10_DIALOGUE_TEXTS] = {
    {0x403F, 0x0014, 0x020E, 0x000A, 0x0303}, {0x4370, 0x0032, 0x0312, 0x0002, 0x0103},
    {0x4075, 0x0014, 0x010F, 0x0008, 0x0303}, {0x43D2, 0x0032, 0x0101, 0x0022, 0x0103},
    {0x4094, 0x0014, 0x0312, 0x0002, 0x0303}, {0x43D6, 0x0032, 0x020E, 0x000A, 0x0103},
    {0x41D9, 0x0014, 0x0212, 0x0002, 0x0303}, {0x4402, 0x0032, 0x020B, 0x0010, 0x0103},
    {0x4254, 0x0014, 0x0312, 0x0002, 0x0303},
};
const Enemy10TextRow en_enemy10_closing_rows[ENEMY10_CLOSING_TEXTS] = {
    {0x4462, 0x0014, 0x0211, 0x0004, 0x0303},
    {0x430E, 0x0014, 0x0312, 0x0002, 0x0303},
    {0x442B, 0x0032, 0x0211, 0x0004, 0x0103},
};

void en_enemy10_36f5(CpuState* cpu) { enemy10_dialogue_body(cpu, en_enemy10_dialogue_rows); }
void en_enemy10_3800(CpuState* cpu) { enemy10_dialogue_last_three_body(cpu, en_enemy10_dialogue_rows); }
void en_enemy10_3f3c(CpuState* cpu) { enemy10_closing_callback_body(cpu, &en_enemy10_closing_rows[0]); }
void en_enemy10_3f8d(CpuState* cpu) { enemy10_closing_two_texts_body(cpu, &en_enemy10_closing_rows[1]); }
