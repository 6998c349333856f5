; The tally: the music's end, the fanfare played out over vertical syncs,
; the gauge in steps of 70h, the magic in points of 10, the lives refilled,
; twenty syncs, the shots cleared and the play effects loaded again. The
; gauge's operands take their 16-bit immediate forms and one NOP stands
; before the first loop's jump, which the stated polling point at 448Fh
; leaves to fill.
%ifnmacro offset_is
    ; assembled alone: the head at 4446h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 04446h
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x4446
tally:
    call 0x698B
    offset_is 0x4449
    cmp al, 0xFF
    offset_is 0x444B
    jnz tally
    mov dx, 0x9D10
    call 0x69EF
    offset_is 0x4453
    push dx
    mov dx, 0
    call 0x6A1A
    offset_is 0x445A
    pop dx
.fanfare:
    call 0x15A0
    offset_is 0x445E
    call 0x6A46
    offset_is 0x4461
    or dl, dl
    offset_is 0x4463
    jnz .fanfare
    and word [0x29EC], strict word 0xFFF0
    offset_is 0x446B
.gauge:
    cmp word [0x29EC], strict word 0x70
    jb .magic
    sub word [0x29EC], strict word 0x70
    call 0x0145
    offset_is 0x447C
    mov ax, 1
    call 0x5AFC
    offset_is 0x4482
    push bx
    push dx
    mov bx, 0x13
    mov dh, 0
    call 0x69AC
    offset_is 0x448C
    pop dx
    pop bx
    nop
    offset_is 0x448F
    jmp .gauge
    offset_is 0x4491
.magic:
    mov word [0x29EC], 0
    cmp byte [0x29EB], 0
    jz .lives
    mov al, 1
    call 0x5C33
    offset_is 0x44A3
    call 0x0145
    offset_is 0x44A6
    mov ax, 10
    call 0x5AFC
    offset_is 0x44AC
    push bx
    push dx
    mov bx, 0x13
    mov dh, 0
    call 0x69AC
    offset_is 0x44B6
    pop dx
    pop bx
    offset_is 0x44B8
    jmp .magic
    offset_is 0x44BA
.lives:
    cmp byte [0x29E2], 6
    jz .pause
    mov al, 1
    call 0x5BC2
    offset_is 0x44C6
    call 0x0145
    offset_is 0x44C9
    call 0x0145
    offset_is 0x44CC
    push bx
    push dx
    mov bx, 0x2B
    mov dh, 0
    call 0x69AC
    offset_is 0x44D6
    pop dx
    pop bx
    offset_is 0x44D8
    jmp .lives
    offset_is 0x44DA
.pause:
    mov cx, 20
.sync:
    call 0x15A0
    offset_is 0x44E0
    loop .sync
    call 0x2678
    offset_is 0x44E5
    mov dx, 0x9CFA
    call 0x69EF
    offset_is 0x44EB
    ret
    offset_is 0x44EC
