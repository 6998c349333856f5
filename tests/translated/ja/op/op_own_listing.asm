bits 16
org 0128Ch
%macro offset_is 1
times -((%1) - ($ - $$ + 0128Ch)) * ((%1) - ($ - $$ + 0128Ch)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 0128Ch) db GAP_FILL
%endmacro

; The opening's scenes that follow no family, from their steps: 128Ch,
; 1788h, 1ACCh, 21B6h, 2D42h and 352Ch. A skip or a failure goes to the
; scene's exit with CF = 1 by a JNC over a JMP to it; each scene notes where
; its forms differ.
%macro to_exit 0-1
    jnc %%on
    jmp %1 .exit
%%on:
%endmacro

%macro skip_test 0-1
    call 0277h
    to_exit %1
%endmacro

%macro start 0
    mov [3A24h], ss
    mov [3A28h], sp
%endmacro

%macro ticks_zero 0
    mov word [3A1Ah], 0
%endmacro

%macro palette 1
    mov bl, 0
    mov si, %1
    call 0CFFh
%endmacro

%macro mode 0
    call 09FEh
%endmacro

%macro clear 0
    mov al, 0
    call 0A78h
%endmacro

%macro clear_both 0
    mov al, 0
    call 0A67h
%endmacro

%macro flip 0
    call 0A48h
%endmacro

%macro scroll 1
    mov ax, %1
    call 0E4Ah
%endmacro

%macro scroll_reset 0
    call 0E22h
%endmacro

%macro letterbox 0
    call 1137h
%endmacro

%macro file_to_vram 2-3
    mov dx, %1
    mov di, %2
    call 0AEEh
    to_exit %3
%endmacro

%macro file_to_buffer 3-4
    mov dx, %1
    mov bx, [%2]
    mov di, %3
    call 0B25h
    to_exit %4
%endmacro

; The kept picture at the word %1 decoded into the picture buffer named by
; the word %2, its palette at %3.
%macro kept_to_buffer 3-4
    push ds
    mov ds, [%1]
    mov bx, [%2]
    mov di, %3
    call 0B44h
    pop ds
    to_exit %4
%endmacro

%macro load_file 2-3
    mov dx, %1
    call 07CFh
    to_exit %3
    mov [%2], ax
%endmacro

