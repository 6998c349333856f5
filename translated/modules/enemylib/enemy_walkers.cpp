// The walkers of the second stage overlay that the fifth and the eighth
// carry as the same code (see enemy_walkers.h). Every offset written here, in
// the code and in the comments, is the one of "ENEMY2.COM"; AT() moves it by
// the distance of the routine's run (`d`) to the running overlay's place.
#include "translated/modules/enemylib/enemy_walkers.h"

#include "translated/modules/enemylib/enemy_family.h"

namespace {
enum : uint16_t {
    WALK_FRAME = 68,  // word: the patrol's counter kept over its strike
};
}  // namespace

#define AT(offset) ((uint16_t)((offset) + d))

// 3945h: the counter runs 0-63; at 0 the walker turns, otherwise the
// probe ahead may turn it at an edge, which restarts the count. A player
// in the band at most 15 ahead on a frame whose counter AND 7 is 7 starts
// the lunge (mode 3/3, the counter kept in +68). It steps on every frame.
void enemy_walkers_patrol(CpuState* cpu, const EnemyWalkersLayout* lay) {
    const uint16_t d = lay->patrol_moved;
    if (enemy_family_save_and_fall(cpu, AT(0x3945))) return;
    // AND WORD [SI+32],3Fh; JNZ 3958h
    cpu->cycles += 2;
    uint16_t frame = enemylib_logic16(cpu, (uint16_t)(enemylib_obj16(cpu, ENEMY_OBJ_FRAME) & 0x3F));
    enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, frame);
    if (rt_je(cpu)) {
        // ADD BYTE [SI+10],80h; JMP 396Ch
        cpu->cycles += 2;
        enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION,
                        enemylib_add8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
    } else {
        // MOV AL,[SI+10]; PUSH AX; CALL 0854h
        cpu->cycles += 2;
        rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
        enemylib_push16(cpu, cpu->ax);
        if (enemy_family_call(cpu, enemylib_probe_ahead, AT(0x3961))) return;
        // POP AX; CMP AL,[SI+10]; JZ 396Ch
        cpu->cycles += 3;
        cpu->ax = enemylib_pop16(cpu);
        enemylib_sub8(cpu, rt_lo(cpu->ax), enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION));
        if (!rt_je(cpu)) {
            // MOV WORD [SI+32],0
            cpu->cycles += 1;
            enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
        }
    }
    // MOV AX,32; CALL 06FCh
    cpu->cycles += 1;
    cpu->ax = 32;
    if (enemy_family_call(cpu, enemylib_player_in_band_ahead, AT(0x3972))) return;
    // CMP AX,FFFFh; JZ 3994h
    cpu->cycles += 2;
    enemylib_sub16(cpu, cpu->ax, 0xFFFF);
    if (!rt_je(cpu)) {
        // CMP AX,15; JA 3994h
        cpu->cycles += 2;
        enemylib_sub16(cpu, cpu->ax, 15);
        if (!rt_ja(cpu)) {
            // MOV AX,[SI+32]; AND AX,7; CMP AX,7; JNZ 3994h (CMP overwrites AND's flags)
            cpu->cycles += 4;
            cpu->ax = (uint16_t)(enemylib_obj16(cpu, ENEMY_OBJ_FRAME) & 7);
            enemylib_sub16(cpu, cpu->ax, 7);
            if (rt_je(cpu)) {
                // MOV AX,[SI+32]; MOV [SI+68],AX; MOV AH,3; MOV AL,3; CALL 074Ah
                cpu->cycles += 2;
                cpu->ax = enemylib_obj16(cpu, ENEMY_OBJ_FRAME);
                enemylib_set_obj16(cpu, WALK_FRAME, cpu->ax);
                if (enemy_family_set_mode(cpu, 0x0303, AT(0x3994))) return;
            }
        }
    }
    // CALL 058Ah
    if (enemy_family_call(cpu, enemylib_step_x, AT(0x3997))) return;
    enemy_family_end_at(cpu, AT(0x3997), lay->retf);
}

