// The first stage's routines that react: to the player coming near or
// passing, to hits, to the frames spent in a behaviour, to a wall, or to the
// object's height on the screen. Far-called by the main program once per
// object and frame with DS:SI = the record; each ends with the JMP in its
// last three bytes back to a lone RETF of the library.
#include "translated/ja/enemy1/enemy1.h"

namespace {

// MOV AX,h; CALL 06CAh; CMP AX,FFFFh; JZ far; CMP AX,d; JA far: true when
// the player lies within d pixels horizontally inside the band of +-h.
// `*gone` is set when the call returned elsewhere.
bool player_within(CpuState* cpu, uint16_t h, uint16_t d, uint16_t ret, int* gone) {
    cpu->cycles += 1;
    cpu->ax = h;
    *gone = enemy1_call(cpu, enemylib_player_in_band, ret);
    if (*gone) return false;
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, 0xFFFF);
    if (rt_je(cpu)) return false;
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, d);
    return !rt_ja(cpu);
}

// The next mode: INC BYTE [SI+17]; MOV WORD [SI+32],0; MOV BYTE [SI+10],dir.
void next_mode(CpuState* cpu, uint8_t direction) {
    cpu->cycles += 3;
    enemylib_set_obj8(cpu, ENEMY_OBJ_MODE, enemylib_inc8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_MODE)));
    enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, direction);
}

// enemy1_3fe4 from the addition of the line (3FEBh), AX as found.
//   3FEB ADD AX,005Ah; CMP [SI+46],AX; JA step; next mode, direction BDh;
//   step: CALL 0652h; JMP
void rise_from(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->ax = enemylib_add16(cpu, cpu->ax, 0x005A);
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), cpu->ax);
    if (!rt_ja(cpu)) next_mode(cpu, 0xBD);
    if (enemy1_call(cpu, enemylib_step_direction, 0x4002)) return;
    enemylib_far_return_jump(cpu, 0x4002);
}

// enemy1_4005 from the column test (4049h), AX = the object's x with bit 0
// cleared and CX = the player's x as found: the drop when they differ only
// in bit 0.
//   4049 AND CX,FFFEh; CMP AX,CX; JNZ end; MOV BYTE [SI+17],1;
//   MOV WORD [SI+32],0; MOV BYTE [SI+10],80h; MOV BYTE [SI+4],1;
//   MOV BYTE [SI+21],FBh; end: JMP
void drop_from(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->cx = enemylib_logic16(cpu, cpu->cx & 0xFFFE);
    rt_flags_cmp16(cpu, cpu->ax, cpu->cx);
    if (rt_je(cpu)) {
        cpu->cycles += 5;
        enemylib_set_obj8(cpu, ENEMY_OBJ_MODE, 1);
        enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
        enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, 0x80);
        enemylib_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
        enemylib_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xFB);
    }
    enemylib_far_return_jump(cpu, 0x4065);
}

// enemy1_3ae1 from the step (3B01h): CALL 058Ah; JMP.
void hit_walker_step(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_step_x, 0x3B04)) return;
    enemylib_far_return_jump(cpu, 0x3B04);
}

}  // namespace

// enemy1_3904: mode 1 with animation set 1 when the player is within 20
// pixels horizontally and 200 vertically.
void enemy1_3904(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_save_host_regs, 0x3907)) return;
    int gone;
    bool near = player_within(cpu, 200, 20, 0x390D, &gone);
    if (gone) return;
    if (near) {
        if (enemy1_set_mode(cpu, 0x0101, 0x391E)) return;
    }
    enemylib_far_return_jump(cpu, 0x391E);
}

