// The interpreter's main loop: prefixes, the opcode switch, control flow,
// polling and the native interplay. String instructions and the decimal
// adjustments are in interp_ops.cpp.
#include "runtime/core/insn.h"
#include "runtime/core/interp.h"

#include "runtime/core/dispatch.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"

// One signature serves both widths: state, value, count. The byte helpers therefore also return 16
// bits, and the C0h/D0h/D2h case narrows the result before storing it.
typedef uint16_t (*ShiftFn)(CpuState*, uint16_t, uint8_t);
// Shift group by `reg`: ROL ROR RCL RCR SHL SHR SHL SAR.
static const ShiftFn SHIFT8[8] = {rt_rol8, rt_ror8, rt_rcl8, rt_rcr8,
                                  rt_shl8, rt_shr8, rt_shl8, rt_sar8};
// Indexed by the three-bit reg field, so the table needs all eight entries. Entry 6 repeats SHL,
// which makes /6 behave as /4 instead of being refused.
static const ShiftFn SHIFT16[8] = {rt_rol16, rt_ror16, rt_rcl16, rt_rcr16,
                                   rt_shl16, rt_shr16, rt_shl16, rt_sar16};

// Ends the run for an opcode or a reg field that the switch does not handle. `at` is the IP of the
// first byte of the instruction, prefixes included, so the message points at its start and not at
// the place decoding had reached. Being noreturn, it can stand as the last statement of a case
// without a break.
[[noreturn]] __attribute__((noinline, cold)) static void unsupported(CpuState* cpu, uint8_t op,
                                                                    uint16_t at) {
    rt_fatal("interpreter: unsupported instruction %02x at %04x:%04x", op, cpu->cs, at);
}

// The BIOS ROM segment holds no code: running its zero bytes would go on for
// ever without a polling point.
[[noreturn]] __attribute__((noinline, cold)) static void rom_fatal(CpuState* cpu, uint16_t at) {
    // cpu->module may be null, for code that belongs to no known module; the message then says
    // "unknown code" instead of reading a name through the null pointer.
    rt_fatal("%s: %s unknown address %04x:%04x", cpu->module ? cpu->module->name : "unknown code",
             "execution continues at", cpu->cs, at);
}

// A code segment of prefixes alone: the fetch of the instruction would go
// round it for ever, with no instruction counted and no polling point.
[[noreturn]] __attribute__((noinline, cold)) static void prefixes_fatal(CpuState* cpu, uint16_t at) {
    rt_fatal("interpreter: no opcode after the prefixes at %04x:%04x: the segment holds only prefixes", cpu->cs, at);
}

// Jcc condition by the low nibble of the opcode (70h-7Fh).
static inline int jcc_taken(uint16_t f, int c) {
    // Bits 3 to 1 of the opcode choose one of eight conditions and bit 0 inverts it. For 75h, c is
    // 5: (5 >> 1) & 7 is 2, which tests ZF, and the odd bit turns it round, so the jump is taken
    // when ZF is clear.
    int r;
    switch ((c >> 1) & 7) {
    case 0: r = (f & RT_OF) != 0; break;
    case 1: r = (f & RT_CF) != 0; break;
    case 2: r = (f & RT_ZF) != 0; break;
    case 3: r = (f & (RT_CF | RT_ZF)) != 0; break;
    case 4: r = (f & RT_SF) != 0; break;
    case 5: r = (f & RT_PF) != 0; break;
    // Signed "less": the sign of the difference is wrong exactly when the subtraction overflowed.
    // Comparing 8000h with 1 gives 7FFFh with SF 0 and OF 1; the two differ, so -32768 counts as
    // less than 1.
    case 6: r = ((f & RT_SF) != 0) != ((f & RT_OF) != 0); break;
    // Signed "less or equal", the pair 7Eh/7Fh. Inverted for 7Fh it becomes "greater": ZF clear
    // and SF equal to OF.
    default: r = (f & RT_ZF) != 0 || ((f & RT_SF) != 0) != ((f & RT_OF) != 0); break;
    }
    return (c & 1) ? !r : r;
}

// The flags that AAM and AAD write: SF, ZF and PF from AL.
static inline void set_szp8(CpuState* cpu, uint8_t al) {
    // The three flags are cleared before the new ones are merged in, so a stale bit cannot
    // survive; CF, OF and the rest keep their values. 80h is the sign bit of a byte result.
    cpu->flags = (uint16_t)((cpu->flags & ~(RT_SF | RT_ZF | RT_PF)) | rt_flags_zsp(al, 0x80));
}

// Guest code can loop without a loop-closing jump: through a return, an
// indirect jump or call, a JCXZ, a far transfer, or straight on round its
// segment. Once QUIET_TRANSFER instructions have run since the interpreter's
// last polling point, each such transfer is a polling point keyed by its
// target, and once QUIET_MAX have run, any instruction is one. Code that
// polls more often (every real loop) keeps its polling points and their keys.
static const uint64_t QUIET_TRANSFER = 4096, QUIET_MAX = 65536;
// Shared by nested runs, since it is not part of InterpDecode: a poll made inside a called routine
// also restarts the quiet count of the run that called it.
static uint64_t polled_at;  // cycles after the interpreter's last polling point

