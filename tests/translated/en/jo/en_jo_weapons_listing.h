// The player's attack and weapons rebuilt from their description at their
// offsets: the attack (2AECh, inner entry 2AF1h), the weapon trigger
// (2B56h), the five weapon routines (2BE6h, 2BE7h, 2C1Ch, 2C83h, 2CA8h),
// the trail's clearing (2C06h), weapon 4's shot (2CA9h), the clearing of
// the shot records (2678h) and the shot pass (3EE9h). Every entry is pinned
// by offset_is; no return offset inside them is stated, so the listing's
// own instructions fix them. The shield, the trail's clearing, the freeze,
// the clearing of the shots and the shot pass fill their rooms (the last
// two up to 268Dh and the per-shot table at 3F17h); after the other RETs
// the bytes to the next entry are not described (00h here, the weapon
// table at 2BDCh put back by the tests).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

static inline std::string en_jo_weapons_listing() {
    return en_jo_listing_head(0x2AEC, {}) + R"(
    offset_is 0x2AEC
attack:
    mov byte [0x29F1], 0
    offset_is 0x2AF1
    cmp byte [0x25FB], 0
    jnz .step
    cmp byte [0x2A34], 0
    jnz .none
    test byte [0x2A90], 0x20
    jnz .start
.none:
    mov byte [0x25FC], 0
    ret
.start:
    mov byte [0x29F1], 1
    push bx
    push dx
    mov bx, 0x000C
    mov dh, 0
    call 0x69AC
    pop dx
    pop bx
    call 0x2F4F
    cmp byte [0x2601], 0
    jz .step
    mov byte [0x2601], 4
.step:
    inc byte [0x25FB]
    cmp byte [0x25FB], 8
    jb .end
    mov byte [0x25FB], 0xFF
    cmp byte [0x29F6], 1
    jz .end
    mov byte [0x25F6], 0
    mov word [0x2A0F], 0x8000
    mov byte [0x25FB], 0
.end:
    ret
    gap_to 0x2B56
    offset_is 0x2B56
trigger:
    pusha
    push ds
    push es
    mov ax, [0x2A90]
    and ax, 0x0030
    cmp ax, 0x0030
    jnz .timer
    cmp word [0x2A3F], 0
    jz .timer
    mov word [0x2A90], 0
.timer:
    cmp word [0x2A3F], 0
    jnz .count
    mov byte [0x2A33], 0
    call 0x6903
    jmp short .zero
.count:
    dec word [0x2A3F]
    jnz .done
.zero:
    cmp byte [0x2601], 0
    jnz .attack
    cmp byte [0x29F6], 0
    jnz .done
    cmp byte [0x25F8], 0
    jnz .done
    cmp byte [0x25F6], 0
    jnz .done
.attack:
    cmp byte [0x25FB], 0
    jnz .done
    mov ax, [0x2A90]
    and ax, 0x0030
    cmp ax, 0x0030
    jnz .done
    mov word [0x2A90], 0
    mov bl, [0x29EE]
    xor bh, bh
    shl bx, 1
    call [cs:bx+0x2BDC]
.done:
    pop es
    pop ds
    popa
    ret
    gap_to 0x2BE6
    offset_is 0x2BE6
    ret
    offset_is 0x2BE7
shield:
    mov al, 0x0A
    call 0x5C33
    jc .ret
    push dx
    mov dx, 1
    call 0x6A1A
    pop dx
    mov word [0x2A3F], 0xC8
    mov word [0x2604], 0xC8
    call 0x2C06
.ret:
    ret
    offset_is 0x2C06
clear_trail:
    pusha
    push ds
    push es
    push ds
    pop es
    mov di, 0x260D
    mov cx, 24
    xor ax, ax
    cld
    rep stosw
    pop es
    pop ds
    popa
    ret
    gap_to 0x2C1C
    offset_is 0x2C1C
burst:
    mov al, 5
    call 0x5C33
    jc .ret
    xor dx, dx
    call 0x6A1A
    mov word [0x2A3F], 0x33
    pusha
    push ds
    push es
    mov di, [0x2A15]
    mov bp, [0x2A17]
    sub bp, 0x0A
    mov cl, 2
    mov bx, 0x2004
    mov dx, 0
%assign n 1
%rep 8
    mov ax, ((n - 1) * 0x20) * 256 + n
    call 0x4211
%assign n n + 1
%endrep
    pop es
    pop ds
    popa
.ret:
    ret
    gap_to 0x2C83
    offset_is 0x2C83
freeze:
    mov al, 5
    call 0x5C33
    jc .ret
    cmp byte [0x2A2D], 1
    jz .ret
    mov word [0x2A3F], 0x64
    mov byte [0x2A33], 1
    call 0x68EB
    push dx
    mov dx, 2
    call 0x6A1A
    pop dx
.ret:
    ret
    offset_is 0x2CA8
    ret
    offset_is 0x2CA9
weapon4:
    mov di, [0x2A15]
    mov bp, [0x2A17]
    sub bp, 0x3C
    mov ax, 0x4001
    test byte [0x29F0], 0x80
    jz .right
    mov ah, 0xC0
.right:
    mov cl, 0
    mov bx, 0x1003
    mov dx, 0x2823
    call 0x4211
    ret
)";
}

static inline std::string en_jo_clear_shots_listing() {
    return en_jo_listing_head(0x2678, {}) + R"(
    offset_is 0x2678
clear_shots:
    pusha
    push ds
    push es
    mov si, 0x733D
    mov cx, 9
.next:
    mov byte [si], 0
    add si, 0x20
    loop .next
    pop es
    pop ds
    popa
    ret
    offset_is 0x268D
)";
}

static inline std::string en_jo_shot_pass_listing() {
    return en_jo_listing_head(0x3EE9, {}) + R"(
    offset_is 0x3EE9
shot_pass:
    mov si, 0x733D
    mov cx, 9
.next:
    push cx
    push si
    cmp byte [si], 1
    jnz .clear
    cmp byte [si+7], 0
    jz .clear
    mov bl, [0x29EE]
    xor bh, bh
    shl bx, 1
    call [cs:bx+0x3F17]
.clear:
    mov byte [si+3], 0
    pop si
    pop cx
    add si, 0x20
    loop .next
    ret
    gap_to 0x3F17
)";
}
