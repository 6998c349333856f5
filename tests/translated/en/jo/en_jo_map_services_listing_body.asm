; The door-list and map-editing services, from 6526h to 67E4h. The paste's
; described steps leave bytes before its first call (13 in the working
; map's pass, 17 in the saved copy's), which both runs hold as NOPs; the
; copy's second pass takes BP from SI by LEA with a byte displacement, the
; mark loop's compare and step their word immediates, to fill the bytes up
; to the stated returns.
%ifnmacro offset_is
    ; assembled alone: the head at 6526h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 06526h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define MAP 02000h
%endif

%macro map_tiles 0
    mov dx, [0x2A97]
    mov bp, [0x2A93]
    mov ax, bp
    mov cx, MAP
    mov ds, cx
    mov es, cx
    call 0x666D
%endmacro
    offset_is 0x6526
    pusha
    push ds
    push es
    mov bp, 0x3F
    mov si, 0x83DD
    mov ax, DATA
    mov ds, ax
.next:
    cmp word [si], 0xFFFF
    je .end
    cmp byte [si+4], 1
    je .closed
    mov [si], cx
    mov [si+2], dx
    mov [si+5], bl
    mov byte [si+4], 1
    call 0x65AE
    offset_is 0x654E
    jmp short .out
.end:
    mov [si], cx
    mov [si+2], dx
    mov [si+5], bl
    mov byte [si+4], 1
    add si, 6
    mov word [si], 0xFFFF
    or word [si+2], byte -1
    call 0x65AE
    offset_is 0x656A
    jmp short .out
.closed:
    add si, 6
    dec bp
    offset_is 0x6570
    jnz .next
.out:
    pop es
    pop ds
    popa
    ret
    offset_is 0x6576
    push es
    mov di, 0x83DD
    mov cx, 0x40
    mov ax, DATA
    mov es, ax
.load:
    cmp word [si], 0xFFFF
    je .loaded
    push si
    push di
    push cx
    mov cx, 4
    rep movsb
    lodsw
    pop cx
    pop di
    pop si
    mov [es:di+5], al
    mov byte [es:di+4], 1
    add si, 6
    add di, 6
    offset_is 0x65A2
    loop .load
.loaded:
    mov word [es:di], 0xFFFF
    call 0x65AE
    offset_is 0x65AC
    pop es
    ret
    offset_is 0x65AE
    pusha
    push ds
    push es
    mov si, 0x83DD
    mov cx, 0x40
    mov ax, DATA
    mov ds, ax
    mov ax, MAP
    mov es, ax
.mark:
    cmp word [si], strict word 0xFFFF
    je .marked
    cmp byte [si+4], 1
    jne .skip
    mov ax, [si+2]
    mul word [0x2A93]
    add ax, 4
    add ax, [0x2A97]
    add ax, [si]
    mov di, ax
    or byte [es:di], 5
    add di, [0x2A93]
    or byte [es:di], 5
    add di, [0x2A93]
    or byte [es:di], 5
.skip:
    add si, strict word 6
    offset_is 0x65F7
    loop .mark
.marked:
    pop es
    pop ds
    popa
    ret
    offset_is 0x65FD
    gap_to 0x662C
    offset_is 0x662C
    pusha
    push ds
    push es
    mov bp, si
    mov ax, DATA
    mov ds, ax
    mov ax, dx
    mul word [0x2A93]
    add ax, cx
    add ax, 4
    mov si, ax
    mov ax, bp
    mul word [0x2A93]
    add di, ax
    add di, 4
    map_tiles
    offset_is 0x6662
    add si, dx
    add di, dx
    call 0x666D
    offset_is 0x6669
    pop es
    pop ds
    popa
    ret
    offset_is 0x666D
    push bx
    push si
    push di
.row:
    push si
    push di
    mov cl, bl
    xor ch, ch
    rep movsb
    pop di
    pop si
    add si, ax
    add di, bp
    dec bh
    offset_is 0x6680
    jnz .row
    pop di
    pop si
    pop bx
    ret
    offset_is 0x6686
    pusha
    push ds
    push es
    call 0x662C
    offset_is 0x668C
    lea bp, [byte si+0]
    mov ax, DATA
    mov ds, ax
    mov ax, dx
    mul word [0x2A93]
    add ax, cx
    add ax, 0x7808
    mov si, ax
    mov ax, bp
    mul word [0x2A93]
    add di, ax
    add di, 0x7808
    map_tiles
    offset_is 0x66C1
    add si, dx
    add di, dx
    call 0x666D
    offset_is 0x66C8
    pop es
    pop ds
    popa
    ret
    offset_is 0x66CC
%macro attributes 0
    add si, dx
    push ds
    push ax
    mov ax, DATA
    mov ds, ax
    add di, [0x2A97]
    pop ax
    pop ds
    call 0x666D
%endmacro
%macro paste 1
    mov bp, si
    mov ax, [ds:bp+0]
    push ax
    mul word [ds:bp+2]
    push ax
    mov cx, [ds:bp+4]
    mov dx, [ds:bp+6]
    mov bx, [ds:bp+8]
    mov di, [ds:bp+10]
    push word [ds:bp+12]
    mov ax, [ds:bp+0]
    mul dx
    add ax, cx
    add ax, 4
    add ax, [ds:bp+14]
    mov si, ax
    push ds
    mov ax, DATA
    mov ds, ax
    mov ax, [0x2A93]
    pop ds
    mov bp, ax
    pop dx
    mul dx
    add ax, %1
    add di, ax
    mov ax, MAP
    mov es, ax
    pop dx
    pop ax
%endmacro
    pusha
    push ds
    push es
    paste 4
    times 13 nop
    call 0x666D
    offset_is 0x672B
    attributes
    offset_is 0x673D
    pop es
    pop ds
    popa
    ret
    offset_is 0x6741
    pusha
    push ds
    push es
    call 0x66CC
    offset_is 0x6747
    paste 0x7808
    times 17 nop
    call 0x666D
    offset_is 0x67A7
    attributes
    offset_is 0x67B9
    pop es
    pop ds
    popa
    ret
    offset_is 0x67BD
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov ax, MAP
    mov es, ax
    mov ax, [0x2A93]
    mul dx
    add ax, cx
    add ax, 4
    mov di, ax
    mov [es:di], bl
    add di, [0x2A97]
    mov [es:di], bh
    pop es
    pop ds
    popa
    ret
    offset_is 0x67E4
