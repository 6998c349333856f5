; The stage title from 5C7Ch to 609Eh: the sequence, its extra plane, its
; reveal picture, the line copy and the fourth-plane OR copy.
%ifnmacro offset_is
    ; assembled alone: the head at 5C7Ch and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 05C7Ch
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif

; The 186's instructions, and NOPs up to offset X (nops_to X).
cpu 186
%macro nops_to 1
times (%1) - ($ - $$ + 0x5C7C) nop
%endmacro

%macro skip 1
    push %1
    call 0x1BDB
    call 0x1DF5
    pop %1
    mov ax, [0x2A90]
    and ax, 0x30
%endmacro
    offset_is 0x5C7C
stage_title:
    pusha
    push ds
    push es
    mov dx, DATA
    mov ds, dx
    mov byte [0x2A8E], 1
    mov byte [0x296F], 0
    mov word [0x296D], 0
    call 0x198A
    call 0x609F
    cmp byte [0x2A87], 7
    ja second_form
    mov al, 0
    out 0xA4, al
    out 0xA6, al
    mov dx, 0x9D2E
    mov ax, 3
    call 0x19A6
    mov ax, 3
    call 0x1A4C
    mov al, 1
    out 0xA6, al
    mov dx, 0x9D23
    mov ax, 3
    call 0x19A6
    mov ax, 3
    call 0x1A4C
    call 0x5F84
    call 0x5FCC
    call 0x17E4
    mov dx, 0x9CE4
    call 0x68A8
    mov dx, 0x9CFA
    call 0x69EF
    call 0x691B
    call 0x632F
    mov ax, 0x17
    call 0x0E6C
    mov dx, [0x296D]
    mov ax, 0x18
    call 0x0E6C
    mov si, 0x85BF
    mov ax, 0x0D
    call 0x0E6C
    mov cx, 0x258
.pass:
    call 0x15B3
    skip cx
    jnz first_fade
    call 0x5FF1
    call 0x15A0
    mov dx, [0x296D]
    mov ax, 0x18
    call 0x0E6C
    mov bl, [0x2A87]
    xor bh, bh
    shl bx, 1
    mov ax, [bx+0x2972]
    cmp [0x296D], ax
    jae .not_below
    inc word [0x296D]
    jmp .count
.not_below:
    ja .count
    cmp byte [0x296F], 1
    jz .count
    mov bp, 0x78
.hold:
    skip cx
    jnz first_fade
    call 0x15A0
    dec bp
    nops_to 0x5D70
    offset_is 0x5D70
    jnz .hold
    mov dx, 1
    mov bp, 0x10
.step:
    skip cx
    jnz first_fade
    pusha
    push ds
    push es
    call 0x15A0
    cmp word [0x296D], 0x190
    jz .upper
    mov al, 0
    out 0xA6, al
    mov bx, [0x2970]
    mov si, 0x7D00
    mov di, 0
    mov cx, 0x190
    sub cx, [0x296D]
    call 0x607A
.upper:
    cmp word [0x296D], 0
    jz .restore
    mov bx, [0x2970]
    mov cx, [0x296D]
    imul ax, cx, 0x50
    mov si, 0x7D00
    sub si, ax
    mov di, si
    call 0x607A
.restore:
    pop es
    pop ds
    popa
    shl dx, 1
    dec bp
    nops_to 0x5DD4
    offset_is 0x5DD4
    jnz .step
    mov byte [0x296F], 1
.count:
    dec cx
    jz .last
    offset_is 0x5DDE
    jmp .pass
.last:
    mov bp, 0x78
.wait:
    skip cx
    jnz first_fade
    call 0x15A0
    dec bp
    offset_is 0x5DF8
    jnz .wait
first_fade:
    mov si, 0x85BF
    mov ax, 0x0E
    call 0x0E6C
    mov dx, 0xA2D7
    mov ah, 9
    int 0x21
second_form:
    cmp byte [0x2A87], 7
    jb end
    jnz .above
    call 0x198A
    jmp .picture
.above:
    mov dx, 0x9CE4
    call 0x68A8
    mov dx, 0x9CFA
    call 0x69EF
    call 0x691B
.picture:
    mov al, 0
    out 0xA4, al
    out 0xA6, al
    mov dx, 0x9D39
    mov ax, 3
    call 0x19A6
    mov ax, 3
    call 0x1A4C
    mov bl, [0x2A87]
    xor bh, bh
    sub bx, 7
    shl bx, 1
    mov dx, [bx+0x29AA]
    cmp dx, 0xFFFF
    jz .dissolve_picture
    mov ax, 3
    call 0x19A6
    mov ax, 0x0103
    call 0x1AA5
    push ds
    mov ds, bx
    mov si, 0
    mov cx, 0x3E80
.word:
    mov dx, [si]
    or dx, dx
    jz .next
    mov ax, 0xA800
    mov es, ax
    or [es:si], dx
    mov ax, 0xB000
    mov es, ax
    or [es:si], dx
    mov ax, 0xB800
    mov es, ax
    or [es:si], dx
    mov ax, 0xE000
    mov es, ax
    or [es:si], dx
