// The state check, death and lives rebuilt from their description at their
// offsets, one listing per stretch of the program. MAP is the segment of the
// map area and DATA the data segment (the MZ relocations' values). The
// instructions are this program's choice within the bytes they have; the
// loop of the spawn removal holds one NOP to reach its stated jump at
// 5233h; the bytes after each routine up to the next entry are not
// described (00h here).
#pragma once
#include <stdint.h>

#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

// The state check with the death and its two restarts (3A69h), the new game state (3B34h), the rewind to the restart point (3B81h) and the placement of the player (3BBDh).
static inline std::string en_jo_state_check_listing(uint16_t map, uint16_t data) {
    return en_jo_listing_head(0x3A69, {{"MAP", map}, {"DATA", data}}) + R"(
    offset_is 0x3A69
state_check:
    call 0x42CD
    call 0x4286
    cmp byte [0x29E2], 0
    jz .lives_out
    jmp .ret
.lives_out:
    cmp byte [0x2A2A], 1
    jnz .death
    jmp .ret
.death:
    pusha
    push ds
    push es
    call 0x45BE
    call 0x4601
    push dx
    mov dx, 3
    call 0x6A1A
    offset_is 0x3A93
    pop dx
    mov cx, 10
.frames:
    push cx
    call 0x0145
    pop cx
    offset_is 0x3A9C
    loop .frames
    pop es
    pop ds
    popa
    cmp byte [0x2A2C], 1
    jnz .full
    call 0x3A08
    mov al, 1
    call 0x5B7A
    mov al, 6
    call 0x5BFC
    call 0x3BBD
    mov byte [0x29EE], 0
    mov byte [0x29EB], 10
    mov word [0x29EC], 0x1F3F
    call 0x2678
    offset_is 0x3ACB
    mov word [0x29E0], 0x12
    ret
.full:
    cmp byte [0x2A2D], 1
    jz .no_fade
    mov dl, 0x14
    call 0x693C
.no_fade:
    call 0x3A08
    mov al, 1
    call 0x5B7A
    mov al, 6
    call 0x5BFC
    call 0x3B81
    call 0x51FF
    offset_is 0x3AF1
    mov byte [0x29EE], 0
    mov byte [0x29EB], 10
    mov word [0x29EC], 0x1F3F
    mov word [0x29E0], 0x12
    mov si, 0x858F
    mov ax, 14
    call 0x0E6C
    call 0x0145
    call 0x4F24
    call 0x49A7
    call 0x4687
    offset_is 0x3B1C
    cmp byte [0x2A2D], 1
    jz .no_music
    call 0x68D3
.no_music:
    call 0x0145
    mov si, 0x858F
    mov ax, 13
    call 0x0E6C
    offset_is 0x3B32
.ret:
    ret
    gap_to 0x3B34
    offset_is 0x3B34
new_game:
    mov ax, ds
    mov es, ax
    mov di, 0x29E0
    mov cx, 0xA6
    xor ax, ax
    rep stosb
    mov al, 6
    call 0x5BFC
    mov al, 2
    call 0x5C0A
    mov byte [0x2A25], 0
    mov byte [0x2A26], 0
    mov byte [0x2A27], 0
    mov dl, 0
    mov [0x29E7], dl
    mov [0x29E8], dl
    mov [0x29E9], dl
    mov [0x29EA], dl
    mov byte [0x29EE], 0
    mov byte [0x29EB], 10
    mov word [0x29EC], 0x1F3F
    ret
    gap_to 0x3B81
    offset_is 0x3B81
rewind:
    mov al, [0x2A21]
    mov [0x2A26], al
    mov al, [0x2A22]
    mov [0x2A27], al
    mov ax, [0x2A03]
    mov [0x29FF], ax
    mov ax, [0x2A05]
    mov [0x2A01], ax
    mov ax, [0x2A19]
    mov [0x29F7], ax
    mov ax, [0x2A1B]
    mov [0x29F9], ax
    mov al, [0x2A28]
    mov [0x2A29], al
    call 0x3BBD
    offset_is 0x3BAE
    mov ax, 8
    call 0x0E6C
    mov byte [0x2A25], 0
    call 0x5C64
    offset_is 0x3BBC
    ret
    offset_is 0x3BBD
place_player:
    pusha
    push ds
    push es
    mov ax, [0x2A1D]
    mov [0x2A07], ax
    mov ax, [0x2A1F]
    mov [0x2A09], ax
    mov ax, [0x2A23]
    mov [0x29EF], ax
    mov ax, [0x2A07]
    add ax, [0x29F7]
    add ax, 4
    mov [0x2A15], ax
    mov ax, [0x2A09]
    add ax, [0x29F9]
    add ax, 0x2F
    mov [0x2A17], ax
    mov ax, ds
    mov es, ax
    mov di, 0x25F0
    mov cx, 0x4D
    mov al, 0
    rep stosb
    mov byte [0x2A83], 0
    mov byte [0x2A84], 1
    mov word [0x29FB], 0
    mov word [0x29FD], 0
    mov word [0x2A0F], 0x8000
    mov word [0x2A11], 0x8000
    mov byte [0x2A34], 0
    mov byte [0x2600], 0xFF
    pop es
    pop ds
    popa
    ret
    gap_to 0x3C2B
)";
}