// enemy1_3944 (charging walker): within 30 pixels in a band of 36, from
// frame 10 on and at animation step 1 it charges (speed 4, mode 1); at
// animation step 1 it turns to the player; it steps on every frame.
//   ... JA no; CMP WORD [SI+32],10; JB no; CMP BYTE [SI+12],1; JNZ no;
//   MOV BYTE [SI+19],4; MOV AH,1; MOV AL,1; CALL 074Ah; no: CMP BYTE [SI+12],1;
//   JNZ step; CALL 05ECh; step: CALL 058Ah; JMP
void enemy1_3944(CpuState* cpu) {
    if (enemy1_save_and_fall(cpu, 0x3944)) return;
    if (enemy1_call(cpu, enemylib_face_player_first_frame, 0x3950)) return;
    int gone;
    bool near = player_within(cpu, 36, 30, 0x3956, &gone);
    if (gone) return;
    if (near) {
        enemy1_cmp_frame(cpu, 10);
        cpu->cycles += 1;
        if (!rt_jb(cpu)) {
            enemy1_cmp8(cpu, ENEMY_OBJ_ANIM_STEP, 1);
            cpu->cycles += 1;
            if (rt_je(cpu)) {
                cpu->cycles += 1;
                enemylib_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 4);
                if (enemy1_set_mode(cpu, 0x0101, 0x3976)) return;
            }
        }
    }
    enemy1_cmp8(cpu, ENEMY_OBJ_ANIM_STEP, 1);
    cpu->cycles += 1;
    if (rt_je(cpu)) {
        if (enemy1_call(cpu, enemylib_face_player, 0x3980)) return;
    }
    if (enemy1_call(cpu, enemylib_step_x, 0x3983)) return;
    enemylib_far_return_jump(cpu, 0x3983);
}

// enemy1_39b8 (pausing walker): on ground it steps and turns where the probe
// ahead turns it; at frame 80 it keeps its speed in +64, stops and takes
// mode 1.
//   MOV AL,[SI+7]; OR AL,AL; JZ timer; CALL 058Ah; CALL 0854h; timer:
//   CMP WORD [SI+32],80; JB end; MOV AL,[SI+19]; MOV [SI+64],AL;
//   MOV BYTE [SI+19],0; MOV AH,1; MOV AL,1; CALL 074Ah; end: JMP
void enemy1_39b8(CpuState* cpu) {
    if (enemy1_save_and_fall(cpu, 0x39B8)) return;
    enemy1_ground_al(cpu);
    cpu->cycles += 1;
    if (!rt_je(cpu)) {
        if (enemy1_call(cpu, enemylib_step_x, 0x39CB)) return;
        if (enemy1_call(cpu, enemylib_probe_ahead, 0x39CE)) return;
    }
    enemy1_cmp_frame(cpu, 80);
    cpu->cycles += 1;
    if (!rt_jb(cpu)) {
        cpu->cycles += 3;
        rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_SPEED_X));
        enemylib_set_obj8(cpu, ENEMY1_OBJ_COUNT, rt_lo(cpu->ax));
        enemylib_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 0);
        if (enemy1_set_mode(cpu, 0x0101, 0x39E5)) return;
    }
    enemylib_far_return_jump(cpu, 0x39E5);
}

// enemy1_39e8 (dash): the speed climbs by one per frame while it is below
// the low byte of six times the stored speed; back to the stored speed and
// mode 0 when the probe ahead turned it or at frame 20.
//   MOV AL,[SI+64]; MOV BL,6; MUL BL; CMP AL,[SI+19]; JBE fall;
//   INC BYTE [SI+19]; fall: CALL 0070h; CALL 0051h; CALL 058Ah;
//   MOV AL,[SI+10]; PUSH AX; CALL 0854h; POP AX; CMP AL,[SI+10]; JNZ back;
//   CMP WORD [SI+32],20; JB end; back: MOV AL,[SI+64]; MOV [SI+19],AL;
//   MOV WORD [SI+32],0; MOV AH,0; MOV AL,0; CALL 074Ah; end: JMP
void enemy1_39e8(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_save_host_regs, 0x39EB)) return;
    cpu->cycles += 5;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY1_OBJ_COUNT));
    rt_set_lo(&cpu->bx, 6);
    rt_mul8(cpu, rt_lo(cpu->bx));
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), enemylib_obj8(cpu, ENEMY_OBJ_SPEED_X));
    if (rt_ja(cpu)) {
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_SPEED_X, enemylib_inc8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_SPEED_X)));
    }
    if (enemy1_call(cpu, enemylib_fall_stop, 0x39FD)) return;
    if (enemy1_call(cpu, enemylib_fall_step, 0x3A00)) return;
    if (enemy1_call(cpu, enemylib_step_x, 0x3A03)) return;
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
    enemylib_push16(cpu, cpu->ax);
    if (enemy1_call(cpu, enemylib_probe_ahead, 0x3A0A)) return;
    cpu->cycles += 3;
    cpu->ax = enemylib_pop16(cpu);
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
    if (rt_je(cpu)) {
        enemy1_cmp_frame(cpu, 20);
        cpu->cycles += 1;
        if (rt_jb(cpu)) goto end;
    }
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY1_OBJ_COUNT));
    enemylib_set_obj8(cpu, ENEMY_OBJ_SPEED_X, rt_lo(cpu->ax));
    enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
    if (enemy1_set_mode(cpu, 0x0000, 0x3A28)) return;
