// The sixth stage's objects around a home height (word +68): the dropper
// that hangs, falls onto a marked map code and comes back after 50 frames,
// and the jumper that leaps every 64 frames and fires a pair of shots in
// the air. Far-called once per object and frame; each ends with the JMP to
// the lone RETF at 1090h.
#include "translated/ja/enemy6/enemy6.h"

// enemy6_345f: hangs with the map test off; the home height taken on the
// first frame of the mode; from animation step 7 it lets go: mode 1/1, six
// pixels up, fall speed 4, gravity on.
void enemy6_345f(CpuState* cpu) {
    // CALL 0032h
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x3462)) return;
    // MOV BYTE [SI+5],0; CMP WORD [SI+32],1; JNZ 3472h
    cpu->cycles += 3;
    enemy6_set_obj8(cpu, ENEMY_OBJ_MAP_COLLISION, 0);
    enemy6_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV AX,[SI+46]; MOV [SI+68],AX
        cpu->cycles += 2;
        cpu->ax = enemy6_obj16(cpu, ENEMY_OBJ_Y);
        enemy6_set_obj16(cpu, ENEMY6_OBJ_HOME_Y, cpu->ax);
    }
    // CMP BYTE [SI+12],7; JB 348Bh
    cpu->cycles += 2;
    enemy6_sub8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 7);
    if (rt_jae(cpu)) {
        if (enemy6_set_mode(cpu, 0x0101, 0x347F)) return;
        // SUB WORD [SI+46],6; MOV BYTE [SI+21],4; MOV BYTE [SI+4],1
        cpu->cycles += 3;
        enemy6_set_obj16(cpu, ENEMY_OBJ_Y, enemy6_sub16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_Y), 6));
        enemy6_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 4);
        enemy6_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
    }
    enemy6_far_return_jump(cpu, 0x348B);
}

// enemy6_348e: the landing and the gravity step; the map code under the
// place after this frame's displacement. Marked, or standing on the map:
// the displacement dropped, y raised to a multiple of 16, mode 2/2. The map
// test comes on at frame 4 unless the object settles first.
void enemy6_348e(CpuState* cpu) {
    if (enemy6_save_and_fall(cpu, 0x348E)) return;
    // MOV CX,[SI+42]; MOV DX,[SI+46]; ADD DX,[SI+36]; MOV AX,45; CALL 0016h
    cpu->cycles += 4;
    cpu->cx = enemy6_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy6_add16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_Y), enemy6_obj16(cpu, ENEMY_OBJ_DY));
    cpu->ax = 45;
    if (enemy6_call(cpu, enemylib_call_host, 0x34A6)) return;
    // the look-up; JZ 34C4h
    enemy6_cmp_cell(cpu);
    cpu->cycles += 1;
    bool settle = rt_je(cpu) != 0;
    if (!settle) {
        // CMP WORD [SI+32],4; JNZ 34BEh; MOV BYTE [SI+5],1
        cpu->cycles += 2;
        enemy6_cmp_frame(cpu, 4);
        if (rt_je(cpu)) {
            cpu->cycles += 1;
            enemy6_set_obj8(cpu, ENEMY_OBJ_MAP_COLLISION, 1);
        }
        // CMP BYTE [SI+7],1; JNZ 34DCh
        cpu->cycles += 2;
        enemy6_sub8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_ON_GROUND), 1);
        settle = rt_je(cpu) != 0;
    }
    if (settle) {
        // MOV WORD [SI+36],0; MOV AX,[SI+46]; ADD AX,15; AND AX,FFF0h; MOV [SI+46],AX
        cpu->cycles += 5;
        enemy6_set_obj16(cpu, ENEMY_OBJ_DY, 0);
        cpu->ax = enemy6_add16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_Y), 15);
        cpu->ax = enemy6_logic16(cpu, (uint16_t)(cpu->ax & 0xFFF0));
        enemy6_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
        if (enemy6_set_mode(cpu, 0x0202, 0x34DC)) return;
    }
    enemy6_far_return_jump(cpu, 0x34DC);
}

