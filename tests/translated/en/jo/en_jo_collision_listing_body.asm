%ifnmacro offset_is
    ; assembled alone: the head at 2F4Fh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 02F4Fh
    %include "../../../support/kt_listing_alone.inc"
%endif

%macro PROBE 1
    call 0x3928
    or ax, ax
    jz %%free
    jmp %1
%%free:
%endmacro
    offset_is 0x2F4F
step_reset:
    mov byte [0x25FD], 0
    mov byte [0x25FE], 0
    ret
    offset_is 0x2F5A
collide:
    cmp byte [0x2A34], 0
    jz .push
    ret
.push:
    test byte [0x25FE], 7
    jz .save
    mov ax, [0x25F1]
    mov [0x2A0B], ax
    mov byte [0x25F6], 1
    jmp short .feet
.save:
    mov ax, [0x2A0B]
    mov [0x25F1], ax
    cmp byte [0x25F6], 1
    jz .feet
    call 0x2F4F
.feet:
    mov byte [0x25F5], 0
    cmp byte [0x29F6], 1
    jnz .base
    mov byte [0x25F5], 1
.base:
    mov di, [0x29F7]
    add di, [0x2A07]
    inc di
    mov bp, [0x29F9]
    add bp, [0x2A09]
    add bp, 0x2F
.probe:
    mov cx, di
    mov dx, [0x2A11]
    sub dx, 0x8000
    add dx, bp
    add dx, [0x2A0D]
    call 0x3928
    or ax, ax
    jnz .ground
    add cx, 2
    call 0x3928
    or ax, ax
    jnz .ground
    mov cx, di
    add cx, 5
    call 0x3928
    or ax, ax
    jnz .ground
    cmp byte [0x29F6], 0
    jnz .fall
    cmp word [0x2A11], 0x8000
    jz .keep
    mov word [0x2A0F], 0x8000
.keep:
    mov word [0x25F3], 0
.fall:
    cmp word [0x2A11], 0x8003
    jbe .rest
    cmp byte [0x2601], 0
    jnz .rest
    mov byte [0x29F6], 1
    mov byte [0x2600], 0xFF
.rest:
    mov ax, [0x2A11]
    sub ax, 0x8000
    mov [0x2A0D], ax
    cmp word [0x2A11], 0x8009
    ja .head
    cmp byte [0x2601], 0
    jnz .head
    add word [0x2A11], 2
    jmp short .head
.ground:
    mov byte [0x25F5], 1
    mov byte [0x2601], 0
    mov word [0x25F3], 0
    mov byte [0x29F6], 0
    dec word [0x2A11]
    cmp word [0x2A11], 0x7FFC
    jbe .landed
    jmp .probe
.landed:
    call 0x329A
.head:
    mov byte [0x2603], 0
    mov di, [0x29F7]
    add di, [0x2A07]
    mov bp, [0x29F9]
    add bp, [0x2A09]
    add bp, 6
    cmp byte [0x29F4], 1
    jnz .up
    add bp, 0x0E
.up:
    mov cx, di
    inc cx
    mov dx, bp
    add dx, [0x2A0D]
    call 0x3928
    or ax, ax
    jnz .bump
    mov cx, di
    add cx, 6
    call 0x3928
    or ax, ax
    jnz .bump
    cmp byte [0x29F4], 1
    jnz .sides
    sub dx, 0x0E
    mov cx, di
    inc cx
    call 0x3928
    or ax, ax
    jnz .low
    mov cx, di
    add cx, 6
    call 0x3928
    or ax, ax
    jz .sides
.low:
    mov byte [0x2603], 1
    jmp short .sides
.bump:
    mov byte [0x2603], 1
    cmp word [0x2A0D], 0x8000
    jbe .sides
    inc word [0x2A0D]
    mov word [0x2A11], 0x8001
    jmp short .up
.sides:
    cmp word [0x2A0B], 0
    jnz .side_start
    ret
.side_start:
    mov di, [0x29F7]
    add di, [0x2A07]
    inc di
    mov bp, [0x29F9]
    add bp, [0x2A09]
    add bp, 7
    add bp, [0x2A0D]
.side:
    mov cx, di
    add cx, [0x2A0B]
    mov dx, bp
%rep 5
    PROBE .blocked
    add dx, 8
%endrep
    call 0x3928
    or ax, ax
    jz .right
    cmp byte [0x29F6], 1
    jnz .step
    jmp .blocked
.right:
    add cx, 5
    mov dx, bp
%rep 5
    PROBE .blocked
    add dx, 8
%endrep
    call 0x3928
    or ax, ax
    jnz .right_foot
    cmp byte [0x29F6], 1
    jz .out
    call 0x328E
.out:
    ret
.right_foot:
    cmp byte [0x29F6], 1
    jz .blocked
.step:
    mov word [0x2A2E], 0
    cmp byte [0x25F6], 1
    jnz .blocked
    cmp byte [0x25FB], 0
    jnz .blocked
    cmp byte [0x25F7], 1
    jz .blocked
    mov byte [0x25FD], 2
    mov al, [0x25FE]
    inc al
    and al, 0x0F
    mov [0x25FE], al
    test al, 7
    jnz .shrink
    cmp word [0x2A0B], 0
    jz .finish
    mov cx, [0x29F7]
    add cx, [0x2A07]
    inc cx
    add cx, [0x2A0B]
    mov dx, [0x29F9]
    add dx, [0x2A09]
    add dx, 7
    add dx, [0x2A0D]
    mov di, cx
    call 0x3928
    or ax, ax
    jnz .blocked
    mov cx, di
    add cx, 5
    call 0x3928
    or ax, ax
    jnz .blocked
    mov word [0x2A0D], 0xFFF8
    jmp short .finish
.blocked:
    mov word [0x2A2E], 0
    mov byte [0x25FD], 0
    mov byte [0x25FE], 0
.shrink:
    mov ax, [0x2A0B]
    or ax, ax
    jz .finish
    js .neg
    dec ax
    jmp short .set
.neg:
    inc ax
.set:
    mov [0x2A0B], ax
    mov byte [0x25F6], 0
    mov word [0x2A0F], 0x8000
    jmp .side
.finish:
    mov ax, [0x29EF]
    mov [0x25F3], ax
    ret
    gap_to 0x328E
    offset_is 0x328E
hold:
    cmp byte [0x25FD], 0
    jz .ret
    dec byte [0x25FD]
.ret:
    ret
    offset_is 0x329A
land:
    cmp word [0x2A11], 0x8000
    jbe .rest
    cmp byte [0x29F5], 1
    jz .ret
.rest:
    mov word [0x2A11], 0x8000
.ret:
    ret
    offset_is 0x32B0
