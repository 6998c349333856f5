// The eighth stage overlay's own routines (385Fh on): nasm source placed
// after the enemy library's listing at ENEMY8's values, so that its calls
// name the library's labels. The stretches between routines (the overlay's
// data) are `gap_to`s.
//
// Only the entries' offsets are fixed; between them the routines use the
// short forms (a frame test as CMP WORD [SI+32],n with a byte immediate, an
// immediate to AX in the accumulator form, register pairs through `rr`), and
// where those are shorter than the room to the next entry one-byte NOPs
// follow the last instruction before that entry: one after the bouncer's
// final jump (38D6h) and five before the surface routine's first
// vertical jump (3928h-392Ch). The burst takes the encodings whose hashes
// decided the second stage's copy of it (MOV AH,FFh; MOV AL,44h and MOV
// BH,40h; MOV BL,FFh), which fill its room exactly; its second draw pushes
// AX before DX.
#include <string.h>

#include "tests/support/kt_enemy.h"
#include <gtest/gtest.h>

const char* const kt_enemy8_stage_listing = R"(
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

; The burst ends: the drop, the burst, the new type, effect 1Bh; or the drop,
; mode 1/1, the burst.
    gap_to 3A1Dh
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
    gap_to 3B09h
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
burst_fragments:
    offset_is 3B1Ah
    push bp
    mov ah,0FFh
    mov al,44h
    mov cx,[si+42]
    mov dx,[si+46]
    mov bp,4
.pass:
    push bp
    push dx
    push ax
    mov dh,64
    mov ax,23
    call call_host
    sub dl,32
    rr MOV8, rBH, rDL
    pop ax
    pop dx
    mov bl,0FFh
    call spawn_object_reserve
    push ax
    push dx
    mov dh,8
    mov ax,23
    call call_host
    sub dl,12
    rr MOV8, rBH, rDL
    pop dx
    pop ax
    call child_set_vspeed
    pop bp
    dec bp
    offset_is 3B55h
    jnz .pass
    mov bh,40h
    mov bl,0FFh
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
    call stop_object
    pop bp
    effect 17h
    pop dx
    pop bx
    ret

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
    gap_to 3BBFh
)";

const KtEnemyLibrary& kt_enemy8_stage() {
    static KtEnemyLibrary done;
    static bool made;
    if (made) return done;
    made = true;
    for (int i = 0; i < ENEMYLIB_OVERLAYS; i++)
        if (strcmp(enemylib_layouts[i].name, "ENEMY8.COM") == 0)
            done = kt_enemy_assemble(&enemylib_layouts[i], kt_enemy8_stage_listing);
    EXPECT_FALSE(done.bytes.empty()) << "ENEMY8.COM: no stage routines assembled";
    return done;
}
