; The fourth stage overlay's own routines (35C7h on): nasm source placed
; after the enemy library's listing at ENEMY4's values, so that its calls
; name the library's labels. Routines not held yet are `gap_to`s.
;
; A mode change loads its two mode bytes with MOV AH,n; MOV AL,n before the
; call of set_mode; a test of a word against FFFFh or a limit that is not a
; byte uses the accumulator form with a word immediate (CMP AX,20 is
; 3D 14 00). A routine's end is the JMP to a lone RETF of the library:
; 09B8h, except where the code bytes show 1090h.
%ifnmacro offset_is
    ; assembled alone: the library before it (the tests put the library at
    ; an overlay's values before this text, which skips this block)
    %include "kt_enemy_library_listing.asm"
%endif
%include "kt_enemy_text.inc"

%define far_return_09b8 09B8h
; The closing's text offsets (the English build passes its own).
%ifndef TEXT1
%define TEXT1 41EAh
%define TEXT2 41A9h
%define TEXT3 430Eh
%define TEXT4 41B7h
%define TEXT5 438Ah
%endif
; The registers of the far call back, and kept again.
%macro closing_again 0
    pop es
    pop ds
    popa
    pusha
    push ds
    push es
%endmacro

; The circle watcher: turns by 4 a frame and steps; mode 1/1 with the
; player at most 20 to the side within 100 up or down.
    gap_to 35C7h
circle_watch:
    offset_is 35C7h
    call save_host_regs
    mov ax,100
    call player_in_band
    offset_is 35D0h
    cmp ax,strict word 0FFFFh
    jz .turn
    cmp ax,strict word 20
    ja .turn
    mov ah,1
    mov al,1
    call set_mode
    offset_is 35E1h
.turn:
    add byte [si+10],4
    call step_direction
    offset_is 35E8h
    jmp near far_return_09b8

; The six-way shot on every frame whose pattern is 24: strength 0 and six
; shots of type 40h from 8 above the spawner.
six_way_shot:
    offset_is 35EBh
    call save_host_regs
    cmp byte [si+12],18h
    jnz .end
    mov byte [si+3],0
    mov ah,0FFh
    mov al,40h
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,8
    mov bh,58h
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 360Ch
    mov bh,0A8h
    call spawn_object_reserve
    offset_is 3611h
    mov bh,28h
    call spawn_object_reserve
    offset_is 3616h
    mov bh,0D8h
    call spawn_object_reserve
    offset_is 361Bh
    mov bh,80h
    call spawn_object_reserve
    offset_is 3620h
    mov bh,0
    call spawn_object_reserve
.end:
    offset_is 3625h
    jmp near far_return_09b8

    gap_to 3628h
move_straight:
    offset_is 3628h
    call save_host_regs
    call step_direction
    offset_is 362Eh
    jmp near behave_none

; The waiter: mode 1/1 with the player at most 25 to the side within 192.
wait_for_player:
    offset_is 3631h
    call save_host_regs
    mov ax,0C0h
    push dx
    call player_in_band
    offset_is 363Bh
    pop dx
    cmp ax,strict word 0FFFFh
    jz .end
    cmp ax,strict word 25
    ja .end
    mov ah,1
    mov al,1
    call set_mode
.end:
    offset_is 364Dh
    jmp near far_return_09b8

; The lob pair on every frame whose pattern is 5 with +13 = 2: two of type
; 42h from 20 above, thrown up at -10; flags +8, +9 while the pattern is
; 4-6; mode 0/0 from frame 25.
lob_pair:
    offset_is 3650h
    call save_host_regs
    cmp byte [si+12],5
    jnz .flags
    cmp byte [si+13],2
    jnz .flags
    mov ah,0FFh
    mov al,42h
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,20
    mov bh,20h
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3673h
    mov bh,0F6h
    call child_set_vspeed
    offset_is 3678h
    mov bh,0E0h
    call spawn_object_reserve
    offset_is 367Dh
    mov bh,0F6h
    call child_set_vspeed
    offset_is 3682h
.flags:
    mov byte [si+8],0
    mov byte [si+9],0
    cmp byte [si+12],3
    jbe .frame
    cmp byte [si+12],6
    ja .frame
    mov byte [si+8],1
    mov byte [si+9],1
.frame:
    cmp word [si+32],25
    jb .end
    mov ah,0
    mov al,0
    call set_mode
.end:
    offset_is 36ABh
    jmp near far_return_09b8

    gap_to 36AEh
fall_and_move:
    offset_is 36AEh
    call save_host_regs
    call fall_stop
    call fall_step
    call step_direction
    offset_is 36BAh
    jmp near far_return_09b8

; The faller that draws its pattern (below 4) on its first frame.
; The side wave: placed once on the side of the view away from the player
; at the player's height, then a 32-frame wave of its vertical speed while
; it steps sideways. Its spawn id is FFFFh on every frame.
side_wave:
    offset_is 36BDh
    call save_host_regs
    mov word [si+62],0FFFFh
    cmp byte [si+64],1
    jz .wave
    cmp word [si+32],1
    jnz .wave
    mov ax,0
    call call_host
    offset_is 36D7h
    mov [si+46],dx
    sub cx,[cs:12h]
    mov dl,40h
    mov ax,0FFFAh
    cmp cx,28h
    ja .place
    mov dl,0C0h
    mov ax,56h
.place:
    add ax,[cs:12h]
    mov [si+42],ax
    mov [si+10],dl
    mov byte [si+64],1
.wave:
    and word [si+32],1Fh
    mov ax,[si+32]
    cmp ax,strict word 8
    jb .up
    cmp ax,strict word 23
    ja .up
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
    times 372Eh - ($ - $$) nop
    call step_x
    offset_is 3731h
    jmp near far_return_09b8

; The death burst: drops what it carries, nine pieces, then types 18-20.
die_burst:
    offset_is 3734h
    call save_host_regs
    call drop_carried
    call burst_nine
    offset_is 373Dh
    call become_type18_20
    offset_is 3740h
    effect 1Bh
    offset_is 374Dh
    pop dx
    pop bx
    offset_is 374Fh
    retf

; Nine pieces of type 45h at the object: four at random directions and
; speeds, five at fixed ones; the object stopped; effect 17h.
burst_nine:
    offset_is 3750h
    push bp
    mov ah,0FFh
    mov al,45h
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
    offset_is 3769h
    rr MOV8, rBH, rDL
    sub bh,20h
    pop ax
    pop dx
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3775h
    push dx
    push ax
    mov dh,8
    mov ax,23
    call call_host
    offset_is 377Fh
    rr MOV8, rBH, rDL
    sub bh,0Ch
    pop ax
    pop dx
    call child_set_vspeed
    offset_is 3789h
    pop bp
    dec bp
    offset_is 378Bh
    jnz .loop
    mov bh,40h
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3794h
    mov bh,0F9h
    call child_set_vspeed
    offset_is 3799h
    mov bh,0C0h
    call spawn_object_reserve
    offset_is 379Eh
    mov bh,0F9h
    call child_set_vspeed
    offset_is 37A3h
    mov bh,20h
    call spawn_object_reserve
    offset_is 37A8h
    mov bh,0F8h
    call child_set_vspeed
    offset_is 37ADh
    mov bh,0E0h
    call spawn_object_reserve
    offset_is 37B2h
    mov bh,0F8h
    call child_set_vspeed
    offset_is 37B7h
    mov bh,0
    call spawn_object_reserve
    offset_is 37BCh
    mov bh,0F7h
    call child_set_vspeed
    offset_is 37C1h
    call stop_object
    offset_is 37C4h
    pop bp
    effect 17h
    offset_is 37D2h
    pop dx
    pop bx
    ret

fall_random_pattern:
    offset_is 37D5h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 37DEh
    cmp word [si+32],1
    jnz .step
    mov dh,4
    mov ax,23
    call call_host
    offset_is 37ECh
    mov [si+12],dl
.step:
    call step_direction
    offset_is 37F2h
    jmp near far_return_09b8

; The walker that becomes type 17 when blocked, stepping on.
; A shot of type 47h in its own direction on every frame whose pattern
; is 2; effect 19h while the shooter is in view. Entered at 3800h with the
; new object's flags in AH.
shoot_on_pattern:
    offset_is 37F5h
    call save_host_regs
    cmp byte [si+12],2
    jnz .end
    mov ah,0FFh
    offset_is 3800h
    mov al,47h
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,9
    mov bh,[si+10]
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3813h
    cmp byte [si+0],1
    jnz .end
    effect 19h
    offset_is 3825h
    pop dx
    pop bx
.end:
    offset_is 3827h
    jmp near far_return_09b8

walk_until_flag6:
    offset_is 382Ah
    call save_host_regs
    cmp byte [si+6],1
    jnz .step
    call become_type17
    offset_is 3836h
.step:
    call step_x
    offset_is 3839h
    jmp near far_return_09b8

; Placed and aimed on its first frame; mode 1/1 with flags +8, +9 at 20.
random_aim_then_mode1:
    offset_is 383Ch
    call save_host_regs
    call random_x_first_frame
    call aim_player_first_frame
    offset_is 3845h
    cmp word [si+32],20
    jb .end
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3852h
    mov byte [si+8],1
    mov byte [si+9],1
.end:
    offset_is 385Ah
    jmp near far_return_09b8

; Turns by 6 towards the player every eighth frame, else steps.
homing:
    offset_is 385Dh
    call save_host_regs
    mov ax,[si+32]
    and ax,strict word 7
    jnz .step
    mov dl,6
    call chase_player
    offset_is 386Dh
    jmp short .end
.step:
    call step_direction
.end:
    offset_is 3872h
    jmp near far_return_09b8

; The hit box and the two box bytes from the stage's table by pattern.
hitbox_from_table:
    offset_is 3875h
    call save_host_regs
    mov al,[si+12]
    rr XOR8, rAH, rAH
    shl ax,3
    add ax,strict word 38A4h
    rr MOV16, rBP, rAX
    mov ax,[cs:bp+0]
    mov [si+38],ax
    mov ax,[cs:bp+2]
    mov [si+40],ax
    mov al,[cs:bp+4]
    mov [si+27],al
    mov al,[cs:bp+6]
    mov [si+28],al
    offset_is 38A1h
    jmp near far_return_09b8

; The bobber: 16 frames down by 3, 48 up by 1.
    gap_to 39D4h
bob_cycle:
    offset_is 39D4h
    call save_host_regs
    mov byte [si+28],4
    and word [si+32],3Fh
    cmp word [si+32],16
    jnb .up
    add word [si+46],3
    jmp short .end
.up:
    dec word [si+46]
.end:
    offset_is 39EEh
    jmp near far_return_09b8

; Blinks; mode 3/3 with flags +9, +8 from frame 6.
; The walker that stops: it walks on the ground and, from frame 80, keeps
; its speed in +64, stands and goes to mode 1/1.
walk_then_stop:
    offset_is 39F1h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 39FAh
    mov al,[si+7]
    rr OR8, rAL, rAL
    jz .frame
    call step_x
    offset_is 3A04h
    call probe_ahead
    offset_is 3A07h
.frame:
    cmp word [si+32],80
    jb .end
    mov al,[si+19]
    mov [si+64],al
    mov byte [si+19],0
    mov ah,1
    mov al,1
    call set_mode
.end:
    offset_is 3A1Eh
    jmp near far_return_09b8

; The dash: its speed grows by 1 a frame to six times the kept speed (the
; low byte of the product); back to mode 0/0 with the kept speed after a
; turn or from frame 20.
dash:
    offset_is 3A21h
    call save_host_regs
    mov al,[si+64]
    mov ah,6
    mul ah
    cmp al,[si+19]
    jbe .move
    inc byte [si+19]
.move:
    offset_is 3A33h
    call fall_stop
    call fall_step
    call step_x
    offset_is 3A3Ch
    mov al,[si+10]
    push ax
    call probe_ahead
    offset_is 3A43h
    pop ax
    cmp al,[si+10]
    jnz .walk
    cmp word [si+32],20
    jb .end
.walk:
    mov al,[si+64]
    mov [si+19],al
    mov word [si+32],0
    mov ah,0
    mov al,0
    call set_mode
.end:
    offset_is 3A61h
    jmp near far_return_09b8

    gap_to 3AA0h
blink_then_mode3:
    offset_is 3AA0h
    call save_host_regs
    call blink_by_strength
    offset_is 3AA6h
    cmp word [si+32],6
    jb .end
    mov ah,3
    mov al,3
    call set_mode
    offset_is 3AB3h
    mov byte [si+9],1
    mov byte [si+8],1
.end:
    offset_is 3ABBh
    jmp near far_return_09b8

; Blinks and wobbles by the stage's table; mode 1/1, flags cleared at 40.
; Blinks; from frame 15 mode 0/0 and a jump to a random place in the view
; (x 5-74, y 45-144 from the camera), facing the player. Entered at 3AE8h
; with the vertical range in DH.
reappear_random:
    offset_is 3ABEh
    call save_host_regs
    call blink_by_strength
    offset_is 3AC4h
    cmp word [si+32],15
    jb .end
    mov ah,0
    mov al,0
    call set_mode
    offset_is 3AD1h
    mov dh,70
    mov ax,23
    call call_host
    offset_is 3AD9h
    rr XOR8, rDH, rDH
    add dx,5
    add dx,[cs:12h]
    mov [si+42],dx
    mov dh,100
    offset_is 3AE8h
    mov ax,23
    call call_host
    offset_is 3AEEh
    rr XOR8, rDH, rDH
    add dx,45
    add dx,[cs:14h]
    mov [si+46],dx
    call face_player
.end:
    offset_is 3AFEh
    jmp near far_return_09b8

blink_wobble:
    offset_is 3B01h
    call save_host_regs
    call blink_by_strength
    offset_is 3B07h
    cmp word [si+32],40
    jb .wobble
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3B14h
    mov byte [si+9],0
    mov byte [si+8],0
.wobble:
    mov ax,[si+32]
    and ax,strict word 7
    shl ax,1
    add ax,strict word 3B32h
    rr MOV16, rBX, rAX
    mov ax,[cs:bx]
    add [si+46],ax
    offset_is 3B2Fh
    jmp near far_return_09b8

; The triple attack on frame 6 of its mode, by the player's place: A (three
; of type 30h ahead) within 25 up or down, else within 28 to the side in
; the band of 300 B1 (six of type 32h thrown up) with the player more than
; 60 below or B2 (one of type 34h), else C (four of type 31h). Mode 2/2
; from frame 8.
    gap_to 3B42h
