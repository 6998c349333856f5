%ifnmacro offset_is
    ; assembled alone: the head at 1945h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 01945h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif
%include "en_jo_sound_guard.inc"

    offset_is 0x1945
read_song:
    pusha
    push ds
    push es
    mov ah, 0x09
    int 0x60
    cmp al, 1
    jnz .load
    push es
    mov si, dx
    mov ax, DATA
    mov es, ax
    mov di, 0x25CB
    movsb
.copy:
    lodsb
    or al, al
    jz .suffix
    stosb
    offset_is 0x1962
    jmp .copy
.suffix:
    mov al, 0x32
    stosb
    mov al, 0
    stosb
    mov ax, DATA
    mov ds, ax
    mov dx, 0x25CB
    pop es
.load:
    mov cx, 0xFFFF
    call 0x0F68
    offset_is 0x1979
    LEAVE
    offset_is 0x197D
read_effects:
    pusha
    push ds
    push es
    mov cx, 0xC350
    call 0x0F68
    offset_is 0x1986
    LEAVE
    offset_is 0x198A
