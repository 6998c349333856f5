bits 16
org 019C8h
%macro offset_is 1
times -((%1) - ($ - $$ + 019C8h)) * ((%1) - ($ - $$ + 019C8h)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 019C8h) db GAP_FILL
%endmacro

; The opening's still scenes: a picture faded in by the retrace hook, the
; next scenes' pictures loaded while it shows, a fade-out at a cue time.
; A skip or a failure goes to the scene's exit (.exit) with CF = 1 by a JNC
; over a JMP to it, short (%1 = short) where the exit is in reach.
%macro to_exit 1
    jnc %%on
    jmp %1 .exit
%%on:
%endmacro

; The skip test (CF = 1: a key or a button).
%macro skip_test 1
    call 0277h
    to_exit %1
%endmacro

%macro palette 1
    mov bl, 0
    mov si, %1
    call 0CFFh
%endmacro

; The kept picture at the word %1 decoded into the drawn page, its palette
; at %2.
%macro kept_to_vram 3
    push ds
    mov ds, [%1]
    mov di, %2
    call 0B0Dh
    pop ds
    to_exit %3
%endmacro

; The file named at %1 decoded into the picture buffer whose segment the
; word %2 holds, its palette at %3.
%macro file_to_buffer 4
    mov dx, %1
    mov bx, [%2]
    mov di, %3
    call 0B25h
    to_exit %4
%endmacro

; The file named at %1 loaded, its segment kept at %2.
%macro load_file 3
    mov dx, %1
    call 07CFh
    to_exit %3
    mov [%2], ax
%endmacro

; The fade hook from level -16 to 0 over the palette %1, a level every %2
; retraces.
%macro bg_fade_in 2
    cli
    mov [3A14h], cs
    mov word [3A12h], 0DABh
    mov byte [39DBh], 1
    mov byte [39DCh], 0F0h
    mov byte [39DDh], 0
    mov byte [39DEh], 1
    mov byte [39DFh], %2
    mov byte [39E0h], 1
    mov word [39E1h], %1
    sti
%endmacro

; Until the fade hook has finished, or the skip.
%macro wait_fade 1
%%wait:
    skip_test %1
    cmp byte [39DBh], 0
    jnz %%wait
%endmacro

; Until the low word of the retrace counter is at least %1, or the skip.
%macro cue 2
%%wait:
    skip_test %2
    cmp word [3A16h], %1
    jb %%wait
%endmacro

; The fade hook from level 0 down to -16, a level every %1 retraces.
%macro bg_fade_out 1
    cli
    mov byte [39DBh], 1
    mov byte [39DCh], 0
    mov byte [39DDh], 0F0h
    mov byte [39DEh], 0FFh
    mov byte [39DFh], %1
    mov byte [39E0h], 1
    sti
%endmacro

; Caption %1 (CF = 1: skipped or failed).
%macro caption 2
    mov word [3A1Ah], 0
    mov al, %1
    call 372Ch
    to_exit %2
%endmacro

; Until the tick counter is at least %1; no key test.
%macro hold 1
    pushf
%%hold:
    cmp word [3A1Ah], %1
    jb %%hold
    popf
%endmacro

; The rectangle (%2, %3, %4, %5) of the picture buffer whose segment the
; word %1 holds to the VRAM offset %6.
%macro blit 6
    mov ds, [ss:%1]
    mov ax, %2
    mov bx, %3
    mov cx, %4
    mov dx, %5
    mov di, %6
    call 0BB0h
%endmacro

; Pages 0 and 1 shown in turn, four line blankings each, until the
; fade-out (begun once 120h ticks have passed and the fade-in has ended) has
; run to its end; %1 and %2 the offsets of its two jumps back, %3 and %4
; the forms of its two skip tests' jumps to the exit.
%macro alternate 4
%%alternate:
    call 2B10h
    mov al, 0
    out 0A4h, al
    skip_test %3
    call 2B10h
    mov al, 1
    out 0A4h, al
    skip_test %4
    cmp word [3A1Ah], 120h
    jb %%fading
    cmp byte [39DBh], 0
    jnz %%fading
    cmp byte [39DEh], 1
    jnz %%fading
    bg_fade_out 2
