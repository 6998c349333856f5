// The eighth stage's ordinary opponents: the wave flyer that enters from the
// far side of the view, the patrol and its strike and the lifted walker
// (the second stage's, in the library's walkers module), walkers that fall,
// face or watch the player, a walker that fires one shot, and a few small mode
// and state behaviours. Each is far-called by the main program once per
// object and frame with DS:SI = the record and ends with the JMP to the lone
// RETF at 0A6Ch. The camera is the one the library's register save keeps in
// the image (x at 0012h).
#include "translated/ja/enemy8/enemy8.h"
#include "translated/modules/enemylib/enemy_walkers.h"

namespace {

// The weave from AND WORD [SI+32],1Fh on (39EBh): the counter masked to the
// phase 0-31; the vertical speed +21 shrinks by one in phases 8-23 unless it
// is -6 and grows by one otherwise unless it is 6 (a speed beyond either
// bound keeps moving away); the displacement +36 is set to it; the flyer
// steps sideways.
void weave(CpuState* cpu) {
    // AND WORD [SI+32],1Fh; MOV AX,[SI+32]; CMP AX,8; JB 3A07h (CMP
    // overwrites AND's flags)
    cpu->cycles += 4;
    enemy8_set_obj16(cpu, ENEMY_OBJ_FRAME, (uint16_t)(enemy8_obj16(cpu, ENEMY_OBJ_FRAME) & 0x1F));
    cpu->ax = enemy8_obj16(cpu, ENEMY_OBJ_FRAME);
    enemy8_sub16(cpu, cpu->ax, 8);
    bool up = rt_jb(cpu) != 0;
    if (!up) {
        // CMP AX,23; JA 3A07h
        cpu->cycles += 2;
        enemy8_sub16(cpu, cpu->ax, 23);
        up = rt_ja(cpu) != 0;
    }
    if (!up) {
        // CMP BYTE [SI+21],FAh; JZ 3A10h
        cpu->cycles += 2;
        enemy8_sub8(cpu, enemy8_obj8(cpu, ENEMY_OBJ_FALL_SPEED), 0xFA);
        if (!rt_je(cpu)) {
            // DEC BYTE [SI+21]; JMP 3A10h
            cpu->cycles += 2;
            enemy8_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, enemy8_dec8(cpu, enemy8_obj8(cpu, ENEMY_OBJ_FALL_SPEED)));
        }
    } else {
        // CMP BYTE [SI+21],6; JZ 3A10h
        cpu->cycles += 2;
        enemy8_sub8(cpu, enemy8_obj8(cpu, ENEMY_OBJ_FALL_SPEED), 6);
        if (!rt_je(cpu)) {
            // INC BYTE [SI+21]
            cpu->cycles += 1;
            enemy8_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, enemy8_inc8(cpu, enemy8_obj8(cpu, ENEMY_OBJ_FALL_SPEED)));
        }
    }
    // MOV AL,[SI+21]; CBW; MOV [SI+36],AX; CALL 058Ah
    cpu->cycles += 3;
    cpu->ax = (uint16_t)(int16_t)(int8_t)enemy8_obj8(cpu, ENEMY_OBJ_FALL_SPEED);
    enemy8_set_obj16(cpu, ENEMY_OBJ_DY, cpu->ax);
    if (enemy8_call(cpu, enemylib_step_x, 0x3A1A)) return;
    enemy8_far_return_jump_to(cpu, 0x3A1A, enemylib_far_return);
}

// The end of most routines here: JMP 0A6Ch at `jump`.
void end_at(CpuState* cpu, uint16_t jump) { enemy8_far_return_jump_to(cpu, jump, enemylib_far_return); }

}  // namespace

