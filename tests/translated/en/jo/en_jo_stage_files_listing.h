// The main program's stage-file services rebuilt from their description at
// their offsets (67E4h-6873h): the list of ten words and the four services
// of one loader each, every stated return offset pinned by offset_is. The
// loaders are called at their offsets.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

static inline std::string en_jo_stage_files_listing() {
    // The list's words in turn: MOV DX,[SI+k]; CMP DX,FFFFh; JE (the next);
    // for a slot pair MOV BX,[SI+k+2]; MOV AX,slot; CALL the loader.
    const struct {
        int word, slot;
        uint16_t loader, ret;
    } steps[] = {{0, 0, 0x17B8, 0x67F1}, {2, 0, 0x1811, 0x67FC}, {4, 0, 0x175A, 0x6807}, {6, 0, 0x18EB, 0x6812},
                 {8, 3, 0x1680, 0x6823}, {12, 4, 0x1680, 0x6834}, {16, 5, 0x1680, 0x6845}};
    std::string s = kt_listing_head(0x67E4) + "    offset_is 0x67E4\n    pusha\n    push ds\n    push es\n";
    char line[160];
    int n = 0;
    for (const auto& st : steps) {
        snprintf(line, sizeof line, "    mov dx, [si+%d]\n    cmp dx, 0xFFFF\n    je .s%d\n", st.word, n);
        s += line;
        if (st.slot) {
            snprintf(line, sizeof line, "    mov bx, [si+%d]\n    mov ax, %d\n", st.word + 2, st.slot);
            s += line;
        }
        snprintf(line, sizeof line, "    call 0x%04X\n    offset_is 0x%04X\n.s%d:\n", st.loader, st.ret, n++);
        s += line;
    }
    s += EN_JO_RESTORE;
    // The four services of one loader each: PUSHA; PUSH DS; PUSH ES;
    // [MOV AX,CX;] CALL the loader, then the restore.
    const struct {
        uint16_t at, loader, ret;
        bool slot;
    } services[] = {{0x6849, 0x17B8, 0x684F, false},
                    {0x6853, 0x175A, 0x6859, false},
                    {0x685D, 0x1811, 0x6863, false},
                    {0x6867, 0x1680, 0x686F, true}};
    for (const auto& sv : services) {
        snprintf(line, sizeof line, "    offset_is 0x%04X\n    pusha\n    push ds\n    push es\n%s    call 0x%04X\n    offset_is 0x%04X\n",
                 sv.at, sv.slot ? "    mov ax, cx\n" : "", sv.loader, sv.ret);
        s += line;
        s += EN_JO_RESTORE;
    }
    return s + "    offset_is 0x6873\n";
}
