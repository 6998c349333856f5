; The listing of STORY3's scene code, from 06E7h to the end of 0A14h.
%ifnmacro offset_is
    ; assembled alone: the library and the scene macros before it (the
    ; tests put them at an overlay's values before this text, which skips
    ; this block)
    %include "kt_story_library_listing.asm"
    %include "kt_story_scene_macros.asm"
%endif

    gap_to 06E7h
; This overlay's text calls load CX first and DX in the long form.
%macro text_c 5
    pusha
    push ds
    push es
    dscs
    mov si,%1
    mov cx,%4
    mov di,%2
    mov bx,%3
    db 0C7h,0C2h ; mov dx,imm16 (long form)
    dw %5
    svc 40h
    pop es
    pop ds
    popa
%endmacro
s3_06e7:
    call save_regs
    call reset_rec
    mov cx,94h
    mov bx,0302h
    mov dx,23h
    mov si,26h
    db 0C7h,0C7h ; mov di,imm16 (long form)
    dw 94h
    mov ax,0Ch
    offset_is 0700h
    call call_host
    push bx
    push dx
    mov bx,16h
    db 32h,0F6h ; xor dh,dh
    svc 16h
    offset_is 0710h
    pop dx
    pop bx
    retf
s3_0713:
    offset_is 0713h
    call save_regs
    call reset_rec
    mov dl,2
    svc 13h
    offset_is 0721h
    mov cx,258h
    mov dx,20h
    svc 9
    offset_is 072Dh
    retf
s3_072e:
    offset_is 072Eh
    cmp word [cs:3Eh],20h
    je .x
    jmp near .out
.x: cmp word [cs:3Ch],258h
    je .y
    jmp near .out
.y: call reset_short
    offset_is 0748h
    mov bx,0114h
    mov cx,75h
    mov dx,0Bh
    mov si,0Dh
    db 0C7h,0C7h ; mov di,imm16 (long form)
    dw 96h
    svc 0Ch
    offset_is 075Eh
    svc 0Fh
    dscs
    mov bx,0B92h
    mov cx,3
    mov dx,0B85h
    svc 0Eh
    offset_is 0777h
    mov bx,0BACh
    mov cx,4
    mov dx,0B9Fh
    offset_is 0780h
    svc 0Eh
    mov dx,0BB9h
    mov bx,0BC6h
    mov cx,5
    svc 0Eh
    offset_is 0795h
    svc 15h
    push ds
    push dx
    mov dx,0C09h
    dscs
    svc 11h
    offset_is 07AAh
    pop dx
    pop ds
    svc 12h
    offset_is 07B2h
    mov bx,2Fh
    mov dl,18h
    mov cx,[cs:3Ch]
    add cx,strict word 28h
    mov di,[cs:3Eh]
    add di,0B0h
    svc 10h
    offset_is 07CFh
    mov cx,1
    mov dx,1
    svc 32h
    offset_is 07DBh
    mov dl,1
    mov ax,6
    offset_is 07E0h
    call call_host
    mov dl,1
    svc 4Ch
    offset_is 07EBh
    mov bx,[cs:3Ch]
    mov di,[cs:3Eh]
    mov cx,24h
    mov dx,80h
    offset_is 07FBh
    svc 1Bh
    offset_is 0801h
.out:
    ret
s3_0802:
    offset_is 0802h
    call save_regs
    call dispatch
    offset_is 0808h
    call s3_088b
    db 32h,0D2h ; xor dl,dl
    mov [cs:40h],dl
    svc 27h
    offset_is 0818h
    mov dx,1
    svc 4Dh
    mov dl,0
    svc 2Bh
    offset_is 0829h
    mov cx,4
    mov dx,90h
    svc 4
    db 33h,0C9h ; xor cx,cx
    mov dx,240h
    svc 2
    offset_is 0840h
    pusha
    offset_is 0841h
    push ds
    push es
    mov si,cs
    offset_is 0845h
    mov ds,si
    mov si,0AF6h
    svc 0Dh
    offset_is 0850h
    pop es
    pop ds
    popa
    push ds
    push dx
    dscs
    mov dx,0C25h
    svc 18h
    offset_is 0862h
    mov dx,0BFFh
    svc 11h
    pop dx
    pop ds
    svc 12h
    offset_is 0873h
    mov si,06A8h
    call svc0
    offset_is 0879h
    mov word [cs:0],0881h
    offset_is 0880h
    retf
    main_routine 0881h, s3_088b
s3_088b:
    offset_is 088Bh
    pusha
    push ds
    push es
    dscs
    call s3_089c
    call s3_08d3
    offset_is 0898h
    pop es
    pop ds
    popa
    ret
s3_089c:
    strip_cells 089Ch, 3582h, 1042h, 0Ch, 0FEh
s3_08d3:
    three_cells 08D3h, 3583h, 0C30h, 0C36h, 0C3Ch, 0FFh, 0F2h, 0F1h
    offset_is 0928h
s3_0928:
    call save_regs
    svc 20h
    dscs
    mov bx,0BF3h
    mov cx,0
    mov dx,0BE7h
    svc 0Eh
    offset_is 0944h
    mov word [cs:2],0A14h
    mov dl,1
    svc 2Fh
    offset_is 0953h
    mov cx,10h
    mov dx,0A0h
    svc 4
    svc 7
    svc 4Bh
    svc 1Fh
    offset_is 0971h
    mov cx,78h
.w1:
    push cx
    svc 30h
    pop cx
    offset_is 097Ch
    loop .w1
    text_c TEXT1,14h,0112h,2,0305h
    offset_is 099Eh
    text_c TEXT2,32h,0212h,2,0103h
    text_c TEXT3,14h,0312h,2,0303h
    offset_is 09DEh
    text_c TEXT4,32h,0212h,2,0103h
    offset_is 09FEh
    mov cx,14h
    offset_is 0A01h
.w2:
    push cx
    svc 30h
    pop cx
    offset_is 0A09h
    loop .w2
    db 32h,0D2h ; xor dl,dl
    svc 2Fh
    offset_is 0A13h
    retf
    offset_is 0A14h
    ring_event 0A14h, 04E2h, 42h, 442h, 0AF1h, 0AF3h, 0AF5h, 0AFh
