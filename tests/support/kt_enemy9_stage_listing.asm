; The ninth stage overlay's own routines (3483h-3DA3h): nasm source placed
; after the enemy library's listing at ENEMY9's values, so that its calls
; name the library's labels. The stretches between them that no routine
; holds (the stage data, 3548h-3623h, the bob table) are `gap_to`s.
;
; A mode change loads its two mode bytes with MOV AH,n; MOV AL,n before the
; call of set_mode (AL first in the burst end, as in the third stage's); a
; test of a word against FFFFh or a limit that is not a byte uses the
; accumulator form with a word immediate. A routine's end is the JMP to the
; lone RETF at 0A6Ch; the burst end and the closing have their own RETF.
; The routines the fourth or the third stage carries too have their forms
; (the same steps at other offsets, in rooms of the same size); the
; patroller and its companions are the macros of kt_enemy_patrol.inc,
; the third stage's text too. Elsewhere
; the room between the stated offsets decides: the walkers 34BEh and 3503h
; and the faller test the ground flag through AL (MOV AL,[SI+7]; OR AL,AL),
; which fills their rooms where CMP BYTE [SI+7],0 leaves a byte; the jumper
; uses that CMP, which fills its own; the landing mark stores its pattern
; through AL (MOV AL,0 ... MOV AL,1; MOV [SI+12],AL).
%ifnmacro offset_is
    ; assembled alone: the library before it (the tests put the library at
    ; an overlay's values before this text, which skips this block)
    %include "kt_enemy_library_listing.asm"
%endif
%include "kt_enemy_patrol.inc"

%define far_return_0a6c 0A6Ch
    gap_to 3483h

; The riser: from frame 20, while y is above 208, up by 2 a frame; every
; fourth frame service 33 and, in view, effect 12h.
riser:
    offset_is 3483h
    call save_host_regs
    cmp word [si+32],20
    jb .end
    cmp word [si+46],208
    jbe .end
    sub word [si+46],2
    mov ax,[si+32]
    and ax,strict word 3
    jnz .end
    mov dl,6
    mov ax,strict word 33
    call call_host
    offset_is 34A7h
    cmp byte [si],1
    jnz .end
    push bx
    push dx
    mov bx,12h
    mov dh,0
    mov ax,strict word 12
    call call_host
    offset_is 34B9h
    pop dx
    pop bx
.end:
    offset_is 34BBh
    jmp near far_return_0a6c

; The walker that faces the player every 16 frames; in the air mode 1/1.
walk_face16:
    offset_is 34BEh
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 34C7h
    call face_player_first_frame
    offset_is 34CAh
    mov al,[si+7]
    rr OR8, rAL, rAL
    jnz .landed
    mov ah,1
    mov al,1
    call set_mode
    offset_is 34D8h
    jmp short .end
.landed:
    and word [si+32],0Fh
    jnz .step
    call face_player
    offset_is 34E3h
.step:
    call step_x
.end:
    offset_is 34E6h
    jmp near far_return_0a6c

; The faller: on ground mode 0/0 (the same code twice).
%macro faller 2
    offset_is %1
    call save_host_regs
    call fall_stop
    call fall_step
    mov al,[si+7]
    rr OR8, rAL, rAL
    jz %%end
    mov ah,0
    mov al,0
    call set_mode
%%end:
    offset_is %2
    jmp near far_return_0a6c
%endmacro
faller_34e9:
    faller 34E9h, 3500h

; The walker that faces the player on pattern 1; in the air mode 1/1.
walk_face_pattern:
    offset_is 3503h
    call save_host_regs
    call fall_stop
    call fall_step
    call face_player_first_frame
    offset_is 350Fh
    mov al,[si+7]
    rr OR8, rAL, rAL
    jnz .landed
    mov ah,1
    mov al,1
    call set_mode
    offset_is 351Dh
    jmp short .end
.landed:
    cmp byte [si+12],1
    jnz .step
    call face_player
    offset_is 3528h
.step:
    call step_x
.end:
    offset_is 352Bh
    jmp near far_return_0a6c

faller_352e:
    faller 352Eh, 3545h

; The walker that speeds up: with the player in the band of 36 at most 30
; away, after frame 9 on pattern 1, speed 4 and mode 1/1.
    gap_to 3624h
walk_speed_up:
    offset_is 3624h
    call save_host_regs
    call fall_stop
    call fall_step
    call face_player_first_frame
    mov ax,strict word 36
    call player_in_band
    offset_is 3636h
    cmp ax,strict word 0FFFFh
    jz .face
    cmp ax,strict word 30
    ja .face
    cmp word [si+32],9
    jbe .face
    cmp byte [si+12],1
    jnz .face
    mov byte [si+19],4
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3657h
.face:
    cmp byte [si+12],1
    jnz .step
    call face_player
    offset_is 3660h
.step:
    call step_x
    offset_is 3663h
    jmp near far_return_0a6c

; The jumper: on frame 6 speed 12 and fall speed -8; from frame 7 it falls
; and on ground takes speed 10 and mode 0/0; it steps every frame.
jumper:
    offset_is 3666h
    call save_host_regs
    cmp word [si+32],6
    jb .step
    jnz .fall
    mov byte [si+19],12
    mov byte [si+21],0F8h
    jmp short .step
.fall:
    call fall_stop
    call fall_step
    offset_is 3681h
    cmp byte [si+7],0
    jz .step
    mov byte [si+19],10
    mov ah,0
    mov al,0
    call set_mode
    offset_is 3692h
.step:
    call step_x
    offset_is 3695h
    jmp near far_return_0a6c

; The ledge walker: hit (strength not 100), mode 1/1 and strength 100.
; Then the pause: a hit restarts it at 1; from 60 mode 0/0.
%include "kt_enemy_flinch.inc"

ledge_hit:
    flinch_pair 3698h, 36BEh, far_return_0a6c

; At frame 10 exactly: mode 2/2, strength 5.
switch_36e6:
    patrol_switch 36E6h, far_return_0a6c
idle_36fd:
    offset_is 36FDh
    jmp near far_return_0a6c

; The patroller: turns every 64 frames and at edges; at a player at most
; 35 ahead, on a frame whose counter AND 7 is 7, mode 3/3 (its counter kept
; in +68).
patroller:
    patrol_walk 3700h, far_return_0a6c

; The lunge: the speed twice the frame; frames 6-9 the lunge box; frame 10
; mode 2/2, the walker's counter back, the walking box and speed 3; from
; frame 3 (after the restore) a step.
lunge:
    patrol_lunge 3755h, far_return_0a6c

; The burst end: the carried kind dropped, mode 1/1, the burst of nine.
die_burst:
    offset_is 37AFh
    call save_host_regs
    call drop_carried
    offset_is 37B5h
    mov al,1
    mov ah,1
    call set_mode
    offset_is 37BCh
    call burst_nine
    offset_is 37BFh
    retf


; Nine pieces of type 4Fh at the object: four at random directions and
; speeds, five at fixed ones; the object stopped; effect 17h.
burst_nine:
    offset_is 37C0h
    push bp
    mov ah,0FFh
    mov al,4Fh
    mov cx,[si+42]
    mov dx,[si+46]
    mov bp,4
.loop:
    push bp
    push dx
    push ax
    mov dh,40h
    mov ax,23
    call call_host
    offset_is 37D9h
    rr MOV8, rBH, rDL
    sub bh,20h
    pop ax
    pop dx
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 37E5h
    push dx
    push ax
    mov dh,8
    mov ax,23
    call call_host
    offset_is 37EFh
    rr MOV8, rBH, rDL
    sub bh,0Ch
    pop ax
    pop dx
    call child_set_vspeed
    offset_is 37F9h
    pop bp
    dec bp
    offset_is 37FBh
    jnz .loop
    mov bh,40h
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3804h
    mov bh,0F9h
    call child_set_vspeed
    offset_is 3809h
    mov bh,0C0h
    call spawn_object_reserve
    offset_is 380Eh
    mov bh,0F9h
    call child_set_vspeed
    offset_is 3813h
    mov bh,20h
    call spawn_object_reserve
    offset_is 3818h
    mov bh,0F8h
    call child_set_vspeed
    offset_is 381Dh
    mov bh,0E0h
    call spawn_object_reserve
    offset_is 3822h
    mov bh,0F8h
    call child_set_vspeed
    offset_is 3827h
    mov bh,0
    call spawn_object_reserve
    offset_is 382Ch
    mov bh,0F7h
    call child_set_vspeed
    offset_is 3831h
    call stop_object
    offset_is 3834h
    pop bp
    effect 17h
    offset_is 3842h
    pop dx
    pop bx
    ret

fall_random_pattern:
    offset_is 3845h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 384Eh
    cmp word [si+32],1
    jnz .step
    mov dh,4
    mov ax,23
    call call_host
    offset_is 385Ch
    mov [si+12],dl
.step:
    call step_direction
    offset_is 3862h
    jmp near far_return_0a6c

; A shot of type 4Dh in its own direction on every frame whose pattern
; is 2; effect 19h while the shooter is in view.
shoot_on_pattern:
    offset_is 3865h
    call save_host_regs
    cmp byte [si+12],2
    jnz .end
    mov ah,0FFh
    offset_is 3870h
    mov al,4Dh
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,9
    mov bh,[si+10]
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3883h
    cmp byte [si+0],1
    jnz .end
    effect 19h
    offset_is 3895h
    pop dx
    pop bx
.end:
    offset_is 3897h
    jmp near far_return_0a6c

; The walker that becomes type 17 when blocked, stepping on.
walk_until_flag6:
    offset_is 389Ah
    call save_host_regs
    cmp byte [si+6],1
    jnz .step
    call become_type17
    offset_is 38A6h
.step:
    call step_x
    offset_is 38A9h
    jmp near far_return_0a6c

; Placed and aimed on its first frame; mode 1/1 with flags +8, +9 at 20.
random_aim_then_mode1:
    offset_is 38ACh
    call save_host_regs
    call random_x_first_frame
    call aim_player_first_frame
    offset_is 38B5h
    cmp word [si+32],20
    jb .end
    mov ah,1
    mov al,1
    call set_mode
    offset_is 38C2h
    mov byte [si+8],1
    mov byte [si+9],1
.end:
    offset_is 38CAh
    jmp near far_return_0a6c

; Turns by 6 towards the player every eighth frame, else steps.
homing:
    offset_is 38CDh
    call save_host_regs
    mov ax,[si+32]
    and ax,strict word 7
    jnz .step
    mov dl,6
    call chase_player
    offset_is 38DDh
    jmp short .end
.step:
    call step_direction
.end:
    offset_is 38E2h
    jmp near far_return_0a6c

; The watcher: at a player in its band at most 40 away, mode 2/2 and
; aimed; it faces the player on every frame.
watcher:
    patrol_waiter 38E5h, far_return_0a6c

; The circler: turns by its step (+64, chosen on frame 1) and steps; from
; frame 60 it leaves (mode 2/2, aimed) on a frame of pattern 1 whose aim
; lies on the side of its own direction, else keeps its direction.
circler:
    patrol_circler 3908h, far_return_0a6c

; The chaser: turns by a quarter of the distance to a player in its band,
; by FFh while the player is out of it; from frame 30, out of the band at
; pattern 1, mode 1/1 (and a turn step of 40h).
chaser:
    patrol_chaser 3958h, far_return_0a6c

; The landing mark: from frame 20 it falls; pattern 1 while on ground,
; else 0.
landing_mark:
    offset_is 3984h
    call save_host_regs
    cmp word [si+32],20
    jb .mark
    call fall_stop
    call fall_step
    offset_is 3993h
.mark:
    mov al,0
    cmp byte [si+7],1
    jnz .store
    mov al,1
.store:
    mov [si+12],al
    offset_is 39A0h
    jmp near far_return_0a6c

blink_then_mode3:
    offset_is 39A3h
    call save_host_regs
    call blink_by_strength
    offset_is 39A9h
    cmp word [si+32],6
    jb .end
    mov ah,3
    mov al,3
    call set_mode
    offset_is 39B6h
    mov byte [si+9],1
    mov byte [si+8],1
.end:
    offset_is 39BEh
    jmp near far_return_0a6c

; Blinks; from frame 15 mode 0/0 and a jump to a random place in the view
; (x 5-74, y 45-144 from the camera), facing the player.
reappear_random:
    offset_is 39C1h
    call save_host_regs
    call blink_by_strength
    offset_is 39C7h
    cmp word [si+32],15
    jb .end
    mov ah,0
    mov al,0
    call set_mode
    offset_is 39D4h
    mov dh,70
    mov ax,23
    call call_host
    offset_is 39DCh
    rr XOR8, rDH, rDH
    add dx,5
    add dx,[cs:12h]
    mov [si+42],dx
    mov dh,100
    offset_is 39EBh
    mov ax,23
    call call_host
    offset_is 39F1h
    rr XOR8, rDH, rDH
    add dx,45
    add dx,[cs:14h]
    mov [si+46],dx
    call face_player
.end:
    offset_is 3A01h
    jmp near far_return_0a6c

; Blinks and bobs by the stage's table; mode 1/1, flags cleared at 40.
blink_bob:
    offset_is 3A04h
    call save_host_regs
    call blink_by_strength
    offset_is 3A0Ah
    cmp word [si+32],40
    jb .bob
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3A17h
    mov byte [si+9],0
    mov byte [si+8],0
.bob:
    mov ax,[si+32]
    and ax,strict word 7
    shl ax,1
    add ax,strict word 3A35h
    rr MOV16, rBX, rAX
    mov ax,[cs:bx]
    add [si+46],ax
    offset_is 3A32h
    jmp near far_return_0a6c

; The four-mode attack on frame 6 of its mode, by the player's place: A (three
; of type 30h ahead) within 25 up or down, else within 28 to the side in
; the band of 300 B1 (six of type 32h thrown up) with the player more than
; 60 below or B2 (one of type 34h), else C (four of type 31h). Mode 2/2
; from frame 8.
    gap_to 3A45h
four_mode_attack:
    offset_is 3A45h
    call save_host_regs
    call blink_by_strength
    offset_is 3A4Bh
    cmp word [si+32],6
    jnz .mode
    mov ax,25
    call player_in_band
    offset_is 3A57h
    cmp ax,strict word 0FFFFh
    jnz .attack_a
    mov ax,300
    call player_in_band
    offset_is 3A62h
    cmp ax,strict word 28
    jbe .side
    jmp near .attack_c
.side:
    mov ax,0
    call call_host
    offset_is 3A70h
    mov ax,[si+46]
    add ax,strict word 60
    rr CMP16, rAX, rDX
    jb .attack_b1
    jmp near .attack_b2
.mode:
    offset_is 3A7Dh
    cmp word [si+32],8
    jb .end
    mov ah,2
    mov al,2
    call set_mode
.end:
    offset_is 3A8Ah
    jmp near far_return_0a6c
.attack_a:
    mov ah,0FFh
    mov al,30h
    mov cx,[si+42]
    mov dx,2
    call offset_x_by_facing
    offset_is 3A9Ah
    mov dx,[si+46]
    sub dx,18h
    mov bh,[si+10]
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3AA8h
    mov cx,[si+42]
    mov dx,1
    call offset_x_by_facing
    offset_is 3AB1h
    mov dx,[si+46]
    sub dx,24h
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3ABCh
    mov dx,[si+46]
    sub dx,0Ch
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3AC7h
    effect 0Bh
    offset_is 3AD4h
    pop dx
    pop bx
    offset_is 3AD6h
    jmp short .mode
.attack_b1:
    mov ah,0FFh
    mov al,32h
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,1Eh
    mov bh,6
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3AECh
    mov bh,0F8h
    call child_set_vspeed
    offset_is 3AF1h
    mov bh,0FAh
    call spawn_object_reserve
    offset_is 3AF6h
    mov bh,0F8h
    call child_set_vspeed
    offset_is 3AFBh
    mov bh,0F1h
    call spawn_object_reserve
    offset_is 3B00h
    mov bh,0F9h
    call child_set_vspeed
    offset_is 3B05h
    mov bh,0Fh
    call spawn_object_reserve
    offset_is 3B0Ah
    mov bh,0F9h
    call child_set_vspeed
    offset_is 3B0Fh
    mov bh,0E8h
    call spawn_object_reserve
    offset_is 3B14h
    mov bh,0FAh
    call child_set_vspeed
    offset_is 3B19h
    mov bh,18h
    call spawn_object_reserve
    offset_is 3B1Eh
    mov bh,0FAh
    call child_set_vspeed
    offset_is 3B23h
    jmp near .mode
.attack_b2:
    mov ah,0FFh
    mov al,34h
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,10h
    mov bh,0
    mov bl,0FFh
    call spawn_object
    offset_is 3B3Ah
    effect 17h
    offset_is 3B47h
    pop dx
    pop bx
    offset_is 3B49h
    jmp near .mode
.attack_c:
    mov ah,0FFh
    mov al,31h
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,10h
    mov bh,10h
    mov bl,0FFh
    cmp byte [si+10],80h
    jb .four
    mov bh,30h
.four:
    call spawn_object_reserve
    offset_is 3B68h
    add bh,40h
    call spawn_object_reserve
    offset_is 3B6Eh
    add bh,40h
    call spawn_object_reserve
    offset_is 3B74h
    add bh,40h
    call spawn_object_reserve
    offset_is 3B7Ah
    jmp near .mode

flash_and_move:
    offset_is 3B7Dh
    call save_host_regs
    mov dl,0Fh
    call blink_colour
    offset_is 3B85h
    call step_direction
    offset_is 3B88h
    jmp near far_return_0a6c

; Flashes and reflects its direction at the edges of the view: vertically
; below 17 or from 192 of its height in the view, sideways from 80 (also
; left of the camera), effect 0Dh at each reflection.
bounce_in_view:
    offset_is 3B8Bh
    call save_host_regs
    mov dl,0Fh
    call blink_colour
    offset_is 3B93h
    mov cx,[si+42]
    sub cx,[cs:12h]
    mov dx,[si+46]
    sub dx,[cs:14h]
    cmp dx,0C0h
    jnb .vertical
    cmp dx,10h
    ja .side
.vertical:
    mov al,80h
    sub al,[si+10]
    mov [si+10],al
    effect 0Dh
    pop dx
    pop bx
.side:
    cmp cx,50h
    jb .step
    neg byte [si+10]
    effect 0Dh
    pop dx
    pop bx
.step:
    times 3BEDh - ($ - $$) nop
    call step_direction
    offset_is 3BF0h
    jmp near far_return_0a6c

; Falls until landed: then mode 1/1 with a box of 1 by 16, else steps.
    gap_to 3BF3h
fall_until_landed:
    offset_is 3BF3h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3BFCh
    cmp byte [si+7],1
    jnz .step
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3C09h
    mov word [si+38],1
    mov word [si+40],16
    jmp short .end
.step:
    call step_direction
.end:
    offset_is 3C18h
    jmp near far_return_0a6c

; The spreading pairs: the box grows on frames 1-4 (then +9 cleared); on
; every fourth frame two of type 33h at 6 below, half the counter to each
; side, and effect 2Ch.
spread_pairs:
    offset_is 3C1Bh
    call save_host_regs
    mov ax,[si+32]
    cmp ax,strict word 5
    jb .grow
    mov byte [si+9],0
    jmp short .pair
.grow:
    inc word [si+38]
    add word [si+40],3
.pair:
    rr MOV16, rDX, rAX
    and dx,3
    jnz .end
    shr ax,1
    push ax
    mov cx,[si+42]
    rr ADD16, rCX, rAX
    mov ah,0FFh
    mov al,33h
    mov dx,[si+46]
    add dx,6
    mov bh,0
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3C53h
    pop ax
    mov cx,[si+42]
    rr SUB16, rCX, rAX
    mov ah,0FFh
    mov al,33h
    call spawn_object_reserve
    offset_is 3C60h
    effect 2Ch
    offset_is 3C6Dh
    pop dx
    pop bx
.end:
    offset_is 3C6Fh
    jmp near far_return_0a6c

; The curving shot: aimed at the player (20 above) on its first frame with
; a turn step of +2 or -2, turning by it on frames 1-12 and 21-25 and by
; seven of it on 13-20; freed after frame 30; its animation one of eight
; by the direction.
    gap_to 3C7Fh
curve_shot:
    offset_is 3C7Fh
    call save_host_regs
    cmp word [si+32],1
    jnz .free
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,20
    mov ax,28
    call call_host
    offset_is 3C97h
    mov [si+10],dl
    mov byte [si+64],2
    cmp byte [si+10],0C0h
    ja .left
    cmp byte [si+10],40h
    jb .free
    cmp byte [si+10],80h
    ja .free
.left:
    mov byte [si+64],0FEh
.free:
    cmp word [si+32],30
    jbe .turn
    mov byte [si+2],0
.turn:
    mov al,[si+64]
    cmp word [si+32],12
    jbe .last
    cmp word [si+32],20
    ja .last
%rep 7
    add [si+10],al
%endrep
.last:
    cmp word [si+32],25
    ja .face
    add [si+10],al
.face:
    offset_is 3CEBh
    mov al,[si+10]
    add al,16
    shr al,5
    mov [si+26],al
    mov byte [si+12],0
    mov byte [si+11],0
    mov byte [si+12],0
    mov byte [si+13],0
    call step_direction
    offset_is 3D09h
    jmp near far_return_0a6c

; The closing: three texts through service 34, each from the registers of
; the far call (DS = CS); then the sweep of the types from 47, the drop,
; service 9 with DL = 7, the record's state bytes, mode 4/4 and service 15
; with 9C04h. The texts' offsets are the Japanese build's unless the
; English build's defines come first.
%ifndef CLOSING_TEXT1
%define CLOSING_TEXT1 413Fh
%define CLOSING_TEXT2 4129h
%define CLOSING_TEXT3 4174h
%endif
; The registers of one text after SI: DI, AX, BX (by halves), CX, DX.
%macro closing_regs 5
    mov di,%5
    mov ax,22h
    mov bh,%2
    mov bl,%3
    mov cx,%1
    mov dx,%4
    call call_host
%endmacro
%macro closing_text 6
    pop es
    pop ds
    popa
    pusha
    push ds
    push es
    mov ax,cs
    mov ds,ax
    mov si,%1
    closing_regs %2, %3, %4, %5, %6
%endmacro
closing:
    offset_is 3D0Ch
    call save_host_regs
    offset_is 3D0Fh
    pusha
    push ds
    push es
    mov ax,cs
    mov ds,ax
    mov si,CLOSING_TEXT1
    offset_is 3D19h
    closing_regs 0004h, 02h, 11h, 0303h, 0014h
    offset_is 3D2Ch
    closing_text CLOSING_TEXT2, 0012h, 01h, 0Ah, 0103h, 0032h
    offset_is 3D4Ch
    closing_text CLOSING_TEXT3, 0004h, 02h, 11h, 0303h, 0014h
    offset_is 3D6Ch
    pop es
    pop ds
    popa
    call sweep_reset_above46
    offset_is 3D72h
    call drop_carried
    offset_is 3D75h
    mov dl,7
    mov ax,9
    call call_host
    offset_is 3D7Dh
    mov byte [si+3],0FFh
    mov byte [si+8],0
    mov byte [si+9],0
    mov byte [si+5],1
    mov byte [si+4],1
    mov ah,4
    mov al,4
    call set_mode
    offset_is 3D98h
    push dx
    mov dx,9C04h
    mov ax,0Fh
    call call_host
    offset_is 3DA2h
    pop dx
    offset_is 3DA3h
    retf

