// The patroller and its companions as nasm source for the stage listings
// that hold them: `patrol_walk start, retf` and its fellows place each
// routine at `start`, ending with the near JMP to the lone RETF `retf`.
// Spliced into a listing's text between its raw strings.
#pragma once

// Six nasm macros each lay one enemy behaviour routine at a given start; the offset_is lines state
// the distance each stretch of code must keep. Each routine calls save_host_regs, tests or
// advances the counter at [si+32], may change mode through set_mode with the number in AH and AL,
// and ends at the shared exit jump. Walking and lunging work as a pair through [si+68]: with
// counter 2Fh (low three bits 7) and a band result of at most 35, patrol_walk stores 2Fh there and
// sets mode 3; patrol_lunge, once its counter passes 9, sets mode 2 and puts 2Fh back.
#define KT_ENEMY_PATROL_MACROS \
    "%macro patrol_switch 2\n"            \
    "    offset_is %1\n"                  \
    "    call save_host_regs\n"           \
    "    cmp word [si+32],10\n"           \
    "    jnz %%end\n"                     \
    "    mov ah,2\n"                      \
    "    mov al,2\n"                      \
    "    call set_mode\n"                 \
    "    offset_is %1 + 16\n"             \
    "    mov byte [si+3],5\n"             \
    "%%end:\n"                            \
    "    offset_is %1 + 20\n"             \
    "    jmp near %2\n"                   \
    "%endmacro\n"                         \
    "%macro patrol_walk 2\n"              \
    "    offset_is %1\n"                  \
    "    call save_host_regs\n"           \
    "    call fall_stop\n"                \
    "    call fall_step\n"                \
    "    offset_is %1 + 9\n"              \
    "    and word [si+32],3Fh\n"          \
    "    jnz %%probe\n"                   \
    "    add byte [si+10],80h\n"          \
    "    jmp short %%band\n"              \
    "%%probe:\n"                          \
    "    mov al,[si+10]\n"                \
    "    push ax\n"                       \
    "    offset_is %1 + 25\n"             \
    "    call probe_ahead\n"              \
    "    offset_is %1 + 28\n"             \
    "    pop ax\n"                        \
    "    cmp al,[si+10]\n"                \
    "    jz %%band\n"                     \
    "    mov word [si+32],0\n"            \
    "%%band:\n"                           \
    "    offset_is %1 + 39\n"             \
    "    mov ax,strict word 32\n"         \
    "    call player_in_band_ahead\n"     \
    "    offset_is %1 + 45\n"             \
    "    cmp ax,strict word 0FFFFh\n"     \
    "    jz %%step\n"                     \
    "    cmp ax,strict word 35\n"         \
    "    ja %%step\n"                     \
    "    mov ax,[si+32]\n"                \
    "    and ax,strict word 7\n"          \
    "    cmp ax,strict word 7\n"          \
    "    jnz %%step\n"                    \
    "    mov ax,[si+32]\n"                \
    "    mov [si+68],ax\n"                \
    "    mov ah,3\n"                      \
    "    mov al,3\n"                      \
    "    call set_mode\n"                 \
    "%%step:\n"                           \
    "    offset_is %1 + 79\n"             \
    "    call step_x\n"                   \
    "    offset_is %1 + 82\n"             \
    "    jmp near %2\n"                   \
    "%endmacro\n"                         \
    "%macro patrol_lunge 2\n"             \
    "    offset_is %1\n"                  \
    "    call save_host_regs\n"           \
    "    call fall_stop\n"                \
    "    call fall_step\n"                \
    "    offset_is %1 + 9\n"              \
    "    mov ax,[si+32]\n"                \
    "    shl ax,1\n"                      \
    "    mov [si+19],al\n"                \
    "    cmp word [si+32],5\n"            \
    "    jbe %%step\n"                    \
    "    mov byte [si+27],5\n"            \
    "    mov byte [si+28],0ECh\n"         \
    "    mov byte [si+38],8\n"            \
    "    mov byte [si+40],18\n"           \
    "    cmp word [si+32],9\n"            \
    "    jbe %%step\n"                    \
    "    mov ah,2\n"                      \
    "    mov al,2\n"                      \
    "    call set_mode\n"                 \
    "    offset_is %1 + 52\n"             \
    "    mov ax,[si+68]\n"                \
    "    mov [si+32],ax\n"                \
    "    mov byte [si+27],0\n"            \
    "    mov byte [si+28],0\n"            \
    "    mov byte [si+38],4\n"            \
    "    mov byte [si+40],38\n"           \
    "    mov byte [si+19],3\n"            \
    "%%step:\n"                           \
    "    cmp word [si+32],3\n"            \
    "    jb %%end\n"                      \
    "    call step_x\n"                   \
    "%%end:\n"                            \
    "    offset_is %1 + 87\n"             \
    "    jmp near %2\n"                   \
    "%endmacro\n"                         \
    "%macro patrol_waiter 2\n"            \
    "    offset_is %1\n"                  \
    "    call save_host_regs\n"           \
    "    mov ax,strict word 150\n"        \
    "    call player_in_band\n"           \
    "    offset_is %1 + 9\n"              \
    "    cmp ax,strict word 0FFFFh\n"     \
    "    jz %%face\n"                     \
    "    cmp ax,strict word 40\n"         \
    "    ja %%face\n"                     \
    "    mov ah,2\n"                      \
    "    mov al,2\n"                      \
    "    call set_mode\n"                 \
    "    offset_is %1 + 26\n"             \
    "    call aim_at_player\n"            \
    "%%face:\n"                           \
    "    offset_is %1 + 29\n"             \
    "    call face_player\n"              \
    "    offset_is %1 + 32\n"             \
    "    jmp near %2\n"                   \
    "%endmacro\n"                         \
    "%macro patrol_circler 2\n"           \
    "    offset_is %1\n"                  \
    "    call save_host_regs\n"           \
    "    cmp word [si+32],60\n"           \
    "    jb %%first\n"                    \
    "    mov al,[si+10]\n"                \
    "    push ax\n"                       \
    "    call aim_at_player\n"            \
    "    offset_is %1 + 16\n"             \
    "    pop ax\n"                        \
    "    mov ah,[si+10]\n"                \
    "    rr XOR8, rAH, rAL\n"             \
    "    test ah,80h\n"                   \
    "    jnz %%back\n"                    \
    "    cmp byte [si+12],1\n"            \
    "    jnz %%back\n"                    \
    "    mov ah,2\n"                      \
    "    mov al,2\n"                      \
    "    call set_mode\n"                 \
    "    offset_is %1 + 40\n"             \
    "    jmp short %%end\n"               \
    "%%back:\n"                           \
    "    mov [si+10],al\n"                \
    "%%first:\n"                          \
    "    cmp word [si+32],1\n"            \
    "    jnz %%turn\n"                    \
    "    mov byte [si+64],8\n"            \
    "    cmp byte [si+10],128\n"          \
    "    ja %%turn\n"                     \
    "    mov byte [si+64],0F8h\n"         \
    "%%turn:\n"                           \
    "    mov al,[si+64]\n"                \
    "    add al,[si+10]\n"                \
    "    mov [si+10],al\n"                \
    "    call step_direction\n"           \
    "%%end:\n"                            \
    "    offset_is %1 + 77\n"             \
    "    jmp near %2\n"                   \
    "%endmacro\n"                         \
    "%macro patrol_chaser 2\n"            \
    "    offset_is %1\n"                  \
    "    call save_host_regs\n"           \
    "    mov ax,strict word 150\n"        \
    "    call player_in_band\n"           \
    "    offset_is %1 + 9\n"              \
    "    cmp word [si+32],30\n"           \
    "    jb %%turn\n"                     \
    "    cmp ax,strict word 0FFFFh\n"     \
    "    jnz %%turn\n"                    \
    "    cmp byte [si+12],1\n"            \
    "    jnz %%turn\n"                    \
    "    mov ah,1\n"                      \
    "    mov al,1\n"                      \
    "    call set_mode\n"                 \
    "    offset_is %1 + 33\n"             \
    "%%turn:\n"                           \
    "    shr ax,2\n"                      \
    "    rr MOV8, rDL, rAL\n"             \
    "    call chase_player\n"             \
    "    offset_is %1 + 41\n"             \
    "    jmp near %2\n"                   \
    "%endmacro\n"                        
