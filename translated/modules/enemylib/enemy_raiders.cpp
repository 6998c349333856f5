// The raiders of the fourth and ninth stage overlays over an overlay's layout
// record (see enemy_raiders.h). Every offset written here, in the code and in
// the comments, is the one of "ENEMY4.COM"; AT() moves it by the distance of
// the routine's run (`d`) to the running overlay's place.
#include "translated/modules/enemylib/enemy_raiders.h"

#include "translated/modules/enemylib/enemy_family.h"

#define AT(offset) ((uint16_t)((offset) + d))

// MOV BH,dir; CALL fn (returning to `ret`): one more of a run of spawns or
// speeds. Nonzero: return at once.
static int again(CpuState* cpu, uint8_t bh, TranslatedFn fn, uint16_t ret) {
    cpu->cycles += 1;
    rt_set_hi(&cpu->bx, bh);
    return enemy_family_call(cpu, fn, ret);
}

// The camera words of the saved host registers.
static uint16_t camera_x(CpuState* cpu) { return enemylib_read16(cpu, cpu->cs, ENEMY_HOST_CX); }
static uint16_t camera_y(CpuState* cpu) { return enemylib_read16(cpu, cpu->cs, ENEMY_HOST_DX); }

// 3750h (near, BP kept): nine pieces of the piece type at the object: four
// at a random direction 224-255 or 0-31 (DL - 32 of a draw below 64) and a
// random vertical speed -12 to -5 (DL - 12 of a draw below 8), then five at
// (64, -7), (192, -7), (32, -8), (224, -8), (0, -9); the object stopped;
// effect 17h.
void enemy_raiders_burst_nine(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->spawners_moved;
    // PUSH BP; MOV AH,FFh; MOV AL,piece; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BP,4
    cpu->cycles += 6;
    enemylib_push16(cpu, cpu->bp);
    cpu->ax = (uint16_t)(0xFF00 | lay->piece_type);
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemylib_obj16(cpu, ENEMY_OBJ_Y);
    cpu->bp = 4;
    for (;;) {
        // PUSH BP; PUSH DX; PUSH AX; MOV DH,40h; MOV AX,23; CALL 0016h
        cpu->cycles += 5;
        enemylib_push16(cpu, cpu->bp);
        enemylib_push16(cpu, cpu->dx);
        enemylib_push16(cpu, cpu->ax);
        rt_set_hi(&cpu->dx, 0x40);
        cpu->ax = 23;
        if (enemy_family_call(cpu, enemylib_call_host, AT(0x3769))) return;
        // MOV BH,DL; SUB BH,20h; POP AX; POP DX; MOV BL,FFh; CALL 03D0h
        cpu->cycles += 5;
        rt_set_hi(&cpu->bx, enemylib_sub8(cpu, rt_lo(cpu->dx), 0x20));
        cpu->ax = enemylib_pop16(cpu);
        cpu->dx = enemylib_pop16(cpu);
        rt_set_lo(&cpu->bx, 0xFF);
        if (enemy_family_call(cpu, enemylib_spawn_object_reserve, AT(0x3775))) return;
        // PUSH DX; PUSH AX; MOV DH,8; MOV AX,23; CALL 0016h
        cpu->cycles += 4;
        enemylib_push16(cpu, cpu->dx);
        enemylib_push16(cpu, cpu->ax);
        rt_set_hi(&cpu->dx, 8);
        cpu->ax = 23;
        if (enemy_family_call(cpu, enemylib_call_host, AT(0x377F))) return;
        // MOV BH,DL; SUB BH,0Ch; POP AX; POP DX; CALL 17FFh
        cpu->cycles += 4;
        rt_set_hi(&cpu->bx, enemylib_sub8(cpu, rt_lo(cpu->dx), 0x0C));
        cpu->ax = enemylib_pop16(cpu);
        cpu->dx = enemylib_pop16(cpu);
        if (enemy_family_call(cpu, enemylib_child_set_vspeed, AT(0x3789))) return;
        // POP BP; DEC BP; JNZ 375Eh
        cpu->cycles += 3;
        cpu->bp = enemylib_pop16(cpu);
        cpu->bp = enemylib_dec16(cpu, cpu->bp);
        enemylib_poll(cpu, AT(0x378B));
        if (rt_je(cpu)) break;
    }
    // MOV BH,40h; MOV BL,FFh; CALL 03D0h
    cpu->cycles += 2;
    cpu->bx = 0x40FF;
    if (enemy_family_call(cpu, enemylib_spawn_object_reserve, AT(0x3794))) return;
    // The pairs (spawn direction, speed).
    static const uint8_t rest[] = {0xF9, 0xC0, 0xF9, 0x20, 0xF8, 0xE0, 0xF8, 0x00, 0xF7};
    for (int k = 0; k < 9; k++) {
        TranslatedFn fn = (k & 1) ? enemylib_spawn_object_reserve : enemylib_child_set_vspeed;
        if (again(cpu, rest[k], fn, (uint16_t)(AT(0x3799) + 5 * k))) return;
    }
    // CALL 08E7h
    if (enemy_family_call(cpu, enemylib_stop_object, AT(0x37C4))) return;
    // POP BP; effect 17h; RET
    cpu->cycles += 1;
    cpu->bp = enemylib_pop16(cpu);
    if (enemylib_effect(cpu, 0x17, AT(0x37D2))) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// 37D5h: lands and falls; on the frame whose counter is 1 its pattern
// +12 = a draw below 4 (service 23); it steps along its direction.
void enemy_raiders_fall_random_pattern(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->faller_moved;
    if (enemy_family_save_and_fall(cpu, AT(0x37D5))) return;
    // CMP WORD [SI+32],1; JNZ 37EFh
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV DH,4; MOV AX,23; CALL 0016h
        cpu->cycles += 2;
        rt_set_hi(&cpu->dx, 4);
        cpu->ax = 23;
        if (enemy_family_call(cpu, enemylib_call_host, AT(0x37EC))) return;
        // MOV [SI+12],DL
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, rt_lo(cpu->dx));
    }
    // CALL 0652h
    if (enemy_family_call(cpu, enemylib_step_direction, AT(0x37F2))) return;
    enemy_family_end_at(cpu, AT(0x37F2), lay->retf);
}

