%ifnmacro offset_is
    ; assembled alone: the head at 6103h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 06103h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif
%ifndef DOUBLE_BYTE_TEXT
    ; 1: the Japanese build's characters (two bytes each, the space 8140h
    ; not drawn, a step of 4 bytes); this build's take one byte and draw
    ; every code, with six NOPs where the Japanese build has INC SI and the
    ; test of the space
    %define DOUBLE_BYTE_TEXT 0
%endif

    offset_is 0x6103
text_box:
    pusha
    push ds
    push es
    call 0x15B3
    offset_is 0x6109
    mov [cs:0x62AE], cx
    mov [cs:0x62B0], di
    mov al, bl
    shl al, 1
    add al, 2
    mov [cs:0x62B2], al
    mov al, bh
    shl al, 1
    inc al
    mov [cs:0x62B3], al
    mov [cs:0x62B4], dl
    mov [cs:0x62B5], dh
    offset_is 0x6131
.page:
    cmp byte [si], 0
    jnz .redraw
    jmp near .end
.redraw:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov byte [0x2A82], 1
    call 0x0253
    offset_is 0x6149
    call 0x622A
    offset_is 0x614C
    mov ax, 2
    call 0x0E6C
    offset_is 0x6152
    call 0x0253
    offset_is 0x6155
    call 0x622A
    offset_is 0x6158
    mov ax, 2
    call 0x0E6C
    offset_is 0x615E
    mov byte [0x2A82], 0
    pop es
    pop ds
    popa
    mov cx, [cs:0x62AE]
    add cx, 2
    mov dx, [cs:0x62B0]
    add dx, 4
    offset_is 0x6176
.char:
    call 0x15AE
    offset_is 0x6179
    cmp ax, 0x0A
    jb .delay
    push ds
    push dx
    push cx
    mov ax, DATA
    mov ds, ax
    call 0x1BDB
    offset_is 0x6189
    call 0x1DF5
    offset_is 0x618C
    mov ax, [0x2A90]
    pop cx
    pop dx
    pop ds
    test ax, 0x10
    jnz .byte
.delay:
    mov al, [cs:0x62B4]
    or al, al
    jz .byte
.wait:
    call 0x15A0
    offset_is 0x61A2
    dec al
    offset_is 0x61A4
    jnz .wait
.byte:
    mov al, [si]
    cmp al, 0
    jz .end
    cmp al, 0x0D
    jz .newline
    cmp al, 9
    jz .page_end
%if DOUBLE_BYTE_TEXT
    inc si
%endif
    mov ah, 0
    cmp al, 0x80
    jbe .code
    mov ah, al
    mov al, [si]
.code:
%if DOUBLE_BYTE_TEXT
    cmp ax, 0x8140
    jz .advance
%endif
    mov bx, ax
    push dx
    mov di, dx
    mov dl, [cs:0x62B5]
    mov ax, 0x1A
%if !DOUBLE_BYTE_TEXT
    times 6 nop
%endif
    call 0x0E6C
    offset_is 0x61D4
    push bx
    push dx
    mov dh, 0
    mov bx, 0x13
    call 0x69AC
    offset_is 0x61DE
    pop dx
    pop bx
    pop dx
.advance:
%if DOUBLE_BYTE_TEXT
    add cx, 4
%else
    add cx, 2
%endif
    jmp .step
.newline:
    mov cx, [cs:0x62AE]
    add cx, 2
    add dx, 0x10
.step:
    inc si
    offset_is 0x61F2
    jmp .char
.page_end:
    mov ax, 2
    call 0x0E6C
    offset_is 0x61FA
    push ds
    mov ax, DATA
    mov ds, ax
.released:
    call 0x1BDB
    offset_is 0x6203
    call 0x1DF5
    offset_is 0x6206
    and ax, 0x30
    offset_is 0x6209
    jnz .released
.pressed:
    call 0x1BDB
    offset_is 0x620E
    call 0x1DF5
    offset_is 0x6211
    and ax, 0x30
    offset_is 0x6214
    jz .pressed
.again:
    call 0x1BDB
    offset_is 0x6219
    call 0x1DF5
    offset_is 0x621C
    and ax, 0x30
    offset_is 0x621F
    jnz .again
    pop ds
    inc si
    offset_is 0x6223
    jmp near .page
.end:
    pop es
    pop ds
    popa
    ret
    offset_is 0x622A
box:
    pusha
    push ds
    push es
    mov si, 0x85EF
    mov dx, [cs:0x62B0]
    mov bl, 0x3F
    call 0x627F
    offset_is 0x623A
    mov ah, [cs:0x62B3]
    sub ah, 2
.row:
    mov cx, [cs:0x62AE]
    mov bl, 0x42
    push ax
    mov ax, 15
    call 0x0E6C
    offset_is 0x6250
    pop ax
    mov al, [cs:0x62B2]
    sub al, 2
    mov bl, 0x43
.inside:
    push ax
    mov ax, 15
    call 0x0E6C
    offset_is 0x6260
    pop ax
    dec al
    offset_is 0x6263
    jnz .inside
    mov bl, 0x44
    push ax
    mov ax, 15
    call 0x0E6C
    offset_is 0x626E
    pop ax
    add dx, 8
    dec ah
    offset_is 0x6274
    jnz .row
    mov bl, 0x45
    call 0x627F
    offset_is 0x627B
    pop es
    pop ds
    popa
    ret
    offset_is 0x627F
box_row:
    mov cx, [cs:0x62AE]
    push ax
    mov ax, 15
    call 0x0E6C
    offset_is 0x628B
    pop ax
    inc bl
    mov al, [cs:0x62B2]
    sub al, 2
.inside:
    push ax
    mov ax, 15
    call 0x0E6C
    offset_is 0x629B
    pop ax
    dec al
    offset_is 0x629E
    jnz .inside
    inc bl
    push ax
    mov ax, 15
    call 0x0E6C
    offset_is 0x62A9
    pop ax
    add dx, 8
    ret
    offset_is 0x62AE
