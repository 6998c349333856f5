%ifnmacro offset_is
    ; assembled alone: the head at 44ECh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 044ECh
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x44EC
advance:
    mov byte [0x2A2C], 0
    mov byte [0x2A2D], 0
    mov byte [0x2A2A], 0
    inc byte [0x2A87]
    mov byte [0x29F2], 0
    mov al, 6
    call 0x5BFC
    offset_is 0x4509
    mov byte [0x29E7], 0
    mov byte [0x29E8], 0
    mov byte [0x29E9], 0
    mov byte [0x29EA], 0
    mov byte [0x29EE], 0
    mov byte [0x29EB], 10
    mov word [0x29EC], 0x1F3F
    call 0x2678
    offset_is 0x4530
    ret
