; The song start up to its part loop (079Bh-0804h: the busy test, the
; effect state, the stop, the clearing, the header's flag byte and
; instrument table, the loop's set-up): every stated offset asserted with
; offset_is.
;
; The header's test is a JZ over the instrument table's branch, which the
; entry 07E4h puts right after it; that branch jumps over the store of the
; case without a table to the loop's set-up. In these forms the loop's
; first read of a part offset falls at the stated 0805h.
;
; Gap: the part loop from 0805h on, whose test of the byte a part offset
; names has no form the description fixes (the room up to 0874h is two to
; five bytes longer than its steps in the shortest forms).
%ifnmacro offset_is
    ; assembled alone: the head at 0100h (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 00100h
    %include "../../../support/kt_listing_alone.inc"
%endif

    gap_to 079Bh
    offset_is 079Bh
song_start:
    mov al,[0x31DB]
    or al,[0x31DA]
    jz .start
    or byte [0x3155],1
    mov byte [0x313A],0xFF
    ret
    offset_is 07AFh
.start:
    pushf
    cli
    and byte [0x3155],0xFE
    xor al,al
    mov [0x073A],al
    mov [0x31B8],al
    dec al
    mov [0x073B],al
    mov [0x31B7],al
    mov [0x31BF],al
    call 0x09C0
    popf
    call 0x088C
    mov byte [0x31AF],0
    mov si,[0x3186]
    mov al,[si-1]
    mov [0x31AA],al
    cmp byte [si],0x18
    jz .no_table
    offset_is 07E4h
    mov ax,[si+0x18]
    add ax,si
    mov [0x319C],ax
    mov byte [0x31A9],1
    jmp short .parts
.no_table:
    mov byte [0x31A9],0
.parts:
    mov dl,0
    mov bx,0x31F4
    mov cx,11
.next:
    mov di,[bx]
    add bx,2
    offset_is 0805h