end:
    enemylib_far_return_jump(cpu, 0x3A28);
}

// enemy1_3a9c (horizontal mover): becomes type 17 when blocked; steps.
//   CMP BYTE [SI+6],1; JNZ step; CALL 0847h; step: CALL 058Ah; JMP
void enemy1_3a9c(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_save_host_regs, 0x3A9F)) return;
    enemy1_cmp8(cpu, ENEMY_OBJ_BLOCKED, 1);
    cpu->cycles += 1;
    if (rt_je(cpu)) {
        if (enemy1_call(cpu, enemylib_become_type17, 0x3AA8)) return;
    }
    if (enemy1_call(cpu, enemylib_step_x, 0x3AAB)) return;
    enemylib_far_return_jump(cpu, 0x3AAB);
}

// enemy1_3aae (released dropper): once its x is at most the player's x - 4
// (unsigned words) it leaves its schedule record (spawn id FFFFh), falls,
// takes mode 1 and asks effect 16h.
//   MOV AX,0; CALL 0016h; SUB CX,4; CMP [SI+42],CX; JA end;
//   MOV WORD [SI+62],FFFFh; MOV BYTE [SI+4],1; MOV AH,1; MOV AL,1;
//   CALL 074Ah; the effect; end: JMP
void enemy1_3aae(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_save_host_regs, 0x3AB1)) return;
    if (enemy1_host(cpu, 0, 0x3AB7)) return;
    cpu->cycles += 3;
    cpu->cx = enemylib_sub16(cpu, cpu->cx, 4);
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), cpu->cx);
    if (!rt_ja(cpu)) {
        cpu->cycles += 2;
        enemylib_set_obj16(cpu, ENEMY_OBJ_SPAWN_ID, 0xFFFF);
        enemylib_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
        if (enemy1_set_mode(cpu, 0x0101, 0x3ACF)) return;
        if (enemylib_effect(cpu, 0x16, 0x3ADC)) return;
    }
    enemylib_far_return_jump(cpu, 0x3ADE);
}

// enemy1_3ae1 (hit-reacting walker): every hit (strength not 100) gives
// mode 1 and a strength of 100 again; it steps on every frame.
//   CALL 1808h; CALL 0854h; CMP BYTE [SI+3],100; JZ step; MOV AH,1;
//   MOV AL,1; CALL 074Ah; MOV BYTE [SI+3],100; 3B01 step: CALL 058Ah; JMP
void enemy1_3ae1(CpuState* cpu) {
    if (enemy1_save_and_fall(cpu, 0x3AE1)) return;
    if (enemy1_call(cpu, enemylib_face_player_first_frame, 0x3AED)) return;
    if (enemy1_call(cpu, enemylib_probe_ahead, 0x3AF0)) return;
    enemy1_cmp8(cpu, ENEMY_OBJ_STRENGTH, 100);
    cpu->cycles += 1;
    if (!rt_je(cpu)) {
        if (enemy1_set_mode(cpu, 0x0101, 0x3AFD)) return;
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 100);
    }
    hit_walker_step(cpu);
}
void enemy1_3b01(CpuState* cpu) { hit_walker_step(cpu); }

// enemy1_3b07 (hit-reaction timer): every hit restarts the frame counter at
// 1 with the strength 100 again; mode 0 at frame 60.
//   CMP BYTE [SI+3],100; JZ timer; MOV WORD [SI+32],1; MOV BYTE [SI+3],100;
//   timer: CMP WORD [SI+32],60; JB end; MOV AH,0; MOV AL,0; CALL 074Ah;
//   end: JMP
void enemy1_3b07(CpuState* cpu) {
    if (enemy1_save_and_fall(cpu, 0x3B07)) return;
    enemy1_cmp8(cpu, ENEMY_OBJ_STRENGTH, 100);
    cpu->cycles += 1;
    if (!rt_je(cpu)) {
        cpu->cycles += 2;
        enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, 1);
        enemylib_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 100);
    }
    enemy1_cmp_frame(cpu, 60);
    cpu->cycles += 1;
    if (!rt_jb(cpu)) {
        if (enemy1_set_mode(cpu, 0x0000, 0x3B2C)) return;
    }
    enemylib_far_return_jump(cpu, 0x3B2C);
}

