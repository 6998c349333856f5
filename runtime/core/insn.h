// The instruction layer of translated code, beside the contract of cpu.h:
// flag bits set and cleared by single instructions, the conditions of the
// jumps, the string instructions with and without their repeat prefixes,
// LEAVE, and the call forms (near call with its return check, PUSH CS with a
// near call, indirect near call, far calls). Every translated program and
// the interpreter use these; none writes its own.
#pragma once
#include "runtime/core/cpu.h"

// ---------------------------------------------------------------------------
// Single flag bits: CLC, STC, CMC, CLD, STD.

static inline void rt_clc(CpuState* cpu) { cpu->flags &= (uint16_t)~RT_CF; }
static inline void rt_stc(CpuState* cpu) { cpu->flags |= RT_CF; }
static inline void rt_cmc(CpuState* cpu) { cpu->flags ^= RT_CF; }
static inline void rt_cld(CpuState* cpu) { cpu->flags &= (uint16_t)~RT_DF; }
static inline void rt_std(CpuState* cpu) { cpu->flags |= RT_DF; }

// ---------------------------------------------------------------------------
// Conditions of Jcc (and SETcc-like uses): nonzero when the jump is taken.

static inline int rt_jo(const CpuState* c) { return (c->flags & RT_OF) != 0; }
static inline int rt_jno(const CpuState* c) { return (c->flags & RT_OF) == 0; }
static inline int rt_jb(const CpuState* c) { return (c->flags & RT_CF) != 0; }    // JC, JNAE
static inline int rt_jae(const CpuState* c) { return (c->flags & RT_CF) == 0; }   // JNC, JNB
static inline int rt_je(const CpuState* c) { return (c->flags & RT_ZF) != 0; }    // JZ
static inline int rt_jne(const CpuState* c) { return (c->flags & RT_ZF) == 0; }   // JNZ
static inline int rt_jbe(const CpuState* c) { return (c->flags & (RT_CF | RT_ZF)) != 0; }  // JNA
static inline int rt_ja(const CpuState* c) { return (c->flags & (RT_CF | RT_ZF)) == 0; }   // JNBE
static inline int rt_js(const CpuState* c) { return (c->flags & RT_SF) != 0; }
static inline int rt_jns(const CpuState* c) { return (c->flags & RT_SF) == 0; }
static inline int rt_jp(const CpuState* c) { return (c->flags & RT_PF) != 0; }    // JPE
static inline int rt_jnp(const CpuState* c) { return (c->flags & RT_PF) == 0; }   // JPO
// Signed: less when SF differs from OF.
static inline int rt_jl(const CpuState* c) { return !(c->flags & RT_SF) != !(c->flags & RT_OF); }
static inline int rt_jge(const CpuState* c) { return !rt_jl(c); }
static inline int rt_jle(const CpuState* c) { return (c->flags & RT_ZF) || rt_jl(c); }
static inline int rt_jg(const CpuState* c) { return !rt_jle(c); }
// The other names of the same tests.
static inline int rt_jc(const CpuState* c) { return rt_jb(c); }
static inline int rt_jnc(const CpuState* c) { return rt_jae(c); }
static inline int rt_jz(const CpuState* c) { return rt_je(c); }
static inline int rt_jnz(const CpuState* c) { return rt_jne(c); }

// ---------------------------------------------------------------------------
// String instructions, one element. The source is DS:SI (the _seg forms take
// the segment of an override prefix: MOVS, LODS and CMPS allow one), the
// destination ES:DI (never overridden). SI and DI step by the element size,
// downward when DF is set. A single string instruction is one instruction of
// its block's count.

static inline uint16_t rt_str_step(const CpuState* cpu, uint16_t size) {
    return (cpu->flags & RT_DF) ? (uint16_t)-size : size;
}

