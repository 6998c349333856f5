; The enemy library's listing: nasm source of the code every stage overlay
; carries from 0016h to the RET at 1836h, at an overlay's three values
; (ENEMY_TYPES, ENEMY_SECTIONS, ENEMY_VALUES: its type table, section table
; and per-type word table), which tests/support/kt_enemy.cpp defines before
; it. Stretches the listing does not hold yet, and the library's data (the
; drop tables at 0762h and 0797h, the outcome table at 0AA2h, the direction
; table at 0C90h-108Fh, the data at 130Ch-1454h, 1592h and 1638h-163Ch), are
; `gap_to`s, filled with the byte GAP_FILL.
;
; The code's assembler encodes a register-to-register instruction with the
; destination in the reg field (the opcode's direction bit set: ADD BP,AX is
; 03 E8), written here through `rr`, and an immediate to AX in the
; accumulator form (ADD AX,112 is 05 70 00): both show in the code bytes.
%ifnmacro offset_is
    ; assembled alone: the head and stand-ins for an overlay's three values
    ; (the tests put the head and an overlay's own values before this text,
    ; which skips this block)
    %include "kt_listing_alone.inc"
    %define ENEMY_TYPES 1000h
    %define ENEMY_SECTIONS 1100h
    %define ENEMY_VALUES 1200h
%endif

%unmacro gap_to 1
%macro gap_to 1
    times (%1) - ($ - $$) db GAP_FILL
%endmacro
; register numbers of the reg field and r/m field
%define rAX 0
%define rCX 1
%define rDX 2
%define rBX 3
%define rSP 4
%define rBP 5
%define rSI 6
%define rDI 7
%define rAL 0
%define rCL 1
%define rDL 2
%define rBL 3
%define rAH 4
%define rCH 5
%define rDH 6
%define rBH 7
; rr opcode, destination, source: a register-to-register form
%macro rr 3
    db %1, 0C0h | ((%2) << 3) | (%3)
%endmacro
%define MOV16 8Bh
%define MOV8 8Ah
%define ADD16 03h
%define SUB16 2Bh
%define SUB8 2Ah
%define XOR16 33h
%define XOR8 32h
%define OR8 0Ah
%define ADD8 02h
%define CMP16 3Bh

; The host link: the call of service AX through the dispatcher named by the
; saved ES:DI, and the saving of the main program's registers.
    gap_to 16h
call_host:
    offset_is 16h
    push ax
    offset_is 17h
    mov ax,[cs:0Ch]
    offset_is 1Bh
    mov [cs:30h],ax
    offset_is 1Fh
    mov ax,[cs:0Ah]
    offset_is 23h
    mov [cs:2Eh],ax
    offset_is 27h
    pop ax
    offset_is 28h
    call far [cs:2Eh]
    offset_is 2Dh
    ret
; the far pointer of the call (data)
    gap_to 32h
save_host_regs:
    offset_is 32h
    mov [cs:0Ah],di
    offset_is 37h
    mov [cs:0Ch],es
    offset_is 3Ch
    mov [cs:0Eh],bx
    offset_is 41h
    mov [cs:10h],ds
    offset_is 46h
    mov [cs:12h],cx
    offset_is 4Bh
    mov [cs:14h],dx
    offset_is 50h
    ret

; The falls: gravity, landing, landing with a rebound.
fall_step:
    offset_is 51h
    cmp byte [si+4],1
    offset_is 55h
    jnz .ret
    offset_is 57h
    cmp byte [si+6],1
    offset_is 5Bh
    jz .ret
    rr XOR8, rAH, rAH
    offset_is 5Fh
    mov al,[si+21]
    offset_is 62h
    cbw
    cmp ax,strict word 12
    jz .add
    inc byte [si+21]
    inc ax
.add:
    offset_is 6Ch
    add [si+36],ax
.ret:
    offset_is 6Fh
    ret
fall_stop:
    offset_is 70h
    cmp byte [si+4],1
    jnz .ret
    cmp byte [si+7],1
    offset_is 7Ah
    jnz .ret
    mov byte [si+21],0
.ret:
    offset_is 80h
    ret
fall_rebound:
    offset_is 81h
    cmp byte [si+4],1
    jnz .ret
    cmp byte [si+7],1
    jnz .ret
    cmp byte [si+21],5
    jae .rebound
    mov byte [si+21],0
    offset_is 97h
    jmp short .ret
.rebound:
    dec byte [si+21]
    mov al,[si+21]
    offset_is 9Fh
    neg al
    sar al,1
    mov [si+21],al
    offset_is 0A6h
    mov byte [si+7],0
.ret:
    offset_is 0AAh
    ret

; The schedule: the tick entries and the three walks of the section's
; spawn lists against the camera.
schedule_tick:
    offset_is 0ABh
    call save_host_regs
    offset_is 0AEh
    call walk_marked
    offset_is 0B1h
    retf

walk_serial:
    offset_is 0B2h
    mov ax,17
    call call_host
    offset_is 0B8h
    mov bx,ENEMY_SECTIONS+2
    rr XOR8, rAH, rAH
    rr MOV8, rAL, rDL
    offset_is 0BFh
    shl ax,2
    offset_is 0C2h
    rr ADD16, rBX, rAX
    mov bp,[cs:bx]
    offset_is 0C7h
    mov word [cs:0371h],0
.loop:
    offset_is 0CEh
    cmp word [cs:bp],0FFFFh
    jne .record
    offset_is 0D5h
    jmp near .done
.record:
    offset_is 0D8h
    mov dx,[cs:bp+2]
    mov ax,[cs:14h]
    sub ax,strict word 64
    jns .y_low
    rr XOR16, rAX, rAX
.y_low:
    offset_is 0E7h
    rr CMP16, rAX, rDX
    jbe .y_high
    offset_is 0EBh
    jmp short .next
.y_high:
    offset_is 0EDh
    mov ax,[cs:14h]
    add ax,strict word 320
    rr CMP16, rAX, rDX
    offset_is 0F6h
    jae .x
    offset_is 0F8h
    jmp short .next
.x:
    offset_is 0FAh
    mov cx,[cs:bp]
    offset_is 0FEh
    mov ax,[cs:12h]
    offset_is 102h
    sub ax,strict word 32
    offset_is 105h
    jns .x_low
    offset_is 107h
    rr XOR16, rAX, rAX
.x_low:
    offset_is 109h
    rr CMP16, rAX, rCX
    ja .next
    offset_is 10Dh
    mov ax,[cs:12h]
    add ax,strict word 112
    rr CMP16, rAX, rCX
    offset_is 116h
    jb .next
    mov cx,[cs:bp]
    call spawn_filter
    offset_is 11Fh
    jb .next
    mov dx,[cs:bp+2]
    mov al,[cs:bp+4]
    offset_is 129h
    push ax
    offset_is 12Ah
    and al,7Fh
    offset_is 12Ch
    mov ah,0FFh
    offset_is 12Eh
    mov bh,[cs:bp+5]
    offset_is 132h
    mov bl,[cs:bp+6]
    offset_is 136h
    push bp
    offset_is 137h
    call spawn_object_reserve
    offset_is 13Ah
    pop bp
    pop ax
    offset_is 13Ch
    cmp di,0FFFFh
    offset_is 13Fh
    je .done
    offset_is 141h
    mov byte [di+18],1
    mov dx,[cs:0371h]
    offset_is 14Ah
    add dx,8000h
    offset_is 14Eh
    mov [di+62],dx
    offset_is 151h
    sub dx,8000h
    offset_is 155h
    push ax
    offset_is 156h
    mov ax,26
    call call_host
    offset_is 15Ch
    pop ax
    cmp al,80h
    offset_is 15Fh
    jb .next
    mov bl,20
    mov ax,53
    offset_is 166h
    call call_host
.next:
    offset_is 169h
    inc word [cs:0371h]
    add bp,7
    offset_is 171h
    jmp near .loop
.done:
    offset_is 174h
    ret

