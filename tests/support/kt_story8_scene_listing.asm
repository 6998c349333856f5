; STORY8's scene code, from 06F2h to the data at 0D57h.
%ifnmacro offset_is
    ; assembled alone: the library and the scene macros before it (the
    ; tests put them at an overlay's values before this text, which skips
    ; this block)
    ; at this overlay's Japanese values where the stand-ins do not fit
    %define TBX4 0410h
    %include "kt_story_library_listing.asm"
    %include "kt_story_scene_macros.asm"
%endif

    gap_to 06F2h
; STORY8 scene code

; The twins: CX of service 2, and how the scene-state test leaves.
%macro s8_twin 2
    call save_regs
    cmp byte [cs:50h],1
    je %2
    call reset_rec
    svc 20h
    mov cx,4
    mov dx,90h
    svc 4
    mov cx,%1
    mov dx,540h
    svc 2
    svc 7
    svc 21h
    svc 1Fh
%endmacro
s8_06f2:
    s8_twin 50h, .out
.out:
    offset_is 0730h
    retf
s8_0731:
    offset_is 0731h
    s8_twin 0A0h, s8_06f2.out
    offset_is 076Fh
    retf
s8_0770:
    offset_is 0770h
    call save_regs
    cmp byte [cs:50h],1
    jne .go
    jmp .out
.go:
    call reset_rec
    mov dl,1
    mov [cs:50h],dl
    svc 27h
    svc 20h
    dscs
    mov dx,0DEBh
    svc 1Ch
    mov dx,0DFFh
    svc 1Dh
    mov dx,0DF5h
    svc 1Eh
    mov si,06F0h
    call svc0
    mov cx,4
    mov dx,90h
    svc 4
    db 33h,0C9h ; xor cx,cx
    mov dx,0C0h
    svc 2
    mov bx,0
    mov cx,9
    mov dx,0Bh
    svc 31h
    mov bx,1
    mov cx,0
    mov dx,9
    svc 31h
    mov dl,0
    svc 2Bh
    mov bl,1
    svc 0Ah
    mov cx,0FFFFh
    mov dx,0FFFFh
    svc 9
    mov cx,0FFFFh
    mov dx,1
    svc 32h
    svc 7
    mov word [cs:2],0B36h
    svc 0Fh
    svc 28h
    svc 21h
    svc 1Fh
.out:
    retf
s8_083c:
    offset_is 083Ch
    call save_regs
    call reset_rec
    mov dl,2
    mov [cs:50h],dl
    svc 27h
    svc 0Fh
    svc 20h
    dscs
    mov dx,0E09h
    svc 1Ch
    mov dx,0E13h
    svc 1Dh
    mov cx,4
    mov dx,90h
    svc 4
    db 33h,0C9h ; xor cx,cx
    db 33h,0D2h ; xor dx,dx
    svc 2
    mov [cs:4Ch],cx
    mov [cs:4Eh],dx
    mov bx,0
    mov cx,0
    mov dx,0Bh
    svc 31h
    mov bl,1
    svc 0Ah
    mov cx,1
    mov dx,1
    svc 32h
    mov dl,1
    svc 6
    mov dl,1
    svc 4Ch
    dscs
    mov bx,0E2Ah
    mov cx,3
    mov dx,0E1Dh
    svc 0Eh
    mov bx,0E44h
    mov cx,4
    mov dx,0E37h
    svc 0Eh
    mov bx,0E5Eh
    mov cx,5
    mov dx,0E51h
    svc 0Eh
    svc 15h
    push ds
    push dx
    dscs
s8_0901:
    offset_is 0901h
    mov dx,0EA1h
    svc 11h
    pop dx
    pop ds
    svc 12h
    mov bx,602Fh
    mov cx,[cs:4Ch]
    add cx,strict word 32h
    mov dl,18h
    mov di,[cs:4Eh]
    add di,4Dh
    svc 10h
    mov bl,31h
    mov cx,[cs:4Ch]
    add cx,strict word 3Ah
    mov dl,0FFh
    mov di,[cs:4Eh]
    add di,3Bh
    svc 10h