// enemy8_39a6: spawn id FFFFh on every frame; on its first frame (once, by
// the flag +64) placed at the player's height on the side of the view away
// from the player: camera x + 86 heading left when the player is at most 40
// right of the camera x (unsigned: a player left of it counts as far right),
// else camera x - 6 heading right. Then the weave.
void enemy8_39a6(CpuState* cpu) {
    // CALL 0032h
    if (enemy8_call(cpu, enemylib_save_host_regs, 0x39A9)) return;
    // MOV WORD [SI+62],FFFFh; CMP BYTE [SI+64],1; JZ 39EBh
    cpu->cycles += 3;
    enemy8_set_obj16(cpu, ENEMY_OBJ_SPAWN_ID, 0xFFFF);
    enemy8_sub8(cpu, enemy8_obj8(cpu, ENEMY8_OBJ_PLACED), 1);
    if (!rt_je(cpu)) {
        // CMP WORD [SI+32],1; JNZ 39EBh
        cpu->cycles += 2;
        enemy8_cmp_frame(cpu, 1);
        if (rt_je(cpu)) {
            // MOV AX,0; CALL 0016h
            cpu->cycles += 1;
            cpu->ax = 0;
            if (enemy8_call(cpu, enemylib_call_host, 0x39C0)) return;
            // MOV [SI+46],DX; SUB CX,CS:[12h]; MOV DL,40h; MOV AX,FFFAh;
            // CMP CX,28h; JA 39D7h (CMP overwrites SUB's flags)
            cpu->cycles += 6;
            enemy8_set_obj16(cpu, ENEMY_OBJ_Y, cpu->dx);
            cpu->cx = (uint16_t)(cpu->cx - enemy8_read16(cpu, cpu->cs, ENEMY_HOST_CX));
            rt_set_lo(&cpu->dx, 0x40);
            cpu->ax = 0xFFFA;
            enemy8_sub16(cpu, cpu->cx, 0x28);
            if (!rt_ja(cpu)) {
                // MOV DL,C0h; MOV AX,56h
                cpu->cycles += 2;
                rt_set_lo(&cpu->dx, 0xC0);
                cpu->ax = 0x56;
            }
            // ADD AX,CS:[12h]; MOV [SI+42],AX; MOV [SI+10],DL; MOV BYTE [SI+64],1;
            // JMP 39EBh
            cpu->cycles += 5;
            cpu->ax = enemy8_add16(cpu, cpu->ax, enemy8_read16(cpu, cpu->cs, ENEMY_HOST_CX));
            enemy8_set_obj16(cpu, ENEMY_OBJ_X, cpu->ax);
            enemy8_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->dx));
            enemy8_set_obj8(cpu, ENEMY8_OBJ_PLACED, 1);
        }
    }
    weave(cpu);
}

// enemy8_39e8: the weave alone after its own register save (no placement,
// the spawn id kept).
void enemy8_39e8(CpuState* cpu) {
    // CALL 0032h
    if (enemy8_call(cpu, enemylib_save_host_regs, 0x39EB)) return;
    weave(cpu);
}

// enemy8_3a55: on the frame whose counter is 10 mode 2/2, then strength 5.
void enemy8_3a55(CpuState* cpu) {
    // CALL 0032h
    if (enemy8_call(cpu, enemylib_save_host_regs, 0x3A58)) return;
    // CMP WORD [SI+32],10; JNZ 3A69h
    cpu->cycles += 2;
    enemy8_cmp_frame(cpu, 10);
    if (rt_je(cpu)) {
        // MOV AH,2; MOV AL,2; CALL 074Ah
        if (enemy8_set_mode(cpu, 0x0202, 0x3A65)) return;
        // MOV BYTE [SI+3],5
        cpu->cycles += 1;
        enemy8_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 5);
    }
    end_at(cpu, 0x3A69);
}

// enemy8_3a6c: the end jump alone (no register save).
void enemy8_3a6c(CpuState* cpu) { end_at(cpu, 0x3A6C); }

// enemy8_3bdc: class +1 = 4 OR the counter's parity; +9 = 1 when the
// pattern +12 is above 60, else 0.
void enemy8_3bdc(CpuState* cpu) {
    // CALL 0032h
    if (enemy8_call(cpu, enemylib_save_host_regs, 0x3BDF)) return;
    // MOV AX,[SI+32]; AND AX,1; OR AL,4; MOV [SI+1],AL; MOV BYTE [SI+9],0;
    // CMP BYTE [SI+12],60; JBE 3BF7h (CMP overwrites the flags of AND and OR)
    cpu->cycles += 7;
    cpu->ax = (uint16_t)((enemy8_obj16(cpu, ENEMY_OBJ_FRAME) & 1) | 4);
    enemy8_set_obj8(cpu, ENEMY_OBJ_CLASS, rt_lo(cpu->ax));
    enemy8_set_obj8(cpu, ENEMY_OBJ_CONTACT, 0);
    enemy8_sub8(cpu, enemy8_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 60);
    if (!rt_jbe(cpu)) {
        // INC BYTE [SI+9]
        cpu->cycles += 1;
        enemy8_set_obj8(cpu, ENEMY_OBJ_CONTACT, enemy8_inc8(cpu, enemy8_obj8(cpu, ENEMY_OBJ_CONTACT)));
    }
    end_at(cpu, 0x3BF7);
}

// enemy8_3bfa: lands and falls; mode 1/1 when its counter, masked to 0-31,
// is 0.
void enemy8_3bfa(CpuState* cpu) {
    if (enemy8_save_and_fall(cpu, 0x3BFA)) return;
    // AND WORD [SI+32],1Fh; JNZ 3C10h
    cpu->cycles += 2;
    enemy8_set_obj16(cpu, ENEMY_OBJ_FRAME, enemy8_logic16(cpu, (uint16_t)(enemy8_obj16(cpu, ENEMY_OBJ_FRAME) & 0x1F)));
    if (rt_je(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy8_set_mode(cpu, 0x0101, 0x3C10)) return;
    }
    end_at(cpu, 0x3C10);
}

