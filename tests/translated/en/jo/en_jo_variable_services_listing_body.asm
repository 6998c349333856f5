; The variable getters and setters, the spawn lists and the bare RET, from
; 4FADh to 6D40h (the routines of other families between them are zeros).
%ifnmacro offset_is
    ; assembled alone: the head at 4FADh and a stand-in for the data segment (the tests put the head and the
    ; segment before this text, which skips this block)
    %define KT_ORIGIN 04FADh
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
%endif

%include "en_jo_small_service.inc"
; A spawn-list routine: the segment through SI, SI = base %1 + DX, then
; the access %2.
%macro spawn_list 2
    push ds
    push si
    mov si, DATA
    mov ds, si
    mov si, %1
    add si, dx
    %2
    pop si
    pop ds
    ret
%endmacro

    offset_is 0x4FAD
    svc_in
    mov cx, [0x2A15]
    mov dx, [0x2A17]
    mov bx, [0x2A11]
    svc_out
    offset_is 0x4FC1
    gap_to 0x5063
    svc_in
    mov dl, [0x29F2]
    svc_out
    offset_is 0x506F
    gap_to 0x50EE
    ret
    offset_is 0x50EF
    gap_to 0x5143
    svc_in
    mov al, [0x29F1]
    xor ah, ah
    svc_out
    offset_is 0x5150
    gap_to 0x524D
    spawn_list 0x80DD, {mov byte [si], 1}
    offset_is 0x525F
    spawn_list 0x80DD, {mov byte [si], 0}
    offset_is 0x5271
    spawn_list 0x80DD, {mov dl, [si]}
    offset_is 0x5282
    spawn_list 0x81DD, {mov [si], bl}
    offset_is 0x5293
    spawn_list 0x82DD, {mov byte [si], 1}
    offset_is 0x52A5
    spawn_list 0x82DD, {mov dl, [si]}
    offset_is 0x52B6
    gap_to 0x52F8
    svc_in
    mov dx, [0x29EF]
    svc_out
    offset_is 0x5304
    svc_in
    mov dl, [0x29F4]
    svc_out
    offset_is 0x5310
    svc_in
    mov dl, [0x2A84]
    svc_out
    offset_is 0x531C
    svc_in
    mov [0x2A84], dl
    svc_out
    offset_is 0x5328
    svc_in
    mov [0x2A0F], cx
    mov [0x2A11], dx
    svc_out
    offset_is 0x5338
    svc_in
    mov cx, [0x2A0F]
    mov dx, [0x2A11]
    svc_out
    offset_is 0x5348
    svc_in
    mov [0x2A32], dl
    svc_out
    offset_is 0x5354
    svc_in
    mov [0x2A13], dx
    svc_out
    offset_is 0x5360
    svc_in
    mov dl, [0x2A26]
    mov dh, [0x2A27]
    svc_out
    offset_is 0x5370
    svc_in
    mov byte [0x2A33], 0
    svc_out
    offset_is 0x537D
    svc_in
    mov byte [0x2921], 1
    svc_out
    offset_is 0x538A
    svc_in
    mov dl, [0x29F6]
    svc_out
    offset_is 0x5396
    svc_in
    mov cx, [0x2A0B]
    mov dx, [0x2A0B]
    svc_out
    offset_is 0x53A6
    gap_to 0x53B1
    svc_in
    mov dl, [0x29F3]
    svc_out
    offset_is 0x53BD
    svc_in
    mov byte [0x2A85], 1
    svc_out
    gap_to 0x6474
    svc_in
    mov [0x2A2C], dl
    mov word [0x2A3F], 0
    mov byte [0x2A33], 0
    svc_out
    offset_is 0x648B
    svc_in
    mov [0x2A2D], dl
    svc_out
    offset_is 0x6497
    gap_to 0x6620
    svc_in
    mov [0x2A29], bl
    svc_out
    offset_is 0x662C
    gap_to 0x6B2D
    jmp 0x5063
    gap_to 0x6B39
    svc_in
    mov [0x29F2], dl
    mov byte [0x2A84], 1
    svc_out
    offset_is 0x6B4A
    gap_to 0x6B59
    svc_in
    mov [0x2A31], dl
    svc_out
    offset_is 0x6B65
    svc_in
    mov dl, [0x2A31]
    svc_out
    offset_is 0x6B71
    gap_to 0x6BDB
    jmp 0x5348
    gap_to 0x6C03
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov [0x2A41], bl
    shl bx, 1
    mov si, 0x2A52
    add si, bx
    mov [si], cx
    mov si, 0x2A62
    add si, bx
    mov [si], dx
%include "en_jo_restore.inc"
    offset_is 0x6C23
    gap_to 0x6CC2
    svc_in
    mov al, [0x29E2]
    svc_out
    offset_is 0x6CCD
    gap_to 0x6CF0
    push ds
    mov dx, DATA
    mov ds, dx
    mov cx, [0x2A0F]
    mov dx, [0x2A11]
    svc_out
    offset_is 0x6D00
    gap_to 0x6D1A
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov [0x29F3], dl
%include "en_jo_restore.inc"
    offset_is 0x6D2A
    svc_in
    mov [0x2A23], dx
    svc_out
    gap_to 0x6D40