// A MOVS element with a side in the graphics window goes to the machine in
// one call.
static inline void rt_movsb_seg(CpuState* cpu, uint16_t src) {
    uint32_t from = rt_linear(src, cpu->si), to = rt_linear(cpu->es, cpu->di);
    if (RT_UNLIKELY(rt_in_window(from) || rt_in_window(to)))
        rt_machine.vram_movs(cpu, src, from, to, 1);
    else
        rt_write8(cpu, cpu->es, cpu->di, rt_read8(cpu, src, cpu->si));
    uint16_t d = rt_str_step(cpu, 1);
    cpu->si = (uint16_t)(cpu->si + d);
    cpu->di = (uint16_t)(cpu->di + d);
}
static inline void rt_movsw_seg(CpuState* cpu, uint16_t src) {
    uint32_t from = rt_linear(src, cpu->si), to = rt_linear(cpu->es, cpu->di);
    if (RT_UNLIKELY(rt_in_window(from) || rt_in_window(to)))
        rt_machine.vram_movs(cpu, src, from, to, 2);
    else
        rt_write16(cpu, cpu->es, cpu->di, rt_read16(cpu, src, cpu->si));
    uint16_t d = rt_str_step(cpu, 2);
    cpu->si = (uint16_t)(cpu->si + d);
    cpu->di = (uint16_t)(cpu->di + d);
}
static inline void rt_lodsb_seg(CpuState* cpu, uint16_t src) {
    rt_set_lo(&cpu->ax, rt_read8(cpu, src, cpu->si));
    cpu->si = (uint16_t)(cpu->si + rt_str_step(cpu, 1));
}
static inline void rt_lodsw_seg(CpuState* cpu, uint16_t src) {
    cpu->ax = rt_read16(cpu, src, cpu->si);
    cpu->si = (uint16_t)(cpu->si + rt_str_step(cpu, 2));
}
// CMPS: the flags of [src:SI] - [ES:DI].
static inline void rt_cmpsb_seg(CpuState* cpu, uint16_t src) {
    rt_flags_cmp8(cpu, rt_read8(cpu, src, cpu->si), rt_read8(cpu, cpu->es, cpu->di));
    uint16_t d = rt_str_step(cpu, 1);
    cpu->si = (uint16_t)(cpu->si + d);
    cpu->di = (uint16_t)(cpu->di + d);
}
static inline void rt_cmpsw_seg(CpuState* cpu, uint16_t src) {
    rt_flags_cmp16(cpu, rt_read16(cpu, src, cpu->si), rt_read16(cpu, cpu->es, cpu->di));
    uint16_t d = rt_str_step(cpu, 2);
    cpu->si = (uint16_t)(cpu->si + d);
    cpu->di = (uint16_t)(cpu->di + d);
}
static inline void rt_stosb(CpuState* cpu) {
    rt_write8(cpu, cpu->es, cpu->di, rt_lo(cpu->ax));
    cpu->di = (uint16_t)(cpu->di + rt_str_step(cpu, 1));
}
static inline void rt_stosw(CpuState* cpu) {
    rt_write16(cpu, cpu->es, cpu->di, cpu->ax);
    cpu->di = (uint16_t)(cpu->di + rt_str_step(cpu, 2));
}
// SCAS: the flags of AL (AX) - [ES:DI].
static inline void rt_scasb(CpuState* cpu) {
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), rt_read8(cpu, cpu->es, cpu->di));
    cpu->di = (uint16_t)(cpu->di + rt_str_step(cpu, 1));
}
static inline void rt_scasw(CpuState* cpu) {
    rt_flags_cmp16(cpu, cpu->ax, rt_read16(cpu, cpu->es, cpu->di));
    cpu->di = (uint16_t)(cpu->di + rt_str_step(cpu, 2));
}

static inline void rt_movsb(CpuState* cpu) { rt_movsb_seg(cpu, cpu->ds); }
static inline void rt_movsw(CpuState* cpu) { rt_movsw_seg(cpu, cpu->ds); }
static inline void rt_lodsb(CpuState* cpu) { rt_lodsb_seg(cpu, cpu->ds); }
static inline void rt_lodsw(CpuState* cpu) { rt_lodsw_seg(cpu, cpu->ds); }
static inline void rt_cmpsb(CpuState* cpu) { rt_cmpsb_seg(cpu, cpu->ds); }
static inline void rt_cmpsw(CpuState* cpu) { rt_cmpsw_seg(cpu, cpu->ds); }

// ---------------------------------------------------------------------------
// Repeated string instructions (REP, REPE, REPNE). Each performs up to CX
// repetitions (none when CX is 0; CX 0 never means 65536), decrements CX per
// repetition, never polls between repetitions and adds one to cycles per
// repetition performed: the instruction itself is one instruction of its
// block's count. REPE stops after a repetition that leaves ZF clear, REPNE
// after one that leaves it set. A run that lies wholly in plain memory
// (outside the VRAM window, without wrapping its segment) is done in one
// tight loop over the memory; a run of stores, or of word moves, inside the
// window may be taken whole by the machine (machine.h); any other run goes
// element by element through the memory rule.

