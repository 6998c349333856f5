; The installation's routines at their offsets: the board's set-up
; (3F11h), its probe write (3F35h) and search of the four bases (3FDEh),
; the byte and word printers (4173h, 4433h) and the number reader (4409h),
; every stated offset asserted with offset_is.
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif

    gap_to 3F11h
    offset_is 3F11h
init_board:
    mov ax,cs
    mov es,ax
    cmp byte [0x31A3],0
    jz .done
    call 0x088C              ; clear_song_state
    offset_is 3F1Fh
    call 0x0919              ; init_chip
    offset_is 3F22h
    mov dx,0x07BF
    call 0x2107              ; write_opna
    offset_is 3F28h
    call 0x09C0              ; the song stop's entry
    offset_is 3F2Bh
    call 0x201D              ; timer_init
    offset_is 3F2Eh
    mov al,[0x0113]
    call 0x4262              ; unmask_board_irq
    offset_is 3F34h
.done:
    ret
    offset_is 3F35h          ; probe_write: AH = register, AL = value
    pushf
    mov cx,100h
    cli
    offset_is 3F3Ah
    loop $
    mov dx,0088h
    xchg ah,al
    out dx,al                ; 0088h, 0188h, 0288h, 0388h
    inc dh
    out dx,al
    inc dh
    out dx,al
    inc dh
    out dx,al
    xchg ah,al
    mov cx,100h
    offset_is 3F50h
    loop $
    mov dx,008Ah
    out dx,al                ; 008Ah, 018Ah, 028Ah, 038Ah
    inc dh
    out dx,al
    inc dh
    out dx,al
    inc dh
    out dx,al
    popf
    ret
    offset_is 3F61h
    gap_to 3FDEh
    offset_is 3FDEh          ; scan_opna: CF clear and DX = the base when found
    mov cx,4
    mov dx,0088h
.base:
    add dx,4
    in al,dx                 ; base + 4
    mov ah,al
    add dx,2
    in al,dx                 ; base + 6
    and al,ah
    sub dx,6
    inc al
    jz .next                 ; both read FFh
    mov al,0FFh
    out dx,al                ; register FFh
    add dx,2
    push cx
    mov cx,100h
    offset_is 4001h
    loop $
    pop cx
    in al,dx                 ; base + 2
    sub dx,2
    dec al
    jnz .next
    clc
    ret
.next:
    ; DX + 100h in the two-byte form INC DH: the form that puts the LOOP at
    ; its polling point 4010h (ADD DX,100h would put it at 4012h)
    inc dh
    offset_is 4010h
    loop .base
    stc
    ret
    gap_to 4173h
    offset_is 4173h          ; print_byte
    xor ah,ah
    mov dl,100
    call digit
    offset_is 417Ah
    mov dl,10
    call digit
    offset_is 417Fh
    add al,30h
    mov ah,02h
    mov dl,al
    int 21h
    ret
    offset_is 4188h
digit:
    mov dh,30h
.sub:
    sub al,dl
    jb .out
    inc dh
    offset_is 4190h
    jmp .sub
.out:
    add al,dl
    cmp ah,0
    jnz .print
    cmp dh,30h
    jz .done
.print:
    push dx
    push ax
    mov ah,02h
    mov dl,dh
    int 21h
    pop ax
    pop dx
    mov ah,1
    inc di
.done:
    ret
    gap_to 4409h
    offset_is 4409h          ; read_number
    xor bx,bx
    lodsb
    sub al,30h
    cmp al,0Ah
    jae .none
    mov bl,al
.next:
    lodsb
    sub al,30h
    cmp al,0Ah
    jae .end
    add bl,bl
    mov ah,bl
    shl bl,1
    shl bl,1
    add bl,ah
    add bl,al
    offset_is 4427h
    jmp .next
.end:
    mov al,bl
    dec si
    clc
    ret
.none:
    dec si
    xor al,al
    stc
    ret
    offset_is 4433h          ; print_word
    xor dh,dh
    mov bx,10000
    call wdigit
    offset_is 443Bh
    mov bx,1000
    call wdigit
    offset_is 4441h
    mov bx,100
    call wdigit
    offset_is 4447h
    mov bx,10
    call wdigit
    offset_is 444Dh
    add al,30h
    mov ah,02h
    mov dl,al
    int 21h
    ret
    offset_is 4456h
wdigit:
    mov dl,30h
.sub:
    sub ax,bx
    jb .out
    inc dl
    offset_is 445Eh
    jmp .sub
.out:
    add ax,bx
    or dh,dh
    jnz .print
    cmp dl,30h
    jz .done
.print:
    push ax
    push dx
    mov ah,02h
    int 21h
    pop dx
    pop ax
    mov dh,1
    inc di
.done:
    ret
