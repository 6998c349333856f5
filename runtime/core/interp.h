// The x86-16 interpreter for code without translation: the 8086 integer set
// plus the 80186 additions, on the same CpuState, memory rule, flag rules,
// cycle counting and polling as translated code.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"

// Interprets from CS:ip until the code returns past the stack it started with.
void rt_interpret(CpuState* cpu, uint16_t ip);
// Near call of interpreted code: a translated entry when there is one, else
// a nested interpretation.
void rt_interp_near_call(CpuState* cpu, uint16_t target);

// Runs the one instruction at CS:ip and returns the IP after it. Transfers
// that would leave the interpreter (near and far calls, far jumps, the
// indirect jump into a translated entry) are taken as plain jumps here, and
// returns always go on at the popped address, so the architectural effect of
// a single instruction can be observed. Everything else is the same code path
// as rt_interpret.
uint16_t rt_interp_step(CpuState* cpu, uint16_t ip);

// Test seam: the cycle count of the interpreter's last polling point, from
// which a quiet stretch is counted (the differential runner starts both of
// its runs from one value and keeps its single steps from moving it).
uint64_t rt_interp_quiet_mark();
void rt_interp_set_quiet_mark(uint64_t cycles);

// ---------------------------------------------------------------------------
// Building blocks of the decoder. They are forced inline: the main loop runs
// them for nearly every instruction.

#define RT_INTERP_INLINE static inline __attribute__((always_inline))


// Decode state of one instruction.
struct InterpDecode {
    uint16_t ip;            // offset of the next byte to fetch in CS
    int seg_override;       // 1 when a segment prefix was seen
    uint16_t override_seg;  // the segment value that prefix selected
    uint8_t rep;            // F2h or F3h when a repeat prefix was seen, else 0
    uint8_t modrm;
    int mod, reg, rm;
    uint16_t ea_seg;  // memory operand; 0000:0000 for a register operand
    uint16_t ea_off;
    // Kept across instructions: mem + CS * 16 when all of the code segment
    // lies in plain memory below 1 MB (fetches then read it directly, which is
    // what the memory rule gives there), else null; the CS it was made for.
    const uint8_t* code;
    uint16_t code_cs;
};

// Sets d->code for the current CS.
RT_INTERP_INLINE void rt_interp_set_code(CpuState* cpu, InterpDecode* d) {
    uint32_t base = (uint32_t)cpu->cs << 4, last = base + 0xFFFF;
    d->code_cs = cpu->cs;
    d->code = (last < 0xA8000u || (base >= 0xE8000u && last < 0x100000u)) ? cpu->mem + base : nullptr;
}

// Encoding number -> register field: 0 AX, 1 CX, 2 DX, 3 BX, 4 SP, 5 BP, 6 SI, 7 DI.
static uint16_t CpuState::* const RT_INTERP_REG16[8] = {
    &CpuState::ax, &CpuState::cx, &CpuState::dx, &CpuState::bx,
    &CpuState::sp, &CpuState::bp, &CpuState::si, &CpuState::di,
};
// Segment number (reg AND 3): 0 ES, 1 CS, 2 SS, 3 DS.
static uint16_t CpuState::* const RT_INTERP_SREG[4] = {
    &CpuState::es, &CpuState::cs, &CpuState::ss, &CpuState::ds,
};

RT_INTERP_INLINE uint16_t* rt_interp_reg16(CpuState* cpu, int n) { return &(cpu->*RT_INTERP_REG16[n & 7]); }
RT_INTERP_INLINE uint16_t* rt_interp_sreg(CpuState* cpu, int n) { return &(cpu->*RT_INTERP_SREG[n & 3]); }
// Byte registers 0-3 are AL CL DL BL, 4-7 AH CH DH BH: the low or high byte of
// AX, CX, DX, BX (the host is little-endian, as the CpuState layout requires).
RT_INTERP_INLINE uint8_t* rt_interp_reg8(CpuState* cpu, int n) {
    return (uint8_t*)&(cpu->*RT_INTERP_REG16[n & 3]) + ((n >> 2) & 1);
}

RT_INTERP_INLINE uint8_t rt_interp_fetch8(CpuState* cpu, InterpDecode* d) {
    uint8_t v = d->code ? d->code[d->ip] : rt_read8(cpu, cpu->cs, d->ip);
    d->ip = (uint16_t)(d->ip + 1);
    return v;
}

RT_INTERP_INLINE uint16_t rt_interp_fetch16(CpuState* cpu, InterpDecode* d) {
    uint16_t v;
    if (d->code && d->ip != 0xFFFF)
        v = (uint16_t)(d->code[d->ip] | (d->code[d->ip + 1] << 8));
    else
        v = rt_read16(cpu, cpu->cs, d->ip);
    d->ip = (uint16_t)(d->ip + 2);
    return v;
}

