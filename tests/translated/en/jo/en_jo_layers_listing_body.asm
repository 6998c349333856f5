; The view offsets kept inside the map (5486h), the front layer (5571h),
; the map through service 7 (55A7h) and the redraw service (65FDh). MAPSEG
; is the map area's segment, DATA the data segment. The clamp, the front
; layer, the service-7 map and the redraw fill their rooms exactly; after
; the other RETs the bytes to the next entry are not described. The main
; layer, the back layer and the doors follow in their places.
%ifnmacro offset_is
    ; assembled alone: the head at 5486h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 05486h
    %include "../../../support/kt_listing_alone.inc"
    %define MAPSEG 01000h
%endif

; The rest of a back-layer pass after its view x: view y 0, the map size,
; mode 1, service 3 with DS = BP = the map segment, the registers back.
%macro back_map_from 1
    xor bx, bx
    mov cx, [0x2A93]
    mov dx, [0x2A95]
    mov si, 1
    mov ax, 3
    mov bp, MAPSEG
    mov ds, bp
    call 0x0E6C
    offset_is %1
    pop es
    pop ds
    popa
%endmacro
    offset_is 0x5486
clamp:
    push ax
    push dx
    mov ax, [0x29F7]
    add ax, [0x29FB]
    mov dx, [0x2A93]
    shl dx, 2
    cmp dx, ax
    jb .clear_x
    add ax, 0x50
    cmp dx, ax
    jae .y
.clear_x:
    mov word [0x29FB], 0
.y:
    mov ax, [0x29F9]
    add ax, [0x29FD]
    mov dx, [0x2A95]
    shl dx, 4
    cmp dx, ax
    jb .clear_y
    add ax, 0xC0
    cmp dx, ax
    jae .end
.clear_y:
    mov word [0x29FD], 0
.end:
    pop dx
    pop ax
    ret
    offset_is 0x54C9
main:
    pusha
    push ds
    push es
    mov dx, 0x0B00
    mov ax, 9
    call 0x0E6C
    offset_is 0x54D5
    cmp byte [0x2A41], 0
    jz .layer25
    mov si, 0x2A42
    mov dl, [si]
    mov si, 0x2A72
    mov dh, [si]
    cmp byte [0x2A87], 7
    jnz .other
    cmp byte [0x29F2], 1
    jnz .layer25
    mov dl, 0x0A
    cmp word [0x29F7], 0xE0
    jb .split
    cmp word [0x29F7], 0x208
    ja .split
    mov dl, 0xFF
.split:
    mov dh, 0x0B
    mov ax, 9
    call 0x0E6C
    offset_is 0x5510
    jmp .layer25
.other:
    mov dx, 0x0B08
    mov ax, 9
    call 0x0E6C
    offset_is 0x551B
.layer25:
    mov dl, [0x2A29]
    mov ax, 25
    call 0x0E6C
    offset_is 0x5525
    call 0x5486
    offset_is 0x5528
    mov di, [0x29F7]
    add di, [0x29FB]
    push di
    mov bx, [0x29F9]
    add bx, [0x29FD]
    mov cx, [0x2A93]
    mov dx, [0x2A95]
    push ds
    xor si, si
    mov ax, 3
    mov bp, MAPSEG
    mov ds, bp
    call 0x0E6C
    offset_is 0x554F
    pop ds
    pop ax
    sub ax, di
    add [0x2A07], ax
    sub di, [0x29FB]
    mov [0x29F7], di
    sub bx, [0x29FD]
    mov [0x29F9], bx
    pop es
    pop ds
    popa
    ret
    gap_to 0x5571
    offset_is 0x5571
front:
    cmp byte [0x2A29], 1
    jnz .end
    pusha
    push ds
    push es
    call 0x5486
    offset_is 0x557E
    mov di, [0x29F7]
    add di, [0x29FB]
    mov bx, [0x29F9]
    add bx, [0x29FD]
    mov cx, [0x2A93]
    mov dx, [0x2A95]
    xor si, si
    mov ax, 6
    mov bp, MAPSEG
    mov ds, bp
    call 0x0E6C
    offset_is 0x55A3
    pop es
    pop ds
    popa
.end:
    ret
    offset_is 0x55A7
map7:
    pusha
    push ds
    push es
    mov di, [0x29F7]
    add di, [0x29FB]
    mov bx, [0x29F9]
    add bx, [0x29FD]
    mov cx, [0x2A93]
    mov dx, [0x2A95]
    xor si, si
    mov ax, 7
    mov bp, MAPSEG
    mov ds, bp
    call 0x0E6C
    offset_is 0x55CF
    pop es
    pop ds
    popa
    ret
    offset_is 0x55D3
back:
    cmp byte [0x2A41], 0
    jnz .on
    ret
.on:
    cmp byte [0x2A87], 7
    jnz .two
    cmp byte [0x29F2], 1
    jnz .end7
    mov dh, 9
    cmp word [0x29F7], 0xE0
    jb .dh
    cmp word [0x29F7], 0x208
    ja .dh
    mov dh, 0x0B
.dh:
    mov dl, 0
    mov ax, 9
    call 0x0E6C
    offset_is 0x5605
    pusha
    push ds
    push es
    xor di, di
    back_map_from 0x5622
.end7:
    ret
.two:
    mov dx, 0x0300
    mov ax, 9
    call 0x0E6C
    offset_is 0x562F
    pusha
    push ds
    push es
    xor di, di
    back_map_from 0x564C
    mov dx, 0x0704
    mov ax, 9
    call 0x0E6C
    offset_is 0x5658
    pusha
    push ds
    push es
    mov di, [0x29F7]
    shr di, 1
    back_map_from 0x5679
    ret
    gap_to 0x5688
    offset_is 0x5688
doors:
    mov cx, [0x29F7]
    shr cx, 2
    mov dx, [0x29F9]
    shr dx, 4
    mov si, 0x83DD
    mov bp, 0x40
.next:
    cmp word [si], 0xFFFF
    jz .end
    cmp byte [si+4], 0
    jz .skip
    mov ax, [si]
    inc ax
    sub ax, cx
    cmp ax, 0x15
    ja .skip
    mov ax, [si+2]
    inc ax
    inc ax
    sub ax, dx
    cmp ax, 0x0E
    ja .skip
    pusha
    push ds
    push es
    call 0x5486
    offset_is 0x56C3
    mov cx, [si]
    shl cx, 2
    sub cx, [0x29F7]
    sub cx, [0x29FB]
    inc cx
    mov dx, [si+2]
    shl dx, 4
    sub dx, [0x29F9]
    sub dx, [0x29FD]
    mov al, [si+5]
    push ax
    mov bx, 0x0213
    mov si, 0x2AF1
    mov di, 0x2A99
    mov ax, 4
    call 0x0E6C
    offset_is 0x56F2
    add dx, 0x20
    mov ax, 4
    call 0x0E6C
    offset_is 0x56FB
    pop ax
    add al, 0x14
    mov bl, al
    dec cx
    sub dx, 0x10
    mov ax, 4
    call 0x0E6C
    offset_is 0x570A
    pop es
    pop ds
    popa
.skip:
    add si, 6
    dec bp
    offset_is 0x5711
    jnz .next
.end:
    ret
    gap_to 0x571A