schedule_tick_serial:
    offset_is 175h
    call save_host_regs
    offset_is 178h
    mov ax,38
    call call_host
    offset_is 17Eh
    rr OR8, rDL, rDL
    offset_is 180h
    jz .walk
    offset_is 182h
    rr XOR8, rDL, rDL
    mov ax,39
    call call_host
    offset_is 18Ah
    call walk_serial
.walk:
    offset_is 18Dh
    mov ax,17
    call call_host
    offset_is 193h
    mov bx,ENEMY_SECTIONS+2
    offset_is 196h
    rr XOR8, rAH, rAH
    rr MOV8, rAL, rDL
    shl ax,2
    rr ADD16, rBX, rAX
    offset_is 19Fh
    mov bp,[cs:bx]
    offset_is 1A2h
    mov word [cs:0371h],0
.loop:
    offset_is 1A9h
    cmp word [cs:bp],0FFFFh
    offset_is 1AEh
    jne .record
    offset_is 1B0h
    jmp near .done
.record:
    offset_is 1B3h
    mov dx,[cs:bp+2]
    mov ax,[cs:14h]
    offset_is 1BBh
    sub ax,strict word 64
    jns .y_low
    rr XOR16, rAX, rAX
.y_low:
    offset_is 1C2h
    rr CMP16, rAX, rDX
    jbe .y_high
    offset_is 1C6h
    jmp near .next
.y_high:
    offset_is 1C9h
    mov ax,[cs:14h]
    add ax,strict word 320
    rr CMP16, rAX, rDX
    offset_is 1D2h
    jae .x
    offset_is 1D4h
    jmp near .next
.x:
    offset_is 1D7h
    mov cx,[cs:bp]
    mov ax,[cs:12h]
    offset_is 1DFh
    sub ax,strict word 30
    offset_is 1E2h
    jns .x_low
    rr XOR16, rAX, rAX
.x_low:
    offset_is 1E6h
    rr CMP16, rAX, rCX
    jbe .x_high
    offset_is 1EAh
    jmp near .next
.x_high:
    offset_is 1EDh
    mov ax,[cs:12h]
    add ax,strict word 110
    offset_is 1F4h
    rr CMP16, rAX, rCX
    offset_is 1F6h
    jae .inner
    offset_is 1F8h
    jmp near .next
.inner:
    offset_is 1FBh
    mov dx,[cs:bp+2]
    offset_is 1FFh
    mov ax,[cs:14h]
    offset_is 203h
    rr MOV16, rBX, rAX
    rr CMP16, rAX, rDX
    offset_is 207h
    ja .ask
    add ax,strict word 256
    rr CMP16, rAX, rDX
    offset_is 20Eh
    jb .ask
    mov cx,[cs:bp]
    mov ax,[cs:12h]
    sub ax,strict word 16
    jns .inner_x_low
    rr XOR16, rAX, rAX
.inner_x_low:
    offset_is 21Fh
    rr CMP16, rAX, rCX
    offset_is 221h
    ja .ask
    offset_is 223h
    mov ax,[cs:12h]
    add ax,strict word 96
    offset_is 22Ah
    rr CMP16, rAX, rCX
    jae .next
.ask:
    offset_is 22Eh
    mov dx,[cs:0371h]
    offset_is 233h
    mov ax,27
    call call_host
    offset_is 239h
    rr OR8, rDL, rDL
    jnz .next
    mov cx,[cs:bp]
    call spawn_filter
    offset_is 244h
    jb .next
    mov dx,[cs:bp+2]
    mov al,[cs:bp+4]
    push ax
    and al,7Fh
    mov ah,0FFh
    mov bh,[cs:bp+5]
    mov bl,[cs:bp+6]
    push bp
    call spawn_object_reserve
    offset_is 25Fh
    pop bp
    pop ax
    cmp di,0FFFFh
    je .done
    offset_is 266h
    mov byte [di+18],1
    mov dx,[cs:0371h]
    offset_is 26Fh
    add dx,8000h
    offset_is 273h
    mov [di+62],dx
    offset_is 276h
    sub dx,8000h
    push ax
    mov ax,26
    offset_is 27Eh
    call call_host
    offset_is 281h
    pop ax
    cmp al,80h
    jb .next
    offset_is 286h
    mov bl,200
    offset_is 288h
    mov ax,53
    call call_host
.next:
    offset_is 28Eh
    inc word [cs:0371h]
    add bp,7
    offset_is 296h
    jmp near .loop
.done:
    offset_is 299h
    call walk_marked
    offset_is 29Ch
    retf

walk_marked:
    offset_is 29Dh
    mov ax,17
    call call_host
    offset_is 2A3h
    mov bx,ENEMY_SECTIONS
    offset_is 2A6h
    rr XOR8, rAH, rAH
    rr MOV8, rAL, rDL
    shl ax,2
    rr ADD16, rBX, rAX
    offset_is 2AFh
    mov bp,[cs:bx]
    offset_is 2B2h
    mov word [cs:036Fh],0
.loop:
    offset_is 2B9h
    cmp word [cs:bp],0FFFFh
    jne .record
    offset_is 2C0h
    jmp near .done
.record:
    offset_is 2C3h
    mov dx,[cs:bp+2]
    mov ax,[cs:14h]
    sub ax,strict word 64
    offset_is 2CEh
    jns .y_low
    rr XOR16, rAX, rAX
.y_low:
    offset_is 2D2h
    rr CMP16, rAX, rDX
    jbe .y_high
    offset_is 2D6h
    jmp short .next
.y_high:
    offset_is 2D8h
    mov ax,[cs:14h]
    add ax,strict word 320
    offset_is 2DFh
    rr CMP16, rAX, rDX
    jae .x
    offset_is 2E3h
    jmp short .next
.x:
    offset_is 2E5h
    mov cx,[cs:bp]
    mov ax,[cs:12h]
    sub ax,strict word 32
    offset_is 2F0h
    jns .x_low
    offset_is 2F2h
    rr XOR16, rAX, rAX
.x_low:
    offset_is 2F4h
    rr CMP16, rAX, rCX
    offset_is 2F6h
    ja .next
    offset_is 2F8h
    mov ax,[cs:12h]
    offset_is 2FCh
    add ax,strict word 112
    offset_is 2FFh
    rr CMP16, rAX, rCX
    offset_is 301h
    jb .next
    offset_is 303h
    mov dx,[cs:036Fh]
    offset_is 308h
    mov ax,31
    offset_is 30Bh
    call call_host
    offset_is 30Eh
    rr OR8, rDL, rDL
    jnz .next
    offset_is 312h
    mov cx,[cs:bp]
    offset_is 316h
    call spawn_filter
    offset_is 319h
    jb .next
    mov dx,[cs:bp+2]
    offset_is 31Fh
    mov al,[cs:bp+4]
    offset_is 323h
    and al,7Fh
    offset_is 325h
    mov ah,0FFh
    mov bh,[cs:bp+5]
    offset_is 32Bh
    mov bl,[cs:bp+6]
    offset_is 32Fh
    push bp
    offset_is 330h
    call spawn_object
    offset_is 333h
    pop bp
    cmp di,0FFFFh
    je .done
    mov dx,[cs:036Fh]
    offset_is 33Eh
    mov [di+62],dx
    mov ax,30
    call call_host
.next:
    offset_is 347h
    inc word [cs:036Fh]
    offset_is 34Ch
    add bp,7
    offset_is 34Fh
    jmp near .loop
.done:
    offset_is 352h
    ret


; The filter of a record at x CX, the slot of a record, a parent's record.
spawn_filter:
    offset_is 353h
    mov ax,44
    offset_is 356h
    call call_host
    offset_is 359h
    cmp dl,1
    offset_is 35Ch
    jnz .accept
    rr MOV16, rAX, rCX
    sub ax,[cs:12h]
    cmp ax,strict word 80
    offset_is 368h
    jb .accept
    stc
    offset_is 36Bh
    jmp short .ret
.accept:
    offset_is 36Dh
    clc
