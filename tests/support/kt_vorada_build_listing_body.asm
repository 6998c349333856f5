; The visual-scene overlay's routines whose steps are given instruction by
; instruction, in either build (ENGLISH 1: the English build's): the scene
; entries, the glyph fetch, the code conversion and the character step,
; rebuilt at their offsets (every stated offset asserted with offset_is).
%ifnmacro offset_is
    ; assembled alone: the Japanese build's, the head at 0 (the tests put the head and ENGLISH
    ; before this text, which skips this block)
    %include "kt_listing_alone.inc"
    %define ENGLISH 0
%endif

cpu 186
; The build's script offsets, the glyph bias, the instruction after the load
; of the held lead byte, the pen's advance and the pause codes.
%if ENGLISH
%define SCRIPT0 0x0632
%define SCRIPT1 0x143B
%define SCRIPT2 0x1800
%define SCRIPT3 0x1A0D
%define SCRIPT4 0x1E02
%define SCRIPT5 0x2201
%define SCRIPT6 0x2911
%define GLYPH_BIAS 0x1A00
%define LEAD mov ah, 0x82
%define STEP 2
%define P1 0x822C
%define P2 0x823F
%define P3 0x822E
%define P4 0x8149
%define P5 0x8140
%define P6 0x8142
%define P7 0x8144
%else
%define SCRIPT0 0x0632
%define SCRIPT1 0x1462
%define SCRIPT2 0x1800
%define SCRIPT3 0x1A0D
%define SCRIPT4 0x1E30
%define SCRIPT5 0x2230
%define SCRIPT6 0x2940
%define GLYPH_BIAS 0x2000
%define LEAD or ah, ah
%define STEP 4
%define P1 0x8141
%define P2 0x8143
%define P3 0x8145
%define P4 0x8149
%define P5 0x8140
%define P6 0x8142
%define P7 0x8144
%endif

; The scene entries: scenes 0-5 eleven bytes apart, scene 6 with its own
; set-up; SCRIPT0 ... SCRIPT6 are the build's script offsets.
gap_to 0x0070
%macro scene 2
offset_is %1
    call 0x0026
    pusha
    push ds
    push es
    mov si, %2
    jmp short 0x00E8
%endmacro
    scene 0x0070, SCRIPT0
    scene 0x007B, SCRIPT1
    scene 0x0086, SCRIPT2
    scene 0x0091, SCRIPT3
    scene 0x009C, SCRIPT4
    scene 0x00A7, SCRIPT5
offset_is 0x00B2
    call 0x0026
    pusha
offset_is 0x00B6
    push ds
offset_is 0x00B7
    push es
offset_is 0x00B8
    mov byte [cs:0x31DA], 0
    mov byte [cs:0x013F], 1
    mov word [cs:0x409E], 10
    mov word [cs:0x40A0], 12
    mov word [cs:0x40A2], 40
    mov word [cs:0x40A4], 80
    call 0x30DA
offset_is 0x00E3
    mov si, SCRIPT6
offset_is 0x00E6
    mov ax, ax
offset_is 0x00E8
sequence:
    mov [cs:0x30C2], ss
    mov [cs:0x30C4], sp
    mov dx, cs
    mov ds, dx
    mov es, dx
    call 0x3161
offset_is 0x00FB
    call 0x3231
offset_is 0x00FE
    mov ax, [0x30D0]
    mov [0x3858], ax
    mov di, 0x4390
    mov cx, 10
offset_is 0x010A
    xor ax, ax
    rep stosw
offset_is 0x010E
    mov cx, 0xFFFF
    mov ax, 72
    call 0x000E
offset_is 0x0117
    mov [0x3FFD], cl
    push si
    mov cl, 0x0F
    mov di, 0
    pop si
    call 0x40A6
offset_is 0x0125
    cmp byte [0x013F], 0
    jnz .exit
offset_is 0x012C
    mov cx, 300
.wait:
    call 0x31C0
offset_is 0x0132
    jnc .frame
    jmp near 0x3014
.frame:
    call 0x4501
offset_is 0x013A
    loop .wait
offset_is 0x013C
.exit:
    jmp near 0x3014
offset_is 0x013F

; The glyph fetch: the CG window's lines into the pattern buffer, and for a
; pair the widened cell with its shadow.
gap_to 0x3AA9
offset_is 0x3AA9
draw_glyph:
    pusha
    push es
    cld
    mov di, 0x3C04
    mov bx, cs
    mov ds, bx
    mov es, bx
    push ax
    mov al, 0x0B
    out 0x68, al
    pop ax
    or ah, ah
    jnz .pair
    jmp near .single
.pair:
    call 0x3E37
offset_is 0x3AC5
    sub ax, GLYPH_BIAS
    out 0xA1, al
    mov al, ah
    out 0xA3, al
    mov dl, 0
    push di
.line:
    mov al, dl
    out 0xA5, al
    in al, 0xA9
    mov ah, al
    mov al, dl
    or al, 0x20
    out 0xA5, al
    in al, 0xA9
    stosw
    inc dl
    cmp dl, 16
