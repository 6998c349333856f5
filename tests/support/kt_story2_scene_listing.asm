; The listing of STORY2's scene code, from 0742h to the end of 0D39h.
%ifnmacro offset_is
    ; assembled alone: the library and the scene macros before it (the
    ; tests put them at an overlay's values before this text, which skips
    ; this block)
    %include "kt_story_library_listing.asm"
    %include "kt_story_scene_macros.asm"
%endif

    gap_to 0742h
; The service-9 handlers: CX = FFFFh, DX = the handler's value.
%macro svc9_handler 2
    offset_is %1
    call save_regs
    mov dx,%2
    mov cx,0FFFFh
    svc 9
    retf
%endmacro
    svc9_handler 0742h, 00C0h
    svc9_handler 0752h, 00A0h
    svc9_handler 0762h, 0080h
    svc9_handler 0772h, 0070h
    svc9_handler 0782h, 0060h
    svc9_handler 0792h, 0050h
    svc9_handler 07A2h, 0040h
    svc9_handler 07B2h, 0030h
    gap_to 07F2h
    svc9_handler 07F2h, 0FFFFh
s2_0802:
    offset_is 0802h
    call save_regs
    call reset_rec
    offset_is 0808h
    mov word [cs:3486h],0
    mov word [cs:3488h],0
    retf
s2_0817:
    offset_is 0817h
    call save_regs
    call reset_rec
    mov word [cs:0],09E0h
    mov dl,1
    mov [cs:0A0h],dl
    svc 27h
    mov cx,0FFFFh
    mov dx,0FFFFh
    svc 9
    svc 20h
    dscs
    mov dx,0EADh
    svc 1Ch
    mov dx,0EBFh
    svc 1Dh
    mov dx,0EB6h
    svc 1Eh
    mov si,070Ah
    call svc0
    mov cx,4
    mov dx,50h
    svc 4
    db 33h,0C9h ; xor cx,cx
    db 33h,0D2h ; xor dx,dx
    svc 2
    svc 7
    mov dl,1
    svc 2Bh
    svc 0Fh
    svc 28h
    svc 21h
    svc 1Fh
    retf
s2_08a5:
    offset_is 08A5h
    call save_regs
    call reset_rec
    mov word [cs:0],0B11h
    svc 0Fh
    dscs
    mov bx,0ED5h
    mov cx,3
    mov dx,0EC8h
    svc 0Eh
    mov bx,0EEFh
    mov cx,4
    mov dx,0EE2h
    svc 0Eh
    mov bx,0F09h
    mov cx,5
    mov dx,0EFCh
    svc 0Eh
    svc 15h
    push ds
    push dx
    dscs
    mov dx,0F4Ch
    svc 11h
    pop dx
    pop ds
    svc 12h
    db 33h,0D2h ; xor dx,dx
    offset_is 0908h
    mov cx,0FFFFh
    svc 9
    mov dl,18h
    mov di,40h
    mov bl,2Fh
    mov bh,0
    mov cx,1BCh
    mov ax,10h
    offset_is 0920h
    call call_host
    mov dl,1
    svc 4Ch
    mov bx,0170h
    mov cx,0Ch
    mov dx,70h
    db 33h,0FFh ; xor di,di
    svc 1Bh
    retf
s2_093d:
    offset_is 093Dh
    call reset_short
    mov word [cs:0],0A7Fh
    mov byte [cs:348Bh],0
    mov cx,0FFFFh
    mov dx,0FFFFh
    svc 9
    ret
s2_095a:
    offset_is 095Ah
    call save_regs
    call dispatch
    mov dx,1
    svc 4Dh
    db 32h,0D2h ; xor dl,dl
    svc 2Bh
    db 32h,0D2h ; xor dl,dl
    mov [cs:0A0h],dl
    svc 27h
    call s2_0c01
    start_services 0E1Bh, 0F68h, 0F42h, 0708h
    mov word [cs:0],09EAh
    mov cx,4
    mov dx,90h
    svc 4
    db 33h,0C9h ; xor cx,cx
    mov dx,0C0h
    svc 2
    mov word [cs:3486h],0FFF6h
    retf
    main_routine 09E0h, s2_0c01
s2_09ea:
    offset_is 09EAh
    call save_regs
    call dispatch
    call s2_0c01
    mov si,0F73h
    mov ax,[cs:3488h]
    shl ax,1
    db 03h,0F0h ; add si,ax
    mov ax,[cs:si]
    cmp ax,0FFFFh
    jne .s
    mov word [cs:3486h],0
    mov word [cs:3488h],0
.s: cmp word [cs:3486h],8000h
    ja .delay
    cmp word [cs:3486h],3
    je .three
    jb .first
    cmp [cs:3486h],ax
    jb .delay
    inc word [cs:3488h]
    mov word [cs:3486h],0
    dscs
    mov si,0F87h
    svc 23h
    offset_is 0A47h
    push bx
    push dx
    db 32h,0F6h ; xor dh,dh
    mov bx,25h
    svc 16h
    offset_is 0A54h
    pop dx
    pop bx
    jmp short .delay
.three:
    svc 24h
    offset_is 0A5Eh
    jmp short .delay
.first:
    dscs
    mov al,[cs:3486h]
    mov ah,3
    mul ah
    mov si,0FB7h
    db 03h,0F0h ; add si,ax
    mov dl,0Eh
    svc 22h
    offset_is 0A79h
.delay:
    inc word [cs:3486h]
    retf
s2_0a7f:
    offset_is 0A7Fh
    call save_regs
    call dispatch
    call s2_0c01
    svc 24h
    mov si,347Ch
    mov ax,[cs:348Ch]
    cmp ax,0FFFFh
    je .steps
    shl ax,2
    db 03h,0F0h ; add si,ax
    inc word [cs:348Ch]
    mov cx,[cs:si]
    mov dx,[cs:si+2]
    cmp cx,8000h
    jne .call
    mov word [cs:348Ch],0
    mov si,347Ch
    mov cx,[cs:si]
    mov dx,[cs:si+2]