.ret:
    offset_is 36Eh
    ret
; the marked and the serial walk's record numbers (data)
    gap_to 373h
slot_index:
    offset_is 373h
    rr MOV16, rAX, rSI
    offset_is 375h
    sub ax,[cs:0Eh]
    mov cl,80h
    div cl
    offset_is 37Eh
    rr MOV8, rAH, rAL
    offset_is 380h
    ret
parent_record:
    offset_is 381h
    push ax
    offset_is 382h
    mov al,[si+22]
    mov ah,80h
    mul ah
    add ax,[cs:0Eh]
    rr MOV16, rDI, rAX
    pop ax
    ret


; Taking a record: the first free one, or the eighth not in use.
spawn_object:
    offset_is 392h
    push bx
    push si
    push ax
    push cx
    push dx
    mov di,[cs:10h]
    mov ds,di
    mov di,[cs:0Eh]
    push cx
    mov cx,24
.search:
    offset_is 3A7h
    cmp byte [di+2],0
    jnz .next
.found:
    offset_is 3ADh
    pop cx
    rr MOV16, rSI, rDI
    call init_object
    offset_is 3B3h
    mov [si+10],bh
    offset_is 3B6h
    mov [si+15],bl
    mov word [si+62],0FFFFh
    offset_is 3BEh
    jmp short .end
.next:
    offset_is 3C0h
    add di,strict word 128
    offset_is 3C4h
    loop .search
    mov di,0FFFFh
    pop cx
.end:
    offset_is 3CAh
    pop dx
    pop cx
    pop ax
    pop si
    pop bx
    offset_is 3CFh
    ret

spawn_object_reserve:
    offset_is 3D0h
    push bx
    push si
    push ax
    push cx
    offset_is 3D4h
    push dx
    mov di,[cs:10h]
    offset_is 3DAh
    mov ds,di
    mov di,[cs:0Eh]
    push cx
    mov cx,24
    push ax
    offset_is 3E6h
    rr XOR16, rAX, rAX
.search:
    offset_is 3E8h
    cmp byte [di+2],1
    offset_is 3ECh
    jz .next
    offset_is 3EEh
    inc ax
    offset_is 3EFh
    cmp ax,strict word 8
    offset_is 3F2h
    jz .take
.next:
    offset_is 3F4h
    add di,strict word 128
    offset_is 3F8h
    loop .search
    offset_is 3FAh
    mov di,0FFFFh
    pop ax
    pop cx
    offset_is 3FFh
    jmp short spawn_object.end
.take:
    offset_is 401h
    pop ax
    offset_is 402h
    jmp short spawn_object.found


; A record filled from the type's descriptor.
init_object:
    offset_is 404h
    push cx
    offset_is 405h
    push di
    push es
    push ax
    mov cx,ds
    offset_is 40Ah
    mov es,cx
    offset_is 40Ch
    mov cx,64
    offset_is 40Fh
    rr MOV16, rDI, rSI
    rr XOR16, rAX, rAX
    offset_is 413h
    rep stosw
    pop ax
    offset_is 416h
    pop es
    offset_is 417h
    pop di
    pop cx
    mov [si+14],al
    mov [si+22],ah
    offset_is 41Fh
    mov [si+42],cx
    mov [si+46],dx
    mov ah,0
    rr ADD16, rAX, rAX
    offset_is 429h
    mov bp,ENEMY_TYPES
    rr ADD16, rBP, rAX
    offset_is 42Eh
    mov bp,[cs:bp+0]
    offset_is 432h
    mov al,[cs:bp+0]
    offset_is 436h
    mov [si+1],al
    mov al,[cs:bp+1]
    mov [si+3],al
    offset_is 440h
    mov al,[cs:bp+2]
    mov [si+4],al
    mov al,[cs:bp+3]
    mov [si+5],al
    offset_is 44Eh
    mov al,[cs:bp+4]
    offset_is 452h
    mov [si+8],al
    mov al,[cs:bp+5]
    mov [si+9],al
    mov al,[cs:bp+6]
    mov [si+16],al
    mov al,[cs:bp+7]
    mov [si+18],al
    mov al,[cs:bp+14]
    mov [si+24],al
    mov al,[cs:bp+15]
    offset_is 475h
    mov [si+25],al
    mov al,[cs:bp+16]
    mov [si+30],al
    offset_is 47Fh
    mov ax,[cs:bp+8]
    mov [si+38],ax
    mov ax,[cs:bp+10]
    offset_is 48Ah
    mov [si+40],ax
    mov al,[cs:bp+12]
    mov [si+19],al
    mov al,[cs:bp+13]
    mov [si+20],al
    mov byte [si+17],0
    offset_is 49Fh
    mov al,[cs:bp+17]
    mov [si+26],al
    offset_is 4A6h
    cmp al,0FFh
    jz .handlers
    mov [si+17],al
.handlers:
    offset_is 4ADh
    mov ax,cs
    mov [si+50],ax
    offset_is 4B2h
    mov [si+54],ax
    mov [si+58],ax
    offset_is 4B8h
    mov ax,[cs:bp+18]
    mov [si+52],ax
    mov ax,[cs:bp+20]
    mov [si+56],ax
    offset_is 4C6h
    mov ax,[cs:bp+22]
    mov [si+60],ax
    mov byte [si+23],0
    mov byte [si],1
    mov byte [si+21],0
    mov byte [si+2],1
    mov byte [si+6],0
    mov byte [si+7],0
    mov byte [si+11],0
    mov byte [si+12],0
    mov byte [si+13],0
    mov byte [si+15],0
    mov word [si+32],0
    mov word [si+34],0
    mov word [si+36],0
    offset_is 503h
    mov word [si+44],8000h
    offset_is 508h
    mov word [si+48],8000h
    offset_is 50Dh
    mov word [si+62],0FFFFh
    offset_is 512h
    ret
    gap_to 579h

; Byte [DI+BX] = AL unless DI is FFFFh.
store_if_record:
    offset_is 579h
    cmp di,0FFFFh
    jz .ret
    mov [bx+di],al
.ret:
    offset_is 580h
    ret

; Freeing a record; the horizontal step.
free_object:
    offset_is 581h
    mov byte [si+2],0
    ret
    gap_to 58Ah
step_x:
    offset_is 58Ah
    cmp byte [si+10],0
    offset_is 58Eh
    jz .ret
    cmp byte [si+10],80h
    jz .ret
    ja .left
    mov ax,2000h
    mov dh,0
    mov dl,[si+19]
    mul dx
    add [si+44],ax
    adc [si+34],dx
    jmp short .ret
    gap_to 5B3h
.left:
    mov ax,2000h
    mov dh,0
    offset_is 5B8h
    mov dl,[si+19]
    mul dx
    sub [si+44],ax
    jnc .borrowed
    inc dx
.borrowed:
    sub [si+34],dx
.ret:
    offset_is 5C6h
    ret
    gap_to 5ECh

; Facing, chasing and aiming at the player or a point.
face_player:
    offset_is 5ECh
    mov ax,0
    call call_host
    offset_is 5F2h
    mov ax,[si+42]
    rr CMP16, rAX, rCX
    jz .ret
    ja .left
    mov byte [si+10],64
    offset_is 5FFh
    jmp short .ret
.left:
    offset_is 601h
    mov byte [si+10],192
.ret:
    offset_is 605h
    ret
    gap_to 607h
chase_player:
    offset_is 607h
    push dx
    mov cx,[si+42]
    mov dx,[si+46]
    mov ax,28
    call call_host
    offset_is 614h
    pop cx
    offset_is 615h
    mov al,[si+10]
    offset_is 618h
    rr SUB8, rAL, rDL
    cmp al,80h
    jb .turn_down
    add [si+10],cl
    jmp short .step
.turn_down:
    sub [si+10],cl
.step:
    call step_direction
    offset_is 629h
    ret
aim_at_player:
    offset_is 62Ah
    mov cx,[si+42]
    mov dx,[si+46]
    mov ax,28
    call call_host
    offset_is 636h
    mov [si+10],dl
    ret
