bits 16
org 00100h
%macro offset_is 1
times -((%1) - ($ - $$ + 00100h)) * ((%1) - ($ - $$ + 00100h)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 00100h) db GAP_FILL
%endmacro
; The main routine from its start to the scene loop. A failed step leaves for
; the common ending, which lies after the loop; the stated return offsets fix
; the length of each stretch, and the listing takes for each failure test
; the form that length requires: a jump past a near jump (5 bytes) or past a
; short one (4 bytes, where the ending is in reach).
%macro failure 0
    jnc %%ok
    jmp near fail
%%ok:
%endmacro
%macro failure_short 0
    jnc %%ok
    jmp short fail
%%ok:
%endmacro
    offset_is 0x0100
    call 0x0299
    offset_is 0x0103
    mov bx, 0x6E42
    shr bx, 4
    inc bx
    mov ah, 0x4A
    int 0x21
    failure
    mov sp, 0x6E42
    mov dx, 0x0422
drive:
    mov ah, 0x3B
    int 0x21
    jc next_letter
    mov dl, [0x0422]
    sub dl, 0x41
    mov ah, 0x0E
    int 0x21
    jmp short shown
next_letter:
    inc byte [0x0422]
    cmp byte [0x0422], 0x5B
    offset_is 0x0135
    jnz drive
shown:
    mov ah, 0x41
    int 0x18
    mov dx, 0x03F7
    offset_is 0x013E
    mov ah, 0x09
    int 0x21
    call 0x09FE
    offset_is 0x0145
    call 0x02EB
    offset_is 0x0148
    failure
    mov [0x3B24], ax
    mov dx, 0x0402
    call 0x10C2
    offset_is 0x0156
    failure
    call 0x02F3
    offset_is 0x015E
    failure
    mov [0x39FA], ax
    add ax, 0x2000
    mov [0x39FC], ax
    mov al, 0
    mov dx, 0x040C
    call 0x08E9
    offset_is 0x0174
    failure
    mov cx, 3
header:
    call 0x0949
    offset_is 0x017F
    failure
    offset_is 0x0184
    loop header
    call 0x093C
    offset_is 0x0189
    failure
    add ax, 0x0F
    shr ax, 4
    mov bx, ax
    call 0x093C
    offset_is 0x0199
    failure_short
    mov ah, 0x48
    int 0x21
    failure_short
    push ax
    push es
    mov es, ax
    mov di, 0
    call 0x0863
    offset_is 0x01AF
    pop es
    call 0x0928
    offset_is 0x01B3
    failure_short
    pop ax
    mov [0x3A00], ax
    mov word [0x39FE], 0
    mov si, 0x399E
    mov bl, 0
    call 0x0CFF
    offset_is 0x01C9
    mov ah, 0x40
    int 0x18
    call 0x02FB
    offset_is 0x01D0
    call 0x0FD2
    offset_is 0x01D3
    mov [0x39F0], al
    mov dx, 0x0418
    call 0x0FD7
    offset_is 0x01DC
    failure_short
%include "op_scene_loop.inc"
fail:
    mov al, 0xFF
