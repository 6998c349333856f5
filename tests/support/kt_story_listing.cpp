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
    mov bl,2Fh
    mov bh,0
    mov dl,18h
    mov cx,[cs:60h]
    add cx,46h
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
    start_services 0B4Ch, 0C43h, 0C1Dh, 06CCh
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
    mov bh,07h
    mov bl,06h
    mov cx,ax
    db 33h,0D2h ; xor dx,dx
    mov si,0Fh
    mov di,2Eh
    svc 0Ch
    offset_is 0897h
    inc byte [cs:329Dh]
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
    mov bh,0C0h
    mov bl,49h
    mov cx,16Eh
    mov dl,0FFh
    mov di,15Fh
    svc 10h
    offset_is 08D7h
    cmp di,0FFFFh
    je .records
    mov byte [es:di+11h],2
    mov byte [es:di+1Ah],2
    mov dl,0FFh
    mov di,15Fh
    mov bh,40h
    mov bl,49h
    mov cx,146h
    svc 10h
    offset_is 08F8h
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
    mov cx,[cs:si]
    mov dx,[cs:si+2]
.call45:
    svc 2Dh
    offset_is 0947h
    push bx
    push dx
    db 32h,0F6h ; xor dh,dh
    mov bx,16h
    svc 16h
    offset_is 0954h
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
    mov si,[cs:si]
    cmp si,0FFFFh
    jne .more
    mov word [cs:0],0865h
    db 33h,0C9h ; xor cx,cx
    db 33h,0D2h ; xor dx,dx
    svc 2Dh
    offset_is 0982h
    jmp short .out
.more:
    svc 2Ah
    offset_is 098Ah
    inc byte [cs:329Eh]
.out:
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
    text_scene_head 099Eh, 0C11h, 0C05h, 0A6Ah, 0A0h
    text TEXT1,14h,0110h,6,0305h,0A11h
    text TEXT2,32h,030Fh,8,0103h,0A31h
    text TEXT3,14h,0311h,4,0303h,0A51h
    text_scene_tail 0A5Fh
s1_0a6a:
    ring_event 0A6Ah, X-2, X-4A2h, X-0A2h, 0B47h, 0B49h, 0B4Bh, 0AFh
    offset_is 0B47h
)";

// STORY8's scene code, from 06F2h to the data at 0D57h.
const char* const kt_story8_scene_listing = R"(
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
)";

// STORY9's scene code, from 0702h to the data at 0CFDh.
const char* const kt_story9_scene_listing = R"(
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
)";

// STORY10's scene code, from 06F0h to the data at 1080h. Bytes that
// nothing describes are left as gaps (after 09AEh, 0A43h, 0CB5h and 0D89h).
const char* const kt_story10_scene_listing = R"(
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
)";
