// The opening's picture decoder: descriptor, layout and entries.
#include "translated/ja/devirer/devirer.h"
#include "translated/programs/programs.h"

// Binds the shared picdec routines to this overlay: each wrapper passes them this one table of
// image offsets, and its last row names the overlay's own entries for the shared code to use. The
// values are positional, so their order must match PicdecLayout.
const PicdecLayout mgxload_layout = {
    0,
    MGXLOAD_SIGNATURE, MGXLOAD_TABLE, MGXLOAD_TABLE_A, MGXLOAD_TABLE_B, 0, 0,
    MGXLOAD_RESULT_AX, MGXLOAD_SAVED_SS, MGXLOAD_TILE_SECOND, MGXLOAD_OUT_OFFSET,
    MGXLOAD_CALLER_DS, MGXLOAD_PLANE_SEGS, MGXLOAD_CALLER_DI, MGXLOAD_RING_POS,
    MGXLOAD_HEADER_PTR, MGXLOAD_FLAG_A_PTR, MGXLOAD_FLAG_B_PTR, MGXLOAD_UNIT_PTR,
    MGXLOAD_FLAG_LINE, MGXLOAD_RING, MGXLOAD_MASK, MGXLOAD_DOUBLING, MGXLOAD_HEADER_COPY,
    MGXLOAD_DEST, 0,
    0x0066, 0x011F, 0x0145, 0x018D, 0x01F0, 0x01F3, 0x026B, 0x02F5, 0x033A,
    {0x00A2, 0x00B4, 0x00C6}, 0x0189, 0x018C, 0x0279, 0x0283,
    mgxload_far_pointer, mgxload_decode_flags, mgxload_decode_units, mgxload_put_line,
};

// JMP 0002h
void mgxload_0000(CpuState* cpu) {
    // Counts the JMP itself; the decoder entry accounts for its own instructions.
    cpu->cycles += 1;
    RT_TAIL(cpu, mgxload_0002);
}
void mgxload_0002(CpuState* cpu) { picdec_decode(cpu, &mgxload_layout, PICDEC_AT_START); }
void mgxload_01be(CpuState* cpu) { picdec_decode_flags(cpu, &mgxload_layout, PICDEC_AT_START); }
void mgxload_0204(CpuState* cpu) { picdec_decode_units(cpu, &mgxload_layout, PICDEC_AT_START); }
void mgxload_0290(CpuState* cpu) { picdec_put_line(cpu, &mgxload_layout, PICDEC_AT_START); }
void mgxload_0347(CpuState* cpu) { picdec_far_pointer(cpu, &mgxload_layout); }

// Rows come from the list that also declares the functions, so a row added there needs a matching
// mgxload_ function here.
const ModuleEntry devirer_entries[] = {RT_ENTRY_ROWS(DEVIRER_ENTRIES, mgxload) RT_ENTRY_END};

// The mask holds one bit per leading image byte; all 32 set means that none is left out of the
// signature.
const ModuleDescriptor devirer_module = {"DEVIRER.ERA", 0, 0xde0e3f325daeb448ull, 0xFFFFFFFFu,
                                         devirer_entries, 0xafa1356561407f12ull};
