// The English text scheme's own instructions: the character step's lead, and
// the code conversion that sends the pair 82h:byte to CG row 09h or 0Ah.
#include "translated/en/vorada/en_vorada.h"

// MOV AH,82h (after MOV AH,CS:[409Dh]); JNZ (the pair): no test, so only a
// caller's comparison that came out equal (the interpreter's CMP AL,20h for
// the space) takes the single-byte path.
int vorada_en_char_lead(CpuState* cpu) {
    cpu->cycles += 1;
    rt_set_ah(cpu, 0x82);
    return rt_je(cpu);
}

// vorada_sjis_to_jis, English: SUB AL,21h; SHL AH,1; ADD AX,1FA1h; AND
// AX,7F7Fh; six NOPs; RET. For 82h:byte the code 23h:byte (21h-7Fh), 24h:20h
// (the space) or 24h:byte - 80h (80h-FFh). ZF and PF of the AND.
void vorada_en_sjis_to_jis(CpuState* cpu) {
    cpu->cycles += 11;
    rt_set_al(cpu, (uint8_t)(rt_al(cpu) - 0x21));
    rt_set_ah(cpu, (uint8_t)(rt_hi(cpu->ax) << 1));
    cpu->ax = (uint16_t)(cpu->ax + 0x1FA1);
    cpu->ax = vorada_logic16(cpu, (uint16_t)(cpu->ax & 0x7F7F));
    rt_ret(cpu, 0);
}