%%fading:
    cmp byte [39DEh], 0FFh
offset_is %1
    jnz %%alternate
    cmp byte [39DBh], 0
offset_is %2
    jnz %%alternate
%endmacro

%macro fade_out 1
    mov si, %1
    mov bx, 0F000h
    mov dl, 0FFh
    call 0D33h
%endmacro

; DS = ES = CS, the idle hook back, the scene's stack pointer, RET.
%macro exit_x1 0
    cli
    mov ax, cs
    mov ds, ax
    mov es, ax
    mov [3A14h], cs
    mov word [3A12h], 03A4h
    sti
    mov ss, [3A24h]
    mov sp, [3A28h]
    ret
%endmacro

; DS = ES = CS, the scene's stack pointer, RET (the hook stays).
%macro exit_x2 0
    mov ax, cs
    mov ds, ax
    mov es, ax
    mov ss, [3A24h]
    mov sp, [3A28h]
    ret
%endmacro

%macro start 0
    mov [3A24h], ss
    mov [3A28h], sp
    mov word [3A1Ah], 0
%endmacro

; The file named at %1 decoded into the drawn page, its palette at %2.
%macro file_to_vram 3
    mov dx, %1
    mov di, %2
    call 0AEEh
    to_exit %3
%endmacro

; The picture kept at 39F8h; the pictures of the next two scenes.
offset_is 19C8h
still_19c8:
    start
    palette 399Eh
    mov al, 0
    call 0A78h
    kept_to_vram 39F8h, 3A2Ch, near
    skip_test near
    call 0A48h
    bg_fade_in 3A2Ch, 4
    file_to_buffer 383Bh, 39FAh, 3A5Ch, short
    file_to_buffer 3845h, 39FCh, 3A8Ch, short
    load_file 384Fh, 39F2h, short
    load_file 385Ah, 39F4h, short
    skip_test short
    wait_fade short
    cue 0F80h, short
    fade_out 3A2Ch
    skip_test short
    clc
.exit:
    exit_x1
gap_to 1DDEh

; The picture kept at 39F4h; the pictures of the next two scenes, the first
; one on the page behind.
offset_is 1DDEh
still_1dde:
    start
    palette 399Eh
    mov al, 0
    call 0A67h
    kept_to_vram 39F4h, 3A2Ch, near
    skip_test near
    call 0A48h
    bg_fade_in 3A2Ch, 4
    file_to_vram 3864h, 3A5Ch, short
    file_to_buffer 386Eh, 39FAh, 3A8Ch, short
    file_to_buffer 3878h, 39FCh, 3ABCh, short
    load_file 3882h, 39F2h, short
    skip_test short
    wait_fade short
    cue 1600h, short
    fade_out 3A2Ch
    skip_test short
    clc
.exit:
    exit_x2
gap_to 20B4h

; The picture kept at 39F2h; picture 37B0h into buffer 1 and onto the page
; behind, then the four pictures of the name list from its fifth entry
; decoded again into buffer 1 (one that fails is passed over).
offset_is 20B4h
still_20b4:
    start
    palette 399Eh
    mov al, 0
    call 0A78h
    kept_to_vram 39F2h, 3A2Ch, near
    skip_test near
    call 0A48h
    bg_fade_in 3A2Ch, 4
    file_to_buffer 37B0h, 39FAh, 3A5Ch, short
    push ds
    blit 39FAh, 0, 0, 80, 400, 0000h
    pop ds
    mov si, 1767h
    mov di, 3A8Ch
    mov bx, [39FAh]
    cld
.list:
    lodsw
    or ax, ax
    jz .listed
    mov dx, ax
    call 0B25h
offset_is 215Ah
    jmp .list
.listed:
    wait_fade short
    cue 1E80h, short
    fade_out 3A2Ch
    skip_test short
    clc
