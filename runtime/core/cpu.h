// The emulated processor state and the contract that translated code and the
// interpreter share: memory rule, stack, inline flag computations, calls and
// returns, polling points.
#pragma once
#include <setjmp.h>
#include <stddef.h>
#include <stdint.h>

#include "runtime/core/machine.h"
#include "runtime/core/module.h"

#define RT_LIKELY(x) __builtin_expect(!!(x), 1)
#define RT_UNLIKELY(x) __builtin_expect(!!(x), 0)

struct CpuState {
    uint16_t ax, bx, cx, dx, si, di, bp, sp;
    uint16_t cs, ds, es, ss;
    uint16_t flags;
    uint16_t ret_ip;  // every RET, RETF and IRET leaves the IP it popped here
    uint16_t ret_cs;  // every RETF and IRET leaves the CS it popped here
    uint8_t* mem;     // RT_MEM_SIZE bytes, owned by main
    const ModuleDescriptor* module;  // program whose code runs; null when none
    uint16_t load_seg;               // base of that program's segment constants
    uint64_t cycles;                 // instruction counter, the machine's time base
};

// The fifteen register words come first, without gaps, so the idle-loop skip
// can compare and copy them as one block.
enum { RT_REG_WORDS = 15 };
static_assert(offsetof(CpuState, ax) == 0, "CpuState layout");
static_assert(offsetof(CpuState, ret_cs) == 2 * (RT_REG_WORDS - 1), "CpuState layout");
static_assert(offsetof(CpuState, mem) == 32, "CpuState layout");
static_assert(offsetof(CpuState, module) == 40, "CpuState layout");
static_assert(offsetof(CpuState, load_seg) == 48, "CpuState layout");
static_assert(offsetof(CpuState, cycles) == 56, "CpuState layout");
static_assert(sizeof(CpuState) == 64, "CpuState layout");

static const uint32_t RT_MEM_SIZE = 0x110000;  // 1 MB plus 64 KB

// FLAGS bits.
enum : uint16_t {
    RT_CF = 0x0001,
    RT_PF = 0x0004,
    RT_AF = 0x0010,
    RT_ZF = 0x0040,
    RT_SF = 0x0080,
    RT_TF = 0x0100,
    RT_IF = 0x0200,
    RT_DF = 0x0400,
    RT_OF = 0x0800,
    // Bits that an arithmetic or logic flag update keeps.
    RT_FLAGS_KEEP = 0xF72A,
};

// ---------------------------------------------------------------------------
// Globals of the contract.

extern uint64_t rt_progress_counter;  // raised by every byte store that changes memory
extern uint32_t rt_poll_last_key;
extern uint64_t rt_poll_last_count;
struct RtLoopSnapshot {
    int valid;
    uint16_t registers[RT_REG_WORDS];
    uint64_t cycles;
};
extern RtLoopSnapshot rt_loop_snapshot;
extern int rt_loop_skip_setting;  // KESTO_LOOP_SKIP as read at first use: -1 not yet, 0 off, 1 on
extern uint64_t rt_poll_deadline;  // cycles at which the next machine event is due
extern uint32_t rt_irq_pending;    // nonzero while an unmasked request waits

// The contract's run-time globals (the polling point, the loop snapshot and
// its setting, the deadline, the pending request, the tail slot, the call
// depth, the unwind base) and the interpreter's last polling point at their
// start-up values: for a new machine, or for one whose state a snapshot has
// just replaced.
void rt_reset_polling();
// The execution core as the program starts: the registers zero (the memory
// pointer kept), the memory zero, rt_reset_polling, the dispatcher's reports
// and the registry's loaded and opened programs. What is put in from outside
// stays: the machine's and the front end's records, the list of programs,
// build detection.
void rt_reset_core(CpuState* cpu);


// ---------------------------------------------------------------------------
// Byte registers.

static inline uint8_t rt_lo(uint16_t w) { return (uint8_t)w; }
static inline uint8_t rt_hi(uint16_t w) { return (uint8_t)(w >> 8); }
static inline void rt_set_lo(uint16_t* w, uint8_t v) { *w = (uint16_t)((*w & 0xFF00) | v); }
static inline void rt_set_hi(uint16_t* w, uint8_t v) { *w = (uint16_t)((*w & 0x00FF) | (v << 8)); }

