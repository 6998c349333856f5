// The eighth stage's burst into fragments: three far-called ends drop what
// the object carries and throw nine type-68 fragments out of it through the
// burst (a near routine that only they call), then change its type or leave
// it in mode 1; and the fragments' own behaviour. The ends finish with their
// own RETF, without a polling point.
#include "translated/ja/enemy8/enemy8.h"

namespace {

// RETF.
void own_retf(CpuState* cpu) {
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// CALL 0032h; CALL 07A1h from `start`. Nonzero: return at once.
int save_and_drop(CpuState* cpu, uint16_t start) {
    if (enemy8_call(cpu, enemylib_save_host_regs, (uint16_t)(start + 3))) return 1;
    return enemy8_call(cpu, enemylib_drop_carried, (uint16_t)(start + 6));
}

// The ends that change the type: the drop, the burst, the new type, effect
// 1Bh (PUSH BX; PUSH DX ... POP DX; POP BX), RETF at start + 1Bh.
void die_burst_as(CpuState* cpu, uint16_t start, TranslatedFn become) {
    if (save_and_drop(cpu, start)) return;
    // CALL 3B1Ah; CALL become
    if (enemy8_call(cpu, enemy8_burst_fragments, (uint16_t)(start + 9))) return;
    if (enemy8_call(cpu, become, (uint16_t)(start + 12))) return;
    if (enemylib_effect(cpu, 0x1B, (uint16_t)(start + 0x19))) return;
    own_retf(cpu);
}

// CALL 03D0h; MOV BH,speed; CALL 17FFh: one fixed fragment (BH its
// direction already), returning to `ret` and `ret` + 5.
int fixed_fragment(CpuState* cpu, uint8_t speed, uint16_t ret) {
    if (enemy8_call(cpu, enemylib_spawn_object_reserve, ret)) return 1;
    cpu->cycles += 1;
    rt_set_hi(&cpu->bx, speed);
    return enemy8_call(cpu, enemylib_child_set_vspeed, (uint16_t)(ret + 5));
}

// MOV DH,range; MOV AX,23; CALL 0016h (returning to `ret`); SUB DL,less;
// MOV BH,DL: BH = a draw below `range` less `less` (the caller's pushes
// and pops around it).
int draw_less(CpuState* cpu, uint8_t range, uint8_t less, uint16_t ret) {
    cpu->cycles += 2;
    rt_set_hi(&cpu->dx, range);
    cpu->ax = 23;
    if (enemy8_call(cpu, enemylib_call_host, ret)) return 1;
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, enemy8_sub8(cpu, rt_lo(cpu->dx), less));
    rt_set_hi(&cpu->bx, rt_lo(cpu->dx));
    return 0;
}

}  // namespace

// enemy8_3a1d: the drop, the burst, types 18-20, effect 1Bh.
void enemy8_3a1d(CpuState* cpu) { die_burst_as(cpu, 0x3A1D, enemylib_become_type18_20); }
// enemy8_3a39: the drop, the burst, type 21, effect 1Bh.
void enemy8_3a39(CpuState* cpu) { die_burst_as(cpu, 0x3A39, enemylib_become_type21); }

// enemy8_3b09: the drop, mode 1/1, the burst (which stops the object in its
// new mode; it keeps its type).
void enemy8_3b09(CpuState* cpu) {
    if (save_and_drop(cpu, 0x3B09)) return;
    // MOV AH,1; MOV AL,1; CALL 074Ah
    if (enemy8_set_mode(cpu, 0x0101, 0x3B16)) return;
    // CALL 3B1Ah
    if (enemy8_call(cpu, enemy8_burst_fragments, 0x3B19)) return;
    own_retf(cpu);
}