aim_at_point:
    offset_is 63Ah
    push bx
    push di
    rr MOV16, rBX, rCX
    rr MOV16, rDI, rDX
    offset_is 640h
    mov cx,[si+42]
    mov dx,[si+46]
    mov ax,32
    call call_host
    offset_is 64Ch
    mov [si+10],dl
    pop di
    pop bx
    ret

; The step along direction +10: the table's dx with speed +19 into
; +34 : +44, its dy with speed +20 into +36 : +48.
; One axis: the table word at CS:BP+%1, the speed byte +%2, the fraction
; word +%3 and the displacement word +%4; the positive case jumps to %5; %6
; (when given) is the offset of the negative case's JNC.
%macro step_axis 5-6
    mov ax,[cs:bp+%1]
    cmp ax,8000h
    ja %%negative
    shr ax,2
    mov dh,0
    mov dl,[si+%2]
    mul dx
    add [si+%3],ax
    jnc %%carried
    inc dx
%%carried:
    add [si+%4],dx
    jmp short %5
%%negative:
    neg ax
    shr ax,2
    mov dh,0
    mov dl,[si+%2]
    mul dx
    sub [si+%3],ax
%if %0 > 5
    offset_is %6
%endif
    jnc %%borrowed
    dec word [si+%4]
%%borrowed:
    sub [si+%4],dx
%endmacro
step_direction:
    offset_is 652h
    rr XOR8, rAH, rAH
    mov al,[si+10]
    shl ax,2
    add ax,strict word 0C90h
    rr MOV16, rBP, rAX
.x:
    offset_is 65Fh
    step_axis 0, 19, 44, 34, .y
.y:
    step_axis 2, 20, 48, 36, .ret, 6C1h
.ret:
    offset_is 6C9h
    ret

; The band tests: AX = the half height h; AX = |x - player x| for a
; player whose y lies within y - h (0 when negative) .. y + h, else FFFFh;
; the second also wants the player on the side the object faces.
player_in_band:
    offset_is 6CAh
    mov cx,[si+46]
    rr MOV16, rBX, rCX
    rr ADD16, rCX, rAX
    rr SUB16, rBX, rAX
    jns .lower
    rr XOR16, rBX, rBX
.lower:
    push cx
    push bx
    mov ax,0
    call call_host
    offset_is 6DFh
    pop bx
    pop ax
    rr CMP16, rAX, rDX
    jb .out
    rr CMP16, rBX, rDX
    ja .out
    mov bx,[si+42]
    rr MOV16, rAX, rBX
    rr SUB16, rAX, rCX
    jns .ret
    rr SUB16, rCX, rBX
    rr MOV16, rAX, rCX
    jmp short .ret
.out:
    mov ax,0FFFFh
.ret:
    offset_is 6FBh
    ret
player_in_band_ahead:
    offset_is 6FCh
    mov cx,[si+46]
    rr MOV16, rBX, rCX
    rr ADD16, rCX, rAX
    rr SUB16, rBX, rAX
    jns .lower
    rr XOR16, rBX, rBX
.lower:
    offset_is 709h
    push cx
    push bx
    mov ax,0
    call call_host
    offset_is 711h
    pop bx
    pop ax
    rr CMP16, rAX, rDX
    jb .out
    rr CMP16, rBX, rDX
    ja .out
    cmp byte [si+10],80h
    ja .facing_left
    cmp cx,[si+42]
    jb .out
    jmp short .distance
.facing_left:
    cmp cx,[si+42]
    ja .out
.distance:
    mov bx,[si+42]
    rr MOV16, rAX, rBX
    offset_is 732h
    rr SUB16, rAX, rCX
    offset_is 734h
    jns .ret
    rr SUB16, rCX, rBX
    rr MOV16, rAX, rCX
    jmp short .ret
.out:
    mov ax,0FFFFh
.ret:
    offset_is 73Fh
    ret

; A type change in place; the mode.
change_type:
    offset_is 740h
    mov cx,[si+42]
    mov dx,[si+46]
    call init_object
    offset_is 749h
    ret
set_mode:
    offset_is 74Ah
    mov [si+17],ah
    offset_is 74Dh
    mov [si+26],al
    mov byte [si+11],0
    mov byte [si+12],0
    mov byte [si+13],0
    mov word [si+32],0
    ret
; the drop tables of carried kinds FEh (53 bytes) and FDh (10 bytes)
    gap_to 7A1h

; Dropping the carried kind at the object's place, then service 1 with the
; type's word of the per-type table.
drop_carried:
    offset_is 7A1h
    mov al,[si+15]
    cmp al,0FFh
    jz .value
    cmp al,0FEh
    jz .pick_fe
    cmp al,0FDh
    jz .pick_fd
    jmp short .spawn
.pick_fe:
    offset_is 7B2h
    mov dh,53
    mov ax,23
    call call_host
    offset_is 7BAh
    push si
    mov dh,0
    mov si,0762h
    rr ADD16, rSI, rDX
    mov al,[cs:si]
.picked:
    offset_is 7C5h
    pop si
    jmp short .spawn
.pick_fd:
    offset_is 7C8h
    mov dh,10
    mov ax,23
    call call_host
    offset_is 7D0h
    push si
    mov dh,0
    rr MOV16, rSI, rDX
    mov al,[cs:si+0797h]
    jmp short .picked
.spawn:
    offset_is 7DCh
    mov ah,0FFh
    mov bl,0FFh
    mov bh,80h
    mov cx,[si+42]
    mov dx,[si+46]
    call spawn_object
    offset_is 7EBh
    cmp di,0FFFFh
    jz .value
    cmp byte [si+7],1
    jnz .value
    mov byte [di+21],0F8h
    mov byte [di+9],0
.value:
    offset_is 7FEh
    mov ah,0
    mov bx,ENEMY_VALUES
    mov al,[si+14]
    offset_is 806h
    rr ADD16, rAX, rAX
    rr ADD16, rBX, rAX
    mov dx,[cs:bx]
    mov ax,1
    call call_host
    offset_is 813h
    ret

