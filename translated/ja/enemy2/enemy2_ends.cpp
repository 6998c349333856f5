// The second stage's end routines: each drops what its object carries and
// then stops it, changes its type or throws nine type-67 pieces out of it
// through the burst (a near routine that only these ends call); the closing
// routine sweeps the enemies and tells the main program that the stage is
// over. The far-called ones end with their own RETF, without a polling point.
#include "translated/ja/enemy2/enemy2.h"

namespace {

// RETF.
void own_retf(CpuState* cpu) {
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// CALL 0032h; CALL 07A1h from `start`: the registers saved, the carried kind
// dropped (service 1 also when nothing was carried). Nonzero: return at once.
int save_and_drop(CpuState* cpu, uint16_t start) {
    if (enemy2_call(cpu, enemylib_save_host_regs, (uint16_t)(start + 3))) return 1;
    return enemy2_call(cpu, enemylib_drop_carried, (uint16_t)(start + 6));
}

// The burst ends that change the type: the drop, the burst, the new type,
// effect 1Bh (PUSH BX; PUSH DX ... POP DX; POP BX), RETF at start + 1Bh.
void die_burst_as(CpuState* cpu, uint16_t start, TranslatedFn become) {
    if (save_and_drop(cpu, start)) return;
    // CALL 39F0h; CALL become
    if (enemy2_call(cpu, enemy2_burst_spawner, (uint16_t)(start + 9))) return;
    if (enemy2_call(cpu, become, (uint16_t)(start + 12))) return;
    if (enemylib_effect(cpu, 0x1B, (uint16_t)(start + 0x19))) return;
    own_retf(cpu);
}

// CALL 03D0h; MOV BH,speed; CALL 17FFh: one fixed piece (BH its direction
// already), returning to `ret` and `ret` + 5.
int fixed_piece(CpuState* cpu, uint8_t speed, uint16_t ret) {
    if (enemy2_call(cpu, enemylib_spawn_object_reserve, ret)) return 1;
    cpu->cycles += 1;
    rt_set_hi(&cpu->bx, speed);
    return enemy2_call(cpu, enemylib_child_set_vspeed, (uint16_t)(ret + 5));
}

// PUSH DX; PUSH AX; MOV DH,range; MOV AX,23; CALL 0016h (returning to
// `ret`); SUB DL,less; MOV BH,DL; POP AX; POP DX: BH = a draw below `range`
// less `less`, the type and place kept.
int draw_less(CpuState* cpu, uint8_t range, uint8_t less, uint16_t ret) {
    cpu->cycles += 4;
    enemy2_push16(cpu, cpu->dx);
    enemy2_push16(cpu, cpu->ax);
    rt_set_hi(&cpu->dx, range);
    cpu->ax = 23;
    if (enemy2_call(cpu, enemylib_call_host, ret)) return 1;
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, enemy2_sub8(cpu, rt_lo(cpu->dx), less));
    rt_set_hi(&cpu->bx, rt_lo(cpu->dx));
    cpu->ax = enemy2_pop16(cpu);
    cpu->dx = enemy2_pop16(cpu);
    return 0;
}

}  // namespace

// enemy2_386b: the drop, mode 2/2, the object stopped.
void enemy2_386b(CpuState* cpu) {
    if (save_and_drop(cpu, 0x386B)) return;
    // MOV AL,2; MOV AH,2; CALL 074Ah
    if (enemy2_set_mode(cpu, 0x0202, 0x3878)) return;
    // CALL 08E7h
    if (enemy2_call(cpu, enemylib_stop_object, 0x387B)) return;
    own_retf(cpu);
}

// enemy2_38f3: the drop, the burst, types 18-20, effect 1Bh.
void enemy2_38f3(CpuState* cpu) { die_burst_as(cpu, 0x38F3, enemylib_become_type18_20); }
// enemy2_390f: the drop, the burst, type 21, effect 1Bh.
void enemy2_390f(CpuState* cpu) { die_burst_as(cpu, 0x390F, enemylib_become_type21); }

// enemy2_39df: the drop, mode 1/1, the burst (which stops the object; it
// keeps its type).
void enemy2_39df(CpuState* cpu) {
    if (save_and_drop(cpu, 0x39DF)) return;
    // MOV AL,1; MOV AH,1; CALL 074Ah
    if (enemy2_set_mode(cpu, 0x0101, 0x39EC)) return;
    // CALL 39F0h
    if (enemy2_call(cpu, enemy2_burst_spawner, 0x39EF)) return;
    own_retf(cpu);
}

