// The first stage's ground-bound movers: walkers that fall off ledges,
// fallers that change their behaviour when they land, hoppers, and the empty
// behaviour. Each is far-called by the main program once per object and
// frame with DS:SI = the record; the offsets of each routine's calls follow
// from its instructions in order, and its end is the JMP in its last three
// bytes.
#include "translated/ja/enemy1/enemy1.h"

namespace {

// The walkers' first steps: save, fall, face the player on the first frame;
// in the air (byte +7 = 0) mode 1 with animation set 1 and the end.
// Returns 1 when the routine is done (the end taken or a call returned
// elsewhere), 0 on ground.
//   start CALL 0032h; CALL 0070h; CALL 0051h; CALL 1808h
//   MOV AL,[SI+7]; OR AL,AL; JNZ ground; MOV AH,1; MOV AL,1; CALL 074Ah;
//   JMP SHORT to the end
int walker_air(CpuState* cpu, uint16_t start, uint16_t end_jump) {
    if (enemy1_save_and_fall(cpu, start)) return 1;
    if (enemy1_call(cpu, enemylib_face_player_first_frame, (uint16_t)(start + 12))) return 1;
    enemy1_ground_al(cpu);
    cpu->cycles += 1;
    if (!rt_je(cpu)) return 0;
    if (enemy1_set_mode(cpu, 0x0101, (uint16_t)(start + 26))) return 1;
    cpu->cycles += 1;
    enemylib_far_return_jump(cpu, end_jump);
    return 1;
}

// The fallers 3809h and 384Eh, one code at two places: save, fall, mode 0
// with animation set 0 once on ground.
//   MOV AL,[SI+7]; OR AL,AL; JZ end; MOV AH,0; MOV AL,0; CALL 074Ah; end: JMP
void faller(CpuState* cpu, uint16_t start) {
    if (enemy1_save_and_fall(cpu, start)) return;
    enemy1_ground_al(cpu);
    cpu->cycles += 1;
    if (!rt_je(cpu)) {
        if (enemy1_set_mode(cpu, 0x0000, (uint16_t)(start + 0x17))) return;
    }
    enemylib_far_return_jump(cpu, (uint16_t)(start + 0x17));
}

// The hop of both hoppers: DEC WORD [SI+46]; MOV BYTE [SI+21],F5h.
void hop(CpuState* cpu) {
    cpu->cycles += 2;
    enemylib_set_obj16(cpu, ENEMY_OBJ_Y, enemylib_dec16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y)));
    enemylib_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xF5);
}

// enemy1_37de from the turn to the player (3800h): CALL 05ECh; CALL 058Ah; JMP.
void walker_turn_step(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_face_player, 0x3803)) return;
    if (enemy1_call(cpu, enemylib_step_x, 0x3806)) return;
    enemylib_far_return_jump(cpu, 0x3806);
}

}  // namespace

// enemy1_37de: on ground the frame counter is masked to 0-15, the object
// turns to the player when it is 0 (and, by the first-frame turn, at 1),
// then steps.
//   AND WORD [SI+32],0Fh; JNZ 3803h; 3800 CALL 05ECh; 3803 CALL 058Ah; JMP
void enemy1_37de(CpuState* cpu) {
    if (walker_air(cpu, 0x37DE, 0x3806)) return;
    cpu->cycles += 2;
    uint16_t frame = enemylib_logic16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME) & 0x000F);
    enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, frame);
    if (rt_je(cpu)) {
        walker_turn_step(cpu);
        return;
    }
    if (enemy1_call(cpu, enemylib_step_x, 0x3806)) return;
    enemylib_far_return_jump(cpu, 0x3806);
}
void enemy1_3800(CpuState* cpu) { walker_turn_step(cpu); }

void enemy1_3809(CpuState* cpu) { faller(cpu, 0x3809); }

// enemy1_3823: as 37DEh, but on ground it turns to the player at animation
// step 1; the frame counter is left alone.
//   CMP BYTE [SI+12],1; JNZ step; CALL 05ECh; step: CALL 058Ah; JMP
void enemy1_3823(CpuState* cpu) {
    if (walker_air(cpu, 0x3823, 0x384B)) return;
    enemy1_cmp8(cpu, ENEMY_OBJ_ANIM_STEP, 1);
    cpu->cycles += 1;
    if (rt_je(cpu)) {
        if (enemy1_call(cpu, enemylib_face_player, 0x3848)) return;
    }
    if (enemy1_call(cpu, enemylib_step_x, 0x384B)) return;
    enemylib_far_return_jump(cpu, 0x384B);
}

void enemy1_384e(CpuState* cpu) { faller(cpu, 0x384E); }

// enemy1_3921: before frame 10 it only falls; from frame 10 on the map
// collision is on and it takes mode 0 once on ground.
//   CMP WORD [SI+32],10; JB end; MOV BYTE [SI+5],1; CMP BYTE [SI+7],0; JZ end;
//   MOV AH,0; MOV AL,0; CALL 074Ah; end: JMP
void enemy1_3921(CpuState* cpu) {
    if (enemy1_save_and_fall(cpu, 0x3921)) return;
    enemy1_cmp_frame(cpu, 10);
    cpu->cycles += 1;
    if (!rt_jb(cpu)) {
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_MAP_COLLISION, 1);
        enemy1_cmp8(cpu, ENEMY_OBJ_ON_GROUND, 0);
        cpu->cycles += 1;
        if (!rt_je(cpu)) {
            if (enemy1_set_mode(cpu, 0x0000, 0x3941)) return;
        }
    }
    enemylib_far_return_jump(cpu, 0x3941);
}