; Becoming type 18-20 (service 23's pick of three), 21, 23 or 17 in place,
; carrying nothing.
become_type18_20:
    offset_is 814h
    push dx
    mov dh,3
    offset_is 817h
    mov ax,23
    call call_host
    offset_is 81Dh
    rr MOV8, rAL, rDL
    pop dx
    offset_is 820h
    mov ah,[si+22]
    add al,18
    call change_type
    offset_is 828h
    mov byte [si+15],0FFh
    ret
become_type21:
    offset_is 82Dh
    mov ah,[si+22]
    mov al,21
    call change_type
    offset_is 835h
    mov byte [si+15],0FFh
    ret
become_type23:
    offset_is 83Ah
    mov ah,[si+22]
    offset_is 83Dh
    mov al,23
    call change_type
    offset_is 842h
    mov byte [si+15],0FFh
    ret
become_type17:
    offset_is 847h
    mov ah,[si+22]
    mov al,17
    call change_type
    offset_is 84Fh
    mov byte [si+15],0FFh
    ret

; A walker turned back at a wall or an edge: service 6 probes the point
; ahead and below it.
probe_ahead:
    offset_is 854h
    cmp byte [si+6],1
    jz .turn
    mov cx,[si+42]
    mov dx,[si+38]
    mov dh,0
    inc dx
    call 17EDh
    offset_is 866h
    add cx,[si+34]
    mov dx,[si+46]
    add dx,[si+36]
    inc dx
    mov ax,6
    call call_host
    offset_is 876h
    rr OR8, rAL, rAL
    jnz .ret
.turn:
    offset_is 87Ah
    cmp byte [si+7],1
    jnz .ret
    add byte [si+10],80h
    call step_x
    offset_is 887h
.ret:
    ret
    gap_to 8A0h

; The colour byte +29 by strength and frame; the stop.
blink_by_strength:
    offset_is 8A0h
    push ax
    mov ax,[si+32]
    cmp byte [si+3],5
    jb .every_2nd
    cmp byte [si+3],10
    jb .every_4th
    cmp byte [si+3],15
    jb .every_8th
    jmp short .ret
.every_2nd:
    test ax,1
    jnz .ret
    mov byte [si+29],1
    jmp short .ret
.every_4th:
    test ax,3
    jnz .ret
    mov byte [si+29],11
    jmp short .ret
.every_8th:
    test ax,7
    jnz .ret
    mov byte [si+29],11
.ret:
    pop ax
    ret
blink_colour:
    offset_is 8D9h
    push ax
    mov ax,[si+32]
    and ax,strict word 1
    jnz .ret
    mov [si+29],dl
.ret:
    pop ax
    ret
stop_object:
    offset_is 8E7h
    mov byte [si+8],0
    mov byte [si+9],0
    mov byte [si+3],0FFh
    mov byte [si+23],0
    ret

; The sweeps over the 25 records: types above 46 (62) whose class has bit 2
; or 3 set.
sweep_notify:
    offset_is 8F8h
    pusha
    push ds
    push es
    mov si,[cs:0Eh]
    offset_is 900h
    mov cx,25
.record:
    offset_is 903h
    cmp byte [si+14],47
    jb .next
    offset_is 909h
    mov al,[si+1]
    and al,0Fh
    cmp al,4
    jb .next
    mov byte [si+16],19
    mov word [si+32],0
    mov byte [si+17],0
    offset_is 91Fh
    mov byte [si+3],0FFh
    mov word [si+23],0
    offset_is 928h
    mov al,[si+12]
    mov [si+64],al
.next:
    add si,strict word 128
    offset_is 932h
    loop .record
    offset_is 934h
    mov ax,47
    call call_host
    offset_is 93Ah
    pop es
    pop ds
    popa
    ret
; the two resets: strength +3 and word +23 cleared; the LOOP's offset
%macro reset_sweep 3
    offset_is %1
    pusha
    push ds
    push es
    mov si,[cs:0Eh]
    mov cx,25
%%record:
    cmp byte [si+14],%2
    offset_is %1 + 0Fh
    jb %%next
    mov al,[si+1]
    and al,0Fh
    cmp al,4
    jb %%next
    mov byte [si+3],0
    mov word [si+23],0
%%next:
    add si,strict word 128
    offset_is %3
    loop %%record
    pop es
    pop ds
    popa
    ret
%endmacro
sweep_reset_above46:
    reset_sweep 93Eh, 47, 965h
sweep_reset_above62:
    reset_sweep 96Bh, 63, 992h
    gap_to 999h

; The end behaviours (far): the carried kind dropped, then the object
; stopped or changed and an effect (or service 5).
%macro effect 1
    push bx
    push dx
    mov dh,0
    mov ax,12
    mov bx,%1
    call call_host
%endmacro
die_vanish:
    offset_is 999h
    call save_host_regs
    offset_is 99Ch
    call drop_carried
    offset_is 99Fh
    mov al,2
    rr XOR8, rAH, rAH
    call set_mode
    offset_is 9A6h
    call stop_object
    offset_is 9A9h
    effect 1Ch
    offset_is 9B6h
    pop dx
    pop bx
    offset_is 9B8h
    retf
die_type18_20:
    offset_is 9B9h
    call save_host_regs
    offset_is 9BCh
    call drop_carried
    offset_is 9BFh
    call become_type18_20
    offset_is 9C2h
    effect 1Bh
    offset_is 9CFh
    pop dx
    pop bx
    retf
die_type21:
    offset_is 9D2h
    call save_host_regs
    offset_is 9D5h
    call drop_carried
    offset_is 9D8h
    call become_type21
    offset_is 9DBh
    effect 2Ch
restore_far_return:
    offset_is 9E8h
    pop dx
    pop bx
    retf
die_type17_effect:
    offset_is 9EBh
    call save_host_regs
    offset_is 9EEh
    call drop_carried
    offset_is 9F1h
    call become_type17
    offset_is 9F4h
    effect 1Bh
    offset_is 0A01h
    pop dx
    pop bx
    retf
die_type18_20_keep_motion:
    offset_is 0A04h
    call save_host_regs
    call drop_carried
    mov al,[si+4]
    mov ah,[si+21]
    push ax
    mov al,[si+10]
    push ax
    mov al,[si+19]
    mov ah,[si+20]
    push ax
    call become_type18_20
    push bx
    offset_is 0A20h
    push dx
    mov dh,0
    mov ax,12
    mov bx,1Bh
    call call_host
    pop dx
    pop bx
    pop ax
    mov [si+19],al
    mov [si+20],ah
    pop ax
    mov [si+10],al
    pop ax
    mov [si+4],al
    mov [si+21],ah
    offset_is 0A40h
    retf
reverse_step:
    offset_is 0A41h
    call save_host_regs
    offset_is 0A44h
    mov al,[si+10]
    and al,7Fh
    jnz .slanted
    add byte [si+10],80h
    call step_direction
    offset_is 0A52h
    mov ax,[si+34]
    add [si+42],ax
    mov ax,[si+36]
    add [si+46],ax
    mov byte [si+64],1
    retf
    gap_to 0A64h
.slanted:
    add byte [si+10],80h
    call step_direction
    offset_is 0A6Bh
    retf
far_return:
    offset_is 0A6Ch
    retf
    gap_to 0A75h
die_type17:
    offset_is 0A75h
    call save_host_regs
    offset_is 0A78h
    call drop_carried
    offset_is 0A7Bh
    call become_type17
    offset_is 0A7Eh
    mov ax,5
    call call_host
    offset_is 0A84h
    retf
    gap_to 0A86h

; Defeat: the type's outcome action for class 1, then type 17.
defeat:
    offset_is 0A86h
    call save_host_regs
    offset_is 0A89h
    cmp byte [si+1],1
    jnz .change
    mov ah,0
    mov al,[si+14]
    rr ADD16, rAX, rAX
    mov bx,0AA2h
    rr ADD16, rBX, rAX
    call [cs:bx]
.change:
    offset_is 0A9Eh
    call become_type17
    offset_is 0AA1h
    retf
; the outcome table: a near offset per type 0-28
    gap_to 0ADCh

; The outcome actions: one service with its argument, then an effect with
; BX and DX kept around it.
%macro outcome_effect 2
    push bx
    push dx
    mov bx,%1
    mov dh,0
    mov ax,12
    call call_host
    offset_is %2
    pop dx
    pop bx
    ret
%endmacro
%macro outcome_dx 5
    offset_is %1
    mov dx,%2
    mov ax,%3
    call call_host
    offset_is %4
    outcome_effect %5, %4 + 13
%endmacro
%macro outcome_dl 5
    offset_is %1
    mov dl,%2
    mov ax,%3
    call call_host
    offset_is %4
    outcome_effect %5, %4 + 13
%endmacro
%macro outcome_points 2
    offset_is %1
    mov dh,%2
    mov dl,1
    mov ax,4
    call call_host
    offset_is %1 + 10
    outcome_effect 20h, %1 + 23
%endmacro
    outcome_points 0ADCh, 0
    outcome_points 0AF6h, 1
    outcome_points 0B10h, 2
    outcome_points 0B2Ah, 3
    outcome_dx 0B44h, 10, 1, 0B4Dh, 13h
    outcome_dl 0B5Dh, 6, 3, 0B65h, 2Bh
    outcome_dl 0B75h, 1, 2, 0B7Dh, 2Dh
    outcome_dl 0B8Dh, 1, 21, 0B95h, 13h
    outcome_dl 0BA5h, 2, 21, 0BADh, 13h
    outcome_dl 0BBDh, 3, 21, 0BC5h, 13h
    outcome_dl 0BD5h, 4, 21, 0BDDh, 13h
    outcome_dl 0BEDh, 1, 22, 0BF5h, 20h
    outcome_dl 0C05h, 10, 22, 0C0Dh, 20h
    outcome_dx 0C1Dh, 1600, 29, 0C26h, 13h
    outcome_dl 0C36h, 50, 22, 0C3Eh, 13h
    outcome_dx 0C4Eh, 8000, 29, 0C57h, 13h
    outcome_dx 0C67h, 500, 1, 0C70h, 13h
near_return_0c80:
    offset_is 0C80h
    ret
; Byte +64 = 1 (far).
set_scratch_far:
    offset_is 0C81h
    call save_host_regs
    offset_is 0C84h
    mov byte [si+64],1
    offset_is 0C88h
    retf
spawn_object_far:
    offset_is 0C89h
    call save_host_regs
    offset_is 0C8Ch
    call spawn_object
    offset_is 0C8Fh
    retf
; the direction table
    gap_to 1090h

; The behaviour entries (far), each ending with a jump to the lone RETF at
; 1090h, a polling point keyed by the jump's offset.
behave_none:
    offset_is 1090h
    retf
behave_fall_move:
    offset_is 1091h
    call save_host_regs
    offset_is 1094h
    mov ax,54
    call call_host
    offset_is 109Ah
    cmp dl,1
    jz .end
    call fall_rebound
    offset_is 10A2h
    call fall_step
    offset_is 10A5h
    call step_direction
    offset_is 10A8h
    call mark_descending
.end:
    offset_is 10ABh
    jmp behave_none
; Landing effect, fall, pushed one pixel away from a player close by when
; service 49 answers DL = 0 (the side by the CX it returns), then mode and
; animation set from the strength.
behave_fall_nudge:
    offset_is 10ADh
    call save_host_regs
    offset_is 10B0h
    mov al,[si+21]
    push ax
    call fall_stop
    offset_is 10B7h
    pop ax
    cmp byte [si+21],0
    jnz .fall
    cmp al,4
    jb .fall
    cmp al,80h
    ja .fall
    mov dl,9
    mov ax,33
    call call_host
    offset_is 10CEh
    effect 12h
    offset_is 10DBh
    pop dx
    pop bx
.fall:
    call fall_step
    offset_is 10E0h
    mov ax,0
    call call_host
    offset_is 10E6h
    mov ax,[si+46]
    offset_is 10E9h
    add ax,strict word 2Fh
    rr CMP16, rDX, rAX
    ja .level
    mov ax,[si+46]
    sub ax,strict word 1Fh
    rr CMP16, rDX, rAX
    jb .level
    mov ax,[si+42]
    add ax,strict word 7
    offset_is 1100h
    rr CMP16, rCX, rAX
    ja .level
    mov ax,[si+42]
    sub ax,strict word 7
    rr CMP16, rCX, rAX
    jb .level
    offset_is 110Eh
    mov ax,31h
    call call_host
    offset_is 1114h
    cmp dl,0
    jnz .level
    cmp [si+42],cx
    jb .left
    mov ax,1
    jmp short .push
.left:
    mov ax,0FFFFh
.push:
    mov [si+34],ax
.level:
    offset_is 1129h
    mov al,0
    cmp byte [si+3],7
    ja .mode
    mov al,1
    cmp byte [si+3],4
    ja .mode
    mov al,2
    cmp byte [si+3],1
    ja .mode
    mov al,3
.mode:
    rr MOV8, rAH, rAL
    call set_mode
    offset_is 1148h
    jmp near behave_none
; Fall and step with the direction rounded to a quarter; once per life the
; reaction (mode 0, set 1, effect 29h) when the player is level and at most
; 30 pixels away and, facing right or left, service 20 or 37 agrees; at
; once for direction 0.
behave_walk_react:
    offset_is 114Bh
    call save_host_regs
    offset_is 114Eh
    call fall_rebound
    offset_is 1151h
    call fall_step
    offset_is 1154h
    call step_direction
    offset_is 1157h
    call mark_descending
    offset_is 115Ah
    mov al,[si+10]
    and al,0C0h
    mov [si+10],al
    jz .react
    mov ax,64
    call player_in_band
    offset_is 116Ah
    cmp ax,strict word 0FFFFh
    jz .end
    cmp ax,strict word 30
    offset_is 1172h
    ja .end
    cmp byte [si+10],0C0h
    jz .left
    cmp byte [si+10],40h
    jz .right
    jmp short .react
.right:
    mov ax,20
    call call_host
    offset_is 1188h
    or ax,ax
    jz .end
    jmp short .react
.left:
    mov ax,37
    call call_host
    offset_is 1194h
    cmp dl,0
    jz .end
.react:
    cmp byte [si+64],1
    jz .end
    mov ax,0001h
    call set_mode
    offset_is 11A5h
    mov byte [si+64],1
    mov byte [si+8],1
    mov byte [si+4],1
    push bx
    push dx
    mov dh,0
    mov ax,12
    mov bx,29h
    offset_is 11BBh
    call call_host
    offset_is 11BEh
    pop dx
    pop bx
.end:
    offset_is 11C0h
    jmp near behave_none
; The end of an object of the serial list: its serial number released
; through service 51, the carried kind dropped, mode 4 with set 4, stopped,
; effect 1Bh; its own RETF.
die_serial:
    offset_is 11C3h
    call save_host_regs
    offset_is 11C6h
    mov byte [si+25],0
    mov dx,[si+62]
    cmp dx,8000h
    jb .drop
    sub dx,8000h
    mov ax,51
    call call_host
    offset_is 11DDh
.drop:
    call drop_carried
    offset_is 11E0h
    mov al,4
    mov ah,4
    call set_mode
    offset_is 11E7h
    call stop_object
    offset_is 11EAh
    effect 1Bh
    offset_is 11F7h
    pop dx
    pop bx
    offset_is 11F9h
    retf
; The fall unless service 54 says skip; from frame 80 bit 7 of the class
; toggles every frame and from 120 the record is freed; the mark always.
behave_fall_timed:
    offset_is 11FAh
    call save_host_regs
    offset_is 11FDh
    mov ax,54
    offset_is 1200h
    call call_host
    offset_is 1203h
    cmp dl,1
    offset_is 1206h
    jz .timed
    call fall_rebound
    offset_is 120Bh
    call fall_step
    offset_is 120Eh
    call step_direction
    offset_is 1211h
.timed:
    cmp word [si+32],80
    jb .mark
    offset_is 1217h
    xor byte [si+1],80h
    cmp word [si+32],120
    jb .mark
    call free_object
    offset_is 1224h
.mark:
    call mark_descending
    offset_is 1227h
    jmp near behave_none
mark_descending:
    offset_is 122Ah
    mov al,[si+1]
    and al,7Fh
    cmp al,1
    jnz .ret
    cmp byte [si+21],80h
    ja .ret
    mov byte [si+9],1
.ret:
    ret
behave_hold_strength:
    offset_is 123Eh
    call save_host_regs
    offset_is 1241h
    mov byte [si+3],200
    mov byte [si+23],0
    mov al,[si+8]
    test al,80h
    jz .end
    mov cx,[si+42]
    mov dx,[si+46]
    mov ax,25
    call call_host
.end:
    offset_is 125Ch
    jmp near behave_none
; Vertical motion by the animation step: +36 = 4 up to the limit in DL (7,
; 11 or 15 by entry), beyond it FFFEh on even steps and 0 on odd ones.
behave_bob:
    offset_is 125Fh
    call save_host_regs
    offset_is 1262h
    mov dl,7
.step:
    offset_is 1264h
    mov ax,4
    cmp [si+12],dl
    ja .beyond
    jmp short .store
.beyond:
    mov ax,0FFFEh
    test byte [si+12],1
    jz .store
    rr XOR16, rAX, rAX
.store:
    mov [si+36],ax
    offset_is 127Ch
    jmp near behave_none
    offset_is 127Fh
    call save_host_regs
    offset_is 1282h
    mov dl,11
    offset_is 1284h
    jmp short .step
    offset_is 1286h
    call save_host_regs
    offset_is 1289h
    mov dl,15
    offset_is 128Bh
    jmp short .step
; A platform that counts in +64 (up to 7) the frames the player stands on
; it exactly and drops the count by 4 (not below 0) when not; mode 0 with
; the count as set, service 43's word and the half height from the tables
; at 131Ch and 130Ch by the count; then the player and riders carried.
behave_hit_count:
    offset_is 128Dh
    call save_host_regs
    offset_is 1290h
    mov ax,0
    call call_host
    offset_is 1296h
    mov ax,[si+42]
    rr MOV16, rBX, rAX
    sub ax,[si+38]
    sub ax,strict word 2
    rr CMP16, rCX, rAX
    jb .off
    add bx,[si+38]
    add bx,2
    rr CMP16, rCX, rBX
    ja .off
    mov ax,[si+46]
    sub ax,[si+40]
    dec ax
    rr CMP16, rDX, rAX
    jnz .off
    cmp byte [si+64],6
    ja .count
    inc byte [si+64]
.count:
    rr XOR8, rAH, rAH
    mov al,[si+64]
    shl ax,1
    rr MOV16, rBX, rAX
    add bx,131Ch
    mov dx,[cs:bx]
    mov ax,43
    call call_host
    offset_is 12D9h
    jmp short .mode
.off:
    cmp byte [si+64],0
    jz .mode
    sub byte [si+64],4
    jnb .mode
    mov byte [si+64],0
.mode:
    mov ah,0
    mov al,[si+64]
    call set_mode
    offset_is 12F3h
    rr XOR8, rAH, rAH
    mov al,[si+64]
    shl ax,1
    rr MOV16, rBX, rAX
    add bx,130Ch
    mov ax,[cs:bx]
    mov [si+40],ax
    call hit_player
    offset_is 1309h
    jmp near behave_none
; the two word tables (data)
    gap_to 132Ch
; The hit box from the pattern +12: a row of four bytes of the entry's table.
hitbox_from_pattern:
    offset_is 132Ch
    call save_host_regs
    mov bp,1375h
    jmp short .row
    offset_is 1334h
    call save_host_regs
    mov bp,13ADh
    jmp short .row
    offset_is 133Ch
    call save_host_regs
    mov bp,13E5h
    jmp short .row
    offset_is 1344h
    call save_host_regs
    mov bp,141Dh
.row:
    rr XOR8, rAH, rAH
    mov al,[si+12]
    shl ax,2
    rr ADD16, rBP, rAX
    mov al,[cs:bp+0]
    cbw
    mov [si+38],ax
    mov al,[cs:bp+1]
    cbw
    mov [si+40],ax
    mov al,[cs:bp+2]
    mov [si+27],al
    mov al,[cs:bp+3]
    mov [si+28],al
    offset_is 1372h
    jmp near behave_none
; the four hit-box tables (data)
    gap_to 1455h
behave_flag_by_pattern:
    offset_is 1455h
    call save_host_regs
    offset_is 1458h
    mov byte [si+9],0
    mov byte [si+25],0
    cmp byte [si+64],1
    jz .clear
    cmp byte [si+12],11
    jb .clear
    mov byte [si+9],1
    mov byte [si+25],1
.clear:
    mov byte [si+64],0
    offset_is 1478h
    jmp near behave_none
; On the first frame four pieces of types 18-20, a quarter turn apart
; around a drawn base direction; without a record left the object itself
; becomes one and the burst ends.
behave_burst_18_20:
    offset_is 147Bh
    call save_host_regs
    offset_is 147Eh
    cmp word [si+32],1
    jnz .end
    mov dh,40h
    mov ax,23
    call call_host
    offset_is 148Ch
    rr MOV8, rBH, rDL
    mov bl,0FFh
    mov ah,0FFh
    mov cx,4
.piece:
    push cx
    push bx
    mov dh,10
    mov ax,23
    call call_host
    offset_is 149Fh
    rr ADD8, rBH, rDL
    sub bh,5
    mov cx,[si+42]
    mov dx,[si+46]
    push dx
    mov dh,3
    mov ax,23
    call call_host
    offset_is 14B3h
    rr MOV8, rAL, rDL
    pop dx
    add al,18
    mov ah,0FFh
    call spawn_object_reserve
    offset_is 14BDh
    cmp di,0FFFFh
    jz .none
    mov byte [di+19],6
    mov byte [di+20],18
    jmp short .next
.none:
    call become_type18_20
    offset_is 14CFh
    pop bx
    pop cx
    jmp short .end
.next:
    pop bx
    add bh,40h
    pop cx
    offset_is 14D8h
    loop .piece
.end:
    offset_is 14DAh
    jmp near behave_none
; Every eighth frame two pieces of type 21 in opposite directions around a
; drawn one.
behave_emit_type21:
    offset_is 14DDh
    call save_host_regs
    offset_is 14E0h
    mov ax,[si+32]
    and ax,strict word 7
    cmp ax,strict word 1
    jnz .end
    offset_is 14EBh
    mov dh,80h
    mov ax,23
    call call_host
    offset_is 14F3h
    rr MOV8, rBH, rDL
    mov bl,0FFh
    mov cx,2
    mov ah,0FFh
.piece:
    push cx
    offset_is 14FDh
    push bx
    mov dh,10
    offset_is 1500h
    mov ax,23
    call call_host
    offset_is 1506h
    rr ADD8, rBH, rDL
    sub bh,5
    mov cx,[si+42]
    mov dx,[si+46]
    mov al,21
    call spawn_object_reserve
    offset_is 1516h
    cmp di,0FFFFh
    jz .next
    mov byte [di+19],30
    mov byte [di+20],90
.next:
    pop bx
    add bh,80h
    pop cx
    offset_is 1528h
    loop .piece
.end:
    offset_is 152Ah
    jmp near behave_none
; The death sequence: the animation step held, flags cleared, the sweeps;
; effect 16h on even frames; from frame 16 type 21 and service 15 with the
; DX the library byte at 1592h chooses; bit 7 of the class flips each call.
behave_death_sweep:
    offset_is 152Dh
    call save_host_regs
    offset_is 1530h
    mov al,[si+64]
    mov [si+12],al
    mov byte [si+13],0
    mov byte [si+9],0
    mov byte [si+8],0
    call sweep_reset_above62
    offset_is 1545h
    mov ax,[si+32]
    and ax,strict word 1
    jnz .late
    push bx
    push dx
    mov dh,0
    mov ax,12
    mov bx,16h
    call call_host
    offset_is 155Ah
    pop dx
    pop bx
.late:
    cmp word [si+32],16
    jb .flip
    call sweep_reset_above46
    offset_is 1565h
    call drop_carried
    offset_is 1568h
    call become_type21
    offset_is 156Bh
    cmp byte [cs:1592h],1
    offset_is 1571h
    jz .bright
    offset_is 1573h
    push dx
    offset_is 1574h
    mov dx,0CE04h
    mov ax,15
    call call_host
    offset_is 157Dh
    pop dx
    jmp short .flip
.bright:
    offset_is 1580h
    push dx
    mov dx,9C04h
    mov ax,15
    call call_host
    offset_is 158Ah
    pop dx
.flip:
    offset_is 158Bh
    xor byte [si+1],80h
    offset_is 158Fh
    jmp near behave_none
; the sound choice (data)
    gap_to 1593h
; Placed on the first frame at the library's start words or by the camera;
; anchored to the camera when the library byte at 1638h is set; sinks from
; frame 40 to 95; effect 18h every 32 frames.
behave_offset_path:
    offset_is 1593h
    call save_host_regs
    offset_is 1596h
    cmp word [si+32],1
    jnz .anchor
    cmp word [cs:1639h],0FFFFh
    jnz .given
    mov ax,40
    mov [si+68],ax
    add ax,[cs:12h]
    mov [si+42],ax
    mov dx,30
    mov [si+70],dx
    offset_is 15B8h
    add dx,[cs:14h]
    mov [si+46],dx
    jmp short .anchor
.given:
    mov ax,[cs:1639h]
    mov [si+42],ax
    mov ax,[cs:163Bh]
    mov [si+46],ax
.anchor:
    cmp byte [cs:1638h],0
    jz .plain
    mov ax,[si+68]
    add ax,[cs:12h]
    mov [si+42],ax
    mov ax,[si+70]
    add ax,[cs:14h]
    mov [si+46],ax
    mov ax,[si+32]
    cmp ax,strict word 40
    jb .effect
    cmp ax,strict word 96
    jae .effect
    inc word [si+70]
    inc word [si+70]
    mov byte [si+9],1
    jmp short .effect
.plain:
    mov ax,[si+32]
    cmp ax,strict word 40
    jb .effect
    cmp ax,strict word 96
    jae .effect
    inc word [si+46]
    inc word [si+46]
    mov byte [si+9],1
.effect:
    mov ax,[si+32]
    and ax,strict word 1Fh
    jnz .end
    push bx
    push dx
    mov dh,0
    mov ax,12
    mov bx,18h
    call call_host
    offset_is 1633h
    pop dx
    pop bx
.end:
    offset_is 1635h
    jmp near behave_none
; the anchor flag and the start words (data)
    gap_to 163Dh
; A step along the direction, turning where service 18 reports no bit 4 at
; the top of the box ahead, or when blocked or on the ground; resting in a
; vertical direction with +64 = 1 skips the step; then the carried ones.
behave_wall_walk:
    offset_is 163Dh
    call save_host_regs
    offset_is 1640h
    mov al,[si+10]
    and al,7Fh
    jnz .step
    cmp byte [si+64],1
    jz .carry
.step:
    offset_is 164Dh
    cmp byte [si+6],1
    jz .turn
    cmp byte [si+7],1
    jz .turn
    call step_direction
    offset_is 165Ch
    mov cx,[si+42]
    add cx,[si+34]
    mov dx,[si+46]
    add dx,[si+36]
    sub dx,[si+40]
    mov ax,18
    call call_host
    offset_is 1671h
    test dl,10h
    jnz .carry
.turn:
    offset_is 1676h
    add byte [si+10],80h
    call step_direction
    offset_is 167Dh
.carry:
    mov byte [si+64],0
    call hit_player
    offset_is 1684h
    jmp near behave_none

; The player set onto the object's top: a band for a moving object (only
; while the player does not rise) and one at rest; the carried objects
; after it. AX = 1 on contact, else the DI found at the end.
hit_player:
    offset_is 1687h
    push di
    offset_is 1688h
    rr XOR16, rDI, rDI
    mov ax,0
    call call_host
    offset_is 1690h
    cmp word [si+36],0
    jz .still
    cmp bx,7FFFh
    jae .rising_not
    jmp near .riders
