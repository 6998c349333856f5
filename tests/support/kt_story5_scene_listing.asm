; STORY5's scene code, from the handlers at 0708h to the data at 0F53h (the
; library's macros of kt_story_library_listing.asm at this overlay's values).
%ifnmacro offset_is
    ; assembled alone: the library and the scene macros before it (the
    ; tests put them at an overlay's values before this text, which skips
    ; this block)
    %include "kt_story_library_listing.asm"
    %include "kt_story_scene_macros.asm"
%endif

    gap_to 0708h
; The two handlers of services 67 and 22: start, BL, CX, DX.
%macro s5_67_22 4
    offset_is %1
    call save_regs
    call reset_rec
    mov cx,%3
    mov dx,%4
    mov bl,%2
    svc 43h
    push bx
    push dx
    db 32h,0F6h ; xor dh,dh
    mov bx,11h
    svc 16h
    pop dx
    pop bx
    retf
%endmacro
    s5_67_22 0708h,0,40h,7
    s5_67_22 072Ch,1,5Ch,1Eh
    offset_is 0750h
; 0750h-07B3h: bytes that no routine of the overlay reaches
    gap_to 07B4h
s5_07b4:
    call save_regs
    mov byte [cs:363Ch],1
    retf
s5_07be:
    offset_is 07BEh
    call save_regs
    mov byte [cs:363Ch],0
    retf
s5_07c8:
    offset_is 07C8h
    call save_regs
    call reset_rec
    mov word [cs:0],09A5h
    mov dl,1
    mov [cs:82h],dl
    svc 27h
    mov cx,0FFFFh
    mov dx,0FFFFh
    svc 9
    svc 20h
    mov dl,0
    svc 2Bh
    mov bl,0
    svc 0Ah
    dscs
    mov dx,11EAh
    svc 1Dh
    mov bx,1203h
    mov cx,5
    mov dx,11F5h
    svc 0Eh
    mov si,0704h
    call svc0
    db 33h,0C9h ; xor cx,cx
    mov dx,80h
    svc 4
    db 33h,0C9h ; xor cx,cx
    db 33h,0D2h ; xor dx,dx
    svc 2
    mov cx,1
    mov dx,0FFFFh
    svc 32h
    svc 7
    svc 0Fh
    svc 28h
    svc 21h
    svc 1Fh
    retf
s5_0866:
    offset_is 0866h
    call save_regs
    call reset_rec
    mov word [cs:0],09A5h
    mov dl,2
    mov [cs:82h],dl
    svc 27h
    svc 20h
    pusha
    push ds
    push es
    dscs
    mov si,1211h
    svc 0Dh
    pop es
    pop ds
    popa
    push ds
    push dx
    dscs
    mov dx,1298h
    svc 11h
    pop dx
    pop ds
    svc 12h
    mov si,0706h
    call svc0
    mov cx,10h
    mov dx,80h
    svc 4
    db 33h,0C9h ; xor cx,cx
    db 33h,0D2h ; xor dx,dx
    svc 2
    mov cx,1
    mov dx,1
    svc 32h
    mov bl,1
    svc 0Ah
    svc 7
    mov dl,1
    svc 4Ah
    mov dl,1
    svc 6
    mov dl,1
    svc 4Ch
    mov dl,0
    svc 2Bh
    mov ax,0Fh
    offset_is 0909h
    call call_host
    svc 28h
    svc 21h
    svc 1Fh
    retf
s5_091f:
    offset_is 091Fh
    call save_regs
    call dispatch
    mov dx,1
    svc 4Dh
    mov dl,0
    svc 2Bh
    mov dl,0
    mov [cs:82h],dl
    svc 27h
    mov bl,1
    svc 0Ah
    call s5_0c25
    start_services 1155h,12C0h,128Eh,06EAh
    mov word [cs:0],09A5h
    mov cx,4
    mov dx,90h
    svc 4
    db 33h,0C9h ; xor cx,cx
    db 33h,0D2h ; xor dx,dx
    svc 2
    retf
