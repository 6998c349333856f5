// The sound requests rebuilt from their description at their offsets: the
// song and effect-data readers (1945h-198Ah) and the wrappers of the three
// drivers (68A8h-6A5Eh), every entry, return offset and polling point
// pinned by offset_is, and the effect hold byte at 69D6h. DATA is the data
// segment's paragraph; the file layer's jo_load_file stays at 0F68h.
//
// These instructions fill every routine's space to the next entry exactly.
// The readers save every register (PUSHA, PUSH DS, PUSH ES); the song
// reader appends "2" and a zero by two byte stores and takes the data
// segment for DS through AX, the forms that fill 1945h-197Dh; the effect
// status clears DX by XOR DX,DX, the form that ends at 6A5Eh.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

// PUSHA; PUSH DS; PUSH ES; ES = the data segment through AX; the sound flag
// tested, to %1 when it is 0.
static const char* const EN_JO_SOUND_GUARD = R"(
%macro GUARD 1
    pusha
    push ds
    push es
    mov ax, DATA
    mov es, ax
    cmp byte [es:0x2A92], 0
    jz %1
%endmacro
%macro LEAVE 0
    pop es
    pop ds
    popa
    ret
%endmacro
%macro GUARDED_INT 2
    GUARD %%end
    mov ah, %2
    int %1
%%end:
    LEAVE
%endmacro
)";

static inline std::string en_jo_readers_listing(uint16_t data_seg) {
    return en_jo_listing_head(0x1945, {{"DATA", data_seg}}) + EN_JO_SOUND_GUARD + R"(
    offset_is 0x1945
read_song:
    pusha
    push ds
    push es
    mov ah, 0x09
    int 0x60
    cmp al, 1
    jnz .load
    push es
    mov si, dx
    mov ax, DATA
    mov es, ax
    mov di, 0x25CB
    movsb
.copy:
    lodsb
    or al, al
    jz .suffix
    stosb
    offset_is 0x1962
    jmp .copy
.suffix:
    mov al, 0x32
    stosb
    mov al, 0
    stosb
    mov ax, DATA
    mov ds, ax
    mov dx, 0x25CB
    pop es
.load:
    mov cx, 0xFFFF
    call 0x0F68
    offset_is 0x1979
    LEAVE
    offset_is 0x197D
read_effects:
    pusha
    push ds
    push es
    mov cx, 0xC350
    call 0x0F68
    offset_is 0x1986
    LEAVE
    offset_is 0x198A
)";
}

// %1 the entry, %2 the driver's vector and %3 its buffer service, %4 the
// reader.
static const char* const EN_JO_BUFFER_LOAD = R"(
%macro BUFFER_LOAD 3
    GUARD %%end
    push ds
    push dx
    call stop_music
    call service_04
    mov ah, %2
    int %1
    mov ax, ds
    mov es, ax
    mov bx, dx
    pop dx
    pop ds
    call %3
%%end:
    LEAVE
%endmacro
)";

static inline std::string en_jo_sound_listing(uint16_t data_seg) {
    return en_jo_listing_head(0x68A8, {{"DATA", data_seg}}) + EN_JO_SOUND_GUARD + EN_JO_BUFFER_LOAD + R"(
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
)";
}