// From 3800h: one shot of the shot type (flags AH as found) from 9 above in the
// spawner's direction; effect 19h while the spawner is in view (its byte
// +0, whatever the spawn gave); the end.
static void shot(CpuState* cpu, const EnemyRaidersLayout* lay, uint16_t d) {
    // MOV AL,shot; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,9; MOV BH,[SI+10];
    // MOV BL,FFh; CALL 03D0h
    cpu->cycles += 6;
    rt_set_lo(&cpu->ax, lay->shot_type);
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemylib_sub16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), 9);
    rt_set_hi(&cpu->bx, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
    rt_set_lo(&cpu->bx, 0xFF);
    if (enemy_family_call(cpu, enemylib_spawn_object_reserve, AT(0x3813))) return;
    // CMP BYTE [SI],1; JNZ 3827h
    cpu->cycles += 2;
    enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_IN_VIEW), 1);
    if (rt_je(cpu)) {
        // effect 19h
        if (enemylib_effect(cpu, 0x19, AT(0x3825))) return;
    }
    enemy_family_end_at(cpu, AT(0x3827), lay->retf);
}

// 37F5h: the shot on every frame whose pattern is 2, with flags FFh.
void enemy_raiders_shoot_on_pattern(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->spawners_moved;
    // CALL 0032h; CMP BYTE [SI+12],2; JNZ 3827h
    if (enemy_family_call(cpu, enemylib_save_host_regs, AT(0x37F8))) return;
    cpu->cycles += 2;
    enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 2);
    if (!rt_je(cpu)) {
        enemy_family_end_at(cpu, AT(0x3827), lay->retf);
        return;
    }
    // MOV AH,FFh
    cpu->cycles += 1;
    rt_set_hi(&cpu->ax, 0xFF);
    shot(cpu, lay, d);
}

// 3800h: the shot with the caller's AH as its flags (far-called
// without the register save).
void enemy_raiders_shot(CpuState* cpu, const EnemyRaidersLayout* lay) { shot(cpu, lay, lay->spawners_moved); }

// 382Ah: blocked sideways (+6 = 1) it becomes type 17; it steps
// sideways on every frame, that one too.
void enemy_raiders_walk_until_flag6(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->walker_moved;
    // CALL 0032h; CMP BYTE [SI+6],1; JNZ 3836h
    if (enemy_family_call(cpu, enemylib_save_host_regs, AT(0x382D))) return;
    cpu->cycles += 2;
    enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    if (rt_je(cpu)) {
        // CALL 0847h
        if (enemy_family_call(cpu, enemylib_become_type17, AT(0x3836))) return;
    }
    // CALL 058Ah
    if (enemy_family_call(cpu, enemylib_step_x, AT(0x3839))) return;
    enemy_family_end_at(cpu, AT(0x3839), lay->retf);
}

