// The patroller and its companions over an overlay's layout record (see
// enemy_patrol.h). Offsets of calls and jumps are the routine's first byte
// plus their place in the code, the same in every overlay that has it.
#include "translated/modules/enemylib/enemy_patrol.h"

#include "translated/modules/enemylib/enemy_family.h"

namespace {

enum : uint16_t {
    TURN = 64,        // byte: the circling mover's turn step
    WALK_FRAME = 68,  // word: the patroller's counter over its lunge
};

void patrol(CpuState* cpu, const EnemyPatrolLayout* lay, bool from_probe) {
    const uint16_t b = lay->walk;
    if (!from_probe) {
        if (enemy_family_save_and_fall(cpu, b)) return;
        // AND WORD [SI+32],3Fh; JNZ the probe
        cpu->cycles += 2;
        uint16_t frame = enemylib_logic16(cpu, (uint16_t)(enemylib_obj16(cpu, ENEMY_OBJ_FRAME) & 0x3F));
        enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, frame);
        if (rt_je(cpu)) {
            // ADD BYTE [SI+10],80h; JMP the band test
            cpu->cycles += 2;
            enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemylib_add8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
            goto band;
        }
        // MOV AL,[SI+10]; PUSH AX
        cpu->cycles += 2;
        rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
        enemylib_push16(cpu, cpu->ax);
    }
    // CALL 0854h
    if (enemy_family_call(cpu, enemylib_probe_ahead, (uint16_t)(b + 0x1C))) return;
    // POP AX; CMP AL,[SI+10]; JZ the band test
    cpu->cycles += 3;
    cpu->ax = enemylib_pop16(cpu);
    enemylib_sub8(cpu, rt_lo(cpu->ax), enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
    if (!rt_je(cpu)) {
        // MOV WORD [SI+32],0
        cpu->cycles += 1;
        enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
    }
band:
    // MOV AX,32; CALL 06FCh
    cpu->cycles += 1;
    cpu->ax = 32;
    if (enemy_family_call(cpu, enemylib_player_in_band_ahead, (uint16_t)(b + 0x2D))) return;
    // CMP AX,FFFFh; JZ the step
    cpu->cycles += 2;
    enemylib_sub16(cpu, cpu->ax, 0xFFFF);
    if (rt_je(cpu)) goto step;
    // CMP AX,35; JA the step
    cpu->cycles += 2;
    enemylib_sub16(cpu, cpu->ax, 35);
    if (rt_ja(cpu)) goto step;
    // MOV AX,[SI+32]; AND AX,7; CMP AX,7; JNZ the step (CMP overwrites AND's flags)
    cpu->cycles += 4;
    cpu->ax = (uint16_t)(enemylib_obj16(cpu, ENEMY_OBJ_FRAME) & 7);
    enemylib_sub16(cpu, cpu->ax, 7);
    if (!rt_je(cpu)) goto step;
    // MOV AX,[SI+32]; MOV [SI+68],AX; MOV AH,3; MOV AL,3; CALL 074Ah
    cpu->cycles += 2;
    cpu->ax = enemylib_obj16(cpu, ENEMY_OBJ_FRAME);
    enemylib_set_obj16(cpu, WALK_FRAME, cpu->ax);
    if (enemy_family_set_mode(cpu, 0x0303, (uint16_t)(b + 0x4F))) return;
step:
    // CALL 058Ah
    if (enemy_family_call(cpu, enemylib_step_x, (uint16_t)(b + 0x52))) return;
    enemy_family_end_at(cpu, (uint16_t)(b + 0x52), lay->retf);
}

}  // namespace

void enemy_patrol_walk(CpuState* cpu, const EnemyPatrolLayout* lay) { patrol(cpu, lay, false); }
void enemy_patrol_walk_from_probe(CpuState* cpu, const EnemyPatrolLayout* lay) { patrol(cpu, lay, true); }