void rt_rep_movsb_seg(CpuState* cpu, uint16_t src);
void rt_rep_movsw_seg(CpuState* cpu, uint16_t src);
void rt_rep_lodsb_seg(CpuState* cpu, uint16_t src);
void rt_rep_lodsw_seg(CpuState* cpu, uint16_t src);
void rt_rep_stosb(CpuState* cpu);
void rt_rep_stosw(CpuState* cpu);
void rt_repe_cmpsb_seg(CpuState* cpu, uint16_t src);
void rt_repe_cmpsw_seg(CpuState* cpu, uint16_t src);
void rt_repne_cmpsb_seg(CpuState* cpu, uint16_t src);
void rt_repne_cmpsw_seg(CpuState* cpu, uint16_t src);
void rt_repe_scasb(CpuState* cpu);
void rt_repe_scasw(CpuState* cpu);
void rt_repne_scasb(CpuState* cpu);
void rt_repne_scasw(CpuState* cpu);

// A MOVSB (source src:SI) closed by a LOOP back to it, whose polling point
// is at ip: each pass charges `cost` cycles (at least 1), moves its byte,
// polls and counts CX down; the first pass is made whatever CX is (CX 0
// makes 65536). The passes whose poll runs no scheduler (its deadline still
// to come, no interrupt waiting) and whose byte goes from memory into a
// plane's window, which every pass counts as progress, may be taken by the
// machine a run at a time, with the poll's bookkeeping made once.
void rt_movsb_loop(CpuState* cpu, uint16_t src, uint16_t ip, uint32_t cost);

static inline void rt_rep_movsb(CpuState* cpu) { rt_rep_movsb_seg(cpu, cpu->ds); }
static inline void rt_rep_movsw(CpuState* cpu) { rt_rep_movsw_seg(cpu, cpu->ds); }
static inline void rt_rep_lodsb(CpuState* cpu) { rt_rep_lodsb_seg(cpu, cpu->ds); }
static inline void rt_rep_lodsw(CpuState* cpu) { rt_rep_lodsw_seg(cpu, cpu->ds); }
static inline void rt_repe_cmpsb(CpuState* cpu) { rt_repe_cmpsb_seg(cpu, cpu->ds); }
static inline void rt_repe_cmpsw(CpuState* cpu) { rt_repe_cmpsw_seg(cpu, cpu->ds); }
static inline void rt_repne_cmpsb(CpuState* cpu) { rt_repne_cmpsb_seg(cpu, cpu->ds); }
static inline void rt_repne_cmpsw(CpuState* cpu) { rt_repne_cmpsw_seg(cpu, cpu->ds); }

// ---------------------------------------------------------------------------
// POPF with the step after it: a waiting interrupt is taken at once when the
// popped flags have IF set.

static inline void rt_popf_irq(CpuState* cpu) {
    rt_popf(cpu);
    rt_after_sti(cpu);
}

// ---------------------------------------------------------------------------
// LEAVE: SP := BP, then BP := pop.

static inline void rt_leave(CpuState* cpu) {
    cpu->sp = cpu->bp;
    cpu->bp = rt_pop16(cpu);
}

// ---------------------------------------------------------------------------
// Calls. Each form returns nonzero when the callee returned elsewhere than
// to return_ip (a non-standard return): the calling function must then
// return at once. The RT_ macros do that return themselves; the inline forms
// serve helpers that pass the answer on.

// Near CALL: push the return IP, run the callee, compare the return.
static inline int rt_near_call(CpuState* cpu, TranslatedFn fn, uint16_t return_ip) {
    rt_push16(cpu, return_ip);
    rt_call(cpu, fn);
    return rt_check_near_return(cpu, return_ip);
}

// PUSH CS; CALL near: a far call by shape to a routine of the same segment
// that ends with RETF.
static inline int rt_push_cs_near_call(CpuState* cpu, TranslatedFn fn, uint16_t return_ip) {
    rt_push16(cpu, cpu->cs);
    return rt_near_call(cpu, fn, return_ip);
}

// Indirect near CALL (register or memory operand already read into target).
static inline int rt_near_call_indirect(CpuState* cpu, uint16_t target, uint16_t return_ip) {
    rt_push16(cpu, return_ip);
    rt_call_indirect(cpu, target);
    return rt_check_near_return(cpu, return_ip);
}

#define RT_NEAR_CALL(cpu, fn, return_ip)                         \
    do {                                                         \
        if (rt_near_call((cpu), (fn), (return_ip))) return;      \
    } while (0)
#define RT_PUSH_CS_NEAR_CALL(cpu, fn, return_ip)                     \
    do {                                                             \
        if (rt_push_cs_near_call((cpu), (fn), (return_ip))) return;  \
    } while (0)
#define RT_NEAR_CALL_INDIRECT(cpu, target, return_ip)                     \
    do {                                                                  \
        if (rt_near_call_indirect((cpu), (target), (return_ip))) return;  \
    } while (0)