s5_09a5:
    offset_is 09A5h
    call save_regs
    call dispatch
    call s5_0c25
    cmp byte [cs:82h],0
    jne .out
    cmp byte [cs:363Ch],1
    jne .out
    mov al,[cs:363Dh]
    inc al
    and al,3Fh
    mov [cs:363Dh],al
    cmp al,1
    jne .out
    mov bx,404Dh
    mov cx,238h
    db 33h,0FFh ; xor di,di
    mov dl,0FFh
    svc 10h
    cmp di,strict word 0FFFFh
    je .out
    mov byte [es:di+12h],0FFh
    mov dl,0FFh
    mov di,140h
    mov cx,2C4h
    mov bx,0C04Dh
    svc 10h
    cmp di,strict word 0FFFFh
    je .out
    mov byte [es:di+12h],0FFh
.out:
    offset_is 0A05h
    retf
s5_0a06:
    offset_is 0A06h
    call save_regs
    mov byte [cs:363Eh],1
    svc 20h
    dscs
    mov bx,1282h
    mov cx,0
    mov dx,1276h
    svc 0Eh
    mov word [cs:2],0B43h
    mov dl,1
    svc 2Fh
    mov cx,10h
    mov dx,80h
    svc 4
    svc 7
    svc 4Bh
    svc 30h
    svc 1Fh
    mov cx,78h
.clock:
    push cx
    svc 30h
    inc byte [cs:363Eh]
    pop cx
    offset_is 0A6Bh
    loop .clock
    text TEXT1,14h,0213h,0,0305h
    text TEXT2,32h,0105h,1Ch,0103h
    text TEXT3,14h,0411h,4,0303h
    text TEXT4,32h,0213h,0,0103h
    text TEXT5,14h,030Fh,8,0303h
    offset_is 0B0Dh
    text TEXT6,32h,0107h,18h,0103h
    wait_frames 14h,0B38h
    mov dl,0
    svc 2Fh
    retf
    ring_event 0B43h,0524h,84h,484h,0C20h,0C22h,0C24h,9Fh
    offset_is 0C20h
    dw 0,0
    db 0
s5_0c25:
    offset_is 0C25h
    dscs
    call s5_0c39
    call s5_0c70
    call s5_0cb4
    call s5_0cf2
    call s5_0ecd
    ret
s5_0c39:
    offset_is 0C39h
    cmp byte [cs:82h],0
    jne .done
    inc byte [cs:3631h]
    and byte [cs:3631h],0Fh
    db 32h,0E4h ; xor ah,ah
    mov al,[cs:3631h]
    shr ax,2
    db 8Ah,0D8h ; mov bl,al
    mov dl,0FFh
    mov cx,1
.pass:
    push cx
    push dx
    mov bh,5
    svc 36h
    pop dx
    dec dl
    add bl,4
    pop cx
    offset_is 0C6Dh
    loop .pass
.done:
    ret
s5_0c70:
    offset_is 0C70h
    cmp byte [cs:82h],2
    jne .done
    inc byte [cs:3632h]
    cmp byte [cs:3632h],28h
    jb .lookup
    mov byte [cs:3632h],0
.lookup:
    db 32h,0E4h ; xor ah,ah
    mov al,[cs:3632h]
    shr ax,1
    mov si,12CBh
    db 03h,0F0h ; add si,ax
    mov bl,[cs:si]
    mov cx,0Ch
    mov dl,0FFh
.pass:
    push cx
    push dx
    mov bh,3
    svc 36h
    pop dx
    dec dl
    add bl,6
    pop cx
    offset_is 0CB1h
    loop .pass
.done:
    ret
s5_0cb4:
    offset_is 0CB4h
    cmp byte [cs:82h],1
    jne .done
    inc byte [cs:3633h]
    cmp byte [cs:3633h],3
    je .third
    jmp near .other
.third:
    mov byte [cs:3633h],0
    mov cx,[cs:7Eh]
    mov dx,[cs:80h]
    svc 9
    ret
.other:
    mov cx,[cs:7Eh]
    mov dx,600h
    svc 9
.done:
    ret
; leg record of the path index: BX = 130Bh + 8 x the leg byte at 12DFh + index
%macro s5_leg 0
    mov si,[cs:3634h]
    mov bl,[cs:si+12DFh]
    db 32h,0FFh ; xor bh,bh
    shl bx,3
    add bx,strict word 130Bh
%endmacro
s5_0cf2:
    offset_is 0CF2h
    cmp byte [cs:82h],2
    je .go
    jmp near .done
.go:
    cmp byte [cs:363Eh],0
    jne .clock
    jmp near .free
.clock:
    mov word [cs:3634h],0
    call s5_0e3c
    s5_leg
    mov cx,[cs:7Eh]
    mov dx,[cs:80h]
    mov ax,40h
    sub al,[cs:363Eh]
    jb .stand
    shr ax,4
    db 03h,0C8h ; add cx,ax