// ---------------------------------------------------------------------------
// Memory rule.

static inline uint32_t rt_linear(uint16_t seg, uint16_t off) {
    return ((uint32_t)seg * 16u + off) & 0xFFFFFu;
}

// Graphics VRAM and the window around it belong to the machine (machine.h).
static inline int rt_in_window(uint32_t linear) { return linear - RT_WINDOW_BASE < RT_WINDOW_SIZE; }

static inline uint8_t rt_read8(CpuState* cpu, uint16_t seg, uint16_t off) {
    uint32_t a = rt_linear(seg, off);
    if (RT_UNLIKELY(rt_in_window(a))) return rt_machine.vram_read8(cpu, a);
    return cpu->mem[a];
}

static inline void rt_write8(CpuState* cpu, uint16_t seg, uint16_t off, uint8_t value) {
    uint32_t a = rt_linear(seg, off);
    if (RT_UNLIKELY(rt_in_window(a))) {
        rt_machine.vram_write8(cpu, a, value);
        return;
    }
    if (cpu->mem[a] != value) rt_progress_counter++;
    cpu->mem[a] = value;
}

// n bytes from a host buffer to seg:off on, as n rt_write8 would store
// them (the offset wrapping inside the segment): a run wholly in plain
// memory in one copy, any other byte by byte through the memory rule.
void rt_write_bytes(CpuState* cpu, uint16_t seg, uint16_t off, const uint8_t* src, uint32_t n);

// Word accesses at any offset: an odd one makes two byte accesses (the
// second at off + 1 inside the segment). The inline forms below leave them
// the odd offsets.
uint16_t rt_read16_other(CpuState* cpu, uint16_t seg, uint16_t off);
void rt_write16_other(CpuState* cpu, uint16_t seg, uint16_t off, uint16_t value);

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "words are moved as host words");

// An even offset never wraps inside the segment, and both bytes lie on the
// same side of the window bounds: one word access of the machine inside the
// window, one host word outside it.
static inline uint16_t rt_read16(CpuState* cpu, uint16_t seg, uint16_t off) {
    uint32_t a = rt_linear(seg, off);
    if (RT_LIKELY((off & 1) == 0)) {
        if (RT_UNLIKELY(rt_in_window(a))) return rt_machine.vram_read16(cpu, a);
        uint16_t v;
        __builtin_memcpy(&v, cpu->mem + a, 2);
        return v;
    }
    return rt_read16_other(cpu, seg, off);
}

// The progress counter rises once for each of the two bytes that changes.
static inline void rt_write16(CpuState* cpu, uint16_t seg, uint16_t off, uint16_t value) {
    uint32_t a = rt_linear(seg, off);
    if (RT_LIKELY((off & 1) == 0)) {
        if (RT_UNLIKELY(rt_in_window(a))) {
            rt_machine.vram_write16(cpu, a, value);
            return;
        }
        uint8_t* p = cpu->mem + a;
        uint16_t old;
        __builtin_memcpy(&old, p, 2);
        uint32_t d = (uint32_t)(old ^ value);
        if (d) rt_progress_counter += (uint64_t)((d & 0xFFu) != 0) + (uint64_t)((d >> 8) != 0);
        __builtin_memcpy(p, &value, 2);
        return;
    }
    rt_write16_other(cpu, seg, off, value);
}

// ---------------------------------------------------------------------------
// Stack.

static inline void rt_push16(CpuState* cpu, uint16_t value) {
    cpu->sp = (uint16_t)(cpu->sp - 2);
    rt_write16(cpu, cpu->ss, cpu->sp, value);
}

uint16_t rt_pop16_other(CpuState* cpu);  // POP at an odd SP or inside the window