// Far CALL to seg:off: rt_far_call_checked of cpu.h (a wrong far return is
// fatal, so there is nothing for the caller to test). The two forms below
// name where the address comes from.

// Far CALL to one of the program's own segments: load segment + seg_const.
static inline void rt_far_call_own(CpuState* cpu, uint16_t seg_const, uint16_t off,
                                   uint16_t return_ip) {
    rt_far_call_checked(cpu, (uint16_t)(cpu->load_seg + seg_const), off, return_ip);
}

// CALL FAR [seg:ptr]: the far pointer (offset, then segment) read from memory.
static inline void rt_far_call_ptr(CpuState* cpu, uint16_t seg, uint16_t ptr,
                                   uint16_t return_ip) {
    uint16_t off = rt_read16(cpu, seg, ptr);
    uint16_t target = rt_read16(cpu, seg, (uint16_t)(ptr + 2));
    rt_far_call_checked(cpu, target, off, return_ip);
}

// ---------------------------------------------------------------------------
// Byte registers by name.

static inline uint8_t rt_al(const CpuState* c) { return rt_lo(c->ax); }
static inline uint8_t rt_ah(const CpuState* c) { return rt_hi(c->ax); }
static inline uint8_t rt_bl(const CpuState* c) { return rt_lo(c->bx); }
static inline uint8_t rt_bh(const CpuState* c) { return rt_hi(c->bx); }
static inline uint8_t rt_cl(const CpuState* c) { return rt_lo(c->cx); }
static inline uint8_t rt_ch(const CpuState* c) { return rt_hi(c->cx); }
static inline uint8_t rt_dl(const CpuState* c) { return rt_lo(c->dx); }
static inline uint8_t rt_dh(const CpuState* c) { return rt_hi(c->dx); }
static inline void rt_set_al(CpuState* c, uint8_t v) { rt_set_lo(&c->ax, v); }
static inline void rt_set_ah(CpuState* c, uint8_t v) { rt_set_hi(&c->ax, v); }
static inline void rt_set_bl(CpuState* c, uint8_t v) { rt_set_lo(&c->bx, v); }
static inline void rt_set_bh(CpuState* c, uint8_t v) { rt_set_hi(&c->bx, v); }
static inline void rt_set_cl(CpuState* c, uint8_t v) { rt_set_lo(&c->cx, v); }
static inline void rt_set_ch(CpuState* c, uint8_t v) { rt_set_hi(&c->cx, v); }
static inline void rt_set_dl(CpuState* c, uint8_t v) { rt_set_lo(&c->dx, v); }
static inline void rt_set_dh(CpuState* c, uint8_t v) { rt_set_hi(&c->dx, v); }

// ---------------------------------------------------------------------------
// ZF, SF and PF of a result ORed into FLAGS, nothing cleared: the code before
// has cleared the arithmetic bits itself. Returns the PF bit it set.

static inline uint8_t rt_flags_or_zsp8(CpuState* c, uint8_t r) {
    uint16_t f = rt_flags_zsp(r, 0x80);
    c->flags |= f;
    return (uint8_t)(f & RT_PF);
}
static inline uint8_t rt_flags_or_zsp16(CpuState* c, uint16_t r) {
    uint16_t f = rt_flags_zsp(r, 0x8000);
    c->flags |= f;
    return (uint8_t)(f & RT_PF);
}

// ---------------------------------------------------------------------------
// The cold forms: one out-of-line copy of each operation below, for long
// routines where the operation is cold, to keep code size and compile time
// down (measured on five of the largest translated files of the main
// program, the music driver, the overlay and the opening: with the same
// calls inlined their code grows by 28 to 94 per cent and their compile
// time by up to 70 per cent). Each program names them under its prefix (`<prefix>_read8`,
// `<prefix>_cmp8` ...) with RT_DECLARE_PROGRAM_HELPERS(prefix) in its
// header: inline aliases of the one copy, the same meaning in every program.
// The string instructions among them are the single forms over DS:SI and
// ES:DI. `set_flags8/16` are rt_flags_or_zsp8/16; `cmp8/16` are `sub8/16`
// (CMP and SUB alike: the flags of the subtraction, the difference returned);
// `logic8/16` the flags of an AND, OR, XOR or TEST result.