.exit:
    exit_x1
gap_to 2374h

; The picture 388Ch on a new display; the pictures of the next two scenes.
offset_is 2374h
still_2374:
    start
    palette 399Eh
    call 09FEh
    mov al, 0
    call 0A67h
    file_to_vram 388Ch, 3A2Ch, near
    skip_test near
    call 0A48h
    bg_fade_in 3A2Ch, 4
    file_to_buffer 3896h, 39FCh, 3A8Ch, short
    file_to_buffer 38A0h, 39FAh, 3A5Ch, short
    load_file 38AAh, 39F2h, short
    skip_test short
    wait_fade short
    cue 0140h, short
    fade_out 3A2Ch
    skip_test short
    clc
.exit:
    exit_x1
gap_to 29E8h

; Pages 0 and 1 shown in turn within each frame, four line blankings each:
; the picture of buffer 1 on the page behind the one left by the scene
; before, faded in; then caption 2 and the picture kept at 39F2h.
offset_is 29E8h
pages_29e8:
    mov [3A24h], ss
    mov [3A28h], sp
    palette 399Eh
    call 0A48h
    push ds
    mov al, 0
    call 0A78h
    blit 39FAh, 9, 50, 62, 300, 0FFFFh
    pop ds
    call 0A48h
    mov word [3A1Ah], 0
    bg_fade_in 3ABCh, 2
    alternate 2AABh, 2AB2h, near, near
    call 09FEh
    caption 2, short
    mov al, 0
    call 0A78h
    kept_to_vram 39F2h, 3A8Ch, short
    skip_test short
    hold 12Ch
    call 378Eh
    clc
.exit:
    exit_x1
gap_to 2B34h

; The same with the picture of buffer 2 on the page behind the one that the
; scene before left shown; then caption 3 and the picture kept at 39F4h.
offset_is 2B34h
pages_2b34:
    mov [3A24h], ss
    mov [3A28h], sp
    palette 399Eh
    call 0A48h
    mov al, 0
    call 0A78h
    push ds
    blit 39FCh, 9, 50, 62, 300, 0FFFFh
    pop ds
    skip_test near
    mov word [3A1Ah], 0
    bg_fade_in 3A8Ch, 2
    alternate 2BFBh, 2C02h, near, short
    call 09FEh
    caption 3, short
    kept_to_vram 39F4h, 3A2Ch, short
    skip_test short
    hold 12Ch
    call 378Eh
    clc
.exit:
    exit_x1
gap_to 2C5Ah

; The picture that the page behind holds shown and faded in; the pictures of
; the next two scenes, the first one on the page behind; caption 4.
offset_is 2C5Ah
still_2c5a:
    start
    palette 399Eh
    call 0A48h
    bg_fade_in 3A2Ch, 4
    file_to_vram 38EAh, 3A5Ch, short
    file_to_buffer 38F4h, 39FAh, 3A8Ch, short
    file_to_buffer 38FEh, 39FCh, 3ABCh, short
    wait_fade short
    cue 1100h, short
    fade_out 3A2Ch
    skip_test short
    caption 4, short
    hold 12Ch
    call 378Eh
    clc
.exit:
    exit_x2
gap_to 2F14h

; The window of buffer 2 shown and faded in; the pictures of the next scene;
; caption 5.
offset_is 2F14h
still_2f14:
    start
    palette 399Eh
    mov al, 0
    call 0A78h
    push ds
    blit 39FCh, 0, 50, 80, 300, 0FFFFh
    pop ds
    call 0A48h
    skip_test near
    bg_fade_in 3ABCh, 4
    file_to_buffer 3908h, 39FAh, 3A2Ch, short
    file_to_buffer 3914h, 39FCh, 3A2Ch, short
    wait_fade short
    cue 18D0h, short
    fade_out 3ABCh
    skip_test short
    caption 5, short
    hold 12Ch
    call 378Eh
    clc
.exit:
    exit_x1
gap_to 3020h
