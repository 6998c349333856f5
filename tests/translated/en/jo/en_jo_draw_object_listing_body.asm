; One object's drawing (4CA5h) with the mirrored slot (4EB3h): the
; animation commands, the colour of the carrier or the object's own (its
; hurt timer read once into AL, the colour byte shifted by SHL AL,4), the
; single sprite or the parts list through the driver's sprite service. The
; overlay's segment comes from ENEMY.
%ifnmacro offset_is
    ; assembled alone: the head at 4CA5h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 04CA5h
    %include "../../../support/kt_listing_alone.inc"
    %define ENEMY 01000h
%endif

; The colour ORed into BH: the carrier's (return %1 of its record's call)
; unless its colour byte is 0Eh, else the object's own.
%macro object_colour 1
    cmp byte [si+22], 0xFF
    je %%own
    call 0x47AE
    offset_is %1
    mov al, [di+23]
    cmp al, 5
    je %%none
    cmp al, 4
    je %%f0
    cmp al, 3
    je %%d0
    cmp byte [di+29], 0x0E
    je %%own
    mov al, [di+29]
    shl al, 4
    or bh, al
    jmp %%none
%%own:
    mov al, [word si+23]
    cmp al, 5
    je %%none
    cmp al, 4
    je %%f0
    cmp al, 3
    je %%d0
    cmp byte [si+29], 0x0E
    je %%none
    mov al, [si+29]
    shl al, 4
    or bh, al
    jmp %%none
%%f0:
    or bh, 0xF0
    jmp %%none
%%d0:
    or bh, 0xD0
%%none:
%endmacro
    offset_is 0x4CA5
at_4ca5:
    push es
    push bp
    mov bp, ENEMY
    mov es, bp
    mov bp, [es:0]
    shl ax, 1
    add bp, ax
    mov bp, [es:bp]
    cmp bl, 0xFF
    je .table
    xor bh, bh
    shl bx, 1
    add bp, bx
    mov bp, [es:bp]
.table:
    shl dx, 1
    shl dx, 1
    mov ax, bp
    add bp, dx
    mov bx, [es:bp]
    or bx, bx
    jns .advance
    cmp bx, 0xFFFD
    jne .restart
    mov byte [word si+2], 0
    pop bp
    pop es
    ret
.restart:
    cmp bx, 0xFFFF
    jne .hold
    mov byte [word si+12], 0
    mov byte [word si+13], 0
    mov bp, ax
    jmp .advance
.hold:
    cmp bx, 0xFFFE
    jne .stop
    cmp byte [0x2A82], 1
    je .held
    cmp byte [si+14], 0x1B
    jbe .count
    cmp byte [0x2A33], 0
    je .count
    test word [0x2A3F], 3
    jnz .held
.count:
    inc byte [si+13]
.held:
    mov dx, [es:bp+2]
    sub bp, 4
    cmp dl, [si+13]
    jae .draw
    mov byte [si+13], 0
    jmp .advance
.stop:
    cmp bx, 0xFFFC
    jne .select
    mov dx, [es:bp+2]
    sub bp, 4
    jmp .draw
.select:
    cmp bx, 0xFFFB
    jne .advance
    mov bp, ax
    xor ah, ah
    mov al, [si+11]
    shl ax, 1
    shl ax, 1
    add bp, ax
    mov bp, [es:bp+2]
    jmp .draw
.advance:
    cmp byte [0x2A82], 1
    je .draw
    cmp byte [0x2A33], 0
    je .step
    cmp byte [si+14], 0x1B
    jbe .step
    test word [0x2A3F], 3
    jnz .draw
.step:
    inc byte [si+12]
.draw:
    mov bx, [es:bp]
    or bx, bx
    jz .single
    jmp .parts
.single:
    mov bh, [es:bp+2]
    object_colour 0x4D8B
    mov bl, [es:bp+3]
    mov cx, [si+42]
    sub cx, [0x29F7]
    sub cx, [0x29FB]
    mov dx, [si+46]
    sub dx, [0x29F9]
    sub dx, [0x29FD]
    call 0x4EB3
    offset_is 0x4DEF
    push si
    mov si, 0x2AF1
    mov di, 0x2A99
    mov ax, 5
    call 0x0E6C
    offset_is 0x4DFC
    pop si
    jmp .end
.parts:
    cmp word [es:bx], 0xFFFF
    jne .part
    jmp .end
.part:
    push bx
    mov bp, bx
    mov bh, [es:bp]
    object_colour 0x4E19
    mov bl, [es:bp+1]
    mov cx, [si+42]
    sub cx, [0x29F7]
    sub cx, [0x29FB]
    mov al, [es:bp+2]
    cbw
    cmp byte [si+24], 1
    jne .plus
    cmp byte [si+10], 0x80
    jbe .plus
    sub cx, ax
    jmp .y
.plus:
    add cx, ax
.y:
    mov dx, [si+46]
    sub dx, [0x29F9]
    sub dx, [0x29FD]
    mov al, [es:bp+3]
    cbw
    add dx, ax
    call 0x4EB3
    offset_is 0x4E9B
    push si
    mov si, 0x2AF1
    mov di, 0x2A99
    mov ax, 5
    call 0x0E6C
    offset_is 0x4EA8
    pop si
    pop bx
    add bx, 4
    offset_is 0x4EAD
    jmp .parts
.end:
    pop bp
    pop es
    ret
    offset_is 0x4EB3
at_4eb3:
    cmp byte [si+24], 0
    je .ret
    cmp byte [si+10], 0x80
    jae .ret
    mov al, bh
    and al, 0x0F
    cmp al, 5
    jae .ret
    inc bh
.ret:
    ret
    offset_is 0x4ECA