// The polling point of a quiet stretch. A counter that went back (a state
// load, a new machine) only starts the count again.
__attribute__((noinline)) static void quiet_poll(CpuState* cpu, uint16_t key) {
    // With polled_at at 5000 and cycles set back to 100, the unsigned difference in QUIET_POLL is
    // huge and control arrives here, but this test skips the poll and the next line just moves the
    // mark to 100.
    if (cpu->cycles >= polled_at) rt_poll(cpu, key);
    // Read after rt_poll has returned, so cycles added during the poll do not count as quiet time.
    polled_at = cpu->cycles;
}

// Runs from CS:ip. In the normal form it returns when the exit condition
// holds or control has passed to native code for good; with `single` it
// returns after one instruction with the IP that follows (see rt_interp_step).
static uint16_t interp_run(CpuState* cpu, uint16_t start_ip, int single) {
    // Taken before the first instruction runs, when the caller's return address is already on the
    // stack. With SP 0100h before a near call, this run starts at 00FEh; its own RET brings SP to
    // 0100h, above entry_sp, and the run ends. Returns of balanced inner calls leave SP at or
    // below 00FEh, so the run goes on. A changed SS makes the two SP values incomparable, and the
    // test then fails.
    const uint16_t entry_ss = cpu->ss, entry_sp = cpu->sp;
    InterpDecode d;
    d.ip = start_ip;
    // The decode state is tied to one code segment. The main loop repeats this call whenever
    // cpu->cs no longer equals d.code_cs, so a case may change CS without touching `d` beyond its
    // IP.
    rt_interp_set_code(cpu, &d);
    // Whether the code segment reaches F0000h-FFFFFh.
    int rom_reachable = ((uint32_t)cpu->cs << 4) + 0xFFFF >= 0xF0000u;

// A taken relative jump; one with a negative displacement is a polling point
// keyed by its target.
#define JUMP_REL(disp)                                  \
    do {                                                \
        uint16_t target_ = (uint16_t)(d.ip + (disp));   \
        if ((disp) < 0) {                               \
            rt_poll(cpu, target_);                      \
            polled_at = cpu->cycles;                    \
        }                                               \
        d.ip = target_;                                 \
    } while (0)
// A transfer that may close a loop without a jump back: a polling point once
// the code has run quiet for `limit` cycles (the unsigned difference also
// catches a counter that went back).
#define QUIET_POLL(limit, key)                                                                 \
    do {                                                                                       \
        if (RT_UNLIKELY(cpu->cycles - polled_at >= (limit)) && !single) quiet_poll(cpu, (key)); \
    } while (0)
// After a return or a call that came back: leave when the code has returned
// past the stack position this run started with.
#define RETURNED_PAST_ENTRY() (!single && cpu->ss == entry_ss && cpu->sp > entry_sp)
// Near call: push the return IP, run the callee (native or nested), go on at
// the IP its return popped. Single-stepping just jumps.
#define NEAR_CALL(target)                                \
    do {                                                 \
        uint16_t t_ = (target);                          \
        rt_push16(cpu, d.ip);                            \
        if (single) {                                    \
            d.ip = t_;                                   \
        } else {                                         \
            rt_interp_near_call(cpu, t_);                \
            if (RETURNED_PAST_ENTRY()) return cpu->ret_ip; \
            d.ip = cpu->ret_ip;                          \
        }                                                \
    } while (0)
// Far call through the dispatcher; on leaving, CS is first put back.
#define FAR_CALL(seg, off)                              \
    do {                                                \
        QUIET_POLL(QUIET_TRANSFER, at);                 \
        const uint16_t caller_cs_ = cpu->cs;            \
        rt_push16(cpu, caller_cs_);                     \
        rt_push16(cpu, d.ip);                           \
        if (single) {                                   \
            cpu->cs = (seg);                            \
            d.ip = (off);                               \
        } else {                                        \
            rt_far_call(cpu, (seg), (off));             \
            if (RETURNED_PAST_ENTRY()) {                \
                cpu->cs = caller_cs_;                   \
                return cpu->ret_ip;                     \
            }                                           \
            cpu->cs = cpu->ret_cs;                      \
            d.ip = cpu->ret_ip;                         \
        }                                               \
    } while (0)
// Far jump: the rest of the flow belongs to the target.
#define FAR_JUMP(seg, off)                              \
    do {                                                \
        QUIET_POLL(QUIET_TRANSFER, at);                 \
        if (single) {                                   \
            cpu->cs = (seg);                            \
            d.ip = (off);                               \
        } else {                                        \
            rt_far_jump(cpu, (seg), (off));             \
            return d.ip;                                \
        }                                               \
    } while (0)

// After a prefix the next byte is fetched, unless 65,536 prefixes have brought
// the fetch round to the first one (braces, not do-while: the continue is the
// prefix loop's).
#define PREFIX_DONE()                                         \
    {                                                         \
        if (RT_UNLIKELY(d.ip == at)) prefixes_fatal(cpu, at); \
        continue;                                             \
    }

    // One pass is one instruction: check CS, poll if the code has been quiet too long, gather
    // prefixes, count, execute. A normal run has no exit at the bottom; it leaves through the
    // returns in the call, jump and return cases.
    for (;;) {
        // Stays at the first prefix or opcode byte while d.ip moves on. It names the instruction
        // in fatal messages, detects a fetch that has gone round the segment, and is the polling
        // key for far calls and far jumps.
        const uint16_t at = d.ip;
        // Far returns, far calls and single-stepped far transfers change CS in the cases below.
        // Testing here, before the first fetch, covers them in one place; without it the next
        // bytes would be decoded with state set up for the old segment.
        if (RT_UNLIKELY(cpu->cs != d.code_cs)) {
            rt_interp_set_code(cpu, &d);
            // The last byte of the segment decides. CS E000h ends at EFFFFh and can never reach
            // the ROM; CS E001h ends at F000Fh and can, so its instructions get the exact address
            // test below.
            rom_reachable = ((uint32_t)cpu->cs << 4) + 0xFFFF >= 0xF0000u;
        }
        // The flag is tested first so that code in low segments does not pay for the address
        // calculation. A single step skips the check altogether.
        if (RT_UNLIKELY(rom_reachable) && !single && rt_linear(cpu->cs, at) >= 0xF0000) rom_fatal(cpu, at);
        // Comes before the decoding, so the poll falls between two instructions and its key is the
        // IP about to run.
        QUIET_POLL(QUIET_MAX, at);
        // Prefixes hold for one instruction. Without this reset an override or a REP would leak
        // into the next one.
        d.seg_override = 0;
        d.override_seg = 0;
        d.rep = 0;
        uint8_t op;
        for (;;) {
            op = rt_interp_fetch8(cpu, &d);
            switch (op) {
            case 0xF0: PREFIX_DONE();  // LOCK: no effect
            case 0xF2:
            // The raw prefix byte is kept, so the string code can tell F2h from F3h; 0 means no
            // repeat. When several are given, the last one wins.
            case 0xF3: d.rep = op; PREFIX_DONE();
            // The segment value is copied at this moment, not looked up later. A further override
            // simply replaces it, so the last one counts.
            case 0x26: d.seg_override = 1; d.override_seg = cpu->es; PREFIX_DONE();
            case 0x2E: d.seg_override = 1; d.override_seg = cpu->cs; PREFIX_DONE();
            case 0x36: d.seg_override = 1; d.override_seg = cpu->ss; PREFIX_DONE();
            case 0x3E: d.seg_override = 1; d.override_seg = cpu->ds; PREFIX_DONE();
            default: break;
            }
            // The break in the default case leaves only the switch; this one leaves the prefix
            // loop, with `op` holding the first byte that is not a prefix.
            break;
        }
        // Prefixes are not counted: a prefixed instruction adds one here like a plain one. The
        // quiet limits are measured against this counter, so dropping the increment would stop the
        // quiet polls of code that has no backward relative jump.
        cpu->cycles++;
        // For operands addressed without a ModRM byte: string sources, the A0h-A3h moves and XLAT.
        // ModRM operands use d.ea_seg instead, because their default segment depends on the
        // addressing form.
        const uint16_t data_seg = d.seg_override ? d.override_seg : cpu->ds;

        switch (op) {
        // ALU forms: r/m8,reg8; r/m16,reg16; reg8,r/m8; reg16,r/m16; AL,imm8; AX,imm16.
#define ALU_ROW(b) case b: case b + 1: case b + 2: case b + 3: case b + 4: case b + 5:
        // Each row supplies labels for the first six opcodes of a block of eight. The last two are
        // segment pushes and pops, prefixes or decimal adjustments and have cases of their own.
        ALU_ROW(0x00) ALU_ROW(0x08) ALU_ROW(0x10) ALU_ROW(0x18)
        ALU_ROW(0x20) ALU_ROW(0x28) ALU_ROW(0x30) ALU_ROW(0x38) {
            // Bits 5 to 3 name the operation and the low three bits the operand form. 2Bh gives 5
            // (SUB) and form 3, reg16 from r/m16. Operation 7 is CMP, which sets the flags but
            // must not store its result, hence the `alu != 7` tests.
            const int alu = (op >> 3) & 7;
            switch (op & 7) {
            case 0: {
                // Decoded once per instruction: the read and the write below share the address
                // held in `d`. Decoding again for the write would consume further instruction
                // bytes.
                rt_interp_modrm(cpu, &d);
                uint8_t r = rt_interp_alu8(cpu, alu, rt_interp_rm8_read(cpu, &d), *rt_interp_reg8(cpu, d.reg));
                if (alu != 7) rt_interp_rm8_write(cpu, &d, r);
                break;
            }
            case 1: {
                rt_interp_modrm(cpu, &d);
                uint16_t r = rt_interp_alu16(cpu, alu, rt_interp_rm16_read(cpu, &d), *rt_interp_reg16(cpu, d.reg));
                if (alu != 7) rt_interp_rm16_write(cpu, &d, r);
                break;
            }
            case 2: {
                rt_interp_modrm(cpu, &d);
                uint8_t* reg = rt_interp_reg8(cpu, d.reg);
                uint8_t r = rt_interp_alu8(cpu, alu, *reg, rt_interp_rm8_read(cpu, &d));
                if (alu != 7) *reg = r;
                break;
            }
            case 3: {
                rt_interp_modrm(cpu, &d);
                uint16_t* reg = rt_interp_reg16(cpu, d.reg);
                uint16_t r = rt_interp_alu16(cpu, alu, *reg, rt_interp_rm16_read(cpu, &d));
                if (alu != 7) *reg = r;
                break;
            }
            case 4: {
                uint8_t imm = rt_interp_fetch8(cpu, &d);
                uint8_t r = rt_interp_alu8(cpu, alu, rt_lo(cpu->ax), imm);
                if (alu != 7) rt_set_lo(&cpu->ax, r);
                break;
            }
            default: {
                uint16_t imm = rt_interp_fetch16(cpu, &d);
                uint16_t r = rt_interp_alu16(cpu, alu, cpu->ax, imm);
                if (alu != 7) cpu->ax = r;
                break;
            }
            }
            break;
        }
#undef ALU_ROW

        case 0x06: case 0x0E: case 0x16: case 0x1E:
            // Shifting the opcode right by three gives the segment register number: 06h is 0 (ES),
            // 0Eh is 1 (CS), 16h is 2 (SS), 1Eh is 3 (DS).
            rt_push16(cpu, *rt_interp_sreg(cpu, op >> 3));
            break;
        case 0x07: case 0x17: case 0x1F: {
            // The pop is finished before the register is written, so POP SS reads its word through
            // the old SS.
            uint16_t v = rt_pop16(cpu);
            *rt_interp_sreg(cpu, op >> 3) = v;
            break;
        }
        case 0x27: rt_interp_daa_das(cpu, 0); break;
        case 0x2F: rt_interp_daa_das(cpu, 1); break;
        case 0x37: rt_interp_aaa_aas(cpu, 0); break;
        case 0x3F: rt_interp_aaa_aas(cpu, 1); break;

        case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x45: case 0x46: case 0x47: {
            // The whole opcode is passed as the register number, so the lookup has to go by its
            // low three bits: 43h means register 3, BX. The other cases that pass `op` rely on the
            // same.
            uint16_t* r = rt_interp_reg16(cpu, op);
            *r = rt_flags_inc16(cpu, *r);
            break;
        }
        case 0x48: case 0x49: case 0x4A: case 0x4B: case 0x4C: case 0x4D: case 0x4E: case 0x4F: {
            uint16_t* r = rt_interp_reg16(cpu, op);
            *r = rt_flags_dec16(cpu, *r);
            break;
        }
        case 0x50: case 0x51: case 0x52: case 0x53: case 0x54: case 0x55: case 0x56: case 0x57: {
            uint16_t v = *rt_interp_reg16(cpu, op);  // PUSH SP pushes SP as it was before
            rt_push16(cpu, v);
            break;
        }
        case 0x58: case 0x59: case 0x5A: case 0x5B: case 0x5C: case 0x5D: case 0x5E: case 0x5F: {
            uint16_t v = rt_pop16(cpu);  // POP SP loads SP with the popped word
            *rt_interp_reg16(cpu, op) = v;
            break;
        }
        case 0x60: rt_pusha(cpu); break;
        case 0x61: rt_popa(cpu); break;
        case 0x68: rt_push16(cpu, rt_interp_fetch16(cpu, &d)); break;
        // The byte is sign-extended to a word: FEh is pushed as FFFEh.
        case 0x6A: rt_push16(cpu, (uint16_t)(int8_t)rt_interp_fetch8(cpu, &d)); break;
        case 0x69:
        case 0x6B: {
            // The ModRM byte and its displacement precede the immediate in the instruction, so
            // decoding them has to come first; otherwise the immediate would be fetched from the
            // displacement bytes.
            rt_interp_modrm(cpu, &d);
            uint16_t a = rt_interp_rm16_read(cpu, &d);
            uint16_t imm = op == 0x69 ? rt_interp_fetch16(cpu, &d)
                                      : (uint16_t)(int8_t)rt_interp_fetch8(cpu, &d);
            *rt_interp_reg16(cpu, d.reg) = rt_imul16_2op(cpu, a, imm);
            break;
        }
        case 0x6C: case 0x6D: case 0x6E: case 0x6F:
        case 0xA4: case 0xA5: case 0xA6: case 0xA7:
        case 0xAA: case 0xAB: case 0xAC: case 0xAD: case 0xAE: case 0xAF:
            // d.rep is 0, F2h or F3h, and data_seg already carries any override.
            rt_interp_string_op(cpu, op, d.rep, data_seg);
            break;

        case 0x70: case 0x71: case 0x72: case 0x73: case 0x74: case 0x75: case 0x76: case 0x77:
        case 0x78: case 0x79: case 0x7A: case 0x7B: case 0x7C: case 0x7D: case 0x7E: case 0x7F: {
            // Fetched before the condition is tested, so an untaken jump also steps over its
            // displacement, and d.ip is then the address of the next instruction, which the
            // displacement is relative to.
            int8_t disp = (int8_t)rt_interp_fetch8(cpu, &d);
            if (jcc_taken(cpu->flags, op & 15)) JUMP_REL(disp);
            break;
        }

        case 0x80:
        case 0x82: {
            rt_interp_modrm(cpu, &d);
            uint8_t a = rt_interp_rm8_read(cpu, &d);
            // `a` was read on the line above, and the immediate is fetched after the operand's
            // displacement has been consumed, as the encoding demands. The reg field is the
            // operation number, the same 0 to 7 as in the ALU rows.
            uint8_t r = rt_interp_alu8(cpu, d.reg, a, rt_interp_fetch8(cpu, &d));
            if (d.reg != 7) rt_interp_rm8_write(cpu, &d, r);
            break;
        }
        case 0x81:
        case 0x83: {
            rt_interp_modrm(cpu, &d);
            uint16_t a = rt_interp_rm16_read(cpu, &d);
            // 83h carries a sign-extended byte: FFh becomes FFFFh, so an ADD with it subtracts
            // one.
            uint16_t imm = op == 0x81 ? rt_interp_fetch16(cpu, &d)
                                      : (uint16_t)(int8_t)rt_interp_fetch8(cpu, &d);
            uint16_t r = rt_interp_alu16(cpu, d.reg, a, imm);
            if (d.reg != 7) rt_interp_rm16_write(cpu, &d, r);
            break;
        }
        case 0x84:
            rt_interp_modrm(cpu, &d);
            // TEST is an AND whose result goes only to the flags; neither operand is written.
            rt_flags_szp8(cpu, (uint8_t)(rt_interp_rm8_read(cpu, &d) & *rt_interp_reg8(cpu, d.reg)));
            break;
        case 0x85:
            rt_interp_modrm(cpu, &d);
            rt_flags_szp16(cpu, (uint16_t)(rt_interp_rm16_read(cpu, &d) & *rt_interp_reg16(cpu, d.reg)));
            break;
        case 0x86: {
            rt_interp_modrm(cpu, &d);
            // Both values are read before either is written, otherwise one would be lost. The
            // address was settled by the decode, so replacing a register that took part in it does
            // no harm.
            uint8_t a = rt_interp_rm8_read(cpu, &d);
            uint8_t* reg = rt_interp_reg8(cpu, d.reg);
            uint8_t b = *reg;
            rt_interp_rm8_write(cpu, &d, b);
            *reg = a;
            break;
        }
        case 0x87: {
            rt_interp_modrm(cpu, &d);
            uint16_t a = rt_interp_rm16_read(cpu, &d);
            uint16_t* reg = rt_interp_reg16(cpu, d.reg);
            uint16_t b = *reg;
            rt_interp_rm16_write(cpu, &d, b);
            *reg = a;
            break;
        }
        case 0x88:
            rt_interp_modrm(cpu, &d);
            rt_interp_rm8_write(cpu, &d, *rt_interp_reg8(cpu, d.reg));
            break;
        case 0x89:
            rt_interp_modrm(cpu, &d);
            rt_interp_rm16_write(cpu, &d, *rt_interp_reg16(cpu, d.reg));
            break;
        case 0x8A:
            rt_interp_modrm(cpu, &d);
            *rt_interp_reg8(cpu, d.reg) = rt_interp_rm8_read(cpu, &d);
            break;
        case 0x8B:
            rt_interp_modrm(cpu, &d);
            *rt_interp_reg16(cpu, d.reg) = rt_interp_rm16_read(cpu, &d);
            break;
        case 0x8C:
            rt_interp_modrm(cpu, &d);
            rt_interp_rm16_write(cpu, &d, *rt_interp_sreg(cpu, d.reg));
            break;
        case 0x8D:
            // LEA takes the offset worked out by the decode and reads no memory, so the segment
            // plays no part.
            rt_interp_modrm(cpu, &d);
            *rt_interp_reg16(cpu, d.reg) = d.ea_off;  // 0 for a register operand
            break;
        case 0x8E: {
            rt_interp_modrm(cpu, &d);
            // The mask makes reg 5 count as CS too, as well as reg 1. The refusal comes before the
            // operand is read, so nothing has been changed by then.
            if ((d.reg & 3) == 1) unsupported(cpu, op, at);  // a load of CS
            uint16_t v = rt_interp_rm16_read(cpu, &d);
            *rt_interp_sreg(cpu, d.reg) = v;
            break;
        }
        case 0x8F: {
            // With SP itself as the destination, the popped word is what remains in SP, because
            // the write comes after the pop has moved it.
            uint16_t v = rt_pop16(cpu);  // popped before the operand is decoded
            rt_interp_modrm(cpu, &d);
            rt_interp_rm16_write(cpu, &d, v);
            break;
        }
        case 0x90: case 0x9B: break;  // NOP, WAIT
        case 0x91: case 0x92: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97: {
            uint16_t* r = rt_interp_reg16(cpu, op);
            uint16_t v = *r;
            *r = cpu->ax;
            cpu->ax = v;
            break;
        }
        case 0x98: rt_cbw(cpu); break;
        case 0x99: rt_cwd(cpu); break;
        case 0x9C: rt_pushf(cpu); break;
        // POPF can turn the interrupt flag on just as STI can, so the follow-up of STI is run here
        // as well.
        case 0x9D: rt_popf(cpu); rt_after_sti(cpu); break;
        case 0x9E: rt_sahf(cpu); break;
        case 0x9F: rt_lahf(cpu); break;

        case 0xA0: rt_set_lo(&cpu->ax, rt_read8(cpu, data_seg, rt_interp_fetch16(cpu, &d))); break;
        case 0xA1: cpu->ax = rt_read16(cpu, data_seg, rt_interp_fetch16(cpu, &d)); break;
        case 0xA2: rt_write8(cpu, data_seg, rt_interp_fetch16(cpu, &d), rt_lo(cpu->ax)); break;
        case 0xA3: rt_write16(cpu, data_seg, rt_interp_fetch16(cpu, &d), cpu->ax); break;
        case 0xA8: rt_flags_szp8(cpu, (uint8_t)(rt_lo(cpu->ax) & rt_interp_fetch8(cpu, &d))); break;
        case 0xA9: rt_flags_szp16(cpu, (uint16_t)(cpu->ax & rt_interp_fetch16(cpu, &d))); break;

        case 0xB0: case 0xB1: case 0xB2: case 0xB3: case 0xB4: case 0xB5: case 0xB6: case 0xB7:
            *rt_interp_reg8(cpu, op) = rt_interp_fetch8(cpu, &d);
            break;
        case 0xB8: case 0xB9: case 0xBA: case 0xBB: case 0xBC: case 0xBD: case 0xBE: case 0xBF:
            *rt_interp_reg16(cpu, op) = rt_interp_fetch16(cpu, &d);
            break;

        case 0xC0: case 0xD0: case 0xD2: {
            rt_interp_modrm(cpu, &d);
            uint8_t v = rt_interp_rm8_read(cpu, &d);
            // The immediate count of C0h follows the ModRM operand, so it can be fetched only now.
            // CL is passed on unmasked; treatment of large counts is left to the shift helpers.
            uint8_t n = op == 0xC0 ? rt_interp_fetch8(cpu, &d) : op == 0xD0 ? 1 : rt_lo(cpu->cx);
            rt_interp_rm8_write(cpu, &d, (uint8_t)SHIFT8[d.reg](cpu, v, n));
            break;
        }
        case 0xC1: case 0xD1: case 0xD3: {
            rt_interp_modrm(cpu, &d);
            uint16_t v = rt_interp_rm16_read(cpu, &d);
            uint8_t n = op == 0xC1 ? rt_interp_fetch8(cpu, &d) : op == 0xD1 ? 1 : rt_lo(cpu->cx);
            rt_interp_rm16_write(cpu, &d, SHIFT16[d.reg](cpu, v, n));
            break;
        }

        case 0xC2:
        case 0xC3: {
            uint16_t n = op == 0xC2 ? rt_interp_fetch16(cpu, &d) : 0;
            // Leaves the popped address in cpu->ret_ip, which the next lines either hand back to
            // the caller or continue from.
            rt_ret(cpu, n);
            if (RETURNED_PAST_ENTRY()) return cpu->ret_ip;
            d.ip = cpu->ret_ip;
            QUIET_POLL(QUIET_TRANSFER, d.ip);
            break;
        }
        case 0xC4:
        case 0xC5: {
            rt_interp_modrm(cpu, &d);
            // Both words are read before a register changes, so LDS SI,[SI] takes its segment from
            // beside the offset. The second address wraps within the segment: FFFEh + 2 is 0000h.
            uint16_t off = rt_interp_read16(cpu, d.ea_seg, d.ea_off);
            uint16_t seg = rt_interp_read16(cpu, d.ea_seg, (uint16_t)(d.ea_off + 2));
            *rt_interp_reg16(cpu, d.reg) = off;
            if (op == 0xC4)
                cpu->es = seg;
            else
                cpu->ds = seg;
            break;
        }
        case 0xC6:
            rt_interp_modrm(cpu, &d);
            // The immediate can be fetched inside the call because the decode above has already
            // consumed the displacement.
            rt_interp_rm8_write(cpu, &d, rt_interp_fetch8(cpu, &d));
            break;
        case 0xC7:
            rt_interp_modrm(cpu, &d);
            rt_interp_rm16_write(cpu, &d, rt_interp_fetch16(cpu, &d));
            break;
        case 0xC8: {
            uint16_t size = rt_interp_fetch16(cpu, &d);
            uint8_t level = rt_interp_fetch8(cpu, &d);
            rt_enter(cpu, size, level);
            break;
        }
        case 0xC9:
            rt_leave(cpu);
            break;
        case 0xCA:
        case 0xCB: {
            uint16_t n = op == 0xCA ? rt_interp_fetch16(cpu, &d) : 0;
            rt_retf(cpu, n);
            // Leaves before CS is loaded from cpu->ret_cs: the FAR_CALL that is waiting for this
            // return does that itself. When the run goes on, CS and IP must both be taken over
            // here, and the top of the loop then notices the new segment.
            if (RETURNED_PAST_ENTRY()) return cpu->ret_ip;
            cpu->cs = cpu->ret_cs;
            d.ip = cpu->ret_ip;
            QUIET_POLL(QUIET_TRANSFER, d.ip);
            break;
        }
        case 0xCC: rt_machine.interrupt(cpu, 3); break;
        case 0xCD: {
            uint8_t n = rt_interp_fetch8(cpu, &d);
            // Execution goes on at d.ip, which is already past the interrupt number.
            rt_machine.interrupt(cpu, n);
            break;
        }
        case 0xCE:
            if (cpu->flags & RT_OF) rt_machine.interrupt(cpu, 4);
            break;
        case 0xCF:
            rt_iret(cpu);
            if (RETURNED_PAST_ENTRY()) return cpu->ret_ip;
            cpu->cs = cpu->ret_cs;
            d.ip = cpu->ret_ip;
            QUIET_POLL(QUIET_TRANSFER, d.ip);
            break;

        case 0xD4: {
            uint8_t base = rt_interp_fetch8(cpu, &d);
            // Checked first because a zero base would divide by zero in the host program on the
            // next lines.
            if (base == 0) rt_fatal("interpreter: AAM 0 at %04x:%04x", cpu->cs, at);
            uint8_t al = rt_lo(cpu->ax);
            // AL 3Fh (63) with base 10 gives AH 6 and AL 3, so AX becomes 0603h.
            cpu->ax = (uint16_t)(((al / base) << 8) | (al % base));
            set_szp8(cpu, rt_lo(cpu->ax));
            break;
        }
        case 0xD5: {
            uint8_t base = rt_interp_fetch8(cpu, &d);
            // The reverse of AAM: AX 0603h with base 10 gives 6 * 10 + 3 = 63. The sum is cut to
            // eight bits, and storing it in AX clears AH.
            uint8_t al = (uint8_t)(rt_lo(cpu->ax) + rt_hi(cpu->ax) * base);
            cpu->ax = al;
            set_szp8(cpu, al);
            break;
        }
        case 0xD7:
            // The table address wraps at 16 bits, so an index past FFFFh comes round to the start
            // of the segment.
            rt_set_lo(&cpu->ax, rt_read8(cpu, data_seg, (uint16_t)(cpu->bx + rt_lo(cpu->ax))));
            break;

        case 0xE0:
        case 0xE1:
        case 0xE2: {
            int8_t disp = (int8_t)rt_interp_fetch8(cpu, &d);
            // CX is decremented before it is tested, and no flags change. Starting with CX 0, it
            // becomes FFFFh and the loop is taken, which makes 65,536 passes.
            cpu->cx = (uint16_t)(cpu->cx - 1);
            int taken = cpu->cx != 0;
            if (op == 0xE0) taken = taken && !(cpu->flags & RT_ZF);
            if (op == 0xE1) taken = taken && (cpu->flags & RT_ZF);
            if (taken) JUMP_REL(disp);
            break;
        }
        case 0xE3: {
            int8_t disp = (int8_t)rt_interp_fetch8(cpu, &d);
            // Does not use JUMP_REL, which would poll at every backward jump. Here a backward jump
            // polls only after a quiet stretch, and a forward one is left to the QUIET_MAX check.
            if (cpu->cx == 0) {
                d.ip = (uint16_t)(d.ip + disp);
                if (disp < 0) QUIET_POLL(QUIET_TRANSFER, d.ip);
            }
            break;
        }
        case 0xE4: rt_set_lo(&cpu->ax, rt_machine.in8(cpu, rt_interp_fetch8(cpu, &d))); break;
        case 0xE5: cpu->ax = rt_machine.in16(cpu, rt_interp_fetch8(cpu, &d)); break;
        case 0xE6: rt_machine.out8(cpu, rt_interp_fetch8(cpu, &d), rt_lo(cpu->ax)); break;
        case 0xE7: rt_machine.out16(cpu, rt_interp_fetch8(cpu, &d), cpu->ax); break;
        case 0xEC: rt_set_lo(&cpu->ax, rt_machine.in8(cpu, cpu->dx)); break;
        case 0xED: cpu->ax = rt_machine.in16(cpu, cpu->dx); break;
        case 0xEE: rt_machine.out8(cpu, cpu->dx, rt_lo(cpu->ax)); break;
        case 0xEF: rt_machine.out16(cpu, cpu->dx, cpu->ax); break;

        case 0xE8: {
            int16_t disp = (int16_t)rt_interp_fetch16(cpu, &d);
            // Relative to the instruction after the call, the same address that NEAR_CALL pushes
            // as the return IP.
            uint16_t target = (uint16_t)(d.ip + disp);
            NEAR_CALL(target);
            break;
        }
        case 0xE9: {
            int16_t disp = (int16_t)rt_interp_fetch16(cpu, &d);
            // The sign of the displacement decides on the poll, not the position of the target: a
            // forward distance above 32,767 bytes is encoded as a negative number and so polls as
            // well.
            JUMP_REL(disp);
            break;
        }
        case 0xEB: {
            int8_t disp = (int8_t)rt_interp_fetch8(cpu, &d);
            JUMP_REL(disp);
            break;
        }
        case 0x9A: {
            // A far pointer is stored offset first, so the two fetches must keep this order.
            uint16_t off = rt_interp_fetch16(cpu, &d);
            uint16_t seg = rt_interp_fetch16(cpu, &d);
            FAR_CALL(seg, off);
            break;
        }
        case 0xEA: {
            uint16_t off = rt_interp_fetch16(cpu, &d);
            uint16_t seg = rt_interp_fetch16(cpu, &d);
            FAR_JUMP(seg, off);
            break;
        }

        // Has no break, so it counts on rt_hlt not coming back; otherwise control would run on
        // into the next case and flip CF.
        case 0xF4: rt_hlt();
        case 0xF5: cpu->flags ^= RT_CF; break;
        case 0xF8: cpu->flags &= (uint16_t)~RT_CF; break;
        case 0xF9: cpu->flags |= RT_CF; break;
        case 0xFA: rt_cli(cpu); break;
        case 0xFB: rt_sti(cpu); break;
        case 0xFC: cpu->flags &= (uint16_t)~RT_DF; break;
        case 0xFD: cpu->flags |= RT_DF; break;

        case 0xF6: {
            rt_interp_modrm(cpu, &d);
            uint8_t v = rt_interp_rm8_read(cpu, &d);
            // Only TEST, reg 0 and 1, has an immediate, so it is fetched inside that case. A fetch
            // before the switch would swallow the first byte of the next instruction in the other
            // forms.
            switch (d.reg) {
            case 0:
            case 1: rt_flags_szp8(cpu, (uint8_t)(v & rt_interp_fetch8(cpu, &d))); break;
            case 2: rt_interp_rm8_write(cpu, &d, (uint8_t)~v); break;
            case 3: rt_interp_rm8_write(cpu, &d, rt_flags_neg8(cpu, v)); break;
            case 4: rt_mul8(cpu, v); break;
            case 5: rt_imul8(cpu, v); break;
            case 6: rt_div8(cpu, v); break;
            default: rt_idiv8(cpu, v); break;
            }
            break;
        }
        case 0xF7: {
            rt_interp_modrm(cpu, &d);
            uint16_t v = rt_interp_rm16_read(cpu, &d);
            switch (d.reg) {
            case 0:
            case 1: rt_flags_szp16(cpu, (uint16_t)(v & rt_interp_fetch16(cpu, &d))); break;
            case 2: rt_interp_rm16_write(cpu, &d, (uint16_t)~v); break;
            case 3: rt_interp_rm16_write(cpu, &d, rt_flags_neg16(cpu, v)); break;
            case 4: rt_mul16(cpu, v); break;
            case 5: rt_imul16(cpu, v); break;
            case 6: rt_div16(cpu, v); break;
            default: rt_idiv16(cpu, v); break;
            }
            break;
        }
        case 0xFE: {
            rt_interp_modrm(cpu, &d);
            // Only INC (0) and DEC (1) exist for FEh. The word forms with call, jump and push
            // belong to FFh.
            if (d.reg > 1) unsupported(cpu, op, at);
            uint8_t v = rt_interp_rm8_read(cpu, &d);
            rt_interp_rm8_write(cpu, &d, d.reg ? rt_flags_dec8(cpu, v) : rt_flags_inc8(cpu, v));
            break;
        }
        case 0xFF: {
            rt_interp_modrm(cpu, &d);
            switch (d.reg) {
            case 0: rt_interp_rm16_write(cpu, &d, rt_flags_inc16(cpu, rt_interp_rm16_read(cpu, &d))); break;
            case 1: rt_interp_rm16_write(cpu, &d, rt_flags_dec16(cpu, rt_interp_rm16_read(cpu, &d))); break;
            case 2: {
                // Read before NEAR_CALL pushes the return IP, so a target held in SP or in the
                // stack word about to be overwritten is taken as it was.
                uint16_t target = rt_interp_rm16_read(cpu, &d);
                QUIET_POLL(QUIET_TRANSFER, target);
                NEAR_CALL(target);
                break;
            }
            case 3:
            case 5: {
                uint16_t off = rt_interp_read16(cpu, d.ea_seg, d.ea_off);
                uint16_t seg = rt_interp_read16(cpu, d.ea_seg, (uint16_t)(d.ea_off + 2));
                if (d.reg == 3)
                    FAR_CALL(seg, off);
                else
                    FAR_JUMP(seg, off);
                break;
            }
            case 4: {
                uint16_t target = rt_interp_rm16_read(cpu, &d);
                // A jump through a pointer may land on a routine that has native code. Entries are
                // looked up by segment relative to the module's load segment: CS 1234h with
                // load_seg 1000h gives 0234h. Without a match the loop simply goes on at the
                // target.
                if (!single && cpu->module) {
                    TranslatedFn fn =
                        rt_find_entry(cpu->module, (uint16_t)(cpu->cs - cpu->load_seg), target);
                    if (fn) {
                        rt_call(cpu, fn);
                        // The native routine has carried the flow to its end, so this run is over.
                        // The value matters little: rt_interpret ignores it, and a single step
                        // never gets here.
                        return d.ip;
                    }
                }
                d.ip = target;
                QUIET_POLL(QUIET_TRANSFER, target);
                break;
            }
            case 6: {
                // The operand is read before the push moves SP, so pushing SP this way stores its
                // old value, as 54h does.
                uint16_t v = rt_interp_rm16_read(cpu, &d);
                rt_push16(cpu, v);
                break;
            }
            default: unsupported(cpu, op, at);
            }
            break;
        }

        // 0Fh, 62h-67h, D6h, D8h-DFh, F1h: not part of the supported set.
        default: unsupported(cpu, op, at);
        }

        // Reached by each case that neither returned nor failed. d.ip is the next instruction, or
        // the target when a transfer was stepped, since in this mode calls and far jumps only set
        // CS and IP.
        if (single) return d.ip;
    }
#undef JUMP_REL
#undef QUIET_POLL
#undef RETURNED_PAST_ENTRY
#undef NEAR_CALL
#undef FAR_CALL
#undef FAR_JUMP
#undef PREFIX_DONE
}