.rising_not:
    mov ax,[si+42]
    rr MOV16, rBX, rAX
    sub ax,[si+38]
    sub ax,strict word 2
    rr CMP16, rCX, rAX
    jae .left_in
    jmp near .riders
.left_in:
    add bx,[si+38]
    add bx,2
    rr CMP16, rCX, rBX
    ja short .riders
    mov ax,[si+46]
    rr MOV16, rBX, rAX
    sub ax,[si+40]
    sub ax,strict word 5
    rr CMP16, rDX, rAX
    jb .riders
    sub bx,6
    rr CMP16, rDX, rBX
    ja .riders
    mov dx,[si+46]
    sub dx,[si+40]
    add dx,[si+36]
    dec dx
    add cx,[si+34]
    mov ax,19
    call call_host
    offset_is 16E4h
    mov di,1
    jmp short .riders
.still:
    offset_is 16E9h
    mov ax,[si+42]
    rr MOV16, rBX, rAX
    sub ax,[si+38]
    sub ax,strict word 2
    rr CMP16, rCX, rAX
    jb .riders
    add bx,[si+38]
    add bx,2
    rr CMP16, rCX, rBX
    offset_is 1700h
    ja .riders
    mov ax,[si+46]
    rr MOV16, rBX, rAX
    sub ax,[si+40]
    sub ax,strict word 1
    rr CMP16, rDX, rAX
    jb .riders
    sub bx,4
    rr CMP16, rDX, rBX
    ja .riders
    mov dx,[si+46]
    sub dx,[si+40]
    add dx,[si+36]
    dec dx
    add cx,[si+34]
    mov ax,19
    call call_host
    offset_is 172Bh
    mov ax,52
    call call_host
    offset_is 1731h
    mov ax,55
    call call_host
    offset_is 1737h
    mov di,1
