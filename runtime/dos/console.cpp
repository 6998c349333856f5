/*
 * Turns a byte stream into cells of text memory, keeping the cursor, attribute and any
 * half-received sequence in globals between calls. Each byte is echoed to the host first, then
 * offered to the escape state machine, then to a waiting double-byte lead, and only then treated
 * as a control code or a character. Drawing wraps as soon as a row is full, so the cursor rests on
 * a valid cell. The same globals are what the state saver writes and restores.
 */
#include "runtime/dos/console.h"

#include <stdio.h>

#include "runtime/dos/dos.h"

int32_t con_row;
int32_t con_col;
uint8_t con_attr = CON_DEFAULT_ATTR;
uint8_t con_lead;
int32_t con_escape_state;
uint8_t con_escape_buffer[CON_ESCAPE_BUFFER];
int32_t con_escape_length;

// Indexed by the parameter minus 30, so 31 gives 40h. The entries use only the top three bits,
// which is why the 'm' sequence keeps the other five with 1Fh.
const uint8_t con_color_attr[8] = {0x00, 0x40, 0x80, 0xC0, 0x20, 0x60, 0xA0, 0xE0};

// Resets the variables only; text memory is left as it is.
void con_reset() {
    con_row = con_col = 0;
    con_attr = CON_DEFAULT_ATTR;
    con_lead = 0;
    con_escape_state = CON_NORMAL;
    for (int i = 0; i < CON_ESCAPE_BUFFER; i++) con_escape_buffer[i] = 0;
    con_escape_length = 0;
}

static uint16_t cell_offset(int row, int col) { return (uint16_t)(2 * (CON_COLS * row + col)); }

// Character words take both bytes, but of the attribute word only the low byte is written.
static void put_cell(CpuState* cpu, int row, int col, uint8_t low, uint8_t high, uint8_t attr) {
    uint16_t off = cell_offset(row, col);
    rt_write8(cpu, CON_TEXT_SEG, off, low);
    rt_write8(cpu, CON_TEXT_SEG, (uint16_t)(off + 1), high);
    rt_write8(cpu, CON_TEXT_SEG, (uint16_t)(CON_ATTR_OFFSET + off), attr);
}

static void blank_cells(CpuState* cpu, int row, int from_col, int to_col) {
    for (int c = from_col; c < to_col; c++)
        put_cell(cpu, row, c, (uint8_t)CON_BLANK_CHAR, 0, CON_DEFAULT_ATTR);
}

static void clear_screen(CpuState* cpu) {
    for (int r = 0; r < CON_ROWS; r++) blank_cells(cpu, r, 0, CON_COLS);
    con_row = con_col = 0;
}

void con_newline(CpuState* cpu) {
    con_col = 0;
    if (con_row < CON_ROWS - 1) {
        con_row++;
        return;
    }
    // Rows 1-24 move up one row, character and attribute words alike.
    for (uint16_t off = 0; off < cell_offset(CON_ROWS - 1, 0); off += 2) {
        // Copying upwards from low to high offsets reads each row before it is overwritten.
        uint16_t from = (uint16_t)(off + 2 * CON_COLS);
        rt_write16(cpu, CON_TEXT_SEG, off, rt_read16(cpu, CON_TEXT_SEG, from));
        rt_write16(cpu, CON_TEXT_SEG, (uint16_t)(CON_ATTR_OFFSET + off),
                   rt_read16(cpu, CON_TEXT_SEG, (uint16_t)(CON_ATTR_OFFSET + from)));
    }
    blank_cells(cpu, CON_ROWS - 1, 0, CON_COLS);
    con_row = CON_ROWS - 1;
}

