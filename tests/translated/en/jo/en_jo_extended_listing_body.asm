%ifnmacro offset_is
    ; assembled alone: the head at 1422h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 01422h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif

    offset_is 0x1422
copy_to_extended:
    pusha
    push ds
    push es
    push word [cs:0x08FA]
    mov bp, sp
    mov word [cs:0x08FA], 0
    push ds
    mov ax, DATA
    mov ds, ax
    mov byte [0x0364], 0
    pop ds
    cmp byte [cs:0x9902], 0
    jnz .sound
    jmp near .end
.sound:
    push dx
    push ds
    mov dx, bx
    times 6 nop
    call 0x11C5
    offset_is 0x1457
    call 0x1050
    offset_is 0x145A
    jnc .index
    jmp near .end
.index:
    mov cx, 0x0140
    mov dx, 0x0418
    mov ax, DATA
    mov ds, ax
    call 0x1145
    offset_is 0x146D
    call 0x11A7
    offset_is 0x1470
    pop ds
    pop dx
    push ds
    xor ax, ax
    mov ds, ax
    mov al, [0x0401]
    pop ds
    cmp al, 8
    jb .end
    times 2 nop
    call 0x11C5
    offset_is 0x1484
    call 0x1050
    offset_is 0x1487
    jc .end
    push ds
    mov ax, DATA
    mov ds, ax
    mov es, ax
    mov ah, 0x09
    mov dx, 0x0365
    int 0x21
    mov dl, 0x0A
    mov ax, 0x8000
    mov di, 0x03FA
    times 2 nop
    call set_move_address
    offset_is 0x14A5
    mov dl, 0x10
    mov ax, 0
    mov di, 0x0402
    call set_move_address
    offset_is 0x14B0
.pass:
    push ds
    mov ax, 0xA800
    mov ds, ax
    mov cx, 0x4000
    xor dx, dx
    call 0x1145
    offset_is 0x14BE
    pop ds
    or ax, ax
    jz .copied
    xor si, si
    xor di, di
    mov bx, 0x03E8
    xchg cx, ax
    mov ah, 0x90
    int 0x1F
    jc .failed
    cmp ch, 0x40
    jne .copied
    add [0x0402], cx
    adc byte [0x0404], 0
    offset_is 0x14DF
    jmp short .pass
.copied:
    mov byte [0x0364], 1
.failed:
    pop ds
.end:
    push ds
    mov ax, DATA
    mov ds, ax
    mov ah, 0x09
    mov dx, 0x03E5
    int 0x21
    pop ds
    cmp word [cs:0x08FA], 0
    je .restore
    call 0x11A7
    offset_is 0x1500
.restore:
    mov sp, bp
    pop ax
    mov [cs:0x08FA], ax
    pop es
    pop ds
    popa
    ret
    offset_is 0x150B
set_move_address:
    mov [di], ax
    mov [di+2], dl
    ret
    offset_is 0x1511
fetch_extended:
    push ax
    push bx
    push dx
    push si
    push di
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    cmp cx, 0xFFFF
    jne .entry
    mov cl, [0x0364]
    mov ch, 0
    jmp short .end
.entry:
    cmp byte [0x0364], 0
    jne .copy
    stc
    jmp short .zero
.copy:
    mov si, cx
    shl si, 1
    shl si, 1
    mov ax, es
    mov bx, dx
    xor dx, dx
%include "en_jo_times16.inc"

    add ax, bx
    adc dl, 0
    mov di, 0x0402
    nop
    call set_move_address
    offset_is 0x155C
    xor dx, dx
    mov ax, [si+0x0418]
%include "en_jo_times16.inc"

    add dl, 0x10
    mov di, 0x03FA
    call set_move_address
    offset_is 0x157B
    mov cx, [si+0x041A]
    xor si, si
    xor di, di
    mov bx, 0x03E8
    mov ax, DATA
    mov es, ax
    mov ah, 0x90
    int 0x1F
    jnc .end
.zero:
    mov cx, 0
.end:
    pop es
    pop ds
    pop di
    pop si
    pop dx
    pop bx
    pop ax
    ret