// 383Ch: on its first frame placed at camera x + a draw below 80 and
// aimed at the player from there; from frame 20 mode 1/1 with flags +8 and
// +9. It moves nothing itself.
void enemy_raiders_random_aim_then_mode1(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->spawners_moved;
    // CALL 0032h; CALL 181Ch; CALL 1812h
    if (enemy_family_call(cpu, enemylib_save_host_regs, AT(0x383F))) return;
    if (enemy_family_call(cpu, enemylib_random_x_first_frame, AT(0x3842))) return;
    if (enemy_family_call(cpu, enemylib_aim_player_first_frame, AT(0x3845))) return;
    // CMP WORD [SI+32],20; JB 385Ah
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 20);
    if (!rt_jb(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy_family_set_mode(cpu, 0x0101, AT(0x3852))) return;
        // MOV BYTE [SI+8],1; MOV BYTE [SI+9],1
        cpu->cycles += 2;
        enemylib_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
        enemylib_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
    }
    enemy_family_end_at(cpu, AT(0x385A), lay->retf);
}

// 385Dh: when the counter AND 7 is 0 it turns by 6 towards the player
// and steps; on the other frames it steps along its direction.
void enemy_raiders_homing(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->homer_moved;
    // CALL 0032h; MOV AX,[SI+32]; AND AX,7; JNZ 386Fh
    if (enemy_family_call(cpu, enemylib_save_host_regs, AT(0x3860))) return;
    cpu->cycles += 3;
    cpu->ax = enemylib_logic16(cpu, (uint16_t)(enemylib_obj16(cpu, ENEMY_OBJ_FRAME) & 7));
    if (rt_je(cpu)) {
        // MOV DL,6; CALL 0607h
        cpu->cycles += 1;
        rt_set_lo(&cpu->dx, 6);
        if (enemy_family_call(cpu, enemylib_chase_player, AT(0x386D))) return;
        // JMP 3872h
        cpu->cycles += 1;
    } else {
        // CALL 0652h
        if (enemy_family_call(cpu, enemylib_step_direction, AT(0x3872))) return;
    }
    enemy_family_end_at(cpu, AT(0x3872), lay->retf);
}

// 3AA0h: blinks by its strength; from frame 6 mode 3/3 with flags +9
// and +8.
void enemy_raiders_blink_then_mode3(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->blinkers_moved;
    // CALL 0032h; CALL 08A0h
    if (enemy_family_call(cpu, enemylib_save_host_regs, AT(0x3AA3))) return;
    if (enemy_family_call(cpu, enemylib_blink_by_strength, AT(0x3AA6))) return;
    // CMP WORD [SI+32],6; JB 3ABBh
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 6);
    if (!rt_jb(cpu)) {
        // MOV AH,3; MOV AL,3; CALL 074Ah
        if (enemy_family_set_mode(cpu, 0x0303, AT(0x3AB3))) return;
        // MOV BYTE [SI+9],1; MOV BYTE [SI+8],1
        cpu->cycles += 2;
        enemylib_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
        enemylib_set_obj8(cpu, ENEMY_OBJ_FLAGS, 1);
    }
    enemy_family_end_at(cpu, AT(0x3ABB), lay->retf);
}

// From 3AE8h: y = a draw below DH (service 23) + 45 + camera y; the object
// faces the player; the end.
static void random_height(CpuState* cpu, const EnemyRaidersLayout* lay, uint16_t d) {
    // MOV AX,23; CALL 0016h
    cpu->cycles += 1;
    cpu->ax = 23;
    if (enemy_family_call(cpu, enemylib_call_host, AT(0x3AEE))) return;
    // XOR DH,DH; ADD DX,45; ADD DX,CS:[14h]; MOV [SI+46],DX; CALL 05ECh
    cpu->cycles += 4;
    rt_set_hi(&cpu->dx, 0);
    cpu->dx = enemylib_add16(cpu, cpu->dx, 45);
    cpu->dx = enemylib_add16(cpu, cpu->dx, camera_y(cpu));
    enemylib_set_obj16(cpu, ENEMY_OBJ_Y, cpu->dx);
    if (enemy_family_call(cpu, enemylib_face_player, AT(0x3AFE))) return;
    enemy_family_end_at(cpu, AT(0x3AFE), lay->retf);
}

// 3ABEh: blinks by its strength; from frame 15 mode 0/0 and a jump
// to a random place in the view, x 5-74 and y 45-144 from the camera,
// facing the player.
void enemy_raiders_reappear_random(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->blinkers_moved;
    // CALL 0032h; CALL 08A0h
    if (enemy_family_call(cpu, enemylib_save_host_regs, AT(0x3AC1))) return;
    if (enemy_family_call(cpu, enemylib_blink_by_strength, AT(0x3AC4))) return;
    // CMP WORD [SI+32],15; JB 3AFEh
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 15);
    if (rt_jb(cpu)) {
        enemy_family_end_at(cpu, AT(0x3AFE), lay->retf);
        return;
    }
    // MOV AH,0; MOV AL,0; CALL 074Ah
    if (enemy_family_set_mode(cpu, 0x0000, AT(0x3AD1))) return;
    // MOV DH,70; MOV AX,23; CALL 0016h
    cpu->cycles += 2;
    rt_set_hi(&cpu->dx, 70);
    cpu->ax = 23;
    if (enemy_family_call(cpu, enemylib_call_host, AT(0x3AD9))) return;
    // XOR DH,DH; ADD DX,5; ADD DX,CS:[12h]; MOV [SI+42],DX; MOV DH,100
    cpu->cycles += 5;
    rt_set_hi(&cpu->dx, 0);
    cpu->dx = enemylib_add16(cpu, cpu->dx, 5);
    cpu->dx = enemylib_add16(cpu, cpu->dx, camera_x(cpu));
    enemylib_set_obj16(cpu, ENEMY_OBJ_X, cpu->dx);
    rt_set_hi(&cpu->dx, 100);
    random_height(cpu, lay, d);
}