// enemy8_3c13: lands and falls; when its counter, masked to 0-15, is 0 and
// the player is ahead inside a band of 40, mode 1/1; on every call it turns
// at walls and edges and steps.
void enemy8_3c13(CpuState* cpu) {
    if (enemy8_save_and_fall(cpu, 0x3C13)) return;
    // AND WORD [SI+32],0Fh; JNZ 3C34h
    cpu->cycles += 2;
    enemy8_set_obj16(cpu, ENEMY_OBJ_FRAME, enemy8_logic16(cpu, (uint16_t)(enemy8_obj16(cpu, ENEMY_OBJ_FRAME) & 0x0F)));
    if (rt_je(cpu)) {
        // MOV AX,40; CALL 06FCh
        cpu->cycles += 1;
        cpu->ax = 40;
        if (enemy8_call(cpu, enemylib_player_in_band_ahead, 0x3C28)) return;
        // CMP AX,FFFFh; JZ 3C34h
        cpu->cycles += 2;
        enemy8_sub16(cpu, cpu->ax, 0xFFFF);
        if (!rt_je(cpu)) {
            // MOV AH,1; MOV AL,1; CALL 074Ah
            if (enemy8_set_mode(cpu, 0x0101, 0x3C34)) return;
        }
    }
    // CALL 0854h; CALL 058Ah
    if (enemy8_call(cpu, enemylib_probe_ahead, 0x3C37)) return;
    if (enemy8_call(cpu, enemylib_step_x, 0x3C3A)) return;
    end_at(cpu, 0x3C3A);
}

// enemy8_3c3d: lands and falls; on frame 13 a type-75 shot (flags FFh,
// nothing carried) 12 ahead of it and 12 above, in its direction, and effect
// 14h (also when no record was free); on frame 20 mode 0/0. Two NOPs after
// the end jump fill the room to 3C88h.
void enemy8_3c3d(CpuState* cpu) {
    if (enemy8_save_and_fall(cpu, 0x3C3D)) return;
    // CMP WORD [SI+32],13; JNZ 3C76h
    cpu->cycles += 2;
    enemy8_cmp_frame(cpu, 13);
    if (rt_je(cpu)) {
        // MOV AH,FFh; MOV AL,4Bh; MOV CX,[SI+42]; MOV DX,12; CALL 17EDh
        cpu->cycles += 4;
        cpu->ax = 0xFF4B;
        cpu->cx = enemy8_obj16(cpu, ENEMY_OBJ_X);
        cpu->dx = 12;
        if (enemy8_call(cpu, enemylib_offset_x_by_facing, 0x3C59)) return;
        // MOV DX,[SI+46]; SUB DX,12; MOV BL,FFh; MOV BH,[SI+10]; CALL 0392h
        cpu->cycles += 4;
        cpu->dx = enemy8_sub16(cpu, enemy8_obj16(cpu, ENEMY_OBJ_Y), 12);
        cpu->bx = (uint16_t)(enemy8_obj8(cpu, ENEMY_OBJ_DIRECTION) << 8 | 0xFF);
        if (enemy8_call(cpu, enemylib_spawn_object, 0x3C67)) return;
        if (enemylib_effect(cpu, 0x14, 0x3C74)) return;
    }
    // CMP WORD [SI+32],20; JNZ 3C83h
    cpu->cycles += 2;
    enemy8_cmp_frame(cpu, 20);
    if (rt_je(cpu)) {
        // MOV AH,0; MOV AL,0; CALL 074Ah
        if (enemy8_set_mode(cpu, 0x0000, 0x3C83)) return;
    }
    end_at(cpu, 0x3C83);
}

// enemy8_3c88: moves along its direction.
void enemy8_3c88(CpuState* cpu) {
    // CALL 0032h; CALL 0652h
    if (enemy8_call(cpu, enemylib_save_host_regs, 0x3C8B)) return;
    if (enemy8_call(cpu, enemylib_step_direction, 0x3C8E)) return;
    end_at(cpu, 0x3C8E);
}

// The second stage's patrol with its strike and its lifted walker
// (translated/modules/enemylib/enemy_walkers.h): the first run 12Ah after
// its place there, the second 5Ch; they end at the lone RETF 0A6Ch.
static const EnemyWalkersLayout enemy8_walkers = {0x012A, 0x0000, 0x005C, enemylib_far_return};

void enemy8_3a6f(CpuState* cpu) { enemy_walkers_patrol(cpu, &enemy8_walkers); }
void enemy8_3ac4(CpuState* cpu) { enemy_walkers_strike(cpu, &enemy8_walkers); }
void enemy8_3bbf(CpuState* cpu) { enemy_walkers_blocked_lift(cpu, &enemy8_walkers); }
