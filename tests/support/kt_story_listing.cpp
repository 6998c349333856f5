// Listings of the story library and of STORY1's scene code.
#include "tests/support/kt_story.h"

// The library block at X (the routines X+00h to X+1C4h) and the macros of
// the two routines that lie elsewhere in an overlay: the main routine and
// the two forms of the handler of services 9 and 19.
const char* const kt_story_library_listing = R"(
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
)";

// STORY1's scene code, from 06F2h to the data at 0B47h.
const char* const kt_story1_scene_listing = R"(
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
    mov bx,2Fh
    mov dl,18h
    mov cx,[cs:60h]
    add cx,strict word 46h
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
    pusha
    push ds
    push es
    dscs
    mov si,0B4Ch
    svc 0Dh
    pop es
    pop ds
    popa
    push ds
    push dx
    dscs
    mov dx,0C43h
    svc 18h
    mov dx,0C1Dh
    svc 11h
    pop dx
    pop ds
    svc 12h
    mov si,06CCh
    call svc0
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
    mov bx,0706h
    mov cx,ax
    db 33h,0D2h ; xor dx,dx
    mov si,0Fh
    mov di,2Eh
    svc 0Ch
    add byte [cs:329Dh],1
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
    mov bx,0C049h
    mov cx,16Eh
    mov di,15Fh
    mov dl,0FFh
    svc 10h
    cmp di,0FFFFh
    je .records
    mov byte [es:di+11h],2
    mov byte [es:di+1Ah],2
    mov bx,4049h
    mov cx,146h
    mov di,15Fh
    mov dl,0FFh
    svc 10h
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
    mov cx,[cs:3292h]
    mov dx,[cs:3294h]
.call45:
    svc 2Dh
    push bx
    push dx
    db 32h,0F6h ; xor dh,dh
    mov bx,16h
    svc 16h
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
    mov si,[si]
    cmp si,0FFFFh
    jne .more
    mov word [cs:0],0865h
    db 33h,0C9h ; xor cx,cx
    db 33h,0D2h ; xor dx,dx
    svc 2Dh
    retf
.more:
    svc 2Ah
    add byte [cs:329Eh],1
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
    offset_is 099Eh
    call save_regs
    svc 20h
    dscs
    mov bx,0C11h
    mov cx,0
    mov dx,0C05h
    svc 0Eh
    mov word [cs:2],0A6Ah
    mov dl,1
    svc 2Fh
    mov cx,10h
    mov dx,0A0h
    svc 4
    svc 7
    svc 4Bh
    svc 1Fh
    mov cx,78h
.w1:
    push cx
    svc 30h
    pop cx
    offset_is 09F2h
    loop .w1
    text 32A2h,14h,0110h,6,0305h
    text 32C4h,32h,030Fh,8,0103h
    text 334Ah,14h,0311h,4,0303h
    mov cx,14h
.w2:
    push cx
    svc 30h
    pop cx
    offset_is 0A5Fh
    loop .w2
    db 32h,0D2h ; xor dl,dl
    svc 2Fh
    retf
s1_0a6a:
    ring_event 0A6Ah, 0506h, 66h, 466h, 0B47h, 0B49h, 0B4Bh, 0AFh
    offset_is 0B47h
)";