offset_is 0x3AE7
    jb .line
    pop si
    mov bx, 0x3E26
    mov cx, 16
    mov di, 0x3C26
.widen:
%assign half 0
%rep 2
    lodsb
    mov ah, al
    shr al, 4
    xlat
    xchg ah, al
    and al, 0x0F
    xlat
    xchg ah, al
    mov [di], ax
    mov [di+128], ax
    mov [di+256], ax
    mov [di+384], ax
    mov [di+4], ax
    mov [di+132], ax
    mov [di+260], ax
    mov [di+388], ax
%if half == 0
    add di, byte 2
%else
    add di, byte 6
%endif
%assign half half+1
%endrep
offset_is 0x3B4F
    loop .widen
    mov al, [0x3E36]
    mov bl, al
    shl al, 4
    or bl, al
    mov cx, 15
    mov si, 0x3C96
    mov di, 0x3C9E
.shadow:
    push si
    push di
    mov dx, [si]
    mov ax, [si+2]
    mov bp, dx
    mov si, ax
%rep 2
    shr dl, 1
    rcr dh, 1
    rcr al, 1
    rcr ah, 1
%endrep
    or dx, bp
    or ax, si
%assign plane 0
%rep 4
%if plane > 0
    add di, 128
%endif
    ror bl, 1
    jnc .next%[plane]
    or [di], dx
    or [di+4], dx
    or [di+2], ax
    or [di+6], ax
.next%[plane]:
%assign plane plane+1
%endrep
    pop di
    pop si
    sub di, byte 8
    sub si, byte 8
offset_is 0x3BD3
    loop .shadow
    jmp short .end
.single:
    out 0xA3, al
    mov al, 0
    out 0xA1, al
    mov dl, 0
    call 0x4501
offset_is 0x3BE2
.small:
    mov al, dl
    out 0xA5, al
    inc dl
    in al, 0xA9
    mov ah, al
    mov al, dl
    out 0xA5, al
    inc dl
    in al, 0xA9
    xchg ah, al
    stosw
    cmp dl, 16
offset_is 0x3BFA
    jb .small
.end:
    mov al, 0x0A
    out 0x68, al
    pop es
    popa
offset_is 0x3C02
    ret
offset_is 0x3C03

; The code conversion of each build.
%if ENGLISH
gap_to 0x3E37
offset_is 0x3E37
    sub al, 0x21
    shl ah, 1
    add ax, 0x1FA1
    and ax, 0x7F7F
    times 6 nop
offset_is 0x3E47
    ret
offset_is 0x3E48
%else
gap_to 0x3E37
offset_is 0x3E37
    shl ah, 1
    sub al, 0x1F
    js .add
    cmp al, 0x61
    adc al, 0xDE
.add:
    add ax, 0x1FA1
    and ax, 0x7F7F
    ret
offset_is 0x3E48
%endif

; The character step; LEAD is the instruction after the load of the held
; lead byte, STEP the pen's advance, P1 ... P7 the pause codes.
gap_to 0x3FFE
offset_is 0x3FFE
draw_char:
    push ax
    push cx
offset_is 0x4000
    push si
    mov ah, [cs:0x409D]
    LEAD
    jnz .pair
    cmp al, 0x80
    jb .small
    cmp al, 0xA0
    jb .lead
    cmp al, 0xE0
    jb .small
.lead:
    mov [cs:0x409D], al
    xor cx, cx
    jmp short .wait
.small:
    call 0x3AA9
offset_is 0x4021
    call 0x3E48
offset_is 0x4024
    add di, byte 2
    mov cx, [cs:0x409E]
    jmp short .wait
.pair:
    mov byte [cs:0x409D], 0
    call 0x3AA9
offset_is 0x4037
    call 0x3EFE
offset_is 0x403A
    add di, byte STEP
    cmp ax, P1
    je .short
    cmp ax, P2
    je .short
    cmp ax, P3
    je .short
    cmp ax, P4
    je .short
    cmp ax, P5
    je .short
    cmp ax, P6
    je .long
    cmp ax, P7
    jne .plain
.long:
    mov cx, [cs:0x40A4]
    jmp short .wait
.short:
    mov cx, [cs:0x40A2]
    jmp short .wait
offset_is 0x406E
.plain:
    cmp byte [cs:0x3FFD], 0
    jne .delay
    push bx
    push dx
    mov dh, 0
    mov bx, 0x0013
    mov ax, 22
    call 0x000E
offset_is 0x4083
    pop dx
    pop bx
.delay:
    mov cx, [cs:0x40A0]
.wait:
    jcxz .end
.frame:
    call 0x31C0
offset_is 0x408F
    jnc .on
offset_is 0x4091
    jmp near 0x3014
.on:
    call 0x4501
offset_is 0x4097
    loop .frame
.end:
    pop si
    pop cx
    pop ax
    ret
offset_is 0x409D
