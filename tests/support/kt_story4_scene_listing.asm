; The listing of STORY4's scene code, from 06F1h to the end of 094Dh.
%ifnmacro offset_is
    ; assembled alone: the library and the scene macros before it (the
    ; tests put them at an overlay's values before this text, which skips
    ; this block)
    %include "kt_story_library_listing.asm"
    %include "kt_story_scene_macros.asm"
%endif

    gap_to 06F1h
s4_06f1:
    call save_regs
    call reset_rec
    mov dl,7
    svc 13h
    offset_is 06FFh
    mov cx,78h
    mov dx,190h
    svc 9
    offset_is 070Bh
    retf
s4_070c:
    offset_is 070Ch
    cmp word [cs:46h],78h
    je .x
    jmp near .out
.x: cmp word [cs:48h],190h
    je .y
    jmp near .out
.y: call reset_short
    offset_is 0726h
    svc 0Fh
    svc 8
    offset_is 0732h
    dscs
    mov bx,0B56h
    mov cx,3
    mov dx,0B49h
    svc 0Eh
    offset_is 0745h
    mov bx,0B70h
    mov cx,4
    mov dx,0B63h
    svc 0Eh
    offset_is 0754h
    mov bx,0B8Ah
    mov cx,5
    mov dx,0B7Dh
    svc 0Eh
    offset_is 0763h
    svc 15h
    push ds
    push dx
    mov dx,0BB5h
    dscs
    svc 11h
    offset_is 0778h
    pop dx
    pop ds
    svc 12h
    offset_is 0780h
    text TEXT1,14h,020Dh,0Ch,0303h
    offset_is 07A0h
    text TEXT2,32h,0112h,2,0103h
    text TEXT3,14h,020Dh,0Ch,0303h
    offset_is 07E0h
    mov dl,18h
    mov bx,402Fh
    mov cx,[cs:46h]
    add cx,strict word 28h
    mov di,[cs:48h]
    add di,50h
    svc 10h
    offset_is 07FCh
    mov dl,1
    svc 6
    mov dl,1
    svc 4Ch
    offset_is 080Ch
    mov bx,[cs:46h]
    mov di,[cs:48h]
    mov cx,24h
    mov dx,80h
    svc 1Bh
    offset_is 0822h
.out:
    ret
s4_0823:
    offset_is 0823h
    call save_regs
    call dispatch
    call s4_08ad
    db 32h,0D2h ; xor dl,dl
    mov [cs:4Ah],dl
    svc 27h
    offset_is 0839h
    mov dx,0FFFFh
    svc 4Dh
    mov dl,1
    svc 2Bh
    offset_is 084Ah
    mov cx,24h
    mov dx,90h
    svc 4
    mov cx,78h
    mov dx,6C0h
    svc 2
    offset_is 0862h
    pusha
    push ds
    push es
    mov si,0ABAh
    dscs
    svc 0Dh
    offset_is 0872h
    pop es
    pop ds
    popa
    push ds
    push dx
    dscs
    mov dx,0BD2h
    svc 18h
    offset_is 0884h
    mov dx,0BABh
    svc 11h
    pop dx
    pop ds
    svc 12h
    offset_is 0895h
    mov si,06B2h
    call svc0
    offset_is 089Bh
    mov word [cs:0],08A3h
    retf
    main_routine 08A3h, s4_08ad
s4_08ad:
    offset_is 08ADh
    pusha
    push ds
    push es
    dscs
    call svc44
    offset_is 08B7h
    call s4_08c1
    call s4_08f8
    offset_is 08BDh
    pop es
    pop ds
    popa
    ret
s4_08c1:
    strip_cells 08C1h, 28AFh, 1B2Fh, 1, 0F6h
s4_08f8:
    three_cells 08F8h, 28B0h, 0BDDh, 0BE3h, 0BE9h, 0F5h, 0F4h, 0F3h
s4_094d:
    offset_is 094Dh
    call save_regs
    dscs
    text TEXT4,32h,0109h,14h,0105h
    offset_is 0974h
    mov cx,14h
.pass:
    push cx
    svc 30h
    offset_is 097Eh
    mov dx,8
    svc 47h
    offset_is 0987h
    svc 30h
    mov dx,0
    svc 47h
    offset_is 0996h
    svc 30h
    mov dx,4
    svc 47h
    offset_is 09A5h
    svc 30h
    mov dx,2
    svc 47h
    offset_is 09B4h
    push bx
    push dx
    db 32h,0F6h ; xor dh,dh
    mov bx,16h
    svc 16h
    offset_is 09C1h
    pop dx
    pop bx
    pop cx
    offset_is 09C4h
    loop .pass
    mov dx,0
    svc 47h
    offset_is 09CFh
    db 32h,0D2h ; xor dl,dl
    svc 2Fh
    offset_is 09D7h
    retf
    offset_is 09D8h
