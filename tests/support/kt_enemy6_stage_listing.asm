; The sixth stage overlay's own routines (344Dh on): nasm source placed
; after the enemy library's listing at ENEMY6's values, so that its calls
; name the library's labels. The stretches between routines and the stage
; data (the cell table at 3596h) are `gap_to`s.
;
; No code hash of these routines is known here, so the encodings follow the
; second stage overlay's: a mode change loads MOV AH,n; MOV AL,n before the
; call of set_mode, a spawn's type and flags MOV AH,FFh; MOV AL,type and a
; direction with its carried kind MOV BH,d; MOV BL,FFh; far-called routines
; end with the near JMP to the lone RETF at 1090h (the library's other lone
; RETF, at 09B8h, would serve as well). With them 34F8h, 345Fh, 34DFh and
; 3754h fill the room to the next routine exactly. A look-up in the cell
; table keeps BX (the object table's base): PUSH BX; MOV BX,DX; CMP BYTE
; [CS:BX+3596h],1; POP BX. Where the steps are still shorter than the room,
; the follow-up routine's 350Ah holds two NOPs before its stated last
; instruction at 3544h; after the final JMP of 348Eh and 3778h and the RET
; of 3547h the rest of the room is left to the gap.
;
; The clingers use the fifth stage overlay's crawler forms (XOR AH,AH; INC
; AX for the half width + 1, ADD AX,5 in the accumulator form, OR AL,AL for
; the answer), which fill 37C7h-3807h, 3831h-3871h and 389Bh-38DAh exactly
; and put 383Eh on the mode call. The aiming path step takes its second
; shot's direction from BH (SUB BH,16) and reloads +10 for the third: the
; form that fills 3B88h-3BDFh exactly (reloading both is a byte too long,
; neither three bytes short); the history fills 3C4Eh-3C9Ch exactly. The
; chain's spawn count waits on the stack around each spawn, whose record
; set-up takes BP, with x reloaded into CX each time. After the head, the
; last path step and the follower the rest of the room is left to the gap.
%ifnmacro offset_is
    ; assembled alone: the library before it (the tests put the library at
    ; an overlay's values before this text, which skips this block)
    %include "kt_enemy_library_listing.asm"
%endif

; The sideways mover: blocked, it becomes type 17; it steps in any case.
    gap_to 344Dh
sideways_mover:
    offset_is 344Dh
    call save_host_regs
    cmp byte [si+6],1
    jnz .step
    call become_type17
    offset_is 3459h
.step:
    call step_x
    offset_is 345Ch
    jmp near behave_none

; The dropper, mode 0: hangs with the map test off; the home height taken on
; the first frame; at animation step 7 it lets go (mode 1/1, 6 up, speed 4,
; gravity on).
drop_hang:
    offset_is 345Fh
    call save_host_regs
    mov byte [si+5],0
    cmp word [si+32],1
    jnz .step
    mov ax,[si+46]
    mov [si+68],ax
.step:
    offset_is 3472h
    cmp byte [si+12],7
    jb .end
    mov ah,1
    mov al,1
    call set_mode
    offset_is 347Fh
    sub word [si+46],6
    mov byte [si+21],4
    mov byte [si+4],1
.end:
    offset_is 348Bh
    jmp near behave_none

; The dropper, mode 1: falls until a marked code lies under its next place
; or it stands on the map; settles on a 16-pixel row (mode 2/2).
drop_fall:
    offset_is 348Eh
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3497h
    mov cx,[si+42]
    mov dx,[si+46]
    add dx,[si+36]
    mov ax,45
    call call_host
    offset_is 34A6h
    mov dh,0
    push bx
    mov bx,dx
    cmp byte [cs:bx+3596h],1
    pop bx
    jz .settle
    cmp word [si+32],4
    jnz .ground
    mov byte [si+5],1
.ground:
    cmp byte [si+7],1
    jnz .end
.settle:
    offset_is 34C4h
    mov word [si+36],0
    mov ax,[si+46]
    add ax,strict word 15
    and ax,strict word 0FFF0h
    mov [si+46],ax
    mov ah,2
    mov al,2
    call set_mode
    offset_is 34DCh
.end:
    jmp near behave_none

; The dropper, mode 2: after 50 frames mode 0/0, back at the home height.
    gap_to 34DFh
drop_rest:
    offset_is 34DFh
    call save_host_regs
    cmp word [si+32],50
    jnz .end
    mov ah,0
    mov al,0
    call set_mode
    offset_is 34EFh
    mov ax,[si+68]
    mov [si+46],ax
.end:
    offset_is 34F5h
    jmp near behave_none

; Waits for a marked cell under the player: mode 1/1 on the first find.
ground_wait:
    offset_is 34F8h
    call save_host_regs
    call ground_search
    offset_is 34FEh
    jnc follow_player.end
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3507h
    jmp near behave_none

; Follows the player: mode and image 1 when the player's x is the object's,
; else 2 or 3 by service 46 (CX = 8000h: 2); the search; mode 0/0 when it
; fails.
follow_player:
    offset_is 350Ah
    call save_host_regs
    mov ax,0
    call call_host
    offset_is 3513h
    mov dl,1
    cmp [si+42],cx
    jz .mode
    mov ax,46
    call call_host
    offset_is 3520h
    mov dl,2
    cmp cx,8000h
    jz .mode
    mov dl,3
.mode:
    offset_is 352Ah
    cmp [si+26],dl
    jz .search
    mov al,dl
    mov ah,dl
    call set_mode
    offset_is 3536h
.search:
    call ground_search
    offset_is 3539h
    jc .end
    mov ah,0
    mov al,0
    call set_mode
    offset_is 3542h
    nop
    nop
.end:
    offset_is 3544h
    jmp near behave_none

; The search under the player: the object at the player's x, three rows of
; 16 from the player's y - 33 asked for their map code (service 45, CX the
; player's x throughout), the row value and the counter (BP) on the stack
; across the call; a code marked 1 in the cell table: service 36, the
; direction 64 or 192 (DX = 1), carry set. None: carry clear.
ground_search:
    offset_is 3547h
    mov ax,0
    call call_host
    offset_is 354Dh
    mov [si+42],cx
    sub dx,33
    mov bp,3
.row:
    offset_is 3556h
    mov ax,dx
    and ax,strict word 0FFF0h
    mov [si+46],ax
    push dx
    push bp
    mov ax,45
    call call_host
    offset_is 3566h
    mov dh,0
    push bx
    mov bx,dx
    cmp byte [cs:bx+3596h],1
    pop bx
    pop bp
    pop dx
    jz .found
    add dx,16
    dec bp
    jnz .row
    offset_is 357Ch
    clc
    ret
.found:
    offset_is 357Eh
    mov ax,36
    call call_host
    offset_is 3584h
    mov al,64
    cmp dx,1
    jnz .dir
    mov al,192
.dir:
    mov [si+10],al
    stc
    ret
    offset_is 3592h

; The aimed single shot: at animation step 2 a type-75 shot 3 ahead of x by
; the facing and 30 above y in the object's direction, and effect 1Fh.
    gap_to 3696h
aimed_shot:
    offset_is 3696h
    call save_host_regs
    cmp byte [si+12],2
    jnz .end
    mov ah,0FFh
    mov al,4Bh
    mov cx,[si+42]
    mov dx,3
    call offset_x_by_facing
    offset_is 36ACh
    mov dx,[si+46]
    sub dx,30
    mov bl,0FFh
    mov bh,[si+10]
    call spawn_object_reserve
    offset_is 36BAh
    effect 1Fh
    offset_is 36C7h
    pop dx
    pop bx
.end:
    offset_is 36C9h
    jmp near behave_none

; The circling flier: mode 1/1 with the player at most 20 aside within 100
; above or below; the direction 4 on; a step.
circling_flier:
    offset_is 36CCh
    call save_host_regs
    mov ax,100
    call player_in_band
    offset_is 36D5h
    cmp ax,strict word 0FFFFh
    jz .turn
    cmp ax,strict word 20
    ja .turn
    mov ah,1
    mov al,1
    call set_mode
    offset_is 36E6h
.turn:
    add byte [si+10],4
    call step_direction
    offset_is 36EDh
    jmp near behave_none

; The six-way burst: at animation step 24 strength 0 and six type-74 shots
; at (x, y - 8) in directions 88, 168, 40, 216, 128 and 0.
six_way_burst:
    offset_is 36F0h
    call save_host_regs
    cmp byte [si+12],24
    jnz .end
    mov byte [si+3],0
    mov ah,0FFh
    mov al,4Ah
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,8
    mov bl,0FFh
    offset_is 370Ch
    mov bh,58h
    call spawn_object_reserve
    mov bh,0A8h
    call spawn_object_reserve
    mov bh,28h
    call spawn_object_reserve
    mov bh,0D8h
    call spawn_object_reserve
    mov bh,80h
    call spawn_object_reserve
    mov bh,0
    call spawn_object_reserve
.end:
    offset_is 372Ah
    jmp near behave_none

; The straight mover.
straight_mover:
    offset_is 372Dh
    call save_host_regs
    call step_direction
    offset_is 3733h
    jmp near behave_none

; The straight mover that becomes type 17 on map contact (+7, then +6)
; from frame 5; it steps in any case.
contact_mover:
    offset_is 3736h
    call save_host_regs
    cmp word [si+32],5
    jb .step
    cmp byte [si+7],1
    jz .turn
    cmp byte [si+6],1
    jnz .step
.turn:
    call become_type17
    offset_is 374Eh
.step:
    call step_direction
    offset_is 3751h
    jmp near behave_none

; The jumper, mode 0: the counter masked to 0-63; at 0 it takes off (home
; height, 1 up, speed -7, gravity on, mode 1/1).
jump_wait:
    offset_is 3754h
    call save_host_regs
    and word [si+32],3Fh
    jnz .end
    mov ax,[si+46]
    mov [si+68],ax
    dec word [si+46]
    mov byte [si+21],0F9h
    mov byte [si+4],1
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3775h
.end:
    jmp near behave_none

; The jumper, mode 1: lands at its home height (mode 0/0); at frame 10 two
; type-68 shots at (x, y - 8), directions 64 and 192.
jump_fly:
    offset_is 3778h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3781h
    mov ax,[si+46]
    cmp ax,[si+68]
    jb .shots
    mov byte [si+4],0
    mov ax,[si+68]
    mov [si+46],ax
    mov word [si+36],0
    mov byte [si+21],0
    mov ah,0
    mov al,0
    call set_mode
    offset_is 37A3h
.shots:
    cmp word [si+32],10
    jnz .end
    mov ah,0FFh
    mov al,44h
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,8
    mov bh,40h
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 37BDh
    mov bh,0C0h
    call spawn_object_reserve
    offset_is 37C2h
.end:
    jmp near behave_none

; The side clingers: the counter masked to 0-63, mode 1/1 at 0 (383Eh enters
; at that call with the AX it finds); on the ground or blocked, or with
; nothing of the map 12 above the point beside it (half width + 1 out, left
; or right by the entry), it reverses; it steps.
%macro side_clinger 2
    call save_host_regs
    and word [si+32],3Fh
    jnz %%probe
    mov ah,1
    mov al,1
    offset_is %1 + 13
    call set_mode
%%probe:
    offset_is %1 + 16
    cmp byte [si+7],1
    jz %%turn
    cmp byte [si+6],1
    jz %%turn
    mov cx,[si+42]
    add cx,[si+34]
    mov dx,[si+46]
    add dx,[si+36]
    mov al,[si+38]
    rr XOR8, rAH, rAH
    inc ax
    rr %2, rCX, rAX
    call probe_above
    offset_is %1 + 51
    rr OR8, rAL, rAL
    jnz %%step
%%turn:
    add byte [si+10],80h
%%step:
    call step_direction
    offset_is %1 + 62
    jmp near behave_none
%endmacro
    gap_to 37C7h
clinger_left:
    offset_is 37C7h
    side_clinger 37C7h, SUB16

; The pair shooters: from frame 5 two type-68 shots at (x, y) in the entry's
; two directions, then mode 0/0.
%macro pair_shooter 3
    call save_host_regs
    cmp word [si+32],5
    jb %%end
    mov ah,0FFh
    mov al,44h
    mov cx,[si+42]
    mov dx,[si+46]
    mov bh,%2
    mov bl,0FFh
    call spawn_object_reserve
    mov bh,%3
    call spawn_object_reserve
    mov ah,0
    mov al,0
    call set_mode
%%end:
    offset_is %1 + 38
    jmp near behave_none
%endmacro
    gap_to 3808h
pair_shots_up:
    offset_is 3808h
    pair_shooter 3808h, 20h, 60h
clinger_right:
    offset_is 3831h
    side_clinger 3831h, ADD16
    gap_to 3872h
pair_shots_down:
    offset_is 3872h
    pair_shooter 3872h, 0A0h, 0E0h

; The ceiling clinger: as the side clingers, the probe point (half height +
; 5) above it asked directly, only a block turning it unasked.
clinger_ceiling:
    offset_is 389Bh
    call save_host_regs
    and word [si+32],3Fh
    jnz .probe
    mov ah,1
    mov al,1
    call set_mode
.probe:
    offset_is 38ABh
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
    offset_is 38CDh
    rr OR8, rAL, rAL
    jnz .step
.turn:
    add byte [si+10],80h
.step:
    call step_direction
    offset_is 38D8h
    jmp near behave_none
    gap_to 38DBh
pair_shots_side:
    offset_is 38DBh
    pair_shooter 38DBh, 60h, 0A0h
; The probe above a point: service 6 for (CX, DX - 12).
    gap_to 3904h
probe_above:
    offset_is 3904h
    sub dx,12
    mov ax,6
    call call_host
    offset_is 390Dh
    ret

; The hopping walker: walks, every 32 frames (or when blocked) turns and
; hops (F2h) into mode 1, which lands at the take-off height in mode 0.
%include "kt_enemy_hop.inc"

hop_walk:
    hop_pair 390Eh, 3948h, behave_none

; The homing phases: their own writes, the switch, the turn by the chase.
    gap_to 397Dh
homing_shield_keep:
    offset_is 397Dh
    call save_host_regs
    mov al,[si+3]
    mov [si+64],al
    mov byte [si+8],0
    cmp word [si+32],50
    jb .turn
    mov ah,3
    mov al,3
    call set_mode
    offset_is 3997h
.turn:
    mov dl,2
    call chase_player
    offset_is 399Ch
    jmp near behave_none
homing_open:
    offset_is 399Fh
    call save_host_regs
    mov byte [si+8],1
    cmp word [si+32],50
    ja .switch
    mov al,[si+3]
    cmp al,[si+64]
    jz .turn
.switch:
    mov ah,4
    mov al,4
    call set_mode
    offset_is 39BBh
.turn:
    mov dl,4
    call chase_player
    offset_is 39C0h
    jmp near behave_none

; A straight mover.
    gap_to 39C3h
straight_mover_39c3:
    offset_is 39C3h
    call save_host_regs
    call step_direction
    offset_is 39C9h
    jmp near behave_none

%macro homing_shield 3
    call save_host_regs
    mov byte [si+8],0
    cmp word [si+32],16
    jb %%turn
    mov ah,%2
    mov al,%2
    call set_mode
    offset_is %1 + 20
    effect 28h
    offset_is %1 + 33
    pop dx
    pop bx
%%turn:
    mov dl,%3
    call chase_player
    offset_is %1 + 40
    jmp near behave_none
%endmacro
homing_shield_1:
    offset_is 39CCh
    homing_shield 39CCh, 1, 3
homing_shield_0:
    offset_is 39F7h
    homing_shield 39F7h, 0, 3

; The quiet end: the drop, mode 2/2, the stop; its own RETF. The rest of
; the room to 3A39h is left to the gap.
    gap_to 3A22h
quiet_end:
    offset_is 3A22h
    call save_host_regs
    call drop_carried
    mov ah,2
    mov al,2
    call set_mode
    offset_is 3A2Fh
    call stop_object
    offset_is 3A32h
    retf

; The chain's head: charged by its followers' hits (its blink by strength);
; frames at x >= 160 counted, at 200 back to the camera (x + 40, y) with its
; path from the start; on its first frame nine type-48 followers and one of
; type 49 (its slot, its direction, no carried kind, at x; the count in CX
; kept on the stack across each spawn, whose record set-up takes BP; the
; loop's jump a polling point) and its history filled with its place; each
; frame the step of the path table's entry +64 (FFFFh: entry 0, +64 = 1),
; +68 counted, the image by the direction, the history.
    gap_to 3A39h
chain_head:
    offset_is 3A39h
    call save_host_regs
    call blink_by_strength
    offset_is 3A3Fh
    cmp word [si+42],160
    jb .counted
    inc word [si+70]
.counted:
    cmp word [si+70],200
    jb .first
    mov ax,[cs:12h]
    add ax,strict word 40
    mov [si+42],ax
    mov ax,[cs:14h]
    mov [si+46],ax
    mov byte [si+64],0
    mov word [si+68],0
    mov word [si+70],0
.first:
    cmp word [si+32],1
    jnz .path
    call slot_index
    mov al,30h
    mov dx,[cs:14h]
    add dx,100
    mov bh,[si+10]
    mov bl,0FFh
    mov cx,9
.spawn:
    push cx
    mov cx,[si+42]
    call spawn_object
    pop cx
    offset_is 3A92h
    loop .spawn
    mov al,31h
    mov cx,[si+42]
    call spawn_object
    mov ax,[si+42]
    mov [si+76],ax
    mov [si+80],ax
    mov [si+84],ax
    mov [si+88],ax
    mov ax,[si+46]
    mov [si+78],ax
    mov [si+82],ax
    mov [si+86],ax
    mov [si+90],ax
    mov al,[si+10]
    mov [si+92],al
    mov [si+93],al
    mov [si+94],al
    mov [si+95],al
.path:
    mov bl,[si+64]
    mov bh,0
    rr ADD16, rBX, rBX
    mov ax,[cs:bx+3B14h]
    cmp ax,strict word 0FFFFh
    jnz .step
    mov byte [si+64],1
    mov ax,[cs:3B14h]
.step:
    call ax
    offset_is 3AE4h
    inc word [si+68]
    mov al,[si+10]
    add al,16
    mov cl,5
    shr al,cl
    mov [si+26],al
    mov byte [si+11],0
    mov byte [si+12],0
    mov byte [si+13],0
    call chain_history
    offset_is 3B02h
    jmp near behave_none

; The path steps: each advances (+64 on, +68 cleared) on its own condition
; and steps along the direction, but the aiming one, which stands.
; path_count: the count it advances above (JBE) or from (JB), then the step.
%macro path_count 2
    cmp word [si+68],%1
    %2 %%step
    inc byte [si+64]
    mov word [si+68],0
%%step:
    call step_direction
    ret
%endmacro
    gap_to 3B4Ah
path_ahead:
    offset_is 3B4Ah
    path_count 20, jbe
path_left:
    offset_is 3B5Ch
    sub byte [si+10],7
    path_count 30, jbe
path_right:
    offset_is 3B72h
    add byte [si+10],7
    path_count 30, jbe
; Turned to the camera's (x + 40, y + 112); at count 5 three type-50 shots
; at the direction and 16 either side, effect 2Ch; on at 13.
path_aim:
    offset_is 3B88h
    mov cx,[cs:12h]
    add cx,40
    mov dx,[cs:14h]
    add dx,112
    call aim_at_point
    cmp word [si+68],5
    jnz .count
    mov ah,0FFh
    mov al,32h
    mov cx,[si+42]
    mov dx,[si+46]
    mov bl,0FFh
    mov bh,[si+10]
    call spawn_object_reserve
    sub bh,16
    call spawn_object_reserve
    mov bh,[si+10]
    add bh,16
    call spawn_object_reserve
    effect 2Ch
    pop dx
    pop bx
.count:
    cmp word [si+68],13
    jb .end
    inc byte [si+64]
    mov word [si+68],0
.end:
    ret
path_until_out:
    offset_is 3BE0h
    cmp byte [si],1
    jz .step
    inc byte [si+64]
    mov word [si+68],0
.step:
    call step_direction
    ret
path_short:
    offset_is 3BF1h
    path_count 10, jb

; The history: the four places and directions moved one older, the newest
; (x + dx, y + dy) returned in CX, DX and the direction in AL.
    gap_to 3C4Eh
chain_history:
    offset_is 3C4Eh
    mov ax,[si+84]
    mov [si+88],ax
    mov ax,[si+86]
    mov [si+90],ax
    mov ax,[si+80]
    mov [si+84],ax
    mov ax,[si+82]
    mov [si+86],ax
    mov ax,[si+76]
    mov [si+80],ax
    mov ax,[si+78]
    mov [si+82],ax
    mov cx,[si+42]
    add cx,[si+34]
    mov dx,[si+46]
    add dx,[si+36]
    mov [si+76],cx
    mov [si+78],dx
    mov al,[si+94]
    mov [si+95],al
    mov al,[si+93]
    mov [si+94],al
    mov al,[si+92]
    mov [si+93],al
    mov al,[si+10]
    mov [si+92],al
    ret

; A follower: at the place and direction its leader (the record before it)
; held two frames before, its image and history; hit while the head (+22)
; was not counting down, the head loses a point (not below 0, +23 = 5) and
; service 48 is told; strength back to 100; the head's countdown kept in
; +64, +8 = 1 only while it is 0.
chain_follower:
    offset_is 3C9Dh
    call save_host_regs
    mov ax,[si-44]
    mov [si+42],ax
    mov ax,[si-42]
    mov [si+46],ax
    mov al,[si-34]
    mov [si+10],al
    mov al,[si+10]
    add al,16
    mov cl,5
    shr al,cl
    mov [si+26],al
    mov byte [si+11],0
    mov byte [si+12],0
    mov byte [si+13],0
    call chain_history
    offset_is 3CCDh
    cmp byte [si+64],0
    jnz .reset
    cmp byte [si+3],100
    jz .reset
    call parent_record
    cmp byte [di+3],0
    jz .tell
    dec byte [di+3]
    mov byte [di+23],5
.tell:
    mov ax,30h
    call call_host
.reset:
    mov byte [si+3],100
    call parent_record
    mov al,[di+23]
    mov [si+64],al
    mov byte [si+8],0
    rr OR8, rAL, rAL
    jnz .end
    mov byte [si+8],1
.end:
    offset_is 3D08h
    jmp near behave_none

; The mover with an image per eighth of the circle: image = (direction +
; 16) >> 5, the animation counters cleared, a step. The rest of the room to
; 3D38h is left to the gap.
    gap_to 3D14h
eighth_mover:
    offset_is 3D14h
    call save_host_regs
    mov al,[si+10]
    add al,16
    mov cl,5
    shr al,cl
    mov [si+26],al
    mov byte [si+11],0
    mov byte [si+12],0
    mov byte [si+13],0
    call step_direction
    offset_is 3D32h
    jmp near behave_none

%include "kt_enemy_closing.inc"

; The closing routine: the offset path's first place at (82, 207), the
; sweep, a type-23 object where it stands in direction 0, service 9 with DL
; = 7 whether or not that object was made; its own RETF.
    gap_to 3D38h
closing_sweep:
    offset_is 3D38h
    call save_host_regs
    mov word [cs:1639h],52h
    mov word [cs:163Bh],0CFh
    call sweep_notify
    closing_spawn 3D4Ch
    offset_is 3D65h
    retf
