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
// The first two set-up instructions of the A800h pass (BX, then AX), and the
// DI and ES loads of every pass, also stand the other way round (the build
// without the EGC); neither of a pair reads what the other writes, both are
// of one length and no entry lies between them, so nothing depends on their
// order.
//
// The family is written once here. A driver build describes the members it
// translates and its inner entries in a list macro FAMILY(M, I, X, p), in
// address order: M(X, p, w, n, o, entry) for each member (n = w / 2, o =
// w % 2), I(X, p, w, entry, len) for each inner entry (an instruction inside
// member w at which the build's entry table lets code enter; len: the bytes
// its code hash covers). It expands the family under its own prefix with the
// offsets of its own put variables; a member it does not list has no entry
// and runs in the interpreter when the dispatcher jumps to it.
#pragma once
#include "runtime/core/insn.h"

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
// the members it translates, in order of width.
struct GrpPutLayout {
    uint16_t rows;    // word: rows of the sprite
    uint16_t colour;  // byte: 0 = normal sprite, else a silhouette
    const GrpPutMember* members;
    int count;        // members listed
};
// The build's member for width w, or null when it has none.
const GrpPutMember* grpput_member(const GrpPutLayout* lay, int w);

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
// Its row of the members table, and its index there.
#define GRPPUT_MEMBER_ROW(X, p, w, n, o, entry) {w, 0x##entry, p##_grpput_row_##w},
#define GRPPUT_MEMBER_INDEX(X, p, w, n, o, entry) p##_grpput_index_##w,
// The entry functions: a member and an inner entry.
#define GRPPUT_DEFINE_MEMBER(X, p, w, n, o, entry) \
    void p##_##entry(CpuState* cpu) { grpput_run(cpu, &p##_grpput, &p##_grpput_members[p##_grpput_index_##w], 0x##entry); }
#define GRPPUT_DEFINE_INNER(X, p, w, entry, len) GRPPUT_DEFINE_MEMBER(X, p, w, 0, 0, entry)
#define GRPPUT_NOTHING(...)

// In one source of a driver build, after the declarations of its entries:
// the rows, the members table, the layout record p##_grpput and the entry
// functions of the members and inner entries that FAMILY lists.
#define GRPPUT_INSTANTIATE(p, FAMILY, rows_offset, colour_offset)                                  \
    FAMILY(GRPPUT_DEFINE_ROW, GRPPUT_NOTHING, _, p)                                                  \
    enum { FAMILY(GRPPUT_MEMBER_INDEX, GRPPUT_NOTHING, _, p) p##_grpput_count };                   \
    static const GrpPutMember p##_grpput_members[p##_grpput_count] = {                             \
        FAMILY(GRPPUT_MEMBER_ROW, GRPPUT_NOTHING, _, p)};                                            \
    const GrpPutLayout p##_grpput = {rows_offset, colour_offset, p##_grpput_members, p##_grpput_count}; \
    FAMILY(GRPPUT_DEFINE_MEMBER, GRPPUT_DEFINE_INNER, _, p)

// The entry-list rows of a build's family, for its entry list X-macro.
#define GRPPUT_ENTRY_ROW_M_(X, p, w, n, o, entry) X(p, 0, 0x##entry, entry, _, RT_CODE_HASH_FROM_FILE, 8)
#define GRPPUT_ENTRY_ROW_I_(X, p, w, entry, len) X(p, 0, 0x##entry, entry, _, RT_CODE_HASH_FROM_FILE, len)
#define GRPPUT_ENTRY_ROWS(FAMILY, X, p) FAMILY(GRPPUT_ENTRY_ROW_M_, GRPPUT_ENTRY_ROW_I_, X, p)

// ---------------------------------------------------------------------------
// The put dispatcher: the GRCG set to the put colour, then a jump through the
// driver's width table (read at every put) to the routine of that width for
// sprites up to 40 bytes wide, or the generic path: a mask pass and, for
// colour 0, a plane pass per plane, each looping over the bytes of a row.

struct GrpDispatchLayout {
    uint16_t width, rows, colour;      // the put variables (words, colour a byte)
    uint16_t width_table;              // 41 words: routine of width 0-40
    TranslatedFn set_tile_colour;      // GRCG on with the colour in AL
    uint16_t tile_colour_return;       // return offset of the dispatcher's call of it
    TranslatedFn wide;                 // this build's entry of the generic path
    TranslatedFn wide_mask_pass, wide_plane_pass;
    uint16_t wide_mask_return;         // return offsets of the generic path's calls
    uint16_t wide_plane_return[4];     // ... of the plane pass (A800h, B000h, B800h, E000h)
    uint16_t mask_row_jump;            // polling key of the mask pass's row loop
    uint16_t plane_byte_jump, plane_row_jump;  // ... of the plane pass's byte and row loops
};

void grpput_dispatch(CpuState* cpu, const GrpDispatchLayout* lay);
// The generic path from its start, or at its last call of the plane pass.
enum GrpPutWideStart { GRPPUT_WIDE_AT_START, GRPPUT_WIDE_AT_LAST_PLANE };
void grpput_wide(CpuState* cpu, const GrpDispatchLayout* lay, int start);
void grpput_wide_mask_pass(CpuState* cpu, const GrpDispatchLayout* lay);
void grpput_wide_plane_pass(CpuState* cpu, const GrpDispatchLayout* lay);