.riders:
    offset_is 173Ah
    push di
    call hit_objects
    offset_is 173Eh
    pop ax
    pop di
    ret

; Every record that can ride and whose point stands on the object's top
; band is set one pixel above the top edge after this frame's step. The
; other record is addressed DS:BP. Twenty NOPs fill the distance to the
; stated return of the slot call, which the routine's instructions leave.
hit_objects:
    offset_is 1741h
    mov bp,[cs:0Eh]
    mov cx,25
.record:
    offset_is 1749h
    push cx
    cmp byte [ds:bp+2],1
    jz .gravity
    jmp near .next
.gravity:
    cmp byte [ds:bp+4],1
    jz .collision
    jmp near .next
.collision:
    cmp byte [ds:bp+5],1
    jz .rides
    jmp short .next
.rides:
    offset_is 1767h
    mov cx,[ds:bp+42]
    mov dx,[ds:bp+46]
    mov ax,[si+42]
    offset_is 1772h
    rr MOV16, rBX, rAX
    offset_is 1774h
    sub ax,[si+38]
    sub ax,[ds:bp+38]
    rr CMP16, rCX, rAX
    jb .next
    add bx,[si+38]
    add bx,[ds:bp+38]
    rr CMP16, rBX, rCX
    jb .next
    offset_is 178Ah
    mov ax,[si+46]
    sub ax,[si+40]
    sub ax,strict word 3
    cmp word [si+36],0
    jnz .band
    add ax,strict word 2