// enemy1_3986 (leaper): below frame 6 it only steps; at 6 it jumps (speed 12,
// fall speed -8); above 6 it falls and lands with speed 10 and mode 0.
//   CMP WORD [SI+32],6; JB step; JA fall; MOV BYTE [SI+19],12;
//   MOV BYTE [SI+21],F8h; JMP step; fall: CALL 0070h; CALL 0051h;
//   CMP BYTE [SI+7],0; JZ step; MOV BYTE [SI+19],10; MOV AH,0; MOV AL,0;
//   CALL 074Ah; step: CALL 058Ah; JMP
void enemy1_3986(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_save_host_regs, 0x3989)) return;
    enemy1_cmp_frame(cpu, 6);
    cpu->cycles += 1;
    if (rt_jb(cpu)) goto step;
    cpu->cycles += 1;
    if (!rt_ja(cpu)) {
        cpu->cycles += 3;
        enemylib_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 12);
        enemylib_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xF8);
        goto step;
    }
    if (enemy1_call(cpu, enemylib_fall_stop, 0x399E)) return;
    if (enemy1_call(cpu, enemylib_fall_step, 0x39A1)) return;
    enemy1_cmp8(cpu, ENEMY_OBJ_ON_GROUND, 0);
    cpu->cycles += 1;
    if (!rt_je(cpu)) {
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 10);
        if (enemy1_set_mode(cpu, 0x0000, 0x39B2)) return;
    }
step:
    if (enemy1_call(cpu, enemylib_step_x, 0x39B5)) return;
    enemylib_far_return_jump(cpu, 0x39B5);
}

// enemy1_3a2b: at frame 10 or later: counter 0, mode 1 with animation set 1,
// the flags +24, +4, +5, +9 and +8 set, the horizontal speed kept in +64
// and cleared.
//   CMP WORD [SI+32],10; JB end; MOV WORD [SI+32],0; MOV AH,1; MOV AL,1;
//   CALL 074Ah; MOV BYTE [SI+24],1 ... [SI+8],1; MOV AL,[SI+19];
//   MOV [SI+64],AL; MOV BYTE [SI+19],0; end: JMP
void enemy1_3a2b(CpuState* cpu) {
    if (enemy1_save_and_fall(cpu, 0x3A2B)) return;
    enemy1_cmp_frame(cpu, 10);
    cpu->cycles += 1;
    if (!rt_jb(cpu)) {
        cpu->cycles += 1;
        enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
        if (enemy1_set_mode(cpu, 0x0101, 0x3A46)) return;
        static const uint16_t flags[] = {ENEMY_OBJ_BEHAVIOUR_24, ENEMY_OBJ_GRAVITY, ENEMY_OBJ_MAP_COLLISION,
                                         ENEMY_OBJ_CONTACT, ENEMY_OBJ_FLAGS};
        cpu->cycles += 8;
        for (uint16_t f : flags) enemylib_set_obj8(cpu, f, 1);
        rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_SPEED_X));
        enemylib_set_obj8(cpu, ENEMY1_OBJ_COUNT, rt_lo(cpu->ax));
        enemylib_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 0);
    }
    enemylib_far_return_jump(cpu, 0x3A64);
}

// enemy1_3b2f (hopper): at animation step 3 one pixel up and fall speed -11.
//   CMP BYTE [SI+12],3; JNZ end; DEC WORD [SI+46]; MOV BYTE [SI+21],F5h; end: JMP
void enemy1_3b2f(CpuState* cpu) {
    if (enemy1_save_and_fall(cpu, 0x3B2F)) return;
    enemy1_cmp8(cpu, ENEMY_OBJ_ANIM_STEP, 3);
    cpu->cycles += 1;
    if (rt_je(cpu)) hop(cpu);
    enemylib_far_return_jump(cpu, 0x3B45);
}

// enemy1_3b48 (turning hopper): the hop reverses the direction; it steps
// only while off the ground.
//   CMP BYTE [SI+12],3; JNZ air; DEC WORD [SI+46]; MOV BYTE [SI+21],F5h;
//   ADD BYTE [SI+10],80h; air: CMP BYTE [SI+7],1; JZ end; CALL 058Ah; end: JMP
void enemy1_3b48(CpuState* cpu) {
    if (enemy1_save_and_fall(cpu, 0x3B48)) return;
    enemy1_cmp8(cpu, ENEMY_OBJ_ANIM_STEP, 3);
    cpu->cycles += 1;
    if (rt_je(cpu)) {
        hop(cpu);
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION,
                          enemylib_add8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
    }
    enemy1_cmp8(cpu, ENEMY_OBJ_ON_GROUND, 1);
    cpu->cycles += 1;
    if (!rt_je(cpu)) {
        if (enemy1_call(cpu, enemylib_step_x, 0x3B6B)) return;
    }
    enemylib_far_return_jump(cpu, 0x3B6B);
}

// enemy1_3f6e: save, fall, step along the direction.
void enemy1_3f6e(CpuState* cpu) {
    if (enemy1_save_and_fall(cpu, 0x3F6E)) return;
    if (enemy1_call(cpu, enemylib_step_direction, 0x3F7A)) return;
    enemylib_far_return_jump(cpu, 0x3F7A);
}

// enemy1_428b: the end alone, no registers saved.
void enemy1_428b(CpuState* cpu) { enemylib_far_return_jump(cpu, 0x428B); }
