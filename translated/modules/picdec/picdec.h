// The picture decoders "MAGLOAD.COM" (MAG pictures of the main program) and
// "DEVIRER.ERA" (the opening's pictures) are one design: a signature, a
// comment ended by 1Ah, an 80-byte header with the palette, and three streams
// (flag A, flag B, units) decoded line by line into a ring of the last 16
// lines of planar 4-pixel units, written out through the GRCG or into plane
// buffers. Each routine is written once here and takes the program's layout
// record; each program has thin entry functions under its own names.
//
// The two differ in: the sense of a flag-A bit (MAG: 1 takes a flag-B byte,
// MGX: 0 does), the unit stream (MAG: pixel pairs through two expansion
// tables, its pointer normalised after a line past F800h; MGX: units as they
// stand, never normalised), the plane choice (MAG: a plane mask from AH,
// MGX: all four planes) and the line clamp (MGX also clamps to 400 lines).
#pragma once
#include "runtime/core/cpu.h"
#include "runtime/core/insn.h"
#include "runtime/pc98/pc98.h"

struct PicdecLayout {
    uint8_t mag;  // 1: the MAG decoder, 0: the MGX decoder

    // Data in the decoder's image (game data, then the work area).
    uint16_t signature;      // 8 bytes
    uint16_t table;          // reference table t[0..15]
    uint16_t table_a;        // -t[n]
    uint16_t table_b;        // -t[n] + 2
    uint16_t expand_second;  // MAG: 256 words for the second pixel byte
    uint16_t expand_first;   // MAG: 256 words for the first pixel byte
    uint16_t result_ax;      // left edge in bytes; then BX, CX (width), DX (lines)
    uint16_t saved_ss;       // caller's SS, then SP after the nine pushes
    uint16_t tile_second;    // tile cache: second unit, then first unit
    uint16_t out_offset;     // output offset of the next line
    uint16_t caller_ds;
    uint16_t plane_segs;     // four plane-buffer segments
    uint16_t caller_di;      // caller's DI, then ES: the palette buffer
    uint16_t ring_pos;
    uint16_t header_ptr;     // far pointers (offset, segment): header,
    uint16_t flag_a_ptr;     // flag-A stream,
    uint16_t flag_b_ptr;     // flag-B stream,
    uint16_t unit_ptr;       // unit (MAG: pixel) stream
    uint16_t flag_line;      // 320 bytes
    uint16_t ring;           // 16 lines of 1024 bytes
    uint16_t mask;           // flag-A bit mask
    uint16_t doubling;       // line doubling byte
    uint16_t header_copy;    // 80 bytes
    uint16_t dest;           // 0 = VRAM, other = plane buffers
    uint16_t grcg_mode;      // MAG: (AH AND 0Fh) XOR 8Fh

    // Polling keys: the offsets of the loop jumps.
    uint16_t poll_scan, poll_palette, poll_tables, poll_lines;
    uint16_t poll_flags_rotate, poll_flags_next, poll_units, poll_vram, poll_planes;

    // Return offsets of the near calls.
    uint16_t ret_far_pointer[3];
    uint16_t ret_flags, ret_units, ret_put_first, ret_put_second;

    // This program's entries of the routines the decoder calls.
    TranslatedFn far_pointer, decode_flags, decode_units, put_line;
};

// Where a routine is entered: at its start or at one of its inner entries.
enum PicdecStart {
    PICDEC_AT_START,
    // the decoder
    PICDEC_AT_PUSH_BX,    // seventh saving push
    PICDEC_AT_MODE_AND,   // AND AL,0Fh of the mode byte
    PICDEC_AT_MODE_XOR,   // XOR AL,8Fh
    PICDEC_AT_DS_SWITCH,  // MOV DS,AX with AX = CS
    PICDEC_AT_ADD_THIRD,  // ADD BX,800h before the third plane segment
    PICDEC_AT_STORE_THIRD,
    PICDEC_AT_ADD_FOURTH,
    PICDEC_AT_STORE_FOURTH,
    PICDEC_AT_SIGNATURE,
    PICDEC_AT_WIDTH,      // AX = x1, DX = y1 x 80: shift, width
    PICDEC_AT_PALETTE,    // MOV CX,48
    // the flag line
    PICDEC_AT_STORE_MASK,  // MOV [mask],DL; RET
    // the pixel units
    PICDEC_AT_PUSH_ES,     // after the ring set-up
    PICDEC_AT_UNIT_LOAD,   // loading the unit pointer
    // the output
    PICDEC_AT_SHIFT_DX,    // inside the tile computation
    PICDEC_AT_SHIFT_BX,
};

void picdec_decode(CpuState* cpu, const PicdecLayout* lay, PicdecStart at);
void picdec_far_pointer(CpuState* cpu, const PicdecLayout* lay);
void picdec_decode_flags(CpuState* cpu, const PicdecLayout* lay, PicdecStart at);
void picdec_decode_units(CpuState* cpu, const PicdecLayout* lay, PicdecStart at);
void picdec_put_line(CpuState* cpu, const PicdecLayout* lay, PicdecStart at);

RT_DECLARE_PROGRAM_HELPERS(picdec)
