// Line breaking of the texts the front end shows in lines of a fixed number
// of characters (the on-screen notices, the error box).
#pragma once

// One line: bytes [start, start + length) of its text, `columns` characters
// (UTF-8 code points).
struct HostTextLine {
    int start, length, columns;
};
// Breaks a NUL-terminated UTF-8 text into lines of at most `columns`
// characters; the number of lines (at most max). A line feed ends a line and
// goes. A longer line breaks at the last space among its first `columns`
// characters (not at its first character), and that space goes; without one
// it is cut after `columns` characters, and a space or line feed right after
// the cut goes. A cut never splits a character.
int host_text_lines(const char* text, int columns, HostTextLine* out, int max);