; The state of the fade hook from level -16 to 0 over the palette %1, a
; level every %2 retraces (the caller's CLI and STI around it).
%macro fade_in_state 2
    mov [3A14h], cs
    mov word [3A12h], 0DABh
    mov byte [39DBh], 1
    mov byte [39DCh], 0F0h
    mov byte [39DDh], 0
    mov byte [39DEh], 1
    mov byte [39DFh], %2
    mov byte [39E0h], 1
    mov word [39E1h], %1
%endmacro

%macro bg_fade_in 2
    cli
    fade_in_state %1, %2
    sti
%endmacro

%macro wait_fade 0-1
%%wait:
    skip_test %1
    cmp byte [39DBh], 0
    jnz %%wait
%endmacro

; Until the auto-scroll has ended, or the skip.
%macro wait_scroll 0-1
%%wait:
    skip_test %1
    cmp byte [39E5h], 0
    jnz %%wait
%endmacro

%macro cue 1-2
%%wait:
    skip_test %2
    cmp word [3A16h], %1
    jb %%wait
%endmacro

%macro caption 1-2
    ticks_zero
    mov al, %1
    call 372Ch
    to_exit %2
%endmacro

%macro hold 1
    pushf
%%hold:
    cmp word [3A1Ah], %1
    jb %%hold
    popf
%endmacro

%macro blit 6
    mov ds, [ss:%1]
    mov ax, %2
    mov bx, %3
    mov cx, %4
    mov dx, %5
    mov di, %6
    call 0BB0h
%endmacro

%macro fade_in 1
    mov si, %1
    mov bx, 00F0h
    mov dl, 1
    call 0D33h
%endmacro

%macro fade_out 1
    mov si, %1
    mov bx, 0F000h
    mov dl, 0FFh
    call 0D33h
%endmacro

; %1 ticks, or less when a key is waiting; registers and flags kept.
%macro tick_wait 1
    pushf
    pusha
    mov dx, %1
    mov cx, [3A1Ah]
%%tick:
    mov bx, [3A1Ah]
    sub bx, cx
    cmp bx, dx
    jae %%waited
    mov ah, 01h
    int 18h
    cmp bh, 1
    jnz %%tick
%%waited:
    popa
    popf
%endmacro

; Hook 0F24h: %1 steps of %2 lines every %3 retraces.
%macro auto_scroll 3
    cli
    mov [3A14h], cs
    mov word [3A12h], 0F24h
    mov byte [39E5h], 1
    mov byte [39E3h], 1
    mov word [39E6h], %1
    mov byte [39E4h], %3
    mov word [39E8h], %2
    sti
%endmacro

; CLI; DS = ES = CS; the idle hook back; STI.
%macro unhook 0
    cli
    mov ax, cs
    mov ds, ax
    mov es, ax
    mov [3A14h], cs
    mov word [3A12h], 03A4h
    sti
%endmacro

%macro scene_stack 0
    mov ss, [3A24h]
    mov sp, [3A28h]
%endmacro

%macro exit_x1 0
    unhook
    scene_stack
    ret
%endmacro

%macro exit_x2 0
    mov ax, cs
    mov ds, ax
    mov es, ax
    scene_stack
    ret
%endmacro

; 128Ch: every test a JNC over a near JMP (the stated 1594h and 1658h
; want the near forms after the flash loop too).
; A flash: picture %1 of the segment list over the background, %2 ticks
; held, then %3 ticks of the background.
%macro flash 3
    mov ax, %1
    mov bx, %2
    mov dx, %3
    call 1669h
%endmacro

; To the flashes' end once the auto-scroll has ended: a JNZ over a near
; JMP (the last test, in reach, a JZ).
%macro scroll_ended 0
    cmp byte [39E5h], 0
    jnz %%on
    jmp .flashes_done
%%on:
%endmacro

offset_is 128Ch
own_128c:
    start
    palette 399Eh
    mode
    clear_both
    scroll 0FFCEh
    letterbox
    file_to_buffer 37B0h, 39FAh, 3A2Ch, near
    skip_test near
    push ds
    blit 39FAh, 0, 0, 80, 400, 0000h
    flip
    blit 39FAh, 0, 0, 80, 400, 0000h
    pop ds
    cli
    ticks_zero
    fade_in_state 3A2Ch, 4
    sti
    cld
    mov si, 175Fh
    mov di, 176Fh
.names:
    lodsw
    or ax, ax
    jz .named
    mov dx, ax
    call 07CFh
    to_exit near
    stosw
offset_is 1347h
    jmp .names
.named:
    skip_test near
    call 1727h
    cld
    mov si, 1777h
.decodes:
    lodsw
    or ax, ax
    jz .decoded
    push si
    push ds
    mov ds, ax
    mov al, 1
    mov di, 3A5Ch
    mov bx, [cs:39FCh]
    call far [cs:39FEh]
offset_is 1370h
    pop ds
    pop si
    to_exit near
offset_is 1377h
    jmp .decodes
.decoded:
    skip_test near
    load_file 380Eh, 39F2h, near
    load_file 3818h, 39F4h, near
    load_file 3825h, 39F6h, near
    load_file 3831h, 39F8h, near
    skip_test near
    wait_fade near
    auto_scroll 100, 1, 20
.flashes:
    flash 0, 10, 10
    tick_wait 2
    flash 1, 30, 15
    scroll_ended
    tick_wait 5
    skip_test near
    flash 1, 16, 10
    tick_wait 10
    flash 4, 20, 12
    scroll_ended
    tick_wait 60
    skip_test near
    flash 0, 13, 11
    tick_wait 20
    flash 2, 26, 17
    scroll_ended
    tick_wait 100
    skip_test near
    flash 3, 23, 11
    cmp byte [39E5h], 0
    jz .flashes_done
    tick_wait 90
    skip_test near
    flash 1, 20, 13
    tick_wait 40
    skip_test near
offset_is 1594h
    jmp .flashes
.flashes_done:
    tick_wait 30
    push ds
    blit 39FCh, 0, 0, 80, 400, 0000h
    pop ds
    flip
    tick_wait 40
    mov si, 3A2Ch
    mov bx, 1000h
    mov dl, 1
    call 0D33h
    skip_test near
    tick_wait 60
    fade_out 396Eh
    skip_test near
    clc
.exit:
    unhook
    pushf
    pusha
    push es
    cld
    mov si, 176Fh
.free:
    lodsw
    or ax, ax
    jz .freed
    mov es, ax
    mov ah, 49h
    int 21h
offset_is 1658h
    jmp .free
.freed:
    pop es
    popa
    popf
    mode
    scene_stack
    ret
offset_is 1669h
gap_to 1669h
gap_to 1788h

; The three pictures that 128Ch kept, composited in buffer 1; the scroll
; with the palette cycle; the palette morphed back. Near JMPs up to the
; scroll's wait (the form that puts its JNZ at the stated 1885h), short ones
; after it.
offset_is 1788h
own_1788:
    start
    ticks_zero
    palette 399Eh
    mode
    clear_both
    scroll 0FFCEh
    letterbox
    push ds
    mov ds, [39F2h]
    mov di, 3A2Ch
    mov bx, [cs:39FAh]
    call 0B44h
    blit 39FAh, 0, 50, 80, 300, 0FA0h
    flip
    blit 39FAh, 0, 50, 80, 300, 0FA0h
    mov ds, [cs:39F4h]
    mov di, 3A5Ch
    mov bx, [cs:39FAh]
    call 0B44h
    to_exit near
    mov ds, [cs:39F6h]
    mov di, 3AECh
    mov bx, [cs:39FAh]
    call 0B44h
    pop ds
    to_exit near
    skip_test near
    fade_in 3A2Ch
    skip_test near
    cli
    mov [3A14h], cs
    mov word [3A12h], 190Fh
    mov byte [39E5h], 1
    mov byte [39E3h], 1
    mov byte [39EAh], 1
    mov word [39E6h], 50
    mov byte [39E4h], 12
    mov byte [39EBh], 0
    mov word [39E8h], 1
    mov word [39ECh], 19B2h
    mov si, 3A2Ch
    mov di, 3ABCh
    mov cx, 24
    rep movsw
    sti
.scrolling:
    skip_test near
    cmp byte [39E5h], 0
offset_is 1885h
    jnz .scrolling
    mov cx, 16
.morph:
    tick_wait 1
    mov si, 3ABCh
    mov di, 3A2Ch
    call 0D64h
offset_is 18B1h
    loop .morph
    tick_wait 180
    skip_test
    fade_out 3A2Ch
    skip_test
    clc
.exit:
    unhook
    clear_both
    scroll_reset
    scene_stack
    ret
gap_to 190Fh
gap_to 1ACCh

; A window of the picture in buffer 1 and a small insert.
offset_is 1ACCh
own_1acc:
    start
    ticks_zero
    palette 399Eh
    clear_both
    push ds
    blit 39FAh, 20, 100, 40, 200, 0FFFFh
    flip
    blit 39FAh, 20, 100, 40, 200, 0FFFFh
    pop ds
    fade_in 3A5Ch
    tick_wait 180
    skip_test
    push ds
    blit 39FAh, 0, 0, 6, 53, 3CC4h
    pop ds
    flip
    cue 1200h
    fade_out 3A5Ch
    skip_test
    clc
.exit:
    exit_x2
gap_to 1BA8h
gap_to 21B6h

; The picture left on the page behind, a PCM sound and a short flash of the
; composite.
offset_is 21B6h
own_21b6:
    start
    ticks_zero
    palette 399Eh
    scroll_reset
    scroll 0FFCEh
    letterbox
    flip
    bg_fade_in 3A5Ch, 4
    push ds
    blit 39FAh, 0, 0, 80, 400, 0000h
    pop ds
    wait_fade
    tick_wait 90
    pusha
    push es
    mov ax, cs
    mov es, ax
    mov dx, 4B40h
    mov al, 71h
    mov cx, 1F01h
    mov bl, 0
    call 1072h
    pop es
    popa
    tick_wait 90
    flip
    palette 3A8Ch
    tick_wait 20
    skip_test
    flip
    palette 3A5Ch
    tick_wait 180
    skip_test
    fade_out 3A5Ch
    skip_test
    clc
.exit:
    exit_x1
gap_to 2316h
gap_to 2D42h

; The text layer covered and opened in three rectangles over the picture.
offset_is 2D42h
own_2d42:
    start
    ticks_zero
    palette 399Eh
    flip
    bg_fade_in 3A5Ch, 4
    clear
    call 11DDh
    push ds
    blit 39FAh, 0, 50, 80, 300, 0FFFFh
    skip_test
    pop ds
    wait_fade
    cue 1450h
    fade_out 3A5Ch
    skip_test
    mov di, 01E0h
    mov cx, 40
    mov ax, 7621h
    mov bx, 19
    call 119Ch
    flip
    palette 3A8Ch
    mov di, 01E0h
    mov bx, 19
    mov cx, 15
    mov dx, 6
    call 2EE1h
    to_exit
    tick_wait 120
    mov di, 021Ch
    mov bx, 10
    mov cx, 25
    mov dx, 6
    call 2EE1h
    to_exit
    tick_wait 120
    mov di, 07BCh
    mov bx, 10
    mov cx, 25
    mov dx, 6
    call 2EE1h
    to_exit
    cue 1760h
    fade_out 3A8Ch
    skip_test
    clc
.exit:
    unhook
    palette 399Eh
    clear
    call 11DDh
    scene_stack
    ret
gap_to 2EE1h
gap_to 352Ch

; The last scene: the upper part of a tall picture drawn in line by line
; while the display scrolls; caption 7. The pass's skip test a JC to the
; exit (the form that puts its LOOP at the stated 364Eh).
offset_is 352Ch
own_352c:
    start
    ticks_zero
    palette 399Eh
    mode
    clear_both
    file_to_buffer 3956h, 39FAh, 3A2Ch
    skip_test
    file_to_buffer 3962h, 39FAh, 3A2Ch
    skip_test
    push ds
    blit 39FAh, 0, 100, 80, 300, 1F40h
    flip
    blit 39FAh, 0, 100, 80, 300, 1F40h
    pop ds
    scroll 0032h
    bg_fade_in 3A2Ch, 4
    tick_wait 60
    mov si, 1F40h
    mov di, 1F40h
    mov bx, 7CB0h
    mov cx, 100
.pass:
    call 36C1h
    call 3700h
    scroll 0FFFFh
    flip
    mov ax, 50h
    sub si, 50h
    sub di, 50h
    sub bx, ax
    call 0277h
    jc .exit
    tick_wait 2
offset_is 364Eh
    loop .pass
    wait_fade
    cue 2600h
    fade_out 3A2Ch
    skip_test
    scroll_reset
    caption 7
    hold 1C2h
    call 378Eh
    clc
.exit:
    exit_x2
gap_to 36C1h
