// The English build's text routines rebuilt from their description at their
// offsets: the two string routines (08A4h-08F1h) and the text box with its
// frame and frame row (6103h-62ADh), every stated return offset and polling
// point pinned by offset_is. Their instructions are fewer than the
// distances to the stated offsets where the English bytes were patched in
// place: by the rule for stretches, six NOPs before the driver call of each
// string routine (after MOV AX,1Bh / 1Ah, up to the returns 08C1h and
// 08E8h) and six before the text box's character call (up to 61D4h). DATA
// is the data segment's paragraph.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

// One string routine: service `service`, its call returning at `ret`, the
// loop's jump at `jump`.
static inline std::string en_jo_string_routine(const char* label, int service, uint16_t ret, uint16_t jump) {
    char s[1024];
    snprintf(s, sizeof s, R"(
%s:
    pusha
    push ds
    push es
    mov di, dx
.read:
    lodsb
    or al, al
    jz .end
    mov ah, 0x82
    mov dl, bl
    push bx
    mov bx, ax
    mov ax, %d
    times 6 nop
    call 0x0E6C
    offset_is 0x%04X
    pop bx
    add cx, 2
    offset_is 0x%04X
    jmp .read
.end:
    pop es
    pop ds
    popa
    ret
)",
             label, service, ret, jump);
    return s;
}

static inline std::string en_jo_strings_listing() {
    return en_jo_listing_head(0x08A4, {}) + "    offset_is 0x08A4\n" +
           en_jo_string_routine("string_27", 0x1B, 0x08C1, 0x08C5) + "    offset_is 0x08CB\n" +
           en_jo_string_routine("string_26", 0x1A, 0x08E8, 0x08EC) + "    offset_is 0x08F2\n";
}

extern const char* const en_jo_text_box_listing_body;
static inline std::string en_jo_text_box_listing(uint16_t data_seg) {
    return en_jo_listing_head(0x6103, {{"DATA", data_seg}}) + en_jo_text_box_listing_body;
}
