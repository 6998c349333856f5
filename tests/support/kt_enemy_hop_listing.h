// The hopping walker's pair of routines as nasm source for the stage
// listings that hold it: `hop_pair walk, fly, retf` places the walking
// routine at `walk` and the airborne one at `fly`, each ending with the near
// JMP to the lone RETF `retf`. Both rooms are filled exactly (58 and 53
// bytes): the frame mask by AND WORD [SI+32],byte 1Fh (written back, the
// flags its own), modes by MOV AH,n; MOV AL,n, the landing test through AX.
// Spliced into a listing's text between its raw strings.
#pragma once

#define KT_ENEMY_HOP_PAIR_MACRO                \
    "%macro hop_pair 3\n"                      \
    "    offset_is %1\n"                       \
    "    call save_host_regs\n"                \
    "    cmp byte [si+6],1\n"                  \
    "    jz %%take_off\n"                      \
    "    and word [si+32],byte 1Fh\n"          \
    "    jnz %%walk\n"                         \
    "%%take_off:\n"                            \
    "    offset_is %1 + 15\n"                  \
    "    add byte [si+10],80h\n"               \
    "    mov word [si+32],0\n"                 \
    "    mov ax,[si+46]\n"                     \
    "    mov [si+68],ax\n"                     \
    "    dec word [si+46]\n"                   \
    "    mov byte [si+21],0F2h\n"              \
    "    mov byte [si+4],1\n"                  \
    "    mov byte [si+5],0\n"                  \
    "    mov ah,1\n"                           \
    "    mov al,1\n"                           \
    "    call set_mode\n"                      \
    "%%walk:\n"                                \
    "    offset_is %1 + 52\n"                  \
    "    call step_x\n"                        \
    "    offset_is %1 + 55\n"                  \
    "    jmp near %3\n"                        \
    "    offset_is %2\n"                       \
    "    call save_host_regs\n"                \
    "    call fall_stop\n"                     \
    "    call fall_step\n"                     \
    "    mov ax,[si+46]\n"                     \
    "    cmp ax,[si+68]\n"                     \
    "    jb %%fly\n"                           \
    "    offset_is %2 + 17\n"                  \
    "    mov byte [si+4],0\n"                  \
    "    mov byte [si+5],1\n"                  \
    "    mov ax,[si+68]\n"                     \
    "    mov [si+46],ax\n"                     \
    "    mov word [si+36],0\n"                 \
    "    mov byte [si+21],0\n"                 \
    "    mov ah,0\n"                           \
    "    mov al,0\n"                           \
    "    call set_mode\n"                      \
    "%%fly:\n"                                 \
    "    offset_is %2 + 47\n"                  \
    "    call step_x\n"                        \
    "    offset_is %2 + 50\n"                  \
    "    jmp near %3\n"                        \
    "%endmacro\n"