// 3AE8h: the vertical jump with the caller's DH as its range, facing
// the player (far-called without the register save).
void enemy_raiders_random_height(CpuState* cpu, const EnemyRaidersLayout* lay) { random_height(cpu, lay, lay->blinkers_moved); }

// 3B01h: blinks by its strength; from frame 40 mode 1/1 with flags +9
// and +8 cleared; y moves by the stage's wobble table at the counter AND 7
// (row 0 after the switch).
void enemy_raiders_blink_wobble(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->blinkers_moved;
    // CALL 0032h; CALL 08A0h
    if (enemy_family_call(cpu, enemylib_save_host_regs, AT(0x3B04))) return;
    if (enemy_family_call(cpu, enemylib_blink_by_strength, AT(0x3B07))) return;
    // CMP WORD [SI+32],40; JB 3B1Ch
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 40);
    if (!rt_jb(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy_family_set_mode(cpu, 0x0101, AT(0x3B14))) return;
        // MOV BYTE [SI+9],0; MOV BYTE [SI+8],0
        cpu->cycles += 2;
        enemylib_set_obj8(cpu, ENEMY_OBJ_CONTACT, 0);
        enemylib_set_obj8(cpu, ENEMY_OBJ_FLAGS, 0);
    }
    // MOV AX,[SI+32]; AND AX,7; SHL AX,1; ADD AX,3B32h; MOV BX,AX;
    // MOV AX,CS:[BX]; ADD [SI+46],AX (the last ADD overwrites the flags)
    cpu->cycles += 7;
    cpu->ax = (uint16_t)(AT(ENEMY_RAIDERS_WOBBLE_TABLE) + 2 * (enemylib_obj16(cpu, ENEMY_OBJ_FRAME) & 7));
    cpu->bx = cpu->ax;
    cpu->ax = enemylib_read16(cpu, cpu->cs, cpu->bx);
    enemylib_set_obj16(cpu, ENEMY_OBJ_Y, enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), cpu->ax));
    enemy_family_end_at(cpu, AT(0x3B2F), lay->retf);
}

// MOV DX,[SI+46]; SUB DX,up; ...: the spawner's y `up` above it (the SUB's
// flags stay for the call that follows).
static void attack_y(CpuState* cpu, uint16_t up) {
    cpu->dx = enemylib_sub16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), up);
}

