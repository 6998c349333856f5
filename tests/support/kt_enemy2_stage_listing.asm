; The second stage overlay's own routines (3813h on): nasm source placed
; after the enemy library's listing at ENEMY2's values, so that its calls
; name the library's labels. The stretches between routines (the overlay's
; data) are `gap_to`s.
;
; A mode change loads its two mode bytes with MOV AH,n; MOV AL,n before the
; call of set_mode (the room between the routines' stated offsets holds the
; two instructions); a test of the frame counter against a word that is not
; a byte, or of its low bits, loads it into AX and uses the accumulator form
; with a word immediate (AND AX,1 is 25 01 00, CMP AX,200 is 3D C8 00).
; The two ends that change mode after their drop (386Bh, 39DFh) load AL
; first: their hashes hold MOV AL,n. The type and flags of a spawn load as
; two byte moves too, MOV AH,FFh; MOV AL,type (the hashes of 39F0h and
; 3C49h hold those bytes), and so do a direction and carried kind given
; together, MOV BH,d; MOV BL,FFh: with them the burst's loop jump lands at
; 3A2Bh and its RET at 3A74h, the closing routine's RETF at 3C68h and the
; band spawner's jump at 3C05h.
%ifnmacro offset_is
    ; assembled alone: the library before it (the tests put the library at
    ; an overlay's values before this text, which skips this block)
    %include "kt_enemy_library_listing.asm"
%endif

; The player watcher: faces the player every frame; from frame 20 mode 1/1,
; strength 1, flag +9.
    gap_to 3813h
watch_player:
    offset_is 3813h
    call save_host_regs
    call face_player
    offset_is 3819h
    cmp word [si+32],20
    jb .end
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3826h
    mov byte [si+3],1
    mov byte [si+9],1
.end:
    offset_is 382Eh
    jmp near behave_none

; The timed walker: on ground it walks; from frame 200 mode 3/3 and
; strength FFh.
    gap_to 3831h
timed_walker:
    offset_is 3831h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 383Ah
    cmp byte [si+7],0
    jz .end
    call step_x
    offset_is 3843h
    mov ax,[si+32]
    cmp ax,strict word 200
    jb .end
    mov ah,3
    mov al,3
    call set_mode
    offset_is 3852h
    mov byte [si+3],0FFh
.end:
    offset_is 3856h
    jmp near behave_none

; From frame 10 the object becomes type 18-20.
    gap_to 3859h
late_become_type18_20:
    offset_is 3859h
    call save_host_regs
    cmp word [si+32],10
    jb .end
    call become_type18_20
.end:
    offset_is 3865h
    jmp near behave_none
idle_3868:
    offset_is 3868h
    jmp near behave_none

; The end that stops: the drop, mode 2/2, the stop.
die_stop:
    offset_is 386Bh
    call save_host_regs
    call drop_carried
    offset_is 3871h
    mov al,2
    mov ah,2
    call set_mode
    offset_is 3878h
    call stop_object
    offset_is 387Bh
    retf

; The wave flier: a 32-frame phase in the counter; the vertical speed +21
; grows to 6 in phases 0-7 and 24-31 and shrinks to -6 in 8-23 (bounds by
; equality); the displacement +36 is set from it; it steps sideways.
    gap_to 38BEh
wave_flier:
    offset_is 38BEh
    call save_host_regs
    and word [si+32],1Fh
    mov ax,[si+32]
    cmp ax,strict word 8
    jb .up
    cmp ax,strict word 24
    jnb .up
    cmp byte [si+21],0FAh
    jz .set
    dec byte [si+21]
    jmp short .set
.up:
    cmp byte [si+21],6
    jz .set
    inc byte [si+21]
.set:
    mov al,[si+21]
    cbw
    mov [si+36],ax
    call step_x
    offset_is 38F0h
    jmp near behave_none

; The burst ends that change the type: the drop, the burst, the new type,
; effect 1Bh.
die_burst_type18_20:
    offset_is 38F3h
    call save_host_regs
    call drop_carried
    offset_is 38F9h
    call burst_spawner
    offset_is 38FCh
    call become_type18_20
    offset_is 38FFh
    effect 1Bh
    offset_is 390Ch
    pop dx
    pop bx
    offset_is 390Eh
    retf
die_burst_type21:
    offset_is 390Fh
    call save_host_regs
    call drop_carried
    offset_is 3915h
    call burst_spawner
    offset_is 3918h
    call become_type21
    offset_is 391Bh
    effect 1Bh
    offset_is 3928h
    pop dx
    pop bx
    offset_is 392Ah
    retf

; At frame 10 exactly: mode 2/2, strength 5.
    gap_to 392Bh
switch_at_10:
    offset_is 392Bh
    call save_host_regs
    cmp word [si+32],10
    jnz .end
    mov ah,2
    mov al,2
    call set_mode
    offset_is 393Bh
    mov byte [si+3],5
.end:
    offset_is 393Fh
    jmp near behave_none
idle_3942:
    offset_is 3942h
    jmp near behave_none

; The ledge walker: turns every 64 frames and at edges, and lunges (mode
; 3/3, its counter kept in +68) at a player at most 15 ahead on a frame
; whose counter AND 7 is 7.
    gap_to 3945h
ledge_walker:
    offset_is 3945h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 394Eh
    and word [si+32],3Fh
    jnz .probe
    add byte [si+10],80h
    jmp short .band
.probe:
    mov al,[si+10]
    push ax
    call probe_ahead
    offset_is 3961h
    pop ax
    cmp al,[si+10]
    jz .band
    mov word [si+32],0
.band:
    offset_is 396Ch
    mov ax,32
    call player_in_band_ahead
    offset_is 3972h
    cmp ax,0FFFFh
    jz .step
    cmp ax,15
    ja .step
    mov ax,[si+32]
    and ax,strict word 7
    cmp ax,strict word 7
    jnz .step
    mov ax,[si+32]
    mov [si+68],ax
    mov ah,3
    mov al,3
    call set_mode
.step:
    offset_is 3994h
    call step_x
    offset_is 3997h
    jmp near behave_none

; The lunge: frames 6-9 hold the lunge box; frame 10 restores the walking
; box, mode 2/2 and the walker's counter.
lunge:
    offset_is 399Ah
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 39A3h
    cmp word [si+32],5
    jbe .end
    mov byte [si+27],4
    mov byte [si+28],0ECh
    mov byte [si+38],8
    mov byte [si+40],18
    cmp word [si+32],9
    jbe .end
    mov ah,2
    mov al,2
    call set_mode
    offset_is 39C6h
    mov ax,[si+68]
    mov [si+32],ax
    mov byte [si+27],0
    mov byte [si+28],0
    mov byte [si+38],4
    mov byte [si+40],38
.end:
    offset_is 39DCh
    jmp near behave_none

; The burst end that keeps the type: the drop, mode 1/1, the burst.
die_burst:
    offset_is 39DFh
    call save_host_regs
    call drop_carried
    offset_is 39E5h
    mov al,1
    mov ah,1
    call set_mode
    offset_is 39ECh
    call burst_spawner
    offset_is 39EFh
    retf

; The burst (near): nine type-67 pieces from the object's place, four with
; drawn directions within 32 of 0 and drawn rises, five fixed; then the
; object stopped and effect 17h. The type and flags load as two byte moves.
%include "kt_enemy_burst.inc"

burst_spawner:
    burst_body 39F0h, 43h, 0

; The faller: on its first frame a pattern drawn below 4; it moves along
; its direction.
random_pattern_faller:
    offset_is 3A75h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3A7Eh
    cmp word [si+32],1
    jnz .step
    mov dh,4
    mov ax,23
    call call_host
    offset_is 3A8Ch
    mov [si+12],dl
.step:
    call step_direction
    offset_is 3A92h
    jmp near behave_none

; The flinching walker: faces the player on its first frame, turns at
; edges, walks; a hit (strength not 100) gives mode 1/1 and strength 100.
; The flinch: each hit restarts its count at 1; mode 0/0 from 60.
%include "kt_enemy_flinch.inc"

    gap_to 3ADCh
flinching_walker:
    flinch_pair 3ADCh, 3B02h, behave_none

; Placed at a drawn x and aimed on its first frame; from frame 20 mode 1/1
; with flags +8 and +9.
    gap_to 3B2Ah
aim_and_wait:
    offset_is 3B2Ah
    call save_host_regs
    call random_x_first_frame
    offset_is 3B30h
    call aim_player_first_frame
    offset_is 3B33h
    cmp word [si+32],20
    jb .end
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3B40h
    mov byte [si+8],1
    mov byte [si+9],1
.end:
    offset_is 3B48h
    jmp near behave_none

; The chaser: every eighth frame it turns by 6 towards the player and
; steps, on the others it steps along its direction.
turning_chaser:
    offset_is 3B4Bh
    call save_host_regs
    mov ax,[si+32]
    and ax,strict word 7
    jnz .step
    mov dl,6
    call chase_player
    offset_is 3B5Bh
    jmp short .end
.step:
    call step_direction
.end:
    offset_is 3B60h
    jmp near behave_none

; The hopper: faces the player on its first frame; while blocked its
; vertical displacement is -8; it walks.
    gap_to 3B63h
hopper:
    offset_is 3B63h
    call save_host_regs
    call fall_stop
    call fall_step
    call face_player_first_frame
    offset_is 3B6Fh
    cmp byte [si+6],1
    jnz .step
    mov word [si+36],0FFF8h
.step:
    call step_x
    offset_is 3B7Dh
    jmp near behave_none

; Class 4 on even frames, 5 on odd ones; flag +9 = pattern above 20.
    gap_to 3B80h
class_toggle:
    offset_is 3B80h
    call save_host_regs
    mov ax,[si+32]
    and ax,strict word 1
    add al,4
    mov [si+1],al
    mov al,0
    cmp byte [si+12],20
    jbe .store
    mov al,1
.store:
    mov [si+9],al
    offset_is 3B9Bh
    jmp near behave_none

; Drop and land: blinks; the fall flag cleared whenever the speed is 0
; after the fall step; from frame 68 mode 1/1.
drop_and_land:
    offset_is 3B9Eh
    call save_host_regs
    call fall_stop
    call fall_step
    call blink_by_strength
    offset_is 3BAAh
    cmp byte [si+21],0
    jnz .timer
    mov byte [si+4],0
.timer:
    cmp word [si+32],68
    jb .end
    mov ah,1
    mov al,1
    call set_mode
.end:
    offset_is 3BC1h
    jmp near behave_none

; The band spawner: blinks; on the odd frames 15-23 a type-64 object at
; (384 + a draw below 90, 159) in its own direction; at 24 mode 2/2.
band_spawner:
    offset_is 3BC4h
    call save_host_regs
    call blink_by_strength
    offset_is 3BCAh
    cmp word [si+32],15
    jb .end
    cmp word [si+32],24
    jnz .odd
    mov ah,2
    mov al,2
    call set_mode
    offset_is 3BDDh
    jmp short .end
.odd:
    mov ax,[si+32]
    and ax,strict word 1
    jz .end
    mov dh,90
    mov ax,23
    call call_host
    offset_is 3BEFh
    mov dh,0
    mov cx,384
    rr ADD16, rCX, rDX
    mov dx,159
    mov bl,0FFh
    mov bh,[si+10]
    mov ah,0FFh
    mov al,40h
    call spawn_object_reserve
.end:
    offset_is 3C05h
    jmp near behave_none

; The band leaper: blinks; before frame 6 and before frame 30 it ends
; through the jump at 3BC1h; from frame 6 it falls; at frame 30 mode 0/0,
; fall speed -20 from (384 + a draw below 90, 248).
band_leaper:
    offset_is 3C08h
    call save_host_regs
    call fall_stop
    call fall_step
    call blink_by_strength
    offset_is 3C14h
    cmp word [si+32],6
    offset_is 3C18h
    jb drop_and_land.end
    mov byte [si+4],1
    cmp word [si+32],30
    offset_is 3C22h
    jb drop_and_land.end
    mov ah,0
    mov al,0
    call set_mode
    offset_is 3C2Bh
    mov byte [si+21],0ECh
    mov word [si+46],248
    mov dh,90
    mov ax,23
    call call_host
    offset_is 3C3Ch
    mov dh,0
    mov cx,384
    rr ADD16, rCX, rDX
    mov [si+42],cx
    offset_is 3C46h
    jmp near behave_none

%include "kt_enemy_closing.inc"

; The closing routine: the sweep, a type-23 object where it stands in
; direction 0, service 9 with DL = 7 whether or not that object was made.
closing_sweep:
    offset_is 3C49h
    call save_host_regs
    call sweep_notify
    closing_spawn 3C4Fh
    offset_is 3C68h
    retf
