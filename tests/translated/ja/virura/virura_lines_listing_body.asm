; The line, outline and filled box rebuilt from their steps at the
; driver's offsets, every return offset and polling key that the
; description states asserted.
%ifnmacro offset_is
    ; assembled alone: the head at 0 (the tests put the head
    ; before this text, which skips this block)
    %include "../../../support/kt_listing_alone.inc"
%endif

cpu 186
screen_lines equ 0x59E0
x1 equ 0x4DED
x2 equ 0x4DEF
y1 equ 0x4DF1
y2 equ 0x4DF3
ox1 equ 0x4DF5
ox2 equ 0x4DF7
oy1 equ 0x4DF9
oy2 equ 0x4DFB
colour equ 0x4DFD
xstep equ 0x4DFF
ystep equ 0x4E01
lx equ 0x4E03
lxf equ 0x4E05
ly equ 0x4E07
lyf equ 0x4E09
masks equ 0x4E0B
rows equ 0x5493
tile_colour equ 0x4739
grcg_off equ 0x4779

; one edge of the outline: the stored words %1 %2 to %3 %4, return offset %5
%macro edge 5
    mov bx, [colour]
    mov cx, [%1]
    mov dx, [%2]
    mov si, [%3]
    mov di, [%4]
    push bx
    push di
    push si
    push dx
    push cx
    call line_core
offset_is %5
    add sp, 10
%endmacro

; a limit of the outline: %1 above %2 ends it
%macro limit 2
    cmp %1, %2
    jbe %%in
    jmp outline_end
%%in:
%endmacro

gap_to 0x4A25
offset_is 0x4A25
    cmp cx, si
    jnz .x_differ
    jmp line
.x_differ:
    jb .x_ordered
    xchg cx, si
.x_ordered:
    cmp dx, di
    jnz .y_differ
    jmp line
.y_differ:
    jb .y_ordered
    xchg dx, di
.y_ordered:
    limit cx, 0x280
    limit si, 0x280
    limit dx, [cs:screen_lines]
    limit di, [cs:screen_lines]
    push ds
    mov ax, cs
    mov ds, ax
    xor bh, bh
    mov [ox1], cx
    mov [oy1], dx
    mov [ox2], si
    mov [oy2], di
    mov [colour], bx
    edge ox1, oy1, ox2, oy1, 0x4A98
    edge ox1, oy2, ox2, oy2, 0x4AB7
    edge ox1, oy1, ox1, oy2, 0x4AD6
    edge ox2, oy1, ox2, oy2, 0x4AF5
    pop ds
outline_end:
    retf

offset_is 0x4AFA
    cmp cx, si
    jz line
    jb .x_ordered
    xchg cx, si
.x_ordered:
    cmp dx, di
    jz line
    jb .y_ordered
    xchg dx, di
.y_ordered:
    pusha
    push ds
    push es
    mov ax, cs
    mov ds, ax
    mov [x1], cx
    mov [y1], dx
    mov [x2], si
    mov [y2], di
    xor ah, ah
    mov al, bl
    call tile_colour
offset_is 0x4B28
    mov ax, 0xA800
    mov es, ax
    mov ax, [y1]
    mov si, rows
    shl ax, 1
    add si, ax
    mov di, [si]
    mov ax, [x1]
    add ax, 7
    shr ax, 3
    add di, ax
    mov bx, [x2]
    shr bx, 3
    sub bx, ax
    jz .done
    mov dx, [y2]
    sub dx, [y1]
    mov al, 0xFF
offset_is 0x4B59
.row:
    push di
    mov cx, bx
    rep stosb
    pop di
    add di, 0x50
    dec dx
offset_is 0x4B63
    jnz .row
.done:
    pop es
    pop ds
    popa
    retf

offset_is 0x4B69
line:
    push ds
    mov ax, cs
    mov ds, ax
    xor bh, bh
    push bx
    push di
    push si
    push dx
    push cx
    call line_core
