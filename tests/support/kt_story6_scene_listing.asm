; STORY6's scene code, from the sequence handlers at 071Ch to the variables
; at 0C82h (the library's macros of kt_story_library_listing.asm at this overlay's values).
%ifnmacro offset_is
    ; assembled alone: the library and the scene macros before it (the
    ; tests put them at an overlay's values before this text, which skips
    ; this block)
    ; at this overlay's Japanese values where the stand-ins do not fit
    %define TBX1 0104h
    %define TBX5 0101h
    %include "kt_story_library_listing.asm"
    %include "kt_story_scene_macros.asm"
%endif

    gap_to 071Ch
%macro seq_handler 2
    offset_is %1
    call save_regs
    call reset_rec
    mov byte [cs:%2],1
    mov word [cs:0],097Ah
    push bx
    push dx
    db 32h,0F6h ; xor dh,dh
    mov bx,1Eh
    svc 16h
    offset_is %1+20h
    pop dx
    pop bx
    retf
%endmacro
    seq_handler 071Ch,1CCEh
    seq_handler 073Fh,1CCFh
    seq_handler 0762h,1CD0h
    seq_handler 0785h,1CD1h
    seq_handler 07A8h,1CD2h
s6_07cb:
    offset_is 07CBh
    call save_regs
    svc 26h
    offset_is 07D4h
    mov [cs:6Eh],dl
    cmp byte [cs:6Eh],1
    jne .go
    jmp .out
.go:
    call reset_rec
    offset_is 07E7h
    mov dl,1
    mov [cs:6Eh],dl
    svc 27h
    offset_is 07F4h
    mov cx,0FFFFh
    mov dx,0FFFFh
    svc 9
    mov dl,7
    svc 13h
    svc 20h
    offset_is 080Eh
    dscs
    mov dx,0D16h
    svc 1Dh
    offset_is 081Bh
    mov bx,0D2Eh
    mov cx,3
    mov dx,0D21h
    svc 0Eh
    mov bx,0D48h
    mov cx,4
    mov dx,0D3Bh
    svc 0Eh
    mov bx,0D62h
    mov cx,5
    mov dx,0D55h
    svc 0Eh
    offset_is 0848h
    mov si,06FCh
    call svc0
    mov cx,28h
    mov dx,50h
    svc 4
    mov cx,28h
    mov dx,0C0h
    svc 2
    offset_is 0866h
    svc 7
    svc 0Fh
    svc 28h
    svc 21h
    svc 15h
    offset_is 0884h
    push ds
    push dx
    dscs
    mov dx,0DA5h
    svc 11h
    offset_is 0893h
    pop dx
    pop ds
    svc 12h
    svc 1
    offset_is 08A1h
    mov [cs:6Ah],cx
    mov [cs:6Ch],dx
    mov dl,18h
    mov bx,2Fh
    mov cx,[cs:6Ah]
    add cx,strict word 46h
    mov di,[cs:6Ch]
    add di,0DCh
    svc 10h
    offset_is 08C8h
    mov dl,1
    svc 4Ch
    mov di,0C0h
    mov bx,28h
    mov cx,28h
    mov dx,50h
    svc 1Bh
    offset_is 08E2h
    svc 1Fh
.out:
    offset_is 08E8h
    retf
s6_08e9:
    offset_is 08E9h
    call save_regs
    call dispatch
    mov bl,1
    svc 0Ah
    offset_is 08F7h
    mov dx,1
    svc 4Dh
    mov dl,0
    svc 2Bh
    offset_is 0908h
    db 32h,0D2h ; xor dl,dl
    mov [cs:6Eh],dl
    svc 27h
    call s6_0a0d
    offset_is 0918h
    pusha
    push ds
    push es
    dscs
    mov si,0C87h
    svc 0Dh
    offset_is 0928h
    pop es
    pop ds
    popa
    push ds
    push dx
    dscs
    mov dx,0DC1h
    svc 18h
    mov dx,0D9Bh
    svc 11h
    pop dx
    pop ds
    svc 12h
    offset_is 094Bh
    mov si,06D6h
    call svc0
    mov word [cs:0],0970h
    mov cx,8
    mov dx,90h
    svc 4
    offset_is 0964h
    db 33h,0C9h ; xor cx,cx
    mov dx,0300h
    svc 2
    offset_is 096Fh
    retf
    main_routine 0970h, s6_0a0d
