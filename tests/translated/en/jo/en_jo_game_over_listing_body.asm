%ifnmacro offset_is
    ; assembled alone: the head at 06A0h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 006A0h
    %include "../../../support/kt_listing_alone.inc"
%endif
%include "en_jo_menu_macros.inc"

    offset_is 0x06A0
game_over_menu:
    mov word [0x2A09], 0
    mov word [0x2A07], 0
    mov byte [0x29F2], 0
.frame:
    call 0x15A0
    offset_is 0x06B4
    call 0x15A0
    offset_is 0x06B7
    call 0x15A0
    offset_is 0x06BA
    call 0x15A0
    offset_is 0x06BD
    call 0x1BDB
    offset_is 0x06C0
    call 0x1DF5
    offset_is 0x06C3
    cmp word [0x2A90], 0x20
    jnz .not_20
    jmp near .confirm
.not_20:
    cmp word [0x2A90], 0x10
    jnz .not_10
    jmp near .confirm
.not_10:
    cmp word [0x2A90], 1
    jz .up
    cmp word [0x2A90], 2
    jz .down
    jmp .draw
.up:
    cmp word [0x2A09], 0
    jz .draw
    dec word [0x2A09]
    effect_dh 0x23
    offset_is 0x06FC
    pop dx
    pop bx
    jmp .draw
.down:
    cmp word [0x2A09], 2
    jz .draw
    inc word [0x2A09]
    effect_dh 0x23
    offset_is 0x0715
    pop dx
    pop bx
.draw:
    inc byte [0x29F2]
    and byte [0x29F2], 3
    call 0x55D3
    offset_is 0x0723
    call 0x54C9
    offset_is 0x0726
    call 0x5688
    offset_is 0x0729
    call 0x5571
    offset_is 0x072C
    cmp word [0x2A07], 7
    jz .stepped
    inc word [0x2A07]
.stepped:
    mov si, [0x2A07]
    add si, 0x00A8
    mov dl, [si]
    mov ax, 30
    call 0x0E6C
    offset_is 0x0747
    mov si, 0x2AF1
    mov di, 0x2A99
    mov bx, 0x0111
    add bl, [0x29F2]
    mov cx, 0x18
    mov ax, [0x2A09]
    shl ax, 4
    add ax, 0x7A
    mov dx, ax
    nop
    cmp byte [0x29F2], 1
    jnz .put
    add dx, 9
.put:
    mov ax, 5
    call 0x0E6C
    offset_is 0x0773
    mov bl, 2
    mov cx, 0x1C
    mov dx, 0x6D
    mov si, 0x007B
    call 0x08CB
    offset_is 0x0781
    add dx, 0x11
    mov si, 0x008A
    call 0x08CB
    offset_is 0x078A
    add dx, 0x11
    mov si, 0x0099
    call 0x08CB
    offset_is 0x0793
    call 0x15A0
    offset_is 0x0796
    mov ax, 2
    call 0x0E6C
    offset_is 0x079C
    jmp .frame
.confirm:
    effect_dh 0x2E
    offset_is 0x07A9
    pop dx
    pop bx
    cmp word [0x2A09], 0
    jz .retry
    cmp word [0x2A09], 1
    jz .save
    xor dx, dx
    offset_is 0x07BB
    jmp 0x001A
.save:
    call 0x0841
    offset_is 0x07C1
    xor dx, dx
    offset_is 0x07C3
    jmp 0x001A
.retry:
    mov si, 0x858F
    mov ax, 14
    call 0x0E6C
    offset_is 0x07CF
    call 0x3B34
    offset_is 0x07D2
    jmp 0x0096
    offset_is 0x07D5