// The map attribute lookup (3CD7h).
static inline std::string en_jo_map_attribute_listing(uint16_t map, uint16_t data) {
    return en_jo_listing_head(0x3CD7, {{"MAP", map}, {"DATA", data}}) + R"(
    offset_is 0x3CD7
map_attribute:
    cmp dx, 0x8000
    jbe .in
    xor ax, ax
    ret
.in:
    push ds
    push dx
    push cx
    mov ax, [0x2A93]
    shr dx, 4
    mul dx
    shr cx, 2
    add ax, cx
    mov cx, [0x2A97]
    add ax, cx
    add ax, 4
    mov si, ax
    shl cx, 1
    add cx, 4
    mov ax, MAP
    mov ds, ax
    xor ax, ax
    cmp si, cx
    jae .out
    mov al, [si]
.out:
    pop cx
    pop dx
    pop ds
    ret
    gap_to 0x3D13
)";
}

// The gauge tick (4286h) and the terrain hazard (42CDh).
static inline std::string en_jo_gauge_listing(uint16_t map, uint16_t data) {
    return en_jo_listing_head(0x4286, {{"MAP", map}, {"DATA", data}}) + R"(
    offset_is 0x4286
gauge_tick:
    cmp byte [0x2A33], 1
    jnz .gauge
    mov ax, [0x2A3F]
    test al, 0x0F
    jnz .gauge
    push bx
    push dx
    mov bx, 0x26
    mov dh, 0
    call 0x69AC
    offset_is 0x429E
    pop dx
    pop bx
.gauge:
    cmp byte [0x2A2A], 1
    jz .ret
    mov ax, [0x29EC]
    cmp ax, 0x320
    ja .count
    test al, 0x0F
    jnz .count
    push bx
    push dx
    mov bx, 0x27
    mov dh, 0
    call 0x69AC
    pop dx
    pop bx
.count:
    dec word [0x29EC]
    jnz .ret
    mov byte [0x29E2], 0
.ret:
    ret
    gap_to 0x42CD
    offset_is 0x42CD
terrain:
    pusha
    push ds
    push es
    cmp byte [0x2A34], 0
    jnz .out
    mov bl, 0
    mov cx, [0x2A15]
    sub cx, 2
    mov dx, [0x2A17]
    sub dx, 6
    call 0x3CD7
    or bl, al
    add cx, 3
    call 0x3CD7
    or bl, al
    mov dx, [0x2A17]
    sub dx, 0x18
    cmp byte [0x29F4], 1
    jz .short
    sub dx, 0x0E
.short:
    sub cx, 3
    call 0x3CD7
    or bl, al
    add cx, 3
    call 0x3CD7
    or bl, al
    test bl, 0x80
    jz .out
    cmp word [0x29E0], 0
    jnz .out
    mov al, 0
    call 0x5BFC
.out:
    pop es
    pop ds
    popa
    ret
    gap_to 0x4336
)";
}

// The removal of the schedule's objects (51FFh).
static inline std::string en_jo_clear_spawns_listing(uint16_t map, uint16_t data) {
    return en_jo_listing_head(0x51FF, {{"MAP", map}, {"DATA", data}}) + R"(
    offset_is 0x51FF
clear_spawns:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov es, ax
    mov si, 0x745D
    mov cx, 25
.rec:
    cmp byte [si+2], 1
    jne .next
    cmp byte [si+18], 1
    jne .next
    mov byte [si+2], 0
    mov ax, [si+62]
    test ax, 0x8000
    jnz .next
    mov di, ax
    mov byte [di+0x82DD], 0
.next:
    add si, 0x80
    nop
    offset_is 0x5233
    loop .rec
    xor ax, ax
    mov di, 0x80DD
    mov cx, 0x80
    rep stosw
    mov di, 0x81DD
    mov cx, 0x80
    rep stosw
    pop es
    pop ds
    popa
    ret
    gap_to 0x524D
)";
}

// The damage (5BE6h) and the setters of the lives and the tries (5BFCh, 5C0Ah).
static inline std::string en_jo_lives_listing(uint16_t map, uint16_t data) {
    return en_jo_listing_head(0x5BE6, {{"MAP", map}, {"DATA", data}}) + R"(
    offset_is 0x5BE6
damage:
    mov byte [0x2967], 0xFF
    mov byte [0x2968], 0
    sub [0x29E2], al
    jnb .r
    mov byte [0x29E2], 0
.r:
    ret
    offset_is 0x5BFC
set_lives:
    mov byte [0x2967], 0xFF
    mov byte [0x2968], 0
    mov [0x29E2], al
    ret
    offset_is 0x5C0A
set_count:
    mov byte [0x2965], 0xFF
    mov byte [0x2966], 0
    mov [0x29E3], al
    ret
    offset_is 0x5C18
)";
}

// The map copy saved (5C4Ch) and restored (5C64h).
static inline std::string en_jo_map_copy_listing(uint16_t map, uint16_t data) {
    return en_jo_listing_head(0x5C4C, {{"MAP", map}, {"DATA", data}}) + R"(
    offset_is 0x5C4C
save_map:
    pusha
    push ds
    push es
    mov ax, MAP
    mov ds, ax
    mov es, ax
    xor si, si
    mov di, 0x7804
    mov cx, 0x3C02
    rep movsw
    pop es
    pop ds
    popa
    ret
    offset_is 0x5C64
restore_map:
    pusha
    push ds
    push es
    mov ax, MAP
    mov ds, ax
    mov es, ax
    mov si, 0x7804
    xor di, di
    mov cx, 0x3C02
    rep movsw
    pop es
    pop ds
    popa
    ret
    offset_is 0x5C7C
)";
}