triple_attack:
    offset_is 3B42h
    call save_host_regs
    call blink_by_strength
    offset_is 3B48h
    cmp word [si+32],6
    jnz .mode
    mov ax,25
    call player_in_band
    offset_is 3B54h
    cmp ax,strict word 0FFFFh
    jnz .attack_a
    mov ax,300
    call player_in_band
    offset_is 3B5Fh
    cmp ax,strict word 28
    jbe .side
    jmp near .attack_c
.side:
    mov ax,0
    call call_host
    offset_is 3B6Dh
    mov ax,[si+46]
    add ax,strict word 60
    rr CMP16, rAX, rDX
    jb .attack_b1
    jmp near .attack_b2
.mode:
    offset_is 3B7Ah
    cmp word [si+32],8
    jb .end
    mov ah,2
    mov al,2
    call set_mode
.end:
    offset_is 3B87h
    jmp near far_return_09b8
.attack_a:
    mov ah,0FFh
    mov al,30h
    mov cx,[si+42]
    mov dx,2
    call offset_x_by_facing
    offset_is 3B97h
    mov dx,[si+46]
    sub dx,18h
    mov bh,[si+10]
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3BA5h
    mov cx,[si+42]
    mov dx,1
    call offset_x_by_facing
    offset_is 3BAEh
    mov dx,[si+46]
    sub dx,24h
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3BB9h
    mov dx,[si+46]
    sub dx,0Ch
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3BC4h
    effect 0Bh
    offset_is 3BD1h
    pop dx
    pop bx
    offset_is 3BD3h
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
    offset_is 3BE9h
    mov bh,0F8h
    call child_set_vspeed
    offset_is 3BEEh
    mov bh,0FAh
    call spawn_object_reserve
    offset_is 3BF3h
    mov bh,0F8h
    call child_set_vspeed
    offset_is 3BF8h
    mov bh,0F1h
    call spawn_object_reserve
    offset_is 3BFDh
    mov bh,0F9h
    call child_set_vspeed
    offset_is 3C02h
    mov bh,0Fh
    call spawn_object_reserve
    offset_is 3C07h
    mov bh,0F9h
    call child_set_vspeed
    offset_is 3C0Ch
    mov bh,0E8h
    call spawn_object_reserve
    offset_is 3C11h
    mov bh,0FAh
    call child_set_vspeed
    offset_is 3C16h
    mov bh,18h
    call spawn_object_reserve
    offset_is 3C1Bh
    mov bh,0FAh
    call child_set_vspeed
    offset_is 3C20h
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
    offset_is 3C37h
    effect 17h
    offset_is 3C44h
    pop dx
    pop bx
    offset_is 3C46h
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
    offset_is 3C65h
    add bh,40h
    call spawn_object_reserve
    offset_is 3C6Bh
    add bh,40h
    call spawn_object_reserve
    offset_is 3C71h
    add bh,40h
    call spawn_object_reserve
    offset_is 3C77h
    jmp near .mode

