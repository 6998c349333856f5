// Object-table sweeps and state helpers: the ground probe ahead of a walker,
// the two blinking helpers, the stop of an object and the three sweeps over
// all 25 records (free ones included) that move or reset the objects of a
// class.
#include "translated/modules/enemylib/enemylib.h"

namespace {

#define HOST(n, ret) ENEMYLIB_HOST(n, ret)

// The three sweeps share one loop; they differ in the type threshold, the
// changes and the polling key of their LOOP.
struct Sweep {
    uint8_t threshold;   // records of a lower type are skipped
    uint16_t loop_jump;  // the LOOP's offset
    bool notify;         // enemylib_sweep_notify: group 19 and service 47
};
const Sweep sweep_notify = {47, 0x0932, true};
const Sweep sweep_reset46 = {47, 0x0965, false};
const Sweep sweep_reset62 = {63, 0x0992, false};

enum SweepAt {
    SWEEP_START,
    SWEEP_COUNT,      // MOV CX,25 (0900h)
    SWEEP_HEAD,       // the type comparison (0903h)
    SWEEP_TYPE_JUMP,  // the JB after it (094Dh)
    SWEEP_CLASS,      // the class test (0909h)
    SWEEP_STRENGTH,   // from +3 = FFh on (091Fh)
    SWEEP_SCRATCH,    // from +64 = +12 on (0928h)
    SWEEP_AFTER,      // the service 47 call (0934h)
};

//   PUSHA; PUSH DS; PUSH ES; MOV SI,CS:[000Eh]; MOV CX,25
//   head: CMP BYTE [SI+14],threshold; JB next
//   MOV AL,[SI+1]; AND AL,0Fh; CMP AL,4; JB next (bit 2 or 3 set)
//   notify: MOV BYTE [SI+16],13h; MOV WORD [SI+32],0; MOV BYTE [SI+17],0;
//     MOV BYTE [SI+3],FFh; MOV WORD [SI+23],0; MOV AL,[SI+12]; MOV [SI+64],AL
//   resets: MOV BYTE [SI+3],0; MOV WORD [SI+23],0
//   next: ADD SI,128; LOOP head
//   notify: MOV AX,47; CALL 0016h
//   POP ES; POP DS; POPA; RET
void sweep(CpuState* cpu, const Sweep* s, SweepAt at) {
    switch (at) {
        case SWEEP_START: break;
        case SWEEP_COUNT: goto count;
        case SWEEP_HEAD: goto head;
        case SWEEP_TYPE_JUMP: goto type_jump;
        case SWEEP_CLASS: goto class_test;
        case SWEEP_STRENGTH: goto strength;
        case SWEEP_SCRATCH: goto scratch;
        default: goto after;
    }
    // PUSHA; PUSH DS; PUSH ES; MOV SI,CS:[000Eh]
    cpu->cycles += 4;
    rt_pusha(cpu);
    enemylib_push16(cpu, cpu->ds);
    enemylib_push16(cpu, cpu->es);
    cpu->si = enemylib_read16(cpu, cpu->cs, ENEMY_HOST_BX);
count:
    // MOV CX,25
    cpu->cycles += 1;
    cpu->cx = 25;
head:
    // CMP BYTE [SI+14],threshold
    cpu->cycles += 1;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_TYPE, s->threshold);
type_jump:
    // JB next
    cpu->cycles += 1;
    if (rt_jb(cpu)) goto next;
class_test:
    // MOV AL,[SI+1]; AND AL,0Fh; CMP AL,4; JB next
    cpu->cycles += 4;
    rt_set_lo(&cpu->ax, enemylib_logic8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_CLASS) & 0x0F));
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 4);
    if (rt_jb(cpu)) goto next;
    if (!s->notify) {
        // MOV BYTE [SI+3],0; MOV WORD [SI+23],0
        cpu->cycles += 2;
        enemylib_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 0);
        enemylib_set_obj16(cpu, ENEMY_OBJ_STATE, 0);
        goto next;
    }
    // MOV BYTE [SI+16],13h; MOV WORD [SI+32],0; MOV BYTE [SI+17],0
    cpu->cycles += 3;
    enemylib_set_obj8(cpu, ENEMY_OBJ_GROUP, 0x13);
    enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
    enemylib_set_obj8(cpu, ENEMY_OBJ_MODE, 0);
