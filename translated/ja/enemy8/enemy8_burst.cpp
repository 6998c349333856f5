// The eighth stage's burst into fragments: three far-called ends drop what
// the object carries and throw nine type-68 fragments out of it through the
// burst (a near routine that only they call), then change its type or leave
// it in mode 1; and the fragments' own behaviour. The ends finish with their
// own RETF, without a polling point.
#include "translated/ja/enemy8/enemy8.h"
#include "translated/modules/enemylib/enemy_burst.h"

// The burst's ends at 3A1Dh, 3A39h and 3B09h, the burst at 3B1Ah: type-68
// fragments, the speed's draw saving AX before DX.
static const EnemyBurstLayout burst = {0x3A1D, 0x3A39, 0x3B09, 0x3B1A, 0x44, true, enemy8_burst_fragments};

// enemy8_3a1d: the drop, the burst, types 18-20, effect 1Bh.
void enemy8_3a1d(CpuState* cpu) { enemy_burst_end_18_20(cpu, &burst); }
// enemy8_3a39: the drop, the burst, type 21, effect 1Bh.
void enemy8_3a39(CpuState* cpu) { enemy_burst_end_21(cpu, &burst); }
// enemy8_3b09: the drop, mode 1/1, the burst (which stops the object in its
// new mode; it keeps its type).
void enemy8_3b09(CpuState* cpu) { enemy_burst_end_keep(cpu, &burst); }
// enemy8_3b1a (near): nine type-68 fragments thrown out of the object,
// which is stopped; effect 17h.
void enemy8_3b1a(CpuState* cpu) { enemy_burst(cpu, &burst); }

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
