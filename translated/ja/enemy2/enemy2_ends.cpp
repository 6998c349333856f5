// The second stage's end routines: each drops what its object carries and
// then stops it, changes its type or throws nine type-67 pieces out of it
// through the burst (a near routine that only these ends call); the closing
// routine sweeps the enemies and tells the main program that the stage is
// over. The far-called ones end with their own RETF, without a polling point.
#include "translated/ja/enemy2/enemy2.h"

#include "translated/modules/enemylib/enemy_burst.h"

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

// The burst's ends at 38F3h, 390Fh and 39DFh, the burst at 39F0h: type-67
// pieces, each draw saving DX before AX.
const EnemyBurstLayout burst = {0x38F3, 0x390F, 0x39DF, 0x39F0, 0x43, false, enemy2_burst_spawner};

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
void enemy2_38f3(CpuState* cpu) { enemy_burst_end_18_20(cpu, &burst); }
// enemy2_390f: the drop, the burst, type 21, effect 1Bh.
void enemy2_390f(CpuState* cpu) { enemy_burst_end_21(cpu, &burst); }
// enemy2_39df: the drop, mode 1/1, the burst (which stops the object; it
// keeps its type).
void enemy2_39df(CpuState* cpu) { enemy_burst_end_keep(cpu, &burst); }
// enemy2_39f0 (near): nine type-67 pieces thrown out of the object, which
// is stopped; effect 17h.
void enemy2_39f0(CpuState* cpu) { enemy_burst(cpu, &burst); }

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