s6_097a:
    offset_is 097Ah
    call save_regs
%macro step 3
    mov bp,%1
    mov di,%3
    mov si,%2
    call s6_09dd
%endmacro
    step 1CCEh,8,88h
    offset_is 0989h
    step 1CCFh,8,9Eh
    step 1CD0h,22h,0ACh
    step 1CD1h,22h,0AFh
    step 1CD2h,22h,0B2h
    offset_is 09B9h
    mov al,[cs:1CCEh]
    or al,[cs:1CCFh]
    or al,[cs:1CD0h]
    or al,[cs:1CD1h]
    or al,[cs:1CD2h]
    db 0Ah,0C0h ; or al,al
    jnz .out
    mov word [cs:0],0970h
.out:
    retf
s6_09dd:
    offset_is 09DDh
    db 32h,0E4h ; xor ah,ah
    mov al,[cs:bp]
    db 0Ah,0C0h ; or al,al
    jnz .go
    ret
.go:
    db 8Bh,0D0h ; mov dx,ax
    add dx,7
    dec si
    db 03h,0F0h ; add si,ax
    mov bx,0103h
    mov cx,43h
    svc 0Ch
    offset_is 09FCh
    inc byte [cs:bp]
    cmp byte [cs:bp],7
    jbe .r
    mov byte [cs:bp],0
.r: ret
s6_0a0d:
    offset_is 0A0Dh
    dscs
    call s6_0a24
    offset_is 0A14h
    mov bl,[1CCDh]
    svc 0Ah
    offset_is 0A1Eh
    xor byte [1CCDh],1
    ret
s6_0a24:
    offset_is 0A24h
    inc byte [cs:1CCCh]
    and byte [cs:1CCCh],3
    mov bl,[cs:1CCCh]
    mov dl,0FFh
    mov cx,1Eh
.l: push cx
    push dx
    mov bh,5
    svc 36h
    offset_is 0A43h
    pop dx
    dec dl
    add bl,4
    pop cx
    offset_is 0A4Ah
    loop .l
    ret
s6_0a4d:
    offset_is 0A4Dh
    call save_regs
    mov dl,1
    svc 2Fh
    svc 20h
    mov cx,2Ah
    mov dx,90h
    svc 2
    offset_is 0A6Ah
    mov cx,10h
    mov dx,70h
    svc 4
    svc 7
    svc 21h
    svc 1Fh
    offset_is 0A88h
    dscs
    mov bx,0D8Fh
    mov cx,0
    mov dx,0D83h
    svc 0Eh
    offset_is 0A9Bh
    mov word [cs:2],0BA5h
    wait_frames 78h,0AADh
    text TEXT1,32h,TBX1,1Eh,0103h,0ACCh
    text TEXT2,14h,0213h,0,0305h,0AECh
    text TEXT3,32h,020Ch,0Eh,0103h,0B0Ch
    text TEXT4,14h,0111h,4,0303h,0B2Ch
    text TEXT5,32h,TBX5,24h,0103h,0B4Ch
    text TEXT6,14h,0212h,2,0303h,0B6Ch
    text TEXT7,32h,0312h,2,0103h,0B8Ch
    wait_frames 14h,0B9Ah
    db 32h,0D2h ; xor dl,dl
    svc 2Fh
    offset_is 0BA4h
    retf
    ring_event 0BA5h,0510h,70h,470h,0C82h,0C84h,0C86h,0AFh
    offset_is 0C82h
