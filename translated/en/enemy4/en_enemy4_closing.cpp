// The English fourth stage's closing: the shared body with the English
// build's texts, which lie at other offsets of the image.
#include "translated/en/enemy4/en_enemy4.h"

// SI (the text in the image), CX, BX, DX, DI: only SI differs from the
// Japanese build's rows.
const Enemy4TextRow en_enemy4_closing_rows[ENEMY4_CLOSING_TEXTS] = {
    {0x41F4, 0x0008, 0x040F, 0x0303, 0x0014}, {0x41A9, 0x0012, 0x010A, 0x0103, 0x0032},
    {0x431A, 0x000A, 0x030E, 0x0303, 0x0014}, {0x41BD, 0x000C, 0x020D, 0x0103, 0x0032},
    {0x439D, 0x0008, 0x030F, 0x0303, 0x0014},
};

void en_enemy4_3e09(CpuState* cpu) { enemy4_closing_body(cpu, en_enemy4_closing_rows); }
