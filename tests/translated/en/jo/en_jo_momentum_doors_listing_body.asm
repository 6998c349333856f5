%ifnmacro offset_is
    ; assembled alone: the head at 2D46h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 02D46h
    %include "../../../support/kt_listing_alone.inc"
    %define MAPSEG 01000h
%endif

    offset_is 0x2D46
momentum:
    mov byte [0x25F7], 0
    cmp byte [0x2A34], 0
    jnz .out
    cmp byte [0x2601], 0
    jnz .out
    cmp byte [0x29F6], 1
    jnz .go
.out:
    ret
.go:
    cmp byte [0x25F6], 0
    jz .skid
    mov ax, [0x2A0F]
    add ax, [0x2A0B]
    cmp ax, 0x7FF1
    jb .skid
    cmp ax, 0x800F
    ja .skid
    mov [0x2A0F], ax
.skid:
    mov dl, [0x25F8]
    mov byte [0x25F8], 0
    cmp word [0x2A0F], 0x8000
    jnz .sign
    ret
.sign:
    mov ax, [0x2A0F]
    sub ax, 0x8000
    xor ax, [0x29EF]
    js .against
    mov byte [0x25FA], 0
    or dl, dl
    jz .same
    mov word [0x2A0F], 0x8000
.same:
    cmp byte [0x25F6], 1
    jz .move
    jmp short .friction
.against:
    mov byte [0x25F8], 1
    cmp byte [0x25FA], 1
    jz .friction
    mov ax, [0x2A0F]
    cmp ax, 0x7FF8
    jb .sound
    cmp ax, 0x8008
    jbe .friction
.sound:
    push bx
    push dx
    mov bx, 0x0010
    mov dh, 0
    call 0x69AC
    pop dx
    pop bx
    mov byte [0x25FA], 1
.friction:
    mov ax, [0x2A0F]
    cmp ax, 0x8000
    jz .move
    jb .up
    dec ax
    jmp short .store
.up:
    inc ax
.store:
    mov [0x2A0F], ax
.move:
    cmp byte [0x25F8], 1
    jz .apply
    cmp word [0x2A0B], 0
    jz .apply
    mov byte [0x25F7], 1
    cmp word [0x2A0F], 0x7FF8
    jz .apply
    cmp word [0x2A0F], 0x8008
    jz .apply
    mov byte [0x25F7], 0
    test byte [0x29F7], 1
    jz .apply
.ret:
    ret
.apply:
    mov byte [0x25F9], 0
    mov ax, [0x2A0F]
    sub ax, 0x8000
    mov cl, 8
    idiv cl
    cbw
    or ax, ax
    jnz .add
    mov byte [0x25F9], 1
.add:
    add [0x2A0B], ax
    mov ax, [0x2A0F]
    cmp ax, 0x800E
    ja .double
    cmp ax, 0x7FF1
    ja .end
.double:
    shl word [0x25F3], 1
.end:
    ret
    gap_to 0x2E65
    offset_is 0x2E65
doors:
    cmp word [0x2A0B], 0
    jz .ret
    cmp byte [0x29F6], 1
    jz .ret
    cmp byte [0x25F8], 1
    jz .ret
    mov ax, [0x2A0F]
    cmp ax, 0x7FFF
    jz .scan
    cmp ax, 0x8000
    jz .scan
    cmp ax, 0x8001
    jz .scan
    cmp byte [0x25F6], 1
    jz .ret
.scan:
    mov cx, [0x2A15]
    add cx, [0x2A0B]
    cmp word [0x29EF], 1
    jz .row
    inc cx
.row:
    mov dx, [0x2A17]
    sub dx, 0x18
    shr cx, 2
    shr dx, 4
    mov si, 0x83DD
    mov bp, 64
.next:
    cmp word [si], 0xFFFF
    jz .ret
    cmp byte [si+4], 0
    jz .step
    mov ax, [si]
    cmp cx, ax
    jb .step
    inc ax
    cmp cx, ax
    ja .step
    mov ax, [si+2]
    cmp dx, ax
    jb .step
    add ax, 3
    cmp dx, ax
    ja .step
    call 0x2EEC
.step:
    add si, 6
    dec bp
    jnz .next
.ret:
    ret
    gap_to 0x2EEC
    offset_is 0x2EEC
open_door:
    push es
    mov ax, MAPSEG
    mov es, ax
    mov al, [si+5]
    xor ah, ah
    mov di, ax
    add di, 0x29E7
    cmp byte [di], 0
    jz .end
    dec byte [di]
    mov byte [si+4], 0
    mov ax, [si+2]
    mul word [0x2A93]
    add ax, [si]
    add ax, [0x2A97]
    add ax, 4
    mov di, ax
    and byte [es:di], 0xF0
    and byte [es:di+0x7804], 0xF0
    add di, [0x2A93]
    and byte [es:di], 0xF0
    and byte [es:di+0x7804], 0xF0
    add di, [0x2A93]
    and byte [es:di], 0xF0
    and byte [es:di+0x7804], 0xF0
    push bx
    mov bx, 0x0011
    mov dh, 0
    call 0x69AC
    pop bx
.end:
    pop es
    ret
    gap_to 0x2F4F
