; The camera, view and player-position services and the per-frame camera
; step, from 4405h to 6CC2h; the trail clear (2C06h) is the translation's.
%ifnmacro offset_is
    ; assembled alone: the head at 4405h and a stand-in for the data segment (the tests put the head and the
    ; segment before this text, which skips this block)
    %define KT_ORIGIN 04405h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif

%include "en_jo_small_service.inc"
; One position pair of each record (%1, %2) moved by the camera's change,
; SI stepped by %3 and BP counted down.
%macro shift 3
    sub [%1], cx
    mov ax, [0x29F7]
    add [%1], ax
    sub [%2], dx
    mov ax, [0x29F9]
    add [%2], ax
    add si, %3
    dec bp
%endmacro
; Copies from %1 to %2 through AL or AX.
%macro copy_byte 2
    mov al, [%1]
    mov [%2], al
%endmacro
%macro copy_word 2
    mov ax, [%1]
    mov [%2], ax
%endmacro

    offset_is 0x4405
    pusha
    push ds
    push es
    mov si, 0x260D
    mov bp, 8
.trail:
    shift si, si+2, 6
    offset_is 0x4422
    jnz .trail
    mov si, 0x733D
    mov bp, 9
.shots:
    shift si+20, si+24, 0x20
    offset_is 0x4440
    jnz .shots
%include "en_jo_restore.inc"
    offset_is 0x4446
    gap_to 0x510B
    svc_in
    mov [0x2A15], cx
    mov word [0x2A11], 0x8006
    svc_out
    offset_is 0x511D
    svc_in
    mov [0x2A15], cx
    mov [0x2A17], dx
    sub cx, [0x29F7]
    sub cx, 4
    mov [0x2A07], cx
    sub dx, [0x29F9]
    sub dx, 0x2F
    mov [0x2A09], dx
    svc_out
    offset_is 0x5143
    gap_to 0x517F
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov ax, [0x2A15]
    sub ax, cx
    jnc .distance
    neg ax
.distance:
    cmp ax, 5
    jb .below
    shl ax, 1
    mov [0x2A35], ax
    mov byte [0x2A3E], 0
    mov byte [0x2A34], 1
    mov [0x2A38], cx
    mov [0x2A3A], dx
    mov word [0x2A3C], 0xFFFB
    mov byte [0x2A37], 0xC0
    cmp [0x2A15], cx
    jb .hooked
    mov word [0x2A3C], 5
    mov byte [0x2A37], 0x40
    jmp short .hooked
.below:
    mov ax, [0x2A17]
    sub ax, 0x1C
    sub ax, dx
    js .hooked
    cmp ax, 8
    jb .hooked
    mov byte [0x2A3E], 0
    mov byte [0x2A34], 1
    mov [0x2A38], cx
    mov [0x2A3A], dx
    shr ax, 1
    mov [0x2A35], ax
    mov word [0x2A3C], 0
    mov byte [0x2A37], 0x80
.hooked:
%include "en_jo_restore.inc"
    offset_is 0x51FF
    gap_to 0x52EC
    svc_in
    mov [0x2A83], dl
    svc_out
    offset_is 0x52F8
    gap_to 0x53D0
    cmp byte [0x2A25], 1
    je .shake
    cmp byte [0x2A26], 0
    je .y
    mov ax, [0x29FF]
    cmp ax, [0x29F7]
    je .y
    jb .left
    inc word [0x29F7]
    dec word [0x2A07]
    jmp short .y
.left:
    dec word [0x29F7]
    inc word [0x2A07]
.y:
    cmp byte [0x2A27], 0
    je .shake
    mov ax, [0x2A01]
    cmp ax, [0x29F9]
    je .shake
    jb .up
    inc word [0x29F9]
    dec word [0x2A09]
    jns .shake
    mov byte [0x29E2], 0
    jmp short .shake
.up:
    dec word [0x29F9]
    inc word [0x2A09]
