; STORY9's scene code, from 0702h to the data at 0CFDh.
%ifnmacro offset_is
    ; assembled alone: the library and the scene macros before it (the
    ; tests put them at an overlay's values before this text, which skips
    ; this block)
    ; at this overlay's Japanese values where the stand-ins do not fit
    %define TBX1 010Ah
    %define TBX5 0105h
    %include "kt_story_library_listing.asm"
    %include "kt_story_scene_macros.asm"
%endif

    gap_to 0702h
; STORY9 scene code
s9_0702:
    call save_regs
    call reset_rec
    mov dl,7
    svc 13h
    db 33h,0C9h ; xor cx,cx
    mov dx,10h
    svc 9
    retf
    gap_to 073Bh
s9_073b:
    call save_regs
    call reset_rec
    mov dl,1
    mov [cs:64h],dl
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
    mov dx,0D8Eh
    svc 1Dh
    mov si,06FEh
    call svc0
    db 33h,0C9h ; xor cx,cx
    mov dx,90h
    svc 4
    db 33h,0C9h ; xor cx,cx
    db 33h,0D2h ; xor dx,dx
    svc 2
    mov cx,0FFFFh
    mov dx,1
    svc 32h
    svc 7
    svc 0Fh
    svc 28h
    svc 21h
    svc 1Fh
    retf
s9_07c3:
    offset_is 07C3h
    call save_regs
    call reset_rec
    mov dl,2
    mov [cs:64h],dl
    svc 27h
    mov cx,0FFFFh
    mov dx,0FFFFh
    svc 9
    svc 13h
    svc 20h
    mov dl,0
    svc 2Bh
    mov bl,0
    svc 0Ah
    db 8Ch,0CAh ; mov dx,cs
s9_0800:
    offset_is 0800h
    db 8Eh,0DAh ; mov ds,dx
    mov dx,0D98h
    svc 1Dh
    mov si,0700h
    call svc0
    mov cx,24h
    mov dx,0A0h
    svc 4
    db 33h,0C9h ; xor cx,cx
    mov dx,5C0h
    svc 2
    mov cx,0FFFFh
    mov dx,0FFFFh
    svc 32h
    svc 7
    push ds
    push dx
    dscs
    mov dx,0E2Fh
    svc 11h
    pop dx
    pop ds
    svc 12h
    svc 0Fh
    svc 28h
    svc 21h
    svc 1Fh
    retf
s9_086a:
    offset_is 086Ah
    cmp word [cs:60h],0
    jz .x
    jmp .out
.x:
    cmp word [cs:62h],10h
    jz .go
    jmp .out
.go:
    call reset_short
%assign k 1
%rep 18
    mov bx,0201h
    mov cx,13h
    mov dx,0Ch
    mov si,0Ch
    db 0C7h,0C7h ; mov di,imm16 (long form)
    dw k
    svc 0Ch
%assign k k+1
%endrep
    svc 0Fh
    svc 8
    dscs
    mov bx,0DAFh
    mov cx,3
    mov dx,0DA2h
    svc 0Eh
    mov bx,0DC9h
    mov cx,4
    mov dx,0DBCh
    svc 0Eh
    mov bx,0DE3h
    mov cx,5
    mov dx,0DD6h
    svc 0Eh
    svc 15h
    push ds
    push dx
    mov dx,0E26h
    dscs
    svc 11h
    pop dx
    pop ds
    svc 12h
    text TEXT1,14h,TBX1,12h,0C03h
    text TEXT2,14h,0112h,2,0303h
    text TEXT3,32h,0113h,0,0103h
    text TEXT4,14h,0212h,2,0303h
    text TEXT5,32h,TBX5,1Ch,0103h
    text TEXT6,14h,0311h,4,0303h
    text TEXT7,32h,0103h,20h,0103h
    text TEXT8,14h,0312h,2,0303h
    text TEXT9,14h,010Bh,10h,0303h
    mov dl,18h
    mov bx,402Fh
    mov cx,[cs:60h]
    add cx,strict word 28h
    mov di,[cs:62h]
    add di,50h
    svc 10h
    mov dl,1
    svc 6
    mov dl,1
    svc 4Ch
    mov bx,[cs:60h]
    mov di,[cs:62h]
    mov cx,28h
    mov dx,80h
    svc 1Bh
.out:
    ret
s9_0bcc:
    offset_is 0BCCh
    call save_regs
    call dispatch
    mov dx,1
    svc 4Dh
    mov dl,0
    svc 2Bh
    db 32h,0D2h ; xor dl,dl
    mov [cs:64h],dl
    svc 27h
    call s9_0c55
    pusha
    push ds
    push es
    mov si,0CFDh
    dscs
    mov ax,0Dh
s9_0c00:
    offset_is 0C00h
    call call_host
    pop es
    pop ds
    popa
    push ds
    push dx
s9_0c08:
    offset_is 0C08h
    mov dx,cs
    mov ds,dx
    mov dx,0E4Bh
s9_0c0f:
    offset_is 0C0Fh
    svc 18h
    mov dx,0E1Ch
    svc 11h
    pop dx
    pop ds
    svc 12h
    mov si,06CCh
    call svc0
    mov word [cs:0],0C4Bh
    mov cx,4
    mov dx,90h
    svc 4
s9_0c3f:
    offset_is 0C3Fh
    db 33h,0C9h ; xor cx,cx
    mov dx,540h
    svc 2
    retf
    main_routine 0C4Bh, s9_0c55
s9_0c55:
    offset_is 0C55h
    pusha
    push ds
    push es
    dscs
    call svc44
    call s9_0c69
    call s9_0ca0
    pop es
    pop ds
    popa
    ret
s9_0c69:
    offset_is 0C69h
    inc byte [cs:32A8h]
    and byte [cs:32A8h],3
    db 2Eh,8Ah,06h ; mov al,[cs:32A8h] (modrm form)
    dw 32A8h
    shr al,1
    db 32h,0E4h ; xor ah,ah
    mov dx,140h
    mul dx
    mov dl,0F6h
    mov si,1DA8h
    db 03h,0F0h ; add si,ax
    mov cx,4
.pass:
    push dx
    push si
    svc 25h
    pop si
    add si,280h
    pop dx
    sub dl,1
    offset_is 0C9Dh
    loop .pass
    ret
s9_0ca0:
    offset_is 0CA0h
    inc byte [cs:32A9h]
    cmp byte [cs:32A9h],0Ch
    jne .frame
    mov byte [cs:32A9h],0
.frame:
    mov al,[cs:32A9h]
    db 32h,0E4h ; xor ah,ah
    shr ax,2
    shl ax,1
    push ax
    mov si,0E56h
    db 03h,0F0h ; add si,ax
    mov si,[cs:si]
    mov dl,0F2h
    svc 25h
    pop ax
    push ax
    mov si,0E5Ch
    db 03h,0F0h ; add si,ax
    mov si,[cs:si]
    mov dl,0F1h
    svc 25h
    pop ax
    push ax
    mov si,0E62h
    db 03h,0F0h ; add si,ax
    mov si,[cs:si]
    mov dl,0F0h
    svc 25h
    pop ax
    ret
    gap_to 0CF5h
s9_0cf5:
    call save_regs
    retf
