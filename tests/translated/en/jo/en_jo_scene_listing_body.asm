; The visual scene from 609Fh to 60F7h (its scene table at 60F8h
; following).
%ifnmacro offset_is
    ; assembled alone: the head at 609Fh and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 0609Fh
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define ENEMY_AREA 02000h
    %define MAP_AREA 03000h
%endif

; The 186's instructions, and NOPs up to offset X (nops_to X).
cpu 186
%macro nops_to 1
times (%1) - ($ - $$ + 0x609F) nop
%endmacro

    offset_is 0x609F
vorada_scene:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov ah, 0
    mov al, [cs:0x98F7]
    mov bx, ax
    mov al, [cs:bx+0x60F8]
    cmp al, 0xFF
    jz .end
    push ax
    call 0x1BAF
    mov di, [0x2AD1]
    mov es, [0x2AD3]
    mov si, ax
    shl si, 1
    mov ax, ENEMY_AREA
    mov ds, ax
    mov bx, MAP_AREA
    mov [cs:0x08F4], ax
    mov ax, [si]
    mov [cs:0x08F2], ax
    mov ax, cs
    mov ds, ax
    mov si, 0x63FC
    nops_to 0x60E5
    call far [cs:0x08F2]
    offset_is 0x60EA
    pop ax
    cmp al, 6
    jnz .end
    xor dx, dx
    offset_is 0x60F1
    jmp word 0x001A
.end:
    pop es
    pop ds
    popa
    ret
    offset_is 0x60F8