flash_and_move:
    offset_is 3C7Ah
    call save_host_regs
    mov dl,0Fh
    call blink_colour
    offset_is 3C82h
    call step_direction
    offset_is 3C85h
    jmp near far_return_09b8

; Flashes and reflects its direction at the edges of the view: vertically
; below 17 or from 192 of its height in the view, sideways from 80 (also
; left of the camera), effect 0Dh at each reflection.
bounce_in_view:
    offset_is 3C88h
    call save_host_regs
    mov dl,0Fh
    call blink_colour
    offset_is 3C90h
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
    times 3CEAh - ($ - $$) nop
    call step_direction
    offset_is 3CEDh
    jmp near far_return_09b8

; Falls until landed: then mode 1/1 with a box of 1 by 16, else steps.
    gap_to 3CF0h
fall_until_landed:
    offset_is 3CF0h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3CF9h
    cmp byte [si+7],1
    jnz .step
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3D06h
    mov word [si+38],1
    mov word [si+40],16
    jmp short .end
.step:
    call step_direction
.end:
    offset_is 3D15h
    jmp near far_return_09b8

; The spreading pairs: the box grows on frames 1-4 (then +9 cleared); on
; every fourth frame two of type 33h at 6 below, half the counter to each
; side, and effect 2Ch.
spread_pairs:
    offset_is 3D18h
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
    offset_is 3D50h
    pop ax
    mov cx,[si+42]
    rr SUB16, rCX, rAX
    mov ah,0FFh
    mov al,33h
    call spawn_object_reserve
    offset_is 3D5Dh
    effect 2Ch
    offset_is 3D6Ah
    pop dx
    pop bx
