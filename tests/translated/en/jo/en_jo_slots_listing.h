// The main program's picture-slot loaders and the decoder's two calls
// rebuilt from their description at their offsets (1680h-175Ah,
// 19A6h-1B24h): the name copy, the sentinel, the
// slot pointer, the next slot's address (MUL by 0800h for the whole 32 KB
// pieces), the index file, the sentinel check with its jump to jo_quit,
// every stated return offset and polling point pinned by offset_is, NOPs
// where the instructions do not fill the distance. One place differs from
// the description: the paragraph behind the file is kept on the stack, not
// in the next slot's pointer, so that a slot reloaded alone leaves the
// pointer of the slot above it as it was. The decoder's calls: the slot's
// file far-called into the decoder, to the screen with the palette turned
// into red, green, blue (11 NOPs before that loop), or into the plane
// buffers behind the slot under the sentinel. DATA is the data segment's
// paragraph, BUF the file buffer's, DRIVER the driver area's.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

static inline std::string en_jo_slots_listing(uint16_t data_seg, uint16_t buffer_seg, uint16_t driver_seg) {
    // The next slot's address from the loaded size (SI, BP as set).
    const std::string next = R"(
    pop si
    mov ax, [cs:0x08F6]
    add ax, [si]
    add ax, 15
    and ax, 0xFFF0
    push ax
    mov ax, [cs:0x08F8]
    mov dx, 0x0800
    mul dx
    add ax, [si+2]
    mov [ds:bp+6], ax
    pop ax
    mov dx, ax
    shr dx, 4
    add [ds:bp+6], dx
    and ax, 0x000F
    mov [ds:bp+4], ax
)";
    const std::string copy = EN_JO_NAME_COPY;
    const std::string arm = R"(
    push es
    push ax
    mov ax, BUF
    mov es, ax
    mov byte [es:0x9FFF], 0x5C
    pop ax
    pop es
)";
    const std::string slot = R"(
    mov si, ax
    shl si, 1
    shl si, 1
    mov bp, si
    add si, 0x2A99
    add bp, 0x2AC5
    mov bx, [ds:bp]
    mov [si], bx
    mov ax, [ds:bp+2]
    mov [si+2], ax
    mov es, ax
    mov cx, 0xFFFF
    push si
)";
    const std::string check = R"(
    mov ax, BUF
    mov es, ax
    cmp byte [es:0x9FFF], 0x5C
    je .ok
    mov ax, DATA
    mov ds, ax
    mov dx, 0x2590
    mov ah, 0x09
    int 0x21
)";
    return en_jo_listing_head(0x1680, {{"DATA", data_seg}, {"BUF", buffer_seg}, {"DRIVER", driver_seg}}) + R"(
    offset_is 0x1680
load_slots:
)" + EN_JO_SAVED_NO_NAME + copy + arm + R"(
    push ax
    push ds
    push bx
    mov dx, DATA
    mov ds, dx
    mov dx, 0x9C70
)" + slot + R"(
    nop
    call 0x0F68
    offset_is 0x16DD
)" + next + R"(
    pop bx
    pop ds
    mov dx, bx
)" + copy + R"(
    mov dx, DATA
    mov ds, dx
    mov dx, 0x9C70
    pop ax
    mov bx, ax
    shl bx, 1
    mov bx, [bx+0x2AF1]
    push ds
    pop es
    mov cx, 0xFFFF
    call 0x0F68
    offset_is 0x1739
)" + check + R"(
    nop
    offset_is 0x1753
    jmp near 0x0E5B
.ok:
)" + EN_JO_RESTORE + R"(
    offset_is 0x175A
    gap_to 0x19A6
load_picture:
    pusha
    push ds
    push es
)" + copy + arm + R"(
    mov dx, DATA
    mov ds, dx
    mov dx, 0x9C70
)" + slot + R"(
    times 2 nop
    call 0x0F68
    offset_is 0x19F8
)" + next + check + R"(
    times 5 nop
    offset_is 0x1A45
    jmp near 0x0E5B
.ok:
)" + EN_JO_RESTORE + R"(
    offset_is 0x1A4C
decode_mag:
    pusha
    push ds
    push es
    mov si, ax
    shl si, 1
    shl si, 1
    add si, 0x2A99
    mov bx, DATA
    mov ds, bx
    mov es, bx
    mov dx, [si]
    mov ds, [si+2]
    mov word [cs:0x08F4], DRIVER
    mov word [cs:0x08F2], 0
    mov ax, 0x0F00
    mov di, 0x85BF
    nop
    call far [cs:0x08F2]
    offset_is 0x1A7F
    mov ax, DATA
    mov ds, ax
    mov si, 0x85BF
    mov cx, 16
    times 11 nop
.entry:
    mov al, [si]
    xchg al, [si+1]
    mov [si], al
    add si, 3
    offset_is 0x1A9F
    loop .entry
)" + EN_JO_RESTORE + R"(
    offset_is 0x1AA5
decode_mag_buffers:
    push ax
    push cx
    push dx
    push si
    push di
    push bp
    push ds
    push es
    mov bl, al
    xor bh, bh
    shl bx, 1
    shl bx, 1
    mov bp, bx
    add bp, 0x2AC5
    mov si, bx
    add si, 0x2A99
    mov bx, DATA
    mov ds, bx
    mov es, bx
)" + arm + R"(
    mov bx, [ds:bp+6]
    push bx
    mov dx, [si]
    mov ds, [si+2]
    push cs
    pop es
    mov word [cs:0x08F4], DRIVER
    mov word [cs:0x08F2], 0
    mov al, 1
    mov di, 0x1B24
    times 2 nop
    call far [cs:0x08F2]
    offset_is 0x1AFD
)" + check + R"(
    nop
    offset_is 0x1B17
    jmp near 0x0E5B
.ok:
    pop bx
    pop es
    pop ds
    pop bp
    pop di
    pop si
    pop dx
    pop cx
    pop ax
    ret
    offset_is 0x1B24
)";
}
