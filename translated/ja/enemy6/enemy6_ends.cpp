// The sixth stage's short routines: two straight movers (one with an image
// per eighth of the direction circle), the quiet end, the stage's closing
// routine, and the near probe above a point that the walkers use.
#include "translated/ja/enemy6/enemy6.h"

// Where the library's offset-path behaviour reads its first-frame place.
enum : uint16_t { ENEMY6_PATH_START_X = 0x1639, ENEMY6_PATH_START_Y = 0x163B };

// enemy6_3904 (near): the clingers' probe.
void enemy6_3904(CpuState* cpu) { enemy_crawl_probe(cpu, &enemy6_crawl); }

// enemy6_39c3: a step along the direction.
void enemy6_39c3(CpuState* cpu) {
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x39C6)) return;
    if (enemy6_call(cpu, enemylib_step_direction, 0x39C9)) return;
    enemy6_far_return_jump(cpu, 0x39C9);
}

// enemy6_3a22: the drop, mode 2/2, the object stopped; its own RETF.
void enemy6_3a22(CpuState* cpu) {
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x3A25)) return;
    if (enemy6_call(cpu, enemylib_drop_carried, 0x3A28)) return;
    if (enemy6_set_mode(cpu, 0x0202, 0x3A2F)) return;
    if (enemy6_call(cpu, enemylib_stop_object, 0x3A32)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void enemy6_image_by_direction(CpuState* cpu) {
    cpu->cycles += 8;
    uint8_t al = enemy6_add8(cpu, enemy6_obj8(cpu, ENEMY_OBJ_DIRECTION), 16);
    rt_set_lo(&cpu->cx, 5);
    al = rt_shr8(cpu, al, 5);
    rt_set_lo(&cpu->ax, al);
    enemy6_set_obj8(cpu, ENEMY_OBJ_ANIM_SET, al);
    enemy6_set_obj8(cpu, ENEMY_OBJ_ANIM_BRANCH, 0);
    enemy6_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, 0);
    enemy6_set_obj8(cpu, ENEMY_OBJ_ANIM_COUNT, 0);
}

// enemy6_3d14: the image the eighth of the circle the direction lies in
// (centred on multiples of 32), the animation counters cleared, a step.
void enemy6_3d14(CpuState* cpu) {
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x3D17)) return;
    enemy6_image_by_direction(cpu);
    if (enemy6_call(cpu, enemylib_step_direction, 0x3D32)) return;
    enemy6_far_return_jump(cpu, 0x3D32);
}

// enemy6_3d38: the offset path's first place set to (82, 207) in the
// image, the sweep, a type-23 object where it stands in direction 0, and
// service 9 with DL = 7 whether or not that object was made; its own RETF.
void enemy6_3d38(CpuState* cpu) {
    if (enemy6_call(cpu, enemylib_save_host_regs, 0x3D3B)) return;
    // MOV WORD [CS:1639h],52h; MOV WORD [CS:163Bh],CFh; CALL 08F8h
    cpu->cycles += 2;
    enemy6_write16(cpu, cpu->cs, ENEMY6_PATH_START_X, 82);
    enemy6_write16(cpu, cpu->cs, ENEMY6_PATH_START_Y, 207);
    if (enemy6_call(cpu, enemylib_sweep_notify, 0x3D4C)) return;
    // MOV AH,FFh; MOV AL,17h; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BH,0; MOV BL,FFh; CALL 0392h
    cpu->cycles += 6;
    cpu->ax = 0xFF17;
    cpu->cx = enemy6_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy6_obj16(cpu, ENEMY_OBJ_Y);
    cpu->bx = 0x00FF;
    if (enemy6_call(cpu, enemylib_spawn_object, 0x3D5D)) return;
    // MOV DL,7; MOV AX,9; CALL 0016h
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, 7);
    cpu->ax = 9;
    if (enemy6_call(cpu, enemylib_call_host, 0x3D65)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}
