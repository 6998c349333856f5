// The main program's fixed-area loaders rebuilt from their description at
// their offsets: the map, tile, driver, palette, story, overlay and
// status-sheet loaders (175Ah-1945h), the decoder's (198Ah), the guarded load (1B54h)
// and the visual-scene overlay's (1BAFh), every stated return offset pinned by offset_is, NOPs
// where the instructions do not fill the distance. DATA is the data
// segment's paragraph, L the load segment; LIMIT the overlay area's read
// limit of the build; BUF the file buffer's paragraph, STORY the story
// overlay area's.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

struct EnJoLoadersListing {
    std::string first, magload, guarded;  // at 175Ah, 198Ah, 1B54h
};

static inline EnJoLoadersListing en_jo_loaders_listing(uint16_t L, uint16_t limit) {
    const std::vector<std::pair<const char*, uint16_t>> def = {
        {"DATA", (uint16_t)(L + 0x06E7)},  {"MAP", (uint16_t)(L + 0x5B59)}, {"ENEMY", (uint16_t)(L + 0x6A5A)},
        {"DRIVER", (uint16_t)(L + 0x6ED8)}, {"LIMIT", limit},                {"BUF", (uint16_t)(L + 0x5119)},
        {"STORY", (uint16_t)(L + 0x747B)}};
    const std::string copy = std::string(EN_JO_NAME_COPY) + R"(
    mov dx, 0x9C70
    push es
    pop ds
)";
    EnJoLoadersListing l;
    l.first = en_jo_listing_head(0x175A, def) + R"(
    offset_is 0x175A
load_map:
)" + EN_JO_SAVED_NO_NAME + copy + R"(
    mov ax, MAP
    mov es, ax
    xor di, di
    xor ax, ax
    mov cx, 0x3C02
    cld
    rep stosw
    xor bx, bx
    mov cx, 0x7804
    times 2 nop
    call 0x0F68
    offset_is 0x1794
    mov ax, [es:0x0000]
    mov [0x2A93], ax
    mov ax, [es:0x0002]
    mov [0x2A95], ax
    mul word [0x2A93]
    mov [0x2A97], ax
)" + EN_JO_RESTORE + R"(
    gap_to 0x17B8
load_tiles:
)" + EN_JO_NO_NAME_SAVED + copy + R"(
    nop
    call 0x0F1B
    offset_is 0x17DA
    mov ax, 18
    call 0x0E6C
    offset_is 0x17E0
)" + EN_JO_RESTORE + R"(
    offset_is 0x17E4
load_driver:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    push es
    xor ax, ax
    mov es, ax
    mov dx, 0xA0FE
    test byte [es:0x054D], 0x40
    pop es
    jz .load
    mov dx, 0xA0F2
.load:
    mov ax, DRIVER
    mov es, ax
    xor bx, bx
    mov cx, 0x5A30
    call 0x0F68
    offset_is 0x180D
)" + EN_JO_RESTORE + R"(
    offset_is 0x1811
load_palette:
)" + EN_JO_NO_NAME_SAVED + copy + R"(
    mov ax, DATA
    mov es, ax
    mov bx, 0x858F
    mov cx, 0x0030
    nop
    call 0x0F68
    offset_is 0x183E
)" + EN_JO_RESTORE + R"(
    offset_is 0x1842
load_story:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov bl, [0x2A87]
    xor bh, bh
    shl bx, 1
    mov dx, [bx+0xA12D]
    mov ax, STORY
    mov es, ax
    xor bx, bx
    mov cx, 0x38A0
    times 2 nop
    call 0x0F68
    offset_is 0x1865
    mov byte [0x2A29], 0
    mov byte [0x2A25], 0
    mov byte [0x2A26], 0
    mov byte [0x2A27], 0
    mov byte [0x2A41], 0
    mov byte [0x29F3], 0
    mov word [0x2A42], 0
    mov word [0x2A72], 0x000B
    mov word [cs:0x08F4], STORY
    mov ax, STORY
    mov es, ax
    mov ax, [es:0x0000]
    mov [cs:0x08F2], ax
    push ds
    mov ax, cs
    mov ds, ax
    mov si, 0x63FC
    call far [cs:0x08F2]
    offset_is 0x18B0
    pop ds
    mov ax, 18
    call 0x0E6C
    offset_is 0x18B7
    mov al, [0x2A29]
    mov [0x2A28], al
    mov al, [0x2A26]
    mov [0x2A21], al
    mov al, [0x2A27]
    mov [0x2A22], al
    mov ax, [0x29F7]
    mov [0x2A19], ax
    mov ax, [0x29F9]
    mov [0x2A1B], ax
    mov ax, [0x2A07]
    mov [0x2A1D], ax
    mov ax, [0x2A09]
    mov [0x2A1F], ax
    mov ax, 8
    call 0x0E6C
    offset_is 0x18E7
)" + EN_JO_RESTORE + R"(
    offset_is 0x18EB
load_enemy:
)" + EN_JO_NO_NAME_SAVED + copy + R"(
    mov di, 0x745D
    xor ax, ax
    mov cx, 1600
    rep stosw
    mov ax, ENEMY
    mov es, ax
    xor bx, bx
    mov cx, LIMIT
    nop
    call 0x0F68
    offset_is 0x1921
    call 0x4ECA
    offset_is 0x1924
)" + EN_JO_RESTORE + R"(
    offset_is 0x1928
load_hud_sheet:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov dx, 0xA10A
    mov ax, DATA
    mov es, ax
    mov bx, 0x85EF
    mov cx, 0x1680
    call 0x0F68
    offset_is 0x1941
)" + EN_JO_RESTORE + R"(
    offset_is 0x1945
)";
    const std::string fixed = R"(
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
)";
    l.magload = en_jo_listing_head(0x198A, def) + R"(
    offset_is 0x198A
)" + fixed + R"(
    mov dx, 0xA114
    mov ax, DRIVER
    mov es, ax
    xor bx, bx
    mov cx, 0x5A30
    call 0x0F68
    offset_is 0x19A2
)" + EN_JO_RESTORE + R"(
    offset_is 0x19A6
)";
    l.guarded = en_jo_listing_head(0x1B54, def) + R"(
    offset_is 0x1B54
load_guarded:
    push es
    push di
    mov di, BUF
    mov es, di
    mov byte [es:0x9FFF], 0x5C
    pop di
    pop es
    push ds
    push es
    push es
    push cx
)" + EN_JO_NAME_COPY + R"(
    pop cx
    pop es
    mov dx, 0x9C70
    mov ax, DATA
    mov ds, ax
    call 0x0F68
    offset_is 0x1B84
    push di
    mov di, BUF
    mov es, di
    cmp byte [es:0x9FFF], 0x5C
    pop di
    je .ok
    mov ax, DATA
    mov ds, ax
    mov dx, 0x2590
    mov ah, 0x09
    int 0x21
    nop
    offset_is 0x1BA0
    jmp near 0x0E5B
.ok:
    pop es
    pop ds
    mov ax, [cs:0x08F6]
    mov dx, [cs:0x08F8]
    ret
    offset_is 0x1BAF
load_vorada:
)" + fixed + R"(
    mov dx, 0xA121
    mov ax, ENEMY
    mov es, ax
    xor bx, bx
    mov cx, LIMIT
    call 0x0F68
    offset_is 0x1BC7
)" + EN_JO_RESTORE + R"(
)";
    return l;
}
