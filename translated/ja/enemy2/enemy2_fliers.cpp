// The second stage's movers off the ground: a flier on a 32-frame wave, a
// faller that draws its pattern on its first frame, and a chaser that turns
// towards the player every eighth frame. Each is far-called by the main
// program once per object and frame with DS:SI = the record and ends with
// the JMP to the lone RETF at 1090h.
#include "translated/ja/enemy2/enemy2.h"
#include "translated/modules/enemylib/enemy_raiders.h"

// enemy2_38be: the counter masked to the phase 0-31; the vertical speed +21
// grows by one in phases 0-7 and 24-31 unless it is 6 and shrinks by one in
// 8-23 unless it is -6 (a speed beyond either bound keeps moving away); the
// displacement +36 is set to it; the flier steps sideways.
void enemy2_38be(CpuState* cpu) {
    // CALL 0032h
    if (enemy2_call(cpu, enemylib_save_host_regs, 0x38C1)) return;
    // AND WORD [SI+32],1Fh; MOV AX,[SI+32]; CMP AX,8; JB 38DDh (CMP
    // overwrites AND's flags)
    cpu->cycles += 4;
    enemy2_set_obj16(cpu, ENEMY_OBJ_FRAME, (uint16_t)(enemy2_obj16(cpu, ENEMY_OBJ_FRAME) & 0x1F));
    cpu->ax = enemy2_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy2_sub16(cpu, cpu->ax, 8);
    bool up = rt_jb(cpu) != 0;
    if (!up) {
        // CMP AX,24; JNB 38DDh
        cpu->cycles += 2;
        enemy2_sub16(cpu, cpu->ax, 24);
        up = rt_jae(cpu) != 0;
    }
    if (!up) {
        // CMP BYTE [SI+21],FAh; JZ 38E6h
        cpu->cycles += 2;
        enemy2_sub8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_FALL_SPEED), 0xFA);
        if (!rt_je(cpu)) {
            // DEC BYTE [SI+21]; JMP 38E6h
            cpu->cycles += 2;
            enemy2_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, enemy2_dec8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_FALL_SPEED)));
        }
    } else {
        // CMP BYTE [SI+21],6; JZ 38E6h
        cpu->cycles += 2;
        enemy2_sub8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_FALL_SPEED), 6);
        if (!rt_je(cpu)) {
            // INC BYTE [SI+21]
            cpu->cycles += 1;
            enemy2_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, enemy2_inc8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_FALL_SPEED)));
        }
    }
    // MOV AL,[SI+21]; CBW; MOV [SI+36],AX; CALL 058Ah
    cpu->cycles += 3;
    cpu->ax = (uint16_t)(int16_t)(int8_t)enemy2_obj8(cpu, ENEMY_OBJ_FALL_SPEED);
    enemy2_set_obj16(cpu, ENEMY_OBJ_DY, cpu->ax);
    if (enemy2_call(cpu, enemylib_step_x, 0x38F0)) return;
    enemy2_far_return_jump(cpu, 0x38F0);
}

// The faller that draws its pattern on frame 1 and the chaser that turns
// every eighth frame, which the fourth and ninth stage overlays carry too
// (translated/modules/enemylib/enemy_raiders.h): here 2A0h and 2EEh after
// their places in the fourth, ending at the lone RETF 1090h.
static const EnemyRaidersLayout enemy2_raiders = {0x0000, 0x0000, enemylib_behave_none, 0x00, 0x00,
                                                  0x02A0, 0x0000, 0x02EE};

void enemy2_3a75(CpuState* cpu) { enemy_raiders_fall_random_pattern(cpu, &enemy2_raiders); }
void enemy2_3b4b(CpuState* cpu) { enemy_raiders_homing(cpu, &enemy2_raiders); }