.end:
    offset_is 3D6Ch
    jmp near far_return_09b8

; The curving shot: aimed at the player (20 above) on its first frame with
; a turn step of +2 or -2, turning by it on frames 1-12 and 21-25 and by
; seven of it on 13-20; freed after frame 30; its animation one of eight
; by the direction. Entered at 3DE8h it only sets the animation and steps.
    gap_to 3D7Ch
curve_shot:
    offset_is 3D7Ch
    call save_host_regs
    cmp word [si+32],1
    jnz .free
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,20
    mov ax,28
    call call_host
    offset_is 3D94h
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
    offset_is 3DE8h
    mov al,[si+10]
    add al,16
    shr al,5
    mov [si+26],al
    mov byte [si+12],0
    mov byte [si+11],0
    mov byte [si+12],0
    mov byte [si+13],0
    call step_direction
    offset_is 3E06h
    jmp near far_return_09b8

; The closing: five texts through service 34, each from the registers of
; the far call with its own row (DS = CS); then the sweep of the types from
; 47, the drop, type 23, service 9 with DL = 7 and service 15 with 9C04h.
closing_text:
    offset_is 3E09h
    call save_host_regs
    pusha
    push ds
    push es
    text_row TEXT1, 0014h, 04h, 0Fh, 0008h, 0303h
    offset_is 3E29h
    closing_again
    text_row TEXT2, 0032h, 01h, 0Ah, 0012h, 0103h
    offset_is 3E49h
    closing_again
    text_row TEXT3, 0014h, 03h, 0Eh, 000Ah, 0303h
    offset_is 3E69h
    closing_again
    text_row TEXT4, 0032h, 02h, 0Dh, 000Ch, 0103h
    offset_is 3E89h
    closing_again
    text_row TEXT5, 0014h, 03h, 0Fh, 0008h, 0303h
    offset_is 3EA9h
    pop es
    pop ds
    popa
    call sweep_reset_above46
    offset_is 3EAFh
    call drop_carried
    offset_is 3EB2h
    call become_type23
    offset_is 3EB5h
    mov dl,7
    mov ax,9
    call call_host
    offset_is 3EBDh
    push dx
    mov dx,9C04h
    mov ax,0Fh
    call call_host
    offset_is 3EC7h
    pop dx
    offset_is 3EC8h
    retf