// Attack A: three of type 30h at the attacker's own direction, ahead of it
// by 2 at 24 above, by 1 at 36 and 12 above; effect 0Bh. Ends at the
// polling point of its jump back (3BD3h). Nonzero: return at once.
static int attack_a(CpuState* cpu, uint16_t d) {
    // MOV AH,FFh; MOV AL,30h; MOV CX,[SI+42]; MOV DX,2; CALL 17EDh
    cpu->cycles += 4;
    cpu->ax = 0xFF30;
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = 2;
    if (enemy_family_call(cpu, enemylib_offset_x_by_facing, AT(0x3B97))) return 1;
    // MOV DX,[SI+46]; SUB DX,18h; MOV BH,[SI+10]; MOV BL,FFh; CALL 03D0h
    cpu->cycles += 4;
    attack_y(cpu, 0x18);
    rt_set_hi(&cpu->bx, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
    rt_set_lo(&cpu->bx, 0xFF);
    if (enemy_family_call(cpu, enemylib_spawn_object_reserve, AT(0x3BA5))) return 1;
    // MOV CX,[SI+42]; MOV DX,1; CALL 17EDh
    cpu->cycles += 2;
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = 1;
    if (enemy_family_call(cpu, enemylib_offset_x_by_facing, AT(0x3BAE))) return 1;
    // MOV DX,[SI+46]; SUB DX,24h; MOV BL,FFh; CALL 03D0h (twice, at 36 and 12 above).
    // The return offsets move with the running overlay: made at each call.
    const struct {
        uint16_t up, ret;
    } shots[] = {{0x24, AT(0x3BB9)}, {0x0C, AT(0x3BC4)}};
    for (int k = 0; k < 2; k++) {
        cpu->cycles += 3;
        attack_y(cpu, shots[k].up);
        rt_set_lo(&cpu->bx, 0xFF);
        if (enemy_family_call(cpu, enemylib_spawn_object_reserve, shots[k].ret)) return 1;
    }
    // effect 0Bh; JMP 3B7Ah
    if (enemylib_effect(cpu, 0x0B, AT(0x3BD1))) return 1;
    cpu->cycles += 1;
    enemylib_poll(cpu, AT(0x3BD3));
    return 0;
}

// Attack B1: six of type 32h at 30 above, directions and upward speeds
// (6, -8), (250, -8), (241, -7), (15, -7), (232, -6), (24, -6). Ends at
// the polling point 3C20h.
static int attack_b1(CpuState* cpu, uint16_t d) {
    // MOV AH,FFh; MOV AL,32h; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,1Eh;
    // MOV BH,6; MOV BL,FFh; CALL 03D0h
    cpu->cycles += 7;
    cpu->ax = 0xFF32;
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    attack_y(cpu, 0x1E);
    cpu->bx = 0x06FF;
    if (enemy_family_call(cpu, enemylib_spawn_object_reserve, AT(0x3BE9))) return 1;
    // The speed of the first, then (direction, speed) pairs.
    static const uint8_t rest[] = {0xF8, 0xFA, 0xF8, 0xF1, 0xF9, 0x0F, 0xF9, 0xE8, 0xFA, 0x18, 0xFA};
    for (int k = 0; k < 11; k++) {
        TranslatedFn fn = (k & 1) ? enemylib_spawn_object_reserve : enemylib_child_set_vspeed;
        if (again(cpu, rest[k], fn, (uint16_t)(AT(0x3BEE) + 5 * k))) return 1;
    }
    // JMP 3B7Ah
    cpu->cycles += 1;
    enemylib_poll(cpu, AT(0x3C20));
    return 0;
}

// Attack B2: one of type 34h at 16 above, direction 0, through the spawn
// that takes any free record; effect 17h. Ends at the polling point 3C46h.
static int attack_b2(CpuState* cpu, uint16_t d) {
    // MOV AH,FFh; MOV AL,34h; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,10h;
    // MOV BH,0; MOV BL,FFh; CALL 0392h
    cpu->cycles += 7;
    cpu->ax = 0xFF34;
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    attack_y(cpu, 0x10);
    cpu->bx = 0x00FF;
    if (enemy_family_call(cpu, enemylib_spawn_object, AT(0x3C37))) return 1;
    // effect 17h; JMP 3B7Ah
    if (enemylib_effect(cpu, 0x17, AT(0x3C44))) return 1;
    cpu->cycles += 1;
    enemylib_poll(cpu, AT(0x3C46));
    return 0;
}

// Attack C: four of type 31h at 16 above, directions 16, 80, 144, 208 when
// the attacker faces right (+10 below 128), else 48, 112, 176, 240. Ends at
// the polling point 3C77h.
static int attack_c(CpuState* cpu, uint16_t d) {
    // MOV AH,FFh; MOV AL,31h; MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,10h;
    // MOV BH,10h; MOV BL,FFh; CMP BYTE [SI+10],80h; JB 3C62h
    cpu->cycles += 9;
    cpu->ax = 0xFF31;
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    attack_y(cpu, 0x10);
    cpu->bx = 0x10FF;
    enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80);
    if (!rt_jb(cpu)) {
        // MOV BH,30h
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, 0x30);
    }
    // CALL 03D0h, then three times ADD BH,40h; CALL 03D0h
    if (enemy_family_call(cpu, enemylib_spawn_object_reserve, AT(0x3C65))) return 1;
    for (int k = 0; k < 3; k++) {
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, enemylib_add8(cpu, rt_hi(cpu->bx), 0x40));
        if (enemy_family_call(cpu, enemylib_spawn_object_reserve, (uint16_t)(AT(0x3C6B) + 6 * k))) return 1;
    }
    // JMP 3B7Ah
    cpu->cycles += 1;
    enemylib_poll(cpu, AT(0x3C77));
    return 0;
}

