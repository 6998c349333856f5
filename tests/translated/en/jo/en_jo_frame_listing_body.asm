; The stage-clear path (0197h-023Bh), the frame body (023Bh), the frame's
; drawing (0253h) and the three screen updates (0276h, 0286h, 0296h), up to
; the title at 02A9h.
%ifnmacro offset_is
    ; assembled alone: the head at 0197h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 00197h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define STORY 02000h
%endif

; The story overlay's entry at word %1 of its image, far-called with the
; camera in CX and DX; %2 its far return.
%macro story_call 2
    pusha
    push ds
    push es
    mov ax, DATA
    mov ds, ax
    mov cx, [0x29F7]
    mov dx, [0x29F9]
    mov ax, STORY
    mov [cs:0x08F4], ax
    mov si, %1
    mov es, ax
    mov ax, [es:si]
    mov [cs:0x08F2], ax
    mov si, 0x63FC
    mov ax, cs
    mov ds, ax
    call far [cs:0x08F2]
    offset_is %2
    pop es
    pop ds
    popa
%endmacro
; A screen update: the frame drawn, the page flipped, its calls returning
; at %1, %2 and %3.
%macro screen_update 3
    call 0x0253
    offset_is %1
    call 0x15A0
    offset_is %2
    mov ax, 2
    call 0x0E6C
    offset_is %3
    mov [0x2A8F], al
    ret
%endmacro

    offset_is 0x0197
stage_clear:
    mov byte [0x2A2B], 0
    mov word [0x29E0], 0
    story_call 0x0004, 0x01D1
    call 0x4446
    offset_is 0x01D7
    mov byte [0x2A8E], 1
    mov byte [0x2A2B], 0xFF
    story_call 0x0006, 0x0210
    mov byte [0x2A8E], 1
    mov byte [0x2A2B], 0
    call 0x44EC
    offset_is 0x0220
    mov si, 0x858F
    mov ax, 14
    call 0x0E6C
    offset_is 0x0229
    call 0x62B6
    offset_is 0x022C
    mov ax, 0
    mov bx, 0x9C89
    mov dx, 0x9C7E
    call 0x1680
    offset_is 0x0238
    jmp near 0x0096
    offset_is 0x023B
frame_body:
    mov word [0x2A2E], 0
    xor byte [0x2A30], 1
    call 0x49A7
    offset_is 0x0249
    call 0x4687
    offset_is 0x024C
    call 0x268D
    offset_is 0x024F
    call 0x0276
    offset_is 0x0252
    ret
    offset_is 0x0253
draw_frame:
    call 0x55D3
    offset_is 0x0256
    call 0x54C9
    offset_is 0x0259
    xor al, al
    call 0x6BA6
    offset_is 0x025E
    call 0x5688
    offset_is 0x0261
    call 0x45BE
    offset_is 0x0264
    call 0x2210
    offset_is 0x0267
    call 0x4601
    offset_is 0x026A
    call 0x5571
    offset_is 0x026D
    call 0x571A
    offset_is 0x0270
    mov al, 1
    call 0x6BA6
    offset_is 0x0275
    ret
    offset_is 0x0276
    screen_update 0x0279, 0x027C, 0x0282
    offset_is 0x0286
    screen_update 0x0289, 0x028C, 0x0292
    offset_is 0x0296
    call 0x0253
    offset_is 0x0299
    call 0x089D
    offset_is 0x029C
    call 0x15A0
    offset_is 0x029F
    mov ax, 2
    call 0x0E6C
    offset_is 0x02A5
    mov [0x2A8F], al
    ret
    offset_is 0x02A9