.next:
    inc si
    inc si
    nops_to 0x5E92
    offset_is 0x5E92
    loop .word
    pop ds
.dissolve_picture:
    mov bl, [0x2A87]
    xor bh, bh
    sub bx, 7
    shl bx, 1
    mov dx, [bx+0x29B0]
    mov ax, 3
    call 0x19A6
    mov ax, 0x0103
    call 0x1AA5
    mov [0x2970], bx
    call 0x17E4
    mov ax, 0x17
    call 0x0E6C
    mov si, 0x85BF
    mov ax, 0x0D
    call 0x0E6C
    mov cx, 0x78
.wait1:
    skip cx
    jnz second_fade
    call 0x15A0
    nops_to 0x5EDE
    offset_is 0x5EDE
    loop .wait1
    mov dx, 1
.dstep:
    skip dx
    jnz second_fade
    push dx
    xor si, si
    mov cx, 0x190
.line:
    push cx
    mov cx, 0x28
.dword:
    push ds
    mov ax, [0x2970]
    mov ds, ax
    mov bx, [si]
    pop ds
    and bx, dx
    jz .dnext
    mov ax, 0xA800
    mov es, ax
    or [es:si], bx
    mov ax, 0xB000
    mov es, ax
    or [es:si], bx
    mov ax, 0xB800
    mov es, ax
    or [es:si], bx
    mov ax, 0xE000
    mov es, ax
    or [es:si], bx
.dnext:
    inc si
    inc si
    nops_to 0x5F2E
    offset_is 0x5F2E
    loop .dword
    rol dx, 8
    rol dx, 1
    pop cx
    offset_is 0x5F36
    loop .line
    pop dx
    call 0x15A0
    shl dx, 1
    offset_is 0x5F3E
    jnc .dstep
    mov cx, 0x78
.wait2:
    skip cx
    jnz second_fade
    call 0x15A0
    offset_is 0x5F56
    loop .wait2
second_fade:
    mov si, 0x85BF
    mov ax, 0x0E
    call 0x0E6C
end:
    mov dl, 3
    call 0x693C
    xor dx, dx
    mov ax, 0x18
    call 0x0E6C
    mov ax, 0x16
    call 0x0E6C
    mov ax, 2
    call 0x0E6C
    mov ax, 2
    call 0x0E6C
    pop es
    pop ds
    popa
    ret
    offset_is 0x5F84

extra_plane:
    mov ax, DATA
    mov ds, ax
    mov si, 0x2988
    mov al, [0x2A87]
    or al, al
    jz .ret
    xor ah, ah
    shl ax, 1
    add si, ax
    mov dx, [si]
    mov ax, 3
    call 0x19A6
    mov ax, 0x0103
    call 0x1AA5
    mov al, 0
    out 0xA6, al
    mov cx, 0x0190
    mov dx, 0xFFFF
    mov si, 0x7D00
    xor di, di
    call 0x607A
    mov al, 1
    out 0xA6, al
    mov cx, 0x0190
    mov dx, 0xFFFF
    xor si, si
    xor di, di
    call 0x607A
.ret:
    ret
    nop
    offset_is 0x5FCC
load_reveal:
    mov ax, DATA
    mov ds, ax
    mov si, 0x299A
    mov al, [0x2A87]
    xor ah, ah
    shl ax, 1
    add si, ax
    mov dx, [si]
    mov ax, 3
    call 0x19A6
    mov ax, 0x0103
    call 0x1AA5
    mov [0x2970], bx
    ret
    nop
    offset_is 0x5FF1
copy_line:
    pusha
    push ds
    push es
    mov ax, 0x190
    sub ax, [0x296D]
    mov bx, 0x50
    mul bx
    mov si, ax
    push si
%macro copy_plane 2
    mov ax, %1
    mov es, ax
    mov cx, 0x28
%%word:
    mov al, 1
    out 0xA6, al
    mov dx, [es:si]
    mov al, 0
    out 0xA6, al
    mov [es:si], dx
    add si, 2
    offset_is %2
    loop %%word
%endmacro
    copy_plane 0xA800, 0x601C
    pop si
    push si
    copy_plane 0xB000, 0x6039
    pop si
    push si
    copy_plane 0xB800, 0x6056
    pop si
    push si
    copy_plane 0xE000, 0x6073
    pop si
    pop es
    pop ds
    popa
    ret
    offset_is 0x607A
or_plane3:
    pusha
    push ds
    push es
    mov ax, 0xE000
    mov es, ax
    mov ds, bx
.line:
    push cx
    mov cx, 0x28
.word:
    lodsw
    and ax, dx
    or [es:di], ax
    add di, 2
    offset_is 0x6091
    loop .word
    rol dx, 8
    rol dx, 1
    pop cx
    offset_is 0x6099
    loop .line
    pop es
    pop ds
    popa
    ret
    offset_is 0x609F
