%ifnmacro offset_is
    ; assembled alone: the head at 68A8h and stand-ins for the segments (the tests put the head and the segments
    ; before this text, which skips this block)
    %define KT_ORIGIN 068A8h
    %include "../../../support/kt_listing_alone.inc"
    %define DATA 01000h
    %define HOLD GAP_FILL
%endif
%include "en_jo_sound_guard.inc"
%include "en_jo_buffer_load.inc"

    offset_is 0x68A8
load_music:
    BUFFER_LOAD 0x60, 0x06, 0x1945
    offset_is 0x68D3
start_music:
    GUARDED_INT 0x60, 0x00
    offset_is 0x68EB
service_1a:
    GUARDED_INT 0x60, 0x1A
    offset_is 0x6903
service_1b:
    GUARDED_INT 0x60, 0x1B
    offset_is 0x691B
start_music_hold:
    pusha
    push ds
    push es
    call service_04
    offset_is 0x6921
    mov byte [cs:0x69D6], 1
    mov ax, DATA
    mov es, ax
    cmp byte [es:0x2A92], 0
    jz .end
    mov ah, 0x00
    int 0x60
.end:
    LEAVE
    offset_is 0x693C
fade_music:
    GUARD .end
    mov al, dl
    mov ah, 0x02
    int 0x60
.end:
    LEAVE
    offset_is 0x6956
stop_service:
    GUARD .end
    call stop_music
    offset_is 0x6969
.end:
    LEAVE
    offset_is 0x696D
stop_music:
    pusha
    push ds
    push es
    mov byte [cs:0x69D6], 0
    mov ax, DATA
    mov es, ax
    cmp byte [es:0x2A92], 0
    jz .end
    mov ah, 0x01
    int 0x60
.end:
    LEAVE
    offset_is 0x698B
music_status:
    push ds
    mov ax, DATA
    mov ds, ax
    cmp byte [0x2A92], 0
    jnz .query
    mov al, 0xFF
    pop ds
    ret
.query:
    mov ah, 0x0A
    int 0x60
    cmp al, 0xFF
    jnz .end
    mov byte [cs:0x69D6], 0
.end:
    pop ds
    ret
    offset_is 0x69AC
fm_effect:
    GUARD .end
    cmp byte [cs:0x69D6], 1
    jz .end
    mov ah, 0x02
    int 0x63
    or al, al
    jnz .end
    mov al, bl
    mov ah, 0x03
    int 0x60
.end:
    LEAVE
    offset_is 0x69D6
    db HOLD
    offset_is 0x69D7
service_04:
    GUARDED_INT 0x60, 0x04
    offset_is 0x69EF
load_effects:
    BUFFER_LOAD 0x64, 0x04, 0x197D
    offset_is 0x6A1A
pcm_effect:
    GUARD .end
    call service_04
    offset_is 0x6A2D
    mov al, dl
    mov bh, dh
    mov bl, 0
    mov ah, 0x03
    int 0x64
.end:
    LEAVE
    offset_is 0x6A3B
pcm_stop:
    pusha
    push ds
    push es
    mov ah, 0x00
    int 0x64
    LEAVE
    offset_is 0x6A46
pcm_status:
    push es
    xor dx, dx
    mov ax, DATA
    mov es, ax
    cmp byte [es:0x2A92], 0
    jz .end
    mov ah, 0x02
    int 0x64
    mov dl, al
.end:
    pop es
    ret
    offset_is 0x6A5E