.stand:
    cmp cx,[cs:bx+4]
    jae .again
    mov dx,[cs:80h]
    svc 2
    svc 9
    inc word [cs:3638h]
    ret
.again:
    sub cx,[cs:bx+4]
    jmp short .new
.free:
    call s5_0e3c
    s5_leg
    mov cx,[cs:7Eh]
    and cx,0FFFCh
    add cx,4
    mov dx,[cs:80h]
    cmp cx,[cs:bx+4]
    jae .next
    jmp near .same
.next:
    sub cx,[cs:bx+4]
    inc word [cs:3634h]
    cmp word [cs:3634h],1Ch
    jne .new
    pusha
    push ds
    push es
    mov dl,7
    svc 13h
    svc 15h
    push ds
    push dx
    mov dx,12A4h
    dscs
    svc 11h
    pop dx
    pop ds
    svc 12h
    mov byte [cs:3632h],0
    pop es
    pop ds
    popa
.new:
    cmp word [cs:3634h],2Bh
    jbe .leg
    mov word [cs:3634h],1Dh
.leg:
    s5_leg
    add cx,[cs:bx]
    mov dx,[cs:bx+2]
    svc 2
    svc 9
    mov cx,[cs:7Eh]
    and cx,0FFFCh
    add cx,4
    mov dx,[cs:80h]
    svc 37h
    mov word [cs:3638h],0
    ret
.same:
    mov dx,[cs:80h]
    svc 2
    svc 9
    inc word [cs:3638h]
.done:
    ret
s5_0e3c:
    offset_is 0E3Ch
    pusha
    push ds
    push es
    dscs
    mov si,138Bh
    mov al,[cs:363Ah]
    call s5_0e81
    inc byte [cs:363Ah]
    cmp byte [cs:363Ah],1Dh
    jb .b
    offset_is 0E5Ah
    mov byte [cs:363Ah],0
.b:
    mov si,1475h
    mov al,[cs:363Bh]
    call s5_0e81
    inc byte [cs:363Bh]
    cmp byte [cs:363Bh],1Ah
    jb .out
    mov byte [cs:363Bh],0
.out:
    pop es
    pop ds
    popa
    ret
s5_0e81:
    offset_is 0E81h
    cmp al,3
    jb .anim
    cmp al,8
    ja .anim
    cmp word [cs:80h],240h
    jne .anim
    cmp word [cs:7Eh],64h
    jb .call
    cmp word [cs:7Eh],0F0h
    jb .anim
    cmp word [cs:7Eh],154h
    ja .anim
.call:
    push ax
    push bx
    push dx
    db 32h,0F6h ; xor dh,dh
    mov bx,16h
    svc 16h
    pop dx
    pop bx
    pop ax
.anim:
    db 32h,0E4h ; xor ah,ah
    shl ax,1
    db 03h,0F0h ; add si,ax
    mov si,[cs:si]
    svc 29h
    ret
s5_0ecd:
    offset_is 0ECDh
    cmp byte [cs:82h],2
    jne .done
    mov si,[cs:3634h]
    mov bl,[cs:si+12DFh]
    db 32h,0FFh ; xor bh,bh
    shl bx,1
    mov bx,[cs:bx+0F53h]
    mov ax,[cs:3638h]
.walk:
    cmp word [cs:bx],strict word 0FFFFh
    je .done
    cmp [cs:bx],ax
    jne .next
    cmp byte [cs:363Fh],1
    jne .draw
    jmp near .next
.draw:
    pusha
    push ds
    push es
    mov ax,[cs:bx+2]
    mov cx,[cs:bx+4]
    add cx,[cs:7Eh]
    mov di,[cs:bx+6]
    add di,[cs:80h]
    mov bh,40h
    db 8Ah,0D8h ; mov bl,al
    cmp al,2Fh
    jne .ff
    mov dl,18h
    jmp short .one
.ff:
    mov dl,0FFh
.one:
    push ax
    svc 10h
    pop ax
    cmp al,2Fh
    jne .back
    mov dl,0FFh
    mov bx,4031h
    add di,0Fh
    svc 10h
    mov byte [cs:363Fh],1
.back:
    pop es
    pop ds
    popa
.next:
    add bx,8
    offset_is 0F50h
    jmp short .walk
.done:
    ret
    offset_is 0F53h
