; STORY10's scene code, from 06F0h to the data at 1080h. Bytes that
; nothing describes are left as gaps (after 09AEh, 0A43h, 0CB5h and 0D89h).
%ifnmacro offset_is
    ; assembled alone: the library and the scene macros before it (the
    ; tests put them at an overlay's values before this text, which skips
    ; this block)
    ; at this overlay's Japanese values where the stand-ins do not fit
    %define TBX1 0110h
    %define TCX1 0006h
    %include "kt_story_library_listing.asm"
    %include "kt_story_scene_macros.asm"
%endif

    gap_to 06F0h
; STORY10 scene code
; One call of the text service: registers saved, DS = CS, SI, CX, DI, BX,
; DH, DL; %6 the offset of the MOV BX (an inner entry where it is one).
%macro s10_text 5-6
    pusha
    push ds
    push es
    dscs
    mov si,%1
    mov cx,%2
    mov di,%3
%if %0 > 5
    offset_is %6
%endif
    mov bx,%4
    mov dh,(%5) >> 8
    mov dl,(%5) & 0FFh
    svc 40h
    pop es
    pop ds
    popa
%endmacro
s10_06f0:
    call save_regs
    call reset_rec
    s10_text TEXT1, TCX1, 14h, TBX1, 0C03h, 0706h
    retf
s10_0717:
    offset_is 0717h
    call save_regs
    call reset_rec
    s10_text TEXT2, 6, 14h, 0210h, 0303h
    retf
s10_073e:
    offset_is 073Eh
    call save_regs
    call reset_rec
    s10_text TEXT3, 8, 14h, 020Fh, 0303h
    retf
s10_0765:
    offset_is 0765h
    call save_regs
    call reset_rec
    mov dl,1
    mov [cs:7Eh],dl
    svc 27h
    svc 0Fh
    dscs
    mov dx,10C6h
    svc 1Dh
    mov si,06E8h
    call svc0
    mov cx,40h
    mov dx,90h
    svc 4
    mov cx,0E8h
    db 33h,0D2h ; xor dx,dx
    svc 2
    mov [cs:7Ah],cx
    mov [cs:7Ch],dx
    mov bl,0
    svc 0Ah
    mov cx,0FFFFh
    mov dx,1
    svc 32h
    svc 7
    svc 0Fh
    svc 28h
    svc 21h
    retf
s10_07df:
    offset_is 07DFh
    call save_regs
    call reset_rec
    mov dl,2
    mov [cs:7Eh],dl
    svc 27h
    svc 0Fh
    mov dl,7
    svc 13h
    svc 20h
    dscs
    mov dx,10D1h
    svc 1Ch
    mov dx,10DCh
    svc 1Dh
    mov dx,10A4h
    svc 1Eh
    mov bx,1173h
    mov cx,3
    mov dx,1165h
    svc 0Eh
    mov bx,118Fh
    mov cx,4
    mov dx,1181h
    svc 0Eh
    mov bx,11ABh
    mov cx,5
    mov dx,119Dh
    svc 0Eh
    mov cx,48h
    mov dx,90h
    svc 4
    mov cx,64h
    mov dx,0C0h
    svc 2
    mov [cs:7Ah],cx
    mov [cs:7Ch],dx
    mov bl,0
    svc 0Ah
    mov cx,0FFFFh
    mov dx,0FFFFh
    svc 9
    svc 32h
    svc 7
    svc 0Fh
    svc 28h
    mov bx,36h
    mov cx,28h
    db 0C7h,0C7h ; mov di,0AFh (long form)
    dw 0AFh
    mov dl,0FFh
    svc 10h
    svc 15h
    push ds
    push dx
    dscs
    mov dx,120Eh
    svc 11h
    pop dx
    pop ds
    svc 12h
    svc 21h
    svc 1Fh
    retf
s10_08dc:
    offset_is 08DCh
    call save_regs
    call reset_rec
    mov dl,7
    svc 13h
    db 33h,0C9h ; xor cx,cx
    db 33h,0D2h ; xor dx,dx
    svc 9
    retf
s10_08f5:
    offset_is 08F5h
    call save_regs
    call reset_rec
    pusha
    push ds
    push es
    dscs
    mov si,TEXT4
    mov cx,0Ah
    offset_is 0908h
    mov di,14h
    mov bx,020Eh
    mov dh,3
    mov dl,3
    svc 40h
    pop es
    pop ds
    popa
    s10_text TEXT5, 10h, 32h, 020Bh, 0103h
    s10_text TEXT6, 6, 14h, 0310h, 0303h
    s10_text TEXT7, 2, 14h, 0112h, 0C03h
    s10_text TEXT8, 2, 14h, 0112h, 0303h
    mov dl,7
    svc 13h
    db 33h,0C9h ; xor cx,cx
    db 33h,0D2h ; xor dx,dx
    svc 9
    retf
; %1 particle records from services 63 and 62: x from 62 with DH = %2
; (plus %3), the whole y %4.
%macro s10_particles 4
    mov cx,%1
