; The macros the scene listings write with: svc n, dscs, text, the ring
; event, the scene with texts, and STORY1's own.

%macro svc 1
    mov ax,%1
    call call_host
%endmacro
%macro dscs 0
    mov ax,cs
    mov ds,ax
%endmacro
; One call of the text service: registers saved, DS = CS, SI, DI (long
; form), BX, CX, DX; where a sixth is given, the call's return point.
%macro text 5-6
    pusha
    push ds
    push es
    dscs
    mov si,%1
    db 0C7h,0C7h
    dw %2
    mov bx,%3
    mov cx,%4
    mov dx,%5
    svc 40h
%if %0 > 5
    offset_is %6
%endif
    pop es
    pop ds
    popa
%endmacro
; %1 one-frame waits (service 48, CX saved around each); %2 the offset of
; the loop's LOOP.
%macro wait_frames 2
    mov cx,%1
%%w:
    push cx
    svc 30h
    pop cx
    offset_is %2
    loop %%w
%endmacro
; The middle of a start routine: service 13 (SI), with DS and DX saved
; services 24 and 17 (DX each), service 18, service 0 (SI).
%macro start_services 4
    pusha
    push ds
    push es
    dscs
    mov si,%1
    svc 0Dh
    pop es
    pop ds
    popa
    push ds
    push dx
    dscs
    mov dx,%2
    svc 18h
    mov dx,%3
    svc 11h
    pop dx
    pop ds
    svc 12h
    mov si,%4
    call svc0
%endmacro
; The scene with texts at %1 (service 14's BX and DX, the event entry it
; sets, service 4's DX) up to its texts, and from its texts on (the offset
; of its last loop jump).
%macro text_scene_head 5
    offset_is %1
    call save_regs
    svc 20h
    dscs
    mov bx,%2
    mov cx,0
    mov dx,%3
    svc 0Eh
    mov word [cs:2],%4
    mov dl,1
    svc 2Fh
    mov cx,10h
    mov dx,%5
    svc 4
    svc 7
    svc 4Bh
    svc 1Fh
    wait_frames 78h, %1+54h
%endmacro
%macro text_scene_tail 1
    wait_frames 14h, %1
    db 32h,0D2h ; xor dl,dl
    svc 2Fh
    retf
%endmacro
; The strip animation at %1: phase byte, first cell, cells, first slot. The
; phase steps 0-3; its half picks one of two frames 140h apart, cells 280h
; apart.
%macro strip_cells 5
    offset_is %1
    inc byte [cs:%2]
    and byte [cs:%2],3
    db 32h,0E4h ; xor ah,ah
    db 2Eh,8Ah,06h ; mov al,[cs:phase] (long form)
    dw %2
    db 0C0h,0E8h,01h ; shr al,1 (long form)
    mov dx,140h
    mul dx
    mov dl,%5
    mov si,%3
    db 03h,0F0h ; add si,ax
    mov cx,%4
    offset_is %1+24h
%%cell:
    push dx
    push si
    svc 25h
    offset_is %1+2Ch
    pop si
    add si,280h
    pop dx
    dec dl
    offset_is %1+34h
    loop %%cell
    ret
%endmacro
; The three-part animation at %1: phase byte (0-11), three tables of three
; words, their slots.
%macro three_cells 8
    offset_is %1
    inc byte [cs:%2]
    cmp byte [cs:%2],0Ch
    jne %%go
    mov byte [cs:%2],0
%%go:
    db 32h,0E4h ; xor ah,ah
    mov al,[cs:%2]
    shr ax,2
    shl ax,1
    push ax
    mov si,%3
    db 03h,0F0h ; add si,ax
    mov si,[cs:si]
    mov dl,%6
    svc 25h
    offset_is %1+2Fh
    pop ax
    push ax
    mov si,%4
    db 03h,0F0h ; add si,ax
    mov si,[cs:si]
    mov dl,%7
    svc 25h
    offset_is %1+41h
    pop ax
    push ax
    mov si,%5
    db 03h,0F0h ; add si,ax
    mov si,[cs:si]
    mov dl,%8
    svc 25h
    offset_is %1+53h
    pop ax
    ret
%endmacro
; The ring event routine: its start, the ring counter, the two ring tables,
; the single sprite's x, y and step, its y limit; then the ring's centre x
; (28h when not given) and 1 where service 3 picks the single sprite.
%macro ring_event 8-10 28h,0
    offset_is %1
    call save_regs
    db 0Ah,0C0h ; or al,al
    jz %%go
    jmp %%out
%%go:
    cmp word [cs:%2],78h
    jae %%count
    inc word [cs:%2]
%%count:
    cmp word [cs:%2],27h
    ja %%single
    mov ax,[cs:%2]
    shl ax,2
    and ax,0FFh
    mov bx,[cs:%2]
    shr bx,1
    and bx,strict word 3
    inc bx
    mov cx,12
%%ring:
    push ax
    push cx
    mov bp,ax
    shl bp,2
    add bp,strict word %3
    mov di,[cs:%2]
    shl di,2
    add di,strict word %4
    mov ax,[cs:bp]
    mov dx,[cs:di]
    imul dx
    mov cx,dx
    mov ax,[cs:bp+2]
    mov dx,[cs:di+2]
    imul dx
    add cx,strict word %9
    add dx,strict word 52h
    svc 3Dh
    offset_is %1+72h
    pop cx
    pop ax
    add ax,15h
    and ax,0FFh
    offset_is %1+7Ah
    loop %%ring
    retf
%%single:
    test word [cs:%2],3
    jnz %%draw
    cmp byte [cs:%7],0Ah
    je %%draw
    cmp word [cs:%6],64h
    je %%step
    cmp word [cs:%6],%8
    jne %%draw
%%step:
    inc byte [cs:%7]
%%draw:
%if %10
    mov bl,[cs:%7]
    add bl,6
    svc 3
    offset_is %1+0B2h
    mov word [cs:%5],32h
    cmp cx,28h
    jb %%left
    add bl,0Bh
    mov word [cs:%5],1Eh
%%left:
    mov bh,0
    mov cx,[cs:%5]
    mov dx,[cs:%6]
    svc 3Dh
    offset_is %1+0DAh
%else
    mov bl,[cs:%7]
    mov bh,0
    add bx,6
    mov cx,[cs:%5]
    mov dx,[cs:%6]
    svc 3Dh
    offset_is %1+0BEh
%endif
    cmp word [cs:%2],34h
    jbe %%out
%if %10 == 0
    offset_is %1+0C6h
%endif
    add word [cs:%6],2
    cmp word [cs:%6],%8
    jb %%out
    mov word [cs:%6],%8
%%out:
    retf
%endmacro
