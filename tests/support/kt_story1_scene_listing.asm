; STORY1's scene code, from 06F2h to the data at 0B47h.
%ifnmacro offset_is
    ; assembled alone: the library and the scene macros before it (the
    ; tests put them at an overlay's values before this text, which skips
    ; this block)
    %include "kt_story_library_listing.asm"
    %include "kt_story_scene_macros.asm"
%endif

    gap_to 06F2h
; STORY1 scene code (with the scene macros)
s1_06f2:
    call save_regs
    call reset_rec
    mov word [cs:0],08ACh
    mov byte [cs:329Eh],0
    mov cx,0FFFFh
    mov dx,0FFFFh
    svc 9
    retf
    svc_9_19_a 0712h
s1_0729:
    offset_is 0729h
    call reset_short
    mov word [cs:0],086Fh
    mov byte [cs:329Dh],0
    mov bl,1
    svc 0Ah
    ret
s1_0742:
    offset_is 0742h
    mov bl,1
    svc 0Ah
    ret
s1_074b:
    offset_is 074Bh
    mov bl,0
    svc 0Ah
    ret
s1_0754:
    offset_is 0754h
    call reset_short
    svc 8
    ret
s1_075e:
    offset_is 075Eh
    call reset_short
    svc 0Fh
    dscs
    mov bx,0BE6h
    mov cx,3
    mov dx,0BDBh
    svc 0Eh
    svc 15h
    push ds
    push dx
    dscs
    mov dx,0C27h
    svc 11h
    pop dx
    pop ds
    svc 12h
    mov bl,2Fh
    mov bh,0
    mov dl,18h
    mov cx,[cs:60h]
    add cx,46h
    mov di,[cs:62h]
    svc 10h
    push bx
    push dx
    db 32h,0F6h ; xor dh,dh
    mov bx,14h
    svc 16h
    pop dx
    pop bx
    mov dl,1
    svc 6
    mov dl,1
    svc 4Ch
    mov bx,[cs:60h]
    mov di,[cs:62h]
    mov cx,4
    mov dx,80h
    svc 1Bh
    ret
s1_07e6:
    offset_is 07E6h
    call save_regs
    call dispatch
    call s1_0990
    mov dx,1
    svc 4Dh
    mov dl,1
    svc 2Bh
    db 32h,0D2h ; xor dl,dl
    mov [cs:64h],dl
    svc 27h
    mov cx,4
    mov dx,90h
    svc 4
    db 33h,0C9h ; xor cx,cx
    mov dx,0C0h
    svc 2
    start_services 0B4Ch, 0C43h, 0C1Dh, 06CCh
    mov word [cs:0],0865h
    retf
    main_routine 0865h, s1_0990
s1_086f:
    offset_is 086Fh
    call save_regs
    call dispatch
    call s1_0990
    mov al,[cs:329Dh]
    shr al,2
    mov ah,6
    mul ah
    mov bh,07h
    mov bl,06h
    mov cx,ax
    db 33h,0D2h ; xor dx,dx
    mov si,0Fh
    mov di,2Eh
    svc 0Ch
    offset_is 0897h
    inc byte [cs:329Dh]
    cmp byte [cs:329Dh],8
    jbe .out
    mov word [cs:0],0865h
.out:
    retf
s1_08ac:
    offset_is 08ACh
    call save_regs
    call dispatch
    call s1_0990
    cmp byte [cs:32A1h],1
    je .records
    cmp byte [cs:329Eh],10h
    jb .records
    mov bh,0C0h
    mov bl,49h
    mov cx,16Eh
    mov dl,0FFh
    mov di,15Fh
    svc 10h
    offset_is 08D7h
    cmp di,0FFFFh
    je .records
    mov byte [es:di+11h],2
    mov byte [es:di+1Ah],2
    mov dl,0FFh
    mov di,15Fh
    mov bh,40h
    mov bl,49h
    mov cx,146h
    svc 10h
    offset_is 08F8h
    cmp di,0FFFFh
    je .records
    mov byte [es:di+11h],2
    mov byte [es:di+1Ah],2
    mov byte [cs:32A1h],1
.records:
    mov si,3292h
    mov ax,[cs:329Fh]
    cmp ax,0FFFFh
    je .steps
    shl ax,2
    db 03h,0F0h ; add si,ax
    inc word [cs:329Fh]
    mov cx,[cs:si]
    mov dx,[cs:si+2]
    cmp cx,8000h
    jne .call45
    mov word [cs:329Fh],0
    mov si,3292h
    mov cx,[cs:si]
    mov dx,[cs:si+2]
.call45:
    svc 2Dh
    offset_is 0947h
    push bx
    push dx
    db 32h,0F6h ; xor dh,dh
    mov bx,16h
    svc 16h
    offset_is 0954h
    pop dx
    pop bx
.steps:
    dscs
    mov al,[cs:329Eh]
    mov ah,0
    shr ax,1
    shl ax,1
    mov si,31D2h
    db 03h,0F0h ; add si,ax
    mov si,[cs:si]
    cmp si,0FFFFh
    jne .more
    mov word [cs:0],0865h
    db 33h,0C9h ; xor cx,cx
    db 33h,0D2h ; xor dx,dx
    svc 2Dh
    offset_is 0982h
    jmp short .out
.more:
    svc 2Ah
    offset_is 098Ah
    inc byte [cs:329Eh]
.out:
    retf
s1_0990:
    offset_is 0990h
    pusha
    push ds
    push es
    dscs
    call svc44
    pop es
    pop ds
    popa
    ret
s1_099e:
    text_scene_head 099Eh, 0C11h, 0C05h, 0A6Ah, 0A0h
    text TEXT1,14h,0110h,6,0305h,0A11h
    text TEXT2,32h,030Fh,8,0103h,0A31h
    text TEXT3,14h,0311h,4,0303h,0A51h
    text_scene_tail 0A5Fh
s1_0a6a:
    ring_event 0A6Ah, X-2, X-4A2h, X-0A2h, 0B47h, 0B49h, 0B4Bh, 0AFh
    offset_is 0B47h
