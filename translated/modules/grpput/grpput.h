// The width-unrolled sprite put routines of the graphics driver: one member
// per sprite width w from 2 to 40 bytes, lying back to back. A member puts a
// sprite (mask, then the images of planes A800h, B000h, B800h, E000h, each
// w x rows bytes at DS:SI) at ES:DI: the mask rows through the GRCG in
// read-modify-write mode (entered on), the GRCG off, then, for colour 0 only,
// each plane image ORed into its plane, row by row. Only rows loop: a mask
// row is one repeated word move (and one byte move for an odd width), a plane
// row straight loads and ORs at constant displacements.
//
// Every member has the same instruction layout, fixed by w and its entry
// offset E (n = w / 2 words, o = w % 2, R = 5n - 1 + 5o bytes of loads and
// ORs per plane row):
//   E     MOV BX,80-w   E+3 MOV AX,[rows]   E+7 MOV BP,n
//   E+10  MOV CX,BP; REP MOVSW; [MOVSB]; ADD DI,BX; DEC AL; JNZ E+10
//   E+20+o XOR AL,AL; OUT 7Ch,AL; CMP BYTE [colour],0;
//         widths 2-6: JNZ to the RET; widths 7-40: JZ over a JMP to the RET
//   S0    MOV BX,80; MOV AX,A800h; MOV DI,DX; MOV ES,AX; MOV CX,[rows]
//         (S0 = E+35+o, 3 less for widths 2-6)
//   H     per word k: LODSW; OR ES:[DI+2k],AX; [LODSB; OR ES:[DI+w-1],AL];
//         ADD DI,BX; LOOP H   (H = S0+15)
//   then three times MOV AX,seg; MOV DI,DX; MOV ES,AX; MOV CX,[rows] and the
//   row loop again, each R+16 bytes on; RET.
// The first two set-up instructions of the A800h pass (BX, then AX) are also
// described the other way round; both load constants and no entry lies
// between them, so nothing depends on their order.
//
// The family is written once here: GRPPUT_FAMILY lists the members and the
// inner entries in address order; a driver build expands it under its own
// prefix with the offsets of its own put variables.
#pragma once
#include "runtime/core/insn.h"

// M(X, p, w, n, o, entry) for each member, I(X, p, w, entry, len) for each inner entry
// (an instruction inside member w at which the driver's entry table lets
// code enter; len: the bytes its code hash covers), in address order.
#define GRPPUT_FAMILY(M, I, X, p)                                                                     \
    M(X, p, 2, 1, 0, 16c0) I(X, p, 2, 16d0, 8)                                                              \
    M(X, p, 3, 1, 1, 1734)                                                                            \
    M(X, p, 4, 2, 0, 17bd) I(X, p, 4, 17c0, 8) I(X, p, 4, 1810, 8)                                                \
    M(X, p, 5, 2, 1, 1845) I(X, p, 5, 1875, 8)                                                              \
    M(X, p, 6, 3, 0, 18e2)                                                                            \
    M(X, p, 7, 3, 1, 197e) I(X, p, 7, 19f0, 8)                                                              \
    M(X, p, 8, 4, 0, 1a32) I(X, p, 8, 1a40, 8) I(X, p, 8, 1a90, 8) I(X, p, 8, 1ae0, 5)                                  \
    M(X, p, 9, 4, 1, 1ae5) I(X, p, 9, 1b30, 8) I(X, p, 9, 1b80, 8)                                                \
    M(X, p, 10, 5, 0, 1bad) I(X, p, 10, 1bd0, 8)                                                            \
    M(X, p, 11, 5, 1, 1c74) I(X, p, 11, 1cc0, 8) I(X, p, 11, 1d10, 8)                                             \
    M(X, p, 12, 6, 0, 1d50) I(X, p, 12, 1d60, 8) I(X, p, 12, 1db0, 8) I(X, p, 12, 1e00, 8)                              \
    M(X, p, 13, 6, 1, 1e2b) I(X, p, 13, 1ecb, 8) I(X, p, 13, 1f07, 8)                                             \
    M(X, p, 14, 7, 0, 1f1b)                                                                           \
    M(X, p, 15, 7, 1, 200a)                                                                           \
    M(X, p, 16, 8, 0, 210e) I(X, p, 16, 2120, 8) I(X, p, 16, 2170, 8)                                             \
    M(X, p, 17, 8, 1, 2211)                                                                           \
    M(X, p, 18, 9, 0, 2329) I(X, p, 18, 23a0, 8) I(X, p, 18, 23f0, 8)                                             \
    M(X, p, 19, 9, 1, 2440) I(X, p, 19, 2490, 8) I(X, p, 19, 24a0, 8) I(X, p, 19, 24e0, 8)                              \
    M(X, p, 20, 10, 0, 256c) I(X, p, 20, 2620, 8) I(X, p, 20, 2670, 8)                                            \
    M(X, p, 21, 10, 1, 2697)                                                                          \
    M(X, p, 22, 11, 0, 27d7)                                                                          \
    M(X, p, 23, 11, 1, 2916)                                                                          \
    M(X, p, 24, 12, 0, 2a6a)                                                                          \
    M(X, p, 25, 12, 1, 2bbd)                                                                          \
    M(X, p, 26, 13, 0, 2d25)                                                                          \
    M(X, p, 27, 13, 1, 2e8c)                                                                          \
    M(X, p, 28, 14, 0, 3008)                                                                          \
    M(X, p, 29, 14, 1, 3183)                                                                          \
    M(X, p, 30, 15, 0, 3313)                                                                          \
    M(X, p, 31, 15, 1, 34a2)                                                                          \
    M(X, p, 32, 16, 0, 3646)                                                                          \
    M(X, p, 33, 16, 1, 37e9)                                                                          \
    M(X, p, 34, 17, 0, 39a1)                                                                          \
    M(X, p, 35, 17, 1, 3b58)                                                                          \
    M(X, p, 36, 18, 0, 3d24)                                                                          \
    M(X, p, 37, 18, 1, 3eef)                                                                          \
    M(X, p, 38, 19, 0, 40cf)                                                                          \
    M(X, p, 39, 19, 1, 42ae)                                                                          \
    M(X, p, 40, 20, 0, 44a2) I(X, p, 40, 44c0, 5) I(X, p, 40, 44e8, 8) I(X, p, 40, 4510, 8) I(X, p, 40, 4560, 8)               \
        I(X, p, 40, 4600, 8) I(X, p, 40, 4650, 8) I(X, p, 40, 468b, 8)