// 3B42h: blinks; on frame 6 exactly: attack A when the player is
// within 25 up or down; else, within 28 to the side in the band of 300,
// B1 when the player is more than 60 below (16-bit, y + 60 below the
// player's y) or B2; else C. From frame 8 mode 2/2.
void enemy_raiders_attack(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->blinkers_moved;
    // CALL 0032h; CALL 08A0h
    if (enemy_family_call(cpu, enemylib_save_host_regs, AT(0x3B45))) return;
    if (enemy_family_call(cpu, enemylib_blink_by_strength, AT(0x3B48))) return;
    // CMP WORD [SI+32],6; JNZ 3B7Ah
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 6);
    if (rt_je(cpu)) {
        // MOV AX,25; CALL 06CAh
        cpu->cycles += 1;
        cpu->ax = 25;
        if (enemy_family_call(cpu, enemylib_player_in_band, AT(0x3B54))) return;
        // CMP AX,FFFFh; JNZ 3B8Ah
        cpu->cycles += 2;
        enemylib_sub16(cpu, cpu->ax, 0xFFFF);
        int r;
        if (!rt_je(cpu)) {
            r = attack_a(cpu, d);
        } else {
            // MOV AX,300; CALL 06CAh
            cpu->cycles += 1;
            cpu->ax = 300;
            if (enemy_family_call(cpu, enemylib_player_in_band, AT(0x3B5F))) return;
            // CMP AX,28; JBE 3B67h
            cpu->cycles += 2;
            enemylib_sub16(cpu, cpu->ax, 28);
            if (!rt_jbe(cpu)) {
                // JMP 3C49h
                cpu->cycles += 1;
                r = attack_c(cpu, d);
            } else {
                // MOV AX,0; CALL 0016h
                cpu->cycles += 1;
                cpu->ax = 0;
                if (enemy_family_call(cpu, enemylib_call_host, AT(0x3B6D))) return;
                // MOV AX,[SI+46]; ADD AX,60; CMP AX,DX; JB 3BD5h
                cpu->cycles += 4;
                cpu->ax = (uint16_t)(enemylib_obj16(cpu, ENEMY_OBJ_Y) + 60);
                enemylib_sub16(cpu, cpu->ax, cpu->dx);
                if (rt_jb(cpu)) {
                    r = attack_b1(cpu, d);
                } else {
                    // JMP 3C23h
                    cpu->cycles += 1;
                    r = attack_b2(cpu, d);
                }
            }
        }
        if (r) return;
    }
    // CMP WORD [SI+32],8; JB 3B87h
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 8);
    if (!rt_jb(cpu)) {
        // MOV AH,2; MOV AL,2; CALL 074Ah
        if (enemy_family_set_mode(cpu, 0x0202, AT(0x3B87))) return;
    }
    enemy_family_end_at(cpu, AT(0x3B87), lay->retf);
}

// 3C7Ah: flashes colour 0Fh on even frames and steps.
void enemy_raiders_flash_and_move(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->blinkers_moved;
    // CALL 0032h; MOV DL,0Fh; CALL 08D9h; CALL 0652h
    if (enemy_family_call(cpu, enemylib_save_host_regs, AT(0x3C7D))) return;
    cpu->cycles += 1;
    rt_set_lo(&cpu->dx, 0x0F);
    if (enemy_family_call(cpu, enemylib_blink_colour, AT(0x3C82))) return;
    if (enemy_family_call(cpu, enemylib_step_direction, AT(0x3C85))) return;
    enemy_family_end_at(cpu, AT(0x3C85), lay->retf);
}

// 3C88h: flashes colour 0Fh on even frames; reflects its direction
// vertically (128 - d) when its height in the view is at most 16 or from
// 192, and sideways (256 - d) when it lies 80 or more right of the camera x
// (or left of it), with effect 0Dh at each reflection; the side test reads
// CX after the first effect's service 12. It steps. Seventeen one-byte NOPs
// lie before the call of the step.
void enemy_raiders_bounce_in_view(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->blinkers_moved;
    // CALL 0032h; MOV DL,0Fh; CALL 08D9h
    if (enemy_family_call(cpu, enemylib_save_host_regs, AT(0x3C8B))) return;
    cpu->cycles += 1;
    rt_set_lo(&cpu->dx, 0x0F);
    if (enemy_family_call(cpu, enemylib_blink_colour, AT(0x3C90))) return;
    // MOV CX,[SI+42]; SUB CX,CS:[12h]; MOV DX,[SI+46]; SUB DX,CS:[14h];
    // CMP DX,C0h; JNB 3CABh (CMP overwrites the SUBs' flags)
    cpu->cycles += 6;
    cpu->cx = (uint16_t)(enemylib_obj16(cpu, ENEMY_OBJ_X) - camera_x(cpu));
    cpu->dx = (uint16_t)(enemylib_obj16(cpu, ENEMY_OBJ_Y) - camera_y(cpu));
    enemylib_sub16(cpu, cpu->dx, 0xC0);
    bool vertical = rt_jae(cpu) != 0;
    if (!vertical) {
        // CMP DX,10h; JA 3CC2h
        cpu->cycles += 2;
        enemylib_sub16(cpu, cpu->dx, 0x10);
        vertical = !rt_ja(cpu);
    }
    if (vertical) {
        // MOV AL,80h; SUB AL,[SI+10]; MOV [SI+10],AL; effect 0Dh
        cpu->cycles += 3;
        rt_set_lo(&cpu->ax, enemylib_sub8(cpu, 0x80, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION)));
        enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
        if (enemylib_effect(cpu, 0x0D, AT(0x3CC0))) return;
    }
    // CMP CX,50h; JB 3CD9h
    cpu->cycles += 2;
    enemylib_sub16(cpu, cpu->cx, 0x50);
    if (!rt_jb(cpu)) {
        // NEG BYTE [SI+10]; effect 0Dh
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemylib_sub8(cpu, 0, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION)));
        if (enemylib_effect(cpu, 0x0D, AT(0x3CD7))) return;
    }
    // seventeen NOPs; CALL 0652h
    cpu->cycles += 17;
    if (enemy_family_call(cpu, enemylib_step_direction, AT(0x3CED))) return;
    enemy_family_end_at(cpu, AT(0x3CED), lay->retf);
}

