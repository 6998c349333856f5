; STORY7's scene code, from the 9-19 handler at 06AFh to the variables at
; 0AD8h (the library's macros of kt_story_library_listing.asm at this overlay's values).
%ifnmacro offset_is
    ; assembled alone: the library and the scene macros before it (the
    ; tests put them at an overlay's values before this text, which skips
    ; this block)
    ; at this overlay's Japanese values where the stand-ins do not fit
    %define X 04D6h
    %include "kt_story_library_listing.asm"
    %include "kt_story_scene_macros.asm"
%endif

    gap_to 06AFh
    svc_9_19_b 06AFh
s7_06c7:
    offset_is 06C7h
    call reset_short
    db 33h,0DBh ; xor bx,bx
    db 33h,0C9h ; xor cx,cx
    mov dx,0Bh
    svc 31h
    offset_is 06D7h
    mov cx,0730h
    db 33h,0D2h ; xor dx,dx
    svc 2
    offset_is 06E2h
    svc 0Fh
    dscs
    mov bx,0B77h
    mov cx,3
    mov dx,0B6Ch
    svc 0Eh
    offset_is 06FBh
    svc 15h
    push ds
    push dx
    mov dx,0BB8h
    dscs
    svc 11h
    offset_is 0710h
    pop dx
    pop ds
    svc 12h
    svc 1
    offset_is 071Eh
    mov [cs:2Eh],cx
    mov [cs:30h],dx
    mov dl,0FFh
    mov bx,402Fh
    mov cx,[cs:2Eh]
    add cx,strict word 28h
    mov di,[cs:30h]
    add di,78h
    svc 10h
    offset_is 0744h
%macro spawn 2
    mov cx,[cs:2Eh]
    add cx,%1
    mov di,[cs:30h]
    add di,%2
    svc 10h
%endmacro
    spawn 10h,78h
    offset_is 075Ah
    spawn 40h,78h
    offset_is 0770h
    spawn 1Ch,46h
    offset_is 0786h
    spawn 34h,46h
    offset_is 079Ch
    mov dl,1
    svc 6
    mov dl,1
    svc 4Ch
    offset_is 07ACh
    mov bx,[cs:2Eh]
    mov di,[cs:30h]
    mov cx,2Ch
    mov dx,70h
    svc 1Bh
    offset_is 07C2h
    svc 34h
    svc 35h
    svc 8
    svc 33h
    offset_is 07DAh
    ret
s7_07db:
    offset_is 07DBh
    call save_regs
    call dispatch
    call s7_089d
    db 32h,0D2h ; xor dl,dl
    mov [cs:32h],dl
    svc 27h
    offset_is 07F1h
    mov bl,1
    svc 0Ah
    mov dx,1
    svc 4Dh
    mov dl,0
    svc 2Bh
    offset_is 080Ah
    mov bx,0
    mov cx,7
    mov dx,0Bh
    svc 31h
    mov bx,1
    mov cx,0
    mov dx,3
    svc 31h
    offset_is 0828h
    mov cx,4
    mov dx,90h
    svc 4
    db 33h,0C9h ; xor cx,cx
    mov dx,0C0h
    svc 2
    mov cx,0FFFFh
    mov dx,0C0h
    svc 9
    svc 7
    offset_is 0851h
    pusha
    push ds
    push es
    mov si,0ADDh
    dscs
    svc 0Dh
    offset_is 0861h
    pop es
    pop ds
    popa
    push ds
    push dx
    dscs
    mov dx,0BD4h
    svc 18h
    mov dx,0BAEh
    svc 11h
    offset_is 087Ch
    pop dx
    pop ds
    svc 12h
    mov si,069Ah
    call svc0
    offset_is 088Ah
    mov word [cs:0],0892h
    retf
    main_routine 0892h, s7_089d
    offset_is 089Ch
    db 0
s7_089d:
    offset_is 089Dh
    pusha
    push ds
    push es
    dscs
    call s7_08ba
    mov bl,[089Ch]
    svc 0Ah
    offset_is 08B1h
    xor byte [089Ch],1
    pop es
    pop ds
    popa
    ret
s7_08ba:
    offset_is 08BAh
    inc byte [cs:226Bh]
    and byte [cs:226Bh],7
    db 32h,0E4h ; xor ah,ah
    mov si,1ADFh
    mov al,[cs:226Bh]
    shr ax,2
    shl ax,1
    mov dl,0FFh
    mov cx,3
.cell:
    push cx
    push ax
    push si
    push dx
    db 03h,0F0h ; add si,ax
    mov si,[cs:si]
    svc 25h
    offset_is 08E7h
    pop dx
    dec dl
    pop si
    add si,4
    pop ax
    pop cx
    offset_is 08F0h
    loop .cell
    ret
s7_08f3:
    offset_is 08F3h
    call save_regs
    svc 20h
    dscs
    mov bx,0BA2h
    mov cx,0
    mov dx,0B96h
    svc 0Eh
    offset_is 090Fh
    mov word [cs:2],09DFh
    mov dl,1
    svc 2Fh
    mov cx,14h
    mov dx,90h
    svc 4
    offset_is 092Ah
    svc 7
    svc 4Bh
    svc 1Fh
    wait_frames 78h,0947h
    text TEXT1,14h,0109h,14h,0305h,0966h
    text TEXT2,32h,0112h,2,0103h,0986h
    text TEXT3,14h,0212h,2,0303h,09A6h
    text TEXT4,32h,0111h,4,0103h,09C6h
    wait_frames 14h,09D4h
    db 32h,0D2h ; xor dl,dl
    svc 2Fh
    offset_is 09DEh
    retf
    ring_event 09DFh,04D4h,34h,434h,0AD8h,0ADAh,0ADCh,9Fh,32h,1
    offset_is 0AD8h