enum { GRPPUT_MEMBERS = 39, GRPPUT_INNER_ENTRIES = 34 };

// One plane row of a member from instruction `from` (2k = the load of word
// k, 2k + 1 its OR; 2n, 2n + 1 the odd byte's) up to, not including, its
// ADD DI,BX.
typedef void (*GrpPutRowFn)(CpuState* cpu, int from);

struct GrpPutMember {
    uint8_t width;
    uint16_t entry;
    GrpPutRowFn row;
};

// What a driver build gives the family: the offsets of its put variables and
// its members in order of width (index w - 2).
struct GrpPutLayout {
    uint16_t rows;    // word: rows of the sprite
    uint16_t colour;  // byte: 0 = normal sprite, else a silhouette
    const GrpPutMember* members;
};

// The offsets of a member's instructions, from its width and entry offset.
struct GrpPutOffsets {
    uint16_t entry, mask_row, mask_jump, colour_test, colour_jump, plane_setup[4], plane_row[4], plane_loop[4],
        ret;
};
GrpPutOffsets grpput_offsets(const GrpPutMember* m);

// Where inside a member an instruction lies: the stretch, the plane pass
// (0-3) of a set-up or a row, and the instruction's index in its stretch.
enum GrpPutStage {
    GRPPUT_AT_ENTRY,     // 0 MOV BX, 1 MOV AX, 2 MOV BP
    GRPPUT_AT_MASK_ROW,  // 0 MOV CX,BP, 1 REP MOVSW, 2 MOVSB, 3 ADD, 4 DEC, 5 JNZ
    GRPPUT_AT_TEST,      // 0 XOR, 1 OUT, 2 CMP, 3 JZ/JNZ, 4 JMP
    GRPPUT_AT_SETUP,     // A800h: 0 BX, 1 AX, 2 DI, 3 ES, 4 CX; others: 0 AX, 1 DI, 2 ES, 3 CX
    GRPPUT_AT_ROW,       // 0 .. 2(n+o)-1 loads and ORs, 2(n+o) ADD, 2(n+o)+1 LOOP
    GRPPUT_AT_RET,
};
struct GrpPutPlace {
    int stage, pass, index;
};
// False when `offset` is not the start of an instruction of the member.
bool grpput_place_of(const GrpPutMember* m, uint16_t offset, GrpPutPlace* out);

// Runs member m from the instruction at `offset` (its entry or an inner
// entry) to its RET, with the registers and flags as found.
void grpput_run(CpuState* cpu, const GrpPutLayout* lay, const GrpPutMember* m, uint16_t offset);

// ---------------------------------------------------------------------------
// The plane rows, written out per width by the preprocessor.