offset_is 0x4B78
    add sp, 10
    pop ds
    retf

offset_is 0x4B7D
line_core:
    push bp
    mov bp, sp
    pusha
    push ds
    push es
    mov ax, [bp+4]
    mov [x1], ax
    mov ax, [bp+6]
    mov [y1], ax
    mov ax, [bp+8]
    mov [x2], ax
    mov ax, [bp+10]
    mov [y2], ax
    mov ax, [bp+12]
    mov [colour], ax
    mov ax, [colour]
    call tile_colour
offset_is 0x4BA7
    mov ax, 0xA800
    mov es, ax
    mov ax, [x1]
    cmp ax, [x2]
    jbe .ordered
    mov bx, [x2]
    mov [x1], bx
    mov [x2], ax
    mov ax, [y1]
    mov bx, [y2]
    mov [y1], bx
    mov [y2], ax
offset_is 0x4BCE
.ordered:
    call distance
offset_is 0x4BD1
    or ax, ax
    jz .horizontal
    mov bx, [x2]
    sub bx, [x1]
    jz .vertical
    cmp ax, bx
    jz .diagonal
    ja .steep
    call distance
offset_is 0x4BE8
    mov dx, ax
    mov cx, [x2]
    sub cx, [x1]
    xor ax, ax
    div cx
    mov [ystep], ax
    mov word [xstep], 0xFFFF
    jmp .stepper
.steep:
    call distance
offset_is 0x4C04
    mov cx, ax
    mov dx, [x2]
    sub dx, [x1]
    xor ax, ax
    div cx
    mov [xstep], ax
    mov word [ystep], 0xFFFF
    inc cx
    jmp .stepper
.horizontal:
    mov word [xstep], 0xFFFF
    mov word [ystep], 0
    mov cx, [x2]
    sub cx, [x1]
    jnz .stepper
    mov cx, 1
    jmp .stepper
.vertical:
    mov word [xstep], 0
    mov word [ystep], 0xFFFF
    call distance
offset_is 0x4C48
    mov cx, ax
    jmp .stepper
.diagonal:
    mov word [xstep], 0xFFFF
    mov word [ystep], 0xFFFF
    call distance
offset_is 0x4C5B
    mov cx, ax
.stepper:
    mov ax, [x1]
    mov [lx], ax
    mov ax, [y1]
    mov [ly], ax
    mov word [lxf], 0
    mov word [lyf], 0
offset_is 0x4C75
.point:
    push dx
    push cx
    mov dx, [ly]
    mov cx, [lx]
    call plot
offset_is 0x4C82
    pop cx
    pop dx
    mov ax, [xstep]
    add [lxf], ax
    adc word [lx], 0
    mov ax, [y1]
    cmp ax, [y2]
    jz .next
    ja .up
    mov ax, [ystep]
    add [lyf], ax
    adc word [ly], 0
    jmp .next
.up:
    mov ax, [ystep]
    sub [lyf], ax
    jnb .next
    dec word [ly]
offset_is 0x4CB6
.next:
    loop .point
    call grcg_off
offset_is 0x4CBB
    pop es
    pop ds
    popa
    pop bp
    ret

offset_is 0x4CC0
distance:
    mov ax, [y2]
    sub ax, [y1]
    jns .done
    mov ax, [y1]
    sub ax, [y2]
.done:
    ret

offset_is 0x4CD1
plot:
    cmp dx, [cs:screen_lines]
    jae .out
    cmp cx, 0x280
    jae .out
    push si
    mov si, rows
    shl dx, 1
    add si, dx
    mov ax, [si]
    cmp cx, 0x280
    jae .out
    mov dx, cx
    shr cx, 3
    add ax, cx
    push ax
    and dx, 7
    mov si, masks
    add si, dx
    mov al, [si]
    pop si
    mov [es:si], al
    pop si
.out:
    ret