// The buffer holds '[' first and the final letter last, and the letter's place is read as a ';' so
// that the last parameter is closed too. For "[5;10H", n = 1 gives 10; an empty or absent
// parameter gives the default.
int con_csi_param(int n, int default_value) {
    // The bytes between '[' and the final letter.
    int end = con_escape_length - 1;
    if (con_escape_length <= 2) return default_value;
    int part = 0;
    int value = 0;
    bool digits = false;
    for (int i = 1; i <= end; i++) {
        uint8_t b = i < end ? con_escape_buffer[i] : ';';
        if (b == ';') {
            if (part == n) return digits ? value : default_value;
            part++;
            value = 0;
            digits = false;
        } else if (b >= '0' && b <= '9') {
            // Further digits are ignored once the value reaches 100000, so it stays below 1000000
            // and cannot overflow.
            if (value < 100000) value = value * 10 + (b - '0');
            digits = true;
        }
    }
    return default_value;
}

static void end_csi(CpuState* cpu) {
    con_escape_state = CON_NORMAL;
    // Sequences that begin with '>' or '?' are swallowed without effect.
    if (con_escape_length >= 2 && (con_escape_buffer[1] == '>' || con_escape_buffer[1] == '?')) return;
    switch (con_escape_buffer[con_escape_length - 1]) {
    case 'H':
    case 'f': {
        // Positions count from 1, so "[H" goes to the top left. A position off the screen becomes
        // 0, not the nearest edge: row 30 lands on row 0.
        int row = con_csi_param(0, 1) - 1;
        int col = con_csi_param(1, 1) - 1;
        con_row = (row >= 0 && row < CON_ROWS) ? row : 0;
        con_col = (col >= 0 && col < CON_COLS) ? col : 0;
        break;
    }
    case 'J':
        clear_screen(cpu);
        break;
    case 'K':
        blank_cells(cpu, con_row, con_col, CON_COLS);
        break;
    case 'm':
        // Parameters apply from left to right until one is missing: "[0;31m" first restores E1h,
        // then gives (E1h & 1Fh) | 40h = 41h.
        for (int i = 0; i < 8; i++) {
            int v = con_csi_param(i, -1);
            if (v < 0) break;
            if (v == 0)
                con_attr = CON_DEFAULT_ATTR;
            else if (v == 7)
                con_attr |= 0x04;
            else if (v >= 30 && v <= 37)
                con_attr = (uint8_t)((con_attr & 0x1F) | con_color_attr[v - 30]);
        }
        break;
    default:
        break;
    }
}

// Carriage returns are dropped and other unprintable bytes are spelled out, so host output breaks
// lines at 0Ah alone.
static void echo(uint8_t byte) {
    if (byte == 0x0A || (byte >= 0x20 && byte <= 0x7E))
        putchar(byte);
    else if (byte != 0x0D)
        printf("\\x%02x", byte);
}

// Converts a Shift-JIS pair to JIS row and column codes. For 82h A0h, j1 = 104h - E0h = 24h and j2
// = A0h - 7Eh = 22h; the cells get 04h and 84h, each with 22h as the high byte.
static void put_double(CpuState* cpu, uint8_t s1, uint8_t s2) {
    int j1 = s1 <= 0x9F ? 2 * s1 - 0xE0 : 2 * s1 - 0x160;
    // One lead byte covers two JIS rows; second bytes up to 9Eh belong to the first of them.
    if (s2 <= 0x9E) j1--;
    uint8_t j2 = (uint8_t)(s2 >= 0x9F ? s2 - 0x7E : s2 >= 0x80 ? s2 - 0x20 : s2 - 0x1F);
    // A pair is not split across rows: in the last column it moves to the next row first.
    if (con_col > CON_COLS - 2) con_newline(cpu);
    uint8_t low = (uint8_t)((j1 - 0x20) & 0x7F);
    put_cell(cpu, con_row, con_col, low, j2, con_attr);
    put_cell(cpu, con_row, con_col + 1, (uint8_t)(low | 0x80), j2, con_attr);
    con_col += 2;
    if (con_col > CON_COLS - 1) con_newline(cpu);
    con_lead = 0;
}