#define GRPPUT_REP_1(X) X(0)
#define GRPPUT_REP_2(X) GRPPUT_REP_1(X) X(1)
#define GRPPUT_REP_3(X) GRPPUT_REP_2(X) X(2)
#define GRPPUT_REP_4(X) GRPPUT_REP_3(X) X(3)
#define GRPPUT_REP_5(X) GRPPUT_REP_4(X) X(4)
#define GRPPUT_REP_6(X) GRPPUT_REP_5(X) X(5)
#define GRPPUT_REP_7(X) GRPPUT_REP_6(X) X(6)
#define GRPPUT_REP_8(X) GRPPUT_REP_7(X) X(7)
#define GRPPUT_REP_9(X) GRPPUT_REP_8(X) X(8)
#define GRPPUT_REP_10(X) GRPPUT_REP_9(X) X(9)
#define GRPPUT_REP_11(X) GRPPUT_REP_10(X) X(10)
#define GRPPUT_REP_12(X) GRPPUT_REP_11(X) X(11)
#define GRPPUT_REP_13(X) GRPPUT_REP_12(X) X(12)
#define GRPPUT_REP_14(X) GRPPUT_REP_13(X) X(13)
#define GRPPUT_REP_15(X) GRPPUT_REP_14(X) X(14)
#define GRPPUT_REP_16(X) GRPPUT_REP_15(X) X(15)
#define GRPPUT_REP_17(X) GRPPUT_REP_16(X) X(16)
#define GRPPUT_REP_18(X) GRPPUT_REP_17(X) X(17)
#define GRPPUT_REP_19(X) GRPPUT_REP_18(X) X(18)
#define GRPPUT_REP_20(X) GRPPUT_REP_19(X) X(19)

// The ORs' flags are left out: the row's ADD DI,BX overwrites them all
// before anything can see them.
static inline void grpput_or16(CpuState* cpu, uint16_t disp) {
    uint16_t at = (uint16_t)(cpu->di + disp);
    rt_write16(cpu, cpu->es, at, (uint16_t)(rt_read16(cpu, cpu->es, at) | cpu->ax));
}
static inline void grpput_or8(CpuState* cpu, uint16_t disp) {
    uint16_t at = (uint16_t)(cpu->di + disp);
    rt_write8(cpu, cpu->es, at, (uint8_t)(rt_read8(cpu, cpu->es, at) | rt_lo(cpu->ax)));
}
// LODSW; OR ES:[DI+2k],AX
#define GRPPUT_WORD_(k)       \
    case 2 * (k):             \
        rt_lodsw(cpu);        \
        [[fallthrough]];      \
    case 2 * (k) + 1:         \
        grpput_or16(cpu, 2 * (k)); \
        [[fallthrough]];
// LODSB; OR ES:[DI+w-1],AL
#define GRPPUT_ODD_0(n, w)
#define GRPPUT_ODD_1(n, w)     \
    case 2 * (n):              \
        rt_lodsb(cpu);         \
        [[fallthrough]];       \
    case 2 * (n) + 1:          \
        grpput_or8(cpu, (w) - 1); \
        [[fallthrough]];

// The plane row function of one member.
#define GRPPUT_DEFINE_ROW(X, p, w, n, o, entry)                  \
    static void p##_grpput_row_##w(CpuState* cpu, int from) { \
        switch (from) {                                       \
            GRPPUT_REP_##n(GRPPUT_WORD_) GRPPUT_ODD_##o(n, w) default : break; \
        }                                                     \
    }
// Its row of the members table.
#define GRPPUT_MEMBER_ROW(X, p, w, n, o, entry) {w, 0x##entry, p##_grpput_row_##w},
// The entry functions: a member and an inner entry.
#define GRPPUT_DEFINE_MEMBER(X, p, w, n, o, entry) \
    void p##_##entry(CpuState* cpu) { grpput_run(cpu, &p##_grpput, &p##_grpput_members[(w) - 2], 0x##entry); }
#define GRPPUT_DEFINE_INNER(X, p, w, entry, len) GRPPUT_DEFINE_MEMBER(X, p, w, 0, 0, entry)
#define GRPPUT_NOTHING(...)

// In one source of a driver build, after the declarations of its entries:
// the rows, the members table, the layout record p##_grpput and the 73
// entry functions.
#define GRPPUT_INSTANTIATE(p, rows_offset, colour_offset)                                   \
    GRPPUT_FAMILY(GRPPUT_DEFINE_ROW, GRPPUT_NOTHING, _, p)                                      \
    static const GrpPutMember p##_grpput_members[GRPPUT_MEMBERS] = {                         \
        GRPPUT_FAMILY(GRPPUT_MEMBER_ROW, GRPPUT_NOTHING, _, p)};                                \
    const GrpPutLayout p##_grpput = {rows_offset, colour_offset, p##_grpput_members};        \
    GRPPUT_FAMILY(GRPPUT_DEFINE_MEMBER, GRPPUT_DEFINE_INNER, _, p)

// The entry-list rows of the family, for a program's entry list X-macro.
#define GRPPUT_ENTRY_ROW_M_(X, p, w, n, o, entry) X(p, 0, 0x##entry, entry, _, RT_CODE_HASH_FROM_FILE, 8)
#define GRPPUT_ENTRY_ROW_I_(X, p, w, entry, len) X(p, 0, 0x##entry, entry, _, RT_CODE_HASH_FROM_FILE, len)
#define GRPPUT_ENTRY_ROWS(X, p) GRPPUT_FAMILY(GRPPUT_ENTRY_ROW_M_, GRPPUT_ENTRY_ROW_I_, X, p)
