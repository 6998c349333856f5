%ifnmacro offset_is
    ; assembled alone: the head at 089Dh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 0089Dh
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x089D
    mov si, 4
    call 0x57A1
    offset_is 0x08A3
    ret
    gap_to 0x571A
    offset_is 0x571A
hud_draw:
    call 0x5730
    call 0x5893
    call 0x5947
    call 0x58B3
    call 0x59D2
    call 0x58E8
    call 0x59A6
    ret
    offset_is 0x5730
redraw_all:
    cmp byte [0x2A8E], 1
    jnz .ret
    mov si, 0x2930
    mov cx, 40
    xor bp, bp
    offset_is 0x573F
.tile:
    lodsb
    add al, 0x2D
    mov bl, al
    push cx
    push si
    mov cx, bp
    mov dx, 0xC0
    mov si, 0x85EF
    mov ax, 15
    call 0x0E6C
    offset_is 0x5754
    pop si
    pop cx
    add bp, 2
    offset_is 0x5759
    loop .tile
    mov si, 0x2958
    call 0x57A1
    offset_is 0x5761
    mov ax, 0xFFFF
    mov [0x2960], ax
    inc ax
    mov [0x2962], al
    mov [0x2964], al
    mov [0x2966], al
    mov [0x2968], al
    dec ax
    mov [0x2963], al
    mov [0x2965], al
    mov [0x2967], al
    mov [0x2969], al
    inc ax
    mov [0x296A], al
    xor byte [0x295F], 1
    jnz .ret
    mov byte [0x2A8E], 0
.ret:
    ret
    gap_to 0x57A1
%macro hud_text 3
    mov cx, [si]
    mov [0x296B], cx
    mov dx, [si+2]
    add si, 4
%%next:
    lodsb
    or al, al
    jz %%ret
    cmp al, 0x0A
    jnz %%not_line
    mov cx, [0x296B]
    add dx, %2
    jmp %%back
%%not_line:
    cmp al, 0x20
    jz %%blank
    cmp al, '!'
    jz %%bang
    cmp al, '?'
    jz %%query
    cmp al, '.'
    jz %%stop
    cmp al, 0x22
    jz %%quote
    cmp al, 0x27
    jz %%apostrophe
    cmp al, '0'
    jb %%back
    cmp al, '9'
    ja %%letter
    sub al, '0'
    mov bl, al
    jmp %%put
%%letter:
    and al, 0xDF
    cmp al, 'A'
    jb %%back
    cmp al, 'Z'
    ja %%back
    sub al, 0x41 - 0x0A
    mov bl, al
    jmp %%put
%%bang:
    mov bl, 0x25
    jmp %%put
%%query:
    mov bl, 0x24
    jmp %%put
%%stop:
    mov bl, 0x28
    jmp %%put
%%quote:
    mov bl, 0x26
    jmp %%put
%%apostrophe:
    mov bl, 0x27
%%put:
    push si
    mov si, 0x85EF
    mov ax, %1
    call 0x0E6C
    offset_is %3
    pop si
%%back:
    jmp %%next
%%blank:
    add cx, 2
    jmp %%next
%%ret:
    ret
%endmacro
    offset_is 0x57A1
    hud_text 15, 8, 0x5811
    offset_is 0x581A
    hud_text 16, 0x10, 0x588A
    gap_to 0x5893
; a run of n blank cells: PUSH AX; PUSH CX; BL = 2Eh; SI once; POP CX; POP AX
%macro blanks 1
    push ax
    push cx
    mov bl, 0x2E
    mov si, 0x85EF
    mov ax, 15
    call 0x0E6C
%rep %1 - 1
    mov ax, 15
    call 0x0E6C
%endrep
    pop cx
    pop ax
%endmacro
%macro put 0
    mov si, 0x85EF
    mov ax, 15
    call 0x0E6C
%endmacro
    offset_is 0x5893
count_99:
    mov al, [0x29E3]
    cmp al, [0x2965]
    jz .ret
    mov cx, 2
    mov dx, 0xC0
    call 0x5A02
    offset_is 0x58A5
    xor byte [0x2966], 1
    jnz .ret
    mov al, [0x29E3]
    mov [0x2965], al
.ret:
    ret
    offset_is 0x58B3
