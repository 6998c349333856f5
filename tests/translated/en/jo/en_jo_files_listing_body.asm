%ifnmacro offset_is
    ; assembled alone: the head at 0F1Bh and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 00F1Bh
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif

    offset_is 0x0F1B
load_planes:
    call save_request
    offset_is 0x0F1E
    call read_file
    offset_is 0x0F21
    push ds
    push dx
    mov ax, 0xA800
    mov ds, ax
    mov dx, 0x3E80
    mov cx, 0x4000
    call read_data
    offset_is 0x0F31
    mov ax, 0xB000
    mov ds, ax
    mov dx, 0x3E80
    mov cx, 0x4000
    call read_data
    offset_is 0x0F3F
    mov ax, 0xB800
    mov ds, ax
    mov dx, 0x3E80
    mov cx, 0x4000
    call read_data
    offset_is 0x0F4D
    mov ax, 0xE000
    mov ds, ax
    mov dx, 0x3E80
    mov cx, 0x4000
    call read_data
    offset_is 0x0F5B
    jmp short load_tail
    gap_to 0x0F68

load_file:
    call read_file
    offset_is 0x0F6B
    push ds
    push dx
    push es
    pop ds
    mov dx, bx
    times 2 nop
    call read_data
    offset_is 0x0F76
load_tail:
    mov [cs:0x08F6], ax
    mov [cs:0x08F8], dx
    pop dx
    pop ds
    call close_file
    offset_is 0x0F84
    ret
    offset_is 0x0F85
prompt_again:
    call disk_prompt
    offset_is 0x0F88
    jmp near read_file
    gap_to 0x0FD5

disk_prompt:
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov ah, 0x09
    mov dx, 0xA2D7
    int 0x21
    cmp byte [cs:0x0F67], 0
    jnz .disk
    mov dx, 0x0229
    jmp short .print
.disk:
    mov ah, 0x09
    mov dx, 0x00ED
    int 0x21
    mov al, [cs:0x0F67]
    xor ah, ah
    add ax, 0x825F
    xchg ah, al
    mov [0x0171], ax
    mov dx, 0x0171
.print:
    mov ah, 0x09
    int 0x21
    mov ah, 0x41
    int 0x18
    times 10 nop
.wait:
    call 0x1BDB
    offset_is 0x101E
    call 0x1DF5
    offset_is 0x1021
    and word [0x2A90], byte 0x30
    offset_is 0x1026
    jz .wait
    mov ah, 0x09
    mov dx, 0xA2D7
    int 0x21
    mov ah, 0x40
    int 0x18
    pop es
    pop ds
    popa
    mov dx, [cs:0x0F5D]
    mov ds, [cs:0x0F5F]
    mov bx, [cs:0x0F61]
    mov es, [cs:0x0F63]
    mov cx, [cs:0x0F65]
    ret
    offset_is 0x1050

read_file:
    call save_request
    offset_is 0x1053
    push si
    pusha
    push ds
    push es
    mov si, dx
    mov di, 0x00C0
    mov ax, DATA
    mov es, ax
    mov al, [si]
    mov [cs:0x0F67], al
    inc si
    mov ah, 0x19
    int 0x21
    add al, 0x41
    mov ah, 0x3A
    stosw
    times 3 nop
.copy:
    lodsb
    stosb
    or al, al
    offset_is 0x1078
    jnz .copy
    pop es
    pop ds
    popa
.open:
    push ds
    push ax
    push bx
    push cx
    push dx
    mov dx, 0x00C0
    push DATA
    pop ds
    mov ax, 0x3D00
    int 0x21
    mov [cs:0x08FA], ax
    pop dx
    pop cx
    pop bx
    pop ax
    jnc .opened
    push ax
    mov ah, 0x19
    int 0x21
    or al, al
    jnz .letter
    mov al, 0x1A
