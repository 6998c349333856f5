// Interpreter: string instructions with their repeat rules, and the decimal
// adjustments DAA, DAS, AAA and AAS.
#include "runtime/core/interp.h"
#include "runtime/pc98/pc98.h"

enum StringKind { STR_MOVS, STR_CMPS, STR_STOS, STR_LODS, STR_SCAS, STR_INS, STR_OUTS };

static inline StringKind string_kind(uint8_t op) {
    switch (op & 0xFE) {
    case 0xA4: return STR_MOVS;
    case 0xA6: return STR_CMPS;
    case 0xAA: return STR_STOS;
    case 0xAC: return STR_LODS;
    case 0xAE: return STR_SCAS;
    case 0x6C: return STR_INS;
    default: return STR_OUTS;
    }
}

// One element of a string instruction; word = 1 for the word forms.
static inline void string_element(CpuState* cpu, StringKind kind, int word, uint16_t src,
                                  uint16_t step) {
    switch (kind) {
    case STR_MOVS:
        if (word)
            rt_write16(cpu, cpu->es, cpu->di, rt_read16(cpu, src, cpu->si));
        else
            rt_write8(cpu, cpu->es, cpu->di, rt_read8(cpu, src, cpu->si));
        cpu->si = (uint16_t)(cpu->si + step);
        cpu->di = (uint16_t)(cpu->di + step);
        break;
    case STR_CMPS:
        if (word)
            rt_flags_cmp16(cpu, rt_read16(cpu, src, cpu->si), rt_read16(cpu, cpu->es, cpu->di));
        else
            rt_flags_cmp8(cpu, rt_read8(cpu, src, cpu->si), rt_read8(cpu, cpu->es, cpu->di));
        cpu->si = (uint16_t)(cpu->si + step);
        cpu->di = (uint16_t)(cpu->di + step);
        break;
    case STR_STOS:
        if (word)
            rt_write16(cpu, cpu->es, cpu->di, cpu->ax);
        else
            rt_write8(cpu, cpu->es, cpu->di, rt_lo(cpu->ax));
        cpu->di = (uint16_t)(cpu->di + step);
        break;
    case STR_LODS:
        if (word)
            cpu->ax = rt_read16(cpu, src, cpu->si);
        else
            rt_set_lo(&cpu->ax, rt_read8(cpu, src, cpu->si));
        cpu->si = (uint16_t)(cpu->si + step);
        break;
    case STR_SCAS:
        if (word)
            rt_flags_cmp16(cpu, cpu->ax, rt_read16(cpu, cpu->es, cpu->di));
        else
            rt_flags_cmp8(cpu, rt_lo(cpu->ax), rt_read8(cpu, cpu->es, cpu->di));
        cpu->di = (uint16_t)(cpu->di + step);
        break;
    case STR_INS:
        if (word)
            rt_write16(cpu, cpu->es, cpu->di, pc98_in16(cpu, cpu->dx));
        else
            rt_write8(cpu, cpu->es, cpu->di, pc98_in8(cpu, cpu->dx));
        cpu->di = (uint16_t)(cpu->di + step);
        break;
    case STR_OUTS:
        if (word)
            pc98_out16(cpu, cpu->dx, rt_read16(cpu, src, cpu->si));
        else
            pc98_out8(cpu, cpu->dx, rt_read8(cpu, src, cpu->si));
        cpu->si = (uint16_t)(cpu->si + step);
        break;
    }
}

void rt_interp_string_op(CpuState* cpu, uint8_t op, uint8_t rep, uint16_t src) {
    const StringKind kind = string_kind(op);
    const int word = op & 1;
    const uint16_t size = word ? 2 : 1;
    const uint16_t step = (cpu->flags & RT_DF) ? (uint16_t)-size : size;
    if (!rep) {
        string_element(cpu, kind, word, src, step);
        return;
    }
    if (kind == STR_CMPS || kind == STR_SCAS) {
        // F3h repeats while equal, F2h while not equal.
        const uint16_t stop_zf = rep == 0xF3 ? 0 : RT_ZF;
        while (cpu->cx != 0) {
            cpu->cycles++;
            string_element(cpu, kind, word, src, step);
            cpu->cx = (uint16_t)(cpu->cx - 1);
            if ((cpu->flags & RT_ZF) == stop_zf) break;
        }
        return;
    }
    // The other string instructions repeat alike under F2h and F3h, and never
    // poll between repetitions.
    while (cpu->cx != 0) {
        cpu->cycles++;
        string_element(cpu, kind, word, src, step);
        cpu->cx = (uint16_t)(cpu->cx - 1);
    }
}

void rt_interp_daa_das(CpuState* cpu, int das) {
    const uint8_t old_al = rt_lo(cpu->ax);
    const int old_cf = cpu->flags & RT_CF;
    uint8_t al = old_al;
    int cf = old_cf, af = 0;
    if ((al & 0x0F) > 9 || (cpu->flags & RT_AF)) {
        if (das) {
            cf = old_cf | (al < 6);
            al = (uint8_t)(al - 6);
        } else {
            cf = old_cf | (al > 0xF9);
            al = (uint8_t)(al + 6);
        }
        af = 1;
    }
    if (old_al > 0x99 || old_cf) {
        al = (uint8_t)(das ? al - 0x60 : al + 0x60);
        cf = 1;
    } else if (!das) {
        cf = 0;  // DAS keeps what the first step left
    }
    rt_set_lo(&cpu->ax, al);
    uint16_t f = (uint16_t)(cpu->flags & ~(RT_CF | RT_AF | RT_ZF | RT_SF | RT_PF));
    if (cf) f |= RT_CF;
    if (af) f |= RT_AF;
    cpu->flags = (uint16_t)(f | rt_flags_zsp(al, 0x80));
}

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
