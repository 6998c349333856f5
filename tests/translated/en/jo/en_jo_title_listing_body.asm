%ifnmacro offset_is
    ; assembled alone: the head at 02A9h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 002A9h
    %include "../../../support/kt_listing_alone.inc"
%endif
%include "en_jo_menu_macros.inc"

    offset_is 0x02A9
title:
    pusha
    push ds
    push es
    mov si, 0x855F
    mov ax, 10
    call 0x0E6C
    offset_is 0x02B5
    mov ax, 2
    call 0x0E6C
    offset_is 0x02BB
    mov dx, 0x9CFA
    call 0x69EF
    offset_is 0x02C1
    mov ax, 0
    mov dx, 0x9CC0
    mov bx, 0x9CCC
    call 0x1680
    offset_is 0x02CD
    call 0x198A
    offset_is 0x02D0
    mov dx, 0x9D45
    mov ax, 1
    call 0x19A6
    offset_is 0x02D9
    mov ax, 1
    call 0x1A4C
    offset_is 0x02DF
    call 0x17E4
    offset_is 0x02E2
    mov bl, 2
    mov cx, 0x17
    mov dx, 0x115
    mov si, 0x0022
    call 0x08A4
    offset_is 0x02F0
    add dx, 0x23
    mov si, 0x0031
    call 0x08A4
    offset_is 0x02F9
    add dx, 0x23
    mov si, 0x0012
    call 0x08A4
    offset_is 0x0302
    mov ax, 23
    call 0x0E6C
    offset_is 0x0308
    mov ax, 31
    call 0x0E6C
    offset_is 0x030E
    mov si, 0x85BF
    mov ax, 13
    call 0x0E6C
    offset_is 0x0317
    mov word [0x2A07], 0
    mov word [0x2A09], 0
    mov byte [0x29F2], 0
.menu:
    call 0x15B3
    offset_is 0x032B
    call 0x1BDB
    offset_is 0x032E
    call 0x1DF5
    offset_is 0x0331
    cmp word [0x2A90], 0x20
    jnz .n20
    jmp near .confirm
.n20:
    cmp word [0x2A90], 0x10
    jnz .n10
    jmp near .confirm
.n10:
    cmp word [0x2A90], 1
    jz .up
    cmp word [0x2A90], 2
    jz .down
    jmp .draw
.up:
    cmp word [0x2A09], 0
    jz .draw
    dec word [0x2A09]
    push bx
    push dx
    mov bx, 0x23
    offset_is 0x0365
    mov dh, 0
    call 0x69AC
    offset_is 0x036A
    pop dx
    pop bx
    jmp .draw
.down:
    cmp word [0x2A09], 2
    jz .draw
    inc word [0x2A09]
    effect 0x23
    offset_is 0x0383
    pop dx
    pop bx
.draw:
    inc byte [0x29F2]
    and byte [0x29F2], 3
    clear_area 0xA8
    offset_is 0x03A2
    mov bl, 2
    mov cx, 0x17
    mov dx, 0x115
    mov si, 0x0022
    call 0x08A4
    offset_is 0x03B0
    add dx, 0x23
    mov si, 0x0031
    call 0x08A4
    offset_is 0x03B9
    add dx, 0x23
    mov si, 0x0012
    call 0x08A4
    offset_is 0x03C2
    mov si, 0x2AF1
    mov di, 0x2A99
    mov bh, 0
    mov bl, [0x29F2]
    mov cx, 0x13
    mov ax, [0x2A09]
    shl ax, 5
    add ax, 0x133
    mov dx, ax
    times 5 nop
    cmp byte [0x29F2], 1
    jnz .put
    offset_is 0x03E8
    add dx, 0x12
.put:
    mov ax, 5
    call 0x0E6C
    offset_is 0x03F1
.pace:
    call 0x15AE
    offset_is 0x03F4
    cmp ax, 6
    offset_is 0x03F7
    jb .pace
    call 0x15A0
    offset_is 0x03FC
    mov ax, 2
    call 0x0E6C
    offset_is 0x0402
    jmp .menu
.confirm:
    effect 0x2E
    offset_is 0x040F
    pop dx
    pop bx
    cmp word [0x2A09], 0
    jz .new_game
    offset_is 0x0418
    cmp word [0x2A09], 1
    jz .continue
    jmp .options
.new_game:
    mov byte [0x2A87], 0
    jmp .leave
.continue:
    call 0x07D5
    offset_is 0x042B
.leave:
    mov si, 0x85BF
    mov ax, 14
    call 0x0E6C
    offset_is 0x0434
    mov ax, 22
    call 0x0E6C
    offset_is 0x043A
    pop es
    pop ds
    popa
    ret
.options:
    mov word [0x29F7], 0
    mov word [0x29F9], 0
    mov byte [0x29F2], 0
    mov byte [0x007A], 0
.options_frame:
    call 0x15B3
    offset_is 0x0457
    call 0x1BDB
    offset_is 0x045A
    call 0x1DF5
    offset_is 0x045D
    cmp word [0x2A90], 0x20
    jz .o_confirm
    cmp word [0x2A90], 0x10
    jz .o_confirm
    cmp word [0x2A90], 1
    jnz .o_n1
    jmp near .o_up
