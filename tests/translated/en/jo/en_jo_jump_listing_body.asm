%ifnmacro offset_is
    ; assembled alone: the head at 346Fh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 0346Fh
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x346F
jump:
    test byte [0x2A90], 0x10
    jnz .rope
    mov byte [0x2609], 0
.rope:
    cmp byte [0x2A34], 0
    jnz .exit
    cmp byte [0x2601], 0
    jnz .climbing
    cmp byte [0x25F5], 0
    jz .exit
    cmp byte [0x2603], 1
    jz .exit
    cmp byte [0x29F6], 1
    jnz .start
    mov byte [0x29F4], 0
    mov ax, [0x25F3]
    mov [0x2A0B], ax
    cmp word [0x2A11], 0x8000
    jb .exit
    mov byte [0x29F5], 0
    jmp short .exit
.climbing:
    cmp word [0x2A0B], 0
    jz .exit
.start:
    cmp byte [0x2609], 0
    jnz .exit
    test byte [0x2A90], 0x10
    jnz .go
.exit:
    mov word [0x2A13], 0
    ret
.go:
    mov byte [0x2609], 1
    mov byte [0x29F4], 0
    call 0x2F4F
    cmp byte [0x2601], 0
    jz .held
    mov ax, [0x29EF]
    mov [0x25F3], ax
    mov byte [0x25F6], 1
    mov byte [0x260A], 1
.held:
    mov al, [0x2601]
    mov byte [0x2601], 0
    cmp byte [0x25FB], 0
    jnz .done
    or al, al
    jnz .takeoff
    mov bx, [0x2A0F]
    cmp bx, 0x8000
    jz .takeoff
    sub bx, 0x8000
    xor bx, [0x29EF]
    js .done
.takeoff:
    mov byte [0x29F5], 1
    mov byte [0x29F6], 1
    mov dx, 0x7FF3
    cmp byte [0x25F6], 1
    jnz .ladder
    mov ax, [0x2A0F]
    cmp ax, 0x7FF8
    jb .walk
    cmp ax, 0x8008
    jbe .ladder
.walk:
    mov dx, 0x7FF7
.ladder:
    cmp byte [0x260A], 1
    jnz .boost
    mov dx, 0x7FF7
.boost:
    sub dx, [0x2A13]
    mov [0x2A11], dx
.done:
    mov word [0x2A13], 0
    ret
    gap_to 0x35A5