.band:
    offset_is 179Ch
    mov bx,[si+46]
    rr CMP16, rDX, rAX
    jb .next
    sub bx,4
    rr CMP16, rDX, rBX
    ja .next
    offset_is 17AAh
    mov ax,[si+46]
    sub ax,[si+40]
    add ax,[si+36]
    dec ax
    sub ax,[ds:bp+46]
    mov [ds:bp+36],ax
    offset_is 17BCh
    times 20 nop
    call slot_index
    offset_is 17D3h
    mov [ds:bp+22],ah
    mov byte [ds:bp+21],0
    mov byte [ds:bp+7],1
.next:
    offset_is 17E1h
    add bp,strict word 128
    pop cx
    dec cx
    jz .ret
    offset_is 17E9h
    jmp near .record
.ret:
    offset_is 17ECh
    ret

; CX moved by DX towards the facing side; the first-frame helpers.
offset_x_by_facing:
    offset_is 17EDh
    push ax
    mov al,[si+10]
    cmp al,80h
    jz .ret
    jb .right
    rr SUB16, rCX, rDX
    jmp short .ret
.right:
    rr ADD16, rCX, rDX
.ret:
    pop ax
    ret
child_set_vspeed:
    offset_is 17FFh
    cmp di,0FFFFh
    jz .ret
    mov [di+21],bh
.ret:
    ret
face_player_first_frame:
    offset_is 1808h
    cmp word [si+32],1
    jnz .ret
    call face_player
    offset_is 1811h
.ret:
    ret
aim_player_first_frame:
    offset_is 1812h
    cmp word [si+32],1
    jnz .ret
    call aim_at_player
    offset_is 181Bh
.ret:
    ret
random_x_first_frame:
    offset_is 181Ch
    cmp word [si+32],1
    jnz .ret
    mov dh,80
    mov ax,23
    call call_host
    offset_is 182Ah
    mov dh,0
    mov cx,[cs:12h]
    rr ADD16, rCX, rDX
    mov [si+42],cx
.ret:
    offset_is 1836h
    ret
