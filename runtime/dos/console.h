// DOS console: character output drawn into the PC-98 text VRAM (80 x 25
// cells) and echoed to standard output. Understands Shift-JIS pairs, the
// usual control bytes, ESC *, ESC = row col and a few ESC [ sequences.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "runtime/core/cpu.h"

struct StateStream;

enum {
    CON_ROWS = 25,
    CON_COLS = 80,
    CON_TEXT_SEG = 0xA000,     // character words at A0000h
    CON_ATTR_OFFSET = 0x2000,  // attribute bytes at A2000h
    CON_BLANK_CHAR = 0x0020,
    CON_DEFAULT_ATTR = 0xE1,   // white, visible
    CON_ESCAPE_BUFFER = 32,
};

// Escape states.
enum { CON_NORMAL = 0, CON_AFTER_ESC = 1, CON_CSI = 2, CON_AFTER_EQ = 3, CON_AFTER_ROW = 4 };

extern int32_t con_row;  // 0-24
extern int32_t con_col;  // 0-79
extern uint8_t con_attr;
extern uint8_t con_lead;  // pending Shift-JIS lead byte, 0 = none
extern int32_t con_escape_state;
extern uint8_t con_escape_buffer[CON_ESCAPE_BUFFER];  // from '[' on
extern int32_t con_escape_length;

// Colour bits of the attribute parameters 30 to 37.
extern const uint8_t con_color_attr[8];

// One byte of console output.
void con_putc(CpuState* cpu, uint8_t byte);
// Column 0 and the next row, scrolling at the last row.
void con_newline(CpuState* cpu);
// The n-th (from 0) decimal parameter of the pending ESC [ sequence.
int con_csi_param(int n, int default_value);
// Saver of the console state, both directions. 0 when a loaded value was
// out of range and had to be replaced by a safe one, else 1.
int con_save_state(StateStream* stream);
// Back to the start-up state (cursor home, default attribute, no escape).
void con_reset();

// Guest text for a log or report line: 20h-7Eh as they are, every other byte
// as "\x%02x". Always NUL-terminated; cut to fit out_size. Returns out.
char* con_escape(const char* text, char* out, size_t out_size);
