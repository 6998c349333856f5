// The behaviour pass (4687h) rebuilt from its description at its offset:
// each record's behaviour routine far-called through the code segment's
// pointer, then the conveyor push, the riders, the terrain test and the
// call of the lone RET at the routine's end (474Fh), and the move applied.
// Its instructions are this program's choice within the bytes it has (the
// 16-bit displacements fill them).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

static inline std::string en_jo_object_pass_listing(uint16_t data, uint16_t enemy) {
    return en_jo_listing_head(0x4687, {{"DATA", data}, {"ENEMY", enemy}}) + R"(
    offset_is 0x4687
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov byte [0x2A85], 0
    mov cx, 25
    mov si, 0x745D
.next:
    push cx
    cmp byte [word si+14], 0x1B
    jbe .go
    cmp byte [0x2A33], 0
    je .go
    test word [0x2A3F], 3
    jnz .skip_n
.go:
    cmp byte [word si+2], 1
    jne .skip_n
    cmp byte [si+22], 0xFF
    jne .run
    cmp byte [si+25], 1
    je .run
    cmp byte [0x2A2C], 1
    je .run
    cmp byte [si], 1
    je .run
.skip_n:
    jmp near .skip
.run:
    mov ax, ENEMY
    mov [cs:0x08F4], ax
    mov es, ax
    mov bp, [es:2]
    mov al, [word si+16]
    xor ah, ah
    shl ax, 1
    add bp, ax
    mov bp, [es:bp]
    mov al, [word si+17]
    xor ah, ah
    shl ax, 1
    add bp, ax
    mov bp, [es:bp]
    inc word [word si+32]
    mov [cs:0x08F2], bp
    mov ax, cs
    mov es, ax
    mov di, 0x45B0
    push si
    push ds
    mov bx, 0x745D
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    call far [cs:0x08F2]
    offset_is 0x471F
    pop ds
    pop si
    call 0x506F
    offset_is 0x4724
    call 0x4750
    offset_is 0x4727
    call 0x47BD
    offset_is 0x472A
    call .lone_ret
    offset_is 0x472D
    mov ax, [si+34]
    add [si+42], ax
    mov ax, [si+36]
    add [si+46], ax
    xor ax, ax
    mov [si+34], ax
    mov [si+36], ax
.skip:
    add si, 0x80
    pop cx
    dec cx
    jz .done
    offset_is 0x4749
    jmp .next
.done:
    pop es
    pop ds
    popa
.lone_ret:
    offset_is 0x474F
    ret
    offset_is 0x4750
)";
}

// The respawn countdowns (4A8Fh) of the serial spawn ids that are finished
// (state FFh): each delay lowered by one, the state back to 0 when it runs
// out. The displacement forms fill the routine's bytes.
static inline std::string en_jo_respawn_listing(uint16_t data) {
    return en_jo_listing_head(0x4A8F, {{"DATA", data}}) + R"(
    offset_is 0x4A8F
    mov ax, DATA
    mov ds, ax
    mov bp, 0x80DD
    mov di, 0x81DD
    mov cx, 256
.next:
    cmp byte [ds:bp], 0xFF
    jne .on
    cmp byte [byte di+0], 0
    je .on
    dec byte [word di+0]
    jnz .on
    mov byte [ds:bp], 0
.on:
    inc di
    inc bp
    offset_is 0x4AB7
    loop .next
    ret
)";
}

// The exit-handler call (4BCEh, with the inner entry 4C00h): a serial id
// marked finished, the hurt timer and the strength cleared, the handler
// far-called through the code segment's pointer with every register, DS
// and ES kept. The marked byte is addressed as id + DDh (the same byte as
// 80DDh + id - 8000h), which fits the routine's bytes.
static inline std::string en_jo_exit_handler_listing() {
    return en_jo_listing_head(0x4BCE, {}) + R"(
    offset_is 0x4BCE
    pusha
    push ds
    push es
    mov ax, [si+62]
    cmp ax, 0xFFFF
    je .done
    test ax, 0x8000
    jz .done
    xchg ax, di
    mov byte [di+0x00DD], 0xFF
.done:
    pop es
    pop ds
    popa
    pusha
    push ds
    push es
    mov byte [si+23], 0
    mov byte [si+3], 0
    mov ax, [si+54]
    mov [cs:0x08F4], ax
    mov ax, [si+56]
    mov [cs:0x08F2], ax
    offset_is 0x4C00
    mov bx, 0x745D
    mov ax, cs
    mov es, ax
    mov di, 0x45B0
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    call far [cs:0x08F2]
    offset_is 0x4C17
)" + EN_JO_RESTORE + R"(
    offset_is 0x4C1B
)";
}