%%rec:
    mov dx,7530h
    svc 3Fh
    add dx,7530h
    mov [cs:di+5],dx
    mov dh,7
    svc 3Eh
    mov [cs:di+4],dl
    mov dh,%2
    svc 3Eh
    mov dh,0
%if %3
    add dx,%3
%endif
    mov [cs:di],dx
    mov word [cs:di+2],%4
    mov word [cs:di+7],0
    add di,9
    loop %%rec
%endmacro
; The closings: nothing unless the camera copy is (0, 0).
%macro s10_at_origin 0
    mov ax,[cs:7Ah]
    or ax,[cs:7Ch]
    jz %%go
    ret
%%go:
    call reset_short
    dscs
%endmacro
s10_09ae:
    offset_is 09AEh
    s10_at_origin
    mov cx,1
    mov dx,1
    svc 32h
    mov dl,1
    svc 6
    mov dl,1
    svc 4Ch
    mov bx,[cs:7Ah]
    mov di,[cs:7Ch]
    mov cx,28h
    mov dx,70h
    svc 1Bh
    svc 15h
    push ds
    push dx
    mov dx,1222h
    svc 11h
    pop dx
    pop ds
    svc 12h
    svc 0Fh
    mov bx,2Fh
    mov dl,0FFh
    mov cx,[cs:7Ah]
    add cx,28h
    mov di,[cs:7Ch]
    add di,0AFh
    svc 10h
    mov word [es:di+44h],0F2Eh
    mov [es:di+46h],cs
    ret
    gap_to 0A43h
s10_0a43:
    s10_at_origin
    mov bx,111Fh
    mov cx,3
    mov dx,1111h
    svc 0Eh
    mov bx,113Bh
    mov cx,4
    mov dx,112Dh
    svc 0Eh
    mov bx,1157h
    mov cx,5
    mov dx,1149h
    svc 0Eh
    mov cx,1
    mov dx,1
    svc 32h
    mov dl,1
    svc 6
    mov bx,[cs:7Ah]
    mov di,[cs:7Ch]
    mov cx,28h
    mov dx,70h
    svc 1Bh
    svc 15h
    push ds
    push dx
    mov dx,121Ah
    svc 11h
    pop dx
    pop ds
    svc 12h
    mov bx,0C033h
    mov dl,3
    mov cx,[cs:7Ah]
    add cx,44h
    mov di,[cs:7Ch]
    add di,0A0h
    svc 10h
    ret
    gap_to 0AEAh
s10_0aea:
    call save_regs
    call dispatch
    mov dx,0FFFFh
    svc 4Dh
    mov dl,0
    svc 2Bh
    db 32h,0D2h ; xor dl,dl
    mov [cs:7Eh],dl
    svc 27h
    call s10_0f4b
    start_services 1085h, 1245h, 1203h, 06E6h
    mov word [cs:0],0B69h
    mov cx,4
    mov dx,90h
    svc 4
    db 33h,0C9h ; xor cx,cx
    mov dx,3C0h
    svc 2
    retf
    main_routine 0B69h, s10_0f4b
s10_0b73:
    offset_is 0B73h
    call save_regs
    db 0Ah,0C0h ; or al,al
    jz .go
    jmp .out
.go:
    db 2Eh,8Bh,06h ; mov ax,[cs:235Eh] (long form)
    dw 235Eh
    cmp ax,0FFFFh
    jne .run
    jmp .out
.run:
    cmp ax,0
    je .pass
    test ax,1
    jz .finale
    cmp ax,10h
    ja .finale
.pass:
    mov di,2372h
    mov cx,60
.rec:
    push cx
    mov bh,3
    mov dh,4
    svc 3Eh
    db 0Ah,0D2h ; or dl,dl
    jnz .lit
    or bh,0F0h
.lit:
    mov cx,[cs:di]
    mov dx,[cs:di+2]
    cmp dx,0B0h
    ja .move
    mov bl,[cs:di+4]
    svc 3Dh
.move:
    mov cx,18
.step:
    mov ax,[cs:di+5]
    add [cs:di+7],ax
    jnc .nc
    dec word [cs:di+2]
.nc:
    loop .step
    mov ax,[cs:di+2]
    test ax,8000h
    jz .up
    add ax,0C0h
    mov [cs:di+2],ax
.up:
    add di,9
    pop cx
    loop .rec
.finale:
    offset_is 0BF1h
    cmp word [cs:235Eh],0
    jnz .f1
    jmp .out
.f1:
    cmp word [cs:235Eh],1Ch
    ja .count
    pusha
    push ds
    push es
    mov ax,[cs:235Eh]
    offset_is 0C0Bh
    db 3Dh ; cmp ax,0Fh (accumulator form)
    dw 0Fh
    jbe .lo
    mov ax,0Fh
.lo:
    mov si,2360h
    db 03h,0F0h ; add si,ax
    mov dl,[cs:si]
    svc 44h
    pop es
    pop ds
    popa
.count:
    add word [cs:235Eh],1
    cmp word [cs:235Eh],1Eh
    je .c30
    jmp .c32