// enemy6_34df: at frame 50 mode 0/0 and y back at the home height.
void enemy6_34df(CpuState* cpu) {
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x34E2)) return;
    // CMP WORD [SI+32],50; JNZ 34F5h
    cpu->cycles += 2;
    enemy6_cmp_frame(cpu, 50);
    if (rt_je(cpu)) {
        if (enemy6_set_mode(cpu, 0x0000, 0x34EF)) return;
        // MOV AX,[SI+68]; MOV [SI+46],AX
        cpu->cycles += 2;
        cpu->ax = enemy6_obj16(cpu, ENEMY6_OBJ_HOME_Y);
        enemy6_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
    }
    enemy6_far_return_jump(cpu, 0x34F5);
}

// enemy6_3754: the counter masked to 0-63 in place; at 0 the take-off: the
// home height, one pixel up, speed -7, gravity on, mode 1/1.
void enemy6_3754(CpuState* cpu) {
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x3757)) return;
    // AND WORD [SI+32],3Fh; JNZ 3775h
    cpu->cycles += 2;
    uint16_t frame = enemy6_logic16(cpu, (uint16_t)(enemy6_obj16(cpu, ENEMY_OBJ_FRAME) & 0x3F));
    enemy6_set_obj16(cpu, ENEMY_OBJ_FRAME, frame);
    if (rt_je(cpu)) {
        // MOV AX,[SI+46]; MOV [SI+68],AX; DEC WORD [SI+46]; MOV BYTE [SI+21],F9h; MOV BYTE [SI+4],1
        cpu->cycles += 5;
        cpu->ax = enemy6_obj16(cpu, ENEMY_OBJ_Y);
        enemy6_set_obj16(cpu, ENEMY6_OBJ_HOME_Y, cpu->ax);
        enemy6_set_obj16(cpu, ENEMY_OBJ_Y, enemy6_dec16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_Y)));
        enemy6_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xF9);
        enemy6_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
        if (enemy6_set_mode(cpu, 0x0101, 0x3775)) return;
    }
    enemy6_far_return_jump(cpu, 0x3775);
}

// enemy6_3778: the landing and the gravity step; back at the home height or
// below it lands (gravity off, y = home, no displacement or speed, mode
// 0/0, which clears the counter); at frame 10 two type-68 shots at (x, y -
// 8), directions 64 and 192, the second tried whatever the first gave.
void enemy6_3778(CpuState* cpu) {
    if (enemy6_save_and_fall(cpu, 0x3778)) return;
    // MOV AX,[SI+46]; CMP AX,[SI+68]; JB 37A3h
    cpu->cycles += 3;
    cpu->ax = enemy6_obj16(cpu, ENEMY_OBJ_Y);
    enemy6_sub16(cpu, cpu->ax, enemy6_obj16(cpu, ENEMY6_OBJ_HOME_Y));
    if (rt_jae(cpu)) {
        // MOV BYTE [SI+4],0; MOV AX,[SI+68]; MOV [SI+46],AX; MOV WORD [SI+36],0; MOV BYTE [SI+21],0
        cpu->cycles += 5;
        enemy6_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 0);
        cpu->ax = enemy6_obj16(cpu, ENEMY6_OBJ_HOME_Y);
        enemy6_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
        enemy6_set_obj16(cpu, ENEMY_OBJ_DY, 0);
        enemy6_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0);
        if (enemy6_set_mode(cpu, 0x0000, 0x37A3)) return;
    }
    // CMP WORD [SI+32],10; JNZ 37C2h
    cpu->cycles += 2;
    enemy6_cmp_frame(cpu, 10);
    if (rt_je(cpu)) {
        // MOV AH,FFh; MOV AL,44h; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,8; MOV BH,40h; MOV BL,FFh
        cpu->cycles += 7;
        cpu->ax = 0xFF44;
        cpu->cx = enemy6_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemy6_sub16(cpu, enemy6_obj16(cpu, ENEMY_OBJ_Y), 8);
        cpu->bx = 0x40FF;
        if (enemy6_call(cpu, enemylib_spawn_object_reserve, 0x37BD)) return;
        // MOV BH,C0h; CALL 03D0h
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, 0xC0);
        if (enemy6_call(cpu, enemylib_spawn_object_reserve, 0x37C2)) return;
    }
    enemy6_far_return_jump(cpu, 0x37C2);
}
