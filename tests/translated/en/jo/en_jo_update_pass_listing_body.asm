; The update pass (49A7h): the view test and culling of every active
; record, the contact handler and the shot test while it has strength, the
; exit handler once it has none and its hurt timer has run out, the hurt
; timer lowered, the pass again while DS:2921h is set, then the respawn
; countdowns. The record loop ends with DEC CX / JZ / JMP (its start lies
; beyond a LOOP's reach), so 4A7Eh is passed once less than there are
; records.
%ifnmacro offset_is
    ; assembled alone: the head at 49A7h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 049A7h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x49A7
.again:
    mov byte [0x2921], 0
    mov si, 0x745D
    mov bx, [0x29F7]
    sub bx, 0x28
    jns .bx_ok
    xor bx, bx
.bx_ok:
    mov dx, [0x29F9]
    sub dx, 0x64
    jns .dx_ok
    xor dx, dx
.dx_ok:
    mov cx, 25
.record:
    push cx
    cmp byte [si+2], 1
    je .active
    jmp .next
.active:
    push si
    push bx
    push dx
    mov byte [si], 1
    mov ax, [word si+42]
    cmp ax, 0xFFD8
    ja .y
    cmp ax, 0x8000
    ja .outside
    cmp ax, bx
    jb .outside
    mov cx, [0x29F7]
    add cx, 0x78
    cmp ax, cx
    ja .outside
.y:
    mov ax, [si+46]
    cmp ax, 0xFF60
    ja .inside
    cmp ax, 0x8000
    ja .outside
    cmp ax, dx
    jb .outside
    mov cx, [0x29F9]
    add cx, 0x14C
    cmp ax, cx
    jna .inside
.outside:
    cmp byte [si+18], 0xFF
    je .inside
    mov byte [si], 0
    cmp byte [si+18], 1
    jne .inside
    mov byte [si+2], 0
    mov ax, [si+62]
    cmp ax, 0xFFFF
    je .inside
    test ax, 0x8000
    jz .marked
    and ax, 0x7FFF
    mov di, ax
    mov byte [di+0x80DD], 0
    jmp .pop
.marked:
    mov di, ax
    mov byte [di+0x82DD], 0
    jmp .pop
.inside:
    cmp byte [si+2], 1
    jne .hurt
    cmp byte [si+3], 0
    je .dead
    call 0x4C1B
    offset_is 0x4A56
    cmp byte [si+3], 0xFF
    je .hurt
    call 0x4AC9
    offset_is 0x4A5F
    jmp .hurt
.dead:
    cmp byte [si+23], 0
    jne .hurt
    call 0x4BCE
    offset_is 0x4A6A
.hurt:
    cmp byte [si+23], 0
    je .pop
    dec byte [si+23]
.pop:
    pop dx
    pop bx
    pop si
.next:
    add si, 0x80
    pop cx
    dec cx
    jz .passed
    offset_is 0x4A7E
    jmp .record
.passed:
    cmp byte [0x2921], 0
    je .countdown
    offset_is 0x4A88
    jmp .again
.countdown:
    call 0x4A8F
    offset_is 0x4A8E
    ret
    offset_is 0x4A8F
