// The third stage's idle entries, straight mover and timed switches. Each is
// far-called by the main program once per object and frame with DS:SI = the
// record (its frame counter already advanced); the offsets of each
// routine's calls follow from its instructions in order, and its end is the
// JMP to the lone RETF at 1090h.
#include "translated/ja/enemy3/enemy3.h"

// enemy3_3535, enemy3_3560 and enemy3_36e1: nothing but the jump to 1090h.
void enemy3_3535(CpuState* cpu) { enemy3_far_return_jump(cpu, 0x3535); }
void enemy3_3560(CpuState* cpu) { enemy3_far_return_jump(cpu, 0x3560); }
void enemy3_36e1(CpuState* cpu) { enemy3_far_return_jump(cpu, 0x36E1); }

// enemy3_3b79: a step along its direction on every frame.
void enemy3_3b79(CpuState* cpu) {
    // CALL 0032h; CALL 0652h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x3B7C)) return;
    if (enemy3_call(cpu, enemylib_step_direction, 0x3B7F)) return;
    enemy3_far_return_jump(cpu, 0x3B7F);
}

// enemy3_34e0: faces the player every frame; from frame 20 mode 1/1,
// strength 1 and flag +9.
void enemy3_34e0(CpuState* cpu) {
    // CALL 0032h; CALL 05ECh
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x34E3)) return;
    if (enemy3_call(cpu, enemylib_face_player, 0x34E6)) return;
    // CMP WORD [SI+32],20; JB 34FBh
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 20);
    if (!rt_jb(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy3_set_mode(cpu, 0x0101, 0x34F3)) return;
        // MOV BYTE [SI+3],1; MOV BYTE [SI+9],1
        cpu->cycles += 2;
        enemy3_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 1);
        enemy3_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
    }
    enemy3_far_return_jump(cpu, 0x34FB);
}

// enemy3_3526: from frame 10 the object becomes type 18-20.
void enemy3_3526(CpuState* cpu) {
    // CALL 0032h
    if (enemy3_call(cpu, enemylib_save_host_regs, 0x3529)) return;
    // CMP WORD [SI+32],10; JB 3532h
    cpu->cycles += 2;
    enemy3_cmp_frame(cpu, 10);
    if (!rt_jb(cpu)) {
        // CALL 0814h
        if (enemy3_call(cpu, enemylib_become_type18_20, 0x3532)) return;
    }
    enemy3_far_return_jump(cpu, 0x3532);
}

// The frame-10 switch, held twice.
void enemy3_3549(CpuState* cpu) { enemy_patrol_switch_at_10(cpu, &enemy3_patrol, 0x3549); }
void enemy3_36ca(CpuState* cpu) { enemy_patrol_switch_at_10(cpu, &enemy3_patrol, 0x36CA); }
