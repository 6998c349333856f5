// Instruction lengths of the 8086 and 80186 integer sets.
#include "runtime/core/insn_length.h"

// Per opcode: low nibble = bytes of immediate or displacement after the
// opcode (and after the ModRM operand when there is one); bit 4 = a ModRM
// operand follows; bit 5 = a prefix; bit 6 = ends the code; bit 7 = the
// group F6h/F7h whose immediate exists only for TEST (reg field 0 or 1).
enum { M = 0x10, P = 0x20, E = 0x40, G = 0x80 };

static const uint8_t OPS[256] = {
    // 00
    M, M, M, M, 1, 2, 0, 0, M, M, M, M, 1, 2, 0, 0,
    // 10
    M, M, M, M, 1, 2, 0, 0, M, M, M, M, 1, 2, 0, 0,
    // 20
    M, M, M, M, 1, 2, P, 0, M, M, M, M, 1, 2, P, 0,
    // 30
    M, M, M, M, 1, 2, P, 0, M, M, M, M, 1, 2, P, 0,
    // 40
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 50
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 60: PUSHA, POPA, BOUND, -, -, -, -, -, PUSH imm16, IMUL imm16, PUSH imm8, IMUL imm8, INS/OUTS
    0, 0, M, M, 0, 0, 0, 0, 2, M | 2, 1, M | 1, 0, 0, 0, 0,
    // 70: short conditional jumps
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    // 80
    M | 1, M | 2, M | 1, M | 1, M, M, M, M, M, M, M, M, M, M, M, M,
    // 90: CALL far at 9Ah
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0,
    // A0
    2, 2, 2, 2, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0,
    // B0
    1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2,
    // C0: shifts imm8, RET n, RET, LES, LDS, MOV imm8, MOV imm16, ENTER, LEAVE, RETF n, RETF, INT3, INT n, INTO, IRET
    M | 1, M | 1, E | 2, E, M, M, M | 1, M | 2, 3, 0, E | 2, E, 0, 1, 0, E,
    // D0: shifts, AAM, AAD, SALC, XLAT, ESC
    M, M, M, M, 1, 1, 0, 0, M, M, M, M, M, M, M, M,
    // E0: LOOPs, JCXZ, IN/OUT imm8, CALL, JMP near, JMP far, JMP short, IN/OUT DX
    1, 1, 1, 1, 1, 1, 1, 1, 2, E | 2, E | 4, E | 1, 0, 0, 0, 0,
    // F0: LOCK, -, REPNE, REP, HLT, CMC, group 3, group 3, flags, group 4, group 5
    P, 0, P, P, 0, 0, M | G, M | G, 0, 0, 0, 0, 0, 0, M, M,
};

unsigned rt_insn_length(const uint8_t* code, unsigned avail, int* ends) {
    unsigned n = 0;
    if (ends) *ends = 0;
    uint8_t op;
    for (;;) {
        if (n >= avail) return 0;
        op = code[n++];
        if (!(OPS[op] & P)) break;
    }
    uint8_t info = OPS[op];
    unsigned imm = info & 0x0F;
    int end = (info & E) != 0;
    if (info & M) {
        if (n >= avail) return 0;
        uint8_t modrm = code[n++];
        unsigned mod = modrm >> 6, reg = (modrm >> 3) & 7, rm = modrm & 7;
        if (mod == 0 && rm == 6) n += 2;
        else if (mod == 1) n += 1;
        else if (mod == 2) n += 2;
        if (info & G) imm = reg < 2 ? (op == 0xF6 ? 1 : 2) : 0;
        // Group 5: JMP near and JMP far through memory or a register.
        if (op == 0xFF && (reg == 4 || reg == 5)) end = 1;
    }
    n += imm;
    if (n > avail) return 0;
    if (ends) *ends = end;
    return n;
}

unsigned rt_entry_code_length(const uint8_t* code, unsigned avail) {
    unsigned limit = avail < 8 ? avail : 8, at = 0;
    while (at < limit) {
        int ends = 0;
        unsigned len = rt_insn_length(code + at, avail - at, &ends);
        if (len == 0 || at + len >= limit) return limit;
        at += len;
        if (ends) return at;
    }
    return limit;
}