void enemy_patrol_lunge(CpuState* cpu, const EnemyPatrolLayout* lay) {
    const uint16_t b = lay->lunge;
    if (enemy_family_save_and_fall(cpu, b)) return;
    // MOV AX,[SI+32]; SHL AX,1; MOV [SI+19],AL; CMP WORD [SI+32],5; JBE the
    // step test (CMP overwrites SHL's flags)
    cpu->cycles += 5;
    cpu->ax = (uint16_t)(enemylib_obj16(cpu, ENEMY_OBJ_FRAME) << 1);
    enemylib_set_obj8(cpu, ENEMY_OBJ_SPEED_X, rt_lo(cpu->ax));
    enemy_family_cmp_frame(cpu, 5);
    if (!rt_jbe(cpu)) {
        // MOV BYTE [SI+27],5; MOV BYTE [SI+28],ECh; MOV BYTE [SI+38],8;
        // MOV BYTE [SI+40],18; CMP WORD [SI+32],9; JBE the step test
        cpu->cycles += 6;
        enemylib_set_obj8(cpu, ENEMY_OBJ_BOX_X, 5);
        enemylib_set_obj8(cpu, ENEMY_OBJ_BOX_Y, 0xEC);
        enemylib_set_obj8(cpu, ENEMY_OBJ_HALF_WIDTH, 8);
        enemylib_set_obj8(cpu, ENEMY_OBJ_HALF_HEIGHT, 18);
        enemy_family_cmp_frame(cpu, 9);
        if (!rt_jbe(cpu)) {
            // MOV AH,2; MOV AL,2; CALL 074Ah
            if (enemy_family_set_mode(cpu, 0x0202, (uint16_t)(b + 0x34))) return;
            // MOV AX,[SI+68]; MOV [SI+32],AX; MOV BYTE [SI+27],0; MOV BYTE [SI+28],0;
            // MOV BYTE [SI+38],4; MOV BYTE [SI+40],38; MOV BYTE [SI+19],3
            cpu->cycles += 7;
            cpu->ax = enemylib_obj16(cpu, WALK_FRAME);
            enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, cpu->ax);
            enemylib_set_obj8(cpu, ENEMY_OBJ_BOX_X, 0);
            enemylib_set_obj8(cpu, ENEMY_OBJ_BOX_Y, 0);
            enemylib_set_obj8(cpu, ENEMY_OBJ_HALF_WIDTH, 4);
            enemylib_set_obj8(cpu, ENEMY_OBJ_HALF_HEIGHT, 38);
            enemylib_set_obj8(cpu, ENEMY_OBJ_SPEED_X, 3);
        }
    }
    // CMP WORD [SI+32],3; JB the end
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 3);
    if (!rt_jb(cpu)) {
        // CALL 058Ah
        if (enemy_family_call(cpu, enemylib_step_x, (uint16_t)(b + 0x57))) return;
    }
    enemy_family_end_at(cpu, (uint16_t)(b + 0x57), lay->retf);
}

void enemy_patrol_switch_at_10(CpuState* cpu, const EnemyPatrolLayout* lay, uint16_t start) {
    // CALL 0032h; CMP WORD [SI+32],10; JNZ the end
    if (enemy_family_call(cpu, enemylib_save_host_regs, (uint16_t)(start + 3))) return;
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 10);
    if (rt_je(cpu)) {
        // MOV AH,2; MOV AL,2; CALL 074Ah
        if (enemy_family_set_mode(cpu, 0x0202, (uint16_t)(start + 0x10))) return;
        // MOV BYTE [SI+3],5
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 5);
    }
    enemy_family_end_at(cpu, (uint16_t)(start + 0x14), lay->retf);
}

void enemy_patrol_waiter(CpuState* cpu, const EnemyPatrolLayout* lay) {
    const uint16_t b = lay->waiter;
    // CALL 0032h; MOV AX,150; CALL 06CAh
    if (enemy_family_call(cpu, enemylib_save_host_regs, (uint16_t)(b + 3))) return;
    cpu->cycles += 1;
    cpu->ax = 150;
    if (enemy_family_call(cpu, enemylib_player_in_band, (uint16_t)(b + 9))) return;
    // CMP AX,FFFFh; JZ the facing
    cpu->cycles += 2;
    enemylib_sub16(cpu, cpu->ax, 0xFFFF);
    if (!rt_je(cpu)) {
        // CMP AX,40; JA the facing
        cpu->cycles += 2;
        enemylib_sub16(cpu, cpu->ax, 40);
        if (!rt_ja(cpu)) {
            // MOV AH,2; MOV AL,2; CALL 074Ah; CALL 062Ah
            if (enemy_family_set_mode(cpu, 0x0202, (uint16_t)(b + 0x1A))) return;
            if (enemy_family_call(cpu, enemylib_aim_at_player, (uint16_t)(b + 0x1D))) return;
        }
    }
    // CALL 05ECh
    if (enemy_family_call(cpu, enemylib_face_player, (uint16_t)(b + 0x20))) return;
    enemy_family_end_at(cpu, (uint16_t)(b + 0x20), lay->retf);
}

