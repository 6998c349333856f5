; The eighth stage overlay's own routines (385Fh on): nasm source placed
; after the enemy library's listing at ENEMY8's values, so that its calls
; name the library's labels. The stretches between routines (the overlay's
; data, and rooms no routine here reaches: 3C91h-3C9Fh, 3DC3h-3DD4h) are
; `gap_to`s.
;
; Only the entries' offsets are fixed; between them the routines use the
; short forms (a frame test as CMP WORD [SI+32],n with a byte immediate, an
; immediate to AX in the accumulator form, register pairs through `rr`),
; spawn types and mode bytes in two byte moves (MOV AH,FFh; MOV AL,type and
; MOV AH,m; MOV AL,n; BX in two halves the same way), and where those are
; shorter than the room to the next entry one-byte NOPs follow: one after
; the bouncer's final jump (38D6h), five before the surface routine's first
; vertical jump (3928h-392Ch), two after the shot's end jump (3C86h), two
; after the firing mode's (3D1Ah) and one after the recoil's (3D80h). The
; burst takes the encodings whose hashes decided the second stage's copy of
; it (MOV AH,FFh; MOV AL,44h and MOV BH,40h; MOV BL,FFh), which fill its
; room exactly; its second draw pushes AX before DX. The wave flyer is the
; fourth stage's side wave without its NOPs, its placement ending with a
; short jump over 39E8h's register save into the weave.
%ifnmacro offset_is
    ; assembled alone: the library before it (the tests put the library at
    ; an overlay's values before this text, which skips this block)
    %include "kt_enemy_library_listing.asm"
%endif

; The falling bouncer: freed 240 or more below the view (the call goes on);
; a rumble on frames 8 and 16; on frame 24 at the top of the view with fall
; speed 6; then it falls and bounces (speed -6 and the rumble) where it
; meets solid ground more than 80 below its last bounce.
    gap_to 385Fh
drop_bounce:
    offset_is 385Fh
    call save_host_regs
    mov ax,[si+46]
    sub ax,[cs:14h]
    js .kept
    cmp ax,strict word 240
    jb .kept
    call free_object
.kept:
    cmp word [si+32],24
    ja .fall
    jb .lead
    mov ax,[cs:14h]
    mov [si+46],ax
    mov byte [si+21],6
    jmp short .fall
.lead:
    test byte [si+32],7
    jnz .end
    jmp short .rumble
.fall:
    call fall_stop
    call fall_step
    mov ax,[si+68]
    add ax,strict word 80
    cmp ax,[si+46]
    jnb .end
    mov cx,[si+42]
    mov dx,[si+46]
    mov ax,6
    call call_host
    rr OR8, rAL, rAL
    jz .end
    mov ax,[si+46]
    mov [si+68],ax
    mov byte [si+21],0FAh
.rumble:
    mov dl,6
    mov ax,33
    call call_host
    effect 12h
    pop dx
    pop bx
.end:
    jmp near far_return
    nop

; The profiled surface: while the player falls onto the object (its point
; one frame ahead, shifted by DI = +1 or -1, within x - w - 1 .. x + w + 1
; and y - 20 .. y + 6), word +40 = the profile's height at the player's
; column and +25 = 1; on other frames both 0.
surface_profile:
    offset_is 38D7h
    call save_host_regs
    mov di,1
    jmp short surface_profile_left.probe
surface_profile_left:
    offset_is 38DFh
    call save_host_regs
    mov di,-1
.probe:
    mov ax,0
    call call_host
    mov word [si+40],0
    mov byte [si+25],0
    rr ADD16, rCX, rDI
    rr MOV16, rAX, rBX
    sub ax,8000h
    rr ADD16, rDX, rAX
    cmp bx,8000h
    jbe .end
    mov ax,[si+42]
    sub ax,[si+38]
    dec ax
    rr CMP16, rCX, rAX
    jb .end
    mov ax,[si+42]
    add ax,[si+38]
    inc ax
    rr CMP16, rCX, rAX
    ja .end
    mov word [si+40],20
    mov bx,[si+46]
    rr MOV16, rAX, rBX
    sub ax,[si+40]
    rr CMP16, rDX, rAX
    nop
    nop
    nop
    nop
    nop
.vertical:
    offset_is 392Dh
    jb .end
.below:
    offset_is 392Fh
    rr MOV16, rAX, rBX
    add ax,strict word 6
    rr CMP16, rDX, rAX
    ja .end
    push cx
    add cx,[si+38]
    sub cx,[si+42]
    add cx,2
    cmp cx,16
    jb .look
    rr MOV16, rBX, rAX
    mov ax,35
    call call_host
.look:
    rr MOV16, rBX, rCX
    shl bx,1
    mov ax,[cs:bx+3988h]
    mov [si+40],ax
    mov byte [si+25],1
    pop cx
    mov dx,[si+46]
    rr SUB16, rDX, rAX
    mov ax,41
    call call_host
.end:
    jmp near far_return

; The wave flyer: spawn id FFFFh on every frame; on its first frame (once,
; by +64) placed at the player's height on the side of the view away from
; the player; then a 32-frame weave of its vertical speed while it steps
; sideways. 39E8h is the weave alone after its own register save.
    gap_to 39A6h
wave_flyer:
    offset_is 39A6h
    call save_host_regs
    mov word [si+62],0FFFFh
    cmp byte [si+64],1
    jz weave.wave
    cmp word [si+32],1
    jnz weave.wave
    mov ax,0
    call call_host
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
    jmp short weave.wave
weave:
    offset_is 39E8h
    call save_host_regs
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
    call step_x
    jmp near far_return

; The burst ends: the drop, the burst, the new type, effect 1Bh; or the drop,
; mode 1/1, the burst.
die_burst_type18_20:
    offset_is 3A1Dh
    call save_host_regs
    call drop_carried
    call burst_fragments
    call become_type18_20
    effect 1Bh
    pop dx
    pop bx
    retf
die_burst_type21:
    offset_is 3A39h
    call save_host_regs
    call drop_carried
    call burst_fragments
    call become_type21
    effect 1Bh
    pop dx
    pop bx
    retf

; On frame 10: mode 2/2 and strength 5.
mode_at_10:
    offset_is 3A55h
    call save_host_regs
    cmp word [si+32],10
    jnz .end
    mov ah,2
    mov al,2
    call set_mode
    mov byte [si+3],5
.end:
    jmp near far_return
idle:
    offset_is 3A6Ch
    jmp near far_return

; The patrol: turns about every 64 frames and where the ground ends; on
; frames 7, 15, 23 ... of its cycle with the player at most 15 ahead inside a
; band of 32 it keeps its counter in +68 and goes to mode 3/3 (the strike).
patrol:
    offset_is 3A6Fh
    call save_host_regs
    call fall_stop
    call fall_step
    and word [si+32],3Fh
    jnz .probe
    add byte [si+10],80h
    jmp short .band
.probe:
    mov al,[si+10]
    push ax
    call probe_ahead
    pop ax
    cmp al,[si+10]
    jz .band
    mov word [si+32],0
.band:
    mov ax,strict word 32
    call player_in_band_ahead
    cmp ax,strict word 0FFFFh
    jz .step
    cmp ax,strict word 15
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
    call step_x
    jmp near far_return

; The strike: from frame 6 the strike's box, on frame 10 mode 2/2, the
; patrol's counter back and the walking box.
strike:
    offset_is 3AC4h
    call save_host_regs
    call fall_stop
    call fall_step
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
    mov ax,[si+68]
    mov [si+32],ax
    mov byte [si+27],0
    mov byte [si+28],0
    mov byte [si+38],4
    mov byte [si+40],38
.end:
    jmp near far_return
die_burst:
    offset_is 3B09h
    call save_host_regs
    call drop_carried
    mov ah,1
    mov al,1
    call set_mode
    call burst_fragments
    retf

; The burst: nine type-68 fragments from the object's place, four with drawn
; directions and speeds, five fixed; the object stopped; effect 17h.
%include "kt_enemy_burst.inc"

burst_fragments:
    burst_body 3B1Ah, 44h, 1

; The fragment: on its first frame a pattern below 4; it falls and moves.
fragment:
    offset_is 3B9Fh
    call save_host_regs
    call fall_stop
    call fall_step
    cmp word [si+32],1
    jnz .move
    mov dh,4
    mov ax,23
    call call_host
    mov [si+12],dl
.move:
    call step_direction
    jmp near far_return

; A walker that faces the player on its first frame, rising by 8 while +6 is 1.
face_walker:
    offset_is 3BBFh
    call save_host_regs
    call fall_stop
    call fall_step
    call face_player_first_frame
    cmp byte [si+6],1
    jnz .step
    mov word [si+36],0FFF8h
.step:
    call step_x
    jmp near far_return

; Class 4 or 5 by the frame's parity, +9 set above pattern 60.
parity_class:
    offset_is 3BDCh
    call save_host_regs
    mov ax,[si+32]
    and ax,strict word 1
    or al,4
    mov [si+1],al
    mov byte [si+9],0
    cmp byte [si+12],60
    jbe .end
    inc byte [si+9]
.end:
    jmp near far_return

; A faller that goes to mode 1/1 every 32 frames.
timed_faller:
    offset_is 3BFAh
    call save_host_regs
    call fall_stop
    call fall_step
    and word [si+32],1Fh
    jnz .end
    mov ah,1
    mov al,1
    call set_mode
.end:
    jmp near far_return

; The watching walker: every 16 frames mode 1/1 when the player is ahead
; inside a band of 40; it walks and turns at edges.
watch_walker:
    offset_is 3C13h
    call save_host_regs
    call fall_stop
    call fall_step
    and word [si+32],0Fh
    jnz .walk
    mov ax,strict word 40
    call player_in_band_ahead
    cmp ax,strict word 0FFFFh
    jz .walk
    mov ah,1
    mov al,1
    call set_mode
.walk:
    call probe_ahead
    call step_x
    jmp near far_return

; One type-75 shot on frame 13, 12 ahead and 12 above, with effect 14h;
; mode 0/0 on frame 20.
shoot_once:
    offset_is 3C3Dh
    call save_host_regs
    call fall_stop
    call fall_step
    cmp word [si+32],13
    jnz .later
    mov ah,0FFh
    mov al,4Bh
    mov cx,[si+42]
    mov dx,12
    call offset_x_by_facing
    mov dx,[si+46]
    sub dx,12
    mov bl,0FFh
    mov bh,[si+10]
    call spawn_object
    effect 14h
    pop dx
    pop bx
.later:
    cmp word [si+32],20
    jnz .end
    mov ah,0
    mov al,0
    call set_mode
.end:
    jmp near far_return
    nop
    nop

; A mover along its direction.
direction_mover:
    offset_is 3C88h
    call save_host_regs
    call step_direction
    jmp near far_return
    gap_to 3CA0h

; The circling foe's three modes. Each blinks by its strength, writes the
; marker record and goes to mode 2/2 (the recoil) when its strength changed.
; Circling: turns by 8 and moves; one in sixteen goes to mode 1/1.
circle_mode:
    offset_is 3CA0h
    call save_host_regs
    call blink_by_strength
    call set_mark
    add byte [si+10],8
    call step_direction
    mov dh,16
    mov ax,23
    call call_host
    rr OR8, rDL, rDL
    jnz .watch
    mov ah,1
    mov al,1
    call set_mode
.watch:
    call strength_watch
    jmp near far_return

; Firing: type-75 shots straight left 30 below it on frames 10, 15 and 20,
; effect 1Ch with each; mode 0/0 from pattern 22.
fire_mode:
    offset_is 3CC9h
    call save_host_regs
    call blink_by_strength
    call set_mark
    mov ax,[si+32]
    cmp ax,strict word 10
    jz .fire
    cmp ax,strict word 15
    jz .fire
    cmp ax,strict word 20
    jnz .pattern
.fire:
    mov ah,0FFh
    mov al,4Bh
    mov cx,[si+42]
    mov dx,[si+46]
    add dx,30
    mov bh,0C0h
    mov bl,0FFh
    call spawn_object
    effect 1Ch
    pop dx
    pop bx
.pattern:
    cmp byte [si+12],22
    jb .watch
    mov ah,0
    mov al,0
    call set_mode
.watch:
    call strength_watch
    jmp near far_return
    nop
    nop

; Recoil: on frame 1 a quarter of the way from the marked point to (58, 59)
; as the step, applied to the position on frames 1 and 2; on frame 3 at the
; home point (camera x + 50, camera y + 77) facing 96, mode 0/0.
recoil_mode:
    offset_is 3D1Ch
    call save_host_regs
    call blink_by_strength
    call set_mark
    cmp word [si+32],1
    jnz .move
    mov ax,[cs:3E45h]
    sub ax,[cs:3E41h]
    sar ax,2
    mov [si+68],ax
    mov ax,[cs:3E47h]
    sub ax,[cs:3E43h]
    sar ax,2
    mov [si+70],ax
.move:
    mov ax,[si+68]
    add [si+42],ax
    mov ax,[si+70]
    add [si+46],ax
    cmp word [si+32],3
    jb .watch
    mov ax,[cs:12h]
    add ax,50
    mov [si+42],ax
    mov ax,[cs:14h]
    add ax,77
    mov [si+46],ax
    mov byte [si+10],96
    mov ah,0
    mov al,0
    call set_mode
.watch:
    call strength_watch
    jmp near far_return
    nop

; Mode 2/2 when the strength differs from the one last seen (not while
; that is 0); the strength kept in +64.
strength_watch:
    offset_is 3D81h
    cmp byte [si+64],0
    jz .keep
    mov al,[si+64]
    cmp al,[si+3]
    jz .keep
    mov ah,2
    mov al,2
    call set_mode
.keep:
    mov al,[si+3]
    mov [si+64],al
    ret

; The marker record: no steps yet, the target 18 above the object, the
; start at (58, 59).
set_mark:
    offset_is 3D9Dh
    mov byte [cs:3E40h],0
    mov ax,[si+42]
    mov [cs:3E41h],ax
    mov ax,[si+46]
    sub ax,18
    mov [cs:3E43h],ax
    mov word [cs:3E45h],58
    mov word [cs:3E47h],59
    ret
    gap_to 3DD5h

; The follower: from the marker's current point a step towards its target,
; a sixteenth for the first two steps, an eighth up to the seventh, then a
; half (arithmetic shifts); the new point and the step count kept.
follow_mark:
    offset_is 3DD5h
    call save_host_regs
    mov ax,[cs:3E45h]
    mov [si+42],ax
    mov ax,[cs:3E47h]
    mov [si+46],ax
    mov word [si+44],0
    mov word [si+48],0
    mov cx,[cs:3E41h]
    sub cx,[cs:3E45h]
    mov dx,[cs:3E43h]
    sub dx,[cs:3E47h]
    mov al,[cs:3E40h]
    cmp al,2
    jb .sixteenth
    cmp al,6
    ja .half
    sar cx,3
    sar dx,3
    jmp short .add
.sixteenth:
    sar cx,4
    sar dx,4
    jmp short .add
.half:
    sar cx,1
    sar dx,1
.add:
    add [si+42],cx
    add [si+46],dx
    mov ax,[si+42]
    mov [cs:3E45h],ax
    mov ax,[si+46]
    mov [cs:3E47h],ax
    inc byte [cs:3E40h]
    jmp near far_return
    gap_to 3E49h

; The edge spawner: every 64 frames, until the closing, a type-71 object at
; (camera x + 80, camera y + 160) heading left, with eight records free.
edge_spawner:
    offset_is 3E49h
    call save_host_regs
    and word [si+32],3Fh
    jnz .end
    cmp byte [cs:3E9Fh],1
    jz .end
    mov ah,0FFh
    mov al,47h
    mov cx,[cs:12h]
    add cx,80
    mov dx,[cs:14h]
    add dx,160
    mov bh,0C0h
    mov bl,0FFh
    call spawn_object_reserve
.end:
    jmp near far_return

%include "kt_enemy_closing.inc"

; The closing: the large objects notified, a type-23 object at its place,
; service 9, the edge spawner stopped.
closing:
    offset_is 3E79h
    call save_host_regs
    call sweep_notify
    closing_spawn 3E7Fh
    mov byte [cs:3E9Fh],1
    retf
    offset_is 3E9Fh
