; The tenth stage overlay's own routines (36F5h-401Fh): nasm source placed
; after the enemy library's listing at ENEMY10's values, so that its calls
; name the library's labels. The routines not yet translated are left out
; (`gap_to`).
;
; The forms where the description leaves them open are those that exactly
; fill the room between the stated return offsets: the mode bytes by MOV
; AH,n; MOV AL,n (AH first), a byte shift through AL (MOV AL,[SI+19]; SHL
; AL,1; MOV [SI+19],AL, which the room from 39FCh to 3A0Ch takes twice),
; the delayed aim's tests as CMP WORD [SI+68],imm8 (sign-extended) with the
; count's decrement before the aim, the levelling through AL, and the
; marker's colour as the library's blinking sets it (MOV BYTE [SI+29],14;
; MOV AX,[SI+32]; TEST AX,1; JZ; MOV BYTE [SI+29],15) with its effect in
; the library's order (PUSH BX; PUSH DX; MOV DH,0; MOV AX,12; MOV BX,21h),
; which fill 3B81h-3BA5h. Every
; routine ends with the near JMP to the lone RETF at 0A6Ch.
%ifnmacro offset_is
    ; assembled alone: the library before it (the tests put the library at
    ; an overlay's values before this text, which skips this block)
    %include "kt_enemy_library_listing.asm"
%endif
%include "kt_enemy_text.inc"

; The texts' offsets (the English build passes its own), and BL of the
; dialogue's fourth call.
%ifndef DIALOGUE1
%define DIALOGUE1 403Fh
%define DIALOGUE2 4375h
%define DIALOGUE3 407Ah
%define DIALOGUE4 43E1h
%define DIALOGUE4_BL 02h
%define DIALOGUE5 409Ah
%define DIALOGUE6 43E7h
%define DIALOGUE7 41E3h
%define DIALOGUE8 4416h
%define DIALOGUE9 4266h
%define CLOSING1 4482h
%define CLOSING2 430Dh
%define CLOSING3 4445h
%endif
; One text through service 34 with the registers kept (the text's SI,
; DI, BH, BL, CX, DX).
%macro text_call 6
    pusha
    push ds
    push es
    text_row %1, %2, %3, %4, %5, %6
%endmacro
%macro text_done 0
    pop es
    pop ds
    popa
%endmacro
; Effect n up to its call, the pops following it: the library's `effect`.
; An object of type 23 (17h) at the closing object's place: the shared
; closing's `leave_type23`.
%include "kt_enemy_closing.inc"

; The jump-in and dialogue: effect 21h on frame 3; from pattern 52 an arc
; (F3h up at 52, one slower a frame); at 60 mode 1/1 and nine texts.
    gap_to 36F5h
jump_in_dialogue:
    offset_is 36F5h
    call save_host_regs
    offset_is 36F8h
    cmp word [si+32],3
    jnz .arc
    effect 21h
    offset_is 370Bh
    pop dx
    pop bx
.arc:
    cmp byte [si+12],52
    jnb .from52
    jmp near dialogue_finish
.from52:
    jnz .rise
    mov byte [si+21],0F3h
.rise:
    mov al,[si+21]
    inc byte [si+21]
    cbw
    add [si+46],ax
    cmp byte [si+12],60
    jnb .talk
    jmp near dialogue_finish
.talk:
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3736h
    mov byte [si+24],1
    mov byte [si+8],1
    sub word [si+42],2
    offset_is 3742h
    text_call DIALOGUE1, 0014h, 02h, 0Eh, 000Ah, 0303h
    offset_is 375Fh
    text_done
    text_call DIALOGUE2, 0032h, 03h, 12h, 0002h, 0103h
    offset_is 377Fh
    text_done
    text_call DIALOGUE3, 0014h, 01h, 0Fh, 0008h, 0303h
    offset_is 379Fh
    text_done
    text_call DIALOGUE4, 0032h, 01h, DIALOGUE4_BL, 0022h, 0103h
    offset_is 37BFh
    text_done
    text_call DIALOGUE5, 0014h, 03h, 12h, 0002h, 0303h
    offset_is 37DFh
    text_done
    text_call DIALOGUE6, 0032h, 02h, 0Eh, 000Ah, 0103h
    offset_is 37FFh
    pop es
; The dialogue's last three texts, entered with a saved DS above the
; eight words of a PUSHA on the stack.
dialogue_last_three:
    offset_is 3800h
    pop ds
    popa
    text_call DIALOGUE7, 0014h, 02h, 12h, 0002h, 0303h
    offset_is 381Fh
    text_done
    text_call DIALOGUE8, 0032h, 02h, 0Bh, 0010h, 0103h
    offset_is 383Fh
    text_done
    text_call DIALOGUE9, 0014h, 03h, 12h, 0002h, 0303h
    offset_is 385Fh
    text_done
dialogue_finish:
    offset_is 3862h
    jmp near far_return

; The hover flyer: a new target on frame 1 and every 32 (none in frames
; with AND 1Fh = 31), or mode 2/2 at rest on a draw of 0; speed by the
; distance from view x 44; a wobble; a step out of view x 12-75 cancelled.
hover_flyer:
    offset_is 3865h
    call save_host_regs
    offset_is 3868h
    call blink_by_strength
    offset_is 386Bh
    mov ax,[si+32]
    cmp ax,1
    jz .decide
    and ax,1Fh
    cmp ax,0
    jz .decide
    cmp ax,30
    jbe .move
    jmp near .end
.decide:
    mov dh,4
    mov ax,strict word 23
    call call_host
    offset_is 388Bh
    or dl,dl
    jz .leave
    mov cx,[cs:0012h]
    mov ax,cx
    add ax,40
    mov bx,10
    cmp ax,[si+42]
    jb .target
    mov bx,70
.target:
    add cx,bx
    mov dh,100
    mov ax,strict word 23
    call call_host
    offset_is 38AEh
    mov dh,0
    add dx,[cs:0014h]
    add dx,50
    call aim_at_point
    offset_is 38BBh
    mov al,[si+10]
    mov [si+64],al
    jmp short .move
.leave:
    mov ah,2
    mov al,2
    call set_mode
    offset_is 38CAh
    mov byte [si+8],0
    jmp short .stop
.move:
    mov ax,[si+42]
    sub ax,[cs:0012h]
    sub ax,44
    jns .right
    neg ax
.right:
    shr al,1
    mov ah,25
    sub ah,al
    mov [si+19],ah
    mov al,[si+64]
    mov [si+10],al
    call step_direction
    offset_is 38F1h
    call face_player
    offset_is 38F4h
    mov bx,[si+32]
    and bx,1Eh
    mov ax,[cs:bx+392Fh]
    add [si+46],ax
    mov cx,[si+42]
    add cx,[si+34]
    mov bx,[cs:0012h]
    add bx,12
    cmp cx,bx
    jb .stop
    mov bx,[cs:0012h]
    add bx,75
    cmp cx,bx
    ja .stop
    jmp short .end
.stop:
    mov word [si+34],0
    mov word [si+36],0
.end:
    offset_is 392Ch
    jmp near far_return
    offset_is 392Fh

; The ring launcher: effect 2Bh every frame; on frame 76 eight objects of
; type 34h from 16 above it, directions 0, 32, ..., 224, delays 0, 4,
; ..., 28 in +68, and effect 2Ch; from pattern 79 mode 1/1.
    gap_to 394Fh
ring_launcher:
    offset_is 394Fh
    call save_host_regs
    offset_is 3952h
    call blink_by_strength
    offset_is 3955h
    effect 2Bh
    offset_is 3962h
    pop dx
    pop bx
    mov ax,[si+32]
    cmp ax,76
    jnz .pattern
    mov ax,0FF34h
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,16
    mov bx,00FFh
    call spawn_object_reserve
    offset_is 397Eh
    mov word [di+68],0
    mov bh,32
    call spawn_object_reserve
    offset_is 3988h
    mov word [di+68],4
    mov bh,64
    call spawn_object_reserve
    offset_is 3992h
    mov word [di+68],8
    mov bh,96
    call spawn_object_reserve
    offset_is 399Ch
    mov word [di+68],12
    mov bh,128
    call spawn_object_reserve
    offset_is 39A6h
    mov word [di+68],16
    mov bh,160
    call spawn_object_reserve
    offset_is 39B0h
    mov word [di+68],20
    mov bh,192
    call spawn_object_reserve
    offset_is 39BAh
    mov word [di+68],24
    mov bh,224
    call spawn_object_reserve
    offset_is 39C4h
    mov word [di+68],28
    effect 2Ch
    offset_is 39D6h
    pop dx
    pop bx
.pattern:
    cmp byte [si+12],79
    jb .end
    mov ah,1
    mov al,1
    call set_mode
    offset_is 39E5h
    mov byte [si+8],1
.end:
    offset_is 39E9h
    jmp near far_return

; The mover that speeds up: from frame 5 mode 1/1 with both speed factors
; doubled; a step every frame.
speed_up:
    offset_is 39ECh
    call save_host_regs
    offset_is 39EFh
    cmp word [si+32],5
    jb .step
    mov ah,1
    mov al,1
    call set_mode
    offset_is 39FCh
    mov al,[si+19]
    shl al,1
    mov [si+19],al
    mov al,[si+20]
    shl al,1
    mov [si+20],al
.step:
    call step_direction
    offset_is 3A0Fh
    jmp near far_return

; The delayed aim: +68 frames still, then service 28 from its own place
; once (+68 = FFFFh from then on) and a step every frame.
delayed_aim:
    offset_is 3A12h
    call save_host_regs
    offset_is 3A15h
    cmp word [si+68],0FFFFh
    jz .step
    cmp word [si+68],0
    jz .aim
    dec word [si+68]
    jmp short .end
.aim:
    mov cx,[si+42]
    mov dx,[si+46]
    mov ax,strict word 28
    call call_host
    offset_is 3A32h
    mov [si+10],dl
    mov word [si+68],0FFFFh
.step:
    call step_direction
.end:
    offset_is 3A3Dh
    jmp near far_return

; The pause: from frame 18 mode 2/2, facing the player.
pause_then_leave:
    offset_is 3A40h
    call save_host_regs
    offset_is 3A43h
    cmp word [si+32],18
    jb .end
    mov ah,2
    mov al,2
    call set_mode
    offset_is 3A50h
    call face_player
.end:
    offset_is 3A53h
    jmp near far_return


; The column jumper: effect 28h on even frames; frames 1-9 a shake about
; its x of frame 1, then one of five view columns a frame; from frame 80
; mode 2/2 on a draw of 0 of 15.
column_jumper:
    offset_is 3A56h
    call save_host_regs
    offset_is 3A59h
    mov ax,[si+32]
    test ax,strict word 1
    jnz .odd
    effect 28h
    offset_is 3A6Eh
    pop dx
    pop bx
.odd:
    call blink_by_strength
    offset_is 3A73h
    cmp word [si+32],1
    jnz .flags
    mov ax,[si+42]
    mov [si+72],ax
.flags:
    mov byte [si+9],0
    mov byte [si+8],0
    cmp word [si+32],10
    jnb .jump
    mov ax,[si+32]
    mov bx,[si+72]
    test ax,strict word 1
    jnz .left
    add bx,ax
    jmp short .shaken
.left:
    sub bx,ax
.shaken:
    mov [si+42],bx
    jmp short .face
.jump:
    mov al,[si+64]
    mov bl,17
    mul bl
    add ax,[cs:0012h]
    add ax,6
    mov [si+42],ax
    add byte [si+64],3
    cmp byte [si+64],4
    jbe .column
    sub byte [si+64],5
.column:
    mov ax,[si+32]
    cmp ax,80
    jb .face
    mov dh,15
    mov ax,strict word 23
    call call_host
    offset_is 3AD3h
    or dl,dl
    jnz .face
    mov ah,2
    mov al,2
    call set_mode
    offset_is 3ADEh
    mov byte [si+8],1
.face:
    call face_player
    offset_is 3AE5h
    jmp near far_return

; The row and the spread: on frame 5 four objects of type 35h across
; view y 112 from view x 14, 17 apart; on frame 18 three of type 37h
; from 30 above it at d - 32, d, d + 32; +9 = 1 from frame 5; from
; pattern 45 mode 1/1.
row_and_spread:
    offset_is 3AE8h
    call save_host_regs
    offset_is 3AEBh
    call blink_by_strength
    offset_is 3AEEh
    cmp word [si+32],18
    jnz .row
    mov al,[si+10]
    sub al,32
    mov bh,al
    mov ax,0FF37h
    mov bl,0FFh
    mov cx,[si+42]
    mov dx,[si+46]
    sub dx,30
    call spawn_object
    offset_is 3B0Ch
    add bh,32
    call spawn_object
    offset_is 3B12h
    add bh,32
    call spawn_object
    offset_is 3B18h
.row:
    mov ax,[si+32]
    cmp ax,5
    jz .lay
    jb .end
    jmp short .flag
.lay:
    mov ax,0FF35h
    mov bx,00FFh
    mov cx,[cs:0012h]
    add cx,14
    mov dx,[cs:0014h]
    add dx,112
    call spawn_object
    offset_is 3B3Dh
    add cx,17
    mov dx,[cs:0014h]
    add dx,112
    call spawn_object
    offset_is 3B4Bh
    add cx,17
    mov dx,[cs:0014h]
    add dx,112
    call spawn_object
    offset_is 3B59h
    add cx,17
    mov dx,[cs:0014h]
    add dx,112
    call spawn_object
    offset_is 3B67h
    add cx,17
.flag:
    mov byte [si+9],1
    cmp byte [si+12],45
    jb .end
    mov ah,1
    mov al,1
    call set_mode
.end:
    offset_is 3B7Bh
    jmp near far_return

; The flashing marker: colour 14, 15 on odd frames; the box centre 64;
; effect 21h on frame 3, the contact flag on frame 8; it never moves.
flashing_marker:
    offset_is 3B7Eh
    call save_host_regs
    offset_is 3B81h
    mov byte [si+29],14
    mov ax,[si+32]
    test ax,strict word 1
    jz .even
    mov byte [si+29],15
.even:
    mov byte [si+28],64
    cmp word [si+32],3
    jnz .contact
    push bx
    push dx
    mov dh,0
    mov ax,strict word 12
    mov bx,strict word 21h
    call call_host
    offset_is 3BA8h
    pop dx
    pop bx
.contact:
    cmp word [si+32],8
    jnz .end
    mov byte [si+9],1
.end:
    offset_is 3BB4h
    jmp near far_return

; The levelling mover: from frame 5 its direction becomes 64 or 192 by
; its top bit; a step every frame.
levelling_mover:
    offset_is 3BB7h
    call save_host_regs
    offset_is 3BBAh
    cmp word [si+32],5
    jb .step
    mov al,[si+10]
    and al,80h
    add al,64
    mov [si+10],al
.step:
    call step_direction
    offset_is 3BCDh
    jmp near far_return
    offset_is 3BD0h

; The three-mode flyer, mode 0: up into the view to view y 130, the drop
; to y 192 (services 33 and 12 on landing), 59 frames held, the lift
; touching the player to view y 100, the anchor, mode 1/1.
three_mode_entry:
    offset_is 3BD0h
    call save_host_regs
    offset_is 3BD3h
    cmp byte [si+64],0
    jnz .phase
    mov ax,[cs:0014h]
    add ax,130
    cmp [si+46],ax
    jb .phase
    sub word [si+46],8
    mov word [si+32],0
    mov byte [si+11],0
    mov byte [si+12],0
    mov byte [si+13],0
    jmp short .end
.phase:
    cmp byte [si+64],2
    jz .hold
    mov byte [si+64],1
    mov ax,[cs:0014h]
    add ax,192
    cmp [si+46],ax
    ja .land
    add word [si+46],4
    jmp short .end
.land:
    mov dl,9
    mov ax,strict word 33
    call call_host
    offset_is 3C20h
    effect 12h
    offset_is 3C2Dh
    pop dx
    pop bx
    mov word [si+46],192
    mov byte [si+64],2
    mov word [si+32],0
    jmp short .end
.hold:
    cmp word [si+32],60
    jb .end
    mov word [si+36],0FFFDh
    mov byte [si+25],1
    call hit_player
    offset_is 3C51h
    mov ax,[cs:0014h]
    add ax,100
    cmp [si+46],ax
    ja .end
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3C64h
    mov ax,[si+42]
    sub ax,[cs:0012h]
    mov [si+68],ax
    mov ax,[si+46]
    sub ax,[cs:0014h]
    mov [si+70],ax
.end:
    offset_is 3C7Ah
    jmp near far_return

; Mode 1: the 32-step path about the anchor; mode 2/2 on a draw of 0 of
; 20, with a jump of 8 up.
path_mode:
    offset_is 3C7Dh
    call save_host_regs
    offset_is 3C80h
    mov byte [si+25],0
    mov bx,[si+32]
    and bx,1Fh
    mov [si+32],bx
    shl bx,1
    shl bx,1
    mov ax,[cs:bx+3CD9h]
    add ax,[si+68]
    add ax,[cs:0012h]
    mov [si+42],ax
    mov ax,[cs:bx+3CDBh]
    add ax,[si+70]
    add ax,[cs:0014h]
    mov [si+46],ax
    mov dh,20
    mov ax,strict word 23
    call call_host
    offset_is 3CB9h
    or dl,dl
    jnz .end
    mov ah,2
    mov al,2
    call set_mode
    offset_is 3CC4h
    mov ax,[si+32]
    mov [si+72],ax
    mov byte [si+64],0
    mov byte [si+4],1
    mov byte [si+21],0F8h
.end:
    offset_is 3CD6h
    jmp near far_return
    offset_is 3CD9h

; Mode 2: the jump and the fall to view y 192 (services 33 and 12 on
; landing), 29 frames held, the lift (touching the player in frames
; 30-60) to y 100, mode 1/1 with the path's counter back.
    gap_to 3D59h
jump_mode:
    offset_is 3D59h
    call save_host_regs
    offset_is 3D5Ch
    mov byte [si+9],0
    mov byte [si+25],0
    cmp byte [si+64],1
    jnz .test
    cmp word [si+32],30
    jb .end
    mov word [si+36],0FFFDh
    cmp word [si+32],60
    ja .lift
    mov byte [si+25],1
    call hit_player
    offset_is 3D82h
.lift:
    cmp word [si+46],100
    ja .end
    mov ah,1
    mov al,1
    call set_mode
    offset_is 3D8Fh
    mov ax,[si+72]
    mov [si+32],ax
    jmp short .end
.test:
    cmp byte [si+64],0
    offset_is 3D9Bh
    jnz .test
    mov byte [si+9],1
    call fall_stop
    offset_is 3DA4h
    call fall_step
    offset_is 3DA7h
    mov ax,[cs:0014h]
    add ax,192
    cmp [si+46],ax
    jb .end
    mov word [si+36],0
    mov [si+46],ax
    mov dl,9
    mov ax,strict word 33
    call call_host
    offset_is 3DC3h
    effect 12h
    offset_is 3DD0h
    pop dx
    pop bx
    mov byte [si+64],1
    mov word [si+32],0
    mov byte [si+4],0
.end:
    offset_is 3DDFh
    jmp near far_return

; The two-pattern gun: every 128 frames the stream (draws 1, 2) or the
; pairs (0); the stream one object a frame in 96-127 along the wave, the
; pairs two a frame in 120-127; services 33 and 12 when hit.
two_pattern_gun:
    offset_is 3DE2h
    call save_host_regs
    offset_is 3DE5h
    mov dl,[si+65]
    mov ax,[si+32]
    and ax,7Fh
    jnz .keep
    mov dh,3
    mov ax,strict word 23
    call call_host
    offset_is 3DF8h
    cmp dl,0
    jz .keep
    mov dl,1
.keep:
    mov [si+65],dl
    cmp byte [si+65],1
    jz .stream
    mov ax,[si+32]
    and ax,7Fh
    cmp ax,120
    jb gun_react
    mov ax,0FF38h
    mov bl,0FFh
    mov dx,[si+46]
    add dx,8
    mov cx,[si+42]
    add cx,2
    mov bh,60h
    call spawn_object
    offset_is 3E29h
    mov cx,[si+42]
    sub cx,3
    mov bh,0A0h
    call spawn_object
    offset_is 3E34h
    effect 17h
    offset_is 3E41h
    pop dx
    pop bx
    jmp near gun_react
.stream:
    mov ax,[si+32]
    and ax,7Fh
    cmp ax,96
    jb gun_react
    mov bl,0FFh
    mov ax,0FF39h
    mov dx,[si+46]
    add dx,24
    mov cx,[si+42]
    mov bh,80h
    call wave_step
    offset_is 3E64h
    call wave_step
    offset_is 3E67h
    call spawn_object
    offset_is 3E6Ah
    push bx
    push dx
    mov dh,0
    mov ax,strict word 12
    mov bx,strict word 2Bh
; The stream's effect from its call on, then the reaction to a hit.
stream_effect:
    offset_is 3E74h
    call call_host
    offset_is 3E77h
    pop dx
    pop bx
gun_react:
    mov al,[si+3]
    cmp al,[si+64]
    jz gun_seen
    cmp byte [si+64],0
    jz gun_seen
    mov dl,6
    mov ax,strict word 33
    call call_host
    offset_is 3E8Fh
    effect 14h
    offset_is 3E9Ch
    pop dx
    pop bx
gun_seen:
    mov al,[si+3]
    mov [si+64],al
    offset_is 3EA4h
    jmp near far_return

; The stream's direction: BH += the wave byte of this frame.
wave_step:
    offset_is 3EA7h
    push bp
    push ax
    mov ax,[si+32]
    and ax,1Fh
    add ax,3EBDh
    mov bp,ax
    mov al,[cs:bp+0]
    add bh,al
    pop ax
    pop bp
    ret
    offset_is 3EBDh

; The bouncer: its view position (rx, ry) taken once; outside view y
; 17-175 the vertical part of its direction mirrored, at view x 80 or more
; (or left of the view) the horizontal part, each with the expiry test;
; then a step. The described steps are shorter than the rooms before the
; two calls: one-byte NOPs fill them.
    gap_to 3EDDh
bouncer:
    offset_is 3EDDh
    call save_host_regs
    offset_is 3EE0h
    mov cx,[si+42]
    sub cx,[cs:0012h]
    mov dx,[si+46]
    sub dx,[cs:0014h]
    cmp dx,176
    jnb .flip_y
    cmp dx,16
    ja .x
.flip_y:
    mov al,128
    sub al,[si+10]
    mov [si+10],al
    times 7 nop
    call expire_on_bounce
    offset_is 3F0Dh
.x:
    cmp cx,80
    jb .step
    mov al,0
    sub al,[si+10]
    mov [si+10],al
    times 5 nop
    call expire_on_bounce
    offset_is 3F22h
.step:
    call step_direction
    offset_is 3F25h
    jmp near far_return
; The bouncer's expiry: from frame 100 the record is freed.
expire_on_bounce:
    offset_is 3F28h
    cmp word [si+32],100
    jb .ret
    mov byte [si+2],0
.ret:
    ret
    offset_is 3F33h

; The straight mover.
straight_mover:
    call save_host_regs
    offset_is 3F36h
    call step_direction
    offset_is 3F39h
    jmp near far_return
    offset_is 3F3Ch

; The closing with a call-back: one text, the call through the object's
; +68/+70, the sweep, the death sweep's flag, an object of type 23.
closing_callback:
    offset_is 3F3Ch
    call save_host_regs
    offset_is 3F3Fh
    text_call CLOSING1, 0014h, 02h, 11h, 0004h, 0303h
    offset_is 3F5Ch
    text_done
    mov ax,[si+68]
    mov [cs:002Eh],ax
    mov ax,[si+70]
    mov [cs:0030h],ax
    call far [cs:002Eh]
    offset_is 3F72h
    call sweep_notify
    offset_is 3F75h
    mov byte [cs:1592h],1
    leave_type23
    offset_is 3F8Ch
    retf

; The closing with two texts: the sweep, an object of type 23, service 9.
closing_two_texts:
    offset_is 3F8Dh
    call save_host_regs
    offset_is 3F90h
    text_call CLOSING2, 0014h, 03h, 12h, 0002h, 0303h
    offset_is 3FADh
    text_done
    text_call CLOSING3, 0032h, 02h, 11h, 0004h, 0103h
    offset_is 3FCDh
    text_done
    call sweep_notify
    closing_spawn 3FD3h
    offset_is 3FECh
    retf

; The closing that becomes type 23: service 9, the call-back, the drop,
; the strengths above type 46 cleared, type 23, service 15.
closing_type23:
    offset_is 3FEDh
    call save_host_regs
    offset_is 3FF0h
    mov dl,7
    mov ax,strict word 9
    call call_host
    offset_is 3FF8h
    mov ax,[si+68]
    mov [cs:002Eh],ax
    mov ax,[si+70]
    mov [cs:0030h],ax
; Its call-back from the far call on.
callback_call:
    offset_is 4006h
    call far [cs:002Eh]
    offset_is 400Bh
    call drop_carried
    offset_is 400Eh
    call sweep_reset_above46
    offset_is 4011h
    call become_type23
    offset_is 4014h
    push dx
    mov dx,9C04h
    mov ax,strict word 15
    call call_host
    offset_is 401Eh
    pop dx
    retf
    offset_is 4020h
