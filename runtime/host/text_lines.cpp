#include "runtime/host/text_lines.h"

// The byte after the character at i: a byte and up to three continuation
// bytes after it, so that a character is at most 4 bytes whatever the text.
static int next_character(const char* text, int i) {
    i++;
    for (int k = 0; k < 3 && ((unsigned char)text[i] & 0xC0) == 0x80; k++) i++;
    return i;
}

int host_text_lines(const char* text, int columns, HostTextLine* out, int max) {
    if (columns < 1) columns = 1;
    int n = 0;
    int i = 0;
    while (text[i] && n < max) {
        // Up to `columns` characters of the line, and the last space among
        // them after its first character.
        int end = i, count = 0, space = -1, space_count = 0;
        while (text[end] && text[end] != '\n' && count < columns) {
            if (text[end] == ' ' && count >= 1) {
                space = end;
                space_count = count;
            }
            end = next_character(text, end);
            count++;
        }
        if (!text[end] || text[end] == '\n') {
            out[n++] = {i, end - i, count};
            i = text[end] ? end + 1 : end;  // the line feed goes
        } else if (space > 0) {
            out[n++] = {i, space - i, space_count};
            i = space + 1;
        } else {
            out[n++] = {i, end - i, count};
            i = end;
            if (text[i] == ' ' || text[i] == '\n') i++;
        }
    }
    return n;
}