// 3CF0h: lands and falls; on the ground mode 1/1 with a box of 1 by
// 16, else a step along its direction.
void enemy_raiders_fall_until_landed(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->blinkers_moved;
    if (enemy_family_save_and_fall(cpu, AT(0x3CF0))) return;
    // CMP BYTE [SI+7],1; JNZ 3D12h
    cpu->cycles += 2;
    enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_ON_GROUND), 1);
    if (rt_je(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy_family_set_mode(cpu, 0x0101, AT(0x3D06))) return;
        // MOV WORD [SI+38],1; MOV WORD [SI+40],16; JMP 3D15h
        cpu->cycles += 3;
        enemylib_set_obj16(cpu, ENEMY_OBJ_HALF_WIDTH, 1);
        enemylib_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, 16);
    } else {
        // CALL 0652h
        if (enemy_family_call(cpu, enemylib_step_direction, AT(0x3D15))) return;
    }
    enemy_family_end_at(cpu, AT(0x3D15), lay->retf);
}

// 3D18h: on frames 1-4 the box grows (+38 by 1, +40 by 3), after them
// flag +9 is cleared; on every fourth frame two of type 33h at 6 below, half
// the counter to each side, direction 0, and effect 2Ch. The counter is
// never reset here.
void enemy_raiders_spread_pairs(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->blinkers_moved;
    // CALL 0032h; MOV AX,[SI+32]; CMP AX,5; JB 3D29h
    if (enemy_family_call(cpu, enemylib_save_host_regs, AT(0x3D1B))) return;
    cpu->cycles += 3;
    cpu->ax = enemylib_obj16(cpu, ENEMY_OBJ_FRAME);
    enemylib_sub16(cpu, cpu->ax, 5);
    if (!rt_jb(cpu)) {
        // MOV BYTE [SI+9],0; JMP 3D30h
        cpu->cycles += 2;
        enemylib_set_obj8(cpu, ENEMY_OBJ_CONTACT, 0);
    } else {
        // INC WORD [SI+38]; ADD WORD [SI+40],3 (AND overwrites their flags)
        cpu->cycles += 2;
        enemylib_set_obj16(cpu, ENEMY_OBJ_HALF_WIDTH, (uint16_t)(enemylib_obj16(cpu, ENEMY_OBJ_HALF_WIDTH) + 1));
        enemylib_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, (uint16_t)(enemylib_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT) + 3));
    }
    // MOV DX,AX; AND DX,3; JNZ 3D6Ch
    cpu->cycles += 3;
    cpu->dx = enemylib_logic16(cpu, (uint16_t)(cpu->ax & 3));
    if (rt_je(cpu)) {
        // SHR AX,1; PUSH AX; MOV CX,[SI+42]; ADD CX,AX; MOV AH,FFh; MOV AL,33h;
        // MOV DX,[SI+46]; ADD DX,6; MOV BH,0; MOV BL,FFh; CALL 03D0h (the
        // last ADD's flags stay for the call)
        cpu->cycles += 10;
        cpu->ax = (uint16_t)(cpu->ax >> 1);
        enemylib_push16(cpu, cpu->ax);
        cpu->cx = (uint16_t)(enemylib_obj16(cpu, ENEMY_OBJ_X) + cpu->ax);
        cpu->ax = 0xFF33;
        cpu->dx = enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), 6);
        cpu->bx = 0x00FF;
        if (enemy_family_call(cpu, enemylib_spawn_object_reserve, AT(0x3D50))) return;
        // POP AX; MOV CX,[SI+42]; SUB CX,AX; MOV AH,FFh; MOV AL,33h; CALL 03D0h
        cpu->cycles += 5;
        cpu->ax = enemylib_pop16(cpu);
        cpu->cx = enemylib_sub16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), cpu->ax);
        cpu->ax = 0xFF33;
        if (enemy_family_call(cpu, enemylib_spawn_object_reserve, AT(0x3D5D))) return;
        // effect 2Ch
        if (enemylib_effect(cpu, 0x2C, AT(0x3D6A))) return;
    }
    enemy_family_end_at(cpu, AT(0x3D6C), lay->retf);
}

