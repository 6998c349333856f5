%ifnmacro offset_is
    ; assembled alone: the head at 35C5h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 035C5h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x35C5
dispatch:
    cmp byte [0x2601], 0
    jz .attack
    mov word [0x2A11], 0x8000
    mov ax, [0x29F7]
    add ax, [0x2A07]
    and ax, 0xFFFC
    add ax, 2
    sub ax, [0x29F7]
    mov [0x2A07], ax
.attack:
    mov al, [0x25FB]
    or al, al
    jz .pose
    cmp al, 0xFF
    jnz .flags
.pose:
    mov byte [0x25FC], 0
.flags:
    mov byte [0x2602], 0
    cmp byte [0x2603], 1
    jz .dispatch
    mov al, [0x25FB]
    or al, al
    jz .stand
    cmp al, 0xFF
    jnz .dispatch
.stand:
    mov byte [0x29F4], 0
.dispatch:
    mov byte [0x260A], 0
    mov byte [0x25F6], 0
    mov bx, [0x2A90]
    and bx, 0x000F
    shl bx, 1
    jmp [cs:bx+0x35A5]
    gap_to 0x3632
