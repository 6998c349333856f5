; The picture-slot loaders and the decoder's two calls from 1680h to 175Ah
; and from 19A6h to 1B24h, every stated return offset and polling point
; pinned by offset_is, NOPs where the instructions do not fill the distance.
%ifnmacro offset_is
    ; assembled alone: the head at 1680h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 01680h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define BUF 02000h
    %define DRIVER 03000h
%endif

; The next slot's address from the loaded size (SI, BP as set).
%macro next_slot 0
    pop si
    mov ax, [cs:0x08F6]
    add ax, [si]
    add ax, 15
    and ax, 0xFFF0
    push ax
    mov ax, [cs:0x08F8]
    mov dx, 0x0800
    mul dx
    add ax, [si+2]
    mov [ds:bp+6], ax
    pop ax
    mov dx, ax
    shr dx, 4
    add [ds:bp+6], dx
    and ax, 0x000F
    mov [ds:bp+4], ax
%endmacro
; The sentinel at the file buffer's end.
%macro arm 0
    push es
    push ax
    mov ax, BUF
    mov es, ax
    mov byte [es:0x9FFF], 0x5C
    pop ax
    pop es
%endmacro
; The slot's pointer from its table entry (AX the slot), ES:BX the place
; to read to.
%macro slot 0
    mov si, ax
    shl si, 1
    shl si, 1
    mov bp, si
    add si, 0x2A99
    add bp, 0x2AC5
    mov bx, [ds:bp]
    mov [si], bx
    mov ax, [ds:bp+2]
    mov [si+2], ax
    mov es, ax
    mov cx, 0xFFFF
    push si
%endmacro
; The sentinel still there: on to .ok, else the message.
%macro check 0
    mov ax, BUF
    mov es, ax
    cmp byte [es:0x9FFF], 0x5C
    je .ok
    mov ax, DATA
    mov ds, ax
    mov dx, 0x2590
    mov ah, 0x09
    int 0x21
%endmacro

    offset_is 0x1680
load_slots:
%include "en_jo_saved_no_name.inc"
%include "en_jo_name_copy.inc"
    arm
    push ax
    push ds
    push bx
    mov dx, DATA
    mov ds, dx
    mov dx, 0x9C70
    slot
    nop
    call 0x0F68
    offset_is 0x16DD
    next_slot
    pop bx
    pop ds
    mov dx, bx
%include "en_jo_name_copy.inc"
    mov dx, DATA
    mov ds, dx
    mov dx, 0x9C70
    pop ax
    mov bx, ax
    shl bx, 1
    mov bx, [bx+0x2AF1]
    push ds
    pop es
    mov cx, 0xFFFF
    call 0x0F68
    offset_is 0x1739
    check
    nop
    offset_is 0x1753
    jmp near 0x0E5B
.ok:
%include "en_jo_restore.inc"
    offset_is 0x175A
    gap_to 0x19A6
load_picture:
    pusha
    push ds
    push es
%include "en_jo_name_copy.inc"
    arm
    mov dx, DATA
    mov ds, dx
    mov dx, 0x9C70
    slot
    times 2 nop
    call 0x0F68
    offset_is 0x19F8
    next_slot
    check
    times 5 nop
    offset_is 0x1A45
    jmp near 0x0E5B
.ok:
%include "en_jo_restore.inc"
    offset_is 0x1A4C
decode_mag:
    pusha
    push ds
    push es
    mov si, ax
    shl si, 1
    shl si, 1
    add si, 0x2A99
    mov bx, DATA
    mov ds, bx
    mov es, bx
    mov dx, [si]
    mov ds, [si+2]
    mov word [cs:0x08F4], DRIVER
    mov word [cs:0x08F2], 0
    mov ax, 0x0F00
    mov di, 0x85BF
    nop
    call far [cs:0x08F2]
    offset_is 0x1A7F
    mov ax, DATA
    mov ds, ax
    mov si, 0x85BF
    mov cx, 16
    times 11 nop
.entry:
    mov al, [si]
    xchg al, [si+1]
    mov [si], al
    add si, 3
    offset_is 0x1A9F
    loop .entry
%include "en_jo_restore.inc"
    offset_is 0x1AA5
decode_mag_buffers:
    push ax
    push cx
    push dx
    push si
    push di
    push bp
    push ds
    push es
    mov bl, al
    xor bh, bh
    shl bx, 1
    shl bx, 1
    mov bp, bx
    add bp, 0x2AC5
    mov si, bx
    add si, 0x2A99
    mov bx, DATA
    mov ds, bx
    mov es, bx
    arm
    mov bx, [ds:bp+6]
    push bx
    mov dx, [si]
    mov ds, [si+2]
    push cs
    pop es
    mov word [cs:0x08F4], DRIVER
    mov word [cs:0x08F2], 0
    mov al, 1
    mov di, 0x1B24
    times 2 nop
    call far [cs:0x08F2]
    offset_is 0x1AFD
    check
    nop
    offset_is 0x1B17
    jmp near 0x0E5B
.ok:
    pop bx
    pop es
    pop ds
    pop bp
    pop di
    pop si
    pop dx
    pop cx
    pop ax
    ret
    offset_is 0x1B24