// The mark has meaning only together with cpu->cycles, from which it is subtracted, so the two
// belong to the same moment.
uint64_t rt_interp_quiet_mark() { return polled_at; }
// A mark above the current cycle count does no lasting harm: the next quiet check wraps, and
// quiet_poll sets the mark afresh without polling.
void rt_interp_set_quiet_mark(uint64_t cycles) { polled_at = cycles; }

void rt_interpret(CpuState* cpu, uint16_t ip) {
    // Nested runs are native recursion as well; bound them like rt_call does.
    if (RT_UNLIKELY(++rt_call_depth > RT_CALL_DEPTH_LIMIT)) rt_call_depth_exceeded(cpu);
    // The returned IP is dropped; callers find the place to continue in cpu->ret_ip.
    interp_run(cpu, ip, 0);
    --rt_call_depth;
}

// Expects the return IP to be on the stack already, as NEAR_CALL leaves it, and CS to be that of
// the target. Native code is preferred; with no module or no entry at the target, the callee runs
// in a nested interpreter, which ends when its return lifts SP above its starting value.
void rt_interp_near_call(CpuState* cpu, uint16_t target) {
    if (cpu->module) {
        TranslatedFn fn = rt_find_entry(cpu->module, (uint16_t)(cpu->cs - cpu->load_seg), target);
        if (fn) {
            rt_call(cpu, fn);
            return;
        }
    }
    rt_interpret(cpu, target);
}

// Takes no part in the call depth count and makes no quiet polls, but a taken backward relative
// jump still polls. A stepped call is not run to its end: the returned IP is the first instruction
// of the callee, with the return address pushed.
uint16_t rt_interp_step(CpuState* cpu, uint16_t ip) { return interp_run(cpu, ip, 1); }
