// The second stage's idle entries and timed switches. Each is far-called by
// the main program once per object and frame with DS:SI = the record (its
// frame counter already advanced); the offsets of each routine's calls
// follow from its instructions in order, and its end is the JMP to the lone
// RETF at 1090h.
#include "translated/ja/enemy2/enemy2.h"

// enemy2_3813: faces the player every frame; from frame 20 mode 1/1,
// strength 1 and flag +9.
void enemy2_3813(CpuState* cpu) {
    // CALL 0032h; CALL 05ECh
    if (enemy2_call(cpu, enemylib_save_host_regs, 0x3816)) return;
    if (enemy2_call(cpu, enemylib_face_player, 0x3819)) return;
    // CMP WORD [SI+32],20; JB 382Eh
    cpu->cycles += 2;
    enemy2_cmp_frame(cpu, 20);
    if (!rt_jb(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy2_set_mode(cpu, 0x0101, 0x3826)) return;
        // MOV BYTE [SI+3],1; MOV BYTE [SI+9],1
        cpu->cycles += 2;
        enemy2_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 1);
        enemy2_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
    }
    enemy2_far_return_jump(cpu, 0x382E);
}

// enemy2_3859: from frame 10 the object becomes type 18-20.
void enemy2_3859(CpuState* cpu) {
    // CALL 0032h
    if (enemy2_call(cpu, enemylib_save_host_regs, 0x385C)) return;
    // CMP WORD [SI+32],10; JB 3865h
    cpu->cycles += 2;
    enemy2_cmp_frame(cpu, 10);
    if (!rt_jb(cpu)) {
        // CALL 0814h
        if (enemy2_call(cpu, enemylib_become_type18_20, 0x3865)) return;
    }
    enemy2_far_return_jump(cpu, 0x3865);
}

// enemy2_3868 and enemy2_3942: nothing but the jump to 1090h.
void enemy2_3868(CpuState* cpu) { enemy2_far_return_jump(cpu, 0x3868); }
void enemy2_3942(CpuState* cpu) { enemy2_far_return_jump(cpu, 0x3942); }

// enemy2_392b: on frame 10 exactly mode 2/2 and strength 5; a counter that
// is past 10 when it first runs never switches.
void enemy2_392b(CpuState* cpu) {
    // CALL 0032h
    if (enemy2_call(cpu, enemylib_save_host_regs, 0x392E)) return;
    // CMP WORD [SI+32],10; JNZ 393Fh
    cpu->cycles += 2;
    enemy2_cmp_frame(cpu, 10);
    if (rt_je(cpu)) {
        // MOV AH,2; MOV AL,2; CALL 074Ah
        if (enemy2_set_mode(cpu, 0x0202, 0x393B)) return;
        // MOV BYTE [SI+3],5
        cpu->cycles += 1;
        enemy2_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 5);
    }
    enemy2_far_return_jump(cpu, 0x393F);
}

// enemy2_3b2a: on its first frame placed at camera x + a draw below 80 and
// then aimed at the player from there; from frame 20 mode 1/1 with flags +8
// and +9. It moves nothing itself.
void enemy2_3b2a(CpuState* cpu) {
    // CALL 0032h; CALL 181Ch; CALL 1812h
    if (enemy2_call(cpu, enemylib_save_host_regs, 0x3B2D)) return;
    if (enemy2_call(cpu, enemylib_random_x_first_frame, 0x3B30)) return;
    if (enemy2_call(cpu, enemylib_aim_player_first_frame, 0x3B33)) return;
    // CMP WORD [SI+32],20; JB 3B48h
    cpu->cycles += 2;
    enemy2_cmp_frame(cpu, 20);
    if (!rt_jb(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy2_set_mode(cpu, 0x0101, 0x3B40)) return;
        // MOV BYTE [SI+8],1; MOV BYTE [SI+9],1
        cpu->cycles += 2;
        enemy2_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
        enemy2_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
    }
    enemy2_far_return_jump(cpu, 0x3B48);
}

// enemy2_3b80: class byte 4 on even frames and 5 on odd ones; flag +9 set
// while the pattern is above 20, cleared otherwise, on every frame.
void enemy2_3b80(CpuState* cpu) {
    // CALL 0032h
    if (enemy2_call(cpu, enemylib_save_host_regs, 0x3B83)) return;
    // MOV AX,[SI+32]; AND AX,1; ADD AL,4; MOV [SI+1],AL; MOV AL,0;
    // CMP BYTE [SI+12],20; JBE 3B98h
    cpu->cycles += 7;
    cpu->ax = (uint16_t)(enemy2_obj16(cpu, ENEMY_OBJ_FRAME) & 1);  // ADD overwrites AND's flags
    rt_set_lo(&cpu->ax, (uint8_t)(rt_lo(cpu->ax) + 4));            // CMP overwrites ADD's
    enemy2_set_obj8(cpu, ENEMY_OBJ_CLASS, rt_lo(cpu->ax));
    rt_set_lo(&cpu->ax, 0);
    enemy2_sub8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 20);
    if (!rt_jbe(cpu)) {
        // MOV AL,1
        cpu->cycles += 1;
        rt_set_lo(&cpu->ax, 1);
    }
    // MOV [SI+9],AL
    cpu->cycles += 1;
    enemy2_set_obj8(cpu, ENEMY_OBJ_CONTACT, rt_lo(cpu->ax));
    enemy2_far_return_jump(cpu, 0x3B9B);
}
