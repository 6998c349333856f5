%ifnmacro offset_is
    ; assembled alone: the head at 3632h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 03632h
    %include "../../../support/kt_listing_alone.inc"
%endif

%macro SIDEWAYS 5
    call %1
    cmp byte [0x29F6], 0
    jnz %%end
    mov byte [0x25F6], 1
    mov ax, %2
    nop
    nop
    nop
    call 0x38E0
    offset_is %4
    call %3
    offset_is %5
%%end:
    ret
%endmacro
%macro SNAP 0
    mov ax, [0x29F7]
    add ax, [0x2A07]
    and ax, 0xFFFC
    or ax, 2
    sub ax, [0x29F7]
    mov [0x2A07], ax
%endmacro
%macro LADDER_PUSH 1
    cmp byte [0x2A34], 0
    jnz %%end
    cmp byte [0x2601], 0
    jz %%end
    cmp byte [0x25FB], 0
    jnz %%end
    mov word [0x29EF], %1
    mov word [0x25F3], %1
    mov ax, [0x2A90]
    and ax, 0x0010
    jnz %%end
    dec byte [0x2601]
%%end:
    ret
%endmacro
%macro DOWN 3
    mov ax, %1
    call 0x38E0
    offset_is %2
    call 0x374B
    offset_is %3
    ret
%endmacro
    offset_is 0x3632
neutral:
    mov byte [0x2602], 1
    mov byte [0x25F6], 0
    cmp byte [0x2601], 0
    jz .end
    mov byte [0x2601], 4
.end:
    ret
    gap_to 0x364B
    offset_is 0x364B
right:
    SIDEWAYS 0x3884, 0x0001, walk_right, 0x3663, 0x3666
    gap_to 0x3669
left:
    SIDEWAYS 0x38B2, 0xFFFF, walk_left, 0x3681, 0x3684
    gap_to 0x3687
down_right:
    DOWN 0x0001, 0x368D, 0x3690
    gap_to 0x3693
down_left:
    DOWN 0xFFFF, 0x3699, 0x369C
    gap_to 0x369F
up:
    cmp byte [0x25FF], 0
    jz .other
    cmp byte [0x25FB], 0
    jnz .other
    SNAP
    mov word [0x2A0F], 0x8000
    mov word [0x2A11], 0x7FFE
    xor ax, ax
    mov [0x2A0B], ax
    mov [0x2A0D], ax
    mov [0x25F3], ax
    mov [0x2A2E], ax
    mov [0x29F5], al
    mov [0x29F6], al
    mov byte [0x2601], 4
    inc byte [0x2600]
    cmp byte [0x2600], 0x0C
    jb .climbed
    mov byte [0x2600], 0
.climbed:
    ret
.other:
    cmp byte [0x25FB], 0
    jnz .end
    cmp byte [0x29F6], 1
    jz .end
    cmp byte [0x29F4], 1
    jz .end
    cmp byte [0x25F6], 1
    jz .end
    cmp byte [0x25F8], 1
    jz .end
    cmp word [0x2A0F], 0x8000
    jnz .end
    mov byte [0x25FC], 1
.end:
    ret
    gap_to 0x374B
down:
    mov al, 0
    cmp byte [0x29F5], 1
    jz .ladder
    mov al, [0x2601]
.ladder:
    or al, al
    jz .off
    cmp byte [0x25FB], 0
    jnz .climbed
    SNAP
    mov word [0x2A0F], 0x8000
    mov word [0x2A11], 0x8004
    xor ax, ax
    mov [0x2A0B], ax
    mov [0x2A0D], ax
    mov [0x25F3], ax
    mov [0x29F6], al
    mov byte [0x2601], 4
    mov byte [0x2600], 0x0A
    cmp word [0x29EF], 1
    jz .climbed
    mov byte [0x2600], 4
.climbed:
    ret
.off:
    mov byte [0x2600], 0xFF
    mov byte [0x2601], 0
    cmp byte [0x29F6], 0
    jnz .end
    mov ax, [0x2A0F]
    cmp ax, 0x7FF8
    jb .end
    cmp ax, 0x8008
    ja .end
    mov byte [0x260A], 1
    mov al, [0x25FB]
    or al, al
    jz .crouch
    cmp al, 0xFF
    jnz .end
.crouch:
    mov byte [0x29F4], 1
.end:
    ret
    gap_to 0x37F6
walk_left:
    call 0x3872
    offset_is 0x37F9
    call 0x38B2
    offset_is 0x37FC
    mov ax, 0xFFFF
    call 0x38E0
    offset_is 0x3802
    call 0x38FC
    offset_is 0x3805
    mov ax, [0x2A07]
    sub ax, 1
    mov dx, 1
    jnb .step
    mov word [0x2A07], 0
    ret
.step:
    cmp word [0x2A0B], 0xFFFF
    jae .end
    cmp word [0x2A0F], 0x8000
    ja .end
    cmp byte [0x25FB], 0
    jnz .end
    dec word [0x2A0B]
.end:
    ret
    gap_to 0x3833
walk_right:
    call 0x3872
    offset_is 0x3836
    call 0x3884
    offset_is 0x3839
    mov ax, 0x0001
    call 0x38E0
    offset_is 0x383F
    call 0x38FC
    offset_is 0x3842
    mov ax, [0x2A07]
    inc ax
    mov dx, 1
    cmp ax, 0x48
    jb .step
    mov word [0x2A07], 0x48
    ret
.step:
    cmp word [0x2A0B], 1
    jae .end
    cmp word [0x2A0F], 0x8000
    jb .end
    cmp byte [0x25FB], 0
    jnz .end
    inc word [0x2A0B]
.end:
    ret
    gap_to 0x3872
platform_cue:
    mov byte [0x260C], 0
    cmp byte [0x2A85], 1
    jnz .end
    mov byte [0x260C], 1
.end:
    ret
    offset_is 0x3884
ladder_right:
    LADDER_PUSH 0x0001
    offset_is 0x38B2
ladder_left:
    LADDER_PUSH 0xFFFF
    offset_is 0x38E0
set_facing:
    cmp byte [0x2A34], 0
    jnz .end
    cmp byte [0x29F6], 1
    jz .end
    cmp byte [0x25FB], 0
    jnz .end
    mov [0x29EF], ax
    mov [0x25F3], ax
.end:
    ret
    offset_is 0x38FC
rope_pump:
    cmp byte [0x2608], 1
    jnz .end
    mov dx, ax
    and dx, 0x8000
    mov cx, [0x2A3C]
    and cx, 0x8000
    cmp cx, dx
    jz .end
    cmp byte [0x2A37], 0x74
    jb .end
    cmp byte [0x2A37], 0x8C
    ja .end
    sub [0x2A3C], ax
.end:
    ret
    offset_is 0x3928
