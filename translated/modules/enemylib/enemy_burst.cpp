// The burst and its ends over an overlay's layout record (see
// enemy_burst.h). Offsets of calls and jumps are the routine's first byte
// plus their place in the code, the same in every overlay that has it.
#include "translated/modules/enemylib/enemy_burst.h"

#include "translated/modules/enemylib/enemy_family.h"

namespace {

// RETF.
void own_retf(CpuState* cpu) {
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// CALL 0032h; CALL 07A1h from `start`: the registers saved, the carried kind
// dropped (service 1 also when nothing was carried). Nonzero: return at once.
int save_and_drop(CpuState* cpu, uint16_t start) {
    if (enemy_family_call(cpu, enemylib_save_host_regs, (uint16_t)(start + 3))) return 1;
    return enemy_family_call(cpu, enemylib_drop_carried, (uint16_t)(start + 6));
}

// The ends that change the type: the drop, the burst, the new type, effect
// 1Bh (PUSH BX; PUSH DX ... POP DX; POP BX), RETF at start + 1Bh.
void end_as(CpuState* cpu, const EnemyBurstLayout* lay, uint16_t start, TranslatedFn become) {
    if (save_and_drop(cpu, start)) return;
    if (enemy_family_call(cpu, lay->burst_fn, (uint16_t)(start + 9))) return;
    if (enemy_family_call(cpu, become, (uint16_t)(start + 12))) return;
    if (enemylib_effect(cpu, 0x1B, (uint16_t)(start + 0x19))) return;
    own_retf(cpu);
}

// CALL 03D0h; MOV BH,speed; CALL 17FFh: one fixed piece (BH its direction
// already), returning to `ret` and `ret` + 5.
int fixed_piece(CpuState* cpu, uint8_t speed, uint16_t ret) {
    if (enemy_family_call(cpu, enemylib_spawn_object_reserve, ret)) return 1;
    cpu->cycles += 1;
    rt_set_hi(&cpu->bx, speed);
    return enemy_family_call(cpu, enemylib_child_set_vspeed, (uint16_t)(ret + 5));
}

// The two pushes around a draw: DX then AX, or AX then DX; the pops undo
// them in reverse.
void save_pair(CpuState* cpu, bool ax_first) {
    enemylib_push16(cpu, ax_first ? cpu->ax : cpu->dx);
    enemylib_push16(cpu, ax_first ? cpu->dx : cpu->ax);
}
void restore_pair(CpuState* cpu, bool ax_first) {
    if (ax_first) {
        cpu->dx = enemylib_pop16(cpu);
        cpu->ax = enemylib_pop16(cpu);
    } else {
        cpu->ax = enemylib_pop16(cpu);
        cpu->dx = enemylib_pop16(cpu);
    }
}

// The pushes; MOV DH,range; MOV AX,23; CALL 0016h (returning to `ret`);
// SUB DL,less; MOV BH,DL; the pops: BH = a draw below `range` less `less`,
// the type and place kept.
int draw_less(CpuState* cpu, bool ax_first, uint8_t range, uint8_t less, uint16_t ret) {
    cpu->cycles += 4;
    save_pair(cpu, ax_first);
    rt_set_hi(&cpu->dx, range);
    cpu->ax = 23;
    if (enemy_family_call(cpu, enemylib_call_host, ret)) return 1;
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, enemylib_sub8(cpu, rt_lo(cpu->dx), less));
    rt_set_hi(&cpu->bx, rt_lo(cpu->dx));
    restore_pair(cpu, ax_first);
    return 0;
}

}  // namespace

void enemy_burst_end_18_20(CpuState* cpu, const EnemyBurstLayout* lay) {
    end_as(cpu, lay, lay->to_18_20, enemylib_become_type18_20);
}

void enemy_burst_end_21(CpuState* cpu, const EnemyBurstLayout* lay) {
    end_as(cpu, lay, lay->to_21, enemylib_become_type21);
}

void enemy_burst_end_keep(CpuState* cpu, const EnemyBurstLayout* lay) {
    uint16_t b = lay->keep_type;
    if (save_and_drop(cpu, b)) return;
    // the two mode bytes 1 and 1; CALL 074Ah
    cpu->cycles += 2;
    cpu->ax = 0x0101;
    if (enemy_family_call(cpu, enemylib_set_mode, (uint16_t)(b + 0x0D))) return;
    // CALL burst
    if (enemy_family_call(cpu, lay->burst_fn, (uint16_t)(b + 0x10))) return;
    own_retf(cpu);
}

void enemy_burst(CpuState* cpu, const EnemyBurstLayout* lay) {
    uint16_t b = lay->burst;
    // PUSH BP; MOV AH,FFh; MOV AL,type; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BP,4
    cpu->cycles += 6;
    enemylib_push16(cpu, cpu->bp);
    cpu->ax = (uint16_t)(0xFF00 | lay->type);
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemylib_obj16(cpu, ENEMY_OBJ_Y);
    cpu->bp = 4;
    int again;
    do {
        // PUSH BP; the direction: a draw below 64, less 32 (DX first)
        cpu->cycles += 1;
        enemylib_push16(cpu, cpu->bp);
        if (draw_less(cpu, false, 64, 32, (uint16_t)(b + 0x19))) return;
        // MOV BL,FFh; CALL 03D0h
        cpu->cycles += 1;
        rt_set_lo(&cpu->bx, 0xFF);
        if (enemy_family_call(cpu, enemylib_spawn_object_reserve, (uint16_t)(b + 0x25))) return;
        // the fall speed: a draw below 8, less 12; CALL 17FFh
        if (draw_less(cpu, lay->speed_ax_first, 8, 12, (uint16_t)(b + 0x2F))) return;
        if (enemy_family_call(cpu, enemylib_child_set_vspeed, (uint16_t)(b + 0x39))) return;
        // POP BP; DEC BP; JNZ to the pass
        cpu->cycles += 3;
        cpu->bp = enemylib_pop16(cpu);
        cpu->bp = enemylib_dec16(cpu, cpu->bp);
        again = rt_jne(cpu);
        enemylib_poll(cpu, (uint16_t)(b + 0x3B));
    } while (again);
    // MOV BH,40h; MOV BL,FFh, then the five fixed pieces
    cpu->cycles += 2;
    cpu->bx = 0x40FF;
    if (fixed_piece(cpu, 0xF9, (uint16_t)(b + 0x44))) return;
    static const uint8_t pieces[4][2] = {{0xC0, 0xF9}, {0x20, 0xF8}, {0xE0, 0xF8}, {0x00, 0xF7}};
    for (int k = 0; k < 4; k++) {
        // MOV BH,direction
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, pieces[k][0]);
        if (fixed_piece(cpu, pieces[k][1], (uint16_t)(b + 0x4E + 10 * k))) return;
    }
    // CALL 08E7h
    if (enemy_family_call(cpu, enemylib_stop_object, (uint16_t)(b + 0x74))) return;
    // POP BP; effect 17h; RET
    cpu->cycles += 1;
    cpu->bp = enemylib_pop16(cpu);
    if (enemylib_effect(cpu, 0x17, (uint16_t)(b + 0x82))) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