%rep 7
    dec cx
    svc 10h
%endrep
    mov bx,30h
    mov cx,[cs:4Ch]
    add cx,strict word 50h
    mov dl,0FFh
    mov di,[cs:4Eh]
    add di,0C0h
    svc 10h
    mov bx,[cs:4Ch]
    mov cx,4
    mov dx,70h
    mov di,[cs:4Eh]
    svc 1Bh
    mov word [cs:2],0A5Eh
    svc 21h
    svc 1Fh
    retf
s8_09c1:
    offset_is 09C1h
    call save_regs
    call dispatch
    call s8_0a94
    db 32h,0D2h ; xor dl,dl
    mov [cs:50h],dl
    svc 27h
    mov dx,1
    svc 4Dh
    mov dl,1
    svc 2Bh
    mov cx,1
    mov dx,0FFFFh
    svc 32h
    mov cx,4
    mov dx,90h
    svc 4
    db 33h,0C9h ; xor cx,cx
    mov dx,540h
    svc 2
    svc 7
    start_services 0D5Ch, 0EBDh, 0E97h, 06B8h
    mov word [cs:0],0A52h
    retf
    gap_to 0A52h
s8_0a52:
    call save_regs
    call dispatch
    call s8_0a94
    call s8_0a5f
    offset_is 0A5Eh
    retf
s8_0a5f:
    cmp byte [cs:50h],1
    je .out2
    add byte [cs:1EAEh],1
    and byte [cs:1EAEh],1
    jnz .y
    mov cx,[cs:4Ch]
    db 33h,0D2h ; xor dx,dx
    svc 9
.out:
    ret
.y:
    mov cx,[cs:4Ch]
    mov dx,[cs:4Eh]
    svc 9
.out2:
    ret
s8_0a94:
    offset_is 0A94h
    dscs
    call s8_0a9c
    ret
s8_0a9c:
    offset_is 0A9Ch
    cmp byte [cs:50h],0
    jne .out
    add byte [cs:1EAFh],1
    cmp byte [cs:1EAFh],0Bh
    jbe .phase
    mov byte [cs:1EAFh],0
.phase:
    mov dl,0FFh
    mov bp,0AF8h
    mov cx,31
.cell:
    cmp word [cs:bp+0],0FFFFh
    je .next
    mov bl,[cs:1EAFh]
    shr bl,2
    cmp byte [cs:bp+0],0
    je .plain
    neg bl
    add bl,2
.plain:
    push cx
    push dx
    push bp
    add bl,6
    add bl,[cs:bp+1]
    mov bh,5
    svc 36h
    pop bp
    pop dx
    pop cx
.next:
    dec dl
    add bp,2
    offset_is 0AF5h
    loop .cell
.out:
    ret
    offset_is 0AF8h
    gap_to 0B36h
s8_0b36:
    call save_regs
    db 0Ah,0C0h ; or al,al
    jz .out
    mov di,1DC8h
.walk:
    cmp word [cs:di],0FFFFh
    je .out
    mov cx,[cs:di+2]
    sub cx,[cs:4Ch]
    mov dx,[cs:di+4]
    sub dx,[cs:4Eh]
    add dx,strict word 0Fh
    mov bx,500h
    add bx,[cs:di]
    svc 3Dh
    add di,6
    offset_is 0B6Bh
    jmp short .walk
.out:
    retf
s8_0b6e:
    text_scene_head 0B6Eh, 0E8Bh, 0E7Fh, 0C7Ah, 90h
    text TEXT1,32h,0112h,2,0103h
    text TEXT2,14h,0111h,4,0305h
    text TEXT3,32h,0211h,4,0103h
    text TEXT4,14h,TBX4,6,0303h
    text TEXT5,32h,0312h,2,0103h
    text_scene_tail 0C6Fh
s8_0c7a:
    offset_is 0C7Ah
    ring_event 0C7Ah, X-2, X-4A2h, X-0A2h, 0D57h, 0D59h, 0D5Bh, 9Fh
    offset_is 0D57h