static inline uint16_t rt_pop16(CpuState* cpu) {
    uint16_t sp = cpu->sp;
    uint32_t a = rt_linear(cpu->ss, sp);
    if (RT_LIKELY((sp & 1) == 0) && RT_LIKELY(!rt_in_window(a))) {
        uint16_t v;
        __builtin_memcpy(&v, cpu->mem + a, 2);
        cpu->sp = (uint16_t)(sp + 2);
        return v;
    }
    return rt_pop16_other(cpu);
}

// ---------------------------------------------------------------------------
// Inline flag computations. Each rewrites CF, PF, AF, ZF, SF and OF (INC and
// DEC keep CF) and keeps the other bits; each returns the result.

// Each flag is put in its place by a shift, no branches: a flag helper runs
// at nearly every arithmetic instruction. OF moves from the sign bit (7 or
// 15) to bit 11.
static inline uint16_t rt_flags_zsp(uint32_t r, uint32_t top) {
    uint32_t sf = top == 0x80 ? (r & 0x80) : ((r >> 8) & 0x80);
    return (uint16_t)((uint32_t)((r & (top | (top - 1))) == 0) << 6 | sf |
                      (uint32_t)!__builtin_parity(r & 0xFF) << 2);
}

static inline uint32_t rt_flags_of(uint32_t sign, uint32_t top) { return top == 0x80 ? sign << 4 : sign >> 4; }

// Generic forms over a width given by its sign bit (0x80 or 0x8000).
static inline uint32_t rt_flags_addw(CpuState* cpu, uint32_t a, uint32_t b, uint32_t carry,
                                     uint32_t top) {
    uint32_t mask = top | (top - 1);
    uint32_t full = a + b + carry;
    uint32_t r = full & mask;
    uint32_t f = rt_flags_zsp(r, top) | (uint32_t)(full > mask) | ((a ^ b ^ r) & RT_AF) |
                 rt_flags_of((a ^ r) & (b ^ r) & top, top);
    cpu->flags = (uint16_t)((cpu->flags & RT_FLAGS_KEEP) | f);
    return r;
}

static inline uint32_t rt_flags_subw(CpuState* cpu, uint32_t a, uint32_t b, uint32_t borrow,
                                     uint32_t top) {
    uint32_t mask = top | (top - 1);
    uint32_t r = (a - b - borrow) & mask;
    uint32_t f = rt_flags_zsp(r, top) | (uint32_t)(b + borrow > a) | ((a ^ b ^ r) & RT_AF) |
                 rt_flags_of((a ^ b) & (a ^ r) & top, top);
    cpu->flags = (uint16_t)((cpu->flags & RT_FLAGS_KEEP) | f);
    return r;
}

static inline uint32_t rt_flags_incdecw(CpuState* cpu, uint32_t a, int dec, uint32_t top) {
    uint16_t cf = cpu->flags & RT_CF;
    uint32_t r = dec ? rt_flags_subw(cpu, a, 1, 0, top) : rt_flags_addw(cpu, a, 1, 0, top);
    cpu->flags = (uint16_t)((cpu->flags & ~RT_CF) | cf);
    return r;
}

static inline uint32_t rt_flags_logicw(CpuState* cpu, uint32_t r, uint32_t top) {
    cpu->flags = (uint16_t)((cpu->flags & RT_FLAGS_KEEP) | rt_flags_zsp(r, top));
    return r;
}