.c30:
    svc 34h
    dscs
    mov dx,10D1h
    svc 1Ch
    mov dx,10DCh
    svc 1Dh
    mov dx,10A4h
    svc 1Eh
    db 33h,0C9h ; xor cx,cx
    db 33h,0D2h ; xor dx,dx
    svc 2
    svc 9
    mov [cs:7Ah],cx
    mov [cs:7Ch],dx
    mov word [cs:0],0B69h
.c32:
    cmp word [cs:235Eh],20h
    jne .c50
    svc 33h
.c50:
    cmp word [cs:235Eh],32h
    jne .out
    mov dl,0FFh
    mov bx,8018h
    mov cx,[cs:7Ah]
    add cx,strict word 28h
    mov di,[cs:7Ch]
    add di,strict word 1Eh
    svc 10h
    mov word [cs:235Eh],0FFFFh
.out:
    retf
s10_0cb5:
    offset_is 0CB5h
    call save_regs
    mov ah,50h
    mov al,[cs:2334h]
    mul ah
    mov cx,ax
    db 33h,0D2h ; xor dx,dx
    svc 2
    svc 9
    mov cx,[cs:7Ah]
    mov dx,[cs:7Ch]
    svc 37h
    inc word [cs:2335h]
    cmp word [cs:2335h],11Fh
    jbe .ok
    mov word [cs:2335h],0
.ok:
    mov bx,[cs:2335h]
    shr bx,3
    mov al,[cs:bx+2338h]
    add [cs:2334h],al
    cmp byte [cs:2334h],2Ch
    jb .out
    cmp byte [cs:2334h],80h
    ja .neg
    sub byte [cs:2334h],2Ch
    jmp short .out
.neg:
    add byte [cs:2334h],2Ch
.out:
    retf
    gap_to 0D2Eh
s10_0d2e:
    call save_regs
    cmp byte [cs:2334h],1Ah
    jb .scroll
    mov byte [cs:2334h],0
    mov word [cs:0],0CB5h
    jmp short .count
.scroll:
    mov al,[cs:2334h]
    shr al,1
    mov bl,50h
    mul bl
    add ax,0DC0h
    mov cx,ax
    db 33h,0D2h ; xor dx,dx
    svc 2
    svc 9
    mov cx,[cs:7Ah]
    mov dx,[cs:7Ch]
    svc 37h
    cmp word [cs:235Ch],3Ch
    jb .count
    add byte [cs:2334h],1
.count:
    inc word [cs:235Ch]
    offset_is 0D88h
    retf
s10_0d89:
    call save_regs
    dec word [cs:235Ch]
    jz .go
    jmp .out
.go:
    svc 34h
    dscs
    mov dx,10E7h
    svc 1Ch
    mov dx,1103h
    svc 1Dh
    mov dx,10F5h
    svc 1Eh
    mov bx,11C7h
    mov cx,3
    mov dx,11B9h
    svc 0Eh
    mov cx,0DC0h
    db 33h,0D2h ; xor dx,dx
    svc 2
    svc 9
    mov [cs:7Ah],cx
    mov [cs:7Ch],dx
    mov bx,31h
    mov dl,0FFh
    mov cx,[cs:7Ah]
    add cx,strict word 12h
    mov di,[cs:7Ch]
    add di,190h
    svc 10h
    mov bl,30h
    mov di,[cs:7Ch]
    add di,0FAh
    offset_is 0E0Dh
    mov cx,[cs:7Ah]
    add cx,3Ch
    svc 10h
    mov bl,32h
    mov cx,[cs:7Ah]
    add cx,28h
    mov di,[cs:7Ch]
    add di,32h
    svc 10h
    mov word [es:di+44h],0F43h
    mov [es:di+46h],cs
    mov byte [cs:2334h],0
    mov word [cs:0],0D2Eh
    mov word [cs:2],0B73h
    mov di,2372h
    s10_particles 45, 50h, 0, 480h
    s10_particles 15, 28h, 14h, 240h
    db 33h,0C9h ; xor cx,cx
    db 33h,0D2h ; xor dx,dx
    dscs
    mov si,1254h
.row:
    push cx
.col:
    push cx
.pass:
    cmp byte [si],0
    je .skip
    mov bl,[si]
    mov bh,[si+0F0h]
    svc 46h
.skip:
    add cx,14h
    cmp cx,370h
    jb .pass
    pop cx
    inc cx
    inc si
    cmp cx,14h
    jb .col
    pop cx
    inc dx
    cmp dx,0Ch
    jb .row
    svc 35h
    svc 35h
    svc 35h
    svc 33h
.out:
    retf
    gap_to 0F2Eh
s10_0f2e:
    pusha
    push ds
    push es
    mov word [cs:235Ch],14h
    mov word [cs:0],0D89h
    pop es
    pop ds
    popa
    retf
s10_0f43:
    offset_is 0F43h
    mov word [cs:235Eh],1
    retf
s10_0f4b:
    offset_is 0F4Bh
    ret
s10_0f4c:
    text_scene_head 0F4Ch, 11F6h, 11E9h, 0FA3h, 0A0h
    retf
s10_0fa3:
    ring_event 0FA3h, X-2, X-4A2h, X-0A2h, 1080h, 1082h, 1084h, 0AFh
    offset_is 1080h
