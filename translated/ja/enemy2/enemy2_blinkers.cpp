// The second stage's blinking routines: each flashes its object by its
// strength on every frame while it runs a short timed script. Far-called by
// the main program once per object and frame with DS:SI = the record; each
// ends with the JMP to the lone RETF at 1090h, the leaper's early ends
// through the one at 3BC1h.
#include "translated/ja/enemy2/enemy2.h"

// enemy2_3b9e: falls and blinks; the fall flag +4 is cleared whenever the
// speed is 0 after the fall step (landed, or at the top of a throw); from
// frame 68 mode 1/1.
void enemy2_3b9e(CpuState* cpu) {
    if (enemy2_save_and_fall(cpu, 0x3B9E)) return;
    // CALL 08A0h
    if (enemy2_call(cpu, enemylib_blink_by_strength, 0x3BAA)) return;
    // CMP BYTE [SI+21],0; JNZ 3BB4h
    cpu->cycles += 2;
    enemy2_sub8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_FALL_SPEED), 0);
    if (rt_je(cpu)) {
        // MOV BYTE [SI+4],0
        cpu->cycles += 1;
        enemy2_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 0);
    }
    // CMP WORD [SI+32],68; JB 3BC1h
    cpu->cycles += 2;
    enemy2_cmp_frame(cpu, 68);
    if (!rt_jb(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy2_set_mode(cpu, 0x0101, 0x3BC1)) return;
    }
    enemy2_far_return_jump(cpu, 0x3BC1);
}

// enemy2_3c08: falls and blinks; before frame 6 nothing more, from frame 6
// the fall flag is set; at frame 30 mode 0/0 and the leap: fall speed -20
// from y 248 at x 384 + a draw below 90. The early ends take the backward
// JB to the jump at 3BC1h: its polling point on every execution, then the
// one of that jump.
void enemy2_3c08(CpuState* cpu) {
    if (enemy2_save_and_fall(cpu, 0x3C08)) return;
    // CALL 08A0h
    if (enemy2_call(cpu, enemylib_blink_by_strength, 0x3C14)) return;
    // CMP WORD [SI+32],6; JB 3BC1h
    cpu->cycles += 2;
    enemy2_cmp_frame(cpu, 6);
    enemy2_poll(cpu, 0x3C18);
    if (rt_jb(cpu)) {
        enemy2_far_return_jump(cpu, 0x3BC1);
        return;
    }
    // MOV BYTE [SI+4],1; CMP WORD [SI+32],30; JB 3BC1h
    cpu->cycles += 3;
    enemy2_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
    enemy2_cmp_frame(cpu, 30);
    enemy2_poll(cpu, 0x3C22);
    if (rt_jb(cpu)) {
        enemy2_far_return_jump(cpu, 0x3BC1);
        return;
    }
    // MOV AH,0; MOV AL,0; CALL 074Ah
    if (enemy2_set_mode(cpu, 0x0000, 0x3C2B)) return;
    // MOV BYTE [SI+21],ECh; MOV WORD [SI+46],248; MOV DH,90; MOV AX,23;
    // CALL 0016h
    cpu->cycles += 4;
    enemy2_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xEC);
    enemy2_set_obj16(cpu, ENEMY_OBJ_Y, 248);
    rt_set_hi(&cpu->dx, 90);
    cpu->ax = 23;
    if (enemy2_call(cpu, enemylib_call_host, 0x3C3C)) return;
    // MOV DH,0; MOV CX,384; ADD CX,DX; MOV [SI+42],CX
    cpu->cycles += 4;
    rt_set_hi(&cpu->dx, 0);
    cpu->cx = enemy2_add16(cpu, 384, cpu->dx);
    enemy2_set_obj16(cpu, ENEMY_OBJ_X, cpu->cx);
    enemy2_far_return_jump(cpu, 0x3C46);
}