// From 3DE8h: animation +26 = one of eight by the direction ((d + 16) >>
// 5), bytes +11 to +13 cleared, a step along the direction; the end.
static void facing_step(CpuState* cpu, const EnemyRaidersLayout* lay, uint16_t d) {
    // MOV AL,[SI+10]; ADD AL,16; SHR AL,5; MOV [SI+26],AL; MOV BYTE [SI+12],0;
    // MOV BYTE [SI+11],0; MOV BYTE [SI+12],0; MOV BYTE [SI+13],0; CALL 0652h
    cpu->cycles += 8;
    rt_set_lo(&cpu->ax, enemylib_add8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 16));
    rt_set_lo(&cpu->ax, (uint8_t)rt_shr8(cpu, rt_lo(cpu->ax), 5));
    enemylib_set_obj8(cpu, ENEMY_OBJ_ANIM_SET, rt_lo(cpu->ax));
    enemylib_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, 0);
    enemylib_set_obj8(cpu, ENEMY_OBJ_ANIM_BRANCH, 0);
    enemylib_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, 0);
    enemylib_set_obj8(cpu, ENEMY_OBJ_ANIM_COUNT, 0);
    if (enemy_family_call(cpu, enemylib_step_direction, AT(0x3E06))) return;
    enemy_family_end_at(cpu, AT(0x3E06), lay->retf);
}

// 3D7Ch: on its first frame aimed at the player from 20 above
// (service 28) with the turn step +64 = 2, or -2 when the direction is
// above 192 or within 64-128; freed after frame 30 (it still moves in that
// frame); it turns by the step on frames 1-25, by seven steps on 13-20.
void enemy_raiders_curve_shot(CpuState* cpu, const EnemyRaidersLayout* lay) {
    const uint16_t d = lay->blinkers_moved;
    // CALL 0032h; CMP WORD [SI+32],1; JNZ 3DB1h
    if (enemy_family_call(cpu, enemylib_save_host_regs, AT(0x3D7F))) return;
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV CX,[SI+42]; MOV DX,[SI+46]; SUB DX,20; MOV AX,28; CALL 0016h
        cpu->cycles += 4;
        cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = enemylib_sub16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), 20);
        cpu->ax = 28;
        if (enemy_family_call(cpu, enemylib_call_host, AT(0x3D94))) return;
        // MOV [SI+10],DL; MOV BYTE [SI+64],2; CMP BYTE [SI+10],C0h; JA 3DADh
        cpu->cycles += 4;
        enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->dx));
        enemylib_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 2);
        enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 0xC0);
        bool left = rt_ja(cpu) != 0;
        if (!left) {
            // CMP BYTE [SI+10],40h; JB 3DB1h
            cpu->cycles += 2;
            enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x40);
            if (!rt_jb(cpu)) {
                // CMP BYTE [SI+10],80h; JA 3DB1h
                cpu->cycles += 2;
                enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80);
                left = !rt_ja(cpu);
            }
        }
        if (left) {
            // MOV BYTE [SI+64],FEh
            cpu->cycles += 1;
            enemylib_set_obj8(cpu, ENEMY_OBJ_SCRATCH, 0xFE);
        }
    }
    // CMP WORD [SI+32],30; JBE 3DBBh
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 30);
    if (!rt_jbe(cpu)) {
        // MOV BYTE [SI+2],0
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_IN_USE, 0);
    }
    // MOV AL,[SI+64]; CMP WORD [SI+32],12; JBE 3DDFh
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_SCRATCH));
    enemy_family_cmp_frame(cpu, 12);
    if (!rt_jbe(cpu)) {
        // CMP WORD [SI+32],20; JA 3DDFh
        cpu->cycles += 2;
        enemy_family_cmp_frame(cpu, 20);
        if (!rt_ja(cpu)) {
            // ADD [SI+10],AL seven times
            cpu->cycles += 7;
            for (int k = 0; k < 7; k++)
                enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemylib_add8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), rt_lo(cpu->ax)));
        }
    }
    // CMP WORD [SI+32],25; JA 3DE8h
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 25);
    if (!rt_ja(cpu)) {
        // ADD [SI+10],AL
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemylib_add8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), rt_lo(cpu->ax)));
    }
    facing_step(cpu, lay, d);
}

// 3DE8h: the facing animation from the direction and the step, far-
// called without the register save.
void enemy_raiders_facing_step(CpuState* cpu, const EnemyRaidersLayout* lay) { facing_step(cpu, lay, lay->blinkers_moved); }

#undef AT
