// Two register-only conversions of the visual library: a palette level moved
// by a signed brightness offset, and a Shift-JIS pair turned into the JIS code
// of the character-generator window.
#include "translated/ja/vorada/vorada.h"

// vorada_sjis_to_jis: AX = Shift-JIS pair (AH lead, AL trail) to the JIS code
// (AH row, AL cell). Other registers kept, flags changed. The English build
// has a conversion of its own at this offset.
void vorada_3e37(CpuState* cpu) {
    if (TranslatedFn english_code = vorada_build(cpu)->sjis_to_jis) {
        english_code(cpu);
        return;
    }
    // SHL AH,1; SUB AL,1Fh; JS (to the addition)
    cpu->cycles += 3;
    rt_set_ah(cpu, vorada_add8(cpu, rt_hi(cpu->ax), rt_hi(cpu->ax)));
    rt_set_al(cpu, vorada_sub8(cpu, rt_al(cpu), 0x1F));
    if (!rt_js(cpu)) {
        // CMP AL,61h; ADC AL,DEh (below 61h: AL - 21h, else AL - 22h)
        cpu->cycles += 2;
        vorada_cmp8(cpu, rt_al(cpu), 0x61);
        rt_set_al(cpu, vorada_adc8(cpu, rt_al(cpu), 0xDE));
    }
    // ADD AX,1FA1h; AND AX,7F7Fh; RET
    cpu->cycles += 3;
    cpu->ax = vorada_add16(cpu, cpu->ax, 0x1FA1);
    cpu->ax = vorada_logic16(cpu, (uint16_t)(cpu->ax & 0x7F7F));
    rt_ret(cpu, 0);
}

// vorada_clamp_level: AL = AL + BL held to 0-0Fh (a sum with bit 7 set
// counts as below 0). Other registers kept.
void vorada_4492(CpuState* cpu) {
    // ADD AL,BL; JS (to the zero)
    cpu->cycles += 2;
    rt_set_al(cpu, vorada_add8(cpu, rt_al(cpu), rt_lo(cpu->bx)));
    if (rt_js(cpu)) {
        // MOV AL,0; RET
        cpu->cycles += 2;
        rt_set_al(cpu, 0);
        rt_ret(cpu, 0);
        return;
    }
    // CMP AL,0Fh; JBE (to the RET); MOV AL,0Fh; RET
    cpu->cycles += 3;
    vorada_cmp8(cpu, rt_al(cpu), 0x0F);
    if (!rt_jbe(cpu)) {
        cpu->cycles += 1;
        rt_set_al(cpu, 0x0F);
    }
    rt_ret(cpu, 0);
}
