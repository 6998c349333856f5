; The third stage overlay's own routines (3449h-3BDCh): nasm source placed
; after the enemy library's listing at ENEMY3's values, so that its calls
; name the library's labels. The two tables between the routines (the
; linked boxes at 3632h, the orbit at 3AF9h) are game data: `gap_to`s.
;
; As in the library, an immediate to AX takes the accumulator form (CMP
; AX,25 is 3D 19 00), a register-to-register move has the destination in
; the reg field (`rr`), and a shift by more than one takes its count as an
; immediate (SHL AX,3 is C1 E0 03). Both mode bytes are loaded by MOV AH,n;
; MOV AL,n (the two end routines 3538h and 3793h load AL first), and so are
; a spawn's flags and type (MOV AH,FFh; MOV AL,43h).
; The ledge walker, the lunge, the frame-10 switches, the waiter, the
; looping mover and the chaser are the macros of kt_enemy_patrol.inc,
; the ninth stage's text too.
%ifnmacro offset_is
    ; assembled alone: the library before it (the tests put the library at
    ; an overlay's values before this text, which skips this block)
    %include "kt_enemy_library_listing.asm"
%endif
%include "kt_enemy_patrol.inc"

; The vertical tracker: its home height on frame 1; one unit a frame
; towards the player's height while the player is within its band, back
; to its home height otherwise; it climbs only below y 224. Service 33 (BX
; the step) and, for a record whose byte +0 is 1, service 12 on moving
; frames that are multiples of 4.
    gap_to 3449h
vertical_tracker:
    offset_is 3449h
    call save_host_regs
    cmp word [si+32],1
    jnz .player
    mov ax,[si+46]
    mov [si+68],ax
.player:
    mov ax,strict word 0
    call call_host
    offset_is 345Eh
    mov al,[si+38]
    mov ah,0
    mov bx,[si+42]
    rr ADD16, rBX, rAX
    cmp [si+46],dx
    jb .right
    sub bx,3
.right:
    rr CMP16, rCX, rBX
    ja .outside
    mov bx,[si+42]
    rr SUB16, rBX, rAX
    rr CMP16, rCX, rBX
    jb .outside
    cmp dx,[si+46]
    jnb .sink
    mov bx,0FFFFh
    jmp short .clamp
.sink:
    mov bx,1
    jmp short .clamp
.outside:
    mov ax,[si+46]
    cmp ax,[si+68]
    jnz .away
    mov bx,0
    jmp short .clamp
.away:
    ja .climb
    mov bx,1
    jmp short .clamp
.climb:
    mov bx,0FFFFh
.clamp:
    cmp bx,0FFFFh
    jnz .add
    cmp word [si+46],strict word 224
    ja .add
    mov bx,0
.add:
    add [si+46],bx
    or bx,bx
    jz .end
    mov ax,[si+32]
    and ax,strict word 3
    jnz .end
    mov dl,6
    mov ax,strict word 33
    call call_host
    offset_is 34C9h
    cmp byte [si],1
    jnz .end
    push bx
    push dx
    mov bx,12h
    mov dh,0
    mov ax,strict word 12
    call call_host
    offset_is 34DBh
    pop dx
    pop bx
.end:
    offset_is 34DDh
    jmp near behave_none

; The player watcher: faces the player every frame; from frame 20 mode
; 1/1, strength 1, flag +9.
watch_player:
    offset_is 34E0h
    call save_host_regs
    call face_player
    offset_is 34E6h
    cmp word [si+32],20
    jb .end
    mov ah,1
    mov al,1
    call set_mode
    offset_is 34F3h
    mov byte [si+3],1
    mov byte [si+9],1
.end:
    offset_is 34FBh
    jmp near behave_none

; The timed walker: on ground it walks; from frame 200 mode 3/3 and
; strength FFh.
timed_walker:
    offset_is 34FEh
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3507h
    cmp byte [si+7],0
    jz .end
    call step_x
    offset_is 3510h
    mov ax,[si+32]
    cmp ax,strict word 200
    jb .end
    mov ah,3
    mov al,3
    call set_mode
    offset_is 351Fh
    mov byte [si+3],0FFh
.end:
    offset_is 3523h
    jmp near behave_none

; From frame 10 the object becomes type 18-20.
late_become_type18_20:
    offset_is 3526h
    call save_host_regs
    cmp word [si+32],10
    jb .end
    call become_type18_20
.end:
    offset_is 3532h
    jmp near behave_none
idle_3535:
    offset_is 3535h
    jmp near behave_none

; The stop: the carried kind dropped, mode 2/2, the object stopped.
die_stop:
    offset_is 3538h
    call save_host_regs
    call drop_carried
    offset_is 353Eh
    mov al,2
    mov ah,2
    call set_mode
    call stop_object
    offset_is 3548h
    retf

; At frame 10 exactly: mode 2/2, strength 5.
switch_3549:
    patrol_switch 3549h, behave_none
idle_3560:
    offset_is 3560h
    jmp near behave_none

; The ledge striker: turns every 64 frames and at edges; at a player at
; most 25 ahead, on a frame whose counter AND 7 is 7, mode 3/3 (its
; counter kept in +68) and a type-67 child 33 above it, linked to it.
ledge_striker:
    offset_is 3563h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 356Ch
    and word [si+32],3Fh
    jnz .probe
    add byte [si+10],80h
    jmp short .band
.probe:
    mov al,[si+10]
    push ax
    call probe_ahead
    offset_is 357Fh
    pop ax
    cmp al,[si+10]
    jz .band
    mov word [si+32],0
.band:
    offset_is 358Ah
    mov ax,strict word 32
    call player_in_band_ahead
    offset_is 3590h
    cmp ax,strict word 0FFFFh
    jz .step
    cmp ax,strict word 25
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
    offset_is 35B2h
    mov ah,0FFh
    mov al,43h
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,33
    mov bl,0FFh
    mov bh,[si+10]
    call spawn_object
    offset_is 35C7h
    cmp di,0FFFFh
    jz .step
    mov [di+68],si
.step:
    offset_is 35CFh
    call step_x
    offset_is 35D2h
    jmp near behave_none

; The end of an attack at pattern 6: mode 2/2, the walker's counter back.
resume_walk:
    offset_is 35D5h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 35DEh
    cmp byte [si+12],6
    jnz .end
    mov ah,2
    mov al,2
    call set_mode
    offset_is 35EBh
    mov ax,[si+68]
    mov [si+32],ax
.end:
    offset_is 35F1h
    jmp near behave_none

; The linked object: freed when its owner's +9 is 0; else its hit box from
; the table entry of its pattern.
linked_box:
    offset_is 35F4h
    call save_host_regs
    mov di,[si+68]
    cmp byte [di+9],0
    jnz .box
    mov byte [si+2],0
    jmp short .end
.box:
    mov al,[si+12]
    mov ah,0
    shl ax,3
    rr MOV16, rBX, rAX
    add bx,3632h
    mov ax,[cs:bx]
    mov [si+38],ax
    mov ax,[cs:bx+2]
    mov [si+40],ax
    mov ax,[cs:bx+4]
    mov [si+27],al
    mov ax,[cs:bx+6]
    mov [si+28],al
.end:
    offset_is 362Fh
    jmp near behave_none
    offset_is 3632h

; The second frame-10 switch, the same code.
    gap_to 36CAh
switch_36ca:
    patrol_switch 36CAh, behave_none
idle_36e1:
    offset_is 36E1h
    jmp near behave_none

; The ledge walker: the striker's design with a threshold of 35 and no
; child.
ledge_walker:
    patrol_walk 36E4h, behave_none

; The lunge: the speed twice the frame; frames 6-9 the lunge box; frame 10
; mode 2/2, the walker's counter back, the walking box and speed 3; from
; frame 3 (after the restore) a step.
lunge:
    patrol_lunge 3739h, behave_none

; The burst death: the carried kind dropped, mode 1/1, the burst.
die_burst:
    offset_is 3793h
    call save_host_regs
    call drop_carried
    offset_is 3799h
    mov al,1
    mov ah,1
    call set_mode
    offset_is 37A0h
    call burst_spawner
    offset_is 37A3h
    retf

; The burst spawner: nine type-65 fragments at the object's place, four in
; random directions (-32..31) and random rising speeds (-12..-5) first,
; then five fixed ones; the object stopped; service 12 (effect 23).
burst_spawner:
    offset_is 37A4h
    push bp
    mov ah,0FFh
    mov al,41h
    mov cx,[si+42]
    mov dx,[si+46]
    mov bp,4
.loop:
    push bp
    push dx
    push ax
    mov dh,64
    mov ax,strict word 23
    call call_host
    offset_is 37BDh
    sub dl,32
    rr MOV8, rBH, rDL
    pop ax
    pop dx
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 37C9h
    push dx
    push ax
    mov dh,8
    mov ax,strict word 23
    call call_host
    offset_is 37D3h
    sub dl,12
    rr MOV8, rBH, rDL
    pop ax
    pop dx
    call child_set_vspeed
    offset_is 37DDh
    pop bp
    dec bp
    offset_is 37DFh
    jnz .loop
    mov bl,0FFh
    mov bh,40h
    call spawn_object_reserve
    mov bh,0F9h
    call child_set_vspeed
    mov bh,0C0h
    call spawn_object_reserve
    mov bh,0F9h
    call child_set_vspeed
    mov bh,20h
    call spawn_object_reserve
    mov bh,0F8h
    call child_set_vspeed
    mov bh,0E0h
    call spawn_object_reserve
    mov bh,0F8h
    call child_set_vspeed
    mov bh,0
    call spawn_object_reserve
    mov bh,0F7h
    call child_set_vspeed
    offset_is 3815h
    call stop_object
    offset_is 3818h
    pop bp
    push bx
    push dx
    mov bx,17h
    mov dh,0
    mov ax,strict word 12
    call call_host
    offset_is 3826h
    pop dx
    pop bx
    ret

; The faller: on its first frame a pattern drawn below 4; it moves along
; its direction.
random_pattern_faller:
    offset_is 3829h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3832h
    cmp word [si+32],1
    jnz .step
    mov dh,4
    mov ax,strict word 23
    call call_host
    offset_is 3840h
    mov [si+12],dl
.step:
    call step_direction
.end:
    offset_is 3846h
    jmp near behave_none

; The waiter: at a player in its band at most 40 away, mode 2/2 and aimed;
; it faces the player on every frame.
wait_for_player:
    patrol_waiter 3849h, behave_none

; The looping mover: turns by its step (+64, chosen on frame 1) and steps;
; from frame 60 it leaves (mode 2/2, aimed) on a frame of pattern 1 whose
; aim lies on the side of its own direction, else keeps its direction.
looping_homer:
    patrol_circler 386Ch, behave_none

; The chaser: turns by a quarter of the distance to a player in its band,
; by FFh while the player is out of it; from frame 30, out of the band at
; pattern 1, mode 1/1 (and a turn step of 40h).
turning_chaser:
    patrol_chaser 38BCh, behave_none

; The hopper: at pattern 3 lifted by a line with fall speed -11.
hopper:
    offset_is 38E8h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 38F1h
    cmp byte [si+12],3
    jnz .end
    dec word [si+46]
    mov byte [si+21],0F5h
.end:
    offset_is 38FEh
    jmp near behave_none

; The reversing hopper: the hopper's jump, reversed at each; steps while
; off the ground.
reversing_hopper:
    offset_is 3901h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 390Ah
    cmp byte [si+12],3
    jnz .air
    dec word [si+46]
    mov byte [si+21],0F5h
    add byte [si+10],80h
.air:
    cmp byte [si+7],1
    jz .end
    call step_x
.end:
    offset_is 3924h
    jmp near behave_none

; The delayed dash: direction 0 and vertical speed 100 on every frame,
; steps from frame 20; at 29 mode 1/1, flags +8 and +9, speeds 10 and 30.
delayed_dash:
    offset_is 3927h
    call save_host_regs
    call blink_by_strength
    offset_is 392Dh
    mov byte [si+10],0
    mov byte [si+20],100
    cmp word [si+32],29
    jb .step
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3942h
    mov byte [si+9],1
    mov byte [si+8],1
    mov byte [si+19],10
    mov byte [si+20],30
.step:
    cmp word [si+32],20
    jb .end
    call step_direction
.end:
    offset_is 395Bh
    jmp near behave_none

; The orbiter: home on frame 1; every eighth frame a draw below 10, of
; which 0-2 give modes 2-4 (1 first 16 up); else the path point of the
; frame from home; then, unless level with the player, aimed at the
; player's x at camera y + 70 + (frame AND 3Fh) and stepped.
orbiter:
    offset_is 395Eh
    call save_host_regs
    call blink_by_strength
    offset_is 3964h
    cmp word [si+32],1
    jnz .draw
    mov ax,[si+42]
    mov [si+68],ax
    mov ax,[si+46]
    mov [si+70],ax
.draw:
    mov ax,[si+32]
    and ax,strict word 7
    jnz .path
    mov dh,10
    mov ax,strict word 23
    call call_host
    offset_is 3986h
    cmp dl,2
    ja .path
    cmp dl,1
    jnz .mode
    sub word [si+46],16
.mode:
    add dl,2
    rr MOV8, rAH, rDL
    rr MOV8, rAL, rDL
    call set_mode
    offset_is 399Eh
    jmp short .player
.path:
    mov ax,[si+32]
    and ax,strict word 1Fh
    shl ax,2
    rr MOV16, rBX, rAX
    add bx,3AF9h
    mov ax,[cs:bx]
    add ax,[si+68]
    mov [si+42],ax
    mov ax,[cs:bx+2]
    add ax,[si+70]
    mov [si+46],ax
.player:
    offset_is 39C2h
    mov ax,strict word 0
    call call_host
    offset_is 39C8h
    mov ax,[si+42]
    add ax,strict word 2
    and ax,strict word 0FFFCh
    rr MOV16, rBX, rCX
    add bx,2
    and bx,0FFFCh
    rr CMP16, rAX, rBX
    jz .end
    mov dx,[cs:14h]
    add dx,70
    mov ax,[si+32]
    and ax,strict word 3Fh
    rr ADD16, rDX, rAX
    call aim_at_point
    offset_is 39F0h
    call step_direction
.end:
    offset_is 39F3h
    jmp near behave_none

; The fan shooter: on frame 17 seven type-48 objects 32 above it in
; directions 96-160 and service 12 (effect 20); from 25 mode 1/1.
fan_shooter:
    offset_is 39F6h
    call save_host_regs
    call blink_by_strength
    offset_is 39FCh
    cmp word [si+32],17
    jnz .late
    mov ah,0FFh
    mov al,30h
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,32
    mov bl,0FFh
    mov bh,60h
    call spawn_object_reserve
    mov bh,6Bh
    call spawn_object_reserve
    mov bh,76h
    call spawn_object_reserve
    mov bh,80h
    call spawn_object_reserve
    mov bh,8Ah
    call spawn_object_reserve
    mov bh,95h
    call spawn_object_reserve
    mov bh,0A0h
    call spawn_object_reserve
    offset_is 3A34h
    push bx
    push dx
    mov bx,14h
    mov dh,0
    mov ax,strict word 12
    call call_host
    offset_is 3A41h
    pop dx
    pop bx
    jmp short .end
.late:
    cmp word [si+32],25
    jb .end
    mov ah,1
    mov al,1
    call set_mode
.end:
    offset_is 3A52h
    jmp near behave_none

; The drop: from frame 5 it falls; its first landing marked by services 33
; and 12 (effect 37); from 25 mode 0/0, falling off, the mark cleared.
drop_and_land:
    offset_is 3A55h
    call save_host_regs
.body:
    offset_is 3A58h
    call blink_by_strength
    cmp word [si+32],5
    jb .late
    mov byte [si+4],1
    call fall_stop
    call fall_step
    offset_is 3A6Bh
    cmp byte [si+7],1
    jnz .late
    cmp byte [si+64],1
    jz .late
    mov dl,9
    mov ax,strict word 33
    call call_host
    offset_is 3A7Fh
    push bx
    push dx
    mov bx,25h
    mov dh,0
    mov ax,strict word 12
    call call_host
    offset_is 3A8Ch
    pop dx
    pop bx
    mov byte [si+64],1
.late:
    offset_is 3A92h
    cmp word [si+32],25
    jb .end
    mov ah,0
    mov al,0
    call set_mode
    offset_is 3A9Fh
    mov byte [si+4],0
    mov byte [si+64],0
.end:
    offset_is 3AA7h
    jmp near behave_none

; The twin shooter: on frame 14 two type-49 objects 24 above it, 6 to
; either side, directions 64 and 192, and service 12 (effect 33); from 33
; mode 1/1.
twin_shooter:
    offset_is 3AAAh
    call save_host_regs
    call blink_by_strength
    offset_is 3AB0h
    cmp word [si+32],14
    jnz .late
    mov ah,0FFh
    mov al,31h
    mov dx,[si+46]
    sub dx,24
    mov bh,40h
    mov bl,0FFh
    mov cx,[si+42]
    add cx,6
    call spawn_object_reserve
    offset_is 3ACDh
    mov cx,[si+42]
    sub cx,6
    mov bh,0C0h
    call spawn_object_reserve
    offset_is 3AD8h
    push bx
    push dx
    mov bx,21h
    mov dh,0
    mov ax,strict word 12
    call call_host
    offset_is 3AE5h
    pop dx
    pop bx
    jmp short .end
.late:
    cmp word [si+32],33
    jb .end
    mov ah,1
    mov al,1
    call set_mode
.end:
    offset_is 3AF6h
    jmp near behave_none
    offset_is 3AF9h

; The straight mover: a step along its direction.
    gap_to 3B79h
straight_mover:
    offset_is 3B79h
    call save_host_regs
    call step_direction
    offset_is 3B7Fh
    jmp near behave_none

; The side mover: from frame 31 it steps on every frame; on frame 30 it
; jumps to 12 above the player and reverses; up to frame 30 it steps only
; within camera x - 5 .. camera x + 85.
side_dasher:
    offset_is 3B82h
    call save_host_regs
    cmp word [si+32],30
    ja .move
    cmp word [si+32],30
    jnz .window
    mov ax,strict word 0
    call call_host
    offset_is 3B97h
    sub dx,12
    mov [si+46],dx
    add byte [si+10],80h
.window:
    mov ax,[cs:12h]
    rr MOV16, rBX, rAX
    sub ax,strict word 5
    add bx,85
    cmp [si+42],ax
    jb .end
    cmp [si+42],bx
    ja .end
.move:
    offset_is 3BB7h
    call step_direction
.end:
    offset_is 3BBAh
    jmp near behave_none

%include "kt_enemy_closing.inc"

; The closing sweep: the sweep over the object table, then (also from
; 3BC3h) a type-23 record at the object's place and service 9.
closing_sweep:
    offset_is 3BBDh
    call save_host_regs
    call sweep_notify
.spawn:
    closing_spawn 3BC3h
    offset_is 3BDCh
    retf
    offset_is 3BDDh