.letter:
    add al, 0x40
    mov si, 0x00C0
    cmp al, [si]
    pop ax
    je .stop
    inc byte [si]
    cmp byte [si], 0x5B
    jne .next
    mov byte [si], 0x41
.next:
    pop ds
    times 2 nop
    offset_is 0x10BA
    jmp short .open
.stop:
    pop ds
    pop si
    offset_is 0x10BE
    jmp near prompt_again
.opened:
    pop ds
    pop si
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov es, ax
    mov word [0x0568], 0
    mov bx, [cs:0x08FA]
    xor cx, cx
    xor dx, dx
    mov ax, 0x4202
    int 0x21
    jc .end
    mov [0x056C], dx
    mov [0x056A], ax
    mov ax, 0x4200
    xor cx, cx
    xor dx, dx
    int 0x21
    jc .end
    times 4 nop
    call read_byte
    offset_is 0x10FC
    cmp al, 0x4C
    jne .plain
    call read_byte
    offset_is 0x1103
    cmp al, 0x5A
    jne .plain
    call read_byte
    offset_is 0x110A
    cmp al, 0x1A
    jne .plain
    call read_word
    offset_is 0x1111
    jc .end
    call read_word
    offset_is 0x1116
    jc .end
    mov byte [0x2580], 0
    mov di, 0x156F
    mov cx, 0x0FEE
    xor ax, ax
    shr cx, 1
    rep stosw
    rcl cx, 1
    rep stosb
    mov al, 1
    jmp short .flag
.plain:
    mov ax, 0x4200
    xor cx, cx
    xor dx, dx
    int 0x21
    mov al, 0
.flag:
    mov [0x156E], al
    clc
.end:
    pop es
    pop ds
    popa
    ret
    gap_to 0x1145

read_data:
    push ax
    push ds
    mov ax, DATA
    mov ds, ax
    cmp byte [0x156E], 1
    pop ds
    pop ax
    jne .plain
    call lz_decode
    offset_is 0x1158
    ret
.plain:
    push bx
    push cx
    push di
    push bp
    xor di, di
    mov [cs:0x08F6], cx
.piece:
    mov cx, [cs:0x08F6]
    test ch, 0x80
    jz .read
    mov cx, 0x8000
.read:
    mov bp, dx
    mov bx, [cs:0x08FA]
    mov ah, 0x3F
    int 0x21
    cmp ax, 0x8000
    jne .done
    inc di
    mov bx, ds
    add bx, 0x0800
    mov ds, bx
    mov dx, bp
    cmp word [cs:0x08F6], 0xFFFF
    jne .lower
    nop
    offset_is 0x1195
    jmp short .piece
.lower:
    sub word [cs:0x08F6], 0x8000
    offset_is 0x119E
    jmp short .piece
.done:
    mov dx, di
    pop bp
    pop di
    pop cx
    pop bx
    ret
    offset_is 0x11A7

close_file:
    push ax
    push bx
    push cx
    push dx
    mov bx, [cs:0x08FA]
    or bx, bx
    jz .end
    mov ah, 0x3E
    int 0x21
    mov word [cs:0x08FA], 0
.end:
    pop dx
    pop cx
    pop bx
    pop ax
    ret
    gap_to 0x11C5

save_request:
    mov [cs:0x0F5D], dx
    mov [cs:0x0F5F], ds
    mov [cs:0x0F61], bx
    mov [cs:0x0F63], es
    mov [cs:0x0F65], cx
    ret
    offset_is 0x11DF

read_word:
    call read_byte
    offset_is 0x11E2
    jc .end
    mov ah, al
    call read_byte
    offset_is 0x11E9
    xchg ah, al
.end:
    ret
    offset_is 0x11EC

read_byte:
    push ds
    mov [cs:0x125C], ah
    mov ax, DATA
    mov ds, ax
    mov ax, [0x0568]
    or ax, ax
    jnz .take
    push bx
    push cx
    push dx
    mov ax, [0x056A]
    or ax, [0x056C]
    jnz .fill
    stc
    jmp short .filled
