; The fifth stage overlay's own routines (394Bh on): nasm source placed
; after the enemy library's listing at ENEMY5's values, so that its calls
; name the library's labels. Routines not held yet are `gap_to`s.
;
; The code loads a register's two halves with two byte moves: the mode and
; animation of a set_mode call low byte first (MOV AL,m; MOV AH,n), a
; spawn's type and flags the same way, a spawn's direction and carried
; kind high byte first (MOV BH,d; MOV BL,k). A test of the frame counter
; through AX uses the accumulator form with a word immediate (CMP AX,10 is
; 3D 0A 00). Where the steps are shorter than the room between two fixed
; offsets (the circler's save of its direction and its test of bit 7),
; one-byte NOPs fill the room just before the next call.
%ifnmacro offset_is
    ; assembled alone: the library before it (the tests put the library at
    ; an overlay's values before this text, which skips this block)
    %include "kt_enemy_library_listing.asm"
%endif

; Fires a type-55h shot (9 above, its own direction) on every frame of
; pattern 2; effect 19h while in view, whether or not the shot got a record.
    gap_to 394Bh
shoot_on_pattern:
    offset_is 394Bh
    call save_host_regs
    offset_is 394Eh
    cmp byte [si+12],2
    jnz .end
    mov al,55h
    mov ah,0FFh
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,9
    mov bh,[si+10]
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3969h
    cmp byte [si],1
    jnz .end
    push bx
    push dx
    mov dh,0
    mov ax,12
    mov bx,19h
    call call_host
    offset_is 397Bh
    pop dx
    pop bx
.end:
    offset_is 397Dh
    jmp near behave_none

; Walks; blocked sideways, it becomes type 17 (and still steps).
walk_until_flag6:
    offset_is 3980h
    call save_host_regs
    offset_is 3983h
    cmp byte [si+6],1
    jnz .step
    call become_type17
    offset_is 398Ch
.step:
    call step_x
    offset_is 398Fh
    jmp near behave_none

; A 55-frame cycle: from frame 40 a type-57h shot 2 ahead and 6 above on
; every frame divisible by 3 (effect 15h after a spawn in view); at 55 the
; counter starts again.
burst_shooter:
    offset_is 3992h
    call save_host_regs
    offset_is 3995h
    cmp word [si+32],40
    jb .end
    cmp word [si+32],55
    jb .fire
    mov word [si+32],0
    jmp short .end
.fire:
    mov ax,[si+32]
    mov cl,3
    div cl
    rr OR8, rAH, rAH
    jnz .end
    mov al,57h
    mov ah,0FFh
    mov cx,[si+42]
    mov dx,2
    call offset_x_by_facing
    offset_is 39C0h
    mov dx,[si+46]
    sub dx,6
    mov bh,[si+10]
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 39CEh
    cmp di,0FFFFh
    jz .end
    cmp byte [si],1
    jnz .end
    push bx
    push dx
    mov dh,0
    mov ax,12
    mov bx,15h
    call call_host
    offset_is 39E5h
    pop dx
    pop bx
.end:
    offset_is 39E7h
    jmp near behave_none

; Within 40 of a player in the band: mode 2/2 and aimed; it faces the
; player on every frame.
wait_then_aim:
    offset_is 39EAh
    call save_host_regs
    offset_is 39EDh
    mov ax,150
    call player_in_band
    offset_is 39F3h
    cmp ax,strict word 0FFFFh
    jz .face
    cmp ax,strict word 40
    ja .face
    mov al,2
    mov ah,2
    call set_mode
    offset_is 3A04h
    call aim_at_player
    offset_is 3A07h
.face:
    call face_player
    offset_is 3A0Ah
    jmp near behave_none

; Turns by +-8 a frame (chosen on frame 1) and steps; from frame 60 it aims
; and keeps the aim (mode 2/2, no turn or step) only when the direction
; keeps its bit 7 on pattern 1.
circle_then_aim:
    offset_is 3A0Dh
    call save_host_regs
    offset_is 3A10h
    cmp word [si+32],60
    jb .turn
    mov al,[si+10]
    push ax
    nop
    nop
    nop
    call aim_at_player
    offset_is 3A20h
    pop ax
    mov ah,[si+10]
    rr XOR8, rAH, rAL
    test ah,80h
    jnz .undo
    cmp byte [si+12],1
    jnz .undo
    mov al,2
    mov ah,2
    nop
    call set_mode
    offset_is 3A39h
    jmp short .end
.undo:
    mov [si+10],al
.turn:
    offset_is 3A3Eh
    cmp word [si+32],1
    jnz .add
    mov al,8
    cmp byte [si+10],80h
    ja .store
    mov al,0F8h
.store:
    mov [si+64],al
.add:
    mov al,[si+64]
    add [si+10],al
    call step_direction
.end:
    offset_is 3A5Ah
    jmp near behave_none

; Chases the player turning by a quarter of its distance; from frame 30,
; with the player out of the band on pattern 1, mode 1/1 (a turn of 40h).
homing_by_distance:
    offset_is 3A5Dh
    call save_host_regs
    offset_is 3A60h
    mov ax,150
    call player_in_band
    offset_is 3A66h
    cmp word [si+32],30
    jb .turn
    cmp ax,strict word 0FFFFh
    jnz .turn
    cmp byte [si+12],1
    jnz .turn
    mov al,1
    mov ah,1
    call set_mode
    offset_is 3A7Eh
.turn:
    shr ax,2
    rr MOV8, rDL, rAL
    call chase_player
    offset_is 3A86h
    jmp near behave_none

; Patrols along its direction while the map attribute above it has bit
; 20h, turning where it ends, when blocked and at frame 140; a hit makes
; it type 4Eh in place.
patrol_attribute:
    offset_is 3A89h
    call save_host_regs
    offset_is 3A8Ch
    cmp byte [si+3],100
    jz .moving
    mov al,4Eh
    mov ah,0FFh
    call change_type
    offset_is 3A99h
.moving:
    cmp byte [si+7],1
    jz .turn
    cmp byte [si+6],1
    jz .turn
    call step_direction
    offset_is 3AA8h
    mov cx,[si+42]
    add cx,[si+34]
    mov dx,[si+46]
    add dx,[si+36]
    sub dx,[si+40]
    mov ax,18
    call call_host
    offset_is 3ABDh
    test dl,20h
    jz .turn
    cmp word [si+32],140
    jnz .end
.turn:
    mov word [si+32],0
    add byte [si+10],80h
    call step_direction
.end:
    offset_is 3AD5h
    jmp near behave_none

; Faces the player on its first frame, turns at edges, walks; a hit gives
; mode 1/1 and strength 100.
walk_face_probe:
    offset_is 3AD8h
    call save_host_regs
    offset_is 3ADBh
    call fall_stop
    offset_is 3ADEh
    call fall_step
    offset_is 3AE1h
    call face_player_first_frame
    offset_is 3AE4h
    call probe_ahead
    offset_is 3AE7h
    cmp byte [si+3],100
    jz .step
    mov al,1
    mov ah,1
    call set_mode
    offset_is 3AF4h
    mov byte [si+3],100
.step:
    call step_x
    offset_is 3AFBh
    jmp near behave_none

; The pause after a hit: each hit restarts the count at 1; mode 0/0 from
; frame 60.
hit_pause:
    offset_is 3AFEh
    call save_host_regs
    offset_is 3B01h
    call fall_stop
    offset_is 3B04h
    call fall_step
    offset_is 3B07h
    cmp byte [si+3],100
    jz .count
    mov word [si+32],1
    mov byte [si+3],100
.count:
    cmp word [si+32],60
    jb .end
    mov al,0
    mov ah,0
    call set_mode
.end:
    offset_is 3B23h
    jmp near behave_none

; Hangs until the player is level or below and less than 20 away; then
; mode 1/1 with its fall and contact flags.
hang_until_below:
    offset_is 3B26h
    call save_host_regs
    offset_is 3B29h
    mov ax,0
    call call_host
    offset_is 3B2Fh
    cmp dx,[si+46]
    jb .end
    mov ax,150
    call player_in_band
    offset_is 3B3Ah
    cmp ax,strict word 0FFFFh
    jz .end
    cmp ax,strict word 20
    jnb .end
    mov al,1
    mov ah,1
    call set_mode
    offset_is 3B4Bh
    mov byte [si+9],1
    mov byte [si+8],1
    mov byte [si+4],1
    mov byte [si+5],1
.end:
    offset_is 3B5Bh
    jmp near behave_none

; Falls; landed, mode 2/2, +24 = 1 and facing the player.
drop_until_landed:
    offset_is 3B5Eh
    call save_host_regs
    offset_is 3B61h
    call fall_stop
    offset_is 3B64h
    call fall_step
    offset_is 3B67h
    cmp byte [si+7],1
    jnz .end
    mov al,2
    mov ah,2
    call set_mode
    offset_is 3B74h
    mov byte [si+24],1
    call face_player
.end:
    offset_is 3B7Bh
    jmp near behave_none

; Jumps every 32 frames; probes ahead on its second landed frame in a row;
; x speed 1 on the ground; walks.
hopper:
    offset_is 3B7Eh
    call save_host_regs
    offset_is 3B81h
    call fall_stop
    offset_is 3B84h
    call fall_step
    offset_is 3B87h
    mov ax,[si+32]
    and ax,strict word 1Fh
    jnz .landed
    mov byte [si+21],0F8h
    sub word [si+46],2
    mov byte [si+64],0
.landed:
    mov al,[si+7]
    and al,[si+64]
    jz .speed
    call probe_ahead
    offset_is 3BA6h
.speed:
    mov al,[si+7]
    rr OR8, rAL, rAL
    jz .keep
    mov byte [si+19],1
.keep:
    mov [si+64],al
    call step_x
    offset_is 3BB7h
    jmp near behave_none

; Sits 2 behind the player facing its way, 12 higher while service 37
; answers 0.
follow_player:
    offset_is 3BBAh
    call save_host_regs
    offset_is 3BBDh
    mov ax,0
    call call_host
    offset_is 3BC3h
    mov [si+42],cx
    push dx
    mov ax,37
    call call_host
    offset_is 3BCDh
    rr MOV8, rAL, rDL
    pop dx
    rr OR8, rAL, rAL
    jnz .place
    sub dx,12
.place:
    mov [si+46],dx
    mov ax,36
    call call_host
    offset_is 3BE0h
    sub [si+42],dx
    sub [si+42],dx
    mov byte [si+10],64
    cmp dx,0FFFFh
    jnz .end
    mov byte [si+10],192
.end:
    offset_is 3BF3h
    jmp near behave_none

; Armed for good: flags, hit-box height 18, mode 3/3, the tick handler at
; the lone RETF; its own RETF. 3C05h runs the second half alone.
arm_mode3:
    offset_is 3BF6h
    call save_host_regs
    offset_is 3BF9h
    mov byte [si+9],1
    mov byte [si+8],1
    mov byte [si+4],1
.tail:
    offset_is 3C05h
    mov byte [si+5],1
    mov byte [si+24],1
    mov byte [si+40],18
    mov al,3
    mov ah,3
    call set_mode
    offset_is 3C18h
    mov word [si+60],far_return
    retf

; Moves along its direction; from frame 5 any contact makes it type 17.
move_until_contact:
    offset_is 3C1Eh
    call save_host_regs
    offset_is 3C21h
    cmp word [si+32],5
    jb .step
    cmp byte [si+7],1
    jz .change
    cmp byte [si+6],1
    jnz .step
.change:
    call become_type17
    offset_is 3C36h
.step:
    call step_direction
    offset_is 3C39h
    jmp near behave_none

; The turret's wait: every 64 frames a jump (its height kept in +68, mode
; 1/1).
jump_every_64:
    offset_is 3C3Ch
    call save_host_regs
    offset_is 3C3Fh
    and word [si+32],3Fh
    jnz .end
    mov ax,[si+46]
    mov [si+68],ax
    dec word [si+46]
    mov byte [si+21],0F9h
    mov byte [si+4],1
    mov al,1
    mov ah,1
    call set_mode
.end:
    offset_is 3C5Dh
    jmp near behave_none

; The turret's jump: back at its height it lands (mode 0/0); on frame 10
; two type-3Fh shots 8 above, right and left.
jump_fire_pair:
    offset_is 3C60h
    call save_host_regs
    offset_is 3C63h
    call fall_stop
    offset_is 3C66h
    call fall_step
    offset_is 3C69h
    mov ax,[si+46]
    cmp ax,[si+68]
    jb .fire
    mov byte [si+4],0
    mov ax,[si+68]
    mov [si+46],ax
    mov word [si+36],0
    mov byte [si+21],0
    mov al,0
    mov ah,0
    call set_mode
    offset_is 3C8Bh
.fire:
    mov ax,[si+32]
    cmp ax,strict word 10
    jnz .end
    mov al,3Fh
    mov ah,0FFh
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,8
    mov bh,40h
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3CA7h
    mov bh,0C0h
    call spawn_object_reserve
.end:
    offset_is 3CACh
    jmp near behave_none

; The crawlers: mode 1/1 every 64 frames; the probe point beside or above
; them, empty, turns them; they step along their direction.
; crawl_side: the return offsets of its calls of save_host_regs, set_mode
; and probe_raised, and the side's instruction (SUB16: left, ADD16: right).
%macro crawl_side 4
    call save_host_regs
    offset_is %1
    and word [si+32],3Fh
    jnz %%blocked
    mov al,1
    mov ah,1
    call set_mode
%%blocked:
    offset_is %2
    cmp byte [si+7],1
    jz %%turn
    cmp byte [si+6],1
    jz %%turn
    mov cx,[si+42]
    add cx,[si+34]
    mov al,[si+38]
    rr XOR8, rAH, rAH
    inc ax
    rr %4, rCX, rAX
    mov dx,[si+46]
    add dx,[si+36]
    call probe_raised
    offset_is %3
    rr OR8, rAL, rAL
    jnz %%step
%%turn:
    add byte [si+10],80h
%%step:
    call step_direction
%endmacro
crawl_probe_left:
    offset_is 3CAFh
    crawl_side 3CB2h, 3CBFh, 3CE2h, SUB16
    offset_is 3CEDh
    jmp near behave_none

; The pair shooters: from frame 5 two type-3Fh shots at the shooter's place
; in a pair of directions, then mode 0/0. 3D00h spawns with the AX and CX
; found, 3D0Fh only switches the mode.
; fire_pair: the two directions, then the offsets of the return from
; save_host_regs, of the second half (where 3D00h begins in the first
; copy), of the two spawns' returns (the second is where 3D0Fh begins).
%macro fire_pair 6
    call save_host_regs
    offset_is %3
    cmp word [si+32],5
    jb %%end
    mov al,3Fh
    mov ah,0FFh
    mov cx,[si+42]
    offset_is %4
    mov dx,[si+46]
    mov bh,%1
    mov bl,0FFh
    call spawn_object_reserve
    offset_is %5
    mov bh,%2
    call spawn_object_reserve
    offset_is %6
    mov al,0
    mov ah,0
    call set_mode
%%end:
%endmacro
fire_pair_32_96:
    offset_is 3CF0h
    fire_pair 20h, 60h, 3CF3h, 3D00h, 3D0Ah, 3D0Fh
    offset_is 3D16h
    jmp near behave_none
crawl_probe_right:
    offset_is 3D19h
    crawl_side 3D1Ch, 3D29h, 3D4Ch, ADD16
    offset_is 3D57h
    jmp near behave_none
fire_pair_160_224:
    offset_is 3D5Ah
    fire_pair 0A0h, 0E0h, 3D5Dh, 3D6Ah, 3D74h, 3D79h
    offset_is 3D80h
    jmp near behave_none

crawl_probe_above:
    offset_is 3D83h
    call save_host_regs
    offset_is 3D86h
    and word [si+32],3Fh
    jnz .blocked
    mov al,1
    mov ah,1
    call set_mode
.blocked:
    offset_is 3D93h
    cmp byte [si+6],1
    jz .turn
    mov cx,[si+42]
    add cx,[si+34]
    mov dx,[si+46]
    add dx,[si+36]
    mov al,[si+40]
    rr XOR8, rAH, rAH
    add ax,strict word 5
    rr SUB16, rDX, rAX
    mov ax,6
    call call_host
    offset_is 3DB5h
    rr OR8, rAL, rAL
    jnz .step
.turn:
    add byte [si+10],80h
.step:
    call step_direction
    offset_is 3DC0h
    jmp near behave_none
fire_pair_96_160:
    offset_is 3DC3h
    fire_pair 60h, 0A0h, 3DC6h, 3DD3h, 3DDDh, 3DE2h
    offset_is 3DE9h
    jmp near behave_none

; The crawlers' probe: service 6 about (CX, DX - 12).
probe_raised:
    offset_is 3DECh
    sub dx,12
    mov ax,6
    call call_host
    offset_is 3DF5h
    ret

; Reverses when blocked; from the ground it faces the player and leaps, or
; one time in four dashes (mode 3/3, speed 4) without leaping; it walks.
jumper:
    offset_is 3DF6h
    call save_host_regs
    offset_is 3DF9h
    cmp byte [si+6],1
    jnz .fall
    add byte [si+10],80h
.fall:
    call fall_stop
    offset_is 3E06h
    call fall_step
    offset_is 3E09h
    mov cx,[si+42]
    mov dx,[si+46]
    add dx,[si+36]
    inc dx
    mov ax,6
    call call_host
    offset_is 3E19h
    rr OR8, rAL, rAL
    jz .step
    call face_player
    offset_is 3E20h
    mov byte [si+21],0F2h
    mov dh,4
    mov ax,23
    call call_host
    offset_is 3E2Ch
    rr OR8, rDL, rDL
    jnz .step
    mov al,3
    mov ah,3
    call set_mode
    offset_is 3E37h
    mov byte [si+21],0
    mov byte [si+19],4
.step:
    call step_x
    offset_is 3E42h
    jmp near behave_none
; Walks against its facing; on frame 25 a jumping type-45h child 16 above,
; on frames 10, 20 and 30 a type-51h object 5 ahead and effect 1Fh;
; blocked sideways, mode 2/2.
volley_spawner:
    offset_is 3E45h
    call save_host_regs
    offset_is 3E48h
    mov byte [si+27],3
    mov word [si+40],24
    cmp word [si+32],25
    jnz .volley
    mov al,45h
    mov ah,0FFh
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,16
    mov bh,[si+10]
    mov bl,0FFh
    call spawn_object
    offset_is 3E6Ch
    cmp di,0FFFFh
    jz .volley
    push si
    rr MOV16, rSI, rDI
    mov al,2
    mov ah,2
    call set_mode
    offset_is 3E7Bh
    mov bh,0F8h
    call child_set_vspeed
    offset_is 3E80h
    mov byte [si+9],1
    mov byte [si+8],1
    mov byte [si+4],1
    mov byte [si+5],1
    mov byte [si+24],1
    pop si
.volley:
    offset_is 3E95h
    cmp word [si+32],10
    jz .fire
    cmp word [si+32],20
    jz .fire
    cmp word [si+32],30
    jz .fire
    jmp short .blocked
.fire:
    offset_is 3EA9h
    mov al,51h
    mov ah,0FFh
    mov cx,[si+42]
    mov dx,5
    call offset_x_by_facing
    offset_is 3EB6h
    mov dx,[si+46]
    sub dx,16
    mov bh,[si+10]
    mov bl,0FFh
    call spawn_object
    offset_is 3EC4h
    push bx
    push dx
    mov dh,0
    mov ax,12
    mov bx,1Fh
    call call_host
    offset_is 3ED1h
    pop dx
    pop bx
.blocked:
    offset_is 3ED3h
    cmp byte [si+6],1
    jnz .step
    mov al,2
    mov ah,2
    call set_mode
    offset_is 3EE0h
.step:
    call step_x
    offset_is 3EE3h
    rr XOR16, rAX, rAX
    sub ax,[si+34]
    mov [si+34],ax
    offset_is 3EEBh
    jmp near behave_none

; From frame 12 of its mode a leap: mode 0/0, fall speed -14, x speed 9.
leap_after_12:
    offset_is 3EEEh
    call save_host_regs
    offset_is 3EF1h
    cmp word [si+32],12
    jb .end
    mov byte [si+27],0
    mov word [si+40],30
.leap:
    offset_is 3F00h
    mov al,0
    mov ah,0
    call set_mode
    offset_is 3F07h
    mov byte [si+21],0F2h
    mov byte [si+19],9
.end:
    offset_is 3F0Fh
    jmp near behave_none

; From frame 14 of its mode, mode 1/1.
mode1_after_14:
    offset_is 3F12h
    call save_host_regs
    offset_is 3F15h
    cmp word [si+32],14
    jb .end
    mov al,1
    mov ah,1
    call set_mode
.end:
    offset_is 3F22h
    jmp near behave_none

; Under the player's x, 175 below the view's top; the hit test.
track_player_x:
    offset_is 3F25h
    call save_host_regs
    offset_is 3F28h
    mov ax,0
    call call_host
    offset_is 3F2Eh
    mov [si+42],cx
    mov dx,[cs:14h]
    add dx,0AFh
    mov [si+46],dx
    call hit_player
    offset_is 3F40h
    jmp near behave_none

; Pinned at the view's (40, 192); the hit test; every 16th frame a chance
; that shrinks with depth of a type-49h drop from the view's top edge.
drop_spawner:
    offset_is 3F43h
    call save_host_regs
    offset_is 3F46h
    mov cx,[cs:12h]
    add cx,28h
    mov dx,[cs:14h]
    add dx,0C0h
    mov [si+42],cx
    mov [si+46],dx
    call hit_player
    offset_is 3F60h
    mov ax,[si+32]
    and ax,0Fh
    jnz .end
    mov ax,[cs:14h]
    shr ax,4
    mov dx,96h
    rr SUB16, rDX, rAX
    shr dx,5
    rr MOV8, rDH, rDL
    mov ax,23
    call call_host
    offset_is 3F7Fh
    rr OR8, rDL, rDL
    jnz .end
    mov ax,23
    mov dh,16
    call call_host
    offset_is 3F8Bh
    mov dh,0
    shl dx,2
    mov cx,[cs:12h]
    add cx,strict word 10
    rr ADD16, rCX, rDX
    mov dx,[cs:14h]
    mov al,49h
    mov ah,0FFh
    mov bx,0FFFFh
    call spawn_object_reserve
.end:
    offset_is 3FAAh
    jmp near behave_none
; Lands, falls and moves along its direction; from frame 3 flag +8.
fall_walk:
    offset_is 3FADh
    call save_host_regs
    offset_is 3FB0h
    call fall_stop
    offset_is 3FB3h
    call fall_step
    offset_is 3FB6h
    call step_direction
    offset_is 3FB9h
    cmp word [si+32],3
    jb .end
    mov byte [si+8],1
.end:
    offset_is 3FC3h
    jmp near behave_none

; Lands and falls in place; from frame 22 strength 0.
fall_settle:
    offset_is 3FC6h
    call save_host_regs
    offset_is 3FC9h
    call fall_stop
    offset_is 3FCCh
    call fall_step
    offset_is 3FCFh
    cmp word [si+32],22
    jb .end
    mov byte [si+3],0
.end:
    offset_is 3FD9h
    jmp near behave_none

; Bounces; reverses while blocked sideways; below y 1328 strength 0.
bounce_walk:
    offset_is 3FDCh
    call save_host_regs
    offset_is 3FDFh
    call bounce
    offset_is 3FE2h
    call fall_step
    offset_is 3FE5h
    cmp byte [si+6],1
    jnz .deep
    sub byte [si+10],80h
.deep:
    cmp word [si+46],strict word 530h
    jb .step
    mov byte [si+3],0
.step:
    call step_direction
    offset_is 3FFDh
    jmp near behave_none

; Landed: below 5 the fall stops; else it rebounds at -(v - 1) / 2, x speed
; 6, services 33 (DL 6) and 12 (effect 12h).
bounce:
    offset_is 4000h
    cmp byte [si+4],1
    jnz .ret
    cmp byte [si+7],1
    jnz .ret
    cmp byte [si+21],5
    jnb .rebound
    mov byte [si+21],0
    ret
.rebound:
    sub byte [si+21],1
    mov al,0
    sub al,[si+21]
    sar al,1
    mov [si+21],al
.thud:
    offset_is 4025h
    mov byte [si+7],0
    mov byte [si+19],6
    mov dl,6
    mov ax,33
    call call_host
    offset_is 4035h
    push bx
    push dx
    mov dh,0
    mov ax,12
    mov bx,12h
    call call_host
    offset_is 4042h
    pop dx
    pop bx
.ret:
    ret

; The end: the carried kind dropped, four type-48h throws, the kind dropped
; again, types 18-20 and effect 1Bh.
burst_four:
    offset_is 4045h
    call save_host_regs
    offset_is 4048h
    call drop_carried
    offset_is 404Bh
    mov ah,0FFh
    mov al,48h
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,16
.at:
    offset_is 4058h
    mov bl,0FFh
    mov bh,40h
    call spawn_object_reserve
    offset_is 405Fh
    mov bh,0FAh
    call child_set_vspeed
    offset_is 4064h
    mov bh,0C0h
    call spawn_object_reserve
    offset_is 4069h
    mov bh,0FAh
    call child_set_vspeed
    offset_is 406Eh
    sub dx,16
    mov bh,20h
    call spawn_object_reserve
    offset_is 4076h
    mov bh,0F9h
    call child_set_vspeed
    offset_is 407Bh
    mov bh,0E0h
    call spawn_object_reserve
    offset_is 4080h
    mov bh,0F9h
    call child_set_vspeed
    offset_is 4085h
    call drop_carried
    offset_is 4088h
    call become_type18_20
    offset_is 408Bh
    push bx
    push dx
    mov dh,0
    mov ax,12
    mov bx,1Bh
    call call_host
    offset_is 4098h
    pop dx
    pop bx
    retf
idle:
    offset_is 409Bh
    jmp near behave_none

; With the player level or higher and at least 12 right of it: gravity,
; on screen, mode 1/1.
    gap_to 40CCh
wake_player_right:
    offset_is 40CCh
    call save_host_regs
    offset_is 40CFh
    mov ax,0
    call call_host
    offset_is 40D5h
    cmp dx,[si+46]
    ja .end
    sub cx,12
    cmp [si+42],cx
    ja .end
    mov byte [si+4],1
    mov byte [si+18],0
    mov al,1
    mov ah,1
    call set_mode
.end:
    offset_is 40F1h
    jmp near behave_none

; With the player level or higher and at x 232 or more: mode 1/1.
wake_player_past:
    offset_is 40F4h
    call save_host_regs
    offset_is 40F7h
    mov ax,0
    call call_host
    offset_is 40FDh
    cmp dx,[si+46]
    ja .end
    cmp cx,strict word 0E8h
    jb .end
    mov byte [si+18],0
    mov al,1
    mov ah,1
    call set_mode
.end:
    offset_is 4113h
    jmp near behave_none

; Steps along its direction on frames 1-16 of its mode.
step_first16:
    offset_is 4116h
    call save_host_regs
    offset_is 4119h
    cmp word [si+32],16
    ja .end
    call step_direction
.end:
    offset_is 4122h
    jmp near behave_none
; The runner's modes: it flashes by its strength and moves towards larger x;
; its decisions compare x with the camera x plus a byte of its limit row.
runner_wait:
    offset_is 4125h
    call save_host_regs
    offset_is 4128h
    call blink_by_strength
    offset_is 412Bh
    mov byte [si+27],6
    mov ax,0
    call runner_limit
    offset_is 4135h
    mov cx,[cs:12h]
    rr ADD16, rCX, rAX
    cmp [si+42],cx
    ja .end
    cmp byte [si+12],1
    jnz .end
    mov al,3
    mov ah,3
    call set_mode
.end:
    offset_is 414Eh
    jmp near behave_none

runner_pick:
    offset_is 4151h
    call save_host_regs
    offset_is 4154h
    call blink_by_strength
    offset_is 4157h
    mov bx,4236h
    call 2Dh
    offset_is 415Dh
    add word [si+34],4
    cmp word [si+32],16
    jb .end
    cmp byte [si+12],1
    jnz .end
    mov ax,23
    mov dh,3
    call call_host
    offset_is 4175h
    rr MOV8, rAL, rDL
    rr MOV8, rAH, rDL
    call set_mode
    offset_is 417Ch
    mov dh,8
    mov ax,23
    call call_host
    offset_is 4184h
    mov [si+64],dl
.end:
    offset_is 4187h
    jmp near behave_none

runner_advance:
    offset_is 418Ah
    call save_host_regs
    offset_is 418Dh
    call blink_by_strength
    offset_is 4190h
    mov bx,426Ah
    call 2Dh
    offset_is 4196h
    mov ax,3
    test byte [si+32],1
    jz .add
    mov ax,4
.add:
    add [si+34],ax
    mov ax,0
    call call_host
    offset_is 41ABh
    cmp cx,[si+42]
    ja .mode3
    mov ax,0
    call runner_limit
    offset_is 41B6h
    mov cx,[cs:12h]
    rr ADD16, rCX, rAX
    cmp [si+42],cx
    ja .end
    cmp byte [si+12],1
    jnz .end
.mode3:
    mov al,3
    mov ah,3
    call set_mode
.end:
    offset_is 41CFh
    jmp near behave_none

runner_dash:
    offset_is 41D2h
    call save_host_regs
    offset_is 41D5h
    call blink_by_strength
    offset_is 41D8h
    mov bx,4250h
    call 2Dh
    offset_is 41DEh
    add word [si+34],5
    mov ax,1
    call runner_limit
    offset_is 41E8h
    mov cx,[cs:12h]
    rr ADD16, rCX, rAX
    cmp [si+42],cx
    jb .end
    cmp byte [si+12],1
    jnz .end
    mov al,1
    mov ah,1
    call set_mode
.end:
    offset_is 4201h
    jmp near behave_none
empty_return:
    offset_is 4204h
    ret

; Rides the first record of type 2Fh, 15 below it with a bob of one; on
; pattern 2 a type-30h shot towards smaller x and effect 1Ch.
    gap_to 4284h
rider:
    offset_is 4284h
    call save_host_regs
    offset_is 4287h
    mov bp,[cs:0Eh]
    mov al,0
    mov cx,25
.search:
    cmp byte [ds:bp+14],2Fh
    jz .found
    add bp,strict word 128
    inc al
    offset_is 429Eh
    loop .search
    jmp short .end
.found:
    mov [si+22],al
    mov ax,[ds:bp+42]
    mov [si+42],ax
    mov ax,[ds:bp+46]
    add ax,15
    mov [si+46],ax
    mov ax,[si+32]
    and ax,3
    shr ax,1
    add [si+46],ax
    cmp byte [si+12],2
    jnz .end
    mov al,30h
    mov ah,0FFh
    mov cx,[si+42]
    mov dx,[si+46]
    mov bh,0C0h
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 42D8h
    push bx
    push dx
    mov dh,0
    mov ax,12
    mov bx,1Ch
    call call_host
    offset_is 42E5h
    pop dx
    pop bx
.end:
    offset_is 42E7h
    jmp near behave_none

; A shot: frames 1-6 an opening of three kinds towards larger x, then one
; step per frame facing C0h.
wobble_shot:
    offset_is 42EAh
    call save_host_regs
    offset_is 42EDh
    cmp word [si+32],1
    jnz .late
    mov ax,23
    mov dh,3
    call call_host
    offset_is 42FBh
    mov [si+64],dl
    mov byte [si+10],40h
.late:
    cmp word [si+32],6
    ja .back
    cmp byte [si+64],0
    jz .kind0
    mov al,0Bh
    cmp byte [si+64],1
    jz .turn
    mov al,0F5h
.turn:
    add [si+10],al
    call step_direction
    offset_is 431Eh
    add word [si+42],4
    jmp short .end
.kind0:
    call step_x
    offset_is 4327h
    jmp short .step
.back:
    mov byte [si+10],0C0h
.step:
    call step_x
.end:
    offset_is 4330h
    jmp near behave_none

; Near: AL = the limit byte of column AX in the row +64, AH = 0, BX its
; offset.
runner_limit:
    offset_is 4333h
    mov bx,4347h
    rr ADD16, rBX, rAX
    mov al,[si+64]
    mov ah,0
    shl ax,1
    rr ADD16, rBX, rAX
    mov ah,0
    mov al,[cs:bx]
    ret

; The stage's close: offset paths on the camera, the sweep, a type-17h
; object where it stands, service 9 with DL = 7.
    gap_to 4357h
closing:
    offset_is 4357h
    call save_host_regs
    offset_is 435Ah
    mov byte [cs:1638h],1
    call sweep_notify
    offset_is 4363h
    mov al,17h
    mov ah,0FFh
    mov cx,[si+42]
    mov dx,[si+46]
    mov bh,0
    mov bl,0FFh
    call spawn_object
    offset_is 4374h
    mov dl,7
    mov ax,9
    call call_host
    offset_is 437Ch
    retf
