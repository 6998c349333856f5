// The English build's own text instructions: one byte per character. The
// string routines draw a byte as the code 82h:byte; their patched stretch
// keeps the Japanese build's offsets, so six one-byte NOPs (counted here)
// fill the distance up to the driver call.
#include "translated/en/jo/en_jo.h"

// The character code of jo_draw_string and jo_draw_string_27, AL the byte:
// MOV AH,82h; MOV DL,BL; PUSH BX; six NOPs. The shared routine goes on with
// MOV BX,AX; MOV AX,service; CALL jo_grp_call.
void jo_en_string_code(CpuState* cpu) {
    cpu->cycles += 9;
    rt_set_ah(cpu, 0x82);
    rt_set_dl(cpu, rt_bl(cpu));
    jo_push16(cpu, cpu->bx);
}