void con_putc(CpuState* cpu, uint8_t byte) {
    echo(byte);
    switch (con_escape_state) {
    case CON_AFTER_ESC:
        if (byte == '*') {
            clear_screen(cpu);
            con_escape_state = CON_NORMAL;
        } else if (byte == '[') {
            con_escape_buffer[0] = '[';
            con_escape_length = 1;
            con_escape_state = CON_CSI;
        } else if (byte == '=') {
            con_escape_state = CON_AFTER_EQ;
        } else {
            con_escape_state = CON_NORMAL;
        }
        return;
    case CON_CSI:
        if (con_escape_length < CON_ESCAPE_BUFFER) con_escape_buffer[con_escape_length++] = byte;
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) end_csi(cpu);
        return;
    case CON_AFTER_EQ:
        // The second modulo step handles bytes below 20h: 1Fh gives -1, then 24. The row is
        // therefore in range for any byte.
        con_row = ((byte - 0x20) % CON_ROWS + CON_ROWS) % CON_ROWS;
        con_escape_state = CON_AFTER_ROW;
        return;
    case CON_AFTER_ROW:
        con_col = ((byte - 0x20) % CON_COLS + CON_COLS) % CON_COLS;
        con_escape_state = CON_NORMAL;
        return;
    default:
        break;
    }
    // Whatever follows a lead byte completes the pair, even a control code or ESC.
    if (con_lead) {
        put_double(cpu, con_lead, byte);
        return;
    }
    if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
        con_lead = byte;
        return;
    }
    switch (byte) {
    case 0x07:
        return;
    case 0x08:
        if (con_col > 0) con_col--;
        return;
    case 0x0A:
        con_newline(cpu);
        return;
    case 0x0D:
        con_col = 0;
        return;
    case 0x1B:
        con_escape_state = CON_AFTER_ESC;
        return;
    default:
        break;
    }
    put_cell(cpu, con_row, con_col, byte, 0, con_attr);
    con_col++;
    if (con_col > CON_COLS - 1) con_newline(cpu);
}

// The replacement is 0, so it only suits ranges that contain 0, as those below do.
static bool bound(int32_t* v, int32_t lo, int32_t hi) {
    if (*v >= lo && *v <= hi) return true;
    *v = 0;
    return false;
}

// The order and sizes of these calls are the layout of the saved data, so changing them makes
// existing states unreadable.
int con_save_state(StateStream* stream) {
    state_io(stream, &con_row, 4);
    state_io(stream, &con_col, 4);
    state_io(stream, &con_attr, 1);
    state_io(stream, &con_lead, 1);
    state_io(stream, &con_escape_state, 4);
    state_io(stream, con_escape_buffer, CON_ESCAPE_BUFFER);
    state_io(stream, &con_escape_length, 4);
    // Values from a loaded state are outside input.
    bool ok = bound(&con_row, 0, CON_ROWS - 1);
    // The non-short-circuit &= lets each field be checked and repaired even after an earlier one
    // failed.
    ok &= bound(&con_col, 0, CON_COLS - 1);
    ok &= bound(&con_escape_state, CON_NORMAL, CON_AFTER_ROW);
    ok &= bound(&con_escape_length, 0, CON_ESCAPE_BUFFER);
    // con_putc stores '[' before it enters CON_CSI, and end_csi reads the byte at length - 1, so
    // this state needs a length of at least 1.
    if (con_escape_state == CON_CSI && con_escape_length == 0) {
        con_escape_state = CON_NORMAL;
        ok = false;
    }
    return ok;
}

char* con_escape(const char* text, char* out, size_t out_size) {
    size_t n = 0;
    if (out_size == 0) return out;
    for (const uint8_t* p = (const uint8_t*)text; *p; p++) {
        char piece[5];
        size_t len;
        if (*p >= 0x20 && *p <= 0x7E) {
            piece[0] = (char)*p;
            len = 1;
        } else {
            snprintf(piece, sizeof piece, "\\x%02x", *p);
            len = 4;
        }
        // Stops before a piece that would not leave room for the NUL, so an escape is not cut in
        // half: a size of 5 holds exactly one "\x0a".
        if (n + len >= out_size) break;
        for (size_t i = 0; i < len; i++) out[n++] = piece[i];
    }
    out[n] = 0;
    return out;
}
