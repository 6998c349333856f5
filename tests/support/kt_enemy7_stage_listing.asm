; The seventh stage overlay's own routines (32FBh on): nasm source placed
; after the enemy library's listing at ENEMY7's values, so that its calls
; name the library's labels. Routines not held yet are `gap_to`s.
;
; No code hash of this overlay is known here, so each encoding is the one
; that exactly fills the room between the routines' offsets: the ends are
; near JMPs back to the lone RETF at 09B8h (E9h, three bytes); tests of the
; frame counter against a byte value use the sign-extended form
; (CMP WORD [SI+32],imm8, four bytes, as 34FCh's room of 43 bytes needs);
; the contact test of 331Ch compares AX in the accumulator form
; (CMP AX,1 as 3D 01 00); a type and parent pair is loaded with two byte
; moves, AL first (34D0h's 18 bytes hold MOV AL; MOV AH, not MOV AX); mode
; bytes with MOV AH,n; MOV AL,n.
%ifnmacro offset_is
    ; assembled alone: the library before it (the tests put the library at
    ; an overlay's values before this text, which skips this block)
    %include "kt_enemy_library_listing.asm"
%endif

; Turns into type 18, 19 or 20 from frame 10 (effect 1Bh); steps by its
; direction every frame, the new record included.
    gap_to 32FBh
to_type18_20:
    offset_is 32FBh
    call save_host_regs
    cmp word [si+32],10
    jb .step
    call become_type18_20
    offset_is 3307h
    effect 1Bh
    pop dx
    pop bx
.step:
    offset_is 3316h
    call step_direction
    offset_is 3319h
    jmp near 9B8h

; The dropping platform: a contact starts a 20-frame countdown (+64 = 1,
; +65 = 20), which switches gravity on when it reaches 0.
    gap_to 331Ch
drop_platform:
    offset_is 331Ch
    call save_host_regs
    call fall_stop
    call fall_step
    call hit_player
    offset_is 3328h
    cmp ax,strict word 1
    jnz .count
    cmp byte [si+64],1
    jz .count
    mov byte [si+64],1
    mov byte [si+65],20
.count:
    offset_is 333Bh
    cmp byte [si+64],1
    jnz .end
    dec byte [si+65]
    jnz .end
    mov byte [si+4],1
.end:
    offset_is 334Ah
    jmp near 9B8h

; The hopping walker: walks, every 32 frames (or when blocked) turns and
; hops (F2h) into mode 1, which lands at the take-off height in mode 0.
%include "kt_enemy_hop.inc"

hop_walk:
    hop_pair 334Dh, 3387h, 9B8h

; Falls; mode 1 when the player is 50 or less away in a band of 32.
wake_at_50:
    offset_is 33BCh
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 33C5h
    mov ax,32
    call player_in_band
    offset_is 33CBh
    cmp ax,strict word 0FFFFh
    jz .end
    cmp ax,strict word 50
    ja .end
    mov ah,1
    mov al,1
    call set_mode
.end:
    offset_is 33DCh
    jmp near 9B8h

; The walker that reacts to a player ahead in a band of 32: below 30 with
; service 20's consent (AX = 1) it hops back (FDh, turned, mode 3); else at
; 18 or less it jumps at the player (F8h, mode 2). The steps end 7 bytes
; before the next routine: NOPs fill the room.
react_ahead:
    offset_is 33DFh
    call save_host_regs
    call fall_stop
    call fall_step
    call probe_ahead
    call step_x
    offset_is 33EEh
    mov ax,32
    call player_in_band_ahead
    offset_is 33F4h
    cmp ax,strict word 30
    jnb .jump
    push ax
    mov ax,20
    call call_host
    offset_is 3400h
    cmp ax,strict word 1
    pop ax
    jnz .jump
    dec word [si+46]
    mov byte [si+21],0FDh
    add byte [si+10],80h
    mov ah,3
    mov al,3
    call set_mode
    offset_is 3418h
    jmp short .end
.jump:
    offset_is 341Ah
    cmp ax,strict word 18
    ja .end
    dec word [si+46]
    mov byte [si+21],0F8h
    mov ah,2
    mov al,2
    call set_mode
.end:
    offset_is 342Dh
    jmp near 9B8h
    times 7 nop

; Land, face the player, take mode 0 (3437h) or 4 (345Ah); step.
    offset_is 3437h
land_mode0:
    offset_is 3437h
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3440h
    cmp byte [si+7],1
    jnz .step
    call face_player
    offset_is 3449h
    mov byte [si+21],0
    mov ah,0
    mov al,0
    call set_mode
.step:
    offset_is 3454h
    call step_x
    offset_is 3457h
    jmp near 9B8h
land_mode4:
    offset_is 345Ah
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3463h
    cmp byte [si+7],1
    jnz .step
    call face_player
    offset_is 346Ch
    mov byte [si+21],0
    mov ah,4
    mov al,4
    call set_mode
.step:
    offset_is 3477h
    call step_x
    offset_is 347Ah
    jmp near 9B8h

; The burst shooter: one type-43h shot ahead (x + 4 or x - 4 by the facing)
; with effect 25h on frames 9 to 27 divisible by 3; mode 0 from 30.
burst_shooter:
    offset_is 347Dh
    call save_host_regs
    call fall_stop
    call fall_step
    offset_is 3486h
    mov ax,[si+32]
    cmp ax,strict word 30
    jnb .mode
    cmp ax,strict word 6
    jbe .mode
    mov cl,3
    div cl
    rr OR8, rAH, rAH
    jnz .mode
    mov al,43h
    mov ah,0FFh
    mov cx,[si+42]
    mov dx,4
    call offset_x_by_facing
    offset_is 34A8h
    mov dx,[si+46]
    mov bl,0FFh
    mov bh,[si+10]
    call spawn_object_reserve
    offset_is 34B3h
    effect 25h
    offset_is 34C0h
    pop dx
    pop bx
.mode:
    offset_is 34C2h
    cmp word [si+32],30
    jb .end
    rr XOR16, rAX, rAX
    call set_mode
.end:
    offset_is 34CDh
    jmp near 9B8h

; End routine: drops what it carries and becomes type 42h facing 128.
become_type42:
    offset_is 34D0h
    call save_host_regs
    call drop_carried
    offset_is 34D6h
    mov al,42h
    mov ah,0FFh
    call change_type
    offset_is 34DDh
    add byte [si+10],80h
    offset_is 34E1h
    retf

; Walks on ground, flies by its direction in the air; 34E8h enters at the
; gravity step.
walk_or_fly:
    offset_is 34E2h
    call save_host_regs
    call fall_stop
walk_or_fly_inner:
    offset_is 34E8h
    call fall_step
    cmp byte [si+7],1
    jnz .air
    call step_x
    offset_is 34F4h
    jmp short .end
.air:
    call step_direction
.end:
    offset_is 34F9h
    jmp near 9B8h

; The swerver: a random x and the aim on frame 1; on frames 20-31 its
; direction turns by 8 towards 0.
swerver:
    offset_is 34FCh
    call save_host_regs
    call random_x_first_frame
    call aim_player_first_frame
    offset_is 3505h
    cmp word [si+32],20
    jb .step
    cmp word [si+32],31
    ja .step
    offset_is 3511h
    cmp byte [si+10],80h
    jb .down
    add byte [si+10],8
    jmp short .step
.down:
    offset_is 351Dh
    sub byte [si+10],8
.step:
    offset_is 3521h
    call step_direction
    offset_is 3524h
    jmp near 9B8h

; The walker that answers hits: every hit (strength not 100) gives mode 1
; and the strength back; it steps on. Then the one that holds still: a hit
; restarts the count at 1; from 60 mode 0.
%include "kt_enemy_flinch.inc"

    gap_to 3527h
hit_walker:
    flinch_pair 3527h, 354Dh, 9B8h

; The jumpers: each entry loads its jump speed into DL; the waiting ones
; start when the player is 15 or less away in a band of 192, the others at
; once. The start height is taken on frame 1 (35B8h: its store); back at or
; below it they jump again (effect 28h).
jumper_wait_17:
    offset_is 3575h
    call save_host_regs
    mov dl,0EFh
    jmp short jumper_wait
jumper_wait_20:
    offset_is 357Ch
    call save_host_regs
    mov dl,0ECh
    jmp short jumper_wait
jumper_now_17:
    offset_is 3583h
    call save_host_regs
    mov dl,0EFh
    jmp short jumper_now
jumper_now_20:
    offset_is 358Ah
    call save_host_regs
    mov dl,0ECh
    jmp short jumper_now
jumper_wait:
    offset_is 3591h
    cmp byte [si+64],1
    jz jumper_now
    push dx
    mov ax,0C0h
    call player_in_band
    offset_is 359Eh
    pop dx
    cmp ax,strict word 0FFFFh
    jz jumper_end
    cmp ax,strict word 15
    ja jumper_end
    mov byte [si+64],1
    mov word [si+32],1
jumper_now:
    offset_is 35B2h
    cmp word [si+32],1
    jnz jumper_test
jumper_start:
    offset_is 35B8h
    mov ax,[si+46]
    mov [si+68],ax
jumper_test:
    offset_is 35BEh
    mov ax,[si+46]
    cmp ax,[si+68]
    jb jumper_fall
    mov [si+21],dl
    offset_is 35C9h
    effect 28h
    pop dx
    pop bx
jumper_fall:
    offset_is 35D8h
    call fall_stop
    call fall_step
jumper_end:
    offset_is 35DEh
    jmp near 9B8h

; Stands; mode 1 when the player is 25 or less away in a band of 192.
wake_at_25:
    offset_is 35E1h
    call save_host_regs
    push dx
    mov ax,0C0h
    call player_in_band
    offset_is 35EBh
    pop dx
    cmp ax,strict word 0FFFFh
    jz .end
    cmp ax,strict word 25
    ja .end
    mov ah,1
    mov al,1
    call set_mode
.end:
    offset_is 35FDh
    jmp near 9B8h

; The thrower: at pattern 5 with +13 = 2 two type-4Bh objects at (x, y - 20)
; thrown up (fall speed F6h) at directions 20h and E0h, effect 19h; +8/+9
; follow the pattern (1 while it is 4-6); mode 0 from 25.
thrower:
    offset_is 3600h
    call save_host_regs
    cmp byte [si+12],5
    jnz .flags
    cmp byte [si+13],2
    jnz .flags
    mov al,4Bh
    mov ah,0FFh
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,20
    mov bh,20h
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 3623h
    mov bh,0F6h
    call child_set_vspeed
    offset_is 3628h
    mov bh,0E0h
    call spawn_object_reserve
    offset_is 362Dh
    mov bh,0F6h
    call child_set_vspeed
    offset_is 3632h
    effect 19h
    offset_is 363Fh
    pop dx
    pop bx
.flags:
    offset_is 3641h
    mov byte [si+8],0
    mov byte [si+9],0
    cmp byte [si+12],3
    jbe .mode
    cmp byte [si+12],7
    jnb .mode
    mov byte [si+8],1
    mov byte [si+9],1
.mode:
    offset_is 365Dh
    cmp word [si+32],25
    jb .end
    mov ah,0
    mov al,0
    call set_mode
.end:
    offset_is 366Ah
    jmp near 9B8h

; Falls and moves by its direction.
fall_mover:
    offset_is 366Dh
    call save_host_regs
    call fall_stop
    call fall_step
    call step_direction
    offset_is 3679h
    jmp near 9B8h

; Waits on pattern 1 while the gate byte at 36ACh is free: a draw of 3
; each such frame, 2 gives mode 1 and holds the gate. The steps end two
; bytes before the gate: NOPs fill the room.
gate_wait:
    offset_is 367Ch
    call save_host_regs
    cmp byte [si+12],1
    jnz .end
    cmp byte [cs:36ACh],1
    jz .end
    mov dh,3
    mov ax,23
    call call_host
    offset_is 3695h
    cmp dl,2
    jnz .end
    mov ah,1
    mov al,1
    call set_mode
    offset_is 36A1h
    mov byte [cs:36ACh],1
.end:
    offset_is 36A7h
    jmp near 9B8h
    times 2 nop
    gap_to 36ADh

; The gated sequence: +8 = 1 and effect 29h at frame 20, two type-30h
; children at (x - 4, y - 6) and (x + 5, y - 6) at 35, each given a draw of
; 16 as its phase (+64), +8 = 0 at 46; pattern 42 or more ends it (mode 0)
; and frees the gate.
gate_sequence:
    offset_is 36ADh
    call save_host_regs
    cmp word [si+32],20
    jnz .at46
    mov byte [si+8],1
    effect 29h
    offset_is 36C7h
    pop dx
    pop bx
.at46:
    offset_is 36C9h
    cmp word [si+32],46
    jnz .at35
    mov byte [si+8],0
.at35:
    offset_is 36D3h
    cmp word [si+32],35
    jnz .ends
    mov al,30h
    mov ah,0FFh
    mov cx,[si+42]
    sub cx,4
    mov dx,[si+46]
    sub dx,6
    mov bh,0FFh
    mov bl,0FFh
    call spawn_object_reserve
    offset_is 36F0h
    pusha
    push ds
    push es
    mov dh,10h
    mov ax,23
    call call_host
    offset_is 36FBh
    rr MOV8, rAL, rDL
    mov bx,40h
    call 579h
    offset_is 3703h
    pop es
    pop ds
    popa
    mov cx,[si+42]
    add cx,5
    call spawn_object_reserve
    offset_is 370Fh
    pusha
    push ds
    push es
    mov dh,10h
    mov ax,23
    call call_host
    offset_is 371Ah
    rr MOV8, rAL, rDL
    mov bx,40h
    call 579h
    offset_is 3722h
    pop es
    pop ds
    popa
.ends:
    offset_is 3725h
    cmp byte [si+12],42
    jb .end
    mov ah,0
    mov al,0
    call set_mode
    offset_is 3732h
    mov byte [cs:36ACh],0
.end:
    offset_is 3738h
    jmp near 9B8h

; The closing routine: frees the gate; with exactly one active record among
; the first five service 9 (DL = 7), +15 = 24, the sweep and a type-17h
; object at its place; otherwise the drop, type 21 and service 15 (DX = 4).
; Its own RETF.
closing:
    offset_is 373Bh
    call save_host_regs
    mov byte [cs:36ACh],0
    push bp
    mov al,0
    mov bp,[cs:0Eh]
    mov cx,5
.sum:
    offset_is 374Fh
    add al,[ds:bp+2]
    add bp,strict word 128
    offset_is 3757h
    loop .sum
    pop bp
    cmp al,1
    jnz .other
    mov dl,7
    mov ax,9
    call call_host
    offset_is 3766h
    mov byte [si+15],18h
    call sweep_notify
    offset_is 376Dh
    mov al,17h
    mov ah,0FFh
    mov cx,[si+42]
    mov dx,[si+46]
    mov bh,0
    mov bl,0FFh
    call spawn_object
    offset_is 377Eh
    jmp short .end
.other:
    offset_is 3780h
    call drop_carried
    offset_is 3783h
    call become_type21
    offset_is 3786h
    push dx
    mov dx,4
    mov ax,15
    call call_host
    offset_is 3790h
    pop dx
.end:
    offset_is 3791h
    retf

; A child of the sequence: each frame the next of the 16 directions of the
; table at 37BFh from its phase (+64), the step, and mode and image from the
; top two bits of its x fraction.
cycle_child:
    offset_is 3792h
    call save_host_regs
    mov al,[si+64]
    and ax,strict word 0Fh
    mov bp,37BFh
    rr ADD16, rBP, rAX
    mov al,[cs:bp]
    mov [si+10],al
    call step_direction
    offset_is 37AAh
    inc byte [si+64]
    mov dx,[si+44]
    xchg dh,dl
    shr dl,6
    rr MOV8, rAL, rDL
    rr MOV8, rAH, rDL
    call set_mode
    offset_is 37BCh
    jmp near 9B8h
    gap_to 37BFh