static inline uint8_t rt_flags_add8(CpuState* c, uint8_t a, uint8_t b) { return (uint8_t)rt_flags_addw(c, a, b, 0, 0x80); }
static inline uint16_t rt_flags_add16(CpuState* c, uint16_t a, uint16_t b) { return (uint16_t)rt_flags_addw(c, a, b, 0, 0x8000); }
static inline uint8_t rt_flags_adc8(CpuState* c, uint8_t a, uint8_t b) { return (uint8_t)rt_flags_addw(c, a, b, c->flags & RT_CF, 0x80); }
static inline uint16_t rt_flags_adc16(CpuState* c, uint16_t a, uint16_t b) { return (uint16_t)rt_flags_addw(c, a, b, c->flags & RT_CF, 0x8000); }
static inline uint8_t rt_flags_sub8(CpuState* c, uint8_t a, uint8_t b) { return (uint8_t)rt_flags_subw(c, a, b, 0, 0x80); }
static inline uint16_t rt_flags_sub16(CpuState* c, uint16_t a, uint16_t b) { return (uint16_t)rt_flags_subw(c, a, b, 0, 0x8000); }
static inline uint8_t rt_flags_sbb8(CpuState* c, uint8_t a, uint8_t b) { return (uint8_t)rt_flags_subw(c, a, b, c->flags & RT_CF, 0x80); }
static inline uint16_t rt_flags_sbb16(CpuState* c, uint16_t a, uint16_t b) { return (uint16_t)rt_flags_subw(c, a, b, c->flags & RT_CF, 0x8000); }
// CMP is SUB whose result the caller drops.
static inline void rt_flags_cmp8(CpuState* c, uint8_t a, uint8_t b) { rt_flags_subw(c, a, b, 0, 0x80); }
static inline void rt_flags_cmp16(CpuState* c, uint16_t a, uint16_t b) { rt_flags_subw(c, a, b, 0, 0x8000); }
static inline uint8_t rt_flags_inc8(CpuState* c, uint8_t a) { return (uint8_t)rt_flags_incdecw(c, a, 0, 0x80); }
static inline uint16_t rt_flags_inc16(CpuState* c, uint16_t a) { return (uint16_t)rt_flags_incdecw(c, a, 0, 0x8000); }
static inline uint8_t rt_flags_dec8(CpuState* c, uint8_t a) { return (uint8_t)rt_flags_incdecw(c, a, 1, 0x80); }
static inline uint16_t rt_flags_dec16(CpuState* c, uint16_t a) { return (uint16_t)rt_flags_incdecw(c, a, 1, 0x8000); }
// NEG is SUB from 0: CF is set unless the operand is 0, OF for the most negative value.
static inline uint8_t rt_flags_neg8(CpuState* c, uint8_t a) { return (uint8_t)rt_flags_subw(c, 0, a, 0, 0x80); }
static inline uint16_t rt_flags_neg16(CpuState* c, uint16_t a) { return (uint16_t)rt_flags_subw(c, 0, a, 0, 0x8000); }
// Results of AND, OR, XOR and TEST: CF, AF and OF cleared.
static inline uint8_t rt_flags_szp8(CpuState* c, uint8_t r) { return (uint8_t)rt_flags_logicw(c, r, 0x80); }
static inline uint16_t rt_flags_szp16(CpuState* c, uint16_t r) { return (uint16_t)rt_flags_logicw(c, r, 0x8000); }

// ---------------------------------------------------------------------------
// Calls and returns.
//
// Every call of a TranslatedFn goes through rt_call. A jump from one entry
// into another is written RT_TAIL(cpu, fn): the function leaves fn in
// rt_tail_next and returns, and the nearest rt_call runs it, so chains of
// such jumps never deepen the native stack whatever the optimiser does.
// rt_call also bounds native recursion (a routine that drops its return
// address and calls back into its loop) with a fatal error instead of a
// stack overflow. A nested DOS run that ends by longjmp restores
// rt_call_depth to the value it had when the run began.

enum { RT_CALL_DEPTH_LIMIT = 4096 };
extern TranslatedFn rt_tail_next;
extern int rt_call_depth;
[[noreturn]] void rt_call_depth_exceeded(CpuState* cpu);

static inline void rt_call(CpuState* cpu, TranslatedFn fn) {
    if (RT_UNLIKELY(++rt_call_depth > RT_CALL_DEPTH_LIMIT)) rt_call_depth_exceeded(cpu);
    fn(cpu);
    while (RT_UNLIKELY(rt_tail_next != nullptr)) {
        TranslatedFn next = rt_tail_next;
        rt_tail_next = nullptr;
        next(cpu);
    }
    --rt_call_depth;
}

#define RT_TAIL(cpu, fn)       \
    do {                       \
        (void)(cpu);           \
        rt_tail_next = (fn);   \
        return;                \
    } while (0)