// enemy1_3fb5: below the line camera y + 163 (y under 8000h and greater)
// the next mode, direction 0, gravity off; falls on every frame.
//   MOV AX,CS:[0014h]; ADD AX,00A3h; CMP WORD [SI+46],8000h; JAE fall;
//   CMP [SI+46],AX; JBE fall; next mode, direction 0; MOV BYTE [SI+4],0;
//   fall: CALL 0070h; CALL 0051h; JMP
void enemy1_3fb5(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_save_host_regs, 0x3FB8)) return;
    cpu->cycles += 4;
    cpu->ax = enemylib_read16(cpu, cpu->cs, ENEMY_HOST_DX);
    cpu->ax = enemylib_add16(cpu, cpu->ax, 0x00A3);
    rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), 0x8000);
    if (rt_jb(cpu)) {
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), cpu->ax);
        if (rt_ja(cpu)) {
            next_mode(cpu, 0);
            cpu->cycles += 1;
            enemylib_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 0);
        }
    }
    if (enemy1_call(cpu, enemylib_fall_stop, 0x3FDE)) return;
    if (enemy1_call(cpu, enemylib_fall_step, 0x3FE1)) return;
    enemylib_far_return_jump(cpu, 0x3FE1);
}

// enemy1_3fe4: at or above the line camera y + 90 the next mode with
// direction 189; steps along its direction on every frame.
//   MOV AX,CS:[0014h]; 3FEB ADD AX,005Ah ...
void enemy1_3fe4(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_save_host_regs, 0x3FE7)) return;
    cpu->cycles += 1;
    cpu->ax = enemylib_read16(cpu, cpu->cs, ENEMY_HOST_DX);
    rise_from(cpu);
}
void enemy1_3feb(CpuState* cpu) { rise_from(cpu); }

// enemy1_4005 (circling flyer): steps, turns by 3 per frame, held at 64
// while the player is right of it and at 192 while the player is at least
// 70 pixels right of the camera; drops when it is above the player.
//   CALL 0652h; MOV AX,0; CALL 0016h; ADD BYTE [SI+10],3;
//   MOV AL,[SI+10]; CMP AL,64; JB left; CMP AL,96; JA left;
//   CMP CX,[SI+42]; JB left; MOV BYTE [SI+10],64;
//   left: MOV AL,[SI+10]; CMP AL,176; JB test; CMP AL,192; JA test;
//   MOV AX,CS:[0012h]; ADD AX,70; CMP CX,AX; JB test; MOV BYTE [SI+10],192;
//   test: MOV AX,[SI+42]; AND AX,FFFEh; 4049 ...
void enemy1_4005(CpuState* cpu) {
    if (enemy1_call(cpu, enemylib_save_host_regs, 0x4008)) return;
    if (enemy1_call(cpu, enemylib_step_direction, 0x400B)) return;
    if (enemy1_host(cpu, 0, 0x4011)) return;
    cpu->cycles += 1;
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemylib_add8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 3));
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 64);
    if (!rt_jb(cpu)) {
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, rt_lo(cpu->ax), 96);
        if (!rt_ja(cpu)) {
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cpu->cx, enemylib_obj16(cpu, ENEMY_OBJ_X));
            if (!rt_jb(cpu)) {
                cpu->cycles += 1;
                enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, 64);
            }
        }
    }
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 176);
    if (!rt_jb(cpu)) {
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, rt_lo(cpu->ax), 192);
        if (!rt_ja(cpu)) {
            cpu->cycles += 4;
            cpu->ax = enemylib_read16(cpu, cpu->cs, ENEMY_HOST_CX);
            cpu->ax = enemylib_add16(cpu, cpu->ax, 70);
            rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
            if (!rt_jb(cpu)) {
                cpu->cycles += 1;
                enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, 192);
            }
        }
    }
    cpu->cycles += 2;
    cpu->ax = enemylib_logic16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X) & 0xFFFE);
    drop_from(cpu);
}
void enemy1_4049(CpuState* cpu) { drop_from(cpu); }
