; The main routine (0000h-018Dh): the stage number of the command tail, the
; start-up, the stage start, the frame loop, the game-over sequence and the
; two reduced frames, up to the frame pacing at 018Dh.
%ifnmacro offset_is
    ; assembled alone: the head at 0000h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 00000h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define STACK 02000h
%endif

; The frame's head: story tick, position, conveyor word and parity, the
; vertical-sync count reset, enemy tick and the two object passes, their
; calls returning at %1 to %6.
%macro frame_head 6
    call 0x3C2B
    offset_is %1
    call 0x2785
    offset_is %2
    mov word [0x2A2E], 0
    xor byte [0x2A30], 1
    call 0x15B3
    offset_is %3
    call 0x4F24
    offset_is %4
    call 0x49A7
    offset_is %5
    call 0x4687
    offset_is %6
%endmacro

    offset_is 0x0000
main:
    pusha
    offset_is 0x0001
    push ds
    offset_is 0x0002
    push es
    offset_is 0x0003
    mov si, 0x0080
    offset_is 0x0006
    inc si
    offset_is 0x0007
    inc si
    offset_is 0x0008
    call 0x08FE
    offset_is 0x000B
    mov dl, 0
    offset_is 0x000D
    jb start_up
    or al, al
    jz start_up
    mov dl, al
    dec dl
    offset_is 0x0017
start_up:
    ; three bytes that change nothing before the stack switch
    jmp near stack_switch
    offset_is 0x001A
stack_switch:
    mov ax, STACK
    mov ss, ax
    offset_is 0x001F
    mov ax, 0x03FE
    offset_is 0x0022
    mov sp, ax
    mov ax, DATA
    offset_is 0x0027
    mov ds, ax
    mov es, ax
    offset_is 0x002B
    mov [0x2A87], dl
    offset_is 0x002F
    call 0x17E4
    offset_is 0x0032
    call 0x1928
    offset_is 0x0035
    call 0x0E10
    offset_is 0x0038
    mov byte [0x2A88], 0
    offset_is 0x003D
    call 0x02A9
    offset_is 0x0040
    cmp byte [0x2A92], 0
    jz new_game
    cmp byte [0x2A8B], 0
    jz new_game
    mov dx, 0xA236
    mov bx, 0xA242
    call 0x1422
    offset_is 0x0057
    mov byte [0x2A8B], 0
    offset_is 0x005C
new_game:
    call 0x3B34
    offset_is 0x005F
    mov ax, DATA
    mov ds, ax
    offset_is 0x0064
    mov ax, 0
    mov dx, 0x9C7E
    mov bx, 0x9C89
    offset_is 0x006D
    call 0x1680
    offset_is 0x0070
    mov ax, 1
    mov dx, 0x9C94
    mov bx, 0x9C9F
    call 0x1680
    offset_is 0x007C
    mov ax, 2
    mov dx, 0x9CAA
    mov bx, 0x9CB5
    call 0x1680
    offset_is 0x0088
    mov ax, 2
    call 0x0E6C
    offset_is 0x008E
    mov [0x0000], sp
    mov [0x0002], ss
    offset_is 0x0096
stage_start:
    mov ax, DATA
    offset_is 0x0099
    cli
    mov ds, ax
    mov es, ax
    mov sp, [0x0000]
    mov ss, [0x0002]
    sti
    mov word [0x2A89], 0
    mov word [0x29EF], 1
    mov word [0x2A23], 1
    call 0x5C7C
    offset_is 0x00BC
    call 0x1842
    offset_is 0x00BF
    call 0x5C4C
    offset_is 0x00C2
    call 0x3B81
    offset_is 0x00C5
    call 0x3C2B
    offset_is 0x00C8
    call 0x0145
    offset_is 0x00CB
    mov si, 0x858F
    mov ax, 13
    call 0x0E6C
    offset_is 0x00D4
frame_loop:
    frame_head 0x00D7, 0x00DA, 0x00E8, 0x00EB, 0x00EE, 0x00F1
    call 0x3A69
    offset_is 0x00F4
    call 0x268D
    offset_is 0x00F7
    call 0x3D13
    offset_is 0x00FA
    call 0x53D0
    offset_is 0x00FD
    cmp byte [0x2A2A], 1
    jnz .on
    jmp 0x0197
.on:
    call 0x0276
    offset_is 0x010A
    call 0x018D
    offset_is 0x010D
    jmp frame_loop

    offset_is 0x010F
game_over:
    mov dl, 0x0A
    call 0x693C
    offset_is 0x0114
    ; CX = 28h in the ModRM form of MOV (C7 C1), the stated return of the
    ; loop's call one byte past the short form
    db 0xC7, 0xC1
    dw 0x0028
.idle:
    push cx
    call 0x0145
    offset_is 0x011C
    pop cx
    offset_is 0x011D
    loop .idle
    mov dx, 0x9CFA
    call 0x69EF
    offset_is 0x0125
    mov dx, 0x9CD8
    call 0x68A8
    offset_is 0x012B
    call 0x691B
    offset_is 0x012E
    mov cx, 0x0019
.text:
    push cx
    call 0x0169
    offset_is 0x0135
    pop cx
    offset_is 0x0136
    loop .text
.song:
    call 0x0169
    offset_is 0x013B
    call 0x698B
    offset_is 0x013E
    cmp al, 0xFF
    offset_is 0x0140
    jnz .song
    jmp 0x06A0

    offset_is 0x0145
idle_frame:
    frame_head 0x0148, 0x014B, 0x0159, 0x015C, 0x015F, 0x0162
    call 0x0286
    offset_is 0x0165
    call 0x018D
    offset_is 0x0168
    ret

    offset_is 0x0169
idle_frame_text:
    frame_head 0x016C, 0x016F, 0x017D, 0x0180, 0x0183, 0x0186
    call 0x0296
    offset_is 0x0189
    call 0x018D
    offset_is 0x018C
    ret
    offset_is 0x018D