strength:
    // MOV BYTE [SI+3],FFh; MOV WORD [SI+23],0
    cpu->cycles += 2;
    enemylib_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 0xFF);
    enemylib_set_obj16(cpu, ENEMY_OBJ_STATE, 0);
scratch:
    // MOV AL,[SI+12]; MOV [SI+64],AL
    cpu->cycles += 2;
    rt_set_lo(&cpu->ax, enemylib_obj8(cpu, ENEMY_OBJ_ANIM_STEP));
    enemylib_set_obj8(cpu, ENEMY_OBJ_SCRATCH, rt_lo(cpu->ax));
next:
    // ADD SI,128; LOOP head
    cpu->cycles += 2;
    cpu->si = enemylib_add16(cpu, cpu->si, 128);
    enemylib_poll(cpu, s->loop_jump);
    if (--cpu->cx) goto head;
    if (!s->notify) goto restore;
after:
    // MOV AX,47; CALL 0016h
    cpu->cycles += 2;
    HOST(47, 0x093A);
restore:
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    cpu->es = enemylib_pop16(cpu);
    cpu->ds = enemylib_pop16(cpu);
    rt_popa(cpu);
    rt_ret(cpu, 0);
}

}  // namespace

// enemylib_probe_ahead (0854h): blocked, or the point just beyond the front
// edge one pixel below empty (service 6 AL = 0): on the ground the object
// turns round and steps in the new direction; in the air nothing happens.
void enemylib_0854(CpuState* cpu) {
    // CMP BYTE [SI+6],1; JZ the turn
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_BLOCKED, 1);
    if (rt_je(cpu)) goto turn;
    // MOV CX,[SI+42]; MOV DX,[SI+38]; MOV DH,0; INC DX; CALL 17EDh
    cpu->cycles += 5;
    cpu->cx = enemylib_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemylib_obj8(cpu, ENEMY_OBJ_HALF_WIDTH);
    cpu->dx = enemylib_inc16(cpu, cpu->dx);
    RT_NEAR_CALL(cpu, enemylib_offset_x_by_facing, 0x0866);
    // ADD CX,[SI+34]; MOV DX,[SI+46]; ADD DX,[SI+36]; INC DX; MOV AX,6; CALL 0016h
    cpu->cycles += 6;
    cpu->cx = enemylib_add16(cpu, cpu->cx, enemylib_obj16(cpu, ENEMY_OBJ_DX));
    cpu->dx = enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), enemylib_obj16(cpu, ENEMY_OBJ_DY));
    cpu->dx = enemylib_inc16(cpu, cpu->dx);
    HOST(6, 0x0876);
    // OR AL,AL; JNZ the RET
    cpu->cycles += 2;
    enemylib_logic8(cpu, rt_lo(cpu->ax));
    if (rt_jne(cpu)) goto done;
turn:
    // CMP BYTE [SI+7],1; JNZ the RET
    cpu->cycles += 2;
    enemylib_cmp_obj8(cpu, ENEMY_OBJ_ON_GROUND, 1);
    if (rt_jne(cpu)) goto done;
    // ADD BYTE [SI+10],80h; CALL 058Ah
    cpu->cycles += 2;
    enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemylib_add8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
    RT_NEAR_CALL(cpu, enemylib_step_x, 0x0887);
done:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemylib_blink_by_strength (08A0h): +29 = 1 on even frames below strength
// 5, 11 on every fourth frame below 10 and every eighth below 15; never cleared.
void enemylib_08a0(CpuState* cpu) {
    // PUSH AX; MOV AX,[SI+32]
    cpu->cycles += 2;
    enemylib_push16(cpu, cpu->ax);
    cpu->ax = enemylib_obj16(cpu, ENEMY_OBJ_FRAME);
    static const struct {
        uint8_t below, mask, colour;
    } bands[3] = {{5, 1, 1}, {10, 3, 11}, {15, 7, 11}};
    int i = 0;
    for (; i < 3; i++) {
        // CMP BYTE [SI+3],below; JB the band's test
        cpu->cycles += 2;
        enemylib_cmp_obj8(cpu, ENEMY_OBJ_STRENGTH, bands[i].below);
        if (rt_jb(cpu)) break;
    }
    if (i == 3) {
        // JMP the end
        cpu->cycles += 1;
    } else {
        // TEST AX,mask; JNZ the end
        cpu->cycles += 2;
        enemylib_logic16(cpu, cpu->ax & bands[i].mask);
        if (!rt_jne(cpu)) {
            // MOV BYTE [SI+29],colour; JMP the end (none after the last band)
            cpu->cycles += i == 2 ? 1 : 2;
            enemylib_set_obj8(cpu, ENEMY_OBJ_COLOUR, bands[i].colour);
        }
    }
    // POP AX; RET
    cpu->cycles += 2;
    cpu->ax = enemylib_pop16(cpu);
    rt_ret(cpu, 0);
}

// enemylib_blink_colour (08D9h): +29 = DL on even frames.
void enemylib_08d9(CpuState* cpu) {
    // PUSH AX; MOV AX,[SI+32]; AND AX,1; JNZ the end
    cpu->cycles += 4;
    enemylib_push16(cpu, cpu->ax);
    cpu->ax = enemylib_logic16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_FRAME) & 1);
    if (!rt_jne(cpu)) {
        // MOV [SI+29],DL
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_COLOUR, rt_lo(cpu->dx));
    }
    // POP AX; RET
    cpu->cycles += 2;
    cpu->ax = enemylib_pop16(cpu);
    rt_ret(cpu, 0);
}

// enemylib_stop_object (08E7h): +8 = 0, +9 = 0, +3 = FFh, +23 = 0 (+24 kept).
void enemylib_08e7(CpuState* cpu) {
    cpu->cycles += 5;
    enemylib_set_obj8(cpu, ENEMY_OBJ_FLAGS, 0);
    enemylib_set_obj8(cpu, ENEMY_OBJ_CONTACT, 0);
    enemylib_set_obj8(cpu, ENEMY_OBJ_STRENGTH, 0xFF);
    enemylib_set_obj8(cpu, ENEMY_OBJ_STATE, 0);
    rt_ret(cpu, 0);
}

void enemylib_08f8(CpuState* cpu) { sweep(cpu, &sweep_notify, SWEEP_START); }
void enemylib_0900(CpuState* cpu) { sweep(cpu, &sweep_notify, SWEEP_COUNT); }
void enemylib_0903(CpuState* cpu) { sweep(cpu, &sweep_notify, SWEEP_HEAD); }
void enemylib_0909(CpuState* cpu) { sweep(cpu, &sweep_notify, SWEEP_CLASS); }
void enemylib_091f(CpuState* cpu) { sweep(cpu, &sweep_notify, SWEEP_STRENGTH); }
void enemylib_0928(CpuState* cpu) { sweep(cpu, &sweep_notify, SWEEP_SCRATCH); }
void enemylib_0934(CpuState* cpu) { sweep(cpu, &sweep_notify, SWEEP_AFTER); }
void enemylib_093e(CpuState* cpu) { sweep(cpu, &sweep_reset46, SWEEP_START); }
void enemylib_094d(CpuState* cpu) { sweep(cpu, &sweep_reset46, SWEEP_TYPE_JUMP); }
void enemylib_096b(CpuState* cpu) { sweep(cpu, &sweep_reset62, SWEEP_START); }