// enemy2_39f0 (near): nine type-67 pieces (flags FFh, nothing carried) from
// the object's place, each taking the eighth record not reserved: four with
// a drawn direction (a draw below 64, less 32) and a drawn fall speed (a
// draw below 8, less 12), then directions 64, 192, 32, 224 and 0 with
// speeds -7, -7, -8, -8 and -9. A piece that finds no record gets no speed
// (DI = FFFFh). Then the object is stopped and effect 17h made; SI, DS and
// BP come back as they were.
void enemy2_39f0(CpuState* cpu) {
    // PUSH BP; MOV AH,FFh; MOV AL,43h; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BP,4
    cpu->cycles += 6;
    enemy2_push16(cpu, cpu->bp);
    cpu->ax = 0xFF43;
    cpu->cx = enemy2_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy2_obj16(cpu, ENEMY_OBJ_Y);
    cpu->bp = 4;
    int again;
    do {
        // PUSH BP; the direction: a draw below 64, less 32
        cpu->cycles += 1;
        enemy2_push16(cpu, cpu->bp);
        if (draw_less(cpu, 64, 32, 0x3A09)) return;
        // MOV BL,FFh; CALL 03D0h
        cpu->cycles += 1;
        rt_set_lo(&cpu->bx, 0xFF);
        if (enemy2_call(cpu, enemylib_spawn_object_reserve, 0x3A15)) return;
        // the fall speed: a draw below 8, less 12; CALL 17FFh
        if (draw_less(cpu, 8, 12, 0x3A1F)) return;
        if (enemy2_call(cpu, enemylib_child_set_vspeed, 0x3A29)) return;
        // POP BP; DEC BP; JNZ 39FEh
        cpu->cycles += 3;
        cpu->bp = enemy2_pop16(cpu);
        cpu->bp = enemy2_dec16(cpu, cpu->bp);
        again = rt_jne(cpu);
        enemy2_poll(cpu, 0x3A2B);
    } while (again);
    // MOV BH,40h; MOV BL,FFh, then the five fixed pieces
    cpu->cycles += 2;
    cpu->bx = 0x40FF;
    if (fixed_piece(cpu, 0xF9, 0x3A34)) return;
    static const uint8_t pieces[4][2] = {{0xC0, 0xF9}, {0x20, 0xF8}, {0xE0, 0xF8}, {0x00, 0xF7}};
    for (int k = 0; k < 4; k++) {
        // MOV BH,direction
        cpu->cycles += 1;
        rt_set_hi(&cpu->bx, pieces[k][0]);
        if (fixed_piece(cpu, pieces[k][1], (uint16_t)(0x3A3E + 10 * k))) return;
    }
    // CALL 08E7h
    if (enemy2_call(cpu, enemylib_stop_object, 0x3A64)) return;
    // POP BP; effect 17h; RET
    cpu->cycles += 1;
    cpu->bp = enemy2_pop16(cpu);
    if (enemylib_effect(cpu, 0x17, 0x3A72)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemy2_3c49: the sweep (every qualifying enemy gets its end selected,
// service 47), a type-23 object (flags FFh, direction 0, nothing carried)
// at the object's place in the first free record, then service 9 with DL = 7
// whether or not that object was made.
void enemy2_3c49(CpuState* cpu) {
    // CALL 0032h; CALL 08F8h
    if (enemy2_call(cpu, enemylib_save_host_regs, 0x3C4C)) return;
    if (enemy2_call(cpu, enemylib_sweep_notify, 0x3C4F)) return;
    // MOV AH,FFh; MOV AL,17h; MOV CX,[SI+42]; MOV DX,[SI+46]; MOV BH,0;
    // MOV BL,FFh; CALL 0392h
    cpu->cycles += 6;
    cpu->ax = 0xFF17;
    cpu->cx = enemy2_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy2_obj16(cpu, ENEMY_OBJ_Y);
    cpu->bx = 0x00FF;
    if (enemy2_call(cpu, enemylib_spawn_object, 0x3C60)) return;
    // MOV DL,7; MOV AX,9; CALL 0016h
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, 7);
    cpu->ax = 9;
    if (enemy2_call(cpu, enemylib_call_host, 0x3C68)) return;
    own_retf(cpu);
}
