; The first stage overlay's own routines (37DEh-42ADh): nasm source placed
; after the enemy library's listing at ENEMY1's values, so that its calls
; name the library's labels. The stretches without code (3868h-3903h,
; 3B6Eh-3F6Dh, the offset table of the attached part at 4094h-40A3h) are
; game data: `gap_to`s.
;
; Every routine ends with the near JMP to the lone RETF at 1090h, its only
; polling point: a path that ends early jumps forward to it (JMP SHORT).
; The forms are the library's (an immediate to AX in the accumulator form,
; a register-to-register instruction through `rr`, a shift by more than
; one with an immediate count) and fill each routine's room exactly:
; - both mode bytes load as MOV AH,n; MOV AL,n;
; - a spawn's flags and type load as MOV AH,n; MOV AL,type, its direction
;   and carried kind as MOV BH,d; MOV BL,FFh (the twin shooter's, the
;   builder's and the stage end's rooms hold nothing else);
; - the ground flag is tested through AL (MOV AL,[SI+7]; OR AL,AL) in the
;   walkers 37DEh and 3823h, the fallers 3809h/384Eh and the pausing
;   walker, and by CMP BYTE [SI+7],n in the faller 3921h, the leaper and
;   the turning hopper, whose rooms are a byte shorter;
; - the frame counter is compared as CMP WORD [SI+32],imm8 below 128 and
;   with a word immediate above;
; - the twin shooter's x - 2 is SUB CX,2, the attached part's x + 1 is
;   INC CX; the dash multiplies through BL (MOV BL,6; MUL BL).
%ifnmacro offset_is
    ; assembled alone: the library before it (the tests put the library at
    ; an overlay's values before this text, which skips this block)
    %include "kt_enemy_library_listing.asm"
%endif

; The walker: falls; in the air mode 1/1; on ground it faces the player
; when the counter masked to 0-15 is 0 (and on the first frame), and steps.
    gap_to 37DEh
walker:
    offset_is 37DEh
    call save_host_regs
    call fall_stop
    call fall_step
    call face_player_first_frame
    offset_is 37EAh
    mov al,[si+7]
    rr OR8, rAL, rAL
    jnz .ground
    mov ah,1
    mov al,1
    call set_mode
    jmp short .end
.ground:
    and word [si+32],0Fh
    jnz .step
    offset_is 3800h
    call face_player
.step:
    offset_is 3803h
    call step_x
.end:
    offset_is 3806h
    jmp near behave_none

; The faller: mode 0/0 once on ground.
faller:
    offset_is 3809h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3812h
    mov al,[si+7]
    rr OR8, rAL, rAL
    jz .end
    mov ah,0
    mov al,0
    call set_mode
.end:
    offset_is 3820h
    jmp near behave_none

; The walker that faces the player at animation step 1 (the counter left
; as it is).
step_walker:
    offset_is 3823h
    call save_host_regs
    call fall_stop
    call fall_step
    call face_player_first_frame
    offset_is 382Fh
    mov al,[si+7]
    rr OR8, rAL, rAL
    jnz .ground
    mov ah,1
    mov al,1
    call set_mode
    jmp short .end
.ground:
    cmp byte [si+12],1
    jnz .step
    call face_player
.step:
    call step_x
.end:
    offset_is 384Bh
    jmp near behave_none

; The second faller, the same code.
faller_2:
    offset_is 384Eh
    call save_host_regs
    call fall_stop
    call fall_step
    mov al,[si+7]
    rr OR8, rAL, rAL
    jz .end
    mov ah,0
    mov al,0
    call set_mode
.end:
    offset_is 3865h
    jmp near behave_none

; The in-band trigger: mode 1/1 for a player at most 20 away within the
; band of 200.
    gap_to 3904h
band_trigger:
    offset_is 3904h
    call save_host_regs
    mov ax,200
    call player_in_band
    offset_is 390Dh
    cmp ax,strict word 0FFFFh
    jz .end
    cmp ax,strict word 20
    ja .end
    mov ah,1
    mov al,1
    call set_mode
.end:
    offset_is 391Eh
    jmp near behave_none

; The late faller: from frame 10 map collision on and mode 0/0 on ground.
late_faller:
    offset_is 3921h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 392Ah
    cmp word [si+32],10
    jb .end
    mov byte [si+5],1
    cmp byte [si+7],0
    jz .end
    mov ah,0
    mov al,0
    call set_mode
.end:
    offset_is 3941h
    jmp near behave_none

; The charging walker: speed 4 and mode 1/1 for a player at most 30 away
; within the band of 36, from frame 10, at animation step 1; it faces the
; player at animation step 1.
charging_walker:
    offset_is 3944h
    call save_host_regs
    call fall_stop
    call fall_step
    call face_player_first_frame
    offset_is 3950h
    mov ax,36
    call player_in_band
    offset_is 3956h
    cmp ax,strict word 0FFFFh
    jz .face
    cmp ax,strict word 30
    ja .face
    cmp word [si+32],10
    jb .face
    cmp byte [si+12],1
    jnz .face
    mov byte [si+19],4
    mov ah,1
    mov al,1
    call set_mode
.face:
    offset_is 3977h
    cmp byte [si+12],1
    jnz .step
    call face_player
.step:
    offset_is 3980h
    call step_x
    offset_is 3983h
    jmp near behave_none

; The leaper: before frame 6 it only steps; at 6 speed 12 and rise -8; after
; it falls and, on ground, takes speed 10 and mode 0/0; it steps on every
; frame.
leaper:
    offset_is 3986h
    call save_host_regs
    cmp word [si+32],6
    jb .step
    ja .falling
    mov byte [si+19],12
    mov byte [si+21],0F8h
    jmp short .step
.falling:
    offset_is 399Bh
    call fall_stop
    call fall_step
    cmp byte [si+7],0
    jz .step
    mov byte [si+19],10
    mov ah,0
    mov al,0
    call set_mode
.step:
    offset_is 39B2h
    call step_x
    offset_is 39B5h
    jmp near behave_none

; The pausing walker: on ground it steps and turns at walls and edges; at
; frame 80 its speed is kept in +64, speed 0, mode 1/1.
pausing_walker:
    offset_is 39B8h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 39C1h
    mov al,[si+7]
    rr OR8, rAL, rAL
    jz .timer
    call step_x
    call probe_ahead
.timer:
    offset_is 39CEh
    cmp word [si+32],80
    jb .end
    mov al,[si+19]
    mov [si+64],al
    mov byte [si+19],0
    mov ah,1
    mov al,1
    call set_mode
.end:
    offset_is 39E5h
    jmp near behave_none

; The dash: the speed climbs by one a frame while below the low byte of six
; times the kept speed; a turn at a wall or edge, or frame 20, restores the
; kept speed and mode 0/0.
dash:
    offset_is 39E8h
    call save_host_regs
    mov al,[si+64]
    mov bl,6
    mul bl
    cmp al,[si+19]
    jbe .move
    inc byte [si+19]
.move:
    offset_is 39FAh
    call fall_stop
    call fall_step
    call step_x
    mov al,[si+10]
    push ax
    call probe_ahead
    offset_is 3A0Ah
    pop ax
    cmp al,[si+10]
    jnz .back
    cmp word [si+32],20
    jb .end
.back:
    offset_is 3A16h
    mov al,[si+64]
    mov [si+19],al
    mov word [si+32],0
    mov ah,0
    mov al,0
    call set_mode
.end:
    offset_is 3A28h
    jmp near behave_none

; The faller that arms itself: at frame 10 a fresh counter, mode 1/1,
; flags +24, +4, +5, +9 and +8 set, its speed kept in +64 and stopped.
arming_faller:
    offset_is 3A2Bh
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3A34h
    cmp word [si+32],10
    jb .end
    mov word [si+32],0
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3A46h
    mov byte [si+24],1
    mov byte [si+4],1
    mov byte [si+5],1
    mov byte [si+9],1
    mov byte [si+8],1
    mov al,[si+19]
    mov [si+64],al
    mov byte [si+19],0
.end:
    offset_is 3A64h
    jmp near behave_none

; The shooter: at animation step 2 a type-75 object 9 above it in its
; direction (the reserving spawn); effect 19h when it is in view.
shooter:
    offset_is 3A67h
    call save_host_regs
    cmp byte [si+12],2
    jnz .end
    mov ah,0FFh
    mov al,4Bh
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,9
    mov bh,[si+10]
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3A85h
    cmp byte [si],1
    jnz .end
    effect 19h
    pop dx
    pop bx
.end:
    offset_is 3A99h
    jmp near behave_none

; The horizontal mover: type 17 once blocked; it steps.
blocked_mover:
    offset_is 3A9Ch
    call save_host_regs
    cmp byte [si+6],1
    jnz .step
    call become_type17
.step:
    offset_is 3AA8h
    call step_x
    offset_is 3AABh
    jmp near behave_none

; The released dropper: once its x is at most the player's x - 4 (unsigned)
; no spawn id, gravity, mode 1/1 and effect 16h.
released_dropper:
    offset_is 3AAEh
    call save_host_regs
    mov ax,strict word 0
    call call_host
    offset_is 3AB7h
    sub cx,4
    cmp [si+42],cx
    ja .end
    mov word [si+62],0FFFFh
    mov byte [si+4],1
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3ACFh
    effect 16h
    pop dx
    pop bx
.end:
    offset_is 3ADEh
    jmp near behave_none

; The hit-reacting walker: faces the player on its first frame, turns at
; walls and edges; a hit (strength not 100) gives mode 1/1 and strength
; 100; it steps.
flinching_walker:
    offset_is 3AE1h
    call save_host_regs
    call fall_stop
    call fall_step
    call face_player_first_frame
    call probe_ahead
    offset_is 3AF0h
    cmp byte [si+3],100
    jz .step
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3AFDh
    mov byte [si+3],100
.step:
    offset_is 3B01h
    call step_x
    offset_is 3B04h
    jmp near behave_none

; The hit-reaction timer: each hit restarts its count at 1; mode 0/0 from
; 60.
flinch:
    offset_is 3B07h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3B10h
    cmp byte [si+3],100
    jz .count
    mov word [si+32],1
    mov byte [si+3],100
.count:
    offset_is 3B1Fh
    cmp word [si+32],60
    jb .end
    mov ah,0
    mov al,0
    call set_mode
.end:
    offset_is 3B2Ch
    jmp near behave_none

; The hopper: at animation step 3 one pixel up and rise -11.
hopper:
    offset_is 3B2Fh
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3B38h
    cmp byte [si+12],3
    jnz .end
    dec word [si+46]
    mov byte [si+21],0F5h
.end:
    offset_is 3B45h
    jmp near behave_none

; The turning hopper: at animation step 3 the hop and a reversed
; direction; it steps only off the ground.
turning_hopper:
    offset_is 3B48h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3B51h
    cmp byte [si+12],3
    jnz .ground
    dec word [si+46]
    mov byte [si+21],0F5h
    add byte [si+10],80h
.ground:
    offset_is 3B62h
    cmp byte [si+7],1
    jz .end
    call step_x
.end:
    offset_is 3B6Bh
    jmp near behave_none

; Falls and steps along its direction.
    gap_to 3F6Eh
falling_mover:
    offset_is 3F6Eh
    call save_host_regs
    call fall_stop
    call fall_step
    call step_direction
    offset_is 3F7Ah
    jmp near behave_none

; The two-part builder: a type-49 part at (x - 4, y - 20) and a type-48
; part at (x - 11, y), both its children; then the next mode.
builder:
    offset_is 3F7Dh
    call save_host_regs
    call slot_index
    offset_is 3F83h
    mov al,31h
    mov cx,[si+42]
    sub cx,4
    mov dx,[si+46]
    sub dx,20
    mov bh,0
    mov bl,0FFh
    call spawn_object
    offset_is 3F98h
    mov al,30h
    mov cx,[si+42]
    sub cx,11
    mov dx,[si+46]
    mov bh,0
    mov bl,0FFh
    call spawn_object
    offset_is 3FAAh
    inc byte [si+17]
    mov word [si+32],0
    offset_is 3FB2h
    jmp near behave_none

; Down to a screen line: once y is below 8000h and past camera y + 163 the
; next mode, direction 0, no gravity; it falls.
descend_to_line:
    offset_is 3FB5h
    call save_host_regs
    mov ax,[cs:14h]
    add ax,strict word 0A3h
    cmp word [si+46],8000h
    jnb .fall
    cmp [si+46],ax
    jbe .fall
    inc byte [si+17]
    mov word [si+32],0
    mov byte [si+10],0
    mov byte [si+4],0
.fall:
    offset_is 3FDBh
    call fall_stop
    call fall_step
    offset_is 3FE1h
    jmp near behave_none

; Up to a screen line: once y is at most camera y + 90 the next mode and
; direction 189; it steps along its direction.
rise_to_line:
    offset_is 3FE4h
    call save_host_regs
    mov ax,[cs:14h]
    offset_is 3FEBh
    add ax,strict word 5Ah
    cmp [si+46],ax
    ja .step
    inc byte [si+17]
    mov word [si+32],0
    mov byte [si+10],0BDh
.step:
    offset_is 3FFFh
    call step_direction
    offset_is 4002h
    jmp near behave_none

; The circling flyer: it steps and turns by 3 a frame, held at 64 while the
; player is not left of it and at 192 while the player is at least 70 into
; the view; over the player (bit 0 aside) mode 1, direction 128, gravity
; and rise -5.
circling_flyer:
    offset_is 4005h
    call save_host_regs
    call step_direction
    offset_is 400Bh
    mov ax,strict word 0
    call call_host
    offset_is 4011h
    add byte [si+10],3
    mov al,[si+10]
    cmp al,64
    jb .left_arc
    cmp al,96
    ja .left_arc
    cmp cx,[si+42]
    jb .left_arc
    mov byte [si+10],64
.left_arc:
    offset_is 4029h
    mov al,[si+10]
    cmp al,176
    jb .column
    cmp al,192
    ja .column
    mov ax,[cs:12h]
    add ax,strict word 46h
    rr CMP16, rCX, rAX
    jb .column
    mov byte [si+10],192
.column:
    offset_is 4043h
    mov ax,[si+42]
    and ax,strict word 0FFFEh
    offset_is 4049h
    and cx,0FFFEh
    rr CMP16, rAX, rCX
    jnz .end
    mov byte [si+17],1
    mov word [si+32],0
    mov byte [si+10],128
    mov byte [si+4],1
    mov byte [si+21],0FBh
.end:
    offset_is 4065h
    jmp near behave_none

; The twin shooter: at animation step 8 two type-50 objects at (x - 2,
; y - 16), directions 192 and 160 (the reserving spawn).
twin_shooter:
    offset_is 4068h
    call save_host_regs
    cmp byte [si+12],8
    jnz .end
    mov ah,0FFh
    mov cx,[si+42]
    sub cx,2
    mov dx,[si+46]
    sub dx,16
    mov al,32h
    mov bh,0C0h
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 4088h
    mov al,32h
    mov bh,0A0h
    mov bl,0FFh
    call spawn_object_reserve
.end:
    offset_is 4091h
    jmp near behave_none

; The attached part: it blinks and rides on its parent at the offset of
; its position index (+66, table at 4094h); a 400-frame cycle (+68) whose
; last 79 frames, or a player in its column while the parent faces right
; in mode 3, move it out to position 3, where it fires on every second
; frame (+64) types 51-55 in turn (+65), its children, with effect 14h;
; otherwise it moves back towards position 0.
    gap_to 40A4h
attached_part:
    offset_is 40A4h
    call save_host_regs
    call blink_by_strength
    offset_is 40AAh
    call parent_record
    offset_is 40ADh
    mov al,[si+66]
    mov ah,0
    mov [si+11],al
    shl ax,2
    add ax,strict word 4094h
    rr MOV16, rBP, rAX
    mov ax,[di+42]
    sub ax,[di+34]
    add ax,[cs:bp+0]
    mov [si+42],ax
    mov ax,[di+46]
    sub ax,[di+36]
    offset_is 40D0h
    add ax,[cs:bp+2]
    mov [si+46],ax
    inc word [si+68]
    cmp word [si+68],400
    jnz .phase
    mov word [si+68],0
.phase:
    offset_is 40E6h
    cmp word [si+68],320
    ja .fire
    cmp byte [di+10],80h
    jnb .back
    cmp byte [di+17],3
    jnz .back
    mov ax,strict word 0
    call call_host
    offset_is 40FFh
    mov ax,[si+42]
    add ax,strict word 8
    and ax,strict word 0FFE0h
    and cx,0FFE0h
    rr CMP16, rAX, rCX
    jz .fire
.back:
    offset_is 410Fh
    cmp byte [si+66],0
    jz .end
    dec byte [si+66]
    jmp short .end
.fire:
    offset_is 411Ah
    cmp byte [si+66],3
    jz .at_three
    inc byte [si+66]
    jmp short .end
.at_three:
    offset_is 4125h
    inc byte [si+64]
    cmp byte [si+64],1
    jbe .end
    mov byte [si+64],0
    call slot_index
    offset_is 4135h
    inc byte [si+65]
    cmp byte [si+65],4
    jbe .type
    mov byte [si+65],0
.type:
    offset_is 4142h
    mov al,33h
    offset_is 4144h
    add al,[si+65]
    mov cx,[si+42]
    inc cx
    mov dx,[si+46]
    mov bh,0
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 4155h
    effect 14h
    pop dx
    pop bx
.end:
    offset_is 4164h
    jmp near behave_none

; The replacing spawners: on the fourth call the spawner frees its record
; and a type-56 object at (x + d, camera y + 176) takes the eighth (the
; reserving spawn), with effect 15h.
%macro replacing_spawner 2
    offset_is %1
    call save_host_regs
    inc byte [si+64]
    cmp byte [si+64],4
    jnz %%end
    mov ah,0FFh
    mov al,38h
    mov cx,[si+42]
%if %2 > 0
    add cx,%2
%elif %2 < 0
    sub cx,-(%2)
%endif
    mov dx,[cs:14h]
    add dx,0B0h
    mov bh,0
    mov bl,0FFh
    call free_object
    call spawn_object_reserve
    effect 15h
    pop dx
    offset_is (%1) + 37h - 3 * ((%2) == 0)
    pop bx
%%end:
    jmp near behave_none
%endmacro
    replacing_spawner 4167h, -6
    replacing_spawner 41A2h, -3
    replacing_spawner 41DDh, 0
    replacing_spawner 4215h, 3
    replacing_spawner 4250h, 6

; Does nothing.
idle:
    offset_is 428Bh
    jmp near behave_none

; The stage end: the sweep, a type-23 object where it stands, direction 0
; (the first free record), then service 9 with DL = 7.
stage_end:
    offset_is 428Eh
    call save_host_regs
    call sweep_notify
    offset_is 4294h
    mov ah,0FFh
    mov al,17h
    mov cx,[si+42]
    mov dx,[si+46]
    mov bh,0
    mov bl,0FFh
    call spawn_object
    offset_is 42A5h
    mov dl,7
    mov ax,9
    call call_host
    offset_is 42ADh
    retf
