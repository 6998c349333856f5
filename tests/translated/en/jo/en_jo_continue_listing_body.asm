%ifnmacro offset_is
    ; assembled alone: the head at 07D5h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 007D5h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif
%include "en_jo_continue_rule.inc"

    offset_is 0x07D5
read_continue:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov es, ax
    xor ax, ax
    mov bx, 0xA301
    mov cx, 0x12
    mov dx, 0x9D50
    call 0x0F68
    offset_is 0x07ED
    mov si, 0xA2F1
    mov di, 0xA301
    mov al, [di]
    sub al, [si]
    rule sub, add
    mov cx, 0x10
.compare:
    mov ah, [si]
    cmp ah, [di]
    jnz .refused
    inc si
    inc di
    offset_is 0x0831
    loop .compare
    mov [0x2A87], al
    pop es
    pop ds
    popa
    ret
.refused:
    jmp 0x0E5B
    gap_to 0x0841
save_continue:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov es, ax
    mov si, 0xA2F1
    mov di, 0xA301
    mov cx, 0x10
    rep movsb
    mov al, [0x2A87]
    mov di, 0xA301
    rule add, sub
    xor ax, ax
    mov bx, 0xA301
    mov cx, 0x10
    mov dx, 0x9D50
    call 0x1387
    offset_is 0x0899
    pop es
    pop ds
    popa
    ret
    offset_is 0x089D