#define RT_COLD_HELPER_LIST(X, p)                                                                     \
    X(p, uint8_t, read8, (CpuState * c, uint16_t s, uint16_t o), (c, s, o), rt_read8(c, s, o))          \
    X(p, uint16_t, read16, (CpuState * c, uint16_t s, uint16_t o), (c, s, o), rt_read16(c, s, o))       \
    X(p, void, write8, (CpuState * c, uint16_t s, uint16_t o, uint8_t v), (c, s, o, v), rt_write8(c, s, o, v))     \
    X(p, void, write16, (CpuState * c, uint16_t s, uint16_t o, uint16_t v), (c, s, o, v), rt_write16(c, s, o, v))  \
    X(p, void, push16, (CpuState * c, uint16_t v), (c, v), rt_push16(c, v))                             \
    X(p, uint16_t, pop16, (CpuState * c), (c), rt_pop16(c))                                             \
    X(p, void, poll, (CpuState * c, uint16_t ip), (c, ip), rt_poll(c, ip))                              \
    X(p, void, after_sti, (CpuState * c), (c), rt_after_sti(c))                                         \
    X(p, uint8_t, add8, (CpuState * c, uint8_t a, uint8_t b), (c, a, b), rt_flags_add8(c, a, b))        \
    X(p, uint16_t, add16, (CpuState * c, uint16_t a, uint16_t b), (c, a, b), rt_flags_add16(c, a, b))   \
    X(p, uint8_t, adc8, (CpuState * c, uint8_t a, uint8_t b), (c, a, b), rt_flags_adc8(c, a, b))        \
    X(p, uint16_t, adc16, (CpuState * c, uint16_t a, uint16_t b), (c, a, b), rt_flags_adc16(c, a, b))   \
    X(p, uint8_t, sub8, (CpuState * c, uint8_t a, uint8_t b), (c, a, b), rt_flags_sub8(c, a, b))        \
    X(p, uint16_t, sub16, (CpuState * c, uint16_t a, uint16_t b), (c, a, b), rt_flags_sub16(c, a, b))   \
    X(p, uint8_t, sbb8, (CpuState * c, uint8_t a, uint8_t b), (c, a, b), rt_flags_sbb8(c, a, b))        \
    X(p, uint16_t, sbb16, (CpuState * c, uint16_t a, uint16_t b), (c, a, b), rt_flags_sbb16(c, a, b))   \
    X(p, uint8_t, inc8, (CpuState * c, uint8_t a), (c, a), rt_flags_inc8(c, a))                         \
    X(p, uint16_t, inc16, (CpuState * c, uint16_t a), (c, a), rt_flags_inc16(c, a))                     \
    X(p, uint8_t, dec8, (CpuState * c, uint8_t a), (c, a), rt_flags_dec8(c, a))                         \
    X(p, uint16_t, dec16, (CpuState * c, uint16_t a), (c, a), rt_flags_dec16(c, a))                     \
    X(p, uint8_t, logic8, (CpuState * c, uint8_t r), (c, r), rt_flags_szp8(c, r))                       \
    X(p, uint16_t, logic16, (CpuState * c, uint16_t r), (c, r), rt_flags_szp16(c, r))                   \
    X(p, uint8_t, set_flags8, (CpuState * c, uint8_t r), (c, r), rt_flags_or_zsp8(c, r))                \
    X(p, uint8_t, set_flags16, (CpuState * c, uint16_t r), (c, r), rt_flags_or_zsp16(c, r))             \
    X(p, void, movsb, (CpuState * c), (c), rt_movsb(c))                                                 \
    X(p, void, movsw, (CpuState * c), (c), rt_movsw(c))                                                 \
    X(p, void, lodsb, (CpuState * c), (c), rt_lodsb(c))                                                 \
    X(p, void, lodsw, (CpuState * c), (c), rt_lodsw(c))                                                 \
    X(p, void, stosb, (CpuState * c), (c), rt_stosb(c))                                                 \
    X(p, void, stosw, (CpuState * c), (c), rt_stosw(c))

#define RT_COLD_DECL_(p, ret, name, params, args, body) ret rt_cold_##name params;
RT_COLD_HELPER_LIST(RT_COLD_DECL_, _)
#undef RT_COLD_DECL_

#define RT_PROGRAM_ALIAS_(p, ret, name, params, args, body) \
    static inline ret p##_##name params { return (ret)rt_cold_##name args; }
#define RT_DECLARE_PROGRAM_HELPERS(p)                                   \
    RT_COLD_HELPER_LIST(RT_PROGRAM_ALIAS_, p)                           \
    static inline uint8_t p##_cmp8(CpuState* c, uint8_t a, uint8_t b) { \
        return rt_cold_sub8(c, a, b);                                   \
    }                                                                   \
    static inline uint16_t p##_cmp16(CpuState* c, uint16_t a, uint16_t b) { return rt_cold_sub16(c, a, b); }