RT_INTERP_INLINE uint16_t rt_interp_read16(CpuState* cpu, uint16_t seg, uint16_t off) {
    return rt_read16(cpu, seg, off);
}

// Reads the ModRM byte and its displacement; a memory operand's segment is the
// override, else SS for the BP-based forms, else DS.
RT_INTERP_INLINE void rt_interp_modrm(CpuState* cpu, InterpDecode* d) {
    uint8_t m = rt_interp_fetch8(cpu, d);
    d->modrm = m;
    d->mod = m >> 6;
    d->reg = (m >> 3) & 7;
    d->rm = m & 7;
    if (d->mod == 3) {
        d->ea_seg = 0;
        d->ea_off = 0;
        return;
    }
    uint16_t off;
    int bp_form = 0;
    switch (d->rm) {
    case 0: off = (uint16_t)(cpu->bx + cpu->si); break;
    case 1: off = (uint16_t)(cpu->bx + cpu->di); break;
    case 2: off = (uint16_t)(cpu->bp + cpu->si); bp_form = 1; break;
    case 3: off = (uint16_t)(cpu->bp + cpu->di); bp_form = 1; break;
    case 4: off = cpu->si; break;
    case 5: off = cpu->di; break;
    case 6:
        if (d->mod == 0) {
            off = rt_interp_fetch16(cpu, d);
        } else {
            off = cpu->bp;
            bp_form = 1;
        }
        break;
    default: off = cpu->bx; break;
    }
    if (d->mod == 1)
        off = (uint16_t)(off + (int8_t)rt_interp_fetch8(cpu, d));
    else if (d->mod == 2)
        off = (uint16_t)(off + rt_interp_fetch16(cpu, d));
    d->ea_off = off;
    d->ea_seg = d->seg_override ? d->override_seg : bp_form ? cpu->ss : cpu->ds;
}

RT_INTERP_INLINE uint8_t rt_interp_rm8_read(CpuState* cpu, const InterpDecode* d) {
    if (d->mod == 3) return *rt_interp_reg8(cpu, d->rm);
    return rt_read8(cpu, d->ea_seg, d->ea_off);
}
RT_INTERP_INLINE void rt_interp_rm8_write(CpuState* cpu, const InterpDecode* d, uint8_t v) {
    if (d->mod == 3)
        *rt_interp_reg8(cpu, d->rm) = v;
    else
        rt_write8(cpu, d->ea_seg, d->ea_off, v);
}
RT_INTERP_INLINE uint16_t rt_interp_rm16_read(CpuState* cpu, const InterpDecode* d) {
    if (d->mod == 3) return *rt_interp_reg16(cpu, d->rm);
    return rt_read16(cpu, d->ea_seg, d->ea_off);
}
RT_INTERP_INLINE void rt_interp_rm16_write(CpuState* cpu, const InterpDecode* d, uint16_t v) {
    if (d->mod == 3)
        *rt_interp_reg16(cpu, d->rm) = v;
    else
        rt_write16(cpu, d->ea_seg, d->ea_off, v);
}

// The eight ALU operations by number (ADD OR ADC SBB AND SUB XOR CMP) over a
// width given by its sign bit; returns the result (CMP's is not stored).
RT_INTERP_INLINE uint32_t rt_interp_alu(CpuState* cpu, int op, uint32_t a, uint32_t b, uint32_t top) {
    switch (op & 7) {
    case 0: return rt_flags_addw(cpu, a, b, 0, top);
    case 1: return rt_flags_logicw(cpu, a | b, top);
    case 2: return rt_flags_addw(cpu, a, b, cpu->flags & RT_CF, top);
    case 3: return rt_flags_subw(cpu, a, b, cpu->flags & RT_CF, top);
    case 4: return rt_flags_logicw(cpu, a & b, top);
    case 6: return rt_flags_logicw(cpu, a ^ b, top);
    default: return rt_flags_subw(cpu, a, b, 0, top);  // SUB, CMP
    }
}
RT_INTERP_INLINE uint8_t rt_interp_alu8(CpuState* cpu, int op, uint8_t a, uint8_t b) {
    return (uint8_t)rt_interp_alu(cpu, op, a, b, 0x80);
}
RT_INTERP_INLINE uint16_t rt_interp_alu16(CpuState* cpu, int op, uint16_t a, uint16_t b) {
    return (uint16_t)rt_interp_alu(cpu, op, a, b, 0x8000);
}

// MOVS CMPS STOS LODS SCAS INS OUTS (opcode A4-A7, AA-AF, 6C-6F) with the
// repeat prefix rep (0, F2h or F3h) and the source segment (DS or the override).
void rt_interp_string_op(CpuState* cpu, uint8_t opcode, uint8_t rep, uint16_t src_seg);
// DAA (das = 0) and DAS (das = 1).
void rt_interp_daa_das(CpuState* cpu, int das);
// AAA (aas = 0) and AAS (aas = 1).
void rt_interp_aaa_aas(CpuState* cpu, int aas);