// Unwinding to a base frame. A program that loads a fresh stack while native
// callers of the old one are still pending (callers whose return addresses
// the emulated stack has dropped, which would otherwise stay suspended for the
// rest of the run) sets a base once, in the frame of its main routine, and
// at each such stack load unwinds to it: the native frames above the base
// are left by longjmp and the base frame runs the given function, at the call
// depth it had when the base was set. Frames above a base therefore hold no
// objects with destructors, as for nested DOS runs.
//
//     static RtUnwindBase base;
//     TranslatedFn volatile fn = first;
//     rt_unwind_set(&base);
//     if (setjmp(base.jump) != 0) fn = rt_unwind_next;
//     rt_call(cpu, fn);          // runs again after every unwind
//     rt_unwind_drop(&base);
struct RtUnwindBase {
    jmp_buf jump;
    int call_depth;  // rt_call_depth in the base frame
};
extern RtUnwindBase* rt_unwind_base;  // the base set, null when none
extern TranslatedFn rt_unwind_next;   // what the base frame runs after an unwind
// Makes `base` the base at the current call depth; the caller's setjmp
// follows in the same frame.
void rt_unwind_set(RtUnwindBase* base);
// Forgets `base` when it is the one set.
void rt_unwind_drop(RtUnwindBase* base);
// Forgets a base set deeper than call_depth: a DOS run that ends has left
// its frames (the run's program may end without dropping its base).
void rt_unwind_forget_above(int call_depth);
// When `base` is the base set: restores rt_call_depth, clears rt_tail_next
// and jumps back to the base frame, which runs `next`. Returns (and the
// caller goes on in place) when it is not.
void rt_unwind(RtUnwindBase* base, TranslatedFn next);

// Nonzero when ret_ip differs from the expected IP: the caller then returns
// at once, unwinding a non-standard return.
int rt_check_near_return(CpuState* cpu, uint16_t expected_ip);
// Fatal unless ret_cs:ret_ip is the expected address.
void rt_check_far_return(CpuState* cpu, uint16_t expected_cs, uint16_t expected_ip);

// RET n: the popped IP goes to ret_ip.
static inline void rt_ret(CpuState* cpu, uint16_t n) {
    cpu->ret_ip = rt_pop16(cpu);
    cpu->sp = (uint16_t)(cpu->sp + n);
}
// RETF n: IP and CS go to the return slots; cs itself is restored by the caller.
static inline void rt_retf(CpuState* cpu, uint16_t n) {
    cpu->ret_ip = rt_pop16(cpu);
    cpu->ret_cs = rt_pop16(cpu);
    cpu->sp = (uint16_t)(cpu->sp + n);
}
static inline void rt_iret(CpuState* cpu) {
    cpu->ret_ip = rt_pop16(cpu);
    cpu->ret_cs = rt_pop16(cpu);
    cpu->flags = rt_pop16(cpu);
}

// Far transfers and indirect calls and jumps go through the dispatcher.
void rt_far_call(CpuState* cpu, uint16_t seg, uint16_t off);
void rt_far_jump(CpuState* cpu, uint16_t seg, uint16_t off);
void rt_call_indirect(CpuState* cpu, uint16_t target);
void rt_jump_indirect(CpuState* cpu, uint16_t target);
void rt_continue_at(CpuState* cpu, uint16_t ip);

// Far CALL seg:off from a translated function whose next instruction is at
// return_ip: pushes CS and the return IP, transfers through the dispatcher,
// checks the far return (fatal when wrong) and restores CS.
static inline void rt_far_call_checked(CpuState* cpu, uint16_t seg, uint16_t off,
                                       uint16_t return_ip) {
    uint16_t cs = cpu->cs;
    rt_push16(cpu, cs);
    rt_push16(cpu, return_ip);
    rt_far_call(cpu, seg, off);
    rt_check_far_return(cpu, cs, return_ip);
    cpu->cs = cs;
}

// ---------------------------------------------------------------------------
// Polling points.

void rt_loop_skip(CpuState* cpu);