.shake:
    cmp byte [0x2A83], 0
    je .still
    dec byte [0x2A83]
    mov al, [0x2A83]
    xor ah, ah
    mov si, ax
    shl si, 1
    add si, 0x29B6
    mov ax, [si]
    mov [0x29FD], ax
.still:
    ret
    gap_to 0x545C
    mov ax, [0x29F7]
    mov [0x29FF], ax
    mov byte [0x2A26], 0
    ret
    offset_is 0x5468
    mov [0x29FF], ax
    mov byte [0x2A26], 1
    ret
    offset_is 0x5471
    mov ax, [0x29F9]
    mov [0x2A01], ax
    mov byte [0x2A27], 0
    ret
    offset_is 0x547D
    mov [0x2A01], ax
    mov byte [0x2A27], 1
    ret
    offset_is 0x5486
    gap_to 0x640A
    svc_in
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    svc_out
    offset_is 0x641A
    svc_in
    cmp cx, 0xFFFF
    je .camera_y
    mov [0x29F7], cx
.camera_y:
    cmp dx, 0xFFFF
    je .trail_clear
    mov [0x29F9], dx
.trail_clear:
    call 0x2C06
    offset_is 0x6435
    svc_out
    offset_is 0x6437
    svc_in
    mov cx, [0x2A07]
    mov dx, [0x2A09]
    svc_out
    offset_is 0x6447
    svc_in
    cmp cx, 0xFFFF
    je .view_y
    mov [0x2A07], cx
.view_y:
    cmp dx, 0xFFFF
    je .view_done
    sub dx, 0x20
    mov [0x2A09], dx
.view_done:
    svc_out
    offset_is 0x6464
    svc_in
    mov cx, [0x2A15]
    mov dx, [0x2A17]
    svc_out
    offset_is 0x6474
    gap_to 0x6497
    svc_in
    call 0x545C
    offset_is 0x64A0
    call 0x5471
    offset_is 0x64A3
    cmp cx, 0xFFFF
    je .pan_y
    mov ax, cx
    call 0x5468
    offset_is 0x64AD
.pan_y:
    cmp dx, 0xFFFF
    je .pan_done
    mov ax, dx
    call 0x547D
    offset_is 0x64B7
.pan_done:
    svc_out
    offset_is 0x64B9
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    copy_byte 0x2A27, 0x2A22
    copy_byte 0x2A26, 0x2A21
    copy_word 0x29FF, 0x2A03
    copy_word 0x2A01, 0x2A05
    copy_word 0x29F7, 0x2A19
    copy_word 0x29F9, 0x2A1B
    copy_word 0x2A07, 0x2A1D
    copy_word 0x2A09, 0x2A1F
    copy_word 0x29EF, 0x2A23
    copy_byte 0x2A29, 0x2A28
%include "en_jo_restore.inc"
    offset_is 0x6501
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    call 0x64B9
    offset_is 0x650C
    mov [0x2A1D], cx
    mov [0x2A1F], dx
    mov [0x2A19], bx
    mov [0x2A1B], di
    copy_word 0x29EF, 0x2A23
%include "en_jo_restore.inc"
    offset_is 0x6526
    gap_to 0x6B71
    svc_in
    mov [0x29FB], cx
    mov [0x29FD], dx
    svc_out
    offset_is 0x6B81
    gap_to 0x6C23
    svc_in
    cmp cx, 0xFFFF
    je .lock_y
    mov [0x2A26], cl
    copy_word 0x29F7, 0x29FF
.lock_y:
    cmp dx, 0xFFFF
    je .lock_done
    mov [0x2A27], dl
    copy_word 0x29F9, 0x2A01
.lock_done:
    svc_out
    offset_is 0x6C49
    gap_to 0x6C94
    pusha
    push ds
    push es
    mov si, 0x745D
    mov bp, 25
    mov ax, DATA
    mov ds, ax
.records:
    shift si+42, si+46, 0x80
    offset_is 0x6CB9
    jnz .records
    call 0x4405
    offset_is 0x6CBE
%include "en_jo_restore.inc"
    offset_is 0x6CC2