void enemy_patrol_circler(CpuState* cpu, const EnemyPatrolLayout* lay) {
    const uint16_t b = lay->circler;
    // CALL 0032h
    if (enemy_family_call(cpu, enemylib_save_host_regs, (uint16_t)(b + 3))) return;
    // CMP WORD [SI+32],60; JB the first-frame test
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 60);
    if (!rt_jb(cpu)) {
        // MOV AL,[SI+10]; PUSH AX; CALL 062Ah
        cpu->cycles += 2;
        rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
        enemylib_push16(cpu, cpu->ax);
        if (enemy_family_call(cpu, enemylib_aim_at_player, (uint16_t)(b + 0x10))) return;
        // POP AX; MOV AH,[SI+10]; XOR AH,AL; TEST AH,80h; JNZ the way back
        // (TEST overwrites XOR's flags)
        cpu->cycles += 5;
        cpu->ax = enemylib_pop16(cpu);
        rt_set_hi(&cpu->ax, (uint8_t)(enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION) ^ rt_lo(cpu->ax)));
        enemylib_logic8(cpu, (uint8_t)(rt_hi(cpu->ax) & 0x80));
        if (rt_je(cpu)) {
            // CMP BYTE [SI+12],1; JNZ the way back
            cpu->cycles += 2;
            enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 1);
            if (rt_je(cpu)) {
                // MOV AH,2; MOV AL,2; CALL 074Ah; JMP the end
                if (enemy_family_set_mode(cpu, 0x0202, (uint16_t)(b + 0x28))) return;
                cpu->cycles += 1;
                enemy_family_end_at(cpu, (uint16_t)(b + 0x4D), lay->retf);
                return;
            }
        }
        // MOV [SI+10],AL
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
    }
    // CMP WORD [SI+32],1; JNZ the turn
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV BYTE [SI+64],8; CMP BYTE [SI+10],128; JA the turn
        cpu->cycles += 3;
        enemylib_set_obj8(cpu, TURN, 8);
        enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 128);
        if (!rt_ja(cpu)) {
            // MOV BYTE [SI+64],F8h
            cpu->cycles += 1;
            enemylib_set_obj8(cpu, TURN, 0xF8);
        }
    }
    // MOV AL,[SI+64]; ADD AL,[SI+10]; MOV [SI+10],AL; CALL 0652h
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, enemylib_add8(cpu, enemylib_obj8(cpu, TURN), enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION)));
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, rt_lo(cpu->ax));
    if (enemy_family_call(cpu, enemylib_step_direction, (uint16_t)(b + 0x4D))) return;
    enemy_family_end_at(cpu, (uint16_t)(b + 0x4D), lay->retf);
}

void enemy_patrol_chaser(CpuState* cpu, const EnemyPatrolLayout* lay) {
    const uint16_t b = lay->chaser;
    // CALL 0032h; MOV AX,150; CALL 06CAh
    if (enemy_family_call(cpu, enemylib_save_host_regs, (uint16_t)(b + 3))) return;
    cpu->cycles += 1;
    cpu->ax = 150;
    if (enemy_family_call(cpu, enemylib_player_in_band, (uint16_t)(b + 9))) return;
    // CMP WORD [SI+32],30; JB the turn
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 30);
    if (!rt_jb(cpu)) {
        // CMP AX,FFFFh; JNZ the turn
        cpu->cycles += 2;
        enemylib_sub16(cpu, cpu->ax, 0xFFFF);
        if (rt_je(cpu)) {
            // CMP BYTE [SI+12],1; JNZ the turn
            cpu->cycles += 2;
            enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_ANIM_STEP), 1);
            if (rt_je(cpu)) {
                // MOV AH,1; MOV AL,1; CALL 074Ah
                if (enemy_family_set_mode(cpu, 0x0101, (uint16_t)(b + 0x21))) return;
            }
        }
    }
    // SHR AX,2; MOV DL,AL; CALL 0607h
    cpu->cycles += 2;
    cpu->ax = rt_shr16(cpu, cpu->ax, 2);
    rt_set_lo(&cpu->dx, rt_lo(cpu->ax));
    if (enemy_family_call(cpu, enemylib_chase_player, (uint16_t)(b + 0x29))) return;
    enemy_family_end_at(cpu, (uint16_t)(b + 0x29), lay->retf);
}
