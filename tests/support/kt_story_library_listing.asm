; The library block at X (the routines X+00h to X+1C4h) and the macros of
; the two routines that lie elsewhere in an overlay: the main routine and
; the two forms of the handler of services 9 and 19.
%ifnmacro offset_is
    ; assembled alone: the head and stand-ins for an overlay's values (the
    ; tests put the head and an overlay's own values before this text, which
    ; skips this block)
    %include "kt_listing_alone.inc"
    %ifndef X
        %define X 0500h
    %endif
    %define CAMTAB 0C00h
    %define D1 0C10h
    %define D2 0C20h
    %define D3 0C30h
    %define D4 0C40h
    %define P 0C50h
    %assign i 1
    %rep 10
        %define TEXT%[i] 2000h + 10h * i
        %assign i i + 1
    %endrep
%endif

%define HR (X-4B0h)
%define PHASE (X-4A3h)
    gap_to X
call_host:
    push ax
    mov ax,[cs:HR+2]
    mov [cs:X+1Ah],ax
    mov ax,[cs:HR]
    mov [cs:X+18h],ax
    pop ax
    call far [cs:X+18h]
    offset_is X+17h
    ret
    dw 0,0
save_regs:
    offset_is X+1Ch
    mov [cs:HR],si
    mov [cs:HR+2],ds
    mov [cs:HR+8],cx
    mov [cs:HR+0Ah],dx
    mov [cs:HR+4],bp
    mov [cs:HR+6],es
    ret
reset_rec:
    offset_is X+3Bh
    push bp
    push es
    mov es,[cs:HR+6]
    mov bp,[cs:HR+4]
    mov word [es:bp+0],0
    mov word [es:bp+2],0
    mov word [es:bp+4],0
    mov word [es:bp+6],0
    mov word [es:bp+8],X+12Fh
    pop es
    pop bp
    ret
reset_short:
    offset_is X+68h
    push bp
    push es
    mov es,[cs:HR+6]
    mov bp,[cs:HR+4]
    mov word [cs:bp+0],0
    mov word [cs:bp+2],0
    mov word [cs:bp+4],X+130h
    pop es
    pop bp
    ret
dispatch:
    offset_is X+89h
    mov cx,[cs:HR+8]
    mov dx,[cs:HR+0Ah]
    shr cx,2
    shr dx,4
    push dx
    mov ax,26h
    call call_host
    db 32h,0F6h ; xor dh,dh
    mov si,CAMTAB
    shl dx,1
    db 03h,0F2h ; add si,dx
    mov si,[cs:si]
    pop dx
.walk:
    cmp word [cs:si],0FFFFh
    je .done
    cmp word [cs:si],0FFFEh
    je .b
    cmp [cs:si],cx
    jne .next
.b: cmp word [cs:si+2],0FFFEh
    je .match
    cmp [cs:si+2],dx
    jne .next
.match:
    db 8Bh,0EEh ; mov bp,si
    mov [cs:HR+4],bp
    call [cs:si+4]
    offset_is X+0D6h
    jmp short .done
.next:
    add si,6
    offset_is X+0DBh
    jmp short .walk
.done:
    ret
svc0:
    offset_is X+0DEh
    push ds
    mov ax,cs
    mov ds,ax
    mov ax,0
    call call_host
    pop ds
    ret
intro:
    offset_is X+0EBh
    call save_regs
    mov ax,cs
    mov ds,ax
    mov dx,D2
    mov ax,0Eh
    mov bx,D1
    mov cx,0
    offset_is X+0FEh
    call call_host
    mov dx,D3
    mov ax,18h
    call call_host
    push ds
    push dx
    mov dx,D4
    mov ax,cs
    mov ds,ax
    mov ax,11h
    call call_host
    pop dx
    pop ds
    mov ax,39h
    call call_host
    mov cx,3Ch
.wait:
    push cx
    mov ax,30h
    call call_host
    pop cx
    offset_is X+12Ch
    loop .wait
    offset_is X+12Eh
    retf
    retf
    ret
svc7:
    offset_is X+131h
    call save_regs
    call reset_rec
    mov ax,7
    call call_host
    retf
svc44:
    offset_is X+13Eh
    mov ax,2Ch
    call call_host
    offset_is X+144h
    db 0Ah,0D2h ; or dl,dl
    jz .done
%assign k 0
%rep 3
    mov si,P+k*140h
    call phase_add
    mov dl,0FDh+k
    mov ax,25h
    call call_host
%assign k k+1
%endrep
%assign k 0
%rep 3
    mov si,P+0B40h+k*140h
    call phase_sub
    mov dl,0F7h+k
    mov ax,25h
    call call_host
%assign k k+1
%endrep
    inc byte [cs:PHASE]
    and byte [cs:PHASE],3
.done:
    ret
phase_add:
    offset_is X+1A8h
    db 32h,0E4h ; xor ah,ah
    mov al,[cs:PHASE]
    mov dx,3C0h
    mul dx
    add si,ax
    ret
phase_sub:
    offset_is X+1B6h
    db 32h,0E4h ; xor ah,ah
    mov al,[cs:PHASE]
    mov dx,3C0h
    mul dx
    sub si,ax
    ret
    offset_is X+1C4h

%macro main_routine 2
    offset_is %1
    call save_regs
    call dispatch
    call %2
    retf
%endmacro
%macro svc_9_19_a 1
    offset_is %1
    call reset_short
    db 33h,0D2h ; xor dx,dx
    mov cx,05F0h
    mov ax,9
    call call_host
    offset_is %1+0Eh
    mov dl,7
    mov ax,13h
    call call_host
    offset_is %1+16h
    ret
%endmacro
%macro svc_9_19_b 1
    offset_is %1
    call reset_short
    mov cx,0730h
    mov dx,00C0h
    mov ax,9
    call call_host
    offset_is %1+0Fh
    mov dl,7
    mov ax,13h
    call call_host
    offset_is %1+17h
    ret
%endmacro
