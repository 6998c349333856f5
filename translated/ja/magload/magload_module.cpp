// The MAG picture decoder: descriptor, layout and entries.
#include "translated/ja/magload/magload.h"
#include "translated/programs/programs.h"

// Binds the shared picdec routines to this image: each entry function passes the layout below, and
// except for the far-pointer one also a start point, so the decoding itself is done in picdec.
// Control coming in at 0000h passes to 0002h and on into picdec_decode. The layout's last four
// members point back to entry functions of this image, which hand the same layout on again. The
// initialisers are positional, so their order must stay that of PicdecLayout's fields.
const PicdecLayout magload_layout = {
    1,
    MAGLOAD_SIGNATURE, MAGLOAD_TABLE, MAGLOAD_TABLE_A, MAGLOAD_TABLE_B, MAGLOAD_EXPAND_SECOND,
    MAGLOAD_EXPAND_FIRST, MAGLOAD_RESULT_AX, MAGLOAD_SAVED_SS, MAGLOAD_TILE_SECOND,
    MAGLOAD_OUT_OFFSET, MAGLOAD_CALLER_DS, MAGLOAD_PLANE_SEGS, MAGLOAD_CALLER_DI,
    MAGLOAD_RING_POS, MAGLOAD_HEADER_PTR, MAGLOAD_FLAG_A_PTR, MAGLOAD_FLAG_B_PTR,
    MAGLOAD_PIXEL_PTR, MAGLOAD_FLAG_LINE, MAGLOAD_RING, MAGLOAD_MASK, MAGLOAD_DOUBLING,
    MAGLOAD_HEADER_COPY, MAGLOAD_DEST, MAGLOAD_MODE,
    0x0070, 0x0129, 0x014F, 0x018F, 0x01F2, 0x01F5, 0x0295, 0x0338, 0x03A0,
    {0x00AC, 0x00BE, 0x00D0}, 0x018B, 0x018E, 0x02BB, 0x02C5,
    magload_far_pointer, magload_decode_flags, magload_decode_units, magload_put_line,
};

// JMP 0002h
void magload_0000(CpuState* cpu) {
    // The jump counts as one instruction of its own before control moves on.
    cpu->cycles += 1;
    RT_TAIL(cpu, magload_0002);
}

// The name is pasted into the function name, so it must match the entry list's spelling,
// lower-case hex included: 004c gives magload_004c, which starts picdec_decode at
// PICDEC_AT_STORE_FOURTH.
#define MAGLOAD_DECODE_AT(name, at) \
    void magload_##name(CpuState* cpu) { picdec_decode(cpu, &magload_layout, at); }
MAGLOAD_DECODE_AT(0002, PICDEC_AT_START)
MAGLOAD_DECODE_AT(0008, PICDEC_AT_PUSH_BX)
MAGLOAD_DECODE_AT(0011, PICDEC_AT_MODE_AND)
MAGLOAD_DECODE_AT(0013, PICDEC_AT_MODE_XOR)
MAGLOAD_DECODE_AT(0020, PICDEC_AT_DS_SWITCH)
MAGLOAD_DECODE_AT(0040, PICDEC_AT_ADD_THIRD)
MAGLOAD_DECODE_AT(0044, PICDEC_AT_STORE_THIRD)
MAGLOAD_DECODE_AT(0048, PICDEC_AT_ADD_FOURTH)
MAGLOAD_DECODE_AT(004c, PICDEC_AT_STORE_FOURTH)
MAGLOAD_DECODE_AT(0050, PICDEC_AT_SIGNATURE)
MAGLOAD_DECODE_AT(0102, PICDEC_AT_WIDTH)
MAGLOAD_DECODE_AT(0121, PICDEC_AT_PALETTE)

void magload_01c0(CpuState* cpu) { picdec_decode_flags(cpu, &magload_layout, PICDEC_AT_START); }
// 0201h lies inside the routine that begins at 01C0h, so both share one function and differ only
// in the start point.
void magload_0201(CpuState* cpu) { picdec_decode_flags(cpu, &magload_layout, PICDEC_AT_STORE_MASK); }
void magload_0206(CpuState* cpu) { picdec_decode_units(cpu, &magload_layout, PICDEC_AT_START); }
void magload_0212(CpuState* cpu) { picdec_decode_units(cpu, &magload_layout, PICDEC_AT_PUSH_ES); }
void magload_0213(CpuState* cpu) { picdec_decode_units(cpu, &magload_layout, PICDEC_AT_UNIT_LOAD); }
void magload_02d2(CpuState* cpu) { picdec_put_line(cpu, &magload_layout, PICDEC_AT_START); }
void magload_0310(CpuState* cpu) { picdec_put_line(cpu, &magload_layout, PICDEC_AT_SHIFT_DX); }
void magload_0313(CpuState* cpu) { picdec_put_line(cpu, &magload_layout, PICDEC_AT_SHIFT_BX); }
void magload_03ad(CpuState* cpu) { picdec_far_pointer(cpu, &magload_layout); }

// The rows come from the same list as the declarations, so an address added there also needs a
// function here.
const ModuleEntry magload_entries[] = {RT_ENTRY_ROWS(MAGLOAD_ENTRIES, magload) RT_ENTRY_END};

// The load offset is 0, not the 100h of a COM program with a PSP, so image offsets such as
// MAGLOAD_TABLE count from the first byte.
const ModuleDescriptor magload_module = {"MAGLOAD.COM", 0, 0xb7cd0be3dcb05731ull, 0xFFFFFFFFu,
                                         magload_entries, 0x96f28d9a232eef1aull};