.call:
    push bx
    push dx
    db 32h,0F6h ; xor dh,dh
    mov bx,16h
    svc 16h
    offset_is 0ACFh
    pop dx
    pop bx
    svc 2Dh
    offset_is 0AD7h
.steps:
    mov si,33BCh
    dscs
    mov al,[cs:348Bh]
    mov ah,0
    shr ax,1
    shl ax,1
    db 03h,0F0h ; add si,ax
    mov si,[cs:si]
    cmp si,0FFFFh
    jne .more
    mov word [cs:0],09EAh
    db 33h,0C9h ; xor cx,cx
    db 33h,0D2h ; xor dx,dx
    svc 2Dh
    offset_is 0B03h
    jmp short .out
.more:
    svc 2Ah
    offset_is 0B0Bh
    inc byte [cs:348Bh]
.out:
    retf
s2_0b11:
    offset_is 0B11h
    call save_regs
    call dispatch
    call s2_0c01
    pusha
    push ds
    push es
    mov dx,6
    add dl,[cs:348Eh]
    mov cx,7
    add cl,[cs:348Eh]
.l: push cx
    push dx
    db 8Bh,0F2h ; mov si,dx
    inc si
    mov bh,01h
    mov bl,03h
    mov cx,5Ch
    mov di,5Ch
    svc 0Ch
    offset_is 0B42h
    pop dx
    dec dx
    pop cx
    offset_is 0B45h
    loop .l
    mov bh,01h
    mov bl,03h
    mov cx,5Ch
    mov dx,2
    mov si,0
    mov di,5Ch
    svc 0Ch
    offset_is 0B5Dh
    pop es
    pop ds
    popa
    inc byte [cs:348Eh]
    cmp byte [cs:348Eh],3
    jne .out
    mov word [cs:0],0B75h
.out:
    retf
s2_0b75:
    offset_is 0B75h
    call save_regs
    call dispatch
    call s2_0c01
    mov al,[cs:348Fh]
    shr al,2
    mov ah,3
    mul ah
    add ax,61h
    db 8Bh,0F8h ; mov di,ax
    mov bh,03h
    mov bl,03h
    mov cx,57h
    mov dx,3
    mov si,3
    svc 0Ch
    offset_is 0BA1h
    inc byte [cs:348Fh]
    cmp byte [cs:348Fh],20h
    jne .out
    mov word [cs:0],09E0h
.out:
    retf
s2_0bb6:
    offset_is 0BB6h
    call save_regs
    cmp byte [cs:0A0h],0
    jne .out
    mov bl,5
    db 0Ah,0C0h ; or al,al
    jz .b
    mov bl,0Fh
.b: mov cx,15
    db 33h,0C0h ; xor ax,ax
.pass:
    push cx
    push ax
    db 8Bh,0C8h ; mov cx,ax
    push ax
    mov dh,0A7h
    svc 3Eh
    offset_is 0BDBh
    db 8Ah,0C2h ; mov al,dl
    mov ah,0
    neg ax
    and ax,1Ch
    db 03h,0C8h ; add cx,ax
    pop ax
    db 32h,0F6h ; xor dh,dh
    db 8Bh,0FAh ; mov di,dx
    add di,19h
    db 8Bh,0F1h ; mov si,cx
    add cx,4
    svc 2Eh
    offset_is 0BF9h
    pop ax
    add ax,2Ah
    pop cx
    offset_is 0BFEh
    loop .pass
.out:
    offset_is 0C00h
    retf
s2_0c01:
    offset_is 0C01h
    pusha
    push ds
    push es
    dscs
    offset_is 0C08h
    call svc44
    call s2_0c12
    pop es
    offset_is 0C0Fh
    pop ds
    popa
    ret
s2_0c12:
    offset_is 0C12h
    cmp byte [cs:0A0h],1
    je .go
    jmp short .out
.go:
    inc byte [cs:348Ah]
    and byte [cs:348Ah],7
    mov al,[cs:348Ah]
    db 32h,0E4h ; xor ah,ah
    shr ax,1
    shl ax,1
    mov si,1EC0h
    db 03h,0F0h ; add si,ax
    mov si,[cs:si]
    mov dl,0F6h
    svc 25h
.out:
    ret
s2_0c42:
    offset_is 0C42h
    call save_regs
    svc 20h
    dscs
    mov bx,0F36h
    mov cx,0
    mov dx,0F2Ah
    svc 0Eh
    mov word [cs:2],0D39h
    mov dl,1
    svc 2Fh
    mov cx,10h
    mov dx,90h
    svc 4
    mov cx,190h
    db 33h,0D2h ; xor dx,dx
    svc 2
    svc 7
    svc 4Bh
    svc 1Fh
    mov cx,78h
.w1:
    push cx
    svc 30h
    pop cx
    loop .w1
    text TEXT1,14h,0210h,6,0305h,0CC0h
    text TEXT2,32h,0211h,4,0103h,0CE0h
    text TEXT3,14h,0310h,6,0303h,0D00h
    text TEXT4,32h,0212h,2,0103h,0D20h
    mov cx,14h
.w2:
    push cx
    svc 30h
    offset_is 0D2Dh
    pop cx
    offset_is 0D2Eh
    loop .w2
    db 32h,0D2h ; xor dl,dl
    svc 2Fh
    offset_is 0D38h
    retf
    ring_event 0D39h, 0542h, 0A2h, 04A2h, 0E16h, 0E18h, 0E1Ah, 09Fh
    offset_is 0E16h
