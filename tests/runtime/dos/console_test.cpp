/*
 * Feeds bytes one at a time to the console output routine and checks what it leaves behind:
 * character and attribute cells in the machine's text memory, the cursor, the escape parser's
 * state and the echo on standard output. The cursor, attribute and parser live outside the machine
 * object, so the fixture resets both the machine and the console before each of its tests. Later
 * tests save that state, load it back and load damaged values. The last one checks the escaping of
 * guest text for log lines, which needs no machine.
 */
#include "runtime/dos/console.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "runtime/core/state_stream.h"
#include "tests/support/kt.h"
#include "tests/support/kt_dos.h"

namespace console_test {

namespace {

class Console : public ::testing::Test {
  protected:
    KtMachine m;
    CpuState* cpu = &m.cpu;
    void SetUp() override {
        // After this reset a cell that nothing wrote reads 0, not the 20h of a blank, which tells
        // untouched cells from cleared ones.
        m.reset();
        con_reset();
    }
    // The echo on standard output is dropped.
    void put(const std::string& bytes) {
        // Text still in the stdio buffer goes out first, or it would land in the capture.
        fflush(stdout);
        testing::internal::CaptureStdout();
        for (unsigned char c : bytes) con_putc(cpu, c);
        fflush(stdout);
        testing::internal::GetCapturedStdout();
    }
    // Output of the bytes on standard output.
    std::string echo_of(const std::string& bytes) {
        fflush(stdout);
        testing::internal::CaptureStdout();
        for (unsigned char c : bytes) con_putc(cpu, c);
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
    // Each cell is two bytes, 80 cells a row: row 1, column 0 is at A00A0h. high() reads the
    // second byte of the same cell, and attr() the attribute 2000h further up.
    uint8_t low(int r, int c) { return kt_peek8(*cpu, 0xA0000 + 2 * (80 * r + c)); }
    uint8_t high(int r, int c) { return kt_peek8(*cpu, 0xA0001 + 2 * (80 * r + c)); }
    uint8_t attr(int r, int c) { return kt_peek8(*cpu, 0xA2000 + 2 * (80 * r + c)); }
    void expect_blank(int r, int c) {
        EXPECT_EQ(low(r, c), 0x20) << r << "," << c;
        EXPECT_EQ(high(r, c), 0x00) << r << "," << c;
        EXPECT_EQ(attr(r, c), 0xE1) << r << "," << c;
    }
};

}  // namespace

TEST_F(Console, PrintableBytesAreCellsWithTheCurrentAttribute) {
    put("Hi\t");
    EXPECT_EQ(low(0, 0), 'H');
    EXPECT_EQ(high(0, 0), 0);
    EXPECT_EQ(attr(0, 0), 0xE1);
    EXPECT_EQ(low(0, 1), 'i');
    EXPECT_EQ(low(0, 2), 0x09);  // a control byte without meaning is drawn
    EXPECT_EQ(con_col, 3);
    EXPECT_EQ(con_row, 0);
}

TEST_F(Console, ControlBytes) {
    put("abc\x08\x08X");
    EXPECT_EQ(low(0, 1), 'X');
    put("\r");
    EXPECT_EQ(con_col, 0);
    // At column 0 a backspace stays put, and 07h neither moves the cursor nor draws over the a.
    put("\x08\x07");
    EXPECT_EQ(con_col, 0);
    EXPECT_EQ(low(0, 0), 'a');
    put("\n");
    EXPECT_EQ(con_row, 1);
    EXPECT_EQ(con_col, 0);
}

TEST_F(Console, EscapeSequences) {
    struct Case {
        const char* what;
        std::string bytes;
        // Rows and columns count from 0 here and from 1 in ESC [H, so 5;10 gives 4,9. ESC = sends
        // each as a byte plus 20h: 25h gives row 5, and 1Fh gives -1, which wraps to 24 or 79.
        int row, col;
        // Colours sit in bits 7 to 5 (green 80h, red 40h, blue 20h) and bit 0 stays set. ESC
        // [34;7m goes from E1h to 21h, then reverse adds 04h: 25h.
        uint8_t attr;
    };
    const Case cases[] = {
        {"ESC [2J clears and homes", "ab\x1b[2J", 0, 0, 0xE1},
        {"ESC [J clears and homes", "ab\x1b[J", 0, 0, 0xE1},
        {"ESC * clears and homes", "ab\x1b*", 0, 0, 0xE1},
        {"ESC [>1h is ignored", "ab\x1b[>1h", 0, 2, 0xE1},
        {"ESC [?25l is ignored", "ab\x1b[?25l", 0, 2, 0xE1},
        {"ESC [1;31m keeps bit 0", "\x1b[1;31m", 0, 0, 0x41},
        {"ESC [34;7m colour then reverse", "\x1b[34;7m", 0, 0, 0x25},
        {"ESC [0m resets", "\x1b[32m\x1b[0m", 0, 0, 0xE1},
        {"ESC [m changes nothing", "\x1b[32m\x1b[m", 0, 0, 0x81},
        {"ESC [;31m stops at the empty first parameter", "\x1b[;31m", 0, 0, 0xE1},
        {"ESC [5;10H", "\x1b[5;10H", 4, 9, 0xE1},
        {"ESC [3;4f", "\x1b[3;4f", 2, 3, 0xE1},
        {"ESC [H homes", "abc\n\x1b[H", 0, 0, 0xE1},
        {"ESC [26;81H out of range", "\x1b[26;81H", 0, 0, 0xE1},
        {"ESC [25;80H bottom right", "\x1b[25;80H", 24, 79, 0xE1},
        {"ESC = row col", "\x1b=\x25\x2a", 5, 10, 0xE1},
        {"ESC = wraps modulo the screen", "\x1b=\x1f\x1f", 24, 79, 0xE1},
        {"ESC other byte is dropped", "\x1bxy", 0, 1, 0xE1},
        {"ESC [ unknown letter ignored", "\x1b[5Zq", 0, 1, 0xE1},
    };
    for (const Case& c : cases) {
        m.reset();
        con_reset();
        put(c.bytes);
        EXPECT_EQ(con_row, c.row) << c.what;
        EXPECT_EQ(con_col, c.col) << c.what;
        EXPECT_EQ(con_attr, c.attr) << c.what;
        EXPECT_EQ(con_escape_state, CON_NORMAL) << c.what;
    }
}

TEST_F(Console, ClearScreenBlanksEveryCell) {
    kt_poke8(*cpu, 0xA0000 + 2 * (80 * 24 + 79), 'Z');
    put("ab\x1b[2J");
    for (int r = 0; r < 25; r++)
        for (int c = 0; c < 80; c++) expect_blank(r, c);
}

TEST_F(Console, EraseToEndOfLineKeepsTheCursor) {
    put("abcdef\x1b[1;3H\x1b[K");
    EXPECT_EQ(low(0, 1), 'b');
    for (int c = 2; c < 80; c++) expect_blank(0, c);
    EXPECT_EQ(con_col, 2);
    put("Q");
    EXPECT_EQ(low(0, 2), 'Q');
}

TEST_F(Console, ShiftJisPairsBecomeJisCells) {
    put("\x82\xa0");
    // 82h A0h is JIS 2422h. The left cell holds 24h - 20h = 04h and 22h; the right cell repeats it
    // with 80h added to the low byte.
    EXPECT_EQ(low(0, 0), 0x04);
    EXPECT_EQ(high(0, 0), 0x22);
    EXPECT_EQ(low(0, 1), 0x84);
    EXPECT_EQ(high(0, 1), 0x22);
    EXPECT_EQ(con_col, 2);
    // A lead byte from E0h on; trail at 9Fh.
    put("\xe0\x9f");
    EXPECT_EQ(low(0, 2), 0x40);
    EXPECT_EQ(high(0, 2), 0x21);
    // 88h 9Fh is JIS 3021h; a trail byte below 80h: 81h 40h is JIS 2121h.
    put("\x88\x9f\x81\x40");
    EXPECT_EQ(low(0, 4), 0x10);
    EXPECT_EQ(high(0, 4), 0x21);
    EXPECT_EQ(low(0, 6), 0x01);
    EXPECT_EQ(high(0, 6), 0x21);
    EXPECT_EQ(low(0, 7), 0x81);
    // The lead byte takes 0Dh as its trail byte.
    put("\x82\r");
    EXPECT_EQ(low(0, 8), 0x03);
    // 0Dh goes through the same sum as a real trail byte: 0Dh - 1Fh = EEh in eight bits. It is
    // used up by that and does not return the cursor.
    EXPECT_EQ(high(0, 8), 0xEE);
    EXPECT_EQ(low(0, 9), 0x83);
    EXPECT_EQ(con_col, 10);
    EXPECT_EQ(con_lead, 0);
}

TEST_F(Console, DoubleByteAtTheLastColumnStartsTheNextRow) {
    put("\x1b[1;80H\x82\xa0");
    EXPECT_EQ(low(0, 79), 0);  // untouched
    EXPECT_EQ(low(1, 0), 0x04);
    EXPECT_EQ(low(1, 1), 0x84);
    EXPECT_EQ(con_row, 1);
    EXPECT_EQ(con_col, 2);
    // At column 78 the pair fits and the cursor wraps after it.
    put("\x1b[1;79H\x82\xa0");
    EXPECT_EQ(low(0, 78), 0x04);
    EXPECT_EQ(low(0, 79), 0x84);
    EXPECT_EQ(con_row, 1);
    EXPECT_EQ(con_col, 0);
}

TEST_F(Console, WrapAndScroll) {
    // Row r holds the letter 'a' + r with attribute r in column 0.
    for (int r = 0; r < 25; r++) {
        kt_poke8(*cpu, 0xA0000 + 160 * r, (uint8_t)('a' + r));
        kt_poke8(*cpu, 0xA2000 + 160 * r, (uint8_t)r);
        // The second attribute byte is set too, so a scroll that moves half of each attribute cell
        // is caught.
        kt_poke8(*cpu, 0xA2001 + 160 * r, (uint8_t)(0x80 | r));
    }
    // The wrap from the last cell scrolls at once, not when the next byte arrives, which is why Z
    // is found on row 23.
    put("\x1b[25;80HZ");
    // Z at the last cell, then the wrap scrolls.
    EXPECT_EQ(con_row, 24);
    EXPECT_EQ(con_col, 0);
    for (int r = 0; r < 23; r++) {
        EXPECT_EQ(low(r, 0), 'a' + r + 1) << r;
        EXPECT_EQ(attr(r, 0), r + 1) << r;
        EXPECT_EQ(kt_peek8(*cpu, 0xA2001 + 160 * r), 0x80 | (r + 1)) << r;
    }
    EXPECT_EQ(low(23, 79), 'Z');
    for (int c = 0; c < 80; c++) expect_blank(24, c);
}

TEST_F(Console, EchoOnStandardOutput) {
    // CR is dropped and LF kept. Other control bytes and those from 7Fh up become \xNN, byte by
    // byte, so a Shift-JIS pair is echoed as two escapes.
    EXPECT_EQ(echo_of("A\r\nb\x1b[1m\x82\xa0~\x7f"), "A\nb\\x1b[1m\\x82\\xa0~\\x7f");
}

TEST_F(Console, CsiParameters) {
    struct Case {
        // The text after ESC, with the bracket and the final letter. Digits are gathered across
        // other bytes up to the next semicolon, so "1x2" reads as 12; a parameter without digits
        // gives the default.
        const char* buffer;
        int n, expect;
    };
    const Case cases[] = {
        {"[12;34H", 0, 12}, {"[12;34H", 1, 34}, {"[12;34H", 2, -1}, {"[;34H", 0, -1},
        {"[H", 0, -1},      {"[1x2;3H", 0, 12}, {"[;;7m", 2, 7},     {"[ 5 ;m", 0, 5},
    };
    for (const Case& c : cases) {
        con_escape_length = (int)strlen(c.buffer);
        // The closing NUL is not copied: con_escape_length alone tells where the sequence ends.
        memcpy(con_escape_buffer, c.buffer, (size_t)con_escape_length);
        EXPECT_EQ(con_csi_param(c.n, -1), c.expect) << c.buffer << " " << c.n;
    }
}

TEST_F(Console, OverlongSequenceStaysInsideItsBuffer) {
    // 62 bytes follow the ESC. The parser stops storing at 32 but goes on to the H, which still
    // ends the sequence.
    std::string seq = "\x1b[" + std::string(60, '1') + "H";
    put(seq);
    EXPECT_EQ(con_escape_state, CON_NORMAL);
    EXPECT_EQ(con_escape_length, 32);
    put("x");
    EXPECT_EQ(low(con_row, con_col - 1), 'x');
}

TEST_F(Console, SaveStateRoundTripAndBounds) {
    put("ab\x1b[5;7H\x1b[31m\x1b[12;");
    int32_t row = con_row, col = con_col, state = con_escape_state, len = con_escape_length;
    uint8_t a = con_attr;
    StateStream out;
    // A zeroed stream makes con_save_state write; the reader below makes the same function load.
    memset(&out, 0, sizeof out);
    con_save_state(&out);
    // Row is at 0, column at 4, escape state at 10 and length at 46, which ends the record at 46 +
    // 4 = 50. The patches below rely on these offsets, so a new field changes both.
    ASSERT_EQ(out.length, 50u);
    con_reset();
    StateStream in = kt_state_reader(out);
    EXPECT_EQ(con_save_state(&in), 1);
    EXPECT_EQ(in.position, in.length);
    EXPECT_EQ(con_row, row);
    EXPECT_EQ(con_col, col);
    EXPECT_EQ(con_attr, a);
    EXPECT_EQ(con_escape_state, state);
    EXPECT_EQ(con_escape_length, len);
    EXPECT_EQ(std::string((char*)con_escape_buffer, 4), "[12;");

    // Out-of-range values in a loaded state are replaced by safe ones.
    int32_t bad[4] = {99, -5, 7, 1000};  // row, column, escape state, length
    memcpy(out.data + 0, &bad[0], 4);
    memcpy(out.data + 4, &bad[1], 4);
    memcpy(out.data + 10, &bad[2], 4);
    memcpy(out.data + 46, &bad[3], 4);
    // in reads the same memory as out, so rewinding it is enough to load the patched bytes.
    in.position = 0;
    EXPECT_EQ(con_save_state(&in), 0);
    EXPECT_EQ(con_row, 0);
    EXPECT_EQ(con_col, 0);
    EXPECT_EQ(con_escape_state, CON_NORMAL);
    EXPECT_EQ(con_escape_length, 0);
    put("ok");
    EXPECT_EQ(low(0, 0), 'o');
    free(out.data);
}

TEST(ConsoleEscape, GuestTextForLogLines) {
    char out[64];
    EXPECT_STREQ(con_escape("A:\\ONGCHK.COM", out, sizeof out), "A:\\ONGCHK.COM");
    EXPECT_STREQ(con_escape("a\nb\r\x1b\xff", out, sizeof out), "a\\x0ab\\x0d\\x1b\\xff");
    // Cut to fit, never in the middle of an escape.
    EXPECT_STREQ(con_escape("ab\x01", out, 6), "ab");
    // The size counts the NUL, so 4 leaves three characters.
    EXPECT_STREQ(con_escape("abcdefgh", out, 4), "abc");
}

}  // namespace console_test
