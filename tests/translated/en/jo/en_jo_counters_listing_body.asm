; The score, the capped additions, the damage, the setters and the magic
; spent.
%ifnmacro offset_is
    ; assembled alone: the head at 5AFCh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 05AFCh
    %include "../../../support/kt_listing_alone.inc"
%endif

%macro invalidate 1
    mov byte [%1], 0xFF
    mov byte [%1 + 1], 0
%endmacro
%macro add_capped 2
    add [%1], al
    cmp byte [%1], %2
    jbe %%r
    mov byte [%1], %2
%%r:
    ret
%endmacro
    offset_is 0x5AFC
add_score:
    mov word [0x2960], 0xFFFF
    mov byte [0x2962], 0
    mov dx, [0x29E4]
    add [0x29E4], ax
    cmp word [0x29E4], 0x270F
    jbe .try
    cmp byte [0x29E6], 9
    jnz .carry
    mov word [0x29E4], 0x270F
    ret
    offset_is 0x5B25
.carry:
    sub word [0x29E4], 0x2710
    inc byte [0x29E6]
    offset_is 0x5B2F
.try:
    mov cx, 0x03E8
    mov ax, dx
    xor dx, dx
    div cx
    push ax
    mov ax, [0x29E4]
    xor dx, dx
    div cx
    pop dx
    cmp ax, dx
    jz .ret
    mov al, 1
    call 0x5B5F
    offset_is 0x5B4A
    push bx
    push dx
    mov bx, 0x2D
    mov dh, 0
    call 0x69AC
    offset_is 0x5B54
    pop dx
    pop bx
.ret:
    ret
    gap_to 0x5B5F
    offset_is 0x5B5F
add_count:
    invalidate 0x2965
    add_capped 0x29E3, 0x63
    gap_to 0x5B8E
    offset_is 0x5B8E
add_key:
    mov dl, ah
    mov dh, 0
    mov bx, 0x29E7
    add bx, dx
    invalidate 0x2963
    add [bx], al
    cmp byte [bx], 9
    jbe .r
    mov byte [bx], 9
.r:
    ret
    gap_to 0x5BC2
    offset_is 0x5BC2
add_lives:
    invalidate 0x2967
    add_capped 0x29E2, 6
    gap_to 0x5BE6
    offset_is 0x5BE6
damage:
    invalidate 0x2967
    sub [0x29E2], al
    jnb .r
    mov byte [0x29E2], 0
.r:
    ret
    offset_is 0x5BFC
set_lives:
    invalidate 0x2967
    mov [0x29E2], al
    ret
    offset_is 0x5C0A
set_count:
    invalidate 0x2965
    mov [0x29E3], al
    ret
    offset_is 0x5C18
add_magic:
    invalidate 0x2969
    add_capped 0x29EB, 0x32
    offset_is 0x5C33
spend_magic:
    invalidate 0x2969
    cmp [0x29EB], al
    jb .short
    sub [0x29EB], al
    clc
    ret
.short:
    stc
    ret
    gap_to 0x5C4C