// The idle-loop skip's pass of a count-down loop (a LOOP $ delay changes CX
// at every pass, so such a pass is no idle one): when CX differs from the
// snapshot's, the snapshot takes CX alone and holds its other words as
// unknown (valid 2). Nonzero when it was that pass.
static inline int rt_loop_count_down_pass(CpuState* cpu) {
    RtLoopSnapshot& snap = rt_loop_snapshot;
    if (!snap.valid || cpu->cx == snap.registers[2]) return 0;
    snap.registers[2] = cpu->cx;
    snap.valid = 2;
    snap.cycles = cpu->cycles;
    return 1;
}

// At every jump that closes a loop, before its condition is tested; ip is the
// offset of the jump instruction. The count-down pass, the most common one,
// is made inline.
static inline void rt_poll(CpuState* cpu, uint16_t ip) {
    uint32_t key = ((uint32_t)cpu->cs << 16) | ip;
    if (key == rt_poll_last_key && rt_progress_counter == rt_poll_last_count) {
        if (!(rt_loop_skip_setting > 0 && rt_loop_count_down_pass(cpu))) rt_loop_skip(cpu);
    } else {
        rt_poll_last_key = key;
        rt_poll_last_count = rt_progress_counter;
        rt_loop_snapshot.valid = 0;
    }
    if (cpu->cycles >= rt_poll_deadline || rt_irq_pending) rt_machine.run_scheduler(cpu);
}

// After STI, and after a POPF: a waiting interrupt is taken at once when IF is set.
static inline void rt_after_sti(CpuState* cpu) {
    if (rt_irq_pending && (cpu->flags & RT_IF)) rt_machine.run_scheduler(cpu);
}
static inline void rt_sti(CpuState* cpu) {
    cpu->flags |= RT_IF;
    rt_after_sti(cpu);
}
static inline void rt_cli(CpuState* cpu) { cpu->flags &= (uint16_t)~RT_IF; }

// ---------------------------------------------------------------------------
// Instruction support functions.

uint16_t rt_shl8(CpuState* cpu, uint16_t value, uint8_t count);
uint16_t rt_shl16(CpuState* cpu, uint16_t value, uint8_t count);
uint16_t rt_shr8(CpuState* cpu, uint16_t value, uint8_t count);
uint16_t rt_shr16(CpuState* cpu, uint16_t value, uint8_t count);
uint16_t rt_sar8(CpuState* cpu, uint16_t value, uint8_t count);
uint16_t rt_sar16(CpuState* cpu, uint16_t value, uint8_t count);
uint16_t rt_rol8(CpuState* cpu, uint16_t value, uint8_t count);
uint16_t rt_rol16(CpuState* cpu, uint16_t value, uint8_t count);
uint16_t rt_ror8(CpuState* cpu, uint16_t value, uint8_t count);
uint16_t rt_ror16(CpuState* cpu, uint16_t value, uint8_t count);
uint16_t rt_rcl8(CpuState* cpu, uint16_t value, uint8_t count);
uint16_t rt_rcl16(CpuState* cpu, uint16_t value, uint8_t count);
uint16_t rt_rcr8(CpuState* cpu, uint16_t value, uint8_t count);
uint16_t rt_rcr16(CpuState* cpu, uint16_t value, uint8_t count);
void rt_mul8(CpuState* cpu, uint8_t operand);
void rt_mul16(CpuState* cpu, uint16_t operand);
void rt_imul8(CpuState* cpu, uint8_t operand);
void rt_imul16(CpuState* cpu, uint16_t operand);
uint16_t rt_imul16_2op(CpuState* cpu, uint16_t a, uint16_t b);
void rt_div8(CpuState* cpu, uint8_t divisor);
void rt_div16(CpuState* cpu, uint16_t divisor);
void rt_idiv8(CpuState* cpu, uint8_t divisor);
void rt_idiv16(CpuState* cpu, uint16_t divisor);
void rt_pusha(CpuState* cpu);
void rt_popa(CpuState* cpu);
void rt_pushf(CpuState* cpu);
void rt_popf(CpuState* cpu);
void rt_cbw(CpuState* cpu);
void rt_cwd(CpuState* cpu);
void rt_lahf(CpuState* cpu);
void rt_sahf(CpuState* cpu);
void rt_xlat(CpuState* cpu);
void rt_enter(CpuState* cpu, uint16_t size, uint8_t level);
