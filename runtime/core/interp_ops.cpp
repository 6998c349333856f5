// Interpreter: string instructions with their repeat rules, and the decimal
// adjustments DAA, DAS, AAA and AAS.
#include "runtime/core/insn.h"
#include "runtime/core/interp.h"

// INS and OUTS, one element; the other string instructions are those of the
// instruction layer, which translated code uses too.
static inline void port_string_element(CpuState* cpu, uint8_t op, uint16_t src) {
    // Bit 0 of the opcode picks the width, so 6Ch and 6Eh move a byte, 6Dh and 6Fh a word.
    const int word = op & 1;
    const uint16_t step = rt_str_step(cpu, word ? 2 : 1);
    // INS stores through ES:DI whatever segment prefix was given, so src matters only to OUTS
    // below.
    if ((op & 0xFE) == 0x6C) {
        if (word)
            rt_write16(cpu, cpu->es, cpu->di, rt_machine.in16(cpu, cpu->dx));
        else
            rt_write8(cpu, cpu->es, cpu->di, rt_machine.in8(cpu, cpu->dx));
        // The cast keeps DI inside its segment: FFFFh plus a step of 1 gives 0000h.
        cpu->di = (uint16_t)(cpu->di + step);
        return;
    }
    if (word)
        rt_machine.out16(cpu, cpu->dx, rt_read16(cpu, src, cpu->si));
    else
        rt_machine.out8(cpu, cpu->dx, rt_read8(cpu, src, cpu->si));
    cpu->si = (uint16_t)(cpu->si + step);
}

void rt_interp_string_op(CpuState* cpu, uint8_t op, uint8_t rep, uint16_t src) {
    const int word = op & 1;
    if (!rep) {
        switch (op & 0xFE) {
        case 0xA4: word ? rt_movsw_seg(cpu, src) : rt_movsb_seg(cpu, src); return;
        case 0xA6: word ? rt_cmpsw_seg(cpu, src) : rt_cmpsb_seg(cpu, src); return;
        case 0xAA: word ? rt_stosw(cpu) : rt_stosb(cpu); return;
        case 0xAC: word ? rt_lodsw_seg(cpu, src) : rt_lodsb_seg(cpu, src); return;
        case 0xAE: word ? rt_scasw(cpu) : rt_scasb(cpu); return;
        default: port_string_element(cpu, op, src); return;
        }
    }
    // F3h repeats the compares while equal, F2h while not equal; the other
    // string instructions repeat alike under both. No repetition polls.
    const int equal = rep == 0xF3;
    switch (op & 0xFE) {
    case 0xA4: word ? rt_rep_movsw_seg(cpu, src) : rt_rep_movsb_seg(cpu, src); return;
    case 0xAA: word ? rt_rep_stosw(cpu) : rt_rep_stosb(cpu); return;
    case 0xAC: word ? rt_rep_lodsw_seg(cpu, src) : rt_rep_lodsb_seg(cpu, src); return;
    case 0xA6:
        if (equal)
            word ? rt_repe_cmpsw_seg(cpu, src) : rt_repe_cmpsb_seg(cpu, src);
        else
            word ? rt_repne_cmpsw_seg(cpu, src) : rt_repne_cmpsb_seg(cpu, src);
        return;
    case 0xAE:
        if (equal)
            word ? rt_repe_scasw(cpu) : rt_repe_scasb(cpu);
        else
            word ? rt_repne_scasw(cpu) : rt_repne_scasb(cpu);
        return;
    // What is left here is INS and OUTS (6Ch-6Fh), repeated alike under both prefixes.
    default:
        // CX is tested before the first element, so CX = 0 touches no port and no memory. It is
        // lowered after the element, so the port handler still sees the current one counted.
        for (; cpu->cx; cpu->cx--) {
            cpu->cycles++;
            port_string_element(cpu, op, src);
        }
        return;
    }
}

// Both tests look at AL as it came in, while the corrections add up in al. DAA after 79h + 35h =
// AEh: the low digit Eh exceeds 9, giving B4h, then AEh exceeds 99h, giving 14h with CF set, the
// decimal 114.
void rt_interp_daa_das(CpuState* cpu, int das) {
    const uint8_t old_al = rt_lo(cpu->ax);
    const int old_cf = cpu->flags & RT_CF;
    uint8_t al = old_al;
    int cf = old_cf, af = 0;
    if ((al & 0x0F) > 9 || (cpu->flags & RT_AF)) {
        if (das) {
            // The borrow must be taken before al changes; AL below 6 wraps under zero.
            cf = old_cf | (al < 6);
            al = (uint8_t)(al - 6);
        } else {
            cf = old_cf | (al > 0xF9);
            al = (uint8_t)(al + 6);
        }
        af = 1;
    }
    // Testing al here instead would miss a wrap: with DAA, FAh has already become 00h, yet still
    // needs the 60h.
    if (old_al > 0x99 || old_cf) {
        al = (uint8_t)(das ? al - 0x60 : al + 0x60);
        cf = 1;
    } else if (!das) {
        // For DAS with AL = 03h, AF set and CF clear, the first step leaves FDh and CF = 1, which
        // stands.
        cf = 0;  // DAS keeps what the first step left
    }
    rt_set_lo(&cpu->ax, al);
    // OF is outside the mask and keeps its earlier value.
    uint16_t f = (uint16_t)(cpu->flags & ~(RT_CF | RT_AF | RT_ZF | RT_SF | RT_PF));
    if (cf) f |= RT_CF;
    if (af) f |= RT_AF;
    cpu->flags = (uint16_t)(f | rt_flags_zsp(al, 0x80));
}

// AH and AL are adjusted apart, so no carry runs from AL into AH beyond the single step. AAA on
// 000Bh: Bh exceeds 9, AH becomes 1, 0Bh + 6 = 11h is cut to 1, giving 0101h.
void rt_interp_aaa_aas(CpuState* cpu, int aas) {
    uint8_t al = rt_lo(cpu->ax), ah = rt_hi(cpu->ax);
    if ((al & 0x0F) > 9 || (cpu->flags & RT_AF)) {
        ah = (uint8_t)(aas ? ah - 1 : ah + 1);
        al = (uint8_t)((aas ? al - 6 : al + 6) & 0x0F);
        cpu->flags |= RT_AF | RT_CF;
    } else {
        al &= 0x0F;
        cpu->flags &= (uint16_t)~(RT_AF | RT_CF);
    }
    cpu->ax = (uint16_t)((ah << 8) | al);
}
