// The hopping walker's two routines over an overlay's layout record (see
// enemy_hop.h). Offsets of calls and jumps are the routine's first byte
// plus their place in the code, the same in every overlay that has it.
#include "translated/modules/enemylib/enemy_hop.h"

#include "translated/modules/enemylib/enemy_family.h"

namespace {

enum : uint16_t { START_Y = 68 };  // word: the take-off height

// CALL 058Ah; JMP to the lone RETF (its polling point).
void step_and_end(CpuState* cpu, const EnemyHopLayout* lay, uint16_t at) {
    if (enemy_family_call(cpu, enemylib_step_x, (uint16_t)(at + 3))) return;
    cpu->cycles += 1;
    enemylib_poll(cpu, (uint16_t)(at + 3));
    rt_tail_next = lay->retf;
}

}  // namespace

void enemy_hop_walk(CpuState* cpu, const EnemyHopLayout* lay) {
    uint16_t b = lay->walk;
    if (enemy_family_call(cpu, enemylib_save_host_regs, (uint16_t)(b + 3))) return;
    // CMP BYTE [SI+6],1; JZ take-off
    cpu->cycles += 2;
    enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    bool take_off = rt_je(cpu) != 0;
    if (!take_off) {
        // AND WORD [SI+32],1Fh; JNZ step
        cpu->cycles += 2;
        enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, enemylib_logic16(cpu, (uint16_t)(enemylib_obj16(cpu, ENEMY_OBJ_FRAME) & 0x1F)));
        take_off = rt_je(cpu) != 0;
    }
    if (take_off) {
        // ADD BYTE [SI+10],80h; MOV WORD [SI+32],0; MOV AX,[SI+46];
        // MOV [SI+68],AX; DEC WORD [SI+46]; MOV BYTE [SI+21],F2h;
        // MOV BYTE [SI+4],1; MOV BYTE [SI+5],0; MOV AH,1; MOV AL,1; CALL 074Ah
        cpu->cycles += 10;
        enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemylib_add8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
        enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
        cpu->ax = enemylib_obj16(cpu, ENEMY_OBJ_Y);
        enemylib_set_obj16(cpu, START_Y, cpu->ax);
        enemylib_set_obj16(cpu, ENEMY_OBJ_Y, enemylib_dec16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y)));
        enemylib_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xF2);
        enemylib_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
        enemylib_set_obj8(cpu, ENEMY_OBJ_MAP_COLLISION, 0);
        cpu->ax = 0x0101;
        if (enemy_family_call(cpu, enemylib_set_mode, (uint16_t)(b + 52))) return;
    }
    step_and_end(cpu, lay, (uint16_t)(b + 52));
}

void enemy_hop_fly(CpuState* cpu, const EnemyHopLayout* lay) {
    uint16_t b = lay->fly;
    if (enemy_family_call(cpu, enemylib_save_host_regs, (uint16_t)(b + 3))) return;
    if (enemy_family_call(cpu, enemylib_fall_stop, (uint16_t)(b + 6))) return;
    if (enemy_family_call(cpu, enemylib_fall_step, (uint16_t)(b + 9))) return;
    // MOV AX,[SI+46]; CMP AX,[SI+68]; JB step
    cpu->cycles += 3;
    cpu->ax = enemylib_obj16(cpu, ENEMY_OBJ_Y);
    enemylib_sub16(cpu, cpu->ax, enemylib_obj16(cpu, START_Y));
    if (!rt_jb(cpu)) {
        // MOV BYTE [SI+4],0; MOV BYTE [SI+5],1; MOV AX,[SI+68]; MOV [SI+46],AX;
        // MOV WORD [SI+36],0; MOV BYTE [SI+21],0; MOV AH,0; MOV AL,0; CALL 074Ah
        cpu->cycles += 8;
        enemylib_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 0);
        enemylib_set_obj8(cpu, ENEMY_OBJ_MAP_COLLISION, 1);
        cpu->ax = enemylib_obj16(cpu, START_Y);
        enemylib_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
        enemylib_set_obj16(cpu, ENEMY_OBJ_DY, 0);
        enemylib_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0);
        cpu->ax = 0;
        if (enemy_family_call(cpu, enemylib_set_mode, (uint16_t)(b + 47))) return;
    }
    step_and_end(cpu, lay, (uint16_t)(b + 47));
}