.fill:
    mov bx, [cs:0x08FA]
    mov cx, 0x1000
    mov dx, 0x056E
    mov word [0x0566], 0x056E
    mov ah, 0x3F
    int 0x21
    jc .filled
    mov [0x0568], ax
    sub [0x056A], ax
    sbb word [0x056C], 0
.filled:
    pop dx
    pop cx
    pop bx
    jnc .take
    mov al, 0
    jmp short .end
.take:
    dec ax
    mov [0x0568], ax
    push si
    cld
    mov si, [0x0566]
    lodsb
    mov [0x0566], si
    pop si
.end:
    mov ah, [cs:0x125C]
    pop ds
    ret
    gap_to 0x125D

lz_decode:
    cld
    push ds
    push es
    pusha
    xor ax, ax
    push ds
    pop es
    mov di, dx
    mov dx, DATA
    mov ds, dx
    mov [0x0564], ax
    mov [0x0562], ax
    mov bp, cx
    cmp byte [0x2580], 1
    jne .fresh
    mov byte [0x2580], 0
    mov ax, [0x0558]
    mov bx, [0x055A]
    mov cx, [0x055C]
    mov dx, [0x055E]
    mov si, [0x0560]
    cmp byte [0x2581], 0
    jne .in_match
    jmp short .after_literal
.in_match:
    jmp near .match_ring
.fresh:
    mov bx, 0x0FEE
    xor dx, dx
    times 3 nop
.item:
    shr dx, 1
    test dh, 1
    jnz .flags
    call read_byte
    offset_is 0x12B1
    jc .to_end
    mov dh, 0xFF
    mov dl, al
.flags:
    test dl, 1
    jz .match
    times 4 nop
    call read_byte
    offset_is 0x12C3
    jc .to_end
    stosb
    or di, di
    jnz .count1
    push ax
    mov ax, es
    add ax, 0x1000
    mov es, ax
    pop ax
.count1:
    add word [0x0562], 1
    adc word [0x0564], 0
    cmp bp, 0xFFFF
    je .after_literal
    dec bp
    jnz .after_literal
    mov byte [0x2581], 0
    jmp short .suspend
.after_literal:
    mov [bx+0x156F], al
    inc bx
    and bx, 0x0FFF
    jmp short .next_item
.to_end:
    jmp near .end
    nop
    offset_is 0x12FB
.match:
    call read_byte
    offset_is 0x12FE
    jc .end
    mov ah, 0
    mov si, ax
    call read_byte
    offset_is 0x1307
    jc .end
    mov cl, al
    mov ch, 0
    and ax, 0x00F0
    shl ax, 4
    or si, ax
    and cx, 0x000F
    add cx, 3
.copy:
    mov al, [si+0x156F]
    inc si
    and si, 0x0FFF
    stosb
    or di, di
    jnz .count2
    push ax
    mov ax, es
    add ax, 0x1000
    mov es, ax
    pop ax
.count2:
    add word [0x0562], 1
    adc word [0x0564], 0
    cmp bp, 0xFFFF
    je .match_ring
    dec bp
    jnz .match_ring
    mov byte [0x2581], 1
    jmp short .suspend
    nop
.match_ring:
    mov [bx+0x156F], al
    inc bx
    and bx, 0x0FFF
    offset_is 0x1355
    loop .copy
    offset_is 0x1357
.next_item:
    jmp near .item
.suspend:
    clc
    mov byte [0x2580], 1
    mov [0x0558], ax
    mov [0x055A], bx
    mov [0x055C], cx
    mov [0x055E], dx
    mov [0x0560], si
.end:
    popa
    pushf
    mov dx, [0x0564]
    mov ax, [0x0562]
    shl ax, 1
    rcl dx, 1
    shr ax, 1
    popf
    pop es
    pop ds
    ret