.o_n1:
    cmp word [0x2A90], 2
    jnz .o_n2
    jmp near .o_down
.o_n2:
    cmp word [0x2A90], 4
    jz .o_left
    cmp word [0x2A90], 8
    jnz .o_next
    jmp near .o_right
.o_confirm:
    cmp word [0x29F9], 2
    jnz .o_c1
    jmp near .o_leave
.o_c1:
    cmp word [0x29F9], 1
    jz .tune
    jmp near .o_draw
.tune:
    push si
    cmp byte [0x007A], 0
    jz .stop
    mov bl, [0x007A]
    dec bl
    mov bh, 0
    shl bx, 1
    mov dx, [bx+0x9D5E]
    times 1 nop
    call 0x68A8
    offset_is 0x04BE
    call 0x68D3
    offset_is 0x04C1
.release:
    call 0x1BDB
    offset_is 0x04C4
    call 0x1DF5
    offset_is 0x04C7
    cmp word [0x2A90], 0
    offset_is 0x04CC
    jnz .release
    jmp .tuned
.stop:
    call 0x696D
    offset_is 0x04D3
.tuned:
    pop si
.o_next:
    jmp near .o_draw
.o_left:
    cmp word [0x29F9], 2
    jnz .l_row
    jmp near .o_draw
.l_row:
    cmp word [0x29F9], 1
    jz .tune_down
    mov byte [0x2A8B], 1
    effect 0x23
    offset_is 0x04F7
    pop dx
    pop bx
    jmp near .o_draw
.tune_down:
    cmp byte [0x007A], 0
    jnz .dec_ok
    jmp near .o_draw
.dec_ok:
    dec byte [0x007A]
    effect 0x23
    offset_is 0x0514
    pop dx
    pop bx
    jmp .o_draw
.o_right:
    cmp word [0x29F9], 2
    jz .o_draw
    cmp word [0x29F9], 1
    jz .tune_up
    mov byte [0x2A8B], 0
    push bx
    push dx
    mov bx, 0x23
    mov dh, 0
    times 2 nop
    call 0x69AC
    offset_is 0x0537
    pop dx
    pop bx
    jmp .o_draw
.tune_up:
    cmp byte [0x007A], 27
    jz .o_draw
    inc byte [0x007A]
    effect 0x23
    offset_is 0x0550
    pop dx
    pop bx
    jmp .o_draw
.o_up:
    cmp word [0x29F9], 0
    jz .o_draw
    dec word [0x29F9]
    effect 0x23
    offset_is 0x0569
    pop dx
    pop bx
    jmp .o_draw
.o_down:
    cmp word [0x29F9], 2
    jz .o_draw
    inc word [0x29F9]
    effect 0x23
    offset_is 0x0582
    pop dx
    pop bx
    jmp .o_draw
.o_draw:
    inc byte [0x29F2]
    and byte [0x29F2], 3
    clear_area 0x210
    offset_is 0x05A3
    mov bl, 2
    mov cx, 0x17
    mov dx, 0x115
    mov si, 0x0040
    call 0x08A4
    offset_is 0x05B1
    mov cx, 0x2B
    mov dx, 0x115
    mov si, 0x004B
    cmp byte [0x2A8B], 1
    jz .value
    mov si, 0x0050
.value:
    call 0x08A4
    offset_is 0x05C7
    mov cx, 0x17
    mov dx, 0x13B
    mov si, 0x0057
    call 0x08A4
    offset_is 0x05D3
    mov cx, 0x17
    mov dx, 0x15B
    mov si, 0x0065
    call 0x08A4
    offset_is 0x05DF
    mov bl, [0x007A]
    mov bh, 0
    shl bx, 1
    add bx, 0x9EB7
    mov si, [bx]
    call 0x581A
    offset_is 0x05F0
    mov si, 0x2AF1
    mov di, 0x2A99
    mov bh, 0
    mov bl, [0x29F2]
    mov cx, 0x13
    mov ax, [0x29F9]
    shl ax, 5
    add ax, 0x133
    mov dx, ax
    times 5 nop
    cmp byte [0x29F2], 1
    jnz .o_put
    add dx, 0x12
.o_put:
    mov ax, 5
    call 0x0E6C
    offset_is 0x061F
.o_pace:
    call 0x15AE
    offset_is 0x0622
    cmp ax, 6
    offset_is 0x0625
    jb .o_pace
    call 0x15A0
    offset_is 0x062A
    mov ax, 2
    call 0x0E6C
    offset_is 0x0630
    jmp .options_frame
.o_leave:
    call 0x1BDB
    offset_is 0x0636
    call 0x1DF5
    offset_is 0x0639
    cmp word [0x2A90], 0
    offset_is 0x063E
    jnz .o_leave
    offset_is 0x0640
    clear_area 0x210
    offset_is 0x0654
    mov ax, 2
    call 0x0E6C
    offset_is 0x065A
    clear_area 0x210
    offset_is 0x066E
    mov ax, 2
    call 0x0E6C
    offset_is 0x0674
    call 0x696D
    offset_is 0x0677
    mov dx, 0xA2D7
    mov ah, 0x09
    int 0x21
    offset_is 0x067E
    jmp .menu
    offset_is 0x0681