weapon_magic:
    mov bl, [0x29EE]
    add bl, 0x36
    mov cx, 22
    mov dx, 0xC0
    put
    offset_is 0x58C9
    mov al, [0x29EB]
    cmp al, [0x2969]
    jz .ret
    mov cx, 24
    call 0x5A02
    offset_is 0x58D8
    xor byte [0x296A], 1
    jnz .ret
    mov al, [0x29EB]
    mov [0x2969], al
.ret:
    ret
    gap_to 0x58E8
    offset_is 0x58E8
keys:
    mov al, [0x29E7]
    add al, [0x29E8]
    add al, [0x29E9]
    add al, [0x29EA]
    cmp al, [0x2963]
    jz .ret
%assign i 0
%rep 4
    mov al, [0x29E7 + i]
    mov cx, 42 + 4 * i
    mov dx, 0xC0
    call 0x59E7
%assign i i + 1
%endrep
    offset_is 0x592D
    xor byte [0x2964], 1
    jnz .ret
    mov al, [0x29E7]
    add al, [0x29E8]
    add al, [0x29E9]
    add al, [0x29EA]
    mov [0x2963], al
.ret:
    ret
    offset_is 0x5947
lives:
    mov al, [0x29E2]
    cmp al, [0x2967]
    jz .ret
    mov cx, 8
    mov dx, 0xC0
    push cx
    mov bl, 0x30
    mov si, 0x85EF
    mov ax, 15
    call 0x0E6C
    offset_is 0x5962
%rep 5
    mov ax, 15
    call 0x0E6C
%endrep
    offset_is 0x5980
    pop cx
    mov bh, [0x29E2]
    mov bl, 0x2F
    or bh, bh
    jz .done
    offset_is 0x598B
.icon:
    put
    offset_is 0x5994
    dec bh
    offset_is 0x5996
    jnz .icon
.done:
    xor byte [0x2968], 1
    jnz .ret
    mov al, [0x29E2]
    mov [0x2967], al
.ret:
    ret
    offset_is 0x59A6
score:
    mov ax, [0x29E4]
    cmp ax, [0x2960]
    jz .ret
    mov cx, 68
    mov dx, 0xC0
    call 0x5A89
    offset_is 0x59B8
    mov al, [0x29E6]
    mov cx, 66
    mov dx, 0xC0
    call 0x59E7
    offset_is 0x59C4
    xor byte [0x2962], 1
    jnz .ret
    mov ax, [0x29E4]
    mov [0x2960], ax
.ret:
    ret
    offset_is 0x59D2
gauge:
    mov ax, [0x29EC]
    or ax, ax
    jz .draw
    shr ax, 4
    inc ax
    offset_is 0x59DD
.draw:
    mov cx, 32
    mov dx, 0xC0
    call 0x5A38
    offset_is 0x59E6
    ret
    offset_is 0x59E7
one_digit:
    blanks 1
    mov bl, al
    put
    offset_is 0x5A01
    ret
    offset_is 0x5A02
two_digits:
    blanks 2
    mov ah, 0
    push dx
    mov dl, 10
    div dl
    pop dx
    mov bx, ax
    put
    mov bl, bh
    put
    ret
    gap_to 0x5A38
    offset_is 0x5A38
three_digits:
    blanks 3
    push dx
    mov dl, 100
    div dl
    pop dx
    push ax
    mov bl, al
    put
    pop ax
    mov al, ah
    mov ah, 0
    push dx
    mov dl, 10
    div dl
    pop dx
    mov bx, ax
    put
    mov bl, bh
    put
    ret
    gap_to 0x5A89
    offset_is 0x5A89
four_digits:
    blanks 4
    mov di, dx
    xor dx, dx
    mov bx, 1000
    div bx
    push dx
    mov bl, al
    mov dx, di
    put
    pop ax
    xor dx, dx
    mov bx, 100
    div bx
    push dx
    mov bl, al
    mov dx, di
    put
    pop ax
    xor dx, dx
    mov bx, 10
    div bx
    push dx
    mov bl, al
    mov dx, di
    put
    pop ax
    mov bl, al
    mov dx, di
    put
    offset_is 0x5AFB
    ret
    offset_is 0x5AFC
