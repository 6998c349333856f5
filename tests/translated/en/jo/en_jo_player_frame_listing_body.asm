%ifnmacro offset_is
    ; assembled alone: the head at 268Dh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 0268Dh
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x268D
player:
    mov ax, [0x2A15]
    sub ax, [0x2A07]
    sub ax, [0x29F7]
    sub ax, 4
    mov [0x2A0B], ax
    mov ax, [0x2A17]
    sub ax, [0x2A09]
    sub ax, [0x29F9]
    sub ax, 0x2F
    mov [0x2A0D], ax
    call 0x1BDB
    call 0x1DF5
    call 0x2734
    call 0x2766
    call 0x43D2
    cmp byte [0x2A32], 1
    jz .quiet
    cmp byte [0x2A2A], 1
    jnz .stun
.quiet:
    mov word [0x2A90], 0
.stun:
    cmp byte [0x260B], 0
    jz .steps
    cmp word [0x29E0], 0x0F
    jae .held
    mov byte [0x260B], 0
    jmp short .steps
.held:
    and word [0x2A90], 0xFFF2
    mov word [0x2A0F], 0x8000
.steps:
    call 0x35C5
    call 0x2994
    call 0x2D46
    call 0x2B56
    call 0x346F
    call 0x2AEC
    cmp byte [0x2A32], 1
    jz .doors
    cmp byte [0x2A2A], 1
    jz .doors
    call 0x4358
.doors:
    call 0x2E65
    call 0x2F5A
    call 0x32B0
    call 0x334D
    call 0x3EE9
    call 0x2785
    ret
    gap_to 0x2734
    offset_is 0x2734
speed_keys:
    mov ax, [0x2A90]
    and ax, 0x4200
    jz .mask
    cmp ax, 0x4000
    jnz .faster
    cmp word [0x2A8C], 0x0A
    jz .mask
    inc word [0x2A8C]
    call 0x1BD0
    jmp short .mask
.faster:
    cmp word [0x2A8C], 0
    jz .mask
    dec word [0x2A8C]
    call 0x1BD0
.mask:
    and word [0x2A90], 0x813F
    ret
    gap_to 0x2766
    offset_is 0x2766
pause:
    cmp word [0x2A90], 0x0100
    jnz .end
.released:
    call 0x1BDB
    or ax, ax
    jnz .released
.pressed:
    call 0x1BDB
    cmp ax, 0x0100
    jnz .pressed
.again:
    call 0x1BDB
    or ax, ax
    jnz .again
.end:
    ret
    gap_to 0x2785
    offset_is 0x2785
world_pos:
    mov ax, [0x2A07]
    add ax, [0x29F7]
    add ax, 4
    mov [0x2A15], ax
    mov ax, [0x2A09]
    add ax, [0x29F9]
    add ax, 0x2F
    mov [0x2A17], ax
    ret
    gap_to 0x27A0
