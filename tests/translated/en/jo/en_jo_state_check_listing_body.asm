; The state check with the death and its two restarts (3A69h), the new game state (3B34h), the rewind to the restart point (3B81h) and the placement of the player (3BBDh).
%ifnmacro offset_is
    ; assembled alone: the head at 3A69h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 03A69h
    %include "../../../support/kt_listing_alone.inc"
    %define MAP 01000h
    %define DATA 02000h
%endif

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