// 399Ah: frames 1-5 only fall; from frame 6 the lunge's box (offsets
// 4 and -20, half sizes 8 and 18, low bytes only); at frame 10 mode 2/2,
// the walker's counter back from +68 and the walking box (0, 0, 4, 38).
void enemy_walkers_strike(CpuState* cpu, const EnemyWalkersLayout* lay) {
    const uint16_t d = lay->patrol_moved;
    if (enemy_family_save_and_fall(cpu, AT(0x399A))) return;
    // CMP WORD [SI+32],5; JBE 39DCh
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 5);
    if (!rt_jbe(cpu)) {
        // MOV BYTE [SI+27],4; MOV BYTE [SI+28],ECh; MOV BYTE [SI+38],8;
        // MOV BYTE [SI+40],18; CMP WORD [SI+32],9; JBE 39DCh
        cpu->cycles += 6;
        enemylib_set_obj8(cpu, ENEMY_OBJ_BOX_X, 4);
        enemylib_set_obj8(cpu, ENEMY_OBJ_BOX_Y, 0xEC);
        enemylib_set_obj8(cpu, ENEMY_OBJ_HALF_WIDTH, 8);
        enemylib_set_obj8(cpu, ENEMY_OBJ_HALF_HEIGHT, 18);
        enemy_family_cmp_frame(cpu, 9);
        if (!rt_jbe(cpu)) {
            // MOV AH,2; MOV AL,2; CALL 074Ah
            if (enemy_family_set_mode(cpu, 0x0202, AT(0x39C6))) return;
            // MOV AX,[SI+68]; MOV [SI+32],AX; MOV BYTE [SI+27],0;
            // MOV BYTE [SI+28],0; MOV BYTE [SI+38],4; MOV BYTE [SI+40],38
            cpu->cycles += 6;
            cpu->ax = enemylib_obj16(cpu, WALK_FRAME);
            enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, cpu->ax);
            enemylib_set_obj8(cpu, ENEMY_OBJ_BOX_X, 0);
            enemylib_set_obj8(cpu, ENEMY_OBJ_BOX_Y, 0);
            enemylib_set_obj8(cpu, ENEMY_OBJ_HALF_WIDTH, 4);
            enemylib_set_obj8(cpu, ENEMY_OBJ_HALF_HEIGHT, 38);
        }
    }
    enemy_family_end_at(cpu, AT(0x39DC), lay->retf);
}

// 3ADCh: faces the player on its first frame and turns at edges; a
// hit (strength not 100) gives mode 1/1 and strength 100; it steps on every
// frame.
void enemy_walkers_hit_walker(CpuState* cpu, const EnemyWalkersLayout* lay) {
    const uint16_t d = lay->standers_moved;
    if (enemy_family_save_and_fall(cpu, AT(0x3ADC))) return;
    // CALL 1808h; CALL 0854h
    if (enemy_family_call(cpu, enemylib_face_player_first_frame, AT(0x3AE8))) return;
    if (enemy_family_call(cpu, enemylib_probe_ahead, AT(0x3AEB))) return;
    // CMP BYTE [SI+3],100; JZ 3AFCh
    cpu->cycles += 2;
    enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_STRENGTH), 100);
    if (!rt_je(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy_family_set_mode(cpu, 0x0101, AT(0x3AF8))) return;
        // MOV BYTE [SI+3],100
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 100);
    }
    // CALL 058Ah
    if (enemy_family_call(cpu, enemylib_step_x, AT(0x3AFF))) return;
    enemy_family_end_at(cpu, AT(0x3AFF), lay->retf);
}

// 3B02h: stands; each hit restarts the count at 1 (strength back to
// 100); from frame 60 mode 0/0.
void enemy_walkers_stander(CpuState* cpu, const EnemyWalkersLayout* lay) {
    const uint16_t d = lay->standers_moved;
    if (enemy_family_save_and_fall(cpu, AT(0x3B02))) return;
    // CMP BYTE [SI+3],100; JZ 3B1Ah
    cpu->cycles += 2;
    enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_STRENGTH), 100);
    if (!rt_je(cpu)) {
        // MOV WORD [SI+32],1; MOV BYTE [SI+3],100
        cpu->cycles += 2;
        enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, 1);
        enemylib_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 100);
    }
    // CMP WORD [SI+32],60; JB 3B27h
    cpu->cycles += 2;
    enemy_family_cmp_frame(cpu, 60);
    if (!rt_jb(cpu)) {
        // MOV AH,0; MOV AL,0; CALL 074Ah
        if (enemy_family_set_mode(cpu, 0x0000, AT(0x3B27))) return;
    }
    enemy_family_end_at(cpu, AT(0x3B27), lay->retf);
}

// 3B63h: faces the player on its first frame; while blocked (+6 = 1)
// its vertical displacement is -8, whatever the fall left there; it steps.
void enemy_walkers_blocked_lift(CpuState* cpu, const EnemyWalkersLayout* lay) {
    const uint16_t d = lay->lifter_moved;
    if (enemy_family_save_and_fall(cpu, AT(0x3B63))) return;
    // CALL 1808h
    if (enemy_family_call(cpu, enemylib_face_player_first_frame, AT(0x3B6F))) return;
    // CMP BYTE [SI+6],1; JNZ 3B7Ah
    cpu->cycles += 2;
    enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    if (rt_je(cpu)) {
        // MOV WORD [SI+36],FFF8h
        cpu->cycles += 1;
        enemylib_set_obj16(cpu, ENEMY_OBJ_DY, 0xFFF8);
    }
    // CALL 058Ah
    if (enemy_family_call(cpu, enemylib_step_x, AT(0x3B7D))) return;
    enemy_family_end_at(cpu, AT(0x3B7D), lay->retf);
}

#undef AT