// enemy8_3b1a (near): nine type-68 fragments (flags FFh, nothing carried)
// from the object's place, each taking the eighth record not reserved: four
// with a drawn direction (a draw below 64, less 32) and a drawn fall speed
// (a draw below 8, less 12), then directions 64, 192, 32, 224 and 0 with
// speeds -7, -7, -8, -8 and -9. A fragment that finds no record gets no
// speed (DI = FFFFh). Then the object is stopped and effect 17h made; BP
// comes back as it was.
void enemy8_3b1a(CpuState* cpu) {
    // PUSH BP; MOV AH,FFh; MOV AL,44h; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BP,4
    cpu->cycles += 6;
    enemy8_push16(cpu, cpu->bp);
    cpu->ax = 0xFF44;
    cpu->cx = enemy8_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy8_obj16(cpu, ENEMY_OBJ_Y);
    cpu->bp = 4;
    int again;
    do {
        // PUSH BP; PUSH DX; PUSH AX; the direction; POP AX; POP DX
        cpu->cycles += 3;
        enemy8_push16(cpu, cpu->bp);
        enemy8_push16(cpu, cpu->dx);
        enemy8_push16(cpu, cpu->ax);
        if (draw_less(cpu, 64, 32, 0x3B33)) return;
        cpu->cycles += 2;
        cpu->ax = enemy8_pop16(cpu);
        cpu->dx = enemy8_pop16(cpu);
        // MOV BL,FFh; CALL 03D0h
        cpu->cycles += 1;
        rt_set_lo(&cpu->bx, 0xFF);
        if (enemy8_call(cpu, enemylib_spawn_object_reserve, 0x3B3F)) return;
        // PUSH AX; PUSH DX; the fall speed; POP DX; POP AX; CALL 17FFh
        cpu->cycles += 2;
        enemy8_push16(cpu, cpu->ax);
        enemy8_push16(cpu, cpu->dx);
        if (draw_less(cpu, 8, 12, 0x3B49)) return;
        cpu->cycles += 2;
        cpu->dx = enemy8_pop16(cpu);
        cpu->ax = enemy8_pop16(cpu);
        if (enemy8_call(cpu, enemylib_child_set_vspeed, 0x3B53)) return;
        // POP BP; DEC BP; JNZ 3B28h
        cpu->cycles += 3;
        cpu->bp = enemy8_pop16(cpu);
        cpu->bp = enemy8_dec16(cpu, cpu->bp);
        again = rt_jne(cpu);
        enemy8_poll(cpu, 0x3B55);
    } while (again);
    // MOV BH,40h; MOV BL,FFh, then the five fixed fragments
    cpu->cycles += 2;
    cpu->bx = 0x40FF;
    if (fixed_fragment(cpu, 0xF9, 0x3B5E)) return;
    static const uint8_t pieces[4][2] = {{0xC0, 0xF9}, {0x20, 0xF8}, {0xE0, 0xF8}, {0x00, 0xF7}};
    for (int k = 0; k < 4; k++) {
        // MOV BH,direction
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, pieces[k][0]);
        if (fixed_fragment(cpu, pieces[k][1], (uint16_t)(0x3B68 + 10 * k))) return;
    }
    // CALL 08E7h
    if (enemy8_call(cpu, enemylib_stop_object, 0x3B8E)) return;
    // POP BP; effect 17h; RET
    cpu->cycles += 1;
    cpu->bp = enemy8_pop16(cpu);
    if (enemylib_effect(cpu, 0x17, 0x3B9C)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemy8_3b9f: on the frame whose counter is 1 the pattern +12 = a draw
// below 4 (service 23); it falls and moves along its direction.
void enemy8_3b9f(CpuState* cpu) {
    if (enemy8_save_and_fall(cpu, 0x3B9F)) return;
    // CMP WORD [SI+32],1; JNZ 3BB9h
    cpu->cycles += 2;
    enemy8_cmp_frame(cpu, 1);
    if (rt_je(cpu)) {
        // MOV DH,4; MOV AX,23; CALL 0016h
        cpu->cycles += 2;
        rt_set_hi(&cpu->dx, 4);
        cpu->ax = 23;
        if (enemy8_call(cpu, enemylib_call_host, 0x3BB6)) return;
        // MOV [SI+12],DL
        cpu->cycles += 1;
        enemy8_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, rt_lo(cpu->dx));
    }
    // CALL 0652h
    if (enemy8_call(cpu, enemylib_step_direction, 0x3BBC)) return;
    enemy8_far_return_jump_to(cpu, 0x3BBC, enemylib_far_return);
}
